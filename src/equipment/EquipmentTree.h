#pragma once

#include "TreeData.h"
#include "TreeRules.h"

#include <QIcon>
#include <QTreeWidget>

#include <functional>

// The equipment register as a tree, read lazily: a node's children are read when it is
// expanded for the first time; until then a "Dummy" child marks that it can be expanded.
class EquipmentTree : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int PlaceholderId = -10;
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int PosRole = Qt::UserRole + 1;

    EquipmentTree(Db &db, QWidget *parent = nullptr);

    TreeData &data() { return m_data; }
    // The equipment-type icons by their index.
    void setTypeIcons(const QList<QIcon> &icons) { m_icons = icons; }
    void setAnzeigeModus(AnzeigeModus mode);
    AnzeigeModus anzeigeModus() const { return m_mode; }
    bool alphaSortierung() const { return m_alpha; }

    // Clears the tree and shows the root with its children.
    void BaumLaden();
    // Replaces the placeholder of a node by its children.
    void KnotenErweitern(QTreeWidgetItem *node);
    // Opens the path to an item and selects it; false when it cannot be shown.
    bool GeheZu(int agrId);
    // Recaptions every loaded node and sorts the tree again.
    void KnotenTexteNeu();
    // Numbers the children of a node 1..n in their present order and stores that order.
    void IdxSpeichern(QTreeWidgetItem *parent);
    // agrId < 0: gives every loaded node the icon of its item's type again (the types
    // changed); otherwise the selected node the icon of item agrId.
    void IconsLaden(int agrId);
    // The title over the tree: every item of the register (`anzahl`), whatever the filter shows.
    static QString BaumTitel(int anzahl);
    QTreeWidgetItem *findNode(int agrId) const;
    // Adds a node for a new item below `parent`, where it sorts.
    QTreeWidgetItem *addChildNode(QTreeWidgetItem *parent, const TreeItem &item);
    // Captions a node again after its item's MSR number or description changed.
    void KnotenAktualisieren(QTreeWidgetItem *node, const QString &benAdr, const QString &bezeichnung);
    // The node's icon: that of the type's icon index.
    void setNodeIcon(QTreeWidgetItem *node, int icon) { node->setIcon(0, m_icons.value(icon)); }
    static int idOf(const QTreeWidgetItem *node) { return node->data(0, IdRole).toInt(); }
    // Marks a node whose children are not read yet.
    void addPlaceholder(QTreeWidgetItem *node);
    // Whether node lies in the branch of `top` (top itself included).
    static bool inBranch(const QTreeWidgetItem *node, const QTreeWidgetItem *top);

    // Dragging a node onto another: the window tells which drops it allows and carries
    // them out itself, so the tree never moves a node on its own.
    std::function<bool(QTreeWidgetItem *dragged, QTreeWidgetItem *target)> dropAllowed;
    std::function<void(QTreeWidgetItem *dragged, QTreeWidgetItem *target)> dropped;

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QTreeWidgetItem *nodeFor(const TreeItem &item);
    // The children of an item as nodes in the tree's order, each marked when it has children.
    QList<QTreeWidgetItem *> childNodes(int parentId);
    bool acceptsDrop(QDropEvent *event, QTreeWidgetItem **target);
    void sortChildren(QTreeWidgetItem *node);
    void sortBranch(QTreeWidgetItem *node);
    bool lessThan(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const;

    TreeData m_data;
    QList<QIcon> m_icons;
    AnzeigeModus m_mode = AnzeigeModus::Bezeichnung;
    bool m_alpha = true;
};
