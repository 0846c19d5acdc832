// The steps the module-window tests take as a user does: a window found and opened through its
// navigation item, ended in each way a user ends it, its lists sorted, searched and typed into.

#pragma once

#include "AgrDatDialog.h"
#include "CachedDataset.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "FieldChecks.h"
#include "GridTyping.h"
#include "GridWidths.h"
#include "ModalDialogs.h"
#include "NumberChecks.h"
#include "ListGrid.h"
#include "MainVexaProf.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "ModuleWindowOpener.h"
#include "ModuleRegistry.h"
#include "ModuleRights.h"
#include "ModuleWindow.h"
#include "Modules.h"
#include "NavigationBar.h"
#include "NavigationItems.h"
#include "SearchText.h"
#include "ServerOutage.h"
#include "StatementPlans.h"
#include "StartConfig.h"
#include "TaskTab.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "VariantKind.h"
#include "VarVexaProf.h"
#include "VexaApplication.h"
#include "VexaProf.h"
#include "WalGenDialog.h"
#include "WalStatDialog.h"
#include <QClipboard>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QDir>
#include <QDialog>
#include <QHeaderView>
#include <QSemaphore>
#include <QTableView>
#include <QTreeView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionComplex>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace ModuleWindowSteps {


struct NavPlace
{
    int group = -1;
    QString item;
};

// What the navigation bar offers at the moment its window is first shown: the items not
// hidden, by name.
class FirstShowWatcher : public QObject
{
public:
    QStringList offered;
    bool shown = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !shown && watched == MainForm) {
            shown = true;
            for (const NavGroup &g : navigationGroups())
                for (const NavItem &item : g.items)
                    if (!MainForm->navigation()->item(item.name)->isHidden())
                        offered << item.name;
        }
        return false;
    }
};

inline NavPlace navigationPlaceOf(int modul)
{
    const QList<NavGroup> &groups = navigationGroups();
    for (int g = 0; g < groups.size(); ++g)
        for (const NavItem &item : groups[g].items)
            if (item.module == modul)
                return {g, item.name};
    return {};
}


// Opens the module's window as a click on its navigation item does.
inline ModuleWindow *openFromNavigation(int modul)
{
    const NavPlace place = navigationPlaceOf(modul);
    MainForm->navigation()->groups()->setCurrentIndex(place.group);
    QTest::mouseClick(MainForm->navigation()->item(place.item), Qt::LeftButton);
    QCoreApplication::processEvents();
    return MainForm->activeModuleWindow();
}

// A window whose reads are done, at the size it has in the main window.
inline ModuleWindow *openFilled(int modul)
{
    ModuleWindow *window = openFromNavigation(modul);
    if (!backgroundReadsEnded())
        qWarning("a background read of module %d did not end", modul);
    QCoreApplication::processEvents();
    return window;
}

