#pragma once

// Every enabled command of a window fired on each kind of view the window shows, and what each
// did as a user meets it: a dialog or a file question it opened, a message, a file it wrote
// (into a scratch folder that answers every file question, or beside the site) or a copy to the
// clipboard, a page it printed (on a recording printer), a row it wrote to the database, a
// module window or another program it opened, or a change of the window itself (a field, a
// list's rows, columns or choice, a page, a zoom, a switch, a command enabled or disabled, the
// navigation bar shown or hidden). A choice already made, made again, shows as made.
//
// A view is the window with a tree node chosen, on a page of its tabs: the walk goes down every
// node of its trees and walks each node whose view differs from every one before it, by the
// named widgets it shows and the commands enabled there (commandView).
//
//     CommandEffects effects;                // before the walk: the printer and the file answers
//     UserWalk::Options options;
//     effects.watch(options, [&](const QString &path, const UserWalk::Outcome &, const CommandEffects::Effect &effect) {
//         if (!effect.any()) ...
//     });
//     UserWalk walk(options);
//     walk.walk(item);
//
// Another walk mode fires every command the same way with its own check around each.

#include "SaveDialog.h"
#include "UserWalk.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class PrinterSystem;
class VirtualPrinterSystem;

// The kind of view a window shows for its commands: the named widgets in view and the
// captions of the commands enabled there.
QString commandView(QWidget *window);

// What the module window the user works in shows: its fields, lists (their rows in view and
// their choice), pages, switches and commands, and the main window's navigation bar.
QStringList windowState();

class CommandEffects
{
public:
    struct Effect
    {
        int dialogs = 0;   // dialogs and file questions it opened
        int messages = 0;  // messages the program showed
        int files = 0;     // files it wrote or changed
        int copied = 0;    // copies it put on the clipboard
        int printed = 0;   // print jobs it sent
        int inserted = 0;  // database statements that added, changed or removed rows
        int updated = 0;
        int deleted = 0;
        int opened = 0;    // module windows and programs (a link, a help page, a mail) it opened
        bool changed = false; // the window shows something else
        // A choice already chosen, chosen again: it shows as chosen and stays so.
        bool chosenAlready = false;
        bool any() const
        {
            return dialogs || messages || files || copied || printed || inserted || updated || deleted || opened || changed
                || chosenAlready;
        }
        QString summary() const;
    };
    struct Counts
    {
        int commands = 0;
        int dialogs = 0;
        int messages = 0;
        int files = 0;
        int printed = 0;
        int written = 0;
        int opened = 0;
        int changed = 0;
        int nothing = 0;
        Counts &operator+=(const Counts &other);
        QString summary() const;
    };

    // A recording printer and a scratch folder that answers every file question, while it lives.
    CommandEffects();
    ~CommandEffects();
    CommandEffects(const CommandEffects &) = delete;
    CommandEffects &operator=(const CommandEffects &) = delete;

    // Sets the walk to fire every command on every kind of view (options.nodeKind) and to tell
    // `done` what each command that reached its action did. Chains the options' own
    // beforeAction and afterAction.
    using Done = std::function<void(const QString &path, const UserWalk::Outcome &outcome, const Effect &effect)>;
    void watch(UserWalk::Options &options, Done done);

    const Counts &counts() const { return m_counts; }

private:
    void before();
    Effect after(const UserWalk::Outcome &outcome);
    QHash<QString, QString> filesWritten() const;

    QTemporaryDir m_scratch;
    std::unique_ptr<PrinterSystem> m_previousPrinters;
    VirtualPrinterSystem *m_printer = nullptr;
    SaveFileChooser m_previousSave;
    OpenFileChooser m_previousOpen;
    int m_asked = 0;
    int m_copied = 0;
    QObject m_clipboard; // the clipboard's watch ends with it
    int m_questions = 0;
    struct Statements;
    std::shared_ptr<Statements> m_statements;
    // Before the command now running.
    QStringList m_state;
    QHash<QString, QString> m_files;
    qsizetype m_jobs = 0;
    Counts m_counts;
};
