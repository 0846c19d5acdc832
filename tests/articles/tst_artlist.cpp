/*
 * Tests how part lists of three kinds are stored and how saving a work order's spare parts moves
 * stock, down to the location rows, the item total and the journal. The first test class saves
 * lists through ArtListStore and reads the tables back with a small fixture; the second covers row
 * ids, matching by article, loading and type parsing. The third sends one article through scripted
 * steps and checks after each that the units booked in equal those in stock plus those held by the
 * order. Each test method opens its own TestDatabase. The fixtures keep a reference to its Db, so
 * the database must be declared before them and outlive them.
 */
#include "ArtListStore.h"
#include "DeliveryReceipt.h"
#include "DmArtDb.h"
#include "FixedClock.h"
#include "OtherWorkstation.h"
#include "SparePartStock.h"
#include "StockLocations.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WorkOrderDelete.h"

namespace {

// The date is fixed and only the hour varies, because journal() prints nothing but the hour of a
// line's last change.
QDateTime at(int hour)
{
    return QDateTime(QDate(2026, 12, 10), QTime(hour, 0));
}

// A stocked article with the locations "A" and "B", and work order 10.
struct Store
{
    // Lag_Bestand starts as a + b, so the item total agrees with its two locations from the
    // outset, which saves() checks again at the end. The article and stock item rows come first
    // because addLocation() writes lagId into the location row.
    explicit Store(Db &db, double a = 3, double b = 5) : db(db)
    {
        artId = db.nextId("ArtDaten");
        db.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_PreisEinheit) values (?, 'Keilriemen', 12.5)",
                {artId});
        lagId = db.nextId("LagDaten");
        db.exec("insert into LagDaten (Lag_Id, Lag_ArtId, Lag_Bestand) values (?, ?, ?)", {lagId, artId, a + b});
        lasA = addLocation("A", a);
        lasB = addLocation("B", b);
        db.exec("insert into WalDaten (Wal_Id, Wal_Referenz, Wal_Status) values (10, '2026-0010', 2)");
    }

    // A location takes two rows: LaoDaten holds the name, LasDaten the stock of this item there.
    // The returned id is the Las_Id, the one that order lists and journal lines refer to, not the
    // Lao_Id.
    int addLocation(const QString &name, double bestand)
    {
        const int laoId = db.nextId("LaoDaten");
        db.exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (?, ?)", {laoId, name});
        const int lasId = db.nextId("LasDaten");
        db.exec("insert into LasDaten (Las_Id, Las_LagId, Las_LaoId, Las_Bestand) values (?, ?, ?, ?)",
                {lasId, lagId, laoId, bestand});
        return lasId;
    }

    // "B;" for the list naming B.
    QString lasIds(const QString &names) const
    {
        QString list;
        // Any character other than 'A' counts as B. "BA" gives B's id, then A's; an empty name
        // gives an empty list, which leaves the order to the store.
        for (const QChar c : names)
            list += QString::number(c == u'A' ? lasA : lasB) + u';';
        return list;
    }

    // Stock of A and B, then the item's total.
    QString stock() const
    {
        const auto v = [&](int lasId) {
            return db.value("select Las_Bestand from LasDaten where Las_Id = ?", {lasId}).toDouble();
        };
        // The single space matters: saves() splits the text there to add the two numbers up again.
        return QString("%1 %2").arg(v(lasA)).arg(v(lasB));
    }

    double total() const { return db.value("select Lag_Bestand from LagDaten where Lag_Id = ?", {lagId}).toDouble(); }

    // Taken and reserved of the work order's row, "gone" without one.
    QString row() const
    {
        // Finds the row by work order alone, so it suits tests that give order 10 a single
        // article.
        const auto r = db.row("select Ers_Lager, Ers_Reserviert from ErsDaten where Ers_WalId = 10");
        return r ? QString("%1/%2").arg(r->at(0).toDouble()).arg(r->at(1).toDouble()) : QString("gone");
    }

    // The work order's journal: per location the net quantity taken and the hour of its last change.
    QString journal() const
    {
        QStringList lines;
        // Sorted by location name so that the expected text doesn't depend on the order in which
        // the lines were booked. An order without journal lines gives an empty string.
        for (const DbRow &r : db.rows("select LLi_Lagerort, LLI_AnzAus, LLI_Datum from LLIDaten where LLI_WalId = 10 "
                                      "order by LLi_Lagerort"))
            lines << QString("%1 %2@%3").arg(r.at(0).toString()).arg(r.at(1).toDouble()).arg(r.at(2).toDateTime().time().hour());
        return lines.join("; ");
    }

    Db &db;
    int artId = 0;
    int lagId = 0;
    int lasA = 0;
    int lasB = 0;
};

int count(Db &db, const QString &table)
{
    // A table name cannot be bound as a parameter, so it is joined into the statement.
    return db.value("select count(*) from " + table).toInt();
}

} // namespace

