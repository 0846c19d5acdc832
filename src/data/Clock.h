#pragma once

#include <QDateTime>

// The program's one source of "now", so that date rules can be tested on a fixed day.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Tests only: freeze time at the given moment; an invalid moment releases it.
    static void setFixed(const QDateTime &moment);
};
