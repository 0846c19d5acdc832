#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

class Tx;

// The rows a transaction that writes several rows will write or lock, its triggers' locks
// included, taken before its first write in the program's one lock order (see Db::retrying):
// table by table in that order, each table's rows by ascending id, one row a statement so
// that the engine cannot take them in an order of its own. A row locked again later in the
// same transaction costs nothing; a row deleted meanwhile is passed over.
class RowLocks
{
public:
    // The tables of the lock order, first to last.
    static const QStringList &tableOrder();

    // Rows of a table of the lock order, by id; ids of 0 or less are left out.
    RowLocks &add(const QString &table, int id);
    RowLocks &add(const QString &table, const QList<int> &ids);
    // The rows of the table that the statement (its first column) finds now, without a lock:
    // rows another workstation adds meanwhile are locked by the statement that meets them.
    RowLocks &addFound(Tx &tx, const QString &table, const QString &sql, const QList<QVariant> &params);
    RowLocks &add(const RowLocks &other);

    void take(Tx &tx) const;
    bool isEmpty() const { return m_rows.isEmpty(); }
    QList<int> ids(const QString &table) const;

private:
    // By the table's place in the lock order.
    QMap<int, QSet<int>> m_rows;
};
