// Scrolling the resource planner and the absence overview with 100 staff rows and a month of
// absences: each repaint while scrolling must stay far below a frame (16 ms). Also times
// reading the month and the overview's period, each next to the one set-based statement a
// database engineer would write for it.
//
//   bench_calendar DATABASE      (read only: nothing is written)
//
// The scale database has the demo's staff and the generated maintenance appointments; the
// rows and absences of the scrolling part are made here: 100 staff rows, each with four to
// six absences in the month, some overlapping.

#include "AbsenceChart.h"
#include "AbsenceOverview.h"
#include "BenchSite.h"
#include "BenchTiming.h"
#include "CachedDataset.h"
#include "Db.h"
#include "MonthPlanner.h"
#include "ResourcePlan.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <cstdio>

namespace {

constexpr int Rows = 100;

QList<PlannerItem> monthOfAbsences(const QDate &first)
{
    QList<PlannerItem> items;
    int id = 1;
    for (int r = 0; r < Rows; ++r)
        for (int k = 0; k < 4 + r % 3; ++k) {
            const QDate day = first.addDays((r * 7 + k * 6) % first.daysInMonth());
            items << PlannerItem{id++, r + 1, QDateTime(day, QTime(8, 0)), QDateTime(day.addDays(k % 3), QTime(17, 0)),
                                 "Ferien", {}, QColor(0x90, 0xE0, 0x90), k == 3, {}};
        }
    return items;
}

double scrollFrame(QWidget &widget, const std::function<void(int)> &scrollTo, int steps)
{
    QPixmap target(widget.size());
    QList<double> times;
    for (int i = 0; i < steps; ++i)
        times << bench::millis([&] {
            scrollTo(i);
            widget.render(&target);
        });
    return bench::medianOf(times);
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);

    QList<PlannerResource> staff;
    for (int r = 0; r < Rows; ++r)
        staff << PlannerResource{r + 1, QString("   Mitarbeiter %1").arg(r + 1, 3, 10, QChar('0'))};
    const QList<PlannerItem> items = monthOfAbsences(first);

    MonthPlanner planner;
    planner.resize(1280, 700);
    planner.setMonth(first.year(), first.month());
    planner.setResources(staff);
    planner.setItems(items);
    const double plannerFrame = scrollFrame(
        planner, [&](int i) { planner.verticalScrollBar()->setValue(i * 13 % (planner.verticalScrollBar()->maximum() + 1)); },
        200);
    std::printf("month planner, %d rows, %lld items: %.2f ms per scrolled repaint\n", Rows, qlonglong(items.size()),
                plannerFrame);

    AbsenceChart chart;
    chart.resize(1280, 700);
    const QDateTime s = AbsenceRules::periodStart(QDate::currentDate());
    chart.setTimeRange(s.addDays(-1), s.addDays(105));
    chart.setLabelDays(AbsenceRules::labelDays(s, 105));
    const AbsenceRowLayout layout = AbsenceRules::layout(Rows);
    QList<ChartLabel> labels;
    QList<ChartBar> bars;
    for (int r = 0; r < Rows; ++r)
        labels << ChartLabel{layout.valueOf(r), staff[r].name};
    for (const PlannerItem &i : items)
        bars << ChartBar{i.start, i.end, layout.valueOf(i.resourceId - 1), i.color};
    chart.setRowLabels(labels);
    chart.setBars(bars);
    const int maximum = AbsenceRules::scrollMaximum(Rows);
    const double chartFrame = scrollFrame(
        chart, [&](int i) { const int p = i * 20 % (maximum + 1); chart.setValueRange(-p, 160 - p); }, 200);
    std::printf("absence chart, %d rows, %lld bars: %.2f ms per scrolled repaint\n", Rows, qlonglong(bars.size()),
                chartFrame);

    if (argc < 2)
        return 0;
    Db db(DbSettings::fromEnvironment(QString::fromLocal8Bit(argv[1])));
    CachedDataset abs(db, TableSpec::withGenerator("AbsDaten", "Abs_Id", TableSpec::noRows("AbsDaten", "Abs_Id")));
    const double month = bench::median([&] { ResourcePlan::openMonth(abs, first.year(), first.month()); });
    const double monthBare = bench::median([&] {
        const QDateTime a(first, QTime(0, 0));
        const QDateTime e = a.addMonths(1);
        db.table("select * from AbsDaten where Abs_FetId is null and ((Abs_Start >= ? and Abs_Start <= ?)"
                 " or (Abs_Ende >= ? and Abs_Ende < ?) or (Abs_Start < ? and Abs_Ende >= ?)) order by Abs_Start, Abs_Id",
                 {a, e, a, e, a, e});
    });
    std::printf("planner month: %lld rows in %.1f ms (set-based SQL %.1f ms, ratio %.2f)\n", qlonglong(abs.rowCount()),
                month, monthBare, month / monthBare);
    AbsenceOverview overview(db);
    qlonglong count = 0;
    const double period = bench::median([&] { count = overview.absences(0, s.addDays(-1), s.addDays(189)).size(); });
    // The absences of the period with the staff member and the colour of their type.
    const double periodBare = bench::median([&] {
        db.table("select a.Abs_MabId, m.Mab_Name, a.Abs_Typ, t.Abt_Farbe, a.Abs_Start, a.Abs_Ende from AbsDaten a "
                 "left join MabDaten m on m.Mab_Id = a.Abs_MabId left join AbtDaten t on t.Abt_Id = a.Abs_Typ "
                 "where a.Abs_FetId is null and a.Abs_Typ < ? and a.Abs_Ende >= ? and a.Abs_Start <= ?",
                 {10, s.addDays(-1), s.addDays(189)});
    });
    std::printf("overview period of 189 days: %lld absences in %.1f ms (set-based SQL %.1f ms, ratio %.2f)\n", count,
                period, periodBare, period / periodBare);
    return 0;
}
