// The multi-year cost planning on the scale site: the view of all cost centres over 20 years
// with all kinds, and the per-item view of the cost centre with the most items. Prints each
// build next to the bare run of the statements it needs; goal: at most 1 s per view.
//
//   bench_invplan DATABASE [START]     (START the first year; default the year of the earliest
//                                       finished work order, so that every order is read)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "Db.h"
#include "InvPlanung.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_invplan DATENBANK [START]");
    if (!settings)
        return 2;
    Db db(*settings);
    const int start = app.arguments().size() > 2
        ? app.arguments().at(2).toInt()
        : db.value("select min(Wal_IstDatum) from WalDaten where Wal_Status = 4").toDate().year();
    InvPlanung plan(db);

    InvAuswahl alle{.startJahr = start, .anzJahre = 20, .kstId = -1};
    InvPlanTabelle t;
    const QList<bench::Statement> kstSql = bench::statementsOf([&] { t = plan.LadeKstKosten(alle); });
    const double kst = bench::median([&] { t = plan.LadeKstKosten(alle); });
    bench::report("cost centres, 20 years, all kinds", kst, bench::bareSql(db, kstSql), t.zeilen.size(), kstSql.size());

    InvKostenstelle groesste;
    for (const InvKostenstelle &k : plan.Kostenstellen())
        if (k.id > 0 && k.anzahl > groesste.anzahl)
            groesste = k;
    InvAuswahl eine = alle;
    eine.kstId = groesste.id;
    const QList<bench::Statement> agrSql = bench::statementsOf([&] { t = plan.LadeAggregatKosten(eine); });
    const double agr = bench::median([&] { t = plan.LadeAggregatKosten(eine); });
    bench::report("items of the largest centre, 20 years", agr, bench::bareSql(db, agrSql), t.zeilen.size(),
                  agrSql.size());
    return 0;
}
