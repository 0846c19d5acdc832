/*
 * Copies, moves and deletes branches of the equipment register, dates their items and loads a
 * branch into a scratch tree. The editing operations run as a function handed to the database
 * object, and their answers are built inside it, so that a repeated run starts afresh. Paste works
 * through a list read earlier by TreeData, while move and delete read the tree again under row
 * locks before they write. Those two first gather and take their locks in one fixed order, then
 * check that the tree still matches what was gathered. A refusal comes back as a result value for
 * the caller to show.
 */
#include "TreeEditing.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "RowLocks.h"
#include "SqlInList.h"
#include "TreeRules.h"
#include "WorkOrderRules.h"

#include <QHash>
#include <QSet>

#include <ibase.h>

#include <algorithm>

namespace {

// Null and the empty string count as empty; 0 and false are values and are copied.
bool isEmptyValue(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// The columns of a source row that carry a value, with the given ones replaced or added.
void copyRow(Tx &tx, const QString &table, const QStringList &columns, const DbRow &source,
             const QHash<QString, QVariant> &replaced)
{
    // Names and values are filled in pairs, so the order in which the hash yields the replaced
    // columns does not matter.
    QStringList names;
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i) {
        // The keys of replaced are written in capitals and the hash compares case, so the name is
        // brought to capitals before the look-up. A key in small letters would miss here and its
        // column would be inserted twice.
        const QString name = columns.at(i).toUpper();
        if (replaced.contains(name) || isEmptyValue(source.at(i)))
            continue;
        names << name;
        values << source.at(i);
    }
    // Replaced values go in without the test for emptiness: copyTasks passes a null on purpose, to
    // keep the source's value out of the copy.
    for (auto it = replaced.begin(); it != replaced.end(); ++it) {
        names << it.key();
        values << it.value();
    }
    tx.insert(table, names, values);
}

} // namespace

// The third item written, with the source number "P10", becomes "P10?-3".
QString TreeEditing::copiedMsr(const QString &benAdr, int k)
{
    return benAdr + "?-" + QString::number(k);
}

// Every line ends with a carriage return, the last one included; an empty list gives an empty
// text.
QString TreeEditing::blockingText(const QList<OpenOrderItem> &items)
{
    QString text;
    for (const OpenOrderItem &item : items)
        text += item.benAdr + "  " + item.bezeichnung + "\r";
    return text;
}

// The branch is a list fixed before the first insert, so a paste below one of its own items does
// not run into the copies it has just made.
PasteResult TreeEditing::paste(const QList<TreeItem> &branch, int targetId)
{
    return m_db.retrying([&](Tx &tx) {
        PasteResult result;
        // A target deleted meanwhile would leave the copies without a parent.
        if (!tx.row("select Agr_Id from AgrDaten where Agr_Id = ? with lock", {targetId}))
            return result;
        // Old id to new id. Pre-order matters here: a child finds its new parent only if that was
        // copied before it. With target 50, item 10 (parent 3) goes below 50 as, say, 900, and
        // item 11 (parent 10) then goes below 900. Were 10 gone, 11 would go below 50.
        QHash<int, int> newIdOf;
        for (const TreeItem &item : branch) {
            // The top item, and an item whose parent was missing, go below the target.
            const int parentId = newIdOf.value(item.parentId, targetId);
            // Numbered by the items written, not by the place in the list, so a skipped item
            // leaves no gap in the numbers.
            const int newId = copyItem(tx, item.id, parentId, result.copied + 1);
            if (newId == 0)
                continue;
            newIdOf.insert(item.id, newId);
            // The first item really written, which is a later one of the branch when its top is
            // gone.
            if (result.copied == 0)
                result.topId = newId;
            ++result.copied;
        }
        return result;
    });
}

