/*
 * Tests the clean-up of a maintenance database, from single delete and hand-over operations up to
 * the dialog that offers them. A test builds a Site or a struct derived from it, fills its own
 * test database by plain inserts, runs one operation and reads the tables back with SQL or through
 * the widgets. The clock stands at Heute, so ages and cut-offs come out the same on any day.
 * Failure tests plant a trigger that raises an exception and then check that the tables look as
 * they did before the transaction. The dialog tests add a right in the global MenTab and a
 * recorder for message boxes, and have to wait for background counts before they read figures.
 */
#include "ArtListStore.h"
#include "BerDatDialog.h"
#include "DatabaseCleanup.h"
#include "DmArtDb.h"
#include "FixedClock.h"
#include "LifTauFrame.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "ModuleWindowOpener.h"
#include "OtherWorkstation.h"
#include "SupplierTransfer.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "WalMassenplanung.h"
#include "WorkOrderRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Month and day come first and the year last, because nearly all rows lie in 2027: at(1, 10, 15)
// is 10 January 2027, 15:00, and at(12, 1, 0, 0, 0, 2026) is 1 December 2026.
QDateTime at(int m, int d, int hour = 0, int minute = 0, int second = 0, int year = 2027)
{
    return QDateTime(QDate(year, m, d), QTime(hour, minute, second));
}

// Today is 15 June 2027: "älter 30 Tage" cuts at 16 May 2027, midnight.
const QDateTime Heute = at(6, 15, 10);
// The time of day of Heute (10:00) plays no part in the cut-off. A row of 15 May 23:59:59 is old
// enough to go, one of 16 May 00:00:00 stays.
const QDateTime Stichtag30 = at(5, 16);

// Reads the first value of any query as an int, so it also serves for ids and stock figures, not
// just for counts. A NULL and a missing row both come out as 0; where that difference matters the
// tests use isNullValue.
int count(Db &db, const QString &sql, const QVariantList &params = {})
{
    return db.value(sql, params).toInt();
}

// Makes every change of the table's rows fail, as a full disk or a broken connection would
// in the middle of an operation.
void failOn(Db &db, const QString &table, const QString &event)
{
    // Firebird refuses to create the same exception twice, so a second call on the same database,
    // for another table, has to find the first one. The name is compared in capitals because
    // unquoted identifiers are stored that way.
    if (count(db, "select count(*) from rdb$exceptions where rdb$exception_name = 'E_TESTFEHLER'") == 0)
        db.exec("create exception E_TESTFEHLER 'Testfehler'");
    // The trigger runs per row. A statement that touches no row still succeeds, so a failure test
    // needs at least one row of the table within reach of the operation. The table is part of the
    // trigger's name, which allows one such trigger per table and database.
    db.exec("create trigger T_FEHLER_" + table + " for " + table + " before " + event +
            " as begin exception E_TESTFEHLER; end");
}

// A fresh database with the clock held at Heute. The derived structs fill it from their member
// initialisers, which works because a base class is complete before the members of the derived
// class are initialised.
struct Site
{
    TestDatabase tdb;
    // Refers into tdb, so tdb has to stay declared above it: members are built in this order and
    // destroyed in reverse.
    Db &db = tdb.db();
    FixedClock clock{Heute};

    // Adds an item and returns its id. The default parent 1 is the top item "Gesamtanlage", which
    // the test database already contains. The extra values come before their column names in the
    // argument list, and both lists must have the same length and order.
    int item(const QString &name, int parent = 1, const QVariantList &extra = {}, const QStringList &columns = {})
    {
        return insertRow(db, "AgrDaten", QStringList{"Agr_ParentId", "Agr_Bezeichnung"} + columns,
                         QVariantList{parent, name} + extra);
    }
    // Adds a work order and returns its id. Without konId and mabId the order belongs to no
    // company and no staff member; ist may be an empty QDateTime for an order without a date.
    int order(int agrId, int status, const QDateTime &ist, const QVariant &konId = {}, const QVariant &mabId = {})
    {
        return insertRow(db, "WalDaten",
                         {"Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_IstDatum", "Wal_Bezeichnung", "Wal_KonId",
                          "Wal_MabId"},
                         {agrId, status, 10, ist, "Service", konId, mabId});
    }
    // Counts whatever the table holds, including rows the test did not insert: AgrDaten starts
    // with the top item, so a site with three items of its own gives 4.
    int rows(const QString &table) { return count(db, "select count(*) from " + table); }
};

} // namespace

// Covers the two archives that are thinned out by age, readings and absences. altbestand counts
// and returns the figures, and the same Altbestand object is then handed to altbestandLoeschen as
// the order to delete.
class TestCleanupHistory : public QObject
{
    Q_OBJECT
private slots:
    // The order of the entries matters beyond the display: the dialog tests pick an age by its
    // index, 6 for 30 days and 1 for 2 years. The first entry has 0 days and stands for deleting
    // nothing.
    void ageChoices()
    {
        QStringList texte;
        QList<int> tage;
        for (const AlterStufe &s : altersStufen()) {
            texte << s.text;
            tage << s.tage;
        }
        QCOMPARE(texte, QStringList({"keine", "älter 2 Jahre", "älter 1 Jahr", "älter 180 Tage", "älter 90 Tage",
                                     "älter 60 Tage", "älter 30 Tage", "älter 14 Tage", "älter   7 Tage"}));
        QCOMPARE(tage, QList<int>({0, 730, 365, 180, 90, 60, 30, 14, 7}));
    }

    // The count shown and the delete take the same rows: those dated before the cut-off.
    void deleteTakesWhatWasCounted_data()
    {
        QTest::addColumn<int>("archiv");
        QTest::addColumn<int>("tage");
        QTest::addColumn<int>("aeltere");
        QTest::addColumn<int>("nachher");
        QTest::addColumn<bool>("loeschbar");
        // The element type of the list is taken from the first entry, the one that spells out
        // std::pair; the second is converted to it. The loop gives both archives the same four
        // cases, eight data rows in total.
        for (const auto &[archiv, name] : {std::pair{Archiv::Zaehlwerte, "readings"}, {Archiv::Absenzen, "absences"}}) {
            // Of the five rows inserted below, 3 January 2025 and 15 May 2027 23:59:59 lie before
            // the cut-off of 16 May 2027. That makes 2 to delete and 3 left.
            QTest::addRow("%s: older 30 days", name) << int(archiv) << 30 << 2 << 3 << true;
            // 730 days before 15 June 2027 is 15 June 2025, as no leap day lies between. Only the
            // row of 3 January 2025 is older, which leaves 4.
            QTest::addRow("%s: older 2 years", name) << int(archiv) << 730 << 1 << 4 << true;
            QTest::addRow("%s: keine", name) << int(archiv) << 0 << 0 << 5 << false;
            // 2000 days reach back to the end of 2021, before the oldest row. A real age that
            // finds nothing must be as little deletable as "keine".
            QTest::addRow("%s: nothing that old", name) << int(archiv) << 2000 << 0 << 5 << false;
        }
    }
    void deleteTakesWhatWasCounted()
    {
        QFETCH(int, archiv);
        QFETCH(int, tage);
        Site site;
        // The reading at the cut-off midnight is not counted, so it must not be deleted either.
        const QList<QDateTime> daten{at(1, 3, 0, 0, 0, 2025), Stichtag30.addSecs(-1), Stichtag30, Stichtag30.addDays(1),
                                     Heute};
        for (const QDateTime &d : daten) {
            // An absence is aged by its end, not its start. The one ending on 17 May starts on 14
            // May, before the cut-off, and still stays; going by Abs_Start would count 4 old rows
            // instead of 2.
            if (Archiv(archiv) == Archiv::Zaehlwerte)
                insertRow(site.db, "ZwaDaten", {"Zwa_AgrId", "Zwa_Datum", "Zwa_Zaehler"}, {1, d, 10.0});
            else
                insertRow(site.db, "AbsDaten", {"Abs_MabId", "Abs_Typ", "Abs_Start", "Abs_Ende"},
                          {1, 0, d.addDays(-3), d});
        }
        DatabaseCleanup cleanup(site.db);
        const Altbestand a = cleanup.altbestand(Archiv(archiv), tage);
        QCOMPARE(a.gesamt, 5);
        // Holds because daten is written in ascending order; a new date has to be inserted in its
        // place.
        QCOMPARE(a.aeltester, daten.first());
        QTEST(a.aeltere, "aeltere");
        QTEST(a.nachher, "nachher");
        QTEST(a.loeschbar(), "loeschbar");

        // The delete gets the figures that were counted, not the age, so both work with one
        // cut-off. For the cases with nothing old enough it runs as well and has to return 0.
        QCOMPARE(cleanup.altbestandLoeschen(Archiv(archiv), a), a.aeltere);
        // Counting again proves the forecast: what was announced as left is now the total, and a
        // second delete of the same age would find nothing.
        const Altbestand danach = cleanup.altbestand(Archiv(archiv), tage);
        QCOMPARE(danach.gesamt, a.nachher);
        QCOMPARE(danach.aeltere, 0);
    }

    // With no rows there is no oldest date. altbestand reports that as an invalid QDateTime, and
    // the dialog shows "--" for it.
    void emptyHistory()
    {
        Site site;
        const Altbestand a = DatabaseCleanup(site.db).altbestand(Archiv::Zaehlwerte, 30);
        QCOMPARE(a.gesamt, 0);
        QVERIFY(!a.aeltester.isValid());
        QVERIFY(!a.loeschbar());
    }

