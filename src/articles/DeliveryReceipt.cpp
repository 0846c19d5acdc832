/*
 * Judges deliveries against what was ordered and writes them: stock bookings, line quantities and
 * order status together in one transaction. The DeliveryRules functions work on plain numbers and
 * are shared with the dialog. save takes the locks first, compares each entered quantity with the
 * one stored at that moment, has book post the difference to stock and then updates the line. The
 * order's status comes last, because it is derived from the lines as they stand after those
 * updates.
 */
#include "DeliveryReceipt.h"

#include "Clock.h"
#include "Db.h"
#include "DmArtDb.h"
#include "ValueRanges.h"

#include <QHash>

namespace {

// Sums of doubles miss their target by tiny amounts: 0.7 + 0.1 comes out just below 0.8, and
// without this tolerance such a line would never count as complete.
constexpr double Epsilon = 1e-9;

} // namespace

namespace DeliveryRules {

// With 10 ordered, 0 gives state 0, 4 gives 1, and 10 or 12 give 2. The test for nothing delivered
// comes first, so a line with 0 ordered and 0 delivered is state 0.
int lineState(double bestellt, double geliefert)
{
    if (geliefert <= 0)
        return 0;
    return geliefert >= bestellt - Epsilon ? 2 : 1;
}

// Takes pairs of ordered and delivered: 3 when every line is complete, 2 when something has
// arrived, otherwise 1. The pairs (10, 10) and (5, 0) give 2. An empty list gives 3, since no line
// contradicts completeness.
int orderStatus(const QList<std::pair<double, double>> &bestelltGeliefert)
{
    bool complete = true;
    bool any = false;
    for (const auto &[bestellt, geliefert] : bestelltGeliefert) {
        complete = complete && geliefert >= bestellt - Epsilon;
        any = any || geliefert > 0;
    }
    return complete ? 3 : any ? 2 : 1;
}

// Only a changed quantity counts. With 10 ordered and 12 already stored, leaving the 12 asks
// nothing, while entering 13 does.
bool needsConfirmation(const QList<DeliveryLine> &lines)
{
    for (const DeliveryLine &l : lines)
        if (l.eingegeben > l.bestellt + Epsilon && qAbs(l.eingegeben - l.geliefert) > Epsilon)
            return true;
    return false;
}

// A negative part fails even when the sum fits, as with 8 and -2 for 6. The tolerance is wider
// than Epsilon because rounding errors add up over the parts.
bool spreadComplete(const QList<double> &parts, double anzahl)
{
    double sum = 0;
    for (const double p : parts) {
        if (p < 0)
            return false;
        sum += p;
    }
    return qAbs(sum - anzahl) < 1e-6;
}

QString bookingText(const QString &bstNummer)
{
    return QStringLiteral("Bestelleingang <%1>").arg(bstNummer);
}

QString refusal(const QList<DeliveryLine> &lines)
{
    const ValueRange bereich = ValueRanges::bestand(QStringLiteral("Geliefert"));
    for (const DeliveryLine &l : lines)
        if (const QString text = bereich.refusal(l.eingegeben); !text.isEmpty())
            return text;
    return {};
}

} // namespace DeliveryRules

DeliveryReceipt::DeliveryReceipt(Db &db, int bstId, QString bstNummer)
    : m_db(db), m_bstId(bstId), m_bstNummer(std::move(bstNummer))
{
}

QList<SpreadLocation> DeliveryReceipt::locations(int artId)
{
    QList<SpreadLocation> list;
    for (const DbRow &r : m_db.rows("select Las_Id, Lao_Bezeichnung, Las_Bestand from LagDaten "
                                    "join LasDaten on Las_LagId = Lag_Id left outer join LaoDaten on Las_LaoId = Lao_Id "
                                    "where Lag_ArtId = ? order by Lao_Bezeichnung, Las_Id",
                                    {artId}))
        list << SpreadLocation{r.at(0).toInt(), r.at(1).toString(), r.at(2).toDouble()};
    return list;
}

// Only collects the locks; save takes them in one go. The stock of every line of the order is
// included, whether or not that line has an increase.
RowLocks DeliveryReceipt::locks(Tx &tx, int bstId)
{
    RowLocks locks;
    for (const DbRow &line : tx.rows("select Bat_Id, Bat_ArtId from BatDaten where Bat_BstId = ?", {bstId})) {
        locks.add(QStringLiteral("BatDaten"), line.at(0).toInt());
        for (const DbRow &lag : tx.rows("select Lag_Id from LagDaten where Lag_ArtId = ?", {line.at(1)}))
            locks.add(TDBArt::bookingLocks(tx, lag.at(0).toInt()));
    }
    return locks.add(QStringLiteral("BstDaten"), bstId);
}

