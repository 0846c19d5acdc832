#pragma once

class QDialog;
class QPushButton;
class QString;
class QWidget;
class TPrnAuswahl;

// The lower part that every print-options dialog shares: the printer frame, prepared with the
// dialog's settings key, and the buttons "Drucken", "Vorschau" and "Abbrechen" (which closes
// with Cancel). The dialog is laid out at its fixed size with `choices`, if any, above them.
struct PrintOptionsParts
{
    TPrnAuswahl *frame;
    QPushButton *drucken;
    QPushButton *vorschau;
    QPushButton *abbrechen;
};
PrintOptionsParts layOutPrintOptions(QDialog *dialog, QWidget *choices, const QString &settingsKey);
