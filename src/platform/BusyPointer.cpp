#include "BusyPointer.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <xcb/xcb.h>
// Last: Xlib's macros would otherwise rename Qt's names.
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

namespace {

using Clock = std::chrono::steady_clock;

int g_inputHeld = 0;

// The windows of the program on an X server, and the busy pointer there. The X connection
// takes requests from any thread: the watch uses it while the program's own thread works.
struct XPointer
{
    xcb_connection_t *connection = nullptr;
    xcb_cursor_t busy = XCB_NONE;

    // The server's own "watch", in the desktop's pointer theme where it has one, as the
    // application's wait pointer looks.
    static XPointer ofServer()
    {
        XPointer x;
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->display()) {
            x.connection = x11->connection();
            x.busy = xcb_cursor_t(XCreateFontCursor(x11->display(), XC_watch));
            XFlush(x11->display());
        }
        return x;
    }

    bool there() const { return connection && busy != XCB_NONE; }

    void showOn(const std::vector<xcb_window_t> &windows) const
    {
        if (!there())
            return;
        for (const xcb_window_t w : windows)
            xcb_change_window_attributes(connection, w, XCB_CW_CURSOR, &busy);
        xcb_flush(connection);
    }
};

// Invariant: `shown` is true from when the watch showed the busy pointer until the program's
// thread took it back at its next answer; both happen under `m_lock`, together with the stamp
// of the answer, so that the watch never shows it on an answer it has not seen and the
// program never leaves it standing when it goes idle.
class BusyPointerRule : public QObject
{
public:
    BusyPointerRule() : m_x(XPointer::ofServer()), m_answered(Clock::now())
    {
        qApp->installEventFilter(this);
        publishWindows(nullptr);
        m_dispatcher = QAbstractEventDispatcher::instance(thread());
        if (QAbstractEventDispatcher *dispatcher = m_dispatcher) {
            connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { turned(false); }, Qt::DirectConnection);
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { turned(true); },
                    Qt::DirectConnection);
        }
        m_watch = std::thread([this] { watch(); });
    }
    ~BusyPointerRule() override
    {
        {
            const std::lock_guard lock(m_lock);
            m_stop = true;
            m_watchSleeps = false;
        }
        m_wake.notify_one();
        m_watch.join();
    }

    bool shown() const { return m_shown.load(); }

    // The outermost stretch with user input held back ended: the application's pointer goes,
    // and the watch's stands in its place until the program answers again.
    void inputHeldEnded()
    {
        if (!m_taken)
            return;
        m_taken = false;
        QGuiApplication::restoreOverrideCursor();
        const std::lock_guard lock(m_lock);
        if (m_shown)
            m_x.showOn(m_windows);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The loop woke for an event, which its dispatcher does not always say before it hands
        // it on: the command it starts counts from here.
        if (m_waiting)
            turned(false);
        if (event->type() == QEvent::PlatformSurface && watched->isWindowType()) {
            const auto type = static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType();
            publishWindows(type == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed ? static_cast<QWindow *>(watched)
                                                                                    : nullptr);
        }
        return false;
    }

private:
    // The event loop turned; `waits`: it is about to wait for events.
    void turned(bool waits)
    {
        const bool answers = g_inputHeld == 0;
        bool takeBack = false;
        bool takeOver = false;
        {
            const std::lock_guard lock(m_lock);
            if (answers) {
                m_answered = Clock::now();
                takeBack = m_shown.exchange(false);
            } else {
                takeOver = m_shown && !m_taken;
            }
            m_idle = answers && waits;
            m_waiting = m_idle;
            if (!m_idle && m_watchSleeps) {
                m_watchSleeps = false;
                m_wake.notify_one();
            }
        }
        if (takeBack && m_x.there()) {
            // The windows' own pointers, as the application keeps them, go to the server again.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            QGuiApplication::restoreOverrideCursor();
        }
        if (takeOver) {
            // The loop turns: the application's pointer holds whatever a window sets meanwhile.
            m_taken = true;
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }

    void watch()
    {
        std::unique_lock lock(m_lock);
        while (!m_stop) {
            if (m_idle || m_shown) {
                m_watchSleeps = true;
                m_wake.wait(lock, [this] { return !m_watchSleeps; });
                continue;
            }
            const Clock::time_point due = m_answered + std::chrono::milliseconds(BusyPointer::MomentMs);
            if (Clock::now() >= due) {
                m_x.showOn(m_windows);
                m_shown = true;
                // A loop that turns with input held back takes the pointer over at its next turn.
                if (m_dispatcher)
                    m_dispatcher->wakeUp();
                continue;
            }
            m_wake.wait_until(lock, due);
        }
    }

    // The windows the pointer is shown on: every window the program has on the server now.
    void publishWindows(const QWindow *going)
    {
        if (!m_x.there())
            return;
        std::vector<xcb_window_t> windows;
        for (QWindow *w : QGuiApplication::allWindows())
            if (w != going && w->handle())
                windows.push_back(xcb_window_t(w->winId()));
        const std::lock_guard lock(m_lock);
        m_windows = std::move(windows);
    }

    const XPointer m_x;
    QAbstractEventDispatcher *m_dispatcher = nullptr;
    std::mutex m_lock;
    std::condition_variable m_wake;
    Clock::time_point m_answered;
    std::atomic<bool> m_shown{false};
    bool m_idle = false;
    bool m_watchSleeps = false;
    bool m_stop = false;
    std::vector<xcb_window_t> m_windows;
    // The loop waits for events, as far as the program's own thread knows (own thread only).
    bool m_waiting = false;
    // The application's pointer set in place of the watch's while input is held (own thread only).
    bool m_taken = false;
    std::thread m_watch;
};

BusyPointerRule *g_rule = nullptr;

} // namespace

void useBusyPointer()
{
    if (!g_rule && qApp) {
        g_rule = new BusyPointerRule;
        g_rule->setParent(qApp);
        QObject::connect(g_rule, &QObject::destroyed, [] { g_rule = nullptr; });
        // The watch must be gone before the application closes its X connection: once the
        // loop has ended nothing answers input anyway, and the connection dies before qApp's
        // children do.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete g_rule; });
    }
}

namespace BusyPointer {

bool shown()
{
    return g_rule && g_rule->shown();
}

InputHeld::InputHeld()
{
    ++g_inputHeld;
}

InputHeld::~InputHeld()
{
    if (--g_inputHeld == 0 && g_rule)
        g_rule->inputHeldEnded();
}

int inputHeld()
{
    return g_inputHeld;
}

} // namespace BusyPointer
