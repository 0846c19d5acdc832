#pragma once

#include <QList>
#include <QString>

#include <optional>

class Db;
class Tx;

// The four numbered lists of working steps: the instructions of a task ("WAA"), of a
// template ("SAA") and of a work order ("WLA", with done marks), and a work order's
// feedback documents ("WFD").
struct InstructionKind
{
    QString typ;            // "WAA"
    QString table;          // "WaaDaten"
    QString idColumn;       // "Waa_Id"
    QString ownerColumn;    // "Waa_WatId"
    QString numberColumn;   // "Waa_Nummer"
    QString textColumn;     // "Waa_Bezeichnung"
    QString fileColumn;     // "Waa_InfoDatei"
    QString doneColumn;     // "Wla_Erledigt"; empty for lists without done marks
    QString newIdProcedure; // "WAA_NEU"
    bool doneOnInsert = false; // a new row takes its done mark (the work order's instructions)

    // The kind of a list name, compared without regard to case; nullopt for none of the four.
    static std::optional<InstructionKind> of(const QString &typ);
};

// One row of a list as the grid holds it.
struct InstructionRow
{
    QString text;
    QString file; // stored link form
    bool done = false;
    int id = 0; // 0 for a row not stored yet

    bool isEmpty() const { return text.isEmpty() && file.isEmpty(); }
    bool operator==(const InstructionRow &) const = default;
};

// Reads and writes the rows of one owner (task, template or work order), by condition.
class InstructionStore
{
public:
    InstructionStore(Db &db, InstructionKind kind) : m_db(db), m_kind(std::move(kind)) {}

    QList<InstructionRow> load(int ownerId);

    // Writes the list back in the caller's transaction: empty rows that were stored are
    // deleted, new rows are inserted with ids from the kind's id procedure, and stored
    // rows are updated only where text, file, done mark or number changed. Rows are
    // numbered from 1 in list order, without gaps. A stored row that another user deleted
    // meanwhile refuses the save (DbError), so that nothing of the list is half written.
    // Returns the ids of the rows in list order, 0 for rows left empty.
    static QList<int> save(Tx &tx, const InstructionKind &kind, int ownerId, const QList<InstructionRow> &rows);
    // The same in a transaction of its own.
    QList<int> save(int ownerId, const QList<InstructionRow> &rows);

    // Deletes one stored row at once, as the list's delete command does.
    void remove(int id);

private:
    Db &m_db;
    InstructionKind m_kind;
};
