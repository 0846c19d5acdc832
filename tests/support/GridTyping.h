#pragma once

#include "ListGrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

// The editor a grid has open on a cell, or nullptr.
inline QLineEdit *cellEditor(const ListGrid &grid, int row, int column)
{
    return qobject_cast<QLineEdit *>(grid.indexWidget(grid.model()->index(row, column)));
}

// Types into a grid cell as a user does: a click on the cell, then the text, whose first key
// opens the cell's editor with the shown text selected so that the typing replaces it. The
// editor, still open, or nullptr when the cell opened none (or the text is empty). Key
// events carry ASCII text only.
inline QLineEdit *typeIntoOpenCell(ListGrid &grid, int row, int column, const QString &text)
{
    const QModelIndex index = grid.model()->index(row, column);
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    if (grid.currentIndex() != index || text.isEmpty())
        return nullptr;
    QTest::keyClicks(&grid, text.left(1));
    QLineEdit *editor = cellEditor(grid, row, column);
    if (editor)
        QTest::keyClicks(editor, text.mid(1));
    return editor;
}

// As typeIntoOpenCell, and Return to take the text. False when the cell opened no editor.
inline bool typeIntoCell(ListGrid &grid, int row, int column, const QString &text)
{
    QLineEdit *editor = typeIntoOpenCell(grid, row, column, text);
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate takes the text once the key is handled.
    QCoreApplication::processEvents();
    return true;
}
