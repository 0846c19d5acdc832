/*
 * Tests how counter readings are stored, formatted, typed into the reading dialog and shown on the
 * counter tab, with database cases running against a test database. Helper functions put rows in
 * with plain SQL and stored() reads them back the same way, so a check does not lean on the class
 * it is testing. Dates are offsets from one constant day, and a test that depends on the current
 * time creates a FixedClock before the object it drives. The dialog and tab classes switch the
 * program to German formats first, because their expected texts contain German dates and numbers.
 * Message boxes are taken by a MessageRecorder, which a test must create before the step that
 * raises the message.
 */
#include "CounterFormat.h"
#include "CounterReadings.h"
#include "CounterSettings.h"
#include "CounterTab.h"
#include "DmWatDb.h"
#include "FixedClock.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "OtherWorkstation.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TimeBarChart.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "ZwndatDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QValueAxis>

namespace {

// The item that the helpers and most checks use by default. Tests that need a second item add it
// with id 11.
constexpr int Item = 10;
// The afternoon time matters: day(0) is midnight and the collector's 10:32 is in the morning, so
// both lie on the current day but before the current moment.
const QDateTime Today(QDate(2026, 3, 20), QTime(14, 30));

// Gives a date relative to Today, at midnight unless a time is passed. For example day(-3) is 17
// March 2026, 00:00, and day(1) is 21 March, the first day that counts as after today.
QDateTime day(int offset, QTime time = QTime(0, 0))
{
    return QDateTime(Today.date().addDays(offset), time);
}

// Sets the program's own format settings and Qt's default locale together, so code reading either
// one gives the same German texts. Both are process-wide and are not set back afterwards.
void useGermanFormats()
{
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    QLocale::setDefault(FmtSettings);
}

// The defaults describe an item with a counter of type 1 and interval 2, which the overdue cases
// below treat as weekly. An invalid QVariant is bound as NULL: without a type the item has no
// counter.
void insertItem(Db &db, int agrId = Item, const QVariant &zty = 1, const QVariant &intervall = 2)
{
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_ZTyId, Agr_ZIntervall) "
            "values (?, ?, ?, ?, ?)",
            {agrId, 1, "Kältemaschine", zty, intervall});
}

// Writes the row directly, past the rule under test. This also allows states which that rule would
// not leave behind, such as two current rows for one item.
void insertCurrent(Db &db, double zaehler, double delta, const QDateTime &datum, int status = ZwnAutomatisch,
                   int agrId = Item)
{
    db.exec("insert into ZwnDaten (Zwn_Id, Zwn_AgrId, Zwn_Zaehler, Zwn_Delta, Zwn_Datum, Zwn_Status) "
            "values (gen_id(GEN_ZWN_ID, 1), ?, ?, ?, ?, ?)",
            {agrId, zaehler, delta, datum, status});
}

// The status is fixed to automatic here, since the tests using this helper look at the value,
// delta and date of a history row.
void insertHistory(Db &db, double zaehler, double delta, const QDateTime &datum, int agrId = Item)
{
    db.exec("insert into ZwaDaten (Zwa_Id, Zwa_AgrId, Zwa_Zaehler, Zwa_Delta, Zwa_Datum, Zwa_Status) "
            "values (gen_id(GEN_ZWA_ID, 1), ?, ?, ?, ?, ?)",
            {agrId, zaehler, delta, datum, ZwnAutomatisch});
}

// What the database holds for one item after a step: normally one current reading, and the older
// ones in the history.
struct Stored
{
    QList<Zaehlwert> current;
    QList<Zaehlwert> history;
};

// Current rows come in id order and history rows in date order, oldest first. Checks that index
// into history, such as history[1] for the later reading, rely on that order.
Stored stored(Db &db, int agrId = Item)
{
    Stored s;
    for (const DbRow &r : db.rows("select * from ZwnDaten where Zwn_AgrId = ? order by Zwn_Id", {agrId}))
        s.current.append({r["Zwn_Id"].toInt(), agrId, r["Zwn_Zaehler"].toDouble(), r["Zwn_Delta"].toDouble(),
                          r["Zwn_Datum"].toDateTime(), r["Zwn_Status"].toInt()});
    for (const DbRow &r : db.rows("select * from ZwaDaten where Zwa_AgrId = ? order by Zwa_Datum", {agrId}))
        s.history.append({r["Zwa_Id"].toInt(), agrId, r["Zwa_Zaehler"].toDouble(), r["Zwa_Delta"].toDouble(),
                          r["Zwa_Datum"].toDateTime(), r["Zwa_Status"].toInt()});
    return s;
}

} // namespace

// Lets the enum be a column type of the test tables, which keep their values by metatype. It has
// to stand outside the unnamed namespace and before the first addColumn with this type.
Q_DECLARE_METATYPE(ZaehlwertErgebnis)

