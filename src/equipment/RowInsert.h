#pragma once

#include "Db.h"

#include <QStringList>

// Inserts one row; the table and column names are the program's or the database's own,
// every value is bound.
inline void insertColumns(Tx &tx, const QString &table, const QStringList &columns, const QVariantList &values)
{
    const QStringList marks(columns.size(), QStringLiteral("?"));
    tx.exec("insert into " + table + " (" + columns.join(", ") + ") values (" + marks.join(", ") + ")", values);
}
