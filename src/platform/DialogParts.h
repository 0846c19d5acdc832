#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QString>

class CachedDataset;

// Small parts that dialogs share, so that they look alike.

// A horizontal line two pixels high in `colour` ("#RRGGBB"), between the blocks of a dialog.
QFrame *ruleLine(QWidget *parent, const QString &colour);

// A field that shows a value the user cannot edit, on the light blue of read-only entries.
QLineEdit *readOnlyField(QWidget *parent);

// An edit bound to a text column takes at most as many characters as the column holds, so
// that what the user typed is never refused for its length when saved.
void limitToColumn(QLineEdit *edit, CachedDataset &ds, const QString &column);
