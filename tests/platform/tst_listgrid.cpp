/*
 * Exercises the program's table list: how a filter condition matches text, how the list filters,
 * sorts, edits, drags, copies, saves and fits its columns, and how it takes in a long list portion
 * by portion. Functions ending in _data build the rows that the test of the same name fetches one
 * at a time. The tests drive real widgets with mouse and key events and compare shown text, row
 * order or signals. Expected texts are German, so they rest on the global format that init() sets.
 * In the portion tests, rows carry an id in column 4, which tells the shown order apart from the
 * loaded one.
 */
#include "AbsenceChart.h"
#include "BackgroundRead.h"
#include "CategoryChart.h"
#include "ColumnFit.h"
#include "DayPlanner.h"
#include "ExcelExport.h"
#include "ExportProgress.h"
#include "FieldChecks.h"
#include "FileAnswers.h"
#include "GridFilter.h"
#include "GridRest.h"
#include "GridSearchFooter.h"
#include "GridTextFile.h"
#include "GridTyping.h"
#include "InitGrid.h"
#include "ListSamples.h"
#include "ListFit.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "NumberChecks.h"
#include "NumberInput.h"
#include "PlatformTests.h"
#include "ProfileFile.h"
#include "SaveDialog.h"
#include "TextFile.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "WinColor.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QClipboard>
#include <QDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QScrollBar>
#include <QValueAxis>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <numeric>

#include <sys/stat.h>

// The rows fix the condition language: matching ignores case and may hit anywhere in the text, *
// stands for any run of characters, ? for exactly one, and ^ separates alternatives of which one
// is enough.
void TestGridFilter::matches_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("part of a word") << "pu" << "Pumpe" << true;
    QTest::newRow("any case") << "pu" << "KREISELPUMPE" << true;
    QTest::newRow("not there") << "pu" << "Ventil" << false;
    QTest::newRow("umlauts any case") << "ÖL" << "Heizöltank" << true;
    QTest::newRow("typed text with star") << "ab*" << "xxABcd" << true;
    QTest::newRow("star between pieces in order") << "kr*pu" << "Kreiselpumpe" << true;
    // The pieces around a star must come in the order given: "Kreiselpumpe" has "kr" before "pu",
    // so "pu*kr" finds nothing.
    QTest::newRow("star between pieces reversed") << "pu*kr" << "Kreiselpumpe" << false;
    QTest::newRow("question mark one character") << "P?mpe" << "Pumpe" << true;
    // A hit may lie anywhere, but the question mark still has to use up a character, and "Pump"
    // has none left after the p.
    QTest::newRow("question mark needs a character") << "Pump?" << "Pump" << false;
    QTest::newRow("empty lets all pass") << "" << "" << true;
    QTest::newRow("stars let all pass") << "**" << "" << true;
    // The text "-1-3-" holds "-3-", so the part before ^ already matches. The "-0-" two rows on
    // holds neither "-3-" nor "-5-" and fails.
    QTest::newRow("first alternative") << "*-3-*^*-5-*" << "-1-3-" << true;
    QTest::newRow("second alternative") << "*-3-*^*-5-*" << "-5-" << true;
    QTest::newRow("no alternative") << "*-3-*^*-5-*" << "-0-" << false;
    // The x is not in "abc", but the second alternative is a lone star and lets everything
    // through.
    QTest::newRow("one alternative of stars") << "x^*" << "abc" << true;
}

void TestGridFilter::matches()
{
    QFETCH(QString, condition);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(GridFilter(condition).matches(text), expected);
}

// Qt Test calls init() before each test function and each of its data rows, so a test that changes
// the format cannot pass the change on to the next one here.
void TestListGrid::init()
{
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
}

// Conditions of different columns must all hold for a row to stay. Row numbers given to value()
// and text() count the shown rows, not the loaded ones.
void TestListGrid::filtersCombineWithAnd()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.setRows({{1, "Pumpe", 3.0, QDate(2026, 1, 5), 10},
                  {2, "KREISELPUMPE", 12.5, QDate(2026, 2, 1), 11},
                  {3, "Ventil", 12.0, QDate(2026, 3, 1), 12}});
    grid.setFilterActive(true);
    // Leaves "Pumpe" and "KREISELPUMPE".
    grid.setFilter(1, "pu");
    QCOMPARE(grid.rowCount(), 2);
    // Numbers are filtered by the text the user sees.
    grid.setFilter(2, "12,5");
    QCOMPARE(grid.rowCount(), 1);
    // Shown row 0 is now the second row loaded, the one whose 12.5 shows as "12,50", so its id 11
    // comes back.
    QCOMPARE(grid.value(0, 4).toInt(), 11);
    // Filtered to nothing, the list has no chosen row, and the value of that row is none.
    grid.setFilter(1, "Schieber");
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.currentRow(), -1);
    QVERIFY(grid.value(grid.currentRow(), 4).isNull());
    QVERIFY(grid.value(0, 4).isNull());
    // An empty condition takes the name filter away again. "12" then passes 12,50 and 12,00, and
    // ".03." keeps of these only the row dated 01.03.2026.
    grid.setFilter(1, "");
    grid.setFilter(2, "12");
    grid.setFilter(3, ".03.");
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.text(0, 1), QString("Ventil"));
}

void TestListGrid::filterSwitchedOffShowsAllRows()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.setRows({{1, "Pumpe"}, {2, "Ventil"}});
    grid.setFilter(1, "xyz");
    QCOMPARE(grid.rowCount(), 2); // conditions wait until the filter is switched on
    grid.setFilterActive(true);
    QCOMPARE(grid.rowCount(), 0);
    grid.setFilterActive(false);
    QCOMPARE(grid.rowCount(), 2);
    // Switching the filter off keeps the condition, so switching it on again can apply it without
    // the user typing it anew.
    QCOMPARE(grid.filter(1), QString("xyz"));
}

// Each row gives cell values in loaded order, a sort style, a direction and the texts expected
// from top to bottom. The enums travel as int and are cast back in the test.
void TestListGrid::sortStyles_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    const int text = int(SortStyle::Text), number = int(SortStyle::Number), date = int(SortStyle::Date);
    // By character code "Öltank" would land behind "Zahnrad" and the lower-case words behind the
    // upper-case ones; here b before l decides between "oberteil" and "Öltank".
    QTest::newRow("text without case, umlauts beside their letter")
        << QVariantList{"ventil", "Öltank", "Anlage", "oberteil", "Zahnrad"} << text << int(Qt::AscendingOrder)
        << QStringList{"Anlage", "oberteil", "Öltank", "ventil", "Zahnrad"};
    // As text "10" would stand before "9". As a number "1.234,50" is 1234.5 and comes last, and
    // the empty cell goes ahead of even -2.
    QTest::newRow("numbers written as text")
        << QVariantList{"10", "9", "", "1.234,50", "-2"} << number << int(Qt::AscendingOrder)
        << QStringList{"", "-2", "9", "10", "1.234,50"};
    // The currency in front must not decide: by text, descending, "CHF 7,50" would come first, by
    // amount 12 does.
    QTest::newRow("amounts with currency, descending")
        << QVariantList{"CHF 5,00", "CHF 12,00", "CHF 7,50"} << number << int(Qt::DescendingOrder)
        << QStringList{"CHF 12,00", "CHF 7,50", "CHF 5,00"};
    // Text order would put 02.01.2026 before 10.12.2025 because it compares the day first. An
    // empty date counts as earliest.
    QTest::newRow("dates written as text")
        << QVariantList{"10.12.2025", "02.01.2026", "", "01.03.2024"} << date << int(Qt::AscendingOrder)
        << QStringList{"", "01.03.2024", "10.12.2025", "02.01.2026"};
    // Real date values sort like written ones. The empty value, first when ascending, is last when
    // descending.
    QTest::newRow("date values")
        << QVariantList{QDate(2026, 1, 2), QDate(2025, 12, 10), QVariant()} << date << int(Qt::DescendingOrder)
        << QStringList{"02.01.2026", "10.12.2025", ""};
}

