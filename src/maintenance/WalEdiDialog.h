#pragma once

#include "WorkOrderDialog.h"

class TEdiWalFrm;

// "Wartungen": the work-order editor as a modal dialog.
class TWalEdiDlg : public WorkOrderDialog
{
    Q_OBJECT
public:
    explicit TWalEdiDlg(QWidget *parent = nullptr);

    TEdiWalFrm *EdiWalFrm1;
};
