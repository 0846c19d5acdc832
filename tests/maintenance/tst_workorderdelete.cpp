/*
 * Tests two separate parts of work order handling. Terminampel is checked with a table of due,
 * latest, execution and current dates and the image number expected for them. For WorkOrderDelete
 * each test builds a fresh Site, adds orders, calls loeschen() and reads rows, stock or the
 * maintenance task back from the database. loeschen() takes the order id, a flag that makes it
 * refuse planned orders, a flag that asks to set the task back to the remaining orders, and an
 * optional setting that lets a later execution count instead of the due date.
 */
#include "ArtListStore.h"
#include "Terminampel.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WorkOrderDelete.h"
#include "WorkOrderRules.h"

namespace {

// The year comes last with a default, so only a date outside 2027 has to spell out all arguments,
// as at(12, 31, 0, 0, 2026) does.
QDateTime at(int m, int d, int hour = 0, int minute = 0, int year = 2027)
{
    return QDateTime(QDate(year, m, d), QTime(hour, minute));
}

// One item with a time task (every 30 days) and a counter task (every 500 h), and a stocked
// article with 8 pieces at one location.
struct Site
{
    // The initializers run from top to bottom, and later inserts use the ids of earlier ones: the
    // tasks need agrId, lagId needs artId, and lasId needs lagId and laoId. Moving a member above
    // one it uses would insert an undefined id.
    TestDatabase tdb;
    Db &db = tdb.db();
    int agrId = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {1, "Pumpe 3"});
    // The dates fit the interval from the start: 1 April plus 30 days is 1 May.
    int zeitWat = insertRow(db, "WatDaten",
                            {"Wat_AgrId", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_LWartDatum", "Wat_NWartDatum"},
                            {agrId, 2, 30, at(4, 1), at(5, 1)});
    // This task has two due points, a reading and a date: 1700 + 500 = 2200, and 1 April plus 60
    // days is 31 May.
    int zaehlerWat = insertRow(db, "WatDaten",
                               {"Wat_AgrId", "Wat_IntvTyp", "Wat_IntvStd", "Wat_IntvZeit", "Wat_LWartStd",
                                "Wat_NWartStd", "Wat_LWartDatum", "Wat_NWartDatum"},
                               {agrId, 1, 500, 60, 1700, 2200, at(4, 1), at(5, 31)});
    int artId = insertRow(db, "ArtDaten", {"Art_Bezeichnung"}, {"Keilriemen"});
    int lagId = insertRow(db, "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {artId, 8.0});
    int laoId = insertRow(db, "LaoDaten", {"Lao_Bezeichnung"}, {"Regal 1"});
    int lasId = insertRow(db, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, laoId, 8.0});

    // A watId of 0 is written as null, which gives an order without a task. An omitted ist or
    // stand is null as well.
    int order(int watId, int status, const QVariant &soll, const QVariant &ist = {}, const QVariant &stand = {})
    {
        return insertRow(db, "WalDaten",
                         {"Wal_WatId", "Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_SollDatum", "Wal_IstDatum",
                          "Wal_Zaehlerstand"},
                         {watId ? QVariant(watId) : QVariant(), agrId, status, 1, soll, ist, stand});
    }

    // An order with every kind of dependent row and 3 parts taken from stock.
    int fullOrder(int status)
    {
        // The order starts open whatever status was asked for, and the final status is written
        // directly into the row after the parts are saved. So the 3 pieces leave the stock in
        // every case, 8 down to 5, and only the status decides what deleting does with them.
        const int walId = order(zeitWat, StatusOffen, at(5, 1));
        insertRow(db, "WfbDaten", {"Wfb_WalId", "Wfb_Bezeichnung"}, {walId, "Rückmeldung"});
        insertRow(db, "WabDaten", {"Wab_WalId", "Wab_Bezeichnung"}, {walId, "Beschreibung"});
        insertRow(db, "WlaDaten", {"Wla_WalId", "Wla_Bezeichnung"}, {walId, "Filter prüfen"});
        insertRow(db, "WfdDaten", {"Wfd_WalId", "Wfd_Bezeichnung"}, {walId, "Prüfbericht"});
        insertRow(db, "AbsDaten", {"Abs_WalId", "Abs_Typ", "Abs_Start", "Abs_Ende"}, {walId, 15, at(5, 1, 8), at(5, 1, 9)});
        ArtListStore(db, ArtListTyp::ERS).save(walId, {ArtListEntry{artId, 3, {}, 12.5}}, true);
        db.exec("update WalDaten set Wal_Status = ? where Wal_Id = ?", {status, walId});
        return walId;
    }

    // Table and column names cannot be bound as parameters, so they are placed into the text; the
    // id is bound.
    int rows(const QString &table, const QString &column, int walId)
    {
        return db.value(QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, column), {walId}).toInt();
    }
    // The stock at the location, while total() reads the sum kept at the article. With a single
    // location both must stay equal after each booking.
    double stock() { return db.value("select Las_Bestand from LasDaten where Las_Id = ?", {lasId}).toDouble(); }
    double total() { return db.value("select Lag_Bestand from LagDaten where Lag_Id = ?", {lagId}).toDouble(); }
    // The result is dereferenced unchecked, so watId must belong to an existing task.
    DbRow task(int watId) { return *db.row("select * from WatDaten where Wat_Id = ?", {watId}); }
};

} // namespace

