/*
 * Tests stock bookings, moves between locations, purchase orders, long numbers, article lists and
 * message texts. The database tests seed a TestDatabase of their own with plain SQL through the
 * helpers, call TDBArt, and read the tables back with SQL, so that the stored rows are checked and
 * not only what the object reports. Booking and ordering tests run under a fixed clock, because
 * dates and order numbers are part of the expected strings. Ordering also depends on the globals
 * PfadDB, AktPerNr and AktBenName, which must be set before a call and cleared after it. Tests of
 * concurrent work nest the call under test inside the lifetime of an OtherWorkstation.
 */
#include "DmArtDb.h"
#include "FixedClock.h"
#include "MessArtText.h"
#include "MessageRecorder.h"
#include "OtherWorkstation.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QDir>
#include <QTemporaryDir>

#include <limits>

namespace {

// Month and day count from 1, and a call without a time gives midnight. The result is in local
// time.
QDateTime at(int y, int m, int d, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hour, minute));
}

// One stocked article with one storage location.
struct Stock
{
    // Reservations in ErsDaten point at the article, not at the stock item or the location.
    int artId;
    // The LagDaten row, whose Lag_Bestand is the total over the item's locations.
    int lagId;
    // The LasDaten row, the id that bookings and moves take.
    int lasId;
};

// Creates a LaoDaten row on every call, so two stock items never share one even under the same
// name. Lag_Bestand is not touched: where the total matters, the caller has to seed it to match.
int addLocation(Db &db, int lagId, const QString &lagerort, double bestand)
{
    const int laoId = db.nextId("LaoDaten");
    db.exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (?, ?)", {laoId, lagerort});
    const int lasId = db.nextId("LasDaten");
    db.exec("insert into LasDaten (Las_Id, Las_LagId, Las_LaoId, Las_Bestand) values (?, ?, ?, ?)",
            {lasId, lagId, laoId, bestand});
    return lasId;
}

// A negative lagBestand, the default, makes the item's total equal to the stock of its one
// location. addStock(db, 5) stores 5 and 5; addStock(db, 0, 7) stores 0 at the location and 7 as
// total, for a test that puts the 7 at a second location. A negative total can only be seeded
// through bestand.
Stock addStock(Db &db, double bestand, double lagBestand = -1)
{
    const int artId = db.nextId("ArtDaten");
    db.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung) values (?, ?)", {artId, QStringLiteral("Keilriemen")});
    const int lagId = db.nextId("LagDaten");
    db.exec("insert into LagDaten (Lag_Id, Lag_ArtId, Lag_Bestand, Lag_MBestand) values (?, ?, ?, 1)",
            {lagId, artId, lagBestand < 0 ? bestand : lagBestand});
    return {artId, lagId, addLocation(db, lagId, QStringLiteral("Regal A"), bestand)};
}

// The caller picks the id and the reference because both come back in journal lines, the reference
// as "Wartung 2026-0010".
void addWorkOrder(Db &db, int walId, const QString &referenz)
{
    db.exec("insert into WalDaten (Wal_Id, Wal_Referenz, Wal_Status) values (?, ?, 2)", {walId, referenz});
}

// Stores the three amounts unchecked. The callers keep anzahl = lager + reserviert, for example 6
// wanted with 2 taken and 4 still reserved. walId needs no row in WalDaten.
int addSparePart(Db &db, int walId, int artId, double anzahl, double lager, double reserviert)
{
    const int id = db.nextId("ErsDaten");
    db.exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Lager, Ers_Reserviert) "
            "values (?, ?, ?, ?, ?, ?)",
            {id, walId, artId, anzahl, lager, reserviert});
    return id;
}

// Seeds a withdrawal at Regal A dated 05.01.2026 08:00, well before the fixed clock. A row that a
// booking rewrites is therefore told from an untouched one by its date.
void addJournal(Db &db, const Stock &s, int walId, double aus, const QString &text)
{
    db.exec("insert into LLIDaten (LLI_Id, LLI_LagId, LLI_WalId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum, "
            "LLi_Lagerort, LLi_Text) values (?, ?, ?, ?, 0, ?, ?, 'Regal A', ?)",
            {db.nextId("LLIDaten"), s.lagId, walId, s.lasId, aus, at(2026, 1, 5, 8), text});
}

// The journal as lines "order in out location text date", in the order written.
QStringList journal(Db &db)
{
    // The three strings go in with a single arg() call, so a marker such as "%1" inside a booking
    // text would not be replaced in turn. Whole quantities print without decimals, 3.0 as "3" and
    // 2.5 as "2.5".
    QStringList lines;
    for (const DbRow &r : db.rows("select LLI_WalId, LLI_AnzEin, LLI_AnzAus, LLi_Lagerort, LLi_Text, LLI_Datum "
                                  "from LLIDaten order by LLI_Id"))
        lines << QString("%1 %2 %3 %4 %5 %6")
                     .arg(r.at(0).toInt())
                     .arg(r.at(1).toDouble())
                     .arg(r.at(2).toDouble())
                     .arg(r.at(3).toString(), r.at(4).toString(),
                          r.at(5).toDateTime().toString("dd.MM.yyyy hh:mm"));
    return lines;
}

// A missing row and a stored null both read as 0.0, so an expected 0 does not prove that the row
// exists. Tests that need the difference ask for a count or check isNull().
double number(Db &db, const QString &sql, const QVariantList &params)
{
    return db.value(sql, params).toDouble();
}

// Gives "taken/reserved", such as "4/2". ersId must name an existing row, as the result is
// dereferenced without a check.
QString sparePart(Db &db, int ersId)
{
    const auto r = db.row("select Ers_Lager, Ers_Reserviert from ErsDaten where Ers_Id = ?", {ersId});
    return QString("%1/%2").arg(r->at(0).toDouble()).arg(r->at(1).toDouble());
}

} // namespace

// Covers TDBArt::LagBuchen, which books into or out of one location, and LagUmBuchen, which moves
// stock between two. Most tests check the location, the item's total and the journal together,
// since one booking has to keep all three in step.
class TestLagBuchen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row. The expected
    // journal lines contain exactly this time as "10.12.2026 14:30".
    void init() { m_clock = std::make_unique<FixedClock>(at(2026, 12, 10, 14, 30)); }
    // Ends the fixed clock before the next init(). Otherwise the assignment there would construct
    // the new clock while the old one was still alive.
    void cleanup() { m_clock.reset(); }

    void bookingInServesReservations();
    void servedOrderCanBookBack();
    void journal_data();
    // This member hides the free function journal(Db &) inside the class, which is why the tests
    // call ::journal(db).
    void journal();
    void move_data();
    void move();
    void moveRefusals();
    void moveRefusesQuantities_data();
    void moveRefusesQuantities();
    void bookingRefusesNoQuantity_data();
    void bookingRefusesNoQuantity();
    void moveCarriesWhatOrdersHold();
    void moveWaitsForABookingOnTheSource();
    void missingLocationBooksNothing();
    void failureHalfwayChangesNothing();
    void concurrentBookingsAddUp();
    void stockItemEditKeptAcrossBooking();

private:
    // Set only between init() and cleanup().
    std::unique_ptr<FixedClock> m_clock;
};

