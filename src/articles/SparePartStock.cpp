/*
 * Turns the quantity of a spare-part row into stock bookings and hands back the taken and reserved
 * figures for that row, without writing the row itself. Withdrawals run through entnehmen, which
 * walks the locations forwards, and returns through Zurueckbuchen, which walks them backwards
 * within the limits that holdings reads from the journal. The locations come from a read that
 * locks the stock item first, and all bookings share one transaction and work order.
 */
#include "SparePartStock.h"

#include "Db.h"
#include "DmArtDb.h"
#include "FmBldDialog.h"
#include "ValueRanges.h"

#include <QHash>

#include <algorithm>

namespace {

// Quantities are entered with two decimals; what is left of them after a few subtractions
// counts as nothing below this.
constexpr double Epsilon = 1e-9;

bool positive(double v)
{
    // False for negative amounts too, so a location below zero counts as empty.
    return v > Epsilon;
}

const QString ReturnText = QStringLiteral("Falschbuchung");

} // namespace

bool StoredErs::booked() const
{
    return positive(lager) || positive(reserviert);
}

SparePartStock::SparePartStock(Tx &tx, int walId)
    : m_tx(tx), m_walId(walId), m_entnahmeText(TDBArt::withdrawalText(tx, walId))
{
}

void SparePartStock::sperren(QList<int> lagIds)
{
    // std::unique drops only neighbouring duplicates, so the sort has to come first: {7, 0, 3, 7}
    // locks 3, then 7, once each.
    std::sort(lagIds.begin(), lagIds.end());
    lagIds.erase(std::unique(lagIds.begin(), lagIds.end()), lagIds.end());
    for (const int lagId : lagIds)
        if (lagId > 0)
            locations(lagId, {});
}

LasResult SparePartStock::locations(int lagId, const QString &lasIds)
{
    // Run for its lock alone, the result is discarded; the locations are then read with the item
    // already held.
    m_tx.rows("select Lag_Id from LagDaten where Lag_Id = ? with lock", {lagId});
    return TFmBldDlg::LadeLas(m_tx, lagId, lasIds, true);
}

bool SparePartStock::isChanged(const StoredErs &stored, double q, int lagId, bool lager)
{
    if (qAbs(q - stored.anzahl) > Epsilon)
        return true;
    if (lagId <= 0)
        return false;
    return stored.booked() != lager;
}

ErsStock SparePartStock::newRow(double q, int lagId, const QString &lasIds, bool lager)
{
    if (!lager || lagId <= 0)
        return {};
    // With 5 needed and 3 in stock the shortfall is 2, so the row gets 3 taken and 2 reserved.
    const double shortfall = entnehmen(lagId, lasIds, q);
    return {q - shortfall, shortfall};
}

ErsStock SparePartStock::changedRow(const StoredErs &stored, double q, int lagId, const QString &lasIds, bool lager)
{
    if (!lager || lagId <= 0) {
        // Only the taken part goes back, since a reservation never left a location.
        if (positive(stored.anzahl) && lagId > 0)
            Zurueckbuchen(lagId, lasIds, stored.lager);
        return {};
    }
    if (!stored.booked())
        return newRow(q, lagId, lasIds, lager);

    const LasResult las = locations(lagId, lasIds);
    const double d = q - (stored.lager + stored.reserviert);
    if (positive(d)) {
        // An open reservation already waits for deliveries: more of the part waits behind it.
        if (!positive(stored.reserviert) && positive(las.Anzahl)) {
            const double shortfall = entnehmen(las, d);
            return {stored.anzahl + d - shortfall, shortfall};
        }
        // With 3 taken and 2 reserved of 5, a new quantity of 7 raises the reservation to 4.
        return {stored.lager, stored.reserviert + q - stored.anzahl};
    }
    // Less is needed: the reservation goes first, then parts go back.
    ErsStock values{stored.lager, 0};
    double zurueck = 0;
    // With 3 taken and 2 reserved, q = 4 gives d = -1 and leaves 1 reserved; q = 2 gives d = -3,
    // which uses up the reservation and sends 1 back.
    if (!positive(stored.reserviert))
        zurueck = -d;
    else if (stored.reserviert + d <= Epsilon)
        zurueck = -(stored.reserviert + d);
    else
        values.reserviert = stored.reserviert + d;
    if (positive(zurueck)) {
        values.lager = q;
        Zurueckbuchen(lagId, lasIds, zurueck);
    }
    return values;
}

