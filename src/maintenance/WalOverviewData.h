#pragma once

#include "WalOverviewRules.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class Db;
class TDBWat;

// One work order as the overview shows it.
struct WalZeile
{
    int walId = 0;
    int status = 0;
    int herkunft = 0;
    int agrId = 0;
    int watId = 0; // 0 without task
    QDateTime sollDatum;
    QDateTime istDatum;
    QDateTime maxDatum;
    QString referenz;
    QString bezeichnung; // Wal_Bezeichnung
    QString agrBezeichnung;
    QString agrBenAdr;
};

// A name with its id, for the filter lists.
struct WalAuswahl
{
    int id = 0;
    QString name;
};

// An item of the equipment view.
struct WalAggregat
{
    int agrId = 0;
    QString bezeichnung;
    int icon = 0;   // the type's icon; 0 without
    int idxPos = 0; // manual sibling order; 0 without
};

// The equipment view: the items with unfinished orders and the items leading to them
// from the root, with the orders under their items.
struct WalAggregatBaum
{
    std::optional<WalAggregat> wurzel;
    int anzahl = 0;                          // unfinished orders found
    QHash<int, QList<WalAggregat>> kinder;   // child items of each shown item
    QHash<int, QList<WalZeile>> wartungen;   // orders of each shown item, in reference order
};

// The reads and the one write of the work-order overview, every value bound. Branches are
// read when they are opened and counted by the server, so that the overview costs the same
// on a site with 500 orders as on one with 500,000.
class WalOverviewData
{
public:
    explicit WalOverviewData(Db &db) : m_db(db) {}

    QList<WalAuswahl> abteilungen();
    // The staff members with time capture, then (when `inaktive`) the others.
    QList<WalAuswahl> bearbeiter(bool inaktive);
    QList<WalAuswahl> prioritaeten();

    // The number of orders of status s that the filters show.
    int count(const WalFilter &filter, int status);
    // The orders of status s that the filters show.
    QList<WalZeile> branch(const WalFilter &filter, int status);
    // The ids of the unfinished orders that the filters show.
    QSet<int> unfinishedIds(const WalFilter &filter);
    std::optional<WalZeile> order(int walId);

    // The equipment view for the filters; siblings by name or by their manual order.
    WalAggregatBaum aggregatBaum(const WalFilter &filter, bool nameOrder);

    // Enters a new fault (origin 11, status "Offen", due now) on the item with its feedback
    // row, in one transaction, with the staff member and priority of the filters and the
    // item's current reading. Returns the new order. Throws DbError.
    WalZeile neueStoerung(TDBWat &wat, int agrId, const WalFilter &filter);

private:
    QList<WalZeile> orders(const QString &condition, const QVariantList &params, const QString &orderBy);

    Db &m_db;
};

// The search of the overview: scope 0 all orders, 1 open, 2 planned or printed, 3 done.
struct WalSuchZeile
{
    int walId = 0;
    int watId = 0; // 0 without task
    int herkunft = 0;
    int status = 0;
    QString referenz;
    QDateTime sollDatum;
    QDateTime istDatum;
    QString agrBezeichnung;
    QString agrBenAdr;
    QString bezeichnung;
};
// Orders whose reference, equipment name, MSR address or description contains the text in
// any case, by reference.
QList<WalSuchZeile> sucheWartungen(Db &db, const QString &text, int scope);
// The image of the search grid's type column: a generated order 0, otherwise by origin.
int walTypBild(int watId, int herkunft);
