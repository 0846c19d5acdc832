#pragma once

#include "DBVexaProf.h"
#include "DmMabDb.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "VarGlobal.h"

#include <QTemporaryDir>

#include <memory>

// A private database with the main and the staff data module on it, every right, and a
// recorder in place of the message box. Departments 1 "Elektro" and 2 "Heizung"; staff
// 1 Adler and 3 Cron (Elektro) and 4 Dorn (Heizung) with time capture, 2 Berg (Elektro)
// without.
class CalendarSite
{
public:
    CalendarSite() : dm(std::make_unique<TDM1>(testDb.settings())), m_menTab(MenTab)
    {
        DM1 = dm.get();
        for (int n = 1; n <= ModuleCount; ++n)
            MenTab[n].MenRo = MenTab[n].MenRw = true;
        PfadAppData = m_folder.path();
        db().exec("insert into GrpDaten (Grp_Id, Grp_Name) values (1, 'Elektro')");
        db().exec("insert into GrpDaten (Grp_Id, Grp_Name) values (2, 'Heizung')");
        staff(1, "Adler", 1, true);
        staff(2, "Berg", 1, false);
        staff(3, "Cron", 1, true);
        staff(4, "Dorn", 2, true);
        mab = std::make_unique<TDBMab>(db());
        DBMab = mab.get();
    }
    ~CalendarSite()
    {
        DBMab = nullptr;
        DM1 = nullptr;
        MenTab = m_menTab;
    }
    CalendarSite(const CalendarSite &) = delete;
    CalendarSite &operator=(const CalendarSite &) = delete;

    Db &db() { return dm->db(); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().value(sql, params); }

    void staff(int id, const QString &name, int grp, bool capture)
    {
        db().exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_GrpId, Mab_StdErfass) values (?, ?, ?, ?)",
                  {id, name, grp, capture ? 1 : 0});
    }
    int holiday(const QString &name, int tag, int monat, int jahr, int typ = 0)
    {
        return insertRow(db(), "FetDaten", {"Fet_Bezeichnung", "Fet_Tag", "Fet_Monat", "Fet_Jahr", "Fet_Typ"},
                         {name, tag, monat, jahr, typ});
    }
    int absence(int mabId, const QDateTime &start, const QDateTime &end, int typ = 0, const QString &titel = {},
                const QVariant &fetId = {})
    {
        return insertRow(db(), "AbsDaten", {"Abs_MabId", "Abs_Start", "Abs_Ende", "Abs_Typ", "Abs_Titel", "Abs_FetId"},
                         {mabId, start, end, typ, titel, fetId});
    }

    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    std::unique_ptr<TDBMab> mab;
    MessageRecorder messages;

private:
    QTemporaryDir m_folder;
    ModuleTable m_menTab;
};
