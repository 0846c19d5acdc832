#include "TypeAhead.h"

#include <QAbstractItemView>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <deque>
#include <memory>

namespace {

using WindowSystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using KeyEvent = QWindowSystemInterfacePrivate::KeyEvent;
using MouseEvent = QWindowSystemInterfacePrivate::MouseEvent;
using Private = QWindowSystemInterfacePrivate;

// How long a window shown for the user's typing may take to get the keyboard from the window
// system before the keys waiting for it are given to it all the same.
constexpr int ActivationWaitMs = 1000;

// No one answers a box sooner than this after it appeared: a key that comes earlier was typed
// before the box could be read, for the field behind it.
constexpr int ReadingMs = 250;

// A window or dialog that takes the user's typing when it is shown, unlike a menu, a pop-up
// list, a tool tip or a tool window beside the work.
bool takesTyping(const QWidget *w)
{
    if (!w->isWindow() || w->testAttribute(Qt::WA_ShowWithoutActivating))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || (type == Qt::Tool && w->isModal());
}

// A box that only asks: a modal window with no field, list or choice to type into, only
// buttons that answer it.
bool onlyAsks(const QWidget *w)
{
    if (!w->isModal())
        return false;
    for (const QWidget *child : w->findChildren<QWidget *>())
        if (child->isVisibleTo(w) && child->isEnabled()
            && (child->testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<const QAbstractItemView *>(child)
                || qobject_cast<const QComboBox *>(child)))
            return false;
    return true;
}

// The window a key addressed to `w` was typed for: `w`, or the window behind it once the
// program has closed it. The window system goes on addressing keys to a window that the
// program has just hidden until its own focus change comes, and the user typed them for the
// window he is back in.
QWindow *shownOrBehind(QWindow *w)
{
    while (w && !w->isVisible())
        w = w->transientParent();
    return w;
}

bool isPopup(const QWindow *w)
{
    return w && (w->flags() & Qt::WindowType_Mask) == Qt::Popup;
}

// Whether a key addressed to `w` was typed for `opened`: `w` is a window behind it, not the
// window itself nor one it opened in turn, and no other dialog holds the keyboard.
bool behind(const QWindow *w, const QWindow *opened)
{
    const QWindow *modal = QGuiApplication::modalWindow();
    return w != opened && !opened->isAncestorOf(w, QWindow::IncludeTransients) && (!modal || modal == opened);
}

// The dialog that holds the keyboard for `w`: the one on top of it, or none.
QWindow *blockerOf(QWindow *w)
{
    QWindow *blocker = nullptr;
    return w && QGuiApplicationPrivate::instance()->isWindowBlocked(w, &blocker) ? blocker : nullptr;
}

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// Keys are held at the window system's door, where they arrive addressed to the window that
// has the keyboard, before a dialog's modality can turn away those addressed to the window
// behind it. A click, a wheel turn, a close request or the activation of another window that
// comes behind held keys waits behind them, so that everything is handled in the order the
// user gave it.
//
// What is held goes on only in a turn of events that takes user input: the rule asks the
// window system's queue by a probe of its own, a user input event that does nothing, and
// hands on when the probe comes back. A loop that holds user input back (a command waiting
// for a read or a sort) keeps the probe queued with the user's own input, so that nothing the
// rule holds acts inside the command; the time the probe waited does not count to the bound.
class TypeAhead : public QObject, public QWindowSystemEventHandler
{
public:
    TypeAhead()
    {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &TypeAhead::focusWindowChanged);
        m_clock.start();
        m_wait.setSingleShot(true);
        connect(&m_wait, &QTimer::timeout, this, &TypeAhead::releaseInTurn);
        m_bound.setSingleShot(true);
        connect(&m_bound, &QTimer::timeout, this, &TypeAhead::releaseInTurn);
    }
    ~TypeAhead() override
    {
        QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this);
        dropProbe();
        dropMarks();
    }

    bool sendEvent(WindowSystemEvent *event) override
    {
        if (event == m_probe) {
            probeBack();
            event->eventAccepted = true;
            return true;
        }
        if (m_marks.remove(event)) {
            seen(event);
            event->eventAccepted = true;
            return true;
        }
        auto *key = typedKey(event);
        if (m_dropped || (!key && !keepsItsPlace(event)))
            return QWindowSystemEventHandler::sendEvent(event);
        // A key or click that a command's wait kept in the window system's queue reaches the
        // rule only now, in the order it was given.
        const qint64 typed = ++m_came;
        const bool moved = event->type == Private::Mouse && static_cast<MouseEvent *>(event)->buttonType == QEvent::MouseMove;
        if (moved && m_held.empty())
            return QWindowSystemEventHandler::sendEvent(event);
        const bool closed = key && toClosed(key);
        if (!m_held.empty() || closed || (key && keysWait()) || (event->type == Private::Close && busy())) {
            auto held = copyOf(event);
            if (closed)
                static_cast<KeyEvent *>(held.get())->window = shownOrBehind(key->window);
            m_held.push_back({std::move(held), m_clock.elapsed(), typed, closed ? m_handling.size() : 0});
            keepBound();
            event->eventAccepted = true;
            return true;
        }
        return handled(event, m_clock.elapsed(), typed);
    }

    void drop()
    {
        m_held.clear();
        m_dropped = true;
        dropProbe();
        dropMarks();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && takesTyping(w)) {
            m_shown.removeIf([w](const Shown &s) { return !s.window || s.window == w; });
            m_shown.append({w, m_clock.elapsed()});
        } else if (event->type() == QEvent::Hide && w->isWindow()) {
            m_shown.removeIf([w](const Shown &s) { return !s.window || s.window == w; });
        } else if (event->type() == QEvent::Paint && w->isWindow()) {
            for (Shown &s : m_shown)
                if (s.window == w && !s.mark && s.seen < 0)
                    markPainted(s);
        }
        if (event->type() == QEvent::Show) {
            // A dialog that holds the keyboard takes what was typed for it also when the
            // program, not the user, asked for it.
            if (takesTyping(w) && (!m_handling.isEmpty() || w->isModal())) {
                m_opened.append(w);
                m_wait.start(ActivationWaitMs);
            } else if (!m_handling.isEmpty() && w->windowType() == Qt::Popup) {
                QTimer::singleShot(0, this, &TypeAhead::releaseInTurn);
            }
        }
        return false;
    }

