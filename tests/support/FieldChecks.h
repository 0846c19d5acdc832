#pragma once

// The checks of the walk over every window and dialog: the shared rules of numbers, fields
// and focus, read from what the user sees.

#include "FieldEntry.h"
#include "ListFit.h"
#include "ListGrid.h"
#include "OwnColumnWidths.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace FieldChecks {

// A number that is not German: with a full stop as its decimal separator (one full stop
// between digits that is no thousands separator: three digits after it, no leading zero
// before it; dates, numbers grouped by full stops and item numbers such as "01.02.03" have
// more than one), with a power of ten ("1e15", "3,0E+25"), or with a tail of binary digits
// past the six decimals any field shows ("1.916,7000000000003").
inline bool showsEnglishNumber(const QString &text)
{
    static const QRegularExpression power(QStringLiteral("(?<![\\w.,])\\d+([.,]\\d+)?[eE][+-]?\\d+(?!\\w)"));
    static const QRegularExpression tail(QStringLiteral("\\d,\\d{7,}"));
    if (power.match(text).hasMatch() || tail.match(text).hasMatch())
        return true;
    static const QRegularExpression number(QStringLiteral("(?<![\\d.])(\\d+)\\.(\\d+)(?![\\d.])"));
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const bool grouping = m.captured(2).size() == 3 && m.captured(1).size() <= 3 && !m.captured(1).startsWith(u'0');
        if (!grouping)
            return true;
    }
    return false;
}

inline QString nameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
}

// The texts the user sees in `root` and its visible children, each with where it stands:
// captions, fields, buttons, tabs, group titles and the cells of the lists' first rows.
inline QList<QPair<QString, QString>> shownTexts(QWidget *root)
{
    QList<QPair<QString, QString>> texts;
    const auto add = [&](const QWidget *w, const QString &text) {
        if (!text.isEmpty())
            texts.append({nameOf(w), text});
    };
    add(root, root->windowTitle());
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : std::as_const(widgets)) {
        if (!w->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, label->text());
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            add(w, edit->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(w, group->title());
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            add(w, combo->currentText());
        // The marks and labels of charts.
        if (auto *chart = qobject_cast<QGraphicsView *>(w); chart && chart->scene())
            for (const QGraphicsItem *item : chart->scene()->items()) {
                if (!item->isVisible())
                    continue;
                if (const auto *simple = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
                    add(w, simple->text());
                else if (const auto *rich = dynamic_cast<const QGraphicsTextItem *>(item))
                    add(w, rich->toPlainText());
            }
        if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(w, tabs->tabText(i));
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
            const QAbstractItemModel *model = view->model();
            for (int c = 0; c < model->columnCount(); ++c)
                add(w, model->headerData(c, Qt::Horizontal).toString());
            // Whole trees hold thousands of rows; their first rows show the format.
            std::function<void(const QModelIndex &, int)> rows = [&](const QModelIndex &parent, int depth) {
                for (int r = 0; r < qMin(model->rowCount(parent), 60); ++r)
                    for (int c = 0; c < model->columnCount(parent); ++c) {
                        const QModelIndex index = model->index(r, c, parent);
                        add(w, index.data(Qt::DisplayRole).toString());
                        if (c == 0 && depth < 3)
                            rows(index, depth + 1);
                    }
            };
            rows(QModelIndex(), 0);
        }
    }
    return texts;
}

// Every text of `root` that shows a number in English format.
inline QStringList englishNumbers(QWidget *root)
{
    QStringList found;
    for (const auto &[where, text] : shownTexts(root))
        if (showsEnglishNumber(text))
            found << where + QStringLiteral(": ") + text;
    return found;
}