// Sorts the same values by both routes, through the list and through the sort a read uses on plain
// rows, and expects one and the same order.
void TestListGrid::sortStyles()
{
    QFETCH(QVariantList, values);
    QFETCH(int, style);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    ListGrid grid;
    grid.setColumns({{.caption = "Wert", .sort = SortStyle(style)}});
    QList<GridRow> rows;
    for (const QVariant &v : values)
        rows << GridRow{v};
    grid.setRows(rows);
    grid.sortBy({{0, Qt::SortOrder(order)}});
    QStringList shown;
    for (int r = 0; r < grid.rowCount(); ++r)
        shown << grid.text(r, 0);
    QCOMPARE(shown, expected);

    // A read sorts its rows alike in the format it is given, whatever the program's is meanwhile.
    const QLocale format = FmtSettings;
    // A US format reads "1.234,50" and "10.12.2025" differently, so a sort that looked at the
    // global instead of the format handed to it would come out wrong.
    FmtSettings = QLocale(QLocale::English, QLocale::UnitedStates);
    ListGridModel::sortRows(rows, grid.rows().columns(), grid.sortOrder(), format);
    // Set back before anything is compared: a failing QCOMPARE leaves the function at once, and
    // the texts below are again expected in German form.
    FmtSettings = format;
    shown.clear();
    for (const GridRow &row : rows)
        shown << grid.rows().displayText(0, row.cells.value(0));
    QCOMPARE(shown, expected);
}

// Follows the first row's id through several clicks: the first click on a caption sorts ascending,
// a second one turns the order, and another column starts ascending again.
void TestListGrid::headerClickTurnsOrderAndKeepsIt()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.setRows({{1, "b", 2.0, QVariant(), 10}, {2, "a", 3.0, QVariant(), 20}, {3, "c", 1.0, QVariant(), 30}});
    grid.resize(600, 300);
    grid.show();
    const auto clickHeader = [&](int column) {
        // Ten pixels into the section, to hit the caption itself and not the edge where a press
        // would resize the column.
        const int x = grid.header().sectionViewportPosition(column) + 10;
        QTest::mouseClick(grid.header().viewport(), Qt::LeftButton, {}, QPoint(x, 10));
    };
    // Ascending by stock puts 1.0 on top, which has id 30; the second click brings up 3.0 with id
    // 20.
    clickHeader(2);
    QCOMPARE(grid.value(0, 4).toInt(), 30);
    clickHeader(2);
    QCOMPARE(grid.value(0, 4).toInt(), 20);
    QCOMPARE(grid.sortOrder(), (QList<SortKey>{{2, Qt::DescendingOrder}}));
    clickHeader(0); // the image column sorts by its image number
    QCOMPARE(grid.value(0, 4).toInt(), 10);
    // Column 3, the date. The rows set next come with 2026 first, so id 50 on top shows that they
    // were sorted by the order already chosen.
    clickHeader(4 - 1);
    grid.setRows({{1, "x", 1.0, QDate(2026, 1, 1), 40}, {2, "y", 1.0, QDate(2025, 1, 1), 50}});
    QCOMPARE(grid.value(0, 4).toInt(), 50); // a new load keeps the user's order
}

// A caption whose column does not sort leaves the rows and the mark as they were: the mark
// says how the rows stand.
void TestListGrid::headerMarksOnlyAnOrderItShows()
{
    ListGrid grid;
    grid.setColumns({{.caption = QStringLiteral("Artikel"), .width = 100},
                     {.caption = QStringLiteral("Anzahl"), .width = 100, .sort = SortStyle::None}});
    grid.setRows({{"b", 2}, {"a", 1}});
    grid.resize(400, 200);
    grid.show();
    const auto clickHeader = [&](int column) {
        const int x = grid.header().sectionViewportPosition(column) + 10;
        QTest::mouseClick(grid.header().viewport(), Qt::LeftButton, {}, QPoint(x, 10));
    };
    clickHeader(1);
    QCOMPARE(grid.text(0, 0), QStringLiteral("b"));
    // Section -1 is Qt's value for no mark at all.
    QCOMPARE(grid.header().sortIndicatorSection(), -1);
    clickHeader(0);
    QCOMPARE(grid.text(0, 0), QStringLiteral("a"));
    // The list now stands sorted by column 0. The click on column 1 must neither move the rows nor
    // take the mark from column 0.
    clickHeader(1);
    QCOMPARE(grid.text(0, 0), QStringLiteral("a"));
    QCOMPARE(grid.header().sortIndicatorSection(), 0);
    QCOMPARE(grid.header().sortIndicatorOrder(), Qt::AscendingOrder);
}

// Order and filter are set while the list is still empty and must apply to rows that come later.
// "Dichtung" has no e and drops out, the other three show by name.
void TestListGrid::reloadedRowsKeepFilterAndSort()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.sortBy({{1, Qt::AscendingOrder}});
    grid.setFilterActive(true);
    grid.setFilter(1, "e");
    grid.setRows({{1, "Ventil"}, {2, "Dichtung"}, {3, "Pumpe"}, {4, "Lager"}});
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.text(0, 1), QString("Lager"));
    QCOMPARE(grid.text(2, 1), QString("Ventil"));
}

