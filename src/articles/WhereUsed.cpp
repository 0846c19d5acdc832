/*
 * Gathers the uses of one article into one row per equipment item and a grand total. laden first
 * takes the items that are the article themselves, then runs one summing query for each further
 * kind of use, and last puts the parents' names in front. The queries meet in rowFor, which finds
 * an item's row by its id or creates it, so the order of the queries decides the order of the
 * rows.
 */
#include "WhereUsed.h"

#include "Db.h"
#include "ValueRanges.h"

#include <QHash>

namespace {

// An empty value reads as 0, so the first addition turns it into a number, while a field that is
// never added to stays empty.
QVariant plus(const QVariant &a, double b)
{
    return a.toDouble() + b;
}

} // namespace

WhereUsedResult WhereUsed::laden(int artId)
{
    WhereUsedResult result;
    result.einheit = m_db.value("select Art_Einheit from ArtDaten where Art_Id = ?", {artId}).toString();
    QHash<int, int> rowOf;
    QHash<int, int> parentOf;
    // The returned reference points into result.rows and holds only until the next row is
    // appended, so each caller finishes with it before asking for another.
    const auto rowFor = [&](const DbRow &r) -> WhereUsedRow & {
        const int agrId = r["Agr_Id"].toInt();
        if (!rowOf.contains(agrId)) {
            rowOf.insert(agrId, int(result.rows.size()));
            parentOf.insert(agrId, r["Agr_ParentId"].toInt());
            result.rows << WhereUsedRow{agrId, r["Agr_Bezeichnung"].toString(), r["Agr_BenAdr"].toString(), {}, {}, {}};
        }
        return result.rows[rowOf.value(agrId)];
    };

    for (const DbRow &r : m_db.rows("select Agr_Id, Agr_Bezeichnung, Agr_ParentId, Agr_BenAdr from AgrDaten "
                                    "where Agr_ArtId = ? order by Agr_Id",
                                    {artId})) {
        WhereUsedRow &row = rowFor(r);
        row.aggregat = plus(row.aggregat, 1);
        result.anzahl += 1;
    }
    // Several tasks (or parts-list rows) of one item add up in its row as in the total.
    // A quantity past its range counts as none.
    struct Use
    {
        QString quantity;
        QString from;
        QVariant WhereUsedRow::*field;
    };
    const QList<Use> uses{
        {QStringLiteral("Arl_Anzahl"), QStringLiteral("ArlDaten x join AgrDaten a on a.Agr_Id = x.Arl_AgrId "
                                                      "where x.Arl_ArtId = ?"),
         &WhereUsedRow::aggregat},
        {QStringLiteral("Wer_Anzahl"),
         QStringLiteral("WerDaten x join WatDaten w on w.Wat_Id = x.Wer_WatId join AgrDaten a on a.Agr_Id = w.Wat_AgrId "
                        "where x.Wer_ArtId = ?"),
         &WhereUsedRow::wartNeu},
        {QStringLiteral("Ers_Anzahl"),
         QStringLiteral("ErsDaten x join WalDaten w on w.Wal_Id = x.Ers_WalId join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
                        "where x.Ers_ArtId = ?"),
         &WhereUsedRow::wartErl},
    };
    for (const auto &[quantity, from, field] : uses) {
        // p takes the values for the sum expression. That expression stands before the where
        // clause, so the article's id has to follow them in the parameter list.
        QVariantList p;
        const QString sql = "select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_ParentId, a.Agr_BenAdr, sum("
                            + ValueRanges::gezaehlt(quantity, p, "x." + quantity) + ") from " + from
                            + " group by a.Agr_Id, a.Agr_Bezeichnung, a.Agr_ParentId, a.Agr_BenAdr";
        for (const DbRow &r : m_db.rows(sql, p + QVariantList{artId})) {
            const double menge = r.at(4).toDouble();
            WhereUsedRow &row = rowFor(r);
            row.*field = plus(row.*field, menge);
            result.anzahl += menge;
        }
    }

    // An item whose parent or parent's type is not found keeps its bare name. "Motor" below
    // "Pumpe" of level 2 becomes "Pumpe // Motor"; with a parent of level 1 it stays "Motor".
    for (WhereUsedRow &row : result.rows) {
        const auto parent = m_db.row("select p.Agr_Bezeichnung, t.Atp_Ebene from AgrDaten p join AtpDaten t on "
                                     "t.Atp_Id = p.Agr_AtpId where p.Agr_Id = ?",
                                     {parentOf.value(row.agrId)});
        if (parent && parent->at(1).toInt() != 1)
            row.name = parent->at(0).toString() + QStringLiteral(" // ") + row.name;
    }
    return result;
}
