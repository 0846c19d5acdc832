/*
 * Draws the two statistics into a chart handed in by the caller. Both drawing functions first
 * clear the old series and then take their data from the picture struct alone, so they can be
 * repeated at will. The effort chart shows a window of periods with a bar series per kind of value
 * and, if wanted, a line of their sums. The fault chart shows the ticked causes with a bar series
 * per year and sets its own axis range and ticks.
 */
#include "StatistikDiagramme.h"

#include "CategoryChart.h"
#include "DateText.h"
#include "Money.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QBarSet>
#include <QLineSeries>
#include <QSet>
#include <QValueAxis>

#include <algorithm>

namespace {

// One bar series; spalte is the index into the summen of a period.
struct Reihe
{
    QString titel;
    int spalte;
    QColor farbe;
};

QList<Reihe> reihen(AusStatWerte werte)
{
    const QColor blau = fromWinColor(4227327), gruen = fromWinColor(47872), orange = fromWinColor(16744448);
    const QColor grau(128, 128, 128);
    if (werte == AusStatWerte::Kosten)
        return {{QStringLiteral("Int. Dienstl."), AusStatSumme::KostenIntern, blau},
                {QStringLiteral("Ersatzteile"), AusStatSumme::KostenErsatzteile, gruen},
                {QStringLiteral("Ext. Dienstl."), AusStatSumme::KostenExtern, Qt::yellow},
                {QStringLiteral("Div. Dienstl."), AusStatSumme::KostenDiverse, grau}};
    return {{QStringLiteral("Erledigte Wartungen"), AusStatSumme::ErledigteWartungen, blau},
            {QStringLiteral("Erledigte Störungen"), AusStatSumme::ErledigteStoerungen, gruen},
            {QStringLiteral("Nicht erl. Wart./Störungen"), AusStatSumme::NichtErledigte, Qt::yellow},
            {QStringLiteral("Zukünftige Wartungen"), AusStatSumme::Zukuenftige, orange},
            {QStringLiteral("Diverse Arbeiten"), AusStatSumme::DiverseArbeiten, grau}};
}

// A week starting on 30 December 2024 is labelled with 2 January 2025. The other kinds of period
// show month and two-digit year of their first day.
QString periodenText(const AusStatPeriode &p, AusStatPerioden art)
{
    // A week stands at its Thursday, the day that decides its year.
    return art == AusStatPerioden::Wochen ? DateText::onAxis(p.erster.addDays(3))
                                          : FmtSettings.toString(p.erster, QStringLiteral("MMM/yy"));
}

// A step of 1, 2 or 5 times a power of ten that divides the axis into at most ten parts.
double runderSchritt(double maximum)
{
    // The factors 2, 2.5 and 2 repeat and give 1, 2, 5, 10, 20, 50 and so on. For a maximum of 120
    // the steps 1, 2, 5 and 10 leave more than ten parts, and 20 leaves six. A maximum up to 10
    // keeps step 1.
    double schritt = 1;
    for (int i = 0; maximum / schritt > 10; ++i)
        schritt *= i % 3 == 1 ? 2.5 : 2;
    return schritt;
}

// Category labels must differ; equal names stay apart by invisible marks.
QStringList eindeutig(const QStringList &texte)
{
    QStringList result;
    QSet<QString> vergeben;
    for (QString t : texte) {
        // Marked names enter the set too: of three equal names the first stays bare, the second
        // gets one mark and the third two.
        while (vergeben.contains(t))
            t += QChar(0x200B);
        vergeben.insert(t);
        result << t;
    }
    return result;
}

} // namespace

void ZeichneAusStat(CategoryChart &chart, const AusStatBild &bild)
{
    chart.clearSeries();
    // position counts from 1: position 5 starts at index 4 and ends before index 16, or earlier if
    // there are fewer periods.
    const int von = std::max(0, bild.position - 1);
    const int bis = std::min<int>(bild.perioden.size(), von + AusStatSichtbar);
    QStringList labels;
    for (int i = von; i < bis; ++i)
        labels << periodenText(bild.perioden[i], bild.art);
    chart.setCategories(labels);
    chart.setTitle(AusStatistik::DiagrammTitel(bild.werte, bild.abteilung));
    chart.setValueAxisTitle(AusStatistik::AchsenTitel(bild.werte));
    chart.setLegendVisible(true);
    chart.setBarWidth(0.8);
    // A position behind the last period makes bis smaller than von; the list is then empty instead
    // of getting a negative size.
    QList<double> summe(std::max(0, bis - von), 0.0);
    for (const Reihe &r : reihen(bild.werte)) {
        QList<double> werte;
        for (int i = von; i < bis; ++i) {
            werte << bild.perioden[i].summen[r.spalte];
            summe[i - von] += werte.last();
        }
        chart.addBars(r.titel, werte, r.farbe);
    }
    // Amounts and hours as "#,##0.00".
    chart.setBarLabelsVisible(bild.markierung, 2);
    if (bild.summe) {
        QLineSeries *linie = chart.addLine(QStringLiteral("Summe"), summe, Qt::red, 2);
        linie->setPointsVisible(true);
        // The sum as an amount: thousands separators and two decimals, hours as well.
        chart.showValuesOf(linie, [](double v) { return Money::of(v).text(2); });
    }
}

void ZeichneStoerstatistik(CategoryChart &chart, const StoStatBild &bild)
{
    chart.clearSeries();
    QStringList labels;
    // One list per year, index 0 being the last display year. The values stand in the same order
    // as the labels, so both are filled in the same pass and skip the same causes.
    QList<QList<double>> jahre(bild.anzahlJahre);
    double groesster = 0;
    for (const StoUrsache &u : bild.ursachen) {
        if (!u.angehakt)
            continue;
        labels << u.bezeichnung;
        for (int j = 0; j < bild.anzahlJahre; ++j) {
            // value gives 0 for a year that has not been loaded for this cause.
            const double wert = u.werte.value(j);
            jahre[j] << wert;
            groesster = std::max(groesster, wert);
        }
    }
    chart.setCategories(eindeutig(labels));
    chart.setTitle(StoStatistik::Titel(bild.letztesJahr, bild.anzahlJahre, bild.abteilung));
    chart.setValueAxisTitle(StoStatistik::AchsenTitel(bild.werte));
    chart.setLegendVisible(bild.anzahlJahre > 1);
    chart.setBarWidth(0.4);
    for (int j = 0; j < bild.anzahlJahre; ++j) {
        QBarSet *set = chart.addBars("Jahr " + QString::number(bild.letztesJahr - j), jahre[j]);
        // Only the last display year may carry value marks.
        if (j > 0)
            set->setLabelColor(Qt::transparent);
    }
    // This switches the marks for the whole chart, which is why the older years had to get a
    // transparent label colour.
    chart.setBarLabelsVisible(bild.markierung);
    chart.set3D(bild.dreiD);
    // Causes that are not ticked do not count here. A largest value of 100 gives a top of 120 and
    // a step of 20; with nothing ticked the top is 11 and the step 2, so the last tick stands at
    // 10.
    const int maximum = StoStatistik::AchsenMaximum(groesster);
    chart.setValueRange(0, maximum);
    // Whole numbers at a round step from 0, whatever the top.
    QValueAxis *achse = chart.valueAxis();
    achse->setLabelFormat(QStringLiteral("%.0f"));
    achse->setTickType(QValueAxis::TicksDynamic);
    achse->setTickAnchor(0);
    achse->setTickInterval(runderSchritt(maximum));
}
