/*
 * Checks how open work orders are planned as staff appointments and set open again, from the plain
 * rules through the database to the planner window. Tests that need data build a Site, which fills
 * a private database and points the globals DM1 and DBMab at its own modules until it is
 * destroyed. They then act through WalPlanung, OffenePortionen or the TWalZuoDlg window and read
 * the tables back, so order, appointment and stock are judged by what was stored. Where the
 * current time matters, a FixedClock is set before the window opens or the list is read. Lists
 * filled in the background are compared only after backgroundReadsEnded.
 */
#include "AllRights.h"
#include "BackgroundRead.h"
#include "DBVexaProf.h"
#include "DayPlanner.h"
#include "DmMabDb.h"
#include "FixedClock.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "ModuleWindowOpener.h"
#include "OtherWorkstation.h"
#include "StatementPlans.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "WalPlanung.h"
#include "WalZuoDialog.h"
#include "WinColor.h"
#include "WorkOrderRules.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// The planned day; Jetzt lies on the day before it, so orders due on Tag are not yet due at that
// clock.
const QDate Tag(2026, 3, 9);
const QDateTime Jetzt(QDate(2026, 3, 8), QTime(10, 0));

// Without a tag the moment falls on Tag: um(8) is 08:00 that day, and um(0, 0, Tag.addDays(1)) is
// the midnight that ends it.
QDateTime um(int stunde, int minute = 0, const QDate &tag = Tag)
{
    return QDateTime(tag, QTime(stunde, minute));
}

// Fails the statement that begins with `start`, as a database refusing it would.
class FailingStatement
{
public:
    // The text is captured by value because the observer outlives the argument. Only the beginning
    // is compared, ignoring case, so a statement with anything before these words goes through.
    explicit FailingStatement(const QString &start)
    {
        Db::setStatementObserver([start](const QString &sql, const QVariantList &) {
            if (sql.startsWith(start, Qt::CaseInsensitive))
                throw DbError(QStringLiteral("refused"));
        });
    }
    // Puts an empty observer in place instead of restoring an earlier one, so two of these must
    // not overlap.
    ~FailingStatement() { Db::setStatementObserver({}); }
};

// The main and staff data modules on a private database, every right, and a site: the item
// "Pumpe 3" [P-3] of department "Haustechnik", the staff members "Meier" and "Huber" with
// time capture, and a stocked article "Keilriemen" with 3 at location "A" and 5 at "B".
struct Site
{
    // The declaration order carries the lifetimes: dm takes its settings from t, and db refers
    // into dm. On destruction mab goes before dm, and dm before t.
    TestDatabase t;
    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>(t.settings());
    std::unique_ptr<TDBMab> mab;
    MessageRecorder messages;
    Db &db = dm->db();
    int grpId = 0;
    int agrId = 0;
    int meier = 0;
    int huber = 0;
    int artId = 0;
    int lagId = 0;
    int lasA = 0;
    int lasB = 0;
    // Counts the orders created on this Site; order() raises it first, so the first reference is
    // 2026-0001.
    int orders = 0;

    Site()
    {
        DM1 = dm.get();
        PfadDB = m_folder.path();
        AktPerNr = QStringLiteral("999");
        grpId = insertRow(db, "GrpDaten", {"Grp_Name"}, {"Haustechnik"});
        agrId = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                          {1, "Pumpe 3", "P-3", grpId});
        // Only Meier gets a department. departmentAndLayoutRemembered relies on that: two staff
        // columns unfiltered, one under "Haustechnik".
        meier = insertRow(db, "MabDaten", {"Mab_Name", "Mab_StdErfass", "Mab_GrpId"}, {"Meier", 1, grpId});
        huber = insertRow(db, "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Huber", 1});
        artId = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Keilriemen", 12.5});
        // The total must equal the sum of the two locations created next, 3 + 5 = 8. lagId has to
        // be set before location() runs, since the location rows refer to it.
        lagId = insertRow(db, "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {artId, 8.0});
        lasA = location("A", 3);
        lasB = location("B", 5);
        mab = std::make_unique<TDBMab>(db);
        DBMab = mab.get();
    }
    ~Site()
    {
        // An observer may hold references into a test's locals, so it goes first. The globals are
        // cleared before the members they point to are destroyed.
        Db::setStatementObserver({});
        DBMab = nullptr;
        DM1 = nullptr;
    }
    // A copy would share the globals, and its destructor would clear them while the first Site is
    // still in use.
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    int location(const QString &name, double bestand)
    {
        // A stock location takes two rows: the named place, and the quantity that ties this place
        // to the article's stock.
        const int laoId = insertRow(db, "LaoDaten", {"Lao_Bezeichnung"}, {name});
        return insertRow(db, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, laoId, bestand});
    }

    // An open order of the item needing 4 Keilriemen.
    int order(const QVariant &planStd = 2.5, int herkunft = 1, const QVariant &maxDatum = {})
    {
        // Status 1 is open. A null planStd means that no hours were planned, which planning treats
        // differently from 0. The due date is midnight of Tag until a test changes it.
        const int walId = insertRow(db, "WalDaten",
                                    {"Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_PlanStd", "Wal_Bezeichnung",
                                     "Wal_Referenz", "Wal_SollDatum", "Wal_MaxDatum"},
                                    {agrId, 1, herkunft, planStd, "Filter wechseln",
                                     QString("2026-%1").arg(++orders, 4, 10, QLatin1Char('0')), um(0, 0, Tag),
                                     maxDatum});
        insertRow(db, "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Preis"}, {walId, artId, 4.0, 12.5});
        return walId;
    }

    // The result is dereferenced unchecked, so the order must exist.
    DbRow wal(int walId) { return *db.row("select * from WalDaten where Wal_Id = ?", {walId}); }
    DbRows termine(int walId) { return db.rows("select * from AbsDaten where Abs_WalId = ?", {walId}); }
    // Stock at A and B, the item's total, and what the order's row took and reserved.
    QString lager(int walId)
    {
        const auto v = [&](int lasId) {
            return db.value("select Las_Bestand from LasDaten where Las_Id = ?", {lasId}).toDouble();
        };
        // Expects the one spare part row that order() writes; a second row for the same order
        // would go unnoticed here.
        const auto ers = *db.row("select Ers_Lager, Ers_Reserviert from ErsDaten where Ers_WalId = ?", {walId});
        // Numbers are written in their shortest form, 3.0 as "3", which lets a test compare the
        // whole stock situation as one string.
        return QString("%1 %2 = %3, %4/%5")
            .arg(v(lasA))
            .arg(v(lasB))
            .arg(db.value("select Lag_Bestand from LagDaten where Lag_Id = ?", {lagId}).toDouble())
            .arg(ers.at(0).toDouble())
            .arg(ers.at(1).toDouble());
    }

