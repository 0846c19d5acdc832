#pragma once

// The equipment data sheets: one sheet per item, in the order given, each on a new page,
// with a boxed header that identifies the item and the sections that the options switch on.

#include <QDate>
#include <QList>

class Db;

struct AgrDruckOptionen
{
    bool Allgemein = false;   // general data, documents, supplier, remarks, and the gates below
    bool TechDaten = false;   // technical data (inside Allgemein)
    bool Kosten = false;      // costs (inside Allgemein, or alone)
    bool ZaehlerDef = false;  // counter definition (inside Allgemein)
    bool Wartungen = false;   // maintenance tasks
    bool Zaehlwerte = false;  // counter readings from ZwnVon to ZwnBis
    bool Lebenslauf = false;  // life record from LebVon to LebBis
    bool Artikel = false;     // parts list ("Aggregat bestehend aus")
    // The form of the life record; none set: the short list by actual date.
    bool LebDetail = false;          // one work-order documentation per entry
    bool LebListe = false;           // list with dates, hours, costs and feedback
    bool LebKurzSollIst = false;     // short list by planned or actual date, with counter
    bool LebKurzOhneZaehler = false; // the same without counter
    QDate ZwnVon, ZwnBis, LebVon, LebBis;
};

// Draws the sheets of `agrIds` into the preview's page store ("Aggregateliste Drucken"), or
// straight to the printer when its direct-print switch is on.
void AggregatdatenDrucken(Db &db, const QList<int> &agrIds, const AgrDruckOptionen &optionen);
