#pragma once

#include "CachedDataset.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <optional>

// Creates work orders from tasks in the caller's transaction. The system's defaults are
// read once for a run of orders. The orders are stored with their references in finish(),
// just before the transaction commits: the year's reference counter is locked from there to
// the commit, so that another workstation making an order waits for that moment only, never
// for the orders of a whole run, and the counter is stored once.
class WartungAnlage
{
public:
    explicit WartungAnlage(Tx &tx);
    // Reads what the orders of these tasks copy (the tasks with their rates, their planned
    // spare parts with prices, their instructions, their items' latest readings) in a few
    // set-based statements of this transaction, for a run that creates many orders at once.
    // The orders of other tasks read theirs when they are created.
    void preload(const QList<int> &watIds);
    // Stores the task's advanced last and next due values; its next order takes its due
    // date from them.
    void advance(int watId, const QVariant &lWartStd, const QVariant &nWartStd, const QVariant &lWartDatum,
                 const QVariant &nWartDatum);
    // See TDBWat::CreateWartung.
    int CreateWartung(int WatId, bool Neu, bool LetzterMa, bool Istdatum);
    // Stores the orders made since the last call with their references, and the years'
    // counters; called after the last order of the transaction, just before its commit.
    // Until that commit the counters stay locked by this transaction. Until this call an
    // order made here is not stored (its spare parts, feedback row and instructions are).
    void finish();

private:
    std::optional<DbRow> task(int watId);
    DbRows spareParts(int watId);
    DbRows instructions(int watId);
    QVariant latestReading(const QVariant &agrId);
    QVariant proposedStaff(int watId, const QVariant &stsId, bool letzterMa);
    QString reference(int jahr);
    qint64 nextFreeNumber(const QString &prefix, qint64 number);
    void storeCounter();

    Tx &m_tx;
    // What preload() read, by task (readings by item); a task missing from m_tasks but
    // preloaded no longer exists.
    QSet<int> m_preloaded;
    QHash<int, DbRow> m_tasks;
    QHash<int, DbRows> m_parts;
    QHash<int, DbRows> m_instructions;
    QHash<int, QVariant> m_readings;
    // What advance() gave a task, newer than what preload() read.
    struct Advanced
    {
        QVariant lWartStd;
        QVariant lWartDatum;
        QVariant nWartDatum;
    };
    QHash<int, Advanced> m_advanced;
    bool m_proposeStaff = false;
    int m_defaultDays = 28;
    QHash<int, QVariant> m_staffOfRate;
    // The orders made and not yet stored, in the order they were made: the year of their
    // reference and their columns' values.
    struct Unnumbered
    {
        int jahr;
        QStringList columns;
        QVariantList values;
    };
    QList<Unnumbered> m_unnumbered;
    int m_year = 0;
    qint64 m_number = 0;
    qint64 m_storedNumber = 0; // the counter as stored
    qint64 m_checkedUpTo = 0;  // no stored reference uses the numbers up to this one
};

// The maintenance data module: tasks and their instructions, work orders with their text,
// feedback, instructions and documents, templates, priorities, counter readings and units,
// reading rounds, and the creation of work orders from tasks.
//
// Work orders and the other tables that grow with the years (feedback, instructions,
// readings, rounds) are never loaded whole: their datasets start empty and a window opens
// them on the rows it needs, by key or by condition. So the start takes the same time on
// a site with 500 work orders as on one with 500,000.
class TDBWat : public QObject
{
    Q_OBJECT
public:
    // Opens the small master lists; the other datasets open empty.
    explicit TDBWat(Db &db, QObject *parent = nullptr);
    ~TDBWat() override;

    // Creates a work order from the task WatId in one transaction: the order (status 1
    // "Offen", origin 1) with its reference, due and latest date, planned hours and
    // costs, proposed staff member and counter reading, its spare parts, its feedback row
    // and its instructions. Neu takes the due date from the task's next due date, else
    // from its last maintenance (and then records the task's last counter value as the
    // order's due reading); LetzterMa prefers the staff member of the task's latest
    // order; Istdatum also sets the execution date to the due date. Returns the new
    // Wal_Id, or -1 when the task does not exist (nothing reported) or the database
    // refused (general message X-3 shown, nothing written).
    int CreateWartung(int WatId, bool Neu, bool LetzterMa, bool Istdatum);
    // The same inside the caller's transaction, so that an order is stored together with
    // what the caller changed for it (the task's advance): -1 when the task does not exist;
    // a refusal throws DbError and shows nothing.
    int CreateWartung(Tx &tx, int WatId, bool Neu, bool LetzterMa, bool Istdatum);

    // Draws the next reference of the year, "2026-0001": the number counts per year from
    // 1 with at least four digits. The number is reserved at once, so no other workstation
    // draws it, also when the caller stores the order later. Throws DbError when the
    // database refuses.
    QString CreateWalRef(int Jahr);

    // The staff member with time capture of the task's latest work order, or -1.
    int WatLetzterMa(int WatId);

    // "[" + Wat_Nummer + "] " + Wat_Bezeichnung, or "" when WatId is negative or the task
    // does not exist.
    QString ZeigeUWat(int WatId);

    // IBQWal on the one work order; true when it exists (it is then the current row).
    bool openWorkOrder(int walId);
    // IBQWab, IBQWfb, IBQWla and IBQWfd on the rows of one work order.
    void openWorkOrderDetails(int walId);
    // IBQWat on the one task; true when it exists.
    bool openTask(int watId);
    // IBQWat on the tasks of an equipment item.
    void openTasksOf(int agrId);
    // IBQWaa on the instructions of a task, by position.
    void openTaskInstructions(int watId);
    // IBQZwn and IBQZwa on the readings of an equipment item, the earlier ones by date.
    void openReadingsOf(int agrId);
    // IBQRnd on every reading round.
    void openRounds();
    // IBQRid on the stops of a round, by position.
    void openRoundStops(int rndId);

    CachedDataset IBQWat;
    CachedDataset IBQWaa;
    CachedDataset IBQWpr;
    CachedDataset IBQWal;
    CachedDataset IBQWab;
    CachedDataset IBQWfb;
    CachedDataset IBQWfd;
    CachedDataset IBQWla;
    CachedDataset IBQSat;
    CachedDataset IBQSaa;
    CachedDataset IBQZei;
    CachedDataset IBQZwn;
    CachedDataset IBQZwa;
    CachedDataset IBQRnd;
    CachedDataset IBQRid;

    // Read-only lists.
    CachedDataset IBQWst;
    CachedDataset IBQWes;
    CachedDataset IBQZin;
    CachedDataset IBQZTy;
    CachedDataset IBQZer;

private:
    Db &m_db;
};

extern TDBWat *DBWat;
