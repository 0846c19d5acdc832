/*
 * Rereads an open dataset; a DbError is shown to the user and goes no further.
 */
#include "DatasetFollow.h"

#include "CachedDataset.h"
#include "Db.h"
#include "MessageCatalog.h"
#include "Messages.h"

void refreshIfOpen(CachedDataset &ds)
{
    if (!ds.isOpen())
        return;
    try {
        ds.refresh();
    } catch (const DbError &e) {
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
    }
}
