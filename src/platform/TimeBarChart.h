#pragma once

#include <QChartView>
#include <QDateTime>
#include <QList>

class QAreaSeries;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// A bar chart over time: each bar stands at its own moment on a date axis (labels turned
// by 90 degrees), its height on the value axis at the left. Bars are drawn as one filled
// series from the zero line, so negative values point downwards.
class TimeBarChart : public QChartView
{
    Q_OBJECT
public:
    struct Bar
    {
        QDateTime at;
        double value = 0;
    };

    explicit TimeBarChart(const QString &seriesName, QWidget *parent = nullptr);

    // A title wider than the chart breaks between words.
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    void setTimeRange(const QDateTime &from, const QDateTime &to);
    void setValueRange(double min, double max);
    // The value axis follows the bars, from 0 at least.
    void setValueRangeAutomatic();
    bool isValueRangeAutomatic() const { return m_automatic; }
    // Share of a day that a bar takes, 0 to 1.
    void setBarWidth(qreal dayFraction);
    // Each bar's value written above it.
    void setValueMarksVisible(bool visible);
    bool valueMarksVisible() const;

    void setBars(const QList<Bar> &bars);
    void clearBars() { setBars({}); }
    const QList<Bar> &bars() const { return m_bars; }

    QDateTimeAxis *timeAxis() const { return m_time; }
    QValueAxis *valueAxis() const { return m_values; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    QString m_title;
    QDateTimeAxis *m_time;
    QValueAxis *m_values;
    QLineSeries *m_upper;
    QLineSeries *m_lower;
    QAreaSeries *m_area;
    QScatterSeries *m_marks;
    QList<Bar> m_bars;
    qreal m_barWidth = 0.8;
    bool m_automatic = true;
};
