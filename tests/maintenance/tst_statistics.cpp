/*
 * Checks the effort statistics (AusStatistik) and the fault statistics (StoStatistik) from the
 * database read up to the chart, the exported table and the printed page. Where data is needed,
 * StatSite or a copied demo site supplies the database; the statistics classes turn it into detail
 * rows or values per cause, and the tests compare these with figures worked out by hand or added
 * up again. The window tests drive the real dialogs and must let the background reads end before
 * they look at sums or charts. The statement observer, the preview behind pp() and the format
 * FmtSettings are shared state.
 */
#include "AusStatDialog.h"
#include "AusStatDrucken.h"
#include "AusStatistik.h"
#include "CategoryChart.h"
#include "FileAnswers.h"
#include "ListGrid.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "PageRenderer.h"
#include "PrintForms.h"
#include "PrinterAusStatDialog.h"
#include "PrinterStoUbDialog.h"
#include "SaveDialog.h"
#include "ScaleGenerator.h"
#include "StatSite.h"
#include "StatementPlans.h"
#include "StoStatistik.h"
#include "StoUbDialog.h"
#include "TestMain.h"
#include "WorkOrderCodes.h"
#include "XlsxReader.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

namespace {

// Selects the year from 1 January 2025 in months. A grpId of 0 stands for all departments. A test
// that wants weeks overwrites perioden in the returned value, as chartSumsMatchTheDetails does.
AusStatAuswahl jahr2025(AusStatWerte werte = AusStatWerte::Stunden, int grpId = 0)
{
    return {.start = QDate(2025, 1, 1), .perioden = AusStatPerioden::Monate, .werte = werte, .grpId = grpId,
            .msrAusBaum = false};
}

// "id category value" per detail row, by id.
QStringList describe(QList<AusStatDetail> details)
{
    // Sorted by date and then by id, so that an expected list does not hang on the order in which
    // the rows were read. The list is passed by value because it is sorted in place.
    std::sort(details.begin(), details.end(), [](const AusStatDetail &a, const AusStatDetail &b) {
        return a.datum == b.datum ? a.id < b.id : a.datum < b.datum;
    });
    QStringList out;
    for (const AusStatDetail &d : details)
        out << QStringLiteral("%1 [%2] %3").arg(d.id).arg(d.kategorie).arg(d.wert);
    return out;
}

// Internal, external, parts and total cost in this order, for example "160 / 35 / 12 / 207". arg()
// writes a double with up to six significant digits, which covers the amounts compared this way
// and hides floating-point noise behind a figure such as 12.4.
QString kosten(const AusStatDetail &d)
{
    return QStringLiteral("%1 / %2 / %3 / %4").arg(d.wert).arg(d.extern_).arg(d.ersatzteile).arg(d.gesamt);
}

// One text per cause, its name and one value per year with the newest year first: " Leck: 150.5 0
// 0" stands for 2025, 2024 and 2023. The blank before the name belongs to the designation and is
// part of the comparison.
QStringList werteText(const QList<StoUrsache> &ursachen)
{
    QStringList out;
    for (const StoUrsache &u : ursachen) {
        QStringList w;
        for (double v : u.werte)
            w << QString::number(v);
        out << u.bezeichnung + ": " + w.join(' ');
    }
    return out;
}

// Year and two-digit number, "2024-03" for March or for week 3. For weeks jahr is the ISO year, so
// the week that holds 30 December 2024 reads "2025-01".
QString periode(const AusStatPeriode &p)
{
    return QStringLiteral("%1-%2").arg(p.jahr).arg(p.nummer, 2, 10, QLatin1Char('0'));
}

// The periods with their sums to twelve digits. Sums the engine adds up per period may differ
// from those of the detail rows added one by one where floating point leaves its noise, in
// the fifteenth digit (a cent's ten-billionth part of 70,000); no order, however small, is
// hidden below the twelfth.
QStringList summenText(const QList<AusStatPeriode> &perioden)
{
    QStringList result;
    for (const AusStatPeriode &p : perioden) {
        QStringList zahlen;
        for (const double v : p.summen)
            zahlen << QString::number(v, 'g', 12);
        result << periode(p) + ": " + zahlen.join(' ');
    }
    return result;
}

} // namespace

// ---- the effort statistics ---------------------------------------------------------------------

class TestAusStatistik : public QObject
{
    Q_OBJECT

private slots:
    void categories_data();
    void categories();
    void leftOut_data();
    void leftOut();
    void lastDayCounts_data();
    void lastDayCounts();
    void costValues();
    void openDescriptionInCostMode();
    void forecastPartsInCostMode_data();
    void forecastPartsInCostMode();
    void forecast_data();
    void forecast();
    void departmentAndMsr();
    void periods_data();
    void periods();
    void sumsByCategory();
    void captions_data();
    void captions();
    void chartSumsMatchTheDetails_data();
    void chartSumsMatchTheDetails();
    void chartReadsSumsPerPeriodAndOrigin_data();
    void chartReadsSumsPerPeriodAndOrigin();
    void valuesPastRangeCountAsNone_data();
    void valuesPastRangeCountAsNone();
    void exportsMatchTheSums_data();
    void exportsMatchTheSums();
    void emptyDetailExport();
    void fixedStatementsARefresh();
};

// Status 4 is done, 3 printed, 2 planned and 1 open. Status and origin decide the category
// together: a fault (origin 11) gives 11 when done and 12 when planned or printed, but 2, the same
// as a task, while it is open. Information (origin 12) gives 13 whether done or planned, and a
// finished work instruction (origin 13) has an empty category.
void TestAusStatistik::categories_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QVariant>("herkunft");
    QTest::addColumn<QString>("kategorie");
    QTest::newRow("done, no origin") << 4 << QVariant() << "1";
    QTest::newRow("done, task") << 4 << QVariant(1) << "1";
    QTest::newRow("done, manual") << 4 << QVariant(10) << "1";
    QTest::newRow("done, fault") << 4 << QVariant(11) << "11";
    QTest::newRow("done, information") << 4 << QVariant(12) << "13";
    QTest::newRow("done, work instruction") << 4 << QVariant(13) << "";
    QTest::newRow("planned, task") << 2 << QVariant(1) << "2";
    QTest::newRow("printed, fault") << 3 << QVariant(11) << "12";
    QTest::newRow("planned, information") << 2 << QVariant(12) << "13";
    QTest::newRow("open, task") << 1 << QVariant(1) << "2";
    QTest::newRow("open, fault") << 1 << QVariant(11) << "2";
}

// A planned or printed order has no actual hours yet: it qualifies by its planned hours and
// counts its task's hours.
void TestAusStatistik::categories()
{
    QFETCH(int, status);
    QFETCH(QVariant, herkunft);
    QFETCH(QString, kategorie);
    StatSite s;
    // The task has no next date, so it adds no forecast row and the order is the one row expected.
    const int wat = s.task({.agr = s.pumpe, .naechste = {}, .intStd = 2});
    // A done order has 3 actual hours against 2 planned ones, so a value of 3 shows that the
    // actual hours were taken. The others have no actual hours and must show 2.
    const int wal = s.order({.agr = s.pumpe, .status = status, .herkunft = herkunft, .ist = am(2025, 3, 10),
                             .soll = am(2025, 3, 10), .watId = wat, .intStd = status == 4 ? QVariant(3) : QVariant(),
                             .planStd = 2});
    const QList<AusStatDetail> details = AusStatistik(s.db()).LadeWartungen(jahr2025());
    QCOMPARE(describe(details), QStringList{QStringLiteral("%1 [%2] %3").arg(wal).arg(kategorie).arg(status == 4 ? 3 : 2)});
}

// Each row describes one order on 2 May 2025, and gelistet says whether it may appear. Unfinished
// work needs its task and planned hours above 0; in hours mode the task must have hours too, while
// cost mode keeps the order with an internal cost of 0. Finished work needs hours or, in cost
// mode, costs.
void TestAusStatistik::leftOut_data()
{
    QTest::addColumn<bool>("kostenModus");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ohneAufgabe");
    QTest::addColumn<double>("aufgabeStd");
    QTest::addColumn<QVariant>("istStd");
    QTest::addColumn<QVariant>("planStd");
    QTest::addColumn<QVariant>("extKosten");
    QTest::addColumn<bool>("gelistet");
    QTest::newRow("planned, task gone") << false << 2 << true << 2.0 << QVariant() << QVariant(2) << QVariant() << false;
    QTest::newRow("open, task gone, cost mode") << true << 1 << true << 2.0 << QVariant() << QVariant(2) << QVariant() << false;
    QTest::newRow("planned, task without hours") << false << 2 << false << 0.0 << QVariant() << QVariant(2) << QVariant() << false;
    QTest::newRow("planned, task without hours, cost mode") << true << 2 << false << 0.0 << QVariant() << QVariant(2) << QVariant() << true;
    // The 5 actual hours do not help an order that is not done: with 0 planned hours it stays out.
    QTest::newRow("planned without planned hours") << false << 3 << false << 2.0 << QVariant(5) << QVariant(0) << QVariant() << false;
    QTest::newRow("planned, no actual hours") << false << 2 << false << 2.0 << QVariant() << QVariant(2) << QVariant() << true;
    QTest::newRow("open, no actual hours") << false << 1 << false << 2.0 << QVariant() << QVariant(2) << QVariant() << true;
    QTest::newRow("done without hours or costs") << true << 4 << false << 2.0 << QVariant(0) << QVariant() << QVariant() << false;
    // Work done by an outside company has costs but no internal hours.
    QTest::newRow("done by outside company, cost mode") << true << 4 << false << 2.0 << QVariant() << QVariant() << QVariant(300) << true;
    QTest::newRow("done by outside company, hours mode") << false << 4 << false << 2.0 << QVariant() << QVariant() << QVariant(300) << false;
}

void TestAusStatistik::leftOut()
{
    QFETCH(bool, kostenModus);
    QFETCH(int, status);
    QFETCH(bool, ohneAufgabe);
    QFETCH(double, aufgabeStd);
    QFETCH(QVariant, istStd);
    QFETCH(QVariant, planStd);
    QFETCH(QVariant, extKosten);
    QFETCH(bool, gelistet);
    StatSite s;
    // The task gets the rate of 80 but no next date, so that no forecast row can be mistaken for
    // the order. Where the test wants it gone, it is deleted before the order is written, which
    // leaves the order with the id of a task that no longer exists.
    const int wat = s.task({.agr = s.pumpe, .naechste = {}, .intStd = aufgabeStd, .stsId = s.satz80});
    if (ohneAufgabe)
        s.db().exec("delete from WatDaten where Wat_Id = ?", {wat});
    s.order({.agr = s.pumpe, .status = status, .ist = am(2025, 5, 2), .soll = am(2025, 5, 2), .watId = wat,
             .intStd = istStd, .planStd = planStd, .extKosten = extKosten});
    const auto werte = kostenModus ? AusStatWerte::Kosten : AusStatWerte::Stunden;
    const QList<AusStatDetail> details = AusStatistik(s.db()).LadeWartungen(jahr2025(werte));
    QCOMPARE(details.size(), gelistet ? 1 : 0);
    // Only unfinished work on a task without hours reaches this check: 0 hours at the rate of 80
    // must give an internal cost of 0, not an empty or a missing row.
    if (gelistet && kostenModus && status < 4 && aufgabeStd <= 0)
        QCOMPARE(details.first().wert, 0.0);
}

// The evaluated year is always 365 days long, the start and the 364 days after it. From 1 January
// 2025 it ends on 31 December; from 1 January 2024 it ends on 30 December because of 29 February,
// so the 31st lies outside.
void TestAusStatistik::lastDayCounts_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDateTime>("ist");
    QTest::addColumn<bool>("gezaehlt");
    QTest::newRow("afternoon of the last day") << QDate(2025, 1, 1) << am(2025, 12, 31, 14, 30) << true;
    QTest::newRow("last minute of the last day") << QDate(2025, 1, 1) << am(2025, 12, 31, 23, 59) << true;
    QTest::newRow("first day, midnight") << QDate(2025, 1, 1) << am(2025, 1, 1, 0, 0) << true;
    QTest::newRow("day after the end") << QDate(2025, 1, 1) << am(2026, 1, 1, 0, 0) << false;
    QTest::newRow("day before the start") << QDate(2025, 1, 1) << am(2024, 12, 31, 23, 59) << false;
    QTest::newRow("leap year ends 30 December") << QDate(2024, 1, 1) << am(2024, 12, 30, 18, 0) << true;
    QTest::newRow("leap year, 31 December outside") << QDate(2024, 1, 1) << am(2024, 12, 31, 8, 0) << false;
}

// Execution dates carry a time of day: the work of the last day belongs to the year.
void TestAusStatistik::lastDayCounts()
{
    QFETCH(QDate, start);
    QFETCH(QDateTime, ist);
    QFETCH(bool, gezaehlt);
    StatSite s;
    s.order({.agr = s.pumpe, .ist = ist, .intStd = 4});
    // The same order is read with both kinds of periods, because the edge of the year looks
    // different in each: the last weekly row can belong to the next ISO year.
    for (const auto art : {AusStatPerioden::Monate, AusStatPerioden::Wochen}) {
        AusStatAuswahl auswahl{.start = start, .perioden = art, .werte = AusStatWerte::Stunden, .grpId = 0, .msrAusBaum = false};
        const QList<AusStatDetail> details = AusStatistik(s.db()).LadeWartungen(auswahl);
        QCOMPARE(details.size(), gezaehlt ? 1 : 0);
        QList<AusStatPeriode> perioden = AusStatistik::Perioden(start, art);
        AusStatistik::BildeSummen(perioden, details, art, AusStatWerte::Stunden);
        // The rows are added up again over all periods. The 4 hours must come out exactly once,
        // neither lost at the edge of the year nor counted in two periods.
        double summe = 0;
        for (const AusStatPeriode &p : perioden)
            summe += p.summen[AusStatSumme::ErledigteWartungen];
        QCOMPARE(summe, gezaehlt ? 4.0 : 0.0);
        if (gezaehlt && ist.date() == QDate(2025, 12, 31)) {
            // In the last week row, 2026-W01, and in December.
            QCOMPARE(perioden.last().summen[AusStatSumme::ErledigteWartungen], 4.0);
            QCOMPARE(periode(perioden.last()), art == AusStatPerioden::Wochen ? QString("2026-01") : QString("2025-12"));
        }
    }
}