    // The user confirmed what the box showed before midnight: the delete keeps that cut-off.
    void cutOffStaysWhatWasShown()
    {
        Site site;
        // 15 May 00:00 lies before today's cut-off, 16 May 01:00 after it. The second row is the
        // one that a cut-off moved by a day would catch.
        for (const QDateTime &d : {Stichtag30.addDays(-1), Stichtag30.addSecs(3600)})
            insertRow(site.db, "ZwaDaten", {"Zwa_AgrId", "Zwa_Datum"}, {1, d});
        DatabaseCleanup cleanup(site.db);
        const Altbestand gezeigt = cleanup.altbestand(Archiv::Zaehlwerte, 30);
        QCOMPARE(gezeigt.aeltere, 1);
        // Takes over from the site's clock until the end of the test. Counted afresh on 16 June,
        // the 30 days would cut at 17 May and take both rows; the delete must still take one.
        FixedClock morgen(Heute.addDays(1));
        QCOMPARE(cleanup.altbestandLoeschen(Archiv::Zaehlwerte, gezeigt), 1);
        QCOMPARE(site.rows("ZwaDaten"), 1);
    }

    void failedDeleteLeavesAll()
    {
        Site site;
        // Three absences that ended on 1, 2 and 3 January 2026, all far older than 30 days, so
        // that the delete does reach rows and sets off the trigger.
        for (int i = 0; i < 3; ++i)
            insertRow(site.db, "AbsDaten", {"Abs_MabId", "Abs_Typ", "Abs_Ende"}, {1, 0, at(1, 1 + i, 0, 0, 0, 2026)});
        failOn(site.db, "AbsDaten", "delete");
        DatabaseCleanup cleanup(site.db);
        // The inner altbestand only reads and is not touched by the delete trigger, so the DbError
        // can come from altbestandLoeschen alone.
        QVERIFY_THROWS_EXCEPTION(DbError, cleanup.altbestandLoeschen(Archiv::Absenzen, cleanup.altbestand(Archiv::Absenzen, 30)));
        QCOMPARE(site.rows("AbsDaten"), 3);
    }
};

// Covers what belongs to a staff member: work orders and absences are listed, handed over to a
// colleague together, or, for the absences, deleted.
class TestCleanupStaff : public QObject
{
    Q_OBJECT
private slots:
    void listsAndHandOver()
    {
        Site site;
        // Entered against the alphabet, Zeller before Amrein and Meier, so that the check of the
        // names below proves the sorting by name and not the order of insertion.
        const int anna = insertRow(site.db, "MabDaten", {"Mab_Name"}, {"Zeller Anna"});
        const int beat = insertRow(site.db, "MabDaten", {"Mab_Name"}, {"Amrein Beat"});
        const int carl = insertRow(site.db, "MabDaten", {"Mab_Name"}, {"Meier Carl"});
        const int agr = site.item("Lüftung");
        // Anna has a done order of 2 March and an open one of 2 January, entered in that order.
        // Both count as hers whatever their status, and the list has to turn them round by date.
        site.order(agr, StatusErledigt, at(3, 2), {}, anna);
        site.order(agr, StatusOffen, at(1, 2), {}, anna);
        site.order(agr, StatusErledigt, at(2, 2), {}, carl);
        insertRow(site.db, "AbsDaten", {"Abs_MabId", "Abs_Typ", "Abs_Start", "Abs_Ende", "Abs_Text"},
                  {anna, 1, at(4, 1), at(4, 3), "Grippe"});
        insertRow(site.db, "AbsDaten", {"Abs_MabId", "Abs_Typ", "Abs_Start", "Abs_Ende", "Abs_WalId"},
                  {anna, 15, at(1, 2, 8), at(1, 2, 9), 1});
        insertRow(site.db, "AbsDaten", {"Abs_MabId", "Abs_Typ", "Abs_Start", "Abs_Ende"}, {carl, 0, at(5, 1), at(5, 9)});

        DatabaseCleanup cleanup(site.db);
        QStringList namen;
        for (const Mitarbeiter &m : cleanup.mitarbeiter())
            namen << m.name;
        QCOMPARE(namen, QStringList({"Amrein Beat", "Meier Carl", "Zeller Anna"}));
        const auto wartungen = cleanup.wartungenVon(anna);
        QCOMPARE(wartungen.size(), 2);
        QCOMPARE(wartungen.first().istDatum, at(1, 2));
        QCOMPARE(wartungen.first().aggregat, QString("Lüftung"));
        const auto absenzen = cleanup.absenzenVon(anna);
        QCOMPARE(absenzen.size(), 2);
        // The absences are sorted by start, so the one of 1 April comes last, after the one of 2
        // January. The list gives the type as text: the stored 1 reads "Krankheit".
        QCOMPARE(absenzen.last().typ, QString("Krankheit"));
        QCOMPARE(absenzen.last().text, QString("Grippe"));

        // Moves orders and absences in one go. Anna's own row in MabDaten stays, and Carl, who
        // takes no part, keeps what he has.
        cleanup.zuordnen(anna, beat);
        QCOMPARE(cleanup.wartungenVon(anna).size(), 0);
        QCOMPARE(cleanup.absenzenVon(anna).size(), 0);
        QCOMPARE(cleanup.wartungenVon(beat).size(), 2);
        QCOMPARE(cleanup.absenzenVon(beat).size(), 2);
        QCOMPARE(cleanup.wartungenVon(carl).size(), 1);
        QCOMPARE(count(site.db, "select count(*) from MabDaten where Mab_Id = ?", {anna}), 1);

        // Takes the absence that is tied to a work order along with the other one, hence 2, but
        // leaves the orders themselves and the absences of other people.
        QCOMPARE(cleanup.absenzenLoeschen(beat), 2);
        QCOMPARE(cleanup.absenzenVon(beat).size(), 0);
        QCOMPARE(cleanup.absenzenVon(carl).size(), 1);
        QCOMPARE(cleanup.wartungenVon(beat).size(), 2);
    }

    void failedHandOverLeavesAll()
    {
        Site site;
        const int anna = insertRow(site.db, "MabDaten", {"Mab_Name"}, {"Anna"});
        const int beat = insertRow(site.db, "MabDaten", {"Mab_Name"}, {"Beat"});
        site.order(site.item("Pumpe"), StatusOffen, at(1, 2), {}, anna);
        insertRow(site.db, "AbsDaten", {"Abs_MabId", "Abs_Typ"}, {anna, 1});
        // The hand-over changes two tables. When the work orders cannot be updated, the absences
        // must be back with Anna too, whichever of the two tables was written first.
        failOn(site.db, "WalDaten", "update");
        DatabaseCleanup cleanup(site.db);
        QVERIFY_THROWS_EXCEPTION(DbError, cleanup.zuordnen(anna, beat));
        QCOMPARE(cleanup.absenzenVon(anna).size(), 1);
        QCOMPARE(cleanup.wartungenVon(anna).size(), 1);
    }
};

// Covers the deletion of done work orders: which ones are offered, which dependent rows go with
// them, and how a long list is split into transactions.
class TestCleanupOrders : public QObject
{
    Q_OBJECT
private slots:
    void listsDoneOrdersBeforeTheDay()
    {
        Site site;
        const int agr = site.item("Kältemaschine");
        const int alt = site.order(agr, StatusErledigt, at(1, 10, 15));
        site.order(agr, StatusErledigt, at(3, 1));     // on the day: not before it
        site.order(agr, StatusGedruckt, at(1, 5));     // not done
        // Entered last but the oldest, so it must come first in the list, which runs from old to
        // new.
        const int aelter = site.order(agr, StatusErledigt, at(12, 1, 0, 0, 0, 2026));
        const auto liste = DatabaseCleanup(site.db).erledigteVor(QDate(2027, 3, 1));
        QCOMPARE(liste.size(), 2);
        QCOMPARE(liste.at(0).walId, aelter);
        QCOMPARE(liste.at(1).walId, alt);
        QCOMPARE(liste.at(1).aggregat, QString("Kältemaschine"));
        QVERIFY(DatabaseCleanup(site.db).erledigteVor(QDate(2026, 1, 1)).isEmpty());
    }

