/*
 * Drives the program as a user would, on a private copy of the demo database: one navigation
 * button is clicked, then the actions of the window it opens are gathered and fired, with counts
 * and problems noted. walk() starts a WalkSite, walkWindow() and walkView() go through tree nodes
 * and tabs, and fire() wraps click() with a comparison of before and after. Dialogs open inside
 * nested event loops while a click still runs, so the application-wide eventFilter() hands them to
 * reach(). Both sides share m_actionPath, m_closing, m_opened and the stack m_shown; while
 * m_actionPath is empty, windows that appear are left alone.
 */
#include "UserWalk.h"

#include "TypedAhead.h"

#include "HelpDialog.h"
#include "ModuleWindowOpener.h"
#include "MainVexaProf.h"
#include "Messages.h"
#include "ModuleRegistry.h"
#include "ModuleWindow.h"
#include "Modules.h"
#include "NavigationBar.h"
#include "NavigationItems.h"
#include "StartConfig.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "VexaProf.h"

#include <QAbstractItemView>
#include <QTabWidget>
#include <QTreeView>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QWidgetAction>
#include <QWindow>

// Has to run before the application object is constructed, since Qt reads QT_QPA_PLATFORM there
// and loads the platform plugin with these parameters. The comparison is exact, so another
// platform, or an offscreen one that already carries parameters, stays as it is.
void useWalkScreen()
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + VEXA_WALK_SCREEN);
}

namespace {

// Joins the parts of a path, from the navigation caption over node, tab and dialog title to the
// action. The callbacks of the options receive such paths, and the problems are reported under
// them.
const QString Step = QStringLiteral(" › ");

// An action that ends the window or the program; its caption says so.
bool endsWindowOrProgram(const QString &caption)
{
    // Lower case first, so one spelling matches both "Schliessen" and "schliessen". "beenden"
    // counts just at the start of a caption: "Beenden" is left out of the walk, while a caption
    // such as "Bearbeitung beenden" stays in it.
    const QString c = caption.toLower();
    return c.contains(QLatin1String("schliessen")) || c.contains(QLatin1String("schließen"))
        || c.startsWith(QLatin1String("beenden")) || c.contains(QLatin1String("abmelden"));
}

// The program's questions answered "Nein" where it offers it, each message kept with where
// it was shown.
class NoAnswers : public MessagePresenter
{
public:
    // Installs itself as the program's presenter and keeps what was there before for the
    // destructor to put back. m_previous is declared after the three callbacks, so these are in
    // place by the time the program can present a message here.
    NoAnswers(std::function<void(const Message &)> told, std::function<bool()> shown,
              std::function<MsgButton(const Message &)> answer)
        : m_told(std::move(told)), m_shown(std::move(shown)), m_answer(std::move(answer)),
          m_previous(setMessagePresenter(this))
    {
    }
    ~NoAnswers() override { setMessagePresenter(m_previous); }

    // Four stages in a fixed order: the message is told, then the program's own box is shown if
    // wanted, else the caller's answer function decides, else the first button of the list below
    // that the message offers.
    MsgButton present(const Message &message) override
    {
        // Told before the answer is chosen, so that fire() can count the messages of an action by
        // the growth of m_messages, however they were answered.
        m_told(message);
        // Where the walk answers boxes itself, the program's own box shows.
        if (m_shown && m_shown())
            return HelpFormPresenter().present(message);
        if (m_answer)
            return m_answer(message);
        // The order is the choice: Yes, No and Cancel give No, Ok and Cancel give Ok. A message
        // with none of the four falls through to Yes.
        for (MsgButton b : {MsgButton::No, MsgButton::Ok, MsgButton::Cancel, MsgButton::Close})
            if (message.buttons.testFlag(b))
                return b;
        return MsgButton::Yes;
    }

private:
    std::function<void(const Message &)> m_told;
    std::function<bool()> m_shown;
    std::function<MsgButton(const Message &)> m_answer;
    MessagePresenter *m_previous;
};

// Keeps a link, a help page or a mail from starting another program.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // The handler is named by its slot, "open", which Qt finds through the meta-object. That is
    // why the class needs Q_OBJECT, the slot must be public and the moc file is included at the
    // end.
    UrlCatcher()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        // Qt keeps a handler for a scheme until it is unset; without this, a later link would
        // still be directed at the destroyed object.
        for (const char *scheme : Schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // How many links were handed on since the program started.
    static inline int opened = 0;

public slots:
    void open(const QUrl &) { ++opened; }

private:
    static constexpr const char *Schemes[] = {"file", "http", "https", "mailto"};
};

// Counts the presses of the given keys that reach the object it watches.
class KeyCounter : public QObject
{
public:
    explicit KeyCounter(const QList<QKeyCombination> &keys) : m_keys(keys) {}
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Key and modifiers are compared together, so Ctrl+Return is not counted where plain
        // Return was asked for.
        if (event->type() == QEvent::KeyPress && m_keys.contains(static_cast<QKeyEvent *>(event)->keyCombination()))
            ++count;
        // The press goes on to the view; counting must not change what the key does.
        return false;
    }

private:
    QList<QKeyCombination> m_keys;
};

// The rows a list or tree shows, its branches counted down to a bound.
int rowsOf(const QAbstractItemView *view)
{
    // Shared by the whole recursion, and lowered by a level's full row count before the walk goes
    // deeper. It bounds the descent, not the result: a root with 6000 rows leaves -1000, returns
    // 6000 and looks at no children.
    int left = 5000;
    const std::function<int(const QModelIndex &)> count = [&](const QModelIndex &parent) {
        int rows = view->model()->rowCount(parent);
        left -= rows;
        // Children count in a tree view alone; for other views the rows directly below the root
        // index are the answer.
        if (qobject_cast<const QTreeView *>(view))
            for (int r = 0; r < view->model()->rowCount(parent) && left > 0; ++r)
                rows += count(view->model()->index(r, 0, parent));
        return rows;
    };
    return count(view->rootIndex());
}

QHash<QAbstractItemView *, int> rowsShown(QWidget *window)
{
    // A null window gives an empty result, with which grownView() finds nothing. Header views are
    // left out because they too are item views on the model of their list and would count its rows
    // twice.
    QHash<QAbstractItemView *, int> rows;
    if (window)
        for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
            if (view->isVisible() && view->model() && !qobject_cast<QHeaderView *>(view))
                rows.insert(view, rowsOf(view));
    return rows;
}

