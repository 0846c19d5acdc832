#include "RepairLock.h"

#include "Db.h"

#include <QElapsedTimer>
#include <QThread>

#include <memory>

#include <ibase.h>

namespace RepairLock {

namespace {

// The key of the lock's row in SysDaten: the program's parameters have keys above 0.
constexpr int RepairRow = -1;

// How long one attempt waits for the other repair before it looks again; it then waits on.
constexpr int WaitSeconds = 2;
// How often the lock is tried again where the engine does not wait for it (a file another
// process holds, a key the server refuses at once).
constexpr int OpenAgainMs = 200;
// How long a repair waits for a file another process holds with the embedded engine: another
// repair has let go of it by then, a program left open over night has not.
constexpr qint64 OpenWaitMs = 10 * 60 * 1000;

// Ends the lock's transaction by a rollback once the repair is done.
struct Done
{
};

} // namespace

bool openElsewhere(const DbError &e)
{
    return e.hasCode(isc_already_opened);
}

void run(const DbSettings &settings, const std::function<void()> &waiting, const std::function<void(Db &)> &repair,
         const std::function<void(Db &)> &opened)
{
    DbSettings lockSettings = settings;
    lockSettings.lockTimeoutSeconds = WaitSeconds;
    std::unique_ptr<Db> lock;
    bool told = false;
    QElapsedTimer heldElsewhere;
    for (;;) {
        bool held = false;
        try {
            if (!lock) {
                lock = std::make_unique<Db>(lockSettings);
                if (opened)
                    opened(*lock);
            }
            lock->transaction([&](Tx &tx) {
                tx.exec(QStringLiteral("insert into SysDaten (Sys_Id, Sys_ParBezeichnung) values (?, ?)"),
                        {RepairRow, QStringLiteral("vexa-db: Reparatur der mitgeführten Summen")});
                held = true;
                Db db(settings);
                repair(db);
                throw Done{};
            });
        } catch (const Done &) {
            return;
        } catch (const DbError &e) {
            // The other repair's uncommitted row stands in the way of the insert: the engine
            // says so by its key once the wait is over, a server sooner.
            const bool taken = e.hasCode(isc_unique_key_violation) || e.hasCode(isc_no_dup);
            const bool elsewhere = openElsewhere(e);
            if (held || !(e.isLockConflict() || taken || elsewhere))
                throw;
            if (elsewhere && !heldElsewhere.isValid())
                heldElsewhere.start();
            if (elsewhere && heldElsewhere.hasExpired(OpenWaitMs))
                throw;
            if (taken && lock->value(QStringLiteral("select count(*) from SysDaten where Sys_Id = ?"), {RepairRow}).toInt() > 0)
                throw DbError(QStringLiteral("SysDaten hält eine Zeile mit Sys_Id %1, dem Schlüssel der Sperre der "
                                             "Reparaturen; solange sie besteht, kann keine Reparatur laufen.")
                                  .arg(RepairRow));
            if (!told && waiting)
                waiting();
            told = true;
            if (!e.hasCode(isc_lock_timeout))
                QThread::msleep(OpenAgainMs);
        }
    }
}

} // namespace RepairLock
