/*
 * Renders a chart as an image at print resolution and stretches it over its rectangle on the page
 * canvas; only the CategoryChart overload passes marks along.
 */
#include "ChartOnPage.h"

#include "CategoryChart.h"
#include "PageStore.h"

void drawChart(PageCanvas &canvas, const QRect &tenthsOfMm, const CategoryChart &chart)
{
    QList<ChartMark> marks;
    const QImage picture = chart.renderForPage(tenthsOfMm, ChartPrintDpi, &marks);
    QList<PictureMark> written;
    // Each mark keeps its text and the rectangle renderForPage gave it; nothing is rescaled here.
    for (const ChartMark &m : marks)
        written.append({m.text, m.rect});
    canvas.stretchDraw(tenthsOfMm.left(), tenthsOfMm.top(), tenthsOfMm.right(), tenthsOfMm.bottom(), picture, written);
}

void drawChart(PageCanvas &canvas, const QRect &tenthsOfMm, const QChartView &chart)
{
    canvas.stretchDraw(tenthsOfMm.left(), tenthsOfMm.top(), tenthsOfMm.right(), tenthsOfMm.bottom(),
                       renderChartForPage(chart, tenthsOfMm, ChartPrintDpi));
}
