#pragma once

struct DashboardBild;

// A chart of the dashboard on one landscape page "Graphik", drawn from its picture in the
// paper look: the chart on screen keeps its look, also when printing fails.
void GraphikDrucken(const DashboardBild &bild);
