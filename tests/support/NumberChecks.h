#pragma once

// The check of the walk over every window and dialog that numbers typed into a field are
// either refused at the field or taken as typed: every one-line field, spin box and list
// cell the user types into, found by its type, given values past any range, a negative
// value, a text that is no number and a value of its range, and left by Tab, by a click
// elsewhere and by Return.

#include "DateInput.h"
#include "DialogDefaults.h"
#include "FieldChecks.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "NumberEntry.h"
#include "NumberFormat.h"
#include "NumberInput.h"
#include "ValueRanges.h"

#include <QAbstractSpinBox>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace NumberChecks {

// Left by Tab, by a click elsewhere (on a label, into another field, on a row of a list or
// tree of the window), or by Return.
enum class Leave { Tab, Click, ClickField, ClickList, Return };

inline QString nameOf(Leave how)
{
    switch (how) {
    case Leave::Tab:
        return QStringLiteral("Tab");
    case Leave::Click:
        return QStringLiteral("a click elsewhere");
    case Leave::ClickField:
        return QStringLiteral("a click into another field");
    case Leave::ClickList:
        return QStringLiteral("a click on a list");
    case Leave::Return:
        return QStringLiteral("Return");
    }
    return {};
}

// Past every range a field has, below every range that starts at 0, and no number.
inline const QStringList &hardValues()
{
    static const QStringList values{QStringLiteral("3000000000"), QStringLiteral("1e15"), QStringLiteral("-1"),
                                    QStringLiteral("abc")};
    return values;
}

// A value of the range as the user would type it, with its grouping and decimals where it
// has room for them.
inline std::optional<QString> validValue(const ValueRange &range)
{
    for (const double v : {12.5, 12.0, 1.0, range.min + 1, range.min})
        if (range.contains(v))
            return formatZahl(v);
    return std::nullopt;
}

// Whether `w` is an editable list box the user types into.
inline bool isTypedList(const QWidget *w)
{
    const auto *box = qobject_cast<const QComboBox *>(w);
    return box && box->isEditable() && box->isEnabled() && box->lineEdit() && !box->lineEdit()->isReadOnly();
}

// Whether the entries of an editable list box are numbers (an empty entry aside): what is
// typed into it is meant as a number too.
inline bool offersNumbers(const QComboBox *box)
{
    bool any = false;
    for (int i = 0; i < box->count(); ++i) {
        const QString entry = box->itemText(i).trimmed();
        if (entry.isEmpty())
            continue;
        if (!ValueRanges::lese(entry))
            return false;
        any = true;
    }
    return any;
}

// Whether `w` is a one-line field for a date (and a time): it shows one, or asks for one.
// A date is no number: the date fields' own rule takes what is typed there.
inline bool isDateLine(const QWidget *w)
{
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{2,4}( \\d{1,2}:\\d{2}(:\\d{2})?)?$"));
    const auto *edit = qobject_cast<const QLineEdit *>(w);
    return edit
           && (date.match(edit->text().trimmed()).hasMatch() || edit->placeholderText().startsWith(QStringLiteral("TT.MM")));
}

// The fields of `root` the user types into: editable one-line fields, spin boxes and list
// boxes, not date fields, not those of lists.
inline QList<QWidget *> typedFields(QWidget *root)
{
    QList<QWidget *> fields;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != root->window() || qobject_cast<QDateTimeEdit *>(w))
            continue;
        if (isTypedList(w) || (takesFieldEntryRules(w) && (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w))))
            fields << w;
    }
    return fields;
}

// Somewhere to click in the window or dialog `root` that is neither the field nor a button: a
// label, else another field.
inline QWidget *elsewhere(QWidget *field, QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && label->window() == field->window() && label->width() > 4 && label->height() > 4)
            return label;
    for (QWidget *other : typedFields(root))
        if (other != field && !other->isAncestorOf(field) && !field->isAncestorOf(other))
            return other;
    return nullptr;
}

// Another field of the window or dialog `root` the user could click into.
inline QWidget *otherField(QWidget *field, QWidget *root)
{
    for (QWidget *other : typedFields(root))
        if (other != field && !other->isAncestorOf(field) && !field->isAncestorOf(other) && other->width() > 4)
            return other;
    return nullptr;
}

