#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class CachedDataset;
class Db;
class Tx;

// Ted_GrpId of a technical data item in no group (empty too).
constexpr int TedOhneGruppe = 0;

// One master list of the definitions window, by the code of its tree node.
struct DefListe
{
    int code = 0;
    QString table;  // "PriDaten"
    QString key;    // "Pri_Id"
    QString field1; // column 1 of the grid
    QString field2; // column 2; empty for one-field lists
    QString header1;
    QString header2;
    int max1 = 0;
    int max2 = 0;
    bool signCentred = false; // the cells of column 1 (a short sign) centred
    QString title;
    QString menuDelete;  // base of the main menu's delete caption
    QString popupDelete; // base of the list pop-up's delete caption
    QString popupNew;
    QString menuNew; // empty: the main menu keeps "Neues Objekt"
    QString deleteTest; // <PREFIX>_DEL_TST; empty for counter units
    int question = 0;   // D-5, D-6 or D-7
    QString questionPrefix;
    int questionColumn = 1;

    bool twoFields() const { return !field2.isEmpty(); }
    bool isTechnicalData() const { return code == 20 || code == 21; }
    // The question before deleting a row with these column texts.
    QString deleteQuestion(const QString &column1, const QString &column2) const;
};

// The list of the node code; nullptr for a code that shows no list.
const DefListe *defListe(int code);
// The dataset that writes the list: DBDef's or, for counter units, DBWat's.
CachedDataset &defDataset(int code);

// One grid row: the values as shown, as last loaded or written, the id (invalid for a row
// not written yet) and the use status.
struct DefZeile
{
    enum Status { Unknown = -1, Free = 0, InUse = 1 };

    QString f1, f2;
    QString loaded1, loaded2;
    QVariant id;
    Status status = Unknown;

    bool hasId() const { return id.isValid() && !id.isNull(); }
    // Differs from what was last loaded or written; an empty row without id is no change.
    bool changed() const;
    // Technical-data items with a negative id are the system's own.
    bool editable(const DefListe &list) const;
};

// Loading, writing and deleting the rows of a master list, and the technical-data groups.
class DefLists
{
public:
    static constexpr int NoGroup = 0;

    explicit DefLists(Db &db) : m_db(db) {}

    // The rows of the list (for code 21 of the group), sorted by column 1, with their status.
    QList<DefZeile> load(const DefListe &list, int groupId);
    // Sets the status of every row with an id: in use or free to delete.
    void markUse(const DefListe &list, QList<DefZeile> &rows);

    // Writes the changed rows through the list's dataset: a row with an id into its record
    // (skipped when another user deleted it), a row without one as a new record with the id
    // of the table's new-id procedure; for code 21 a new item joins the group. Rows written
    // take their id and their loaded values. False when a save failed (X-3 shown, the row
    // keeps its values).
    bool write(const DefListe &list, int groupId, QList<DefZeile> &rows);

    // Deletes the record after testing again, in the delete's own transaction, that nothing
    // uses it; false (nothing deleted) when something does. Throws DbError.
    bool deleteRow(const DefListe &list, int id);

    // A new group "Neue technische Datengruppe"; its id.
    int newGroup();
    // Deletes an empty group, testing again inside the transaction; false when it holds items.
    bool deleteGroup(int grpId);
    // The groups an item of the list can move to: "keine Gruppe" (0) first for a group's
    // list, then every other group by name.
    QList<std::pair<int, QString>> moveTargets(int groupId);
    // Puts the item into the group (0: none). False when the save failed (X-3 shown).
    bool moveItem(int tedId, int targetGroup);

private:
    bool inUse(Tx &tx, const DefListe &list, int id);

    Db &m_db;
};
