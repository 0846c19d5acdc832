/*
 * Lays a second table view over the left edge of the first and keeps the two in step. Both share
 * one model and selection, while scroll position, row heights and column widths are carried across
 * by the connections made in the constructor. setCount picks the columns shown, and updateGeometry
 * fits the overlay to their width after a new count, a column resize or a resize event caught by
 * the filter.
 */
#include "FrozenColumns.h"

#include "GridHeader.h"
#include "ListFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

FrozenColumns::FrozenColumns(QTableView *view) : QObject(view), m_view(view)
{
    m_overlay = new QTableView(view);
    m_overlay->setObjectName(view->objectName() + QStringLiteral("Fest"));
    // Its widths follow the view's.
    keepOwnColumnWidths(m_overlay);
    m_header = new GridHeader(m_overlay);
    m_overlay->setHorizontalHeader(m_header);
    // The model goes in first: setModel gives the overlay a selection model of its own, and
    // setSelectionModel refuses one that belongs to another model. These settings are copied once,
    // so the view needs its model before this runs.
    m_overlay->setModel(view->model());
    m_overlay->setSelectionModel(view->selectionModel());
    m_overlay->setFocusPolicy(Qt::NoFocus);
    m_overlay->verticalHeader()->hide();
    m_overlay->verticalHeader()->setDefaultSectionSize(view->verticalHeader()->defaultSectionSize());
    m_overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay->setFrameShape(QFrame::NoFrame);
    m_overlay->setAlternatingRowColors(view->alternatingRowColors());
    m_overlay->setPalette(view->palette());
    m_overlay->setFont(view->font());
    m_overlay->setSelectionMode(view->selectionMode());
    m_overlay->setSelectionBehavior(view->selectionBehavior());
    m_overlay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_overlay->hide();

    // The two bars can drive each other without a loop, since setValue emits nothing when the
    // value stays the same.
    connect(m_overlay->verticalScrollBar(), &QScrollBar::valueChanged, view->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, m_overlay->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < m_count) {
            m_overlay->setColumnWidth(column, width);
            updateGeometry();
        }
    });
    // A width dragged in the overlay goes to the view. The comparison ends the echo: the handler
    // above sets the overlay's width, and by then both are equal.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < m_count && m_view->columnWidth(column) != width)
            m_view->setColumnWidth(column, width);
    });
    connect(view->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { m_overlay->setRowHeight(row, height); });
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

void FrozenColumns::setCount(int columns)
{
    // Set before the widths below, because the resize handlers and frozenWidth read it.
    m_count = columns;
    const int total = m_view->model() ? m_view->model()->columnCount() : 0;
    m_header->setRowCount(qobject_cast<GridHeader *>(m_view->horizontalHeader())
                              ? qobject_cast<GridHeader *>(m_view->horizontalHeader())->rowCount()
                              : 1);
    for (int c = 0; c < total; ++c) {
        m_overlay->setColumnHidden(c, c >= columns);
        if (c < columns)
            m_overlay->setColumnWidth(c, m_view->columnWidth(c));
    }
    m_overlay->setVisible(columns > 0);
    updateGeometry();
}

int FrozenColumns::frozenWidth() const
{
    int width = 0;
    for (int c = 0; c < m_count; ++c)
        if (!m_view->isColumnHidden(c))
            width += m_view->columnWidth(c);
    return width;
}

void FrozenColumns::updateGeometry()
{
    if (m_count == 0)
        return;
    // Its captions stand as the view's do, on as many lines.
    const QHeaderView *header = m_view->horizontalHeader();
    m_header->setDefaultAlignment(header->defaultAlignment());
    m_header->setTextElideMode(header->textElideMode());
    m_header->setMinimumHeight(header->height());
    // The overlay is a child of the view, so it starts inside the frame: frame 1 and columns of 80
    // and 120 put it at (1, 1), 200 wide.
    const int frame = m_view->frameWidth();
    m_overlay->setGeometry(frame, frame, frozenWidth(),
                           m_view->viewport()->height() + m_view->horizontalHeader()->height());
    m_overlay->raise();
}

bool FrozenColumns::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QObject::eventFilter(watched, event);
}
