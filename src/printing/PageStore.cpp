/*
 * Collects drawing calls as display lists and either keeps the finished pages or passes them one
 * by one to a printer job. Canvas calls build a PageItem and hand it to add(), which asks the
 * store's target() for the list to fill: the working copy of an edited page or the page under
 * construction. BeginDoc starts that page, NewPage and EndDoc close it through finishPage, and
 * AbortDoc drops it. A document and an edit are never open together, as BeginDoc ends an edit and
 * BeginEdit refuses while a document is being built.
 */
#include "PageStore.h"

#include "PageRenderer.h"
#include "PrinterSystem.h"
#include "TextFit.h"

#include <QDebug>

#include <algorithm>

#include <cmath>

// ---- Page ------------------------------------------------------------------------------

QList<const PageItem *> Page::texts() const
{
    // The pointers lead into this page's own items, so they hold only until that list is changed
    // or the page goes away.
    QList<const PageItem *> result;
    for (const PageItem &item : items)
        if (item.kind == PageItemKind::Text)
            result << &item;
    return result;
}

const PageItem *Page::findText(const QString &text) const
{
    for (const PageItem &item : items)
        if (item.kind == PageItemKind::Text && item.text == text)
            return &item;
    return nullptr;
}

const PageItem *Page::findTextStarting(const QString &prefix) const
{
    for (const PageItem &item : items)
        if (item.kind == PageItemKind::Text && item.text.startsWith(prefix))
            return &item;
    return nullptr;
}

// ---- PageCanvas ------------------------------------------------------------------------

int PageCanvas::textWidth(const QString &text) const
{
    // Items are placed in whole tenths of a millimetre, so a measured 12.5 becomes 13.
    return int(std::lround(PrintFonts::textWidth(font, text)));
}

int PageCanvas::textHeight(const QString &text) const
{
    return int(std::lround(PrintFonts::textSize(font, text).height()));
}

void PageCanvas::add(PageItem item)
{
    QList<PageItem> *items = m_store->target();
    if (!items) {
        qWarning("Druckausgabe ausserhalb eines Dokuments verworfen");
        return;
    }
    // A count rather than a flag, so PageFurniture objects can nest. currentHoldsOwn() reads this
    // mark to decide whether a page is worth keeping.
    item.furniture = m_store->m_furniture > 0;
    items->append(std::move(item));
}

void PageCanvas::textOut(int x, int y, const QString &drawn, int align)
{
    if (drawn.isEmpty())
        return;
    const QString text = PrintFonts::printedLine(drawn);
    const int width = textWidth(text);
    // Integer division truncates the half width: centred on x = 100, a text 25 wide starts at 88.
    int left = x;
    if (align == 1)
        left = x - width;
    else if (align == 2)
        left = x - width / 2;
    PageItem item;
    item.kind = PageItemKind::Text;
    item.rect = QRect(left, y, width, textHeight(text));
    item.text = text;
    item.font = font;
    item.x = x;
    item.align = align;
    item.brush = brush;
    add(std::move(item));
}

void PageCanvas::textRect(const QRect &clip, int x, int y, const QString &drawn)
{
    if (drawn.isEmpty())
        return;
    const QString text = PrintFonts::printedLine(drawn);
    PageItem item;
    item.kind = PageItemKind::Text;
    // The cell keeps the full measured size of the text even where it reaches beyond the clip; the
    // limit travels separately in the item.
    item.rect = QRect(x, y, textWidth(text), textHeight(text));
    item.text = text;
    item.font = font;
    item.x = x;
    item.brush = brush;
    item.clipped = true;
    item.clip = clip.normalized();
    add(std::move(item));
}

void PageCanvas::line(int x1, int y1, int x2, int y2)
{
    PageItem item;
    item.kind = PageItemKind::Line;
    item.line = QLine(x1, y1, x2, y2);
    item.pen = pen;
    add(std::move(item));
    // The end point becomes the current position, so successive lineTo() calls draw a connected
    // run.
    m_position = QPoint(x2, y2);
}

void PageCanvas::moveTo(int x, int y)
{
    m_position = QPoint(x, y);
}

void PageCanvas::lineTo(int x, int y)
{
    line(m_position.x(), m_position.y(), x, y);
}

