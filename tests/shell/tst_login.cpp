/*
 * Tests the login from its rules up to the call that settles the current user, and then the
 * auxiliary form with its icons, stock locations, fonts and scratch tree. The rules run directly
 * against a database, while the dialog is driven by keys and clicks and judged by its messages,
 * its result, the global user variables and the login file. Data passes between dialog, login call
 * and tests through process-wide variables, so a Globals object has to exist before the dialog or
 * form under test is built and has to outlive it. Passwords enter the test tables partly as clear
 * text and partly as hashes, because both kinds must log in.
 */
#include "Db.h"
#include "FmBldDialog.h"
#include "LoginCheck.h"
#include "MessBenText.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "PassWortDialog.h"
#include "PasswordHash.h"
#include "SiteLogin.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// The users of every login case, beside the built-in user 1 "Sysadmin" without password.
// The database administrator's default password of the server ("masterkey") belongs to
// nobody.
void insertUsers(Db &db)
{
    // Each entry gives id, name, password, group and personnel number in the order of the
    // placeholders below. The passwords go in as clear text; tests that need a stored hash insert
    // a user of their own or log in first.
    const QList<QVariantList> users = {
        {2, "Meier", "Geheim", 3, "042"},
        {3, "Müller", "Straße1", 4, "077"},
    };
    for (const QVariantList &u : users)
        db.exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) values (?, ?, ?, ?, ?)",
                u);
}

// The password the site set for its built-in administrator "Sysadmin" (user 1).
const QString AdministratorPassword = QStringLiteral("Zentrale7");

// Returns the raw column, so that a test can tell clear text from a hash and notice a value that
// was rewritten.
QString storedPassword(Db &db, int benId)
{
    return db.value("select Ben_Passwort from BenDaten where Ben_Id = ?", {benId}).toString();
}

// The marker text keeps a missing file apart from an empty one; both would otherwise read as an
// empty string.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// Saves the process-wide state a test changes and puts it back afterwards; the per-user
// folder is a fresh temporary one.
class Globals
{
public:
    // The initialiser list copies the old values before the body overwrites them. The ids start at
    // -1, which the tests read as nobody logged in, so a result left over from an earlier test
    // cannot pass for a login.
    Globals()
        : m_loginModus(LoginModus), m_systemLogin(SystemLogin), m_appData(PfadAppData), m_pfadDB(PfadDB),
          m_fontName(FormFontName), m_fontSize(FormFontSize), m_user(qgetenv("USER"))
    {
        PfadAppData = m_dir.path();
        AktBenId = AktSegId = -1;
        AktModul = 0;
        AktPerNr.clear();
        LoginPerNr.clear();
        AktBenName.clear();
    }
    // Puts back the settings and the environment variable. The variables of the logged-in user are
    // not restored; the next Globals resets them in its constructor, so a test that looks at them
    // needs one.
    ~Globals()
    {
        LoginModus = m_loginModus;
        SystemLogin = m_systemLogin;
        PfadAppData = m_appData;
        PfadDB = m_pfadDB;
        FormFontName = m_fontName;
        FormFontSize = m_fontSize;
        qputenv("USER", m_user);
    }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_loginModus, m_systemLogin;
    QString m_appData, m_pfadDB, m_fontName;
    int m_fontSize;
    QByteArray m_user;
};

// Asks the dialog for its focus widget rather than the application, because the dialog remembers
// it even while its window is not the active one. The result is an object name, empty when nothing
// has the focus.
QString focused(const QWidget &dlg)
{
    return dlg.focusWidget() ? dlg.focusWidget()->objectName() : QString();
}

// Clears first, because keyClicks adds to the text already there, such as a name the dialog has
// read from its file. Real key events run the same signals as a user's typing and so update the
// buttons.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// The login dialog shown on a database with the users, a recorder in place of the message box.
struct ShownLogin
{
    // Users and the administrator's password are in the database before the dialog is built and
    // shown, so a test starts with a complete set of accounts.
    ShownLogin()
    {
        insertUsers(tdb.db());
        SiteLogin::setAdministratorPassword(tdb.db(), AdministratorPassword);
        dlg = std::make_unique<TPassWortDlg>(tdb.db());
        dlg->show();
    }
    void type(const QString &name, const QString &passwort)
    {
        typeInto(dlg->EdLogin, name);
        typeInto(dlg->EdPasswort, passwort);
    }

    // The declaration order matters. Globals comes first, so the temporary folder and the reset
    // ids are in place before the dialog exists; destruction runs backwards, so the dialog goes
    // before the recorder and the database it uses, and the old globals return last.
    Globals globals;
    TestDatabase tdb;
    MessageRecorder recorder;
    std::unique_ptr<TPassWortDlg> dlg;
};

} // namespace

// ---- rules -------------------------------------------------------------------------------

class TestLoginCheck : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void administratorByHisNameAlone_data();
    void administratorByHisNameAlone();
    void administratorKeepsHisPasswordOutOfTheDialog();
    void clearTextIsReplacedByItsHashAtLogin();
    void hashesAreSaltedAndFoldCase();
    void hashFitsTheColumn();
    void loginReadsOnlyTheTypedName();
    void demoUsersLogInWithTheirPassword();
    void systemNameIsExact();
    void buttons_data();
    void buttons();
    void refusalsTakeTheTimeOfAWrongPassword();
};

void TestLoginCheck::find_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<int>("benId");
    // In these rows a benId of -1 stands for a refused login.
    QTest::newRow("as stored") << "Meier" << "Geheim" << 2;
    QTest::newRow("name in other case") << "MEIER" << "Geheim" << 2;
    QTest::newRow("password in other case") << "meier" << "gEHEIM" << 2;
    // The ß stays as it is in the upper-case spelling. Full upper-casing would make SS of it, and
    // that is a different password, as hashesAreSaltedAndFoldCase checks.
    QTest::newRow("umlauts in other case") << "MÜLLER" << "STRAßE1" << 3;
    QTest::newRow("umlaut name, password in other case") << "mÜller" << "straße1" << 3;
    QTest::newRow("wrong password") << "Meier" << "Geheim!" << -1;
    QTest::newRow("password of another user") << "Meier" << "Straße1" << -1;
    QTest::newRow("unknown name") << "Huber" << "Geheim" << -1;
    // In this test user 1 has no password set. Neither an empty password nor his own name may then
    // open the account.
    QTest::newRow("built-in user, empty password") << "Sysadmin" << "" << -1;
    QTest::newRow("built-in user without a password set") << "Sysadmin" << "Sysadmin" << -1;
    QTest::newRow("server default password, user's name") << "Meier" << "masterkey" << -1;
    QTest::newRow("server default password, any name") << "irgendwer" << "masterkey" << -1;
}

