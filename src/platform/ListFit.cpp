#include "ListFit.h"

#include "ColumnFit.h"
#include "GridHeader.h"
#include "ListGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>

namespace {

constexpr const char *OwnWidths = "vexaOwnColumnWidths";
constexpr const char *StoredWidths = "vexaStoredColumnWidths";
// The tree's last column stretched to the tree's width until a name needed more.
constexpr const char *StretchTaken = "vexaStretchTaken";
// The least height and the text elision the window gave a header whose captions wrap.
constexpr const char *OwnHeaderHeight = "vexaOwnHeaderHeight";
constexpr const char *OwnCaptionElision = "vexaOwnCaptionElision";
// A long list measures the rows in view, never all of them.
constexpr int MeasuredRows = 200;

bool isValue(const QString &text)
{
    static const QRegularExpression value(QStringLiteral(
        "^(\\d{1,2}\\.\\d{1,2}\\.\\d{2,4}(\\s+\\d{1,2}:\\d{2}(:\\d{2})?)?"  // a date, with its time
        "|\\d{1,2}:\\d{2}(:\\d{2})?"                                         // a time
        "|[-+\u2212]?\\s?(€\\s?)?\\d[\\d.]*(,\\d+)?\\s?(€|%)?)$"));            // a number, an amount
    return value.match(text).hasMatch();
}

QHeaderView *headerOf(const QAbstractItemView *view)
{
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return table->horizontalHeader();
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return tree->header();
    return nullptr;
}

// The row of a header that shows the columns' captions: its top and height, or an empty row
// where the header shows none. It takes the height the header has beyond the rows above it,
// grown for wrapped captions; the style's sort mark widens with it.
QRect captionRow(const QHeaderView *header)
{
    if (const auto *grid = qobject_cast<const GridHeader *>(header)) {
        int top = 0;
        for (int r = 0; r + 1 < grid->rowCount(); ++r)
            top += grid->rowHeight(r);
        const int own = grid->rowHeight(grid->rowCount() - 1);
        return {0, top, 0, own > 0 ? std::max(own, grid->height() - top) : 0};
    }
    return {0, 0, 0, header->isHidden() ? 0 : std::max(header->sizeHint().height(), header->height())};
}

// A column's caption as the header lays it out in a section `width` wide and `height` high:
// the width and height left for the text within the style's margins and sort mark, and the
// font the style may draw it in (bold while the column holds the selection).
struct CaptionLayout
{
    QString text;
    QRect label;
    QFont font;
};
CaptionLayout captionLayout(const QHeaderView *header, int column, int width, int height)
{
    CaptionLayout layout;
    if (const auto *grid = qobject_cast<const GridHeader *>(header)) {
        // A caption merged down from the rows above ("Bestellnummer" over both header rows)
        // is this column's caption too, with the height of those rows besides.
        const GridHeader::Span span = grid->spanAt(grid->rowCount() - 1, column);
        if (span.columnSpan == 1) {
            layout.text = grid->text(span.row, column);
            for (int r = span.row; r < grid->rowCount() - 1; ++r)
                height += grid->rowHeight(r);
        }
    } else if (header->model()) {
        layout.text = header->model()->headerData(column, header->orientation()).toString();
    }
    layout.text = captionAsDrawn(layout.text);
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Horizontal;
    option.rect = QRect(0, 0, width, height);
    option.section = column;
    option.text = layout.text;
    option.textAlignment = header->defaultAlignment();
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
        option.sortIndicator = QStyleOptionHeader::SortDown;
    layout.label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    layout.font = header->font();
    layout.font.setBold(true);
    return layout;
}

// The width a text takes on one line, as the style lays it out: whole pixels, rounded up.
int oneLineWidth(const QFontMetrics &metrics, const QString &text)
{
    return metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::TextSingleLine, text).width();
}

