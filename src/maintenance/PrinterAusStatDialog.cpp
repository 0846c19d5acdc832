/*
 * Prints the effort chart from the dialog's own copy of the picture, taken at construction, with
 * no extra choices offered above the base dialog's print options.
 */
#include "PrinterAusStatDialog.h"

#include "AusStatDrucken.h"
#include "FmBldDialog.h"

TPrinterAusStatDlg::TPrinterAusStatDlg(const AusStatBild &bild, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::PrinterAusStat, parent), m_bild(bild)
{
    setObjectName(QStringLiteral("PrinterAusStatDlg"));
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterAusStatDlg::druckeDokument()
{
    AufwendungenGraphikDrucken(m_bild);
}

QString TPrinterAusStatDlg::vorschauTitel() const
{
    return QStringLiteral("Auslastungsplanung drucken");
}
