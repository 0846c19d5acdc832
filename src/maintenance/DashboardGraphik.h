#pragma once

// The four charts of the dashboard, drawn from what the dashboard read, so that its zoom
// window and the printout draw charts of their own from the same picture and never change
// the one on screen.

#include "DashboardDaten.h"

class CategoryChart;

struct DashboardBild
{
    // 1 maintenance done, 2 faults cleared, 3 service hours, 4 weeks between due day and
    // execution.
    int nummer = 1;
    DashboardDiagramme daten;
    // The fourth chart: shares of each year's orders in percent instead of counts.
    bool prozent = false;
};

// Background of the charts on the dashboard.
QColor DashboardHintergrund();

void ZeichneDashboard(CategoryChart &chart, const DashboardBild &bild);
