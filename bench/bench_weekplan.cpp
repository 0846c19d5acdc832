// The weekly maintenance plan of a year for all departments on the scale site: the reads with
// the rows they build, and the same with the sorted model the window shows, next to the set-
// based baseline: the year's orders past open by execution date and the open ones by due
// date, each with its item, department and task in one read, and the tasks due by the
// calendar in a third. Goal: at most 1 s.
//
//   bench_weekplan DATABASE [YEAR]     (default: the year of the latest finished work order)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "Db.h"
#include "VarGlobal.h"
#include "WalListe.h"
#include "WalListeModel.h"

#include <QApplication>
#include <QDateTime>

#include <cstdio>

namespace {

QList<bench::Statement> setBased(const WalListeJahr &plan)
{
    const QVariant von = QDateTime(plan.erster, QTime(0, 0));
    const QVariant bis = QDateTime(plan.letzter.addDays(1), QTime(0, 0));
    const auto auftraege = [&](const QString &datum, const QString &status) {
        return bench::Statement{"select w.Wal_Id, w.Wal_AgrId, w.Wal_WatId, " + datum
                                    + ", w.Wal_Bezeichnung, w.Wal_HrkId, a.Agr_BenAdr, a.Agr_Bezeichnung, a.Agr_GrpId,"
                                      " g.Grp_Name, t.Wat_IntvTyp, t.Wat_IntvZeit, t.Wat_IntvStd from WalDaten w"
                                      " join AgrDaten a on a.Agr_Id = w.Wal_AgrId left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
                                      " left join WatDaten t on t.Wat_Id = w.Wal_WatId where "
                                    + datum + " >= ? and " + datum + " < ? and w.Wal_Status " + status,
                                {von, bis, 1}};
    };
    return {auftraege("w.Wal_IstDatum", "> ?"), auftraege("w.Wal_SollDatum", "= ?"),
            {"select a.Agr_Id, t.Wat_Id, t.Wat_IntvTyp, t.Wat_IntvZeit, t.Wat_IntvStd, a.Agr_GrpId, t.Wat_NWartDatum,"
             " a.Agr_Bezeichnung, a.Agr_BenAdr, t.Wat_Nummer, t.Wat_Bezeichnung, t.Wat_HrkId, g.Grp_Name"
             " from WatDaten t join AgrDaten a on a.Agr_Id = t.Wat_AgrId left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
             " where t.Wat_IntvTyp > ? and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?",
             {1, 1, bis}}};
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_weekplan DATENBANK [JAHR]");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    Db db(*settings);
    const int jahr = bench::yearArgument(app, db);
    QSet<int> abteilungen{0};
    for (const DbRow &r : db.rows("select Grp_Id from GrpDaten"))
        abteilungen.insert(r.at(0).toInt());
    const WalListeJahr plan = WalListeJahr::von(jahr);
    WalListe liste(db);

    qsizetype zeilen = 0;
    const QList<bench::Statement> statements =
        bench::statementsOf([&] { zeilen = liste.Lade(plan, abteilungen).size(); });
    const double bare = bench::bareSql(db, setBased(plan));
    const double lesen = bench::median([&] { zeilen = liste.Lade(plan, abteilungen).size(); });
    WalListeModel model;
    const double mitModell = bench::median([&] {
        const QList<int> spalten{0, 1, 2, 3, 4};
        model.setSpalten(plan, spalten);
        model.setZeilen(liste.LadeSortiert(plan, abteilungen, spalten));
    });
    for (const bench::Statement &s : statements) {
        qsizetype n = 0;
        const double ms = bench::median([&] { n = db.table(s.sql, s.params).rows.size(); }, 3);
        std::printf("  %8.1f ms %7lld rows  %s\n", ms, static_cast<long long>(n), qPrintable(s.sql.left(150)));
    }
    std::printf("Wochenplan %d, alle Abteilungen: %lld Zeilen\n", jahr, static_cast<long long>(zeilen));
    std::printf("  Lesungen mit Zeilen            %8.1f ms   set-based %8.1f ms   (%.2fx, %lld statements)\n", lesen,
                bare, bench::ratio(lesen, bare), static_cast<long long>(statements.size()));
    std::printf("  mit sortiertem Modell          %8.1f ms   (Ziel <= 1000 ms)\n", mitModell);
    return 0;
}
