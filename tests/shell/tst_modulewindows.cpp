// Opens every module that the navigation offers, on a fresh copy of the demo site, as a
// user's click does. A module joins this test by registering its window.

#include "DokUbDialog.h"
#include "ModuleWindowSteps.h"
#include "TestMain.h"
#include "AgrAusDialog.h"
#include "AgrFilDialog.h"
#include "AgrTabDialog.h"
#include "LifeRecordTab.h"
#include "FileAnswers.h"
#include "XlsxReader.h"

#include <QSplitter>

using namespace ModuleWindowSteps;

class TestModuleWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void navigationIsWholeWhenFirstShown();
    void listsShowTheirNamesWhole_data();
    void listsShowTheirNamesWhole();
    void documentOverviewShowsPathsWithinTheScreen();
    void treePanelsKeepTheirShare_data();
    void treePanelsKeepTheirShare();
    void equipmentDialogsShowWhatTheyHold();
    void gridExportsWriteEveryShownColumn_data();
    void gridExportsWriteEveryShownColumn();
    void listsSettleOnceFilled_data();
    void listsSettleOnceFilled();
    void storedColumnWidthsStayTheUsers_data();
    void storedColumnWidthsStayTheUsers();
    void listNumbersShowWhatIsStored_data();
    void listNumbersShowWhatIsStored();
    void everyModuleOpens_data();
    void everyModuleOpens();
    void fieldsFollowTheSharedRules_data();
    void fieldsFollowTheSharedRules();
    void listCellsKeepTheirLengthAndReturnMovesOn_data();
    void listCellsKeepTheirLengthAndReturnMovesOn();
    void moduleDialogsShowTheirNamesWhole_data();
    void moduleDialogsShowTheirNamesWhole();
    void generationDialogShowsTheDepartments();
    void secondPathsKeepTheRight_data();
    void secondPathsKeepTheRight();
    void failedReadsSayTheyRead_data();
    void failedReadsSayTheyRead();
    void equipmentWindowShowsTheGeneratedDates();
    void requestsWhileTheRestIsReadKeepWindowsAnswering();
    void stockListSortedWhileItsRestIsRead();
    void mainWindowWholeAfterEveryEnd_data();
    void mainWindowWholeAfterEveryEnd();
    void searchesTakeAnyText_data();
    void searchesTakeAnyText();
    void cleanupTestCase();

private:
    QTemporaryDir m_site;
    QString m_previousFolder;
    QString m_title;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<ProgramStart> m_start;
    FirstShowWatcher m_firstShow;
};

void TestModuleWindows::initTestCase()
{
    registerModules();
    const QString database = m_site.filePath("vexa.fdb");
    QVERIFY(QFile::copy(QStringLiteral(VEXA_DEMO_DB), database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    QDir(m_site.path()).mkpath("USER");
    QFile config(startConfigPath(m_site.path(), "PfadDB.CFG"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write((database + "\n" + m_site.path() + "\n").toUtf8());
    config.close();

    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_site.path());
    m_messages = std::make_unique<MessageRecorder>();
    m_start = std::make_unique<ProgramStart>(QStringList{});
    QVERIFY(m_start->createInstances());
    MainForm->installEventFilter(&m_firstShow);
    m_start->finish();
    MainForm->removeEventFilter(&m_firstShow);
    // The start step logs the built-in user in; then every module is granted, and login
    // mode shows the administrator's items too.
    QTRY_COMPARE(AktBenId, 1);
    for (int n = 1; n <= ModuleCount; ++n)
        MenTab[n].MenRo = MenTab[n].MenRw = true;
    LoginModus = true;
    MainForm->navigation()->applyVisibility(navigationVisibility(true));
    // A small office screen.
    MainForm->showNormal();
    MainForm->resize(1280, 800);
    m_title = MainForm->windowTitle();
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->texts().join("\n")));
}

// The demo's user may use every module: the main window appears with all of them in its
// navigation bar, not with "Alle Fenster schliessen" alone until the rights are read.
void TestModuleWindows::navigationIsWholeWhenFirstShown()
{
    QVERIFY(m_firstShow.shown);
    QStringList expected;
    const QHash<QString, bool> visible = navigationVisibility(false);
    for (const NavGroup &g : navigationGroups())
        for (const NavItem &item : g.items)
            if (visible.value(item.name))
                expected << item.name;
    QVERIFY(expected.contains("G1_4") && expected.contains("G1_10"));
    QCOMPARE(m_firstShow.offered, expected);
}

// At 1280 x 800 the dashboard's lists and the document overview need no sideways scrolling
// and hold their dates, staff, file names and owners whole within the widths their layout gives. (The lists whose column widths the user
// keeps show his widths: storedColumnWidthsStayTheUsers.)
void TestModuleWindows::listsShowTheirNamesWhole_data()
{
    QTest::addColumn<int>("modul");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("columns");
    QTest::newRow("dashboard faults") << 25 << "SgStoe" << QStringList{} << QList<int>{};
    QTest::newRow("dashboard watched orders") << 25 << "SgWal" << QStringList{} << QList<int>{};
    QTest::newRow("document overview") << 28 << "Sg" << QStringList{} << QList<int>{TDokUbDlg::ColName, TDokUbDlg::ColBez,
        TDokUbDlg::ColRef, TDokUbDlg::ColKind, TDokUbDlg::ColTyp, TDokUbDlg::ColOwner, TDokUbDlg::ColMsr};
}

void TestModuleWindows::listsShowTheirNamesWhole()
{
    QFETCH(int, modul);
    QFETCH(QString, list);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, columns);
    ModuleWindow *window = openFilled(modul);
    QVERIFY(window);
    auto *grid = window->findChild<ListGrid *>(list);
    QVERIFY(grid);
    QVERIFY(grid->rowCount() > 0);
    for (const QString &key : names) {
        QVERIFY2(grid->columnOfKey(key) >= 0, qPrintable(key));
        columns << grid->columnOfKey(key);
    }
    QTest::qWait(50);
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    for (int c : columns)
        for (const QModelIndex &row : FieldChecks::rowsInView(grid))
            QVERIFY2(FieldChecks::shownWhole(grid, row.siblingAtColumn(c)),
                     qPrintable(QString("%1: \"%2\" in %3 px").arg(grid->headerText(0, c), row.siblingAtColumn(c).data().toString()).arg(grid->columnWidth(c))));
    closeAllFromNavigation();
}

// A path holds no blank to wrap at: at 1280 x 800 the document overview wraps it at its
// folders and shows it whole, with every column its layout gives in view.
void TestModuleWindows::documentOverviewShowsPathsWithinTheScreen()
{
    auto *window = qobject_cast<TDokUbDlg *>(openFilled(28));
    QVERIFY(window);
    window->MnuPfad->trigger();
    QTest::qWait(50);
    ListGrid *grid = window->Sg;
    QVERIFY(grid->text(0, TDokUbDlg::ColName).contains(u'/'));
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    QCOMPARE(grid->columnWidth(TDokUbDlg::ColLink), 50);
    QCOMPARE(grid->columnWidth(TDokUbDlg::ColAendern), 90);
    QCOMPARE(grid->columnWidth(TDokUbDlg::ColWartung), 0);
    for (int c = TDokUbDlg::ColPath; c <= TDokUbDlg::ColSource; ++c)
        QVERIFY(grid->isColumnHidden(c));
    const int msr = grid->columnViewportPosition(TDokUbDlg::ColMsr) + grid->columnWidth(TDokUbDlg::ColMsr);
    QVERIFY2(msr <= grid->viewport()->width(), qPrintable(QString("%1 of %2 px").arg(msr).arg(grid->viewport()->width())));
    for (const QModelIndex &row : FieldChecks::rowsInView(grid))
        for (const int c : {TDokUbDlg::ColName, TDokUbDlg::ColBez, TDokUbDlg::ColRef, TDokUbDlg::ColOwner})
            QVERIFY2(FieldChecks::shownWhole(grid, row.siblingAtColumn(c)), qPrintable(row.siblingAtColumn(c).data().toString()));
    window->MnuPfad->trigger();
    closeAllFromNavigation();
}