// Rows a read sorted by the list's order show in that order, through the list's filter; a
// header click while they were read wins over the order they come in.
void TestListGrid::rowsSortedByAReadKeepTheListsOrder()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.sortBy({{1, Qt::AscendingOrder}});
    const QList<GridRow> gelesen{{1, "Ventil", 2.0}, {2, "Dichtung", 3.0}, {3, "Pumpe", 1.0}, {4, "Lager", 4.0}};
    // Reads the names from the list on each call, so it can be asked again after every change.
    const auto gezeigt = [&] {
        QStringList namen;
        for (int r = 0; r < grid.rowCount(); ++r)
            namen << grid.text(r, 1);
        return namen;
    };

    // Sorting happens in place, so a copy is sorted and the rows as read stay available for the
    // second half.
    QList<GridRow> rows = gelesen;
    ListGridModel::sortRows(rows, grid.rows().columns(), grid.sortOrder(), FmtSettings);
    grid.setFilterActive(true);
    grid.setFilter(1, "e");
    // The order is handed over with the rows, which lets the list tell whether they already stand
    // the way it wants them.
    grid.setSortedRows(rows, grid.sortOrder());
    QCOMPARE(gezeigt(), (QStringList{"Lager", "Pumpe", "Ventil"}));

    // Remembers the order the read started with; the sortBy() below plays the user's click during
    // the read.
    const QList<SortKey> beimLesen = grid.sortOrder();
    rows = gelesen;
    ListGridModel::sortRows(rows, grid.rows().columns(), beimLesen, FmtSettings);
    grid.sortBy({{2, Qt::DescendingOrder}});
    grid.setSortedRows(rows, beimLesen);
    // The rows arrive sorted by name but show by column 2, descending: Lager 4, Ventil 2, Pumpe 1.
    // Dichtung with 3 is still held back by the filter.
    QCOMPARE(gezeigt(), (QStringList{"Lager", "Ventil", "Pumpe"}));
    QCOMPARE(grid.sortOrder(), (QList<SortKey>{{2, Qt::DescendingOrder}}));
}

// The user's sort of a long list is worked out beside the window, which goes on painting; a
// row the program adds meanwhile is sorted in with the others.
void TestListGrid::longListSortsWithTheWindowPainting()
{
    ListGrid grid;
    grid.setColumns({{.caption = "Name"}, {.caption = "Nr", .sort = SortStyle::Number}});
    constexpr int Rows = 30000;
    QList<GridRow> rows;
    // 7919 shares no factor with 30000, so the remainders run through every number from 0 to 29999
    // once, well mixed: i = 1 gives 07919, i = 4 gives 01676. Padding to five digits makes text
    // order equal to number order.
    for (int i = 0; i < Rows; ++i)
        rows << GridRow{QStringLiteral("Teil %1").arg((i * 7919) % Rows, 5, 10, QChar(u'0')), i};
    grid.setRows(rows);
    int turns = 0;
    QTimer turn;
    // The timer can fire only while sortBy() lets events through. Its first turn adds a row in the
    // middle of the sort, later turns just count.
    connect(&turn, &QTimer::timeout, &grid, [&] {
        if (turns++ == 0)
            grid.addRow({QStringLiteral("Teil 99999"), -1});
    });
    turn.start(0);
    grid.sortBy({{0, Qt::DescendingOrder}});
    turn.stop();
    // No turn at all would mean the sort held up the window from start to end.
    QVERIFY(turns > 0);
    QCOMPARE(grid.rowCount(), Rows + 1);
    // The row added during the sort is neither lost nor left at the end: its name is the greatest
    // and leads the descending order.
    QCOMPARE(grid.text(0, 0), QStringLiteral("Teil 99999"));
    QCOMPARE(grid.text(1, 0), QStringLiteral("Teil 29999"));
    // With the added row there are Rows + 1 rows, so the last index is Rows.
    QCOMPARE(grid.text(Rows, 0), QStringLiteral("Teil 00000"));
    // Strictly greater, as no name occurs twice; a row shown double or out of place breaks the
    // chain. Rows 0 and 1 were compared by name above.
    for (int r = 1; r < Rows; ++r)
        QVERIFY(grid.text(r, 0) > grid.text(r + 1, 0));
}

void TestListGrid::checkBoxClickReportsToggle()
{
    ListGrid grid;
    grid.setColumns({{.caption = "Anwahl", .kind = CellKind::Check}, {.caption = "Text"}});
    grid.setRows({{false, "a"}, {true, "b"}});
    grid.resize(300, 200);
    grid.show();
    QSignalSpy spy(&grid, &ListGrid::checkToggled);
    // The grid has been resized and shown before, so that the cell has a place on the screen to
    // click.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.rows().index(0, 0)).center());
    QCOMPARE(spy.count(), 1);
    QVERIFY(grid.isChecked(0, 0));
    // The signal's third argument is the new state, here ticked after the click on an empty box.
    QCOMPARE(spy.first().at(2).toBool(), true);
}

void TestListGrid::editableCellOpensOnUserAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("opens");
    // Makes six rows: each way of opening an editor once on the editable column 1 and once on the
    // read-only column 0.
    for (const char *action : {"double click", "F2", "typing"}) {
        QTest::addRow("%s, editable", action) << QString(action) << 1 << true;
        QTest::addRow("%s, read only", action) << QString(action) << 0 << false;
    }
}

// Performs one user action on one cell and looks whether an editor stands there. Where one does,
// it also checks that typing replaces the old text and stops at the column's five characters.
void TestListGrid::editableCellOpensOnUserAction()
{
    QFETCH(QString, action);
    QFETCH(int, column);
    QFETCH(bool, opens);
    ListGrid grid;
    grid.setColumns({{.caption = "Nr."}, {.caption = "Text", .editable = true, .maxLength = 5}});
    grid.setRows({{"1.", "alt"}});
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QPoint cell = grid.visualRect(grid.rows().index(0, column)).center();
    // The plain click makes the cell current first, because F2 and typed characters go to the
    // current cell.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    if (action == "double click")
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
    else if (action == "F2")
        QTest::keyClick(&grid, Qt::Key_F2);
    else
        QTest::keyClicks(&grid, "n");
    QLineEdit *editor = cellEditor(grid, 0, column);
    QCOMPARE(editor != nullptr, opens);
    // On the read-only rows the missing editor is the expected result, and there is nothing to
    // type into.
    if (!editor)
        return;
    // Typing replaces the shown text; the column's length holds.
    QTest::keyClicks(editor, action == "typing" ? "eu123" : "neu123");
    // With "typing", the n that opened the editor is already in it and "eu123" follows; otherwise
    // "neu123" is typed whole. Both run into the limit of five, which gives "neu12".
    QCOMPARE(editor->text(), QString("neu12"));
}

