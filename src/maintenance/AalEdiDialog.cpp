/*
 * Builds the work-instruction editor inside the shared dialog, which receives the frame before the
 * typed pointer is taken.
 */
#include "AalEdiDialog.h"

#include "EdiAalFrame.h"

TAalEdiDlg::TAalEdiDlg(QWidget *parent)
    : WorkOrderDialog(new TEdiAalFrm,
                      {"AalEdiDlg", QStringLiteral("Arbeitsanweisung"), QStringLiteral("Speichern"),
                       QSize(741, 575)}, parent),
      EdiAalFrm1(static_cast<TEdiAalFrm *>(frame()))
{
}
