#pragma once

#include "MonthPlanner.h"

#include <QList>
#include <QString>

class AbsenceChart;
class Db;

// The lanes of a planner row on paper, for its bars (not the hatched appointments) in the
// planner's order: 0 for a bar that overlaps no other (drawn in the middle of the row),
// else its lane from 1. Bars are taken by their first day; each bar still without a lane
// gives the free lowest lanes to itself and the bars it overlaps.
QList<int> printLanes(const QList<DaySpan> &bars);

// The monthly resource plan, landscape: the planner's rows (ten to a page) and their items
// of the month, with day columns, calendar weeks and the legend of the types.
void ResDrucken(Db &db, const MonthPlanner &planner, int Jahr, int Monat, int AnzRes, const QString &Titel);
// The holidays of a year (its own and those of every year), portrait.
void FetDrucken(Db &db, int Jahr);
// The absence overview's chart on a landscape page.
void AbsDrucken(const AbsenceChart &chart);
