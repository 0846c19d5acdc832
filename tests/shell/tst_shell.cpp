/*
 * Tests the program's shell from reading the start configuration to ending on SIGTERM. A slot with
 * a twin named `_data` runs once for each row the twin adds, fetching its columns by name. The
 * start tests write a configuration file into a temporary folder and then drive ProgramStart in
 * this process or run the built binary as a child process; the box tests set the fields of
 * THelpForm, call InitForm and measure the result. Message boxes raised in this process are
 * collected by MessageRecorder and compared afterwards. The tests share process-wide state, namely
 * the current folder, environment variables and globals such as DM1, so what one leaves behind
 * reaches the next.
 */
#include "DBVexaProf.h"
#include "HelpDialog.h"
#include "MainVexaProf.h"
#include "MessBenText.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "ServerOutage.h"
#include "SingleInstance.h"
#include "StartConfig.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "VexaApplication.h"
#include "VexaProf.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>

#include <pwd.h>
#include <unistd.h>

namespace {

// Puts `content` byte for byte where startConfigPath expects the file `name`. The QFile closes
// when the function returns, so a reader called next finds the whole content.
void writeConfig(const QString &startFolder, const QString &name, const QByteArray &content)
{
    // Opening a file for writing does not create its folder. mkpath also succeeds when USER is
    // already there.
    QDir(startFolder).mkpath("USER");
    QFile f(startConfigPath(startFolder, name));
    // QVERIFY returns from this helper, not from the test that called it: the test is marked
    // failed but its next lines still run.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Runs a test step with the given folder as the current directory.
class CurrentFolder
{
public:
    // The old folder is taken in the initialiser list, before the body changes it; read
    // afterwards, it would already be the new one.
    explicit CurrentFolder(const QString &folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    // Runs also when a QVERIFY leaves the test early. Declare the object after the temporary
    // folder it enters: destruction goes in reverse, so the process has left the folder before it
    // is deleted.
    ~CurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

} // namespace

// Covers the choice of the configuration file from the arguments, the reading of its four lines,
// and the texts shown when it is damaged or absent.
class TestStartConfig : public QObject
{
    Q_OBJECT

private slots:
    void cfgDatei_data();
    void cfgDatei();
    void reading_data();
    void reading();
    void damagedFileMessageNamesTheLine();
    void missingFileMessageNamesTheFile();
};

void TestStartConfig::cfgDatei_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no argument") << QStringList{} << "PfadDB.CFG";
    // An empty argument counts as none, so the default name applies; configurationErrors starts
    // the program this way.
    QTest::newRow("empty argument") << QStringList{""} << "PfadDB.CFG";
    QTest::newRow("named file") << QStringList{"Test.CFG"} << "Test.CFG";
}

void TestStartConfig::cfgDatei()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(cfgDateiAusArgumenten(arguments), expected);
}

// Each row gives the bytes of a file and the four values read from it: database, data root, third
// line and the remote flag. The rows fix where reading stops and which lines survive a bad one.
void TestStartConfig::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("dbBez");
    QTest::addColumn<QString>("pfadDB");
    QTest::addColumn<QString>("zeile3");
    QTest::addColumn<bool>("pcRemote");
    QTest::newRow("complete") << QByteArray("srv:/db/vexa.fdb\n/daten\nX\nPC-Remote\n") << "srv:/db/vexa.fdb"
                              << "/daten" << "X" << true;
    // Lines that are absent leave their fields empty and the flag false; a short file is still
    // read for what it has.
    QTest::newRow("one line") << QByteArray("/db/vexa.fdb\n") << "/db/vexa.fdb" << "" << "" << false;
    // A data root beginning with a blank is dropped, but reading goes on: the third line still
    // yields "X". Compare the next row, where an empty data root ends the reading.
    QTest::newRow("leading blank in data root") << QByteArray("/db/vexa.fdb\n C:\\Daten\nX\n") << "/db/vexa.fdb"
                                                << "" << "X" << false;
    // The second line is empty, so neither "X" nor "PC-Remote" is taken, although both stand in
    // the file.
    QTest::newRow("empty data root stops reading") << QByteArray("/db/vexa.fdb\n\nX\nPC-Remote\n")
                                                   << "/db/vexa.fdb" << "" << "" << false;
    // The remote mark is compared with its case. The empty third line does not stop the reading,
    // as "complete lines" with an empty third one further down show by their true flag.
    QTest::newRow("remote in other case") << QByteArray("/db/vexa.fdb\n/daten\n\npc-remote\n") << "/db/vexa.fdb"
                                          << "/daten" << "" << false;
    // The carriage return must go with the line end. Kept, it would make the third line "\r"
    // instead of empty and "PC-Remote\r" would not match.
    QTest::newRow("windows line ends") << QByteArray("/db/vexa.fdb\r\n/daten\r\n\r\nPC-Remote\r\n")
                                       << "/db/vexa.fdb" << "/daten" << "" << true;
    QTest::newRow("empty file") << QByteArray() << "" << "" << "" << false;
    // 64 << 20 is 67,108,864 bytes without a line end. Such a line gives no value at all, not a
    // shortened one.
    QTest::newRow("endless first line") << QByteArray(64 << 20, 'x') << "" << "" << "" << false;
    // The first two lines are sound and stay; the endless third one leaves its own field empty and
    // the flag false.
    QTest::newRow("damaged third line keeps the lines before it")
        << QByteArray("/db/vexa.fdb\n/daten\n") + QByteArray(64 << 20, 'x') << "/db/vexa.fdb" << "/daten" << ""
        << false;
    // The endless text stands on the fifth line here, so it does no harm: the four lines before it
    // are read as usual.
    QTest::newRow("lines after the fourth are not read")
        << QByteArray("/db/vexa.fdb\n/daten\n\nPC-Remote\n") + QByteArray(64 << 20, 'x') << "/db/vexa.fdb"
        << "/daten" << "" << true;
}

