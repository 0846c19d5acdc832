#pragma once

#include "PrintOptionsDialog.h"

class Db;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

// What the two order print dialogs share: the order as fax or as mail (the mail only for an
// open order with an address), the supplier's contact copy of the order, edited in the
// order dataset and saved before the order leaves, dropped when the dialog closes without
// OK. A dialog that closes with OK has sent the order.
class OrderPrintDialog : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    int BstId = 0;
    int Status = 0;

    QRadioButton *RBFax;
    QRadioButton *RBMail;
    QLineEdit *EFiName;
    QLineEdit *EFiAbteilung;
    QLineEdit *EFiTel;
    QLineEdit *EFiFax;
    QLineEdit *EFiEMail;

    void done(int result) override;

protected:
    OrderPrintDialog(const PrintDialogKey &key, Db &db, QWidget *parent);

    // Lays out `optionen` above the fax/mail choice and the supplier's fields.
    void aufbauen(QWidget *optionen);
    void showEvent(QShowEvent *event) override;
    // Saves the order's pending changes; false when that failed.
    bool bestellungSichern();
    // "Drucken" and "Vorschau" of the order.
    virtual void drucken() = 0;
    virtual void vorschau() = 0;
    // Whether the buttons may print at all (the template order needs its template).
    virtual bool druckbar() const { return true; }
    void knoepfeSetzen();

    Db &m_db;

private:
    void mailPruefen();
    bool m_aktiviert = false;
};

// "Bestellung drucken" of the standard order form: the order letter by fax, or the order
// as a mail.
class TPrinterBstDlg : public OrderPrintDialog
{
    Q_OBJECT
public:
    TPrinterBstDlg(Db &db, QWidget *parent = nullptr);

protected:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    void drucken() override;
    void vorschau() override;
};