// A list or tree of the window or dialog `root` in view, with a row other than its current
// one to click on: where the user chooses another record, a tree first.
inline std::pair<QAbstractItemView *, QModelIndex> otherRow(QWidget *field, QWidget *root)
{
    QList<QAbstractItemView *> views = root->findChildren<QAbstractItemView *>();
    std::stable_partition(views.begin(), views.end(), [](const QAbstractItemView *v) { return qobject_cast<const QTreeView *>(v); });
    for (QAbstractItemView *view : std::as_const(views)) {
        if (!view->isVisible() || view->window() != field->window() || !view->model() || view->isAncestorOf(field)
            || qobject_cast<QHeaderView *>(view))
            continue;
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()) && r < 20; ++r) {
            const QModelIndex index = view->model()->index(r, 0, view->rootIndex());
            if (index != view->currentIndex() && view->viewport()->rect().intersects(view->visualRect(index)))
                return {view, index};
        }
    }
    return {nullptr, {}};
}

// The label the user reads for a field: its buddy's, else the nearest label before it on its
// line, without its colon; empty where there is none.
inline QString labelBefore(const QWidget *field)
{
    const QWidget *window = field->window();
    const auto plainText = [](QString text) {
        text.remove(u'&');
        text = text.simplified();
        while (text.endsWith(u':'))
            text = text.chopped(1).trimmed();
        return text;
    };
    const QLabel *nearest = nullptr;
    int nearestRight = 0;
    const QPoint middle = field->mapTo(window, QPoint(0, field->height() / 2));
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy() == field)
            return plainText(label->text());
        const QRect r(label->mapTo(window, QPoint()), label->size());
        if (label->isVisible() && !label->text().trimmed().isEmpty() && r.right() <= middle.x() && r.top() <= middle.y()
            && r.bottom() >= middle.y() && (!nearest || r.right() > nearestRight)) {
            nearest = label;
            nearestRight = r.right();
        }
    }
    return nearest ? plainText(nearest->text()) : QString();
}

// A click at `at` of `target` as the window system delivers it: to the window, which finds
// the widget there.
inline void clickThroughWindow(QWidget *target, QPoint at)
{
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, at));
}

// The number a field shows, without a spin box's prefix and suffix.
inline QString shownText(QWidget *field)
{
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        return spin->cleanText();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(field))
        return spin->cleanText();
    return FieldChecks::textOf(field)->text();
}

// What the user sees of a field once he left it.
struct Left
{
    QStringList messages;
    bool focusKept = false;
    QString shown;
};

inline Left leave(QWidget *field, Leave how, QWidget *root)
{
    MessageRecorder messages;
    QWidget *keys = field;
    switch (how) {
    case Leave::Tab:
        QTest::keyClick(keys, Qt::Key_Tab);
        break;
    case Leave::Return:
        QTest::keyClick(keys, Qt::Key_Return);
        break;
    case Leave::Click:
        if (QWidget *other = elsewhere(field, root))
            QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(2, other->height() / 2));
        else
            QTest::keyClick(keys, Qt::Key_Tab);
        break;
    case Leave::ClickField:
        if (QWidget *other = otherField(field, root))
            clickThroughWindow(other, QPoint(4, other->height() / 2));
        break;
    case Leave::ClickList:
        if (const auto [view, row] = otherRow(field, root); view)
            clickThroughWindow(view->viewport(), view->visualRect(row).center());
        break;
    }
    QCoreApplication::processEvents();
    const QWidget *focus = QApplication::focusWidget();
    return {messages.texts(), focus && (focus == field || field->isAncestorOf(focus)), shownText(field)};
}

// The user goes into the field and types `typed` over what it shows.
inline void typeOver(QWidget *field, const QString &typed)
{
    field->setFocus(Qt::OtherFocusReason);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->selectAll();
    else
        FieldChecks::textOf(field)->selectAll();
    QTest::keyClicks(field, typed);
}