void TestLoginCheck::find()
{
    QFETCH(QString, name);
    QFETCH(QString, passwort);
    QFETCH(int, benId);
    // Each data row gets a new database. A successful login rewrites the stored password, so a
    // shared one would make later rows depend on earlier ones.
    TestDatabase tdb;
    insertUsers(tdb.db());
    const std::optional<BenRecord> user = LoginCheck(tdb.db()).login(name, passwort);
    QCOMPARE(user ? user->benId : -1, benId);
}

void TestLoginCheck::administratorByHisNameAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<int>("benId");
    QTest::addColumn<int>("segId");
    QTest::addColumn<QString>("perNr");
    // Group 1 is expected although the test sets the group in the row to 3: the value must not
    // come from the table.
    QTest::newRow("as set") << "Sysadmin" << "Zentrale7" << 1 << 1 << "";
    QTest::newRow("name and password in other case") << "sYSADMIN" << "ZENTRALE7" << 1 << 1 << "";
    QTest::newRow("wrong password") << "Sysadmin" << "Zentrale8" << -1 << -1 << "";
    QTest::newRow("a user's password") << "Sysadmin" << "Geheim" << -1 << -1 << "";
    QTest::newRow("part of the name") << "admin" << "Zentrale7" << -1 << -1 << "";
    QTest::newRow("a user's name") << "Meier" << "Zentrale7" << -1 << -1 << "";
    // This user is added in the test function itself, with a hash of the same password. He must
    // come back with his own id 4, group 3 and personnel number.
    QTest::newRow("a user with the same password") << "Schulz" << "Zentrale7" << 4 << 3 << "050";
}

// Only the administrator's name with his password logs in as user 1, in group 1 and without
// a personnel number, whatever his row holds; a user whose own password is the same stays
// himself.
void TestLoginCheck::administratorByHisNameAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, passwort);
    QFETCH(int, benId);
    QFETCH(int, segId);
    QFETCH(QString, perNr);
    TestDatabase tdb;
    insertUsers(tdb.db());
    tdb.db().exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) values (?, ?, ?, ?, ?)",
                  {4, "Schulz", PasswordHash::hash(AdministratorPassword), 3, "050"});
    QVERIFY(SiteLogin::setAdministratorPassword(tdb.db(), AdministratorPassword));
    // Changes the group in the administrator's row to 3, so that the expected 1 can be told apart
    // from a value read from the row.
    tdb.db().exec("update BenDaten set Ben_SegId = ? where Ben_Id = ?", {3, 1});
    const QString stored = storedPassword(tdb.db(), 1);
    // The value must be recognised as a hash and must not contain the password in either case; it
    // is printed if the check fails.
    QVERIFY2(PasswordHash::isHash(stored) && !stored.contains(AdministratorPassword, Qt::CaseInsensitive),
             qPrintable(stored));
    const std::optional<BenRecord> user = LoginCheck(tdb.db()).login(name, passwort);
    QCOMPARE(user ? user->benId : -1, benId);
    QCOMPARE(user ? user->segId : -1, segId);
    QCOMPARE(user ? user->perNr : QString(), perNr);
}

// The administrator's password is the site's, set with the database tool: the dialog's change
// of password and the operating system's user name pass him by.
void TestLoginCheck::administratorKeepsHisPasswordOutOfTheDialog()
{
    TestDatabase tdb;
    QVERIFY(SiteLogin::setAdministratorPassword(tdb.db(), AdministratorPassword));
    const QString stored = storedPassword(tdb.db(), 1);
    LoginCheck check(tdb.db());
    // The old password is right and the confirmation matches, yet the answer is WrongOldPassword.
    // The lower-case name matters: canChange lets "sysadmin" through, as buttons_data shows, so
    // the refusal has to come from changePassword itself.
    QVERIFY(check.changePassword("sysadmin", AdministratorPassword, "Neu1", "Neu1")
            == LoginCheck::Change::WrongOldPassword);
    QCOMPARE(storedPassword(tdb.db(), 1), stored);
    // byName is the way in without a password. It has to refuse even the exact spelling, or an
    // operating system account of that name would be logged in as administrator.
    QVERIFY(!check.byName("Sysadmin"));
}

void TestLoginCheck::clearTextIsReplacedByItsHashAtLogin()
{
    TestDatabase tdb;
    insertUsers(tdb.db()); // clear text, as a database of elsewhere holds it
    LoginCheck check(tdb.db());
    // A refused login must leave the clear text alone; the hash is written once the password has
    // proved right.
    QVERIFY(!check.login("Meier", "falsch"));
    QCOMPARE(storedPassword(tdb.db(), 2), QString("Geheim"));
    QVERIFY(check.login("meier", "GEHEIM"));
    const QString stored = storedPassword(tdb.db(), 2);
    QVERIFY2(PasswordHash::isHash(stored), qPrintable(stored));
    QVERIFY(!stored.contains("Geheim", Qt::CaseInsensitive));
    // The second login runs against the hash and no longer against the clear text, and still
    // ignores case in name and password.
    QCOMPARE(check.login("MEIER", "geheim")->benId, 2);
    QVERIFY(!check.login("Meier", stored)); // the stored value is no password
    // Hashes are salted, so hashing again would give another string. Equality therefore shows that
    // a later login does not rewrite the value.
    QCOMPARE(storedPassword(tdb.db(), 2), stored);
}

void TestLoginCheck::hashesAreSaltedAndFoldCase()
{
    const QString a = PasswordHash::hash("Straße1");
    const QString b = PasswordHash::hash("Straße1");
    // The same password gives two different values because of the salt. Stored values can thus not
    // be compared with each other; a check has to go through matches.
    QVERIFY(a != b);
    for (const QString &stored : {a, b}) {
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(PasswordHash::matches(stored, "STRAßE1"));
        // Folding case must not turn ß into ss.
        QVERIFY(!PasswordHash::matches(stored, "Strasse1"));
        QVERIFY(!PasswordHash::matches(stored, ""));
    }
    QVERIFY(!PasswordHash::isHash("Geheim"));
    // Text that merely has dollar signs like a structured value must not count as a hash, or it
    // would no longer be treated as a clear-text password.
    QVERIFY(!PasswordHash::isHash("$p5$kaputt$"));
}

void TestLoginCheck::hashFitsTheColumn()
{
    TestDatabase tdb;
    // Asks Firebird's system tables for the declared length, so the test follows the real schema.
    // Names created without quotes are kept there in upper case, hence BENDATEN and BEN_PASSWORT.
    const int length = tdb.db()
                           .value("select f.rdb$character_length from rdb$relation_fields r "
                                  "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
                                  "where r.rdb$relation_name = 'BENDATEN' and r.rdb$field_name = 'BEN_PASSWORT'")
                           .toInt();
    // A long password with umlauts is used so that a hash whose length grew with its input would
    // show up here.
    QVERIFY(PasswordHash::hash("ein ziemlich langes Kennwort mit Umlauten äöü").size() <= length);
}

