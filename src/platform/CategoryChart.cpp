#include "CategoryChart.h"

#include "VarGlobal.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPaintEngine>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// The resolution at which a chart's layout (fonts, margins) is planned.
constexpr qreal LayoutDpi = 96.0;
// Above the series and grid lines of the plot area.
constexpr qreal ValueLabelZ = 100;
// The depth of a bar lies behind the bars (a neighbour's front hides it) and over the grid.
constexpr qreal DepthFaceZ = 3.5;
// Room between a bar (or its depth) and its value, pixels.
constexpr qreal LabelGap = 2;
} // namespace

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
    const QFontMetricsF metrics(chart()->titleFont());
    const QMarginsF margins = chart()->margins();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    if (chart()->layout())
        chart()->layout()->getContentsMargins(&left, &top, &right, &bottom);
    // The title item keeps a few pixels of its own on each side.
    const qreal room = width - margins.left() - margins.right() - left - right - 8;
    QStringList lines;
    for (const QString &line : m_title.split(QStringLiteral("<br>"))) {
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
    chart()->setTitle(room > 0 ? lines.join(QStringLiteral("<br>")) : m_title);
}

void CategoryChart::setCategories(const QStringList &labels, const QString &axisTitle)
{
    m_categories->clear();
    m_categories->append(labels);
    m_categories->setTitleText(axisTitle);
}

