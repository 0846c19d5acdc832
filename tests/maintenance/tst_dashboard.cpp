#include "CategoryChart.h"
#include "DashBoardDialog.h"
#include "DashboardDaten.h"
#include "Db.h"
#include "DmKonDb.h"
#include "DmWatDb.h"
#include "FaelligkeitStatus.h"
#include "FileAnswers.h"
#include "GraphZoomDialog.h"
#include "ListGrid.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "PageRenderer.h"
#include "PageStore.h"
#include "PrintForms.h"
#include "PrnPrevDialog.h"
#include "PrnStandard.h"
#include "SaveDialog.h"
#include "StatSite.h"
#include "StatementPlans.h"
#include "TestMain.h"
#include "WalStatDialog.h"
#include "WorkOrderDialog.h"
#include "XlsxReader.h"
#include "ZoomDrucken.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QStyle>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLegend>
#include <QLineSeries>
#include <QTimer>
#include <QValueAxis>

#include <atomic>
#include <stdexcept>

namespace {

// A task of the item with the given interval type and values; nulls stay null.
int aufgabe(StatSite &s, int agr, int typ, const QVariant &naechste, const QVariant &zeit, const QVariant &stand,
            const QVariant &std, const QString &text = QStringLiteral("Aufgabe"))
{
    return insertRow(s.db(), "WatDaten",
                     {"Wat_AgrId", "Wat_IntvTyp", "Wat_NWartDatum", "Wat_IntvZeit", "Wat_NWartStd", "Wat_IntvStd",
                      "Wat_Bezeichnung"},
                     {agr, typ, naechste, zeit, stand, std, text});
}

// Three time-watched tasks of two items, 96, 66 and 46 % through their interval.
void dreiAufgaben(StatSite &s)
{
    aufgabe(s, s.pumpe, 2, am(2025, 6, 25), 30, {}, {}, "Zehn Tage");
    aufgabe(s, s.pumpe, 2, am(2025, 6, 16), 30, {}, {}, "Morgen");
    aufgabe(s, s.halle, 2, am(2025, 7, 1), 30, {}, {}, "Halle");
}

// Many time-watched tasks of both items, most of them at statuses of their own, where the
// division of the days left by the interval leaves a fraction: overdue, due, early, without
// interval; a few tasks watched by time and counter and one by counter alone.
void vieleAufgaben(StatSite &s)
{
    const QList<int> intervalle{1, 3, 7, 11, 30, 91, 365};
    int n = 0;
    for (int tage = -25; tage <= 60; tage += 5)
        for (int intervall : intervalle)
            aufgabe(s, n++ % 2 ? s.pumpe : s.halle, 2, am(2025, 6, 15).addDays(tage), intervall, {}, {},
                    QStringLiteral("Zeit %1").arg(n));
    aufgabe(s, s.pumpe, 2, am(2025, 7, 1), 0, {}, {}, "Ohne Intervall");
    aufgabe(s, s.pumpe, 2, am(2025, 7, 1), {}, {}, {}, "Intervall leer");
    aufgabe(s, s.halle, 3, am(2025, 6, 1), 0, {}, {}, "Beide ohne Intervall");
    aufgabe(s, s.halle, 3, am(2025, 6, 1), {}, {}, {}, "Beide Intervall leer");
    // The most overdue tasks share their status, due at different hours of one day that are
    // the same whole days ago.
    for (int i = 0; i < 4; ++i)
        aufgabe(s, i % 2 ? s.pumpe : s.halle, 2, am(2025, 5, 6, 1 + 6 * i), 1, {}, {}, QStringLiteral("Gleich %1").arg(i));
    insertRow(s.db(), "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {s.halle, 500, am(2025, 6, 1)});
    aufgabe(s, s.halle, 3, am(2025, 6, 13), 30, 800, 1000, "Beide faellig");
    aufgabe(s, s.halle, 3, am(2025, 6, 20), 30, 900, 1000, "Beide");
    aufgabe(s, s.pumpe, 1, {}, {}, 5200, 1000, "Zaehler");
}

QStringList zeilen(const QList<FaelligkeitZeile> &liste)
{
    QStringList out;
    for (const FaelligkeitZeile &z : liste)
        out << QStringLiteral("%1 %2 %3 %4").arg(z.msr, z.wartung, z.datumStatus.toString(), z.zaehlerStatus.toString());
    return out;
}

QStringList spalte(const ListGrid &grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out << grid.text(r, column);
    return out;
}

QList<double> werte(const CategoryChart &chart)
{
    QList<double> v;
    const QBarSet *set = chart.barSeries()->barSets().value(0);
    for (int i = 0; set && i < set->count(); ++i)
        v << set->at(i);
    return v;
}

QList<QLineSeries *> linien(const CategoryChart &chart)
{
    QList<QLineSeries *> out;
    for (QAbstractSeries *serie : chart.chart()->series())
        if (auto *l = qobject_cast<QLineSeries *>(serie))
            out << l;
    return out;
}

// The look of a chart on screen that a printout must leave alone.
QString bildschirm(const CategoryChart &chart)
{
    const QChart *c = chart.chart();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(c->backgroundBrush().color().name())
        .arg(c->titleFont().pointSizeF())
        .arg(chart.valueAxis()->labelsFont().pointSizeF())
        .arg(c->title());
}

} // namespace

// ---- due status ---------------------------------------------------------------------------------

class TestFaelligkeit : public QObject
{
    Q_OBJECT
private slots:
    void datum_data();
    void datum();
    void zaehler_data();
    void zaehler();
    void liste();
    void portionen_data();
    void portionen();
    void ersteLiestKeineTieferenIntervalle();
    void letzterZaehlerstand_data();
    void letzterZaehlerstand();
};

// The days left are counted from now, the date and the time of day, to the due date and cut
// towards zero: at 10:00 a task due tomorrow has no whole day left.
void TestFaelligkeit::datum_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QDateTime>("naechste");
    QTest::addColumn<int>("intervall");
    QTest::addColumn<int>("status");
    const QDate heute(2025, 6, 15);
    const QTime mitternacht(0, 0);
    QTest::newRow("ten whole days left of 30") << 2 << QDateTime(heute.addDays(10), QTime(10, 0)) << 30 << 66;
    QTest::newRow("due in eleven days, ten whole ones") << 2 << QDateTime(heute.addDays(11), mitternacht) << 30 << 66;
    QTest::newRow("due today") << 2 << QDateTime(heute, mitternacht) << 30 << 100;
    QTest::newRow("weekly, due tomorrow") << 2 << QDateTime(heute.addDays(1), mitternacht) << 7 << 100;
    QTest::newRow("weekly, due tomorrow, time and counter") << 3 << QDateTime(heute.addDays(1), mitternacht) << 7 << 100;
    QTest::newRow("weekly, due the day after tomorrow") << 2 << QDateTime(heute.addDays(2), mitternacht) << 7 << 85;
    QTest::newRow("weekly, due tomorrow at this time") << 2 << QDateTime(heute.addDays(1), QTime(10, 0)) << 7 << 85;
    QTest::newRow("two days overdue at this time") << 2 << QDateTime(heute.addDays(-2), QTime(10, 0)) << 30 << 106;
    QTest::newRow("two days overdue, time and counter") << 3 << QDateTime(heute.addDays(-2), QTime(10, 0)) << 30 << 100;
    QTest::newRow("overdue since yesterday, cut towards zero") << 2 << QDateTime(heute.addDays(-1), mitternacht) << 30 << 103;
    QTest::newRow("further ahead than the interval") << 2 << QDateTime(heute.addDays(41), mitternacht) << 30 << -33;
    QTest::newRow("just done") << 2 << QDateTime(heute.addDays(31), mitternacht) << 30 << 0;
    QTest::newRow("no interval") << 2 << QDateTime(heute.addDays(10), mitternacht) << 0 << 0;
}

void TestFaelligkeit::datum()
{
    QFETCH(int, typ);
    QFETCH(QDateTime, naechste);
    QFETCH(int, intervall);
    QFETCH(int, status);
    QCOMPARE(DatumStatus(typ, naechste, intervall, QDateTime(QDate(2025, 6, 15), QTime(10, 0))), status);
}

