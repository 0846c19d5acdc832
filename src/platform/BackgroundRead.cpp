#include "BackgroundRead.h"

#include "BusyPointer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

namespace BackgroundReads {

namespace {
std::atomic<int> running{0};
int waitingCommands = 0;

#ifdef __GLIBC__
// The reads build their lists on their own threads. With a heap per thread, as the C library
// keeps them by default, what the window frees of a list stays with the heap of the thread that
// read it, and a list read again on another thread adds a whole list's memory on top, with
// every reread until each thread has held one. One heap for all takes back what was freed.
// Set before the first thread starts, the database engine's among them.
const bool oneHeap = mallopt(M_ARENA_MAX, 1) == 1;
#endif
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

namespace {
// How many of a window's reads are on the way, kept on the window itself.
constexpr const char *ReadsUnderWay = "backgroundReadsUnderWay";
} // namespace

void busy(QWidget *window)
{
    const int reads = window->property(ReadsUnderWay).toInt();
    window->setProperty(ReadsUnderWay, reads + 1);
    if (reads == 0)
        window->setCursor(Qt::BusyCursor);
}

void idle(QWidget *window)
{
    const int reads = window->property(ReadsUnderWay).toInt() - 1;
    window->setProperty(ReadsUnderWay, std::max(reads, 0));
    if (reads <= 0)
        window->unsetCursor();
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

namespace {
// A click or a key would reach the window in the middle of its command, which may even close
// it; they wait, queued, for the command to end. The busy pointer shows meanwhile.
void turnHoldingInput(QEventLoop &loop)
{
    const QScopedValueRollback waiting(waitingCommands, waitingCommands + 1);
    const BusyPointer::InputHeld held;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

void waitTurning(QFutureWatcherBase &watcher, const std::function<void()> &watch)
{
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watch();
    turnHoldingInput(loop);
}

bool waitForProgram(QProcess &program, int ms)
{
    if (program.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&program, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    turnHoldingInput(loop);
    return program.state() == QProcess::NotRunning;
}

void turnEventsHoldingInput()
{
    const BusyPointer::InputHeld held;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int turning()
{
    return waitingCommands;
}

void yieldToWindows()
{
    // The nice value is the thread's own on Linux, and a raised one cannot be taken back
    // without privileges: the pool's threads keep it for every later read. Ten steps below the
    // program leave the window about nine tenths of a shared core and the read the whole of an idle one.
    thread_local const bool lowered = [] {
        const auto thread = static_cast<id_t>(gettid());
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, thread);
        return errno == 0 && setpriority(PRIO_PROCESS, thread, std::min(nice + 10, 19)) == 0;
    }();
    Q_UNUSED(lowered);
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
