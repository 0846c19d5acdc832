#pragma once

#include <QTreeWidget>

#include <functional>

// The organisation tree: a staff member can be dragged onto a department; the window
// decides what a drop does, the tree itself moves nothing.
class OrgTree : public QTreeWidget
{
    Q_OBJECT
public:
    using Accepts = std::function<bool(QTreeWidgetItem *dragged, QTreeWidgetItem *target)>;
    using Dropped = std::function<void(QTreeWidgetItem *dragged, QTreeWidgetItem *target)>;

    explicit OrgTree(QWidget *parent = nullptr) : QTreeWidget(parent) {}
    void setDropHandlers(Accepts accepts, Dropped dropped)
    {
        m_accepts = std::move(accepts);
        m_dropped = std::move(dropped);
    }

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Accepts m_accepts;
    Dropped m_dropped;
};
