/*
 * Reads work orders for lists, counts and an equipment tree, searches them, and enters new faults.
 * Most reads take their filter from walFilterCondition(), which returns SQL starting with " and "
 * and appends its values to a parameter list, so the text and the list have to travel together.
 * Full order rows pass through orders() and zeileVon(), whether they are wanted for a branch, a
 * single order or the tree. The tree is put together in memory from the filtered orders and the
 * complete item table.
 */
#include "WalOverviewData.h"

#include "CaptionOrder.h"
#include "Clock.h"
#include "Db.h"
#include "DmWatDb.h"
#include "ValueRanges.h"

#include <algorithm>

namespace {

// zeileVon() reads these columns by position, so a change here needs the same change there. The
// closing "where 1 = 1" lets any condition that starts with " and " be appended, or none at all.
const QString OrderColumns = QStringLiteral(
    "select w.Wal_Id, w.Wal_Status, w.Wal_Herkunft, w.Wal_AgrId, w.Wal_SollDatum, w.Wal_IstDatum, w.Wal_MaxDatum, "
    "w.Wal_Referenz, w.Wal_Bezeichnung, a.Agr_Bezeichnung, a.Agr_BenAdr, w.Wal_WatId "
    "from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId where 1 = 1");

// Turns one row of OrderColumns into a WalZeile. A null number becomes 0 and a null date an
// invalid QDateTime, which is how an order without task ends up with watId 0.
WalZeile zeileVon(const DbRow &r)
{
    WalZeile z;
    z.walId = r.at(0).toInt();
    z.status = r.at(1).toInt();
    z.herkunft = r.at(2).toInt();
    z.agrId = r.at(3).toInt();
    z.sollDatum = r.at(4).toDateTime();
    z.istDatum = r.at(5).toDateTime();
    z.maxDatum = r.at(6).toDateTime();
    z.referenz = r.at(7).toString();
    z.bezeichnung = r.at(8).toString();
    z.agrBezeichnung = r.at(9).toString();
    z.agrBenAdr = r.at(10).toString();
    z.watId = r.at(11).toInt();
    return z;
}

// Expects the id in column 0 and the name in column 1; the suffix is added to every name of the
// list.
QList<WalAuswahl> auswahl(const DbRows &rows, const QString &suffix = {})
{
    QList<WalAuswahl> list;
    list.reserve(rows.size());
    for (const DbRow &r : rows)
        list << WalAuswahl{r.at(0).toInt(), r.at(1).toString() + suffix};
    return list;
}

} // namespace

QList<WalAuswahl> WalOverviewData::abteilungen()
{
    return auswahl(m_db.rows(QStringLiteral("select Grp_Id, Grp_Name from GrpDaten order by Grp_Name")));
}

QList<WalAuswahl> WalOverviewData::bearbeiter(bool inaktive)
{
    QList<WalAuswahl> list = auswahl(
        m_db.rows(QStringLiteral("select Mab_Id, Mab_Name from MabDaten where Mab_StdErfass = ? order by Mab_Name"), {1}));
    if (inaktive)
        list += auswahl(m_db.rows(QStringLiteral("select Mab_Id, Mab_Name from MabDaten "
                                                 "where Mab_StdErfass is distinct from ? order by Mab_Name"),
                                  {1}),
                        QStringLiteral(" (nicht aktiv)"));
    return list;
}

QList<WalAuswahl> WalOverviewData::prioritaeten()
{
    return auswahl(m_db.rows(QStringLiteral("select Wpr_Id, Wpr_Bezeichnung from WprDaten order by Wpr_Id")));
}

int WalOverviewData::count(const WalFilter &filter, int status)
{
    QVariantList params;
    const QString condition = walFilterCondition(filter, status, params);
    // The join is needed even for a plain count, because the condition may refer to columns of
    // AgrDaten a.
    return m_db
        .value(QStringLiteral("select count(*) from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId where 1 = 1")
                   + condition,
               params)
        .toInt();
}

QList<WalZeile> WalOverviewData::orders(const QString &condition, const QVariantList &params, const QString &orderBy)
{
    const DbRows rows = m_db.rows(OrderColumns + condition + orderBy, params);
    QList<WalZeile> list;
    list.reserve(rows.size());
    for (const DbRow &r : rows)
        list << zeileVon(r);
    return list;
}