QStringList CategoryChart::categories() const
{
    return m_categories->categories();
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

void CategoryChart::showValuesOf(QLineSeries *line)
{
    // Qt writes point labels with the C locale's decimal point; these follow the user's format.
    // Six significant digits as before, but from a hundred thousand up whole numbers: the
    // shortest form would turn a month's costs into an exponent.
    const QLocale locale = chart()->locale();
    const auto text = [&locale](double v) {
        return std::abs(v) >= 1e5 ? locale.toString(v, 'f', 0) : locale.toString(v);
    };
    QList<QGraphicsSimpleTextItem *> labels;
    for (const QPointF &p : line->points()) {
        labels << new QGraphicsSimpleTextItem(text(p.y()), chart());
        labels.last()->setZValue(ValueLabelZ);
    }
    m_lineValues.append({line, labels});
    placeValues();
}

void CategoryChart::placeValues()
{
    placeBarDecorations();
    for (const auto &[line, labels] : std::as_const(m_lineValues)) {
        const QList<QPointF> points = line->points();
        for (int i = 0; i < labels.size() && i < points.size(); ++i) {
            QGraphicsSimpleTextItem *label = labels[i];
            label->setFont(line->pointLabelsFont());
            label->setBrush(line->pointLabelsColor());
            const QRectF box = label->boundingRect();
            const QPointF at = chart()->mapToPosition(points[i], line);
            label->setPos(at.x() - box.width() / 2, at.y() - box.height() - line->pen().widthF());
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
    placeBarDecorations();
}

void CategoryChart::set3D(bool on)
{
    m_3d = on;
    placeBarDecorations();
}

QList<QGraphicsSimpleTextItem *> CategoryChart::barLabels() const
{
    return m_barValueItems;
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
    const QPointF top = chart()->mapToPosition(QPointF(left, value), m_bars);
    const QPointF base = chart()->mapToPosition(QPointF(right, 0), m_bars);
    return QRectF(top, base).normalized().intersected(chart()->plotArea());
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
    qreal depth = 0;
    if (m_3d && !bars.isEmpty())
        depth = std::min<qreal>(12, bars.first().width() * 0.4);
    const QPointF back(depth, -depth);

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
            if (!m_barLabels || set->labelColor().alpha() == 0)
                continue;
            const double value = set->at(i);
            const QString text = m_barDecimals < 0 ? chart()->locale().toString(value, 'g', QLocale::FloatingPointShortest)
                                                   : chart()->locale().toString(value, 'f', m_barDecimals);
            auto *label = new QGraphicsSimpleTextItem(text, chart());
            label->setFont(set->labelFont());
            label->setBrush(set->labelColor());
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
                               && std::none_of(bars.begin(), bars.end(), [&](const QRectF &r) { return r.intersects(place); });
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

namespace {

// A paint device that keeps the texts painted on it with where they start, and draws nothing.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QSize &size) : m_engine(this), m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    struct Text
    {
        QRectF box; // on the device
        QColor color;
        QString text;
    };
    QList<Text> texts;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return int(LayoutDpi);
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Every feature, so that the painter hands texts over as texts, not as outlines.
        explicit Engine(TextRecorder *device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        // A text drawn without ink, faded out or outside the clip shows nothing.
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            QPainter *on = painter();
            const QPen pen = on->pen();
            if (on->opacity() <= 0 || pen.style() == Qt::NoPen || pen.color().alpha() == 0 ||
                (on->hasClipping() && !on->clipPath().contains(p)))
                return;
            const QRectF box = QFontMetricsF(item.font(), m_device).boundingRect(item.text()).translated(p);
            m_device->texts.append({on->combinedTransform().mapRect(box), pen.color(), item.text()});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawLines(const QLineF *, int) override {}
        void drawRects(const QRectF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawPoints(const QPointF *, int) override {}
        Type type() const override { return User; }

    private:
        TextRecorder *m_device;
    };

    mutable Engine m_engine;
    QSize m_size;
};

// Whether a text of `color` painted into `box` of `image` can be read there: its colour is
// on the picture, and it stands on something else (white on white, or on a bar of its own
// colour, is painted but not seen).
bool showsOn(const QImage &image, const QRectF &box, const QColor &color)
{
    const QRect area = box.toAlignedRect() & image.rect();
    if (area.isEmpty())
        return false;
    const auto distance = [&color](QRgb p) {
        return std::abs(qRed(p) - color.red()) + std::abs(qGreen(p) - color.green()) + std::abs(qBlue(p) - color.blue());
    };
    qint64 ink = 0, ground = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int d = distance(image.pixel(x, y));
            ink += d < 60;
            ground += d > 150;
        }
    return ink > 0 && ground * 10 >= qint64(area.width()) * area.height();
}

} // namespace

QImage renderChart(const QChartView &view, const QSize &pixels, qreal scale, QStringList *marks, MarkCheck check)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QChart *c = view.chart();
    const QRectF shown = c->geometry();
    const QSizeF layout(pixels.width() / scale, pixels.height() / scale);
    // The chart is laid out for the size it is drawn at, then put back for the window.
    c->resize(layout);
    if (c->layout())
        c->layout()->activate();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        view.scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), QRectF(c->pos(), layout));
    }
    if (marks) {
        TextRecorder recorder(pixels);
        {
            QPainter painter(&recorder);
            view.scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), QRectF(c->pos(), layout));
        }
        const QRectF plot = c->mapRectToScene(c->plotArea()).translated(-c->pos());
        const QRectF onDevice(plot.topLeft() * scale, plot.size() * scale);
        marks->clear();
        for (const TextRecorder::Text &t : std::as_const(recorder.texts))
            if (onDevice.contains(t.box.center()) && !t.text.trimmed().isEmpty() &&
                (check == MarkCheck::Painted || showsOn(image, t.box, t.color)))
                *marks << t.text;
    }
    c->setGeometry(shown);
    if (c->layout())
        c->layout()->activate();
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

QImage CategoryChart::renderForPage(const QRect &tenthsOfMm, int dpi, QStringList *marks) const
{
    fitTitle(pixelsFor(tenthsOfMm, dpi).width() * LayoutDpi / std::max(dpi, 1));
    QImage image = renderChartForPage(*this, tenthsOfMm, dpi, marks);
    fitTitle(chart()->size().width());
    return image;
}

QImage renderChartForPage(const QChartView &view, const QRect &tenthsOfMm, int dpi, QStringList *marks)
{
    const QSize pixels = CategoryChart::pixelsFor(tenthsOfMm, dpi);
    if (pixels.isEmpty() || dpi <= 0)
        return {};
    QImage image = renderChart(view, pixels, dpi / LayoutDpi, marks);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}
