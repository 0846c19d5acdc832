#pragma once

// What each cost centre was charged in a date range: the purchase price of items put into
// service in the range ("Neubeschaffung") and the amounts of the work orders done in it. The
// summary has one line per cost centre, one for items of no valid centre and the grand total;
// the detail lists one centre's items with their done orders and first-use lines.

#include "KostenRegeln.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Db;

// The choice of a cost centre as the window offers it: id -1 for all centres, 0 for unknown.
struct KstWahl
{
    QString text;
    int id = -1;
};

struct KstZeile
{
    enum class Art { Leer, Kopf, Ersteinsatz, Auftrag, Summe };
    Art art = Art::Leer;
    QString name;
    QString nummer;
    // Whether the value cells are filled (a detail's item header and spacers have none).
    bool werte = false;
    double neu = 0;
    KostenRegeln::AuftragsBetraege betraege;
    double total = 0;

    // The row mark the grid and the printouts go by.
    QString marke() const;
};

struct KstAuswahl
{
    QDate von;
    QDate bis;
    // New purchases shown: they then count in every line's total.
    bool neu = false;
    // Items without commissioning date count as bought in every range.
    bool ohneIbs = true;
    // An item's MSR number in the detail: the one composed from the tree where there is one.
    bool msrAusBaum = false;
};

class KstBelastung
{
public:
    // Takes the summary's lines before their amounts are known.
    using Vorab = std::function<void(const QList<KstZeile> &)>;

    explicit KstBelastung(Db &db) : m_db(db) {}

    // "alle Kostenstellen", "* unbekannte Kostenstelle", then every centre by number and name.
    QList<KstWahl> Kostenstellen() const;
    static QString TitelUebersicht(const QDate &von, const QDate &bis);
    static QString TitelDetail(const QDate &von, const QDate &bis, const QString &kostenstelle);

    // The centres, the orders' amounts per centre from the sums the database keeps, and the
    // purchases per centre. The centres' lines without amounts go to `vorab` first.
    QList<KstZeile> Uebersicht(const KstAuswahl &a, const Vorab &vorab = {}) const;
    // Two statements: the centre's purchases and its done orders with their items. A centre
    // deleted since it was chosen shows nothing; its items are listed under unknown.
    QList<KstZeile> Detail(int kstId, const KstAuswahl &a) const;

    // The input of the printouts: per line the texts of the table's columns 0 to 7 joined by
    // "~", amounts in the user's number format. First-use lines carry the mark "S" there, so
    // that the detail printout shows their purchase like an order's amounts.
    static QStringList Druckzeilen(const QList<KstZeile> &zeilen);

private:
    // The views' reads, each run in one snapshot: a commit between two of its statements never
    // shows an amount moved between centres on one side only.
    QList<KstZeile> uebersichtLesen(const KstAuswahl &a, const Vorab &vorab) const;
    QList<KstZeile> detailLesen(int kstId, const KstAuswahl &a) const;

    Db &m_db;
};
