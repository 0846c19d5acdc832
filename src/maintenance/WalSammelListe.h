#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Db;

// The filter that the work-order overview hands to batch acknowledgement and mass planning.
struct WalSammelFilter
{
    int GrpId = 0;  // the department's Grp_Id; 0 all; -1 the overview filters by staff
    int MabId = 0;  // the staff member's Mab_Id; 0 all; -1 the overview filters by department
    int PriId = 0;  // the priority position, standing for Wal_WprId; 0 none
    QString BenAdr; // MSR filter text with an optional "*" at its start and end; empty none
};

// One order of the lists of both dialogs.
struct WalSammelZeile
{
    int walId = 0;
    int status = 0;
    QString referenz;
    QString agrBezeichnung;
    QString walBezeichnung;
    QString benAdr;
    QVariant istDatum;
    QString mabName;
};

// Which orders a list holds: the unfinished ones to acknowledge (status 1 to 3, restricted
// to the department or else to the staff member), or the open ones to plan (status 1; the
// staff member only preselects, the list is not restricted to him).
enum class WalSammelArt { Quittieren, Planen };

// The orders of the filter, without information and work-instruction entries, by
// reference. The MSR text compares with the upper-case MSR address: "PU*" begins with PU,
// "*PU" ends with it, "*PU*" contains it, any other text must match whole.
QList<WalSammelZeile> ladeWalSammelListe(Db &db, WalSammelArt art, const WalSammelFilter &filter);
