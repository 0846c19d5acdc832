#pragma once

#include "SortKey.h"

#include "GridFilter.h"
#include "ValueRanges.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QLocale>
#include <QPixmap>

#include <functional>
#include <vector>

// How a column's cells are ordered when the list is sorted by it. None: not sortable.
enum class SortStyle { None, Text, Number, Date };

// What a cell shows: its value as text, a check box (value bool) or an image of the grid's
// image list (value: the image index; empty or negative shows nothing).
enum class CellKind { Text, Check, Image };

struct GridRow;

struct GridColumn
{
    QString caption{};
    int width = 64;
    // The field id of the data this column shows, for lists whose columns the user chooses.
    QString key{};
    CellKind kind = CellKind::Text;
    SortStyle sort = SortStyle::Text;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Numbers are shown with this many decimals and thousands separators; -1 as they come.
    int decimals = -1;
    // Numbers are amounts of money, shown in the user's currency format ("1.234,50 €") with
    // the column's decimals (two where it gives none).
    bool currency = false;
    // Record ids and other values the list keeps but the user does not see.
    bool hidden = false;
    bool resizable = true;
    QColor background{};
    // The user may type into the column's text cells, at most maxLength characters; without
    // one, as many as the table column `field` holds (ListGrid::typedLength).
    bool editable = false;
    int maxLength = 0;
    QString field{};
    // A column of numbers the user types: its cells refuse what the range does not hold, when
    // they are left, whatever their length.
    std::function<ValueRange()> range{};
    // A column of dates the user types: its cells read what is typed by the one date rule and
    // refuse a text that is no date, when they are left.
    bool dates = false;
    // An image column: the words its image stands for in a row (a kind, a state, a type's
    // name), which the Excel export writes in the image's place.
    std::function<QString(const QVariant &image, const GridRow &row)> imageText{};
};

// The image text of a column whose images each stand for one thing, by image index; a cell
// without an image has none.
std::function<QString(const QVariant &, const GridRow &)> imageNames(QHash<int, QString> names);
// The image text of a column whose rows name what the image stands for in column `column`
// (a type's icon beside the type's name, which may be hidden).
std::function<QString(const QVariant &, const GridRow &)> imageNamedIn(int column);

struct CellStyle
{
    QColor background;
    QColor foreground;
    bool bold = false;
    bool underline = false;
};

// One list row: its values by column (QString, int, double, QDate, QDateTime, bool), the
// look of single cells and the cells merged across columns.
struct GridRow
{
    GridRow() = default;
    GridRow(QVariantList values) : cells(std::move(values)) {}
    GridRow(std::initializer_list<QVariant> values) : cells(values) {}

    struct Merge
    {
        int column = 0;
        int count = 1;
    };

    QVariantList cells;
    QHash<int, CellStyle> styles;
    QList<Merge> merges;
};

