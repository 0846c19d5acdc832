/*
 * Measures what a command did by taking a snapshot before it runs and comparing with the state
 * after it. The constructor puts a recording printer, file choosers and a statement observer in
 * place, and the destructor takes them out again. Between the two, watch() hooks a walk's options
 * so that before() stores the window's text, the file list and the job count and zeroes the
 * counters; after() reads them all again and turns the differences into an Effect and running
 * totals. The object has to exist before the walk starts and outlive it, because the hooks point
 * back into it.
 */
#include "WalkCommands.h"

#include "Db.h"
#include "MainVexaProf.h"
#include "ModuleWindow.h"
#include "NavigationBar.h"
#include "PrinterSystem.h"
#include "SaveDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <atomic>

namespace {

// The rows a list or tree shows from its top, each with the texts of its columns: a tree's
// rows as expanded, at most `bound` of them.
QString rowsInView(const QAbstractItemView *view, int bound = 60)
{
    const QAbstractItemModel *model = view->model();
    QStringList rows;
    const auto texts = [&](const QModelIndex &index) {
        QStringList cells;
        // At most 12 columns go into a row's text, so a change in a later column does not show
        // here.
        for (int c = 0; c < model->columnCount(index.parent()) && c < 12; ++c)
            cells << model->index(index.row(), c, index.parent()).data().toString();
        return cells.join(u'|');
    };
    if (const auto *tree = qobject_cast<const QTreeView *>(view)) {
        // indexBelow() steps through the rows as they are laid out, children of expanded nodes
        // included, and gives an invalid index after the last one, which ends the loop.
        for (QModelIndex i = model->index(0, 0, tree->rootIndex()); i.isValid() && rows.size() < bound; i = tree->indexBelow(i))
            rows << texts(i);
    } else {
        for (int r = 0; r < model->rowCount(view->rootIndex()) && r < bound; ++r)
            rows << texts(model->index(r, 0, view->rootIndex()));
    }
    // The closing line covers what the bound cuts off: in a list of 200 rows, moving the current
    // row from 100 to 101 leaves the first 60 texts alike but changes this line. For a tree the
    // row count is that of the top level.
    const QModelIndex current = view->currentIndex();
    rows << QStringLiteral("%1 rows, current %2/%3 %4, %5 chosen")
                .arg(model->rowCount(view->rootIndex()))
                .arg(current.row())
                .arg(current.column())
                .arg(current.data().toString())
                .arg(view->selectionModel() ? view->selectionModel()->selectedIndexes().size() : 0);
    return rows.join(u'\n');
}

// Sections are listed by logical index, each as visual position and size, or "-" when hidden.
// Three columns with the second hidden and an ascending sort on the first might read "0:80,-,2:120
// sorted 0 0"; dragging, resizing, hiding or sorting a column changes the text.
QString headerState(const QHeaderView *header)
{
    QStringList sections;
    for (int s = 0; s < header->count(); ++s)
        sections << (header->isSectionHidden(s)
                         ? QStringLiteral("-")
                         : QStringLiteral("%1:%2").arg(header->visualIndex(s)).arg(header->sectionSize(s)));
    return sections.join(u',')
        + QStringLiteral(" sorted %1 %2").arg(header->sortIndicatorSection()).arg(int(header->sortIndicatorOrder()));
}

// What one widget shows that a command may change.
QString widgetState(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text() + (edit->isReadOnly() ? QStringLiteral(" (read-only)") : QString());
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *box = qobject_cast<const QComboBox *>(w))
        return QStringLiteral("%1 of %2: %3").arg(box->currentIndex()).arg(box->count()).arg(box->currentText());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return spin->text();
    // The hash stands in for the HTML, so a change of formatting alone counts too, while the state
    // keeps a short line however long the text is.
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return QString::fromLatin1(QCryptographicHash::hash(text->toHtml().toUtf8(), QCryptographicHash::Md5).toHex());
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(w))
        return text->toPlainText();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return captionOf(button) + (button->isChecked() ? QStringLiteral(" (on)") : QString());
    // This test must stay ahead of the one for QAbstractItemView: QHeaderView derives from it, and
    // a header would otherwise be described by rows instead of its sections.
    if (const auto *header = qobject_cast<const QHeaderView *>(w))
        return headerState(header);
    // rowsInView() uses the model without checking it, so a view that has none is turned away
    // here.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(w))
        return view->model() ? rowsInView(view) : QString();
    if (const auto *tabs = qobject_cast<const QTabWidget *>(w))
        return QString::number(tabs->currentIndex());
    if (const auto *tabs = qobject_cast<const QTabBar *>(w))
        return QString::number(tabs->currentIndex()) + u'/' + QString::number(tabs->count());
    if (const auto *pages = qobject_cast<const QStackedWidget *>(w))
        return QString::number(pages->currentIndex());
    if (const auto *view = qobject_cast<const QGraphicsView *>(w)) {
        const QTransform t = view->transform();
        const qsizetype items = view->scene() ? view->scene()->items().size() : 0;
        return QStringLiteral("scale %1 %2, %3 items").arg(t.m11()).arg(t.m22()).arg(items);
    }
    if (const auto *bar = qobject_cast<const QScrollBar *>(w))
        return QStringLiteral("%1 of %2").arg(bar->value()).arg(bar->maximum());
    // The orientation comes first, then the pane sizes: a horizontal splitter with panes of 200
    // and 600 gives "1,200,600".
    if (const auto *splitter = qobject_cast<const QSplitter *>(w)) {
        QStringList sizes{QString::number(int(splitter->orientation()))};
        for (const int s : splitter->sizes())
            sizes << QString::number(s);
        return sizes.join(u',');
    }
    // Other kinds of widget add no text of their own; windowState() still records their class,
    // name, geometry and enabled state.
    return {};
}