// Writes the row's bytes into a folder of its own and reads them back, so no row sees the file of
// another.
void TestStartConfig::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, dbBez);
    QFETCH(QString, pfadDB);
    QFETCH(QString, zeile3);
    QFETCH(bool, pcRemote);
    QTemporaryDir dir;
    writeConfig(dir.path(), "PfadDB.CFG", content);
    const StartConfig cfg = readStartConfig(dir.path(), "PfadDB.CFG");
    QCOMPARE(cfg.DBBez, dbBez);
    QCOMPARE(cfg.PfadDB, pfadDB);
    QCOMPARE(cfg.CfgZeile3, zeile3);
    QCOMPARE(cfg.PcRemote, pcRemote);
}

void TestStartConfig::damagedFileMessageNamesTheLine()
{
    QTemporaryDir dir;
    writeConfig(dir.path(), "PfadDB.CFG", QByteArray(8 << 20, '/'));
    const StartConfig cfg = readStartConfig(dir.path(), "PfadDB.CFG");
    QVERIFY(cfg.DBBez.isEmpty());
    // The user must be able to find the fault, so the text holds both the full path and the number
    // of the line.
    QVERIFY2(cfg.damage.contains(startConfigPath(dir.path(), "PfadDB.CFG")) && cfg.damage.contains("Zeile 1:"),
             qPrintable(cfg.damage));
    // The damage is appended to the usual message after a blank line, made of two carriage
    // returns; without damage the message stands alone.
    QCOMPARE(keinDatenbankpfadText("PfadDB.CFG", cfg.damage),
             keinDatenbankpfadText("PfadDB.CFG") + "\r\r" + cfg.damage);
    // An absent file is not a damaged one: the designation is empty, but there is no damage to
    // report.
    QVERIFY(readStartConfig(dir.path(), "Fehlt.CFG").damage.isEmpty());
}

void TestStartConfig::missingFileMessageNamesTheFile()
{
    QTemporaryDir dir;
    QVERIFY(readStartConfig(dir.path(), "Fehlt.CFG").DBBez.isEmpty());
    // The message writes the path with backslashes and relative to the start folder, whatever the
    // platform's own separator is.
    QCOMPARE(keinDatenbankpfadText("Fehlt.CFG"),
             QString("Keine gültiger Datenbankpfad in Datei \\USER\\Fehlt.CFG!\rDie Programmbearbeitung wird "
                     "abgebrochen!"));
}

// Checks the numbered message texts of the X and B catalogues, with their parameters filled in.
class TestCatalogues : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
};

// The texts are built while the table is filled; texts() then compares two finished strings.
void TestCatalogues::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("X-22 with a parameter")
        << MessAlgText(22, "2")
        << "(Meldung X-22) Zurzeit greifen noch andere Benutzer (2) auf die Datenbank zu. Bereinigung nicht möglich!";
    // This text has no place for a parameter, so the "5" passed must not appear anywhere.
    QTest::newRow("X-23 ignores a parameter") << MessAlgText(23, "5")
                                              << "(Meldung X-23) Es müssen alle Fenster geschlossen werden !!";
    QTest::newRow("X-3 carriage return")
        << MessAlgText(3)
        << "(Meldung X-3) Die Daten konnten nicht gespeichert werden. Falls die Probleme \rweiter bestehen ist das "
           "Programm neu zu starten!";
    QTest::newRow("X-21 two parameters in order")
        << MessAlgText(21, "Muster", "Meier")
        << "(Meldung X-21) Sind Sie sicher, dass die Absenz- und Wartungsdaten des Mitarbeiters <Muster> dem "
           "Mitarbeiter <Meier> zugeortnet werden sollen? Diese Funktion ist unwiederuflich!";
    QTest::newRow("X-78 quoted words")
        << MessAlgText(78)
        << "(Meldung X-78) Die Änderung \"Anmelden mit Login\" wird erst nach dem nächsten Programmstart aktiv!";
    // A parameter that itself looks like a place mark is inserted as it is and not filled a second
    // time: "%s" comes out as <%s>.
    QTest::newRow("parameter holding a mark") << MessAlgText(97, "%s") << "(Meldung X-97) <%s> ist kein gültiges "
                                                                          "Datumsformat !";
    // A number the catalogue does not hold gives an empty text, not an error.
    QTest::newRow("X unknown number") << MessAlgText(4) << "";
    QTest::newRow("B-5") << MessBenText(5, "Technik")
                         << "(Meldung B-5) Eine Benutzergruppe mit dem Namen <Technik> ist bereits vorhanden oder "
                            "ungültig! \rWollen Sie die Eingabe wiederholen?";
    QTest::newRow("B-16") << MessBenText(16) << "(Meldung B-16) Wollen Sie sich wirklich abmelden?";
    QTest::newRow("B unknown number") << MessBenText(3) << "";
}

