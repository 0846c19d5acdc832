#pragma once

#include <QList>
#include <QSet>
#include <QString>

class Db;

// The parts lists ("Bestehend aus") of the listed items, one landscape page per item (more
// when its list runs over): a header box with the item's type, description, place in the
// tree and MSR number, and the priced article table with the item's sum.
void BestehendAusDrucken(Db &db, const QList<int> &agrIds);

// The price of a parts-list line in cents: quantity times unit price, rounded half away
// from zero as printed, so that the item's sum is the sum of its printed lines.
qint64 zeilenpreisCent(double anzahl, double preisEinheit);
// The ancestors of an item joined by "/", from the topmost below the root down to its
// parent; cut from the front (".../" before the rest) while wider than `maxBreite` in
// Arial 9 pt bold and a "/" is left to cut at.
QString strukturText(const QStringList &vorfahren, int maxBreite);

// What the selection of parts lists to print is built from: the items below a start item
// that have a parts list, counted per equipment type.
class BestehendAusAuswahl
{
public:
    struct Knoten
    {
        int agrId = 0;
        int atpId = -1; // -1: no type
        bool hatStueckliste = false;
    };
    struct Typ
    {
        int atpId = -1; // -1: " *ohne Typ"
        QString name;   // as the grid shows it, with a leading blank
        int anzahl = 0;
        bool ebene = false; // a grouping type: shown, never chosen
        bool gewaehlt = false;
    };

    // Reads the start item's branch and which of its items have a parts list. The start item
    // itself never counts: only the items below it are printed.
    void laden(Db &db, int agrId);

    const QList<Knoten> &knoten() const { return m_knoten; }
    // The types of the items with a parts list: " *ohne Typ" first, then by name.
    QList<Typ> &typen() { return m_typen; }
    const QList<Typ> &typen() const { return m_typen; }

    void alleWaehlen(bool gewaehlt);
    // The number of items of the chosen types.
    int anzahl() const;
    // The items of the chosen types that have a parts list, in tree order.
    QList<int> gewaehlteAggregate() const;

private:
    QList<Knoten> m_knoten;
    QList<Typ> m_typen;
};
