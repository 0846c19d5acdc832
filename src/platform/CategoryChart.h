#pragma once

#include <QChartView>
#include <QLineF>
#include <QRectF>

#include <functional>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QGraphicsLineItem;
class QGraphicsPolygonItem;
class QGraphicsSimpleTextItem;
class QGraphicsTextItem;
class QLineSeries;
class QValueAxis;

// A value written on a chart (over a bar or a point of a line) and where it stands.
struct ChartMark
{
    QString text;
    QRectF rect;
};

// The look every chart of the program shares: smooth, without frame or rounded corners,
// numbers in the user's format.
void applyChartLook(QChartView *view);
// Sets the chart's title, broken between words where it is wider than `width`, so that a
// narrow chart shows it whole; "<br>" breaks a line where the caller wants it.
void fitChartTitle(QChart *chart, const QString &title, qreal width);

// Any chart of the program as a picture of `pixels`, laid out for that size divided by
// `scale` and put back for its window afterwards; on white. `laidOut` runs while the chart
// stands laid out for the picture.
QImage renderChart(const QChartView &view, const QSize &pixels, qreal scale, const std::function<void()> &laidOut = {});
// The chart for a rectangle of a printed page given in tenths of a millimetre, at the
// printer's resolution: laid out as on a screen of that physical size and drawn with the
// printer's dots, so that texts keep their size on paper.
QImage renderChartForPage(const QChartView &view, const QRect &tenthsOfMm, int dpi,
                          const std::function<void(qreal scale)> &laidOut = {});

// The bar and line charts of counters, statistics, absences and the dashboard: one category
// axis at the bottom (labels turned by 90 degrees), one value axis on the left, bars side by
// side per category and lines over the same categories.
class CategoryChart : public QChartView
{
    Q_OBJECT
public:
    explicit CategoryChart(QWidget *parent = nullptr);

    // A title wider than the chart breaks between words, so that a narrow chart shows it
    // whole; "<br>" breaks a line where the caller wants it.
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The labels of the categories; where turned labels would run into each other, only
    // every labelStep()-th is written on the axis, the first category's always, with a grid
    // line beside each.
    void setCategories(const QStringList &labels, const QString &axisTitle = {});
    QStringList categories() const;
    int labelStep() const;
    void setValueAxisTitle(const QString &title);
    void setValueRange(double min, double max);
    void setValueRangeAutomatic();
    // Values by category; a bar set of the one bar series, coloured as given or by the theme.
    QBarSet *addBars(const QString &name, const QList<double> &values, const QColor &color = {});
    // A line through the categories; x of a point is the category's index, so a line may
    // leave categories out.
    QLineSeries *addLine(const QString &name, const QList<double> &values, const QColor &color = {}, int width = 2);
    QLineSeries *addLine(const QString &name, const QList<QPointF> &points, const QColor &color = {}, int width = 2);
    // Writes each point's value above it, in the user's number format (or as `text` writes
    // it) and in the line's point label font.
    void showValuesOf(QLineSeries *line, const std::function<QString(double)> &text = {});
    // Removes every series; the axes and categories stay.
    void clearSeries();
    // Share of a category's width that its bars take, 0 to 1.
    void setBarWidth(qreal fraction);
    // Each bar's value written whole above it (upright when wider than the bar), in the
    // user's number format with `decimals` decimals (-1: as few as the value needs, two at
    // most). A value
    // that would run into another or out of the plot is left out. Bar sets whose label
    // colour is transparent carry none.
    void setBarLabelsVisible(bool visible, int decimals = -1);
    // Bars with depth: a side and a top face behind each bar, on screen and on paper.
    void set3D(bool on);
    bool is3D() const { return m_3d; }
    // The value labels that are shown, in scene order (for the printout and tests).
    QList<QGraphicsSimpleTextItem *> barLabels() const;
    // Every value written on the chart now, the bars' and the lines', in the chart's pixels.
    QList<ChartMark> marks() const;
    // The faces that give the bars depth.
    const QList<QGraphicsPolygonItem *> &depthFaces() const { return m_faces; }
    void setLegendVisible(bool visible);
    void setBackgroundColor(const QColor &color);

    QBarCategoryAxis *categoryAxis() const { return m_categories; }
    QValueAxis *valueAxis() const { return m_values; }
    QBarSeries *barSeries() const { return m_bars; }

    // The chart as the user sees it, on white.
    QImage toImage() const;
    void copyToClipboard() const;
    bool saveAsPng(const QString &fileName) const;
    // The chart for a rectangle of a printed page given in tenths of a millimetre, at the
    // printer's resolution: laid out as on a screen of that physical size and drawn with the
    // printer's dots, so that texts keep their size on paper.
    // With `marks`, also the values written on the picture, in its pixels.
    QImage renderForPage(const QRect &tenthsOfMm, int dpi, QList<ChartMark> *marks = nullptr) const;
    static QSize pixelsFor(const QRect &tenthsOfMm, int dpi);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage render(const QSize &pixels, qreal scale) const;
    void thinLabels();
    void writeThinnedLabels();
    void fitTitle(qreal width) const;
    void placeValues();
    void placeBarDecorations();
    // Where bar `index` of `set` stands, in chart coordinates.
    QRectF barRect(int set, int index) const;
    // Where the lines run, in chart coordinates: a value is written clear of them.
    struct LineCourse
    {
        QList<QLineF> segments;
        QList<QRectF> points; // each point with its marker
        qreal reach = 0;      // room kept from a segment
        bool crosses(const QRectF &r) const;
    };
    LineCourse lineCourse() const;

    QString m_title;
    QStringList m_labels;
    int m_labelStep = 0;
    // While thinned, the chart writes the category labels and their grid lines itself; the
    // axis keeps its own, drawn clear, so that it still makes room for them.
    bool m_thinned = false;
    QList<QGraphicsTextItem *> m_thinnedLabels;
    QList<QGraphicsLineItem *> m_thinnedGrid;
    QBrush m_labelsBrush;
    QPen m_gridPen;
    bool m_barLabels = false;
    int m_barDecimals = -1;
    bool m_3d = false;
    QList<QGraphicsSimpleTextItem *> m_barValueItems;
    QList<QGraphicsPolygonItem *> m_faces;
    QList<QPair<QLineSeries *, QList<QGraphicsSimpleTextItem *>>> m_lineValues;

    QBarCategoryAxis *m_categories;
    QValueAxis *m_values;
    QBarSeries *m_bars;
};
