// Filter and sort of a list grid with 100,000 rows, as the equipment list or the planning
// list of a large site would hold them. Prints the time of each step with the view showing.

#include "BenchSite.h"
#include "InitGrid.h"
#include "SiteWords.h"
#include "ListGrid.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

namespace {

constexpr int Rows = 100000;

// The fixed seed gives the same rows in every run, so times of two runs can be compared. Cells
// stand in the order of the columns set in main.
QList<GridRow> site()
{
    const QStringList &kinds = bench::EquipmentKinds;
    const QStringList &places = bench::Places;
    QRandomGenerator random(42);
    QList<GridRow> rows;
    rows.reserve(Rows);
    const QDate start(2016, 1, 1);
    for (int i = 0; i < Rows; ++i) {
        const QString kind = kinds[random.bounded(kinds.size())];
        // A braced list is evaluated from left to right, so the random draws keep their order. The
        // number in the third cell ends in i and is therefore unique; the price runs from 0.00 to
        // 999.99. The two dates are drawn separately, one kept as a QDate and one as text.
        rows << GridRow{random.bounded(20),
                        kind + " " + QString::number(random.bounded(1000)),
                        QString("%1.%2.%3").arg(random.bounded(100)).arg(random.bounded(1000)).arg(i),
                        places[random.bounded(places.size())],
                        random.bounded(100000) / 100.0,
                        start.addDays(random.bounded(3650)),
                        start.addDays(random.bounded(3650)).toString("dd.MM.yyyy"),
                        i};
    }
    return rows;
}

template <typename F>
void step(const char *name, ListGrid &grid, F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    // Handling the pending events inside the timed span makes the repaint count as part of the
    // step.
    QApplication::processEvents();
    std::printf("%-44s %7.1f ms  %6d rows shown\n", name, timer.nsecsElapsed() / 1e6, grid.rowCount());
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before the QApplication, whose constructor picks the platform plugin.
    bench::drawOffscreen();
    QApplication app(argc, argv);
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    ListGrid grid;
    // Filters and sorts below name a column by its place here, counted from 0: 1 is Bezeichnung, 4
    // is Preis.
    grid.setColumns({
        {.caption = "Typ", .width = 35, .kind = CellKind::Image, .sort = SortStyle::Number},
        {.caption = "Bezeichnung", .width = 200},
        {.caption = "MSR-Nummer", .width = 120},
        {.caption = "Standort", .width = 120},
        {.caption = "Preis", .width = 90, .sort = SortStyle::Number, .alignment = Qt::AlignRight, .decimals = 2},
        {.caption = "IBS-Datum", .width = 90, .sort = SortStyle::Date},
        {.caption = "Soll-Datum (Text)", .width = 90, .sort = SortStyle::Date},
        {.caption = "Id", .hidden = true},
    });
    InitGrid(&grid);
    grid.setBanding(true);
    grid.resize(1200, 800);
    grid.show();
    // Handles the events of showing the empty grid here, so that they don't count towards the
    // first step.
    QApplication::processEvents();

    QList<GridRow> rows = site();
    std::printf("%d rows, %d columns\n", Rows, int(grid.rows().columnCount()));
    step("load rows", grid, [&] { grid.setRows(rows); });
    step("filter on", grid, [&] { grid.setFilterActive(true); });
    step("filter text \"pu\"", grid, [&] { grid.setFilter(1, "pu"); });
    step("filter text \"pum\" (next key)", grid, [&] { grid.setFilter(1, "pum"); });
    step("second column \"halle\" (AND)", grid, [&] { grid.setFilter(3, "halle"); });
    // The steps build on each other: "pum" in column 1 and "halle" in column 3 are still set here.
    step("filter number column \"1,5\"", grid, [&] { grid.setFilter(4, "1,5"); });
    step("alternatives \"*ventil*^*kessel*\"", grid, [&] {
        grid.clearFilters();
        grid.setFilter(1, "*ventil*^*kessel*");
    });
    // The sorts that follow are to work on all rows, not on the filtered ones.
    step("filter off", grid, [&] { grid.setFilterActive(false); });
    step("sort text", grid, [&] { grid.sortBy({{1, Qt::AscendingOrder}}); });
    step("sort text descending", grid, [&] { grid.sortBy({{1, Qt::DescendingOrder}}); });
    step("sort number", grid, [&] { grid.sortBy({{4, Qt::AscendingOrder}}); });
    step("sort date values", grid, [&] { grid.sortBy({{5, Qt::AscendingOrder}}); });
    // Same kind of data as column 5, but as dd.MM.yyyy text, where plain text order would put
    // 01.02.2020 before 02.01.2016.
    step("sort dates written as text", grid, [&] { grid.sortBy({{6, Qt::AscendingOrder}}); });
    step("sort by two columns (place, name)", grid,
         [&] { grid.sortBy({{3, Qt::AscendingOrder}, {1, Qt::AscendingOrder}}); });
    step("reload rows, sort kept", grid, [&] { grid.setRows(rows); });
    // The text is set while the filter is off, then switched on, with the sort by place and name
    // still in force.
    step("filter on while sorted", grid, [&] {
        grid.setFilter(1, "pumpe");
        grid.setFilterActive(true);
    });
    return 0;
}