namespace {

// Opens every node down to `levels` levels below the top, as the user's clicks do, each
// level after the one above has read its children.
void expandLevels(QTreeWidget *tree, int levels)
{
    QList<QTreeWidgetItem *> level;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        level << tree->topLevelItem(i);
    for (int depth = 0; depth < levels && !level.isEmpty(); ++depth) {
        QList<QTreeWidgetItem *> below;
        for (QTreeWidgetItem *item : std::as_const(level)) {
            item->setExpanded(true);
            QCoreApplication::processEvents();
            for (int i = 0; i < item->childCount(); ++i)
                below << item->child(i);
        }
        level = below;
    }
    QCoreApplication::processEvents();
}

void openPath(QTreeWidget *tree, const QStringList &path)
{
    QTreeWidgetItem *item = nullptr;
    for (const QString &caption : path) {
        QTreeWidgetItem *next = nullptr;
        const int count = item ? item->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *child = item ? item->child(i) : tree->topLevelItem(i);
            if (child->text(0).startsWith(caption))
                next = child;
        }
        QVERIFY2(next, qPrintable(caption));
        item = next;
        item->setExpanded(true);
        QCoreApplication::processEvents();
    }
}

void saveFromToolBar(QWidget *window)
{
    for (QToolButton *button : window->findChildren<QToolButton *>())
        if (button->toolTip() == QLatin1String("Daten sichern") && button->isVisible() && button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            return;
        }
}

// The handle dragged by `dx` pixels with the mouse.
void dragSplitter(QSplitter *splitter, int dx)
{
    QSplitterHandle *handle = splitter->handle(1);
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + QPoint(dx / 2, 0));
    QTest::mouseMove(handle, from + QPoint(dx, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(dx, 0));
    QCoreApplication::processEvents();
}

} // namespace

void TestModuleWindows::treePanelsKeepTheirShare_data()
{
    QTest::addColumn<int>("modul");
    QTest::addColumn<QStringList>("path");
    const QStringList longNames{"Gesamtanlage", "Haus C Verwaltung, Labor und Küche", "Brandschutz",
                                "Brandmeldeanlage Verwaltung und Labor"};
    for (int modul : ModuleRegistry::instance().modules())
        if (!ModuleRegistry::instance().hasDialog(modul))
            QTest::addRow("module %d", modul) << modul << (modul == 11 ? longNames : QStringList());
}

// A window with a tree beside its pages gives the tree panel its share of the window at
// 1280 x 800 and keeps it: opening branches with long captions and saving neither widen nor
// narrow it, a caption wider than the panel is whole within the tree and scrolls sideways, and
// the width the user drags the splitter to stays through the same steps.
void TestModuleWindows::treePanelsKeepTheirShare()
{
    QFETCH(int, modul);
    QFETCH(QStringList, path);
    // A window without a share of its own starts with the program's, not the one dragged in the
    // window before.
    TreeFaktor = 0.35;
    ModuleWindow *window = openFilled(modul);
    QVERIFY(window);
    auto *splitter = window->findChild<QSplitter *>(QStringLiteral("Splitter1"));
    QWidget *panel = splitter ? splitter->widget(0) : nullptr;
    if (!panel || panel->objectName() != QLatin1String("PTree")) {
        closeAllFromNavigation();
        return;
    }
    auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("TV1"));
    QVERIFY(tree);
    const auto share = [window] { return int(TreeFaktor * window->width()); };
    const auto keepsWidth = [&](int expected, const char *step) {
        QTest::qWait(50);
        QVERIFY2(std::abs(panel->width() - expected) <= 2,
                 qPrintable(QString("%1: %2 px, not %3 of %4").arg(step).arg(panel->width()).arg(expected).arg(window->width())));
    };
    keepsWidth(share(), "opened");
    const int opened = panel->width();

    expandLevels(tree, 3);
    openPath(tree, path);
    keepsWidth(opened, "branches opened");
    // Each record's page shows beside the tree at the tree's share, for the nodes a user sees
    // in the opened branches. A node is found again by its place for each choice: a choice may
    // read a branch anew.
    const auto shownNode = [tree](int place) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::NotHidden); *it; ++it) {
            bool shown = true;
            for (QTreeWidgetItem *up = (*it)->parent(); up && shown; up = up->parent())
                shown = up->isExpanded();
            if (shown && place-- == 0)
                return *it;
        }
        return nullptr;
    };
    for (int place = 0; place < 40; ++place) {
        QTreeWidgetItem *node = shownNode(place);
        if (!node)
            break;
        const QString caption = node->text(0);
        tree->setCurrentItem(node);
        QCoreApplication::processEvents();
        keepsWidth(opened, qPrintable(QStringLiteral("\"%1\" chosen").arg(caption)));
    }
    QTest::qWait(50);
    QVERIFY2(tree->header()->sectionSize(0) >= widestCell(tree, 0),
             qPrintable(QString("%1 of %2 px").arg(tree->header()->sectionSize(0)).arg(widestCell(tree, 0))));
    if (widestCell(tree, 0) > tree->viewport()->width())
        QVERIFY(tree->horizontalScrollBar()->maximum() > 0);
    saveFromToolBar(window);
    keepsWidth(opened, "saved");

    dragSplitter(splitter, -80);
    const int dragged = panel->width();
    QVERIFY2(dragged < opened - 40, qPrintable(QString("%1 after %2 px").arg(dragged).arg(opened)));
    expandLevels(tree, 4);
    saveFromToolBar(window);
    keepsWidth(dragged, "dragged and saved");
    MainForm->resize(1440, 800);
    QCoreApplication::processEvents();
    keepsWidth(share(), "window widened");
    MainForm->resize(1280, 800);
    QCoreApplication::processEvents();
    keepsWidth(dragged, "window narrowed again");
    closeAllFromNavigation();
}

