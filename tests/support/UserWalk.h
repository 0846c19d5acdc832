#pragma once

// The program walked as a user walks it: every module window opened by its navigation item,
// each on its own copy of the demo site, on a screen of 1280 x 800; in each window every
// action of its tool bars, menus and context menus fired as a click fires it, and every
// dialog that opens handed to a visitor while it is shown, then closed. Questions of the
// program (X-10 and every other confirmation) are answered "Nein".
//
// Nothing of what is walked comes from a list kept here: the windows are the navigation
// bar's items, the actions are found on the window's widgets (their actions(), the menus'
// actions at every depth, the tool bars' buttons, and the menus that a context-menu event
// pops up on each widget that has a context-menu policy), the dialogs are whatever window
// shows while an action runs. Skipped are separators, disabled actions and the ones that end
// the window or the program, and the entries a context menu hides where it pops up (a key of a
// widget that also stands in a menu is taken from the menu); a switch (a checkable action) is
// put back after it was tried.
// Each window is walked as it opens, then on every page of its tabs and, in windows with a
// tree, with each node of the tree's first two levels chosen (at most eight) and one branch
// chosen down to its end; the visitor sees the window again in each of these views.
//
// Usage, in a test whose main calls useWalkScreen() before the application object exists
// (VEXA_WALK_TEST_MAIN does):
//
//     void TestX::check_data()
//     {
//         QTest::addColumn<UserWalk::Item>("item");
//         for (const UserWalk::Item &item : UserWalk::navigationItems())
//             QTest::newRow(qPrintable(item.caption)) << item;
//     }
//     void TestX::check()
//     {
//         QFETCH(UserWalk::Item, item);
//         UserWalk::Options options;
//         options.visit = [](QWidget *reached, const QString &path) { ... checks ... };
//         options.typeAhead = QStringLiteral("Prüfstelle Süd GmbH");   // optional
//         UserWalk walk(options);
//         walk.walk(item);
//         QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join('\n')));
//     }
//
// An action that stands in a tool bar is fired as a user fires it, by a click on its button
// that the window system delivers; one of a menu is chosen from the menu (a context menu
// popped up again where it was found).
// Typed-ahead keys go to the window that has the focus at the moment the action fires, as
// the window system delivers keys typed with the click: queued to the window (QWindow), in
// order, handled when the program next turns to its events: never sent to a widget.
// A visitor may use the dialog (type, click, save); the walk closes what is still shown.

#include "Messages.h"
#include "TestMain.h"
#include "VexaApplication.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractButton;
class QAbstractItemView;
class QTabWidget;
class QTreeView;
class QAction;
class QMenu;
class QWidget;
class QWindow;
class WalkSite;
namespace TypedAhead {
class FocusWithheld;
}

// A caption as a user reads it: without the mark of its shortcut letter.
inline QString plainCaption(QString text)
{
    return text.remove(u'&').simplified();
}

// What a user reads on an action or a button: its text, or its hint where it shows an icon.
template <typename T>
QString captionOf(const T *item)
{
    const QString text = plainCaption(item->text());
    return text.isEmpty() ? plainCaption(item->toolTip()) : text;
}

// Called by a walk test's main before its application object exists: offscreen, the screen
// is 1280 x 800 (the platform's own default is 800 x 800).
void useWalkScreen();

class UserWalk : public QObject
{
    Q_OBJECT
public:
    // A navigation item that opens a module.
    struct Item
    {
        QString name;    // "G1_4"
        QString caption; // "Aggregatebaum"
        int module = 0;
    };

    // How the walk closes a dialog it reached.
    enum class Closing {
        Reject,      // the dialog's own cancel (QDialog::reject)
        Escape,      // Escape typed into the dialog's window
        CloseButton, // the window system's close button
    };

    // What an action did, once it and its dialogs have ended.
    struct Outcome
    {
        bool fired = false; // the click or choice reached the action (a menu may not offer it)
        int dialogs = 0;    // the dialogs it opened
        int messages = 0;   // the messages the program showed
        // A list or tree of the window that shows more rows than before, when the action
        // opened no dialog: a row added in place. The walk chooses again what its lists had
        // chosen before, so that the next action finds the window as it was.
        QPointer<QAbstractItemView> grown;
        // Where the action put the user to type, with a row added in place: a text field that
        // has the focus, or the grown list, which has the focus on a newly chosen cell that
        // takes typing.
        QPointer<QWidget> typingPlace;
        // A switch (a checkable action or button) that the action turned; the walk puts it back.
        bool switched = false;
        // A choice (a checkable action or button) that was already chosen and stays so: it
        // shows as chosen, as the current one of its kind of view.
        bool chosenAlready = false;
        // Module windows the action opened; the walk closes them again.
        int windowsOpened = 0;
        // Links, help pages and mails the action handed to another program.
        int linksOpened = 0;
        // Of the options' row keys pressed on a list, those that reached the list's own key
        // handling (its event filters and key handler).
        int keysReached = 0;
    };

