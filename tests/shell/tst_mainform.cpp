/*
 * Tests the program's main window through Qt Test: which modules the rights allow, how module
 * windows open, save, close and are arranged, and how updates and remote requests are picked up.
 * Before each test row, init builds a new database, data module and form, in that order, and
 * resets the rights. Tests then grant rights, call the form's own entry points such as LadeForm,
 * and check the window list, global variables and recorded messages. Factories given to
 * ModuleRegistry outlive a test, so the tests that register wide windows stand last.
 */
#include "AllRights.h"
#include "DBVexaProf.h"
#include "HelpDialog.h"
#include "MainVexaProf.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleRegistry.h"
#include "ModuleRights.h"
#include "ModuleWindow.h"
#include "NavigationBar.h"
#include "NavigationItems.h"
#include "ProgramUpdate.h"
#include "RemoteRequest.h"
#include "StatusPanel.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

namespace {

// A module window with one edit field whose text counts as unsaved until saved.
class SampleWindow : public ModuleWindow
{
public:
    explicit SampleWindow(QWidget *parent = nullptr) : ModuleWindow(parent)
    {
        setWindowTitle(QStringLiteral("Aggregate"));
        edit = new QLineEdit(this);
        setCentralWidget(edit);
        auto *datei = new QMenu(QStringLiteral("&Datei"), this);
        datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
        // Both menus go in before "Extras", so the bar reads Datei, Bearbeiten, Extras, and
        // "Drucken" follows behind. maximisedWindowMergesItsMenus compares this order, so a change
        // here changes its expected list.
        menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
        menuBar()->insertMenu(extrasMenu()->menuAction(), new QMenu(QStringLiteral("Bearbeiten"), this));
        menuBar()->addMenu(new QMenu(QStringLiteral("Drucken"), this));
    }
    QLineEdit *edit;
    // Set directly by the tests; typing into the edit field does not change it.
    bool dirty = false;
    // Counts the calls of saveChanges, so a test can tell saved changes from dropped ones: both
    // leave dirty false, but only saving raises this number.
    int saves = 0;

protected:
    bool hasUnsavedChanges() const override { return dirty; }
    // Reports success every time and clears dirty, so hasUnsavedChanges answers false until a test
    // sets the flag again.
    bool saveChanges() override
    {
        ++saves;
        dirty = false;
        return true;
    }
    void discardChanges() override { dirty = false; }
};

// A module window whose controls need more than the screen's width once it is no longer
// maximised, as the widest windows of the program do.
class WideWindow : public SampleWindow
{
public:
    // The module number in the title is what windowMenuListsTheFrontTen identifies the windows by.
    explicit WideWindow(int modul, QWidget *parent = nullptr) : SampleWindow(parent)
    {
        setWindowTitle(QStringLiteral("Fenster %1").arg(modul));
        // 1536 is wider than the 1280 pixel screen the arranging test insists on. One window of
        // 640 fits the height of 800, but two stacked ones would already need 1280.
        edit->setMinimumSize(1536, 640);
    }
};

// The module numbers of the dispatcher, each opening a wide window.
QList<int> wideModules()
{
    // The tests index into this list, so its order counts: modules[2] is 7, modules[3] is 9 and
    // modules[11] is 17. It holds 31 numbers, and the arranging test needs at least 30 of them.
    const QList<int> modules{3,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22,
                             23, 24, 25, 27, 28, 29, 34, 35, 36, 37, 38, 39, 40, 41, 42};
    // The number is captured by value because the factory runs long after this loop has ended. For
    // 11 and 12 the new factory has to take the place of the one from initTestCase, since the
    // window menu test expects titles such as "Fenster 11".
    for (int modul : modules)
        ModuleRegistry::instance().addWindow(modul, [modul](QWidget *parent) { return new WideWindow(modul, parent); });
    return modules;
}

// The main window's "Fenster" menu as it is when the user opens it.
QMenu *windowMenu(QMainWindow *form)
{
    // Returns null if the bar has no menu with exactly this title; the callers use the result
    // without asking.
    for (QAction *a : form->menuBar()->actions())
        if (a->text() == QLatin1String("Fenster")) {
            // Emitting the signal by hand runs whatever fills the menu on opening, without a popup
            // that would wait for input.
            emit a->menu()->aboutToShow();
            return a->menu();
        }
    return nullptr;
}

// Compares the whole text, including any "&", and returns null when no entry matches.
QAction *menuItem(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Replaces earlier content completely, and the file is closed when f goes out of scope, so the
// content can be read as soon as the call returns. A failed open marks the test as failed but
// leaves only this helper; the caller runs on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// The marker text keeps a missing file apart from an empty one. The remote tests need this:
// comparing with an empty QByteArray shows that the request file is still there but has been
// emptied.
QByteArray fileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sets both rights at once, so a later call for the same module replaces the earlier one instead
// of adding to it.
void grant(int modul, bool read, bool edit)
{
    MenTab[modul].MenRo = read;
    MenTab[modul].MenRw = edit;
}

// Module numbers start at 1; entry 0 of MenTab is left alone.
void clearRights()
{
    for (int n = 1; n <= ModuleCount; ++n)
        grant(n, false, false);
}

// The menus the main window's bar shows, by title.
QStringList menuTitles(QMenuBar *bar)
{
    // Hidden actions are skipped because a merged bar can hold menus it does not show. Dropping
    // the "&" makes "&Datei" and "Datei" compare as equal.
    QStringList titles;
    for (QAction *a : bar->actions())
        if (a->isVisible())
            titles << QString(a->text()).remove('&');
    return titles;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and init before every row of a
// _data slot. Moving a slot can therefore change which factories it finds in the registry.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void dataRoot_data();
    void dataRoot();
    void rights_data();
    void rights();
    void groupRightsFromTheDatabase();
    void navigationFollowsRights();
    void loginModeShowsUsersAndGroups();
    void choosingAnOpenModuleBringsItForward();
    void readOnlyWindowsWriteNothing();
    void closeAllAsksLastOpenedFirst();
    void automaticSavingSavesWithoutAsking();
    void autoSaveShowsOneStateInEveryWindow();
    void reloginWaitsForWindowsToClose();
    void navigationItemsOpenTheirModule();
    void modulesWithoutRightStayClosed_data();
    void modulesWithoutRightStayClosed();
    void cleanUpWaitsForOtherUsers_data();
    void cleanUpWaitsForOtherUsers();
    void navigationMenuHidesTheBar();
    void maximisedWindowMergesItsMenus();
    void statusPanelsGiveWay_data();
    void statusPanelsGiveWay();
    void unattendedEndAsksNothing_data();
    void unattendedEndAsksNothing();
    void unattendedEndCancelsOpenDialogs();
    void iconsComeFromTheTheme();
    void updateImageWhenTheUpdateIsNewer_data();
    void updateImageWhenTheUpdateIsNewer();
    void failedUpdaterStartIsReportedAndTheProgramStays();
    void remoteRequestEnablesTheOpenEquipmentWindow_data();
    void remoteRequestEnablesTheOpenEquipmentWindow();
    void remoteRequestAtStartOpensTheEquipmentWindow();
    void remoteRuleAfterTheSettings_data();
    void remoteRuleAfterTheSettings();
    void messageBoxCentresOnItsModuleWindow();
    // These open wide windows for every module of the dispatcher, from here on.
    void arrangingKeepsTheMainWindowOnTheScreen_data();
    void arrangingKeepsTheMainWindowOnTheScreen();
    void windowMenuListsTheFrontTen();

private:
    void setSys(int id, const QString &value);
    // Members are destroyed in reverse order, so the form goes first, then the data module, then
    // the database it works on. Keep this order when adding members.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TMainForm> m_form;
};

// Runs once, before the first test. The tests cast the windows of modules 11 and 12 to
// SampleWindow, which holds only while the registered factories create that class or one derived
// from it.
void TestMainForm::initTestCase()
{
    ModuleRegistry::instance().addWindow(11, [](QWidget *parent) { return new SampleWindow(parent); });
    ModuleRegistry::instance().addWindow(12, [](QWidget *parent) { return new SampleWindow(parent); });
}

void TestMainForm::init()
{
    // The old objects go before new ones are made, users first. Assigning m_db straight away would
    // destroy the old database while the old TDM1 and form still exist.
    m_form.reset();
    m_dm.reset();
    m_db = std::make_unique<TestDatabase>();
    m_dm = std::make_unique<TDM1>(m_db->settings());
    // DM1 only refers to the object that m_dm owns, so it has to be set again each time that
    // object is replaced.
    DM1 = m_dm.get();
    PfadDB = m_db->folder();
    m_form = std::make_unique<TMainForm>();
    m_form->resize(1200, 800);
    // Rights and switches are global and would carry over from the test before. RemoteAktiv and
    // RemoteAgrId are not reset here; the tests that set them put them back at their end.
    clearRights();
    AutoSichern = false;
    LoginModus = false;
}

void TestMainForm::dataRoot_data()
{
    QTest::addColumn<QString>("designation");
    QTest::addColumn<QString>("expected");
    // With a numeric address the folder in the designation is ignored and the configured root, the
    // second argument in dataRoot, comes back instead.
    QTest::newRow("numeric server address") << "192.168.1.5:D:\\Daten\\X.FDB" << "/konfiguriert";
    // A named server stays in front of the folder; only the last part, "\X.FDB", is cut off.
    QTest::newRow("named server") << "server:D:\\Daten\\X.FDB" << "server:D:\\Daten";
    QTest::newRow("local file") << "/srv/vexa/daten/vexa.fdb" << "/srv/vexa/daten";
    // Without a separator there is no folder to return, so the result is empty and not the
    // configured root.
    QTest::newRow("no folder") << "vexadb.fdb" << "";
}

void TestMainForm::dataRoot()
{
    QFETCH(QString, designation);
    QFETCH(QString, expected);
    QCOMPARE(dataRootFromDesignation(designation, "/konfiguriert"), expected);
}

// The granted rows cover T and Y in both cases, as a single letter and as the start of a word.
void TestMainForm::rights_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("granted");
    QTest::newRow("T") << QVariant("T") << true;
    QTest::newRow("t lower") << QVariant("true") << true;
    QTest::newRow("Y") << QVariant("Y") << true;
    QTest::newRow("y lower") << QVariant("yes") << true;
    QTest::newRow("F") << QVariant("F") << false;
    QTest::newRow("empty") << QVariant("") << false;
    // A null value stands for a rights column that was never filled; it has to refuse just as the
    // empty text does.
    QTest::newRow("null") << QVariant() << false;
}

void TestMainForm::rights()
{
    QFETCH(QVariant, value);
    QFETCH(bool, granted);
    QCOMPARE(rightGranted(value), granted);
}

void TestMainForm::groupRightsFromTheDatabase()
{
    TestDatabase t;
    // SEG_MR columns carry the read right and SEG_MB columns the edit right, with the module
    // number at the end. The row gives module 11 both rights and module 12 only reading; the
    // columns for module 13 are not filled, which must count as no right.
    t.db().exec("insert into SegDaten (Seg_Id, Seg_Name, SEG_MR11, SEG_MB11, SEG_MR12) values (?, ?, ?, ?, ?)",
                {7, "Technik", "Y", "t", "T"});
    loadGroupRights(t.db(), 7);
    QVERIFY(MenTab[11].MenRo && MenTab[11].MenRw);
    QVERIFY(MenTab[12].MenRo && !MenTab[12].MenRw);
    QVERIFY(!MenTab[13].MenRo && !MenTab[13].MenRw);
    // There is no group 999. Loading it must take away the rights just loaded for group 7, so that
    // nobody keeps those of an earlier group.
    loadGroupRights(t.db(), 999);
    for (int n = 1; n <= ModuleCount; ++n)
        QVERIFY(!MenTab[n].MenRo && !MenTab[n].MenRw);
}

void TestMainForm::navigationFollowsRights()
{
    // No rights at all: only "Alle Fenster schliessen" remains.
    QHash<QString, bool> visible = navigationVisibility(false);
    for (const NavGroup &g : navigationGroups())
        for (const NavItem &item : g.items)
            QCOMPARE(visible[item.name], item.name == "G1_1");

    grant(7, true, false);
    grant(43, true, true);
    // The edit right without the read right is enough to show the entry: G1_4, which belongs to
    // module 11, is expected to be visible below.
    grant(11, false, true);
    visible = navigationVisibility(false);
    QVERIFY(visible["G1_3"] && visible["SepLieferanten"]);
    QVERIFY(visible["G1_4"]);
    QVERIFY(visible["G4_4"] && visible["SepTool"]);
    // Visible and enabled are separate matters. The rights decide whether an entry is shown, while
    // G1_4 is also enabled because initTestCase registered a window for its module.
    m_form->navigation()->applyVisibility(visible);
    QVERIFY(!m_form->navigation()->item("G4_4")->isEnabled());
    QVERIFY(m_form->navigation()->item("G1_4")->isEnabled());
    // Modules without a window yet are offered disabled.
    QVERIFY(!m_form->navigation()->item("G1_3")->isEnabled());
}

void TestMainForm::loginModeShowsUsersAndGroups()
{
    grant(3, true, true);
    grant(5, true, true);
    // Both modules have full rights here, so G4_1 is hidden by the missing login mode alone. Its
    // separator SepMulti appears and disappears together with it.
    QHash<QString, bool> visible = navigationVisibility(false);
    QVERIFY(!visible["G4_1"]);
    QVERIFY(visible["G4_2"]);
    QVERIFY(!visible["SepMulti"]);
    visible = navigationVisibility(true);
    QVERIFY(visible["G4_1"]);
    QVERIFY(visible["SepMulti"]);
}

void TestMainForm::choosingAnOpenModuleBringsItForward()
{
    grant(11, true, true);
    grant(12, true, true);
    m_form->show();
    m_form->LadeForm(11);
    m_form->LadeForm(12);
    QCOMPARE(m_form->moduleWindows().size(), 2);
    // SampleWindow sets no object name, so the names compared here are given while the window is
    // being opened, according to its module.
    QCOMPARE(m_form->activeModuleWindow()->objectName(), QString("ArtDatDlg"));
    // A second call for an open module must not create another window: the count stays at 2 and
    // only the active window changes.
    m_form->LadeForm(11);
    QCOMPARE(m_form->moduleWindows().size(), 2);
    QCOMPARE(m_form->activeModuleWindow()->objectName(), QString("AgrDatDlg"));
    QCOMPARE(m_form->activeModuleWindow()->modul(), 11);
    // AktModul keeps the number of the module opened last. Bringing the window of module 11
    // forward does not change it.
    QCOMPARE(AktModul, 12);
}

void TestMainForm::readOnlyWindowsWriteNothing()
{
    grant(11, true, false);
    m_form->show();
    m_form->LadeForm(11);
    auto *w = static_cast<SampleWindow *>(m_form->activeModuleWindow());
    QVERIFY(w->isReadOnly());
    QVERIFY(w->edit->isReadOnly());
    // The window is brought forward and activated once more before the title is compared, so "
    // (RO)" must be appended once and not again on each activation.
    m_form->LadeForm(11);
    w->FormActivate();
    QCOMPARE(w->windowTitle(), QString("Aggregate (RO)"));
    w->dirty = true;
    // Saving is refused before saveChanges is reached, as the unchanged counter shows, although
    // there are unsaved changes.
    QVERIFY(!w->Speichern());
    QCOMPARE(w->saves, 0);
    // The change stamp stays unset, in contrast to closeAllAsksLastOpenedFirst, where a window
    // that was saved leaves a valid one.
    QVERIFY(!MenTab[11].DlgCDat.isValid());
}

void TestMainForm::closeAllAsksLastOpenedFirst()
{
    grant(11, true, true);
    grant(12, true, true);
    m_form->show();
    m_form->LadeForm(11);
    m_form->LadeForm(12);
    // The list is in order of opening, so windows[0] belongs to module 11 and windows[1] to module
    // 12.
    auto windows = m_form->moduleWindows();
    auto *first = static_cast<SampleWindow *>(windows[0]);
    auto *second = static_cast<SampleWindow *>(windows[1]);
    first->dirty = true;
    second->dirty = true;

    MessageRecorder recorder;
    recorder.answerWith(MsgButton::Yes);    // the last opened window saves and closes
    recorder.answerWith(MsgButton::Cancel); // the first one stays
    // The result is false as soon as one window stays open, even though the other has been saved
    // and closed.
    QVERIFY(!m_form->closeAllWindows());
    // Closed windows are removed by a deferred delete, which is carried out here without waiting
    // for an event loop. After this line second no longer points to a window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(recorder.messages.size(), 2);
    QVERIFY(recorder.messages[0].text.startsWith("(Meldung X-10)"));
    QCOMPARE(m_form->moduleWindows(), QList<ModuleWindow *>{first});
    QVERIFY(MenTab[12].DlgCDat.isValid());
}

void TestMainForm::automaticSavingSavesWithoutAsking()
{
    grant(11, true, true);
    m_form->show();
    m_form->LadeForm(11);
    auto *w = static_cast<SampleWindow *>(m_form->activeModuleWindow());
    w->dirty = true;
    AutoSichern = true;
    // No answer is queued, because no question may come up; the empty message list checks that at
    // the end.
    MessageRecorder recorder;
    QVERIFY(m_form->closeAllWindows());
    // The deferred delete has not been carried out at this point, so the counter of the closed
    // window can still be read.
    QCOMPARE(w->saves, 1);
    QVERIFY(recorder.messages.isEmpty());
}

void TestMainForm::autoSaveShowsOneStateInEveryWindow()
{
    grant(11, true, true);
    grant(12, true, true);
    m_form->show();
    m_form->LadeForm(11);
    m_form->LadeForm(12);
    const QList<ModuleWindow *> windows = m_form->moduleWindows();
    QCOMPARE(windows.size(), 2);
    auto autoSave = [](ModuleWindow *w) { return w->findChild<QAction *>(QStringLiteral("MnuAutoSichern")); };
    QVERIFY(!autoSave(windows[0])->isChecked());
    // Triggered in the window opened last; the global switch and the item of the other window have
    // to follow. The second half does the same from the window behind.
    autoSave(windows[1])->trigger();
    QVERIFY(AutoSichern);
    // The window behind shows the switch's one state without being activated first.
    QVERIFY(autoSave(windows[0])->isChecked());
    autoSave(windows[0])->trigger();
    QVERIFY(!AutoSichern);
    QVERIFY(!autoSave(windows[1])->isChecked());
}

void TestMainForm::reloginWaitsForWindowsToClose()
{
    grant(11, true, true);
    m_form->show();
    m_form->LadeForm(11);
    static_cast<SampleWindow *>(m_form->activeModuleWindow())->dirty = true;
    AktBenId = -1;
    MessageRecorder recorder;
    // Answers the question about unsaved changes, which keeps the window open and so stops the new
    // login.
    recorder.answerWith(MsgButton::Cancel);
    m_form->Passworteingeben2Click();
    // The window refused to close: no login ran, and it keeps the rights it was opened with.
    QCOMPARE(m_form->moduleWindows().size(), 1);
    QCOMPARE(recorder.messages.size(), 1);
}

void TestMainForm::navigationItemsOpenTheirModule()
{
    grant(11, true, true);
    m_form->show();
    // The rights were granted after the form was built, so the bar has to be brought up to date
    // before its entries can be clicked.
    m_form->navigation()->applyVisibility(navigationVisibility(false));
    QTest::mouseClick(m_form->navigation()->item("G1_4"), Qt::LeftButton);
    QCOMPARE(m_form->moduleWindows().size(), 1);
    QCOMPARE(m_form->activeModuleWindow()->modul(), 11);
    // G1_1 is the entry that closes all windows; the list is empty once the deferred delete has
    // run.
    QTest::mouseClick(m_form->navigation()->item("G1_1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_form->moduleWindows().isEmpty());
}

void TestMainForm::modulesWithoutRightStayClosed_data()
{
    // The rows take the three ways into a module: a window through LadeForm, a dialog through
    // LadeForm, and a remote request. Each must be refused with the same message, which differs
    // only in the caption.
    QTest::addColumn<int>("modul");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("caption");
    QTest::newRow("module window") << 12 << false << "Artikelverwaltung";
    QTest::newRow("modal module") << 30 << false << "RDB Bereinigen";
    QTest::newRow("remote-open request at start") << 11 << true << "Aggregatebaum";
}

void TestMainForm::modulesWithoutRightStayClosed()
{
    QFETCH(int, modul);
    QFETCH(bool, remote);
    QFETCH(QString, caption);
    bool dialogOpened = false;
    // The factory refers to local variables of this row but stays in the registry afterwards. Any
    // test that opens module 30 must register its own factory first, as cleanUpWaitsForOtherUsers
    // does.
    ModuleRegistry::instance().addDialog(30, [&](QWidget *parent) {
        dialogOpened = true;
        return new QDialog(parent);
    });
    QTemporaryDir appData;
    // Set before the name of the request file is asked for; the folder and its content disappear
    // with appData.
    PfadAppData = appData.path();
    m_dm->db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (42, 1, 'Pumpe', 'P-01')");
    m_form->show();
    // Every other module may be opened: the one asked for is not.
    for (int n = 1; n <= ModuleCount; ++n)
        grant(n, n != modul, n != modul);
    MessageRecorder recorder;
    if (remote) {
        RemoteAktiv = true;
        writeFile(RemoteRequest::defaultFileName(), "P-01\n");
        m_form->OpenRemoteRequest();
        RemoteAktiv = false;
    } else {
        m_form->LadeForm(modul);
    }
    QVERIFY(m_form->moduleWindows().isEmpty());
    QVERIFY(!dialogOpened);
    // Comparing the whole list also shows that the refusal is reported once and that nothing else
    // is said.
    QCOMPARE(recorder.texts(), QStringList{"Sie haben keine Berechtigung für das Modul \"" + caption + "\"."});
    RemoteAgrId = -1;

    // The read right alone is enough to open it (the clean-up only with nobody else attached).
    grant(modul, true, false);
    m_db->disconnect();
    // The clean-up opens as a dialog: it is closed again.
    opens<QDialog>([&] { m_form->LadeForm(modul); });
    // Module 30 shows itself through the flag its factory sets, modules 11 and 12 through an entry
    // in the window list.
    QCOMPARE(dialogOpened || !m_form->moduleWindows().isEmpty(), true);
}

void TestMainForm::cleanUpWaitsForOtherUsers_data()
{
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<bool>("otherUser");
    QTest::addColumn<QString>("message");
    // The "(1)" in the expected text is the number of other users: the one connection the test
    // opens in addition.
    QTest::newRow("another user connected") << false << true
                                            << "(Meldung X-22) Zurzeit greifen noch andere Benutzer (1) auf die "
                                               "Datenbank zu. Bereinigung nicht möglich!";
    QTest::newRow("a window open") << true << false << "(Meldung X-23) Es müssen alle Fenster geschlossen werden !!";
    QTest::newRow("alone, no window: it opens") << false << false << QString();
}

void TestMainForm::cleanUpWaitsForOtherUsers()
{
    QFETCH(bool, windowOpen);
    QFETCH(bool, otherUser);
    QFETCH(QString, message);
    bool opened = false;
    ModuleRegistry::instance().addDialog(30, [&](QWidget *parent) {
        opened = true;
        return new QDialog(parent);
    });
    grant(11, true, true);
    grant(30, true, true);
    m_form->show();
    if (windowOpen)
        m_form->LadeForm(11);
    // The connection held by m_db would itself count as another user. With it closed, the row with
    // another user has exactly the one opened below, and the other rows have none.
    m_db->disconnect();
    std::unique_ptr<Db> other;
    if (otherUser)
        other = m_db->connect();
    MessageRecorder recorder;
    opens<QDialog>([&] { m_form->LadeForm(30); });
    // The dialog may open exactly when no message is expected; a refusal must come before the
    // factory is called.
    QCOMPARE(opened, message.isEmpty());
    if (message.isEmpty())
        return;
    QCOMPARE(recorder.texts(), QStringList{message});
    QCOMPARE(recorder.messages.first().placement, MsgPlacement::InWorkArea);
}

void TestMainForm::navigationMenuHidesTheBar()
{
    grant(11, true, true);
    m_form->show();
    QAction *item = m_form->findChild<QAction *>("MenNavigation");
    // The item starts out checked, so the first trigger hides the bar and the second brings it
    // back.
    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(m_form->navigation()->isHidden());
    // With the bar hidden, the left limit is the main window's own left edge plus 10: a window at
    // x = 100 gives 110.
    QCOMPARE(MdiLinks, m_form->geometry().left() + 10);
    item->trigger();
    QVERIFY(item->isChecked());
    QVERIFY(!m_form->navigation()->isHidden());

    // The module window's own item does the same.
    m_form->LadeForm(11);
    ModuleWindow *w = m_form->activeModuleWindow();
    w->FormActivate();
    QAction *own = nullptr;
    // The item is found by its text among all actions of the window, menus included.
    for (QAction *a : w->findChildren<QAction *>())
        if (a->text() == QString("Navigationsmenü"))
            own = a;
    QVERIFY(own && own->isChecked());
    // Triggering the window's item must also uncheck the one in the main menu, because both stand
    // for the same bar.
    own->trigger();
    QVERIFY(m_form->navigation()->isHidden());
    QVERIFY(!item->isChecked());
}

void TestMainForm::maximisedWindowMergesItsMenus()
{
    grant(11, true, true);
    m_form->show();
    const QStringList own = menuTitles(m_form->menuBar());
    QCOMPARE(own, (QStringList{"Datei", "Extras", "Fenster", "Hilfe"}));

    m_form->LadeForm(11);
    ModuleWindow *w = m_form->activeModuleWindow();
    // The work area wraps each module window in a QMdiSubWindow, and that frame, not the module
    // window, is maximised and restored.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    QVERIFY(sub->isMaximized());
    // One row of menus: the window's "Datei" and "Extras" stand in place of the main ones.
    QCOMPARE(menuTitles(m_form->menuBar()),
             (QStringList{"Datei", "Bearbeiten", "Extras", "Drucken", "Fenster", "Hilfe"}));
    QVERIFY(w->menuBar()->isHidden());
    // The main bar holds the window's own action objects and not copies, so they have to be taken
    // out again when the window is restored or closed.
    QVERIFY(m_form->menuBar()->actions().contains(w->menuBar()->actions().first()));

    sub->showNormal();
    QCOMPARE(menuTitles(m_form->menuBar()), own);
    QVERIFY(!w->menuBar()->isHidden());

    sub->showMaximized();
    QCOMPARE(menuTitles(m_form->menuBar()).size(), 6);
    // Closes the window while its menus are merged into the main bar. The six titles must shrink
    // back to the main window's own four.
    QVERIFY(m_form->closeAllWindows());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(menuTitles(m_form->menuBar()), own);
}

void TestMainForm::statusPanelsGiveWay_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("800 pixels") << 800;
    QTest::newRow("full screen") << 1920;
}

void TestMainForm::statusPanelsGiveWay()
{
    QFETCH(int, width);
    m_form->FormActivate();
    m_form->statusPanel(0)->setText("Benutzer : Michael Becker");
    m_form->resize(width, 600);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QList<StatusPanel *> panels;
    for (int i = 0; i < 6; ++i)
        panels << m_form->statusPanel(i);
    for (int i = 0; i < 6; ++i) {
        StatusPanel *panel = panels[i];
        // Each panel has to end inside the status bar and before its right neighbour begins; the
        // last of the six has no neighbour to compare with.
        QVERIFY2(panel->geometry().right() < m_form->statusBar()->width(), qPrintable(panel->objectName()));
        if (i < 5)
            QVERIFY2(panel->geometry().right() < panels[i + 1]->geometry().left(), qPrintable(panel->objectName()));
        // Measures the text as shown, which may be shortened, against the room inside the panel's
        // frame.
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->shownText()) <= panel->contentsRect().width());
    }
    if (width >= 1920) {
        for (StatusPanel *panel : panels)
            QCOMPARE(panel->shownText(), panel->text());
        // On the full width nothing is shortened, and the first panel has its full 200 pixels.
        QCOMPARE(panels[0]->width(), 200);
    } else {
        // At 800 pixels at least one of the panels 0 and 2 has to give way, recognisable by the
        // ellipsis. Which one depends on the widths of the font.
        QVERIFY(panels[0]->shownText().endsWith(QString("…")) || panels[2]->shownText().endsWith(QString("…")));
    }
}

