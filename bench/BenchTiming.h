#pragma once

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <functional>
#include <utility>

// Timing helpers of the benchmarks: figures are medians, so that one run disturbed by the
// machine does not count.
namespace bench {

inline double millis(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double medianOf(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.isEmpty() ? 0.0 : times[times.size() / 2];
}

// The time of 100 pages of a printout that took `ms` for `pages` pages: the goal is 2 s for
// 100 pages drawn and written to PDF.
inline double per100Pages(double ms, int pages)
{
    return ms * 100.0 / std::max(pages, 1);
}

// The median of several runs after a first one that prepares the statements.
inline double median(const std::function<void()> &work, int runs = 5)
{
    work();
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << millis(work);
    return medianOf(times);
}

// The medians of two pieces of work run in turns, after a first run of each: work of a few
// milliseconds and its baseline then meet the same neighbours on a shared machine.
inline std::pair<double, double> mediansInTurn(const std::function<void()> &work, const std::function<void()> &baseline,
                                               int runs)
{
    work();
    baseline();
    QList<double> first, second;
    for (int i = 0; i < runs; ++i) {
        first << millis(work);
        second << millis(baseline);
    }
    return {medianOf(first), medianOf(second)};
}

} // namespace bench