class TestTerminampel : public QObject
{
    Q_OBJECT
private slots:
    void lights_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QDateTime>("soll");
        QTest::addColumn<QDateTime>("max");
        QTest::addColumn<QDateTime>("ist");
        QTest::addColumn<QDateTime>("jetzt");
        QTest::addColumn<int>("bild");

        const auto life = int(AmpelArt::Lebenslauf);
        // From 1 to 29 January there are 28 days: 8 January is 7 of 28 and gives image 13, 22
        // January is 21 of 28 and gives 15. The current time, 1 June, lies far beyond the latest
        // day, so a result of 13 also shows that an existing execution date is used in its place.
        const QDateTime jan1 = at(1, 1), jan29 = at(1, 29), noon = at(6, 1, 12);
        QTest::newRow("life: executed 8 Jan") << life << jan1 << jan29 << at(1, 8) << noon << 13;
        // Execution on the due day gives 17, the same image as after the latest day, while one day
        // before the due day gives 12.
        QTest::newRow("life: executed on the due day") << life << jan1 << jan29 << jan1 << noon << 17;
        QTest::newRow("life: executed after the latest day") << life << jan1 << jan29 << at(1, 30) << noon << 17;
        QTest::newRow("life: executed before the due day") << life << jan1 << jan29 << at(12, 31, 0, 0, 2026) << noon
                                                           << 12;
        QTest::newRow("life: no latest date") << life << jan1 << QDateTime() << at(1, 8) << noon << 12;
        QTest::newRow("life: open, measured from today") << life << jan1 << jan29 << QDateTime() << at(1, 22, 23)
                                                         << 15;
        // Latest and due time fall on the same date here, so there is no whole day between them to
        // take a share of.
        QTest::newRow("life: latest on the due day") << life << jan1 << at(1, 1, 18) << jan1 << noon << 17;

