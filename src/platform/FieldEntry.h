#pragma once

class QDateTimeEdit;
class QWidget;

// How the program's one-line fields take the user's typing, in every window and dialog:
//
// - A field that shows a value the program put there (a proposed name, a number, a date, a
//   reading, a quantity) selects it when the user enters the field, by a click, Tab or a
//   shortcut, so that typing replaces the value instead of adding to it. A number, a date and
//   a time are selected at every entry, also where the user typed them; a text the user typed
//   himself stays as it is: entering it again places the cursor where he clicks. A click into
//   the field the user is in places the cursor there, and coming back from another window to
//   what he typed he finds the cursor he left.
// - A date field takes a whole typed date wherever the cursor stands: the digits and dots
//   typed make up the new date, read by the one date rule (DateText) when it is whole or when
//   the field is left; a text that is no date is refused at the field with W-50 as every
//   date field refuses it, and stays there as typed with the focus (Escape gives the shown
//   date back). A time field (hours and minutes) takes a whole typed time the same way, its
//   digits and a colon.
//
// - A one-line field the user is not in shows the start of its text, read-only ones too, so
//   that a name wider than the field shows its beginning.
//
// - A read-only field (a one-line field, spin box or text field) is drawn in the read-only
//   colour, so that the user sees it takes no typing; made editable it gets the window colour
//   back. A field its window gives a background of its own keeps it.
//
// - A one-line field takes at most SearchText::MaxLength characters, or the fewer its column
//   holds: whatever the user types or pastes stands as a search, and the data layer binds it
//   (a list's cell takes what its column holds).
//
// Fields inside lists (a grid's cell editor) follow the list's own rule.
void useFieldEntryRules();

// Whether the field takes part in the rules above: an editable one-line field, spin box or
// date field that is no part of a list or another field.
bool takesFieldEntryRules(const QWidget *field);

// Whether the field is a date field whose typed dates the rules above take whole.
bool isDateField(const QDateTimeEdit *field);

// Whether the field is a date field that holds a text being typed, not yet taken.
bool typingDate(const QWidget *field);

// Leaving a date field that holds a typed text: the date is taken when the text is one; a
// text that is no date is refused with W-50 at the field, which keeps the text and the focus,
// and then true.
bool refusesTypedDate(QWidget *field);
