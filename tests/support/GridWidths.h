#pragma once

// A list's column widths as a user sets and sees them.

#include "ListGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>

// Drags the right edge of a column's header cell by `by` pixels with the left mouse button.
inline void dragColumnEdge(QTableView *view, int column, int by)
{
    QHeaderView *header = view->horizontalHeader();
    QWidget *target = header->viewport();
    const int y = header->height() - 4;
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    auto send = [target](QEvent::Type type, int atX, int atY, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF at(atX, atY);
        QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        send(QEvent::MouseMove, x + by * step / 4, y, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, x + by, y, Qt::LeftButton, Qt::NoButton);
}

// Brings the pages that hold a widget to the front, as a user's clicks on their tabs do.
inline void showPagesOf(QWidget *widget)
{
    for (QWidget *page = widget; page && page->parentWidget(); page = page->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget())) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(page);
            else
                stack->setCurrentWidget(page);
        }
    QCoreApplication::processEvents();
}

inline QList<int> shownWidths(const QTableView *view)
{
    QList<int> widths;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        widths << view->columnWidth(c);
    return widths;
}

inline QList<int> storedWidths(const ListGrid *grid)
{
    QList<int> widths;
    for (int c = 0; c < grid->rows().columnCount(); ++c)
        widths << grid->widthStore()->storedWidth(c);
    return widths;
}
