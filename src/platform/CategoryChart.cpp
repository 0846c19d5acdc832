#include "CategoryChart.h"

#include "VarGlobal.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// The resolution at which a chart's layout (fonts, margins) is planned.
constexpr qreal LayoutDpi = 96.0;
// Above the series and grid lines of the plot area.
constexpr qreal ValueLabelZ = 100;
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
    QList<QGraphicsSimpleTextItem *> labels;
    for (const QPointF &p : line->points()) {
        labels << new QGraphicsSimpleTextItem(chart()->locale().toString(p.y()), chart());
        labels.last()->setZValue(ValueLabelZ);
    }
    m_lineValues.append({line, labels});
    placeValues();
}

void CategoryChart::placeValues()
{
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

void CategoryChart::setBarLabelsVisible(bool visible)
{
    m_bars->setLabelsVisible(visible);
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

QImage renderChart(const QChartView &view, const QSize &pixels, qreal scale)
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

QImage CategoryChart::renderForPage(const QRect &tenthsOfMm, int dpi) const
{
    fitTitle(pixelsFor(tenthsOfMm, dpi).width() * LayoutDpi / std::max(dpi, 1));
    QImage image = renderChartForPage(*this, tenthsOfMm, dpi);
    fitTitle(chart()->size().width());
    return image;
}

QImage renderChartForPage(const QChartView &view, const QRect &tenthsOfMm, int dpi)
{
    const QSize pixels = CategoryChart::pixelsFor(tenthsOfMm, dpi);
    if (pixels.isEmpty() || dpi <= 0)
        return {};
    QImage image = renderChart(view, pixels, dpi / LayoutDpi);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}
