#pragma once

#include <QWidget>

class ListGrid;
class QLabel;
class QLineEdit;

// The search footer under a list grid: a search text with "Vorwärts", "Rückwärts" and
// "Markieren" over the texts of the grid's visible text columns, and where the shown match
// stands among all matches. It searches when a button is pressed, not while typing.
class GridSearchFooter : public QWidget
{
    Q_OBJECT
public:
    struct Hints
    {
        QString vorwaerts;
        QString rueckwaerts;
        QString markieren;
    };
    GridSearchFooter(ListGrid *grid, const Hints &hints, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QLabel *result() const { return m_result; }

    // The rows whose visible text cells contain the search text, any letter case.
    QList<int> matchingRows() const;
    void forward() { showMatch(1); }
    void backward() { showMatch(-1); }
    // Selects every matching row.
    void markAll();

private:
    void showMatch(int step);

    ListGrid *m_grid;
    QLineEdit *m_edit;
    QLabel *m_result;
};
