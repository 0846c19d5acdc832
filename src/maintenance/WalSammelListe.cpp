/*
 * Reads the orders for a batch dialog with one query that is put together from the kind of list
 * and the filter. Conditions are appended in a fixed sequence, and values are bound in that same
 * sequence, so a new condition must add its text and its parameter at the same place.
 */
#include "WalSammelListe.h"

#include "Db.h"
#include "WalOverviewRules.h"
#include "WorkOrderRules.h"

namespace {

// Information entries are no work to plan or acknowledge: only origins below it count.

} // namespace

QList<WalSammelZeile> ladeWalSammelListe(Db &db, WalSammelArt art, const WalSammelFilter &filter)
{
    const bool quittieren = art == WalSammelArt::Quittieren;
    // Acknowledgement lists only orders of an equipment item; planning also those without.
    QString sql = QStringLiteral("select w.Wal_Id, w.Wal_Status, w.Wal_Referenz, w.Wal_IstDatum, m.Mab_Name, "
                                 "a.Agr_Bezeichnung, w.Wal_Bezeichnung, a.Agr_BenAdr from WalDaten w "
                                 "left join MabDaten m on m.Mab_Id = w.Wal_MabId ")
                  + (quittieren ? QStringLiteral("join") : QStringLiteral("left join"))
                  + QStringLiteral(" AgrDaten a on a.Agr_Id = w.Wal_AgrId where w.Wal_Herkunft < ?");
    // Acknowledging takes every status below StatusErledigt, planning exactly StatusOffen; the
    // first two parameters below follow these two placeholders.
    sql += quittieren ? QStringLiteral(" and w.Wal_Status < ?") : QStringLiteral(" and w.Wal_Status = ?");
    QVariantList params{HerkunftInformation, quittieren ? StatusErledigt : StatusOffen};
    if (!filter.BenAdr.isEmpty()) {
        sql += QStringLiteral(" and upper(a.Agr_BenAdr) like ?");
        params << msrPattern(filter.BenAdr);
    }
    if (filter.PriId > 0) {
        sql += QStringLiteral(" and w.Wal_WprId = ?");
        params << filter.PriId;
    }
    // A department wins over the staff member. With GrpId 0 or -1 the staff test gets its turn,
    // but only when acknowledging.
    if (filter.GrpId >= 1) {
        sql += QStringLiteral(" and a.Agr_GrpId = ?");
        params << filter.GrpId;
    } else if (quittieren && filter.MabId >= 1) {
        sql += QStringLiteral(" and w.Wal_MabId = ?");
        params << filter.MabId;
    }
    sql += QStringLiteral(" order by w.Wal_Referenz");

    QList<WalSammelZeile> zeilen;
    // The select order differs from the struct: column 3, the actual date, and column 4, the name,
    // go last.
    for (const DbRow &r : db.rows(sql, params))
        zeilen << WalSammelZeile{r.at(0).toInt(),        r.at(1).toInt(),        r.at(2).toString(),
                                 r.at(5).toString(),     r.at(6).toString(),     r.at(7).toString(),
                                 r.at(3),                r.at(4).toString()};
    return zeilen;
}