private:
    QTemporaryDir m_folder;
    AllRights m_rights;
};

// Nothing taken: 3 at A, 5 at B, 8 in total, and the order's row neither took nor reserved a
// piece.
const QString Unberuehrt = QStringLiteral("3 5 = 8, 0/0");
// The order needs 4: A gives its 3 and is empty, B gives 1 and keeps 4. The total falls from 8 to
// 4, and the row records 4 taken and none reserved.
const QString Entnommen = QStringLiteral("0 4 = 4, 4/0");

} // namespace

// The rules that need no database.
class TestPlanningRules : public QObject
{
    Q_OBJECT
private slots:
    // Rows are half hours counted from midnight, so an hour becomes twice its value: 7 gives row
    // 14 and 17.5 gives row 35. Decimal comma and point both count. An unusable start falls back
    // to row 12, and an empty end to row 36.
    void activeRows_data()
    {
        QTest::addColumn<QString>("p56");
        QTest::addColumn<QString>("p57");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("defaults") << "" << "" << 12 << 36;
        QTest::newRow("6 to 18") << "6" << "18" << 12 << 36;
        QTest::newRow("7 to 16") << "7" << "16" << 14 << 32;
        QTest::newRow("half hours") << "7,5" << "17.5" << 15 << 35;
        // The last row stays at least one after the first: from 8 to 8, or 8 to 5, gives 16 and
        // 17.
        QTest::newRow("end equals start") << "8" << "8" << 16 << 17;
        QTest::newRow("end before start") << "8" << "5" << 16 << 17;
        // An end of 24 does not fall back to 36 the way a start of 24 falls back to 12. It ends up
        // one row after the start, 13.
        QTest::newRow("end past the day") << "6" << "24" << 12 << 13;
        QTest::newRow("start past the day") << "24" << "" << 12 << 36;
        QTest::newRow("no number") << "früh" << "" << 12 << 36;
        QTest::newRow("negative") << "-3" << "10" << 12 << 20;
    }
    void activeRows()
    {
        QFETCH(QString, p56);
        QFETCH(QString, p57);
        QFETCH(int, first);
        QFETCH(int, last);
        const AktiveZeilen z = aktiveZeilen(p56, p57);
        QCOMPARE(z.erste, first);
        QCOMPARE(z.letzte, last);
    }

    // The origin of an order decides the kind of its appointment. Origins 1 and 10 share kind 15,
    // 12 and 13 share kind 13, and a fault has 14 to itself.
    void appointmentKind_data()
    {
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<int>("typ");
        QTest::newRow("generated") << 1 << 15;
        QTest::newRow("manual maintenance") << 10 << 15;
        QTest::newRow("fault") << 11 << 14;
        QTest::newRow("information") << 12 << 13;
        QTest::newRow("work instruction") << 13 << 13;
    }
    void appointmentKind()
    {
        QFETCH(int, herkunft);
        QFETCH(int, typ);
        QCOMPARE(terminTyp(herkunft), typ);
    }

    void listImage_data()
    {
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<QDateTime>("max");
        QTest::addColumn<QDateTime>("jetzt");
        QTest::addColumn<int>("bild");
        const QDateTime max(QDate(2026, 3, 29), QTime(0, 0));
        // The due date is 1 March and the latest date 29 March, 28 days apart. On 8 March at
        // 10:00, 7 days and 10 hours are over, about 26 percent, which gives image 31.
        QTest::newRow("a quarter gone") << 1 << max << QDateTime(QDate(2026, 3, 8), QTime(10, 0)) << 31;
        QTest::newRow("overdue") << 1 << max << QDateTime(QDate(2026, 3, 30), QTime(10, 0)) << 34;
        QTest::newRow("early") << 1 << max << QDateTime(QDate(2026, 2, 28), QTime(10, 0)) << 30;
        QTest::newRow("no latest date") << 1 << QDateTime() << QDateTime(QDate(2026, 3, 8), QTime(10, 0)) << 7;
        // Same dates and clock as the first row, yet another image: for a fault or a work
        // instruction the origin decides, not the time elapsed.
        QTest::newRow("fault") << 11 << max << QDateTime(QDate(2026, 3, 8), QTime(10, 0)) << 25;
        QTest::newRow("work instruction") << 13 << max << QDateTime(QDate(2026, 3, 8), QTime(10, 0)) << 35;
    }
    void listImage()
    {
        QFETCH(int, herkunft);
        QFETCH(QDateTime, max);
        QFETCH(QDateTime, jetzt);
        QFETCH(int, bild);
        const QDateTime soll(QDate(2026, 3, 1), QTime(0, 0));
        // An invalid date is passed as an empty QVariant, so the missing latest date arrives as no
        // value instead of as a variant holding an invalid date.
        QCOMPARE(listenBild(herkunft, soll, max.isValid() ? QVariant(max) : QVariant(), jetzt), bild);
    }

