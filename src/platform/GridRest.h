#pragma once

#include "FillByTurns.h"
#include "ListGridModel.h"

#include <functional>

class ListGrid;

// The rest of a list whose first rows a grid shows at once, read in the background: the grid
// takes the rest a portion per turn of the event loop once the read hands it over, or, when it
// needs every row before that (a sort, a search, an export), waits for the read at that moment
// and then takes the rest with the event loop turning between the portions.
class GridRest
{
public:
    // `finish` waits for the read and lets it hand its rows over.
    explicit GridRest(std::function<void()> finish) : m_finish(std::move(finish)) {}

    // A new read begins: none of its rows are shown yet.
    void restart();
    // Whether the grid shows the first rows of the read under way, the rest to follow; a read
    // that shows none hands its list over whole.
    bool showsFirst() const { return m_grid != nullptr; }
    // Shows the first rows in the grid; the rest follows. Rows a read sorted by the grid's
    // order name it (see ListGridModel::setSortedRows); the rest goes on in that order.
    void showFirst(ListGrid &grid, QList<GridRow> rows, const QList<SortKey> &sortedBy = {});
    // The read's rows after the first ones.
    void arrived(QList<GridRow> rows);

private:
    QList<GridRow> nextPortion();

    ListGrid *m_grid = nullptr;
    std::function<void()> m_finish;
    QList<GridRow> m_rest; // rows the read brought
    qsizetype m_taken = 0; // of which the grid has taken these
    bool m_arrived = false;
    bool m_waiting = false; // the grid waits for the read to hand it the rest
    bool m_handingOver = false; // then takes the rest, turning the event loop between portions
    bool m_turning = false; // and turns it now
    FillByTurns m_fill;
};