class TestSparePartStock : public QObject
{
    Q_OBJECT

private slots:
    void saves_data();
    void saves();
    void changeTest_data();
    void changeTest();
    void giveBackStopsAtTheJournal();
    void orderListChangeAloneBooksNothing();
    void lostRaceRetriesTheWholeSave();
    void failedSaveLeavesStockAsItWas();
    void saveInsideTheCallersTransaction();
};

void TestSparePartStock::saves_data()
{
    QTest::addColumn<double>("a");           // stock of location A
    QTest::addColumn<double>("b");           // stock of location B
    QTest::addColumn<QString>("order");      // the row's location order list, by name
    QTest::addColumn<QString>("steps");      // saves one hour apart: quantity, "L" with the stock option; "-" removes the row
    QTest::addColumn<QString>("stock");      // A and B afterwards
    QTest::addColumn<QString>("row");        // taken/reserved
    QTest::addColumn<QString>("journal");

    // 10 are wanted: B gives its 5 first, A its 3, which makes 8 taken, and the missing 2 are
    // reserved.
    QTest::newRow("new row: listed B first, then A, rest reserved")
        << 3.0 << 5.0 << "B" << "10L" << "0 0" << "8/2" << "A 3@8; B 5@8";
    // The second save finds no stock, so 8/2 becomes 8/4. Both journal lines keep hour 8 because
    // nothing moved at 9.
    QTest::newRow("raising a reserved row only reserves more")
        << 3.0 << 5.0 << "B" << "10L;12L" << "0 0" << "8/4" << "A 3@8; B 5@8";
    // Going from 12 to 7 releases 5 units: the 4 reserved ones go first, then 1 taken unit returns
    // to A. Only A's journal line changes, from 3 to 2, and carries the hour of the third save.
    QTest::newRow("lowering uses up the reservation, gives back to A")
        << 3.0 << 5.0 << "B" << "10L;12L;7L" << "1 0" << "7/0" << "A 2@10; B 5@8";
    // The last step has no "L", so the 7 units still taken go back. The row itself stays, with
    // 0/0, since the part is still on the list.
    QTest::newRow("stock option off gives back all, journal goes")
        << 3.0 << 5.0 << "B" << "10L;12L;7L;7" << "3 5" << "0/0" << "";
    // The hour shows that the second save left the journal alone: a rebooking would have written
    // 9.
    QTest::newRow("unchanged row books nothing")
        << 3.0 << 5.0 << "B" << "10L;10L" << "0 0" << "8/2" << "A 3@8; B 5@8";
    QTest::newRow("removed booked row returns its stock")
        << 3.0 << 5.0 << "B" << "10L;-" << "3 5" << "gone" << "";
    // The save at 9 already returns the 6 units; the removal after it must not return them a
    // second time.
    QTest::newRow("removed booked row returns its stock without the option")
        << 3.0 << 5.0 << "B" << "6L;6;-" << "3 5" << "gone" << "";
    // A comes before B by name, so A is emptied of its 3 and B gives the last 1.
    QTest::newRow("without a list the locations go by name")
        << 3.0 << 5.0 << "" << "4L" << "0 4" << "4/0" << "A 3@8; B 1@8";
    // 6 are taken as B 5 and A 1. Giving back 2 starts with the location taken from last: A gets
    // its 1, then B gets 1. A's journal line reaches zero and disappears.
    QTest::newRow("lowering without reservation gives back in reverse order")
        << 3.0 << 5.0 << "B" << "6L;4L" << "3 1" << "4/0" << "B 4@9";
    // 4 come from B, leaving it 1. The 2 further units are that 1 and then 1 from A, so both
    // journal lines show the second save's hour.
    QTest::newRow("raising without reservation takes more")
        << 3.0 << 5.0 << "B" << "4L;6L" << "2 0" << "6/0" << "A 1@9; B 5@9";
    // The -2 at B must neither be drawn from nor reset, so the whole quantity ends up reserved and
    // the journal stays empty.
    QTest::newRow("empty and negative locations are skipped")
        << 0.0 << -2.0 << "B" << "3L" << "0 -2" << "0/3" << "";
    QTest::newRow("a reservation stays a reservation when stock comes in later")
        << 0.0 << 0.0 << "" << "3L;5L" << "0 0" << "0/5" << "";
    QTest::newRow("without the stock option nothing is booked")
        << 3.0 << 5.0 << "B" << "10" << "3 5" << "0/0" << "";
    // The quantity is the same in both saves. What triggers the booking is the option turned on
    // for a row that has nothing taken or reserved yet, hence hour 9.
    QTest::newRow("stock option switched on later")
        << 3.0 << 5.0 << "B" << "10;10L" << "0 0" << "8/2" << "A 3@9; B 5@9";
    QTest::newRow("two and a half")
        << 3.0 << 5.0 << "B" << "2.5L" << "3 2.5" << "2.5/0" << "B 2.5@8";
}