namespace {

using Command = std::pair<QString, std::function<void()>>;

// The commands of a window that say they write to Excel: its buttons and its menu entries.
QList<Command> exportCommands(QWidget *window)
{
    const QRegularExpression says(QStringLiteral("export|excel"), QRegularExpression::CaseInsensitiveOption);
    QList<Command> commands;
    for (QToolButton *button : window->findChildren<QToolButton *>())
        if (!button->defaultAction() && button->isEnabled() && says.match(button->toolTip() + button->text()).hasMatch())
            commands << Command{button->toolTip(), [button] { button->click(); }};
    for (QAction *action : window->findChildren<QAction *>())
        if (action->isEnabled() && !action->isCheckable() && !action->menu() && says.match(action->text()).hasMatch())
            commands << Command{action->text(), [action] { action->trigger(); }};
    return commands;
}

QString cellName(int column, int row)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// The column (from 0) and row (from 1) of a cell name.
std::pair<int, int> cellAt(const QString &name)
{
    int column = 0;
    int i = 0;
    for (; i < name.size() && name[i].isLetter(); ++i)
        column = column * 26 + (name[i].unicode() - 'A' + 1);
    return {column - 1, name.mid(i).toInt()};
}

// Whether a cell lies in a merged range behind its first cell, which shows the range's text.
bool behindMerge(const QStringList &merges, int column, int row)
{
    for (const QString &merge : merges) {
        const auto [left, top] = cellAt(merge.section(u':', 0, 0));
        const auto [right, bottom] = cellAt(merge.section(u':', 1, 1));
        if (column >= left && column <= right && row >= top && row <= bottom && (column != left || row != top))
            return true;
    }
    return false;
}

QList<int> shownRows(const ListGrid &grid)
{
    QList<int> rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (!grid.isRowHidden(r))
            rows << r;
    return rows;
}

// The list of the window that a sheet holds: the one whose texts in its first shown rows it
// holds (none: a workbook the window builds from its own figures).
ListGrid *exportedGrid(QWidget *window, const ReadSheet &sheet)
{
    const QStringList written = sheet.values.values();
    for (ListGrid *grid : window->findChildren<ListGrid *>()) {
        QStringList texts;
        for (int row : shownRows(*grid).mid(0, 10))
            for (int c = 0; c < grid->rows().columnCount(); ++c) {
                // Texts go into the sheet as they stand; numbers and dates as values.
                const GridColumn &column = grid->column(c);
                const QVariant value = grid->value(row, c);
                if (!grid->isColumnHidden(c) && column.kind == CellKind::Text && column.sort != SortStyle::Number
                    && column.sort != SortStyle::Date && value.typeId() == QMetaType::QString && !value.toString().isEmpty())
                    texts << value.toString();
            }
        if (!texts.isEmpty() && std::all_of(texts.begin(), texts.end(), [&](const QString &t) { return written.contains(t); }))
            return grid;
    }
    return nullptr;
}

// Fires an export command with a file chosen for it; where the workbook holds one of the
// window's lists, it holds it as shown: every column the user sees, in its order under its
// caption, each image as the words it stands for. Tells whether it held a list.
bool sheetHoldsItsList(QWidget *window, const QString &name, const std::function<void()> &command)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Export.xlsx"));
    {
        FileAnswers answer({file});
        opens<QDialog>(command);
        QCoreApplication::processEvents();
    }
    if (!QFileInfo::exists(file))
        return false;
    const ReadSheet sheet = readSheet(file);
    ListGrid *grid = exportedGrid(window, sheet);
    if (!grid)
        return false;
    QList<int> columns;
    for (int c = 0; c < grid->rows().columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            columns << c;
    int headerRow = 0;
    int headerRows = 0;
    for (int r = grid->headerRowCount() - 1; r >= 0; --r)
        if (grid->header().rowHeight(r) > 0) {
            headerRow = r;
            ++headerRows;
        }
    for (const QString &cell : sheet.cells)
        if (cellAt(cell).first >= columns.size()) {
            qWarning("%s: %s beyond %lld columns", qPrintable(name), qPrintable(cell), qint64(columns.size()));
            QTest::qFail("a column more than the list shows", __FILE__, __LINE__);
            return true;
        }
    for (int i = 0; i < columns.size(); ++i) {
        const QString caption = grid->headerText(headerRow, columns[i]);
        const QString at = cellName(i, 1);
        if (!caption.isEmpty() && !behindMerge(sheet.merges, i, 1) && sheet.values.value(at) != caption) {
            qWarning("%s: %s holds \"%s\", not \"%s\"", qPrintable(name), qPrintable(at),
                     qPrintable(sheet.values.value(at)), qPrintable(caption));
            QTest::qFail("a column out of its place", __FILE__, __LINE__);
            return true;
        }
    }
    const QList<int> rows = shownRows(*grid);
    for (int k = 0; k < std::min<int>(int(rows.size()), 30); ++k)
        for (int i = 0; i < columns.size(); ++i) {
            const QString at = cellName(i, headerRows + k + 1);
            if (grid->column(columns[i]).kind == CellKind::Image
                && !grid->model()->index(rows[k], columns[i]).data(Qt::DecorationRole).isNull()
                && sheet.values.value(at).isEmpty()) {
                qWarning("%s: no words for the image of %s", qPrintable(name), qPrintable(at));
                QTest::qFail("an image without its words", __FILE__, __LINE__);
                return true;
            }
        }
    return true;
}

} // namespace

void TestModuleWindows::gridExportsWriteEveryShownColumn_data()
{
    listsSettleOnceFilled_data();
}

// Every export a window's commands offer that writes one of its lists writes it as shown:
// every column the user sees, in its order under its caption, an image as the words it stands
// for ("Typ" of the task overview: the kind or the deadline light).
void TestModuleWindows::gridExportsWriteEveryShownColumn()
{
    QFETCH(int, modul);
    ModuleWindow *window = openFilled(modul);
    QVERIFY(window);
    for (const auto &[name, command] : exportCommands(window)) {
        sheetHoldsItsList(window, name, command);
        if (QTest::currentTestFailed())
            return;
    }
    closeAllFromNavigation();
}

// The equipment window's dialogs at 1280 x 800, each opened by its command: the tree filter
// shows as many of its types as the work area holds; the item picker takes the work area's room
// for its list and, opened with the machine number shown, keeps each filter box over its column, so that a text typed over the names
// filters the names; and the view settings' lines and one-line texts act on the life record,
// whose export writes what its images stand for.
void TestModuleWindows::equipmentDialogsShowWhatTheyHold()
{
    auto *window = qobject_cast<TAgrDatDlg *>(openFilled(11));
    QVERIFY(window);
    const auto click = [window](const char *name) {
        return [window, name] { window->findChild<QToolButton *>(QString::fromLatin1(name))->click(); };
    };

    int types = 0;
    int rowsInView = 0;
    QVERIFY(opens<AgrFilDialog>(click("BtnFilterZeigen"), [&](AgrFilDialog &dialog) {
        QTest::qWait(50);
        types = dialog.grid()->rowCount();
        rowsInView = dialog.grid()->viewport()->height() / dialog.grid()->rowHeight(0);
    }));
    QVERIFY2(types > 20 && rowsInView >= 15, qPrintable(QString("%1 of %2 types").arg(rowsInView).arg(types)));

    QVERIFY(ProfileFile(AgrAusFilFile).write({QStringLiteral("JA")}));
    QVERIFY(opens<TAgrAusDlg>(click("BtnSuchen"), [&](TAgrAusDlg &dialog) {
        QTest::qWait(100);
        ListGrid *grid = dialog.grid();
        // The picker takes the work area's room for its long list.
        QVERIFY2(grid->viewport()->height() / grid->rowHeight(0) >= 15, qPrintable(QString::number(grid->viewport()->height())));
        const QHeaderView *header = grid->horizontalHeader();
        const auto left = [&](int column) {
            return grid->viewport()->mapTo(&dialog, QPoint(header->sectionViewportPosition(column), 0)).x();
        };
        int names = -1;
        for (int i = 0; i < 3; ++i) {
            const int column = AgrAusCol1 + i;
            const QLineEdit *box = dialog.filterEdit(i);
            QCOMPARE(box->mapTo(&dialog, QPoint(0, 0)).x(), left(column));
            QCOMPARE(box->width(), header->sectionSize(column));
            if (grid->headerText(0, column) == QLatin1String(" Aggregatebezeichnung"))
                names = column;
        }
        QVERIFY(names >= 0);
        const QPoint overNames(left(names) + header->sectionSize(names) / 2,
                               dialog.filterEdit(0)->mapTo(&dialog, QPoint(0, 5)).y());
        auto *box = qobject_cast<QLineEdit *>(dialog.childAt(overNames));
        QVERIFY(box);
        QTest::keyClicks(box, QStringLiteral("pumpe"));
        QVERIFY(grid->rowCount() > 0);
        for (int r = 0; r < grid->rowCount(); ++r)
            QVERIFY2(grid->text(r, names).contains(QStringLiteral("pumpe"), Qt::CaseInsensitive), qPrintable(grid->text(r, names)));
    }));

    const DbRows most = DM1->db().rows(
        "select first 1 Wal_AgrId from WalDaten group by Wal_AgrId order by count(*) desc");
    QVERIFY(!most.isEmpty());
    window->GeheZu(most.first().at(0).toInt());
    window->pages()->setCurrentIndex(TAgrDatDlg::TabLebenslauf);
    QCoreApplication::processEvents();
    ListGrid *leb = window->lebTab()->SgLeb;
    QVERIFY(leb->rowCount() > 1);
    QVERIFY(opens<TAgrTabDlg>(click("BtnAnpassen"), [](TAgrTabDlg &dialog) {
        dialog.box(Registeransicht::Einzeilig)->setChecked(false);
        dialog.box(Registeransicht::OhneHorzLinien)->setChecked(false);
        dialog.ok()->click();
    }));
    // Its export writes the kind, the deadline light and the status in words.
    QVERIFY(sheetHoldsItsList(window, QStringLiteral("Lebenslauf"), [window] { window->lebTab()->LebExport->trigger(); }));
    QVERIFY(!QTest::currentTestFailed());
    QTest::qWait(50);
    QVERIFY(!leb->wordWrap());
    for (int r = 0; r < leb->rowCount(); ++r)
        QCOMPARE(leb->rowHeight(r), leb->verticalHeader()->defaultSectionSize());
    // Lines between the columns, none between the rows: a cell's last pixel row is its own
    // background, its last pixel column a line.
    const QImage shown = leb->viewport()->grab().toImage();
    const QRect cell = leb->visualRect(leb->model()->index(1, 2));
    const QColor background = shown.pixelColor(cell.left() + 1, cell.top() + 1);
    QCOMPARE(shown.pixelColor(cell.left() + 1, cell.bottom()), background);
    QVERIFY(shown.pixelColor(cell.right(), cell.top() + 1) != background);
    QVERIFY(opens<TAgrTabDlg>(click("BtnAnpassen"), [](TAgrTabDlg &dialog) {
        dialog.box(Registeransicht::Einzeilig)->setChecked(true);
        dialog.box(Registeransicht::OhneHorzLinien)->setChecked(true);
        dialog.ok()->click();
    }));
    QVERIFY(leb->wordWrap() && leb->showGrid());
    closeAllFromNavigation();
}

