// The stock overview on the generated site: opening the window (module 22), the two levels of its
// tree of locations and types, and its list below the root (its first rows, its count, all of it
// at once and in the portions the window reads), each next to the set-based statement a database
// engineer would write for what it shows; then its four printouts, the screen list, the normal list, the
// turnover list over every booking and the inventory list (every location row of every item, the
// largest of the four), drawn and written to PDF, each per 100 pages; the inventory list also next
// to the set-based read of its rows and the drawing of those rows.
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
// the blob that list() gives, which would cost a round trip per row to fetch. The reserved
// quantity is looked up per article along its index: joined as a grouped table, the engine
// walks the whole reservations index again for every stock item.
const char *ListSql =
    "select g.Lag_Id, a.Art_Id, g.Lag_Bestand, g.Lag_MBestand, a.Art_Bezeichnung, a.Art_TechBez, a.Art_Einheit, "
    "o.Lagerort, (select sum(e.Ers_Reserviert) from ErsDaten e where e.Ers_ArtId = a.Art_Id and e.Ers_Reserviert > ?), "
    "b.Bestellt from LagDaten g "
    "left join ArtDaten a on a.Art_Id = g.Lag_ArtId "
    "left join (select s.Las_LagId, cast(list(coalesce(l.Lao_Bezeichnung, ?), cast(? as varchar(8))) as varchar(4000)) as Lagerort "
    "from LasDaten s "
    "left join LaoDaten l on l.Lao_Id = s.Las_LaoId group by s.Las_LagId) o on o.Las_LagId = g.Lag_Id "
    "left join (select t.Bat_ArtId, sum(t.Bat_Anzahl - coalesce(t.Bat_Geliefert, ?)) as Bestellt from BatDaten t "
    "join BstDaten s on s.Bst_Id = t.Bat_BstId where t.Bat_ArtId > ? and coalesce(s.Bst_Status, ?) < ? "
    "and t.Bat_Anzahl > coalesce(t.Bat_Geliefert, ?) group by t.Bat_ArtId) b on b.Bat_ArtId = a.Art_Id "
    "order by g.Lag_Id";
const QVariantList ListParams{0, QStringLiteral(""), QStringLiteral(", "), 0, 0, 0, 3, 0};

// The first rows of the list below the root in its first order (by article name, as its index
// orders it), with their location names, reservations and quantities on order: what the window
// shows first. The first rows are chosen along the index before their figures are read.
const char *FirstRowsSql =
    "select x.*, t.Atp_Bezeichnung, (select cast(list(coalesce(l.Lao_Bezeichnung, ?), cast(? as varchar(8))) as varchar(4000)) "
    "from LasDaten s left join LaoDaten l on l.Lao_Id = s.Las_LaoId where s.Las_LagId = x.Lag_Id), "
    "(select sum(e.Ers_Reserviert) from ErsDaten e where e.Ers_ArtId = x.Art_Id and e.Ers_Reserviert > ?), "
    "(select sum(t.Bat_Anzahl - coalesce(t.Bat_Geliefert, ?)) from BatDaten t join BstDaten b on b.Bst_Id = t.Bat_BstId "
    "where t.Bat_ArtId = x.Art_Id and coalesce(b.Bst_Status, ?) < ? and t.Bat_Anzahl > coalesce(t.Bat_Geliefert, ?)) "
    "from (select first ? g.Lag_Id, a.Art_Id, a.Art_AtpId, g.Lag_Bestand, g.Lag_MBestand, a.Art_Bezeichnung, "
    "a.Art_TechBez, a.Art_Einheit from ArtDaten a join LagDaten g on g.Lag_ArtId = a.Art_Id "
    "order by a.Art_Bezeichnung) x left join AtpDaten t on t.Atp_Id = x.Art_AtpId";
const QVariantList FirstRowsParams{QStringLiteral(""), QStringLiteral(", "), 0, 0, 0, 3, 0, 100};

// Every location row of every stock item with its article's texts, supplier and location, by
// article name, stock item and row: what the inventory list prints. Only the keys are sorted:
// the rows with all their texts would not fit the server's sort memory.
const char *InventorySql =
    "select s.Las_Bestand, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_Einheit, k.Kon_Firma, "
    "o.Lao_Bezeichnung from (select s.Las_Id, g.Lag_ArtId from LasDaten s "
    "left outer join LagDaten g on g.Lag_Id = s.Las_LagId left outer join ArtDaten a on a.Art_Id = g.Lag_ArtId "
    "order by a.Art_Bezeichnung, g.Lag_Id, s.Las_Id) x left outer join LasDaten s on s.Las_Id = x.Las_Id "
    "left outer join ArtDaten a on a.Art_Id = x.Lag_ArtId left outer join KonDaten k on k.Kon_Id = a.Art_KonId "
    "left outer join LaoDaten o on o.Lao_Id = s.Las_LaoId";

// The tree's first level: every location, and whether anything is stocked there.
const char *LocationsSql = "select o.Lao_Id, o.Lao_Bezeichnung, "
                           "(exists (select s.Las_Id from LasDaten s where s.Las_LaoId = o.Lao_Id)) "
                           "from LaoDaten o order by o.Lao_Bezeichnung";

