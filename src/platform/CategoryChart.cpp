#include "CategoryChart.h"

#include "NumberFormat.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A value mark in the user's format: with `decimals` decimals, or (-1) as few as it needs of
// two at most, so that the sum of a few amounts shows no tail of binary digits.
QString valueText(double value, int decimals)
{
    return decimals < 0 ? formatZahl(std::round(value * 100) / 100) : formatZahl(value, decimals);
}
// The resolution at which a chart's layout (fonts, margins) is planned.
constexpr qreal LayoutDpi = 96.0;
// Above the series and grid lines of the plot area.
constexpr qreal ValueLabelZ = 100;
// The depth of a bar lies behind the bars (a neighbour's front hides it) and over the grid.
constexpr qreal DepthFaceZ = 3.5;
// Room between a bar (or its depth) and its value, pixels.
constexpr qreal LabelGap = 2;
// As the axes stand in the chart: the grid under the series, the labels beside it.
constexpr qreal GridZ = 2;
constexpr qreal AxisLabelZ = 3;
// Room between the plot's lower edge and a category label, as the axis keeps it.
constexpr qreal AxisLabelGap = 5;

// Whether the segment runs through the rectangle or touches it.
bool crosses(const QLineF &segment, const QRectF &r)
{
    if (r.contains(segment.p1()) || r.contains(segment.p2()))
        return true;
    const QLineF edges[] = {{r.topLeft(), r.topRight()}, {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()}, {r.bottomLeft(), r.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges),
                       [&](const QLineF &e) { return segment.intersects(e) == QLineF::BoundedIntersection; });
}

// A value written on the chart: over the grid lines, on a cell of the chart's background, so
// that no line strikes through its digits.
class ValueLabel : public QGraphicsSimpleTextItem
{
public:
    ValueLabel(const QString &text, QChart *chart) : QGraphicsSimpleTextItem(text, chart), m_chart(chart) {}

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        const QBrush background = m_chart->backgroundBrush();
        painter->fillRect(boundingRect(), background.style() == Qt::NoBrush ? QBrush(Qt::white) : background);
        QGraphicsSimpleTextItem::paint(painter, option, widget);
    }

private:
    QChart *m_chart;
};

} // namespace

void fitChartTitle(QChart *chart, const QString &title, qreal width)
{
    const QFontMetricsF metrics(chart->titleFont());
    const QMarginsF margins = chart->margins();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    if (chart->layout())
        chart->layout()->getContentsMargins(&left, &top, &right, &bottom);
    // The title item keeps a few pixels of its own on each side.
    const qreal room = width - margins.left() - margins.right() - left - right - 8;
    QStringList lines;
    for (const QString &line : title.split(QStringLiteral("<br>"))) {
        QString current;
        for (const QString &word : line.split(QLatin1Char(' '))) {
            const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (!current.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                lines << current;
                current = word;
            } else {
                current = longer;
            }
        }
        lines << current;
    }
    chart->setTitle(room > 0 ? lines.join(QStringLiteral("<br>")) : title);
}

void applyChartLook(QChartView *view)
{
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    QChart *c = view->chart();
    c->setBackgroundRoundness(0);
    c->setLocalizeNumbers(true);
    c->setLocale(FmtSettings);
}

