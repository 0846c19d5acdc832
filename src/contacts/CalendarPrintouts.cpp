/*
 * Draws the month's resource plan, the year's holiday list and the absence chart onto the pages
 * held by PrnPrevDlg. The three printing functions keep one order: PrnSeiteInit, then BeginDoc,
 * the drawing, EndDoc and addPageFooters. The drawing goes through one shared canvas whose pen,
 * brush and font carry over from call to call, so the helpers set what they need and clear the
 * brush before text follows a fill. For the plan, ResDrucken computes the geometry once, repeats
 * the frame on each page and lets planRow place the items, with printLanes keeping overlapping
 * bars apart.
 */
#include "CalendarPrintouts.h"

#include "AbsenceChart.h"
#include "ChartOnPage.h"
#include "Db.h"
#include "HolidayCalendar.h"
#include "PrnPrevDialog.h"
#include "ResourcePlan.h"
#include "PrnStandard.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>

namespace {

const QColor Grey(0x80, 0x80, 0x80);
constexpr int RowsPerPage = 10;

// PrnPrevDlg is dereferenced without a test, so the preview dialog has to exist before a printout
// starts.
PageStore &pages()
{
    return *PrnPrevDlg->PP1;
}

PageCanvas &canvas()
{
    return printCanvas();
}

// The brush keeps this colour afterwards; a caller that goes on to write text clears it first.
void fill(int x1, int y1, int x2, int y2, const QColor &colour)
{
    canvas().brush = PrnBrush{colour, Qt::SolidPattern};
    canvas().fillRect(x1, y1, x2, y2);
}

void noBrush()
{
    canvas().brush = PrnBrush{};
}

// The geometry of the plan, computed once per printout.
struct PlanGeometry
{
    // The day columns are set against the right edge, and the rest of the division that gives w
    // falls to the name column. With 2700 units between the margins and 31 days, w is 2000 / 31 =
    // 64 and n is 2700 - 1984 = 716.
    int days = 0;
    int w = 0;    // width of a day column
    int n = 0;    // x of the first day column
    double h = 0; // row height
};

// Expects rows of id, colour and name in that order. Five entries fit on a line, and the start
// moves up as a second or third line is needed. Up to three entries begin one column further in,
// which centres three of them; lines after a wrap start at 250 again.
void legend(const DbRows &types)
{
    const int count = int(types.size());
    const int e = (PrnPapierBreite - 440) / 5;
    int y = PrnPapierHoehe - (count <= 5 ? 220 : count <= 10 ? 245 : 270);
    const int firstX = count > 3 ? 250 : 250 + e;
    int x = firstX;
    int inLine = 0;
    for (const DbRow &t : types) {
        canvas().pen = PrnPen{Grey, 1};
        canvas().brush = PrnBrush{fromWinColor(t.at(1).toLongLong()), Qt::SolidPattern};
        canvas().rectangle(x, y, x + 150, y + 30);
        noBrush();
        PrnText(x + 180, y, 8, 0, t.at(2).toString(), 0);
        x += e;
        if (++inLine == 5) {
            inLine = 0;
            y += 60;
            x = 250;
        }
    }
    noBrush();
}

// Paints from back to front: the day bands come before the row lines, which would otherwise be
// covered.
void planFrame(const MonthPlanner &planner, const PlanGeometry &g, int jahr, int monat, const QString &titel,
               const DbRows &types)
{
    noBrush();
    canvas().pen = PrnPen{Qt::black, 1};
    PrnText(180, 120, 12, fsBold | fsUnderline, "Resourcenplanung " + titel, 0);
    canvas().pen = PrnPen{Grey, 2};
    canvas().rectangle(180, 250, PrnPapierBreite - 180, PrnPapierHoehe - 300);
    PrnLinieH(180, 400, PrnPapierBreite - 182, 2);
    PrnLinieV(g.n, 250, PrnPapierHoehe - 300, 1);
    canvas().pen = PrnPen{Grey, 1};
    PrnText((g.n - 100) / 2 + 100, 300, 11, fsBold, ResourceMonths::title(jahr, monat), 2);

    int segmentStart = g.n;
    // Labels the stretch from segmentStart to right only if it is wider than two day columns. A
    // month that begins on a Saturday therefore gets no label over its first two days. The start
    // moves on in either case.
    const auto weekLabel = [&](int right, const QDate &day) {
        if (right - segmentStart > 2 * g.w) {
            canvas().brush = PrnBrush{Qt::white, Qt::SolidPattern};
            PrnText(segmentStart + (right - segmentStart) / 2, 260, 9, 0,
                    "KW " + QString::number(day.weekNumber()), 2);
            noBrush();
        }
        segmentStart = right;
    };
    for (int i = 1; i <= g.days; ++i) {
        const int x = g.n + (i - 1) * g.w;
        // Each column but the last is painted 2 units too wide and the next one covers the excess,
        // so no gap shows between them.
        const int wide = i == g.days ? x + g.w : x + g.w + 2;
        const QDate day(jahr, monat, i);
        const QColor band = day.dayOfWeek() == 6 ? planner.saturdayColor()
                            : day.dayOfWeek() == 7 ? planner.sundayColor()
                                                   : planner.weekdayColor();
        fill(x, 400, wide, PrnPapierHoehe - 300, band);
        fill(x, 310, wide, 401, planner.headerColor());
        noBrush();
        PrnText(x + g.w / 2, 320, 9, 0, QLocale().dayName(day.dayOfWeek(), QLocale::ShortFormat), 2);
        PrnText(x + g.w / 2, 358, 9, 0, QString::number(i) + ".", 2);
        // Weeks run from Monday to Sunday, so a Sunday closes the segment and carries the number
        // of its week.
        if (day.dayOfWeek() == 7) {
            PrnLinieV(x + g.w, 250, 310, 1);
            weekLabel(x + g.w, day);
        }
    }
    // Closes the week that the end of the month cuts off. If the last day is a Sunday, the segment
    // has no width left and nothing is drawn.
    weekLabel(g.n + g.days * g.w, QDate(jahr, monat, g.days));
    // Nine inner lines make ten rows, in step with RowsPerPage and the divisor of g.h. Each
    // position is computed from k, so rounding does not add up down the page.
    for (int k = 1; k <= 9; ++k)
        PrnLinieH(180, int(std::lround(400 + k * g.h)), PrnPapierBreite - 180, 2);
    legend(types);
    canvas().brush = PrnBrush{Qt::white, Qt::NoBrush};
}

void newPlanPage(const std::function<void()> &frame)
{
    frame();
    if (pages().DirectPrint())
        PrnFuss(PrnSeite);
}

// Background items are painted at once over the full row height and the bars are collected for
// later, so a bar lies on top of them whatever the item order. Each item of the row must have a
// day span, as the result is dereferenced.
void planRow(const MonthPlanner &planner, const PlanGeometry &g, int row, double top)
{
    QList<const PlannerItem *> bars;
    for (const PlannerItem *i : planner.itemsOfRow(row)) {
        const DaySpan span = *planner.daySpan(*i);
        if (i->background) {
            fill(int(span.begin * g.w + g.n), int(top), int(span.end * g.w + g.n + 2), int(top + g.h), i->color);
            continue;
        }
        bars << i;
    }
    // Stays 0 when no bar conflicts; then all bars take lane 0 and printLanes is not needed.
    int depth = 0;
    for (const PlannerItem *i : bars)
        if (const int c = planner.conflicts(*i); c > 1)
            depth = std::max(depth, c - 1);
    QList<DaySpan> spans;
    for (const PlannerItem *i : bars)
        spans << *planner.daySpan(*i);
    const QList<int> lanes = depth > 0 ? printLanes(spans) : QList<int>(bars.size(), 0);
    // With a row height of 150 and depth 2 this is 43 - 5 = 38 and lanes start 43 apart: lane 1
    // covers 5 to 38, lane 2 covers 48 to 81. Depth 1 gives 60 and an offset of 25, so lane 1
    // covers 25 to 60.
    const int laneHeight = int(std::trunc((g.h - 20) / (depth + 1))) - 5;
    const int offset = depth == 1 ? 25 : 5;
    for (int k = 0; k < bars.size(); ++k) {
        const int x1 = int(spans[k].begin * g.w + g.n);
        const int x2 = int(spans[k].end * g.w + g.n + 2);
        const int z = lanes[k];
        if (z == 0)
            fill(x1, int(top + g.h / 4), x2, int(top + 3 * g.h / 4), bars[k]->color);
        else
            fill(x1, int(top + (z - 1) * (laneHeight + 5) + offset), x2,
                 int(top + std::trunc((z - 1) * (laneHeight + 5) + laneHeight)), bars[k]->color);
    }
    canvas().brush = PrnBrush{Qt::white, Qt::NoBrush};
}

} // namespace