    // Done orders go with every dependent row; the spare parts they used stay taken.
    void deleteWithDependentRows()
    {
        Site site;
        const int agr = site.item("Pumpe");
        const int artId = insertRow(site.db, "ArtDaten", {"Art_Bezeichnung"}, {"Dichtung"});
        const int lagId = insertRow(site.db, "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {artId, 8.0});
        const int laoId = insertRow(site.db, "LaoDaten", {"Lao_Bezeichnung"}, {"Regal"});
        const int lasId = insertRow(site.db, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, laoId, 8.0});
        QList<int> ids;
        for (int i = 0; i < 3; ++i) {
            // The orders are inserted open and become done by a plain update once the parts are
            // booked, so the stock moves through the save of the parts list and nothing else in
            // this loop.
            const int walId = site.order(agr, StatusOffen, at(1, 1 + i));
            insertRow(site.db, "WfbDaten", {"Wfb_WalId", "Wfb_Bezeichnung"}, {walId, "Rückmeldung"});
            insertRow(site.db, "WabDaten", {"Wab_WalId", "Wab_Bezeichnung"}, {walId, "Beschreibung"});
            insertRow(site.db, "WlaDaten", {"Wla_WalId", "Wla_Bezeichnung"}, {walId, "Filter"});
            insertRow(site.db, "WfdDaten", {"Wfd_WalId", "Wfd_Bezeichnung"}, {walId, "Bericht"});
            // An absence row can hang on a work order as well as on a person; here it has no staff
            // member and goes with the order.
            insertRow(site.db, "AbsDaten", {"Abs_WalId", "Abs_Typ"}, {walId, 15});
            ArtListStore(site.db, ArtListTyp::ERS).save(walId, {ArtListEntry{artId, 2, {}, 5.0}}, true);
            site.db.exec("update WalDaten set Wal_Status = ? where Wal_Id = ?", {int(StatusErledigt), walId});
            ids << walId;
        }
        // The starting stock of 8 less 2 parts for each of the three orders leaves 2. This is the
        // figure that must not change when orders are deleted.
        QCOMPARE(count(site.db, "select Las_Bestand from LasDaten where Las_Id = ?", {lasId}), 2);

        QList<int> gemeldet;
        // The order in the middle is left out and serves as the control: its rows must survive in
        // all seven tables. The ids are passed with the later one first, so the call does not
        // depend on ascending ids.
        QCOMPARE(DatabaseCleanup(site.db).wartungenLoeschen({ids[2], ids[0]}, [&](int n) { gemeldet << n; }), 2);
        // Progress is reported per portion and not per order. Two orders fit into one portion, so
        // there is a single call with the number 2.
        QCOMPARE(gemeldet, QList<int>({2}));
        for (const auto &[table, column] : {std::pair{"WalDaten", "Wal_Id"}, {"WfbDaten", "Wfb_WalId"},
                                            {"WabDaten", "Wab_WalId"}, {"WlaDaten", "Wla_WalId"},
                                            {"WfdDaten", "Wfd_WalId"}, {"AbsDaten", "Abs_WalId"},
                                            {"ErsDaten", "Ers_WalId"}}) {
            // Table and column names cannot be bound as SQL parameters, so they are put into the
            // text and only the id is bound.
            const QString sql = QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, column);
            QCOMPARE(count(site.db, sql, {ids[0]}), 0);
            QCOMPARE(count(site.db, sql, {ids[1]}), 1);
            QCOMPARE(count(site.db, sql, {ids[2]}), 0);
        }
        // Handing the parts of two deleted orders back would raise the stock to 6. It has to stay
        // at 2, at the location and in the total of the stock item alike.
        QCOMPARE(count(site.db, "select Las_Bestand from LasDaten where Las_Id = ?", {lasId}), 2);
        QCOMPARE(count(site.db, "select Lag_Bestand from LagDaten where Lag_Id = ?", {lagId}), 2);
    }

    // An order may be opened again after the list was shown. The delete looks at the status
    // itself, skips an id that is no longer done and returns the number really deleted, here 1 of
    // 2.
    void reopenedOrderStays()
    {
        Site site;
        const int agr = site.item("Pumpe");
        const int done = site.order(agr, StatusErledigt, at(1, 1));
        const int reopened = site.order(agr, StatusOffen, at(1, 2));
        QCOMPARE(DatabaseCleanup(site.db).wartungenLoeschen({done, reopened}), 1);
        QCOMPARE(site.rows("WalDaten"), 1);
    }

    void failedDeleteLeavesAll()
    {
        Site site;
        const int agr = site.item("Pumpe");
        QList<int> ids;
        for (int i = 0; i < 3; ++i) {
            ids << site.order(agr, StatusErledigt, at(1, 1 + i));
            insertRow(site.db, "WfbDaten", {"Wfb_WalId"}, {ids.last()});
        }
        // The last order fails after the first two were deleted in the same transaction.
        site.db.exec("create exception E_TESTFEHLER 'Testfehler'");
        // failOn would stop the delete at the first row it touches. This trigger fails for one id
        // only, so other orders can be deleted before the error. The id is written into the text
        // because DDL takes no parameters.
        site.db.exec("create trigger T_FEHLER for WalDaten before delete as begin if (old.Wal_Id = " +
                     QString::number(ids.last()) + ") then exception E_TESTFEHLER; end");
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseCleanup(site.db).wartungenLoeschen(ids));
        QCOMPARE(site.rows("WalDaten"), 3);
        QCOMPARE(site.rows("WfbDaten"), 3);
    }

    // A long list goes in portions of whole orders: a failure keeps the portions before it
    // and says how far the deletion got.
    void failedPortionKeepsThePortionsBefore()
    {
        Site site;
        const int agr = site.item("Pumpe");
        // Gives two portions, a full one and a second of ten orders, without tying the test to the
        // size of a portion.
        const int total = DatabaseCleanup::WartungenJePortion + 10;
        QList<int> ids;
        for (int i = 0; i < total; ++i) {
            // One second apart, so that the dates rise with the ids and the list has a definite
            // order.
            ids << site.order(agr, StatusErledigt, at(1, 1).addSecs(i));
            insertRow(site.db, "WfbDaten", {"Wfb_WalId"}, {ids.last()});
        }
        site.db.exec("create exception E_TESTFEHLER 'Testfehler'");
        // Index WartungenJePortion + 5 is the sixth order of the second portion. Five orders of
        // that portion come before it in the list and have to be rolled back with it.
        site.db.exec("create trigger T_FEHLER for WalDaten before delete as begin if (old.Wal_Id = "
                     + QString::number(ids[DatabaseCleanup::WartungenJePortion + 5]) + ") then exception E_TESTFEHLER; end");
        QList<int> gemeldet;
        try {
            DatabaseCleanup(site.db).wartungenLoeschen(ids, [&](int n) { gemeldet << n; });
            QFAIL("no error");
        } catch (const DbError &e) {
            // With part of the list already committed, the error must say how much is gone: the
            // size of the first portion out of the total. The bare database error would leave the
            // user guessing.
            QVERIFY2(e.message().contains(QStringLiteral("Gelöscht wurden %1 der %2 gewählten Wartungen")
                                              .arg(DatabaseCleanup::WartungenJePortion)
                                              .arg(total)),
                     qPrintable(e.message()));
        }
        // The callback follows the successful portion only; the failed one must not be reported as
        // progress.
        QCOMPARE(gemeldet, QList<int>{DatabaseCleanup::WartungenJePortion});
        // The total is one portion plus 10, the first portion is committed and the second undone
        // as a whole, so 10 orders and their 10 feedback rows remain.
        QCOMPARE(site.rows("WalDaten"), 10);
        QCOMPARE(site.rows("WfbDaten"), 10);
    }
};

// Covers the deletion of an article: the preview of where it is used, and the removal of it with
// its links while items, tasks and work orders stay.
class TestCleanupArticle : public QObject
{
    Q_OBJECT
private:
    // An article linked to two items, in the parts list of a third, planned for a task of a
    // fourth and used on a work order of a fifth; a second article in the same places.
    struct ArticleSite : Site
    {
        // The initialisers of this struct run in the order of declaration and use ids from the
        // lines above, so members cannot be reordered freely. The article type is inserted on the
        // fly and its id becomes Art_AtpId.
        int artId = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_TechBez", "Art_Bemerkung", "Art_AtpId"},
                              {"Keilriemen", "SPZ 1250", "Ersatz", insertRow(db, "AtpDaten", {"Atp_Bezeichnung"}, {"Riemen"})});
        int other = insertRow(db, "ArtDaten", {"Art_Bezeichnung"}, {"Filter"});
        // "Ventilator B" is entered before "Ventilator A" to show that the list of uses is sorted
        // by name.
        int link1 = item("Ventilator B", 1, {artId}, {"Agr_ArtId"});
        int link2 = item("Ventilator A", 1, {artId, "M-02"}, {"Agr_ArtId", "Agr_BenAdr"});
        int parts = item("Antrieb");
        int task = item("Lüftung");
        int used = item("Zuluft");
        // Linked to the other article. It must not appear in the use of the first one and must
        // keep its link when that one is deleted.
        int unrelated = item("Abluft", 1, {other}, {"Agr_ArtId"});
        int watId = insertRow(db, "WatDaten", {"Wat_AgrId"}, {task});
        int walId = order(used, StatusErledigt, at(1, 1));

        // Runs after the member initialisers, so the item, task and order ids are all there.
        // Giving both articles the same rows is what lets a test notice a delete without a proper
        // condition.
        ArticleSite()
        {
            for (const int art : {artId, other}) {
                insertRow(db, "ArlDaten", {"Arl_AgrId", "Arl_ArtId", "Arl_Anzahl"}, {parts, art, 1.0});
                insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, art, 1.0});
                insertRow(db, "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl"}, {walId, art, 1.0});
            }
            // Both are stock items with one location and a journal row.
            for (const int art : {artId, other}) {
                // The row in LagDaten is what makes an article a stock article; location and
                // journal hang on its id and not on that of the article.
                const int lagId = insertRow(db, "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {art, 4.0});
                insertRow(db, "LasDaten", {"Las_LagId", "Las_Bestand"}, {lagId, 4.0});
                insertRow(db, "LLIDaten", {"LLI_LagId", "LLI_AnzEin"}, {lagId, 4.0});
            }
        }
    };

