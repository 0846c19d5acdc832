/*
 * Runs the main window from start to end: settings and folders, login, navigation, module windows
 * and closing. The constructor sets up what needs no database; the first showing lets FormActivate
 * read the system values through DM1, which must exist by then, and Timer1 afterwards calls
 * startStep once for login, update check and remote requests. Modules are opened through LadeForm,
 * as a modal dialog or as a window in the work area, and windowActivated tells these windows when
 * they lose or gain the front. Closing goes through Timer4, after the windows have agreed or were
 * closed unattended.
 */
#include "MainVexaProf.h"

#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "HlpDialog.h"
#include "MessBenText.h"
#include "MenuMerge.h"
#include "MessageCatalog.h"
#include "ModuleArea.h"
#include "ModuleRegistry.h"
#include "ModuleRights.h"
#include "ReadOnlyMode.h"
#include "ModuleWindow.h"
#include "NavigationBar.h"
#include "NavigationItems.h"
#include "PassWortDialog.h"
#include "ProgramUpdate.h"
#include "RemoteRequest.h"
#include "StatusPanel.h"
#include "Paths.h"
#include "TextFile.h"
#include "TypeAhead.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "VisualStyle.h"
#include "WorkArea.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>

TMainForm *MainForm = nullptr;

namespace {

const QString Unternehmen = QStringLiteral("Corvane");
const QString Produkt = QStringLiteral("Vexa Professional");

QString withProductFolders(const QString &base)
{
    const QString path = base + "/" + Unternehmen + "/" + Produkt;
    QDir().mkpath(path);
    return path;
}

// Empty and "0" mean off; anything else, such as "2", means on.
bool parameterSet(const QString &value)
{
    return !value.isEmpty() && value != QLatin1String("0");
}

// Blanks around the number are accepted, so " 14 " gives 14, while "14 Tage" or an empty value
// gives the fallback.
int wholeNumberOr(const QString &value, int fallback)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

QBrush workAreaBackground()
{
    QLinearGradient g(0, 0, 0, 1);
    // In this mode the coordinates run from 0 to 1 over the painted area, so the gradient
    // stretches with the work area.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, QColor(0xDD, 0xE6, 0xEF));
    g.setColorAt(1, QColor(0xB9, 0xC9, 0xDA));
    return QBrush(g);
}

// Answers for a user who is no longer there: no to every question, so nothing is done that
// nobody confirmed, and the first offered answer where there is no question.
class UnattendedAnswers : public MessagePresenter
{
public:
    MsgButton present(const Message &message) override
    {
        // The order matters: Yes with No gives No, Ok with Cancel gives Cancel, and Ok is taken
        // only when neither refusal is offered. A message with none of the three gives None.
        for (MsgButton b : {MsgButton::No, MsgButton::Cancel, MsgButton::Ok})
            if (message.buttons.testFlag(b))
                return b;
        return MsgButton::None;
    }
};

} // namespace

