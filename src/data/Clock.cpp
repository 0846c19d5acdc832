/*
 * Supplies the current moment, taken from the system clock unless a valid fixed one is set.
 */
#include "Clock.h"

namespace {
QDateTime fixedMoment;
}

QDateTime Clock::now()
{
    return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    fixedMoment = moment;
}