// The one rule that stores a reading.
class TestCounterReadings : public QObject
{
    Q_OBJECT

private slots:
    void speichern_data()
    {
        // current: the item's current reading {absolute, delta, day offset}, empty for none.
        // wert, delta: as the dialog hands them over, -1 for "not given".
        QTest::addColumn<QVariantList>("current");
        // The columns after the date are expectations: the result, then value and delta of the
        // current row afterwards, then the number of history rows. For a refused reading they
        // repeat the old current row, which must be untouched.
        QTest::addColumn<double>("wert");
        QTest::addColumn<double>("delta");
        QTest::addColumn<QDateTime>("datum");
        QTest::addColumn<ZaehlwertErgebnis>("ergebnis");
        QTest::addColumn<double>("zaehler");
        QTest::addColumn<double>("neuDelta");
        QTest::addColumn<int>("historyRows");

        using E = ZaehlwertErgebnis;
        const QVariantList none;
        // Value 1000 with delta 50, three days old: a reading on day(0) is later than this one and
        // moves it into the history.
        const QVariantList thousand{1000.0, 50.0, -3};
        // With nothing to count from, the missing half equals the given one: an absolute value of
        // 150 also becomes the delta 150.
        QTest::newRow("first reading, absolute only") << none << 150.0 << -1.0 << day(0) << E::Neu << 150.0 << 150.0 << 0;
        QTest::newRow("first reading, delta only") << none << -1.0 << 20.0 << day(0) << E::Neu << 20.0 << 20.0 << 0;
        // The absolute value is the current one plus the delta: 1000 + 20 = 1020.
        QTest::newRow("later reading, delta only") << thousand << -1.0 << 20.0 << day(0) << E::Neu << 1020.0 << 20.0 << 1;
        // The delta is the difference to the current value: 1100 - 1000 = 100.
        QTest::newRow("later reading, absolute only") << thousand << 1100.0 << -1.0 << day(0) << E::Neu << 1100.0 << 100.0 << 1;
        // When both are given neither is calculated, so 5 and 7 are stored although 5 is far below
        // 1000 and does not fit the delta.
        QTest::newRow("later reading, both as entered") << thousand << 5.0 << 7.0 << day(0) << E::Neu << 5.0 << 7.0 << 1;
        // A value below the current one is accepted and gives a negative delta: 900 - 1000 = -100.
        QTest::newRow("lower value") << thousand << 900.0 << -1.0 << day(0) << E::Neu << 900.0 << -100.0 << 1;
        // A correction replaces the current row, so its delta must not count from the value being
        // replaced. The reading before is 1020 - 20 = 1000, hence 1030 - 1000 = 30, and nothing
        // goes into the history.
        QTest::newRow("same date, absolute counts from the reading before")
            << QVariantList{1020.0, 20.0, 0} << 1030.0 << -1.0 << day(0) << E::Korrigiert << 1030.0 << 30.0 << 0;
        // The same base of 1000 is used for a delta: 1000 + 25 = 1025, not 1020 + 25.
        QTest::newRow("same date, delta counts from the reading before")
            << QVariantList{1020.0, 20.0, 0} << -1.0 << 25.0 << day(0) << E::Korrigiert << 1025.0 << 25.0 << 0;
        // The collector's reading keeps its value and time in the history; the hand reading
        // counts from it, although its midnight lies before the collector's 10:32.
        QTest::newRow("same day as an automatic reading with a time")
            << QVariantList{1020.0, 20.0, 0, QTime(10, 32)} << 1030.0 << -1.0 << day(0) << E::Neu << 1030.0 << 10.0
            << 1;
        // An identical date and time makes it a correction, even of an automatic reading, so the
        // delta is again 30 from 1000. In the case above the times differ and the delta is 1030 -
        // 1020 = 10.
        QTest::newRow("exactly the automatic reading's time")
            << QVariantList{1020.0, 20.0, 0, QTime(10, 32)} << 1030.0 << -1.0 << day(0, QTime(10, 32)) << E::Korrigiert
            << 1030.0 << 30.0 << 0;
        QTest::newRow("a day after today") << thousand << 1100.0 << -1.0 << day(1) << E::NachHeute << 1000.0 << 50.0 << 0;
        // The zeros are placeholders: the item has no current row here, and speichern() returns
        // before it compares them.
        QTest::newRow("first reading in the far future")
            << none << 1100.0 << -1.0 << QDateTime(QDate(9999, 12, 31), QTime(0, 0)) << E::NachHeute << 0.0 << 0.0 << 0;
        QTest::newRow("nothing given") << thousand << -1.0 << -1.0 << day(0) << E::OhneWert << 1000.0 << 50.0 << 0;
        QTest::newRow("no date") << thousand << 1100.0 << -1.0 << QDateTime() << E::OhneDatum << 1000.0 << 50.0 << 0;
        // One day earlier than the current reading of day(-3). It is refused rather than sorted
        // into the history.
        QTest::newRow("before the current reading")
            << thousand << 1100.0 << -1.0 << day(-4) << E::VorAktuellem << 1000.0 << 50.0 << 0;
    }

    // Runs one row of the table: sets up the current reading if there is one, stores the new one
    // as a hand correction, then compares the result code and what the tables hold.
    void speichern()
    {
        QFETCH(QVariantList, current);
        QFETCH(double, wert);
        QFETCH(double, delta);
        QFETCH(QDateTime, datum);
        QFETCH(ZaehlwertErgebnis, ergebnis);
        QFETCH(double, zaehler);
        QFETCH(double, neuDelta);
        QFETCH(int, historyRows);

        // Must exist before the store, because whether a date lies after today is decided against
        // the current time.
        FixedClock clock(Today);
        TestDatabase t;
        insertItem(t.db());
        // The fourth list element, a time, is optional. value(3) yields an invalid QVariant for a
        // three-element list instead of reading past its end, and the reading is then set to
        // midnight.
        if (!current.isEmpty())
            insertCurrent(t.db(), current[0].toDouble(), current[1].toDouble(),
                          day(current[2].toInt(), current.value(3).isValid() ? current[3].toTime() : QTime(0, 0)));

        CounterReadings readings(t.db());
        QCOMPARE(readings.ZaehlwertSpeichern(Item, ZaehlwertEingabe::ausDialog(wert, delta, datum, ZwnHandkorrektur)),
                 ergebnis);

        const Stored s = stored(t.db());
        // A refused first reading must leave no row at all. Returning here also keeps the checks
        // below from indexing an empty list.
        if (current.isEmpty() && ergebnis != ZaehlwertErgebnis::Neu) {
            QVERIFY(s.current.isEmpty());
            return;
        }
        QCOMPARE(s.current.size(), 1);
        QCOMPARE(s.current[0].zaehler, zaehler);
        QCOMPARE(s.current[0].delta, neuDelta);
        QCOMPARE(s.history.size(), historyRows);
        // The prepared row is automatic and the new reading is a hand correction, so the status of
        // the remaining row shows whether it was written or left alone.
        const bool written = ergebnis == ZaehlwertErgebnis::Neu || ergebnis == ZaehlwertErgebnis::Korrigiert;
        QCOMPARE(s.current[0].status, written ? int(ZwnHandkorrektur) : int(ZwnAutomatisch));
        if (written)
            QCOMPARE(s.current[0].datum, datum);
    }

    // The old reading has to arrive in the history with its value, delta, time of day and status
    // intact, while the new one gets a row and an id of its own.
    void newDayMovesTheCurrentReadingIntoTheHistory()
    {
        TestDatabase t;
        insertItem(t.db());
        insertCurrent(t.db(), 1000.5, 50.25, day(-3, QTime(6, 15)), ZwnAutomatisch);
        const int oldId = stored(t.db()).current[0].id;

        // The first two members are the absolute value and the delta; nullopt means not given.
        // Only the delta is passed, so the expected value is 1000.5 + 20 = 1020.5.
        CounterReadings(t.db()).ZaehlwertSpeichern(Item, {std::nullopt, 20.0, day(0), ZwnHandeinlesung});

        const Stored s = stored(t.db());
        QCOMPARE(s.history.size(), 1);
        const Zaehlwert &moved = s.history[0];
        QCOMPARE(moved.zaehler, 1000.5);
        QCOMPARE(moved.delta, 50.25);
        QCOMPARE(moved.datum, day(-3, QTime(6, 15)));
        QCOMPARE(moved.status, int(ZwnAutomatisch));
        QCOMPARE(s.current.size(), 1);
        // A different id shows that the old row was replaced by a new one and not updated in
        // place.
        QVERIFY(s.current[0].id != oldId);
        QCOMPARE(s.current[0].status, int(ZwnHandeinlesung));
        QCOMPARE(s.current[0].zaehler, 1020.5);
    }

