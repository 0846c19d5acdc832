#pragma once

#include "Db.h"
#include "KeptSums.h"
#include "LockOrderLog.h"

#include <QTemporaryDir>

#include <memory>

// A private copy of the template database in a temporary folder, open for one test case.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    DbSettings settings() const;
    Db &db() { return *m_db; }
    // A second, independent connection to the same file (another workstation).
    std::unique_ptr<Db> connect() const;
    // Closes the fixture's own connection, so that only the program's connections remain.
    void disconnect() { m_db.reset(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Db> m_db;
    // Watches the lock order of every transaction the case runs, where the tests ask for it.
    std::unique_ptr<LockOrderLog> m_lockOrder;
};

// A private copy of the demo database in the folder, writable; its path, empty when it
// cannot be copied.
QString copyOfDemoDatabase(const QTemporaryDir &dir);

// Inserts a row with the next id of the table's generator (key column: the table's prefix
// + "_Id") and the given columns; returns the id.
int insertRow(Db &db, const QString &table, const QStringList &columns, const QVariantList &values);

// The groups (keys and day) of a kept-sum table that hold more than one row: none once it
// is folded.
int keptGroupsOfManyRows(Db &db, const KeptSumTable &table);

// Writes a number past the range the program keeps to into a column of the row with the id,
// as an outside tool (a counter collector, an import) does, which the program's own writes
// refuse.
void writePastTheRange(Db &db, const QString &table, const QString &column, int id, double value);
