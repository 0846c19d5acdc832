/*
 * Runs the print preview: a caller's print routine draws into the page store PP1, and the pages
 * are then shown, printed or written to a PDF file. The routine runs to its end before the window
 * opens; showEvent then resets the form and puts the first page in the view, while later changes
 * in the store come in through pagesChanged. Buttons, keys, wheel and thumbnails all lead to
 * showPage or to the zoom methods, with m_page as the one current page number, counted from 1 and
 * 0 when there is none. Closing the window empties the store, but Gedruckt stays readable until
 * the next showing.
 */
#include "PrnPrevDialog.h"

#include "ReadOnlyMode.h"
#include "Messages.h"
#include "PageRenderer.h"
#include "Paths.h"
#include "PrinterSystem.h"
#include "SaveDialog.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <optional>

TPrnPrevDlg *PrnPrevDlg = nullptr;

namespace {

constexpr int MinZoom = 10;
constexpr int MaxZoom = 400;
constexpr int PaperMargin = 12; // screen pixels of grey around the paper

// Restores the normal cursor however the block is left.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Each set of the override cursor needs exactly one restore. A copy would restore a second
    // time and take away the cursor of an enclosing block.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// ---- the page view ---------------------------------------------------------------------

class PageWidget : public QWidget
{
public:
    explicit PageWidget(QWidget *parent) : QWidget(parent)
    {
        // Qt no longer clears the background before painting, so paintEvent has to cover the whole
        // exposed area itself; its first fillRect does so even without a page.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setBackgroundRole(QPalette::Dark);
    }

    // A borrowed pointer into the page store. It must be set anew or to null whenever the store's
    // pages change, since painting and zooming both read through it.
    const Page *page = nullptr;
    QRect printable;
    double pixelsPerUnit = 0.3;

    QSize paperPixels() const
    {
        // Without a page the size is invalid and therefore counts as empty, which relayout relies
        // on. Otherwise page units are scaled and rounded: 2100 units at 0.3 pixels each give 630
        // pixels.
        if (!page)
            return {};
        return QSize(int(std::lround(page->paper.width() * pixelsPerUnit)),
                     int(std::lround(page->paper.height() * pixelsPerUnit)));
    }

    void relayout()
    {
        const QSize paper = paperPixels();
        // The widget is the paper plus the margin on both sides, so a paper of 630 pixels makes it
        // 654 wide. Without a page it shrinks to one pixel, which leaves the scroll area nothing
        // to scroll.
        resize(paper.isEmpty() ? QSize(1, 1) : paper + QSize(2 * PaperMargin, 2 * PaperMargin));
        // Another page of the same size causes no resize and thus no repaint of its own, so the
        // repaint is asked for here.
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (!page)
            return;
        const QRect paper(QPoint(PaperMargin, PaperMargin), paperPixels());
        // The shadow is the paper's rectangle moved by 3 pixels and must be filled first: the
        // white paper then covers all but its right and lower edges.
        p.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
        p.fillRect(paper, Qt::white);
        // From here on nothing can be drawn onto the margin or the shadow, even if the page has
        // elements reaching beyond its paper.
        p.setClipRect(paper.intersected(event->rect()));
        RenderOptions options;
        options.annotation = true;
        options.printable = printable;
        options.minLinePixels = 1;
        renderPage(p, *page, QRectF(paper), options);
    }
};

// Scrolls the page widget and decides its scale. Either a fitting state is active and the
// percentage is worked out again at every change of page or size, or the state is None and the
// percentage stays as set. Page turning and zoom steps are handed to the dialog through callbacks,
// because the view knows a single page and not its number.
class PreviewView : public QScrollArea
{
public:
    explicit PreviewView(QWidget *parent) : QScrollArea(parent), m_page(new PageWidget(this))
    {
        setObjectName(QStringLiteral("PP1View"));
        setWidget(m_page);
        setAlignment(Qt::AlignCenter);
        setBackgroundRole(QPalette::Dark);
        setFocusPolicy(Qt::StrongFocus);
    }

    void setPage(const Page *page, const QRect &printable)
    {
        m_page->page = page;
        m_page->printable = printable;
        refit();
    }