void TestModuleWindows::listsSettleOnceFilled_data()
{
    QTest::addColumn<int>("modul");
    for (int modul : ModuleRegistry::instance().modules())
        if (!ModuleRegistry::instance().hasDialog(modul))
            QTest::addRow("module %d", modul) << modul;
}

// A window that has shown its rows keeps still: the fit of its lists and the window's own
// widths do not take turns while nothing changes.
void TestModuleWindows::listsSettleOnceFilled()
{
    QFETCH(int, modul);
    ModuleWindow *window = openFilled(modul);
    QVERIFY(window);
    QTest::qWait(100);
    QObject counter;
    QStringList resized;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        QHeaderView *header = nullptr;
        if (auto *table = qobject_cast<QTableView *>(view))
            header = table->horizontalHeader();
        else if (auto *tree = qobject_cast<QTreeView *>(view))
            header = tree->header();
        if (header)
            QObject::connect(header, &QHeaderView::sectionResized, &counter,
                             [&resized, view] { resized << view->objectName(); });
    }
    QTest::qWait(100);
    resized.removeDuplicates();
    QVERIFY2(resized.isEmpty(), qPrintable(resized.join(", ")));
    closeAllFromNavigation();
}

void TestModuleWindows::storedColumnWidthsStayTheUsers_data()
{
    listsSettleOnceFilled_data();
}

// Every list that keeps its user's column widths shows them as stored; a column he drags wider
// is stored alone, the others shown and stored as they were; and its column commands ("Spalten
// ..." in the tool bar) set widths that stay, each storing what it shows or nothing.
void TestModuleWindows::storedColumnWidthsStayTheUsers()
{
    QFETCH(int, modul);
    ModuleWindow *window = openFilled(modul);
    QVERIFY(window);
    QList<ListGrid *> grids = window->findChildren<ListGrid *>();
    grids.removeIf([](const ListGrid *grid) { return !grid->widthStore(); });
    if (grids.isEmpty()) {
        closeAllFromNavigation();
        QSKIP("no list of this window keeps its widths");
    }
    for (ListGrid *grid : grids) {
        showPagesOf(grid);
        QVERIFY2(grid->isVisible(), qPrintable(grid->objectName()));
        QTest::qWait(50);
        const QString name = window->objectName() + "." + grid->objectName();
        const QList<int> stored = storedWidths(grid);
        int dragged = -1;
        for (int c = 0; c < stored.size(); ++c) {
            if (stored[c] < 0 || grid->isColumnHidden(c))
                continue;
            // No narrower than the caption's widest piece, nor a column of values than its widest
            // value in view, which a narrower column would cut.
            const int expected = stored[c] > 0 ? std::max(stored[c], leastKeptWidth(grid, c)) : 0;
            QVERIFY2(grid->columnWidth(c) == expected,
                     qPrintable(QString("%1 column %2: %3 px shown, %4 stored").arg(name).arg(c).arg(grid->columnWidth(c)).arg(stored[c])));
            if (dragged < 0 && stored[c] > 0 && stored[c] == expected
                && grid->horizontalHeader()->sectionResizeMode(c) == QHeaderView::Interactive
                && grid->columnViewportPosition(c) + stored[c] < grid->viewport()->width())
                dragged = c;
        }
        QVERIFY2(dragged >= 0, qPrintable(name));

        const QList<int> shown = shownWidths(grid);
        dragColumnEdge(grid, dragged, 37);
        QTest::qWait(50);
        QList<int> expected = shown;
        expected[dragged] += 37;
        QCOMPARE(shownWidths(grid), expected);
        QList<int> expectedStored = stored;
        expectedStored[dragged] += 37;
        QCOMPARE(storedWidths(grid), expectedStored);

        const QList<int> beforeCommands = shownWidths(grid);
        QList<QToolButton *> commands = window->findChildren<QToolButton *>();
        commands.removeIf([](const QToolButton *b) { return !b->isVisible() || !b->toolTip().startsWith("Spalten "); });
        QVERIFY2(!commands.isEmpty(), qPrintable(name));
        for (QToolButton *command : commands) {
            const QList<int> storedBefore = storedWidths(grid);
            command->click();
            const QList<int> set = shownWidths(grid);
            QTest::qWait(50);
            QVERIFY2(shownWidths(grid) == set, qPrintable(name + ": " + command->toolTip()));
            const QList<int> storedAfter = storedWidths(grid);
            for (int c = 0; c < set.size(); ++c)
                QVERIFY2(storedAfter[c] == storedBefore[c] || storedAfter[c] == set[c],
                         qPrintable(QString("%1 column %2 after %3").arg(name).arg(c).arg(command->toolTip())));
        }
        QVERIFY2(shownWidths(grid) != beforeCommands, qPrintable(name));
    }
    closeAllFromNavigation();
}

void TestModuleWindows::listNumbersShowWhatIsStored_data()
{
    listsSettleOnceFilled_data();
}