private slots:
    void showsArticleAndUse()
    {
        ArticleSite site;
        DatabaseCleanup cleanup(site.db);
        const auto a = cleanup.artikel(site.artId);
        QVERIFY(a);
        QCOMPARE(a->typ, QString("Riemen"));
        QCOMPARE(a->bezeichnung, QString("Keilriemen"));
        QCOMPARE(a->spezifikation, QString("SPZ 1250"));
        QCOMPARE(a->zusatz, QString("Ersatz"));
        QVERIFY(a->lagerartikel);
        // Id 0, meaning nothing chosen, and an id that does not exist both give an empty result,
        // not an error.
        QVERIFY(!cleanup.artikel(0));
        QVERIFY(!cleanup.artikel(site.artId + 100));

        // Each use becomes one line: name, MSR and four marks for parts list, link, planned task
        // and work order. "Ventilator A|M-02|-X--" is an item that is linked to the article and
        // nothing more.
        QStringList zeilen;
        for (const ArtikelVerwendung &v : cleanup.artikelVerwendung(site.artId))
            zeilen << QStringLiteral("%1|%2|%3%4%5%6")
                          .arg(v.name, v.msr)
                          .arg(v.bestehendAus ? "X" : "-", v.alsLink ? "X" : "-", v.wVorgabe ? "X" : "-",
                               v.wErledigt ? "X" : "-");
        // Five items, one for each place of use and two for the links, in alphabetical order.
        // "Abluft" is missing because it belongs to the other article.
        QCOMPARE(zeilen, QStringList({"Antrieb||X---", "Lüftung||--X-", "Ventilator A|M-02|-X--",
                                      "Ventilator B||-X--", "Zuluft||---X"}));
    }

    void deleteTakesItsLinks_data()
    {
        QTest::addColumn<bool>("lagerartikel");
        QTest::newRow("stock article") << true;
        // The article does have stock rows in this case too. The caller's flag, not the content of
        // LagDaten, decides whether they are deleted.
        QTest::newRow("not shown as stock article") << false;
    }
    void deleteTakesItsLinks()
    {
        QFETCH(bool, lagerartikel);
        ArticleSite site;
        DatabaseCleanup(site.db).artikelLoeschen(site.artId, lagerartikel);

        QCOMPARE(count(site.db, "select count(*) from ArtDaten where Art_Id = ?", {site.artId}), 0);
        QCOMPARE(count(site.db, "select count(*) from AgrDaten where Agr_ArtId = ?", {site.artId}), 0);
        // The two items themselves remain; just their reference to the article has been cleared.
        QCOMPARE(count(site.db, "select count(*) from AgrDaten where Agr_Id in (?, ?)", {site.link1, site.link2}), 2);
        // The three letters serve as table name and as column prefix, "Arl" giving ArlDaten and
        // Arl_ArtId. The other article must still have its one row in each of the tables.
        for (const QString &t : {"Arl", "Wer", "Ers"}) {
            const QString sql = QStringLiteral("select count(*) from %1Daten where %1_ArtId = ?").arg(t);
            QCOMPARE(count(site.db, sql, {site.artId}), 0);
            QCOMPARE(count(site.db, sql, {site.other}), 1);
        }
        QCOMPARE(count(site.db, "select count(*) from LagDaten where Lag_ArtId = ?", {site.artId}), lagerartikel ? 0 : 1);
        // There is one location row and one journal row per article. Deleting the stock of one
        // article leaves 1 of 2; with the flag off both remain.
        QCOMPARE(site.rows("LasDaten"), lagerartikel ? 1 : 2);
        QCOMPARE(site.rows("LLIDaten"), lagerartikel ? 1 : 2);
        QCOMPARE(count(site.db, "select Agr_ArtId from AgrDaten where Agr_Id = ?", {site.unrelated}), site.other);
        // The task and the work order lose the part they used but are not deleted along with it.
        QCOMPARE(site.rows("WalDaten"), 1);
        QCOMPARE(site.rows("WatDaten"), 1);
    }

    void failedDeleteLeavesAll()
    {
        ArticleSite site;
        // The article's own row cannot be deleted, so the cleared links, the removed part rows and
        // the removed stock rows must all come back.
        failOn(site.db, "ArtDaten", "delete");
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseCleanup(site.db).artikelLoeschen(site.artId, true));
        QCOMPARE(count(site.db, "select count(*) from AgrDaten where Agr_ArtId = ?", {site.artId}), 2);
        QCOMPARE(count(site.db, "select count(*) from ErsDaten where Ers_ArtId = ?", {site.artId}), 1);
        QCOMPARE(count(site.db, "select count(*) from LagDaten where Lag_ArtId = ?", {site.artId}), 1);
    }
};

// Covers the deletion of a company. Unlike an article's rows in parts lists, what the company
// supplied is kept and merely loses its reference.
class TestCleanupCompany : public QObject
{
    Q_OBJECT
private:
    // A company that supplies an item, a task of another item, a work order of a third, an
    // article, and has an open purchase order, a contact person and an evaluation.
    struct CompanySite : Site
    {
        int konId = insertRow(db, "KonDaten", {"Kon_Firma", "Kon_Zusatz", "Kon_Strasse", "Kon_Plz", "Kon_Ort", "Kon_Info"},
                              {"Kälte AG", "Service", "Ringstrasse 4", "8000", "Zürich", "Notfall 24h"});
        int andere = insertRow(db, "KonDaten", {"Kon_Firma"}, {"Andere GmbH"});
        int agr = item("Kältemaschine", 1, {konId}, {"Agr_KonId"});
        int taskItem = item("Brunnen");
        // Belongs to the other company, while its work order was done by the first one. This
        // separates use through an order from use through the item itself.
        int orderItem = item("Boiler", 1, {andere}, {"Agr_KonId"});
        int watId = insertRow(db, "WatDaten", {"Wat_AgrId", "Wat_KonId"}, {taskItem, konId});
        int walId = order(orderItem, StatusErledigt, at(1, 1), konId);
        int artId = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_KonId"}, {"Ammoniak", konId});
        int bstId = insertRow(db, "BstDaten", {"Bst_KonId", "Bst_Status"}, {konId, 0});
        int kopId = insertRow(db, "KopDaten", {"Kop_KonId", "Kop_Name"}, {konId, "Frau Huber"});

        // Needs konId and therefore runs here, after the member initialisers. The row gets its
        // Lfb_Id by hand in a plain insert.
        CompanySite() { db.exec("insert into LfbDaten (Lfb_Id, Lfb_KonId) values (?, ?)", {1, konId}); }
    };

private slots:
    void showsCompanyAndUse()
    {
        CompanySite site;
        DatabaseCleanup cleanup(site.db);
        const auto k = cleanup.lieferant(site.konId);
        QVERIFY(k);
        QCOMPARE(k->firma, QString("Kälte AG"));
        QCOMPARE(k->zusatz, QString("Service"));
        QCOMPARE(k->strasse, QString("Ringstrasse 4"));
        QCOMPARE(k->plzOrt, QString("8000 Zürich"));
        QCOMPARE(k->info, QString("Notfall 24h"));
        QVERIFY(!cleanup.lieferant(0));

        // The marks stand for item, article, planned task and done work order, in this order.
        // Articles and items share one list, so the name may be that of either.
        QStringList zeilen;
        for (const LieferantVerwendung &v : cleanup.lieferantVerwendung(site.konId))
            zeilen << v.name + "|" + (v.aggregat ? "X" : "-") + (v.artikel ? "X" : "-") + (v.wartVorgabe ? "X" : "-") +
                          (v.wartErledigt ? "X" : "-");
        // "Boiler" is marked for the work order alone, although another company supplies the item;
        // "Brunnen" has no company and appears through its task.
        QCOMPARE(zeilen, QStringList({"Ammoniak|-X--", "Boiler|---X", "Brunnen|--X-", "Kältemaschine|X---"}));
        QVERIFY(cleanup.lieferantVerwendung(site.konId + 100).isEmpty());
    }

    void deleteKeepsWhatItSupplied()
    {
        CompanySite site;
        DatabaseCleanup(site.db).lieferantLoeschen(site.konId);

        QCOMPARE(count(site.db, "select count(*) from KonDaten where Kon_Id = ?", {site.konId}), 0);
        QCOMPARE(count(site.db, "select count(*) from KonDaten where Kon_Id = ?", {site.andere}), 1);
        // Checked for NULL and not through count, which would read a stray 0 in the column as
        // success too.
        QVERIFY(isNullValue(site.db.value("select Agr_KonId from AgrDaten where Agr_Id = ?", {site.agr})));
        QVERIFY(isNullValue(site.db.value("select Wat_KonId from WatDaten where Wat_Id = ?", {site.watId})));
        QVERIFY(isNullValue(site.db.value("select Wal_KonId from WalDaten where Wal_Id = ?", {site.walId})));
        QVERIFY(isNullValue(site.db.value("select Art_KonId from ArtDaten where Art_Id = ?", {site.artId})));
        QCOMPARE(count(site.db, "select Agr_KonId from AgrDaten where Agr_Id = ?", {site.orderItem}), site.andere);
        // The three items of the site and the top item that the database starts with. Nothing that
        // pointed at the company was deleted.
        QCOMPARE(site.rows("AgrDaten"), 4);
        QCOMPARE(site.rows("WatDaten"), 1);
        QCOMPARE(site.rows("WalDaten"), 1);
        QCOMPARE(site.rows("ArtDaten"), 1);
        // The open purchase order outlives the company it was placed with.
        QCOMPARE(site.rows("BstDaten"), 1);
        // Contact persons and the evaluation go with the company, as the database does.
        QCOMPARE(site.rows("KopDaten"), 0);
        QCOMPARE(site.rows("LfbDaten"), 0);
    }

    void failedDeleteLeavesAll()
    {
        CompanySite site;
        // The references in three tables and the contact person must be restored when the
        // company's own row cannot be deleted.
        failOn(site.db, "KonDaten", "delete");
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseCleanup(site.db).lieferantLoeschen(site.konId));
        QCOMPARE(count(site.db, "select Agr_KonId from AgrDaten where Agr_Id = ?", {site.agr}), site.konId);
        QCOMPARE(count(site.db, "select Wal_KonId from WalDaten where Wal_Id = ?", {site.walId}), site.konId);
        QCOMPARE(count(site.db, "select Art_KonId from ArtDaten where Art_Id = ?", {site.artId}), site.konId);
        QCOMPARE(site.rows("KopDaten"), 1);
    }
};

