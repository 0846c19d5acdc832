#pragma once

#include <QString>

#include <optional>

// The numbers a person enters have a range: what the columns they end up in can hold, and
// what anybody can mean. The windows check a value when it is typed and the operations
// again before they write it, against the same range and with the same message, so that a
// value refused at one entry never reaches the database through another.
struct ValueRange
{
    QString feld; // the field as the user knows it
    double min = 0;
    double max = 0;
    bool ueberMin = false; // above min rather than from min on

    // False for NaN and the infinities.
    bool contains(double wert) const;
    // Empty when the value lies in the range; otherwise the message that names the field,
    // the value in the user's format and the range.
    QString refusal(double wert) const;
};

namespace ValueRanges {

// The last and next due counter values of tasks are INTEGER columns: a reading beyond
// them could never move a task, and nobody reads a meter below 0.
constexpr double ZaehlerMax = 2147483647.0;
// A DOUBLE PRECISION column keeps 15 significant digits: with the two decimals the windows
// show, 13 before the decimal point.
constexpr double MengeMax = 9999999999999.99;

// A counter reading: 0 to ZaehlerMax.
ValueRange zaehlerstand(const QString &feld = QStringLiteral("Zählerstand"));
// The difference between two readings: either way at most ZaehlerMax.
ValueRange zaehlerDelta(const QString &feld = QStringLiteral("Deltawert"));
// A quantity ordered, booked or delivered: above 0, at most MengeMax.
ValueRange menge(const QString &feld = QStringLiteral("Menge"));
// What a line has been delivered so far, or a location holds: 0 to MengeMax.
ValueRange bestand(const QString &feld);

// A reading as a task's INTEGER counter columns keep it: rounded to the nearest whole
// number, halves to even; nothing when it does not fit them (NaN and the infinities
// neither).
std::optional<qint64> ganzzahlig(double wert);

// A number as messages show it: in the user's number format, with as many decimals as
// it has.
QString zahlText(double wert);

} // namespace ValueRanges
