/*
 * Exercises work orders on three levels: rule functions called with plain values, the logic of
 * WorkOrderEdit on a test database, and the editor windows driven by simulated keys and clicks.
 * Site builds the rows the database cases share, Editor sets the edit logic on top of them, and
 * Program adds the global module pointers the dialogs work through. A typical case stores an
 * order, loads it by id, changes its status or values, saves, and reads the rows back by SQL
 * rather than from the editor. Answers to questions are queued in the message recorder before the
 * step that asks them, and cases that depend on the present moment fix the clock first.
 */
#include "AalEdiDialog.h"
#include "ArtLstFrame.h"
#include "Clock.h"
#include "CompletionCases.h"
#include "DBVexaProf.h"
#include "DmKonDb.h"
#include "DmWatDb.h"
#include "EdiAalFrame.h"
#include "EdiWaaFrame.h"
#include "EdiWalFrame.h"
#include "EdiWasFrame.h"
#include "ListGrid.h"
#include "FixedClock.h"
#include "GridTyping.h"
#include "MessWatText.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WalEdiDialog.h"
#include "WalEdsDialog.h"
#include "WorkOrderEdit.h"
#include "WorkOrderRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Every moment built here lies in 2026, so it can be compared directly with Now. Without an hour
// the result is midnight, which the appointment rules treat as a day without a time: at(5, 5)
// leads to an appointment at 08:00, while at(5, 4, 16) is taken as 16:00.
QDateTime at(int m, int d, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, m, d), QTime(hour, minute));
}

// The moment at which a completion happens in the cases with a fixed clock. Orders executed on 4
// May lie before it, and an order completed without a date must end up with exactly this value,
// minutes included.
const QDateTime Now = at(5, 5, 10, 15);

// A null read from a column can still carry a type, whereas an expected QVariant() has none, so
// the two might not compare as equal. Nulls become an untyped QVariant and everything else a
// double, which makes both sides of QTEST the same kind of value.
QVariant orNull(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

// The delete comes first so that a second call for the same id replaces the parameter instead of
// adding a row; Program sets 40 once and an editor's settings may set it again. With an invalid
// value the row still exists, but its value is empty, and that is what the "absent" cases on the
// database use.
void setSys(Db &db, int id, const QVariant &value)
{
    db.exec("delete from SysDaten where Sys_Id = ?", {id});
    db.exec("insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?)", {id, value});
}

// A stored amount as the editor shows it; "leer" when empty.
QString geld(const QVariant &v)
{
    // Two decimals also hide binary rounding: a sum such as 200 + 45.6 + 112.3 need not equal the
    // literal 357.9 bit for bit, but both print as "357.90". An empty cost stays distinct from a
    // cost of 0, which prints as "0.00".
    return isNullValue(v) ? QStringLiteral("leer") : QString::number(v.toDouble(), 'f', 2);
}

// Suits messages whose text has no inserted values. Texts that carry a date or the typed input,
// such as message 4 or 50, are built by the cases with MessWatText and its arguments.
QStringList wTexts(std::initializer_list<int> numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << MessWatText(n);
    return texts;
}

// One item "Pumpe 3" [P-3] with a time task (every 30 days, last done 1 April) and a
// counter task (every 500 h, last at 700 h), rate classes of 80 and 95, a staff member
// "Meier" of the 95 class, and an open order of the time task with planned hours 2.5 at
// the rate of 80.
struct Site
{
    // Has to stay in front of db, because db is a reference obtained from it and members are
    // initialised in the order of their declaration.
    TestDatabase tdb;
    Db &db = tdb.db();
    int agrId = 0;
    int techniker = 0;
    int meier = 0;
    int zeitWat = 0;
    int zaehlerWat = 0;
    // Number of orders made on this site so far; order() turns it into the running part of the
    // reference, which the caption checks rely on.
    int orders = 0;

    // The rows are inserted from the referenced to the referring: the item before its tasks, and
    // the rate class before the staff member who belongs to it. Each id is kept as soon as it is
    // known because the next insert needs it.
    Site()
    {
        // Name and address reappear in the titles of the appointments, as in "WARTUNG Pumpe 3
        // [P-3]", so changing them here breaks those checks.
        agrId = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"}, {1, "Pumpe 3", "P-3"});
        techniker = insertRow(db, "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Techniker", 80.0});
        // The rate differs on purpose-relevant ground from the planned one of 80: 2.5 hours cost
        // 237.5 here and 200 there, so an expected cost tells which rate was applied.
        const int elektriker = insertRow(db, "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Elektriker", 95.0});
        meier = insertRow(db, "MabDaten", {"Mab_Name", "Mab_StsId", "Mab_StdErfass"}, {"Meier", elektriker, 1});
        // The dates agree with the interval: 1 April plus 30 days is 1 May. A case that finds
        // these two dates again after a save has shown that the task did not move.
        zeitWat = insertRow(db, "WatDaten",
                            {"Wat_Bezeichnung", "Wat_AgrId", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_LWartDatum",
                             "Wat_NWartDatum"},
                            {"Filter", agrId, 2, 30, at(4, 1), at(5, 1)});
        // The counter values agree with the interval as well, 700 + 500 = 1200. The task also
        // carries dates, so that a case can check that moving the counter leaves them alone.
        zaehlerWat = insertRow(db, "WatDaten",
                               {"Wat_Bezeichnung", "Wat_AgrId", "Wat_IntvTyp", "Wat_IntvStd", "Wat_LWartStd",
                                "Wat_NWartStd", "Wat_LWartDatum", "Wat_NWartDatum"},
                               {"Lager", agrId, 1, 500, 700, 1200, at(4, 1), at(5, 1)});
    }

    // Stores an order directly, without the editor, and returns its id. The defaults give an open
    // order of origin 1 with neither execution date nor staff. Planned hours, planned rate class
    // and the text "Filter" are the same whichever task is passed, so a case that needs other
    // values updates the row afterwards and before the editor loads it.
    int order(int watId, int status = StatusOffen, int herkunft = 1, const QVariant &istDatum = {},
              const QVariant &mabId = {})
    {
        // The counter is raised before it is used and padded to four digits, so the first order of
        // a site is "2026-0001" and the second "2026-0002".
        return insertRow(db, "WalDaten",
                         {"Wal_WatId", "Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_IstDatum", "Wal_MabId",
                          "Wal_PlanStd", "Wal_PlanStsId", "Wal_Bezeichnung", "Wal_Referenz"},
                         {watId, agrId, status, herkunft, istDatum, mabId, 2.5, techniker, "Filter",
                          QString("2026-%1").arg(++orders, 4, 10, QLatin1Char('0'))});
    }

    // The item gets a counter.
    void mitZaehler()
    {
        // Completion cases that expect the reading of the execution day to be taken into the order
        // link a counter this way before loading it. counterTakeOver does without the link because
        // it calls the take-over itself.
        const int zty = insertRow(db, "ZTyDaten", {"Zty_Bezeichnung"}, {"Betriebsstunden"});
        db.exec("update AgrDaten set Agr_ZTyId = ? where Agr_Id = ?", {zty, agrId});
    }
    // Stored costs of 100 external and 12.30 other, the spare parts' `ers`, and their sum.
    void kosten(int walId, const QVariant &ers)
    {
        // An empty `ers` is stored as empty but counts as 0 in the sum: with 45.6 the total is
        // 157.9, with an empty value it is 112.3. The total is written too, so the order starts
        // out consistent before the editor touches it.
        db.exec("update WalDaten set Wal_FbExtKosten = 100, Wal_FbSonKosten = 12.3, Wal_FbErsKosten = ?, "
                "Wal_FbTotKosten = ? where Wal_Id = ?",
                {ers, ers.toDouble() + 112.3, walId});
    }

    // Reads the task afresh from the database on each call, so a check sees what was saved and not
    // what an editor holds. The result is dereferenced without a test, so the id must belong to an
    // existing row.
    DbRow task(int watId)
    {
        return *db.row("select * from WatDaten where Wat_Id = ?", {watId});
    }
    // Has the same precondition as task(): the order must exist. Columns are then picked by name
    // from the returned row.
    DbRow walRow(int walId)
    {
        return *db.row("select * from WalDaten where Wal_Id = ?", {walId});
    }
    // Returns a list rather than a single row because having no appointment is a result of its
    // own: an order set back to open must leave this list empty.
    DbRows appointments(int walId)
    {
        return db.rows("select * from AbsDaten where Abs_WalId = ?", {walId});
    }

    // A stocked article at 12.50 with `bestand` in one location; returns the article id.
    int lagerArtikel(double bestand)
    {
        // The quantity goes into the article's stock row and into its location row alike, so the
        // two levels agree at the start. With a single location there is one place a booking can
        // take from, which keeps the expected remainder simple: 8 less 3 is 5.
        const int artId = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Keilriemen", 12.5});
        const int lagId = insertRow(db, "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {artId, bestand});
        const int laoId = insertRow(db, "LaoDaten", {"Lao_Bezeichnung"}, {"Regal A"});
        insertRow(db, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, laoId, bestand});
        return artId;
    }
    // Reads the quantity at the location, not the total on the article's stock row. That is
    // unambiguous because lagerArtikel() creates one location per article.
    double bestand(int artId)
    {
        return db.value("select s.Las_Bestand from LasDaten s join LagDaten l on l.Lag_Id = s.Las_LagId "
                        "where l.Lag_ArtId = ?",
                        {artId})
            .toDouble();
    }
    // "needed/taken", or "none".
    QString ersatzteil(int walId)
    {
        // Looks at one spare part row, so it fits orders with at most one part. "3/3" means three
        // needed and three booked out of stock, "3/0" that the need remains but nothing is taken.
        const auto r = db.row("select Ers_Anzahl, Ers_Lager from ErsDaten where Ers_WalId = ?", {walId});
        return r ? QString("%1/%2").arg(r->at(0).toDouble()).arg(r->at(1).toDouble()) : QStringLiteral("none");
    }
    // The id is drawn before the insert because the row takes it as an ordinary value. The number
    // within the order is fixed at 1, so this is meant for one instruction per order.
    int instruction(int walId, const QString &text)
    {
        const int id = db.newId("WLA_NEU").at(0).toInt();
        db.exec("insert into WlaDaten (Wla_Id, Wla_WalId, Wla_Nummer, Wla_Bezeichnung) values (?, ?, 1, ?)",
                {id, walId, text});
        return id;
    }
    // Sorted by their number so that the list can be compared as a whole, independent of the order
    // in which the database returns rows.
    QStringList dokumente(int walId)
    {
        QStringList texts;
        for (const DbRow &r : db.rows("select Wfd_Bezeichnung from WfdDaten where Wfd_WalId = ? order by Wfd_Nummer",
                                      {walId}))
            texts << r.at(0).toString();
        return texts;
    }
    // No feedback row and a row with an empty text both come back as an empty string. Cases that
    // have to prove that no row was created count the rows in WfbDaten instead.
    QString feedback(int walId)
    {
        return db.value("select Wfb_Bezeichnung from WfbDaten where Wfb_WalId = ?", {walId}).toString();
    }
};

// An editor on the site's data module with the given system parameters 40 and 42.
struct Editor
{
    // Declared before edit, whose constructor receives it; in the other order edit would be handed
    // an object that does not exist yet.
    TDBWat wat;
    WorkOrderEdit edit;
    // settings() runs while edit's arguments are evaluated, so both parameters are in the database
    // before the edit logic comes into being. Leaving out `p42` writes an empty parameter 42,
    // which does not take over the planned hours.
    Editor(Site &site, const QVariant &p40, const QVariant &p42 = {},
           WorkOrderKind kind = WorkOrderKind::Wartung)
        : wat(site.db), edit(site.db, wat, kind, settings(site, p40, p42))
    {
    }
    // Static, so that a case which builds WorkOrderEdit itself can use it with a feedback length,
    // as feedbackLimit does with 10. Parameters are written before fromDb reads them; swapping
    // those steps would give the editor the values of an earlier call.
    static WorkOrderSettings settings(Site &site, const QVariant &p40, const QVariant &p42, int feedbackLaenge = 0)
    {
        setSys(site.db, 40, p40);
        setSys(site.db, 42, p42);
        return WorkOrderSettings::fromDb(site.db, false, feedbackLaenge);
    }
};

} // namespace

