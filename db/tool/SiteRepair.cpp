/*
 * Rebuilds and folds the kept sums of a site's database and adds the tables for them that it
 * lacks. Both entry points hand their work as a lambda to repairAlone, which runs it under the
 * repair lock. The list from KeptSums::missing steers both: statistics leaves those tables out,
 * upgrade has them created and then computes the sums. What the user has to change first goes out
 * as a Refusal, a failed database call as a DbError.
 */
#include "SiteRepair.h"

#include "Db.h"
#include "KeptSumTables.h"
#include "ProgramDatabase.h"
#include "ProgramRights.h"
#include "Refusal.h"
#include "RepairLock.h"
#include "SchemaBuilder.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <ibase.h>

namespace SiteRepair {

namespace {

// Runs a repair of the kept sums on a database of the program while no other one runs,
// saying so when it waits. `opened` runs first, on the lock's connection.
void repairAlone(const DbSettings &settings, const std::function<void(Db &)> &repair,
                 const std::function<void(Db &)> &opened = {})
{
    RepairLock::run(
        settings,
        [] {
            QTextStream(stderr) << "vexa-db: Eine andere Reparatur der mitgeführten Summen läuft gerade, oder ein anderer "
                                   "Vorgang hat die Datenbank geöffnet; diese wartet, bis er endet.\n";
        },
        repair,
        [&](Db &lock) {
            ProgramDatabase::require(lock, settings.designation);
            if (opened)
                opened(lock);
        });
}

// The database user a connection works as, and the owner of the program's tables.
struct Users
{
    QString current;
    QString owner;
    bool administrator = false;
};

// One row of rdb$relations answers both questions: the owner of the table SYSDATEN stands for the
// owner of all the program's tables. The trim matters because Firebird pads the owner's name with
// blanks, and a padded name would not equal current_user.
Users usersOf(Db &db)
{
    const auto row = db.row(QStringLiteral("select trim(current_user), trim(current_role), trim(rdb$owner_name) "
                                           "from rdb$relations where rdb$relation_name = ?"),
                            {QStringLiteral("SYSDATEN")});
    Users u;
    if (!row)
        return u;
    u.current = row->at(0).toString();
    u.owner = row->at(2).toString();
    // One of three is enough: owner of the tables, SYSDBA, or the role RDB$ADMIN. current_role
    // names the active role, so that role counts only when the connection works in it.
    u.administrator = u.current == u.owner || u.current == QLatin1String("SYSDBA")
                      || row->at(1).toString() == QLatin1String("RDB$ADMIN");
    return u;
}

// How the administrator runs `command` of the tool: as the owner of the tables or as SYSDBA.
QString administratorCommand(const Users &u, const QString &command, const QString &designation)
{
    const QString who = u.owner == QLatin1String("SYSDBA")
                            ? QStringLiteral("als SYSDBA")
                            : QStringLiteral("als Eigentümer %1 oder als SYSDBA").arg(u.owner);
    // The three texts go in with one arg call, so a percent sign and digit inside the designation
    // are not taken for a further placeholder.
    return QStringLiteral("%1 (Name und Kennwort in ISC_USER und ISC_PASSWORD) mit dem Befehl \"vexa-db %2 %3\"")
        .arg(who, command, designation);
}

} // namespace

// With `lacking` empty every kept table is taken as present, so a caller that leaves it out must
// know that none is missing.
void keepSums(Db &db, const QStringList &lacking)
{
    for (const KeptSumTable &table : KeptSumTables::all()) {
        if (!KeptSums::present(table, lacking))
            continue;
        const int rebuilt = KeptSums::rebuild(db, table);
        if (rebuilt > 0)
            QTextStream(stdout) << table.table << ": " << rebuilt << " Summen aus ihren Zeilen neu aufgebaut.\n";
        KeptSums::fold(db, table);
    }
}

int otherAttachments(Db &db, qint64 ownAttachment)
{
    // Two connections are the tool's: current_connection runs this query, ownAttachment holds the
    // lock. With attachments 11 (lock), 12 (this one) and 15 (a workstation) the count is 1. A
    // null mon$system_flag counts as 0, so such an attachment is included.
    return db
        .value(QStringLiteral("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                              "and mon$attachment_id <> ? and coalesce(mon$system_flag, 0) = 0"),
               {ownAttachment})
        .toInt();
}

bool statistics(const DbSettings &settings)
{
    QElapsedTimer timer;
    timer.start();
    QStringList lacking;
    QString failure;
    QString administratorsPart;
    repairAlone(settings, [&](Db &db) {
        lacking = KeptSums::missing(db);
        try {
            keepSums(db, lacking);
        } catch (const DbError &e) {
            // On a lost connection the index statistics could not run either, so only other errors
            // are kept in `failure` for later.
            if (e.isConnectionLost())
                throw;
            failure = e.message();
        }
        try {
            const int indexes = SchemaBuilder(db).computeIndexStatistics();
            QTextStream(stdout) << "Statistik von " << indexes << " Indizes neu berechnet (" << timer.elapsed() / 1000
                                << " s).\n";
        } catch (const DbError &e) {
            // Only a missing privilege becomes a notice; any other error leaves through
            // repairAlone.
            if (!e.hasCode(isc_no_priv))
                throw;
            const Users u = usersOf(db);
            administratorsPart = QStringLiteral("Die Statistik der Indizes berechnet nur der Eigentümer der Datenbank "
                                                "oder ein Administrator, nicht der Datenbankbenutzer %1; sie bleibt, "
                                                "wie sie war. Der Administrator berechnet sie %2.")
                                     .arg(u.current, administratorCommand(u, QStringLiteral("statistics"),
                                                                          settings.designation));
        }
    });
    QTextStream err(stderr);
    if (!administratorsPart.isEmpty())
        QTextStream(stdout) << administratorsPart << "\n";
    if (!lacking.isEmpty())
        err << "vexa-db: " << KeptSums::missingText(lacking) << "\n";
    if (!failure.isEmpty())
        err << "vexa-db: Die mitgeführten Summen sind nicht neu aufgebaut: " << failure << "\n";
    // A missing right on the statistics does not count here; main turns false into exit code 1.
    return lacking.isEmpty() && failure.isEmpty();
}

void upgrade(const DbSettings &settings)
{
    // Filled by the hook at the end of this call, which runs before the repair lambda reads it;
    // left at 0, the lock's own connection would be counted as a foreign one.
    qint64 lockAttachment = 0;
    repairAlone(
        settings,
        [&](Db &db) {
            QTextStream out(stdout);
            const QStringList lacking = KeptSums::missing(db);
            if (lacking.isEmpty()) {
                out << "Die Datenbank hat jede Tabelle der mitgeführten Summen; es ist nichts zu ergänzen.\n";
                return;
            }
            if (const Users u = usersOf(db); !u.administrator)
                throw Refusal{QStringLiteral("Die Tabellen der mitgeführten Summen legt nur der Eigentümer der "
                                             "Datenbank oder ein Administrator an, nicht der Datenbankbenutzer %1; "
                                             "es ist nichts geändert. Der Administrator legt sie an %2.")
                                  .arg(u.current, administratorCommand(u, QStringLiteral("upgrade"),
                                                                       settings.designation))};
            // Comes after the test for an administrator, because to another user mon$attachments
            // shows only that user's own connections, and the count could be 0 with workstations
            // at work.
            if (const int others = otherAttachments(db, lockAttachment); others > 0)
                throw Refusal{QStringLiteral("Die Datenbank %1 ist noch von %2 geöffnet (Arbeitsplätzen oder anderen "
                                             "Vorgängen); es ist nichts geändert. vexa-db upgrade ergänzt sie nur, "
                                             "wenn niemand sonst mit ihr verbunden ist: beenden Sie das Programm auf "
                                             "jedem Arbeitsplatz und rufen Sie vexa-db upgrade dann wieder auf.")
                                  .arg(settings.designation,
                                       others == 1 ? QStringLiteral("einer anderen Verbindung")
                                                   : QStringLiteral("%1 anderen Verbindungen").arg(others))};
            const QStringList scripts = SchemaBuilder(db).runScriptsCreating(QStringLiteral(":/schema"), lacking);
            // Success is measured by the database itself: no rights are given and no sums computed
            // while a table is still missing.
            if (const QStringList still = KeptSums::missing(db); !still.isEmpty())
                throw DbError(KeptSums::missingText(still));
            out << "Angelegt: " << lacking.join(QStringLiteral(", ")) << " (" << scripts.join(QStringLiteral(", "))
                << ").\n";
            for (const QString &user : ProgramRights::programUsers(db)) {
                ProgramRights::grantTo(db, user);
                out << "Der Datenbankbenutzer " << user << " hat die Rechte des Programms auch auf das Angelegte.\n";
            }
            // keepSums writes to standard output through streams of its own; without the flush its
            // lines could come out before these.
            out.flush();
            keepSums(db);
            // A workstation that attached after the count met the new tables half made: its
            // rows are in the sums only once they are computed again, now that every trigger is in.
            if (otherAttachments(db, lockAttachment) > 0)
                keepSums(db);
        },
        [&](Db &lock) {
            lockAttachment = lock.value(QStringLiteral("select current_connection from rdb$database")).toLongLong();
        });
}

} // namespace SiteRepair
