#pragma once

#include <QString>

// The key by which the server orders names the way the lists sort them (in lower case, the
// umlauts beside their base letters, ß as ss), so that a list that shows its first rows
// before the rest gets them in its own order. A list walks an index on this expression
// (db/schema/070_indexes.sql), which the engine uses only where the statement writes the
// expression word for word: hence one builder for every statement.
QString nameSortKey(const QString &column);
