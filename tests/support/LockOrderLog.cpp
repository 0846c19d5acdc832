#include "LockOrderLog.h"

#include "Db.h"
#include "ObservedTransaction.h"
#include "RowLocks.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <mutex>

namespace {

// The key of a table of the lock order: XyzDaten holds Xyz_Id.
QString keyOf(const QString &table) { return table.left(3) + QStringLiteral("_Id"); }

int placeOf(const QString &table)
{
    const QStringList &order = RowLocks::tableOrder();
    for (int place = 0; place < order.size(); ++place)
        if (order[place].compare(table, Qt::CaseInsensitive) == 0)
            return place;
    return -1;
}

// A statement that takes the rows it finds with lock, from one table: the table and its
// condition.
const QRegularExpression &lockingSelect()
{
    static const QRegularExpression select(
        QStringLiteral("^\\s*select\\s.*?\\sfrom\\s+(\\w+)\\s+(where\\s.*?)?\\s*with\\s+lock\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return select;
}

// The observer's own statements on its connection pass unseen.
thread_local bool observing = false;

struct Row
{
    qint64 seq = 0;
    qint64 tx = 0;
    QString table;
    int id = 0;
    QChar kind;
    // The statement that took the row with lock; empty for a row written.
    QString statement;
};

} // namespace

struct LockOrderLog::Watch
{
    std::unique_ptr<Db> own;
    std::mutex lock;
    QList<Row> locked;

    // Only the statements that take rows with lock: what the others write the log's
    // triggers see.
    void seen(const QString &sql, const QVariantList &params)
    {
        if (observing)
            return;
        const QRegularExpressionMatch select = lockingSelect().match(sql);
        if (!select.hasMatch() || placeOf(select.captured(1)) < 0)
            return;
        observing = true;
        const auto done = qScopeGuard([] { observing = false; });
        // Asked first: the log's own statements below are another transaction's.
        const qint64 tx = observedTransactionNumber();
        std::lock_guard<std::mutex> guard(lock);
        try {
            const qint64 seq = own->value("select gen_id(LOCKLOG_SEQ, 1) from rdb$database").toLongLong();
            // The rows it will lock as they stand committed: rows the transaction added itself
            // are nobody else's.
            const QString table = select.captured(1);
            for (const DbRow &r : own->rows("select " + keyOf(table) + " from " + table + " " + select.captured(2), params))
                locked.append({seq, tx, table, r.at(0).toInt(), u'L', sql.simplified().left(160)});
        } catch (const DbError &) {
            // A statement of another database than the watched one: not this log's.
        }
    }
};

void LockOrderLog::install(Db &db)
{
    db.exec("create table LOCKLOG (LOG_SEQ bigint, LOG_TX bigint, LOG_TABLE varchar(31), LOG_ROW integer, "
            "LOG_KIND char(1))");
    db.exec("create generator LOCKLOG_SEQ");
    // The last of the before triggers: the rows the others lock come first, as the engine
    // takes the row itself only once they ran.
    for (const QString &table : RowLocks::tableOrder()) {
        const QString key = keyOf(table);
        db.exec("create trigger LOCKLOG_" + table + " for " + table
                + " active before insert or update or delete position 32767 as begin "
                  "insert into LOCKLOG (LOG_SEQ, LOG_TX, LOG_TABLE, LOG_ROW, LOG_KIND) values (gen_id(LOCKLOG_SEQ, 1), "
                  "current_transaction, '"
                + table + "', case when deleting then old." + key + " else new." + key
                + " end, case when inserting then 'I' when updating then 'U' else 'D' end); end");
    }
}

QString LockOrderLog::watchedTemplate()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString copy = folder.filePath(QStringLiteral("watched.fdb"));
        if (!QFile::copy(QStringLiteral(VEXA_TEMPLATE_DB), copy))
            qFatal("Template database %s cannot be copied", VEXA_TEMPLATE_DB);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        DbSettings settings;
        settings.designation = copy;
        Db db(settings);
        install(db);
        return copy;
    }();
    return path;
}

LockOrderLog::LockOrderLog(const DbSettings &settings) : m_watch(std::make_shared<Watch>())
{
    m_watch->own = std::make_unique<Db>(settings);
    Db::setStatementObserver([watch = m_watch](const QString &sql, const QVariantList &params) { watch->seen(sql, params); });
}

LockOrderLog::~LockOrderLog() { Db::setStatementObserver({}); }

QStringList LockOrderLog::faults(Db &db) const
{
    QList<Row> rows;
    {
        std::lock_guard<std::mutex> guard(m_watch->lock);
        rows = m_watch->locked;
    }
    observing = true;
    const auto done = qScopeGuard([] { observing = false; });
    for (const DbRow &r : db.rows("select LOG_SEQ, LOG_TX, LOG_TABLE, LOG_ROW, LOG_KIND from LOCKLOG"))
        rows.append({r.at(0).toLongLong(), r.at(1).toLongLong(), r.at(2).toString(), r.at(3).toInt(),
                     r.at(4).toString().at(0)});
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.seq < b.seq; });
    const char *test = QTest::currentTestFunction();
    const QString testName = QString::fromUtf8(test ? test : "")
        + (QTest::currentDataTag() ? "(" + QString::fromUtf8(QTest::currentDataTag()) + ")" : QString());

    QMap<qint64, QList<Row>> byTransaction;
    for (const Row &r : rows)
        if (r.tx > 0)
            byTransaction[r.tx].append(r);
    QStringList found;
    for (const QList<Row> &taken : byTransaction) {
        QSet<QPair<QString, int>> own;
        for (const Row &r : taken)
            if (r.kind == u'I')
                own.insert({r.table.toLower(), r.id});
        QSet<QPair<QString, int>> held;
        std::optional<Row> last;
        for (const Row &r : taken) {
            const QPair<QString, int> row{r.table.toLower(), r.id};
            if (own.contains(row) || held.contains(row))
                continue;
            held.insert(row);
            if (last && std::pair(placeOf(r.table), r.id) < std::pair(placeOf(last->table), last->id)) {
                found << QString("%1: takes %2 %3 after %4 %5%6")
                             .arg(testName, r.table)
                             .arg(r.id)
                             .arg(last->table)
                             .arg(last->id)
                             .arg(r.statement.isEmpty() ? QString(" by a write") : ", in: " + r.statement);
                continue;
            }
            last = r;
        }
    }
    return found;
}

bool LockOrderLog::watchesEveryTestDatabase() { return !qEnvironmentVariableIsEmpty("VEXA_LOCK_ORDER"); }

QStringList &LockOrderLog::processFaults()
{
    static QStringList faults;
    return faults;
}