void TestLoginCheck::loginReadsOnlyTheTypedName()
{
    TestDatabase tdb;
    insertUsers(tdb.db());
    QStringList userReads;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &params) {
        // Updates are left out because this login succeeds on clear text and then writes the hash
        // back; what counts here is which rows are read.
        if (sql.contains("BenDaten", Qt::CaseInsensitive) && !sql.startsWith("update", Qt::CaseInsensitive))
            userReads << sql + " | " + (params.isEmpty() ? QString() : params.first().toString());
    });
    const std::optional<BenRecord> user = LoginCheck(tdb.db()).login("MÜLLER", "straße1");
    // The observer refers to a local list. It is removed before the checks, since a failing
    // QCOMPARE leaves the function at once and the observer would outlive the list.
    Db::setStatementObserver({});
    QCOMPARE(user ? user->benId : -1, 3);
    // Without this check the loop below would also pass if no statement had been seen at all.
    QVERIFY(!userReads.isEmpty());
    // Each read has to filter by name and carry the name as typed, "MÜLLER", although the row
    // holds "Müller". Reading all users and comparing in the program would fail here.
    for (const QString &read : userReads)
        QVERIFY2(read.contains(" where Ben_Name", Qt::CaseInsensitive) && read.endsWith(" | MÜLLER"), qPrintable(read));
}

void TestLoginCheck::demoUsersLogInWithTheirPassword()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.fdb");
    // The test works on a copy, because logging in may write to the database and the demo file has
    // to stay as it is.
    QVERIFY(QFile::copy(QStringLiteral(VEXA_DEMO_DB), path));
    // QFile::copy takes over the permissions of the source. A read-only source would give a copy
    // the database cannot write to.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Db db(DbSettings{path});
    for (const QString &name : {"mbecker", "akrause"}) {
        // The demo users must already be stored as hashes, so the check comes before the first
        // login, which would convert clear text.
        QVERIFY(PasswordHash::isHash(db.value("select Ben_Passwort from BenDaten where Ben_Name = ?", {name}).toString()));
        QVERIFY(LoginCheck(db).login(name, "Demo"));
        QVERIFY(!LoginCheck(db).login(name, name));
    }
}

void TestLoginCheck::systemNameIsExact()
{
    TestDatabase tdb;
    insertUsers(tdb.db());
    LoginCheck check(tdb.db());
    const std::optional<BenRecord> meier = check.byName("Meier");
    QVERIFY(meier);
    QCOMPARE(meier->segId, 3);
    QCOMPARE(meier->perNr, QString("042"));
    // Unlike a typed login, the lookup by system name distinguishes case.
    QVERIFY(!check.byName("meier"));
    // SQL compares text of different length as if padded with blanks, so a plain equality in the
    // statement would accept the trailing space. The lookup must not.
    QVERIFY(!check.byName("Meier "));
}

void TestLoginCheck::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<bool>("login");
    QTest::addColumn<bool>("change");
    QTest::newRow("both typed") << "Meier" << "x" << true << true;
    QTest::newRow("no password") << "Meier" << "" << false << false;
    QTest::newRow("no name") << "" << "x" << false << false;
    // The change button is off for the administrator's name and for a piece of it, such as "admin"
    // or "S", while login stays possible. The comparison is case-sensitive, so "sysadmin" enables
    // the button and is turned away later by changePassword.
    QTest::newRow("Sysadmin") << "Sysadmin" << "x" << true << false;
    QTest::newRow("part of Sysadmin") << "admin" << "x" << true << false;
    QTest::newRow("one letter of Sysadmin") << "S" << "x" << true << false;
    QTest::newRow("Sysadmin in other case") << "sysadmin" << "x" << true << true;
}

void TestLoginCheck::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, passwort);
    QFETCH(bool, login);
    QFETCH(bool, change);
    QCOMPARE(LoginCheck::canLogin(name, passwort), login);
    QCOMPARE(LoginCheck::canChange(name, passwort), change);
}

// ---- the dialog --------------------------------------------------------------------------

// A refused name and password take as long as a wrong password for a user who is there: the
// time of the answer tells nobody which login names exist, whether the administrator has a
// password, or how a password is stored. Medians of interleaved rounds, within a factor of
// two of each other, hold on a busy machine.
void TestLoginCheck::refusalsTakeTheTimeOfAWrongPassword()
{
    TestDatabase tdb;
    insertUsers(tdb.db()); // "Meier" with his password in clear text
    // This user's password is stored as a hash, which makes a wrong password for him the
    // reference: the full check is run and fails.
    tdb.db().exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) values (?, ?, ?, ?, ?)",
                  {4, "Schulz", PasswordHash::hash("Richtig1"), 3, "050"});
    LoginCheck check(tdb.db());
    using Refusal = std::function<bool()>;
    // The entries return true when the attempt was refused. The first one is the reference the
    // others are measured against, so it has to stay at index 0.
    const QList<std::pair<QString, Refusal>> refusals = {
        {"wrong password", [&] { return !check.login("Schulz", "Falsch1"); }},
        {"unknown name", [&] { return !check.login("Niemand", "Falsch1"); }},
        {"administrator without password", [&] { return !check.login("Sysadmin", "Falsch1"); }},
        {"password stored in clear text", [&] { return !check.login("Meier", "Falsch1"); }},
        {"change, wrong old password",
         [&] { return check.changePassword("Schulz", "Falsch1", "Neu1", "Neu1") == LoginCheck::Change::WrongOldPassword; }},
        {"change, unknown name",
         [&] { return check.changePassword("Niemand", "Falsch1", "Neu1", "Neu1") == LoginCheck::Change::WrongOldPassword; }},
    };
    // An odd number of rounds gives a true middle value: of seven sorted times, index 3. Refused
    // attempts change no password, so the clear-text case is still clear text in the last round.
    constexpr int Rounds = 7;
    QList<QList<qint64>> times(refusals.size());
    for (int round = 0; round < Rounds; ++round) {
        // Each round runs every kind of refusal once. A slow spell of the machine then falls on
        // all of them instead of on a single one.
        for (int i = 0; i < refusals.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            QVERIFY2(refusals[i].second(), qPrintable(refusals[i].first));
            times[i] << timer.nsecsElapsed();
        }
    }
    // Takes the list by value, because sorting must not disturb the recorded times.
    const auto median = [](QList<qint64> t) {
        std::sort(t.begin(), t.end());
        return double(t[t.size() / 2]);
    };
    const double reference = median(times[0]);
    for (int i = 1; i < refusals.size(); ++i) {
        const double ratio = median(times[i]) / reference;
        // With a reference of 40 ms, a median has to lie between 20 and 80 ms, both ends excluded.
        // The division by 1e6 in the message turns nanoseconds into milliseconds.
        QVERIFY2(ratio > 0.5 && ratio < 2.0,
                 qPrintable(QString("%1: %2 ms against %3 ms")
                                .arg(refusals[i].first)
                                .arg(median(times[i]) / 1e6, 0, 'f', 1)
                                .arg(reference / 1e6, 0, 'f', 1)));
    }
}

