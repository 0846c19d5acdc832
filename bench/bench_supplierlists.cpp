// The supplier lists on a site: the spare parts used in a year for all suppliers with the
// pre-check against the open orders, the supplier services of that year, and the equipment
// by supplier with "alle Aggregate". Prints each next to the bare SQL it needs (goal: at
// most 1.2 times of it).
//
//   bench_supplierlists DATABASE

#include "BenchSite.h"
#include "BenchTiming.h"
#include "Db.h"
#include "EquipmentBySupplier.h"
#include "SupplierServices.h"
#include "UsedSpareParts.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char **argv)
{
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

    const double bareParts = bench::median([&] {
        db.table("select e.Ers_ArtId, e.Ers_Anzahl, g.Agr_Bezeichnung, g.Agr_BenAdr, g.Agr_Id from WalDaten w "
                 "left join ErsDaten e on e.Ers_WalId = w.Wal_Id join ArtDaten a on e.Ers_ArtId = a.Art_Id "
                 "join AgrDaten g on w.Wal_AgrId = g.Agr_Id where w.Wal_Status = ? and w.Wal_IstDatum >= ? "
                 "and w.Wal_IstDatum < ? and a.Art_KonId > 0 order by g.Agr_Bezeichnung, g.Agr_Id, e.Ers_Id",
                 range);
        db.table("select p.Art_Id, p.Art_KonId, p.Anzahl, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, "
                 "a.Art_Einheit, a.Art_PreisEinheit, k.Kon_Id, k.Kon_Firma, k.Kon_Zusatz, k.Kon_Strasse, k.Kon_Plz, "
                 "k.Kon_Ort from (select a.Art_Id, a.Art_KonId, e.Ers_Preis, sum(e.Ers_Anzahl) as Anzahl "
                 "from WalDaten w left join ErsDaten e on e.Ers_WalId = w.Wal_Id join ArtDaten a on e.Ers_ArtId = a.Art_Id "
                 "where w.Wal_Status = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ? and a.Art_KonId > 0 "
                 "group by a.Art_Id, a.Art_KonId, e.Ers_Preis having sum(e.Ers_Anzahl) > 0) p "
                 "join ArtDaten a on a.Art_Id = p.Art_Id left join KonDaten k on k.Kon_Id = p.Art_KonId "
                 "order by case when k.Kon_Id is null then 1 else 0 end, k.Kon_Firma, p.Art_KonId, "
                 "a.Art_Bezeichnung, p.Art_Id, p.Ers_Preis",
                 range);
        db.table("select b.Bst_KonId, t.Bat_ArtId, sum(t.Bat_Anzahl) from BstDaten b left join BatDaten t "
                 "on t.Bat_BstId = b.Bst_Id where b.Bst_Status = ? group by b.Bst_KonId, t.Bat_ArtId",
                 {0});
    });
    int partRows = 0;
    const UsedSpareParts parts(db);
    const double listParts = bench::median([&] {
        QList<UsedPartRow> rows = parts.LadeErsatzteile(von, bis, 0);
        parts.PruefeBestellungen(rows);
        partRows = int(rows.size());
    });

    const double bareServices = bench::median([&] {
        db.table("select Agr_KonId, sum(Agr_Preis) from AgrDaten where Agr_KonId is not null and Agr_IBSDatum >= ? "
                 "and Agr_IBSDatum < ? group by Agr_KonId having sum(Agr_Preis) > 0",
                 {range[1], range[2]});
        db.table("select a.Art_KonId, e.Ers_Preis, sum(e.Ers_Anzahl) from WalDaten w left join ErsDaten e "
                 "on e.Ers_WalId = w.Wal_Id join ArtDaten a on e.Ers_ArtId = a.Art_Id where a.Art_KonId is not null "
                 "and w.Wal_Status = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ? group by a.Art_KonId, e.Ers_Preis "
                 "having sum(e.Ers_Anzahl) > 0",
                 range);
        db.table("select Wal_KonId, sum(Wal_FBExtKosten) from WalDaten where Wal_KonId is not null and Wal_Status = ? "
                 "and Wal_IstDatum >= ? and Wal_IstDatum < ? group by Wal_KonId having sum(Wal_FBExtKosten) > 0",
                 range);
        db.table("select Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort from KonDaten order by Kon_Firma, Kon_PLZ, Kon_Id");
    });
    int companies = 0;
    const SupplierServices services(db);
    const double listServices = bench::median([&] { companies = int(services.load(von, bis).size()); });

    const double bareItems = bench::median([&] {
        db.table("select a.Agr_Id, a.Agr_Bezeichnung, t.Atp_Ebene, a.Agr_ParentId from AgrDaten a "
                 "join AtpDaten t on a.Agr_AtpId = t.Atp_Id");
        db.table("select k.Kon_Id, k.Kon_Firma, k.Kon_PLZ, k.Kon_Ort from KonDaten k where exists (select 1 "
                 "from AgrDaten a join AtpDaten t on a.Agr_AtpId = t.Atp_Id where a.Agr_KonId = k.Kon_Id) "
                 "order by k.Kon_Firma, k.Kon_PLZ, k.Kon_Id");
        db.table("select a.Agr_Id, a.Agr_KonId, t.Atp_Icon, t.Atp_Bezeichnung, a.Agr_Bezeichnung, a.Agr_BenAdr "
                 "from AgrDaten a join AtpDaten t on a.Agr_AtpId = t.Atp_Id where a.Agr_KonId is not null "
                 "order by a.Agr_BenAdr, a.Agr_Id");
        db.table("select a.Agr_Id, a.Agr_KonId, t.Atp_Icon, t.Atp_Bezeichnung, a.Agr_Bezeichnung, a.Agr_BenAdr "
                 "from AgrDaten a join AtpDaten t on a.Agr_AtpId = t.Atp_Id where a.Agr_KonId is null and "
                 "(t.Atp_Ebene is null or t.Atp_Ebene = 0) order by a.Agr_BenAdr, a.Agr_Id");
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
    std::printf("Verwendete Ersatzteile (%d Zeilen):   %8.1f ms, nacktes SQL %8.1f ms, Verhältnis %.2f\n", partRows,
                listParts, bareParts, listParts / bareParts);
    std::printf("Leistungsbezüge (%d Firmen):          %8.1f ms, nacktes SQL %8.1f ms, Verhältnis %.2f\n", companies,
                listServices, bareServices, listServices / bareServices);
    std::printf("Alle Aggregate (%d Zeilen):        %8.1f ms, nacktes SQL %8.1f ms, Verhältnis %.2f\n", itemLines,
                listItems, bareItems, listItems / bareItems);
    return 0;
}