// Whether a cell of `view` shows its text whole in its place, on one line or, where the list
// wraps the column, on as many lines as the row's height holds, as the style lays it out.
inline bool shownWhole(const QAbstractItemView *view, const QModelIndex &index)
{
    const auto *grid = qobject_cast<const ListGrid *>(view);
    const bool wraps = grid ? grid->wrapsColumn(index.column()) : view->property("wordWrap").toBool();
    // A table's cell without its grid line.
    const QRect rect = view->visualRect(index);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    option.rect = rect;
    // Measured on one line, as the list's own delegate measures it.
    if (view->itemDelegateForIndex(index)->sizeHint(option, index).width() <= rect.width())
        return true;
    if (!wraps)
        return false;
    option.font = qvariant_cast<QFont>(index.data(Qt::FontRole)).resolve(view->font());
    option.text = index.data(Qt::DisplayRole).toString();
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
    const QSize needed = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view);
    return needed.width() <= rect.width() && needed.height() <= rect.height();
}

// The first cell of each row in view of a table, tree or list.
inline QList<QModelIndex> rowsInView(const QAbstractItemView *view)
{
    QList<QModelIndex> rows;
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const auto *table = qobject_cast<const QTableView *>(view);
    for (QModelIndex i = view->indexAt(QPoint(1, 1)).siblingAtColumn(0); i.isValid() && rows.size() < 500;) {
        if (view->visualRect(i).top() >= view->viewport()->height())
            break;
        if (!table || !table->isRowHidden(i.row()))
            rows << i;
        i = tree ? tree->indexBelow(i) : i.sibling(i.row() + 1, 0);
    }
    return rows;
}

// The visible lists, trees and pickers of `root` (and `root` itself where it is one): all but
// icon views.
inline QList<QAbstractItemView *> shownLists(QWidget *root)
{
    QList<QAbstractItemView *> views = root->findChildren<QAbstractItemView *>();
    if (auto *view = qobject_cast<QAbstractItemView *>(root))
        views.prepend(view);
    views.removeIf([](const QAbstractItemView *view) {
        const auto *list = qobject_cast<const QListView *>(view);
        return !view->isVisible() || !view->model() || (list && list->viewMode() == QListView::IconMode);
    });
    return views;
}

// The shown lists of `root` whose names, dates and numbers the list fit keeps whole: all but
// the lists whose widths a rule of their own fixes.
inline QList<QAbstractItemView *> fittedLists(QWidget *root)
{
    QList<QAbstractItemView *> views = shownLists(root);
    views.removeIf([](const QAbstractItemView *view) { return keepsOwnColumnWidths(view); });
    return views;
}

// The shown lists of `root` that size their columns by a rule of their own and do not show what
// that rule gives for the width they have (the rule run for another width), each with its
// widths shown and those of its rule; the rule is run to find them.
inline QStringList listsNotShowingTheirOwnWidths(QWidget *root)
{
    QStringList found;
    for (QAbstractItemView *view : shownLists(root)) {
        const std::function<void()> fit = ownColumnFit(view);
        const auto *table = qobject_cast<const QTableView *>(view);
        const auto *tree = qobject_cast<const QTreeView *>(view);
        if (!fit || (!table && !tree))
            continue;
        const auto widths = [&] {
            QStringList w;
            for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
                w << QString::number(table ? table->columnWidth(c) : tree->columnWidth(c));
            return w.join(u' ');
        };
        const QString shown = widths();
        fit();
        if (const QString own = widths(); own != shown)
            found << QStringLiteral("%1 shows widths %2 where its own rule gives %3 for its %4 px")
                         .arg(nameOf(view), shown, own)
                         .arg(view->viewport()->width());
    }
    return found;
}

