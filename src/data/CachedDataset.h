#pragma once

#include "Db.h"

#include <QAbstractTableModel>

#include <functional>

class CachedDataset;

// General message X-3 with the reason under it: the server's words, which value a unique
// rule found already taken, or which field holds a value its column cannot take.
QString saveFailureText(const DbError &error);
// The failure told as what it ended: a read as data that could not be read, with the reason
// under it; anything else as a failed save.
QString failureText(const DbError &error);

// What a dataset needs to know of its table: key, default selection, where new ids come
// from, and the few table-specific steps around saving.
struct TableSpec
{
    QString table;  // "AgrDaten"
    QString key;    // "Agr_Id"
    QString select; // the default selection, with its order
    QVariantList selectParams; // the values bound to the default selection

    // New ids: the table's <PREFIX>_NEU procedure (Id, Bezeichnung) when named, otherwise
    // the table's generator. Rows whose key the window sets itself take none.
    enum class Ids { Procedure, Generator, None };
    Ids ids = Ids::Generator;
    QString newIdProcedure; // "AGR_NEU"
    QString nameColumn;     // takes the procedure's default name; empty when not taken

    // A failed save goes to the caller as DbError instead of the X-3 box.
    bool reportErrorsToCaller = false;
    // A list that is only read: its rows take no edits, new rows or deletes.
    bool readOnly = false;

    // A column that points at a row of another table: a new row, or a changed pointer, finds
    // its target in the writing transaction and keeps it from being deleted until the
    // commit; a target deleted meanwhile refuses the save with `gone`.
    struct Reference
    {
        QString column; // "Kop_KonId"
        QString table;  // "KonDaten"
        QString key;    // "Kon_Id"
        QString gone;   // "Die Firma wurde inzwischen von einem anderen Benutzer gelöscht."
    };
    QList<Reference> references;

    // A rule that every write of the table keeps: runs `write` (the row's insert, update or
    // delete) inside the writing transaction, checking before and after it, and refuses the
    // write by throwing DbError. A guarded save that lost a race to another workstation is run
    // again, for the rule then reads what that one committed.
    std::function<void(Tx &, const std::function<void()> &write)> guard;
    std::function<void(CachedDataset &)> onNewRow;   // after the new row has its id
    std::function<void(CachedDataset &)> beforePost; // stamps written with the row
    std::function<void(CachedDataset &)> afterSave;  // after a save or delete committed

    static TableSpec withProcedure(QString table, QString key, QString select, QString procedure,
                                   QString nameColumn = {});
    static TableSpec withGenerator(QString table, QString key, QString select);
    static TableSpec keyedByWindow(QString table, QString key, QString select);
    static TableSpec readOnlyList(QString select);
    // The selection of a dataset over a table that grows with the site: it opens with no
    // rows, and its users open it on the rows they need.
    static QString noRows(const QString &table, const QString &key);
};

// The table description with a step run after each committed save or delete.
TableSpec withAfterSave(TableSpec spec, std::function<void(CachedDataset &)> afterSave);

// The rows of one table as a window edits them. A new row has its id at once; a post or
// delete writes the row and commits in one transaction; a post writes only the changed
// columns. A save that fails (the database refuses it, or another user changed one of
// those columns or deleted the row since it was loaded) shows general message X-3 once
// with the reason under it and keeps the change, which the user can correct and post
// again or cancel.
class CachedDataset : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class State { Browse, Insert, Edit };

    CachedDataset(Db &db, TableSpec spec, QObject *parent = nullptr);

    const TableSpec &spec() const { return m_spec; }
    Db &db() { return m_db; }

    // Loads the default selection, or one with a condition of the caller's.
    void open();
    void open(const QString &sql, const QVariantList &params = {});
    void close();
    bool isOpen() const { return m_open; }
    // Loads again with the last selection and stays on the row with the same key.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList columns() const { return m_columns; }
    int column(const QString &name) const;
    // The most characters a text column of the table holds; 0 for any other column.
    int fieldSize(const QString &column);

    int currentRow() const { return m_current; }
    // Leaving a modified row posts it first; false (and no move) when that save failed.
    bool setCurrentRow(int row);
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Moves to the first row whose column holds the value; false (and no move) when none,
    // or when the modified row being left could not be saved.
    bool locate(const QString &column, const QVariant &value);

    QVariant value(const QString &column) const;
    QVariant value(int row, const QString &column) const;
    void setValue(const QString &column, const QVariant &value);

    State state() const;
    bool hasPendingChanges() const;

    // Saves a modified current row, appends a row with its new id (and default name) and
    // makes it current. False when that save failed or no id could be drawn; the reason
    // has been shown.
    bool insert();
    // Writes the current row. False when the save failed (X-3 has been shown).
    bool post();
    // Writes the new current row as the program's proposal for the record a "new" command
    // creates: cancelled with its creation (its dialog, or its window closed unsaved), the
    // row goes again unless the user saved or typed into it or another row refers to it
    // meanwhile (see ProposedRows). Any other written row stays.
    bool postProposal();
    // The current row's save as one step of a larger save: writes the row in the caller's
    // transaction (throwing DbError when refused) and returns what takes the written row as
    // stored once that transaction committed. Nothing is written for an unmodified row.
    std::function<void()> postIn(Tx &tx);
    // Whether the current row's column differs from what was loaded or saved.
    bool isModified(const QString &column) const;
    // Drops the unsaved changes of the current row; an unsaved new row disappears.
    void cancel();
    // Deletes the current row from the database. False when that failed (X-3 shown).
    bool remove();

signals:
    void currentRowChanged(int row);
    void saved();

private:
    struct Row
    {
        QVariantList values;
        QVariantList original;
        bool isNew = false;
    };

    void load(const QString &sql, const QVariantList &params);
    QStringList changedColumns(const Row &row) const;
    void writeRow(Tx &tx, const Row &row, const QStringList &userChanged);
    // The write inside its transaction, under the table's guard when it has one.
    void guarded(Tx &tx, const std::function<void()> &write);
    void checkReferences(Tx &tx, const Row &row);
    QStringList tableColumns();
    bool failed(const DbError &error);
    // Takes the current row out of the model; the next row (or the last) becomes current.
    void dropCurrentRow();
    // The proposal waits for the dialog or window of its creation; withdrawn there, it leaves
    // this dataset too.
    void proposeWritten(const QVariant &key);

    Db &m_db;
    TableSpec m_spec;
    QString m_sql;
    QVariantList m_params;
    bool m_open = false;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    QStringList m_tableColumns;
    QHash<QString, int> m_fieldSizes;
    QList<Row> m_rows;
    int m_current = -1;
};