void TestFaelligkeit::zaehler_data()
{
    QTest::addColumn<double>("naechster");
    QTest::addColumn<double>("stand");
    QTest::addColumn<int>("intervall");
    QTest::addColumn<int>("status");
    QTest::newRow("200 left of 1000") << 5200.0 << 5000.0 << 1000 << 80;
    QTest::newRow("nothing left") << 5000.0 << 5000.0 << 1000 << 100;
    QTest::newRow("past its reading") << 5000.0 << 5100.0 << 1000 << 100;
    QTest::newRow("999 left") << 5999.0 << 5000.0 << 1000 << 0;
    QTest::newRow("no interval") << 5200.0 << 5000.0 << 0 << 0;
    QTest::newRow("without reading") << 800.0 << 0.0 << 1000 << 20;
}

void TestFaelligkeit::zaehler()
{
    QFETCH(double, naechster);
    QFETCH(double, stand);
    QFETCH(int, intervall);
    QFETCH(int, status);
    QCOMPARE(ZaehlerStatus(naechster, stand, intervall), status);
}

// The list reads each task once with its item's latest reading, by department, and counts the
// whole days from now, with its time of day: at 18:00 a task due at 6:00 tomorrow is due.
void TestFaelligkeit::liste()
{
    StatSite s(am(2025, 6, 15, 18));
    insertRow(s.db(), "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {s.pumpe, 4000, am(2025, 1, 1)});
    insertRow(s.db(), "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {s.pumpe, 5000, am(2025, 6, 1)});
    aufgabe(s, s.pumpe, 2, am(2025, 6, 16, 6), 30, {}, {}, "Morgen");
    aufgabe(s, s.pumpe, 1, {}, {}, 5200, 1000, "Zaehler");
    aufgabe(s, s.pumpe, 0, am(2025, 6, 16), 30, {}, {}, "Ohne Intervall");
    aufgabe(s, s.halle, 3, am(2025, 6, 13), 30, 800, 1000, "Beide");

    QCOMPARE(zeilen(FaelligkeitenLaden(s.db(), 0, Clock::now())),
             (QStringList{"HA-1 Beide 100 20", "PU-1 Morgen 100 ", "PU-1 Zaehler  80"}));
    QCOMPARE(zeilen(FaelligkeitenLaden(s.db(), s.technik, Clock::now())),
             (QStringList{"PU-1 Morgen 100 ", "PU-1 Zaehler  80"}));
    QVERIFY(FaelligkeitenLaden(s.db(), insertRow(s.db(), "GrpDaten", {"Grp_Name"}, {"Leer"}), Clock::now()).isEmpty());
}

// The first part holds every task whose date status, as the list shows it, stands above that
// of the `anzahl`-th task by it, or every task reaching it when none stands above; the rest
// holds all others, and the two make the whole list. The first part finds its tasks through
// the index, never reading the tasks whole.
void TestFaelligkeit::portionen_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("grpId");
    QTest::addColumn<bool>("zweiIntervalle");
    QTest::newRow("the first tasks share their status") << 2 << 0 << false;
    QTest::newRow("a few") << 5 << 0 << false;
    QTest::newRow("many") << 60 << 0 << false;
    QTest::newRow("one department") << 20 << 1 << false;
    QTest::newRow("one department, the first share their status") << 1 << 1 << false;
    QTest::newRow("tasks of two intervals share the top status") << 4 << 0 << true;
}

void TestFaelligkeit::portionen()
{
    QFETCH(int, anzahl);
    QFETCH(int, grpId);
    QFETCH(bool, zweiIntervalle);
    StatSite s(am(2025, 6, 15, 18));
    vieleAufgaben(s);
    // As far through its interval of two days as the most overdue tasks through theirs of one.
    if (zweiIntervalle)
        aufgabe(s, s.pumpe, 2, am(2025, 3, 27), 2, {}, {}, "Gleich weit");
    const int abteilung = grpId ? s.technik : 0;
    const QList<FaelligkeitZeile> ganz = FaelligkeitenLaden(s.db(), abteilung, Clock::now());
    QList<int> datum;
    for (const FaelligkeitZeile &z : ganz)
        if (!z.datumStatus.isNull())
            datum << z.datumStatus.toInt();
    std::sort(datum.begin(), datum.end(), std::greater<>());
    const int grenze = datum.at(anzahl - 1);
    const int schwelle = datum.first() > grenze ? grenze + 1 : grenze;

    FaelligkeitPortionen teile(abteilung, Clock::now(), anzahl);
    QList<FaelligkeitZeile> erste;
    QCOMPARE(statementsReadingWhole(s.db(), "WATDATEN", [&] { erste = teile.erste(s.db()); }), QStringList());
    QCOMPARE(statementsUsingIndex(s.db(), "IDX_WAT_NWARTDATUM", [&] { teile.erste(s.db()); }), QStringList());
    QVERIFY(teile.geteilt());
    const QList<FaelligkeitZeile> rest = teile.rest(s.db());
    QStringList erwartetErste, erwartetRest;
    for (const FaelligkeitZeile &z : ganz)
        (!z.datumStatus.isNull() && z.datumStatus.toInt() >= schwelle ? erwartetErste : erwartetRest) << zeilen({z});
    QCOMPARE(zeilen(erste), erwartetErste);
    QCOMPARE(zeilen(rest), erwartetRest);
    QVERIFY(!erste.isEmpty());

    // Fewer tasks watched by time than the part would take: no parts, the rest is the whole.
    FaelligkeitPortionen wenige(abteilung, Clock::now(), int(datum.size()) + 1);
    QVERIFY(wenige.erste(s.db()).isEmpty());
    QVERIFY(!wenige.geteilt());
    QCOMPARE(zeilen(wenige.rest(s.db())), zeilen(ganz));
}

// The first part reads the first task of each interval and more only of the intervals that
// can reach it: of an interval far behind it reads the first task alone, however many the
// interval holds.
void TestFaelligkeit::ersteLiestKeineTieferenIntervalle()
{
    StatSite s(am(2025, 6, 15, 18));
    vieleAufgaben(s);
    const QStringList ohne = zeilen(FaelligkeitPortionen(0, Clock::now(), 20).erste(s.db()));
    for (int i = 0; i < 30; ++i)
        aufgabe(s, i % 2 ? s.pumpe : s.halle, 2, am(2026, 1, 1).addDays(i), 730, {}, {},
                QStringLiteral("Zwei Jahre %1").arg(i));
    FaelligkeitPortionen teile(0, Clock::now(), 20);
    QList<FaelligkeitZeile> erste;
    int zweiJahre = 0;
    for (const DbRow &r : rowsRead(s.db(), [&] { erste = teile.erste(s.db()); }))
        zweiJahre += r.contains("Wat_Id") && r.value("Wat_IntvZeit").toInt() == 730 ? 1 : 0;
    QCOMPARE(zweiJahre, 1);
    QCOMPARE(zeilen(erste), ohne);
}

void TestFaelligkeit::letzterZaehlerstand_data()
{
    QTest::addColumn<QVariant>("ersteDatum");
    QTest::addColumn<QVariant>("zweiteDatum");
    QTest::addColumn<QString>("status");
    // Readings of 4000 and then 5000 against a task due at 5200 every 1000.
    QTest::newRow("the later date counts") << QVariant(am(2025, 6, 1)) << QVariant(am(2025, 1, 1)) << "-20";
    QTest::newRow("the same date: the later reading") << QVariant(am(2025, 1, 1)) << QVariant(am(2025, 1, 1)) << "80";
    QTest::newRow("an undated reading comes last") << QVariant(am(2025, 1, 1)) << QVariant() << "-20";
}

// Each task's item gives its latest reading, and the list reads all of them at once rather
// than one sub-query per task.
void TestFaelligkeit::letzterZaehlerstand()
{
    QFETCH(QVariant, ersteDatum);
    QFETCH(QVariant, zweiteDatum);
    QFETCH(QString, status);
    StatSite s(am(2025, 6, 15, 18));
    insertRow(s.db(), "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {s.pumpe, 4000, ersteDatum});
    insertRow(s.db(), "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {s.pumpe, 5000, zweiteDatum});
    aufgabe(s, s.pumpe, 1, {}, {}, 5200, 1000, "Zaehler");
    aufgabe(s, s.halle, 1, {}, {}, 800, 1000, "Ohne Lesung");

    QList<FaelligkeitZeile> liste;
    QCOMPARE(statementsWithSubQueries(s.db(), [&] { liste = FaelligkeitenLaden(s.db(), 0, Clock::now()); }),
             QStringList());
    QCOMPARE(zeilen(liste), (QStringList{"HA-1 Ohne Lesung  20", "PU-1 Zaehler  " + status}));
}

// ---- dashboard ----------------------------------------------------------------------------------

class TestDashboardDaten : public QObject
{
    Q_OBJECT
private slots:
    void ampel_data();
    void ampel();
    void wochen_data();
    void wochen();
    void jahre();
    void wochenVerteilung();
    void jahreGetrennt();
    void inTeilen_data();
    void inTeilen();
    void listen();
    void ueberwachteInTeilen_data();
    void ueberwachteInTeilen();
};

void TestDashboardDaten::ampel_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("fenster");
    QTest::addColumn<int>("bild");
    QTest::newRow("before the due day") << -1 << 8 << 30;
    for (int tag : {0, 1, 2})
        QTest::addRow("day %d", tag) << tag << 8 << 30;
    for (int tag : {3, 4})
        QTest::addRow("day %d", tag) << tag << 8 << 31;
    for (int tag : {5, 6})
        QTest::addRow("day %d", tag) << tag << 8 << 32;
    for (int tag : {7, 8})
        QTest::addRow("day %d", tag) << tag << 8 << 33;
    QTest::newRow("day after the latest") << 9 << 8 << 34;
    QTest::newRow("one-day window on its day") << 0 << 0 << 33;
    QTest::newRow("one-day window the day after") << 1 << 0 << 34;
}

void TestDashboardDaten::ampel()
{
    QFETCH(int, tag);
    QFETCH(int, fenster);
    QFETCH(int, bild);
    const QDate soll(2025, 6, 10);
    QCOMPARE(WartungsAmpel(soll, soll.addDays(fenster), soll.addDays(tag)), bild);
}

void TestDashboardDaten::wochen_data()
{
    QTest::addColumn<int>("tage");
    QTest::addColumn<int>("woche");
    QTest::newRow("3") << 3 << 0;
    QTest::newRow("4") << 4 << 1;
    QTest::newRow("-4") << -4 << -1;
    QTest::newRow("6") << 6 << 1;
    QTest::newRow("10") << 10 << 1;
    QTest::newRow("11") << 11 << 2;
    QTest::newRow("-11") << -11 << -2;
    QTest::newRow("94") << 94 << 13;
    QTest::newRow("95") << 95 << 999;
    QTest::newRow("-95") << -95 << 999;
}

void TestDashboardDaten::wochen()
{
    QFETCH(int, tage);
    QFETCH(int, woche);
    QCOMPARE(WochenDifferenz(tage).value_or(999), woche);
}

// Only done orders count, each in the year of its execution day, the last day of a year
// with its time of day included.
void TestDashboardDaten::jahre()
{
    StatSite s(am(2025, 6, 15));
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 12, 31, 18), .intStd = 2.5});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 1, 1, 0), .intStd = 1});
    s.order({.agr = s.pumpe, .status = 2, .herkunft = 1, .ist = am(2025, 3, 1), .intStd = 7});
    s.order({.agr = s.pumpe, .status = 3, .herkunft = 11, .ist = am(2025, 3, 1), .intStd = 7});
    s.order({.agr = s.pumpe, .herkunft = 11, .ist = am(2021, 5, 5), .intStd = 3});
    s.order({.agr = s.pumpe, .herkunft = 10, .ist = am(2021, 5, 5), .intStd = 0.6});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2020, 12, 31, 23), .intStd = 9});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2026, 1, 1, 0), .intStd = 9});

    const DashboardDiagramme d = DashboardDiagrammeLaden(s.db(), 2025);
    QCOMPARE(d.werte.keys(), (QList<int>{2021, 2025}));
    QCOMPARE(d.werte[2025].wartungen, 2);
    QCOMPARE(d.werte[2025].entstoerungen, 0);
    QCOMPARE(d.werte[2025].stunden, 3.5);
    QCOMPARE(d.werte[2021].wartungen, 0);
    QCOMPARE(d.werte[2021].entstoerungen, 1);
    QCOMPARE(d.werte[2021].stunden, 3.6);
}