// Covers the transfer of selected items, articles and maintenance work from one supplier to
// another, which keeps both companies.
class TestSupplierTransfer : public QObject
{
    Q_OBJECT
private:
    // The items form a chain, Gesamtanlage over Halle over Pumpe over Motor, so each initialiser
    // needs the id from the line before. "Fremd" already belongs to the new supplier.
    struct TransferSite : Site
    {
        int alt = insertRow(db, "KonDaten", {"Kon_Firma", "Kon_Strasse", "Kon_Plz", "Kon_Ort"},
                            {"Alt AG", "Weg 1", "3000", "Bern"});
        int neu = insertRow(db, "KonDaten", {"Kon_Firma"}, {"Neu AG"});
        int halle = item("Halle", 1, {alt}, {"Agr_KonId"});
        int pumpe = item("Pumpe", halle, {alt}, {"Agr_KonId"});
        int motor = item("Motor", pumpe, {alt}, {"Agr_KonId"});
        int fremd = item("Fremd", 1, {neu}, {"Agr_KonId"});
        int art1 = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_TechBez", "Art_BstNummer", "Art_KonId"},
                             {"Riemen", "SPZ", "B-1", alt});
        int art2 = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_KonId"}, {"Filter", alt});
        int wat = insertRow(db, "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_KonId"}, {pumpe, "Jahresservice", alt});
        // An open order without a date. It still has to be listed and can be transferred.
        int wal = order(motor, StatusOffen, {}, alt);
    };

private slots:
    void listsWhatTheOldSupplierSupplies()
    {
        TransferSite site;
        // The top item has no hierarchy; the walk stops at a parent that does not exist.
        const int waise = site.item("Waise", 999, {site.alt}, {"Agr_KonId"});
        const TauschListen l = SupplierTransfer(site.db).listen(site.alt);
        QStringList aggregate;
        for (const TauschAggregat &a : l.aggregate)
            aggregate << a.hierarchie + "|" + a.name;
        // The path names the ancestors from the top down and leaves out the item itself; the rows
        // are sorted by the item's name, not by path. "Waise" points at parent 999, which does not
        // exist, and gets an empty path.
        QCOMPARE(aggregate, QStringList({"Gesamtanlage|Halle", "Gesamtanlage/Halle/Pumpe|Motor",
                                         "Gesamtanlage/Halle|Pumpe", "|Waise"}));
        QCOMPARE(l.aggregate.last().agrId, waise);
        QCOMPARE(l.artikel.size(), 2);
        QCOMPARE(l.artikel.first().bezeichnung, QString("Filter"));
        QCOMPARE(l.artikel.last().bstNummer, QString("B-1"));
        // The list joins two tables, tasks from WatDaten and orders from WalDaten, so an id means
        // something only together with erledigt.
        QCOMPARE(l.wartungen.size(), 2);
        QCOMPARE(l.wartungen.first().id, site.wat);
        QVERIFY(!l.wartungen.first().erledigt);
        QCOMPARE(l.wartungen.last().id, site.wal);
        // The flag tells a work order from a planned task and does not reflect the status: this
        // order is StatusOffen and still carries true.
        QVERIFY(l.wartungen.last().erledigt);
        QCOMPARE(l.wartungen.last().aggregat, QString("Motor"));
        QVERIFY(SupplierTransfer(site.db).listen(0).aggregate.isEmpty());

        SupplierTransfer t(site.db);
        // Parts are separated by a semicolon and two blanks, postcode and town by one blank. An
        // unknown company gives an empty text.
        QCOMPARE(t.firmenText(site.alt), QString("Alt AG;  Weg 1;  3000 Bern"));
        QCOMPARE(t.firmenText(site.alt + 100), QString());
    }

    void topItemHasNoHierarchy()
    {
        TransferSite site;
        // Item 1 is the root and has no ancestors. "Gesamtanlage" also comes first by name, which
        // is why first() below finds it.
        site.db.exec("update AgrDaten set Agr_KonId = ? where Agr_Id = 1", {site.alt});
        QCOMPARE(SupplierTransfer(site.db).listen(site.alt).aggregate.first().hierarchie, QString());
    }

    void movesOnlyTickedRows()
    {
        TransferSite site;
        TauschAuswahl auswahl;
        // Four ids are selected in this test, but "Fremd" belongs to the new supplier. The
        // transfer counts rows it took from the old one: Pumpe, the filter and the work order, so
        // 3.
        auswahl.agrIds = {site.pumpe, site.fremd};
        auswahl.artIds = {site.art2};
        auswahl.walIds = {site.wal};
        // The item of another supplier is not the old supplier's to give away.
        QCOMPARE(SupplierTransfer(site.db).tauschen(site.alt, site.neu, auswahl), 3);
        // Builds table and columns from a three-letter prefix: "Agr" reads Agr_KonId from AgrDaten
        // by Agr_Id.
        auto kon = [&](const QString &table, int id) {
            return count(site.db, QStringLiteral("select %1_KonId from %1Daten where %1_Id = ?").arg(table), {id});
        };
        QCOMPARE(kon("Agr", site.pumpe), site.neu);
        QCOMPARE(kon("Agr", site.halle), site.alt);
        QCOMPARE(kon("Agr", site.motor), site.alt);
        QCOMPARE(kon("Art", site.art2), site.neu);
        QCOMPARE(kon("Art", site.art1), site.alt);
        QCOMPARE(kon("Wal", site.wal), site.neu);
        QCOMPARE(kon("Wat", site.wat), site.alt);
        QCOMPARE(site.rows("KonDaten"), 2);

        // What was not selected is still with the old supplier: Halle and Motor, the belt, and the
        // yearly service.
        const TauschListen l = SupplierTransfer(site.db).listen(site.alt);
        QCOMPARE(l.aggregate.size(), 2);
        QCOMPARE(l.artikel.size(), 1);
        QCOMPARE(l.wartungen.size(), 1);
    }

    void failedTransferLeavesAll()
    {
        TransferSite site;
        // Blocks just the update of the tasks. The item and the article selected with it must stay
        // with the old supplier as well, which gives the full lists of 3, 2 and 2.
        failOn(site.db, "WatDaten", "update");
        TauschAuswahl auswahl;
        auswahl.agrIds = {site.halle};
        auswahl.artIds = {site.art1};
        auswahl.watIds = {site.wat};
        QVERIFY_THROWS_EXCEPTION(DbError, SupplierTransfer(site.db).tauschen(site.alt, site.neu, auswahl));
        const TauschListen l = SupplierTransfer(site.db).listen(site.alt);
        QCOMPARE(l.aggregate.size(), 3);
        QCOMPARE(l.artikel.size(), 2);
        QCOMPARE(l.wartungen.size(), 2);
    }
};

// Operations that write a row pointing at another find that other row in their writing
// transaction: a target deleted before, or by another workstation while they wait for its
// lock, is refused with "... von einem anderen Benutzer gelöscht" and nothing is written.
class TestTargetsCheckedOnWrite : public QObject
{
    Q_OBJECT
private:
    // Holds a source and a target of every kind: the item, article and order start with Alt AG and
    // Anna, while Neu AG and Beat are free to receive them.
    struct TargetSite : Site
    {
        int alt = insertRow(db, "KonDaten", {"Kon_Firma"}, {"Alt AG"});
        int neu = insertRow(db, "KonDaten", {"Kon_Firma"}, {"Neu AG"});
        int anna = insertRow(db, "MabDaten", {"Mab_Name"}, {"Anna"});
        int beat = insertRow(db, "MabDaten", {"Mab_Name"}, {"Beat"});
        int pumpe = item("Pumpe", 1, {alt}, {"Agr_KonId"});
        int art = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_KonId"}, {"Riemen", alt});
        int wal = order(pumpe, StatusOffen, at(1, 2), alt, anna);

        // What the operations may have written: the rows that point at the targets (the
        // articles as those of the new supplier, so that deleting the article is not counted).
        QString state()
        {
            // Puts everything the operations write into one line that can be compared as a whole.
            // The order shows company, staff member and status; a fresh site has Alt's id for agr,
            // art=0, status 1 and no purchase rows. A deleted order reads 0/0/0.
            return QStringLiteral("agr=%1 art=%2 wal=%3/%4/%5 bst=%6 bat=%7")
                .arg(count(db, "select Agr_KonId from AgrDaten where Agr_Id = ?", {pumpe}))
                .arg(count(db, "select count(*) from ArtDaten where Art_KonId = ?", {neu}))
                .arg(count(db, "select Wal_KonId from WalDaten where Wal_Id = ?", {wal}))
                .arg(count(db, "select Wal_MabId from WalDaten where Wal_Id = ?", {wal}))
                .arg(count(db, "select Wal_Status from WalDaten where Wal_Id = ?", {wal}))
                .arg(rows("BstDaten"))
                .arg(rows("BatDaten"));
        }
    };

    // Travels through the data tables as an int and is cast back in the test, so no meta type has
    // to be registered for it.
    enum Operation { Transfer, HandOver, MassPlanning, OrderFromSupplier, OrderArticle };

