#pragma once

// What the work-order lists and checklists read of the orders a dialog listed: the rows of
// those orders and their instructions, a few hundred orders per query, never one query per
// order and never the whole table.

#include "Db.h"

#include <QHash>
#include <QList>

// The rows of `select` (a statement without where clause, whose key column is `idColumn`)
// for the given ids, by id; ids without a row are missing.
QHash<int, DbRow> rowsByIds(Db &db, const QString &select, const QString &idColumn, const QList<int> &ids);

// One instruction of a work order, as the checklists number and print it.
struct ListInstruction
{
    QVariant nummer; // Wla_Nummer, may be null
    QString text;
};

// The instructions of the given work orders by Wla_Nummer and text, by Wal_Id.
QHash<int, QList<ListInstruction>> instructionsOf(Db &db, const QList<int> &walIds);

// The status groups and the done filter the listed orders were chosen by, at the foot of a
// list page; what is empty is left out.
void listFilterFooter(const QString &status, const QString &erledigtAb);

// The label before an instruction: its number, or its place in the list (from 1) when it
// has none, followed by `separator`.
QString instructionLabel(const ListInstruction &instruction, int place, const QString &separator);
