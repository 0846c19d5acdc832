#include "GridRest.h"

#include "ListGrid.h"

#include <QScopeGuard>

#include <utility>

void GridRest::showFirst(ListGrid &grid, QList<GridRow> rows, const QList<SortKey> &sortedBy)
{
    m_grid = &grid;
    m_rest.clear();
    // The view scrolled to the end of the first rows does not wait for the read: the rest
    // joins them when it arrives.
    const auto reader = [this] { return waitForRest(); };
    const auto ready = [] { return false; };
    if (sortedBy.isEmpty())
        m_grid->setRows(std::move(rows), reader, ready);
    else
        m_grid->setSortedRows(std::move(rows), sortedBy, reader, ready);
}

QList<GridRow> GridRest::waitForRest()
{
    // The read hands its rows over here when it ends while the grid waits for them, and not
    // to the grid a second time.
    m_waiting = true;
    const auto ende = qScopeGuard([this] { m_waiting = false; });
    m_finish();
    return std::exchange(m_rest, {});
}

void GridRest::arrived(QList<GridRow> rows)
{
    m_rest = std::move(rows);
    if (!m_waiting)
        m_grid->readAll();
}
