#pragma once

#include "ThemeIcons.h"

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
// - A command says what it does: it writes (`writes`; the shared builders declare new, save
//   and delete by their icon, commandRole) or only reads, prints or exports (`reads`), whatever
//   its caption says ("Als PDF speichern" reads). A dialog's own button or entry that declares
//   nothing and says it saves ("Sichern", "Speichern") is its save command.
// - A dialog shown without those rights has its writing commands disabled, and they stay so
//   whatever the dialog's own code enables later; a dialog that saves a form has every data
//   control read-only as well, while a dialog that only lists keeps its filters. Either way
//   its caption ends in " (RO)". A module window read without its edit right gets the same
//   rule when it is activated (lockControls, lockCommands): its commands that declare they
//   write are disabled, its reading, printing and exporting ones stay.
//   A menu of the window's menu bar and a context menu opened from it are its commands too.
//   The rule and the window's own code may set a control's state in any order: what the rule
//   locked stays locked, and a control built after a dialog showed is locked as it appears.
// - Keys are commands too: in a window whose commands are locked, a key that a window's own
//   code may give a writing job (Delete, Insert, Backspace, Space in a list, the function
//   keys, Ctrl or Alt with a key other than copying, selecting all, finding or printing) is
//   swallowed before that code sees it, and so is such a key as the shortcut of an action
//   that does not declare it reads. Keys that move, choose, open, leave or search by typing
//   reach the window, and every key reaches a choice of what it shows.
// - A choice of what a window shows (period, year, department, cost centre, supplier, view
//   filter, sort, search) is no data: it stays usable. A control in a tool bar is one; one
//   elsewhere is marked (viewChoice).
// - A dialog that writes nothing although it shows fields (print options, a preview, a
//   message box), or only what every user may write (his own column layout), opts out;
//   so does a module window that only reads: it shows no " (RO)", locks nothing and does not
//   count in the chain of the dialogs opened from it. Nothing ever has to opt in.
namespace ReadOnlyMode {

// The module a window works for; 0 for none.
void setModule(QWidget *window, int module);
// The window also writes the data of `module`.
void alsoWrites(QWidget *window, int module);
// The action or button writes to the database, or into the record the window shows.
void writes(QObject *actionOrButton);
// The action or button only reads, prints or exports, whatever its caption says.
void reads(QObject *actionOrButton);
// The action or button takes the role its icon stands for: new, save and delete write
// wherever they show, and undo has nothing to undo for a reader; print, PDF and export only
// read. Other icons stand for reading and writing commands alike, which declare themselves.
void commandRole(QObject *actionOrButton, Command icon);
// The dialog or window writes nothing, or only what every user may write: the rule leaves it
// as it is.
void optOut(QWidget *dialog);
bool optedOut(const QWidget *window);
// The control chooses what its window shows: the rule leaves it usable.
void viewChoice(QWidget *control);

// Whether the user may write from `widget`: he holds the edit right of every module the
// windows from it up to the main window work for or also write.
bool mayWrite(const QWidget *widget);

// Makes every data control below `scope` but the view choices read-only: fields, spin boxes and texts take no
// input, check boxes, option buttons and choice lists are disabled, lists and grids open no
// editor.
void lockControls(QWidget *scope);

// Disables the writing buttons and actions of `window` and its menus, keeps them disabled,
// and swallows its writing keys from then on; true when there was such a command.
bool lockCommands(QWidget *window);

// Marks the caption of `window` with " (RO)" and keeps the mark whatever caption the window
// gives itself later (a list that names its period once loaded).
void markReadOnly(QWidget *window);

} // namespace ReadOnlyMode

// Installs the rule for every dialog of the application.
void useReadOnlyMode();
