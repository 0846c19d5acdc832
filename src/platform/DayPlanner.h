#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QMimeData;

// A column of the planner: one person.
struct PlannerResource
{
    int id = 0;
    QString name;
};

// One entry of the day. Background entries (absences) colour the cells they cover and show
// their caption in the first of them; the others are drawn as blocks with caption and text.
struct PlannerItem
{
    int id = 0;
    int resourceId = 0;
    QDateTime start;
    QDateTime end;
    QString caption;
    QString text;
    QColor color;
    bool background = false;
    QVariant data; // what the owner needs to act on the item
};

// The place under the mouse: a resource's half-hour cell.
struct PlannerCell
{
    int resourceId = 0;
    int row = 0;
};

// A one-day planner: one column per resource, 48 half-hour rows with a time scale on the
// left and the resources' names on top, both staying in view while the day scrolls. Rows
// of the working hours are drawn in the active colour, the others in the inactive one.
// Only the visible cells and entries are painted, so fifty columns scroll as smoothly as
// five. Entries are read-only; the planner accepts drops of one MIME type onto a cell.
class DayPlanner : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int Rows = 48;

    explicit DayPlanner(QWidget *parent = nullptr);

    void setDay(const QDate &day);
    QDate day() const { return m_day; }
    void setResources(const QList<PlannerResource> &resources);
    const QList<PlannerResource> &resources() const { return m_resources; }
    void setItems(const QList<PlannerItem> &items);
    const QList<PlannerItem> &items() const { return m_items; }

    void setActiveRows(int first, int last);
    int firstActiveRow() const { return m_firstActive; }
    int lastActiveRow() const { return m_lastActive; }
    void setColors(const QColor &active, const QColor &inactive, const QColor &captionBackground);
    void setRowHeight(int height);
    void setColumnWidth(int width);
    int columnWidth() const { return m_columnWidth; }
    // Makes every column as wide as the longest resource name, so that as many people as the
    // width allows show side by side and each name stays whole.
    void fitColumnsToNames();
    // Two whole columns side by side beside the time scale (one for a team of one), so that a
    // drop onto the next person needs no sideways scrolling first: a layout gives the planner
    // no less.
    QSize minimumSizeHint() const override;

    // The top row in view; scrolling makes `row` the top row as far as the day allows.
    int topRow() const;
    void scrollToRow(int row);

    // The colour a cell shows: the latest background entry covering it, else the colour
    // of its row.
    QColor cellColor(int resourceId, int row) const;
    QDateTime cellStart(int row) const;
    // The cell or entry at a point of the viewport.
    std::optional<PlannerCell> cellAt(const QPoint &pos) const;
    const PlannerItem *itemAt(const QPoint &pos) const;
    // The rectangle of a cell in the viewport; empty when the resource is not shown.
    QRect cellRect(const PlannerCell &cell) const;
    // The row at whose top a background entry names itself: its first row, or the first row
    // in view when that one is scrolled away, so that a long absence always says what it is.
    int captionRow(const PlannerItem &item) const;

    // The selected entry (not a background one); -1 none.
    int selectedItem() const { return m_selected; }
    void setSelectedItem(int id);

    // Drops of this MIME type are accepted onto cells; nothing is accepted while empty.
    void setDropMimeType(const QString &type) { m_dropType = type; }

signals:
    void dropped(const PlannerCell &cell, const QMimeData *data);
    void selectionChanged(int itemId);
    void itemContextMenu(int itemId, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Block
    {
        int item = 0; // index into m_items
        int lane = 0;
        int lanes = 1;
        int firstRow = 0;
        double top = 0; // in rows from midnight
        double bottom = 0;
    };
    void layoutBlocks();
    void updateScrollBars();
    int headerHeight() const;
    int scaleWidth() const;
    int columnOf(int resourceId) const;
    QRect blockRect(const Block &b, int column) const;
    bool acceptsDrag(const QMimeData *data) const;

    QDate m_day;
    QList<PlannerResource> m_resources;
    QHash<int, int> m_columnOf;
    QList<PlannerItem> m_items;
    QHash<int, QList<Block>> m_blocksOf; // resource -> its foreground blocks
    QHash<int, QList<int>> m_backgroundOf; // resource -> its background items
    int m_firstActive = 12;
    int m_lastActive = 36;
    QColor m_active;
    QColor m_inactive;
    QColor m_captionBackground;
    int m_rowHeight = 22;
    int m_columnWidth = 140;
    int m_selected = -1;
    QString m_dropType;
    std::optional<PlannerCell> m_dropCell;
};
