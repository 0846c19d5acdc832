#pragma once

// Whether the database still knows which appointments belong to open work orders: the
// appointments whose mark (Abs_WalOffen) says otherwise than their order's status now.

#include "Db.h"
#include "WorkOrderCodes.h"

#include <QList>

inline QList<int> appointmentsMarkedWrongly(Db &db)
{
    QList<int> ids;
    for (const DbRow &r : db.rows("select s.Abs_Id from AbsDaten s where s.Abs_WalOffen is distinct from "
                                  "iif(exists(select 1 from WalDaten w where w.Wal_Id = s.Abs_WalId "
                                  "and w.Wal_Status < ?), 1, 0) order by s.Abs_Id",
                                  {int(StatusErledigt)}))
        ids << r.at(0).toInt();
    return ids;
}