    // Setting open is offered for appointments that stem from an order, here kinds 13 and 15, and
    // only with write access. An absence or a null kind gets no offer.
    void setOpenOffered_data()
    {
        QTest::addColumn<QVariant>("typ");
        QTest::addColumn<bool>("rw");
        QTest::addColumn<bool>("offered");
        QTest::newRow("maintenance") << QVariant(15) << true << true;
        QTest::newRow("work instruction") << QVariant(13) << true << true;
        QTest::newRow("absence") << QVariant(2) << true << false;
        QTest::newRow("no kind") << QVariant() << true << false;
        QTest::newRow("read only") << QVariant(15) << false << false;
    }
    void setOpenOffered()
    {
        QFETCH(QVariant, typ);
        QFETCH(bool, rw);
        QFETCH(bool, offered);
        QCOMPARE(offenSetzenMoeglich(typ, rw), offered);
    }
};

// Planning and setting open on the database.
class TestPlanning : public QObject
{
    Q_OBJECT
private slots:
    void drop_data()
    {
        QTest::addColumn<QVariant>("planStd");
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<QDateTime>("ende");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("titel");
        QTest::newRow("2.5 hours") << QVariant(2.5) << 1 << um(10, 30) << 15 << "WARTUNG Pumpe 3";
        // Null hours count as one hour, 08:00 to 09:00, whereas the stored 0 of the next row is
        // kept and the appointment ends where it starts.
        QTest::newRow("no hours") << QVariant() << 10 << um(9) << 15 << "WARTUNG Pumpe 3";
        QTest::newRow("0 hours") << QVariant(0.0) << 1 << um(8) << 15 << "WARTUNG Pumpe 3";
        QTest::newRow("fault") << QVariant(1.0) << 11 << um(9) << 14 << "STÖRUNG Pumpe 3";
        QTest::newRow("work instruction") << QVariant(0.25) << 13 << um(8, 15) << 13 << "ARBEITSANWEISUNG Pumpe 3";
    }
    void drop()
    {
        QFETCH(QVariant, planStd);
        QFETCH(int, herkunft);
        QFETCH(QDateTime, ende);
        QFETCH(int, typ);
        QFETCH(QString, titel);
        Site s;
        const int walId = s.order(planStd, herkunft);
        // Each WalPlanung here is a temporary used for one call; what one call leaves for the next
        // is in the database.
        const auto e = WalPlanung(s.db).einplanen(walId, s.meier, um(8));
        QCOMPARE(e.ergebnis, WalPlanung::Ergebnis::Geplant);
        const DbRows termine = s.termine(walId);
        QCOMPARE(termine.size(), 1);
        const DbRow &a = termine.first();
        // The returned id must be that of the stored appointment, since offenSetzen takes it to
        // find what to reverse.
        QCOMPARE(a["Abs_Id"].toInt(), e.absId);
        QCOMPARE(a["Abs_Start"].toDateTime(), um(8));
        QCOMPARE(a["Abs_Ende"].toDateTime(), ende);
        QCOMPARE(a["Abs_MabId"].toInt(), s.meier);
        QCOMPARE(a["Abs_Typ"].toInt(), typ);
        QCOMPARE(a["Abs_Titel"].toString(), titel);
        QCOMPARE(a["Abs_Text"].toString(), QStringLiteral("Filter wechseln"));
        const DbRow w = s.wal(walId);
        QCOMPARE(w["Wal_Status"].toInt(), int(StatusGeplant));
        QCOMPARE(w["Wal_MabId"].toInt(), s.meier);
        QCOMPARE(w["Wal_IstDatum"].toDateTime(), um(8));
        // Planning books the spare parts out at once, 4 belts across both locations, in the same
        // call that writes the appointment.
        QCOMPARE(s.lager(walId), Entnommen);
    }

    // A kind without its AbtDaten row leaves kind and title empty; an item that is gone
    // leaves the kind's name alone.
    void dropWithoutKindOrItem()
    {
        Site s;
        const int ohneTyp = s.order(1.0, 11);
        // Kind 14 is the one a fault (origin 11) maps to, so this order finds no kind row.
        // Planning must still store the appointment.
        s.db.exec("delete from AbtDaten where Abt_Id = 14");
        WalPlanung(s.db).einplanen(ohneTyp, s.meier, um(8));
        QVERIFY(isNullValue(s.termine(ohneTyp).first()["Abs_Typ"]));
        QVERIFY(isNullValue(s.termine(ohneTyp).first()["Abs_Titel"]));

        const int ohneAggregat = s.order();
        // No item has the key -5, so the lookup finds nothing. The title is then the kind's name
        // in its own spelling, "Wartung", where a title with an item begins "WARTUNG".
        s.db.exec("update WalDaten set Wal_AgrId = -5 where Wal_Id = ?", {ohneAggregat});
        WalPlanung(s.db).einplanen(ohneAggregat, s.meier, um(8));
        QCOMPARE(s.termine(ohneAggregat).first()["Abs_Titel"].toString(), QStringLiteral("Wartung"));
    }