void TestAusStatistik::costValues()
{
    StatSite s;
    const int mitSatz = s.task({.agr = s.pumpe, .naechste = {}, .intStd = 2, .stsId = s.satz80, .ext = 30});
    const int ohneSatz = s.task({.agr = s.pumpe, .naechste = {}, .intStd = 2, .stsId = {}, .ext = 30});
    // Done work shows its booked amounts: internal 100, external 40 and other 10 together 50,
    // parts 25, and the total of 175 as it is stored.
    const int erledigt = s.order({.agr = s.pumpe, .ist = am(2025, 2, 1), .intStd = 1, .intKosten = 100, .extKosten = 40,
                                  .sonKosten = 10, .ersKosten = 25, .totKosten = 175});
    // Planned work has its internal cost worked out, 2 hours at the rate of 80 = 160. External is
    // the task's 30 plus the order's other costs of 5 = 35. With parts of 12 the total is 160 + 35
    // + 12 = 207.
    const int geplant = s.order({.agr = s.pumpe, .status = 2, .ist = am(2025, 2, 2), .watId = mitSatz, .planStd = 2,
                                 .sonKosten = 5, .ersKosten = 12});
    // Without an hourly rate the internal part is 0 and the rest still counts: 35 + 12 = 47.
    const int ohneAnsatz = s.order({.agr = s.pumpe, .status = 3, .ist = am(2025, 2, 3), .watId = ohneSatz, .planStd = 2,
                                    .sonKosten = 5, .ersKosten = 12});
    // Keyed by id, so that the comparison does not depend on the order of the rows.
    QHash<int, QString> byId;
    for (const AusStatDetail &d : AusStatistik(s.db()).LadeWartungen(jahr2025(AusStatWerte::Kosten)))
        byId.insert(d.id, kosten(d));
    QCOMPARE(byId.value(erledigt), QString("100 / 50 / 25 / 175"));
    QCOMPARE(byId.value(geplant), QString("160 / 35 / 12 / 207"));
    QCOMPARE(byId.value(ohneAnsatz), QString("0 / 35 / 12 / 47"));
}

// One occurrence costs 160 + 12.35 + 12.4 = 184.75. Due on 1 October with an interval of 90 days,
// the task comes up once more on 30 December, and the third date falls into 2026. The number of
// statements given here is that of a read with details.
void TestAusStatistik::forecastPartsInCostMode_data()
{
    QTest::addColumn<QDateTime>("naechste");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<int>("statements");
    // Two parts of the task, one of an other task: 3 x 3.3 + 2 x 1.25 = 12.4 per occurrence,
    // next to 2 h at 80 and 12.35 external.
    QTest::newRow("due in the year") << am(2025, 10, 1, 0, 0)
                                     << QStringList{"01.10.2025 160 / 12.35 / 12.4 / 184.75",
                                                    "30.12.2025 160 / 12.35 / 12.4 / 184.75"}
                                     << 5;
    // No occurrence in the year: the parts are not read at all.
    QTest::newRow("due after the end") << am(2026, 1, 1, 0, 0) << QStringList{} << 4;
}

void TestAusStatistik::forecastPartsInCostMode()
{
    QFETCH(QDateTime, naechste);
    QFETCH(QStringList, erwartet);
    QFETCH(int, statements);
    StatSite s;
    const int wat = s.task({.agr = s.pumpe, .intervall = 90, .naechste = naechste, .intStd = 2, .stsId = s.satz80,
                            .ext = 12.35});
    // This task is due three years later, outside the selected year. Its 7 filters are the same
    // article as the first task's 3, so they would raise the parts above 12.4 if the parts were
    // not summed per task.
    const int andere = s.task({.agr = s.pumpe, .intervall = 90, .naechste = naechste.addYears(3), .intStd = 1});
    const int filter = insertRow(s.db(), "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filter", 3.3});
    const int riemen = insertRow(s.db(), "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Riemen", 1.25});
    insertRow(s.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {wat, filter, 3});
    insertRow(s.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {wat, riemen, 2});
    insertRow(s.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {andere, filter, 7});
    for (const auto umfang : {AusStatUmfang::Summen, AusStatUmfang::Details}) {
        int gelesen = 0;
        // The observer sees every statement run while it is set. It holds a reference to the local
        // counter, so it has to be taken off again before the counter goes out of scope and before
        // anything else reads the database.
        Db::setStatementObserver([&gelesen](const QString &, const QVariantList &) { ++gelesen; });
        const QList<AusStatDetail> details = AusStatistik(s.db()).LadeWartungen(jahr2025(AusStatWerte::Kosten), umfang);
        Db::setStatementObserver({});
        QStringList texte;
        for (const AusStatDetail &d : details) {
            QCOMPARE(d.kategorie, AusStatKategorie::Prognose);
            texte << d.datum.toString("dd.MM.yyyy") + u' ' + kosten(d);
        }
        QCOMPARE(texte, erwartet);
        // The sums first find where the first part of the finished orders ends.
        QCOMPARE(gelesen, statements + (umfang == AusStatUmfang::Summen ? 1 : 0));
    }
}

void TestAusStatistik::openDescriptionInCostMode()
{
    StatSite s;
    const int wat = s.task({.agr = s.pumpe, .naechste = {}, .intStd = 2});
    // The order's own text and its entry in WabDaten differ, which tells the two sources apart:
    // cost mode must show the text from WabDaten, hours mode the one of the order.
    const int mitText = s.order({.agr = s.pumpe, .status = 1, .soll = am(2025, 4, 1), .watId = wat, .planStd = 2,
                                 .text = "Filter"});
    // This order has no entry in WabDaten. In cost mode it must stay in the list with an empty
    // description and not drop out.
    const int ohneText = s.order({.agr = s.pumpe, .status = 1, .soll = am(2025, 4, 2), .watId = wat, .planStd = 2,
                                  .text = "Riemen"});
    insertRow(s.db(), "WabDaten", {"Wab_WalId", "Wab_Bezeichnung"}, {mitText, "Filter wechseln, Dichtung prüfen"});
    // Within this method the name kosten means the hash and hides the helper kosten() above.
    QHash<int, QString> kosten, stunden;
    for (const AusStatDetail &d : AusStatistik(s.db()).LadeWartungen(jahr2025(AusStatWerte::Kosten)))
        kosten.insert(d.id, d.bezeichnung);
    for (const AusStatDetail &d : AusStatistik(s.db()).LadeWartungen(jahr2025()))
        stunden.insert(d.id, d.bezeichnung);
    QCOMPARE(kosten.value(mitText), QString("Filter wechseln, Dichtung prüfen"));
    QCOMPARE(kosten.value(ohneText), QString());
    // value() returns an empty text for an id that is not in the hash too, so the comparison
    // before would also pass for a lost order. Only contains() shows that the order was listed.
    QVERIFY(kosten.contains(ohneText));
    QCOMPARE(stunden.value(mitText), QString("Filter"));
}

// erste holds up to three due dates with their ISO week, anzahl the number of dates in the 365
// days. Dates before the start move on by whole intervals: 20.12.2023 plus 30 days is 19.01.2024,
// and the twelfth, 14.12.2024, would be followed by 13.01.2025. Types 2 and 3 are forecast by
// date, type 1 is not.
void TestAusStatistik::forecast_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QVariant>("intervall");
    QTest::addColumn<QVariant>("naechste");
    QTest::addColumn<double>("stunden");
    QTest::addColumn<QStringList>("erste");
    QTest::addColumn<int>("anzahl");
    QTest::newRow("due before the start") << QDate(2024, 1, 1) << 2 << QVariant(30) << QVariant(am(2023, 12, 20, 0, 0))
                                          << 2.0 << QStringList{"19.01.2024 W03", "18.02.2024 W07", "19.03.2024 W12"} << 12;
    // Due since Monday 05.01.2015, the task keeps its weekly rhythm: the first date of 2025 is
    // Monday 6 January, and the 52nd, 51 weeks later, is 29 December.
    QTest::newRow("due years back") << QDate(2025, 1, 1) << 3 << QVariant(7) << QVariant(am(2015, 1, 5, 8, 0)) << 2.0
                                    << QStringList{"06.01.2025 W02", "13.01.2025 W03", "20.01.2025 W04"} << 52;
    // Every 100 days from 1 June gives 9 September and 18 December; the next date lies in 2026.
    QTest::newRow("due inside the year") << QDate(2025, 1, 1) << 2 << QVariant(100) << QVariant(am(2025, 6, 1, 0, 0))
                                         << 2.0 << QStringList{"01.06.2025 W22", "09.09.2025 W37", "18.12.2025 W51"} << 3;
    QTest::newRow("due after the end") << QDate(2025, 1, 1) << 2 << QVariant(30) << QVariant(am(2026, 1, 1, 0, 0)) << 2.0
                                       << QStringList{} << 0;
    // An interval of 0 or below would never step past the end of the year, so such a task must
    // give no forecast at all. The same goes for a missing interval and a missing next date.
    QTest::newRow("interval 0") << QDate(2025, 1, 1) << 2 << QVariant(0) << QVariant(am(2025, 2, 1)) << 2.0 << QStringList{} << 0;
    QTest::newRow("negative interval") << QDate(2025, 1, 1) << 2 << QVariant(-5) << QVariant(am(2025, 2, 1)) << 2.0
                                       << QStringList{} << 0;
    QTest::newRow("no interval") << QDate(2025, 1, 1) << 2 << QVariant() << QVariant(am(2025, 2, 1)) << 2.0 << QStringList{} << 0;
    QTest::newRow("no next date") << QDate(2025, 1, 1) << 2 << QVariant(30) << QVariant() << 2.0 << QStringList{} << 0;
    QTest::newRow("operating hours only") << QDate(2025, 1, 1) << 1 << QVariant(30) << QVariant(am(2025, 2, 1)) << 2.0
                                          << QStringList{} << 0;
    QTest::newRow("no planned hours") << QDate(2025, 1, 1) << 2 << QVariant(30) << QVariant(am(2025, 2, 1)) << 0.0
                                      << QStringList{} << 0;
}

// The database holds one task and no order of the test's own, so the rows read are the occurrences
// of this task. Hours and costs must forecast the same dates, only their values differ.
void TestAusStatistik::forecast()
{
    QFETCH(QDate, start);
    QFETCH(int, typ);
    QFETCH(QVariant, intervall);
    QFETCH(QVariant, naechste);
    QFETCH(double, stunden);
    QFETCH(QStringList, erste);
    QFETCH(int, anzahl);
    StatSite s;
    s.task({.agr = s.pumpe, .typ = typ, .intervall = intervall, .naechste = naechste, .intStd = stunden,
            .stsId = s.satz80});
    for (const auto werte : {AusStatWerte::Stunden, AusStatWerte::Kosten}) {
        AusStatAuswahl auswahl{.start = start, .perioden = AusStatPerioden::Wochen, .werte = werte, .grpId = 0, .msrAusBaum = false};
        QList<AusStatDetail> details = AusStatistik(s.db()).LadeWartungen(auswahl);
        QCOMPARE(details.size(), anzahl);
        QStringList texte;
        // mid() returns fewer rows when there are fewer than three, so a task without a forecast
        // leaves an empty list to compare with the empty expectation.
        for (const AusStatDetail &d : details.mid(0, 3)) {
            QCOMPARE(d.kategorie, AusStatKategorie::Prognose);
            texte << d.datum.toString("dd.MM.yyyy") + QStringLiteral(" W%1").arg(d.datum.weekNumber(), 2, 10, QLatin1Char('0'));
        }
        QCOMPARE(texte, erste);
    }
}

// The pump belongs to department s.technik and the hall to s.bau, so a filter on either must keep
// one and drop the other. Only the pump has a composed number in LbnDaten.
void TestAusStatistik::departmentAndMsr()
{
    StatSite s;
    s.db().exec("insert into LbnDaten (Lbn_Id, Lbn_Bezeichnung) values (?, ?)", {s.pumpe, "W1.PU-1"});
    const int inPumpe = s.order({.agr = s.pumpe, .ist = am(2025, 7, 1), .intStd = 1});
    const int inHalle = s.order({.agr = s.halle, .ist = am(2025, 7, 1), .intStd = 2});
    // With an interval of 365 days only 1 August 2025 falls into the year; the next date is 1
    // August 2026.
    const int forecast = s.task({.agr = s.halle, .intervall = 365, .naechste = am(2025, 8, 1), .intStd = 3});
    AusStatistik stat(s.db());
    QCOMPARE(describe(stat.LadeWartungen(jahr2025(AusStatWerte::Stunden, s.technik))),
             QStringList{QStringLiteral("%1 [1] 1").arg(inPumpe)});
    // The hall brings its finished order of 1 July and its forecast of 1 August, in this order
    // because describe() sorts by date. Both count as 0 in cost mode and are listed all the same.
    QCOMPARE(describe(stat.LadeWartungen(jahr2025(AusStatWerte::Kosten, s.bau))),
             (QStringList{QStringLiteral("%1 [1] 0").arg(inHalle), QStringLiteral("%1 [3] 0").arg(forecast)}));
    AusStatAuswahl msr = jahr2025();
    msr.msrAusBaum = true;
    // The key carries the category as well as the id. A forecast row has the id of its task and
    // the other rows the id of their order, and numbers from two tables can coincide.
    QHash<QString, QString> nummern;
    for (const AusStatDetail &d : stat.LadeWartungen(msr))
        nummern.insert(d.kategorie + "/" + QString::number(d.id), d.aggregat + " " + d.msr);
    // An item without a composed number keeps its work.
    QCOMPARE(nummern.value(QStringLiteral("1/%1").arg(inPumpe)), QString("Pumpe W1.PU-1"));
    QCOMPARE(nummern.value(QStringLiteral("1/%1").arg(inHalle)), QString("Halle "));
    QCOMPARE(nummern.value(QStringLiteral("3/%1").arg(forecast)), QString("Halle "));
}

// 365 days are 52 weeks and one day, so the first and the last day share a weekday and the year
// touches 53 ISO weeks from any start. In months it is 12 from the first of a month and 13 from
// mid-March, which then appears at both ends. letztePosition is the last one that leaves twelve
// periods to show: 53 - 11 = 42, 13 - 11 = 2, 12 - 11 = 1.
void TestAusStatistik::periods_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("wochen");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("erste");
    QTest::addColumn<QString>("letzte");
    QTest::addColumn<int>("letztePosition");
    QTest::newRow("2024 in weeks") << QDate(2024, 1, 1) << true << 53 << "2024-01" << "2025-01" << 42;
    QTest::newRow("2024 in months") << QDate(2024, 1, 1) << false << 12 << "2024-01" << "2024-12" << 1;
    QTest::newRow("2025 in weeks") << QDate(2025, 1, 1) << true << 53 << "2025-01" << "2026-01" << 42;
    QTest::newRow("mid-March in weeks") << QDate(2024, 3, 15) << true << 53 << "2024-11" << "2025-11" << 42;
    QTest::newRow("mid-March in months") << QDate(2024, 3, 15) << false << 13 << "2024-03" << "2025-03" << 2;
    // 1 January 2021 is a Friday in week 53 of 2020, so the list opens with a week of the year
    // before.
    QTest::newRow("2021 in weeks") << QDate(2021, 1, 1) << true << 53 << "2020-53" << "2021-52" << 42;
    QTest::newRow("first of a month") << QDate(2025, 6, 1) << false << 12 << "2025-06" << "2026-05" << 1;
}

