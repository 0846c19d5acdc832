#pragma once

#include <functional>

class Db;
class DbError;
struct DbSettings;

// One repair of the kept sums at a time (a rebuild of drifted sums, the adding of missing kept
// tables), whichever workstation runs it against whichever database, embedded or on a server:
// two repairs that read the same drift would each add its correction.
//
// The lock is a row of SysDaten under a key the program never uses (RepairRow), inserted and
// never committed, in a transaction of a connection of its own that stays open while the repair
// runs. A second repair's insert of the same key waits for the first one's transaction to end.
// The first one ends it by a rollback when its repair is done or failed, and the engine or the
// server rolls it back when its process ends in any other way (killed, its connection gone), so
// a repair that did not finish never locks out the next. Nothing of the lock is ever committed.
// The embedded engine lets one process at a time open a database file: there a second repair
// waits until the first one's process has let go of the file, and then takes the lock as well;
// after ten minutes it gives up (the program may have been left open), saying so.
//
// Its contract with the others: the program's own transactions never touch the row; a repair
// takes the lock before it reads any drift, and holds it until its last correction is committed.
namespace RepairLock {

// Runs `repair` on a connection of its own while holding the lock. When another repair holds
// it, or another process holds the file the embedded engine opens, `waiting` is called once and
// the repair waits until the other one ends: another repair however long it takes, another
// process's hold on the file at most ten minutes (then the failure that it holds it).
// `opened`, when given, is called with the lock's connection once it is attached and before the
// lock is taken: whatever it throws ends the run with nothing taken.
void run(const DbSettings &settings, const std::function<void()> &waiting, const std::function<void(Db &)> &repair,
         const std::function<void(Db &)> &opened = {});

// Whether the failure is that of a database file another process holds with the embedded engine.
bool openElsewhere(const DbError &e);

} // namespace RepairLock
