// The weekly maintenance plan of a year for all departments on the scale site: the three reads
// with the rows they build, and the same with the sorted model the window shows, next to the
// bare run of the statements. Goal: at most 1 s.
//
//   bench_weekplan DATABASE [YEAR]     (default: the year of the latest finished work order)

#include "BenchTiming.h"
#include "Db.h"
#include "VarGlobal.h"
#include "WalListe.h"
#include "WalListeModel.h"

#include <QApplication>

#include <cstdio>

namespace {

struct Statement
{
    QString sql;
    QVariantList params;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "Aufruf: bench_weekplan DATENBANK [JAHR]\n");
        return 2;
    }
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    DbSettings settings;
    settings.designation = app.arguments().at(1);
    Db db(settings);
    const int jahr = app.arguments().size() > 2
        ? app.arguments().at(2).toInt()
        : db.value("select max(Wal_IstDatum) from WalDaten where Wal_Status = 4").toDate().year();
    QSet<int> abteilungen{0};
    for (const DbRow &r : db.rows("select Grp_Id from GrpDaten"))
        abteilungen.insert(r.at(0).toInt());
    const WalListeJahr plan = WalListeJahr::von(jahr);
    WalListe liste(db);

    QList<Statement> statements;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &params) { statements.append({sql, params}); });
    qsizetype zeilen = liste.Lade(plan, abteilungen).size();
    Db::setStatementObserver({});

    const double bare = bench::median([&] {
        for (const Statement &s : statements)
            db.table(s.sql, s.params);
    });
    const double lesen = bench::median([&] { zeilen = liste.Lade(plan, abteilungen).size(); });
    WalListeModel model;
    const double mitModell = bench::median([&] {
        model.setSpalten(plan, {0, 1, 2, 3, 4});
        model.setZeilen(liste.Lade(plan, abteilungen));
    });
    for (const Statement &s : statements) {
        qsizetype n = 0;
        const double ms = bench::median([&] { n = db.table(s.sql, s.params).rows.size(); }, 3);
        std::printf("  %8.1f ms %7lld rows  %s\n", ms, static_cast<long long>(n), qPrintable(s.sql.left(150)));
    }
    std::printf("Wochenplan %d, alle Abteilungen: %lld Zeilen\n", jahr, static_cast<long long>(zeilen));
    std::printf("  drei Lesungen mit Zeilen       %8.1f ms   bare SQL %8.1f ms\n", lesen, bare);
    std::printf("  mit sortiertem Modell          %8.1f ms   (Ziel <= 1000 ms)\n", mitModell);
    return 0;
}
