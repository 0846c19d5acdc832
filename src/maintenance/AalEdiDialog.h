#pragma once

#include "WorkOrderDialog.h"

class TEdiAalFrm;

// "Arbeitsanweisung": the work-instruction editor as a modal dialog.
class TAalEdiDlg : public WorkOrderDialog
{
    Q_OBJECT
public:
    explicit TAalEdiDlg(QWidget *parent = nullptr);

    TEdiAalFrm *EdiAalFrm1;
};
