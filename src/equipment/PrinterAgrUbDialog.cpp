/*
 * Sets up the print dialog for the equipment list by supplier and passes the printing to
 * AgrUbDrucken with Titel, which has to be set before printing starts.
 */
#include "PrinterAgrUbDialog.h"

#include "FmBldDialog.h"
#include "SupplierPrintouts.h"

namespace {
constexpr PrintDialogKey PrinterAgrUb{"Aggregateübersicht sortiert nach Liferanten drucken", "AgrUBDlg"};
}

TPrinterAgrUbDlg::TPrinterAgrUbDlg(QWidget *parent) : TPrintOptionsDlg(PrinterAgrUb, parent)
{
    setObjectName(QStringLiteral("PrinterAgrUbDlg"));
    // The parent is optional, so its icon is taken only when there is one.
    if (parent)
        setWindowIcon(parent->windowIcon());
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterAgrUbDlg::druckeDokument()
{
    AgrUbDrucken(Titel);
}

QString TPrinterAgrUbDlg::vorschauTitel() const
{
    return QStringLiteral("Aggregateliste sortiert nach Lieferanten");
}
