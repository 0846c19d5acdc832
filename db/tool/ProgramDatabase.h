#pragma once

#include <QStringList>

class Db;

// Whether a database is one of this program's: the tool changes nothing in another program's
// database, and advises its own commands only for its own.
namespace ProgramDatabase {

// The tables and views every database of the program has: all that the schema's scripts make
// but those of the scripts that make the kept sums, which a database made before them lacks
// until vexa-db upgrade adds them. Upper case.
QStringList baseRelations();

// Refuses (Refusal) a database that lacks any of the base relations, naming how many and
// some of them.
void require(Db &db, const QString &designation);

} // namespace ProgramDatabase
