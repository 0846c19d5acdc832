#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// An amount of money as an exact decimal. Quantities and prices are stored as binary
// doubles; each is taken as the decimal it was entered as (to millionths), so that products
// and sums carry no binary error (3 x 12,345 is 37,035, not a hair below it). An amount is
// rounded only where it is shown: once, half away from zero, so a sum row is the exact
// total rounded, never a total of rounded or binary-drifted values. Products and sums of
// quantities and prices of their ranges are held and shown in full, with all their digits.
class Money
{
public:
    Money() = default;
    // A stored amount or price.
    static Money of(double betrag);
    // Quantity times unit price.
    static Money product(double anzahl, double preis);

    Money &operator+=(const Money &other);
    Money operator+(const Money &other) const;
    bool isZero() const { return m_units == 0; }

    // Rounded once to `places` decimals (0 to 6), half away from zero, in units of the last
    // place: cents for two. Only for amounts of a line (at most 2^63 units).
    qint64 rounded(int places = 2) const;
    // Rounded to `places` in the user's number format, with thousands separators: "1.234,57".
    QString text(int places = 2) const;
    // The same as money in the user's format with the currency `symbol` (the locale's when
    // empty): "1.234,57 €".
    QString currencyText(const QString &symbol = QString(), int places = 2) const;
    // The number an amount shown in the user's format stands for, with or without his currency
    // symbol ("1.234,57 €", "-1.234,57"); nothing when the text is none.
    static std::optional<double> read(const QString &text);

private:
    // A product of two values in millionths, rounded half away from zero to nine decimals:
    // what the six decimals shown could ever see of it, and room for a thousand lines of the
    // largest quantity at the largest price.
    static constexpr int Places = 9;
    explicit Money(__int128 units) : m_units(units) {}
    __int128 roundedUnits(int places) const;

    __int128 m_units = 0; // 10^-9 of the currency
};
