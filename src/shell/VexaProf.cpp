#include "VexaProf.h"

#include "DBVexaProf.h"
#include "DialogDefaults.h"
#include "ReadOnlyMode.h"
#include "FieldEntry.h"
#include "NumberEntry.h"
#include "ListFit.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "LogoDialog.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "FmBldDialog.h"
#include "MainVexaProf.h"
#include "Messages.h"
#include "SingleInstance.h"
#include "QtTranslation.h"
#include "ServerReach.h"
#include "SplashVexa.h"
#include "HelpDialog.h"
#include "StartConfig.h"
#include "TerminationWatcher.h"
#include "ThemeIcons.h"
#include "TypeAhead.h"
#include "BusyPointer.h"
#include "VarGlobal.h"
#include "VexaApplication.h"
#include "VisualStyle.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

const char *const AppTitel = "Vexa Professional XE11";

namespace {

// The application's own title, by which a second start finds the running one. It is not
// Qt's display name: that would be appended to the title of every window.
QString applicationTitle;

// After SIGTERM the embedded database engine no longer lets go of its connections on its own:
// its exit handler would wait for them for ever, holding the engine's lock on the machine.
// Stopping it first ends them at once: at the program's own end, and also where the window
// system ends the process (its X server gone on a logout, with the end signal) by exit() from
// inside the event loop, also before the event loop has read the signal; registered once the
// database is open, it runs before the engine's own exit handler.
// The engine's stop waits for file locks that it shares with every program on the machine
// using it, beyond its own bound: after EngineStopBoundMs the process ends without it. What
// was saved is on disk, and the engine's lock goes with the process.
constexpr int EngineStopBoundMs = 10000;

void stopEngineAfterEndSignal()
{
    static std::once_flag stopping;
    if (!TerminationWatcher::arrived())
        return;
    std::call_once(stopping, [] {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(EngineStopBoundMs));
            std::_Exit(1);
        }).detach();
        Db::shutdownEngine(5000);
    });
}

void letMessagesRun()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitMs(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

ProgramStart::ProgramStart(QStringList arguments, QObject *parent)
    : QObject(parent), m_arguments(std::move(arguments))
{
}

ProgramStart::~ProgramStart()
{
    m_wat.reset();
    m_art.reset();
    m_def.reset();
    m_mab.reset();
    m_kon.reset();
    m_fmBld.reset();
    FmBldDlg = nullptr;
    m_dm1.reset();
    DM1 = nullptr;
    m_mainForm.reset();
    MainForm = nullptr;
    PrnPrevDlg = nullptr;
    PrnLbDlg = nullptr;
    LogoDlg = nullptr;
}

void ProgramStart::setTitel(const QString &text, bool processEvents)
{
    m_splash->setTitel(text);
    emit progress(text);
    if (processEvents)
        letMessagesRun();
}

bool ProgramStart::fail(const QString &titel)
{
    setTitel(titel, true);
    waitMs(m_errorDelayMs);
    m_splash.reset();
    m_exitCode = 1;
    return false;
}

bool ProgramStart::createInstances()
{
    VersionDatum = QStringLiteral(" März 2023");
    DruckTitel = QStringLiteral("Wartung / Instandhaltung");
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        applyVisualStyle(*app);
        installQtTranslation(*app);
        useIconTheme();
        useDialogDefaults();
        useReadOnlyMode();
        useFieldEntryRules();
        useNumberEntryRules();
        useListFitRules();
        useTypeAhead();
        useBusyPointer();
    }
    applicationTitle = QStringLiteral("Lade ") + AppTitel;
    CfgDatei = cfgDateiAusArgumenten(m_arguments);

    m_splash = std::make_unique<TSplash>();
    if (m_splash->DBBez.isEmpty())
        return fail(QStringLiteral(" [Fehler] DBBez ist leer!"));

    AktDBBez = m_splash->DBBez;
    setTitel(QStringLiteral(" [1] Das MMI wird vorbereitet ...."), false);
    m_splash->show();
    applicationTitle = AppTitel;
    letMessagesRun();

    if (PfadDB.isEmpty())
        return fail(QStringLiteral(" [Fehler] PfadDB ist ungültig!"));

    m_mainForm = std::make_unique<TMainForm>();
    MainForm = m_mainForm.get();
    MainForm->setWindowTitle(AppTitel);
    if (PfadDB.isEmpty()) {
        showMessage(QStringLiteral("Es ist kein Laufwerk zur Datenbank gemappt (min. 1 Ebene oberhalb der "
                                   "Datenbank)!\rDas Programm wird angehalten!"),
                    MsgType::Error, MsgButton::Ok);
        m_splash.reset();
        m_exitCode = 1;
        return false;
    }

    try {
        setTitel(QStringLiteral(" [2] Datenbankverbindung wird hergestellt .."), true);
        m_dm1 = std::make_unique<TDM1>(DbSettings::fromEnvironment(AktDBBez));
        DM1 = m_dm1.get();
        letMessagesRun();
        m_fmBld = std::make_unique<TFmBldDlg>(DM1->db());
        FmBldDlg = m_fmBld.get();

        setTitel(QStringLiteral(" [3] Aggregatetypen werden geladen..."), false);
        setTitel(QStringLiteral(" [4] Lieferantendatenbank wird geöffnet ..."), false);
        m_kon = std::make_unique<TDBKon>(DM1->db());
        DBKon = m_kon.get();
        letMessagesRun();
        setTitel(QStringLiteral(" [5] Mitarbeiterdatenbank wird geöffnet ..."), false);
        m_mab = std::make_unique<TDBMab>(DM1->db());
        DBMab = m_mab.get();
        setTitel(QStringLiteral(" [6] Definitionsdatenbank wird geöffnet ..."), false);
        m_def = std::make_unique<TDBDef>(DM1->db());
        DBDef = m_def.get();
        setTitel(QStringLiteral(" [7] Artikeldatenbank wird geöffnet ..."), false);
        m_art = std::make_unique<TDBArt>(DM1->db());
        DBArt = m_art.get();
        setTitel(QStringLiteral(" [8] Wartungsdatenbank wird geöffnet ..."), false);
        m_wat = std::make_unique<TDBWat>(DM1->db());
        DBWat = m_wat.get();
    } catch (const DbError &e) {
        // Carrying on with a dead connection would only fail at every later step, so the
        // program does not wait for a server that is away.
        const QString reason = e.isConnectionLost() ? ServerReach::unreachableText(AktDBBez) : e.message();
        showMessage("Die Verbindung zur Datenbank \"" + AktDBBez + "\" konnte nicht hergestellt werden.\r\r"
                        + reason + "\r\rDas Programm wird beendet.",
                    MsgType::Error, MsgButton::Ok);
        m_splash.reset();
        m_exitCode = 1;
        return false;
    }

    setTitel(QStringLiteral(" [9] Druckerprogramme werden initialisiert..."), false);
    PrnPrevDlg = new TPrnPrevDlg(MainForm);
    PrnLbDlg = new TPrnLbDlg(MainForm);
    LogoDlg = new TLogoDlg(MainForm);
    letMessagesRun();
    return true;
}

