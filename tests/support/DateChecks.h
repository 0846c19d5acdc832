#pragma once

// The date fields of a window or dialog as German users type into them, found by their type:
// every one-line field the program reads as a date. What it shows reads back by the one date
// rule as the date it stands for, written dd.MM.yyyy; left unchanged it shows what it showed,
// without a word; "8.12.26" is taken as 8 December 2026 of the century around today, and a text that is
// no date is refused aloud at the field, which keeps the focus and the text. A field that
// shows a date but is no date field reads it its own way: a fault. A date field with sections
// of its own (QDateEdit) refuses a text that is no date the same way.
//
// What is stored (storedFaults): a window or dialog saved with its date fields left as they
// show changes no date the site holds; saved with "8.12.26" typed into one, it stores 8
// December 2026.

#include "DBVexaProf.h"
#include "DateInput.h"
#include "DateText.h"
#include "Db.h"
#include "MessWatText.h"
#include "ModuleWindow.h"
#include "NumberChecks.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>

namespace DateChecks {

// The text the program writes for the date the field shows: with its time where it shows one.
inline QString shownAsWritten(const QLineEdit *line)
{
    const std::optional<QDateTime> read = DateInput::value(line);
    if (!read)
        return {};
    return DateText::of(*read, true) == line->text() ? line->text() : DateText::of(read->date());
}

// Whether the walk meets this field of this kind of window for the first time; counts it then.
inline bool firstVisit(const QWidget *root, const QString &name, QSet<QString> *tried, int *fields)
{
    const QString key = QString::fromLatin1(root->window()->metaObject()->className()) + u'/' + name;
    if (tried && tried->contains(key))
        return false;
    if (tried)
        tried->insert(key);
    if (fields)
        ++*fields;
    return true;
}

inline QStringList faults(QWidget *root, const QString &where, QSet<QString> *tried = nullptr, int *fields = nullptr)
{
    using namespace NumberChecks;
    activate(root);
    QStringList faults;
    for (QLineEdit *line : root->findChildren<QLineEdit *>()) {
        if (!line->isVisible() || line->window() != root->window() || !takesFieldEntryRules(line))
            continue;
        const QString name = where + u' ' + FieldChecks::nameOf(line) + u' ' + fieldLabel(line) + QStringLiteral(": ");
        if (!DateInput::isDateInput(line)) {
            if (isDateLine(line) && !NumberInput::of(line) && DateText::read(line->text(), true))
                faults << name + QStringLiteral("shows the date \"") + line->text()
                              + QStringLiteral("\" and reads it as a text of its own");
            continue;
        }
        if (!firstVisit(root, name, tried, fields))
            continue;
        const QString shown = line->text();
        if (!shown.isEmpty() && shownAsWritten(line) != shown)
            faults << name + QStringLiteral("shows \"") + shown + QStringLiteral("\", not a date as the program writes it");
        line->setFocus(Qt::TabFocusReason);
        Left left = leave(line, Leave::Tab, root);
        if (!left.messages.isEmpty() || left.shown != shown)
            faults << name + QStringLiteral("left unchanged, shows \"") + left.shown + QStringLiteral("\" with ")
                          + left.messages.join(QStringLiteral(" / "));
        if (!line->isVisible() || !root->isVisible() || line->isReadOnly())
            continue;
        typeOver(line, QStringLiteral("8.12.26"));
        left = leave(line, Leave::Tab, root);
        // A window's own rule may refuse the day (a reading after today); never its form.
        if (left.messages.contains(MessWatText(50, QStringLiteral("8.12.26")))
            || (left.messages.isEmpty() && !left.shown.startsWith(QStringLiteral("08.12.2026"))))
            faults << name + QStringLiteral("\"8.12.26\" left by Tab shows \"") + left.shown + QStringLiteral("\" ")
                          + left.messages.join(QStringLiteral(" / "));
        if (!line->isVisible() || !root->isVisible())
            continue;
        typeOver(line, QStringLiteral("8.12.202"));
        left = leave(line, Leave::Tab, root);
        if (left.messages != QStringList{MessWatText(50, QStringLiteral("8.12.202"))} || !left.focusKept
            || left.shown != QStringLiteral("8.12.202"))
            faults << name + QStringLiteral("\"8.12.202\" left by Tab: ")
                          + (left.messages.isEmpty() ? QStringLiteral("no message") : left.messages.join(QStringLiteral(" / ")))
                          + (left.focusKept ? QString() : QStringLiteral(", the focus went on"))
                          + QStringLiteral(", shows \"") + left.shown + u'"';
        line->setText(shown);
    }
    for (QDateEdit *date : root->findChildren<QDateEdit *>()) {
        if (!date->isVisible() || date->window() != root->window() || !takesFieldEntryRules(date) || !isDateField(date))
            continue;
        const QString name = where + u' ' + FieldChecks::nameOf(date) + u' ' + fieldLabel(date) + QStringLiteral(": ");
        if (!firstVisit(root, name, tried, fields))
            continue;
        const QDate before = date->date();
        date->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(date, QStringLiteral("8.12.202"));
        const Left left = leave(date, Leave::Tab, root);
        if (left.messages != QStringList{MessWatText(50, QStringLiteral("8.12.202"))} || !left.focusKept
            || FieldChecks::textOf(date)->text() != QStringLiteral("8.12.202"))
            faults << name + QStringLiteral("\"8.12.202\" left by Tab: ")
                          + (left.messages.isEmpty() ? QStringLiteral("no message") : left.messages.join(QStringLiteral(" / ")))
                          + (left.focusKept ? QString() : QStringLiteral(", the focus went on")) + QStringLiteral(", shows \"")
                          + FieldChecks::textOf(date)->text() + u'"';
        if (date->hasFocus())
            QTest::keyClick(date, Qt::Key_Escape);
        if (date->isVisible() && date->date() != before)
            faults << name + QStringLiteral("Escape after a refusal holds ") + DateText::of(date->date());
    }
    return faults;
}

// Every date the site's tables hold, by table, row and column.
inline QMap<QString, QDateTime> storedDates()
{
    Db &db = DM1->db();
    static QMap<QString, QStringList> columns;
    if (columns.isEmpty())
        for (const DbRow &r : db.rows("select trim(rf.rdb$relation_name), trim(rf.rdb$field_name) from rdb$relation_fields rf "
                                      "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                      "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
                                      "where r.rdb$system_flag = 0 and r.rdb$view_blr is null "
                                      "and f.rdb$field_type in (12, 35) order by 1, 2"))
            columns[r.at(0).toString()] << r.at(1).toString();
    QMap<QString, QDateTime> dates;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        for (const DbRow &r : db.rows("select rdb$db_key, " + it.value().join(QStringLiteral(", ")) + " from " + it.key()))
            for (int i = 0; i < it.value().size(); ++i)
                dates.insert(it.key() + u'.' + it.value().at(i) + u' ' + QString::fromLatin1(r.at(0).toByteArray().toHex()),
                             r.at(i + 1).toDateTime());
    return dates;
}

// The dates of rows that were there before and hold another one now, written
// "table.column row: before → now"; a day stamped as today is the save's own.
inline QStringList datesChanged(const QMap<QString, QDateTime> &before, const QMap<QString, QDateTime> &after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (const auto was = before.constFind(it.key());
            was != before.cend() && was.value() != it.value() && it.value().date() != QDate::currentDate())
            changed << it.key() + QStringLiteral(": ") + was.value().toString(Qt::ISODate) + QStringLiteral(" → ")
                           + it.value().toString(Qt::ISODate);
    return changed;
}

// The days stored since `before`, in rows there before or new.
inline QStringList daysStored(const QMap<QString, QDateTime> &before, const QMap<QString, QDateTime> &after)
{
    QStringList stored;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value().isValid() && before.value(it.key()) != it.value())
            stored << it.key() + u' ' + it.value().date().toString(Qt::ISODate);
    return stored;
}