void TestDashboardDaten::wochenVerteilung()
{
    StatSite s(am(2025, 6, 15));
    const QDateTime soll = am(2025, 3, 10, 16);
    // Four days late by the calendar, though less than four whole days by the clock.
    s.order({.agr = s.pumpe, .ist = am(2025, 3, 14, 8), .soll = soll});
    s.order({.agr = s.pumpe, .ist = am(2025, 3, 14, 9), .soll = soll});
    s.order({.agr = s.pumpe, .ist = am(2025, 3, 6), .soll = soll});
    s.order({.agr = s.pumpe, .ist = am(2025, 6, 20), .soll = soll});
    s.order({.agr = s.pumpe, .status = 2, .ist = am(2025, 2, 1), .soll = soll});
    s.order({.agr = s.pumpe, .ist = am(2023, 3, 10), .soll = am(2023, 3, 10)});

    const DashboardDiagramme d = DashboardDiagrammeLaden(s.db(), 2025);
    QCOMPARE(d.wochen.von, -2);
    QCOMPARE(d.wochen.bis, 2);
    QCOMPARE(d.wochen.punkte(2025, false), (QList<QPointF>{{-1, 1}, {1, 2}}));
    QCOMPARE(d.wochen.punkte(2023, false), (QList<QPointF>{{0, 1}}));
    QVERIFY(d.wochen.punkte(2024, false).isEmpty());
    double summe = 0;
    for (const QPointF &p : d.wochen.punkte(2025, true))
        summe += p.y();
    QCOMPARE(summe, 100.0);

    StatSite leer(am(2025, 6, 15));
    const DashboardDiagramme ohne = DashboardDiagrammeLaden(leer.db(), 2025);
    QCOMPARE(ohne.wochen.von, -1);
    QCOMPARE(ohne.wochen.bis, 1);
}

// The chosen year read apart from the four before it: joined, the two parts are the whole
// read, the week axis widened by the earlier years too.
void TestDashboardDaten::jahreGetrennt()
{
    StatSite s(am(2025, 6, 15));
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 14), .soll = am(2025, 3, 10), .intStd = 2});
    s.order({.agr = s.pumpe, .herkunft = 11, .ist = am(2022, 3, 31), .soll = am(2022, 3, 10), .intStd = 1});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2021, 3, 1), .soll = am(2021, 3, 15)});

    const DashboardDiagramme ganz = DashboardDiagrammeLaden(s.db(), 2025);
    DashboardDiagramme teile = DashboardJahreLaden(s.db(), 2025, 2025, 2025);
    QCOMPARE(teile.werte.keys(), QList<int>{2025});
    QCOMPARE(teile.wochen.bis, 2);
    teile.dazu(DashboardJahreLaden(s.db(), 2025, 2021, 2024));
    QCOMPARE(teile.jahr, 2025);
    QCOMPARE(teile.werte.keys(), ganz.werte.keys());
    for (int j : ganz.werte.keys()) {
        QCOMPARE(teile.werte[j].wartungen, ganz.werte[j].wartungen);
        QCOMPARE(teile.werte[j].entstoerungen, ganz.werte[j].entstoerungen);
        QCOMPARE(teile.werte[j].stunden, ganz.werte[j].stunden);
    }
    QCOMPARE(teile.wochen.von, -3);
    QCOMPARE(teile.wochen.bis, 4);
    QCOMPARE(teile.wochen.von, ganz.wochen.von);
    QCOMPARE(teile.wochen.bis, ganz.wochen.bis);
    QCOMPARE(teile.wochen.anzahl, ganz.wochen.anzahl);
}

