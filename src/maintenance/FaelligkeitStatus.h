#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Db;

// How far a maintenance task has run through its interval, in percent: 0 just after it was
// done, 100 when it is due, more when it is overdue, negative while the next due date lies
// further ahead than one interval.

// By time: `naechste` the next due date, `intervall` the interval in days, `typ` the task's
// interval type (3 = time and counter, where an overdue date shows 100). The days left are
// the whole days from now, the current date and time, to the due date, cut towards zero: a
// task due tomorrow has no whole day left once today has begun, and is due.
int DatumStatus(int typ, const QDateTime &naechste, int intervall, const QDateTime &jetzt);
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
QList<FaelligkeitZeile> FaelligkeitenLaden(Db &db, int grpId, const QDateTime &jetzt);

// The tasks of FaelligkeitenLaden in two parts for a list shown most advanced by date first:
// the tasks whose date status stands above that of the `anzahl`-th one (all that reach it
// when none stands above), read at once, and all others, which a caller reads where it likes
// (on a connection of its own, say). Either part
// comes in the order of FaelligkeitenLaden; sorted by the date status first, the first part
// stands whole before the rest. With fewer tasks watched by time there are no parts.
class FaelligkeitPortionen
{
public:
    static constexpr int ErsteAnzahl = 100;

    FaelligkeitPortionen(int grpId, const QDateTime &jetzt, int anzahl = ErsteAnzahl);

    // Reads the first task of each interval the site's tasks run on, through the index by
    // interval, type and due date, and further tasks only of the intervals that reach the
    // part, whatever the number of tasks.
    QList<FaelligkeitZeile> erste(Db &db);
    // Whether the first part was read; otherwise the rest is the whole list.
    bool geteilt() const { return m_schwelle.has_value(); }
    QList<FaelligkeitZeile> rest(Db &db) const;

private:
    int m_grpId;
    QDateTime m_jetzt;
    int m_anzahl;
    // The date status from which on a task belongs to the first part.
    std::optional<int> m_schwelle;
};
