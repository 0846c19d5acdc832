#include "ListGrid.h"

#include "DBVexaProf.h"
#include "DateInput.h"
#include "DateText.h"
#include "ListFit.h"
#include "NumberInput.h"
#include "SearchText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

// The room the style leaves on either side of a cell's text.
int textMargins(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    return 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget) + 1);
}

// The rows in view and a page on either side: a long list measures its texts there, and again
// as it is scrolled, never all its rows at once; measuring costs a text layout per cell, which
// the first opening of a long list pays for every row it measures.
QPair<int, int> measuredRows(const ListGrid &grid)
{
    const int top = std::max(0, grid.rowAt(0));
    const int shownBottom = grid.rowAt(grid.viewport()->height() - 1);
    // Below the last row, or before the grid is laid out, the view holds as many rows as fit.
    const int bottom = shownBottom >= 0 ? shownBottom
                                        : top + std::max(1, grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize());
    const int page = bottom - top + 1;
    return {std::max(0, top - page), std::min(grid.rowCount() - 1, bottom + page)};
}

// Draws check boxes and images in the middle of their cells and the texts of the columns the
// grid wraps on more lines; a click anywhere in a check box cell turns it.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height a cell needs for its text wrapped onto lines `width` pixels wide, as the
    // style lays it out when it draws the cell; 0 when the text stands on one line.
    int wrappedHeight(QStyleOptionViewItem option, const QModelIndex &index, int width) const
    {
        initStyleOption(&option, index);
        if (option.text.isEmpty())
            return 0;
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        // Well within the width the text stands on one line; near it the style's own measure
        // decides, which rounds the text's width up where its advance may round down.
        if (QFontMetrics(option.font).horizontalAdvance(option.text) + textMargins(option) + 2 < width)
            return 0;
        option.features &= ~QStyleOptionViewItem::WrapText;
        if (style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), option.widget).width() <= width)
            return 0;
        option.features |= QStyleOptionViewItem::WrapText;
        option.rect = QRect(0, 0, width, 1);
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), option.widget).height();
    }

    // The width a cell needs for its widest piece between the places where its line may break
    // (its longest word; a path's longest folder) as the style lays the cell out, beside the
    // grid line, as the view measures a column: narrower, its wrapped text would be cut.
    int widestWord(QStyleOptionViewItem option, const QModelIndex &index) const
    {
        initStyleOption(&option, index);
        const QStringList words = linePieces(option.text);
        const QFontMetrics metrics(option.font);
        int longest = 0;
        for (const QString &word : words)
            longest = std::max(longest, metrics.horizontalAdvance(word));
        option.features &= ~QStyleOptionViewItem::WrapText;
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        int widest = 0;
        // The style rounds a text's width up where its advance may round down: every word within
        // a pixel of the longest is laid out.
        for (const QString &word : words)
            if (metrics.horizontalAdvance(word) + 1 >= longest) {
                option.text = word;
                widest = std::max(widest, style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), option.widget).width());
            }
        const auto *table = qobject_cast<const QTableView *>(option.widget);
        return widest > 0 && table && table->showGrid() ? widest + 1 : widest;
    }

    // A cell's width is measured on one line, what the column needs to show it unwrapped;
    // the grid measures the height of wrapped texts itself (wrappedHeight).
    QSize sizeHint(const QStyleOptionViewItem &base, const QModelIndex &index) const override
    {
        QStyleOptionViewItem option = base;
        initStyleOption(&option, index);
        option.features &= ~QStyleOptionViewItem::WrapText;
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), option.widget);
    }

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const auto *grid = qobject_cast<const ListGrid *>(option->widget); grid && grid->wrapsColumn(index.column()))
            option->features |= QStyleOptionViewItem::WrapText;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        paintCell(painter, option, index);
        if (const auto *grid = qobject_cast<const ListGrid *>(option.widget))
            grid->drawCellLines(painter, option.rect);
    }

    void paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const auto *model = static_cast<const ListGridModel *>(index.model());
        const CellKind kind = model->column(index.column()).kind;
        if (kind == CellKind::Text) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (kind == CellKind::Check) {
            if (!index.data(Qt::CheckStateRole).isValid())
                return;
            QStyleOptionButton box;
            box.state = QStyle::State_Enabled
                        | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            const QRect r = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
            box.rect = QRect(option.rect.center() - QPoint(r.width() / 2, r.height() / 2), r.size());
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
            return;
        }
        const QPixmap pixmap = index.data(Qt::DecorationRole).value<QPixmap>();
        if (pixmap.isNull())
            return;
        const QSize size = pixmap.size().boundedTo(option.rect.size() - QSize(2, 2));
        const QPixmap shown = size == pixmap.size()
                                  ? pixmap
                                  : pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QRect target(QPoint(), shown.size() / shown.devicePixelRatio());
        target.moveCenter(option.rect.center());
        painter->drawPixmap(target, shown);
    }

    // A cell is typed into as the text it shows, whatever its value: a number in the user's
    // format, a date as it reads. The window reads the typed text when the cell was changed.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        const GridColumn &column = static_cast<const ListGridModel *>(index.model())->column(index.column());
        // A number the cell's range holds is taken as soon as the cell is left or its
        // window saves; one it refuses never reaches the list.
        // A closed editor is left once more as the list takes the focus back.
        const auto commit = [this, line, view = static_cast<QAbstractItemView *>(parent->parentWidget()),
                             at = QPersistentModelIndex(index)] {
            if (view->indexWidget(at) == line)
                emit const_cast<GridDelegate *>(this)->commitData(line);
        };
        // A cell takes no more decimals than its column shows: it could only show them cut.
        if (column.range)
            NumberInput::attach(
                line,
                [range = column.range, decimals = column.decimals] {
                    ValueRange taken = range();
                    if (decimals >= 0)
                        taken.stellen = std::min(taken.stellen, decimals);
                    return taken;
                },
                [commit](std::optional<double>) { commit(); });
        else if (column.dates)
            DateInput::attach(line, false, [commit](std::optional<QDateTime>) { commit(); });
        else
            line->setMaxLength(ListGrid::typedLength(column));
        return line;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = static_cast<QLineEdit *>(editor);
        if (const NumberInput *input = NumberInput::of(editor); input && input->read().refused())
            return;
        // A date is taken as the program writes it, however it was typed.
        const std::optional<QDateTime> date = DateInput::isDateInput(line) ? DateInput::value(line) : std::nullopt;
        const QString text = date ? DateText::of(date->date()) : line->text();
        if (text != index.data(Qt::DisplayRole).toString())
            model->setData(index, text, Qt::EditRole);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool click = event->type() == QEvent::MouseButtonRelease
                           && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                           && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        const bool key = event->type() == QEvent::KeyPress
                         && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (!click && !key)
            return event->type() == QEvent::MouseButtonDblClick;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

} // namespace