void TestAusStatistik::periods()
{
    QFETCH(QDate, start);
    QFETCH(bool, wochen);
    QFETCH(int, anzahl);
    QFETCH(QString, erste);
    QFETCH(QString, letzte);
    QFETCH(int, letztePosition);
    const auto art = wochen ? AusStatPerioden::Wochen : AusStatPerioden::Monate;
    const QList<AusStatPeriode> p = AusStatistik::Perioden(start, art);
    QCOMPARE(p.size(), anzahl);
    QCOMPARE(periode(p.first()), erste);
    QCOMPARE(periode(p.last()), letzte);
    QCOMPARE(AusStatistik::LetztePosition(int(p.size())), letztePosition);
    // Weekly rows are whole ISO weeks from Monday to Sunday. The first one therefore may begin
    // before the chosen start, but it has to contain it.
    if (wochen) {
        QCOMPARE(p.first().erster.dayOfWeek(), 1);
        QCOMPARE(p.first().letzter, p.first().erster.addDays(6));
        QVERIFY(p.first().erster <= start && start <= p.first().letzter);
    }
}

// Hours go to the column of their category, costs to internal, external, parts and total;
// a date whose ISO week belongs to the next year sums into that week's row.
void TestAusStatistik::sumsByCategory()
{
    // Builds a detail row with only the fields that BildeSummen needs. The cost fields default to
    // 0, so the hours below can leave them out.
    const auto detail = [](const QDate &d, const QString &kat, double wert, double ext = 0, double ers = 0, double tot = 0) {
        AusStatDetail x;
        x.datum = d;
        x.kategorie = kat;
        x.wert = wert;
        x.extern_ = ext;
        x.ersatzteile = ers;
        x.gesamt = tot;
        return x;
    };
    // A Monday that belongs to week 1 of 2025. It falls into the last row of the weeks counted
    // from 1 January 2024, and into December 2024 in the monthly list.
    const QDate tag(2024, 12, 30);
    // Powers of two let each sum tell which rows went into it: 12 is 4 + 8, so categories 2 and 12
    // share a column. The 64 with the empty category appears nowhere, nor does the 128, whose date
    // lies after the last period.
    const QList<AusStatDetail> details{detail(tag, "1", 1), detail(tag, "11", 2), detail(tag, "2", 4),
                                       detail(tag, "12", 8), detail(tag, "3", 16), detail(tag, "13", 32),
                                       detail(tag, "", 64), detail(QDate(2026, 6, 1), "1", 128)};
    QList<AusStatPeriode> wochen = AusStatistik::Perioden(QDate(2024, 1, 1), AusStatPerioden::Wochen);
    AusStatistik::BildeSummen(wochen, details, AusStatPerioden::Wochen, AusStatWerte::Stunden);
    QCOMPARE(periode(wochen.last()), QString("2025-01"));
    QCOMPARE(wochen.last().summen, (std::array<double, 5>{1, 2, 12, 16, 32}));

    // In costs only category 13 has a column of its own, the 20. The others, the empty one
    // included, add up as internal: 10 + 0.1 + 0.2 = 10.3. External, parts and total take in every
    // row: 1 + 3 + 0.2 + 0.1 = 4.3, 2 + 4 + 0.7 = 6.7 and 13 + 27 + 0.3 + 1 = 41.3.
    const QList<AusStatDetail> kosten{detail(tag, "1", 10, 1, 2, 13), detail(tag, "13", 20, 3, 4, 27),
                                      detail(tag, "", 0.1, 0.2, 0, 0.3), detail(tag, "3", 0.2, 0.1, 0.7, 1)};
    QList<AusStatPeriode> monate = AusStatistik::Perioden(QDate(2024, 1, 1), AusStatPerioden::Monate);
    AusStatistik::BildeSummen(monate, kosten, AusStatPerioden::Monate, AusStatWerte::Kosten);
    QCOMPARE(monate.last().summen, (std::array<double, 5>{10.3, 4.3, 6.7, 20, 41.3}));
}

// The end date in the window title is the start plus 364 days, which turns 01.01.2024 into
// 30.12.2024 and 15.03.2024 into 14.03.2025. The mode decides the wording of title and axis, and a
// row without a department stands for all of them.
void TestAusStatistik::captions_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("wochen");
    QTest::addColumn<bool>("kostenModus");
    QTest::addColumn<QString>("abteilung");
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("diagramm");
    QTest::addColumn<QString>("achse");
    QTest::newRow("hours, months") << QDate(2025, 1, 1) << false << false << QString()
                                   << "Dienstleistungen vom 01.01.2025 bis 31.12.2025 pro Monat"
                                   << "Int. Wartungsaufwendungen [Std.] aller Abteilungen" << "Aufwendungen in Std.";
    QTest::newRow("costs, weeks") << QDate(2024, 3, 15) << true << true << "Technik"
                                  << "Wartungskosten vom 15.03.2024 bis 14.03.2025 pro Kalenderwoche"
                                  << "Wartungskosten der Abt. Technik" << "Kosten in €";
    QTest::newRow("hours of a department") << QDate(2024, 1, 1) << true << false << "Bau"
                                           << "Dienstleistungen vom 01.01.2024 bis 30.12.2024 pro Kalenderwoche"
                                           << "Int. Wartungsaufwendungen [Std.] Abt. Bau" << "Aufwendungen in Std.";
    QTest::newRow("costs of all") << QDate(2025, 1, 1) << false << true << QString()
                                  << "Wartungskosten vom 01.01.2025 bis 31.12.2025 pro Monat"
                                  << "Wartungskosten aller Abteilungen" << "Kosten in €";
}

void TestAusStatistik::captions()
{
    QFETCH(QDate, start);
    QFETCH(bool, wochen);
    QFETCH(bool, kostenModus);
    QFETCH(QString, abteilung);
    QFETCH(QString, fenster);
    QFETCH(QString, diagramm);
    QFETCH(QString, achse);
    const QLocale vorher = FmtSettings;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    const auto werte = kostenModus ? AusStatWerte::Kosten : AusStatWerte::Stunden;
    const AusStatAuswahl a{.start = start, .perioden = wochen ? AusStatPerioden::Wochen : AusStatPerioden::Monate,
                           .werte = werte, .grpId = 0, .msrAusBaum = false};
    QCOMPARE(AusStatistik::Fenstertitel(a), fenster);
    QCOMPARE(AusStatistik::DiagrammTitel(werte, abteilung), diagramm);
    QCOMPARE(AusStatistik::AchsenTitel(werte), achse);
    FmtSettings = vorher;
}

void TestAusStatistik::chartSumsMatchTheDetails_data()
{
    QTest::addColumn<bool>("kostenModus");
    QTest::addColumn<bool>("wochen");
    QTest::addColumn<bool>("eineAbteilung");
    QTest::newRow("hours by month, all") << false << false << false;
    QTest::newRow("hours by week, all") << false << true << false;
    QTest::newRow("hours by week, one department") << false << true << true;
    QTest::newRow("costs by month, all") << true << false << false;
    QTest::newRow("costs by week, one department") << true << true << true;
}

// The chart reads sums without texts (the orders per period and origin, in hours the forecast
// per due day and interval); its sums are those of the detail rows read order by order and
// task by task.
void TestAusStatistik::chartSumsMatchTheDetails()
{
    QFETCH(bool, kostenModus);
    QFETCH(bool, wochen);
    QFETCH(bool, eineAbteilung);
    StatSite s;
    // Tasks due on the same day at other hours, with the same and with other intervals, in
    // both departments, one due years back.
    const QList<std::tuple<int, int, QDateTime, double>> aufgaben{
        {s.pumpe, 30, am(2025, 2, 3, 7, 0), 1.5},  {s.pumpe, 30, am(2025, 2, 3, 15, 30), 2.25},
        {s.halle, 30, am(2025, 2, 3, 9, 0), 4},    {s.pumpe, 45, am(2025, 2, 3, 7, 0), 0.5},
        {s.halle, 7, am(2019, 5, 6, 8, 0), 0.75},  {s.pumpe, 90, am(2025, 11, 30, 23, 0), 3}};
    // Hours, rate and costs in this test are multiples of a quarter. Doubles add these exactly in
    // any order, which allows the sums to be compared below without a tolerance. Amounts such as
    // 0.1 would need the rounded texts of summenText.
    for (const auto &[agr, intervall, naechste, stunden] : aufgaben)
        s.task({.agr = agr, .intervall = intervall, .naechste = naechste, .intStd = stunden, .stsId = s.satz80,
                .ext = 2.5});
    s.order({.agr = s.pumpe, .ist = am(2025, 3, 4), .intStd = 2, .intKosten = 40});
    s.order({.agr = s.halle, .herkunft = 11, .ist = am(2025, 6, 9), .intStd = 1, .intKosten = 20});
    const auto werte = kostenModus ? AusStatWerte::Kosten : AusStatWerte::Stunden;
    const auto art = wochen ? AusStatPerioden::Wochen : AusStatPerioden::Monate;
    AusStatAuswahl auswahl = jahr2025(werte, eineAbteilung ? s.technik : 0);
    auswahl.perioden = art;
    // Spreads rows over fresh periods and keeps only the five sums of each. Rows of both reads go
    // through the same BildeSummen, so a difference can only come from the reading.
    const auto periodenSummen = [&](const QList<AusStatDetail> &zeilen) {
        QList<AusStatPeriode> perioden = AusStatistik::Perioden(auswahl.start, art);
        AusStatistik::BildeSummen(perioden, zeilen, art, werte);
        QList<std::array<double, 5>> result;
        for (const AusStatPeriode &p : perioden)
            result << p.summen;
        return result;
    };
    const auto summen = [&](AusStatUmfang umfang) {
        return periodenSummen(AusStatistik(s.db()).LadeWartungen(auswahl, umfang));
    };
    const QList<std::array<double, 5>> details = summen(AusStatUmfang::Details);
    // The forecast alone brings external costs and future hours.
    const int prognose = kostenModus ? AusStatSumme::KostenExtern : AusStatSumme::Zukuenftige;
    // Makes sure that the forecast reached the sums. Without it the two reads could agree on zeros
    // in this column and the comparison would show nothing.
    QVERIFY(std::any_of(details.begin(), details.end(), [prognose](const auto &p) { return p[prognose] > 0; }));
    QCOMPARE(summen(AusStatUmfang::Summen), details);

    // Read in parts, the first holds the first finished order alone, the whole the same sums.
    QList<AusStatDetail> erste;
    // The callback gets the first part while the reading goes on; the returned list holds
    // everything, not just the remainder. With 1 as the last argument the first part ends after
    // the order of 4 March, so the fault of 9 June must still be missing from it.
    const QList<AusStatDetail> ganz = AusStatistik(s.db()).LadeSummenInTeilen(
        auswahl, [&](const QList<AusStatDetail> &teil) { erste = teil; }, 1);
    for (const AusStatDetail &d : erste) {
        QVERIFY(d.kategorie == AusStatKategorie::ErledigteWartung);
        QVERIFY(d.datum < QDate(2025, 6, 1));
    }
    QVERIFY(!erste.isEmpty());
    QCOMPARE(periodenSummen(ganz), details);
}

// Nine columns in two modes. A column that the mode does not use has to leave the sums as they
// are, whatever it holds.
void TestAusStatistik::valuesPastRangeCountAsNone_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("kostenModus");
    const QList<std::pair<QString, QString>> columns{
        {"WalDaten", "Wal_FbIntKosten"}, {"WalDaten", "Wal_FbExtKosten"}, {"WalDaten", "Wal_FbSonKosten"},
        {"WalDaten", "Wal_FbErsKosten"}, {"WalDaten", "Wal_FbTotKosten"}, {"WalDaten", "Wal_FbIntStd"},
        {"WatDaten", "Wat_IntStd"},      {"WatDaten", "Wat_ExtKosten"},   {"StsDaten", "Sts_Ansatz"}};
    for (const auto &[table, column] : columns)
        for (const bool kosten : {false, true})
            QTest::newRow(qPrintable(column + (kosten ? ", costs" : ", hours"))) << table << column << kosten;
}

// A value past its column's range in every row of the column, as an outside program stores
// it: the details and the chart's sums count it as none, as a 0 there would count, and the
// engine sums nothing it cannot hold.
void TestAusStatistik::valuesPastRangeCountAsNone()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, kostenModus);
    StatSite s;
    const int wat = s.task({.agr = s.pumpe, .intervall = 30, .naechste = am(2025, 2, 3, 7, 0), .intStd = 1.5,
                            .stsId = s.satz80, .ext = 2.5});
    s.task({.agr = s.halle, .intervall = 45, .naechste = am(2025, 3, 3, 7, 0), .intStd = 2, .stsId = s.satz80,
            .ext = 4});
    for (const int agr : {s.pumpe, s.halle})
        s.order({.agr = agr, .ist = am(2025, 3, 4), .watId = wat, .intStd = 2, .intKosten = 40, .extKosten = 10,
                 .sonKosten = 5, .ersKosten = 7, .totKosten = 62});
    // Unfinished orders take hours, rate and external costs from their task. A value in WatDaten
    // or StsDaten therefore reaches the sums in two ways, by these orders and by the forecast.
    for (const int status : {StatusOffen, StatusGeplant})
        s.order({.agr = s.pumpe, .status = status, .ist = am(2025, 5, 6), .soll = am(2025, 5, 6), .watId = wat,
                 .planStd = 3, .sonKosten = 5, .ersKosten = 7});
    AusStatAuswahl auswahl = jahr2025(kostenModus ? AusStatWerte::Kosten : AusStatWerte::Stunden);
    const auto summen = [&](AusStatUmfang umfang) {
        QList<AusStatPeriode> perioden = AusStatistik::Perioden(auswahl.start, auswahl.perioden);
        AusStatistik::BildeSummen(perioden, AusStatistik(s.db()).LadeWartungen(auswahl, umfang), auswahl.perioden,
                                  auswahl.werte);
        QList<std::array<double, 5>> result;
        for (const AusStatPeriode &p : perioden)
            result << p.summen;
        return result;
    };
    // Writes the value into every row of the tested column. The name of the key is built from the
    // first three letters of the table, so WalDaten is read by Wal_Id.
    const auto everyRow = [&](double value) {
        for (const DbRow &r : s.db().rows("select " + table.left(3) + "_Id from " + table))
            writePastTheRange(s.db(), table, column, r.at(0).toInt(), value);
    };
    // The sums with a 0 in the column are the yardstick for everything after. Both ways of reading
    // have to agree on them before the huge value is written.
    everyRow(0);
    const QList<std::array<double, 5>> none = summen(AusStatUmfang::Details);
    QCOMPARE(summen(AusStatUmfang::Summen), none);
    // 1e308 still fits into a double, but two of them add up to more than its maximum of about
    // 1.8e308. A sum that took them in would overflow and not just be too large.
    everyRow(1e308);
    QCOMPARE(summen(AusStatUmfang::Details), none);
    QCOMPARE(summen(AusStatUmfang::Summen), none);
}

void TestAusStatistik::chartReadsSumsPerPeriodAndOrigin_data()
{
    QTest::addColumn<bool>("kostenModus");
    QTest::addColumn<bool>("wochen");
    QTest::newRow("hours by week") << false << true;
    QTest::newRow("costs by month") << true << false;
}

