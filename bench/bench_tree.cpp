// Opening the equipment tree and expanding its widest node (below the root): on a site with
// 10,000 items both must take about as long as the bare SQL of that level. Prints the
// tree's figures next to the bare reads of the same rows (the children with their type
// icons, and the grouped counts of their children). Then the counter window's tree of every
// counter next to its set-based reads: every item plainly, for the branches, and every
// counter with its readings, run in turns with it.
//
//   bench_tree DATABASE

#include "BenchSite.h"
#include "BenchStatements.h"
#include "BenchTiming.h"
#include "CounterTree.h"
#include "Db.h"
#include "EquipmentTree.h"

#include <QApplication>

#include <cstdio>

namespace {

void readLevelBare(Db &db, int parentId)
{
    db.table("select a.Agr_Id, a.Agr_ParentId, a.Agr_BenAdr, a.Agr_Bezeichnung, a.Agr_AtpId, t.Atp_Icon "
             "from AgrDaten a left join AtpDaten t on t.Atp_Id = a.Agr_AtpId where a.Agr_ParentId = ?",
             {parentId});
    db.table("select g.Agr_ParentId, count(*) from AgrDaten a join AgrDaten g on g.Agr_ParentId = a.Agr_Id + 0 "
             "where a.Agr_ParentId = ? group by g.Agr_ParentId",
             {parentId});
}

void readCountersBare(Db &db)
{
    db.table("select Agr_Id, Agr_ParentId, Agr_BenAdr, Agr_Bezeichnung from AgrDaten");
    db.table("select a.Agr_Id, a.Agr_ZErfassung, a.Agr_ZIntervall, a.Agr_ZSpsName, z.* from AgrDaten a "
             "left outer join ZwnDaten z on z.Zwn_AgrId = a.Agr_Id where a.Agr_ZtyId > ? "
             "order by a.Agr_Id, z.Zwn_Datum desc nulls last, z.Zwn_Id desc",
             {OhneZaehlertyp});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_tree DATENBANK");
    if (!settings)
        return 2;
    Db db(*settings);
    const int rootId = db.value("select first 1 Agr_Id from AgrDaten where Agr_ParentId < 0").toInt();
    // Below the root, which opening the tree already expands.
    const auto widest = db.row("select first 1 Agr_ParentId, count(*) from AgrDaten where Agr_ParentId >= 0 "
                               "and Agr_ParentId <> ? group by Agr_ParentId order by 2 desc",
                               {rootId});
    const int widestId = widest->at(0).toInt();

    EquipmentTree tree(db);
    const double open = bench::median([&] { tree.BaumLaden(); });
    const double openBare = bench::median([&] { readLevelBare(db, rootId); });
    // Each run expands a freshly loaded node: only the first expansion reads. Its bare SQL
    // runs once in the same place, after a fresh load: the same statements repeated back to
    // back find the engine's and the processor's caches warmer than one expansion does.
    QList<double> expandTimes, expandBareTimes;
    for (int run = 0; run < 6; ++run) {
        tree.BaumLaden();
        tree.GeheZu(widestId);
        QTreeWidgetItem *node = tree.findNode(widestId);
        node->setExpanded(false);
        const double ms = bench::millis([&] { node->setExpanded(true); });
        tree.BaumLaden();
        tree.GeheZu(widestId);
        const double bareMs = bench::millis([&] { readLevelBare(db, widestId); });
        if (run > 0) {
            expandTimes << ms;
            expandBareTimes << bareMs;
        }
    }
    const double expand = bench::medianOf(expandTimes);
    const double expandBare = bench::medianOf(expandBareTimes);

    CounterTree counters(db);
    const QDateTime now = QDateTime::currentDateTime();
    qsizetype counterNodes = 0;
    const auto [counterTree, counterBare] = bench::mediansInTurn(
        [&] {
            counterNodes = 0;
            for (const QList<ZaehlerKnoten> &siblings : counters.build(ZaehlerModus::Alle, now, false).kinder)
                counterNodes += siblings.size();
        },
        [&] { readCountersBare(db); }, 5);

    std::printf("%lld Aggregate; breitester Knoten %d mit %lld Kindern\n",
                db.value("select count(*) from AgrDaten").toLongLong(), widestId, widest->at(1).toLongLong());
    std::printf("Baum öffnen:         %8.2f ms   nacktes SQL der Ebene %8.2f ms   (%.2fx)\n", open, openBare,
                bench::ratio(open, openBare));
    std::printf("Knoten erweitern:    %8.2f ms   nacktes SQL der Ebene %8.2f ms   (%.2fx)\n", expand, expandBare,
                bench::ratio(expand, expandBare));
    std::printf("Zählerbaum (%lld Zähler, %lld Knoten): %8.2f ms   mengenbasiert %8.2f ms   (%.2fx)\n",
                db.value("select count(*) from AgrDaten where Agr_ZtyId > ?", {OhneZaehlertyp}).toLongLong(),
                qlonglong(counterNodes), counterTree, counterBare, bench::ratio(counterTree, counterBare));
    return 0;
}
