/*
 * Appends the collation: "Kon_Name" becomes "Kon_Name collate UNICODE_CI_AI".
 */
#include "NameSortKey.h"

QString nameSortKey(const QString &column)
{
    return column + QStringLiteral(" collate UNICODE_CI_AI");
}
