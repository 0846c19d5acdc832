/*
 * Checks how a maintenance task becomes a work order, how the yearly order references are
 * numbered, and how numbered messages turn into text. The order tests fill a fresh TestDatabase
 * through Site, freeze the time with FixedClock, call CreateWartung on a TDBWat and read the
 * written rows back with plain SQL. MessageRecorder collects the messages raised on the way, so a
 * test can demand none or one exact text. Tests with two workstations open a second connection to
 * the same database, because the numbering has to hold across connections and not just within one
 * TDBWat.
 */
#include "DmWatDb.h"
#include "FixedClock.h"
#include "MessWatText.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QElapsedTimer>

#include <functional>
#include <latch>
#include <thread>

namespace {

// Without a time this gives midnight, which is what the task's dates in Site and the due dates
// expected from them carry.
QDateTime at(int y, int m, int d, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hour, minute));
}

// The moment the order tests freeze the clock at. It lies in 2026 while the task is next due in
// 2027, so an expected reference of 2026-0001 shows that the year is taken from the clock and not
// from the due date.
const QDateTime Now = at(2026, 12, 10, 9, 30);

// Writes the row straight into the table, past CreateWartung, so a test chooses reference, task
// and staff member freely. The two ids default to null for tests that care about the reference
// alone.
int addWorkOrder(Db &db, const QVariant &referenz, const QVariant &watId = {}, const QVariant &mabId = {})
{
    return insertRow(db, "WalDaten", {"Wal_Referenz", "Wal_WatId", "Wal_MabId", "Wal_Status"},
                     {referenz, watId, mabId, 4});
}

// The rate and the time capture flag are both parameters because the staff proposal of
// CreateWartung depends on both.
int addStaff(Db &db, const QString &name, const QVariant &stsId, bool zeitErfassung)
{
    return insertRow(db, "MabDaten", {"Mab_Name", "Mab_StsId", "Mab_StdErfass"}, {name, stsId, zeitErfassung ? 1 : 0});
}

// Deleting first makes this work whether or not the parameter has a row already, and leaves one
// row for the id.
void setSys(Db &db, int id, const QString &value)
{
    db.exec("delete from SysDaten where Sys_Id = ?", {id});
    db.exec("insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?)", {id, value});
}

// Task "3" "Filter wechseln" of one item: time interval, next due 15.01.2027, monitored
// without days of its own, rate 80, 1.5 hours, external costs 50, two parts with price
// 12.5, one without price, one row without article, three instructions, a counter reading
// of 1234.5, four staff members; system parameters 41 and 48 absent.
struct Site
{
    // The ids are only known once the rows are inserted, so tests go through these members instead
    // of fixed numbers.
    int agrId = 0;
    int stsId = 0;
    int watId = 0;
    int otherWatId = 0;
    int filterArtId = 0;
    int dichtungArtId = 0;
    // These three share the task's rate. Amsel comes first by name but has no time capture, which
    // lets a test see that such a person is passed over.
    int zeller = 0;
    int amsel = 0;
    int baumann = 0;

