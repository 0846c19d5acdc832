#pragma once

// What the work-order printouts (work-report form, documentation, revision report) read of
// a work order besides its own row: the row with its equipment and look-up texts, the
// ancestor path of the equipment, the counter unit, the interval of its task and the
// previous execution. Every value is a bound parameter.

#include "Db.h"
#include "PrintFonts.h"

#include <QString>
#include <QVariant>

#include <optional>

// The work order joined with its equipment, its MSR designation and the texts of its state,
// staff member, cause, origin, priority, external state, counter unit, cost centre and
// feedback (WstFound is null when its state has no WstDaten row, ZeiFound when the unit is
// not found). Nothing when the work order or its equipment is missing.
std::optional<DbRow> readWorkOrderForPrint(Db &db, int walId);

// The MSR designation: Lbn_Bezeichnung when SysDaten 103 is "1", otherwise Agr_BenAdr.
QString msrDesignation(const DbRow &workOrder);

// The path of the ancestors of the item below `parentId`, farthest first, joined by "/":
// at most 20 ancestors, and "../" in front instead of an ancestor that would make the text
// wider than `maxWidth` in `font`.
QString ancestorPath(Db &db, const QVariant &parentId, int maxWidth, const PrnFont &font);

// The counter unit of the work order's equipment: its name; "Std." when the unit is set but
// not found; empty without unit, or "Std." as well with `stdOhneEinheit`.
QString counterUnit(const DbRow &workOrder, bool stdOhneEinheit);

// The task's interval and its unit: hours with the counter unit, days with "Tage", or both
// ("500/30", unit + "/Tage"); empty without task.
struct IntervalText
{
    QString wert;
    QString einheit;
};
IntervalText intervalText(Db &db, const DbRow &workOrder, const QString &unit);

// The previous execution of a work order: the last row by Wal_IstDatum of the earlier faults
// of its equipment (origin 11 with a planned date) or of the earlier work orders of its
// task. Nothing when there is none to look for or none found.
struct PreviousExecution
{
    QVariant istDatum;
    QVariant zaehlerstand;
};
enum class PreviousRule {
    // Work-report form: only with a task; a task's work orders without a date bound.
    Rapport,
    // Documentation: a fault by its planned date also without task; a task's work orders
    // before the planned (or else the actual) date.
    Dokumentation,
};
std::optional<PreviousExecution> previousExecution(Db &db, const DbRow &workOrder, PreviousRule rule);
