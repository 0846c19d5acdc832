// Opening the work-order overview and expanding its largest status branch on a site with
// 500,000 work orders: both must take about as long as their set-based baselines. Prints
// each next to its baseline, run in turns with it: the orders of each status branch counted
// by four indexed counts (finished ones of the last year), and the branch's orders with the
// columns the overview shows.
//
//   bench_wooverview DATABASE      (a copy: the overview writes its view files only)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "BenchWindow.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmWatDb.h"
#include "VarGlobal.h"
#include "WalDatDialog.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Faults and maintenance, as the overview lists them, of one status through its index;
// finished orders of the last year only, through the date index too (leaving the status index
// out costs as much: 0.21 against 0.20 s of processor in the engine on scale 1).
QString zaehlung(int status)
{
    return "select count(*) from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
           " where w.Wal_Status = ? and w.Wal_Herkunft < ?"
           + (status == 4 ? QStringLiteral(" and w.Wal_IstDatum >= ?") : QString());
}

QDateTime erledigtAb()
{
    return Clock::today().addDays(-365).startOfDay();
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_wooverview DATENBANK");
    if (!settings)
        return 2;
    QTemporaryDir profiles;
    PfadDB = profiles.path();
    AktPerNr = QStringLiteral("1");
    bench::grantAllModules();
    TDM1 dm(*settings);
    DM1 = &dm;
    TDBWat wat(dm.db());
    DBWat = &wat;
    Db &db = dm.db();

    std::unique_ptr<TWalDatDlg> window;
    // The counts come in the background, once the window is drawn: the opening is done when
    // they are shown.
    auto open = [&] {
        window.reset();
        bench::openModuleWindow(19, window);
    };
    QList<bench::Statement> zaehlungen;
    for (int status = 1; status <= 4; ++status)
        zaehlungen << bench::Statement{zaehlung(status), status == 4 ? QVariantList{status, 12, erledigtAb()}
                                                                      : QVariantList{status, 12}};
    const auto [openMs, openBare] = bench::mediansInTurn(
        open,
        [&] {
            for (const bench::Statement &z : zaehlungen)
                db.table(z.sql, z.params);
        },
        5);

    int largest = 1;
    int largestCount = -1;
    for (int s = 1; s <= 4; ++s) {
        const int n = window->statusWurzel(s)->text(0).section('(', -1).section(')', 0, 0).toInt();
        if (n > largestCount) {
            largest = s;
            largestCount = n;
        }
    }
    const bool erledigt = largest == 4;
    const bench::Statement zweig{
        QStringLiteral("select w.Wal_Id, w.Wal_Status, w.Wal_Herkunft, w.Wal_AgrId, w.Wal_SollDatum,"
                       " w.Wal_IstDatum, w.Wal_MaxDatum, w.Wal_Referenz, w.Wal_Bezeichnung, a.Agr_Bezeichnung,"
                       " a.Agr_BenAdr, w.Wal_WatId from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
                       " where w.Wal_Herkunft < ? and ")
            + (erledigt ? QStringLiteral("w.Wal_Status = ? and w.Wal_IstDatum >= ?")
                        : QStringLiteral("w.Wal_Status = ?")),
        erledigt ? QVariantList{12, largest, erledigtAb()} : QVariantList{12, largest}};
    // Each expansion on a freshly opened window (the opening is not timed), its read in turn.
    QList<double> expandTimes, expandBareTimes;
    for (int run = 0; run < 6; ++run) {
        open();
        QTreeWidgetItem *root = window->statusWurzel(largest);
        const double ms = bench::millis([&] { root->setExpanded(true); });
        const double bare = bench::millis([&] { db.table(zweig.sql, zweig.params); });
        if (run > 0) {
            expandTimes << ms;
            expandBareTimes << bare;
        }
    }
    const double expandMs = bench::medianOf(expandTimes);
    const double expandBare = bench::medianOf(expandBareTimes);

    std::printf("Wartungsübersicht öffnen (4 Zählungen):     %8.1f ms   set-based %8.1f ms   (%.2fx)\n", openMs,
                openBare, bench::ratio(openMs, openBare));
    std::printf("Zweig %d mit %d Wartungen aufklappen:      %8.1f ms   set-based %8.1f ms   (%.2fx)\n", largest,
                largestCount, expandMs, expandBare, bench::ratio(expandMs, expandBare));
    window.reset();
    DBWat = nullptr;
    DM1 = nullptr;
    return 0;
}
