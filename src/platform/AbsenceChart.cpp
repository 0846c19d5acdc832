/*
 * Draws rows of time bars with their axes, stripes, title and legend, through one drawing routine
 * for screen, paper and image. The setters store their value and ask for a repaint; draw then
 * derives everything from the stored state and the target rectangle. Layout comes from plotRect,
 * which drawing and mouse dragging both use, so a dragged distance matches the axis shown. A
 * right-button drag moves the time range live and reports it once, on release.
 */
#include "AbsenceChart.h"

#include "DateText.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest whole pixel, halves away from zero: 3 at scale 1.5 is 4.5 and gives 5. A
// small scale can give 0, which is why the line widths are held at 1 or more.
int scaled(double px, double scale)
{
    return int(std::lround(px * scale));
}

QFont scaledFont(const QFont &base, double points, double scale, bool bold = false)
{
    QFont f = base;
    f.setPointSizeF(points * scale);
    f.setBold(bold);
    return f;
}

} // namespace

// Tries all labels first, then one fewer each time, and takes the first choice whose neighbours
// keep their distance. With centres 0, 10, 20, 30, 40, width 15 and gap 3, five and four labels
// fail on a distance of 10; three give the indexes 0, 2, 4, which are 20 apart and fit the needed
// 18.
QList<int> fittingLabels(const QList<double> &centres, double width, double gap)
{
    const int n = int(centres.size());
    // Stopping at two keeps the divisor `shown - 1` above zero; a single label is left to the last
    // line.
    for (int shown = n; shown >= 2; --shown) {
        QList<int> picked;
        for (int i = 0; i < shown; ++i)
            picked << int(std::lround(double(i) * (n - 1) / (shown - 1)));
        bool fits = true;
        for (int i = 1; i < shown && fits; ++i)
            fits = centres[picked[i]] - centres[picked[i - 1]] >= width + gap;
        if (fits)
            return picked;
    }
    return n > 0 ? QList<int>{0} : QList<int>{};
}

AbsenceChart::AbsenceChart(QWidget *parent) : QWidget(parent)
{
    // draw fills the whole target before anything else, so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(300, 200);
}

// Only stores the range: update() queues the repaint, and Qt merges several such requests into
// one, so setting many properties in a row is cheap.
void AbsenceChart::setTimeRange(const QDateTime &from, const QDateTime &to)
{
    m_from = from;
    m_to = to;
    update();
}

void AbsenceChart::setValueRange(double min, double max)
{
    m_min = min;
    m_max = max;
    update();
}

void AbsenceChart::setRowLabels(const QList<ChartLabel> &labels)
{
    m_rowLabels = labels;
    update();
}

void AbsenceChart::setBars(const QList<ChartBar> &bars)
{
    m_bars = bars;
    update();
}

void AbsenceChart::setStripes(const QList<ChartStripe> &stripes)
{
    m_stripes = stripes;
    update();
}

void AbsenceChart::setStripesVisible(bool on)
{
    m_stripesVisible = on;
    update();
}

void AbsenceChart::setLabelDays(const QList<QDate> &days)
{
    m_labelDays = days;
    update();
}

void AbsenceChart::setBottomLabelAngle(int degrees)
{
    m_angle = degrees;
    update();
}

void AbsenceChart::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void AbsenceChart::setTitleVisible(bool on)
{
    m_titleVisible = on;
    update();
}

void AbsenceChart::setLegend(const QList<LegendEntry> &entries)
{
    m_legend = entries;
    update();
}

void AbsenceChart::setBackground(const QColor &color)
{
    m_background = color;
    update();
}

void AbsenceChart::setGridColor(const QColor &color)
{
    m_grid = color;
    update();
}

void AbsenceChart::setRightMargin(int pixels)
{
    m_rightMargin = pixels;
    update();
}

void AbsenceChart::set3D(bool on)
{
    m_3d = on;
    update();
}

void AbsenceChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return QWidget::mousePressEvent(event);
    m_dragFrom = event->position().toPoint();
    // The range at the press stays the base for the whole drag.
    m_dragStartFrom = m_from;
    m_dragStartTo = m_to;
}

