// The multi-year cost planning on the scale site: the view of all cost centres over 20 years
// with all kinds, and the per-item view of the cost centre with the most items. Prints each
// build next to the bare run of the statements it needs; goal: at most 1 s per view.
//
//   bench_invplan DATABASE [START]     (START the first year; default the year of the earliest
//                                       finished work order, so that every order is read)

#include "BenchTiming.h"
#include "Db.h"
#include "InvPlanung.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

struct Statement
{
    QString sql;
    QVariantList params;
};

QList<Statement> statementsOf(const std::function<void()> &work)
{
    QList<Statement> seen;
    Db::setStatementObserver([&seen](const QString &sql, const QVariantList &params) { seen.append({sql, params}); });
    work();
    Db::setStatementObserver({});
    return seen;
}

double bare(Db &db, const QList<Statement> &statements)
{
    return bench::median([&] {
        for (const Statement &s : statements)
            db.table(s.sql, s.params);
    });
}

void report(const char *what, double ms, double bareMs, qsizetype rows, qsizetype statements)
{
    std::printf("%-46s %8.1f ms   bare SQL %8.1f ms   ratio %.2f   (%lld rows, %lld statements)\n", what, ms, bareMs,
                bareMs > 0 ? ms / bareMs : 0.0, static_cast<long long>(rows), static_cast<long long>(statements));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "Aufruf: bench_invplan DATENBANK [START]\n");
        return 2;
    }
    DbSettings settings;
    settings.designation = app.arguments().at(1);
    Db db(settings);
    const int start = app.arguments().size() > 2
        ? app.arguments().at(2).toInt()
        : db.value("select min(Wal_IstDatum) from WalDaten where Wal_Status = 4").toDate().year();
    InvPlanung plan(db);

    InvAuswahl alle{.startJahr = start, .anzJahre = 20, .kstId = -1};
    InvPlanTabelle t;
    const QList<Statement> kstSql = statementsOf([&] { t = plan.LadeKstKosten(alle); });
    const double kst = bench::median([&] { t = plan.LadeKstKosten(alle); });
    report("cost centres, 20 years, all kinds", kst, bare(db, kstSql), t.zeilen.size(), kstSql.size());

    InvKostenstelle groesste;
    for (const InvKostenstelle &k : plan.Kostenstellen())
        if (k.id > 0 && k.anzahl > groesste.anzahl)
            groesste = k;
    InvAuswahl eine = alle;
    eine.kstId = groesste.id;
    const QList<Statement> agrSql = statementsOf([&] { t = plan.LadeAggregatKosten(eine); });
    const double agr = bench::median([&] { t = plan.LadeAggregatKosten(eine); });
    report("items of the largest centre, 20 years", agr, bare(db, agrSql), t.zeilen.size(), agrSql.size());
    return 0;
}