    explicit Site(Db &db)
    {
        agrId = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {1, "Lüftung Nord"});
        stsId = insertRow(db, "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Techniker", 80.0});
        // Needed only for Achter below, who sorts before the others by name but has a rate other
        // than the task's.
        const int elektriker = insertRow(db, "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Elektriker", 95.0});
        filterArtId = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filtermatte", 12.5});
        dichtungArtId = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Dichtung", QVariant()});
        watId = insertRow(db, "WatDaten",
                          {"Wat_Nummer", "Wat_Bezeichnung", "Wat_AgrId", "Wat_StsId", "Wat_IntvTyp", "Wat_IntvZeit",
                           "Wat_LWartDatum", "Wat_NWartDatum", "Wat_IntStd", "Wat_ExtKosten", "Wat_UbwMax",
                           "Wat_UbwTage"},
                          {"3", "Filter wechseln", agrId, stsId, 2, 90, at(2026, 10, 16), at(2027, 1, 15), 1.5, 50.0,
                           "1", QVariant()});
        // A second task with no dates, rate, parts or instructions, for tests that must tell the
        // requested task from another one.
        otherWatId = insertRow(db, "WatDaten", {"Wat_Nummer", "Wat_Bezeichnung", "Wat_AgrId"}, {"4", "Riemen", agrId});
        insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, filterArtId, 2.0});
        insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, dichtungArtId, 1.0});
        // Article 0 stands for a row without an article; an order made from the task must not
        // receive it as a part.
        insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, 0, 4.0});
        // Number 2 is stored before number 1, so the order of the ids differs from the order of
        // the instruction numbers.
        insertRow(db, "WaaDaten", {"Waa_WatId", "Waa_Nummer", "Waa_Bezeichnung", "Waa_InfoDatei"},
                  {watId, 2, "Filter tauschen", "[DOKPFAD]/Filter.pdf"});
        insertRow(db, "WaaDaten", {"Waa_WatId", "Waa_Nummer", "Waa_Bezeichnung", "Waa_InfoDatei"},
                  {watId, 1, "Anlage ausschalten", ""});
        insertRow(db, "WaaDaten", {"Waa_WatId", "Waa_Nummer", "Waa_Bezeichnung"}, {watId, 3, ""});
        insertRow(db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {agrId, 1234.5, at(2026, 12, 1)});
        zeller = addStaff(db, "Zeller", stsId, true);
        amsel = addStaff(db, "Amsel", stsId, false);
        baumann = addStaff(db, "Baumann", stsId, true);
        addStaff(db, "Achter", elektriker, true);
        // With both parameters absent the built-in behaviour applies: 28 days of monitoring and no
        // staff proposal. Because of this delete, a test that wants a value has to call setSys
        // after Site is built.
        db.exec("delete from SysDaten where Sys_Id in (41, 48)");
    }
};

using Change = std::function<void(Db &, const Site &)>;

// Checks just the columns named in expected, so a test row lists what it is about and leaves the
// rest open. A failing QVERIFY2 returns from this helper and not from its caller, so code placed
// after a call would still run.
void compareColumns(const DbRow &row, const QVariantMap &expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant actual = row.value(it.key());
        // Column name and actual value are put into the failure text, since the line number alone
        // would not tell which column differed.
        const QByteArray where = it.key().toUtf8() + ": " + actual.toString().toUtf8();
        if (it.value().isNull())
            QVERIFY2(actual.isNull(), where.constData());
        else if (it.value().typeId() == QMetaType::Double)
            QVERIFY2(!actual.isNull() && qFuzzyCompare(actual.toDouble(), it.value().toDouble()), where.constData());
        else
            QVERIFY2(actual == it.value(), where.constData());
    }
}

// The table name is joined into the text because SQL takes no bound parameter in that place.
int count(Db &db, const QString &table)
{
    return db.value("select count(*) from " + table).toInt();
}

} // namespace

// Lets QTest carry a std::function in a data column; addColumn and QFETCH need the type known to
// the meta type system. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestCreateWartung : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // defined there.
    void fields_data();
    void fields();
    void copiesPartsFeedbackAndInstructions();
    void missingTaskCreatesNothing();
    void failureLeavesNothingBehind();
    void ordersAreReadWhenNeeded();
    void twoWorkstationsAtOnce();
    void runOfOrdersLeavesTheCounterFreeUntilItsEnd();
};