        const auto over = int(AmpelArt::Uebersicht);
        // From 1 to 11 March there are 10 days: 2 March is 10 % and gives 30, 4 March 30 % and 31,
        // 7 March 60 % and 32, 9 March 80 % and 33. After the latest day it is 34, and so it is on
        // the due day itself.
        const QDateTime mar1 = at(3, 1), mar11 = at(3, 11);
        QTest::newRow("overview: on the due day") << over << mar1 << mar11 << mar1 << noon << 34;
        QTest::newRow("overview: 2 Mar") << over << mar1 << mar11 << at(3, 2) << noon << 30;
        QTest::newRow("overview: 4 Mar") << over << mar1 << mar11 << at(3, 4) << noon << 31;
        QTest::newRow("overview: 7 Mar") << over << mar1 << mar11 << at(3, 7) << noon << 32;
        QTest::newRow("overview: 9 Mar") << over << mar1 << mar11 << at(3, 9) << noon << 33;
        QTest::newRow("overview: 12 Mar") << over << mar1 << mar11 << at(3, 12) << noon << 34;
        QTest::newRow("overview: 28 Feb") << over << mar1 << mar11 << at(2, 28) << noon << 30;
        // Without a latest date there is no span to measure. Each kind then has a fixed image: 29
        // here, 12 for life and 7 for planning.
        QTest::newRow("overview: no latest date") << over << mar1 << QDateTime() << at(3, 4) << noon << 29;
        QTest::newRow("overview: open, measured from now") << over << mar1 << mar11 << QDateTime() << at(3, 9, 10)
                                                           << 33;
        QTest::newRow("overview: latest on the due day") << over << mar1 << at(3, 1, 17) << mar1 << noon << 34;

        const auto plan = int(AmpelArt::Planung);
        const QDateTime mar29 = at(3, 29);
        QTest::newRow("planning: 8 Mar 10:00") << plan << mar1 << mar29 << QDateTime() << at(3, 8, 10) << 31;
        QTest::newRow("planning: 30 Mar") << plan << mar1 << mar29 << QDateTime() << at(3, 30, 10) << 34;
        QTest::newRow("planning: 28 Feb") << plan << mar1 << mar29 << QDateTime() << at(2, 28, 10) << 30;
        QTest::newRow("planning: no latest date") << plan << mar1 << QDateTime() << QDateTime() << at(3, 8) << 7;
        // If the execution on 30 March counted, the result would be 34 as in the row for that day.
        // Planning looks at the current time only, so it stays 31.
        QTest::newRow("planning: execution date ignored") << plan << mar1 << mar29 << at(3, 30) << at(3, 8, 10)
                                                          << 31;
    }
    void lights()
    {
        // The kind travels through the table as an int and is turned back into AmpelArt for the
        // call.
        QFETCH(int, art);
        QFETCH(QDateTime, soll);
        QFETCH(QDateTime, max);
        QFETCH(QDateTime, ist);
        QFETCH(QDateTime, jetzt);
        QTEST(Terminampel(AmpelArt(art), soll, max, ist, jetzt), "bild");
    }
};