// Return on a cell the user types into, or ending its edit, goes on to the next such cell
// along the row and down, skipping what takes no typing (a read-only column, a hidden one, a
// locked row), also from a cell that takes none; past the last cell it adds a row only where
// the list takes new rows, and elsewhere is left to the window (a dialog's default button).
void TestListGrid::returnMovesOnThroughTheTypedCells_data()
{
    QTest::addColumn<bool>("typing");
    QTest::addColumn<bool>("appends");
    QTest::addColumn<QPoint>("from");    // column, row
    QTest::addColumn<QPoint>("to");      // column, row; row 3 is the added one
    QTest::addColumn<bool>("handled");
    // The same five moves run twice, once with Return on the bare cell and once with Return ending
    // an edit, because both must lead to the same cell.
    for (const bool typing : {false, true}) {
        const char *how = typing ? "typed" : "on the cell";
        QTest::addRow("%s: along the row", how) << typing << false << QPoint(1, 0) << QPoint(3, 0) << true;
        // Row 1 is locked by the test, so the step down from row 0 ends in row 2, at its first
        // typed column.
        QTest::addRow("%s: down past a locked row", how) << typing << false << QPoint(3, 0) << QPoint(1, 2) << true;
        // Nowhere to go and no new rows allowed: the cell stays, and the key is left unhandled.
        QTest::addRow("%s: last cell, no new rows", how) << typing << false << QPoint(3, 2) << QPoint(3, 2) << false;
        QTest::addRow("%s: last cell adds a row", how) << typing << true << QPoint(3, 2) << QPoint(1, 3) << true;
        // New rows are allowed, but row 2 still has typed cells, so Return goes there and adds
        // nothing.
        QTest::addRow("%s: not the last row adds none", how) << typing << true << QPoint(3, 0) << QPoint(1, 2) << true;
    }
    // From a cell that takes no typing Return goes on as well, never to the window.
    QTest::newRow("caption cell: to the row's first typed cell") << false << false << QPoint(0, 0) << QPoint(1, 0) << true;
    QTest::newRow("locked row: to the next row") << false << false << QPoint(2, 1) << QPoint(1, 2) << true;
    // Column 3 of the same row still takes typing, so the list goes there first although it could
    // add a row.
    QTest::newRow("read-only cell of the last row") << false << true << QPoint(2, 2) << QPoint(3, 2) << true;
}

// Columns 1 and 3 are the typed ones; column 4 is editable but hidden and must be stepped over.
// Start and goal are compared by the grid's current cell, and the counter tells whether a row was
// added.
void TestListGrid::returnMovesOnThroughTheTypedCells()
{
    QFETCH(bool, typing);
    QFETCH(bool, appends);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, handled);
    ListGrid grid;
    grid.setColumns({{.caption = "Nr."}, {.caption = "A", .editable = true}, {.caption = "B"},
                     {.caption = "C", .editable = true}, {.caption = "Id", .hidden = true, .editable = true}});
    grid.setRows({{"1.", "a", "b", "c", 1}, {"2.", "a", "b", "c", 2}, {"3.", "a", "b", "c", 3}});
    // Locks row 1 in all its columns, over and above what the columns themselves allow.
    grid.rows().setEditableCells([](int row, int) { return row != 1; });
    int added = 0;
    if (appends)
        grid.setRowAppender([&] {
            ++added;
            return grid.addRow({"", "", "", "", QVariant()});
        });
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QModelIndex start = grid.rows().index(from.y(), from.x());
    // The event is built here and sent directly so that its accepted flag can be read afterwards:
    // an ignored key is one the window may use.
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    if (typing) {
        QLineEdit *editor = typeIntoOpenCell(grid, start.row(), start.column(), "neu");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // Ending the edit may finish through the event queue, so waiting events are worked off
        // before text and editor are looked at.
        QCoreApplication::processEvents();
        QCOMPARE(grid.text(start.row(), start.column()), QStringLiteral("neu"));
        QVERIFY(!cellEditor(grid, start.row(), start.column()));
    } else {
        grid.setFocus();
        grid.setCurrentIndex(start);
        QApplication::sendEvent(&grid, &ret);
        QCOMPARE(ret.isAccepted(), handled);
    }
    QCOMPARE(grid.currentIndex(), grid.rows().index(to.y(), to.x()));
    // A goal in row 3 exists only if the row was added: then one call and four rows are expected,
    // else none and three.
    QCOMPARE(added, to.y() == 3 ? 1 : 0);
    QCOMPARE(grid.rowCount(), to.y() == 3 ? 4 : 3);
    // No editor stays open: the next key types into the cell reached.
    QVERIFY(!grid.indexWidget(grid.currentIndex()));
}

// An empty "shown" stands for input that must not count as a change at all.
void TestListGrid::typedTextReachesTheModel_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text") << QVariant("alt") << "neu" << "neu";
    // A number is typed as the user sees it and shows in the column's format once taken.
    QTest::newRow("number") << QVariant(2.0) << "2,5" << "2,50";
    QTest::newRow("whole number") << QVariant(2.0) << "4" << "4,00";
    // With a comma behind it the point groups thousands, while the "2.5" of the next row has the
    // point as decimal sign.
    QTest::newRow("thousands") << QVariant(2.0) << "1.234,5" << "1.234,50";
    QTest::newRow("decimal point") << QVariant(2.0) << "2.5" << "2,50";
    QTest::newRow("not a number stays as typed") << QVariant(2.0) << "abc" << "abc";
    // The stored 2.0 shows as "2,00", so typing just that leaves the cell as it was and reports
    // nothing.
    QTest::newRow("the shown text again is no change") << QVariant(2.0) << "2,00" << "";
}

void TestListGrid::typedTextReachesTheModel()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ListGrid grid;
    grid.setColumns({{.caption = "Wert", .decimals = 2, .editable = true}});
    grid.setRows({{stored}});
    grid.resize(300, 200);
    grid.show();
    QSignalSpy spy(&grid.rows(), &ListGridModel::cellEdited);
    QVERIFY(typeIntoCell(grid, 0, 0, typed));
    QCOMPARE(cellEditor(grid, 0, 0), nullptr);
    // Exactly one report for a real change; a second one would make whoever stores the value do it
    // twice.
    QCOMPARE(spy.count(), shown.isEmpty() ? 0 : 1);
    if (!shown.isEmpty())
        QCOMPARE(grid.text(0, 0), shown);
}

void TestListGrid::userResizeIsReportedOnceWindowResizeNever()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.resize(600, 300);
    grid.show();
    // The spy listens before setColumnWidth(), so a report caused by the program's own width would
    // be counted too.
    QSignalSpy spy(&grid, &ListGrid::columnWidthChanged);
    grid.setColumnWidth(1, 150); // the window's own widths are not stored
    QWidget *header = grid.header().viewport();
    // The last pixel of column 1, where a press takes hold of the column's edge instead of its
    // caption.
    const int edge = grid.header().sectionViewportPosition(1) + grid.columnWidth(1) - 1;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(edge, 10));
    for (int dx = 5; dx <= 40; dx += 5) {
        // Built by hand so that the moves carry the held left button, which makes them a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(edge + dx, 10), header->mapToGlobal(QPointF(edge + dx, 10)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header, &move);
    }
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(edge + 40, 10));
    // The drag took eight moves of 5 pixels, yet one report is expected in all, with the final
    // width in it.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 1);
    QCOMPARE(spy.first().at(1).toInt(), grid.columnWidth(1));
    // Makes sure the drag really widened the column, as otherwise the width compared above would
    // prove little.
    QVERIFY(grid.columnWidth(1) > 150);
}

