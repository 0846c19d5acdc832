/*
 * Holds the rows of a selection in memory, each with its edited and its last stored values, and
 * derives from the difference what has to be written. `load` fills both; edits change the first
 * through `setData`; `post` writes the current row in a transaction and then makes the two equal.
 * Moving to another row or inserting posts the current one first, so edits made through the
 * current row are saved or cancelled before it is left. The `TableSpec` supplies the key, the
 * source of ids and the hooks around a write, and a `DbError` from a save or delete ends in
 * `failed`.
 */
#include "CachedDataset.h"

#include "DBVexaProf.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "ProposedRows.h"

#include <QPointer>
#include <QRegularExpression>

#include <ibase.h>

namespace {

// Null equals null and differs from any value. Change detection, the conflict check and `locate`
// all rest on this comparison.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) == isNullValue(b);
    return a == b;
}

// The server names what a unique rule found twice as
//   Problematic key value is ("BST_NUMMER" = 'Vexa-20261212-01')
// and the user is told which value is taken, not which index refused it.
QString takenValueText(const DbError &error)
{
    static const QString Marker = QStringLiteral("Problematic key value is (");
    const QString &message = error.message();
    const qsizetype at = message.indexOf(Marker);
    if (at < 0)
        return QStringLiteral("Ein eingegebener Wert ist bereits vergeben.");
    QString key = message.mid(at + Marker.size());
    // Further lines of the server's message follow the key, so the text is cut at the first line
    // break before the closing bracket is taken off.
    key = key.left(key.indexOf('\n') < 0 ? key.size() : key.indexOf('\n')).trimmed();
    if (key.endsWith(')'))
        key.chop(1);

    // The values are written without escaping, so each one reaches up to the next name.
    static const QRegularExpression Name(QStringLiteral("\"([^\"]+)\" = "));
    QStringList columns;
    QStringList values;
    QList<QRegularExpressionMatch> names;
    for (auto it = Name.globalMatch(key); it.hasNext();)
        names << it.next();
    // A value runs from the end of its own name to the start of the next. From "A" = '12', "B" =
    // 2025 the first piece is '12', with a trailing comma; without comma and quotes it is 12, and
    // the second is 2025. The user then reads 12 / 2025 and, in brackets, A, B.
    for (qsizetype n = 0; n < names.size(); ++n) {
        const qsizetype from = names[n].capturedEnd();
        const qsizetype to = n + 1 < names.size() ? names[n + 1].capturedStart() : key.size();
        QString value = key.mid(from, to - from).trimmed();
        if (value.endsWith(','))
            value.chop(1);
        if (value.size() >= 2 && value.startsWith('\'') && value.endsWith('\''))
            value = value.mid(1, value.size() - 2);
        columns << names[n].captured(1);
        values << value;
    }
    // Both texts go into one `arg` call, which replaces them in a single pass; chained calls would
    // also replace a %2 that happens to stand in the user's value.
    return QStringLiteral("Der Wert \"%1\" ist bereits vergeben (%2).")
        .arg(values.join(QStringLiteral(" / ")), columns.join(QStringLiteral(", ")));
}

} // namespace

QString saveFailureText(const DbError &error)
{
    // The server reports a duplicate with one code for a key constraint and another for a plain
    // unique index. This case is tested first so that the taken value is shown instead of a field
    // text.
    const bool taken = error.hasCode(isc_unique_key_violation) || error.hasCode(isc_no_dup);
    if (taken)
        return withReason(MessAlgText(3), takenValueText(error));
    if (error.namesField())
        return withReason(MessAlgText(3), error.reason());
    // `DM1` supplies the readable name of the field; while it does not exist, the server's own
    // message is shown instead.
    if (!error.field().isEmpty() && DM1)
        return withReason(MessAlgText(3), DM1->feldText(error.field()) + ": " + error.reason());
    return withReason(MessAlgText(3), error.message());
}

QString failureText(const DbError &error)
{
    return error.isRead() ? withReason(readFailedText(), error.message()) : saveFailureText(error);
}

