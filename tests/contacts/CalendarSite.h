#pragma once

#include "StaffSite.h"

// A private database with the main and the staff data module on it, every right, and a
// recorder in place of the message box. Departments 1 "Elektro" and 2 "Heizung"; staff
// 1 Adler and 3 Cron (Elektro) and 4 Dorn (Heizung) with time capture, 2 Berg (Elektro)
// without.
class CalendarSite : public StaffSite
{
public:
    CalendarSite()
    {
        staff(1, "Adler", 1, true);
        staff(2, "Berg", 1, false);
        staff(3, "Cron", 1, true);
        staff(4, "Dorn", 2, true);
        openStaff();
    }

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
};