void TestCatalogues::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Pins the module table and the starting values of the global variables.
class TestGlobals : public QObject
{
    Q_OBJECT

private slots:
    void moduleTable();
    void initialValues();
};

// Fills the table first and then checks samples of it. Entries are addressed by module number,
// counted from 1.
void TestGlobals::moduleTable()
{
    InitModuleTable();
    QCOMPARE(MenTab[1].DlgName, QString("PassWortDlg"));
    QCOMPARE(MenTab[11].DlgName, QString("AgrDatDlg"));
    // Modules 20 and 21 share one dialog name, so a name does not identify a single entry.
    QCOMPARE(MenTab[21].DlgName, MenTab[20].DlgName);
    QCOMPARE(MenTab[42].DlgName, QString("ArtInvDlg"));
    // Numbers without a dialog keep their place in the table with an empty name, so the entries
    // after them do not move up.
    for (int n : {26, 30, 31, 33, 43, 60})
        QVERIFY(MenTab[n].DlgName.isEmpty());
    // The loop includes ModuleCount itself, so MenTab needs at least ModuleCount + 1 elements.
    for (int n = 1; n <= ModuleCount; ++n) {
        QVERIFY(!MenTab[n].MenRo);
        QVERIFY(!MenTab[n].MenRw);
        QVERIFY(!MenTab[n].DlgCDat.isValid());
    }
}

// Reads the globals as the process has them now. A test run earlier in the same process that
// changes one of them would make this fail.
void TestGlobals::initialValues()
{
    QCOMPARE(AktBenId, -1);
    QCOMPARE(AktSegId, -1);
    QCOMPARE(RemoteAgrId, -1);
    QCOMPARE(AktHelpContext, 1);
    QCOMPARE(LaengeTechDat, 40);
    QVERIFY(WartungAktiv);
    QCOMPARE(FormFontName, QString("Segoe UI"));
    QCOMPARE(FormFontSize, 10);
    QCOMPARE(TreeFaktor, 0.35);
}

// Covers the start and the end of the program: the steps in order, the errors that stop it, the
// lock against a second start, and the end on SIGTERM.
class TestProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void startsInOrder();
    void configurationErrors_data();
    void configurationErrors();
    void unreachableDatabaseEndsTheStart_data();
    void unreachableDatabaseEndsTheStart();
    void secondStartEndsAtOnce();
    void lockWithoutRuntimeFolderIsTheUsersOwn();
    void sigtermEndsAsBeenden_data();
    void sigtermEndsAsBeenden();
};

void TestProgramStart::startsInOrder()
{
    TestDatabase t;
    // The first line names the database, the second the data root; the start needs both.
    writeConfig(t.folder(), "PfadDB.CFG", (t.path() + "\n" + t.folder() + "\n").toUtf8());
    CurrentFolder here(t.folder());
    MessageRecorder recorder;
    ProgramStart start({});
    // The spy must be attached before createInstances, because it records just the signals emitted
    // after its creation.
    QSignalSpy progress(&start, &ProgramStart::progress);
    QVERIFY(start.createInstances());
    QStringList texts;
    for (const auto &args : progress)
        texts << args.at(0).toString();
    // The nine reports are numbered from 1 in the order they are sent: texts[0] must begin with "
    // [1] " and texts[8] with " [9] ".
    QCOMPARE(texts.size(), 9);
    for (int i = 0; i < 9; ++i)
        QVERIFY2(texts[i].startsWith(QString(" [%1] ").arg(i + 1)), qPrintable(texts[i]));
    QCOMPARE(VersionDatum, QString(" März 2023"));
    QCOMPARE(DruckTitel, QString("Wartung / Instandhaltung"));
    QCOMPARE(AktDBBez, t.path());
    QVERIFY(DM1 && MainForm);
    QCOMPARE(DM1->sysWert(57), QString("18"));
    QCOMPARE(MainForm->windowTitle(), QString(AppTitel));
    // Qt would append its display name to the title of every window.
    QVERIFY(QGuiApplication::applicationDisplayName() != QLatin1String(AppTitel));
    // Qt's own dialogs and menus speak German.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QString("&Rückgängig"));
    QVERIFY(recorder.messages.isEmpty());
}