    // Runs one operation the way its callers do. The targets are Neu AG and Beat throughout, which
    // is what target() relies on when it names the row to remove.
    static void run(TargetSite &site, Operation op)
    {
        switch (op) {
        case Transfer: {
            TauschAuswahl auswahl;
            auswahl.agrIds = {site.pumpe};
            auswahl.artIds = {site.art};
            auswahl.walIds = {site.wal};
            SupplierTransfer(site.db).tauschen(site.alt, site.neu, auswahl);
            break;
        }
        case HandOver:
            DatabaseCleanup(site.db).zuordnen(site.anna, site.beat);
            break;
        case MassPlanning: {
            // Staff member and date each have a switch beside the value. Planning also moves the
            // order on, from status 1 to 2, as the expected state in presentTargetIsWritten_data
            // shows.
            PlanVorgaben v;
            v.mabId = site.beat;
            v.mabZuordnen = true;
            v.datum = QDate(2027, 7, 1);
            v.datumZuordnen = true;
            v.planen = true;
            WalMassenplanung(site.db).zuordnen(site.wal, v);
            break;
        }
        // Both cases make the same call, because an order points at two rows, the supplier and the
        // article. They differ only in which of these target() has removed beforehand.
        case OrderFromSupplier:
        case OrderArticle:
            // ArtBestellen works inside a transaction that the caller supplies, unlike the other
            // operations, which are called without one; retrying provides it.
            site.db.retrying([&](Tx &tx) { return TDBArt::ArtBestellen(tx, site.neu, site.art, 2); });
            break;
        }
    }

    // The row each operation points at: the new supplier, the staff member who takes over,
    // or the article ordered.
    static std::pair<QString, int> target(const TargetSite &site, Operation op)
    {
        if (op == OrderArticle)
            return {"ArtDaten", site.art};
        if (op == HandOver || op == MassPlanning)
            return {"MabDaten", site.beat};
        return {"KonDaten", site.neu};
    }

private slots:
    void goneTargetIsRefused_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<bool>("meanwhile");
        const std::pair<Operation, const char *> ops[] = {{Transfer, "supplier transfer to a supplier"},
                                                          {HandOver, "clean-up hand-over to a staff member"},
                                                          {MassPlanning, "mass planning onto a staff member"},
                                                          {OrderFromSupplier, "ordering from a supplier"},
                                                          {OrderArticle, "ordering an article"}};
        // Five operations with two ways of losing the target give ten rows.
        for (const auto &[op, name] : ops) {
            QTest::addRow("%s that does not exist", name) << int(op) << false;
            QTest::addRow("%s deleted by another workstation", name) << int(op) << true;
        }
    }

    void goneTargetIsRefused()
    {
        QFETCH(int, op);
        QFETCH(bool, meanwhile);
        const auto operation = Operation(op);
        TargetSite site;
        const auto [table, targetId] = target(site, operation);
        // A structured binding cannot be captured by a lambda before C++20, and the one below
        // needs the id, so it is copied into an ordinary variable.
        const int id = targetId;
        // The key follows from the table name: "KonDaten" gives "Kon_Id".
        const QString key = table.left(3) + "_Id";
        // Taken before the target is removed. The comparison at the end still works because the
        // state contains nothing of the target rows themselves.
        const QString before = site.state();
        const QString remove = QStringLiteral("delete from %1 where %2 = ?").arg(table, key);
        std::unique_ptr<OtherWorkstation> other;
        // Either the delete runs in a second connection's transaction, which the operation then
        // has to wait for, or the row is gone before the operation starts. The first case catches
        // a check made too early, outside the writing transaction.
        if (meanwhile)
            other = std::make_unique<OtherWorkstation>(site.tdb, [&](Tx &tx) { tx.exec(remove, {id}); });
        else
            site.db.exec(remove, {id});
        try {
            run(site, operation);
            QFAIL("written instead of refused");
        } catch (const DbError &e) {
            // Only the end of the message is compared, as its beginning differs with the kind of
            // row that is missing.
            QVERIFY2(e.message().endsWith("wurde inzwischen von einem anderen Benutzer gelöscht."),
                     qPrintable(e.message()));
        }
        // Ends the other workstation before the state is read. Without one the pointer is empty
        // and this does nothing.
        other.reset();
        QCOMPARE(site.state(), before);
    }

    // A clean-up on another workstation deletes a ticked work order while the transfer
    // waits for it: the order is gone, the transfer goes on with the other rows.
    void orderDeletedWhileTheTransferWaitsIsLeftOut()
    {
        TargetSite site;
        OtherWorkstation other(site.tdb, [&](Tx &tx) { tx.exec("delete from WalDaten where Wal_Id = ?", {site.wal}); });
        TauschAuswahl auswahl;
        auswahl.agrIds = {site.pumpe};
        auswahl.walIds = {site.wal};
        // Counts the item alone. A selected row that has vanished is skipped, whereas a vanished
        // target makes the whole operation fail.
        QCOMPARE(SupplierTransfer(site.db).tauschen(site.alt, site.neu, auswahl), 1);
        QCOMPARE(site.state(), QString("agr=%1 art=0 wal=0/0/0 bst=0 bat=0").arg(site.neu));
    }

    void presentTargetIsWritten_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("after");
        // The names stand for ids that are not known until the site exists. The transfer changes
        // the company of item, article and order; staff member and status of the order stay.
        QTest::newRow("supplier transfer") << int(Transfer) << "agr=neu art=1 wal=neu/anna/1 bst=0 bat=0";
        QTest::newRow("clean-up hand-over") << int(HandOver) << "agr=alt art=0 wal=alt/beat/1 bst=0 bat=0";
        QTest::newRow("mass planning") << int(MassPlanning) << "agr=alt art=0 wal=alt/beat/2 bst=0 bat=0";
        // One purchase order and one position are written. A row for OrderFromSupplier would only
        // repeat this one, since both run the same call.
        QTest::newRow("ordering") << int(OrderArticle) << "agr=alt art=0 wal=alt/anna/1 bst=1 bat=1";
    }

    void presentTargetIsWritten()
    {
        QFETCH(int, op);
        QFETCH(QString, after);
        TargetSite site;
        // Turns the names into the ids of this site, so "wal=alt/beat/1" becomes the two numbers
        // and the status. The replacements are digits and cannot form one of the other names.
        for (const auto &[name, id] : {std::pair{"alt", site.alt}, {"neu", site.neu}, {"anna", site.anna}, {"beat", site.beat}})
            after.replace(QString::fromLatin1(name), QString::number(id));
        run(site, Operation(op));
        QCOMPARE(site.state(), after);
    }
};

// The dialog on a site, with the clean-up right and a recorder for its boxes.
struct DialogSite : Site
{
    // MenTab is global, so it is copied in the initialiser list, before the body grants the right
    // in entry 30.
    DialogSite() : m_menTab(MenTab) { MenTab[30].MenRw = MenTab[30].MenRo = true; }
    // Puts the table back, including what a test changed in it meanwhile, so that the next test
    // starts with the rights it expects.
    ~DialogSite() { MenTab = m_menTab; }
    // A copy would restore the global table a second time, from a state that already contains the
    // granted right.
    DialogSite(const DialogSite &) = delete;
    DialogSite &operator=(const DialogSite &) = delete;

    // Shown on the tab, the backup warning answered.
    std::unique_ptr<TBerDatDlg> open(int tab)
    {
        // The caller owns the dialog and must declare it after the site, so that it is destroyed
        // while the database still exists.
        auto dlg = std::make_unique<TBerDatDlg>(db);
        dlg->show();
        QCoreApplication::processEvents();
        // The tab is changed after the first events have run, so that the backup warning has
        // appeared and is dropped below with the other early messages.
        dlg->PageControl1->setCurrentIndex(tab);
        // QVERIFY returns without a value and cannot be used in a function that returns the
        // dialog. The warning names the cause when the checks of the test then fail.
        if (!backgroundReadsEnded())
            qWarning("the clean-up's counts did not come");
        messages.messages.clear();
        return dlg;
    }

    // Stands in for the user. Without instructions the questions count as agreed to;
    // answerWith(No) holds for the next box and is then used up, as the second attempt in
    // articleShownAndDeleted shows.
    MessageRecorder messages;

private:
    ModuleTable m_menTab;
};

// Collects one column from top to bottom, which lets a test check content, order and number of
// rows in a single comparison.
QStringList column(const ListGrid *grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->text(r, c);
    return texts;
}

// Drives the dialog through its public widgets and slots. Values are read after
// backgroundReadsEnded where the dialog counts in the background.
class TestBerDatDlg : public QObject
{
    Q_OBJECT
private slots:
    void backupWarningOnce()
    {
        DialogSite site;
        TBerDatDlg dlg(site.db);
        dlg.show();
        QCoreApplication::processEvents();
        QCOMPARE(site.messages.texts(), QStringList{MessAlgText(82)});
        QCOMPARE(site.messages.messages.first().type, MsgType::Warning);
        // Showing the dialog again and activating it are the two events that could bring the
        // warning back.
        dlg.hide();
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QCoreApplication::processEvents();
        QCOMPARE(site.messages.texts().size(), 1);
        QCOMPARE(dlg.windowTitle(), QString(" Datenbank bereinigen"));
        QStringList tabs;
        for (int i = 0; i < dlg.PageControl1->count(); ++i)
            tabs << dlg.PageControl1->tabText(i);
        QCOMPARE(tabs, QStringList({"Zähler löschen", "Mitarbeiter tauschen", "Absenzen löschen", "Wartungen löschen",
                                    "Lieferanten tauschen", "Artikel löschen", "Lieferant löschen"}));
    }

