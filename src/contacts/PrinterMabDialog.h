#pragma once

#include <QDialog>

class Db;
class QCheckBox;
class QPushButton;
class TPrnAuswahl;

// "Mitarbeiterdaten / Kostenstellen drucken": which lists of the organisation are printed
// (staff by department, hourly rates, cost centres), and the printer. The organisation
// window sets AnzTyp before showing it.
class TPrinterMabDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPrinterMabDlg(Db &db, QWidget *parent = nullptr);

    // The organisation window's view: 0 all, 1 staff only, 2 rates and cost centres only.
    int AnzTyp = 0;

    QCheckBox *CB0; // staff list
    QCheckBox *CB1; // hourly rates
    QCheckBox *CB2; // cost centres
    QCheckBox *CB3; // a page per department
    QCheckBox *CB4; // leave out staff without time capture
    QPushButton *BtnDrucken;
    QPushButton *BtnVorschau;
    QPushButton *BtnAbbrechen;
    TPrnAuswahl *PrnAuswahl1;

    void BtnDruckenClick();
    void BtnVorschauClick();
    void CB4Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void drucken();

    Db &m_db;
};
