/*
 * Lets the window's callbacks approve drags that start in this tree and handle their drops.
 */
#include "OrgTree.h"

#include <QDropEvent>

void OrgTree::dragMoveEvent(QDragMoveEvent *event)
{
    // Null over empty space, so both callbacks must cope with a missing target.
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    if (event->source() == this && m_accepts && m_accepts(currentItem(), target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OrgTree::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    QTreeWidgetItem *dragged = currentItem();
    // The window moves the node itself once the record is saved.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (event->source() == this && m_dropped)
        m_dropped(dragged, target);
}
