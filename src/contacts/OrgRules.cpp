/*
 * Keeps rules that need no window: a delete guarded by a test procedure, with two fixed uses, and
 * the ranking of errors in staff data.
 */
#include "OrgRules.h"

#include "Db.h"

bool deleteIfUnused(Db &db, const QString &procedure, const QString &table, const QString &key, int id)
{
    return db.transaction([&](Tx &tx) {
        if (tx.call(procedure, {id}).value("OK").toInt() != 1)
            return false;
        // Table and key names cannot be bound as parameters and become part of the statement text.
        tx.exec("delete from " + table + " where " + key + " = ?", {id});
        return true;
    });
}

int staffDataError(int procedureResult, const QString &name, const QString &perNr)
{
    if (procedureResult != 0)
        return procedureResult;
    // The number is tested before the name, so with both blank the result is 2.
    if (perNr.trimmed().isEmpty())
        return 2;
    if (name.trimmed().isEmpty())
        return 1;
    return 0;
}

bool deleteDepartment(Db &db, int grpId)
{
    return deleteIfUnused(db, QStringLiteral("GRP_DEL_TST"), QStringLiteral("GrpDaten"), QStringLiteral("Grp_Id"), grpId);
}

bool deleteStaffMember(Db &db, int mabId)
{
    return deleteIfUnused(db, QStringLiteral("MAB_DEL_TST"), QStringLiteral("MabDaten"), QStringLiteral("Mab_Id"), mabId);
}
