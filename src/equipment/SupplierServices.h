#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Db;

// One company's deliveries in a period.
struct SupplierServiceRow
{
    int konId = 0;
    QString firma;
    QString ort;
    double neubeschaffung = 0;
    double ersatzteile = 0;
    double dienstleistungen = 0;

    double summe() const { return neubeschaffung + ersatzteile + dienstleistungen; }
};

// What each company delivered in a date range: new equipment commissioned in it (its
// purchase price), the spare parts of its articles used in work orders completed in it, and
// its external services in those work orders. Companies that delivered nothing are left out.
// Dates carry a time of day, so the range runs from the first day's start to the end of the
// last day. Read from the sums the database keeps per company and day: as fast on a site of
// any size.
class SupplierServices
{
public:
    explicit SupplierServices(Db &db) : m_db(db) {}

    // By company name, then postcode.
    QList<SupplierServiceRow> load(const QDate &from, const QDate &to) const;
    static QString caption(const QDate &from, const QDate &to);
    // The command that opens the used spare parts of a company row's firm; without a firm
    // (the empty and the sum row) the command's general caption.
    static QString ersatzteilBefehl(const QString &firma);
    // Column widths 0 to 8 for a grid `gridWidth` wide: fixed widths for place and amounts,
    // the rest for the firm, which gives way down to 10 while the columns do not all fit.
    static QList<int> columnWidths(int gridWidth);

private:
    // The read of load(), in one snapshot: the three kept sums and the companies show one
    // moment.
    QList<SupplierServiceRow> read(const QDate &from, const QDate &to) const;

    Db &m_db;
};