// Saves the window or dialog as its user does: a module window by its save, a dialog by the
// button Return presses, else by its button (or tool button) that saves and closes, else by
// its first that saves. False when it has none, or the save was refused or asked anything.
inline bool saveAsTheUserDoes(QWidget *root)
{
    MessageRecorder messages;
    if (auto *dialog = qobject_cast<QDialog *>(root->window())) {
        QAbstractButton *save = nullptr;
        int rank = 0;
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || !button->isEnabled() || button->window() != dialog
                || dialogButtonRole(button) != DialogButtonRole::Save)
                continue;
            const auto *push = qobject_cast<QPushButton *>(button);
            const QString caption = (button->text().isEmpty() ? button->toolTip() : button->text()).toLower();
            const int r = push && push->isDefault() ? 3
                          : caption.contains(QStringLiteral("schlie")) || caption.contains(QStringLiteral("beenden")) ? 2
                                                                                                                   : 1;
            if (r > rank) {
                save = button;
                rank = r;
            }
        }
        if (!save)
            return false;
        QTest::mouseClick(save, Qt::LeftButton);
        QCoreApplication::processEvents();
        return messages.messages.isEmpty() && (dialog->isVisible() || dialog->result() != QDialog::Rejected);
    }
    for (QWidget *w = root; w; w = w->parentWidget())
        if (auto *window = qobject_cast<ModuleWindow *>(w)) {
            const bool saved = window->Speichern();
            return saved && messages.messages.isEmpty();
        }
    return false;
}

