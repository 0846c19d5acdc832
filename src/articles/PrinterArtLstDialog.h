#pragma once

#include "PrintOptionsDialog.h"

namespace PrintDialogs {
inline constexpr PrintDialogKey PrinterArtLst{"Artikelübersicht und deren Einsatz drucken", "ArtLstDrucken"};
} // namespace PrintDialogs

// The print options of the article usage list: the printer and "Drucken" / "Vorschau" of
// the rows the list copied into the print work grid, titled by the list's mode.
class TPrinterArtLstDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterArtLstDlg(QWidget *parent = nullptr);

    // The mode of the list when the print was asked for.
    int Typ = 0;

    // The dialog's caption for a mode; other modes keep the dialog's own caption.
    static QString caption(int typ);

protected:
    void showEvent(QShowEvent *event) override;
    void druckeDokument() override;
    QString vorschauTitel() const override;
};