void TestSparePartStock::saves()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, order);
    QFETCH(QString, steps);
    TestDatabase t;
    Store s(t.db(), a, b);
    ArtListStore store(t.db(), ArtListTyp::ERS);
    int hour = 8;
    for (const QString &step : steps.split(u';')) {
        // Each save runs under its own clock, one hour after the last, so the hour in the journal
        // text tells which step last touched a line. The clock ends with the loop body, before the
        // next one is set up.
        FixedClock clock(at(hour++));
        QList<ArtListEntry> entries;
        // For "-" the list stays empty, and a row missing from the saved list is removed.
        // Otherwise "10L" without its letter is the quantity 10.
        if (step != u"-")
            entries << ArtListEntry{s.artId, QString(step).remove(u'L').toDouble(), s.lasIds(order), 12.5};
        // A "-" step passes false for the stock option, so a removal has to return booked stock
        // whatever the option says.
        store.save(10, entries, step.endsWith(u'L'));
    }
    QTEST(s.stock(), "stock");
    QTEST(s.row(), "row");
    QTEST(s.journal(), "journal");
    const QStringList both = s.stock().split(u' ');
    // Whatever the steps did, the item total must still be the sum of its locations.
    QCOMPARE(s.total(), both[0].toDouble() + both[1].toDouble());
}

void TestSparePartStock::changeTest_data()
{
    // The first three columns are the stored row; q, lagId and option are what the new save
    // brings.
    QTest::addColumn<double>("anzahl");
    QTest::addColumn<double>("lager");
    QTest::addColumn<double>("reserviert");
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("lagId");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("changed");
    // Taken and reserved add up to the quantity (3 + 2 = 5) and the option is on, so there is
    // nothing left to book.
    QTest::newRow("same, booked, option on") << 5.0 << 3.0 << 2.0 << 5.0 << 1 << true << false;
    QTest::newRow("same, not booked, option off") << 5.0 << 0.0 << 0.0 << 5.0 << 1 << false << false;
    QTest::newRow("quantity changed") << 5.0 << 0.0 << 0.0 << 6.0 << 1 << false << true;
    // Quantity alone does not decide: a row with stock booked while the option is off must count
    // as changed, or its stock would never be returned.
    QTest::newRow("booked, option off") << 5.0 << 5.0 << 0.0 << 5.0 << 1 << false << true;
    // A reservation without any withdrawal counts as booked too, and has to be cleared when the
    // option goes off.
    QTest::newRow("only reserved, option off") << 5.0 << 0.0 << 5.0 << 5.0 << 1 << false << true;
    QTest::newRow("not booked, option on") << 5.0 << 0.0 << 0.0 << 5.0 << 1 << true << true;
    // lagId 0 stands for an article without a stock item. Nothing can be booked for it, so the
    // option being on must not mark the row as changed on each save.
    QTest::newRow("not stocked, option on") << 5.0 << 0.0 << 0.0 << 5.0 << 0 << true << false;
}

void TestSparePartStock::changeTest()
{
    QFETCH(double, anzahl);
    QFETCH(double, lager);
    QFETCH(double, reserviert);
    QFETCH(double, q);
    QFETCH(int, lagId);
    QFETCH(bool, option);
    StoredErs stored;
    stored.anzahl = anzahl;
    stored.lager = lager;
    stored.reserviert = reserviert;
    // isChanged() is static and works on plain values, so this test is the one in its class that
    // needs no database.
    QTEST(SparePartStock::isChanged(stored, q, lagId, option), "changed");
}

void TestSparePartStock::giveBackStopsAtTheJournal()
{
    TestDatabase t;
    Store s(t.db());
    FixedClock clock(at(8));
    ArtListStore store(t.db(), ArtListTyp::ERS);
    // Takes 5 from B and 1 from A, which leaves stock "2 0".
    store.save(10, {{s.artId, 6, s.lasIds("B"), 0}}, true);
    // Someone corrected the journal by hand: the order holds 2 of B only.
    t.db().exec("update LLIDaten set LLI_AnzAus = 2 where LLI_LasId = ?", {s.lasB});

    // The row says 6 were taken, but the journal now accounts for 1 of A and 2 of B. Only these 3
    // return, which guards against putting units into a location that the journal does not show as
    // taken from it.
    store.save(10, {}, true);

    QCOMPARE(s.stock(), QString("3 2")); // A got its 1, B only the 2 the journal shows
    QCOMPARE(s.journal(), QString());
}

void TestSparePartStock::orderListChangeAloneBooksNothing()
{
    TestDatabase t;
    Store s(t.db());
    ArtListStore store(t.db(), ArtListTyp::ERS);
    // B gives 4 of its 5, leaving "3 1".
    store.save(10, {{s.artId, 4, s.lasIds("B"), 0}}, true);

    store.save(10, {{s.artId, 4, s.lasIds("A"), 0}}, true);

    // With the quantity unchanged, the units are not moved over from B to A; only the stored list
    // is replaced, for use by later bookings.
    QCOMPARE(s.stock(), QString("3 1"));
    QCOMPARE(t.db().value("select Ers_LasIds from ErsDaten").toString(), s.lasIds("A"));
}