// Takes the folder of the database file as data root. "/srv/daten/vexa.fdb" has its first point at
// 15 and its last separator at 10, which gives "/srv/daten". A point before position 4, or none,
// keeps the configured root; "vexa.fdb" has its point at 4 but no separator and gives an empty
// root.
QString dataRootFromDesignation(const QString &designation, const QString &configured)
{
    const qsizetype firstPoint = designation.indexOf('.');
    if (firstPoint < 4)
        return configured;
    const qsizetype lastSeparator = std::max(designation.lastIndexOf('/'), designation.lastIndexOf('\\'));
    return lastSeparator < 0 ? QString() : designation.left(lastSeparator);
}

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(applicationIcon());

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        ScreenBreite = screen->geometry().width();
        ScreenHoehe = screen->geometry().height();
    }
    const QString version = QCoreApplication::applicationVersion();
    VersionKurz = version.section('.', 0, 2);
    VersionProg = version;
    FormScaled = false;
    FormFontName = QStringLiteral("Segoe UI");
    FormFontSize = 10;
    RemoteAgrId = -1;
    TFmBldDlg::InitFormFont(this);
    ProduktName = Produkt;
    AktHelpContext = 1;
    WartungAktiv = true;
    LaengeTechDat = 40;
    GotoDefModus = GotoDefId = GotoAgrId = GotoWatId = 0;
    TreeFaktor = 0.35;

    auto *splitter = new QSplitter(this);
    splitter->setHandleWidth(2);
    NB1 = new NavigationBar(splitter);
    NB1->setMinimumWidth(ScreenBreite > 0 && ScreenBreite < 1280 ? 220 : 270);
    // Equal minimum and maximum pin the navigation, so the splitter gives all further width to the
    // work area.
    NB1->setMaximumWidth(NB1->minimumWidth());
    m_workArea = new ModuleArea(splitter);
    m_workArea->setObjectName(QStringLiteral("PM1"));
    m_workArea->setBackground(workAreaBackground());
    splitter->addWidget(NB1);
    splitter->addWidget(m_workArea);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    // Item 0 is no module: it closes the open windows.
    connect(NB1, &NavigationBar::itemChosen, this, [this](int modul) {
        if (modul == 0)
            closeAllWindows();
        else
            LadeForm(modul);
    });
    connect(m_workArea, &QMdiArea::subWindowActivated, this, &TMainForm::windowActivated);

    AktBenId = -1;
    AktSegId = -1;

    // The order counts: readAnzLogin needs the folder that deriveFolders sets and the hint switch
    // that createMenus makes.
    createMenus();
    createStatusBar();
    deriveFolders();
    readAnzLogin();
    AktBenName.clear();
    InitModuleTable();
    PfadDB = dataRootFromDesignation(AktDBBez, PfadDB);

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (m_shown && m_activatedOnce) {
            // Stopped before the step runs, since the login may open a dialog whose event loop
            // would let the timer fire again.
            Timer1->stop();
            startStep();
        }
    });
    // Closes half a second later, when the code that asked for it has returned. Only endUnattended
    // sets m_quitOnClose, which also ends the application.
    Timer4 = new QTimer(this);
    Timer4->setSingleShot(true);
    Timer4->setInterval(500);
    connect(Timer4, &QTimer::timeout, this, [this] {
        if (close() && m_quitOnClose)
            QCoreApplication::quit();
    });
    TimerRemote = new QTimer(this);
    TimerRemote->setInterval(1500);
    connect(TimerRemote, &QTimer::timeout, this, &TMainForm::TestRemote);
    // A first state only: LoginModus is read from the database later, and ZeigeAktSegDaten applies
    // the visibility again after the login.
    NB1->applyVisibility(navigationVisibility(LoginModus));
}

TMainForm::~TMainForm()
{
    // The work area must not outlive its windows' bookkeeping while it is torn down.
    const QList<QMdiSubWindow *> windows = m_workArea->subWindowList();
    // The list is a copy, so deleting a window does not disturb the loop.
    for (QMdiSubWindow *sub : windows)
        delete sub;
}

void TMainForm::createMenus()
{
    QMenu *datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("&Beenden"), this, &TMainForm::Beenden);

    m_passwort = menuBar()->addMenu(QStringLiteral("Passwort"));
    m_anUndAbmelden = m_passwort->addAction(QStringLiteral("&An- und Abmelden"), this,
                                            &TMainForm::Passworteingeben2Click);
    // Hidden until FormActivate has read LoginModus.
    m_passwort->menuAction()->setVisible(false);

    QMenu *extras = menuBar()->addMenu(QStringLiteral("&Extras"));
    m_navigation = extras->addAction(QStringLiteral("Navigationsmenü"));
    m_navigation->setObjectName(QStringLiteral("MenNavigation"));
    m_navigation->setCheckable(true);
    m_navigation->setChecked(true);
    connect(m_navigation, &QAction::toggled, this, &TMainForm::MenNavigationClick);
    MnuHint = extras->addAction(QStringLiteral("Menü-Hinweise einblenden"));
    MnuHint->setCheckable(true);
    MnuHint->setChecked(true);
    connect(MnuHint, &QAction::toggled, NB1, &NavigationBar::setHintsShown);

    m_fenster = menuBar()->addMenu(QStringLiteral("Fenster"));
    connect(m_fenster, &QMenu::aboutToShow, this, &TMainForm::fillWindowMenu);
    fillWindowMenu();

    QMenu *hilfe = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    hilfe->addAction(QStringLiteral("&Programminfo"), this, &TMainForm::showProgramInfo);
    hilfe->addAction(QStringLiteral("Hilfe zum Thema"), this, &TMainForm::showHelp);
    m_menuMerge = std::make_unique<MenuMerge>(menuBar());
}

