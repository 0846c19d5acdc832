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

} // namespace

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
                for (; i < statements.size() && isDataStatement(statements[i]); ++i)
                    tx.exec(statements[i]);
            });
        }
    } catch (const DbError &e) {
        throw DbError(name + ": " + e.message() + "\n" + e.sql(), e.codes(), e.sql());
    }
}

int SchemaBuilder::computeIndexStatistics()
{
    const DbRows indexes =
        m_db.rows(QStringLiteral("select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0"));
    for (const DbRow &index : indexes)
        m_db.exec("set statistics index " + quotedName(index.at(0).toString()));
    return int(indexes.size());
}
