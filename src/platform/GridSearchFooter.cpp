/*
 * Searches the texts of a grid and moves its current row from match to match, or selects all
 * matches. Each button press collects the matching rows afresh through matchingRows, so no result
 * is kept that a changed grid or search text could make stale. showMatch and markAll then act on
 * that list and write the position and the total into the label.
 */
#include "GridSearchFooter.h"

#include "ListGrid.h"
#include "ReadOnlyMode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GridSearchFooter::GridSearchFooter(ListGrid *grid, const Hints &hints, QWidget *parent)
    : QWidget(parent), m_grid(grid)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EdSuche"));
    ReadOnlyMode::viewChoice(m_edit);
    auto *vor = new QPushButton(QStringLiteral("Vorwärts"), this);
    vor->setToolTip(hints.vorwaerts);
    auto *zurueck = new QPushButton(QStringLiteral("Rückwärts"), this);
    zurueck->setToolTip(hints.rueckwaerts);
    auto *markieren = new QPushButton(QStringLiteral("Markieren"), this);
    markieren->setToolTip(hints.markieren);
    m_result = new QLabel(this);
    connect(vor, &QPushButton::clicked, this, &GridSearchFooter::forward);
    connect(zurueck, &QPushButton::clicked, this, &GridSearchFooter::backward);
    connect(markieren, &QPushButton::clicked, this, &GridSearchFooter::markAll);
    connect(m_edit, &QLineEdit::returnPressed, this, &GridSearchFooter::forward);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(vor);
    layout->addWidget(zurueck);
    layout->addWidget(markieren);
    layout->addWidget(m_result);
}

QList<int> GridSearchFooter::matchingRows() const
{
    QList<int> rows;
    const QString wanted = m_edit->text().trimmed();
    if (wanted.isEmpty())
        return rows;
    // Rows still to be read would be missing from the matches and their count. An empty search
    // text has returned before this and so does not cause the read.
    m_grid->readAll();
    QList<int> columns;
    for (int c = 0; c < m_grid->rows().columnCount(); ++c)
        if (!m_grid->column(c).hidden && m_grid->column(c).kind == CellKind::Text)
            columns << c;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c : columns)
            if (m_grid->text(r, c).contains(wanted, Qt::CaseInsensitive)) {
                rows << r;
                // One hit is enough: each row is listed once, in ascending order, which showMatch
                // relies on.
                break;
            }
    return rows;
}

// Finds the nearest match beyond the current row and wraps around at the ends. With matches 2, 5
// and 9 and current row 5, a step forward goes to 9, "(3 of 3)"; the next finds nothing greater,
// keeps the preset at = 0 and goes to 2, "(1 of 3)".
void GridSearchFooter::showMatch(int step)
{
    const QList<int> rows = matchingRows();
    if (rows.isEmpty()) {
        m_result->setText(QStringLiteral("(0 of 0)"));
        return;
    }
    const int current = m_grid->currentRow();
    int at = step > 0 ? 0 : int(rows.size()) - 1;
    for (int i = 0; i < rows.size(); ++i) {
        const int k = step > 0 ? i : int(rows.size()) - 1 - i;
        if (step > 0 ? rows[k] > current : rows[k] < current) {
            at = k;
            break;
        }
    }
    m_grid->setCurrentRow(rows[at]);
    m_result->setText(QString("(%1 of %2)").arg(at + 1).arg(rows.size()));
}

void GridSearchFooter::markAll()
{
    const QList<int> rows = matchingRows();
    const auto mode = m_grid->selectionMode();
    // In this mode each selectRow leaves the other marked rows selected. The grid's own mode
    // returns afterwards.
    m_grid->setSelectionMode(QAbstractItemView::MultiSelection);
    m_grid->clearSelection();
    for (int r : rows)
        m_grid->selectRow(r);
    m_grid->setSelectionMode(mode);
    m_result->setText(QString("(%1 of %1)").arg(rows.size()));
}
