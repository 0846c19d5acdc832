/*
 * Checks how maintenance orders are generated, at three levels: the due rules on plain task
 * values, whole runs on a test database, and the dialogs driven as a user would. A Site builds
 * departments, items and a clock; its helpers store tasks and readings, start a run up to a chosen
 * day and read back the orders and the advanced tasks. The expected dates follow from intervals in
 * days and a reference day, the midnight after the chosen one. Rows must be stored before the run
 * that should find them, and before the dialog that should list them is created.
 */
#include "DBVexaProf.h"
#include "DmWatDb.h"
#include "FixedClock.h"
#include "GenInfDialog.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "OtherWorkstation.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WalGenDialog.h"
#include "WalGenEngine.h"
#include "WalGenRules.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Midnight of the given day. Due dates are compared as date and time, so using one time of day
// lets the tests compare whole QDateTime values.
QDateTime tag(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Turns a braced list into a QList. A bare braced list cannot follow the << of a data row, and in
// QCOMPARE its commas would split the macro's arguments.
QList<QDate> tage(std::initializer_list<QDate> list)
{
    return QList<QDate>(list);
}

// A task counted by operating hours. The last value is set one interval before the next, so a
// check that is not due must leave exactly that pair: next 1101 with interval 500 gives last 601.
// Type 3 needs its dates set by the caller as well.
WatWerte zaehlerAufgabe(int intervall, std::optional<int> fenster, qint64 naechster, int typ = 1)
{
    WatWerte t;
    t.intvTyp = typ;
    t.intvStd = intervall;
    t.vwzStd = fenster;
    t.lWartStd = naechster - intervall;
    t.nWartStd = naechster;
    return t;
}

// The counterpart in days: the last date is the next one minus the interval. The counter fields
// are left alone, so a test can pass no reading at all.
WatWerte zeitAufgabe(int intervall, std::optional<int> fenster, const QDateTime &naechster, int typ = 2)
{
    WatWerte t;
    t.intvTyp = typ;
    t.intvZeit = intervall;
    t.vwzZeit = fenster;
    t.lWartDatum = naechster.addDays(-intervall);
    t.nWartDatum = naechster;
    return t;
}

// One department "Haustechnik" with the item "Pumpe", a second department "Lüftung" with the
// item "Monoblock", and a clock in December 2026.
struct Site
{
    // Members are initialised in the order they stand: the database, the reference to it, the
    // clock, then the rows. An item needs the id of its department, so moving it above that
    // department would store an uninitialised number.
    TestDatabase tdb;
    Db &db = tdb.db();
    // The log's date, the year 2026 in the order references and the day the dialog falls back to
    // are all expected from this moment.
    FixedClock clock{QDateTime(QDate(2026, 12, 10), QTime(10, 0))};
    int haustechnik = insertRow(db, "GrpDaten", {"Grp_Name"}, {"Haustechnik"});
    int lueftung = insertRow(db, "GrpDaten", {"Grp_Name"}, {"Lüftung"});
    int pumpe = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_GrpId"}, {1, "Pumpe", haustechnik});
    int monoblock =
        insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_GrpId"}, {1, "Monoblock", lueftung});

    // Stores a task and returns its id. It belongs to the pump unless agrId names another item. An
    // empty fenster or ober is stored as null, meaning no window of its own and no superior.
    int zeit(const QDateTime &naechster, int intervall, const QVariant &fenster = {}, int typ = 2,
             const QVariant &ober = {}, int agrId = 0)
    {
        return insertRow(db, "WatDaten",
                         {"Wat_Bezeichnung", "Wat_AgrId", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_VwzZeit",
                          "Wat_LWartDatum", "Wat_NWartDatum", "Wat_UWatId"},
                         {"Filter", agrId ? agrId : pumpe, typ, intervall, fenster, naechster.addDays(-intervall),
                          naechster, ober});
    }

    // Stores a task counted by hours on the pump. For type 3 the caller adds a last day and an
    // interval in days, where 0 is stored as null. No next date is stored, so one found after a
    // run was computed by that run.
    int zaehler(qint64 naechster, int intervall, const QVariant &fenster = {}, int typ = 1,
                const QVariant &ober = {}, const QVariant &letzterTag = {}, int intervallTage = 0)
    {
        return insertRow(db, "WatDaten",
                         {"Wat_Bezeichnung", "Wat_AgrId", "Wat_IntvTyp", "Wat_IntvStd", "Wat_VwzStd",
                          "Wat_LWartStd", "Wat_NWartStd", "Wat_LWartDatum", "Wat_IntvZeit", "Wat_UWatId"},
                         {"Lager", pumpe, typ, intervall, fenster, naechster - intervall, naechster, letzterTag,
                          intervallTage ? QVariant(intervallTage) : QVariant(), ober});
    }

    // Inserts the reading as 0 and then overwrites it through writePastTheRange, so the same
    // helper can also store 3e9 or 1e300, which a task's counter columns cannot hold.
    void ablesung(int agrId, double wert)
    {
        const int zwnId = insertRow(db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {agrId, 0.0, tag(2026, 12, 1)});
        writePastTheRange(db, "ZwnDaten", "Zwn_Zaehler", zwnId, wert);
    }

    // Department 0 stands for items without one. The user's name carries a quote, so a log
    // statement that pasted it into its SQL text would break. The callback is called during the
    // run and cancels it by returning false.
    WalGenErgebnis generiere(const QDate &bis, bool nachholen, const QList<int> &abteilungen,
                             const WalGenEngine::Fortschritt &fortschritt = {})
    {
        WalGenAuftrag a;
        a.bisDatum = bis;
        a.nachholen = nachholen;
        a.abteilungen = abteilungen;
        a.bearbeiter = QStringLiteral("O'Brien");
        return WalGenEngine(db).run(a, fortschritt);
    }
    // The usual run, with both departments and 0, so no task is left out because of its department
    // and the log gets three department rows.
    WalGenErgebnis generiere(const QDate &bis, bool nachholen = false)
    {
        return generiere(bis, nachholen, {0, haustechnik, lueftung});
    }

    // Due dates of the task's orders, sorted by order id. Comparing them with a list therefore
    // also checks that catch-up wrote the orders in date order.
    QList<QDate> soll(int watId)
    {
        QList<QDate> d;
        for (const DbRow &r : db.rows("select Wal_SollDatum from WalDaten where Wal_WatId = ? order by Wal_Id", {watId}))
            d << r.at(0).toDate();
        return d;
    }
    // The id must belong to a stored task, as the row is dereferenced directly.
    DbRow task(int watId) { return *db.row("select * from WatDaten where Wat_Id = ?", {watId}); }
    int orders() { return db.value("select count(*) from WalDaten").toInt(); }
};

} // namespace

