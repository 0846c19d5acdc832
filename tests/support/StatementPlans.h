#pragma once

#include "Db.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

#include <functional>

// The statements a piece of work runs, in the order it ran them.
inline QStringList statementsRun(const std::function<void()> &work)
{
    QStringList seen;
    Db::setStatementObserver([&seen](const QString &sql, const QVariantList &) { seen << sql; });
    const auto observerOff = qScopeGuard([] { Db::setStatementObserver({}); });
    work();
    return seen;
}

// The statements a piece of work runs with the values bound to them, in the order it ran them.
inline QList<std::pair<QString, QVariantList>> statementsRunWithValues(const std::function<void()> &work)
{
    QList<std::pair<QString, QVariantList>> seen;
    Db::setStatementObserver([&seen](const QString &sql, const QVariantList &params) { seen.append({sql, params}); });
    const auto observerOff = qScopeGuard([] { Db::setStatementObserver({}); });
    work();
    return seen;
}

// The statements a piece of work runs whose plan holds a sub-query beside its main read (the
// engine plans each as a select expression of its own, at the start of a line): in a list
// such a sub-query runs for every row, where one set-based read would do.
inline QStringList statementsWithSubQueries(Db &db, const std::function<void()> &work)
{
    const QStringList seen = statementsRun(work);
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
    const QStringList seen = statementsRun(work);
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

// The statements a piece of work runs whose plan takes the index `index`.
inline QStringList statementsUsingIndex(Db &db, const QString &index, const std::function<void()> &work)
{
    const QStringList seen = statementsRun(work);
    const QRegularExpression uses(QStringLiteral(R"re(Index "%1")re").arg(QRegularExpression::escape(index)));
    QStringList found;
    for (const QString &sql : std::as_const(seen))
        if (uses.match(db.plan(sql)).hasMatch())
            found << sql;
    return found;
}

// The rows the selects of a piece of work brought into the program, read again after it in
// the order they ran: what a read takes from the site, whatever plan the engine chose for
// the test's few rows. The work must leave the database as it found it.
inline QList<DbRow> rowsRead(Db &db, const std::function<void()> &work)
{
    const QList<std::pair<QString, QVariantList>> seen = statementsRunWithValues(work);
    QList<DbRow> rows;
    for (const auto &[sql, params] : std::as_const(seen))
        if (sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            rows += db.rows(sql, params);
    return rows;
}
