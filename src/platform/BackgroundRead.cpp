#include "BackgroundRead.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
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

QThreadPool &threads()
{
    // Most of a read is the engine's work, and a superseded read runs on to its end: a few
    // at once, whatever the number of cores.
    struct ReadThreads : QThreadPool
    {
        ReadThreads() { setMaxThreadCount(std::max(4, QThread::idealThreadCount())); }
    };
    static ReadThreads pool;
    return pool;
}

} // namespace BackgroundReads

namespace {

// A window that is not shown is not painted either, and an event loop that is never idle
// does not say so: a read waits no longer than this.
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
    if (auto *dispatcher = QAbstractEventDispatcher::instance(thread()))
        QObject::disconnect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, nullptr);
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
    // The window paints itself before its children, and charts draw their scenes after
    // that: the read starts when the event loop has nothing left to do, or soon after the
    // first painting where it never waits.
    if (event->type() == QEvent::Paint && !m_drawn) {
        m_drawn = true;
        if (m_run) {
            if (auto *dispatcher = QAbstractEventDispatcher::instance(thread()))
                QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { now(); },
                                 Qt::SingleShotConnection);
            m_notShown.start(UngezeigtMs, this);
        }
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