// However many orders a period holds, the chart reads one row per period and origin of the
// finished, the planned and printed and the open ones; its sums stay those of the orders.
void TestAusStatistik::chartReadsSumsPerPeriodAndOrigin()
{
    QFETCH(bool, kostenModus);
    QFETCH(bool, wochen);
    StatSite s;
    // No forecast: the task has no next due date.
    const int wat = s.task({.agr = s.pumpe, .intervall = 30, .naechste = {}, .intStd = 1.75, .stsId = s.satz80,
                            .ext = 4.1});
    for (int i = 0; i < 30; ++i) {
        // Monday to Sunday of one week, at every hour of the day.
        const QDateTime tag = am(2025, 3, 10, 0).addSecs(i * 5 * 3600 + 17 * 60);
        // Steps of five hours from 00:17 on 10 March end 145 hours later, at 01:17 on Sunday the
        // 16th. The origins 1, 11 and none take turns, which makes three kinds of finished orders
        // in a single week and a single month.
        s.order({.agr = i % 2 ? s.pumpe : s.halle, .herkunft = QList<QVariant>{1, 11, QVariant()}.at(i % 3), .ist = tag,
                 .intStd = 0.25 * (1 + i % 5), .intKosten = 10.1 * i, .extKosten = 0.7 * i, .sonKosten = 0.05 * i,
                 .ersKosten = 1.1, .totKosten = 12.3 * i});
        // Planned and printed orders alternate but share the origin 1, and both are expected in
        // one row. The open order of each pass forms the last group.
        s.order({.agr = s.pumpe, .status = 2 + i % 2, .herkunft = 1, .ist = tag, .watId = wat, .planStd = 1,
                 .sonKosten = 0.3, .ersKosten = 2.2});
        s.order({.agr = s.halle, .status = 1, .herkunft = 11, .soll = tag, .watId = wat, .planStd = 1});
    }
    const auto werte = kostenModus ? AusStatWerte::Kosten : AusStatWerte::Stunden;
    const auto art = wochen ? AusStatPerioden::Wochen : AusStatPerioden::Monate;
    AusStatAuswahl auswahl = jahr2025(werte);
    auswahl.perioden = art;
    // Thirty passes have written 90 orders, all of them in the same week and the same month, so
    // only status and origin can separate the rows read here.
    const QList<AusStatDetail> gelesen = AusStatistik(s.db()).LadeWartungen(auswahl, AusStatUmfang::Summen);
    // Finished of three origins, planned and printed of one, open ones.
    QCOMPARE(gelesen.size(), 5);
    const auto summen = [&](const QList<AusStatDetail> &details) {
        QList<AusStatPeriode> perioden = AusStatistik::Perioden(auswahl.start, art);
        AusStatistik::BildeSummen(perioden, details, art, werte);
        return summenText(perioden);
    };
    // Compared as texts of twelve digits. Amounts such as 10.1 are not exact in a double, and
    // adding them in another order can change the last digits.
    QCOMPARE(summen(gelesen), summen(AusStatistik(s.db()).LadeWartungen(auswahl)));
}

void TestAusStatistik::exportsMatchTheSums_data()
{
    QTest::addColumn<bool>("kostenModus");
    QTest::addColumn<bool>("wochen");
    QTest::newRow("hours by month") << false << false;
    QTest::newRow("costs by month") << true << false;
    QTest::newRow("hours by week") << false << true;
    QTest::newRow("costs by week") << true << true;
}

// Each period's sums equal the sums of the detail rows exported for it.
void TestAusStatistik::exportsMatchTheSums()
{
    QFETCH(bool, kostenModus);
    QFETCH(bool, wochen);
    StatSite s;
    const int wat = s.task({.agr = s.pumpe, .intervall = 45, .naechste = am(2025, 1, 20, 0, 0), .intStd = 1.5,
                            .stsId = s.satz80, .ext = 12.35});
    const int teil = insertRow(s.db(), "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filter", 3.3});
    insertRow(s.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {wat, teil, 3});
    // The orders lie nine days apart and reach 18 December. Status repeats every four and origin
    // every five orders, so each of the twenty pairs occurs twice. The hour moves between 9 and 22
    // o'clock and stays within the day.
    for (int i = 0; i < 40; ++i) {
        const QDateTime tag = am(2025, 1, 1, 9).addDays(i * 9).addSecs(3600 * (i % 14));
        const int herkunft = QList<int>{1, 10, 11, 12, 13}.at(i % 5);
        s.order({.agr = i % 2 ? s.pumpe : s.halle, .status = 1 + i % 4, .herkunft = herkunft, .ist = tag, .soll = tag,
                 .watId = wat, .intStd = 0.25 * (i % 7), .planStd = 1, .intKosten = 10.1 * i, .extKosten = 0.7 * i,
                 .sonKosten = 0.05 * i, .ersKosten = 1.1, .totKosten = 12.3 * i});
    }
    const auto werte = kostenModus ? AusStatWerte::Kosten : AusStatWerte::Stunden;
    const auto art = wochen ? AusStatPerioden::Wochen : AusStatPerioden::Monate;
    AusStatAuswahl auswahl{.start = QDate(2025, 1, 1), .perioden = art, .werte = werte, .grpId = 0, .msrAusBaum = false};
    const QList<AusStatDetail> details = AusStatistik(s.db()).LadeWartungen(auswahl);
    QList<AusStatPeriode> perioden = AusStatistik::Perioden(auswahl.start, art);
    AusStatistik::BildeSummen(perioden, details, art, werte);

    const QList<QVariantList> summen = AusStatistik::Summentabelle(perioden, art, werte);
    const QList<QVariantList> detail = AusStatistik::Detailtabelle(details, werte);
    // Both tables begin with a row of captions, hence one row more than there are periods or
    // details.
    QCOMPARE(summen.size(), perioden.size() + 1);
    QCOMPARE(detail.size(), details.size() + 1);
    // Number of columns before the five sums, four for weeks and two for months. The first two
    // hold year and number in either case, which the search for the matching details below relies
    // on.
    const int erste = wochen ? 4 : 2;
    QCOMPARE(summen.first().size(), erste + 5);
    QCOMPARE(detail.first().size(), kostenModus ? 8 : 5);
    // The detail rows by date; for the hours, the category decides, which the export leaves
    // out: the rows with an empty category are those of origin 13.
    QHash<int, QString> kategorie;
    for (const AusStatDetail &d : details)
        kategorie.insert(d.id, d.kategorie);
    // Row 0 holds the captions and row 1 has no row of data before it, so the comparison of
    // neighbours begins at 2.
    for (int i = 2; i < detail.size(); ++i)
        QVERIFY(detail[i - 1][0].toDate() <= detail[i][0].toDate());
    for (int row = 1; row < summen.size(); ++row) {
        const QVariantList &p = summen[row];
        std::array<double, 5> erwartet{};
        for (const AusStatDetail &d : details) {
            int jahr = d.datum.year();
            // weekNumber() also replaces jahr by the ISO year: 29 December 2025 becomes week 1 of
            // 2026, which is how the table names its last row. For months the calendar year stays.
            const int nr = wochen ? d.datum.weekNumber(&jahr) : d.datum.month();
            if (jahr != p[0].toInt() || nr != p[1].toInt())
                continue;
            if (kostenModus) {
                // Internal and miscellaneous work both come from wert, and category 13 decides
                // between them. Below, the two columns of the table are compared with the sum of
                // both.
                erwartet[d.kategorie == "13" ? 3 : 0] += d.wert;
                erwartet[1] += d.extern_;
                erwartet[2] += d.ersatzteile;
                erwartet[4] += d.gesamt;
            } else if (!d.kategorie.isEmpty()) {
                // Rows with an empty category have no column in hours mode, so they are left out
                // here as they are in BildeSummen.
                erwartet[0] += d.wert;
            }
        }
        if (kostenModus) {
            QCOMPARE(p[erste].toDouble() + p[erste + 3].toDouble(), AusStatistik::gerundet(erwartet[0] + erwartet[3]));
            for (int c : {1, 2, 4})
                QCOMPARE(p[erste + c].toDouble(), AusStatistik::gerundet(erwartet[c]));
        } else {
            // The hours are checked by the total of the five columns, not column by column. Adding
            // five rounded values can bring back floating-point noise, so the total is rounded
            // again before it is compared.
            double fuenf = 0;
            for (int c = 0; c < 5; ++c)
                fuenf += p[erste + c].toDouble();
            QCOMPARE(AusStatistik::gerundet(fuenf), AusStatistik::gerundet(erwartet[0]));
        }
    }
    // Something of each kind was there to be summed.
    QStringList arten = kategorie.values();
    arten.removeDuplicates();
    QVERIFY(arten.size() >= 5);
}

void TestAusStatistik::emptyDetailExport()
{
    // Without details the table still has two rows in either mode: the captions, and one row of
    // null cells that is exactly as wide.
    for (const auto werte : {AusStatWerte::Stunden, AusStatWerte::Kosten}) {
        const QList<QVariantList> rows = AusStatistik::Detailtabelle({}, werte);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].size(), rows[0].size());
        for (const QVariant &v : rows[1])
            QVERIFY(v.isNull());
    }
}

// Whatever the number of orders and tasks: finished, planned and printed, open, forecast, and
// in cost mode the tasks' planned parts summed in one read, not in a sub-query per task.
void TestAusStatistik::fixedStatementsARefresh()
{
    StatSite s;
    for (int i = 0; i < 12; ++i) {
        // The intervals run from 7 to 18 days. The odd passes go to the pump, so department
        // s.technik has six tasks with forecasts.
        const int wat = s.task({.agr = i % 2 ? s.pumpe : s.halle, .intervall = 7 + i, .naechste = am(2025, 1, 1 + i),
                                .intStd = 1, .stsId = s.satz80});
        // The order is created inside the argument list, because its id is needed for the WabDaten
        // row that points to it.
        insertRow(s.db(), "WabDaten", {"Wab_WalId", "Wab_Bezeichnung"},
                  {s.order({.agr = s.pumpe, .status = 1 + i % 4, .ist = am(2025, 2, 1 + i), .soll = am(2025, 2, 1 + i),
                            .watId = wat, .intStd = 1, .planStd = 1}),
                   "Text"});
    }
    for (const auto werte : {AusStatWerte::Stunden, AusStatWerte::Kosten}) {
        int statements = 0;
        Db::setStatementObserver([&statements](const QString &, const QVariantList &) { ++statements; });
        const QList<AusStatDetail> details = AusStatistik(s.db()).LadeWartungen(jahr2025(werte, s.technik));
        Db::setStatementObserver({});
        // With more than 20 rows a statement per row would go far beyond the fixed count checked
        // next, so a pass cannot be due to a small amount of data.
        QVERIFY(details.size() > 20);
        QCOMPARE(statements, werte == AusStatWerte::Kosten ? 5 : 4);
        // The same read runs once more, this time to look at the statements that hold a sub-query.
        // None of them may read the tasks, as that would be repeated for each row.
        const QStringList perRow = statementsWithSubQueries(
            s.db(), [&] { AusStatistik(s.db()).LadeWartungen(jahr2025(werte, s.technik)); });
        QVERIFY2(std::none_of(perRow.begin(), perRow.end(),
                              [](const QString &sql) { return sql.contains(QLatin1String(" from WatDaten t")); }),
                 qPrintable(perRow.join('\n')));
    }
}

// ---- the effort statistics on whole sites --------------------------------------------------------

// The demo site, and the demo site with a small generated site added: the chart's sums, which
// the engine adds up, against the detail rows added up one by one.
class TestAusStatSites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chartAsTheDetailsSumThem_data();
    void chartAsTheDetailsSumThem();

private:
    // Holds the copies of both sites for all rows of the test. The folder and its contents go when
    // the test object does.
    QTemporaryDir m_dir;
};

void TestAusStatSites::initTestCase()
{
    // Both files start as copies of the demo database, so the generator and the reads work on
    // files of their own and not on the shared original.
    for (const QString name : {"demo", "generiert"}) {
        const QString path = m_dir.filePath(name + ".fdb");
        QVERIFY(QFile::copy(QStringLiteral(VEXA_DEMO_DB), path));
        // QFile::copy() takes over the permissions of its source. From a read-only original the
        // copies would be read-only too, and the generator could not write its site.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    DbSettings settings;
    settings.designation = m_dir.filePath("generiert.fdb");
    Db db(settings);
    // Some 100 items with their tasks and ten years of work orders.
    ScaleGenerator(db, 0.01).run();
}

void TestAusStatSites::chartAsTheDetailsSumThem_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("kostenModus");
    QTest::addColumn<bool>("wochen");
    for (const QString site : {"demo", "generiert"})
        for (const bool kosten : {false, true})
            for (const bool wochen : {true, false})
                QTest::addRow("%s, %s by %s", qPrintable(site), kosten ? "costs" : "hours", wochen ? "week" : "month")
                    << site << kosten << wochen;
}

void TestAusStatSites::chartAsTheDetailsSumThem()
{
    QFETCH(QString, site);
    QFETCH(bool, kostenModus);
    QFETCH(bool, wochen);
    DbSettings settings;
    settings.designation = m_dir.filePath(site + ".fdb");
    Db db(settings);
    // The starts below are set relative to the last finished order, so the test keeps covering
    // real work when the data in the demo site gets other dates.
    const QDate letzte = db.value("select max(Wal_IstDatum) from WalDaten where Wal_Status = ?", {4}).toDate();
    QVERIFY(letzte.isValid());
    // The department with the most orders is taken for the filtered reads, so that there is enough
    // work left to add up.
    const int abteilung = db.value("select first 1 a.Agr_GrpId from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
                                   " where a.Agr_GrpId > 0 group by a.Agr_GrpId order by count(*) desc")
                              .toInt();
    QVERIFY(abteilung > 0);
    const auto werte = kostenModus ? AusStatWerte::Kosten : AusStatWerte::Stunden;
    const auto art = wochen ? AusStatPerioden::Wochen : AusStatPerioden::Monate;
    // Finished work mostly; the year before; open and planned work and the forecast mostly.
    for (const QDate start : {QDate(letzte.year(), 1, 1), QDate(letzte.year() - 1, 3, 15),
                              QDate(letzte.year(), letzte.month(), 1)}) {
        // Three starts, two choices of department and the composed number on or off make twelve
        // selections for each data row, all read in both ways.
        for (const int grpId : {0, abteilung}) {
            for (const bool msr : {false, true}) {
                const AusStatAuswahl auswahl{
                    .start = start, .perioden = art, .werte = werte, .grpId = grpId, .msrAusBaum = msr};
                const auto summen = [&](AusStatUmfang umfang) {
                    QList<AusStatPeriode> perioden = AusStatistik::Perioden(start, art);
                    AusStatistik::BildeSummen(perioden, AusStatistik(db).LadeWartungen(auswahl, umfang), art, werte);
                    return summenText(perioden);
                };
                // Compared as texts of twelve digits, since the engine and BildeSummen add the
                // same amounts in different groupings.
                const QStringList details = summen(AusStatUmfang::Details);
                // A selection without any work would make both sides equal for no reason. At least
                // one period must therefore hold something other than zeros.
                QVERIFY(std::any_of(details.begin(), details.end(),
                                    [](const QString &p) { return !p.endsWith(QLatin1String(": 0 0 0 0 0")); }));
                QCOMPARE(summen(AusStatUmfang::Summen), details);
            }
        }
    }
}

