#pragma once

#include <QDate>

class Db;

// What the user chose for the ticked open orders of a mass planning.
struct PlanVorgaben
{
    int mabId = 0; // the staff member chosen
    QDate datum;   // the execution date chosen
    bool mabZuordnen = false;   // every order gets the staff member
    bool mabWennLeer = false;   // orders without staff member get him
    bool datumZuordnen = false; // every order gets the date
    bool datumWennLeer = false; // orders without execution date get it
    bool planen = false;        // orders with staff member and date become "Geplant"
};

// Gives open work orders an execution date and a staff member and, on request, plans them:
// status "Geplant" with the staff member's maintenance appointment.
class WalMassenplanung
{
public:
    explicit WalMassenplanung(Db &db) : m_db(db) {}

    enum class Ergebnis {
        Zugeordnet,     // date and staff member as chosen, still open
        Geplant,        // planned with its appointment
        NichtMehrOffen, // another workstation planned or closed it first: nothing changed
        NichtGefunden,  // the order is gone
    };
    // One order in one transaction: its date, staff member, status and appointment are
    // written together, and only while the order, read again under a lock, is still open.
    // Throws DbError and changes nothing when the chosen staff member no longer exists.
    // Each order is one of a batch the user chose: it waits out contention longer.
    Ergebnis zuordnen(int walId, const PlanVorgaben &vorgaben);

private:
    Db &m_db;
};