    int zoom() const { return m_zoom; }
    void setZoom(int percent)
    {
        // A percentage set by hand ends the fitting. If the state stayed, the next resize or page
        // change would replace the percentage through refit.
        m_state = ZoomState::None;
        applyZoom(percent);
    }
    ZoomState zoomState() const { return m_state; }
    void setZoomState(ZoomState state)
    {
        m_state = state;
        refit();
    }

    // The dialog fills these in after construction. While a page callback is unset, its keys fall
    // through to the ordinary scrolling of the scroll area.
    std::function<void(int)> onPageStep; // -1 previous, +1 next
    std::function<void(bool)> onPageEnd;  // false the first page, true the last
    std::function<void(int)> onZoomStep; // +1 zoom in, -1 zoom out

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // The fitting states depend on the viewport's size, so every resize works the zoom out
        // again; with ZoomState::None the percentage comes out unchanged.
        refit();
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (event->modifiers() & Qt::ControlModifier) {
            if (onZoomStep && event->angleDelta().y() != 0)
                onZoomStep(event->angleDelta().y() > 0 ? 1 : -1);
            // With Ctrl held the wheel event is used up even without a vertical movement, so that
            // zooming never scrolls the page at the same time.
            event->accept();
            return;
        }
        QScrollArea::wheelEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // These keys turn pages instead of scrolling within one. The arrow keys still reach the
        // base class and move a page larger than the window.
        if (onPageStep && event->key() == Qt::Key_PageDown) {
            onPageStep(1);
            return;
        }
        if (onPageStep && event->key() == Qt::Key_PageUp) {
            onPageStep(-1);
            return;
        }
        if (onPageEnd && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
            onPageEnd(event->key() == Qt::Key_End);
            return;
        }
        QScrollArea::keyPressEvent(event);
    }

private:
    // Pixels per page unit for one percent, with 254 units to the inch. At 96 dpi, 100 percent is
    // about 0.378 pixels per unit, so a paper 2100 units wide takes about 794 pixels.
    double screenUnitsPerPercent() const { return logicalDpiX() / 254.0 / 100.0; }

    void applyZoom(int percent)
    {
        // The single place where the zoom is stored, so fitted and hand-set percentages keep the
        // same limits. In a very small window the fitted page can therefore stay larger than the
        // room.
        m_zoom = std::clamp(percent, MinZoom, MaxZoom);
        m_page->pixelsPerUnit = m_zoom * screenUnitsPerPercent();
        m_page->relayout();
    }

    void refit()
    {
        // Not a wasted call when the percentage is unchanged: applyZoom also lays out and repaints
        // the widget, which a newly set page needs, and sizes it down when the page is null.
        if (m_state == ZoomState::None || !m_page->page) {
            applyZoom(m_zoom);
            return;
        }
        // Both margins and 4 spare pixels come off, 28 in all: a viewport of 868 x 628 leaves 840
        // x 600 for the paper.
        const QSize room = viewport()->size() - QSize(2 * PaperMargin + 4, 2 * PaperMargin + 4);
        const double byWidth = room.width() / double(m_page->page->paper.width());
        const double byHeight = room.height() / double(m_page->page->paper.height());
        // Fitting the width is the starting case. Example with a room of 840 x 600 and a paper of
        // 2100 x 2970: byWidth is 0.4 and byHeight about 0.202, so the whole page takes 0.202. For
        // the page width, 2970 * 0.4 = 1188 exceeds 600, so a vertical scroll bar will appear and
        // its width is taken off first; without that the bar would cover part of the width and
        // bring up a horizontal one too.
        double factor = byWidth;
        if (m_state == ZoomState::WholePage)
            factor = std::min(byWidth, byHeight);
        else if (m_state == ZoomState::PageHeight)
            factor = byHeight;
        else if (m_page->page->paper.height() * byWidth > room.height())
            factor = (room.width() - verticalScrollBar()->sizeHint().width()) / double(m_page->page->paper.width());
        // Rounded down to a whole percent, since rounding up could make the paper larger than the
        // room and bring up scroll bars. At 96 dpi a factor of 0.202 gives 53.4 and thus 53
        // percent.
        applyZoom(int(std::floor(factor / screenUnitsPerPercent())));
    }

    PageWidget *m_page;
    int m_zoom = 50;
    ZoomState m_state = ZoomState::WholePage;
};

// ---- thumbnails ------------------------------------------------------------------------

class ThumbnailModel : public QAbstractListModel
{
public:
    ThumbnailModel(PageStore *store, QObject *parent) : QAbstractListModel(parent), m_store(store) {}

