#pragma once

#include "HolidayCalendar.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

class Db;

// How the staff rows lie on the value axis (0 at the bottom, 160 at the top).
struct AbsenceRowLayout
{
    double first = 75; // the top row's value
    double spacing = 40;
    double valueOf(int row) const { return first - row * spacing; }
};

// The absence overview's rules: the period, the row layout, the title, the week labels and
// the stripes of weekends and holidays.
namespace AbsenceRules {

inline constexpr int VisibleRows = 14;

// The Monday of the day's week at 12:00.
QDateTime periodStart(const QDate &today);
// The start after the user dragged the time axis to begin at `axisMinimum`: the day after
// it, at 12:00 like every start, so that days and holidays keep their places.
QDateTime startAfterDrag(const QDateTime &axisMinimum);
// How far the arrows move the period: 14 days for 154, 21 for 189, else 7.
int step(int length);
// One row: at 75; up to 14: the axis shared out; more: the spacing of 14 rows, the rest
// reached by scrolling.
AbsenceRowLayout layout(int rows);
// The scroll range for the rows beyond the 14 visible ones; 0 (no scroll bar) for fewer
// than 15 rows.
int scrollMaximum(int rows);
// "Gruppe <name> (<n> MA)" or "Alle Mitarbeiter (<n> MA)".
QString staffText(const QString &department, int rows);
// "Absenzen <year> / ..." inside one year, "Abwesenheitsliste <y1>-<y2> / ..." across two.
QString chartTitle(const QDateTime &start, int length, const QString &staffText);
// The window's caption: short while the chart shows its title.
QString caption(const QDateTime &start, int length, const QString &staffText, bool titleVisible);
// The days labelled on the date axes: every 7 days from the period's first day.
QList<QDate> labelDays(const QDateTime &start, int length);
// The top axis label of a labelled day: the ISO week number of the day after it, "KW" in
// front on the period's first day.
QString weekLabel(const QDate &day, const QDate &firstDay);

struct Stripe
{
    QDateTime at; // 12:00 of the day
    bool holiday = false;
};
// Weekends from the day of `start` to the last day shown, and the holidays from `start` to
// the period's end (dated ones in their year, every-year ones in the years of the period);
// a weekend day with a holiday gets only the holiday's stripe.
QList<Stripe> stripes(const QDateTime &start, int length, const QList<Holiday> &holidays);

} // namespace AbsenceRules

struct StaffRow
{
    int mabId = 0;
    QString name;
};

struct AbsenceBar
{
    int mabId = 0;
    int typ = 0;
    QDateTime start;
    QDateTime end;
};

// What the absence overview reads; it writes nothing.
class AbsenceOverview
{
public:
    explicit AbsenceOverview(Db &db) : m_db(db) {}

    // Every department by name, with its id.
    QList<std::pair<int, QString>> departments();
    // Staff with time capture, of one department (0: all), by name.
    QList<StaffRow> staff(int grpId);
    // The absences of types below 10 (no holiday absences) that overlap the period, of one
    // department's staff (0: all).
    QList<AbsenceBar> absences(int grpId, const QDateTime &from, const QDateTime &to);
    QList<Holiday> holidays();
    // Colours and names of the types 0 to 9 (black and empty without a row).
    QList<QColor> typeColours();
    QStringList typeNames();

private:
    Db &m_db;
};
