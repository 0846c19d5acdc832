/*
 * Draws one month as a grid, with resources as rows and days as columns, and lets the user select,
 * move and stretch the items that lie on it. Setting items, resources or the month runs
 * layoutLanes(), which rebuilds the lookup tables that drawing and hit testing read. Geometry
 * starts from cellRect() and cellAt(), which convert between cells and viewport pixels using the
 * scroll bar values. A drag only records cells while the mouse moves, and paintEvent() shows the
 * preview. On release the new times go out as a signal, while the stored items stay as they are
 * until setItems() is called.
 */
#include "MonthPlanner.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Indexed by QDate::dayOfWeek() - 1, so Monday must stay first.
const QStringList DayNames = {"MO", "DI", "MI", "DO", "FR", "SA", "SO"};
// Pixels from a bar's left or right edge within which a press stretches the bar instead of moving
// it.
constexpr int EdgeGrip = 5;
// Below this width the days stop shrinking and the month scrolls sideways.
constexpr int MinDayWidth = 22;

} // namespace

MonthPlanner::MonthPlanner(QWidget *parent)
    : QAbstractScrollArea(parent), m_year(QDate::currentDate().year()), m_month(QDate::currentDate().month()),
      m_weekday(0xFF, 0xFF, 0xE1), m_saturday(0xEC, 0xEC, 0xD9), m_sunday(0xEC, 0xEC, 0xD9),
      m_header(0xDA, 0xE4, 0xED)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events come only while a button is held, and the resize cursor would
    // not show when hovering over a bar's edge.
    viewport()->setMouseTracking(true);
    updateScrollBars();
}

int MonthPlanner::dayCount() const
{
    return firstDay().daysInMonth();
}

// The marked cell stays on its day where the new month has it: day 31 becomes day 30 in a month of
// 30 days. The lanes are laid out anew because the spans are cut to the month shown.
void MonthPlanner::setMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    if (m_cell && m_cell->day > dayCount())
        m_cell->day = dayCount();
    layoutLanes();
    updateScrollBars();
}

// The row lookup must be filled before layoutLanes(), which uses it to put the items into rows. If
// two resources share an id, the later row gets the items.
void MonthPlanner::setResources(const QList<PlannerResource> &resources)
{
    m_resources = resources;
    m_rowOf.clear();
    for (int r = 0; r < m_resources.size(); ++r)
        m_rowOf.insert(m_resources[r].id, r);
    // Cells are kept by row number, not by resource, so a marked cell whose row no longer exists
    // is dropped.
    if (m_cell && m_cell->row >= m_resources.size())
        m_cell.reset();
    layoutLanes();
    updateScrollBars();
}

void MonthPlanner::setItems(const QList<PlannerItem> &items)
{
    m_items = items;
    // Must run before the selection is checked: item() looks ids up in the index rebuilt here. A
    // selected id that is gone is then reset to -1 without selectionChanged being emitted.
    layoutLanes();
    if (!item(m_selected))
        m_selected = -1;
}

// The pointer leads into m_items and is good only until the items are next replaced. It is null
// for an unknown id.
const PlannerItem *MonthPlanner::item(int id) const
{
    const auto it = m_indexOf.constFind(id);
    return it == m_indexOf.constEnd() ? nullptr : &m_items[*it];
}

void MonthPlanner::setTitle(const QString &title)
{
    m_title = title;
    viewport()->update();
}

void MonthPlanner::setDayBackgrounds(const QHash<int, QColor> &colors)
{
    m_dayBackground = colors;
    viewport()->update();
}

// Gives an invalid colour when the day has none of its own; paintEvent() then falls back to
// bandColor(). The colour depends on the day alone, the row is only checked for its range.
QColor MonthPlanner::cellBackground(int row, int day) const
{
    if (row < 0 || row >= m_resources.size())
        return {};
    return m_dayBackground.value(day);
}

void MonthPlanner::setColors(const QColor &weekday, const QColor &saturday, const QColor &sunday, const QColor &header)
{
    m_weekday = weekday;
    m_saturday = saturday;
    m_sunday = sunday;
    m_header = header;
    viewport()->update();
}

QColor MonthPlanner::bandColor(int day) const
{
    switch (QDate(m_year, m_month, day).dayOfWeek()) {
    case 6: return m_saturday;
    case 7: return m_sunday;
    default: return m_weekday;
    }
}

