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

// The statements a piece of work runs whose plan reads `table` (upper case) from end to end:
// the table itself, or one of its indexes walked whole to deliver rows in order. Such a read
// takes longer with every row the site adds.
inline QStringList statementsReadingWhole(Db &db, const QString &table, const std::function<void()> &work)
{
    QStringList seen;
    {
        Db::setStatementObserver([&seen](const QString &sql, const QVariantList &) { seen << sql; });
        const auto observerOff = qScopeGuard([] { Db::setStatementObserver({}); });
        work();
    }
    QStringList indexes;
    for (const DbRow &r : db.rows("select trim(rdb$index_name) from rdb$indices where rdb$relation_name = ?", {table}))
        indexes << QRegularExpression::escape(r.at(0).toString());
    const QRegularExpression whole(QStringLiteral(R"re(Table "%1"(?: as "[^"]*")* Full Scan|Index "(?:%2)" Full Scan)re")
                                       .arg(QRegularExpression::escape(table), indexes.join(u'|')));
    QStringList found;
    for (const QString &sql : std::as_const(seen))
        if (whole.match(db.plan(sql)).hasMatch())
            found << sql;
    return found;
}
