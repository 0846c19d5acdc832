// Work-order generation on a large site: a year of orders generated from the due tasks,
// with the statements it ran per order (in all and each statement on its own, so that a read
// per order shows), next to the bare inserts of the same rows (orders, spare parts, feedback
// rows, instructions and the task updates) by statements prepared once through the Firebird
// client library: in transactions of the same size, and all in one transaction, the bare rate.
// Generation and bare inserts run in turns, three rounds: after each round the tasks are put
// back as they were and the rows the round added are removed.
// Run it on a copy: it changes the database.
//
//   cp scale1.fdb /tmp/copy.fdb && gfix -write async /tmp/copy.fdb
//   bench_generation /tmp/copy.fdb [UP-TO-DATE yyyy-MM-dd, default 2027-12-31]

#include "BareStatements.h"
#include "BenchTiming.h"
#include "Db.h"
#include "SqlInList.h"
#include "WalGenEngine.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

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

// The table and its columns are those a round wrote, as the engine names them; every value
// is bound.
QString insertSql(const QString &table, const QStringList &columns)
{
    return "insert into " + table + " (" + columns.join(", ") + ") values (" + sqlMarks(columns.size()) + ")";
}

// The last id of each table a run writes into, taken before it.
struct Stand
{
    QVariant wal, ers, wfb, wla, wge, wga;

    static Stand of(Db &db)
    {
        const auto last = [&](const QString &table) {
            return db.value("select coalesce(max(" + table.left(3) + "_Id), 0) from " + table);
        };
        return {last("WalDaten"), last("ErsDaten"), last("WfbDaten"),
                last("WlaDaten"), last("WgeDaten"), last("WgaDaten")};
    }
};