// Returns the new item's id, or 0 when the source row no longer exists; paste then enters nothing
// in its map.
int TreeEditing::copyItem(Tx &tx, int sourceId, int parentId, int k)
{
    // All columns are read, and copyRow takes their names from the result, so the item's row is
    // copied without a column list to maintain here. The dependent tables below are copied by the
    // columns named.
    const DbTable item = tx.table("select * from AgrDaten where Agr_Id = ?", {sourceId});
    if (item.rows.isEmpty())
        return 0;
    const DbRow &source = item.rows.first();
    const int newId = tx.nextId(QStringLiteral("AgrDaten"));
    QHash<QString, QVariant> replaced{{"AGR_ID", newId}, {"AGR_PARENTID", parentId}};
    // An item without a number gets none: the column stays out of replaced, and copyRow then drops
    // it as empty.
    if (const QString benAdr = source.value("Agr_BenAdr").toString(); !benAdr.isEmpty())
        replaced.insert("AGR_BENADR", copiedMsr(benAdr, k));
    copyRow(tx, "AgrDaten", item.columns, source, replaced);

    // Read by id, so that the copies draw their new ids in the order of the source rows. The same
    // holds for the tables after it.
    for (const DbRow &r : tx.rows("select Agt_TechDat, Agt_TedId from AgtDaten where Agt_AgrId = ? order by Agt_Id", {sourceId}))
        tx.insert("AgtDaten", {"Agt_Id", "Agt_AgrId", "Agt_TechDat", "Agt_TedId"},
                      {tx.nextId("AgtDaten"), newId, r.at(0), r.at(1)});
    for (const DbRow &r : tx.rows("select Arl_ArtId, Arl_Anzahl from ArlDaten where Arl_AgrId = ? order by Arl_Id", {sourceId}))
        tx.insert("ArlDaten", {"Arl_Id", "Arl_AgrId", "Arl_ArtId", "Arl_Anzahl"},
                      {tx.nextId("ArlDaten"), newId, r.at(0), r.at(1)});
    for (const DbRow &r : tx.rows("select Ado_Pos, Ado_Bezeichnung, Ado_Referenz, Ado_LinkDatei from AdoDaten "
                                  "where Ado_AgrId = ? order by Ado_Id",
                                  {sourceId}))
        tx.insert("AdoDaten", {"Ado_Id", "Ado_AgrId", "Ado_Pos", "Ado_Bezeichnung", "Ado_Referenz", "Ado_LinkDatei"},
                      {tx.nextId("AdoDaten"), newId, r.at(0), r.at(1), r.at(2), r.at(3)});
    copyTasks(tx, sourceId, newId);
    return newId;
}

// Works in two passes, because a task may come before its superior in id order and the superior's
// new id is then not known yet. Task 7 with superior 9 is written as 70 without a superior and
// noted as (70, 9); once 9 has become 71, the last loop sets 70's superior to 71.
void TreeEditing::copyTasks(Tx &tx, int sourceId, int newAgrId)
{
    const DbTable tasks = tx.table("select * from WatDaten where Wat_AgrId = ? order by Wat_Id", {sourceId});
    QHash<int, int> newTaskOf;
    QList<QPair<int, int>> superiors; // new task, old superior
    for (const DbRow &task : tasks.rows) {
        const int oldId = task.value("Wat_Id").toInt();
        const int newId = tx.nextId(QStringLiteral("WatDaten"));
        newTaskOf.insert(oldId, newId);
        if (!task.value("Wat_UWatId").isNull())
            superiors.append({newId, task.value("Wat_UWatId").toInt()});
        // The superior is replaced by null rather than left alone; otherwise copyRow would carry
        // over the old id, and the copy would hang on a task of the source.
        copyRow(tx, "WatDaten", tasks.columns, task, {{"WAT_ID", newId}, {"WAT_AGRID", newAgrId}, {"WAT_UWATID", QVariant()}});

        const DbTable steps = tx.table("select * from WaaDaten where Waa_WatId = ? order by Waa_Id", {oldId});
        for (const DbRow &step : steps.rows)
            copyRow(tx, "WaaDaten", steps.columns, step, {{"WAA_ID", tx.nextId("WaaDaten")}, {"WAA_WATID", newId}});
        for (const DbRow &r : tx.rows("select Wer_ArtId, Wer_Anzahl from WerDaten where Wer_WatId = ? order by Wer_Id", {oldId}))
            tx.insert("WerDaten", {"Wer_Id", "Wer_WatId", "Wer_ArtId", "Wer_Anzahl"},
                          {tx.nextId("WerDaten"), newId, r.at(0), r.at(1)});
    }
    // A superior in the same item is copied too; one elsewhere would tie the copy to the source.
    for (const auto &[newId, oldSuperior] : superiors)
        if (newTaskOf.contains(oldSuperior))
            tx.exec("update WatDaten set Wat_UWatId = ? where Wat_Id = ?", {newTaskOf.value(oldSuperior), newId});
}