CategoryChart::CategoryChart(QWidget *parent)
    : QChartView(new QChart, parent), m_categories(new QBarCategoryAxis), m_values(new QValueAxis),
      m_bars(new QBarSeries)
{
    applyChartLook(this);
    QChart *c = chart();
    c->legend()->setAlignment(Qt::AlignBottom);
    c->addAxis(m_categories, Qt::AlignBottom);
    c->addAxis(m_values, Qt::AlignLeft);
    m_categories->setLabelsAngle(-90);
    // A turned label gets the height it needs from the chart's layout, yet Qt's own measure
    // cuts a year or a date to "…" in a small chart all the same: turned, it stands whole.
    m_categories->setTruncateLabels(false);
    connect(m_categories, &QAbstractAxis::labelsAngleChanged, this, [this](int angle) {
        m_categories->setTruncateLabels(angle == 0);
        thinLabels();
    });
    connect(m_categories, &QAbstractAxis::labelsFontChanged, this, &CategoryChart::thinLabels);
    connect(c, &QChart::plotAreaChanged, this, &CategoryChart::thinLabels);
    c->addSeries(m_bars);
    m_bars->attachAxis(m_categories);
    m_bars->attachAxis(m_values);
    connect(c, &QChart::plotAreaChanged, this, &CategoryChart::placeValues);
    // A new value range moves every bar and point under the same plot area.
    connect(m_values, &QValueAxis::rangeChanged, this, &CategoryChart::placeValues);
}

void CategoryChart::setTitle(const QString &title)
{
    m_title = title;
    fitTitle(chart()->size().width());
}

void CategoryChart::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    fitTitle(chart()->size().width());
}

void CategoryChart::fitTitle(qreal width) const
{
    fitChartTitle(chart(), m_title, width);
}

void CategoryChart::setCategories(const QStringList &labels, const QString &axisTitle)
{
    m_labels = labels;
    m_labelStep = 0;
    m_categories->setTitleText(axisTitle);
    thinLabels();
}

QStringList CategoryChart::categories() const
{
    return m_labels;
}

int CategoryChart::labelStep() const
{
    return std::max(m_labelStep, 1);
}

void CategoryChart::thinLabels()
{
    // Turned labels stand side by side as thick as a line of their font: where the
    // categories are narrower, only every n-th one is written, so that each label stands
    // whole and apart instead of running into its neighbours.
    int step = 1;
    const qreal pitch = m_labels.isEmpty() ? 0 : chart()->plotArea().width() / m_labels.size();
    if (m_categories->labelsAngle() != 0 && pitch > 0) {
        const qreal thickness = QFontMetricsF(m_categories->labelsFont()).height() + 2;
        step = std::max(1, int(std::ceil(thickness / pitch)));
    }
    if (step != m_labelStep) {
        m_labelStep = step;
        // The axis takes each category once: a day left unwritten is a distinct run of
        // zero-width spaces, which draws nothing and takes no room.
        QStringList shown;
        shown.reserve(m_labels.size());
        for (int i = 0; i < m_labels.size(); ++i)
            shown << (i % step == 0 ? m_labels.at(i) : QString(i + 1, QChar(0x200B)));
        m_categories->clear();
        m_categories->append(shown);
        // Below two pixels a category the axis draws neither labels nor grid, and where they
        // are narrow it leaves out the first label: thinned, the chart writes them itself.
        if (step > 1 && !m_thinned) {
            m_labelsBrush = m_categories->labelsBrush();
            m_gridPen = m_categories->gridLinePen();
            m_categories->setLabelsBrush(Qt::transparent);
            m_categories->setGridLinePen(QPen(Qt::transparent));
        } else if (step == 1 && m_thinned) {
            m_categories->setLabelsBrush(m_labelsBrush);
            m_categories->setGridLinePen(m_gridPen);
        }
        m_thinned = step > 1;
    }
    writeThinnedLabels();
}

void CategoryChart::writeThinnedLabels()
{
    qDeleteAll(m_thinnedLabels);
    m_thinnedLabels.clear();
    qDeleteAll(m_thinnedGrid);
    m_thinnedGrid.clear();
    const QRectF plot = chart()->plotArea();
    if (!m_thinned || plot.isEmpty() || !m_categories->isVisible())
        return;
    const qreal pitch = plot.width() / m_labels.size();
    for (int i = 0; i < m_labels.size(); i += m_labelStep) {
        const qreal left = plot.left() + i * pitch;
        if (m_categories->isGridLineVisible() && i > 0) {
            auto *line = new QGraphicsLineItem(QLineF(left, plot.top(), left, plot.bottom()), chart());
            line->setPen(m_gridPen);
            line->setZValue(GridZ);
            m_thinnedGrid << line;
        }
        if (!m_categories->labelsVisible())
            continue;
        auto *label = new QGraphicsTextItem(m_labels.at(i), chart());
        label->document()->setDocumentMargin(0);
        label->setFont(m_categories->labelsFont());
        label->setDefaultTextColor(m_labelsBrush.color());
        label->setZValue(AxisLabelZ);
        // Turned upwards, its end at the axis, centred under its category.
        const QRectF box = label->boundingRect();
        label->setRotation(-90);
        label->setPos(left + pitch / 2 - box.height() / 2, plot.bottom() + AxisLabelGap + box.width());
        m_thinnedLabels << label;
    }
}