private:
    struct Held
    {
        std::unique_ptr<WindowSystemEvent> event;
        qint64 arrived;
        // Its place among what reached the rule (see m_came).
        qint64 typed;
        // A key for a window closed meanwhile waits until the clicks and keys being handled
        // when it came are down to fewer than this.
        qsizetype waitsFor = 0;
    };
    struct Shown
    {
        QPointer<QWidget> window;
        qint64 at;
        // The mark queued behind the user's input when it was first painted after it was shown,
        // and when the mark came back: what came before was given before its picture was there.
        WindowSystemEvent *mark = nullptr;
        qint64 seen = -1;
    };

    // A wheel turn, a close request and the activation of another window than the one opened
    // for the keys keep their place behind what is held; a click and a key are held anyway.
    // The user turns only to a window he sees and that no dialog covers: the window system's
    // late word on a window the program has hidden again, or the keyboard going back to a
    // covered one, changes nothing the keys need and goes through at once.
    bool keepsItsPlace(WindowSystemEvent *event)
    {
        switch (event->type) {
        case Private::Mouse:
        case Private::Wheel:
        case Private::Close:
            return true;
        case Private::ActivatedWindow: {
            QWindow *to = static_cast<Private::ActivatedWindowEvent *>(event)->activated;
            return to && to->isVisible() && !isPopup(to) && !blockerOf(to) && to != openedWindow()
                && to != QGuiApplication::modalWindow();
        }
        default:
            return false;
        }
    }

    static std::unique_ptr<WindowSystemEvent> copyOf(WindowSystemEvent *event)
    {
        switch (event->type) {
        case Private::Key:
            return std::make_unique<KeyEvent>(*static_cast<KeyEvent *>(event));
        case Private::Mouse:
            return std::make_unique<MouseEvent>(*static_cast<MouseEvent *>(event));
        case Private::Wheel:
            return std::make_unique<Private::WheelEvent>(*static_cast<Private::WheelEvent *>(event));
        case Private::Close:
            return std::make_unique<Private::CloseEvent>(*static_cast<Private::CloseEvent *>(event));
        default:
            return std::make_unique<Private::ActivatedWindowEvent>(*static_cast<Private::ActivatedWindowEvent *>(event));
        }
    }

    // Asks to hand on what is held in the next turn of events that takes user input.
    void releaseInTurn()
    {
        if (m_probe || m_dropped || m_held.empty())
            return;
        // A leave of no window: the application does nothing with it.
        m_probe = new Private::LeaveEvent(nullptr);
        m_probeSent = m_clock.elapsed();
        Private::windowSystemEventQueue.append(m_probe);
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread()))
            dispatcher->wakeUp();
    }

    void probeBack()
    {
        m_probe = nullptr;
        // What waited while a loop held user input back was not held by the rule: its bound
        // counts from the loop's end.
        const qint64 waited = m_clock.elapsed() - m_probeSent;
        for (Held &held : m_held)
            if (held.arrived <= m_probeSent)
                held.arrived += waited;
        release();
    }

    // The window's picture is there: what the window system queued before now was given before
    // it. A mark queued behind it tells when all of that has reached the rule; a wait that holds
    // user input back holds the mark as well.
    void markPainted(Shown &s)
    {
        s.mark = new Private::LeaveEvent(nullptr);
        m_marks.insert(s.mark);
        Private::windowSystemEventQueue.append(s.mark);
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread()))
            dispatcher->wakeUp();
    }

    void seen(const WindowSystemEvent *mark)
    {
        for (Shown &s : m_shown)
            if (s.mark == mark)
                s.seen = ++m_came;
    }

    void dropMarks()
    {
        for (WindowSystemEvent *mark : std::as_const(m_marks))
            Private::windowSystemEventQueue.remove(mark);
        m_marks.clear();
    }

    void dropProbe()
    {
        if (m_probe)
            Private::windowSystemEventQueue.remove(m_probe);
        m_probe = nullptr;
    }

    static KeyEvent *typedKey(WindowSystemEvent *event)
    {
        if (event->type != QWindowSystemInterfacePrivate::Key)
            return nullptr;
        auto *key = static_cast<KeyEvent *>(event);
        return key->keyType == QEvent::KeyPress || key->keyType == QEvent::KeyRelease ? key : nullptr;
    }

    // When the window that takes typing was shown; -1 for one that is not shown.
    qint64 shownAt(const QWindow *w) const
    {
        for (const Shown &s : m_shown)
            if (s.window && s.window->windowHandle() == w)
                return s.at;
        return -1;
    }

    // Whether what was typed or clicked at `typed` came before the user could see the window
    // `w` shown for him: before its first picture, which his click or key was given to the
    // picture in its place for.
    bool beforeSeen(const QWindow *w, qint64 typed) const
    {
        for (const Shown &s : m_shown)
            if (s.window && s.window->windowHandle() == w)
                return s.seen < 0 || typed < s.seen;
        return false;
    }

    const QWidget *widgetOf(const QWindow *w) const
    {
        for (const Shown &s : m_shown)
            if (s.window && s.window->windowHandle() == w)
                return s.window;
        return nullptr;
    }

    // The window a click or key opened that is still shown: the last one, as long as the
    // user has not turned to another window.
    QWindow *openedWindow()
    {
        while (!m_opened.isEmpty() && (!m_opened.last() || !m_opened.last()->isVisible()))
            m_opened.removeLast();
        return m_opened.isEmpty() ? nullptr : m_opened.last()->windowHandle();
    }

    // Whether the program is still handling a click or key in the turn of events now running.
    // One that opened a dialog which runs its own turn of events (exec) waits for it, and
    // keeps nobody's keys.
    bool busy() const { return !m_handling.isEmpty() && m_handling.last() >= loopLevel(); }

    // Whether a key must wait: a window a click or key opened has not yet got the keyboard
    // from the window system (its field chooses what it shows selected then), or the program
    // is still handling a click or key, or has not yet done what that left for its next turn.
    bool keysWait()
    {
        if (QApplication::activePopupWidget())
            return false;
        if (openedWindow())
            return keysWaitForOpened();
        return busy() || m_settling > 0;
    }

    bool keysWaitForOpened()
    {
        QWindow *opened = openedWindow();
        return opened && !QApplication::activePopupWidget() && QGuiApplication::focusWindow() != opened
            && m_clock.elapsed() - shownAt(opened) < ActivationWaitMs;
    }

    // Whether a key goes to a window that the program has closed while it still handles the
    // click or key that opened it: the window's own turn of events is ending, and what that
    // click or key does after it (taking over what was chosen there) comes first.
    bool toClosed(const KeyEvent *key) const
    {
        return key->window && !key->window->isVisible() && !m_handling.isEmpty()
            && m_handling.last() >= loopLevel() - 1;
    }

    // Handles a click or key that arrived at `arrived` as the application does, a key typed
    // for a window that was opened going to that window. A mouse move that waited behind held
    // keys comes this way as well.
    //
    // A window takes no click, and no key that closes or confirms it (Escape, Return, Enter),
    // given before the user saw it: the click was aimed at the picture that still stood in its
    // place, the key typed while the command that opened it worked. A click on a window the
    // program has closed meanwhile goes nowhere either. Such a click or key is
    // dropped with a beep, as a key typed before a box that asks is; what was typed into a
    // field goes on to the window as before.
    bool handled(WindowSystemEvent *event, qint64 arrived, qint64 typed)
    {
        // A wheel turn, a close request or an activation that kept its place goes as it came.
        if (!typedKey(event) && event->type != Private::Mouse)
            return QWindowSystemEventHandler::sendEvent(event);
        if (KeyEvent *key = typedKey(event)) {
            QWindow *to = shownOrBehind(key->window);
            // A menu or list that pops up holds the keyboard, as the window system gives it.
            const QWidget *popup = QApplication::activePopupWidget();
            if (popup && popup->windowHandle()) {
                to = popup->windowHandle();
            } else if (QWindow *opened = openedWindow(); opened && to != opened && (!to || behind(to, opened))) {
                to = opened;
            } else if (!to) {
                to = shownOrBehind(QGuiApplication::focusWindow());
            }
            // The window system's keyboard may stay with a window that a dialog now covers.
            if (QWindow *blocker = blockerOf(to))
                to = blocker;
            if (const QWidget *target = widgetOf(to); target && arrived < shownAt(to) + ReadingMs && onlyAsks(target)) {
                event->eventAccepted = true;
                return true;
            }
            if (closesOrConfirms(key) && beforeSeen(to, typed))
                return droppedUnseen(event, key->keyType == QEvent::KeyPress);
            if (to != key->window) {
                key->window = to;
                key->flags &= ~WindowSystemEvent::NullWindow;
            }
        } else if (auto *mouse = static_cast<MouseEvent *>(event); unseenClick(mouse, typed)) {
            return droppedUnseen(event, mouse->buttonType == QEvent::MouseButtonPress);
        } else if (mouse->buttonType == QEvent::MouseButtonPress && mouse->window && !isPopup(mouse->window)
                   && mouse->window != openedWindow() && !blockerOf(mouse->window)) {
            // A click into another window turns to it: what is typed now is meant for it. A
            // click on a window that a dialog covers goes nowhere.
            m_opened.clear();
        }
        m_handling.append(loopLevel());
        const bool sent = QWindowSystemEventHandler::sendEvent(event);
        m_handling.removeLast();
        // Each click or key settles in the turn after its own: a press handled with its release
        // in one turn does not let the keys through before what the release left for its turn
        // (the field it focused selecting its proposal).
        if (!busy()) {
            ++m_settling;
            QTimer::singleShot(0, this, [this] {
                --m_settling;
                releaseInTurn();
            });
        }
        return sent;
    }

    static bool closesOrConfirms(const KeyEvent *key)
    {
        return key->key == Qt::Key_Escape || key->key == Qt::Key_Return || key->key == Qt::Key_Enter;
    }

    // A press on a window before the user saw it, or on one the program has closed meanwhile
    // (the dialog that the click before it closed), and the release of a press dropped so.
    bool unseenClick(const MouseEvent *mouse, qint64 typed)
    {
        if (mouse->buttonType == QEvent::MouseButtonRelease && m_unseenPresses.testFlag(mouse->button)) {
            m_unseenPresses &= ~Qt::MouseButtons(mouse->button);
            return true;
        }
        if (mouse->buttonType != QEvent::MouseButtonPress || !mouse->window
            || (mouse->window->isVisible() && !beforeSeen(mouse->window, typed)))
            return false;
        m_unseenPresses |= mouse->button;
        return true;
    }

    static bool droppedUnseen(WindowSystemEvent *event, bool sign)
    {
        if (sign)
            QApplication::beep();
        event->eventAccepted = true;
        return true;
    }

    // Hands on what was held, in order, as far as it need not wait any longer; what has waited
    // for the bound goes on all the same. A key that moved the focus or opened a window lets
    // the program take its turn before the next. A close request waits for the click or key
    // being handled: no window goes while a command of its own runs.
    void release()
    {
        const QWidget *focus = QApplication::focusWidget();
        QWindow *opened = openedWindow();
        for (bool first = true; !m_held.empty(); first = false) {
            const bool due = m_clock.elapsed() - m_held.front().arrived >= HoldBoundMs;
            const bool key = typedKey(m_held.front().event.get());
            const qsizetype waitsFor = m_held.front().waitsFor;
            if (!first && (QApplication::focusWidget() != focus || openedWindow() != opened))
                break;
            if (!due && key
                && (first ? keysWait() || (waitsFor > 0 && m_handling.size() >= waitsFor) : keysWaitForOpened()))
                break;
            if (m_held.front().event->type == Private::Close && busy())
                break;
            const Held held = std::move(m_held.front());
            m_held.pop_front();
            if (KeyEvent *k = typedKey(held.event.get()); k && !openedWindow() && QGuiApplication::focusWindow()) {
                // Keys that found no window opened for them go where the user works now.
                k->window = QGuiApplication::focusWindow();
                k->flags &= ~WindowSystemEvent::NullWindow;
            }
            handled(held.event.get(), held.arrived, held.typed);
        }
        keepBound();
    }

    // Wakes the rule when the first of what it holds has waited for the bound; while its probe
    // waits in the queue, the probe's return wakes it.
    void keepBound()
    {
        // A close request that waits for the click or key being handled goes when that has
        // ended.
        if (m_held.empty() || m_probe || (m_held.front().event->type == Private::Close && busy())) {
            m_bound.stop();
            return;
        }
        const qint64 left = m_held.front().arrived + HoldBoundMs - m_clock.elapsed();
        if (!m_bound.isActive() || m_bound.remainingTime() > left)
            m_bound.start(int(std::max<qint64>(0, left)));
    }

    void focusWindowChanged(QWindow *now)
    {
        QWindow *opened = openedWindow();
        if (!opened || isPopup(now))
            return;
        if (now == opened) {
            // The field that takes the keys selects its proposal in the turn after it got
            // the focus; the keys come after that.
            QTimer::singleShot(0, this, &TypeAhead::releaseInTurn);
        } else if (now && !blockerOf(now)) {
            // The user turned to another window; the window system's keyboard going back to a
            // window that a dialog covers is no turn.
            m_opened.clear();
            releaseInTurn();
        }
    }

    // The event loop level of each click or key being handled, innermost last.
    QList<int> m_handling;
    int m_settling = 0;
    bool m_dropped = false;
    QList<QPointer<QWidget>> m_opened;
    QList<Shown> m_shown;
    QElapsedTimer m_clock;
    QTimer m_wait;
    QTimer m_bound;
    std::deque<Held> m_held;
    // The buttons whose press a window not yet seen did not take: their release goes with it.
    Qt::MouseButtons m_unseenPresses;
    // Counts what reaches the rule, the marks of painted windows among it: the order in which
    // the user's input and the pictures met him.
    qint64 m_came = 0;
    // The marks of windows painted that wait in the window system's queue.
    QSet<WindowSystemEvent *> m_marks;
    // The rule's probe while it waits in the window system's queue, and when it was sent.
    WindowSystemEvent *m_probe = nullptr;
    qint64 m_probeSent = 0;
};

TypeAhead *g_rule = nullptr;

} // namespace

void useTypeAhead()
{
    if (!g_rule && qApp) {
        g_rule = new TypeAhead;
        g_rule->setParent(qApp);
        QObject::connect(g_rule, &QObject::destroyed, [] { g_rule = nullptr; });
    }
}

void dropTypedAhead()
{
    if (g_rule)
        g_rule->drop();
}
