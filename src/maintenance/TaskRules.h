#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Db;

// One maintenance task of an equipment item as the task dialogs list it.
struct TaskEntry
{
    int watId = 0;
    QString bezeichnung;
    QString nummer; // Wat_Nummer as stored
};

// The tasks of an item in their order: by Wat_Nummer read as a number ("10" after "9"),
// then by id.
QList<TaskEntry> tasksOfItem(Db &db, int agrId);

// The order of an item's tasks while the user rearranges it. Position n (from 1) becomes
// the task's Wat_Nummer. Changed as soon as any position differs from its stored number,
// and it stays changed while the dialog is open.
class TaskOrder
{
public:
    explicit TaskOrder(QList<TaskEntry> tasks);

    const QList<TaskEntry> &tasks() const { return m_tasks; }
    bool changed() const { return m_changed; }
    bool canMove(int row, bool up) const;
    // Moves the task one up or down; returns where it went, -1 when it cannot move.
    int move(int row, bool up);
    // Writes every position that differs from its stored number, in one transaction.
    // Throws DbError.
    void save(Db &db) const;

private:
    void check();

    QList<TaskEntry> m_tasks;
    bool m_changed = false;
};

// The superior task of a task.
namespace SuperiorTask {
// The tasks that may be chosen: the item's other tasks that have no superior themselves.
QList<TaskEntry> candidates(Db &db, int agrId, int aktWatId);
// What Wat_UWatId takes from the dialog's result: NULL below 1 (no superior).
QVariant storedValue(int uWatId);
} // namespace SuperiorTask

// One row of the template picker.
struct TemplateEntry
{
    int satId = 0;
    QString bezeichnung;
    QString typ;      // Atp_Bezeichnung, empty without type
    QVariant icon;    // Atp_Icon, null without icon
    int intervall = 0; // Sat_IntvTyp
};

namespace TemplateChoice {
// The templates to offer: with anzTyp 0 all of them when alle is ticked, those without type
// when aktAtpId <= 0, else those of the type; otherwise the opener's ids as they are.
QList<int> ids(Db &db, int anzTyp, int aktAtpId, bool alle, const QList<int> &given);
// The rows of the ids in their order; ids without a template are skipped.
QList<TemplateEntry> rows(Db &db, const QList<int> &ids);
} // namespace TemplateChoice
