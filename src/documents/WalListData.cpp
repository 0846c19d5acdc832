#include "WalListData.h"

#include <QStringList>

namespace {

constexpr int Chunk = 500;

template <typename F>
void forChunks(const QList<int> &ids, F &&f)
{
    for (qsizetype from = 0; from < ids.size(); from += Chunk) {
        const QList<int> part = ids.mid(from, Chunk);
        QStringList marks;
        QVariantList params;
        for (const int id : part) {
            marks << QStringLiteral("?");
            params << id;
        }
        f(marks.join(u','), params);
    }
}

} // namespace

QHash<int, DbRow> rowsByIds(Db &db, const QString &select, const QString &idColumn, const QList<int> &ids)
{
    QHash<int, DbRow> rows;
    forChunks(ids, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : db.rows(select + QStringLiteral(" where ") + idColumn + QStringLiteral(" in (") + marks + u')', params))
            rows.insert(r.value(idColumn.section(u'.', -1)).toInt(), r);
    });
    return rows;
}

QHash<int, QList<ListInstruction>> instructionsOf(Db &db, const QList<int> &walIds)
{
    QHash<int, QList<ListInstruction>> result;
    forChunks(walIds, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : db.rows(QStringLiteral("select Wla_WalId, Wla_Nummer, Wla_Bezeichnung from WlaDaten "
                                                     "where Wla_WalId in (") + marks
                                          + QStringLiteral(") order by Wla_WalId, Wla_Nummer, Wla_Bezeichnung"),
                                      params))
            result[r.at(0).toInt()].append({r.at(1), r.at(2).toString()});
    });
    return result;
}

QString instructionLabel(const ListInstruction &instruction, int place, const QString &separator)
{
    const QString nummer = instruction.nummer.isNull() ? QString() : instruction.nummer.toString();
    return (nummer.isEmpty() ? QString::number(place) : nummer) + separator;
}
