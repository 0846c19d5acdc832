#include "Db.h"
#include "DemoDocuments.h"
#include "KeptSumTables.h"
#include "ProgramRights.h"
#include "ScaleGenerator.h"
#include "SchemaBuilder.h"
#include "ServerReach.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <optional>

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
                           "  (als Eigentümer der Datenbank, im laufenden Betrieb; nach jeder Sicherung)\n"
                           "       vexa-db login DATEI|HOST:PFAD on|off\n"
                           "  schaltet das Anmelden mit Benutzername und Kennwort (Login-Modus) ein oder aus\n"
                           "       vexa-db documents DATEI|HOST:PFAD ORDNER\n"
                           "  legt die Dateien der Dokumentlinks des Demo-Datenbestands in ORDNER an (jede vierte\n"
                           "  fehlt absichtlich) und trägt ORDNER als Dokumenteverzeichnis ein\n"
                           "       vexa-db grant DATEI|HOST:PFAD BENUTZER\n"
                           "  gibt dem Datenbankbenutzer BENUTZER die Rechte, die das Programm braucht\n"
                           "       vexa-db check DATEI|HOST:PFAD\n"
                           "  prüft, ob dieser Arbeitsplatz die Datenbank erreicht und alles lesen darf\n"
                           "  (als der Benutzer in ISC_USER und ISC_PASSWORD) und ob jede mitgeführte Summe\n"
                           "  ihren Zeilen gleich ist; nennt jede, die abweicht (dann mit Exit-Code 1)\n";
    return 2;
}

struct Options
{
    QString target;
    bool demo = false;
    std::optional<double> scale;
    std::optional<bool> loginModus;
    QString documents;
    QString grantee;
    bool check = false;
    bool statistics = true;
    bool statisticsOnly = false;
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
    if (ServerReach::serverOf(target))
        return {};
    const QFileInfo file(target);
    if (create) {
        if (file.exists())
            return QStringLiteral("%1 gibt es schon; vexa-db create legt nur eine neue Datenbank an.").arg(target);
        if (!file.dir().exists())
            return QStringLiteral("Den Ordner %1 gibt es nicht.").arg(QDir::toNativeSeparators(file.path()));
        return {};
    }
    if (file.isDir())
        return QStringLiteral("%1 ist ein Ordner, keine Datenbank.").arg(target);
    if (!file.exists())
        return QStringLiteral("Die Datenbank %1 gibt es nicht.").arg(target);
    return {};
}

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
    } else if (command == QLatin1String("check") && args.size() == 2) {
        o.check = true;
    } else if (command == QLatin1String("statistics") && args.size() == 2) {
        o.statisticsOnly = true;
    } else if (command == QLatin1String("create") && args.size() >= 2) {
        o.create = true;
        for (qsizetype i = 2; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--demo")) {
                o.demo = true;
            } else if (args[i] == QLatin1String("--scale") && i + 1 < args.size()) {
                bool ok = false;
                const double factor = args[++i].toDouble(&ok);
                if (!ok || !(factor > 0) || !std::isfinite(factor))
                    return refused(QStringLiteral("--scale erwartet eine Zahl größer als 0, nicht \"%1\".").arg(args[i]));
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

// System parameter 200 switches the login; the program's settings dialog leaves it alone.
constexpr int LoginParameter = 200;
// User id 1 is the system's own administrator; logging in takes a user above it.
constexpr int SystemVerwalterId = 1;

void switchLoginModus(Db &db, bool on)
{
    const QString value = on ? QStringLiteral("1") : QStringLiteral("0");
    db.transaction([&](Tx &tx) {
        if (tx.exec(QStringLiteral("update SysDaten set Sys_ParWert = ? where Sys_Id = ?"), {value, LoginParameter}) == 0)
            tx.exec(QStringLiteral("insert into SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) values (?, ?, ?)"),
                    {LoginParameter, QStringLiteral("Anmelden mit Login"), value});
    });
    QTextStream out(stdout);
    out << (on ? "Login-Modus eingeschaltet.\n" : "Login-Modus ausgeschaltet.\n");
    if (on && db.value(QStringLiteral("select count(*) from BenDaten where Ben_Id > ?"), {SystemVerwalterId}).toInt() == 0)
        out << "Achtung: es gibt noch keinen Benutzer, der sich anmelden kann.\n";
}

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

// Whether the database is reachable and readable, and every kept sum equal to its rows.
bool check(Db &db)
{
    const ProgramRights::Readable r = ProgramRights::readEverything(db);
    QTextStream out(stdout);
    out << "Verbindung in Ordnung: " << db.settings().designation << " als Datenbankbenutzer " << r.user << ", "
        << r.tables << " Tabellen und " << r.views << " Sichten lesbar.\n";
    int differing = 0;
    for (const KeptSumTable &table : KeptSumTables::all())
        for (const KeptSumDrift &d : KeptSums::drift(db, table)) {
            out << "Abweichung: " << KeptSums::describe(table, d) << "\n";
            ++differing;
        }
    if (differing == 0) {
        out << "Jede mitgeführte Summe ist gleich ihren Zeilen.\n";
        return true;
    }
    out << differing << " mitgeführte Summen weichen von ihren Zeilen ab; vexa-db statistics baut sie neu auf.\n";
    return false;
}

// The sums the database keeps: where one differs from its rows, rebuilt from them; then
// folded, for they grow by a row for every change, and folded they hold one row per key and
// day, which is what the windows read fastest.
void keepSums(Db &db)
{
    for (const KeptSumTable &table : KeptSumTables::all()) {
        const int rebuilt = KeptSums::rebuild(db, table);
        if (rebuilt > 0)
            QTextStream(stdout) << table.table << ": " << rebuilt << " Summen aus ihren Zeilen neu aufgebaut.\n";
        KeptSums::fold(db, table);
    }
}

// What the user reads of a failure: a server that does not answer is named with its host and port.
QString failureText(const DbError &e, const QString &designation)
{
    if (e.isConnectionLost() && !e.isOutcomeUnknown())
        return ServerReach::unreachableText(designation);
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
        if (options->loginModus) {
            Db db(DbSettings::fromEnvironment(options->target));
            switchLoginModus(db, *options->loginModus);
            return 0;
        }
        if (!options->grantee.isEmpty()) {
            Db db(DbSettings::fromEnvironment(options->target));
            grant(db, options->grantee);
            return 0;
        }
        if (options->check) {
            Db db(DbSettings::fromEnvironment(options->target));
            return check(db) ? 0 : 1;
        }
        if (options->statisticsOnly) {
            Db db(DbSettings::fromEnvironment(options->target));
            QElapsedTimer timer;
            timer.start();
            keepSums(db);
            const int indexes = SchemaBuilder(db).computeIndexStatistics();
            QTextStream(stdout) << "Statistik von " << indexes << " Indizes neu berechnet (" << timer.elapsed() / 1000
                                << " s).\n";
            return 0;
        }
        if (!options->documents.isEmpty()) {
            Db db(DbSettings::fromEnvironment(options->target));
            const int written = layDownDemoDocuments(db, options->documents);
            QTextStream(stdout) << written << " Demo-Dokumente angelegt.\n";
            return 0;
        }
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
        keepSums(*db);
        if (options->statistics)
            builder.computeIndexStatistics();
    } catch (const DbError &e) {
        QTextStream(stderr) << "vexa-db: " << failureText(e, options->target) << "\n";
        return 1;
    } catch (const std::runtime_error &e) {
        QTextStream(stderr) << "vexa-db: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
