/*
 * Reads from the database what the work-order printouts need and turns it into values and text,
 * without drawing anything. readWorkOrderForPrint() fetches one wide row; msrDesignation(),
 * counterUnit(), intervalText() and previousExecution() take that row and pick columns by name, so
 * its select must keep the columns they use. intervalText() also needs the unit that counterUnit()
 * gives. No state is kept between calls.
 */
#include "WorkOrderPrintData.h"

#include "PrnStandard.h"
#include "WorkOrderCodes.h"

namespace {

// Also ends the walk when the parent ids form a loop.
constexpr int MaxAncestors = 20;

bool isSet(const QVariant &v)
{
    return v.isValid() && !v.isNull();
}

} // namespace

// The inner join makes the equipment a must, while the left joins keep the work order when a
// look-up text is missing. The feedback comes from a subselect with "first 1", so several feedback
// rows cannot multiply the work order.
std::optional<DbRow> readWorkOrderForPrint(Db &db, int walId)
{
    return db.row(
        "select w.*, a.*, l.Lbn_Bezeichnung, s.Wst_Id as WstFound, s.Wst_Bezeichnung, m.Mab_Name, "
        "srk.Srk_Bezeichnung, hrk.Hrk_Bezeichnung, p.Wpr_Bezeichnung, e.Wes_Bezeichnung, "
        "z.ZEi_Id as ZeiFound, z.ZEi_Bezeichnung, k.Kst_Nummer, k.Kst_Name, "
        "(select first 1 f.Wfb_Bezeichnung from WfbDaten f where f.Wfb_WalId = w.Wal_Id) as Wfb_Bezeichnung "
        "from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
        "left join LbnDaten l on l.Lbn_Id = a.Agr_Id "
        "left join WstDaten s on s.Wst_Id = w.Wal_Status "
        "left join MabDaten m on m.Mab_Id = w.Wal_MabId "
        "left join SrkDaten srk on srk.Srk_Id = w.Wal_SrkId "
        "left join HrkDaten hrk on hrk.Hrk_Id = w.Wal_HrkId "
        "left join WprDaten p on p.Wpr_Id = w.Wal_WprId "
        "left join WesDaten e on e.Wes_Id = w.Wal_StatExtMa "
        "left join ZeiDaten z on z.ZEi_Id = a.Agr_ZEinheit "
        "left join KstDaten k on k.Kst_Id = a.Agr_KstId "
        "where w.Wal_Id = ?",
        {walId});
}

QString msrDesignation(const DbRow &workOrder)
{
    return printParameter(103).trimmed() == QLatin1String("1") ? workOrder.value("Lbn_Bezeichnung").toString()
                                                               : workOrder.value("Agr_BenAdr").toString();
}

// Climbs from the parent upwards and puts each name in front, so Pumpe, Halle, Werk become
// "Werk/Halle/Pumpe". If Werk no longer fits, the result is "../Halle/Pumpe". A null or negative
// parent id or a missing item ends the climb, and what was collected so far is returned.
QString ancestorPath(Db &db, const QVariant &parentId, int maxWidth, const PrnFont &font)
{
    QString path;
    QVariant id = parentId;
    for (int n = 0; n < MaxAncestors && isSet(id) && id.toInt() >= 0; ++n) {
        const auto item = db.row("select Agr_Bezeichnung, Agr_ParentId from AgrDaten where Agr_Id = ?", {id.toInt()});
        if (!item)
            break;
        const QString name = item->value("Agr_Bezeichnung").toString();
        const QString longer = path.isEmpty() ? name : name + "/" + path;
        if (PrintFonts::textWidth(font, longer) > maxWidth) {
            path = "../" + path;
            break;
        }
        path = longer;
        id = item->value("Agr_ParentId");
    }
    return path;
}

QString counterUnit(const DbRow &workOrder, bool stdOhneEinheit)
{
    if (isSet(workOrder.value("ZeiFound")))
        return workOrder.value("ZEi_Bezeichnung").toString();
    if (isSet(workOrder.value("Agr_ZEinheit")) || stdOhneEinheit)
        return QStringLiteral("Std.");
    return {};
}

IntervalText intervalText(Db &db, const DbRow &workOrder, const QString &unit)
{
    const QVariant watId = workOrder.value("Wal_WatId");
    if (!isSet(watId))
        return {};
    const auto task = db.row("select Wat_IntvTyp, Wat_IntvStd, Wat_IntvZeit from WatDaten where Wat_Id = ?", {watId});
    if (!task)
        return {};
    const QString stunden = task->value("Wat_IntvStd").toString();
    const QString tage = task->value("Wat_IntvZeit").toString();
    switch (task->value("Wat_IntvTyp").toInt()) {
    case 1:
        return {stunden, unit};
    case 2:
        return {tage, QStringLiteral("Tage")};
    case 3:
        return {stunden + "/" + tage, unit + "/Tage"};
    default:
        return {};
    }
}

std::optional<PreviousExecution> previousExecution(Db &db, const DbRow &workOrder, PreviousRule rule)
{
    const QVariant walId = workOrder.value("Wal_Id");
    const QVariant agrId = workOrder.value("Wal_AgrId");
    const QVariant watId = workOrder.value("Wal_WatId");
    const QVariant soll = workOrder.value("Wal_SollDatum");
    const QVariant ist = workOrder.value("Wal_IstDatum");
    const bool fault = workOrder.value("Wal_Herkunft").toInt() == HerkunftStoerung;
    if (rule == PreviousRule::Rapport && !isSet(watId))
        return std::nullopt;

    // The last row in the order of the actual date, where rows without one come first.
    const QString last = QStringLiteral(" order by Wal_IstDatum desc nulls last");
    const QString columns = QStringLiteral("select first 1 Wal_IstDatum, Wal_Zaehlerstand from WalDaten ");
    std::optional<DbRow> row;
    // A fault that gets here takes this branch under both rules, since Rapport without a task has
    // already returned. It looks at the earlier faults of the equipment whatever their task.
    if (fault && (rule == PreviousRule::Dokumentation || isSet(watId))) {
        if (!isSet(soll))
            return std::nullopt;
        row = db.row(columns + "where Wal_AgrId = ? and Wal_Herkunft = ? and Wal_Id <> ? and Wal_SollDatum < ?" + last,
                     {agrId, HerkunftStoerung, walId, soll});
    } else if (isSet(watId)) {
        QString sql = columns + "where Wal_AgrId = ? and Wal_WatId = ? and Wal_Id <> ?";
        QVariantList params{agrId, watId, walId};
        // Planned 10 March, executed 12 March: only orders planned before 10 March count. Without
        // a planned date the bound is 12 March, and without both there is none.
        if (rule == PreviousRule::Dokumentation && (isSet(soll) || isSet(ist))) {
            sql += " and Wal_SollDatum < ?";
            params << (isSet(soll) ? soll : ist);
        }
        row = db.row(sql + last, params);
    }
    if (!row)
        return std::nullopt;
    // The date is null when none of the rows found has an actual date; WorkOrderSheet::details()
    // then prints "offen".
    return PreviousExecution{row->value("Wal_IstDatum"), row->value("Wal_Zaehlerstand")};
}
