#pragma once

#include "PrintOptionsDialog.h"

// "Aggregateübersicht sortiert nach Liferanten drucken": prints or previews the equipment
// list by supplier that its window handed to the print work form.
class TPrinterAgrUbDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterAgrUbDlg(QWidget *parent = nullptr);

    // The list window's caption when printing started.
    QString Titel;

protected:
    void druckeDokument() override;
    QString vorschauTitel() const override;
};