// The tree's second level: the article types stocked at one location.
const char *TypesSql = "select distinct a.Art_AtpId, t.Atp_Bezeichnung, t.Atp_Icon from LasDaten s "
                       "join LagDaten g on g.Lag_Id = s.Las_LagId join ArtDaten a on a.Art_Id = g.Lag_ArtId "
                       "left join AtpDaten t on t.Atp_Id = a.Art_AtpId where s.Las_LaoId = ?";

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
    // The opening is timed to its first rows, beside their statements; the whole list, which
    // the window reads in the background, is timed on its own below.
    const QList<bench::Statement> openSql = bench::statementsOf(
        [&] { bench::openModuleWindow(22, window, bench::Opening::FirstRows); }, true);
    const double open = bench::medianOpening(22, window, 3, bench::Opening::FirstRows);
    const int shown = window->Sg1->rowCount();
    window.reset();
    const double locationsSql = bench::median([&] { db.table(LocationsSql); }, 3);
    const double supplierSql = bench::median([&] { db.table(SupplierSql); }, 3);
    // The caption counts the stock items of the list, also those not shown yet, and the items
    // whose article is gone stand first: the window reads both beside its first rows.
    const double countSql = bench::median([&] {
        db.row("select count(*), count(a.Art_Id) from LagDaten g left join ArtDaten a on a.Art_Id = g.Lag_ArtId");
    }, 3);

    const QStringList felder{"LAGERORT", "ART_BEZEICHNUNG", "ART_TECHBEZ", "LAG_BESTAND", "LAG_MBESTAND",
                             "ART_EINHEIT", "RESERVIERT", "BESTELLT"};
    QList<StockOverview::StockRow> rows;
    // The lists and their baselines in turns, so that both meet the same neighbours on the machine.
    const auto [list, listSql] = bench::mediansInTurn([&] { rows = StockOverview::loadRows(db, felder, {}); },
                                                      [&] { db.table(ListSql, ListParams); }, 3);
    const QStringList sortFelder{"ART_BEZEICHNUNG", "ART_TECHBEZ"};
    const auto [firstRows, firstRowsSql] = bench::mediansInTurn(
        [&] { StockOverview::RowReader(db, felder, {}, sortFelder).next(100); },
        [&] { db.table(FirstRowsSql, FirstRowsParams); }, 11);
    const double count = bench::median([&] { StockOverview::countRows(db, felder, {}); }, 3);
    // The whole list in the portions the window reads when the user scrolls to its end.
    int portions = 0;
    const auto [inPortions, portionsSql] = bench::mediansInTurn(
        [&] {
            StockOverview::RowReader reader(db, felder, {}, sortFelder);
            portions = 0;
            for (int size = 100; !reader.next(size).isEmpty(); size *= 2)
                ++portions;
        },
        [&] { db.table(ListSql, ListParams); }, 5);
    QList<StockOverview::LocationNode> tree;
    const double treeMs = bench::median([&] { tree = StockOverview::loadLocations(db, StockOverview::AlleLieferanten); }, 3);
    // Every location opened once, against the same statement per location.
    const double typesMs = bench::median([&] {
        for (const StockOverview::LocationNode &ort : tree)
            StockOverview::loadTypes(db, ort.laoId, StockOverview::AlleLieferanten);
    }, 3);
    const double typesSql = bench::median([&] {
        for (const StockOverview::LocationNode &ort : tree)
            db.table(TypesSql, {ort.laoId});
    }, 3);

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
    DbRows inventarZeilen;
    const double inventarSql = bench::median([&] { inventarZeilen = db.rows(InventorySql); }, 3);
    const double inventarZeichnen = bench::median([&] {
        pages.Clear();
        LagerDruck::inventarliste(inventarZeilen);
    }, 3);
    pages.Clear();
    PrnLbDlg = nullptr;
    PrnPrevDlg = nullptr;
    DM1 = nullptr;

    std::printf("%lld Lagerartikel, %lld Lagerplätze, %lld Journalzeilen; medians of 3\n",
                db.value("select count(*) from LagDaten").toLongLong(),
                db.value("select count(*) from LasDaten").toLongLong(),
                db.value("select count(*) from LLIDaten").toLongLong());
    line("open the window (module 22)", open, locationsSql + supplierSql + firstRowsSql,
         QStringLiteral("(%1 rows shown, %2 statements; goal 300 ms)").arg(shown).arg(openSql.size()));
    line("tree: the locations", treeMs, locationsSql, QStringLiteral("(%1 locations)").arg(tree.size()));
    line("tree: the types of every location", typesMs, typesSql, QStringLiteral("(one location at a time)"));
    line("list: the first 100 rows", firstRows, firstRowsSql, QString());
    line("list: its count (in the background)", count, countSql, QString());
    line("list below the root", list, listSql, QStringLiteral("(%1 rows)").arg(rows.size()));
    line("list below the root in portions", inPortions, portionsSql, QStringLiteral("(%1 portions)").arg(portions));
    line("inventory list drawn", inventar.drawn, inventarSql + inventarZeichnen,
         QStringLiteral("(%1 pages; the SQL %2 ms, its rows drawn %3 ms)")
             .arg(inventar.pages)
             .arg(inventarSql, 0, 'f', 1)
             .arg(inventarZeichnen, 0, 'f', 1));
    std::printf("printouts (%s to %s for the turnover), drawn / written to PDF / per 100 pages of both (goal 2000 ms):\n",
                qPrintable(von.toString(Qt::ISODate)), qPrintable(bis.toString(Qt::ISODate)));
    bildschirm.print("Lagerliste (analog Bildschirm)");
    norm.print("Normlagerliste");
    umschlag.print("Lagerumschlag");
    inventar.print("Inventarliste");
    return 0;
}
