#pragma once

#include "XlsxWriter.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>

class QProgressBar;
class QTimer;

// How far an export has come, shown while it works: on the window's own bar where it has one,
// otherwise in a small window of its own once the export takes longer than a moment. Each time
// it shows a new state the windows are drawn again; what the user types or clicks meanwhile
// waits for the export to end.
class ExportProgress
{
public:
    // `bar`: the window's own progress bar, or none.
    explicit ExportProgress(QProgressBar *bar = nullptr);
    ~ExportProgress();
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

    // The steps of the whole export, and how many of them are done.
    void setTotal(qint64 steps);
    qint64 total() const { return m_total; }
    void setDone(qint64 steps);
    qint64 done() const { return m_done; }
    // Reading the records of an export that writes a file: `done` of `of` read, the first half
    // of its steps; writing them is the other half.
    void reading(qint64 done, qint64 of);
    // The next `steps` steps are a file being written (its rows, or the cells of a template):
    // what its writer tells counts them on from where the export is, and then its packing.
    XlsxWriter::Progress writing(qint64 steps);
    // Every step is done; what is left (packing the file) has no steps to count: the bar says
    // that it works without saying how far.
    void finishing();

    // The bar that shows it: the window's own, or that of its own window once it is shown.
    QProgressBar *bar() const;

private:
    void show();
    void showBar();
    void openWindow();

    QPointer<QProgressBar> m_bar;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QTimer> m_moment;
    QElapsedTimer m_clock;
    qint64 m_shownAt = -1;
    qint64 m_total = 1;
    qint64 m_done = 0;
    bool m_finishing = false;
};
