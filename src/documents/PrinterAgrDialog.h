#pragma once

#include "AggregatdatenDrucken.h"
#include "PrintOptionsDialog.h"

#include <QList>

class Db;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Aggregatedaten drucken": the data sheets of the equipment window's current item or of
// the branch below it, with the sections, the two date ranges and the form of the life
// record. The window sets Nummer, AgrId and Aggregate before exec().
class TPrinterAgrDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterAgrDlg(Db &db, QWidget *parent = nullptr);

    // The window's tab when the dialog was opened (0 "Grunddaten" ... 6 "Dokumentation").
    int Nummer = 0;
    // The item of a single-item print; 0 for a branch.
    int AgrId = 0;
    // The items to print in tree order, the chosen item first.
    QList<int> Aggregate;

    QCheckBox *CB0, *CB1, *CB2, *CB3, *CB4, *CB5;
    QLineEdit *Ed1, *Ed2, *Ed3, *Ed4;
    QRadioButton *RB0, *RB1, *RB2, *RB4, *RB8;

    // The options of the sheets as the controls stand, with the defaults for empty or
    // unreadable dates.
    AgrDruckOptionen optionen() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    void zaehlerDaten();
    void lebenslaufDaten();

    Db &m_db;
};

