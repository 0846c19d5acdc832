// The costs per cost centre on the scale site: the summary of a year and the detail of the
// cost centre with the most items, each with new purchases shown, next to the one set-based
// statement a database engineer would write for it (goal: at most 1.2 times of it).
//
//   bench_kostenstellen DATABASE [YEAR]   (default: the year of the latest done work order)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "Db.h"
#include "KstBelastung.h"
#include "VarGlobal.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_kostenstellen DATENBANK [JAHR]");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    const int jahr = bench::yearArgument(app, db);
    const KstAuswahl auswahl{.von = QDate(jahr, 1, 1), .bis = QDate(jahr, 12, 31), .neu = true, .ohneIbs = true};
    const int groesste = db.value("select first 1 Agr_KstId from AgrDaten where Agr_KstId is not null "
                                  "group by Agr_KstId order by count(*) desc")
                             .toInt();

    const QVariantList range{4, QDateTime(auswahl.von, QTime(0, 0)), QDateTime(auswahl.bis.addDays(1), QTime(0, 0))};
    const QVariantList purchase{0, range[1], range[2]};
    // Per cost centre the costs of the done work orders and the new items bought in the year.
    // The year's orders summed per item first, grouped by sorting them ("+ 0": not by walking
    // the item index through all years), and found by date alone ("+ 0": nearly every order
    // is done, the status index would add them all); each item looked up once, and the
    // centres' names added to the few sums.
    const double summarySql = bench::median([&] {
        db.table("select c.Kst_Id, c.Kst_Nummer, c.Kst_Name, g.Material, g.Dienst, g.Intern, g.Neu from "
                 "(select s.KstId, sum(s.Material) as Material, sum(s.Dienst) as Dienst, sum(s.Intern) as Intern, "
                 "sum(s.Neu) as Neu from (select a.Agr_KstId as KstId, o.Material, o.Dienst, o.Intern, "
                 "cast(? as double precision) as Neu from "
                 "(select w.Wal_AgrId + 0 as AgrId, sum(coalesce(w.Wal_FbErsKosten, ?) + coalesce(w.Wal_FbSonKosten, ?)) "
                 "as Material, sum(coalesce(w.Wal_FbExtKosten, ?)) as Dienst, sum(coalesce(w.Wal_FbIntKosten, ?)) as Intern "
                 "from WalDaten w where w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ? group by 1) o "
                 "join AgrDaten a on a.Agr_Id = o.AgrId "
                 "union all select Agr_KstId, cast(? as double precision), cast(? as double precision), "
                 "cast(? as double precision), Agr_Preis from AgrDaten where Agr_Preis > ? "
                 "and ((Agr_IbsDatum >= ? and Agr_IbsDatum < ?) or Agr_IbsDatum is null)) s group by s.KstId) g "
                 "left join KstDaten c on c.Kst_Id = g.KstId order by c.Kst_Nummer",
                 QVariantList{0.0, 0.0, 0.0, 0.0, 0.0} + range + QVariantList{0.0, 0.0, 0.0} + purchase);
    });
    // The centre's items with their done work orders of the year, and those bought in it; the
    // orders found by date (a year is a tenth of them), not every order of the centre's items
    // over all years by item.
    const double detailSql = bench::median([&] {
        db.table("select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_IbsDatum, a.Agr_Preis, l.Lbn_Bezeichnung, "
                 "w.Wal_Bezeichnung, w.Wal_Referenz, w.Wal_Herkunft, w.Wal_FbErsKosten, w.Wal_FbSonKosten, "
                 "w.Wal_FbExtKosten, w.Wal_FbIntKosten, w.Wal_FbTotKosten from WalDaten w "
                 "join AgrDaten a on a.Agr_Id = w.Wal_AgrId left join LbnDaten l on l.Lbn_Id = a.Agr_Id "
                 "where a.Agr_KstId = ? and w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ? "
                 "union all select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_IbsDatum, a.Agr_Preis, "
                 "l.Lbn_Bezeichnung, null, null, null, null, null, null, null, null from AgrDaten a "
                 "left join LbnDaten l on l.Lbn_Id = a.Agr_Id where a.Agr_KstId = ? and a.Agr_Preis > ? "
                 "and ((a.Agr_IbsDatum >= ? and a.Agr_IbsDatum < ?) or a.Agr_IbsDatum is null) order by 3, 2, 1, 8",
                 QVariantList{groesste} + range + QVariantList{groesste} + purchase);
    });

    KstBelastung daten(db);
    qsizetype zeilen = 0;
    double ms = bench::median([&] { zeilen = daten.Uebersicht(auswahl).size(); });
    bench::report(qPrintable(QStringLiteral("summary of %1, x set-based SQL").arg(jahr)), ms, summarySql, zeilen);
    ms = bench::median([&] { zeilen = daten.Detail(groesste, auswahl).size(); });
    bench::report(qPrintable(QStringLiteral("detail of centre %1 in %2").arg(groesste).arg(jahr)), ms, detailSql,
                  zeilen);
    return 0;
}