// `messages` is the number of boxes expected, 0 or 1. Empty content stands for a file that is not
// written at all.
void TestProgramStart::configurationErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<int>("messages");
    QTest::newRow("no file") << QByteArray() << " [Fehler] DBBez ist leer!" << 1;
    // A database but no data root: the start fails with a progress text and without a box, unlike
    // an absent file.
    QTest::newRow("one line") << QByteArray("/db/vexa.fdb\n") << " [Fehler] PfadDB ist ungültig!" << 0;
}

void TestProgramStart::configurationErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, titel);
    QFETCH(int, messages);
    QTemporaryDir dir;
    // For the row without content the USER folder is not created either.
    if (!content.isEmpty())
        writeConfig(dir.path(), "PfadDB.CFG", content);
    CurrentFolder here(dir.path());
    MessageRecorder recorder;
    ProgramStart start({""});
    start.setErrorDelay(0);
    // The last progress text is what the user is left with, so the reason for the failed start is
    // read from there.
    QSignalSpy progress(&start, &ProgramStart::progress);
    QVERIFY(!start.createInstances());
    QCOMPARE(start.exitCode(), 1);
    QCOMPARE(progress.last().at(0).toString(), titel);
    QCOMPARE(recorder.messages.size(), messages);
    // The first message may be looked at only if one is expected: first() on an empty list is
    // undefined.
    if (messages) {
        // The start cannot go on: an error, which asks nothing.
        QVERIFY(recorder.messages.first().text.contains("\\USER\\PfadDB.CFG!"));
        QCOMPARE(recorder.messages.first().type, MsgType::Error);
        QCOMPARE(recorder.messages.first().buttons, MsgButtons(MsgButton::Ok));
    }
    // DM1 is global and was set in startsInOrder, so besides this start not creating it, the
    // earlier ProgramStart must have cleared it when it was destroyed.
    QVERIFY(!DM1);
}

void TestProgramStart::unreachableDatabaseEndsTheStart_data()
{
    QTest::addColumn<QString>("designation"); // %1: a temporary folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "%1/gibt-es-nicht.fdb" << "Die Datenbank %1/gibt-es-nicht.fdb gibt es nicht.";
    QTest::newRow("folder") << "%1" << "%1 ist ein Ordner, keine Datenbank.";
    // The start-up configuration itself: a file that is there and holds no database.
    QTest::newRow("no database") << "%1/USER/PfadDB.CFG" << "Die Datei %1/USER/PfadDB.CFG ist keine Datenbank.";
    // Nothing listens on port 1: the start does not promise to wait for the server.
    QTest::newRow("server away") << "127.0.0.1/1:%1/vexa.fdb"
                                 << "\r\rDer Datenbankserver 127.0.0.1 ist auf Port 1 nicht erreichbar.\r\rDas Programm wird beendet.";
}

// The configuration is sound here and the database is not to be had. The start must end with one
// error box that names the designation and the reason, leaving no data module.
void TestProgramStart::unreachableDatabaseEndsTheStart()
{
    QFETCH(QString, designation);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    designation = designation.arg(dir.path());
    // replace() leaves a reason without "%1" as it is, while arg() would warn about the missing
    // mark; the row "server away" has none.
    reason.replace("%1", dir.path());
    // Writing the configuration also creates the very file that the row "no database" names as its
    // database.
    writeConfig(dir.path(), "PfadDB.CFG", (designation + "\n" + dir.path() + "\n").toUtf8());
    CurrentFolder here(dir.path());
    MessageRecorder recorder;
    ProgramStart start({});
    QVERIFY(!start.createInstances());
    QCOMPARE(start.exitCode(), 1);
    QCOMPARE(recorder.messages.size(), 1);
    const Message &m = recorder.messages.first();
    QCOMPARE(m.type, MsgType::Error);
    QVERIFY2(m.text.contains(designation), qPrintable(m.text));
    // Compared without regard to case, so the reason may stand at the start of a sentence or
    // within one.
    QVERIFY2(m.text.contains(reason, Qt::CaseInsensitive), qPrintable(m.text));
    QVERIFY(!DM1);
}

