#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// A counter value as the reading dialog shows it: two decimals, a full stop, and
// apostrophes between millions, thousands and hundreds ("1'234'567.89"). Negative values
// and the digits above the millions get none.
QString FormatZaehlwert(double x);

// A counter value typed by the user: digits with a full stop or a decimal comma as the
// decimal separator, perhaps with an exponent ("3e9"), so that a value out of range is
// refused as such rather than as a typing error. Empty text, thousands separators (so that "1.234,5" is never read as
// 1.2345), apostrophes and anything else give nothing.
std::optional<double> ZaehlwertAusText(const QString &text);

// The source of a reading as the counter lists show it, with a leading blank
// (" Handeinlesung"); empty for an unknown code.
QString ZwnStatusText(int status);

// Days of the expected reading interval for the code of Agr_ZIntervall (empty counts as 0):
// 0 a year, 1 a day, 2 a week, 3 two weeks, 4 a month; any other code 0.
int ZaehlerIntervallTage(const QVariant &intervallCode);

// The equipment window's overdue mark: the reading is older than the interval and a day.
bool ZaehlwertUeberfaellig(const QDateTime &datum, const QVariant &intervallCode, const QDateTime &jetzt);

// A reading's date as its field shows it: the date, and the time when it has one.
QString ZaehlwertDatumText(const QDateTime &datum);
