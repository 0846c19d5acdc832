// The dashboard's activation (its four charts over five years and its two lists) and the
// due-status list of all departments on the scale site, each next to its set-based baseline.
// The activation's: the five years' done work orders in one pass grouped by year and by the
// days between due day and execution (the year charts add the days up, the week chart
// groups them into weeks), and each list with its items, tasks and staff in one read. The
// due-status list's: the tasks with their items and departments in one read, and the latest
// reading of every item in another. The list is shown by status, which the server does not
// know, so the baseline leaves the order to the program.
//
//   bench_dashboard DATABASE [YEAR]     (default: the year of the latest finished work order)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "CategoryChart.h"
#include "DashboardDaten.h"
#include "DashboardGraphik.h"
#include "Db.h"
#include "FaelligkeitStatus.h"
#include "VarGlobal.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_dashboard DATENBANK [JAHR]");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    const int jahr = bench::yearArgument(app, db);
    const QDate heute(jahr, 6, 15);

    QList<CategoryChart *> charts;
    for (int n = 0; n < 4; ++n) {
        charts << new CategoryChart;
        charts.last()->resize(400, 350);
    }
    qsizetype rows = 0;
    const auto aktivierung = [&] {
        const DashboardDiagramme d = DashboardDiagrammeLaden(db, jahr);
        for (int n = 1; n <= 4; ++n)
            ZeichneDashboard(*charts[n - 1], {.nummer = n, .daten = d, .prozent = false});
        rows = OffeneStoerungen(db).size() + UeberwachteWartungen(db, heute).size();
    };
    const QVariantList fuenfJahre{QDateTime(QDate(jahr - 4, 1, 1), QTime(0, 0)),
                                  QDateTime(QDate(jahr + 1, 1, 1), QTime(0, 0))};
    const QList<bench::Statement> aktivierungSetBased{
        {"select extract(year from Wal_IstDatum),"
         " datediff(day from cast(Wal_SollDatum as date) to cast(Wal_IstDatum as date)),"
         " count(case when Wal_Herkunft = ? then Wal_Id end), count(case when Wal_Herkunft = ? then Wal_Id end),"
         " sum(Wal_FbIntStd), count(*) from WalDaten"
         " where Wal_Status = ? and Wal_IstDatum >= ? and Wal_IstDatum < ? group by 1, 2",
         QVariantList{1, 11, 4} + fuenfJahre},
        {"select w.Wal_Id, w.Wal_SollDatum, w.Wal_IstDatum, a.Agr_Bezeichnung, w.Wal_Bezeichnung, m.Mab_Name"
         " from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
         " left join MabDaten m on m.Mab_Id = w.Wal_MabId and m.Mab_StdErfass = ?"
         " where w.Wal_Herkunft = ? and w.Wal_Status < ?",
         {1, 11, 4}},
        {"select w.Wal_Id, w.Wal_SollDatum, w.Wal_MaxDatum, a.Agr_Bezeichnung, t.Wat_Bezeichnung, m.Mab_Name"
         " from WalDaten w join WatDaten t on t.Wat_Id = w.Wal_WatId join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
         " left join MabDaten m on m.Mab_Id = w.Wal_MabId and m.Mab_StdErfass = ?"
         " where t.Wat_UbwMax = ? and w.Wal_MaxDatum is not null and w.Wal_Status < ? order by w.Wal_MaxDatum",
         {1, QStringLiteral("1"), 4}}};
    const qsizetype aktivierungStatements = bench::statementsOf(aktivierung).size();
    const auto [ms, bare] = bench::workAndBareSql(db, aktivierung, aktivierungSetBased);
    bench::report(qPrintable(QStringLiteral("dashboard activation, %1").arg(jahr)), ms, bare, rows,
                  aktivierungStatements);

    const QList<bench::Statement> setBased{
        {"select t.Wat_Id, t.Wat_IntvTyp, t.Wat_NWartDatum, t.Wat_NWartStd, t.Wat_IntvZeit, t.Wat_IntvStd,"
         " t.Wat_Bezeichnung, a.Agr_Id, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name from WatDaten t"
         " join AgrDaten a on a.Agr_Id = t.Wat_AgrId left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
         " where t.Wat_IntvTyp > ?",
         {0}},
        {"select r.Zwn_AgrId, r.Zwn_Zaehler from (select Zwn_AgrId, Zwn_Zaehler, row_number() over"
         " (partition by Zwn_AgrId order by Zwn_Datum desc nulls last, Zwn_Id desc) as Nr from ZwnDaten) r"
         " where r.Nr = ?",
         {1}}};
    const auto liste = [&] { rows = FaelligkeitenLaden(db, 0, QDateTime(heute, QTime(10, 0))).size(); };
    const qsizetype statements = bench::statementsOf(liste).size();
    const auto [listeMs, listeBare] = bench::workAndBareSql(db, liste, setBased);
    bench::report("due-status list, all departments", listeMs, listeBare, rows, statements);

    // Whether the list could open with its first rows by status and read the rest later: the
    // server would have to compute both statuses, with the latest reading of each item, and
    // sort every task before it hands out the first row. The latest readings as a derived
    // table joined to the tasks are read again for every task (minutes); a look-up per item
    // is the form that finishes.
    // Every constant of the status rule is bound: the interval kinds by date (2, 3) and by
    // counter (1, 3), the overdue kind 3, and 100 % for overdue; the factor keeps the division
    // in floating point.
    const QVariantList datum{2, 3, 3, 0, 100, 0, 0, 0, 1.0, 100};
    const QVariantList zaehler{1, 3, 0, 100, 0, 0, 0, 1.0, 100};
    const bench::Statement erstePortion{
        "select first ? Wat_Id from (select t.Wat_Id, t.Wat_IntvTyp as Typ, t.Wat_IntvZeit as I,"
        " t.Wat_IntvStd as J, a.Agr_BenAdr as Msr,"
        " datediff(day from cast(? as date) to cast(t.Wat_NWartDatum as date)) as D,"
        " trunc(t.Wat_NWartStd - coalesce((select first ? z.Zwn_Zaehler from ZwnDaten z where z.Zwn_AgrId = a.Agr_Id"
        " order by z.Zwn_Datum desc nulls last, z.Zwn_Id desc), ?)) as H"
        " from WatDaten t join AgrDaten a on a.Agr_Id = t.Wat_AgrId where t.Wat_IntvTyp > ?)"
        " order by case when Typ in (?, ?) and D is not null then case when Typ = ? and D <= ? then cast(? as integer)"
        " when coalesce(I, ?) = ? or D = I then cast(? as integer)"
        " else trunc((I - D) * cast(? as double precision) / I * cast(? as integer)) end end desc nulls last,"
        " case when Typ in (?, ?) then case when H <= ? then cast(? as integer)"
        " when coalesce(J, ?) = ? or H = J then cast(? as integer)"
        " else trunc((J - H) * cast(? as double precision) / J * cast(? as integer)) end end desc nulls last, Msr desc, Wat_Id",
        QVariantList{200, heute, 1, 0, 0} + datum + zaehler};
    std::printf("%-46s %8.1f ms   (whole list %.1f ms)\n", "due-status list, first 200 by status on server",
                bench::bareSql(db, {erstePortion}), listeMs);
    qDeleteAll(charts);
    return 0;
}