    // Ids come from the generators, which step past the ids of rows the collector wrote
    // with ids of its own.
    void idsComeFromTheGenerators()
    {
        TestDatabase t;
        insertItem(t.db());
        // Id 1 is written without drawing it from the generator, in both tables, as the collector
        // does. A generator that simply started counting would hand out the same number again.
        t.db().exec("insert into ZwaDaten (Zwa_Id, Zwa_AgrId, Zwa_Zaehler, Zwa_Delta, Zwa_Datum, Zwa_Status) "
                    "values (1, ?, 900, 10, ?, 0)",
                    {Item, day(-9)});
        t.db().exec("insert into ZwnDaten (Zwn_Id, Zwn_AgrId, Zwn_Zaehler, Zwn_Delta, Zwn_Datum, Zwn_Status) "
                    "values (1, ?, 1000, 100, ?, 0)",
                    {Item, day(-2)});
        CounterReadings readings(t.db());
        // Two stores are needed: the first moves the 1000 reading into the history, the second
        // moves the 1100 one. With the 900 already there this makes three history rows.
        QCOMPARE(readings.ZaehlwertSpeichern(Item, {1100.0, std::nullopt, day(-1), ZwnHandkorrektur}),
                 ZaehlwertErgebnis::Neu);
        QCOMPARE(readings.ZaehlwertSpeichern(Item, {1200.0, std::nullopt, day(0), ZwnHandkorrektur}),
                 ZaehlwertErgebnis::Neu);
        const Stored s = stored(t.db());
        QCOMPARE(s.history.size(), 3);
        // A set drops duplicates, so three entries for three rows means that no id was given
        // twice.
        QSet<int> ids;
        for (const Zaehlwert &z : s.history)
            ids.insert(z.id);
        QCOMPARE(ids.size(), 3);
        QCOMPARE(s.current.size(), 1);
        QCOMPARE(s.current[0].zaehler, 1200.0);
    }

    // Two current rows left by the outside collector: the newer one counts, both go into
    // the history, and the item has one current reading again.
    void secondCurrentRowIsRepaired()
    {
        TestDatabase t;
        insertItem(t.db());
        // The newer reading is inserted first and so has the lower id. Choosing the current row by
        // highest id would start from 960 and give 970; choosing by date gives 1000 + 10 = 1010.
        insertCurrent(t.db(), 1000, 40, day(-2));
        insertCurrent(t.db(), 960, 30, day(-5));
        CounterReadings(t.db()).ZaehlwertSpeichern(Item, {std::nullopt, 10.0, day(0), ZwnHandkorrektur});
        const Stored s = stored(t.db());
        QCOMPARE(s.current.size(), 1);
        QCOMPARE(s.current[0].zaehler, 1010.0);
        QCOMPARE(s.history.size(), 2);
    }

    // The history insert, the delete and the new row are one transaction: when the new
    // row is refused, the current reading is still current and the history unchanged.
    void failureRollsBackTheWholeReading()
    {
        TestDatabase t;
        insertItem(t.db());
        insertCurrent(t.db(), 1000, 50, day(-3));
        // The trigger refuses any insert into ZwnDaten, so it may be created only after the
        // starting reading is in place.
        t.db().exec("create exception E_ZWN_TEST 'Zählwert abgelehnt'");
        t.db().exec("create trigger ZWN_REFUSE for ZwnDaten before insert as begin exception E_ZWN_TEST; end");

        // The history insert and the delete do not touch this trigger, so the error comes when the
        // new current row is written. The checks below then show whether the earlier steps were
        // undone.
        QVERIFY_THROWS_EXCEPTION(DbError, CounterReadings(t.db()).ZaehlwertSpeichern(
                                              Item, {1100.0, std::nullopt, day(0), ZwnHandkorrektur}));
        const Stored s = stored(t.db());
        QCOMPARE(s.current.size(), 1);
        QCOMPARE(s.current[0].zaehler, 1000.0);
        QVERIFY(s.history.isEmpty());
    }

    // Inside the caller's transaction: what the caller's later step refuses takes the
    // reading back with it.
    void runsInsideTheCallersTransaction()
    {
        TestDatabase t;
        insertItem(t.db());
        insertCurrent(t.db(), 1000, 50, day(-3));
        try {
            // A failing QCOMPARE in the lambda leaves just the lambda and not the test. The
            // transaction would then end without an error and the QFAIL below is reached.
            t.db().transaction([&](Tx &tx) {
                QCOMPARE(CounterReadings::ZaehlwertSpeichern(tx, Item, {1100.0, std::nullopt, day(0), ZwnHandeinlesung}),
                         ZaehlwertErgebnis::Neu);
                // Reads through the same transaction, so it sees the new value 1100 before
                // anything is committed.
                QCOMPARE(CounterReadings::aktuell(tx, Item)->zaehler, 1100.0);
                // Stands for any later step of the caller that fails. The exception must leave the
                // lambda, since that is what makes the transaction roll back.
                throw DbError("later step refused");
            });
            QFAIL("no error");
        } catch (const DbError &) {
        }
        const Stored s = stored(t.db());
        QCOMPARE(s.current[0].zaehler, 1000.0);
        QVERIFY(s.history.isEmpty());
    }

    // The collector's reading of 10:32 arrives at another workstation while this one stores
    // a hand reading of the same day: the hand reading waits for it and then keeps it in
    // the history instead of overwriting it.
    void collectorReadingMeanwhileIsKept()
    {
        FixedClock clock(Today);
        TestDatabase t;
        insertItem(t.db());
        insertCurrent(t.db(), 1000, 50, day(-1));
        // Starts with a result that this store is not expected to give, so the comparison below
        // cannot pass on the starting value.
        ZaehlwertErgebnis ours = ZaehlwertErgebnis::OhneWert;
        {
            // The collector object lives in its own block, so it is gone before the results are
            // read. Its reading first pushes the 1000 of the day before into the history.
            OtherWorkstation collector(t, [&](Tx &tx) {
                CounterReadings::ZaehlwertSpeichern(tx, Item, {1020.0, 20.0, day(0, QTime(10, 32)), ZwnAutomatisch});
            });
            ours = CounterReadings(t.db()).ZaehlwertSpeichern(Item, {1030.0, std::nullopt, day(0), ZwnHandkorrektur});
        }
        QCOMPARE(ours, ZaehlwertErgebnis::Neu);
        const Stored s = stored(t.db());
        QCOMPARE(s.current.size(), 1);
        QCOMPARE(s.current[0].zaehler, 1030.0);
        // 1030 - 1020 = 10: the hand reading counts from the collector's value. Had it used the
        // reading seen before the wait, the delta would be 30.
        QCOMPARE(s.current[0].delta, 10.0);
        QCOMPARE(s.current[0].datum, day(0));
        QCOMPARE(s.history.size(), 2);
        // The history is ordered by date, so index 0 is the 1000 of the day before and index 1 the
        // collector's reading.
        QCOMPARE(s.history[1].zaehler, 1020.0);
        QCOMPARE(s.history[1].datum, day(0, QTime(10, 32)));
        // A second hand reading of the day corrects the first.
        QCOMPARE(CounterReadings(t.db()).ZaehlwertSpeichern(Item, {1040.0, std::nullopt, day(0), ZwnHandkorrektur}),
                 ZaehlwertErgebnis::Korrigiert);
        // The reading before is 1030 - 10 = 1020, so the corrected delta is 1040 - 1020 = 20. The
        // history stays at two rows because a correction moves nothing.
        QCOMPARE(stored(t.db()).current[0].delta, 20.0);
        QCOMPARE(stored(t.db()).history.size(), 2);
    }

