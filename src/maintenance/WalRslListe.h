#pragma once

// The material picking list: the maintenance and fault orders of one staff member or
// department that are open, or planned and printed, and the spare parts the ticked ones
// need. Stock articles list, per storage location, what was already taken from stock for
// these orders and, as "Reserviert", what is still missing; other articles their total.

#include <QDate>
#include <QList>
#include <QString>

class Db;

struct RslAuftrag
{
    int walId = 0;
    int herkunft = 0;
    QString prioritaet;
    QDate istDatum;
    QString bezeichnung;
    QString aggregat;
    QString benAdr;
    QString bearbeiter;
    QString referenz;
};

struct RslTeil
{
    double anzahl = 0;
    QString einheit;
    bool lager = false;      // a stock article's location or reservation
    QString lagerort;        // the location, or "Reserviert"
    QString artikel;
    QString techBez;
    QString bstNummer;
    QString lieferant;
    double preis = 0;
    int artId = 0;
    bool reserviert = false; // the quantity still missing from stock: shown in red
    int lagId = 0;
};

// `typ` a department id with `grpAktiv`, else a staff id; 0 or less: all. `offen` open
// orders, else planned and printed ones. Information and work instructions never.
QList<RslAuftrag> RslAuftraege(Db &db, int typ, bool offen, bool grpAktiv);

// The spare parts of the given orders, stock rows first, each kind by article text. Each
// article and stock item is one group however many prices its order rows carry, so its
// withdrawals are listed once and the reservation is what the orders need less what they got.
QList<RslTeil> RslErsatzteile(Db &db, const QList<int> &walIds);

// What the printed list shows as an order's kind.
QString RslTypText(int herkunft);

// Hands the ticked orders and the parts to the print work form (SgDat, Sg) in the columns
// the picking list's print routine reads; row 0 of both is the heading.
void RslDruckUebergabe(const QList<RslAuftrag> &auftraege, const QList<RslTeil> &teile);

// The unit price as the list shows it: currency symbol and two decimals in the user's format.
QString RslPreisText(double preis);
