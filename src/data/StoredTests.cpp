/*
 * Wraps stored procedures as typed calls that pass their arguments by position, so the order in
 * each list must match the procedure's parameters.
 */
#include "StoredTests.h"

#include "Db.h"

bool deleteAllowed(Db &db, const QString &procedure, int id)
{
    // Only 1 allows the delete; a null OK converts to 0 and refuses it.
    return db.call(procedure, {id}).value("OK").toInt() == 1;
}

bool nameFree(Db &db, const QString &procedure, int id, const QString &name)
{
    // Err counts the other way round from OK: 0 means free.
    return db.call(procedure, {id, name}).value("Err").toInt() == 0;
}

int MAB_DAT_TST(Db &db, int id, const QString &name, const QString &perNr)
{
    return db.call(QStringLiteral("MAB_DAT_TST"), {id, name, perNr}).value("Err").toInt();
}

void TAB_INS(Db &db, int benId, const QString &bereich, int typ, int feldPos, int feldNr, int feldBreite)
{
    db.call(QStringLiteral("TAB_INS"), {benId, bereich, typ, feldPos, feldNr, feldBreite});
}

void TAB_UPD(Db &db, int benId, const QString &bereich, int typ, int feldNr, int feldBreite)
{
    db.call(QStringLiteral("TAB_UPD"), {benId, bereich, typ, feldNr, feldBreite});
}
