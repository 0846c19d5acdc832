/*
 * Pure calculations for booking stock by hand: typed text becomes a quantity, the quantity is
 * checked against the stock, and the new stock and the journal's signed quantity follow from it.
 * The functions share no state. newStock checks nothing itself, so canBook has to come first to
 * keep a booking out from taking more than is there.
 */
#include "StockRules.h"

#include "NumberFormat.h"
#include "VarGlobal.h"

namespace StockRules {

std::optional<double> parseQuantity(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // A quantity as the program shows it ("1.250,00") reads in the user's format.
    bool ok = false;
    // Only text the user's format refuses is read a second time, with a point for the comma.
    double value = FmtSettings.toDouble(t, &ok);
    if (!ok) {
        t.replace(u',', u'.');
        value = t.toDouble(&ok);
    }
    if (!ok || !qIsFinite(value))
        return std::nullopt;
    return value;
}

QString quantityText(double quantity)
{
    return formatZahl(quantity, 2);
}

bool canBook(bool einBuchen, double quantity, double stock)
{
    return quantity > 0 && (einBuchen || quantity <= stock);
}

double newStock(bool einBuchen, double quantity, double stock)
{
    return einBuchen ? stock + quantity : stock - quantity;
}

double signedQuantity(bool einBuchen, double quantity)
{
    return einBuchen ? quantity : 0 - quantity;
}

QString presetBookingText(const QString &userName)
{
    return QStringLiteral("Buchung durch %1").arg(userName.isEmpty() ? QStringLiteral("Bediener") : userName);
}

QString journalText(const QString &bookingText)
{
    return bookingText + u' ';
}

bool isDuplicateName(const QStringList &names, const QString &name)
{
    const QString upper = name.toUpper();
    for (const QString &n : names)
        if (n.toUpper() == upper)
            return true;
    return false;
}

bool canAddLocation(const QStringList &names, const QString &name)
{
    return !name.isEmpty() && !isDuplicateName(names, name);
}

} // namespace StockRules
