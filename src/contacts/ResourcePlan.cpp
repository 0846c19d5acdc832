/*
 * Turns the staff, absence and type tables into the resources, items and colours a month planner
 * shows, and writes absences back. Reading takes two paths that meet in `plannerItem`: a plain
 * query over a `Db`, or the rows of a `CachedDataset` opened by `openMonth`. Both use the same
 * month condition and order, so they select the same rows. Writing goes through that dataset
 * alone: a row is added or located first, then filled and posted, and a failed post is cancelled
 * so that the dataset holds no half-made change.
 */
#include "ResourcePlan.h"

#include "CachedDataset.h"
#include "Db.h"
#include "DmMabDb.h"
#include "HolidayCalendar.h"
#include "WinColor.h"

#include <QLocale>

#include <functional>

namespace ResourceMonths {

// The loop index is the list position that `yearOf` and `monthOf` decode. For 2025 there are 300
// entries; the last index, 299, gives 299 / 12 + 2004 = 2028 and 299 % 12 + 1 = 12. A year of 2000
// or earlier gives an empty list.
QStringList entries(int currentYear)
{
    QStringList list;
    for (int i = 0; i < 12 * (currentYear - 2000); ++i)
        list << title(yearOf(i), monthOf(i));
    return list;
}

// Inverse of `yearOf` and `monthOf`: March 2025 is 21 * 12 + 3 - 1 = 254, and 254 / 12 + 2004 and
// 254 % 12 + 1 lead back to 2025 and 3. A month before January 2004 gives a negative index, which
// stands for no entry.
int indexOf(int year, int month)
{
    return (year - 2004) * 12 + month - 1;
}

int yearOf(int index)
{
    return index / 12 + 2004;
}

int monthOf(int index)
{
    return index % 12 + 1;
}

QString title(int year, int month)
{
    return QLocale().monthName(month, QLocale::LongFormat) + " " + QString::number(year);
}

} // namespace ResourceMonths

// `exists` instead of a join keeps a department with several staff members to one entry. Time
// capture is not asked for here, so `staff` can return an empty list for a department named here.
QStringList ResourcePlan::departments()
{
    QStringList names;
    for (const DbRow &r : m_db.rows("select g.Grp_Name from GrpDaten g where exists"
                                    " (select 1 from MabDaten m where m.Mab_GrpId = g.Grp_Id) order by g.Grp_Name"))
        names << r.at(0).toString();
    return names;
}

QList<PlannerResource> ResourcePlan::staff(const QString &department)
{
    // Staff whose group id matches no group drop out of the join, so they appear with the empty
    // name but under no department.
    const DbRows rows =
        department.isEmpty()
            ? m_db.rows("select Mab_Id, Mab_Name from MabDaten where Mab_StdErfass = ? order by Mab_Name",
                        {MitZeiterfassung})
            : m_db.rows("select m.Mab_Id, m.Mab_Name from MabDaten m join GrpDaten g on m.Mab_GrpId = g.Grp_Id"
                        " where m.Mab_StdErfass = ? and g.Grp_Name = ? order by m.Mab_Name",
                        {MitZeiterfassung, department});
    QList<PlannerResource> list;
    for (const DbRow &r : rows)
        list << PlannerResource{r.at(0).toInt(), "   " + r.at(1).toString()};
    return list;
}

namespace {

// Types up to this are absences; above it come the work orders' appointments.
constexpr int LetzteAbsenzArt = 10;

// An absence lies in the month when it ends after the month begins and begins before it
// ends; the end's index finds these without reading the absences of every other month.
const QString MonthCondition =
    QStringLiteral("from AbsDaten where Abs_FetId is null and Abs_Ende >= ? and Abs_Start <= ?");
// Kept apart from the condition so that `monthAbsences` can put a further condition between the
// two. The id settles the order of rows with the same start.
const QString MonthOrder = QStringLiteral(" order by Abs_Start, Abs_Id");

// The values for the two placeholders of `MonthCondition`, in their order. March 2025 gives 1
// March 00:00 and 1 April 00:00; `addMonths` carries December into the next year.
QVariantList monthBounds(int year, int month)
{
    const QDateTime s(QDate(year, month, 1), QTime(0, 0));
    return {s, s.addMonths(1)};
}

// An appointment is a hatched background item without caption, an absence a bar with its
// title.
PlannerItem plannerItem(const std::function<QVariant(const QString &)> &value, const QHash<int, QColor> &colours)
{
    // The columns are read through a function so that query rows and dataset rows share one
    // mapping. A null type becomes 0 and so counts as an absence; a type without an entry in
    // `colours` is drawn black.
    PlannerItem item;
    const int typ = value("Abs_Typ").toInt();
    item.id = value("Abs_Id").toInt();
    item.resourceId = value("Abs_MabId").toInt();
    item.start = value("Abs_Start").toDateTime();
    item.end = value("Abs_Ende").toDateTime();
    item.color = colours.value(typ, Qt::black);
    item.background = typ > LetzteAbsenzArt;
    if (!item.background)
        item.caption = value("Abs_Titel").toString();
    item.data = typ;
    return item;
}

QList<PlannerItem> plannerItems(Db &db, const QString &condition, const QVariantList &params,
                                const QHash<int, QColor> &colours)
{
    QList<PlannerItem> list;
    for (const DbRow &r : db.rows("select Abs_Id, Abs_MabId, Abs_Typ, Abs_Start, Abs_Ende, Abs_Titel " + condition, params))
        list << plannerItem([&r](const QString &column) { return r[column]; }, colours);
    return list;
}

} // namespace