// The due check, the windows and the sub-task step on task values, without a database.
class TestWalGenRules : public QObject
{
    Q_OBJECT
private slots:
    // A window of its own is capped at 49 % of the interval, rounded down: 9 of 10 becomes 4.
    // Without one a top-level task has 0, and a sub-task an eighth of its interval, where a half
    // goes to the even number. Staying below half the interval keeps the windows of two successive
    // due points apart.
    void windows_data()
    {
        QTest::addColumn<QVariant>("vorwarnung");
        QTest::addColumn<int>("intervall");
        QTest::addColumn<int>("fenster");
        QTest::addColumn<int>("unterFenster");
        QTest::newRow("none") << QVariant() << 30 << 0 << 4;
        QTest::newRow("cut to 49 %") << QVariant(9) << 10 << 4 << 4;
        QTest::newRow("own window") << QVariant(10) << 30 << 10 << 10;
        QTest::newRow("I 20: an eighth is 2.5, to even 2") << QVariant() << 20 << 0 << 2;
        QTest::newRow("I 60: 7.5 to 8") << QVariant() << 60 << 0 << 8;
        QTest::newRow("I 100: 12.5 to 12") << QVariant() << 100 << 0 << 12;
        QTest::newRow("I 100, own 80 cut to 49") << QVariant(80) << 100 << 49 << 49;
    }
    void windows()
    {
        QFETCH(QVariant, vorwarnung);
        QFETCH(int, intervall);
        QFETCH(int, fenster);
        QFETCH(int, unterFenster);
        // An empty value becomes nullopt, which keeps "no window" apart from a window of 0.
        const auto v = vorwarnung.isNull() ? std::nullopt : std::optional<int>(vorwarnung.toInt());
        QCOMPARE(WalGenRules::fenster(v, intervall), fenster);
        QCOMPARE(WalGenRules::unterFenster(v, intervall), unterFenster);
    }

    // Due when next <= reading + window. With catch-up the task steps on from its due value, to
    // last 1100 and next 1600; without it, it restarts from the reading, at 1000 and 1500. With
    // umgekehrt the window lies behind the due value: next + window <= reading.
    void counter_data()
    {
        QTest::addColumn<int>("intervall");
        QTest::addColumn<QVariant>("vorwarnung");
        QTest::addColumn<qint64>("naechster");
        QTest::addColumn<double>("ablesung");
        QTest::addColumn<bool>("nachholen");
        QTest::addColumn<bool>("umgekehrt");
        QTest::addColumn<bool>("faellig");
        QTest::addColumn<qint64>("letzter");
        QTest::addColumn<qint64>("neuer");
        QTest::newRow("next = reading + window, catch-up") << 500 << QVariant(100) << qint64(1100) << 1000.0 << true
                                                           << false << true << qint64(1100) << qint64(1600);
        QTest::newRow("next = reading + window") << 500 << QVariant(100) << qint64(1100) << 1000.0 << false << false
                                                 << true << qint64(1000) << qint64(1500);
        // 1101 is more than 1000 + 100. The expected values are those zaehlerAufgabe set, so a
        // check that is not due must leave the task as it was.
        QTest::newRow("one beyond the window") << 500 << QVariant(100) << qint64(1101) << 1000.0 << true << false
                                               << false << qint64(601) << qint64(1101);
        QTest::newRow("interval 1 never") << 1 << QVariant() << qint64(10) << 1000.0 << false << false << false
                                          << qint64(9) << qint64(10);
        // The 49 % cap holds here too: with 4 instead of 9, 104 is the last value due at a reading
        // of 100, and 105 in the next row is not.
        QTest::newRow("window 9 of 10 acts as 4") << 10 << QVariant(9) << qint64(104) << 100.0 << false << false
                                                  << true << qint64(100) << qint64(110);
        QTest::newRow("window 9 of 10: 105 not") << 10 << QVariant(9) << qint64(105) << 100.0 << false << false
                                                 << false << qint64(95) << qint64(105);
        // With the window behind, 100 + 5 is the first reading that makes it due. The task then
        // restarts from that reading: 105, and 20 later 125.
        QTest::newRow("orphan: due at 105") << 20 << QVariant(5) << qint64(100) << 105.0 << false << true << true
                                            << qint64(105) << qint64(125);
        QTest::newRow("orphan: not at 104") << 20 << QVariant(5) << qint64(100) << 104.0 << false << true << false
                                            << qint64(80) << qint64(100);
        QTest::newRow("orphan without window at 100") << 20 << QVariant() << qint64(100) << 100.0 << false << true
                                                      << true << qint64(100) << qint64(120);
    }
    void counter()
    {
        QFETCH(int, intervall);
        QFETCH(QVariant, vorwarnung);
        QFETCH(qint64, naechster);
        QFETCH(double, ablesung);
        QFETCH(bool, nachholen);
        QFETCH(bool, umgekehrt);
        QFETCH(bool, faellig);
        QFETCH(qint64, letzter);
        QFETCH(qint64, neuer);
        WatWerte t = zaehlerAufgabe(intervall,
                                    vorwarnung.isNull() ? std::nullopt : std::optional<int>(vorwarnung.toInt()),
                                    naechster);
        // The check changes the task it is given, so the comparisons after it read the outcome
        // from t.
        QCOMPARE(WalGenRules::pruefeFaelligkeit(t, ablesung, tag(2027, 1, 1), nachholen, umgekehrt), faellig);
        QCOMPARE(*t.lWartStd, letzter);
        QCOMPARE(*t.nWartStd, neuer);
    }

    // A date is due when it lies before the reference day. For a run up to 31 March that day is 1
    // April, so a task due on 1 April itself has to wait.
    void time_data()
    {
        QTest::addColumn<int>("intervall");
        QTest::addColumn<QDateTime>("naechster");
        QTest::addColumn<int>("typ");
        QTest::addColumn<bool>("faellig");
        const QDateTime h = tag(2027, 4, 1); // generated up to 31 March
        QTest::newRow("due 31 Mar") << 30 << tag(2027, 3, 31) << 2 << true;
        QTest::newRow("due 1 Apr") << 30 << h << 2 << false;
        QTest::newRow("interval 1 never") << 1 << tag(2027, 1, 1) << 2 << false;
        QTest::newRow("counter type ignores dates") << 30 << tag(2027, 1, 1) << 1 << false;
    }
    void time()
    {
        QFETCH(int, intervall);
        QFETCH(QDateTime, naechster);
        QFETCH(int, typ);
        QFETCH(bool, faellig);
        WatWerte t = zeitAufgabe(intervall, std::nullopt, naechster, typ);
        // No reading is passed: a task by days must not depend on one.
        QCOMPARE(WalGenRules::pruefeFaelligkeit(t, std::nullopt, tag(2027, 4, 1), false, false), faellig);
    }

    // Type 3 due by its counter: the dates move to the reference day, the time branch does
    // not run in that check.
    void bothByCounter()
    {
        // The reading 1200 is past 1000, so the counter restarts at 1200. The dates restart from
        // the reference day, not from their old values: 1 April 2027 + 90 days is 30 June.
        WatWerte t = zaehlerAufgabe(500, std::nullopt, 1000, 3);
        t.intvZeit = 90;
        t.lWartDatum = tag(2026, 1, 1);
        t.nWartDatum = tag(2026, 4, 1);
        QVERIFY(WalGenRules::pruefeFaelligkeit(t, 1200.0, tag(2027, 4, 1), false, false));
        QCOMPARE(*t.lWartStd, qint64(1200));
        QCOMPARE(*t.lWartDatum, tag(2027, 4, 1));
        QCOMPARE(*t.nWartDatum, tag(2027, 6, 30));
    }

