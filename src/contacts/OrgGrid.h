#pragma once

#include "ListGridModel.h"

#include <QObject>

#include <optional>

class Db;
class Tx;

// The editable list of the organisation window: hourly rates or cost centres. Each row
// keeps the values as last saved beside the cells the user edits, so that a save writes
// only what the user changed, and another user's rates are never overwritten.
//
// Columns: 0 status (0 may be deleted, 1 in use; shown as image), 1 to 3 the edited
// cells (rates: name and rate; cost centres: number, name, leader), 4 the record id
// (empty for a row not saved yet), 5 to 7 the saved values of columns 1 to 3.
class OrgGrid : public QObject
{
    Q_OBJECT
public:
    enum Liste { Stundensaetze = 20, Kostenstellen = 30 };
    enum Column { ColStatus, Col1, Col2, Col3, ColId, ColSaved1, ColSaved2, ColSaved3, ColExtra, ColumnCount };

    // A failed check before saving: the message to show and the cell to go to.
    struct Failure
    {
        QString text;
        int row = -1;
        int column = Col1;
    };

    OrgGrid(Db &db, ListGridModel &model, QObject *parent = nullptr);

    ListGridModel &model() { return m_model; }
    Liste liste() const { return m_liste; }
    static QList<GridColumn> columns(Liste liste);

    // Reads the list from the database, marks the rows in use, sorts by column 1 and
    // forgets the undo steps and the changed flag.
    void load(Liste liste);
    // Column 0 of every saved row from the delete test of its table.
    void markRows();

    // Rates are shown as "85,00    "; a text is read back in the German number format,
    // blanks around it ignored. Nothing for a text that is no number.
    static QString formatAnsatz(const QVariant &ansatz);
    static std::optional<double> parseAnsatz(const QString &text);

    // Names are compared exactly: the first row repeating a name (empty ones included)
    // above it, then the first row with values but without a name, then a rate that is
    // no number. Nothing when the list may be saved.
    std::optional<Failure> check() const;
    // The rows whose cells differ from the values last saved (new rows with values too).
    QList<int> changedRows() const;
    // True once the user edited a cell since the last load or save.
    bool isChanged() const { return m_changed; }

    // Writes the changed rows in one transaction: changed columns of saved rows (refused
    // when another user changed them meanwhile), new rows with ids from the list's new-id
    // procedure, and rows the user emptied deleted when the delete test still allows it,
    // else their saved values put back. Throws DbError (nothing written) when the
    // database refuses; the rows then stay as the user left them.
    void save();

    // Deletes the saved record of a row after its delete test, run again in the
    // transaction. False (nothing deleted, the row marked in use) when it is in use.
    bool deleteRow(int row);
    // Appends an empty row that may be deleted; returns it.
    int appendRow();
    // Puts an empty row that may be deleted in the place of `row`, which moves down; the list
    // keeps the rows where they stand, unsorted, so that the new row stays where it was put.
    int insertRow(int row);
    // Takes a row out of the list; the only row is emptied instead.
    void removeRow(int row);

    // "Rückgängig machen": each step puts back one cell edit, the last first.
    bool canUndo() const { return !m_undo.isEmpty(); }
    void undo();
    void clearUndo() { m_undo.clear(); }

    QString text(int row, int column) const { return m_model.value(row, column).toString(); }
    bool hasId(int row) const { return !text(row, ColId).isEmpty(); }
    bool inUse(int row) const { return m_model.value(row, ColStatus).toInt() == 1; }

signals:
    // A cell was edited or an edit undone.
    void edited();

private:
    struct UndoStep
    {
        int row;
        int column;
        QVariant before;
    };
    enum class Outcome { None, Updated, Inserted, Deleted, PutBack };

    int editedColumns() const { return m_liste == Stundensaetze ? 2 : 3; }
    QString table() const;
    QString key() const;
    QString deleteTest() const;
    QStringList dbColumns() const;
    bool isEmptyRow(int row) const;
    QVariant dbValue(int row, int column) const;
    QVariant savedValue(int row, int column) const;
    bool cellChanged(int row, int column) const;
    Outcome saveRow(Tx &tx, int row, QVariant &newId);
    void applyOutcome(int row, Outcome outcome, const QVariant &newId);
    void setSaved(int row);

    Db &m_db;
    ListGridModel &m_model;
    Liste m_liste = Stundensaetze;
    QList<UndoStep> m_undo;
    bool m_changed = false;
    bool m_restoring = false;
};