void TMainForm::createStatusBar()
{
    // Other methods reach the panels by index: 0 shows the user, 1 the login counter, 2 the
    // database, and 4 carries the update icon.
    const int widths[] = {200, 140, 0, 100, 150, 312};
    for (int i = 0; i < 6; ++i) {
        auto *panel = new StatusPanel(widths[i], this);
        panel->setObjectName(QString("Panel%1").arg(i));
        if (i == 1)
            panel->setAlignment(Qt::AlignCenter);
        connect(panel, &StatusPanel::clicked, this, [this, i] { StatuslinePanelClick(i); });
        statusBar()->addWidget(panel);
        m_panels << panel;
    }
    m_panels[0]->setText(QStringLiteral("Benutzer: ---"));
    m_panels[5]->setText(DruckTitel);
}

void TMainForm::deriveFolders()
{
    // This is the working directory at start, not necessarily the folder of the executable. The
    // update check, the updater and the help pages all build on it.
    PfadProg = QDir::currentPath();
    PfadAppData = withProductFolders(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // A filled CfgZeile3 places the user's own data below the program folder instead of the
    // documents folder.
    PfadEigeneDaten = withProductFolders(
        CfgZeile3.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : PfadProg);
    for (const char *sub : {"User", "Temp", "Graphic"})
        QDir().mkpath(PfadAppData + "/" + sub);
    for (const char *sub : {"Daten", "Daten/Export", "Daten/Import"})
        QDir().mkpath(PfadEigeneDaten + "/" + sub);
}

// Reads what closeEvent wrote: the counter in the first line, JA or NEIN in the second. A stored
// 17 makes this run 18, and "abc" counts as 0 and gives 1.
void TMainForm::readAnzLogin()
{
    const QString path = PfadAppData + "/User/AnzLogin.Ini";
    // The counter and the hint switch: all the file holds.
    const std::optional<QStringList> read = TextFile::readLines(path, {.maxLineLength = 64, .maxLines = 2});
    const QStringList lines = read.value_or(QStringList());
    if (!read) {
        QFile f(path);
        // WriteOnly creates the file when it is missing; the empty list then starts the counter at
        // 1 below.
        f.open(QIODevice::WriteOnly);
    }
    if (lines.isEmpty()) {
        LoginZaehler = 1;
        return;
    }
    // A counter that is not a whole number starts again at 1.
    if (!lines[0].isEmpty())
        LoginZaehler = wholeNumberOr(lines[0], 0) + 1;
    if (lines.size() > 1 && lines[1] != QLatin1String("JA")) {
        MnuHint->setChecked(false);
        NB1->setHintsShown(false);
    }
}

// The database part runs once; the folders and the work area's limits are renewed at every
// activation.
void TMainForm::FormActivate()
{
    if (!m_activatedOnce) {
        Db &db = DM1->db();
        // Asks the Firebird catalogue, which holds unquoted names in upper case, hence the
        // spelling of the arguments. No row, another type or a database error gives no length, and
        // the caller keeps its default, such as 40 for LaengeTechDat.
        const auto columnLength = [&](const char *table, const char *column) -> std::optional<int> {
            try {
                const auto r = db.row("select f.rdb$field_type, f.rdb$character_length from rdb$relation_fields rf "
                                      "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                      "where rf.rdb$relation_name = ? and rf.rdb$field_name = ?",
                                      {QString(table), QString(column)});
                // 37 varchar, 14 char: only text columns carry a length.
                if (r && (r->at(0).toInt() == 37 || r->at(0).toInt() == 14))
                    return r->at(1).toInt();
            } catch (const DbError &) {
            }
            return std::nullopt;
        };
        if (const auto n = columnLength("AGTDATEN", "AGT_TECHDAT"))
            LaengeTechDat = *n;
        if (const auto n = columnLength("WFBDATEN", "WFB_BEZEICHNUNG"))
            LaengeWfbBez = *n;

        // The values are reloaded first because all the settings below are taken from them.
        DM1->reloadSys();
        DokPfad = DM1->sysWert(1);
        AutoSichern = DM1->sysWert(43) == QLatin1String("1");
        LoginModus = parameterSet(DM1->sysWert(200));
        SystemLogin = parameterSet(DM1->sysWert(45));
        MsrAusBaum = DM1->sysWert(103) == QLatin1String("1");
        TageAusfuehrung = wholeNumberOr(DM1->sysWert(48), 28);

        m_passwort->menuAction()->setVisible(LoginModus);
        m_panels[1]->setText("Loginzähler : " + QString::number(LoginZaehler));
        m_panels[2]->setText("   DB = " + DM1->db().settings().designation + "   ");
        // Set last: should a database error leave this block early, the start step keeps waiting
        // and the next activation runs the block again.
        m_activatedOnce = true;
    }
    for (const char *sub : {"ProFiles", "Listen", "ZwImport", "Logfiles", "Vorlagen"})
        ensureSubFolder(PfadDB, QString::fromLatin1(sub));
    FormResize();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The first activation may come late (or never, offscreen); the start step needs it.
        if (!m_activatedOnce)
            FormActivate();
        // Started only here, so the start step follows the first showing and not the construction.
        Timer1->start();
    }
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Only gaining the activation counts. The test of DM1 covers events that arrive before the
    // data module exists.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && DM1)
        FormActivate();
}

