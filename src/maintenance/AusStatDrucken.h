#pragma once

// The charts of the effort and the fault statistics, each on one landscape page. Each draws
// a chart of its own from the window's picture, in the paper look (white, a black value grid,
// a title plainly larger than the labels): the chart on screen stays as it is, also when
// printing fails.

#include <QRect>
#include <QString>

#include <functional>

class CategoryChart;
struct AusStatBild;
struct StoStatBild;

// One landscape page with a chart of its own in `flaeche` (read once the page is set up), in
// the paper look; the preview adds the footer, direct print none.
void seiteMitDiagramm(const std::function<void(CategoryChart &)> &zeichnen, const std::function<QRect()> &flaeche,
                      const QString &titel = QStringLiteral("Wartungsaufwendungen drucken"));

void AufwendungenGraphikDrucken(const AusStatBild &bild);
void StoerstatistikGraphikDrucken(const StoStatBild &bild);
