/*
 * Runs one command of the tool vexa-db on one database. parseArguments turns the words of the call
 * into Options, a refusal or neither, and main goes by the first option set; a call that passes
 * all those tests creates a database and fills it step by step. Commands on an existing database
 * get their connection from one lambda that first checks that it is the program's, except
 * statistics and upgrade, for which SiteRepair connects by itself. Refusals and wrong arguments
 * end with exit code 2, failed work or a check with findings with 1.
 */
#include "Db.h"
#include "DemoDocuments.h"
#include "KeptSumTables.h"
#include "ProgramDatabase.h"
#include "ProgramRights.h"
#include "Refusal.h"
#include "RepairLock.h"
#include "ScaleGenerator.h"
#include "SchemaBuilder.h"
#include "ServerReach.h"
#include "SiteLogin.h"
#include "SiteRepair.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

int usage()
{
    QTextStream(stderr) << "Aufruf: vexa-db create DATEI|HOST:PFAD [--demo] [--scale N] [--no-statistics]\n"
                           "  --demo           mit dem Demo-Datenbestand\n"
                           "  --scale N        dazu ein generierter Standort für Benchmarks, N-mal 10 000 Aggregate\n"
                           "  --no-statistics  ohne Indexstatistik, wie ein Standort, der von leer an gewachsen ist\n"
                           "       vexa-db statistics DATEI|HOST:PFAD\n"
                           "  baut die mitgeführten Summen, die von ihren Zeilen abweichen, aus den Zeilen neu auf,\n"
                           "  fasst sie zusammen und berechnet die Statistik jedes Index neu\n"
                           "  (im laufenden Betrieb, nach jeder Sicherung; die Indexstatistik nur als Eigentümer\n"
                           "  der Datenbank oder Administrator); läuft schon eine Reparatur, wartet dieser Aufruf,\n"
                           "  bis sie endet\n"
                           "       vexa-db upgrade DATEI|HOST:PFAD\n"
                           "  legt die Tabellen der mitgeführten Summen an, die einer älteren Datenbank fehlen,\n"
                           "  gibt den Benutzern des Programms die Rechte darauf und berechnet sie aus den Daten\n"
                           "  (als Eigentümer der Datenbank, während kein Arbeitsplatz mit ihr verbunden ist)\n"
                           "       vexa-db login DATEI|HOST:PFAD on|off\n"
                           "  schaltet das Anmelden mit Benutzername und Kennwort (Login-Modus) ein oder aus;\n"
                           "  eingeschaltet wird er nur, wenn sich jemand anmelden kann, der Benutzer verwalten darf\n"
                           "       vexa-db password DATEI|HOST:PFAD\n"
                           "  setzt das Kennwort des Administrators Sysadmin (fragt zweimal; ohne Terminal\n"
                           "  liest es eine Zeile der Standardeingabe)\n"
                           "       vexa-db documents DATEI|HOST:PFAD ORDNER\n"
                           "  legt die Dateien der Dokumentlinks des Demo-Datenbestands in ORDNER an (jede vierte\n"
                           "  fehlt absichtlich) und trägt ORDNER als Dokumenteverzeichnis ein\n"
                           "       vexa-db grant DATEI|HOST:PFAD BENUTZER\n"
                           "  gibt dem Datenbankbenutzer BENUTZER die Rechte, die das Programm braucht\n"
                           "       vexa-db check DATEI|HOST:PFAD\n"
                           "  prüft, ob dieser Arbeitsplatz die Datenbank erreicht und alles lesen darf\n"
                           "  (als der Benutzer in ISC_USER und ISC_PASSWORD) und ob jede mitgeführte Summe\n"
                           "  ihren Zeilen gleich ist; nennt jede, die abweicht, und jede Tabelle, die fehlt\n"
                           "  (dann mit Exit-Code 1)\n";
    return 2;
}

// The work orders of a generated site, about 540,000 per factor, keep their ids within the
// integers the schema gives them.
constexpr double MaxScale = 1000;

