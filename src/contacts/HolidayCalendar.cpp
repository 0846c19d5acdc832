/*
 * Reads and writes the holiday rows of FetDaten for a calendar day. The methods that change or
 * delete an entry first ask holidayOf which row answers for the day and then address it by its id,
 * so its search order decides which entry is affected. Year 0 in a row stands for every year.
 */
#include "HolidayCalendar.h"

#include "Db.h"
#include "DmMabDb.h"

#include <QLocale>

namespace {

const QString Columns = QStringLiteral("select Fet_Id, Fet_Bezeichnung, Fet_Tag, Fet_Monat, Fet_Jahr, Fet_Typ from FetDaten");

// Reads the columns by position, so their order in Columns and the order of the fields in Holiday
// must stay the same.
Holiday holidayFrom(const DbRow &r)
{
    return {r.at(0).toInt(), r.at(1).toString(), r.at(2).toInt(), r.at(3).toInt(), r.at(4).toInt(), r.at(5).toInt()};
}

} // namespace

QString holidayTypeText(int typ)
{
    switch (typ) {
    case 0: return QStringLiteral("Nationaler Feiertag");
    case 1: return QStringLiteral("Regionaler Feiertag");
    case 2: return QStringLiteral("Sonstiger Feiertag");
    default: return {};
    }
}

QString holidayDayText(int tag, int monat)
{
    return QString::number(tag) + ". " + QLocale().monthName(monat, QLocale::LongFormat);
}

QList<Holiday> HolidayCalendar::ofYear(int year)
{
    QList<Holiday> list;
    for (const DbRow &r : m_db.rows(Columns + " where Fet_Jahr = ? or Fet_Jahr = ? order by Fet_Monat, Fet_Tag, Fet_Jahr, Fet_Id",
                                    {year, FeiertagJedesJahr}))
        list << holidayFrom(r);
    return list;
}

std::optional<Holiday> HolidayCalendar::holidayOf(const QDate &day)
{
    // Sorting by year puts the every-year entry first, since 0 comes before, say, 2024; the id
    // settles ties.
    const auto r = m_db.row(Columns + " where Fet_Monat = ? and Fet_Tag = ? and (Fet_Jahr = ? or Fet_Jahr = ?)"
                                      " order by Fet_Jahr, Fet_Id",
                            {day.month(), day.day(), FeiertagJedesJahr, day.year()});
    if (!r)
        return std::nullopt;
    return holidayFrom(*r);
}

QList<int> HolidayCalendar::daysOfMonth(int year, int month)
{
    QList<int> days;
    for (const DbRow &r : m_db.rows("select distinct Fet_Tag from FetDaten where Fet_Monat = ? and (Fet_Jahr = ? or Fet_Jahr = ?)",
                                    {month, FeiertagJedesJahr, year}))
        days << r.at(0).toInt();
    return days;
}

bool HolidayCalendar::rename(const QDate &day, const QString &name)
{
    const auto h = holidayOf(day);
    if (!h)
        return false;
    m_db.exec("update FetDaten set Fet_Bezeichnung = ? where Fet_Id = ?", {name, h->id});
    return true;
}

std::optional<Holiday> HolidayCalendar::chooseType(const QDate &day, const QString &name, bool everyYear, int typ)
{
    if (name.isEmpty())
        return std::nullopt;
    std::optional<Holiday> h = holidayOf(day);
    // Without everyYear, an every-year entry (0 != 2024) does not count as found: it stays
    // untouched and a row dated 2024 is inserted.
    if (h && !everyYear && h->jahr != day.year())
        h.reset();
    if (h) {
        m_db.exec("update FetDaten set Fet_Typ = ? where Fet_Id = ?", {typ, h->id});
        h->typ = typ;
        return h;
    }
    Holiday created{0, name, day.day(), day.month(), everyYear ? 0 : day.year(), typ};
    m_db.transaction([&](Tx &tx) {
        // The id is drawn in the same transaction as the insert and kept in created, so the caller
        // gets the stored key.
        created.id = tx.nextId("FetDaten");
        tx.insert("FetDaten", {"Fet_Id", "Fet_Bezeichnung", "Fet_Tag", "Fet_Monat", "Fet_Jahr", "Fet_Typ"},
                  {created.id, name, created.tag, created.monat, created.jahr, typ});
    });
    return created;
}

bool HolidayCalendar::setEveryYear(const QDate &day, bool everyYear)
{
    const auto h = holidayOf(day);
    if (!h)
        return false;
    m_db.exec("update FetDaten set Fet_Jahr = ? where Fet_Id = ?", {everyYear ? 0 : day.year(), h->id});
    return true;
}

// Deletes one row by id; a second holiday on the same date stays and answers for the day
// afterwards.
bool HolidayCalendar::remove(const QDate &day)
{
    const auto h = holidayOf(day);
    if (!h)
        return false;
    m_db.exec("delete from FetDaten where Fet_Id = ?", {h->id});
    return true;
}
