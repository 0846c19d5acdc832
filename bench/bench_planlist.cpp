// The planning list on a site with 30,000 tasks and 500,000 work orders: a year's list with
// the forecast of every time-based task must appear within seconds. Prints the list alone
// (orders and due points), its first portion, the rest with the sums, and both together, the
// window as it opens with its first rows and until it has read the rest, each next to the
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
#include <optional>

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

// The range's orders, the due points of the tasks in it and, when there is one, the planned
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
            // A row for every due point of the range: the first one at or after its start,
            // then one interval after the other, each carrying its task's texts and values.
            {"with recursive d (Faellig, Intervall, Wat_Id, Wat_Nummer, Wat_Bezeichnung, Wat_IntStd, Wat_ExtKosten,"
             " Sts_Ansatz, Agr_BenAdr, Agr_Bezeichnung, Grp_Name) as ("
             " select dateadd(maxvalue(0, (datediff(day from cast(t.Wat_NWartDatum as date) to cast(? as date))"
             " + t.Wat_IntvZeit - 1) / t.Wat_IntvZeit) * t.Wat_IntvZeit day to cast(t.Wat_NWartDatum as date)),"
             " t.Wat_IntvZeit, t.Wat_Id, t.Wat_Nummer, t.Wat_Bezeichnung, t.Wat_IntStd, t.Wat_ExtKosten, s.Sts_Ansatz,"
             " a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name from WatDaten t"
             " left join AgrDaten a on a.Agr_Id = t.Wat_AgrId left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
             " left join StsDaten s on s.Sts_Id = t.Wat_StsId"
             " where t.Wat_IntvTyp > ? and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?"
             " union all select dateadd(d.Intervall day to d.Faellig), d.Intervall, d.Wat_Id, d.Wat_Nummer,"
             " d.Wat_Bezeichnung, d.Wat_IntStd, d.Wat_ExtKosten, d.Sts_Ansatz, d.Agr_BenAdr, d.Agr_Bezeichnung,"
             " d.Grp_Name from d where dateadd(d.Intervall day to d.Faellig) <= cast(? as date))"
             " select * from d where d.Faellig <= cast(? as date)",
             {range.StartDatum, 1, 1, ende, range.EndDatum, range.EndDatum}}};
    if (aufgabenFaellig(db, range))
        statements << bench::Statement{"select r.Wer_WatId, sum(r.Wer_Anzahl * p.Art_PreisEinheit) from WerDaten r"
                                       " join ArtDaten p on p.Art_Id = r.Wer_ArtId group by r.Wer_WatId",
                                       {}};
    return statements;
}

// The day the first portion ends on: that of its last order.
QDate ersterTeilBis(Db &db, const PlanningListSettings &range)
{
    return db.value("select first 1 skip ? w.Wal_SollDatum from WalDaten w where w.Wal_SollDatum >= ?"
                    " and w.Wal_SollDatum < ? order by w.Wal_SollDatum",
                    {PlanningListPortions::ErsteAnzahl - 1, QDateTime(range.StartDatum, QTime(0, 0)),
                     QDateTime(range.EndDatum.addDays(1), QTime(0, 0))})
        .toDate();
}