ListGrid::ListGrid(QWidget *parent)
    : QTableView(parent), m_model(new ListGridModel(this)), m_header(new GridHeader(this))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The model decides which cells take typing; every grid opens them as any table does.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_header->setMinimumSectionSize(0);
    m_header->viewport()->installEventFilter(this);

    connect(m_header, &QHeaderView::sectionClicked, m_model, &ListGridModel::sortByHeader);
    // The header marks the clicked caption by itself; the mark says how the rows stand, so a
    // column that does not sort shows none.
    connect(m_header, &QHeaderView::sectionClicked, this, &ListGrid::showSortIndicator);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column) {
        if (m_headerPressed && m_dragged < 0)
            m_dragged = column;
    });
    connect(m_model, &ListGridModel::orderChanged, this, [this] {
        applyMerges();
        showSortIndicator();
    });
    connect(m_model, &ListGridModel::checkToggled, this, &ListGrid::checkToggled);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { mergeRows(first, last); });

    m_rowFit = new QTimer(this);
    m_rowFit->setSingleShot(true);
    m_rowFit->setInterval(0);
    connect(m_rowFit, &QTimer::timeout, this, &ListGrid::fitRowHeights);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column) {
        if (m_wrapped.contains(column))
            scheduleRowFit();
    });
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, change, this, &ListGrid::scheduleRowFit);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_grownRows.clear();
        scheduleRowFit();
    });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &ListGrid::scheduleRowFit);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ListGrid::scheduleRowFit);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ListGrid::scheduleRowFit);
}

void ListGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    m_wrapped.clear();
    scheduleRowFit();
    m_header->clearMerges();
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn &col = columns[c];
        m_header->setSectionResizeMode(c, col.resizable && !col.hidden ? QHeaderView::Interactive
                                                                        : QHeaderView::Fixed);
        setColumnWidth(c, col.width);
        setColumnHidden(c, col.hidden);
    }
    showSortIndicator();
}