// The width of a caption's longest word.
int widestCaptionWord(const CaptionLayout &caption)
{
    const QFontMetrics metrics(caption.font);
    int widest = 0;
    for (const QString &word : caption.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, oneLineWidth(metrics, word));
    return widest;
}

// The width of a caption's widest piece between the places where its lines may break: the
// least its column may have, for the caption to stand whole, never cut within a word.
int widestCaptionPiece(const CaptionLayout &caption)
{
    const QFontMetrics metrics(caption.font);
    int widest = 0;
    for (const QString &piece : linePieces(caption.text))
        widest = std::max(widest, oneLineWidth(metrics, piece));
    return widest;
}

// The width a column needs for its caption's widest piece to stand whole in its section beside
// the style's margins and sort mark; 0 where it has no caption of its own.
int leastForCaption(const QHeaderView *header, int column)
{
    const QRect row = captionRow(header);
    if (row.height() <= 0)
        return 0;
    const int width = header->sectionSize(column);
    const CaptionLayout caption = captionLayout(header, column, width, row.height());
    if (caption.text.trimmed().isEmpty())
        return 0;
    return widestCaptionPiece(caption) + width - caption.label.width();
}

// Draws a header's captions as the fit measures them: with the places where a line may break
// after an underscore within a word, which the text layout does not know of by itself.
class CaptionBreaks : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_HeaderLabel) {
            // A header's own option carries its elision; a list grid's the plain one.
            if (const auto *header = qstyleoption_cast<const QStyleOptionHeaderV2 *>(option))
                return drawCaption(*header, painter, widget);
            if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option))
                return drawCaption(*header, painter, widget);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    template <typename Option>
    void drawCaption(Option header, QPainter *painter, const QWidget *widget) const
    {
        header.text = captionAsDrawn(header.text);
        QProxyStyle::drawControl(CE_HeaderLabel, &header, painter, widget);
    }
};

// The height the header's caption row needs with every caption wrapped onto more lines within
// its column where it is wider than the column, as the names below it wrap; 0 where every
// caption stands on one line.
int wrappedCaptionRowHeight(const QHeaderView *header)
{
    const QRect row = captionRow(header);
    if (row.height() <= 0)
        return 0;
    int needed = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
            continue;
        const CaptionLayout caption = captionLayout(header, c, header->sectionSize(c), row.height());
        if (caption.text.trimmed().isEmpty() || caption.label.width() <= 0)
            continue;
        const QFontMetrics metrics(caption.font);
        if (oneLineWidth(metrics, caption.text) <= caption.label.width())
            continue;
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, caption.label.width(), QWIDGETSIZE_MAX),
                                                   Qt::TextWordWrap, caption.text);
        needed = std::max(needed, wrapped.height() + row.height() - caption.label.height());
    }
    return needed;
}

// Lets the captions wrap onto more lines where their columns are narrower than they are, and
// grows the header's caption row to the lines they take: the columns keep the widths the fit
// gave them, so that a caption never costs the list a sideways scroll bar. A header grown
// keeps its height (`mayShrink` false) until the list's width changes, as the sideways scroll
// bar does, for the height it takes changes the rows in view the columns are fitted to.
void wrapCaptions(QHeaderView *header, bool mayShrink)
{
    if (header->orientation() != Qt::Horizontal)
        return;
    if (!header->property(OwnHeaderHeight).isValid()) {
        header->setProperty(OwnHeaderHeight, header->minimumHeight());
        header->setProperty(OwnCaptionElision, int(header->textElideMode()));
    }
    const int rowHeight = wrappedCaptionRowHeight(header);
    const bool wraps = rowHeight > 0;
    int height = header->property(OwnHeaderHeight).toInt();
    if (wraps)
        height = std::max(height, captionRow(header).top() + rowHeight);
    if (!mayShrink)
        height = std::max(height, header->minimumHeight());
    if (header->minimumHeight() != height)
        header->setMinimumHeight(height);
    // The header hands its alignment to the style as the caption's text flags.
    const Qt::Alignment::Int flags = header->defaultAlignment().toInt();
    const Qt::Alignment alignment = Qt::Alignment::fromInt(wraps ? flags | Qt::TextWordWrap : flags & ~Qt::TextWordWrap);
    if (alignment != header->defaultAlignment())
        header->setDefaultAlignment(alignment);
    // A wrapped caption is shown whole on its lines, never cut short to one.
    const auto elision = wraps ? Qt::ElideNone : Qt::TextElideMode(header->property(OwnCaptionElision).toInt());
    if (header->textElideMode() != elision)
        header->setTextElideMode(elision);
}

