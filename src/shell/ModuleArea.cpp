#include "ModuleArea.h"

#include <QMdiSubWindow>
#include <QStyle>

#include <cmath>

ModuleArea::ModuleArea(QWidget *parent) : QMdiArea(parent) {}

QSize ModuleArea::minimumSizeHint() const
{
    // The toolkit's area is at least as large as the largest minimum of its windows, which
    // pushes the main window past the screen once they are no longer maximised.
    return QAbstractScrollArea::minimumSizeHint();
}

QMdiSubWindow *ModuleArea::addModuleWindow(QWidget *window)
{
    QMdiSubWindow *sub = addSubWindow(window);
    // A title bar's height and a few of its buttons' width: so small that hundreds of windows
    // still tile inside the area.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    sub->setMinimumSize(3 * titleBar, titleBar);
    return sub;
}

void ModuleArea::cascade()
{
    cascadeSubWindows();
    keepInside();
}

void ModuleArea::tile()
{
    // The toolkit's tiling widens the main window until every tile holds its window's minimum
    // size; here the tiles divide the area, front window first, and what does not fit is cut.
    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> stacked = subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.crbegin(); it != stacked.crend(); ++it)
        if (!(*it)->isMinimized() && !(*it)->isHidden())
            windows << *it;
    if (windows.isEmpty())
        return;
    QMdiSubWindow *active = activeSubWindow();
    const QRect room = viewport()->rect();
    const int count = int(windows.size());
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // The windows of the last row share its width.
        const int inRow = row == rows - 1 ? count - row * columns : columns;
        const int left = room.left() + room.width() * column / inRow;
        const int right = room.left() + room.width() * (column + 1) / inRow;
        const int top = room.top() + room.height() * row / rows;
        const int bottom = room.top() + room.height() * (row + 1) / rows;
        QMdiSubWindow *sub = windows[i];
        if (sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(left, top, right - left, bottom - top);
    }
    if (active)
        setActiveSubWindow(active);
    keepInside();
}

void ModuleArea::keepInside()
{
    const QRect room = viewport()->rect();
    for (QMdiSubWindow *sub : subWindowList()) {
        if (sub->isMinimized() || sub->isMaximized())
            continue;
        QRect g = sub->geometry();
        g.setSize(g.size().boundedTo(room.size()).expandedTo(sub->minimumSize()));
        if (g.right() > room.right())
            g.moveRight(room.right());
        if (g.bottom() > room.bottom())
            g.moveBottom(room.bottom());
        if (g.left() < room.left())
            g.moveLeft(room.left());
        if (g.top() < room.top())
            g.moveTop(room.top());
        sub->setGeometry(g);
    }
}