// A delivery goes to waiting orders first, in order of their reservations here, and only the rest
// stays at the location.
void TestLagBuchen::bookingInServesReservations()
{
    TestDatabase t;
    Db &db = t.db();
    // The total of 7 belongs to Regal B, added next; Regal A starts empty. The total must still be
    // 7 at the end, as everything delivered goes straight out again.
    const Stock s = addStock(db, 0, 7);
    addLocation(db, s.lagId, "Regal B", 7);
    addWorkOrder(db, 10, "2026-0010");
    addWorkOrder(db, 11, "2026-0011");
    const int ers10 = addSparePart(db, 10, s.artId, 3, 0, 3);
    const int ers11 = addSparePart(db, 11, s.artId, 6, 2, 4);
    const int own = addSparePart(db, 12, s.artId, 1, 0, 1);
    TDBArt art(db);

    // Of the 5 delivered, order 10 gets the 3 it waits for and order 11 the remaining 2 of its 4.
    // Its spare part goes from 2/4 to 4/2, and 5 - 3 - 2 = 0 stays at Regal A.
    const BookingResult r = art.LagBuchen(5, s.lasId, 12, "Lieferung");

    QVERIFY(r.booked);
    // The result reports the location's stock after the reservations were served, not the 5 that
    // came in.
    QCOMPARE(r.bestand, 0.0);
    QCOMPARE(r.servedOrders, QList<int>({10, 11}));
    QCOMPARE(sparePart(db, ers10), QString("3/0"));
    QCOMPARE(sparePart(db, ers11), QString("4/2"));
    QCOMPARE(sparePart(db, own), QString("0/1")); // the booking's own order is not served from it
    QCOMPARE(number(db, "select Las_Bestand from LasDaten where Las_Id = ?", {s.lasId}), 0.0);
    QCOMPARE(number(db, "select Lag_Bestand from LagDaten where Lag_Id = ?", {s.lagId}), 7.0);
    // The delivery is journalled with its full quantity first, then one withdrawal per served
    // order. In minus out is 0, the same as the stock of the location.
    QCOMPARE(::journal(db), QStringList({"12 5 0 Regal A Lieferung 10.12.2026 14:30",
                                         "10 0 3 Regal A Wartung 2026-0010 10.12.2026 14:30",
                                         "11 0 2 Regal A Wartung 2026-0011 10.12.2026 14:30"}));
}

// A withdrawal that LagBuchen wrote by itself while serving a reservation must be found again when
// the order returns the parts.
void TestLagBuchen::servedOrderCanBookBack()
{
    TestDatabase t;
    Db &db = t.db();
    const Stock s = addStock(db, 0);
    addWorkOrder(db, 10, "2026-0010");
    addSparePart(db, 10, s.artId, 3, 0, 3);
    TDBArt art(db);
    // Serves order 10 completely, leaving its withdrawal of 3 in the journal and nothing at the
    // location.
    art.LagBuchen(3, s.lasId, -1, "Lieferung");

    // Returns all 3, so the order's row falls to 0 and is deleted. Only the delivery remains, and
    // the location holds 3.
    art.LagBuchen(3, s.lasId, 10, "Falschbuchung");

    QCOMPARE(::journal(db), QStringList({"-1 3 0 Regal A Lieferung 10.12.2026 14:30"}));
    QCOMPARE(number(db, "select Las_Bestand from LasDaten where Las_Id = ?", {s.lasId}), 3.0);
}

