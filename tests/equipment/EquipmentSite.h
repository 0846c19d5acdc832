#pragma once

#include "AgrDatDialog.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "EquipmentTree.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QTemporaryDir>

#include <memory>

// The data modules on a private database under the template's root (1):
//   10 Pumpe "P-10" > 11 Motor (no MSR) > 12 Lager;  40 Blatt "B-40"
// every right, no automatic saving, and a recorder in place of the message box.
class Site
{
public:
    Site() : m_menTab(MenTab)
    {
        DM1 = dm.get();
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (10, 1, 'Pumpe', 'P-10')");
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (11, 10, 'Motor')");
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (12, 11, 'Lager')");
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (40, 1, 'Blatt', 'B-40')");
        db().exec("select gen_id(GEN_AGR_ID, 100) from rdb$database");
        openModules();
        for (int n = 1; n <= ModuleCount; ++n)
            MenTab[n].MenRo = MenTab[n].MenRw = true;
        AutoSichern = false;
        MsrAusBaum = false;
        PfadDB = m_folder.path();
        AktPerNr = "999";
        GotoAgrId = GotoWatId = -1;
        RemoteAgrId = -1;
    }
    ~Site()
    {
        DBWat = nullptr;
        DBArt = nullptr;
        DBDef = nullptr;
        DBMab = nullptr;
        DBKon = nullptr;
        DM1 = nullptr;
        MenTab = m_menTab;
    }
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    void openModules()
    {
        wat.reset();
        art.reset();
        def.reset();
        mab.reset();
        kon.reset();
        kon = std::make_unique<TDBKon>(db());
        DBKon = kon.get();
        mab = std::make_unique<TDBMab>(db());
        DBMab = mab.get();
        def = std::make_unique<TDBDef>(db());
        DBDef = def.get();
        art = std::make_unique<TDBArt>(db());
        DBArt = art.get();
        wat = std::make_unique<TDBWat>(db());
        DBWat = wat.get();
    }

    Db &db() { return dm->db(); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().value(sql, params); }
    void setSys(int id, const QString &value)
    {
        db().exec("update or insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?) matching (Sys_Id)", {id, value});
        dm->reloadSys();
    }

    std::unique_ptr<TAgrDatDlg> openWindow()
    {
        AktModul = 11;
        auto dlg = std::make_unique<TAgrDatDlg>();
        dlg->resize(1200, 800);
        dlg->show();
        dlg->FormActivate();
        return dlg;
    }

    TestDatabase t;
    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>(t.settings());
    std::unique_ptr<TDBKon> kon;
    std::unique_ptr<TDBMab> mab;
    std::unique_ptr<TDBDef> def;
    std::unique_ptr<TDBArt> art;
    std::unique_ptr<TDBWat> wat;
    MessageRecorder messages;

private:
    QTemporaryDir m_folder;
    ModuleTable m_menTab;
};

inline int currentId(const TAgrDatDlg &dlg)
{
    return dlg.tree()->currentItem() ? EquipmentTree::idOf(dlg.tree()->currentItem()) : -1;
}