// The rows of a list grid with their column filters and sort order. Row numbers are those
// the user sees (after filter and sort); the rows that a filter hides stay in the model and
// come back when it is switched off.
//
// A long list can be shown before it is read whole: the first rows come with a reader of the
// rest, which the view asks for a portion when it is scrolled to the end. Sorting, filtering
// and searching work on the whole list and read what is still outstanding first; so does
// whatever a window does with every row (print, export, count), through fetchAll().
class ListGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ListGridModel(QObject *parent = nullptr);

    // Columns
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int c) const { return m_columns.at(c); }
    // A list whose columns hold different fields by turns (one grid for several lists)
    // takes the field shown and its length.
    void setTypedField(int column, const QString &field, int maxLength)
    {
        m_columns[column].field = field;
        m_columns[column].maxLength = maxLength;
    }
    // ... and the alignment of its cells.
    void setColumnAlignment(int column, Qt::Alignment alignment) { m_columns[column].alignment = alignment; }
    int columnOfKey(const QString &key) const;
    void setImages(const QList<QPixmap> &images);
    QPixmap image(int index) const { return m_images.value(index); }
    // Narrows the editable columns to the cells the user may edit now (a row's state, a
    // right); every cell of an editable column while unset.
    using EditableCell = std::function<bool(int row, int column)>;
    void setEditableCells(EditableCell test) { m_editable = std::move(test); }

    // Rows
    // The next portion of a list in the order it is shown; an empty portion ends the list.
    using PortionReader = std::function<QList<GridRow>()>;
    // Whether the reader has its next portion at hand. The view takes a portion as it is
    // scrolled to the end only then; what needs every row waits for it all the same.
    using PortionReady = std::function<bool()>;
    // The rows of the list, or its first rows with the reader of the rest, always at hand
    // unless `ready` says otherwise. A sorted or filtered list reads the rest at once: its
    // order and its rows need all of them.
    void setRows(QList<GridRow> rows, PortionReader more = {}, PortionReady ready = {});
    void clearRows() { setRows({}); }
    // Rows a read put in the order `sortedBy` already (see sortRows), shown as they come
    // while that is still the list's sort order; sorted again by the list's order otherwise.
    // They may be the first rows, with the reader of the rest, which goes on in that order.
    void setSortedRows(QList<GridRow> rows, const QList<SortKey> &sortedBy, PortionReader more = {},
                       PortionReady ready = {});
    // Reads every portion still outstanding.
    void fetchAll();
    // Makes room for `count` rows still to come, so that the portions join the list without
    // moving it: on a long list each move touches its whole storage anew.
    void reserveRows(qsizetype count) { m_rows.reserve(m_rows.size() + size_t(count)); }
    bool isComplete() const { return !m_more; }
    // Appends a row at the end of the list (not sorted in); returns its row, -1 when the
    // filter hides it.
    int addRow(const GridRow &row);
    void updateRow(int row, const GridRow &values);
    void removeRow(int row);
    // Moves a row to another place; only an unsorted, unfiltered list can be reordered.
    bool moveRow(int from, int to);
    int totalRowCount() const { return int(m_rows.size()); }
    const GridRow &gridRow(int row) const { return m_rows[m_order[row]]; }

    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);
    QString text(int row, int column) const;
    bool isChecked(int row, int column) const { return value(row, column).toBool(); }
    void setCellStyle(int row, int column, const CellStyle &style);
    // The first row whose cell in the column holds the value (compared as text), read to the
    // end when needed; -1 when none.
    int findRow(int column, const QVariant &value);
    // The text a cell shows, for any value of the column.
    QString displayText(int column, const QVariant &value) const;
    // A cell's value as its column's kind reads it: a number column's text that is a number in
    // the user's format as that number, a date column's date text as the date (with its time
    // when it shows one); any other value as it is.
    QVariant typedValue(int row, int column) const;
    // What the image of an image column's cell stands for; empty where the column does not say.
    QString imageText(int row, int column) const;

    // Filters
    void setFilter(int column, const QString &condition);
    QString filter(int column) const;
    void clearFilters();
    bool hasFilter() const;
    void setFilterActive(bool active);
    bool isFilterActive() const { return m_filterActive; }

    // Sorting
    void sortBy(const QList<SortKey> &keys);
    QList<SortKey> sortOrder() const { return m_sortKeys; }
    void clearSortOrder() { m_sortKeys.clear(); }
    // Sorts again by the current order, after rows changed.
    void resort();
    // Sorts rows as a list of these columns shows them sorted by keys, with dates and numbers
    // read in the given format; for a read that hands over its rows ready to show.
    static void sortRows(QList<GridRow> &rows, const QList<GridColumn> &columns, const QList<SortKey> &keys,
                         const QLocale &format);
    // The key a text cell sorts by: without regard to case, with accented letters beside their
    // base letter (Ä with A, ß as ss) as a German reader expects them.
    static QString textSortKey(const QString &text);
    // A header click: sorts by that column alone, turning the order round on a second click.
    void sortByHeader(int column);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void checkToggled(int row, int column, bool checked);
    // The user typed a new value into an editable cell; `before` is what it held.
    void cellEdited(int row, int column, const QVariant &before);
    // Filter or sort changed which rows are shown, or in which order.
    void orderChanged();
    // A list read in portions has its last one.
    void completed();

private:
    bool passes(const GridRow &row) const;
    void rebuildOrder();
    void collectShownRows();
    void sortOrderVector();
    // The rows `order` in the sort order.
    std::vector<int> sortedOrder(const std::vector<int> &order) const;
    // The shown rows in the sort order; a long list is sorted beside the window, which paints
    // meanwhile, what the user does waiting for the sort.
    std::vector<int> sortedOrderTurning();
    // Shows the rows in the order `sorted`.
    void reorder(std::vector<int> sorted);
    // Appends the reader's next portion to the rows, the ones the filter passes to `added`;
    // false when the list has ended.
    bool takePortion(std::vector<int> &added);
    // Shows the rows `added` at the end of the list.
    void showAdded(const std::vector<int> &added);

    QList<GridColumn> m_columns;
    QList<QPixmap> m_images;
    std::vector<GridRow> m_rows;
    std::vector<int> m_order; // shown rows, as indexes into m_rows
    QList<GridFilter> m_filters;
    bool m_filterActive = false;
    QList<SortKey> m_sortKeys;
    EditableCell m_editable;
    PortionReader m_more;
    PortionReady m_moreReady;
};
