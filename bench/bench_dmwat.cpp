// The start of the maintenance data module on databases of different size: it must take the
// same time on a site with 500 work orders as on one with 500,000. Prints, per database, the
// time of the module's creation next to the time of the bare SQL it runs, the time of opening
// one work order as a window does, and for comparison what reading every work order costs.
//
//   bench_dmwat SMALL.fdb LARGE.fdb     (e.g. demo.fdb and one from vexa-db create --scale 1)

#include "DmWatDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 5;

double millis(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The median of several runs after a first one that prepares the statements.
double median(const std::function<void()> &work)
{
    work();
    QList<double> times;
    for (int i = 0; i < Runs; ++i)
        times << millis(work);
    std::sort(times.begin(), times.end());
    return times[Runs / 2];
}

void measure(const QString &path)
{
    DbSettings settings;
    settings.designation = path;
    Db db(settings);
    const qint64 orders = db.value("select count(*) from WalDaten").toLongLong();
    const int someOrder = db.value("select max(Wal_Id) from WalDaten").toInt();

    const double first = millis([&] { TDBWat wat(db); });
    const double start = median([&] { TDBWat wat(db); });

    TDBWat wat(db);
    QStringList selects;
    for (const CachedDataset *ds :
         {&wat.IBQWat, &wat.IBQWaa, &wat.IBQWpr, &wat.IBQWal, &wat.IBQWab, &wat.IBQWfb, &wat.IBQWfd, &wat.IBQWla,
          &wat.IBQSat, &wat.IBQSaa, &wat.IBQZei, &wat.IBQZwn, &wat.IBQZwa, &wat.IBQRnd, &wat.IBQRid, &wat.IBQWst,
          &wat.IBQWes, &wat.IBQZin, &wat.IBQZTy, &wat.IBQZer})
        selects << ds->spec().select;
    const double bare = median([&] {
        for (const QString &sql : selects)
            db.table(sql);
    });
    const double open = median([&] {
        wat.openWorkOrder(someOrder);
        wat.openWorkOrderDetails(someOrder);
    });
    const double everything = millis([&] { db.table("select * from WalDaten"); });

    std::printf("%s\n", qPrintable(path));
    std::printf("  %-46s %10lld\n", "work orders", orders);
    std::printf("  %-46s %10.1f ms\n", "TDBWat created, first time", first);
    std::printf("  %-46s %10.1f ms\n", "TDBWat created (median)", start);
    std::printf("  %-46s %10.1f ms\n", "  bare SQL of its start selects", bare);
    std::printf("  %-46s %10.1f ms\n", "one work order with its details opened", open);
    std::printf("  %-46s %10.1f ms\n", "for comparison: every work order read", everything);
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
    for (const QString &path : paths) {
        try {
            measure(path);
        } catch (const DbError &e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(e.message()));
            return 1;
        }
    }
    return 0;
}