// A file in `folder` and below, by its path, with its size and when it was last written; the
// database itself is left out (the engine writes its pages as it reads).
void addFiles(const QString &folder, QHash<QString, QString> &files)
{
    // QTemporaryDir reports an empty path when its folder could not be created.
    if (folder.isEmpty())
        return;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.suffix().compare(QLatin1String("fdb"), Qt::CaseInsensitive) == 0)
            continue;
        // The absolute path as key keeps a file reached through both folders to one entry. Size
        // and time together form the value, so a rewrite that keeps the size still differs by its
        // time.
        files.insert(file.absoluteFilePath(),
                     QStringLiteral("%1 %2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch()));
    }
}

// The first word of a statement that writes, as the data layer runs it.
enum class Write { None, Insert, Update, Delete };

// Sorts a statement by its first word, whatever its case or leading blanks: "  UPDATE ..." gives
// Update. A merge counts as an insert and an execute as an update; other verbs, such as select,
// give None and are not counted.
Write writeOf(const QString &sql)
{
    const QString verb = sql.trimmed().section(u' ', 0, 0).toLower();
    if (verb == QLatin1String("insert") || verb == QLatin1String("merge"))
        return Write::Insert;
    if (verb == QLatin1String("update") || verb == QLatin1String("execute"))
        return Write::Update;
    if (verb == QLatin1String("delete"))
        return Write::Delete;
    return Write::None;
}

} // namespace

// Builds the key by which the walk tells one kind of view from another. It holds names and
// captions but no contents, so two nodes that show different data in the same widgets with the
// same commands get the same key.
QString commandView(QWidget *window)
{
    QStringList parts;
    // Names that begin with "qt_" belong to Qt's own inner widgets and say nothing about the view.
    for (const QWidget *w : window->findChildren<QWidget *>())
        if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            parts << w->objectName();
    for (const QAction *a : window->findChildren<QAction *>())
        if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu())
            parts << captionOf(a);
    // Buttons that merely present an action are passed over, since the loop above deals with
    // actions; this one adds the buttons placed directly on a toolbar with no default action.
    for (const QToolButton *b : window->findChildren<QToolButton *>())
        if (b->isVisible() && b->isEnabled() && !b->defaultAction() && qobject_cast<QToolBar *>(b->parentWidget()))
            parts << captionOf(b);
    // Sorting makes the key independent of the order in which the children were created.
    parts.sort();
    return parts.join(u'/');
}

// Describes the active window as lines of text that before() stores and after() compares. The
// lines follow the order of the child objects, so a widget that appears, vanishes or moves changes
// the list as much as new contents do.
QStringList windowState()
{
    QStringList state;
    if (!MainForm)
        return state;
    state << QStringLiteral("navigation %1").arg(MainForm->navigation()->isVisible());
    ModuleWindow *window = MainForm->activeModuleWindow();
    state << QStringLiteral("windows %1").arg(MainForm->moduleWindows().size());
    // With no module window active the state is just the navigation bar and the window count,
    // which is enough to notice the first window opening.
    if (!window)
        return state;
    state << window->windowTitle() << QString::number(int(window->windowState()));
    const QWidget *focus = QApplication::focusWidget();
    state << QStringLiteral("focus ") + (focus ? QString::fromLatin1(focus->metaObject()->className()) + focus->objectName() : QString());
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        const QString shown = widgetState(w);
        // The widget's own text is filled in by the last arg() call, so a "%1" inside it cannot be
        // taken for a placeholder.
        state << QStringLiteral("%1 %2 %3,%4 %5x%6 %7%8: %9")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                     .arg(w->x())
                     .arg(w->y())
                     .arg(w->width())
                     .arg(w->height())
                     .arg(w->isEnabled() ? QString() : QStringLiteral("disabled"))
                     .arg(w->hasFocus() ? QStringLiteral(" focus") : QString(), shown);
    }
    // Disabled and hidden actions are listed too, unlike in commandView(), so that a command
    // becoming enabled or visible registers as a change.
    for (const QAction *a : window->findChildren<QAction *>())
        state << QStringLiteral("action %1 %2%3%4")
                     .arg(captionOf(a))
                     .arg(a->isEnabled())
                     .arg(a->isVisible())
                     .arg(a->isChecked());
    return state;
}