void TestMainForm::unattendedEndAsksNothing_data()
{
    QTest::addColumn<bool>("autoSichern");
    // Number of saves expected for one unattended end; the test goes through two.
    QTest::addColumn<int>("saves");
    QTest::newRow("automatic saving saves") << true << 1;
    QTest::newRow("otherwise the changes are dropped") << false << 0;
}

void TestMainForm::unattendedEndAsksNothing()
{
    QFETCH(bool, autoSichern);
    QFETCH(int, saves);
    grant(11, true, true);
    m_form->show();
    m_form->LadeForm(11);
    auto *w = static_cast<SampleWindow *>(m_form->activeModuleWindow());
    w->dirty = true;
    AutoSichern = autoSichern;
    // Becomes null when the window is deleted, which is the proof further down that the window is
    // really gone.
    QPointer<SampleWindow> window(w);
    {
        MessageRecorder recorder;
        w->closeUnattended();
        QCOMPARE(w->saves, saves);
        QVERIFY(!w->dirty);
        QVERIFY(recorder.messages.isEmpty());
    }
    // The window is still there after closeUnattended and gets new changes, so that endUnattended
    // has something to deal with as well.
    w->dirty = true;
    m_form->endUnattended();
    // Counts both rounds: with automatic saving 1 + 1 = 2, otherwise 0 + 0 = 0. It has to be read
    // before the next line deletes the window.
    QCOMPARE(w->saves, 2 * saves);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QTRY_VERIFY(!m_form->isVisible());
}

