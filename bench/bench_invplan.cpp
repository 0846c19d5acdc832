// The multi-year cost planning on the scale site: the view of all cost centres over 20 years
// with all kinds, and the per-item view of the cost centre with the most items. Prints each
// build, the centres of the choice read once with it, next to its set-based baseline, the two
// run in turns: the items with their centres and investments, the done orders summed per
// centre (or item) and year in one read, the tasks due by the calendar with their planned
// parts summed per task.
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
#include <optional>

namespace {

// `schluessel` the column the view's rows go by, `kstId` the one centre whose items are the
// rows, or none for every centre.
QList<bench::Statement> setBased(const InvAuswahl &auswahl, const QString &schluessel, std::optional<int> kstId)
{
    const QVariant start = QDateTime(QDate(auswahl.startJahr, 1, 1), QTime(0, 0));
    const QVariant ende = QDateTime(QDate(auswahl.startJahr + auswahl.anzJahre, 1, 1), QTime(0, 0));
    const QString items = " from AgrDaten a left join KstDaten kst on kst.Kst_Id = a.Agr_KstId";
    const QString betraege = "sum(coalesce(w.Wal_FbErsKosten, ?) + coalesce(w.Wal_FbSonKosten, ?)),"
                             " sum(coalesce(w.Wal_FbExtKosten, ?)), sum(coalesce(w.Wal_FbIntKosten, ?))";
    const QVariantList leer{0.0, 0.0, 0.0, 0.0};
    const QString aufgaben = "select " + schluessel
        + ", t.Wat_Id, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd, t.Wat_ExtKosten, s.Sts_Ansatz%1"
          " from WatDaten t join AgrDaten a on a.Agr_Id = t.Wat_AgrId"
          " left join KstDaten kst on kst.Kst_Id = a.Agr_KstId left join StsDaten s on s.Sts_Id = t.Wat_StsId%2"
          " where t.Wat_IntvTyp in (?, ?) and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?";
    const QString teile = "select r.Wer_WatId, sum(r.Wer_Anzahl * p.Art_PreisEinheit) from WerDaten r"
                          " join ArtDaten p on p.Art_Id = r.Wer_ArtId group by r.Wer_WatId";
    const QVariantList faellig{2, 3, 1, ende};
    if (kstId) {
        // One centre: its items lead to their orders (the outer join keeps them first), and its
        // tasks, a fraction of all, to their own parts.
        return {{"select kst.Kst_Id, kst.Kst_Nummer, kst.Kst_Name, a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr,"
                 " a.Agr_Preis, a.Agr_IBSDatum, a.Agr_LDauer" + items + " where a.Agr_KstId = ?",
                 {*kstId}},
                {"select a.Agr_Id, extract(year from w.Wal_IstDatum), " + betraege
                     + " from AgrDaten a left join WalDaten w on w.Wal_AgrId = a.Agr_Id where a.Agr_KstId = ?"
                       " and w.Wal_Status + 0 = ? and w.Wal_IstDatum + 0 >= ? and w.Wal_IstDatum + 0 < ? group by 1, 2",
                 leer + QVariantList{*kstId, 4, start, ende}},
                {aufgaben.arg(", e.Summe", " left join (" + teile + ") e (WatId, Summe) on e.WatId = t.Wat_Id")
                     + " and a.Agr_KstId = ?",
                 faellig + QVariantList{*kstId}}};
    }
    // Every centre: the items with their centres and what their investments need (the view
    // shows no item); the orders of the years summed per item and year, only those sums meet
    // the items; the parts of all tasks summed in one pass.
    return {{"select kst.Kst_Id, kst.Kst_Nummer, kst.Kst_Name, a.Agr_Preis, a.Agr_IBSDatum, a.Agr_LDauer" + items, {}},
            {"select " + schluessel + ", d.Jahr, sum(d.Material), sum(d.Dienst), sum(d.Intern) from (select w.Wal_AgrId,"
             " extract(year from w.Wal_IstDatum), " + betraege
                 + " from WalDaten w where w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ?"
                   " group by 1, 2) d (Agr, Jahr, Material, Dienst, Intern) join AgrDaten a on a.Agr_Id = d.Agr"
                   " left join KstDaten kst on kst.Kst_Id = a.Agr_KstId group by 1, 2",
             leer + QVariantList{4, start, ende}},
            {aufgaben.arg(QString(), QString()), faellig},
            {teile, {}}};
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
    const auto kstView = [&](const InvAuswahl &auswahl) { t = plan.LadeKstKosten(auswahl, plan.Kostenstellen()); };
    const QList<bench::Statement> kstSql = bench::statementsOf([&] { kstView(alle); });
    const auto [kst, kstBare] =
        bench::workAndBareSql(db, [&] { kstView(alle); }, setBased(alle, "kst.Kst_Id", {}));
    bench::report("cost centres, 20 years, all kinds", kst, kstBare, t.zeilen.size(), kstSql.size());

    // The view the window opens with: all centres from this year on.
    const InvAuswahl offen{.startJahr = Clock::today().year(), .anzJahre = 20, .kstId = -1};
    const auto [auf, aufBare] =
        bench::workAndBareSql(db, [&] { kstView(offen); }, setBased(offen, "kst.Kst_Id", {}));
    bench::report("cost centres from this year (the opening view)", auf, aufBare, t.zeilen.size(), kstSql.size());

    InvKostenstelle groesste;
    for (const InvKostenstelle &k : plan.Kostenstellen())
        if (k.id > 0 && k.anzahl > groesste.anzahl)
            groesste = k;
    InvAuswahl eine = alle;
    eine.kstId = groesste.id;
    const QList<bench::Statement> agrSql = bench::statementsOf([&] { t = plan.LadeAggregatKosten(eine); });
    const auto [agr, agrBare] = bench::workAndBareSql(db, [&] { t = plan.LadeAggregatKosten(eine); },
                                                      setBased(eine, "a.Agr_Id", groesste.id));
    bench::report("items of the largest centre, 20 years", agr, agrBare, t.zeilen.size(), agrSql.size());
    return 0;
}
