#include "GridRest.h"

#include "BackgroundRead.h"
#include "ListGrid.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {

// Small enough that the grid takes a portion within a few milliseconds on a busy core.
constexpr qsizetype PortionRows = 500;

} // namespace

void GridRest::restart()
{
    m_grid = nullptr;
    m_fill.stop();
    m_rest.clear();
    m_taken = 0;
    m_arrived = false;
    m_handingOver = false;
}

void GridRest::showFirst(ListGrid &grid, QList<GridRow> rows, const QList<SortKey> &sortedBy)
{
    restart();
    // Set first: a list sorted meanwhile takes its rest at once, while it is shown.
    m_grid = &grid;
    // The view scrolled to the end of the first rows does not wait for the read: the rest
    // joins them when it arrives.
    const auto reader = [this] { return nextPortion(); };
    // The view asks for no portion while one that waited takes the rest.
    const auto ready = [this] { return m_arrived && !m_turning; };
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
        m_handingOver = m_arrived;
    } else if (m_handingOver && !m_turning) {
        // A long rest taken at once would hold the window as long as the read did: the
        // window paints and answers between the portions, what the user does waiting.
        const QScopedValueRollback turning(m_turning, true);
        BackgroundReads::turnEventsHoldingInput();
    }
    QList<GridRow> portion = m_rest.mid(m_taken, PortionRows);
    // The list is whole, whoever took its last portion.
    if (portion.isEmpty()) {
        m_fill.stop();
        m_handingOver = false;
    }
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
    m_grid->rows().reserveRows(m_rest.size());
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
