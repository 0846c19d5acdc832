// The dashboard's activation (its four charts over five years and its two lists) and the
// due-status list of all departments on the scale site. Prints each next to the bare run of
// the statements it needs.
//
//   bench_dashboard DATABASE [YEAR]     (default: the year of the latest finished work order)

#include "BenchTiming.h"
#include "CategoryChart.h"
#include "DashboardDaten.h"
#include "DashboardGraphik.h"
#include "Db.h"
#include "FaelligkeitStatus.h"
#include "VarGlobal.h"

#include <QApplication>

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

void report(const char *what, double ms, double bareMs, qsizetype rows)
{
    std::printf("%-46s %8.1f ms   bare SQL %8.1f ms   ratio %.2f   (%lld rows)\n", what, ms, bareMs,
                bareMs > 0 ? ms / bareMs : 0.0, static_cast<long long>(rows));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "Aufruf: bench_dashboard DATENBANK [JAHR]\n");
        return 2;
    }
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    DbSettings settings;
    settings.designation = app.arguments().at(1);
    Db db(settings);
    const int jahr = app.arguments().size() > 2
                         ? app.arguments().at(2).toInt()
                         : db.value("select max(Wal_IstDatum) from WalDaten where Wal_Status = 4").toDate().year();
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
    QList<Statement> sql = statementsOf(aktivierung);
    double ms = bench::median(aktivierung, 5);
    report(qPrintable(QStringLiteral("dashboard activation, %1").arg(jahr)), ms, bare(db, sql), rows);

    const auto liste = [&] { rows = FaelligkeitenLaden(db, 0, heute).size(); };
    sql = statementsOf(liste);
    ms = bench::median(liste, 5);
    report("due-status list, all departments", ms, bare(db, sql), rows);
    qDeleteAll(charts);
    return 0;
}
