/*
 * Runs a write and turns a DbError into a message and false; other exceptions reach the caller.
 */
#include "ReportedWrite.h"

#include "CachedDataset.h"
#include "DBVexaProf.h"

bool reportedWrite(QWidget *form, const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const DbError &e) {
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, form);
        return false;
    }
}