class TestPassWortDlg : public QObject
{
    Q_OBJECT

private slots:
    void login_data();
    void login();
    void refusedLogin_data();
    void refusedLogin();
    void cancelKeepsTypedName();
    void loginSav_data();
    void loginSav();
    void enterNeedsEnabledButton();
    void changeModeLayout();
    void changePassword_data();
    void changePassword();
};

void TestPassWortDlg::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("benId");
    QTest::addColumn<int>("segId");
    QTest::addColumn<QString>("perNr");
    QTest::newRow("click") << "Meier" << "Geheim" << false << 2 << 3 << "042";
    QTest::newRow("enter, other case") << "meier" << "GEHEIM" << true << 2 << 3 << "042";
    // Name and password are both in another case. The result is id 1 and group 1 with an empty
    // personnel number, as the rules demand for the administrator.
    QTest::newRow("administrator") << "SYSADMIN" << "zentrale7" << true << 1 << 1 << "";
}

void TestPassWortDlg::login()
{
    QFETCH(QString, name);
    QFETCH(QString, passwort);
    QFETCH(bool, byEnter);
    QFETCH(int, benId);
    QFETCH(int, segId);
    QFETCH(QString, perNr);
    ShownLogin shown;
    TPassWortDlg &dlg = *shown.dlg;
    // Makes sure that the ids checked below come from this login.
    QCOMPARE(AktBenId, -1);
    shown.type(name, passwort);
    // Return in the password field and a click on the button must lead to the same result.
    if (byEnter)
        QTest::keyClick(dlg.EdPasswort, Qt::Key_Return);
    else
        QTest::mouseClick(dlg.BtnUebernehmen, Qt::LeftButton);
    QVERIFY(shown.recorder.messages.isEmpty());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(AktBenId, benId);
    QCOMPARE(AktSegId, segId);
    QCOMPARE(LoginPerNr, perNr);
    QCOMPARE(AktPerNr, perNr);
    // The file keeps the name as it was typed: after "meier" it holds "meier" and a line feed, not
    // the spelling in the database.
    QCOMPARE(fileText(TPassWortDlg::loginSavPath()), name + "\n");
}

void TestPassWortDlg::refusedLogin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("passwort");
    QTest::newRow("wrong password") << "Meier" << "falsch";
    QTest::newRow("unknown name") << "Huber" << "Geheim";
    // Neither a known name nor a known password: the database server's default password must not
    // open the program under an invented name.
    QTest::newRow("server default password") << "beliebig" << "masterkey";
    QTest::newRow("administrator, wrong password") << "Sysadmin" << "Zentrale8";
    QTest::newRow("administrator's password, another name") << "Meier" << "Zentrale7";
}

void TestPassWortDlg::refusedLogin()
{
    QFETCH(QString, name);
    QFETCH(QString, passwort);
    ShownLogin shown;
    TPassWortDlg &dlg = *shown.dlg;
    shown.type(name, passwort);
    QTest::mouseClick(dlg.BtnUebernehmen, Qt::LeftButton);
    // All rows expect the same single message, so the text does not reveal whether the name or the
    // password was wrong.
    QCOMPARE(shown.recorder.texts(), QStringList{MessBenText(10)});
    QCOMPARE(shown.recorder.messages[0].type, MsgType::Error);
    QVERIFY(shown.recorder.messages[0].buttons == MsgButtons(MsgButton::Ok));
    QVERIFY(dlg.isVisible());
    // After a refusal the name stays, the password is emptied and has the focus, so the user can
    // type again at once. The empty field also disables the login button.
    QVERIFY(dlg.EdPasswort->text().isEmpty());
    QCOMPARE(dlg.EdLogin->text(), name);
    QCOMPARE(dlg.focusWidget(), dlg.EdPasswort);
    QVERIFY(!dlg.BtnUebernehmen->isEnabled());
    // A refused attempt must leave the global user untouched; the rest of the program reads these
    // ids.
    QCOMPARE(AktBenId, -1);
    QCOMPARE(AktSegId, -1);
}

void TestPassWortDlg::cancelKeepsTypedName()
{
    ShownLogin shown;
    TPassWortDlg &dlg = *shown.dlg;
    shown.type("Meier", "Geheim");
    QTest::mouseClick(dlg.BtnAbbrechen, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(AktBenId, -1);
    QCOMPARE(AktSegId, -1);
    // Cancelling also writes the typed name, so that it is offered the next time, while nobody is
    // logged in.
    QCOMPARE(fileText(TPassWortDlg::loginSavPath()), QString("Meier\n"));
}

void TestPassWortDlg::loginSav_data()
{
    QTest::addColumn<QByteArray>("content"); // "-" no file
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("focused");
    QTest::newRow("no file") << QByteArray("-") << "" << "EdLogin";
    QTest::newRow("empty file") << QByteArray() << "" << "EdLogin";
    // Only the first line counts, without its carriage return. With a name filled in, the focus
    // goes on to the password.
    QTest::newRow("name kept") << QByteArray("Müller\r\nRest\r\n") << "Müller" << "EdPasswort";
}

void TestPassWortDlg::loginSav()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QString, focused);
    Globals globals;
    TestDatabase tdb;
    // The file must be written before the dialog is constructed, because the constructor reads it.
    // Its path lies in the temporary folder set by Globals.
    if (content != "-") {
        QFile f(TPassWortDlg::loginSavPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    TPassWortDlg dlg(tdb.db());
    // Holds for the "no file" row too: constructing the dialog creates the file.
    QVERIFY(QFile::exists(TPassWortDlg::loginSavPath()));
    QCOMPARE(dlg.EdLogin->text(), name);
    dlg.show();
    // The leading colons reach the helper function, which the fetched variable of the same name
    // hides.
    QCOMPARE(::focused(dlg), focused);
}

void TestPassWortDlg::enterNeedsEnabledButton()
{
    ShownLogin shown;
    TPassWortDlg &dlg = *shown.dlg;
    QVERIFY(!dlg.BtnUebernehmen->isEnabled());
    QVERIFY(!dlg.BtnAendern->isEnabled());
    typeInto(dlg.EdLogin, "Meier");
    // Return must not get round the disabled button: with the password still empty there is no
    // attempt, no message, and the dialog stays open.
    QTest::keyClick(dlg.EdLogin, Qt::Key_Return);
    QVERIFY(shown.recorder.messages.isEmpty());
    QVERIFY(dlg.isVisible());
    typeInto(dlg.EdPasswort, "x");
    QVERIFY(dlg.BtnUebernehmen->isEnabled());
    QVERIFY(dlg.BtnAendern->isEnabled());
    // "admin" is part of the administrator's name. The buttons follow the text while it changes,
    // so the change button goes off again although the password is still there.
    typeInto(dlg.EdLogin, "admin");
    QVERIFY(dlg.BtnUebernehmen->isEnabled());
    QVERIFY(!dlg.BtnAendern->isEnabled());
}

void TestPassWortDlg::changeModeLayout()
{
    Globals globals;
    TestDatabase tdb;
    TPassWortDlg dlg(tdb.db());
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QString(" Anmelden ....."));
    QVERIFY(!dlg.EdPasswortneu->isVisible());
    QVERIFY(!dlg.EdBestaetigen->isVisible());
    // Name and password show, the buttons below them.
    QVERIFY(dlg.BtnUebernehmen->geometry().top() > dlg.EdPasswort->geometry().bottom());
    QVERIFY(dlg.BtnUebernehmen->geometry().bottom() < dlg.height());
    // Kept to show later that the dialog grows when the two extra fields appear.
    const int loginHeight = dlg.height();

    typeInto(dlg.EdLogin, "Meier");
    typeInto(dlg.EdPasswort, "Geheim");
    // No users were added to this database. Switching to the change mode therefore depends on the
    // typed text alone; name and old password are checked when the change is submitted.
    QTest::mouseClick(dlg.BtnAendern, Qt::LeftButton);
    QVERIFY(dlg.changeMode());
    QCOMPARE(dlg.LPasswort->text(), QString("Altes Kennwort:"));
    QCOMPARE(dlg.LPasswortNeu->text(), QString("Neues Kennwort:"));
    QCOMPARE(dlg.LBestaetigen->text(), QString("Kennwort bestätigen:"));
    QVERIFY(dlg.EdPasswortneu->isVisible());
    QVERIFY(dlg.EdBestaetigen->isVisible());
    QVERIFY(!dlg.BtnAendern->isVisible());
    QVERIFY(!dlg.BtnUebernehmen->isEnabled());
    // The old password was typed before the switch, so the focus goes straight to the new one.
    QCOMPARE(dlg.focusWidget(), dlg.EdPasswortneu);
    QVERIFY(dlg.height() > loginHeight);
    QVERIFY(dlg.BtnUebernehmen->geometry().top() > dlg.EdBestaetigen->geometry().bottom());
    QVERIFY(dlg.BtnUebernehmen->geometry().bottom() < dlg.height());

    typeInto(dlg.EdPasswortneu, "Neu");
    // One of the two new fields is not enough; the button waits for the confirmation as well.
    QVERIFY(!dlg.BtnUebernehmen->isEnabled());
    typeInto(dlg.EdBestaetigen, "Neu");
    QVERIFY(dlg.BtnUebernehmen->isEnabled());
}