void CategoryChart::setValueAxisTitle(const QString &title)
{
    m_values->setTitleText(title);
}

void CategoryChart::setValueRange(double min, double max)
{
    m_values->setRange(min, max);
}

void CategoryChart::setValueRangeAutomatic()
{
    double lo = 0, hi = 0;
    bool any = false;
    const auto take = [&](double v) {
        lo = any ? std::min(lo, v) : std::min(0.0, v);
        hi = any ? std::max(hi, v) : std::max(0.0, v);
        any = true;
    };
    for (QBarSet *set : m_bars->barSets())
        for (int i = 0; i < set->count(); ++i)
            take(set->at(i));
    for (QAbstractSeries *s : chart()->series())
        if (auto *line = qobject_cast<QLineSeries *>(s))
            for (const QPointF &p : line->points())
                take(p.y());
    m_values->setRange(lo, hi > lo ? hi : lo + 1);
    m_values->applyNiceNumbers();
}

QBarSet *CategoryChart::addBars(const QString &name, const QList<double> &values, const QColor &color)
{
    auto *set = new QBarSet(name);
    for (double v : values)
        set->append(v);
    if (color.isValid())
        set->setColor(color);
    m_bars->append(set);
    setValueRangeAutomatic();
    placeBarDecorations();
    return set;
}

QLineSeries *CategoryChart::addLine(const QString &name, const QList<double> &values, const QColor &color, int width)
{
    QList<QPointF> points;
    for (int i = 0; i < values.size(); ++i)
        points << QPointF(i, values[i]);
    return addLine(name, points, color, width);
}

QLineSeries *CategoryChart::addLine(const QString &name, const QList<QPointF> &points, const QColor &color, int width)
{
    auto *line = new QLineSeries;
    line->setName(name);
    line->append(points);
    chart()->addSeries(line);
    line->attachAxis(m_categories);
    line->attachAxis(m_values);
    QPen pen = line->pen();
    if (color.isValid())
        pen.setColor(color);
    pen.setWidth(width);
    line->setPen(pen);
    setValueRangeAutomatic();
    return line;
}

void CategoryChart::showValuesOf(QLineSeries *line, const std::function<QString(double)> &text)
{
    // Qt writes point labels with the C locale's decimal point; these follow the user's format.
    QList<QGraphicsSimpleTextItem *> labels;
    for (const QPointF &p : line->points()) {
        labels << new ValueLabel(text ? text(p.y()) : valueText(p.y(), -1), chart());
        labels.last()->setZValue(ValueLabelZ);
    }
    m_lineValues.append({line, labels});
    placeValues();
}

