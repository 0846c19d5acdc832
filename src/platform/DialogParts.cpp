/*
 * Builds small dialog widgets owned by the parent passed in, and caps an edit's length at its
 * column's size.
 */
#include "DialogParts.h"

#include "CachedDataset.h"

QFrame *ruleLine(QWidget *parent, const QString &colour)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1; background: %1;").arg(colour));
    line->setFixedHeight(2);
    return line;
}

QLineEdit *readOnlyField(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // The field rule draws it in the read-only colour.
    edit->setReadOnly(true);
    return edit;
}

void limitToColumn(QLineEdit *edit, CachedDataset &ds, const QString &column)
{
    // A size of zero or less sets no cap: the edit keeps its limit.
    if (const int size = ds.fieldSize(column); size > 0)
        edit->setMaxLength(size);
}
