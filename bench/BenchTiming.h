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

// The medians of several pieces of work run in turns, after a first run of each: work of a
// few milliseconds and its baselines then meet the same neighbours on a shared machine.
inline QList<double> mediansInTurns(const QList<std::function<void()>> &works, int runs)
{
    for (const auto &work : works)
        work();
    QList<QList<double>> times(works.size());
    for (int i = 0; i < runs; ++i)
        for (qsizetype w = 0; w < works.size(); ++w)
            times[w] << millis(works[w]);
    QList<double> medians;
    for (const QList<double> &t : times)
        medians << medianOf(t);
    return medians;
}

inline std::pair<double, double> mediansInTurn(const std::function<void()> &work, const std::function<void()> &baseline,
                                               int runs)
{
    const QList<double> medians = mediansInTurns({work, baseline}, runs);
    return {medians[0], medians[1]};
}

} // namespace bench