namespace {
QRect area(int x1, int y1, int x2, int y2)
{
    // Corners may come in any order: (10, 50) and (30, 20) give left 10, top 20, width 20, height
    // 30. Width and height are passed because a QRect built from two corner points counts both
    // ends and would come out one unit larger.
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

// A rectangle or an ellipse between two corners, outlined and filled.
PageItem shape(PageItemKind kind, int x1, int y1, int x2, int y2, const PrnPen &pen, const PrnBrush &brush)
{
    PageItem item;
    item.kind = kind;
    item.rect = area(x1, y1, x2, y2);
    item.pen = pen;
    item.brush = brush;
    return item;
}
} // namespace

void PageCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    add(shape(PageItemKind::Rect, x1, y1, x2, y2, pen, brush));
}

void PageCanvas::fillRect(int x1, int y1, int x2, int y2)
{
    PrnPen noOutline;
    noOutline.style = Qt::NoPen;
    // The brush's own style is ignored, so this fills even while the canvas brush is set to
    // NoBrush.
    add(shape(PageItemKind::Rect, x1, y1, x2, y2, noOutline, PrnBrush{brush.color, Qt::SolidPattern}));
}

void PageCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    add(shape(PageItemKind::Ellipse, x1, y1, x2, y2, pen, brush));
}

void PageCanvas::stretchDraw(int x1, int y1, int x2, int y2, const QImage &picture, const QList<PictureMark> &marks)
{
    if (picture.isNull())
        return;
    PageItem item;
    item.kind = PageItemKind::Picture;
    item.rect = area(x1, y1, x2, y2);
    item.picture = picture;
    // Marks arrive in picture pixels and are stored in page units. A picture 400 pixels wide in an
    // area 800 wide has sx = 2, so a mark at pixel 50 lands 100 right of the area's left edge.
    const qreal sx = qreal(item.rect.width()) / picture.width();
    const qreal sy = qreal(item.rect.height()) / picture.height();
    for (const PictureMark &m : marks)
        item.marks.append({m.text, QRectF(item.rect.left() + m.rect.left() * sx, item.rect.top() + m.rect.top() * sy,
                                          m.rect.width() * sx, m.rect.height() * sy)});
    add(std::move(item));
}

void PageCanvas::drawProportional(int x1, int y1, int x2, int y2, const QImage &picture)
{
    const QRect r = area(x1, y1, x2, y2);
    if (picture.isNull() || r.isEmpty())
        return;
    // A 400 x 200 picture in a 1000 x 1000 area becomes 1000 x 500 and starts 250 below the top.
    const QSize fitted = picture.size().scaled(r.size(), Qt::KeepAspectRatio);
    const int left = r.left() + (r.width() - fitted.width()) / 2;
    const int top = r.top() + (r.height() - fitted.height()) / 2;
    stretchDraw(left, top, left + fitted.width(), top + fitted.height(), picture);
}

// ---- PageStore -------------------------------------------------------------------------

PageStore::PageStore(QObject *parent) : QObject(parent) {}

PageStore::~PageStore()
{
    // A job still open here belongs to a document that was never ended, so it is dropped instead
    // of handed over.
    if (m_directJob)
        m_directJob->abort();
}

void PageStore::setOrientation(QPageLayout::Orientation orientation)
{
    m_orientation = orientation;
}

void PageStore::setPaperSize(const QSize &portrait)
{
    // The shorter side is always stored as the width; PaperWidth() and PaperHeight() swap the two
    // for landscape.
    m_paper = QSize(std::min(portrait.width(), portrait.height()), std::max(portrait.width(), portrait.height()));
}

int PageStore::PaperWidth() const
{
    return m_orientation == QPageLayout::Landscape ? m_paper.height() : m_paper.width();
}

int PageStore::PaperHeight() const
{
    return m_orientation == QPageLayout::Landscape ? m_paper.width() : m_paper.height();
}

Page PageStore::blankPage() const
{
    Page page;
    page.paper = QSize(PaperWidth(), PaperHeight());
    page.orientation = m_orientation;
    return page;
}

QList<PageItem> *PageStore::target()
{
    if (m_editing > 0)
        return &m_editItems;
    if (m_building)
        return &m_current.items;
    return nullptr;
}