void TestMainForm::unattendedEndCancelsOpenDialogs()
{
    grant(11, true, true);
    m_form->show();
    m_form->LadeForm(11);
    // Starts at a value that is neither Accepted nor Rejected, so the check below cannot succeed
    // before the dialog has ended.
    int result = -1;
    // The outer timer opens the dialog from within the event loop, where exec blocks in a loop of
    // its own. The inner timer fires inside that loop and ends the program while the dialog is
    // open. The dialog has to be rejected, or exec would not return and result would stay at -1.
    QTimer::singleShot(0, m_form.get(), [&] {
        QDialog dialog(m_form->activeModuleWindow());
        QTimer::singleShot(0, m_form.get(), [&] { m_form->endUnattended(); });
        result = dialog.exec();
    });
    QTRY_COMPARE(result, int(QDialog::Rejected));
    QTRY_VERIFY(m_form->moduleWindows().isEmpty());
    QTRY_VERIFY(!m_form->isVisible());
}

void TestMainForm::iconsComeFromTheTheme()
{
    for (const NavGroup &group : navigationGroups()) {
        for (const NavItem &entry : group.items) {
            const QString name = moduleIconName(entry.module);
            QVERIFY2(QIcon::hasThemeIcon(name), qPrintable(entry.caption + ": " + name));
            const QIcon shown = m_form->navigation()->item(entry.name)->icon();
            // The name of the icon shows that it was fetched from the theme by name, and the
            // pixmap that the theme can really draw it at 28 pixels.
            QCOMPARE(shown.name(), name);
            QVERIFY(!shown.pixmap(28, 28).isNull());
        }
    }
    // Walks the numeric values from New to User. This relies on the commands being numbered
    // without gaps, and a command added after User would not be checked until the bound is moved.
    for (int c = int(Command::New); c <= int(Command::User); ++c)
        QVERIFY2(QIcon::hasThemeIcon(commandIconName(Command(c))), qPrintable(commandIconName(Command(c))));
}