// Runs the real binary up to three times on one lock: a first that stays, a second that must give
// way to it, and a third that meets a holder without a window.
void TestProgramStart::secondStartEndsAtOnce()
{
    TestDatabase t;
    writeConfig(t.folder(), "PfadDB.CFG", (t.path() + "\n" + t.folder() + "\n").toUtf8());
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The lock and the socket live in the runtime folder. A folder of the test's own keeps the
    // children apart from a program the user has running.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(t.folder());
    first.start(VEXA_BINARY);
    QVERIFY(first.waitForStarted());
    // The running program answers once its main window has its final title.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.filePath("VEXAXE11.socket")), 20000);

    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(t.folder());
    second.start(VEXA_BINARY);
    QVERIFY(second.waitForFinished(10000));
    // An exit code has a meaning only after a normal exit, so the status is checked first.
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The first is still in its start (this test holds the database, so it reports that
    // it cannot open it): the second's request must leave it running.
    QVERIFY(!first.waitForFinished(1000));
    QCOMPARE(first.state(), QProcess::Running);
    // The first must be gone, not merely told to go, before this process takes the same lock
    // further down.
    first.kill();
    first.waitForFinished();

    // A lock holder without a window to show: the second start ends all the same.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Holds the lock from within the test, in the folder the children use, but without a main
    // window that could answer the third start.
    SingleInstance holder("VEXAXE11");
    QVERIFY(holder.acquire());
    QProcess third;
    third.setProcessEnvironment(env);
    third.setWorkingDirectory(t.folder());
    third.start(VEXA_BINARY);
    QVERIFY(third.waitForFinished(10000));
    QCOMPARE(third.exitCode(), 0);
}

void TestProgramStart::lockWithoutRuntimeFolderIsTheUsersOwn()
{
    // No runtime folder, and the temporary one offers none either: the lock falls back to
    // the temporary folder under a name no other user shares.
    QTemporaryDir temp;
    // Both variables are kept because SingleInstance is created under changed ones. qgetenv gives
    // an empty array for a variable that is not set.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    qunsetenv("XDG_RUNTIME_DIR");
    // Without XDG_RUNTIME_DIR Qt makes a folder "runtime-<user>" in the temporary folder. A plain
    // file of that name prevents this, so Qt has no runtime folder to offer.
    QFile blocker(temp.filePath("runtime-" + QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name)));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Created while the changed environment is in force and not acquired: just the path chosen
    // matters.
    const SingleInstance instance("VEXAXE11");
    // The environment is restored before the comparison, which may leave the test on failure. An
    // empty old value means the variable was unset, hence the removal afterwards.
    qputenv("TMPDIR", oldTemp);
    if (oldRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    if (oldTemp.isEmpty())
        qunsetenv("TMPDIR");
    // The user's number makes the name his own: for user 1000 the file is VEXAXE11-1000.lock. The
    // path is asked for after the environment has changed back, so it must not be worked out anew.
    QCOMPARE(instance.lockPath(), temp.path() + "/VEXAXE11-" + QString::number(::getuid()) + ".lock");
}

void TestProgramStart::sigtermEndsAsBeenden_data()
{
    QTest::addColumn<bool>("loginModus");
    QTest::newRow("idle") << false;
    // Nobody is there to answer the login dialog.
    QTest::newRow("login dialog open") << true;
}

// Starts the binary on a copy of the demo database and sends it SIGTERM. It must end in the same
// orderly way whether it is idle or a login dialog is waiting.
void TestProgramStart::sigtermEndsAsBeenden()
{
    QFETCH(bool, loginModus);
    QTemporaryDir site;
    const QString database = site.filePath("vexa.fdb");
    QVERIFY(QFile::copy(VEXA_DEMO_DB, database));
    // QFile::copy takes over the permissions of its source, so a read-only demo database would
    // give a copy that cannot be updated below.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The connection lives in a block of its own so that it is closed before the program opens
        // the same file.
        DbSettings settings;
        settings.designation = database;
        Db db(settings);
        // Parameter 200 switches the login dialog on ("1") or off ("0") for the start that
        // follows.
        db.exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {loginModus ? "1" : "0", 200});
    }
    writeConfig(site.path(), "PfadDB.CFG", (database + "\n" + site.path() + "\n").toUtf8());
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", home.path());
    // The program's own data goes into a fresh folder, so the login counter read at the end starts
    // from nothing and the user's real one stays untouched.
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(site.path());
    program.start(VEXA_BINARY);
    QVERIFY(program.waitForStarted());
    // The main window's first activation lays out the data root's folders.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(site.filePath("Logfiles")), 20000);
    // Past the start step: the user is logged in, or the login dialog waits.
    QTest::qWait(1500);
    // A program that had already stopped by itself would make the rest meaningless, so it must
    // still be running before the signal.
    QCOMPARE(program.state(), QProcess::Running);

    // On Unix, terminate() sends SIGTERM.
    program.terminate();
    // The result is kept so that a program that hangs is killed before QVERIFY leaves the test.
    const bool ended = program.waitForFinished(15000);
    if (!ended)
        program.kill();
    QVERIFY(ended);
    // A process that SIGTERM ends by its default action counts as crashed in QProcess; a normal
    // exit shows that the program handled the signal itself.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The main window closed as after "Beenden": the login counter is written.
    QFile counter(home.filePath("data/Corvane/Vexa Professional/User/AnzLogin.Ini"));
    QVERIFY(counter.open(QIODevice::ReadOnly));
    // The count is 1 after this single run, and both rows expect it, also when the login dialog
    // was still open.
    QCOMPARE(counter.readAll(), QByteArray("1\nJA\n"));
}

// Checks the message box. Its fields have to be set before InitForm, which works out the caption,
// the buttons, the sizes and the position from them.
class TestHelpForm : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void answers_data();
    void answers();
    void helpKeepsTheBoxOpen();
    void longTextWraps();
    void reasonIsASecondParagraph_data();
    void reasonIsASecondParagraph();
    void growsWithItsText_data();
    void growsWithItsText();
    void textTallerThanTheScreenScrolls();
    void centresInTheWorkArea();
};