// A list whose names need more room than its width leaves gives the other columns' room to
// the names first, then wraps each name onto more lines, no narrower than its longest word,
// its row growing to hold them: every name shows whole, no row of a short name grows, and the
// list needs no sideways scrolling. A date keeps its widest cell, however narrow its column
// was given. Given room again, the rows shrink back. A row the window gave a height of its
// own (a sum row) keeps it, growing only where its name needs more.
void TestListGrid::namesWrapWholeWhereTheRoomIsShort_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wrapped");
    // The columns are given 120 + 200 + 200 + 40 = 560 pixels by the test, so 420 and 350 are too
    // little for them, while 1000 leaves room to spare.
    QTest::newRow("room for every name on one line") << 1000 << false;
    QTest::newRow("names on two lines") << 420 << true;
    QTest::newRow("names on several lines") << 350 << true;
}

// A list's fit reads the texts of a long list around its view only: every row it measures
// costs a text layout per column, and a thousand rows of many columns held the window at
// every fit. A shorter list is measured whole.
void TestListGrid::fitMeasuresALongListAroundTheView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("whole");
    QTest::newRow("long list") << 5000 << false;
    QTest::newRow("short list") << 400 << true;
}

// Lets a model note the farthest row it is asked for, changes its first row to set off a new fit,
// and compares that farthest row with the rows in view.
void TestListGrid::fitMeasuresALongListAroundTheView()
{
    QFETCH(int, rows);
    QFETCH(bool, whole);
    FarthestRowRead model(rows);
    QTableView view;
    view.setModel(&model);
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    settle();
    // Forgets what showing the window has read, so that only the fit after the change counts.
    model.farthest = -1;
    model.lengthen(0);
    settle();
    // The view stands at its top, so the row at the last visible pixel plus one is the number of
    // rows in view. rowAt() gives -1 where no row lies, which the next line catches.
    const int inView = view.rowAt(view.viewport()->height() - 1) + 1;
    QVERIFY(inView > 1);
    if (whole)
        QCOMPARE(model.farthest, rows - 1);
    else
        QVERIFY2(model.farthest >= inView - 1 && model.farthest < 4 * inView,
                 qPrintable(QStringLiteral("row %1 read, %2 in view").arg(model.farthest).arg(inView)));
}

// Checks the shown state at a given width and again after widening to 1400. Row 1 has the standard
// height; rows 0 and 2 get a height of their own, one with a short name and one with a long one.
void TestListGrid::namesWrapWholeWhereTheRoomIsShort()
{
    QFETCH(int, width);
    QFETCH(bool, wrapped);
    const QStringList namen{"Pumpe", "Wartung Brandmeldeanlage durch Fachfirma nach DIN 14675 und VdS 2095",
                            "Sprinklerzentrale Untergeschoss Haus C Verwaltung, Labor und Küche"};
    ListGrid grid;
    grid.setColumns({{.caption = "Nr.", .width = 120, .sort = SortStyle::Number},
                     {.caption = "Bezeichnung", .width = 200},
                     {.caption = "Bemerkung", .width = 200},
                     {.caption = "Fällig", .width = 40, .sort = SortStyle::Date}});
    QList<GridRow> rows;
    // The remark is made far longer than any name so that it competes for the width; the names
    // must still win.
    for (int i = 0; i < namen.size(); ++i)
        rows << GridRow{i + 1, namen[i], QStringLiteral("geprüft ohne Mängel, ").repeated(14), QDateTime(QDate(2026, 12, 28), QTime(20, 58))};
    grid.setRows(rows);
    const int standard = grid.verticalHeader()->defaultSectionSize();
    // Half as high again as the standard, for example 36 for 24, so that a row falling back to the
    // standard is noticed.
    const int own = standard * 3 / 2;
    for (int r : {0, 2})
        grid.setRowHeight(r, own);
    grid.resize(width, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    settle();
    for (int r = 0; r < namen.size(); ++r)
        for (int c : {1, 3})
            QVERIFY2(FieldChecks::shownWhole(&grid, grid.rows().index(r, c)),
                     qPrintable(QString("%1 in %2 x %3 px").arg(grid.text(r, c)).arg(grid.columnWidth(c)).arg(grid.rowHeight(r))));
    // A scroll bar whose maximum is 0 has nowhere to go, so all columns fit side by side.
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    // "Pumpe" needs one line at each width, so its row must keep exactly the height it was given.
    QCOMPARE(grid.rowHeight(0), own);
    QCOMPARE(grid.rowHeight(1) > standard, wrapped);
    // The long name may need more than the given height when wrapped, but the row must not fall
    // below it.
    QVERIFY(grid.rowHeight(2) >= own);

    grid.resize(1400, 400);
    settle();
    QCOMPARE(grid.rowHeight(0), own);
    // Back on one line, row 1 returns to the standard height while its neighbours return to their
    // own.
    QCOMPARE(grid.rowHeight(1), standard);
    QCOMPARE(grid.rowHeight(2), own);
}

// A name column with too little room shrinks to its longest word, measured as the style lays
// out the cell beside the grid line, as the list measures its columns: the word stands whole,
// not a pixel short of the cell's margins, in the windows' font and the system's.
void TestListGrid::aNameShrunkToItsLongestWordStaysWhole_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("name");
    // Two fonts with five names each give ten rows. Each name is one word, so wrapping cannot help
    // it and its column has to be wide enough.
    for (const QFont &font : {QFont(QStringLiteral("Segoe UI"), 10), QApplication::font()})
        for (const QString name : {"Standardzähler", "Sprinklerzentrale", "Wärmemengenzähler", "Lüftungsanlage",
                                   "Temperaturfühler"})
            QTest::addRow("%s, %s", qPrintable(font.family()), qPrintable(name)) << font << name;
}

