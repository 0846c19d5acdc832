/*
 * Tests a right by its first letter in either case; null or empty text denies it.
 */
#include "GroupRight.h"

bool rightGranted(const QVariant &value)
{
    const QString s = value.toString();
    return !s.isEmpty() && (s[0].toUpper() == QLatin1Char('T') || s[0].toUpper() == QLatin1Char('Y'));
}
