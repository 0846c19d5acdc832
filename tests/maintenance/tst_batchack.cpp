/*
 * Tests closing and scheduling of work orders in batches, first through the logic classes, then
 * through the dialogs as a user clicks them. A test builds a Site, which is a private database
 * with known rows, adds orders, runs WalQuittierung or WalMassenplanung on them and reads the rows
 * back. Where time or message boxes matter, FixedClock and MessageRecorder objects stand in for
 * them and are created before the code under test runs. Some tests let OtherWorkstation change the
 * same rows in between, to check what the later save may still change. The dialog tests also
 * depend on the globals PfadDB and AktPerNr, which decide the log's folder and name.
 */
#include "CompletionCases.h"
#include "FixedClock.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "OtherWorkstation.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WalMabDialog.h"
#include "WalMassenplanung.h"
#include "WalQuitDialog.h"
#include "WalQuittierung.h"
#include "WalSammelListe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A moment in 2026. Without a time it is midnight, which is also what an order holds when its date
// comes from a plain QDate, as the expected values below show.
QDateTime at(int m, int d, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, m, d), QTime(hour, minute));
}

// Deleting first leaves exactly one row for the id, whether or not the database came with one. A
// null value gives a row whose Sys_ParWert is null; the "absent" case of hoursAndCosts works that
// way.
void setSys(Db &db, int id, const QVariant &value)
{
    db.exec("delete from SysDaten where Sys_Id = ?", {id});
    db.exec("insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?)", {id, value});
}

// Two items, "Pumpe 3" [PU-3] of department 3 with a counter and "Lüfter" [LU-PU] of
// department 4; a time task every 90 days and a counter task every 500 h on the pump; a
// rate class of 80; staff "Meier" (rate 80) and "Huber" (no rate), both with time capture.
struct Site
{
    // Must stay declared before db, which binds to it: members are initialised in declaration
    // order.
    TestDatabase tdb;
    Db &db = tdb.db();
    int pumpe = 0;
    int luefter = 0;
    int ansatz = 0;
    int meier = 0;
    int huber = 0;
    int zeitWat = 0;
    int zaehlerWat = 0;
    // Number of orders made so far, the source of the running reference. Expected references such
    // as 2026-0003 therefore depend on the order in which a test calls order().
    int orders = 0;

    Site()
    {
        // Only the pump is given this counter type. Orders on the pump for the counter task look
        // for a reading, while the fan's orders close without any message about one.
        const int zty = insertRow(db, "ZTyDaten", {"Zty_Bezeichnung"}, {"Betriebsstunden"});
        pumpe = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId", "Agr_ZTyId"},
                          {1, "Pumpe 3", "PU-3", 3, zty});
        luefter = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                            {1, "Lüfter", "LU-PU", 4});
        ansatz = insertRow(db, "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Techniker", 80.0});
        meier = insertRow(db, "MabDaten", {"Mab_Name", "Mab_StsId", "Mab_StdErfass"}, {"Meier", ansatz, 1});
        huber = insertRow(db, "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Huber", 1});
        // The two dates are deliberately usable as a marker: 1 January plus 90 days is 1 April,
        // not 1 March, so a next date that was recomputed by mistake would differ from the stored
        // one.
        zeitWat = insertRow(db, "WatDaten",
                            {"Wat_Bezeichnung", "Wat_AgrId", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_LWartDatum",
                             "Wat_NWartDatum"},
                            {"Filter", pumpe, 2, 90, at(1, 1), at(3, 1)});
        // Here the values do fit the interval, 700 + 500 = 1200. A test that finds 700 or 1200
        // afterwards knows that the task did not move.
        zaehlerWat = insertRow(db, "WatDaten",
                               {"Wat_Bezeichnung", "Wat_AgrId", "Wat_IntvTyp", "Wat_IntvStd", "Wat_LWartStd",
                                "Wat_NWartStd"},
                               {"Lager", pumpe, 1, 500, 700, 1200});
    }

    // By default an open order (status 1) without execution date or staff member, so that the
    // batch has both to fill in. External cost 50 and other cost 12.5 are fixed and make up the
    // 62.5 in the expected totals; spare-part cost and total stay unset, and a test that needs
    // them writes them itself.
    int order(int watId, int agrId, const QVariant &planStd = 2.5, int status = 1, const QVariant &istDatum = {},
              const QVariant &mabId = {})
    {
        return insertRow(db, "WalDaten",
                         {"Wal_WatId", "Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_IstDatum", "Wal_MabId",
                          "Wal_PlanStd", "Wal_PlanStsId", "Wal_Bezeichnung", "Wal_Referenz", "Wal_FbExtKosten",
                          "Wal_FbSonKosten"},
                         {watId, agrId, status, 1, istDatum, mabId, planStd, ansatz, "Filter",
                          QString("2026-%1").arg(++orders, 4, 10, QLatin1Char('0')), 50.0, 12.5});
    }
    // Every instruction gets the number 1, so tests tell them apart by count and state, not by
    // position.
    int instruction(int walId, const QString &text, bool done)
    {
        return insertRow(db, "WlaDaten", {"Wla_WalId", "Wla_Bezeichnung", "Wla_Erledigt", "Wla_Nummer"},
                         {walId, text, done ? 1 : 0, 1});
    }
    // The order must exist, since the result is dereferenced at once. The row is a snapshot; a
    // test has to call this again to see a later change.
    DbRow wal(int walId) { return *db.row("select * from WalDaten where Wal_Id = ?", {walId}); }
    DbRow wat(int watId) { return *db.row("select * from WatDaten where Wat_Id = ?", {watId}); }
    DbRows appointments(int walId) { return db.rows("select * from AbsDaten where Abs_WalId = ?", {walId}); }

    // Stores both parameters before reading the settings back, so the code under test gets them
    // the way the program loads them from SysDaten. Changing SysDaten after this call does not
    // reach a WalQuittierung built from the result.
    WorkOrderSettings settings(const QVariant &p40, const QVariant &p42)
    {
        setSys(db, 40, p40);
        setSys(db, 42, p42);
        return WorkOrderSettings::fromDb(db, false);
    }
};

