#pragma once

#include <QObject>

class GridHeader;
class QTableView;

// Keeps the first columns of a table in sight while the others scroll sideways: a second
// view of the same model and selection lies over the table's left edge and shows only
// those columns, with a header of its own.
class FrozenColumns : public QObject
{
    Q_OBJECT
public:
    explicit FrozenColumns(QTableView *view);

    // The number of columns that stay in sight; 0 removes the overlay.
    void setCount(int columns);
    int count() const { return m_count; }
    GridHeader &header() const { return *m_header; }
    QTableView *overlay() const { return m_overlay; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateGeometry();
    int frozenWidth() const;

    QTableView *m_view;
    QTableView *m_overlay;
    GridHeader *m_header;
    int m_count = 0;
};