// A row gives a change to the Site data, the three flags of CreateWartung in their order, and the
// columns to check. The flag neu takes the next due date instead of the last maintenance,
// letzterMa prefers the staff member of an earlier order, and istDatum fills in the execution
// date.
void TestCreateWartung::fields_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("neu");
    QTest::addColumn<bool>("letzterMa");
    QTest::addColumn<bool>("istDatum");
    QTest::addColumn<QVariantMap>("expected");

    const Change none = [](Db &, const Site &) {};
    // Builds a change that sets one column of the task. Column and value are captured by copy
    // because the lambda runs later, in fields(), when the arguments here are long gone.
    auto taskColumn = [](const QString &column, const QVariant &value) -> Change {
        return [column, value](Db &db, const Site &s) {
            db.exec("update WatDaten set " + column + " = ? where Wat_Id = ?", {value, s.watId});
        };
    };

    // The costs add up from Site: 1.5 hours at 80 give 120, two filters at 12.5 give 25, the part
    // without a price adds nothing, and 120 + 50 + 25 make 195. The latest date is 15.01.2027 plus
    // 28 days, which is 12.02.2027.
    QTest::newRow("the example task")
        << none << true << false << false
        << QVariantMap{{"Wal_Referenz", "2026-0001"},
                       {"Wal_Status", 1},
                       {"Wal_Herkunft", 1},
                       {"Wal_Bezeichnung", "[3] Filter wechseln"},
                       {"Wal_SollDatum", at(2027, 1, 15)},
                       {"Wal_MaxDatum", at(2027, 2, 12)},
                       {"Wal_IstDatum", QVariant()},
                       {"Sts_Name", "Techniker"},
                       {"Mab_Name", QVariant()},
                       {"Wal_PlanStd", 1.5},
                       {"Wal_PlanIntKosten", 120.0},
                       {"Wal_PlanExtKosten", 50.0},
                       {"Wal_PlanErsKosten", 25.0},
                       {"Wal_FbErsKosten", 25.0},
                       {"Wal_FbTotKosten", 25.0},
                       {"Wal_PlanTotKosten", 195.0},
                       {"Wal_Zaehlerstand", 1234.5},
                       {"Wal_KonId", QVariant()}};
    // With interval type 1 the stored next due date is ignored and the order is due at the clock's
    // time, hour and minute included.
    QTest::newRow("a counter interval is due now")
        << taskColumn("Wat_IntvTyp", 1) << true << false << false
        << QVariantMap{{"Wal_SollDatum", Now}, {"Wal_MaxDatum", Now.addDays(28)}};
    QTest::newRow("from the last maintenance")
        << none << false << false << false << QVariantMap{{"Wal_SollDatum", at(2026, 10, 16)}};
    // A missing next due date falls back to the current time instead of leaving the order without
    // a due date.
    QTest::newRow("no next due date") << taskColumn("Wat_NWartDatum", QVariant()) << true << false << false
                                      << QVariantMap{{"Wal_SollDatum", Now}};
    // The execution date takes over the due date, 15.01.2027, and not the day the order is made.
    QTest::newRow("execution date") << none << true << false << true
                                    << QVariantMap{{"Wal_IstDatum", at(2027, 1, 15)}};
    // Text that is no number counts like no days at all; as parameter 48 is absent too, the 28
    // days apply.
    QTest::newRow("days not a number") << taskColumn("Wat_UbwTage", "abc") << true << false << false
                                       << QVariantMap{{"Wal_MaxDatum", at(2027, 2, 12)}};
    // Days given at the task count from the due date: 15.01. plus 10 is 25.01.
    QTest::newRow("days of the task") << taskColumn("Wat_UbwTage", "10") << true << false << false
                                      << QVariantMap{{"Wal_MaxDatum", at(2027, 1, 25)}};
    // The task has no days of its own, so the parameter supplies them: 15.01. plus 14 is 29.01.
    QTest::newRow("days of parameter 48") << Change([](Db &db, const Site &) { setSys(db, 48, "14"); }) << true
                                          << false << false << QVariantMap{{"Wal_MaxDatum", at(2027, 1, 29)}};
    QTest::newRow("not monitored") << taskColumn("Wat_UbwMax", "0") << true << false << false
                                   << QVariantMap{{"Wal_MaxDatum", QVariant()}};
    // Without a rate the hours are still planned, but their cost stays null and the total is 50 +
    // 25 = 75. Nobody is proposed either, although parameter 41 and letzterMa both ask for it,
    // because staff are chosen by the task's rate.
    QTest::newRow("no rate") << Change([](Db &db, const Site &s) {
        setSys(db, 41, "0");
        db.exec("update WatDaten set Wat_StsId = null where Wat_Id = ?", {s.watId});
    }) << true << true << false
                             << QVariantMap{{"Wal_PlanStsId", QVariant()},
                                            {"Mab_Name", QVariant()},
                                            {"Wal_PlanStd", 1.5},
                                            {"Wal_PlanIntKosten", QVariant()},
                                            {"Wal_PlanTotKosten", 75.0}};
    // When there is nothing to add up the sums have to be null and not 0, so an order without
    // costs differs from one that costs nothing.
    QTest::newRow("nothing to cost") << Change([](Db &db, const Site &s) {
        db.exec("delete from WerDaten");
        db.exec("update WatDaten set Wat_IntStd = null, Wat_ExtKosten = null where Wat_Id = ?", {s.watId});
    }) << true << false << false
                                     << QVariantMap{{"Wal_PlanStd", QVariant()},
                                                    {"Wal_PlanIntKosten", QVariant()},
                                                    {"Wal_PlanExtKosten", QVariant()},
                                                    {"Wal_PlanErsKosten", QVariant()},
                                                    {"Wal_FbTotKosten", QVariant()},
                                                    {"Wal_PlanTotKosten", QVariant()}};
    // Baumann is the first by name with the task's rate and time capture. Achter and Amsel would
    // sort earlier, but the one has another rate and the other no time capture.
    QTest::newRow("parameter 41 proposes staff")
        << Change([](Db &db, const Site &) { setSys(db, 41, "0"); }) << true << false << false
        << QVariantMap{{"Mab_Name", "Baumann"}};
    // The value 1 switches the proposal off, and asking for the latest staff member does not
    // override that.
    QTest::newRow("parameter 41 proposes nobody") << Change([](Db &db, const Site &) { setSys(db, 41, "1"); })
                                                  << true << true << false << QVariantMap{{"Mab_Name", QVariant()}};
    // The later order belongs to Amsel and is skipped, so Zeller from the order before it is
    // proposed, ahead of Baumann who would win by name.
    QTest::newRow("staff of the latest order") << Change([](Db &db, const Site &s) {
        setSys(db, 41, "0");
        addWorkOrder(db, "2025-0001", s.watId, s.zeller);
        addWorkOrder(db, "2025-0002", s.watId, s.amsel); // no time capture
    }) << true << true << false << QVariantMap{{"Mab_Name", "Zeller"}};
    // letzterMa is a preference: with no order to take a person from, the choice by name applies.
    QTest::newRow("no earlier order: staff by name")
        << Change([](Db &db, const Site &) { setSys(db, 41, "0"); }) << true << true << false
        << QVariantMap{{"Mab_Name", "Baumann"}};
}

