#pragma once

#include "CounterReadings.h"

#include <QDateTime>
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Takes one reading of an item's counter: the new absolute value, the new delta or both,
// and the day of the reading. The caller sets the current values (-1, or an invalid date,
// where the item has no reading), shows the dialog and, after OK, reads the new values
// back: -1 where a value was not given.
class TZwndatDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TZwndatDlg(QWidget *parent = nullptr);

    QString AgrName;
    double AbsWert = -1;
    double AbsDelta = -1;
    QDateTime AbsDatum;

    // The entered reading for CounterReadings::ZaehlwertSpeichern.
    ZaehlwertEingabe eingabe(int status) const;

    QLineEdit *Ed1;
    QLineEdit *Ed2;
    QLineEdit *Ed3;
    QLabel *P1;
    QLabel *P2;
    QLabel *P3;
    QPushButton *BtnDatum;
    QPushButton *Btnuebernehmen;
    QPushButton *BtanAbbrechen;

    void BtnuebernehmenClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void activate();
    // Keeps the dialog open on the edit with a typing error, its text selected.
    void refuse(QLineEdit *edit);

    QGroupBox *GroupBox1;
    bool m_activated = false;
};