// Writes one system parameter, replacing the row if the number exists already. Without reloadSys
// the data module would go on with the values it read before.
void TestMainForm::setSys(int id, const QString &value)
{
    m_dm->db().exec("update or insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?) matching (Sys_Id)", {id, value});
    m_dm->reloadSys();
}

void TestMainForm::updateImageWhenTheUpdateIsNewer_data()
{
    QTest::addColumn<QByteArray>("installed");
    QTest::addColumn<QByteArray>("update");
    QTest::addColumn<bool>("shown");
    // The parts are compared as numbers: 10 is newer than 9, although as text "10" sorts before
    // "9". The line end in the file must not matter.
    QTest::newRow("ten after nine") << QByteArray("1.0.9.0\n") << QByteArray("1.0.10.0\n") << true;
    QTest::newRow("build number") << QByteArray("1.0.9.0") << QByteArray("1.0.9.1") << true;
    QTest::newRow("same") << QByteArray("1.0.9.0") << QByteArray("1.0.9.0") << false;
    QTest::newRow("older") << QByteArray("2.0.0.0") << QByteArray("1.9.9.9") << false;
    // An empty value here means that no version file is written to the update folder at all.
    QTest::newRow("no version in the update folder") << QByteArray("1.0.9.0") << QByteArray() << false;
    // A version with a part that is not a number counts as no update, even though it begins like
    // the installed one.
    QTest::newRow("damaged version") << QByteArray("1.0.9.0") << QByteArray("1.0.x.0") << false;
}

