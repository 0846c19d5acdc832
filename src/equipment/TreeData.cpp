#include "TreeData.h"

#include "Db.h"
#include "SqlInList.h"
#include "TreeRules.h"

#include <QSet>

#include <algorithm>

namespace {

// The columns of itemColumns by position: a branch has thousands of rows, and a column found
// by its name costs a hash look-up of a copied name for every value.
TreeItem itemOf(const DbRow &r, TreeItemParts parts = {})
{
    TreeItem item;
    item.id = r.at(0).toInt();
    item.parentId = r.at(1).toInt();
    item.benAdr = r.at(2).toString();
    item.bezeichnung = r.at(3).toString();
    const QVariant atp = r.at(4);
    item.atpId = atp.isNull() ? -1 : atp.toInt();
    int next = 5;
    if (parts.icons)
        item.icon = r.at(next++).toInt();
    if (parts.positions && r.size() > next)
        item.pos = r.at(next).toInt();
    return item;
}

// The select list and the joins for the parts; the items are "a".
QString itemColumns(TreeItemParts parts)
{
    QString sql = QStringLiteral("select a.Agr_Id, a.Agr_ParentId, a.Agr_BenAdr, a.Agr_Bezeichnung, a.Agr_AtpId");
    if (parts.icons)
        sql += QStringLiteral(", t.Atp_Icon");
    if (parts.positions)
        sql += QStringLiteral(", i.Idx_Pos");
    return sql;
}

QString itemJoins(TreeItemParts parts)
{
    QString sql;
    if (parts.icons)
        sql += QStringLiteral(" left join AtpDaten t on t.Atp_Id = a.Agr_AtpId");
    if (parts.positions)
        sql += QStringLiteral(" left join IdxDaten i on i.Idx_AgrId = a.Agr_Id");
    return sql;
}

const QString ItemColumns = itemColumns({.icons = true, .positions = false}) + QLatin1Char(' ');

} // namespace

bool TreeData::manualOrder()
{
    return m_db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {105}).toString() == QLatin1String("1");
}

QString TreeData::filterCondition(QVariantList &params, const QString &column) const
{
    if (m_excluded.isEmpty())
        return {};
    for (int type : m_excluded)
        params.append(type);
    // An item without a type is of no excluded type.
    return QStringLiteral(" and (%1 is null or %1 not in (%2))").arg(column, sqlMarks(m_excluded.size()));
}

std::optional<TreeItem> TreeData::root()
{
    const auto r = m_db.row(ItemColumns + "from AgrDaten a left join AtpDaten t on t.Atp_Id = a.Agr_AtpId "
                                          "where a.Agr_ParentId < ? order by a.Agr_Id",
                            {KeinParent});
    return r ? std::optional<TreeItem>(itemOf(*r)) : std::nullopt;
}

QList<TreeItem> TreeData::children(int parentId)
{
    // Each child's first shown child answers whether it has any: counting them all would read
    // every grandchild, a level that grows with the site while the tree shows only the children.
    QVariantList params;
    const QString grandchildFilter = filterCondition(params, QStringLiteral("g.Agr_AtpId"));
    params.append(parentId);
    const QString filter = filterCondition(params);
    const DbRows rows = m_db.rows(ItemColumns + ", i.Idx_Pos, exists (select g.Agr_Id from AgrDaten g "
                                                "where g.Agr_ParentId = a.Agr_Id" + grandchildFilter + ") "
                                                "from AgrDaten a "
                                                "left join AtpDaten t on t.Atp_Id = a.Agr_AtpId "
                                                "left join IdxDaten i on i.Idx_AgrId = a.Agr_Id "
                                                "where a.Agr_ParentId = ?" + filter,
                                  params);
    QList<TreeItem> items;
    items.reserve(rows.size());
    for (const DbRow &r : rows) {
        TreeItem item = itemOf(r);
        item.hasChildren = r.at(r.size() - 1).toBool();
        items.append(item);
    }
    return items;
}

