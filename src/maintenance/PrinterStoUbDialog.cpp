/*
 * Prints the fault chart from a copy of the picture held as a member, so the caller's object need
 * not outlive the constructor call.
 */
#include "PrinterStoUbDialog.h"

#include "AusStatDrucken.h"
#include "FmBldDialog.h"

TPrinterStoUbDlg::TPrinterStoUbDlg(const StoStatBild &bild, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::PrinterStoUb, parent), m_bild(bild)
{
    setObjectName(QStringLiteral("PrinterStoUbDlg"));
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterStoUbDlg::druckeDokument()
{
    StoerstatistikGraphikDrucken(m_bild);
}

QString TPrinterStoUbDlg::vorschauTitel() const
{
    return QStringLiteral("Störstatistik drucken");
}
