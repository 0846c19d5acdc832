#pragma once

// The list of work orders the work-order print dialog prints: chosen by the overview's
// filters and the status groups, or handed over by the equipment view; and the mark that a
// planned order's form reached the printer.

#include <QDate>
#include <QList>
#include <QString>

class Db;

struct WalDruckAuswahl
{
    int walId = -1;  // one order; -1 a branch; 0 the handed-over list
    int anzTyp = 1;  // 1 status view, 2 equipment view (the handed-over list)
    int grpId = -1;  // -1 staff mode; otherwise the department, 0 all
    int mabId = 0;   // staff mode: the staff member, 0 all
    int walPri = 0;  // priority, 0 all
    QString fmsr;    // the MSR filter text
    QDate minDatum;  // done orders from this execution date on
    bool offen = false;    // status group 1
    bool geplant = false;  // status groups 2 and 3 (planned and printed)
    bool erledigt = false; // status group 4
    bool sortiert = false; // by staff member or department first
    bool alleRapporte = false; // the forms of every listed order are printed
    int walTyp = 0;        // the status group chosen in the overview

    bool abteilung() const { return grpId >= 0; }
    bool einzeln() const { return walId > 0; }
    bool gegeben() const { return !einzeln() && (walId == 0 || anzTyp == 2); }
};

// Fills the print work form: one order into LB0; otherwise SgSort (0 due date, 1 Wal_Id,
// 2 department, 3 staff member, 4 execution date, 5 equipment, 6 the handed-over order)
// sorted for printing, and LB1 with the ids as read. The handed-over list is `gegeben` (the
// ids of the equipment view in tree order); its orders are listed when they are not done,
// in that order. Information and work-instruction entries are never listed. Returns the
// number of listed orders.
int LadeWartungen(Db &db, const WalDruckAuswahl &auswahl, const QList<int> &gegeben);

// Marks the orders whose forms were printed: those still planned (status 2) become printed
// (status 3), together in one transaction, in id order. Returns how many changed.
int WartungenGedruckt(Db &db, const QList<int> &walIds);