int TreeEditing::neuesAggregat(int parentId)
{
    return m_db.retrying([&](Tx &tx) { return neuesAggregat(tx, parentId); });
}

// Runs in the caller's transaction, so the new item stands or falls with whatever else the caller
// writes there.
int TreeEditing::neuesAggregat(Tx &tx, int parentId)
{
    if (!tx.row("select Agr_Id from AgrDaten where Agr_Id = ? with lock", {parentId}))
        return 0;
    // The procedure's row holds the new id first and the description second.
    const DbRow neu = tx.call(QStringLiteral("AGR_NEU"));
    const int id = neu.at(0).toInt();
    tx.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (?, ?, ?)", {id, parentId, neu.at(1)});
    return id;
}

MoveResult TreeEditing::move(int agrId, int targetId)
{
    return m_db.retrying([&](Tx &tx) { return move(tx, agrId, targetId); });
}

// Walks up from the target twice: first without locks to learn the path, then, with the path
// locked, to check it. Item 5 going below 12, whose parents are 7 and 1, gathers 5, 12, 7 and 1;
// the second walk passes 12, 7 and 1 and ends at the root without meeting 5, so the move is
// allowed.
MoveResult TreeEditing::move(Tx &tx, int agrId, int targetId)
{
    if (agrId == targetId)
        return MoveResult::OwnBranch;
    // The item and the target's path as they stand, by ascending id as the lock order has
    // them, before the walk below locks the path from the target up: two moves that share
    // items then never wait for each other in a circle.
    RowLocks path;
    path.add(QStringLiteral("AgrDaten"), agrId);
    QSet<int> found;
    // Ends at the root, at the moved item, or at an id already found, which keeps parents in a
    // circle from looping forever. A missing row reads as null and ends it too; refusing is left
    // to the second walk.
    for (int id = targetId; id > 0 && id != agrId && !found.contains(id);) {
        found.insert(id);
        path.add(QStringLiteral("AgrDaten"), id);
        const QVariant parent = tx.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {id});
        id = parent.isNull() ? -1 : parent.toInt();
    }
    path.take(tx);
    if (!tx.row("select Agr_Id from AgrDaten where Agr_Id = ? with lock", {agrId}))
        return MoveResult::Missing;
    // Every ancestor up to the root is locked: two moves whose paths share any item wait
    // for each other, and the second one then sees the first one's loop.
    QSet<int> seen;
    // A null parent becomes -1 and ends the walk. Unlike the first walk, this one also visits id
    // 0, which is why the check against the gathered path leaves 0 out.
    for (int id = targetId; id >= 0;) {
        if (id == agrId)
            return MoveResult::OwnBranch;
        if (seen.contains(id))
            return MoveResult::Missing; // the parents already run in a circle
        seen.insert(id);
        // A path changed between reading and locking it would be locked out of the order: the
        // move runs again on the path as it now stands.
        if (id > 0 && !path.ids(QStringLiteral("AgrDaten")).contains(id))
            throw DbError(QStringLiteral("Der Baum wurde inzwischen an einem anderen Arbeitsplatz geändert."),
                          {isc_update_conflict});
        const auto row = tx.row("select Agr_ParentId from AgrDaten where Agr_Id = ? with lock", {id});
        if (!row)
            return MoveResult::Missing;
        id = row->at(0).isNull() ? -1 : row->at(0).toInt();
    }
    // One row is enough: everything below the item refers to its parent by id and comes along.
    tx.exec("update AgrDaten set Agr_ParentId = ? where Agr_Id = ?", {targetId, agrId});
    return MoveResult::Moved;
}