    // A reading round may still name an item whose counter was deleted.
    void itemWithoutCounterIsRefused()
    {
        TestDatabase t;
        // The NULL counter type is what marks the item as having no counter; the item itself
        // exists, unlike in missingItemIsRefused().
        insertItem(t.db(), Item, QVariant());
        QCOMPARE(CounterReadings(t.db()).ZaehlwertSpeichern(Item, {5.0, std::nullopt, day(0), ZwnHandeinlesung}),
                 ZaehlwertErgebnis::OhneZaehler);
        QVERIFY(stored(t.db()).current.isEmpty());
    }

    // A reading nobody means, or one that a task's INTEGER counter columns cannot hold, is
    // refused with its range however it is given, also as the sum of a delta; nothing is
    // written.
    void outOfRangeRefused_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<double>("delta");
        QTest::addColumn<QString>("meldung");
        // The expected messages come from the same ValueRange functions, so rewording them does
        // not break this test. The name passed in must match the one that the store uses in its
        // message.
        const ValueRange absolut = ValueRanges::zaehlerstand(QStringLiteral("Absolutwert"));
        QTest::newRow("3e9") << 3e9 << -1.0 << absolut.refusal(3e9);
        QTest::newRow("1e300") << 1e300 << -1.0 << absolut.refusal(1e300);
        QTest::newRow("below 0") << -5.0 << -1.0 << absolut.refusal(-5);
        // The delta itself is within its range; the sum is not: 1000 + 2147483000 = 2147484000,
        // above 2147483647. The message therefore names the absolute value.
        QTest::newRow("a delta past the limit") << -1.0 << 2147483000.0 << absolut.refusal(2147484000.0);
        // The absolute value 5 is acceptable, and both are given, so no sum is formed. The delta
        // has to be refused on its own.
        QTest::newRow("a delta beyond the limit") << 5.0 << -3e9 << ValueRanges::zaehlerDelta().refusal(-3e9);
    }
    void outOfRangeRefused()
    {
        QFETCH(double, wert);
        QFETCH(double, delta);
        QFETCH(QString, meldung);
        FixedClock clock(Today);
        TestDatabase t;
        insertItem(t.db());
        insertCurrent(t.db(), 1000, 50, day(-3));
        // Stays empty when nothing is thrown, so a store that accepts the value fails the
        // comparison with the message.
        QString text;
        try {
            CounterReadings(t.db()).ZaehlwertSpeichern(Item, ZaehlwertEingabe::ausDialog(wert, delta, day(0), ZwnHandkorrektur));
        } catch (const DbError &e) {
            text = e.message();
        }
        QCOMPARE(text, meldung);
        const Stored s = stored(t.db());
        QCOMPARE(s.current.size(), 1);
        QCOMPARE(s.current[0].zaehler, 1000.0);
        QVERIFY(s.history.isEmpty());
    }

    // An id with no row in AgrDaten gives a result of its own, different from an item that exists
    // without a counter.
    void missingItemIsRefused()
    {
        TestDatabase t;
        QCOMPARE(CounterReadings(t.db()).ZaehlwertSpeichern(77, {5.0, std::nullopt, day(0), ZwnHandkorrektur}),
                 ZaehlwertErgebnis::OhneAggregat);
        QVERIFY(stored(t.db(), 77).current.isEmpty());
    }

    // Deleting clears the current reading, the history and the counter columns of the item, but
    // keeps the item's row and leaves other items alone.
    void deleteRemovesReadingsAndSettings()
    {
        TestDatabase t;
        insertItem(t.db());
        insertItem(t.db(), 11);
        // Fills the columns that insertItem() leaves NULL. Otherwise the NULL checks below would
        // pass for them without anything being deleted.
        t.db().exec("update AgrDaten set Agr_ZSPSName = 'DB10.W4', Agr_ZFaktor = 2.5, Agr_ZEinheit = 1, "
                    "Agr_ZErfassung = 2 where Agr_Id = ?",
                    {Item});
        insertCurrent(t.db(), 1000, 50, day(-3));
        insertHistory(t.db(), 950, 50, day(-9));
        // A reading of a second item, which must survive; it would be lost if the delete were not
        // limited to the one id.
        insertCurrent(t.db(), 7, 7, day(-1), ZwnAutomatisch, 11);

        CounterReadings(t.db()).ZaehlerdatenLoeschen(Item);

        const Stored s = stored(t.db());
        QVERIFY(s.current.isEmpty());
        QVERIFY(s.history.isEmpty());
        const DbRow agr = *t.db().row("select * from AgrDaten where Agr_Id = ?", {Item});
        // The column name is given as the failure text, so a failing run says which setting was
        // left behind.
        for (const QString &c : {"Agr_ZTyId", "Agr_ZSPSName", "Agr_ZFaktor", "Agr_ZEinheit", "Agr_ZIntervall",
                                 "Agr_ZErfassung"})
            QVERIFY2(agr[c].isNull(), qPrintable(c));
        QCOMPARE(stored(t.db(), 11).current.size(), 1);
    }
};