// A positive anzahl books in and a negative one books out. An order has one withdrawal row per
// location that later bookings change, while bookings with walId -1 add a new row each time.
void TestLagBuchen::journal_data()
{
    QTest::addColumn<double>("taken");      // what order 7 has taken from the location; 0: no row yet
    QTest::addColumn<double>("anzahl");
    QTest::addColumn<int>("walId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // The seeded row as it must look when a booking leaves it alone, with its old date.
    const QString earlier = QStringLiteral("7 0 3 Regal A 2026-0007 05.01.2026 08:00");
    // 3 already taken plus 2 more makes 5 in the same row, and its date moves to the time of the
    // booking.
    QTest::newRow("out for an order adds to its row")
        << 3.0 << -2.0 << 7 << "2026-0007" << QStringList{"7 0 5 Regal A 2026-0007 10.12.2026 14:30"};
    QTest::newRow("first withdrawal of an order")
        << 0.0 << -2.0 << 7 << "2026-0007" << QStringList{"7 0 2 Regal A 2026-0007 10.12.2026 14:30"};
    // 3 - 3 = 0: a row that would show nothing taken is removed instead of being kept with 0.
    QTest::newRow("all taken booked back deletes the row")
        << 3.0 << 3.0 << 7 << "Falschbuchung" << QStringList{};
    // 3 - 1 = 2. The row keeps its own text, so "Falschbuchung" appears nowhere in the journal.
    QTest::newRow("part booked back lowers the row")
        << 3.0 << 1.0 << 7 << "Falschbuchung" << QStringList{"7 0 2 Regal A 2026-0007 10.12.2026 14:30"};
    // The apostrophe has to reach the table as typed, and 2.5 must not be rounded.
    QTest::newRow("apostrophe and decimals as typed")
        << 0.0 << 2.5 << -1 << "Lieferung O'Neil"
        << QStringList{"-1 2.5 0 Regal A Lieferung O'Neil 10.12.2026 14:30"};
    // Although order 7 has a row at this location, a booking without an order must not be merged
    // into it.
    QTest::newRow("bookings without order get a row each")
        << 3.0 << -1.0 << -1 << "Buchung durch Meier"
        << QStringList{earlier, "-1 0 1 Regal A Buchung durch Meier 10.12.2026 14:30"};
}

// Runs one booking against a location that holds 10, with or without an earlier withdrawal by
// order 7.
void TestLagBuchen::journal()
{
    QFETCH(double, taken);
    QFETCH(double, anzahl);
    QFETCH(int, walId);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    TestDatabase t;
    const Stock s = addStock(t.db(), 10);
    // The data row's 0 means that no journal row is seeded, which differs from seeding a
    // withdrawal of 0.
    if (taken > 0)
        addJournal(t.db(), s, 7, taken, "2026-0007");
    TDBArt art(t.db());

    art.LagBuchen(anzahl, s.lasId, walId, text);

    QCOMPARE(::journal(t.db()), expected);
    // Whichever way the journal is written, the stock changes by the whole quantity, as nothing is
    // reserved here: 10 - 2 = 8 when 2 go out.
    QCOMPARE(number(t.db(), "select Las_Bestand from LasDaten where Las_Id = ?", {s.lasId}), 10 + anzahl);
}

// Uses negative numbers as markers: anzahl -1 for a move without a quantity, expectedA -1 for a
// source row that no longer exists.
void TestLagBuchen::move_data()
{
    QTest::addColumn<double>("reserviert"); // order 20 waits for this much of the article
    QTest::addColumn<double>("anzahl");     // below 0: the whole stock of A
    QTest::addColumn<double>("expectedA");  // below 0: the row is gone
    QTest::addColumn<double>("expectedB");
    QTest::addColumn<QStringList>("expectedJournal");

    // Location A holds 5, B nothing.
    const QString moved = QStringLiteral("-1 %1 %1 Regal B Umgebucht von \"Regal A\" 10.12.2026 14:30");
    // The withdrawal that serving order 20 adds at the target, always 2 in these rows.
    const QString served = QStringLiteral("20 0 2 Regal B Wartung 2026-0020 10.12.2026 14:30");
    // arg() replaces both %1 in the text, so moved.arg(5) reads "-1 5 5 Regal B ...". A move is
    // one journal row with the same quantity in and out.
    QTest::newRow("all, A removed") << 0.0 << -1.0 << -1.0 << 5.0 << QStringList{moved.arg(5)};
    // All 5 arrive at B, then 2 go to order 20 and 3 remain. The journal still shows the full 5 as
    // moved.
    QTest::newRow("all, serving a reservation") << 2.0 << -1.0 << -1.0 << 3.0 << QStringList{moved.arg(5), served};
    QTest::newRow("part, A keeps the rest") << 0.0 << 3.0 << 2.0 << 3.0 << QStringList{moved.arg(3)};
    // 3 arrive at B and 2 of them serve the order, leaving 1. A keeps 5 - 3 = 2.
    QTest::newRow("part, serving a reservation") << 2.0 << 3.0 << 2.0 << 1.0 << QStringList{moved.arg(3), served};
}

// Moves from A to B and compares both locations, the total, the journal and the open dataset.
void TestLagBuchen::move()
{
    QFETCH(double, reserviert);
    QFETCH(double, anzahl);
    QFETCH(double, expectedA);
    QFETCH(double, expectedB);
    QFETCH(QStringList, expectedJournal);
    TestDatabase t;
    Db &db = t.db();
    const Stock s = addStock(db, 5);
    const int b = addLocation(db, s.lagId, "Regal B", 0);
    if (reserviert > 0) {
        addWorkOrder(db, 20, "2026-0020");
        addSparePart(db, 20, s.artId, reserviert, 0, reserviert);
    }
    TDBArt art(db);
    // Opened before the move, so that the last check can tell whether the move refreshes a dataset
    // already in use.
    art.IBQLag.open("select * from LagDaten where Lag_Id = ?", {s.lagId});

    // std::nullopt asks for the whole stock, which also deletes the source row. A given quantity
    // leaves the row with the rest.
    const BookingResult r = art.LagUmBuchen(s.lasId, b, anzahl < 0 ? std::nullopt : std::optional<double>(anzahl));

    QVERIFY(r.booked);
    // For a move, bestand is the target's stock, again after reservations were served.
    QCOMPARE(r.bestand, expectedB);
    const QVariant a = db.value("select Las_Bestand from LasDaten where Las_Id = ?", {s.lasId});
    // A null value means that the source row is gone, matched here to the marker -1. Reading it as
    // 0 would hide a row left behind empty.
    QCOMPARE(a.isNull() ? -1.0 : a.toDouble(), expectedA);
    QCOMPARE(number(db, "select Las_Bestand from LasDaten where Las_Id = ?", {b}), expectedB);
    // The total is the sum of the locations after the move, never counted with the
    // source still holding its stock.
    QCOMPARE(number(db, "select Lag_Bestand from LagDaten where Lag_Id = ?", {s.lagId}),
             qMax(expectedA, 0.0) + expectedB);
    QCOMPARE(::journal(db), expectedJournal);
    // The test does not reopen the dataset: LagUmBuchen itself has to bring the new total into it.
    QCOMPARE(art.IBQLag.value("Lag_Bestand").toDouble(), qMax(expectedA, 0.0) + expectedB);
}

// Two kinds of refusal: the same or a missing location returns booked = false, while a location of
// another article throws DbError. Neither may write anything.
void TestLagBuchen::moveRefusals()
{
    TestDatabase t;
    Db &db = t.db();
    const Stock s = addStock(db, 5);
    const int b = addLocation(db, s.lagId, "Regal B", 0);
    const Stock other = addStock(db, 2);
    TDBArt art(db);

    QVERIFY(!art.LagUmBuchen(s.lasId, s.lasId).booked);
    // b + 100 is an id that no location has, tried as target here and as source in the next line.
    QVERIFY(!art.LagUmBuchen(s.lasId, b + 100).booked);
    QVERIFY(!art.LagUmBuchen(b + 100, s.lasId).booked);
    QVERIFY_THROWS_EXCEPTION(DbError, art.LagUmBuchen(s.lasId, other.lasId));
    // 5 + 0 + 2 over all three locations, so no stock was lost or added by the refused moves.
    QCOMPARE(number(db, "select sum(Las_Bestand) from LasDaten", {}), 7.0);
    QVERIFY(::journal(db).isEmpty());
}

// Quantities that must throw, as opposed to the locations above that only return false.
void TestLagBuchen::moveRefusesQuantities_data()
{
    QTest::addColumn<double>("bestand"); // of A; B holds nothing
    QTest::addColumn<double>("anzahl");  // below -1e9: the whole stock
    // The marker for the whole stock lies far below the other values, because here small negative
    // numbers such as -2 are quantities under test.
    const double all = -2e9;
    QTest::newRow("negative") << 5.0 << -2.0;
    QTest::newRow("zero") << 5.0 << 0.0;
    QTest::newRow("more than the source holds") << 5.0 << 1e9;
    // Guards against a comparison that tolerates small differences: 5.01 out of 5 is already too
    // much.
    QTest::newRow("a hair more") << 5.0 << 5.01;
    // Moving everything out of a location without stock is an error too, not a move of 0 that
    // succeeds. The same holds for a stock of -3.
    QTest::newRow("all of an empty source") << 0.0 << all;
    QTest::newRow("all of a source below zero") << -3.0 << all;
}

// After the refusal the source, the target and the total must be exactly as seeded, with an empty
// journal.
void TestLagBuchen::moveRefusesQuantities()
{
    QFETCH(double, bestand);
    QFETCH(double, anzahl);
    TestDatabase t;
    Db &db = t.db();
    const Stock s = addStock(db, bestand);
    const int b = addLocation(db, s.lagId, "Regal B", 0);
    TDBArt art(db);

    QVERIFY_THROWS_EXCEPTION(
        DbError, art.LagUmBuchen(s.lasId, b, anzahl < -1e9 ? std::nullopt : std::optional<double>(anzahl)));

    QCOMPARE(number(db, "select Las_Bestand from LasDaten where Las_Id = ?", {s.lasId}), bestand);
    QCOMPARE(number(db, "select Las_Bestand from LasDaten where Las_Id = ?", {b}), 0.0);
    QCOMPARE(number(db, "select Lag_Bestand from LagDaten where Lag_Id = ?", {s.lagId}), bestand);
    QVERIFY(::journal(db).isEmpty());
}

// A quantity nobody means, in or out, is refused with the range of quantities; a stock
// beyond what its column shows with that of the stock.
void TestLagBuchen::bookingRefusesNoQuantity_data()
{
    // The expected messages are built here and the thrown ones in the test function. Both set the
    // same global locale, so that numbers in them are written alike.
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    QTest::addColumn<double>("bestand");
    QTest::addColumn<double>("anzahl");
    QTest::addColumn<QString>("meldung");
    // The range for the quantity of one booking; the resulting stock has a range of its own, used
    // further down.
    const ValueRange menge = ValueRanges::menge();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 10.0 << 0.0 << menge.refusal(0);
    QTest::newRow("not a number") << 10.0 << nan << menge.refusal(nan);
    QTest::newRow("infinite") << 10.0 << inf << menge.refusal(inf);
    QTest::newRow("1e300 in") << 10.0 << 1e300 << menge.refusal(1e300);
    // A withdrawal is judged by its size, so the message names 1e15 without the minus sign.
    QTest::newRow("1e15 out") << 10.0 << -1e15 << menge.refusal(1e15);
    // 9e12 is accepted as a quantity. Only the sum 9e12 + 9e12 = 1.8e13 is refused, hence the
    // message of the stock's range.
    QTest::newRow("a stock beyond its column")
        << 9e12 << 9e12 << ValueRanges::restRefusal(ValueRanges::bestand(QStringLiteral("Bestand")), 1.8e13);
    // 1e-9 is above 0 but would be displayed as 0, and is refused like 0.
    QTest::newRow("0 at the decimals shown") << 18.0 << 1e-9 << menge.refusal(1e-9);
    // The rest is written as a subtraction because in floating point 18.000000001 - 18.0 is not
    // exactly 1e-9, and the message has to be built from the same value.
    QTest::newRow("a rest shown as 0")
        << 18.000000001 << -18.0
        << ValueRanges::restRefusal(ValueRanges::bestand(QStringLiteral("Bestand")), 18.000000001 - 18.0);
}

// Each row must be refused with its own message and leave location, total and journal as they
// were.
void TestLagBuchen::bookingRefusesNoQuantity()
{
    QFETCH(double, bestand);
    QFETCH(double, anzahl);
    QFETCH(QString, meldung);
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    TestDatabase t;
    const Stock s = addStock(t.db(), bestand);
    TDBArt art(t.db());

    // Stays empty when LagBuchen does not throw, so an accepted booking fails the comparison
    // below.
    QString text;
    try {
        art.LagBuchen(anzahl, s.lasId, -1, "Lieferung");
    } catch (const DbError &e) {
        text = e.message();
    }
    QCOMPARE(text, meldung);

    QCOMPARE(number(t.db(), "select Las_Bestand from LasDaten where Las_Id = ?", {s.lasId}), bestand);
    QCOMPARE(number(t.db(), "select Lag_Bestand from LagDaten where Lag_Id = ?", {s.lagId}), bestand);
    QVERIFY(::journal(t.db()).isEmpty());
}

// Withdrawals are recorded per location. When a location is emptied, what orders took from it has
// to follow to the new one, so that they can still book it back there.
void TestLagBuchen::moveCarriesWhatOrdersHold()
{
    TestDatabase t;
    Db &db = t.db();
    // Order 7 took 3 of A, order 8 took 2 of A and 1 of B; A holds 5 more.
    const Stock s = addStock(db, 5);
    const int b = addLocation(db, s.lagId, "Regal B", 4);
    addWorkOrder(db, 7, "2026-0007");
    addWorkOrder(db, 8, "2026-0008");
    addJournal(db, s, 7, 3, "Wartung 2026-0007");
    addJournal(db, s, 8, 2, "Wartung 2026-0008");
    // Written by hand because addJournal() always writes to Regal A. It gives order 8 an existing
    // row at the target.
    db.exec("insert into LLIDaten (LLI_Id, LLI_LagId, LLI_WalId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum, "
            "LLi_Lagerort, LLi_Text) values (?, ?, 8, ?, 0, 1, ?, 'Regal B', 'Wartung 2026-0008')",
            {db.nextId("LLIDaten"), s.lagId, b, at(2026, 1, 5, 8)});
    TDBArt art(db);

    QVERIFY(art.LagUmBuchen(s.lasId, b).booked);

    // The old rows stay as history, each order's holding closed there and carried to B.
    const QString moved = QStringLiteral(" 10.12.2026 14:30");
    // Order 8 already has a row at B, which grows from 1 to 3, keeps its text and takes the new
    // date. Order 7 has none there and gets a new row of 3. At A each holding is closed by an
    // equal amount in, 3 and 2. The move of the 5 in stock comes last.
    QCOMPARE(::journal(db), QStringList({"7 0 3 Regal A Wartung 2026-0007 05.01.2026 08:00",
                                         "8 0 2 Regal A Wartung 2026-0008 05.01.2026 08:00",
                                         "8 0 3 Regal B Wartung 2026-0008" + moved,
                                         "7 3 0 Regal A Umgebucht nach \"Regal B\"" + moved,
                                         "7 0 3 Regal B Umgebucht von \"Regal A\"" + moved,
                                         "8 2 0 Regal A Umgebucht nach \"Regal B\"" + moved,
                                         "-1 5 5 Regal B Umgebucht von \"Regal A\"" + moved}));
    // 4 + 5 = 9. The parts that orders hold are carried in the journal only and do not count as
    // stock.
    QCOMPARE(number(db, "select Las_Bestand from LasDaten where Las_Id = ?", {b}), 9.0);
    // Each order now holds at B what it held at A and B together.
    for (const int walId : {7, 8})
        QCOMPARE(number(db, "select sum(LLI_AnzAus - LLI_AnzEin) from LLIDaten where LLI_WalId = ? and LLI_LasId = ?",
                        {walId, b}),
                 3.0);
}

// A move of the whole stock must use the quantity at the time it gets hold of the source row, not
// one read before another booking finished.
void TestLagBuchen::moveWaitsForABookingOnTheSource()
{
    TestDatabase t;
    Db &db = t.db();
    const Stock s = addStock(db, 5);
    const int b = addLocation(db, s.lagId, "Regal B", 0);
    TDBArt art(db);
    {
        // Another workstation books 3 into A and has not committed yet.
        OtherWorkstation other(t, [&](Tx &tx) { TDBArt::LagBuchen(tx, 3, s.lasId, -1, "Lieferung"); });
        // Runs while the other booking is open. Had the move worked with the 5 from before it, the
        // 3 would vanish with the deleted source row and B would end at 5 instead of 8.
        QVERIFY(art.LagUmBuchen(s.lasId, b).booked);
    }
    // Counts the rows because a stock of 0 would look the same whether the row was deleted or left
    // empty.
    QCOMPARE(db.value("select count(*) from LasDaten where Las_Id = ?", {s.lasId}).toInt(), 0);
    QCOMPARE(number(db, "select Las_Bestand from LasDaten where Las_Id = ?", {b}), 8.0);
    QCOMPARE(number(db, "select Lag_Bestand from LagDaten where Lag_Id = ?", {s.lagId}), 8.0);
}

// A booking that finds no complete location returns booked = false without an exception.
void TestLagBuchen::missingLocationBooksNothing()
{
    TestDatabase t;
    const Stock s = addStock(t.db(), 10);
    // Leaves the LasDaten row in place but without the LaoDaten row it refers to. The first call
    // below meets this case, the second an id that has no LasDaten row at all.
    t.db().exec("delete from LaoDaten");
    TDBArt art(t.db());

    QVERIFY(!art.LagBuchen(5, s.lasId, -1, "Lieferung").booked);
    QVERIFY(!art.LagBuchen(5, s.lasId + 100, -1, "Lieferung").booked);
    QCOMPARE(number(t.db(), "select Las_Bestand from LasDaten where Las_Id = ?", {s.lasId}), 10.0);
    QVERIFY(::journal(t.db()).isEmpty());
}

// A booking writes several tables, and an error in the last of them must undo the earlier ones.
void TestLagBuchen::failureHalfwayChangesNothing()
{
    TestDatabase t;
    Db &db = t.db();
    const Stock s = addStock(db, 1);
    addWorkOrder(db, 10, "2026-0010");
    const int ers = addSparePart(db, 10, s.artId, 3, 0, 3);
    TDBArt art(db);

    // The journal refuses the text after the reservation and the location were written.
    QVERIFY_THROWS_EXCEPTION(DbError, art.LagBuchen(5, s.lasId, -1, QString(300, u'x')));

    // Without the rollback the order would show 3/0 and the location 1 + 5 - 3 = 3.
    QCOMPARE(sparePart(db, ers), QString("0/3"));
    QCOMPARE(number(db, "select Las_Bestand from LasDaten where Las_Id = ?", {s.lasId}), 1.0);
    QCOMPARE(number(db, "select Lag_Bestand from LagDaten where Lag_Id = ?", {s.lagId}), 1.0);
    QVERIFY(::journal(db).isEmpty());
}

// The other workstation's 5 and the 2 booked here must both count: 10 + 5 + 2 = 17. A booking that
// wrote back a stock read too early would end at 12.
void TestLagBuchen::concurrentBookingsAddUp()
{
    TestDatabase t;
    const Stock s = addStock(t.db(), 10);
    TDBArt art(t.db());
    {
        OtherWorkstation other(t, [&](Tx &tx) {
            tx.exec("update LasDaten set Las_Bestand = Las_Bestand + 5 where Las_Id = ?", {s.lasId});
        });
        art.LagBuchen(2, s.lasId, -1, "Lieferung");
    }
    QCOMPARE(number(t.db(), "select Las_Bestand from LasDaten where Las_Id = ?", {s.lasId}), 17.0);
}

// A booking refreshes the stock item that a window may be editing. The edit must survive this, and
// the row must stay editable afterwards.
void TestLagBuchen::stockItemEditKeptAcrossBooking()
{
    TestDatabase t;
    MessageRecorder messages;
    const Stock s = addStock(t.db(), 10);
    TDBArt art(t.db());
    art.IBQLag.open("select * from LagDaten where Lag_Id = ?", {s.lagId});
    QVERIFY(art.IBQLag.locate("Lag_Id", s.lagId));
    // Left unposted on purpose, so the dataset has a pending change when the booking starts.
    art.IBQLag.setValue("Lag_MBestand", 4.0);

    art.LagBuchen(2, s.lasId, -1, "Lieferung");

    QCOMPARE(art.IBQLag.value("Lag_Id").toInt(), s.lagId);
    QCOMPARE(art.IBQLag.value("Lag_Bestand").toDouble(), 12.0);
    // The pending edit is finished by the booking: the dataset is back in Browse, and the 4 is
    // already in the table although the test never posted it.
    QCOMPARE(art.IBQLag.state(), CachedDataset::State::Browse);
    QCOMPARE(number(t.db(), "select Lag_MBestand from LagDaten where Lag_Id = ?", {s.lagId}), 4.0);
    // A second edit must post without any message, which shows that the refreshed row matches what
    // is stored.
    art.IBQLag.setValue("Lag_MBestand", 5.0);
    QVERIFY(art.IBQLag.post());
    QVERIFY(messages.messages.isEmpty());
}

// ---------------------------------------------------------------------------------------

namespace {

// knr is a QVariant so that a test can store null for a supplier without a number.
int addSupplier(Db &db, const QString &firma, const QVariant &knr)
{
    const int id = db.nextId("KonDaten");
    db.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Knr) values (?, ?, ?)", {id, firma, knr});
    return id;
}

// The fixed texts come back in orderLines(). The doubled apostrophe is SQL quoting and is stored
// as "Filter O'Neil"; the price is 12.5.
int addArticle(Db &db, int konId)
{
    const int id = db.nextId("ArtDaten");
    db.exec("insert into ArtDaten (Art_Id, Art_KonId, Art_Bezeichnung, Art_TechBez, Art_BstNummer, Art_Einheit, "
            "Art_StkEinheit, Art_LZeit, Art_PreisEinheit) values (?, ?, 'Filter O''Neil', 'F7 592x592', 'F-77', "
            "'Stk', 4, '5 Tage', 12.5)",
            {id, konId});
    return id;
}

// Takes number and status as given. The status decides what ArtBestellen does with the order: the
// one it opens itself has status 0 and is added to, while the seeded ones with 1 or 3 are not.
void addOrder(Db &db, int konId, const QString &nummer, int status)
{
    db.exec("insert into BstDaten (Bst_Id, Bst_KonId, Bst_Nummer, Bst_Status) values (?, ?, ?, ?)",
            {db.nextId("BstDaten"), konId, nummer, status});
}

// One string per order line with the columns in the order of the select, joined by "|", so a test
// compares a whole line at once.
QStringList orderLines(Db &db, int bstId)
{
    QStringList lines;
    for (const DbRow &r : db.rows("select Bat_ArtId, Bat_Anzahl, Bat_ArtPreis, Bat_ArtBezeichnung, Bat_ArtBstNummer, "
                                  "Bat_ArtEinheit, Bat_StkEinheit, Bat_ArtLieferzeit from BatDaten "
                                  "where Bat_BstId = ? order by Bat_Id",
                                  {bstId})) {
        QStringList cells;
        for (const QVariant &v : r.values())
            cells << v.toString();
        lines << cells.join(u'|');
    }
    return lines;
}

} // namespace

