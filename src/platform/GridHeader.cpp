/*
 * Paints a table header of several caption rows itself, in place of the single row QHeaderView
 * draws. Texts, icons and colours lie in a hash keyed by row and column, merges in a list beside
 * it, and the row heights fix both the number of rows and the size hint. paintEvent walks the
 * cells row by row, asks spanAt which merge covers each, and draws a merged cell once with the
 * contents stored for its first cell.
 */
#include "GridHeader.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_heights{27}
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeader::setRowCount(int rows)
{
    // Added rows take the height of the first row, or 27 when there is none yet; rows that remain
    // keep theirs.
    m_heights.resize(rows, m_heights.value(0, 27));
    updateGeometry();
    viewport()->update();
}

void GridHeader::setRowHeight(int row, int height)
{
    // The row must already exist, so setRowCount comes before this.
    m_heights[row] = height;
    updateGeometry();
    viewport()->update();
}

void GridHeader::setText(int row, int column, const QString &text)
{
    m_cells[{row, column}].text = text;
    viewport()->update();
}

QString GridHeader::text(int row, int column) const
{
    const auto it = m_cells.constFind({row, column});
    if (it != m_cells.cend())
        return it->text;
    // The last header row shows the column captions unless told otherwise.
    return row == rowCount() - 1 && model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
}

void GridHeader::setIcon(int row, int column, const QIcon &icon)
{
    m_cells[{row, column}].icon = icon;
    viewport()->update();
}

void GridHeader::setBackground(int row, int column, const QColor &color)
{
    m_cells[{row, column}].background = color;
    viewport()->update();
}

void GridHeader::merge(int row, int column, int rowSpan, int columnSpan)
{
    m_spans << Span{row, column, rowSpan, columnSpan};
    viewport()->update();
}

void GridHeader::clearMerges()
{
    m_spans.clear();
    viewport()->update();
}

GridHeader::Span GridHeader::spanAt(int row, int column) const
{
    // Where merges overlap, the one added first wins. A merge at row 0, column 2 over 1 row and 3
    // columns covers columns 2 to 4; column 5 gets its own 1 x 1 span.
    for (const Span &s : m_spans)
        if (row >= s.row && row < s.row + s.rowSpan && column >= s.column && column < s.column + s.columnSpan)
            return s;
    return {row, column, 1, 1};
}

QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    int h = 0;
    for (int r : m_heights)
        h += r;
    s.setHeight(h);
    return s;
}

void GridHeader::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    const int columns = count();
    // The captions' row, the last, takes the height the header has beyond its rows: the
    // captions wrapped onto more lines stand whole in it.
    const auto shownRowHeight = [this](int row) {
        if (row < rowCount() - 1)
            return m_heights[row];
        int above = 0;
        for (int r = 0; r < row; ++r)
            above += m_heights[r];
        // With two rows of 27 in a header 80 high, the last row is drawn 80 - 27 = 53 high.
        return std::max(m_heights[row], height() - above);
    };
    int top = 0;
    for (int row = 0; row < rowCount(); ++row) {
        const int height = shownRowHeight(row);
        if (height > 0) {
            for (int c = 0; c < columns; ++c) {
                const Span span = spanAt(row, c);
                // A merged cell is drawn once, from the first of its visible cells.
                int first = span.column;
                // If columns 2 to 4 are merged and 2 is hidden, the cell is drawn from column 3,
                // as wide as 3 and 4 together, but still with the text of column 2. With all of
                // them hidden, first runs past the merge, matches no c in it, and nothing is
                // drawn.
                while (first < span.column + span.columnSpan && (isSectionHidden(first) || sectionSize(first) == 0))
                    ++first;
                if (c != first || span.row != row || isSectionHidden(c) || sectionSize(c) == 0)
                    continue;
                int width = 0;
                for (int k = span.column; k < span.column + span.columnSpan && k < columns; ++k)
                    if (!isSectionHidden(k))
                        width += sectionSize(k);
                int spanHeight = 0;
                for (int r = span.row; r < span.row + span.rowSpan && r < rowCount(); ++r)
                    spanHeight += shownRowHeight(r);
                QStyleOptionHeader opt;
                initStyleOption(&opt);
                opt.rect = QRect(sectionViewportPosition(c), top, width, spanHeight);
                opt.section = c;
                opt.text = text(span.row, span.column);
                opt.icon = m_cells.value({span.row, span.column}).icon;
                opt.iconAlignment = Qt::AlignCenter;
                opt.textAlignment = defaultAlignment();
                opt.position = QStyleOptionHeader::Middle;
                const bool bottom = span.row + span.rowSpan >= rowCount();
                opt.sortIndicator = QStyleOptionHeader::None;
                // The arrow goes only on a cell that reaches the last row and covers a single
                // column, so a group caption above the sorted column has none. SortDown for
                // ascending order is the mapping QHeaderView uses too.
                if (bottom && span.columnSpan == 1 && isSortIndicatorShown() && sortIndicatorSection() == c)
                    opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                    : QStyleOptionHeader::SortUp;
                const QColor background = m_cells.value({span.row, span.column}).background;
                // CE_Header would paint the style's face over the colour, so only the label is
                // drawn by the style, and the right and bottom grid lines are drawn by hand.
                if (background.isValid()) {
                    painter.fillRect(opt.rect, background);
                    painter.setPen(palette().color(QPalette::Mid));
                    painter.drawLine(opt.rect.topRight(), opt.rect.bottomRight());
                    painter.drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
                    style()->drawControl(QStyle::CE_HeaderLabel, &opt, &painter, this);
                } else {
                    style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
                }
            }
        }
        top += height;
    }
}
