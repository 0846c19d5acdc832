#pragma once

#include "BenchTiming.h"
#include "Db.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

// A benchmark prints the time of its work next to the time of the bare SQL that work runs,
// so that the ratio tells what the program adds to the database's own cost.
namespace bench {

struct Statement
{
    QString sql;
    QVariantList params;
};

// The statements a piece of work runs, recorded as it runs them; with readsOnly the writes a
// window makes along the way (its stored layout, say) are left out.
inline QList<Statement> statementsOf(const std::function<void()> &work, bool readsOnly = false)
{
    QList<Statement> seen;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &params) {
        if (!readsOnly || sql.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive))
            seen.append({sql, params});
    });
    work();
    Db::setStatementObserver({});
    return seen;
}

// The median time of running the statements again, every row fetched.
inline double bareSql(Db &db, const QList<Statement> &statements, int runs = 5)
{
    return median(
        [&] {
            for (const Statement &s : statements)
                db.table(s.sql, s.params);
        },
        runs);
}

} // namespace bench