// Covers TDBArt::ArtBestellen: it finds or creates the supplier's open order, draws its number,
// and adds the article as a line unless the article id is 0.
class TestArtBestellen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstOrderOfTheDay();
    void orderNumber_data();
    void orderNumber();
    void greetingFromTheProfilesFolder();
    void concurrentOrders_data();
    void concurrentOrders();
    void numbersAsTheUserEnters();
    void lineQuantities_data();
    void lineQuantities();

private:
    std::unique_ptr<FixedClock> m_clock;
    // The folder that PfadDB names during a test; it is deleted with its contents when the pointer
    // is reset.
    std::unique_ptr<QTemporaryDir> m_root;
};

// Sets the globals that a new order reads. The user name appears as Bst_Bearbeiter and under the
// standard greeting, the personnel number at the start of the greeting file's name.
void TestArtBestellen::init()
{
    m_clock = std::make_unique<FixedClock>(at(2026, 12, 10, 9, 15));
    m_root = std::make_unique<QTemporaryDir>();
    PfadDB = m_root->path();
    AktPerNr = "4711";
    AktBenName = "Meier";
}

// The globals outlive this class, and PfadDB would otherwise go on naming a folder that has been
// deleted.
void TestArtBestellen::cleanup()
{
    m_clock.reset();
    m_root.reset();
    PfadDB.clear();
    AktPerNr.clear();
    AktBenName.clear();
}