// How counter values are shown and read.
class TestCounterFormat : public QObject
{
    Q_OBJECT

private slots:
    // The texts use apostrophes and a full stop whatever the locale; the dialog test expects the
    // same form under German formats.
    void formatZaehlwert_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << 12.3 << "12.30";
        QTest::newRow("thousands") << 1234.5 << "1'234.50";
        QTest::newRow("millions") << 1234567.891 << "1'234'567.89";
        // At most two apostrophes are set, so the digits before the millions stay together as
        // 1234.
        QTest::newRow("no third apostrophe") << 1234567890.0 << "1234'567'890.00";
        // The choice of grouping looks at the value before rounding. 999.999 is below 1000 and
        // gets no apostrophe, although it is printed as 1000.00.
        QTest::newRow("rounded up to 1000, tested unrounded") << 999.999 << "1000.00";
        QTest::newRow("exactly a million") << 1000000.0 << "1'000'000.00";
        // Negative values are not grouped, however large they are in amount: -1234.50, against
        // 1'234.50 for the positive one.
        QTest::newRow("negative") << -1234.5 << "-1234.50";
    }
    void formatZaehlwert()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(FormatZaehlwert(x), text);
    }

    // An invalid QVariant stands for a text that must be refused. Either a comma or a full stop is
    // accepted as the decimal sign, but no thousands separator of any kind.
    void ausText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("full stop") << "1234.5" << QVariant(1234.5);
        QTest::newRow("decimal comma") << "1234,5" << QVariant(1234.5);
        QTest::newRow("blanks around") << "  150 " << QVariant(150.0);
        // Read as an ordinary number here. Taking -1 as "not given" is the dialog's doing and is
        // covered by its own entries.
        QTest::newRow("minus one") << "-1" << QVariant(-1.0);
        QTest::newRow("German thousands") << "1.234,5" << QVariant();
        QTest::newRow("English thousands") << "1,234.5" << QVariant();
        QTest::newRow("apostrophes") << "1'234.50" << QVariant();
        QTest::newRow("letters") << "12a" << QVariant();
        QTest::newRow("empty") << "" << QVariant();
        QTest::newRow("infinite") << "inf" << QVariant();
        // Four hundred nines are beyond the largest double, about 1.8e308, so the text is refused
        // like "inf" and no infinite value gets through.
        QTest::newRow("too large") << QString(400, '9') << QVariant();
    }
    void ausText()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const std::optional<double> v = ZaehlwertAusText(text);
        // Checked before the value is read, because dereferencing an empty optional is undefined.
        QCOMPARE(v.has_value(), value.isValid());
        if (v)
            QCOMPARE(*v, value.toDouble());
    }

    // The limit is exclusive: a weekly counter is still in time on the seventh day and overdue on
    // the eighth.
    void ueberfaellig_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QVariant>("intervall");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("weekly, 8 days ago") << 8 << QVariant(2) << true;
        QTest::newRow("weekly, 7 days ago") << 7 << QVariant(2) << false;
        QTest::newRow("daily, 2 days ago") << 2 << QVariant(1) << true;
        QTest::newRow("yearly, 300 days ago") << 300 << QVariant(0) << false;
        QTest::newRow("no interval counts as yearly") << 300 << QVariant() << false;
        QTest::newRow("unknown code, 2 days ago") << 2 << QVariant(9) << true;
    }
    void ueberfaellig()
    {
        QFETCH(int, daysAgo);
        QFETCH(QVariant, intervall);
        QFETCH(bool, overdue);
        // The reading is at midnight and Today at 14:30, so "7 days ago" is really 7 days and 14.5
        // hours. It must not be overdue, which means that calendar days are compared and not
        // hours.
        QCOMPARE(ZaehlwertUeberfaellig(day(-daysAgo), intervall, Today), overdue);
    }

    // Two kinds of nothing are told apart: an empty list is a file without lines, an invalid
    // QVariant a file that could not be read. Both leave the axis automatic.
    void chartOption_data()
    {
        QTest::addColumn<QVariant>("lines");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("26") << QVariant(QStringList{"26"}) << true;
        QTest::newRow("Auto") << QVariant(QStringList{"Auto"}) << false;
        QTest::newRow("empty file") << QVariant(QStringList{}) << false;
        QTest::newRow("unreadable") << QVariant() << false;
    }
    void chartOption()
    {
        QFETCH(QVariant, lines);
        QFETCH(bool, fixed);
        // Turns the invalid QVariant into nullopt, the form in which chartAxisFixed() is told that
        // there is no content.
        const std::optional<QStringList> l = lines.isValid() ? std::optional(lines.toStringList()) : std::nullopt;
        QCOMPARE(chartAxisFixed(l), fixed);
    }

    // With no recording mode set, the chosen type 3 stays. Once mode 2 is set, the same call
    // forces the type to 1. The order matters, as the rule acts when it is called and not when a
    // value is set.
    void handReadingMakesAStandardCounter()
    {
        CounterSettings s;
        s.setValue(CounterSettings::ZTyId, 3);
        s.erfassungOderTypGewaehlt();
        QCOMPARE(s.value(CounterSettings::ZTyId).toInt(), 3);
        s.setValue(CounterSettings::ZErfassung, 2);
        s.erfassungOderTypGewaehlt();
        QCOMPARE(s.value(CounterSettings::ZTyId).toInt(), 1);
    }
};

// The reading dialog as a user types into it.
class TestZwndatDlg : public QObject
{
    Q_OBJECT

    // A user types the absolute value and the delta and presses Return in the delta.
    static void typeAndReturn(TZwndatDlg &dlg, const QString &ed1, const QString &ed3)
    {
        // Fields such as AbsDatum have to be set before this, since the displayed texts are filled
        // in from them by the time the dialog is shown.
        dlg.show();
        QTest::keyClicks(dlg.Ed1, ed1);
        dlg.Ed3->setFocus();
        QTest::keyClicks(dlg.Ed3, ed3);
        QTest::keyClick(dlg.Ed3, Qt::Key_Return);
    }

private slots:
    // Runs once before the tests of this class; the dates typed and expected below are in German
    // notation.
    void initTestCase() { useGermanFormats(); }

    // Without a current reading the value labels stay empty and the date field is already filled
    // with today, so a first reading can be entered without touching the date.
    void firstReadingShowsEmptyCurrentValuesAndToday()
    {
        FixedClock clock(Today);
        TZwndatDlg dlg;
        dlg.AgrName = "Kältemaschine";
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Zählwert <Kältemaschine> editieren"));
        QCOMPARE(dlg.P1->text(), QString());
        QCOMPARE(dlg.P2->text(), QString());
        QCOMPARE(dlg.Ed2->text(), QString("20.03.2026"));
    }

    void currentValuesAreShown()
    {
        TZwndatDlg dlg;
        // The same public fields carry the current reading in and, after accepting, the new one
        // out.
        dlg.AbsWert = 1234.5;
        dlg.AbsDelta = 20;
        dlg.AbsDatum = day(-3);
        dlg.show();
        QCOMPARE(dlg.P1->text(), QString("1'234.50"));
        QCOMPARE(dlg.P3->text(), QString("20.00"));
        QCOMPARE(dlg.P2->text(), QString("17.03.2026"));
        // With a current reading the date field starts empty, unlike for a first reading. Tests
        // that type a date rely on this, as their text would otherwise be added to one already
        // there.
        QCOMPARE(dlg.Ed2->text(), QString());
    }