void TestDashboardDaten::inTeilen_data()
{
    QTest::addColumn<int>("ersterTeil");
    QTest::addColumn<int>("teile");
    QTest::addColumn<int>("imErstenTeil");
    QTest::newRow("first part smaller than the year") << 2 << 2 << 2;
    QTest::newRow("orders sharing the boundary's moment go to the rest") << 3 << 2 << 2;
    QTest::newRow("year smaller than the first part") << 10 << 1 << 6;
}

// The chosen year's first orders by execution day come first, then the whole year, and the
// result is the five years read at once; an order open at the boundary leaves the parts as
// they are.
void TestDashboardDaten::inTeilen()
{
    QFETCH(int, ersterTeil);
    QFETCH(int, teile);
    QFETCH(int, imErstenTeil);
    StatSite s(am(2025, 6, 15));
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 1, 1, 0), .soll = am(2025, 1, 1), .intStd = 1});
    s.order({.agr = s.pumpe, .herkunft = 11, .ist = am(2025, 2, 3, 8), .soll = am(2025, 1, 20), .intStd = 2});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 4, 9), .soll = am(2025, 3, 1), .intStd = 4});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 4, 9), .soll = am(2025, 5, 1), .intStd = 8});
    s.order({.agr = s.pumpe, .herkunft = 11, .ist = am(2025, 9, 9, 9), .soll = am(2025, 9, 1), .intStd = 16});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 12, 31, 23), .intStd = 32});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2026, 1, 1, 0), .intStd = 64});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2022, 3, 31), .soll = am(2022, 2, 1), .intStd = 128});

    QList<DashboardDiagramme> gezeigt;
    const DashboardDiagramme d =
        DashboardInTeilenLaden(s.db(), 2025, [&](const DashboardDiagramme &teil) { gezeigt << teil; }, ersterTeil);
    QCOMPARE(gezeigt.size(), teile);
    const JahresWerte erster = gezeigt.first().werte.value(2025);
    QCOMPARE(erster.wartungen + erster.entstoerungen, imErstenTeil);
    QCOMPARE(gezeigt.first().werte.keys(), QList<int>{2025});

    const DashboardDiagramme jahr = DashboardJahreLaden(s.db(), 2025, 2025, 2025);
    QCOMPARE(gezeigt.last().werte[2025].wartungen, jahr.werte[2025].wartungen);
    QCOMPARE(gezeigt.last().werte[2025].entstoerungen, jahr.werte[2025].entstoerungen);
    QCOMPARE(gezeigt.last().werte[2025].stunden, jahr.werte[2025].stunden);

    const DashboardDiagramme ganz = DashboardDiagrammeLaden(s.db(), 2025);
    QCOMPARE(d.jahr, 2025);
    QCOMPARE(d.werte.keys(), ganz.werte.keys());
    for (int j : ganz.werte.keys()) {
        QCOMPARE(d.werte[j].wartungen, ganz.werte[j].wartungen);
        QCOMPARE(d.werte[j].entstoerungen, ganz.werte[j].entstoerungen);
        QCOMPARE(d.werte[j].stunden, ganz.werte[j].stunden);
    }
    QCOMPARE(d.wochen.anzahl, ganz.wochen.anzahl);
    QCOMPARE(d.wochen.von, ganz.wochen.von);
    QCOMPARE(d.wochen.bis, ganz.wochen.bis);
}

void TestDashboardDaten::listen()
{
    StatSite s(am(2025, 6, 15, 9));
    const int mab = insertRow(s.db(), "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Meier", 1});
    const int offen = s.order({.agr = s.pumpe, .status = 1, .herkunft = 11, .text = "Leck"});
    s.order({.agr = s.pumpe, .status = 4, .herkunft = 11, .text = "Behoben"});
    s.order({.agr = s.pumpe, .status = 1, .herkunft = 1, .text = "Wartung"});
    s.db().exec("update WalDaten set Wal_MabId = ? where Wal_Id = ?", {mab, offen});
    const QList<DashboardAuftrag> stoerungen = OffeneStoerungen(s.db());
    QCOMPARE(stoerungen.size(), 1);
    QCOMPARE(stoerungen[0].walId, offen);
    QCOMPARE(stoerungen[0].mitarbeiter, QString("Meier"));

    const int ueberwacht = insertRow(s.db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_UbwMax"},
                                     {s.pumpe, "Filter", "1"});
    const int frei = insertRow(s.db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_UbwMax"}, {s.pumpe, "Öl", "0"});
    auto auftrag = [&](int wat, int status, const QDateTime &soll, const QVariant &max) {
        const int id = s.order({.agr = s.pumpe, .status = status, .soll = soll, .watId = wat});
        s.db().exec("update WalDaten set Wal_MaxDatum = ? where Wal_Id = ?", {max, id});
        return id;
    };
    const int gestern = auftrag(ueberwacht, 1, am(2025, 6, 1), am(2025, 6, 14, 23));
    const int morgen = auftrag(ueberwacht, 2, am(2025, 6, 16), am(2025, 6, 24));
    auftrag(ueberwacht, 4, am(2025, 6, 1), am(2025, 6, 14));
    auftrag(ueberwacht, 1, am(2025, 6, 1), {});
    auftrag(frei, 1, am(2025, 6, 1), am(2025, 6, 14));
    const QList<DashboardAuftrag> wartungen = UeberwachteWartungen(s.db(), Clock::today());
    QCOMPARE(wartungen.size(), 2);
    QCOMPARE(wartungen[0].walId, gestern);
    QCOMPARE(wartungen[0].ampel, 34);
    QCOMPARE(wartungen[0].text, QString("Filter"));
    QCOMPARE(wartungen[1].walId, morgen);
    QCOMPARE(wartungen[1].ampel, 30);
}

// Watched orders of every open status whose latest dates tie across the statuses, numbered
// against their order within a day; beside them orders the list leaves out. The first part
// holds the first orders of the whole list in its order, however the statuses share them,
// the rest those after it, a tie at the border included. The first part walks the index in
// the list's order and stops: its reads sort nothing.
void TestDashboardDaten::ueberwachteInTeilen_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::newRow("the first") << 1;
    QTest::newRow("the border inside a day of every status") << 4;
    QTest::newRow("the border after a day") << 5;
    QTest::newRow("all but the last") << 10;
    QTest::newRow("all") << 11;
    QTest::newRow("more than there are") << 20;
}

void TestDashboardDaten::ueberwachteInTeilen()
{
    QFETCH(int, anzahl);
    StatSite s(am(2025, 6, 15, 9));
    const int ueberwacht = insertRow(s.db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_UbwMax"},
                                     {s.pumpe, "Filter", "1"});
    const int frei = insertRow(s.db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_UbwMax"}, {s.pumpe, "Öl", "0"});
    auto auftrag = [&](int wat, int status, const QVariant &max) {
        const int id = s.order({.agr = s.pumpe, .status = status, .soll = am(2025, 6, 1), .watId = wat});
        s.db().exec("update WalDaten set Wal_MaxDatum = ? where Wal_Id = ?", {max, id});
        return id;
    };
    // (status, latest day in June)
    const QList<std::pair<int, int>> offene{{3, 20}, {1, 20}, {2, 10}, {1, 10}, {3, 10}, {2, 20},
                                            {1, 30}, {3, 12}, {2, 12}, {1, 12}, {2, 30}};
    QList<std::pair<int, int>> erwartet; // (day, id)
    for (const auto &[status, tag] : offene)
        erwartet << std::pair(tag, auftrag(ueberwacht, status, am(2025, 6, tag)));
    std::sort(erwartet.begin(), erwartet.end());
    auftrag(ueberwacht, 4, am(2025, 6, 1));
    auftrag(ueberwacht, 1, {});
    auftrag(frei, 1, am(2025, 6, 1));
    QList<int> ganz;
    for (const auto &[tag, id] : erwartet)
        ganz << id;
    auto ids = [](const QList<DashboardAuftrag> &liste) {
        QList<int> out;
        for (const DashboardAuftrag &a : liste)
            out << a.walId;
        return out;
    };
    QCOMPARE(ids(UeberwachteWartungen(s.db(), Clock::today())), ganz);

    QStringList gelesen;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) { gelesen << sql; });
    const QList<DashboardAuftrag> erste = ErsteUeberwachteWartungen(s.db(), Clock::today(), anzahl);
    Db::setStatementObserver({});
    QCOMPARE(ids(erste), ganz.mid(0, anzahl));
    QCOMPARE(ids(UeberwachteWartungen(s.db(), Clock::today(), erste.last())), ganz.mid(anzahl));
    QVERIFY(!gelesen.isEmpty());
    for (const QString &sql : std::as_const(gelesen))
        QVERIFY2(!s.db().plan(sql).contains("Sort"), qPrintable(s.db().plan(sql)));
}