// ---- the fault statistics ----------------------------------------------------------------------

class TestStoStatistik : public QObject
{
    Q_OBJECT

private slots:
    void axisMaximum_data();
    void axisMaximum();
    void titles_data();
    void titles();
    void countsPerCauseAndYear();
    void departmentFiltersCountsAndCosts();
    void faultsFoundByTheirIndex();
    void yearList();
    void exportRows();
};

// The expected values are 1.2 times the largest value, rounded to a whole number, but at least 11:
// 8 gives 9.6 and so 11, 10 gives 12, 25 gives 30, and 1234.56 gives 1481.47 and so 1481.
void TestStoStatistik::axisMaximum_data()
{
    QTest::addColumn<double>("groesster");
    QTest::addColumn<int>("maximum");
    QTest::newRow("nothing") << 0.0 << 11;
    QTest::newRow("8") << 8.0 << 11;
    QTest::newRow("9") << 9.0 << 11;
    QTest::newRow("10") << 10.0 << 12;
    QTest::newRow("25") << 25.0 << 30;
    QTest::newRow("cost") << 1234.56 << 1481;
    QTest::newRow("half goes to even") << 52.5 << 63;
    QTest::newRow("half goes to even, down") << 17.5 << 21;
}

void TestStoStatistik::axisMaximum()
{
    QFETCH(double, groesster);
    QFETCH(int, maximum);
    QCOMPARE(StoStatistik::AchsenMaximum(groesster), maximum);
}

// The first year is the last one minus the number of years plus one, 2025 - 3 + 1 = 2023. A single
// year is named alone, without "von" and "bis".
void TestStoStatistik::titles_data()
{
    QTest::addColumn<int>("jahre");
    QTest::addColumn<QString>("abteilung");
    QTest::addColumn<QString>("titel");
    QTest::newRow("one year") << 1 << "alle Abteilungen" << "Störstatistik 2025 (alle Abteilungen)";
    QTest::newRow("three years") << 3 << "Technik" << "Störstatistik von 2023 bis 2025 (Technik)";
    QTest::newRow("two years") << 2 << "Bau" << "Störstatistik von 2024 bis 2025 (Bau)";
}

void TestStoStatistik::titles()
{
    QFETCH(int, jahre);
    QFETCH(QString, abteilung);
    QFETCH(QString, titel);
    QCOMPARE(StoStatistik::Titel(2025, jahre, abteilung), titel);
}

// Causes by name after "nicht zugeordnet"; faults of the last evening of a year count in it;
// a fault whose cause was deleted counts nowhere.
void TestStoStatistik::countsPerCauseAndYear()
{
    StatSite s;
    // Leck gets two faults in 2025, together 100 + 50.5 = 150.5. Bruch gets one at the very start
    // of 2024, and two faults without a cause fall into 2023 and make 7 + 8 = 15.
    s.fault(s.pumpe, am(2025, 12, 31, 23, 30), s.leck, 100);
    s.fault(s.pumpe, am(2025, 3, 1), s.leck, 50.5);
    s.fault(s.halle, am(2024, 1, 1, 0, 0), s.bruch, 20);
    s.fault(s.halle, am(2023, 6, 1), QVariant(), 7);
    s.fault(s.halle, am(2023, 7, 1), QVariant(), 8);
    s.fault(s.halle, am(2025, 2, 1), 999, 1000);
    // One minute before 2023 begins and the first moment of 2026 lie just outside the three years,
    // so neither may raise the counts of Bruch.
    s.fault(s.halle, am(2022, 12, 31, 23, 59), s.bruch, 1);
    s.fault(s.halle, am(2026, 1, 1, 0, 0), s.bruch, 1);
    // Neither of these two is a finished fault: the first has the fault origin 11 but is only
    // printed, the second is done but has origin 1. Counted, they would raise the 2 of Leck.
    s.order({.agr = s.pumpe, .status = 3, .herkunft = 11, .ist = am(2025, 5, 5), .totKosten = 5, .srkId = s.leck});
    s.order({.agr = s.pumpe, .status = 4, .herkunft = 1, .ist = am(2025, 5, 5), .totKosten = 5, .srkId = s.leck});
    StoStatistik stat(s.db());
    QList<StoUrsache> u = stat.LadeUrsachen();
    stat.LadeWerte(u, 2025, 3, StoWerte::Anzahl, 0);
    QCOMPARE(werteText(u), (QStringList{"nicht zugeordnet: 0 0 2", " Bruch: 0 1 0", " Leck: 2 0 0"}));
    stat.LadeWerte(u, 2025, 3, StoWerte::Kosten, 0);
    QCOMPARE(werteText(u), (QStringList{"nicht zugeordnet: 0 0 15", " Bruch: 0 20 0", " Leck: 150.5 0 0"}));
    // The same list is filled a third time. The earlier values have to be replaced, so that
    // reading one year leaves one value per cause and not four.
    stat.LadeWerte(u, 2024, 1, StoWerte::Anzahl, 0);
    QCOMPARE(werteText(u), (QStringList{"nicht zugeordnet: 0", " Bruch: 1", " Leck: 0"}));
    for (const StoUrsache &x : u)
        QVERIFY(x.angehakt);
}

// The fault of the pump belongs to s.technik, the two of the hall to s.bau. A department limits
// the values but not the list of causes: a cause without a fault there stays in it with 0.
void TestStoStatistik::departmentFiltersCountsAndCosts()
{
    StatSite s;
    s.fault(s.pumpe, am(2025, 4, 1), s.leck, 100);
    s.fault(s.halle, am(2025, 4, 2), s.leck, 30);
    s.fault(s.halle, am(2025, 4, 3), QVariant(), 1);
    StoStatistik stat(s.db());
    QList<StoUrsache> u = stat.LadeUrsachen();
    stat.LadeWerte(u, 2025, 1, StoWerte::Anzahl, s.technik);
    QCOMPARE(werteText(u), (QStringList{"nicht zugeordnet: 0", " Bruch: 0", " Leck: 1"}));
    stat.LadeWerte(u, 2025, 1, StoWerte::Kosten, s.technik);
    QCOMPARE(werteText(u), (QStringList{"nicht zugeordnet: 0", " Bruch: 0", " Leck: 100"}));
    stat.LadeWerte(u, 2025, 1, StoWerte::Kosten, s.bau);
    QCOMPARE(werteText(u), (QStringList{"nicht zugeordnet: 1", " Bruch: 0", " Leck: 30"}));
}

// A year's faults are a small part of its orders: every way of reading the values finds them
// by the index of the faults' execution dates, not by reading the years' orders.
void TestStoStatistik::faultsFoundByTheirIndex()
{
    StatSite s;
    s.fault(s.pumpe, am(2025, 4, 1), s.leck, 100);
    StoStatistik stat(s.db());
    QList<StoUrsache> u = stat.LadeUrsachen();
    // Four reads, with and without a department, each as count and as cost. Each must be a single
    // statement, because only the first one's plan is looked at.
    for (int grpId : {0, s.technik})
        for (StoWerte werte : {StoWerte::Anzahl, StoWerte::Kosten}) {
            QStringList statements;
            Db::setStatementObserver([&](const QString &sql, const QVariantList &) { statements << sql; });
            stat.LadeWerte(u, 2025, 3, werte, grpId);
            Db::setStatementObserver({});
            QCOMPARE(statements.size(), 1);
            const QString plan = s.db().plan(statements.first());
            QVERIFY2(plan.contains("IDX_WAL_STOERUNG_ISTDATUM"), qPrintable(plan));
        }
}

void TestStoStatistik::yearList()
{
    // The list runs from the given year down to 1999, which makes 2025 - 1999 + 1 = 27 entries.
    const QStringList jahre = StoStatistik::Jahre(2025);
    QCOMPARE(jahre.first(), QString("2025"));
    QCOMPARE(jahre.last(), QString("1999"));
    QCOMPARE(jahre.size(), 27);
}

void TestStoStatistik::exportRows()
{
    // Each cause holds values for three years although the first export asks for two. The table
    // takes as many as requested, newest year first, and it lists causes that are not ticked too,
    // with false in the first column.
    QList<StoUrsache> u{{.id = 0, .bezeichnung = "nicht zugeordnet", .angehakt = true, .werte = {1, 2, 3}},
                        {.id = 7, .bezeichnung = " Leck", .angehakt = false, .werte = {4, 5, 6}}};
    const QList<QVariantList> zwei = StoStatistik::Exporttabelle(u, 2025, 2);
    QCOMPARE(zwei.size(), 3);
    QCOMPARE(zwei[0], (QVariantList{"Störherkunft", "Störherkunft", 2025, 2024}));
    QCOMPARE(zwei[1], (QVariantList{true, "nicht zugeordnet", 1.0, 2.0}));
    QCOMPARE(zwei[2], (QVariantList{false, " Leck", 4.0, 5.0}));
    // Tick, name and three years make five columns.
    QCOMPARE(StoStatistik::Exporttabelle(u, 2025, 3)[2].size(), 5);
}

// ---- the windows and their printouts -----------------------------------------------------------

namespace {

// Returns the first picture of the page, or null when it has none, so callers check the result
// before they use it. The pointer leads into the item list of the page and must not outlive it.
const PageItem *bildAuf(const Page &page)
{
    for (const PageItem &item : page.items)
        if (item.kind == PageItemKind::Picture)
            return &item;
    return nullptr;
}

// Saves the page as a picture when VEXA_PRINT_PNG names a folder, for a look at it.
void bildAblegen(const Page &page, const QString &name)
{
    const QString folder = qEnvironmentVariable("VEXA_PRINT_PNG");
    if (!folder.isEmpty())
        renderPageImage(page, 100).save(folder + "/" + name + ".png");
}

// The one landscape page a chart printout drew into the preview: the chart in `place`, the
// page number and the title of every chart printout; kept as `name` for a look at it.
// The values written on a chart, sorted: what the window shows and what a page's chart carries.
QStringList markenTexte(const QList<ChartMark> &marken)
{
    QStringList texte;
    for (const ChartMark &m : marken)
        texte << m.text;
    texte.sort();
    return texte;
}

// The same list for a picture on a page. With both lists sorted, window and paper can be compared
// directly, even if they hold their marks in different orders.
QStringList markenTexte(const PageItem &bild)
{
    QStringList texte;
    for (const PictureMark &m : bild.marks)
        texte << m.text;
    texte.sort();
    return texte;
}

// The marks of the page's chart that a reader cannot read on the rendered picture: with a
// line or a bar of `farben` running through the text ("text: colour"), or with no dark
// pixel to show it ("text: unsichtbar").
QStringList unleserlicheMarken(const PageItem &bild, const QList<QColor> &farben)
{
    QStringList faults;
    // Marks are placed in page units while the picture is counted in pixels. For a picture 2000
    // pixels wide in a rectangle of 1000 units sx is 2, and a mark 50 units from the left edge
    // begins at pixel 100.
    const qreal sx = bild.picture.width() / qreal(bild.rect.width());
    const qreal sy = bild.picture.height() / qreal(bild.rect.height());
    for (const PictureMark &m : bild.marks) {
        // Widened to whole pixels and cut to the picture. A mark that lies entirely outside leaves
        // an empty rectangle, so no pixel is looked at and the mark is reported as invisible.
        const QRect px = QRectF((m.rect.left() - bild.rect.left()) * sx, (m.rect.top() - bild.rect.top()) * sy,
                                m.rect.width() * sx, m.rect.height() * sy)
                             .toAlignedRect() & bild.picture.rect();
        // The verdict starts as invisible. A dark pixel, with a lightness below 100 of 255, clears
        // it, and a pixel in one of the given colours overrides it even after it was cleared.
        QString fault = m.text + ": unsichtbar";
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x) {
                const QColor c = bild.picture.pixelColor(x, y);
                // Only an exact match counts. Pixels blended at the edge of a bar or a line have
                // other colours and are not taken for a crossing.
                if (farben.contains(c)) {
                    fault = m.text + ": " + c.name();
                    // Moving y to the last row ends the outer loop together with the inner one, so
                    // the colour reported is the first one met.
                    y = px.bottom();
                    break;
                }
                if (c.lightness() < 100 && fault.endsWith("unsichtbar"))
                    fault.clear();
            }
        if (!fault.isEmpty())
            faults << fault;
    }
    return faults;
}

// The function returns void because QCOMPARE and QVERIFY leave the function they stand in with a
// plain return. A failed check is recorded and ends this helper, not the test that called it.
void pruefeBildseite(const QRect &place, const QString &name)
{
    QCOMPARE(pp().TotalPages(), 1);
    const Page &page = pp().page(1);
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    QCOMPARE(pp().title(), QString("Wartungsaufwendungen drucken"));
    const PageItem *chart = bildAuf(page);
    QVERIFY(chart);
    QCOMPARE(chart->rect, place);
    QVERIFY(page.findText("Seite  1/1"));
    bildAblegen(page, name);
}

// The texts of a workbook's first sheet, shared or inline.
QString texteIn(const QString &file)
{
    return xlsxPart(file, "xl/sharedStrings.xml") + xlsxPart(file, "xl/worksheets/sheet1.xml");
}

// The look of a chart on screen that a printout must leave alone.
QString bildschirm(const CategoryChart &chart)
{
    const QChart *c = chart.chart();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(c->backgroundBrush().color().name(), chart.valueAxis()->gridLineColor().name())
        .arg(c->titleFont().pointSizeF())
        .arg(chart.valueAxis()->labelsFont().pointSizeF())
        .arg(c->title());
}

QList<double> setWerte(const QBarSet *set)
{
    QList<double> v;
    for (int i = 0; i < set->count(); ++i)
        v << set->at(i);
    return v;
}

} // namespace

class TestAusStatWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheCurrentMonth();
    void scrollButtons_data();
    void scrollButtons();
    void yearButtons_data();
    void yearButtons();
    void chartOfTheModes();
    void exports_data();
    void exports();
    void exportWaitsForTheWholeRead();
    void printout();
    void printedMarksAsInTheWindowAndClear();
    void printDialogs_data();
    void printDialogs();
};