void TestMainForm::updateImageWhenTheUpdateIsNewer()
{
    QFETCH(QByteArray, installed);
    QFETCH(QByteArray, update);
    QFETCH(bool, shown);
    QTemporaryDir prog, upd;
    writeFile(prog.filePath(ProgramUpdate::VersionFile), installed);
    if (!update.isEmpty())
        writeFile(upd.filePath(ProgramUpdate::VersionFile), update);
    // A program file in the update folder is never run to learn its version.
    writeFile(upd.filePath(ProgramUpdate::ProgramFile), "#!/bin/sh\ntouch " + upd.filePath("ran").toUtf8() + "\n");
    // Made executable so that running it would succeed and leave the file "ran" behind; only then
    // does the missing file prove anything.
    QFile::setPermissions(upd.filePath(ProgramUpdate::ProgramFile), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PfadProg = prog.path();
    // System parameter 2 names the update folder, which CheckProgramUpdate looks into.
    setSys(2, upd.path());
    m_form->CheckProgramUpdate();
    QCOMPARE(m_form->statusPanel(4)->hasIcon(), shown);
    QCOMPARE(VersionProg, QString(installed).trimmed());
    QVERIFY(!QFile::exists(upd.filePath("ran")));
}

void TestMainForm::failedUpdaterStartIsReportedAndTheProgramStays()
{
    QTemporaryDir prog, upd;
    writeFile(prog.filePath(ProgramUpdate::VersionFile), "1.0.9.0");
    writeFile(upd.filePath(ProgramUpdate::VersionFile), "1.0.10.0");
    PfadProg = prog.path();
    setSys(2, upd.path());
    m_form->show();
    m_form->CheckProgramUpdate();
    MessageRecorder messages;
    // Agrees to the update question. The program folder holds no updater yet, so the start fails
    // and an error follows as the second message.
    messages.answerWith(MsgButton::Yes);
    // Panel 4 is the one that shows the update image, and a click on it offers the update.
    m_form->StatuslinePanelClick(4);
    QCOMPARE(messages.messages.size(), 2);
    QCOMPARE(messages.messages[0].text, MessAlgText(1));
    QCOMPARE(messages.messages[1].type, MsgType::Error);
    // Leaves time for an end of the program that is only scheduled; the window must still be
    // visible afterwards.
    QTest::qWait(700);
    QVERIFY(m_form->isVisible());

    // With an updater in place it gets the four arguments as they are, quotes and all.
    const QString recorded = prog.filePath("args");
    writeFile(prog.filePath(ProgramUpdate::UpdaterFile),
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + recorded.toUtf8() + "'; done\n");
    QFile::setPermissions(prog.filePath(ProgramUpdate::UpdaterFile), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Spaces, quotes, "$(...)" and ";" would be split or expanded if the call went through a
    // shell. The folder must arrive as a single unchanged argument.
    const QString oddFolder = upd.path() + "/a \"b\" $(touch x); c";
    QVERIFY(ProgramUpdate::startUpdater(prog.path(), ProgramUpdate::updaterArguments(oddFolder, prog.path(), prog.path())));
    // The updater runs as a separate process, so the test has to wait, first for any output and
    // then for all four lines.
    QTRY_VERIFY(QFile(recorded).size() > 0);
    QTRY_COMPARE(QString::fromUtf8(fileContent(recorded)).split('\n', Qt::SkipEmptyParts),
                 (QStringList{oddFolder, prog.path(), prog.path() + "/" + ProgramUpdate::ProgramFile, prog.path()}));
}

void TestMainForm::remoteRequestEnablesTheOpenEquipmentWindow_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("remoteAgrId");
    QTest::addColumn<bool>("enabled");
    // Only the first line counts, without its line end. It names the row inserted by the test,
    // whose Agr_Id is 42.
    QTest::newRow("known MSR address") << QByteArray("P-01\r\nweitere Zeile\r\n") << 42 << true;
    // No equipment has this address, so RemoteAgrId keeps the 7 set beforehand and the button
    // stays disabled.
    QTest::newRow("unknown MSR address") << QByteArray("X-99\n") << 7 << false;
    QTest::newRow("quotes are part of the address") << QByteArray("x' or '1'='1\n") << 7 << false;
}

void TestMainForm::remoteRequestEnablesTheOpenEquipmentWindow()
{
    QFETCH(QByteArray, request);
    QFETCH(int, remoteAgrId);
    QFETCH(bool, enabled);
    QTemporaryDir appData;
    PfadAppData = appData.path();
    m_dm->db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (42, 1, 'Pumpe', 'P-01')");
    grant(11, true, true);
    m_form->show();
    m_form->LadeForm(11);
    // SampleWindow has no such action, so one is added as a child of the window, where it can be
    // found by its object name.
    auto *remote = new QAction(QStringLiteral("Aggregat remote nachschlagen"), m_form->moduleWindows().first());
    remote->setObjectName(QStringLiteral("BtnRemote"));
    remote->setEnabled(false);
    // A value that is neither 42 nor -1 makes it visible whether the request changed it.
    RemoteAgrId = 7;
    writeFile(RemoteRequest::defaultFileName(), request);
    m_form->TestRemote();
    QCOMPARE(RemoteAgrId, remoteAgrId);
    QCOMPARE(remote->isEnabled(), enabled);
    // A request is used up by emptying the file, not by deleting it, and also when its address is
    // unknown.
    QCOMPARE(fileContent(RemoteRequest::defaultFileName()), QByteArray());
    QVERIFY(m_form->timerRemote()->isActive());
    RemoteAgrId = -1;
}

void TestMainForm::remoteRequestAtStartOpensTheEquipmentWindow()
{
    QTemporaryDir appData;
    PfadAppData = appData.path();
    m_dm->db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (42, 1, 'Pumpe', 'P-01')");
    grant(11, true, true);
    m_form->show();
    RemoteAktiv = false;
    writeFile(RemoteRequest::defaultFileName(), "P-01\n");
    // With the remote function off, the request is neither carried out nor used up: the second
    // call finds the same file content and opens the window.
    m_form->OpenRemoteRequest();
    QVERIFY(m_form->moduleWindows().isEmpty());
    RemoteAktiv = true;
    m_form->OpenRemoteRequest();
    QCOMPARE(RemoteAgrId, 42);
    QCOMPARE(m_form->moduleWindows().size(), 1);
    QCOMPARE(m_form->moduleWindows().first()->modul(), 11);
    writeFile(RemoteRequest::defaultFileName(), "X-99\n");
    m_form->OpenRemoteRequest();
    // At the start an unknown address resets the id to -1, unlike TestRemote, which leaves the
    // earlier value.
    QCOMPARE(RemoteAgrId, -1);
    QCOMPARE(fileContent(RemoteRequest::defaultFileName()), QByteArray());
    RemoteAktiv = false;
}

void TestMainForm::remoteRuleAfterTheSettings_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("pcRemote");
    QTest::addColumn<bool>("active");
    // The timer needs both conditions, parameter 106 set to "1" and a workstation set up through
    // PcRemote; the second row fails on the latter alone.
    QTest::newRow("switched on, workstation set up") << "0" << "1" << true << true;
    QTest::newRow("switched on, workstation without PC-Remote") << "0" << "1" << false << false;
    QTest::newRow("switched off") << "1" << "0" << true << false;
    QTest::newRow("left on") << "1" << "1" << true << true;
}