    void entries_data()
    {
        QTest::addColumn<QString>("ed1");
        QTest::addColumn<QString>("ed3");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("wert");
        QTest::addColumn<double>("delta");
        QTest::addColumn<QString>("meldung");
        const ValueRange absolut = ValueRanges::zaehlerstand(QStringLiteral("Neuer Absolutwert"));
        QTest::newRow("decimal comma") << "1234,5" << "" << true << 1234.5 << -1.0 << QString();
        QTest::newRow("full stop") << "1234.5" << "" << true << 1234.5 << -1.0 << QString();
        QTest::newRow("delta only") << "" << "20" << true << -1.0 << 20.0 << QString();
        // refusal() with NaN gives the message for a text that is not a number, as there is no
        // value to name.
        QTest::newRow("German thousands, nothing else")
            << "1.234,5" << "" << false << -1.0 << -1.0 << absolut.refusal(qQNaN());
        // Nothing is entered, so the dialog just stays open and shows no message.
        QTest::newRow("both empty") << "" << "" << false << -1.0 << -1.0 << QString();
        QTest::newRow("minus one is not given") << "-1" << "" << false << -1.0 << -1.0 << QString();
        // The -1 counts as an empty field, and the delta alone is enough to accept the entry.
        QTest::newRow("minus one beside a delta") << "-1" << "20" << true << -1.0 << 20.0 << QString();
        QTest::newRow("minus one in the delta") << "150" << "-1" << true << 150.0 << -1.0 << QString();
        // Only -1 has the special meaning; -2 is an ordinary negative value and is refused with
        // its range.
        QTest::newRow("minus two stays refused") << "-2" << "" << false << -1.0 << -1.0 << absolut.refusal(-2);
        // The absolute value 1100 is valid by itself. Accepting it and ignoring the unreadable
        // delta would store something other than what the user typed.
        QTest::newRow("typo in the delta is not dropped")
            << "1100" << "2o" << false << -1.0 << -1.0 << ValueRanges::zaehlerDelta(QStringLiteral("Neuer Deltawert")).refusal(qQNaN());
    }

    void entries()
    {
        QFETCH(QString, ed1);
        QFETCH(QString, ed3);
        QFETCH(bool, accepted);
        QFETCH(double, wert);
        QFETCH(double, delta);
        QFETCH(QString, meldung);
        FixedClock clock(Today);
        MessageRecorder messages;
        TZwndatDlg dlg;
        typeAndReturn(dlg, ed1, ed3);
        QCOMPARE(dlg.result() == QDialog::Accepted, accepted);
        QCOMPARE(dlg.isVisible(), !accepted);
        QCOMPARE(messages.texts(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
        // A refused row has no result to compare; its wert and delta columns are fillers.
        if (accepted) {
            QCOMPARE(dlg.AbsWert, wert);
            QCOMPARE(dlg.AbsDelta, delta);
            // No date was typed: it comes from the field that was filled with today when the
            // dialog opened.
            QCOMPARE(dlg.AbsDatum, day(0));
        }
    }

    // A value out of range is refused with its range as it is typed, an exponent too.
    void outOfRangeRefused_data()
    {
        QTest::addColumn<QString>("ed1");
        QTest::addColumn<QString>("ed3");
        QTest::addColumn<QString>("meldung");
        const ValueRange absolut = ValueRanges::zaehlerstand(QStringLiteral("Neuer Absolutwert"));
        QTest::newRow("3e9") << "3000000000" << "" << absolut.refusal(3e9);
        // The exponent form is read as a number, so the message must be the one for a value out of
        // range and not the one for unreadable text.
        QTest::newRow("1e300") << "1e300" << "" << absolut.refusal(1e300);
        QTest::newRow("below 0") << "-5" << "" << absolut.refusal(-5);
        QTest::newRow("delta beyond the limit") << "" << "-3000000000" << ValueRanges::zaehlerDelta(QStringLiteral("Neuer Deltawert")).refusal(-3e9);
    }
    void outOfRangeRefused()
    {
        QFETCH(QString, ed1);
        QFETCH(QString, ed3);
        QFETCH(QString, meldung);
        FixedClock clock(Today);
        MessageRecorder messages;
        TZwndatDlg dlg;
        typeAndReturn(dlg, ed1, ed3);
        QCOMPARE(messages.texts(), QStringList{meldung});
        QVERIFY(dlg.isVisible());
        // The comparison above uses the same refusal() on both sides and would pass with any
        // wording. This line makes sure the limit is really shown, grouped in the German way.
        QVERIFY(meldung.contains(QStringLiteral("2.147.483.647")));
    }

    void invalidDateShowsW50AndStaysOpen()
    {
        MessageRecorder messages;
        TZwndatDlg dlg;
        dlg.show();
        QTest::keyClicks(dlg.Ed1, "150");
        // The 31st of February has the right form but does not exist. The message must quote the
        // text exactly as entered.
        dlg.Ed2->setText("31.02.26");
        dlg.Btnuebernehmen->click();
        QCOMPARE(messages.texts(), QStringList{MessWatText(50, "31.02.26")});
        QVERIFY(dlg.isVisible());
        // Without an active window Qt reports no focus widget at all, as can happen on a test
        // machine. In that case the focus check is skipped.
        QVERIFY(dlg.Ed2->hasFocus() || !QApplication::focusWidget());
    }

    void refusedDates_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("meldung");
        // One day before the current reading of 20 March. This text is written out, while the two
        // cases below take theirs from ablesedatumMeldung().
        QTest::newRow("before the current reading")
            << "19.03.2026" << "Das Ablesedatum liegt vor dem Datum des aktuellen Zählerstands.";
        QTest::newRow("after today") << "21.03.2026"
                                     << ablesedatumMeldung(ZaehlwertErgebnis::NachHeute, QDate(2026, 3, 21));
        QTest::newRow("typed as 2062") << "20.03.2062"
                                       << ablesedatumMeldung(ZaehlwertErgebnis::NachHeute, QDate(2062, 3, 20));
    }

    void refusedDates()
    {
        QFETCH(QString, datum);
        QFETCH(QString, meldung);
        FixedClock clock(Today);
        MessageRecorder messages;
        TZwndatDlg dlg;
        dlg.AbsWert = 1000;
        dlg.AbsDelta = 50;
        // The current reading has a time of day, so the typed dates are checked against a reading
        // that is not at midnight.
        dlg.AbsDatum = day(0, QTime(10, 32));
        dlg.show();
        QTest::keyClicks(dlg.Ed1, "1100");
        dlg.Ed2->setFocus();
        QTest::keyClicks(dlg.Ed2, datum);
        dlg.Btnuebernehmen->click();
        QCOMPARE(messages.texts(), QStringList{meldung});
        QVERIFY(dlg.isVisible());
    }

    // A reading refused for its date, the message confirmed, then "Abbrechen": the dialog
    // closes and is freed, with nothing taken and the program running.
    void cancelAfterARefusedDate_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::newRow("no date") << "31.02.26";
        QTest::newRow("before the current reading") << "19.03.2026";
    }

