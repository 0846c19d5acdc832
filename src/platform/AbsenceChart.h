#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// A bar from start to end at a row's value.
struct ChartBar
{
    QDateTime start;
    QDateTime end;
    double value = 0;
    QColor color;
};

// A stripe one day wide over the whole height, centred on `at`.
struct ChartStripe
{
    QDateTime at;
    QColor color;
};

struct ChartLabel
{
    double value = 0;
    QString text;
};

struct LegendEntry
{
    QString title;
    QColor color;
};

// Of labels centred at `centres` (ascending), each `width` wide, the indexes of as many as
// fit side by side at least `gap` apart, evenly spaced, the first and the last always among
// them (the first alone when even those two would touch).
QList<int> fittingLabels(const QList<double> &centres, double width, double gap);

// A time chart of rows: horizontal bars on a date axis, the rows named on the value axis,
// full-height stripes behind the bars, date labels below and a second label row on top,
// a title and a legend. It draws only what lies in the time and value range shown, so a
// hundred rows and a month of bars scroll smoothly; the same drawing serves the page.
class AbsenceChart : public QWidget
{
    Q_OBJECT
public:
    explicit AbsenceChart(QWidget *parent = nullptr);

    void setTimeRange(const QDateTime &from, const QDateTime &to);
    QDateTime timeFrom() const { return m_from; }
    QDateTime timeTo() const { return m_to; }
    void setValueRange(double min, double max);
    double valueMin() const { return m_min; }
    double valueMax() const { return m_max; }
    // Bars are this high, in values.
    void setBarHeight(double height) { m_barHeight = height; update(); }

    void setRowLabels(const QList<ChartLabel> &labels);
    const QList<ChartLabel> &rowLabels() const { return m_rowLabels; }
    void setBars(const QList<ChartBar> &bars);
    const QList<ChartBar> &bars() const { return m_bars; }
    void setStripes(const QList<ChartStripe> &stripes);
    const QList<ChartStripe> &stripes() const { return m_stripes; }
    void setStripesVisible(bool on);
    bool stripesVisible() const { return m_stripesVisible; }

    // Days that carry a label on both date axes; the top axis asks for its text. Where the
    // labels of all would not fit side by side, only some carry them (fittingLabels).
    void setLabelDays(const QList<QDate> &days);
    const QList<QDate> &labelDays() const { return m_labelDays; }
    void setTopLabel(std::function<QString(const QDate &)> text) { m_topLabel = std::move(text); update(); }
    QString topLabel(const QDate &day) const { return m_topLabel ? m_topLabel(day) : QString(); }
    void setBottomLabelAngle(int degrees);
    int bottomLabelAngle() const { return m_angle; }

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    void setTitleVisible(bool on);
    bool isTitleVisible() const { return m_titleVisible; }
    void setLegend(const QList<LegendEntry> &entries);
    const QList<LegendEntry> &legend() const { return m_legend; }
    void setBackground(const QColor &color);
    QColor background() const { return m_background; }
    void setGridColor(const QColor &color);
    QColor gridColor() const { return m_grid; }
    void setRightMargin(int pixels);
    int rightMargin() const { return m_rightMargin; }
    // Bars with depth: a top and a side face behind each bar, on screen and on paper.
    void set3D(bool on);
    bool is3D() const { return m_3d; }

    // Draws the chart into a rectangle of any device; `scale` enlarges fonts and lines
    // (1 on screen).
    void render(QPainter &p, const QRect &target, double scale) const;
    // The chart as it goes on paper: with its title and on white, whatever the window shows;
    // the chart on screen stays as it is.
    void renderOnPaper(QPainter &p, const QRect &target, double scale) const;
    // The same as a picture of the area (0.1 mm) at `dpi`.
    QImage renderForPage(const QRect &tenthsOfMm, int dpi) const;
    // The plotting area inside `target`, where the time and value axes span.
    QRect plotRect(const QRect &target, double scale) const { return plotRect(target, scale, m_titleVisible, false); }

signals:
    // The user dragged the time axis with the right mouse button and let go; the chart
    // shows the time range from `from` on.
    void timeRangeDragged(const QDateTime &from);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // On paper the labelled days carry four-digit years, as every date on paper does; the
    // screen keeps its short form.
    QRect plotRect(const QRect &target, double scale, bool title, bool paper) const;
    static QString labelText(const QDate &day, bool paper);
    void draw(QPainter &p, const QRect &target, double scale, bool title, const QColor &background, bool paper) const;

    QDateTime m_from;
    QDateTime m_to;
    double m_min = 0;
    double m_max = 160;
    double m_barHeight = 5;
    QList<ChartLabel> m_rowLabels;
    QList<ChartBar> m_bars;
    QList<ChartStripe> m_stripes;
    bool m_stripesVisible = true;
    QList<QDate> m_labelDays;
    std::function<QString(const QDate &)> m_topLabel;
    int m_angle = 0;
    QString m_title;
    bool m_titleVisible = true;
    QList<LegendEntry> m_legend;
    QColor m_background{0xE7, 0xEF, 0xF5};
    QColor m_grid{0x80, 0x80, 0x80};
    int m_rightMargin = 3;
    bool m_3d = false;
    // While the right button drags: where it was pressed and the range shown then.
    std::optional<QPoint> m_dragFrom;
    QDateTime m_dragStartFrom;
    QDateTime m_dragStartTo;
};
