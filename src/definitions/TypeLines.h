#pragma once

#include "ListGridModel.h"

#include <QList>
#include <QString>

class Db;

// One line of a type's technical-data list (AtlDaten), at its position. A line without an
// item is a blank line.
struct TypeLine
{
    int tedId = 0;     // 0: blank line
    int atlId = 0;     // 0: not written yet
    QString name;      // Ted_Bezeichnung
    QString unit;      // Ted_Einheit; "TITEL" marks a title line
    QString groupName; // the item's group, "keine" when it no longer exists, "--" without group
    bool isGroup = false;

    bool isBlank() const { return tedId == 0; }
    bool isTitle() const { return unit == QLatin1String("TITEL"); }
    // The name as the lists show it: indented by four blanks unless a title or a group.
    QString shownName() const;
    // The line as the lists of a type's technical data show it: name, unit, group, item id and
    // line id, the name of a title line underlined.
    GridRow gridRow() const;
};

// The technical-data lists of equipment and article types.
class TypeLines
{
public:
    explicit TypeLines(Db &db) : m_db(db) {}

    // The lines of the type by position from 0, blank lines where no line stands; at least
    // one (blank) line.
    QList<TypeLine> load(int atpId);
    // The group column of an item: its group's name, "keine", or "--".
    static QString groupText(const QVariant &grpId, const QHash<int, QString> &groups);

    // Writes the list in one transaction: a written line whose item or position changed is
    // updated, a new line gets its id from ATL_NEU (stored back into the line), unchanged
    // lines are left alone; a line another user deleted is skipped. Blank lines are gaps.
    void save(int atpId, QList<TypeLine> &lines);
    // Removes one written line at once.
    void removeLine(int atlId);

private:
    Db &m_db;
};
