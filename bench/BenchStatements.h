#pragma once

#include "BenchTiming.h"
#include "Db.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <cstdio>
#include <functional>

// A benchmark prints the time of its work next to the time of the bare SQL that work needs,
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

// The median time of running statements, every row fetched: those a work ran, or the
// set-based baseline a benchmark writes for what a list, tree level or statistic shows (the
// statements a database engineer would write for it, which a whole-table read or a query per
// row in the work cannot hide behind).
inline double bareSql(Db &db, const QList<Statement> &statements, int runs = 5)
{
    return median(
        [&] {
            for (const Statement &s : statements)
                db.table(s.sql, s.params);
        },
        runs);
}

// The median times of a work and of its bare SQL, run in turns: on a shared machine both meet
// the same neighbours, where one series after the other may see a load come or go between them.
inline std::pair<double, double> workAndBareSql(Db &db, const std::function<void()> &work,
                                                const QList<Statement> &statements, int runs = 7)
{
    return mediansInTurn(
        work,
        [&] {
            for (const Statement &s : statements)
                db.table(s.sql, s.params);
        },
        runs);
}

// How many times the bare SQL the work takes; 0 when the statements took no measurable time.
inline double ratio(double ms, double bareMs)
{
    return bareMs > 0 ? ms / bareMs : 0.0;
}

// One line of a report: the work's time next to its bare SQL, with the rows it built and,
// when given, the statements it ran.
inline void report(const char *what, double ms, double bareMs, qsizetype rows, qsizetype statements = -1)
{
    std::printf("%-46s %8.1f ms   bare SQL %8.1f ms   ratio %.2f   (%lld rows", what, ms, bareMs, ratio(ms, bareMs),
                static_cast<long long>(rows));
    if (statements >= 0)
        std::printf(", %lld statements", static_cast<long long>(statements));
    std::printf(")\n");
}

} // namespace bench
