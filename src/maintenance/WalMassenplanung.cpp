/*
 * Applies one set of choices to one order inside one transaction: lock, check, work out the new
 * values, write. The early returns for a missing or no longer open order come before the update,
 * so such an order is left as it was.
 */
#include "WalMassenplanung.h"

#include "Db.h"
#include "WorkOrderRules.h"

WalMassenplanung::Ergebnis WalMassenplanung::zuordnen(int walId, const PlanVorgaben &v)
{
    const bool mabGewaehlt = v.mabZuordnen || v.mabWennLeer;
    // Everything is worked out from rows read inside the lambda, so a repeated attempt starts from
    // fresh data.
    return m_db.retrying(
        [&](Tx &tx) {
            // The staff member is locked before the order, as every operation takes them.
            if (mabGewaehlt && !tx.row("select Mab_Id from MabDaten where Mab_Id = ? with lock", {v.mabId}))
                throw DbError::deletedMeanwhile(QStringLiteral("Der Mitarbeiter"));
            const auto wal = tx.row("select Wal_Status, Wal_IstDatum, Wal_MabId, Wal_PlanStd, Wal_AgrId, "
                                    "Wal_Bezeichnung from WalDaten where Wal_Id = ? with lock",
                                    {walId});
            if (!wal)
                return Ergebnis::NichtGefunden;
            if (wal->value("Wal_Status").toInt() != StatusOffen)
                return Ergebnis::NichtMehrOffen;
            QVariant ist = wal->value("Wal_IstDatum");
            // The unconditional choice wins over the one for empty fields. With only datumWennLeer
            // set, an order that has a date keeps it, and one without gets the chosen day at
            // midnight.
            if (v.datumZuordnen || (isNullValue(ist) && v.datumWennLeer))
                ist = QDateTime(v.datum, QTime(0, 0));
            QVariant mab = wal->value("Wal_MabId");
            if (v.mabZuordnen || (isNullValue(mab) && v.mabWennLeer))
                mab = v.mabId;
            // Tests the values after assignment, so a date already on the order plus a staff
            // member assigned just now is enough.
            const bool planen = v.planen && !isNullValue(ist) && !isNullValue(mab);
            const int status = planen ? StatusGeplant : StatusOffen;
            tx.exec("update WalDaten set Wal_IstDatum = ?, Wal_MabId = ?, Wal_Status = ? where Wal_Id = ?",
                    {ist, mab, status, walId});
            if (!planen)
                return Ergebnis::Zugeordnet;
            schreibeTermin(tx, AbtWartung,
                           {walId, status, mab, ist.toDateTime(), wal->value("Wal_PlanStd"),
                            wal->value("Wal_Bezeichnung"), wal->value("Wal_AgrId")},
                           TerminPflege::Massenplanung);
            return Ergebnis::Geplant;
        },
        Db::BatchRetryMs);
}
