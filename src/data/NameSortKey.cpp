#include "NameSortKey.h"

QString nameSortKey(const QString &column)
{
    return QStringLiteral("replace(replace(replace(replace(lower(%1), 'ä', 'a'), 'ö', 'o'), 'ü', 'u'), 'ß', 'ss')")
        .arg(column);
}