// Follows one supplier through three calls and a second supplier through one, checking when an
// order or a line is reused.
void TestArtBestellen::firstOrderOfTheDay()
{
    TestDatabase t;
    Db &db = t.db();
    // The folder exists but holds no greeting file, so the order must get the standard greeting.
    QDir(PfadDB).mkdir("Profiles");
    const int kon = addSupplier(db, "Luftbau AG", "K-4711");
    const int art = addArticle(db, kon);
    // An order of the same supplier with status 1 must not be added to, and its number from
    // another day must not influence the new one.
    addOrder(db, kon, "Vexa-20261201-01", 1);
    TDBArt dbArt(db);

    const OrderResult first = dbArt.ArtBestellen(kon, art, 2);

    QVERIFY(first.neu);
    const auto bst = db.row("select * from BstDaten where Bst_Id = ?", {first.bstId});
    QCOMPARE(bst->value("Bst_Nummer").toString(), QString("Vexa-20261210-01"));
    QCOMPARE(bst->value("Bst_Status").toInt(), 0);
    QCOMPARE(bst->value("Bst_MitPreis").toInt(), 0);
    QCOMPARE(bst->value("Bst_KonId").toInt(), kon);
    QCOMPARE(bst->value("Bst_Knr").toString(), QString("K-4711"));
    QCOMPARE(bst->value("Bst_Liefertermin").toString(), QString("Sofort"));
    QCOMPARE(bst->value("Bst_Bearbeiter").toString(), QString("Meier"));
    QCOMPARE(bst->value("Bst_Datum").toDateTime(), at(2026, 12, 10, 9, 15));
    QCOMPARE(bst->value("Bst_Info").toString(),
             QString("Besten Dank für die prompte Erledigung der Bestellung.\n\nFreundliche Grüsse\n\n\nMeier"));
    // The article's data are copied into the line; name and technical name share one field,
    // separated by a carriage return.
    QCOMPARE(orderLines(db, first.bstId), QStringList{QString("%1|2|12.5|Filter O'Neil\rF7 592x592|F-77|Stk|4|5 Tage")
                                                          .arg(art)});
    QCOMPARE(dbArt.IBQBst.value("Bst_Id").toInt(), first.bstId);

    // The same article again raises the existing line, 2 + 3 = 5, instead of adding a second one.
    const OrderResult again = dbArt.ArtBestellen(kon, art, 3);
    QVERIFY(!again.neu);
    QCOMPARE(again.bstId, first.bstId);
    QCOMPARE(orderLines(db, first.bstId), QStringList{QString("%1|5|12.5|Filter O'Neil\rF7 592x592|F-77|Stk|4|5 Tage")
                                                          .arg(art)});

    // With article id 0 the open order is only looked up and its single line stays as it is.
    const OrderResult onlyOrder = dbArt.ArtBestellen(kon, 0, 1);
    QVERIFY(!onlyOrder.neu);
    QCOMPARE(onlyOrder.bstId, first.bstId);
    QCOMPARE(orderLines(db, first.bstId).size(), 1);

    // Another supplier gets an order of its own, and the day's numbering continues across
    // suppliers. The missing number reads as an empty string.
    const int other = addSupplier(db, "Nobody GmbH", QVariant());
    const OrderResult empty = dbArt.ArtBestellen(other, 0, 1);
    QVERIFY(empty.neu);
    QCOMPARE(db.value("select Bst_Nummer from BstDaten where Bst_Id = ?", {empty.bstId}).toString(),
             QString("Vexa-20261210-02"));
    QCOMPARE(db.value("select Bst_Knr from BstDaten where Bst_Id = ?", {empty.bstId}).toString(), QString());
    QVERIFY(orderLines(db, empty.bstId).isEmpty());
}