// What is wrong with the field after `typed` was typed into it and it was left `how`: a value
// its range holds is shown as typed or in the field's format (a spin box holds it); any other
// is refused once, with the range's message naming the field, which keeps the focus and the
// text; a text that is no number may be refused by a message naming the text instead, the
// field showing the value before. A field that takes no number shows what was typed, up to
// its length, or its window refuses it there.
inline QString fault(QWidget *root, QWidget *field, const QString &typed, Leave how, const QString &where)
{
    NumberInput *input = NumberInput::of(field);
    QLineEdit *line = FieldChecks::textOf(field);
    const QString before = line->text();
    typeOver(field, typed);
    const QString afterTyping = shownText(field);
    const Left left = leave(field, how, root);
    const QString context = where + u' ' + FieldChecks::nameOf(field) + QStringLiteral(": \"") + typed
                            + QStringLiteral("\" left by ") + nameOf(how) + QStringLiteral(": ");
    QString found;
    // The next try starts from what the program showed.
    const auto put = [&] { line->setText(before); };
    // A text field with a pattern of its own (a file name) keeps to it.
    if (!input && qobject_cast<const QRegularExpressionValidator *>(line->validator())) {
        put();
        return {};
    }
    if (!input) {
        const QString expected = line->maxLength() < typed.size() ? typed.left(line->maxLength()) : typed;
        if (afterTyping != expected)
            found = context + QStringLiteral("typing showed \"") + afterTyping + u'"';
        else if (!left.messages.isEmpty() && left.shown != typed)
            found = context + QStringLiteral("refused, but shows \"") + left.shown + u'"';
        put();
        return found;
    }
    const ValueRange range = input->range();
    const std::optional<double> value = ValueRanges::lese(typed);
    // A value the window takes as "not given" is taken as the empty field.
    const bool holds = value && (range.contains(*value) || input->standsForNone(*value));
    if (afterTyping != typed) {
        found = context + QStringLiteral("typing showed \"") + afterTyping + u'"';
    } else if (!holds) {
        const QString refusal = range.refusal(value.value_or(std::numeric_limits<double>::quiet_NaN()));
        // A text that is no number may be refused by a message that names it, the field
        // showing again the value before, which stays.
        const bool namesText = !value && left.messages.size() == 1
                               && left.messages.first().contains(u'<' + typed + u'>');
        if (namesText) {
            if (!left.focusKept)
                found = context + QStringLiteral("the focus went on");
            else if (left.shown != typed && left.shown != before)
                found = context + QStringLiteral("refused, but shows \"") + left.shown + u'"';
        } else if (left.messages != QStringList{refusal})
            found = context + QStringLiteral("messages ") + left.messages.join(QStringLiteral(" / "));
        else if (!refusal.contains(u'<' + range.feld + u'>') || range.feld.isEmpty())
            found = context + QStringLiteral("the message names no field");
        else if (const QString label = labelBefore(field); !label.isEmpty() && range.feld != label)
            found = context + QStringLiteral("the message names <") + range.feld + QStringLiteral(">, the field's label reads \"")
                    + label + u'"';
        else if (!left.focusKept)
            found = context + QStringLiteral("the focus went on");
        else if (left.shown != typed)
            found = context + QStringLiteral("refused, but shows \"") + left.shown + u'"';
    } else if (!left.messages.isEmpty()) {
        found = context + QStringLiteral("refused a value of its range: ") + left.messages.join(QStringLiteral(" / "));
    } else if (auto *spin = qobject_cast<QSpinBox *>(field); spin && spin->value() != *value) {
        found = context + QStringLiteral("holds ") + QString::number(spin->value());
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(field);
               spin && std::abs(spin->value() - *value) > 0.5 * std::pow(10.0, -spin->decimals())) {
        found = context + QStringLiteral("holds ") + formatZahl(spin->value());
        // A line edit shows what was typed, or the same value in its own format.
    } else if (qobject_cast<QLineEdit *>(field) && left.shown != typed
               && (input->read().wert != value || FieldChecks::showsEnglishNumber(left.shown))) {
        found = context + QStringLiteral("shows \"") + left.shown + u'"';
    }
    put();
    return found;
}

// The ways a field is left after `typed`: Return too where the field must refuse it, since
// Return with a value the window takes saves and closes it.
inline QList<Leave> leavings(const QWidget *field, const QString &typed)
{
    const NumberInput *input = NumberInput::of(field);
    const std::optional<double> value = ValueRanges::lese(typed);
    if (input && !(value && input->range().contains(*value)))
        return {Leave::Tab, Leave::Click, Leave::ClickField, Leave::ClickList, Leave::Return};
    return {Leave::Tab, Leave::Click};
}

inline QStringList triedWith(const QWidget *field)
{
    QStringList values = hardValues();
    if (const NumberInput *input = NumberInput::of(field))
        if (const std::optional<QString> valid = validValue(input->range()))
            values << *valid;
    return values;
}

