/*
 * Every change that can shift a column ends in place(), which works out all fields' positions
 * afresh from the header. The header's and scroll bar's signals, the viewport's events and the
 * strip's own moves and resizes lead there. The view is kept as a plain pointer, so it must
 * outlive any placing.
 */
#include "ColumnFieldStrip.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

ColumnFieldStrip::ColumnFieldStrip(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView *header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &ColumnFieldStrip::place);
    connect(header, &QHeaderView::sectionMoved, this, &ColumnFieldStrip::place);
    connect(header, &QHeaderView::geometriesChanged, this, &ColumnFieldStrip::place);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ColumnFieldStrip::place);
    view->viewport()->installEventFilter(this);
}

void ColumnFieldStrip::addField(int column, QWidget *field)
{
    field->setParent(this);
    m_fields.append({column, field});
    // The tallest size hint sets the height for all: hints of 22 and 26 make every field 26 high.
    int height = 0;
    for (const auto &[c, f] : m_fields)
        height = std::max(height, f->sizeHint().height());
    setFixedHeight(height);
    place();
}

bool ColumnFieldStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    // The viewport's events are only watched, and go on to it.
    return QWidget::eventFilter(watched, event);
}

void ColumnFieldStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ColumnFieldStrip::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    place();
}

void ColumnFieldStrip::place()
{
    const QHeaderView *header = m_view->horizontalHeader();
    // The list's columns start where its viewport does, within the list's frame.
    const int left = m_view->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    for (const auto &[column, field] : m_fields) {
        const bool shown = !header->isSectionHidden(column) && header->sectionSize(column) > 0;
        field->setVisible(shown);
        // The header's position already has the scrolling taken off: with `left` 1, a column
        // starting at 300 and scrolled by 120 puts its field at 181.
        if (shown)
            field->setGeometry(left + header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
    }
}
