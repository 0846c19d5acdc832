// The multi-year cost planning on the scale site: the view of all cost centres over 20 years
// with all kinds, and the per-item view of the cost centre with the most items. Prints each
// build next to its set-based baseline: the centres (or the centre's items), the done orders
// summed per centre (or item) and year in one read, the tasks due by the calendar in another,
// their planned parts summed per task and the items' investments.
//
//   bench_invplan DATABASE [START]     (START the first year; default the year of the earliest
//                                       finished work order, so that every order is read)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "Clock.h"
#include "Db.h"
#include "InvPlanung.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

namespace {

// `schluessel` the column the view's rows go by, `bedingung` narrows the items (alias a, its
// centre kst) with `params`.
QList<bench::Statement> setBased(const InvAuswahl &auswahl, const QString &schluessel, const QString &bedingung,
                                 const QVariantList &params)
{
    const QVariant start = QDateTime(QDate(auswahl.startJahr, 1, 1), QTime(0, 0));
    const QVariant ende = QDateTime(QDate(auswahl.startJahr + auswahl.anzJahre, 1, 1), QTime(0, 0));
    const QString items = " from AgrDaten a left join KstDaten kst on kst.Kst_Id = a.Agr_KstId";
    return {{"select kst.Kst_Id, kst.Kst_Nummer, kst.Kst_Name, a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_Preis,"
             " a.Agr_IBSDatum, a.Agr_LDauer" + items + " where 1 = 1" + bedingung,
             params},
            {"select " + schluessel + ", extract(year from w.Wal_IstDatum), sum(coalesce(w.Wal_FbErsKosten, 0)"
             " + coalesce(w.Wal_FbSonKosten, 0)), sum(coalesce(w.Wal_FbExtKosten, 0)), sum(coalesce(w.Wal_FbIntKosten, 0))"
             " from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId left join KstDaten kst on kst.Kst_Id = a.Agr_KstId"
             " where w.Wal_Status = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ?" + bedingung + " group by 1, 2",
             QVariantList{4, start, ende} + params},
            {"select " + schluessel + ", t.Wat_Id, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd, t.Wat_ExtKosten,"
             " s.Sts_Ansatz from WatDaten t join AgrDaten a on a.Agr_Id = t.Wat_AgrId"
             " left join KstDaten kst on kst.Kst_Id = a.Agr_KstId left join StsDaten s on s.Sts_Id = t.Wat_StsId"
             " where t.Wat_IntvTyp in (?, ?) and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?" + bedingung,
             QVariantList{2, 3, 1, ende} + params},
            {"select r.Wer_WatId, sum(r.Wer_Anzahl * p.Art_PreisEinheit) from WerDaten r"
             " join ArtDaten p on p.Art_Id = r.Wer_ArtId group by r.Wer_WatId",
             {}}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_invplan DATENBANK [START]");
    if (!settings)
        return 2;
    Db db(*settings);
    const int start = app.arguments().size() > 2
        ? app.arguments().at(2).toInt()
        : db.value("select min(Wal_IstDatum) from WalDaten where Wal_Status = 4").toDate().year();
    InvPlanung plan(db);

    InvAuswahl alle{.startJahr = start, .anzJahre = 20, .kstId = -1};
    InvPlanTabelle t;
    const QList<bench::Statement> kstSql = bench::statementsOf([&] { t = plan.LadeKstKosten(alle); });
    const double kst = bench::median([&] { t = plan.LadeKstKosten(alle); });
    bench::report("cost centres, 20 years, all kinds", kst, bench::bareSql(db, setBased(alle, "kst.Kst_Id", {}, {})),
                  t.zeilen.size(), kstSql.size());

    // The view the window opens with: all centres from this year on.
    const InvAuswahl offen{.startJahr = Clock::today().year(), .anzJahre = 20, .kstId = -1};
    const double auf = bench::median([&] { t = plan.LadeKstKosten(offen); });
    bench::report("cost centres from this year (the opening view)", auf,
                  bench::bareSql(db, setBased(offen, "kst.Kst_Id", {}, {})), t.zeilen.size(), kstSql.size());

    InvKostenstelle groesste;
    for (const InvKostenstelle &k : plan.Kostenstellen())
        if (k.id > 0 && k.anzahl > groesste.anzahl)
            groesste = k;
    InvAuswahl eine = alle;
    eine.kstId = groesste.id;
    const QList<bench::Statement> agrSql = bench::statementsOf([&] { t = plan.LadeAggregatKosten(eine); });
    const double agr = bench::median([&] { t = plan.LadeAggregatKosten(eine); });
    bench::report("items of the largest centre, 20 years", agr,
                  bench::bareSql(db, setBased(eine, "a.Agr_Id", " and a.Agr_KstId = ?", {groesste.id})),
                  t.zeilen.size(), agrSql.size());
    return 0;
}
