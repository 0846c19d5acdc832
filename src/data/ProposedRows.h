#pragma once

#include "Db.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

// The rows the program writes for a new record before the user entered anything into it:
// a new company, article or staff member is stored with its id and proposed name the moment
// it is asked for, so that its editor shows a real row. When the user then cancels the
// creation, each row that still holds only the program's proposal goes again; a row that
// the user saved meanwhile, that another workstation changed, or that the database's delete
// test finds in use, stays.
//
// A row becomes a proposal when it is written with no input of the user since it was asked
// for; the dialog that shows next, in the same turn of the event loop, is the creation's.
// Where no dialog shows (a window that creates the record in place and shows it there),
// the window is the creation's: the rows wait with it until it closes (see setKeeper).
struct ProposedRow
{
    Db *db = nullptr;
    QString table;
    QString key;
    QVariant id;
    DbRow written;                  // the row as the program stored it
    std::function<void()> withdrawn; // what else holds the row lets go of it
    QPointer<QObject> owner;         // where given, the proposal ends with it
    bool hasOwner = false;
};

namespace ProposedRows {

// How often the user gave input (keys, clicks): a row asked for and written without input in
// between is the program's proposal.
quint64 inputMark();
// The user gave input: what was proposed before is no longer waiting for its dialog.
void userActed();

// The row of `table` with `id` in `key` was just written as the program's proposal. With an
// owner (the dataset that wrote it), the proposal ends when the owner does. `table` and `key`
// are the schema's own names as the program's table specs give them, never text from data.
void propose(Db &db, const QString &table, const QString &key, const QVariant &id,
             std::function<void()> withdrawn = {}, QObject *owner = nullptr);
// The proposals that wait for the dialog of their creation; taken, they wait no more.
QList<ProposedRow> takePending();
void restorePending(const QList<ProposedRow> &rows);

// Who takes the proposals that no dialog showed in their turn of the event loop: the window
// where the record was created in place. Without a keeper they wait no more.
void setKeeper(std::function<void(const QList<ProposedRow> &)> keeper);

// The creation was cancelled: removes each row, newest first, that still holds what was
// proposed and that the table's delete test (<PREFIX>_DEL_TST, where it has one) allows.
// Returns how many went.
int withdraw(const QList<ProposedRow> &rows);

} // namespace ProposedRows
