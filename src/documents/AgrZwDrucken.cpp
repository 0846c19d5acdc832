/*
 * Prints the window's chart by restyling the live chart object instead of a copy. AgrZwDrucken
 * holds a ZaehlerChartPapier for the length of the job: its constructor saves the look and sets
 * the one for paper, its destructor puts the saved look back. The guard keeps only a reference, so
 * the chart has to outlive it.
 */
#include "AgrZwDrucken.h"

#include "ChartOnPage.h"
#include "PrintJob.h"
#include "PrnStandard.h"
#include "TimeBarChart.h"
#include "VarGlobal.h"

#include <QDateTimeAxis>
#include <QLegend>
#include <QValueAxis>

#include <algorithm>

namespace {

QFont inGroesse(QFont font, int punkte)
{
    font.setPointSize(punkte);
    return font;
}

// The first line of a chart title; the others stay.
QString ohneErsteZeile(const QString &titel)
{
    // A title of one line becomes empty. With more lines the break itself is kept, so an empty
    // line stands in place of the first.
    const qsizetype umbruch = titel.indexOf(QLatin1Char('\n'));
    return umbruch < 0 ? QString() : titel.mid(umbruch);
}

void zeigeTage(TimeBarChart &chart, int tage)
{
    // The current end of the axis is passed on unchanged, so the range is counted back from the
    // date the axis ends on.
    const QDateTime bis = chart.timeAxis()->max();
    chart.setTimeRange(bis.addDays(-tage), bis);
}

} // namespace

ZaehlerChartPapier::ZaehlerChartPapier(TimeBarChart &chart, int ansichtTage)
    : m_chart(chart), m_ansichtTage(ansichtTage)
{
    QChart *c = chart.chart();
    m_titel = chart.title();
    m_legende = c->legend()->brush();
    m_hintergrund = c->backgroundBrush();
    m_zeichenflaeche = c->plotAreaBackgroundBrush();
    m_titelFont = c->titleFont();
    m_legendenFont = c->legend()->font();
    m_wertFont = chart.valueAxis()->labelsFont();
    m_zeitFont = chart.timeAxis()->labelsFont();
    m_zeitFormat = chart.timeAxis()->format();

    // The saving above has to be finished here: a font or brush read after this point would
    // already be the paper one.
    zeigeTage(chart, PapierTage);
    chart.setTitle(ohneErsteZeile(m_titel));
    c->legend()->setBrush(Qt::white);
    c->setBackgroundBrush(Qt::white);
    c->setPlotAreaBackgroundBrush(Qt::white);
    c->setTitleFont(inGroesse(m_titelFont, 45));
    c->legend()->setFont(inGroesse(m_legendenFont, 20));
    chart.valueAxis()->setLabelsFont(inGroesse(m_wertFont, 20));
    chart.timeAxis()->setLabelsFont(inGroesse(m_zeitFont, 20));
    chart.timeAxis()->setFormat(QStringLiteral("dd.MM.yyyy"));
}

ZaehlerChartPapier::~ZaehlerChartPapier()
{
    QChart *c = m_chart.chart();
    m_chart.setTitle(m_titel);
    // The window's own view, whatever range it showed before.
    zeigeTage(m_chart, m_ansichtTage);
    c->setBackgroundBrush(m_hintergrund);
    c->setPlotAreaBackgroundBrush(m_zeichenflaeche);
    c->setTitleFont(m_titelFont);
    c->legend()->setFont(m_legendenFont);
    m_chart.valueAxis()->setLabelsFont(m_wertFont);
    m_chart.timeAxis()->setLabelsFont(m_zeitFont);
    m_chart.timeAxis()->setFormat(m_zeitFormat);
    c->legend()->setBrush(m_legende);
}

void AgrZwDrucken(TimeBarChart &chart, const QString &AgrBez, int ansichtTage)
{
    // Declared before the job and so destroyed after it.
    const ZaehlerChartPapier papier(chart, ansichtTage);
    // The header callback is empty because the one page gets its letter head directly below.
    PrintJob job(1, QStringLiteral("Zählwerte drucken"), [] {});
    job.start();
    int y = 0;
    PrnBriefkopf("Zählerstände " + AgrBez, y);
    // The chart is drawn on white: it starts below the letter head, whose title names the item.
    const int oben = std::max(PrnOben + 150, y);
    drawChart(printCanvas(), QRect(QPoint(PrnLinks + 100, oben), QPoint(PrnRechts - 100, PrnUnten - 200)), chart);
    job.finish();
}
