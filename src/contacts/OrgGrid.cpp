/*
 * Loads one of two tables into a list model, lets the user edit it and writes the differences
 * back. Every loaded row carries its edited cells and, in hidden columns, the values last read or
 * written; comparing the two decides what a save sends. Edits arrive through the model's
 * cellEdited signal, which records an undo step and sets the changed flag. A save runs in two
 * passes: saveRow writes inside one transaction and reports an outcome, then applyOutcome brings
 * the model in line after the commit. The check has to pass before a save, because dbValue
 * dereferences the parsed rate untested.
 */
#include "OrgGrid.h"

#include "NumberFormat.h"
#include "Db.h"
#include "MessMabText.h"
#include "OrgRules.h"
#include "SqlInList.h"
#include "StoredTests.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <algorithm>

namespace {

ValueRange ansatzBereich()
{
    // The lookup result is dereferenced untested, so a range for Sts_Ansatz must exist before a
    // rate is parsed.
    return *ValueRanges::ofColumn(QStringLiteral("Sts_Ansatz"));
}

GridColumn editable(const QString &caption, const QString &field, int maxLength)
{
    return {.caption = caption, .editable = true, .maxLength = maxLength, .field = field};
}

GridColumn hidden(const QString &caption = {})
{
    return {.caption = caption, .width = 0, .sort = SortStyle::None, .hidden = true};
}

} // namespace

OrgGrid::OrgGrid(Db &db, ListGridModel &model, QObject *parent) : QObject(parent), m_db(db), m_model(model)
{
    connect(&m_model, &ListGridModel::cellEdited, this, [this](int row, int column, const QVariant &before) {
        // The step keeps the value from before the typing, not the reformatted text: if 90 is
        // typed over "85,00", the cell shows "90,00" and the step still holds "85,00".
        m_undo << UndoStep{row, column, before};
        // A rate shows its format as soon as it is typed.
        if (m_liste == Stundensaetze && column == Col2)
            if (const std::optional<double> ansatz = parseAnsatz(text(row, column)))
                m_model.setValue(row, column, formatAnsatz(*ansatz));
        m_changed = true;
        emit edited();
    });
    // A sort or a new load changes which row a step refers to.
    connect(&m_model, &ListGridModel::orderChanged, this, [this] {
        // save and insertRow set m_restoring while they rewrite the model and clear the steps
        // themselves at the end, so order signals raised in between are ignored.
        if (!m_restoring)
            clearUndo();
    });
}

// Both layouts return nine columns, matching ColumnCount, so that the id and the saved values have
// the same index in either list. Rates have no third edited cell and put a hidden column in its
// place.
QList<GridColumn> OrgGrid::columns(Liste liste)
{
    const GridColumn status{.caption = {},
                            .kind = CellKind::Image,
                            .sort = SortStyle::None,
                            .alignment = Qt::AlignCenter,
                            .background = fromWinColor(0xF5EFE7)};
    if (liste == Stundensaetze) {
        GridColumn ansatz = editable(QStringLiteral(" Ansatz pro Std."), QStringLiteral("Sts_Ansatz"), 0);
        ansatz.alignment = Qt::AlignRight;
        // The function itself is assigned, not its result, so the range is looked up when it is
        // asked for.
        ansatz.range = ansatzBereich;
        return {status,   editable(QStringLiteral(" Stundensatzname"), QStringLiteral("Sts_Name"), 30), ansatz, hidden(QStringLiteral(" ")),
                hidden(QString::number(liste)), hidden(), hidden(), hidden(), hidden()};
    }
    return {status,
            editable(QStringLiteral(" Nummer"), QStringLiteral("Kst_Nummer"), 12),
            editable(QStringLiteral(" Bezeichnung"), QStringLiteral("Kst_Name"), 30),
            editable(QStringLiteral(" Kostenstellenleiter"), QStringLiteral("Kst_Leiter"), 30),
            hidden(QString::number(liste)),
            hidden(),
            hidden(),
            hidden(),
            hidden()};
}

QString OrgGrid::table() const
{
    return m_liste == Stundensaetze ? QStringLiteral("StsDaten") : QStringLiteral("KstDaten");
}

QString OrgGrid::key() const
{
    return m_liste == Stundensaetze ? QStringLiteral("Sts_Id") : QStringLiteral("Kst_Id");
}

QString OrgGrid::deleteTest() const
{
    return m_liste == Stundensaetze ? QStringLiteral("STS_DEL_TST") : QStringLiteral("KST_DEL_TST");
}

