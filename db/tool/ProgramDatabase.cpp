/*
 * Recognises one of the program's databases by its relations. baseRelations() derives the expected
 * names from the SQL scripts built into the program, and require() compares them with the engine's
 * own catalogue and throws a Refusal when some are lacking. Both sides are compared in upper case.
 */
#include "ProgramDatabase.h"

#include "Db.h"
#include "KeptSumTables.h"
#include "Refusal.h"
#include "SchemaBuilder.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace ProgramDatabase {

namespace {

// How many of the lacking relations the refusal names.
constexpr qsizetype NamedMax = 3;

} // namespace

QStringList baseRelations()
{
    QSet<QString> kept;
    for (const KeptSumTable &t : KeptSumTables::all())
        kept << t.table.toUpper() << t.rows.toUpper() << t.monthTable.toUpper() << t.monthRows.toUpper();
    const QDir dir(QStringLiteral(":/schema"));
    QStringList base;
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw DbError("Skript " + name + " kann nicht gelesen werden.");
        const QStringList created = SchemaBuilder::createdRelations(QString::fromUtf8(file.readAll()));
        // One kept-sum relation is enough to leave out the whole script, including whatever else
        // it creates; a new base table therefore must not go into such a script.
        if (std::none_of(created.cbegin(), created.cend(), [&](const QString &r) { return kept.contains(r); }))
            base << created;
    }
    return base;
}

void require(Db &db, const QString &designation)
{
    QSet<QString> existing;
    // The catalogue pads its names with blanks, hence the trim; without it no name would match.
    for (const DbRow &r : db.rows(QStringLiteral("select trim(rdb$relation_name) from rdb$relations")))
        existing << r.at(0).toString().toUpper();
    const QStringList base = baseRelations();
    QStringList lacking;
    for (const QString &relation : base)
        if (!existing.contains(relation))
            lacking << relation;
    if (lacking.isEmpty())
        return;
    // With five relations lacking, the text gives the number 5, names the first three in script
    // order and ends the list with an ellipsis.
    throw Refusal{QStringLiteral("%1 ist keine Datenbank des Programms: ihr fehlen %2 von %3 seiner Tabellen und "
                                 "Sichten (%4%5). vexa-db ändert an ihr nichts.")
                      .arg(designation)
                      .arg(lacking.size())
                      .arg(base.size())
                      .arg(lacking.mid(0, NamedMax).join(QStringLiteral(", ")),
                           lacking.size() > NamedMax ? QStringLiteral(", …") : QString())};
}

} // namespace ProgramDatabase