// A call sets the field of one command, and main tests them one after another. An empty
// `documents` or `grantee` means that the command was not given, which is why parseArguments
// refuses a blank folder.
struct Options
{
    QString target;
    bool demo = false;
    std::optional<double> scale;
    // Three states: no login command, switch on, switch off.
    std::optional<bool> loginModus;
    bool administratorPassword = false;
    QString documents;
    QString grantee;
    bool check = false;
    bool statistics = true;
    bool statisticsOnly = false;
    bool upgrade = false;
    // Tells targetRefusal that the file must not exist yet; main does not ask for it, as creating
    // is what remains there.
    bool create = false;
};

// A command as called: its options, or what is wrong with its arguments in the words of
// the one who typed them; neither for a call the usage does not know.
struct Call
{
    std::optional<Options> options;
    QString refusal;
};

Call refused(const QString &why)
{
    return {std::nullopt, why};
}

// What is wrong with the database named for a command, found before anything is opened or
// created: a local file must be there, or, to be created, must not be there yet in a folder
// that is. A database on a server is the server's to find.
QString targetRefusal(const QString &target, bool create)
{
    if (target.trimmed().isEmpty())
        return QStringLiteral("Es ist keine Datenbank angegeben.");
    // A path on a server cannot be looked up from here, so the file tests below would judge it
    // wrongly.
    if (ServerReach::serverOf(target))
        return {};
    const QFileInfo file(target);
    if (create) {
        if (file.exists())
            return QStringLiteral("%1 gibt es schon; vexa-db create legt nur eine neue Datenbank an.").arg(target);
        // For neu/site.fdb the folder neu must be there; a bare site.fdb belongs to the current
        // folder.
        if (!file.dir().exists())
            return QStringLiteral("Den Ordner %1 gibt es nicht.").arg(QDir::toNativeSeparators(file.path()));
        return {};
    }
    // Asked before exists(), which is true for a folder too.
    if (file.isDir())
        return QStringLiteral("%1 ist ein Ordner, keine Datenbank.").arg(target);
    if (!file.exists())
        return QStringLiteral("Die Datenbank %1 gibt es nicht.").arg(target);
    return {};
}

// Each branch tests the name together with the number of words, command and target included:
// login, a target and on make 3. A known command with a wrong number of words therefore falls to
// the last branch and gets the usage, while a wrong value in the right place gets a refusal that
// says what is wrong.
Call parseArguments(const QStringList &args)
{
    if (args.isEmpty())
        return {};
    const QString &command = args[0];
    Options o;
    o.target = args.value(1);
    if (command == QLatin1String("login") && args.size() == 3) {
        if (args[2] != QLatin1String("on") && args[2] != QLatin1String("off"))
            return refused(QStringLiteral("Der Login-Modus wird mit on oder off geschaltet, nicht mit \"%1\".").arg(args[2]));
        o.loginModus = args[2] == QLatin1String("on");
    } else if (command == QLatin1String("documents") && args.size() == 3) {
        if (args[2].trimmed().isEmpty())
            return refused(QStringLiteral("Es ist kein Ordner für die Dokumente angegeben."));
        o.documents = args[2];
    } else if (command == QLatin1String("grant") && args.size() == 3) {
        if (const QString refusal = ProgramRights::userNameRefusal(args[2]); !refusal.isEmpty())
            return refused(refusal);
        o.grantee = args[2];
    } else if (command == QLatin1String("password") && args.size() == 2) {
        o.administratorPassword = true;
    } else if (command == QLatin1String("check") && args.size() == 2) {
        o.check = true;
    } else if (command == QLatin1String("statistics") && args.size() == 2) {
        o.statisticsOnly = true;
    } else if (command == QLatin1String("upgrade") && args.size() == 2) {
        o.upgrade = true;
    } else if (command == QLatin1String("create") && args.size() >= 2) {
        o.create = true;
        for (qsizetype i = 2; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--demo")) {
                o.demo = true;
            } else if (args[i] == QLatin1String("--scale") && i + 1 < args.size()) {
                bool ok = false;
                // Steps on to the number, so the loop does not read it as an option. A --scale at
                // the end of the line fails the bound above and gets the usage.
                const double factor = args[++i].toDouble(&ok);
                // Written as negated comparisons because NaN fails every comparison and is caught
                // that way, where factor <= 0 would let it pass. 0.5 and 1000 are taken; 0, -1,
                // 1001 and inf are refused.
                if (!ok || !(factor > 0) || !(factor <= MaxScale))
                    return refused(QStringLiteral("--scale erwartet eine Zahl größer als 0 und höchstens %1, nicht \"%2\".")
                                       .arg(MaxScale)
                                       .arg(args[i]));
                o.scale = factor;
                o.demo = true;
            } else if (args[i] == QLatin1String("--no-statistics")) {
                o.statistics = false;
            } else {
                return {};
            }
        }
    } else {
        return {};
    }
    if (const QString refusal = targetRefusal(o.target, o.create); !refusal.isEmpty())
        return refused(refusal);
    return {o, {}};
}

