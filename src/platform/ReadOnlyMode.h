#pragma once

class QAction;
class QObject;
class QWidget;

// Read-only mode: a window or dialog opened without the edit right of its module writes
// nothing. One rule for all of them, installed once for the application (useReadOnlyMode):
//
// - A module window carries its module number; a modal module dialog carries the number the
//   main window opened it by; any other dialog works for the window that opened it (its
//   parent), and so needs the edit right of every module along that chain. A dialog that
//   writes the data of another module as well (ordering spare parts writes purchase orders)
//   names that module (alsoWrites), and needs its edit right too.
// - A dialog shown without those rights has its save buttons and actions (they say "Sichern"
//   or "Speichern") disabled, and those that write without saving a form (an order placed
//   from a list; marked by `writes`), and they stay so whatever the dialog's own code enables
//   later; a dialog that saves a form has every data control read-only as well, while a
//   dialog that only lists keeps its filters. Either way its caption ends in " (RO)". Module
//   windows apply the same control rule when they are first activated (lockControls) and
//   disable their own commands on top of it.
// - A dialog that writes nothing although it shows fields (print options, a preview, a
//   message box), or only what every user may write (his own column layout), opts out;
//   nothing ever has to opt in.
namespace ReadOnlyMode {

// The module a window works for; 0 for none.
void setModule(QWidget *window, int module);
// The window also writes the data of `module`.
void alsoWrites(QWidget *window, int module);
// The action or button writes to the database.
void writes(QObject *actionOrButton);
// The dialog writes nothing, or only what every user may write: the rule leaves it as it is.
void optOut(QWidget *dialog);

// Whether the user may write from `widget`: he holds the edit right of every module the
// windows from it up to the main window work for or also write.
bool mayWrite(const QWidget *widget);

// Makes every data control below `scope` read-only: fields, spin boxes and texts take no
// input, check boxes, option buttons and choice lists are disabled, lists and grids open no
// editor.
void lockControls(QWidget *scope);

// Disables the save buttons and actions and the marked writing ones of `window`, and keeps
// them disabled; true when there was one.
bool lockCommands(QWidget *window);

} // namespace ReadOnlyMode

// Installs the rule for every dialog of the application.
void useReadOnlyMode();
