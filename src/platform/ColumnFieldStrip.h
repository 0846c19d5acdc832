#pragma once

#include <QWidget>

class QTableView;

// A strip of fields under a list, each field standing under its column whatever width the
// column is given and however far the list is scrolled sideways (a filter under each column,
// a count under the check boxes). Placed in the layout right below the list.
class ColumnFieldStrip : public QWidget
{
public:
    explicit ColumnFieldStrip(QTableView *view, QWidget *parent = nullptr);

    // The field takes column's place and width; it becomes a child of the strip.
    void addField(int column, QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void place();

    QTableView *m_view;
    QList<QPair<int, QWidget *>> m_fields;
};
