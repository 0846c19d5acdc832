/*
 * Lays one day out as a grid of half-hour rows and resource columns, draws it and turns mouse
 * positions back into cells and entries. The setters for day, resources and items end in
 * layoutBlocks, which places entries in units of rows, so scrolling and resizing need no new
 * layout. blockRect turns those rows into viewport pixels by the scroll bars' values, for painting
 * and for hit tests alike. Selection, menu requests and drops go out as signals.
 */
#include "DayPlanner.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <queue>

namespace {

constexpr double MinutesPerRow = 30.0;
// An entry of no length still shows as a thin bar that can be chosen.
constexpr int MinBlockHeight = 6;

// Counts in rows with fractions: 08:15 is 495 minutes after midnight, so 16.5. A time before the
// day gives a negative number and there is no upper limit, so callers clip the result.
double rowsFromMidnight(const QDate &day, const QDateTime &t)
{
    return QDateTime(day, QTime(0, 0)).secsTo(t) / 60.0 / MinutesPerRow;
}

} // namespace

DayPlanner::DayPlanner(QWidget *parent)
    : QAbstractScrollArea(parent), m_day(QDate::currentDate()), m_active(QColor(0xE7, 0xEE, 0xF5)),
      m_inactive(QColor(0xDA, 0xE4, 0xED)), m_captionBackground(QColor(0x8D, 0xA2, 0xBE))
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    updateScrollBars();
}

void DayPlanner::setDay(const QDate &day)
{
    m_day = day;
    layoutBlocks();
}

void DayPlanner::setResources(const QList<PlannerResource> &resources)
{
    m_resources = resources;
    // The map must be rebuilt before layoutBlocks, which leaves out entries whose resource has no
    // column in it. If an id came twice, its later column would win.
    m_columnOf.clear();
    for (int c = 0; c < m_resources.size(); ++c)
        m_columnOf.insert(m_resources[c].id, c);
    layoutBlocks();
    updateScrollBars();
    updateGeometry();
}

void DayPlanner::setItems(const QList<PlannerItem> &items)
{
    m_items = items;
    // The selection is held by id, so it survives a new list that still has this id as a
    // foreground entry.
    if (std::none_of(m_items.cbegin(), m_items.cend(),
                     [this](const PlannerItem &i) { return i.id == m_selected && !i.background; }))
        m_selected = -1;
    layoutBlocks();
}

// Both ends are included: 16 and 33 mark 08:00 to 17:00, since row 33 covers 16:30 to 17:00.
void DayPlanner::setActiveRows(int first, int last)
{
    m_firstActive = first;
    m_lastActive = last;
    viewport()->update();
}

void DayPlanner::setColors(const QColor &active, const QColor &inactive, const QColor &captionBackground)
{
    m_active = active;
    m_inactive = inactive;
    m_captionBackground = captionBackground;
    viewport()->update();
}

void DayPlanner::setRowHeight(int height)
{
    // The lower limit keeps the height usable as a divisor in topRow, cellAt and captionRow.
    // Blocks are kept in rows, not pixels, so a repaint is enough for them.
    m_rowHeight = std::max(8, height);
    updateScrollBars();
    viewport()->update();
}

void DayPlanner::setColumnWidth(int width)
{
    // At least 20 leaves blockRect a positive width to divide after its 8 pixels of margin.
    // minimumSizeHint depends on this width, so the surrounding layout is told as well.
    m_columnWidth = std::max(20, width);
    updateScrollBars();
    updateGeometry();
    viewport()->update();
}

QSize DayPlanner::minimumSizeHint() const
{
    const int columns = std::min<int>(2, int(m_resources.size()));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {scaleWidth() + columns * m_columnWidth + scrollBar + 2 * frameWidth(),
            QAbstractScrollArea::minimumSizeHint().height()};
}

// Measures the names held now, so it belongs after setResources. With no resources the sum is 12,
// which setColumnWidth raises to 20.
void DayPlanner::fitColumnsToNames()
{
    int widest = 0;
    for (const PlannerResource &r : m_resources)
        widest = std::max(widest, fontMetrics().horizontalAdvance(r.name));
    // The header's margin of 4 pixels and room for an entry's border on either side.
    setColumnWidth(widest + 12);
}