void CategoryChart::placeValues()
{
    placeBarDecorations();
    if (m_lineValues.isEmpty())
        return;
    const QRectF plot = chart()->plotArea();
    // A line's value is read only where no line runs through it and no bar, depth or other
    // value covers it.
    QList<QRectF> taken;
    const QList<QBarSet *> sets = m_bars->barSets();
    for (int s = 0; s < sets.size(); ++s)
        for (int i = 0; i < sets[s]->count() && i < m_categories->count(); ++i)
            taken << barRect(s, i);
    for (const QGraphicsPolygonItem *face : std::as_const(m_faces))
        taken << face->boundingRect();
    for (const QGraphicsSimpleTextItem *label : std::as_const(m_barValueItems))
        taken << label->mapRectToParent(label->boundingRect());
    const LineCourse course = lineCourse();
    for (const auto &[line, labels] : std::as_const(m_lineValues)) {
        const QList<QPointF> points = line->points();
        const auto clear = [&](const QRectF &r) {
            return plot.contains(r) && std::none_of(taken.begin(), taken.end(), [&](const QRectF &t) { return t.intersects(r); })
                   && !course.crosses(r);
        };
        const qreal clearance = line->pen().widthF() / 2 + LabelGap;
        for (int i = 0; i < labels.size() && i < points.size(); ++i) {
            QGraphicsSimpleTextItem *label = labels[i];
            label->setFont(line->pointLabelsFont());
            label->setBrush(line->pointLabelsColor());
            const QRectF box = label->boundingRect();
            const QPointF at = chart()->mapToPosition(points[i], line);
            // Straight above the point, or beside it, as low as the line and the bars allow.
            std::optional<QRectF> place;
            const qreal step = std::max<qreal>(1, box.height() / 4);
            for (qreal y = at.y() - box.height() - clearance; !place && y >= plot.top(); y -= step)
                for (const qreal dx : {0.0, -box.width() / 2, box.width() / 2})
                    if (const QRectF r(at.x() - box.width() / 2 + dx, y, box.width(), box.height()); clear(r)) {
                        place = r;
                        break;
                    }
            label->setVisible(bool(place));
            if (!place)
                continue;
            label->setPos(place->topLeft());
            taken << *place;
        }
    }
}

void CategoryChart::clearSeries()
{
    for (const auto &value : std::as_const(m_lineValues))
        qDeleteAll(value.second);
    m_lineValues.clear();
    m_bars->clear();
    placeBarDecorations();
    for (QAbstractSeries *s : chart()->series())
        if (s != m_bars) {
            chart()->removeSeries(s);
            delete s;
        }
}

void CategoryChart::setBarWidth(qreal fraction)
{
    m_bars->setBarWidth(fraction);
}

void CategoryChart::setBarLabelsVisible(bool visible, int decimals)
{
    // The series' own labels sit inside the bars and are cut to their width; these stand
    // above them, whole.
    m_bars->setLabelsVisible(false);
    m_barLabels = visible;
    m_barDecimals = decimals;
    placeValues();
}

void CategoryChart::set3D(bool on)
{
    m_3d = on;
    placeValues();
}

QList<QGraphicsSimpleTextItem *> CategoryChart::barLabels() const
{
    return m_barValueItems;
}

QList<ChartMark> CategoryChart::marks() const
{
    QList<ChartMark> result;
    const QPointF origin = chart()->pos();
    const auto add = [&](const QGraphicsSimpleTextItem *label) {
        if (label->isVisible())
            result.append({label->text(), label->sceneBoundingRect().translated(-origin)});
    };
    for (const QGraphicsSimpleTextItem *label : m_barValueItems)
        add(label);
    for (const auto &[line, labels] : m_lineValues)
        if (line->isVisible())
            for (const QGraphicsSimpleTextItem *label : labels)
                add(label);
    return result;
}

CategoryChart::LineCourse CategoryChart::lineCourse() const
{
    LineCourse course;
    for (QAbstractSeries *series : chart()->series()) {
        auto *line = qobject_cast<QLineSeries *>(series);
        if (!line || !line->isVisible())
            continue;
        const QList<QPointF> points = line->points();
        const qreal reach = line->pen().widthF() / 2 + (line->pointsVisible() ? line->markerSize() / 2 : 0);
        course.reach = std::max(course.reach, line->pen().widthF() / 2 + LabelGap);
        for (int i = 0; i < points.size(); ++i) {
            const QPointF at = chart()->mapToPosition(points[i], line);
            course.points << QRectF(at - QPointF(reach, reach), at + QPointF(reach, reach));
            if (i > 0)
                course.segments << QLineF(chart()->mapToPosition(points[i - 1], line), at);
        }
    }
    return course;
}