// A list or tree that shows more rows than before: the one with the keyboard, where several
// grew.
QAbstractItemView *grownView(const QHash<QAbstractItemView *, int> &before, const QHash<QAbstractItemView *, int> &after)
{
    // A view has to be in both counts, so a list that has just appeared is not taken for one that
    // grew. If a list goes from 3 to 4 rows and a tree from 10 to 12 while the list has the focus,
    // the list wins in either order of the hash; with the focus elsewhere the first one met is
    // kept.
    QAbstractItemView *grown = nullptr;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.contains(it.key()) && it.value() > before.value(it.key())
            && (!grown || it.key() == QApplication::focusWidget()))
            grown = it.key();
    return grown;
}

// Where an action that added a row to `grown` put the user to type: a text field that has the
// focus, or the grown list itself, focused on a cell it chose anew that takes typing.
QWidget *typingPlace(QAbstractItemView *grown, const QList<QPair<QPointer<QAbstractItemView>, QPersistentModelIndex>> &chosen)
{
    QWidget *focus = QApplication::focusWidget();
    // A writable field with the focus is taken wherever it stands, whether it is the editor of a
    // cell in the list or a field beside it.
    if (auto *field = qobject_cast<QLineEdit *>(focus); field && !field->isReadOnly())
        return field;
    if (focus != grown || !(grown->currentIndex().flags() & Qt::ItemIsEditable))
        return nullptr;
    // The earlier cells are persistent indexes, which move with their rows. If the current cell
    // was in row 2 and a row is inserted above, both sides now say row 3: the cell was pushed
    // down, not chosen anew, and the result is null.
    for (const auto &[view, current] : chosen)
        if (view == grown && current == grown->currentIndex())
            return nullptr;
    return grown;
}

// The tool-bar button a user clicks for an action, where the action stands in a tool bar.
QToolButton *toolButtonOf(QAction *action)
{
    // Null comes back when the action is in no visible tool bar or its button does not show there,
    // for instance for want of room; click() then triggers the action directly.
    for (QObject *o : action->associatedObjects())
        if (auto *bar = qobject_cast<QToolBar *>(o); bar && bar->isVisible())
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)); button && button->isVisible())
                return button;
    return nullptr;
}

} // namespace

// The program started on a fresh copy of the demo site, with every right, at the size of the
// screen, as the user "999" of the demo logs in.
class WalkSite
{
public:
    // Brings the program up step by step and leaves m_started false on each early return, which
    // callers must check through started() before they touch MainForm.
    explicit WalkSite(std::function<void(const Message &)> told, std::function<bool()> boxesShown = {},
                      const UserWalk::Options &options = {})
        : m_answers(std::move(told), std::move(boxesShown), options.answer), m_ended(options.ended)
    {
        // A static local, so the modules are registered once per process although a new site is
        // built for every walk.
        static const bool registered = (registerModules(), true);
        Q_UNUSED(registered)
        const QString database = m_folder.filePath("vexa.fdb");
        QFile::copy(QStringLiteral(VEXA_DEMO_DB), database);
        // The copy takes over the permissions of its source; a write-protected demo file would
        // otherwise give a database that cannot be written to.
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        QDir(m_folder.path()).mkpath("USER");
        QFile config(startConfigPath(m_folder.path(), "PfadDB.CFG"));
        if (config.open(QIODevice::WriteOnly))
            config.write((database + "\n" + m_folder.path() + "\n").toUtf8());
        // Closing writes the buffered lines out, so the file is complete on disk before
        // ProgramStart is constructed below.
        config.close();
        // The working directory belongs to the whole process, so it is remembered here and put
        // back in the destructor.
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        m_start = std::make_unique<ProgramStart>(QStringList{});
        if (!m_start->createInstances())
            return;
        m_start->finish();
        // Waits up to ten seconds for the user to be set. When that time runs out the site counts
        // as not started, and walk() notes it as a problem.
        if (!QTest::qWaitFor([] { return AktBenId == 1; }, 10000))
            return;
        LoginModus = true;
        if (options.signOn) {
            options.signOn();
        } else {
            // The modules are numbered from 1 to ModuleCount inclusive; entry 0 of the table is
            // left as it is. This branch stands in for a sign-on where the options bring none.
            for (int n = 1; n <= ModuleCount; ++n)
                MenTab[n].MenRo = MenTab[n].MenRw = true;
            MainForm->navigation()->applyVisibility(navigationVisibility(true));
        }
        MainForm->activateWindow();
        // The last step decides: a site counts as started once its main window is the active one,
        // which the clicks and keys of the walk build on.
        m_started = QTest::qWaitForWindowActive(MainForm);
    }
    // The order matters: windows close while the presenter and the link catcher still exist, the
    // program ends next, and the folder goes last, as a member destroyed after this body.
    ~WalkSite()
    {
        // Every window is asked, as "Alle Fenster schliessen" asks it; the answers are "Nein".
        if (MainForm)
            MainForm->closeAllWindows();
        // Objects given to deleteLater() would otherwise wait for an event loop; they are deleted
        // here, while the program they belong to still stands.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Ended explicitly rather than with the other members, so that the callback below gets the
        // database after the program is done with it.
        m_start.reset();
        QDir::setCurrent(m_previousFolder);
        // Called while the temporary folder still exists, so the database can be opened and
        // examined here. Afterwards the path is gone. A site that did not start makes no call.
        if (m_ended && m_started)
            m_ended(m_folder.filePath("vexa.fdb"));
    }
    WalkSite(const WalkSite &) = delete;
    WalkSite &operator=(const WalkSite &) = delete;

    bool started() const { return m_started; }

private:
    // Declared first and therefore destroyed last: the other members may still use files in the
    // folder while they end.
    QTemporaryDir m_folder;
    QString m_previousFolder;
    NoAnswers m_answers;
    std::function<void(const QString &)> m_ended;
    UrlCatcher m_urls;
    std::unique_ptr<ProgramStart> m_start;
    bool m_started = false;
};

namespace {

// The handler that was installed before, to which the filter below passes what it lets through. A
// plain function cannot carry state, hence the global. It holds a single handler, so UserWalk
// objects must live one after the other, not side by side.
QtMessageHandler g_testLog = nullptr;

// The offscreen platform says at every dialog that it cannot raise or grab; said hundreds of
// times in a walk, it would use up the test log's count of warnings before anything that matters.
void withoutPlatformLimits(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.startsWith(QLatin1String("This plugin does not support")) && g_testLog)
        g_testLog(type, context, text);
}

} // namespace

UserWalk::UserWalk(Options options) : m_options(std::move(options))
{
    // A filter on the application object sees the events of the widgets in its thread before they
    // do. This is how the walk learns of dialogs and menus that the program opens by itself.
    qApp->installEventFilter(this);
    // Until the assignment is done g_testLog is still null, which the filter function checks
    // before it calls on.
    g_testLog = qInstallMessageHandler(withoutPlatformLimits);
}

