// The supplier lists on a site: the spare parts used in a year for all suppliers with the
// pre-check against the open orders, the supplier services of that year, and the equipment
// by supplier with "alle Aggregate". Prints each next to the one set-based statement a
// database engineer would write for what it lists (goal: at most 1.2 times of it). Nearly every
// order is done, so the date range, not the status, picks the orders. Then "Verwendete
// Ersatzteile" as "Liste aller Wartungsersatzteile" opens it, for the year and for every year
// since 2000: until it is painted, until its first rows are painted and until its whole list
// (the items the articles went into) is read.
//
//   bench_supplierlists DATABASE

#include "BenchSite.h"
#include "BenchTiming.h"
#include "BenchWindow.h"
#include "Db.h"
#include "ErsUbDialog.h"
#include "ListGrid.h"
#include "EquipmentBySupplier.h"
#include "SupplierServices.h"
#include "UsedSpareParts.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_supplierlists DATENBANK");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);

    // The last full year with completed work orders.
    const int jahr = bench::latestDoneDay(db).year() - 1;
    const QDate von(jahr, 1, 1);
    const QDate bis(jahr, 12, 31);
    const QVariantList range{4, QDateTime(von, QTime(0, 0)), QDateTime(bis.addDays(1), QTime(0, 0))};

    // Per supplier, article, price and item the quantity used, with what open orders hold.
    const double bareParts = bench::median([&] {
        db.table("select a.Art_KonId, k.Kon_Firma, k.Kon_Zusatz, k.Kon_Strasse, k.Kon_Plz, k.Kon_Ort, a.Art_Id, "
                 "a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_Einheit, a.Art_PreisEinheit, d.Ers_Preis, "
                 "g.Agr_Id, g.Agr_Bezeichnung, g.Agr_BenAdr, d.Anzahl, o.Bestellt from "
                 "(select e.Ers_ArtId, e.Ers_Preis, w.Wal_AgrId, sum(e.Ers_Anzahl) as Anzahl from WalDaten w "
                 "join ErsDaten e on e.Ers_WalId = w.Wal_Id where w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? "
                 "and w.Wal_IstDatum < ? group by e.Ers_ArtId, e.Ers_Preis, w.Wal_AgrId) d "
                 "join ArtDaten a on a.Art_Id = d.Ers_ArtId join AgrDaten g on g.Agr_Id = d.Wal_AgrId "
                 "left join KonDaten k on k.Kon_Id = a.Art_KonId "
                 "left join (select b.Bst_KonId, t.Bat_ArtId, sum(t.Bat_Anzahl) as Bestellt from BstDaten b "
                 "join BatDaten t on t.Bat_BstId = b.Bst_Id where b.Bst_Status = ? group by b.Bst_KonId, t.Bat_ArtId) o "
                 "on o.Bst_KonId = a.Art_KonId and o.Bat_ArtId = a.Art_Id where a.Art_KonId > ? "
                 "order by k.Kon_Firma, a.Art_KonId, a.Art_Bezeichnung, a.Art_Id, d.Ers_Preis, g.Agr_Bezeichnung, g.Agr_Id",
                 range + QVariantList{0, 0});
    });
    int partRows = 0;
    const UsedSpareParts parts(db);
    const double listParts = bench::median([&] {
        QList<UsedPartRow> rows = parts.LadeErsatzteile(von, bis, 0);
        parts.PruefeBestellungen(rows);
        partRows = int(rows.size());
    });

    // Per company the new items bought, the parts used and the external work of the year.
    const double bareServices = bench::median([&] {
        db.table("select k.Kon_Id, k.Kon_Firma, k.Kon_PLZ, k.Kon_Ort, s.Neu, s.Teile, s.Extern from KonDaten k join "
                 "(select KonId, sum(Neu) as Neu, sum(Teile) as Teile, sum(Extern) as Extern from ("
                 "select Agr_KonId as KonId, Agr_Preis as Neu, 0 as Teile, 0 as Extern from AgrDaten "
                 "where Agr_IBSDatum >= ? and Agr_IBSDatum < ? "
                 "union all select a.Art_KonId, 0, e.Ers_Anzahl * e.Ers_Preis, 0 from WalDaten w "
                 "join ErsDaten e on e.Ers_WalId = w.Wal_Id join ArtDaten a on a.Art_Id = e.Ers_ArtId "
                 "where w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ? "
                 "union all select Wal_KonId, 0, 0, Wal_FBExtKosten from WalDaten "
                 "where Wal_Status + 0 = ? and Wal_IstDatum >= ? and Wal_IstDatum < ?) group by KonId) s "
                 "on s.KonId = k.Kon_Id order by k.Kon_Firma, k.Kon_PLZ, k.Kon_Id",
                 QVariantList{range[1], range[2]} + range + range);
    });
    int companies = 0;
    const SupplierServices services(db);
    const double listServices = bench::median([&] { companies = int(services.load(von, bis).size()); });

    // Every item with its type and its supplier, by supplier and MSR number.
    const double bareItems = bench::median([&] {
        db.table("select a.Agr_Id, a.Agr_KonId, k.Kon_Firma, k.Kon_PLZ, k.Kon_Ort, t.Atp_Icon, t.Atp_Bezeichnung, "
                 "t.Atp_Ebene, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_ParentId from AgrDaten a "
                 "join AtpDaten t on t.Atp_Id = a.Agr_AtpId left join KonDaten k on k.Kon_Id = a.Agr_KonId "
                 "order by k.Kon_Firma, k.Kon_PLZ, a.Agr_KonId, a.Agr_BenAdr, a.Agr_Id");
    });
    int itemLines = 0;
    const EquipmentBySupplier equipment(db);
    const double listItems = bench::median([&] {
        itemLines = int(equipment.load(EquipmentBySupplier::AllItems, EquipmentBySupplier::ByMsr).size());
    });

    std::printf("%lld Aggregate, %lld Arbeitsaufträge, %lld Ersatzteilzeilen; Jahr %d\n",
                db.value("select count(*) from AgrDaten").toLongLong(),
                db.value("select count(*) from WalDaten").toLongLong(),
                db.value("select count(*) from ErsDaten").toLongLong(), jahr);
    std::printf("Verwendete Ersatzteile (%d Zeilen):   %8.1f ms, set-based SQL %8.1f ms, Verhältnis %.2f\n", partRows,
                listParts, bareParts, listParts / bareParts);
    std::printf("Leistungsbezüge (%d Firmen):          %8.1f ms, set-based SQL %8.1f ms, Verhältnis %.2f\n", companies,
                listServices, bareServices, listServices / bareServices);
    std::printf("Alle Aggregate (%d Zeilen):        %8.1f ms, set-based SQL %8.1f ms, Verhältnis %.2f\n", itemLines,
                listItems, bareItems, listItems / bareItems);

    // The dialog shown and painted, then its first rows painted, then its whole list there, as
    // the user sees it.
    const auto dialog = [&](const QDate &from, const QDate &to) {
        int rows = 0;
        QList<double> shown, first, whole;
        for (int run = 0; run < 4; ++run) {
            QElapsedTimer clock;
            clock.start();
            TErsUbDlg ersUb(db);
            ersUb.StartDatum = from;
            ersUb.EndDatum = to;
            ersUb.resize(1260, 780);
            ersUb.show();
            ersUb.repaint();
            const double atShown = clock.nsecsElapsed() / 1e6;
            while (ersUb.Sg1->rowCount() == 0)
                bench::sleepInEventLoop();
            ersUb.repaint();
            const double atFirst = clock.nsecsElapsed() / 1e6;
            bench::waitForBackgroundReads();
            QApplication::processEvents();
            rows = ersUb.Sg1->rowCount();
            // The first run prepares the statements.
            if (run > 0) {
                shown << atShown;
                first << atFirst;
                whole << clock.nsecsElapsed() / 1e6;
            }
        }
        std::printf("Liste aller Wartungsersatzteile %d-%d (%d Zeilen): gezeigt %8.1f ms, erste Zeilen %8.1f ms, "
                    "ganz %8.1f ms\n",
                    from.year(), to.year(), rows, bench::medianOf(shown), bench::medianOf(first),
                    bench::medianOf(whole));
    };
    dialog(von, bis);
    dialog(QDate(2000, 1, 1), bis);
    return 0;
}
