#pragma once

#include "DayPlanner.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <optional>

// A day of a row of the month planner; day from 1.
struct MonthCell
{
    int row = -1;
    int day = 0;
    bool operator==(const MonthCell &) const = default;
};

// Where an item lies in the month: its first day cell and the cell after its last day,
// counted from 0.
struct DaySpan
{
    int begin = 0;
    int end = 0;
    bool overlaps(const DaySpan &o) const { return begin < o.end && o.begin < end; }
};

// A month planner: one row per resource, one column per day of the month, with the
// resources' names on the left and the days on top, both staying in view while the month
// scrolls. Items are bars over the days they touch; overlapping items share the row in
// lanes. Background items are drawn hatched over the whole cell height. Only the visible
// rows are painted, so a hundred rows scroll as smoothly as ten. While editable the user
// moves an item to other days or another row by dragging it and changes its first or last
// day by dragging its left or right edge; the planner only reports the change.
class MonthPlanner : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit MonthPlanner(QWidget *parent = nullptr);

    void setMonth(int year, int month);
    int year() const { return m_year; }
    int month() const { return m_month; }
    int dayCount() const;
    QDate firstDay() const { return QDate(m_year, m_month, 1); }

    // The rows, top to bottom; a row's resource id is what items name.
    void setResources(const QList<PlannerResource> &resources);
    const QList<PlannerResource> &resources() const { return m_resources; }
    int rowOf(int resourceId) const { return m_rowOf.value(resourceId, -1); }
    void setItems(const QList<PlannerItem> &items);
    const QList<PlannerItem> &items() const { return m_items; }
    const PlannerItem *item(int id) const;

    // The caption above the names.
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The background of every cell of a day column (holidays); cleared by an empty map.
    void setDayBackgrounds(const QHash<int, QColor> &colors);
    QColor cellBackground(int row, int day) const;
    // Band colours of weekdays, Saturdays and Sundays, and of names and day heads.
    void setColors(const QColor &weekday, const QColor &saturday, const QColor &sunday, const QColor &header);
    QColor weekdayColor() const { return m_weekday; }
    QColor saturdayColor() const { return m_saturday; }
    QColor sundayColor() const { return m_sunday; }
    QColor headerColor() const { return m_header; }

    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }

    // The days of the month an item covers (an end at midnight leaves its day out);
    // nullopt when it lies outside the month.
    std::optional<DaySpan> daySpan(const PlannerItem &item) const;
    // The items of a row that show in the month, in the order they were given.
    QList<const PlannerItem *> itemsOfRow(int row) const;
    // How many items of its row (itself included) overlap the item's days.
    int conflicts(const PlannerItem &item) const;

    std::optional<MonthCell> selectedCell() const { return m_cell; }
    void selectCell(const MonthCell &cell);
    int selectedItem() const { return m_selected; }
    void setSelectedItem(int id);

    int rowHeight() const { return m_rowHeight; }
    int topRow() const;
    void scrollToRow(int row);
    QRect cellRect(const MonthCell &cell) const;
    // The item's rectangle in the viewport; empty when it does not show.
    QRect itemRect(int id) const;
    std::optional<MonthCell> cellAt(const QPoint &pos) const;
    const PlannerItem *itemAt(const QPoint &pos) const;

signals:
    void selectionChanged(int itemId);
    void itemDoubleClicked(int itemId);
    void cellContextMenu(const MonthCell &cell, const QPoint &globalPos);
    void itemContextMenu(int itemId, const QPoint &globalPos);
    // The user moved or resized an item.
    void itemChanged(int itemId, int resourceId, const QDateTime &start, const QDateTime &end);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Lane
    {
        int lane = 0;
        int lanes = 1;
    };
    enum class Drag { None, Move, Left, Right };
    void layoutLanes();
    void updateScrollBars();
    int headerHeight() const;
    int nameWidth() const;
    int dayWidth() const;
    QRect spanRect(int row, const DaySpan &span, const Lane &lane, bool background) const;
    QColor bandColor(int day) const;

    int m_year;
    int m_month;
    QList<PlannerResource> m_resources;
    QHash<int, int> m_rowOf;
    QList<PlannerItem> m_items;
    QHash<int, int> m_indexOf;           // item id -> index into m_items
    QList<std::optional<DaySpan>> m_spanOf; // by index
    QList<QList<int>> m_rowItems;        // by row: indices of the items that show in the month
    QHash<int, Lane> m_laneOf;           // item id -> lane
    QHash<int, QColor> m_dayBackground;
    QString m_title;
    QColor m_weekday;
    QColor m_saturday;
    QColor m_sunday;
    QColor m_header;
    bool m_editable = false;
    int m_rowHeight = 26;
    int m_selected = -1;
    std::optional<MonthCell> m_cell;

    Drag m_drag = Drag::None;
    int m_dragItem = -1;
    MonthCell m_dragFrom;
    MonthCell m_dragTo;
};
