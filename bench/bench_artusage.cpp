// Opening the article usage list (module 17) and the article inventory (module 42) on a
// generated site, each next to the one set-based statement a database engineer would write for
// what it lists: every article with its type, its supplier and its figures from grouped derived
// tables, in the list's order (goal: the window in 300 ms, the list within 1.2 x the statement).
// Prints the site's counts, the reading of the register alone, then each window.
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

namespace {

// Every article with type, supplier, the items linked to it plus its pieces in parts lists,
// and (by `figure`) what tasks plan or what is in stock.
QString setBasedSql(const QString &figure)
{
    return "select a.Art_Id, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_PreisEinheit, t.Atp_Id, "
           "t.Atp_Bezeichnung, t.Atp_Icon, k.Kon_Id, k.Kon_Firma, f.n, coalesce(g.n, 0) + coalesce(l.n, 0) "
           "from ArtDaten a left join AtpDaten t on t.Atp_Id = a.Art_AtpId "
           "left join KonDaten k on k.Kon_Id = a.Art_KonId "
           "left join (" + figure + ") f on f.ArtId = a.Art_Id "
           "left join (select Agr_ArtId, count(*) as n from AgrDaten group by Agr_ArtId) g on g.Agr_ArtId = a.Art_Id "
           "left join (select Arl_ArtId, sum(Arl_Anzahl) as n from ArlDaten group by Arl_ArtId) l "
           "on l.Arl_ArtId = a.Art_Id order by t.Atp_Bezeichnung, k.Kon_Firma, a.Art_Bezeichnung";
}

const QString Planned = QStringLiteral("select Wer_ArtId as ArtId, sum(Wer_Anzahl) as n from WerDaten group by Wer_ArtId");
const QString InStock = QStringLiteral("select Lag_ArtId as ArtId, sum(Lag_Bestand) as n from LagDaten group by Lag_ArtId");

template<typename Window>
void measure(Db &db, int modul, const char *name, const QString &figure)
{
    std::unique_ptr<Window> window;
    const QList<bench::Statement> sql = bench::statementsOf([&] { bench::openModuleWindow(modul, window); }, true);
    const double ms = bench::medianOpening(modul, window);
    const double setBased = bench::median([&] { db.table(setBasedSql(figure)); }, 3);
    std::printf("%-28s %6d Zeilen, %d Abfragen: %8.1f ms   set-based SQL %8.1f ms   (%.2fx, Ziel 300 ms)\n", name,
                window->Sg1->rowCount(), int(sql.size()), ms, setBased, bench::ratio(ms, setBased));
}

template<typename Reader>
void portions(Db &db, const char *name, const QString &figure, Reader reader)
{
    QList<ArticleLine> first;
    const double firstMs = bench::median([&] { first = reader().next(); }, 3);
    // The type of the first portion: its last line is an article or, in the inventory, the
    // type's sum, whose type is that of the article above it.
    QString firstType;
    for (qsizetype i = first.size() - 1; i >= 0 && firstType.isEmpty(); --i)
        if (first[i].kind == ArticleLine::Article)
            firstType = first[i].article.atpId;
    const double firstSql = bench::median(
        [&] {
            if (firstType.isEmpty())
                db.table(setBasedSql(figure).replace("order by", "where a.Art_AtpId is null order by"));
            else
                db.table(setBasedSql(figure).replace("order by", "where a.Art_AtpId = ? order by"), {firstType.toInt()});
        },
        3);
    qsizetype lines = 0;
    const double wholeMs = bench::median(
        [&] {
            ArticleUsageList list = reader();
            lines = 0;
            for (QList<ArticleLine> next = list.next(); !next.isEmpty(); next = list.next())
                lines += next.size();
        },
        3);
    const double setBased = bench::median([&] { db.table(setBasedSql(figure)); }, 3);
    std::printf("%s, erster Teil (%lld Zeilen): %8.1f ms   set-based SQL des Teils %8.1f ms   (%.2fx)\n", name,
                qlonglong(first.size()), firstMs, firstSql, bench::ratio(firstMs, firstSql));
    std::printf("%s ganz, Typ um Typ (%lld Zeilen): %8.1f ms   set-based SQL %8.1f ms   (%.2fx)\n", name,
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
    std::printf("Aggregate mit Artikel: %lld; medians of 3\n",
                db.value("select count(*) from AgrDaten where Agr_ArtId > 0").toLongLong());

    {
        ArticleUsage usage(db);
        QList<ArticleFigures> articles;
        const double loadMs = bench::median([&] { articles = usage.load(ArticleUsage::Einsatz); }, 3);
        const double linesMs = bench::median([&] { ArticleUsage::usageLines(articles, 0, nullptr); }, 3);
        const double setBased = bench::median([&] { db.table(setBasedSql(Planned)); }, 3);
        std::printf("Artikelstamm mit Einsatz lesen (%d Artikel): %8.1f ms   set-based SQL %8.1f ms   (%.2fx), "
                    "Zeilen bilden: %8.1f ms\n",
                    int(articles.size()), loadMs, setBased, bench::ratio(loadMs, setBased), linesMs);
    }
    // Each list as its window reads it: a type at a time, the first one next to the set-based
    // statement of that type's articles, then the whole list.
    portions(db, "Einsatzliste", Planned, [&] { return ArticleUsageList(db, 0, nullptr); });
    portions(db, "Inventar", InStock, [&] { return ArticleUsageList::inventory(db, nullptr); });
    measure<TArtLstDlg>(db, 17, "Artikelübersicht (Einsatz)", Planned);
    measure<TArtInvDlg>(db, 42, "Artikelinventar", InStock);
    DM1 = nullptr;
    return 0;
}
