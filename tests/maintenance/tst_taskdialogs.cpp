/*
 * Tests the task rules and the small dialogs built on them, against a fresh test database for each
 * test function and data row. The rule tests insert tasks of one item, call the rule functions or
 * a dialog, and compare the resulting lists or the rows read back from the database. The dialog
 * tests rely on init() and cleanup(), which set and restore program-wide state: the data module,
 * the automatic-save switch and the clock. Message boxes are caught by a MessageRecorder, which
 * has to exist before the step that raises them. Failed saves are provoked with database triggers,
 * so a test can check that nothing was stored halfway.
 */
#include "Clock.h"
#include "DBVexaProf.h"
#include "EdiWaaFrame.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "TaskRules.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "WalInfDialog.h"
#include "WatDatDialog.h"
#include "WatReiDialog.h"
#include "WatUbgDialog.h"
#include "WavAusDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The one item that owns every task inserted here; infoEntry() also gives this id to the item row
// it creates.
constexpr int AgrId = 40;
using Moves = QList<std::pair<int, bool>>; // row, up

// Inserts a task of the item and returns its new id, so that a later task can name it as its
// superior. Without the last argument an empty QVariant is bound, which stores null: a task with
// no superior.
int task(Db &db, const QString &nummer, const QString &name, const QVariant &uWatId = {})
{
    const int id = db.newId("WAT_NEU").at(0).toInt();
    db.exec("insert into WatDaten (Wat_Id, Wat_AgrId, Wat_Nummer, Wat_Bezeichnung, Wat_UWatId) values (?, ?, ?, ?, ?)",
            {id, AgrId, nummer, name, uWatId});
    return id;
}

// Reads the tasks by id and not by number, so each name keeps its place in the list and a
// renumbering shows in the digits alone: after moving C before B the list reads A=1, B=3, C=2.
QStringList numbers(Db &db)
{
    QStringList list;
    for (const DbRow &r : db.rows("select Wat_Bezeichnung, Wat_Nummer from WatDaten where Wat_AgrId = ? order by Wat_Id",
                                  {AgrId}))
        list << r.at(0).toString() + "=" + r.at(1).toString();
    return list;
}

QStringList names(const QList<TaskEntry> &tasks)
{
    QStringList list;
    for (const TaskEntry &t : tasks)
        list << t.bezeichnung;
    return list;
}

// Every update of the table is refused by the database.
void refuseUpdates(Db &db, const QString &table)
{
    // The exception has to exist before the trigger that raises it. The table name is joined into
    // the text because a statement of this kind cannot bind an identifier. Inserts still pass,
    // since the trigger fires on updates. The names are fixed, so a database takes one such call.
    db.exec("create exception E_TEST_REFUSED 'refused'");
    db.exec("create trigger TEST_BU for " + table + " before update as begin exception E_TEST_REFUSED; end");
}

} // namespace

// ---- the order of an item's tasks, the superior task, the template choice ----------------------

class TestTaskRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added.
    void order_data();
    void order();
    void orderSavedInOneTransaction();
    void numbersReadAsNumbers();
    void superiorCandidates();
    void superiorStoredValue_data();
    void superiorStoredValue();
    void templateChoice_data();
    void templateChoice();
};

// "stored" holds the numbers of A, B and C before the test, "saved" all three afterwards. Two rows
// show what counts as changed: the gaps 1, 3, 4 do without any move, because the positions give 1,
// 2, 3, and so does a move that was taken back. The numbers 01, 02, 03 do not, and they keep their
// leading zero.
void TestTaskRules::order_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("saved");
    QTest::newRow("gaps 1, 3, 4") << QStringList{"1", "3", "4"} << Moves{} << true
                                  << QStringList{"A=1", "B=2", "C=3"};
    QTest::newRow("in order") << QStringList{"1", "2", "3"} << Moves{} << false << QStringList{"A=1", "B=2", "C=3"};
    // Row 0 goes down, giving B, A, C; then row 1, which is now A, goes up again, giving A, B, C.
    // The order equals the stored one, yet it still reports a change.
    QTest::newRow("down then up again") << QStringList{"1", "2", "3"} << Moves{{0, false}, {1, true}} << true
                                        << QStringList{"A=1", "B=2", "C=3"};
    // C moves from row 2 to row 1, so the sequence is A, C, B and the saved numbers are A=1, C=2,
    // B=3.
    QTest::newRow("last up") << QStringList{"1", "2", "3"} << Moves{{2, true}} << true
                             << QStringList{"A=1", "B=3", "C=2"};
    QTest::newRow("two-digit numbers as stored") << QStringList{"01", "02", "03"} << Moves{} << false
                                                 << QStringList{"A=01", "B=02", "C=03"};
}