void TestMainForm::remoteRuleAfterTheSettings()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, pcRemote);
    QFETCH(bool, active);
    MessageRecorder recorder;
    const AllRights rights;
    PcRemote = pcRemote;
    setSys(106, before);
    m_form->RemoteAnwenden();
    // Checks the state before the change, so the later comparison shows what closing the settings
    // has done.
    QCOMPARE(m_form->timerRemote()->isActive(), before == "1" && pcRemote);
    // The system settings: the user changes the parameter and closes them.
    ModuleRegistry::instance().addDialog(5, [](QWidget *parent) { return new QDialog(parent); });
    // Has to be prepared before LadeForm, which does not return while the settings dialog is open.
    answerDialog<QDialog>([this, after](QDialog &settings) {
        setSys(106, after);
        settings.accept();
    });
    // RemoteAnwenden is not called again here: the new value must take effect simply because the
    // settings were closed.
    m_form->LadeForm(5);
    QCOMPARE(RemoteAktiv, active);
    QCOMPARE(m_form->timerRemote()->isActive(), active);
    QVERIFY(recorder.messages.isEmpty());
    // The flags are global and the next test starts without resetting them, so the remote function
    // is switched off here.
    m_form->timerRemote()->stop();
    RemoteAktiv = PcRemote = false;
}