UserWalk::~UserWalk()
{
    qInstallMessageHandler(g_testLog);
    qApp->removeEventFilter(this);
}

// Starts a site of its own just to read the bar, and ends it again on return. The items therefore
// carry names and module numbers instead of pointers, and walk() looks the button up anew.
QList<UserWalk::Item> UserWalk::navigationItems()
{
    WalkSite site([](const Message &) {});
    QList<Item> items;
    if (!site.started())
        return items;
    // A button knows its object name but not its module, so the two are matched through the
    // navigation groups.
    QHash<QString, int> modules;
    for (const NavGroup &g : navigationGroups())
        for (const NavItem &item : g.items)
            modules.insert(item.name, item.module);
    QToolBox *groups = MainForm->navigation()->groups();
    QList<int> seen;
    for (int g = 0; g < groups->count(); ++g) {
        for (QToolButton *button : groups->widget(g)->findChildren<QToolButton *>()) {
            const int module = modules.value(button->objectName());
            // isHidden() rather than isVisible(): a button on a page of the tool box that is not
            // open is invisible, yet not hidden, and a user can reach it. Module 0 is what value()
            // gives for an unknown name. A module that stands in two groups is listed once, where
            // it comes first.
            if (button->isHidden() || !button->isEnabled() || module == 0 || seen.contains(module))
                continue;
            seen << module;
            items << Item{button->objectName(), plainCaption(button->text()), module};
        }
    }
    return items;
}

// Each item gets a fresh site, so what one walk changes in the database cannot influence the next.
// The results gather in m_counts, m_messages and m_problems, which outlive the site.
void UserWalk::walk(const Item &item)
{
    // The first function files a message under the innermost dialog on show, or else under the
    // action. The second lets the program's own boxes appear while the focus is withheld and an
    // action runs; during start and end the path is empty, and NoAnswers answers by itself.
    m_site = std::make_unique<WalkSite>([this](const Message &m) {
        const QString where = m_shown.isEmpty() ? m_actionPath : m_shown.last().second;
        m_messages << where + QStringLiteral(": ") + m.text;
    }, [this] { return m_withheld && !m_actionPath.isEmpty(); }, m_options);
    if (!m_site->started()) {
        m_problems << item.caption + QStringLiteral(": the program did not start on the demo site");
        m_site.reset();
        return;
    }
    // Put in place after the start, which needs the main window activated normally. From here on
    // the main window is the one window whose activation gets through.
    if (m_options.withholdFocus)
        m_withheld = std::make_unique<TypedAhead::FocusWithheld>(
            [](const QWindow *w) { return MainForm && w == MainForm->windowHandle(); });
    NavigationBar *navigation = MainForm->navigation();
    // Opens the page that holds the button, because a mouse click needs a button that is on the
    // screen.
    for (int g = 0; g < navigation->groups()->count(); ++g)
        if (navigation->groups()->widget(g)->isAncestorOf(navigation->item(item.name)))
            navigation->groups()->setCurrentIndex(g);
    QToolButton *button = navigation->item(item.name);
    // Set before the click: a non-empty path is what makes eventFilter() take care of a dialog
    // that opens. m_closing and m_opened belong to the same preparation, as in fire().
    m_actionPath = item.caption;
    m_closing = m_options.closings.value(0, Closing::Reject);
    m_opened = 0;
    // Returns only after a modal dialog opened by the button has been closed, since the dialog's
    // event loop runs within this call and reach() works inside it.
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (!backgroundReadsEnded())
        m_problems << item.caption + QStringLiteral(": a background read did not end");
    QCoreApplication::processEvents();
    if (ModuleRegistry::instance().hasDialog(item.module)) {
        // A module that is a modal dialog was reached and closed while the click ran.
        ++m_counts.windows;
        if (m_opened == 0)
            m_problems << item.caption + QStringLiteral(": no dialog opened");
    } else if (ModuleWindow *window = MainForm->activeModuleWindow(); window && window->modul() == item.module) {
        ++m_counts.windows;
        walkWindow(window, item.caption);
    } else {
        m_problems << item.caption + QStringLiteral(": the window did not open");
    }
    // From here on a window that shows is no longer taken for the result of an action, neither in
    // the callback nor while the site closes its windows.
    m_actionPath.clear();
    if (m_options.walked)
        m_options.walked();
    if (m_withheld)
        m_counts.longestKeyWait = std::max(m_counts.longestKeyWait, m_withheld->longestWait());
    // Withdrawn before the site, so that the event handler it had replaced is back in place while
    // the program ends. The longest wait has to be read before this.
    m_withheld.reset();
    m_site.reset();
}

// The guard is asked after each step that runs outside code or an action, because either may close
// and delete the window.
void UserWalk::walkWindow(QWidget *window, const QString &path)
{
    const QPointer<QWidget> guard(window);
    chooseFirstRows(window);
    if (m_options.visit)
        m_options.visit(window, path);
    // The visitor may have closed it.
    if (!guard)
        return;
    walkView(window, window, path);
    if (!guard)
        return;
    // The nodes of its trees a user chooses to see the window's other lists and pages: the
    // first two levels, and one branch down to its end.
    for (QTreeView *tree : window->findChildren<QTreeView *>()) {
        if (!guard || !tree->isVisible() || !tree->model() || QTest::currentTestFailed())
            continue;
        // With a nodeKind function the choice by position below is replaced: the tree is searched
        // for nodes that show the window in different ways, and each kind is walked once.
        if (m_options.nodeKind) {
            walkNodeKinds(window, tree, path);
            continue;
        }
        // Persistent indexes follow their nodes when an action inserts or removes rows. If an
        // action deleted the node or rebuilt the tree, the index is invalid and the rest of this
        // tree is left.
        for (const QPersistentModelIndex &node : nodesToChoose(tree)) {
            if (!guard || !node.isValid() || QTest::currentTestFailed())
                break;
            tree->setCurrentIndex(node);
            chooseFirstRows(window);
            const QString where = path + Step + plainCaption(node.data().toString());
            if (m_options.visit)
                m_options.visit(window, where);
            walkView(window, window, where);
        }
    }
}

// Gives the visible lists a current row, since many actions are offered just for a chosen one. A
// list that already has a current row keeps it. Events and background reads are waited for twice:
// first so that the lists are filled, then because choosing a row may start further reads.
void UserWalk::chooseFirstRows(QWidget *window)
{
    QCoreApplication::processEvents();
    (void)backgroundReadsEnded();
    for (QAbstractItemView *list : window->findChildren<QAbstractItemView *>())
        if (list->isVisible() && list->model() && list->model()->rowCount() > 0 && !list->currentIndex().isValid())
            list->setCurrentIndex(list->model()->index(0, 0));
    QCoreApplication::processEvents();
    (void)backgroundReadsEnded();
    QCoreApplication::processEvents();
}

