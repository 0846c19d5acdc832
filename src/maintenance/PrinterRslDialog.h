#pragma once

#include "PrintOptionsDialog.h"

// "Rüstliste drucken": prints or previews the material picking list that the picking list
// dialog handed to the print work form.
class TPrinterRslDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterRslDlg(QWidget *parent = nullptr);

protected:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    void showEvent(QShowEvent *event) override;
};