// Leaves out zero counts: one dialog and a changed window give "1 dialogs, window changed", and an
// effect with nothing set gives "nothing".
QString CommandEffects::Effect::summary() const
{
    QStringList parts;
    const auto add = [&parts](int n, const char *what) {
        if (n)
            parts << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(what));
    };
    add(dialogs, "dialogs");
    add(messages, "messages");
    add(files, "files");
    add(copied, "copies to the clipboard");
    add(printed, "print jobs");
    add(inserted, "inserts");
    add(updated, "updates");
    add(deleted, "deletes");
    add(opened, "windows or programs opened");
    if (changed)
        parts << QStringLiteral("window changed");
    if (chosenAlready)
        parts << QStringLiteral("chosen already");
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(", "));
}

// Adds another set of totals field by field. A counter added to Counts needs a line here as well,
// or merged totals lose it.
CommandEffects::Counts &CommandEffects::Counts::operator+=(const Counts &other)
{
    commands += other.commands;
    dialogs += other.dialogs;
    messages += other.messages;
    files += other.files;
    printed += other.printed;
    written += other.written;
    opened += other.opened;
    changed += other.changed;
    nothing += other.nothing;
    return *this;
}

// The figures need not add up to the number of commands: one that opens a dialog and changes the
// window is in both groups, and one whose sole effect is chosenAlready is in none, not even "did
// nothing".
QString CommandEffects::Counts::summary() const
{
    return QStringLiteral("%1 commands fired: %2 opened dialogs, %3 showed messages, %4 wrote files or the clipboard, %5 printed, "
                          "%6 wrote the database, %7 opened a window or program, %8 changed the window, %9 did nothing")
        .arg(commands)
        .arg(dialogs)
        .arg(messages)
        .arg(files)
        .arg(printed)
        .arg(written)
        .arg(opened)
        .arg(changed)
        .arg(nothing);
}

// The statements the data layer ran while a command ran, counted by kind; the data layer may
// run them from its background reads.
struct CommandEffects::Statements
{
    // Gates the counters: statements that run while this is false are ignored. The fields are
    // atomic because the observer may be called from another thread than the one that resets and
    // reads them.
    std::atomic<bool> watching = false;
    std::atomic<int> inserted = 0;
    std::atomic<int> updated = 0;
    std::atomic<int> deleted = 0;
};

CommandEffects::CommandEffects()
    : m_statements(std::make_shared<Statements>())
{
    auto printer = std::make_unique<VirtualPrinterSystem>(QList<VirtualPrinterSystem::Printer>{{"Büro", VirtualMargins, {}}},
                                                          "Büro");
    // The plain pointer is taken before ownership moves to setPrinterSystem(), as before() and
    // after() read the job list through it.
    m_printer = printer.get();
    m_previousPrinters = setPrinterSystem(std::move(printer));
    // Every file to write goes into the scratch folder under a name of its own; a file to read
    // is not chosen (the user cancels), the question itself is what the user met.
    m_previousSave = setSaveFileChooser([this](QWidget *, const SaveFileRequest &request) {
        // Counts the questions of the current command and is reset by before(), whereas
        // m_questions below runs on for the object's lifetime and keeps the file names distinct.
        ++m_asked;
        QString suffix = request.defaultSuffix;
        if (suffix.isEmpty())
            suffix = request.filter.section(QStringLiteral("*."), 1, 1).section(u';', 0, 0).section(u'|', 0, 0).section(u')', 0, 0);
        return m_scratch.filePath(QStringLiteral("%1.%2").arg(++m_questions).arg(suffix.isEmpty() ? QStringLiteral("txt") : suffix));
    });
    m_previousOpen = setOpenFileChooser([this](QWidget *, const OpenFileRequest &) {
        ++m_asked;
        return QString();
    });
    // A copy goes to the clipboard, where the user pastes it elsewhere.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &m_clipboard, [this] { ++m_copied; });
    // The observer holds a weak pointer and not this object, so a background statement that
    // arrives during or after destruction either finds the counters gone and returns, or keeps
    // them alive until it has counted.
    const std::weak_ptr<Statements> statements = m_statements;
    Db::setStatementObserver([statements](const QString &sql, const QVariantList &) {
        const std::shared_ptr<Statements> s = statements.lock();
        if (!s || !s->watching)
            return;
        switch (writeOf(sql)) {
        case Write::Insert: ++s->inserted; break;
        case Write::Update: ++s->updated; break;
        case Write::Delete: ++s->deleted; break;
        case Write::None: break;
        }
    });
}