    void cancelAfterARefusedDate()
    {
        QFETCH(QString, datum);
        FixedClock clock(Today);
        MessageRecorder messages;
        QWidget owner;
        owner.show();
        // Created with new because WA_DeleteOnClose deletes the dialog when it closes, which would
        // be fatal for one on the stack.
        auto *dlg = new TZwndatDlg(&owner);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->AbsWert = 1000;
        dlg->AbsDatum = day(0);
        // Becomes null when the dialog is destroyed, so the end of its life can be checked without
        // touching freed memory.
        QPointer<TZwndatDlg> alive(dlg);
        dlg->show();
        QTest::keyClicks(dlg->Ed1, "1100");
        dlg->Ed2->setFocus();
        QTest::keyClicks(dlg->Ed2, datum);
        dlg->Btnuebernehmen->click();
        QCOMPARE(messages.texts().size(), 1);
        QTest::mouseClick(dlg->BtanAbbrechen, Qt::LeftButton);
        // The deletion happens later, from the event loop, so the check has to be repeated while
        // events are processed.
        QTRY_VERIFY(!alive);
        // Still the single message from before: cancelling must not check the refused date a
        // second time.
        QCOMPARE(messages.texts().size(), 1);
    }

    void escapeCancels()
    {
        TZwndatDlg dlg;
        dlg.show();
        QTest::keyClicks(dlg.Ed1, "150");
        QTest::keyClick(dlg.Ed1, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // The typed 150 is not taken over; the field keeps -1, its value for "not given".
        QCOMPARE(dlg.AbsWert, -1.0);
    }

    void todayButton()
    {
        FixedClock clock(Today);
        TZwndatDlg dlg;
        // A current reading keeps the date field empty at first, so the date found after the click
        // comes from the button.
        dlg.AbsDatum = day(-3);
        dlg.show();
        dlg.BtnDatum->click();
        QCOMPARE(dlg.Ed2->text(), QString("20.03.2026"));
    }
};

// The counter tab of the equipment window.
class TestCounterTab : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Builds what a tab needs: a database with one item that has a counter and item 11 without
        // type or interval. Tests create the fixture before the tab, so the tab is destroyed first
        // and never outlives the database.
        Fixture() : wat(t.db())
        {
            insertItem(t.db());
            insertItem(t.db(), 11, QVariant(), QVariant());
        }
        // The order of these members matters, as they are built from top to bottom: wat needs the
        // database, and option needs the path of the temporary folder.
        TestDatabase t;
        TDBWat wat;
        QTemporaryDir profiles;
        // The chart option file lies in a temporary folder that is new for each fixture, so it
        // does not exist until a test or the tab creates it.
        ProfileFile option{profiles.path(), "7", AggrZFile};
    };

