/*
 * Copies a group's rights into the global MenTab, which moduleAllowed reads, so its answers follow
 * the last load.
 */
#include "ModuleRights.h"

#include "Db.h"
#include "VarGlobal.h"

void loadGroupRights(Db &db, int segId)
{
    const auto group = db.row("select * from SegDaten where Seg_Id = ?", {segId});
    for (int n = 1; n <= ModuleCount; ++n) {
        // Without a row both flags become false, clearing earlier rights.
        MenTab[n].MenRw = group && rightGranted(group->value(QString("SEG_MB%1").arg(n)));
        MenTab[n].MenRo = group && rightGranted(group->value(QString("SEG_MR%1").arg(n)));
    }
}

bool moduleAllowed(int modul)
{
    return modul == 0 || MenTab[modul].MenRw || MenTab[modul].MenRo;
}
