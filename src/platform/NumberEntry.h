#pragma once

#include <QString>

class QWidget;

// How the program's number fields take the user's typing, in every window and dialog:
//
// - Every spin box reads what is typed into it by the one number reader (NumberInput), with
//   the range its window gave it, else the range of its own limits, named by its label.
// - A number field (a line edit or list cell with a NumberInput, a spin box) whose text its
//   range refuses keeps the focus and its text: Tab, Return, a click elsewhere in its window
//   and a shortcut are refused with the range's message at the field, so that neither a save
//   nor another field takes over while the field shows a value the window will not store.
//   Escape and the window's cancel button still leave.
void useNumberEntryRules();

// The name a field is known by: the text of the label that names it, without its colon.
QString fieldLabel(const QWidget *field);
// The text of the label the window shows for the field (its buddy, its row's label in a form
// or grid, or the label before it on its line), without its colon; empty where it has none,
// and for a list's cell, which its column names.
QString shownLabel(const QWidget *field);