// The number is the lowest free one of the day, counted from 01.
void TestArtBestellen::orderNumber_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");

    // Two digits with a leading zero, from 01 to 99, so every two-digit number is taken.
    QStringList ninetyNine;
    for (int n = 1; n <= 99; ++n)
        ninetyNine << QString("Vexa-20261210-%1").arg(n, 2, 10, QLatin1Char('0'));
    QTest::newRow("third of the day") << QStringList{"Vexa-20261210-01", "Vexa-20261210-02"} << "Vexa-20261210-03";
    QTest::newRow("gap is filled") << QStringList{"Vexa-20261210-02"} << "Vexa-20261210-01";
    QTest::newRow("other days do not count") << QStringList{"Vexa-20261209-01", "Vexa-20261211-01"}
                                             << "Vexa-20261210-01";
    // After 99 the number grows to three digits; it neither wraps nor fails.
    QTest::newRow("past 99") << ninetyNine << "Vexa-20261210-100";
}

void TestArtBestellen::orderNumber()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    TestDatabase t;
    // The seeded orders belong to a different supplier and have status 3, so the call below cannot
    // reuse one and has to draw a number.
    const int done = addSupplier(t.db(), "Erledigt AG", "1");
    for (const QString &nummer : existing)
        addOrder(t.db(), done, nummer, 3);
    const int kon = addSupplier(t.db(), "Luftbau AG", "2");
    TDBArt art(t.db());

    const OrderResult r = art.ArtBestellen(kon, 0, 1);

    QCOMPARE(t.db().value("select Bst_Nummer from BstDaten where Bst_Id = ?", {r.bstId}).toString(), expected);
}