// Every amount, quantity and reading a list of the window holds as a number is shown by the
// one German formatter: its text, read in the user's format without its currency symbol or
// unit, is the stored number rounded to the decimals the text shows, and no text shows a
// number in English.
void TestModuleWindows::listNumbersShowWhatIsStored()
{
    QFETCH(int, modul);
    ModuleWindow *window = openFilled(modul);
    QVERIFY(window);
    static const QRegularExpression number(QStringLiteral("-?\\d[\\d.]*(,\\d+)?"));
    QStringList wrong = FieldChecks::englishNumbers(window);
    for (ListGrid *grid : window->findChildren<ListGrid *>()) {
        if (!grid->isVisible())
            continue;
        for (const QModelIndex &row : FieldChecks::rowsInView(grid))
            for (int c = 0; c < grid->rows().columnCount(); ++c) {
                const QVariant stored = grid->value(row.row(), c);
                const QString text = grid->text(row.row(), c);
                if (grid->isColumnHidden(c) || grid->column(c).kind != CellKind::Text || !isNumber(stored)
                    || text.trimmed().isEmpty())
                    continue;
                const QRegularExpressionMatch m = number.match(text);
                const std::optional<double> shown = m.hasMatch() ? ValueRanges::lese(m.captured()) : std::nullopt;
                const int decimals = int(m.captured(1).size()) - 1;
                const double step = std::pow(10.0, -std::max(decimals, 0));
                if (!shown || std::abs(*shown - stored.toDouble()) > step / 2 + 1e-9)
                    wrong << QString("%1.%2 column %3: \"%4\" for %5")
                                 .arg(window->objectName(), grid->objectName())
                                 .arg(c)
                                 .arg(text)
                                 .arg(stored.toDouble(), 0, 'g', 17);
            }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    closeAllFromNavigation();
}

void TestModuleWindows::everyModuleOpens_data()
{
    QTest::addColumn<int>("modul");
    for (int modul : ModuleRegistry::instance().modules())
        QTest::addRow("module %d", modul) << modul;
}

void TestModuleWindows::everyModuleOpens()
{
    QFETCH(int, modul);
    const NavPlace place = navigationPlaceOf(modul);
    QVERIFY2(!place.item.isEmpty(), "the module has no item in the navigation bar");
    NavigationBar *navigation = MainForm->navigation();
    navigation->groups()->setCurrentIndex(place.group);
    QToolButton *item = navigation->item(place.item);
    QVERIFY(item->isVisible() && item->isEnabled());

    m_messages->messages.clear();
    const bool modal = ModuleRegistry::instance().hasDialog(modul);
    bool dialogShown = false;
    try {
        dialogShown = opens<QDialog>([&] {
            QTest::mouseClick(item, Qt::LeftButton);
            QCoreApplication::processEvents();
        });
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    // The clean-up warns about a backup each time it opens.
    if (modul == 30)
        m_messages->messages.removeIf([](const Message &m) { return m.text == MessAlgText(82); });
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->texts().join("\n")));
    if (modal) {
        QVERIFY(dialogShown);
        return;
    }
    ModuleWindow *window = MainForm->activeModuleWindow();
    QVERIFY(window);
    QCOMPARE(window->modul(), modul);
    QVERIFY(window->isVisible());

    QTest::mouseClick(navigation->item("G1_1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(MainForm->moduleWindows().isEmpty());
    // "Alle Fenster schliessen" leaves nothing of the window behind in the main window.
    QCOMPARE(MainForm->windowTitle(), m_title);
    for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
        const QWidget *rest = MainForm->menuBar()->cornerWidget(corner);
        QVERIFY(!rest || !rest->isVisible());
    }
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->texts().join("\n")));
}

void TestModuleWindows::fieldsFollowTheSharedRules_data()
{
    QTest::addColumn<int>("modul");
    for (int modul : ModuleRegistry::instance().modules())
        if (!ModuleRegistry::instance().hasDialog(modul))
            QTest::addRow("module %d", modul) << modul;
}

// Every module window on the demo site with long data: no number is shown that is not
// German, no name, date or number of a list is cut, every one-line field shows the start of
// its text, every field that shows a value selects it when entered by a click, Tab or a
// shortcut, and every field and list cell the user types into refuses a number its range
// does not hold at the field and takes one it holds as typed.
void TestModuleWindows::fieldsFollowTheSharedRules()
{
    QFETCH(int, modul);
    m_messages->messages.clear();
    ModuleWindow *window = openFilled(modul);
    QVERIFY(window);
    // The user works in the program's window: a click gives the focus.
    MainForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
    // What a user sees first, with the first row of each list chosen, and on every page of
    // the window's tabs and stacked panels as he turns to it.
    QList<std::function<void()>> views{[] {}};
    views << [window] {
        for (QAbstractItemView *list : window->findChildren<QAbstractItemView *>())
            if (list->isVisible() && list->model() && list->model()->rowCount() > 0 && !list->currentIndex().isValid())
                list->setCurrentIndex(list->model()->index(0, 0));
    };
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>())
        for (int page = 0; page < stack->count(); ++page)
            views << [stack = QPointer<QStackedWidget>(stack), page] {
                if (stack)
                    stack->setCurrentIndex(page);
            };
    for (const auto &view : views) {
        view();
        QCoreApplication::processEvents();
        // What the choice reads in the background fills the fields before they are entered.
        QVERIFY(backgroundReadsEnded());
        QCoreApplication::processEvents();
        const QStringList english = FieldChecks::englishNumbers(window);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
        // The lists fit their columns and rows soon after a change, as the user sees them.
        QTest::qWait(50);
        const QStringList cut = FieldChecks::cutNamesAndValues(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const QStringList ends = FieldChecks::fieldsNotShowingTheirStart(window);
        QVERIFY2(ends.isEmpty(), qPrintable(ends.join(u'\n')));
        for (QWidget *field : FieldChecks::prefilledFields(window))
            for (auto entry : {FieldChecks::Entry::Click, FieldChecks::Entry::Tab, FieldChecks::Entry::Shortcut})
                QVERIFY2(FieldChecks::selectsOnEntry(field, entry),
                         qPrintable(FieldChecks::nameOf(field) + " entered by " + QString::number(int(entry))));
        const QString name = window->objectName();
        const QStringList entry = NumberChecks::entryFaults(window, name) + NumberChecks::cellFaults(window, name);
        QVERIFY2(entry.isEmpty(), qPrintable(entry.join(u'\n')));
    }
    m_messages->answerWith(MsgButton::No);
    closeAllFromNavigation();
}

void TestModuleWindows::listCellsKeepTheirLengthAndReturnMovesOn_data()
{
    fieldsFollowTheSharedRules_data();
}

