/*
 * Shows the item register as a tree that loads its branches on demand. `BaumLaden` reads the root
 * and its children; a deeper node with children first gets a placeholder child, which
 * `KnotenErweitern` swaps for the real ones when the node is expanded. Nodes carry id, position
 * and the two caption parts in their data roles, so captions and order can be rebuilt without the
 * database. Sorting blocks the tree's signals, while `GeheZu` depends on them to load the path to
 * an item. Drops are only judged and reported here, through callbacks.
 */
#include "EquipmentTree.h"

#include "Db.h"
#include "MessArtText.h"
#include "Messages.h"

#include <QDropEvent>
#include <QSet>

#include <algorithm>

namespace {

// The raw caption parts, kept on the node so that `KnotenTexteNeu` can build the text again for
// another display mode.
constexpr int BenAdrRole = Qt::UserRole + 2;
constexpr int BezeichnungRole = Qt::UserRole + 3;

} // namespace

EquipmentTree::EquipmentTree(Db &db, QWidget *parent) : QTreeWidget(parent), m_data(db)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(NoEditTriggers);
    m_alpha = !m_data.manualOrder();
    connect(this, &QTreeWidget::itemExpanded, this, &EquipmentTree::KnotenErweitern);
}

void EquipmentTree::setAnzeigeModus(AnzeigeModus mode)
{
    m_mode = mode;
    KnotenTexteNeu();
}

QTreeWidgetItem *EquipmentTree::nodeFor(const TreeItem &item)
{
    auto *node = new QTreeWidgetItem;
    node->setText(0, KnotenText(m_mode, item.benAdr, item.bezeichnung));
    node->setData(0, IdRole, item.id);
    node->setData(0, PosRole, m_alpha ? 0 : item.pos);
    node->setData(0, BenAdrRole, item.benAdr);
    node->setData(0, BezeichnungRole, item.bezeichnung);
    node->setIcon(0, m_icons.value(item.icon));
    return node;
}

QTreeWidgetItem *EquipmentTree::addChildNode(QTreeWidgetItem *parent, const TreeItem &item)
{
    QTreeWidgetItem *node = nodeFor(item);
    parent->addChild(node);
    sortChildren(parent);
    return node;
}

// Roles and text change together; with stale roles the next `KnotenTexteNeu` would bring back the
// old caption. The node keeps its place among its siblings.
void EquipmentTree::KnotenAktualisieren(QTreeWidgetItem *node, const QString &benAdr, const QString &bezeichnung)
{
    node->setData(0, BenAdrRole, benAdr);
    node->setData(0, BezeichnungRole, bezeichnung);
    node->setText(0, KnotenText(m_mode, benAdr, bezeichnung));
}

// The child makes Qt show the expand mark; its id tells `KnotenErweitern` that the branch is not
// loaded yet.
void EquipmentTree::addPlaceholder(QTreeWidgetItem *node)
{
    auto *dummy = new QTreeWidgetItem(node, {QStringLiteral("Dummy")});
    dummy->setData(0, IdRole, PlaceholderId);
}

void EquipmentTree::BaumLaden()
{
    clear();
    const auto root = m_data.root();
    if (!root)
        return;
    QTreeWidgetItem *top = nodeFor(*root);
    top->setData(0, PosRole, root->parentId);
    // The node has to be in the tree before it is expanded, since Qt ignores setExpanded on an
    // item without a view.
    addTopLevelItem(top);
    const QSignalBlocker quiet(this);
    top->addChildren(childNodes(root->id));
    top->setExpanded(true);
}

QList<QTreeWidgetItem *> EquipmentTree::childNodes(int parentId)
{
    QList<QTreeWidgetItem *> nodes;
    for (const TreeItem &child : m_data.children(parentId)) {
        QTreeWidgetItem *node = nodeFor(child);
        if (child.hasChildren)
            addPlaceholder(node);
        nodes.append(node);
    }
    // Sorted before they join the tree: the view then takes them in one insertion.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [this](const QTreeWidgetItem *a, const QTreeWidgetItem *b) { return lessThan(a, b); });
    return nodes;
}

void EquipmentTree::KnotenErweitern(QTreeWidgetItem *node)
{
    // Only a leading placeholder triggers a load, so a branch is read once and later expansions
    // reuse its nodes. If the children are gone by then, the node simply becomes a leaf.
    if (!node || node->childCount() == 0 || idOf(node->child(0)) != PlaceholderId)
        return;
    delete node->takeChild(0);
    node->addChildren(childNodes(idOf(node)));
}

bool EquipmentTree::lessThan(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const
{
    if (m_alpha)
        return compareCaptions(a->text(0), b->text(0)) < 0;
    return a->data(0, PosRole).toInt() < b->data(0, PosRole).toInt();
}

void EquipmentTree::sortChildren(QTreeWidgetItem *node)
{
    // Taking the children out drops the current node if it is among them: the node whose item
    // the window shows stays current and highlighted, and the window is not told of the sort.
    QTreeWidgetItem *current = currentItem();
    const QSignalBlocker quiet(this);
    sortBranch(node);
    if (current && currentItem() != current)
        setCurrentItem(current);
}

void EquipmentTree::sortBranch(QTreeWidgetItem *node)
{
    // The branch comes back collapsed, so a caller that needs the expanded state has to restore
    // it, as `KnotenTexteNeu` does. The stable sort leaves equal nodes in their present order.
    QList<QTreeWidgetItem *> children = node->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [this](const QTreeWidgetItem *a, const QTreeWidgetItem *b) { return lessThan(a, b); });
    node->addChildren(children);
    for (QTreeWidgetItem *child : children)
        if (child->childCount() > 0)
            sortBranch(child);
}