// The days of the shown month an item covers, counted from 0 with the end excluded; nothing if it
// lies outside the month. An item from the 3rd 10:00 to the 6th 09:00 gives begin 2 and end 6,
// which are the days 3 to 6.
std::optional<DaySpan> MonthPlanner::daySpan(const PlannerItem &item) const
{
    const QDate first = firstDay();
    QDate last = item.end.date();
    // An end at midnight does not take up the day it falls on: an item ending on the 5th at 00:00
    // covers days up to the 4th. An item that starts on that same day keeps it, or it would have
    // no day at all.
    if (item.end.time() == QTime(0, 0) && last > item.start.date())
        last = last.addDays(-1);
    // Items reaching in from the month before or out into the next are cut to the month's edges.
    const int begin = int(std::max<qint64>(0, first.daysTo(item.start.date())));
    const int end = int(std::min<qint64>(dayCount(), first.daysTo(last) + 1));
    if (begin >= dayCount() || end <= 0 || end <= begin)
        return std::nullopt;
    return DaySpan{begin, end};
}

// The items come in the order of m_items, which is also the drawing order; itemAt() walks it
// backwards to find the topmost. Items outside the month are not among them.
QList<const PlannerItem *> MonthPlanner::itemsOfRow(int row) const
{
    QList<const PlannerItem *> list;
    if (row < 0 || row >= m_rowItems.size())
        return list;
    for (const int i : m_rowItems[row])
        list << &m_items[i];
    return list;
}

// Counts the bars in the item's row that share at least one day with it. Whole days are compared,
// so two appointments on the same day conflict even if their hours do not meet. Ids are not
// compared: an item already in the planner as a bar counts itself.
int MonthPlanner::conflicts(const PlannerItem &item) const
{
    const auto span = daySpan(item);
    if (!span)
        return 0;
    int count = 0;
    const int row = rowOf(item.resourceId);
    // m_rowItems holds only items with a span, so m_spanOf[i] can be dereferenced without a test.
    for (const int i : row < 0 || row >= m_rowItems.size() ? QList<int>() : m_rowItems[row])
        if (!m_items[i].background && m_spanOf[i]->overlaps(*span))
            ++count;
    return count;
}

// Overlapping items of a row share its height; each cluster of overlapping items is
// divided by the lanes it needs.
void MonthPlanner::layoutLanes()
{
    m_laneOf.clear();
    m_indexOf.clear();
    m_spanOf.clear();
    // m_rowItems and m_spanOf hold positions in m_items, so these tables must be rebuilt whenever
    // the items, the resources or the month change.
    m_rowItems = QList<QList<int>>(m_resources.size());
    for (int i = 0; i < m_items.size(); ++i) {
        m_indexOf.insert(m_items[i].id, i);
        m_spanOf << daySpan(m_items[i]);
        const int row = rowOf(m_items[i].resourceId);
        if (row >= 0 && m_spanOf[i])
            m_rowItems[row] << i;
    }
    for (int row = 0; row < m_resources.size(); ++row) {
        QList<std::pair<DaySpan, int>> spans;
        for (const int i : m_rowItems[row])
            if (!m_items[i].background)
                spans.append({*m_spanOf[i], m_items[i].id});
        // The sweep below needs the spans by start day. The stable sort keeps items that start on
        // the same day in their given order, so their lanes do not swap between layouts.
        std::stable_sort(spans.begin(), spans.end(),
                         [](const auto &a, const auto &b) { return a.first.begin < b.first.begin; });
        QList<int> laneEnds;
        QList<int> cluster;
        int clusterEnd = -1;
        // How many lanes a cluster needs is known only at its end, so the count is written back to
        // its items here.
        const auto close = [&] {
            for (const int id : cluster)
                m_laneOf[id].lanes = int(laneEnds.size());
            cluster.clear();
            laneEnds.clear();
        };
        for (const auto &[span, id] : spans) {
            // A span that starts at or after the end of all earlier ones overlaps none of them and
            // opens a new cluster, with the full row height to share again.
            if (span.begin >= clusterEnd)
                close();
            // A named copy: not every compiler lets a lambda capture a structured binding.
            const int begin = span.begin;
            // Takes the first lane that is free by this day. Spans 0-3, 1-2 and 2-5 get lanes 0, 1
            // and 1: the third starts where the second ends, and all three are drawn at half
            // height.
            auto free = std::find_if(laneEnds.begin(), laneEnds.end(), [begin](int end) { return end <= begin; });
            Lane lane;
            if (free == laneEnds.end()) {
                lane.lane = int(laneEnds.size());
                laneEnds << span.end;
            } else {
                lane.lane = int(free - laneEnds.begin());
                *free = span.end;
            }
            m_laneOf.insert(id, lane);
            cluster << id;
            clusterEnd = std::max(clusterEnd, span.end);
        }
        // The last cluster has no following span to close it.
        close();
    }
    viewport()->update();
}