// Holds the view's own measure of a column (sizeHintForColumn) on a long list to the rows in
// view and a page on either side while it lives, as a list grid measures its words. Qt's
// measures up to a thousand rows around the view, every cell a text layout, which on a list of
// many columns cost a tenth of a second at each fit; a list shorter than that is measured
// whole, as before. Tables and trees take the number of rows to measure from the header of
// their columns; a view not shown keeps Qt's measure.
class InViewMeasure
{
public:
    InViewMeasure(QAbstractItemView *view, qsizetype rowsInView)
        : m_header(view->isVisible() && rowsInView > 0 ? headerOf(view) : nullptr)
    {
        if (m_header && view->model()->rowCount(view->rootIndex()) > m_header->resizeContentsPrecision()) {
            m_precision = m_header->resizeContentsPrecision();
            m_header->setResizeContentsPrecision(int(std::min<qsizetype>(3 * rowsInView, m_precision)));
        } else {
            m_header = nullptr;
        }
    }
    ~InViewMeasure()
    {
        if (m_header)
            m_header->setResizeContentsPrecision(m_precision);
    }
    InViewMeasure(const InViewMeasure &) = delete;
    InViewMeasure &operator=(const InViewMeasure &) = delete;

private:
    QHeaderView *m_header;
    int m_precision = 0;
};

// The first cell of each row in view.
QList<QModelIndex> rowsInView(const QAbstractItemView *view)
{
    QList<QModelIndex> rows;
    const int height = view->viewport()->height();
    if (const auto *table = qobject_cast<const QTableView *>(view)) {
        const int count = view->model()->rowCount(view->rootIndex());
        const int top = std::max(0, table->rowAt(0));
        const int shownBottom = table->rowAt(height - 1);
        const int bottom = std::min(shownBottom >= 0 ? shownBottom : count - 1, top + MeasuredRows);
        for (int r = top; r <= bottom; ++r)
            if (!table->isRowHidden(r))
                rows << view->model()->index(r, 0, view->rootIndex());
    } else if (const auto *tree = qobject_cast<const QTreeView *>(view)) {
        for (QModelIndex i = tree->indexAt(QPoint(1, 1)).siblingAtColumn(0); i.isValid() && rows.size() < MeasuredRows;
             i = tree->indexBelow(i)) {
            if (tree->visualRect(i).top() >= height)
                break;
            rows << i;
        }
    }
    return rows;
}

// Calls `changed` at every change of what the model's rows show, for `follower` and as long
// as it follows that model; true where the model is another than the one followed before.
bool followModel(QObject *follower, QPointer<QAbstractItemModel> &followed, QAbstractItemModel *model,
                 const std::function<void()> &changed)
{
    if (model == followed)
        return false;
    if (followed)
        QObject::disconnect(followed, nullptr, follower, nullptr);
    followed = model;
    if (!model)
        return true;
    QObject::connect(model, &QAbstractItemModel::modelReset, follower, changed);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, follower, changed);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, follower, changed);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, follower, changed);
    QObject::connect(model, &QAbstractItemModel::dataChanged, follower, changed);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, follower, changed);
    return true;
}