void AbsenceChart::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom || !(event->buttons() & Qt::RightButton))
        return QWidget::mouseMoveEvent(event);
    // The axis follows the mouse: dragging to the right shows earlier days.
    const int width = std::max(1, plotRect(rect(), 1.0).width());
    // The shift is always taken from the press, not from the last move, so rounding does not add
    // up. On a plot 600 pixels wide showing 10 days, 60 pixels to the right are a tenth of the
    // span, and the range moves back one day.
    const qint64 span = m_dragStartFrom.secsTo(m_dragStartTo);
    const qint64 shift = -qint64(std::llround(double(event->position().x() - m_dragFrom->x()) / width * span));
    setTimeRange(m_dragStartFrom.addSecs(shift), m_dragStartTo.addSecs(shift));
}

void AbsenceChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton || !m_dragFrom)
        return QWidget::mouseReleaseEvent(event);
    // The drag is over before the signal goes out, so a slot that sets the range anew is not
    // overridden by a further move.
    m_dragFrom.reset();
    emit timeRangeDragged(m_from);
}

// Takes from the target what surrounds the plot: the title and two text lines above, the longest
// row name on the left, the dates below, the legend and margin on the right. The sizes are
// measured with the same fonts draw uses; change both together.
QRect AbsenceChart::plotRect(const QRect &target, double scale, bool title, bool paper) const
{
    const QFontMetrics fm(scaledFont(font(), 8, scale));
    int nameWidth = 0;
    for (const ChartLabel &l : m_rowLabels)
        nameWidth = std::max(nameWidth, fm.horizontalAdvance(l.text));
    const int titleHeight = title ? QFontMetrics(scaledFont(font(), 11, scale, true)).height() + scaled(6, scale) : 0;
    const int top = target.top() + titleHeight + 2 * fm.height() + scaled(6, scale);
    const int dateWidth = fm.horizontalAdvance(paper ? QStringLiteral("00.00.0000") : QStringLiteral("00.00.00"));
    // Upright dates need their full length below the plot, others just their line height. Only 90
    // turns the dates; any other angle is laid out and drawn horizontally.
    const int bottomLabels = m_angle == 90 ? dateWidth + scaled(6, scale) : 2 * fm.height() + scaled(4, scale);
    const int legendWidth = m_legend.isEmpty() ? 0 : [&] {
        int w = 0;
        for (const LegendEntry &e : m_legend)
            w = std::max(w, fm.horizontalAdvance(e.title));
        return w + scaled(34, scale);
    }();
    const int left = target.left() + nameWidth + scaled(10, scale);
    // The margin counts in steps of four pixels at scale 1, so the default 3 leaves 12. draw
    // places the legend with the same product.
    const int right = target.right() - legendWidth - scaled(m_rightMargin * 4, scale);
    return QRect(QPoint(left, top), QPoint(right, target.bottom() - bottomLabels));
}

QString AbsenceChart::labelText(const QDate &day, bool paper)
{
    return paper ? DateText::of(day) : DateText::onAxis(day);
}

void AbsenceChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    render(p, rect(), 1.0);
}

void AbsenceChart::render(QPainter &p, const QRect &target, double scale) const
{
    draw(p, target, scale, m_titleVisible, m_background, false);
}

void AbsenceChart::renderOnPaper(QPainter &p, const QRect &target, double scale) const
{
    draw(p, target, scale, true, Qt::white, true);
}

QImage AbsenceChart::renderForPage(const QRect &tenthsOfMm, int dpi) const
{
    // An inch is 254 tenths of a millimetre: an area of 2540 by 1270 at 300 dpi becomes 3000 by
    // 1500 pixels. An area without pixels yields a null image.
    const QSize pixels(int(tenthsOfMm.width() / 254.0 * dpi), int(tenthsOfMm.height() / 254.0 * dpi));
    if (pixels.isEmpty() || dpi <= 0)
        return {};
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's resolution is set and the image is
        // returned.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Sizes are meant for 96 dots per inch, so 300 dpi draws at a scale of 3.125.
        renderOnPaper(p, image.rect(), dpi / 96.0);
    }
    // 300 dpi gives 11811 dots per metre; with it the image carries its true physical size.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// The order of drawing is the stacking order: stripes, row lines, bars, frame, then the text and