// Every list cell a user types text into, in every module window and every view of it, takes
// no more characters than its column holds (never more than the table column it is written
// into), and Return on it goes on to the next cell to type into, past the last one of a list
// that takes new rows into a new row.
void TestModuleWindows::listCellsKeepTheirLengthAndReturnMovesOn()
{
    QFETCH(int, modul);
    ModuleWindow *window = openFilled(modul);
    QVERIFY(window);
    MainForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
    QStringList faults;
    QSet<QString> tried;
    for (const auto &view : viewsOf(window)) {
        view();
        QCoreApplication::processEvents();
        QVERIFY(backgroundReadsEnded());
        QCoreApplication::processEvents();
        for (ListGrid *grid : window->findChildren<ListGrid *>()) {
            if (!grid->isVisible() || grid->window() != window->window())
                continue;
            const QList<QModelIndex> cells = typedTextCells(*grid);
            for (const QModelIndex &cell : cells) {
                const GridColumn &column = grid->column(cell.column());
                const QString name = FieldChecks::nameOf(grid) + u'/' + grid->headerText(0, cell.column()) + u'/'
                                     + column.field;
                if (tried.contains(name))
                    continue;
                tried.insert(name);
                const int stored = column.field.isEmpty() ? 0 : DM1->textLength(column.field);
                if (!column.field.isEmpty() && stored == 0)
                    faults << name + ": no text column of that name";
                grid->setFocus();
                grid->setCurrentIndex(cell);
                grid->edit(cell);
                auto *editor = cellEditor(*grid, cell.row(), cell.column());
                if (!editor) {
                    faults << name + ": opens no editor";
                    continue;
                }
                editor->selectAll();
                editor->insert(QString(SearchText::MaxLength + 1, u'x'));
                const qsizetype taken = editor->text().size();
                if (taken > SearchText::MaxLength || (stored > 0 && taken > stored))
                    faults << QStringLiteral("%1: takes %2 characters, its column holds %3").arg(name).arg(taken).arg(stored);
                QTest::keyClick(editor, Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
            if (cells.isEmpty() || tried.contains(FieldChecks::nameOf(grid)))
                continue;
            tried.insert(FieldChecks::nameOf(grid));
            // Return from the first cell to type into, and from the last one.
            QModelIndex last = cells.first();
            for (QModelIndex next = last; next.isValid(); next = nextCellToType(*grid, next))
                last = next;
            for (const QModelIndex &from : {cells.first(), last}) {
                const QModelIndex expected = nextCellToType(*grid, from);
                const bool adds = !expected.isValid() && grid->appendsRows() && from.row() == grid->rowCount() - 1;
                if (!grid->returnMovesOn() || (!expected.isValid() && !adds))
                    continue;
                const int rows = grid->rowCount();
                grid->setFocus();
                grid->setCurrentIndex(from);
                QTest::keyClick(grid, Qt::Key_Return);
                QCoreApplication::processEvents();
                const QString name = FieldChecks::nameOf(grid);
                if (adds) {
                    if (grid->rowCount() != rows + 1 || grid->currentIndex().row() != rows)
                        faults << name + ": Return past the last cell adds no row";
                } else if (grid->currentIndex() != expected) {
                    faults << QStringLiteral("%1: Return from %2/%3 goes to %4/%5, not %6/%7")
                                  .arg(name)
                                  .arg(from.row())
                                  .arg(from.column())
                                  .arg(grid->currentIndex().row())
                                  .arg(grid->currentIndex().column())
                                  .arg(expected.row())
                                  .arg(expected.column());
                }
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    m_messages->answerWith(MsgButton::No);
    closeAllFromNavigation();
}

void TestModuleWindows::moduleDialogsShowTheirNamesWhole_data()
{
    QTest::addColumn<int>("modul");
    for (int modul : ModuleRegistry::instance().modules())
        if (ModuleRegistry::instance().hasDialog(modul))
            QTest::addRow("module %d", modul) << modul;
}

// Every module that opens as a dialog from the navigation shows the names, dates and numbers
// of its lists whole, and its one-line fields from their start.
void TestModuleWindows::moduleDialogsShowTheirNamesWhole()
{
    QFETCH(int, modul);
    const NavPlace place = navigationPlaceOf(modul);
    MainForm->navigation()->groups()->setCurrentIndex(place.group);
    QStringList wrong;
    QVERIFY(opens<QDialog>([&] { QTest::mouseClick(MainForm->navigation()->item(place.item), Qt::LeftButton); },
                           [&wrong](QDialog &dialog) {
                               QTest::qWait(50);
                               wrong << FieldChecks::cutNamesAndValues(&dialog)
                                     << FieldChecks::fieldsNotShowingTheirStart(&dialog);
                           }));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// Opened from the navigation, the generation dialog keeps the size it gives itself rather
// than its layout's least, so that the department names stand in their column.
void TestModuleWindows::generationDialogShowsTheDepartments()
{
    const NavPlace place = navigationPlaceOf(21);
    MainForm->navigation()->groups()->setCurrentIndex(place.group);
    int breite = 0;
    QVERIFY(opens<TWalGenDlg>([&] { QTest::mouseClick(MainForm->navigation()->item(place.item), Qt::LeftButton); },
                              [&breite](TWalGenDlg &generieren) {
                                  breite = generieren.SgAbt->columnWidth(TWalGenDlg::ColName);
                              }));
    const int name = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Elektrotechnik"));
    QVERIFY2(breite > name, qPrintable(QString("%1 px").arg(breite)));
}

// The ways into a module other than its navigation item, here "Aggregat nachschlagen" of
// the maintenance list and the order window's button to the definitions (the work-order
// overview's and the counters' look-ups and the remote-open request take the same way). A
// user without the target's right gets a message instead.
void TestModuleWindows::secondPathsKeepTheRight_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("maintenance list: Aggregat nachschlagen") << 29 << 11;
    QTest::newRow("purchase orders: definitions") << 20 << 27;
}

void TestModuleWindows::secondPathsKeepTheRight()
{
    QFETCH(int, from);
    QFETCH(int, to);
    MainForm->LadeForm(from);
    ModuleWindow *window = MainForm->activeModuleWindow();
    QVERIFY(window && window->modul() == from);
    const MenRec saved = MenTab[to];
    MenTab[to].MenRo = MenTab[to].MenRw = false;
    m_messages->messages.clear();
    if (from == 29)
        static_cast<TWalStatDlg *>(window)->AggregatNachschlagen();
    else
        window->findChild<QPushButton *>(QStringLiteral("BtnDef"))->click();
    MenTab[to] = saved;
    QCOMPARE(m_messages->texts(),
             QStringList{"Sie haben keine Berechtigung für das Modul \"" + moduleCaption(to) + "\"."});
    for (ModuleWindow *w : MainForm->moduleWindows())
        QVERIFY(w->modul() != to);
    QTest::mouseClick(MainForm->navigation()->item("G1_1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GotoAgrId = GotoWatId = GotoDefModus = 0;
}

// While the server is away, a module opened from the navigation fails on what it reads: the
// user reads that the data could not be read, never X-3 of a save nobody made, and reads of
// the absence once.
void TestModuleWindows::failedReadsSayTheyRead_data()
{
    everyModuleOpens_data();
}

void TestModuleWindows::failedReadsSayTheyRead()
{
    QFETCH(int, modul);
    m_messages->messages.clear();
    {
        ServerOutage outage;
        // A dialog of its own that opens all the same is closed as its "Abbrechen" would.
        QTimer abbrechen;
        connect(&abbrechen, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        abbrechen.start(20);
        openFromNavigation(modul);
        QVERIFY(backgroundReadsEnded());
        closeAllFromNavigation();
        QTest::qWait(120);
    }
    const QStringList told = m_messages->texts();
    m_messages->messages.clear();
    // Back: the next call gets through and ends the absence for the program.
    DM1->db().value("select count(*) from rdb$database");
    // A window that finds what it shows in memory reads nothing and has nothing to tell.
    if (!told.isEmpty())
        QCOMPARE(told, QStringList{withReason(readFailedText(), ServerReach::awayText())});
}

// With the equipment window open on an item, "Wartungen generieren" from the navigation:
// back from the dialog the window shows the dates the run gave the task, the edit typed
// before the run is saved, and a save afterwards keeps the run's dates.
void TestModuleWindows::equipmentWindowShowsTheGeneratedDates()
{
    Db &db = DM1->db();
    const DbRow item = *db.row("select first 1 a.Agr_Id, coalesce(a.Agr_GrpId, 0) from AgrDaten a where a.Agr_ParentId > 0 "
                               "and not exists (select 1 from WatDaten w where w.Wat_AgrId = a.Agr_Id) order by a.Agr_Id");
    const int agrId = item.at(0).toInt();
    const int grpId = item.at(1).toInt();
    const QDate heute = Clock::today();
    const int watId = db.nextId("WatDaten");
    db.exec("insert into WatDaten (Wat_Id, Wat_AgrId, Wat_Nummer, Wat_Bezeichnung, Wat_IntvTyp, Wat_IntvZeit, "
            "Wat_LWartDatum, Wat_NWartDatum) values (?, ?, ?, ?, ?, ?, ?, ?)",
            {watId, agrId, "1", "Filter wechseln", 2, 30, QDateTime(heute.addDays(-30), QTime()), QDateTime(heute, QTime())});

    GotoAgrId = agrId;
    auto *window = qobject_cast<TAgrDatDlg *>(openFromNavigation(11));
    QVERIFY(window);
    window->pages()->setCurrentIndex(TAgrDatDlg::TabWartungen);
    TaskTab *tasks = window->taskTab();
    const auto shown = [tasks] {
        return QStringList{tasks->SgWat->text(0, 3), tasks->SgWat->text(0, 4)};
    };
    QCOMPARE(shown(), (QStringList{heute.addDays(-30).toString("dd.MM.yyyy"), heute.toString("dd.MM.yyyy")}));
    const auto type = [](QLineEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    tasks->PC2->setCurrentIndex(TaskTab::PageAllgemein);
    type(tasks->DBEdit6, "2,5");

    // Generieren for the item's department alone, then Beenden.
    const NavPlace place = navigationPlaceOf(21);
    MainForm->navigation()->groups()->setCurrentIndex(place.group);
    bool generated = false;
    const auto generate = [&](TWalGenDlg &dialog) {
        ListGrid *grid = dialog.SgAbt;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->isChecked(r, TWalGenDlg::ColAnwahl) != (grid->value(r, TWalGenDlg::ColId).toInt() == grpId))
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->rows().index(r, TWalGenDlg::ColAnwahl)).center());
        dialog.BtnGen->click();
        generated = !dialog.Label1->isHidden();
        dialog.BtnBeenden->click();
    };
    QVERIFY(opens<TWalGenDlg>([&] { QTest::mouseClick(MainForm->navigation()->item(place.item), Qt::LeftButton); },
                              generate));
    QVERIFY(generated);
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->texts().join("\n")));

    QCOMPARE(shown(), (QStringList{heute.toString("dd.MM.yyyy"), heute.addDays(30).toString("dd.MM.yyyy")}));
    const auto stored = [&db, watId] {
        return *db.row("select Wat_LWartDatum, Wat_NWartDatum, Wat_IntStd, Wat_ExtKosten from WatDaten where Wat_Id = ?",
                       {watId});
    };
    QCOMPARE(stored().at(2).toDouble(), 2.5);
    type(tasks->DBEdit8, "100");
    QTest::mouseClick(window->BtnUebernehmen, Qt::LeftButton);
    const DbRow after = stored();
    QCOMPARE(after.at(0).toDate(), heute);
    QCOMPARE(after.at(1).toDate(), heute.addDays(30));
    QCOMPARE(after.at(3).toDouble(), 100.0);
    QCOMPARE(shown(), (QStringList{heute.toString("dd.MM.yyyy"), heute.addDays(30).toString("dd.MM.yyyy")}));
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->texts().join("\n")));
    closeAllFromNavigation();
}

// Every window that reads in the background, asked for what needs its whole list while it
// still reads (a header click that sorts a list, "In Zwischenablage kopieren"): the window
// goes on painting and answering under the busy pointer, and carries the request out on the
// whole list once it is there.
void TestModuleWindows::requestsWhileTheRestIsReadKeepWindowsAnswering()
{
    QStringList faults;
    int windows = 0, requests = 0;
    const auto askWhileReading = [&](int modul, const QString &what,
                                     const std::function<bool(ModuleWindow *)> &ask,
                                     const std::function<QString(ModuleWindow *)> &carriedOut) {
        ReadThreadsHeld held;
        ModuleWindow *window = openFromNavigation(modul);
        const bool reads = window && BackgroundReads::pending() > 0;
        bool asked = false;
        if (reads) {
            held.releaseWhenTurned(5);
            asked = ask(window);
            if (asked) {
                ++requests;
                if (!backgroundReadsEnded())
                    faults << QString("module %1, %2: the read did not end").arg(modul).arg(what);
                QCoreApplication::processEvents();
                QTest::qWait(50);
                if (held.froze())
                    faults << QString("module %1, %2: stopped answering while it waited for the rest").arg(modul).arg(what);
                const QString fault = carriedOut(window);
                if (!fault.isEmpty())
                    faults << QString("module %1, %2: %3").arg(modul).arg(what).arg(fault);
            }
        }
        if (!asked && !backgroundReadsEnded())
            faults << QString("module %1: a read did not end").arg(modul);
        m_messages->answerWith(MsgButton::No);
        closeAllFromNavigation();
        return reads;
    };
    for (int modul : ModuleRegistry::instance().modules()) {
        if (ModuleRegistry::instance().hasDialog(modul))
            continue;
        int lists = 0;
        if (!askWhileReading(modul, "opening", [&](ModuleWindow *w) {
                lists = int(sortableLists(w).size());
                return false;
            }, {}))
            continue;
        ++windows;
        for (int k = 0; k < lists; ++k) {
            QPointer<QTableView> clicked;
            int column = -1, rowsRightAfter = -1;
            askWhileReading(modul, QString("header click on list %1").arg(k), [&](ModuleWindow *w) {
                const auto shown = sortableLists(w);
                if (k >= shown.size())
                    return false;
                clicked = shown[k].first;
                column = shown[k].second;
                clickHeader(clicked, column);
                rowsRightAfter = clicked->model()->rowCount();
                return true;
            }, [&](ModuleWindow *) -> QString {
                if (!clicked)
                    return "the list is gone";
                if (auto *grid = qobject_cast<ListGrid *>(clicked.data()))
                    return grid->sortOrder().value(0).column == column && sortedWhole(*grid)
                               ? QString()
                               : QString("%1 not sorted whole by column %2").arg(grid->objectName()).arg(column);
                // A list of its own sorts what it has when the click comes: all of it.
                return clicked->model()->rowCount() == rowsRightAfter
                           ? QString()
                           : QString("%1 sorted %2 of %3 rows")
                                 .arg(clicked->objectName())
                                 .arg(rowsRightAfter)
                                 .arg(clicked->model()->rowCount());
            });
        }
        askWhileReading(modul, "copy", [&](ModuleWindow *w) {
            for (QToolButton *button : w->findChildren<QToolButton *>())
                if (button->isVisible() && button->isEnabled() && button->text() == "In Zwischenablage kopieren") {
                    QApplication::clipboard()->clear();
                    QTest::mouseClick(button, Qt::LeftButton);
                    return true;
                }
            return false;
        }, [&](ModuleWindow *w) -> QString {
            const qsizetype lines = QApplication::clipboard()->text().count(u'\n');
            for (QTableView *view : w->findChildren<QTableView *>())
                if (view->isVisible() && lines >= view->model()->rowCount())
                    return {};
            return QString("%1 lines copied").arg(lines);
        });
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    qInfo("%d windows read in the background, %d requests asked while they read", windows, requests);
    QVERIFY(windows >= 15);
}

// The longest time the event loop took for a turn while it was watched.
class LongestTurn : public QObject
{
public:
    LongestTurn()
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { turned(); });
        m_timer.start(5);
    }
    qint64 longestMs()
    {
        turned();
        return m_longest;
    }
    int turns() const { return m_turns; }

private:
    void turned()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        ++m_turns;
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_turns = 0;
};

// A stock list far longer than its first rows, sorted by a header click while its rest is
// still being read: the window goes on turning its event loop, never stopping for long, and
// the sort takes in every stock item once the rest has come.
void TestModuleWindows::stockListSortedWhileItsRestIsRead()
{
    constexpr int Artikel = 3000;
    Db &db = DM1->db();
    const int vorher = db.value("select count(*) from LagDaten").toInt();
    const int ersterArtikel = db.transaction([](Tx &tx) {
        int erster = 0;
        for (int i = 0; i < Artikel; ++i) {
            const int artId = tx.nextId("ArtDaten");
            erster = erster ? erster : artId;
            tx.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_TechBez) values (?, ?, ?)",
                    {artId, QString("Lagerprobe %1").arg(i % 997), QString("T%1").arg(i)});
            tx.exec("insert into LagDaten (Lag_Id, Lag_ArtId, Lag_Bestand) values (?, ?, ?)",
                    {tx.nextId("LagDaten"), artId, i % 13});
        }
        return erster;
    });
    const auto aufraeumen = qScopeGuard([&] {
        closeAllFromNavigation();
        db.exec("delete from LagDaten where Lag_ArtId >= ?", {ersterArtikel});
        db.exec("delete from ArtDaten where Art_Id >= ?", {ersterArtikel});
    });

    ReadThreadsHeld held;
    ModuleWindow *window = openFromNavigation(22);
    QVERIFY(window);
    auto *grid = window->findChild<ListGrid *>("Sg1");
    QVERIFY(grid);
    QVERIFY(grid->rowCount() < Artikel);
    const auto sortable = sortableLists(window);
    QVERIFY(!sortable.isEmpty() && sortable.first().first == grid);
    const int column = sortable.first().second;

    LongestTurn probe;
    held.releaseWhenTurned(20);
    clickHeader(grid, column);
    const int turnsDuringClick = probe.turns();
    QVERIFY(backgroundReadsEnded());
    QVERIFY(!held.froze());
    QVERIFY2(turnsDuringClick > 0, "the event loop did not turn while the header click had the rest read");
    QVERIFY2(probe.longestMs() < 200, qPrintable(QString("the event loop stood %1 ms").arg(probe.longestMs())));
    QCOMPARE(grid->sortOrder().value(0).column, column);
    QVERIFY(sortedWhole(*grid));
    QCOMPARE(grid->rowCount(), vorher + Artikel);
}

