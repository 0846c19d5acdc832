#pragma once

// Input as the window system delivers it while the program is busy: clicks and keys queued,
// each addressed to the window that has the keyboard when it is typed, and handled only when
// the program turns to its events again, in the order they came. Nothing is sent straight
// to a widget.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <deque>
#include <functional>

namespace TypedAhead {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

inline QWindow *windowOf(const QWidget *w)
{
    return w->window()->windowHandle();
}

// A click with `button` at `at` in `w` (its middle when left out); `twice` makes it a double
// click.
inline void queueClick(const QWidget *w, QPoint at = {-1, -1}, Qt::MouseButton button = Qt::LeftButton,
                       bool twice = false)
{
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    const QPointF local = w->mapTo(w->window(), at);
    const QPointF global = w->mapToGlobal(at);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        QWindowSystemInterface::handleMouseEvent<Queued>(windowOf(w), local, global, button, button,
                                                        QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<Queued>(windowOf(w), local, global, Qt::NoButton, button,
                                                        QEvent::MouseButtonRelease);
    }
}

inline void queueKey(QWindow *to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString &text = QString())
{
    QWindowSystemInterface::handleKeyEvent<Queued>(to, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(to, QEvent::KeyRelease, key, modifiers, text);
}

// The keys of `text`, typed one after the other ('\t' Tab, '\n' Return).
inline void queueText(QWindow *to, const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\t')
            queueKey(to, Qt::Key_Tab);
        else if (c == u'\n')
            queueKey(to, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else
            queueKey(to, c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()),
                     c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

// Until `w` has drawn its picture once more. A user clicks and types at what he sees: what is
// given from now on comes after the picture was there, which the program asks of a click, and
// of Escape, Return and Enter, on a window it has just shown.
inline bool waitUntilPainted(QWidget *w)
{
    class Painted : public QObject
    {
    public:
        bool seen = false;

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            seen = seen || event->type() == QEvent::Paint;
            return false;
        }
    } painted;
    w->installEventFilter(&painted);
    w->update();
    const bool seen = QTest::qWaitFor([&] { return painted.seen; }, 5000);
    w->removeEventFilter(&painted);
    return seen;
}

// A key that does nothing where it arrives, to learn whether keys arrive at all.
inline void queueProbe(QWindow *to)
{
    queueKey(to, Qt::Key_Shift);
}

// The window system's focus change withheld: only the windows `activates` lets through are ever
// activated, as an X server without a window manager leaves a dialog that a refusal closed over. It sits at the
// window system's door in front of what sits there (the type-ahead rule), and measures how
// long each key that came through it waited before the program's window got it; a key the
// program dropped (one typed before a box that asks was seen) is counted as dropped.
class FocusWithheld : public QObject, public QWindowSystemEventHandler
{
public:
    explicit FocusWithheld(std::function<bool(const QWindow *)> activates)
        : m_activates(std::move(activates)), m_next(QWindowSystemInterfacePrivate::eventHandler)
    {
        m_clock.start();
        // The door holds one handler: the one there is asked by this one.
        QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(m_next);
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FocusWithheld() override
    {
        QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this);
        if (m_next)
            QWindowSystemInterfacePrivate::installWindowSystemEventHandler(m_next);
    }
    FocusWithheld(const FocusWithheld &) = delete;
    FocusWithheld &operator=(const FocusWithheld &) = delete;

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent *event) override
    {
        using Private = QWindowSystemInterfacePrivate;
        if (event->type == Private::ActivatedWindow) {
            const QWindow *to = static_cast<Private::ActivatedWindowEvent *>(event)->activated;
            if (to && !m_activates(to)) {
                ++m_withheld;
                event->eventAccepted = true;
                return true;
            }
        } else if (event->type == Private::Key) {
            const auto *key = static_cast<Private::KeyEvent *>(event);
            if (key->keyType == QEvent::KeyPress)
                m_waiting.push_back({key->timestamp, key->key, m_clock.elapsed()});
        }
        return m_next ? m_next->sendEvent(event) : QWindowSystemEventHandler::sendEvent(event);
    }

    // The activations of other windows kept from the program.
    int withheld() const { return m_withheld; }
    // The keys that came through and have not reached a window, nor were dropped for a later one.
    bool keysWaiting() const { return !m_waiting.empty(); }
    qint64 longestWait() const { return m_longest; }
    int arrived() const { return m_arrived; }
    int dropped() const { return m_dropped; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWindowType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
            if (it->timestamp != key->timestamp() || it->key != key->key())
                continue;
            // Keys go on in order: those before it were dropped.
            m_dropped += int(it - m_waiting.begin());
            m_longest = std::max(m_longest, m_clock.elapsed() - it->came);
            ++m_arrived;
            m_waiting.erase(m_waiting.begin(), it + 1);
            break;
        }
        return false;
    }

private:
    struct Waiting
    {
        ulong timestamp;
        int key;
        qint64 came;
    };
    std::function<bool(const QWindow *)> m_activates;
    QWindowSystemEventHandler *m_next;
    QElapsedTimer m_clock;
    std::deque<Waiting> m_waiting;
    qint64 m_longest = 0;
    int m_arrived = 0;
    int m_dropped = 0;
    int m_withheld = 0;
};

} // namespace TypedAhead