    // Planning and setting open must cancel out: status, staff member, planned date, appointment
    // and both stock locations return to what order() wrote.
    void setOpenReversesAll()
    {
        Site s;
        const int walId = s.order();
        const auto e = WalPlanung(s.db).einplanen(walId, s.meier, um(8));
        QVERIFY(WalPlanung(s.db).offenSetzen(e.absId));
        const DbRow w = s.wal(walId);
        QCOMPARE(w["Wal_Status"].toInt(), int(StatusOffen));
        QVERIFY(isNullValue(w["Wal_MabId"]));
        QVERIFY(isNullValue(w["Wal_IstDatum"]));
        QVERIFY(s.termine(walId).isEmpty());
        QCOMPARE(s.lager(walId), Unberuehrt);
        // The appointment is gone by now, so a second call reports false and throws nothing.
        QVERIFY(!WalPlanung(s.db).offenSetzen(e.absId));
    }

    // What a lost race leaves: the order as the other workstation planned it, one
    // appointment, the stock untouched.
    void secondWorkstationPlannedFirst_data()
    {
        QTest::addColumn<bool>("concurrent");
        QTest::newRow("committed before") << false;
        QTest::newRow("while this one waits") << true;
    }
    void secondWorkstationPlannedFirst()
    {
        QFETCH(bool, concurrent);
        Site s;
        const int walId = s.order();
        // Stands for the other workstation: it gives the order to Huber from 13:00 to 14:00 but
        // books no stock. Any change in the stock afterwards would therefore come from the planner
        // that lost.
        const auto planeHuber = [&](Tx &tx) {
            tx.exec("update WalDaten set Wal_Status = 2, Wal_MabId = ?, Wal_IstDatum = ? where Wal_Id = ?",
                    {s.huber, um(13), walId});
            tx.exec("insert into AbsDaten (Abs_Id, Abs_MabId, Abs_WalId, Abs_Start, Abs_Ende) values "
                    "(gen_id(GEN_ABS_ID, 1), ?, ?, ?, ?)",
                    {s.huber, walId, um(13), um(14)});
        };
        WalPlanung::Einplanung e;
        if (concurrent) {
            // The block keeps the other workstation alive for the whole einplanen call and ends it
            // before the results are read.
            OtherWorkstation other(s.t, planeHuber);
            e = WalPlanung(s.db).einplanen(walId, s.meier, um(8));
        } else {
            s.db.transaction(planeHuber);
            e = WalPlanung(s.db).einplanen(walId, s.meier, um(8));
        }
        QCOMPARE(e.ergebnis, WalPlanung::Ergebnis::NichtMehrOffen);
        // The loser still gets the order's reference, which the window needs for its message.
        QCOMPARE(e.referenz, QStringLiteral("2026-0001"));
        QCOMPARE(s.wal(walId)["Wal_MabId"].toInt(), s.huber);
        QCOMPARE(s.termine(walId).size(), 1);
        QCOMPARE(s.termine(walId).first()["Abs_MabId"].toInt(), s.huber);
        QCOMPARE(s.lager(walId), Unberuehrt);
    }

    void orderGone()
    {
        Site s;
        // This Site has no orders, so any number is unknown. The result must differ from
        // NichtMehrOffen, and no appointment may remain.
        const auto e = WalPlanung(s.db).einplanen(4711, s.meier, um(8));
        QCOMPARE(e.ergebnis, WalPlanung::Ergebnis::NichtGefunden);
        QVERIFY(s.db.rows("select * from AbsDaten").isEmpty());
    }

    // The order, its appointment and its stock change together or not at all.
    void oneTransaction_data()
    {
        QTest::addColumn<bool>("planen");
        QTest::addColumn<QString>("refused");
        // The texts must match how the real statements begin. If such a statement were reworded it
        // would no longer be refused, and the test would fail for want of an exception.
        QTest::newRow("plan: stock refused") << true << "update ErsDaten";
        QTest::newRow("plan: order refused") << true << "update WalDaten";
        QTest::newRow("set open: stock refused") << false << "update ErsDaten";
        QTest::newRow("set open: appointment refused") << false << "delete from AbsDaten";
    }
    void oneTransaction()
    {
        QFETCH(bool, planen);
        QFETCH(QString, refused);
        Site s;
        const int walId = s.order();
        int absId = 0;
        // To test setting open, the order is first planned while nothing is refused yet.
        if (!planen)
            absId = WalPlanung(s.db).einplanen(walId, s.meier, um(8)).absId;
        {
            FailingStatement failing(refused);
            // The two calls return different types; casting both to void lets them stand in one
            // conditional expression.
            QVERIFY_THROWS_EXCEPTION(DbError, planen ? void(WalPlanung(s.db).einplanen(walId, s.meier, um(8)))
                                                     : void(WalPlanung(s.db).offenSetzen(absId)));
        }
        // After the refusal the state is the one before the call: open, no appointment and full
        // stock when planning failed; planned, one appointment and 4 taken when setting open
        // failed.
        QCOMPARE(s.wal(walId)["Wal_Status"].toInt(), planen ? int(StatusOffen) : int(StatusGeplant));
        QCOMPARE(s.termine(walId).size(), planen ? 0 : 1);
        QCOMPARE(s.lager(walId), planen ? Unberuehrt : Entnommen);
    }

    void openOrdersList()
    {
        Site s;
        FixedClock clock(Jetzt);
        const int walId = s.order(2.5, 1, um(0, 0, QDate(2026, 3, 29)));
        // An open order may already name a staff member, and the list must show that name although
        // nothing is planned.
        s.db.exec("update WalDaten set Wal_MabId = ? where Wal_Id = ?", {s.meier, walId});
        const int andere = s.order();
        s.db.exec("update WalDaten set Wal_AgrId = null where Wal_Id = ?", {andere});
        // The last name is no known field. It must yield an empty value in its place, so that the
        // other values stay aligned with their columns.
        const QStringList felder = {"WAL_REFERENZ", "AGR_BENADR", "MAB_NAME", "GRP_NAME", "XYZ_FELD"};
        const QList<OffeneWartung> alle = WalPlanung(s.db).offeneWartungen(felder);
        QCOMPARE(alle.size(), 2);
        QCOMPARE(alle[0].werte, QVariantList({"2026-0001", "P-3", "Meier", "Haustechnik", QVariant()}));
        QCOMPARE(alle[1].werte, QVariantList({"2026-0002", QVariant(), QVariant(), QVariant(), QVariant()}));
        // The department is reached through the item. The second order lost its item, so it
        // belongs to no department and drops out, though the unfiltered list has it.
        const QList<OffeneWartung> abteilung = WalPlanung(s.db).offeneWartungen(felder, s.grpId);
        QCOMPARE(abteilung.size(), 1);
        QCOMPARE(abteilung[0].walId, walId);
    }