    // A sub-task goes along when its next date lies within its window on either side of the
    // superior's new last date, both ends included. Without a window of its own that is 2 days for
    // interval 20, 8 for 60 and 12 for 100, so the rows sit on and just past these edges.
    void subTask_data()
    {
        QTest::addColumn<int>("intervall");
        QTest::addColumn<int>("abstand"); // next due minus the superior's new last date, in days
        QTest::addColumn<bool>("faellig");
        QTest::newRow("I 20, +2") << 20 << 2 << true;
        QTest::newRow("I 20, -2") << 20 << -2 << true;
        QTest::newRow("I 20, +3") << 20 << 3 << false;
        QTest::newRow("I 60, -8") << 60 << -8 << true;
        QTest::newRow("I 60, -9") << 60 << -9 << false;
        QTest::newRow("I 100, +12") << 100 << 12 << true;
        QTest::newRow("I 100, +13") << 100 << 13 << false;
    }
    void subTask()
    {
        QFETCH(int, intervall);
        QFETCH(int, abstand);
        QFETCH(bool, faellig);
        // The superior's new last date, which a sub-task that goes along takes over. With interval
        // 20 and next 4 March it moves to last 2 March and next 22 March, and so falls into step
        // with the superior.
        const QDateTime r = tag(2027, 3, 2);
        WatWerte s = zeitAufgabe(intervall, std::nullopt, r.addDays(abstand));
        QCOMPARE(WalGenRules::pruefeUnteraufgabe(s, std::nullopt, r, tag(2027, 4, 1)), faellig);
        if (faellig) {
            QCOMPARE(*s.lWartDatum, r);
            QCOMPARE(*s.nWartDatum, r.addDays(intervall));
        }
    }

    // For the counter, the window is laid around the current reading instead of a date of the
    // superior.
    void subTaskByCounter_data()
    {
        QTest::addColumn<qint64>("naechster");
        QTest::addColumn<bool>("faellig");
        // I 100: window 12 around the reading 1000.
        QTest::newRow("c - w") << qint64(988) << true;
        QTest::newRow("c + w") << qint64(1012) << true;
        QTest::newRow("below") << qint64(987) << false;
        QTest::newRow("above") << qint64(1013) << false;
    }
    void subTaskByCounter()
    {
        QFETCH(qint64, naechster);
        QFETCH(bool, faellig);
        WatWerte s = zaehlerAufgabe(100, std::nullopt, naechster);
        QCOMPARE(WalGenRules::pruefeUnteraufgabe(s, 1000.0, tag(2027, 3, 2), tag(2027, 4, 1)), faellig);
    }

    // A superior counted by operating hours only has no last date: the sub-task's time
    // test is skipped, and one due by its counter takes the reference day, not day 0.
    void superiorWithoutDate()
    {
        // 30 December 1899 is day 0. If the missing date were read as day 0, the distance would be
        // 0 and the task would wrongly count as due.
        WatWerte zeitlich = zeitAufgabe(30, std::nullopt, tag(1899, 12, 30));
        QVERIFY(!WalGenRules::pruefeUnteraufgabe(zeitlich, std::nullopt, std::nullopt, tag(2027, 4, 1)));

        // The counter matches the reading exactly, so the task is due. Its old dates of January
        // 2026 give way to the reference day and the day 30 days later, 1 May 2027.
        WatWerte beides = zaehlerAufgabe(100, std::nullopt, 1000, 3);
        beides.intvZeit = 30;
        beides.lWartDatum = tag(2026, 1, 1);
        beides.nWartDatum = tag(2026, 1, 31);
        QVERIFY(WalGenRules::pruefeUnteraufgabe(beides, 1000.0, std::nullopt, tag(2027, 4, 1)));
        QCOMPARE(*beides.lWartDatum, tag(2027, 4, 1));
        QCOMPARE(*beides.nWartDatum, tag(2027, 5, 1));
    }

    // 8 February is 60 days after the clock's 10 December and 9 February is 61, so the question
    // starts beyond 60 days.
    void askForDate_data()
    {
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<bool>("fragen");
        QTest::newRow("08.02.2027") << QDate(2027, 2, 8) << false;
        QTest::newRow("09.02.2027") << QDate(2027, 2, 9) << true;
    }
    void askForDate()
    {
        QFETCH(QDate, datum);
        QFETCH(bool, fragen);
        QCOMPARE(WalGenRules::datumFragen(datum, QDateTime(QDate(2026, 12, 10), QTime(10, 0))), fragen);
    }
};

// Generation runs on a database.
class TestGeneration : public QObject
{
    Q_OBJECT
private slots:
    // With catch-up a type 2 task gets an order for each due date up to the chosen day. Without it
    // the missed dates fold into the latest: 1 January in steps of 30 days leads to 2 March.
    // geprueft includes the last check, which finds the task not due, and so is one more than the
    // orders in each row.
    void catchUp_data()
    {
        QTest::addColumn<QDateTime>("naechster");
        QTest::addColumn<QVariant>("fenster");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QDate>("bis");
        QTest::addColumn<bool>("nachholen");
        QTest::addColumn<QList<QDate>>("auftraege");
        QTest::addColumn<int>("geprueft");
        QTest::addColumn<QDate>("letzter");
        QTest::addColumn<QDate>("neuer");
        const QDate m2027(2027, 3, 31), m2028(2028, 3, 31);
        QTest::newRow("2027 catch-up")
            << tag(2027, 1, 1) << QVariant() << 2 << m2027 << true
            << tage({QDate(2027, 1, 1), QDate(2027, 1, 31), QDate(2027, 3, 2)}) << 4 << QDate(2027, 3, 2)
            << QDate(2027, 4, 1);
        QTest::newRow("2027") << tag(2027, 1, 1) << QVariant() << 2 << m2027 << false << tage({QDate(2027, 3, 2)})
                              << 2 << QDate(2027, 3, 2) << QDate(2027, 4, 1);
        // In a leap year 31 January + 30 days is 1 March instead of 2 March, which brings 31 March
        // into the period as a fourth order.
        QTest::newRow("2028 catch-up")
            << tag(2028, 1, 1) << QVariant() << 2 << m2028 << true
            << tage({QDate(2028, 1, 1), QDate(2028, 1, 31), QDate(2028, 3, 1), QDate(2028, 3, 31)}) << 5
            << QDate(2028, 3, 31) << QDate(2028, 4, 30);
        // The window does not change the fold, so the first order is still for 2 March. The next
        // check finds 1 April within the 10 days ahead and adds a second; 1 May is too far.
        QTest::newRow("window 10") << tag(2027, 1, 1) << QVariant(10) << 2 << m2027 << false
                                   << tage({QDate(2027, 3, 2), QDate(2027, 4, 1)}) << 3 << QDate(2027, 4, 1)
                                   << QDate(2027, 5, 1);
        QTest::newRow("window 10 catch-up")
            << tag(2027, 1, 1) << QVariant(10) << 2 << m2027 << true
            << tage({QDate(2027, 1, 1), QDate(2027, 1, 31), QDate(2027, 3, 2), QDate(2027, 4, 1)}) << 5
            << QDate(2027, 4, 1) << QDate(2027, 5, 1);
        QTest::newRow("type 3 does not catch up") << tag(2027, 1, 1) << QVariant() << 3 << m2027 << true
                                                  << tage({QDate(2027, 3, 2)}) << 2 << QDate(2027, 3, 2)
                                                  << QDate(2027, 4, 1);
        // The chosen day still belongs to the run. In the next row 1 April does not, and the task
        // keeps the dates zeit() stored, with 2 March being 1 April minus 30 days.
        QTest::newRow("due on the chosen day") << tag(2027, 3, 31) << QVariant() << 2 << m2027 << false
                                               << tage({QDate(2027, 3, 31)}) << 2 << QDate(2027, 3, 31)
                                               << QDate(2027, 4, 30);
        QTest::newRow("due the day after") << tag(2027, 4, 1) << QVariant() << 2 << m2027 << false << tage({}) << 1
                                           << QDate(2027, 3, 2) << QDate(2027, 4, 1);
    }
    void catchUp()
    {
        QFETCH(QDateTime, naechster);
        QFETCH(QVariant, fenster);
        QFETCH(int, typ);
        QFETCH(QDate, bis);
        QFETCH(bool, nachholen);
        QFETCH(QList<QDate>, auftraege);
        QFETCH(int, geprueft);
        QFETCH(QDate, letzter);
        QFETCH(QDate, neuer);
        Site site;
        const int watId = site.zeit(naechster, 30, fenster, typ);
        const WalGenErgebnis e = site.generiere(bis, nachholen);
        QVERIFY2(e.abgeschlossen, qPrintable(e.fehler));
        QCOMPARE(site.soll(watId), auftraege);
        QCOMPARE(e.stand.geprueft, geprueft);
        // The due count must match the stored orders, so a task counted as due that got no order
        // would show here.
        QCOMPARE(e.stand.faellig, int(auftraege.size()));
        const DbRow t = site.task(watId);
        QCOMPARE(t["Wat_LWartDatum"].toDate(), letzter);
        QCOMPARE(t["Wat_NWartDatum"].toDate(), neuer);
    }

