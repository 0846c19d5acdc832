#include "WplPrognose.h"

QList<QDate> WplFaelligkeiten(const QDate &naechste, int intervall, const QDate &start, const QDate &ende)
{
    QList<QDate> result;
    if (!naechste.isValid() || intervall < 1 || !ende.isValid())
        return result;
    QDate d = naechste;
    // A next due date far in the past starts at the first due point of the range.
    if (start.isValid() && d < start)
        d = d.addDays((d.daysTo(start) + intervall - 1) / intervall * intervall);
    for (; d <= ende; d = d.addDays(intervall))
        result << d;
    return result;
}
