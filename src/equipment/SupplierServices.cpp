#include "SupplierServices.h"

#include "Db.h"
#include "SqlInList.h"
#include "WorkOrderCodes.h"

#include <QDateTime>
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
    return {std::max(10, gridWidth - Ort - 4 * Betrag), Ort, Betrag, Betrag, Betrag, Betrag, 0, 0, 0};
}

namespace {

QVariantList rangeOf(const QDate &from, const QDate &to)
{
    return {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
}

SupplierServiceRow company(const DbRow &k)
{
    return {.konId = k.at(0).toInt(), .firma = k.at(1).toString(), .ort = k.at(2).toString() + " " + k.at(3).toString()};
}

// A company's amounts by its id.
struct Amounts
{
    QHash<int, double> neu;
    QHash<int, double> ersatz;
    QHash<int, double> dienst;
};

// The companies that delivered something, with what they delivered.
QList<SupplierServiceRow> withAmounts(const QList<SupplierServiceRow> &companies, const Amounts &a)
{
    QList<SupplierServiceRow> rows;
    for (SupplierServiceRow row : companies) {
        const int id = row.konId;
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

QList<SupplierServiceRow> SupplierServices::suppliers(const QDate &from, const QDate &to) const
{
    const QVariantList range = rangeOf(from, to);
    // Each company's first delivery is looked up through an index, not summed up: its
    // services by company and execution date, then its equipment, then the used parts of its
    // articles, the order's status and date compared as values on the few rows found.
    QList<SupplierServiceRow> rows;
    for (const DbRow &k : m_db.rows(
             "select k.Kon_Id, k.Kon_Firma, k.Kon_PLZ, k.Kon_Ort from KonDaten k where "
             "exists (select 1 from WalDaten w where w.Wal_KonId = k.Kon_Id and w.Wal_IstDatum >= ? "
             "and w.Wal_IstDatum < ? and w.Wal_Status + 0 = ? and w.Wal_FBExtKosten > ?) "
             "or exists (select 1 from AgrDaten a where a.Agr_KonId = k.Kon_Id and a.Agr_IBSDatum >= ? "
             "and a.Agr_IBSDatum < ? and a.Agr_Preis > ?) "
             "or exists (select 1 from ArtDaten t join ErsDaten e on e.Ers_ArtId = t.Art_Id "
             "join WalDaten w on w.Wal_Id = e.Ers_WalId where t.Art_KonId = k.Kon_Id and e.Ers_Anzahl > ? "
             "and w.Wal_Status + 0 = ? and w.Wal_IstDatum + 0 >= ? and w.Wal_IstDatum + 0 < ?) "
             "order by k.Kon_Firma, k.Kon_PLZ, k.Kon_Id",
             {range[0], range[1], StatusErledigt, 0, range[0], range[1], 0, 0, StatusErledigt, range[0], range[1]}))
        rows << company(k);
    return rows;
}

QList<SupplierServiceRow> SupplierServices::load(const QDate &from, const QDate &to) const
{
    const QVariantList range = rangeOf(from, to);
    Amounts a;
    QHash<int, double> &neu = a.neu;
    for (const DbRow &r : m_db.rows("select Agr_KonId, sum(Agr_Preis) from AgrDaten "
                                    "where Agr_KonId is not null and Agr_IBSDatum >= ? and Agr_IBSDatum < ? "
                                    "group by Agr_KonId having sum(Agr_Preis) > ?",
                                    {range[0], range[1], 0}))
        neu.insert(r.at(0).toInt(), r.at(1).toDouble());
    QHash<int, double> &ersatz = a.ersatz;
    // The left join makes the server start from the range's work orders instead of every
    // spare part of the site. Nearly every order is done: the status is compared as a value,
    // so that the date range alone picks the orders through its index. The parts are summed
    // per article before their supplier is looked up, once per article instead of once per part.
    for (const DbRow &r : m_db.rows("select a.Art_KonId, d.Ers_Preis, sum(d.Anzahl) from "
                                    "(select e.Ers_ArtId, e.Ers_Preis, sum(e.Ers_Anzahl) as Anzahl from WalDaten w "
                                    "left join ErsDaten e on e.Ers_WalId = w.Wal_Id where e.Ers_ArtId is not null "
                                    "and w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ? "
                                    "group by e.Ers_ArtId, e.Ers_Preis) d join ArtDaten a on a.Art_Id = d.Ers_ArtId "
                                    "where a.Art_KonId is not null group by a.Art_KonId, d.Ers_Preis "
                                    "having sum(d.Anzahl) > ?",
                                    {StatusErledigt, range[0], range[1], 0}))
        ersatz[r.at(0).toInt()] += r.at(1).toDouble() * r.at(2).toDouble();
    QHash<int, double> &dienst = a.dienst;
    // Grouped by a value, not the column, so that the server sorts the range's orders instead
    // of walking the company index over every order of the site.
    for (const DbRow &r : m_db.rows("select Wal_KonId + 0, sum(Wal_FBExtKosten) from WalDaten "
                                    "where Wal_KonId is not null and Wal_Status + 0 = ? and Wal_IstDatum >= ? "
                                    "and Wal_IstDatum < ? group by Wal_KonId + 0 having sum(Wal_FBExtKosten) > ?",
                                    {StatusErledigt, range[0], range[1], 0}))
        dienst.insert(r.at(0).toInt(), r.at(1).toDouble());

    if (neu.isEmpty() && ersatz.isEmpty() && dienst.isEmpty())
        return {};
    QList<SupplierServiceRow> companies;
    for (const DbRow &k : m_db.rows("select Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort from KonDaten "
                                    "order by Kon_Firma, Kon_PLZ, Kon_Id"))
        companies << company(k);
    return withAmounts(companies, a);
}

QList<SupplierServiceRow> SupplierServices::loadOf(const QList<SupplierServiceRow> &companies, const QDate &from,
                                                   const QDate &to) const
{
    if (companies.isEmpty())
        return {};
    // Always as many ids, the missing ones as no company's: one statement text, prepared once.
    QVariantList ids;
    for (int i = 0; i < FirstCompanies; ++i)
        ids << (i < companies.size() ? companies[i].konId : -1);
    const QString in = "(" + sqlMarks(FirstCompanies) + ")";
    const QVariantList range = rangeOf(from, to);
    Amounts a;
    for (const DbRow &r : m_db.rows("select Agr_KonId, sum(Agr_Preis) from AgrDaten where Agr_KonId in " + in
                                        + " and Agr_IBSDatum >= ? and Agr_IBSDatum < ? group by Agr_KonId "
                                          "having sum(Agr_Preis) > ?",
                                    ids + range + QVariantList{0}))
        a.neu.insert(r.at(0).toInt(), r.at(1).toDouble());
    // From the companies' articles to their used parts and those parts' orders, each through
    // its index; the orders' status and date compared as values on the rows found.
    for (const DbRow &r : m_db.rows("select t.Art_KonId, e.Ers_Preis, sum(e.Ers_Anzahl) from ArtDaten t "
                                    "join ErsDaten e on e.Ers_ArtId = t.Art_Id join WalDaten w on w.Wal_Id = e.Ers_WalId "
                                    "where t.Art_KonId in " + in + " and w.Wal_Status + 0 = ? "
                                    "and w.Wal_IstDatum + 0 >= ? and w.Wal_IstDatum + 0 < ? "
                                    "group by t.Art_KonId, e.Ers_Preis having sum(e.Ers_Anzahl) > ?",
                                    ids + QVariantList{StatusErledigt} + range + QVariantList{0}))
        a.ersatz[r.at(0).toInt()] += r.at(1).toDouble() * r.at(2).toDouble();
    for (const DbRow &r : m_db.rows("select Wal_KonId, sum(Wal_FBExtKosten) from WalDaten where Wal_KonId in " + in
                                        + " and Wal_IstDatum >= ? and Wal_IstDatum < ? and Wal_Status + 0 = ? "
                                          "group by Wal_KonId having sum(Wal_FBExtKosten) > ?",
                                    ids + range + QVariantList{StatusErledigt, 0}))
        a.dienst.insert(r.at(0).toInt(), r.at(1).toDouble());
    return withAmounts(companies, a);
}
