#pragma once

#include <QBrush>
#include <QFont>
#include <QString>

class QChart;
class TimeBarChart;

// The equipment window's counter chart on one landscape page under the letter head
// ("Zählerstände " + the item's description), re-styled for paper while it is drawn: the
// last 31 days up to the end of its date axis, no title line, white, large fonts, days with
// four-digit years as every date on paper. Afterwards
// the chart shows the window's own view of `ansichtTage` days again, in its screen look,
// also when drawing failed.
void AgrZwDrucken(TimeBarChart &chart, const QString &AgrBez, int ansichtTage);

// The paper styling of the counter chart for as long as it lives: what it changes is kept
// and put back when it ends, whatever ended it.
class ZaehlerChartPapier
{
public:
    static constexpr int PapierTage = 31;

    ZaehlerChartPapier(TimeBarChart &chart, int ansichtTage);
    ~ZaehlerChartPapier();
    ZaehlerChartPapier(const ZaehlerChartPapier &) = delete;
    ZaehlerChartPapier &operator=(const ZaehlerChartPapier &) = delete;

private:
    TimeBarChart &m_chart;
    int m_ansichtTage;
    QString m_titel;
    QBrush m_legende;
    QBrush m_hintergrund;
    QBrush m_zeichenflaeche;
    QFont m_titelFont;
    QFont m_legendenFont;
    QFont m_wertFont;
    QFont m_zeitFont;
    QString m_zeitFormat;
};
