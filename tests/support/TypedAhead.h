#pragma once

// Input as the window system delivers it while the program is busy: clicks and keys queued,
// each addressed to the window that has the keyboard when it is typed, and handled only when
// the program turns to its events again, in the order they came. Nothing is sent straight
// to a widget.

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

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

} // namespace TypedAhead
