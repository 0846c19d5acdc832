#include "GridRest.h"

#include "ListGrid.h"

#include <QScopeGuard>

namespace {

// Small enough that the grid takes a portion within a few milliseconds on a busy core.
constexpr qsizetype PortionRows = 500;

} // namespace

void GridRest::showFirst(ListGrid &grid, QList<GridRow> rows, const QList<SortKey> &sortedBy)
{
    m_grid = &grid;
    m_fill.stop();
    m_rest.clear();
    m_taken = 0;
    m_arrived = false;
    // The view scrolled to the end of the first rows does not wait for the read: the rest
    // joins them when it arrives.
    const auto reader = [this] { return nextPortion(); };
    const auto ready = [this] { return m_arrived; };
    if (sortedBy.isEmpty())
        m_grid->setRows(std::move(rows), reader, ready);
    else
        m_grid->setSortedRows(std::move(rows), sortedBy, reader, ready);
}

QList<GridRow> GridRest::nextPortion()
{
    if (!m_arrived) {
        // The read hands its rows over here when it ends while the grid waits for them, and
        // the grid takes them at once.
        m_waiting = true;
        const auto ende = qScopeGuard([this] { m_waiting = false; });
        m_finish();
    }
    QList<GridRow> portion = m_rest.mid(m_taken, PortionRows);
    // The list is whole, whoever took its last portion.
    if (portion.isEmpty())
        m_fill.stop();
    m_taken += portion.size();
    if (m_taken == m_rest.size()) {
        m_rest.clear();
        m_taken = 0;
    }
    return portion;
}

void GridRest::arrived(QList<GridRow> rows)
{
    m_rest = std::move(rows);
    m_taken = 0;
    m_arrived = true;
    if (m_waiting)
        return;
    m_fill.start([this](bool all) {
        ListGridModel &model = m_grid->rows();
        if (all)
            model.fetchAll();
        else
            model.fetchMore({});
        return !model.isComplete();
    });
}