// Room for two lines of text, the weekday above the day number.
int MonthPlanner::headerHeight() const
{
    return 2 * fontMetrics().height() + 10;
}

int MonthPlanner::nameWidth() const
{
    return 200;
}

// The days share the width beside the names, but get no less than MinDayWidth. A viewport 1000
// wide leaves 800 for 31 days, so 25 each; at 800 wide it would be 19, so 22 is used.
int MonthPlanner::dayWidth() const
{
    return std::max(MinDayWidth, (viewport()->width() - nameWidth()) / std::max(1, dayCount()));
}

// To be called whenever the rows, the days or the viewport size change. With 31 days of 22 pixels
// and 600 visible, the horizontal range is 0 to 82; when everything fits it is 0.
void MonthPlanner::updateScrollBars()
{
    const int visibleHeight = viewport()->height() - headerHeight();
    const int rows = int(m_resources.size());
    verticalScrollBar()->setRange(0, std::max(0, rows * m_rowHeight - visibleHeight));
    verticalScrollBar()->setPageStep(std::max(m_rowHeight, visibleHeight));
    verticalScrollBar()->setSingleStep(m_rowHeight);
    const int visibleWidth = viewport()->width() - nameWidth();
    horizontalScrollBar()->setRange(0, std::max(0, dayCount() * dayWidth() - visibleWidth));
    horizontalScrollBar()->setPageStep(std::max(dayWidth(), visibleWidth));
    horizontalScrollBar()->setSingleStep(dayWidth());
}

// A row that is partly scrolled out at the top still counts as the top row.
int MonthPlanner::topRow() const
{
    return verticalScrollBar()->value() / m_rowHeight;
}

// The scroll bar limits the value to its range, so one of the last rows may end up below the top.
void MonthPlanner::scrollToRow(int row)
{
    verticalScrollBar()->setValue(std::max(0, row) * m_rowHeight);
}

// Viewport coordinates of a cell, with rows counted from 0 and days from 1. The cell is not
// checked and may lie beneath the header or the names, or outside the view.
QRect MonthPlanner::cellRect(const MonthCell &cell) const
{
    return QRect(nameWidth() + (cell.day - 1) * dayWidth() - horizontalScrollBar()->value(),
                 headerHeight() + cell.row * m_rowHeight - verticalScrollBar()->value(), dayWidth(), m_rowHeight);
}

// A background item fills the row's height and returns before the lanes are used, since
// layoutLanes() gives it none. Bars share the height less 3 pixels above and below: in a row of 30
// with two lanes each gets 12, and lane 1 starts 15 below the row's top and is 11 high.
QRect MonthPlanner::spanRect(int row, const DaySpan &span, const Lane &lane, bool background) const
{
    const QRect first = cellRect({row, span.begin + 1});
    const int width = (span.end - span.begin) * dayWidth();
    if (background)
        return QRect(first.left(), first.top(), width, m_rowHeight);
    const int inner = m_rowHeight - 6;
    const int height = std::max(4, inner / lane.lanes);
    return QRect(first.left() + 1, first.top() + 3 + lane.lane * height, width - 2, height - 1);
}

QRect MonthPlanner::itemRect(int id) const
{
    const PlannerItem *i = item(id);
    if (!i)
        return {};
    const int row = rowOf(i->resourceId);
    const auto &span = m_spanOf[m_indexOf.value(id)];
    if (row < 0 || !span)
        return {};
    return spanRect(row, *span, m_laneOf.value(id), i->background);
}

// Gives nothing over the header, the names, or beyond the last day or row. Past the first test x
// and y cannot be negative, so only the upper limits remain to be checked.
std::optional<MonthCell> MonthPlanner::cellAt(const QPoint &pos) const
{
    if (pos.x() < nameWidth() || pos.y() < headerHeight())
        return std::nullopt;
    const int x = pos.x() - nameWidth() + horizontalScrollBar()->value();
    const int y = pos.y() - headerHeight() + verticalScrollBar()->value();
    const int day = x / dayWidth() + 1;
    const int row = y / m_rowHeight;
    if (day > dayCount() || row >= m_resources.size())
        return std::nullopt;
    return MonthCell{row, day};
}

const PlannerItem *MonthPlanner::itemAt(const QPoint &pos) const
{
    // Asking for the cell first keeps items scrolled beneath the header or the names from being
    // hit there, and limits the search to one row.
    const auto cell = cellAt(pos);
    if (!cell)
        return nullptr;
    const QList<const PlannerItem *> row = itemsOfRow(cell->row);
    // Bars lie above the hatched appointments; the last drawn is found first.
    for (auto it = row.crbegin(); it != row.crend(); ++it)
        if (!(*it)->background && itemRect((*it)->id).contains(pos))
            return *it;
    for (auto it = row.crbegin(); it != row.crend(); ++it)
        if ((*it)->background && itemRect((*it)->id).contains(pos))
            return *it;
    return nullptr;
}

