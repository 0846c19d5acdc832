// The article register on a generated site: the tree's first view (every category with its
// article count) and the opening of a category (its articles with the mark of those in use),
// each next to the one set-based statement a database engineer would write for it; and the export of every article to xlsx, next to the same query
// and the same cells written by plain library calls. Goal: the export within 1.1 x plain.
//
//   bench_articles DATABASE [FOLDER]   (vexa-db create DATABASE --scale 1; only reads)

#include "ArticleExport.h"
#include "ArticleTreeData.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "BenchTiming.h"
#include "Db.h"
#include "DmArtDb.h"
#include "VarGlobal.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

constexpr int Runs = 5;
// Opening a category takes a few milliseconds: on a shared machine five of them say more
// about the neighbours than about the window, so it runs many times, in turns with its
// baseline.
constexpr int CategoryRuns = 41;

const char *ExportSql =
    "select a.Art_Id, l.Lka_Bezeichnung, t.Atp_Bezeichnung, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, "
    "a.Art_Einheit, a.Art_StkEinheit, a.Art_PreisEinheit, a.Art_Preis, a.Art_LZeit, a.Art_Bemerkung, "
    "k.Kon_Firma, k.Kon_Strasse, k.Kon_Plz, k.Kon_Ort, a.Art_AtpId "
    "from ArtDaten a left outer join LkaDaten l on a.Art_LkaId = l.Lka_Id "
    "left outer join AtpDaten t on a.Art_AtpId = t.Atp_Id "
    "left outer join KonDaten k on a.Art_KonId = k.Kon_Id order by l.Lka_Bezeichnung, a.Art_Bezeichnung";

// The same rows written straight through the library, as the export's workbook writer does.
void plain(Db &db, const QString &file)
{
    const DbRows rows = db.rows(ExportSql);
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Alle Daten");
    const QStringList kopf = ArticleExport::kopfzeile();
    for (int c = 0; c < kopf.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), kopf[c].toUtf8().constData(), nullptr);
    lxw_row_t r = 1;
    for (const DbRow &row : rows) {
        for (int c = 0; c < 16; ++c) {
            const QVariant v = row.at(c);
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::QString)
                worksheet_write_string(sheet, r, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            else
                worksheet_write_number(sheet, r, lxw_col_t(c), v.toDouble(), nullptr);
        }
        ++r;
    }
    workbook_close(book);
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_articles DATABASE [FOLDER]");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    const QDir folder(app.arguments().value(2, QDir::tempPath()));
    const int articles = db.value("select count(*) from ArtDaten").toInt();
    const int categories = db.value("select count(*) from LkaDaten").toInt();
    const int biggest = db.value("select first 1 Art_LkaId from ArtDaten where Art_LkaId is not null "
                                 "group by Art_LkaId order by count(*) desc")
                            .toInt();
    ArticleTreeData data(db);

    const double tree = bench::median([&] {
        data.kategorien();
        data.kategorienMitArtikeln(0);
    });
    const double treeSql = bench::median([&] {
        db.rows("select l.Lka_Id, l.Lka_ParentId, l.Lka_Bezeichnung, n.Anzahl from LkaDaten l "
                "left join (select Art_LkaId, count(Art_Id) as Anzahl from ArtDaten group by Art_LkaId) n "
                "on n.Art_LkaId = l.Lka_Id");
    });
    TDBArt module(db);
    const auto [open, openSql] = bench::mediansInTurn(
        [&] {
            for (const ArtKnoten &a : data.artikelDerKategorie(biggest, 0))
                module.VerwendungMerken(a.artId, a.verwendet);
        },
        [&] {
            db.rows("select a.Art_Id, a.Art_Bezeichnung, a.Art_TechBez, t.Atp_Icon, "
                    "(exists (select Agr_Id from AgrDaten where Agr_ArtId = a.Art_Id) "
                    "or exists (select Arl_Id from ArlDaten where Arl_ArtId = a.Art_Id) "
                    "or exists (select Ers_Id from ErsDaten where Ers_ArtId = a.Art_Id) "
                    "or exists (select Lag_Id from LagDaten where Lag_ArtId = a.Art_Id) "
                    "or exists (select Wer_Id from WerDaten where Wer_ArtId = a.Art_Id)) "
                    "from ArtDaten a left outer join AtpDaten t on t.Atp_Id = a.Art_AtpId where a.Art_LkaId = ?",
                    {biggest});
        },
        CategoryRuns);

    ArticleExport exporter(db);
    const QList<ExportTyp> typen = exporter.typen(0);
    const QString ours = folder.filePath("bench_articles_export.xlsx");
    const QString plainFile = folder.filePath("bench_articles_plain.xlsx");
    const double export_ = bench::median(
        [&] {
            XlsxWriter book;
            exporter.fuellen(book, typen, false, 0);
            book.save(ours);
        },
        Runs);
    const double plainTime = bench::median([&] { plain(db, plainFile); }, Runs);
    const double perType = bench::millis([&] {
        XlsxWriter book;
        exporter.fuellen(book, typen, true, 0);
        book.save(ours);
    });
    QFile::remove(ours);
    QFile::remove(plainFile);

    std::printf("%d articles in %d categories, median of the runs\n", articles, categories);
    std::printf("  %-46s %8.1f ms  %5.2f x set-based SQL (%.1f ms)\n", "tree: categories and counts", tree,
                bench::ratio(tree, treeSql), treeSql);
    std::printf("  %-46s %8.1f ms  %5.2f x set-based SQL (%.1f ms)\n", "open the largest category, marks in use", open,
                bench::ratio(open, openSql), openSql);
    std::printf("  %-46s %8.0f ms  %5.2f x plain (%.0f ms)\n", "export \"Alle Daten\" (query + xlsx)", export_,
                export_ / plainTime, plainTime);
    std::printf("  %-46s %8.0f ms  (%d sheets)\n", "export one sheet per type with technical data", perType,
                int(typen.size()));
    return 0;
}