    // The first part holds the orders first by due date before the due moment of the
    // `anzahl`-th (those without a due date come first), or every order due at that moment
    // when none comes before it. The rest holds all later ones; the two make the whole list.
    // The first part reads along an index, never walking every work order.
    void openOrdersInParts_data()
    {
        // In a list sorted by due date with nulls first, 2 meets a null date and the first part is
        // the three nulls. 5 meets the shared 08:00 and leaves those three. 7 meets 09:00 and
        // takes the six before it.
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<bool>("abteilung");
        QTest::newRow("among the orders without a due date") << 2 << false;
        QTest::newRow("at a moment several orders share") << 5 << false;
        QTest::newRow("at a moment of its own") << 7 << false;
        QTest::newRow("one department") << 3 << true;
    }
    void openOrdersInParts()
    {
        QFETCH(int, anzahl);
        QFETCH(bool, abteilung);
        Site s;
        const int halle = insertRow(s.db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                                    {1, "Halle", "H-1", insertRow(s.db, "GrpDaten", {"Grp_Name"}, {"Bau"})});
        // Three orders without a date, three at 08:00, one at 09:00, one the next day and two the
        // day after. Positions 3 and 7 go to "Halle", which leaves eight orders for the department
        // case.
        const QVariantList termine{QVariant(), QVariant(), QVariant(), um(8), um(8), um(8), um(9),
                                   um(0, 0, Tag.addDays(1)), um(0, 0, Tag.addDays(2)), um(0, 0, Tag.addDays(2))};
        for (int i = 0; i < termine.size(); ++i)
            s.db.exec("update WalDaten set Wal_SollDatum = ?, Wal_AgrId = ? where Wal_Id = ?",
                      {termine[i], i % 4 == 3 ? halle : s.agrId, s.order()});
        const QStringList felder = {"WAL_SOLLDATUM", "AGR_BENADR"};
        // -1 stands for no department filter.
        const int grpId = abteilung ? s.grpId : -1;
        const QList<OffeneWartung> ganz = WalPlanung(s.db).offeneWartungen(felder, grpId);
        // The due moment of the anzahl-th order is the boundary. Orders sharing that moment are
        // never split between the parts, so the first part can be smaller or larger than anzahl.
        const QVariant grenze = ganz.at(anzahl - 1).sollDatum;
        // A null boundary has nothing before it. Otherwise orders without a date count as earlier
        // than any date.
        const auto vorher = [&](const OffeneWartung &w) {
            return !isNullValue(grenze)
                   && (isNullValue(w.sollDatum) || w.sollDatum.toDateTime() < grenze.toDateTime());
        };
        const auto zugleich = [&](const OffeneWartung &w) {
            return isNullValue(grenze) ? isNullValue(w.sollDatum) : w.sollDatum == grenze;
        };
        // Without this exception the first part would be empty whenever the list begins with more
        // equal dates than anzahl.
        const bool keinerVorher = std::none_of(ganz.begin(), ganz.end(), vorher);
        QList<int> erwartetErste, erwartetRest;
        for (const OffeneWartung &w : ganz)
            (vorher(w) || (keinerVorher && zugleich(w)) ? erwartetErste : erwartetRest) << w.walId;
        const auto ids = [](const QList<OffeneWartung> &liste) {
            QList<int> out;
            for (const OffeneWartung &w : liste)
                out << w.walId;
            // Sorted by id because the parts are compared as sets; their order of rows is not
            // checked here.
            std::sort(out.begin(), out.end());
            return out;
        };
        std::sort(erwartetErste.begin(), erwartetErste.end());
        std::sort(erwartetRest.begin(), erwartetRest.end());

        OffenePortionen teile(felder, grpId, anzahl);
        QList<OffeneWartung> erste;
        // Doubles as the read itself: erste is filled while the statements are watched, and none
        // may go through WALDATEN whole.
        QCOMPARE(statementsReadingWhole(s.db, "WALDATEN", [&] { erste = teile.erste(s.db); }), QStringList());
        QVERIFY(teile.geteilt());
        QCOMPARE(ids(erste), erwartetErste);
        QCOMPARE(ids(teile.rest(s.db)), erwartetRest);
        for (const OffeneWartung &w : erste)
            QCOMPARE(w.werte.size(), felder.size());

        // Fewer open orders than the part would take: no parts, the rest is the whole list.
        OffenePortionen wenige(felder, grpId, int(ganz.size()) + 1);
        // One more than there are orders, 11 for the ten or 9 for the department's eight. A caller
        // must then expect an empty first part and take everything from rest.
        QVERIFY(wenige.erste(s.db).isEmpty());
        QVERIFY(!wenige.geteilt());
        QCOMPARE(ids(wenige.rest(s.db)), ids(ganz));
    }
};

