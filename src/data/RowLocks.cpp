/*
 * Gathers row ids by their table's place in tableOrder() and locks them together. The add calls
 * and addFound only fill m_rows, and nothing is locked until take walks it. A table outside the
 * order throws std::logic_error wherever its place is looked up.
 */
#include "RowLocks.h"

#include "Db.h"

#include <algorithm>
#include <stdexcept>

namespace {

int placeOf(const QString &table)
{
    const QStringList &order = RowLocks::tableOrder();
    for (int place = 0; place < order.size(); ++place)
        if (order[place].compare(table, Qt::CaseInsensitive) == 0)
            return place;
    throw std::logic_error("no place in the lock order: " + table.toStdString());
}

// The key of a table of the lock order: XyzDaten holds Xyz_Id.
QString keyOf(const QString &table) { return table.left(3) + QStringLiteral("_Id"); }

} // namespace

const QStringList &RowLocks::tableOrder()
{
    static const QStringList order{"KonDaten", "MabDaten", "ArtDaten", "LagDaten", "LasDaten", "AgrDaten", "WatDaten",
                                   "WerDaten", "WalDaten", "ErsDaten", "AbsDaten", "BstDaten", "BatDaten"};
    return order;
}

RowLocks &RowLocks::add(const QString &table, int id)
{
    // Looked up before the id is tested, so an unknown table throws even with an id of 0.
    const int place = placeOf(table);
    if (id > 0)
        m_rows[place].insert(id);
    return *this;
}

RowLocks &RowLocks::add(const QString &table, const QList<int> &ids)
{
    for (const int id : ids)
        add(table, id);
    return *this;
}

RowLocks &RowLocks::addFound(Tx &tx, const QString &table, const QString &sql, const QList<QVariant> &params)
{
    // A null in the first column converts to 0, which add leaves out.
    for (const DbRow &r : tx.rows(sql, params))
        add(table, r.at(0).toInt());
    return *this;
}

RowLocks &RowLocks::add(const RowLocks &other)
{
    // The sets drop duplicates, so a row named by both sides is locked by one statement.
    for (auto it = other.m_rows.cbegin(); it != other.m_rows.cend(); ++it)
        m_rows[it.key()].unite(it.value());
    return *this;
}

QList<int> RowLocks::ids(const QString &table) const
{
    // A table without rows yields an empty list.
    const QSet<int> set = m_rows.value(placeOf(table));
    QList<int> ids(set.begin(), set.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

void RowLocks::take(Tx &tx) const
{
    // QMap iterates by ascending key, and the key is the place in the order; an unsorted container
    // here would break the lock order.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const QString &table = tableOrder().at(it.key());
        const QString key = keyOf(table);
        // Names are the program's own; every id is bound.
        const QString sql = "select " + key + " from " + table + " where " + key + " = ? with lock";
        for (const int id : ids(table))
            tx.rows(sql, {id});
    }
}
