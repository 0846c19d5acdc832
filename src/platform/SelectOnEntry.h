#pragma once

class QLineEdit;

// A field the program has just filled selects its text when the user next enters it, by a
// click or by Tab, so that typing replaces the proposed value instead of adding to it. Only
// that next entry: afterwards the field behaves as any other.
void selectOnNextEntry(QLineEdit *edit);
