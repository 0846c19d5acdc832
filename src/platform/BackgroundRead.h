#pragma once

#include "Db.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QProcess>
#include <QPromise>
#include <QScopedValueRollback>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

// How many background reads have not yet reached their window. A test waits for none
// before it checks what a window shows.
namespace BackgroundReads {
int pending();
void started();
void ended();
// The reads' own threads. Qt's raster painting hands parts of a picture to the global pool
// and waits for them: a read there would hold the painting of its own window until it ends,
// on a machine with one core for its whole length.
QThreadPool &threads();
// Lowers the calling read thread below the windows' thread, once: on a busy or single core
// the window paints its first rows before the read goes on with the rest.
void yieldToWindows();
// The window shows the busy pointer while any of its reads is on the way: a window with two
// reads must not show the normal pointer when the first of them ends.
void busy(QWidget *window);
void idle(QWidget *window);
// Turns the event loop, user input held back, until `watcher` says its future finished;
// `watch` sets the future. Nothing the user typed or clicked reaches a window meanwhile, also
// not what the type-ahead rule holds: it all goes on, in order, when the command has ended.
// A wait longer than a moment shows the busy pointer, as every wait below does.
void waitTurning(QFutureWatcherBase &watcher, const std::function<void()> &watch);
// How many commands wait in waitTurning or waitForProgram now.
int turning();
// Lets the windows paint themselves and the timers run once in the middle of a long command,
// user input held back: what the user does meanwhile waits for the command, under the busy
// pointer.
void turnEventsHoldingInput();
// Waits up to `ms` for another program the command started (the mail program, a printer's
// tool), turning the event loop with user input held back as while a command waits for a read:
// a second click cannot hand the same work over again, and no window is freed under the
// command. Whether the program ended.
bool waitForProgram(QProcess &program, int ms);

// Works `work` out on one of the reads' threads while the event loop turns, user input held
// back as while a command waits for a read, and returns its result (or throws what it threw):
// a command's sort of the long list a window holds would otherwise stop it answering.
template <typename T>
T workTurning(std::function<T()> work)
{
    auto promise = std::make_shared<QPromise<T>>();
    const QFuture<T> future = promise->future();
    threads().start([promise, work = std::move(work)] {
        promise->start();
        try {
            promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    QFutureWatcher<T> ended;
    waitTurning(ended, [&] { ended.setFuture(future); });
    return future.result();
}


// Works `work` out beside the windows when called from their thread, as workTurning does, and
// at once on any other thread.
template <typename T>
T besideTheWindows(std::function<T()> work)
{
    return QThread::currentThread() == QCoreApplication::instance()->thread() ? workTurning<T>(std::move(work))
                                                                              : work();
}
} // namespace BackgroundReads

// Starts a window's reads on their worker threads once the window has been painted: a
// window that asks for its read while it is being opened is drawn first, which on a busy
// processor would otherwise share the core with the read. A window that is not shown starts
// its read after a short wait; one that needs the result starts it at once.
class ReadStarter : public QObject
{
public:
    explicit ReadStarter(QWidget *window);

    // Starts `run` now when the window has been painted, otherwise once it is.
    void schedule(std::function<void()> run);
    // Starts what waits now.
    void now();
    // Drops what waits; it never starts.
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool m_drawn = false;
    std::function<void()> m_run;
    QBasicTimer m_notShown;
};

// A read that sums up or lists years of orders runs on a connection of its own in a worker
// thread, so that the window asking for it opens at once and stays responsive while the
// engine works; the result reaches the window in the window's thread. A newer read
// supersedes a running one, whose result is dropped. The read gets copies of what it needs,
// never the window, which may be closed before the read ends.
template <typename T>
class BackgroundRead
{
public:
    using Read = std::function<T(Db &)>;
    using Deliver = std::function<void(const T &)>;
    // A read whose first portion is worth showing before the rest is read hands it to
    // `first`, which the window then gets in its own thread while the read goes on.
    using PortionedRead = std::function<T(Db &, const Deliver &first)>;

    // The window shows the busy pointer while its read is on the way; `first` takes the
    // portions a portioned read hands over before its result.
    BackgroundRead(QWidget *window, Deliver deliver, Deliver first = {})
        : m_window(window), m_deliver(std::move(deliver)), m_first(std::move(first)),
          m_starter(std::make_unique<ReadStarter>(window))
    {
    }
    BackgroundRead(const BackgroundRead &) = delete;
    BackgroundRead &operator=(const BackgroundRead &) = delete;
    ~BackgroundRead()
    {
        // The worker touches nothing of the window, but the engine must not be shut down
        // under a read a closing window started.
        if (m_watcher) {
            m_watcher->disconnect();
            m_starter->cancel();
            waitFor(*m_watcher);
            BackgroundReads::ended();
        }
    }

    void start(const DbSettings &settings, Read read)
    {
        startInPortions(settings, [read = std::move(read)](Db &db, const Deliver &) { return read(db); });
    }

    void startInPortions(const DbSettings &settings, PortionedRead read)
    {
        drop();
        BackgroundReads::busy(m_window);
        auto promise = std::make_shared<QPromise<T>>();
        // Every result before the last is a portion: counted before it is added, so that the
        // window tells the two apart whenever the results reach it.
        auto portions = std::make_shared<std::atomic<int>>(0);
        m_watcher = std::make_unique<QFutureWatcher<T>>();
        QObject::connect(m_watcher.get(), &QFutureWatcherBase::finished, m_watcher.get(), [this] {
            // A command waiting in finish() takes the result itself, where it asked for it.
            if (!m_finishing)
                deliver();
        });
        m_handedOver = 0;
        QObject::connect(m_watcher.get(), &QFutureWatcherBase::resultReadyAt, m_watcher.get(),
                         [this, portions, watcher = m_watcher.get()](int index) {
                             // Counted before it is handed over: a window that takes the
                             // result while it shows a portion gets each portion once. Once
                             // it took the result, or started another read, this one is over.
                             while (m_watcher.get() == watcher && m_handedOver <= index
                                    && m_handedOver < portions->load()) {
                                 const T portion = watcher->future().resultAt(int(m_handedOver++));
                                 if (m_first)
                                     m_first(portion);
                             }
                         });
        m_watcher->setFuture(promise->future());
        BackgroundReads::started();
        // A read that never starts takes its promise with it, which ends the future unfulfilled.
        m_starter->schedule([settings, read = std::move(read), promise, portions] {
            BackgroundReads::threads().start([settings, read, promise, portions] {
                BackgroundReads::yieldToWindows();
                promise->start();
                try {
                    Db db(settings);
                    const Deliver first = [&](const T &portion) {
                        ++*portions;
                        promise->addResult(portion);
                    };
                    promise->addResult(read(db, first));
                } catch (DbError &e) {
                    // Whatever the read ran, the window only read: a failure is told as such.
                    e.setRead();
                    promise->setException(std::current_exception());
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            });
        });
    }

    // A command that works on what the read brings (print, export, a sort) waits for it
    // first. The window goes on painting meanwhile, under the busy pointer, and what the user
    // does in the meantime waits for the command.
    void finish()
    {
        if (!m_watcher)
            return;
        m_starter->now();
        {
            const QScopedValueRollback finishing(m_finishing, true);
            const QFuture<T> future = m_watcher->future();
            if (!future.isFinished()) {
                QFutureWatcher<T> ended;
                BackgroundReads::waitTurning(ended, [&] { ended.setFuture(future); });
            }
        }
        deliver();
    }

    bool running() const { return m_watcher != nullptr; }

    // Drops the read under way, whose result then never arrives: the window has read what it
    // shows otherwise.
    void drop()
    {
        if (!m_watcher)
            return;
        m_watcher->disconnect();
        m_starter->cancel();
        // Ends its own wait in the worker; the result nobody wants goes with it.
        m_watcher.release()->deleteLater();
        BackgroundReads::ended();
        BackgroundReads::idle(m_window);
    }

private:
    // Waiting throws what the read threw; that is for whoever takes the result.
    static void waitFor(QFutureWatcher<T> &watcher)
    {
        try {
            watcher.waitForFinished();
        } catch (...) {
        }
    }

    void deliver()
    {
        if (!m_watcher)
            return;
        const QFuture<T> future = m_watcher->future();
        m_watcher->disconnect();
        // Called from the watcher's own signal: it goes when the signal has returned.
        m_watcher.release()->deleteLater();
        BackgroundReads::ended();
        BackgroundReads::idle(m_window);
        // A failed read throws here, in the window's thread, where the program reports it.
        const QList<T> results = future.results();
        // A command that took the result before the event loop turned would otherwise never
        // see the portions the read handed over before it: every result before the last.
        for (qsizetype index = m_handedOver; index + 1 < results.size(); ++index)
            if (m_first)
                m_first(results[index]);
        m_deliver(results.last());
    }

    QWidget *m_window;
    Deliver m_deliver;
    Deliver m_first;
    std::unique_ptr<QFutureWatcher<T>> m_watcher;
    std::unique_ptr<ReadStarter> m_starter;
    bool m_finishing = false;
    // The portions of the read under way that reached `first`.
    qsizetype m_handedOver = 0;
};
