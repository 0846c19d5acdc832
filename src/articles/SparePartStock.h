#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Tx;
struct LasResult;

// A work order's spare-part row as stored.
struct StoredErs
{
    int ersId = 0;
    int artId = 0;
    double anzahl = 0;     // needed
    double lager = 0;      // taken from stock for the work order
    double reserviert = 0; // still missing
    QString lasIds;        // the row's location order list

    // Stock was taken or reserved for it.
    bool booked() const;
};

// Taken and reserved, as a list save stores them for a row.
struct ErsStock
{
    double lager = 0;
    double reserviert = 0;
};

// The stock side of saving a work order's spare parts: what is taken from which storage
// location, what is reserved and what goes back, booked through TDBArt::LagBuchen inside the
// save's one transaction. The locations of a stock item are used in the row's order list
// order, the others by name; parts go back in the reverse order, never more to a location
// than the work order's journal shows as taken from there.
class SparePartStock
{
public:
    // For work order `walId`; its reference names the withdrawals.
    SparePartStock(Tx &tx, int walId);

    // Locks the stock items and their locations, in the order of their ids, so that no
    // other booking moves the stock between reading it and booking it, and two saves
    // never wait for each other crosswise.
    void sperren(QList<int> lagIds);

    // Whether a stored row needs new stock figures: its quantity changed, or the stock
    // option no longer matches what the row was saved with.
    static bool isChanged(const StoredErs &stored, double q, int lagId, bool lager);

    // `lagId` 0: the article is not stocked.
    ErsStock newRow(double q, int lagId, const QString &lasIds, bool lager);
    ErsStock changedRow(const StoredErs &stored, double q, int lagId, const QString &lasIds, bool lager);
    // Gives back what a row that is about to be deleted had taken, whatever the option.
    void removedRow(const StoredErs &stored, int lagId);

    // Takes up to `r` from the locations with stock; returns what they could not cover.
    double entnehmen(int lagId, const QString &lasIds, double r);
    // Returns up to `menge` to the locations the work order took it from, what it took from
    // a location that is gone since to the item's first location; never more than the
    // journal shows as taken.
    void Zurueckbuchen(int lagId, const QString &lasIds, double menge);

    QString entnahmeText() const { return m_entnahmeText; }

private:
    LasResult locations(int lagId, const QString &lasIds);
    // Per location row, what the work order's journal shows as taken and not given back.
    QHash<int, double> holdings(int lagId);
    double entnehmen(const LasResult &las, double r);

    Tx &m_tx;
    int m_walId;
    QString m_entnahmeText;
};