int ListGrid::typedLength(const GridColumn &column)
{
    if (column.maxLength > 0)
        return column.maxLength;
    if (!column.field.isEmpty() && DM1) {
        try {
            if (const int length = DM1->textLength(column.field); length > 0)
                return length;
        } catch (const DbError &) {
            // Without the schema at hand the cell takes what any field takes; the data layer
            // still refuses a value its column cannot hold.
        }
    }
    return SearchText::MaxLength;
}

void ListGrid::setHeaderRowHeight(int row, int height)
{
    m_header->setRowHeight(row, height);
}

int ListGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void ListGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        setCurrentIndex({});
        return;
    }
    int column = 0;
    while (column < m_model->columnCount() - 1 && isColumnHidden(column))
        ++column;
    setCurrentIndex(m_model->index(row, column));
    scrollTo(currentIndex());
}

void ListGrid::setBandColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, color);
    setPalette(p);
}

QColor ListGrid::bandColor() const
{
    return palette().color(QPalette::AlternateBase);
}

void ListGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

void ListGrid::showAllRows()
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // The height follows the header and the rows as they grow and the scroll bar as it comes.
    const auto refit = [this] { updateGeometry(); };
    connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, refit);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, refit);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, refit);
}

void ListGrid::fitColumnsToContents()
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c) && column(c).resizable)
            resizeColumnToContents(c);
}

void ListGrid::setWidthStore(std::unique_ptr<ColumnWidthStore> store)
{
    m_widthStore = std::move(store);
    keepStoredColumnWidths(this);
    setWrappedColumns({});
}

void ListGrid::setStoredWidths(const QMap<int, int> &widths)
{
    for (auto it = widths.begin(); it != widths.end(); ++it)
        setColumnWidth(it.key(), it.value() > 0 ? std::max(it.value(), leastKeptWidth(this, it.key())) : 0);
    if (!m_widthStore)
        return;
    QMap<int, int> stored;
    for (auto it = widths.begin(); it != widths.end(); ++it)
        if (m_widthStore->storedWidth(it.key()) >= 0)
            stored.insert(it.key(), columnWidth(it.key()));
    if (!stored.isEmpty())
        m_widthStore->storeWidths(stored);
}

void ListGrid::setTextsOnOneLine(bool on)
{
    m_oneLine = on;
    scheduleRowFit();
    viewport()->update();
}

void ListGrid::setGridLines(bool horizontal, bool vertical)
{
    m_horizontalLines = horizontal;
    m_verticalLines = vertical;
    setShowGrid(horizontal && vertical);
    viewport()->update();
}

