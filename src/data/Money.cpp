#include "Money.h"

#include "VarGlobal.h"

#include <cmath>

namespace {

constexpr int Millionths = 6;

__int128 power10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The decimal a stored double stands for, in millionths. Rounded as a double: the largest
// amount of a range (10^13) has 10^19 millionths, past what a 64-bit whole number holds.
__int128 millionths(double value)
{
    return __int128(std::round(value * 1e6));
}

// value / step, rounded half away from zero.
__int128 dividedRounded(__int128 value, __int128 step)
{
    const __int128 q = ((value < 0 ? -value : value) + step / 2) / step;
    return value < 0 ? -q : q;
}

// The digits of a whole number, grouped in threes by the user's separator.
QString grouped(__int128 whole)
{
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, FmtSettings.groupSeparator());
    return digits;
}

} // namespace

Money Money::of(double betrag)
{
    return Money(millionths(betrag) * power10(Places - Millionths));
}

Money Money::product(double anzahl, double preis)
{
    return Money(dividedRounded(millionths(anzahl) * millionths(preis), power10(2 * Millionths - Places)));
}

Money &Money::operator+=(const Money &other)
{
    m_units += other.m_units;
    return *this;
}

Money Money::operator+(const Money &other) const
{
    return Money(m_units + other.m_units);
}

__int128 Money::roundedUnits(int places) const
{
    return dividedRounded(m_units, power10(Places - qBound(0, places, Millionths)));
}

qint64 Money::rounded(int places) const
{
    return qint64(roundedUnits(places));
}

QString Money::text(int places) const
{
    places = qBound(0, places, Millionths);
    const __int128 units = roundedUnits(places);
    const __int128 magnitude = units < 0 ? -units : units;
    QString result = grouped(magnitude / power10(places));
    if (places > 0)
        result += FmtSettings.decimalPoint()
                  + QString::fromLatin1(QByteArray::number(qint64(magnitude % power10(places)))).rightJustified(places, u'0');
    return units < 0 ? FmtSettings.negativeSign() + result : result;
}

QString Money::currencyText(const QString &symbol, int places) const
{
    // The user's currency format around the amount's own digits: "1,00 €" with "1,00" replaced.
    const double one = roundedUnits(places) < 0 ? -1.0 : 1.0;
    const QString pattern =
        FmtSettings.toCurrencyString(one, symbol.isEmpty() ? FmtSettings.currencySymbol() : symbol, places);
    Money magnitude = *this;
    if (magnitude.m_units < 0)
        magnitude.m_units = -magnitude.m_units;
    return QString(pattern).replace(FmtSettings.toString(1.0, 'f', places), magnitude.text(places));
}

std::optional<double> Money::read(const QString &text)
{
    QString number = text.trimmed();
    const QString symbol = FmtSettings.currencySymbol();
    if (!symbol.isEmpty())
        number = number.remove(symbol).trimmed();
    bool ok = false;
    const double value = FmtSettings.toDouble(number, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}
