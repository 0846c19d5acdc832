#pragma once

#include "TreeData.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Db;
class ScratchTree;
class Tx;

// What a paste of a copied branch created.
struct PasteResult
{
    int topId = 0;  // the copy of the branch's first item; 0 when none of its items was left
    int copied = 0; // items written
};

// An item of a branch that still has work orders that are not done.
struct OpenOrderItem
{
    int agrId = 0;
    QString benAdr;
    QString bezeichnung;
};

// What a branch delete did.
struct BranchDeleteResult
{
    bool deleted = false;
    // When not deleted: the items that hold orders that are not done, in branch order.
    QList<OpenOrderItem> blocking;
    // When not deleted because the branch is no longer the one confirmed: its items now.
    std::optional<QList<int>> changedBranch;
};

// What a move did.
enum class MoveResult {
    Moved,
    OwnBranch, // the target is the item or lies in its branch
    Missing    // the item or the target is gone
};

// Copy, move and delete of branches of the equipment register, and writing a date into a
// branch. Each operation is one transaction with ids from the generators and every value
// bound, so that a failure leaves the register as it was.
class TreeEditing
{
public:
    explicit TreeEditing(Db &db) : m_db(db) {}

    // The MSR number of the k-th copied item (k counts every item of the paste from 1).
    static QString copiedMsr(const QString &benAdr, int k);
    // The lines of the L-117 list: MSR number, two blanks, description, one a line.
    static QString blockingText(const QList<OpenOrderItem> &items);

    // Copies the branch (its items in pre-order, each after its parent) below targetId:
    // every item with its technical data, parts list, document links, tasks and the tasks'
    // instructions and material; no work orders, readings or manual order. A copied
    // sub-task points to the copy of its superior when that superior belongs to the same
    // item, otherwise it has none. Items missing meanwhile are skipped with their rows.
    PasteResult paste(const QList<TreeItem> &branch, int targetId);

    // Adds a new item below parentId and returns its id; 0 when the parent is gone. The
    // parent is locked, so that a delete of its branch at the same time either sees the new
    // item or makes this insert fail.
    int neuesAggregat(int parentId);
    static int neuesAggregat(Tx &tx, int parentId);

    // Puts the item below targetId, run again when another workstation got there first.
    // The item and every ancestor of the target are read and locked in the move's own
    // transaction, so that two moves at once can never join into a loop that cuts a
    // subtree off the tree.
    MoveResult move(int agrId, int targetId);
    static MoveResult move(Tx &tx, int agrId, int targetId);

    // Deletes the branch that the user confirmed (ids in pre-order, the top item first)
    // with everything that hangs on its items: tasks with their instructions and material,
    // technical data, parts list, document links, counter readings, round stops, manual
    // order and long MSR numbers. Done work orders stay as cost history. The branch is
    // collected again and locked in the delete's own transaction: when it is no longer the
    // confirmed one, nothing is deleted and changedBranch holds it as it is now. An item
    // with a work order that is not done refuses the whole delete.
    BranchDeleteResult deleteBranch(const QList<int> &ids);

    // Writes the commissioning date into every given item that has a type which is not a
    // structure level; returns how many items were written.
    int ibsDatumEintragen(const QList<int> &ids, const QDate &datum);

private:
    int copyItem(Tx &tx, int sourceId, int parentId, int k);
    void copyTasks(Tx &tx, int sourceId, int newAgrId);

    Db &m_db;
};

// Why a move that the tree allowed was refused by the database, as the reason under X-3.
QString verschiebenAbgelehnt(MoveResult result);

// The branch of an item in the scratch tree, as the printouts and exports receive it: one
// node per item (Agr_Id, Agr_ParentId, type, caption); returns the number of nodes.
int ZweigLaden(Db &db, int agrId, ScratchTree &tree);
// The item a printout or export starts from, as its dialog reads it (first line).
QStringList startItem(int agrId);
// The article window's target for "Artikel nachschlagen": the item's article, -1 for none.
int articleToLookUp(const QVariant &agrArtId);