inline void closeAllFromNavigation()
{
    QTest::mouseClick(MainForm->navigation()->item("G1_1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Holds every thread the windows read on, so that what a window leaves to the background is
// still being read. The reads go on once the test's own event loop has turned a few times: a
// window that waits for them without letting its event loop turn would wait for ever, and
// gets them back only after a long while, which froze() then tells.
class ReadThreadsHeld
{
public:
    ReadThreadsHeld() : m_count(BackgroundReads::threads().maxThreadCount())
    {
        for (int i = 0; i < m_count; ++i)
            BackgroundReads::threads().start([this] {
                m_holding.release();
                m_gate.acquire();
                m_left.release();
            });
        m_holding.acquire(m_count);
    }
    ~ReadThreadsHeld()
    {
        open();
        if (m_watchdog.joinable())
            m_watchdog.join();
        m_left.acquire(m_count);
    }
    ReadThreadsHeld(const ReadThreadsHeld &) = delete;
    ReadThreadsHeld &operator=(const ReadThreadsHeld &) = delete;

    void releaseWhenTurned(int turns)
    {
        QObject::connect(&m_turns, &QTimer::timeout, [this, turns] {
            if (++m_turned >= turns)
                open();
        });
        m_turns.start(10);
        m_watchdog = std::thread([this] {
            if (!m_opened.tryAcquire(1, 30000) && !m_open.exchange(true)) {
                m_froze = true;
                m_gate.release(m_count);
            }
        });
    }
    bool froze() const { return m_froze; }

private:
    void open()
    {
        if (!m_open.exchange(true)) {
            m_gate.release(m_count);
            m_opened.release();
        }
    }

    const int m_count;
    QSemaphore m_holding;
    QSemaphore m_gate;
    QSemaphore m_left;
    QSemaphore m_opened;
    std::atomic<bool> m_open = false;
    std::atomic<bool> m_froze = false;
    QTimer m_turns;
    int m_turned = 0;
    std::thread m_watchdog;
};

// The lists of a window a user can sort by a header click, with the column clicked: the first
// one shown that sorts.
inline QList<QPair<QTableView *, int>> sortableLists(QWidget *window)
{
    QList<QPair<QTableView *, int>> lists;
    for (QTableView *view : window->findChildren<QTableView *>()) {
        if (!view->isVisible() || !view->horizontalHeader()->isVisible() || !view->model())
            continue;
        const auto *grid = qobject_cast<ListGrid *>(view);
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c) && view->columnWidth(c) > 0
                && (!grid || grid->column(c).sort != SortStyle::None)) {
                lists << qMakePair(view, c);
                break;
            }
    }
    return lists;
}

// A click on the header cell of a column, in the header's lowest row.
inline void clickHeader(QTableView *view, int column)
{
    QHeaderView *header = view->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() - 4);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Whether a list's rows stand in the order of its sort keys, all of them read.
inline bool sortedWhole(ListGrid &grid)
{
    if (!grid.rows().isComplete() || grid.sortOrder().isEmpty())
        return false;
    QList<GridRow> rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << grid.rows().gridRow(r);
    QList<GridRow> sorted = rows;
    ListGridModel::sortRows(sorted, grid.rows().columns(), grid.sortOrder(), FmtSettings);
    for (int r = 0; r < rows.size(); ++r)
        for (const SortKey &k : grid.sortOrder())
            if (rows[r].cells.value(k.column) != sorted[r].cells.value(k.column))
                return false;
    return true;
}

// The ways a user ends a window or dialog of the navigation.
enum class Ende { Beenden, Schliessknopf, Systemmenue, StrgF4, AlleFenster, Programm };

inline QString endeName(Ende ende)
{
    switch (ende) {
    case Ende::Beenden: return QStringLiteral("its own Beenden");
    case Ende::Schliessknopf: return QStringLiteral("its close button");
    case Ende::Systemmenue: return QStringLiteral("its window menu");
    case Ende::StrgF4: return QStringLiteral("Ctrl+F4");
    case Ende::AlleFenster: return QStringLiteral("Alle Fenster schliessen");
    case Ende::Programm: return QStringLiteral("ending the program");
    }
    return {};
}

inline QString plain(const QString &text)
{
    return QString(text).remove(u'&').trimmed();
}

inline QAction *actionNamed(const QList<QAction *> &menus, const QString &menuTitle, const QString &item)
{
    for (QAction *menu : menus)
        if (menu->menu() && (menuTitle.isEmpty() || plain(menu->text()) == menuTitle))
            for (QAction *a : menu->menu()->actions())
                if (plain(a->text()) == item)
                    return a;
    return nullptr;
}

// The main window's own "Datei" menu, whatever a maximised window shows in its place.
inline QAction *programmBeenden()
{
    QList<QAction *> own;
    for (QMenu *menu : MainForm->menuBar()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        own << menu->menuAction();
    return actionNamed(own, QStringLiteral("Datei"), QStringLiteral("Beenden"));
}

// The close button of a window: in the menu bar while it is maximised, else on its frame.
inline bool clickCloseButton(QMdiSubWindow *sub)
{
    QWidget *controls = MainForm->menuBar()->cornerWidget(Qt::TopRightCorner);
    if (!sub->isMaximized() || !controls || !controls->isVisible())
        return sub->close() || true;
    QStyleOptionComplex option;
    option.initFrom(controls);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QRect button = controls->style()->subControlRect(QStyle::CC_MdiControls, &option,
                                                          QStyle::SC_MdiCloseButton, controls);
    QTest::mouseClick(controls, Qt::LeftButton, {}, button.isValid() ? button.center()
                                                                        : QPoint(controls->width() - 6, controls->height() / 2));
    return true;
}

inline QAction *systemClose(QMdiSubWindow *sub)
{
    if (!sub->systemMenu())
        return nullptr;
    for (QAction *a : sub->systemMenu()->actions())
        if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
            return a;
    return nullptr;
}

// Ends the module window as `ende` does; false when the window does not offer that way.
inline bool endWindow(ModuleWindow *window, Ende ende)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    switch (ende) {
    case Ende::Beenden:
        if (QAction *beenden = actionNamed(window->menuBar()->actions(), QStringLiteral("Datei"), QStringLiteral("Beenden"))) {
            beenden->trigger();
            return true;
        }
        return false;
    case Ende::Schliessknopf:
        return clickCloseButton(sub);
    case Ende::Systemmenue:
        if (QAction *close = systemClose(sub)) {
            close->trigger();
            return true;
        }
        return false;
    case Ende::StrgF4:
        if (!systemClose(sub))
            return false;
        // The user works in the window: a click there gives it the focus where it took none.
        if (!sub->isAncestorOf(QApplication::focusWidget()))
            sub->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        return true;
    case Ende::AlleFenster:
        closeAllFromNavigation();
        return true;
    case Ende::Programm:
        programmBeenden()->trigger();
        return true;
    }
    return false;
}

// Ends a module's dialog as `ende` does: its "Beenden" (or "Abbrechen" where it has none),
// or the close button of its frame. False when it offers no such way.
inline bool endDialog(QDialog *dialog, Ende ende)
{
    if (ende == Ende::Schliessknopf)
        return dialog->close() || true;
    if (ende != Ende::Beenden)
        return false;
    for (const QString &caption : {QStringLiteral("Beenden"), QStringLiteral("Abbrechen")})
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (plain(button->text()) == caption && button->isVisible() && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
    return false;
}

// What the main menu lacks: each of the main window's own menus, "Datei" with "Beenden",
// and no menu of a window that is gone.
inline QStringList menuGaps()
{
    QStringList gaps;
    QStringList titles;
    for (QAction *a : MainForm->menuBar()->actions()) {
        if (!a->menu())
            gaps << "an entry without menu: " + a->text();
        else if (a->isVisible())
            titles << plain(a->text());
    }
    for (const QString &own : {"Datei", "Extras", "Fenster", "Hilfe"})
        if (!titles.contains(own))
            gaps << "no " + own + " in " + titles.join(u' ');
    if (!actionNamed(MainForm->menuBar()->actions(), QStringLiteral("Datei"), QStringLiteral("Beenden")))
        gaps << QStringLiteral("no Datei / Beenden");
    return gaps;
}

// The windows the "Fenster" menu ticks as it opens.
inline QStringList tickedWindows()
{
    QMenu *fenster = nullptr;
    for (QAction *a : MainForm->menuBar()->actions())
        if (a->menu() && plain(a->text()) == QLatin1String("Fenster"))
            fenster = a->menu();
    if (!fenster)
        return {QStringLiteral("no Fenster menu")};
    emit fenster->aboutToShow();
    QStringList ticked;
    for (QAction *a : fenster->actions())
        if (a->isChecked())
            ticked << a->text();
    return ticked;
}

// The texts a user may search for that a search must take as they stand: one longer than
// any column searched, the engine's wildcards, its escape character and a quote.
inline QStringList awkwardTexts()
{
    return {QString(250, u'X'), QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("\\"), QStringLiteral("'")};
}

// The commands of a window that search or set a filter text, by caption (menus, tool bars,
// buttons), each once, to be run from the event loop as a click is.
inline QList<std::function<void()>> searchCommands(QWidget *window)
{
    static const QRegularExpression searches(QStringLiteral(R"(\bsuchen\b|filtertext)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList seen;
    QList<std::function<void()>> commands;
    for (QAction *a : window->findChildren<QAction *>()) {
        const QString caption = plain(a->text());
        if (!a->menu() && a->isEnabled() && searches.match(caption).hasMatch() && !seen.contains(caption)) {
            seen << caption;
            commands << [a = QPointer<QAction>(a)] { QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection); };
        }
    }
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const QString caption = plain(b->text().isEmpty() ? b->toolTip() : b->text());
        if (b->isEnabled() && searches.match(caption).hasMatch() && !seen.contains(caption)) {
            seen << caption;
            commands << [b = QPointer<QAbstractButton>(b)] {
                QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
            };
        }
    }
    return commands;
}

// Runs a command; the first field of each dialog it opens gets `text` typed and Return, as
// a user starts a search, and the dialog is closed after that.
inline void typeIntoDialogsOf(const std::function<void()> &command, const QString &text)
{
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&text] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog->property("typedInto").toBool()) {
            dialog->reject();
            return;
        }
        dialog->setProperty("typedInto", true);
        for (QLineEdit *field : dialog->findChildren<QLineEdit *>())
            if (field->isVisible() && field->isEnabled() && !field->isReadOnly()) {
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, text);
                QTest::keyClick(field, Qt::Key_Return);
                return;
            }
    });
    typist.start(20);
    command();
    QTest::qWait(100);
}