// ---- the windows --------------------------------------------------------------------------------

class TestDashboardWindows : public QObject
{
    Q_OBJECT
private slots:
    void walStatListe();
    void walStatLiestImHintergrund();
    void walStatZeigtDieErstenAufgaben_data();
    void walStatZeigtDieErstenAufgaben();
    void walStatBefehlWaehrendDesLesens_data();
    void walStatBefehlWaehrendDesLesens();
    void walStatLeer();
    void walStatExport();
    void walStatFehler();
    void walStatNachschlagen();
    void dashboardDiagramme();
    void dashboardJahreAufEinemBueroschirm();
    void dashboardOeffnetVorDenDiagrammen();
    void dashboardZoomWaehrendDesLesens();
    void dashboardAnzeigeart();
    void dashboardEditorRecht();
    void dashboardSpaltenGanz_data();
    void dashboardSpaltenGanz();
    void dashboardUeberwachteNachDenErsten();
    void zoom();
    void bitmap();
    void drucken();
};

// The department choice narrows the list, and a sort the user chose by a header click
// stays in force across the reload.
void TestDashboardWindows::walStatListe()
{
    StatSite s(am(2025, 6, 15, 18));
    dreiAufgaben(s);
    auto w = openModuleWindow<TWalStatDlg>(29);
    QCOMPARE(w->windowTitle(), QString("Wartungen vom 01.01.2025 bis 31.12.2025"));
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColWartung), (QStringList{"Morgen", "Zehn Tage", "Halle"}));
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColStatusDatum), (QStringList{"100", "70", "50"}));

    w->SgAnz->rows().sortByHeader(TWalStatDlg::ColMsr);
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColMsr), (QStringList{"HA-1", "PU-1", "PU-1"}));
    w->CB0->setCurrentText("Technik");
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->SgAnz->rowCount(), 2);
    QCOMPARE(w->SgAnz->sortOrder().value(0).column, int(TWalStatDlg::ColMsr));
    QVERIFY(!spalte(*w->SgAnz, TWalStatDlg::ColWartung).contains("Halle"));
    w->CB0->setCurrentText("Alle Abteilungen");
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColMsr), (QStringList{"HA-1", "PU-1", "PU-1"}));
}

// The window stands before its tasks are read; they arrive most advanced first, and so does
// a department chosen later, and the busy pointer goes.
void TestDashboardWindows::walStatLiestImHintergrund()
{
    StatSite s(am(2025, 6, 15, 18));
    dreiAufgaben(s);
    auto w = openModuleWindowWhileReading<TWalStatDlg>(29);
    QCOMPARE(BackgroundReads::pending(), 1);
    QCOMPARE(w->SgAnz->rowCount(), 0);
    QCOMPARE(w->windowTitle(), QString("Wartungen vom 01.01.2025 bis 31.12.2025"));
    QCOMPARE(w->cursor().shape(), Qt::BusyCursor);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColWartung), (QStringList{"Morgen", "Zehn Tage", "Halle"}));
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColStatusDatum), (QStringList{"100", "70", "50"}));
    QCOMPARE(w->SgAnz->currentRow(), 0);
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);

    w->CB0->setCurrentText("Bau");
    QCOMPARE(BackgroundReads::pending(), 1);
    QCOMPARE(w->SgAnz->rowCount(), 0);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColWartung), (QStringList{"Halle", ""}));
}

// A long list shows the tasks most advanced by date at once, before the others have come
// from the background, never more than the first part is meant to hold however many tasks
// share the top status; filled, the list stands in the order the whole list is sorted in.
void TestDashboardWindows::walStatZeigtDieErstenAufgaben_data()
{
    QTest::addColumn<int>("gleiche");
    QTest::newRow("few share the top status") << 0;
    QTest::newRow("more than the first part share it") << FaelligkeitPortionen::ErsteAnzahl + 30;
}

void TestDashboardWindows::walStatZeigtDieErstenAufgaben()
{
    QFETCH(int, gleiche);
    StatSite s(am(2025, 6, 15, 18));
    vieleAufgaben(s);
    for (int i = 0; i < gleiche; ++i)
        aufgabe(s, i % 2 ? s.pumpe : s.halle, 2, am(2025, 5, 6), 1, {}, {}, QStringLiteral("Auch gleich %1").arg(i));
    const QList<FaelligkeitZeile> ganz = FaelligkeitenLaden(s.db(), 0, Clock::now());
    const qsizetype alle = ganz.size();
    QVERIFY(alle > FaelligkeitPortionen::ErsteAnzahl);
    int hoechster = 0;
    for (const FaelligkeitZeile &z : ganz)
        hoechster = std::max(hoechster, z.datumStatus.toInt());
    auto w = openModuleWindowWhileReading<TWalStatDlg>(29);
    QCOMPARE(BackgroundReads::pending(), 1);
    const QStringList erste = spalte(*w->SgAnz, TWalStatDlg::ColWatId);
    QVERIFY(!erste.isEmpty() && erste.size() <= FaelligkeitPortionen::ErsteAnzahl);
    if (gleiche > 0)
        QCOMPARE(erste.size(), FaelligkeitPortionen::ErsteAnzahl);
    QCOMPARE(w->SgAnz->value(0, TWalStatDlg::ColStatusDatum).toInt(), hoechster);
    QCOMPARE(w->SgAnz->currentRow(), 0);
    QVERIFY(backgroundReadsEnded());
    const QStringList gefuellt = spalte(*w->SgAnz, TWalStatDlg::ColWatId);
    QCOMPARE(gefuellt.size(), alle);
    QCOMPARE(gefuellt.mid(0, erste.size()), erste);
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColWartung).last(), "Zaehler");
    // Sorted again as a whole, nothing moves.
    w->SgAnz->sortBy(w->SgAnz->sortOrder());
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColWatId), gefuellt);
}

// A command on the rows used while they are read waits for them and works on them; a header
// clicked meanwhile sorts them.
void TestDashboardWindows::walStatBefehlWaehrendDesLesens_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::newRow("export") << "export";
    QTest::newRow("copy") << "copy";
    QTest::newRow("look up") << "nachschlagen";
    QTest::newRow("header click") << "sort";
}

void TestDashboardWindows::walStatBefehlWaehrendDesLesens()
{
    QFETCH(QString, befehl);
    StatSite s(am(2025, 6, 15, 18));
    dreiAufgaben(s);
    QTemporaryDir dir;
    FileAnswers answers({dir.filePath("Liste")});
    auto w = openModuleWindowWhileReading<TWalStatDlg>(29);
    QCOMPARE(BackgroundReads::pending(), 1);
    if (befehl == "export") {
        w->MnuExcelOeffnen->setChecked(false);
        w->BtnExportClick();
        const ReadSheet blatt = readSheet(dir.filePath("Liste.xlsx"));
        QCOMPARE(blatt.values.value("G2"), "Morgen");
        QCOMPARE(blatt.values.value("G4"), "Halle");
    } else if (befehl == "copy") {
        w->BtnCopyClick();
        const QStringList zeilen = QApplication::clipboard()->text().split('\n');
        QVERIFY(zeilen.value(1).contains("\tMorgen\t"));
        QVERIFY(zeilen.value(3).contains("\tHalle\t"));
    } else if (befehl == "nachschlagen") {
        w->AggregatNachschlagen();
        QCOMPARE(GotoAgrId, s.pumpe);
    } else {
        w->SgAnz->rows().sortByHeader(TWalStatDlg::ColWartung);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColWartung), (QStringList{"Halle", "Morgen", "Zehn Tage"}));
    }
    QCOMPARE(BackgroundReads::pending(), 0);
    QCOMPARE(w->SgAnz->rowCount(), 3);
}