// The order is binding: entry c belongs to the edited cell Col1 + c and the saved cell ColSaved1 +
// c, and load sorts by the first entry.
QStringList OrgGrid::dbColumns() const
{
    if (m_liste == Stundensaetze)
        return {QStringLiteral("Sts_Name"), QStringLiteral("Sts_Ansatz")};
    return {QStringLiteral("Kst_Nummer"), QStringLiteral("Kst_Name"), QStringLiteral("Kst_Leiter")};
}

QString OrgGrid::formatAnsatz(const QVariant &ansatz)
{
    // A null rate becomes an empty text and so stays distinct from a rate of 0, which shows as
    // "0,00".
    if (ansatz.isNull())
        return {};
    return formatZahl(ansatz.toDouble(), 2) + QStringLiteral("    ");
}

// Gives nothing both for unreadable text and for a number outside the range; check reads the text
// again to tell the two apart.
std::optional<double> OrgGrid::parseAnsatz(const QString &text)
{
    const std::optional<double> value = ValueRanges::lese(text);
    return value && ansatzBereich().contains(*value) ? value : std::nullopt;
}

void OrgGrid::load(Liste liste)
{
    // Set first, because table, key, dbColumns and deleteTest all choose by it.
    m_liste = liste;
    m_model.setColumns(columns(liste));
    const QStringList names = dbColumns();
    QList<GridRow> rows;
    for (const DbRow &r : m_db.rows("select " + key() + ", " + names.join(", ") + " from " + table() + " order by "
                                    + names.first())) {
        GridRow row;
        row.cells = QVariantList(ColumnCount);
        row.cells[ColStatus] = 0;
        row.cells[ColId] = r.at(0).toString();
        for (int c = 0; c < names.size(); ++c) {
            const QVariant v = r.at(c + 1);
            // The edited cell gets display text, the saved cell the raw database value. A rate of
            // 85.004 shows as "85,00" while its saved cell still holds 85.004.
            row.cells[Col1 + c] = m_liste == Stundensaetze && c == 1 ? formatAnsatz(v) : v.toString();
            row.cells[ColSaved1 + c] = v;
        }
        rows << row;
    }
    // An empty table still gives one row to type into; its empty id marks it as not saved.
    if (rows.isEmpty())
        rows << GridRow(QVariantList{0, QString(), QString(), QString(), QString()});
    m_model.setRows(rows);
    markRows();
    m_model.sortBy({{Col1, Qt::AscendingOrder}});
    clearUndo();
    m_changed = false;
}

// Rows without an id have no record to test and are left alone. The mark is a snapshot: saveRow
// and deleteRow run the test again inside a transaction before they delete.
void OrgGrid::markRows()
{
    for (int r = 0; r < m_model.rowCount(); ++r)
        if (hasId(r))
            m_model.setValue(r, ColStatus, deleteAllowed(m_db, deleteTest(), text(r, ColId).toInt()) ? 0 : 1);
}

std::optional<OrgGrid::Failure> OrgGrid::check() const
{
    const int rows = m_model.rowCount();
    // Each row is compared with those above it and the lower one of a pair is reported: names A,
    // B, A give row 2. Two rows without a name also count as a repeat, even when they hold no
    // values.
    for (int r = 1; r < rows; ++r) {
        for (int above = 0; above < r; ++above) {
            if (text(r, Col1) == text(above, Col1))
                return Failure{MessMabText(m_liste == Stundensaetze ? 33 : 35, text(r, Col1)), r, Col1};
        }
    }
    for (int r = 0; r < rows; ++r) {
        if (!text(r, Col1).isEmpty())
            continue;
        // A row with no text in its edited cells passes this test; saveRow later deletes its
        // record or skips it.
        const bool values = m_liste == Stundensaetze ? !text(r, Col2).isEmpty()
                                                     : !text(r, Col2).isEmpty() || !text(r, Col3).isEmpty();
        if (values)
            return Failure{MessMabText(m_liste == Stundensaetze ? 34 : 36), r, Col1};
    }
    // A blank rate is allowed and is written as null. For the message, refusal gets the number
    // when the text is readable but out of range, and NaN when it is no number.
    if (m_liste == Stundensaetze) {
        for (int r = 0; r < rows; ++r)
            if (!text(r, Col2).trimmed().isEmpty() && !parseAnsatz(text(r, Col2)))
                return Failure{ansatzBereich().refusal(ValueRanges::lese(text(r, Col2)).value_or(qQNaN())), r, Col2};
    }
    return std::nullopt;
}

// Blanks count as empty, so a saved row holding only spaces is treated as one to delete.
bool OrgGrid::isEmptyRow(int row) const
{
    for (int c = Col1; c < Col1 + editedColumns(); ++c)
        if (!text(row, c).trimmed().isEmpty())
            return false;
    return true;
}