void TestPassWortDlg::changePassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("neu");
    QTest::addColumn<QString>("bestaetigt");
    // In these rows 15 reports the change, 13 a wrong old password and 14 a confirmation that
    // differs.
    QTest::addColumn<int>("message");   // catalogue B
    QTest::addColumn<QString>("focused"); // when the dialog stays open
    // The password in clear text that must match the database afterwards: the new one after a
    // change, the old one after a refusal.
    QTest::addColumn<QString>("stored");
    QTest::newRow("changed, name and old password in other case")
        << "MEIER" << "geheim" << "Neu1" << "Neu1" << 15 << "" << "Neu1";
    QTest::newRow("wrong old password") << "Meier" << "Falsch" << "Neu1" << "Neu1" << 13 << "EdPasswort" << "Geheim";
    QTest::newRow("server default password as old one")
        << "Meier" << "masterkey" << "Neu1" << "Neu1" << 13 << "EdPasswort" << "Geheim";
    // Logging in ignores case, but the confirmation must repeat the new password exactly: "Neu1"
    // and "neu1" do not agree.
    QTest::newRow("confirmation in other case") << "Meier" << "Geheim" << "Neu1" << "neu1" << 14 << "EdBestaetigen"
                                                << "Geheim";
}

void TestPassWortDlg::changePassword()
{
    QFETCH(QString, name);
    QFETCH(QString, alt);
    QFETCH(QString, neu);
    QFETCH(QString, bestaetigt);
    QFETCH(int, message);
    QFETCH(QString, focused);
    QFETCH(QString, stored);
    ShownLogin shown;
    TPassWortDlg &dlg = *shown.dlg;
    shown.type(name, alt);
    QTest::mouseClick(dlg.BtnAendern, Qt::LeftButton);
    typeInto(dlg.EdPasswortneu, neu);
    typeInto(dlg.EdBestaetigen, bestaetigt);
    // Key_Enter is the key of the number pad; login covers Key_Return. Both have to submit.
    QTest::keyClick(dlg.EdBestaetigen, Qt::Key_Enter);

    QCOMPARE(shown.recorder.texts(), QStringList{MessBenText(message)});
    // Goes through matches instead of comparing strings, since a changed password is stored as a
    // salted hash whose text cannot be foretold.
    QVERIFY(PasswordHash::matches(storedPassword(shown.tdb.db(), 2), stored));
    if (message == 15) {
        QVERIFY(PasswordHash::isHash(storedPassword(shown.tdb.db(), 2)));
        QCOMPARE(shown.recorder.messages[0].type, MsgType::Information);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // A successful change is also a login: the dialog closes and the user variables are set
        // without a second entry.
        QCOMPARE(AktBenId, 2);
        QCOMPARE(AktSegId, 3);
        QCOMPARE(AktPerNr, QString("042"));
        QVERIFY(LoginCheck(shown.tdb.db()).login("Meier", "NEU1"));
        // The old password must stop working as soon as the new one is stored.
        QVERIFY(!LoginCheck(shown.tdb.db()).login("Meier", "Geheim"));
    } else {
        QCOMPARE(shown.recorder.messages[0].type, MsgType::Error);
        QVERIFY(dlg.isVisible());
        QCOMPARE(::focused(dlg), focused);
        QCOMPARE(AktBenId, -1);
        // The release of the Enter that closed the box reaches the field it focused: the box
        // does not come back.
        QTest::keyRelease(dlg.focusWidget(), Qt::Key_Enter);
        QCOMPARE(shown.recorder.texts(), QStringList{MessBenText(message)});
    }
}

// ---- PasswortLesen -----------------------------------------------------------------------

class TestPasswortLesen : public QObject
{
    Q_OBJECT

private slots:
    void withoutDialog_data();
    void withoutDialog();
    void throughDialog_data();
    void throughDialog();
};