void TestSparePartStock::lostRaceRetriesTheWholeSave()
{
    TestDatabase t;
    Store s(t.db());
    ArtListStore store(t.db(), ArtListTyp::ERS);
    {
        // Another user takes 4 of B and commits while this save waits for the location.
        OtherWorkstation other(t, [&](Tx &tx) {
            // Only the location row is lowered, not Lag_Bestand, so the item total no longer
            // matches here and is left out of the checks below.
            tx.exec("update LasDaten set Las_Bestand = Las_Bestand - 4 where Las_Id = ?", {s.lasB});
        });
        // The other commit leaves B with 1. Run again from the start, the save takes that 1 and
        // A's 3, so 4 are taken and 6 of the 10 reserved.
        store.save(10, {{s.artId, 10, s.lasIds("B"), 0}}, true);
    }
    QCOMPARE(s.stock(), QString("0 0")); // never below zero
    QCOMPARE(s.row(), QString("4/6"));
    // No fixed clock is set in this test, so the hour depends on when it runs and is cut out
    // before comparing.
    QCOMPARE(s.journal().remove(QRegularExpression("@\\d+")), QString("A 3; B 1"));
    // A first attempt that was not fully rolled back would leave a second row here.
    QCOMPARE(count(t.db(), "ErsDaten"), 1);
}

void TestSparePartStock::failedSaveLeavesStockAsItWas()
{
    TestDatabase t;
    Store s(t.db());
    ArtListStore store(t.db(), ArtListTyp::ERS);
    // The order list is refused by the row's insert, after the withdrawal was booked.
    const QString tooLong = s.lasIds("B") + QString(500, u'9');

    // The list begins with B's real id, so stock can be booked before the overlong text is
    // refused. The exception must reach the caller, and the checks below show that location stock,
    // item total, journal and row were undone together.
    QVERIFY_THROWS_EXCEPTION(DbError, store.save(10, {{s.artId, 10, tooLong, 0}}, true));

    QCOMPARE(s.stock(), QString("3 5"));
    QCOMPARE(s.total(), 8.0);
    QCOMPARE(count(t.db(), "LLIDaten"), 0);
    QCOMPARE(count(t.db(), "ErsDaten"), 0);
}

void TestSparePartStock::saveInsideTheCallersTransaction()
{
    TestDatabase t;
    Store s(t.db());
    ArtListStore store(t.db(), ArtListTyp::ERS);
    // This save overload works in the transaction it is given and must not commit by itself. If it
    // did, the withdrawal would survive the owner's later failure.
    QVERIFY_THROWS_EXCEPTION(DbError, t.db().transaction([&](Tx &tx) {
        tx.exec("update WalDaten set Wal_Status = 3 where Wal_Id = 10");
        store.save(tx, 10, {{s.artId, 4, s.lasIds("B"), 0}}, true);
        // The owner's own record fails after the list was written.
        tx.exec("update WalDaten set Wal_Referenz = ? where Wal_Id = 10", {QString(300, u'x')});
    }));
    QCOMPARE(s.stock(), QString("3 5"));
    QCOMPARE(count(t.db(), "ErsDaten"), 0);
    // The status set before the save is rolled back as well, so the owner's changes and the list
    // stand or fall together.
    QCOMPARE(t.db().value("select Wal_Status from WalDaten where Wal_Id = 10").toInt(), 2);

    // The same save in a transaction that succeeds: 4 leave B. This shows that the rollback above
    // came from the owner's failing update and not from the save.
    t.db().transaction([&](Tx &tx) { store.save(tx, 10, {{s.artId, 4, s.lasIds("B"), 0}}, true); });
    QCOMPARE(s.stock(), QString("3 1"));
}

// ---------------------------------------------------------------------------------------

class TestArtListStore : public QObject
{
    Q_OBJECT

private slots:
    void newIdsFromTheGenerator_data();
    void newIdsFromTheGenerator();
    void listsMatchByArticle_data();
    void listsMatchByArticle();
    void loadShowsArticleData();
    void rowOfAMissingArticleGoesWithoutStock();
    void typFromText_data();
    void typFromText();
};

void TestArtListStore::newIdsFromTheGenerator_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("table");
    // The type travels through the test table as an int and is cast back in the test. The second
    // column is the prefix shared by the table and its columns.
    QTest::newRow("parts list") << int(ArtListTyp::ARL) << "Arl";
    QTest::newRow("task spare parts") << int(ArtListTyp::WER) << "Wer";
    QTest::newRow("work-order spare parts") << int(ArtListTyp::ERS) << "Ers";
}