namespace {

// The branch as it is now, its items locked, level by level: the top item first.
QList<int> lockedBranch(Tx &tx, int topId)
{
    if (!tx.row("select Agr_Id from AgrDaten where Agr_Id = ? with lock", {topId}))
        return {};
    // Here seen keeps an item from entering twice, so the loop ends even when parents run in a
    // circle. With 11 and 12 below 10, and 13 below 11, the levels are 10, then 11 and 12, then
    // 13.
    QList<int> branch{topId};
    QSet<int> seen{topId};
    QList<int> level{topId};
    while (!level.isEmpty()) {
        QList<int> next;
        forIdPortions(level, [&](const QString &marks, const QVariantList &params) {
            for (const DbRow &r : tx.rows("select Agr_Id from AgrDaten where Agr_ParentId in (" + marks + ") with lock", params)) {
                const int id = r.at(0).toInt();
                if (!seen.contains(id)) {
                    seen.insert(id);
                    next << id;
                }
            }
        });
        branch << next;
        level = next;
    }
    return branch;
}

// The rows the delete of the items locks, its triggers' locks included: the articles of the
// tasks' planned parts, the items, their tasks, the planned parts, and the orders the items'
// trigger takes.
RowLocks itemDeleteLocks(Tx &tx, const QList<int> &agrIds)
{
    RowLocks locks;
    locks.add(QStringLiteral("AgrDaten"), agrIds);
    for (const int agrId : agrIds) {
        locks.addFound(tx, QStringLiteral("ArtDaten"),
                       "select r.Wer_ArtId from WerDaten r join WatDaten t on t.Wat_Id = r.Wer_WatId where t.Wat_AgrId = ?",
                       {agrId});
        locks.addFound(tx, QStringLiteral("WatDaten"), "select Wat_Id from WatDaten where Wat_AgrId = ?", {agrId});
        locks.addFound(tx, QStringLiteral("WerDaten"),
                       "select r.Wer_Id from WerDaten r join WatDaten t on t.Wat_Id = r.Wer_WatId where t.Wat_AgrId = ?",
                       {agrId});
        locks.addFound(tx, QStringLiteral("WalDaten"), "select Wal_Id from WalDaten where Wal_AgrId = ?", {agrId});
    }
    return locks;
}

} // namespace

BranchDeleteResult TreeEditing::deleteBranch(const QList<int> &ids)
{
    if (ids.isEmpty())
        return {};
    return m_db.retrying([&](Tx &tx) {
        BranchDeleteResult result;
        // Has to come before lockedBranch, which locks down the levels of the tree and not in the
        // common lock order.
        itemDeleteLocks(tx, ids).take(tx);
        const QList<int> now = lockedBranch(tx, ids.first());
        // Compared as sets, since ids come in pre-order and lockedBranch answers by level. A
        // deleted top item gives an empty list, which differs as well, so changedBranch is then
        // set but empty.
        if (QSet<int>(now.begin(), now.end()) != QSet<int>(ids.begin(), ids.end())) {
            result.changedBranch = now;
            return result;
        }
        // All items are checked before the first delete, so the user gets the whole list of
        // blocking items and not just the first.
        for (int id : ids) {
            if (tx.value("select count(*) from WalDaten where Wal_AgrId = ? and Wal_Status <> ?", {id, StatusErledigt})
                    .toInt()
                == 0)
                continue;
            const auto item = tx.row("select Agr_BenAdr, Agr_Bezeichnung from AgrDaten where Agr_Id = ?", {id});
            result.blocking.append({id, item ? item->at(0).toString() : QStringLiteral(" "),
                                    item ? item->at(1).toString() : QString()});
        }
        if (!result.blocking.isEmpty())
            return result;
        // Each statement takes the item's id as its one parameter. The order counts: the first two
        // find their rows through WatDaten and would find none once the tasks are gone, and the
        // item's own row goes last.
        const QStringList statements{
            "delete from WaaDaten where Waa_WatId in (select Wat_Id from WatDaten where Wat_AgrId = ?)",
            "delete from WerDaten where Wer_WatId in (select Wat_Id from WatDaten where Wat_AgrId = ?)",
            "delete from WatDaten where Wat_AgrId = ?",
            "delete from AgtDaten where Agt_AgrId = ?",
            "delete from ArlDaten where Arl_AgrId = ?",
            "delete from AdoDaten where Ado_AgrId = ?",
            "delete from ZwnDaten where Zwn_AgrId = ?",
            "delete from ZwaDaten where Zwa_AgrId = ?",
            "delete from RidDaten where Rid_AgrId = ?",
            "delete from IdxDaten where Idx_AgrId = ?",
            "delete from LbnDaten where Lbn_Id = ?",
            "delete from AgrDaten where Agr_Id = ?"};
        for (int id : ids)
            for (const QString &sql : statements)
                tx.exec(sql, {id});
        result.deleted = true;
        return result;
    });
}