// What the window shows first: the first orders by due date with the columns the whole list's
// statement reads, and the tasks due by the last of them, each with its planned parts.
QList<bench::Statement> firstView(Db &db, const PlanningListSettings &range)
{
    const QVariant start = QDateTime(range.StartDatum, QTime(0, 0));
    const QVariant ende = QDateTime(range.EndDatum.addDays(1), QTime(0, 0));
    const QDate bis = ersterTeilBis(db, range);
    return {{"select first ? w.Wal_Id, w.Wal_Herkunft, w.Wal_Status, w.Wal_SollDatum, w.Wal_IstDatum,"
             " w.Wal_Referenz, w.Wal_Bezeichnung, w.Wal_FbIntStd, w.Wal_FbIntKosten, w.Wal_FbErsKosten,"
             " w.Wal_FbExtKosten, w.Wal_FbTotKosten, a.Agr_BenAdr, a.Agr_Bezeichnung, m.Mab_Name, g.Grp_Name"
             " from WalDaten w left join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
             " left join MabDaten m on m.Mab_Id = w.Wal_MabId left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
             " where w.Wal_SollDatum >= ? and w.Wal_SollDatum < ? order by w.Wal_SollDatum",
             {PlanningListPortions::ErsteAnzahl, start, ende}},
            {"select t.Wat_Id, t.Wat_Nummer, t.Wat_Bezeichnung, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd,"
             " t.Wat_ExtKosten, s.Sts_Ansatz, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name,"
             " (select sum(r.Wer_Anzahl * p.Art_PreisEinheit) from WerDaten r join ArtDaten p"
             " on p.Art_Id = r.Wer_ArtId where r.Wer_WatId = t.Wat_Id) from WatDaten t"
             " left join AgrDaten a on a.Agr_Id = t.Wat_AgrId left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
             " left join StsDaten s on s.Sts_Id = t.Wat_StsId"
             " where t.Wat_IntvTyp > ? and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?",
             {1, 1, QDateTime(bis.isValid() ? bis.addDays(1) : range.StartDatum, QTime(0, 0))}}};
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
    // A piece of work and the set-based statements of what it shows, in turns: on a shared
    // machine both then meet the same neighbours.
    const auto inTurn = [&](const std::function<void()> &work, const QList<bench::Statement> &statements) {
        return bench::mediansInTurn(work, [&] {
            for (const bench::Statement &s : statements)
                db.table(s.sql, s.params);
        }, 5);
    };
    // This year has the orders; the next one is almost all forecast, every task due in it.
    const auto measure = [&](const PlanningListSettings &year) {
        QList<PlanningListRow> rows;
        const auto [listMs, listBare] =
            inTurn([&] { rows = PlanningList(db).LadeWartungsliste(year, abteilungen, feldIds); }, setBased(db, year));
        const auto forecast =
            std::count_if(rows.begin(), rows.end(), [](const PlanningListRow &r) { return r.prognose; });
        std::printf("Wartungsliste %d: %lld Wartungen, %lld Prognosezeilen\n", year.StartDatum.year(),
                    static_cast<long long>(rows.size() - forecast), static_cast<long long>(forecast));
        std::printf("  Liste mit Prognose laden:          %8.1f ms   set-based %8.1f ms   (%.2fx)\n", listMs, listBare,
                    bench::ratio(listMs, listBare));
        std::optional<PlanningListPortions> portions;
        const auto [firstMs, firstBare] = inTurn([&] {
            portions.emplace(year, abteilungen, feldIds);
            portions->first(db);
        }, firstView(db, year));
        std::printf("  erster Teil:                       %8.1f ms   set-based %8.1f ms   (%.2fx)\n", firstMs, firstBare,
                    bench::ratio(firstMs, firstBare));
        const double restMs = bench::median([&] { portions->rest(db); }, 3);
        std::printf("  Rest mit Summen:                   %8.1f ms\n", restMs);
        const auto [wholeMs, wholeBare] = inTurn([&] {
            PlanningListPortions all(year, abteilungen, feldIds);
            all.first(db);
            all.rest(db);
        }, setBased(db, year));
        std::printf("  ganze Liste, erster Teil und Rest: %8.1f ms   set-based %8.1f ms   (%.2fx)\n", wholeMs, wholeBare,
                    bench::ratio(wholeMs, wholeBare));
    };
    const PlanningListSettings thisYear = PlanningListSettings::defaults(Clock::today());
    measure(thisYear);
    measure(PlanningListSettings::defaults(Clock::today().addYears(1)));

    std::unique_ptr<TWalPlnDlg> window;
    const auto open = [&] {
        AktModul = 36;
        window = std::make_unique<TWalPlnDlg>();
        window->resize(1400, 900);
        window->FormActivate();
    };
    open(); // stores the default columns once
    const auto measureWindow = [&](const PlanningListSettings &year) {
        ProfileFile(QStringLiteral("WplFil.Ini")).write(year.lines());
        // Closing a window waits for its read, which is no part of the next opening.
        QList<double> openings;
        for (int run = 0; run < 4; ++run) {
            window.reset();
            QElapsedTimer timer;
            timer.start();
            open();
            if (run > 0)
                openings << timer.nsecsElapsed() / 1e6;
        }
        const double openMs = bench::medianOf(openings);
        std::printf("Fenster öffnen, %d (Standardspalten): %8.1f ms   %d Zeilen\n", year.StartDatum.year(), openMs,
                    window->SgAnz->rows().totalRowCount());
        // Until the whole list and its sums are there: the rest is read in the background from
        // the opening on. Closing the window before, which waits for its read, is not counted.
        QList<double> whole, bare;
        const QList<bench::Statement> statements = setBased(db, year);
        for (int run = 0; run < 3; ++run) {
            window.reset();
            whole << bench::millis([&] {
                open();
                window->SgAnz->readAll();
            });
            bare << bench::millis([&] {
                for (const bench::Statement &s : statements)
                    db.table(s.sql, s.params);
            });
        }
        const double wholeMs = bench::medianOf(whole);
        const double wholeBare = bench::medianOf(bare);
        std::printf("  öffnen und alle Zeilen:                %8.1f ms   set-based %8.1f ms   (%.2fx)   %d Zeilen\n",
                    wholeMs, wholeBare, bench::ratio(wholeMs, wholeBare), window->SgAnz->rowCount());
    };
    measureWindow(thisYear);
    measureWindow(PlanningListSettings::defaults(Clock::today().addYears(1)));
    window.reset();
    DM1 = nullptr;
    return 0;
}