void TestArtListStore::newIdsFromTheGenerator()
{
    QFETCH(int, typ);
    QFETCH(QString, table);
    TestDatabase t;
    Store s(t.db());
    // Ids up to 40 were drawn (their rows deleted since): highest id + 1 would draw 1 again.
    t.db().value(QString("select gen_id(GEN_%1_ID, 40) from rdb$database").arg(table.toUpper()));
    // The generator stands at 40 after the draw, so the new row must get 41 although the table is
    // empty.
    ArtListStore(t.db(), ArtListTyp(typ)).save(10, {{s.artId, 2, {}, 0}});
    QCOMPARE(t.db().value(QString("select %1_Id from %1Daten").arg(table)).toInt(), 41);
}

void TestArtListStore::listsMatchByArticle_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("table");
    QTest::newRow("parts list") << int(ArtListTyp::ARL) << "Arl";
    QTest::newRow("task spare parts") << int(ArtListTyp::WER) << "Wer";
    QTest::newRow("work-order spare parts") << int(ArtListTyp::ERS) << "Ers";
}

// A list of three articles saved again with one changed, one removed and one added: the
// changed row keeps its id, the removed one goes, the new one is inserted; other owners'
// rows stay.
void TestArtListStore::listsMatchByArticle()
{
    QFETCH(int, typ);
    QFETCH(QString, table);
    TestDatabase t;
    Db &db = t.db();
    QList<int> arts;
    for (int i = 0; i < 4; ++i) {
        // The ids are drawn one after the other from a fresh database, so an article's id minus
        // arts[0] is its index; the expected rows below rely on that.
        arts << db.nextId("ArtDaten");
        db.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung) values (?, ?)", {arts.last(), QString("Teil %1").arg(i)});
    }
    ArtListStore store(db, ArtListTyp(typ));
    store.save(10, {{arts[0], 1, {}, 0}, {arts[1], 2, "7;", 0}, {arts[2], 3, {}, 0}});
    // A second owner holds the same article as the first list, so matching by article without
    // regard to the owner would change or delete this row.
    store.save(11, {{arts[0], 9, {}, 0}});
    // Looked up by article and quantity 2 before the second save, which turns the quantity into
    // 2.5; afterwards the article alone identifies the row.
    const int keptId =
        db.value(QString("select %1_Id from %1Daten where %1_ArtId = ? and %1_Anzahl = 2").arg(table), {arts[1]}).toInt();

    store.save(10, {{arts[1], 2.5, "7;", 0}, {arts[2], 3, {}, 0}, {arts[3], 4, {}, 0}});

    QStringList rows;
    for (const DbRow &r : db.rows(QString("select %1_Id, %1_ArtId, %1_Anzahl from %1Daten order by %1_ArtId, %1_Anzahl").arg(table)))
        rows << QString("%1:%2").arg(r.at(1).toInt() - arts[0]).arg(r.at(2).toDouble());
    // The rows of both owners are read together: "0:9" is owner 11's untouched row, while owner
    // 10's "0:1" is gone. The remaining three are the second list.
    QCOMPARE(rows, QStringList({"0:9", "1:2.5", "2:3", "3:4"}));
    QCOMPARE(db.value(QString("select %1_Id from %1Daten where %1_ArtId = ?").arg(table), {arts[1]}).toInt(), keptId);
}

void TestArtListStore::loadShowsArticleData()
{
    TestDatabase t;
    Db &db = t.db();
    Store s(db);
    db.exec("insert into KonDaten (Kon_Id, Kon_Firma) values (3, 'Becker GmbH')");
    db.exec("update ArtDaten set Art_KonId = 3, Art_Einheit = 'Stk', Art_TechBez = 'XPZ 1250', Art_BstNummer = 'K-1' "
            "where Art_Id = ?",
            {s.artId});
    const int plain = db.nextId("ArtDaten");
    // The supplier id -1 matches no company row, and this article gets no stock item. Loading must
    // still return its line, with an empty supplier and lagId 0.
    db.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_PreisEinheit, Art_KonId) values (?, 'Dichtung', 4, -1)",
            {plain});
    const QString insert = "insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Preis, Ers_Lager, "
                           "Ers_Reserviert, Ers_LasIds) values (?, 10, ?, ?, ?, ?, ?, ?)";
    // The stored price 0 makes load() fall back to the article's 12.5; the second row's 3.5 must
    // win over its article's 4.
    db.exec(insert, {1, s.artId, 10.0, 0.0, 8.0, 2.0, "5;"});
    db.exec(insert, {2, plain, 1.0, 3.5, 0.0, 0.0, QVariant()});

    const QList<ArtListLine> lines = ArtListStore(db, ArtListTyp::ERS).load(10);

    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].artId, s.artId);
    QCOMPARE(lines[0].anzahl.toDouble(), 10.0);
    QCOMPARE(lines[0].lieferant, QString("Becker GmbH"));
    QCOMPARE(lines[0].preis, 12.5); // stored without a price: the article's
    QCOMPARE(lines[0].reserviert, 2.0);
    QCOMPARE(lines[0].lagId, s.lagId);
    QCOMPARE(lines[0].lasIds, QString("5;"));
    QCOMPARE(lines[1].preis, 3.5); // its own price
    QCOMPARE(lines[1].lieferant, QString());
    QCOMPARE(lines[1].lagId, 0);
}

