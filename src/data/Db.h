#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// A failed database call, with the server's own words and its error codes.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, QList<long> codes = {}, const QString &sql = {});

    // A row that a write points at or changes is gone: "<what> wurde inzwischen von einem
    // anderen Benutzer gelöscht."
    static DbError deletedMeanwhile(const QString &what, QList<long> codes = {}, const QString &sql = {});

    // The connection dropped while a commit was on its way: the changes may or may not
    // be stored. Keeps the codes of the lost connection.
    static DbError outcomeUnknown(const DbError &lost);
    // A value refused before it was sent, for the column it was meant for (empty when the
    // statement does not say), with why.
    static DbError refusedValue(const QString &column, const QString &why, const QString &sql);
    // A number refused by the range of its column: the message names the field as the
    // user knows it, and the range.
    static DbError refusedRange(const QString &column, const QString &refusal, const QString &sql);

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    // The column of a refused value, and why it was refused without the column's name.
    QString field() const { return m_field; }
    QString reason() const { return m_reason; }
    // The message is whole as it stands: it names the field itself.
    bool namesField() const { return m_namesField; }
    QList<long> codes() const { return m_codes; }
    bool hasCode(long code) const { return m_codes.contains(code); }
    // Another user's uncommitted change stood in the way (after the lock timeout).
    bool isLockConflict() const;
    // Another workstation got there first (a deadlock, an update conflict, a key it has
    // just taken): the same work run again sees what it did. A lock held beyond the lock
    // timeout is not such a race.
    bool isLostRace() const;
    // The server went away (restarted, shut down, network gone); the next call attaches again.
    // Such an error, and one of rows another workstation holds, says so in the user's words.
    bool isConnectionLost() const;
    bool isOutcomeUnknown() const { return m_outcomeUnknown; }
    // The failure ended a read (a read-only transaction, a window's read in the background):
    // nothing was being written, so the user is not told that data could not be saved.
    bool isRead() const { return m_read; }
    void setRead() { m_read = true; }

private:
    QString m_message;
    bool m_outcomeUnknown = false;
    bool m_read = false;
    QList<long> m_codes;
    QString m_sql;
    QString m_field;
    QString m_reason;
    bool m_namesField = false;
};

// One fetched row. Columns are found by name without regard to case, as the server
// upper-cases unquoted names.
class DbRow
{
public:
    DbRow() = default;
    DbRow(QSharedPointer<const QHash<QString, int>> index, QVariantList values);

    QVariant value(const QString &column) const;
    QVariant operator[](const QString &column) const { return value(column); }
    QVariant at(int i) const { return m_values.value(i); }
    int size() const { return int(m_values.size()); }
    bool contains(const QString &column) const;
    const QVariantList &values() const { return m_values; }
    // The value moved out of the row, which keeps an empty one: a row copied into something
    // else once then spends no copy on each value.
    QVariant take(int i);

private:
    QSharedPointer<const QHash<QString, int>> m_index;
    QVariantList m_values;
};
using DbRows = QList<DbRow>;

// Rows together with the names of the columns, which a query without rows still has.
struct DbTable
{
    QStringList columns;
    DbRows rows;
};

class Connection;

// The statements of one transaction. Every value is a bound parameter.
class Tx
{
public:
    DbTable table(const QString &sql, const QVariantList &params = {});
    DbRows rows(const QString &sql, const QVariantList &params = {});
    std::optional<DbRow> row(const QString &sql, const QVariantList &params = {});
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant value(const QString &sql, const QVariantList &params = {});
    // Runs a statement that returns no rows and tells how many rows it touched.
    qint64 exec(const QString &sql, const QVariantList &params = {});
    // Inserts one row; the table and column names are the program's or the database's own,
    // every value is bound.
    qint64 insert(const QString &table, const QStringList &columns, const QVariantList &values);
    // Updates the columns of the row with the key; names as with insert(), values bound.
    qint64 update(const QString &table, const QStringList &columns, const QVariantList &values,
                  const QString &keyColumn, const QVariant &key);
    // Next free id of the table from its generator (GEN_ + three-letter prefix + _ID).
    // Rows inserted with ids of their own push the generator past them first. Many ids of
    // one table in one transaction are drawn in growing blocks, one statement a block.
    int nextId(const QString &table);
    // Runs an executable procedure and returns its outputs.
    DbRow call(const QString &procedure, const QVariantList &params = {});
    // Runs a new-id procedure (<PREFIX>_NEU) and returns its outputs Id and Bezeichnung.
    DbRow newId(const QString &procedure) { return call(procedure); }
    // How the server would run the statement: its detailed plan, one step a line.
    QString plan(const QString &sql);

private:
    friend class Db;
    Tx(Connection &connection, void *transaction) : m_connection(connection), m_transaction(transaction) {}
    Connection &m_connection;
    void *m_transaction;
};

