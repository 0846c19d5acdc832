/*
 * Sets the application-wide look through a style and a palette, and paints the program icon at run
 * time. The two functions share no state, but both need the application object to exist: one
 * changes it directly, the other paints into pixmaps, which Qt allows only once the GUI
 * application has been constructed.
 */
#include "VisualStyle.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>

void applyVisualStyle(QApplication &app)
{
    // The application takes ownership of the created style, so nothing here deletes it.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(0xE4, 0xEA, 0xF1);
    const QColor base(0xFF, 0xFF, 0xFF);
    const QColor text(0x1E, 0x2A, 0x38);
    const QColor accent(0x3D, 0x6F, 0xA5);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0xE7, 0xEF, 0xF5));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE8));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0xD9, 0xE2, 0xEC));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    // Naming a group limits the colour to disabled widgets. The calls without a group write all
    // groups, so these three must come after them or the grey would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8A, 0x95, 0xA3));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8A, 0x95, 0xA3));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8A, 0x95, 0xA3));
    app.setPalette(p);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x3D, 0x6F, 0xA5));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
        painter.setPen(Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // Pixels rather than points keep the letter in proportion to its square at any screen
        // resolution: size 16 gives int(11.52) = 11, size 64 gives 46.
        f.setPixelSize(int(size * 0.72));
        painter.setFont(f);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("V"));
        icon.addPixmap(pm);
    }
    return icon;
}