// The expectations take today to lie in June 2025. The window starts on the first of the month and
// covers twelve months, exactly what the chart shows, so there is nothing to scroll to and both
// buttons are off.
void TestAusStatWindow::opensOnTheCurrentMonth()
{
    StatSite s;
    s.order({.agr = s.pumpe, .ist = am(2025, 6, 30, 16), .intStd = 3});
    auto w = openModuleWindow<TAusStatDlg>(35);
    QCOMPARE(w->PStart->date(), QDate(2025, 6, 1));
    QCOMPARE(w->windowTitle(), QString("Dienstleistungen vom 01.06.2025 bis 31.05.2026 pro Monat"));
    QCOMPARE(w->CB0->itemText(0), QString("*alle Abteilungen"));
    QCOMPARE(w->CB0->itemText(1), QString("Bau"));
    QCOMPARE(w->perioden().size(), 12);
    QCOMPARE(w->perioden().first().summen[AusStatSumme::ErledigteWartungen], 3.0);
    QCOMPARE(w->Chart1->categories().size(), 12);
    QVERIFY(!w->BtnLeft->isEnabled());
    QVERIFY(!w->BtnRight->isEnabled());
    // A department without work gives an all-zero chart.
    w->CB0->setCurrentIndex(1);
    // Choosing a department starts a new read in the background. Until it has ended, perioden()
    // may still hold the sums of the earlier choice.
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->auswahl().grpId, s.bau);
    for (const AusStatPeriode &p : w->perioden())
        QCOMPARE(p.summen, (std::array<double, 5>{}));
}

void TestAusStatWindow::scrollButtons_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("wochen");
    QTest::addColumn<int>("letzte");
    QTest::newRow("weeks") << QDate(2024, 1, 1) << true << 42;
    QTest::newRow("months from mid-March") << QDate(2024, 3, 15) << false << 2;
    QTest::newRow("months from the first") << QDate(2025, 1, 1) << false << 1;
}

void TestAusStatWindow::scrollButtons()
{
    QFETCH(QDate, start);
    QFETCH(bool, wochen);
    QFETCH(int, letzte);
    StatSite s;
    auto w = openModuleWindow<TAusStatDlg>(35);
    if (wochen)
        w->MnuWoche->trigger();
    w->PStart->setDate(start);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->position(), 1);
    QVERIFY(!w->BtnLeft->isEnabled());
    // Positions count from 1, so letzte - 1 clicks lead to the end, 41 of them for weeks. The
    // right button has to stay enabled up to the last of these clicks.
    for (int i = 1; i < letzte; ++i) {
        QVERIFY(w->BtnRight->isEnabled());
        w->BtnRight->click();
    }
    QCOMPARE(w->position(), letzte);
    QCOMPARE(w->BtnRight->isEnabled(), false);
    QCOMPARE(w->BtnLeft->isEnabled(), letzte > 1);
    // One click more at the end must not move the chart past the last twelve periods.
    w->BtnRight->click();
    QCOMPARE(w->position(), letzte);
    // The chart shows the last twelve periods.
    const QList<AusStatPeriode> &p = w->perioden();
    QCOMPARE(w->Chart1->categories().size(), 12);
    // A week is labelled with its Thursday, three days after erster, the day that decides which
    // ISO year a week belongs to. A month is labelled with its short name and year in the
    // program's own format.
    QCOMPARE(w->Chart1->categories().last(),
             wochen ? p.last().erster.addDays(3).toString("dd.MM.yy") : FmtSettings.toString(p.last().erster, "MMM/yy"));
    // Any change starts at the first period again.
    w->MnuKosten->trigger();
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->position(), 1);
    QVERIFY(!w->BtnLeft->isEnabled());
}

// 29 February has no counterpart in 2025 or 2023, so a step in either direction is expected to
// land on 28 February.
void TestAusStatWindow::yearButtons_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QDate>("erwartet");
    QTest::newRow("plus from 29 February") << QDate(2024, 2, 29) << true << QDate(2025, 2, 28);
    QTest::newRow("minus from 29 February") << QDate(2024, 2, 29) << false << QDate(2023, 2, 28);
    QTest::newRow("plus") << QDate(2025, 3, 15) << true << QDate(2026, 3, 15);
}

void TestAusStatWindow::yearButtons()
{
    QFETCH(QDate, start);
    QFETCH(bool, plus);
    QFETCH(QDate, erwartet);
    StatSite s;
    auto w = openModuleWindow<TAusStatDlg>(35);
    w->PStart->setDate(start);
    (plus ? w->BtnPlusJahr : w->BtnMinusJahr)->click();
    // The new start has to arrive in three places alike: in the date field, in the selection used
    // for reading and in the window title.
    QCOMPARE(w->PStart->date(), erwartet);
    QCOMPARE(w->auswahl().start, erwartet);
    QVERIFY(w->windowTitle().startsWith("Dienstleistungen vom " + erwartet.toString("dd.MM.yyyy")));
}

// Hours: five bars and a sum line over them; costs: no forecast bars, the sum of four.
void TestAusStatWindow::chartOfTheModes()
{
    StatSite s;
    // The task is due on 10 January and again on 9 February, so January holds a single forecast of
    // 2 hours.
    const int wat = s.task({.agr = s.pumpe, .intervall = 30, .naechste = am(2025, 1, 10, 0, 0), .intStd = 2,
                            .stsId = s.satz80, .ext = 10});
    s.order({.agr = s.pumpe, .ist = am(2025, 1, 5), .intStd = 3, .intKosten = 240, .extKosten = 5, .ersKosten = 7,
             .totKosten = 252});
    s.order({.agr = s.pumpe, .status = 2, .ist = am(2025, 1, 6), .watId = wat, .planStd = 2});
    s.order({.agr = s.pumpe, .herkunft = 12, .ist = am(2025, 1, 7), .intStd = 1, .intKosten = 80});
    auto w = openModuleWindow<TAusStatDlg>(35);
    // With this start January becomes the first period, which is the index 0 read from bars and
    // line below.
    w->PStart->setDate(QDate(2025, 1, 1));
    QVERIFY(backgroundReadsEnded());
    const QList<QBarSet *> stunden = w->Chart1->barSeries()->barSets();
    QCOMPARE(stunden.size(), 5);
    QStringList namen;
    for (const QBarSet *set : stunden)
        namen << set->label();
    QCOMPARE(namen, (QStringList{"Erledigte Wartungen", "Erledigte Störungen", "Nicht erl. Wart./Störungen",
                                 "Zukünftige Wartungen", "Diverse Arbeiten"}));
    QCOMPARE(stunden[0]->at(0), 3.0);
    QCOMPARE(stunden[2]->at(0), 2.0);
    QCOMPARE(stunden[3]->at(0), 2.0);
    QCOMPARE(stunden[4]->at(0), 1.0);
    // The sum line is a series of its own next to the bars and is found by its type. Its first
    // point must be 3 + 2 + 2 + 1 = 8 hours.
    QLineSeries *summe = nullptr;
    for (QAbstractSeries *series : w->Chart1->chart()->series())
        if (auto *line = qobject_cast<QLineSeries *>(series))
            summe = line;
    QVERIFY(summe);
    QCOMPARE(summe->at(0).y(), 8.0);
    QCOMPARE(w->Chart1->title(), QString("Int. Wartungsaufwendungen [Std.] aller Abteilungen"));
    QCOMPARE(w->Chart1->valueAxis()->titleText(), QString("Aufwendungen in Std."));

    // The mode can be chosen by button or by menu. After a click on one button the other must be
    // released and the menu entry ticked, so that both show the same state.
    w->BtnKosten->click();
    QVERIFY(backgroundReadsEnded());
    QVERIFY(w->BtnKosten->isChecked());
    QVERIFY(!w->BtnDienstleistungen->isChecked());
    QVERIFY(w->MnuKosten->isChecked());
    // Fetched anew, since cost mode has other bars. Parts stand before external services here,
    // while the sums of a period hold external before parts, so an index into one does not fit the
    // other.
    const QList<QBarSet *> kosten = w->Chart1->barSeries()->barSets();
    namen.clear();
    for (const QBarSet *set : kosten)
        namen << set->label();
    QCOMPARE(namen, (QStringList{"Int. Dienstl.", "Ersatzteile", "Ext. Dienstl.", "Div. Dienstl."}));
    // Internal 240 + planned and forecast 2 h at 80 each; parts 7; external 5 + 10 + 10;
    // miscellaneous 80.
    QCOMPARE(setWerte(kosten[0]).first(), 560.0);
    QCOMPARE(setWerte(kosten[1]).first(), 7.0);
    QCOMPARE(setWerte(kosten[2]).first(), 25.0);
    QCOMPARE(setWerte(kosten[3]).first(), 80.0);
    // Reset first, so that the line found for the hours cannot stand in for a missing one. The
    // four bars add up to 560 + 7 + 25 + 80 = 672.
    summe = nullptr;
    for (QAbstractSeries *series : w->Chart1->chart()->series())
        if (auto *line = qobject_cast<QLineSeries *>(series))
            summe = line;
    QCOMPARE(summe->at(0).y(), 672.0);
    QCOMPARE(w->Chart1->valueAxis()->titleText(), QString("Kosten in €"));

    // The sum line is shown from the start, so triggering the entry once takes it away and leaves
    // only bars among the series.
    w->MnuSumme->trigger();
    for (QAbstractSeries *series : w->Chart1->chart()->series())
        QVERIFY(!qobject_cast<QLineSeries *>(series));
    w->BtnMark->click();
    QVERIFY(w->MnuMark->isChecked());
    QVERIFY(!w->Chart1->barLabels().isEmpty());
}

void TestAusStatWindow::exports_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QString>("vorschlag");
    QTest::addColumn<QString>("blatt");
    // The suggested name begins with the day of the export as year, month and day, 250615 for 15
    // June 2025.
    QTest::newRow("period table") << false << "250615 Wartungsaufwendungen Uebersicht" << "Aufwendungen";
    QTest::newRow("detail list") << true << "250615 Wartungsaufwendungen Detail" << "Wartungsliste";
}

// The chosen name is kept as it stands, dots and all; a cancelled dialog writes nothing.
void TestAusStatWindow::exports()
{
    QFETCH(bool, detail);
    QFETCH(QString, vorschlag);
    QFETCH(QString, blatt);
    StatSite s;
    s.order({.agr = s.pumpe, .ist = am(2025, 6, 3), .intStd = 3, .text = "Ölwechsel"});
    // The chart reads the forecast without its texts; the detail list has them.
    s.task({.agr = s.pumpe, .intervall = 30, .naechste = am(2025, 7, 1), .intStd = 2, .text = "Keilriemen"});
    auto w = openModuleWindow<TAusStatDlg>(35);
    QTemporaryDir dir;
    // The name is full of dots. Cutting it at the first one would leave "15", which is why the
    // test also makes sure that no 15.xlsx appears.
    const QString name = dir.filePath("15.03.2024 Aufwand");
    // The answers are used up in turn: the first export gets the name, the second finds its dialog
    // cancelled.
    FileAnswers answers({name, QString()});
    const auto exportieren = [&] { detail ? w->BtnDetExportClick() : w->BtnExportClick(); };
    exportieren();
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked[0].fileName, vorschlag);
    QVERIFY(answers.asked[0].folder.endsWith("Daten/Export"));
    QVERIFY(QFile::exists(name + ".xlsx"));
    QVERIFY(!QFile::exists(dir.filePath("15.xlsx")));
    QVERIFY(xlsxPart(name + ".xlsx", "xl/workbook.xml").contains("name=\"" + blatt + "\""));
    if (detail) {
        QVERIFY(texteIn(name + ".xlsx").contains("Ölwechsel"));
        QVERIFY(texteIn(name + ".xlsx").contains("Keilriemen"));
    }
    // The first workbook is removed, so that the empty folder at the end shows that the cancelled
    // export wrote nothing.
    QFile::remove(name + ".xlsx");
    exportieren();
    QCOMPARE(answers.asked.size(), 2);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

// The chart's sums come in the background, the finished orders' first: the table exported
// while they are under way holds the whole of them.
void TestAusStatWindow::exportWaitsForTheWholeRead()
{
    StatSite s;
    s.order({.agr = s.pumpe, .ist = am(2025, 6, 3), .intStd = 3});
    s.task({.agr = s.pumpe, .intervall = 30, .naechste = am(2025, 7, 1), .intStd = 2});
    // The window is handed over while it is still reading, and the test does not wait for the
    // reads itself: the export has to do so before it asks for a name. Cancelling the dialog is
    // enough, since the sums are checked in the window.
    auto w = openModuleWindowWhileReading<TAusStatDlg>(35);
    FileAnswers answers({QString()});
    w->BtnExportClick();
    QCOMPARE(answers.asked.size(), 1);
    const QList<AusStatPeriode> &p = w->perioden();
    QCOMPARE(p.first().summen[AusStatSumme::ErledigteWartungen], 3.0);
    // July holds two occurrences, on the 1st and 30 days later on the 31st, with 2 hours each.
    QCOMPARE(p[1].summen[AusStatSumme::Zukuenftige], 4.0);
}

// One landscape page with the chart in its place; the preview adds "Seite  1/1", direct
// print no footer; the chart on screen stays as it was.
void TestAusStatWindow::printout()
{
    StatSite s;
    PrintForms forms;
    s.order({.agr = s.pumpe, .ist = am(2025, 6, 3), .intStd = 3});
    s.order({.agr = s.pumpe, .herkunft = 11, .ist = am(2025, 7, 3), .intStd = 5});
    auto w = openModuleWindow<TAusStatDlg>(35);
    // The look of the chart in the window before any printing. It is compared again after the
    // preview, after the direct print and after the refused job.
    const QString vorher = bildschirm(*w->Chart1);
    zeichnen([&] { AufwendungenGraphikDrucken(w->bild()); });
    // Within the print area the chart keeps 100 units free at the left and the right, 50 above and
    // 100 below.
    pruefeBildseite(QRect(PrnLinks + 100, PrnOben + 50, PrnRechts - PrnLinks - 200, PrnUnten - PrnOben - 150),
                    "AusStatDrucken");
    QCOMPARE(bildschirm(*w->Chart1), vorher);

    TPrinterAusStatDlg dialog(w->bild());
    QCOMPARE(dialog.windowTitle(), QString("Aufwendungen drucken"));
    dialog.show();
    dialog.BtnDrucken->click();
    // printerSystem() returns the general interface. The jobs and the failing printer are reached
    // only through the virtual system, so the cast is checked before it is used.
    auto *printers = dynamic_cast<VirtualPrinterSystem *>(&printerSystem());
    QVERIFY(printers);
    QCOMPARE(printers->jobs().size(), 1);
    QCOMPARE(printers->jobs()[0].pages.size(), 1);
    QVERIFY(!printers->jobs()[0].pages[0].findTextStarting("Seite"));
    QVERIFY(bildAuf(printers->jobs()[0].pages[0]));
    QCOMPARE(bildschirm(*w->Chart1), vorher);
    // A printer that refuses the job changes nothing on the screen either.
    printers->printers[0].failing = true;
    TPrinterAusStatDlg abgelehnt(w->bild());
    abgelehnt.show();
    abgelehnt.BtnDrucken->click();
    QVERIFY(!abgelehnt.Gedruckt);
    QCOMPARE(bildschirm(*w->Chart1), vorher);
}