void TestArtListStore::rowOfAMissingArticleGoesWithoutStock()
{
    TestDatabase t;
    Store s(t.db());
    ArtListStore store(t.db(), ArtListTyp::ERS);
    store.save(10, {{s.artId, 4, s.lasIds("B"), 0}}, true);
    t.db().exec("delete from ArtDaten where Art_Id = ?", {s.artId});
    // load() leaves out a row whose article is gone, so a list that is loaded and saved again no
    // longer names it. The empty save below reproduces that.
    QVERIFY(store.load(10).isEmpty());

    store.save(10, {}, true);

    QCOMPARE(s.row(), QString("gone"));
    // Still "3 1" as after the withdrawal: the row is deleted, but the 4 units are not put back to
    // B.
    QCOMPARE(s.stock(), QString("3 1"));
}

void TestArtListStore::typFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typ"); // -1: none
    QTest::newRow("ARL") << "ARL" << int(ArtListTyp::ARL);
    QTest::newRow("lower case") << "wer" << int(ArtListTyp::WER);
    QTest::newRow("mixed") << "Ers" << int(ArtListTyp::ERS);
    QTest::newRow("unknown") << "XYZ" << -1;
}

void TestArtListStore::typFromText()
{
    QFETCH(QString, text);
    QFETCH(int, typ);
    const auto parsed = artListTypFromString(text);
    // The parser returns an optional, and -1 stands for "no type" so that both cases fit into one
    // int column.
    QCOMPARE(parsed ? int(*parsed) : -1, typ);
}

// ---------------------------------------------------------------------------------------

namespace {

// One article held at named locations, each unit booked in, work order 10 "2026-0010" and
// the placed order 500 with a line of 100 of the article.
class Flow
{
public:
    // The item and its locations start at 0 and are filled through book(), because broken()
    // compares the item total with the journal sum. Stock written straight into the tables would
    // have no journal line and fail that check at once.
    Flow(Db &db, const QList<std::pair<QString, double>> &bestand) : m_db(db)
    {
        m_artId = insertRow(db, "ArtDaten", {"Art_Bezeichnung"}, {"Leuchtstofflampe T8 58 W/840"});
        m_lagId = insertRow(db, "LagDaten", {"Lag_ArtId", "Lag_Bestand", "Lag_MBestand"}, {m_artId, 0.0, 0.0});
        for (const auto &[name, menge] : bestand) {
            const int laoId = insertRow(db, "LaoDaten", {"Lao_Bezeichnung"}, {name});
            // The id must be in m_las before book() runs, as book() looks the location up by name.
            // A location with quantity 0 still gets its row and can be used by later steps.
            m_las.insert(name, insertRow(db, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"},
                                         {m_lagId, laoId, 0.0}));
            if (menge > 0)
                book(name, menge);
        }
        db.exec("insert into WalDaten (Wal_Id, Wal_Referenz, Wal_Status) values (10, '2026-0010', 2)");
        db.exec("insert into BstDaten (Bst_Id, Bst_Nummer, Bst_Status) values (500, 'Vexa-20261210-01', 1)");
        db.exec("insert into BatDaten (Bat_Id, Bat_BstId, Bat_ArtId, Bat_Anzahl, Bat_Geliefert) "
                "values (600, 500, ?, 100, 0)",
                {m_artId});
    }

