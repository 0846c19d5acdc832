#pragma once

#include "Db.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

// The rows a "new" command writes with the program's proposed name before the user entered
// anything (a new company, article, department, reading round), so that its editor shows a
// real row. A row is such a proposal only where the command that wrote it declares it so;
// any other row written is the user's. When the user then cancels the creation (its dialog
// cancelled, the window it was created in closed without saving), each row that is still a
// proposal goes again.
//
// A proposal ends, and its row stays, the moment the user saves it or types into it; and a
// row that another row refers to (a stock item of a new article, an article of a new
// category) is never withdrawn, nor one another workstation changed or the table's delete
// test finds in use. What a command proposed for the record it creates (a new company's
// evaluation) is the user's together with that record.
//
// The dialog that shows next, in the same turn of the event loop, is the creation's. Where
// no dialog shows (a window that creates the record in place and shows it there), the window
// is the creation's: the rows wait with it until it closes (see setKeeper).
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
    quint64 creation = 0;            // the rows proposed in one turn are one creation's
};

namespace ProposedRows {

// The row of `table` with `id` in `key` was just written as the program's proposal. With an
// owner (the dataset that wrote it), the proposal ends when the owner does. `table` and `key`
// are the schema's own names as the program's table specs give them, never text from data.
void propose(Db &db, const QString &table, const QString &key, const QVariant &id,
             std::function<void()> withdrawn = {}, QObject *owner = nullptr);
// Whether the row is still a proposal.
bool isProposed(const Db &db, const QString &table, const QVariant &id);
// The user saved the row or typed into it: it is his and stays, and so do the rows proposed
// with it that refer to it.
void settle(const Db &db, const QString &table, const QVariant &id);
void settle(const QList<ProposedRow> &rows);

// The proposals that wait for the dialog of their creation; taken, they wait no more.
QList<ProposedRow> takePending();
void restorePending(const QList<ProposedRow> &rows);

// Who takes the proposals that no dialog showed in their turn of the event loop: the window
// where the record was created in place. Without a keeper they wait no more.
void setKeeper(std::function<void(const QList<ProposedRow> &)> keeper);

// Told of every row proposed from now on, in place of the one told before (empty: no one):
// what a command declared as the program's proposal, for a test that follows the program.
void setWatcher(std::function<void(const ProposedRow &)> watcher);

// The creation was cancelled: removes each row, newest first, that is still a proposal,
// still holds what was proposed, that no other row refers to and that the table's delete
// test (<PREFIX>_DEL_TST, where it has one) allows. Returns how many went.
int withdraw(const QList<ProposedRow> &rows);

} // namespace ProposedRows
