/*
 * Turns the AtlDaten rows of a type into a list whose index is the position, and writes such a
 * list back. Gaps between positions become blank lines on loading and are skipped on saving, so
 * blanks are never stored. The atlId of a line links it to its row and decides between update and
 * insert.
 */
#include "TypeLines.h"

#include "Db.h"

#include <QHash>

QString TypeLine::shownName() const
{
    return isTitle() || isGroup ? name : QStringLiteral("    ") + name;
}

GridRow TypeLine::gridRow() const
{
    GridRow row{isBlank() ? QString() : shownName(), unit, isBlank() ? QString() : groupName,
                isBlank() ? QString() : QString::number(tedId), atlId ? QString::number(atlId) : QString()};
    if (!isBlank() && isTitle())
        row.styles[0].underline = true;
    return row;
}

QString TypeLines::groupText(const QVariant &grpId, const QHash<int, QString> &groups)
{
    if (grpId.isNull() || grpId.toInt() == 0)
        return QStringLiteral("--");
    // An id that is set but not among the loaded groups gives "keine", so the caller must pass the
    // complete group list.
    return groups.value(grpId.toInt(), QStringLiteral("keine"));
}

QList<TypeLine> TypeLines::load(int atpId)
{
    QHash<int, QString> groups;
    for (const DbRow &g : m_db.rows("select Ted_Id, Ted_Bezeichnung from TedDaten where Ted_Grp = ?", {true}))
        groups.insert(g.at(0).toInt(), g.at(1).toString());
    const DbRows rows = m_db.rows("select Atl_Id, Atl_GPos, Ted_Id, Ted_Bezeichnung, Ted_Einheit, Ted_GrpId, Ted_Grp "
                                  "from AtlDaten join TedDaten on Atl_TedId = Ted_Id where Atl_AtpId = ?",
                                  {atpId});
    int last = -1;
    for (const DbRow &r : rows)
        last = std::max(last, r.value("Atl_GPos").toInt());
    // Rows at positions 0 and 3 give four lines with 1 and 2 blank; without rows last stays -1 and
    // one blank line remains.
    QList<TypeLine> lines(std::max(last + 1, 1));
    for (const DbRow &r : rows) {
        const int pos = r.value("Atl_GPos").toInt();
        if (pos < 0)
            continue;
        TypeLine &line = lines[pos];
        line.atlId = r.value("Atl_Id").toInt();
        line.tedId = r.value("Ted_Id").toInt();
        line.name = r.value("Ted_Bezeichnung").toString();
        line.unit = r.value("Ted_Einheit").toString();
        line.isGroup = r.value("Ted_Grp").toBool();
        line.groupName = groupText(r.value("Ted_GrpId"), groups);
    }
    return lines;
}

void TypeLines::save(int atpId, QList<TypeLine> &lines)
{
    // New ids are kept apart until the transaction has succeeded. Stored into the lines earlier,
    // they would survive a rollback, and the next save would take those lines for written ones and
    // skip them.
    QList<int> newIds(lines.size(), 0);
    m_db.transaction([&](Tx &tx) {
        QHash<int, std::pair<int, int>> written; // Atl_Id -> (Atl_TedId, Atl_GPos)
        for (const DbRow &r : tx.rows("select Atl_Id, Atl_TedId, Atl_GPos from AtlDaten where Atl_AtpId = ?", {atpId}))
            written.insert(r.at(0).toInt(), {r.at(1).toInt(), r.at(2).toInt()});
        for (int pos = 0; pos < lines.size(); ++pos) {
            const TypeLine &line = lines[pos];
            // Blanking a line deletes nothing here; a written row leaves the table through
            // removeLine.
            if (line.isBlank())
                continue;
            if (line.atlId != 0) {
                const auto it = written.constFind(line.atlId);
                if (it == written.constEnd() || (it->first == line.tedId && it->second == pos))
                    continue;
                tx.exec("update AtlDaten set Atl_TedId = ?, Atl_GPos = ? where Atl_Id = ?",
                        {line.tedId, pos, line.atlId});
            } else {
                const int id = tx.call(QStringLiteral("ATL_NEU")).value("ID").toInt();
                tx.exec("insert into AtlDaten (Atl_Id, Atl_AtpId, Atl_TedId, Atl_GPos) values (?, ?, ?, ?)",
                        {id, atpId, line.tedId, pos});
                newIds[pos] = id;
            }
        }
    });
    for (int pos = 0; pos < lines.size(); ++pos)
        if (newIds[pos] != 0)
            lines[pos].atlId = newIds[pos];
}

void TypeLines::removeLine(int atlId)
{
    m_db.exec("delete from AtlDaten where Atl_Id = ?", {atlId});
}