    static constexpr int Width = 110;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A list has no children, hence 0 below a valid parent. During direct print the list stays
        // empty as well, as the rest of the window then counts no pages.
        return parent.isValid() || m_store->DirectPrint() ? 0 : int(m_store->pages().size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_store->pages().size())
            return {};
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role == Qt::DecorationRole) {
            // Pictures are rendered when the list first asks for them and then kept by row. The
            // cache is mutable because data() is const; it has no other check for outdated
            // pictures, so reload() must run after every change of the pages.
            auto it = m_cache.constFind(index.row());
            if (it == m_cache.constEnd()) {
                const Page &page = m_store->pages().at(index.row());
                RenderOptions options;
                options.minLinePixels = 0.6;
                // The scale is the resolution that makes the paper Width pixels wide: for a paper
                // of 2100 units, 110 * 254 / 2100 is about 13.3 dots per inch.
                QImage image = renderPageImage(page, Width * 254.0 / page.paper.width(), options);
                QPainter frame(&image);
                frame.setPen(QColor(150, 150, 150));
                // A one-pixel pen draws the right and lower edge just outside the rectangle's
                // size, so without the -1 those two edges would fall off the picture.
                frame.drawRect(image.rect().adjusted(0, 0, -1, -1));
                // The painter must let go of the image before it is converted to a pixmap.
                frame.end();
                const QPixmap pixmap = QPixmap::fromImage(image);
                // The same picture when selected: the list marks the page around it, not over it.
                QIcon icon(pixmap);
                icon.addPixmap(pixmap, QIcon::Selected);
                it = m_cache.insert(index.row(), icon);
            }
            return *it;
        }
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Seite %1").arg(index.row() + 1);
        return {};
    }

    void reload()
    {
        // Clearing between begin and end of the reset means that a view asking again after it
        // finds no picture of an earlier page under the same row number.
        beginResetModel();
        m_cache.clear();
        endResetModel();
    }

private:
    PageStore *m_store;
    mutable QHash<int, QIcon> m_cache;
};

// ---- the preview form ------------------------------------------------------------------

