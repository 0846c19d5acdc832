#include "BackgroundRead.h"

#include <QEvent>
#include <QTimerEvent>
#include <QWidget>

#include <atomic>

namespace BackgroundReads {

namespace {
std::atomic<int> running{0};
} // namespace

int pending()
{
    return running.load();
}

void started()
{
    ++running;
}

void ended()
{
    --running;
}

} // namespace BackgroundReads

namespace {

// A window that is not shown is not painted either: its read waits no longer than this.
constexpr int UngezeigtMs = 100;

} // namespace

ReadStarter::ReadStarter(QWidget *window)
{
    window->installEventFilter(this);
}

void ReadStarter::schedule(std::function<void()> run)
{
    m_run = std::move(run);
    if (m_drawn)
        now();
    else
        m_notShown.start(UngezeigtMs, this);
}

void ReadStarter::now()
{
    m_notShown.stop();
    if (const auto run = std::exchange(m_run, {}))
        run();
}

void ReadStarter::cancel()
{
    m_notShown.stop();
    m_run = {};
}

bool ReadStarter::eventFilter(QObject *watched, QEvent *event)
{
    // The window paints itself before its children: the read starts when the whole
    // drawing is done.
    if (event->type() == QEvent::Paint && !m_drawn) {
        m_drawn = true;
        QMetaObject::invokeMethod(this, [this] { now(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ReadStarter::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_notShown.timerId())
        now();
    else
        QObject::timerEvent(event);
}