void ListGrid::drawCellLines(QPainter *painter, const QRect &cell) const
{
    if (showGrid() || (!m_horizontalLines && !m_verticalLines))
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    painter->save();
    painter->setPen(QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
    if (m_horizontalLines)
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    if (m_verticalLines)
        painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->restore();
}

void ListGrid::setWrappedColumns(const QSet<int> &columns)
{
    QSet<int> text;
    for (int c : columns)
        if (column(c).kind == CellKind::Text)
            text.insert(c);
    m_wrapped = text;
    scheduleRowFit();
}

int ListGrid::widestWord(int c) const
{
    const auto *delegate = static_cast<const GridDelegate *>(itemDelegate());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    const auto [first, last] = measuredRows(*this);
    for (int r = first; r <= last; ++r)
        widest = std::max(widest, delegate->widestWord(option, m_model->index(r, c)));
    return widest;
}


void ListGrid::scheduleRowFit()
{
    if (!m_wrapped.isEmpty() || !m_grownRows.isEmpty())
        m_rowFit->start();
}

void ListGrid::fitRowHeights()
{
    const auto *delegate = static_cast<const GridDelegate *>(itemDelegate());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridLine = showGrid() ? 1 : 0;
    // A row of several lines keeps the room around its text that a row of one line has.
    const int room = std::max(gridLine, verticalHeader()->defaultSectionSize() - fontMetrics().height());
    m_grownRows.removeIf([](const auto &grown) { return !grown.key().isValid(); });
    const auto [first, last] = measuredRows(*this);
    for (int r = first; r <= last; ++r) {
        if (isRowHidden(r))
            continue;
        const QPersistentModelIndex row(m_model->index(r, 0));
        const int shown = rowHeight(r);
        const auto grown = m_grownRows.constFind(row);
        const int given = grown != m_grownRows.cend() && grown->set == shown ? grown->given : shown;
        int height = given;
        for (int c : std::as_const(m_wrapped))
            if (wrapsColumn(c) && !isColumnHidden(c)) {
                const int text = delegate->wrappedHeight(option, m_model->index(r, c), columnWidth(c) - gridLine);
                if (text > 0)
                    height = std::max(height, text + room);
            }
        if (shown != height)
            setRowHeight(r, height);
        // Rows out of reach keep the heights they were given when they were measured.
        if (height != given)
            m_grownRows.insert(row, {given, height});
        else
            m_grownRows.remove(row);
    }
}

void ListGrid::selectAll()
{
    readAll();
    QTableView::selectAll();
}

QString ListGrid::toTabText(bool selectedOnly)
{
    if (!selectedOnly)
        readAll();
    QList<int> columns;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c))
            columns << c;
    QStringList lines;
    for (int r = 0; r < headerRowCount(); ++r) {
        if (m_header->rowHeight(r) == 0)
            continue;
        QStringList cells;
        for (int c : columns)
            cells << headerText(r, c);
        lines << cells.join(u'\t');
    }
    QList<int> rows;
    if (selectedOnly) {
        for (const QModelIndex &i : selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
    } else {
        for (int r = 0; r < rowCount(); ++r)
            rows << r;
    }
    for (int r : rows) {
        QStringList cells;
        for (int c : columns) {
            // A line break inside a cell would split the row.
            QString t = column(c).kind == CellKind::Check ? (isChecked(r, c) ? "X" : "") : text(r, c);
            cells << t.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        }
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

void ListGrid::copyToClipboard(bool selectedOnly)
{
    QApplication::clipboard()->setText(toTabText(selectedOnly));
}

GridText ListGrid::toGridText()
{
    readAll();
    GridText g;
    g.columns = m_model->columnCount();
    g.rows = headerRowCount() + rowCount();
    for (int c = 0; c < g.columns; ++c) {
        g.widths.insert(c, isColumnHidden(c) ? 0 : columnWidth(c));
        for (int r = 0; r < headerRowCount(); ++r)
            g.setCell(r, c, headerText(r, c));
        for (int r = 0; r < rowCount(); ++r) {
            const QVariant v = value(r, c);
            g.setCell(headerRowCount() + r, c, column(c).kind == CellKind::Text ? text(r, c) : v.toString());
        }
    }
    return g;
}

bool ListGrid::loadFromTextFile(const QString &fileName, QString *error)
{
    const auto g = GridTextFile::load(fileName, error);
    if (!g)
        return false;
    const int columns = std::min(g->columns, m_model->columnCount());
    for (int r = 0; r < std::min(headerRowCount(), g->rows); ++r)
        for (int c = 0; c < columns; ++c)
            setHeaderText(r, c, g->cell(r, c));
    QList<GridRow> rows;
    for (int r = headerRowCount(); r < g->rows; ++r) {
        GridRow row;
        for (int c = 0; c < columns; ++c) {
            const QString t = g->cell(r, c);
            if (column(c).kind == CellKind::Text)
                row.cells << t;
            else if (column(c).kind == CellKind::Check)
                row.cells << QVariant(t == "true" || t == "1");
            else
                row.cells << (t.isEmpty() ? QVariant() : QVariant(t.toInt()));
        }
        rows << row;
    }
    setRows(rows);
    return true;
}

void ListGrid::applyMerges()
{
    clearSpans();
    mergeRows(0, rowCount() - 1);
}

void ListGrid::mergeRows(int first, int last)
{
    for (int r = first; r <= last; ++r)
        for (const GridRow::Merge &m : m_model->gridRow(r).merges)
            if (m.count > 1)
                setSpan(r, m.column, 1, m.count);
}

void ListGrid::showSortIndicator()
{
    const auto keys = sortOrder();
    if (keys.isEmpty())
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
    else
        m_header->setSortIndicator(keys.first().column, keys.first().order);
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return on a cell that takes no typing (a caption beside the numbers) goes on to the next
    // one that does, as from a typed cell, rather than reaching the window's default button.
    if (enter && m_returnMovesOn && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && state() != EditingState
        && (takesTyping(currentIndex()) || (editTriggers() != NoEditTriggers && nextTypedCell(currentIndex()).isValid()))
        && moveOn())
        return;
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard(true);
        return;
    }
    // Ctrl+End means the list's last row, not the last one read so far.
    if (event->matches(QKeySequence::MoveToEndOfDocument))
        readAll();
    QTableView::keyPressEvent(event);
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier)
        keepHighlightOnCurrentRow();
}

void ListGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Return in a cell's editor takes the text (the delegate committed it) and goes on, as
    // Return on the cell does.
    const bool byReturn = hint == QAbstractItemDelegate::SubmitModelCache && m_returnMovesOn;
    QTableView::closeEditor(editor, byReturn ? QAbstractItemDelegate::NoHint : hint);
    if (byReturn)
        moveOn();
}

bool ListGrid::takesTyping(const QModelIndex &index) const
{
    return index.isValid() && editTriggers() != NoEditTriggers && !isColumnHidden(index.column()) && !isRowHidden(index.row())
           && (index.flags() & Qt::ItemIsEditable) && column(index.column()).kind == CellKind::Text;
}

QModelIndex ListGrid::nextTypedCell(const QModelIndex &from) const
{
    if (!from.isValid())
        return {};
    const int columns = m_model->columnCount();
    for (int r = from.row(), c = from.column() + 1; r < rowCount(); ++r, c = 0)
        for (; c < columns; ++c)
            if (const QModelIndex next = m_model->index(r, c); takesTyping(next))
                return next;
    return {};
}

bool ListGrid::moveOn()
{
    const QModelIndex from = currentIndex();
    QModelIndex next = nextTypedCell(from);
    if (!next.isValid() && m_appendRow && from.row() == rowCount() - 1) {
        const int row = m_appendRow();
        if (row >= 0) {
            next = m_model->index(row, 0);
            if (!takesTyping(next))
                next = nextTypedCell(next);
        }
    }
    if (!next.isValid())
        return false;
    setCurrentIndex(next);
    keepHighlightOnCurrentRow();
    scrollTo(next);
    return true;
}

void ListGrid::mousePressEvent(QMouseEvent *event)
{
    m_dragRow = m_rowDrag && event->button() == Qt::LeftButton ? rowAt(event->position().toPoint().y()) : -1;
    if (m_dragRow >= 0)
        viewport()->setCursor(Qt::DragMoveCursor);
    QTableView::mousePressEvent(event);
    if (event->modifiers() == Qt::NoModifier)
        keepHighlightOnCurrentRow();
}

void ListGrid::keepHighlightOnCurrentRow()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || selectionMode() == NoSelection || !selectionModel()->hasSelection())
        return;
    const QModelIndexList highlighted = selectionModel()->selectedIndexes();
    if (std::any_of(highlighted.cbegin(), highlighted.cend(), [&](const QModelIndex &i) { return i.row() == current.row(); }))
        return;
    selectionModel()->select(current, selectionBehavior() == SelectRows
                                          ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                          : QItemSelectionModel::ClearAndSelect);
}

void ListGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const int from = m_dragRow;
    m_dragRow = -1;
    viewport()->unsetCursor();
    const int to = rowAt(event->position().toPoint().y());
    if (from >= 0 && to >= 0 && to != from && m_model->moveRow(from, to)) {
        setCurrentRow(to);
        emit rowDragged(from, to);
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

bool ListGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The width the user drags is reported once, when the mouse lets go of the header, for
    // the column he drags only: the widths that anything else sets meanwhile (the window, the
    // list fit, the header's stretch) are not his. A double click on a column's edge fits it
    // between two presses.
    const QEvent::Type type = event->type();
    if (watched == m_header->viewport() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        m_headerPressed = true;
        m_dragged = -1;
    } else if (watched == m_header->viewport() && type == QEvent::MouseButtonRelease) {
        m_headerPressed = false;
        const int column = std::exchange(m_dragged, -1);
        if (column >= 0) {
            if (m_widthStore && m_widthStore->storedWidth(column) >= 0)
                m_widthStore->storeWidths({{column, columnWidth(column)}});
            emit columnWidthChanged(column, columnWidth(column));
        }
    }
    return QTableView::eventFilter(watched, event);
}
