/*
 * Collects the completed work orders for a revision report and builds the path text of an
 * equipment item. The query narrows by date and status only; kind and branch are checked row by
 * row in memory, and the rows are then sorted by the item's place in the branch.
 */
#include "RevisionList.h"

#include "Db.h"
#include "WorkOrderCodes.h"

#include <QHash>
#include <QSet>

#include <algorithm>

QList<RevisionListRow> revisionListRows(Db &db, const QList<int> &branch, const QDate &von, const QDate &bis,
                                        bool wartungen, bool stoerungen)
{
    // Maps each item id to its index in `branch`. It serves both as the membership test and as the
    // first sort key.
    QHash<int, int> position;
    for (int i = 0; i < branch.size(); ++i)
        position.insert(branch[i], i);
    QList<RevisionListRow> rows;
    // The upper bound is midnight of the following day, excluded: with `bis` on 31 January, an
    // order at 23:30 that day is still found. The left joins keep orders whose equipment or person
    // row is missing.
    const DbRows found = db.rows(
        "select w.Wal_Id, w.Wal_AgrId, w.Wal_Herkunft, w.Wal_Status, w.Wal_IstDatum, w.Wal_Bezeichnung, "
        "a.Agr_Bezeichnung, a.Agr_BenAdr, m.Mab_Name from WalDaten w "
        "left join AgrDaten a on a.Agr_Id = w.Wal_AgrId left join MabDaten m on m.Mab_Id = w.Wal_MabId "
        "where w.Wal_IstDatum >= ? and w.Wal_IstDatum < ? and w.Wal_Status = ?",
        {QDateTime(von, QTime(0, 0)), QDateTime(bis.addDays(1), QTime(0, 0)), StatusErledigt});
    for (const DbRow &r : found) {
        const int herkunft = r.value("Wal_Herkunft").toInt();
        const bool art = ((herkunft == 1 || herkunft == 10) && wartungen) || (herkunft == 11 && stoerungen);
        const int agrId = r.value("Wal_AgrId").toInt();
        if (!art || !position.contains(agrId))
            continue;
        rows.append({r.value("Wal_Id").toInt(), agrId, herkunft, r.value("Wal_Status").toInt(),
                     r.value("Wal_IstDatum").toDateTime(), r.value("Agr_Bezeichnung").toString(),
                     r.value("Agr_BenAdr").toString(), r.value("Wal_Bezeichnung").toString(),
                     r.value("Mab_Name").toString()});
    }
    // With the branch {7, 3}, all orders of item 7 come before those of item 3. The id decides
    // between orders of the same item and time, which keeps the sequence the same from run to run.
    std::stable_sort(rows.begin(), rows.end(), [&](const RevisionListRow &a, const RevisionListRow &b) {
        const int pa = position.value(a.agrId);
        const int pb = position.value(b.agrId);
        if (pa != pb)
            return pa < pb;
        if (a.istDatum != b.istDatum)
            return a.istDatum < b.istDatum;
        return a.walId < b.walId;
    });
    return rows;
}

QString equipmentPathText(Db &db, int agrId)
{
    QStringList names;
    QSet<int> seen;
    int id = agrId;
    // Walks up from the item to the root. `seen` ends the loop if the parent links form a circle;
    // a negative id or a missing row ends it with the names gathered so far.
    while (id >= 0 && !seen.contains(id)) {
        seen.insert(id);
        const auto item = db.row("select Agr_Bezeichnung, Agr_ParentId from AgrDaten where Agr_Id = ?", {id});
        if (!item)
            break;
        // Prepending puts the root first: "Pumpe" below "Halle" becomes "Halle\Pumpe".
        names.prepend(item->value("Agr_Bezeichnung").toString());
        const QVariant parent = item->value("Agr_ParentId");
        id = parent.isNull() ? -1 : parent.toInt();
    }
    return names.join(QLatin1Char('\\'));
}