bool CategoryChart::LineCourse::crosses(const QRectF &r) const
{
    const QRectF wide = r.adjusted(-reach, -reach, reach, reach);
    return std::any_of(segments.begin(), segments.end(), [&](const QLineF &s) { return ::crosses(s, wide); })
           || std::any_of(points.begin(), points.end(), [&](const QRectF &p) { return p.intersects(r); });
}

QRectF CategoryChart::barRect(int set, int index) const
{
    // As the bar series lays its bars out: the sets side by side within the bar width,
    // centred on the category, from zero to the value.
    const qreal sets = m_bars->count();
    const qreal width = m_bars->barWidth();
    const qreal left = index - width / 2 + set / sets * width;
    const qreal right = index - width / 2 + (set + 1) / sets * width;
    const qreal value = m_bars->barSets().at(set)->at(index);
    const QRectF bar = QRectF(chart()->mapToPosition(QPointF(left, value), m_bars),
                              chart()->mapToPosition(QPointF(right, 0), m_bars))
                           .normalized();
    // Within the plot, keeping its width where it has no height: a bar of 0 still stands on
    // the axis, with a top face of its own.
    const QRectF plot = chart()->plotArea();
    const auto x = [&plot](qreal v) { return std::clamp(v, plot.left(), plot.right()); };
    const auto y = [&plot](qreal v) { return std::clamp(v, plot.top(), plot.bottom()); };
    return QRectF(QPointF(x(bar.left()), y(bar.top())), QPointF(x(bar.right()), y(bar.bottom())));
}

void CategoryChart::placeBarDecorations()
{
    qDeleteAll(m_barValueItems);
    m_barValueItems.clear();
    qDeleteAll(m_faces);
    m_faces.clear();
    const QRectF plot = chart()->plotArea();
    if ((!m_3d && !m_barLabels) || plot.isEmpty())
        return;
    const QList<QBarSet *> sets = m_bars->barSets();
    const int categories = int(m_categories->count());
    QList<QRectF> bars;
    for (int s = 0; s < sets.size(); ++s)
        for (int i = 0; i < sets[s]->count() && i < categories; ++i)
            bars << barRect(s, i);
    // The depth follows the bars' width, the same for every bar whatever its value.
    qreal barWidth = 0;
    for (const QRectF &bar : std::as_const(bars))
        barWidth = std::max(barWidth, bar.width());
    const qreal depth = m_3d ? std::min<qreal>(12, barWidth * 0.4) : 0;
    const QPointF back(depth, -depth);

    const LineCourse course = lineCourse();
    int n = 0;
    QList<QRectF> taken;
    for (int s = 0; s < sets.size(); ++s) {
        QBarSet *set = sets[s];
        for (int i = 0; i < set->count() && i < categories; ++i) {
            const QRectF bar = bars[n++];
            if (m_3d) {
                const QColor colour = set->color();
                const QPolygonF top{bar.topLeft(), bar.topRight(), bar.topRight() + back, bar.topLeft() + back};
                const QPolygonF side{bar.topRight(), bar.bottomRight(), bar.bottomRight() + back, bar.topRight() + back};
                for (const auto &[face, shade] : {std::pair{top, colour.lighter(125)}, std::pair{side, colour.darker(140)}}) {
                    auto *item = new QGraphicsPolygonItem(face, chart());
                    item->setBrush(shade);
                    item->setPen(QPen(colour.darker(170), 0));
                    item->setZValue(DepthFaceZ);
                    m_faces << item;
                }
            }
            // A bar without height carries no value: the axis says 0.
            if (!m_barLabels || set->labelColor().alpha() == 0 || bar.height() <= 0)
                continue;
            const double value = set->at(i);
            auto *label = new ValueLabel(valueText(value, m_barDecimals), chart());
            // It stands above the bar on the chart's background, so it takes the colour of the
            // axis labels: the set's label colour is meant for inside the bar (white).
            label->setFont(set->labelFont());
            label->setBrush(m_values->labelsBrush());
            label->setZValue(ValueLabelZ);
            const QRectF box = label->boundingRect();
            const qreal above = bar.top() - depth - LabelGap;
            const qreal middle = bar.center().x() + depth / 2;
            if (box.width() <= bar.width() + depth) {
                label->setPos(middle - box.width() / 2, above - box.height());
            } else {
                label->setRotation(-90);
                label->setPos(middle - box.height() / 2, above);
            }
            const QRectF place = label->mapRectToParent(box);
            const bool clear = std::none_of(taken.begin(), taken.end(), [&](const QRectF &r) { return r.intersects(place); })
                               && std::none_of(bars.begin(), bars.end(), [&](const QRectF &r) { return r.intersects(place); })
                               && !course.crosses(place);
            if (!plot.contains(place) || !clear) {
                delete label;
                continue;
            }
            taken << place;
            m_barValueItems << label;
        }
    }
}

