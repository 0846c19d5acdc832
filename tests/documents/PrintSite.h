#pragma once

#include "DBVexaProf.h"
#include "DmKonDb.h"
#include "PrintForms.h"
#include "PrnStandard.h"
#include "TestDatabase.h"
#include "VarGlobal.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <memory>

// The print forms, the main and the contacts data module on a private database, German
// formats, a data root with a "Profiles" folder, the system parameters printouts read from
// `params`, and a plant "Werk" with a hall "Halle 2"; the globals are put back at the end.
class PrintSite
{
public:
    PrintSite() : dm(std::make_unique<TDM1>(testDb.settings()))
    {
        DM1 = dm.get();
        kon = std::make_unique<TDBKon>(db());
        DBKon = kon.get();
        m_locale = FmtSettings;
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        setPrintParameterSource([this](int id) { return params.value(id); });
        PfadDB = folder.path();
        QDir(folder.path()).mkdir("Profiles");
        werk = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {-1, "Werk"});
        halle = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {werk, "Halle 2"});
    }
    ~PrintSite()
    {
        setPrintParameterSource({});
        FmtSettings = m_locale;
        PfadDB.clear();
        DBKon = nullptr;
        DM1 = nullptr;
    }
    PrintSite(const PrintSite &) = delete;
    PrintSite &operator=(const PrintSite &) = delete;

    Db &db() { return dm->db(); }

    TestDatabase testDb;
    QTemporaryDir folder;
    std::unique_ptr<TDM1> dm;
    std::unique_ptr<TDBKon> kon;
    PrintForms forms;
    QHash<int, QString> params;
    int werk = 0;
    int halle = 0;

private:
    QLocale m_locale;
};
