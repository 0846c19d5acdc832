#pragma once

// The main data module on a private database at a fixed time, German formats, every right, a
// scratch folder for the user's own files, and a recorder in place of the message box; the
// departments "Technik" and "Bau", a pump of Technik [PU-1] and a hall of Bau [HA-1].

#include "AllRights.h"
#include "DBVexaProf.h"
#include "FixedClock.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QTemporaryDir>

#include <memory>

inline QDateTime am(int y, int m, int d, int h = 10, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class DepartmentSite
{
public:
    explicit DepartmentSite(const QDateTime &now) : clock(now)
    {
        DM1 = dm.get();
        PfadEigeneDaten = m_folder.path();
        m_locale = FmtSettings;
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        technik = insertRow(db(), "GrpDaten", {"Grp_Name"}, {"Technik"});
        bau = insertRow(db(), "GrpDaten", {"Grp_Name"}, {"Bau"});
        pumpe = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                          {1, "Pumpe", "PU-1", technik});
        halle = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                          {1, "Halle", "HA-1", bau});
    }
    ~DepartmentSite()
    {
        DM1 = nullptr;
        FmtSettings = m_locale;
    }
    DepartmentSite(const DepartmentSite &) = delete;
    DepartmentSite &operator=(const DepartmentSite &) = delete;

    Db &db() { return dm->db(); }
    QString folder() const { return m_folder.path(); }

    FixedClock clock;
    TestDatabase t;
    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>(t.settings());
    MessageRecorder messages;
    int technik = 0, bau = 0, pumpe = 0, halle = 0;

private:
    QTemporaryDir m_folder;
    AllRights m_rights;
    QLocale m_locale;
};