// A greeting file of the current user replaces the standard text.
void TestArtBestellen::greetingFromTheProfilesFolder()
{
    TestDatabase t;
    QDir root(PfadDB);
    // Written in capitals here and as "Profiles" in firstOrderOfTheDay(): the folder has to be
    // found in either spelling.
    root.mkdir("PROFILES");
    QFile file(root.filePath("PROFILES/4711BstGruss.Ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file has Windows line ends and a final one. The order stores plain line feeds and drops
    // the last.
    file.write(QString("Mit freundlichen Grüssen\r\n\r\nHans Meier\r\n").toUtf8());
    file.close();
    const int kon = addSupplier(t.db(), "Luftbau AG", "1");
    TDBArt art(t.db());

    const OrderResult r = art.ArtBestellen(kon, 0, 1);

    QCOMPARE(t.db().value("select Bst_Info from BstDaten where Bst_Id = ?", {r.bstId}).toString(),
             QString("Mit freundlichen Grüssen\n\nHans Meier"));
}

void TestArtBestellen::concurrentOrders_data()
{
    QTest::addColumn<bool>("sameSupplier");
    QTest::addColumn<bool>("neu");
    QTest::addColumn<QString>("nummer");

    QTest::newRow("other supplier takes the next number") << false << true << "Vexa-20261210-02";
    QTest::newRow("same supplier takes the other's order") << true << false << "Vexa-20261210-01";
}

// Two workstations order at the same moment; neither a number nor an open order may be created
// twice.
void TestArtBestellen::concurrentOrders()
{
    QFETCH(bool, sameSupplier);
    QFETCH(bool, neu);
    QFETCH(QString, nummer);
    TestDatabase t;
    const int first = addSupplier(t.db(), "Luftbau AG", "1");
    const int second = addSupplier(t.db(), "Pumpen AG", "2");
    TDBArt art(t.db());

    OrderResult r;
    int bstId = 0;
    {
        // The other workstation has just created its order and not yet committed.
        OtherWorkstation other(t, [&](Tx &tx) { bstId = TDBArt::ArtBestellen(tx, first, 0, 1).bstId; });
        // Called while the other order is still uncommitted. Without waiting for it, both would
        // draw 01, or one supplier would end up with two open orders.
        r = art.ArtBestellen(sameSupplier ? first : second, 0, 1);
    }

    QCOMPARE(r.neu, neu);
    // The ids agree exactly when the order was not new, so a wrongly shared order fails as well as
    // a wrongly separate one.
    QCOMPARE(r.bstId == bstId, !neu);
    QCOMPARE(t.db().value("select Bst_Nummer from BstDaten where Bst_Id = ?", {r.bstId}).toString(), nummer);
    QCOMPARE(t.db().value("select count(*) from BstDaten").toInt(), neu ? 2 : 1);
}

// Only drawn numbers are unique. What a user leaves empty or types into the dataset is stored
// without a message, even if another order has it.
void TestArtBestellen::numbersAsTheUserEnters()
{
    TestDatabase t;
    MessageRecorder messages;
    const int kon = addSupplier(t.db(), "Luftbau AG", "1");
    addOrder(t.db(), kon, "Vexa-20261210-01", 3);
    TDBArt art(t.db());

    // New orders left without number, and a number typed that another order has.
    for (const QString &nummer : {QStringLiteral(""), QStringLiteral(""), QStringLiteral("Vexa-20261210-01")}) {
        QVERIFY(art.IBQBst.insert());
        art.IBQBst.setValue("Bst_KonId", kon);
        art.IBQBst.setValue("Bst_Status", 1);
        art.IBQBst.setValue("Bst_Nummer", nummer);
        QVERIFY(art.IBQBst.post());
    }

    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(t.db().value("select count(*) from BstDaten where Bst_Nummer = ''").toInt(), 2);
    // The seeded order and the one typed in the loop.
    QCOMPARE(t.db().value("select count(*) from BstDaten where Bst_Nummer = 'Vexa-20261210-01'").toInt(), 2);
    // A drawn number still skips every number taken.
    const OrderResult r = art.ArtBestellen(kon, 0, 1);
    QCOMPARE(t.db().value("select Bst_Nummer from BstDaten where Bst_Id = ?", {r.bstId}).toString(),
             QString("Vexa-20261210-02"));
}

// An order line holds a quantity above 0 and within what its column shows: an addition
// that would leave it outside is refused with that range, and the line stays as it was.
void TestArtBestellen::lineQuantities_data()
{
    // Set before the messages are built, matching the locale that the test function sets before
    // the calls.
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    QTest::addColumn<QVariant>("vorher"); // the line's quantity, none for no line yet
    QTest::addColumn<double>("anz");
    QTest::addColumn<QVariant>("nachher"); // none: no line
    QTest::addColumn<QString>("meldung");
    const ValueRange anzahl = ValueRanges::bestellmenge();
    QTest::newRow("0 at the six decimals shown") << QVariant() << 1e-12 << QVariant() << anzahl.refusal(1e-12);
    // Here the added quantity itself is at fault: the line would stay at about 2, yet the message
    // names 1e-12.
    QTest::newRow("adding what is shown as 0") << QVariant(2.0) << 1e-12 << QVariant(2.0) << anzahl.refusal(1e-12);
    // Both numbers are acceptable, but the line would keep about 1e-12. The message names this
    // rest, computed the same way to get the same rounding.
    QTest::newRow("a rest shown as 0")
        << QVariant(2.000000000001) << -2.0 << QVariant(2.000000000001) << anzahl.refusal(2.000000000001 - 2.0);
    // The smallest quantity that still shows at six decimals is accepted.
    QTest::newRow("six decimals") << QVariant() << 0.000001 << QVariant(0.000001) << QString();
    QTest::newRow("-4 on a new line") << QVariant() << -4.0 << QVariant() << anzahl.refusal(-4);
    // 3 - 5 = -2: the message names what the line would hold, not the -5 that was passed.
    QTest::newRow("below 0 on a line of 3") << QVariant(3.0) << -5.0 << QVariant(3.0) << anzahl.refusal(-2);
    // A negative quantity is allowed as long as the line stays above 0.
    QTest::newRow("lowering a line of 3") << QVariant(3.0) << -1.0 << QVariant(2.0) << QString();
    QTest::newRow("1e300") << QVariant(3.0) << 1e300 << QVariant(3.0) << anzahl.refusal(1e300);
    QTest::newRow("not a number") << QVariant() << std::numeric_limits<double>::quiet_NaN() << QVariant()
                                  << anzahl.refusal(std::numeric_limits<double>::quiet_NaN());
}

// Sets up the line through ArtBestellen itself, then makes the call under test.
void TestArtBestellen::lineQuantities()
{
    QFETCH(QVariant, vorher);
    QFETCH(double, anz);
    QFETCH(QVariant, nachher);
    QFETCH(QString, meldung);
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    TestDatabase t;
    const int kon = addSupplier(t.db(), "Luftbau AG", "1");
    const int art = addArticle(t.db(), kon);
    TDBArt dbArt(t.db());
    // Without an earlier quantity there is no order either, so the call below has to create the
    // order and the line, or refuse and leave no line.
    if (vorher.isValid())
        dbArt.ArtBestellen(kon, art, vorher.toDouble());

    QString text;
    try {
        dbArt.ArtBestellen(kon, art, anz);
    } catch (const DbError &e) {
        text = e.message();
    }
    QCOMPARE(text, meldung);
    const QVariant stored = t.db().value("select Bat_Anzahl from BatDaten where Bat_ArtId = ?", {art});
    // An invalid value stands for no line. Otherwise the number is turned into a double first, so
    // that both variants compare by the same type.
    QCOMPARE(stored.isValid() ? QVariant(stored.toDouble()) : QVariant(), nachher);
}

// ---------------------------------------------------------------------------------------

namespace {

// The parent need not exist, which the tests use for orphans and for items that point at each
// other.
void addItem(Db &db, int id, int parentId, const QVariant &benAdr)
{
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (?, ?, 'Anlage', ?)",
            {id, parentId, benAdr});
}

// The long number has the same id as its item. A missing row and a null both read as an empty
// string.
QString longNumber(Db &db, int agrId)
{
    return db.value("select Lbn_Bezeichnung from LbnDaten where Lbn_Id = ?", {agrId}).toString();
}

} // namespace

// Covers RefreshLBenadr, which writes each item's long number as the Agr_BenAdr parts of its
// ancestors, topmost first, followed by its own.
class TestRefreshLBenadr : public QObject
{
    Q_OBJECT

private slots:
    void composesAlongTheChain();
    void cutsAndClears();
    void deepTreesAndCycles();
};

void TestRefreshLBenadr::composesAlongTheChain()
{
    TestDatabase t;
    Db &db = t.db();
    addItem(db, 11, -1, "A1");
    addItem(db, 12, 11, "B2");
    addItem(db, 13, 12, "C3");
    addItem(db, 14, 12, "D'4");
    addItem(db, 15, 99, "E5"); // its parent does not exist
    // One long number exists but is outdated, so the refresh has to change this row and insert the
    // other four.
    db.exec("insert into LbnDaten (Lbn_Id, Lbn_Bezeichnung) values (13, 'alt')");
    TDBArt art(db);
    QVERIFY(art.openLongNumber(13));

    QCOMPARE(art.RefreshLBenadr(), 5);

    QCOMPARE(longNumber(db, 11), QString("A1"));
    QCOMPARE(longNumber(db, 12), QString("A1B2"));
    QCOMPARE(longNumber(db, 13), QString("A1B2C3"));
    QCOMPARE(longNumber(db, 14), QString("A1B2D'4"));
    // Parent 99 does not exist, so the chain of item 15 begins with the item itself.
    QCOMPARE(longNumber(db, 15), QString("E5"));
    QCOMPARE(db.value("select count(*) from AgrDaten a where not exists "
                      "(select 1 from LbnDaten l where l.Lbn_Id = a.Agr_Id)").toInt(), 0);
    // The long number a window shows follows the refresh.
    QCOMPARE(art.IBQLbn.value("Lbn_Bezeichnung").toString(), QString("A1B2C3"));
    // The result counts rows changed, so a second run right after the first finds nothing to do.
    QCOMPARE(art.RefreshLBenadr(), 0);
}

// A long number is cut at 80 characters, and one whose parts are gone is emptied.
void TestRefreshLBenadr::cutsAndClears()
{
    TestDatabase t;
    Db &db = t.db();
    addItem(db, 11, -1, QString(50, u'a'));
    addItem(db, 12, 11, QString(40, u'b'));
    addItem(db, 13, -1, "X9");
    TDBArt art(db);
    art.RefreshLBenadr();
    // 50 + 40 = 90 characters; the first 80 stay, which is all of the parent's part and 30 of the
    // item's own.
    QCOMPARE(longNumber(db, 12), QString(50, u'a') + QString(30, u'b'));
    QCOMPARE(longNumber(db, 13), QString("X9"));

    db.exec("update AgrDaten set Agr_BenAdr = null where Agr_Id = 13");
    // Only item 13 changes. The cut number of item 12 must compare as equal, or it would be
    // written again on each run.
    QCOMPARE(art.RefreshLBenadr(), 1);
    QCOMPARE(longNumber(db, 13), QString());
}

// The walk up the parents is limited to 100 ancestors and has to end even where the parents form a
// ring.
void TestRefreshLBenadr::deepTreesAndCycles()
{
    TestDatabase t;
    Db &db = t.db();
    // 102 levels: the deepest item has 101 ancestors, of which the topmost is too far.
    addItem(db, 1001, -1, "T");
    for (int id = 1002; id <= 1102; ++id)
        addItem(db, id, id - 1, QString::number(id % 10));
    // Two items moved into each other's branches.
    addItem(db, 200, 201, "P1");
    addItem(db, 201, 200, "Q2");
    TDBArt art(db);

    art.RefreshLBenadr();

    // Without the "T" of item 1001, the number of item 1102 starts at item 1002 with one digit per
    // level. The first 80 characters come from items 1002 to 1081.
    QString expected;
    for (int id = 1002; id <= 1081; ++id)
        expected += QString::number(id % 10);
    QCOMPARE(longNumber(db, 1102), expected);
    // One level higher there are exactly 100 ancestors, so the topmost still counts.
    QCOMPARE(longNumber(db, 1101).left(1), QString("T"));
    // Each item of the ring appears once: 200 takes its parent 201 in front and stops where 200
    // would come again.
    QCOMPARE(longNumber(db, 200), QString("Q2P1"));
    QCOMPARE(longNumber(db, 201), QString("P1Q2"));
}

// ---------------------------------------------------------------------------------------

class TestArticleData : public QObject
{
    Q_OBJECT

private slots:
    void creationOpensTheLists();
    void articleSaveErrorReachesTheCaller();
    void articlesInUse();
    void equipmentListsForTheTreeTitle();
};

// Checks which datasets a new TDBArt opens, which of them stay empty, and how the open functions
// fill them.
void TestArticleData::creationOpensTheLists()
{
    TestDatabase t;
    Db &db = t.db();
    const int kon = addSupplier(db, "Luftbau AG", "1");
    addOrder(db, kon, "Vexa-20260101-01", 3);
    addOrder(db, kon, "Vexa-20260102-01", 2);
    addOrder(db, kon, "Vexa-20260103-01", 0);
    // Siblings under parent 20, which has no row itself, so the list of children has something to
    // show.
    addItem(db, 21, 20, "L");
    addItem(db, 22, 20, "H");
    const Stock stock = addStock(db, 3);
    TDBArt art(db);

    for (CachedDataset *ds : {&art.IBQArt, &art.IBQAgr, &art.IBQLka, &art.IBQLbn, &art.IBQLag, &art.IBQBst})
        QVERIFY(ds->isOpen());
    QVERIFY(!art.IBQBat.isOpen());
    // Equipment items, articles and stock items grow with the site: none is read at start,
    // a window opens its own.
    for (const CachedDataset *ds : {&art.IBQAgr, &art.IBQLbn, &art.IBQArt, &art.IBQLag})
        QCOMPARE(ds->rowCount(), 0);
    art.IBQLag.open("select * from LagDaten where Lag_Id = ?", {stock.lagId});
    QCOMPARE(art.IBQLag.rowCount(), 1);
    QCOMPARE(art.IBQLag.value("Lag_ArtId").toInt(), stock.artId);
    const auto child = db.row("select first 1 Agr_Id, Agr_ParentId from AgrDaten where Agr_ParentId > 0");
    QVERIFY(child);
    QVERIFY(art.openItem(child->at(0).toInt()));
    QCOMPARE(art.IBQAgr.value("Agr_Id"), child->at(0));
    QVERIFY(!art.openItem(-5));
    art.openChildrenOf(child->at(1).toInt());
    QCOMPARE(art.IBQAgr.rowCount(),
             db.value("select count(*) from AgrDaten where Agr_ParentId = ?", {child->at(1)}).toInt());
    QVERIFY(art.IBQAgr.locate("Agr_Id", child->at(0)));
    // The orders with status 2 and 0; the one with status 3 is left out at first.
    QCOMPARE(art.IBQBst.rowCount(), 2);

    const int delivered = db.value("select Bst_Id from BstDaten where Bst_Status = 3").toInt();
    // The status 3 order is not in the list yet, so locateOrder() has to read it in, which brings
    // the rows to 3. An unknown id returns false.
    QVERIFY(art.locateOrder(delivered));
    QCOMPARE(art.IBQBst.value("Bst_Nummer").toString(), QString("Vexa-20260101-01"));
    QCOMPARE(art.IBQBst.rowCount(), 3);
    QVERIFY(!art.locateOrder(delivered + 100));
}

// An error while saving an article is thrown to the caller, not shown as a message.
void TestArticleData::articleSaveErrorReachesTheCaller()
{
    TestDatabase t;
    MessageRecorder messages;
    TDBArt art(t.db());

    QVERIFY(art.IBQArt.insert());
    // insert() fills in defaults: a unit of 1 and some name.
    QCOMPARE(art.IBQArt.value("Art_StkEinheit").toInt(), 1);
    QVERIFY(!art.IBQArt.value("Art_Bezeichnung").toString().isEmpty());
    art.IBQArt.setValue("Art_Bezeichnung", QString(300, u'x'));

    QVERIFY_THROWS_EXCEPTION(DbError, art.IBQArt.post());
    QVERIFY(messages.messages.isEmpty());
    // The failed row is still being edited, so correcting the text is enough to post it.
    art.IBQArt.setValue("Art_Bezeichnung", QStringLiteral("Keilriemen SPA 1250"));
    QVERIFY(art.IBQArt.post());
}

// Tells which articles are referred to by other tables; those results are kept between calls.
void TestArticleData::articlesInUse()
{
    TestDatabase t;
    Db &db = t.db();
    // 11 is used by an equipment item, 12 by two lists and a spare part, 13 by stock, 14 by
    // WerDaten and 15 by nothing.
    for (int artId = 11; artId <= 15; ++artId)
        db.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung) values (?, ?)", {artId, "Artikel"});
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_ArtId) values (2, 1, 11)");
    db.exec("insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId) values (1, 1, 12)");
    db.exec("insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId) values (2, 2, 12)");
    db.exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId) values (1, 5, 12)");
    db.exec("insert into LagDaten (Lag_Id, Lag_ArtId) values (1, 13)");
    db.exec("insert into WerDaten (Wer_Id, Wer_WatId, Wer_ArtId) values (1, 1, 14)");
    // A spare part without an article must not count as use of any.
    db.exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId) values (2, 5, null)");
    TDBArt art(db);

    // Only the articles asked about are read: those a window shows.
    art.LadeDelArt({11, 15});
    QCOMPARE(art.LBArt(), QSet<int>({11}));

    art.LadeDelArt({11, 12, 13, 14, 15});
    QCOMPARE(art.LBArt(), QSet<int>({11, 12, 13, 14}));
    QCOMPARE(art.ArtVerwendet(12), 1);
    QCOMPARE(art.ArtVerwendet(15), -1);
    // One entry per table that uses the article, with the number of rows; an unused article gives
    // an empty string.
    QCOMPARE(art.LadeDelArtId(12), QString("Arl=2;Ers=1;"));
    QCOMPARE(art.LadeDelArtId(11), QString("Agr=1;"));
    QCOMPARE(art.LadeDelArtId(15), QString());

    // Reading some anew keeps what was read for the others.
    db.exec("delete from LagDaten");
    db.exec("delete from AgrDaten where Agr_ArtId = 11");
    // Only 13 is read again and drops out. 11 stays in the set although its item was just deleted,
    // because it was not asked about.
    art.LadeDelArt({13});
    QCOMPARE(art.ArtVerwendet(13), -1);
    QCOMPARE(art.LBArt(), QSet<int>({11, 12, 14}));
}

