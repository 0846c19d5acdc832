#include "ExportProgress.h"

#include "BackgroundRead.h"

#include <QApplication>
#include <QProgressBar>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// An export that ends sooner needs no window of its own.
constexpr qint64 MomentMs = 500;
// The bar moves at most this often: drawing the windows anew for every row would cost more
// than the export.
constexpr qint64 IntervalMs = 50;
// The bar's own scale; an export's steps can be more than its integers hold.
constexpr int Scale = 1000;

} // namespace

ExportProgress::ExportProgress(QProgressBar *bar) : m_bar(bar)
{
    m_clock.start();
    if (!m_bar) {
        // Also while the file is packed, when nothing else tells how far the export is.
        m_moment = std::make_unique<QTimer>();
        m_moment->setSingleShot(true);
        QObject::connect(m_moment.get(), &QTimer::timeout, m_moment.get(), [this] { openWindow(); });
        m_moment->start(int(MomentMs));
    }
}

// The window's own bar is empty again when the export is over.
ExportProgress::~ExportProgress()
{
    if (m_bar) {
        m_bar->setRange(0, Scale);
        m_bar->setValue(0);
    }
}

void ExportProgress::setTotal(qint64 steps)
{
    m_total = std::max<qint64>(steps, 1);
    setDone(m_done);
}

void ExportProgress::setDone(qint64 steps)
{
    m_done = std::clamp<qint64>(steps, 0, m_total);
    if (m_shownAt < 0 || m_clock.elapsed() - m_shownAt >= IntervalMs)
        show();
}

void ExportProgress::reading(qint64 done, qint64 of)
{
    setTotal(2 * of);
    setDone(done);
}

XlsxWriter::Progress ExportProgress::writing(qint64 steps)
{
    const qint64 before = m_done;
    setTotal(std::max(m_total, before + steps));
    return {.rows = [this, before](qint64 written) { setDone(before + written); }, .packing = [this] { finishing(); }};
}

void ExportProgress::finishing()
{
    m_done = m_total;
    m_finishing = true;
    show();
}

QProgressBar *ExportProgress::bar() const
{
    if (m_bar)
        return m_bar;
    return m_window ? m_window->findChild<QProgressBar *>() : nullptr;
}

void ExportProgress::show()
{
    if (!m_bar && !m_window && m_clock.elapsed() >= MomentMs)
        openWindow();
    showBar();
    m_shownAt = m_clock.elapsed();
    BackgroundReads::turnEventsHoldingInput();
}

void ExportProgress::showBar()
{
    QProgressBar *shown = bar();
    if (!shown)
        return;
    if (m_finishing) {
        shown->setRange(0, 0);
    } else {
        shown->setRange(0, Scale);
        shown->setValue(int(m_done * Scale / m_total));
    }
}

void ExportProgress::openWindow()
{
    if (m_window)
        return;
    // A window beside the work rather than a dialog: it takes no keys and asks nothing, and no
    // rule for dialogs applies to it.
    m_window = std::make_unique<QWidget>(QApplication::activeWindow(), Qt::Tool);
    m_window->setObjectName(QStringLiteral("ExportProgress"));
    m_window->setWindowTitle(QStringLiteral("Export"));
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->addWidget(new QLabel(QStringLiteral("Die Excel-Datei wird geschrieben …"), m_window.get()));
    auto *shown = new QProgressBar(m_window.get());
    shown->setMinimumWidth(300);
    layout->addWidget(shown);
    showBar();
    m_window->show();
}
