#pragma once

// The pages of a print job: one display list per page, in tenths of a millimetre from the
// paper's top-left corner (y downwards). Print routines draw on the store's canvas; the
// same pages are then shown in the preview, sent to a printer or written to PDF.

#include "PrintFonts.h"

#include <QImage>
#include <QLine>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>

class PageOutput;
class PageStore;

// Pen of lines and frames: width in 0.1 mm (0 = the thinnest line the device draws).
struct PrnPen
{
    QColor color = Qt::black;
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
};

// Fill of rectangles and ellipses; none unless a printout sets one.
struct PrnBrush
{
    QColor color = Qt::white;
    Qt::BrushStyle style = Qt::NoBrush;
};

enum class PageItemKind { Text, Line, Rect, Ellipse, Picture };

// A value written on a picture, such as a chart's value mark: its text and where it stands.
struct PictureMark
{
    QString text;
    QRectF rect;
};

struct PageItem
{
    PageItemKind kind = PageItemKind::Text;
    // Text: the measured cell (left, top, width, height); Rect, Ellipse, Picture: the area.
    QRect rect;
    QLine line;     // Line
    QString text;   // Text
    PrnFont font;   // Text
    int x = 0;      // Text: the x it was aligned at
    int align = 0;  // Text: 0 starts at x, 1 ends at x, 2 centred on x
    PrnPen pen;     // Line, Rect, Ellipse
    PrnBrush brush; // Rect, Ellipse; Text: the background of its cell
    QImage picture; // Picture, stretched into rect
    QList<PictureMark> marks; // Picture: the values written on it, where they stand on the page
    bool clipped = false;
    QRect clip;     // with clipped, nothing outside it is drawn
    // Drawn as the page's furniture (company header, page footer), alike on every page: not
    // of the page's own.
    bool furniture = false;
};

struct Page
{
    QSize paper; // 0.1 mm, as oriented
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<PageItem> items;

    QList<const PageItem *> texts() const;
    // The first text item whose text equals `text` (nullptr when there is none).
    const PageItem *findText(const QString &text) const;
    // The first text item whose text starts with `prefix`.
    const PageItem *findTextStarting(const QString &prefix) const;
};

// The drawing surface of the page being built or edited. It keeps a current font, pen and
// brush, as a printer canvas does, which stay from page to page.
class PageCanvas
{
public:
    PrnFont font;
    PrnPen pen;
    PrnBrush brush;

    // Width and cell height of `text` in the current font, in 0.1 mm.
    int textWidth(const QString &text) const;
    int textHeight(const QString &text) const;

    // Draws `text` as one line (PrintFonts::printedLine) with the top of its cell at y:
    // starting at x (align 0), ending at x (1) or centred on x (2, half the width truncated).
    // With a brush, the cell is filled first.
    void textOut(int x, int y, const QString &text, int align = 0);
    // As textOut at (x, y), but nothing outside `clip` is drawn: a form field's dotted line,
    // which lies under the field's text as a rule.
    void textRect(const QRect &clip, int x, int y, const QString &text);

    void line(int x1, int y1, int x2, int y2);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // Areas from corner (x1, y1) to corner (x2, y2), as the printouts give them.
    void rectangle(int x1, int y1, int x2, int y2); // frame in the pen, filled with the brush
    void fillRect(int x1, int y1, int x2, int y2);  // solid in the brush colour, no frame
    void ellipse(int x1, int y1, int x2, int y2);
    // `marks` are the values written on the picture, in its pixels.
    void stretchDraw(int x1, int y1, int x2, int y2, const QImage &picture, const QList<PictureMark> &marks = {});
    // The picture as large as fits into the area with its proportions kept, centred in it.
    void drawProportional(int x1, int y1, int x2, int y2, const QImage &picture);

private:
    friend class PageStore;
    explicit PageCanvas(PageStore *store) : m_store(store) {}
    void add(PageItem item);

    PageStore *m_store;
    QPoint m_position;
};

// What a print job reports: pages that reached the printer (or file), and why it failed.
struct PrintResult
{
    int pages = 0;
    QString error;
    bool ok() const { return pages > 0 && error.isEmpty(); }
    // The job did not go out as asked (no printer, a printer that refused, a failure half-way).
    bool failed() const { return !error.isEmpty(); }
};

class PageStore : public QObject
{
    Q_OBJECT
public:
    explicit PageStore(QObject *parent = nullptr);
    ~PageStore() override;

    // Page set-up of the next document (PrnSeiteInit sets it from the printer).
    void setOrientation(QPageLayout::Orientation orientation);
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setPaperSize(const QSize &portrait); // 0.1 mm, width < height
    int PaperWidth() const;
    int PaperHeight() const;
    // The printer's printable area on the paper as oriented, 0.1 mm.
    void setPrinterPageBounds(const QRect &bounds) { m_bounds = bounds; }
    QRect PrinterPageBounds() const { return m_bounds; }
    // Name of the job in the printer queue and the title of a saved PDF.
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }

    // With direct print on, BeginDoc opens a printer job, every finished page goes to the
    // printer at once and no pages are kept.
    void setDirectPrint(bool on) { m_direct = on; }
    bool DirectPrint() const { return m_direct; }

    void BeginDoc();
    // Finishes the page and begins the next; on a page that holds nothing of its own (only
    // furniture, or nothing) it begins that page again instead, so that no page is turned
    // over for its header alone.
    void NewPage();
    // Finishes the last page; a last page with nothing of its own after others is left out.
    void EndDoc();
    // Ends a document that a failing routine left open: pages already finished are kept (or,
    // in direct print, printed); the page being drawn is dropped.
    void AbortDoc();
    bool isBuilding() const { return m_building; }

    // Opens finished page n (1-based) for drawing again; false when there is no such page.
    bool BeginEdit(int page);
    void EndEdit(bool keepChanges = true);

    void Clear();
    // Pages kept; in direct print the pages finished so far.
    int TotalPages() const;
    const Page &page(int n) const { return m_pages.at(n - 1); }
    const QList<Page> &pages() const { return m_pages; }

    PageCanvas &canvas() { return m_canvas; }

    // Prints the kept pages from..to (clamped to the pages there are) on the current printer.
    PrintResult Print();
    PrintResult PrintPages(int from, int to);
    // The outcome of the last direct-print document (pages sent, error).
    PrintResult directResult() const { return m_directResult; }

signals:
    // A document was begun, ended or aborted, a page edited, or the pages cleared.
    void changed();

private:
    friend class PageCanvas;
    friend class PageFurniture;
    QList<PageItem> *target();
    bool currentHoldsOwn() const;
    Page blankPage() const;
    void finishPage();
    void closeDirectJob(bool keepPages);

    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QSize m_paper{2100, 2970};
    QRect m_bounds{50, 50, 2000, 2870};
    QString m_title;
    bool m_direct = false;
    bool m_building = false;
    QList<Page> m_pages;
    Page m_current;
    int m_editing = 0;
    QList<PageItem> m_editItems;
    int m_directFinished = 0;
    std::unique_ptr<PageOutput> m_directJob;
    PrintResult m_directResult;
    int m_furniture = 0;
    PageCanvas m_canvas{this};
};

// While it lives, what is drawn on `store` is the page's furniture (company header, page
// footer): it alone does not make a page worth keeping.
class PageFurniture
{
public:
    explicit PageFurniture(PageStore &store) : m_store(store) { ++m_store.m_furniture; }
    ~PageFurniture() { --m_store.m_furniture; }
    PageFurniture(const PageFurniture &) = delete;
    PageFurniture &operator=(const PageFurniture &) = delete;

private:
    PageStore &m_store;
};
