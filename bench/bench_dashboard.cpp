// The dashboard's activation (its four charts over five years and its two lists) and the
// due-status list of all departments on the scale site. Prints the activation next to the
// bare run of the statements it needs, and the due-status list next to its set-based
// baseline: the tasks with their items and departments in one read, and the latest reading
// of every item in another. The list is shown by status, which the server does not know, so
// the baseline leaves the order to the program.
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

    const QList<bench::Statement> setBased{
        {"select t.Wat_Id, t.Wat_IntvTyp, t.Wat_NWartDatum, t.Wat_NWartStd, t.Wat_IntvZeit, t.Wat_IntvStd,"
         " t.Wat_Bezeichnung, a.Agr_Id, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name from WatDaten t"
         " join AgrDaten a on a.Agr_Id = t.Wat_AgrId left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
         " where t.Wat_IntvTyp > ?",
         {0}},
        {"select r.Zwn_AgrId, r.Zwn_Zaehler from (select Zwn_AgrId, Zwn_Zaehler, row_number() over"
         " (partition by Zwn_AgrId order by Zwn_Datum desc nulls last, Zwn_Id desc) as Nr from ZwnDaten) r"
         " where r.Nr = ?",
         {1}}};
    const auto liste = [&] { rows = FaelligkeitenLaden(db, 0, heute).size(); };
    const qsizetype statements = bench::statementsOf(liste).size();
    ms = bench::median(liste, 5);
    bench::report("due-status list, all departments", ms, bench::bareSql(db, setBased), rows, statements);
    qDeleteAll(charts);
    return 0;
}
