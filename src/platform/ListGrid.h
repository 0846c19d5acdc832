#pragma once

#include "GridHeader.h"
#include "GridTextFile.h"
#include "ListGridModel.h"

#include <QHash>
#include <QMap>
#include <QPersistentModelIndex>
#include <QTableView>

#include <functional>
#include <memory>

class QPainter;
class QTimer;

// Where a grid keeps the column widths its user gives it: his list layout, a settings file.
class ColumnWidthStore
{
public:
    virtual ~ColumnWidthStore() = default;
    // The stored width of a grid column; -1 where the grid keeps no width of that column.
    virtual int storedWidth(int column) const = 0;
    // Stores the widths (grid column, width) together.
    virtual void storeWidths(const QMap<int, int> &widths) = 0;
};

// The list grid of the system's windows: columns with hidden ids, check boxes and images,
// fixed header rows with merged cells, column filters, header sorting with the sort style of
// each column, banding, cell colours and merged cells, copy as tab-separated text and saving
// as a text file. The cells the model lets the user edit open their editor on a double click,
// F2 or typing. Row numbers are those the user sees. A long list can come in portions (see
// ListGridModel); what needs every row reads the rest first, and so does a window through
// readAll() before it prints, counts or hands the rows on.
class ListGrid : public QTableView
{
    Q_OBJECT
public:
    explicit ListGrid(QWidget *parent = nullptr);

    ListGridModel &rows() { return *m_model; }
    const ListGridModel &rows() const { return *m_model; }
    GridHeader &header() const { return *m_header; }

    // Columns and header
    void setColumns(const QList<GridColumn> &columns);
    const GridColumn &column(int c) const { return m_model->column(c); }
    int columnOfKey(const QString &key) const { return m_model->columnOfKey(key); }
    QString columnKey(int c) const { return m_model->column(c).key; }
    void setImages(const QList<QPixmap> &images) { m_model->setImages(images); }
    void setHeaderRows(int rows) { m_header->setRowCount(rows); }
    int headerRowCount() const { return m_header->rowCount(); }
    void setHeaderRowHeight(int row, int height);
    void setHeaderText(int row, int column, const QString &text) { m_header->setText(row, column, text); }
    QString headerText(int row, int column) const { return m_header->text(row, column); }
    void mergeHeader(int row, int column, int rowSpan, int columnSpan) { m_header->merge(row, column, rowSpan, columnSpan); }

    // Rows (see ListGridModel)
    void setRows(QList<GridRow> rows, ListGridModel::PortionReader more = {}, ListGridModel::PortionReady ready = {})
    {
        m_model->setRows(std::move(rows), std::move(more), std::move(ready));
    }
    void setSortedRows(QList<GridRow> rows, const QList<SortKey> &sortedBy, ListGridModel::PortionReader more = {},
                       ListGridModel::PortionReady ready = {})
    {
        m_model->setSortedRows(std::move(rows), sortedBy, std::move(more), std::move(ready));
    }
    void readAll() { m_model->fetchAll(); }
    void clearRows() { m_model->clearRows(); }
    int addRow(const GridRow &row) { return m_model->addRow(row); }
    void updateRow(int row, const GridRow &values) { m_model->updateRow(row, values); }
    void removeRow(int row) { m_model->removeRow(row); }
    int rowCount() const { return m_model->rowCount(); }
    QVariant value(int row, int column) const { return m_model->value(row, column); }
    void setValue(int row, int column, const QVariant &value) { m_model->setValue(row, column, value); }
    QString text(int row, int column) const { return m_model->text(row, column); }
    bool isChecked(int row, int column) const { return m_model->isChecked(row, column); }
    void setCellStyle(int row, int column, const CellStyle &style) { m_model->setCellStyle(row, column, style); }
    int findRow(int column, const QVariant &value) { return m_model->findRow(column, value); }
    int currentRow() const;
    void setCurrentRow(int row);

    // Filters: one condition per column, used while the filter is active.
    void setFilter(int column, const QString &condition) { m_model->setFilter(column, condition); }
    QString filter(int column) const { return m_model->filter(column); }
    void clearFilters() { m_model->clearFilters(); }
    void setFilterActive(bool active) { m_model->setFilterActive(active); }
    bool isFilterActive() const { return m_model->isFilterActive(); }

    // Sorting
    void sortBy(const QList<SortKey> &keys) { m_model->sortBy(keys); }
    QList<SortKey> sortOrder() const { return m_model->sortOrder(); }
    void resort() { m_model->resort(); }

