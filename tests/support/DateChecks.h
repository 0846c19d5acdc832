#pragma once

// The date fields of a window or dialog as German users type into them, found by their type:
// every one-line field the program reads as a date. What it shows reads back by the one date
// rule as the date it stands for, written dd.MM.yyyy; left unchanged it shows what it showed,
// without a word; "8.12.26" is taken as 8 December 2026 of the century around today, and a text that is
// no date is refused aloud at the field, which keeps the focus and the text. A field that
// shows a date but is no date field reads it its own way: a fault.

#include "DateInput.h"
#include "DateText.h"
#include "MessWatText.h"
#include "NumberChecks.h"

#include <QLineEdit>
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
        const QString key = QString::fromLatin1(root->window()->metaObject()->className()) + u'/' + name;
        if (tried && tried->contains(key))
            continue;
        if (tried)
            tried->insert(key);
        if (fields)
            ++*fields;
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
    return faults;
}

} // namespace DateChecks
