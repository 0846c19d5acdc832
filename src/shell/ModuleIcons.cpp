/*
 * Paints a module's icon from its navigation entry: the group sets the colour, the caption's first
 * letter is the sign. moduleIcon answers from its cache and calls lookOf only for a number not
 * drawn yet. QPixmap and the unlocked cache tie it to the GUI thread.
 */
#include "ModuleIcons.h"

#include "NavigationItems.h"

#include <QHash>
#include <QPainter>

namespace {

struct Look
{
    QColor colour;
    QString letters;
};

Look lookOf(int modul)
{
    // One colour per navigation group, the caption's initial as the sign.
    static const QHash<QString, QColor> groupColours = {
        {"G1", QColor(0x3D, 0x6F, 0xA5)},
        {"G3", QColor(0x4E, 0x8F, 0x5A)},
        {"G2", QColor(0xB0, 0x7A, 0x2E)},
        {"G4", QColor(0x7A, 0x5A, 0x9E)},
    };
    for (const NavGroup &g : navigationGroups())
        for (const NavItem &item : g.items)
            if (item.module == modul)
                return {groupColours.value(g.name), item.caption.left(1)};
    // A number without a navigation item still gets an icon, in a neutral colour.
    return {QColor(0x6B, 0x7B, 0x8C), QStringLiteral("V")};
}

} // namespace

QIcon moduleIcon(int modul)
{
    static QHash<int, QIcon> cache;
    if (const auto it = cache.constFind(modul); it != cache.constEnd())
        return *it;
    const Look look = lookOf(modul);
    QIcon icon;
    // For size 16 the square is 14 wide, its corner radius 3.2 and the letter int(9.6) = 9 pixels
    // high.
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(look.colour);
        p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size * 0.2, size * 0.2);
        p.setPen(Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(int(size * 0.6));
        p.setFont(f);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, look.letters);
        icon.addPixmap(pm);
    }
    cache.insert(modul, icon);
    return icon;
}
