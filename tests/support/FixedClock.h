#pragma once

#include "Clock.h"

// Freezes the program's clock for the lifetime of the object.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &moment) { Clock::setFixed(moment); }
    ~FixedClock() { Clock::setFixed(QDateTime()); }
};
