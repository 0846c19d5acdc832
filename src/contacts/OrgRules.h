#pragma once

#include <QString>

class Db;

// The organisation's rules that hold beside the window.

// What is wrong with a staff member's name and personnel number: the result of
// MAB_DAT_TST (0 accepted, 1 name taken, 2 personnel number invalid or taken, 3 both),
// with an empty personnel number or name refused even when the database accepts them.
int staffDataError(int procedureResult, const QString &name, const QString &perNr);

// Deletes the row `id` of a table when its delete test (OK = 1), run in the delete's own
// transaction, still allows it; false (nothing deleted) when it is in use by now. Throws
// DbError when the database refuses.
bool deleteIfUnused(Db &db, const QString &procedure, const QString &table, const QString &key, int id);

// A department (GRP_DEL_TST) or a staff member (MAB_DEL_TST), the same way.
bool deleteDepartment(Db &db, int grpId);
bool deleteStaffMember(Db &db, int mabId);
