#pragma once

#include <QDateTime>
#include <QVariant>

#include <optional>

// The one way the program reads a text as a date and writes a date as text.
//
// Read: what German users type, the whole text at once: "8.12.26", "08.12.26", "08.12.2026",
// "8.12." or "8.12" (this year), six or eight digits in a row ("081226", "08122026"), and an
// ISO date ("2026-12-08"), each with a time after a space where the field takes one
// ("08.12.2026 8:30"). A two-digit year lies in the century around today: at most fifty years
// back and forty-nine ahead. A text that is none of these is no date: nothing, never a guess.
//
// Written: dd.MM.yyyy, with hh:mm where the value has a time.
namespace DateText {

// The date and time a text stands for; nothing for an empty text and for a text that is no
// date. Without `withTime` a text with a time is no date.
std::optional<QDateTime> read(const QString &text, bool withTime = false, const QDate &today = {});
std::optional<QDate> readDate(const QString &text, const QDate &today = {});
// The year a two-digit year stands for, in the century around `today`.
int fullYear(int twoDigits, const QDate &today = {});

QString of(const QDate &date);
// A day as the screen's chart axes label it, where the room is a turned label's: dd.MM.yy.
// A printed axis writes the whole date (of()).
QString onAxis(const QDate &date);
// The same as a pattern, for an axis that writes its own labels.
QString axisPattern();
QString of(const QDateTime &moment, bool withTime = true);
// A value of a date or timestamp column: empty for none; with its time only where asked.
QString of(const QVariant &value, bool withTime = false);

} // namespace DateText