// What the rows of a statement are with each search text in it replaced by `text`.
inline DbRows rowsWith(Db &db, const QString &sql, QVariantList params, const QString &text)
{
    for (QVariant &v : params)
        if (v.metaType() == QMetaType::fromType<SearchText>())
            v = QVariant::fromValue(v.value<SearchText>().withText(text));
    return db.rows(sql, params);
}

inline QStringList valuesOf(const DbRows &rows)
{
    QStringList out;
    for (const DbRow &r : rows) {
        QStringList cells;
        for (const QVariant &v : r.values())
            cells << v.toString();
        out << cells.join(u'|');
    }
    return out;
}

// The width a view needs to show a column's widest cell whole.
inline int widestCell(const QAbstractItemView *view, int column)
{
    return view->sizeHintForColumn(column);
}

// The cells of the list a user types text into (not numbers, dates or check boxes): their
// first editable row, one per column.
inline QList<QModelIndex> typedTextCells(const ListGrid &grid)
{
    QList<QModelIndex> cells;
    if (grid.editTriggers() == QAbstractItemView::NoEditTriggers)
        return cells;
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        const GridColumn &column = grid.column(c);
        if (grid.isColumnHidden(c) || column.kind != CellKind::Text || column.range || column.dates)
            continue;
        for (int r = 0; r < grid.rowCount(); ++r)
            if (!grid.isRowHidden(r) && (grid.model()->index(r, c).flags() & Qt::ItemIsEditable)) {
                cells << grid.model()->index(r, c);
                break;
            }
    }
    return cells;
}