// These two datasets start closed and are opened when needed.
void TestArticleData::equipmentListsForTheTreeTitle()
{
    TestDatabase t;
    Db &db = t.db();
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_BenAdr) values (2, 1, 'L01')");
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_BenAdr) values (3, 2, 'P02')");
    TDBArt art(db);
    QVERIFY(!art.IBQLeb.isOpen());
    QVERIFY(!art.IBQAnzAgr.isOpen());

    art.IBQAnzAgr.open();
    QCOMPARE(art.IBQAnzAgr.value(0, "Count").toInt(), db.value("select count(*) from AgrDaten").toInt());

    art.IBQLeb.open();
    QCOMPARE(art.IBQLeb.columns(), QStringList({"AGR_ID", "AGR_PARENTID", "AGR_BENADR"}));
    QVERIFY(art.IBQLeb.locate("Agr_Id", 3));
    QCOMPARE(art.IBQLeb.value("Agr_ParentId").toInt(), 2);
    // Read only: nothing of it can be changed, added or deleted.
    art.IBQLeb.setValue("Agr_BenAdr", QStringLiteral("X"));
    QCOMPARE(art.IBQLeb.value("Agr_BenAdr").toString(), QStringLiteral("P02"));
    QVERIFY(!art.IBQLeb.insert());
    QVERIFY(!art.IBQLeb.remove());
}

// Checks the message catalogue by number; needs neither a database nor a clock.
class TestMessArtText : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
};

// The expected texts are complete, with number prefix, quotes and carriage returns, so a change in
// the catalogue's wording must be repeated here.
void TestMessArtText::text_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<QString>("p1");
    QTest::addColumn<QString>("p2");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one argument") << 13 << "X" << ""
                                  << "(Meldung L-13) Soll der Artikel <X> wirklich gelöscht werden ?";
    QTest::newRow("two arguments in order") << 114 << "Pumpe 1" << "12"
                                            << "(Meldung L-114) Soll das Aggregat <Pumpe 1> mit allen 12 "
                                               "untergeordneten Objekten wirklich gelöscht werden!";
    QTest::newRow("carriage returns around the argument")
        << 65 << "Dichtung" << ""
        << "(Meldung L-65) Soll manuelle Artikel\r<Dichtung>\rwirklich aus der Bestellung gelöscht werden?";
    // An empty argument is still put in place and leaves "<>"; the marker must not remain.
    QTest::newRow("empty argument") << 118 << "" << ""
                                    << "(Meldung L-118) Die Benutzeradresse <> existiert bereits";
    QTest::newRow("quotes kept, arguments swapped into place")
        << 53 << "Muster AG" << "Filter"
        << "(Meldung L-53) Die offene Bestellung an die Firma <Muster AG> wurde mit \"1 x Filter\" ergänzt "
           "(Bestellabwicklung)";
    QTest::newRow("no arguments") << 64 << "" << ""
                                  << "(Meldung L-64) Aufgrund der aktiven Filteranzeige kann das gewünschte "
                                     "Aggregat nicht angezeigt werden!";
    // An unknown number gives an empty string, without even the prefix.
    QTest::newRow("not in the catalogue") << 7 << "x" << "" << "";
}

void TestMessArtText::text()
{
    QFETCH(int, nr);
    QFETCH(QString, p1);
    QFETCH(QString, p2);
    QFETCH(QString, expected);
    QCOMPARE(MessArtText(nr, p1, p2), expected);
}

// The classes that this program runs. The .moc include below brings in the code that Q_OBJECT
// needs for classes defined in a .cpp.
VEXA_TEST_MAIN(TestLagBuchen, TestArtBestellen, TestRefreshLBenadr, TestArticleData, TestMessArtText)

#include "tst_articles.moc"
