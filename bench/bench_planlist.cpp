// The planning list on a site with 30,000 tasks and 500,000 work orders: a year's list with
// the forecast of every time-based task must appear within seconds. Prints the list alone
// (orders and due points), the window as it opens with it (grid filled and sorted), and the
// bare SQL both run.
//
//   bench_planlist DATABASE      (a copy: the window stores the user's default columns)

#include "BenchSite.h"
#include "BenchStatements.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "ListGrid.h"
#include "PlanningList.h"
#include "ProfileFile.h"
#include "VarGlobal.h"
#include "WalPlnDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QList<bench::Statement> setBased(const PlanningListSettings &range)
{
    const QVariant start = QDateTime(range.StartDatum, QTime(0, 0));
    const QVariant ende = QDateTime(range.EndDatum.addDays(1), QTime(0, 0));
    return {{"select w.Wal_Id, w.Wal_Herkunft, w.Wal_Status, w.Wal_SollDatum, w.Wal_IstDatum, w.Wal_Referenz,"
             " w.Wal_Bezeichnung, w.Wal_FbIntStd, w.Wal_FbIntKosten, w.Wal_FbErsKosten, w.Wal_FbExtKosten,"
             " w.Wal_FbTotKosten, a.Agr_BenAdr, a.Agr_Bezeichnung, m.Mab_Name, g.Grp_Name from WalDaten w"
             " left join AgrDaten a on a.Agr_Id = w.Wal_AgrId left join MabDaten m on m.Mab_Id = w.Wal_MabId"
             " left join GrpDaten g on g.Grp_Id = a.Agr_GrpId where w.Wal_SollDatum >= ? and w.Wal_SollDatum < ?",
             {start, ende}},
            {"select t.Wat_Id, t.Wat_Nummer, t.Wat_Bezeichnung, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd,"
             " t.Wat_ExtKosten, s.Sts_Ansatz, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name from WatDaten t"
             " left join AgrDaten a on a.Agr_Id = t.Wat_AgrId left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
             " left join StsDaten s on s.Sts_Id = t.Wat_StsId"
             " where t.Wat_IntvTyp > ? and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?",
             {1, 1, ende}},
            {"select r.Wer_WatId, sum(r.Wer_Anzahl * p.Art_PreisEinheit) from WerDaten r"
             " join ArtDaten p on p.Art_Id = r.Wer_ArtId group by r.Wer_WatId",
             {}}};
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_planlist DATENBANK");
    if (!settings)
        return 2;
    QTemporaryDir profiles;
    PfadDB = profiles.path();
    AktPerNr = QStringLiteral("1");
    AktBenId = 1;
    bench::grantAllModules();
    TDM1 dm(*settings);
    DM1 = &dm;
    Db &db = dm.db();

    // Every column the sums need, on top of the default ones.
    const QStringList feldIds{"WAL_SOLLDATUM",   "WAL_ISTDATUM",    "WAL_REFERENZ",    "AGR_BENADR",
                              "AGR_BEZEICHNUNG", "WAL_BEZEICHNUNG", "MAB_NAME",        "WAL_FBINTSTD",
                              "WAL_FBINTKOSTEN", "WAL_FBERSKOSTEN", "WAL_FBEXTKOSTEN", "WAL_FBTOTKOSTEN"};
    QList<int> abteilungen{0};
    for (const DbRow &r : db.rows("select Grp_Id from GrpDaten"))
        abteilungen << r.at(0).toInt();
    // This year has the orders; the next one is almost all forecast, every task due in it.
    const auto measure = [&](const PlanningListSettings &year) {
        QList<PlanningListRow> rows;
        const auto list = [&] { rows = PlanningList(db).LadeWartungsliste(year, abteilungen, feldIds); };
        const double listMs = bench::median(list, 3);
        const double listBare = bench::bareSql(db, setBased(year));
        const auto forecast =
            std::count_if(rows.begin(), rows.end(), [](const PlanningListRow &r) { return r.prognose; });
        std::printf("Wartungsliste %d: %lld Wartungen, %lld Prognosezeilen\n", year.StartDatum.year(),
                    static_cast<long long>(rows.size() - forecast), static_cast<long long>(forecast));
        std::printf("  Liste mit Prognose laden:          %8.1f ms   set-based %8.1f ms   (%.2fx)\n", listMs, listBare,
                    bench::ratio(listMs, listBare));
    };
    const PlanningListSettings thisYear = PlanningListSettings::defaults(Clock::today());
    measure(thisYear);
    measure(PlanningListSettings::defaults(Clock::today().addYears(1)));

    std::unique_ptr<TWalPlnDlg> window;
    const auto open = [&] {
        window.reset();
        AktModul = 36;
        window = std::make_unique<TWalPlnDlg>();
        window->resize(1400, 900);
        window->FormActivate();
    };
    open(); // stores the default columns once
    const auto measureWindow = [&](const PlanningListSettings &year) {
        ProfileFile(QStringLiteral("WplFil.Ini")).write(year.lines());
        const double openMs = bench::median(open, 3);
        const double openBare = bench::bareSql(db, setBased(year));
        std::printf("Fenster öffnen, %d (Standardspalten): %8.1f ms   set-based %8.1f ms   (%.2fx)   %d Zeilen\n",
                    year.StartDatum.year(), openMs, openBare, bench::ratio(openMs, openBare),
                    window->SgAnz->rowCount());
    };
    measureWindow(thisYear);
    measureWindow(PlanningListSettings::defaults(Clock::today().addYears(1)));
    window.reset();
    DM1 = nullptr;
    return 0;
}