void ProgramStart::finish()
{
    m_splash.reset();
    // Without a window manager (a bare X server) maximising alone leaves the default size.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        MainForm->setGeometry(screen->availableGeometry());
    MainForm->logIn();
    MainForm->showMaximized();
}

int runVexa(int argc, char **argv)
{
    VexaApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vexa Professional"));
    app.setOrganizationName(QStringLiteral("Corvane"));
    app.setApplicationVersion(QStringLiteral(VEXA_VERSION));
    app.setWindowIcon(applicationIcon());

    SingleInstance instance(QStringLiteral("VEXAXE11"));
    if (!instance.acquire()) {
        if (instance.broughtToFront())
            QApplication::beep();
        return 0;
    }
    // During the splash the program has not its final title yet and is not found. The
    // main window takes the title while the start still opens the database: until the
    // start shows it, there is no window to bring forward, and showing it early would
    // activate it without its data modules.
    instance.setRaiseHandler([] {
        if (!MainForm || applicationTitle != QLatin1String(AppTitel) || !MainForm->isVisible())
            return false;
        MainForm->bringToFront();
        return true;
    });

    TerminationWatcher termination;
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, [] {
        if (MainForm)
            MainForm->endUnattended();
    });

    HelpFormPresenter messageBox;
    setMessagePresenter(&messageBox);

    QStringList arguments = app.arguments();
    arguments.removeFirst();
    ProgramStart start(arguments);
    // The database engine puts in a signal handler of its own when the start opens the
    // database: take the signal back after every step.
    QObject::connect(&start, &ProgramStart::progress, &termination, &TerminationWatcher::install);
    int exitCode = 0;
    const bool started = start.createInstances();
    std::atexit(stopEngineAfterEndSignal);
    if (!started) {
        exitCode = start.exitCode();
    } else if (!termination.requested()) {
        termination.install();
        start.finish();
        exitCode = app.exec();
    }
    // Before the data modules let go of their connections as they are destroyed.
    stopEngineAfterEndSignal();
    return exitCode;
}
