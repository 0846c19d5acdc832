#pragma once

#include "PrintOptionsDialog.h"

class Db;
class QCheckBox;
class QRadioButton;

// "Drucken Wartungsdokument Referenz : ...": prints the work order of a work-order editor,
// either as its documentation sheet or as its work-report form. The editor sets RefNr,
// WalId and WalStatus before exec(). Printing from here never changes the work order's state.
class TPrinterWdoDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterWdoDlg(Db &db, QWidget *parent = nullptr);

    QString RefNr;
    int WalId = 0;
    int WalStatus = 0;

    QRadioButton *RB0; // "Wartungsdokumentation"
    QRadioButton *RB1; // "Wartungsrapport"
    QCheckBox *CB0;    // "Maschinennummer einblenden"
    QCheckBox *CB1;    // "Kostenstellenbezeichnung einblenden"
    QCheckBox *CB2;    // "Zählerstände einblenden"

protected:
    void showEvent(QShowEvent *event) override;
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    Db &m_db;
};