void TestPasswortLesen::withoutDialog_data()
{
    QTest::addColumn<bool>("loginModus");
    QTest::addColumn<bool>("user1");
    QTest::addColumn<QString>("par19"); // "-" no row
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("benName");
    QTest::addColumn<int>("benId");
    QTest::addColumn<int>("segId");
    QTest::addColumn<QString>("perNr");
    QTest::addColumn<bool>("relogin");
    // Without login mode the program runs as user 1 in group 1 with personnel number 999.
    // Parameter 19 replaces the displayed name; when it is empty or missing, the name of user 1 is
    // shown.
    QTest::newRow("no login mode, parameter 19")
        << false << true << "Technik AG" << "Benutzer : Technik AG" << "Technik AG" << 1 << 1 << "999" << true;
    QTest::newRow("no login mode, parameter 19 empty")
        << false << true << "" << "Benutzer : Sysadmin" << "Sysadmin" << 1 << 1 << "999" << true;
    QTest::newRow("no login mode, no parameter 19")
        << false << true << "-" << "Benutzer : Sysadmin" << "Sysadmin" << 1 << 1 << "999" << true;
    // Even with user 1 deleted the ids are set to 1. The name stays empty and the status line says
    // "Unbekannt", parameter 19 notwithstanding.
    QTest::newRow("no login mode, no user 1")
        << false << false << "Technik AG" << "Benutzer : Unbekannt" << "" << 1 << 1 << "999" << true;
    // The name from the environment matches a user exactly, so he is logged in without a dialog.
    // This is the one row that expects logging in again to be disabled.
    QTest::newRow("system login") << true << true << "Technik AG" << "Benutzer : Meier" << "Meier" << 2 << 3 << "042"
                                  << false;
}

void TestPasswortLesen::withoutDialog()
{
    QFETCH(bool, loginModus);
    QFETCH(bool, user1);
    QFETCH(QString, par19);
    QFETCH(QString, status);
    QFETCH(QString, benName);
    QFETCH(int, benId);
    QFETCH(int, segId);
    QFETCH(QString, perNr);
    QFETCH(bool, relogin);
    Globals globals;
    TestDatabase tdb;
    insertUsers(tdb.db());
    if (!user1)
        tdb.db().exec("delete from BenDaten where Ben_Id = ?", {1});
    if (par19 == "-")
        tdb.db().exec("delete from SysDaten where Sys_Id = ?", {19});
    else
        tdb.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {par19, 19});
    LoginModus = loginModus;
    // Set for all rows, together with a valid system user. The rows without login mode still
    // expect user 1, which shows that LoginModus is decided first.
    SystemLogin = true;
    qputenv("USER", "Meier");
    // Starts as true, so the false expected for the system login must really have been written;
    // throughDialog starts from false for the opposite reason.
    bool reloginEnabled = true;
    QCOMPARE(PasswortLesen(tdb.db(), nullptr, &reloginEnabled), status);
    QCOMPARE(AktBenId, benId);
    QCOMPARE(AktSegId, segId);
    QCOMPARE(AktPerNr, perNr);
    QCOMPARE(AktBenName, benName);
    QCOMPARE(reloginEnabled, relogin);
}

void TestPasswortLesen::throughDialog_data()
{
    QTest::addColumn<bool>("systemLogin");
    QTest::addColumn<QString>("name");     // typed; empty: the dialog is cancelled
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("benId");
    QTest::newRow("cancelled") << false << "" << "Benutzer : Unbekannt" << -1;
    QTest::newRow("system name only in other case, cancelled") << true << "" << "Benutzer : Unbekannt" << -1;
    QTest::newRow("logged in") << false << "mÜller" << "Benutzer : Müller" << 3;
}

void TestPasswortLesen::throughDialog()
{
    QFETCH(bool, systemLogin);
    QFETCH(QString, name);
    QFETCH(QString, status);
    QFETCH(int, benId);
    Globals globals;
    TestDatabase tdb;
    insertUsers(tdb.db());
    tdb.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {"Technik AG", 19});
    LoginModus = true;
    SystemLogin = systemLogin;
    // The stored name begins with a capital. Because byName is exact, the system login finds
    // nobody and the dialog opens even with systemLogin set.
    qputenv("USER", "meier");
    AktBenId = 2; // a re-login starts from the user logged in before
    MessageRecorder recorder;
    int modulWhileOpen = 0;
    bool reloginEnabled = false;
    QString read;
    // A case that went wrong leaves the dialog open: it is closed, and the checks then fail.
    opens<TPassWortDlg>([&] { read = PasswortLesen(tdb.db(), nullptr, &reloginEnabled); }, [&](TPassWortDlg &dlg) {
        // Taken while the dialog is open, because PasswortLesen returns only after it has closed.
        // Globals started the value at 0, and 1 is expected.
        modulWhileOpen = AktModul;
        if (name.isEmpty()) {
            QTest::mouseClick(dlg.BtnAbbrechen, Qt::LeftButton);
            return;
        }
        typeInto(dlg.EdLogin, name);
        typeInto(dlg.EdPasswort, "straße1");
        QTest::mouseClick(dlg.BtnUebernehmen, Qt::LeftButton);
    });
    QCOMPARE(read, status);
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(modulWhileOpen, 1);
    // For the cancelled rows this is -1: the user 2 who was logged in before must not remain in
    // place.
    QCOMPARE(AktBenId, benId);
    QCOMPARE(AktBenName, benId > 0 ? QString("Müller") : QString());
    QVERIFY(reloginEnabled);
}

// ---- the auxiliary form ------------------------------------------------------------------

namespace {

QImage filled(QColor color)
{
    QImage image(TFmBldDlg::IconSize, TFmBldDlg::IconSize, QImage::Format_RGB32);
    image.fill(color);
    image.setPixel(0, 0, qRgb(255, 255, 255)); // white corner: transparent in the lists
    return image;
}

// The image format is derived from the file's suffix, so "_000.BMP" and "_017.bmp" both become BMP
// and "_020.png" becomes PNG.
void writeBitmap(const QString &path, QColor color)
{
    QVERIFY(filled(color).save(path, QFileInfo(path).suffix().toUpper().toLatin1()));
}

// Samples a pixel away from the white corner that filled sets, so the result is the fill colour.
QColor centre(const QPixmap &pm)
{
    return pm.toImage().pixelColor(8, 8);
}

// Answers in the order of the ids passed in, so the result can be compared with a list written in
// the same order.
QList<int> icoFilIds(Db &db, const QList<int> &ids)
{
    QList<int> out;
    for (int id : ids)
        out << db.value("select Ico_FilId from IcoDaten where Ico_Id = ?", {id}).toInt();
    return out;
}

} // namespace

class TestFmBldDlg : public QObject
{
    Q_OBJECT

private slots:
    void noBitmapFolder();
    void iconTablePrepared();
    void fullIconTableIsLeftAlone();
    void ladeLas_data();
    void ladeLas();
    void formFont_data();
    void formFont();
    void scratchTreeSorted();
};

