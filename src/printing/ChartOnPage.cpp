#include "ChartOnPage.h"

#include "CategoryChart.h"
#include "PageStore.h"

void drawChart(PageCanvas &canvas, const QRect &tenthsOfMm, const CategoryChart &chart)
{
    QStringList marks;
    const QImage picture = chart.renderForPage(tenthsOfMm, ChartPrintDpi, &marks);
    canvas.stretchDraw(tenthsOfMm.left(), tenthsOfMm.top(), tenthsOfMm.right(), tenthsOfMm.bottom(), picture, marks);
}

void drawChart(PageCanvas &canvas, const QRect &tenthsOfMm, const QChartView &chart)
{
    QStringList marks;
    const QImage picture = renderChartForPage(chart, tenthsOfMm, ChartPrintDpi, &marks);
    canvas.stretchDraw(tenthsOfMm.left(), tenthsOfMm.top(), tenthsOfMm.right(), tenthsOfMm.bottom(), picture, marks);
}