    // The reading is 1000, the interval 500 and the window 100, so next values up to 1100 are due.
    // Catch-up from 600 takes 600 and 1100 and stops at 1600. Its orders carry the due value, even
    // 1100, which the counter has not reached; without catch-up the order carries the reading.
    void counterTask_data()
    {
        QTest::addColumn<qint64>("naechster");
        QTest::addColumn<bool>("nachholen");
        QTest::addColumn<int>("auftraege");
        QTest::addColumn<qint64>("letzter");
        QTest::addColumn<qint64>("neuer");
        QTest::addColumn<QList<qint64>>("sollZaehler"); // each order's due reading
        QTest::newRow("1100 catch-up") << qint64(1100) << true << 1 << qint64(1100) << qint64(1600)
                                       << QList<qint64>{1100};
        QTest::newRow("600 catch-up, twice and ahead of the reading")
            << qint64(600) << true << 2 << qint64(1100) << qint64(1600) << QList<qint64>{600, 1100};
        QTest::newRow("1100") << qint64(1100) << false << 1 << qint64(1000) << qint64(1500) << QList<qint64>{1000};
        QTest::newRow("1101") << qint64(1101) << false << 0 << qint64(601) << qint64(1101) << QList<qint64>{};
    }
    void counterTask()
    {
        QFETCH(qint64, naechster);
        QFETCH(bool, nachholen);
        QFETCH(int, auftraege);
        QFETCH(qint64, letzter);
        QFETCH(qint64, neuer);
        Site site;
        site.ablesung(site.pumpe, 1000);
        const int watId = site.zaehler(naechster, 500, 100);
        QVERIFY(site.generiere(QDate(2027, 3, 31), nachholen).abgeschlossen);
        QCOMPARE(int(site.soll(watId).size()), auftraege);
        QCOMPARE(site.task(watId)["Wat_LWartStd"].toLongLong(), letzter);
        QCOMPARE(site.task(watId)["Wat_NWartStd"].toLongLong(), neuer);
        QList<qint64> gemerkt;
        for (const DbRow &r : site.db.rows("select Wal_SollZaehler from WalDaten where Wal_WatId = ? order by Wal_Id",
                                           {watId}))
            gemerkt << r.at(0).toLongLong();
        // QTEST compares with the named column of the current data row, so that column needs no
        // QFETCH.
        QTEST(gemerkt, "sollZaehler");
    }

    // A task whose item was deleted gets no order and is not counted.
    void deletedItemSkipped()
    {
        Site site;
        // Item 4711 does not exist. The task must also stay at 1 January, since advancing it
        // without an order would lose that due date.
        const int watId = site.zeit(tag(2027, 1, 1), 30, {}, 2, {}, 4711);
        const WalGenErgebnis e = site.generiere(QDate(2027, 3, 31));
        QVERIFY(e.abgeschlossen);
        QCOMPARE(site.orders(), 0);
        QCOMPARE(e.stand.geprueft, 0);
        QCOMPARE(site.task(watId)["Wat_NWartDatum"].toDate(), QDate(2027, 1, 1));
    }

    // The numbers are positions, not ids, because the ids do not exist until the test function has
    // built its Site.
    void departments_data()
    {
        QTest::addColumn<QList<int>>("angehakt"); // 0 none, 1 Haustechnik, 2 Lüftung, 3 no department
        QTest::addColumn<QList<int>>("erzeugt");
        QTest::newRow("none") << QList<int>{} << QList<int>{};
        QTest::newRow("Haustechnik") << QList<int>{1} << QList<int>{1};
        QTest::newRow("without department") << QList<int>{3} << QList<int>{3};
        QTest::newRow("all") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
    }
    void departments()
    {
        QFETCH(QList<int>, angehakt);
        QFETCH(QList<int>, erzeugt);
        Site site;
        // One task for each position: the pump in Haustechnik, the monoblock in Lüftung, and item
        // 1, which belongs to no department.
        const QList<int> tasks{site.zeit(tag(2027, 1, 1), 30), site.zeit(tag(2027, 1, 1), 30, {}, 2, {}, site.monoblock),
                               site.zeit(tag(2027, 1, 1), 30, {}, 2, {}, 1)};
        const QList<int> ids{site.haustechnik, site.lueftung, 0};
        QList<int> abteilungen;
        for (const int a : angehakt)
            abteilungen << ids[a - 1];
        const WalGenErgebnis e = site.generiere(QDate(2027, 3, 31), false, abteilungen);
        QVERIFY(e.abgeschlossen);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(int(site.soll(tasks[i]).size()), erzeugt.contains(i + 1) ? 1 : 0);
        // A run with no department ticked is logged as well, with both counts 0 and no department
        // rows.
        const DbRow log = *site.db.row("select * from WgeDaten where Wge_Id = ?", {e.wgeId});
        QCOMPARE(log["Wge_AnzW"].toInt(), int(erzeugt.size()));
        QCOMPARE(log["Wge_AnzP"].toInt(), angehakt.isEmpty() ? 0 : e.stand.geprueft);
        QList<int> geloggt;
        for (const DbRow &r : site.db.rows("select Wga_GrpId from WgaDaten where Wga_WgeId = ? order by Wga_Id",
                                           {e.wgeId}))
            geloggt << r.at(0).toInt();
        QCOMPARE(geloggt, abteilungen);
    }