VEXA_TEST_MAIN(TestMainForm)
// A box for a module window stands in the middle of that window on the screen, not where
// the window's place inside the work area would be on the screen.
void TestMainForm::messageBoxCentresOnItsModuleWindow()
{
    grant(11, true, true);
    m_form->showMaximized();
    m_form->LadeForm(11);
    QCoreApplication::processEvents();
    ModuleWindow *w = m_form->activeModuleWindow();
    // pos() is relative to the frame around the window, so the place on the screen comes from
    // mapping its corner to global coordinates.
    const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
    // If both positions were equal, a box placed by the wrong one would pass unnoticed.
    QVERIFY(onScreen.topLeft() != w->pos());
    THelpForm box;
    box.Msg = MessAlgText(10);
    box.DlgType = MsgType::Warning;
    box.Buttons = MsgButton::Yes | MsgButton::No;
    box.PForm = w;
    // Sizes and places the box without showing it, so its position can be read without a running
    // dialog.
    box.InitForm();
    // Half of the spare width goes to the left: a window at 200 with a width of 1000 and a box of
    // 400 give 200 + 300 = 500.
    QCOMPARE(box.x(), onScreen.left() + (onScreen.width() - box.width()) / 2);
    QCOMPARE(box.y(), onScreen.top() + (onScreen.height() - box.height()) / 2);
}