void TestCreateWartung::fields()
{
    QFETCH(Change, change);
    QFETCH(bool, neu);
    QFETCH(bool, letzterMa);
    QFETCH(bool, istDatum);
    QFETCH(QVariantMap, expected);
    TestDatabase t;
    FixedClock clock(Now);
    MessageRecorder messages;
    const Site site(t.db());
    // Has to come after Site, which deletes parameters 41 and 48, and before TDBWat, which fills
    // some of its lists when it is built.
    change(t.db(), site);

    TDBWat wat(t.db());
    // The order's task is the one named, whatever task the task dataset stands on.
    QVERIFY(wat.openTask(site.otherWatId));
    const int walId = wat.CreateWartung(site.watId, neu, letzterMa, istDatum);
    QVERIFY(walId > 0);
    QVERIFY(messages.messages.isEmpty());

    // Rate and staff member by name, as their ids are only known here.
    const auto row = t.db().row("select w.*, s.Sts_Name, m.Mab_Name from WalDaten w "
                                "left join StsDaten s on s.Sts_Id = w.Wal_PlanStsId "
                                "left join MabDaten m on m.Mab_Id = w.Wal_MabId where w.Wal_Id = ?",
                                {walId});
    // Guards the dereferences below. The left joins keep the order's row even when it has no rate
    // or staff member, so those names arrive as null.
    QVERIFY(row);
    QCOMPARE(row->value("Wal_WatId").toInt(), site.watId);
    QCOMPARE(row->value("Wal_AgrId").toInt(), site.agrId);
    compareColumns(*row, expected);
}