CachedDataset::CachedDataset(Db &db, TableSpec spec, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_spec(std::move(spec))
{
}

void CachedDataset::open()
{
    load(m_spec.select, m_spec.selectParams);
}

void CachedDataset::open(const QString &sql, const QVariantList &params)
{
    load(sql, params);
}

// Unsaved edits are dropped without a post. The last selection is kept, so a later `refresh` opens
// it again.
void CachedDataset::close()
{
    beginResetModel();
    m_rows.clear();
    m_current = -1;
    m_open = false;
    endResetModel();
}

void CachedDataset::refresh()
{
    // The key is read before `load` replaces the rows. Unsaved edits are lost with them, and when
    // the row no longer exists the first one stays current.
    const QVariant key = value(m_spec.key);
    load(m_sql, m_params);
    if (!key.isNull())
        locate(m_spec.key, key);
}

void CachedDataset::load(const QString &sql, const QVariantList &params)
{
    // Queried before the model reset begins: when the query throws, the old rows, columns and
    // selection are still in place.
    const DbTable result = m_db.table(sql, params);
    beginResetModel();
    m_sql = sql;
    m_params = params;
    m_columns = result.columns;
    m_columnIndex.clear();
    // `column` looks names up in upper case, so the result's column names have to arrive in upper
    // case to be found.
    for (int i = 0; i < m_columns.size(); ++i)
        m_columnIndex.insert(m_columns[i], i);
    m_rows.clear();
    m_rows.reserve(result.rows.size());
    // Edited and stored values start out equal, so a freshly loaded row counts as unmodified.
    for (const DbRow &r : result.rows)
        m_rows << Row{r.values(), r.values(), false};
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_open = true;
    endResetModel();
    // Emitted even when the index is 0 as before, because another record may now stand behind it.
    emit currentRowChanged(m_current);
}

int CachedDataset::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CachedDataset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CachedDataset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows[index.row()].values.value(index.column());
}

bool CachedDataset::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_spec.readOnly)
        return false;
    // Changes the copy in memory; the database sees it with the next `post`. The proposal is
    // settled by the original key, which still names the stored row when the key itself is being
    // edited.
    Row &row = m_rows[index.row()];
    // Typed into, a row the program proposed is the user's.
    if (!row.isNew && !sameValue(row.values[index.column()], value) && column(m_spec.key) >= 0)
        ProposedRows::settle(m_db, m_spec.table, row.original[column(m_spec.key)]);
    row.values[index.column()] = value;
    emit dataChanged(index, index);
    return true;
}

