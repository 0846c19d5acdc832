/*
 * Merges three kept sums per company into one list of rows for a date range. load() runs read()
 * inside a snapshot; read() collects the sums by company id in an Amounts, fetches the companies
 * in their display order and has withAmounts() join the two. The static functions beside them
 * build texts and column widths and touch no database.
 */
#include "SupplierServices.h"

#include "Db.h"
#include "KeptSumTables.h"

#include <QHash>

#include <algorithm>

QString SupplierServices::caption(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    return "Leistungsbezüge bei Lieferanten vom " + from.toString(format) + " bis " + to.toString(format);
}

QString SupplierServices::ersatzteilBefehl(const QString &firma)
{
    return firma.isEmpty() ? QStringLiteral("Ersatzteilliste eines Lieferanten") : "Ersatzteile von " + firma;
}

QList<int> SupplierServices::columnWidths(int gridWidth)
{
    constexpr int Ort = 200;
    constexpr int Betrag = 135;
    // At a width of 1000 the firm gets 1000 - 200 - 540 = 260; below 750 it stays at 10. The last
    // three columns exist with width 0.
    return {std::max(10, gridWidth - Ort - 4 * Betrag), Ort, Betrag, Betrag, Betrag, Betrag, 0, 0, 0};
}

namespace {

// A kept sum's rows of the range, per key.
DbRows inRange(Db &db, const KeptSumTable &table, const QDate &from, const QDate &to)
{
    // The day after `to` is the upper bound, which brings in the whole last day: for January the
    // bounds are 1 January and 1 February.
    return KeptSums::sums(db, table, {from, to.addDays(1)}).value(0);
}

SupplierServiceRow company(const DbRow &k)
{
    return {.konId = k.at(0).toInt(), .firma = k.at(1).toString(), .ort = k.at(2).toString() + " " + k.at(3).toString()};
}

// A company's amounts by its id.
struct Amounts
{
    QHash<int, double> neu;
    // Added up over a company's prices: 2 pieces at 10.00 and 3 at 4.00 give 32.00. `neu` and
    // `dienst` are inserted instead, one row per company.
    QHash<int, double> ersatz;
    QHash<int, double> dienst;

    bool isEmpty() const { return neu.isEmpty() && ersatz.isEmpty() && dienst.isEmpty(); }
};

// The companies that delivered something, with what they delivered.
QList<SupplierServiceRow> withAmounts(const QList<SupplierServiceRow> &companies, const Amounts &a)
{
    QList<SupplierServiceRow> rows;
    for (SupplierServiceRow row : companies) {
        const int id = row.konId;
        // Being in a map decides, not the value: read() enters positive amounts only, so a row
        // that passes has a sum above 0, and value() gives 0 for the kinds it lacks.
        if (!a.neu.contains(id) && !a.ersatz.contains(id) && !a.dienst.contains(id))
            continue;
        row.neubeschaffung = a.neu.value(id);
        row.ersatzteile = a.ersatz.value(id);
        row.dienstleistungen = a.dienst.value(id);
        rows << row;
    }
    return rows;
}

} // namespace

QList<SupplierServiceRow> SupplierServices::load(const QDate &from, const QDate &to) const
{
    return m_db.snapshot([&](Tx &) { return read(from, to); });
}

QList<SupplierServiceRow> SupplierServices::read(const QDate &from, const QDate &to) const
{
    Amounts a;
    for (const DbRow &r : inRange(m_db, KeptSumTables::neubeschaffungJeLieferant(), from, to))
        if (const double preis = KeptSums::amount(r.at(1)); preis > 0)
            a.neu.insert(r.at(0).toInt(), preis);
    // The quantities net per price: returned parts count against used ones of their price
    // only, and a price whose quantity nets to nothing or less counts nothing.
    for (const DbRow &r : inRange(m_db, KeptSumTables::ersatzteileJeLieferant(), from, to))
        if (const double anzahl = KeptSums::amount(r.at(2)); anzahl > 0)
            a.ersatz[r.at(0).toInt()] += r.at(1).toDouble() * anzahl;
    for (const DbRow &r : inRange(m_db, KeptSumTables::dienstleistungenJeLieferant(), from, to))
        if (const double kosten = KeptSums::amount(r.at(1)); kosten > 0)
            a.dienst.insert(r.at(0).toInt(), kosten);
    // Without amounts no company could pass withAmounts(), so the company query is spared.
    if (a.isEmpty())
        return {};
    // The order comes from this query; withAmounts() keeps it.
    QList<SupplierServiceRow> companies;
    for (const DbRow &k : m_db.rows("select Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort from KonDaten "
                                    "order by Kon_Firma, Kon_PLZ, Kon_Id"))
        companies << company(k);
    return withAmounts(companies, a);
}