class TestWorkOrderDelete : public QObject
{
    Q_OBJECT
private slots:
    void dependentRowsGo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("stock");
        QTest::newRow("open: parts go back") << int(StatusOffen) << 8.0;
        QTest::newRow("planned: parts go back") << int(StatusGeplant) << 8.0;
        QTest::newRow("printed: parts go back") << int(StatusGedruckt) << 8.0;
        QTest::newRow("done: parts stay used") << int(StatusErledigt) << 5.0;
    }
    void dependentRowsGo()
    {
        QFETCH(int, status);
        Site site;
        const int walId = site.fullOrder(status);
        const int other = site.fullOrder(StatusErledigt);
        // Two full orders took 3 pieces each: 8 - 3 - 3 = 2.
        QCOMPARE(site.stock(), 2.0);

        // With the first flag false, planned orders are deleted too; plannedRefused() shows the
        // other setting.
        QCOMPARE(WorkOrderDelete(site.db).loeschen(walId, false, false, {}), WorkOrderDelete::Ergebnis::Geloescht);

        QCOMPARE(site.rows("WalDaten", "Wal_Id", walId), 0);
        // The other order must keep its one row in each of the six tables, so a delete that is not
        // limited to walId would be noticed.
        for (const auto &[table, column] : {std::pair{"WfbDaten", "Wfb_WalId"}, {"WabDaten", "Wab_WalId"},
                                            {"WlaDaten", "Wla_WalId"}, {"WfdDaten", "Wfd_WalId"},
                                            {"AbsDaten", "Abs_WalId"}, {"ErsDaten", "Ers_WalId"}}) {
            QCOMPARE(site.rows(table, column, walId), 0);
            QCOMPARE(site.rows(table, column, other), 1);
        }
        // The other order still holds 3 pieces, which are added back for the comparison: 5 + 3 = 8
        // if the deleted order returned its parts, 2 + 3 = 5 if they stay used.
        QTEST(site.stock() + 3, "stock");
        QCOMPARE(site.total(), site.stock());
    }

    // A refusal must leave everything as it was: the order, its parts list and the stock of 8 - 3
    // = 5.
    void plannedRefused()
    {
        Site site;
        const int walId = site.fullOrder(StatusGeplant);
        QCOMPARE(WorkOrderDelete(site.db).loeschen(walId, true, true, 1), WorkOrderDelete::Ergebnis::Geplant);
        QCOMPARE(site.rows("WalDaten", "Wal_Id", walId), 1);
        QCOMPARE(site.rows("ErsDaten", "Ers_WalId", walId), 1);
        QCOMPARE(site.stock(), 5.0);
        // No order has this id, and that must be told apart from both a refusal and a successful
        // delete.
        QCOMPARE(WorkOrderDelete(site.db).loeschen(walId + 100, true, true, 1),
                 WorkOrderDelete::Ergebnis::NichtGefunden);
    }

    void rollBack_data()
    {
        QTest::addColumn<bool>("zaehler");
        // A QVariant, so that a row can leave the setting out. rollBack() turns that into an empty
        // optional, which is expected to act like 0: the due date counts.
        QTest::addColumn<QVariant>("p40");
        QTest::addColumn<bool>("emptyInterval");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QDateTime>("next");
        QTest::addColumn<int>("lastReading");
        // Compared for counter tasks only; the 0 in the rows of the time task is never looked at.
        QTest::addColumn<int>("nextReading");

        // Once the order of 1 April is gone, the one due on 1 March is the latest: plus 30 days
        // gives 31 March. It has no reading, so the task gets 0.
        QTest::newRow("latest due order") << false << QVariant() << false << at(3, 1) << at(3, 31) << 0 << 0;
        // The order due on 15 February was executed on 5 March at 9:00, later than 1 March. The
        // last date keeps that time, while the next one, 30 days on, is 4 April at midnight.
        QTest::newRow("executed later, dynamic") << false << QVariant(1) << false << at(3, 5, 9) << at(4, 4) << 1350
                                                 << 0;
        QTest::newRow("executed later, not dynamic") << false << QVariant(0) << false << at(3, 1) << at(3, 31) << 0
                                                     << 0;
        QTest::newRow("empty interval: 30 days") << false << QVariant() << true << at(3, 1) << at(3, 31) << 0 << 0;
        // 1 March plus 60 days is 30 April, and 1200 + 500 = 1700.
        QTest::newRow("counter task gets its next reading") << true << QVariant() << false << at(3, 1) << at(4, 30)
                                                            << 1200 << 1700;
        // Date and reading both come from the executed order: 5 March plus 60 days is 4 May, and
        // 1350 + 500 = 1850.
        QTest::newRow("counter task, dynamic") << true << QVariant(1) << false << at(3, 5, 9) << at(5, 4) << 1350
                                               << 1850;
    }
    void rollBack()
    {
        QFETCH(bool, zaehler);
        QFETCH(QVariant, p40);
        QFETCH(bool, emptyInterval);
        Site site;
        const int watId = zaehler ? site.zaehlerWat : site.zeitWat;
        if (emptyInterval)
            site.db.exec("update WatDaten set Wat_IntvZeit = null where Wat_Id = ?", {watId});
        const QVariant stand = zaehler ? QVariant(1200.0) : QVariant();
        // Three orders remain after the delete. They are not inserted by due date, so taking the
        // highest remaining id would wrongly pick the one due on 15 February.
        site.order(watId, StatusErledigt, at(2, 1), at(2, 2), zaehler ? QVariant(700.0) : QVariant());
        site.order(watId, StatusOffen, at(3, 1), {}, stand);
        site.order(watId, StatusErledigt, at(2, 15), at(3, 5, 9), QVariant(1350.0));
        const int walId = site.order(watId, StatusOffen, at(4, 1));
        const std::optional<int> dynamisch = p40.isValid() ? std::optional<int>(p40.toInt()) : std::nullopt;

        WorkOrderDelete(site.db).loeschen(walId, true, true, dynamisch);

        const DbRow task = site.task(watId);
        QTEST(task["Wat_LWartDatum"].toDateTime(), "last");
        QTEST(task["Wat_NWartDatum"].toDateTime(), "next");
        QTEST(task["Wat_LWartStd"].toInt(), "lastReading");
        // For an empty interval the 30 days are not only used in the calculation but also stored
        // in the task.
        QCOMPARE(task["Wat_IntvZeit"].toInt(), emptyInterval ? 30 : zaehler ? 60 : 30);
        if (zaehler)
            QTEST(task["Wat_NWartStd"].toInt(), "nextReading");
    }

    // The counter due point stays when the latest order carries no reading.
    void rollBackWithoutReadingKeepsNextReading()
    {
        Site site;
        site.order(site.zaehlerWat, StatusOffen, at(3, 1));
        const int walId = site.order(site.zaehlerWat, StatusOffen, at(4, 1));
        WorkOrderDelete(site.db).loeschen(walId, true, true, {});
        const DbRow task = site.task(site.zaehlerWat);
        // The missing reading replaces 1700 by 0, but the next one is not recalculated from it;
        // that would give 0 + 500 = 500.
        QCOMPARE(task["Wat_LWartStd"].toInt(), 0);
        QCOMPARE(task["Wat_NWartStd"].toInt(), 2200);
    }

    // A reading with a fraction becomes the task's whole number as completion and
    // generation take it: to the nearest.
    void rollBackReadingAsWholeNumber()
    {
        Site site;
        site.order(site.zaehlerWat, StatusOffen, at(3, 1), {}, QVariant(1180.7));
        const int walId = site.order(site.zaehlerWat, StatusOffen, at(4, 1));
        WorkOrderDelete(site.db).loeschen(walId, true, true, {});
        const DbRow task = site.task(site.zaehlerWat);
        // Rounding comes before the interval is added: 1180.7 becomes 1181, plus 500 is 1681.
        // Cutting off the fraction would give 1180 and 1680.
        QCOMPARE(task["Wat_LWartStd"].toInt(), 1181);
        QCOMPARE(task["Wat_NWartStd"].toInt(), 1681);
    }

    // Each row lacks one condition for the reset: the caller asks for it, the deleted order is not
    // done, and another order of the task remains. The order itself is deleted in all three.
    void taskLeftAlone_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("zuruecksetzen");
        QTest::addColumn<bool>("otherOrder");
        QTest::newRow("declined") << int(StatusOffen) << false << true;
        QTest::newRow("done order") << int(StatusErledigt) << true << true;
        QTest::newRow("no other order") << int(StatusOffen) << true << false;
    }
    void taskLeftAlone()
    {
        QFETCH(int, status);
        QFETCH(bool, zuruecksetzen);
        QFETCH(bool, otherOrder);
        Site site;
        if (otherOrder)
            site.order(site.zeitWat, StatusOffen, at(3, 1));
        const int walId = site.order(site.zeitWat, status, at(4, 1), at(4, 2));
        QCOMPARE(WorkOrderDelete(site.db).loeschen(walId, false, zuruecksetzen, 1),
                 WorkOrderDelete::Ergebnis::Geloescht);
        const DbRow task = site.task(site.zeitWat);
        // These are the dates Site starts with. A reset to the order of 1 March would have left 1
        // March and 31 March.
        QCOMPARE(task["Wat_LWartDatum"].toDateTime(), at(4, 1));
        QCOMPARE(task["Wat_NWartDatum"].toDateTime(), at(5, 1));
    }
};

VEXA_TEST_MAIN(TestTerminampel, TestWorkOrderDelete)
#include "tst_workorderdelete.moc"
