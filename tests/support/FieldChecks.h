#pragma once

// The checks of the walk over every window and dialog: the shared rules of numbers, fields
// and focus, read from what the user sees.

#include "FieldEntry.h"
#include "ListGrid.h"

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
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTest>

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

// Whether a cell of `table` shows its text whole in its place, on one line or, where the list
// wraps the column, on as many lines as the row's height holds, as the style lays it out.
inline bool shownWhole(const QTableView *table, const QModelIndex &index)
{
    const auto *grid = qobject_cast<const ListGrid *>(table);
    const bool wraps = grid ? grid->wrapsColumn(index.column()) : table->wordWrap();
    const int gridLine = table->showGrid() ? 1 : 0;
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.widget = table;
    option.font = qvariant_cast<QFont>(index.data(Qt::FontRole)).resolve(table->font());
    option.text = index.data(Qt::DisplayRole).toString();
    option.features = QStyleOptionViewItem::HasDisplay | (wraps ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None);
    option.rect = QRect(0, 0, table->columnWidth(index.column()) - gridLine, table->rowHeight(index.row()) - gridLine);
    const QSize needed = table->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), table);
    return needed.width() <= option.rect.width() && needed.height() <= option.rect.height();
}

// The identifying columns (reference, name, item, task, company) of the visible lists of
// `root` with a cell in view that is not shown whole, each with its list and the first such text.
inline QStringList cutIdentifyingColumns(QWidget *root)
{
    static const QStringList identifying{"referenz", "bezeichnung", "firma", "name", "aggregat", "artikel",
                                         "wartung", "artikelbezeichnung", "wartungsbezeichnung",
                                         "aggregatbezeichnung", "aggregatsbezeichnung",
                                         "wartungs- / störungsbezeichnung", "wartungsreferenz"};
    QStringList cut;
    for (QAbstractItemView *view : root->findChildren<QAbstractItemView *>()) {
        auto *table = qobject_cast<QTableView *>(view);
        if (!table || !table->isVisible() || !table->model() || table->model()->rowCount() == 0)
            continue;
        const QAbstractItemModel *model = table->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString header = model->headerData(c, Qt::Horizontal).toString().trimmed().toLower();
            // A column of no width is one the list keeps out of sight.
            if (table->isColumnHidden(c) || table->columnWidth(c) == 0 || !identifying.contains(header))
                continue;
            // The rows in view: a long list measures the others as they are scrolled to.
            const int bottom = table->rowAt(table->viewport()->height() - 1);
            for (int r = std::max(0, table->rowAt(0)); r <= (bottom < 0 ? model->rowCount() - 1 : bottom); ++r) {
                const QModelIndex index = model->index(r, c);
                if (table->isRowHidden(r) || shownWhole(table, index))
                    continue;
                cut << QStringLiteral("%1 %2: \"%3\" in %4 x %5 px")
                           .arg(nameOf(table), header, index.data().toString())
                           .arg(table->columnWidth(c))
                           .arg(table->rowHeight(r));
                break;
            }
        }
    }
    return cut;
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
