/*
 * Reads orders and instructions by id in portions through forIdPortions(), gathers the portions in
 * one hash keyed by order id, and holds the label and footer printing that goes with such lists.
 */
#include "WalListData.h"

#include "PrintFonts.h"
#include "PrnStandard.h"
#include "SqlInList.h"
#include "VarGlobal.h"

// The where clause is glued to the end of select, so select must not end in an order by either.
// Rows are keyed by the bare column name, "w.Wal_Id" becoming "Wal_Id", which the select list must
// therefore contain.
QHash<int, DbRow> rowsByIds(Db &db, const QString &select, const QString &idColumn, const QList<int> &ids)
{
    QHash<int, DbRow> rows;
    forIdPortions(ids, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : db.rows(select + QStringLiteral(" where ") + idColumn + QStringLiteral(" in (") + marks + u')', params))
            rows.insert(r.value(idColumn.section(u'.', -1)).toInt(), r);
    });
    return rows;
}

QHash<int, QList<ListInstruction>> instructionsOf(Db &db, const QList<int> &walIds)
{
    QHash<int, QList<ListInstruction>> result;
    forIdPortions(walIds, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : db.rows(QStringLiteral("select Wla_WalId, Wla_Nummer, Wla_Bezeichnung from WlaDaten "
                                                     "where Wla_WalId in (") + marks
                                          + QStringLiteral(") order by Wla_WalId, Wla_Nummer, Wla_Bezeichnung"),
                                      params))
            result[r.at(0).toInt()].append({r.at(1), r.at(2).toString()});
    });
    return result;
}

// A null or empty number falls back to the place: at place 3 with ". " it gives "3. ", while a
// stored 0 is kept as "0. ".
QString instructionLabel(const ListInstruction &instruction, int place, const QString &separator)
{
    const QString nummer = instruction.nummer.isNull() ? QString() : instruction.nummer.toString();
    return (nummer.isEmpty() ? QString::number(place) : nummer) + separator;
}

void listFilterFooter(const QString &status, const QString &erledigtAb)
{
    if (!status.isEmpty()) {
        PrnText(PrnLinks, PrnUnten - 170, 6, fsBold, QStringLiteral("Anzeige:"), 0);
        PrnText(PrnLinks + 180, PrnUnten - 170, 6, fsBold, status, 0);
    }
    if (!erledigtAb.isEmpty()) {
        PrnText(PrnLinks, PrnUnten - 135, 6, fsBold, QStringLiteral("Filter erledigt:"), 0);
        PrnText(PrnLinks + 180, PrnUnten - 135, 6, fsBold, erledigtAb, 0);
    }
}