void TestTaskRules::order()
{
    QFETCH(QStringList, stored);
    QFETCH(Moves, moves);
    QFETCH(bool, changed);
    QFETCH(QStringList, saved);
    TestDatabase t;
    task(t.db(), stored[0], "A");
    task(t.db(), stored[1], "B");
    task(t.db(), stored[2], "C");
    TaskOrder order(tasksOfItem(t.db(), AgrId));
    // Each move names the row as it stands after the moves before it. A result below zero fails
    // the test at once, so a refused move cannot pass as an unchanged order.
    for (const auto &[row, up] : moves)
        QVERIFY(order.move(row, up) >= 0);
    QCOMPARE(order.changed(), changed);
    // Saving is called for unchanged orders too; the stored numbers must then come back exactly as
    // they were.
    order.save(t.db());
    QCOMPARE(numbers(t.db()), saved);
}

void TestTaskRules::orderSavedInOneTransaction()
{
    TestDatabase t;
    MessageRecorder messages;
    task(t.db(), "1", "A");
    task(t.db(), "3", "B");
    task(t.db(), "4", "C");
    // The trigger refuses C alone, unlike refuseUpdates(), which would block the first write
    // already. Here B can be renumbered from 3 to 2 before C fails, and B=3 at the end shows that
    // this write was undone as well.
    t.db().exec("create exception E_TEST_REFUSED 'refused'");
    t.db().exec("create trigger TEST_BU for WatDaten before update as begin "
                "if (new.Wat_Bezeichnung = 'C') then exception E_TEST_REFUSED; end");
    TWatReiDlg dlg(t.db());
    dlg.SelAgr = QString::number(AgrId);
    dlg.Anzeigen();
    // No task was moved: the gaps in 1, 3, 4 are enough to make the order worth saving.
    QVERIFY(dlg.BtnSpeichern->isEnabled());
    dlg.SpeichernClick();
    QCOMPARE(messages.messages.size(), 1);
    // Only the beginning is compared, because the message may go on with details of the database
    // error.
    QVERIFY(messages.texts().first().startsWith(MessAlgText(3)));
    QCOMPARE(numbers(t.db()), (QStringList{"A=1", "B=3", "C=4"}));
    QVERIFY(dlg.result() != QDialog::Accepted);
}

// Compared as text, "10" would come before "2" and "9"; the expected order is 2, 9, 10.
void TestTaskRules::numbersReadAsNumbers()
{
    TestDatabase t;
    task(t.db(), "10", "zehn");
    task(t.db(), "2", "zwei");
    task(t.db(), "9", "neun");
    QCOMPARE(names(tasksOfItem(t.db(), AgrId)), (QStringList{"zwei", "neun", "zehn"}));
}

