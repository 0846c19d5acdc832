#pragma once

#include "DeliveryReceipt.h"
#include "Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class CachedDataset;
class Db;

// The copy of the supplier's contact that an order keeps from the moment it leaves the
// open state; its printouts and mails use it.
struct PartnerDaten
{
    QString name;
    QString abteilung;
    QString tel;
    QString fax;
    QString email;

    bool operator==(const PartnerDaten &) const = default;
};

// The rules of purchase orders that need no window.
namespace BstRegeln {

constexpr int Offen = 0;
constexpr int Bestellt = 1;
constexpr int Teilerledigt = 2;
constexpr int Erledigt = 3;

// "Offen", "Bestellt", "Teilerledigt", "Erledigt".
QString statusText(int status);
// The text of an order's tree node: number + " vom " + the date in the user's format.
QString knotenText(const QString &nummer, const QVariant &datum);
// The icon of a supplier node by its evaluation: 1 gives 7, 2 gives 6, anything else 5.
int lieferantenBild(const QVariant &lfbStatus);

// The contact copy from the contact person `kopId` (of the supplier `konId`), falling back
// to the company's numbers marked " (Zentrale)" and to "Abteilung Verkauf"; without the
// person, from the company alone. None when neither exists.
std::optional<PartnerDaten> partnerDaten(Db &db, int kopId, int konId);
// The non-empty parts "name, department, Tel. …, Fax …, e-mail".
QString partnerText(const PartnerDaten &p);

// The status after "Status Erledigt setzen": 3 when everything ordered is delivered (also
// without lines), else 2 when anything was delivered, else the current status.
int statusNachLieferung(double bestellt, double geliefert, int status);

// An order line's article text as the grids show it: the name and, on a line of its own,
// the technical name, as the order letter prints them (the line stores them separated by a
// carriage return).
QString bezeichnungText(const QString &bezeichnung);
// The row height of grids that show such a text: two lines.
constexpr int ZweiZeilen = 33;

// An order number that contains the text as typed.
QVariant suchMuster(const QString &text);

} // namespace BstRegeln

// The operations on the order the order dataset stands on (`DBArt->IBQBst` in the program).
class OrderStatus
{
public:
    explicit OrderStatus(CachedDataset &bst);

    // Fills the contact copy of the current order (puts it into edit, does not post).
    void PartnerDatenSetzen(int kopId);
    PartnerDaten partner() const;
    QString PartnerText() const;

    // 0 → 1 fills the contact copy from the current contact person first; posts. False when
    // the save failed (the dataset then keeps the change pending).
    bool bestelltSetzen();
    // 1 → 0: clears the contact copy; posts.
    bool offenSetzen();

private:
    CachedDataset &m_bst;
};

// One order line with an open rest, as "Status Erledigt setzen" asks about it.
struct OffenerRest
{
    int batId = 0;
    int artId = 0;
    double offen = 0;
    int lagerorte = 0; // location rows of the article's stock item
};

// "Status Erledigt setzen": every open rest of an order booked into stock and the lines
// marked delivered.
class OrderCompletion
{
public:
    // How a rest of an article kept at several locations is spread; none when the user
    // cancelled, which leaves that line open.
    using Verteilen = std::function<std::optional<QList<SpreadPart>>(const OffenerRest &)>;

    OrderCompletion(Db &db, int bstId, QString bstNummer);

    QList<OffenerRest> offeneReste();

    // Asks for the spreads first, then books in one transaction: the order and its lines are
    // read again under a lock, and only the rest still open is booked. Returns the order's
    // status afterwards (unchanged when the order is gone). Throws DbError, and nothing is
    // booked or marked, when a location cannot take its booking (DeliveryReceipt::book).
    int erledigen(const Verteilen &verteilen);

private:
    Db &m_db;
    int m_bstId;
    QString m_bstNummer;
};

// A row of the order editor: one line of the order or one article of the supplier.
struct BstAusZeile
{
    std::optional<double> lagBestand; // none: no stock item, or a manual line
    std::optional<double> lagMinimum;
    std::optional<double> offen;      // ordered and not delivered in all other orders
    double anzahl = 0;
    QString einheit;
    QString stkEinheit;
    QString bezeichnung;              // name + "\r" + technical name
    QString bstNummer;
    QString lieferzeit;               // in days; "0" when unknown
    double preis = 0;
    int artId = 0;                    // -1 for a manual line
    int batId = 0;                    // 0 for an article not yet in the order

    Money gesamt() const { return Money::product(anzahl, preis); }
};

// Loading and saving the quantities of an open order over its supplier's article list.
namespace OrderItems {

// The order's lines in name order (from the article master when the article is still the
// supplier's, else from the line), then the supplier's other articles with quantity 0.
QList<BstAusZeile> laden(Db &db, int bstId, int konId);
// Writes every row in one transaction: a quantity inserts or updates the line with the
// row's data, 0 deletes an existing line. Throws DbError and changes nothing when refused,
// also with the message of refusal().
void speichern(Db &db, int bstId, const QList<BstAusZeile> &zeilen);
// A row's quantity is 0 (no line) or one of an order line (ValueRanges::bestellmenge): the message
// of the first row beyond that, empty when every row is within.
QString refusal(const QList<BstAusZeile> &zeilen);
// The text of the delivery time column: days + " Tage", or "unbekannt".
QString lieferzeitText(const QString &tage);

} // namespace OrderItems
