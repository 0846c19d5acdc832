#include "WalEdsDialog.h"

#include "EdiWasFrame.h"

TWalEdsDlg::TWalEdsDlg(QWidget *parent)
    : WorkOrderDialog(new TEdiWasFrm, QStringLiteral("Sichern"), parent),
      EdiWasFrm1(static_cast<TEdiWasFrm *>(frame()))
{
    setObjectName(QStringLiteral("WalEdsDlg"));
    setWindowTitle(QStringLiteral("Wartungen"));
    resize(1010, 831);
}
