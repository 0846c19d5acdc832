/*
 * Sets up the print dialog for the supplier services overview and passes the printing to
 * LifDrucken with Titel, which has to be set before printing starts.
 */
#include "PrinterLifDialog.h"

#include "FmBldDialog.h"
#include "SupplierPrintouts.h"

namespace {
constexpr PrintDialogKey PrinterLif{"Leistungsbezüge von Lieferanten drucken", "PrnLifUbs"};
}

TPrinterLifDlg::TPrinterLifDlg(QWidget *parent) : TPrintOptionsDlg(PrinterLif, parent)
{
    setObjectName(QStringLiteral("PrinterLifDlg"));
    // The parent is optional, so its icon is taken only when there is one.
    if (parent)
        setWindowIcon(parent->windowIcon());
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterLifDlg::druckeDokument()
{
    LifDrucken(Titel);
}

QString TPrinterLifDlg::vorschauTitel() const
{
    return QStringLiteral("Leistungsbezüge bei Lieferanten");
}