struct DbSettings
{
    // A local path opens the file with the embedded engine; host:path or
    // host/port:path goes to a Firebird server.
    QString designation;
    // Empty for the embedded engine; a server takes them from the start-up
    // configuration or from ISC_USER / ISC_PASSWORD.
    QString user;
    QString password;
    int lockTimeoutSeconds = 5;

    static DbSettings fromEnvironment(const QString &designation);
};

// The only way to the database. Read committed with record versions; a write that meets
// another user's uncommitted change waits at most the lock timeout, then fails.
class Db
{
public:
    // The transactions the facade starts: for writing, reading committed rows, reading one
    // moment, and writing what was read at one moment.
    enum class TxMode { Write, Read, Snapshot, SnapshotWrite };

    explicit Db(const DbSettings &settings);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Creates an empty UTF8 database and returns the open connection to it.
    static std::unique_ptr<Db> create(const DbSettings &settings);
    // Ends every connection of this process and stops the embedded engine, waiting at most
    // the given time; connections cannot be used afterwards.
    static void shutdownEngine(int waitMs);

    const DbSettings &settings() const { return m_settings; }

    // Sees every statement before it runs, on any connection: the benchmarks learn from it
    // which SQL a window needs. Empty: none.
    using StatementObserver = std::function<void(const QString &sql, const QVariantList &params)>;
    static void setStatementObserver(StatementObserver observer);

    // Each of these runs in a short transaction of its own: the reads (table, rows, row,
    // value, plan) in a read-only one, which the engine ends without a disk write, and whose
    // failure is a failed read (DbError::isRead).
    DbTable table(const QString &sql, const QVariantList &params = {});
    DbRows rows(const QString &sql, const QVariantList &params = {});
    std::optional<DbRow> row(const QString &sql, const QVariantList &params = {});
    QVariant value(const QString &sql, const QVariantList &params = {});
    qint64 exec(const QString &sql, const QVariantList &params = {});
    int nextId(const QString &table);
    DbRow call(const QString &procedure, const QVariantList &params = {});
    DbRow newId(const QString &procedure) { return call(procedure); }
    QString plan(const QString &sql);

    // Runs fn in one transaction: commits when it returns, rolls back and rethrows when
    // it throws. The program never leaves a transaction open across user input. A call
    // after a lost connection attaches again; a commit cut off by the lost connection
    // throws DbError::outcomeUnknown.
    template <typename F>
    auto transaction(F &&fn) -> decltype(fn(std::declval<Tx &>()))
    {
        return run(fn, TxMode::Write);
    }

    // Runs fn in one read-only transaction, for reads that must see the same moment of the
    // database. A failure is a failed read (DbError::isRead).
    static constexpr int ReadAttempts = 3;
    template <typename F>
    auto reading(F &&fn) -> decltype(fn(std::declval<Tx &>()))
    {
        // A read that met rows another workstation changed under it wrote nothing: read
        // again, it sees what was committed.
        for (int attempt = 1;; ++attempt) {
            try {
                return run(fn, TxMode::Read);
            } catch (DbError &e) {
                if (e.isLostRace() && attempt < ReadAttempts)
                    continue;
                e.setRead();
                throw;
            }
        }
    }

    // Runs fn in one read-only snapshot transaction: every statement sees the database as
    // it stood when fn began, whatever other workstations commit meanwhile; for comparing
    // two sums that every commit changes together. A failure is a failed read.
    //
    // While fn runs, every read of this Db (reading(), table(), rows(), row(), value(),
    // plan(), and a snapshot() inside) runs in that same transaction, so that a window's
    // whole read, however many helpers it calls, sees one moment: kept sums and the rows
    // beside them move together. Writes (transaction(), retrying(), exec()) still run in
    // transactions of their own.
    template <typename F>
    auto snapshot(F &&fn) -> decltype(fn(std::declval<Tx &>()))
    {
        if (m_shared) {
            Tx tx(connection(), m_shared);
            return fn(tx);
        }
        try {
            return run(fn, TxMode::Snapshot);
        } catch (DbError &e) {
            e.setRead();
            throw;
        }
    }