// Type and buttons travel as int and are turned back into their types in layout(). `gap` is the
// space in pixels between the first two buttons.
void TestHelpForm::layout_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("gap");
    QTest::newRow("warning yes no") << int(MsgType::Warning) << int(MsgButton::Yes | MsgButton::No) << " Warnung"
                                    << QStringList{"Ja", "Nein"} << 15;
    // Ok with Cancel stand 195 pixels apart, while the other pairs tested here have 15.
    QTest::newRow("ok cancel") << int(MsgType::Confirmation) << int(MsgButton::Ok | MsgButton::Cancel)
                               << " Bestätigen...." << QStringList{"Ok", "Abbrechen"} << 195;
    QTest::newRow("cancel abort") << int(MsgType::Error) << int(MsgButton::Cancel | MsgButton::Abort) << " Fehler"
                                  << QStringList{"Abbrechen", "Abbrechen"} << 15;
    // YesToAll and Close get no button, so one is left and its gap of 0 is not looked at.
    QTest::newRow("unsupported buttons left out")
        << int(MsgType::Custom) << int(MsgButton::Ok | MsgButton::YesToAll | MsgButton::Close)
        << " Kundenspezifisch" << QStringList{"Ok"} << 0;
}

void TestHelpForm::layout()
{
    QFETCH(int, type);
    QFETCH(int, buttons);
    QFETCH(QString, caption);
    QFETCH(QStringList, texts);
    QFETCH(int, gap);
    THelpForm box;
    box.Msg = QStringLiteral("Soll gespeichert werden?");
    box.DlgType = MsgType(type);
    box.Buttons = MsgButtons::fromInt(buttons);
    box.InitForm();
    QCOMPARE(box.windowTitle(), caption);
    QStringList shown;
    for (QPushButton *b : box.buttons())
        shown << b->text();
    QCOMPARE(shown, texts);
    // The gap is the second button's left edge less the first one's left edge and width: at 50
    // with a width of 75, a second button at 140 gives 15.
    const auto row = box.buttons();
    if (row.size() > 1)
        QCOMPARE(row[1]->x() - row[0]->x() - row[0]->width(), gap);
    // The row stands in the middle of the box.
    const int rowWidth = row.last()->geometry().right() + 1 - row.first()->x();
    // One pixel of tolerance allows for the halving of an odd remainder. right() is the last pixel
    // inside a widget, hence the 1 added for the width.
    QVERIFY(qAbs(row.first()->x() - (box.width() - rowWidth) / 2) <= 1);
    QCOMPARE(box.height(), 135);
}

// Pairs each button with the number the dialog returns for it. The numbers have gaps, as 3 is
// followed by 6, so they cannot be derived from the order.
void TestHelpForm::answers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("ok") << int(MsgButton::Ok) << 1;
    QTest::newRow("cancel") << int(MsgButton::Cancel) << 2;
    QTest::newRow("abort") << int(MsgButton::Abort) << 3;
    QTest::newRow("yes") << int(MsgButton::Yes) << 6;
    QTest::newRow("no") << int(MsgButton::No) << 7;
    QTest::newRow("all") << int(MsgButton::All) << 12;
}

void TestHelpForm::answers()
{
    QFETCH(int, button);
    QFETCH(int, result);
    THelpForm box;
    box.Msg = QStringLiteral("Frage");
    box.Buttons = MsgButtons::fromInt(button);
    box.InitForm();
    box.show();
    box.buttons().first()->click();
    // The box reports the choice twice: as the dialog's result number and as the button itself.
    // Callers may use either, so both must agree.
    QCOMPARE(box.result(), result);
    QCOMPARE(int(box.answer()), button);
    QVERIFY(!box.isVisible());
}

// Help is the one button tested that does not end the box, so the question stays open for an
// answer.
void TestHelpForm::helpKeepsTheBoxOpen()
{
    THelpForm box;
    box.Msg = QStringLiteral("Hilfe?");
    box.Buttons = MsgButton::Help;
    box.InitForm();
    box.show();
    box.buttons().first()->click();
    QVERIFY(box.isVisible());
}

void TestHelpForm::longTextWraps()
{
    THelpForm box;
    // One line too wide for the box that wraps into two.
    box.Msg = QString("Die Daten konnten nicht gespeichert werden. ").repeated(2);
    box.InitForm();
    // The text is 88 characters long and takes the wide box of 600 pixels with word wrap. Two
    // lines still fit the usual height of 135.
    QCOMPARE(box.width(), 600);
    QVERIFY(box.text()->wordWrap());
    QCOMPARE(box.text()->height(), 40);
    QCOMPARE(box.height(), 135);

    THelpForm shortBox;
    shortBox.Msg = QStringLiteral("Kurz");
    shortBox.InitForm();
    // A short text gets the narrow box of 280 pixels and no wrapping.
    QCOMPARE(shortBox.width(), 280);
    QVERIFY(!shortBox.text()->wordWrap());
}

