// The planning list on a site with 30,000 tasks and 500,000 work orders: a year's list with
// the forecast of every time-based task must appear within seconds. Prints the list alone
// (orders and due points), its first portion with the sums and the rest portion by portion,
// the window as it opens with its first rows and as it reads the rest, each next to the
// set-based statements of what it shows.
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
#include "WplPrognose.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Whether a task due by the calendar has a due point in the range: without one the list
// needs no planned parts.
bool aufgabenFaellig(Db &db, const PlanningListSettings &range)
{
    for (const DbRow &r : db.rows("select Wat_NWartDatum, Wat_IntvZeit from WatDaten where Wat_IntvTyp > ?"
                                  " and Wat_IntvZeit >= ? and Wat_NWartDatum < ?",
                                  {1, 1, QDateTime(range.EndDatum.addDays(1), QTime(0, 0))}))
        if (!WplFaelligkeiten(r.at(0).toDate(), r.at(1).toInt(), range.StartDatum, range.EndDatum).isEmpty())
            return true;
    return false;
}

// The range's orders, the tasks due in it and, when one has a due point there, the planned
// parts of every task in one pass over the parts (narrowed to the tasks due, the engine walks
// every part all the same and looks up its task besides).
QList<bench::Statement> setBased(Db &db, const PlanningListSettings &range)
{
    const QVariant start = QDateTime(range.StartDatum, QTime(0, 0));
    const QVariant ende = QDateTime(range.EndDatum.addDays(1), QTime(0, 0));
    QList<bench::Statement> statements{{"select w.Wal_Id, w.Wal_Herkunft, w.Wal_Status, w.Wal_SollDatum, w.Wal_IstDatum, w.Wal_Referenz,"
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
             {1, 1, ende}}};
    if (aufgabenFaellig(db, range))
        statements << bench::Statement{"select r.Wer_WatId, sum(r.Wer_Anzahl * p.Art_PreisEinheit) from WerDaten r"
                                       " join ArtDaten p on p.Art_Id = r.Wer_ArtId group by r.Wer_WatId",
                                       {}};
    return statements;
}

// What the window shows first: the first orders by due date, the sums of the whole list and
// the due points with their parts, which the sums need.
QList<bench::Statement> firstView(Db &db, const PlanningListSettings &range)
{
    const QVariant start = QDateTime(range.StartDatum, QTime(0, 0));
    const QVariant ende = QDateTime(range.EndDatum.addDays(1), QTime(0, 0));
    QList<bench::Statement> statements = setBased(db, range).mid(1);
    statements.prepend({"select first ? w.Wal_Id, w.Wal_Herkunft, w.Wal_Status, w.Wal_SollDatum, w.Wal_IstDatum,"
                        " w.Wal_Referenz, w.Wal_Bezeichnung, w.Wal_FbIntStd, a.Agr_BenAdr, a.Agr_Bezeichnung,"
                        " m.Mab_Name from WalDaten w left join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
                        " left join MabDaten m on m.Mab_Id = w.Wal_MabId"
                        " where w.Wal_SollDatum >= ? and w.Wal_SollDatum < ? order by w.Wal_SollDatum",
                        {PlanningListPortions::ErsteAnzahl, start, ende}});
    statements.prepend({"select sum(w.Wal_FbIntStd), sum(w.Wal_FbIntKosten), sum(w.Wal_FbErsKosten),"
                        " sum(w.Wal_FbExtKosten), sum(w.Wal_FbTotKosten) from WalDaten w"
                        " where w.Wal_SollDatum >= ? and w.Wal_SollDatum < ?",
                        {start, ende}});
    return statements;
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
        const double listBare = bench::bareSql(db, setBased(db, year));
        const auto forecast =
            std::count_if(rows.begin(), rows.end(), [](const PlanningListRow &r) { return r.prognose; });
        std::printf("Wartungsliste %d: %lld Wartungen, %lld Prognosezeilen\n", year.StartDatum.year(),
                    static_cast<long long>(rows.size() - forecast), static_cast<long long>(forecast));
        std::printf("  Liste mit Prognose laden:          %8.1f ms   set-based %8.1f ms   (%.2fx)\n", listMs, listBare,
                    bench::ratio(listMs, listBare));
        std::unique_ptr<PlanningListPortions> portions;
        const double firstMs = bench::median([&] {
            portions = std::make_unique<PlanningListPortions>(db, year, abteilungen, feldIds);
            portions->next();
            portions->summen();
        }, 3);
        const double firstBare = bench::bareSql(db, firstView(db, year));
        std::printf("  erster Teil mit Summen:            %8.1f ms   set-based %8.1f ms   (%.2fx)\n", firstMs, firstBare,
                    bench::ratio(firstMs, firstBare));
        int count = 0;
        const double restMs = bench::median([&] {
            PlanningListPortions all(db, year, abteilungen, feldIds);
            count = 0;
            for (int portion = 1;; ++portion) {
                const qsizetype n = all.next().size();
                if (n == 0)
                    break;
                count = portion;
            }
        }, 3);
        std::printf("  ganze Liste in %2d Teilen:          %8.1f ms   set-based %8.1f ms   (%.2fx)\n", count, restMs,
                    listBare, bench::ratio(restMs, listBare));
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
        const double openBare = bench::bareSql(db, setBased(db, year));
        const int shown = window->SgAnz->rowCount();
        const double firstBare = bench::bareSql(db, firstView(db, year));
        std::printf("Fenster öffnen, %d (Standardspalten): %8.1f ms   set-based %8.1f ms   (%.2fx)   %d Zeilen\n",
                    year.StartDatum.year(), openMs, firstBare, bench::ratio(openMs, firstBare), shown);
        QList<double> rest;
        for (int run = 0; run < 3; ++run) {
            open();
            QElapsedTimer timer;
            timer.start();
            window->SgAnz->readAll();
            rest << timer.nsecsElapsed() / 1e6;
        }
        const double restMs = bench::medianOf(rest);
        std::printf("  alle Zeilen nachladen:                 %8.1f ms   set-based %8.1f ms   (%.2fx)   %d Zeilen\n",
                    restMs, openBare, bench::ratio(restMs, openBare), window->SgAnz->rowCount());
    };
    measureWindow(thisYear);
    measureWindow(PlanningListSettings::defaults(Clock::today().addYears(1)));
    window.reset();
    DM1 = nullptr;
    return 0;
}