// The sum line's values and, with "Markierung anzeigen", the bars' values are written on the
// printed chart as in the window, none of them crossed by the line or lying on a bar.
void TestAusStatWindow::printedMarksAsInTheWindowAndClear()
{
    StatSite s;
    PrintForms forms;
    // A sum that falls and climbs steeply from month to month.
    const QList<double> stunden{30, 4, 45, 2, 38, 12, 50, 6, 41, 3, 27, 9};
    // Each month's hours are split 55 to 45 between a task order and a fault: 30 becomes 16.5 and
    // 13.5. The twelve months from June 2025 are the ones the window opens with, so every one of
    // them gets a bar pair and a sum.
    for (int m = 0; m < stunden.size(); ++m) {
        const QDateTime tag = am(2025, 6, 10).addMonths(m);
        s.order({.agr = s.pumpe, .ist = tag, .intStd = stunden[m] * 0.55});
        s.order({.agr = s.pumpe, .herkunft = 11, .ist = tag, .intStd = stunden[m] * 0.45});
    }
    auto w = openModuleWindow<TAusStatDlg>(35);
    QList<QColor> farben;
    for (QBarSet *set : w->Chart1->barSeries()->barSets())
        if (set->color() != QColor(128, 128, 128)) // grey is also the edge of a black text
            farben << set->color();
    // Red is the colour of the sum line. It is added to the bars' colours because the line too may
    // not run through a text.
    farben << QColor(Qt::red);
    // The first pass shows the sums alone. The second presses the button once, so the order
    // matters: the bars' values stay on from then on.
    for (const bool markierung : {false, true}) {
        if (markierung)
            w->BtnMark->click();
        // The sums are whole hours here, the bars' values never are.
        const auto summen = [](const QStringList &texte) { return texte.filter(QRegularExpression("^\\d+,00$")); };
        const QStringList imFenster = markenTexte(w->Chart1->marks());
        QCOMPARE(summen(imFenster).size(), 12);
        zeichnen([&] { AufwendungenGraphikDrucken(w->bild()); });
        const PageItem *bild = bildAuf(pp().page(1));
        QVERIFY(bild);
        bildAblegen(pp().page(1), markierung ? "AusStatMarken" : "AusStatSumme");
        // Without the bars' values the page carries the twelve sums and nothing else; with them
        // there have to be more than twelve texts.
        const QStringList aufPapier = markenTexte(*bild);
        QCOMPARE(summen(aufPapier), summen(imFenster));
        // Of the bars' values as many as find room beside each other on the page.
        QCOMPARE(aufPapier.size() > 12, markierung);
        const QStringList unleserlich = unleserlicheMarken(*bild, farben);
        QVERIFY2(unleserlich.isEmpty(), qPrintable(unleserlich.join(" | ")));
    }
}

void TestAusStatWindow::printDialogs_data()
{
    QTest::addColumn<bool>("stoerung");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("vorschau");
    QTest::newRow("effort") << false << "Aufwendungen drucken" << "Auslastungsplanung drucken";
    QTest::newRow("faults") << true << "Störstatistik drucken" << "Störstatistik drucken";
}

// "Vorschau" draws the one page under the dialog's preview title.
void TestAusStatWindow::printDialogs()
{
    QFETCH(bool, stoerung);
    QFETCH(QString, caption);
    QFETCH(QString, vorschau);
    StatSite s;
    PrintForms forms;
    // Both dialogs are held through their common base TPrintOptionsDlg, so one set of steps serves
    // the effort and the fault printout. The faults are given without any cause and must still
    // fill one page.
    std::unique_ptr<TPrintOptionsDlg> dialog;
    if (stoerung)
        dialog = std::make_unique<TPrinterStoUbDlg>(StoStatBild{.ursachen = {}, .letztesJahr = 2025, .anzahlJahre = 1,
                                                                .werte = StoWerte::Anzahl,
                                                                .abteilung = "alle Abteilungen", .markierung = true});
    else
        dialog = std::make_unique<TPrinterAusStatDlg>(
            AusStatBild{.perioden = AusStatistik::Perioden(QDate(2025, 1, 1), AusStatPerioden::Monate),
                        .art = AusStatPerioden::Monate, .werte = AusStatWerte::Stunden, .position = 1, .summe = true,
                        .markierung = false, .abteilung = {}});
    QCOMPARE(dialog->windowTitle(), caption);
    dialog->show();
    QString titel;
    int seiten = 0;
    bool fuss = false;
    // opens() runs the click and passes the preview that comes up to the second function. The
    // findings go into locals and are checked afterwards, because a failed QCOMPARE in there would
    // only leave that inner function.
    opens<TPrnPrevDlg>([&] { dialog->BtnVorschauClick(); }, [&](TPrnPrevDlg &preview) {
        titel = preview.Titel;
        seiten = pp().TotalPages();
        // The page is asked for only when there is one, so an empty preview shows up as a failed
        // count of pages.
        fuss = seiten > 0 && pp().page(1).findText("Seite  1/1");
    });
    QCOMPARE(titel, vorschau);
    QCOMPARE(seiten, 1);
    QVERIFY(fuss);
}

class TestStoUbWindow : public QObject
{
    Q_OBJECT

private slots:
    void yearButtons();
    void ticksAndActivation();
    void tableLeavesTheBarsFree();
    void threeYears();
    void exportOfTheTable();
    void printout();
    void printedMarksAsInTheWindow();
    void threeDimensionalView();
};

void TestStoUbWindow::yearButtons()
{
    StatSite s;
    s.fault(s.pumpe, am(2024, 5, 1), s.leck);
    auto w = openModuleWindow<TStoUbDlg>(39);
    QCOMPARE(w->windowTitle(), QString("Störstatistik"));
    QCOMPARE(w->CBJahr->itemText(0), QString("2025"));
    QCOMPARE(w->CBJahr->itemText(w->CBJahr->count() - 1), QString("1999"));
    // The list begins with the newest year, so from 2025 there is no way forward, only back.
    QVERIFY(!w->BtnPlusJahr->isEnabled());
    QVERIFY(w->BtnMinusJahr->isEnabled());
    w->BtnMinusJahr->click();
    QCOMPARE(w->letztesJahr(), 2024);
    QCOMPARE(w->Chart1->title(), QString("Störstatistik 2024 (alle Abteilungen)"));
    QVERIFY(w->BtnPlusJahr->isEnabled());
    // The entry before the last is the year 2000. One click then reaches 1999, the end of the
    // list, and the click after it must change nothing.
    w->CBJahr->setCurrentIndex(w->CBJahr->count() - 2);
    w->BtnMinusJahr->click();
    QCOMPARE(w->letztesJahr(), 1999);
    QVERIFY(!w->BtnMinusJahr->isEnabled());
    w->BtnMinusJahr->click();
    QCOMPARE(w->letztesJahr(), 1999);
}

// The floating table stands beside the plot area, not over its bars; closed, it gives the
// room back.
void TestStoUbWindow::tableLeavesTheBarsFree()
{
    StatSite s;
    s.fault(s.pumpe, am(2025, 3, 1), s.leck);
    auto w = openModuleWindow<TStoUbDlg>(39);
    QChart *chart = w->Chart1->chart();
    // Right edge of the plot in the coordinates of the chart widget. plotArea() is given in those
    // of the chart item, so the point goes through the scene to the view before it can be compared
    // with the table's position.
    const auto plotRight = [&] {
        return w->Chart1->mapFromScene(chart->mapToScene(chart->plotArea().topRight())).x();
    };
    QVERIFY(w->PGrid->isVisible());
    // The plot may be laid out again only in the event loop, so the check is repeated until it
    // holds or the time runs out. On failure both positions are printed.
    QTRY_VERIFY2(plotRight() <= w->PGrid->x(), qPrintable(QString("%1 %2").arg(plotRight()).arg(w->PGrid->x())));
    const int mitTabelle = plotRight();
    w->PGrid->findChild<QToolButton *>("PGridSchliessen")->click();
    // Gaining more than half of the table's width is enough to show that the plot has moved into
    // the place the table left.
    QTRY_VERIFY(plotRight() > mitTabelle + w->PGrid->width() / 2);
}

