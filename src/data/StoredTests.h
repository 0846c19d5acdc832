#pragma once

#include <QString>

class Db;

// The database's own checks before a delete or a rename, and the list-layout procedures.

// <PREFIX>_DEL_TST: true when no other row refers to the row, so it may be deleted.
bool deleteAllowed(Db &db, const QString &procedure, int id);
// <PREFIX>_NAM_TST: true when no other row has the name (the row's own id is excluded).
bool nameFree(Db &db, const QString &procedure, int id, const QString &name);

// MAB_DAT_TST: 0 no conflict, 1 name taken, 2 personnel number invalid or taken, 3 both.
int MAB_DAT_TST(Db &db, int id, const QString &name, const QString &perNr);

void TAB_INS(Db &db, int benId, const QString &bereich, int typ, int feldPos, int feldNr, int feldBreite);
void TAB_UPD(Db &db, int benId, const QString &bereich, int typ, int feldNr, int feldBreite);
