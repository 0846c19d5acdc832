#pragma once

// The items below a start item grouped by equipment type, for printing the data sheets of
// chosen types: the branch in tree order, one row per type met in it with its count, and
// the items of the ticked types handed over grouped by type.

#include <QList>
#include <QString>

class Db;

class AgrTypAuswahl
{
public:
    struct Knoten
    {
        int agrId = 0;
        int parentId = -1;
        QString bezeichnung;
        int atpId = -1; // -1 without type
    };

    struct Typ
    {
        int atpId = -1; // -1: the items without type
        QString name;   // as listed: " *ohne Typ", or " " + the type's name
        int anzahl = 0;
        bool ebene = false; // a level type: never printed from here
        bool angewaehlt = true;
    };

    // Reads the branch of `startId` (the start item first, then the items below it in tree
    // order, children by id) and its types, sorted by name with " *ohne Typ" always there.
    // A type that the type table no longer holds gets no row.
    void TypenLaden(Db &db, int startId);

    const QList<Knoten> &knoten() const { return m_knoten; }
    QList<Typ> &typen() { return m_typen; }
    const QList<Typ> &typen() const { return m_typen; }
    // Items below the start item.
    int unterhalb() const { return qMax(0, int(m_knoten.size()) - 1); }

    void alleAnwaehlen(bool an);
    // Sum of the counts of the ticked types.
    int angewaehlt() const;
    // The items of the ticked rows, row by row, each row's items in tree order.
    QList<int> AuswahlUebergeben() const;

private:
    QList<Knoten> m_knoten;
    QList<Typ> m_typen;
};
