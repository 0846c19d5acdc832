#pragma once

#include "ListGrid.h"

#include <QList>
#include <QString>

#include <functional>

class Db;

// A column of a user's stored layout, with its catalogue entry.
struct LayoutField
{
    int feldNr = 0;
    QString feldId;
    QString text;
    int width = 0;

    // The list column for it: caption prefix + text, the stored width, the field id as key.
    GridColumn column(const QString &captionPrefix = QStringLiteral(" ")) const;
};

// A line of the column-view dialog: a catalogue column, whether the user chose it, its width.
struct LayoutChoice
{
    bool checked = false;
    QString text;
    int width = 0;
    int feldNr = 0;
};

// The column layouts of the configurable lists (TabDaten) over the column catalogue
// (TaiDaten), for one user, list area and view type.
class ColumnLayout
{
public:
    ColumnLayout(Db &db, const QString &bereich, int typ, int benId);

    // The user's columns in layout order, catalogue entries that are gone left out. A user
    // without a layout first gets the default one: the catalogue numbers given, at positions
    // 1, 2, 3 ... by their place in the list, with the catalogue's widths.
    QList<LayoutField> fields(const QList<int> &defaultFeldNrs);
    // Stores the width the user gave the column of that field id.
    void storeWidth(const QString &feldId, int width);
    // Stores the widths of several columns (field id, width) together: all or none.
    void storeWidths(const QList<QPair<QString, int>> &widths);
    // The user's stored width of a field id, -1 when his layout has no such column.
    int storedWidth(const QString &feldId);
    // The catalogue's default width of a field id, 0 when the area has no such field.
    int catalogueWidth(const QString &feldId);

    // The dialog's lines: the chosen columns in layout order, then every other catalogue
    // column in number order with its default width.
    QList<LayoutChoice> choices();
    // Replaces the layout by the checked lines, top to bottom at positions 0, 1, 2 ..., in
    // one transaction. Nothing checked stores nothing and returns false.
    bool save(const QList<LayoutChoice> &choices);

private:
    QList<LayoutField> storedFields();

    Db &m_db;
    QString m_bereich;
    int m_typ;
    int m_benId;
};

// The widths of a grid whose columns from `first` on show a layout's fields (the window's
// list, which changes with its column choice): each field's width is stored in the layout of
// the moment.
class LayoutWidthStore : public ColumnWidthStore
{
public:
    LayoutWidthStore(std::function<ColumnLayout()> layout, int first, const QList<LayoutField> &fields);
    int storedWidth(int column) const override;
    void storeWidths(const QMap<int, int> &widths) override;

private:
    QString feldIdOf(int column) const;

    std::function<ColumnLayout()> m_layout;
    int m_first;
    const QList<LayoutField> &m_fields;
};

// The width buttons of lists with a stored layout; the layout's fields are shown in the grid
// columns from `first` on, and the grid's store keeps every width set.
// Stretches the columns over `available` pixels in proportion; nothing when they have no width.
// With `widenOnly`, nothing either when they already fill it: the stored widths stay.
void stretchLayoutColumns(ListGrid &grid, int first, const QList<LayoutField> &fields, int available,
                          bool widenOnly = false);
// Gives the columns of the date fields named at least the width of a date with its time of
// day, however narrow the stored layout is, and keeps that width as the stored one.
void widenDateTimeColumns(ListGrid &grid, int first, const QList<LayoutField> &fields, const QStringList &feldIds);
// Gives the columns their catalogue widths again.
void catalogueLayoutWidths(ListGrid &grid, int first, const QList<LayoutField> &fields, ColumnLayout &layout);