void TestFmBldDlg::noBitmapFolder()
{
    Globals globals;
    TestDatabase tdb;
    PfadDB = globals.folder();
    // The folder exists and holds icon 17, but no icon 0, the one the others fall back on. The
    // table must then stay empty and the form load nothing beyond its fixed images.
    QDir(PfadDB).mkdir("BitMap");
    writeBitmap(PfadDB + "/BitMap/_017.bmp", Qt::red);
    TFmBldDlg fm(tdb.db());
    QCOMPARE(fm.StartImage, TFmBldDlg::FixedImageCount);
    QCOMPARE(fm.IlAtpTree.count(), TFmBldDlg::FixedImageCount);
    QCOMPARE(fm.IL1.count(), 0);
    QCOMPARE(tdb.db().value("select count(*) from IcoDaten").toInt(), 0);
}

void TestFmBldDlg::iconTablePrepared()
{
    Globals globals;
    TestDatabase tdb;
    PfadDB = globals.folder();
    QDir(PfadDB).mkdir("bitmap"); // the folder's name in another case
    const QString dir = PfadDB + "/bitmap/";
    writeBitmap(dir + "_000.BMP", Qt::green);
    writeBitmap(dir + "_017.bmp", Qt::red);
    writeBitmap(dir + "_18.bmp", Qt::blue); // two digits: no icon file
    // The name fits the pattern but the content is no image. Icon 19 must be handled like one
    // without a file.
    QFile broken(dir + "_019.bmp");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("kein Bild");
    broken.close();

    TFmBldDlg fm(tdb.db());
    QCOMPARE(tdb.db().value("select count(*) from IcoDaten").toInt(), 1000);
    QCOMPARE(tdb.db().value("select min(Ico_Id) || '-' || max(Ico_Id) from IcoDaten").toString(), QString("0-999"));
    QCOMPARE(tdb.db().value("select Ico_Name from IcoDaten where Ico_Id = 500").toString(), QString("Standard"));
    // An icon with a readable file of its own points to its own number, here 17. The others point
    // to 0: 18 because its file name has two digits, 19 because its file cannot be read.
    QCOMPARE(icoFilIds(tdb.db(), {0, 17, 18, 19}), (QList<int>{0, 17, 0, 0}));
    QCOMPARE(fm.IL1.count(), 1000);
    // The tree's list begins with the fixed images and continues with the thousand icons, so icon
    // n is at StartImage + n, while in IL1 it is at n.
    QCOMPARE(fm.IlAtpTree.count(), fm.StartImage + 1000);
    QCOMPARE(centre(fm.IL1.image(17)), QColor(Qt::red));
    // Icon 18 has no usable file and therefore shows the green picture of icon 0.
    QCOMPARE(centre(fm.IL1.image(18)), QColor(Qt::green));
    QCOMPARE(centre(fm.IlAtpTree.image(fm.StartImage + 17)), QColor(Qt::red));
    // The white corner pixel has become transparent, as filled prepares it.
    QCOMPARE(fm.IL1.image(17).toImage().pixelColor(0, 0).alpha(), 0);
    QCOMPARE(fm.IlAtpTree.overlays, (std::array<int, 4>{5, 17, 27, 28}));
    // Overlay 1 (image 17) marks a corner of the node's image and leaves the rest.
    const QImage plain = fm.IlAtpTree.image(fm.StartImage + 18).toImage();
    const QImage marked = fm.IlAtpTree.withOverlay(fm.StartImage + 18, 1).toImage();
    QCOMPARE(marked.pixelColor(8, 8), plain.pixelColor(8, 8));
    // This pixel lies in the corner the overlay covers, unlike the one compared before it.
    QVERIFY(marked.pixelColor(12, 12) != plain.pixelColor(12, 12));

    // The icon picker's reload takes a file added meanwhile.
    writeBitmap(dir + "_020.png", Qt::blue);
    // Icon 20 was created with a 0 as its file number. The reload finds the new file, changes the
    // row and replaces the picture in place, so the count below stays the same.
    fm.BitmapReload();
    QCOMPARE(icoFilIds(tdb.db(), {20}), QList<int>{20});
    QCOMPARE(centre(fm.IlAtpTree.image(fm.StartImage + 20)), QColor(Qt::blue));
    QCOMPARE(fm.IlAtpTree.count(), fm.StartImage + 1000);
}

void TestFmBldDlg::fullIconTableIsLeftAlone()
{
    Globals globals;
    TestDatabase tdb;
    PfadDB = globals.folder();
    QDir(PfadDB).mkdir("BitMap");
    writeBitmap(PfadDB + "/BitMap/_000.bmp", Qt::green);
    writeBitmap(PfadDB + "/BitMap/_017.bmp", Qt::red);
    QByteArray yellow;
    QBuffer buffer(&yellow);
    buffer.open(QIODevice::WriteOnly);
    filled(Qt::yellow).save(&buffer, "BMP");
    // Fills the complete range 0 to 999 with yellow pictures and file number 0, although files for
    // 0 and 17 exist. One transaction covers the thousand inserts.
    tdb.db().transaction([&](Tx &tx) {
        for (int id = 0; id < 1000; ++id)
            tx.exec("insert into IcoDaten (Ico_Id, Ico_FilId, Ico_Name, Ico_Bild) values (?, ?, ?, ?)",
                    {id, 0, "Standard", yellow});
    });
    TFmBldDlg fm(tdb.db());
    QCOMPARE(icoFilIds(tdb.db(), {17}), QList<int>{0});
    QCOMPARE(fm.IL1.count(), 1000);
    // Yellow and not red: with a full table the picture comes from the database, and the file in
    // the folder is not consulted.
    QCOMPARE(centre(fm.IlAtpTree.image(fm.StartImage + 17)), QColor(Qt::yellow));
    QCOMPARE(fm.IlAtpTree.overlays, (std::array<int, 4>{5, 17, 27, 28}));
}

void TestFmBldDlg::ladeLas_data()
{
    QTest::addColumn<int>("lagId");
    QTest::addColumn<QString>("lasIds");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<double>("anzahl");
    QTest::addColumn<QString>("output");
    // Stock entry 7: location 4 has no storage place (no name), the others in name order
    // 3 Archiv, 7 Keller, 12 Regal B.
    QTest::newRow("no list: by name") << 7 << "" << QList<int>{4, 3, 7, 12} << 5.5 << "Archiv; Keller; Regal B; ";
    // Listed locations come first in the order of the list, here 12 and 7. The rest follows by
    // name, and location 4 without a name sorts before "Archiv".
    QTest::newRow("listed first") << 7 << "12;7;" << QList<int>{12, 7, 4, 3} << 5.5 << "Regal B; Keller; Archiv; ";
    // A number counts once a semicolon ends it. The trailing 3 is ignored, so the order equals
    // that of the row before.
    QTest::newRow("text after the last separator") << 7 << "12;7;3" << QList<int>{12, 7, 4, 3} << 5.5
                                                   << "Regal B; Keller; Archiv; ";
    // Location 3 is the tenth entry of the list; the others are unknown numbers. It must still
    // precede the unlisted ones, which an ordering by rank written as text, with "10" before "2",
    // could get wrong.
    QTest::newRow("tenth listed still before the others")
        << 7 << "91;92;93;94;95;96;97;98;99;3;" << QList<int>{3, 4, 7, 12} << 5.5 << "Archiv; Keller; Regal B; ";
    QTest::newRow("no locations") << 99 << "12;" << QList<int>{} << 0.0 << "";
}

