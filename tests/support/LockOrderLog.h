#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Db;
struct DbSettings;

// Records, in the database it watches, every row of the lock order's tables that a transaction
// writes or takes with lock, in the order the engine takes them, and finds the transactions that
// took a row out of the order (tables in their order, rows of one table by ascending id): two of
// them may wait for each other. Rows a transaction inserted itself are nobody else's and
// count as none.
//
// Writes and deletes, those of triggers included, are logged by triggers of the log's own; rows
// taken with lock (which fire no trigger) are seen by the statement observer and logged from a
// connection of the log's own, with a number of the same sequence. Such rows count to the
// transaction of the next row written. One log watches at a time: the statement observer is
// the process's one.
class LockOrderLog
{
public:
    // Installs the log's table and triggers into the database, through `db`, and starts watching.
    LockOrderLog(Db &db, const DbSettings &settings);
    ~LockOrderLog();
    LockOrderLog(const LockOrderLog &) = delete;
    LockOrderLog &operator=(const LockOrderLog &) = delete;

    // Each transaction that took a row out of the order since the log began: which row after
    // which, with the statement that took it.
    QStringList faults(Db &db) const;

    // Whether the tests of this process check the lock order of every database they copy
    // (VEXA_LOCK_ORDER set).
    static bool watchesEveryTestDatabase();
    // The faults found by the logs of this process so far; the test run fails on them.
    static QStringList &processFaults();

private:
    struct Watch;
    std::shared_ptr<Watch> m_watch;
};
