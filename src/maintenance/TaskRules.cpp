/*
 * Lists the tasks of an item, lets a caller reorder them in memory and writes the new numbers
 * back, and finds the choices for a superior task and for templates. Both task queries pass
 * through one sorting helper, so they share one order. A move reaches the database when save runs.
 */
#include "TaskRules.h"

#include "Db.h"
#include "RowLocks.h"
#include "SqlInList.h"

#include <algorithm>

namespace {

// Empty text or text that is no number gives 0, which sorts before task 1 and never equals a
// position, since positions start at 1.
int numberOf(const QString &nummer)
{
    return nummer.trimmed().toInt();
}

QList<TaskEntry> entries(const DbRows &rows)
{
    QList<TaskEntry> list;
    for (const DbRow &r : rows)
        list << TaskEntry{r["Wat_Id"].toInt(), r["Wat_Bezeichnung"].toString(), r["Wat_Nummer"].toString()};
    std::stable_sort(list.begin(), list.end(), [](const TaskEntry &a, const TaskEntry &b) {
        const int na = numberOf(a.nummer), nb = numberOf(b.nummer);
        return na != nb ? na < nb : a.watId < b.watId;
    });
    return list;
}

} // namespace

QList<TaskEntry> tasksOfItem(Db &db, int agrId)
{
    return entries(db.rows("select Wat_Id, Wat_Bezeichnung, Wat_Nummer from WatDaten where Wat_AgrId = ?", {agrId}));
}

TaskOrder::TaskOrder(QList<TaskEntry> tasks) : m_tasks(std::move(tasks))
{
    check();
}

bool TaskOrder::canMove(int row, bool up) const
{
    const int target = up ? row - 1 : row + 1;
    return row >= 0 && row < m_tasks.size() && target >= 0 && target < m_tasks.size();
}

int TaskOrder::move(int row, bool up)
{
    if (!canMove(row, up))
        return -1;
    const int target = up ? row - 1 : row + 1;
    // The entries swap places but keep their stored numbers, which check and save compare with the
    // new positions.
    m_tasks.swapItemsAt(row, target);
    check();
    return target;
}

// Stored numbers 1, 2, 4 count as changed from construction on, because position 3 holds 4. Once
// the flag is set the loop is skipped, so moving a task back does not clear it.
void TaskOrder::check()
{
    for (int i = 0; i < m_tasks.size() && !m_changed; ++i)
        m_changed = numberOf(m_tasks[i].nummer) != i + 1;
}

void TaskOrder::save(Db &db) const
{
    db.transaction([&](Tx &tx) {
        // The renumbered tasks by ascending id before the first is written, as the lock order
        // has them, whatever order the list shows them in.
        RowLocks renumbered;
        for (int i = 0; i < m_tasks.size(); ++i)
            if (numberOf(m_tasks[i].nummer) != i + 1)
                renumbered.add(QStringLiteral("WatDaten"), m_tasks[i].watId);
        renumbered.take(tx);
        // The same test as in the locking loop, so each row written here was locked before. A
        // stored "03" at position 3 reads as 3 and keeps its text.
        for (int i = 0; i < m_tasks.size(); ++i)
            if (numberOf(m_tasks[i].nummer) != i + 1)
                tx.exec("update WatDaten set Wat_Nummer = ? where Wat_Id = ?", {QString::number(i + 1), m_tasks[i].watId});
    });
}

namespace SuperiorTask {

QList<TaskEntry> candidates(Db &db, int agrId, int aktWatId)
{
    return entries(db.rows("select Wat_Id, Wat_Bezeichnung, Wat_Nummer from WatDaten "
                           "where Wat_AgrId = ? and Wat_Id <> ? and Wat_UWatId is null",
                           {agrId, aktWatId}));
}

QVariant storedValue(int uWatId)
{
    return uWatId < 1 ? QVariant() : QVariant(uWatId);
}

} // namespace SuperiorTask

namespace TemplateChoice {

QList<int> ids(Db &db, int anzTyp, int aktAtpId, bool alle, const QList<int> &given)
{
    if (anzTyp != 0)
        return given;
    const QString select = QStringLiteral("select Sat_Id from SatDaten left outer join AtpDaten on Atp_Id = Sat_AtpId ");
    const QString order = QStringLiteral(" order by Atp_Bezeichnung, Sat_Bezeichnung");
    // The left join leaves Atp_Id null for a template without a type and also for one whose type
    // row does not exist, so the second query finds both.
    const DbRows rows = alle            ? db.rows(select + order)
                        : aktAtpId <= 0 ? db.rows(select + "where Atp_Id is null" + order)
                                        : db.rows(select + "where Atp_Id = ?" + order, {aktAtpId});
    QList<int> list;
    for (const DbRow &r : rows)
        list << r.at(0).toInt();
    return list;
}

QList<TemplateEntry> rows(Db &db, const QList<int> &ids)
{
    // An SQL "in" list needs at least one value.
    if (ids.isEmpty())
        return {};
    QHash<int, TemplateEntry> found;
    QVariantList params;
    for (int id : ids)
        params << id;
    for (const DbRow &r : db.rows("select Sat_Id, Sat_Bezeichnung, Sat_IntvTyp, Atp_Bezeichnung, Atp_Icon "
                                  "from SatDaten left outer join AtpDaten on Sat_AtpId = Atp_Id where Sat_Id in ("
                                      + sqlMarks(params.size()) + ")",
                                  params))
        found.insert(r["Sat_Id"].toInt(), {r["Sat_Id"].toInt(), r["Sat_Bezeichnung"].toString(),
                                           r["Atp_Bezeichnung"].toString(), r["Atp_Icon"], r["Sat_IntvTyp"].toInt()});
    // The query sets no order, so the list is rebuilt from ids; an id given twice appears twice.
    QList<TemplateEntry> list;
    for (int id : ids)
        if (found.contains(id))
            list << found.value(id);
    return list;
}

} // namespace TemplateChoice
