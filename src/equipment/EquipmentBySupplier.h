#pragma once

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QVariant>

class Db;
class DbRow;
using DbRows = QList<DbRow>;

// One entry of the supplier choice: the shown text and the id it stands for (-2 every item,
// -1 the items of every supplier, 0 the items without supplier, otherwise a supplier id).
struct SupplierChoice
{
    QString text;
    int id = 0;
    // A supplier's company, which its text names.
    QString firma;
};

// One line of the equipment list by supplier.
struct SupplierListLine
{
    enum Kind { Heading, Item, Separator };
    Kind kind = Item;
    // A heading's text; empty for items and separators.
    QString heading;
    QVariant icon;
    QString typ;
    QString bezeichnung;
    QString msr;
    QString uebergeordnet;
};

// The equipment items listed by their supplier: the supplier choice (only suppliers that
// have typed items), and the list of one choice, each item with its superior item. Reads
// only.
class EquipmentBySupplier
{
public:
    enum Sort { ByMsr, ByType };

    static constexpr int AllItems = -2;
    static constexpr int WithSupplier = -1;
    static constexpr int WithoutSupplier = 0;

    explicit EquipmentBySupplier(Db &db) : m_db(db) {}

    // The three fixed entries, then one per supplier with items, by company name, each text
    // with the number of the supplier's typed items.
    QList<SupplierChoice> choices() const;
    // The same entries, a supplier's text its company alone; `count` puts the numbers into
    // the texts, which reads every item with a supplier.
    QList<SupplierChoice> suppliers() const;
    void count(QList<SupplierChoice> &choices) const;
    QList<SupplierListLine> load(int choiceId, Sort sort) const;

    // The list of "alle Aggregate" or "Alle Aggr. mit Lieferant" in two parts, so that a window
    // shows its first lines without reading the register: the first `items` lines or so of
    // the first suppliers, by MSR number read along its index (a supplier's items of one MSR
    // number together), by type each supplier whole, with the few branches their superior
    // items need; then every line after them. The two together are the whole list. Other
    // choices come whole as the first part. `choices` are those the window offers.
    static bool inPortions(int choiceId) { return choiceId == AllItems || choiceId == WithSupplier; }
    struct FirstPortion
    {
        QList<SupplierListLine> lines;
        QSet<int> suppliers; // those whose heading it holds
        QSet<int> items;
    };
    static constexpr int FirstItems = 200;
    FirstPortion first(int choiceId, Sort sort, const QList<SupplierChoice> &choices, int items = FirstItems) const;
    QList<SupplierListLine> rest(int choiceId, Sort sort, const FirstPortion &first) const;
    // The window caption of a choice (its index in the choice list and its text).
    static QString caption(int index, const QString &choiceText);
    // A list line as the printout reads it: the texts of the list's columns 0 to 7 joined
    // by "~", a heading's text in column 0 and "S" in column 7.
    static QString printLine(const SupplierListLine &line);
    // Column widths 0 to 8 for a grid `gridWidth` wide, from the icon column's width and
    // the widths that fit the contents of columns 1 to 4: type, designation and MSR number
    // share the room in proportion, the superior item takes the rest and gives way down to
    // 10 while the columns do not all fit.
    static QList<int> columnWidths(int gridWidth, int iconWidth, const QList<int> &fitted);

    // The superior item of an item in a tree of parents: none when the item has children;
    // otherwise the nearest ancestor that is not a structure level. A broken chain (missing
    // parent, id not above 0, or a parent cycle) gives none.
    struct TreeNode
    {
        QString bezeichnung;
        int parentId = 0;
        bool ebene = false;
    };
    using Tree = QHash<int, TreeNode>;
    static QString superiorItem(const Tree &tree, const QSet<int> &parents, int itemId);

private:
    Tree loadTree(QSet<int> &parents) const;
    // The branches above these items as far as their superior items, and which of them have
    // children: what superiorItem needs for them alone.
    Tree loadBranches(const QList<int> &itemIds, QSet<int> &parents) const;
    // The lines of a choice, leaving out what the first portion listed; `linesBefore` tells
    // whether lines stand before them.
    QList<SupplierListLine> lines(int choiceId, Sort sort, const FirstPortion &listed, bool linesBefore) const;
    // A supplier's items for the first portion, about `wanted` of them; `whole` tells whether
    // they are all its items.
    DbRows firstItemsOf(int supplier, Sort sort, int wanted, bool &whole) const;
    SupplierListLine itemLine(const class DbRow &row, const Tree &tree, const QSet<int> &parents) const;

    Db &m_db;
};
