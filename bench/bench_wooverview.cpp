// Opening the work-order overview and expanding its largest status branch on a site with
// 500,000 work orders: both must take about as long as their set-based baselines. Prints
// each next to its baseline: the orders counted per status in one grouped read (finished ones
// of the last year), and the branch's orders with the columns the overview shows.
//
//   bench_wooverview DATABASE      (a copy: the overview writes its view files only)

#include "BenchSite.h"
#include "BenchStatements.h"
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

// Faults and maintenance, as the overview lists them; finished orders of the last year only.
const QString Auswahl = QStringLiteral(" from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId where w.Wal_Herkunft < ?"
                                       " and (w.Wal_Status < ? or w.Wal_IstDatum >= ?)");

QVariantList auswahlWerte()
{
    return {12, 4, Clock::today().addDays(-365).startOfDay()};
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
    auto open = [&] {
        window.reset();
        AktModul = 19;
        window = std::make_unique<TWalDatDlg>();
        window->resize(1400, 900);
        window->FormActivate();
    };
    const double openMs = bench::median(open);
    const double openBare =
        bench::bareSql(db, {{"select w.Wal_Status, count(*)" + Auswahl + " group by w.Wal_Status", auswahlWerte()}});

    int largest = 1;
    int largestCount = -1;
    for (int s = 1; s <= 4; ++s) {
        const int n = window->statusWurzel(s)->text(0).section('(', -1).section(')', 0, 0).toInt();
        if (n > largestCount) {
            largest = s;
            largestCount = n;
        }
    }
    QList<double> expandTimes;
    for (int run = 0; run < 6; ++run) {
        open();
        QTreeWidgetItem *root = window->statusWurzel(largest);
        const double ms = bench::millis([&] { root->setExpanded(true); });
        if (run > 0)
            expandTimes << ms;
    }
    const double expandMs = bench::medianOf(expandTimes);
    const bool erledigt = largest == 4;
    const double expandBare = bench::bareSql(
        db, {{QStringLiteral("select w.Wal_Id, w.Wal_Status, w.Wal_Herkunft, w.Wal_AgrId, w.Wal_SollDatum,"
                             " w.Wal_IstDatum, w.Wal_MaxDatum, w.Wal_Referenz, w.Wal_Bezeichnung, a.Agr_Bezeichnung,"
                             " a.Agr_BenAdr, w.Wal_WatId from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
                             " where w.Wal_Herkunft < ? and w.Wal_Status = ?")
                  + (erledigt ? QStringLiteral(" and w.Wal_IstDatum >= ?") : QString()),
              erledigt ? QVariantList{12, largest, auswahlWerte().at(2)} : QVariantList{12, largest}}});

    std::printf("Wartungsübersicht öffnen (4 Zählungen):     %8.1f ms   set-based %8.1f ms   (%.2fx)\n", openMs,
                openBare, bench::ratio(openMs, openBare));
    std::printf("Zweig %d mit %d Wartungen aufklappen:      %8.1f ms   set-based %8.1f ms   (%.2fx)\n", largest,
                largestCount, expandMs, expandBare, bench::ratio(expandMs, expandBare));
    window.reset();
    DBWat = nullptr;
    DM1 = nullptr;
    return 0;
}