void TestTaskRules::superiorCandidates()
{
    TestDatabase t;
    const int a = task(t.db(), "1", "A");
    const int b = task(t.db(), "2", "B");
    task(t.db(), "3", "C", a); // has a superior
    const int d = task(t.db(), "4", "D");
    // B is offered neither itself nor C, which already has a superior. A, which is the superior of
    // C, may still choose B or D, but not C.
    QCOMPARE(names(SuperiorTask::candidates(t.db(), AgrId, b)), (QStringList{"A", "D"}));
    QCOMPARE(names(SuperiorTask::candidates(t.db(), AgrId, a)), (QStringList{"B", "D"}));

    TWatUbgDlg dlg(t.db());
    dlg.AgrId = QString::number(AgrId);
    dlg.AktWatId = b;
    dlg.UWatId = d;
    dlg.Anzeigen();
    // Three rows: the entry for no superior, then the candidates A and D. D is the superior set
    // beforehand, so row 2 is the current one.
    QCOMPARE(dlg.SgWat->rowCount(), 3);
    QCOMPARE(dlg.SgWat->text(0, 1), QString(" keine übergeordnete Wartung"));
    QCOMPARE(dlg.SgWat->currentRow(), 2);
    // Choosing the first row reports -1 as "no superior" and closes the dialog as accepted;
    // superiorStoredValue() covers how that value is stored.
    dlg.Waehlen(0);
    QCOMPARE(dlg.UWatId, -1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

// Both -1 and 0 mean no superior and have to become an empty QVariant, so that the column gets
// null and not an id that belongs to no task.
void TestTaskRules::superiorStoredValue_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("none chosen") << -1 << QVariant();
    QTest::newRow("zero") << 0 << QVariant();
    QTest::newRow("a task") << 17 << QVariant(17);
}

void TestTaskRules::superiorStoredValue()
{
    QFETCH(int, result);
    QFETCH(QVariant, stored);
    QCOMPARE(SuperiorTask::storedValue(result), stored);
}

// With anzTyp 0 the list comes from the type and the tick box: no type gives the templates without
// one, type 2 those of Pumpe, and the ticked box all of them, the untyped first. With anzTyp 1 the
// opener's ids decide, in the order given: 3, 99, 2 gives Ventil X and then Allgemein C, and 99
// yields no entry.
void TestTaskRules::templateChoice_data()
{
    QTest::addColumn<int>("anzTyp");
    QTest::addColumn<int>("atpId"); // 0 none, 1 Ventil, 2 Pumpe
    QTest::addColumn<bool>("alle");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("no type, box unticked") << 0 << 0 << false << QStringList{"Allgemein B", "Allgemein C"};
    QTest::newRow("all by type name, then name")
        << 0 << 0 << true << QStringList{"Allgemein B", "Allgemein C", "Pumpe A", "Pumpe Z", "Ventil X"};
    QTest::newRow("of one type") << 0 << 2 << false << QStringList{"Pumpe A", "Pumpe Z"};
    QTest::newRow("the opener's list") << 1 << 0 << false << QStringList{"Ventil X", "Allgemein C"};
}

void TestTaskRules::templateChoice()
{
    QFETCH(int, anzTyp);
    QFETCH(int, atpId);
    QFETCH(bool, alle);
    QFETCH(QStringList, listed);
    TestDatabase t;
    Db &db = t.db();
    db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (1, 'Ventil')");
    db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (2, 'Pumpe')");
    // The ids run against the alphabet on purpose: Pumpe Z has id 1 and Pumpe A id 4, so a list
    // sorted by id would not match the expected names.
    const QList<std::tuple<int, QString, QVariant>> templates{
        {1, "Pumpe Z", 2}, {2, "Allgemein C", {}}, {3, "Ventil X", 1}, {4, "Pumpe A", 2}, {5, "Allgemein B", {}}};
    for (const auto &[id, name, type] : templates)
        db.exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung, Sat_AtpId) values (?, ?, ?)", {id, name, type});
    const QList<int> given{3, 99, 2}; // 99: deleted meanwhile
    QStringList shown;
    // ids() makes the choice and rows() turns it into entries; the test checks the two together,
    // as the visible list of names.
    for (const TemplateEntry &e : TemplateChoice::rows(db, TemplateChoice::ids(db, anzTyp, atpId, alle, given)))
        shown << e.bezeichnung;
    QCOMPARE(shown, listed);
}

// ---- the small dialogs, driven ------------------------------------------------------------------

class TestTaskDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void renameNeedsAName();
    void templatePickerShowsInstructions();
    void infoEntryDates_data();
    void infoEntryDates();
    void infoEntryNoDateRefused();
    void infoEntryNoKeepsEverything();
    void infoEntrySavedInOneTransaction();
    void infoEntryCosts();

private:
    int infoEntry(Db &db);
    // Declared before the data module, which is built from its settings, so that the module is
    // destroyed first.
    std::unique_ptr<TestDatabase> m_t;
    std::unique_ptr<TDM1> m_dm;
    // Holds the program's setting while a test runs; cleanup() puts it back.
    bool m_autoSichern = false;
};

