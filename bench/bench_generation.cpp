// Work-order generation on a large site: a year of orders generated from the due tasks,
// with the statements it ran per order (in all and each statement on its own, so that a read
// per order shows), next to the bare inserts of the same rows (orders,
// spare parts, feedback rows, instructions and the task updates) by prepared statements:
// in transactions of the same size, and all in one transaction, the bare rate.
// Run it on a copy: it changes the database.
//
//   cp scale1.fdb /tmp/copy.fdb && gfix -write async /tmp/copy.fdb
//   bench_generation /tmp/copy.fdb [UP-TO-DATE yyyy-MM-dd, default 2027-12-31]

#include "BenchTiming.h"
#include "Db.h"
#include "WalGenEngine.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

// The rows a table gained during the run, with their column names.
DbTable added(Db &db, const QString &table, const QString &key, const QVariant &after)
{
    return db.table("select * from " + table + " where " + key + " > ? order by " + key, {after});
}

struct Rows
{
    QString table;
    DbTable rows;
};

// Removes what the run added, so that the bare inserts store the very same rows again.
void removeAdded(Db &db, const QList<Rows> &tables, const QVariant &firstWal)
{
    db.transaction([&](Tx &tx) {
        for (const Rows &t : tables)
            tx.exec("delete from " + t.table + " where " + t.table.left(3) + "_WalId >= ?", {firstWal});
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "Aufruf: bench_generation KOPIE.fdb [BIS-DATUM]\n");
        return 2;
    }
    const QDate bis = args.size() > 1 ? QDate::fromString(args[1], Qt::ISODate) : QDate(2027, 12, 31);
    try {
        DbSettings settings;
        settings.designation = args[0];
        Db db(settings);
        const QString forced =
            db.value("select mon$forced_writes from mon$database").toInt() == 1 ? "on (sync)" : "off (async)";
        const QVariant lastWal = db.value("select coalesce(max(Wal_Id), 0) from WalDaten");
        const QVariant lastErs = db.value("select coalesce(max(Ers_Id), 0) from ErsDaten");
        const QVariant lastWfb = db.value("select coalesce(max(Wfb_Id), 0) from WfbDaten");
        const QVariant lastWla = db.value("select coalesce(max(Wla_Id), 0) from WlaDaten");
        const int tasks = db.value("select count(*) from WatDaten").toInt();
        QList<int> abteilungen{0};
        for (const DbRow &r : db.rows("select Grp_Id from GrpDaten"))
            abteilungen << r.at(0).toInt();

        WalGenAuftrag auftrag;
        auftrag.bisDatum = bis;
        auftrag.nachholen = true;
        auftrag.abteilungen = abteilungen;
        auftrag.bearbeiter = QStringLiteral("bench");
        WalGenErgebnis e;
        qint64 statements = 0;
        qint64 idStatements = 0;
        QHash<QString, qint64> runsOf; // how often each statement ran
        Db::setStatementObserver([&](const QString &sql, const QVariantList &) {
            ++statements;
            ++runsOf[sql];
            if (sql.contains(QStringLiteral("gen_id"), Qt::CaseInsensitive)
                || sql.contains(QStringLiteral("next value"), Qt::CaseInsensitive)
                || sql.contains(QStringLiteral("_NEU"), Qt::CaseInsensitive))
                ++idStatements;
        });
        const double runMs = bench::millis([&] { e = WalGenEngine(db).run(auftrag); });
        Db::setStatementObserver({});
        if (!e.abgeschlossen) {
            std::fprintf(stderr, "Lauf nicht abgeschlossen: %s\n", qPrintable(e.fehler));
            return 1;
        }

        // The same rows again, bare: the orders with their parts, feedback rows and
        // instructions, and each order's task update, in transactions of 100 tasks.
        const QList<Rows> children{{"ErsDaten", added(db, "ErsDaten", "Ers_Id", lastErs)},
                                   {"WfbDaten", added(db, "WfbDaten", "Wfb_Id", lastWfb)},
                                   {"WlaDaten", added(db, "WlaDaten", "Wla_Id", lastWla)}};
        const DbTable orders = added(db, "WalDaten", "Wal_Id", lastWal);
        const DbRows taskRows = db.rows("select w.Wat_Id, w.Wat_LWartStd, w.Wat_NWartStd, w.Wat_LWartDatum, "
                                        "w.Wat_NWartDatum from WatDaten w where exists (select 1 from WalDaten l "
                                        "where l.Wal_WatId = w.Wat_Id and l.Wal_Id > ?)",
                                        {lastWal});
        QHash<int, DbRow> taskOf;
        for (const DbRow &t : taskRows)
            taskOf.insert(t.at(0).toInt(), t);
        QHash<qint64, QList<QPair<int, int>>> childrenOf; // order -> (table, row)
        for (int c = 0; c < children.size(); ++c) {
            const int walColumn = int(children[c].rows.columns.indexOf(children[c].table.left(3).toUpper() + "_WALID"));
            for (int r = 0; r < children[c].rows.rows.size(); ++r)
                childrenOf[children[c].rows.rows[r].at(walColumn).toLongLong()] << qMakePair(c, r);
        }
        const QVariant firstWal = orders.rows.isEmpty() ? QVariant(0) : orders.rows.first()["Wal_Id"];
        auto removeOrders = [&] {
            removeAdded(db, children, firstWal);
            db.exec("delete from WalDaten where Wal_Id >= ?", {firstWal});
        };
        // Each order with its task update and its children; a transaction ends after the
        // orders of `tasksPerTransaction` tasks (0: all in one).
        auto bareInserts = [&](int tasksPerTransaction) {
            removeOrders();
            QElapsedTimer timer;
            timer.start();
            qsizetype i = 0;
            while (i < orders.rows.size()) {
                db.transaction([&](Tx &tx) {
                    QSet<int> batchTasks;
                    for (; i < orders.rows.size()
                           && (tasksPerTransaction == 0 || batchTasks.size() < tasksPerTransaction
                               || batchTasks.contains(orders.rows[i]["Wal_WatId"].toInt()));
                         ++i) {
                        const DbRow &o = orders.rows[i];
                        const int watId = o["Wal_WatId"].toInt();
                        batchTasks.insert(watId);
                        const DbRow &t = taskOf[watId];
                        tx.exec("update WatDaten set Wat_LWartStd = ?, Wat_NWartStd = ?, Wat_LWartDatum = ?, "
                                "Wat_NWartDatum = ? where Wat_Id = ?",
                                {t.at(1), t.at(2), t.at(3), t.at(4), watId});
                        tx.insert("WalDaten", orders.columns, o.values());
                        for (const auto &[c, r] : childrenOf.value(o["Wal_Id"].toLongLong()))
                            tx.insert(children[c].table, children[c].rows.columns,
                                      children[c].rows.rows[r].values());
                    }
                });
            }
            return double(timer.nsecsElapsed()) / 1e6;
        };
        const double bareMs = bareInserts(100);
        const double oneTransactionMs = bareInserts(0);

        const qint64 n = orders.rows.size();
        std::printf("%s, generated up to %s with catch-up, forced writes %s\n", qPrintable(args[0]),
                    qPrintable(bis.toString(Qt::ISODate)), qPrintable(forced));
        std::printf("  %-46s %10d\n", "tasks", tasks);
        std::printf("  %-46s %10d\n", "checks", e.stand.geprueft);
        std::printf("  %-46s %10lld\n", "work orders generated", n);
        std::printf("  %-46s %10lld / %lld / %lld\n", "  with spare parts / feedback / instructions",
                    qint64(children[0].rows.rows.size()), qint64(children[1].rows.rows.size()),
                    qint64(children[2].rows.rows.size()));
        std::printf("  %-46s %10.1f / %.1f\n", "statements per order / of them for ids", double(statements) / n,
                    double(idStatements) / n);
        std::printf("  %-46s\n", "statements per order, by statement:");
        QList<QPair<qint64, QString>> byRuns;
        for (auto it = runsOf.cbegin(); it != runsOf.cend(); ++it)
            byRuns << qMakePair(it.value(), it.key().simplified());
        std::sort(byRuns.begin(), byRuns.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (const auto &[runs, sql] : byRuns)
            std::printf("    %8.3f  %s\n", double(runs) / n, qPrintable(sql.left(110)));
        std::printf("  %-46s %10.0f ms %10.0f orders/s\n", "generation", runMs, n / runMs * 1000);
        std::printf("  %-46s %10.0f ms %10.0f orders/s\n", "bare inserts, transactions of 100 tasks", bareMs,
                    n / bareMs * 1000);
        std::printf("  %-46s %10.0f ms %10.0f orders/s\n", "bare inserts in one transaction (bare rate)",
                    oneTransactionMs, n / oneTransactionMs * 1000);
        std::printf("  %-46s %10.2f\n", "generation rate / bare rate", oneTransactionMs / runMs);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