// The cell Return goes on to, as a user reads the list: the next one to the right that takes
// typing, else the first of a row below.
inline QModelIndex nextCellToType(const ListGrid &grid, const QModelIndex &from)
{
    for (int r = from.row(), c = from.column() + 1; r < grid.rowCount(); ++r, c = 0)
        for (; c < grid.model()->columnCount(); ++c) {
            const QModelIndex cell = grid.model()->index(r, c);
            if (!grid.isColumnHidden(c) && !grid.isRowHidden(r) && grid.column(c).kind == CellKind::Text
                && (cell.flags() & Qt::ItemIsEditable))
                return cell;
        }
    return {};
}

// The views a user turns to in a window: as it opens, each page of its stacked panels, and
// the nodes of its trees down to the second level, their branches opened, of a long row of
// like nodes (the types, the buildings) the first few.
inline QList<std::function<void()>> viewsOf(QWidget *window)
{
    QList<std::function<void()>> views{[] {}};
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>())
        for (int page = 0; page < stack->count(); ++page)
            views << [stack = QPointer<QStackedWidget>(stack), page] {
                if (stack)
                    stack->setCurrentIndex(page);
            };
    for (QTreeWidget *tree : window->findChildren<QTreeWidget *>()) {
        if (!tree->isVisible())
            continue;
        // A node by its place, found when it is chosen: a choice may build the tree anew.
        QList<QList<int>> places;
        const std::function<void(QTreeWidgetItem *, const QList<int> &)> collect = [&](QTreeWidgetItem *node,
                                                                                       const QList<int> &place) {
            places << place;
            if (place.size() == 3)
                return;
            // Opened as a user opens it: a branch may read its nodes only then.
            node->setExpanded(true);
            QCoreApplication::processEvents();
            const int shown = node->childCount() > 8 ? 3 : node->childCount();
            for (int i = 0; i < shown; ++i)
                collect(node->child(i), place + QList<int>{i});
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            collect(tree->topLevelItem(i), {i});
        for (const QList<int> &place : std::as_const(places))
            views << [tree = QPointer<QTreeWidget>(tree), place] {
                QTreeWidgetItem *node = tree ? tree->topLevelItem(place.first()) : nullptr;
                for (qsizetype i = 1; node && i < place.size(); ++i)
                    node = node->child(place[i]);
                if (node)
                    tree->setCurrentItem(node);
            };
    }
    return views;
}

} // namespace ModuleWindowSteps
