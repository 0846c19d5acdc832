#pragma once

#include "PrintOptionsDialog.h"

// "Leistungsbezüge von Lieferanten drucken": prints or previews the supplier services
// overview that its window handed to the print work form.
class TPrinterLifDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterLifDlg(QWidget *parent = nullptr);

    // The list window's caption when printing started.
    QString Titel;

protected:
    void druckeDokument() override;
    QString vorschauTitel() const override;
};
