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
};
