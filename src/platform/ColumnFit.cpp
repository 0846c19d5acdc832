#include "ColumnFit.h"

#include <algorithm>
#include <numeric>

namespace {

// Takes up to `excess` pixels from the chosen columns, each down to its floor, in proportion to
// what each can give; returns what is still to take.
int giveWay(QList<int> &widths, const QList<int> &floors, const QList<bool> &chosen, int excess)
{
    int room = 0;
    for (int i = 0; i < widths.size(); ++i)
        if (chosen[i])
            room += std::max(0, widths[i] - floors[i]);
    if (room <= 0 || excess <= 0)
        return excess;
    const int take = std::min(excess, room);
    int taken = 0;
    for (int i = 0; i < widths.size(); ++i) {
        if (!chosen[i] || widths[i] <= floors[i])
            continue;
        const int part = int(qint64(widths[i] - floors[i]) * take / room);
        widths[i] -= part;
        taken += part;
    }
    // What the rounding left comes from the last columns with room.
    for (int i = int(widths.size()) - 1; i >= 0 && taken < take; --i) {
        if (!chosen[i])
            continue;
        const int part = std::min(take - taken, widths[i] - floors[i]);
        if (part > 0) {
            widths[i] -= part;
            taken += part;
        }
    }
    return excess - taken;
}

// Takes up to `excess` pixels from the chosen columns, the widest first, each down to its
// floor: the columns are cut to one common width, so that the short ones stay whole longest.
int giveWayWidestFirst(QList<int> &widths, const QList<int> &floors, const QList<bool> &chosen, int excess)
{
    while (excess > 0) {
        int widest = -1;
        for (int i = 0; i < widths.size(); ++i)
            if (chosen[i] && widths[i] > floors[i] && (widest < 0 || widths[i] > widths[widest]))
                widest = i;
        if (widest < 0)
            break;
        --widths[widest];
        --excess;
    }
    return excess;
}

} // namespace

QList<int> fitColumnWidths(const QList<FitColumn> &columns, int available)
{
    QList<int> widths;
    QList<int> whole;
    QList<int> least;
    QList<int> wrapped;
    QList<bool> identifying;
    QList<bool> others;
    for (const FitColumn &c : columns) {
        const int width = c.identifying ? std::max(c.preferred, c.content) : c.preferred;
        const int leastWidth = std::min(c.least, width);
        widths << width;
        whole << std::clamp(c.content, leastWidth, width);
        least << leastWidth;
        wrapped << std::clamp(c.wrapLeast, leastWidth, width);
        identifying << c.identifying;
        others << !c.identifying;
    }
    int excess = std::accumulate(widths.begin(), widths.end(), 0) - available;
    excess = giveWay(widths, whole, others, excess);
    excess = giveWay(widths, whole, identifying, excess);
    excess = giveWay(widths, least, others, excess);
    excess = giveWayWidestFirst(widths, wrapped, identifying, excess);
    giveWayWidestFirst(widths, least, identifying, excess);
    return widths;
}