    // The log takes its values as they are (a name with a quote) and its ids from the
    // generators, also while another workstation's run writes its log at the same moment.
    void logWhileAnotherLogs()
    {
        Site site;
        site.zeit(tag(2027, 1, 1), 30);
        // The other transaction draws ids from the same generators. Its rows cannot be seen before
        // its commit, so a run that used the highest stored id plus one could arrive at the same
        // number.
        OtherWorkstation other(site.tdb, [](Tx &tx) {
            const int id = tx.nextId("WgeDaten");
            tx.exec("insert into WgeDaten (Wge_Id, Wge_Bearbeiter) values (?, ?)", {id, "Meier"});
            tx.exec("insert into WgaDaten (Wga_Id, Wga_WgeId, Wga_GrpId) values (?, ?, ?)",
                    {tx.nextId("WgaDaten"), id, 0});
        });
        const WalGenErgebnis e = site.generiere(QDate(2027, 3, 31), true);
        QVERIFY2(e.abgeschlossen, qPrintable(e.fehler));
        const DbRow log = *site.db.row("select * from WgeDaten where Wge_Id = ?", {e.wgeId});
        QCOMPARE(log["Wge_Bearbeiter"].toString(), QStringLiteral("O'Brien"));
        // The log holds the chosen day, not the reference day 1 April that the checks work with.
        QCOMPARE(log["Wge_BisDatum"].toDateTime(), tag(2027, 3, 31));
        QCOMPARE(log["Wge_IstDatum"].toDateTime(), QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        QCOMPARE(log["Wge_Nachholen"].toBool(), true);
        QCOMPARE(log["Wge_LMab"].toBool(), false);
        // Catch-up creates orders for 1 January, 31 January and 2 March.
        QCOMPARE(log["Wge_AnzW"].toInt(), 3);
        QCOMPARE(site.db.value("select count(*) from WgaDaten where Wga_WgeId = ? and Wga_Bearbeiter = ?",
                               {e.wgeId, "O'Brien"})
                     .toInt(),
                 3);
    }

    // A sub-task near its superior's new due date goes with it; one far from it does not,
    // and is not checked on its own in the same run although it is overdue.
    void subTasks()
    {
        Site site;
        // Interval 60 gives the sub-tasks a window of 8 days. 10 March is 8 days from 2 March, so
        // that task goes along: its order is dated 2 March and its next date is 1 May, 60 days
        // later. 1 February is 29 days away and stays behind.
        const int ober = site.zeit(tag(2027, 3, 2), 60);
        const int nah = site.zeit(tag(2027, 3, 10), 60, {}, 2, ober);
        const int fern = site.zeit(tag(2027, 2, 1), 60, {}, 2, ober);
        const WalGenErgebnis e = site.generiere(QDate(2027, 3, 31));
        QVERIFY(e.abgeschlossen);
        QCOMPARE(site.soll(ober), tage({QDate(2027, 3, 2)}));
        QCOMPARE(site.soll(nah), tage({QDate(2027, 3, 2)}));
        QCOMPARE(site.task(nah)["Wat_NWartDatum"].toDate(), QDate(2027, 5, 1));
        QCOMPARE(site.soll(fern), tage({}));
        QCOMPARE(e.stand.geprueft, 3); // the superior twice, its sub-task step once

        // The next run checks it on its own: overdue, without a window of its own.
        QVERIFY(site.generiere(QDate(2027, 3, 31)).abgeschlossen);
        // The superior now stands at 1 May and is not due. The sub-task's order has its own date,
        // as the following one, 2 April, lies past the period.
        QCOMPARE(site.soll(fern), tage({QDate(2027, 2, 1)}));
    }

    // A superior counted by operating hours: its sub-task due by counter takes the
    // reference day as its last date.
    void subTaskOfCounterSuperior()
    {
        Site site;
        site.ablesung(site.pumpe, 1000);
        // The superior is due exactly at the reading. The sub-task's 1010 lies within its window
        // of 12 around 1000. As the superior has no date to hand on, the sub-task gets 1 April,
        // and 90 days later 30 June.
        const int ober = site.zaehler(1000, 100);
        const int unter = site.zaehler(1010, 100, {}, 3, ober, tag(2026, 1, 1), 90);
        QVERIFY(site.generiere(QDate(2027, 3, 31)).abgeschlossen);
        QCOMPARE(int(site.soll(unter).size()), 1);
        const DbRow t = site.task(unter);
        QCOMPARE(t["Wat_LWartStd"].toInt(), 1000);
        QCOMPARE(t["Wat_LWartDatum"].toDateTime(), tag(2027, 4, 1));
        QCOMPARE(t["Wat_NWartDatum"].toDateTime(), tag(2027, 6, 30));
    }

    // A sub-task whose superior no longer exists is checked as a top-level task, its
    // warning window before the due point.
    void orphanBecomesTopLevel()
    {
        Site site;
        // Superior 4711 does not exist. With the window of 5 days in front, 5 April is due from 31
        // March on; with the window behind it, this run would create nothing.
        const int waise = site.zeit(tag(2027, 4, 5), 30, 5, 2, 4711);
        QVERIFY(site.generiere(QDate(2027, 3, 31)).abgeschlossen);
        // The link to the absent superior is cleared in the stored task, not merely passed over
        // for this run.
        QVERIFY(site.task(waise)["Wat_UWatId"].isNull());
        QCOMPARE(site.soll(waise), tage({QDate(2027, 4, 5)}));
    }

    // A sub-task whose superior is not generated is checked on its own after the passes,
    // due only once overdue by its window.
    void orphanPass_data()
    {
        // The sub-task's due value is 100. Its window of 5 counts after that point, so an order
        // takes a reading of 105; without a window 100 is enough.
        QTest::addColumn<double>("ablesung");
        QTest::addColumn<QVariant>("fenster");
        QTest::addColumn<int>("auftraege");
        QTest::newRow("105") << 105.0 << QVariant(5) << 1;
        QTest::newRow("104") << 104.0 << QVariant(5) << 0;
        QTest::newRow("100 without window") << 100.0 << QVariant() << 1;
    }
    void orphanPass()
    {
        QFETCH(double, ablesung);
        QFETCH(QVariant, fenster);
        QFETCH(int, auftraege);
        Site site;
        site.ablesung(site.pumpe, ablesung);
        // Due in 2028, so the superior gets no order and takes no sub-task along.
        const int ober = site.zeit(tag(2028, 1, 1), 30);
        const int unter = site.zaehler(100, 20, fenster, 1, ober);
        QVERIFY(site.generiere(QDate(2027, 3, 31)).abgeschlossen);
        QCOMPARE(int(site.soll(ober).size()), 0);
        QCOMPARE(int(site.soll(unter).size()), auftraege);
    }

    // A cancelled run keeps the orders of its committed transactions, each with its task
    // advanced, and writes no log.
    void cancelKeepsWholeTasks()
    {
        Site site;
        QList<int> tasks;
        for (int i = 0; i < 150; ++i)
            tasks << site.zeit(tag(2027, 1, 1), 30);
        // The callback cancels at its first call. That call has to come after a commit and before
        // the last one, as the test expects more than 0 and fewer than 150 orders.
        const WalGenErgebnis e =
            site.generiere(QDate(2027, 3, 31), false, {site.haustechnik}, [](const WalGenStand &) { return false; });
        QVERIFY(!e.abgeschlossen);
        // A cancel is no error: the run reports itself unfinished, with an empty error text.
        QVERIFY(e.fehler.isEmpty());
        QCOMPARE(site.db.value("select count(*) from WgeDaten").toInt(), 0);
        const int orders = site.orders();
        QVERIFY(orders > 0 && orders < 150);
        QCOMPARE(site.db.value("select count(*) from WatDaten where Wat_NWartDatum = ?", {tag(2027, 4, 1)}).toInt(),
                 orders);
        // Equal counts would also fit one task with two orders and another with none. This query
        // rules out an advanced task without an order.
        QCOMPARE(site.db.value("select count(*) from WatDaten w where w.Wat_NWartDatum = ? and not exists "
                               "(select 1 from WalDaten l where l.Wal_WatId = w.Wat_Id)",
                               {tag(2027, 4, 1)})
                     .toInt(),
                 0);
    }

    // An order the database refuses costs its task only, without a box per task: the
    // other tasks of its transaction get theirs, the refused one neither an order nor an
    // advanced task, and the run goes on to its log, naming the task it skipped.
    void refusedWriteSkipsItsTask()
    {
        Site site;
        QList<int> tasks;
        for (int i = 0; i < 102; ++i)
            tasks << site.zeit(tag(2027, 1, 1), 30);
        // The 101st of 102 tasks. One task follows it, and the check on tasks.last() shows that
        // work goes on after the refusal.
        const int refused = tasks[100];
        site.db.exec("create exception Refused 'refused'");
        // A trigger definition takes no bound parameters, so the id is written into its text.
        site.db.exec("create trigger RefuseOne for WalDaten before insert as begin if (new.Wal_WatId = "
                     + QString::number(refused) + ") then exception Refused; end");
        MessageRecorder messages;
        const WalGenErgebnis e = site.generiere(QDate(2027, 3, 31));
        QVERIFY(e.abgeschlossen);
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(site.orders(), 101);
        QCOMPARE(int(site.soll(tasks.last()).size()), 1);
        // Still 1 January: the new dates are given up along with the refused order, so a later run
        // finds the task due again.
        QCOMPARE(site.task(refused)["Wat_NWartDatum"].toDate(), QDate(2027, 1, 1));
        QCOMPARE(site.db.value("select count(*) from WgeDaten").toInt(), 1);
        QCOMPARE(int(e.uebersprungen.size()), 1);
        QCOMPARE(e.uebersprungen[0].watId, refused);
        QCOMPARE(e.uebersprungen[0].aggregat, QStringLiteral("Pumpe"));
        QVERIFY(e.uebersprungen[0].grund.contains(QStringLiteral("refused")));
    }

    // A reading that the task's INTEGER counter columns cannot hold (an outside collector
    // writes it straight into ZwnDaten), or a next due value beyond them, costs that task
    // only: every department is generated, the run is logged and names the task with why.
    void readingBeyondCounterColumns_data()
    {
        // A signed 32-bit INTEGER ends at 2147483647. The third reading still fits, but with the
        // interval of 500 the next value would be 2147483800, so the refusal names the next value
        // and not the reading.
        QTest::addColumn<double>("ablesung");
        QTest::addColumn<QString>("grund");
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("3e9") << 3e9 << ValueRanges::zaehlerstand().refusal(3e9);
        QTest::newRow("1e300") << 1e300 << ValueRanges::zaehlerstand().refusal(1e300);
        QTest::newRow("next due value past the limit")
            << 2147483300.0 << ValueRanges::zaehlerstand(QStringLiteral("Nächster Zählerstand")).refusal(2147483800.0);
    }
    void readingBeyondCounterColumns()
    {
        QFETCH(double, ablesung);
        QFETCH(QString, grund);
        // The expected text was formatted when the data rows were built, the run formats its own
        // now. Both need the same locale to match.
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        Site site;
        site.ablesung(site.pumpe, ablesung);
        const int zaehler = site.zaehler(1100, 500);
        // The first of these tasks hangs on the pump itself, whose reading is out of range: that
        // must not hold up the item's tasks by date.
        const QList<int> zeit{site.zeit(tag(2027, 1, 1), 30), site.zeit(tag(2027, 1, 1), 30, {}, 2, {}, site.monoblock),
                              site.zeit(tag(2027, 1, 1), 30, {}, 2, {}, 1)};
        const WalGenErgebnis e = site.generiere(QDate(2027, 3, 31));
        QVERIFY(e.abgeschlossen);
        QVERIFY(e.fehler.isEmpty());
        for (const int watId : zeit)
            QCOMPARE(int(site.soll(watId).size()), 1);
        QCOMPARE(int(site.soll(zaehler).size()), 0);
        QCOMPARE(site.task(zaehler)["Wat_NWartStd"].toLongLong(), qint64(1100));
        QCOMPARE(int(e.uebersprungen.size()), 1);
        QCOMPARE(e.uebersprungen[0].watId, zaehler);
        QCOMPARE(e.uebersprungen[0].aggregat, QStringLiteral("Pumpe"));
        QCOMPARE(e.uebersprungen[0].wartung, QStringLiteral("[] Lager"));
        QCOMPARE(e.uebersprungen[0].grund, grund);
        QCOMPARE(e.uebersprungenText(),
                 QStringLiteral("Folgende Wartungen wurden nicht generiert:\n<Pumpe> [] Lager: ") + grund);
        QCOMPARE(site.db.value("select Wge_AnzW from WgeDaten where Wge_Id = ?", {e.wgeId}).toInt(), 3);
    }

    // An interval in days stored before it had a range costs its task only, named with the
    // interval's range before any date is computed from it.
    void intervalBeyondItsRange()
    {
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        Site site;
        const int weit = site.zeit(tag(2027, 1, 1), 30);
        const int normal = site.zeit(tag(2027, 1, 1), 30);
        // Overwrites the interval of 30 days with 3 million. The second task keeps its 30 and
        // shows that the run goes on.
        writePastTheRange(site.db, "WatDaten", "Wat_IntvZeit", weit, 3e6);
        const WalGenErgebnis e = site.generiere(QDate(2027, 3, 31));
        QVERIFY(e.abgeschlossen);
        QVERIFY(e.fehler.isEmpty());
        QCOMPARE(int(site.soll(normal).size()), 1);
        QCOMPARE(int(site.soll(weit).size()), 0);
        QCOMPARE(int(e.uebersprungen.size()), 1);
        QCOMPARE(e.uebersprungen[0].watId, weit);
        QCOMPARE(e.uebersprungen[0].grund, ValueRanges::ofColumn("Wat_IntvZeit")->refusal(3e6));
        QVERIFY(e.uebersprungen[0].grund.startsWith(QStringLiteral("Der Wert 3.000.000 im Feld <Intervall>")));
    }

    // Another workstation generated the task meanwhile: this run waits for its commit,
    // sees the advanced task and makes no second order.
    void otherWorkstationGeneratedFirst()
    {
        Site site;
        const int watId = site.zeit(tag(2027, 1, 1), 30);
        {
            // The other transaction stores what this run would have: dates moved to 2 March and 1
            // April, and an order for 2 March. The inner block ends the other workstation before
            // the orders are read.
            OtherWorkstation other(site.tdb, [&](Tx &tx) {
                tx.exec("update WatDaten set Wat_LWartDatum = ?, Wat_NWartDatum = ? where Wat_Id = ?",
                        {tag(2027, 3, 2), tag(2027, 4, 1), watId});
                tx.exec("insert into WalDaten (Wal_Id, Wal_WatId, Wal_SollDatum, Wal_Status, Wal_Herkunft) "
                        "values (?, ?, ?, 1, 1)",
                        {tx.nextId("WalDaten"), watId, tag(2027, 3, 2)});
            });
            QVERIFY(site.generiere(QDate(2027, 3, 31)).abgeschlossen);
        }
        // A run that decided by dates read before the other's commit would add a second order for
        // 2 March.
        QCOMPARE(site.soll(watId), tage({QDate(2027, 3, 2)}));
    }

    // The orders of a transaction's tasks read what they copy together, whatever their
    // number, and each still gets its own parts, instruction, reading and reference: the
    // references run on without a gap, past one an import stored without the counter.
    void ordersOfTransactionReadTogether_data()
    {
        // Both sizes are held to the same limit of reads. One read per task would already take 20
        // tasks past it.
        QTest::addColumn<int>("aufgaben");
        QTest::newRow("two") << 2;
        QTest::newRow("twenty") << 20;
    }
    void ordersOfTransactionReadTogether()
    {
        QFETCH(int, aufgaben);
        Site site;
        site.ablesung(site.pumpe, 1234);
        // The counter stands at 0 while 2026-0002 is taken, so the first order gets 1 and the
        // second has to pass on to 3. The year is the clock's, although the orders are due in
        // 2027.
        site.db.exec("insert into WrfDaten (Wrf_Jahr, Wrf_Nummer) values (?, ?)", {2026, 0});
        insertRow(site.db, "WalDaten", {"Wal_Referenz", "Wal_Status", "Wal_Herkunft"}, {"2026-0002", 4, 10});
        const int artikel = insertRow(site.db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filtermatte", 12.5});
        QList<int> tasks;
        for (int i = 0; i < aufgaben; ++i) {
            tasks << site.zeit(tag(2027, 1, 1), 30);
            // Quantity and instruction text differ from task to task, so a part or instruction
            // copied to the wrong order shows in the comparisons below.
            insertRow(site.db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {tasks.last(), artikel, i + 1});
            insertRow(site.db, "WaaDaten", {"Waa_WatId", "Waa_Nummer", "Waa_Bezeichnung"},
                      {tasks.last(), 1, QStringLiteral("Prüfen %1").arg(i)});
        }
        // Stored after the others, first by its number: copied first.
        insertRow(site.db, "WaaDaten", {"Waa_WatId", "Waa_Nummer", "Waa_Bezeichnung"}, {tasks.last(), 0, "Absperren"});
        int lesungen = 0;
        // Counts the statements that begin with select. The observer refers to a local variable
        // and is removed right after the run, so the test's own reads below are not counted.
        Db::setStatementObserver([&](const QString &sql, const QVariantList &) {
            lesungen += sql.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive) ? 1 : 0;
        });
        const WalGenErgebnis e = site.generiere(QDate(2027, 1, 31));
        Db::setStatementObserver({});
        QVERIFY2(e.abgeschlossen, qPrintable(e.fehler));
        // The run's own reads, the lock and the four reads of what the orders copy, the
        // reference counter and the checks of the coming references.
        QVERIFY2(lesungen <= 13, qPrintable(QString::number(lesungen)));

        // The references expected are 0001 and then 0003 onwards: for twenty tasks the last is
        // 2026-0021, one number higher than the count because 0002 is left out.
        QStringList erwartet{"2026-0001"};
        for (int n = 3; erwartet.size() < aufgaben; ++n)
            erwartet << QStringLiteral("2026-%1").arg(n, 4, 10, QLatin1Char('0'));
        QStringList referenzen;
        for (int i = 0; i < aufgaben; ++i) {
            // Restricted to instruction number 1, because the last task has two instructions and
            // the join would return two rows for its order.
            const DbRow o = *site.db.row("select w.Wal_Id, w.Wal_Referenz, w.Wal_Zaehlerstand, w.Wal_PlanErsKosten, "
                                         "e.Ers_Anzahl, l.Wla_Bezeichnung from WalDaten w "
                                         "join ErsDaten e on e.Ers_WalId = w.Wal_Id "
                                         "join WlaDaten l on l.Wla_WalId = w.Wal_Id where w.Wal_WatId = ? "
                                         "and l.Wla_Nummer = 1",
                                         {tasks[i]});
            referenzen << o["Wal_Referenz"].toString();
            QCOMPARE(o["Wal_Zaehlerstand"].toDouble(), 1234.0);
            QCOMPARE(o["Ers_Anzahl"].toDouble(), double(i + 1));
            // Price times quantity: the third task, with i = 2, has 3 pieces at 12.5, which makes
            // 37.5.
            QCOMPARE(o["Wal_PlanErsKosten"].toDouble(), 12.5 * (i + 1));
            QCOMPARE(o["Wla_Bezeichnung"].toString(), QStringLiteral("Prüfen %1").arg(i));
        }
        QCOMPARE(referenzen, erwartet);
        QStringList kopiert;
        for (const DbRow &r : site.db.rows("select l.Wla_Bezeichnung from WlaDaten l join WalDaten w on w.Wal_Id = "
                                           "l.Wla_WalId where w.Wal_WatId = ? order by l.Wla_Id",
                                           {tasks.last()}))
            kopiert << r.at(0).toString();
        QCOMPARE(kopiert, QStringList({"Absperren", QStringLiteral("Prüfen %1").arg(aufgaben - 1)}));
        // mid(5) drops "2026-" and the expression drops the leading zeros, so 2026-0021 leaves 21,
        // the number the counter must have reached.
        QCOMPARE(site.db.value("select Wrf_Nummer from WrfDaten where Wrf_Jahr = ?", {2026}).toString(),
                 erwartet.last().mid(5).remove(QRegularExpression("^0+")));
    }

    // CreateWartung inside the caller's transaction: rolled back with it.
    void createWartungInCallersTransaction()
    {
        Site site;
        const int watId = site.zeit(tag(2027, 1, 1), 30);
        TDBWat wat(site.db);
        try {
            // The id above 0 shows that the order was made inside the transaction; the exception
            // then undoes it. Had CreateWartung committed by itself, an order would remain.
            site.db.transaction([&](Tx &tx) {
                QVERIFY(wat.CreateWartung(tx, watId, true, false, false) > 0);
                throw DbError("abandoned");
            });
        } catch (const DbError &) {
        }
        QCOMPARE(site.orders(), 0);
        // An unknown task is answered with -1, not with an exception.
        QCOMPARE(site.db.transaction([&](Tx &tx) { return wat.CreateWartung(tx, 4711, true, false, false); }), -1);
    }
};

// The dialog as the user drives it.
class TestWalGenDialog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test, so both globals are set afresh. The name is the one the
    // dialog writes to the log and picks the ticked departments by.
    void init()
    {
        AktBenName = QStringLiteral("Huber");
        MenTab[21].MenRw = true;
    }

