#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Db;
class Tx;

// One position of a type's technical-data list with the object's value.
struct TedRow
{
    int tedId = 0;   // 0: a position the type does not use
    QString name;    // Ted_Bezeichnung
    QString unit;    // Ted_Einheit; "TITEL" marks a heading
    int valueId = 0; // Agt_Id / Ard_Id; 0 while no value is stored
    QString value;   // as edited
    QString loaded;  // as loaded or last saved
    bool readOnly = false;

    bool hasItem() const { return tedId != 0; }
    bool isHeading() const { return unit == QLatin1String("TITEL"); }
    bool isEditable() const { return hasItem() && !readOnly; }
    bool isChanged() const { return isEditable() && value != loaded; }
    // The name as the sheet shows it: items indented by three blanks, headings not.
    QString shownName() const;
    // A heading shows no unit.
    QString shownUnit() const { return isHeading() ? QString() : unit; }
};

// The values a save wrote, to be taken into the sheet once their transaction committed.
struct TedSaved
{
    struct Written
    {
        int row = 0;
        int valueId = 0;
        QString value;
    };
    QList<Written> rows;
};

// The technical data of one equipment item or article: the items its type lists, one row per
// position, with the values stored for the object. An item linked to an article shows the
// article's values, which cannot be edited there.
class TechDataSheet
{
public:
    enum class Owner { None, Aggregat, Artikel };

    // agrId > 0 and artId <= 0: the item's own values; artId > 0: the article's values
    // (read-only when agrId > 0 too). atpId: the object's type, <= 0 for none.
    static TechDataSheet load(Db &db, int agrId, int artId, int atpId, bool readOnly);

    QList<TedRow> rows;

    Owner owner() const { return m_owner; }
    int ownerId() const { return m_ownerId; }
    // Shown read-only: an article link, or no edit right.
    bool isReadOnly() const { return m_readOnlyLook; }
    // A type without technical data: a single empty row that is not shown.
    bool isEmpty() const { return rows.size() == 1 && !rows.first().hasItem(); }
    bool isModified() const;

    // Writes every changed value inside the caller's transaction: an update of the stored row,
    // or a new row with its id from the table's generator. A value another user changed or
    // stored meanwhile is a conflict (DbError), never overwritten. The sheet itself is not
    // touched: markSaved takes the result once the transaction committed.
    TedSaved write(Tx &tx) const;
    void markSaved(const TedSaved &saved);

    // Whether the rows no longer match the technical-data list of type atpId.
    bool atpMod(Db &db, int atpId) const;

    // The lines of the text export: "name:  value" for every row, headings and empty
    // positions included, and the maker's homepage last.
    QStringList exportLines() const;

private:
    Owner m_owner = Owner::None;
    int m_ownerId = 0;
    bool m_readOnlyLook = false;
};

inline const QString TedExportFile = QStringLiteral("Input.txt");
