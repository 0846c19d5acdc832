// The equipment data export of the whole register: the working tree from one read of all
// items, every column, without and with technical data, written to xlsx (goals 1.5 s and 3 s
// on a site of 10,000 items); and the root picker opening on the deepest item (goal 300 ms).
// Prints each figure next to the statements it needs, and the export next to the one set-based
// statement a database engineer would write for its rows: every item with its tree position,
// its master data and its cost sums.
//
//   bench_agrexport DATABASE

#include "AgrExport.h"
#include "BenchSite.h"
#include "BenchTiming.h"
#include "Db.h"
#include "ExcFilDialog.h"
#include "ExportTree.h"
#include "VarGlobal.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The export as the dialog runs it: the tree read, every type but the structure levels
// ticked, the rows built and the workbook written.
double exportRun(Db &db, int topId, int ausgabeart, const QString &file, int *rows)
{
    return bench::millis([&] {
        ExportTree tree;
        tree.load(db);
        tree.build({topId});
        ExportTypeList types;
        types.build(db, tree);
        types.alleAnwaehlen();
        AgrExport run(db, tree, {ausgabeart, types.ticked(), allExportBoxes()});
        const QList<ExportSheet> sheets = run.exportieren(false);
        *rows = 0;
        for (const ExportSheet &s : sheets)
            *rows += int(s.rows.size()) - 1;
        AgrExport::workbook(sheets).save(file);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_agrexport DATENBANK");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    const int topId = db.value("select first 1 Agr_Id from AgrDaten where Agr_ParentId < 0 order by Agr_Id").toInt();
    QTemporaryDir dir;

    // Warm the statements and the page cache once.
    int rows = 0;
    exportRun(db, topId, 0, dir.filePath("warm.xlsx"), &rows);

    const double bareItems = bench::median([&] {
        db.table("select a.Agr_Id, a.Agr_ParentId, a.Agr_Bezeichnung, a.Agr_AtpId, t.Atp_Icon, i.Idx_Pos from AgrDaten a "
                 "left join AtpDaten t on t.Atp_Id = a.Agr_AtpId left join IdxDaten i on i.Idx_AgrId = a.Agr_Id");
    }, 3);
    const double bareCosts = bench::median([&] {
        db.table("select Wal_AgrId + 0, sum(case when Wal_Herkunft < 11 then Wal_FbTotKosten else 0 end), "
                 "sum(case when Wal_Herkunft = 11 then Wal_FbTotKosten else 0 end) from WalDaten "
                 "where Wal_Herkunft <= 11 group by 1");
    }, 3);

    const double bareMain = bench::median([&] {
        db.table("select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_ZFaktor, a.Agr_Preis, a.Agr_LDauer, "
                 "a.Agr_ZIntervall, a.Agr_IBSDatum, a.Agr_ZSpsName, a.Agr_ArtId, k.Kon_Firma, a.Agr_MaschNr, "
                 "t.Atp_Bezeichnung, s.Kst_Nummer, s.Kst_Name, p.Pri_KZeichen, p.Pri_Bezeichnung, z.Zst_KZeichen, "
                 "z.Zst_Bezeichnung, y.ZTy_Bezeichnung, e.Zei_Bezeichnung, r.Zer_Bezeichnung, g.Grp_Name from AgrDaten a "
                 "left join KonDaten k on k.Kon_Id = a.Agr_KonId left join AtpDaten t on t.Atp_Id = a.Agr_AtpId "
                 "left join PriDaten p on p.Pri_Id = a.Agr_PriId left join ZstDaten z on z.Zst_Id = a.Agr_ZstId "
                 "left join ZTyDaten y on y.ZTy_Id = a.Agr_ZTyId left join ZeiDaten e on e.Zei_Id = a.Agr_ZEinheit "
                 "left join ZerDaten r on r.Zer_Id = a.Agr_ZErfassung left join GrpDaten g on g.Grp_Id = a.Agr_GrpId "
                 "left join KstDaten s on s.Kst_Id = a.Agr_KstId");
    }, 3);

    const double setBased = bench::median([&] {
        db.table("select a.Agr_Id, a.Agr_ParentId, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_ZFaktor, a.Agr_Preis, "
                 "a.Agr_LDauer, a.Agr_ZIntervall, a.Agr_IBSDatum, a.Agr_ZSpsName, a.Agr_ArtId, k.Kon_Firma, a.Agr_MaschNr, "
                 "t.Atp_Bezeichnung, t.Atp_Icon, i.Idx_Pos, s.Kst_Nummer, s.Kst_Name, p.Pri_KZeichen, p.Pri_Bezeichnung, "
                 "z.Zst_KZeichen, z.Zst_Bezeichnung, y.ZTy_Bezeichnung, e.Zei_Bezeichnung, r.Zer_Bezeichnung, g.Grp_Name, "
                 "c.Wartung, c.Stoerung from AgrDaten a "
                 "left join KonDaten k on k.Kon_Id = a.Agr_KonId left join AtpDaten t on t.Atp_Id = a.Agr_AtpId "
                 "left join IdxDaten i on i.Idx_AgrId = a.Agr_Id "
                 "left join PriDaten p on p.Pri_Id = a.Agr_PriId left join ZstDaten z on z.Zst_Id = a.Agr_ZstId "
                 "left join ZTyDaten y on y.ZTy_Id = a.Agr_ZTyId left join ZeiDaten e on e.Zei_Id = a.Agr_ZEinheit "
                 "left join ZerDaten r on r.Zer_Id = a.Agr_ZErfassung left join GrpDaten g on g.Grp_Id = a.Agr_GrpId "
                 "left join KstDaten s on s.Kst_Id = a.Agr_KstId "
                 "left join (select Wal_AgrId, sum(case when Wal_Herkunft < ? then Wal_FbTotKosten end) as Wartung, "
                 "sum(case when Wal_Herkunft = ? then Wal_FbTotKosten end) as Stoerung from WalDaten "
                 "where Wal_Herkunft <= ? group by Wal_AgrId) c on c.Wal_AgrId = a.Agr_Id",
                 {11, 11, 11});
    }, 3);

    QList<double> plain, withTech;
    int plainRows = 0, techRows = 0;
    for (int run = 0; run < 3; ++run) {
        plain << exportRun(db, topId, 0, dir.filePath("ohne.xlsx"), &plainRows);
        withTech << exportRun(db, topId, 1, dir.filePath("mit.xlsx"), &techRows);
    }

    // The deepest item, found on the tree read in memory.
    ExportTree tree;
    tree.load(db);
    tree.build({topId});
    int deepest = topId, depth = 0;
    for (const ExportTree::Node &n : tree.nodes())
        if (n.level > depth) {
            depth = n.level;
            deepest = n.id;
        }
    QList<double> picker;
    for (int run = 0; run < 4; ++run)
        picker << bench::millis([&] { TExcFilDlg dialog(db, {deepest}); });
    picker.removeFirst();

    std::printf("%lld Aggregate, %lld Arbeitsaufträge\n", db.value("select count(*) from AgrDaten").toLongLong(),
                db.value("select count(*) from WalDaten").toLongLong());
    std::printf("Nacktes SQL: alle Aggregate %8.1f ms, Stammdaten %8.1f ms, Kostensummen %8.1f ms\n", bareItems, bareMain,
                bareCosts);
    std::printf("Export ohne technische Daten (%d Zeilen, alle Spalten): %8.1f ms  (Ziel 1500)\n", plainRows,
                bench::medianOf(plain));
    std::printf("Export ohne technische Daten: %.2f x set-based SQL (%8.1f ms)\n", bench::medianOf(plain) / setBased,
                setBased);
    std::printf("Export mit technischen Daten (%d Zeilen, alle Spalten): %8.1f ms  (Ziel 3000)\n", techRows,
                bench::medianOf(withTech));
    std::printf("Auswahl öffnen auf Ebene %d (Aggregat %d):              %8.1f ms  (Ziel 300)\n", depth, deepest,
                bench::medianOf(picker));
    return 0;
}
