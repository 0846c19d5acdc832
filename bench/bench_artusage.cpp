// Opening the article usage list (module 17) and the article inventory (module 42) on a
// generated site, each next to the set-based reads a database engineer would write for what
// it lists: the articles with their type and supplier, and the three figures summed per
// article by plain grouped reads (goal: within 1.2 x those reads; the first rows of each
// window in 300 ms are bench_modules' figure). Each piece of work and its reads run in turns.
// Prints the site's counts, the reading of the register alone, then each window until every
// line it reads in the background is in.
//
//   bench_artusage DATABASE      (vexa-db create DATABASE --scale 1; only reads)

#include "ArtInvDialog.h"
#include "ArtLstDialog.h"
#include "ArticleUsage.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "BenchWindow.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "ListGrid.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <tuple>

namespace {

// Per article the items linked to it, its pieces in parts lists and (by `figure`: WerDaten
// for what tasks plan, LagDaten for what is in stock) the figure: table, article column and
// value of each.
QList<std::tuple<QString, QString, QString>> figureColumns(const QString &figure)
{
    const bool planned = figure == QLatin1String("WerDaten");
    return {{figure, planned ? QStringLiteral("x.Wer_ArtId") : QStringLiteral("x.Lag_ArtId"),
             planned ? QStringLiteral("sum(x.Wer_Anzahl)") : QStringLiteral("sum(x.Lag_Bestand)")},
            {QStringLiteral("AgrDaten"), QStringLiteral("x.Agr_ArtId"), QStringLiteral("count(*)")},
            {QStringLiteral("ArlDaten"), QStringLiteral("x.Arl_ArtId"), QStringLiteral("sum(x.Arl_Anzahl)")}};
}

// The articles with type and supplier and their three figures: four plain reads. The engine
// does not sort: putting 50,000 articles in order of their texts costs it about 0.9 s of
// processor, where the window sorts each type's articles itself.
QList<bench::Statement> setBasedReads(const QString &figure)
{
    QList<bench::Statement> reads{
        {"select a.Art_Id, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_PreisEinheit, t.Atp_Id, "
         "t.Atp_Bezeichnung, t.Atp_Icon, k.Kon_Id, k.Kon_Firma from ArtDaten a "
         "left join AtpDaten t on t.Atp_Id = a.Art_AtpId left join KonDaten k on k.Kon_Id = a.Art_KonId",
         {}}};
    for (const auto &[tabelle, artSpalte, wert] : figureColumns(figure))
        reads << bench::Statement{"select " + artSpalte + ", " + wert + " from " + tabelle + " x group by " + artSpalte,
                                  {}};
    return reads;
}

// What the lists show first: the first articles by name of those without type and supplier,
// through the index of names, and their figures through the index of their article.
QList<bench::Statement> firstPartReads(const QString &figure, int articles)
{
    const QString erste = QStringLiteral("select first ? a.Art_Id from ArtDaten a where a.Art_AtpId is null "
                                         "and a.Art_KonId is null order by a.Art_Bezeichnung");
    QList<bench::Statement> reads{
        {"select first ? a.Art_Id, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_PreisEinheit, "
         "a.Art_AtpId, a.Art_KonId from ArtDaten a where a.Art_AtpId is null and a.Art_KonId is null "
         "order by a.Art_Bezeichnung",
         {articles}}};
    for (const auto &[tabelle, artSpalte, wert] : figureColumns(figure))
        reads << bench::Statement{"select f.Art_Id, " + wert + " from (" + erste + ") f join " + tabelle + " x on "
                                      + artSpalte + " = f.Art_Id group by f.Art_Id",
                                  {articles}};
    return reads;
}

void runAll(Db &db, const QList<bench::Statement> &reads)
{
    for (const bench::Statement &s : reads)
        db.table(s.sql, s.params);
}

const QString Planned = QStringLiteral("WerDaten");
const QString InStock = QStringLiteral("LagDaten");

template<typename Window>
void measure(Db &db, int modul, const char *name, const QString &figure)
{
    std::unique_ptr<Window> window;
    const QList<bench::Statement> sql = bench::statementsOf([&] { bench::openModuleWindow(modul, window); }, true);
    const QList<bench::Statement> reads = setBasedReads(figure);
    // Closing the previous window is not part of opening the next.
    const auto [ms, setBased] = bench::mediansInTurn(
        [&] {
            window.reset();
            bench::openModuleWindow(modul, window);
        },
        [&] { runAll(db, reads); }, 5);
    std::printf("%-28s %6d Zeilen, %d Abfragen: %8.1f ms   set-based reads %8.1f ms   (%.2fx, Ziel 1.2x)\n", name,
                window->Sg1->rowCount(), int(sql.size()), ms, setBased, bench::ratio(ms, setBased));
}

template<typename Reader>
void portions(Db &db, const char *name, const QString &figure, Reader reader)
{
    QList<ArticleLine> first = reader().next();
    const QList<bench::Statement> firstReads = firstPartReads(figure, 300);
    const auto [firstMs, firstSql] =
        bench::mediansInTurn([&] { first = reader().next(); }, [&] { runAll(db, firstReads); }, 5);
    qsizetype lines = 0;
    const QList<bench::Statement> reads = setBasedReads(figure);
    const auto [wholeMs, setBased] = bench::mediansInTurn(
        [&] {
            ArticleUsageList list = reader();
            lines = 0;
            for (QList<ArticleLine> next = list.next(); !next.isEmpty(); next = list.next())
                lines += next.size();
        },
        [&] { runAll(db, reads); }, 5);
    std::printf("%s, erster Teil (%lld Zeilen): %8.1f ms   set-based reads des Teils %8.1f ms   (%.2fx)\n", name,
                qlonglong(first.size()), firstMs, firstSql, bench::ratio(firstMs, firstSql));
    std::printf("%s ganz, Typ um Typ (%lld Zeilen): %8.1f ms   set-based reads %8.1f ms   (%.2fx)\n", name,
                qlonglong(lines), wholeMs, setBased, bench::ratio(wholeMs, setBased));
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
    bench::actAsUserOne(profiles);
    TDM1 dm(*settings);
    DM1 = &dm;
    Db &db = dm.db();
    for (const char *table : {"ArtDaten", "AgrDaten", "ArlDaten", "WatDaten", "WerDaten", "LagDaten"})
        std::printf("%s: %lld\n", table, db.value(QStringLiteral("select count(*) from ") + table).toLongLong());
    std::printf("Aggregate mit Artikel: %lld; medians of 5, in turns\n",
                db.value("select count(*) from AgrDaten where Agr_ArtId > 0").toLongLong());

    {
        ArticleUsage usage(db);
        QList<ArticleFigures> articles;
        const QList<bench::Statement> reads = setBasedReads(Planned);
        const auto [loadMs, setBased] = bench::mediansInTurn([&] { articles = usage.load(ArticleUsage::Einsatz); },
                                                             [&] { runAll(db, reads); }, 5);
        const double linesMs = bench::median([&] { ArticleUsage::usageLines(articles, 0, nullptr); }, 3);
        std::printf("Artikelstamm mit Einsatz lesen (%d Artikel): %8.1f ms   set-based reads %8.1f ms   (%.2fx), "
                    "Zeilen bilden: %8.1f ms\n",
                    int(articles.size()), loadMs, setBased, bench::ratio(loadMs, setBased), linesMs);
    }
    // Each list as its window reads it: its first portion next to the set-based reads of the
    // first articles by name, then the whole list, a type at a time.
    portions(db, "Einsatzliste", Planned, [&] { return ArticleUsageList(db, 0, nullptr); });
    portions(db, "Inventar", InStock, [&] { return ArticleUsageList::inventory(db, nullptr); });
    measure<TArtLstDlg>(db, 17, "Artikelübersicht (Einsatz)", Planned);
    measure<TArtInvDlg>(db, 42, "Artikelinventar", InStock);
    DM1 = nullptr;
    return 0;
}
