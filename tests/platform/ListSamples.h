#pragma once

// Lists and rows the platform tests share: an article list's columns, a list grid or a plain
// table as a window gives it, and a model that notes how far a view read.

#include "ListGrid.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <memory>

inline QList<GridColumn> articleColumns()
{
    return {
        {.caption = "Typ", .width = 40, .kind = CellKind::Image, .sort = SortStyle::Number},
        {.caption = "Bezeichnung", .width = 200, .key = "ART_BEZEICHNUNG"},
        {.caption = "Bestand", .width = 80, .key = "LAG_BESTAND", .sort = SortStyle::Number,
         .alignment = Qt::AlignRight, .decimals = 2},
        {.caption = "Datum", .width = 90, .sort = SortStyle::Date},
        {.caption = "Id", .hidden = true},
    };
}

// Lets the lists fit their columns and rows, which they do soon after a change rather than at once.
inline void settle()
{
    QTest::qWait(100);
}

// A list grid or a picker's plain table with the captions, rows and widths a window gives it.
inline std::unique_ptr<QTableView> listOf(bool grid, const QStringList &captions, const QList<QStringList> &rows,
                                          const QList<int> &given)
{
    std::unique_ptr<QTableView> view;
    if (grid) {
        auto list = std::make_unique<ListGrid>();
        QList<GridColumn> columns;
        for (int c = 0; c < captions.size(); ++c)
            columns << GridColumn{.caption = captions[c], .width = given[c]};
        list->setColumns(columns);
        QList<GridRow> gridRows;
        for (const QStringList &row : rows) {
            GridRow r;
            for (const QString &cell : row)
                r.cells << cell;
            gridRows << r;
        }
        list->setRows(gridRows);
        view = std::move(list);
    } else {
        auto table = std::make_unique<QTableWidget>(int(rows.size()), int(captions.size()));
        table->setHorizontalHeaderLabels(captions);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < captions.size(); ++c)
                table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
        for (int c = 0; c < captions.size(); ++c)
            table->setColumnWidth(c, given[c]);
        view = std::move(table);
    }
    return view;
}

// Rows of names that note the farthest row whose text a view asked for.
class FarthestRowRead : public QAbstractTableModel
{
public:
    explicit FarthestRowRead(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        farthest = std::max(farthest, index.row());
        return QStringLiteral("Pumpe %1 Halle %2%3").arg(index.row()).arg(index.column()).arg(m_longer.value(index.row()));
    }
    // Gives a row a longer name in every column.
    void lengthen(int row)
    {
        m_longer.insert(row, QStringLiteral(" mit Vorlauf, Rücklauf und Ausdehnungsgefäß"));
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    mutable int farthest = -1;

private:
    int m_rows;
    QHash<int, QString> m_longer;
};