void MonthPlanner::selectCell(const MonthCell &cell)
{
    m_cell = cell;
    viewport()->update();
}

// An id of -1 means no selection. Selecting the same item again emits nothing.
void MonthPlanner::setSelectedItem(int id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    viewport()->update();
    emit selectionChanged(id);
}

void MonthPlanner::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The day width follows from the viewport's width, so the ranges change with it.
    updateScrollBars();
}

void MonthPlanner::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    const int header = headerHeight();
    const int names = nameWidth();
    const int dw = dayWidth();
    const int days = dayCount();
    const QColor line = palette().color(QPalette::Mid);
    p.fillRect(area, palette().base());

    // Only rows at least partly in view are painted.
    const int firstRow = std::max(0, verticalScrollBar()->value() / m_rowHeight);
    const int lastRow = std::min(int(m_resources.size()) - 1,
                                 (verticalScrollBar()->value() + area.height() - header) / m_rowHeight);

    p.save();
    p.setClipRect(QRect(names, header, area.width() - names, area.height() - header));
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int d = 1; d <= days; ++d) {
            const QRect cell = cellRect({r, d});
            const QColor shade = cellBackground(r, d);
            p.fillRect(cell, shade.isValid() ? shade : bandColor(d));
            p.setPen(line);
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
        // The cell frame shows only while no item is selected, so there is one mark at a time.
        if (m_cell && m_cell->row == r && m_selected < 0) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.drawRect(cellRect(*m_cell).adjusted(1, 1, -1, -1));
        }
        const QList<const PlannerItem *> items = itemsOfRow(r);
        // Background items go first so that the bars lie on top, the order itemAt() relies on.
        for (const bool background : {true, false})
            for (const PlannerItem *i : items) {
                if (i->background != background)
                    continue;
                QRect rect = itemRect(i->id);
                // The preview shifts only the drawn rectangle by whole days and rows. A stretched
                // edge stops short of the opposite one, so that at least dw - 1 pixels of the bar
                // remain.
                if (m_drag != Drag::None && i->id == m_dragItem) {
                    const int dd = m_dragTo.day - m_dragFrom.day;
                    if (m_drag == Drag::Move)
                        rect.translate(dd * dw, (m_dragTo.row - m_dragFrom.row) * m_rowHeight);
                    else if (m_drag == Drag::Left)
                        rect.setLeft(std::min(rect.right() - dw + 2, rect.left() + dd * dw));
                    else
                        rect.setRight(std::max(rect.left() + dw - 2, rect.right() + dd * dw));
                }
                if (background) {
                    p.fillRect(rect, i->color.lighter(130));
                    p.fillRect(rect, QBrush(i->color.darker(130), Qt::DiagCrossPattern));
                } else {
                    p.fillRect(rect, i->color);
                    p.setPen(palette().color(QPalette::Text));
                    p.drawText(rect.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                               fontMetrics().elidedText(i->caption, Qt::ElideRight, rect.width() - 5));
                }
                const bool selected = i->id == m_selected;
                p.setPen(QPen(selected ? palette().color(QPalette::Highlight) : i->color.darker(140), selected ? 2 : 1));
                p.drawRect(rect.adjusted(0, 0, -1, -1));
            }
    }
    // Lifts the grid's clipping; the header and the names painted next lie outside it.
    p.restore();

    // Names and days stay in view while the month scrolls beneath them.
    p.fillRect(QRect(0, 0, area.width(), header), m_header);
    p.fillRect(QRect(0, header, names, area.height() - header), m_header);
    p.setPen(palette().color(QPalette::WindowText));
    p.save();
    // Day captions scroll sideways and must not run into the title's corner at the left.
    p.setClipRect(QRect(names, 0, area.width() - names, header));
    const int half = header / 2;
    for (int d = 1; d <= days; ++d) {
        const QRect r(names + (d - 1) * dw - horizontalScrollBar()->value(), 0, dw, header);
        const QDate date(m_year, m_month, d);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(r.left(), 0, dw, half), Qt::AlignCenter, DayNames[date.dayOfWeek() - 1]);
        p.drawText(QRect(r.left(), half, dw, half), Qt::AlignCenter, QString::number(d));
        p.setPen(line);
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.restore();
    p.save();
    p.setClipRect(QRect(0, header, names, area.height() - header));
    for (int r = firstRow; r <= lastRow; ++r) {
        const QRect cell(0, header + r * m_rowHeight - verticalScrollBar()->value(), names, m_rowHeight);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(cell.adjusted(2, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(m_resources[r].name, Qt::ElideRight, names - 6));
        p.setPen(line);
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
    }
    p.restore();
    p.setPen(palette().color(QPalette::WindowText));
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(4, 0, names - 8, header), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    p.setPen(line);
    p.drawLine(0, header - 1, area.width(), header - 1);
    p.drawLine(names - 1, 0, names - 1, area.height());
}