// Runs before each test function and each data row. The database comes first because the data
// module takes its settings, and DM1 has to be set before a dialog is built. The fixed time, 4 May
// 2026 at 9:30, gives the date tests a known "now" and a known current year.
void TestTaskDialogs::init()
{
    m_t = std::make_unique<TestDatabase>();
    m_dm = std::make_unique<TDM1>(m_t->settings());
    DM1 = m_dm.get();
    m_autoSichern = AutoSichern;
    AutoSichern = false;
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
}

// Runs even after a failed test, so no global state leaks into the next one. DM1 is cleared before
// its object goes, and the data module goes before the database it was built on.
void TestTaskDialogs::cleanup()
{
    Clock::setFixed({});
    AutoSichern = m_autoSichern;
    DM1 = nullptr;
    m_dm.reset();
    m_t.reset();
}

// Stores an information entry with a due date of 2 January 2026 and no actual date, plus a row
// with the remark "alt" in a second table. The ids are fixed at 1, so it can be called once per
// database, and some tests query id 1 directly.
int TestTaskDialogs::infoEntry(Db &db)
{
    db.exec("insert into AgrDaten (Agr_Id, Agr_Bezeichnung) values (?, 'Lüftung Nord')", {AgrId});
    db.exec("insert into WalDaten (Wal_Id, Wal_AgrId, Wal_Herkunft, Wal_Referenz, Wal_Bezeichnung, Wal_SollDatum) "
            "values (1, ?, 12, 'I-2026-0001', 'Info', ?)",
            {AgrId, QDateTime(QDate(2026, 1, 2), QTime(0, 0))});
    db.exec("insert into WfbDaten (Wfb_Id, Wfb_WalId, Wfb_Bezeichnung) values (1, 1, 'alt')");
    return 1;
}

// The name is empty at first, so saving is blocked; typing a name enables the button.
void TestTaskDialogs::renameNeedsAName()
{
    TWatDatDlg dlg;
    dlg.show();
    QVERIFY(!dlg.BtnSpeichern->isEnabled());
    QTest::keyClicks(dlg.Edit1, "Filter");
    QVERIFY(dlg.BtnSpeichern->isEnabled());
    QCOMPARE(dlg.Edit1->maxLength(), 50);
}

void TestTaskDialogs::templatePickerShowsInstructions()
{
    Db &db = m_t->db();
    // The template gets no type, so the picker lists it with AnzTyp 0 and AktAtpId 0. Its two
    // interval values appear as an "x" in columns 2 and 3 and as text in the fields below.
    db.exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung, Sat_IntvTyp, Sat_IntvStd, Sat_IntvZeit) "
            "values (5, 'Allgemein', 3, 500, 90)");
    db.exec("insert into SaaDaten (Saa_Id, Saa_SatId, Saa_Nummer, Saa_Bezeichnung) values (1, 5, 1, 'Schritt')");
    TWavAusDlg dlg(db);
    dlg.AnzTyp = 0;
    dlg.AktAtpId = 0;
    dlg.Anzeigen();
    QCOMPARE(dlg.BtnSichern->text(), QString("Vorlage übernehmen"));
    QCOMPARE(dlg.SgWat->rowCount(), 1);
    QCOMPARE(dlg.SgWat->text(0, 2), QString("x"));
    QCOMPARE(dlg.SgWat->text(0, 3), QString("x"));
    QCOMPARE(dlg.currentTemplate(), 5);
    // "Allgemein" shows the template in its controls, none of which takes input.
    QVERIFY(dlg.CbStunden->isChecked() && dlg.CbZeit->isChecked());
    QVERIFY(!dlg.CbStunden->isEnabled() && !dlg.CbZeit->isEnabled());
    QCOMPARE(dlg.EdIntvStd->text(), QString("500"));
    QCOMPARE(dlg.EdIntvZeit->text(), QString("90"));
    QVERIFY(dlg.EdIntvStd->isReadOnly() && dlg.EdHerkunft->isReadOnly());
    QVERIFY(dlg.EdiWaaFrm1->ReadOnly);
    QCOMPARE(dlg.EdiWaaFrm1->rows().first().text, QString("Schritt"));
    // Taking over the template leaves its id in AktId, where the opener can read it.
    dlg.BtnSichern->click();
    QCOMPARE(dlg.AktId, 5);
}