    // The limit of askForDate seen through the dialog: No puts the date back to the clock's day,
    // Yes keeps the chosen one.
    void askForFarDate_data()
    {
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<bool>("ja");
        QTest::addColumn<bool>("gefragt");
        QTest::addColumn<QDate>("danach");
        QTest::newRow("08.02.2027") << QDate(2027, 2, 8) << false << false << QDate(2027, 2, 8);
        QTest::newRow("09.02.2027, No") << QDate(2027, 2, 9) << false << true << QDate(2026, 12, 10);
        QTest::newRow("09.02.2027, Yes") << QDate(2027, 2, 9) << true << true << QDate(2027, 2, 9);
    }
    void askForFarDate()
    {
        QFETCH(QDate, datum);
        QFETCH(bool, ja);
        QFETCH(bool, gefragt);
        QFETCH(QDate, danach);
        Site site;
        TDM1 dm(site.tdb.settings());
        MessageRecorder messages;
        messages.answerWith(ja ? MsgButton::Yes : MsgButton::No);
        TWalGenDlg dlg(dm);
        dlg.Pmd->setDate(datum);
        // The dialog deals with a new date through Timer1, so the messages are examined once the
        // timer has stopped.
        QTRY_VERIFY(!dlg.Timer1->isActive());
        QCOMPARE(messages.texts(), gefragt ? QStringList{MessWatText(146)} : QStringList{});
        QCOMPARE(dlg.Pmd->date(), danach);
    }