// The window, driven as a planner uses it.
class TestPlanningWindow : public QObject
{
    Q_OBJECT
private slots:
    void planAndSetOpen()
    {
        Site s;
        // The window opens on the day of this clock, which has to be Tag for the rows below to
        // mean times on that day.
        FixedClock clock(QDateTime(Tag, QTime(7, 0)));
        const int walId = s.order();
        auto w = openModuleWindow<TWalZuoDlg>(18);
        QCOMPARE(w->SG1->rowCount(), 1);
        QCOMPARE(w->walIdDerZeile(0), walId);
        QCOMPARE(w->Pl1->day(), Tag);

        // Row 16 is the sixteenth half hour after midnight, 08:00. With 2.5 planned hours the item
        // ends at 10:30.
        w->WartungZuordnen(walId, PlannerCell{s.meier, 16});
        QCOMPARE(w->SG1->rowCount(), 0);
        QCOMPARE(w->Pl1->items().size(), 1);
        const PlannerItem &item = w->Pl1->items().first();
        QCOMPARE(item.caption, QStringLiteral("WARTUNG Pumpe 3"));
        QCOMPARE(item.start, um(8));
        QCOMPARE(item.end, um(10, 30));
        // The new appointment is left selected, and the later WalLoeschen depends on it: it takes
        // no argument.
        QCOMPARE(w->Pl1->selectedItem(), item.id);
        QVERIFY(w->MnuOffen->isEnabled());

        w->WalLoeschen();
        // After setting open the list is filled in the background, so its rows count only once
        // that read has ended.
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w->SG1->rowCount(), 1);
        QVERIFY(w->Pl1->items().isEmpty());
        QCOMPARE(s.lager(walId), Unberuehrt);
        QVERIFY(s.messages.texts().isEmpty());
    }

    // A long list sorted by due date shows the orders due first at once, before the others
    // have come from the background; filled, it stands in the order it is sorted in. Sorted
    // by another column, it waits for every order.
    void longListShowsFirstOrders()
    {
        Site s;
        FixedClock clock(Jetzt);
        // More orders than the first part holds, so that the list has to come in two parts.
        const int alle = OffenePortionen::ErsteAnzahl + 30;
        // Three orders share each due day (i / 3), while the references run down from the highest.
        // Due date and reference thus give opposite orders.
        for (int i = 0; i < alle; ++i)
            s.db.exec("update WalDaten set Wal_SollDatum = ?, Wal_Referenz = ? where Wal_Id = ?",
                      {um(0, 0, Tag.addDays(i / 3)), QString("R-%1").arg(alle - i, 4, 10, QLatin1Char('0')),
                       s.order()});
        auto w = openModuleWindowWhileReading<TWalZuoDlg>(18);
        QCOMPARE(BackgroundReads::pending(), 1);
        const int erste = w->SG1->rowCount();
        // A range and not a fixed number, because the first part stops before a due day that the
        // boundary would cut through.
        QVERIFY(erste > 0 && erste <= OffenePortionen::ErsteAnzahl);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w->SG1->rowCount(), alle);
        QStringList gefuellt;
        for (int r = 0; r < alle; ++r)
            gefuellt << w->SG1->text(r, 1) + w->SG1->text(r, 4);
        // Sorting again by the order already set must move nothing; a row put in the wrong place
        // by the background part would show here.
        w->SG1->sortBy(w->SG1->sortOrder());
        for (int r = 0; r < alle; ++r)
            QCOMPARE(w->SG1->text(r, 1) + w->SG1->text(r, 4), gefuellt[r]);

        // By reference, descending.
        w->SG1->sortBy({{4, Qt::DescendingOrder}});
        // The orders due first need not be the top rows by reference, so no early part is shown
        // and the list stays empty until the read is complete.
        w->ListeLaden();
        QCOMPARE(w->SG1->rowCount(), 0);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w->SG1->rowCount(), alle);
        QCOMPARE(w->SG1->text(0, 4), QString("R-%1").arg(alle, 4, 10, QLatin1Char('0')));
    }

    // Side by side the planner's staff columns are as wide as the longest name: every name
    // stands whole, and two staff members (the short names of a small team, or two long ones
    // beside the planner's time scale) show without scrolling sideways, the list of open
    // orders giving way to them.
    void staffColumnsAsWideAsTheirNames_data()
    {
        QTest::addColumn<QStringList>("more");
        QTest::newRow("a small team") << QStringList{};
        QTest::newRow("long names") << QStringList{"Anneliese Zimmermann-Hohenstein", "Maximilian Schwarzenbach-Müller"};
    }

    void staffColumnsAsWideAsTheirNames()
    {
        QFETCH(QStringList, more);
        Site s;
        // Added to Meier and Huber, the long names make four columns; the small team has two.
        for (const QString &name : more)
            insertRow(s.db, "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {name, 1});
        FixedClock clock(QDateTime(Tag, QTime(7, 0)));
        auto w = openModuleWindow<TWalZuoDlg>(18);
        w->resize(1280, 800);
        w->LayoutSetzen(1);
        // The new size and layout must have taken effect before any width is measured.
        QCoreApplication::processEvents();
        const QFontMetrics fm(w->Pl1->font());
        for (const PlannerResource &r : w->Pl1->resources())
            QVERIFY2(fm.horizontalAdvance(r.name) + 4 <= w->Pl1->columnWidth(), qPrintable(r.name));
        // What is left for columns once the time scale is taken off: the width of "00:00" plus 12
        // pixels.
        const int sichtbar = w->Pl1->viewport()->width() - fm.horizontalAdvance(QStringLiteral("00:00")) - 12;
        const int nebeneinander = std::min(2, int(w->Pl1->resources().size()));
        QVERIFY2(nebeneinander * w->Pl1->columnWidth() <= sichtbar,
                 qPrintable(QString("%1 columns of %2 px in %3 px")
                                .arg(nebeneinander)
                                .arg(w->Pl1->columnWidth())
                                .arg(sichtbar)));
    }

    void lostRaceSaysSo()
    {
        Site s;
        FixedClock clock(QDateTime(Tag, QTime(7, 0)));
        const int walId = s.order();
        auto w = openModuleWindow<TWalZuoDlg>(18);
        // Changed directly in the database after the window has read its list, so the window still
        // shows the order as open.
        s.db.exec("update WalDaten set Wal_Status = 2, Wal_MabId = ? where Wal_Id = ?", {s.huber, walId});
        w->WartungZuordnen(walId, PlannerCell{s.meier, 16});
        QCOMPARE(s.messages.texts(), QStringList{MessWatText(253, "2026-0001")});
        QCOMPARE(s.messages.texts().first(),
                 QStringLiteral("(Meldung W-253) Die Wartung <2026-0001> wurde zwischenzeitlich an einem anderen "
                                "Arbeitsplatz geplant und kann nicht mehr zugeordnet werden!"));
        QCOMPARE(w->SG1->rowCount(), 0);
        // The update above wrote no appointment, so one found here would have been added by the
        // losing window.
        QVERIFY(s.termine(walId).isEmpty());
    }

    void readOnlyPlansNothing()
    {
        Site s;
        FixedClock clock(QDateTime(Tag, QTime(7, 0)));
        const int walId = s.order();
        // Taken away before the window opens, which marks its title with " (RO)" accordingly.
        MenTab[18].MenRw = false;
        auto w = openModuleWindow<TWalZuoDlg>(18);
        QVERIFY(w->windowTitle().endsWith(" (RO)"));
        // Calls the planning step itself, so the refusal must lie there and not only in disabled
        // controls.
        w->WartungZuordnen(walId, PlannerCell{s.meier, 16});
        QCOMPARE(s.wal(walId)["Wal_Status"].toInt(), int(StatusOffen));
    }

    void absenceColoursCells()
    {
        Site s;
        FixedClock clock(QDateTime(Tag, QTime(7, 0)));
        // 08:00 to 12:00 covers rows 16 to 23. The end is exclusive: row 24 starts at 12:00 and
        // keeps the colour of working time.
        insertRow(s.db, "AbsDaten", {"Abs_MabId", "Abs_Typ", "Abs_Start", "Abs_Ende"}, {s.meier, 1, um(8), um(12)});
        // Ending at the next midnight fills the whole day, rows 0 to 47.
        insertRow(s.db, "AbsDaten", {"Abs_MabId", "Abs_Typ", "Abs_Start", "Abs_Ende"}, {s.huber, 0, um(0), um(0, 0, Tag.addDays(1))});
        auto w = openModuleWindow<TWalZuoDlg>(18);
        const QColor krankheit = fromWinColor(10526975);
        const QColor ferien = fromWinColor(9498256);
        QCOMPARE(w->Pl1->cellColor(s.meier, 16), krankheit);
        QCOMPARE(w->Pl1->cellColor(s.meier, 23), krankheit);
        QCOMPARE(w->Pl1->cellColor(s.meier, 24), fromWinColor(16117735));
        QCOMPARE(w->Pl1->cellColor(s.meier, 2), fromWinColor(15590618));
        QCOMPARE(w->Pl1->cellColor(s.huber, 0), ferien);
        QCOMPARE(w->Pl1->cellColor(s.huber, 47), ferien);
    }

    void workingHoursAndScroll_data()
    {
        QTest::addColumn<QString>("p56");
        QTest::addColumn<QString>("p57");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("defaults") << "" << "" << 12 << 36;
        QTest::newRow("7 to 16") << "7" << "16" << 14 << 32;
        QTest::newRow("end not after start") << "9" << "9" << 18 << 19;
    }
    void workingHoursAndScroll()
    {
        QFETCH(QString, p56);
        QFETCH(QString, p57);
        QFETCH(int, first);
        QFETCH(int, last);
        Site s;
        FixedClock clock(QDateTime(Tag, QTime(7, 0)));
        for (const auto &[id, wert] : {std::pair{56, p56}, std::pair{57, p57}}) {
            // Deleted first so that the insert works whether or not the parameter already has a
            // row.
            s.db.exec("delete from SysDaten where Sys_Id = ?", {id});
            s.db.exec("insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?)", {id, wert});
        }
        // The rows were changed behind the data module's back; the window must open only after
        // they are read again.
        s.dm->reloadSys();
        auto w = openModuleWindow<TWalZuoDlg>(18);
        QCOMPARE(w->Pl1->firstActiveRow(), first);
        QCOMPARE(w->Pl1->lastActiveRow(), last);
        QCOMPARE(w->Pl1->cellColor(s.meier, first - 1), fromWinColor(15590618));
        QCOMPARE(w->Pl1->cellColor(s.meier, first), fromWinColor(16117735));
        // The last active row is itself still coloured as working time. With the defaults that is
        // row 36, from 18:00 to 18:30, and 37 is the first outside.
        QCOMPARE(w->Pl1->cellColor(s.meier, last), fromWinColor(16117735));
        QCOMPARE(w->Pl1->cellColor(s.meier, last + 1), fromWinColor(15590618));
        // Row 10 is 05:00, the same for the three settings: the scroll position does not follow
        // the configured start.
        QCOMPARE(w->Pl1->topRow(), 10);
        QCOMPARE(w->Pl1->cellStart(DayPlanner::Rows - 1), um(23, 30));
    }

    void departmentAndLayoutRemembered()
    {
        Site s;
        {
            // The inner block destroys the first window before the second opens, so what the
            // second shows can only have been stored.
            auto w = openModuleWindow<TWalZuoDlg>(18);
            QCOMPARE(w->Pl1->resources().size(), 2);
            w->CB0->setCurrentIndex(w->CB0->findText("Haustechnik"));
            QCOMPARE(w->Pl1->resources().size(), 1);
            w->LayoutSetzen(3);
            w->close();
        }
        auto w = openModuleWindow<TWalZuoDlg>(18);
        QCOMPARE(w->CB0->currentText(), QStringLiteral("Haustechnik"));
        QCOMPARE(w->layout(), 3);
        QCOMPARE(w->Pl1->resources().size(), 1);
    }

    // A due date with its time of day stands whole in the list, however narrow the stored
    // column is.
    void dueDateWithItsTimeStandsWhole()
    {
        Site s;
        FixedClock clock(QDateTime(Tag, QTime(7, 0)));
        const int walId = s.order();
        s.db.exec("update WalDaten set Wal_SollDatum = ? where Wal_Id = ?", {QDateTime(Tag, QTime(9, 45)), walId});
        // Both tables hold a width for the list's columns, so both are made too narrow; the window
        // has to widen the column beyond what is stored.
        s.db.exec("update TaiDaten set Tai_FBreite = ? where Tai_Bereich = ?", {60, "WAL"});
        s.db.exec("update TabDaten set Tab_FeldBreite = ? where Tab_Bereich = ?", {60, "WAL"});
        auto w = openModuleWindow<TWalZuoDlg>(18);
        const int spalte = w->SG1->columnOfKey(QStringLiteral("WAL_SOLLDATUM"));
        QVERIFY(spalte > 0);
        const QString text = w->SG1->text(0, spalte);
        QVERIFY2(text.endsWith(QStringLiteral("09:45")), qPrintable(text));
        // The 8 pixels are room around the text, so that it is not cut at the cell's edge.
        QVERIFY2(w->SG1->fontMetrics().horizontalAdvance(text) + 8 <= w->SG1->columnWidth(spalte),
                 qPrintable(QString("%1 px").arg(w->SG1->columnWidth(spalte))));
    }

    // An absence colours the staff member's day and says what it is.
    void absenceShowsItsKind()
    {
        Site s;
        FixedClock clock(QDateTime(Tag, QTime(7, 0)));
        s.db.exec("insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Start, Abs_Ende, Abs_Titel) "
                  "values (900, ?, 1, ?, ?, 'Krank')",
                  {s.meier, um(0), um(23, 30)});
        auto w = openModuleWindow<TWalZuoDlg>(18);
        QCOMPARE(w->Pl1->items().size(), 1);
        const PlannerItem &item = w->Pl1->items().first();
        QVERIFY(item.background);
        QCOMPARE(item.caption, QStringLiteral("Krank"));
        // The day opens at the working morning: the kind stands in the first row in view,
        // below the header, not at midnight above it.
        QVERIFY(w->Pl1->verticalScrollBar()->value() > 0);
        // captionRow picks the row in which the name is drawn, which need not be the row where the
        // absence starts.
        const QRect name = w->Pl1->cellRect({s.meier, w->Pl1->captionRow(item)});
        QVERIFY(name.top() >= 0 && name.bottom() <= w->Pl1->viewport()->height());
        // Scrolling moves row 0 up by the scroll value. Adding that value back gives where the
        // rows begin below the header, and the name must not stand higher.
        QVERIFY(name.top() >= w->Pl1->cellRect({s.meier, 0}).top() + w->Pl1->verticalScrollBar()->value());
    }

    // Fifty staff members and a week of appointments: loading a day and scrolling across it
    // paint only what shows.
    void fiftyStaffScroll()
    {
        Site s;
        FixedClock clock(QDateTime(Tag, QTime(7, 0)));
        // One transaction for 50 staff members and 1750 appointments keeps the setup short.
        s.db.transaction([&](Tx &tx) {
            for (int m = 0; m < 50; ++m) {
                const int mabId = tx.nextId("MabDaten");
                tx.exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_StdErfass) values (?, ?, 1)",
                        {mabId, QString("Mitarbeiter %1").arg(m, 2, 10, QLatin1Char('0'))});
                for (int d = -3; d <= 3; ++d)
                    for (int h = 7; h < 17; h += 2)
                        tx.exec("insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Start, Abs_Ende, Abs_Titel, "
                                "Abs_Text) values (?, ?, 15, ?, ?, 'WARTUNG Pumpe', 'Filter')",
                                {tx.nextId("AbsDaten"), mabId, um(h, 0, Tag.addDays(d)), um(h + 1, 30, Tag.addDays(d))});
            }
        });
        auto w = openModuleWindow<TWalZuoDlg>(18);
        QCOMPARE(w->Pl1->resources().size(), 52);
        // Five appointments a day, from 07:00 to 15:00 every two hours, for 50 people make 250.
        // The other six days of the week must not be loaded as items.
        QCOMPARE(w->Pl1->items().size(), 250);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 40; ++i) {
            w->Pl1->horizontalScrollBar()->setValue(i * 150);
            w->Pl1->verticalScrollBar()->setValue((i % 20) * 20);
            // repaint draws at once, where update would only queue the drawing and leave it out of
            // the measured time.
            w->Pl1->viewport()->repaint();
        }
        // An average over 40 frames in whole milliseconds, so the limit allows just under 4
        // seconds in total.
        const qint64 perFrame = timer.elapsed() / 40;
        qInfo("planner frame with 52 columns: %lld ms", perFrame);
        QVERIFY2(perFrame < 100, qPrintable(QString("%1 ms per frame").arg(perFrame)));
    }
};

// The classes with Q_OBJECT are defined in this source file, so the moc output has to be included
// after them.
VEXA_TEST_MAIN(TestPlanningRules, TestPlanning, TestPlanningWindow)
#include "tst_planning.moc"
