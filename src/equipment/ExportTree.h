#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class Db;

// The equipment register for an export: every item read in one query and linked in memory,
// and the working tree of the chosen roots built from it. Parents that run in a circle
// never make a walk endless, and every item stands at most once in the working tree.
class ExportTree
{
public:
    struct Item
    {
        int id = 0;
        int parentId = -1;
        QString bezeichnung;
        int atpId = -1; // -1: no type
        int icon = -1;  // the type's icon; -1 without type or icon
        int pos = 0;    // manual order position; 0 without one
    };
    struct Node
    {
        int id = 0;
        int atpId = -1;
        int level = 0;   // 0 for a root
        int parent = -1; // index of the parent node, -1 for a root
    };

    // Reads every item (id, parent, description, type with its icon, manual position) and
    // links the children of each item in the equipment tree's sibling order: by Idx_Pos when
    // system parameter 105 is "1", else by description.
    void load(Db &db);
    bool contains(int id) const { return m_items.contains(id); }
    const Item *item(int id) const;
    // The descriptions from the top item down to the item, joined by "\". A missing parent
    // ends the walk, and so does a parent met again: the path reaches up to the repeat.
    QString path(int id) const;

    // One branch per root, in the order of the roots, each in pre-order. A root that lies in
    // the branch of another root is exported once, under the outermost one and in its place;
    // roots that are gone are left out.
    void build(const QList<int> &roots);
    // The working tree in tree order.
    const QList<Node> &nodes() const { return m_nodes; }
    const QList<int> &roots() const { return m_roots; }
    QString bezeichnung(const Node &node) const;
    // The descriptions from the node's root down to the node itself.
    QStringList levels(int node) const;
    // The index after the last node of the node's branch.
    int branchEnd(int node) const;
    // The deepest level among nodes of the given types (-1 for items without type); 0 when none.
    int deepestLevel(const QSet<int> &types) const;

private:
    QHash<int, Item> m_items;
    QHash<int, QList<int>> m_children;
    QList<Node> m_nodes;
    QList<int> m_roots;
};