int TreeEditing::ibsDatumEintragen(const QList<int> &ids, const QDate &datum)
{
    return m_db.transaction([&](Tx &tx) {
        int count = 0;
        for (int id : ids) {
            // The inner join drops items without a type, so these count as 0 and are left alone.
            const bool typed = tx.value("select count(*) from AgrDaten a join AtpDaten t on t.Atp_Id = a.Agr_AtpId "
                                        "where a.Agr_Id = ? and (t.Atp_Ebene is null or t.Atp_Ebene = ?)",
                                        {id, KeineEbene})
                                   .toInt()
                               > 0;
            // The invalid time makes Qt set midnight. An item is counted only when the update
            // reached a row.
            if (typed && tx.exec("update AgrDaten set Agr_IBSDatum = ? where Agr_Id = ?", {QDateTime(datum, QTime()), id}) > 0)
                ++count;
        }
        return count;
    });
}

QString verschiebenAbgelehnt(MoveResult result)
{
    switch (result) {
    case MoveResult::Moved: return {};
    case MoveResult::OwnBranch: return QStringLiteral("Das Ziel liegt inzwischen im Zweig des verschobenen Aggregats.");
    case MoveResult::Missing: return QStringLiteral("Das Aggregat oder das Ziel wurde inzwischen gelöscht.");
    }
    // Reached only by a value outside the enumeration. With no default branch, the compiler can
    // warn when a new result has no text.
    return {};
}

int ZweigLaden(Db &db, int agrId, ScratchTree &tree)
{
    // Cleared before the branch is read, so a missing item leaves an empty tree along with the 0
    // returned.
    tree.clear();
    TreeData data(db);
    // The window's order: alphabetical, or the manual order of each item's children.
    const bool manuell = data.manualOrder();
    const QList<TreeItem> branch = data.branch(agrId, {.icons = false, .positions = manuell});
    if (branch.isEmpty())
        return 0;
    tree.setCaptionOrder(!manuell);
    const auto add = [&tree](int parentHandle, const TreeItem &item) {
        ScratchTree::Node node;
        node.agrId = item.id;
        node.parentId = item.parentId;
        node.atpId = item.atpId;
        node.caption = ScratchTree::caption(item.benAdr, item.bezeichnung);
        return tree.add(parentHandle, node);
    };
    if (!manuell) {
        // The tree puts siblings in caption order itself, so the branch goes in as it comes:
        // each item after its parent, siblings by id as ties keep them.
        QHash<int, int> handleOf;
        handleOf.reserve(branch.size());
        // Pre-order guarantees that a parent's handle is entered before its children ask for it.
        // Only the top item, whose parent is outside the branch, falls back to -1.
        for (const TreeItem &item : branch)
            handleOf.insert(item.id, add(handleOf.value(item.parentId, -1), item));
        return int(branch.size());
    }
    QHash<int, QList<TreeItem>> childrenOf;
    // Starts at 1 to leave out the top item, which is put on the stack by itself below.
    for (qsizetype i = 1; i < branch.size(); ++i)
        childrenOf[branch[i].parentId].append(branch[i]);
    // The sort must be stable: siblings arrive by id, and equal positions keep that order. Items
    // without a position hold 0 and come first: ids 4, 5 and 6 with positions 2, 0 and 1 end up as
    // 5, 6, 4.
    for (QList<TreeItem> &kids : childrenOf)
        std::stable_sort(kids.begin(), kids.end(), [](const TreeItem &a, const TreeItem &b) { return a.pos < b.pos; });
    // A stack in place of recursion. Each entry carries its parent's handle, known by then because
    // children are pushed only after their parent was added.
    QList<std::pair<int, TreeItem>> pending; // parent's handle, item
    pending.append({-1, branch.first()});
    while (!pending.isEmpty()) {
        const auto [parentHandle, item] = pending.takeLast();
        const int handle = add(parentHandle, item);
        const QList<TreeItem> kids = childrenOf.value(item.id);
        for (auto k = kids.crbegin(); k != kids.crend(); ++k)
            pending.append({handle, *k});
    }
    return int(branch.size());
}

QStringList startItem(int agrId)
{
    return {QString::number(agrId)};
}

// Null and text that is no number convert to 0, and so give -1 like any id below 1; 17 stays 17.
int articleToLookUp(const QVariant &agrArtId)
{
    const int artId = agrArtId.toInt();
    return artId > 0 ? artId : -1;
}
