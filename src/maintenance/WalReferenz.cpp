/*
 * Puts the letter of an order's kind before its reference: origin 11 with "4711" gives "S-4711".
 */
#include "WalReferenz.h"

QString WalReferenzText(int herkunft, const QString &referenz)
{
    if (herkunft <= 10)
        return QStringLiteral("W-") + referenz;
    if (herkunft == 11)
        return QStringLiteral("S-") + referenz;
    if (herkunft == 12)
        return QStringLiteral("I-") + referenz;
    return QStringLiteral("A-") + referenz;
}
