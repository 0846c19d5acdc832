#pragma once

#include "ListGridModel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;

// An entry of the equipment list's type choice: "Aggregate ohne Aggregatetyp" (id 0), then
// every equipment type with its number of items.
struct EquipmentTypeChoice
{
    QString text;
    int id = 0;
};

// One row of the equipment list: the type's icon and the text of each chosen column.
struct EquipmentListRow
{
    QVariant icon;
    QStringList values;
};

// The configurable equipment list: every item as one row with the columns a user chose
// from the catalogue of the list area "AGR", restricted to chosen equipment types. A column
// is either one the list computes (order number, cost centre, parent item, life span,
// price) or a column of the item or of a table joined for it; any other key stays empty.
// Reads only.
class EquipmentList
{
public:
    explicit EquipmentList(Db &db) : m_db(db) {}

    QList<EquipmentTypeChoice> typeChoices() const;
    // The items by name whose type (0: none) is one of those shown.
    QList<EquipmentListRow> load(const QStringList &keys, const QSet<int> &shownTypes) const;

    static Qt::Alignment alignment(const QString &key);
    static SortStyle sortStyle(const QString &key);
    static QString caption(int rowCount);

    // The type filter file: one "ATPID=id;" line per hidden type.
    static QSet<int> hiddenTypes(const QStringList &lines);
    static QStringList filterLines(const QList<int> &hiddenTypes);

    // Widths that spread the columns over the available pixels in proportion, the last one
    // taking what is left; empty when the columns fill them already.
    static QList<int> alignedWidths(const QList<int> &widths, int available);

private:
    QHash<QString, QString> columnSources(const QStringList &tables) const;

    Db &m_db;
};
