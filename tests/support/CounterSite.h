#pragma once

#include "AllRights.h"
#include "DBVexaProf.h"
#include "TestDatabase.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

// A site for the counter windows' tests: a copy of the template database with the main data
// module, every module right, a data root in a scratch folder, and the equipment items and
// readings a test puts in.
class CounterSite
{
public:
    CounterSite()
    {
        DM1 = dm.get();
        PfadDB = m_folder.path();
        AktPerNr = "999";
    }
    ~CounterSite()
    {
        DM1 = nullptr;
    }
    CounterSite(const CounterSite &) = delete;
    CounterSite &operator=(const CounterSite &) = delete;

    Db &db() { return dm->db(); }
    void item(int id, int parent, const QString &name, const QVariant &msr, const QVariant &zty = {},
              const QVariant &erfassung = {}, const QVariant &intervall = {})
    {
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr, Agr_ZTyId, "
                  "Agr_ZErfassung, Agr_ZIntervall) values (?, ?, ?, ?, ?, ?, ?)",
                  {id, parent, name, msr, zty, erfassung, intervall});
    }
    // The current reading of an item.
    void reading(int agrId, double zaehler, double delta, const QDateTime &datum, int status = 0)
    {
        db().exec("insert into ZwnDaten (Zwn_Id, Zwn_AgrId, Zwn_Zaehler, Zwn_Delta, Zwn_Datum, Zwn_Status) "
                  "values (gen_id(GEN_ZWN_ID, 1), ?, ?, ?, ?, ?)",
                  {agrId, zaehler, delta, datum, status});
    }
    // An earlier reading.
    void history(int agrId, double zaehler, double delta, const QDateTime &datum)
    {
        db().exec("insert into ZwaDaten (Zwa_Id, Zwa_AgrId, Zwa_Zaehler, Zwa_Delta, Zwa_Datum, Zwa_Status) "
                  "values (gen_id(GEN_ZWA_ID, 1), ?, ?, ?, ?, 0)",
                  {agrId, zaehler, delta, datum});
    }

    TestDatabase t;
    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>(t.settings());

private:
    QTemporaryDir m_folder;
    AllRights m_rights;
};
