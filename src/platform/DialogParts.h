#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QString>

// Small parts that dialogs share, so that they look alike.

// A horizontal line two pixels high in `colour` ("#RRGGBB"), between the blocks of a dialog.
QFrame *ruleLine(QWidget *parent, const QString &colour);

// A field that shows a value the user cannot edit, on the light blue of read-only entries.
QLineEdit *readOnlyField(QWidget *parent);
