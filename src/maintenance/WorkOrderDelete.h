#pragma once

#include "RowLocks.h"

#include <optional>

class Db;
class Tx;

// The one way a work order is deleted, from the life record, the work-order overview and
// the clean-up alike: with it go its feedback and description rows, its instructions, its
// feedback documents, its spare parts and its appointment, so that no row is left pointing
// at a deleted order.
class WorkOrderDelete
{
public:
    enum class Ergebnis {
        Geloescht,
        // Another workstation deleted it first.
        NichtGefunden,
        // Planned or printed when read under the lock, and the caller refuses those.
        Geplant,
    };

    explicit WorkOrderDelete(Db &db) : m_db(db) {}

    // Deletes the order in the caller's transaction, its row locked first. An order below
    // "Erledigt" gives back the stock withdrawn for it and drops its reservations; a done
    // order's withdrawals stay booked, as they were used.
    Ergebnis loeschen(Tx &tx, int walId, bool geplanteAblehnen);
    // The rows that delete locks, its triggers' locks included: the articles and stock of the
    // order's parts, the order, its parts and its appointments. A transaction that deletes
    // several orders takes the rows of all before the first.
    RowLocks locks(Tx &tx, int walId) const;

    // The task's due values fall back to its latest other order: the last due date and reading
    // of the latest due order, or, with `dynamisch` = 1, of the latest executed order when that
    // lies later. Its next due date follows by the time interval (30 days when empty), and a
    // counter task (types 1 and 3) with a reading also gets its next due reading back. A task
    // without another dated order is left as it is.
    static void taskZuruecksetzen(Tx &tx, int watId, int ohneWalId, std::optional<int> dynamisch);

    // Both in one transaction, run again after a lost race. The task rolls back only when
    // `zuruecksetzen` and the order, as read under the lock, is open and belongs to a task.
    Ergebnis loeschen(int walId, bool geplanteAblehnen, bool zuruecksetzen, std::optional<int> dynamisch);

private:
    Db &m_db;
};