// Every entry of the navigation, ended each way the program offers, with another window open
// behind a module window: the main menu is whole afterwards, the window list ticks the window
// in front, and the next click on the entry opens it again.
void TestModuleWindows::mainWindowWholeAfterEveryEnd_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("ende");
    for (QToolButton *item : MainForm->navigation()->findChildren<QToolButton *>())
        if (item->property("module").toInt() > 0 && item->isEnabled() && !item->isHidden())
            for (Ende ende : {Ende::Beenden, Ende::Schliessknopf, Ende::Systemmenue, Ende::StrgF4, Ende::AlleFenster,
                              Ende::Programm})
                QTest::addRow("%s %s, %s", qPrintable(item->objectName()), qPrintable(item->text()),
                              qPrintable(endeName(ende)))
                    << item->objectName() << int(ende);
}

void TestModuleWindows::mainWindowWholeAfterEveryEnd()
{
    QFETCH(QString, item);
    QFETCH(int, ende);
    NavigationBar *navigation = MainForm->navigation();
    QToolButton *button = navigation->item(item);
    const int modul = button->property("module").toInt();
    const bool modal = ModuleRegistry::instance().hasDialog(modul);
    const auto click = [&] {
        for (int g = 0; g < navigation->groups()->count(); ++g)
            if (navigation->groups()->widget(g)->isAncestorOf(button))
                navigation->groups()->setCurrentIndex(g);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    m_messages->messages.clear();
    // The clean-up warns about a backup each time it opens.
    const auto messagesTold = [this] {
        m_messages->messages.removeIf([](const Message &m) { return m.text == MessAlgText(82); });
        return m_messages->texts();
    };

    bool offered = false;
    if (modal) {
        QVERIFY(opens<QDialog>(click, [&](QDialog &dialog) { offered = endDialog(&dialog, Ende(ende)); }));
        if (!offered)
            QSKIP("the dialog offers no such way");
    } else {
        // Another window behind it, which comes to the front when it ends.
        if (MainForm->moduleWindows().isEmpty()) {
            for (QToolButton *other : navigation->findChildren<QToolButton *>()) {
                const int m = other->property("module").toInt();
                if (m > 0 && m != modul && other->isEnabled() && !other->isHidden()
                    && !ModuleRegistry::instance().hasDialog(m)) {
                    MainForm->LadeForm(m);
                    break;
                }
            }
        }
        click();
        const QPointer<ModuleWindow> window = MainForm->activeModuleWindow();
        QVERIFY(window && window->modul() == modul);
        QVERIFY(backgroundReadsEnded());
        QCoreApplication::processEvents();
        // The program ends here only in the test's place: the main window is shown again.
        const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        const auto restoreQuit = qScopeGuard([quitOnLast] { QGuiApplication::setQuitOnLastWindowClosed(quitOnLast); });
        offered = endWindow(window, Ende(ende));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!offered) {
            window->parentWidget()->close();
            QSKIP("the window offers no such way");
        }
        QTRY_VERIFY(!window);
        if (Ende(ende) == Ende::Programm) {
            QTRY_VERIFY(!MainForm->isVisible());
            MainForm->show();
        }
    }
    QVERIFY2(messagesTold().isEmpty(), qPrintable(messagesTold().join(u'\n')));

    const QStringList gaps = menuGaps();
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join(u'\n')));
    QMdiSubWindow *front = MainForm->workArea()->activeSubWindow();
    QCOMPARE(tickedWindows(), front ? QStringList{front->windowTitle()} : QStringList{});
    if (ModuleWindow *w = MainForm->activeModuleWindow())
        QVERIFY2(!w->menuBar()->actions().isEmpty()
                     && MainForm->menuBar()->actions().contains(w->menuBar()->actions().first()),
                 "the menus of the window in front are not in the main menu");

    // The next click opens the entry again.
    if (modal) {
        QVERIFY(opens<QDialog>(click));
    } else {
        click();
        ModuleWindow *again = MainForm->activeModuleWindow();
        QVERIFY(again && again->modul() == modul);
        QVERIFY(backgroundReadsEnded());
        m_messages->answerWith(MsgButton::No);
        again->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY2(messagesTold().isEmpty(), qPrintable(messagesTold().join(u'\n')));
}