// Follows the rows that hang on an order: parts, the feedback record and the instructions, each
// copied from or created beside the task's own.
void TestCreateWartung::copiesPartsFeedbackAndInstructions()
{
    TestDatabase t;
    FixedClock clock(Now);
    const Site site(t.db());
    TDBWat wat(t.db());
    const int walId = wat.CreateWartung(site.watId, true, false, false);

    QStringList parts;
    for (const DbRow &r : t.db().rows("select Ers_ArtId, Ers_Anzahl, Ers_Status, Ers_Preis from ErsDaten "
                                      "where Ers_WalId = ? order by Ers_Id",
                                      {walId}))
        parts << QString("%1 x%2 s%3 %4").arg(r.at(0).toInt()).arg(r.at(1).toDouble()).arg(r.at(2).toInt()).arg(
                     r.at(3).toDouble());
    // The task has three part rows but the order gets two, as the one without an article is left
    // out. A part without a price is still copied and reads as 0 here.
    QCOMPARE(parts, QStringList({QString("%1 x2 s0 12.5").arg(site.filterArtId),
                                 QString("%1 x1 s0 0").arg(site.dichtungArtId)}));
    QCOMPARE(t.db().value("select count(*) from WfbDaten where Wfb_WalId = ?", {walId}).toInt(), 1);

    const DbRows wla = t.db().rows("select Wla_Id, Wla_Nummer, Wla_Bezeichnung, Wla_InfoDatei, Wla_Erledigt "
                                   "from WlaDaten where Wla_WalId = ? order by Wla_Nummer",
                                   {walId});
    QCOMPARE(wla.size(), 3);
    QCOMPARE(wla[0]["Wla_Bezeichnung"].toString(), QStringLiteral("Anlage ausschalten"));
    // The empty file name of the task's instruction arrives as null.
    QVERIFY(wla[0]["Wla_InfoDatei"].isNull());
    QCOMPARE(wla[1]["Wla_Bezeichnung"].toString(), QStringLiteral("Filter tauschen"));
    QCOMPARE(wla[1]["Wla_InfoDatei"].toString(), QStringLiteral("[DOKPFAD]/Filter.pdf"));
    // An instruction without text keeps the new row's default name.
    QCOMPARE(wla[2]["Wla_Bezeichnung"].toString(), "Neue Anweisung " + wla[2]["Wla_Id"].toString());
    for (const DbRow &r : wla)
        QVERIFY(r["Wla_Erledigt"].isNull());
}

// An unknown id is answered with -1 and no message, unlike a failed write, which also reports a
// text. No Site is built, so the database has no tasks of a test.
void TestCreateWartung::missingTaskCreatesNothing()
{
    TestDatabase t;
    MessageRecorder messages;
    TDBWat wat(t.db());
    QCOMPARE(wat.CreateWartung(4711, true, true, true), -1);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(count(t.db(), "WalDaten"), 0);
    QCOMPARE(count(t.db(), "WfbDaten"), 0);
}

void TestCreateWartung::failureLeavesNothingBehind()
{
    TestDatabase t;
    FixedClock clock(Now);
    // The order itself is refused, after its parts, feedback, instructions and reference.
    t.db().exec("alter table WalDaten add constraint CHK_TEST_REFUSE check (Wal_Bezeichnung <> '[3] Filter wechseln')");
    const Site site(t.db());
    MessageRecorder messages;
    TDBWat wat(t.db());

    // The caller sees -1 here as well; the one recorded message is what tells a refused write from
    // a missing task.
    QCOMPARE(wat.CreateWartung(site.watId, true, false, false), -1);
    QCOMPARE(messages.texts(), QStringList{MessAlgText(3)});
    // Parts, feedback and instructions were already written when the order was refused, so empty
    // tables prove that all of it shares one transaction.
    for (const char *table : {"WalDaten", "ErsDaten", "WfbDaten", "WlaDaten"})
        QCOMPARE(count(t.db(), table), 0);
    // The reference counter is rolled back too: the number of the failed order is handed out again
    // and leaves no gap.
    QCOMPARE(wat.CreateWalRef(2026), QStringLiteral("2026-0001"));
}

