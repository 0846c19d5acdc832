#pragma once

// The due points of a time-based maintenance task in a date range that no work order
// exists for yet: from the task's next due date on, one per interval in days.

#include <QDate>
#include <QList>

// `naechste` the task's next due date, `intervall` its interval in days (less than 1: none).
QList<QDate> WplFaelligkeiten(const QDate &naechste, int intervall, const QDate &start, const QDate &ende);
