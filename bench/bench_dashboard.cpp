// The dashboard's activation (its four charts over five years and its two lists) and the
// due-status list of all departments on the scale site. Prints each next to the bare run of
// the statements it needs.
//
//   bench_dashboard DATABASE [YEAR]     (default: the year of the latest finished work order)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "CategoryChart.h"
#include "DashboardDaten.h"
#include "DashboardGraphik.h"
#include "Db.h"
#include "FaelligkeitStatus.h"
#include "VarGlobal.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_dashboard DATENBANK [JAHR]");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    const int jahr = bench::yearArgument(app, db);
    const QDate heute(jahr, 6, 15);

    QList<CategoryChart *> charts;
    for (int n = 0; n < 4; ++n) {
        charts << new CategoryChart;
        charts.last()->resize(400, 350);
    }
    qsizetype rows = 0;
    const auto aktivierung = [&] {
        const DashboardDiagramme d = DashboardDiagrammeLaden(db, jahr);
        for (int n = 1; n <= 4; ++n)
            ZeichneDashboard(*charts[n - 1], {.nummer = n, .daten = d, .prozent = false});
        rows = OffeneStoerungen(db).size() + UeberwachteWartungen(db, heute).size();
    };
    QList<bench::Statement> sql = bench::statementsOf(aktivierung);
    double ms = bench::median(aktivierung, 5);
    bench::report(qPrintable(QStringLiteral("dashboard activation, %1").arg(jahr)), ms, bench::bareSql(db, sql), rows);

    const auto liste = [&] { rows = FaelligkeitenLaden(db, 0, heute).size(); };
    sql = bench::statementsOf(liste);
    ms = bench::median(liste, 5);
    bench::report("due-status list, all departments", ms, bench::bareSql(db, sql), rows);
    qDeleteAll(charts);
    return 0;
}