int DayPlanner::headerHeight() const
{
    return fontMetrics().height() + 8;
}

int DayPlanner::scaleWidth() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 12;
}

int DayPlanner::topRow() const
{
    return verticalScrollBar()->value() / m_rowHeight;
}

void DayPlanner::scrollToRow(int row)
{
    // The scroll bar cuts the value to its range. At 22 pixels a row and 400 visible, the 1056
    // pixels of the day scroll by 656 at most, so asking for row 40 (880) ends with row 29 on top.
    verticalScrollBar()->setValue(std::clamp(row, 0, Rows - 1) * m_rowHeight);
}

// Each range is the content less what the viewport shows beside the fixed header and scale, so it
// has to be set again when row height, column width, resources or viewport size change.
void DayPlanner::updateScrollBars()
{
    const int visibleHeight = viewport()->height() - headerHeight();
    const int visibleWidth = viewport()->width() - scaleWidth();
    verticalScrollBar()->setRange(0, std::max(0, Rows * m_rowHeight - visibleHeight));
    verticalScrollBar()->setPageStep(std::max(m_rowHeight, visibleHeight));
    verticalScrollBar()->setSingleStep(m_rowHeight);
    horizontalScrollBar()->setRange(0, std::max(0, int(m_resources.size()) * m_columnWidth - visibleWidth));
    horizontalScrollBar()->setPageStep(std::max(m_columnWidth, visibleWidth));
    horizontalScrollBar()->setSingleStep(m_columnWidth);
}

// Sorts the items by resource into background entries, which cellColor reads, and foreground
// entries, which get blocks with lanes. Both keep indices into m_items, so the layout must run
// again whenever that list is replaced.
void DayPlanner::layoutBlocks()
{
    m_blocksOf.clear();
    m_backgroundOf.clear();
    QHash<int, QList<int>> foreground;
    for (int i = 0; i < m_items.size(); ++i) {
        const PlannerItem &item = m_items[i];
        if (!m_columnOf.contains(item.resourceId))
            continue;
        const double top = rowsFromMidnight(m_day, item.start);
        const double bottom = rowsFromMidnight(m_day, item.end);
        // An entry that began the day before and ended exactly at midnight is left out, while one
        // of no length at midnight (0 to 0) stays.
        if (bottom < 0 || top >= Rows || (bottom <= 0 && top < 0))
            continue;
        (item.background ? m_backgroundOf : foreground)[item.resourceId] << i;
    }
    // Entries that overlap share the column side by side; each cluster of overlapping
    // entries is divided by the lanes it needs.
    for (auto it = foreground.begin(); it != foreground.end(); ++it) {
        QList<int> order = it.value();
        // The index settles equal starts, so the same list gives the same lanes each time.
        std::sort(order.begin(), order.end(), [this](int a, int b) {
            return m_items[a].start != m_items[b].start ? m_items[a].start < m_items[b].start : a < b;
        });
        QList<Block> blocks;
        // The lanes of the cluster in use, by the end of their last entry, and those free
        // again: an entry takes the first free lane, as a crowded day has hundreds of them.
        std::priority_queue<std::pair<double, int>, std::vector<std::pair<double, int>>, std::greater<>> busy;
        std::priority_queue<int, std::vector<int>, std::greater<>> freed;
        int lanes = 0;
        int clusterStart = 0;
        double clusterEnd = -1;
        // The number of lanes is known only once the cluster's last entry is placed; each block of
        // the cluster then gets the same number, so their widths match.
        const auto closeCluster = [&](int end) {
            for (int k = clusterStart; k < end; ++k)
                blocks[k].lanes = lanes;
            busy = {};
            freed = {};
            lanes = 0;
        };
        // Example: rows 16 to 20, 17 to 18 and 18 to 19. The first takes lane 0 and the second
        // lane 1; at 18 lane 1 is free again and goes to the third. An entry starting at row 20
        // opens a new cluster, so these three share the column by two lanes.
        for (const int i : order) {
            Block b;
            b.item = i;
            b.top = std::max(0.0, rowsFromMidnight(m_day, m_items[i].start));
            b.bottom = std::min(double(Rows), rowsFromMidnight(m_day, m_items[i].end));
            // clusterEnd is the latest end so far, not that of the entry before, so one long entry
            // keeps later short ones in its cluster.
            if (b.top >= clusterEnd && !blocks.isEmpty()) {
                closeCluster(int(blocks.size()));
                clusterStart = int(blocks.size());
            }
            while (!busy.empty() && busy.top().first <= b.top) {
                freed.push(busy.top().second);
                busy.pop();
            }
            if (freed.empty()) {
                b.lane = lanes++;
            } else {
                b.lane = freed.top();
                freed.pop();
            }
            // An entry of no length counts as 0.01 rows here, so two at the same moment get lanes
            // of their own instead of covering each other.
            busy.push({std::max(b.bottom, b.top + 0.01), b.lane});
            clusterEnd = std::max(clusterEnd, std::max(b.bottom, b.top + 0.01));
            blocks << b;
        }
        closeCluster(int(blocks.size()));
        m_blocksOf.insert(it.key(), blocks);
    }
    viewport()->update();
}

