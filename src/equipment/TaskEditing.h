#pragma once

#include "ValueRanges.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class CachedDataset;
class Db;

// The due values of a task as the interval page edits them; null where the task holds none.
struct TaskDue
{
    QVariant intvStd, lWartStd, nWartStd;   // counter: interval, last and next due reading
    QVariant intvZeit, lWartDatum, nWartDatum; // time: interval in days, last and next due date

    static TaskDue of(const CachedDataset &wat);
    // Writes the values that differ into the current row (putting it into edit).
    void writeTo(CachedDataset &wat) const;

    // The counter column completed: an empty interval becomes 1000, an empty last reading 0,
    // and the next reading is always interval + last.
    void completeCounter();
    // The time column completed: an empty interval becomes 30 days, an empty last date
    // `lastDefault`, and the next date is always last + interval.
    void completeTime(const QDate &lastDefault);
    // Both columns as the interval type asks (1 counter, 2 time, 3 both).
    void complete(int intvTyp, const QDate &lastDefault);
};

// The counter interval a task takes on its last reading, and the last reading under its
// interval: their sum, the next due value, must fit its INTEGER column as well. A value
// that is empty or no number counts as 0.
ValueRange intervallBereich(const QVariant &lWartStd);
ValueRange letzteWartungBereich(const QVariant &intvStd);

// The interval type the two check boxes stand for: 1 counter, 2 time, 3 both, 0 neither.
int intvTypOf(bool counter, bool time);
bool counterMonitored(int intvTyp);
bool timeMonitored(int intvTyp);
// A warning window above the bound generation keeps to (the truncated 49 % of the
// interval) is shown red; an empty value or one that is no number is not.
bool warningTooLong(const QVariant &window, const QVariant &interval);
// The planned cost of a task: material + internal hours x hourly rate + external cost.
double planKosten(double material, const QVariant &intStd, const QVariant &ansatz, const QVariant &extKosten);

// The operations of the maintenance-task tab that write at once, each in one transaction
// with ids from the generators and every value bound.
class TaskEditing
{
public:
    explicit TaskEditing(Db &db) : m_db(db) {}

    // The last date a newly time-monitored task of the item starts from: the item's
    // commissioning date, today when it has none.
    QDate letzteWartungVorgabe(int agrId, const QDate &heute);
    // The number a new task of the item gets: the highest number + 1, 1 for the first.
    int nextNummer(int agrId);
    // A new task of the item with the given name; returns its Wat_Id.
    int insert(int agrId, const QString &bezeichnung);
    // Deletes the task with its instructions and planned material; its work orders stay,
    // and tasks that named it as their superior have none afterwards.
    void remove(int watId);

    // The templates of the item's type (none: those without type) that carry the name.
    QList<int> templatesNamed(const QString &bezeichnung, int atpId);
    // Copies the task with its instructions into the templates; a template to overwrite
    // (> 0) goes first with its instructions. Returns the new Sat_Id, 0 when the template
    // to overwrite is gone meanwhile (nothing written).
    int copyToTemplate(int watId, int atpId, int overwriteSatId);
    // A new task of the item from the template, with the template's instructions and the
    // due values completed for its interval type from `heute`; 0 when the template is gone.
    int insertFromTemplate(int agrId, int satId, const QDate &heute);

private:
    Db &m_db;
};