// Collects in two passes: top nodes with their direct children, up to TreeNodes, then the first
// branch downwards. Nodes are expanded and events processed before children are counted, for
// models that fill a branch when it opens.
QList<QPersistentModelIndex> UserWalk::nodesToChoose(QTreeView *tree)
{
    const QAbstractItemModel *model = tree->model();
    QList<QPersistentModelIndex> nodes;
    for (int r = 0; r < model->rowCount() && nodes.size() < TreeNodes; ++r) {
        const QModelIndex top = model->index(r, 0);
        nodes << top;
        tree->expand(top);
        QCoreApplication::processEvents();
        for (int c = 0; c < model->rowCount(top) && nodes.size() < TreeNodes; ++c)
            nodes << model->index(c, 0, top);
    }
    // Follows the first child at each level, at most twelve levels. Depths 0 and 1 belong to the
    // loop above, so nodes are added from depth 2. In a tree A, B, C, D, each the first child of
    // the one before, A and B come from above, C and D from here.
    QModelIndex deeper = model->index(0, 0);
    for (int depth = 0; deeper.isValid() && depth < 12; ++depth) {
        tree->expand(deeper);
        QCoreApplication::processEvents();
        if (depth >= 2)
            nodes << deeper;
        deeper = model->index(0, 0, deeper);
    }
    return nodes;
}

// The kind of a node can be told just from the window it produces, so each node is chosen and read
// before nodeKind is asked. With forty nodes of three kinds, forty are chosen and three are
// walked.
void UserWalk::walkNodeKinds(QWidget *window, QTreeView *tree, const QString &path)
{
    const QPointer<QWidget> guard(window);
    const QPointer<QTreeView> shown(tree);
    QSet<QString> kinds;
    // Nodes are held as row numbers from the root rather than as indexes, so the list stays usable
    // when a walked action has the tree rebuilt; nodeAt() finds the node again.
    for (const QList<int> &rows : everyNode(tree)) {
        if (!guard || !shown || QTest::currentTestFailed())
            return;
        const QModelIndex node = nodeAt(tree, rows);
        if (!node.isValid())
            continue;
        tree->setCurrentIndex(node);
        chooseFirstRows(window);
        const QString kind = m_options.nodeKind(window);
        if (kinds.contains(kind))
            continue;
        kinds.insert(kind);
        const QString where = path + Step + plainCaption(node.data().toString());
        if (m_options.visit)
            m_options.visit(window, where);
        walkView(window, window, where);
    }
}

// Goes depth first, with rows as the path to the current node: two top nodes, the first with two
// children, give [0], [0,0], [0,1], [1]. KindNodes bounds the list over all levels together.
QList<QList<int>> UserWalk::everyNode(QTreeView *tree)
{
    QList<QList<int>> nodes;
    QList<int> rows;
    const std::function<void(const QModelIndex &)> add = [&](const QModelIndex &parent) {
        for (int r = 0; r < tree->model()->rowCount(parent) && nodes.size() < KindNodes; ++r) {
            rows << r;
            nodes << rows;
            const QModelIndex node = tree->model()->index(r, 0, parent);
            tree->expand(node);
            QCoreApplication::processEvents();
            add(node);
            // Takes the node's own row off again, so that the path fits its next sibling.
            rows.removeLast();
        }
    };
    add(tree->rootIndex());
    return nodes;
}

// Follows the row numbers down from the root, opening each parent before its child is asked for. A
// row that no longer exists ends the search with an invalid index, which the caller skips.
QModelIndex UserWalk::nodeAt(QTreeView *tree, const QList<int> &rows)
{
    QModelIndex node = tree->rootIndex();
    for (const int r : rows) {
        if (node.isValid())
            tree->expand(node);
        node = tree->model()->index(r, 0, node);
        if (!node.isValid())
            break;
    }
    return node;
}

// Asked again right before a command is fired, since an earlier one may have disabled it. A list
// or button deleted meanwhile reads as null and counts as not offered.
bool UserWalk::offered(const Found &f)
{
    return f.rowsOf ? f.rowsOf->isEnabled() && f.rowsOf->isVisible()
        : f.action  ? f.action->isEnabled() && f.action->isVisible()
                    : f.button && f.button->isEnabled() && f.button->isVisible();
}

// True for a switch that a second click turns off again. Members of an exclusive group cannot be
// turned off that way, and row commands and entries of context menus are not switches of the
// window.
bool UserWalk::plainSwitch(const Found &f)
{
    if (f.rowsOf || f.popupAt)
        return false;
    if (f.action)
        return f.action->isCheckable() && (!f.action->actionGroup() || !f.action->actionGroup()->isExclusive());
    return f.button && f.button->isCheckable() && !f.button->autoExclusive() && !f.button->group();
}

// Call it after plainSwitch() has said yes: that makes sure there is an action or a button to ask.
bool UserWalk::switchedOn(const Found &f)
{
    return f.action ? f.action->isChecked() : f.button->isChecked();
}

// Turns the switch directly, without fire(): it counts no action, types no keys, calls no
// callbacks and, above all, does not put the switch back.
void UserWalk::turn(const Found &f)
{
    if (f.button)
        f.button->click();
    else
        f.action->trigger();
    QCoreApplication::processEvents();
}

