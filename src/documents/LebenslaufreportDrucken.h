#pragma once

#include "PrintOptionsDialog.h"

#include <QString>

class Db;

// The life-record report on landscape pages, as the report window hands it over in
// PrnLbDlg->SgDat: row 0 the column titles, row 1 the field codes, row 2 the widths in
// millimetres, the entries from row 3; column 0 the origin image, column 1 the status image
// (image numbers, empty for none). Number columns (codes 7 to 10) are summed at the end.
void LebenslaufreportDrucken(const QString &Titel, int TGroesse, int GGroesse, bool TFett, bool GFett);

// "Lebenslaufreport drucken": the printer for the life-record report.
class TPrinterAgrRepDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterAgrRepDlg(QWidget *parent = nullptr);

    QString Titel;
    bool TFett = true;
    bool GFett = false;
    int TGroesse = 8;
    int GGroesse = 8;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
};