void MonthPlanner::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const PlannerItem *i = itemAt(pos);
    // A press outside the grid leaves the marked cell where it was, but still clears the item
    // selection below.
    if (const auto cell = cellAt(pos))
        m_cell = cell;
    setSelectedItem(i ? i->id : -1);
    m_drag = Drag::None;
    if (i && m_editable && !i->background && event->button() == Qt::LeftButton) {
        const QRect r = itemRect(i->id);
        // On a one-day bar of the smallest width, 20 pixels, each edge takes 6 and the 8 between
        // them move the bar.
        m_drag = pos.x() <= r.left() + EdgeGrip ? Drag::Left : pos.x() >= r.right() - EdgeGrip ? Drag::Right : Drag::Move;
        m_dragItem = i->id;
        // m_cell is the pressed cell here: itemAt() finds an item only where cellAt() finds a
        // cell.
        m_dragFrom = m_dragTo = *m_cell;
    }
    viewport()->update();
    QAbstractScrollArea::mousePressEvent(event);
}

void MonthPlanner::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag == Drag::None) {
        const PlannerItem *i = m_editable ? itemAt(pos) : nullptr;
        const QRect r = i && !i->background ? itemRect(i->id) : QRect();
        const bool edge = r.isValid() && (pos.x() <= r.left() + EdgeGrip || pos.x() >= r.right() - EdgeGrip);
        viewport()->setCursor(edge ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    // Off the grid the last target stays, so a release there still drops the item at that cell.
    if (const auto cell = cellAt(pos); cell && !(*cell == m_dragTo)) {
        // Stretching an edge changes days only, so the row stays the one the drag began in.
        m_dragTo = m_drag == Drag::Move ? *cell : MonthCell{m_dragFrom.row, cell->day};
        viewport()->update();
    }
}

void MonthPlanner::mouseReleaseEvent(QMouseEvent *event)
{
    const Drag drag = m_drag;
    // The drag ends before the repaint and the signal, so the bar is drawn at its stored place
    // again until new items are set.
    m_drag = Drag::None;
    viewport()->update();
    QAbstractScrollArea::mouseReleaseEvent(event);
    // Looked up by id again, as the items may have been replaced during the drag. A press and
    // release in the same cell is a plain click and reports no change.
    const PlannerItem *i = item(m_dragItem);
    if (drag == Drag::None || !i || m_dragTo == m_dragFrom)
        return;
    const int days = m_dragTo.day - m_dragFrom.day;
    QDateTime start = i->start;
    QDateTime end = i->end;
    int resource = i->resourceId;
    if (drag == Drag::Move) {
        start = start.addDays(days);
        end = end.addDays(days);
        resource = m_resources[m_dragTo.row].id;
    } else if (drag == Drag::Left) {
        // The start moves by whole days, keeps its time and goes no further than the end's day.
        // Dragging the start of an item from the 3rd 08:00 to the 5th 16:00 by four days gives the
        // 5th 08:00, not the 7th.
        start = std::min(start.addDays(days), QDateTime(end.date(), start.time()));
    } else {
        // The mirror case: the end goes back no further than the start's day.
        end = std::max(end.addDays(days), QDateTime(start.date(), end.time()));
    }
    emit itemChanged(i->id, resource, start, end);
}

void MonthPlanner::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (const PlannerItem *i = itemAt(event->position().toPoint())) {
        setSelectedItem(i->id);
        emit itemDoubleClicked(i->id);
    }
}

// An item under the pointer takes precedence over its cell. Over the header and the names neither
// is found and no signal is sent.
void MonthPlanner::contextMenuEvent(QContextMenuEvent *event)
{
    if (const PlannerItem *i = itemAt(event->pos())) {
        setSelectedItem(i->id);
        emit itemContextMenu(i->id, event->globalPos());
        return;
    }
    if (const auto cell = cellAt(event->pos())) {
        // The item selection is cleared first, since the cell's frame is not painted while an item
        // is selected.
        setSelectedItem(-1);
        selectCell(*cell);
        emit cellContextMenu(*cell, event->globalPos());
    }
}
