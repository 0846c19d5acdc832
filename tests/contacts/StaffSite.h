#pragma once

#include "ModuleSite.h"

// The module site with its scratch folder for the program's own data as well, and the
// departments 1 "Elektro" and 2 "Heizung". The staff data module opens with openStaff(), once
// the rows it reads at start are written.
class StaffSite : public ModuleSite
{
public:
    StaffSite()
    {
        PfadAppData = folder();
        db().exec("insert into GrpDaten (Grp_Id, Grp_Name) values (1, 'Elektro')");
        db().exec("insert into GrpDaten (Grp_Id, Grp_Name) values (2, 'Heizung')");
    }

    void openStaff()
    {
        mab = std::make_unique<TDBMab>(db());
        DBMab = mab.get();
    }
};
