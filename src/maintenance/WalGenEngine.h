#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class Db;

// What a generation run is asked to do.
struct WalGenAuftrag
{
    QDate bisDatum;         // orders for what is due up to this day
    bool nachholen = false; // every missed due point gets its own order
    bool letzterMa = false; // propose the staff member of the task's latest order
    bool istDatum = false;  // the execution date is the due date
    QList<int> abteilungen; // departments to generate, 0 for equipment without one
    QString bearbeiter;     // who generates, for the log
};

// How far a run has come.
struct WalGenStand
{
    int geprueft = 0; // checks made
    int faellig = 0;  // work orders generated
    int schritt = 0;  // tasks gone through, of
    int schritte = 0;
};

// A task the run could not generate, and why. The run went on without it.
struct WalGenUebersprungen
{
    int watId = 0;
    QString aggregat; // the item's name
    QString wartung;  // "[" + number + "] " + name of the task
    QString grund;
};

struct WalGenErgebnis
{
    WalGenStand stand;
    // In the order the run met them.
    QList<WalGenUebersprungen> uebersprungen;
    // Both passes ran to their end and the run is logged; otherwise it was cancelled or a
    // write failed (fehler says why), and what was committed until then stays.
    bool abgeschlossen = false;
    int wgeId = -1;
    QString fehler;

    // What the user reads of the skipped tasks: one line per task with its item, its name
    // and why; empty when none was skipped.
    QString uebersprungenText() const;
};

// Generates the work orders of the due maintenance tasks, without a window. Each task is
// locked, checked on its locked values, advanced and given its order in one transaction,
// so that a second workstation generating at the same moment sees the advanced task and
// never makes the same order twice; a few tasks share a transaction, never a task without
// its order. Sub-tasks go with their superior task when their due point lies near its new
// one; the others are checked afterwards on their own. A task that cannot be generated (a
// reading or a next due value its INTEGER counter columns cannot hold, a write the
// database refuses) is skipped and named in the result, and the run goes on with the
// others; a lost connection, or rows another workstation holds, end it. A finished run is
// logged in WgeDaten and WgaDaten.
class WalGenEngine
{
public:
    // Called between transactions; returning false cancels the run there.
    using Fortschritt = std::function<bool(const WalGenStand &)>;

    explicit WalGenEngine(Db &db);

    WalGenErgebnis run(const WalGenAuftrag &auftrag, const Fortschritt &fortschritt = {});

private:
    // Makes the sub-tasks whose superior task no longer exists top-level tasks, so that
    // the top-level pass checks them.
    void BereinigeUWat();

    Db &m_db;
};
