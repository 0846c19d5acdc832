/*
 * Supplies the absence overview with its geometry, texts and data. The AbsenceRules functions
 * compute from their arguments alone: the period's start, the rows' places on a value axis of 160,
 * titles, week labels and day stripes. The AbsenceOverview class reads departments, staff,
 * absences, holidays and type looks from the database. Its holidays feed stripes, and the staff
 * count feeds layout, scrollMaximum and staffText.
 */
#include "AbsenceOverview.h"

#include "Db.h"
#include "DmMabDb.h"
#include "WinColor.h"

#include <QSet>

#include <algorithm>

#include <cmath>

namespace {

// The absence kinds are the AbtDaten ids from 0 up to below this one.
constexpr int AbsenzArten = 10;

} // namespace

namespace AbsenceRules {

QDateTime periodStart(const QDate &today)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days and a
    // Sunday 6.
    return QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(12, 0));
}

QDateTime startAfterDrag(const QDateTime &axisMinimum)
{
    return QDateTime(axisMinimum.addDays(1).date(), QTime(12, 0));
}

int step(int length)
{
    return length == 154 ? 14 : length == 189 ? 21 : 7;
}

AbsenceRowLayout layout(int rows)
{
    if (rows < 2)
        return {75, 40};
    // Four rows get a spacing of 40 and start at 160 - 20 = 140, so they lie at 140, 100, 60 and
    // 20, each in the middle of its share. From 14 rows on the spacing stays at about 11.43 and
    // the top row at 155.
    const double spacing = 160.0 / std::min(rows, VisibleRows);
    return {160 - std::trunc(spacing / 2), spacing};
}

int scrollMaximum(int rows)
{
    if (rows <= VisibleRows)
        return 0;
    // The spacing is cut to a whole number first: 20 rows give 6 * 11 = 66.
    return (rows - VisibleRows) * int(std::trunc(layout(rows).spacing));
}

QString staffText(const QString &department, int rows)
{
    const QString count = " (" + QString::number(rows) + " MA)";
    return department.isEmpty() ? "Alle Mitarbeiter" + count : "Gruppe " + department + count;
}

namespace {
// The years are taken one day before the start and length days after it. A period starting on 1
// January 2024 therefore counts as 2023-2024.
std::pair<int, int> years(const QDateTime &start, int length)
{
    return {start.addDays(-1).date().year(), start.addDays(length).date().year()};
}
} // namespace

QString chartTitle(const QDateTime &start, int length, const QString &staffText)
{
    const auto [y1, y2] = years(start, length);
    if (y1 == y2)
        return "Absenzen " + QString::number(y1) + " / " + staffText;
    return "Abwesenheitsliste " + QString::number(y1) + "-" + QString::number(y2) + " / " + staffText;
}

QString caption(const QDateTime &start, int length, const QString &staffText, bool titleVisible)
{
    if (titleVisible)
        return QStringLiteral("Abwesenheitsliste");
    const auto [y1, y2] = years(start, length);
    return "Abwesenheitsliste " + QString::number(y1) + "-" + QString::number(y2) + " / " + staffText;
}

QList<QDate> labelDays(const QDateTime &start, int length)
{
    QList<QDate> days;
    // Both ends are included: a length of 154 gives 23 days.
    for (int d = 0; d <= length; d += 7)
        days << start.date().addDays(d);
    return days;
}

QString weekLabel(const QDate &day, const QDate &firstDay)
{
    const QString week = QString::number(day.addDays(1).weekNumber());
    return day == firstDay ? "KW" + week : week;
}

QList<Stripe> stripes(const QDateTime &start, int length, const QList<Holiday> &holidays)
{
    const QDateTime end = start.addDays(length);
    // A holiday with year 0 returns every year on its day and month; any other matches only in its
    // own year.
    const auto hasHoliday = [&](const QDate &d) {
        return std::any_of(holidays.cbegin(), holidays.cend(), [&](const Holiday &h) {
            return h.monat == d.month() && h.tag == d.day() && (h.jahr == 0 || h.jahr == d.year());
        });
    };
    QList<Stripe> list;
    for (QDate d = start.date(); d <= end.date(); d = d.addDays(1))
        if (d.dayOfWeek() >= 6 && !hasHoliday(d))
            list << Stripe{QDateTime(d, QTime(12, 0)), false};
    // A set holds the year once when the period starts and ends in the same one; otherwise a
    // yearly holiday would get two stripes on the same day.
    QSet<int> years{start.date().year()};
    years.insert(end.date().year());
    for (const Holiday &h : holidays)
        for (const int year : years) {
            if (h.jahr != 0 && h.jahr != year)
                continue;
            // 29 February does not exist in most years, and such a holiday is passed over there.
            const QDate day(year, h.monat, h.tag);
            if (!day.isValid())
                continue;
            const QDateTime midnight(day, QTime(0, 0));
            if (midnight >= start && midnight <= end)
                list << Stripe{QDateTime(day, QTime(12, 0)), true};
        }
    return list;
}

} // namespace AbsenceRules