void SparePartStock::removedRow(const StoredErs &stored, int lagId)
{
    if (lagId > 0 && positive(stored.lager))
        Zurueckbuchen(lagId, stored.lasIds, stored.lager);
}

double SparePartStock::entnehmen(int lagId, const QString &lasIds, double r)
{
    return entnehmen(locations(lagId, lasIds), r);
}

double SparePartStock::entnehmen(const LasResult &las, double r)
{
    for (const LasRow &loc : las.rows) {
        if (!positive(r))
            break;
        // Locations at zero or below have nothing to give.
        if (!positive(loc.Las_Bestand))
            continue;
        // Stock of 2, 0 and 4 with r = 5 gives withdrawals of 2 and 3 and skips the empty
        // location.
        const double t = std::min(loc.Las_Bestand, r);
        r -= t;
        TDBArt::LagBuchen(m_tx, -t, loc.Las_Id, m_walId, m_entnahmeText);
    }
    // A rounding residue becomes an exact zero, so it is not stored as a reservation.
    return positive(r) ? r : 0.0;
}

QHash<int, double> SparePartStock::holdings(int lagId)
{
    QHash<int, double> taken;
    QVariantList p;
    // Each call appends its bounds to p, so the calls must follow the order of the sums in the
    // statement.
    const QString aus = ValueRanges::gezaehlt(QStringLiteral("LLI_AnzAus"), p);
    const QString ein = ValueRanges::gezaehlt(QStringLiteral("LLI_AnzEin"), p);
    for (const DbRow &r : m_tx.rows("select LLI_LasId, sum(coalesce(" + aus + ", 0) - coalesce(" + ein + ", 0)) "
                                    "from LLIDaten where LLI_WalId = ? and LLI_LagId = ? group by LLI_LasId",
                                    p + QVariantList{m_walId, lagId}))
        taken.insert(r.at(0).toInt(), r.at(1).toDouble());
    return taken;
}

void SparePartStock::Zurueckbuchen(int lagId, const QString &lasIds, double menge)
{
    if (!positive(menge))
        return;
    const LasResult las = locations(lagId, lasIds);
    QHash<int, double> taken = holdings(lagId);
    // What the order took from a location that is gone since goes back to the item's first
    // location: the parts are not lost with the row.
    QList<int> gone;
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        if (positive(it.value()) && std::none_of(las.rows.cbegin(), las.rows.cend(),
                                                 [&](const LasRow &l) { return l.Las_Id == it.key(); }))
            gone << it.key();
    const std::optional<int> first = TDBArt::firstLocation(m_tx, lagId);
    if (first && !gone.isEmpty()) {
        std::sort(gone.begin(), gone.end());
        for (const int lasId : std::as_const(gone))
            TDBArt::moveHoldings(m_tx, lasId, *first, m_walId);
        // The moves changed the holdings: without a second read the first location's limit would
        // miss the parts just moved there.
        taken = holdings(lagId);
    }
    QList<std::pair<int, double>> zurueck;
    // With 3 taken from A, then 2 from B, and menge 4, B gets 2 and A gets 2; prepending makes the
    // bookings run A, then B.
    for (auto it = las.rows.crbegin(); it != las.rows.crend() && positive(menge); ++it) {
        const double aus = taken.value(it->Las_Id, 0);
        if (!positive(aus))
            continue;
        const double t = std::min(menge, aus);
        menge -= t;
        zurueck.prepend({it->Las_Id, t});
    }
    for (const auto &[lasId, t] : zurueck)
        TDBArt::LagBuchen(m_tx, t, lasId, m_walId, ReturnText);
}
