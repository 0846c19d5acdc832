/*
 * Keeps a template's interval kind in step with its two boxes in the caller's dataset, picks the
 * neighbour to select after a deletion, and deletes a template with its instructions.
 */
#include "TemplateRules.h"

#include "CachedDataset.h"

int TemplateRules::intervalKind(bool hours, bool time)
{
    return (hours ? 1 : 0) + (time ? 2 : 0);
}

bool TemplateRules::applyIntervalKind(CachedDataset &sat, bool hours, bool time)
{
    const int kind = intervalKind(hours, time);
    const QVariant current = sat.value("Sat_IntvTyp");
    // A null kind differs even from 0, so it is written and reported as a change.
    if (!current.isNull() && current.toInt() == kind)
        return false;
    sat.setValue("Sat_IntvTyp", kind);
    if (hours && sat.value("Sat_IntvStd").isNull())
        sat.setValue("Sat_IntvStd", DefaultHours);
    if (time && sat.value("Sat_IntvZeit").isNull())
        sat.setValue("Sat_IntvZeit", DefaultDays);
    return true;
}

int TemplateRules::nextAfterDelete(const QList<int> &ids, int deleted)
{
    if (deleted == 0)
        return ids.size() > 1 ? ids[1] : -1;
    // With ids 5, 7, 9 still including the deleted row, deleting row 2 selects 7.
    return deleted - 1 < ids.size() ? ids[deleted - 1] : -1;
}

void TemplateRules::deleteTemplate(Db &db, int satId)
{
    db.transaction([&](Tx &tx) {
        tx.exec("delete from SaaDaten where Saa_SatId = ?", {satId});
        tx.exec("delete from SatDaten where Sat_Id = ?", {satId});
    });
}