    // Look
    void setBanding(bool on) { setAlternatingRowColors(on); }
    void setBandColor(const QColor &color);
    QColor bandColor() const;
    void setDefaultRowHeight(int height);
    // A grid of a few rows stands as high as its header and all its rows, with the sideways
    // scroll bar where it has one: whatever its captions and texts wrap to, no row is cut.
    void showAllRows();
    void fitColumnsToContents();
    // The lines between the rows and between the columns, each on or off (both on: the view's
    // own grid).
    void setGridLines(bool horizontal, bool vertical);
    void drawCellLines(QPainter *painter, const QRect &cell) const;
    // Whether the column's texts wrap onto more lines where it is narrower than they are, its
    // rows growing to hold them: the name columns of the last fit (fitViewColumns). A list
    // whose user wants its texts on one line wraps none, and its rows keep their height.
    bool wrapsColumn(int column) const { return !m_oneLine && m_wrapped.contains(column); }
    void setTextsOnOneLine(bool on);
    void setWrappedColumns(const QSet<int> &columns);
    // The width the column's longest word needs: narrower, a wrapped text would be cut.
    int widestWord(int column) const;

    // The most characters a cell of the column takes as typed: its own length, else what its
    // table column holds, else the longest text a one-line field takes (the field entry
    // rules), so that no cell takes more than the value it is written into can hold.
    static int typedLength(const GridColumn &column);

    // A grid with a store shows the widths its window gives it, the stored ones, as they are,
    // each no narrower than leastKeptWidth (its caption's widest piece, a column of values its
    // widest value in view): the list fit leaves them (keepStoredColumnWidths), so that a column
    // command's widths stand too; and a column the user drags to a new width is stored alone
    // when the mouse lets go.
    void setWidthStore(std::unique_ptr<ColumnWidthStore> store);
    ColumnWidthStore *widthStore() const { return m_widthStore.get(); }
    // Gives the columns these widths, none narrower than leastKeptWidth, and stores them, as a
    // column command that keeps its widths does.
    void setStoredWidths(const QMap<int, int> &widths);

    // Rows can be dragged to another place (unsorted, unfiltered lists only).
    void setRowDragEnabled(bool on) { m_rowDrag = on; }

    // Return, on a cell the user may type into or ending its edit, moves on to the next such
    // cell, along the row and then down; past the last one of the last row it adds a row where
    // the list takes new rows from the user (the window's appender, which returns the new
    // row, -1 when it adds none); past the end of any other list it is the window's Return.
    // A window whose list gives Return another meaning turns the rule off.
    using RowAppender = std::function<int()>;
    void setRowAppender(RowAppender append) { m_appendRow = std::move(append); }
    bool appendsRows() const { return bool(m_appendRow); }
    void setReturnMovesOn(bool on) { m_returnMovesOn = on; }
    bool returnMovesOn() const { return m_returnMovesOn; }
    // The next cell after `from` that takes typing, in the order Return walks; invalid when none.
    QModelIndex nextTypedCell(const QModelIndex &from) const;

    // The shown cells of the visible columns as lines of tab-separated text, with the
    // header rows; only the selected rows when selectedOnly.
    QString toTabText(bool selectedOnly);
    void copyToClipboard(bool selectedOnly = true);
    // Header rows and the shown rows of every column, in the grid's text save format.
    GridText toGridText();
    bool saveToTextFile(const QString &fileName) { return GridTextFile::save(fileName, toGridText()); }
    // Takes header texts and rows (as text) from a text save file; the columns stay.
    bool loadFromTextFile(const QString &fileName, QString *error = nullptr);

public slots:
    void selectAll() override;

signals:
    // The user finished resizing a column (after its width was stored).
    void columnWidthChanged(int column, int width);
    void checkToggled(int row, int column, bool checked);
    void rowDragged(int from, int to);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool takesTyping(const QModelIndex &index) const;
    // False where no cell follows and no row was added: Return keeps its meaning there.
    bool moveOn();
    // Where the list's own handling of a click, a key or Return kept the row it stood on (a
    // move refused until a value is corrected), the highlight stays on that row: the row
    // highlighted is always the one whose record the window shows.
    void keepHighlightOnCurrentRow();

    // Gives every row the height its wrapped texts need, at least the one the window gave it;
    // soon rather than at once, so that a fit of several columns or a portion of rows is
    // measured once.
    void scheduleRowFit();
    void fitRowHeights();
    void applyMerges();
    void mergeRows(int first, int last);
    void showSortIndicator();

    ListGridModel *m_model;
    GridHeader *m_header;
    // The column the user drags while the mouse holds the header: the first one resized.
    int m_dragged = -1;
    std::unique_ptr<ColumnWidthStore> m_widthStore;
    QSet<int> m_wrapped;
    bool m_oneLine = false;
    bool m_horizontalLines = true;
    bool m_verticalLines = true;
    QTimer *m_rowFit;
    // The rows higher than the window gave them for their wrapped texts, each with the height
    // it was given and the one the fit set: a height the fit did not set is a given one.
    struct GrownRow
    {
        int given;
        int set;
    };
    QHash<QPersistentModelIndex, GrownRow> m_grownRows;
    bool m_headerPressed = false;
    bool m_rowDrag = false;
    int m_dragRow = -1;
    RowAppender m_appendRow;
    bool m_returnMovesOn = true;
};
