// The stock overview and its lists on the generated site: every stock item loaded as the
// stock window lists them below its root (next to the bare SQL of the view and its sources),
// handed over to the printouts, and the normal list and the inventory list (every location
// row of every item, the largest of the four) drawn and written to PDF.
//
//   bench_stock DATABASE      (vexa-db create DATABASE --scale 1; only reads)
//
// On the generated site of scale 1 (20,000 stock items, 26,664 location rows; shared machine
// under load, medians of 3): the list below the root loaded in 309 ms (bare SQL 336 ms); the
// normal list drawn in 1.2 s on 800 pages and written to PDF in 9.6 s; the inventory list, the
// largest, drawn in 1.0 s on 988 pages (bare SQL 439 ms) and written to PDF in 14.9 s.
// Opening the window (bench_modules, module 22): 1006 ms, bare SQL 756 ms.

#include "BenchSite.h"
#include "BenchTiming.h"
#include "Db.h"
#include "LagerDrucken.h"
#include "PageRenderer.h"
#include "PrinterSystem.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "StockOverview.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_stock DATENBANK");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    setPrinterSystem(std::make_unique<VirtualPrinterSystem>(QList<VirtualPrinterSystem::Printer>{{"Büro"}}, "Büro"));
    TPrnPrevDlg preview;
    PrnPrevDlg = &preview;
    TPrnLbDlg work;
    PrnLbDlg = &work;
    PageStore &pages = *preview.PP1;
    QTemporaryDir folder;
    const QString pdf = folder.filePath("lager.pdf");

    const QStringList felder{"LAGERORT", "ART_BEZEICHNUNG", "ART_TECHBEZ", "LAG_BESTAND", "LAG_MBESTAND",
                             "ART_EINHEIT", "RESERVIERT", "BESTELLT"};
    QList<StockOverview::StockRow> rows;
    const double laden = bench::median([&] { rows = StockOverview::loadRows(db, felder, {}); }, 3);
    const double ladenBare = bench::median([&] {
        db.table("select LAG_ID, ART_ID, LAG_BESTAND, LAG_MBESTAND, ART_BEZEICHNUNG, ART_TECHBEZ, ART_EINHEIT "
                 "from LAGARTATP order by Lag_Id");
        db.table("select s.Las_LagId, coalesce(o.Lao_Bezeichnung, '') from LasDaten s "
                 "left outer join LaoDaten o on o.Lao_Id = s.Las_LaoId where s.Las_LagId is not null "
                 "order by s.Las_LagId, s.Las_Id");
        db.table("select EARTID, RESERVIERT from ERS_RES where RESERVIERT > 0");
        db.table("select BARTID, BESTELLT from BST_OFF where BESTELLT > 0");
    }, 3);

    QList<StockOverview::PrintRow> druck;
    for (const StockOverview::StockRow &r : rows)
        druck << StockOverview::PrintRow{r.lagId, r.cells};
    StockOverview::fillPrintGrid(work.SgDat, felder, felder, druck);

    const double norm = bench::median([&] {
        pages.Clear();
        NormlagerlisteDrucken(db, QStringLiteral("Liste Lagerartikel von: Alle Lagerorte"), QStringLiteral("keiner"));
    }, 3);
    const int normSeiten = pages.TotalPages();
    const double normPdf = bench::median([&] { savePdf(pages, pdf); }, 3);

    const double inventar = bench::median([&] {
        pages.Clear();
        InventarlisteDrucken(db);
    }, 3);
    const int inventarSeiten = pages.TotalPages();
    const double inventarBare = bench::median([&] {
        db.table("select s.Las_Bestand, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_Einheit, "
                 "k.Kon_Firma, o.Lao_Bezeichnung from LasDaten s "
                 "left outer join LagDaten g on g.Lag_Id = s.Las_LagId "
                 "left outer join ArtDaten a on a.Art_Id = g.Lag_ArtId "
                 "left outer join KonDaten k on k.Kon_Id = a.Art_KonId "
                 "left outer join LaoDaten o on o.Lao_Id = s.Las_LaoId "
                 "order by a.Art_Bezeichnung, g.Lag_Id, s.Las_Id");
    }, 3);
    const double inventarPdf = bench::median([&] { savePdf(pages, pdf); }, 3);
    pages.Clear();
    PrnLbDlg = nullptr;
    PrnPrevDlg = nullptr;

    std::printf("%lld Lagerartikel, %lld Lagerplätze, %lld Journalzeilen\n",
                db.value("select count(*) from LagDaten").toLongLong(),
                db.value("select count(*) from LasDaten").toLongLong(),
                db.value("select count(*) from LLIDaten").toLongLong());
    std::printf("Lagerliste laden (Wurzel):  %8.1f ms   nacktes SQL %8.1f ms   %lld Zeilen\n", laden, ladenBare,
                qlonglong(rows.size()));
    std::printf("Normlagerliste zeichnen:    %8.1f ms   %d Seiten\n", norm, normSeiten);
    std::printf("  als PDF schreiben:        %8.1f ms\n", normPdf);
    std::printf("Inventarliste zeichnen:     %8.1f ms   %d Seiten; nacktes SQL %8.1f ms\n", inventar, inventarSeiten,
                inventarBare);
    std::printf("  als PDF schreiben:        %8.1f ms\n", inventarPdf);
    std::printf("  zusammen:                 %8.1f ms\n", inventar + inventarPdf);
    std::printf("je 100 Seiten gezeichnet und als PDF geschrieben: Normlagerliste %.1f ms, Inventarliste %.1f ms "
                "(Ziel 2000 ms)\n",
                bench::per100Pages(norm + normPdf, normSeiten), bench::per100Pages(inventar + inventarPdf, inventarSeiten));
    return 0;
}