// The names, dates and numbers of the fitted lists of `root` with a cell in view that is not
// shown whole, each with its list, its column and the first such text. Which columns hold
// them is read from the texts they show: every text on one line no longer than a name column
// holds is a name, a date or a number, which a reader needs whole; longer texts are notes,
// which may give way.
inline QStringList cutNamesAndValues(QWidget *root)
{
    QStringList cut;
    for (QAbstractItemView *view : fittedLists(root)) {
        const QList<QModelIndex> rows = rowsInView(view);
        const QAbstractItemModel *model = view->model();
        const auto *table = qobject_cast<const QTableView *>(view);
        const auto *tree = qobject_cast<const QTreeView *>(view);
        const int columns = table || tree ? model->columnCount(view->rootIndex()) : 1;
        for (int c = 0; c < columns; ++c) {
            if ((table && (table->isColumnHidden(c) || table->columnWidth(c) == 0))
                || (tree && (tree->isColumnHidden(c) || tree->columnWidth(c) == 0)))
                continue;
            QList<QModelIndex> cells;
            bool notes = false;
            for (const QModelIndex &row : rows) {
                const QString text = row.siblingAtColumn(c).data(Qt::DisplayRole).toString().trimmed();
                notes = notes || text.size() > LongestName || text.contains(u'\n') || text.contains(u'\r');
                if (!text.isEmpty())
                    cells << row.siblingAtColumn(c);
            }
            if (notes)
                continue;
            for (const QModelIndex &index : std::as_const(cells)) {
                if (shownWhole(view, index))
                    continue;
                cut << QStringLiteral("%1 %2: \"%3\" in %4 x %5 px")
                           .arg(nameOf(view), model->headerData(c, Qt::Horizontal).toString().trimmed(),
                                index.data().toString())
                           .arg(view->visualRect(index).width())
                           .arg(view->visualRect(index).height());
                break;
            }
        }
    }
    return cut;
}

// The column captions of the shown lists of `root`, also of those with widths of their own,
// that their header does not show whole:
// each laid out as the style draws it within its section (its margins and sort mark, bold as
// while its column holds the selection), on one line or, where the header wraps its captions,
// on as many lines as its caption row holds.
inline QStringList cutCaptions(QWidget *root)
{
    QStringList cut;
    for (QAbstractItemView *view : shownLists(root)) {
        QHeaderView *header = nullptr;
        if (auto *table = qobject_cast<QTableView *>(view))
            header = table->horizontalHeader();
        else if (auto *tree = qobject_cast<QTreeView *>(view))
            header = tree->header();
        if (!header || !header->isVisible())
            continue;
        const auto *grid = qobject_cast<const GridHeader *>(header);
        const int row = grid ? grid->rowCount() - 1 : 0;
        // A list grid's captions stand in its header's last row, which takes the height the
        // header has beyond the rows above it.
        int height = header->height();
        for (int r = 0; r < row; ++r)
            height -= grid->rowHeight(r);
        QFont font = header->font();
        font.setBold(true);
        const QFontMetrics metrics(font);
        for (int c = 0; c < header->count() && height > 0; ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
                continue;
            QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
            // A caption merged down over the rows above stands in their height as well.
            int spanHeight = height;
            if (grid) {
                const GridHeader::Span span = grid->spanAt(row, c);
                caption = span.columnSpan == 1 ? grid->text(span.row, c) : QString();
                for (int r = span.row; r < row; ++r)
                    spanHeight += grid->rowHeight(r);
            }
            if (caption.trimmed().isEmpty())
                continue;
            QStyleOptionHeader option;
            option.initFrom(header);
            option.state |= QStyle::State_Horizontal;
            option.rect = QRect(0, 0, header->sectionSize(c), spanHeight);
            option.text = caption;
            option.textAlignment = header->defaultAlignment();
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
                option.sortIndicator = QStyleOptionHeader::SortDown;
            const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const QRect shown = metrics.boundingRect(label, int(header->defaultAlignment()), captionAsDrawn(caption));
            if (shown.width() > label.width() || shown.height() > label.height())
                cut << QStringLiteral("%1 column \"%2\": %3 x %4 px in %5 x %6 px")
                           .arg(nameOf(view), caption.simplified())
                           .arg(shown.width())
                           .arg(shown.height())
                           .arg(label.width())
                           .arg(label.height());
        }
    }
    return cut;
}