    struct Options
    {
        // Every window and dialog reached, while it is shown, with the way to it
        // ("Adresskartei › Neue Firma erfassen › Neue Firma").
        std::function<void(QWidget *reached, const QString &path)> visit;
        // Around each action: before it fires, and once it and its dialogs have ended.
        std::function<void(const QString &path)> beforeAction;
        std::function<void(const QString &path, const Outcome &outcome)> afterAction;
        // Keys typed with the click that fires each action ('\t' Tab, '\n' Return).
        QString typeAhead;
        // What the user queues right behind the click on a tool-bar button that fires an
        // action, before the keys typed with it: the button clicked.
        std::function<void(QAbstractButton *clicked)> behindClick;
        // The ways each dialog is closed: an action that opened a dialog is fired again for
        // each way after the first.
        QList<Closing> closings{Closing::Reject};
        // Each action run with the window system's focus change withheld from every window but
        // the main window, as an X server without a window manager may withhold it: a click on
        // the main window queued behind the opening click, the program's messages shown in its
        // own box and answered by a click with a key behind it, each dialog closed by Escape
        // typed to the window the window system gives the keys, and a key typed after each
        // action. What the program held and never handed on, or a box or dialog that took no
        // input, is a problem.
        bool withholdFocus = false;
        // Which actions are fired, by their path; every one where not given. The window may
        // end in afterAction (closed by the test): the walk then ends quietly.
        std::function<bool(const QString &path)> fires;
        // With it, the window is walked on one node of each kind of its trees in place of the
        // first two levels and one branch: every node down to the tree's ends is chosen (at
        // most KindNodes), and the window walked where it shows a kind, as this tells it, that
        // it did not show before.
        std::function<QString(QWidget *window)> nodeKind;
        // With it, the walk signs on this way once the program started on its site, in place of
        // taking every right: the rights it loads decide what the walk reaches.
        std::function<void()> signOn;
        // The answer to each question of the program, in place of "Nein".
        std::function<MsgButton(const Message &)> answer;
        // With it, a double click on the chosen row of every list and tree in view is one more
        // command of the window, on each page of its tabs: the way a user opens a row's editor.
        bool doubleClickRows = false;
        // With them, these keys pressed one after the other on the chosen row of every list
        // and tree in view are one more command of the window, on each page of its tabs.
        QList<QKeyCombination> rowKeys;
        // Once an action and its dialogs have ended: whether the walk fires it once more, as a
        // user opens a dialog again after he saved it (a visitor that saved a dialog before its
        // other checks had it asks for it anew); at most twice after each action.
        std::function<bool(const QString &path)> again;
        // With it, a switch of the window that offers commands it did not offer before (an edit
        // mode) is turned on, and those commands walked before it is turned off again.
        bool inEditModes = false;
        // How many dialogs one action may open before the walk calls it endless.
        int dialogsPerAction = 10;
        // Once the window was walked, while the program still runs on its site.
        std::function<void()> walked;
        // Once the program has ended on its site (every window asked to close, as "&Beenden"
        // asks, the database closed), with the path of the site's database, before the site
        // goes: what the program stored, as the next start finds it.
        std::function<void(const QString &database)> ended;
    };

    struct Counts
    {
        int windows = 0;
        int actions = 0;
        int dialogs = 0;
        // With the focus withheld: the boxes answered by a click, the longest a key waited.
        int answered = 0;
        qint64 longestKeyWait = 0;
    };

    explicit UserWalk(Options options);
    ~UserWalk() override;

    // The items of the navigation bar that open a module, each module once, as a program
    // started on the demo site with every right offers them.
    static QList<Item> navigationItems();

    // Opens the item's module on a fresh copy of the demo site and walks it.
    void walk(const Item &item);

    const Counts &counts() const { return m_counts; }
    // How the dialogs of the action now running close.
    Closing closing() const { return m_closing; }
    // What the walk could not do as a user would: a window that did not open, a dialog that
    // would not close, an action that ended its window.
    const QStringList &problems() const { return m_problems; }
    // The messages the program showed, each with the path it showed on.
    const QStringList &messages() const { return m_messages; }
    // Closes the module window the walk is in as its close button does (a question answered
    // "Nein"); true when it closed.
    static bool closeModuleWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Found
    {
        QPointer<QAction> action;
        QPointer<QAbstractButton> button;
        QString path;
        // An action of a context menu is chosen from the menu the event pops up there.
        QPointer<QWidget> popupAt;
        QPoint at;
        // A double click on the chosen row of a list or tree, or with `keys` the options' row
        // keys pressed there.
        QPointer<QAbstractItemView> rowsOf;
        bool keys = false;
        // The chosen row, by its rows from the top, as the view was found: an action fired
        // before may have read the list anew.
        QList<int> chosenRow;
    };

