/*
 * Hands a new editor frame to WorkOrderDialog and keeps a typed pointer to that same frame.
 */
#include "WalEdiDialog.h"

#include "EdiWalFrame.h"

TWalEdiDlg::TWalEdiDlg(QWidget *parent)
    : WorkOrderDialog(new TEdiWalFrm,
                      {"WalEdiDlg", QStringLiteral("Wartungen"), QStringLiteral("Sichern"),
                       QSize(879, 896)}, parent),
      EdiWalFrm1(static_cast<TEdiWalFrm *>(frame()))
{
}