// What the checks tried, by the rule each member follows, and what they tried already: a
// field or a list's column is tried once, however often a walk reaches its window again.
struct Tried
{
    QSet<QString> seen;
    int numberFields = 0; // read by the number reader
    int textFields = 0;   // take any text
    int dateFields = 0;   // one-line fields for dates, which follow the date rule
    int numberCells = 0;  // list columns of numbers
    int textCells = 0;    // list columns of texts
    // Whether the member named `key` is new; counted under `rule` when it is.
    bool first(const QString &key, int &rule)
    {
        if (seen.contains(key))
            return false;
        seen.insert(key);
        ++rule;
        return true;
    }
    QString summary() const
    {
        return QStringLiteral("%1 number fields, %2 text fields, %3 date fields, %4 number columns, %5 text columns")
            .arg(numberFields)
            .arg(textFields)
            .arg(dateFields)
            .arg(numberCells)
            .arg(textCells);
    }
};

// The user types into the window he works in: it is the active one.
inline void activate(QWidget *root)
{
    root->window()->activateWindow();
    (void)QTest::qWaitForWindowActive(root->window(), 1000);
}

// Whether an empty one-line field takes a typed date as a date: once left, it writes
// "1.2.2026" in its own date format.
inline bool takesDates(QWidget *root, QWidget *field)
{
    auto *line = qobject_cast<QLineEdit *>(field);
    if (!line || !line->text().isEmpty() || NumberInput::of(field))
        return false;
    line->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(line, QStringLiteral("1.2.2026"));
    const Left left = leave(field, Leave::Tab, root);
    line->setText(QString());
    return left.messages.isEmpty() && left.shown.startsWith(QStringLiteral("01.02.2026"));
}

// What is wrong with entering the field again by a click into the middle of its text, after
// `typed` was typed into it and it was left by Tab: a number (a spin box, a field the number
// reader reads) is selected whole, so that the next typing replaces it; a text the user typed
// keeps the cursor where he clicked.
inline QString reentryFault(QWidget *root, QWidget *field, const QString &typed, const QString &where)
{
    QLineEdit *line = FieldChecks::textOf(field);
    const QString before = line->text();
    typeOver(field, typed);
    const Left left = leave(field, Leave::Tab, root);
    QString found;
    if (left.messages.isEmpty() && !left.focusKept && field->isVisible() && line->isVisible()) {
        const bool number = qobject_cast<QAbstractSpinBox *>(field) || NumberInput::of(field);
        // What the window wrote into a text field once it was left is the program's again.
        const bool typedText = !number && line->isModified();
        const QPoint at(qMin(line->width() - 4, 4 + line->fontMetrics().horizontalAdvance(line->text()) / 2),
                        line->height() / 2);
        clickThroughWindow(line, at);
        QCoreApplication::processEvents();
        const QString context = where + u' ' + FieldChecks::nameOf(field) + QStringLiteral(": \"") + typed
                                + QStringLiteral("\" typed, left by Tab and entered again by a click: ");
        if (!field->hasFocus())
            found = context + QStringLiteral("the field did not take the focus");
        else if (number && !FieldChecks::wholeTextSelected(field))
            found = context + QStringLiteral("\"") + line->selectedText() + QStringLiteral("\" selected of \"")
                    + line->text() + u'"';
        else if (typedText && line->hasSelectedText())
            found = context + QStringLiteral("the text typed is selected, the cursor not where clicked");
    }
    line->setText(before);
    return found;
}

// The time fields (hours and minutes) of `root`, each entered by a click into its minutes and
// given a whole typed time: the field holds that time once it is left.
inline QStringList timeFaults(QWidget *root, const QString &where)
{
    QStringList faults;
    for (QDateTimeEdit *field : root->findChildren<QDateTimeEdit *>()) {
        if (!field->isVisible() || field->window() != root->window() || !takesFieldEntryRules(field)
            || field->displayedSections() != (QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection))
            continue;
        const QTime before = field->time();
        const QTime wanted = before == QTime(8, 15) ? QTime(9, 45) : QTime(8, 15);
        if (wanted < field->minimumTime() || wanted > field->maximumTime())
            continue;
        root->window()->setFocus();
        QCoreApplication::processEvents();
        QLineEdit *line = FieldChecks::textOf(field);
        const int end = qMin(line->width() - 6, 4 + line->fontMetrics().horizontalAdvance(line->text()) - 3);
        clickThroughWindow(line, QPoint(end, line->height() / 2));
        QCoreApplication::processEvents();
        QTest::keyClicks(field, wanted.toString(QStringLiteral("HH:mm")));
        const Left left = leave(field, Leave::Tab, root);
        if (field->time() != wanted)
            faults << where + u' ' + FieldChecks::nameOf(field) + QStringLiteral(": \"") + wanted.toString(QStringLiteral("HH:mm"))
                          + QStringLiteral("\" typed after a click into its minutes holds ") + field->time().toString(QStringLiteral("HH:mm"));
        field->setTime(before);
    }
    return faults;
}