// The window stays the same throughout, while the scope narrows to a tab page as the function
// calls itself. Actions come from the scope; rows are chosen and the visitor is called for the
// whole window.
void UserWalk::walkView(QWidget *window, QWidget *scope, const QString &path)
{
    const QPointer<QWidget> guard(window);
    // Gathered once, before anything is fired. Actions that become available later are not added,
    // and those in the list are checked afresh by offered().
    const QList<Found> found = findActions(scope, path);
    for (const Found &f : found) {
        if (QTest::currentTestFailed())
            return;
        if (m_options.fires && !m_options.fires(f.path))
            continue;
        if (!guard) {
            m_problems << path + QStringLiteral(": the window ended before ") + f.path;
            return;
        }
        if (!offered(f))
            continue;
        // One firing per way of closing, but just for actions that open a dialog. With three
        // closings, an action with a dialog runs three times; one without leaves m_counts.dialogs
        // unchanged and stops after the first.
        for (int i = 0; i < m_options.closings.size(); ++i) {
            const int before = m_counts.dialogs;
            fire(f, m_options.closings[i]);
            if (m_counts.dialogs == before || !guard)
                break;
        }
        // Up to two repeats on request. The callback is asked before each one, so it can decline
        // the second after seeing the first.
        for (int i = 0; i < 2 && guard && m_options.again && m_options.again(f.path); ++i)
            fire(f, m_options.closings.value(0, Closing::Reject));
    }
    if (guard && m_options.inEditModes)
        walkEditModes(window, found);
    if (!guard)
        return;
    // The pages of its tabs, each turned to as a click on its tab does; the first is in view.
    for (const QPointer<QTabWidget> tabs : outermostTabs(scope)) {
        for (int i = 1; tabs && guard && i < tabs->count() && !QTest::currentTestFailed(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            chooseFirstRows(window);
            const QString where = path + Step + plainCaption(tabs->tabText(i));
            if (m_options.visit)
                m_options.visit(window, where);
            // The page becomes the scope, so its own actions and the tabs nested in it are handled
            // by this call.
            walkView(window, tabs->widget(i), where);
        }
        if (tabs)
            tabs->setCurrentIndex(0);
    }
}

// Reaches the actions that wait for a mode. If "Speichern" is disabled until a switch "Bearbeiten"
// is on, the first pass skips it; here the switch is turned on and "Speichern" fired. Modes are
// tried one at a time, not in combination.
void UserWalk::walkEditModes(QWidget *window, const QList<Found> &found)
{
    const QPointer<QWidget> guard(window);
    for (const Found &mode : found) {
        if (!guard || QTest::currentTestFailed())
            return;
        if (!plainSwitch(mode) || !offered(mode) || switchedOn(mode))
            continue;
        // Positions in found of what is not offered before the switch is turned. What is offered
        // afterwards owes it to the mode; the rest has had its turn in walkView().
        QList<int> withheld;
        for (int i = 0; i < found.size(); ++i)
            if (!offered(found[i]))
                withheld << i;
        if (withheld.isEmpty())
            continue;
        turn(mode);
        for (int i : std::as_const(withheld)) {
            const Found &f = found[i];
            if (!guard || QTest::currentTestFailed())
                return;
            // Asked for each action, because the one before may have ended the mode and withdrawn
            // the others.
            if (!offered(f) || (m_options.fires && !m_options.fires(f.path)))
                continue;
            fire(f, m_options.closings.value(0, Closing::Reject));
        }
        // An action such as saving may have switched the mode off by itself; turning it then would
        // switch it on again.
        if (guard && offered(mode) && switchedOn(mode))
            turn(mode);
    }
}

// The search for an enclosing tab widget stops at the scope. For a window, tabs inside another
// tab's page are left out; once that page is the scope, the same tabs count as outermost and get
// their turn.
QList<QPointer<QTabWidget>> UserWalk::outermostTabs(QWidget *scope)
{
    QList<QPointer<QTabWidget>> outermost;
    for (QTabWidget *tabs : scope->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        bool nested = false;
        for (QWidget *p = tabs->parentWidget(); p && p != scope && !nested; p = p->parentWidget())
            nested = qobject_cast<QTabWidget *>(p) != nullptr;
        if (!nested)
            outermost << tabs;
    }
    return outermost;
}

// The order of gathering decides the path of an action found in several places, since addActions()
// keeps the first. Context menus come last, so an entry that also stands in a menu or tool bar is
// fired from there.
QList<UserWalk::Found> UserWalk::findActions(QWidget *window, const QString &path)
{
    QList<Found> found;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() leaves out the object it is called on, yet the window may hold actions of its
    // own.
    widgets.prepend(window);
    // Null for a tab page, so the hidden menu bar is read when the scope is the main window object
    // itself and not again for its pages.
    auto *own = qobject_cast<QMainWindow *>(window);
    for (QWidget *w : std::as_const(widgets)) {
        // A maximised window's menus stand in the main window's bar; its own bar is hidden.
        const bool menuBar = own && w == own->menuBar();
        if (qobject_cast<QMenu *>(w) || (!w->isVisible() && !menuBar))
            continue;
        // A key of a widget that also stands in a menu is chosen from that menu, as offered there.
        QList<QAction *> keys = w->actions();
        if (!qobject_cast<QMenuBar *>(w) && !qobject_cast<QToolBar *>(w))
            keys.removeIf([](const QAction *a) {
                const QList<QObject *> places = a->associatedObjects();
                return std::any_of(places.cbegin(), places.cend(), [](QObject *o) { return qobject_cast<QMenu *>(o); });
            });
        addActions(keys, path, found);
        auto *button = qobject_cast<QToolButton *>(w);
        // Buttons with names in "qt_" are made by Qt, such as the one that shows the rest of a
        // tool bar that is too narrow.
        if (!button || !qobject_cast<QToolBar *>(button->parentWidget()) || button->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (button->menu())
            addMenu(button->menu(), path + Step + captionOf(button), found);
        // Tool-bar buttons that carry no action of their own.
        if (!button->defaultAction() && !endsWindowOrProgram(captionOf(button)))
            found << Found{nullptr, button, path + Step + captionOf(button), nullptr, {}};
    }
    popUpContextMenus(window, path, found);
    if (m_options.doubleClickRows)
        addRowCommands(window, path, false, found);
    if (!m_options.rowKeys.isEmpty())
        addRowCommands(window, path, true, found);
    return found;
}

// Adds one command per visible, filled list: either the double click or the row keys, as the flag
// says. Views that stand in another top-level window are passed over.
void UserWalk::addRowCommands(QWidget *window, const QString &path, bool keys, QList<Found> &found)
{
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (qobject_cast<QHeaderView *>(view) || !view->isVisible() || view->window() != window->window() || !view->model()
            || view->model()->rowCount() == 0)
            continue;
        const QString name = view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className())
                                                           : view->objectName();
        // The current row as row numbers from the root: the third child of the first node gives
        // [0, 2]. The loop climbs from the row to the root, hence prepend(). click() uses it to
        // return to this row when earlier actions have moved the choice.
        QList<int> chosen;
        for (QModelIndex i = view->currentIndex(); i.isValid(); i = i.parent())
            chosen.prepend(i.row());
        found << Found{nullptr, nullptr,
                       path + Step + (keys ? QStringLiteral("Tasten auf ") : QStringLiteral("Doppelklick auf ")) + name,
                       nullptr, {}, view, keys, chosen};
    }
}

// A context menu often has no title; its entries then stand directly under the path given. popupAt
// and at stay empty for menus that need not be popped up first.
void UserWalk::addMenu(QMenu *menu, const QString &path, QList<Found> &found, QWidget *popupAt, QPoint at)
{
    const QString where = plainCaption(menu->title()).isEmpty() ? path : path + Step + plainCaption(menu->title());
    addActions(menu->actions(), where, found, popupAt, at);
}