    // Runs fn like transaction(), and runs it again after a short random pause when it
    // lost a race to another workstation or the connection dropped before its commit, for up
    // to about a second (or `budgetMs`) since it began; then the last error is reported. fn
    // must be safe to run again from the start. An operation that works through a whole
    // batch the user chose gets BatchRetryMs: losing a race is contention, not a failure.
    //
    // The time counts whole, the waits for other workstations included. An attempt that
    // waited for another workstation's uncommitted change and lost once that one committed
    // has spent its time waiting, not racing: the budget does not count that wait, as long as
    // the lock timeout has not passed since the start. An attempt after the first waits for another workstation's rows
    // only as long as is left of that (at least a second), so that a window's save or delete
    // answers within the lock timeout and one attempt's own work whatever other workstations
    // hold. A wait that ended in its lock timeout (the other side still held its rows) is
    // refused at once: running it again would only wait once more.
    //
    // Operations that lock rows of several tables take them in one fixed order, so that
    // two of them never wait for each other: KonDaten, MabDaten, ArtDaten, LagDaten,
    // LasDaten, AgrDaten, WatDaten, WerDaten, WalDaten, ErsDaten, AbsDaten, BstDaten,
    // BatDaten; rows of one table by ascending id. A transaction that writes several rows
    // keeps it whatever order it writes them in: before its first write it takes every row
    // it will write or lock, its triggers' locks included, with RowLocks (RowLocks.h), which
    // locks them table by table in this order and each table's rows by ascending id; the
    // statements that follow then wait for no row of the list. The kept-sum triggers follow it (see
    // db/schema/097_kept_sums.sql): a key's row locks, after itself, the rows of its
    // amounts (a cost-centre change of an item its tasks, then its orders; a price or
    // supplier change of an article its planned parts' tasks, then its used parts; a
    // completed or reopened order its parts), and an amount new to its key locks the key's
    // row before its own (a done order its item, a task its item, a planned part its
    // articles then its tasks, a part of a done order its article then its order).
    static constexpr int RetryMs = 1000;
    static constexpr int BatchRetryMs = 8000;
    template <typename F>
    auto retrying(F &&fn, int budgetMs = RetryMs) -> decltype(fn(std::declval<Tx &>()))
    {
        RetryBudget budget(budgetMs, m_settings.lockTimeoutSeconds);
        for (;;) {
            try {
                return run(fn, TxMode::Write, budget.startAttempt());
            } catch (const DbError &e) {
                if (!budget.pauseBeforeRetry(e))
                    throw;
            }
        }
    }

    // Runs fn like retrying(), in a writing snapshot transaction: every statement sees the
    // database as it stood when fn began, and what fn writes by it commits with it; for a repair
    // that writes what it computed from two sums that every commit changes together. A row it
    // changes that another transaction changed meanwhile is an update conflict: fn runs again.
    template <typename F>
    auto snapshotWriting(F &&fn, int budgetMs = BatchRetryMs) -> decltype(fn(std::declval<Tx &>()))
    {
        RetryBudget budget(budgetMs, m_settings.lockTimeoutSeconds);
        for (;;) {
            try {
                return run(fn, TxMode::SnapshotWrite, budget.startAttempt());
            } catch (const DbError &e) {
                if (!budget.pauseBeforeRetry(e))
                    throw;
            }
        }
    }

private:
    // The time left for running a transaction again, and the pause before each attempt.
    class RetryBudget
    {
    public:
        RetryBudget(int budgetMs, int lockTimeoutSeconds);
        // How long the attempt that starts may wait for another workstation's rows: 0 for the
        // first (the lock timeout), then what is left of the bound rounded up to seconds, at least one.
        int startAttempt();
        // Waits a random moment and returns true when `e` is worth another attempt and
        // time is left.
        bool pauseBeforeRetry(const DbError &e);

    private:
        qint64 m_attemptStarted;
        // Until when a lost race runs again: the budget, pushed on by the waits for other
        // workstations up to the bound, the lock timeout or the budget when longer.
        qint64 m_deadline;
        qint64 m_bound;
        int m_attempts = 0;
    };

    // One transaction of the mode around fn.
    // `waitSeconds`: the lock timeout of a writing transaction when shorter than the
    // connection's; 0 for the connection's.
    template <typename F>
    auto run(F &fn, TxMode mode, int waitSeconds = 0) -> decltype(fn(std::declval<Tx &>()))
    {
        using R = decltype(fn(std::declval<Tx &>()));
        if (mode == TxMode::Read && m_shared) {
            Tx tx(connection(), m_shared);
            return fn(tx);
        }
        void *tr = begin(mode, waitSeconds);
        Tx tx(connection(), tr);
        // The snapshot's transaction is shared with the reads fn makes through this Db.
        struct Sharing
        {
            void *&shared;
            bool on;
            ~Sharing()
            {
                if (on)
                    shared = nullptr;
            }
        } sharing{m_shared, mode == TxMode::Snapshot};
        if (sharing.on)
            m_shared = tr;
        try {
            if constexpr (std::is_void_v<R>) {
                fn(tx);
                commit(tr);
            } else {
                R result = fn(tx);
                commit(tr);
                return result;
            }
        } catch (...) {
            rollback(tr);
            throw;
        }
    }

    Db(const DbSettings &settings, bool create);
    void *begin(TxMode mode, int waitSeconds = 0);
    void commit(void *transaction);
    void rollback(void *transaction) noexcept;
    Connection &connection();

    DbSettings m_settings;
    std::unique_ptr<Connection> m_connection;
    // The open snapshot's transaction while snapshot() runs, null otherwise.
    void *m_shared = nullptr;
};

QString generatorOf(const QString &table);

// A table's or an index's name as a statement names it, quoted: names, unlike values, cannot be
// bound, so a name read from the catalogue is quoted whole, any quote in it doubled.
QString quotedName(const QString &name);

// Whether a value is stored as NULL: an empty QVariant, and a cleared date or time (a null
// QDate, QTime or QDateTime) as a form hands it over.
bool isNullValue(const QVariant &v);