// Every fault of the typed fields of `root`, named by where they were found; with `tried`,
// only the fields not tried before. Date fields are passed: a date is no number.
inline QStringList entryFaults(QWidget *root, const QString &where, Tried *tried = nullptr)
{
    activate(root);
    QStringList faults;
    for (QWidget *field : typedFields(root)) {
        const QString key = QString::fromLatin1(root->window()->metaObject()->className()) + u'/'
                            + FieldChecks::nameOf(field) + u'/' + fieldLabel(field);
        if (tried && tried->seen.contains(key))
            continue;
        const bool date = DateInput::isDateInput(qobject_cast<QLineEdit *>(field)) || isDateLine(field)
                          || takesDates(root, field);
        if (tried)
            tried->first(key, date ? tried->dateFields : NumberInput::of(field) ? tried->numberFields : tried->textFields);
        if (date)
            continue;
        if (auto *box = qobject_cast<QComboBox *>(field); box && !NumberInput::of(box) && offersNumbers(box)) {
            faults << where + u' ' + FieldChecks::nameOf(field) + QStringLiteral(": a list of numbers read as text");
            continue;
        }
        for (const QString &typed : triedWith(field))
            for (const Leave how : leavings(field, typed)) {
                if (!field->isVisible() || !root->isVisible())
                    return faults;
                if ((how == Leave::ClickField && !otherField(field, root))
                    || (how == Leave::ClickList && !otherRow(field, root).first))
                    continue;
                if (const QString f = fault(root, field, typed, how, where); !f.isEmpty())
                    faults << f;
            }
        if (!field->isVisible() || !root->isVisible() || qobject_cast<QComboBox *>(field))
            continue;
        const std::optional<QString> valid = NumberInput::of(field) ? validValue(NumberInput::of(field)->range())
                                                                     : std::optional<QString>(QStringLiteral("Wert"));
        if (valid)
            if (const QString f = reentryFault(root, field, *valid, where); !f.isEmpty())
                faults << f;
    }
    if (root->isVisible())
        faults << timeFaults(root, where);
    return faults;
}

// The first cell of each column of the grid the user may type into.
inline QList<QModelIndex> typedCells(const ListGrid &grid)
{
    QList<QModelIndex> cells;
    const QAbstractItemModel *model = grid.model();
    for (int c = 0; c < model->columnCount(); ++c)
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            if (!grid.isColumnHidden(c) && !grid.isRowHidden(r) && (index.flags() & Qt::ItemIsEditable)) {
                cells << index;
                break;
            }
        }
    return cells;
}

