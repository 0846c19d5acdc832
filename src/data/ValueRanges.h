#pragma once

#include <QString>
#include <QVariant>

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
    // The decimals the field shows: above min means above it at these decimals, so that no
    // value is taken that its field shows as min.
    int stellen = 2;

    // False for NaN and the infinities.
    bool contains(double wert) const;
    // Empty when the value lies in the range; otherwise the message that names the field,
    // the value in the user's format and the range with the decimals the field takes.
    QString refusal(double wert) const;
    // A value a person typed: refused as refusal() refuses it, and also where it has more
    // decimals than the field shows, as the field could only show it cut. A stored or computed
    // value keeps its decimals: only refusal() holds for it.
    QString typedRefusal(double wert) const;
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
// Days the windows and generation add to a date: a century, so that every date computed
// from a task stays a date.
constexpr double TageMax = 36500.0;
// Order quantities are shown with six decimals, all other quantities with two.
constexpr int BestellStellen = 6;

// A quantity booked or delivered: above 0 at two decimals, at most MengeMax.
ValueRange menge(const QString &feld = QStringLiteral("Menge"));
// A quantity ordered: above 0 at six decimals, at most MengeMax.
ValueRange bestellmenge(const QString &feld = QStringLiteral("Anzahl"));
// A quantity of an order's line where 0 takes the line out: 0 to MengeMax at six decimals.
ValueRange bestellmengeOderKeine(const QString &feld = QStringLiteral("Anzahl"));
// What a line has been delivered so far, or a location holds: 0 to MengeMax.
ValueRange bestand(const QString &feld);
// Hours, costs and prices: 0 to MengeMax, as their fields show two decimals.
ValueRange betrag(const QString &feld);
// A whole number of days added to a date: 0 to TageMax.
ValueRange tage(const QString &feld);
// The days by which a work order may be done after it is due (a system setting): 1 to TageMax;
// an empty setting means the program's default.
ValueRange ausfuehrungsTage();
// A column of a worksheet: 1 to 16384, as a workbook has.
constexpr double BlattSpaltenMax = 16384.0;
ValueRange blattSpalte(const QString &feld);
// The width of a printed column in millimetres: 0 (not printed) to a metre.
ValueRange spaltenbreite(const QString &feld);
// A year a calendar is drawn for.
ValueRange jahr(const QString &feld);
// Copies of a printout at one go.
constexpr double KopienMax = 99.0;
ValueRange kopien();

// The range of a numeric column, named as the field that enters it, for every numeric
// column a person enters; nothing for ids, codes and positions the program sets. The
// name is the database's own, in any letter case.
std::optional<ValueRange> ofColumn(const QString &column);
// The range the data layer holds a value for the column to: the column's own range when
// it has one, else what its type holds (an INTEGER column -2^31 to 2^31-1, a SMALLINT
// column -2^15 to 2^15-1, whole numbers; any other number every finite value), named by
// the column.
ValueRange forColumn(const QString &column, double typeMin, double typeMax, bool ganz);

// A value read from a stored row of `column` (the database's name, any case) as an
// operation takes it over into a new row or reckons with it: a value past the column's
// range, or a text that is no number where the column's range wants one, counts as none
// (an empty QVariant). Such values come from an outside collector, an import or a time
// before the range was kept; one of them must not keep a window from creating its rows.
// A value of a column without a range stays as stored.
QVariant gespeichert(const QString &column, const QVariant &stored);

// A stored value of `column` (the database's name, any case) as a statement that sums,
// multiplies or averages it takes it, by the rule of gespeichert(): `expression` (the column
// as the statement names it, with its alias; the column itself when empty) where it lies in
// the column's range, bounds included, else null. The range's bounds are appended to `params`
// in the order they stand in the text. A column without a range is taken as stored.
QString gezaehlt(const QString &column, QVariantList &params, const QString &expression = {});

// A number as the user types it: in the user's format with or without the grouping
// ("2.500" and "2500" are 2500 in German, "2,5" two and a half), or with a decimal
// point and an exponent ("2.5e3") where the user's format cannot read it; blanks around
// it. Nothing for empty text and for text that is no number.
std::optional<double> lese(const QString &text);

// What remains of a quantity after a booking or an order change: exactly 0, or a
// quantity of its range; a rest that the field shows as 0 without being 0 is refused.
QString restRefusal(const ValueRange &bereich, double rest);

// A reading as a task's INTEGER counter columns keep it: rounded to the nearest whole
// number, halves to even; nothing when it does not fit them (NaN and the infinities
// neither).
std::optional<qint64> ganzzahlig(double wert);

} // namespace ValueRanges
