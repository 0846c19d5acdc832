#pragma once

#include "PrintOptionsDialog.h"
#include "WalDruckListe.h"

#include <QDateTime>

class Db;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Wartungs-/ Störungsrapporte  drucken": the print dialog of the work-order overview. It
// prints the forms of the selected order (work-report form, documentation, blank form) or
// lists of the orders the overview's filters and the chosen status groups select (one line
// per order, the checklist in the standard layout or in a user's template, the forms of every
// listed order). Planned orders whose forms reached the printer become printed; the caller
// reads WalChange and AnzChange afterwards. The caller sets the fields before exec() and,
// in the equipment view, the ids of the orders below the chosen branch into PrnLbDlg->LB0.
class TPrinterWalDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterWalDlg(Db &db, QWidget *parent = nullptr);

    int WalId = -1;
    QString RefNr;
    int WalTyp = 0;
    int AnzTyp = 1;
    int GrpId = -1;
    int MabId = 0;
    int WalPri = 0;
    QString FText;
    QString FMSR;
    QDateTime MinDatum;
    int Typ = 1;
    bool WalChange = false;
    int AnzChange = 0;

    // The number of listed orders.
    int AnzWal = 0;

    QGroupBox *GBEinzel;
    QRadioButton *RB1; // "Aktuelles Wartungsformular drucken"
    QCheckBox *CB0;    // "Maschinennummer einblenden"
    QCheckBox *CB1;    // "Kostenstellenbezeichnung einblenden"
    QCheckBox *CB2;    // "Zählerstände einblenden"
    QRadioButton *RB2; // documentation sheet
    QRadioButton *RB3; // blank form
    QGroupBox *GBListen;
    QLabel *Label2;
    QLineEdit *Edit1;
    QCheckBox *CB10;
    QLabel *Label1;
    QLineEdit *Edit2;
    QLineEdit *EdDrucktitel;
    QCheckBox *CB11;
    QCheckBox *CB12;
    QCheckBox *CB13;
    QRadioButton *RB4; // one line per order
    QRadioButton *RB5; // checklist
    QComboBox *CBVorlage;
    QRadioButton *RB6; // the forms of every listed order

    void LadeWartungen();
    // What the choices read: the dialog's fields and boxes.
    WalDruckAuswahl auswahl() const;

protected:
    void showEvent(QShowEvent *event) override;
    void accept() override;
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    void FormActivate();
    void einzelClick(QRadioButton *rb);
    void listeClick();
    void statusClick(QCheckBox *box);
    void buttonsFolgen();
    // The chosen template can be read; a damaged one is reported and nothing is printed.
    bool vorlageBereit();
    QString statusText() const;
    QString erledigtAbText() const;

    Db &m_db;
    bool m_initLaeuft = true;
    bool m_aktiviert = false;
    QList<int> m_gegeben;
    QList<int> m_zuMarkieren;
};