QList<WalZeile> WalOverviewData::branch(const WalFilter &filter, int status)
{
    QVariantList params;
    const QString condition = walFilterCondition(filter, status, params);
    // No order is requested here, so the rows arrive in no guaranteed sequence.
    return orders(condition, params, {});
}

QSet<int> WalOverviewData::unfinishedIds(const WalFilter &filter)
{
    QVariantList params;
    // Status 0 makes the condition "status below 4" instead of one single status.
    const QString condition = walFilterCondition(filter, 0, params);
    QSet<int> ids;
    for (const DbRow &r : m_db.rows(QStringLiteral("select w.Wal_Id from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
                                                   "where 1 = 1")
                                        + condition,
                                    params))
        ids.insert(r.at(0).toInt());
    return ids;
}

std::optional<WalZeile> WalOverviewData::order(int walId)
{
    const QList<WalZeile> list = orders(QStringLiteral(" and w.Wal_Id = ?"), {walId}, {});
    return list.isEmpty() ? std::nullopt : std::optional<WalZeile>(list.first());
}

// Loads the filtered orders and all items, then climbs from the item of each order towards the
// root and adds only the items met on the way. Branches without a matching order therefore never
// enter the tree.
WalAggregatBaum WalOverviewData::aggregatBaum(const WalFilter &filter, bool nameOrder)
{
    WalAggregatBaum baum;
    QVariantList params;
    const QString condition = walFilterCondition(filter, 0, params);
    const QList<WalZeile> offene = orders(condition, params, QStringLiteral(" order by w.Wal_Id"));
    // Counts all orders found, including those whose item turns out not to hang under the root,
    // and is set even when there is no root.
    baum.anzahl = int(offene.size());

    struct Eintrag
    {
        WalAggregat aggregat;
        int parentId = 0;
    };
    QHash<int, Eintrag> alle;
    std::optional<int> wurzelId;
    const DbRows items = m_db.rows(QStringLiteral(
        "select a.Agr_Id, a.Agr_ParentId, a.Agr_Bezeichnung, t.Atp_Icon, i.Idx_Pos from AgrDaten a "
        "left join AtpDaten t on t.Atp_Id = a.Agr_AtpId left join IdxDaten i on i.Idx_AgrId = a.Agr_Id "
        "order by a.Agr_Id"));
    alle.reserve(items.size());
    for (const DbRow &r : items) {
        const int id = r.at(0).toInt();
        // The left join on IdxDaten can return an item more than once; the first row wins.
        if (alle.contains(id))
            continue;
        const int parent = r.at(1).isNull() ? -1 : r.at(1).toInt();
        alle.insert(id, {WalAggregat{id, r.at(2).toString(), r.at(3).toInt(), r.at(4).toInt()}, parent});
        // The rows come by ascending id, so the root is the item with the lowest id among those
        // without a parent.
        if (parent < 0 && !wurzelId)
            wurzelId = id;
    }
    if (!wurzelId)
        return baum;
    baum.wurzel = alle.value(*wurzelId).aggregat;

    // Each item is placed once; a chain that does not reach the root (a missing parent or
    // parents in a circle) places nothing.
    QSet<int> gezeigt{*wurzelId};
    for (const WalZeile &z : offene) {
        QList<int> kette;
        int id = z.agrId;
        bool erreicht = false;
        // Climbs until it meets an item already shown. With root 1, child 5 and grandchild 9, an
        // order on 9 collects 9 and 5 and stops at 1. A second order on 9 stops at once with an
        // empty chain. An unknown id or a repeated one ends the climb without success.
        while (alle.contains(id) && !kette.contains(id)) {
            if (gezeigt.contains(id)) {
                erreicht = true;
                break;
            }
            kette << id;
            id = alle.value(id).parentId;
        }
        if (!erreicht)
            continue;
        // Runs only after the climb has succeeded, so no part of a broken chain is added. In the
        // example 9 goes under 5 and 5 under 1.
        for (int k : kette) {
            gezeigt.insert(k);
            baum.kinder[alle.value(k).parentId] << alle.value(k).aggregat;
        }
        baum.wartungen[z.agrId] << z;
    }
    for (auto &geschwister : baum.kinder)
        std::stable_sort(geschwister.begin(), geschwister.end(), [nameOrder](const WalAggregat &a, const WalAggregat &b) {
            return nameOrder ? compareCaptions(a.bezeichnung, b.bezeichnung) < 0 : a.idxPos < b.idxPos;
        });
    return baum;
}