void TestHelpForm::reasonIsASecondParagraph_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain reason") << "KonDaten.KON_FIRMA: Der Text ist zu lang."
                                  << "KonDaten.KON_FIRMA: Der Text ist zu lang.";
    // The angle brackets must appear as typed; read as markup, they would vanish and turn the name
    // bold.
    QTest::newRow("a name in angle brackets") << "Die Zeile <b>Pumpe</b> wurde gelöscht."
                                              << "Die Zeile <b>Pumpe</b> wurde gelöscht.";
    // The pair "\r\n" becomes a single line break. Turned into two, it would look like a blank
    // line and split the reason into a third paragraph.
    QTest::newRow("server lines") << "validation error\r\n-column MENGE" << "validation error\n-column MENGE";
}

void TestHelpForm::reasonIsASecondParagraph()
{
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    THelpForm box;
    box.Msg = withReason(MessAlgText(3), reason);
    box.InitForm();
    // A blank line parts message and reason, so exactly two parts must come out, and the reason
    // keeps its own line breaks within the second.
    const QStringList paragraphs = box.text()->text().split(QStringLiteral("\n\n"));
    QCOMPARE(paragraphs.size(), 2);
    QCOMPARE(paragraphs[0], QString(MessAlgText(3)).replace(u'\r', u'\n'));
    QCOMPARE(paragraphs[1], shown);
    // By default a QLabel guesses whether its text is markup; the plain format rules that out for
    // names from the database.
    QCOMPARE(box.text()->textFormat(), Qt::PlainText);
}

void TestHelpForm::growsWithItsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("six lines") << "Zeile 1\rZeile 2\rZeile 3\rZeile 4\rZeile 5\rZeile 6";
    // 44 characters twelve times, 528 in all: one paragraph that grows by wrapping, where the
    // other rows grow by their line breaks.
    QTest::newRow("long paragraph") << QString("Die Daten konnten nicht gespeichert werden. ").repeated(12);
    QTest::newRow("server reason")
        << "Die Verbindung zur Datenbank \"/srv/vexa/daten/vexa.fdb\" konnte nicht hergestellt werden.\r\r"
           "I/O error during \"open\" operation for file \"/srv/vexa/daten/vexa.fdb\"\r"
           "-Error while trying to open file\r-No such file or directory\r\rDas Programm wird beendet.";
}

void TestHelpForm::growsWithItsText()
{
    QFETCH(QString, text);
    THelpForm box;
    box.Msg = text;
    box.Buttons = MsgButton::Yes | MsgButton::No;
    box.InitForm();
    QLabel *label = box.text();
    // All of the text is there: the label is as tall as its lines need.
    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    // For wrapped text the height needed depends on the label's width; for unwrapped text it is
    // the size hint.
    QVERIFY2(label->height() >= needed, qPrintable(QString("%1 < %2").arg(label->height()).arg(needed)));
    // The buttons stand below the text, inside the box.
    for (QPushButton *b : box.buttons()) {
        // bottom() is the last pixel row inside the label, so a greater y means the two do not
        // overlap.
        QVERIFY(b->y() > label->geometry().bottom());
        QVERIFY(b->geometry().bottom() < box.height());
    }
    // 135 is the height of a box whose text fits, so a greater value shows that the box itself has
    // grown.
    QVERIFY(box.height() > 135);
    // The row keeps its gap and stays centred.
    const auto row = box.buttons();
    QCOMPARE(row[1]->x() - row[0]->x() - row[0]->width(), 15);
    QCOMPARE(row[0]->y(), row[1]->y());
}

// 300 lines do not fit on the screen: the box must stop growing and scroll its text, with the
// button still within reach.
void TestHelpForm::textTallerThanTheScreenScrolls()
{
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QString("Datei %1 konnte nicht gelesen werden.").arg(i);
    THelpForm box;
    box.Msg = lines.join('\r');
    box.InitForm();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(box.height() < screen.height());
    QVERIFY(box.buttons().first()->geometry().bottom() < box.height());
    // A scroll area keeps its widget inside a viewport, so the area is the label's grandparent.
    // Without scrolling the cast gives null and the next check fails.
    auto *scroll = qobject_cast<QScrollArea *>(box.text()->parentWidget()->parentWidget());
    QVERIFY(scroll);
    QVERIFY(scroll->geometry().bottom() < box.buttons().first()->y());
    // The label keeps its full height; what is shortened is the view onto it, so no line is lost.
    QCOMPARE(box.text()->height(), box.text()->sizeHint().height());
}

// The work area spans 1000 by 800 pixels from 100, 50. A box of 280 by 135 would stand at x = 100
// + 720 / 2 = 460 and y = 50 + 665 / 2 = 382, rounded down.
void TestHelpForm::centresInTheWorkArea()
{
    MdiLinks = 100;
    MdiRechts = 1100;
    MdiOben = 50;
    MdiUnten = 850;
    THelpForm box;
    box.Msg = QStringLiteral("Mitte");
    box.XY = true;
    box.InitForm();
    QCOMPARE(box.x(), 100 + (1000 - box.width()) / 2);
    QCOMPARE(box.y(), 50 + (800 - box.height()) / 2);
}

