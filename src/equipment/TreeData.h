#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class Db;

// What a read of items carries beside each item's ids, numbers and type: a printout of a
// branch needs neither the type icons nor, in caption order, the manual positions.
struct TreeItemParts
{
    bool icons = true;
    bool positions = true;
};

// One item of the equipment register as the tree shows it.
struct TreeItem
{
    int id = 0;
    int parentId = 0;
    QString benAdr;
    QString bezeichnung;
    int atpId = -1; // -1: no type
    int icon = 0;   // the type's icon; 0 without type or icon
    int pos = 0;    // manual order position; 0 without one
    bool hasChildren = false; // shown children of its own; read by children() only
};

// Reads the equipment register a level at a time, by condition, so that opening and
// expanding the tree cost the same on a register of any size. Every value is bound.
class TreeData
{
public:
    explicit TreeData(Db &db) : m_db(db) {}

    // Excluded equipment types: their items and everything below them are not read.
    void setTypeFilter(const QList<int> &excludedTypes) { m_excluded = excludedTypes; }
    const QList<int> &typeFilter() const { return m_excluded; }

    // System parameter 105 "1": siblings in the manual order of IdxDaten.
    bool manualOrder();
    std::optional<TreeItem> root();
    // The shown children of parentId, each knowing whether it has shown children itself.
    QList<TreeItem> children(int parentId);
    // The ancestors of an item from the root down to its parent; nullopt when the item is
    // missing, a parent row is missing or the parents run in a circle.
    std::optional<QList<int>> ancestors(int agrId);
    // The branch of an item in pre-order, the item first, regardless of the type filter.
    // An item met twice (parents running in a circle) is not walked again. Parts not read
    // stay 0 in every item.
    QList<TreeItem> branch(int agrId, TreeItemParts parts = {});
    // Numbers the given siblings 1..n in IdxDaten, in one transaction.
    void saveOrder(const QList<int> &childIds);
    // The type icons of the given items (0 without type or icon); items gone are missing.
    QHash<int, int> icons(const QList<int> &agrIds);
    int itemCount();
    bool exists(int agrId);

private:
    QString filterCondition(QVariantList &params, const QString &column = QStringLiteral("a.Agr_AtpId")) const;

    Db &m_db;
    QList<int> m_excluded;
};