void UserWalk::addActions(const QList<QAction *> &actions, const QString &where, QList<Found> &found, QWidget *popupAt,
                          QPoint at)
{
    for (QAction *a : actions) {
        // An action with a submenu merely opens it, so its entries are taken in its place, however
        // deep they lie.
        if (a->menu()) {
            addMenu(a->menu(), where, found, popupAt, at);
            continue;
        }
        // A context menu offers only the entries it shows.
        if (a->isSeparator() || qobject_cast<QWidgetAction *>(a) || endsWindowOrProgram(captionOf(a)) || (popupAt && !a->isVisible()))
            continue;
        // An action known from another place is dropped, so it is fired once although it stands in
        // a menu and a tool bar.
        bool known = false;
        for (const Found &f : std::as_const(found))
            known = known || f.action == a;
        if (!known)
            found << Found{a, nullptr, where + Step + captionOf(a), popupAt, at};
    }
}

// While m_popups is set, eventFilter() treats a menu that shows as one to be read. The target,
// position and path are members because the timer that reads the menu starts from there and not
// from this function.
void UserWalk::popUpContextMenus(QWidget *window, const QString &path, QList<Found> &found)
{
    m_popups = &found;
    // A menu's events may end widgets found before it (an editor a list closed).
    QList<QPointer<QWidget>> widgets;
    for (QWidget *w : window->findChildren<QWidget *>())
        widgets << w;
    for (const QPointer<QWidget> &w : std::as_const(widgets)) {
        if (!w || !w->isVisible() || w->isWindow())
            continue;
        const Qt::ContextMenuPolicy policy = w->contextMenuPolicy();
        // Qt's own widgets bring their own editing menus; the program's menus are custom ones,
        // or those of its own widget classes.
        const bool own = policy == Qt::CustomContextMenu
            || (policy == Qt::DefaultContextMenu && !QByteArray(w->metaObject()->className()).startsWith('Q'));
        if (!own)
            continue;
        m_popupPath = path + Step + QStringLiteral("Kontextmenü");
        m_popupTarget = w;
        QPoint at = w->rect().center();
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // An item view gets its context menu events through its viewport, and visualRect() is
            // in the viewport's coordinates. The middle of the current cell makes the menu one
            // about a row.
            m_popupTarget = view->viewport();
            const QModelIndex current = view->currentIndex();
            at = current.isValid() ? view->visualRect(current).center() : view->viewport()->rect().center();
        }
        m_popupAt = at;
        // A menu that pops up adds its actions as it shows (eventFilter).
        popUp(m_popupTarget, at);
    }
    // Ends the gathering. A menu that shows later belongs to an action and is noted in m_offered
    // instead.
    m_popups = nullptr;
}

// Works for both ways of opening a menu: with exec() the call returns after the timer of
// eventFilter() has closed it, with popup() the processing of events lets that timer run.
void UserWalk::popUp(QWidget *target, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
}

