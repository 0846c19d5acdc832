#pragma once

#include "DayPlanner.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QStringList>

class CachedDataset;
class Db;

// The month list of the resource planner: from January 2004 on, 12 entries for every year
// of the current year past 2000, so that it ends in December three years ahead.
namespace ResourceMonths {
QStringList entries(int currentYear);
int indexOf(int year, int month);
int yearOf(int index);
int monthOf(int index);
// The locale's long month name and the year: "März 2025".
QString title(int year, int month);
} // namespace ResourceMonths

// What the resource planner reads and writes: the staff rows, the absences and appointments
// of a month (never the generated holiday absences), the holiday shading and the colours of
// the types. Absences are written through the shared absence dataset, one row at a time.
class ResourcePlan
{
public:
    explicit ResourcePlan(Db &db) : m_db(db) {}

    // The departments with at least one staff member, by name.
    QStringList departments();
    // The staff with time capture, of one department (all for an empty name), by name;
    // each row's name is three blanks and the staff member's name.
    QList<PlannerResource> staff(const QString &department);

    // Opens the dataset on the rows without holiday id that start in the month (its last
    // midnight included), end in it, or span it.
    static void openMonth(CachedDataset &abs, int year, int month);
    // The items of the rows `openMonth` opens, in its order, read plainly on a connection of
    // the caller's: what the planner shows, without the dataset's copies for editing.
    static QList<PlannerItem> monthItems(Db &db, int year, int month, const QHash<int, QColor> &colours);
    // Of these the absences alone, without the work orders' appointments, which grow with the
    // site's orders.
    static QList<PlannerItem> monthAbsences(Db &db, int year, int month, const QHash<int, QColor> &colours);
    // The days of the month with a holiday of that year or of every year.
    QList<int> holidayDays(int year, int month);
    // The shading of holidays: the colour of type 5, blue without that row.
    QColor holidayShade();
    // The colours of the types 0 to 20 (unset ones black).
    QHash<int, QColor> typeColours();
    // The planner item of the dataset's row: an appointment (type above 10) is a hatched
    // background item without caption, an absence a bar with its title.
    static PlannerItem itemOf(const CachedDataset &abs, int row, const QHash<int, QColor> &colours);
    static QList<PlannerItem> items(const CachedDataset &abs, const QHash<int, QColor> &colours);

    // A new absence of the staff member on the day, 08:00 to 17:00, type 0, notes
    // "Unbekannt"; it is the dataset's current row afterwards. Returns its id, 0 when the
    // save failed (reported).
    static int insertAbsence(CachedDataset &abs, int mabId, const QDate &day);
    // Writes a moved or resized absence; false when it failed (reported) or is unknown.
    static bool moveAbsence(CachedDataset &abs, int absId, int mabId, const QDateTime &start, const QDateTime &end);
    static bool deleteAbsence(CachedDataset &abs, int absId);

private:
    Db &m_db;
};