// The rules that need no database.
class TestWorkOrderRules : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a requested change and what becomes of it: the status reached, the message
    // numbers and whether a completion is to follow. A refused change yields the old status, as in
    // 1 to 2 without staff, which stays at 1 with message 87. Missing date and missing staff
    // together give the single message 88, not 87 and 90.
    void statusTable_data()
    {
        QTest::addColumn<bool>("anweisung");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("messages");
        // True where a maintenance order enters status 4 from another one. The work instruction
        // reaches 4 as well, but without a completion.
        QTest::addColumn<bool>("completion");

        QTest::newRow("1>2 complete") << false << 1 << 2 << true << true << 2 << QList<int>{} << false;
        QTest::newRow("1>2 no staff") << false << 1 << 2 << true << false << 1 << QList<int>{87} << false;
        QTest::newRow("1>2 no date, no staff") << false << 1 << 2 << false << false << 1 << QList<int>{88} << false;
        QTest::newRow("1>2 no date") << false << 1 << 2 << false << true << 1 << QList<int>{90} << false;
        // Status 3 cannot be chosen by hand: the order lands on 2 with message 89, whether it
        // comes from 1 or from 4.
        QTest::newRow("1>3 by hand") << false << 1 << 3 << true << true << 2 << QList<int>{89} << false;
        QTest::newRow("4>3 by hand") << false << 4 << 3 << true << true << 2 << QList<int>{89} << false;
        // A maintenance order may be completed with neither date nor staff, because the completion
        // fills in the date. The work instruction has no such step and is refused in the same
        // situation with message 90.
        QTest::newRow("1>4 completes without date") << false << 1 << 4 << false << false << 4 << QList<int>{} << true;
        QTest::newRow("3>4 completes") << false << 3 << 4 << true << true << 4 << QList<int>{} << true;
        QTest::newRow("4>1") << false << 4 << 1 << true << true << 1 << QList<int>{} << false;
        QTest::newRow("3>2") << false << 3 << 2 << true << true << 2 << QList<int>{} << false;
        // Choosing the status the order already has must not start a second completion, even
        // though the target is 4.
        QTest::newRow("unchanged") << false << 4 << 4 << true << true << 4 << QList<int>{} << false;
        QTest::newRow("instruction 1>4 no date") << true << 1 << 4 << false << true << 1 << QList<int>{90} << false;
        // The check for staff comes before the rule about status 3: the order stays at 1 with 87
        // and does not go on to 2 with 89.
        QTest::newRow("instruction 1>3 no staff") << true << 1 << 3 << true << false << 1 << QList<int>{87} << false;
        QTest::newRow("instruction 1>4") << true << 1 << 4 << true << true << 4 << QList<int>{} << false;
        QTest::newRow("instruction 2>3") << true << 2 << 3 << true << true << 2 << QList<int>{89} << false;
    }
    // The rule returns its messages as numbers and shows nothing itself, so no recorder and no
    // database are needed here.
    void statusTable()
    {
        QFETCH(bool, anweisung);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, date);
        QFETCH(bool, staff);
        const StatusWechsel w = statusWechsel(anweisung ? WorkOrderKind::Arbeitsanweisung : WorkOrderKind::Wartung,
                                              from, to, date, staff);
        QTEST(w.status, "result");
        QTEST(w.meldungen, "messages");
        QTEST(w.abschliessen, "completion");
    }

    // Three rules meet in this table: midnight stands for a day without a time and starts at
    // 08:00, any other time is kept, and empty hours count as one hour.
    void appointmentTimes_data()
    {
        QTest::addColumn<QDateTime>("ist");
        QTest::addColumn<QVariant>("hours");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("1.5 h") << at(5, 5) << QVariant(1.5) << at(5, 5, 8) << at(5, 5, 9, 30);
        QTest::newRow("empty hours") << at(5, 5) << QVariant() << at(5, 5, 8) << at(5, 5, 9);
        // Zero hours are a real value, unlike empty ones: the appointment ends at the moment it
        // starts instead of lasting an hour.
        QTest::newRow("0 h") << at(5, 5) << QVariant(0.0) << at(5, 5, 8) << at(5, 5, 8);
        QTest::newRow("with time") << at(5, 5, 13, 20) << QVariant(0.5) << at(5, 5, 13, 20) << at(5, 5, 13, 50);
        // 0.999 hours are 59.94 minutes; the fraction is cut off, not rounded, so the end is 08:59
        // and not 09:00.
        QTest::newRow("minutes truncated") << at(5, 5) << QVariant(0.999) << at(5, 5, 8) << at(5, 5, 8, 59);
    }
    // Start and end are checked separately, so a failure tells whether the default time or the
    // length is wrong.
    void appointmentTimes()
    {
        QFETCH(QDateTime, ist);
        QFETCH(QVariant, hours);
        const Terminzeit t = terminZeit(ist, hours);
        QTEST(t.start, "start");
        QTEST(t.ende, "end");
    }

    // The existing appointment is the same in all rows that have one: staff member 7 on 5 May at
    // 08:00. A row changes status, staff or date against it and names the action that must follow.
    void appointmentAction_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QVariant>("staff");
        QTest::addColumn<QDateTime>("ist");
        QTest::addColumn<int>("action");
        // Equal to the start of the existing appointment, so rows using it differ from it in staff
        // or status alone.
        const QDateTime planned = at(5, 5, 8);
        // 14:00 against a stored 08:00 still keeps the appointment, because the day is what
        // counts. This protects a time of day that was changed in the planner.
        QTest::newRow("same day and staff") << 2 << true << QVariant(7) << at(5, 5, 14) << int(TerminAktion::Behalten);
        QTest::newRow("other day") << 2 << true << QVariant(7) << at(5, 6) << int(TerminAktion::Verschieben);
        QTest::newRow("other staff") << 3 << true << QVariant(8) << planned << int(TerminAktion::Verschieben);
        QTest::newRow("no staff") << 2 << true << QVariant() << planned << int(TerminAktion::Verschieben);
        // A completed order no longer gets a new appointment, but one that exists still follows
        // the execution date.
        QTest::newRow("done moved") << 4 << true << QVariant(7) << at(5, 7) << int(TerminAktion::Verschieben);
        QTest::newRow("back to open") << 1 << true << QVariant(7) << planned << int(TerminAktion::Loeschen);
        QTest::newRow("planned without row") << 2 << false << QVariant(7) << planned << int(TerminAktion::Anlegen);
        QTest::newRow("printed without row") << 3 << false << QVariant(7) << planned << int(TerminAktion::Anlegen);
        // The counterpart of the planned and printed rows above: once the work is done, a missing
        // appointment is not created afterwards.
        QTest::newRow("done without row") << 4 << false << QVariant(7) << planned << int(TerminAktion::Keine);
        QTest::newRow("open without row") << 1 << false << QVariant(7) << planned << int(TerminAktion::Keine);
    }
    // Without an existing row the rule receives an empty optional, which is how "no appointment"
    // differs from one without staff. The action is compared as int because that is the type of
    // the table's column.
    void appointmentAction()
    {
        QFETCH(int, status);
        QFETCH(bool, exists);
        QFETCH(QVariant, staff);
        QFETCH(QDateTime, ist);
        const auto row = exists ? std::optional(TerminStand{7, at(5, 5, 8)}) : std::nullopt;
        QTEST(int(terminAktion(status, row, staff, ist)), "action");
    }

    // A stored parameter counts if it is "0" or "1" once surrounding blanks are removed.
    // Everything else, including "2" and plain text, is treated like an absent one rather than as
    // switched on.
    void switches_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("value"); // -1: does not count
        QTest::newRow("absent") << QVariant() << -1;
        QTest::newRow("empty") << QVariant("") << -1;
        QTest::newRow("0") << QVariant("0") << 0;
        QTest::newRow("1 with blanks") << QVariant(" 1 ") << 1;
        QTest::newRow("2") << QVariant("2") << -1;
        QTest::newRow("text") << QVariant("ja") << -1;
    }
    // -1 cannot be a switch value, so it can stand for the empty optional in the int column.
    void switches()
    {
        QFETCH(QVariant, stored);
        QTEST(systemSchalter(stored).value_or(-1), "value");
    }

    // From 1 May 09:00 to 29 May 07:00 less than 28 full days pass, yet 28 are shown: calendar
    // days are counted, not hours. The leading blank belongs to the text, and without a second
    // date there is no text at all.
    void monitoredText()
    {
        QCOMPARE(ueberwachtText(at(5, 1, 9), at(5, 29, 7)), QStringLiteral(" Ja 28 Tage"));
        QCOMPARE(ueberwachtText(at(5, 1), QVariant()), QString());
    }

    // The origin decides both the wording and the letters in brackets, and "(RO)" is added when
    // the right to edit is absent. Origins 0 and 11 share [ST] and origins 1 and 10 share [WT],
    // but 10 and 11 are worded as manual entries.
    void caption_data()
    {
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<bool>("rw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("generated") << 1 << true << "Lebenslaufeintrag [WT] Referenz: 2026-0007";
        QTest::newRow("fault, read-only") << 0 << false << "Lebenslaufeintrag [ST] Referenz: 2026-0007 (RO)";
        QTest::newRow("manual") << 10 << true << "Manueller Lebenslaufeintrag [WT] Referenz: 2026-0007";
        QTest::newRow("manual fault") << 11 << true << "Manueller Lebenslaufeintrag [ST] Referenz: 2026-0007";
        QTest::newRow("instruction, read-only") << 13 << false << "Arbeitsanweisung [AA] Referenz: 2026-0007 (RO)";
        // For origin 12 the function gives no caption, so the caller can leave the one it has.
        QTest::newRow("information keeps the caption") << 12 << true << QString();
    }
    // An absent caption is turned into an empty string so that all rows can share one comparison.
    void caption()
    {
        QFETCH(int, herkunft);
        QFETCH(bool, rw);
        QFETCH(QString, expected);
        QCOMPARE(editorTitel(herkunft, "2026-0007", rw).value_or(QString()), expected);
    }

    // An empty part counts as 0 and does not make the whole sum empty: 200 + 0 + 50 + 12.5 =
    // 262.5.
    void costSum()
    {
        QCOMPARE(WorkOrderCosts::summe(200.0, QVariant(), 50.0, 12.5), 262.5);
    }
};

// The editor's logic on a database.
class TestWorkOrderEdit : public QObject
{
    Q_OBJECT
private slots:
    // Parameter 40 = 1 moves the task by its interval type when the order is saved done.
    void completionMovesTask_data()
    {
        // All four values of the task are expected in each row, so a row shows not only what moves
        // but also what must stay.
        QTest::addColumn<int>("typ");
        QTest::addColumn<QVariant>("reading");
        QTest::addColumn<QVariant>("lastStd");
        QTest::addColumn<QVariant>("nextStd");
        QTest::addColumn<QDateTime>("lastDate");
        QTest::addColumn<QDateTime>("nextDate");
        // The date moves to the execution, 4 May 16:00, and the next one 30 days on, 3 June 16:00,
        // with the time of day kept. The counter values stay at 700 and 1200.
        QTest::newRow("time task") << 2 << QVariant() << QVariant(700) << QVariant(1200) << at(5, 4, 16)
                                   << at(6, 3, 16);
        // The reading of 1200 becomes the last value and 1200 + 500 = 1700 the next; the dates do
        // not follow the execution.
        QTest::newRow("counter task") << 1 << QVariant(1200.0) << QVariant(1200) << QVariant(1700) << at(4, 1)
                                      << at(5, 1);
        // The task has an interval of 30 days like the others, but for type 3 just the counter
        // side moves.
        QTest::newRow("type 3 keeps its dates") << 3 << QVariant(1200.0) << QVariant(1200) << QVariant(1700)
                                                << at(4, 1) << at(5, 1);
        QTest::newRow("no reading") << 1 << QVariant() << QVariant(700) << QVariant(1200) << at(4, 1) << at(5, 1);
        // A reading of 0 is treated like none, otherwise the task would be set back from 700 to 0.
        QTest::newRow("reading 0") << 3 << QVariant(0.0) << QVariant(700) << QVariant(1200) << at(4, 1) << at(5, 1);
    }
    // The move is split in two: choosing "Erledigt" prepares it and the save carries it out. The
    // task is therefore read twice, once between these steps and once after the save.
    void completionMovesTask()
    {
        QFETCH(int, typ);
        QFETCH(QVariant, reading);
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        // One task of the wanted type with interval 30 days and 500 h.
        site.db.exec("update WatDaten set Wat_IntvTyp = ?, Wat_IntvZeit = 30, Wat_IntvStd = 500, Wat_LWartStd = 700, "
                     "Wat_NWartStd = 1200, Wat_LWartDatum = ?, Wat_NWartDatum = ? where Wat_Id = ?",
                     {typ, at(4, 1), at(5, 1), site.zeitWat});
        // Executed the day before the fixed present, so a date taken from the clock instead of the
        // order would show up in the expected dates.
        const int walId = site.order(site.zeitWat, StatusGeplant, 1, at(5, 4, 16), site.meier);
        // Written before the order is loaded, so the editor meets it as a stored reading. The item
        // has no counter here, hence the completion does not replace it and it is the value that
        // moves the task.
        site.db.exec("update WalDaten set Wal_Zaehlerstand = ? where Wal_Id = ?", {reading, walId});
        Editor e(site, "1");
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.statusGewaehlt(StatusErledigt);
        QCOMPARE(site.task(site.zeitWat)["Wat_LWartDatum"].toDateTime(), at(4, 1)); // pending until the save
        QVERIFY(e.edit.Speichern(false));
        const DbRow wat = site.task(site.zeitWat);
        QTEST(wat["Wat_LWartStd"], "lastStd");
        QTEST(wat["Wat_NWartStd"], "nextStd");
        QTEST(wat["Wat_LWartDatum"].toDateTime(), "lastDate");
        QTEST(wat["Wat_NWartDatum"].toDateTime(), "nextDate");
        QCOMPARE(site.walRow(walId)["Wal_Status"].toInt(), int(StatusErledigt));
    }

