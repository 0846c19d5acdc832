/*
 * Deletes a work order with its dependent rows and, on request, moves its maintenance task back to
 * the state given by the remaining orders. The overload without a Tx runs the whole job in one
 * repeatable transaction: it locks the rows, reads status and task, calls the overload with a Tx
 * for the deletion and then taskZuruecksetzen. Locks are collected and taken before the first
 * write, and decisions rest on values read under the lock.
 */
#include "WorkOrderDelete.h"

#include "ArtListStore.h"
#include "Db.h"
#include "ValueRanges.h"
#include "WorkOrderRules.h"

// Parts and appointments are looked up by query, since the caller knows only the order's id. The
// empty list says that no new parts are to be locked besides the stored ones.
RowLocks WorkOrderDelete::locks(Tx &tx, int walId) const
{
    return ArtListStore(m_db, ArtListTyp::ERS)
        .locks(tx, walId, {})
        .addFound(tx, QStringLiteral("ErsDaten"), "select Ers_Id from ErsDaten where Ers_WalId = ?", {walId})
        .addFound(tx, QStringLiteral("AbsDaten"), "select Abs_Id from AbsDaten where Abs_WalId = ?", {walId});
}

WorkOrderDelete::Ergebnis WorkOrderDelete::loeschen(Tx &tx, int walId, bool geplanteAblehnen)
{
    locks(tx, walId).take(tx);
    // The status is read again under the lock, because it may have changed since the caller last
    // saw it. Both early returns come before the first write, so a refused order stays complete.
    const auto order = tx.row("select Wal_Status from WalDaten where Wal_Id = ? with lock", {walId});
    if (!order)
        return Ergebnis::NichtGefunden;
    const int status = order->value("Wal_Status").toInt();
    if (geplanteAblehnen && (status == StatusGeplant || status == StatusGedruckt))
        return Ergebnis::Geplant;

    // Saving an empty parts list lets ArtListStore undo the bookings. The plain delete for a done
    // order goes past it and leaves the stock alone.
    if (status < StatusErledigt)
        ArtListStore(m_db, ArtListTyp::ERS).save(tx, walId, {}, true);
    else
        tx.exec("delete from ErsDaten where Ers_WalId = ?", {walId});
    // Dependent rows go first and WalDaten last, so at no step does a row refer to an order that
    // is already gone.
    tx.exec("delete from WfbDaten where Wfb_WalId = ?", {walId});
    tx.exec("delete from WabDaten where Wab_WalId = ?", {walId});
    tx.exec("delete from WlaDaten where Wla_WalId = ?", {walId});
    tx.exec("delete from WfdDaten where Wfd_WalId = ?", {walId});
    tx.exec("delete from AbsDaten where Abs_WalId = ?", {walId});
    tx.exec("delete from WalDaten where Wal_Id = ?", {walId});
    return Ergebnis::Geloescht;
}

// Example: the latest other order has its due date on 1 March at reading 1200, and the task has an
// empty time interval and 250 hours. The task then gets 1 March and 1200 as its last values, and
// 31 March and 1450 as its next.
void WorkOrderDelete::taskZuruecksetzen(Tx &tx, int watId, int ohneWalId, std::optional<int> dynamisch)
{
    QDateTime datum;
    QVariant stand;
    if (const auto soll = tx.row("select first 1 Wal_SollDatum, Wal_Zaehlerstand from WalDaten "
                                 "where Wal_WatId = ? and Wal_Id <> ? and Wal_SollDatum is not null "
                                 "order by Wal_SollDatum desc",
                                 {watId, ohneWalId})) {
        datum = soll->value("Wal_SollDatum").toDateTime();
        stand = soll->value("Wal_Zaehlerstand");
    }
    // An empty optional compares unequal to 1 and skips this. On equal dates the due order's
    // reading is kept, since the executed date must be strictly later.
    if (dynamisch == 1) {
        if (const auto ist = tx.row("select first 1 Wal_IstDatum, Wal_Zaehlerstand from WalDaten "
                                    "where Wal_WatId = ? and Wal_Id <> ? and Wal_IstDatum is not null "
                                    "order by Wal_IstDatum desc",
                                    {watId, ohneWalId});
            ist && (!datum.isValid() || ist->value("Wal_IstDatum").toDateTime() > datum)) {
            datum = ist->value("Wal_IstDatum").toDateTime();
            stand = ist->value("Wal_Zaehlerstand");
        }
    }
    if (!datum.isValid())
        return;

    const auto task = tx.row("select Wat_IntvTyp, Wat_IntvStd, Wat_IntvZeit from WatDaten where Wat_Id = ? with lock",
                             {watId});
    if (!task)
        return;
    // A reading the counter columns cannot take moves no counter value.
    const qint64 c = isNullValue(stand) ? 0 : ValueRanges::ganzzahlig(stand.toDouble()).value_or(0);
    const QVariant zeit = task->value("Wat_IntvZeit");
    // Only null becomes 30, and the updates below store that 30 in the task; a stored 0 stays 0.
    const int intervall = isNullValue(zeit) ? 30 : zeit.toInt();
    const QDateTime naechster(datum.date().addDays(intervall), QTime(0, 0));
    const int typ = task->value("Wat_IntvTyp").toInt();
    const QVariant intvStd = task->value("Wat_IntvStd");
    // Without the next reading the counter due point of the deleted order would be lost:
    // the task would stay due at a reading it has already passed.
    if ((typ == 1 || typ == 3) && c > 0 && !isNullValue(intvStd)
        && ValueRanges::ganzzahlig(double(c + intvStd.toLongLong())))
        tx.exec("update WatDaten set Wat_LWartDatum = ?, Wat_LWartStd = ?, Wat_IntvZeit = ?, Wat_NWartDatum = ?, "
                "Wat_NWartStd = ? where Wat_Id = ?",
                {datum, c, intervall, naechster, c + intvStd.toInt(), watId});
    else
        tx.exec("update WatDaten set Wat_LWartDatum = ?, Wat_LWartStd = ?, Wat_IntvZeit = ?, Wat_NWartDatum = ? "
                "where Wat_Id = ?",
                {datum, c, intervall, naechster, watId});
}

WorkOrderDelete::Ergebnis WorkOrderDelete::loeschen(int walId, bool geplanteAblehnen, bool zuruecksetzen,
                                                   std::optional<int> dynamisch)
{
    // The body may run more than once, so everything it decides on is read inside it.
    return m_db.retrying([&](Tx &tx) {
        // The task, should it roll back, comes before the order in the lock order.
        RowLocks taken = locks(tx, walId);
        if (zuruecksetzen)
            taken.addFound(tx, QStringLiteral("WatDaten"), "select Wal_WatId from WalDaten where Wal_Id = ?", {walId});
        taken.take(tx);
        // Status and task id have to be read before the deletion, as the row no longer exists when
        // the rollback needs them.
        const auto order = tx.row("select Wal_Status, Wal_WatId from WalDaten where Wal_Id = ? with lock", {walId});
        if (!order)
            return Ergebnis::NichtGefunden;
        const Ergebnis e = loeschen(tx, walId, geplanteAblehnen);
        if (e == Ergebnis::Geloescht && zuruecksetzen && order->value("Wal_Status").toInt() == StatusOffen &&
            !isNullValue(order->value("Wal_WatId")))
            taskZuruecksetzen(tx, order->value("Wal_WatId").toInt(), walId, dynamisch);
        return e;
    });
}