    // Departments with equipment are listed, those this user generated last are ticked; a
    // run from the button shows its figures and logs itself, and the viewer shows the log.
    void generateFromTheDialog()
    {
        Site site;
        // A department without equipment, which must not turn up among the three rows.
        insertRow(site.db, "GrpDaten", {"Grp_Name"}, {"Leer"});
        // Huber's earlier row ticks Haustechnik. Meier's must leave Lüftung unticked, as the ticks
        // follow the current user.
        insertRow(site.db, "WgaDaten", {"Wga_WgeId", "Wga_GrpId", "Wga_Bearbeiter"}, {0, site.haustechnik, "Huber"});
        insertRow(site.db, "WgaDaten", {"Wga_WgeId", "Wga_GrpId", "Wga_Bearbeiter"}, {0, site.lueftung, "Meier"});
        // One task is due in each department, so the figure 1 after the run shows that the
        // unticked department was left out.
        const int watId = site.zeit(tag(2026, 12, 1), 30);
        site.zeit(tag(2026, 12, 1), 30, {}, 2, {}, site.monoblock);
        TDM1 dm(site.tdb.settings());
        MessageRecorder messages;
        TWalGenDlg dlg(dm);
        QCOMPARE(dlg.SgAbt->rowCount(), 3);
        QCOMPARE(dlg.SgAbt->text(0, TWalGenDlg::ColName), QStringLiteral("*unbekannte Abteilung"));
        QCOMPARE(dlg.SgAbt->text(1, TWalGenDlg::ColName), QStringLiteral("Haustechnik"));
        QVERIFY(!dlg.SgAbt->isChecked(0, TWalGenDlg::ColAnwahl));
        QVERIFY(dlg.SgAbt->isChecked(1, TWalGenDlg::ColAnwahl));
        QVERIFY(!dlg.SgAbt->isChecked(2, TWalGenDlg::ColAnwahl));

        dlg.BtnGen->click();
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(!dlg.Label1->isHidden());
        QCOMPARE(dlg.LFaellig->text(), QStringLiteral("1"));
        QCOMPARE(site.soll(watId), tage({QDate(2026, 12, 1)}));
        // The button is disabled and the tick removed after the run, so another click does not
        // generate the same department again at once.
        QVERIFY(!dlg.BtnGen->isEnabled());
        QVERIFY(!dlg.SgAbt->isChecked(1, TWalGenDlg::ColAnwahl));
        QVERIFY(dlg.SgAbt->text(1, TWalGenDlg::ColIstDatum).startsWith(QStringLiteral("10.12.2026")));

        // value() returns an empty pair past the end, so a list that is too short fails its
        // comparison instead of being read out of range.
        const auto zeilen = generierungsdaten(dm.db());
        QCOMPARE(zeilen.value(0).first, QStringLiteral("Generierungsdatum:"));
        QCOMPARE(zeilen.value(2), qMakePair(QStringLiteral("Generierte Abteilungen:"), QStringLiteral("Haustechnik")));
        QCOMPARE(zeilen.value(3), qMakePair(QStringLiteral("Generiert durch:"), QStringLiteral("Huber")));
        QCOMPARE(zeilen.value(5), qMakePair(QStringLiteral("Generierte Wartungen:"), QStringLiteral("1")));
    }