void ResourcePlan::openMonth(CachedDataset &abs, int year, int month)
{
    abs.open("select * " + MonthCondition + MonthOrder, monthBounds(year, month));
}

QList<PlannerItem> ResourcePlan::monthItems(Db &db, int year, int month, const QHash<int, QColor> &colours)
{
    return plannerItems(db, MonthCondition + MonthOrder, monthBounds(year, month), colours);
}

// A null type is compared as 0, just as `plannerItem` reads it, so both agree on what an absence
// is. The type limit is appended after the two month bounds because its placeholder comes third.
QList<PlannerItem> ResourcePlan::monthAbsences(Db &db, int year, int month, const QHash<int, QColor> &colours)
{
    return plannerItems(db, MonthCondition + " and coalesce(Abs_Typ, 0) <= ?" + MonthOrder,
                        monthBounds(year, month) << LetzteAbsenzArt, colours);
}

QList<int> ResourcePlan::holidayDays(int year, int month)
{
    return HolidayCalendar(m_db).daysOfMonth(year, month);
}

// A missing row and a row with a null colour both lead to blue.
QColor ResourcePlan::holidayShade()
{
    const QVariant colour = m_db.value("select Abt_Farbe from AbtDaten where Abt_Id = ?", {AbtFeiertag});
    return colour.isValid() && !colour.isNull() ? fromWinColor(colour.toLongLong()) : QColor(0, 0, 0xFF);
}

QHash<int, QColor> ResourcePlan::typeColours()
{
    QHash<int, QColor> colours;
    // All 21 types get an entry before the table is read, so a type without a row stays black.
    // Rows with ids outside 0 to 20 are skipped.
    for (int t = 0; t <= 20; ++t)
        colours.insert(t, QColor(Qt::black));
    for (const DbRow &r : m_db.rows("select Abt_Id, Abt_Farbe from AbtDaten"))
        if (r.at(0).toInt() >= 0 && r.at(0).toInt() <= 20)
            colours.insert(r.at(0).toInt(), fromWinColor(r.at(1).toLongLong()));
    return colours;
}

PlannerItem ResourcePlan::itemOf(const CachedDataset &abs, int row, const QHash<int, QColor> &colours)
{
    return plannerItem([&abs, row](const QString &column) { return abs.value(row, column); }, colours);
}

QList<PlannerItem> ResourcePlan::items(const CachedDataset &abs, const QHash<int, QColor> &colours)
{
    QList<PlannerItem> list;
    for (int r = 0; r < abs.rowCount(); ++r)
        list << itemOf(abs, r, colours);
    return list;
}

// `insert` first saves a modified row the dataset stands on, so 0 can also mean that this earlier
// save failed. The selection must contain the columns set here, as the `select *` of `openMonth`
// does.
int ResourcePlan::insertAbsence(CachedDataset &abs, int mabId, const QDate &day)
{
    if (!abs.insert())
        return 0;
    abs.setValue("Abs_MabId", mabId);
    abs.setValue("Abs_Start", QDateTime(day, QTime(8, 0)));
    abs.setValue("Abs_Ende", QDateTime(day, QTime(17, 0)));
    abs.setValue("Abs_Text", QStringLiteral("Unbekannt"));
    abs.setValue("Abs_Typ", 0);
    if (!abs.post()) {
        // Takes the refused new row out of the dataset again; otherwise the next move to another
        // row would try to save it once more.
        abs.cancel();
        return 0;
    }
    return abs.value("Abs_Id").toInt();
}

// `locate` makes the absence current, which saves a modified row being left; when that fails
// nothing is moved. After a refused save `cancel` restores the stored staff member and times, so
// the planner can be redrawn from the dataset.
bool ResourcePlan::moveAbsence(CachedDataset &abs, int absId, int mabId, const QDateTime &start, const QDateTime &end)
{
    if (!abs.locate("Abs_Id", absId))
        return false;
    abs.setValue("Abs_MabId", mabId);
    abs.setValue("Abs_Start", start);
    abs.setValue("Abs_Ende", end);
    if (abs.post())
        return true;
    abs.cancel();
    return false;
}

bool ResourcePlan::deleteAbsence(CachedDataset &abs, int absId)
{
    // The order matters: `remove` deletes whichever row is current, so it may run only once
    // `locate` has reached the wanted one.
    return abs.locate("Abs_Id", absId) && abs.remove();
}
