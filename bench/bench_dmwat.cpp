// Opening work orders on databases of different size: it must take the same time on a site
// with 500 work orders as on one with 500,000. For each database: the creation of the
// maintenance data module next to the bare SQL of its start selects, and the opening of a
// work order as its window does (the order, its text, feedback, instructions, documents and
// its appointment) next to the bare SQL of those reads, averaged over orders spread across
// the whole id range; at the end each figure next to that of the first database.
//
//   bench_dmwat SMALL.fdb LARGE.fdb ...     (e.g. the demo site and vexa-db create --scale N)

#include "BenchTiming.h"
#include "DmMabDb.h"
#include "DmWatDb.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int Orders = 200;

struct Figures
{
    qint64 orders = 0;
    double start = 0;
    double startBare = 0;
    double open = 0;
    double openBare = 0;
};

// Orders spread evenly over the id range, so that the reads meet old and new pages alike.
QList<int> sampleOrders(Db &db)
{
    const auto range = db.row("select min(Wal_Id), max(Wal_Id) from WalDaten");
    const int low = range->at(0).toInt();
    const int high = range->at(1).toInt();
    QList<int> ids;
    for (int i = 0; i < Orders; ++i) {
        const QVariant id = db.value("select first 1 Wal_Id from WalDaten where Wal_Id >= ? order by Wal_Id",
                                     {low + int(qint64(high - low) * i / Orders)});
        if (id.isValid())
            ids << id.toInt();
    }
    return ids;
}

void openOrder(TDBWat &wat, TDBMab &mab, int walId)
{
    wat.openWorkOrder(walId);
    wat.openWorkOrderDetails(walId);
    mab.openAppointmentOf(walId);
}

// What opening a work order reads, learned from the data modules as they send it, so that
// the bare figure runs the very statements the modules run.
QStringList statementsOfOpening(TDBWat &wat, TDBMab &mab, int walId)
{
    QStringList selects;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &params) {
        if (params == QVariantList{walId})
            selects << sql;
    });
    openOrder(wat, mab, walId);
    Db::setStatementObserver({});
    return selects;
}

Figures measure(const QString &path)
{
    DbSettings settings;
    settings.designation = path;
    Db db(settings);
    Figures f;
    f.orders = db.value("select count(*) from WalDaten").toLongLong();

    f.start = bench::median([&] { TDBWat wat(db); });
    TDBWat wat(db);
    TDBMab mab(db);
    QStringList selects;
    for (const CachedDataset *ds :
         {&wat.IBQWat, &wat.IBQWaa, &wat.IBQWpr, &wat.IBQWal, &wat.IBQWab, &wat.IBQWfb, &wat.IBQWfd, &wat.IBQWla,
          &wat.IBQSat, &wat.IBQSaa, &wat.IBQZei, &wat.IBQZwn, &wat.IBQZwa, &wat.IBQRnd, &wat.IBQRid, &wat.IBQWst,
          &wat.IBQWes, &wat.IBQZin, &wat.IBQZTy, &wat.IBQZer})
        selects << ds->spec().select;
    f.startBare = bench::median([&] {
        for (const QString &sql : selects)
            db.table(sql);
    });

    const QList<int> ids = sampleOrders(db);
    f.open = bench::median([&] {
                 for (const int id : ids)
                     openOrder(wat, mab, id);
             })
             / ids.size();
    const QStringList orderSelects = statementsOfOpening(wat, mab, ids.value(0));
    f.openBare = bench::median([&] {
                     for (const int id : ids)
                         for (const QString &sql : orderSelects)
                             db.table(sql, {id});
                 })
                 / ids.size();

    std::printf("%s\n", qPrintable(path));
    std::printf("  %-50s %10lld\n", "work orders", f.orders);
    std::printf("  %-50s %10.2f ms\n", "TDBWat created (median)", f.start);
    std::printf("  %-50s %10.2f ms\n", "  bare SQL of its start selects", f.startBare);
    std::printf("  %-50s %10.3f ms\n", "one work order with its details opened (mean)", f.open);
    std::printf("  %-50s %10.3f ms\n", "  bare SQL of those reads", f.openBare);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList paths = app.arguments().mid(1);
    if (paths.isEmpty()) {
        std::fprintf(stderr, "Aufruf: bench_dmwat DATENBANK [DATENBANK ...]\n");
        return 2;
    }
    QList<Figures> all;
    for (const QString &path : paths) {
        try {
            all << measure(path);
        } catch (const DbError &e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(e.message()));
            return 1;
        }
    }
    std::printf("\n%-34s %12s %12s %10s %12s %10s\n", "database", "work orders", "open ms", "x first", "x bare SQL",
                "start ms");
    for (int i = 0; i < all.size(); ++i)
        std::printf("%-34s %12lld %12.3f %10.2f %12.2f %10.2f\n", qPrintable(paths[i]), all[i].orders, all[i].open,
                    all[i].open / all[0].open, all[i].open / all[i].openBare, all[i].start);
    return 0;
}
