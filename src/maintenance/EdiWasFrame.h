#pragma once

#include "WorkOrderForm.h"

class QSplitter;

// The single-page twin of TEdiWalFrm: the same order and logic on one page without tabs,
// and without the feedback documents, which it leaves as they are.
class TEdiWasFrm : public WorkOrderForm
{
    Q_OBJECT
public:
    explicit TEdiWasFrm(QWidget *parent = nullptr);

    QSplitter *Splitter1;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The user moved the splitter: his division stays.
    bool m_geteilt = false;
};