QString passwordCommand(const QString &target)
{
    return QStringLiteral("vexa-db password %1").arg(target);
}

// Login mode is switched on only while somebody who keeps users could log in; the check and
// the switch run under the gate of every write that could take that way in away.
void switchLoginModus(Db &db, const QString &target, bool on)
{
    const QString value = on ? QStringLiteral("1") : QStringLiteral("0");
    db.retrying([&](Tx &tx) {
        SiteLogin::lockGate(tx);
        // Switching off needs no way in, so the test is made only for on.
        if (on && !SiteLogin::hasWayIn(tx)) {
            // Said as it stands: a site may be in login mode already, from before.
            const bool isOn = SiteLogin::loginModeOn(tx);
            throw Refusal{QStringLiteral("%1 niemand könnte sich anmelden, der Benutzer verwalten darf, denn %2. "
                                         "Setzen Sie %3das Kennwort des Administrators %4 mit \"%5\".")
                              .arg(isOn ? QStringLiteral("Der Login-Modus ist eingeschaltet, aber")
                                        : QStringLiteral("Der Login-Modus bleibt aus:"),
                                   SiteLogin::noWayIn(), isOn ? QString() : QStringLiteral("zuerst "),
                                   SiteLogin::administratorName(), passwordCommand(target))};
        }
        // A database without the row of this parameter reports 0 changed rows and gets it
        // inserted; both statements share the transaction of the check above.
        if (tx.exec(QStringLiteral("update SysDaten set Sys_ParWert = ? where Sys_Id = ?"),
                    {value, SiteLogin::LoginParameter})
            == 0)
            tx.exec(QStringLiteral("insert into SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) values (?, ?, ?)"),
                    {SiteLogin::LoginParameter, QStringLiteral("Anmelden mit Login"), value});
    });
    QTextStream(stdout) << (on ? "Login-Modus eingeschaltet.\n" : "Login-Modus ausgeschaltet.\n");
}

// One line as typed, without its line end; none at the end of the input.
std::optional<std::string> readLine()
{
    std::string line;
    // A last line without a line end still counts as a line; an empty line gives an empty string,
    // which is not the same as the end of the input.
    if (!std::getline(std::cin, line))
        return std::nullopt;
    // Input with Windows line ends leaves a carriage return here, which would otherwise become
    // part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The password of a line as the login dialog could take it. A line that no one could type
// there (bytes that are no UTF-8 text, a control character such as a NUL) is refused: its
// password could never be entered.
QString typedText(const std::string &line)
{
    // Stateless makes a sequence cut off at the end of the line an error; by default the decoder
    // would hold it back and wait for more bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The length is passed along, so a NUL in the middle does not end the text and reaches the
    // test below. Decoding happens with the assignment to QString, hence hasError() is asked only
    // afterwards.
    const QString text = utf8.decode(QByteArrayView(line.data(), qsizetype(line.size())));
    if (utf8.hasError())
        throw Refusal{QStringLiteral("Die Eingabe ist kein gültiger UTF-8-Text und lässt sich im Anmeldedialog nicht "
                                     "eingeben; das Kennwort bleibt, wie es war.")};
    // Covers U+0000 to U+001F and U+007F to U+009F. A tab is named as U+0009, an escape as U+001B.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            throw Refusal{QStringLiteral("Die Eingabe enthält ein Steuerzeichen (U+%1), das sich im Anmeldedialog nicht "
                                         "eingeben lässt; das Kennwort bleibt, wie es war.")
                              .arg(QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper())};
    return text;
}

