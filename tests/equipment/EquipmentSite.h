#pragma once

#include "AgrDatDialog.h"
#include "EquipmentTree.h"
#include "ModuleSite.h"
#include "ModuleWindowOpener.h"

// The data modules on a private database under the template's root (1):
//   10 Pumpe "P-10" > 11 Motor (no MSR) > 12 Lager;  40 Blatt "B-40"
// every right, no automatic saving, and a recorder in place of the message box.
class Site : public ModuleSite
{
public:
    Site()
    {
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (10, 1, 'Pumpe', 'P-10')");
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (11, 10, 'Motor')");
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (12, 11, 'Lager')");
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (40, 1, 'Blatt', 'B-40')");
        db().exec("select gen_id(GEN_AGR_ID, 100) from rdb$database");
        openModules();
        MsrAusBaum = false;
        GotoAgrId = GotoWatId = -1;
        RemoteAgrId = -1;
    }

    void setSys(int id, const QString &value)
    {
        db().exec("update or insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?) matching (Sys_Id)", {id, value});
        dm->reloadSys();
    }

    std::unique_ptr<TAgrDatDlg> openWindow() { return openModuleWindow<TAgrDatDlg>(11); }
};

inline int currentId(const TAgrDatDlg &dlg)
{
    return dlg.tree()->currentItem() ? EquipmentTree::idOf(dlg.tree()->currentItem()) : -1;
}