// The date fields of `root` saved as they show, and then with "8.12.26" typed into the first:
// what is stored. A module window is tried on its first visit, before other checks type into
// it; a dialog on its first opening, saved as it shows, and, where that save closed it, on its
// next with "8.12.26": `visits` counts the steps taken for each kind of dialog, and the walk
// opens a dialog that a save closed once more (UserWalk::Options::again) for the other checks.
inline QStringList storedFaults(QWidget *root, const QString &where, QHash<QString, int> &visits, int *saves = nullptr)
{
    QList<QLineEdit *> lines;
    for (QLineEdit *line : root->findChildren<QLineEdit *>())
        if (line->isVisible() && line->window() == root->window() && takesFieldEntryRules(line)
            && DateInput::isDateInput(line))
            lines << line;
    // A list's date cells are shown and saved again with the rest.
    bool dateCells = false;
    for (const ListGrid *grid : root->findChildren<ListGrid *>())
        if (grid->isVisible() && grid->window() == root->window())
            for (int c = 0; c < grid->rows().columnCount(); ++c)
                dateCells = dateCells || (grid->rows().column(c).dates && grid->rows().column(c).editable);
    if (lines.isEmpty() && !dateCells)
        return {};
    QStringList names;
    for (const QLineEdit *line : std::as_const(lines))
        names << FieldChecks::nameOf(line);
    if (names.isEmpty())
        names << QStringLiteral("cells");
    const QString key = QString::fromLatin1(root->window()->metaObject()->className()) + u'/' + names.join(u',');
    // Each set of fields once in an opening: the walk visits a window again on every page of
    // its tabs and in every view.
    constexpr const char *Tried = "vexaDatesStored";
    QStringList tried = root->window()->property(Tried).toStringList();
    if (tried.contains(key))
        return {};
    root->window()->setProperty(Tried, tried << key);
    // 0: nothing tried yet; 1: saved as shown; 2: both tried.
    int &steps = visits[key];
    if (steps >= 2)
        return {};
    const bool unchanged = steps == 0;
    QStringList faults;
    NumberChecks::activate(root);
    if (unchanged) {
        const QMap<QString, QDateTime> before = storedDates();
        for (QLineEdit *line : std::as_const(lines)) {
            line->setFocus(Qt::TabFocusReason);
            NumberChecks::leave(line, NumberChecks::Leave::Tab, root);
        }
        if (saveAsTheUserDoes(root)) {
            if (saves)
                ++*saves;
            if (const QStringList changed = datesChanged(before, storedDates()); !changed.isEmpty())
                faults << where + QStringLiteral(": saved with its dates as shown, stored ") + changed.join(QStringLiteral(", "));
        }
    }
    steps = 1;
    if (!root->isVisible())
        return faults;
    steps = 2;
    if (!lines.isEmpty() && lines.first()->isVisible() && !lines.first()->isReadOnly()) {
        QLineEdit *line = lines.first();
        const QMap<QString, QDateTime> before = storedDates();
        NumberChecks::typeOver(line, QStringLiteral("8.12.26"));
        // A window's own rule may refuse the day (a reading after today): nothing to store then.
        if (NumberChecks::leave(line, NumberChecks::Leave::Tab, root).messages.isEmpty() && saveAsTheUserDoes(root)) {
            if (saves)
                ++*saves;
            const QStringList added = daysStored(before, storedDates());
            // A dialog still open that stored nothing refused without a word what it holds (a
            // reading needs its value too): nothing to judge.
            if (added.isEmpty() && qobject_cast<QDialog *>(root->window()) && root->isVisible())
                return faults;
            if (added.filter(QStringLiteral(" 2026-12-08")).isEmpty() || !added.filter(QStringLiteral(" 1926-")).isEmpty())
                faults << where + u' ' + FieldChecks::nameOf(line) + QStringLiteral(": \"8.12.26\" saved, stored ")
                              + (added.isEmpty() ? QStringLiteral("no date") : added.join(QStringLiteral(", ")));
        }
    }
    return faults;
}

} // namespace DateChecks
