/*
 * Builds the markers for IN lists and feeds long id lists to a callback in portions.
 */
#include "SqlInList.h"

#include <QStringList>

#include <algorithm>

QString sqlMarks(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

void forIdPortions(const QList<int> &ids, const std::function<void(const QString &marks, const QVariantList &params)> &read)
{
    // 1,200 ids give calls with 500, 500 and 200; an empty list never calls read.
    for (qsizetype from = 0; from < ids.size(); from += IdsPerInList) {
        QVariantList params;
        for (qsizetype i = from; i < std::min(ids.size(), from + IdsPerInList); ++i)
            params << ids[i];
        read(sqlMarks(params.size()), params);
    }
}