namespace {

// Shows the information entry in its dialog, writable.
void showInfo(TWalInfDlg &dlg, int walId)
{
    // The write right and the id are set before InfoZeigen(), which fills the dialog for that
    // entry.
    dlg.Rw = true;
    dlg.AktWalId = walId;
    dlg.InfoZeigen();
}

// Changes the entry's title and remark as a user would.
void editInfo(TWalInfDlg &dlg)
{
    // Title and remark end up in different tables, WalDaten and WfbDaten, so one save has to write
    // to both; the tests below depend on that.
    QTest::keyClicks(dlg.EdTitel, " neu");
    dlg.MemoBemerkung->setPlainText("neu");
}

} // namespace

// "ist" and "soll" are the actual and due dates expected after saving. A typed date sets both,
// including its time. "8.12." takes its year from the fixed clock. An empty "typed" stands for the
// date button, which stores the clock's 4 May 9:30 as the actual date and leaves the due date of 2
// January from infoEntry().
void TestTaskDialogs::infoEntryDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("ist");
    QTest::addColumn<QDateTime>("soll");
    const auto at = [](int y, int m, int d, QTime t = QTime(0, 0)) { return QDateTime(QDate(y, m, d), t); };
    QTest::newRow("typed date becomes the due date") << "01.03.2026" << at(2026, 3, 1) << at(2026, 3, 1);
    QTest::newRow("short year") << "8.12.26" << at(2026, 12, 8) << at(2026, 12, 8);
    QTest::newRow("this year") << "8.12." << at(2026, 12, 8) << at(2026, 12, 8);
    QTest::newRow("with its time") << "08.12.2026 08:30" << at(2026, 12, 8, QTime(8, 30)) << at(2026, 12, 8, QTime(8, 30));
    QTest::newRow("date button leaves the due date") << QString() << at(2026, 5, 4, QTime(9, 30)) << at(2026, 1, 2);
}

void TestTaskDialogs::infoEntryDates()
{
    QFETCH(QString, typed);
    QFETCH(QDateTime, ist);
    QFETCH(QDateTime, soll);
    MessageRecorder messages;
    const int walId = infoEntry(m_t->db());
    TWalInfDlg dlg(m_t->db());
    showInfo(dlg, walId);
    QCOMPARE(dlg.windowTitle(), QString("Lebenslaufeintrag [INFO] Referenz: I-2026-0001"));
    QCOMPARE(dlg.LbEinheit->text(), QString("Std."));
    if (!typed.isEmpty())
        QTest::keyClicks(dlg.EdDatum, typed);
    else
        dlg.SBDatum->click();
    dlg.BtnSpeichern->click();
    // A valid date must save without any message; checking this first also makes a refused date
    // easier to recognise than a wrong column value.
    QCOMPARE(messages.texts(), QStringList());
    const auto row = m_t->db().row("select Wal_IstDatum, Wal_SollDatum from WalDaten where Wal_Id = ?", {walId});
    QCOMPARE(row->at(0).toDateTime(), ist);
    QCOMPARE(row->at(1).toDateTime(), soll);
}