// Whether the view wraps its texts within their columns: then a cell's measure depends on its
// column's width.
bool wrapsTexts(const QAbstractItemView *view)
{
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return table->wordWrap();
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return tree->wordWrap();
    return false;
}

// How many rows the view's measure of a column takes in where it takes in every row (a tree
// counting the rows of its open branches), or -1 where they are more than the header's
// precision allows: Qt's measure then takes the rows in view and as many around them.
int everyRowMeasured(const QAbstractItemView *view)
{
    const int precision = headerOf(view)->resizeContentsPrecision();
    const QAbstractItemModel *model = view->model();
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const int most = precision < 0 ? std::numeric_limits<int>::max() : precision;
    if (!tree) {
        const int rows = model->rowCount(view->rootIndex());
        return precision != 0 && rows <= most ? rows : -1;
    }
    int shown = 0;
    QList<QModelIndex> open{view->rootIndex()};
    while (!open.isEmpty() && precision != 0) {
        const QModelIndex parent = open.takeLast();
        const int rows = model->rowCount(parent);
        if (rows > most - shown)
            return -1;
        shown += rows;
        for (int r = 0; r < rows; ++r)
            if (const QModelIndex row = model->index(r, 0, parent); tree->isExpanded(row))
                open << row;
    }
    return precision != 0 ? shown : -1;
}

// How wide each column's cells need to be (the view's own measure), kept for the view until
// what the measure takes in changes: what the rows show, how many rows there are (a tree: in
// its open branches), the hidden rows, the rows around the view where it does not take in
// every row, the font, or the column's width where the view wraps its texts. Measuring a
// column lays out every cell it takes in (a tree: every row of its open branches); a list is
// fitted several times as its window opens and at each change of its size, which changes
// none of that.
class ContentWidths : public QObject
{
public:
    static ContentWidths *of(QAbstractItemView *view)
    {
        // Found by its name: it declares no meta-object of its own to find it by type.
        auto *widths = static_cast<ContentWidths *>(view->findChild<QObject *>(Name, Qt::FindDirectChildrenOnly));
        return widths ? widths : new ContentWidths(view);
    }

    int of(int column)
    {
        watchModel();
        if (!m_model)
            return 0;
        const QList<QModelIndex> rows = rowsInView(m_view);
        const auto *table = qobject_cast<const QTableView *>(m_view);
        const int hidden = table ? table->verticalHeader()->hiddenSectionCount() : 0;
        const int every = everyRowMeasured(m_view);
        const Rows measured = every >= 0 ? Rows{every, {}, -1, hidden}
                                         : Rows{rows.size(), rows.value(0), m_view->viewport()->height(), hidden};
        if (measured != m_rows) {
            m_widths.clear();
            m_rows = measured;
        }
        const int columnWidth = wrapsTexts(m_view) ? headerOf(m_view)->sectionSize(column) : -1;
        const auto known = m_widths.constFind(column);
        if (known != m_widths.cend() && known->columnWidth == columnWidth)
            return known->content;
        const InViewMeasure measure(m_view, rows.size());
        return m_widths.insert(column, {columnWidth, m_view->sizeHintForColumn(column)})->content;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_widths.clear();
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char *Name = "vexaContentWidths";

    explicit ContentWidths(QAbstractItemView *view) : QObject(view), m_view(view)
    {
        setObjectName(Name);
        view->viewport()->installEventFilter(this);
    }

    void watchModel()
    {
        if (followModel(this, m_model, m_view->model(), [this] { m_widths.clear(); }))
            m_widths.clear();
    }

    // The rows the measure takes in: their number where it takes in every row, else the rows
    // in view.
    struct Rows
    {
        qsizetype count = -1;
        QPersistentModelIndex first;
        int height = -1;
        int hidden = -1;
        bool operator==(const Rows &) const = default;
    };
    struct Measured
    {
        int columnWidth;
        int content;
    };
    QAbstractItemView *m_view;
    QPointer<QAbstractItemModel> m_model;
    Rows m_rows;
    QHash<int, Measured> m_widths;
};

bool insideCalendar(const QWidget *view)
{
    for (const QWidget *p = view->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget *>(p))
            return true;
    return false;
}

// Fits one view's columns whenever something it shows or its width changes, starting from
// the widths the window or the user gave them: a width this fit did not set is a given one.
class ListFitter : public QObject
{
public:
    static constexpr const char *Name = "vexaListFitter";