    void walkWindow(QWidget *window, const QString &path);
    void walkView(QWidget *window, QWidget *scope, const QString &path);
    void walkEditModes(QWidget *window, const QList<Found> &found);
    // Whether the window offers the command now (enabled and in view).
    static bool offered(const Found &f);
    // A switch that stands for itself (an edit mode), not one of a choice among several.
    static bool plainSwitch(const Found &f);
    static bool switchedOn(const Found &f);
    // The switch turned as a user turns it.
    static void turn(const Found &f);
    void chooseFirstRows(QWidget *window);
    static QList<QPersistentModelIndex> nodesToChoose(QTreeView *tree);
    // One node of each kind, as the options' nodeKind tells it.
    void walkNodeKinds(QWidget *window, QTreeView *tree, const QString &path);
    // Every node down to the tree's ends (at most KindNodes), each by its rows from the top: a
    // command that adds or removes a node, or reloads the tree, leaves the others where they
    // stood.
    static QList<QList<int>> everyNode(QTreeView *tree);
    static QModelIndex nodeAt(QTreeView *tree, const QList<int> &rows);
    static QList<QPointer<QTabWidget>> outermostTabs(QWidget *scope);
    QList<Found> findActions(QWidget *window, const QString &path);
    void addMenu(QMenu *menu, const QString &path, QList<Found> &found, QWidget *popupAt = nullptr, QPoint at = {});
    void addActions(const QList<QAction *> &actions, const QString &where, QList<Found> &found, QWidget *popupAt = nullptr,
                    QPoint at = {});
    void popUp(QWidget *target, QPoint at);
    void popUpContextMenus(QWidget *window, const QString &path, QList<Found> &found);
    void addRowCommands(QWidget *window, const QString &path, bool keys, QList<Found> &found);
    void fire(const Found &found, Closing closing);
    // Fires the action as a user does, and types ahead with it.
    void click(const Found &found, QWindow *typedTo);
    // The main window gets the keyboard when no window the user sees has it (a dialog that
    // closed left it with none; offscreen, a menu that closed may keep it); a list that popped
    // up is closed.
    void activateMainWindow();
    void typeAhead(QWindow *to);
    void reach(QWidget *window);
    void close(QWidget *window, Closing closing);
    QString pathOf(QWidget *window) const;
    // With the focus withheld: a box answered by a queued click, a dialog closed by Escape,
    // and whether the keys typed since reached the program.
    void answerWithheld(QWidget *box);
    void closeWithheld(QWidget *dialog);
    bool keysArrived(int ms);

    // How many nodes of a tree are chosen in the first two levels.
    static constexpr int TreeNodes = 8;
    // How many nodes of a tree are chosen to find its kinds of nodes.
    static constexpr int KindNodes = 400;

    Options m_options;
    Counts m_counts;
    QStringList m_problems;
    QStringList m_messages;
    std::unique_ptr<WalkSite> m_site;
    std::unique_ptr<TypedAhead::FocusWithheld> m_withheld;
    // While an action runs: the path it stands for, how its dialogs close, how many opened.
    QString m_actionPath;
    Closing m_closing = Closing::Reject;
    int m_opened = 0;
    int m_keysReached = 0;
    QList<QPair<QPointer<QWidget>, QString>> m_shown; // the dialogs being visited, innermost last
    QList<Found> *m_popups = nullptr;                 // where menus that pop up add their actions
    QString m_popupPath;
    QPointer<QWidget> m_popupTarget;
    QPoint m_popupAt;
    QList<QPointer<QAction>> m_offered; // the entries of the context menu popped up again to fire one
};

Q_DECLARE_METATYPE(UserWalk::Item)

// The main of a walk test: the walk's screen, the program's own application object, and
// time for a test function whose rows walk every window (a few minutes on a busy machine).
#define VEXA_WALK_TEST_MAIN(...)                                                                                       \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        useWalkScreen();                                                                                               \
        if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))                                                     \
            qputenv("QTEST_FUNCTION_TIMEOUT", "900000");                                                               \
        return runTestsWith<VexaApplication, __VA_ARGS__>(argc, argv);                                                 \
    }
