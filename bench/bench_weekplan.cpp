// The weekly maintenance plan of a year for all departments on the scale site: the three reads
// with the rows they build, and the same with the sorted model the window shows, next to the
// bare run of the statements. Goal: at most 1 s.
//
//   bench_weekplan DATABASE [YEAR]     (default: the year of the latest finished work order)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "Db.h"
#include "VarGlobal.h"
#include "WalListe.h"
#include "WalListeModel.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_weekplan DATENBANK [JAHR]");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    const int jahr = bench::yearArgument(app, db);
    QSet<int> abteilungen{0};
    for (const DbRow &r : db.rows("select Grp_Id from GrpDaten"))
        abteilungen.insert(r.at(0).toInt());
    const WalListeJahr plan = WalListeJahr::von(jahr);
    WalListe liste(db);

    qsizetype zeilen = 0;
    const QList<bench::Statement> statements =
        bench::statementsOf([&] { zeilen = liste.Lade(plan, abteilungen).size(); });
    const double bare = bench::bareSql(db, statements);
    const double lesen = bench::median([&] { zeilen = liste.Lade(plan, abteilungen).size(); });
    WalListeModel model;
    const double mitModell = bench::median([&] {
        model.setSpalten(plan, {0, 1, 2, 3, 4});
        model.setZeilen(liste.Lade(plan, abteilungen));
    });
    for (const bench::Statement &s : statements) {
        qsizetype n = 0;
        const double ms = bench::median([&] { n = db.table(s.sql, s.params).rows.size(); }, 3);
        std::printf("  %8.1f ms %7lld rows  %s\n", ms, static_cast<long long>(n), qPrintable(s.sql.left(150)));
    }
    std::printf("Wochenplan %d, alle Abteilungen: %lld Zeilen\n", jahr, static_cast<long long>(zeilen));
    std::printf("  drei Lesungen mit Zeilen       %8.1f ms   bare SQL %8.1f ms\n", lesen, bare);
    std::printf("  mit sortiertem Modell          %8.1f ms   (Ziel <= 1000 ms)\n", mitModell);
    return 0;
}
