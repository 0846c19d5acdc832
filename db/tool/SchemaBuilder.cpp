/*
 * Runs the SQL scripts of a folder against a Firebird database, in file name order, and refreshes
 * index statistics. Scripts are run either all together or only where they create a wanted table
 * or view. Both ways end in runScript, which splits the text and groups neighbouring data
 * statements into transactions. A script may therefore build on those whose names sort before it.
 */
#include "SchemaBuilder.h"

#include "Db.h"
#include "SqlScript.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

bool isDataStatement(const QString &statement)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE|MERGE|EXECUTE\s+BLOCK)\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

QStringList upper(const QStringList &names)
{
    QStringList result;
    for (const QString &n : names)
        result << n.toUpper();
    return result;
}

} // namespace

QStringList SchemaBuilder::createdRelations(const QString &script)
{
    // The name is taken as an unquoted word and upper-cased, as Firebird stores such names:
    // "recreate view v_open as ..." gives V_OPEN. CREATE OR ALTER VIEW does not match.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(?:RE)?CREATE\s+(?:TABLE|VIEW)\s+(\w+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString &statement : splitSqlScript(script))
        if (const QRegularExpressionMatch m = re.match(statement); m.hasMatch())
            names << m.captured(1).toUpper();
    return names;
}

// Works in two passes: every script is read and checked before the first one runs, so a refusal
// leaves the database unchanged. A wanted relation that no script creates is passed over without
// an error.
QStringList SchemaBuilder::runScriptsCreating(const QString &folder, const QStringList &relations)
{
    const QStringList wanted = upper(relations);
    QStringList existing;
    for (const DbRow &r : m_db.rows(QStringLiteral("select trim(rdb$relation_name) from rdb$relations")))
        existing << r.at(0).toString().toUpper();
    const QDir dir(folder);
    QList<std::pair<QString, QString>> scripts;
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw DbError("Skript " + name + " kann nicht gelesen werden.");
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList created = createdRelations(text);
        bool needed = false;
        QStringList present;
        for (const QString &r : created) {
            needed = needed || wanted.contains(r);
            if (existing.contains(r))
                present << r;
        }
        if (!needed)
            continue;
        // One existing relation is enough to refuse a needed script, even if it is not the wanted
        // one: with A present and B wanted, a script creating both throws.
        if (!present.isEmpty())
            throw DbError(QStringLiteral("Die Datenbank hat schon %1, aber nicht alles, was %2 anlegt; sie ist weder alt "
                                         "noch neu und wird nicht ergänzt.")
                              .arg(present.join(QStringLiteral(", ")), name));
        scripts << std::pair{name, text};
    }
    QStringList run;
    for (const auto &[name, text] : scripts) {
        runScript(name, text);
        run << name;
    }
    return run;
}

void SchemaBuilder::runFolder(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw DbError("Skript " + name + " kann nicht gelesen werden.");
        runScript(name, QString::fromUtf8(file.readAll()));
    }
}

void SchemaBuilder::runScript(const QString &name, const QString &text)
{
    const QStringList statements = splitSqlScript(text);
    qsizetype i = 0;
    try {
        while (i < statements.size()) {
            if (!isDataStatement(statements[i])) {
                m_db.exec(statements[i]);
                ++i;
                continue;
            }
            m_db.transaction([&](Tx &tx) {
                // The index is captured by reference, so the outer loop resumes after the last
                // statement run here. CREATE, INSERT, INSERT, CREATE becomes one exec, one
                // transaction of two inserts, then another exec.
                for (; i < statements.size() && isDataStatement(statements[i]); ++i)
                    tx.exec(statements[i]);
            });
        }
    } catch (const DbError &e) {
        throw DbError(name + ": " + e.message() + "\n" + e.sql(), e.codes(), e.sql());
    }
}

// Firebird does not keep index selectivity current as rows change, so the optimizer may plan with
// old values after a bulk load until this has run.
int SchemaBuilder::computeIndexStatistics()
{
    const DbRows indexes =
        m_db.rows(QStringLiteral("select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0"));
    for (const DbRow &index : indexes)
        m_db.exec("set statistics index " + quotedName(index.at(0).toString()));
    return int(indexes.size());
}