// A window whose slot fails as a database call does.
class FailingSlot : public QObject
{
    Q_OBJECT
public:
    // Set by the test and called from the slot; it must hold a function before the first call,
    // since an empty one throws an error of its own.
    std::function<void()> fail;
    int calls = 0;

signals:
    void clicked();

public slots:
    void onClicked()
    {
        // Counted before the failure, because the exception skips the rest. Counted after it, the
        // slot would fail again on the second call and the count would stay at 0.
        ++calls;
        if (calls == 1)
            fail();
    }
};

// Checks that an exception leaving a slot ends as a message box and not as the end of the program,
// and how often a server outage is told.
class TestEventLoopErrors : public QObject
{
    Q_OBJECT

private slots:
    void errorInSlotIsShown_data();
    void errorInSlotIsShown();
    void outageToldAsReadOrSave();
};

void TestEventLoopErrors::errorInSlotIsShown_data()
{
    QTest::addColumn<bool>("database");
    QTest::addColumn<QString>("reason");
    QTest::newRow("database error") << true << "connection shutdown";
    QTest::newRow("other error") << false << "Datei nicht lesbar";
}

void TestEventLoopErrors::errorInSlotIsShown()
{
    QFETCH(bool, database);
    QFETCH(QString, reason);
    // The showing of such errors depends on the application object, so the test is of no use under
    // a plain QApplication.
    QVERIFY(qobject_cast<VexaApplication *>(QCoreApplication::instance()));
    MessageRecorder recorder;
    FailingSlot window;
    // A database error and any other standard exception must be shown alike, each with its own
    // reason.
    window.fail = [&] {
        if (database)
            throw DbError(reason);
        throw std::runtime_error(reason.toStdString());
    };
    // Queued, so that the event loop calls the slot. With a direct connection the exception would
    // come out of the emit line into the test.
    connect(&window, &FailingSlot::clicked, &window, &FailingSlot::onClicked, Qt::QueuedConnection);
    emit window.clicked();
    emit window.clicked();
    // Runs the event loop until both queued calls have arrived; the second arrives only if the
    // first one's exception did not stop the loop.
    QTRY_COMPARE(window.calls, 2);

    // The program is still running: the box showed the error, the next event was delivered.
    QCOMPARE(recorder.texts(), QStringList{withReason(MessAlgText(3), reason)});
    QCOMPARE(recorder.messages.first().type, MsgType::Error);
}

namespace {

// Runs `work` as the event loop runs a slot, where what escapes it is shown.
void fromEventLoop(const std::function<void()> &work)
{
    // An object made just for this call, so that nothing else is waiting in its queue.
    QObject receiver;
    QMetaObject::invokeMethod(&receiver, work, Qt::QueuedConnection);
    // Delivers what is posted to this receiver at once, so the work is done before the function
    // returns and what it captured by reference is still alive.
    QCoreApplication::sendPostedEvents(&receiver);
}

} // namespace

// While the server is away, a slot that only reads says that the data could not be read and
// one that saves says X-3, each with the absence under it. The user reads of the absence once
// for the reads, and once more for the first save: that it was not stored must not go unsaid.
void TestEventLoopErrors::outageToldAsReadOrSave()
{
    TestDatabase t;
    MessageRecorder recorder;
    const auto read = [&] { t.db().value("select count(*) from NNJDaten"); };
    // Sets the text to itself: a write for the server that leaves the data as it was.
    const auto save = [&] { t.db().exec("update NNJDaten set NNJ_Text = NNJ_Text where NNJ_Id = ?", {1}); };
    const QString away = ServerReach::awayText();
    {
        // The server counts as away as long as this object lives, up to the closing brace.
        ServerOutage outage;
        fromEventLoop(read);
        fromEventLoop(read);
        fromEventLoop(save);
        fromEventLoop(save);
        fromEventLoop(read);
    }
    // Five failed calls give two messages: the first read and the first save are told, the second
    // of each and the last read are silent.
    QCOMPARE(recorder.texts(), (QStringList{withReason(readFailedText(), away), withReason(MessAlgText(3), away)}));
    // Back: what gets through ends the absence; the next one is told again.
    fromEventLoop(read);
    {
        // A new absence, which this time begins with a save. That message already tells of the
        // absence, so the read after it adds none.
        ServerOutage outage;
        fromEventLoop(save);
        fromEventLoop(read);
    }
    // mid(2) skips the two messages of the first absence, leaving the single one of the second.
    QCOMPARE(recorder.texts().mid(2), QStringList{withReason(MessAlgText(3), away)});
}

// A test class has to be named here to run. VexaApplication is the application class that the
// tests of errors in slots rely on.
VEXA_TEST_MAIN_WITH_APP(VexaApplication, TestStartConfig, TestCatalogues, TestGlobals, TestProgramStart, TestHelpForm,
                        TestEventLoopErrors)
#include "tst_shell.moc"