QList<int> printLanes(const QList<DaySpan> &bars)
{
    QList<int> order(bars.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps the planner's order among bars that begin together.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return bars[a].begin < bars[b].begin; });
    QList<int> lanes(bars.size(), -1);
    for (const int i : order) {
        if (lanes[i] >= 0)
            continue;
        // Example: bars 0-2, 1-4 and 3-5. The first gives lanes 1 and 2 to itself and the second;
        // the third overlaps only the second, finds lane 2 taken and gets 1.
        QList<int> group;
        for (int j = 0; j < bars.size(); ++j)
            if (j == i || bars[j].overlaps(bars[i]))
                group << j;
        if (group.size() == 1) {
            lanes[i] = 0;
            continue;
        }
        std::set<int> taken;
        for (const int j : group)
            if (lanes[j] > 0)
                taken.insert(lanes[j]);
        for (const int j : group) {
            if (lanes[j] >= 0)
                continue;
            int z = 1;
            while (taken.count(z))
                ++z;
            lanes[j] = z;
            taken.insert(z);
        }
    }
    return lanes;
}

void ResDrucken(Db &db, const MonthPlanner &planner, int Jahr, int Monat, int AnzRes, const QString &Titel)
{
    PrnSeiteInit(1, QStringLiteral("Resourcenplan drucken"));
    PlanGeometry g;
    g.days = QDate(Jahr, Monat, 1).daysInMonth();
    g.w = (PrnRechts - PrnLinks - 700) / g.days;
    g.n = PrnRechts - PrnLinks - g.days * g.w;
    g.h = (PrnUnten - 700) / 10.0;
    const DbRows types = db.rows("select Abt_Id, Abt_Farbe, Abt_Name from AbtDaten order by Abt_Id");
    const auto frame = [&] { planFrame(planner, g, Jahr, Monat, Titel, types); };

    pages().BeginDoc();
    newPlanPage(frame);
    // AnzRes may exceed the planner's resources; the smaller number keeps the index valid.
    const int rows = std::min(AnzRes, int(planner.resources().size()));
    for (int r = 0; r < rows; ++r) {
        // Row 12 gives k = 2, the third row of the second page.
        const int k = r % RowsPerPage;
        const double top = 400 + k * g.h;
        // A long name is cut before the first day's cells.
        canvas().font.name = QStringLiteral("Arial");
        PrnTextKurz(220, int(g.h / 2 + 375 + k * g.h), 10, g.n - 20 - 220, 0, planner.resources()[r].name, 0);
        planRow(planner, g, r, top);
        if (k == RowsPerPage - 1) {
            pages().NewPage();
            newPlanPage(frame);
        }
    }
    pages().EndDoc();
    addPageFooters();
}

void FetDrucken(Db &db, int Jahr)
{
    PrnSeiteInit(0, QStringLiteral("Feiertagsdaten drucken"));
    const QList<Holiday> holidays = HolidayCalendar(db).ofYear(Jahr);
    const int c = int(holidays.size());
    const auto kopf = [&] {
        int y = 0;
        PrnBriefkopf(QStringLiteral("Feiertagskalender"), y);
        PrnText(PrnLinks, 700, 18, fsBold, "Offizielle Feiertage \"" + QString::number(Jahr) + "\"", 0);
        PrnText(PrnLinks + 150, 900, 11, fsBold, QStringLiteral("Datum"), 2);
        PrnText(PrnLinks + 550, 900, 11, fsBold, QStringLiteral("Fixer Tag"), 2);
        PrnText(PrnLinks + 750, 900, 11, fsBold, QStringLiteral("Bezeichnung"), 0);
        PrnText(PrnLinks + 1400, 900, 11, fsBold, QStringLiteral("Feiertagstyp"), 0);
        canvas().pen = PrnPen{Grey, 1};
        PrnLinieH(PrnLinks, 965, PrnRechts, 1);
        // The column rules end below the last entry of a short list: ten holidays give 1700.
        const int bottom = std::min(PrnUnten - 250, c * 70 + 1000);
        for (const int dx : {375, 730, 1370})
            PrnLinieV(PrnLinks + dx, 880, bottom, 1);
        canvas().pen = PrnPen{Qt::black, 1};
        if (pages().DirectPrint())
            PrnFuss(PrnSeite);
    };
    pages().BeginDoc();
    kopf();
    int y = 1000;
    for (const Holiday &h : holidays) {
        if (y + 300 > PrnUnten) {
            pages().NewPage();
            kopf();
            y = 1000;
        }
        PrnText(PrnLinks + 150, y, 10, 0, holidayDayText(h.tag, h.monat), 2);
        // Year 0 marks a holiday that recurs every year.
        PrnText(PrnLinks + 550, y, 10, 0, h.jahr == 0 ? QStringLiteral("Ja") : QStringLiteral("Nein"), 2);
        PrnText(PrnLinks + 750, y, 10, 0, h.bezeichnung, 0);
        PrnText(PrnLinks + 1400, y, 10, 0, holidayTypeText(h.typ), 0);
        y += 70;
    }
    pages().EndDoc();
    addPageFooters();
}

void AbsDrucken(const AbsenceChart &chart)
{
    PrnSeiteInit(1, QStringLiteral("Abwesenheiten drucken"));
    pages().BeginDoc();
    // A QRect made from two points returns exactly these corners from right() and bottom().
    const QRect area(QPoint(PrnLinks + 100, PrnOben + 100), QPoint(PrnRechts - 100, PrnUnten - 100));
    canvas().stretchDraw(area.left(), area.top(), area.right(), area.bottom(),
                         chart.renderForPage(area, ChartPrintDpi));
    if (pages().DirectPrint())
        PrnFuss(PrnSeite);
    pages().EndDoc();
    addPageFooters();
}