    // Once shown, the names of the departments and of whoever generated them fit their
    // columns, and keep doing so after a run.
    void namesFitTheirColumns()
    {
        Site site;
        site.zeit(tag(2026, 12, 1), 30);
        TDM1 dm(site.tdb.settings());
        MessageRecorder messages;
        TWalGenDlg dlg(dm);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Both name columns must be wider than this text, and all columns together must fit the
        // viewport, or the grid would have to scroll sideways. The loop relies on the column
        // numbers running on from ColAnwahl to ColBearbeiter.
        const auto fits = [&dlg] {
            const ListGrid &grid = *dlg.SgAbt;
            int total = 0;
            for (int c = TWalGenDlg::ColAnwahl; c <= TWalGenDlg::ColBearbeiter; ++c)
                total += grid.columnWidth(c);
            const int name = grid.fontMetrics().horizontalAdvance(QStringLiteral("*unbekannte Abteilung"));
            return grid.columnWidth(TWalGenDlg::ColName) > name && grid.columnWidth(TWalGenDlg::ColBearbeiter) > name
                   && total <= grid.viewport()->width();
        };
        QVERIFY(fits());
        // visualRect answers in coordinates of the viewport, so the click is sent there. It ticks
        // row 0 as a user would and gives the run a department.
        const QRect haken = dlg.SgAbt->visualRect(dlg.SgAbt->rows().index(0, TWalGenDlg::ColAnwahl));
        QTest::mouseClick(dlg.SgAbt->viewport(), Qt::LeftButton, {}, haken.center());
        dlg.BtnGen->click();
        QVERIFY(fits());
    }

    // A task whose order is refused is named after the run, which ends as a finished one.
    void skippedTaskNamedAfterTheRun()
    {
        Site site;
        const int watId = site.zeit(tag(2026, 12, 1), 30);
        site.db.exec("create exception Refused 'refused'");
        site.db.exec("create trigger RefuseAll for WalDaten before insert as begin exception Refused; end");
        TDM1 dm(site.tdb.settings());
        MessageRecorder messages;
        TWalGenDlg dlg(dm);
        // Ticks each row by hand, since no earlier log of this user exists to tick any.
        for (int r = 0; r < dlg.SgAbt->rowCount(); ++r)
            dlg.SgAbt->setValue(r, TWalGenDlg::ColAnwahl, true);
        dlg.BtnGen->click();
        QCOMPARE(int(messages.texts().size()), 1);
        QVERIFY(messages.texts()[0].startsWith(QStringLiteral("Folgende Wartungen wurden nicht generiert:\n<Pumpe> [] Filter: ")));
        // Label1 is shown just as after the successful run in generateFromTheDialog, although no
        // order was made.
        QVERIFY(!dlg.Label1->isHidden());
        QCOMPARE(site.soll(watId), tage({}));
        QCOMPARE(site.task(watId)["Wat_NWartDatum"].toDate(), QDate(2026, 12, 1));
    }

    // A new Site has no logged run, and the grid still shows one row.
    void emptyLogShowsOneRow()
    {
        Site site;
        TGenInfDlg dlg(site.db);
        QCOMPARE(dlg.Sg->rowCount(), 1);
    }

    // The labels keep their width and the values take the rest, whole: a long name of the
    // one who generated, and the dates, also after the dialog was resized.
    void logValuesStandWhole()
    {
        Site site;
        site.db.exec("insert into WgeDaten (Wge_Id, Wge_Bearbeiter, Wge_IstDatum, Wge_BisDatum, Wge_AnzP, Wge_AnzW) "
                     "values (?, ?, ?, ?, ?, ?)",
                     {1, QString("Maximiliane Müller-Lüdenscheidt (Instandhaltung Nord)"),
                      QDateTime(QDate(2026, 12, 17), QTime(11, 5)), QDateTime(QDate(2027, 1, 31), QTime()), 193, 12});
        TGenInfDlg dlg(site.db);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Two sizes in turn, so the columns have to follow a change of width and not just fit the
        // first layout.
        for (const QSize size : {QSize(620, 620), QSize(800, 500)}) {
            dlg.resize(size);
            // Lets the event loop handle the resize before the widths are measured.
            QTest::qWait(50);
            QCOMPARE(dlg.Sg->columnWidth(0) + dlg.Sg->columnWidth(1), dlg.Sg->viewport()->width());
            for (int r = 0; r < dlg.Sg->rowCount(); ++r) {
                const QString wert = dlg.Sg->text(r, 1);
                // The text must be strictly narrower than its column, or the grid would cut it
                // short.
                QVERIFY2(dlg.Sg->fontMetrics().horizontalAdvance(wert) < dlg.Sg->columnWidth(1), qPrintable(wert));
            }
        }
    }
};

// Runs the three classes from one main. The .moc file is included after it because classes with
// Q_OBJECT that are declared in a .cpp need their moc code compiled along with them.
VEXA_TEST_MAIN(TestWalGenRules, TestGeneration, TestWalGenDialog)

#include "tst_generation.moc"
