#pragma once

#include "ListGridModel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;
class DbRow;
using DbRows = QList<DbRow>;

// An entry of the equipment list's type choice: "Aggregate ohne Aggregatetyp" (id 0), then
// every equipment type with its number of items.
struct EquipmentTypeChoice
{
    QString text;
    int id = 0;
    QString name;
};

// One row of the equipment list: the item, its type's icon and the text of each chosen column.
struct EquipmentListRow
{
    int id = 0;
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
    // The choices as the types alone give them, each type's text its name; `count` puts each
    // type's number of items into its text, which reads the whole register.
    QList<EquipmentTypeChoice> types() const;
    void count(QList<EquipmentTypeChoice> &choices) const;
    // What each type icon of the image list that starts at iconStart stands for: the names
    // of the types that show it; the icon of items without a type or icon says so.
    QHash<int, QString> typeNamesByIcon(int iconStart) const;
    // The items by name whose type (0: none) is one of those shown.
    QList<EquipmentListRow> load(const QStringList &keys, const QSet<int> &shownTypes) const;

    // The list's first order, by its first column and then its second without regard to
    // case, starts with the items whose names come first when the first column is the item
    // name: these are read along the index of the names as that order compares them, so that
    // the window shows them without reading the register. `first` gives about `wanted` of
    // them (fewer when the shown types leave most out), every item of the last name among
    // them included; `rest` every other item, both by name as `load` gives them.
    static bool readsInPortions(const QStringList &keys);
    static constexpr int FirstRows = 200;
    QList<EquipmentListRow> first(const QStringList &keys, const QSet<int> &shownTypes, int wanted = FirstRows) const;
    QList<EquipmentListRow> rest(const QStringList &keys, const QSet<int> &shownTypes,
                                 const QList<EquipmentListRow> &first) const;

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
    struct Query;
    Query query(const QStringList &keys) const;
    QList<EquipmentListRow> rowsOf(DbRows rows, const Query &q, const QSet<int> &shownTypes) const;
    QHash<QString, QString> columnSources(const QStringList &tables) const;

    Db &m_db;
};