void TestListGrid::aNameShrunkToItsLongestWordStaysWhole()
{
    QFETCH(QFont, font);
    QFETCH(QString, name);
    ListGrid grid;
    grid.setFont(font);
    grid.setColumns({{.caption = "Nr.", .width = 40, .sort = SortStyle::Number},
                     {.caption = "Name", .width = 300},
                     {.caption = "Bemerkung", .width = 300}});
    grid.setRows({GridRow{1, name, QStringLiteral("geprüft ohne Mängel, ").repeated(14)}});
    // 120 pixels for columns given 640 in all: this pushes the name column down to its smallest
    // allowed width.
    grid.resize(120, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    settle();
    QVERIFY2(FieldChecks::shownWhole(&grid, grid.rows().index(0, 1)),
             qPrintable(QString("%1 in %2 px").arg(name).arg(grid.columnWidth(1))));
}

// A wrapped name whose column is about as wide as the name on one line: it stands on one line
// only where the style's measure of its cell fits the column, else it wraps and its row grows,
// whole at every width around its own.
void TestListGrid::aNameAPixelTooWideForItsLineWraps()
{
    ListGrid grid;
    // The test sets the widths itself, and a fit that changed them again would leave the wanted
    // widths untested.
    keepOwnColumnWidths(&grid);
    grid.setFont(QFont(QStringLiteral("Segoe UI"), 10));
    grid.setColumns({{.caption = "Name", .width = 300}});
    const QStringList namen{"VRLA, 10 Jahre Brauchbarkeitsdauer", "Standardzähler Haus C", "Filtermatte G4 Rolle 2 x 20 m"};
    QList<GridRow> rows;
    for (const QString &name : namen)
        rows << GridRow{name};
    grid.setRows(rows);
    grid.setWrappedColumns({0});
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QFontMetrics metrics(grid.font());
    for (int r = 0; r < namen.size(); ++r) {
        // The bare text without the cell's margins, so at this width the name is still too wide
        // for one line.
        const int line = metrics.horizontalAdvance(namen[r]);
        // Thirteen widths, from the bare text to 12 pixels more, lead from wrapped to one line and
        // past it.
        for (int width = line; width <= line + 12; ++width) {
            grid.setColumnWidth(0, width);
            // The row height follows from the new width, so the layout has to come to rest before
            // it is judged.
            settle();
            QVERIFY2(FieldChecks::shownWhole(&grid, grid.rows().index(r, 0)),
                     qPrintable(QString("%1 in %2 x %3 px").arg(namen[r]).arg(width).arg(grid.rowHeight(r))));
        }
    }
}

void TestListGrid::rowDragMovesRowOnlyInUnsortedList()
{
    ListGrid grid;
    grid.setColumns({{.caption = "Text"}});
    grid.setRows({{"a"}, {"b"}, {"c"}});
    grid.setRowDragEnabled(true);
    grid.resize(300, 200);
    grid.show();
    // A press in the middle of one row and a release in the middle of another is the whole drag;
    // no moves between are needed.
    const auto drag = [&](int from, int to) {
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.rows().index(from, 0)).center());
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.rows().index(to, 0)).center());
    };
    drag(0, 2);
    // The dragged "a" takes the place it was dropped on, and the rows between move up.
    QCOMPARE((QStringList{grid.text(0, 0), grid.text(1, 0), grid.text(2, 0)}), (QStringList{"b", "c", "a"}));
    grid.sortBy({{0, Qt::AscendingOrder}});
    // In a sorted list the order belongs to the sort, so the same gesture must leave "a" on top.
    drag(0, 1);
    QCOMPARE(grid.text(0, 0), QString("a"));
}

void TestListGrid::rowDragAfterClearedSortMovesTheRowShown()
{
    ListGrid grid;
    grid.setColumns({{.caption = "Text"}});
    grid.setRows({{"a"}, {"b"}, {"c"}, {"d"}});
    grid.setRowDragEnabled(true);
    grid.resize(300, 200);
    grid.show();
    grid.sortBy({{0, Qt::DescendingOrder}});
    // Taking the sort away does not bring back the loaded order: the rows stay d, c, b, a and may
    // be dragged again.
    grid.sortBy({});
    QCOMPARE(grid.sortOrder().size(), 0);
    const auto shown = [&] {
        QStringList texts;
        for (int r = 0; r < grid.rowCount(); ++r)
            texts << grid.text(r, 0);
        return texts;
    };
    QCOMPARE(shown(), (QStringList{"d", "c", "b", "a"}));
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.rows().index(0, 0)).center());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.rows().index(2, 0)).center());
    // The row under the mouse, "d", moved to place 2. A drag that counted in loaded order would
    // have moved "a" instead.
    QCOMPARE(shown(), (QStringList{"c", "b", "d", "a"}));
    // Without a sort order there is nothing to sort by, so the order made by hand has to survive.
    grid.resort();
    QCOMPARE(shown(), (QStringList{"c", "b", "d", "a"}));
}

void TestListGrid::copiesShownCellsOfVisibleColumns()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.setRows({{1, "Pumpe", 1234.5, QDate(2026, 12, 10), 77}, {2, "Ventil\tneu", 2.0, QVariant(), 78}});
    grid.selectRow(1);
    // With true only the selected row follows the captions. The picture column gives an empty
    // text, the hidden id is left out, and the tab inside "Ventil\tneu" becomes a blank, since it
    // would otherwise start a new column.
    QCOMPARE(grid.toTabText(true), QString("Typ\tBezeichnung\tBestand\tDatum\n\tVentil neu\t2,00\t\n"));
    QCOMPARE(grid.toTabText(false).split('\n').at(1), QString("\tPumpe\t1.234,50\t10.12.2026"));
    grid.copyToClipboard(false);
    QCOMPARE(QApplication::clipboard()->text(), grid.toTabText(false));
}

void TestListGrid::textFileRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("liste.txt");
    ListGrid grid;
    grid.setColumns({{.caption = "Nr"}, {.caption = "Text, mit Komma"}});
    grid.setRows({{"1", "Zeile eins\r\nZeile zwei"}, {"2", "a,b,c"}, {"", ""}});
    QVERIFY(grid.saveToTextFile(file));
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The file starts with the UTF-8 mark, then 2 columns and 4 rows, the caption row counted with
    // the three data rows. The literal is split because the 2 would otherwise be read as part of
    // the hex escape before it.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "2,4\r\ncw 0,"));
    QVERIFY(bytes.contains("1,1,Zeile eins\t\bZeile zwei")); // carriage return 9, line feed 8
    ListGrid back;
    // Empty captions, so that the caption compared below can only have come from the file.
    back.setColumns({{.caption = ""}, {.caption = ""}});
    QVERIFY(back.loadFromTextFile(file));
    QCOMPARE(back.headerText(0, 1), QString("Text, mit Komma"));
    // The row of two empty cells counts as well and must not get lost on the way.
    QCOMPARE(back.rowCount(), 3);
    QCOMPARE(back.text(0, 1), QString("Zeile eins\r\nZeile zwei"));
    // Commas separate the fields of a line, but those within the cell's text come back as text.
    QCOMPARE(back.text(1, 1), QString("a,b,c"));
}

void TestListGrid::textFileRejectsEmptyFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("leer.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A size of 0 by 0 followed by a cell outside it: the load has to refuse the file as a whole
    // and say which file it was.
    f.write("0,0\r\n5,5,ausserhalb\r\n");
    f.close();
    QString error;
    QVERIFY(!GridTextFile::load(file, &error));
    QCOMPARE(error, "File contains no data or corrupt file " + file);
}

void TestListGrid::textFileLoadsLineForLine()
{
    // 20,000 lines: reading them must cost about what reading the bytes does, not a
    // fresh buffer of the format's longest line for every one of them.
    QTemporaryDir dir;
    const QString file = dir.filePath("gross.txt");
    GridText grid;
    // 20 columns by 1000 rows make the 20,000 cells, with one line in the file for each.
    grid.columns = 20;
    grid.rows = 1000;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            grid.setCell(r, c, QString("Zelle %1/%2").arg(r).arg(c));
    QVERIFY(GridTextFile::save(file, grid));
    QElapsedTimer clock;
    clock.start();
    const std::optional<GridText> back = GridTextFile::load(file);
    // A generous bound in milliseconds: it is meant to catch a cost per line that is far too high,
    // not small differences between machines.
    QVERIFY(clock.elapsed() < 2000);
    QVERIFY(back);
    QCOMPARE(back->cell(999, 19), QString("Zelle 999/19"));
}

