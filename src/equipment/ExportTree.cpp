/*
 * Reads the whole equipment register into hashes and flattens the branches of chosen roots into
 * one pre-order list. load() must run before build() and also empties the working tree. Nodes
 * refer to each other by index in that list, so levels(), branchEnd() and deepestLevel() need
 * neither the database nor the child links, and an index holds only until the next build() or
 * load().
 */
#include "ExportTree.h"

#include "CaptionOrder.h"
#include "Db.h"
#include "TreeData.h"

#include <algorithm>

void ExportTree::load(Db &db)
{
    m_items.clear();
    m_children.clear();
    m_nodes.clear();
    m_roots.clear();
    const bool manual = TreeData(db).manualOrder();
    const DbRows rows = db.rows("select a.Agr_Id, a.Agr_ParentId, a.Agr_Bezeichnung, a.Agr_AtpId, t.Atp_Icon, i.Idx_Pos "
                                "from AgrDaten a left join AtpDaten t on t.Atp_Id = a.Agr_AtpId "
                                "left join IdxDaten i on i.Idx_AgrId = a.Agr_Id order by a.Agr_Id");
    m_items.reserve(rows.size());
    // The hash has no order of its own. This list keeps the items by ascending id, so siblings
    // that compare equal below stay in id order after the stable sort.
    QList<int> order;
    order.reserve(rows.size());
    for (const DbRow &r : rows) {
        Item item;
        item.id = r.at(0).toInt();
        // A second manual-order row of the same item does not make it a second item.
        if (m_items.contains(item.id))
            continue;
        item.parentId = r.at(1).isNull() ? -1 : r.at(1).toInt();
        item.bezeichnung = r.at(2).toString();
        item.atpId = r.at(3).isNull() ? -1 : r.at(3).toInt();
        item.icon = r.at(4).isNull() ? -1 : r.at(4).toInt();
        item.pos = r.at(5).toInt();
        m_items.insert(item.id, item);
        order.append(item.id);
    }
    for (int id : order) {
        const Item &item = m_items[id];
        // An item that names itself as parent is linked nowhere as a child, but can still be a
        // root.
        if (item.parentId >= 0 && item.parentId != id)
            m_children[item.parentId].append(id);
    }
    for (QList<int> &siblings : m_children)
        std::stable_sort(siblings.begin(), siblings.end(), [this, manual](int a, int b) {
            const Item &x = m_items[a];
            const Item &y = m_items[b];
            return manual ? x.pos < y.pos : compareCaptions(x.bezeichnung, y.bezeichnung) < 0;
        });
}

// The pointer leads into m_items and must not be kept across a load().
const ExportTree::Item *ExportTree::item(int id) const
{
    const auto it = m_items.constFind(id);
    return it == m_items.constEnd() ? nullptr : &*it;
}

QString ExportTree::path(int id) const
{
    QStringList parts;
    QSet<int> seen;
    for (const Item *it = item(id); it && !seen.contains(it->id); it = it->parentId >= 0 ? item(it->parentId) : nullptr) {
        seen.insert(it->id);
        parts.prepend(it->bezeichnung);
    }
    return parts.join(u'\\');
}

void ExportTree::build(const QList<int> &roots)
{
    m_nodes.clear();
    m_roots.clear();
    QList<int> present;
    for (int id : roots)
        if (contains(id) && !present.contains(id))
            present.append(id);
    const QSet<int> rootSet(present.begin(), present.end());
    // The highest other root above each root, found on a walk that stops at a repeat.
    const auto outermost = [&](int root) {
        // With 9 below 7 below 5 and the roots 5 and 9, the walk from 9 passes 7 and ends with
        // outer = 5, so 9 is dropped as a root of its own.
        int outer = root;
        QSet<int> seen{root};
        for (const Item *it = item(item(root)->parentId); it && !seen.contains(it->id);
             it = it->parentId >= 0 ? item(it->parentId) : nullptr) {
            seen.insert(it->id);
            if (rootSet.contains(it->id))
                outer = it->id;
        }
        return outer;
    };
    QList<int> kept;
    for (int root : present) {
        // If 3 and 4 are each other's parent and both are roots, outermost(3) is 4 and
        // outermost(4) is 3, so both are kept. The walk from 3 then takes 4, and the loop below
        // skips 4 as seen.
        const int outer = outermost(root);
        // Roots in a circle of parents lie in each other's branch: each stays, and the walk
        // below takes their items once.
        if (outer == root || outermost(outer) != outer)
            kept.append(root);
    }

    QSet<int> seen;
    for (int root : kept) {
        if (seen.contains(root))
            continue;
        seen.insert(root);
        m_roots.append(root);
        struct Pending
        {
            int id;
            int level;
            int parent;
        };
        QList<Pending> stack{{root, 0, -1}};
        while (!stack.isEmpty()) {
            const Pending p = stack.takeLast();
            // The children remember this index as their parent, so a parent's index is always
            // lower than its children's.
            const int index = int(m_nodes.size());
            m_nodes.append({p.id, m_items[p.id].atpId, p.level, p.parent});
            const QList<int> children = m_children.value(p.id);
            // Pushed last-first, so that the first child is walked next: pre-order.
            for (auto c = children.crbegin(); c != children.crend(); ++c)
                if (!seen.contains(*c)) {
                    // Marked when pushed, not when taken, so that an item cannot wait on the stack
                    // twice.
                    seen.insert(*c);
                    stack.append({*c, p.level + 1, index});
                }
        }
    }
}

QString ExportTree::bezeichnung(const Node &node) const
{
    return m_items.value(node.id).bezeichnung;
}

QStringList ExportTree::levels(int node) const
{
    QStringList descriptions;
    for (int n = node; n >= 0; n = m_nodes[n].parent)
        descriptions.prepend(bezeichnung(m_nodes[n]));
    return descriptions;
}

int ExportTree::branchEnd(int node) const
{
    // In pre-order a branch is the unbroken run of deeper nodes after its top. With the levels 0,
    // 1, 2, 1, 0, branchEnd(1) is 3.
    const int level = m_nodes[node].level;
    int end = node + 1;
    while (end < m_nodes.size() && m_nodes[end].level > level)
        ++end;
    return end;
}

int ExportTree::deepestLevel(const QSet<int> &types) const
{
    int deepest = 0;
    for (const Node &n : m_nodes)
        if (types.contains(n.atpId))
            deepest = std::max(deepest, n.level);
    return deepest;
}
