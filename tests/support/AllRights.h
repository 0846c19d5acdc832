#pragma once

#include "VarGlobal.h"

// Every module readable and writable for the lifetime of the object; the rights before are
// restored afterwards.
class AllRights
{
public:
    AllRights() : m_saved(MenTab)
    {
        for (int n = 1; n <= ModuleCount; ++n)
            MenTab[n].MenRo = MenTab[n].MenRw = true;
    }
    ~AllRights() { MenTab = m_saved; }
    AllRights(const AllRights &) = delete;
    AllRights &operator=(const AllRights &) = delete;

private:
    ModuleTable m_saved;
};