    explicit ListFitter(QAbstractItemView *view) : QObject(view), m_view(view)
    {
        setObjectName(Name);
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setInterval(0);
        connect(m_timer, &QTimer::timeout, this, &ListFitter::fit);
        view->viewport()->installEventFilter(this);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ListFitter::schedule);
        connect(headerOf(view), &QHeaderView::sectionResized, this, &ListFitter::schedule);
        if (auto *tree = qobject_cast<QTreeView *>(view)) {
            connect(tree, &QTreeView::expanded, this, &ListFitter::schedule);
            connect(tree, &QTreeView::collapsed, this, &ListFitter::schedule);
        }
    }

    // Fits once the change and the window's own handling of it are done, so that a list
    // filled row by row, or a window that sets its own widths after its rows, is measured
    // once; at the latest before the list is painted.
    void schedule()
    {
        if (!m_fitting)
            m_timer->start();
    }

    // Fits at once, as the list is shown or its width changes, and once more when the
    // window has set its widths.
    void fitNow()
    {
        fit();
        m_timer->start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            const bool widthChanged = resize->oldSize().width() != resize->size().width();
            if (widthChanged)
                releaseSidewaysScrollBar();
            // The widths given before were given for the width before: whether they needed
            // the scroll bar is known once the window has given them anew.
            const QScopedValueRollback resizing(m_widthChanging, widthChanged);
            fitNow();
        } else if (event->type() == QEvent::Paint && m_timer->isActive()) {
            m_timer->stop();
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watchModel()
    {
        if (followModel(this, m_model, m_view->model(), [this] { schedule(); })) {
            m_given.clear();
            m_set.clear();
        }
    }

    // A list whose own rule gives its widths still wraps its captions where they need it.
    void fit()
    {
        if (!m_view->isVisible())
            return;
        if (!keepsOwnColumnWidths(m_view))
            fitColumns();
        else if (m_view->property(StoredWidths).toBool()) {
            watchModel();
            keepCaptionsAndValuesWhole();
        }
        wrapCaptions(headerOf(m_view), m_widthChanging);
    }

    // A column the user's stored widths keep narrow is still as wide as leastKeptWidth says.
    void keepCaptionsAndValuesWhole()
    {
        QHeaderView *header = headerOf(m_view);
        m_fitting = true;
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c) && header->sectionSize(c) > 0)
                if (const int least = leastKeptWidth(m_view, c); header->sectionSize(c) < least)
                    header->resizeSection(c, least);
        m_fitting = false;
    }

    void fitColumns()
    {
        watchModel();
        if (!m_model)
            return;
        QHeaderView *header = headerOf(m_view);
        const bool givenWider = header->length() > m_view->viewport()->width();
        const QList<QModelIndex> rows = rowsInView(m_view);
        QMap<int, int> given;
        QSet<int> names;
        QSet<int> values;
        // The columns with nothing to read in view, an empty list's all: their captions alone.
        QList<int> captionsOnly;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
                continue;
            const QHeaderView::ResizeMode mode = header->sectionResizeMode(c);
            if (mode == QHeaderView::Stretch || mode == QHeaderView::ResizeToContents)
                continue;
            QStringList texts;
            for (const QModelIndex &row : rows)
                texts << row.siblingAtColumn(c).data(Qt::DisplayRole).toString();
            const ColumnContent content = columnContent(texts);
            const int width = header->sectionSize(c);
            if (m_set.value(c, -1) != width)
                m_given.insert(c, width);
            if (content == ColumnContent::Nothing) {
                captionsOnly << c;
                continue;
            }
            given.insert(c, m_given.value(c));
            if (content == ColumnContent::Names)
                names.insert(c);
            else if (content == ColumnContent::Values)
                values.insert(c);
        }
        if (given.isEmpty() && captionsOnly.isEmpty())
            return;
        m_fitting = true;
        for (int c : std::as_const(captionsOnly)) {
            header->resizeSection(c, std::max(m_given.value(c), leastForCaption(header, c)));
            m_set.insert(c, header->sectionSize(c));
        }
        if (!given.isEmpty()) {
            releaseStretch(header, given);
            fitViewColumns(m_view, given, names, values);
        }
        holdSidewaysScrollBar(header, givenWider && !m_widthChanging);
        m_fitting = false;
        for (auto it = given.begin(); it != given.end(); ++it)
            m_set.insert(it.key(), header->sectionSize(it.key()));
    }

    // Where the names need more than the width the list scrolls sideways, and its scroll bar
    // stays until the list's width changes, also where the widths given since needed it and
    // this fit takes it back: the height it takes or gives back would resize the list, and
    // a window that gives a column the rest of the width whenever its list is resized would
    // take turns with this fit without end.
    void holdSidewaysScrollBar(const QHeaderView *header, bool givenWider)
    {
        const bool wider = header->length() > m_view->viewport()->width();
        if ((wider || givenWider) && m_view->horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded) {
            m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            m_holdsScrollBar = true;
        }
    }

    void releaseSidewaysScrollBar()
    {
        if (m_holdsScrollBar) {
            m_holdsScrollBar = false;
            m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
    }

    // A tree's last column fills the tree's width until a name needs more; then it takes the
    // width the names need, and the tree scrolls sideways.
    void releaseStretch(QHeaderView *header, QMap<int, int> &given)
    {
        if (!qobject_cast<QTreeView *>(m_view))
            return;
        int last = -1;
        for (int v = header->count() - 1; v >= 0 && last < 0; --v)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                last = header->logicalIndex(v);
        if (last < 0 || !given.contains(last))
            return;
        const int content = ContentWidths::of(m_view)->of(last);
        int others = 0;
        for (auto it = given.begin(); it != given.end(); ++it)
            if (it.key() != last)
                others += header->sectionSize(it.key());
        const int room = m_view->viewport()->width() - others;
        if (header->stretchLastSection() && content > room) {
            header->setStretchLastSection(false);
            header->setProperty(StretchTaken, true);
        } else if (header->property(StretchTaken).isValid() && content <= room) {
            header->setStretchLastSection(true);
            header->setProperty(StretchTaken, QVariant());
        }
        if (header->stretchLastSection())
            given.remove(last);
    }

    QAbstractItemView *m_view;
    QPointer<QAbstractItemModel> m_model;
    QTimer *m_timer;
    QMap<int, int> m_given;
    QMap<int, int> m_set;
    bool m_fitting = false;
    bool m_holdsScrollBar = false;
    bool m_widthChanging = false;
};

class ListFitRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *view = qobject_cast<QAbstractItemView *>(watched);
        if (!view || !headerOf(view) || insideCalendar(view))
            return false;
        // Found by its name: the fitter declares no meta-object of its own to find it by type.
        auto *fitter = static_cast<ListFitter *>(view->findChild<QObject *>(ListFitter::Name, Qt::FindDirectChildrenOnly));
        if (!fitter)
            fitter = new ListFitter(view);
        fitter->fitNow();
        return false;
    }
};

} // namespace

int captionLeastWidth(const QHeaderView *header, int column)
{
    return leastForCaption(header, column);
}

ColumnContent columnContent(const QStringList &texts)
{
    bool any = false;
    bool values = true;
    for (const QString &text : texts) {
        const QString shown = text.trimmed();
        if (shown.isEmpty())
            continue;
        if (shown.size() > LongestName || shown.contains(u'\n') || shown.contains(u'\r'))
            return ColumnContent::Notes;
        any = true;
        values = values && isValue(shown);
    }
    if (!any)
        return ColumnContent::Nothing;
    return values ? ColumnContent::Values : ColumnContent::Names;
}

QStringList linePieces(const QString &text)
{
    QStringList pieces;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
        // The spaces a line ends in stand past its edge; those a text starts with stand on
        // its first line, before its first word.
        QString piece = text.mid(from, at - from);
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        if (piece.isEmpty())
            continue;
        pieces << piece;
        from = at;
    }
    return pieces;
}

