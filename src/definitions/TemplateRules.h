#pragma once

#include <QList>

class CachedDataset;
class Db;

// The rules of the maintenance templates page (SatDaten with their instructions SaaDaten).
class TemplateRules
{
public:
    static constexpr int DefaultHours = 1000;
    static constexpr int DefaultDays = 30;

    // Sat_IntvTyp of the two boxes: 1 operating hours, 2 time, 3 both, 0 neither.
    static int intervalKind(bool hours, bool time);
    // Puts the kind of the boxes into the template at the dataset's current row, when it
    // differs; a ticked kind without its interval gets the default. True when it changed.
    static bool applyIntervalKind(CachedDataset &sat, bool hours, bool time);

    // The template to select after deleting the row `deleted` of the list `ids`: the next
    // one when the first was deleted, else the one above; -1 when none is left.
    static int nextAfterDelete(const QList<int> &ids, int deleted);

    // Deletes the template and its instructions in one transaction. Throws DbError.
    static void deleteTemplate(Db &db, int satId);
};