// Puts the site back as it was before a round: the rows the round added removed, every task
// changed since `tasks` was read written back.
void restore(Db &db, const Stand &before, const DbTable &tasks)
{
    const DbTable now = db.table("select * from WatDaten order by Wat_Id");
    QHash<int, const DbRow *> then;
    for (const DbRow &r : tasks.rows)
        then.insert(r.at(0).toInt(), &r);
    QStringList set;
    for (qsizetype c = 1; c < tasks.columns.size(); ++c)
        set << tasks.columns[c] + " = ?";
    const QString update = "update WatDaten set " + set.join(", ") + " where Wat_Id = ?";
    db.transaction([&](Tx &tx) {
        for (const auto &[table, last] : {std::pair{QStringLiteral("ErsDaten"), before.wal},
                                          std::pair{QStringLiteral("WfbDaten"), before.wal},
                                          std::pair{QStringLiteral("WlaDaten"), before.wal}})
            tx.exec("delete from " + table + " where " + table.left(3) + "_WalId > ?", {last});
        tx.exec("delete from WalDaten where Wal_Id > ?", {before.wal});
        tx.exec("delete from WgaDaten where Wga_Id > ?", {before.wga});
        tx.exec("delete from WgeDaten where Wge_Id > ?", {before.wge});
        for (const DbRow &r : now.rows) {
            const DbRow *old = then.value(r.at(0).toInt());
            if (old && old->values() != r.values())
                tx.exec(update, old->values().mid(1) + QVariantList{r.at(0)});
        }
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
        const int tasks = db.value("select count(*) from WatDaten").toInt();
        const DbTable taskTable = db.table("select * from WatDaten order by Wat_Id");
        const Stand before = Stand::of(db);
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
        bench::BareStatements bare(args[0]);
        QList<double> runTimes, bareTimes, oneTransactionTimes;
        QList<Rows> children;
        qint64 n = 0;
        for (int round = 0; round < 3; ++round) {
            if (round > 0)
                restore(db, before, taskTable);
            // The statements of the first round are counted; counting is not part of the time.
            if (round == 0)
                Db::setStatementObserver([&](const QString &sql, const QVariantList &) {
                    ++statements;
                    ++runsOf[sql];
                    if (sql.contains(QStringLiteral("gen_id"), Qt::CaseInsensitive)
                        || sql.contains(QStringLiteral("next value"), Qt::CaseInsensitive)
                        || sql.contains(QStringLiteral("_NEU"), Qt::CaseInsensitive))
                        ++idStatements;
                });
            runTimes << bench::millis([&] { e = WalGenEngine(db).run(auftrag); });
            Db::setStatementObserver({});
            if (!e.abgeschlossen) {
                std::fprintf(stderr, "Lauf nicht abgeschlossen: %s\n", qPrintable(e.fehler));
                return 1;
            }

            // The same rows again, bare: the orders with their parts, feedback rows and
            // instructions, and each order's task update.
            children = {{"ErsDaten", added(db, "ErsDaten", "Ers_Id", before.ers)},
                        {"WfbDaten", added(db, "WfbDaten", "Wfb_Id", before.wfb)},
                        {"WlaDaten", added(db, "WlaDaten", "Wla_Id", before.wla)}};
            const DbTable orders = added(db, "WalDaten", "Wal_Id", before.wal);
            // Each round starts from the same site and so generates the same orders.
            if (round > 0 && orders.rows.size() != n)
                std::fprintf(stderr, "Runde %d: %lld Aufträge statt %lld\n", round + 1, qint64(orders.rows.size()), n);
            n = orders.rows.size();
            const DbRows taskRows = db.rows("select w.Wat_Id, w.Wat_LWartStd, w.Wat_NWartStd, w.Wat_LWartDatum, "
                                            "w.Wat_NWartDatum from WatDaten w where exists (select 1 from WalDaten l "
                                            "where l.Wal_WatId = w.Wat_Id and l.Wal_Id > ?)",
                                            {before.wal});
            QHash<int, DbRow> taskOf;
            for (const DbRow &t : taskRows)
                taskOf.insert(t.at(0).toInt(), t);
            QHash<qint64, QList<QPair<int, int>>> childrenOf; // order -> (table, row)
            for (int c = 0; c < children.size(); ++c) {
                const int walColumn =
                    int(children[c].rows.columns.indexOf(children[c].table.left(3).toUpper() + "_WALID"));
                for (int r = 0; r < children[c].rows.rows.size(); ++r)
                    childrenOf[children[c].rows.rows[r].at(walColumn).toLongLong()] << qMakePair(c, r);
            }
            bench::BareStatements::Prepared &updateTask =
                bare.prepare("update WatDaten set Wat_LWartStd = ?, Wat_NWartStd = ?, Wat_LWartDatum = ?, "
                             "Wat_NWartDatum = ? where Wat_Id = ?");
            bench::BareStatements::Prepared &insertOrder = bare.prepare(insertSql("WalDaten", orders.columns));
            QList<bench::BareStatements::Prepared *> insertChild;
            for (const Rows &c : children)
                insertChild << &bare.prepare(insertSql(c.table, c.rows.columns));
            // Each order with its task update and its children; a transaction ends after the
            // orders of `tasksPerTransaction` tasks (0: all in one).
            const auto bareInserts = [&](int tasksPerTransaction) {
                db.transaction([&](Tx &tx) {
                    for (const Rows &c : children)
                        tx.exec("delete from " + c.table + " where " + c.table.left(3) + "_WalId > ?", {before.wal});
                    tx.exec("delete from WalDaten where Wal_Id > ?", {before.wal});
                });
                QElapsedTimer timer;
                timer.start();
                QSet<int> batchTasks;
                for (const DbRow &o : orders.rows) {
                    const int watId = o["Wal_WatId"].toInt();
                    if (tasksPerTransaction > 0 && batchTasks.size() >= tasksPerTransaction
                        && !batchTasks.contains(watId)) {
                        bare.commit();
                        batchTasks.clear();
                    }
                    batchTasks.insert(watId);
                    const DbRow &t = taskOf[watId];
                    bare.execute(updateTask, {t.at(1), t.at(2), t.at(3), t.at(4), watId});
                    bare.execute(insertOrder, o.values());
                    for (const auto &[c, r] : childrenOf.value(o["Wal_Id"].toLongLong()))
                        bare.execute(*insertChild[c], children[c].rows.rows[r].values());
                }
                bare.commit();
                return double(timer.nsecsElapsed()) / 1e6;
            };
            bareTimes << bareInserts(100);
            oneTransactionTimes << bareInserts(0);
        }
        const double runMs = bench::medianOf(runTimes);
        const double bareMs = bench::medianOf(bareTimes);
        const double oneTransactionMs = bench::medianOf(oneTransactionTimes);

        std::printf("%s, generated up to %s with catch-up, forced writes %s, medians of 3 rounds\n",
                    qPrintable(args[0]), qPrintable(bis.toString(Qt::ISODate)), qPrintable(forced));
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
        const auto rounds = [](const QList<double> &times) {
            QStringList t;
            for (const double ms : times)
                t << QString::number(ms, 'f', 0);
            return t.join(QStringLiteral(" / "));
        };
        std::printf("  %-46s %10.0f ms %10.0f orders/s   (%s ms)\n", "generation", runMs, n / runMs * 1000,
                    qPrintable(rounds(runTimes)));
        std::printf("  %-46s %10.0f ms %10.0f orders/s   (%s ms)\n", "bare inserts, transactions of 100 tasks", bareMs,
                    n / bareMs * 1000, qPrintable(rounds(bareTimes)));
        std::printf("  %-46s %10.0f ms %10.0f orders/s   (%s ms)\n", "bare inserts in one transaction (bare rate)",
                    oneTransactionMs, n / oneTransactionMs * 1000, qPrintable(rounds(oneTransactionTimes)));
        std::printf("  %-46s %10.2f\n", "generation rate / bare rate", oneTransactionMs / runMs);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::runtime_error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