// "lines" counts the lines handed out before the end or the error, so it also fixes where reading
// stops.
void TestListGrid::lineLimitHoldsWithTheSharedBuffer_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("error");
    // Exactly as long as the limit the test sets, so one more byte is too much.
    const QByteArray full(8, 'x');
    // The line end does not count towards the limit, and the last line counts although no line end
    // follows it.
    QTest::newRow("at the limit, CR LF") << QByteArray(full + "\r\n" + full + "\r\nkurz") << 3 << QString();
    QTest::newRow("at the limit, LF") << QByteArray(full + "\n" + full) << 2 << QString();
    // The good first line is still handed out. Reading stops at the second, so the text behind it
    // never appears.
    QTest::newRow("one byte over") << QByteArray("kurz\r\n" + full + "y\r\nnie gelesen") << 1
                                   << "Zeile 2: länger als 8 Zeichen.";
    // The long line follows a very short one, which shows that the limit does not depend on what
    // the buffer held before.
    QTest::newRow("long line after a short one") << QByteArray("a\n" + QByteArray(100, 'z') + "\n") << 1
                                                 << "Zeile 2: länger als 8 Zeichen.";
    // The length 5 is given because the literal alone would end at its NUL and the test would lose
    // the very byte it is about.
    QTest::newRow("a NUL") << QByteArray("ab\0c\n", 5) << 0 << "Zeile 1: enthält Binärdaten.";
}

void TestListGrid::lineLimitHoldsWithTheSharedBuffer()
{
    QFETCH(QByteArray, content);
    QFETCH(int, lines);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString file = dir.filePath("zeilen.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    TextFileReader reader(file, {.maxLineLength = 8});
    QVERIFY(reader.open());
    int read = 0;
    // The loop ends both at the end of the file and at an error, so the number of lines and the
    // error text are compared afterwards.
    while (const std::optional<QString> line = reader.nextLine()) {
        QVERIFY(line->size() <= 8);
        ++read;
    }
    QCOMPARE(read, lines);
    QCOMPARE(reader.error(), error.isEmpty() ? QString() : TextFile::damagedText(file, error));
}

void TestListGrid::initGridGivesStandardLook()
{
    // The standard look takes its font from these globals, so they have to be set before
    // InitGrid() runs.
    FormFontName = "DejaVu Sans";
    FormFontSize = 11;
    ListGrid grid;
    grid.setColumns(articleColumns());
    InitGrid(&grid);
    QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 27);
    QCOMPARE(grid.header().rowHeight(0), 27);
    QCOMPARE(grid.font().family(), QString("DejaVu Sans"));
    QCOMPARE(grid.font().pointSize(), 11);
    QVERIFY(!grid.header().font().bold());
    // The bands have a colour of their own in the list, while Qt's switch for alternating rows
    // stays off.
    QCOMPARE(grid.bandColor(), QColor(0xE7, 0xEF, 0xF5));
    QVERIFY(!grid.alternatingRowColors());
}

// Rows 1 to 100 of an article list, the first 20 given at once and the rest read in
// portions of 20, as a window shows a long list before it has read it whole.
class PortionedRows
{
public:
    static constexpr int Total = 100, Size = 20;

    // Builds the rows so that the columns run against each other: the stock is total - id and
    // falls while id and date rise. Of 100 rows, id 1 has stock 99 and id 100 has 0, so sorting by
    // stock, ascending, turns the ids round.
    static QList<GridRow> all(int total = Total)
    {
        QList<GridRow> rows;
        for (int id = 1; id <= total; ++id)
            rows << GridRow{id % 5, QStringLiteral("Teil %1").arg(id), double(total - id), QDate(2026, 1, 1).addDays(id), id};
        return rows;
    }

    // Gives the grid the first 20 rows and a reader for the rest. The reader works on this
    // object's counters, so the object must live as long as the grid may still read; the rows
    // themselves it keeps as its own copy.
    void load(ListGrid &grid)
    {
        const QList<GridRow> rows = all();
        // Starts over on each load, as some tests load the same grid twice.
        m_next = Size;
        grid.setRows(rows.mid(0, Size), [this, rows] {
            ++reads;
            // Past the end mid() gives an empty list, which tells the grid that no more rows will
            // come.
            const QList<GridRow> portion = rows.mid(m_next, Size);
            m_next += int(portion.size());
            return portion;
        });
    }

    // Counts every call of the reader, including one that brings nothing.
    int reads = 0;

private:
    // Index of the first row not handed out yet.
    int m_next = 0;
};

// The ids of the rows the grid holds now, in the order shown, without reading further.
QList<int> shownIds(const ListGrid &grid)
{
    QList<int> ids;
    for (int r = 0; r < grid.rowCount(); ++r)
        ids << grid.value(r, 4).toInt();
    return ids;
}

void TestListPortions::scrollingToTheEndReadsTheNextPortion()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    // At 20 pixels a row, a window of 200 shows at most ten, so the first 20 rows fill it and
    // showing it needs no read.
    grid.setDefaultRowHeight(20);
    grid.resize(500, 200);
    PortionedRows portions;
    portions.load(grid);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.rowCount(), PortionedRows::Size); // the first rows fill the view
    QCOMPARE(portions.reads, 0);
    // Reaching the end of the scroll bar is what sets off the next read, here exactly one.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QCOMPARE(grid.rowCount(), 2 * PortionedRows::Size);
    QCOMPARE(portions.reads, 1);
    // Four more moves would bring the list from 20 or 40 to 100 rows; the bound of ten makes a
    // list that never ends fail instead of hanging.
    for (int portion = 0; portion < 10 && grid.rows().canFetchMore({}); ++portion) {
        QCoreApplication::processEvents(); // the scroll bar learns of the new rows
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    }
    QList<int> expected(PortionedRows::Total);
    // The ids 1 to 100 in order, so a portion left out, doubled or swapped is noticed.
    std::iota(expected.begin(), expected.end(), 1);
    QCOMPARE(shownIds(grid), expected);
    QVERIFY(grid.rows().isComplete());
}

void TestListPortions::ctrlEndGoesToTheLastRowOfTheWholeList()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.resize(500, 200);
    PortionedRows portions;
    portions.load(grid);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(grid.model()->index(0, 1));
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // The key has to fetch the missing 80 rows before it moves; otherwise it would stop at row 19.
    QCOMPARE(grid.rowCount(), PortionedRows::Total);
    QCOMPARE(grid.currentIndex().row(), PortionedRows::Total - 1);
}

// Each row names one way to use the list that goes wrong if only the first 20 rows are there.
// Names ending in " load" have a meaning for the test: they load the grid twice.
void TestListPortions::wholeListBeforeItIsUsedWhole_data()
{
    QTest::addColumn<QString>("use");
    QTest::newRow("sort by header") << "header";
    QTest::newRow("sort order of the window") << "sort";
    QTest::newRow("load into a sorted list") << "sorted load";
    QTest::newRow("column filter") << "filter";
    QTest::newRow("load into a filtered list") << "filtered load";
    QTest::newRow("find a row") << "find";
    QTest::newRow("search in the footer") << "search";
    QTest::newRow("select all") << "select all";
    QTest::newRow("copy every row") << "copy";
    QTest::newRow("save as text file") << "text file";
    QTest::newRow("export to xlsx") << "xlsx";
    QTest::newRow("read all for print or count") << "read all";
}