void TestDashboardWindows::walStatLeer()
{
    StatSite s;
    auto w = openModuleWindow<TWalStatDlg>(29);
    QCOMPARE(w->SgAnz->rowCount(), 2);
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColWartung), (QStringList{"", ""}));
}

// A name without extension is written as a workbook ".xlsx", not ".xls.xlsx".
void TestDashboardWindows::walStatExport()
{
    StatSite s;
    aufgabe(s, s.pumpe, 2, am(2025, 6, 25), 30, {}, {}, "Filter");
    QTemporaryDir dir;
    FileAnswers answers({dir.filePath("Liste")});
    auto w = openModuleWindow<TWalStatDlg>(29);
    w->MnuExcelOeffnen->setChecked(false);
    w->BtnExportClick();
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked[0].defaultSuffix, QString("xlsx"));
    QCOMPARE(answers.asked[0].title, QString("Export der Tabelle"));
    QVERIFY(QFile::exists(dir.filePath("Liste.xlsx")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Liste.xlsx"});
}

// A failed read is thrown where the window takes its rows, here by an export that waits for
// them; the pointer does not stay busy, and a later read fills the list.
void TestDashboardWindows::walStatFehler()
{
    StatSite s;
    aufgabe(s, s.pumpe, 2, am(2025, 6, 25), 30, {}, {}, "Filter");
    QTemporaryDir dir;
    FileAnswers answers({dir.filePath("Liste")});
    auto w = openModuleWindow<TWalStatDlg>(29);
    {
        // The connection is lost just as the list is read in the background.
        Db::setStatementObserver([](const QString &sql, const QVariantList &) {
            if (sql.contains("WatDaten") && QThread::currentThread() != qApp->thread())
                throw std::runtime_error("Verbindung verloren");
        });
        const auto aus = qScopeGuard([] { Db::setStatementObserver({}); });
        w->StatusLaden();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, w->BtnExportClick());
    }
    QVERIFY(answers.asked.isEmpty());
    QCOMPARE(BackgroundReads::pending(), 0);
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    w->StatusLaden();
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(spalte(*w->SgAnz, TWalStatDlg::ColWartung).value(0), "Filter");
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
}

void TestDashboardWindows::walStatNachschlagen()
{
    StatSite s;
    const int wat = aufgabe(s, s.halle, 2, am(2025, 6, 25), 30, {}, {}, "Filter");
    auto w = openModuleWindow<TWalStatDlg>(29);
    w->SgAnz->setCurrentRow(0);
    w->AggregatNachschlagen();
    QCOMPARE(GotoAgrId, s.halle);
    QCOMPARE(GotoWatId, wat);
    w->SgAnz->setCurrentRow(1);
    w->AggregatNachschlagen();
    QCOMPARE(GotoAgrId, -1);
    QCOMPARE(GotoWatId, 0);
}

namespace {
// The texts a chart draws, as its scene holds them: titles, axis labels, legend.
QStringList gezeichnet(const QGraphicsView &chart)
{
    QStringList texte;
    for (const QGraphicsItem *item : chart.scene()->items())
        if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item); text && text->isVisible())
            texte << text->toPlainText();
        else if (const auto *einfach = dynamic_cast<const QGraphicsSimpleTextItem *>(item); einfach && einfach->isVisible())
            texte << einfach->text();
    return texte;
}
} // namespace

// In the work area of an office screen of 1280 x 800 each year chart writes every year under
// its bars whole.
void TestDashboardWindows::dashboardJahreAufEinemBueroschirm()
{
    StatSite s(am(2025, 6, 15));
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 1), .soll = am(2025, 2, 25), .intStd = 2.4});
    auto w = openModuleWindow<TDashBoardDlg>(25);
    w->resize(1000, 640);
    QCoreApplication::processEvents();
    for (CategoryChart *chart : {w->Chart1, w->Chart2, w->Chart3}) {
        QTRY_VERIFY(chart->isVisible());
        const QStringList texte = gezeichnet(*chart);
        for (int jahr = 2020; jahr <= 2026; ++jahr)
            QVERIFY2(texte.contains(QString::number(jahr)), qPrintable(chart->objectName() + ": " + texte.join(" | ")));
    }
}

void TestDashboardWindows::dashboardDiagramme()
{
    StatSite s(am(2025, 6, 15));
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 1), .soll = am(2025, 2, 25), .intStd = 2.4});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2024, 3, 1), .soll = am(2024, 3, 1), .intStd = 1});
    s.order({.agr = s.pumpe, .herkunft = 11, .ist = am(2023, 3, 1), .intStd = 1.2});
    auto w = openModuleWindow<TDashBoardDlg>(25);
    QCOMPARE(w->CB2->itemText(0), QString("1995"));
    QCOMPARE(w->CB2->currentText(), QString("2025"));
    QCOMPARE(w->Chart1->categories().first(), QString("2020"));
    QCOMPARE(w->Chart1->categories().last(), QString("2026"));
    QCOMPARE(werte(*w->Chart1), (QList<double>{0, 0, 0, 0, 1, 1, 0}));
    QCOMPARE(werte(*w->Chart2), (QList<double>{0, 0, 0, 1, 0, 0, 0}));
    QCOMPARE(werte(*w->Chart3), (QList<double>{0, 0, 0, 1, 1, 2, 0}));
    // Whole numbers on the value axis: one tick per order or hour, not fractions of one.
    QCOMPARE(w->Chart1->valueAxis()->max() - w->Chart1->valueAxis()->min() + 1,
             double(w->Chart1->valueAxis()->tickCount()));
    QCOMPARE(w->Chart3->valueAxis()->max() - w->Chart3->valueAxis()->min() + 1,
             double(w->Chart3->valueAxis()->tickCount()));

    const QList<QLineSeries *> linien = ::linien(*w->Chart4);
    QCOMPARE(linien.size(), 5);
    QCOMPARE(linien[0]->name(), QString("Jahr 2025"));
    QCOMPARE(linien[0]->pen().width(), 7);
    QCOMPARE(linien[0]->color(), QColor(0, 255, 0));
    QCOMPARE(linien[1]->name(), QString("Jahr 2024"));
    QCOMPARE(linien[1]->color(), QColor(128, 255, 255));
    QCOMPARE(linien[4]->name(), QString("Jahr 2021"));
    QCOMPARE(linien[4]->color(), QColor(255, 255, 0));
    // Week 1 on an axis from week -1.
    QCOMPARE(linien[0]->points(), (QList<QPointF>{{2, 1}}));

    w->MnuProzent->trigger();
    QVERIFY(w->Chart4->title().endsWith("Ausführung von Wartungen in %"));
    QCOMPARE(w->bild(4).prozent, true);

    w->CB2->setCurrentText("1995");
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->Chart1->categories().mid(1, 5), (QStringList{"1991", "1992", "1993", "1994", "1995"}));
}