void PageStore::BeginDoc()
{
    if (m_building)
        AbortDoc();
    // Must come before the pages are cleared, because m_editing refers to one of them.
    if (m_editing)
        EndEdit(false);
    m_pages.clear();
    m_directFinished = 0;
    m_directResult = {};
    m_current = blankPage();
    m_building = true;
    if (m_direct) {
        m_directJob = printerSystem().openJob(currentPrinter());
        // Without a job the document is still built: drawing and page counting go on as usual, and
        // the error waits in directResult().
        if (!m_directJob) {
            m_directResult.error = QStringLiteral("Kein Drucker installiert");
        } else if (!m_directJob->begin(m_title)) {
            m_directResult.error = m_directJob->errorString();
            m_directJob.reset();
        }
    }
    emit changed();
}

bool PageStore::currentHoldsOwn() const
{
    return std::any_of(m_current.items.begin(), m_current.items.end(), [](const PageItem &item) { return !item.furniture; });
}

void PageStore::finishPage()
{
    // Both passes run on the complete page before it is sent or kept, so printed and stored pages
    // get the same treatment.
    keepTextsOffRules(m_current);
    keepTextsApart(m_current);
    if (m_direct) {
        // Counts pages finished, even after the job has failed; m_directResult.pages counts only
        // those the job accepted.
        ++m_directFinished;
        if (m_directJob && !m_directJob->addPage(m_current)) {
            m_directResult.error = m_directJob->errorString();
            m_directJob->abort();
            m_directJob.reset();
        } else if (m_directJob) {
            ++m_directResult.pages;
        }
    } else {
        m_pages.append(m_current);
    }
    m_current = blankPage();
}

void PageStore::NewPage()
{
    if (!m_building) {
        qWarning("NewPage ohne BeginDoc");
        return;
    }
    if (currentHoldsOwn())
        finishPage();
    else
        m_current = blankPage();
}

void PageStore::closeDirectJob(bool keepPages)
{
    if (!m_directJob)
        return;
    // A job that has accepted no page is aborted, so nothing empty is handed over.
    if (keepPages && m_directResult.pages > 0) {
        if (!m_directJob->end())
            m_directResult.error = m_directJob->errorString();
    } else {
        m_directJob->abort();
        m_directResult.pages = 0;
    }
    m_directJob.reset();
    if (!m_directResult.error.isEmpty())
        m_directResult.pages = 0;
}

void PageStore::EndDoc()
{
    if (!m_building)
        return;
    // The second condition gives a document without any content of its own one page all the same.
    if (currentHoldsOwn() || TotalPages() == 0)
        finishPage();
    m_building = false;
    if (m_direct)
        closeDirectJob(true);
    emit changed();
}

void PageStore::AbortDoc()
{
    if (!m_building)
        return;
    m_building = false;
    m_current = blankPage();
    // Despite the abort, pages already accepted are handed over; closeDirectJob() drops the job
    // only when there are none.
    if (m_direct)
        closeDirectJob(true);
    emit changed();
}

bool PageStore::BeginEdit(int page)
{
    if (m_building || m_editing || page < 1 || page > m_pages.size())
        return false;
    m_editing = page;
    // Drawing goes to a copy, so the stored page stays unchanged until EndEdit() writes it back.
    m_editItems = m_pages.at(page - 1).items;
    return true;
}

void PageStore::EndEdit(bool keepChanges)
{
    if (!m_editing)
        return;
    if (keepChanges)
        m_pages[m_editing - 1].items = m_editItems;
    m_editing = 0;
    m_editItems.clear();
    emit changed();
}

void PageStore::Clear()
{
    if (m_building)
        AbortDoc();
    m_editing = 0;
    m_editItems.clear();
    m_pages.clear();
    m_directFinished = 0;
    emit changed();
}

int PageStore::TotalPages() const
{
    return m_direct ? m_directFinished : int(m_pages.size());
}

PrintResult PageStore::Print()
{
    return PrintPages(1, int(m_pages.size()));
}

PrintResult PageStore::PrintPages(int from, int to)
{
    // With 3 pages kept, 2 to 99 prints pages 2 and 3, while 5 to 9 becomes 5 to 3 and returns an
    // empty result that is neither ok() nor failed(). The same happens when no pages are kept, as
    // after direct print.
    from = std::max(from, 1);
    to = std::min(to, int(m_pages.size()));
    if (from > to)
        return {};
    std::unique_ptr<PageOutput> job = printerSystem().openJob(currentPrinter());
    if (!job)
        return {0, QStringLiteral("Kein Drucker installiert")};
    return printPages(*job, m_title, m_pages, from, to);
}
