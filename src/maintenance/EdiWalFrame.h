#pragma once

#include "WorkOrderForm.h"

class QTabWidget;

// The work-order editor: one work order with its item, dates, staff member and status in
// the upper part and the tabs "Feedback", "Ersatzteile", "Externer Lieferant",
// "Feedbackdokumente" and "Aufwand / Kosten" below. Embedded in TWalEdiDlg and in the
// work-order overview.
class TEdiWalFrm : public WorkOrderForm
{
    Q_OBJECT
public:
    explicit TEdiWalFrm(QWidget *parent = nullptr);

    QTabWidget *PC2;
};