QVariant OrgGrid::dbValue(int row, int column) const
{
    const QString t = text(row, column);
    if (m_liste == Stundensaetze && column == Col2) {
        // A blank rate becomes a null that still carries the type double.
        if (t.trimmed().isEmpty())
            return QVariant(QMetaType::fromType<double>());
        // Needs a text that parseAnsatz accepts. changedRows comes here too, through cellChanged,
        // as soon as the shown rate differs from the saved one.
        return *parseAnsatz(t);
    }
    return t;
}

QVariant OrgGrid::savedValue(int row, int column) const
{
    // Col2 is 2 and ColSaved1 is 5, so column 2 leads to 5 + 2 - 1 = 6, which is ColSaved2.
    return m_model.value(row, ColSaved1 + column - Col1);
}

bool OrgGrid::cellChanged(int row, int column) const
{
    const QVariant saved = savedValue(row, column);
    if (m_liste == Stundensaetze && column == Col2) {
        // The shown text of an untouched rate reads back rounded: compare it as shown.
        if (text(row, column).trimmed() == formatAnsatz(saved).trimmed())
            return false;
        const QVariant now = dbValue(row, column);
        return now.isNull() != saved.isNull() || (!now.isNull() && now.toDouble() != saved.toDouble());
    }
    return text(row, column) != saved.toString();
}

QList<int> OrgGrid::changedRows() const
{
    QList<int> rows;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        bool changed = false;
        // A row without an id has no saved values to compare with, so any text in it makes it a
        // changed row.
        if (!hasId(r))
            changed = !isEmptyRow(r);
        else
            for (int c = Col1; c < Col1 + editedColumns() && !changed; ++c)
                changed = cellChanged(r, c);
        if (changed)
            rows << r;
    }
    return rows;
}

// Touches only the database and newId, never the model, so a rollback leaves no cell to repair.
// The outcome carries over to applyOutcome what has to happen in the list.
OrgGrid::Outcome OrgGrid::saveRow(Tx &tx, int row, QVariant &newId)
{
    const QStringList names = dbColumns();
    if (isEmptyRow(row)) {
        if (!hasId(row))
            return Outcome::None;
        const int id = text(row, ColId).toInt();
        // A row already marked in use is refused at once; otherwise the test runs in this
        // transaction, as the record may have come into use since loading. A refusal is an outcome
        // and not an error, so the other rows are still written.
        if (inUse(row) || tx.call(deleteTest(), {id}).value("OK").toInt() != 1)
            return Outcome::PutBack;
        tx.exec("delete from " + table() + " where " + key() + " = ?", {id});
        return Outcome::Deleted;
    }
    if (!hasId(row)) {
        // The new id leads both the column list and the values: three values for a rate, four for
        // a cost centre.
        newId = tx.newId(m_liste == Stundensaetze ? "STS_NEU" : "KST_NEU").value("Id");
        QVariantList values{newId};
        for (int c = 0; c < names.size(); ++c)
            values << dbValue(row, Col1 + c);
        tx.exec("insert into " + table() + " (" + key() + ", " + names.join(", ") + ") values ("
                    + sqlMarks(values.size()) + ")",
                values);
        return Outcome::Inserted;
    }
    // The values are bound in the order of the statement: new values, id, saved values. If only
    // the leader changed, it reads "update KstDaten set Kst_Leiter = ? where Kst_Id = ? and
    // Kst_Leiter is not distinct from ?".
    QStringList sets;
    QStringList unchangedSince;
    QVariantList values;
    QVariantList before;
    for (int c = 0; c < names.size(); ++c) {
        if (!cellChanged(row, Col1 + c))
            continue;
        sets << names[c] + " = ?";
        values << dbValue(row, Col1 + c);
        // Unlike "=", this comparison treats two nulls as equal, so a rate that was null when
        // loaded can still be filled in.
        unchangedSince << names[c] + " is not distinct from ?";
        before << savedValue(row, Col1 + c);
    }
    if (sets.isEmpty())
        return Outcome::None;
    // Another user's change of the same value since loading is refused, never overwritten.
    const qint64 written = tx.exec("update " + table() + " set " + sets.join(", ") + " where " + key() + " = ? and "
                                       + unchangedSince.join(" and "),
                                   values + QVariantList{text(row, ColId).toInt()} + before);
    // No row written means that the id is gone or that a changed column no longer holds its saved
    // value. The exception leaves the transaction callback, which also gives up the rows written
    // before this one.
    if (written != 1)
        throw DbError(QStringLiteral("Der Datensatz <%1> wurde inzwischen von einem anderen Benutzer geändert "
                                     "oder gelöscht.")
                          .arg(savedValue(row, Col1).toString()));
    return Outcome::Updated;
}

