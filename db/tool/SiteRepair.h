#pragma once

#include <QStringList>

class Db;
struct DbSettings;

// The tool's repairs of a site's database while its workstations work: the kept sums rebuilt
// and the index statistics computed (statistics), the kept tables an older database lacks
// added (upgrade). Each runs under the repair lock (RepairLock), on a database of the program
// only (ProgramDatabase), and says what it did on standard output.
namespace SiteRepair {

// The sums the database keeps, of the tables it has (all but `lacking`): where one differs
// from its rows, rebuilt from them; then folded, for they grow by a row for every change, and
// folded they hold one row per key and day, which is what the windows read fastest.
void keepSums(Db &db, const QStringList &lacking = {});

// The kept sums repaired, then every index's statistics computed, whatever the repair did: a
// failed repair leaves the statistics as needed as a good one. A
// database without some kept tables has the others repaired and is told what it lacks. The
// statistics are the owner's or an administrator's to compute: a user without that right is
// told who computes them and by which command. True when all that the user may do went well.
bool statistics(const DbSettings &settings);

// The kept tables an older database lacks, made by the scripts that make a new database's,
// the program's rights on them given to every database user that holds them on the rest, and
// their sums computed from the data. Refused (Refusal), with nothing changed, to anyone but
// the owner or an administrator and while any other connection has the database open: a
// workstation that kept working while the tables and their triggers are made would write rows
// that the sums computed meanwhile miss, and meet a structure that changed under it.
void upgrade(const DbSettings &settings);

// How many connections other than the tool's own (this one's and `ownAttachment`) have the
// database open; an administrator's connection sees every one.
int otherAttachments(Db &db, qint64 ownAttachment);

} // namespace SiteRepair
