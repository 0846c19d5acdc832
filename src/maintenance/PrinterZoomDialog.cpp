/*
 * Prints the chart picture it received at construction, of which it keeps its own copy; there is
 * nothing to choose, so setChoices gets a null pointer.
 */
#include "PrinterZoomDialog.h"

#include "FmBldDialog.h"
#include "ZoomDrucken.h"

TPrinterZoomDlg::TPrinterZoomDlg(const DashboardBild &bild, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::PrinterZoom, parent), m_bild(bild)
{
    setObjectName(QStringLiteral("PrinterZoomDlg"));
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterZoomDlg::druckeDokument()
{
    GraphikDrucken(m_bild);
}

QString TPrinterZoomDlg::vorschauTitel() const
{
    return QStringLiteral("Graphik");
}