    // A step as the table writes it: "take 12 C" (the work order needs 12, taken in the
    // order list C), "parts 5 C", "drop" (the part removed), "deliver 4 A" (spread onto A),
    // "book A 10", "move C A" (all of C), "remove C", "forget C" (the row deleted as an older
    // program did, without its journal carried), "delete" (the work order).
    void run(const QString &step)
    {
        const QStringList w = step.split(u' ');
        const QString &what = w[0];
        // Both words run the same save; two exist so that the steps read naturally. The number is
        // the new total needed, not an addition: "take 12 C;parts 5 C" lowers the part from 12 to
        // 5.
        if (what == u"take" || what == u"parts") {
            m_list = QString::number(m_las.value(w[2])) + u';';
            ArtListStore(m_db, ArtListTyp::ERS).save(10, {{m_artId, w[1].toDouble(), m_list, 0}}, true);
        } else if (what == u"drop") {
            ArtListStore(m_db, ArtListTyp::ERS).save(10, {}, true);
        } else if (what == u"deliver") {
            DeliveryLine line;
            line.batId = 600;
            line.artId = m_artId;
            line.bestellt = 100;
            // The receipt expects the total delivered so far, not the new part of it. With 4
            // already in, "deliver 3 C" enters 7, while the spread onto the location carries just
            // the 3.
            line.geliefert = m_db.value("select Bat_Geliefert from BatDaten where Bat_Id = 600").toDouble();
            line.eingegeben = line.geliefert + w[1].toDouble();
            DeliveryReceipt(m_db, 500, QStringLiteral("Vexa-20261210-01"))
                .save({line}, {{600, {{m_las.value(w[2]), w[1].toDouble(), w[2]}}}});
            m_zugang += w[1].toDouble();
        } else if (what == u"book") {
            book(w[1], w[2].toDouble());
        } else if (what == u"move") {
            QVERIFY(m_db.retrying(
                [&](Tx &tx) { return TDBArt::LagUmBuchen(tx, m_las.value(w[1]), m_las.value(w[2])).booked; }));
        } else if (what == u"remove") {
            QVERIFY(StockLocations::removeLocationRow(m_db, m_las.value(w[1])));
        } else if (what == u"forget") {
            // Goes past the stock code on purpose, so neither the item total nor the journal
            // follows. The steps use it on a location already emptied; with units left there,
            // broken() would report them missing.
            m_db.exec("delete from LasDaten where Las_Id = ?", {m_las.value(w[1])});
        } else if (what == u"delete") {
            QCOMPARE(WorkOrderDelete(m_db).loeschen(10, false, false, std::nullopt), WorkOrderDelete::Ergebnis::Geloescht);
        } else {
            // QFAIL and QVERIFY return from run() only, not from the test, which is why steps()
            // asks for a failure after each step.
            QFAIL(qPrintable("unknown step " + step));
        }
    }

    // What does not hold: the item's total against its locations and its journal, the
    // units booked in against those in stock and those the work order holds, and what the
    // order holds against its journal.
    QString broken() const
    {
        // Taking 12 from a C of 65 leaves 53 in the item total, in the locations and in the
        // journal (65 - 12). The order holds 12 by its row and by its journal, and 53 + 12 gives
        // back the 65 that came in. Reserved units count nowhere, since they have not left any
        // location.
        QStringList b;
        // Quantities are doubles and may be fractions, so sums taken along different ways are
        // compared with a small tolerance.
        const auto differ = [](double x, double y) { return qAbs(x - y) > 1e-9; };
        const double total = value("select Lag_Bestand from LagDaten where Lag_Id = ?", {m_lagId});
        // A sum over no rows is null in SQL; coalesce turns it into 0, which is the right amount
        // for an item without locations.
        const double locations = value("select coalesce(sum(Las_Bestand), 0) from LasDaten where Las_LagId = ?", {m_lagId});
        const double journal =
            value("select coalesce(sum(LLI_AnzEin - LLI_AnzAus), 0) from LLIDaten where LLI_LagId = ?", {m_lagId});
        const double held = value("select coalesce(sum(Ers_Lager), 0) from ErsDaten where Ers_WalId = 10", {});
        const double taken = value("select coalesce(sum(LLI_AnzAus - LLI_AnzEin), 0) from LLIDaten "
                                   "where LLI_WalId = 10",
                                   {});
        if (differ(total, locations) || differ(total, journal))
            b << QString("Bestand %1, Lagerorte %2, Journal %3").arg(total).arg(locations).arg(journal);
        if (differ(locations + held, m_zugang))
            b << QString("%1 eingebucht, %2 am Lager, %3 beim Auftrag").arg(m_zugang).arg(locations).arg(held);
        if (differ(held, taken))
            b << QString("Auftrag hält %1, Journal zeigt %2").arg(held).arg(taken);
        return b.join("; ");
    }

    // The location rows by name, "A:65 C:0".
    QString stock() const
    {
        // The join starts from the location rows, so a location that was removed is missing from
        // the text instead of showing 0.
        QStringList s;
        for (const DbRow &r : m_db.rows("select Lao_Bezeichnung, Las_Bestand from LasDaten join LaoDaten on "
                                        "Las_LaoId = Lao_Id where Las_LagId = ? order by Lao_Bezeichnung",
                                        {m_lagId}))
            s << QString("%1:%2").arg(r.at(0).toString()).arg(r.at(1).toDouble());
        return s.join(u' ');
    }

    // Taken and reserved of the work order's part, "gone" without one.
    QString row() const
    {
        const auto r = m_db.row("select Ers_Lager, Ers_Reserviert from ErsDaten where Ers_WalId = 10");
        return r ? QString("%1/%2").arg(r->at(0).toDouble()).arg(r->at(1).toDouble()) : QString("gone");
    }

    QStringList texts() const
    {
        QStringList t;
        for (const DbRow &r : m_db.rows("select distinct LLi_Text from LLIDaten where LLI_WalId = 10 order by 1"))
            t << r.at(0).toString();
        return t;
    }

private:
    void book(const QString &name, double menge)
    {
        m_db.transaction([&](Tx &tx) { TDBArt::LagBuchen(tx, menge, m_las.value(name), -1, QStringLiteral("Zugang")); });
        // Counted after the transaction, so a booking that throws does not raise the expected
        // number of units.
        m_zugang += menge;
    }
    double value(const QString &sql, const QVariantList &params) const { return m_db.value(sql, params).toDouble(); }

