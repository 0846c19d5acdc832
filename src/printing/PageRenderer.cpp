#include "PageRenderer.h"

#include "VarGlobal.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

QRectF areaOf(const QRect &r)
{
    return QRectF(r.x(), r.y(), r.width(), r.height());
}

QPen toQPen(const PrnPen &pen, double devicePerUnit, double minPixels)
{
    if (pen.style == Qt::NoPen)
        return QPen(Qt::NoPen);
    QPen q(pen.color);
    q.setStyle(pen.style);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    if (pen.width <= 0) {
        q.setWidthF(minPixels > 0 ? minPixels : 0); // the device's thinnest line
        q.setCosmetic(true);
    } else if (pen.width * devicePerUnit < minPixels) {
        q.setWidthF(minPixels);
        q.setCosmetic(true);
    } else {
        q.setWidthF(pen.width);
    }
    return q;
}

QBrush toQBrush(const PrnBrush &brush)
{
    return brush.style == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(brush.color, brush.style);
}

// A rectangle of the page in text units, the space texts are drawn in.
QRectF inTextUnits(const QRect &r)
{
    constexpr double u = PrintFonts::TextUnits;
    return QRectF(r.x() * u, r.y() * u, r.width() * u, r.height() * u);
}

// A text that repeats one mark whose glyph is a plain rectangle, as the row of full stops
// under a form field, is drawn as a dashed line of such rectangles at the glyphs' places,
// cut to the item's clip (`clip`, empty without one): the page shows the same marks, and a
// PDF holds one line instead of an entry per glyph and a clip path, which for a list of form
// fields was most of the file and of the time to write it. On a screen or picture only where
// a mark is smaller than a pixel: there the glyph is snapped to one pixel row or to none,
// depending on where its row falls, so that the preview lost the dots of some rows; larger
// glyphs are smoothed otherwise than lines, and a line would show the marks lighter.
// `origin` is the start of the text on its baseline, in text units.
bool drawMarkRun(QPainter &p, const PageItem &item, const QPointF &origin, const QRectF &clip)
{
    const QChar c = item.text.front();
    if (item.text.size() < 2 || item.text.count(c) != item.text.size())
        return false;
    const std::optional<PrintFonts::RectangleGlyph> glyph = PrintFonts::rectangleGlyph(item.font, c);
    if (!glyph || glyph->advance <= glyph->mark.width())
        return false;
    const QRectF &mark = glyph->mark;
    if (p.paintEngine()->type() != QPaintEngine::Pdf && mark.height() * std::abs(p.transform().m22()) >= 1.0)
        return false;
    const QRectF band(origin + mark.topLeft(), QSizeF((item.text.size() - 1) * glyph->advance + mark.width(), mark.height()));
    const QRectF shown = item.clipped ? band & clip : band;
    if (shown.isEmpty())
        return true; // the clip leaves nothing of it
    // The pattern is measured in pen widths and starts where the first shown mark would.
    QPen pen(item.font.color, shown.height(), Qt::SolidLine, Qt::FlatCap);
    pen.setDashPattern({mark.width() / shown.height(), (glyph->advance - mark.width()) / shown.height()});
    pen.setDashOffset((shown.left() - band.left()) / shown.height());
    p.setPen(pen);
    p.drawLine(QLineF(shown.left(), shown.center().y(), shown.right(), shown.center().y()));
    return true;
}

// Draws a text item on a painter set to text units.
void drawText(QPainter &p, const PageItem &item)
{
    if (item.text.isEmpty())
        return;
    const QRectF clip = item.clipped ? inTextUnits(item.clip) : QRectF();
    if (item.brush.style != Qt::NoBrush) {
        const QRectF cell = inTextUnits(item.rect);
        p.fillRect(item.clipped ? cell & clip : cell, toQBrush(item.brush));
    }
    const QPointF origin(item.rect.left() * double(PrintFonts::TextUnits),
                         (item.rect.top() + PrintFonts::ascent(item.font)) * PrintFonts::TextUnits);
    if (drawMarkRun(p, item, origin, clip))
        return;
    if (item.clipped) {
        p.save();
        p.setClipRect(clip, Qt::IntersectClip);
    }
    p.setFont(PrintFonts::qfont(item.font));
    p.setPen(item.font.color);
    p.drawText(origin, item.text);
    if (item.clipped)
        p.restore();
}

QPageSize pageSizeOf(const Page &page)
{
    const QSizeF mm(std::min(page.paper.width(), page.paper.height()) / 10.0,
                    std::max(page.paper.width(), page.paper.height()) / 10.0);
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

} // namespace