// Notes the state of the window, clicks, waits until events and background reads have settled,
// compares, and then undoes what would disturb the next action. In between, dialogs are handled by
// reach(), which uses the members set at the top.
void UserWalk::fire(const Found &found, Closing closing)
{
    m_actionPath = found.path;
    m_closing = closing;
    m_opened = 0;
    m_keysReached = 0;
    // The messages so far; the difference after the click is what this action said.
    const qsizetype told = m_messages.size();
    const bool checkable = !found.rowsOf && (found.action ? found.action->isCheckable() : found.button->isCheckable());
    const bool wasChecked = checkable && (found.action ? found.action->isChecked() : found.button->isChecked());
    // The user may close the window behind the action.
    const QPointer<ModuleWindow> own = MainForm->activeModuleWindow();
    const QList<ModuleWindow *> before = MainForm->moduleWindows();
    // The user works in the window: it has the keyboard when he clicks.
    activateMainWindow();
    // The rows are counted before the click, and the current cells kept as persistent indexes, to
    // recognise afterwards a list that grew and the cell chosen in it.
    const QHash<QAbstractItemView *, int> rowsBefore = rowsShown(own);
    QList<QPair<QPointer<QAbstractItemView>, QPersistentModelIndex>> chosen;
    for (QAbstractItemView *view : rowsBefore.keys())
        chosen.append({view, view->currentIndex()});
    const int linksBefore = UrlCatcher::opened;
    bool fired = false;
    // Whether the click arrived is learned from the signal, since a click can miss or find the
    // button disabled. A row command has no signal of its own.
    const QMetaObject::Connection reached = found.rowsOf ? QMetaObject::Connection{}
        : found.action ? connect(found.action, &QAction::triggered, this, [&fired] { fired = true; })
                       : connect(found.button, &QAbstractButton::clicked, this, [&fired] { fired = true; });
    if (m_options.beforeAction)
        m_options.beforeAction(found.path);
    ++m_counts.actions;
    // The window with the focus is fixed before the click: typed-ahead keys are addressed to the
    // window that had the keyboard then, not to the dialog the click opens.
    click(found, QGuiApplication::focusWindow());
    // A row command counts as carried out if its list still exists afterwards.
    fired = fired || !found.rowsOf.isNull();
    QCoreApplication::processEvents();
    (void)backgroundReadsEnded();
    QCoreApplication::processEvents();
    // The connected functions refer to the local variable fired, so the connection must not
    // outlive this call.
    disconnect(reached);
    if (m_withheld) {
        TypedAhead::queueProbe(QGuiApplication::focusWindow());
        if (!keysArrived(10000))
            m_problems << found.path + QStringLiteral(": keys typed after it never reached the program (focus withheld)");
    }
    Outcome outcome{fired, m_opened, int(m_messages.size() - told), nullptr, nullptr};
    // Growth is looked at just for actions without a dialog: there the user may be meant to type
    // straight into a new row.
    if (m_opened == 0)
        outcome.grown = grownView(rowsBefore, rowsShown(own));
    if (outcome.grown)
        outcome.typingPlace = typingPlace(outcome.grown, chosen);
    if (checkable && found.action)
        outcome.switched = found.action->isChecked() != wasChecked;
    else if (checkable && found.button)
        outcome.switched = found.button->isChecked() != wasChecked;
    // For choices in a group: clicking the entry that is already chosen changes nothing, and this
    // tells it from a click without effect.
    outcome.chosenAlready = checkable && wasChecked && !outcome.switched;
    for (ModuleWindow *w : MainForm->moduleWindows())
        outcome.windowsOpened += before.contains(w) ? 0 : 1;
    outcome.linksOpened = UrlCatcher::opened - linksBefore;
    outcome.keysReached = m_keysReached;
    // A switch is put back, so that the next action finds the window as it opened.
    if (checkable && found.action && found.action->isChecked() != wasChecked)
        found.action->trigger();
    else if (checkable && found.button && found.button->isChecked() != wasChecked)
        found.button->click();
    // Another module window that the action opened is closed again; the walk goes on in its own.
    for (ModuleWindow *w : MainForm->moduleWindows())
        if (!before.contains(w))
            w->close();
    // Carries out pending deletions now, so that the list of module windows is up to date when the
    // walk's own window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (own && MainForm->moduleWindows().contains(own.data()))
        MainForm->workArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(own->parentWidget()));
    activateMainWindow();
    // Called after switches and extra windows are put back but before typed input is given up and
    // the old cells are restored, so the callback can still read what reached the new row.
    if (m_options.afterAction)
        m_options.afterAction(found.path, outcome);
    if (outcome.grown && outcome.grown->isAncestorOf(QApplication::focusWidget())) {
        // What was typed into the new row's cell is given up, as Escape gives it up.
        TypedAhead::queueKey(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    if (outcome.grown)
        for (const auto &[view, current] : std::as_const(chosen))
            if (view && current.isValid() && view->currentIndex() != current)
                view->setCurrentIndex(current);
    QCoreApplication::processEvents();
    // Ends the action: windows that show from here on are left alone until the next path is set.
    m_actionPath.clear();
}

// Three ways: row keys or a double click on a list, a queued click on a visible button, or the
// action triggered directly. A blocking dialog may run inside the call, so the typed-ahead keys
// are queued before the part that can open it.
void UserWalk::click(const Found &found, QWindow *typedTo)
{
    if (found.rowsOf) {
        QAbstractItemView *view = found.rowsOf;
        QModelIndex chosen;
        for (const int r : found.chosenRow)
            chosen = view->model()->index(r, 0, chosen);
        // The stored path leads to column 0, so it is compared with column 0 of the current row.
        // Otherwise a current cell in column 2 of the right row would be moved for nothing.
        if (chosen.isValid() && chosen != view->currentIndex().siblingAtColumn(0))
            view->setCurrentIndex(chosen);
        // With no current row the first one is used; addRowCommands() took in just lists that had
        // rows.
        QModelIndex row = view->currentIndex().isValid() ? view->currentIndex() : view->model()->index(0, 0);
        view->scrollTo(row);
        // The first cell of the row that shows (a key column may be hidden).
        for (int c = 0; c < view->model()->columnCount(row.parent()) && view->visualRect(row).isEmpty(); ++c)
            row = row.siblingAtColumn(c);
        if (found.keys) {
            view->setCurrentIndex(row);
            view->setFocus();
            // Installed last, the counter sees a key before the list's own filters do.
            KeyCounter reached(m_options.rowKeys);
            view->installEventFilter(&reached);
            // The list is asked for before each key, as the key before may have closed its window.
            for (const QKeyCombination key : m_options.rowKeys)
                if (found.rowsOf)
                    QTest::keyClick(found.rowsOf, key.key(), key.keyboardModifiers());
            m_keysReached = reached.count;
            return;
        }
        typeAhead(typedTo);
        // The first click of the two, as the window system delivers it.
        const QPoint at = view->visualRect(row).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    QAbstractButton *button = found.button ? found.button.data() : toolButtonOf(found.action);
    // An impatient user clicks again on the window behind while the dialog opens; it covers
    // the spot, or, with none opened, the click lands where the menu bar is empty (after its
    // last menu, before the buttons of a maximised window at its end).
    const auto clickBehind = [this] {
        QMenuBar *bar = MainForm->menuBar();
        if (m_withheld && !bar->actions().isEmpty())
            TypedAhead::queueClick(bar, {bar->actionGeometry(bar->actions().constLast()).right() + 8, bar->height() / 2});
    };
    if (button && !found.popupAt) {
        // The queue keeps the user's order: the click on the button, the clicks behind it, then
        // the keys. The program gets them when fire() next processes events.
        TypedAhead::waitUntilPainted(button->window());
        TypedAhead::queueClick(button);
        if (m_options.behindClick)
            m_options.behindClick(button);
        clickBehind();
        typeAhead(typedTo);
        return;
    }
    // Emptied, so that the check below sees the entries of this pop-up and not those of an earlier
    // one.
    m_offered.clear();
    // A context menu is reached only where its widget still shows.
    if (found.popupAt && !found.popupAt->isVisible())
        return;
    if (found.popupAt) {
        // The menu pops up again and is closed (eventFilter); the action is chosen from it
        // as it stood there, the keys typed with that choice, where it still offers it.
        popUp(found.popupAt, found.at);
        activateMainWindow();
    }
    // Queued before trigger(), which does not return until a modal dialog it opens is closed;
    // queued afterwards, the input would come too late to be typed ahead.
    clickBehind();
    typeAhead(typedTo);
    if (found.action->isEnabled() && (!found.popupAt || m_offered.contains(found.action)))
        found.action->trigger();
}

// Closes the frame in the work area, as its close button does. False means that there was no
// framed module window or that it refused and is still visible. Deletion is carried out at once,
// so the guard can tell.
bool UserWalk::closeModuleWindow()
{
    ModuleWindow *window = MainForm->activeModuleWindow();
    auto *frame = window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
    if (!frame)
        return false;
    const QPointer<ModuleWindow> guard(window);
    frame->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !guard || !guard->isVisible();
}

void UserWalk::activateMainWindow()
{
    // A list that keys typed before popped up (a choice field opens on a blank) is closed, as
    // the user's next click closes it.
    for (int i = 0; QApplication::activePopupWidget() && i < 10; ++i)
        QApplication::activePopupWidget()->close();
    const QWindow *focus = QGuiApplication::focusWindow();
    // A visible window that is no popup keeps the focus. With none, a hidden one or a popup, the
    // main window is asked for it, with up to five seconds to get it.
    if (!focus || !focus->isVisible() || (focus->flags() & Qt::WindowType_Mask) == Qt::Popup) {
        // A window counts as active while a menu it opened has the keyboard: it is asked
        // itself.
        MainForm->windowHandle()->requestActivate();
        (void)QTest::qWaitFor([] { return QGuiApplication::focusWindow() == MainForm->windowHandle(); }, 5000);
    }
}

// Does nothing where the options give no text. Without a window to address, the keys would have no
// receiver, so this is noted as a problem.
void UserWalk::typeAhead(QWindow *to)
{
    if (m_options.typeAhead.isEmpty())
        return;
    if (!to) {
        m_problems << m_actionPath + QStringLiteral(": no window had the focus for the typed keys");
        return;
    }
    TypedAhead::queueText(to, m_options.typeAhead);
}

// Acts on Show events and returns false throughout, so the program gets its events unchanged. The
// work itself is put off by timers of zero length: at this moment the window is still being shown,
// and its event loop may not run yet.
bool UserWalk::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow() || widget == MainForm)
        return false;
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        // A menu that pops up while the actions are gathered adds its own.
        if (m_popups) {
            // The menu is the timer's context, so the timer lapses if the menu is deleted. Both
            // conditions are asked again because the gathering may have ended or the menu closed
            // in the meantime.
            QTimer::singleShot(0, menu, [this, menu] {
                if (m_popups && menu->isVisible()) {
                    addMenu(menu, m_popupPath, *m_popups, m_popupTarget, m_popupAt);
                    menu->close();
                }
            });
        } else if (!m_actionPath.isEmpty()) {
            for (QAction *a : menu->actions())
                if (a->isVisible())
                    m_offered << a;
            QTimer::singleShot(0, menu, [menu] { menu->close(); });
        }
        return false;
    }
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::ToolTip || type == Qt::Popup || type == Qt::SplashScreen || m_actionPath.isEmpty())
        return false;
    // A dialog that hides and shows itself again while it is being handled must not be counted and
    // visited a second time.
    for (const auto &shown : std::as_const(m_shown))
        if (shown.first == widget)
            return false;
    // Fires in the dialog's own event loop, so reach() runs nested in the click that opened it,
    // and closing the dialog there lets that click return.
    QTimer::singleShot(0, widget, [this, widget] { reach(widget); });
    return false;
}