// The two flags keep an existing staff member and an existing date, in that order. Orders from
// Site::order() have neither by default, so they receive Meier and 10 March.
QuittierVorgaben vorgaben(Site &site, const QDate &datum = QDate(2026, 3, 10))
{
    return QuittierVorgaben{site.meier, datum, true, true};
}

// Opened without the Text flag, so CR LF reaches the comparison unchanged. A file that cannot be
// opened gives an empty array, which then fails against the expected content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Closing orders in a batch: the editor's completion, one transaction per order.
class TestBatchAcknowledgement : public QObject
{
    Q_OBJECT
private slots:
    // Parameter 42 = 0 takes the planned hours as actual hours at the staff member's rate.
    // The spare-part cost stays as stored, an empty one empty; the sum follows only the new
    // internal cost.
    void hoursAndCosts_data()
    {
        QTest::addColumn<QVariant>("p42");
        QTest::addColumn<QVariant>("planStd");
        QTest::addColumn<QVariant>("ers");
        QTest::addColumn<QVariant>("hours");
        QTest::addColumn<QVariant>("internal");
        QTest::addColumn<QVariant>("total");
        // Internal cost is 2.5 h x 80 = 200; with 62.5 fixed cost and 45.6 for spare parts the
        // total is 308.1.
        QTest::newRow("taken over") << QVariant("0") << QVariant(2.5) << QVariant(45.6) << QVariant(2.5)
                                    << QVariant(200.0) << QVariant(308.1);
        // Hours and internal cost stay null, so the total remains 45.6 + 62.5 = 108.1.
        QTest::newRow("not taken over") << QVariant("1") << QVariant(2.5) << QVariant(45.6) << QVariant()
                                        << QVariant() << QVariant(108.1);
        // A null parameter behaves like "1" here: the planned 2.5 h are not taken over.
        QTest::newRow("absent, no spare parts") << QVariant() << QVariant(2.5) << QVariant() << QVariant()
                                                << QVariant() << QVariant(62.5);
        // Taking over empty planned hours leaves the hours null but writes an internal cost of 0,
        // so the two columns are not null together.
        QTest::newRow("no planned hours") << QVariant("0") << QVariant() << QVariant() << QVariant() << QVariant(0.0)
                                          << QVariant(62.5);
    }
    void hoursAndCosts()
    {
        QFETCH(QVariant, p42);
        QFETCH(QVariant, planStd);
        QFETCH(QVariant, ers);
        FixedClock clock(at(3, 10, 17));
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, site.luefter, planStd);
        site.db.exec("update WalDaten set Wal_FbErsKosten = ?, Wal_FbTotKosten = ? where Wal_Id = ?",
                     {ers, ers.toDouble() + 62.5, walId});
        // Parameter 40 = 0 keeps the task out of this test; only the costs are looked at.
        WalQuittierung q(site.db, site.settings("0", p42));
        QVERIFY(q.quittiere(walId, vorgaben(site)));
        const DbRow wal = site.wal(walId);
        QCOMPARE(wal["Wal_Status"].toInt(), 4);
        QTEST(wal["Wal_FbIntStd"].isNull() ? QVariant() : QVariant(wal["Wal_FbIntStd"].toDouble()), "hours");
        QTEST(wal["Wal_FbIntKosten"].isNull() ? QVariant() : QVariant(wal["Wal_FbIntKosten"].toDouble()), "internal");
        QCOMPARE(wal["Wal_FbErsKosten"].isNull() ? QVariant() : QVariant(wal["Wal_FbErsKosten"].toDouble()), ers);
        QTEST(wal["Wal_FbTotKosten"].isNull() ? QVariant() : QVariant(wal["Wal_FbTotKosten"].toDouble()), "total");
    }

    // The shared completion table, through the batch: the execution date the order has is
    // kept.
    void completionTable_data() { CompletionCases::rows(); }
    // For example, "time, early" has a task last done on 9 April and an order executed on 5 April
    // at 9:00. Closing it must leave 5 April 9:00 as the last date and, 20 days on, 25 April 9:00
    // as the next.
    void completionTable()
    {
        FixedClock clock(CompletionCases::Jetzt);
        MessageRecorder recorder;
        CompletionCases::Fall fall;
        // fall.settings() takes parameter 40 from the current row and sets 42 to "1", so planned
        // hours play no part.
        WalQuittierung q(fall.db(), fall.settings());
        {
            // Null for rows without a change from elsewhere. Otherwise the other transaction is
            // under way before the batch starts, and the end of the block destroys the object
            // before the tables are checked.
            const auto other = fall.inzwischen();
            // The date handed over is 28 June, but the last flag keeps the date the order already
            // has; the expected task dates rest on that one.
            QVERIFY(q.quittiere(fall.walId, {fall.mabId, CompletionCases::Jetzt.date(), true, true}));
        }
        QVERIFY(recorder.texts().isEmpty());
        // Last on purpose: a failed comparison inside pruefen() returns only from pruefen(), not
        // from this function.
        fall.pruefen();
    }

    // With parameter 40 = 1 the task moves with the order, in its transaction.
    void taskMoves_data()
    {
        QTest::addColumn<QVariant>("p40");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QDateTime>("next");
        // The order is executed on 10 March, and 90 days later is 8 June. The clock stands at 12
        // March, so a move counted from today instead would show as 10 June.
        QTest::newRow("dynamic") << QVariant("1") << at(3, 10) << at(6, 8);
        // A static task is not moved by the order's completion, so both dates stay as Site wrote
        // them.
        QTest::newRow("static") << QVariant("0") << at(1, 1) << at(3, 1);
    }
    void taskMoves()
    {
        QFETCH(QVariant, p40);
        FixedClock clock(at(3, 12, 9));
        MessageRecorder recorder;
        Site site;
        // The order is on the fan although its task belongs to the pump; the task is found through
        // Wal_WatId, and no counter reading comes into play.
        const int walId = site.order(site.zeitWat, site.luefter);
        WalQuittierung q(site.db, site.settings(p40, "1"));
        QVERIFY(q.quittiere(walId, vorgaben(site)));
        const DbRow wat = site.wat(site.zeitWat);
        QTEST(wat["Wat_LWartDatum"].toDateTime(), "last");
        QTEST(wat["Wat_NWartDatum"].toDateTime(), "next");
    }

    // The reading of the execution date is taken before the order is saved: it is stored
    // with the order and moves the counter task.
    void counterReadingBeforeSave()
    {
        FixedClock clock(at(3, 12, 9));
        MessageRecorder recorder;
        Site site;
        // Two readings in two tables: 1234 on the execution day and 1300 a day later. Only the
        // first may be used, even though the second is newer and the clock has already passed it.
        insertRow(site.db, "ZwaDaten", {"Zwa_AgrId", "Zwa_Zaehler", "Zwa_Datum"}, {site.pumpe, 1234.0, at(3, 10)});
        insertRow(site.db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {site.pumpe, 1300.0, at(3, 11)});
        const int walId = site.order(site.zaehlerWat, site.pumpe);
        WalQuittierung q(site.db, site.settings("1", "1"));
        QVERIFY(q.quittiere(walId, vorgaben(site)));
        QCOMPARE(site.wal(walId)["Wal_Zaehlerstand"].toDouble(), 1234.0);
        QCOMPARE(site.wat(site.zaehlerWat)["Wat_LWartStd"].toDouble(), 1234.0);
        // The reading plus the interval: 1234 + 500 = 1734. Had the reading been fetched only
        // after the save, the task could not have moved by it.
        QCOMPARE(site.wat(site.zaehlerWat)["Wat_NWartStd"].toDouble(), 1734.0);
        QVERIFY(recorder.texts().isEmpty());
    }

    // The outside collector's reading of 3e9, beyond what the task's INTEGER counter columns
    // hold, counts as none: the order is done without it, its task does not move by it, and
    // the batch goes on with the next order.
    void readingBeyondCounterColumns()
    {
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        FixedClock clock(at(3, 12, 9));
        MessageRecorder recorder;
        Site site;
        // The row goes in with a harmless 0 first, because its id is needed to overwrite the value
        // with 3e9; a 32-bit INTEGER ends at 2147483647.
        writePastTheRange(site.db, "ZwnDaten", "Zwn_Zaehler",
                          insertRow(site.db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {site.pumpe, 0.0, at(3, 9)}), 3e9);
        // The order with the unusable reading comes first in the list, so that the second one
        // proves the batch went on.
        const int zaehlerOrder = site.order(site.zaehlerWat, site.pumpe);
        const int zeitOrder = site.order(site.zeitWat, site.luefter);
        WalQuittierung q(site.db, site.settings("1", "1"));
        const QStringList log = q.quittieren({zaehlerOrder, zeitOrder}, vorgaben(site), at(3, 12, 9));
        // The start line and one line for each of the two orders.
        QCOMPARE(int(log.size()), 3);
        // W-3: no valid reading of the days before the execution.
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY2(recorder.texts().first().startsWith("(Meldung W-3) "), qPrintable(recorder.texts().first()));
        QCOMPARE(site.wal(zaehlerOrder)["Wal_Status"].toInt(), int(StatusErledigt));
        QVERIFY(site.wal(zaehlerOrder)["Wal_Zaehlerstand"].isNull());
        // Still the starting value of the task, so neither 3e9 nor a cut-off form of it was added
        // to the interval.
        QCOMPARE(site.wat(site.zaehlerWat)["Wat_NWartStd"].toInt(), 1200);
        QCOMPARE(site.wal(zeitOrder)["Wal_Status"].toInt(), int(StatusErledigt));
    }

    // No reading in the 16 days: W-3, the order closes with an empty reading and its
    // counter task stays.
    void counterWithoutReading()
    {
        FixedClock clock(at(3, 12, 9));
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zaehlerWat, site.pumpe);
        WalQuittierung q(site.db, site.settings("1", "1"));
        QVERIFY(q.quittiere(walId, vorgaben(site)));
        // The window is counted back from the execution date, not from the clock: 10 March less 16
        // days is 22 February.
        QCOMPARE(recorder.texts(), QStringList{MessWatText(3, "22.02.2026", "10.03.2026")});
        QVERIFY(site.wal(walId)["Wal_Zaehlerstand"].isNull());
        QCOMPARE(site.wal(walId)["Wal_Status"].toInt(), 4);
        // An empty reading must not be taken for 0, which would set the task back to 0 and its
        // next value to 500.
        QCOMPARE(site.wat(site.zaehlerWat)["Wat_LWartStd"].toDouble(), 700.0);
    }

    // Dates and staff members already entered are kept while the boxes are ticked.
    void dateAndStaff_data()
    {
        QTest::addColumn<QVariant>("ist");
        QTest::addColumn<bool>("keepDate");
        QTest::addColumn<QDateTime>("expectedDate");
        QTest::addColumn<bool>("withStaff");
        QTest::addColumn<bool>("keepStaff");
        QTest::addColumn<bool>("chosenStaff");
        // The kept date retains its time of 14:00, while a date filled in by the batch is at
        // midnight.
        QTest::newRow("keeps date and staff") << QVariant(at(3, 2, 14)) << true << at(3, 2, 14) << true << true << false;
        // The keep flags protect only what is there: with both set, an empty date and an empty
        // staff member are still filled.
        QTest::newRow("fills empty date") << QVariant() << true << at(3, 10) << false << true << true;
        // Both flags off, so Huber and 2 March give way to Meier and 10 March.
        QTest::newRow("overwrites date") << QVariant(at(3, 2, 14)) << false << at(3, 10) << true << false << true;
    }
    void dateAndStaff()
    {
        QFETCH(QVariant, ist);
        QFETCH(bool, keepDate);
        QFETCH(bool, withStaff);
        QFETCH(bool, keepStaff);
        QFETCH(bool, chosenStaff);
        FixedClock clock(at(3, 12, 9));
        MessageRecorder recorder;
        Site site;
        // Status 2 instead of the default 1, since an order that already has a date or a staff
        // member is usually planned; the batch closes it just the same.
        const int walId = site.order(site.zeitWat, site.luefter, 2.5, 2, ist, withStaff ? QVariant(site.huber) : QVariant());
        WalQuittierung q(site.db, site.settings("0", "1"));
        // Staff flag before date flag. Both are bool, so swapping them would compile and only show
        // in a row where they differ.
        QVERIFY(q.quittiere(walId, {site.meier, QDate(2026, 3, 10), keepStaff, keepDate}));
        QTEST(site.wal(walId)["Wal_IstDatum"].toDateTime(), "expectedDate");
        QCOMPARE(site.wal(walId)["Wal_MabId"].toInt(), chosenStaff ? site.meier : site.huber);
    }

    // Every instruction of a closed order is done, without the editor's question.
    void instructionsDone()
    {
        FixedClock clock(at(3, 12, 9));
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, site.luefter);
        site.instruction(walId, "Filter wechseln", false);
        // Already done before the batch, so the count of 3 below also proves that the batch did
        // not toggle it back.
        site.instruction(walId, "Dichtung prüfen", true);
        site.instruction(walId, "Probelauf", false);
        WalQuittierung q(site.db, site.settings("0", "1"));
        QVERIFY(q.quittiere(walId, vorgaben(site)));
        QCOMPARE(site.db.value("select count(*) from WlaDaten where Wla_WalId = ? and Wla_Erledigt = 1", {walId}).toInt(),
                 3);
        QVERIFY(recorder.texts().isEmpty());
    }

    // The spare parts of a generated order are taken from stock in the order's save; their
    // cost stays as generation gave it.
    void spareParts()
    {
        FixedClock clock(at(3, 12, 9));
        MessageRecorder recorder;
        Site site;
        // Stock is kept at two levels: LagDaten holds the total for the article and LasDaten the
        // amount at a storage place. Both start at 10 to agree with each other.
        const int artId = insertRow(site.db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Keilriemen", 12.5});
        const int lagId = insertRow(site.db, "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {artId, 10.0});
        const int laoId = insertRow(site.db, "LaoDaten", {"Lao_Bezeichnung"}, {"Regal A"});
        insertRow(site.db, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, laoId, 10.0});
        const int walId = site.order(site.zeitWat, site.luefter);
        insertRow(site.db, "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Preis"}, {walId, artId, 3.0, 12.5});
        // 3 pieces at 12.5 make 37.5, written here as generation would have done, because order()
        // leaves this column empty.
        site.db.exec("update WalDaten set Wal_FbErsKosten = 37.5 where Wal_Id = ?", {walId});
        WalQuittierung q(site.db, site.settings("0", "1"));
        QVERIFY(q.quittiere(walId, vorgaben(site)));
        // 10 less the 3 pieces of the order. The withdrawal happens during the batch, as nothing
        // before it touched the stock.
        QCOMPARE(site.db.value("select Las_Bestand from LasDaten where Las_LagId = ?", {lagId}).toDouble(), 7.0);
        // Ers_Lager was not set on insert; it now records that 3 pieces came out of stock.
        QCOMPARE(site.db.value("select Ers_Lager from ErsDaten where Ers_WalId = ?", {walId}).toDouble(), 3.0);
        QCOMPARE(site.wal(walId)["Wal_FbErsKosten"].toDouble(), 37.5);
    }

    // An order gone or closed meanwhile is skipped and not logged; the others are logged
    // in list order.
    void logLinesOfClosedOrders()
    {
        FixedClock clock(at(3, 12, 9));
        MessageRecorder recorder;
        Site site;
        // The references follow the order of creation: 0001 for a, 0002 for gone, 0003 for done
        // and 0004 for b.
        const int a = site.order(site.zeitWat, site.luefter);
        const int gone = site.order(site.zeitWat, site.luefter);
        const int done = site.order(site.zeitWat, site.luefter, 2.5, 4, at(3, 1), site.huber);
        const int b = site.order(site.zeitWat, site.luefter);
        site.db.exec("delete from WalDaten where Wal_Id = ?", {gone});
        WalQuittierung q(site.db, site.settings("0", "1"));
        // b stands before a in the list, so a log sorted by id or reference would be noticed. The
        // start line shows the moment passed in here, 10 December, and not the clock's 12 March.
        const QStringList log = q.quittieren({b, gone, done, a}, vorgaben(site), at(12, 10, 16, 23).addSecs(15));
        QCOMPARE(log, (QStringList{"Start Quittierung 10.12.2026 16:23:15", QuittierLog::zeile(b, "2026-0004"),
                                   QuittierLog::zeile(a, "2026-0001")}));
        // The order that was closed before keeps its own date; a second closing would have been
        // free to leave that alone only because of the keep flag, so the missing log line is the
        // stronger check.
        QCOMPARE(site.wal(done)["Wal_IstDatum"].toDateTime(), at(3, 1));
    }

    // Another workstation closes the order while the batch saves it: the batch's save is
    // refused as a whole, so the task does not move twice and the order is not logged.
    void raceWithOtherWorkstation()
    {
        FixedClock clock(at(3, 12, 9));
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, site.luefter);
        // Parameter 40 = 1 is needed here: only then would a wrongly accepted save move the task
        // from 1 January to 10 March and be caught below.
        WalQuittierung q(site.db, site.settings("1", "1"));
        QStringList log;
        {
            // The other workstation closes the order with a different date, 5 March, so the row
            // shows afterwards whose save won.
            OtherWorkstation other(site.tdb, [&](Tx &tx) {
                tx.exec("update WalDaten set Wal_Status = 4, Wal_IstDatum = ? where Wal_Id = ?", {at(3, 5), walId});
            });
            log = q.quittieren({walId}, vorgaben(site), at(3, 12, 9));
        }
        // Only the start line, which is written even when no order could be closed.
        QCOMPARE(log.size(), 1);
        QCOMPARE(site.wal(walId)["Wal_IstDatum"].toDateTime(), at(3, 5));
        QCOMPARE(site.wat(site.zeitWat)["Wat_LWartDatum"].toDateTime(), at(1, 1));
        // The refused save is reported to the user once, as an error, and does not abort the call.
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].type, MsgType::Error);
    }

    void logName_data()
    {
        QTest::addColumn<QString>("perNr");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("name");
        // The personnel number and the day stand side by side without a separator: "12" and "10"
        // give 1210.
        QTest::newRow("example") << "12" << QDateTime(QDate(2026, 12, 10), QTime(16, 23, 15))
                                 << "QUIT_1210_12_2026_16_23_15.Log";
        // Day, month and time parts are padded to two digits, the personnel number is not: "7" and
        // "02" give 702.
        QTest::newRow("morning") << "7" << QDateTime(QDate(2027, 1, 2), QTime(8, 5, 9)) << "QUIT_702_01_2027_08_05_09.Log";
    }
    void logName()
    {
        QFETCH(QString, perNr);
        QFETCH(QDateTime, moment);
        QTEST(QuittierLog::dateiName(perNr, moment), "name");
    }

    // A missing "Logfiles" folder is created; the file is Windows-1252 text with CR LF.
    void logFile()
    {
        QTemporaryDir root;
        const QDateTime moment(QDate(2026, 12, 10), QTime(16, 23, 15));
        // Makes sure the folder is really created by schreiben() and was not there already.
        QVERIFY(!QDir(root.path()).exists("Logfiles"));
        QVERIFY(QuittierLog::schreiben(root.path(), "12", moment,
                                       {QuittierLog::startZeile(moment), QuittierLog::zeile(4711, "2024-0012"),
                                        QuittierLog::zeile(4712, "Übung")}));
        // The byte DC is the capital U umlaut in Windows-1252. Its literal is split because the
        // following b is a hex digit and would otherwise become part of the escape. The last line
        // ends with CR LF too.
        QCOMPARE(readAll(root.filePath("Logfiles/QUIT_1210_12_2026_16_23_15.Log")),
                 QByteArray("Start Quittierung 10.12.2026 16:23:15\r\nWartungs-ID= 4711  Referenz= 2024-0012\r\n"
                            "Wartungs-ID= 4712  Referenz= \xDC" "bung\r\n"));
    }

    // The filter handed over by the overview.
    void listFilter_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("grpId");
        QTest::addColumn<int>("mabId");
        QTest::addColumn<int>("priId");
        QTest::addColumn<QString>("msr");
        QTest::addColumn<QStringList>("refs");
        const int q = int(WalSammelArt::Quittieren);
        const int p = int(WalSammelArt::Planen);
        // Neither 0 nor -1 restricts the department or the staff member; the rows below use both
        // values for "no filter".
        QTest::newRow("all unfinished") << q << 0 << 0 << 0 << "" << QStringList{"2026-0001", "2026-0002", "2026-0003"};
        QTest::newRow("staff member") << q << -1 << 7 << 0 << "" << QStringList{"2026-0002"};
        QTest::newRow("department") << q << 3 << -1 << 0 << "" << QStringList{"2026-0001", "2026-0003"};
        // The pattern is matched against the item's address without regard to case: "pu*" finds
        // PU-3 but not LU-PU, which only ends that way.
        QTest::newRow("msr begins") << q << -1 << 0 << 0 << "pu*" << QStringList{"2026-0001", "2026-0003"};
        QTest::newRow("msr contains") << q << -1 << 0 << 0 << "*PU*" << QStringList{"2026-0001", "2026-0002", "2026-0003"};
        QTest::newRow("msr ends") << q << -1 << 0 << 0 << "*PU" << QStringList{"2026-0002"};
        // Without a star the whole address has to match, and no item is called just PU.
        QTest::newRow("msr whole") << q << -1 << 0 << 0 << "PU" << QStringList{};
        // The percent sign is a wildcard in SQL's LIKE, so it has to be escaped; unescaped it
        // would list every order.
        QTest::newRow("msr percent is a character") << q << -1 << 0 << 0 << "%" << QStringList{};
        QTest::newRow("priority") << q << -1 << 0 << 2 << "" << QStringList{"2026-0003"};
        // Planning takes only status 1, so the third order with status 3 drops out, although
        // acknowledgement lists it.
        QTest::newRow("planning: open only") << p << 0 << 0 << 0 << "" << QStringList{"2026-0001", "2026-0002"};
        QTest::newRow("planning: staff preselects only") << p << -1 << 7 << 0 << ""
                                                         << QStringList{"2026-0001", "2026-0002"};
    }
    void listFilter()
    {
        QFETCH(int, art);
        QFETCH(int, grpId);
        QFETCH(int, mabId);
        QFETCH(int, priId);
        QFETCH(QString, msr);
        Site site;
        site.order(site.zeitWat, site.pumpe);
        const int o2 = site.order(site.zeitWat, site.luefter);
        // The orders 0003 to 0005 differ from the plain case in one point each: status 3, status 4
        // (finished, so in no list) and, further down, origin 12, which is left out of both lists
        // as well.
        const int o3 = site.order(site.zeitWat, site.pumpe, 2.5, 3);
        site.order(site.zeitWat, site.pumpe, 2.5, 4);
        const int info = site.order(site.zeitWat, site.pumpe);
        site.db.exec("update WalDaten set Wal_MabId = 7 where Wal_Id = ?", {o2});
        site.db.exec("update WalDaten set Wal_WprId = 2 where Wal_Id = ?", {o3});
        site.db.exec("update WalDaten set Wal_Herkunft = 12 where Wal_Id = ?", {info});
        QStringList refs;
        for (const WalSammelZeile &z : ladeWalSammelListe(site.db, WalSammelArt(art), {grpId, mabId, priId, msr}))
            refs << z.referenz;
        // Compares the order of the lines too, not only which ones were found.
        QTEST(refs, "refs");
    }
};

