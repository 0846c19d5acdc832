// The start of the program through the creation of its data modules, in the order of the
// start sequence: the main data module (connection, icons, yes/no list, system parameters),
// then contacts, staff, definitions, articles and maintenance. It must not grow with the
// site: each database's figure is printed next to that of the first one (the demo site).
// The databases are started in turn, round after round, and the medians compared.
//
//   bench_start demo/vexa.fdb /work/scale/scale1.fdb /work/scale/scale2.fdb

#include "BenchTiming.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int Rounds = 9;

void startDataModules(const QString &path)
{
    DbSettings settings;
    settings.designation = path;
    TDM1 dm1(settings);
    TDBKon kon(dm1.db());
    TDBMab mab(dm1.db());
    TDBDef def(dm1.db());
    TDBArt art(dm1.db());
    TDBWat wat(dm1.db());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList paths = app.arguments().mid(1);
    if (paths.isEmpty()) {
        std::fprintf(stderr, "Aufruf: bench_start DEMO.fdb [DATENBANK ...]\n");
        return 2;
    }
    QList<QList<double>> times(paths.size());
    QList<QPair<qint64, qint64>> sizes;
    try {
        for (const QString &path : paths) {
            DbSettings settings;
            settings.designation = path;
            Db db(settings);
            sizes << qMakePair(db.value("select count(*) from AgrDaten").toLongLong(),
                               db.value("select count(*) from WalDaten").toLongLong());
        }
        for (int round = 0; round <= Rounds; ++round)
            for (int i = 0; i < paths.size(); ++i) {
                const double t = bench::millis([&] { startDataModules(paths[i]); });
                if (round > 0) // the first round fills the operating system's file cache
                    times[i] << t;
            }
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }

    std::printf("Start through the data modules, median of %d runs taken in turn\n", Rounds);
    std::printf("%-34s %10s %12s %10s %12s\n", "database", "items", "work orders", "start ms", "x first");
    const double first = bench::medianOf(times[0]);
    for (int i = 0; i < paths.size(); ++i) {
        const double t = bench::medianOf(times[i]);
        std::printf("%-34s %10lld %12lld %10.1f %12.2f\n", qPrintable(paths[i]), sizes[i].first, sizes[i].second, t,
                    t / first);
    }
    return 0;
}
