/*
 * An event filter on the menu triggers checkable entries itself and swallows the event, so that
 * QMenu never reaches the handling that would close the list.
 */
#include "CheckListMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

class KeepOpen : public QObject
{
public:
    explicit KeepOpen(QMenu *menu) : QObject(menu), m_menu(menu) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QAction *entry = nullptr;
        if (event->type() == QEvent::MouseButtonRelease)
            entry = m_menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
                entry = m_menu->activeAction();
        }
        // Other events, other keys and a release beside the entries leave `entry` null; these,
        // like plain or disabled entries, take the menu's usual course.
        if (!entry || !entry->isCheckable() || !entry->isEnabled())
            return QObject::eventFilter(watched, event);
        entry->trigger();
        return true;
    }

private:
    QMenu *m_menu;
};

} // namespace

void keepOpenWhileChecking(QMenu *menu)
{
    // The menu owns the filter as its parent.
    menu->installEventFilter(new KeepOpen(menu));
}
