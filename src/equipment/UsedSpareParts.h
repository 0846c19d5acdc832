#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Db;

// One row of the list of used spare parts: a supplier heading, an article of that supplier
// at one price, an equipment item the article went into, or an empty row (between two
// suppliers, or the one row of an empty list).
struct UsedPartRow
{
    enum Kind { Empty, Supplier, Article, Equipment };
    Kind kind = Empty;
    bool checked = false;

    // Supplier rows: the article's supplier, and whether the address register knows him.
    int konId = 0;
    bool bekannt = true;
    QString lieferant;

    // Article rows: the article with the quantity used at one price, valued with the
    // article's current unit price, and what open orders already hold of it.
    int artId = 0;
    QString bezeichnung;
    QString techBez;
    QString bstNummer;
    QString einheit;
    double anzahl = 0;
    double preisEinheit = 0;
    std::optional<double> bestellt;

    // Equipment rows: the item and the quantity that went into it (anzahl).
    int agrId = 0;
    QString benAdr;

    double summe() const { return anzahl * preisEinheit; }
};

// The spare parts used in work orders completed in a date range, by the article's supplier,
// each article followed by the equipment items it went into; compared with the open purchase
// orders, and the ticked articles put on their suppliers' open orders. Completion dates
// carry a time of day, so the range runs from the first day's start to the end of the last.
class UsedSpareParts
{
public:
    explicit UsedSpareParts(Db &db) : m_db(db) {}
    Db &db() const { return m_db; }

    static QString caption(const QDate &from, const QDate &to);
    // The firm with its addition, street, postcode and place; "Unbekannt" for a supplier
    // the address register does not know.
    static QString supplierText(const QString &firma, const QString &zusatz, const QString &strasse,
                                const QString &plz, const QString &ort);

    // Every supplier (konId 0) or one. Articles without supplier are left out. Without any
    // used part the list is one empty row. The rows come unticked: see PruefeBestellungen.
    QList<UsedPartRow> LadeErsatzteile(const QDate &from, const QDate &to, int konId) const;
    // The list in two steps, for a window that shows the first before the second is read: the
    // supplier and article rows alone, then those rows (their ticks kept) with every article
    // followed by the items it went into.
    QList<UsedPartRow> artikel(const QDate &from, const QDate &to, int konId) const;
    QList<UsedPartRow> mitAggregaten(const QList<UsedPartRow> &artikel, const QDate &from, const QDate &to,
                                     int konId) const;
    // Gives the supplier and article rows of `rows` the ticks and ordered quantities of the
    // same list's rows in `from`, read with or without the items.
    static void takeTicks(QList<UsedPartRow> &rows, const QList<UsedPartRow> &from);

    // Ticks what is not ordered yet: a supplier without an open order; an article used more
    // than all open-order lines of it hold together (or not on any open order).
    void PruefeBestellungen(QList<UsedPartRow> &rows) const;

    // Ticking a supplier ticks each of his articles, up to the next supplier.
    static void setChecked(QList<UsedPartRow> &rows, int row, bool checked);

    // The hint over the quantity of an article on an open order: "5 Stk in offener Bestellung".
    static QString hint(const UsedPartRow &row);

    // Puts every ticked article row with a quantity on the open order of the article's
    // supplier (a new order when he has none), all in one transaction: either every row is
    // ordered or, when the database refuses one, none is (DbError is thrown). Articles
    // that have no supplier any more are skipped. Returns the quantity ordered in all.
    double Bestellen(const QList<UsedPartRow> &rows) const;

    // Column widths 0 to 8 for a grid `gridWidth` wide: a grid wider than the natural widths
    // widens each in proportion; then the technical description gives way, down to 50,
    // while the columns do not all fit.
    static QList<int> columnWidths(int gridWidth, const QList<int> &natural);

private:
    Db &m_db;
};
