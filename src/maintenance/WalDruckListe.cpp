/*
 * Turns a selection into rows for the print dialog and, once forms are printed, moves planned
 * orders on to printed. A single order skips the grid. A handed-over list is looked up by id and
 * keeps its own order, while the filtered list runs one query per chosen status and is sorted
 * afterwards. Both lists build their rows with the same helper, so the column numbers in the sort
 * keys hold for either. Results go straight into the shared PrnLbDlg, which must exist before
 * loading.
 */
#include "WalDruckListe.h"

#include "Db.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "SqlInList.h"
#include "WalOverviewRules.h"
#include "WorkOrderRules.h"

#include <algorithm>

namespace {

// The inner join drops orders whose equipment is missing, while the left joins keep those without
// staff member or department. The closing condition lets callers append theirs with "and".
const QString ListSelect = QStringLiteral(
    "select w.Wal_Id, w.Wal_SollDatum, w.Wal_IstDatum, w.Wal_MabId, a.Agr_Bezeichnung, a.Agr_GrpId, "
    "m.Mab_Id, m.Mab_Name, g.Grp_Id, g.Grp_Name "
    "from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
    "left join MabDaten m on m.Mab_Id = w.Wal_MabId "
    "left join GrpDaten g on g.Grp_Id = a.Agr_GrpId where 1 = 1");

const QString Unbekannt = QStringLiteral("unbekannt");
const QString UnbekanntZitiert = QStringLiteral("\"unbekannt\"");

QStringList zeile(const DbRow &r, bool abteilung)
{
    QString gruppe;
    // A null department id gives the quoted word, an id without a matching department row the
    // plain one.
    if (abteilung)
        gruppe = r.value("Agr_GrpId").isNull() ? UnbekanntZitiert : (r.value("Grp_Id").isNull() ? Unbekannt : r.value("Grp_Name").toString());
    QString mitarbeiter = r.value("Mab_Name").toString();
    if (r.value("Mab_Id").isNull())
        mitarbeiter = abteilung ? Unbekannt : UnbekanntZitiert;
    return {printDate(r.value("Wal_SollDatum")), r.value("Wal_Id").toString(), gruppe, mitarbeiter,
            printDate(r.value("Wal_IstDatum")), r.value("Agr_Bezeichnung").toString(), QString()};
}

} // namespace

int LadeWartungen(Db &db, const WalDruckAuswahl &auswahl, const QList<int> &gegeben)
{
    if (auswahl.einzeln()) {
        PrnLbDlg->LB0 = QStringList{QString::number(auswahl.walId)};
        return 1;
    }
    StringGrid &sg = PrnLbDlg->SgSort;
    // Execution dates compare as dates too, so that a list by execution runs in time order.
    sg = StringGrid(7, {0, 4});
    PrnLbDlg->LB1.clear();
    const int gruppeSpalte = auswahl.abteilung() ? 2 : 3;

    if (auswahl.gegeben()) {
        // The query promises no order, so rows are kept by id and the loop below restores the
        // given one.
        QHash<int, DbRow> rows;
        forIdPortions(gegeben, [&](const QString &marks, const QVariantList &params) {
            QVariantList p = params;
            // Placeholders are positional, so these two values must follow the ids.
            p << 4 << 12;
            for (const DbRow &r : db.rows(ListSelect + QStringLiteral(" and w.Wal_Id in (") + marks
                                              + QStringLiteral(") and w.Wal_Status < ? and w.Wal_Herkunft < ?"),
                                          p))
                rows.insert(r.value("Wal_Id").toInt(), r);
        });
        for (const int id : gegeben) {
            const auto it = rows.constFind(id);
            if (it == rows.cend())
                continue;
            QStringList cells = zeile(*it, auswahl.abteilung());
            // Counts down from 999999, then 999998, so a descending sort keeps the given order
            // within each group. The numbers keep six digits for the first 900,000 rows, so
            // comparing them as text gives the same result.
            cells[6] = QString::number(999999 - sg.rowCount());
            sg.appendRow(cells);
            PrnLbDlg->LB1 << QString::number(id);
        }
        if (auswahl.sortiert)
            sg.sort({{gruppeSpalte, Qt::AscendingOrder}, {6, Qt::DescendingOrder}});
        return sg.rowCount();
    }

    WalFilter filter;
    filter.bearbeiter = !auswahl.abteilung();
    const int id = filter.bearbeiter ? auswahl.mabId : auswahl.grpId;
    filter.id = id > 0 ? id : -1;
    filter.wprId = auswahl.walPri;
    filter.msr = auswahl.fmsr;
    filter.erledigtAb = auswahl.minDatum;
    QList<int> status;
    if (auswahl.offen)
        status << StatusOffen;
    if (auswahl.geplant)
        status << StatusGeplant << StatusGedruckt;
    if (auswahl.erledigt)
        status << StatusErledigt;
    // LB1 gets the ids in reading order; the sort below moves only the grid rows.
    for (const int s : status) {
        QVariantList params;
        const QString bedingung = walFilterCondition(filter, s, params);
        for (const DbRow &r : db.rows(ListSelect + bedingung, params)) {
            sg.appendRow(zeile(r, auswahl.abteilung()));
            PrnLbDlg->LB1 << r.value("Wal_Id").toString();
        }
    }
    QList<SortKey> keys;
    if (auswahl.alleRapporte && auswahl.walTyp > 1) {
        keys = {{4}, {5}};
    } else {
        // By department with open orders the keys are 2, 0, 5; without grouping first they are 0,
        // 2, 5.
        if (auswahl.sortiert)
            keys << SortKey{gruppeSpalte};
        keys << SortKey{auswahl.offen ? 0 : 4};
        if (!auswahl.sortiert)
            keys << SortKey{gruppeSpalte};
        keys << SortKey{5};
    }
    sg.sort(keys);
    return sg.rowCount();
}

int WartungenGedruckt(Db &db, const QList<int> &walIds)
{
    QList<int> ids = walIds;
    // Only neighbouring duplicates are removed by unique, so the sort must come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.isEmpty())
        return 0;
    // Row by row in id order, so that two workstations marking overlapping lists take
    // their locks in the same order.
    return db.retrying([&](Tx &tx) {
        // Counted inside the transaction, so a repeated attempt starts again from zero.
        int geaendert = 0;
        for (const int id : ids)
            geaendert += int(tx.exec(QStringLiteral("update WalDaten set Wal_Status = ? where Wal_Id = ? and Wal_Status = ?"),
                                     {StatusGedruckt, id, StatusGeplant}));
        return geaendert;
    });
}