QString captionAsDrawn(const QString &caption)
{
    static const QRegularExpression underscore(QStringLiteral("(?<=\\w)_(?=\\w)"));
    QString drawn = caption;
    return drawn.replace(underscore, QStringLiteral("_\u200B"));
}

namespace {

// The widths of the fit with each column's caption taking its longest word as one more cell
// of the column, so that the caption wraps between whole words as the names do: the other
// columns give way to it as they give way to names. The captions take their words one by one,
// the nearest to their column's width first, as long as the columns need no more than the
// fit without them takes and the names keep the width they had; the others wrap within the
// width they have.
QList<int> fitWithCaptions(const QHeaderView *header, const QList<int> &columns, QList<FitColumn> fit, int available)
{
    const QList<int> plain = fitColumnWidths(fit, available);
    QList<int> widths = plain;
    const int height = captionRow(header).height();
    if (height <= 0)
        return widths;
    const int fitted = std::max(available, int(std::accumulate(widths.begin(), widths.end(), 0)));
    QList<QPair<int, int>> shortOnes;  // (what its word needs beyond the column's width, column)
    QList<int> words;
    for (int i = 0; i < columns.size(); ++i) {
        const CaptionLayout caption = captionLayout(header, columns[i], widths[i], height);
        words << widestCaptionWord(caption) + widths[i] - caption.label.width();
        if (words[i] > widths[i] && header->sectionResizeMode(columns[i]) != QHeaderView::Fixed)
            shortOnes << qMakePair(words[i] - widths[i], i);
    }
    std::sort(shortOnes.begin(), shortOnes.end());
    for (const auto &[more, i] : std::as_const(shortOnes)) {
        QList<FitColumn> withCaption = fit;
        FitColumn &c = withCaption[i];
        c.preferred = std::max(c.preferred, words[i]);
        c.content = std::max(c.content, words[i]);
        c.least = std::max(c.least, words[i]);
        c.wrapLeast = std::max(c.wrapLeast, words[i]);
        const QList<int> captioned = fitColumnWidths(withCaption, available);
        bool namesKept = true;
        for (int j = 0; j < columns.size(); ++j)
            namesKept = namesKept && (!fit[j].identifying || j == i || captioned[j] >= plain[j]);
        if (namesKept && std::accumulate(captioned.begin(), captioned.end(), 0) <= fitted) {
            fit = withCaption;
            widths = captioned;
        }
    }
    return widths;
}

// The width the cells of a column in view need, as the view measures a column: a value is
// never cut where it is read, whatever rows out of view hold.
int widestInView(QAbstractItemView *view, int column)
{
    int widest = 0;
    for (const QModelIndex &row : rowsInView(view))
        widest = std::max(widest, view->sizeHintForIndex(row.siblingAtColumn(column)).width());
    const auto *table = qobject_cast<const QTableView *>(view);
    return widest > 0 && table && table->showGrid() ? widest + 1 : widest;
}

} // namespace