// verteilt is the quantity the user spread, offen the part of it still missing in the database.
// Without a spread, offen goes to the first location by name and id, the same sequence locations
// uses; an article without a location gets no stock booking.
void DeliveryReceipt::book(Tx &tx, int artId, const QList<SpreadPart> *spread, double verteilt, double offen,
                           const QString &text)
{
    const auto refused = [](const QString &lagerort) {
        return DbError(QStringLiteral("Der Lagerort \"%1\" besteht nicht mehr. Die Lieferung wurde nicht gebucht.")
                           .arg(lagerort));
    };
    if (!spread) {
        const auto las = tx.row("select first 1 Las_Id, Lao_Bezeichnung from LagDaten join LasDaten on Las_LagId = "
                                "Lag_Id left outer join LaoDaten on Las_LaoId = Lao_Id where Lag_ArtId = ? "
                                "order by Lao_Bezeichnung, Las_Id",
                                {artId});
        if (las && !TDBArt::LagBuchen(tx, offen, las->at(0).toInt(), -1, text).booked)
            throw refused(las->at(1).toString());
        return;
    }
    QList<double> anzahlen;
    for (const SpreadPart &p : *spread)
        anzahlen << p.anzahl;
    // offen can exceed verteilt when the stored quantity has dropped since loading: loaded 4,
    // entered 10 and now stored 1 give 6 spread but 9 missing. The parts cannot cover that, so the
    // delivery is refused.
    if (!DeliveryRules::spreadComplete(anzahlen, verteilt) || offen > verteilt + Epsilon)
        throw DbError(QStringLiteral("Die Verteilung auf die Lagerorte ergibt nicht die gelieferte Menge. "
                                     "Die Lieferung wurde nicht gebucht."));
    // Another workstation may have received part of the same delivery since the user
    // spread it: only what is still missing is booked, taken from the last parts first.
    QList<SpreadPart> parts = *spread;
    // If 6 were spread as 4 and 2 and another workstation has booked 3 of them, the excess is 3:
    // the last part falls from 2 to 0, the first from 4 to 3, and 3 are booked.
    double excess = verteilt - offen;
    for (auto it = parts.rbegin(); it != parts.rend() && excess > Epsilon; ++it) {
        const double cut = qMin(it->anzahl, excess);
        it->anzahl -= cut;
        excess -= cut;
    }
    for (const SpreadPart &p : std::as_const(parts))
        if (p.anzahl > Epsilon && !TDBArt::LagBuchen(tx, p.anzahl, p.lasId, -1, text).booked)
            throw refused(p.lagerort);
}

int DeliveryReceipt::save(const QList<DeliveryLine> &lines, const QHash<int, QList<SpreadPart>> &spreads)
{
    if (const QString refusal = DeliveryRules::refusal(lines); !refusal.isEmpty())
        throw DbError(refusal);
    const QString text = DeliveryRules::bookingText(m_bstNummer);
    // Values computed in the lambda are local and the captured lines and spreads are only read, so
    // a repeated run starts again from what the database holds.
    return m_db.retrying([&](Tx &tx) {
        // The stock the lines book on, then the order, then its lines, as the lock order has
        // them: two workstations saving the same delivery follow each other.
        locks(tx, m_bstId).take(tx);
        const auto order = tx.row("select Bst_Status from BstDaten where Bst_Id = ? with lock", {m_bstId});
        if (!order)
            return 0;
        for (const DeliveryLine &line : lines) {
            const auto stored = tx.row("select Bat_Geliefert, Bat_Anzahl from BatDaten where Bat_Id = ? "
                                       "and Bat_BstId = ? with lock",
                                       {line.batId, m_bstId});
            if (!stored)
                continue;
            // What a line holds past its range (an import's) counts as none.
            const double d = line.eingegeben - ValueRanges::gespeichert("Bat_Geliefert", stored->at(0)).toDouble();
            // The difference is taken from the quantity stored now, not the loaded one, so the
            // same delivery is not booked twice: entered 6 with 6 stored by someone else leaves 0.
            // Such a line is skipped whole, its date included.
            if (d <= Epsilon)
                continue;
            const auto spread = spreads.constFind(line.batId);
            book(tx, line.artId, spread == spreads.cend() ? nullptr : &*spread, line.eingegeben - line.geliefert, d,
                 text);
            // An entered date is stored as midnight of that day. Without one, a line that is now
            // complete gets the current time, while a partial delivery, say 4 of 10, leaves
            // Bat_LDatum as it is.
            QVariant datum;
            if (line.datum)
                datum = QDateTime(*line.datum, QTime(0, 0));
            else if (line.eingegeben >= ValueRanges::gespeichert("Bat_Anzahl", stored->at(1)).toDouble() - Epsilon)
                datum = Clock::now();
            if (datum.isNull())
                tx.exec("update BatDaten set Bat_Geliefert = ? where Bat_Id = ?", {line.eingegeben, line.batId});
            else
                tx.exec("update BatDaten set Bat_Geliefert = ?, Bat_LDatum = ? where Bat_Id = ?",
                        {line.eingegeben, datum, line.batId});
        }
        // All lines of the order are read again, including those skipped above, because each of
        // them counts towards the status. Null quantities count as 0.
        QList<std::pair<double, double>> states;
        for (const DbRow &r :
             tx.rows("select coalesce(Bat_Anzahl, 0), coalesce(Bat_Geliefert, 0) from BatDaten where Bat_BstId = ?",
                     {m_bstId}))
            states << std::pair{r.at(0).toDouble(), r.at(1).toDouble()};
        const int status = DeliveryRules::orderStatus(states);
        if (order->at(0).isNull() || order->at(0).toInt() != status)
            tx.exec("update BstDaten set Bst_Status = ? where Bst_Id = ?", {status, m_bstId});
        return status;
    });
}
