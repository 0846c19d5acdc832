/*
 * Reads typed dates in several notations and writes dates in the German form. All parsing runs
 * through read, which splits day and time, matches the day against the accepted patterns and lets
 * QDate reject impossible days. The reference day fills in missing years and centuries; an invalid
 * one means today from Clock. Unreadable input gives no value, and invalid dates give empty text.
 */
#include "DateText.h"

#include "Clock.h"

#include <QRegularExpression>

namespace DateText {

namespace {

QDate todayOr(const QDate &today)
{
    return today.isValid() ? today : Clock::today();
}

std::optional<QTime> readTime(const QString &text)
{
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = time.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Missing seconds are captured as empty text and become 0. The pattern lets "25:10" through,
    // so the validity check below is what refuses it.
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

} // namespace

int fullYear(int twoDigits, const QDate &today)
{
    const int now = todayOr(today).year();
    // Starts in the current century and shifts by 100 to stay between 50 years back and 49 ahead.
    // In 2024, 73 gives 2073 but 74 gives 1974; in 2080, 20 gives 2120.
    int year = now - now % 100 + twoDigits;
    if (year > now + 49)
        year -= 100;
    else if (year < now - 50)
        year += 100;
    return year;
}

std::optional<QDateTime> read(const QString &text, bool withTime, const QDate &today)
{
    // Runs of blanks shrink to one, so the first blank reliably separates day and time.
    const QString t = text.simplified();
    if (t.isEmpty())
        return std::nullopt;
    const QString dayPart = t.section(u' ', 0, 0);
    const QString timePart = t.section(u' ', 1);
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        // When no time is allowed, a text containing one is refused as a whole rather than cut
        // down to its date.
        const auto read = withTime ? readTime(timePart) : std::nullopt;
        if (!read)
            return std::nullopt;
        time = *read;
    }
    static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})(?:\\.(\\d{2}|\\d{4})?)?$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    // The year starts as the reference year and stays so when none is typed: "5.3." read in 2024
    // is 5 March 2024. The form without full stops needs a year, as in "050324".
    int day = 0, month = 0, year = todayOr(today).year();
    QString yearText;
    if (const auto m = iso.match(dayPart); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if (const auto m = german.match(dayPart).hasMatch() ? german.match(dayPart) : digits.match(dayPart);
               m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        yearText = m.captured(3);
        if (yearText.size() == 2)
            year = fullYear(yearText.toInt(), today);
        else if (yearText.size() == 4)
            year = yearText.toInt();
    } else {
        return std::nullopt;
    }
    // The patterns check digits alone; an impossible day such as 31.02. is caught here.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QDate> readDate(const QString &text, const QDate &today)
{
    const auto moment = read(text, false, today);
    return moment ? std::optional<QDate>(moment->date()) : std::nullopt;
}

QString of(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString axisPattern()
{
    return QStringLiteral("dd.MM.yy");
}

QString onAxis(const QDate &date)
{
    return date.isValid() ? date.toString(axisPattern()) : QString();
}

QString of(const QDateTime &moment, bool withTime)
{
    if (!moment.isValid())
        return {};
    return withTime ? moment.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : of(moment.date());
}

QString of(const QVariant &value, bool withTime)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return of(value.toDateTime(), withTime);
    if (value.typeId() == QMetaType::QDate)
        return of(value.toDate());
    // Text that reads as a date is rewritten, "2024-03-05" becoming "05.03.2024"; other text is
    // shown unchanged instead of being lost.
    if (const auto moment = read(value.toString(), true))
        return of(*moment, withTime);
    return value.toString();
}

} // namespace DateText
