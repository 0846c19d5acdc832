#pragma once

class QAbstractButton;
class QDialog;

// What a push button of a dialog stands for, read from its role in a button box or from
// its caption: saving or confirming, leaving without saving, or anything else.
enum class DialogButtonRole { Save, Cancel, Other };
DialogButtonRole dialogButtonRole(const QAbstractButton *button);

// Return in a dialog's fields triggers its save or OK button and never its cancel button:
// a cancel button is never the default, and the first save button is, unless the dialog
// chose its default itself. A button that has the keyboard focus still takes Return.
void arrangeDialogButtons(QDialog *dialog);

// A dialog that saves or books only by its button: Return ends the edit of a field or a
// list's cell and never presses a button the user does not stand on.
void bookOnlyByButton(QDialog *dialog);

// A dialog that has not chosen the widget that takes the keys gets its first field (or,
// without one, its first widget that takes the keyboard) before it shows: keys typed while
// the window system is still bringing it up then reach that field and are not lost.
void focusBeforeShow(QDialog *dialog);

// Arranges the buttons and the focus of every dialog of the application when it is shown,
// and keeps it whole on the screen (keepOnScreen); a modal dialog that closes has the windows
// behind it draw its place again at once, before the command that opened it goes on.
void useDialogDefaults();