void TestCreateWartung::ordersAreReadWhenNeeded()
{
    TestDatabase t;
    FixedClock clock(Now);
    const Site site(t.db());
    // Made through a temporary TDBWat, so the one under test starts without having touched the
    // order.
    const int first = TDBWat(t.db()).CreateWartung(site.watId, true, false, false);

    TDBWat wat(t.db());
    for (const CachedDataset *ds : {&wat.IBQWal, &wat.IBQWfb, &wat.IBQWla, &wat.IBQWat, &wat.IBQWaa, &wat.IBQZwn})
        QCOMPARE(ds->rowCount(), 0);
    // The staff list is filled at construction, and it holds all four members, Amsel without time
    // capture included.
    QCOMPARE(wat.IBQWst.rowCount(), 4);

    QVERIFY(wat.openWorkOrder(first));
    QCOMPARE(wat.IBQWal.value("Wal_Referenz").toString(), QStringLiteral("2026-0001"));
    // Opening an order and opening its feedback and instructions are separate steps; the details
    // need a call of their own.
    wat.openWorkOrderDetails(first);
    QCOMPARE(wat.IBQWfb.rowCount(), 1);
    QCOMPARE(wat.IBQWla.rowCount(), 3);
    QVERIFY(!wat.openWorkOrder(first + 1000));

    // A manual entry goes into the dataset as it stands, with a reference of its own.
    QVERIFY(wat.IBQWal.insert());
    // Shares the sequence with CreateWartung, which already used 2026-0001 for the first order.
    wat.IBQWal.setValue("Wal_Referenz", wat.CreateWalRef(2026));
    // Orders from CreateWartung carry 1 here, so 11 finds the manual entry again in the query
    // below.
    wat.IBQWal.setValue("Wal_Herkunft", 11);
    QVERIFY(wat.IBQWal.post());
    QCOMPARE(t.db().value("select Wal_Referenz from WalDaten where Wal_Herkunft = 11").toString(),
             QStringLiteral("2026-0002"));
}

void TestCreateWartung::twoWorkstationsAtOnce()
{
    TestDatabase t;
    FixedClock clock(Now);
    const Site site(t.db());
    MessageRecorder messages;
    // Each thread works on a connection of its own; the main connection is not used by the test
    // itself until both threads have ended.
    const auto second = t.connect();
    TDBWat here(t.db());
    TDBWat there(*second);

    constexpr int PerStation = 10;
    // Holds both threads until the other has arrived, so that their orders overlap instead of
    // running one after the other.
    std::latch start(2);
    QList<int> ids[2];
    auto station = [&](TDBWat &wat, QList<int> &created) {
        start.arrive_and_wait();
        for (int i = 0; i < PerStation; ++i)
            created << wat.CreateWartung(site.watId, true, false, false);
    };
    // std::thread copies its arguments, so std::ref is needed for the lambda to reach the real
    // TDBWat and list. The two lists are separate, which is why no lock guards them.
    std::thread a(station, std::ref(here), std::ref(ids[0]));
    std::thread b(station, std::ref(there), std::ref(ids[1]));
    a.join();
    b.join();

    QVERIFY(messages.messages.isEmpty());
    QSet<int> distinct(ids[0].cbegin(), ids[0].cend());
    distinct.unite(QSet<int>(ids[1].cbegin(), ids[1].cend()));
    // Twenty different ids, and none of them -1, mean that no call failed and no order was
    // returned twice.
    QCOMPARE(distinct.size(), 2 * PerStation);
    QVERIFY(!distinct.contains(-1));

    QStringList references;
    for (const DbRow &r : t.db().rows("select Wal_Referenz from WalDaten order by Wal_Referenz"))
        references << r.at(0).toString();
    QStringList expected;
    for (int n = 1; n <= 2 * PerStation; ++n)
        expected << QString("2026-%1").arg(n, 4, 10, QLatin1Char('0'));
    // The references must run from 2026-0001 to 2026-0020 without a gap or a repeat, whichever
    // station drew them.
    QCOMPARE(references, expected);
    QCOMPARE(count(t.db(), "WfbDaten"), 2 * PerStation);
    // Two parts per order, as the task's row without an article is not copied: 2 × 2 × 10 = 40.
    QCOMPARE(count(t.db(), "ErsDaten"), 2 * 2 * PerStation);
}