// Handles one dialog from sight to end and may be nested: a dialog opened by the visitor comes
// through here again, above this one on m_shown. The entry must be removed at the end, since paths
// and messages go by the last one.
void UserWalk::reach(QWidget *window)
{
    if (!window->isVisible())
        return;
    // A bound against an action that opens a dialog after each closing. With dialogsPerAction at
    // 5, the sixth is noted and hidden without a visit.
    if (m_opened >= m_options.dialogsPerAction) {
        m_problems << pathOf(window) + QStringLiteral(": the action keeps opening dialogs");
        window->hide();
        return;
    }
    ++m_opened;
    ++m_counts.dialogs;
    const QPointer<QWidget> guard(window);
    m_shown.append({guard, pathOf(window)});
    (void)QTest::qWaitForWindowExposed(window);
    if (auto *box = qobject_cast<THelpForm *>(window); box && m_withheld) {
        answerWithheld(box);
    } else {
        if (guard && m_options.visit)
            m_options.visit(window, m_shown.last().second);
        if (guard && window->isVisible() && m_withheld)
            closeWithheld(window);
        // The usual way of closing, also for a dialog that withstood Escape with the focus
        // withheld.
        if (guard && window->isVisible())
            close(window, m_closing);
    }
    if (guard && window->isVisible()) {
        m_problems << m_shown.last().second + QStringLiteral(": would not close");
        // Hiding a modal dialog ends its event loop, so the walk goes on even where the dialog
        // refused to close.
        window->hide();
    }
    m_shown.removeLast();
}

// Tries the way asked for first and then makes sure: a window still visible after Escape or its
// close button is rejected or closed directly. Reject goes straight to that last step.
void UserWalk::close(QWidget *window, Closing closing)
{
    const QPointer<QWidget> guard(window);
    switch (closing) {
    case Closing::Escape:
        // Sent to the window, not to a widget, so that the key takes the way through the dialog's
        // focus and shortcuts.
        if (QWindow *handle = window->windowHandle())
            QTest::keyClick(handle, Qt::Key_Escape);
        break;
    case Closing::CloseButton:
        if (QWindow *handle = window->windowHandle())
            handle->close();
        break;
    case Closing::Reject:
        break;
    }
    if (!guard || !window->isVisible())
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

// The box must be a THelpForm, which reach() has checked before calling. It is answered by a real
// queued click, since this shows that a box takes input although its activation was withheld.
void UserWalk::answerWithheld(QWidget *box)
{
    ++m_counts.answered;
    const QPointer<QWidget> guard(box);
    QPushButton *answer = nullptr;
    // The captions are tried in this order, so "Nein" wins wherever it stands; with none of them
    // the first button is taken. A box without buttons is left to reach(), which notes and hides
    // it.
    for (const char *caption : {"Nein", "Ok", "Abbrechen"})
        for (QPushButton *b : static_cast<THelpForm *>(box)->buttons())
            if (!answer && b->text() == QLatin1String(caption))
                answer = b;
    if (!answer)
        answer = static_cast<THelpForm *>(box)->buttons().value(0);
    if (!answer)
        return;
    // The user clicks the answer once he sees it, and types on.
    TypedAhead::waitUntilPainted(box);
    TypedAhead::queueClick(answer);
    TypedAhead::queueProbe(QGuiApplication::focusWindow());
    // Two failures told apart: the click did not close the box, or it did and the key typed after
    // it got lost.
    if (!QTest::qWaitFor([&] { return !guard || !box->isVisible(); }, 10000))
        m_problems << m_shown.last().second + QStringLiteral(": took no click with the focus withheld");
    else if (!keysArrived(10000))
        m_problems << m_shown.last().second + QStringLiteral(": a key typed after its answer never arrived (focus withheld)");
}

void UserWalk::closeWithheld(QWidget *dialog)
{
    // A window that is not modal need not get the keyboard, so it is left to the ordinary close().
    if (!dialog->isModal())
        return;
    const QPointer<QWidget> guard(dialog);
    TypedAhead::queueKey(QGuiApplication::focusWindow(), Qt::Key_Escape);
    if (!keysArrived(10000))
        m_problems << m_shown.last().second + QStringLiteral(": took no key with the focus withheld");
    // A dialog that gives Escape to a list or cell first is closed the usual way.
    (void)QTest::qWaitFor([&] { return !guard || !dialog->isVisible(); }, 1000);
}

// Needs m_withheld to be set. Waits in steps of half a second and types a further probe after
// each: with 10000 ms that makes about twenty. When a later probe arrives, the keys before it are
// counted as dropped and the waiting list empties.
bool UserWalk::keysArrived(int ms)
{
    // A key that came just as a box that asks appeared is dropped by the program, not held: a
    // key typed later shows that nothing waits any more.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (QTest::qWaitFor([this] { return !m_withheld->keysWaiting(); }, 500))
            return true;
        if (QWindow *focus = QGuiApplication::focusWindow())
            TypedAhead::queueProbe(focus);
    }
    return false;
}

// Takes the innermost dialog on show as the origin, so a dialog opened from another reads as
// action, first title, second title.
QString UserWalk::pathOf(QWidget *window) const
{
    const QString from = m_shown.isEmpty() ? m_actionPath : m_shown.last().second;
    return from + Step + plainCaption(window->windowTitle());
}

#include "UserWalk.moc"
