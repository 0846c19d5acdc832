/*
 * Draws bars on a date axis as the area between two lines, one tracing the bars' outline and one
 * lying on zero. A scatter series with invisible points carries the value labels. Changes to the
 * bars, their width or the automatic range go through redraw(), which rebuilds all three series
 * from m_bars. The time axis is not fitted to the bars: its range is set separately.
 */
#include "TimeBarChart.h"

#include "CategoryChart.h"
#include "DateText.h"

#include <QAreaSeries>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {
constexpr qreal MsPerDay = 24.0 * 60 * 60 * 1000;
} // namespace

TimeBarChart::TimeBarChart(const QString &seriesName, QWidget *parent)
    : QChartView(new QChart, parent), m_time(new QDateTimeAxis), m_values(new QValueAxis), m_upper(new QLineSeries),
      m_lower(new QLineSeries), m_area(new QAreaSeries(m_upper, m_lower)),
      m_marks(new QScatterSeries)
{
    applyChartLook(this);
    QChart *c = chart();
    c->legend()->setVisible(false);
    m_time->setFormat(DateText::axisPattern());
    m_time->setLabelsAngle(-90);
    // As a category chart's turned labels: whole, in the height the layout gives them.
    m_time->setTruncateLabels(false);
    c->addAxis(m_time, Qt::AlignBottom);
    c->addAxis(m_values, Qt::AlignLeft);
    m_area->setName(seriesName);
    // Bars of a fraction of a day are narrow on an axis of months: the border keeps each
    // one visible.
    const QColor bar(0x1f, 0x5f, 0xa8);
    m_area->setColor(bar);
    m_area->setPen(QPen(bar, 2));
    c->addSeries(m_area);
    // A series can be attached only to axes of its own chart, so both were added to it before.
    m_area->attachAxis(m_time);
    m_area->attachAxis(m_values);
    // The marks carry only the labels: the points themselves are not drawn.
    m_marks->setMarkerSize(0);
    m_marks->setPen(Qt::NoPen);
    m_marks->setBrush(Qt::NoBrush);
    m_marks->setPointLabelsFormat(QStringLiteral("@yPoint"));
    m_marks->setPointLabelsClipping(false);
    m_marks->setPointLabelsVisible(false);
    c->addSeries(m_marks);
    m_marks->attachAxis(m_time);
    m_marks->attachAxis(m_values);
    // Runs last because it redraws, which needs the series and axes made above.
    setValueRangeAutomatic();
}

void TimeBarChart::setValueMarksVisible(bool visible)
{
    m_marks->setPointLabelsVisible(visible);
}

bool TimeBarChart::valueMarksVisible() const
{
    return m_marks->pointLabelsVisible();
}

void TimeBarChart::setTitle(const QString &title)
{
    m_title = title;
    fitChartTitle(chart(), m_title, chart()->size().width());
}

void TimeBarChart::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    // The base class has resized the chart by now, so the title is fitted to the new width,
    // starting from the unbroken text in m_title.
    fitChartTitle(chart(), m_title, chart()->size().width());
}

void TimeBarChart::setTimeRange(const QDateTime &from, const QDateTime &to)
{
    m_time->setRange(from, to);
}

void TimeBarChart::setValueRange(double min, double max)
{
    // From now on new bars leave the range alone, until setValueRangeAutomatic() is called.
    m_automatic = false;
    m_values->setRange(min, max);
}

void TimeBarChart::setValueRangeAutomatic()
{
    m_automatic = true;
    redraw();
}

void TimeBarChart::setBarWidth(qreal dayFraction)
{
    // The lower limit keeps a bar from losing its width: 0.01 of a day is 14.4 minutes.
    m_barWidth = std::clamp(dayFraction, 0.01, 1.0);
    redraw();
}

void TimeBarChart::setBars(const QList<Bar> &bars)
{
    m_bars = bars;
    // The outline is one continuous line, so the bars must follow each other in time.
    std::sort(m_bars.begin(), m_bars.end(), [](const Bar &a, const Bar &b) { return a.at < b.at; });
    redraw();
}

void TimeBarChart::redraw()
{
    QList<QPointF> upper;
    QList<QPointF> lower;
    QList<QPointF> marks;
    // A width of 0.8 gives 34,560,000 ms, so a bar reaches 9.6 hours to either side of its moment.
    const qreal half = m_barWidth * MsPerDay / 2;
    double min = 0;
    double max = 0;
    for (const Bar &bar : m_bars) {
        const qreal x = qreal(bar.at.toMSecsSinceEpoch());
        // Up the left side, across, and down the right side; the line then runs along zero to the
        // next bar.
        upper << QPointF(x - half, 0) << QPointF(x - half, bar.value) << QPointF(x + half, bar.value)
              << QPointF(x + half, 0);
        marks << QPointF(x, bar.value);
        min = std::min(min, bar.value);
        max = std::max(max, bar.value);
    }
    for (const QPointF &p : upper)
        lower << QPointF(p.x(), 0);
    m_upper->replace(upper);
    m_lower->replace(lower);
    m_marks->replace(marks);
    if (m_automatic) {
        // Both limits start at 0, so values 3 and -2 give -2 to 3. Without bars, or with zeros
        // only, the range becomes 0 to 1 instead of empty.
        m_values->setRange(min, max > min ? max : min + 1);
        m_values->applyNiceNumbers();
    }
}