WalZeile WalOverviewData::neueStoerung(TDBWat &wat, int agrId, const WalFilter &filter)
{
    const QDateTime jetzt = Clock::now();
    const QString referenz = wat.CreateWalRef(jetzt.date().year());
    const int walId = m_db.transaction([&](Tx &tx) {
        const int id = tx.nextId(QStringLiteral("WalDaten"));
        // Takes the newest reading of the item: undated readings come last, and the higher id
        // decides between equal dates.
        const QVariant zaehler = ValueRanges::gespeichert(
            QStringLiteral("Zwn_Zaehler"),
            tx.value(QStringLiteral("select first 1 Zwn_Zaehler from ZwnDaten where Zwn_AgrId = ? "
                                    "order by Zwn_Datum desc nulls last, Zwn_Id desc"),
                     {agrId}));
        // filter.id is a staff id only while the staff filter is on; otherwise it is a department
        // id and must not be stored as Wal_MabId. Null is stored then, and also when no one is
        // chosen.
        const QVariant mabId = filter.bearbeiter && filter.id > 0 ? QVariant(filter.id) : QVariant();
        const QVariant wprId = filter.wprId > 0 ? QVariant(filter.wprId) : QVariant();
        tx.exec(QStringLiteral("insert into WalDaten (Wal_Id, Wal_AgrId, Wal_Status, Wal_Referenz, Wal_SollDatum, "
                               "Wal_Herkunft, Wal_MabId, Wal_WprId, Wal_Zaehlerstand) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, agrId, 1, referenz, jetzt, 11, mabId, wprId, zaehler});
        tx.exec(QStringLiteral("insert into WfbDaten (Wfb_Id, Wfb_WalId) values (?, ?)"),
                {tx.nextId(QStringLiteral("WfbDaten")), id});
        return id;
    });
    // Reads the order back through the join, which supplies the equipment name and address that
    // the insert does not have.
    return *order(walId);
}

QList<WalSuchZeile> sucheWartungen(Db &db, const QString &text, int scope)
{
    QString sql = QStringLiteral(
        "select w.Wal_Id, w.Wal_WatId, w.Wal_Herkunft, w.Wal_Status, w.Wal_Referenz, w.Wal_SollDatum, "
        "w.Wal_IstDatum, a.Agr_Bezeichnung, a.Agr_BenAdr, w.Wal_Bezeichnung "
        "from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId where w.Wal_Herkunft < ?");
    QVariantList params{12};
    // Values have to be appended in the order of their placeholders. Scope 2 binds 12, 2 and 3,
    // then the pattern four times: seven values for seven question marks. Any scope other than 1
    // to 3 adds no status condition.
    switch (scope) {
    case 1:
        sql += QStringLiteral(" and w.Wal_Status = ?");
        params << 1;
        break;
    case 2:
        sql += QStringLiteral(" and w.Wal_Status in (?, ?)");
        params << 2 << 3;
        break;
    case 3:
        sql += QStringLiteral(" and w.Wal_Status = ?");
        params << 4;
        break;
    default:
        break;
    }
    const QVariant pattern = containsPattern(text);
    sql += QStringLiteral(" and (upper(w.Wal_Referenz) like ? or upper(a.Agr_Bezeichnung) like ? "
                          "or upper(a.Agr_BenAdr) like ? or upper(w.Wal_Bezeichnung) like ?) order by w.Wal_Referenz");
    params << pattern << pattern << pattern << pattern;
    QList<WalSuchZeile> list;
    for (const DbRow &r : db.rows(sql, params))
        list << WalSuchZeile{r.at(0).toInt(),          r.at(1).toInt(),      r.at(2).toInt(),
                             r.at(3).toInt(),          r.at(4).toString(),   r.at(5).toDateTime(),
                             r.at(6).toDateTime(),     r.at(7).toString(),   r.at(8).toString(),
                             r.at(9).toString()};
    return list;
}

int walTypBild(int watId, int herkunft)
{
    // The task is tested first, so an order with a task shows image 0 whatever its origin. Without
    // one, origin 10 gives 2 and origin 11 falls to the default 1.
    if (watId > 0)
        return 0;
    switch (herkunft) {
    case 10:
        return 2;
    case 12:
        return 3;
    case 13:
        return 4;
    default:
        return 1;
    }
}