// The window shows its two lists at once and the chosen year's bars as soon as they are
// summed; the four years before it follow, and the charts are then what the whole read drew.
void TestDashboardWindows::dashboardOeffnetVorDenDiagrammen()
{
    StatSite s(am(2025, 6, 15));
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 1), .soll = am(2025, 2, 25), .intStd = 2.4});
    s.order({.agr = s.pumpe, .herkunft = 11, .ist = am(2023, 3, 1), .intStd = 1.2});
    s.order({.agr = s.pumpe, .status = 1, .herkunft = 11, .text = "Leck"});
    // The earlier years' statement waits in the worker until the chosen year has been
    // looked at; the window's own thread runs no statement meanwhile.
    QSemaphore frueheJahre;
    const QVariant ab2021 = QDateTime(QDate(2021, 1, 1), QTime(0, 0));
    Db::setStatementObserver([&](const QString &, const QVariantList &params) {
        if (params.contains(ab2021))
            frueheJahre.acquire();
    });
    AktModul = 25;
    TDashBoardDlg w;
    // Before the window goes, which waits for its read.
    const auto aus = qScopeGuard([&] {
        frueheJahre.release();
        Db::setStatementObserver({});
    });
    w.resize(1200, 800);
    w.show();
    w.FormActivate();
    QCOMPARE(BackgroundReads::pending(), 1);
    QCOMPARE(spalte(*w.SgStoe, TDashBoardDlg::ColText), QStringList{"Leck"});
    QCOMPARE(w.cursor().shape(), Qt::BusyCursor);

    QTRY_COMPARE(werte(*w.Chart1), (QList<double>{0, 0, 0, 0, 0, 1, 0}));
    QCOMPARE(w.Chart1->categories().first(), QString("2020"));
    QCOMPARE(werte(*w.Chart2), (QList<double>{0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(werte(*w.Chart3), (QList<double>{0, 0, 0, 0, 0, 2, 0}));
    QCOMPARE(BackgroundReads::pending(), 1);
    QCOMPARE(w.cursor().shape(), Qt::BusyCursor);

    frueheJahre.release();
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w.Chart1->categories().first(), QString("2020"));
    QCOMPARE(werte(*w.Chart1), (QList<double>{0, 0, 0, 0, 0, 1, 0}));
    QCOMPARE(werte(*w.Chart2), (QList<double>{0, 0, 0, 1, 0, 0, 0}));
    QCOMPARE(werte(*w.Chart3), (QList<double>{0, 0, 0, 1, 0, 2, 0}));
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
}

// A chart zoomed while another year is read shows that year: the zoom waits for the read.
void TestDashboardWindows::dashboardZoomWaehrendDesLesens()
{
    StatSite s(am(2025, 6, 15));
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 1), .intStd = 1});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2021, 3, 1), .intStd = 1});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2021, 4, 1), .intStd = 1});
    auto w = openModuleWindow<TDashBoardDlg>(25);
    w->CB2->setCurrentText("2022");
    QCOMPARE(BackgroundReads::pending(), 1);
    int jahr = 0;
    QStringList jahre;
    QList<double> anzahl;
    QVERIFY(opens<TGraphZoomDlg>([&] { w->Zoomen(1); }, [&](TGraphZoomDlg &zoom) {
        jahr = zoom.bild().daten.jahr;
        jahre = zoom.Chart4->categories();
        anzahl = werte(*zoom.Chart4);
    }));
    QCOMPARE(BackgroundReads::pending(), 0);
    QCOMPARE(jahr, 2022);
    QCOMPARE(jahre.first(), QString("2017"));
    QCOMPARE(anzahl, (QList<double>{0, 0, 0, 0, 2, 0, 0}));
    QCOMPARE(werte(*w->Chart1), anzahl);
}

// Counts or shares are two drawings of the same read: switched with the data at hand,
// nothing is read; switched while a read runs, the read's charts come in the chosen mode.
void TestDashboardWindows::dashboardAnzeigeart()
{
    StatSite s(am(2025, 6, 15));
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 1), .soll = am(2025, 2, 25)});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 1), .soll = am(2025, 3, 1)});
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2024, 3, 1), .soll = am(2024, 3, 1)});
    auto w = openModuleWindow<TDashBoardDlg>(25);
    QCOMPARE(linien(*w->Chart4).value(0)->points(), (QList<QPointF>{{1, 1}, {2, 1}}));

    QStringList gelesen;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) { gelesen << sql; });
    const auto aus = qScopeGuard([] { Db::setStatementObserver({}); });
    w->MnuProzent->trigger();
    QCOMPARE(BackgroundReads::pending(), 0);
    QCOMPARE(gelesen, QStringList());
    QVERIFY(w->Chart4->title().endsWith("Ausführung von Wartungen in %"));
    QCOMPARE(linien(*w->Chart4).value(0)->points(), (QList<QPointF>{{1, 50}, {2, 50}}));

    w->CB2->setCurrentText("2024");
    w->MnuAbsolut->trigger();
    QVERIFY(backgroundReadsEnded());
    QVERIFY(w->Chart4->title().endsWith("Ausführung von Wartungen absolut"));
    const QLineSeries *letztes = linien(*w->Chart4).value(0);
    QCOMPARE(letztes->name(), QString("Jahr 2024"));
    QCOMPARE(letztes->points(), (QList<QPointF>{{1, 1}}));
}

// The editor gets the user's right to change work orders, not an edit right of its own;
// the list is read again with the order selected.
void TestDashboardWindows::dashboardEditorRecht()
{
    StatSite s(am(2025, 6, 15));
    // The editor works on the maintenance and contact modules of the program.
    TDBWat wat{s.db()};
    TDBKon kon{s.db()};
    DBWat = &wat;
    DBKon = &kon;
    const auto weg = qScopeGuard([] {
        DBWat = nullptr;
        DBKon = nullptr;
    });
    MenTab[19].MenRw = false;
    s.order({.agr = s.pumpe, .status = 1, .herkunft = 11, .text = "Leck"});
    const int zweite = s.order({.agr = s.halle, .status = 1, .herkunft = 11, .text = "Riss"});
    auto w = openModuleWindow<TDashBoardDlg>(25);
    QCOMPARE(w->SgStoe->rowCount(), 2);
    int geoeffnet = 0;
    bool rw = true;
    QVERIFY(opens<WorkOrderDialog>([&] { w->Oeffnen(w->SgStoe, 1); }, [&](WorkOrderDialog &editor) {
        geoeffnet = editor.AktWalId;
        rw = editor.Rw;
    }));
    QCOMPARE(geoeffnet, zweite);
    QCOMPARE(rw, false);
    QCOMPARE(w->SgStoe->value(w->SgStoe->currentRow(), TDashBoardDlg::ColWalId).toInt(), zweite);

    // An order another workstation deleted meanwhile opens nothing; the list is read again.
    s.db().exec("delete from WalDaten where Wal_Id = ?", {zweite});
    QVERIFY(!opens<QDialog>([&] { w->Oeffnen(w->SgStoe, 1); }));
    QCOMPARE(w->SgStoe->rowCount(), 1);
}

// Both lists show every column without scrolling sideways: on a large screen with every
// header whole, on a small office screen with the image, date and staff columns whole and
// the item and text sharing what they leave.
void TestDashboardWindows::dashboardSpaltenGanz_data()
{
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<bool>("nebeneinander");
    QTest::newRow("1280 x 800 screen") << QSize(1000, 700) << false;
    QTest::newRow("1600 x 1000 screen") << QSize(1320, 900) << true;
}

void TestDashboardWindows::dashboardSpaltenGanz()
{
    QFETCH(QSize, groesse);
    QFETCH(bool, nebeneinander);
    StatSite s(am(2025, 6, 15));
    auto w = openModuleWindow<TDashBoardDlg>(25);
    w->resize(groesse);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
    for (ListGrid *grid : {w->SgStoe, w->SgWal}) {
        const QFontMetrics kopf = grid->horizontalHeader()->fontMetrics();
        const int rand = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid);
        int belegt = 0;
        for (int c = TDashBoardDlg::ColBild; c <= TDashBoardDlg::ColMitarbeiter; ++c) {
            const QString titel = grid->column(c).caption;
            const bool name = c == TDashBoardDlg::ColAggregat || c == TDashBoardDlg::ColText;
            QVERIFY2((name && !nebeneinander) || kopf.horizontalAdvance(titel) + rand <= grid->columnWidth(c),
                     qPrintable(QString("%1: %2 px").arg(titel).arg(grid->columnWidth(c))));
            belegt += grid->columnWidth(c);
        }
        QVERIFY2(belegt <= grid->viewport()->width(),
                 qPrintable(QString("%1 px in %2 px").arg(belegt).arg(grid->viewport()->width())));
    }
}