void TestMainForm::arrangingKeepsTheMainWindowOnTheScreen_data()
{
    QTest::addColumn<int>("count");
    // The texts must match the menu entries letter by letter, as menuItem compares them whole.
    QTest::addColumn<QString>("command");
    for (int count : {2, 4, 30})
        for (const char *command : {"Nebeneinader", "Uebereinander"})
            QTest::addRow("%d windows, %s", count, command) << count << QString(command);
}

// The main window stays maximised on its 1280 x 800 screen whatever its windows need: tiled
// or cascaded, every window stands inside the work area, and the main window keeps its
// size also after all windows are closed.
void TestMainForm::arrangingKeepsTheMainWindowOnTheScreen()
{
    QFETCH(int, count);
    QFETCH(QString, command);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The test depends on this screen size: on a wider one the 1536 pixels of a WideWindow might
    // fit, and nothing would push against the main window.
    QCOMPARE(screen.size(), QSize(1280, 800));
    const QList<int> modules = wideModules();
    for (int modul : modules)
        grant(modul, true, true);
    m_form->showMaximized();
    QCoreApplication::processEvents();
    // Taken once the pending events have settled the maximised size; every later comparison refers
    // to it.
    const QRect maximised = m_form->frameGeometry();
    QVERIFY(screen.contains(maximised));
    for (int i = 0; i < count; ++i)
        m_form->LadeForm(modules[i]);
    QCOMPARE(m_form->moduleWindows().size(), count);

    menuItem(windowMenu(m_form.get()), command)->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(m_form->frameGeometry(), maximised);
    // The geometry of the subwindows is relative to the viewport of the work area, so this is the
    // rectangle they have to stay in.
    const QRect room = m_form->workArea()->viewport()->rect();
    for (QMdiSubWindow *sub : m_form->workArea()->subWindowList())
        QVERIFY2(room.contains(sub->geometry()),
                 qPrintable(QString("%1 at %2,%3 %4x%5")
                                .arg(sub->windowTitle())
                                .arg(sub->x())
                                .arg(sub->y())
                                .arg(sub->width())
                                .arg(sub->height())));
    QVERIFY(m_form->statusBar()->isVisible());
    // A main window forced to grow could push the status bar below its lower edge, so being
    // visible is not enough.
    QVERIFY(m_form->rect().contains(m_form->statusBar()->geometry()));

    QVERIFY(m_form->closeAllWindows());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCOMPARE(m_form->frameGeometry(), maximised);
}

// The menu lists the first ten windows front to back, the active one first and ticked; a
// window opened after the tenth is reached from it.
void TestMainForm::windowMenuListsTheFrontTen()
{
    const QList<int> modules = wideModules();
    for (int modul : modules)
        grant(modul, true, true);
    m_form->showMaximized();
    for (int i = 0; i < 12; ++i)
        m_form->LadeForm(modules[i]);
    // Opening twelve windows leaves the last one in front; this call brings the third forward
    // without opening a thirteenth.
    m_form->LadeForm(modules[2]);
    QCOMPARE(m_form->activeModuleWindow()->windowTitle(), QString("Fenster %1").arg(modules[2]));

    QList<QAction *> items;
    // The names tell the window entries from the menu's other commands, such as those for
    // arranging.
    for (QAction *a : windowMenu(m_form.get())->actions())
        if (a->objectName().startsWith("Fnd", Qt::CaseInsensitive))
            items << a;
    QStringList titles;
    for (QAction *a : items)
        titles << a->text();
    // Front to back the modules are 7, then 17 down to 10, then 9: 1 + 8 + 1 = 10 entries. The
    // first two opened, 3 and 6, lie furthest back and drop out of the list.
    QStringList expected{QString("Fenster %1").arg(modules[2])};
    for (int i = 11; i >= 4; --i)
        expected << QString("Fenster %1").arg(modules[i]);
    expected << QString("Fenster %1").arg(modules[3]);
    QCOMPARE(titles, expected);
    QVERIFY(items.first()->isChecked());
    for (QAction *a : items.mid(1))
        QVERIFY2(!a->isChecked(), qPrintable(a->text()));

    // The last item, the window opened fourth, comes to the front.
    items.last()->trigger();
    QCOMPARE(m_form->activeModuleWindow()->windowTitle(), QString("Fenster %1").arg(modules[3]));
}

#include "tst_mainform.moc"
