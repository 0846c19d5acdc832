#include "TestDatabase.h"

#include "KeptSums.h"

#include <QFile>

namespace {
// One database's lock order is watched at a time: the statement observer is the process's one.
bool watching = false;
}

TestDatabase::TestDatabase()
{
    m_path = m_dir.filePath(QStringLiteral("vexa.fdb"));
    const bool watched = LockOrderLog::watchesEveryTestDatabase() && !watching;
    const QString from = watched ? LockOrderLog::watchedTemplate() : QStringLiteral(VEXA_TEMPLATE_DB);
    if (!QFile::copy(from, m_path))
        qFatal("Template database %s cannot be copied", qPrintable(from));
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_db = connect();
    if (watched) {
        m_lockOrder = std::make_unique<LockOrderLog>(settings());
        watching = true;
    }
}

TestDatabase::~TestDatabase()
{
    if (m_lockOrder) {
        KeptSums::waitForFolds();
        const QStringList faults = m_lockOrder->faults(*connect());
        m_lockOrder.reset();
        watching = false;
        for (const QString &fault : faults)
            qCritical("Lock order: %s", qPrintable(fault));
        LockOrderLog::processFaults() << faults;
    }
    // A read of the case may have asked for a fold on a connection of its own; the file goes
    // with the case.
    KeptSums::waitForFolds();
}

// The program's own lock wait: a shorter one would refuse, on a busy machine, what the
// program's workstations wait for.
DbSettings TestDatabase::settings() const
{
    DbSettings s;
    s.designation = m_path;
    return s;
}

std::unique_ptr<Db> TestDatabase::connect() const
{
    return std::make_unique<Db>(settings());
}

QString copyOfDemoDatabase(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("demo.fdb"));
    if (!QFile::copy(QStringLiteral(VEXA_DEMO_DB), path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

int insertRow(Db &db, const QString &table, const QStringList &columns, const QVariantList &values)
{
    const int id = db.nextId(table);
    QStringList marks{"?"};
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << "?";
    db.exec("insert into " + table + " (" + table.left(3) + "_Id, " + columns.join(", ") + ") values ("
                + marks.join(", ") + ")",
            QVariantList{id} + values);
    return id;
}

int keptGroupsOfManyRows(Db &db, const KeptSumTable &table)
{
    const QString group = (table.keys + QStringList{table.day}).join(QStringLiteral(", "));
    return db.value("select count(*) from (select " + group + " from " + table.table + " group by " + group
                    + " having count(*) > 1)")
        .toInt();
}

void writePastTheRange(Db &db, const QString &table, const QString &column, int id, double value)
{
    // Cast, the value is no longer simply the column's: the range of the column is not applied.
    db.exec("update " + table + " set " + column + " = cast(? as double precision) where " + table.left(3) + "_Id = ?",
            {value, id});
}