    void readingsByAge()
    {
        DialogSite site;
        // One reading well past 30 days, one exactly on the cut-off and one of today. With 30 days
        // chosen that must give 1 to delete and 2 left.
        for (const QDateTime &d : {at(1, 1, 0, 0, 0, 2026), Stichtag30, Heute})
            insertRow(site.db, "ZwaDaten", {"Zwa_AgrId", "Zwa_Datum"}, {1, d});
        auto dlg = site.open(TBerDatDlg::SeiteZaehler);
        auto &z = dlg->Zaehler;
        QCOMPARE(z.Gesamt->text(), QString("3"));
        QCOMPARE(z.Aeltester->text(), QString("01.01.2026"));
        QCOMPARE(z.Nachher->text(), QString("3"));
        QVERIFY(!z.BtnLoeschen->isEnabled());

        z.Alter->setCurrentIndex(6); // "älter 30 Tage"
        // While the new age is counted, the figures of the old one are gone and nothing can
        // be deleted by them.
        QVERIFY(z.Loeschen->text().isEmpty());
        QVERIFY(!z.BtnLoeschen->isEnabled());
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(z.Loeschen->text(), QString("1"));
        QCOMPARE(z.Nachher->text(), QString("2"));
        QVERIFY(z.BtnLoeschen->isEnabled());
        // The delete is followed by a new count in the background, so the figures are not valid
        // until the reads have ended.
        QTest::mouseClick(z.BtnLoeschen, Qt::LeftButton);
        QVERIFY(backgroundReadsEnded());
        // The reading on the cut-off day was not counted and stays.
        QCOMPARE(site.rows("ZwaDaten"), 2);
        // The choice falls back to "keine" after a delete, which also switches the button off
        // again.
        QCOMPARE(z.Alter->currentText(), QString("keine"));
        QCOMPARE(z.Gesamt->text(), QString("2"));
        QCOMPARE(z.Nachher->text(), QString("2"));
        QCOMPARE(z.Aeltester->text(), QString("16.05.2027"));
        QVERIFY(!z.BtnLoeschen->isEnabled());

        z.Alter->setCurrentIndex(1); // "älter 2 Jahre": nothing that old
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(z.Loeschen->text(), QString("0"));
        QVERIFY(!z.BtnLoeschen->isEnabled());
        // This page deletes without asking; the count next to the button takes the place of a
        // question.
        QVERIFY(site.messages.texts().isEmpty());
    }

    void emptyArchiveShowsDashes()
    {
        DialogSite site;
        auto dlg = site.open(TBerDatDlg::SeiteAbsenzen);
        QCOMPARE(dlg->Absenzen.Gesamt->text(), QString("0"));
        QCOMPARE(dlg->Absenzen.Aeltester->text(), QString("--"));
    }

    void withoutRightNothingIsDeleted()
    {
        DialogSite site;
        // Withdrawn after the constructor granted it and before the dialog is built. The figures
        // may still be read, but nothing may be deleted.
        MenTab[30].MenRw = false;
        insertRow(site.db, "AbsDaten", {"Abs_MabId", "Abs_Ende"}, {1, at(1, 1, 0, 0, 0, 2026)});
        auto dlg = site.open(TBerDatDlg::SeiteAbsenzen);
        dlg->Absenzen.Alter->setCurrentIndex(6);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(dlg->Absenzen.Loeschen->text(), QString("1"));
        QVERIFY(!dlg->Absenzen.BtnLoeschen->isEnabled());
        // Calls the slot past the disabled button: the right has to be checked there too and not
        // just in the state of the button.
        dlg->AltbestandLoeschen(Archiv::Absenzen);
        QCOMPARE(site.rows("AbsDaten"), 1);
    }

    void staffMenu_data()
    {
        QTest::addColumn<QStringList>("staff");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("one") << QStringList{"Anna"} << QStringList{};
        // Anna is first by name and therefore selected when the page opens. The menu offers the
        // others, sorted, and not herself.
        QTest::newRow("three") << QStringList{"Carl", "Anna", "Beat"} << QStringList{"Beat", "Carl"};
    }
    void staffMenu()
    {
        QFETCH(QStringList, staff);
        DialogSite site;
        for (const QString &name : staff)
            insertRow(site.db, "MabDaten", {"Mab_Name"}, {name});
        auto dlg = site.open(TBerDatDlg::SeiteMitarbeiter);
        QCOMPARE(dlg->LBMab->currentItem()->text(), QString("Anna"));
        // The menu is built on demand; without this call its entries would not reflect the current
        // selection.
        dlg->PmMabAktualisieren();
        QStringList offered;
        for (QAction *a : dlg->MabZuordnen->actions())
            offered << a->text();
        QTEST(offered, "offered");
        QCOMPARE(dlg->MabZuordnen->isEnabled(), staff.size() > 1);
    }

    // The staff member's orders and absences divide the grids' width: nothing to scroll
    // sideways, however long their texts.
    void staffGridsNeedNoSidewaysScrolling()
    {
        DialogSite site;
        const int anna = insertRow(site.db, "MabDaten", {"Mab_Name"}, {"Anna"});
        // Thirty rows with long names strain both directions: the texts ask for wide columns, and
        // a vertical scroll bar takes width away from them.
        for (int i = 1; i <= 30; ++i)
            site.order(site.item(QStringLiteral("Umwälzpumpe Heizkreis Nord Gebäude %1 Untergeschoss").arg(i)),
                       StatusErledigt, at(2, 1), {}, anna);
        auto dlg = site.open(TBerDatDlg::SeiteMitarbeiter);
        // Column widths depend on the final size of the window, so the test waits for it to be on
        // screen and then a little longer for the layout to settle.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QTest::qWait(50);
        for (ListGrid *grid : {dlg->SgMWal, dlg->SgMAbs}) {
            int shown = 0;
            for (int c = 0; c < 3; ++c)
                shown += grid->columnWidth(c);
            QVERIFY2(shown <= grid->viewport()->width(), qPrintable(grid->objectName()));
            QVERIFY2(!grid->horizontalScrollBar()->isVisible(), qPrintable(grid->objectName()));
        }
    }

    void handOverAndDeleteAbsences()
    {
        DialogSite site;
        const int anna = insertRow(site.db, "MabDaten", {"Mab_Name"}, {"Anna"});
        const int beat = insertRow(site.db, "MabDaten", {"Mab_Name"}, {"Beat"});
        site.order(site.item("Pumpe"), StatusErledigt, at(2, 1), {}, anna);
        insertRow(site.db, "AbsDaten", {"Abs_MabId", "Abs_Typ", "Abs_Start", "Abs_Text"}, {anna, 0, at(3, 1), "Ferien"});
        auto dlg = site.open(TBerDatDlg::SeiteMitarbeiter);
        QCOMPARE(dlg->SgMWal->value(0, 0), QVariant(QDate(2027, 2, 1)));
        QCOMPARE(column(dlg->SgMAbs, 1), QStringList{"Ferien"});

        // Declined first: the question names both people, and Anna keeps her order.
        site.messages.answerWith(MsgButton::No);
        dlg->Zuordnen(beat, "Beat");
        QCOMPARE(site.messages.texts(), QStringList{MessAlgText(21, "Anna", "Beat")});
        QCOMPARE(dlg->SgMWal->rowCount(), 1);

        dlg->PmMabAktualisieren();
        // Beat is the only other staff member, so his entry is the first. This time the question
        // is agreed to, and the lists of Anna, who is still selected, become empty.
        dlg->MabZuordnen->actions().first()->trigger();
        QCOMPARE(dlg->SgMWal->rowCount(), 0);
        QCOMPARE(dlg->SgMAbs->rowCount(), 0);
        // The list is sorted by name, so row 1 is Beat, who now has both rows.
        dlg->LBMab->setCurrentRow(1);
        QCOMPARE(dlg->SgMWal->rowCount(), 1);
        QCOMPARE(dlg->SgMAbs->rowCount(), 1);

        dlg->AbsenzenLoeschen();
        QCOMPARE(site.messages.texts().last(), MessAlgText(20, "Beat"));
        QCOMPARE(dlg->SgMAbs->rowCount(), 0);
        QCOMPARE(site.rows("AbsDaten"), 0);
        QCOMPARE(site.rows("WalDaten"), 1);
    }

    void doneOrdersTickedAndDeleted()
    {
        DialogSite site;
        const int pumpe = site.item("Pumpe");
        const int kessel = site.item("Kessel");
        // Opened before any order exists, to see the empty state: no number in the heading and a
        // disabled button.
        auto dlg = site.open(TBerDatDlg::SeiteWartungen);
        QCOMPARE(dlg->SgWal->rowCount(), 0);
        QCOMPARE(dlg->SgWal->headerText(0, TBerDatDlg::WalWartung), QString("Wartungen"));
        QVERIFY(!dlg->BtnWalLoeschen->isEnabled());

        const int a = site.order(pumpe, StatusErledigt, at(1, 5));
        const int b = site.order(kessel, StatusErledigt, at(1, 6));
        const int c = site.order(pumpe, StatusErledigt, at(1, 7));
        site.order(pumpe, StatusErledigt, at(6, 15));
        // Changing the date reloads the list. The order of 15 June is not before 1 June, so 3 of
        // the 4 orders appear.
        dlg->Ed2->setDate(QDate(2027, 6, 1));
        QCOMPARE(dlg->SgWal->headerText(0, TBerDatDlg::WalWartung), QString("Wartungen (ungefiltert3)"));
        QCOMPARE(column(dlg->SgWal, TBerDatDlg::WalAggregat), QStringList({"Pumpe", "Kessel", "Pumpe"}));

        // Part of a name in lower case is enough to find "Pumpe". The heading counts without the
        // filter, the grid shows 2 rows.
        dlg->Ed4->setText("pum");
        dlg->WalFilter();
        QCOMPARE(dlg->SgWal->rowCount(), 2);
        // Ticks the visible rows only. The order for "Kessel" is filtered out and must survive the
        // delete, although it is done and old enough.
        dlg->SichtbareWaehlen(true);
        dlg->MarkierteLoeschen();
        QCOMPARE(site.messages.texts(), QStringList{MessAlgText(24, "2")});
        QCOMPARE(count(site.db, "select count(*) from WalDaten where Wal_Id in (?, ?)", {a, c}), 0);
        QCOMPARE(count(site.db, "select count(*) from WalDaten where Wal_Id = ?", {b}), 1);
        // Left are the order for "Kessel" and the one of 15 June, which was not in the list.
        QCOMPARE(site.rows("WalDaten"), 2);
        QVERIFY(dlg->PB1->isHidden());
        QCOMPARE(dlg->SgWal->headerText(0, TBerDatDlg::WalWartung), QString("Wartungen (ungefiltert1)"));
    }

