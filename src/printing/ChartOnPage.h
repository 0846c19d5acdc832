#pragma once

#include <QRect>

class CategoryChart;
class QChartView;
class PageCanvas;

// Resolution at which charts are put on paper: fine enough for any office printer.
constexpr int ChartPrintDpi = 300;

// Draws a chart into a rectangle of the page (tenths of a millimetre), as it stands in its
// window but laid out for the size on paper; the picture's item keeps the values written on
// it, so that what a reader finds on paper can be counted against the window.
void drawChart(PageCanvas &canvas, const QRect &tenthsOfMm, const CategoryChart &chart);
// The same for any chart view of the program, in the look it has at the moment.
void drawChart(PageCanvas &canvas, const QRect &tenthsOfMm, const QChartView &chart);
