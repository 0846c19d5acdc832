#include "ChartOnPage.h"

#include "CategoryChart.h"
#include "PageStore.h"

void drawChart(PageCanvas &canvas, const QRect &tenthsOfMm, const CategoryChart &chart)
{
    canvas.stretchDraw(tenthsOfMm.left(), tenthsOfMm.top(), tenthsOfMm.right(), tenthsOfMm.bottom(),
                       chart.renderForPage(tenthsOfMm, ChartPrintDpi));
}

void drawChart(PageCanvas &canvas, const QRect &tenthsOfMm, const QChartView &chart)
{
    canvas.stretchDraw(tenthsOfMm.left(), tenthsOfMm.top(), tenthsOfMm.right(), tenthsOfMm.bottom(),
                       renderChartForPage(chart, tenthsOfMm, ChartPrintDpi));
}
