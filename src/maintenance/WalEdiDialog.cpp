#include "WalEdiDialog.h"

#include "EdiWalFrame.h"

TWalEdiDlg::TWalEdiDlg(QWidget *parent)
    : WorkOrderDialog(new TEdiWalFrm, QStringLiteral("Sichern"), parent),
      EdiWalFrm1(static_cast<TEdiWalFrm *>(frame()))
{
    setObjectName(QStringLiteral("WalEdiDlg"));
    setWindowTitle(QStringLiteral("Wartungen"));
    resize(879, 896);
}