// ticks around the plot.
void AbsenceChart::draw(QPainter &p, const QRect &target, double scale, bool title, const QColor &background,
                        bool paper) const
{
    p.save();
    p.fillRect(target, background);
    const QRect plot = plotRect(target, scale, title, paper);
    const QFont small = scaledFont(font(), 8, scale);
    const QFontMetrics fm(small);
    // An invalid end makes the span 0. xOf then returns the left edge instead of dividing by zero,
    // and the daily ticks are left out.
    const double span = m_from.isValid() && m_to.isValid() ? double(m_from.secsTo(m_to)) : 0;
    const auto xOf = [&](const QDateTime &t) {
        return span <= 0 ? double(plot.left()) : plot.left() + plot.width() * (m_from.secsTo(t) / span);
    };
    // Larger values lie higher. In the default range of 0 to 160 on a plot 320 pixels high, 40
    // lies 80 pixels above the bottom. The lower limit on the divisor covers an empty value range.
    const auto yOf = [&](double v) {
        return plot.bottom() - plot.height() * ((v - m_min) / std::max(1e-9, m_max - m_min));
    };
    const double dayWidth = span <= 0 ? 0 : plot.width() * 86400.0 / span;

    p.fillRect(plot, Qt::white);
    // Bars and stripes may reach past the range shown; the clip cuts them at the plot's edge.
    p.setClipRect(plot);
    if (m_stripesVisible)
        for (const ChartStripe &s : m_stripes) {
            const double x = xOf(s.at);
            if (x + dayWidth / 2 < plot.left() || x - dayWidth / 2 > plot.right())
                continue;
            p.fillRect(QRectF(x - dayWidth / 2, plot.top(), dayWidth, plot.height()), s.color);
        }
    // Row lines
    p.setPen(QPen(m_grid, std::max(1, scaled(1, scale)), Qt::DotLine));
    for (const ChartLabel &l : m_rowLabels) {
        const double y = yOf(l.value);
        if (y >= plot.top() && y <= plot.bottom())
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    // Half the bar height in pixels: 5 values of 160 on 320 pixels are 10, so 5 to each side of
    // the row's line.
    const double barHalf = plot.height() * m_barHeight / std::max(1e-9, m_max - m_min) / 2;
    for (const ChartBar &b : m_bars) {
        // Only bars wholly outside the time range are skipped; one that overlaps it in part is
        // drawn and clipped.
        if (b.end < m_from || b.start > m_to)
            continue;
        const double y = yOf(b.value);
        if (y + barHalf < plot.top() || y - barHalf > plot.bottom())
            continue;
        const QRectF r(QPointF(xOf(b.start), y - barHalf), QPointF(xOf(b.end), y + barHalf));
        if (m_3d) {
            // The depth goes up and to the right, behind the bar's front.
            const double depth = std::min(barHalf, 6 * scale);
            const QPointF back(depth, -depth);
            p.setPen(QPen(b.color.darker(170), 0));
            p.setBrush(b.color.lighter(125));
            p.drawPolygon(QPolygonF{r.topLeft(), r.topRight(), r.topRight() + back, r.topLeft() + back});
            p.setBrush(b.color.darker(140));
            p.drawPolygon(QPolygonF{r.topRight(), r.bottomRight(), r.bottomRight() + back, r.topRight() + back});
            // Without this, drawRect below would fill the front with the side face's colour, and
            // the plot's frame would fill the whole plot.
            p.setBrush(Qt::NoBrush);
        }
        p.fillRect(r, b.color);
        // A pen of width 0 is one device pixel wide at any scale.
        p.setPen(QPen(b.color.darker(150), 0));
        p.drawRect(r);
    }
    // Names, ticks and dates lie outside the plot and would be cut off by the clip.
    p.setClipping(false);
    p.setPen(QPen(Qt::black, std::max(1, scaled(1, scale))));
    p.drawRect(plot);

    // Names of the rows on the value axis
    p.setFont(small);
    p.setPen(Qt::black);
    for (const ChartLabel &l : m_rowLabels) {
        const double y = yOf(l.value);
        // One pixel of tolerance keeps the name of a row that rounding puts just past the edge.
        if (y < plot.top() - 1 || y > plot.bottom() + 1)
            continue;
        p.drawText(QRectF(target.left(), y - fm.height() / 2.0, plot.left() - target.left() - scaled(4, scale), fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, l.text);
    }
    // Daily ticks and the labelled days above and below
    if (dayWidth > 0) {
        p.setPen(QPen(m_grid, 0));
        // Ticks stand at midnight. When the range starts during a day, that day's midnight lies
        // left of the plot and is skipped.
        for (QDate d = m_from.date(); d <= m_to.date(); d = d.addDays(1)) {
            const double x = xOf(QDateTime(d, QTime(0, 0)));
            if (x < plot.left() || x > plot.right())
                continue;
            p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + scaled(3, scale)));
            p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.top() - scaled(3, scale)));
        }
    }
    // Every labelled day gets its grid line; its date and week only where they fit beside
    // their neighbours, so that a long period on paper never writes one date over the next.
    QList<double> centres;
    QList<QDate> days;
    double labelWidth = 0;
    for (const QDate &d : m_labelDays) {
        const double x = xOf(QDateTime(d, QTime(0, 0)));
        if (x < plot.left() - 1 || x > plot.right() + 1)
            continue;
        p.setPen(QPen(m_grid, 0, Qt::DotLine));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        centres << x;
        days << d;
        // An upright date takes up only a line's height across, but the label on top is always
        // horizontal and counts with its full width. The widest label sets the spacing for all.
        const double bottom = m_angle == 90 ? fm.height() : fm.horizontalAdvance(labelText(d, paper));
        labelWidth = std::max({labelWidth, bottom, double(fm.horizontalAdvance(topLabel(d)))});
    }
    p.setPen(Qt::black);
    // The indexes refer to `centres` and `days`, which hold only the visible days and must be
    // filled in step. The distance test needs m_labelDays in ascending order.
    for (int i : fittingLabels(centres, labelWidth, scaled(6, scale))) {
        const double x = centres[i];
        const QDate d = days[i];
        const QString date = labelText(d, paper);
        if (m_angle == 90) {
            // Saving and restoring confines the shift and rotation to this one date.
            p.save();
            p.translate(x + fm.height() / 2.0, plot.bottom() + scaled(5, scale));
            p.rotate(90);
            p.drawText(0, 0, date);
            p.restore();
        } else {
            p.drawText(QRectF(x - 40 * scale, plot.bottom() + scaled(4, scale), 80 * scale, fm.height()), Qt::AlignCenter,
                       date);
        }
        const QString top = topLabel(d);
        p.drawText(QRectF(x - 40 * scale, plot.top() - scaled(4, scale) - fm.height(), 80 * scale, fm.height()),
                   Qt::AlignCenter, top);
    }
    // Title and legend
    if (title) {
        p.setFont(scaledFont(font(), 11, scale, true));
        p.drawText(QRect(target.left(), target.top() + scaled(3, scale), target.width(), plot.top() - target.top()),
                   Qt::AlignHCenter | Qt::AlignTop, m_title);
    }
    p.setFont(small);
    int y = plot.top();
    // The colour field spans 6 to 24 and the title starts at 30, within the 34 plus longest title
    // that plotRect reserved.
    const int x = plot.right() + scaled(m_rightMargin * 4, scale);
    for (const LegendEntry &e : m_legend) {
        p.fillRect(QRect(x + scaled(6, scale), y + scaled(2, scale), scaled(18, scale), fm.height() - scaled(4, scale)),
                   e.color);
        p.drawText(QPoint(x + scaled(30, scale), y + fm.ascent()), e.title);
        y += fm.height() + scaled(4, scale);
    }
    // Gives the caller's painter back its own font, pen, brush and clip.
    p.restore();
}