// Asks on the terminal without showing what is typed.
std::optional<std::string> askHidden(const QString &prompt)
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios before{};
    const bool terminal = tcgetattr(STDIN_FILENO, &before) == 0;
    if (terminal) {
        termios hidden = before;
        // Only the echo goes; the terminal still collects a whole line, so backspace works while
        // typing.
        hidden.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also throws away unread input typed before the prompt, so it cannot slip into
        // the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    const std::optional<std::string> line = readLine();
    // Done before the result is looked at: echo left off would stay off in the shell after the
    // tool ends.
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    std::fputs("\n", stderr);
    return line;
}

// On a terminal the password is typed twice, unseen; a script hands it over as one line.
QString typedPassword()
{
    std::optional<std::string> passwort;
    if (isatty(STDIN_FILENO)) {
        passwort = askHidden(QStringLiteral("Neues Kennwort für %1: ").arg(SiteLogin::administratorName()));
        const std::optional<std::string> again =
            passwort ? askHidden(QStringLiteral("Kennwort wiederholen: ")) : std::nullopt;
        // If the input ends at the second prompt, `again` is empty and differs from any password,
        // so this counts as a mismatch.
        if (passwort && again != passwort)
            throw Refusal{QStringLiteral("Die beiden Eingaben stimmen nicht überein; das Kennwort bleibt, wie es war.")};
    } else {
        passwort = readLine();
    }
    // Holds for both ways of input: two empty entries agree above and are caught here. Blanks are
    // kept, so a password of spaces passes.
    if (!passwort || passwort->empty())
        throw Refusal{QStringLiteral("Es ist kein Kennwort eingegeben; das Kennwort bleibt, wie es war.")};
    return typedText(*passwort);
}

void setAdministratorPassword(Db &db)
{
    // Asked with the connection already open and checked, so nobody types a password for a
    // database that turns out to be the wrong one.
    const QString passwort = typedPassword();
    if (!SiteLogin::setAdministratorPassword(db, passwort))
        throw Refusal{QStringLiteral("Die Datenbank hat keinen Administrator (Benutzer 1); sie ist keine Datenbank "
                                     "des Programms.")};
    QTextStream(stdout) << "Das Kennwort des Administrators " << SiteLogin::administratorName()
                        << " ist gesetzt; er meldet sich mit dem Benutzernamen " << SiteLogin::administratorName()
                        << " an.\n";
}

// The rights are given by the first call in any case; `known` decides only about the warning. It
// has three states: empty when the server's user list could not be read, false when the user is
// not in it, true when he is, and then nothing more is said.
void grant(Db &db, const QString &user)
{
    const ProgramRights::Granted g = ProgramRights::grantTo(db, user);
    QTextStream out(stdout);
    out << "Der Datenbankbenutzer " << g.user << " hat die Rechte des Programms erhalten: " << g.tables << " Tabellen, "
        << g.views << " Sichten, " << g.procedures << " Prozeduren, " << g.generators << " Generatoren.\n";
    if (!g.known)
        out << "Achtung: die Liste der Benutzer des Datenbankservers ist nicht lesbar; ob es den Benutzer " << g.user
            << " gibt, ist nicht geprüft.\n";
    else if (!*g.known)
        out << "Achtung: der Datenbankserver kennt keinen Benutzer " << g.user
            << "; die Rechte gelten erst, wenn ein Benutzer dieses Namens angelegt ist.\n";
}

// Whether the database is reachable and readable, has every kept table, and every kept sum
// equal to its rows.
bool check(Db &db)
{
    const ProgramRights::Readable r = ProgramRights::readEverything(db);
    QTextStream out(stdout);
    out << "Verbindung in Ordnung: " << db.settings().designation << " als Datenbankbenutzer " << r.user << ", "
        << r.tables << " Tabellen und " << r.views << " Sichten lesbar.\n";
    // Missing tables are reported without stopping; the sums of the others are still compared.
    const QStringList lacking = KeptSums::missing(db);
    if (!lacking.isEmpty())
        out << KeptSums::missingText(lacking) << "\n";
    int differing = 0;
    for (const KeptSumTable &table : KeptSumTables::all()) {
        if (!KeptSums::present(table, lacking))
            continue;
        for (const KeptSumDrift &d : KeptSums::drift(db, table)) {
            out << "Abweichung: " << KeptSums::describe(table, d) << "\n";
            ++differing;
        }
    }
    if (differing == 0) {
        out << (lacking.isEmpty() ? "Jede mitgeführte Summe ist gleich ihren Zeilen.\n"
                                  : "Jede vorhandene mitgeführte Summe ist gleich ihren Zeilen.\n");
        // With one table missing and the rest in order no sum differs, yet the result is false and
        // the exit code 1.
        return lacking.isEmpty();
    }
    out << differing << " mitgeführte Summen weichen von ihren Zeilen ab; vexa-db statistics baut sie neu auf.\n";
    return false;
}