// What is wrong with a cell after `typed` was typed into it and it was left `how`: a number
// column refuses what its range does not hold at the cell, whose editor stays open with the
// text, and shows what it takes; any other cell takes the text.
inline QString cellFault(QWidget *root, ListGrid &grid, const QModelIndex &index, const QString &typed, Leave how, const QString &where)
{
    const QString context = where + u' ' + FieldChecks::nameOf(&grid) + u' '
                            + grid.model()->headerData(index.column(), Qt::Horizontal).toString().trimmed()
                            + QStringLiteral(": \"") + typed + QStringLiteral("\" left by ") + nameOf(how)
                            + QStringLiteral(": ");
    grid.setFocus(Qt::OtherFocusReason);
    grid.setCurrentIndex(index);
    grid.scrollTo(index);
    QTest::keyClicks(&grid, typed.left(1));
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(index));
    if (!editor)
        return context + QStringLiteral("no editor opened");
    QTest::keyClicks(editor, typed.mid(1));
    const QString afterTyping = editor->text();
    const NumberInput *input = NumberInput::of(editor);
    const std::optional<ValueRange> range = input ? std::optional<ValueRange>(input->range()) : std::nullopt;
    const Left left = leave(editor, how, root);
    QString found;
    const std::optional<double> value = ValueRanges::lese(typed);
    const bool holds = range && value && range->contains(*value);
    const bool stillOpen = grid.indexWidget(index) == editor;
    if (!range) {
        const int maxLength = editor->maxLength();
        if (afterTyping != typed.left(maxLength))
            found = context + QStringLiteral("typing showed \"") + afterTyping + u'"';
    } else if (afterTyping != typed) {
        found = context + QStringLiteral("typing showed \"") + afterTyping + u'"';
    } else if (!holds) {
        const QString refusal = range->refusal(value.value_or(std::numeric_limits<double>::quiet_NaN()));
        if (left.messages != QStringList{refusal})
            found = context + QStringLiteral("messages ") + left.messages.join(QStringLiteral(" / "));
        else if (!stillOpen || !left.focusKept || left.shown != typed)
            found = context + QStringLiteral("the cell was left");
    } else if (!left.messages.isEmpty()) {
        found = context + QStringLiteral("refused a value of its range: ") + left.messages.join(QStringLiteral(" / "));
    } else if (!stillOpen
               && (ValueRanges::lese(index.data().toString()) != value
                   || FieldChecks::showsEnglishNumber(index.data().toString()))) {
        found = context + QStringLiteral("shows \"") + index.data().toString() + u'"';
    }
    if (grid.indexWidget(index))
        QTest::keyClick(grid.indexWidget(index), Qt::Key_Escape);
    QCoreApplication::processEvents();
    return found;
}

// Every fault of the cells the user types into in the lists of `root`; with `tried`, only
// in the columns not tried before.
inline QStringList cellFaults(QWidget *root, const QString &where, Tried *tried = nullptr)
{
    activate(root);
    QStringList faults;
    for (ListGrid *grid : root->findChildren<ListGrid *>()) {
        if (!grid->isVisible() || grid->window() != root->window())
            continue;
        for (const QModelIndex &index : typedCells(*grid)) {
            const GridColumn &column = grid->rows().column(index.column());
            // A date is no number: the date checks try its cells.
            if (column.dates)
                continue;
            const QString key = QString::fromLatin1(root->window()->metaObject()->className()) + u'/'
                                + FieldChecks::nameOf(grid) + u'/'
                                + grid->model()->headerData(index.column(), Qt::Horizontal).toString();
            if (tried && !tried->first(key, column.range ? tried->numberCells : tried->textCells))
                continue;
            QStringList values = hardValues();
            // A cell shows its column's format once it takes a value, however it was typed.
            if (column.range)
                if (const std::optional<QString> valid = validValue(column.range()))
                    values << *valid << QString::number(*ValueRanges::lese(*valid), 'e');
            for (const QString &typed : std::as_const(values)) {
                const std::optional<double> value = ValueRanges::lese(typed);
                const bool refused = column.range && !(value && column.range().contains(*value));
                // A cell that takes the value is left by the keys that move on; a click on a
                // label leaves its editor open.
                const QList<Leave> ways = refused ? QList<Leave>{Leave::Tab, Leave::Click, Leave::Return}
                                                  : QList<Leave>{Leave::Tab};
                for (const Leave how : ways) {
                    if (!root->isVisible())
                        return faults;
                    if (const QString f = cellFault(root, *grid, index, typed, how, where); !f.isEmpty())
                        faults << f;
                }
            }
        }
    }
    return faults;
}

// A dialog cancelled by its cancel button while one of its number or date fields holds a
// text it refused: true when it has such a field and a cancel button, and was cancelled.
// The program goes on running: nothing checks a field of a dialog that is going away.
inline bool cancelAfterARefusal(QDialog *dialog)
{
    QAbstractButton *cancel = nullptr;
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && b->window() == dialog && dialogButtonRole(b) == DialogButtonRole::Cancel)
            cancel = b;
    if (!cancel)
        return false;
    for (QWidget *field : typedFields(dialog)) {
        const NumberInput *input = NumberInput::of(field);
        auto *line = qobject_cast<QLineEdit *>(field);
        if (!input || !line || !field->isEnabled())
            continue;
        typeOver(field, QStringLiteral("abc"));
        if (!leave(field, Leave::Tab, dialog).focusKept)
            continue;
        MessageRecorder messages;
        clickThroughWindow(cancel, QPoint(cancel->width() / 2, cancel->height() / 2));
        QCoreApplication::processEvents();
        return true;
    }
    return false;
}

} // namespace NumberChecks
