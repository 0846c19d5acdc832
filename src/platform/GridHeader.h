#pragma once

#include <QHeaderView>
#include <QIcon>

// The fixed header rows of a list grid: one or more rows of captions above the columns,
// cells merged across columns and rows, rows of height 0 that the user does not see.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);

    void setRowCount(int rows);
    int rowCount() const { return int(m_heights.size()); }
    void setRowHeight(int row, int height);
    int rowHeight(int row) const { return m_heights.value(row); }
    void setText(int row, int column, const QString &text);
    QString text(int row, int column) const;
    void setIcon(int row, int column, const QIcon &icon);
    // A cell of its own colour in place of the style's header face; an invalid colour gives
    // the face back.
    void setBackground(int row, int column, const QColor &color);
    QColor background(int row, int column) const { return m_cells.value({row, column}).background; }
    // Joins the cells from (row, column) over rowSpan rows and columnSpan columns; the first
    // cell's text stands for all of them.
    void merge(int row, int column, int rowSpan, int columnSpan);
    void clearMerges();
    struct Span
    {
        int row, column, rowSpan, columnSpan;
    };
    const QList<Span> &merges() const { return m_spans; }
    // The merge that covers the cell, or a 1 x 1 span of the cell itself.
    Span spanAt(int row, int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Cell
    {
        QString text;
        QIcon icon;
        QColor background;
    };
    QList<int> m_heights;
    QHash<QPair<int, int>, Cell> m_cells;
    QList<Span> m_spans;
};