QVariant CachedDataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return m_columns.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CachedDataset::flags(const QModelIndex &index) const
{
    if (m_spec.readOnly)
        return QAbstractTableModel::flags(index);
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

int CachedDataset::column(const QString &name) const
{
    return m_columnIndex.value(name.toUpper(), -1);
}

// -1 is accepted and means no current row. Asking for the row that is already current returns true
// without saving it.
bool CachedDataset::setCurrentRow(int row)
{
    if (row < -1 || row >= m_rows.size())
        return false;
    if (row == m_current)
        return true;
    // Leaving a modified row saves it; when that fails the user stays on it.
    if (!post())
        return false;
    m_current = row;
    emit currentRowChanged(m_current);
    return true;
}

bool CachedDataset::locate(const QString &column, const QVariant &value)
{
    const int c = this->column(column);
    if (c < 0)
        return false;
    for (int r = 0; r < m_rows.size(); ++r) {
        // The comparison as text lets a number match its spelling, such as 12 and "12". It is
        // skipped for a null value, whose text is empty and would match a row with an empty
        // string.
        if (sameValue(m_rows[r].values[c], value)
            || (!value.isNull() && m_rows[r].values[c].toString() == value.toString()))
            return setCurrentRow(r);
    }
    return false;
}

QVariant CachedDataset::value(const QString &column) const
{
    return value(m_current, column);
}

// Returns the edited value, saved or not; an unknown column or a row out of range gives an invalid
// variant.
QVariant CachedDataset::value(int row, const QString &column) const
{
    const int c = this->column(column);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return {};
    return m_rows[row].values[c];
}

// An unknown column is a programming error that stops a debug build; a release build ignores the
// call, as it does without a current row. Going through `setData` keeps the read-only rule and
// tells the views.
void CachedDataset::setValue(const QString &column, const QVariant &value)
{
    const int c = this->column(column);
    Q_ASSERT_X(c >= 0, "CachedDataset::setValue", qPrintable(column));
    if (m_current < 0 || c < 0)
        return;
    setData(index(m_current, c), value);
}

// Worked out from the values on each call, not remembered: a field typed back to its stored value
// makes the row `Browse` again. A new row is `Insert` even when nothing was entered, so `post`
// writes it.
CachedDataset::State CachedDataset::state() const
{
    if (m_current < 0)
        return State::Browse;
    const Row &r = m_rows[m_current];
    if (r.isNew)
        return State::Insert;
    for (int c = 0; c < r.values.size(); ++c)
        if (!sameValue(r.values[c], r.original[c]))
            return State::Edit;
    return State::Browse;
}

// Looks at all rows, since `setData` can change one that is not current, whereas `state` tells
// about the current row alone.
bool CachedDataset::hasPendingChanges() const
{
    for (const Row &r : m_rows) {
        if (r.isNew)
            return true;
        for (int c = 0; c < r.values.size(); ++c)
            if (!sameValue(r.values[c], r.original[c]))
                return true;
    }
    return false;
}

bool CachedDataset::insert()
{
    if (m_spec.readOnly || !post())
        return false;
    // The id is drawn before a row is appended, so a failure here leaves the dataset as it was,
    // apart from the save of the previous row.
    QVariant id;
    QVariant name;
    try {
        if (m_spec.ids == TableSpec::Ids::Procedure) {
            const DbRow out = m_db.newId(m_spec.newIdProcedure);
            id = out.value("Id");
            name = out.value("Bezeichnung");
        } else if (m_spec.ids == TableSpec::Ids::Generator) {
            id = m_db.nextId(m_spec.table);
        }
    } catch (const DbError &e) {
        if (m_spec.reportErrorsToCaller)
            throw;
        showMessage(e.message(), MsgType::Error, MsgButton::Ok);
        return false;
    }
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    Row r;
    r.values = QVariantList(m_columns.size());
    r.original = r.values;
    r.isNew = true;
    m_rows << r;
    endInsertRows();
    // Has to come before the values, because `setValue` writes to the current row. The row being
    // left was posted above, so this move has nothing more to save.
    setCurrentRow(row);
    // With `Ids::None` no id was drawn and the key stays null until the window sets it.
    if (!id.isNull())
        setValue(m_spec.key, id);
    if (!m_spec.nameColumn.isEmpty() && !name.isNull())
        setValue(m_spec.nameColumn, name);
    if (m_spec.onNewRow)
        m_spec.onNewRow(*this);
    return true;
}

// The columns the table itself has, read once from the system tables and kept. A selection may
// join other tables, and `writeRow` uses this list to leave their columns out. Names are trimmed
// because the system tables pad them; the length is null for columns that hold no text, so these
// get no entry in `m_fieldSizes`.
QStringList CachedDataset::tableColumns()
{
    if (m_tableColumns.isEmpty() && !m_spec.table.isEmpty()) {
        for (const DbRow &r : m_db.rows("select trim(r.rdb$field_name), f.rdb$character_length "
                                        "from rdb$relation_fields r join rdb$fields f "
                                        "on f.rdb$field_name = r.rdb$field_source where r.rdb$relation_name = ?",
                                        {m_spec.table.toUpper()})) {
            m_tableColumns << r.at(0).toString();
            if (!r.at(1).isNull())
                m_fieldSizes.insert(r.at(0).toString(), r.at(1).toInt());
        }
    }
    return m_tableColumns;
}

int CachedDataset::fieldSize(const QString &column)
{
    // Called for its side effect: it fills `m_fieldSizes` on first use.
    tableColumns();
    return m_fieldSizes.value(column.toUpper());
}

QStringList CachedDataset::changedColumns(const Row &row) const
{
    QStringList changed;
    for (int i = 0; i < m_columns.size(); ++i)
        if (!sameValue(row.values[i], row.original[i]))
            changed << m_columns[i];
    return changed;
}

void CachedDataset::checkReferences(Tx &tx, const Row &row)
{
    for (const TableSpec::Reference &ref : m_spec.references) {
        const int c = column(ref.column);
        // Nothing to check when the selection lacks the column, the pointer is null, or a stored
        // row still points where it did. So a row whose target vanished earlier can still be saved
        // as long as the pointer is left alone.
        if (c < 0 || isNullValue(row.values[c]) || (!row.isNew && sameValue(row.values[c], row.original[c])))
            continue;
        // Names are the program's own; the target's key is bound.
        if (!tx.row("select " + ref.key + " from " + ref.table + " where " + ref.key + " = ? with lock",
                    {row.values[c]}))
            throw DbError(ref.gone);
    }
}

// Runs inside the caller's transaction and reports a refusal by throwing, which leaves the row's
// values and originals untouched. It can run several times for one save, so it must not change the
// row.
void CachedDataset::writeRow(Tx &tx, const Row &row, const QStringList &userChanged)
{
    const QStringList own = tableColumns();
    checkReferences(tx, row);
    if (row.isNew) {
        QStringList written;
        QVariantList values;
        // All columns of the selection that belong to the table are passed on, those still null
        // included.
        for (const QString &c : m_columns) {
            if (!own.contains(c))
                continue;
            written << c;
            values << row.values[m_columnIndex[c]];
        }
        tx.insert(m_spec.table, written, values);
        return;
    }

    QStringList assignments;
    QVariantList values;
    // Computed again here, after `beforePost`, so it contains the hook's stamps, while
    // `userChanged` was taken before the hook and does not.
    for (const QString &c : changedColumns(row)) {
        if (own.contains(c)) {
            assignments << c;
            values << row.values[m_columnIndex[c]];
        }
    }
    if (assignments.isEmpty())
        return;

    // The row as it stands now, locked until commit. Only the columns the user changed
    // are guarded: another user's change of one of them since loading is a conflict,
    // never silently overwritten; changes of other columns stay as they are.
    QStringList guarded;
    for (const QString &c : userChanged)
        if (own.contains(c))
            guarded << c;
    // The key as stored, so the row is found even when the edit changes the key itself.
    const QVariant key = row.original[column(m_spec.key)];
    // Without a guarded column the key is selected instead, so the row is still locked and its
    // deletion still noticed.
    const QString selected = guarded.isEmpty() ? m_spec.key : guarded.join(", ");
    const auto current =
        tx.row("select " + selected + " from " + m_spec.table + " where " + m_spec.key + " = ? with lock", {key});
    if (!current)
        throw DbError(QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer gelöscht."));
    // Compared with the value as loaded, not with the new one. Loaded as A, saved by someone else
    // as B and typed here as C: B differs from A and the save is refused, and it would be refused
    // just the same had the user typed B.
    for (const QString &c : guarded)
        if (!sameValue(current->value(c), row.original[m_columnIndex[c]]))
            throw DbError(QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert (%1).")
                              .arg(c));
    tx.update(m_spec.table, assignments, values, m_spec.key, key);
}

// The guard receives the write as a function and must call it itself; otherwise nothing is
// written.
void CachedDataset::guarded(Tx &tx, const std::function<void()> &write)
{
    if (m_spec.guard)
        m_spec.guard(tx, write);
    else
        write();
}

bool CachedDataset::post()
{
    if (m_current < 0)
        return true;
    // An unmodified row returns before `beforePost`, so merely moving through rows does not stamp
    // them.
    if (state() == State::Browse)
        return true;
    try {
        // This reference is used up to the end of the save, so `beforePost` may set values but
        // must not add, remove or reload rows.
        Row &row = m_rows[m_current];
        // Stamps written by the hook are not the user's change: they never make a conflict.
        const QStringList userChanged = changedColumns(row);
        if (m_spec.beforePost)
            m_spec.beforePost(*this);
        // A save that lost a race (it waited for another workstation's change of the row or
        // of a kept sum it moves) reads the row again and is written on what that one did.
        m_db.retrying([&](Tx &tx) { guarded(tx, [&] { writeRow(tx, row, userChanged); }); });
        // Saved by the user, a row the program proposed is his.
        if (!row.isNew && column(m_spec.key) >= 0)
            ProposedRows::settle(m_db, m_spec.table, row.original[column(m_spec.key)]);
        // Reached once the write has gone through. After a failure the originals stay as they
        // were, so the next attempt still finds the same changes and the same conflicts.
        row.original = row.values;
        row.isNew = false;
    } catch (const DbError &e) {
        return failed(e);
    }
    // Outside the `try`, because the row is already stored: an error thrown by the hook is not
    // reported as a failed save.
    if (m_spec.afterSave)
        m_spec.afterSave(*this);
    emit saved();
    return true;
}

// The caller runs the returned function after its commit and drops it after a rollback, so the row
// then stays modified and can be saved again. The function holds `this` and the row's index: the
// dataset must still exist and its rows must not be reordered or reloaded in between.
std::function<void()> CachedDataset::postIn(Tx &tx)
{
    if (m_current < 0 || state() == State::Browse)
        return [] {};
    Row &row = m_rows[m_current];
    const QStringList userChanged = changedColumns(row);
    if (m_spec.beforePost)
        m_spec.beforePost(*this);
    guarded(tx, [&] { writeRow(tx, row, userChanged); });
    const int written = m_current;
    // A copy of what was written. An edit made before the commit then still differs from the new
    // originals and stays pending.
    const QVariantList values = row.values;
    return [this, written, values] {
        if (written >= int(m_rows.size()))
            return;
        m_rows[written].original = values;
        m_rows[written].isNew = false;
        if (m_spec.afterSave)
            m_spec.afterSave(*this);
        emit saved();
    };
}

// On a new row a column counts as modified as soon as it holds a value, there being nothing stored
// to compare it with.
bool CachedDataset::isModified(const QString &column) const
{
    const int c = m_columnIndex.value(column.toUpper(), -1);
    if (m_current < 0 || c < 0)
        return false;
    const Row &r = m_rows[m_current];
    return r.isNew ? !isNullValue(r.values[c]) : !sameValue(r.values[c], r.original[c]);
}

// Either throws or shows the message and returns false, so that callers can end with `return
// failed(e)`.
bool CachedDataset::failed(const DbError &error)
{
    if (m_spec.reportErrorsToCaller)
        throw error;
    showMessage(saveFailureText(error), MsgType::Error, MsgButton::Ok);
    return false;
}

// A new row was never stored, so it is taken out; a stored one gets its original values back
// without a read from the database.
void CachedDataset::cancel()
{
    if (m_current < 0)
        return;
    Row &row = m_rows[m_current];
    if (row.isNew) {
        dropCurrentRow();
        return;
    }
    row.values = row.original;
    emit dataChanged(index(m_current, 0), index(m_current, int(m_columns.size()) - 1));
}

// Without a current row there is nothing to delete, which counts as success. An unsaved new row is
// dropped without touching the database, and then neither `afterSave` nor `saved` follows.
bool CachedDataset::remove()
{
    if (m_spec.readOnly)
        return false;
    if (m_current < 0)
        return true;
    const Row &row = m_rows[m_current];
    if (row.isNew) {
        cancel();
        return true;
    }
    try {
        const QVariant key = row.original[column(m_spec.key)];
        m_db.retrying([&](Tx &tx) {
            guarded(tx, [&] { tx.exec("delete from " + m_spec.table + " where " + m_spec.key + " = ?", {key}); });
        });
    } catch (const DbError &e) {
        return failed(e);
    }
    dropCurrentRow();
    if (m_spec.afterSave)
        m_spec.afterSave(*this);
    emit saved();
    return true;
}

void CachedDataset::dropCurrentRow()
{
    const int r = m_current;
    beginRemoveRows({}, r, r);
    m_rows.removeAt(r);
    endRemoveRows();
    // With no current row, `setCurrentRow` has nothing to post and does not take the index for the
    // one already reached. The same index now holds the next row: of five rows, dropping 2 leaves
    // 2 current, dropping 4 gives min(4, 3) = 3, and dropping a sole row gives -1.
    m_current = -1;
    setCurrentRow(std::min<int>(r, int(m_rows.size()) - 1));
}

bool CachedDataset::postProposal()
{
    if (m_current < 0 || !m_rows[m_current].isNew || column(m_spec.key) < 0)
        return post();
    // Taken before `post`, whose `afterSave` hook may move or reload the dataset.
    const QVariant key = m_rows[m_current].values[column(m_spec.key)];
    if (!post())
        return false;
    proposeWritten(key);
    return true;
}

void CachedDataset::proposeWritten(const QVariant &key)
{
    // The function passed here runs when the proposal is withdrawn, possibly much later. The
    // dataset may be gone by then, hence the `QPointer`, and the row may stand elsewhere, so it is
    // searched by its key.
    ProposedRows::propose(m_db, m_spec.table, m_spec.key, key, [dataset = QPointer<CachedDataset>(this), key] {
        if (!dataset)
            return;
        const int c = dataset->column(dataset->m_spec.key);
        for (int r = 0; r < dataset->m_rows.size(); ++r) {
            if (!sameValue(dataset->m_rows[r].values[c], key))
                continue;
            const int current = dataset->m_current;
            // Set directly, since `setCurrentRow` would first post the row being left. Afterwards
            // the former row becomes current again, one lower when it stood behind the removed
            // one: with 5 current and 2 removed it is now 4.
            dataset->m_current = r;
            dataset->dropCurrentRow();
            if (current != r)
                dataset->setCurrentRow(current > r ? current - 1 : current);
            return;
        }
    }, this);
}

TableSpec TableSpec::withProcedure(QString table, QString key, QString select, QString procedure,
                                   QString nameColumn)
{
    TableSpec s;
    s.table = std::move(table);
    s.key = std::move(key);
    s.select = std::move(select);
    s.ids = Ids::Procedure;
    s.newIdProcedure = std::move(procedure);
    s.nameColumn = std::move(nameColumn);
    return s;
}

TableSpec TableSpec::withGenerator(QString table, QString key, QString select)
{
    TableSpec s;
    s.table = std::move(table);
    s.key = std::move(key);
    s.select = std::move(select);
    s.ids = Ids::Generator;
    return s;
}

// `insert` draws no id for such a table, so the window has to set the key before the row is
// posted.
TableSpec TableSpec::keyedByWindow(QString table, QString key, QString select)
{
    TableSpec s = withGenerator(std::move(table), std::move(key), std::move(select));
    s.ids = Ids::None;
    return s;
}

// Table and key stay empty; the dataset refuses edits, inserts and deletes before it would need
// them.
TableSpec TableSpec::readOnlyList(QString select)
{
    TableSpec s;
    s.select = std::move(select);
    s.ids = Ids::None;
    s.readOnly = true;
    return s;
}

// Replaces an `afterSave` the description already has; the two are not chained.
TableSpec withAfterSave(TableSpec spec, std::function<void(CachedDataset &)> afterSave)
{
    spec.afterSave = std::move(afterSave);
    return spec;
}

QString TableSpec::noRows(const QString &table, const QString &key)
{
    // The key is never empty, so its index answers at once; a condition such as 1 = 0
    // would read the whole table.
    return "select * from " + table + " where " + key + " is null";
}