QList<std::pair<int, QString>> AbsenceOverview::departments()
{
    QList<std::pair<int, QString>> list;
    for (const DbRow &r : m_db.rows("select Grp_Id, Grp_Name from GrpDaten order by Grp_Name"))
        list.append({r.at(0).toInt(), r.at(1).toString()});
    return list;
}

QList<StaffRow> AbsenceOverview::staff(int grpId)
{
    const DbRows rows =
        grpId == 0 ? m_db.rows("select Mab_Id, Mab_Name from MabDaten where Mab_StdErfass = ? order by Mab_Name",
                               {MitZeiterfassung})
                   : m_db.rows("select Mab_Id, Mab_Name from MabDaten where Mab_StdErfass = ? and Mab_GrpId = ?"
                               " order by Mab_Name",
                               {MitZeiterfassung, grpId});
    QList<StaffRow> list;
    for (const DbRow &r : rows)
        list << StaffRow{r.at(0).toInt(), r.at(1).toString()};
    return list;
}

// An absence overlaps when it ends no earlier than the period starts and starts no later than the
// period ends, so one from 25 April to 2 May shows in a period that begins on 1 May. The staff
// table is joined only to filter by department.
QList<AbsenceBar> AbsenceOverview::absences(int grpId, const QDateTime &from, const QDateTime &to)
{
    const QString sql = QStringLiteral("select a.Abs_MabId, a.Abs_Typ, a.Abs_Start, a.Abs_Ende from AbsDaten a")
                        + (grpId == 0 ? QString() : QStringLiteral(" join MabDaten m on m.Mab_Id = a.Abs_MabId"))
                        + QStringLiteral(" where a.Abs_FetId is null and a.Abs_Typ < ?"
                                         " and a.Abs_Ende >= ? and a.Abs_Start <= ?")
                        + (grpId == 0 ? QString() : QStringLiteral(" and m.Mab_GrpId = ?"));
    // The values must follow the order of the question marks in the text above, with the
    // department last because its condition is appended last.
    QVariantList params{AbsenzArten, from, to};
    if (grpId != 0)
        params << grpId;
    QList<AbsenceBar> list;
    for (const DbRow &r : m_db.rows(sql, params))
        list << AbsenceBar{r.at(0).toInt(), r.at(1).toInt(), r.at(2).toDateTime(), r.at(3).toDateTime()};
    return list;
}

QList<Holiday> AbsenceOverview::holidays()
{
    QList<Holiday> list;
    for (const DbRow &r : m_db.rows("select Fet_Id, Fet_Bezeichnung, Fet_Tag, Fet_Monat, Fet_Jahr, Fet_Typ from FetDaten"
                                    " order by Fet_Jahr, Fet_Monat, Fet_Tag"))
        list << Holiday{r.at(0).toInt(), r.at(1).toString(), r.at(2).toInt(), r.at(3).toInt(), r.at(4).toInt(),
                        r.at(5).toInt()};
    return list;
}

QList<QColor> AbsenceOverview::typeColours()
{
    // The list index is the type's id. The query's limits of 0 and AbsenzArten keep each index
    // inside the list, and ids without a row keep the preset black.
    QList<QColor> colours(AbsenzArten, QColor(Qt::black));
    for (const DbRow &r :
         m_db.rows("select Abt_Id, Abt_Farbe from AbtDaten where Abt_Id >= ? and Abt_Id < ?", {0, AbsenzArten}))
        colours[r.at(0).toInt()] = fromWinColor(r.at(1).toLongLong());
    return colours;
}

QStringList AbsenceOverview::typeNames()
{
    // Indexed by id like the colours, so both lists can be read with the same type number.
    QStringList names(AbsenzArten);
    for (const DbRow &r :
         m_db.rows("select Abt_Id, Abt_Name from AbtDaten where Abt_Id >= ? and Abt_Id < ?", {0, AbsenzArten}))
        names[r.at(0).toInt()] = r.at(1).toString();
    return names;
}
