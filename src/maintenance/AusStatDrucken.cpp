/*
 * Turns a statistics picture into a printed page. Each entry point hands seiteMitDiagramm two
 * callbacks, one that fills a chart and one that gives its place on the page. The chart is filled
 * first, then restyled, and only then does the print job start, so the job deals with a finished
 * chart.
 */
#include "AusStatDrucken.h"

#include "CategoryChart.h"
#include "ChartOnPage.h"
#include "PrintJob.h"
#include "PrnStandard.h"
#include "StatistikDiagramme.h"
#include "VarGlobal.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <functional>

namespace {

// Sizes on paper: the title half as large again as the labels.
constexpr qreal TitelPunkte = 13.5;
constexpr qreal TextPunkte = 9;

// Works on a copy of the font, so family and weight stay and only the size changes.
QFont inGroesse(QFont font, qreal punkte)
{
    font.setPointSizeF(punkte);
    return font;
}

// Call it after the chart is filled: it restyles the bar sets and series it finds, and ones added
// later would keep their screen fonts.
void papierLook(CategoryChart &chart)
{
    QChart *c = chart.chart();
    c->setBackgroundBrush(Qt::white);
    c->setPlotAreaBackgroundBrush(Qt::white);
    c->legend()->setBrush(Qt::white);
    c->setTitleFont(inGroesse(c->titleFont(), TitelPunkte));
    c->legend()->setFont(inGroesse(c->legend()->font(), TextPunkte));
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(chart.valueAxis()),
                                static_cast<QAbstractAxis *>(chart.categoryAxis())}) {
        axis->setLabelsFont(inGroesse(axis->labelsFont(), TextPunkte));
        axis->setTitleFont(inGroesse(axis->titleFont(), TextPunkte));
    }
    chart.valueAxis()->setGridLineColor(Qt::black);
    for (QBarSet *set : chart.barSeries()->barSets())
        set->setLabelFont(inGroesse(set->labelFont(), TextPunkte));
    // The cast gives null for series other than lines, which are skipped.
    for (QAbstractSeries *s : c->series())
        if (auto *line = qobject_cast<QLineSeries *>(s))
            line->setPointLabelsFont(inGroesse(line->pointLabelsFont(), TextPunkte));
}

} // namespace

void seiteMitDiagramm(const std::function<void(CategoryChart &)> &zeichnen, const std::function<QRect()> &flaeche,
                      const QString &titel)
{
    CategoryChart chart;
    zeichnen(chart);
    papierLook(chart);
    PrintJob job(1, titel, [] {});
    // Must come before flaeche(), which reads the page edges.
    job.setUp();
    drawChart(printCanvas(), flaeche(), chart);
    job.finish();
}

void AufwendungenGraphikDrucken(const AusStatBild &bild)
{
    // QRect includes both corner points: edges 0 and 1000 give 100 to 900, a width of 801.
    seiteMitDiagramm([&](CategoryChart &chart) { ZeichneAusStat(chart, bild); },
                     [] { return QRect(QPoint(PrnLinks + 100, PrnOben + 50), QPoint(PrnRechts - 100, PrnUnten - 100)); });
}

void StoerstatistikGraphikDrucken(const StoStatBild &bild)
{
    seiteMitDiagramm([&](CategoryChart &chart) { ZeichneStoerstatistik(chart, bild); },
                     [] { return QRect(QPoint(PrnLinks + 50, PrnOben + 50), QPoint(PrnRechts - 50, PrnUnten - 50)); });
}