void OrgGrid::setSaved(int row)
{
    for (int c = Col1; c < Col1 + editedColumns(); ++c)
        m_model.setValue(row, ColSaved1 + c - Col1, dbValue(row, c));
    if (m_liste == Stundensaetze)
        m_model.setValue(row, Col2, formatAnsatz(dbValue(row, Col2)));
}

void OrgGrid::applyOutcome(int row, Outcome outcome, const QVariant &newId)
{
    switch (outcome) {
    case Outcome::None:
        break;
    case Outcome::Updated:
        setSaved(row);
        break;
    case Outcome::Inserted:
        m_model.setValue(row, ColStatus, 0);
        m_model.setValue(row, ColId, newId.toString());
        setSaved(row);
        break;
    // The emptied row stays in the list but loses its id and saved values, so from now on it
    // counts as a new one.
    case Outcome::Deleted:
        for (int c = ColId; c <= ColSaved3; ++c)
            m_model.setValue(row, c, QVariant());
        break;
    case Outcome::PutBack:
        m_model.setValue(row, ColStatus, 1);
        for (int c = Col1; c < Col1 + editedColumns(); ++c) {
            const QVariant saved = savedValue(row, c);
            m_model.setValue(row, c,
                             m_liste == Stundensaetze && c == Col2 ? formatAnsatz(saved) : saved.toString());
        }
        break;
    }
}

void OrgGrid::save()
{
    const int rows = m_model.rowCount();
    // Both lists are indexed by row, so the row order must stay the same from the first pass to
    // the end of the second.
    QList<Outcome> outcomes(rows, Outcome::None);
    QVariantList newIds(rows);
    m_db.transaction([&](Tx &tx) {
        for (int r = 0; r < rows; ++r)
            outcomes[r] = saveRow(tx, r, newIds[r]);
    });
    // Reached only when the transaction did not throw; after an error the cells, the undo steps
    // and the changed flag are still as they were.
    m_restoring = true;
    for (int r = 0; r < rows; ++r)
        applyOutcome(r, outcomes[r], newIds[r]);
    m_restoring = false;
    clearUndo();
    m_changed = false;
}

bool OrgGrid::deleteRow(int row)
{
    if (!hasId(row)) {
        removeRow(row);
        return true;
    }
    // This delete has its own transaction and does not wait for save; pending edits in other rows
    // stay pending.
    if (!deleteIfUnused(m_db, deleteTest(), table(), key(), text(row, ColId).toInt())) {
        m_model.setValue(row, ColStatus, 1);
        return false;
    }
    removeRow(row);
    return true;
}

namespace {

GridRow emptyRow()
{
    GridRow empty(QVariantList{0, QString(), QString(), QString(), QString()});
    // Pads the five given cells to nine with invalid values, so that the saved columns exist in a
    // new row too.
    empty.cells.resize(OrgGrid::ColumnCount);
    return empty;
}

} // namespace

int OrgGrid::appendRow()
{
    clearUndo();
    return m_model.addRow(emptyRow());
}

int OrgGrid::insertRow(int row)
{
    // Positions outside the list are clamped: with 4 rows, 9 becomes 4 and the new row goes to the
    // end, while -1 becomes 0.
    const int at = std::clamp(row, 0, m_model.rowCount());
    QList<GridRow> rows;
    // The rows are copied whole, with ids and saved cells, so edits not yet saved are still found
    // after the list is set again.
    for (int r = 0; r < m_model.rowCount(); ++r)
        rows << m_model.gridRow(r);
    rows.insert(at, emptyRow());
    m_restoring = true;
    m_model.clearSortOrder();
    m_model.setRows(rows);
    m_restoring = false;
    clearUndo();
    return at;
}

void OrgGrid::removeRow(int row)
{
    clearUndo();
    if (m_model.rowCount() > 1) {
        m_model.removeRow(row);
        return;
    }
    // The last row is kept as a blank one. Clearing from Col1 onwards includes the id and the
    // saved values, so it no longer refers to a record.
    m_model.setValue(row, ColStatus, 0);
    for (int c = Col1; c < ColumnCount; ++c)
        m_model.setValue(row, c, QVariant());
}

void OrgGrid::undo()
{
    if (m_undo.isEmpty())
        return;
    // The changed flag stays set even when the last step is undone; changedRows goes by the values
    // instead.
    const UndoStep step = m_undo.takeLast();
    m_model.setValue(step.row, step.column, step.before);
    emit edited();
}
