#include "DashboardGraphik.h"

#include "CategoryChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <cmath>

namespace {

// Each line's look, from the chosen year back to the oldest.
struct Linie
{
    QColor farbe;
    int breite;
};
const Linie Linien[5] = {{QColor(0, 255, 0), 7}, {QColor(128, 255, 255), 2}, {QColor(0, 0, 255), 2},
                         {QColor(255, 0, 0), 2}, {QColor(255, 255, 0), 2}};
constexpr int Punkt = 8;

QImage quadrat(const QColor &farbe)
{
    QImage bild(Punkt, Punkt, QImage::Format_ARGB32_Premultiplied);
    bild.fill(farbe);
    QPainter p(&bild);
    p.setPen(Qt::black);
    p.drawRect(0, 0, Punkt - 1, Punkt - 1);
    return bild;
}

void jahresBalken(CategoryChart &chart, const DashboardBild &bild)
{
    static const char *const Titel[3] = {"Durchgeführte Wartungen pro Jahr", "Durchgeführte Entstörungen pro Jahr",
                                         "Dienstleistungen (Stunden) pro Jahr (Wartung <br>/ Entstörung)"};
    static const char *const Namen[3] = {"Anz. Wartungen", "Anz. Entstörungen", "Dienstleistungsstunden"};
    const QColor farben[3] = {QColor(), QColor(255, 128, 0), QColor(0, 255, 0)};
    const int y = bild.daten.jahr;
    QStringList jahre;
    QList<double> werte;
    for (int j = y - 5; j <= y + 1; ++j) {
        jahre << QString::number(j);
        const JahresWerte w = j >= y - 4 && j <= y ? bild.daten.werte.value(j) : JahresWerte{};
        werte << (bild.nummer == 1 ? w.wartungen : bild.nummer == 2 ? w.entstoerungen : qRound(w.stunden));
    }
    const int i = bild.nummer - 1;
    chart.setTitle(QString::fromUtf8(Titel[i]));
    chart.setCategories(jahre, QStringLiteral("Jahr"));
    chart.addBars(QString::fromUtf8(Namen[i]), werte, farben[i]);
    chart.setBarWidth(0.35);
    chart.setLegendVisible(false);
}

void wochenLinien(CategoryChart &chart, const DashboardBild &bild)
{
    const WochenVerteilung &w = bild.daten.wochen;
    // Five years side by side would cut each name down to its first letter in a quarter band;
    // beside the chart, the year alone tells the lines apart.
    chart.chart()->legend()->setAlignment(Qt::AlignRight);
    chart.setTitle(QStringLiteral("Zeit zwischen Fälligkeit und<br>") +
                   (bild.prozent ? QStringLiteral("Ausführung von Wartungen in %")
                                 : QStringLiteral("Ausführung von Wartungen absolut")));
    QStringList wochen;
    for (int k = w.von; k <= w.bis; ++k)
        wochen << QString::number(k);
    chart.setCategories(wochen, QStringLiteral("Differenz in Wochen"));
    for (int n = 0; n < 5; ++n) {
        const int jahr = bild.daten.jahr - n;
        QList<QPointF> punkte;
        for (const QPointF &p : w.punkte(jahr, bild.prozent))
            punkte << QPointF(p.x() - w.von, p.y());
        QLineSeries *linie = chart.addLine(QStringLiteral("Jahr ") + QString::number(jahr), punkte, Linien[n].farbe,
                                           Linien[n].breite);
        linie->setLightMarker(quadrat(Linien[n].farbe));
        linie->setMarkerSize(Punkt);
        for (QLegendMarker *eintrag : chart.chart()->legend()->markers(linie))
            eintrag->setLabel(QString::number(jahr));
    }
    chart.setLegendVisible(true);
}

} // namespace

QColor DashboardHintergrund()
{
    return QColor(218, 228, 237);
}

void ZeichneDashboard(CategoryChart &chart, const DashboardBild &bild)
{
    chart.clearSeries();
    chart.setBackgroundColor(DashboardHintergrund());
    // A quarter of a band is narrow: small texts and margins leave room for seven years and
    // five weeks side by side; the zoom window makes the texts larger again.
    chart.chart()->setMargins(QMargins(4, 4, 4, 4));
    QFont klein = chart.font();
    klein.setPointSize(8);
    QFont kleinFett = klein;
    kleinFett.setBold(true);
    for (QAbstractAxis *achse : {static_cast<QAbstractAxis *>(chart.valueAxis()),
                                 static_cast<QAbstractAxis *>(chart.categoryAxis())}) {
        achse->setLabelsFont(klein);
        achse->setTitleFont(kleinFett);
    }
    chart.chart()->legend()->setFont(klein);
    QValueAxis *werte = chart.valueAxis();
    werte->setLabelFormat(QStringLiteral("%.0f"));
    werte->setTickCount(5);
    // Week numbers are short enough to stand upright; years are turned to fit a narrow chart.
    chart.categoryAxis()->setLabelsAngle(bild.nummer == 4 ? 0 : -90);
    if (bild.nummer == 4)
        wochenLinien(chart, bild);
    else
        jahresBalken(chart, bild);
    // Counts and hours are whole numbers: a range of a few units gets a tick per unit, where
    // fractions would show as the same whole number twice.
    const double spanne = werte->max() - werte->min();
    if (spanne >= 1 && spanne <= 5 && spanne == std::floor(spanne))
        werte->setTickCount(int(spanne) + 1);
}
