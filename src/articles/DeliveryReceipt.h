#pragma once

#include "RowLocks.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class Db;
class Tx;

// What a purchase-order line was delivered as: the stored state and what the user entered.
struct DeliveryLine
{
    int batId = 0;
    int artId = 0;
    double bestellt = 0;
    double geliefert = 0;          // stored when the lines were loaded
    double eingegeben = 0;         // entered now
    std::optional<QDate> datum;    // entered delivery date, none when empty or not a date
};

// Part of a delivered quantity booked at one location row.
struct SpreadPart
{
    int lasId = 0;
    double anzahl = 0;
    QString lagerort; // as the user chose it, for the message when the row is gone
};

// A location row of a stocked article, as the spreading offers it.
struct SpreadLocation
{
    int lasId = 0;
    QString lagerort;
    double bestand = 0;
};

// The rules of receiving the goods of a purchase order.
namespace DeliveryRules {

// 0 nothing delivered, 1 partly, 2 completely (also over-delivered).
int lineState(double bestellt, double geliefert);
// 3 when every line is delivered completely (also an order without lines), else 2 when
// anything was delivered, else 1.
int orderStatus(const QList<std::pair<double, double>> &bestelltGeliefert);
// An over-delivery is confirmed once: when it is entered, not when it is stored already.
bool needsConfirmation(const QList<DeliveryLine> &lines);
// A spread is accepted when its parts are not negative and add up to the quantity.
bool spreadComplete(const QList<double> &parts, double anzahl);
// The booking text of a delivery: the order number in angle brackets.
QString bookingText(const QString &bstNummer);
// A delivered quantity lies between 0 (nothing yet) and what the column shows: the message
// of the first line beyond that, empty when every line is within.
QString refusal(const QList<DeliveryLine> &lines);

} // namespace DeliveryRules

// Books a delivery into stock and stores it in the order's lines and status, as one
// transaction.
class DeliveryReceipt
{
public:
    DeliveryReceipt(Db &db, int bstId, QString bstNummer);

    // The location rows of the article's stock item by location name.
    QList<SpreadLocation> locations(int artId);

    // Stores the lines and books them, all in one transaction. Each line's delivered
    // quantity and the order are read again under a lock, so that the increase counted is
    // the one no other workstation booked already. `spreads` holds, by Bat_Id, how the
    // entered increase is spread over several locations; an article held at one location
    // gets it there, one without location no booking. Returns the order's new status.
    // Throws DbError, and nothing is stored, when a delivered quantity is out of its range
    // (DeliveryRules::refusal), a spread does not add up to the entered increase or a
    // location cannot take its booking.
    int save(const QList<DeliveryLine> &lines, const QHash<int, QList<SpreadPart>> &spreads);

    // Books the part `offen` of a delivered quantity of article `artId` inside the
    // caller's transaction: by `spread` when given, which must add up to `verteilt` (the
    // quantity the user spread) and is cut from its last parts down to `offen`; else at
    // the article's first location, when it has one. Throws DbError naming the location
    // that is gone or refuses the booking.
    static void book(Tx &tx, int artId, const QList<SpreadPart> *spread, double verteilt, double offen,
                     const QString &text);
    // The rows a delivery of the order locks, in the lock order: the stock of its lines'
    // articles (bookingLocks), the order and its lines.
    static RowLocks locks(Tx &tx, int bstId);

private:
    Db &m_db;
    int m_bstId;
    QString m_bstNummer;
};