// The batch acknowledgement dialog driven as a user does.
class TestBatchAckDialog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function. Every test gets an empty folder, so a log
    // found there can only come from that test; the previous folder is removed when the pointer is
    // replaced.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        PfadDB = m_root->path();
        AktPerNr = QStringLiteral("12");
    }

    // The log is written once, after the run, listing the closed orders in grid order; a
    // grid filter that hides ticked rows leaves them open.
    void acknowledgeTickedRows()
    {
        // The clock supplies the seconds in the log's file name and start line, both of which are
        // compared literally below.
        FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(16, 23, 15)));
        MessageRecorder recorder;
        Site site;
        const int a = site.order(site.zeitWat, site.pumpe);
        const int b = site.order(site.zeitWat, site.luefter);
        const int c = site.order(site.zeitWat, site.pumpe);
        TWalQuitDlg dlg(site.db);
        dlg.Titel = QStringLiteral(" Sammelquittierung \"alle\"");
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral(" Sammelquittierung \"alle\" (0 von 3 sind selektiert)"));
        QVERIFY(!dlg.BtnQuittieren->isEnabled());
        // Ticks all three rows before the filter is typed; otherwise the hidden row would be open
        // simply because it was never ticked.
        dlg.alleAnwaehlen(true);
        // Ed[5] filters by item address. PU-3 hides the fan's order b and leaves a and c.
        QTest::keyClicks(dlg.Ed[5], "PU-3");
        // Called directly, so that the title and the button checked next reflect the ticks and the
        // filter at this point.
        dlg.Zaehlen();
        QCOMPARE(dlg.windowTitle(), QStringLiteral(" Sammelquittierung \"alle\" (2 von 2 sind selektiert)"));
        QVERIFY(dlg.BtnQuittieren->isEnabled());
        dlg.BtnQuittieren->click();
        // The number in the question is that of the visible ticked rows, 2, and not of all 3
        // ticked ones.
        QCOMPARE(recorder.texts().value(0), MessWatText(250, "2"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(site.wal(a)["Wal_Status"].toInt(), 4);
        QCOMPARE(site.wal(c)["Wal_Status"].toInt(), 4);
        // Still ticked but hidden by the filter, so it has to stay open.
        QCOMPARE(site.wal(b)["Wal_Status"].toInt(), 1);
        const QStringList logs = QDir(m_root->filePath("Logfiles")).entryList(QDir::Files);
        QCOMPARE(logs, QStringList{"QUIT_1210_12_2026_16_23_15.Log"});
        // The whole file is compared, so a line for the hidden order b, or a second start line,
        // would fail here.
        QCOMPARE(readAll(m_root->filePath("Logfiles/" + logs[0])),
                 QByteArray("Start Quittierung 10.12.2026 16:23:15\r\n")
                     + QuittierLog::zeile(a, "2026-0001").toLatin1() + "\r\n"
                     + QuittierLog::zeile(c, "2026-0003").toLatin1() + "\r\n");
    }

    // Declining W-250 changes nothing, writes no log and still closes with OK.
    void declined()
    {
        MessageRecorder recorder;
        // Queued before the click, since the question is answered while click() is still running.
        recorder.answerWith(MsgButton::No);
        Site site;
        const int a = site.order(site.zeitWat, site.pumpe);
        TWalQuitDlg dlg(site.db);
        dlg.show();
        dlg.alleAnwaehlen(true);
        dlg.Zaehlen();
        dlg.BtnQuittieren->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(site.wal(a)["Wal_Status"].toInt(), 1);
        // Not even the folder may appear, which shows that the log is not begun before the
        // question is answered.
        QVERIFY(!QDir(m_root->path()).exists("Logfiles"));
    }

    // The staff filter lists that member's orders and preselects him; an empty list
    // counts 0 of 0 and offers no acknowledgement.
    void staffHandOverAndEmptyList()
    {
        MessageRecorder recorder;
        Site site;
        // The only order belongs to Huber while the dialog is opened for Meier, which makes the
        // list empty although an order exists.
        site.order(site.zeitWat, site.pumpe, 2.5, 1, {}, site.huber);
        TWalQuitDlg dlg(site.db);
        // The hand-over fields are filled before show(); right after it, the combo box and the
        // title already follow them.
        dlg.GrpId = -1;
        dlg.MabId = site.meier;
        dlg.Titel = QStringLiteral("T");
        dlg.show();
        QCOMPARE(dlg.CB0->currentText(), QStringLiteral("Meier"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("T (0 von 0 sind selektiert)"));
        // Ticking everything in an empty list must leave the count at 0 and the button off.
        dlg.alleAnwaehlen(true);
        dlg.Zaehlen();
        QVERIFY(!dlg.BtnQuittieren->isEnabled());
    }

    // "alle abwählen (Filter)" unticks the rows the filter shows; mass planning unticks
    // every row.
    void untickAll_data()
    {
        QTest::addColumn<bool>("planning");
        QTest::addColumn<int>("stillTicked");
        QTest::newRow("acknowledgement") << false << 1;
        QTest::newRow("mass planning") << true << 0;
    }
    void untickAll()
    {
        QFETCH(bool, planning);
        Site site;
        site.order(site.zeitWat, site.pumpe);
        site.order(site.zeitWat, site.luefter);
        // Held through the common base class, so that both dialogs go through exactly the same
        // steps and differ only in what unticking does.
        std::unique_ptr<WalSammelDialog> dlg;
        if (planning)
            dlg = std::make_unique<TWalMabDlg>(site.db);
        else
            dlg = std::make_unique<TWalQuitDlg>(site.db);
        dlg->show();
        // Both rows are ticked while no filter is active. The filter typed next leaves only the
        // fan's row in view.
        dlg->alleAnwaehlen(true);
        QLineEdit *msr = dlg->Ed[5];
        QTest::keyClicks(msr, "LU-PU");
        // Acknowledgement unticks just the visible fan row, so the pump's tick survives; mass
        // planning clears both.
        dlg->alleAnwaehlen(false);
        msr->clear();
        // A lone star matches every address and brings both rows back into the grid, so that no
        // tick is left out of the count because its row is hidden.
        QTest::keyClicks(msr, "*");
        QCOMPARE(dlg->SgWal->rowCount(), 2);
        QTEST(int(dlg->angewaehlteWalIds().size()), "stillTicked");
    }

    void cancel()
    {
        Site site;
        TWalQuitDlg dlg(site.db);
        dlg.show();
        dlg.BtnAbbrechen->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

private:
    // Owns the folder PfadDB points to, and so has to outlive every dialog a test opens.
    std::unique_ptr<QTemporaryDir> m_root;
};

// Mass planning: date, staff member, status and appointment of each order in one step.
class TestMassPlanning : public QObject
{
    Q_OBJECT
private slots:
    // The letters in the options column switch on one field of PlanVorgaben each; a missing letter
    // means false.
    void assign_data()
    {
        QTest::addColumn<QVariant>("planStd");
        QTest::addColumn<QVariant>("ist");
        QTest::addColumn<bool>("withStaff");
        QTest::addColumn<QString>("options"); // S: CB11, s: CB10, D: CBDatum, d: CB12, P: CB13
        QTest::addColumn<int>("status");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("chosenStaff");
        QTest::addColumn<QDateTime>("start"); // invalid: no appointment
        QTest::addColumn<QDateTime>("end");
        const QDateTime none;
        // A chosen day has no time, so the appointment starts at 8:00; 1.5 planned hours end it at
        // 9:30.
        QTest::newRow("planned 1.5 h") << QVariant(1.5) << QVariant() << false << "SDP" << 2 << at(5, 5) << true
                                       << at(5, 5, 8) << at(5, 5, 9, 30);
        // Without planned hours the appointment lasts one hour.
        QTest::newRow("planned without hours") << QVariant() << QVariant() << false << "SDP" << 2 << at(5, 5) << true
                                               << at(5, 5, 8) << at(5, 5, 9);
        // Date and staff member are stored all the same; only status 2 and the appointment depend
        // on P.
        QTest::newRow("without CB13 nothing planned") << QVariant(1.5) << QVariant() << false << "SD" << 1 << at(5, 5)
                                                      << true << none << none;
        // P alone is not enough: an order without a date cannot have an appointment and therefore
        // stays open, though its staff member is assigned.
        QTest::newRow("left without date") << QVariant(1.5) << QVariant() << false << "SP" << 1 << none << true << none
                                           << none;
        // Huber is already entered and s protects him, so the date is set and the staff member is
        // not.
        QTest::newRow("CB10 keeps staff") << QVariant(1.5) << QVariant() << true << "sD" << 1 << at(5, 5) << false
                                          << none << none;
        // The entered 7 May 13:00 survives with its time; Meier is assigned because S is on.
        QTest::newRow("CB12 keeps date") << QVariant(1.5) << QVariant(at(5, 7, 13)) << false << "dS" << 1 << at(5, 7, 13)
                                         << true << none << none;
        // Nothing is assigned, as the order has both values already. The start keeps the entered
        // 13:00 instead of 8:00, and one planned hour leads to 14:00.
        QTest::newRow("CB13 only, both present") << QVariant(1.0) << QVariant(at(5, 7, 13)) << true << "P" << 2
                                                 << at(5, 7, 13) << false << at(5, 7, 13) << at(5, 7, 14);
    }
    void assign()
    {
        QFETCH(QVariant, planStd);
        QFETCH(QVariant, ist);
        QFETCH(bool, withStaff);
        QFETCH(QString, options);
        QFETCH(bool, chosenStaff);
        QFETCH(QDateTime, start);
        Site site;
        const int walId = site.order(site.zeitWat, site.pumpe, planStd, 1, ist, withStaff ? QVariant(site.huber) : QVariant());
        // The five flags are, in this order, CB11, CB10, CBDatum, CB12 and CB13. The later tests
        // pass true, false, true, false, true, which means assign staff, set the date and plan.
        const PlanVorgaben v{site.meier,          QDate(2026, 5, 5),   options.contains('S'), options.contains('s'),
                             options.contains('D'), options.contains('d'), options.contains('P')};
        WalMassenplanung(site.db).zuordnen(walId, v);
        const DbRow wal = site.wal(walId);
        QTEST(wal["Wal_Status"].toInt(), "status");
        QTEST(wal["Wal_IstDatum"].toDateTime(), "date");
        // A null staff member reads as 0 through toInt(), which covers a row with neither a chosen
        // nor an earlier one.
        QCOMPARE(wal["Wal_MabId"].toInt(), chosenStaff ? site.meier : withStaff ? site.huber : 0);
        const DbRows abs = site.appointments(walId);
        QCOMPARE(abs.size(), start.isValid() ? 1 : 0);
        // Without an appointment there is no abs[0] to look at.
        if (!start.isValid())
            return;
        QCOMPARE(abs[0]["Abs_Start"].toDateTime(), start);
        QTEST(abs[0]["Abs_Ende"].toDateTime(), "end");
        QCOMPARE(abs[0]["Abs_Typ"].toInt(), 15);
        // The appointment has to lie in the calendar of the person the order ended up with,
        // whether newly assigned or kept.
        QCOMPARE(abs[0]["Abs_MabId"].toInt(), wal["Wal_MabId"].toInt());
        // Built from the name of the appointment kind, the item's name and its address in
        // brackets.
        QCOMPARE(abs[0]["Abs_Titel"].toString(), QStringLiteral("WARTUNG Pumpe 3 [PU-3]"));
        QCOMPARE(abs[0]["Abs_Text"].toString(), QStringLiteral("Filter"));
    }

    // An order that has an appointment keeps its row, which moves to the new staff
    // member and day.
    void existingAppointmentMoves()
    {
        Site site;
        const int walId = site.order(site.zeitWat, site.pumpe, 1.5);
        // Huber on 1 April for one hour: staff member, day and length all differ from what
        // planning will want.
        insertRow(site.db, "AbsDaten", {"Abs_WalId", "Abs_MabId", "Abs_Typ", "Abs_Start", "Abs_Ende", "Abs_Titel"},
                  {walId, site.huber, 15, at(4, 1, 8), at(4, 1, 9), "alt"});
        WalMassenplanung(site.db).zuordnen(walId, {site.meier, QDate(2026, 5, 5), true, false, true, false, true});
        const DbRows abs = site.appointments(walId);
        QCOMPARE(abs.size(), 1);
        QCOMPARE(abs[0]["Abs_MabId"].toInt(), site.meier);
        QCOMPARE(abs[0]["Abs_Start"].toDateTime(), at(5, 5, 8));
        // The length is worked out anew from the 1.5 planned hours; the old hour from 8 to 9 is
        // not carried over.
        QCOMPARE(abs[0]["Abs_Ende"].toDateTime(), at(5, 5, 9, 30));
        // A title that is already there is left alone, unlike the one built for a new appointment.
        QCOMPARE(abs[0]["Abs_Titel"].toString(), QStringLiteral("alt"));
    }

    // An appointment already on the order's staff member and day still gets the start and end
    // the order has now (the editor's rule would leave it as the planner left it).
    void appointmentOnTheSameDayGetsTheNewTimes()
    {
        Site site;
        // Staff member and day equal those assigned below, so the appointment's times are the only
        // thing left to change.
        const int walId = site.order(site.zeitWat, site.pumpe, 1.5, 1, at(5, 5), site.meier);
        insertRow(site.db, "AbsDaten", {"Abs_WalId", "Abs_MabId", "Abs_Typ", "Abs_Start", "Abs_Ende", "Abs_Titel"},
                  {walId, site.meier, 15, at(5, 5, 13), at(5, 5, 14), "alt"});
        WalMassenplanung(site.db).zuordnen(walId, {site.meier, QDate(2026, 5, 5), true, false, true, false, true});
        const DbRows abs = site.appointments(walId);
        QCOMPARE(abs.size(), 1);
        // Moved from 13:00 to 8:00, because the order's date is set to 5 May without a time.
        QCOMPARE(abs[0]["Abs_Start"].toDateTime(), at(5, 5, 8));
        QCOMPARE(abs[0]["Abs_Ende"].toDateTime(), at(5, 5, 9, 30));
        QCOMPARE(abs[0]["Abs_Titel"].toString(), QStringLiteral("alt"));
    }

    // A site without the maintenance appointment kind: a new appointment is of kind 15 all
    // the same, without the title the kind's name would begin.
    void newAppointmentIsOfKind15WithoutTheKindsRow()
    {
        Site site;
        // Removes the row the title's first word is read from.
        site.db.exec("delete from AbtDaten where Abt_Id = 15");
        const int walId = site.order(site.zeitWat, site.pumpe, 1.5);
        WalMassenplanung(site.db).zuordnen(walId, {site.meier, QDate(2026, 5, 5), true, false, true, false, true});
        const DbRows abs = site.appointments(walId);
        QCOMPARE(abs.size(), 1);
        QCOMPARE(abs[0]["Abs_Typ"].toInt(), 15);
        // The whole title stays null; item name and address are not written on their own.
        QVERIFY(abs[0]["Abs_Titel"].isNull());
    }

    // Another workstation plans the order first: this one changes nothing of it.
    void onlyStillOpenOrders()
    {
        Site site;
        const int walId = site.order(site.zeitWat, site.pumpe, 1.5);
        // Declared outside the block, because the result is checked after the other workstation's
        // object is gone.
        WalMassenplanung::Ergebnis e;
        {
            OtherWorkstation other(site.tdb, [&](Tx &tx) {
                // Huber and 6 May differ from the Meier and 5 May passed below, so each column
                // shows which side wrote it.
                tx.exec("update WalDaten set Wal_Status = 2, Wal_MabId = ?, Wal_IstDatum = ? where Wal_Id = ?",
                        {site.huber, at(5, 6), walId});
            });
            e = WalMassenplanung(site.db).zuordnen(walId, {site.meier, QDate(2026, 5, 5), true, false, true, false, true});
        }
        // The status has to be checked against the row as it is at the save, since the order was
        // still open when this test created it.
        QCOMPARE(int(e), int(WalMassenplanung::Ergebnis::NichtMehrOffen));
        QCOMPARE(site.wal(walId)["Wal_MabId"].toInt(), site.huber);
        QCOMPARE(site.wal(walId)["Wal_IstDatum"].toDateTime(), at(5, 6));
        // The other side wrote no appointment, so one found here could only come from the refused
        // planning.
        QVERIFY(site.appointments(walId).isEmpty());
    }

    // A fresh Site has no orders, so the id leads nowhere; the caller learns this from the result
    // value.
    void missingOrder()
    {
        Site site;
        QCOMPARE(int(WalMassenplanung(site.db).zuordnen(4711, {site.meier, QDate(2026, 5, 5), true, false, true, false, true})),
                 int(WalMassenplanung::Ergebnis::NichtGefunden));
    }

    // The dialog: the action needs an option; declining W-252 changes nothing and still
    // closes with OK; the cancel button closes without.
    void dialog()
    {
        MessageRecorder recorder;
        recorder.answerWith(MsgButton::Yes);
        Site site;
        const int a = site.order(site.zeitWat, site.pumpe, 1.5);
        // Already assigned to Huber, while a has nobody. Both are listed, as the staff member
        // handed over does not filter the planning list.
        const int b = site.order(site.zeitWat, site.luefter, 1.5, 1, {}, site.huber);
        TWalMabDlg dlg(site.db);
        dlg.MabId = site.huber;
        dlg.show();
        QCOMPARE(dlg.CB0->currentText(), QStringLiteral("Huber"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Bei offenen Wartungen das Ausführungsdatum und den Mitarbeiter "
                                                   "zuordnen  (0 von 2 sind selektiert)"));
        dlg.alleAnwaehlen(true);
        dlg.Zaehlen();
        // Two rows are ticked but no option is, so there is nothing to do to them yet.
        QVERIFY(!dlg.BtnGenerieren->isEnabled());
        dlg.CB11->click();
        dlg.CBDatum->click();
        dlg.CB13->click();
        dlg.Zaehlen();
        QVERIFY(dlg.BtnGenerieren->isEnabled());
        dlg.PDatum->setDate(QDate(2026, 5, 5));
        dlg.BtnGenerieren->click();
        // The question names the number of ticked orders, here 2.
        QCOMPARE(recorder.texts().value(0), MessWatText(252, "2"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Both end with Huber: a gets him from the preselected combo box, b had him before. Each
        // also has its own appointment.
        for (int walId : {a, b}) {
            QCOMPARE(site.wal(walId)["Wal_Status"].toInt(), 2);
            QCOMPARE(site.wal(walId)["Wal_MabId"].toInt(), site.huber);
            QCOMPARE(site.appointments(walId).size(), 1);
        }
    }

    void dialogDeclined()
    {
        MessageRecorder recorder;
        recorder.answerWith(MsgButton::No);
        Site site;
        const int a = site.order(site.zeitWat, site.pumpe, 1.5);
        TWalMabDlg dlg(site.db);
        dlg.show();
        dlg.alleAnwaehlen(true);
        dlg.CB11->click();
        // CB11 alone is enough to enable the button. A disabled button ignores click(), and the
        // dialog would then not report Accepted below.
        dlg.Zaehlen();
        dlg.BtnGenerieren->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(site.wal(a)["Wal_MabId"].isNull());

        // A second dialog, because the first has already been closed with a result.
        TWalMabDlg other(site.db);
        other.show();
        other.BtnAbbrechen->click();
        QCOMPARE(other.result(), int(QDialog::Rejected));
    }
};

// Runs the three test classes in one program. They are declared in a .cpp file with Q_OBJECT, so
// the generated moc file has to be included after them.
VEXA_TEST_MAIN(TestBatchAcknowledgement, TestBatchAckDialog, TestMassPlanning)

#include "tst_batchack.moc"
