#include "TypeAhead.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

#include <deque>
#include <memory>

namespace {

using WindowSystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using KeyEvent = QWindowSystemInterfacePrivate::KeyEvent;
using MouseEvent = QWindowSystemInterfacePrivate::MouseEvent;

// How long a window shown for the user's typing may take to get the keyboard from the window
// system before the keys waiting for it are given to it all the same.
constexpr int ActivationWaitMs = 1000;

// A window or dialog that takes the user's typing when it is shown, unlike a menu, a pop-up
// list, a tool tip or a tool window beside the work.
bool takesTyping(const QWidget *w)
{
    if (!w->isWindow() || w->testAttribute(Qt::WA_ShowWithoutActivating))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || (type == Qt::Tool && w->isModal());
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

// Keys are held at the window system's door, where they arrive addressed to the window that
// has the keyboard, before a dialog's modality can turn away those addressed to the window
// behind it. A click that comes behind held keys waits behind them, so that every key and
// click is handled in the order the user gave them.
class TypeAhead : public QObject, public QWindowSystemEventHandler
{
public:
    TypeAhead()
    {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &TypeAhead::focusWindowChanged);
        m_wait.setSingleShot(true);
        connect(&m_wait, &QTimer::timeout, this, &TypeAhead::release);
    }
    ~TypeAhead() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }

    bool sendEvent(WindowSystemEvent *event) override
    {
        auto *key = typedKey(event);
        if (!key && event->type != QWindowSystemInterfacePrivate::Mouse)
            return QWindowSystemEventHandler::sendEvent(event);
        const bool moved = !key && static_cast<MouseEvent *>(event)->buttonType == QEvent::MouseMove;
        if (moved && m_held.empty())
            return QWindowSystemEventHandler::sendEvent(event);
        if (!m_held.empty() || (key && keysWait())) {
            if (key)
                m_held.push_back(std::make_unique<KeyEvent>(*key));
            else
                m_held.push_back(std::make_unique<MouseEvent>(*static_cast<MouseEvent *>(event)));
            event->eventAccepted = true;
            return true;
        }
        return handled(event);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            // A dialog that holds the keyboard takes what was typed for it also when the
            // program, not the user, asked for it.
            if (takesTyping(w) && (m_handling > 0 || w->isModal())) {
                m_opened.append(w);
                m_shown.start();
                m_wait.start(ActivationWaitMs);
            } else if (m_handling > 0 && w->windowType() == Qt::Popup) {
                QTimer::singleShot(0, this, &TypeAhead::release);
            }
        }
        return false;
    }

private:
    static KeyEvent *typedKey(WindowSystemEvent *event)
    {
        if (event->type != QWindowSystemInterfacePrivate::Key)
            return nullptr;
        auto *key = static_cast<KeyEvent *>(event);
        return key->keyType == QEvent::KeyPress || key->keyType == QEvent::KeyRelease ? key : nullptr;
    }

    // The window a click or key opened that is still shown: the last one, as long as the
    // user has not turned to another window.
    QWindow *openedWindow()
    {
        while (!m_opened.isEmpty() && (!m_opened.last() || !m_opened.last()->isVisible()))
            m_opened.removeLast();
        return m_opened.isEmpty() ? nullptr : m_opened.last()->windowHandle();
    }

    // Whether a key must wait: a window a click or key opened has not yet got the keyboard
    // from the window system (its field chooses what it shows selected then), or the program
    // is still handling a click or key, or has not yet done what that left for its next turn.
    bool keysWait()
    {
        if (QApplication::activePopupWidget())
            return false;
        if (openedWindow())
            return keysWaitForOpened();
        return m_handling > 0 || m_settling > 0;
    }

    bool keysWaitForOpened()
    {
        QWindow *opened = openedWindow();
        return opened && !QApplication::activePopupWidget() && QGuiApplication::focusWindow() != opened
            && !m_shown.hasExpired(ActivationWaitMs);
    }

    // Handles a click or key as the application does, a key typed for a window that was
    // opened going to that window. A mouse move that waited behind held keys comes this way
    // as well.
    bool handled(WindowSystemEvent *event)
    {
        if (KeyEvent *key = typedKey(event)) {
            // A menu or list that pops up holds the keyboard, as the window system gives it.
            const QWidget *popup = QApplication::activePopupWidget();
            if (popup && popup->windowHandle() && key->window != popup->windowHandle()) {
                key->window = popup->windowHandle();
                key->flags &= ~WindowSystemEvent::NullWindow;
            } else if (QWindow *opened = openedWindow(); opened && behind(key->window, opened)) {
                key->window = opened;
                key->flags &= ~WindowSystemEvent::NullWindow;
            } else if (!opened && !key->window) {
                key->window = QGuiApplication::focusWindow();
                key->flags &= ~WindowSystemEvent::NullWindow;
            }
        } else if (const auto *mouse = static_cast<MouseEvent *>(event);
                   mouse->buttonType == QEvent::MouseButtonPress && mouse->window && !isPopup(mouse->window)
                   && mouse->window != openedWindow()) {
            // A click into another window turns to it: what is typed now is meant for it.
            m_opened.clear();
        }
        ++m_handling;
        const bool sent = QWindowSystemEventHandler::sendEvent(event);
        // Each click or key settles in the turn after its own: a press handled with its release
        // in one turn does not let the keys through before what the release left for its turn
        // (the field it focused selecting its proposal).
        if (--m_handling == 0) {
            ++m_settling;
            QTimer::singleShot(0, this, [this] {
                --m_settling;
                release();
            });
        }
        return sent;
    }

    // Hands on what was held, in order, as far as the keys need not wait any longer. A key
    // that moved the focus or opened a window lets the program take its turn before the next.
    void release()
    {
        if (m_held.empty() || (typedKey(m_held.front().get()) && keysWait()))
            return;
        const QWidget *focus = QApplication::focusWidget();
        QWindow *opened = openedWindow();
        while (!m_held.empty()) {
            if (QApplication::focusWidget() != focus || openedWindow() != opened
                || (typedKey(m_held.front().get()) && keysWaitForOpened()))
                return;
            const std::unique_ptr<WindowSystemEvent> event = std::move(m_held.front());
            m_held.pop_front();
            if (KeyEvent *key = typedKey(event.get()); key && !opened && QGuiApplication::focusWindow()) {
                // Keys that found no window opened for them go where the user works now.
                key->window = QGuiApplication::focusWindow();
                key->flags &= ~WindowSystemEvent::NullWindow;
            }
            handled(event.get());
        }
    }

    void focusWindowChanged(QWindow *now)
    {
        QWindow *opened = openedWindow();
        if (!opened || isPopup(now))
            return;
        if (now == opened) {
            // The field that takes the keys selects its proposal in the turn after it got
            // the focus; the keys come after that.
            QTimer::singleShot(0, this, &TypeAhead::release);
        } else if (now) {
            m_opened.clear();
            release();
        }
    }

    int m_handling = 0;
    int m_settling = 0;
    QList<QPointer<QWidget>> m_opened;
    QElapsedTimer m_shown;
    QTimer m_wait;
    std::deque<std::unique_ptr<WindowSystemEvent>> m_held;
};

} // namespace

void useTypeAhead()
{
    static TypeAhead *rule = nullptr;
    if (!rule && qApp) {
        rule = new TypeAhead;
        rule->setParent(qApp);
    }
}