    void failedDeleteShowsMessage()
    {
        DialogSite site;
        const int walId = site.order(site.item("Pumpe"), StatusErledigt, at(1, 5));
        // The trigger reacts to deletes, so the row can still be inserted afterwards. Without that
        // row the delete would find nothing in WfbDaten and succeed.
        failOn(site.db, "WfbDaten", "delete");
        insertRow(site.db, "WfbDaten", {"Wfb_WalId"}, {walId});
        auto dlg = site.open(TBerDatDlg::SeiteWartungen);
        dlg->SichtbareWaehlen(true);
        dlg->MarkierteLoeschen();
        // The question before the delete and the error after it.
        QCOMPARE(site.messages.texts().size(), 2);
        QVERIFY(site.messages.texts().last().startsWith(MessAlgText(3)));
        QCOMPARE(site.messages.messages.last().type, MsgType::Error);
        QCOMPARE(site.rows("WalDaten"), 1);
        // The order was not deleted and therefore has to stay in the list.
        QCOMPARE(dlg->SgWal->rowCount(), 1);
    }

    void articleShownAndDeleted()
    {
        DialogSite site;
        const int artId = insertRow(site.db, "ArtDaten", {"Art_Bezeichnung", "Art_TechBez"}, {"Keilriemen", "SPZ"});
        site.item("Lüfter", 1, {artId, "L-1"}, {"Agr_ArtId", "Agr_BenAdr"});
        // Enough to make the article a stock article, which ticks CbLager and so lets the delete
        // take this row as well.
        insertRow(site.db, "LagDaten", {"Lag_ArtId"}, {artId});
        auto dlg = site.open(TBerDatDlg::SeiteArtikel);
        QVERIFY(!dlg->BtnArtLoeschen->isEnabled());
        dlg->ArtikelZeigen(artId);
        QCOMPARE(dlg->ArtFelder[1]->text(), QString("Keilriemen"));
        QCOMPARE(dlg->ArtFelder[2]->text(), QString("SPZ"));
        QVERIFY(dlg->CbLager->isChecked());
        QVERIFY(dlg->BtnArtLoeschen->isEnabled());
        QCOMPARE(column(dlg->SgArt, 0), QStringList{"Lüfter"});
        QCOMPARE(column(dlg->SgArt, 1), QStringList{"L-1"});
        QCOMPARE(column(dlg->SgArt, 3), QStringList{"X"});

        // Applies to the first attempt. The second is agreed to, so the same question is recorded
        // twice and the article is deleted just once.
        site.messages.answerWith(MsgButton::No);
        dlg->ArtikelLoeschen();
        QCOMPARE(site.rows("ArtDaten"), 1);
        dlg->ArtikelLoeschen();
        QCOMPARE(site.messages.texts(), QStringList(2, MessAlgText(80, "Keilriemen")));
        QCOMPARE(site.rows("ArtDaten"), 0);
        QCOMPARE(site.rows("LagDaten"), 0);
        // The dialog must forget the deleted article: no id, empty fields, an empty list and a
        // disabled button, so that it cannot be deleted again.
        QCOMPARE(dlg->artId(), 0);
        QVERIFY(dlg->ArtFelder[1]->text().isEmpty());
        QVERIFY(!dlg->BtnArtLoeschen->isEnabled());
        QCOMPARE(dlg->SgArt->rowCount(), 0);
    }

    void companyShownAndDeleted()
    {
        DialogSite site;
        const int konId = insertRow(site.db, "KonDaten", {"Kon_Firma", "Kon_Plz", "Kon_Ort"}, {"Kälte AG", "8000", "Zürich"});
        const int agr = site.item("Kältemaschine", 1, {konId}, {"Agr_KonId"});
        auto dlg = site.open(TBerDatDlg::SeiteLieferant);
        dlg->LieferantZeigen(konId);
        QCOMPARE(dlg->KonFelder[0]->text(), QString("Kälte AG"));
        QCOMPARE(dlg->KonFelder[3]->text(), QString("8000 Zürich"));
        QCOMPARE(column(dlg->SgKon, 1), QStringList{"X"});
        // Agreed to at once; the item stays and loses its reference, and the page empties as it
        // does for an article.
        dlg->LieferantLoeschen();
        QCOMPARE(site.messages.texts(), QStringList{MessAlgText(81, "Kälte AG")});
        QCOMPARE(site.rows("KonDaten"), 0);
        QVERIFY(isNullValue(site.db.value("select Agr_KonId from AgrDaten where Agr_Id = ?", {agr})));
        QVERIFY(!dlg->BtnKonLoeschen->isEnabled());
        QCOMPARE(dlg->SgKon->rowCount(), 0);
    }

    void supplierTransferInFrame()
    {
        DialogSite site;
        const int alt = insertRow(site.db, "KonDaten", {"Kon_Firma", "Kon_Strasse", "Kon_Plz", "Kon_Ort"},
                                  {"Alt AG", "Weg 1", "3000", "Bern"});
        const int neu = insertRow(site.db, "KonDaten", {"Kon_Firma", "Kon_Strasse", "Kon_Plz", "Kon_Ort"},
                                  {"Neu AG", "Gasse 2", "4000", "Basel"});
        site.item("Pumpe", 1, {alt}, {"Agr_KonId"});
        insertRow(site.db, "ArtDaten", {"Art_Bezeichnung", "Art_KonId"}, {"Filter", alt});
        auto dlg = site.open(TBerDatDlg::SeiteLieferanten);
        TLifTauFrm *f = dlg->LifTauFrm1;
        QVERIFY(f->GB3->isVisible());
        QVERIFY(!f->GB4->isVisible());
        QVERIFY(!f->GB5->isVisible());
        QVERIFY(!f->BtnTauschen->isEnabled());

        // Passes what the selection dialog would return, so the test does not have to open it.
        f->AlterLieferant({TKonAusDlg::Gewaehlt, alt});
        QCOMPARE(f->EdAlt->text(), QString("Alt AG;  Weg 1;  3000 Bern"));
        QCOMPARE(column(f->SgLAgr, TLifTauFrm::AgrHierarchie), QStringList{"Gesamtanlage"});
        QCOMPARE(column(f->SgLArt, TLifTauFrm::ArtBezeichnung), QStringList{"Filter"});
        QVERIFY(f->GB4->isVisible());
        // The old supplier has an item and an article but no maintenance, and the third group
        // stays hidden accordingly.
        QVERIFY(!f->GB5->isVisible());
        f->Selektieren(f->SgLArt, true);
        QVERIFY(!f->BtnTauschen->isEnabled()); // no new supplier yet

        f->NeuerLieferant({TKonAusDlg::Gewaehlt, neu});
        QVERIFY(f->BtnTauschen->isEnabled());
        // Cancelling the picker forgets the new supplier, not only its text.
        f->NeuerLieferant({TKonAusDlg::Abgebrochen, neu});
        QVERIFY(f->EdNeu->text().isEmpty());
        QCOMPARE(f->neueKonId(), 0);
        QVERIFY(!f->BtnTauschen->isEnabled());
        // The handler is called directly although the button is disabled. Without a new supplier
        // it must change nothing, so the article is still with the old one.
        f->BtnTauschenClick();
        QCOMPARE(count(site.db, "select count(*) from ArtDaten where Art_KonId = ?", {alt}), 1);

        f->NeuerLieferant({TKonAusDlg::Gewaehlt, neu});
        // The tick on the article from further up still holds, so item and article together make
        // the 2 in the question.
        f->Selektieren(f->SgLAgr, true);
        f->BtnTauschenClick();
        QCOMPARE(site.messages.texts(), QStringList{MessArtText(150, "2", "Neu AG;  Gasse 2;  4000 Basel")});
        QCOMPARE(count(site.db, "select count(*) from AgrDaten where Agr_KonId = ?", {neu}), 1);
        QCOMPARE(count(site.db, "select count(*) from ArtDaten where Art_KonId = ?", {neu}), 1);
        // Everything moved: only the (empty) item list is left.
        QCOMPARE(f->SgLAgr->rowCount(), 0);
        QVERIFY(f->GB3->isVisible());
        QVERIFY(!f->GB4->isVisible());
        QVERIFY(!f->BtnTauschen->isEnabled());
        // The new supplier stays chosen for a further transfer; the button is disabled because
        // nothing is left to tick.
        QCOMPARE(f->neueKonId(), neu);
    }
};

// Each test class has to be named here to be run. One that is missing still compiles, and its
// tests are silently left out.
VEXA_TEST_MAIN(TestCleanupHistory, TestCleanupStaff, TestCleanupOrders, TestCleanupArticle, TestCleanupCompany,
               TestSupplierTransfer, TestTargetsCheckedOnWrite, TestBerDatDlg)

#include "tst_cleanup.moc"
