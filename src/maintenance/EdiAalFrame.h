#pragma once

#include "WorkOrderEditor.h"

// The work-instruction editor: a work order of origin 13 with subject, working steps,
// dates, staff member, status, priority and feedback; no completion, no spare parts, no
// costs. Its planner appointment has kind 13.
class TEdiAalFrm : public WorkOrderEditor
{
    Q_OBJECT
public:
    explicit TEdiAalFrm(QWidget *parent = nullptr);
};
