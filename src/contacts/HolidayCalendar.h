#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Db;

// One holiday of FetDaten. Jahr 0: the same day every year.
struct Holiday
{
    int id = 0;
    QString bezeichnung;
    int tag = 0;
    int monat = 0;
    int jahr = 0;
    int typ = 0;
};

// "Nationaler Feiertag", "Regionaler Feiertag", "Sonstiger Feiertag"; empty for any other type.
QString holidayTypeText(int typ);
// "1. Januar": the day and the locale's long month name.
QString holidayDayText(int tag, int monat);

// The holiday calendar of the site. A day of a year has the holiday kept for every year or
// the one dated in that year (the every-year one first); a holiday dated in another year
// never answers for it, so that editing one year's calendar leaves the others alone. Every
// change is written at once; a refused write throws DbError and changes nothing.
class HolidayCalendar
{
public:
    explicit HolidayCalendar(Db &db) : m_db(db) {}

    // The holidays shown in a year's list: those of the year and those of every year, by
    // month and day.
    QList<Holiday> ofYear(int year);
    // The holiday of a day in its year; nullopt when it has none.
    std::optional<Holiday> holidayOf(const QDate &day);
    // The days of a month that have a holiday.
    QList<int> daysOfMonth(int year, int month);

    // Gives the day's holiday the name; false when the day has none.
    bool rename(const QDate &day, const QString &name);
    // Sets the type of the day's holiday, or creates it with the name when it has none: with
    // `everyYear` the holiday kept for every year (or the year's own) is set; without it only
    // the one dated in the day's year, and a new one is dated in that year. Nothing happens
    // without a name. Returns the holiday as stored.
    std::optional<Holiday> chooseType(const QDate &day, const QString &name, bool everyYear, int typ);
    // Keeps the day's holiday for every year or dates it in the day's year; false when the
    // day has none.
    bool setEveryYear(const QDate &day, bool everyYear);
    // "kein Feiertag": deletes the day's holiday (for every year when it is kept so); false
    // when the day has none.
    bool remove(const QDate &day);

private:
    Db &m_db;
};