// FormActivate comes first because it reads LoginModus, and the rights come last because they are
// loaded for the group of the user now logged in.
void TMainForm::logIn()
{
    if (!m_activatedOnce)
        FormActivate();
    PasswortLesen();
    ZeigeAktSegDaten();
    m_loggedIn = true;
}

// The login precedes everything that may open a module, since LadeForm checks rights.
// RemoteAnwenden must precede OpenRemoteRequest, which does nothing unless RemoteAktiv is set. A
// logIn called earlier is not repeated.
void TMainForm::startStep()
{
    if (!m_loggedIn)
        logIn();
    CheckProgramUpdate();
    RemoteAnwenden();
    OpenRemoteRequest();
}

void TMainForm::RemoteAnwenden()
{
    // Remote requests need both the system value and this computer's own switch.
    RemoteAktiv = parameterSet(DM1->sysWert(106)) && PcRemote;
    if (RemoteAktiv)
        TimerRemote->start();
    else
        TimerRemote->stop();
}

void TMainForm::CheckProgramUpdate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PfadUpdate = DM1->sysWert(2);
    // Kept apart from PfadProg because the updater receives both: the folder at the time of the
    // check and the one at the time of the click.
    m_pfadProgBeimTest = PfadProg;
    // Without a version file in the start folder the running program's own version counts.
    const QString installed = ProgramUpdate::versionIn(PfadProg);
    VersionProg = installed.isEmpty() ? QCoreApplication::applicationVersion() : installed;
    VersionUpdate = PfadProg.isEmpty() ? QString() : ProgramUpdate::versionIn(PfadUpdate);
    // The icon is also the state: StatuslinePanelClick offers the update only while panel 4 has
    // one.
    m_panels[4]->setIcon(ProgramUpdate::isNewer(VersionUpdate, VersionProg) ? commandIcon(Command::Info) : QIcon());
    QApplication::restoreOverrideCursor();
}