private slots:
    void initTestCase() { useGermanFormats(); }

    // Missing readings are shown as a row of their own and not as an empty grid. Column 4 holds
    // the mark "--" that goes with a red row.
    void noReadingShowsTheRedEmptyRow()
    {
        FixedClock clock(Today);
        Fixture f;
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        tab.setItem(Item);
        tab.show();
        QCOMPARE(tab.SgZaehl->rowCount(), 1);
        QCOMPARE(tab.SgZaehl->text(0, 0), QString("--"));
        QCOMPARE(tab.SgZaehl->text(0, 3), QString(" kein Wert verfügbar"));
        QCOMPARE(tab.SgZaehl->text(0, 4), QString("--"));
        QCOMPARE(CounterTab::aktuellerWertText(f.t.db(), Item), QString("--"));
        // Deleting is possible even without readings, because the counter settings alone can be
        // deleted.
        QVERIFY(tab.BtnDelZaehler->isEnabled());
    }

    // The same limit as in ueberfaellig_data(), here through the grid: interval 2 comes from the
    // item, and day 7 is still in time.
    void readingRow_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("mark");
        QTest::newRow("weekly, 8 days ago: red") << 8 << "--";
        QTest::newRow("weekly, 7 days ago: black") << 7 << "";
    }
    void readingRow()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, mark);
        FixedClock clock(Today);
        Fixture f;
        insertCurrent(f.t.db(), 12345.678, 20.5, day(-daysAgo), ZwnHandeinlesung);
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        tab.setItem(Item);
        tab.show();
        // Unlike FormatZaehlwert(), the grid uses the German grouping. The trailing blanks are
        // part of the cell text.
        QCOMPARE(tab.SgZaehl->text(0, 1), QString("12.345,68  "));
        QCOMPARE(tab.SgZaehl->text(0, 2), QString("20,50  "));
        QCOMPARE(tab.SgZaehl->text(0, 3), QString(" Handeinlesung"));
        QCOMPARE(tab.SgZaehl->text(0, 4), mark);
        // The short text rounds to whole units: 12345.678 becomes 12.346.
        QCOMPARE(CounterTab::aktuellerWertText(f.t.db(), Item), QString("12.346"));
    }

    void chartShowsTheDeltasOf120Days()
    {
        FixedClock clock(Today);
        Fixture f;
        // Lies outside the 120 days and must give no bar; the other two history rows and the
        // current reading must, in order of time.
        insertHistory(f.t.db(), 900, 12, day(-130));
        insertHistory(f.t.db(), 950, 50, day(-100));
        insertHistory(f.t.db(), 980, 30, day(-10));
        insertCurrent(f.t.db(), 1000, 20, day(-2));
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        tab.setItem(Item);
        tab.show();
        QList<double> heights;
        for (const TimeBarChart::Bar &b : tab.Chart1->bars())
            heights << b.value;
        // The bars are as high as the deltas and not as the values, so the row with value 950
        // appears as 50.
        QCOMPARE(heights, (QList<double>{50, 30, 20}));
        QCOMPARE(tab.Chart1->timeAxis()->min().date(), Today.date().addDays(-120));
    }

    // Choosing an item on a hidden tab reads nothing yet; showing it does. On the visible tab, a
    // change to an item without a counter leaves the grid empty and the delete action disabled.
    void loadsOnFirstShowOnly()
    {
        Fixture f;
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        tab.setItem(Item);
        QCOMPARE(tab.SgZaehl->rowCount(), 0);
        tab.show();
        QCOMPARE(tab.SgZaehl->rowCount(), 1);
        tab.setItem(11);
        QCOMPARE(tab.SgZaehl->rowCount(), 0);
        QVERIFY(!tab.BtnDelZaehler->isEnabled());
    }

    void handReadingSetsStandardTypeAndSavesInTheCallersTransaction()
    {
        Fixture f;
        // Starts from type 3, so that the change to type 1 below is visible.
        f.t.db().exec("update AgrDaten set Agr_ZTyId = 3 where Agr_Id = ?", {Item});
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        QSignalSpy modified(&tab, &CounterTab::modified);
        tab.setItem(Item);
        tab.show();
        QVERIFY(!tab.isModified());
        tab.DBLookupZErfassung->setCurrentIndex(tab.DBLookupZErfassung->findData(2));
        // Changing the index from code does not send activated, which a combo box sends when a
        // user picks an entry. The test therefore emits it itself.
        emit tab.DBLookupZErfassung->activated(tab.DBLookupZErfassung->currentIndex());
        QCOMPARE(tab.DBLookupZTyp->currentData().toInt(), 1);
        QVERIFY(tab.isModified());
        // One user action changes the mode and, through it, the type, yet it is announced once.
        QCOMPARE(modified.count(), 1);

        f.t.db().transaction([&](Tx &tx) { tab.writeChanges(tx); });
        // writeChanges() runs in a transaction that could still fail, so the tab is told
        // separately, after the commit, that its edits are saved.
        tab.changesSaved();
        QVERIFY(!tab.isModified());
        const DbRow agr = *f.t.db().row("select Agr_ZTyId, Agr_ZErfassung from AgrDaten where Agr_Id = ?", {Item});
        QCOMPARE(agr.at(0).toInt(), 1);
        QCOMPARE(agr.at(1).toInt(), 2);
    }

    // Another user changed the counter type since the tab loaded it: the save is refused
    // with X-3 and the tab keeps the edit.
    void conflictingSaveIsRefused()
    {
        Fixture f;
        MessageRecorder messages;
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        tab.setItem(Item);
        tab.show();
        QTest::keyClicks(tab.DBEditZSPS, "DB10.W4");
        // Has to happen after the tab has loaded the item; otherwise the tab would already know
        // this value and there would be no conflict.
        f.t.db().exec("update AgrDaten set Agr_ZSPSName = 'DB99' where Agr_Id = ?", {Item});
        QVERIFY(!tab.speichern());
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(tab.isModified());
        // The other user's value must stand, which shows that the refused save wrote nothing.
        QCOMPARE(f.t.db().value("select Agr_ZSPSName from AgrDaten where Agr_Id = ?", {Item}).toString(),
                 QString("DB99"));
    }

    void deleteAsksAndRemovesEverything()
    {
        FixedClock clock(Today);
        Fixture f;
        MessageRecorder messages;
        insertCurrent(f.t.db(), 1000, 20, day(-2));
        insertHistory(f.t.db(), 980, 30, day(-10));
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        tab.setItem(Item);
        tab.show();
        // The answer is set in advance because the question is asked and answered within
        // trigger().
        messages.answerWith(MsgButton::Yes);
        tab.BtnDelZaehler->trigger();
        QCOMPARE(messages.texts(), QStringList{MessArtText(130)});
        QVERIFY(stored(f.t.db()).current.isEmpty());
        QVERIFY(stored(f.t.db()).history.isEmpty());
        QCOMPARE(tab.DBLookupZTyp->currentIndex(), 0);
        QCOMPARE(tab.SgZaehl->rowCount(), 0);
        QVERIFY(tab.Chart1->bars().isEmpty());
        QVERIFY(!tab.BtnDelZaehler->isEnabled());
        // The delete is written at once, so the emptied fields must not count as edits still to be
        // saved.
        QVERIFY(!tab.isModified());
    }

    void deleteAnsweredNoKeepsEverything()
    {
        Fixture f;
        MessageRecorder messages;
        insertCurrent(f.t.db(), 1000, 20, day(-2));
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        tab.setItem(Item);
        tab.show();
        messages.answerWith(MsgButton::No);
        // Calls the method directly; a No must end it before anything is written.
        tab.ZaehlerdatenLoeschen();
        QCOMPARE(stored(f.t.db()).current.size(), 1);
    }

    // Without the edit right the counter can neither be edited nor deleted.
    void readOnlyWritesNothing()
    {
        Fixture f;
        MessageRecorder messages;
        insertCurrent(f.t.db(), 1000, 20, day(-2));
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        tab.setReadOnly(true);
        tab.setItem(Item);
        tab.show();
        QVERIFY(!tab.BtnDelZaehler->isEnabled());
        QVERIFY(!tab.DBLookupZErfassung->isEnabled());
        QVERIFY(tab.DBEditZSPS->isReadOnly());
        // The disabled action is bypassed here: the method itself has to refuse, and without
        // asking the user first.
        tab.ZaehlerdatenLoeschen();
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(stored(f.t.db()).current.size(), 1);
    }

    void chartOptionFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("title");
        QTest::newRow("26") << QByteArray("26\r\n") << true << "Zählwerterfassung der letzten 120 Tage (YMax=26)";
        QTest::newRow("Auto") << QByteArray("Auto\r\n") << false << "Zählwerterfassung der letzten 120 Tage (auto)";
        // The length is given because the text contains zero bytes, at which a plain C string
        // would end. It begins with 26, yet the line as a whole is not "26" and the axis stays
        // automatic.
        QTest::newRow("binary garbage") << QByteArray("26\0\0\xff", 5) << false
                                        << "Zählwerterfassung der letzten 120 Tage (auto)";
        // 100000 characters without a line end: such content must be treated as no valid option.
        QTest::newRow("one endless line") << QByteArray(100000, '2') << false
                                          << "Zählwerterfassung der letzten 120 Tage (auto)";
    }
    void chartOptionFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, fixed);
        QFETCH(QString, title);
        Fixture f;
        // Opening a file for writing does not create missing folders, so the folder is made first.
        QDir().mkpath(QFileInfo(f.option.path()).absolutePath());
        QFile file(f.option.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes the buffered content out. This must be done before the tab is created, as
        // its constructor already reads the option.
        file.close();
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        QCOMPARE(!tab.Chart1->isValueRangeAutomatic(), fixed);
        QCOMPARE(tab.Chart1->title(), title);
        if (fixed)
            QCOMPARE(tab.Chart1->valueAxis()->max(), 26.0);
    }

    void missingChartOptionFileIsCreated()
    {
        Fixture f;
        CounterTab tab(f.t.db(), f.wat, nullptr, f.option);
        // Creating the tab is enough to write the default; neither an item nor showing it is
        // needed.
        QCOMPARE(f.option.read(), std::optional(QStringList{"Auto"}));
        tab.setYAchseMax26();
        // The choice is saved to the file and applied to the open chart in the same call.
        QCOMPARE(f.option.read(), std::optional(QStringList{"26"}));
        QCOMPARE(tab.Chart1->valueAxis()->max(), 26.0);
    }
};

// A test class has to be named here to be run. The moc include below has to follow the classes,
// because it holds the generated code for Q_OBJECT classes defined in this source file.
VEXA_TEST_MAIN(TestCounterReadings, TestCounterFormat, TestZwndatDlg, TestCounterTab)

#include "tst_counters.moc"