// The visible one-line fields of `root` that show their text from its start while the user is
// not in them: all but a spin box's own.
inline QList<QLineEdit *> oneLineFields(QWidget *root)
{
    QList<QLineEdit *> fields = root->findChildren<QLineEdit *>();
    fields.removeIf([](const QLineEdit *edit) {
        return !edit->isVisible() || qobject_cast<QAbstractSpinBox *>(edit->parentWidget());
    });
    return fields;
}

// The one-line fields of `root` the user is not in that show a text wider than themselves
// from anywhere but its start.
inline QStringList fieldsNotShowingTheirStart(QWidget *root)
{
    QStringList wrong;
    for (QLineEdit *edit : oneLineFields(root)) {
        const QWidget *focus = edit->window()->focusWidget();
        if (focus && (focus == edit || focus == edit->focusProxy()))
            continue;
        if (edit->cursorPosition() != 0 && edit->fontMetrics().horizontalAdvance(edit->displayText()) > edit->width())
            wrong << nameOf(edit) + QStringLiteral(": ") + edit->text();
    }
    return wrong;
}

// The fields of `root` that show a value the user is expected to replace: visible editable
// one-line fields, spin boxes and date fields that hold a value.
inline QList<QWidget *> prefilledFields(QWidget *root)
{
    QList<QWidget *> fields;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || !takesFieldEntryRules(w) || w->window() != root->window())
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !edit->text().isEmpty())
            fields << w;
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w); spin && !spin->text().isEmpty())
            fields << w;
    }
    return fields;
}

inline QLineEdit *textOf(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit;
    return field->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

inline bool wholeTextSelected(QWidget *field)
{
    const QLineEdit *edit = textOf(field);
    if (!edit || !field->hasFocus())
        return false;
    // A spin box selects its value without prefix and suffix.
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        return edit->selectedText().trimmed() == spin->cleanText().trimmed();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(field))
        return edit->selectedText().trimmed() == spin->cleanText().trimmed();
    return edit->selectedText() == edit->text();
}

// How the user enters a field.
enum class Entry { Click, Tab, Shortcut };

// Leaves the field and enters it again as the user would; true when its whole text is then
// selected, so that typing replaces it.
inline bool selectsOnEntry(QWidget *field, Entry entry)
{
    field->window()->setFocus();
    field->clearFocus();
    QCoreApplication::processEvents();
    switch (entry) {
    case Entry::Click: {
        QLineEdit *edit = textOf(field);
        // Into the middle of the text, where a caret would stand between two characters.
        const QPoint at(qMin(edit->width() - 4, 4 + edit->fontMetrics().horizontalAdvance(edit->text()) / 2),
                        edit->height() / 2);
        QTest::mouseClick(edit, Qt::LeftButton, {}, at);
        break;
    }
    case Entry::Tab:
        field->setFocus(Qt::TabFocusReason);
        break;
    case Entry::Shortcut:
        field->setFocus(Qt::ShortcutFocusReason);
        break;
    }
    QCoreApplication::processEvents();
    return wholeTextSelected(field);
}

// Clicks into the year of a date field and types another whole date; true when the field
// then holds that date. With `selectAllFirst` the user pressed Ctrl+A before typing.
inline bool takesTypedDate(QDateEdit *field, bool selectAllFirst)
{
    const QDate wanted = (field->date().isValid() ? field->date() : QDate(2026, 12, 21)).addDays(1);
    if (wanted > field->maximumDate())
        return true;
    field->window()->setFocus();
    QCoreApplication::processEvents();
    QLineEdit *edit = textOf(field);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
    QCoreApplication::processEvents();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(qMin(edit->width() - 6, 4 + edit->fontMetrics().horizontalAdvance(edit->text()) - 3), edit->height() / 2));
    if (selectAllFirst)
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, wanted.toString(QStringLiteral("dd.MM.yyyy")));
    QCoreApplication::processEvents();
    return field->date() == wanted;
}

} // namespace FieldChecks