// A date that is no date is refused at the field, which keeps it; the entry is not saved
// without its date: "Speichern" stays; "Beenden" asks whether to save, where "Ja" refuses the
// date again and stays, and "Nein" goes without saving.
void TestTaskDialogs::infoEntryNoDateRefused()
{
    MessageRecorder messages;
    const int walId = infoEntry(m_t->db());
    const QVariant before = m_t->db().value("select Wal_IstDatum from WalDaten where Wal_Id = ?", {walId});
    TWalInfDlg dlg(m_t->db());
    showInfo(dlg, walId);
    // The dialog has to be on screen, because the test tells staying open from closing by
    // isVisible().
    dlg.QDialog::show();
    // The typed text replaces whatever the field holds. Its year has three digits, so it is no
    // date.
    dlg.EdDatum->selectAll();
    QTest::keyClicks(dlg.EdDatum, "8.12.202");
    dlg.BtnSpeichern->click();
    QCOMPARE(messages.texts(), QStringList{MessWatText(50, "8.12.202")});
    QCOMPARE(dlg.EdDatum->text(), QString("8.12.202"));
    QVERIFY(dlg.isVisible());
    // The expected messages in order: the refusal from saving, the question from closing, and the
    // second refusal after answering yes.
    const QStringList refused{MessWatText(50, "8.12.202"), MessAlgText(10), MessWatText(50, "8.12.202")};
    messages.answerWith(MsgButton::Yes);
    // Lets events still pending from the first refusal run before the next click.
    QCoreApplication::processEvents();
    dlg.BtnBeenden->click();
    QVERIFY(dlg.isVisible());
    QCOMPARE(messages.texts(), refused);
    QCOMPARE(dlg.EdDatum->text(), QString("8.12.202"));
    messages.answerWith(MsgButton::No);
    dlg.BtnBeenden->click();
    QVERIFY(!dlg.isVisible());
    // Answering no adds just the question, the fourth message; the date is not checked a third
    // time.
    QCOMPARE(messages.texts().size(), 4);
    QCOMPARE(messages.texts().last(), MessAlgText(10));
    QCOMPARE(m_t->db().value("select Wal_IstDatum from WalDaten where Wal_Id = ?", {walId}), before);
}

void TestTaskDialogs::infoEntryNoKeepsEverything()
{
    MessageRecorder messages;
    // The answer has to be set beforehand, since the question is raised and answered inside the
    // click on "Beenden".
    messages.answerWith(MsgButton::No);
    const int walId = infoEntry(m_t->db());
    TWalInfDlg dlg(m_t->db());
    showInfo(dlg, walId);
    editInfo(dlg);
    dlg.BtnBeenden->click();
    QCOMPARE(messages.texts(), QStringList{MessAlgText(10)});
    QCOMPARE(m_t->db().value("select Wal_Bezeichnung from WalDaten where Wal_Id = 1").toString(), QString("Info"));
    QCOMPARE(m_t->db().value("select Wfb_Bezeichnung from WfbDaten where Wfb_Id = 1").toString(), QString("alt"));
}

void TestTaskDialogs::infoEntrySavedInOneTransaction()
{
    MessageRecorder messages;
    const int walId = infoEntry(m_t->db());
    // WalDaten still accepts updates, WfbDaten does not. A title that reads "Info" afterwards
    // shows that the title is not stored without the remark.
    refuseUpdates(m_t->db(), "WfbDaten");
    TWalInfDlg dlg(m_t->db());
    showInfo(dlg, walId);
    editInfo(dlg);
    dlg.BtnSpeichern->click();
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.texts().first().startsWith(MessAlgText(3)));
    QCOMPARE(m_t->db().value("select Wal_Bezeichnung from WalDaten where Wal_Id = 1").toString(), QString("Info"));
}

void TestTaskDialogs::infoEntryCosts()
{
    Db &db = m_t->db();
    const int walId = infoEntry(db);
    db.exec("insert into StsDaten (Sts_Id, Sts_Name, Sts_Ansatz) values (3, 'Techniker', 80)");
    db.exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_StsId) values (8, 'Meier', 3)");
    // The entry points to Meier, whose group has the rate 80, and already carries external costs
    // of 15. This has to be stored before load(), which reads the entry.
    db.exec("update WalDaten set Wal_MabId = 8, Wal_FbErsKosten = 15 where Wal_Id = 1");
    auto entry = InfoEntry::load(db, walId);
    // 1.5 hours at 80 give internal costs of 120; with the 15 already there the total is 135. The
    // values are right in memory before save(), and the stored total is checked after it.
    entry->setAufwand(db, 1.5);
    QCOMPARE(entry->value("Wal_FbIntKosten").toDouble(), 120.0);
    QCOMPARE(entry->value("Wal_FbTotKosten").toDouble(), 135.0);
    entry->save(db);
    QCOMPARE(db.value("select Wal_FbTotKosten from WalDaten where Wal_Id = 1").toDouble(), 135.0);
}

// The test classes are declared in this source file, so their generated moc code is included
// below, after the declarations.
VEXA_TEST_MAIN(TestTaskRules, TestTaskDialogs)

#include "tst_taskdialogs.moc"