    // The task moves only with parameter 40 = 1 and only for orders of origin 1 and 10.
    void completionLeavesTask_data()
    {
        // The first three rows vary the parameter with an order that would move the task, the
        // others vary the origin with the parameter switched on. One condition at a time is
        // broken, so a failure points at it.
        QTest::addColumn<QVariant>("p40");
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<bool>("moved");
        QTest::newRow("static") << QVariant("0") << 1 << false;
        QTest::newRow("absent") << QVariant() << 1 << false;
        QTest::newRow("empty") << QVariant("") << 1 << false;
        QTest::newRow("manual entry") << QVariant("1") << 10 << true;
        QTest::newRow("fault") << QVariant("1") << 11 << false;
        QTest::newRow("instruction") << QVariant("1") << 13 << false;
    }
    // The editor is a maintenance editor in all rows, even for origin 13, so it is the order's
    // origin that keeps the task in place and not the kind of editor.
    void completionLeavesTask()
    {
        QFETCH(QVariant, p40);
        QFETCH(int, herkunft);
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, StatusGeplant, herkunft, at(5, 4), site.meier);
        Editor e(site, p40);
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.statusGewaehlt(StatusErledigt);
        QVERIFY(e.edit.Speichern(false));
        // The task starts at 1 April and the order was executed on 4 May, so equality with 4 May
        // is reached just by a move.
        QTEST(site.task(site.zeitWat)["Wat_LWartDatum"].toDateTime() == at(5, 4), "moved");
    }

    // "Erledigt" on an order without execution date fills the present moment; a fault
    // entry keeps the date empty and its save is refused with W-251.
    void completionFillsDate()
    {
        // One editor handles both orders in turn, so the second part also shows that nothing of
        // the first completion carries over when another order is loaded.
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        const int generated = site.order(site.zeitWat);
        const int fault = site.order(site.zeitWat, StatusOffen, 11);
        Editor e(site, "1");
        QVERIFY(e.edit.LadeDaten(generated));
        e.edit.statusGewaehlt(StatusErledigt);
        QVERIFY(e.edit.Speichern(false));
        QCOMPARE(site.walRow(generated)["Wal_IstDatum"].toDateTime(), Now);
        // 5 May 10:15 plus 30 days is 4 June 10:15: the filled-in moment is both stored in the
        // order and used to move its task.
        QCOMPARE(site.task(site.zeitWat)["Wat_NWartDatum"].toDateTime(), Now.addDays(30));

        QVERIFY(e.edit.LadeDaten(fault));
        e.edit.statusGewaehlt(StatusErledigt);
        // The refusal comes at the save, not when the status is chosen. The row is read again
        // afterwards to show that the order is still open in the database.
        QVERIFY(!e.edit.Speichern(false));
        QCOMPARE(recorder.texts().last(), MessWatText(251));
        QCOMPARE(site.walRow(fault)["Wal_Status"].toInt(), int(StatusOffen));
    }

    // A typed reading that the task's INTEGER counter columns cannot hold, or that nobody
    // means, refuses the completion with its range, not with the engine's words; order and
    // task stay as they were. The outside collector's reading of 3e9, of the execution date
    // or the item's current one at the completion's moment, counts as none: the order is
    // done without it and the task does not move by it.
    void readingBeyondCounterColumns_data()
    {
        // 3e9 is above 2147483647, the largest value of a 32-bit integer, so it cannot be stored
        // in the task's counter columns. The rows distinguish who supplied the reading: one typed
        // by the user is refused, one from the collector is passed over.
        QTest::addColumn<bool>("zaehler");      // the item has a counter: its reading is taken over
        QTest::addColumn<QVariant>("istDatum"); // empty: the completion's moment
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<double>("wert"); // refused; 0: the completion is saved
        QTest::newRow("collector's reading not taken over") << true << QVariant(at(5, 4, 16)) << QVariant() << 0.0;
        QTest::newRow("typed 1e300") << true << QVariant(at(5, 4, 16)) << QVariant(1e300) << 1e300;
        QTest::newRow("typed below 0") << true << QVariant(at(5, 4, 16)) << QVariant(-5.0) << -5.0;
        QTest::newRow("current reading at the completion's moment") << false << QVariant() << QVariant() << 0.0;
    }
    // `wert` serves two purposes: 0 means that the save succeeds, any other number is the reading
    // whose refusal text is expected. No row types a reading of 0, so the two meanings do not
    // collide.
    void readingBeyondCounterColumns()
    {
        QFETCH(bool, zaehler);
        QFETCH(QVariant, istDatum);
        QFETCH(QVariant, typed);
        QFETCH(double, wert);
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        if (zaehler)
            site.mitZaehler();
        // The row is inserted with an ordinary reading of 0 first; its id is then passed on so
        // that the reading can be set to 3e9 in a second step.
        writePastTheRange(site.db, "ZwnDaten", "Zwn_Zaehler",
                          insertRow(site.db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {site.agrId, 0.0, at(5, 4, 16)}), 3e9);
        const int walId = site.order(site.zaehlerWat, StatusGeplant, 1, istDatum, site.meier);
        Editor e(site, "1");
        QVERIFY(e.edit.LadeDaten(walId));
        // Typed between loading and completing, so it counts as the user's input and the
        // completion does not overwrite it.
        if (typed.isValid())
            e.edit.setValue("Wal_Zaehlerstand", typed);
        e.edit.statusGewaehlt(StatusErledigt);
        if (wert == 0) {
            QVERIFY(e.edit.Speichern(false));
            // With a counter, W-3: no valid reading of the days before the execution.
            QCOMPARE(recorder.messages.size(), zaehler ? 1 : 0);
            if (zaehler)
                QVERIFY2(recorder.texts().first().startsWith("(Meldung W-3) "), qPrintable(recorder.texts().first()));
            QCOMPARE(site.walRow(walId)["Wal_Status"].toInt(), int(StatusErledigt));
            QVERIFY(site.walRow(walId)["Wal_Zaehlerstand"].isNull());
        } else {
            // The refused save may show one message and no second one from the database, so the
            // whole list of texts is compared.
            QVERIFY(!e.edit.Speichern(false));
            const QString refusal = ValueRanges::zaehlerstand().refusal(wert);
            QCOMPARE(recorder.texts(), QStringList{refusal});
            QCOMPARE(site.walRow(walId)["Wal_Status"].toInt(), int(StatusGeplant));
        }
        // Checked for the saved and the refused rows alike: neither outcome may move the task away
        // from 700 and 1200.
        QCOMPARE(site.task(site.zaehlerWat)["Wat_LWartStd"].toInt(), 700);
        QCOMPARE(site.task(site.zaehlerWat)["Wat_NWartStd"].toInt(), 1200);
    }

    // Declining X-10, or leaving "Erledigt" before the save, leaves order and task as
    // they were; an order done when loaded never moves its task.
    void pendingTaskMoveDropped_data()
    {
        // `choices` are applied in their order before the save, and `savedStatus` is what the
        // database must hold afterwards.
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<bool>("declined");
        QTest::addColumn<int>("savedStatus");
        QTest::newRow("X-10 declined") << 2 << QList<int>{4} << true << 2;
        QTest::newRow("back to planned") << 2 << QList<int>{4, 2} << false << 2;
        QTest::newRow("back to open") << 2 << QList<int>{4, 1} << false << 1;
        // The order is reopened and completed again in the editor. It ends as done, but since it
        // was done when loaded, its execution has already been counted and the task stays.
        QTest::newRow("done when loaded") << 4 << QList<int>{1, 4} << false << 4;
    }
    // The task must show its original dates in all rows, however the completion was abandoned.
    void pendingTaskMoveDropped()
    {
        QFETCH(int, loaded);
        QFETCH(QList<int>, choices);
        QFETCH(bool, declined);
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, loaded, 1, at(5, 4), site.meier);
        Editor e(site, "1");
        QVERIFY(e.edit.LadeDaten(walId));
        for (int s : choices)
            e.edit.statusGewaehlt(s);
        // The answer has to be queued before the save, because Speichern(true) asks its question
        // at once.
        if (declined)
            recorder.answerWith(MsgButton::No);
        // Declining is a decision and not a failure: the call returns true even though nothing was
        // written.
        QVERIFY(e.edit.Speichern(true));
        QTEST(site.walRow(walId)["Wal_Status"].toInt(), "savedStatus");
        const DbRow wat = site.task(site.zeitWat);
        QCOMPARE(wat["Wat_LWartDatum"].toDateTime(), at(4, 1));
        QCOMPARE(wat["Wat_NWartDatum"].toDateTime(), at(5, 1));
        // A completion left pending here would be carried out by the next save, long after the
        // user had given it up.
        QVERIFY(!e.edit.abschlussOffen());
    }

    // A task moved meanwhile (by generation or another editor) neither makes the save fail
    // nor is moved back.
    void taskMovedMeanwhile()
    {
        // The order was executed on 4 May, which would give 3 June as the next date. The other
        // change has already taken the task to 5 May and 4 June.
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, StatusGeplant, 1, at(5, 4), site.meier);
        Editor e(site, "1");
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.statusGewaehlt(StatusErledigt);
        // Placed between choosing the status and saving, so the task in the database no longer
        // matches what the editor saw when it prepared the completion.
        site.db.exec("update WatDaten set Wat_LWartDatum = ?, Wat_NWartDatum = ? where Wat_Id = ?",
                     {at(5, 5), at(6, 4), site.zeitWat});
        QVERIFY(e.edit.Speichern(false));
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(site.walRow(walId)["Wal_Status"].toInt(), int(StatusErledigt));
        // 4 June is the date set by the other side; 3 June would mean that the older execution had
        // pulled the task back.
        QCOMPARE(site.task(site.zeitWat)["Wat_NWartDatum"].toDateTime(), at(6, 4));
    }

    // The shared completion table, through the editor.
    void completionTable_data() { CompletionCases::rows(); }
    // The case object supplies the database, the settings, the order and the final checks, so the
    // same rows can be applied to other ways of completing an order. Here the editor's way is
    // used: load, choose the status, save.
    void completionTable()
    {
        FixedClock clock(CompletionCases::Jetzt);
        MessageRecorder recorder;
        CompletionCases::Fall fall;
        TDBWat wat(fall.db());
        WorkOrderEdit edit(fall.db(), wat, WorkOrderKind::Wartung, fall.settings());
        QVERIFY(edit.LadeDaten(fall.walId));
        edit.statusGewaehlt(StatusErledigt);
        {
            // Whatever happens meanwhile is held by this object for the duration of the save. The
            // inner block ends its life before the results are checked.
            const auto other = fall.inzwischen();
            QVERIFY(edit.Speichern(false));
        }
        QVERIFY(recorder.texts().isEmpty());
        fall.pruefen();
    }

    // The task follows the execution date and the reading the order is saved with, also
    // when they are entered after "Erledigt". The item's current reading counts for an
    // execution at the moment the completion filled in, also when the save comes later.
    void moveAtSave_data()
    {
        // Selects the counter task or the time task, and with it the meaning of the last two
        // columns: counter values in one case, dates in the other. That is why they are QVariants.
        QTest::addColumn<bool>("zaehler");
        QTest::addColumn<QVariant>("istVorher");
        QTest::addColumn<QDateTime>("typedDate");
        QTest::addColumn<QVariant>("typedReading");
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QVariant>("next");
        // An invalid date stands for "nothing typed".
        const QDateTime none;
        // Choosing "Erledigt" fills in the present, but the date typed afterwards wins: 4 May
        // 16:00, and 30 days on 3 June 16:00.
        QTest::newRow("date typed after Erledigt") << false << QVariant() << at(5, 4, 16) << QVariant() << QVariant()
                                                   << QVariant(at(5, 4, 16)) << QVariant(at(6, 3, 16));
        // The task's columns hold whole numbers: 1350.2 becomes 1350, and 1350 + 500 = 1850 is the
        // next value.
        QTest::newRow("reading typed after Erledigt") << true << QVariant(at(5, 4, 16)) << none << QVariant(1350.2)
                                                      << QVariant() << QVariant(1350) << QVariant(1850);
        // The current reading was taken on 1 May and still counts, because the execution is the
        // moment of completion. 1420.6 is rounded to 1421, and 500 more make 1921.
        QTest::newRow("the filled-in moment takes the current reading")
            << true << QVariant() << none << QVariant() << QVariant(1420.6) << QVariant(1421) << QVariant(1921);
        // The same current reading as in the row before, but the execution now lies on a typed
        // date. The reading is not used and the task stays at 700 and 1200.
        QTest::newRow("a typed date is not that moment") << true << QVariant() << at(5, 4, 16) << QVariant()
                                                         << QVariant(1420.6) << QVariant(700) << QVariant(1200);
    }
    // The typed values are entered after "Erledigt" on purpose of the rule under test: the move
    // must be worked out from what the order holds when saved, not from what it held when the
    // status was chosen.
    void moveAtSave()
    {
        QFETCH(bool, zaehler);
        QFETCH(QVariant, istVorher);
        QFETCH(QDateTime, typedDate);
        QFETCH(QVariant, typedReading);
        QFETCH(QVariant, current);
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        const int watId = zaehler ? site.zaehlerWat : site.zeitWat;
        // This inserts a current reading without linking a counter to the item, so it is found by
        // the completion's moment and not taken over for an execution day.
        if (current.isValid())
            insertRow(site.db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {site.agrId, current, at(5, 1)});
        const int walId = site.order(watId, StatusOffen, 1, istVorher, site.meier);
        Editor e(site, "1");
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.statusGewaehlt(StatusErledigt);
        if (typedDate.isValid())
            e.edit.setValue("Wal_IstDatum", typedDate);
        if (typedReading.isValid())
            e.edit.setValue("Wal_Zaehlerstand", typedReading);
        // The save happens a minute later, at 10:16, while the order carries 10:15. An
        // implementation that compared the execution with the present at the save would no longer
        // recognise the filled-in moment.
        Clock::setFixed(Now.addSecs(60));
        QVERIFY(e.edit.Speichern(false));
        if (typedDate.isValid())
            QCOMPARE(site.walRow(walId)["Wal_IstDatum"].toDateTime(), typedDate);
        QFETCH(QVariant, last);
        QFETCH(QVariant, next);
        const DbRow wat = site.task(watId);
        // The expected values are converted the same way as the stored ones, since a QVariant may
        // hold an int on one side and a wider number on the other.
        if (zaehler) {
            QCOMPARE(wat["Wat_LWartStd"].toLongLong(), last.toLongLong());
            QCOMPARE(wat["Wat_NWartStd"].toLongLong(), next.toLongLong());
        } else {
            QCOMPARE(wat["Wat_LWartDatum"].toDateTime(), last.toDateTime());
            QCOMPARE(wat["Wat_NWartDatum"].toDateTime(), next.toDateTime());
        }
    }

    // The counter take-over belongs to an order whose task has an interval type: a manual
    // entry without task asks for no reading and gets none.
    void noTakeOverWithoutInterval_data()
    {
        // The item has a counter in both rows, so what is tested is the order's side: no task, or
        // a task that does not say what it is counted by.
        QTest::addColumn<bool>("withTask");
        QTest::newRow("manual entry without task") << false;
        QTest::newRow("task without interval type") << true;
    }
    // Expecting no message matters as much as the empty reading: the user must not be asked for a
    // reading that nothing would use.
    void noTakeOverWithoutInterval()
    {
        QFETCH(bool, withTask);
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        site.mitZaehler();
        site.db.exec("update WatDaten set Wat_IntvTyp = null where Wat_Id = ?", {site.zaehlerWat});
        // An order without a task is made in two steps: it is inserted with 0 as its task, and the
        // update below turns that into a null.
        const int walId = site.order(withTask ? site.zaehlerWat : 0, StatusGeplant, 10, at(5, 4, 16), site.meier);
        if (!withTask)
            site.db.exec("update WalDaten set Wal_WatId = null where Wal_Id = ?", {walId});
        Editor e(site, "1");
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.statusGewaehlt(StatusErledigt);
        QVERIFY(e.edit.Speichern(false));
        QVERIFY(recorder.texts().isEmpty());
        QCOMPARE(site.walRow(walId)["Wal_Status"].toInt(), int(StatusErledigt));
        QVERIFY(site.walRow(walId)["Wal_Zaehlerstand"].isNull());
    }

    // The completion takes the reading of the execution date into the order unless the
    // user entered one: a typed reading is his input. The reading the order was made with
    // is that of another day and is replaced.
    void readingOnCompletion_data()
    {
        // Three different numbers tell the sources apart: 6000 was stored with the order, 6150 is
        // the item's reading at the execution, and 6200 is typed.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<double>("reading");
        QTest::newRow("typed reading kept") << QVariant() << QVariant(6200.0) << 6200.0;
        QTest::newRow("typed over the stored one") << QVariant(6000.0) << QVariant(6200.0) << 6200.0;
        QTest::newRow("the reading of the order's making replaced") << QVariant(6000.0) << QVariant() << 6150.0;
        QTest::newRow("empty reading taken over") << QVariant() << QVariant() << 6150.0;
    }
    // The reading is checked in the order and in the task, since the task must move by the same
    // value that the order finally shows.
    void readingOnCompletion()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, typed);
        QFETCH(double, reading);
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        site.mitZaehler();
        // Taken at exactly the execution's moment, so it is used without a question about an older
        // reading.
        insertRow(site.db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {site.agrId, 6150.0, at(5, 4, 16)});
        const int walId = site.order(site.zaehlerWat, StatusGeplant, 1, at(5, 4, 16), site.meier);
        // Stored before loading, which is what marks it as not typed: a value set through the
        // editor afterwards would be kept by the completion.
        site.db.exec("update WalDaten set Wal_Zaehlerstand = ? where Wal_Id = ?", {stored, walId});
        Editor e(site, "1");
        QVERIFY(e.edit.LadeDaten(walId));
        if (typed.isValid())
            e.edit.setValue("Wal_Zaehlerstand", typed);
        e.edit.statusGewaehlt(StatusErledigt);
        QVERIFY(e.edit.Speichern(false));
        QCOMPARE(site.walRow(walId)["Wal_Zaehlerstand"].toDouble(), reading);
        QCOMPARE(site.task(site.zaehlerWat)["Wat_LWartStd"].toDouble(), reading);
    }

    // A status change books the spare parts by its stock option but leaves their cost as
    // stored: only a change of the list prices them anew. An empty cost stays empty.
    void sparePartCosts_data()
    {
        // The expected total follows from the stored 100 + 12.30, the spare parts if there are
        // any, and the internal costs if the planned hours are taken.
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<int>("status");
        QTest::addColumn<QVariant>("p42");
        QTest::addColumn<QVariant>("ers");
        QTest::addColumn<QVariant>("internal");
        QTest::addColumn<QVariant>("total");
        // 2.5 planned hours at the planned rate of 80 give 200; with 45.60 for the parts and
        // 112.30 for the rest the total is 357.90.
        QTest::newRow("done, planned hours taken") << 1 << 4 << QVariant("0") << QVariant(45.6) << QVariant(200.0)
                                                   << QVariant(357.9);
        // Without the planned hours there are no internal costs, and the total is 45.60 + 112.30 =
        // 157.90.
        QTest::newRow("done, planned hours not taken") << 1 << 4 << QVariant("1") << QVariant(45.6) << QVariant()
                                                       << QVariant(157.9);
        QTest::newRow("fault planned") << 11 << 2 << QVariant("0") << QVariant(45.6) << QVariant() << QVariant(157.9);
        // The empty cost counts as 0 in the total of 112.30 but is not itself turned into a stored
        // 0.
        QTest::newRow("empty cost stays empty") << 1 << 4 << QVariant("1") << QVariant() << QVariant()
                                                << QVariant(112.3);
    }
    // The order has no spare part rows, so a cost priced anew from the list would lose the stored
    // 45.60. This is how the case notices an unwanted recalculation.
    void sparePartCosts()
    {
        QFETCH(int, herkunft);
        QFETCH(int, status);
        QFETCH(QVariant, p42);
        QFETCH(QVariant, ers);
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        // The fault entry is set to planned, which requires staff. The completed orders go
        // without, so their hours are priced at the planned rate.
        const int walId = site.order(site.zeitWat, StatusOffen, herkunft, at(5, 4, 16),
                                     herkunft == 11 ? QVariant(site.meier) : QVariant());
        site.kosten(walId, ers);
        // Parameter 40 is off, which keeps the task out of this case.
        Editor e(site, "0", p42);
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.statusGewaehlt(status);
        QVERIFY(e.edit.Speichern(false));
        const DbRow wal = site.walRow(walId);
        QCOMPARE(wal["Wal_Status"].toInt(), status);
        QFETCH(QVariant, internal);
        QFETCH(QVariant, total);
        QCOMPARE(geld(wal["Wal_FbErsKosten"]), geld(ers));
        QCOMPARE(geld(wal["Wal_FbIntKosten"]), geld(internal));
        QCOMPARE(geld(wal["Wal_FbTotKosten"]), geld(total));
    }

    // Parameter 42 = 0 takes the planned hours as actual and prices them with the staff
    // member's rate, else with the planned rate.
    void completionCosts_data()
    {
        // The rows cross two questions: whether the planned hours are taken at all, and whose rate
        // prices them.
        QTest::addColumn<bool>("withStaff");
        QTest::addColumn<QVariant>("p42");
        QTest::addColumn<QVariant>("hours");
        QTest::addColumn<QVariant>("costs");
        QTest::newRow("planned rate") << false << QVariant("0") << QVariant(2.5) << QVariant(200.0);
        // The staff member's class goes before the planned one: 2.5 hours at 95 are 237.5 instead
        // of 200.
        QTest::newRow("staff rate") << true << QVariant("0") << QVariant(2.5) << QVariant(237.5);
        QTest::newRow("parameter 1") << false << QVariant("1") << QVariant() << QVariant();
        // An absent parameter behaves like 1 and not like 0: hours are not taken over unless this
        // is switched on by a stored "0".
        QTest::newRow("parameter absent") << false << QVariant() << QVariant() << QVariant();
    }
    // orNull() lets one comparison cover both the rows with hours and those where the columns must
    // stay empty.
    void completionCosts()
    {
        QFETCH(bool, withStaff);
        QFETCH(QVariant, p42);
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        const int walId =
            site.order(site.zeitWat, StatusGeplant, 1, at(5, 4), withStaff ? QVariant(site.meier) : QVariant());
        // A second cost is stored so that the total can be told from the internal costs: 200 + 10
        // = 210, or 237.5 + 10 = 247.5.
        site.db.exec("update WalDaten set Wal_FbExtKosten = 10 where Wal_Id = ?", {walId});
        Editor e(site, "0", p42);
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.statusGewaehlt(StatusErledigt);
        QVERIFY(e.edit.Speichern(false));
        const DbRow wal = site.walRow(walId);
        QTEST(orNull(wal["Wal_FbIntStd"]), "hours");
        QTEST(orNull(wal["Wal_FbIntKosten"]), "costs");
        if (p42 == QVariant("0"))
            QCOMPARE(wal["Wal_FbTotKosten"].toDouble(), wal["Wal_FbIntKosten"].toDouble() + 10);
    }

    void staffCosts()
    {
        // Works on the values held in the editor, without a save. CheckMab() is called by hand
        // after the changes because it is what prices the hours: 2 at the rate of 95 are 190, and
        // 5 of other costs make 195.
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, StatusGeplant, 1, at(5, 4), site.meier);
        Editor e(site, "0");
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.setValue("Wal_FbIntStd", 2.0);
        e.edit.setValue("Wal_FbSonKosten", 5.0);
        e.edit.CheckMab();
        QCOMPARE(e.edit.value("Wal_FbIntKosten").toDouble(), 190.0);
        QCOMPARE(e.edit.value("Wal_FbTotKosten").toDouble(), 195.0);
        // Without a staff member the hours lose their price, and the total falls back to the other
        // costs of 5. The planned rate does not step in here, unlike on completion.
        e.edit.setValue("Wal_MabId", QVariant());
        e.edit.CheckMab();
        QCOMPARE(e.edit.value("Wal_FbTotKosten").toDouble(), 5.0);
    }

    // The counter take-over compares exact moments: the current reading of the execution
    // date-time, an older current reading, then the history from day d - 16 to day d at
    // 00:00.
    void counterTakeOver_data()
    {
        // The current reading is stored as 900 and the history as 800, so the expected number
        // shows which of the two was used. An empty expectation means that neither was accepted.
        QTest::addColumn<QDateTime>("ist");
        QTest::addColumn<QDateTime>("current");    // invalid: none
        QTest::addColumn<QDateTime>("history");    // invalid: none
        QTest::addColumn<int>("answer");           // W-4
        QTest::addColumn<QVariant>("reading");
        QTest::addColumn<QStringList>("messages");
        const QDateTime none;
        // The question names the date of the older reading, so the user can judge its age; here it
        // is that of 20 April.
        const QStringList w4{MessWatText(4, "20.04.2026")};
        QTest::newRow("exact current") << at(5, 4, 16) << at(5, 4, 16) << none << int(MsgButton::Yes)
                                       << QVariant(900.0) << QStringList();
        // The current reading of 16:00 was taken after the execution at 08:00 and is not used,
        // although the day is the same. Message 3 names the searched span: 4 May less 16 days is
        // 18 April.
        QTest::newRow("current later the same day")
            << at(5, 4, 8) << at(5, 4, 16) << none << int(MsgButton::Yes) << QVariant()
            << QStringList{MessWatText(3, "18.04.2026", "04.05.2026")};
        QTest::newRow("older current asked") << at(5, 4, 16) << at(4, 20) << none << int(MsgButton::Yes)
                                             << QVariant(900.0) << w4;
        // Declining the current reading leads on to the history, whose older reading is asked
        // about in turn. With both declined the order stays without a reading.
        QTest::newRow("older current declined, history")
            << at(5, 4, 16) << at(5, 3) << at(4, 20) << int(MsgButton::No) << QVariant()
            << QStringList{MessWatText(4, "03.05.2026"), MessWatText(4, "20.04.2026")};
        // The current reading of 6 May is later than the execution and drops out. The history
        // holds one from exactly 4 May 00:00, which is taken without a question.
        QTest::newRow("history at day start exact") << at(5, 4) << at(5, 6) << at(5, 4) << int(MsgButton::Yes)
                                                    << QVariant(800.0) << QStringList();
        // The search in the history ends at 00:00 of the execution day, so a reading from 09:00 on
        // that day is outside, even though the execution at 16:00 came after it.
        QTest::newRow("history later on day d not found")
            << at(5, 4, 16) << at(5, 6) << at(5, 4, 9) << int(MsgButton::Yes) << QVariant()
            << QStringList{MessWatText(3, "18.04.2026", "04.05.2026")};
        // The first moment of the span still counts. It is an older reading, so the user is asked
        // before it is taken.
        QTest::newRow("history on day d - 16") << at(5, 4) << at(5, 6) << at(4, 18) << int(MsgButton::Yes)
                                               << QVariant(800.0) << QStringList{MessWatText(4, "18.04.2026")};
        // One hour before the span begins: the reading is not offered, and the user is told that
        // none was found.
        QTest::newRow("history before d - 16") << at(5, 4) << at(5, 6) << at(4, 17, 23) << int(MsgButton::Yes)
                                               << QVariant() << QStringList{MessWatText(3, "18.04.2026", "04.05.2026")};
        // Without an execution date there is nothing to compare with, so message 2 appears and the
        // available reading is not even asked about.
        QTest::newRow("no execution date") << QDateTime() << at(4, 20) << none << int(MsgButton::Yes) << QVariant()
                                           << QStringList{MessWatText(2)};
    }
    // The take-over is called directly, which tests the search for a reading apart from the
    // completion. The result is read from the editor, because nothing is saved here.
    void counterTakeOver()
    {
        QFETCH(QDateTime, ist);
        QFETCH(QDateTime, current);
        QFETCH(QDateTime, history);
        QFETCH(int, answer);
        MessageRecorder recorder;
        // Two answers are queued because a row can raise two questions, one about the current
        // reading and one about the history.
        recorder.answerWith(MsgButton(answer));
        recorder.answerWith(MsgButton(answer));
        Site site;
        if (current.isValid())
            insertRow(site.db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"}, {site.agrId, 900.0, current});
        if (history.isValid())
            insertRow(site.db, "ZwaDaten", {"Zwa_AgrId", "Zwa_Zaehler", "Zwa_Datum"}, {site.agrId, 800.0, history});
        const int walId = site.order(site.zeitWat, StatusGeplant, 1, ist, site.meier);
        Editor e(site, "1");
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.LadeAktZaehler(true);
        QTEST(e.edit.value("Wal_Zaehlerstand"), "reading");
        QTEST(recorder.texts(), "messages");
    }

    // Saving keeps the order's appointment row in step.
    void appointmentRow()
    {
        // Follows one appointment through its life: created on planning, kept, moved, and removed
        // when the order is reopened. The steps build on each other through the same editor and
        // order.
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        // The execution date has no time and 2.5 hours are planned, so the appointment runs from
        // 08:00 to 10:30.
        const int walId = site.order(site.zeitWat, StatusOffen, 1, at(5, 5), site.meier);
        Editor e(site, "0");
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.statusGewaehlt(StatusGeplant);
        QVERIFY(e.edit.Speichern(false));
        DbRows abs = site.appointments(walId);
        QCOMPARE(abs.size(), 1);
        QCOMPARE(abs[0]["Abs_Start"].toDateTime(), at(5, 5, 8));
        QCOMPARE(abs[0]["Abs_Ende"].toDateTime(), at(5, 5, 10, 30));
        // Maintenance orders use appointment type 15; the work-instruction case expects 13.
        QCOMPARE(abs[0]["Abs_Typ"].toInt(), 15);
        QCOMPARE(abs[0]["Abs_Titel"].toString(), QStringLiteral("WARTUNG Pumpe 3 [P-3]"));
        QCOMPARE(abs[0]["Abs_MabId"].toInt(), site.meier);

        // The planner moved it to the afternoon: a new time of the same day keeps it.
        site.db.exec("update AbsDaten set Abs_Start = ? where Abs_WalId = ?", {at(5, 5, 14), walId});
        // The planner's 14:00 was written past the editor, so the save must look at the stored
        // appointment. Overwriting it with 11:00 would undo the planner's work.
        e.edit.setValue("Wal_IstDatum", at(5, 5, 11));
        QVERIFY(e.edit.Speichern(false));
        QCOMPARE(site.appointments(walId)[0]["Abs_Start"].toDateTime(), at(5, 5, 14));

        // A different day gives up the planner's time: the appointment starts at 08:00 again and
        // has its planned length of 2.5 hours.
        e.edit.setValue("Wal_IstDatum", at(5, 7));
        QVERIFY(e.edit.Speichern(false));
        abs = site.appointments(walId);
        QCOMPARE(abs[0]["Abs_Start"].toDateTime(), at(5, 7, 8));
        QCOMPARE(abs[0]["Abs_Ende"].toDateTime(), at(5, 7, 10, 30));

        e.edit.statusGewaehlt(StatusOffen);
        QVERIFY(e.edit.Speichern(false));
        QVERIFY(site.appointments(walId).isEmpty());

        // A planned order whose appointment was never made. Completing it must not add one for
        // work that is already done.
        const int done = site.order(site.zeitWat, StatusGeplant, 1, at(5, 5), site.meier);
        QVERIFY(e.edit.LadeDaten(done));
        e.edit.statusGewaehlt(StatusErledigt);
        QVERIFY(e.edit.Speichern(false));
        QVERIFY(site.appointments(done).isEmpty());
    }

    // The feedback row is created by the save, not by loading; the order, the feedback and
    // the instructions are written together or not at all.
    void oneTransaction()
    {
        // A save is made to fail halfway and then repeated with the same editor. That shows two
        // things: a failed save leaves no part in the database, and the editor still holds the
        // user's input for the next attempt.
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, StatusGeplant, 1, at(5, 5), site.meier);
        site.db.exec("insert into WlaDaten (Wla_Id, Wla_WalId, Wla_Nummer, Wla_Bezeichnung) values (?, ?, 1, ?)",
                     {site.db.newId("WLA_NEU").at(0), walId, "Filter prüfen"});
        Editor e(site, "0");
        QVERIFY(e.edit.LadeDaten(walId));
        // Loading must not write, otherwise just looking at an order would leave an empty feedback
        // row behind.
        QCOMPARE(site.db.value("select count(*) from WfbDaten where Wfb_WalId = ?", {walId}).toInt(), 0);
        e.edit.setFeedback("Filter stark verschmutzt");
        // A copy is changed and handed back, since editing the returned list alone would not reach
        // the editor. The copy still holds the id of the row that is deleted below.
        QList<InstructionRow> rows = e.edit.anweisungen();
        rows[0].done = true;
        e.edit.setAnweisungen(rows);
        e.edit.setValue("Wal_FbSonKosten", 7.0);
        // Another workstation deleted the instruction: nothing of the save may stay.
        site.db.exec("delete from WlaDaten where Wla_WalId = ?", {walId});
        QVERIFY(!e.edit.Speichern(false));
        // One failure is reported once, although several parts of the save did not go through.
        QCOMPARE(recorder.messages.size(), 1);
        // The order's own columns are checked along with the feedback, because these parts are
        // valid by themselves and have to be undone with the rest.
        QVERIFY(site.walRow(walId)["Wal_FbSonKosten"].isNull());
        QCOMPARE(site.db.value("select count(*) from WfbDaten where Wfb_WalId = ?", {walId}).toInt(), 0);

        // With the id 0 the row counts as new and is inserted. With its old id the save would try
        // again to update an instruction that no longer exists.
        rows[0].id = 0;
        e.edit.setAnweisungen(rows);
        QVERIFY(e.edit.Speichern(false));
        QCOMPARE(site.walRow(walId)["Wal_FbSonKosten"].toDouble(), 7.0);
        QCOMPARE(site.db.value("select Wfb_Bezeichnung from WfbDaten where Wfb_WalId = ?", {walId}).toString(),
                 QStringLiteral("Filter stark verschmutzt"));
        QCOMPARE(site.db.value("select Wla_Erledigt from WlaDaten where Wla_WalId = ?", {walId}).toInt(), 1);
    }

    // The spare parts with their stock bookings belong to the order's one save: written with
    // the order, or not at all.
    void sparePartsInTheSave()
    {
        // The same failing save as in oneTransaction, this time with a stock booking in it. A
        // booking that survived would take articles from the stock for an order that does not list
        // them.
        MessageRecorder recorder;
        Site site;
        const int artId = site.lagerArtikel(8);
        const int walId = site.order(site.zeitWat, StatusGeplant, 1, at(5, 5), site.meier);
        site.instruction(walId, "Riemen tauschen");
        Editor e(site, "0");
        QVERIFY(e.edit.LadeDaten(walId));
        // Checked first, because the later expectations depend on it: with the option off, the
        // parts would be listed without touching the stock.
        QVERIFY(e.edit.lagerOption());
        e.edit.setErsatzteile({ArtListEntry{artId, 3, QString(), 12.5}});
        QList<InstructionRow> rows = e.edit.anweisungen();
        rows[0].done = true;
        e.edit.setAnweisungen(rows);
        // Another workstation deleted the instruction: the save fails as a whole.
        site.db.exec("delete from WlaDaten where Wla_WalId = ?", {walId});
        // After the refusal there must be neither a spare part row nor a booking nor a cost, so
        // the stock is still 8.
        QVERIFY(!e.edit.Speichern(false));
        QCOMPARE(site.ersatzteil(walId), QStringLiteral("none"));
        QCOMPARE(site.bestand(artId), 8.0);
        QVERIFY(site.walRow(walId)["Wal_FbErsKosten"].isNull());

        rows[0].id = 0;
        e.edit.setAnweisungen(rows);
        QVERIFY(e.edit.Speichern(false));
        // Three needed and three taken: the stock falls from 8 to 5, and 3 pieces at 12.50 cost
        // 37.50, which is also the total because there are no other costs.
        QCOMPARE(site.ersatzteil(walId), QStringLiteral("3/3"));
        QCOMPARE(site.bestand(artId), 5.0);
        QCOMPARE(site.walRow(walId)["Wal_FbErsKosten"].toDouble(), 37.5);
        QCOMPARE(site.walRow(walId)["Wal_FbTotKosten"].toDouble(), 37.5);

        // Back to "Offen": the next save gives the parts back.
        e.edit.statusGewaehlt(StatusOffen);
        QVERIFY(e.edit.Speichern(false));
        // The list keeps its need of three while the quantity taken returns to 0, and the stock is
        // back at 8.
        QCOMPARE(site.ersatzteil(walId), QStringLiteral("3/0"));
        QCOMPARE(site.bestand(artId), 8.0);
    }

    // The feedback documents are saved with the order; an editor that does not show them
    // leaves them as stored.
    void feedbackDocuments()
    {
        // The first save hands documents to the editor and the second does not. An editor that
        // took "not given" for "empty" would delete the stored document in the second save.
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, StatusGeplant, 1, at(5, 5), site.meier);
        Editor e(site, "0");
        QVERIFY(e.edit.LadeDaten(walId));
        // Documents travel in the same row type as instructions; the id 0 marks this one as new.
        e.edit.setDokumente({InstructionRow{"Messprotokoll", QString(), false, 0}});
        QVERIFY(e.edit.Speichern(false));
        QCOMPARE(site.dokumente(walId), QStringList{"Messprotokoll"});

        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.setFeedback("Riemen gespannt");
        QVERIFY(e.edit.Speichern(false));
        QCOMPARE(site.dokumente(walId), QStringList{"Messprotokoll"});
    }

    // A feedback column of declared length takes no longer text.
    void feedbackLimit()
    {
        // WorkOrderEdit is built directly here because the Editor struct has no way to pass a
        // feedback length.
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat);
        TDBWat wat(site.db);
        WorkOrderEdit edit(site.db, wat, WorkOrderKind::Wartung, Editor::settings(site, "0", {}, 10));
        QVERIFY(edit.LadeDaten(walId));
        edit.setFeedback("Lager 'B' erneuert, 2,5 h");
        // The limit of 10 cuts right behind "Lager 'B' ", whose last character is the blank. The
        // text is already shortened in the editor, so the user sees what will be stored, and the
        // quotation marks arrive in the database unchanged.
        QCOMPARE(edit.feedback(), QStringLiteral("Lager 'B' "));
        QVERIFY(edit.Speichern(false));
        QCOMPARE(site.feedback(walId), QStringLiteral("Lager 'B' "));
    }

    // Without the edit right nothing is taken and nothing written, not even the feedback row.
    void readOnlyAcceptsNothing()
    {
        // Tries each way of changing an order once, and with parameter 40 on, so that an accepted
        // completion would also show in the task.
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, StatusGeplant, 1, at(5, 5), site.meier);
        Editor e(site, "1");
        // Set before loading, so the editor is without the right from the first moment it holds
        // the order.
        e.edit.setRw(false);
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.setValue("Wal_Bezeichnung", "geändert");
        e.edit.statusGewaehlt(StatusErledigt);
        e.edit.setFeedback("Text");
        e.edit.setErsatzteile({ArtListEntry{site.lagerArtikel(4), 1, QString(), 12.5}});
        QVERIFY(!e.edit.modified());
        // Saving counts as successful because there is nothing to save, and for the same reason it
        // asks no question although asking is switched on.
        QVERIFY(e.edit.Speichern(true));
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(site.walRow(walId)["Wal_Status"].toInt(), int(StatusGeplant));
        QCOMPARE(site.walRow(walId)["Wal_Bezeichnung"].toString(), QStringLiteral("Filter"));
        QCOMPARE(site.db.value("select count(*) from WfbDaten where Wfb_WalId = ?", {walId}).toInt(), 0);
        QCOMPARE(site.task(site.zeitWat)["Wat_LWartDatum"].toDateTime(), at(4, 1));
    }

    // W-145 on completion with open instructions; Yes marks them all done.
    void openInstructionsOnCompletion()
    {
        // Two instructions are used so that marking just the first one would be noticed by the
        // final count of 2.
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, StatusGeplant, 1, at(5, 4), site.meier);
        for (int n : {1, 2})
            site.db.exec("insert into WlaDaten (Wla_Id, Wla_WalId, Wla_Nummer, Wla_Bezeichnung) values (?, ?, ?, ?)",
                         {site.db.newId("WLA_NEU").at(0), walId, n, QString("Schritt %1").arg(n)});
        Editor e(site, "0");
        QVERIFY(e.edit.LadeDaten(walId));
        // Queued before the status is chosen, because the question is asked at that point and not
        // at the save.
        recorder.answerWith(MsgButton::Yes);
        e.edit.statusGewaehlt(StatusErledigt);
        QCOMPARE(recorder.texts(), wTexts({145}));
        QVERIFY(e.edit.Speichern(false));
        QCOMPARE(site.db.value("select count(*) from WlaDaten where Wla_WalId = ? and Wla_Erledigt = 1", {walId})
                     .toInt(),
                 2);
    }

    // The work-instruction editor: status rules without completion, appointment kind 13.
    void workInstruction()
    {
        // Parameter 40 is on, and the order even belongs to the time task. The task's date of 1
        // April at the end therefore shows that finishing an instruction does not move it.
        FixedClock clock(Now);
        MessageRecorder recorder;
        Site site;
        const int walId = site.order(site.zeitWat, StatusOffen, 13, {}, site.meier);
        // Without planned hours the appointment gets the default length of one hour, 08:00 to
        // 09:00 in the checks below.
        site.db.exec("update WalDaten set Wal_PlanStd = null where Wal_Id = ?", {walId});
        Editor e(site, "1", "0", WorkOrderKind::Arbeitsanweisung);
        QVERIFY(e.edit.LadeDaten(walId));
        e.edit.statusGewaehlt(StatusErledigt);
        QCOMPARE(recorder.texts(), wTexts({90}));
        // The refused choice leaves the status open in the editor, so it can be repeated once a
        // date has been entered.
        QCOMPARE(e.edit.value("Wal_Status").toInt(), int(StatusOffen));

        e.edit.setValue("Wal_IstDatum", at(5, 6));
        e.edit.statusGewaehlt(StatusGeplant);
        QVERIFY(e.edit.Speichern(false));
        const DbRows abs = site.appointments(walId);
        QCOMPARE(abs.size(), 1);
        QCOMPARE(abs[0]["Abs_Typ"].toInt(), 13);
        QCOMPARE(abs[0]["Abs_Start"].toDateTime(), at(5, 6, 8));
        QCOMPARE(abs[0]["Abs_Ende"].toDateTime(), at(5, 6, 9));
        QCOMPARE(abs[0]["Abs_Titel"].toString(), QStringLiteral("ARBEITSANWEISUNG Pumpe 3 [P-3]"));

        // Now that a date is present the order can be finished. Its appointment stays until the
        // order is set back to open, which removes it.
        e.edit.statusGewaehlt(StatusErledigt);
        QVERIFY(e.edit.Speichern(false));
        QCOMPARE(site.walRow(walId)["Wal_Status"].toInt(), int(StatusErledigt));
        QVERIFY(site.walRow(walId)["Wal_FbIntStd"].isNull());
        QCOMPARE(site.task(site.zeitWat)["Wat_LWartDatum"].toDateTime(), at(4, 1));

        e.edit.statusGewaehlt(StatusOffen);
        QVERIFY(e.edit.Speichern(false));
        QVERIFY(site.appointments(walId).isEmpty());
    }
};