int DayPlanner::columnOf(int resourceId) const
{
    return m_columnOf.value(resourceId, -1);
}

QDateTime DayPlanner::cellStart(int row) const
{
    return QDateTime(m_day, QTime(0, 0)).addSecs(qint64(row) * 30 * 60);
}

// A background entry covers a cell when they share some time: an absence that ends at 10:00
// colours row 19 but not row 20. The loop has no break, so the last match in the item list wins.
QColor DayPlanner::cellColor(int resourceId, int row) const
{
    const QDateTime from = cellStart(row);
    const QDateTime to = cellStart(row + 1);
    QColor color = row >= m_firstActive && row <= m_lastActive ? m_active : m_inactive;
    for (const int i : m_backgroundOf.value(resourceId))
        if (m_items[i].start < to && m_items[i].end > from)
            color = m_items[i].color;
    return color;
}

int DayPlanner::captionRow(const PlannerItem &item) const
{
    const int first = std::max(0, int(std::floor(rowsFromMidnight(m_day, item.start))));
    // 08:15 to 10:00 is 16.5 to 20, so first is 16 and last is 19.
    const int last = std::min(Rows - 1, int(std::ceil(rowsFromMidnight(m_day, item.end))) - 1);
    // Rounds up to the first row that is whole in view: scrolled by 30 at 22 pixels a row this
    // gives 2.
    const int firstInView = (verticalScrollBar()->value() + m_rowHeight - 1) / m_rowHeight;
    // An entry of no length on a row border has last below first, and std::clamp needs an upper
    // bound that is not below the lower one.
    return std::clamp(firstInView, first, std::max(first, last));
}

QRect DayPlanner::cellRect(const PlannerCell &cell) const
{
    const int column = columnOf(cell.resourceId);
    if (column < 0)
        return {};
    return QRect(scaleWidth() + column * m_columnWidth - horizontalScrollBar()->value(),
                 headerHeight() + cell.row * m_rowHeight - verticalScrollBar()->value(), m_columnWidth, m_rowHeight);
}

QRect DayPlanner::blockRect(const Block &b, int column) const
{
    const int x0 = scaleWidth() + column * m_columnWidth - horizontalScrollBar()->value() + 1;
    // One pixel of the 8 stays free on the left and the others on the right, where a click meets
    // no entry. At 140 pixels and three lanes each block is 44 wide. lanes is at least 1, as
    // closeCluster has run over each block.
    const int width = (m_columnWidth - 8) / b.lanes;
    const int y0 = headerHeight() - verticalScrollBar()->value();
    const int top = y0 + int(b.top * m_rowHeight);
    const int bottom = std::max(top + MinBlockHeight, y0 + int(b.bottom * m_rowHeight));
    return QRect(x0 + b.lane * width, top, width, bottom - top);
}