void CategoryChart::setLegendVisible(bool visible)
{
    chart()->legend()->setVisible(visible);
}

void CategoryChart::setBackgroundColor(const QColor &color)
{
    chart()->setBackgroundBrush(color);
}

QImage CategoryChart::render(const QSize &pixels, qreal scale) const
{
    fitTitle(pixels.width() / scale);
    QImage image = renderChart(*this, pixels, scale);
    fitTitle(chart()->size().width());
    return image;
}

QImage renderChart(const QChartView &view, const QSize &pixels, qreal scale, const std::function<void()> &laidOut)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QChart *c = view.chart();
    const QRectF shown = c->geometry();
    const QSizeF layout(pixels.width() / scale, pixels.height() / scale);
    // The chart is laid out for the size it is drawn at, then put back for the window.
    c->resize(layout);
    // Twice: what the first layout changes in the axes (labels thinned for the new width)
    // is laid out by the second.
    if (c->layout()) {
        c->layout()->activate();
        c->layout()->activate();
    }
    if (laidOut)
        laidOut();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        view.scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), QRectF(c->pos(), layout));
    }
    c->setGeometry(shown);
    if (c->layout()) {
        c->layout()->activate();
        c->layout()->activate();
    }
    return image;
}

QImage CategoryChart::toImage() const
{
    return render(size(), 1.0);
}

void CategoryChart::copyToClipboard() const
{
    QApplication::clipboard()->setImage(toImage());
}

bool CategoryChart::saveAsPng(const QString &fileName) const
{
    return toImage().save(fileName, "PNG");
}

QSize CategoryChart::pixelsFor(const QRect &tenthsOfMm, int dpi)
{
    return QSize(int(std::lround(tenthsOfMm.width() / 254.0 * dpi)),
                 int(std::lround(tenthsOfMm.height() / 254.0 * dpi)));
}

QImage CategoryChart::renderForPage(const QRect &tenthsOfMm, int dpi, QList<ChartMark> *marks) const
{
    fitTitle(pixelsFor(tenthsOfMm, dpi).width() * LayoutDpi / std::max(dpi, 1));
    QImage image = renderChartForPage(*this, tenthsOfMm, dpi, [&](qreal scale) {
        if (!marks)
            return;
        marks->clear();
        for (const ChartMark &m : this->marks())
            marks->append({m.text, QRectF(m.rect.topLeft() * scale, m.rect.size() * scale)});
    });
    fitTitle(chart()->size().width());
    return image;
}

QImage renderChartForPage(const QChartView &view, const QRect &tenthsOfMm, int dpi,
                          const std::function<void(qreal scale)> &laidOut)
{
    const QSize pixels = CategoryChart::pixelsFor(tenthsOfMm, dpi);
    if (pixels.isEmpty() || dpi <= 0)
        return {};
    const qreal scale = dpi / LayoutDpi;
    QImage image = renderChart(view, pixels, scale, [&] {
        if (laidOut)
            laidOut(scale);
    });
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}