// The editor windows on the program's data modules: what the user sees and what reaches
// the database.
class TestWorkOrderWindows : public QObject
{
    Q_OBJECT

    // The editor of the order, editable, as the window the user types into.
    static bool openActive(TWalEdiDlg &dlg, int walId)
    {
        // Right and order id must be set before show(), because the dialog is already filled when
        // it appears. The wait is needed since simulated keys and the focus depend on an active
        // window; the result is false if that state is not reached, so callers check it.
        dlg.Rw = true;
        dlg.AktWalId = walId;
        dlg.show();
        dlg.activateWindow();
        return QTest::qWaitForWindowActive(&dlg);
    }

    // A stock article taken into the order's spare parts, its quantity typed into the list.
    static bool typePart(TEdiWalFrm *f, int artId, const QString &anzahl)
    {
        // The quantity is typed into row 0, so the article has to be the first one in the list.
        f->ArtLstFrm2->ArtikelGewaehlt(artId);
        return typeIntoCell(*f->ArtLstFrm2->Sg, 0, TArtLstFrm::ColAnzahl, anzahl);
    }

    // Stands in for the running program around a dialog. The members build on each other in this
    // order: the database, the data module opened with its settings, and the two modules that work
    // on that module's connection.
    struct Program
    {
        Site site;
        TDM1 dm{site.tdb.settings()};
        TDBWat wat{dm.db()};
        TDBKon kon{dm.db()};
        Program()
        {
            // The dialogs find their data through these global pointers, so a Program must exist
            // before a dialog is made. Two at the same time would overwrite each other's pointers.
            DM1 = &dm;
            DBWat = &wat;
            DBKon = &kon;
            // Saving a completed order in a window then leaves the task alone, and the cases can
            // look at the order by itself.
            setSys(site.db, 40, "0");
        }
        // The body of a destructor runs before the members are destroyed, so the pointers are
        // cleared while their targets still exist. Cases declare the dialog after the Program,
        // which means that it is gone by then.
        ~Program()
        {
            DBKon = nullptr;
            DBWat = nullptr;
            DM1 = nullptr;
        }
    };

private slots:
    // A read-only dialog says so in its caption, takes no input and asks nothing on closing;
    // it still prints, which changes nothing.
    void readOnlyDialog()
    {
        // Keys are sent to the date and the feedback even though they should have no effect. The
        // database is what proves it: the date is unchanged and no feedback row exists.
        MessageRecorder recorder;
        Program p;
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1, at(5, 5), p.site.meier);
        TWalEdiDlg dlg;
        dlg.Rw = false;
        dlg.AktWalId = walId;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Lebenslaufeintrag [WT] Referenz: 2026-0001 (RO)"));
        QVERIFY(!dlg.BtnSichern->isEnabled());
        QVERIFY(dlg.BtnDrucken->isEnabled());
        QTest::keyClicks(dlg.EdiWalFrm1->Ed5, "07.05.2026");
        QTest::keyClicks(dlg.EdiWalFrm1->DBMemo1, "Text");
        QVERIFY(!dlg.EdiWalFrm1->CB2->isEnabled());
        // Closing by reject() is where an editor with changes asks whether to save; here the
        // recorder must remain empty.
        dlg.reject();
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(p.site.walRow(walId)["Wal_IstDatum"].toDateTime(), at(5, 5));
        QCOMPARE(p.site.db.value("select count(*) from WfbDaten where Wfb_WalId = ?", {walId}).toInt(), 0);
    }

    // The order's dates as German users type them: read whole when saved, in the century
    // around today, shown as the program writes dates; a text that is no date is refused at
    // the field, which keeps it, and nothing is saved.
    void typedDates_data()
    {
        // An invalid `stored` date marks the row that must be refused; its `shown` text is then
        // the input itself.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("stored");
        QTest::addColumn<QString>("shown");
        const QDateTime none;
        QTest::newRow("short") << "8.12.26" << QDateTime(QDate(2026, 12, 8), QTime(0, 0)) << "08.12.2026";
        // The year is taken from the clock because it is not typed and the window cases do not fix
        // the clock. A literal year would hold for one year.
        QTest::newRow("this year") << "8.12." << QDateTime(QDate(Clock::today().year(), 12, 8), QTime(0, 0))
                                   << QDate(Clock::today().year(), 12, 8).toString("dd.MM.yyyy");
        QTest::newRow("whole with time") << "04.01.2027 08:30" << QDateTime(QDate(2027, 1, 4), QTime(8, 30))
                                         << "04.01.2027 08:30";
        // A year of three digits is neither the short nor the full form, so it is refused instead
        // of being completed to some year.
        QTest::newRow("no date") << "8.12.202" << none << "8.12.202";
    }

    // Covers the way from the keys through the field to the database, and back to the text the
    // field shows after the save.
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QDateTime, stored);
        QFETCH(QString, shown);
        MessageRecorder recorder;
        Program p;
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1, at(5, 5), p.site.meier);
        TWalEdiDlg dlg;
        dlg.Rw = true;
        dlg.AktWalId = walId;
        dlg.show();
        QLineEdit *field = dlg.EdiWalFrm1->Ed5;
        field->setFocus();
        // The field already shows the order's date; selecting it makes the typed text replace it.
        field->selectAll();
        QTest::keyClicks(field, typed);
        // click() does not take the focus away from the field, so the date is still being edited
        // and the save itself has to read it.
        dlg.BtnSichern->click();
        QCOMPARE(field->text(), shown);
        if (stored.isValid()) {
            QCOMPARE(p.site.walRow(walId)["Wal_IstDatum"].toDateTime(), stored);
        } else {
            QCOMPARE(recorder.texts().value(0), MessWatText(50, typed));
            // The refusal leaves the cursor in the field concerned, so the user can correct the
            // text at once.
            QCOMPARE(dlg.focusWidget(), field);
            QCOMPARE(p.site.walRow(walId)["Wal_IstDatum"].toDateTime(), at(5, 5));
        }
    }

    // Cancelled ("Beenden") while its date refuses the text it shows, the editor does not drop
    // the spare parts typed beside it unasked: it asks whether to save; "Ja" refuses the date
    // again and stays with everything typed, which a corrected date then saves; "Nein" goes
    // without saving anything.
    void cancelledWithARefusedDateAsksFirst_data()
    {
        // Says how the question about saving is answered, and so whether the editor stays open at
        // first or closes.
        QTest::addColumn<bool>("saved");
        QTest::newRow("Ja, corrected, saved") << true;
        QTest::newRow("Nein") << false;
    }

    // The messages are counted through the whole case: the refusal on leaving the field, the
    // question on closing, and after "Ja" the refusal once more.
    void cancelledWithARefusedDateAsksFirst()
    {
        QFETCH(bool, saved);
        MessageRecorder recorder;
        Program p;
        const int artId = p.site.lagerArtikel(8);
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1, at(5, 5), p.site.meier);
        TWalEdiDlg dlg;
        QVERIFY(openActive(dlg, walId));
        TEdiWalFrm *f = dlg.EdiWalFrm1;
        QVERIFY(typePart(f, artId, "2,5"));
        f->Ed5->setFocus();
        f->Ed5->selectAll();
        QTest::keyClicks(f->Ed5, "8.12.202");
        // Leaving the field triggers the first refusal, before the dialog is closed.
        QTest::keyClick(f->Ed5, Qt::Key_Tab);
        QCOMPARE(recorder.texts(), QStringList{MessWatText(50, "8.12.202")});
        recorder.answerWith(saved ? MsgButton::Yes : MsgButton::No);
        // Works off what the refused Tab has left in the event queue, so that the click below
        // meets a settled window.
        QCoreApplication::processEvents();
        dlg.BtnBeenden->click();
        QCOMPARE(recorder.texts().value(1), MessAlgText(10));
        // After "Nein" two messages are all there is: the date is not refused a second time, since
        // nothing is going to be saved.
        if (!saved) {
            QVERIFY(!dlg.isVisible());
            QCOMPARE(recorder.texts().size(), 2);
            QCOMPARE(p.site.ersatzteil(walId), QStringLiteral("none"));
            return;
        }
        // The window must survive the failed save, because it still holds the typed spare part.
        QVERIFY(dlg.isVisible());
        QCOMPARE(recorder.texts().value(2), MessWatText(50, "8.12.202"));
        QCOMPARE(f->Ed5->text(), QStringLiteral("8.12.202"));
        f->Ed5->selectAll();
        QTest::keyClicks(f->Ed5, "6.5.26");
        // A second answer is needed, as closing with the corrected date asks the question again.
        recorder.answerWith(MsgButton::Yes);
        dlg.BtnBeenden->click();
        QVERIFY(!dlg.isVisible());
        // The quantity typed before the two refusals has not been lost: 2.5 needed and 2.5 taken
        // from the stock.
        QCOMPARE(p.site.ersatzteil(walId), QStringLiteral("2.5/2.5"));
        QCOMPARE(p.site.walRow(walId)["Wal_IstDatum"].toDateTime(), at(5, 6));
    }

    // The tabbed editor saves what its grids hold with the order: spare parts with their
    // stock, feedback documents and typed values.
    void tabbedEditorSavesItsLists()
    {
        // Fills one field or cell in several parts of the tabbed editor and saves once, with an
        // input that is no number among them. The first click is expected to fail and the second
        // to store the rest.
        MessageRecorder recorder;
        Program p;
        const int artId = p.site.lagerArtikel(8);
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1, at(5, 5), p.site.meier);
        TWalEdiDlg dlg;
        dlg.Rw = true;
        dlg.AktWalId = walId;
        dlg.show();
        TEdiWalFrm *f = dlg.EdiWalFrm1;
        QVERIFY(typePart(f, artId, "2,5"));
        QVERIFY(typeIntoCell(*f->EdiWaaFrm2->grid(), 0, InstructionGrid::ColText, "Pruefbericht"));
        // The grid has to report its change, so that the save knows the documents were edited
        // here.
        QVERIFY(f->EdiWaaFrm2->WaaModi);
        f->Ed3->setFocus();
        // The user types the costs behind the currency: a field he is not in shows its start.
        QTest::keyClick(f->Ed3, Qt::Key_End);
        QTest::keyClicks(f->Ed3, "100,5");
        f->Ed2->setFocus();
        // Typed last and without leaving the field, so it is the save that discovers the text.
        QTest::keyClicks(f->Ed2, "abc");
        dlg.BtnSichern->click();
        // Hours that are no number are refused aloud at the field, which shows the hours
        // before again, and the save writes nothing; the next one saves the rest.
        QCOMPARE(recorder.texts(), QStringList{MessWatText(254, "abc")});
        QVERIFY(f->Ed2->hasFocus());
        // The order had no hours before, so the field returns to being empty. That also explains
        // why the second click raises no further message and stores a null.
        QCOMPARE(f->Ed2->text(), QString());
        QCOMPARE(p.site.ersatzteil(walId), QStringLiteral("none"));
        dlg.BtnSichern->click();
        QCOMPARE(recorder.texts(), QStringList{MessWatText(254, "abc")});
        QCOMPARE(p.site.ersatzteil(walId), QStringLiteral("2.5/2.5"));
        // 8 in stock less the 2.5 typed as "2,5" leaves 5.5.
        QCOMPARE(p.site.bestand(artId), 5.5);
        QCOMPARE(p.site.dokumente(walId), QStringList{"Pruefbericht"});
        const DbRow wal = p.site.walRow(walId);
        QCOMPARE(wal["Wal_FbExtKosten"].toDouble(), 100.5);
        QVERIFY(wal["Wal_FbIntStd"].isNull());
        // 2.5 pieces at 12.50 are 31.25; with the external costs of 100.50 the total is 131.75.
        QCOMPARE(wal["Wal_FbTotKosten"].toDouble(), 100.5 + 31.25);
    }

    // The single-page editor saves the feedback and leaves the feedback documents alone.
    void singlePageKeepsDocuments()
    {
        // The document is stored directly in the database before the dialog opens, since this
        // editor offers no place to enter or show it.
        MessageRecorder recorder;
        Program p;
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1, at(5, 5), p.site.meier);
        insertRow(p.site.db, "WfdDaten", {"Wfd_WalId", "Wfd_Nummer", "Wfd_Bezeichnung"}, {walId, 1, "Foto"});
        TWalEdsDlg dlg;
        dlg.Rw = true;
        dlg.AktWalId = walId;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Lebenslaufeintrag [WT] Referenz: 2026-0001"));
        dlg.EdiWasFrm1->DBMemo1->setFocus();
        QTest::keyClicks(dlg.EdiWasFrm1->DBMemo1, "Keilriemen 'alt' ersetzt");
        // Closing with a changed feedback asks first; "Ja" makes reject() save before the window
        // goes.
        recorder.answerWith(MsgButton::Yes);
        dlg.reject();
        QCOMPARE(recorder.texts(), QStringList{MessAlgText(10)});
        QCOMPARE(p.site.feedback(walId), QStringLiteral("Keilriemen 'alt' ersetzt"));
        QCOMPARE(p.site.dokumente(walId), QStringList{"Foto"});
    }

    // At the width its opener gives it on an office screen of 1280 pixels, the single-page
    // editor shows the execution date with its time whole and its staff and origin lists
    // uncut; only the actual costs carry the currency sign.
    void singlePageAtOfficeWidth()
    {
        // A layout check with real content: the two long names are there to make the lists wide,
        // and the date carries a time so that its text has full length.
        MessageRecorder recorder;
        Program p;
        insertRow(p.site.db, "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Oberholzer-Brunner Hans-Peter", 1});
        insertRow(p.site.db, "HrkDaten", {"Hrk_Bezeichnung"}, {"Gesetzliche Vorschrift Brandschutz"});
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1,
                                       QDateTime(QDate(2027, 1, 4), QTime(8, 30)), p.site.meier);
        // One planned and one actual cost, so that the checks below can compare how both are
        // shown: 200 as a bare number, 40 behind the currency sign.
        p.site.db.exec("update WalDaten set Wal_PlanIntKosten = 200, Wal_FbExtKosten = 40 where Wal_Id = ?", {walId});
        TWalEdsDlg dlg;
        dlg.Rw = true;
        dlg.AktWalId = walId;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.resize(1280 - 20, dlg.height());
        // The window system may apply a new size with a delay, so the width is polled until it is
        // reached; the fields are measured after that.
        QTRY_COMPARE(dlg.width(), 1280 - 20);
        TEdiWasFrm *f = dlg.EdiWasFrm1;
        QCOMPARE(f->Ed5->text(), QStringLiteral("04.01.2027 08:30"));
        // The 12 pixels on top of the text's width leave room for the frame and margins of the
        // field.
        QVERIFY2(f->Ed5->width() >= f->Ed5->fontMetrics().horizontalAdvance(f->Ed5->text()) + 12,
                 qPrintable(QString::number(f->Ed5->width())));
        // A list at least as wide as its size hint has the room it asks for; the name of the box
        // is printed if it falls short.
        for (QComboBox *box : {f->CB1, f->CB10})
            QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->objectName()));
        const QString prefix = QLocale().currencySymbol() + "  ";
        QCOMPARE(f->EdPInt->text(), QLocale().toString(200.0, 'f', 2));
        QCOMPARE(f->Ed3->text(), prefix + QLocale().toString(40.0, 'f', 2));
        // Opening and resizing are not changes, so closing must not ask anything.
        dlg.reject();
        QVERIFY(recorder.messages.isEmpty());
    }

    // The instruction dialog: "Erledigt" from "Offen" without a date falls back with W-90.
    void instructionDialog()
    {
        // The same refusal as in workInstruction, seen from the window: besides the message, the
        // list itself has to jump back to "Offen".
        MessageRecorder recorder;
        Program p;
        const int walId = p.site.order(p.site.zeitWat, StatusOffen, 13, {}, p.site.meier);
        TAalEdiDlg dlg;
        dlg.Rw = true;
        dlg.AktWalId = walId;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Arbeitsanweisung [AA] Referenz: 2026-0001"));
        QCOMPARE(dlg.BtnSichern->text(), QStringLiteral("Speichern"));
        QVERIFY(!dlg.BtnDrucken->isEnabled());
        QComboBox *status = dlg.EdiAalFrm1->CB2;
        // Setting the index by program does not emit activated(), which is reserved for a choice
        // by the user. It is therefore emitted by hand, after the index has been set, because the
        // dialog reads the choice from it.
        status->setCurrentIndex(status->findData(StatusErledigt));
        emit status->activated(status->currentIndex());
        QCOMPARE(recorder.texts(), wTexts({90}));
        // Without this step back the list would show "Erledigt" while the order is still open, and
        // the save below would seem to store something else.
        QCOMPARE(status->currentData().toInt(), int(StatusOffen));
        dlg.BtnSichern->click();
        QCOMPARE(p.site.walRow(walId)["Wal_Status"].toInt(), int(StatusOffen));
    }

    // The spare parts' cost and the sum on "Aufwand / Kosten" follow the article grid as the
    // user changes it, with the values the save then stores.
    void sparePartCostsFollowTheGrid()
    {
        // Checks the shown amounts after each change and compares them with the stored ones once,
        // after the save. The external cost of 100 makes the sum differ from the parts' cost.
        MessageRecorder recorder;
        Program p;
        const int artId = p.site.lagerArtikel(8);
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1, at(5, 5), p.site.meier);
        TWalEdiDlg dlg;
        dlg.Rw = true;
        dlg.AktWalId = walId;
        dlg.show();
        TEdiWalFrm *f = dlg.EdiWalFrm1;
        // The amount as the window writes it: currency sign, two blanks, two decimals. It hides
        // the file's function of the same name, which formats stored values without a currency.
        const auto geld = [](double v) { return QLocale().currencySymbol() + "  " + QLocale().toString(v, 'f', 2); };
        f->Ed3->setFocus();
        // The user types the costs behind the currency: a field he is not in shows its start.
        QTest::keyClick(f->Ed3, Qt::Key_End);
        QTest::keyClicks(f->Ed3, "100");
        // Checked while the cursor is still in the field, so the sum has to follow the typing and
        // not wait for the field to be left.
        QCOMPARE(f->EdTotKosten->text(), geld(100));
        // Two pieces at 12.50 are 25, and with the 100 typed before the sum is 125.
        QVERIFY(typePart(f, artId, "2"));
        QCOMPARE(f->EdErsKosten->text(), geld(25));
        QCOMPARE(f->EdTotKosten->text(), geld(125));
        // The same row is changed from two to three pieces: 37.50 replaces the 25 instead of being
        // added to it.
        QVERIFY(typeIntoCell(*f->ArtLstFrm2->Sg, 0, TArtLstFrm::ColAnzahl, "3"));
        QCOMPARE(f->EdErsKosten->text(), geld(37.5));
        QCOMPARE(f->EdTotKosten->text(), geld(137.5));
        dlg.BtnSichern->click();
        QVERIFY(recorder.messages.isEmpty());
        const DbRow wal = p.site.walRow(walId);
        QCOMPARE(wal["Wal_FbErsKosten"].toDouble(), 37.5);
        QCOMPARE(wal["Wal_FbTotKosten"].toDouble(), 137.5);
        // The part is removed after the save, so this checks the display alone: the cost shows 0
        // and the sum is 100 again.
        f->ArtLstFrm2->Sg->setCurrentRow(0);
        f->ArtLstFrm2->PmArtEntfernenClick();
        QCOMPARE(f->EdErsKosten->text(), geld(0));
        QCOMPARE(f->EdTotKosten->text(), geld(100));
    }

    void counterReadingTyped_data()
    {
        // The rows describe the user's actions in the order they are carried out: clicks, select
        // all, backspaces, typed text.
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("selectFirst");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QStringList>("messages");
        // A click into "39.670,7" selects the shown reading: the new one typed replaces it.
        QTest::newRow("typed after a click") << 1 << false << 0 << "42900,5" << 42900.5 << QStringList{};
        // Selecting everything after a click that has already done so must not make a difference.
        QTest::newRow("typed over the selected reading") << 1 << true << 0 << "42900,5" << 42900.5 << QStringList{};
        // A second click places the cursor at the end: the shown reading corrected in its
        // last digit, thousands separator and all.
        QTest::newRow("last digit corrected") << 2 << false << 1 << "9" << 39670.9 << QStringList{};
    }

    // The counter reading of the feedback page: a reading typed into the field is stored, or
    // refused with a message; it never falls back silently to the value it replaced.
    void counterReadingTyped()
    {
        // The value is checked at both ends, as text in the field after leaving it and as a number
        // in the database after saving.
        QFETCH(int, clicks);
        QFETCH(bool, selectFirst);
        QFETCH(int, backspaces);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QStringList, messages);
        MessageRecorder recorder;
        Program p;
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1, at(5, 5), p.site.meier);
        // Stored with one decimal and above a thousand, so the shown text contains a decimal sign
        // and a group separator that the input has to cope with.
        p.site.db.exec("update WalDaten set Wal_Zaehlerstand = 39670.7 where Wal_Id = ?", {walId});
        TWalEdiDlg dlg;
        QVERIFY(openActive(dlg, walId));
        QLineEdit *field = dlg.EdiWalFrm1->DBEdit4;
        QCOMPARE(field->text(), QLocale().toString(39670.7, 'f', 1));
        // Four pixels from the right edge lies behind the shown text, so a click that places the
        // cursor puts it at the end, where Backspace removes the last digit.
        const QPoint end(field->width() - 4, field->height() / 2);
        QTest::mouseClick(field, Qt::LeftButton, {}, end);
        QVERIFY(field->hasFocus());
        if (clicks == 2)
            QTest::mouseClick(field, Qt::LeftButton, {}, end);
        if (selectFirst)
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(recorder.texts(), messages);
        // The shortest form shows no decimals that were not typed: 42900.5 with one decimal, not
        // with two.
        QCOMPARE(field->text(), QLocale().toString(stored, 'f', QLocale::FloatingPointShortest));
        dlg.BtnSichern->click();
        QCOMPARE(p.site.walRow(walId)["Wal_Zaehlerstand"].toDouble(), stored);
    }

    void numbersOutsideTheirRange_data()
    {
        // Object name of the field and column of the order belong together in each row; the first
        // finds the widget, the second the stored value and its permitted range.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<double>("wert");
        // The sum of the costs as it counts the value before: 7 hours at the staff member's
        // rate of 95, or 7 of a cost; the reading counts in no sum.
        QTest::addColumn<QString>("summe");
        // The value before is 7 in all rows. As hours it counts at the rate of 95, giving 665, and
        // this sum must still be shown after the refusal.
        QTest::newRow("negative hours") << "Ed2" << "Wal_FbIntStd" << "-5" << -5.0 << "665,00";
        QTest::newRow("1e308 hours") << "Ed2" << "Wal_FbIntStd" << "1e308" << 1e308 << "665,00";
        QTest::newRow("negative external cost") << "Ed3" << "Wal_FbExtKosten" << "-5" << -5.0 << "7,00";
        QTest::newRow("other costs past their field") << "Ed4" << "Wal_FbSonKosten" << "1e15" << 1e15 << "7,00";
        // A reading has no part in the costs, so the sum behind the currency sign is empty.
        QTest::newRow("reading past the counter columns") << "DBEdit4" << "Wal_Zaehlerstand" << "3000000000" << 3e9
                                                          << "";
    }

    // Hours, costs and the reading of the feedback page are refused with their range when
    // the field is left, and the field keeps what was typed; the sum never counts it, and a
    // save while the field holds it names it again and writes nothing.
    void numbersOutsideTheirRange()
    {
        // Goes through two refusals with the same text, on leaving the field and on saving. The
        // field keeps the input both times, which lets the user correct it instead of typing it
        // again.
        QFETCH(QString, feld);
        QFETCH(QString, spalte);
        QFETCH(QString, getippt);
        QFETCH(double, wert);
        QFETCH(QString, summe);
        MessageRecorder recorder;
        Program p;
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1, at(5, 5), p.site.meier);
        // The column name is joined into the statement because a placeholder can stand for a value
        // but not for a name. It comes from the table above.
        p.site.db.exec("update WalDaten set " + spalte + " = ? where Wal_Id = ?", {7.0, walId});
        TWalEdiDlg dlg;
        QVERIFY(openActive(dlg, walId));
        // Found by object name, as the field differs from row to row; the check that follows stops
        // the case if the name matches no line edit.
        auto *field = dlg.EdiWalFrm1->findChild<QLineEdit *>(feld);
        QVERIFY(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, getippt);
        QTest::keyClick(field, Qt::Key_Tab);
        // Built from the range of the same column, so the expected text follows the rule when its
        // limits change. Each column in the table must have such a range.
        const QString meldung = ValueRanges::ofColumn(spalte)->refusal(wert);
        QCOMPARE(recorder.texts(), QStringList{meldung});
        QVERIFY(field->hasFocus());
        QCOMPARE(field->text(), getippt);
        QCOMPARE(dlg.EdiWalFrm1->EdTotKosten->text(), QLocale().currencySymbol() + "  " + summe);
        // Gives the event loop a turn after the focus has returned to the field, before the save
        // is started.
        QTest::qWait(1);
        dlg.BtnSichern->click();
        QCOMPARE(recorder.texts(), (QStringList{meldung, meldung}));
        QCOMPARE(field->text(), getippt);
        // The stored 7 is still there, so neither the refused number nor an empty value was
        // written.
        QCOMPARE(p.site.walRow(walId)[spalte].toDouble(), 7.0);
    }

    // A money field that holds only its currency prefix is empty: the cost is none, and the
    // sum counts it as 0.
    void moneyPrefixAloneIsEmpty()
    {
        // Deletes the amount the way a user does and leaves the currency sign standing. Leaving
        // the field and saving must both accept this without a message.
        MessageRecorder recorder;
        Program p;
        const int walId = p.site.order(p.site.zeitWat, StatusGeplant, 1, at(5, 5), p.site.meier);
        p.site.db.exec("update WalDaten set Wal_FbExtKosten = 40, Wal_FbTotKosten = 40 where Wal_Id = ?", {walId});
        TWalEdiDlg dlg;
        QVERIFY(openActive(dlg, walId));
        QLineEdit *field = dlg.EdiWalFrm1->Ed3;
        const QString prefix = QLocale().currencySymbol() + "  ";
        QCOMPARE(field->text(), prefix + QLocale().toString(40.0, 'f', 2));
        field->setFocus();
        field->setCursorPosition(field->text().size());
        // Deletes until the prefix is left, so the number of keys need not be known; for two
        // decimals and an amount of 40 these are five characters.
        while (field->text() != prefix)
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(dlg.EdiWalFrm1->EdTotKosten->text(), prefix + QLocale().toString(0.0, 'f', 2));
        dlg.BtnSichern->click();
        QVERIFY(recorder.messages.isEmpty());
        // Stored as null and not as 0, although the sum beside it shows 0: no cost given and a
        // cost of nothing remain different.
        QVERIFY(p.site.walRow(walId)["Wal_FbExtKosten"].isNull());
    }
};

// Runs the three classes in one program. They are declared in a source file and use Q_OBJECT, so
// the generated moc file has to be included at the end, where the classes are already known.
VEXA_TEST_MAIN(TestWorkOrderRules, TestWorkOrderEdit, TestWorkOrderWindows)
#include "tst_workorders.moc"
