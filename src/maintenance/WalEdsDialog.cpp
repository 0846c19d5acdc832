/*
 * Hands a new single-page frame to WorkOrderDialog and keeps a typed pointer to that same frame.
 */
#include "WalEdsDialog.h"

#include "EdiWasFrame.h"

TWalEdsDlg::TWalEdsDlg(QWidget *parent)
    : WorkOrderDialog(new TEdiWasFrm,
                      {"WalEdsDlg", QStringLiteral("Wartungen"), QStringLiteral("Sichern"),
                       QSize(1010, 831)}, parent),
      EdiWasFrm1(static_cast<TEdiWasFrm *>(frame()))
{
}
