/*
 * Draws the coloured dots of the address list at run time and returns them indexed by image
 * number.
 */
#include "KonBilder.h"

#include <QPainter>

namespace {

QPixmap punkt(const QColor &farbe, bool doppelt = false)
{
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(farbe);
    if (doppelt) {
        // The two circles overlap by two pixels: one spans x 1 to 9, the other 7 to 15.
        p.drawEllipse(1, 4, 8, 8);
        p.drawEllipse(7, 4, 8, 8);
    } else {
        p.drawEllipse(3, 3, 10, 10);
    }
    return bild;
}

} // namespace

QList<QPixmap> adressBilder()
{
    // Sized for the highest number, 20; unassigned entries stay null pixmaps.
    QList<QPixmap> bilder(21);
    bilder[1] = punkt(QColor(0, 90, 200));
    bilder[2] = punkt(Qt::lightGray);
    bilder[3] = punkt(QColor(220, 40, 40));
    bilder[4] = punkt(QColor(240, 200, 0));
    bilder[5] = punkt(QColor(40, 170, 60));
    bilder[11] = punkt(QColor(0, 90, 200));
    bilder[20] = punkt(QColor(0, 90, 200), true);
    return bilder;
}
