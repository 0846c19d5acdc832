// Opening the work-order overview and expanding its largest status branch on a site with
// 500,000 work orders: both must take about as long as the bare SQL they run. Prints each
// next to the bare run of the same statements (the counts per status, the branch's rows).
//
//   bench_wooverview DATABASE      (a copy: the overview writes its view files only)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmWatDb.h"
#include "VarGlobal.h"
#include "WalDatDialog.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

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
    auto open = [&] {
        window.reset();
        AktModul = 19;
        window = std::make_unique<TWalDatDlg>();
        window->resize(1400, 900);
        window->FormActivate();
    };
    const QList<bench::Statement> openSql = bench::statementsOf(open);
    const double openMs = bench::median(open);
    const double openBare = bench::bareSql(db, openSql);

    int largest = 1;
    int largestCount = -1;
    for (int s = 1; s <= 4; ++s) {
        const int n = window->statusWurzel(s)->text(0).section('(', -1).section(')', 0, 0).toInt();
        if (n > largestCount) {
            largest = s;
            largestCount = n;
        }
    }
    QList<bench::Statement> branchSql;
    QList<double> expandTimes;
    for (int run = 0; run < 6; ++run) {
        open();
        QTreeWidgetItem *root = window->statusWurzel(largest);
        double ms = 0;
        const QList<bench::Statement> seen = bench::statementsOf([&] { ms = bench::millis([&] { root->setExpanded(true); }); });
        if (run == 0)
            branchSql = seen;
        else
            expandTimes << ms;
    }
    const double expandMs = bench::medianOf(expandTimes);
    const double expandBare = bench::bareSql(db, branchSql);

    std::printf("Wartungsübersicht öffnen (4 Zählungen):     %8.1f ms   bare SQL %8.1f ms   (%.2fx)\n", openMs,
                openBare, bench::ratio(openMs, openBare));
    std::printf("Zweig %d mit %d Wartungen aufklappen:      %8.1f ms   bare SQL %8.1f ms   (%.2fx)\n", largest,
                largestCount, expandMs, expandBare, bench::ratio(expandMs, expandBare));
    window.reset();
    DBWat = nullptr;
    DM1 = nullptr;
    return 0;
}