std::optional<QList<int>> TreeData::ancestors(int agrId)
{
    auto parentOf = [this](int id) -> std::optional<int> {
        const QVariant parent = m_db.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {id});
        return parent.isValid() ? std::optional<int>(parent.isNull() ? -1 : parent.toInt()) : std::nullopt;
    };
    auto parent = parentOf(agrId);
    if (!parent)
        return std::nullopt;
    QList<int> chain;
    QSet<int> seen{agrId};
    while (*parent >= 0) {
        if (seen.contains(*parent))
            return std::nullopt;
        seen.insert(*parent);
        chain.prepend(*parent);
        parent = parentOf(*parent);
        if (!parent)
            return std::nullopt;
    }
    return chain;
}

QList<TreeItem> TreeData::branch(int agrId, TreeItemParts parts)
{
    const QString columns = itemColumns(parts);
    const QString joins = itemJoins(parts);
    const auto top = m_db.row(columns + " from AgrDaten a" + joins + " where a.Agr_Id = ?", {agrId});
    if (!top)
        return {};
    // One read either way. The branch of a top item is the register below it, which one scan
    // of the table reads faster than a walk from each item to its children; any other branch
    // is walked down by parent in the server. Parents that run in a circle in a damaged
    // register lead back to the item itself, where the walk stops.
    const TreeItem first = itemOf(*top, parts);
    const DbRows rows = first.parentId < KeinParent
        ? m_db.rows(columns + " from AgrDaten a" + joins)
        : m_db.rows("with recursive Zweig (Agr_Id) as (select Agr_Id from AgrDaten where Agr_Id = ?"
                    " union all select c.Agr_Id from AgrDaten c join Zweig z on c.Agr_ParentId = z.Agr_Id"
                    " where c.Agr_Id <> ?) "
                        + columns + " from Zweig z join AgrDaten a on a.Agr_Id = z.Agr_Id" + joins,
                    {agrId, agrId});
    QHash<int, QList<TreeItem>> childrenOf;
    for (const DbRow &r : rows) {
        const TreeItem item = itemOf(r, parts);
        if (item.id != agrId)
            childrenOf[item.parentId].append(item);
    }
    for (QList<TreeItem> &kids : childrenOf)
        std::sort(kids.begin(), kids.end(), [](const TreeItem &a, const TreeItem &b) { return a.id < b.id; });
    QList<TreeItem> ordered;
    ordered.reserve(rows.size());
    QList<TreeItem> pending{first};
    while (!pending.isEmpty()) {
        const TreeItem item = pending.takeLast();
        ordered.append(item);
        const QList<TreeItem> kids = childrenOf.value(item.id);
        // Pushed last-first, so that the first child is walked next: pre-order.
        for (auto k = kids.crbegin(); k != kids.crend(); ++k)
            pending.append(*k);
    }
    return ordered;
}

void TreeData::saveOrder(const QList<int> &childIds)
{
    m_db.transaction([&](Tx &tx) {
        for (int n = 0; n < childIds.size(); ++n) {
            const int id = childIds[n];
            const QVariant pos = tx.value("select Idx_Pos from IdxDaten where Idx_AgrId = ?", {id});
            if (!pos.isValid())
                tx.exec("insert into IdxDaten (Idx_Id, Idx_AgrId, Idx_Pos) values (?, ?, ?)", {id, id, n + 1});
            else if (pos.isNull() || pos.toInt() != n + 1)
                tx.exec("update IdxDaten set Idx_Pos = ? where Idx_AgrId = ?", {n + 1, id});
        }
    });
}

QHash<int, int> TreeData::icons(const QList<int> &agrIds)
{
    // The loaded nodes only, a few hundred ids at a time: never the whole register.
    QHash<int, int> icons;
    forIdPortions(agrIds, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : m_db.rows("select a.Agr_Id, t.Atp_Icon from AgrDaten a "
                                        "left join AtpDaten t on t.Atp_Id = a.Agr_AtpId where a.Agr_Id in ("
                                            + marks + ")",
                                        params))
            icons.insert(r.at(0).toInt(), r.at(1).toInt());
    });
    return icons;
}

int TreeData::itemCount()
{
    return m_db.value("select count(Agr_Id) from AgrDaten").toInt();
}

bool TreeData::exists(int agrId)
{
    return m_db.value("select 1 from AgrDaten where Agr_Id = ?", {agrId}).isValid();
}
