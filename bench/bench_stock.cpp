// The stock overview on the generated site: opening the window (module 22), its tree of
// locations and types, and its list below the root, each next to the set-based statements a
// database engineer would write for what it shows; then its four printouts, the screen list,
// the normal list, the turnover list over every booking and the inventory list (every
// location row of every item, the largest of the four), drawn and written to PDF, each per
// 100 pages.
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
#include <functional>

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

// A printout drawn into the preview's pages and the pages written to PDF, medians of 3.
struct Printout
{
    double drawn = 0;
    double written = 0;
    int pages = 0;

    void print(const char *what) const
    {
        std::printf("  %-31s %8.1f ms  %8.1f ms  %5d pages  %8.1f ms per 100 pages\n", what, drawn, written, pages,
                    bench::per100Pages(drawn + written, pages));
    }
};

Printout printout(PageStore &pages, const QString &pdf, const std::function<void()> &draw)
{
    Printout p;
    p.drawn = bench::median([&] {
        pages.Clear();
        draw();
    }, 3);
    p.pages = pages.TotalPages();
    p.written = bench::median([&] { savePdf(pages, pdf); }, 3);
    return p;
}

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
    const double treeMs = bench::median([&] { tree = StockOverview::loadTree(db, StockOverview::AlleLieferanten); }, 3);

    QList<StockOverview::PrintRow> druck;
    for (const StockOverview::StockRow &r : rows)
        druck << StockOverview::PrintRow{r.lagId, r.cells};
    StockOverview::fillPrintGrid(work.SgDat, felder, felder, druck);

    const Printout bildschirm = printout(pages, pdf, [] {
        BildschirmlisteDrucken(QStringLiteral("Liste Lagerartikel von: Alle Lagerorte"), QStringLiteral("keiner"));
    });
    const Printout norm = printout(pages, pdf, [&] {
        NormlagerlisteDrucken(db, QStringLiteral("Liste Lagerartikel von: Alle Lagerorte"), QStringLiteral("keiner"));
    });
    const DbRow buchungen = *db.row("select min(LLI_Datum), max(LLI_Datum) from LLIDaten");
    const QDate von = buchungen.at(0).toDate();
    const QDate bis = buchungen.at(1).toDate();
    const Printout umschlag = printout(pages, pdf, [&] {
        LagerumschlagDrucken(db, QStringLiteral("Lagerumschlag von Alle Lagerorte"), QStringLiteral("keiner"), von, bis);
    });

    const Printout inventar = printout(pages, pdf, [&] { InventarlisteDrucken(db); });
    const double inventarSql = bench::median([&] {
        db.table("select s.Las_Bestand, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_Einheit, "
                 "k.Kon_Firma, o.Lao_Bezeichnung from LasDaten s "
                 "left outer join LagDaten g on g.Lag_Id = s.Las_LagId "
                 "left outer join ArtDaten a on a.Art_Id = g.Lag_ArtId "
                 "left outer join KonDaten k on k.Kon_Id = a.Art_KonId "
                 "left outer join LaoDaten o on o.Lao_Id = s.Las_LaoId "
                 "order by a.Art_Bezeichnung, g.Lag_Id, s.Las_Id");
    }, 3);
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
    line("inventory list drawn", inventar.drawn, inventarSql, QStringLiteral("(%1 pages)").arg(inventar.pages));
    std::printf("printouts (%s to %s for the turnover), drawn / written to PDF / per 100 pages of both (goal 2000 ms):\n",
                qPrintable(von.toString(Qt::ISODate)), qPrintable(bis.toString(Qt::ISODate)));
    bildschirm.print("Lagerliste (analog Bildschirm)");
    norm.print("Normlagerliste");
    umschlag.print("Lagerumschlag");
    inventar.print("Inventarliste");
    return 0;
}
