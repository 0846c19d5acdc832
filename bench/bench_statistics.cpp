// The effort statistics of a year (all departments, in hours and in cost mode) and the fault
// statistics over three years on the scale site. Prints each refresh next to its set-based
// baseline: for the effort statistics the year's finished orders in one read, the unfinished
// ones with their tasks' planned values in another, the tasks due by the calendar and, when
// one falls due in the year, their planned parts summed per task; for the fault statistics
// the finished faults counted (or their costs summed) per cause and year in one grouped read.
// Goal for the effort statistics: at most 1 s. Each refresh and its baseline run in turns.
//
//   bench_statistics DATABASE [START]     (START as yyyy-MM-dd; default two years: from
//                                          1 January of the year of the latest finished
//                                          work order, mostly finished work, and from the
//                                          first of its month, mostly forecast)

#include "AusStatistik.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "CategoryChart.h"
#include "Db.h"
#include "StatistikDiagramme.h"
#include "StoStatistik.h"
#include "VarGlobal.h"
#include "WplPrognose.h"

#include <QApplication>
#include <QDateTime>

#include <cstdio>

namespace {

// The chart's reads set-based; its forecast in hours as the tasks' hours per due day and interval, in cost mode the
// tasks' values without their texts and, when a task falls due in the year, their planned parts summed per task.
// The year's finished orders are found by the date index alone: the status index would add most of the table.
QList<bench::Statement> effortSetBased(const QDate &start, AusStatWerte werte, bool teileNoetig)
{
    const QVariant von = QDateTime(start, QTime(0, 0));
    const QVariant bis = QDateTime(start.addDays(365), QTime(0, 0));
    const QString bedingung = QStringLiteral(
        " where t.Wat_IntvTyp >= ? and t.Wat_IntStd > ? and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?");
    const QVariantList prognose{2, 0, 1, bis};
    QList<bench::Statement> result{
        {"select w.Wal_Id, w.Wal_Bezeichnung, w.Wal_Herkunft, w.Wal_IstDatum, w.Wal_FbIntStd, w.Wal_FbIntKosten,"
         " w.Wal_FbExtKosten, w.Wal_FbSonKosten, w.Wal_FbErsKosten, w.Wal_FbTotKosten, a.Agr_Bezeichnung,"
         " a.Agr_BenAdr from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
         " where w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ?",
         {4, von, bis}},
        {"select w.Wal_Id, w.Wal_Bezeichnung, w.Wal_Herkunft, w.Wal_Status, w.Wal_SollDatum, w.Wal_IstDatum,"
         " w.Wal_FbSonKosten, w.Wal_FbErsKosten, t.Wat_IntStd, t.Wat_ExtKosten, s.Sts_Ansatz, a.Agr_Bezeichnung,"
         " a.Agr_BenAdr from WalDaten w join WatDaten t on t.Wat_Id = w.Wal_WatId"
         " join AgrDaten a on a.Agr_Id = w.Wal_AgrId left join StsDaten s on s.Sts_Id = t.Wat_StsId"
         " where w.Wal_Status < ? and coalesce(w.Wal_IstDatum, w.Wal_SollDatum) >= ?"
         " and coalesce(w.Wal_IstDatum, w.Wal_SollDatum) < ?",
         {4, von, bis}}};
    if (werte == AusStatWerte::Stunden)
        return result << bench::Statement{"select cast(t.Wat_NWartDatum as date), t.Wat_IntvZeit, sum(t.Wat_IntStd)"
                                          " from WatDaten t" + bedingung + " group by 1, 2",
                                          prognose};
    result << bench::Statement{"select t.Wat_Id, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd,"
                               " t.Wat_ExtKosten, s.Sts_Ansatz from WatDaten t"
                               " left join StsDaten s on s.Sts_Id = t.Wat_StsId" + bedingung,
                               prognose};
    if (teileNoetig)
        result << bench::Statement{"select r.Wer_WatId, sum(r.Wer_Anzahl * p.Art_PreisEinheit) from WerDaten r"
                                   " join ArtDaten p on p.Art_Id = r.Wer_ArtId group by r.Wer_WatId",
                                   {}};
    return result;
}

// Whether a time-based task with planned hours falls due in the year from the start.
bool aufgabenFaellig(Db &db, const QDate &start)
{
    for (const DbRow &r : db.rows("select Wat_NWartDatum, Wat_IntvZeit from WatDaten where Wat_IntvTyp >= ?"
                                  " and Wat_IntStd > ? and Wat_IntvZeit >= ? and Wat_NWartDatum < ?",
                                  {2, 0, 1, QDateTime(start.addDays(365), QTime(0, 0))}))
        if (!WplFaelligkeiten(r.at(0).toDate(), r.at(1).toInt(), start, start.addDays(364)).isEmpty())
            return true;
    return false;
}

QList<bench::Statement> faultSetBased(int letztesJahr, StoWerte werte)
{
    return {{QStringLiteral("select w.Wal_SrkId, extract(year from w.Wal_IstDatum), %1 from WalDaten w"
                            " where w.Wal_Status = ? and w.Wal_Herkunft = ? and w.Wal_IstDatum >= ?"
                            " and w.Wal_IstDatum < ? group by 1, 2")
                 .arg(werte == StoWerte::Anzahl ? QStringLiteral("count(*)") : QStringLiteral("sum(w.Wal_FbTotKosten)")),
             {4, 11, QDateTime(QDate(letztesJahr - 2, 1, 1), QTime(0, 0)),
              QDateTime(QDate(letztesJahr + 1, 1, 1), QTime(0, 0))}},
            {"select Srk_Id, Srk_Bezeichnung from SrkDaten", {}}};
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_statistics DATENBANK [START]");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    QList<QDate> starts;
    if (app.arguments().size() > 2) {
        starts << QDate::fromString(app.arguments().at(2), Qt::ISODate);
    } else {
        const QDate letzte = bench::latestDoneDay(db);
        starts << QDate(letzte.year(), 1, 1) << QDate(letzte.year(), letzte.month(), 1);
    }

    AusStatistik aus(db);
    CategoryChart chart;
    chart.resize(1200, 700);
    for (const QDate &start : starts) {
        for (const auto werte : {AusStatWerte::Stunden, AusStatWerte::Kosten}) {
            const AusStatAuswahl auswahl{.start = start, .perioden = AusStatPerioden::Wochen, .werte = werte, .grpId = 0,
                                         .msrAusBaum = false};
            qsizetype rows = 0;
            const auto refresh = [&] {
                const QList<AusStatDetail> details = aus.LadeWartungen(auswahl, AusStatUmfang::Summen);
                QList<AusStatPeriode> perioden = AusStatistik::Perioden(auswahl.start, auswahl.perioden);
                AusStatistik::BildeSummen(perioden, details, auswahl.perioden, auswahl.werte);
                ZeichneAusStat(chart, {.perioden = perioden, .art = auswahl.perioden, .werte = werte, .position = 1,
                                       .summe = true, .markierung = false, .abteilung = {}});
                rows = details.size();
            };
            const auto [ms, bareMs] =
                bench::workAndBareSql(db, refresh, effortSetBased(start, werte, aufgabenFaellig(db, start)));
            const QString was = (werte == AusStatWerte::Stunden ? QStringLiteral("effort statistics from %1, hours")
                                                                 : QStringLiteral("effort statistics from %1, costs"))
                                    .arg(start.toString(Qt::ISODate));
            bench::report(qPrintable(was), ms, bareMs, rows);
        }
    }

    const QDate start = starts.first();
    StoStatistik sto(db);
    for (const auto werte : {StoWerte::Anzahl, StoWerte::Kosten}) {
        QList<StoUrsache> ursachen;
        const auto refresh = [&] {
            ursachen = sto.LadeUrsachen();
            sto.LadeWerte(ursachen, start.year(), 3, werte, 0);
            ZeichneStoerstatistik(chart, {.ursachen = ursachen, .letztesJahr = start.year(), .anzahlJahre = 3,
                                          .werte = werte, .abteilung = QStringLiteral("alle Abteilungen"),
                                          .markierung = true});
        };
        const auto [ms, bareMs] = bench::workAndBareSql(db, refresh, faultSetBased(start.year(), werte));
        bench::report(werte == StoWerte::Anzahl ? "fault statistics, three years, counts"
                                                : "fault statistics, three years, costs",
                      ms, bareMs, ursachen.size());
    }
    return 0;
}