    Db &m_db;
    int m_artId = 0;
    int m_lagId = 0;
    QHash<QString, int> m_las;
    QString m_list;
    double m_zugang = 0; // every unit that came in: initial stock, deliveries, bookings
};

} // namespace

// The stock of one article on its way through a work order, deliveries and the stock item
// editor: whatever the order of the steps, no unit is lost or made.
class TestStockFlow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as each test function, so a
    // fixed clock never outlasts the row it was made for, even if that row fails.
    void init() { m_clock = std::make_unique<FixedClock>(at(9)); }
    void cleanup() { m_clock.reset(); }
    void steps_data();
    void steps();
    void oneTextForAWithdrawal();

private:
    std::unique_ptr<FixedClock> m_clock;
};

void TestStockFlow::steps_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("c");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("row");

    // 12 of 65 are taken and the other 53 move to A, after which C has no row left. The removed
    // part's 12 units must then go to A: 53 + 12 = 65.
    QTest::newRow("the rest moved away, then the part removed")
        << 0.0 << 65.0 << "take 12 C;move C A;drop" << "A:65" << "gone";
    // Lowering from 12 to 5 returns 7 units, again to A since C is gone: 53 + 7 = 60.
    QTest::newRow("the rest moved away, then the part lowered")
        << 0.0 << 65.0 << "take 12 C;move C A;parts 5 C" << "A:60" << "5/0";
    QTest::newRow("the rest moved away, then the work order deleted")
        << 0.0 << 65.0 << "take 12 C;move C A;delete" << "A:65" << "gone";
    QTest::newRow("the emptied location removed")
        << 10.0 << 12.0 << "take 12 C;remove C;drop" << "A:22" << "gone";
    QTest::newRow("the location gone without its journal")
        << 10.0 << 12.0 << "take 12 C;forget C;drop" << "A:22" << "gone";
    // 5 are taken and 7 reserved. The delivery of 4 brings this to 9/3 and the delivery of 3 to
    // 12/0, with both locations empty. After C is removed, dropping the part puts the 12 units on
    // A.
    QTest::newRow("reserved, delivered partly and fully, location removed")
        << 0.0 << 5.0 << "take 12 C;deliver 4 A;deliver 3 C;remove C;drop" << "A:12" << "gone";
    // Both locations still exist, so each gets back what was taken from it: 4 delivered onto A, 5
    // from C.
    QTest::newRow("delivered partly, then the work order deleted")
        << 0.0 << 5.0 << "take 12 C;deliver 4 A;delete" << "A:4 C:5" << "gone";
    // After "parts 70" the order holds 65 with 5 reserved, and the deliveries of 2 and 3 fill it
    // to 70/0. The 10 booked onto A move to C, lowering to 20 returns 50, and the deletion returns
    // the last 20: 10 + 50 + 20 = 80.
    QTest::newRow("all the way")
        << 0.0 << 65.0 << "take 12 C;parts 70 C;deliver 2 A;deliver 3 A;book A 10;move A C;parts 20 C;delete"
        << "C:80" << "gone";
}

void TestStockFlow::steps()
{
    QFETCH(double, a);
    QFETCH(double, c);
    QFETCH(QString, steps);
    TestDatabase t;
    Flow flow(t.db(), {{"A", a}, {"C", c}});
    // Checks the starting state first, so that an error in the setup is not blamed on the first
    // step.
    QVERIFY2(flow.broken().isEmpty(), qPrintable(flow.broken()));
    for (const QString &step : steps.split(u';')) {
        flow.run(step);
        if (QTest::currentTestFailed())
            return;
        // Checked after each step and not just at the end, because a later step could cancel out
        // an earlier error; the message names the step that broke the balance.
        QVERIFY2(flow.broken().isEmpty(), qPrintable(step + ": " + flow.broken()));
    }
    QTEST(flow.stock(), "stock");
    QTEST(flow.row(), "row");
}

void TestStockFlow::oneTextForAWithdrawal()
{
    TestDatabase t;
    Flow flow(t.db(), {{"A", 0}, {"C", 5}});
    // Takes the 5 in stock and reserves 7, so the delivery that follows has a reservation to
    // serve.
    flow.run("take 12 C");
    flow.run("deliver 4 A");
    // Taken by the save and served by the delivery: the same movement, the same text.
    QCOMPARE(flow.texts(), QStringList{"Wartung 2026-0010"});
}

// The Q_OBJECT classes are defined in this .cpp file, so the moc output has to be included after
// them for the tests to link.
VEXA_TEST_MAIN(TestSparePartStock, TestArtListStore, TestStockFlow)
#include "tst_artlist.moc"