// The watched list shows its first orders at once and the rest as it arrives. Copying the whole
// list before then waits for it; once it is there, the list and its columns are those of the
// whole list, and an order after the first ones is found and selected.
void TestDashboardWindows::dashboardUeberwachteNachDenErsten()
{
    StatSite s(am(2025, 6, 15, 9));
    s.db().exec("update AgrDaten set Agr_Bezeichnung = ? where Agr_Id = ?",
                {"Sicherheitsbeleuchtung Bettenhaus Nordflügel", s.halle});
    const int wat = insertRow(s.db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_UbwMax"}, {s.pumpe, "Filter", "1"});
    constexpr int Auftraege = 130;
    constexpr int ImRest = 120;
    int imRest = 0;
    for (int i = 0; i < Auftraege; ++i) {
        const int id = s.order({.agr = i == ImRest ? s.halle : s.pumpe, .status = 1 + i % 3, .soll = am(2025, 6, 1),
                                .watId = wat});
        s.db().exec("update WalDaten set Wal_MaxDatum = ? where Wal_Id = ?", {am(2025, 6, 1).addDays(i / 4), id});
        if (i == ImRest)
            imRest = id;
    }
    QStringList ganz;
    for (const DashboardAuftrag &a : UeberwachteWartungen(s.db(), Clock::today()))
        ganz << QString::number(a.walId);

    // The rest waits in the worker until the window stands with the first orders.
    QSemaphore rest;
    std::atomic_bool gehalten = false;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) {
        if (QThread::currentThread() != qApp->thread() && sql.contains("Wat_UbwMax") && !gehalten.exchange(true))
            rest.acquire();
    });
    auto w = openModuleWindowWhileReading<TDashBoardDlg>(25);
    // Before the window goes, which waits for its reads.
    const auto aus = qScopeGuard([&] {
        rest.release();
        Db::setStatementObserver({});
    });
    QCOMPARE(w->SgWal->rowCount(), 100);
    QVERIFY(!w->SgWal->rows().isComplete());
    QCOMPARE(BackgroundReads::pending(), 2);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
    QCOMPARE(w->SgWal->rowCount(), 100);

    // The list's last order, not the last of the first ones.
    rest.release();
    w->SgWal->setCurrentRow(0);
    QTest::keyClick(w->SgWal, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w->SgWal->currentRow(), Auftraege - 1);
    QTest::keyClick(w->SgWal, Qt::Key_C, Qt::ControlModifier);
    const QStringList kopie = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(kopie.size(), 2);
    QVERIFY2(kopie[1].contains("\t03.07.2025\t"), qPrintable(kopie[1]));

    QVERIFY(backgroundReadsEnded());
    QCOMPARE(spalte(*w->SgWal, TDashBoardDlg::ColWalId), ganz);
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    const QList<int> breiten{w->SgWal->columnWidth(TDashBoardDlg::ColAggregat),
                             w->SgWal->columnWidth(TDashBoardDlg::ColText)};
    w->resize(w->width() + 40, w->height());
    QCoreApplication::processEvents();
    w->resize(w->width() - 40, w->height());
    QCoreApplication::processEvents();
    QCOMPARE((QList<int>{w->SgWal->columnWidth(TDashBoardDlg::ColAggregat),
                         w->SgWal->columnWidth(TDashBoardDlg::ColText)}),
             breiten);

    w->WartungenLaden(imRest);
    QCOMPARE(w->SgWal->value(w->SgWal->currentRow(), TDashBoardDlg::ColWalId).toInt(), imRest);
    QVERIFY(backgroundReadsEnded());
}

// The texts grow once, by the rounded ratio of the widths times 0.75.
void TestDashboardWindows::zoom()
{
    StatSite s(am(2025, 6, 15));
    auto w = openModuleWindow<TDashBoardDlg>(25);
    TGraphZoomDlg zoom;
    zoom.OldWidth = 200;
    zoom.resize(800, 600);
    zoom.setBild(w->bild(1));
    const qreal titel = zoom.Chart4->chart()->titleFont().pointSizeF();
    const qreal achse = zoom.Chart4->valueAxis()->labelsFont().pointSizeF();
    zoom.show();
    const int a = qRound(zoom.Chart4->width() / 200.0 * 0.75);
    QVERIFY(a > 0);
    QCOMPARE(zoom.Chart4->chart()->titleFont().pointSizeF(), titel + a);
    QCOMPARE(zoom.Chart4->valueAxis()->labelsFont().pointSizeF(), achse + a);
    zoom.hide();
    zoom.show();
    QCOMPARE(zoom.Chart4->chart()->titleFont().pointSizeF(), titel + a);
    QCOMPARE(zoom.Chart4->title(), w->Chart1->title());
}

// The bitmap gets its extension and is a BMP; a file that cannot be written is reported.
void TestDashboardWindows::bitmap()
{
    StatSite s(am(2025, 6, 15));
    auto w = openModuleWindow<TDashBoardDlg>(25);
    TGraphZoomDlg zoom;
    zoom.resize(600, 400);
    zoom.setBild(w->bild(2));
    QTemporaryDir dir;
    {
        FileAnswers answers({dir.filePath("Graphik"), dir.filePath("Zweite.Bmp"), dir.filePath("fehlt/Bild")});
        zoom.BitmapSpeichern();
        zoom.BitmapSpeichern();
        zoom.BitmapSpeichern();
        QCOMPARE(answers.asked[0].filter, QString("Bitmap|*.bmp"));
    }
    QFile bmp(dir.filePath("Graphik.bmp"));
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    QCOMPARE(bmp.read(2), QByteArray("BM"));
    QVERIFY(QFile::exists(dir.filePath("Zweite.Bmp")));
    QCOMPARE(s.messages.texts().size(), 1);
    QVERIFY(s.messages.texts()[0].contains(QDir::toNativeSeparators(dir.filePath("fehlt/Bild.bmp"))));
    QCOMPARE(zoom.Chart4->chart()->backgroundBrush().color(), DashboardHintergrund());
}

// One landscape page "Graphik" with the chart and the footer; the zoom chart keeps its look.
void TestDashboardWindows::drucken()
{
    StatSite s(am(2025, 6, 15));
    PrintForms forms;
    s.order({.agr = s.pumpe, .herkunft = 1, .ist = am(2025, 3, 1), .soll = am(2025, 2, 25)});
    auto w = openModuleWindow<TDashBoardDlg>(25);
    TGraphZoomDlg zoom;
    zoom.OldWidth = w->Chart1->width();
    zoom.resize(800, 600);
    zoom.setBild(w->bild(4));
    zoom.show();
    QTest::qWait(50);
    const QString vorher = bildschirm(*zoom.Chart4);
    PageStore &pp = *PrnPrevDlg->PP1;
    pp.Clear();
    pp.setDirectPrint(false);
    GraphikDrucken(zoom.bild());
    QCOMPARE(pp.TotalPages(), 1);
    const Page &page = pp.page(1);
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    QCOMPARE(pp.title(), QString("Graphik"));
    const PageItem *bild = nullptr;
    for (const PageItem &item : page.items)
        if (item.kind == PageItemKind::Picture)
            bild = &item;
    QVERIFY(bild);
    QCOMPARE(bild->rect, QRect(PrnLinks, PrnOben, PrnRechts - 120 - PrnLinks, PrnUnten - 200 - PrnOben));
    QVERIFY(page.findText("Seite  1/1"));
    const QString folder = qEnvironmentVariable("VEXA_PRINT_PNG");
    if (!folder.isEmpty())
        renderPageImage(page, 100).save(folder + "/GraphikDrucken.png");
    QCOMPARE(bildschirm(*zoom.Chart4), vorher);
}

VEXA_TEST_MAIN(TestFaelligkeit, TestDashboardDaten, TestDashboardWindows)

#include "tst_dashboard.moc"
