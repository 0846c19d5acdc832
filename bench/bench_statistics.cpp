// The effort statistics of a year (all departments, in hours and in cost mode) and the fault
// statistics over three years on the scale site. Prints each refresh next to the bare run of
// the statements it needs; goal for the effort statistics: at most 1 s.
//
//   bench_statistics DATABASE [START]     (START as yyyy-MM-dd; default two years: from
//                                          1 January of the year of the latest finished
//                                          work order, mostly finished work, and from the
//                                          first of its month, mostly forecast)

#include "AusStatistik.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "CategoryChart.h"
#include "Db.h"
#include "StatistikDiagramme.h"
#include "StoStatistik.h"
#include "VarGlobal.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_statistics DATENBANK [START]");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    QList<QDate> starts;
    if (app.arguments().size() > 2) {
        starts << QDate::fromString(app.arguments().at(2), Qt::ISODate);
    } else {
        const QDate letzte = bench::latestDoneDay(db);
        starts << QDate(letzte.year(), 1, 1) << QDate(letzte.year(), letzte.month(), 1);
    }

    AusStatistik aus(db);
    CategoryChart chart;
    chart.resize(1200, 700);
    for (const QDate &start : starts) {
        for (const auto werte : {AusStatWerte::Stunden, AusStatWerte::Kosten}) {
            const AusStatAuswahl auswahl{.start = start, .perioden = AusStatPerioden::Wochen, .werte = werte, .grpId = 0,
                                         .msrAusBaum = false};
            qsizetype rows = 0;
            const auto refresh = [&] {
                const QList<AusStatDetail> details = aus.LadeWartungen(auswahl);
                QList<AusStatPeriode> perioden = AusStatistik::Perioden(auswahl.start, auswahl.perioden);
                AusStatistik::BildeSummen(perioden, details, auswahl.perioden, auswahl.werte);
                ZeichneAusStat(chart, {.perioden = perioden, .art = auswahl.perioden, .werte = werte, .position = 1,
                                       .summe = true, .markierung = false, .abteilung = {}});
                rows = details.size();
            };
            const QList<bench::Statement> sql = bench::statementsOf(refresh);
            const double ms = bench::median(refresh, 5);
            const QString was = (werte == AusStatWerte::Stunden ? QStringLiteral("effort statistics from %1, hours")
                                                                 : QStringLiteral("effort statistics from %1, costs"))
                                    .arg(start.toString(Qt::ISODate));
            bench::report(qPrintable(was), ms, bench::bareSql(db, sql), rows);
        }
    }

    const QDate start = starts.first();
    StoStatistik sto(db);
    for (const auto werte : {StoWerte::Anzahl, StoWerte::Kosten}) {
        QList<StoUrsache> ursachen;
        const auto refresh = [&] {
            ursachen = sto.LadeUrsachen();
            sto.LadeWerte(ursachen, start.year(), 3, werte, 0);
            ZeichneStoerstatistik(chart, {.ursachen = ursachen, .letztesJahr = start.year(), .anzahlJahre = 3,
                                          .werte = werte, .abteilung = QStringLiteral("alle Abteilungen"),
                                          .markierung = true});
        };
        const QList<bench::Statement> sql = bench::statementsOf(refresh);
        const double ms = bench::median(refresh, 5);
        bench::report(werte == StoWerte::Anzahl ? "fault statistics, three years, counts"
                                                : "fault statistics, three years, costs",
                      ms, bench::bareSql(db, sql), ursachen.size());
    }
    return 0;
}