void TMainForm::StatuslinePanelClick(int panel)
{
    if (panel != 4 || !m_panels[4]->hasIcon())
        return;
    if (showMessage(MessAlgText(1), MsgType::Confirmation, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    // The second question appears only when windows are open. A window that refuses to close stops
    // the update before the updater is started.
    if (!moduleWindows().isEmpty()) {
        if (showMessage(MessAlgText(2), MsgType::Confirmation, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
            return;
        if (!closeAllWindows())
            return;
    }
    const QStringList arguments = ProgramUpdate::updaterArguments(PfadUpdate, m_pfadProgBeimTest, PfadProg);
    if (!ProgramUpdate::startUpdater(PfadProg, arguments)) {
        showMessage("Das Updateprogramm <" + PfadProg + "/" + ProgramUpdate::UpdaterFile
                        + "> konnte nicht gestartet werden. Das Programm bleibt geöffnet.",
                    MsgType::Error, MsgButton::Ok);
        return;
    }
    // The program closes only once the updater has been started, so a failed start leaves the user
    // with a running program.
    Timer4->start();
}

// Handles a request that was waiting at program start by opening module 11. RemoteAgrId is set
// before that, and is -1 when the request matches no item.
void TMainForm::OpenRemoteRequest()
{
    if (!RemoteAktiv)
        return;
    const std::optional<QString> benAdr = RemoteRequest(RemoteRequest::defaultFileName()).take();
    if (!benAdr)
        return;
    try {
        const std::optional<int> agrId = RemoteRequest::itemOf(DM1->db(), *benAdr);
        RemoteAgrId = agrId.value_or(-1);
        if (agrId)
            LadeForm(11);
    } catch (const DbError &) {
        // The next poll tries again; a request is not worth a message.
    }
}

// Unlike OpenRemoteRequest this opens nothing: it stores the item and enables the remote button in
// an open window of module 11, with a beep. The timer rests meanwhile, so polls cannot overlap,
// and a database error is caught so that it always starts again.
void TMainForm::TestRemote()
{
    TimerRemote->stop();
    if (const std::optional<QString> benAdr = RemoteRequest(RemoteRequest::defaultFileName()).take()) {
        try {
            if (const std::optional<int> agrId = RemoteRequest::itemOf(DM1->db(), *benAdr)) {
                RemoteAgrId = *agrId;
                for (ModuleWindow *w : moduleWindows())
                    if (w->objectName() == MenTab[11].DlgName)
                        if (auto *button = w->findChild<QAction *>(QStringLiteral("BtnRemote"))) {
                            button->setEnabled(true);
                            QApplication::beep();
                        }
            }
        } catch (const DbError &) {
        }
    }
    TimerRemote->start();
}

void TMainForm::PasswortLesen()
{
    bool reloginEnabled = true;
    // The leading colons call the free function of the same name; without them the method would be
    // meant.
    m_panels[0]->setText(::PasswortLesen(DM1->db(), this, &reloginEnabled));
    m_anUndAbmelden->setEnabled(reloginEnabled);
}

void TMainForm::Passworteingeben2Click()
{
    // Without a logged-in user there is nothing to confirm.
    bool again = AktBenId == -1;
    if (!again)
        again = showMessage(MessBenText(16), MsgType::Confirmation, MsgButton::Yes | MsgButton::No) == MsgButton::Yes;
    if (again) {
        // Windows opened under the old user must not keep that user's rights.
        if (!closeAllWindows())
            return;
        PasswortLesen();
    }
    ZeigeAktSegDaten();
}

void TMainForm::ZeigeAktSegDaten()
{
    // Rights first, as the visibility of the navigation is worked out afterwards from the current
    // state.
    loadGroupRights(DM1->db(), AktSegId);
    NB1->applyVisibility(navigationVisibility(LoginModus));
}

// Computes the work area in screen coordinates, which message boxes and modal dialogs use to place
// themselves. With the window at x = 100 and a navigation of 270 the left edge is 372; with the
// navigation hidden it is 110.
void TMainForm::FormResize()
{
    const QRect g = geometry();
    const int navigation = NB1->isHidden() ? 10 : NB1->width() + 2;
    MdiOben = g.top() + 55;
    MdiUnten = g.top() + g.height() - statusBar()->height() - 5;
    MdiLinks = g.left() + navigation;
    MdiRechts = g.left() + g.width();
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The limits are screen positions, so moving the window changes them as much as resizing does.
    FormResize();
}

void TMainForm::MenNavigationClick()
{
    NB1->setVisible(m_navigation->isChecked());
    FormResize();
}

QList<ModuleWindow *> TMainForm::moduleWindows() const
{
    QList<ModuleWindow *> windows;
    // Creation order lets LadeForm and the closing methods walk backwards, from the newest window
    // to the oldest.
    for (QMdiSubWindow *sub : m_workArea->subWindowList(QMdiArea::CreationOrder))
        if (auto *w = qobject_cast<ModuleWindow *>(sub->widget()))
            windows << w;
    return windows;
}

ModuleWindow *TMainForm::activeModuleWindow() const
{
    QMdiSubWindow *sub = m_workArea->activeSubWindow();
    return sub ? qobject_cast<ModuleWindow *>(sub->widget()) : nullptr;
}

// A number outside 1 to ModuleCount is ignored. A module with a dialog runs modally; otherwise an
// open window of the same name is brought forward, and only without one is a new window made.
void TMainForm::LadeForm(int modul)
{
    if (modul < 1 || modul > ModuleCount)
        return;
    // Every way into a module ends here, so the right is checked once for all of them.
    if (!moduleAllowed(modul)) {
        showMessage(QStringLiteral("Sie haben keine Berechtigung für das Modul \"%1\".").arg(moduleCaption(modul)),
                    MsgType::Warning, MsgButton::Ok);
        return;
    }
    const QString name = MenTab[modul].DlgName;
    ModuleRegistry &registry = ModuleRegistry::instance();
    if (registry.hasDialog(modul)) {
        openModalModule(modul);
        return;
    }
    if (!name.isEmpty()) {
        const QList<ModuleWindow *> open = moduleWindows();
        for (auto it = open.crbegin(); it != open.crend(); ++it) {
            if ((*it)->objectName() == name) {
                auto *sub = qobject_cast<QMdiSubWindow *>((*it)->parentWidget());
                m_workArea->setActiveSubWindow(sub);
                sub->showMaximized();
                return;
            }
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Limits and AktModul are set before the window is created, so its construction already finds
    // the values for this module.
    FormResize();
    AktModul = modul;
    ModuleWindow *window = registry.createWindow(modul, nullptr);
    QApplication::restoreOverrideCursor();
    if (!window)
        return;
    // The title is remembered while the area is still empty, because a maximized window adds its
    // own title to the main window's. The destroyed handler below restores it.
    if (m_workArea->subWindowList().isEmpty())
        m_eigenerTitel = windowTitle();
    QMdiSubWindow *sub = m_workArea->addModuleWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The last window gone, nothing of it stays in the title or the menu bar.
    connect(sub, &QObject::destroyed, this, [this](QObject *gone) {
        for (QMdiSubWindow *other : m_workArea->subWindowList())
            if (other != gone)
                return;
        // Reached only when no other window is left. The dying one may still be in the list, which
        // is why it is skipped above.
        setWindowTitle(m_eigenerTitel);
        for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
            if (QWidget *rest = menuBar()->cornerWidget(corner))
                rest->hide();
    });
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this] { m_menuMerge->follow(activeModuleWindow()); });
    sub->showMaximized();
    m_workArea->setActiveSubWindow(sub);
}

int connectedUsers(Db &db)
{
    // The server's own attachments carry a system flag; users' do not.
    return db.value("select count(*) from mon$attachments where mon$system_flag = ?", {0}).toInt();
}

void TMainForm::openModalModule(int modul)
{
    // The clean-up rewrites data under everyone's feet: only when no window is open and
    // nobody else is connected.
    if (modul == 30) {
        // The count includes this program's own connection: 1 means nobody else, and 3 is reported
        // as 2 others.
        const int users = connectedUsers(DM1->db());
        if (!moduleWindows().isEmpty() || users > 1) {
            TDM1::MessageDlgMfx(users > 1 ? MessAlgText(22, QString::number(users - 1)) : MessAlgText(23),
                                MsgType::Confirmation, MsgButton::Ok);
            return;
        }
    }
    AktModul = modul;
    std::unique_ptr<QDialog> dialog(ModuleRegistry::instance().createDialog(modul, this));
    if (!dialog)
        return;
    ReadOnlyMode::setModule(dialog.get(), modul);
    FormResize();
    // A dialog that sized itself keeps that size; the others take their layout's, as on show.
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    // Module 30 fills nearly the whole work area: one of 1000 by 700 gives a dialog of 970 by 680.
    if (modul == 30)
        dialog->setGeometry(MdiLinks + 10, MdiOben + 10, MdiRechts - MdiLinks - 30, MdiUnten - MdiOben - 20);
    else
        centreInWorkArea(dialog.get(), 3);
    // The window below is left for the dialog and comes back to the front when it closes,
    // as when another window is chosen: it saves and stamps first, and its activation then
    // reloads what the dialog changed (a generation moves the tasks the equipment window shows).
    const QPointer<ModuleWindow> below = activeModuleWindow();
    if (below)
        below->FormDeactivate();
    dialog->exec();
    // The dialog is destroyed before the activation is taken back and before the window below
    // reloads.
    dialog.reset();
    // The dialog gone, the main window takes the activation back as a window manager would
    // hand it back: without one, the next click on the navigation would first have to
    // activate the window.
    activateWindow();
    // Module 5 can change system values, so they are read again. SystemLogin itself keeps its
    // value; a difference is only reported, at each closing of the module while it lasts.
    if (modul == 5) {
        DM1->reloadSys();
        const bool systemLogin = parameterSet(DM1->sysWert(45));
        if (systemLogin != SystemLogin)
            showMessage(MessAlgText(systemLogin ? 79 : 78), MsgType::Error, MsgButton::Ok);
        TageAusfuehrung = wholeNumberOr(DM1->sysWert(48), 28);
        RemoteAnwenden();
    }
    // Only the same window is activated here; if another has come to the front, windowActivated
    // has handled it.
    if (below && below == activeModuleWindow())
        below->FormActivate();
}

// Asks every window, newest first. One that refuses stays open, yet the others are still closed,
// so false can mean that some windows are already gone.
bool TMainForm::closeAllWindows()
{
    const QList<ModuleWindow *> open = moduleWindows();
    bool allClosed = true;
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        bool canClose = true;
        (*it)->FormCloseQuery(canClose);
        if (canClose) {
            (*it)->closeApproved();
            (*it)->parentWidget()->close();
        } else {
            allClosed = false;
        }
    }
    return allClosed;
}

void TMainForm::windowActivated(QMdiSubWindow *sub)
{
    m_menuMerge->follow(activeModuleWindow());
    // The same window reported again must not be deactivated and activated once more; only the
    // menus follow.
    if (m_lastActive == sub)
        return;
    if (m_lastActive)
        if (auto *previous = qobject_cast<ModuleWindow *>(m_lastActive->widget()))
            previous->FormDeactivate();
    // The previous window has finished its deactivation by now, so what it saves there is done
    // before the next one loads.
    m_lastActive = sub;
    if (sub)
        if (auto *window = qobject_cast<ModuleWindow *>(sub->widget()))
            window->FormActivate();
}

void TMainForm::fillWindowMenu()
{
    // Rebuilt each time the menu is about to show, so that the entries match the windows open at
    // that moment.
    m_fenster->clear();
    m_fenster->addAction(QStringLiteral("Uebereinander"), m_workArea, &ModuleArea::cascade);
    m_fenster->addAction(QStringLiteral("Nebeneinader"), m_workArea, &ModuleArea::tile);
    const QList<QMdiSubWindow *> windows = windowOrder();
    if (!windows.isEmpty())
        m_fenster->addSeparator();
    for (int i = 0; i < windows.size() && i < 10; ++i) {
        QMdiSubWindow *sub = windows[i];
        QAction *item = m_fenster->addAction(sub->windowTitle(), this, [this, sub] {
            if (sub->isMinimized())
                sub->showNormal();
            m_workArea->setActiveSubWindow(sub);
        });
        // The first three entries are named Fnd1 to Fnd3, the others fnd4 to fnd10.
        item->setObjectName(QString(i < 3 ? "Fnd%1" : "fnd%1").arg(i + 1));
        item->setCheckable(true);
        item->setChecked(i == 0);
    }
}

QList<QMdiSubWindow *> TMainForm::windowOrder() const
{
    // The frame's order is front to back: the active window first.
    QList<QMdiSubWindow *> windows = m_workArea->subWindowList(QMdiArea::StackingOrder);
    // Qt lists the windows from back to front. A, B, C becomes C, B, A, and if A is the active one
    // it moves ahead: A, C, B.
    std::reverse(windows.begin(), windows.end());
    if (QMdiSubWindow *active = m_workArea->activeSubWindow(); active && windows.removeOne(active))
        windows.prepend(active);
    return windows;
}

void TMainForm::showHelp()
{
    const QString folder = PfadProg + "/HtmlHelp";
    // Help context 1 opens 1.html; a context without its own page falls back to the index.
    QString page = folder + "/" + QString::number(AktHelpContext) + ".html";
    if (!QFile::exists(page))
        page = folder + "/index.html";
    if (QFile::exists(page))
        TDM1::OpenFile(page);
    else
        showMessage("Die Hilfe ist nicht installiert.\r(" + folder + ")", MsgType::Information, MsgButton::Ok);
}

void TMainForm::showProgramInfo()
{
    THelpDlg info(this);
    info.exec();
}

void TMainForm::Beenden()
{
    // If a window refuses to close, the program stays open.
    if (closeAllWindows())
        Timer4->start();
}

// Ends the program without asking anybody. It may run several times: each pass rejects the visible
// modal dialogs and, while one of their event loops is still running, returns and tries again 50
// ms later. The windows are closed only in the pass that finds no such loop.
void TMainForm::endUnattended()
{
    // Static because the presenter stays in use after this call has returned.
    static UnattendedAnswers answers;
    setMessagePresenter(&answers);
    dropTypedAhead();
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    // A dialog's own event loop is still on the stack until this returns: its window must
    // not be closed under it.
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(50, this, &TMainForm::endUnattended);
        return;
    }
    const QList<ModuleWindow *> open = moduleWindows();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        (*it)->closeUnattended();
        (*it)->parentWidget()->close();
    }
    m_quitOnClose = true;
    Timer4->start();
}

void TMainForm::bringToFront()
{
    // Clears only the minimized state, so a maximized window comes back maximized.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Stores the counter that readAnzLogin raised and the hint switch, in the two lines it
    // expects. If the file cannot be opened, closing goes on and the old count stays.
    QFile f(PfadAppData + "/User/AnzLogin.Ini");
    if (f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        QTextStream out(&f);
        out << LoginZaehler << "\n" << (MnuHint->isChecked() ? "JA" : "NEIN") << "\n";
    }
    QMainWindow::closeEvent(event);
}