void fitViewColumns(QAbstractItemView *view, const QMap<int, int> &given, const QSet<int> &names,
                    const QSet<int> &values, bool cutNames)
{
    QHeaderView *header = headerOf(view);
    auto *grid = qobject_cast<ListGrid *>(view);
    int available = view->viewport()->width();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c) && !given.contains(c))
            available -= header->sectionSize(c);
    // A note may shrink to a few letters; a value cut short would read wrong, and a name that
    // cannot wrap keeps its widest cell: such a list scrolls sideways rather than cut it.
    const int fewLetters = view->fontMetrics().averageCharWidth() * 4;
    const bool hasRows = view->model() && view->model()->rowCount(view->rootIndex()) > 0;
    ContentWidths *measured = ContentWidths::of(view);
    QList<int> columns;
    QList<FitColumn> fit;
    // What the columns need with the others at their least and the names whole.
    int needed = 0;
    for (auto it = given.begin(); it != given.end(); ++it) {
        const int c = it.key();
        if (header->isSectionHidden(c))
            continue;
        const int needs = hasRows ? measured->of(c) : 0;
        const bool value = values.contains(c);
        // The values are those in view; the measure may take in rows beyond them.
        const int valueNeeds = value && hasRows ? std::min(needs, widestInView(view, c)) : needs;
        const bool name = names.contains(c);
        const bool fixed = header->sectionResizeMode(c) == QHeaderView::Fixed;
        // Its caption's widest piece is the least any column takes, a value's too.
        const int caption = leastForCaption(header, c);
        const int preferred = std::max(value ? std::max(it.value(), needs) : it.value(), caption);
        const int least = std::max(fixed ? preferred : value ? valueNeeds : name && !grid ? needs : fewLetters, caption);
        columns << c;
        fit << FitColumn{.preferred = preferred, .content = std::max(needs, caption), .least = least,
                         .identifying = name, .wrapLeast = std::max(name && !grid ? needs : 0, caption)};
        needed += name ? std::max(preferred, needs) : std::min(least, preferred);
    }
    // Only where the names cannot stand on one line are their words measured.
    if (grid && needed > available)
        for (int i = 0; i < columns.size(); ++i)
            if (fit[i].identifying) {
                fit[i].wrapLeast = grid->widestWord(columns[i]);
                if (!cutNames)
                    fit[i].least = std::max(fit[i].least, fit[i].wrapLeast);
            }
    QList<int> widths = fitWithCaptions(header, columns, fit, available);
    for (int i = 0; i < columns.size(); ++i)
        header->resizeSection(columns[i], widths[i]);
    if (grid)
        grid->setWrappedColumns(names);
}

int columnContentWidth(QAbstractItemView *view, int column)
{
    return ContentWidths::of(view)->of(column);
}

void useListFitRules()
{
    static ListFitRules *rules = nullptr;
    if (!rules && qApp) {
        rules = new ListFitRules(qApp);
        rules->setObjectName(QStringLiteral("listFitRules"));
        qApp->installEventFilter(rules);
        // The program's own style draws the captions; this one only marks where their lines may break.
        QApplication::setStyle(new CaptionBreaks(QApplication::style()));
    }
}

void keepOwnColumnWidths(QAbstractItemView *view)
{
    view->setProperty(OwnWidths, true);
}

int leastKeptWidth(QAbstractItemView *view, int column)
{
    QHeaderView *header = headerOf(view);
    int least = leastForCaption(header, column);
    if (!view->model())
        return least;
    QStringList texts;
    for (const QModelIndex &row : rowsInView(view))
        texts << row.siblingAtColumn(column).data(Qt::DisplayRole).toString();
    if (columnContent(texts) == ColumnContent::Values)
        least = std::max(least, std::min(ContentWidths::of(view)->of(column), widestInView(view, column)));
    return least;
}

void keepStoredColumnWidths(QAbstractItemView *view)
{
    keepOwnColumnWidths(view);
    view->setProperty(StoredWidths, true);
}

bool keepsOwnColumnWidths(const QAbstractItemView *view)
{
    return view->property(OwnWidths).toBool();
}