// Every search and filter of the module windows, found by its command, takes what a user can
// type: the search runs without a refusal and leaves no busy pointer, nor does it when it
// fails. Every statement such a
// search ran binds the typed text as a search text, and finds with each awkward text what a
// text that stands nowhere finds: the demo site's names hold none of them.
void TestModuleWindows::searchesTakeAnyText_data()
{
    QTest::addColumn<int>("modul");
    for (QToolButton *item : MainForm->navigation()->findChildren<QToolButton *>()) {
        const int modul = item->property("module").toInt();
        if (modul > 0 && item->isEnabled() && !item->isHidden() && !ModuleRegistry::instance().hasDialog(modul))
            QTest::addRow("%s %s", qPrintable(item->objectName()), qPrintable(item->text())) << modul;
    }
}

void TestModuleWindows::searchesTakeAnyText()
{
    QFETCH(int, modul);
    m_messages->messages.clear();
    ModuleWindow *window = openFilled(modul);
    QVERIFY(window);
    const QList<std::function<void()>> commands = searchCommands(window);
    if (commands.isEmpty()) {
        closeAllFromNavigation();
        QSKIP("the window offers no search");
    }
    QList<std::pair<QString, QVariantList>> ran;
    const QStringList texts = awkwardTexts() << QStringLiteral("Brandmeldeanlage Verwaltung und Labor");
    for (const QString &text : texts) {
        for (const auto &command : commands) {
            ran += statementsRunWithValues([&] { typeIntoDialogsOf(command, text); });
            QVERIFY(backgroundReadsEnded());
            QVERIFY2(!QApplication::overrideCursor(), qPrintable("a busy pointer stays after " + text.left(20)));
            for (const QString &told : m_messages->texts())
                QVERIFY2(!told.contains(QLatin1String("zu lang")) && !told.startsWith(readFailedText())
                             && !told.startsWith(MessAlgText(3)),
                         qPrintable(told));
            m_messages->messages.clear();
        }
    }
    static const QRegularExpression boundAfterSearch(QStringLiteral(R"(\b(like|containing|starting\s+with)\s*\?)"),
                                                     QRegularExpression::CaseInsensitiveOption);
    QSet<QString> replayed;
    Db &db = DM1->db();
    for (const auto &[sql, params] : std::as_const(ran)) {
        if (!boundAfterSearch.match(sql).hasMatch() || replayed.contains(sql))
            continue;
        replayed << sql;
        // A typed text is never bound as plain text where it would act as a pattern.
        for (const QVariant &v : params)
            for (const QString &text : awkwardTexts())
                QVERIFY2(v.typeId() != QMetaType::QString || !v.toString().contains(text), qPrintable(sql));
        const QStringList nowhere = valuesOf(rowsWith(db, sql, params, QStringLiteral("§nirgends§")));
        for (const QString &text : awkwardTexts())
            QCOMPARE(valuesOf(rowsWith(db, sql, params, text)), nowhere);
    }
    // A search that fails takes its busy pointer back all the same.
    for (const auto &command : commands) {
        {
            ServerOutage outage;
            typeIntoDialogsOf(command, QStringLiteral("Pumpe"));
            QVERIFY(backgroundReadsEnded());
        }
        QVERIFY2(!QApplication::overrideCursor(), "a busy pointer stays after a failed search");
        m_messages->messages.clear();
    }
    // Back: the next call gets through and ends the absence for the program.
    db.value("select count(*) from rdb$database");
    m_messages->answerWith(MsgButton::No);
    closeAllFromNavigation();
}

void TestModuleWindows::cleanupTestCase()
{
    m_start.reset();
    m_messages.reset();
    if (!m_previousFolder.isEmpty())
        QDir::setCurrent(m_previousFolder);
}

// Under the program's own application object: what escapes a window's slot is shown as the
// program shows it.
VEXA_TEST_MAIN_WITH_APP(VexaApplication, TestModuleWindows)

#include "tst_modulewindows.moc"