std::optional<PlannerCell> DayPlanner::cellAt(const QPoint &pos) const
{
    const int x = pos.x() - scaleWidth() + horizontalScrollBar()->value();
    const int y = pos.y() - headerHeight() + verticalScrollBar()->value();
    // Negative values must go before the divisions, which round towards zero: -5 / 140 is 0 and
    // would pass for the first column.
    if (pos.x() < scaleWidth() || pos.y() < headerHeight() || x < 0 || y < 0)
        return std::nullopt;
    const int column = x / m_columnWidth;
    const int row = y / m_rowHeight;
    if (column >= m_resources.size() || row >= Rows)
        return std::nullopt;
    return PlannerCell{m_resources[column].id, row};
}

const PlannerItem *DayPlanner::itemAt(const QPoint &pos) const
{
    const auto cell = cellAt(pos);
    if (!cell)
        return nullptr;
    const int column = columnOf(cell->resourceId);
    const QList<Block> blocks = m_blocksOf.value(cell->resourceId);
    // Goes backwards through the order of painting, so where blocks overlap the one drawn on top
    // is found. The result points into m_items and holds only until that list is replaced.
    for (auto b = blocks.crbegin(); b != blocks.crend(); ++b)
        if (blockRect(*b, column).contains(pos))
            return &m_items[b->item];
    return nullptr;
}

void DayPlanner::setSelectedItem(int id)
{
    // Choosing the same entry again sends no signal. The new id is stored before the signal goes
    // out, so a receiver that asks selectedItem gets it.
    if (id == m_selected)
        return;
    m_selected = id;
    viewport()->update();
    emit selectionChanged(id);
}

void DayPlanner::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void DayPlanner::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    const int header = headerHeight();
    const int scale = scaleWidth();
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    p.fillRect(area, palette().base());

    const int firstColumn = std::max(0, dx / m_columnWidth);
    const int lastColumn = std::min(int(m_resources.size()) - 1, (dx + area.width() - scale) / m_columnWidth);
    const int firstRow = std::max(0, dy / m_rowHeight);
    const int lastRow = std::min(Rows - 1, (dy + area.height() - header) / m_rowHeight);
    const QColor line = palette().color(QPalette::Mid);

    p.save();
    p.setClipRect(QRect(scale, header, area.width() - scale, area.height() - header));
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const int id = m_resources[c].id;
        for (int r = firstRow; r <= lastRow; ++r) {
            const QRect cell = cellRect({id, r});
            p.fillRect(cell, cellColor(id, r));
            // An odd row ends on a full hour (row 1 at 01:00) and gets the plain line; the line at
            // the half hour is lighter.
            p.setPen(r % 2 ? line : line.lighter(115));
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
            p.setPen(line);
            p.drawLine(cell.topRight(), cell.bottomRight());
        }
        // Drawn after the column's cells, whose fills would otherwise cover the text.
        for (const int i : m_backgroundOf.value(id)) {
            const PlannerItem &item = m_items[i];
            const QRect first = cellRect({id, captionRow(item)});
            p.setPen(palette().color(QPalette::Text));
            p.drawText(first.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(item.caption, Qt::ElideRight, first.width() - 6));
        }
        if (m_dropCell && m_dropCell->resourceId == id) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.drawRect(cellRect(*m_dropCell).adjusted(1, 1, -1, -1));
        }
        for (const Block &b : m_blocksOf.value(id)) {
            const PlannerItem &item = m_items[b.item];
            const QRect r = blockRect(b, c);
            if (r.bottom() < header || r.top() > area.height())
                continue;
            p.fillRect(r, item.color);
            // An entry of a crowded day may stand too narrow for a letter (its texts stand 3
            // pixels in from either side): laying them out would cost the paint of every
            // entry and show nothing.
            if (r.width() > 6) {
                const int captionHeight = std::min(r.height(), fontMetrics().height() + 2);
                const QRect captionRect(r.left(), r.top(), r.width(), captionHeight);
                p.fillRect(captionRect, m_captionBackground);
                p.setPen(Qt::white);
                p.drawText(captionRect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                           fontMetrics().elidedText(item.caption, Qt::ElideRight, r.width() - 6));
                p.setPen(palette().color(QPalette::Text));
                p.drawText(r.adjusted(3, captionHeight + 1, -3, -1), Qt::TextWordWrap, item.text);
            }
            p.setPen(QPen(item.id == m_selected ? palette().color(QPalette::Highlight) : QColor(Qt::white),
                          item.id == m_selected ? 3 : 1));
            // With a thin pen drawRect reaches one pixel past the rectangle's width and height, so
            // the rectangle is made smaller by one.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    p.restore();

    // The names and the time scale stay in view while the day scrolls beneath them.
    p.fillRect(QRect(0, 0, area.width(), header), palette().button());
    p.fillRect(QRect(0, header, scale, area.height() - header), palette().button());
    p.setPen(palette().color(QPalette::ButtonText));
    p.save();
    // The names follow the horizontal scroll bar alone and the time scale further down the
    // vertical one; the clips keep both out of the corner.
    p.setClipRect(QRect(scale, 0, area.width() - scale, header));
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const QRect r(scale + c * m_columnWidth - dx, 0, m_columnWidth, header);
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                   fontMetrics().elidedText(m_resources[c].name, Qt::ElideRight, r.width() - 4));
        p.setPen(line);
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(palette().color(QPalette::ButtonText));
    }
    p.restore();
    p.save();
    p.setClipRect(QRect(0, header, scale, area.height() - header));
    for (int r = firstRow; r <= lastRow; ++r) {
        const QRect cell(0, header + r * m_rowHeight - dy, scale, m_rowHeight);
        const QString text = r % 2 ? QStringLiteral("30") : cellStart(r).time().toString(QStringLiteral("HH:mm"));
        p.drawText(cell.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignTop, text);
        p.setPen(line);
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
        p.setPen(palette().color(QPalette::ButtonText));
    }
    p.restore();
    p.setPen(line);
    p.drawLine(0, header - 1, area.width(), header - 1);
    p.drawLine(scale - 1, 0, scale - 1, area.height());
}

