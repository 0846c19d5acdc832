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

// The decimal a stored double stands for, in millionths.
__int128 millionths(double value)
{
    return std::llround(value * 1e6);
}

} // namespace

Money Money::of(double betrag)
{
    return Money(millionths(betrag) * power10(Places - Millionths));
}

Money Money::product(double anzahl, double preis)
{
    return Money(millionths(anzahl) * millionths(preis));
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

qint64 Money::rounded(int places) const
{
    const __int128 step = power10(Places - qBound(0, places, Millionths));
    const __int128 magnitude = m_units < 0 ? -m_units : m_units;
    const __int128 q = (magnitude + step / 2) / step;
    return qint64(m_units < 0 ? -q : q);
}

double Money::roundedValue(int places) const
{
    return double(rounded(places)) / double(power10(qBound(0, places, Millionths)));
}

QString Money::text(int places) const
{
    return FmtSettings.toString(roundedValue(places), 'f', places);
}

QString Money::currencyText(const QString &symbol, int places) const
{
    return FmtSettings.toCurrencyString(roundedValue(places), symbol.isEmpty() ? FmtSettings.currencySymbol() : symbol,
                                        places);
}
