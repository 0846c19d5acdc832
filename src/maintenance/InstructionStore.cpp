/*
 * Maps a list name to the table, columns and id procedure that hold it, and reads and writes one
 * owner's rows through them. The statements are built from an InstructionKind, so the four lists
 * share one code path. Rows come in through rowOf, and their texts go out through textOrNull.
 * Saving compares the passed rows with what is stored at that moment and writes just the
 * differences.
 */
#include "InstructionStore.h"

#include "Db.h"

#include <QHash>

std::optional<InstructionKind> InstructionKind::of(const QString &typ)
{
    const QString t = typ.trimmed().toUpper();
    const auto kind = [&](const QString &prefix, const QString &owner, const QString &done, bool doneOnInsert) {
        // Keeps the first letter and lowers the rest, so "WAA" gives the prefix "Waa", while the
        // id procedure is built from the name in capitals.
        const QString p = prefix.left(1) + prefix.mid(1).toLower();
        return InstructionKind{t,
                               p + "Daten",
                               p + "_Id",
                               p + "_" + owner,
                               p + "_Nummer",
                               p + "_Bezeichnung",
                               p + "_InfoDatei",
                               done.isEmpty() ? QString() : p + "_" + done,
                               t + "_NEU",
                               doneOnInsert};
    };
    if (t == QLatin1String("WAA"))
        return kind(t, "WatId", {}, false);
    if (t == QLatin1String("SAA"))
        return kind(t, "SatId", {}, false);
    if (t == QLatin1String("WLA"))
        return kind(t, "WalId", "Erledigt", true);
    // This list has a done column, but its inserts leave it out; a tick reaches the table through
    // a later update.
    if (t == QLatin1String("WFD"))
        return kind(t, "WalId", "Erledigt", false);
    return std::nullopt;
}

namespace {

QString selectOf(const InstructionKind &k)
{
    return "select " + k.idColumn + ", " + k.textColumn + ", " + k.fileColumn + ", " + k.numberColumn
           + (k.doneColumn.isEmpty() ? QString() : ", " + k.doneColumn) + " from " + k.table + " where "
           + k.ownerColumn + " = ?";
}

InstructionRow rowOf(const InstructionKind &k, const DbRow &r)
{
    // The values follow the field order of InstructionRow. Only 1 counts as done, so a NULL mark
    // reads as open.
    return {r[k.textColumn].toString(), r[k.fileColumn].toString(),
            !k.doneColumn.isEmpty() && r[k.doneColumn].toInt() == 1, r[k.idColumn].toInt()};
}

QVariant textOrNull(const QString &text)
{
    // Empty text is stored as NULL and comes back through rowOf as an empty string, so the
    // comparison in save sees no change.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QList<InstructionRow> InstructionStore::load(int ownerId)
{
    QList<InstructionRow> rows;
    for (const DbRow &r : m_db.rows(selectOf(m_kind) + " order by " + m_kind.numberColumn + ", " + m_kind.idColumn,
                                    {ownerId}))
        rows << rowOf(m_kind, r);
    return rows;
}

QList<int> InstructionStore::save(Tx &tx, const InstructionKind &k, int ownerId, const QList<InstructionRow> &rows)
{
    struct Stored
    {
        InstructionRow row;
        int number = 0;
    };
    // Read for this owner only, so an id belonging to another owner counts as unknown. Stored rows
    // absent from the passed list stay untouched; a deletion here needs an empty row that still
    // carries its id.
    QHash<int, Stored> stored;
    for (const DbRow &r : tx.rows(selectOf(k), {ownerId}))
        stored.insert(r[k.idColumn].toInt(), {rowOf(k, r), r[k.numberColumn].toInt()});

    QList<int> ids;
    int number = 0;
    for (const InstructionRow &row : rows) {
        const bool known = row.id != 0 && stored.contains(row.id);
        if (row.isEmpty()) {
            if (known)
                tx.exec("delete from " + k.table + " where " + k.idColumn + " = ?", {row.id});
            ids << 0;
            continue;
        }
        // Only filled rows take a number. With A (id 7), an emptied row (id 8) and B (id 9, stored
        // as number 3), row 8 is deleted, B is updated to 2 and the result is 7, 0, 9.
        ++number;
        // Earlier rows may already be written when this throws, so the caller's transaction has to
        // roll them back.
        if (row.id != 0 && !known)
            throw DbError(QStringLiteral("Die Zeile <%1> wurde inzwischen von einem anderen Benutzer gelöscht.")
                              .arg(row.text.isEmpty() ? row.file : row.text));
        if (!known) {
            const int id = tx.newId(k.newIdProcedure).at(0).toInt();
            QString columns = k.idColumn + ", " + k.ownerColumn + ", " + k.numberColumn + ", " + k.textColumn + ", "
                              + k.fileColumn;
            QVariantList values{id, ownerId, number, textOrNull(row.text), textOrNull(row.file)};
            if (k.doneOnInsert) {
                columns += ", " + k.doneColumn;
                values << (row.done ? 1 : 0);
            }
            tx.exec("insert into " + k.table + " (" + columns + ") values (?, ?, ?, ?, ?" + (k.doneOnInsert ? ", ?" : "")
                        + ")",
                    values);
            ids << id;
            continue;
        }
        const Stored &before = stored[row.id];
        const bool sameDone = k.doneColumn.isEmpty() || before.row.done == row.done;
        if (before.row.text != row.text || before.row.file != row.file || !sameDone || before.number != number) {
            if (k.doneColumn.isEmpty())
                tx.exec("update " + k.table + " set " + k.textColumn + " = ?, " + k.fileColumn + " = ?, "
                            + k.numberColumn + " = ? where " + k.idColumn + " = ?",
                        {textOrNull(row.text), textOrNull(row.file), number, row.id});
            else
                tx.exec("update " + k.table + " set " + k.textColumn + " = ?, " + k.fileColumn + " = ?, "
                            + k.numberColumn + " = ?, " + k.doneColumn + " = ? where " + k.idColumn + " = ?",
                        {textOrNull(row.text), textOrNull(row.file), number, row.done ? 1 : 0, row.id});
        }
        ids << row.id;
    }
    return ids;
}

QList<int> InstructionStore::save(int ownerId, const QList<InstructionRow> &rows)
{
    return m_db.transaction([&](Tx &tx) { return save(tx, m_kind, ownerId, rows); });
}

void InstructionStore::remove(int id)
{
    // The other rows keep their numbers: deleting the second of 1, 2, 3 leaves 1 and 3 until the
    // next save closes the gap.
    m_db.exec("delete from " + m_kind.table + " where " + m_kind.idColumn + " = ?", {id});
}