void DayPlanner::mousePressEvent(QMouseEvent *event)
{
    // A press on free space or on a background entry clears the selection, as itemAt finds
    // foreground blocks only.
    const PlannerItem *item = itemAt(event->position().toPoint());
    setSelectedItem(item ? item->id : -1);
    QAbstractScrollArea::mousePressEvent(event);
}

void DayPlanner::contextMenuEvent(QContextMenuEvent *event)
{
    const PlannerItem *item = itemAt(event->pos());
    if (!item)
        return;
    setSelectedItem(item->id);
    emit itemContextMenu(item->id, event->globalPos());
}

bool DayPlanner::acceptsDrag(const QMimeData *data) const
{
    return !m_dropType.isEmpty() && data && data->hasFormat(m_dropType);
}

// Asks for the type alone: a drag may come in over the header or the scale, and Qt sends no moves
// to a widget that refused the entry. The cell is checked on each move and on the drop.
void DayPlanner::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DayPlanner::dragMoveEvent(QDragMoveEvent *event)
{
    const auto cell = cellAt(event->position().toPoint());
    if (!acceptsDrag(event->mimeData()) || !cell) {
        event->ignore();
        m_dropCell.reset();
        viewport()->update();
        return;
    }
    event->acceptProposedAction();
    if (!m_dropCell || m_dropCell->resourceId != cell->resourceId || m_dropCell->row != cell->row) {
        m_dropCell = cell;
        viewport()->update();
    }
}

void DayPlanner::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropCell.reset();
    viewport()->update();
}

void DayPlanner::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the mark is taken away here, also when the drop
    // is then refused.
    m_dropCell.reset();
    viewport()->update();
    const auto cell = cellAt(event->position().toPoint());
    if (!acceptsDrag(event->mimeData()) || !cell) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(*cell, event->mimeData());
}