// A run of orders in one transaction (generation) locks the year's reference counter only
// when it numbers its orders, just before its commit: another workstation making an order
// meanwhile does not wait for the run, and the run's orders take the numbers after it.
void TestCreateWartung::runOfOrdersLeavesTheCounterFreeUntilItsEnd()
{
    TestDatabase t;
    FixedClock clock(Now);
    const Site site(t.db());
    const auto second = t.connect();
    TDBWat there(*second);
    QList<int> run;
    int made = -1;
    qint64 waitedMs = -1;
    t.db().transaction([&](Tx &tx) {
        WartungAnlage anlage(tx);
        for (int i = 0; i < 3; ++i)
            run << anlage.CreateWartung(site.watId, true, false, false);
        QElapsedTimer timer;
        timer.start();
        // Runs on the same thread while the run's transaction is still open. If the run already
        // held the counter, nobody could release it and this call would have to sit out the lock
        // timeout.
        made = there.CreateWartung(site.otherWatId, true, false, false);
        waitedMs = timer.elapsed();
        // Gives the orders of the run their references, so it has to be called inside the
        // transaction and after the last CreateWartung.
        anlage.finish();
    });
    QVERIFY(made > 0);
    QVERIFY2(waitedMs < DbSettings().lockTimeoutSeconds * 1000, qPrintable(QString::number(waitedMs)));
    const auto referenz = [&](int walId) {
        return t.db().value("select Wal_Referenz from WalDaten where Wal_Id = ?", {walId}).toString();
    };
    QCOMPARE(referenz(made), QStringLiteral("2026-0001"));
    // The run keeps its own order: the first order made gets the lowest number left.
    QCOMPARE(QStringList({referenz(run[0]), referenz(run[1]), referenz(run[2])}),
             QStringList({"2026-0002", "2026-0003", "2026-0004"}));
    QCOMPARE(TDBWat(t.db()).CreateWalRef(2026), QStringLiteral("2026-0005"));
}

class TestWalRef : public QObject
{
    Q_OBJECT

private slots:
    void next_data();
    void next();
    void catchesUpWithStoredReferences();
    void twoWorkstationsAtOnce();
    void lookups();
};

// The columns are the references already stored, the year asked for and the numbers drawn one
// after another.
void TestWalRef::next_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("expected");
    // Two draws with no order stored in between still differ, so the counter remembers what it has
    // given out.
    QTest::newRow("empty database") << QStringList{} << 2026 << QStringList{"2026-0001", "2026-0002"};
    // Numbers count per year, so 41 in 2026 has no effect on 2027.
    QTest::newRow("first of a year") << QStringList{"2026-0041"} << 2027 << QStringList{"2027-0001"};
    // The highest number of the year counts, not the last one stored: 41 wins over the later 7,
    // and 100 belongs to 2025.
    QTest::newRow("next") << QStringList{"2025-0100", "2026-0041", "2026-0007"} << 2026
                          << QStringList{"2026-0042", "2026-0043"};
    // Four digits are a minimum width; the number grows to five instead of starting again.
    QTest::newRow("past four digits") << QStringList{"2026-9999"} << 2026 << QStringList{"2026-10000", "2026-10001"};
    // As text 2026-9999 sorts after 2026-10000, and a search by text would hand out 2026-10000 a
    // second time.
    QTest::newRow("numbers, not text order") << QStringList{"2026-9999", "2026-10000"} << 2026
                                             << QStringList{"2026-10001"};
}

void TestWalRef::next()
{
    QFETCH(QStringList, existing);
    QFETCH(int, year);
    QFETCH(QStringList, expected);
    TestDatabase t;
    for (const QString &ref : existing)
        addWorkOrder(t.db(), ref);
    TDBWat wat(t.db());
    QStringList drawn;
    for (qsizetype i = 0; i < expected.size(); ++i)
        drawn << wat.CreateWalRef(year);
    QCOMPARE(drawn, expected);
}

void TestWalRef::catchesUpWithStoredReferences()
{
    TestDatabase t;
    TDBWat wat(t.db());
    QCOMPARE(wat.CreateWalRef(2026), QStringLiteral("2026-0001"));
    // An order stored past the counter, which stands at 1. The next draw has to step over this 2
    // and give 3.
    addWorkOrder(t.db(), "2026-0002");
    QCOMPARE(wat.CreateWalRef(2026), QStringLiteral("2026-0003"));
}

// Draws numbers without storing orders, so uniqueness rests on the counter alone and not on rows
// in WalDaten.
void TestWalRef::twoWorkstationsAtOnce()
{
    TestDatabase t;
    const auto second = t.connect();
    TDBWat here(t.db());
    TDBWat there(*second);

    constexpr int PerStation = 40;
    std::latch start(2);
    QStringList drawn[2];
    auto station = [&](TDBWat &wat, QStringList &refs) {
        start.arrive_and_wait();
        for (int i = 0; i < PerStation; ++i)
            refs << wat.CreateWalRef(2026);
    };
    std::thread a(station, std::ref(here), std::ref(drawn[0]));
    std::thread b(station, std::ref(there), std::ref(drawn[1]));
    a.join();
    b.join();

    QStringList all = drawn[0] + drawn[1];
    // Sorting as text is enough because the numbers stay below 10000 and are padded to the same
    // width.
    all.sort();
    QStringList expected;
    for (int n = 1; n <= 2 * PerStation; ++n)
        expected << QString("2026-%1").arg(n, 4, 10, QLatin1Char('0'));
    QCOMPARE(all, expected);
}

