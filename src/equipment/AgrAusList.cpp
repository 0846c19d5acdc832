/*
 * Supplies the equipment picker with its data and rules, free of any widget. The register is read
 * into plain items once, and the other functions decide from an item and the check box states what
 * is listed and in which columns. Headers, cells and filter texts share one column order, so a
 * change to one of them has to be made in all three.
 */
#include "AgrAusList.h"

#include "Db.h"

QList<AgrAusItem> readAgrAusItems(Db &db, bool longMsr)
{
    const QString msr = longMsr ? QStringLiteral("l.Lbn_Bezeichnung") : QStringLiteral("a.Agr_BenAdr");
    // The MSR column is the code's own choice, never input.
    const DbRows rows = db.rows("select a.Agr_Id, a.Agr_Bezeichnung, p.Agr_Bezeichnung, " + msr +
                                ", a.Agr_MaschNr, t.Atp_Icon, t.Atp_Ebene, a.Agr_GrpId, p.Agr_Id "
                                "from AgrDaten a left join AtpDaten t on t.Atp_Id = a.Agr_AtpId "
                                "left join AgrDaten p on p.Agr_Id = a.Agr_ParentId "
                                "left join LbnDaten l on l.Lbn_Id = a.Agr_Id "
                                "order by a.Agr_ParentId, a.Agr_Id");
    // Column 8 is the id of the joined parent row. It is null when there is no parent, which tells
    // that case apart from a parent whose description is empty.
    QList<AgrAusItem> items;
    items.reserve(rows.size());
    for (const DbRow &r : rows)
        items.append({r.at(0).toInt(), r.at(1).toString(),
                      r.at(8).isNull() ? QStringLiteral("*kein Aggregat") : r.at(2).toString(), r.at(3).toString(),
                      r.at(4).toString(), r.at(5).toInt(), r.at(6).toInt(), r.at(7).toInt()});
    return items;
}

// Clearing the structure box swaps the list rather than extending it: level 0 items give way to
// those of level 1. An item without a type has a null level, read as 0, and so counts as ordinary.
bool agrAusShows(const AgrAusItem &item, const AgrAusOptions &options)
{
    if (options.strukturAusblenden ? item.ebene != 0 : item.ebene != 1)
        return false;
    if (options.nurAbteilung && item.grpId != options.grpId)
        return false;
    return !item.bezeichnung.isEmpty();
}

QStringList agrAusHeaders(bool maschNr)
{
    if (maschNr)
        return {QString(), QStringLiteral(" Aggregatebezeichnung"), QStringLiteral(" MSR-Nummer"),
                QStringLiteral(" Maschinennummer"), QString()};
    return {QString(), QStringLiteral(" Übergeortnetes Aggregat"), QStringLiteral(" Aggregatebezeichnung"),
            QStringLiteral(" MSR-Nummer"), QString()};
}

QList<QVariant> agrAusCells(const AgrAusItem &item, bool maschNr)
{
    if (maschNr)
        return {item.icon, item.bezeichnung, item.msr, item.maschNr, item.agrId};
    return {item.icon, item.parent, item.bezeichnung, item.msr, item.agrId};
}

// Switching on drops the parent column and shifts the rest left: {"Halle", "Pumpe", "M1"} becomes
// {"Pumpe", "M1", ""}. Switching off shifts right again, and the machine number filter is lost.
std::array<QString, 3> agrAusFiltersAfterSwitch(const std::array<QString, 3> &filters, bool maschNrOn)
{
    if (maschNrOn)
        return {filters[1], filters[2], QString()};
    return {QString(), filters[0], filters[1]};
}

QString agrAusCaption(int shown, int read)
{
    return QStringLiteral("Aggregat auswählen.... %1 von %2 Datensätze sind geladen").arg(shown).arg(read);
}

// A file that is absent or empty counts as "NEIN".
bool agrAusMaschNr(const std::optional<QStringList> &lines)
{
    return lines && !lines->isEmpty() && lines->first().trimmed() == QLatin1String("JA");
}

QStringList agrAusFilLines(bool maschNr)
{
    return {maschNr ? QStringLiteral("JA") : QStringLiteral("NEIN")};
}