void TestFmBldDlg::ladeLas()
{
    QFETCH(int, lagId);
    QFETCH(QString, lasIds);
    QFETCH(QList<int>, order);
    QFETCH(double, anzahl);
    QFETCH(QString, output);
    Globals globals;
    TestDatabase tdb;
    Db &db = tdb.db();
    for (const QVariantList &lao : QList<QVariantList>{{1, "Regal B"}, {2, "Keller"}, {3, "Archiv"}})
        db.exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (?, ?)", lao);
    // The columns are location id, stock entry, storage place and quantity. For entry 7 the sum is
    // 5.0 - 2.0 + 1.5 + 1.0 = 5.5: negative stock is subtracted and the location without a place
    // still counts. Location 20 belongs to entry 8 and must not appear.
    for (const QVariantList &las : QList<QVariantList>{{12, 7, 1, 5.0}, {7, 7, 2, -2.0}, {3, 7, 3, 1.5},
                                                       {4, 7, QVariant(), 1.0}, {20, 8, 1, 9.0}})
        db.exec("insert into LasDaten (Las_Id, Las_LagId, Las_LaoId, Las_Bestand) values (?, ?, ?, ?)", las);
    // Points to the empty temporary folder, so the form is built without icon files.
    PfadDB = globals.folder();
    TFmBldDlg fm(db);
    const LasResult r = fm.LadeLas(lagId, lasIds);
    QList<int> ids;
    for (const LasRow &row : r.rows)
        ids << row.Las_Id;
    QCOMPARE(ids, order);
    QCOMPARE(r.Anzahl, anzahl);
    QCOMPARE(r.OutputStr, output);
}

void TestFmBldDlg::formFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("shown"); // acceptable installed families
    QTest::newRow("default") << "Segoe UI" << 10 << QStringList{"Segoe UI", "Selawik", "Liberation Sans"};
    QTest::newRow("installed family") << "DejaVu Serif" << 12 << QStringList{"DejaVu Serif"};
    // The requested name is not installed, so the text has to be drawn in a substitute. The
    // widget's font still reports the requested name; the family really used comes from QFontInfo.
    QTest::newRow("unknown family") << "Gibt Es Nicht" << 9 << QStringList{"Liberation Sans"};
}

void TestFmBldDlg::formFont()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QStringList, shown);
    Globals globals;
    FormFontName = name;
    FormFontSize = size;
    QWidget form;
    auto *label = new QLabel("Bezeichnung:", &form);
    // Bold is set on the label alone, to show that InitFormFont changes family and size but keeps
    // the style.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Field and button sit one level deeper than the label, so the font has to reach more than the
    // form's direct children.
    auto *panel = new QWidget(&form);
    auto *edit = new QLineEdit(panel);
    auto *button = new QPushButton("Ok", panel);
    auto *tree = new QTreeWidget(&form);
    auto *grid = new QTableWidget(&form);
    auto *list = new QListWidget(&form);
    // Table and list have a font of their own and must keep it, while the tree widget, which has
    // none, takes the form's.
    const QFont own("DejaVu Sans Mono", 7);
    grid->setFont(own);
    list->setFont(own);

    TFmBldDlg::InitFormFont(&form);
    for (QWidget *w : QList<QWidget *>{&form, label, edit, button, tree}) {
        QCOMPARE(w->font().family(), name);
        QCOMPARE(w->font().pointSize(), size);
        QVERIFY2(shown.contains(QFontInfo(w->font()).family()), qPrintable(QFontInfo(w->font()).family()));
    }
    QVERIFY(label->font().bold());
    QVERIFY(!edit->font().bold());
    QCOMPARE(grid->font(), own);
    QCOMPARE(list->font(), own);
}

void TestFmBldDlg::scratchTreeSorted()
{
    const QLocale previous = FmtSettings;
    // The locale is in force only while the tree is constructed. The sorting below happens after
    // it was put back, so the tree has to take its sort rules from it on construction.
    FmtSettings = QLocale(QLocale::German, QLocale::Switzerland);
    ScratchTree tk;
    FmtSettings = previous;
    // Without a number the caption is the name alone; the separator ~ appears only between two
    // parts.
    QCOMPARE(ScratchTree::caption("", "Pumpe"), QString("Pumpe"));
    QCOMPARE(ScratchTree::caption("P-01", "Pumpe"), QString("P-01~Pumpe"));
    // The first argument is the handle of the parent node, -1 for the top. It is separate from the
    // ids inside the node: here the parent id is 1, though the tree has no such node.
    const int top = tk.add(-1, {10, 1, 5, "A~Anlage"});
    const int lueftung = tk.add(top, {12, 10, -1, "Lüftung"});
    tk.add(top, {11, 10, 3, "Heizung"});
    tk.add(top, {13, 10, 3, "ablauf"});
    tk.add(lueftung, {14, 12, 7, "Zuluft"});
    tk.add(lueftung, {15, 12, 7, "Abluft"});
    QStringList captions;
    for (int h : tk.preOrder())
        captions << tk.node(h).caption;
    // Siblings are sorted without regard to case, so "ablauf" comes before "Heizung", and a node
    // is followed by its children before its next sibling: "Abluft" and "Zuluft" come directly
    // after "Lüftung".
    QCOMPARE(captions, (QStringList{"A~Anlage", "ablauf", "Heizung", "Lüftung", "Abluft", "Zuluft"}));
    QCOMPARE(tk.node(tk.find(15)).parentId, 12);
    // parent returns a handle as add gave it out, whereas parentId in the line before is the id
    // stored in the node.
    QCOMPARE(tk.parent(tk.find(15)), lueftung);
    tk.clear();
    QVERIFY(tk.isEmpty());
    QCOMPARE(tk.find(10), -1);
    // A cleared tree is filled again, as each printout fills it: the new nodes sort by their
    // own captions, not by those of the nodes that held their handles before.
    const int neu = tk.add(-1, {20, 1, 5, "Zentrale"});
    tk.add(neu, {21, 20, 3, "Heizung"});
    tk.add(neu, {22, 20, 3, "Zuluft"});
    captions.clear();
    for (int h : tk.preOrder())
        captions << tk.node(h).caption;
    QCOMPARE(captions, (QStringList{"Zentrale", "Heizung", "Zuluft"}));
}

// Runs the four test classes in one program. They are declared in a source file, so the moc output
// is included below to supply their meta-object code.
VEXA_TEST_MAIN(TestLoginCheck, TestPassWortDlg, TestPasswortLesen, TestFmBldDlg)
#include "tst_login.moc"