// Only ticked causes are drawn; no tick leaves an empty chart up to 11; every activation
// ticks all causes again.
void TestStoUbWindow::ticksAndActivation()
{
    StatSite s;
    for (int i = 0; i < 10; ++i)
        s.fault(s.pumpe, am(2025, 3, 1 + i), s.leck);
    s.fault(s.pumpe, am(2025, 4, 1), QVariant());
    auto w = openModuleWindow<TStoUbDlg>(39);
    QCOMPARE(w->Chart1->categories(), (QStringList{"nicht zugeordnet", " Bruch", " Leck"}));
    // Ten faults of Leck make the axis end at 10 x 1.2 = 12. Once Leck is unticked the largest
    // value is 1, and the least maximum of 11 applies.
    QCOMPARE(w->Chart1->valueAxis()->max(), 12.0);
    QCOMPARE(setWerte(w->Chart1->barSeries()->barSets().first()), (QList<double>{1, 0, 10}));
    QVERIFY(!w->Chart1->chart()->legend()->isVisible());
    auto &model = w->Sg2->rows();
    // Row 2 is Leck. Changing the check state in the table's model is enough; the chart has to
    // follow without a further call.
    model.setData(model.index(2, TStoUbDlg::ColHaken), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(w->Chart1->categories(), (QStringList{"nicht zugeordnet", " Bruch"}));
    QCOMPARE(w->Chart1->valueAxis()->max(), 11.0);
    for (int row : {0, 1})
        model.setData(model.index(row, TStoUbDlg::ColHaken), Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(w->Chart1->categories().isEmpty());
    QCOMPARE(w->Chart1->valueAxis()->max(), 11.0);
    // The two handlers are called directly, in place of a change to another window and back.
    w->FormDeactivate();
    w->FormActivate();
    QCOMPARE(w->Chart1->categories().size(), 3);
    for (int row = 0; row < 3; ++row)
        QVERIFY(w->Sg2->isChecked(row, TStoUbDlg::ColHaken));
}

void TestStoUbWindow::threeYears()
{
    StatSite s;
    s.fault(s.pumpe, am(2025, 3, 1), s.leck, 1234.56);
    s.fault(s.pumpe, am(2024, 3, 1), s.leck, 10);
    s.fault(s.halle, am(2023, 12, 31, 22), s.bruch, 20);
    auto w = openModuleWindow<TStoUbDlg>(39);
    // Index 2 stands for three years. Bars and columns run from the newest year back, so ColJahr1
    // is 2025 and ColJahr3 is 2023.
    w->CBAnzJahre->setCurrentIndex(2);
    QStringList jahre;
    for (const QBarSet *set : w->Chart1->barSeries()->barSets())
        jahre << set->label();
    QCOMPARE(jahre, (QStringList{"Jahr 2025", "Jahr 2024", "Jahr 2023"}));
    QVERIFY(w->Chart1->chart()->legend()->isVisible());
    QCOMPARE(w->Chart1->title(), QString("Störstatistik von 2023 bis 2025 (alle Abteilungen)"));
    QCOMPARE(w->Sg2->column(TStoUbDlg::ColJahr1).caption, QString("2025"));
    QCOMPARE(w->Sg2->column(TStoUbDlg::ColJahr3).caption, QString("2023"));
    QVERIFY(!w->Sg2->column(TStoUbDlg::ColJahr3).hidden);
    // Row 1 is Bruch. Its fault happened at 22 o'clock on 31 December 2023 and has to count in
    // that year.
    QCOMPARE(w->Sg2->value(1, TStoUbDlg::ColJahr3).toDouble(), 1.0);
    w->MnuAufwendung->trigger();
    QCOMPARE(w->Chart1->valueAxis()->titleText(), QString("Aufwand in €"));
    // The highest value is 1234.56 for Leck in 2025, and 1234.56 x 1.2 = 1481.47 is rounded to
    // 1481.
    QCOMPARE(w->Chart1->valueAxis()->max(), 1481.0);
    // Index 1 is Bau, the department of the hall. The 20 of Bruch in 2023 stay, while the costs of
    // Leck come from the pump and drop to 0.
    w->CB0->setCurrentIndex(1);
    QCOMPARE(w->Chart1->title(), QString("Störstatistik von 2023 bis 2025 (Bau)"));
    QCOMPARE(w->Sg2->value(1, TStoUbDlg::ColJahr3).toDouble(), 20.0);
    QCOMPARE(w->Sg2->value(2, TStoUbDlg::ColJahr1).toDouble(), 0.0);
    w->CBAnzJahre->setCurrentIndex(0);
    QVERIFY(w->Sg2->column(TStoUbDlg::ColJahr2).hidden);
    QCOMPARE(w->Chart1->barSeries()->barSets().size(), 1);
}

void TestStoUbWindow::exportOfTheTable()
{
    StatSite s;
    s.fault(s.pumpe, am(2025, 3, 1), s.leck);
    auto w = openModuleWindow<TStoUbDlg>(39);
    QTemporaryDir dir;
    // The name ends in something that looks like an extension. The real one has to be appended to
    // it, not put in its place.
    const QString name = dir.filePath("Fehler 2025.v2");
    FileAnswers answers({name, QString()});
    w->BtnExportClick();
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked[0].fileName, QString("250615 Srörstatistik"));
    QVERIFY(QFile::exists(name + ".xlsx"));
    QVERIFY(xlsxPart(name + ".xlsx", "xl/workbook.xml").contains("name=\"Störstatistik\""));
    QVERIFY(texteIn(name + ".xlsx").contains(" Leck"));
    w->BtnExportClick();
    // The first workbook is left where it is, so a cancelled second export must leave the count at
    // one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestStoUbWindow::printout()
{
    StatSite s;
    PrintForms forms;
    s.fault(s.pumpe, am(2025, 3, 1), s.leck);
    auto w = openModuleWindow<TStoUbDlg>(39);
    const QString vorher = bildschirm(*w->Chart1);
    zeichnen([&] { StoerstatistikGraphikDrucken(w->bild()); });
    // The fault chart keeps 50 units free on all four sides of the print area, unlike the effort
    // chart with its wider margins.
    pruefeBildseite(QRect(PrnLinks + 50, PrnOben + 50, PrnRechts - PrnLinks - 100, PrnUnten - PrnOben - 100),
                    "StoerstatistikDrucken");
    QCOMPARE(bildschirm(*w->Chart1), vorher);
    TPrinterStoUbDlg dialog(w->bild());
    QCOMPARE(dialog.windowTitle(), QString("Störstatistik drucken"));
}

// With "Labels" down the marks the window shows are written on the printed chart as well,
// each over its bar; with the button up neither carries any.
void TestStoUbWindow::printedMarksAsInTheWindow()
{
    StatSite s;
    PrintForms forms;
    // A cause with a long name, whose label at the axis needs far more room than Bruch or Leck.
    // The marks have to stay readable next to it.
    const int rost = insertRow(s.db(), "SrkDaten", {"Srk_Bezeichnung"}, {"Korrosion an der Rohrleitung im Heizungskeller"});
    for (int i = 0; i < 7; ++i)
        s.fault(s.pumpe, am(2025, 3, 1 + i), s.leck);
    for (int i = 0; i < 3; ++i)
        s.fault(s.pumpe, am(2025, 4, 1 + i), s.bruch);
    s.fault(s.pumpe, am(2025, 5, 1), rost);
    s.fault(s.pumpe, am(2025, 5, 2), QVariant());
    auto w = openModuleWindow<TStoUbDlg>(39);
    QVERIFY(w->BtnLabelAusblenden->isChecked());
    const QStringList imFenster = markenTexte(w->Chart1->marks());
    // One mark per bar, as sorted texts: 1 for the cause with the long name, 1 for the fault
    // without a cause, 3 for Bruch and 7 for Leck.
    QCOMPARE(imFenster, (QStringList{"1", "1", "3", "7"}));
    zeichnen([&] { StoerstatistikGraphikDrucken(w->bild()); });
    const PageItem *bild = bildAuf(pp().page(1));
    QVERIFY(bild);
    bildAblegen(pp().page(1), "StoerstatistikMarken");
    QCOMPARE(markenTexte(*bild), imFenster);
    // A single year gives one set of bars, so its colour is the only one that may not be found
    // inside a mark.
    QList<QColor> farben;
    for (QBarSet *set : w->Chart1->barSeries()->barSets())
        farben << set->color();
    const QStringList unleserlich = unleserlicheMarken(*bild, farben);
    QVERIFY2(unleserlich.isEmpty(), qPrintable(unleserlich.join(" | ")));

    w->BtnLabelAusblenden->click();
    QVERIFY(w->Chart1->marks().isEmpty());
    zeichnen([&] { StoerstatistikGraphikDrucken(w->bild()); });
    QVERIFY(bildAuf(pp().page(1))->marks.isEmpty());
}

// ---- the charts of both statistics ---------------------------------------------------------------

class TestStatistikDiagramme : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void valueMarksStandWholeAboveTheirBars_data();
    void valueMarksStandWholeAboveTheirBars();
    void sumLabelsWithTwoDecimals_data();
    void sumLabelsWithTwoDecimals();
    void depthOnScreenAndPaper();

private:
    // The format found before the test, kept here for cleanup().
    QLocale m_locale;
};

// Runs before each test function and each of its data rows. cleanup() follows even when a check
// has failed, so the German format does not reach the tests of other classes.
void TestStatistikDiagramme::init()
{
    m_locale = FmtSettings;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
}

void TestStatistikDiagramme::cleanup()
{
    FmtSettings = m_locale;
}

namespace {

// Chart data for one year with one ticked cause per value. The ids begin at 1, since 0 is the id
// that exportRows uses for "nicht zugeordnet".
StoStatBild stoerungen(const QList<double> &kosten)
{
    StoStatBild bild{.letztesJahr = 2025, .anzahlJahre = 1, .werte = StoWerte::Kosten, .abteilung = "alle Abteilungen"};
    for (int i = 0; i < kosten.size(); ++i)
        bild.ursachen << StoUrsache{.id = i + 1, .bezeichnung = QString(" Ursache %1").arg(i + 1), .angehakt = true,
                                    .werte = {kosten[i]}};
    return bild;
}

// Twelve months whose first column repeats the given values in turn: of three values the first
// goes to January, April, July and October. The list must not be empty, because the index is taken
// modulo its size.
AusStatBild aufwand(const QList<double> &werte)
{
    AusStatBild bild{.werte = AusStatWerte::Kosten, .summe = false, .markierung = true};
    for (int m = 1; m <= 12; ++m) {
        AusStatPeriode p{.jahr = 2025, .nummer = m, .erster = QDate(2025, m, 1), .letzter = QDate(2025, m, 1).addMonths(1).addDays(-1)};
        p.summen[AusStatSumme::KostenIntern] = werte.value((m - 1) % werte.size());
        bild.perioden << p;
    }
    return bild;
}

} // namespace

// marken names the marks that may not be missing. A mark without room may be left out, so the
// narrow chart asks for 88 alone, and the page does not ask for 2.200 and 977. Any mark that is
// shown still has to pass all other checks.
void TestStatistikDiagramme::valueMarksStandWholeAboveTheirBars_data()
{
    QTest::addColumn<bool>("stoerung");
    QTest::addColumn<QList<double>>("werte");
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<QStringList>("marken"); // every mark that must be shown, whole
    QTest::newRow("fault costs") << true << QList<double>{1406.70, 2515.00, 88} << QSize(900, 500)
                                 << QStringList{"1.406,7", "2.515", "88"};
    QTest::newRow("fault costs, narrow chart") << true << QList<double>{1406.70, 2515.00, 88} << QSize(260, 300)
                                               << QStringList{"88"};
    QTest::newRow("fault costs on a page") << true << QList<double>{1406.70, 2515.00, 88, 1200, 14, 2200, 977}
                                           << QSize(2600, 1800) << QStringList{"1.406,7", "2.515", "88", "1.200", "14"};
    QTest::newRow("effort costs") << false << QList<double>{1406.70, 2515.00, 312.5} << QSize(1200, 600) << QStringList{};
}

// A value mark stands above its bar and shows the whole value (1406,70 never as "406,7"),
// or is left out where it would run into another mark, a bar or out of the plot.
void TestStatistikDiagramme::valueMarksStandWholeAboveTheirBars()
{
    QFETCH(bool, stoerung);
    QFETCH(QList<double>, werte);
    QFETCH(QSize, groesse);
    QFETCH(QStringList, marken);
    CategoryChart chart;
    chart.resize(groesse);
    chart.show();
    // Places and sizes are measured below, so the chart has to be on screen first; after drawing,
    // processEvents() lets the pending layout finish.
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    if (stoerung)
        ZeichneStoerstatistik(chart, stoerungen(werte));
    else
        ZeichneAusStat(chart, aufwand(werte));
    QCoreApplication::processEvents();

    QStringList ganz;
    // A mark may give its value in the short form or with two decimals, 1.406,7 or 1.406,70. Any
    // other text fails, above all one that lost its leading digits.
    for (double w : werte)
        ganz << FmtSettings.toString(w, 'g', QLocale::FloatingPointShortest) << FmtSettings.toString(w, 'f', 2);
    const QRectF plot = chart.chart()->plotArea();
    QList<QRectF> belegt;
    QStringList gezeigt;
    for (const QGraphicsSimpleTextItem *marke : chart.barLabels()) {
        // Mapped into the coordinates of the parent item, the chart, in which plotArea() is given
        // as well.
        const QRectF r = marke->mapRectToParent(marke->boundingRect());
        QVERIFY2(ganz.contains(marke->text()), qPrintable(marke->text()));
        QVERIFY2(plot.contains(r), qPrintable(marke->text()));
        // Each mark is compared with those before it, so every pair is tested once.
        for (const QRectF &b : belegt)
            QVERIFY2(!b.intersects(r), qPrintable(marke->text()));
        belegt << r;
        gezeigt << marke->text();
    }
    for (const QString &m : marken)
        QVERIFY2(gezeigt.contains(m), qPrintable(gezeigt.join(" | ")));
    // The series' own marks, cut to the bar's width, stay off.
    QVERIFY(!chart.barSeries()->isLabelsVisible());
    // Each mark stands above its own bar.
    const QList<QGraphicsSimpleTextItem *> labels = chart.barLabels();
    // Only the fault chart is looked at here: it has one bar for each category, so the place of a
    // bar follows from its index. In the effort chart several bars share a month.
    if (stoerung)
        for (int i = 0; i < werte.size(); ++i) {
            const QString text = FmtSettings.toString(werte[i], 'g', QLocale::FloatingPointShortest);
            const auto it = std::find_if(labels.cbegin(), labels.cend(),
                                         [&](const QGraphicsSimpleTextItem *m) { return m->text() == text; });
            // The mark was left out for lack of room. Those that must be there were already looked
            // for above.
            if (it == labels.cend())
                continue;
            // Category i is centred at x = i, so this is the middle of the bar's upper edge. y
            // grows downwards: the bottom of the mark may not lie below that edge, and the mark
            // has to span the middle to within one pixel.
            const QPointF oben = chart.chart()->mapToPosition(QPointF(i, werte[i]), chart.barSeries());
            const QRectF r = (*it)->mapRectToParent((*it)->boundingRect());
            QVERIFY(r.bottom() <= oben.y());
            QVERIFY(r.left() <= oben.x() + 1 && r.right() >= oben.x() - 1);
        }
}

// 0.125 is exact in a double and lies halfway between two hundredths; 0,13 is expected, so the
// half goes up. Whole hours keep their two decimals, and a period without hours is labelled 0,00.
void TestStatistikDiagramme::sumLabelsWithTwoDecimals_data()
{
    QTest::addColumn<AusStatWerte>("modus");
    QTest::addColumn<QList<double>>("werte");
    QTest::addColumn<QStringList>("summen");
    QTest::newRow("costs") << AusStatWerte::Kosten << QList<double>{17712.3, 1746200.4, 0.125}
                           << QStringList{"17.712,30", "1.746.200,40", "0,13"};
    QTest::newRow("hours") << AusStatWerte::Stunden << QList<double>{12.5, 3, 0} << QStringList{"12,50", "3,00", "0,00"};
}

// The sum line labels each period with its value, thousands separators and two decimals, in
// the user's number format; the printout draws the same chart.
void TestStatistikDiagramme::sumLabelsWithTwoDecimals()
{
    QFETCH(AusStatWerte, modus);
    QFETCH(QList<double>, werte);
    QFETCH(QStringList, summen);
    AusStatBild bild = aufwand(werte); // the values stand in the first column of either mode
    bild.werte = modus;
    bild.summe = true;
    // With the bars' values off, the sum labels are the only simple texts expected on the chart.
    bild.markierung = false;
    CategoryChart chart;
    chart.resize(1200, 600);
    ZeichneAusStat(chart, bild);
    QStringList gezeigt;
    for (QGraphicsItem *item : chart.chart()->childItems())
        if (auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            gezeigt << text->text();
    // Exactly one label per month, in the order of the months. aufwand() repeats its three values,
    // so the expected texts repeat in the same way.
    QCOMPARE(gezeigt.size(), 12);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(gezeigt[i], summen[i % summen.size()]);
}

// "3D Darstellung" gives every bar a top and a side face behind it; the printout draws the
// same depth, since it draws its own chart from what the window shows.
void TestStatistikDiagramme::depthOnScreenAndPaper()
{
    CategoryChart chart;
    chart.resize(900, 500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    StoStatBild bild = stoerungen({5, 12, 3});
    ZeichneStoerstatistik(chart, bild);
    QVERIFY(chart.depthFaces().isEmpty());
    // The flat chart as it would be printed, in the same size and resolution as the picture with
    // depth below, so that the two can be compared as whole images.
    const QImage flach = chart.renderForPage(QRect(0, 0, 1800, 1000), 150);
    bild.dreiD = true;
    ZeichneStoerstatistik(chart, bild);
    QCoreApplication::processEvents();
    QVERIFY(chart.is3D());
    // Two faces for each of the three bars. The top face of bar i stands at index 2 * i, which the
    // loop below depends on.
    QCOMPARE(chart.depthFaces().size(), 2 * 3);
    for (int i = 0; i < 3; ++i) {
        const QPointF oben = chart.chart()->mapToPosition(QPointF(i, bild.ursachen[i].werte[0]), chart.barSeries());
        const QRectF top = chart.depthFaces()[2 * i]->boundingRect();
        // The top face rises above the upper edge of its bar and ends on that edge, give or take a
        // pixel.
        QVERIFY(top.top() < oben.y());
        QVERIFY(top.bottom() <= oben.y() + 1);
    }
    QVERIFY(chart.renderForPage(QRect(0, 0, 1800, 1000), 150) != flach);
    QCOMPARE(chart.depthFaces().size(), 2 * 3); // the window's chart keeps its faces
}

// "3D Darstellung" is ticked while the chart starts flat; each choice turns the tick over and
// gives the chart the depth of the new tick. With depth every bar shows its top and side face,
// on screen and on the printed page; flat, neither shows.
void TestStoUbWindow::threeDimensionalView()
{
    StatSite s;
    PrintForms forms;
    for (int i = 0; i < 7; ++i)
        s.fault(s.pumpe, am(2025, 3, 1 + i), s.leck);
    s.fault(s.pumpe, am(2025, 4, 1), s.bruch);
    auto w = openModuleWindow<TStoUbDlg>(39);
    QAction *dreiD = w->findChild<QAction *>("Mnu3DDarstellung");
    QVERIFY(dreiD);
    const QColor farbe = w->Chart1->barSeries()->barSets().first()->color();
    // Pixels of the top face and of the side face.
    const auto flaechen = [&farbe](const QImage &bild) {
        int oben = 0, seite = 0;
        // The faces are recognised by their shades alone: the top is the bar's colour lightened by
        // 1.25, the side the same colour darkened by 1.4. Pixels count only on an exact match, so
        // a change of these factors in the drawing has to be made here too.
        const QRgb hell = farbe.lighter(125).rgb(), dunkel = farbe.darker(140).rgb();
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QRgb p = bild.pixel(x, y);
                oben += p == hell;
                seite += p == dunkel;
            }
        return std::pair{oben, seite};
    };
    // Checks one state of the view everywhere it shows: the tick in the menu, the chart in the
    // window, the data handed to the printout, and the pixels of both pictures.
    const auto pruefe = [&](bool haken, bool tiefe) {
        QCOMPARE(dreiD->isChecked(), haken);
        QCOMPARE(w->Chart1->is3D(), tiefe);
        QCOMPARE(w->bild().dreiD, tiefe);
        const auto [obenSchirm, seiteSchirm] = flaechen(w->Chart1->grab().toImage());
        QCOMPARE(obenSchirm > 0 && seiteSchirm > 0, tiefe);
        // With depth the check before demands both faces, but on a flat chart it would also pass
        // if one of them were still drawn. This one rules that out.
        QCOMPARE(obenSchirm + seiteSchirm > 0, tiefe);
        zeichnen([&] { StoerstatistikGraphikDrucken(w->bild()); });
        const PageItem *bild = bildAuf(pp().page(1));
        QVERIFY(bild);
        bildAblegen(pp().page(1), tiefe ? "Stoerstatistik3D" : "StoerstatistikFlach");
        const auto [obenPapier, seitePapier] = flaechen(bild->picture);
        QCOMPARE(obenPapier > 0 && seitePapier > 0, tiefe);
        QCOMPARE(obenPapier + seitePapier > 0, tiefe);
    };
    // Tick and depth differ only at the start. The first choice clears the tick and the chart
    // stays flat, the second sets it and brings depth, and the third takes both away again.
    pruefe(true, false);
    dreiD->trigger();
    pruefe(false, false);
    dreiD->trigger();
    pruefe(true, true);
    dreiD->trigger();
    pruefe(false, false);
}

// The six test classes of the program. The moc output is included below because the classes with
// Q_OBJECT stand in this source and not in a header.
VEXA_TEST_MAIN(TestAusStatistik, TestAusStatSites, TestStoStatistik, TestAusStatWindow, TestStoUbWindow, TestStatistikDiagramme)

#include "tst_statistics.moc"
