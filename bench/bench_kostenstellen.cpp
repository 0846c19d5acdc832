// The costs per cost centre on the scale site: the summary of a year and the detail of the
// cost centre with the most items, each with new purchases shown.
//
//   bench_kostenstellen DATABASE [YEAR]   (default: the year of the latest done work order)

#include "BenchSite.h"
#include "BenchTiming.h"
#include "Db.h"
#include "KstBelastung.h"
#include "VarGlobal.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_kostenstellen DATENBANK [JAHR]");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    const int jahr = bench::yearArgument(app, db);
    const KstAuswahl auswahl{.von = QDate(jahr, 1, 1), .bis = QDate(jahr, 12, 31), .neu = true, .ohneIbs = true};
    const int groesste = db.value("select first 1 Agr_KstId from AgrDaten where Agr_KstId is not null "
                                  "group by Agr_KstId order by count(*) desc")
                             .toInt();

    KstBelastung daten(db);
    qsizetype zeilen = 0;
    double ms = bench::median([&] { zeilen = daten.Uebersicht(auswahl).size(); });
    std::printf("%-46s %8.1f ms   (%lld lines)\n", qPrintable(QStringLiteral("summary of %1").arg(jahr)), ms,
                static_cast<long long>(zeilen));
    ms = bench::median([&] { zeilen = daten.Detail(groesste, auswahl).size(); });
    std::printf("%-46s %8.1f ms   (%lld lines)\n",
                qPrintable(QStringLiteral("detail of centre %1 in %2").arg(groesste).arg(jahr)), ms,
                static_cast<long long>(zeilen));
    return 0;
}