// What the user reads of a failure: a server that does not answer is named with its host and port.
QString failureText(const DbError &e, const QString &designation)
{
    // A connection lost with the outcome unknown keeps its own message: to say just that the
    // server cannot be reached would hide that the change may have been made.
    if (e.isConnectionLost() && !e.isOutcomeUnknown())
        return ServerReach::unreachableText(designation);
    if (RepairLock::openElsewhere(e))
        return QStringLiteral("Die Datenbank %1 ist von einem anderen Vorgang auf diesem Rechner geöffnet (dem Programm "
                              "oder einer Reparatur); versuchen Sie es wieder, wenn er beendet ist.")
            .arg(designation);
    return e.message();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Call call = parseArguments(app.arguments().mid(1));
    if (!call.refusal.isEmpty()) {
        QTextStream(stderr) << "vexa-db: " << call.refusal << "\n";
        return 2;
    }
    const auto &options = call.options;
    if (!options)
        return usage();

    try {
        // The Db lives as long as the statement that calls this, since the returned pointer is a
        // temporary there; no command may keep a reference to it beyond that.
        const auto opened = [&] {
            auto db = std::make_unique<Db>(DbSettings::fromEnvironment(options->target));
            ProgramDatabase::require(*db, options->target);
            return db;
        };
        if (options->loginModus) {
            switchLoginModus(*opened(), options->target, *options->loginModus);
            return 0;
        }
        if (options->administratorPassword) {
            setAdministratorPassword(*opened());
            return 0;
        }
        if (!options->grantee.isEmpty()) {
            grant(*opened(), options->grantee);
            return 0;
        }
        if (options->check)
            return check(*opened()) ? 0 : 1;
        if (options->statisticsOnly)
            return SiteRepair::statistics(DbSettings::fromEnvironment(options->target)) ? 0 : 1;
        // Gets settings, not a connection from opened(): a connection held here would be counted
        // as a foreign one and the upgrade refused.
        if (options->upgrade) {
            SiteRepair::upgrade(DbSettings::fromEnvironment(options->target));
            return 0;
        }
        if (!options->documents.isEmpty()) {
            const int written = layDownDemoDocuments(*opened(), options->documents);
            QTextStream(stdout) << written << " Demo-Dokumente angelegt.\n";
            return 0;
        }
        // No other command was given, so this is create. The order counts: the schema before the
        // rows, the sums and the index statistics once all rows are in.
        auto db = Db::create(DbSettings::fromEnvironment(options->target));
        SchemaBuilder builder(*db);
        builder.runFolder(QStringLiteral(":/schema"));
        if (options->demo)
            builder.runFolder(QStringLiteral(":/demo"));
        if (options->scale) {
            QTextStream out(stdout);
            QElapsedTimer timer;
            timer.start();
            ScaleGenerator(*db, *options->scale, [&](const QString &step, qint64 rows) {
                out << step << ": " << rows << " (" << timer.elapsed() / 1000 << " s)\n";
                out.flush();
            }).run();
        }
        SiteRepair::keepSums(*db);
        if (options->statistics)
            builder.computeIndexStatistics();
    } catch (const Refusal &r) {
        // Exit code 2 says the call was declined for a reason given in the text, 1 below that the
        // work itself failed.
        QTextStream(stderr) << "vexa-db: " << r.text << "\n";
        return 2;
    } catch (const DbError &e) {
        QTextStream(stderr) << "vexa-db: " << failureText(e, options->target) << "\n";
        return 1;
    } catch (const std::runtime_error &e) {
        QTextStream(stderr) << "vexa-db: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
