// The stock overview on the generated site: opening the window (module 22), its tree of
// locations and types, and its list below the root, each next to the set-based statements a
// database engineer would write for what it shows; then the normal list and the inventory list
// (every location row of every item, the largest of the four) drawn and written to PDF.
//
//   bench_stock DATABASE      (vexa-db create DATABASE --scale 1; the window stores the default
//                              column layout of user 1 once: use a copy)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "BenchWindow.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "LagFDatDialog.h"
#include "LagerDrucken.h"
#include "ListGrid.h"
#include "PageRenderer.h"
#include "PrinterSystem.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "StockOverview.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Every stock item with its article, its location names, the quantity reserved and the
// quantity on order of the article: the list below the root. The names come as text, not as
// the blob that list() gives, which would cost a round trip per row to fetch.
const char *ListSql =
    "select g.Lag_Id, a.Art_Id, g.Lag_Bestand, g.Lag_MBestand, a.Art_Bezeichnung, a.Art_TechBez, a.Art_Einheit, "
    "o.Lagerort, r.Reserviert, b.Bestellt from LagDaten g "
    "left join ArtDaten a on a.Art_Id = g.Lag_ArtId "
    "left join (select s.Las_LagId, cast(list(coalesce(l.Lao_Bezeichnung, ''), ', ') as varchar(4000)) as Lagerort "
    "from LasDaten s "
    "left join LaoDaten l on l.Lao_Id = s.Las_LaoId group by s.Las_LagId) o on o.Las_LagId = g.Lag_Id "
    "left join (select Ers_ArtId, sum(Ers_Reserviert) as Reserviert from ErsDaten where Ers_Reserviert > ? "
    "group by Ers_ArtId) r on r.Ers_ArtId = a.Art_Id "
    "left join (select t.Bat_ArtId, sum(t.Bat_Anzahl - coalesce(t.Bat_Geliefert, 0)) as Bestellt from BatDaten t "
    "join BstDaten s on s.Bst_Id = t.Bat_BstId where t.Bat_ArtId > ? and coalesce(s.Bst_Status, 0) < ? "
    "and t.Bat_Anzahl > coalesce(t.Bat_Geliefert, 0) group by t.Bat_ArtId) b on b.Bat_ArtId = a.Art_Id "
    "order by g.Lag_Id";
const QVariantList ListParams{0, 0, 3};

// Every location with the article types stocked there.
const char *TreeSql =
    "select o.Lao_Id, o.Lao_Bezeichnung, t.Atp_Id, t.Atp_Bezeichnung, t.Atp_Icon from LaoDaten o "
    "left join (select distinct s.Las_LaoId, a.Art_AtpId from LasDaten s join LagDaten g on g.Lag_Id = s.Las_LagId "
    "join ArtDaten a on a.Art_Id = g.Lag_ArtId) x on x.Las_LaoId = o.Lao_Id "
    "left join AtpDaten t on t.Atp_Id = x.Art_AtpId order by o.Lao_Bezeichnung, t.Atp_Bezeichnung";

// The supplier choice: every supplier with its article count, the articles without one among them.
const char *SupplierSql = "select k.Kon_Id, k.Kon_Firma, count(a.Art_Id) from ArtDaten a "
                          "left join KonDaten k on k.Kon_Id = a.Art_KonId group by k.Kon_Id, k.Kon_Firma "
                          "order by k.Kon_Firma";

void line(const char *what, double ms, double setBasedMs, const QString &extra)
{
    std::printf("%-34s %8.1f ms   set-based SQL %8.1f ms   ratio %5.2f   %s\n", what, ms, setBasedMs,
                bench::ratio(ms, setBasedMs), qPrintable(extra));
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_stock DATENBANK");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    QTemporaryDir folder;
    bench::actAsUserOne(folder);
    TDM1 dm(*settings);
    DM1 = &dm;
    Db &db = dm.db();
    setPrinterSystem(std::make_unique<VirtualPrinterSystem>(QList<VirtualPrinterSystem::Printer>{{"Büro"}}, "Büro"));
    TPrnPrevDlg preview;
    PrnPrevDlg = &preview;
    TPrnLbDlg work;
    PrnLbDlg = &work;
    PageStore &pages = *preview.PP1;
    const QString pdf = folder.filePath("lager.pdf");

    std::unique_ptr<TLagFDatDlg> window;
    const QList<bench::Statement> openSql = bench::statementsOf([&] { bench::openModuleWindow(22, window); }, true);
    const double open = bench::medianOpening(22, window);
    const int shown = window->Sg1->rowCount();
    window.reset();
    const double treeSql = bench::median([&] { db.table(TreeSql); }, 3);
    const double supplierSql = bench::median([&] { db.table(SupplierSql); }, 3);

    const QStringList felder{"LAGERORT", "ART_BEZEICHNUNG", "ART_TECHBEZ", "LAG_BESTAND", "LAG_MBESTAND",
                             "ART_EINHEIT", "RESERVIERT", "BESTELLT"};
    QList<StockOverview::StockRow> rows;
    const double list = bench::median([&] { rows = StockOverview::loadRows(db, felder, {}); }, 3);
    const double listSql = bench::median([&] { db.table(ListSql, ListParams); }, 3);
    QList<StockOverview::LocationNode> tree;
    const double treeMs = bench::median([&] { tree = StockOverview::loadLocations(db, StockOverview::AlleLieferanten); }, 3);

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
    const double inventarSql = bench::median([&] {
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
    DM1 = nullptr;

    std::printf("%lld Lagerartikel, %lld Lagerplätze, %lld Journalzeilen; medians of 3\n",
                db.value("select count(*) from LagDaten").toLongLong(),
                db.value("select count(*) from LasDaten").toLongLong(),
                db.value("select count(*) from LLIDaten").toLongLong());
    line("open the window (module 22)", open, treeSql + supplierSql + listSql,
         QStringLiteral("(%1 rows shown, %2 statements; goal 300 ms)").arg(shown).arg(openSql.size()));
    line("tree of locations and types", treeMs, treeSql, QStringLiteral("(%1 locations)").arg(tree.size()));
    line("list below the root", list, listSql, QStringLiteral("(%1 rows)").arg(rows.size()));
    line("inventory list drawn", inventar, inventarSql, QStringLiteral("(%1 pages)").arg(inventarSeiten));
    std::printf("Normlagerliste zeichnen:    %8.1f ms   %d Seiten\n", norm, normSeiten);
    std::printf("  als PDF schreiben:        %8.1f ms\n", normPdf);
    std::printf("Inventarliste als PDF:      %8.1f ms, zusammen %8.1f ms\n", inventarPdf, inventar + inventarPdf);
    std::printf("je 100 Seiten gezeichnet und als PDF geschrieben: Normlagerliste %.1f ms, Inventarliste %.1f ms "
                "(Ziel 2000 ms)\n",
                bench::per100Pages(norm + normPdf, normSeiten), bench::per100Pages(inventar + inventarPdf, inventarSeiten));
    return 0;
}
