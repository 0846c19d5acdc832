#pragma once

// The walk as a user whose group holds only some rights (UserWalk.h walks it): the group and
// its user are made on the walk's own site and the user signs on as the login does, so that
// the program's own rules decide what he reaches. In each window and dialog he types into
// every field that takes typing, ticks every box and chooses another entry of every list, and
// in each dialog tries every enabled command (buttons, tool bars, menus), and on every list and
// tree of a module window presses the keys a window's own code may give a writing job
// (Delete, Insert, Backspace, Space, F1 to F12, Ctrl with S, N, V, X, D, Z), the program's
// questions answered "Ja": a read-only user who is stopped only by a question still writes.
//
// What the site holds is compared by a fingerprint of every table of the schema.

#include "UserWalk.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <functional>

class Db;

namespace ReadOnlyWalk {

// The rights of the walking user's group per module number: read and edit.
struct Right
{
    bool read = false;
    bool edit = false;
};
using Rights = std::function<Right(int module)>;

// Options that sign on as a user of a new group with `rights`, answer "Ja" and, with `tryAll`,
// try everything in each window and dialog reached (the visit, which the caller may wrap).
UserWalk::Options options(const Rights &rights, bool tryAll);

// The contents of every table, each table as one hash of its rows, except what every user
// writes by the program's rules whatever his rights:
// - TabDaten: each user's own column layouts (the column-view dialog);
// - the holiday absences of AbsDaten (Abs_FetId above 0), which the planner keeps in step
//   with the holiday calendar every time it is activated, removing those past.
using Fingerprint = QHash<QString, QByteArray>;
Fingerprint fingerprint(Db &db);
// The tables whose contents differ.
QStringList changedTables(const Fingerprint &before, const Fingerprint &after);

// How many rows the program inserted, updated or deleted in each table since it started, as
// the engine counts them (each table's count of every connection), except the two kinds of
// writes above: cheap enough to be read around every command.
using Writes = QHash<QString, qint64>;
Writes writesSoFar(Db &db);
// The tables written between the two counts.
QStringList writtenSince(const Writes &before, const Writes &after);

// What the walking user tried: the fields he typed into and the commands of dialogs he chose.
struct Tried
{
    int fields = 0;
    int commands = 0;
};
const Tried &tried();
void resetTried();

} // namespace ReadOnlyWalk
