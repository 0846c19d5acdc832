#pragma once

#include <QString>

// A name as the server orders and compares it the way the lists sort names: without regard to
// case, accented letters beside their base letter, ß as ss (a collation, so the statement binds
// every value it compares with). A list that shows its first rows before the rest walks an
// index on this expression (db/schema/070_indexes.sql), which the engine uses only where the
// statement writes the expression word for word: hence one builder for every statement.
QString nameSortKey(const QString &column);
