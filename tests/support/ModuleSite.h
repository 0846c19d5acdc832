#pragma once

#include "AllRights.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QTemporaryDir>

#include <memory>

// The main data module on a private database, every right, no automatic saving, the person
// "999", a scratch folder as the database folder and a recorder in place of the message box.
// The area data modules open with openModules(), once the rows they read at start are written.
class ModuleSite
{
public:
    ModuleSite()
    {
        DM1 = dm.get();
        AutoSichern = false;
        PfadDB = m_folder.path();
        AktPerNr = "999";
    }
    ~ModuleSite()
    {
        DBWat = nullptr;
        DBArt = nullptr;
        DBDef = nullptr;
        DBMab = nullptr;
        DBKon = nullptr;
        DM1 = nullptr;
    }
    ModuleSite(const ModuleSite &) = delete;
    ModuleSite &operator=(const ModuleSite &) = delete;

    // Opens the area data modules afresh, as a new start of the program would.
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
    QString folder() const { return m_folder.path(); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().value(sql, params); }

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
    AllRights m_rights;
};