void TestWalRef::lookups()
{
    TestDatabase t;
    const Site site(t.db());
    TDBWat wat(t.db());
    QCOMPARE(wat.ZeigeUWat(-1), QString());
    QCOMPARE(wat.ZeigeUWat(4711), QString());
    // The same form of number and name that CreateWartung writes as the order's Wal_Bezeichnung.
    QCOMPARE(wat.ZeigeUWat(site.watId), QStringLiteral("[3] Filter wechseln"));

    QCOMPARE(wat.WatLetzterMa(site.watId), -1);
    addWorkOrder(t.db(), "2026-0001", site.watId, site.baumann);
    addWorkOrder(t.db(), "2026-0002", site.watId, site.zeller);
    addWorkOrder(t.db(), "2026-0003", site.watId, site.amsel); // no time capture
    addWorkOrder(t.db(), "2026-0004", site.otherWatId, site.baumann);
    // Order 4 belongs to another task and order 3 to someone without time capture, so order 2
    // decides, ahead of the older order 1.
    QCOMPARE(wat.WatLetzterMa(site.watId), site.zeller);
}

class TestMessWatText : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void onlyTheCatalogueNumbers();
};

// The rows cover what can go wrong when parameters are put into a text, and a number that has
// none.
void TestMessWatText::text_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<QString>("p1");
    QTest::addColumn<QString>("p2");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two parameters") << 3 << "01.03.2024" << "17.03.2024"
                                    << "(Meldung W-3) Es gibt keinen gültigen Zählwert vom <01.03.2024> bis am "
                                       "<17.03.2024>";
    // One blank after the prefix is the separator; the other two belong to the text and must
    // survive.
    QTest::newRow("leading blanks kept") << 71 << "5" << "7"
                                         << "(Meldung W-71)   <5 von 7> Einträgen wurden gesichert";
    // A parameter for which the text has no place is dropped without a trace.
    QTest::newRow("parameter without placeholder") << 89 << "x" << ""
                                                   << "(Meldung W-89) Der Status kann manuell nicht auf "
                                                      "\"Gedruckt\" gestellt werden!";
    QTest::newRow("quoted word") << 147 << "" << ""
                                 << "(Meldung W-147) Bei mehreren Wartungen wurde der Status auf \"gedruckt\" "
                                    "geändert. Die Baumstruktur muss neu geladen werden!";
    // An unknown number gives an empty text, without the prefix, which is what the scan in
    // onlyTheCatalogueNumbers relies on.
    QTest::newRow("no entry") << 5 << "x" << "y" << "";
}

void TestMessWatText::text()
{
    QFETCH(int, nr);
    QFETCH(QString, p1);
    QFETCH(QString, p2);
    QFETCH(QString, expected);
    QCOMPARE(MessWatText(nr, p1, p2), expected);
}

void TestMessWatText::onlyTheCatalogueNumbers()
{
    QList<int> numbers;
    // Scans far past both ends of the list, so an entry added or lost by accident shows up. A new
    // message has to be added to the list below as well.
    for (int nr = -10; nr <= 1000; ++nr)
        if (!MessWatText(nr).isEmpty()) {
            QVERIFY(MessWatText(nr).startsWith(QString("(Meldung W-%1) ").arg(nr)));
            numbers << nr;
        }
    QCOMPARE(numbers, QList<int>({2, 3, 4, 50, 65, 70, 71, 87, 88, 89, 90, 102, 135, 138, 139, 140, 141, 142, 143,
                                  144, 145, 146, 147, 250, 251, 252, 253, 254}));
}

// The moc include after this is needed because the classes with Q_OBJECT are defined in this
// source file and not in a header.
VEXA_TEST_MAIN(TestCreateWartung, TestWalRef, TestMessWatText)
#include "tst_maintenance.moc"
