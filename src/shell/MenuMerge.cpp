/*
 * Swaps the actions in the main window's menu bar: follow() first goes back to the main menus,
 * then builds a combined list for a maximised module window and hides that window's own bar.
 */
#include "MenuMerge.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

namespace {

QString title(const QAction *menu)
{
    return QString(menu->text()).remove('&');
}

qsizetype indexOfTitle(const QList<QAction *> &menus, const QString &wanted)
{
    for (qsizetype i = 0; i < menus.size(); ++i)
        if (title(menus[i]) == wanted)
            return i;
    return -1;
}

} // namespace

MenuMerge::MenuMerge(QMenuBar *mainBar) : m_bar(mainBar), m_own(mainBar->actions())
{
}

void MenuMerge::follow(QMainWindow *active)
{
    restore();
    if (!active || !active->parentWidget() || !active->parentWidget()->isMaximized())
        return;
    QList<QAction *> merged = m_own;
    QAction *previous = nullptr;
    for (QAction *menu : active->menuBar()->actions()) {
        if (!menu->menu())
            continue;
        const qsizetype same = indexOfTitle(m_own, title(menu));
        // Insertions shift positions, so the main menu is looked up again in merged: main A, B
        // with module A, X, B gives A, X, B, with A and B now the module's.
        if (same >= 0)
            merged[merged.indexOf(m_own[same])] = menu;
        else
            merged.insert(previous ? merged.indexOf(previous) + 1 : 0, menu);
        previous = menu;
    }
    for (QAction *a : m_bar->actions())
        m_bar->removeAction(a);
    m_bar->addActions(merged);
    active->menuBar()->hide();
    m_merged = active;
}

void MenuMerge::restore()
{
    if (m_bar->actions() != m_own) {
        for (QAction *a : m_bar->actions())
            m_bar->removeAction(a);
        m_bar->addActions(m_own);
    }
    // The QPointer is null once the window is destroyed; a living one gets its bar back.
    if (m_merged)
        m_merged->menuBar()->show();
    m_merged = nullptr;
}