void EquipmentTree::KnotenTexteNeu()
{
    const QSignalBlocker quiet(this);
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < topLevelItemCount(); ++i)
        pending.append(topLevelItem(i));
    // Expanded state survives the re-sort: taking children out collapses them.
    QSet<int> expanded;
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeLast();
        if (idOf(node) != PlaceholderId)
            node->setText(0, KnotenText(m_mode, node->data(0, BenAdrRole).toString(),
                                        node->data(0, BezeichnungRole).toString()));
        if (node->isExpanded())
            expanded.insert(idOf(node));
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
    for (int i = 0; i < topLevelItemCount(); ++i)
        sortChildren(topLevelItem(i));
    for (int id : expanded)
        if (QTreeWidgetItem *node = findNode(id))
            node->setExpanded(true);
}

// Searches loaded nodes only. Children are pushed last to first, so the stack yields them in
// display order.
QTreeWidgetItem *EquipmentTree::findNode(int agrId) const
{
    QList<QTreeWidgetItem *> pending;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        pending.append(topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeLast();
        if (idOf(node) == agrId)
            return node;
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.append(node->child(i));
    }
    return nullptr;
}

bool EquipmentTree::GeheZu(int agrId)
{
    if (agrId < 0)
        return false;
    if (!m_data.exists(agrId))
        return false;
    // A broken or circular chain of parents opens nothing.
    const auto chain = m_data.ancestors(agrId);
    // Expanding a node loads its children through `KnotenErweitern`, so the chain has to run from
    // the root down and signals must not be blocked: for root 1, then 4, then 9, opening 1 creates
    // node 4 and opening 4 creates node 9.
    for (int id : chain.value_or(QList<int>()))
        if (QTreeWidgetItem *node = findNode(id))
            node->setExpanded(true);
    if (QTreeWidgetItem *node = findNode(agrId)) {
        setCurrentItem(node);
        scrollToItem(node);
        return true;
    }
    // The item exists but has no node in the tree. The selection falls back to the top, and the
    // user gets a message only while a type filter is set.
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
    if (!m_data.typeFilter().isEmpty())
        showMessage(MessArtText(64), MsgType::Error);
    return false;
}

// Numbers the children as they stand: ids 12, 7, 9 get positions 1, 2, 3, on the nodes as well, so
// that `lessThan` agrees with the saved order. The branch must be loaded, or the placeholder's id
// would be passed on.
void EquipmentTree::IdxSpeichern(QTreeWidgetItem *parent)
{
    QList<int> ids;
    for (int i = 0; i < parent->childCount(); ++i) {
        parent->child(i)->setData(0, PosRole, i + 1);
        ids.append(idOf(parent->child(i)));
    }
    m_data.saveOrder(ids);
}

void EquipmentTree::IconsLaden(int agrId)
{
    if (agrId >= 0) {
        const QHash<int, int> icons = m_data.icons({agrId});
        // The icon goes to the current node, so agrId has to be that node's id.
        if (currentItem() && icons.contains(agrId))
            currentItem()->setIcon(0, m_icons.value(icons.value(agrId)));
        return;
    }
    QList<QTreeWidgetItem *> nodes;
    QList<int> ids;
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < topLevelItemCount(); ++i)
        pending.append(topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeLast();
        if (idOf(node) != PlaceholderId) {
            nodes.append(node);
            ids.append(idOf(node));
        }
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
    // One request covers all loaded nodes; a node whose id is not in the answer keeps its icon.
    const QHash<int, int> icons = m_data.icons(ids);
    for (QTreeWidgetItem *node : nodes)
        if (icons.contains(idOf(node)))
            node->setIcon(0, m_icons.value(icons.value(idOf(node))));
}

QString EquipmentTree::BaumTitel(int anzahl)
{
    return QStringLiteral("Aggregatebaum (%1 Objekte)").arg(anzahl);
}

bool EquipmentTree::inBranch(const QTreeWidgetItem *node, const QTreeWidgetItem *top)
{
    // Starts with the node itself, so a node counts as part of its own branch.
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        if (n == top)
            return true;
    return false;
}

bool EquipmentTree::acceptsDrop(QDropEvent *event, QTreeWidgetItem **target)
{
    *target = itemAt(event->position().toPoint());
    // Accepts only drags that began in this tree, which is why the current item can stand for the
    // dragged one. Without a `dropAllowed` callback every drop is refused.
    return event->source() == this && *target && currentItem() && dropAllowed && dropAllowed(currentItem(), *target);
}

void EquipmentTree::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidgetItem *target = nullptr;
    if (acceptsDrop(event, &target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void EquipmentTree::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *target = nullptr;
    const bool accepted = acceptsDrop(event, &target);
    // Qt removes the dragged rows itself after a move action. Reporting that nothing was moved
    // keeps the node in place and leaves the change to the `dropped` callback.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (accepted && dropped)
        dropped(currentItem(), target);
}