TPrnPrevDlg::TPrnPrevDlg(QWidget *parent) : QDialog(parent), PP1(new PageStore(this))
{
    // It shows and prints pages, and saves them only to a file.
    ReadOnlyMode::optOut(this);
    setObjectName(QStringLiteral("PrnPrevDlg"));
    setWindowTitle(QStringLiteral("Druckvorschau "));
    setSizeGripEnabled(false);

    // The commands stand in a plain row, never behind an overflow button: the window's
    // least width is the row's. The page buttons and "Seite n / m" have a row of their own
    // under the page, so that the commands fit the work area of a small screen.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PreviewCommands"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    auto button = [&](QWidget *parent, const char *name, const QString &text, const QString &hint,
                      std::optional<Command> icon) {
        auto *b = new QToolButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        if (icon)
            b->setIcon(commandIcon(*icon));
        // Without an icon, be it none asked for or none found, the button falls back to its text,
        // so it is never blank. The icon-only buttons further down repeat this test for the same
        // reason.
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    auto separator = [&] {
        auto *line = new QFrame(bar);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        row->addSpacing(4);
        row->addWidget(line);
        row->addSpacing(4);
    };
    SB1 = button(bar, "SB1", QStringLiteral("Drucken"), QStringLiteral("Drucken"), Command::Print);
    row->addWidget(SB1);
    SBPdf = button(bar, "SBPdf", QStringLiteral("PDF"), QStringLiteral("Als PDF speichern"), Command::SavePdf);
    row->addWidget(SBPdf);
    separator();
    RB1 = new QRadioButton(QStringLiteral("Drucken alles"), bar);
    RB1->setObjectName(QStringLiteral("RB1"));
    // Lets the lone radio button work as an on/off switch: the user can clear it by hand, and
    // rangeEdited can clear it when a page range is typed.
    RB1->setAutoExclusive(false);
    row->addWidget(RB1);
    auto edit = [&](const char *name, const QString &label) {
        auto *l = new QLabel(label, bar);
        l->setContentsMargins(8, 0, 2, 0);
        row->addWidget(l);
        auto *e = new QLineEdit(bar);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        row->addWidget(e);
        return e;
    };
    Ed1 = edit("Ed1", QStringLiteral("Startseite"));
    ED2 = edit("ED2", QStringLiteral("Letzte Seite"));
    separator();
    SB10 = button(bar, "SB10", QStringLiteral("Seite"), QStringLiteral("Ganzes Formular"), Command::WholePage);
    SB11 = button(bar, "SB11", QStringLiteral("Höhe"), QStringLiteral("Ganze Höhe"), std::nullopt);
    SB12 = button(bar, "SB12", QStringLiteral("Breite"), QStringLiteral("Ganze Breite"), std::nullopt);
    SB13 = button(bar, "SB13", QStringLiteral("+"), QStringLiteral("Zoom +"), Command::ZoomIn);
    SB14 = button(bar, "SB14", QStringLiteral("–"), QStringLiteral("Zoom --"), Command::ZoomOut);
    for (QToolButton *b : {SB10, SB11, SB12, SB13, SB14})
        row->addWidget(b);
    // The whole page and the zoom steps say what they are by their icons alone.
    for (QToolButton *b : {SB10, SB13, SB14})
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    row->addStretch(1);

    auto *pagePanel = new QWidget(this);
    pagePanel->setObjectName(QStringLiteral("PSeitePanel"));
    auto *pageRow = new QHBoxLayout(pagePanel);
    pageRow->setContentsMargins(4, 2, 4, 2);
    oxGraphicButton7 = button(pagePanel, "oxGraphicButton7", QStringLiteral("◀"), QStringLiteral("Vorherige Seite"),
                              Command::PreviousPage);
    PSeite = new QLabel(pagePanel);
    PSeite->setObjectName(QStringLiteral("PSeite"));
    PSeite->setAlignment(Qt::AlignCenter);
    PSeite->setMinimumWidth(PSeite->fontMetrics().horizontalAdvance(QStringLiteral("Seite 0000 / 0000")) + 8);
    oxGraphicButton8 = button(pagePanel, "oxGraphicButton8", QStringLiteral("▶"), QStringLiteral("Nächste Seite"),
                              Command::NextPage);
    for (QToolButton *b : {oxGraphicButton7, oxGraphicButton8})
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    pageRow->addStretch(1);
    pageRow->addWidget(oxGraphicButton7);
    pageRow->addWidget(PSeite);
    pageRow->addWidget(oxGraphicButton8);
    pageRow->addStretch(1);
    SB1->setShortcut(QKeySequence::Print);

    ThumbnailPreview1 = new QListView(this);
    ThumbnailPreview1->setObjectName(QStringLiteral("ThumbnailPreview1"));
    m_thumbnails = new ThumbnailModel(PP1, this);
    ThumbnailPreview1->setModel(m_thumbnails);
    ThumbnailPreview1->setViewMode(QListView::IconMode);
    ThumbnailPreview1->setFlow(QListView::TopToBottom);
    ThumbnailPreview1->setWrapping(false);
    ThumbnailPreview1->setMovement(QListView::Static);
    ThumbnailPreview1->setResizeMode(QListView::Adjust);
    ThumbnailPreview1->setIconSize(QSize(ThumbnailModel::Width, int(ThumbnailModel::Width * 1.42)));
    ThumbnailPreview1->setSpacing(6);
    ThumbnailPreview1->setFixedWidth(ThumbnailModel::Width + 40);
    ThumbnailPreview1->setUniformItemSizes(true);

    view = new PreviewView(this);
    // The step may lead before the first or past the last page; showPage brings the number back
    // into range, so the callers need no test of their own.
    view->onPageStep = [this](int step) { showPage(m_page + step); };
    view->onPageEnd = [this](bool last) { showPage(last ? PP1->TotalPages() : 1); };
    view->onZoomStep = [this](int step) { step > 0 ? SB13Click() : SB14Click(); };

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(ThumbnailPreview1);
    body->addWidget(view, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(body, 1);
    layout->addWidget(pagePanel);

    connect(SB1, &QToolButton::clicked, this, &TPrnPrevDlg::SB1Click);
    connect(SBPdf, &QToolButton::clicked, this, [this] { saveAsPdf(); });
    connect(SB10, &QToolButton::clicked, this, [this] { setZoomState(ZoomState::WholePage); });
    connect(SB11, &QToolButton::clicked, this, [this] { setZoomState(ZoomState::PageHeight); });
    connect(SB12, &QToolButton::clicked, this, [this] { setZoomState(ZoomState::PageWidth); });
    connect(SB13, &QToolButton::clicked, this, &TPrnPrevDlg::SB13Click);
    connect(SB14, &QToolButton::clicked, this, &TPrnPrevDlg::SB14Click);
    connect(oxGraphicButton7, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(oxGraphicButton8, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    // textEdited reports typing, not changes made by the program, so clearing the fields in
    // showEvent doesn't run rangeEdited.
    connect(Ed1, &QLineEdit::textEdited, this, &TPrnPrevDlg::rangeEdited);
    connect(ED2, &QLineEdit::textEdited, this, &TPrnPrevDlg::rangeEdited);
    // A page chosen in the thumbnails by click or key (the arrows, Home, End) is the page shown.
    connect(ThumbnailPreview1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        // showPage itself moves the list's current index, which leads back here. It sets m_page
        // beforehand, so the numbers then agree and the call doesn't repeat itself.
        if (i.isValid() && i.row() + 1 != m_page)
            showPage(i.row() + 1);
    });
    connect(PP1, &PageStore::changed, this, &TPrnPrevDlg::pagesChanged);

    setFont(QFont(FormFontName, FormFontSize));
    resize(1000, 760);
}

TPrnPrevDlg::~TPrnPrevDlg()
{
    // The global pointer is cleared only if it means this very window; destroying another instance
    // leaves it alone.
    if (PrnPrevDlg == this)
        PrnPrevDlg = nullptr;
}

void TPrnPrevDlg::showEvent(QShowEvent *event)
{
    // Placed at the first showing alone, so later showings don't undo where the user moved or
    // sized the window. A work area more than 200 pixels each way is filled up to a border of 20:
    // from 0 to 1200 the window starts at 20 and is 1160 wide. Otherwise it keeps its size and is
    // centred on the screen.
    if (m_firstShow) {
        m_firstShow = false;
        if (MdiRechts - MdiLinks > 200 && MdiUnten - MdiOben > 200)
            setGeometry(MdiLinks + 20, MdiOben + 20, MdiRechts - MdiLinks - 40, MdiUnten - MdiOben - 40);
        else if (const QScreen *screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    setWindowTitle(QStringLiteral("Druckvorschau ") + Titel);
    SB1->setEnabled(printerSystem().installed());
    SBPdf->setEnabled(PP1->TotalPages() > 0);
    // Reset at each showing, so that the value read after closing speaks of this job and not of an
    // earlier one.
    Gedruckt = false;
    RB1->setChecked(true);
    Ed1->clear();
    ED2->clear();
    QDialog::showEvent(event);
    // Page 0 makes pagesChanged start at page 1 instead of the page last looked at in the previous
    // job. It runs after the base class and within the showing, when isVisible() already holds;
    // before that it would return at once. showPage then also marks the thumbnail.
    m_page = 0;
    pagesChanged();
    showPage(PP1->TotalPages() > 0 ? 1 : 0);
    setZoomState(ZoomState::WholePage);
    view->setFocus();
}

// Both accepting and rejecting the dialog come through here. The store is emptied while the window
// is still visible, so a change it reports gets past the visibility test in pagesChanged and the
// view lets go of its page pointer.
void TPrnPrevDlg::done(int result)
{
    // The pages of a job live until its preview closes.
    PP1->Clear();
    QDialog::done(result);
}

void TPrnPrevDlg::pagesChanged()
{
    // While the window is hidden (a routine drawing, its footer pass) the view waits for
    // the next showing.
    if (!isVisible())
        return;
    m_thumbnails->reload();
    const int total = PP1->DirectPrint() ? 0 : PP1->TotalPages();
    // The current page is kept as long as it exists. With page 5 shown and 3 pages left it goes
    // back to 1; with no page so far, the first one to arrive is shown.
    if (m_page > total || (m_page == 0 && total > 0))
        m_page = total > 0 ? 1 : 0;
    // Set again even if the number is the same, because the view holds a pointer to the page and
    // not its number.
    view->setPage(m_page > 0 ? &PP1->page(m_page) : nullptr, PP1->PrinterPageBounds());
    updatePageLabel();
}

void TPrnPrevDlg::showPage(int page)
{
    const int total = PP1->DirectPrint() ? 0 : PP1->TotalPages();
    if (total == 0) {
        m_page = 0;
        view->setPage(nullptr, {});
        updatePageLabel();
        return;
    }
    // Must come before setCurrentIndex, whose signal compares the row with m_page. Out-of-range
    // numbers stop at the ends: 0 shows page 1, and 13 of 12 shows page 12.
    m_page = std::clamp(page, 1, total);
    view->setPage(&PP1->page(m_page), PP1->PrinterPageBounds());
    ThumbnailPreview1->setCurrentIndex(m_thumbnails->index(m_page - 1));
    updatePageLabel();
}

void TPrnPrevDlg::updatePageLabel()
{
    const int total = PP1->DirectPrint() ? 0 : PP1->TotalPages();
    PSeite->setText(m_page > 0 ? QStringLiteral("Seite %1 / %2").arg(m_page).arg(total) : QString());
    oxGraphicButton7->setEnabled(m_page > 1);
    oxGraphicButton8->setEnabled(m_page > 0 && m_page < total);
}

int TPrnPrevDlg::zoom() const
{
    return view->zoom();
}

void TPrnPrevDlg::setZoom(int percent)
{
    view->setZoom(percent);
}

ZoomState TPrnPrevDlg::zoomState() const
{
    return view->zoomState();
}

void TPrnPrevDlg::setZoomState(ZoomState state)
{
    view->setZoomState(state);
}

// A step starts from the percentage in force, even a fitted one, and ends the fitting: 53 becomes
// 63, and 395 stops at 400.
void TPrnPrevDlg::SB13Click()
{
    if (zoom() < MaxZoom)
        setZoom(std::min(zoom() + 10, MaxZoom));
}

void TPrnPrevDlg::SB14Click()
{
    // Steps down only if a full step of 10 stays within the lower limit: 20 becomes 10, while 19
    // is left as it is.
    if (zoom() >= 2 * MinZoom)
        setZoom(zoom() - 10);
}

void TPrnPrevDlg::rangeEdited()
{
    // "Drucken alles" follows the two fields: any text in either one clears it, and emptying both
    // sets it again.
    RB1->setChecked(Ed1->text().isEmpty() && ED2->text().isEmpty());
}

void TPrnPrevDlg::SB1Click()
{
    const int total = PP1->TotalPages();
    // When there is nothing to print, or nothing to print on, the whole block is skipped and the
    // button just closes the window.
    if (total > 0 && !PP1->isBuilding() && !PP1->DirectPrint() && printerSystem().installed()) {
        int from = 1;
        int to = total;
        // Each end of the range has its own default, used if its field is empty or not a number.
        // With 12 pages, a start of 5 and an empty end print 5 to 12. Numbers outside the document
        // are passed on as typed.
        if (!RB1->isChecked()) {
            bool ok = false;
            const int first = Ed1->text().trimmed().toInt(&ok);
            from = ok ? first : 1;
            const int last = ED2->text().trimmed().toInt(&ok);
            to = ok ? last : total;
        }
        PrintResult result;
        {
            // The inner block ends before the message below, so that the user gets the normal
            // cursor back for it. The other print and PDF methods use the same nesting.
            WaitCursor wait;
            result = PP1->PrintPages(from, to);
        }
        // Only a page that reached the printer counts: callers mark work orders printed by it.
        if (result.pages > 0)
            Gedruckt = true;
        // A failed job leaves the pages in view, to be printed again or saved as PDF.
        if (result.failed()) {
            showMessage(Message{"Der Druck ist fehlgeschlagen.\r" + result.error, MsgType::Error, MsgButton::Ok,
                                MsgPlacement::OnForm, this});
            return;
        }
    }
    accept();
}

bool TPrnPrevDlg::saveAsPdf()
{
    if (PP1->TotalPages() == 0 || PP1->DirectPrint())
        return false;
    QString folder = PfadEigeneDaten.isEmpty()
                         ? QString()
                         : subFolder(subFolder(PfadEigeneDaten, QStringLiteral("Daten")), QStringLiteral("Export"));
    // Falls back to the user's documents folder if no own data folder is set or its export folder
    // doesn't exist.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = (Titel.trimmed().isEmpty() ? PP1->title() : Titel).trimmed();
    // Characters that Windows forbids in file names become underscores, as a title may contain
    // them: "A/B: 1" turns into "A_B_ 1".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const SaveFileRequest request{QStringLiteral("Als PDF speichern"), folder,
                                  (name.isEmpty() ? QStringLiteral("Druck") : name) + ".pdf",
                                  QStringLiteral("PDF-Datei|*.pdf"), QStringLiteral("pdf")};
    QString file = chooseSaveFile(this, request);
    if (file.isEmpty())
        return false;
    // A name typed without the extension gets it, and upper case counts as present: "Liste.PDF"
    // stays, "Liste.txt" becomes "Liste.txt.pdf".
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    PrintResult result;
    {
        WaitCursor wait;
        result = savePdf(*PP1, file);
    }
    if (!result.ok()) {
        showMessage(Message{"Die PDF-Datei konnte nicht geschrieben werden.\r" + result.error, MsgType::Error,
                            MsgButton::Ok, MsgPlacement::OnForm, this});
        return false;
    }
    return true;
}

PrintResult TPrnPrevDlg::printDirectly(const std::function<void()> &routine)
{
    // A guard object, because the routine may throw: its destructor ends a document still open and
    // then switches direct print off, in that order, so that the document is closed in the mode it
    // was drawn in. After a normal run EndDoc has closed the document already and just the switch
    // remains.
    struct DirectPrint
    {
        explicit DirectPrint(PageStore *store) : pp(store) { pp->setDirectPrint(true); }
        ~DirectPrint()
        {
            // A routine that failed half-way: what was finished goes out.
            if (pp->isBuilding())
                pp->AbortDoc();
            pp->setDirectPrint(false);
        }
        PageStore *pp;
    };
    PrintResult result;
    {
        WaitCursor wait;
        DirectPrint direct(PP1);
        routine();
        if (PP1->isBuilding())
            PP1->EndDoc();
        // Read while the guard still lives, before direct print is switched off.
        result = PP1->directResult();
    }
    if (!result.error.isEmpty())
        showMessage(Message{"Der Druck ist fehlgeschlagen.\r" + result.error, MsgType::Error, MsgButton::Ok,
                            MsgPlacement::Standard, nullptr});
    return result;
}

// The common first step of preview, PDF and printing after drawing. It closes a document the
// routine left open, and if the routine throws it drops the half-drawn pages before passing the
// exception on, so no later step works on them.
void TPrnPrevDlg::runIntoPages(const std::function<void()> &routine)
{
    WaitCursor wait;
    PP1->setDirectPrint(false);
    try {
        routine();
    } catch (...) {
        PP1->Clear();
        throw;
    }
    if (PP1->isBuilding())
        PP1->EndDoc();
}

bool TPrnPrevDlg::showPreview(const QString &titel, const std::function<void()> &routine)
{
    runIntoPages(routine);
    // Set after the routine has run, so the title given here holds even if the routine changes
    // Titel, and before exec(), because showEvent puts it in the caption.
    Titel = titel;
    exec();
    return Gedruckt;
}

bool TPrnPrevDlg::saveAsPdf(const QString &titel, const std::function<void()> &routine)
{
    runIntoPages(routine);
    Titel = titel;
    const bool saved = saveAsPdf();
    // No window closes on this way, so done() doesn't run and the pages have to be dropped here,
    // whether or not the file was written.
    PP1->Clear();
    return saved;
}

PrintResult TPrnPrevDlg::printAfterDrawing(const std::function<void()> &routine)
{
    runIntoPages(routine);
    PrintResult result;
    {
        WaitCursor wait;
        result = PP1->Print();
    }
    // The result is held in a variable of its own, so the pages can go before the message is
    // shown.
    PP1->Clear();
    if (!result.error.isEmpty())
        showMessage(Message{"Der Druck ist fehlgeschlagen.\r" + result.error, MsgType::Error, MsgButton::Ok,
                            MsgPlacement::Standard, nullptr});
    return result;
}

PrintResult TPrnPrevDlg::printAndClose(QDialog *dialog, const std::function<void()> &routine, bool *gedruckt,
                                       PrintWay way)
{
    const PrintResult result = way == PrintWay::Direct ? printDirectly(routine) : printAfterDrawing(routine);
    // The two tests are separate: `gedruckt` follows ok(), while closing the dialog needs just
    // that the job did not fail. If the routine throws, neither line is reached and both the flag
    // and the dialog stay as they were.
    if (gedruckt)
        *gedruckt = result.ok();
    if (!result.failed())
        dialog->accept();
    return result;
}