void renderPage(QPainter &p, const Page &page, const QRectF &target, const RenderOptions &options)
{
    if (page.paper.isEmpty())
        return;
    p.save();
    p.translate(target.topLeft());
    const double sx = target.width() / page.paper.width();
    const double sy = target.height() / page.paper.height();
    p.scale(sx, sy);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The pages are German: every line reads left to right, a word of a right-to-left script
    // within it shaped as its own (a line beginning with an Arabic word is not turned round).
    p.setLayoutDirection(Qt::LeftToRight);
    const double devicePerUnit = std::min(sx, sy);
    // Texts are drawn in text units, lines and areas in tenths of a millimetre. The painter
    // changes between the two only where the kind of item changes: a PDF gets a new graphics
    // state with each change.
    const QTransform pageSpace = p.transform();
    const QTransform textSpace =
        QTransform::fromScale(1.0 / PrintFonts::TextUnits, 1.0 / PrintFonts::TextUnits) * pageSpace;
    bool inText = false;
    const auto useTextSpace = [&](bool text) {
        if (text != inText)
            p.setTransform(text ? textSpace : pageSpace);
        inText = text;
    };

    for (const PageItem &item : page.items) {
        useTextSpace(item.kind == PageItemKind::Text);
        switch (item.kind) {
        case PageItemKind::Text:
            drawText(p, item);
            break;
        case PageItemKind::Line:
            p.setPen(toQPen(item.pen, devicePerUnit, options.minLinePixels));
            p.drawLine(QLineF(item.line));
            break;
        case PageItemKind::Rect:
            p.setPen(toQPen(item.pen, devicePerUnit, options.minLinePixels));
            p.setBrush(toQBrush(item.brush));
            p.drawRect(areaOf(item.rect));
            break;
        case PageItemKind::Ellipse:
            p.setPen(toQPen(item.pen, devicePerUnit, options.minLinePixels));
            p.setBrush(toQBrush(item.brush));
            p.drawEllipse(areaOf(item.rect));
            break;
        case PageItemKind::Picture:
            p.drawImage(areaOf(item.rect), item.picture);
            break;
        }
    }

    useTextSpace(false);
    if (options.annotation && !options.printable.isNull()) {
        QPen dotted(QColor(192, 192, 192), 0, Qt::DotLine);
        dotted.setCosmetic(true);
        p.setPen(dotted);
        const QRectF b = areaOf(options.printable);
        const double w = page.paper.width();
        const double h = page.paper.height();
        p.drawLine(QLineF(b.left(), 0, b.left(), h));
        p.drawLine(QLineF(b.right(), 0, b.right(), h));
        p.drawLine(QLineF(0, b.top(), w, b.top()));
        p.drawLine(QLineF(0, b.bottom(), w, b.bottom()));
    }
    p.restore();
}

QImage renderPageImage(const Page &page, double dpi, const RenderOptions &options)
{
    const int w = std::max(1, int(std::ceil(page.paper.width() * dpi / 254.0)));
    const int h = std::max(1, int(std::ceil(page.paper.height() * dpi / 254.0)));
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter p(&image);
    renderPage(p, page, QRectF(0, 0, page.paper.width() * dpi / 254.0, page.paper.height() * dpi / 254.0),
               options);
    return image;
}

// ---- PdfOutput -------------------------------------------------------------------------

PdfOutput::PdfOutput(const QString &fileName, int dpi) : m_fileName(fileName), m_dpi(dpi) {}

PdfOutput::PdfOutput(QIODevice *device, int dpi) : m_device(device), m_dpi(dpi) {}

PdfOutput::~PdfOutput()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool PdfOutput::begin(const QString &title)
{
    m_writer = m_device ? std::make_unique<QPdfWriter>(m_device) : std::make_unique<QPdfWriter>(m_fileName);
    m_writer->setResolution(m_dpi);
    m_writer->setTitle(title);
    m_writer->setCreator(ProduktName.isEmpty() ? QStringLiteral("Vexa Professional") : ProduktName);
    m_pages = 0;
    return true;
}

bool PdfOutput::addPage(const Page &page)
{
    if (!m_writer) {
        m_error = QStringLiteral("Der Druckauftrag wurde nicht begonnen.");
        return false;
    }
    const QPageLayout layout(pageSizeOf(page), page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_writer->setPageLayout(layout);
    if (m_pages == 0) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_error = m_fileName.isEmpty() ? QStringLiteral("Die PDF-Ausgabe konnte nicht begonnen werden.")
                                           : "Die Datei \"" + m_fileName + "\" kann nicht geschrieben werden.";
            m_painter.reset();
            return false;
        }
    } else if (!m_writer->newPage()) {
        m_error = QStringLiteral("Die PDF-Ausgabe konnte keine neue Seite beginnen.");
        return false;
    }
    const double scale = m_dpi / 254.0;
    renderPage(*m_painter, page, QRectF(0, 0, page.paper.width() * scale, page.paper.height() * scale));
    ++m_pages;
    return true;
}

bool PdfOutput::end()
{
    if (!m_painter) {
        m_error = QStringLiteral("Es gibt keine Seiten.");
        return false;
    }
    const bool ok = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (!ok) {
        m_error = QStringLiteral("Die PDF-Ausgabe konnte nicht abgeschlossen werden.");
        return false;
    }
    return true;
}

void PdfOutput::abort()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (!m_fileName.isEmpty())
        QFile::remove(m_fileName);
}

// ---- jobs ------------------------------------------------------------------------------

PrintResult printPages(PageOutput &output, const QString &title, const QList<Page> &pages, int from, int to)
{
    from = std::max(from, 1);
    to = std::min(to, int(pages.size()));
    if (from > to)
        return {};
    if (!output.begin(title))
        return {0, output.errorString()};
    for (int n = from; n <= to; ++n) {
        if (!output.addPage(pages.at(n - 1))) {
            const QString error = output.errorString();
            output.abort();
            return {0, error};
        }
    }
    if (!output.end())
        return {0, output.errorString()};
    return {to - from + 1, {}};
}

PrintResult savePdf(const PageStore &store, const QString &fileName, int from, int to)
{
    if (to <= 0)
        to = int(store.pages().size());
    if (std::max(from, 1) > std::min(to, int(store.pages().size())))
        return {0, QStringLiteral("Es gibt keine Seiten.")};
    PdfOutput output(fileName);
    return printPages(output, store.title(), store.pages(), from, to);
}
