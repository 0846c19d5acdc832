#include "AalEdiDialog.h"

#include "EdiAalFrame.h"

TAalEdiDlg::TAalEdiDlg(QWidget *parent)
    : WorkOrderDialog(new TEdiAalFrm, QStringLiteral("Speichern"), parent),
      EdiAalFrm1(static_cast<TEdiAalFrm *>(frame()))
{
    setObjectName(QStringLiteral("AalEdiDlg"));
    setWindowTitle(QStringLiteral("Arbeitsanweisung"));
    resize(741, 575);
}
