// The effort statistics of a year (all departments, in hours and in cost mode) and the fault
// statistics over three years on the scale site. Prints each refresh next to its set-based
// baseline: for the effort statistics the grouped weekly sums of the year's orders (the
// finished ones per week and origin, the unfinished ones with their tasks' planned values per
// week, status and origin), the time-based tasks per due day and interval (hours) or one by
// one (costs, with their planned parts summed per task when one falls due in the year); for
// the fault statistics the finished faults counted (or their costs summed) per cause and year
// in one grouped read. Each refresh and its baseline run in turns. Tells too whether the
// chart's sums are those of the detail rows added up one by one.
// Goal for the effort statistics: at most 1.2 x the grouped sums.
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

#include <algorithm>
#include <cstdio>

namespace {

// The Monday of the week of a date column's value (the engine counts weekdays from Sunday, 0).
QString montag(const QString &spalte)
{
    return "dateadd(day, -mod(extract(weekday from " + spalte + ") + 6, 7), cast(" + spalte + " as date))";
}

// What the chart shows, set-based: the year's orders summed per week and origin by the engine,
// the unfinished ones (few, found by the status index) with their tasks' planned values in one
// read; the forecast in hours as the tasks' hours per due day and interval, in cost mode the
// tasks' values and, when a task falls due in the year, their planned parts summed per task.
// The year's finished orders are found by the date index alone: the status index would add
// most of the table.
QList<bench::Statement> effortSetBased(const QDate &start, AusStatWerte werte, bool teileNoetig)
{
    const bool kosten = werte == AusStatWerte::Kosten;
    const QVariant von = QDateTime(start, QTime(0, 0));
    const QVariant bis = QDateTime(start.addDays(365), QTime(0, 0));
    const QString datum = QStringLiteral("iif(w.Wal_Status = 1, w.Wal_SollDatum, w.Wal_IstDatum)");
    const QString intern = QStringLiteral("coalesce(iif(t.Wat_IntStd > 0, t.Wat_IntStd * s.Sts_Ansatz, 0), 0)");
    const QString extern_ = QStringLiteral("coalesce(t.Wat_ExtKosten, 0) + coalesce(w.Wal_FbSonKosten, 0)");
    const QString teile = QStringLiteral("coalesce(w.Wal_FbErsKosten, 0)");
    QList<bench::Statement> result{
        {"select " + montag("w.Wal_IstDatum") + ", w.Wal_Herkunft, "
             + (kosten ? QStringLiteral("sum(w.Wal_FbIntKosten), sum(coalesce(w.Wal_FbExtKosten, 0)"
                                        " + coalesce(w.Wal_FbSonKosten, 0)), sum(w.Wal_FbErsKosten),"
                                        " sum(w.Wal_FbTotKosten)")
                       : QStringLiteral("sum(w.Wal_FbIntStd)"))
             + " from WalDaten w where w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ?"
             + (kosten ? QStringLiteral(" and (w.Wal_FbIntStd > ? or w.Wal_FbIntKosten <> ? or w.Wal_FbExtKosten <> ?"
                                        " or w.Wal_FbSonKosten <> ? or w.Wal_FbErsKosten <> ? or w.Wal_FbTotKosten <> ?)")
                       : QStringLiteral(" and w.Wal_FbIntStd > ?"))
             + " group by 1, 2",
         QVariantList{4, von, bis} + (kosten ? QVariantList{0, 0, 0, 0, 0, 0} : QVariantList{0})},
        {"select " + montag(datum) + ", w.Wal_Status, w.Wal_Herkunft, "
             + (kosten ? "sum(" + intern + "), sum(" + extern_ + "), sum(" + teile + "), sum(" + intern + " + ("
                             + extern_ + ") + " + teile + ")"
                       : QStringLiteral("sum(t.Wat_IntStd)"))
             + " from WalDaten w join WatDaten t on t.Wat_Id = w.Wal_WatId"
             + (kosten ? QStringLiteral(" left join StsDaten s on s.Sts_Id = t.Wat_StsId") : QString())
             + " where w.Wal_Status < ? and " + datum + " >= ? and " + datum + " < ? and w.Wal_PlanStd > ?"
             + (kosten ? QString() : QStringLiteral(" and t.Wat_IntStd > ?")) + " group by 1, 2, 3",
         QVariantList{4, von, bis, 0} + (kosten ? QVariantList{} : QVariantList{0})}};
    const QString bedingung = QStringLiteral(
        " where t.Wat_IntvTyp >= ? and t.Wat_IntStd > ? and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?");
    const QVariantList prognose{2, 0, 1, bis};
    if (!kosten)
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

// The sums of the periods from the rows of a read.
QList<AusStatPeriode> periodensummen(const AusStatAuswahl &auswahl, const QList<AusStatDetail> &rows)
{
    QList<AusStatPeriode> perioden = AusStatistik::Perioden(auswahl.start, auswahl.perioden);
    AusStatistik::BildeSummen(perioden, rows, auswahl.perioden, auswahl.werte);
    return perioden;
}

// Equal to twelve digits: sums the engine adds up per period may differ from those of the
// detail rows added one by one in the fifteenth, where floating point leaves its noise.
bool gleicheSummen(const QList<AusStatPeriode> &a, const QList<AusStatPeriode> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const AusStatPeriode &x, const AusStatPeriode &y) {
        return std::equal(x.summen.begin(), x.summen.end(), y.summen.begin(), [](double u, double v) {
            return QString::number(u, 'g', 12) == QString::number(v, 'g', 12);
        });
    });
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
            QList<AusStatPeriode> perioden;
            const auto refresh = [&] {
                const QList<AusStatDetail> summen = aus.LadeWartungen(auswahl, AusStatUmfang::Summen);
                perioden = periodensummen(auswahl, summen);
                ZeichneAusStat(chart, {.perioden = perioden, .art = auswahl.perioden, .werte = werte, .position = 1,
                                       .summe = true, .markierung = false, .abteilung = {}});
                rows = summen.size();
            };
            const auto [ms, bareMs] =
                bench::workAndBareSql(db, refresh, effortSetBased(start, werte, aufgabenFaellig(db, start)));
            const QString was = (werte == AusStatWerte::Stunden ? QStringLiteral("effort statistics from %1, hours")
                                                                 : QStringLiteral("effort statistics from %1, costs"))
                                    .arg(start.toString(Qt::ISODate));
            bench::report(qPrintable(was), ms, bareMs, rows);
            const bool gleich =
                gleicheSummen(perioden, periodensummen(auswahl, aus.LadeWartungen(auswahl, AusStatUmfang::Details)));
            std::printf("  the chart's sums are those of the detail rows: %s\n", gleich ? "yes" : "NO");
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
