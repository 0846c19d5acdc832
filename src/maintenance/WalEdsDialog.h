#pragma once

#include "WorkOrderDialog.h"

class TEdiWasFrm;

// "Wartungen": the single-page work-order editor as a modal dialog.
class TWalEdsDlg : public WorkOrderDialog
{
    Q_OBJECT
public:
    explicit TWalEdsDlg(QWidget *parent = nullptr);

    TEdiWasFrm *EdiWasFrm1;
};
