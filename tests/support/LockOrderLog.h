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
// the program takes with lock (which fire no trigger) are seen by the statement observer, with
// their transaction, and logged from a connection of the log's own, with a number of the same
// sequence. The rows the schema's own triggers take with lock it does not see: Db.h names them.
// One log watches at a time: the statement observer is the process's one.
class LockOrderLog
{
public:
    // Starts watching the database, which holds the log's table and triggers.
    explicit LockOrderLog(const DbSettings &settings);
    ~LockOrderLog();
    LockOrderLog(const LockOrderLog &) = delete;
    LockOrderLog &operator=(const LockOrderLog &) = delete;

    // Each row a transaction took out of the order since the log began, after which row, with
    // the test case and the statement that took it with lock.
    QStringList faults(Db &db) const;

    // Installs the log's table and triggers into the database.
    static void install(Db &db);
    // A copy of the template database with the log installed, made once for the process.
    static QString watchedTemplate();

    // Whether the tests of this process check the lock order of every database they copy
    // (VEXA_LOCK_ORDER set).
    static bool watchesEveryTestDatabase();
    // The faults found by the logs of this process so far; the test run fails on them.
    static QStringList &processFaults();

private:
    struct Watch;
    std::shared_ptr<Watch> m_watch;
};