void TestListPortions::wholeListBeforeItIsUsedWhole()
{
    QFETCH(QString, use);
    // What the use gives on a grid, told without reading further rows.
    const auto outcome = [&](ListGrid &grid, const std::function<void(ListGrid &)> &load) {
        load(grid);
        if (use == u"header") {
            grid.rows().sortByHeader(2);
        } else if (use == u"sort") {
            grid.sortBy({{0, Qt::DescendingOrder}, {3, Qt::DescendingOrder}});
        } else if (use == u"sorted load") {
            // The order is there before the second load, so that load has to fetch all rows before
            // it can show the first.
            grid.sortBy({{2, Qt::AscendingOrder}});
            load(grid);
        } else if (use == u"filter") {
            grid.setFilterActive(true);
            // Of the ids 1 to 100, 19 contain a 9, but only 9 and 19 are among the first 20 rows.
            grid.setFilter(1, "9");
        } else if (use == u"filtered load") {
            grid.setFilterActive(true);
            grid.setFilter(1, "9");
            load(grid);
        } else if (use == u"find") {
            // The row with id 95 is far behind the first portion, so a search of the loaded rows
            // alone would miss it.
            return QString::number(grid.findRow(4, 95));
        } else if (use == u"search") {
            GridSearchFooter footer(&grid, {});
            // "Teil 9" occurs in Teil 9 and Teil 90 to 99, and only the first of these is loaded
            // at the start.
            footer.edit()->setText("Teil 9");
            return QString::number(footer.matchingRows().size());
        } else if (use == u"select all") {
            grid.selectAll();
            return QString::number(grid.selectionModel()->selectedRows().size());
        } else if (use == u"copy") {
            return grid.toTabText(false);
        } else if (use == u"text file") {
            const GridText text = grid.toGridText();
            return QString::number(text.rows) + text.cell(text.rows - 1, 1);
        } else if (use == u"xlsx") {
            QTemporaryDir dir;
            XlsxWriter book;
            book.addSheet("Teile", grid);
            const ReadSheet sheet = readSheet(book.save(dir.filePath("teile.xlsx")));
            // The captions take row 1 of the sheet, so the hundredth row stands at 101.
            return sheet.values.value(QStringLiteral("A%1").arg(PortionedRows::Total + 1));
        } else {
            grid.readAll();
        }
        QStringList ids;
        for (int id : shownIds(grid))
            ids << QString::number(id);
        return ids.join(u',');
    };
    ListGrid whole;
    whole.setColumns(articleColumns());
    // The grid that got all rows at once supplies the expected result, so none has to be written
    // out for the twelve uses.
    const QString expected = outcome(whole, [](ListGrid &g) { g.setRows(PortionedRows::all()); });
    ListGrid portioned;
    portioned.setColumns(articleColumns());
    PortionedRows portions;
    // The view hears of the rest at once: it measures and merges what it is told of, which
    // once a portion costs a long list seconds of a frozen window.
    QSignalSpy told(portioned.model(), &QAbstractItemModel::rowsInserted);
    QCOMPARE(outcome(portioned, [&](ListGrid &g) { portions.load(g); }), expected);
    QVERIFY(portioned.rows().isComplete());
    // One insertion per load, however many portions the rest had. The two uses that load twice
    // therefore announce two.
    QCOMPARE(told.count(), use.endsWith(u" load") ? 2 : 1);
}

void TestListPortions::emptyReaderEndsTheList()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    int reads = 0;
    // The list starts empty and its reader brings nothing either, so it must settle as complete
    // instead of asking again and again.
    grid.setRows({}, [&] {
        ++reads;
        return QList<GridRow>{};
    });
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.readAll();
    QCOMPARE(grid.rowCount(), 0);
    // Showing the window and readAll() both want more rows, yet the first empty answer is final.
    QCOMPARE(reads, 1);
    QVERIFY(!grid.rows().canFetchMore({}));
    QCOMPARE(grid.toTabText(false), QString("Typ\tBezeichnung\tBestand\tDatum\n"));
}

void TestListPortions::newLoadDropsTheOldReader()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    PortionedRows portions;
    portions.load(grid);
    // Rows set without a reader are the whole list. The old reader still has 80 rows to give, and
    // readAll() must not bring them in.
    grid.setRows({{1, "Pumpe", 1.0, QVariant(), 7}});
    grid.readAll();
    QCOMPARE(shownIds(grid), QList<int>{7});
    QCOMPARE(portions.reads, 0);
}

void TestListPortions::restWaitedForJoinsWithTheWindowAnswering_data()
{
    QTest::addColumn<QString>("use");
    QTest::newRow("sort by header") << "header";
    QTest::newRow("find a row") << "find";
    QTest::newRow("read all for print or count") << "read all";
}

// A command that needs the whole list while its rest is still read waits for the read, and
// then takes the rest with the event loop turning between the portions: a timer due at once
// fires after the first portion joined the list and before the last.
void TestListPortions::restWaitedForJoinsWithTheWindowAnswering()
{
    QFETCH(QString, use);
    // Leaves 1500 rows as the rest, many enough to join in several portions.
    constexpr int Total = 1600, First = 100;
    const QList<GridRow> rows = PortionedRows::all(Total);
    ListGrid grid;
    grid.setColumns(articleColumns());
    std::unique_ptr<GridRest> rest;
    // The function given here is called to wait for the read and delivers the rest at once. It
    // uses the pointer being assigned on this line, so it may run only after the object is built.
    rest = std::make_unique<GridRest>([&] { rest->arrived(rows.mid(First)); });
    rest->showFirst(grid, rows.mid(0, First));
    // Stays -1 if the timer never fires, which fails the check below just as a wrong count does.
    int rowsWhenTurned = -1;
    // The test runs no event loop itself, so this can fire only inside the command below, and it
    // notes how many rows had joined by then.
    QTimer::singleShot(0, &grid, [&] { rowsWhenTurned = grid.rows().totalRowCount(); });
    QList<int> expected(Total);
    std::iota(expected.begin(), expected.end(), 1);
    if (use == u"header") {
        grid.rows().sortByHeader(2);
        // The stock falls as the id rises, so ascending by stock puts id 1600 first.
        std::reverse(expected.begin(), expected.end());
    } else if (use == u"find") {
        // The last id of the list stands in row 1599, which exists only once the whole rest has
        // joined.
        QCOMPARE(grid.findRow(4, Total), Total - 1);
    } else {
        grid.readAll();
    }
    // More than 100 means a portion had joined already, fewer than 1600 that others were still to
    // come.
    QVERIFY2(rowsWhenTurned > First && rowsWhenTurned < Total, qPrintable(QString::number(rowsWhenTurned)));
    QCOMPARE(shownIds(grid), expected);
    QVERIFY(grid.rows().isComplete());
}
