#pragma once

#include "Db.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

#include <functional>

// The statements a piece of work runs whose plan holds a sub-query beside its main read (the
// engine plans each as a select expression of its own, at the start of a line): in a list
// such a sub-query runs for every row, where one set-based read would do.
inline QStringList statementsWithSubQueries(Db &db, const std::function<void()> &work)
{
    QStringList seen;
    {
        Db::setStatementObserver([&seen](const QString &sql, const QVariantList &) { seen << sql; });
        const auto observerOff = qScopeGuard([] { Db::setStatementObserver({}); });
        work();
    }
    QStringList found;
    for (const QString &sql : std::as_const(seen))
        if (db.plan(sql).split(u'\n').filter(QRegularExpression(QStringLiteral("^Select Expression"))).size() > 1)
            found << sql;
    return found;
}
