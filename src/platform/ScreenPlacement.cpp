#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The frame around the window: its own once the window system drew it, else that of the
// window it belongs to, which the window system draws alike.
QMargins frameOf(const QWidget *window)
{
    for (const QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (const QWindow *handle = w->windowHandle(); handle && handle->isVisible())
            return handle->frameMargins();
    return {};
}

} // namespace

void keepOnScreen(QWidget *window)
{
    QScreen *screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize most = free.size().shrunkBy(frame);
    const QSize size = window->size().boundedTo(most).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // Before it shows, a window that no code placed is centred by the toolkit, on the screen.
    const bool shown = window->windowHandle() && window->windowHandle()->isVisible();
    if (!shown && !window->testAttribute(Qt::WA_Moved))
        return;
    const QSize outer = size.grownBy(frame);
    const QPoint inside(std::clamp(window->x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width())),
                        std::clamp(window->y(), free.top(), std::max(free.top(), free.bottom() + 1 - outer.height())));
    if (inside != window->pos())
        window->move(inside);
}