// The choosers installed by the constructor capture this object, so they have to be replaced
// before it goes. The earlier choosers and printer system come back, while the statement observer
// is simply cleared. Objects whose lifetimes nest must therefore end in reverse order.
CommandEffects::~CommandEffects()
{
    Db::setStatementObserver({});
    setSaveFileChooser(m_previousSave);
    setOpenFileChooser(m_previousOpen);
    setPrinterSystem(std::move(m_previousPrinters));
}

void CommandEffects::watch(UserWalk::Options &options, Done done)
{
    options.nodeKind = commandView;
    // The earlier callback is copied out first, because the new one assigned to the same field
    // calls it. It runs ahead of the snapshot, so what it does itself is not charged to the
    // command.
    const auto before = options.beforeAction;
    options.beforeAction = [this, before](const QString &path) {
        if (before)
            before(path);
        this->before();
    };
    const auto after = options.afterAction;
    options.afterAction = [this, after, done](const QString &path, const UserWalk::Outcome &outcome) {
        // The effect is measured before either callback runs, so their own work stays out of it. A
        // command that never fired skips `done` but still reaches the chained callback.
        const Effect effect = this->after(outcome);
        if (outcome.fired && done)
            done(path, outcome, effect);
        if (after)
            after(path, outcome);
    };
}

void CommandEffects::before()
{
    m_state = windowState();
    m_files = filesWritten();
    m_jobs = m_printer->jobs().size();
    m_asked = 0;
    m_copied = 0;
    m_statements->inserted = m_statements->updated = m_statements->deleted = 0;
    // Watching starts last, once the snapshots are taken and the counters are zero.
    m_statements->watching = true;
}

CommandEffects::Effect CommandEffects::after(const UserWalk::Outcome &outcome)
{
    // Watching stops first, so statements run from here on, while the state is read again, are not
    // counted.
    m_statements->watching = false;
    Effect effect;
    effect.dialogs = outcome.dialogs + m_asked;
    effect.messages = outcome.messages;
    effect.copied = m_copied;
    const QHash<QString, QString> files = filesWritten();
    // Walks the files that exist now. A new file has no earlier entry, so its value is compared
    // with an empty string and counts as written; a file that was deleted is not visited and does
    // not count.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        effect.files += m_files.value(it.key()) != it.value() ? 1 : 0;
    effect.printed = int(m_printer->jobs().size() - m_jobs);
    effect.inserted = m_statements->inserted;
    effect.updated = m_statements->updated;
    effect.deleted = m_statements->deleted;
    effect.opened = outcome.windowsOpened + outcome.linksOpened;
    // The window is read again only if the walk reported neither a switch nor growth, since either
    // one already settles the answer.
    effect.changed = outcome.switched || outcome.grown || windowState() != m_state;
    effect.chosenAlready = outcome.chosenAlready;
    // A command that did not fire still yields its effect but leaves the totals alone.
    if (!outcome.fired)
        return effect;
    ++m_counts.commands;
    // The totals count commands, not events: a command that showed three messages adds 1 to
    // messages. A file and a clipboard copy share one total, as do the three kinds of database
    // write.
    m_counts.dialogs += effect.dialogs ? 1 : 0;
    m_counts.messages += effect.messages ? 1 : 0;
    m_counts.files += effect.files || effect.copied ? 1 : 0;
    m_counts.printed += effect.printed ? 1 : 0;
    m_counts.written += effect.inserted || effect.updated || effect.deleted ? 1 : 0;
    m_counts.opened += effect.opened ? 1 : 0;
    m_counts.changed += effect.changed ? 1 : 0;
    m_counts.nothing += effect.any() ? 0 : 1;
    return effect;
}

// Takes a fresh listing on each call; before() keeps one and after() compares it with the next.
QHash<QString, QString> CommandEffects::filesWritten() const
{
    QHash<QString, QString> files;
    addFiles(m_scratch.path(), files);
    // The site's folder, where the program keeps its views, exports and printer choices.
    addFiles(QDir::currentPath(), files);
    return files;
}
