// Opening the article usage list (module 17) and the article inventory (module 42) on a
// generated site: each is the master list and a few grouped sums, so the opening must take
// about as long as the bare SQL it runs (goal: 300 ms). Prints the site's counts, then each
// window next to the bare run of its statements.
//
//   bench_artusage DATABASE      (vexa-db create DATABASE --scale 1; only reads)

#include "ArtInvDialog.h"
#include "ArtLstDialog.h"
#include "ArticleUsage.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "ListGrid.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

template<typename Window>
void measure(Db &db, int modul, const char *name)
{
    std::unique_ptr<Window> window;
    const auto open = [&] {
        AktModul = modul;
        window = std::make_unique<Window>();
        window->resize(1400, 900);
        window->FormActivate();
    };
    const QList<bench::Statement> sql = bench::statementsOf(open);
    // Closing the previous window is not part of opening the next.
    QList<double> times;
    for (int run = 0; run < 5; ++run) {
        window.reset();
        times << bench::millis(open);
    }
    const double ms = bench::medianOf(times);
    const double bareMs = bench::bareSql(db, sql);
    std::printf("%-28s %6d Zeilen, %d Abfragen: %8.1f ms   bare SQL %8.1f ms   (%.2fx, Ziel 300 ms)\n", name,
                window->Sg1->rowCount(), int(sql.size()), ms, bareMs, bench::ratio(ms, bareMs));
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_artusage DATENBANK");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    QTemporaryDir profiles;
    PfadDB = profiles.path();
    AktPerNr = QStringLiteral("1");
    bench::grantAllModules();
    TDM1 dm(*settings);
    DM1 = &dm;
    Db &db = dm.db();
    for (const char *table : {"ArtDaten", "AgrDaten", "ArlDaten", "WatDaten", "WerDaten", "LagDaten"})
        std::printf("%s: %lld\n", table, db.value(QStringLiteral("select count(*) from ") + table).toLongLong());
    std::printf("Aggregate mit Artikel: %lld\n", db.value("select count(*) from AgrDaten where Agr_ArtId > 0").toLongLong());

    {
        ArticleUsage usage(db);
        QList<ArticleFigures> articles;
        const double loadMs = bench::median([&] { articles = usage.load(ArticleUsage::Einsatz); });
        const double linesMs = bench::median([&] { ArticleUsage::usageLines(articles, 0, nullptr); });
        std::printf("Artikelstamm mit Einsatz lesen (%d Artikel): %8.1f ms, Zeilen bilden: %8.1f ms\n",
                    int(articles.size()), loadMs, linesMs);
    }
    measure<TArtLstDlg>(db, 17, "Artikelübersicht (Einsatz)");
    measure<TArtInvDlg>(db, 42, "Artikelinventar");
    DM1 = nullptr;
    return 0;
}
