#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class Db;

// How far a maintenance task has run through its interval, in percent: 0 just after it was
// done, 100 when it is due, more when it is overdue, negative while the next due date lies
// further ahead than one interval.

// By time: `naechste` the next due date, `intervall` the interval in days, `typ` the task's
// interval type (3 = time and counter, where an overdue date shows 100). Days are counted
// between calendar dates, so a task due tomorrow is not yet due.
int DatumStatus(int typ, const QDate &naechste, int intervall, const QDate &heute);
// By counter: `naechsterStand` the reading at which the task is due, `stand` the item's
// latest reading (0 without one), `intervall` the interval in counter units.
int ZaehlerStatus(double naechsterStand, double stand, int intervall);

// A task of the due-status list.
struct FaelligkeitZeile
{
    int watId = 0;
    int agrId = 0;
    int typ = 0;
    QDate naechsteDatum;
    QVariant naechsterStand;
    // Null for a status that the task's interval type does not watch.
    QVariant datumStatus;
    QVariant zaehlerStatus;
    QString msr;
    QString aggregat;
    QString wartung;
    QString abteilung;
};

// Moved as a block when the list grows or is sorted.
Q_DECLARE_TYPEINFO(FaelligkeitZeile, Q_RELOCATABLE_TYPE);

// Every task with an interval, of the items of one department (0: all), with its status, in
// the order of the items' MSR numbers.
QList<FaelligkeitZeile> FaelligkeitenLaden(Db &db, int grpId, const QDate &heute);
