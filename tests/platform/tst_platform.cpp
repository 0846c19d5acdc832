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
#include "ListFit.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "NumberChecks.h"
#include "NumberInput.h"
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
#include <QTextEdit>
#include <QPlainTextEdit>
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

namespace {

QList<GridColumn> articleColumns()
{
    return {
        {.caption = "Typ", .width = 40, .kind = CellKind::Image, .sort = SortStyle::Number},
        {.caption = "Bezeichnung", .width = 200, .key = "ART_BEZEICHNUNG"},
        {.caption = "Bestand", .width = 80, .key = "LAG_BESTAND", .sort = SortStyle::Number,
         .alignment = Qt::AlignRight, .decimals = 2},
        {.caption = "Datum", .width = 90, .sort = SortStyle::Date},
        {.caption = "Id", .hidden = true},
    };
}

// Lets the lists fit their columns and rows, which they do soon after a change rather than at once.
void settle()
{
    QTest::qWait(100);
}

// A list grid or a picker's plain table with the captions, rows and widths a window gives it.
std::unique_ptr<QTableView> listOf(bool grid, const QStringList &captions, const QList<QStringList> &rows,
                                   const QList<int> &given)
{
    std::unique_ptr<QTableView> view;
    if (grid) {
        auto list = std::make_unique<ListGrid>();
        QList<GridColumn> columns;
        for (int c = 0; c < captions.size(); ++c)
            columns << GridColumn{.caption = captions[c], .width = given[c]};
        list->setColumns(columns);
        QList<GridRow> gridRows;
        for (const QStringList &row : rows) {
            GridRow r;
            for (const QString &cell : row)
                r.cells << cell;
            gridRows << r;
        }
        list->setRows(gridRows);
        view = std::move(list);
    } else {
        auto table = std::make_unique<QTableWidget>(int(rows.size()), int(captions.size()));
        table->setHorizontalHeaderLabels(captions);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < captions.size(); ++c)
                table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
        for (int c = 0; c < captions.size(); ++c)
            table->setColumnWidth(c, given[c]);
        view = std::move(table);
    }
    return view;
}

// Rows of names that note the farthest row whose text a view asked for.
class FarthestRowRead : public QAbstractTableModel
{
public:
    explicit FarthestRowRead(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        farthest = std::max(farthest, index.row());
        return QStringLiteral("Pumpe %1 Halle %2%3").arg(index.row()).arg(index.column()).arg(m_longer.value(index.row()));
    }
    // Gives a row a longer name in every column.
    void lengthen(int row)
    {
        m_longer.insert(row, QStringLiteral(" mit Vorlauf, Rücklauf und Ausdehnungsgefäß"));
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    mutable int farthest = -1;

private:
    int m_rows;
    QHash<int, QString> m_longer;
};

} // namespace

class TestGridFilter : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
};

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
    QTest::newRow("star between pieces reversed") << "pu*kr" << "Kreiselpumpe" << false;
    QTest::newRow("question mark one character") << "P?mpe" << "Pumpe" << true;
    QTest::newRow("question mark needs a character") << "Pump?" << "Pump" << false;
    QTest::newRow("empty lets all pass") << "" << "" << true;
    QTest::newRow("stars let all pass") << "**" << "" << true;
    QTest::newRow("first alternative") << "*-3-*^*-5-*" << "-1-3-" << true;
    QTest::newRow("second alternative") << "*-3-*^*-5-*" << "-5-" << true;
    QTest::newRow("no alternative") << "*-3-*^*-5-*" << "-0-" << false;
    QTest::newRow("one alternative of stars") << "x^*" << "abc" << true;
}

void TestGridFilter::matches()
{
    QFETCH(QString, condition);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(GridFilter(condition).matches(text), expected);
}

class TestListGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void filtersCombineWithAnd();
    void filterSwitchedOffShowsAllRows();
    void sortStyles_data();
    void sortStyles();
    void headerClickTurnsOrderAndKeepsIt();
    void headerMarksOnlyAnOrderItShows();
    void reloadedRowsKeepFilterAndSort();
    void rowsSortedByAReadKeepTheListsOrder();
    void longListSortsWithTheWindowPainting();
    void checkBoxClickReportsToggle();
    void editableCellOpensOnUserAction_data();
    void editableCellOpensOnUserAction();
    void typedTextReachesTheModel_data();
    void typedTextReachesTheModel();
    void returnMovesOnThroughTheTypedCells_data();
    void returnMovesOnThroughTheTypedCells();
    void userResizeIsReportedOnceWindowResizeNever();
    void namesWrapWholeWhereTheRoomIsShort_data();
    void namesWrapWholeWhereTheRoomIsShort();
    void aNameShrunkToItsLongestWordStaysWhole_data();
    void aNameShrunkToItsLongestWordStaysWhole();
    void aNameAPixelTooWideForItsLineWraps();
    void fitMeasuresALongListAroundTheView_data();
    void fitMeasuresALongListAroundTheView();
    void rowDragMovesRowOnlyInUnsortedList();
    void rowDragAfterClearedSortMovesTheRowShown();
    void copiesShownCellsOfVisibleColumns();
    void textFileRoundTrip();
    void textFileRejectsEmptyFile();
    void textFileLoadsLineForLine();
    void lineLimitHoldsWithTheSharedBuffer_data();
    void lineLimitHoldsWithTheSharedBuffer();
    void initGridGivesStandardLook();
};

void TestListGrid::init()
{
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
}

void TestListGrid::filtersCombineWithAnd()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.setRows({{1, "Pumpe", 3.0, QDate(2026, 1, 5), 10},
                  {2, "KREISELPUMPE", 12.5, QDate(2026, 2, 1), 11},
                  {3, "Ventil", 12.0, QDate(2026, 3, 1), 12}});
    grid.setFilterActive(true);
    grid.setFilter(1, "pu");
    QCOMPARE(grid.rowCount(), 2);
    // Numbers are filtered by the text the user sees.
    grid.setFilter(2, "12,5");
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.value(0, 4).toInt(), 11);
    // Filtered to nothing, the list has no chosen row, and the value of that row is none.
    grid.setFilter(1, "Schieber");
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.currentRow(), -1);
    QVERIFY(grid.value(grid.currentRow(), 4).isNull());
    QVERIFY(grid.value(0, 4).isNull());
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
    QCOMPARE(grid.filter(1), QString("xyz"));
}

void TestListGrid::sortStyles_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    const int text = int(SortStyle::Text), number = int(SortStyle::Number), date = int(SortStyle::Date);
    QTest::newRow("text without case, umlauts beside their letter")
        << QVariantList{"ventil", "Öltank", "Anlage", "oberteil", "Zahnrad"} << text << int(Qt::AscendingOrder)
        << QStringList{"Anlage", "oberteil", "Öltank", "ventil", "Zahnrad"};
    QTest::newRow("numbers written as text")
        << QVariantList{"10", "9", "", "1.234,50", "-2"} << number << int(Qt::AscendingOrder)
        << QStringList{"", "-2", "9", "10", "1.234,50"};
    QTest::newRow("amounts with currency, descending")
        << QVariantList{"CHF 5,00", "CHF 12,00", "CHF 7,50"} << number << int(Qt::DescendingOrder)
        << QStringList{"CHF 12,00", "CHF 7,50", "CHF 5,00"};
    QTest::newRow("dates written as text")
        << QVariantList{"10.12.2025", "02.01.2026", "", "01.03.2024"} << date << int(Qt::AscendingOrder)
        << QStringList{"", "01.03.2024", "10.12.2025", "02.01.2026"};
    QTest::newRow("date values")
        << QVariantList{QDate(2026, 1, 2), QDate(2025, 12, 10), QVariant()} << date << int(Qt::DescendingOrder)
        << QStringList{"02.01.2026", "10.12.2025", ""};
}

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
    FmtSettings = QLocale(QLocale::English, QLocale::UnitedStates);
    ListGridModel::sortRows(rows, grid.rows().columns(), grid.sortOrder(), format);
    FmtSettings = format;
    shown.clear();
    for (const GridRow &row : rows)
        shown << grid.rows().displayText(0, row.cells.value(0));
    QCOMPARE(shown, expected);
}

void TestListGrid::headerClickTurnsOrderAndKeepsIt()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.setRows({{1, "b", 2.0, QVariant(), 10}, {2, "a", 3.0, QVariant(), 20}, {3, "c", 1.0, QVariant(), 30}});
    grid.resize(600, 300);
    grid.show();
    const auto clickHeader = [&](int column) {
        const int x = grid.header().sectionViewportPosition(column) + 10;
        QTest::mouseClick(grid.header().viewport(), Qt::LeftButton, {}, QPoint(x, 10));
    };
    clickHeader(2);
    QCOMPARE(grid.value(0, 4).toInt(), 30);
    clickHeader(2);
    QCOMPARE(grid.value(0, 4).toInt(), 20);
    QCOMPARE(grid.sortOrder(), (QList<SortKey>{{2, Qt::DescendingOrder}}));
    clickHeader(0); // the image column sorts by its image number
    QCOMPARE(grid.value(0, 4).toInt(), 10);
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
    QCOMPARE(grid.header().sortIndicatorSection(), -1);
    clickHeader(0);
    QCOMPARE(grid.text(0, 0), QStringLiteral("a"));
    clickHeader(1);
    QCOMPARE(grid.text(0, 0), QStringLiteral("a"));
    QCOMPARE(grid.header().sortIndicatorSection(), 0);
    QCOMPARE(grid.header().sortIndicatorOrder(), Qt::AscendingOrder);
}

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
    const auto gezeigt = [&] {
        QStringList namen;
        for (int r = 0; r < grid.rowCount(); ++r)
            namen << grid.text(r, 1);
        return namen;
    };

    QList<GridRow> rows = gelesen;
    ListGridModel::sortRows(rows, grid.rows().columns(), grid.sortOrder(), FmtSettings);
    grid.setFilterActive(true);
    grid.setFilter(1, "e");
    grid.setSortedRows(rows, grid.sortOrder());
    QCOMPARE(gezeigt(), (QStringList{"Lager", "Pumpe", "Ventil"}));

    const QList<SortKey> beimLesen = grid.sortOrder();
    rows = gelesen;
    ListGridModel::sortRows(rows, grid.rows().columns(), beimLesen, FmtSettings);
    grid.sortBy({{2, Qt::DescendingOrder}});
    grid.setSortedRows(rows, beimLesen);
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
    for (int i = 0; i < Rows; ++i)
        rows << GridRow{QStringLiteral("Teil %1").arg((i * 7919) % Rows, 5, 10, QChar(u'0')), i};
    grid.setRows(rows);
    int turns = 0;
    QTimer turn;
    connect(&turn, &QTimer::timeout, &grid, [&] {
        if (turns++ == 0)
            grid.addRow({QStringLiteral("Teil 99999"), -1});
    });
    turn.start(0);
    grid.sortBy({{0, Qt::DescendingOrder}});
    turn.stop();
    QVERIFY(turns > 0);
    QCOMPARE(grid.rowCount(), Rows + 1);
    QCOMPARE(grid.text(0, 0), QStringLiteral("Teil 99999"));
    QCOMPARE(grid.text(1, 0), QStringLiteral("Teil 29999"));
    QCOMPARE(grid.text(Rows, 0), QStringLiteral("Teil 00000"));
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
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.rows().index(0, 0)).center());
    QCOMPARE(spy.count(), 1);
    QVERIFY(grid.isChecked(0, 0));
    QCOMPARE(spy.first().at(2).toBool(), true);
}

void TestListGrid::editableCellOpensOnUserAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("opens");
    for (const char *action : {"double click", "F2", "typing"}) {
        QTest::addRow("%s, editable", action) << QString(action) << 1 << true;
        QTest::addRow("%s, read only", action) << QString(action) << 0 << false;
    }
}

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
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    if (action == "double click")
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
    else if (action == "F2")
        QTest::keyClick(&grid, Qt::Key_F2);
    else
        QTest::keyClicks(&grid, "n");
    QLineEdit *editor = cellEditor(grid, 0, column);
    QCOMPARE(editor != nullptr, opens);
    if (!editor)
        return;
    // Typing replaces the shown text; the column's length holds.
    QTest::keyClicks(editor, action == "typing" ? "eu123" : "neu123");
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
    for (const bool typing : {false, true}) {
        const char *how = typing ? "typed" : "on the cell";
        QTest::addRow("%s: along the row", how) << typing << false << QPoint(1, 0) << QPoint(3, 0) << true;
        QTest::addRow("%s: down past a locked row", how) << typing << false << QPoint(3, 0) << QPoint(1, 2) << true;
        QTest::addRow("%s: last cell, no new rows", how) << typing << false << QPoint(3, 2) << QPoint(3, 2) << false;
        QTest::addRow("%s: last cell adds a row", how) << typing << true << QPoint(3, 2) << QPoint(1, 3) << true;
        QTest::addRow("%s: not the last row adds none", how) << typing << true << QPoint(3, 0) << QPoint(1, 2) << true;
    }
    // From a cell that takes no typing Return goes on as well, never to the window.
    QTest::newRow("caption cell: to the row's first typed cell") << false << false << QPoint(0, 0) << QPoint(1, 0) << true;
    QTest::newRow("locked row: to the next row") << false << false << QPoint(2, 1) << QPoint(1, 2) << true;
    QTest::newRow("read-only cell of the last row") << false << true << QPoint(2, 2) << QPoint(3, 2) << true;
}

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
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    if (typing) {
        QLineEdit *editor = typeIntoOpenCell(grid, start.row(), start.column(), "neu");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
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
    QCOMPARE(added, to.y() == 3 ? 1 : 0);
    QCOMPARE(grid.rowCount(), to.y() == 3 ? 4 : 3);
    // No editor stays open: the next key types into the cell reached.
    QVERIFY(!grid.indexWidget(grid.currentIndex()));
}

void TestListGrid::typedTextReachesTheModel_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text") << QVariant("alt") << "neu" << "neu";
    // A number is typed as the user sees it and shows in the column's format once taken.
    QTest::newRow("number") << QVariant(2.0) << "2,5" << "2,50";
    QTest::newRow("whole number") << QVariant(2.0) << "4" << "4,00";
    QTest::newRow("thousands") << QVariant(2.0) << "1.234,5" << "1.234,50";
    QTest::newRow("decimal point") << QVariant(2.0) << "2.5" << "2,50";
    QTest::newRow("not a number stays as typed") << QVariant(2.0) << "abc" << "abc";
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
    QSignalSpy spy(&grid, &ListGrid::columnWidthChanged);
    grid.setColumnWidth(1, 150); // the window's own widths are not stored
    QWidget *header = grid.header().viewport();
    const int edge = grid.header().sectionViewportPosition(1) + grid.columnWidth(1) - 1;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(edge, 10));
    for (int dx = 5; dx <= 40; dx += 5) {
        QMouseEvent move(QEvent::MouseMove, QPointF(edge + dx, 10), header->mapToGlobal(QPointF(edge + dx, 10)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header, &move);
    }
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(edge + 40, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 1);
    QCOMPARE(spy.first().at(1).toInt(), grid.columnWidth(1));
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
    model.farthest = -1;
    model.lengthen(0);
    settle();
    const int inView = view.rowAt(view.viewport()->height() - 1) + 1;
    QVERIFY(inView > 1);
    if (whole)
        QCOMPARE(model.farthest, rows - 1);
    else
        QVERIFY2(model.farthest >= inView - 1 && model.farthest < 4 * inView,
                 qPrintable(QStringLiteral("row %1 read, %2 in view").arg(model.farthest).arg(inView)));
}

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
    for (int i = 0; i < namen.size(); ++i)
        rows << GridRow{i + 1, namen[i], QStringLiteral("geprüft ohne Mängel, ").repeated(14), QDateTime(QDate(2026, 12, 28), QTime(20, 58))};
    grid.setRows(rows);
    const int standard = grid.verticalHeader()->defaultSectionSize();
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
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(grid.rowHeight(0), own);
    QCOMPARE(grid.rowHeight(1) > standard, wrapped);
    QVERIFY(grid.rowHeight(2) >= own);

    grid.resize(1400, 400);
    settle();
    QCOMPARE(grid.rowHeight(0), own);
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
        const int line = metrics.horizontalAdvance(namen[r]);
        for (int width = line; width <= line + 12; ++width) {
            grid.setColumnWidth(0, width);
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
    const auto drag = [&](int from, int to) {
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.rows().index(from, 0)).center());
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.rows().index(to, 0)).center());
    };
    drag(0, 2);
    QCOMPARE((QStringList{grid.text(0, 0), grid.text(1, 0), grid.text(2, 0)}), (QStringList{"b", "c", "a"}));
    grid.sortBy({{0, Qt::AscendingOrder}});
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
    QCOMPARE(shown(), (QStringList{"c", "b", "d", "a"}));
    grid.resort();
    QCOMPARE(shown(), (QStringList{"c", "b", "d", "a"}));
}

void TestListGrid::copiesShownCellsOfVisibleColumns()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.setRows({{1, "Pumpe", 1234.5, QDate(2026, 12, 10), 77}, {2, "Ventil\tneu", 2.0, QVariant(), 78}});
    grid.selectRow(1);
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
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "2,4\r\ncw 0,"));
    QVERIFY(bytes.contains("1,1,Zeile eins\t\bZeile zwei")); // carriage return 9, line feed 8
    ListGrid back;
    back.setColumns({{.caption = ""}, {.caption = ""}});
    QVERIFY(back.loadFromTextFile(file));
    QCOMPARE(back.headerText(0, 1), QString("Text, mit Komma"));
    QCOMPARE(back.rowCount(), 3);
    QCOMPARE(back.text(0, 1), QString("Zeile eins\r\nZeile zwei"));
    QCOMPARE(back.text(1, 1), QString("a,b,c"));
}

void TestListGrid::textFileRejectsEmptyFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("leer.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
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
    grid.columns = 20;
    grid.rows = 1000;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            grid.setCell(r, c, QString("Zelle %1/%2").arg(r).arg(c));
    QVERIFY(GridTextFile::save(file, grid));
    QElapsedTimer clock;
    clock.start();
    const std::optional<GridText> back = GridTextFile::load(file);
    QVERIFY(clock.elapsed() < 2000);
    QVERIFY(back);
    QCOMPARE(back->cell(999, 19), QString("Zelle 999/19"));
}

void TestListGrid::lineLimitHoldsWithTheSharedBuffer_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("error");
    const QByteArray full(8, 'x');
    QTest::newRow("at the limit, CR LF") << QByteArray(full + "\r\n" + full + "\r\nkurz") << 3 << QString();
    QTest::newRow("at the limit, LF") << QByteArray(full + "\n" + full) << 2 << QString();
    QTest::newRow("one byte over") << QByteArray("kurz\r\n" + full + "y\r\nnie gelesen") << 1
                                   << "Zeile 2: länger als 8 Zeichen.";
    QTest::newRow("long line after a short one") << QByteArray("a\n" + QByteArray(100, 'z') + "\n") << 1
                                                 << "Zeile 2: länger als 8 Zeichen.";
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
    while (const std::optional<QString> line = reader.nextLine()) {
        QVERIFY(line->size() <= 8);
        ++read;
    }
    QCOMPARE(read, lines);
    QCOMPARE(reader.error(), error.isEmpty() ? QString() : TextFile::damagedText(file, error));
}

void TestListGrid::initGridGivesStandardLook()
{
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
    QCOMPARE(grid.bandColor(), QColor(0xE7, 0xEF, 0xF5));
    QVERIFY(!grid.alternatingRowColors());
}

// Rows 1 to 100 of an article list, the first 20 given at once and the rest read in
// portions of 20, as a window shows a long list before it has read it whole.
class PortionedRows
{
public:
    static constexpr int Total = 100, Size = 20;

    static QList<GridRow> all(int total = Total)
    {
        QList<GridRow> rows;
        for (int id = 1; id <= total; ++id)
            rows << GridRow{id % 5, QStringLiteral("Teil %1").arg(id), double(total - id), QDate(2026, 1, 1).addDays(id), id};
        return rows;
    }

    void load(ListGrid &grid)
    {
        const QList<GridRow> rows = all();
        m_next = Size;
        grid.setRows(rows.mid(0, Size), [this, rows] {
            ++reads;
            const QList<GridRow> portion = rows.mid(m_next, Size);
            m_next += int(portion.size());
            return portion;
        });
    }

    int reads = 0;

private:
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

class TestListPortions : public QObject
{
    Q_OBJECT

private slots:
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void scrollingToTheEndReadsTheNextPortion();
    void ctrlEndGoesToTheLastRowOfTheWholeList();
    void wholeListBeforeItIsUsedWhole_data();
    void wholeListBeforeItIsUsedWhole();
    void emptyReaderEndsTheList();
    void newLoadDropsTheOldReader();
    void restWaitedForJoinsWithTheWindowAnswering_data();
    void restWaitedForJoinsWithTheWindowAnswering();
    void longWaitShowsTheBusyPointer();
};

// A command that waits for work beside the window shows the busy pointer once the wait is
// longer than a moment, and not before; the pointer is normal again when the wait ends.
void TestListPortions::longWaitShowsTheBusyPointer()
{
    QList<int> seen; // the pointer's shape, -1 for none of the program's own
    const auto look = [&] {
        const QCursor *pointer = QApplication::overrideCursor();
        seen << (pointer ? int(pointer->shape()) : -1);
    };
    QTimer early;
    early.setSingleShot(true);
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&early, &QTimer::timeout, look);
    QObject::connect(&late, &QTimer::timeout, look);
    early.start(50);
    late.start(700);
    const int result = BackgroundReads::workTurning<int>([] {
        QThread::msleep(1500);
        return 7;
    });
    QCOMPARE(result, 7);
    QCOMPARE(seen, (QList<int>{-1, int(Qt::BusyCursor)}));
    QVERIFY(!QApplication::overrideCursor());
}

void TestListPortions::scrollingToTheEndReadsTheNextPortion()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    grid.setDefaultRowHeight(20);
    grid.resize(500, 200);
    PortionedRows portions;
    portions.load(grid);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.rowCount(), PortionedRows::Size); // the first rows fill the view
    QCOMPARE(portions.reads, 0);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QCOMPARE(grid.rowCount(), 2 * PortionedRows::Size);
    QCOMPARE(portions.reads, 1);
    for (int portion = 0; portion < 10 && grid.rows().canFetchMore({}); ++portion) {
        QCoreApplication::processEvents(); // the scroll bar learns of the new rows
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    }
    QList<int> expected(PortionedRows::Total);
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
    QCOMPARE(grid.rowCount(), PortionedRows::Total);
    QCOMPARE(grid.currentIndex().row(), PortionedRows::Total - 1);
}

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
            grid.sortBy({{2, Qt::AscendingOrder}});
            load(grid);
        } else if (use == u"filter") {
            grid.setFilterActive(true);
            grid.setFilter(1, "9");
        } else if (use == u"filtered load") {
            grid.setFilterActive(true);
            grid.setFilter(1, "9");
            load(grid);
        } else if (use == u"find") {
            return QString::number(grid.findRow(4, 95));
        } else if (use == u"search") {
            GridSearchFooter footer(&grid, {});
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
    const QString expected = outcome(whole, [](ListGrid &g) { g.setRows(PortionedRows::all()); });
    ListGrid portioned;
    portioned.setColumns(articleColumns());
    PortionedRows portions;
    // The view hears of the rest at once: it measures and merges what it is told of, which
    // once a portion costs a long list seconds of a frozen window.
    QSignalSpy told(portioned.model(), &QAbstractItemModel::rowsInserted);
    QCOMPARE(outcome(portioned, [&](ListGrid &g) { portions.load(g); }), expected);
    QVERIFY(portioned.rows().isComplete());
    QCOMPARE(told.count(), use.endsWith(u" load") ? 2 : 1);
}

void TestListPortions::emptyReaderEndsTheList()
{
    ListGrid grid;
    grid.setColumns(articleColumns());
    int reads = 0;
    grid.setRows({}, [&] {
        ++reads;
        return QList<GridRow>{};
    });
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.readAll();
    QCOMPARE(grid.rowCount(), 0);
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
    constexpr int Total = 1600, First = 100;
    const QList<GridRow> rows = PortionedRows::all(Total);
    ListGrid grid;
    grid.setColumns(articleColumns());
    std::unique_ptr<GridRest> rest;
    rest = std::make_unique<GridRest>([&] { rest->arrived(rows.mid(First)); });
    rest->showFirst(grid, rows.mid(0, First));
    int rowsWhenTurned = -1;
    QTimer::singleShot(0, &grid, [&] { rowsWhenTurned = grid.rows().totalRowCount(); });
    QList<int> expected(Total);
    std::iota(expected.begin(), expected.end(), 1);
    if (use == u"header") {
        grid.rows().sortByHeader(2);
        std::reverse(expected.begin(), expected.end());
    } else if (use == u"find") {
        QCOMPARE(grid.findRow(4, Total), Total - 1);
    } else {
        grid.readAll();
    }
    QVERIFY2(rowsWhenTurned > First && rowsWhenTurned < Total, qPrintable(QString::number(rowsWhenTurned)));
    QCOMPARE(shownIds(grid), expected);
    QVERIFY(grid.rows().isComplete());
}

class TestXlsxWriter : public QObject
{
    Q_OBJECT

private slots:
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void sheetNames_data();
    void sheetNames();
    void suffix_data();
    void suffix();
    void writesTypesAsTheyAre();
    void invalidDateIsAnEmptyCell();
    void writesGridAsShown();
    void textOfNumberAndDateColumnsWrittenTyped_data();
    void textOfNumberAndDateColumnsWrittenTyped();
    void streamsHeaderMergesAndFormats();
    void cancelledDialogWritesNothing();
    void failureIsReportedAndLeavesNoFile();
    void exportFollowsTheUmask_data();
    void exportFollowsTheUmask();
    void tellsEveryRowThenThePacking();
    void progressAdvancesOnTheWindowsBar();
    void longExportShowsAProgressOfItsOwn();
};

void TestXlsxWriter::sheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("characters replaced") << "Kosten/Stelle: 2026 [alle]" << QStringList{}
                                         << "Kosten_Stelle_ 2026 _alle_";
    QTest::newRow("all forbidden characters") << "a[b]c:d*e?f/g\\h" << QStringList{} << "a_b_c_d_e_f_g_h";
    QTest::newRow("cut to 31") << QString(40, 'x') << QStringList{} << QString(31, 'x');
    QTest::newRow("duplicate numbered") << "Lager" << QStringList{"lager"} << "Lager (2)";
    QTest::newRow("next number") << "Lager" << QStringList{"Lager", "Lager (2)"} << "Lager (3)";
    QTest::newRow("numbered within 31") << QString(31, 'y') << QStringList{QString(31, 'y')}
                                        << QString(27, 'y') + " (2)";
    QTest::newRow("apostrophes at the ends") << "'Typ'" << QStringList{} << "Typ";
    QTest::newRow("empty") << "" << QStringList{} << "Tabelle";
    QTest::newRow("umlauts stay") << "Ölbrenner Übersicht" << QStringList{} << "Ölbrenner Übersicht";
}

void TestXlsxWriter::sheetNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    QCOMPARE(XlsxWriter::validSheetName(name, taken), expected);
}

void TestXlsxWriter::suffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "/tmp/Export" << "/tmp/Export.xlsx";
    QTest::newRow("has it") << "/tmp/Export.xlsx" << "/tmp/Export.xlsx";
    QTest::newRow("upper case") << "/tmp/EXPORT.XLSX" << "/tmp/EXPORT.XLSX";
    QTest::newRow("the older Excel ending") << "/tmp/Export.xls" << "/tmp/Export.xls";
    QTest::newRow("inside the name only") << "/tmp/a.xlsx.bak" << "/tmp/a.xlsx.bak.xlsx";
}

void TestXlsxWriter::suffix()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(XlsxWriter::withXlsxSuffix(name), expected);
}

void TestXlsxWriter::exportFollowsTheUmask_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("mode");
    QTest::newRow("022") << 022u << 0644u;
    QTest::newRow("002: the group writes too") << 002u << 0664u;
    QTest::newRow("077: the owner alone") << 077u << 0600u;
}

void TestXlsxWriter::exportFollowsTheUmask()
{
    QFETCH(uint, mask);
    QFETCH(uint, mode);
    QTemporaryDir dir;
    const mode_t before = ::umask(mode_t(mask));
    XlsxWriter book;
    book.addSheet("Liste", {{"Text"}});
    const QString written = book.save(dir.filePath("mappe.xlsx"));
    ::umask(before);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(written).constData(), &st), 0);
    QCOMPARE(uint(st.st_mode & 0777), mode);
}

void TestXlsxWriter::writesTypesAsTheyAre()
{
    QTemporaryDir dir;
    XlsxWriter book;
    book.addSheet("Kosten/Stelle: 2026 [alle]", {{"Text", "Zahl", "Datum"}, {"=x", 12.5, QDate(2026, 12, 10)}});
    book.addSheet("Kosten/Stelle: 2026 [alle]", {{"zweite"}});
    const QString written = book.save(dir.filePath("mappe"));
    QCOMPARE(written, dir.filePath("mappe.xlsx"));
    const QString workbook = xlsxPart(written, "xl/workbook.xml");
    QVERIFY2(workbook.contains("name=\"Kosten_Stelle_ 2026 _alle_\""), qPrintable(workbook));
    QVERIFY(workbook.contains("name=\"Kosten_Stelle_ 2026 _alle_ (2)\""));
    QVERIFY2(!xlsxPart(written, "xl/worksheets/sheet1.xml").contains("<f>"), "a text became a formula");
    const ReadSheet sheet = readSheet(written);
    QCOMPARE(sheet.values.value("A2"), QString("=x"));
    QCOMPARE(sheet.values.value("B2"), QString("12.5"));
    QVERIFY(!sheet.formats.contains("B2"));
    // 10 December 2026 is day 46366 of Excel's calendar, with a date format.
    QCOMPARE(sheet.values.value("C2"), QString("46366"));
    QCOMPARE(sheet.formats.value("C2"), QString("dd.mm.yyyy"));
    QCOMPARE(readSheet(written, 2).values.value("A1"), QString("zweite"));
}

void TestXlsxWriter::invalidDateIsAnEmptyCell()
{
    QTemporaryDir dir;
    ListGrid grid;
    grid.setColumns({{.caption = "Fällig", .sort = SortStyle::Date}, {.caption = "Erledigt", .sort = SortStyle::Date},
                     {.caption = "Nr"}});
    grid.setRows({{QDate(), QDateTime(), "W-1"}, {QDate(2026, 12, 10), QDateTime(QDate(2026, 12, 10), QTime(8, 0)), "W-2"}});
    QCOMPARE(grid.text(0, 0), QString());
    XlsxWriter book;
    book.addSheet("Wartungen", grid);
    const QString written = book.save(dir.filePath("wartungen.xlsx"));
    const QString sheet = xlsxPart(written, "xl/worksheets/sheet1.xml");
    QVERIFY2(!sheet.contains("r=\"A2\"") && !sheet.contains("r=\"B2\""), qPrintable(sheet));
    QVERIFY(sheet.contains("r=\"C2\""));
    QVERIFY(sheet.contains(QRegularExpression("<c r=\"A3\" s=\"\\d+\"><v>46366</v></c>")));
}

void TestXlsxWriter::writesGridAsShown()
{
    QTemporaryDir dir;
    ListGrid grid;
    QList<GridColumn> columns = articleColumns();
    columns[0].imageText = imageNames({{1, "Pumpe"}, {3, "Dichtung"}});
    grid.setColumns(columns);
    grid.setHeaderRows(2);
    grid.setHeaderText(0, 1, "Artikel");
    grid.mergeHeader(0, 1, 1, 2);
    grid.setRows({{1, "Pumpe", 3.0, QDate(2026, 1, 5), 10}, {2, "Ventil", 1.0, QVariant(), 11},
                  {3, "Dichtung", 2.0, QVariant(), 12}});
    grid.sortBy({{2, Qt::AscendingOrder}});
    // A row the user hid is not shown, and not written.
    grid.setRowHidden(1, true);
    XlsxWriter book;
    book.addSheet("Lager", grid);
    const QString written = book.save(dir.filePath("lager.xlsx"));
    QVERIFY(!written.isEmpty());
    const ReadSheet sheet = readSheet(written);
    // The id column stays out; the image column holds the words each image stands for, and
    // nothing where its image has none.
    QCOMPARE(sheet.merges, QStringList{"B1:C1"});
    QCOMPARE(sheet.values.value("A2"), QString("Typ"));
    QCOMPARE(sheet.values.value("B1"), QString("Artikel"));
    QCOMPARE(sheet.values.value("B3"), QString("Ventil"));
    QVERIFY(!sheet.values.contains("A3"));
    QCOMPARE(sheet.values.value("A4"), QString("Pumpe"));
    QCOMPARE(sheet.values.value("C3"), QString("1"));
    QCOMPARE(sheet.values.value("C4"), QString("3"));
    QCOMPARE(sheet.formats.value("C4"), QString("#,##0.00"));
    for (const QString &cell : std::as_const(sheet.cells))
        QVERIFY2(!cell.startsWith(u'E') && !cell.endsWith(u'5'), qPrintable(cell));
}

void TestXlsxWriter::textOfNumberAndDateColumnsWrittenTyped_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    const int serial = int(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 10)));
    QTest::newRow("amount") << int(SortStyle::Number) << "1.234,50 " << "1234.5" << "";
    QTest::newRow("no number") << int(SortStyle::Number) << "--" << "--" << "";
    QTest::newRow("date") << int(SortStyle::Date) << "10.12.2026" << QString::number(serial) << "dd.mm.yyyy";
    QTest::newRow("date and time") << int(SortStyle::Date) << "10.12.2026 18:00" << QString::number(serial + 0.75, 'g', 10)
                                   << "dd.mm.yyyy hh:mm";
    QTest::newRow("text column") << int(SortStyle::Text) << "27,00" << "27,00" << "";
}

void TestXlsxWriter::textOfNumberAndDateColumnsWrittenTyped()
{
    QFETCH(int, sort);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, format);
    QTemporaryDir dir;
    ListGrid grid;
    grid.setColumns({{.caption = "Wert", .sort = SortStyle(sort)}});
    grid.setRows({{text}});
    XlsxWriter book;
    book.addSheet("Liste", grid);
    const ReadSheet sheet = readSheet(book.save(dir.filePath("liste.xlsx")));
    QCOMPARE(sheet.values.value("A2"), value);
    QCOMPARE(sheet.numbers.contains("A2"), value != text);
    QCOMPARE(sheet.formats.value("A2"), format);
}

// The rows are streamed to the file one after the other: header rows with cells merged across
// rows and columns, merged data rows and the column formats must come out as a grid shows them,
// down to the last of many rows.
void TestXlsxWriter::streamsHeaderMergesAndFormats()
{
    QTemporaryDir dir;
    ListGrid grid;
    grid.setColumns({
        {.caption = "Nr.", .width = 42},
        {.caption = "Bezeichnung", .width = 210},
        {.caption = "Soll", .width = 70, .sort = SortStyle::Number, .decimals = 2},
        {.caption = "Ist", .width = 70, .sort = SortStyle::Number, .decimals = 0},
        {.caption = "Datum", .width = 90, .sort = SortStyle::Date},
    });
    grid.setHeaderRows(3);
    grid.setHeaderText(0, 0, "Nr.");
    grid.mergeHeader(0, 0, 3, 1); // down all three header rows
    grid.setHeaderText(0, 1, "Wartung");
    grid.mergeHeader(0, 1, 2, 1); // down two rows
    grid.setHeaderText(2, 1, "Text");
    grid.setHeaderText(0, 2, "Kosten");
    grid.mergeHeader(0, 2, 1, 2); // across two columns
    grid.setHeaderText(1, 2, "Soll");
    grid.setHeaderText(1, 3, "Ist");
    grid.setHeaderText(2, 2, "EUR");
    grid.setHeaderText(2, 3, "EUR");
    grid.setHeaderText(0, 4, "Datum");
    constexpr int Rows = 3000;
    QList<GridRow> rows;
    for (int i = 1; i <= Rows; ++i)
        rows << GridRow{i, QString("Pumpe %1").arg(i), i * 1.25, double(i), QDate(2026, 1, 1).addDays(i % 365)};
    rows[99].cells[1] = "Zwischensumme";
    rows[99].merges << GridRow::Merge{1, 3};
    grid.setRows(rows);

    XlsxWriter book;
    book.addSheet("Wartungen", grid);
    const QString written = book.save(dir.filePath("wartungen.xlsx"));
    QVERIFY(!written.isEmpty());
    const ReadSheet sheet = readSheet(written);

    QCOMPARE(QSet<QString>(sheet.merges.begin(), sheet.merges.end()),
             QSet<QString>({"A1:A3", "B1:B2", "C1:D1", "B103:D103"}));
    for (const char *cell : {"A1", "B1", "C1", "E1", "C2", "D2", "B3", "C3", "D3"})
        QVERIFY2(sheet.bold.contains(cell), cell);
    const QHash<QString, QString> headerTexts{{"A1", "Nr."},  {"B1", "Wartung"}, {"C1", "Kosten"}, {"C2", "Soll"},
                                              {"D2", "Ist"},  {"B3", "Text"},    {"D3", "EUR"}};
    for (auto it = headerTexts.begin(); it != headerTexts.end(); ++it)
        QCOMPARE(sheet.values.value(it.key()), it.value());
    // The cells a merge covers are blank in the merge's look.
    for (const char *cell : {"A2", "A3", "B2", "D1"}) {
        QVERIFY2(!sheet.values.contains(cell), cell);
        QVERIFY2(sheet.bold.contains(cell), cell);
    }

    QCOMPARE(sheet.values.value("A4"), QString("1"));
    QCOMPARE(sheet.values.value("C4"), QString("1.25"));
    // Each column keeps its format: two decimals, none, a date.
    QCOMPARE(QStringList({sheet.formats.value("C4"), sheet.formats.value("D4"), sheet.formats.value("E4")}),
             QStringList({"#,##0.00", "#,##0", "dd.mm.yyyy"}));
    QVERIFY(!sheet.bold.contains("B4"));
    QCOMPARE(sheet.values.value("B103"), QString("Zwischensumme"));
    const QString last = QString::number(Rows + 3);
    QCOMPARE(sheet.values.value("A" + last), QString::number(Rows));
    QCOMPARE(sheet.values.value("B" + last), QString("Pumpe %1").arg(Rows));
    QCOMPARE(sheet.values.value("C" + last), QString::number(Rows * 1.25));
    // 210 pixels: 30 characters, which Excel stores with its padding.
    QVERIFY2(qAbs(sheet.widths.value(2) - 30.71) < 0.01, qPrintable(QString::number(sheet.widths.value(2))));
}

namespace {

// A sheet of `rows` rows whose cells take their time: a pause every hundred rows.
void addSlowSheet(XlsxWriter &book, int rows, int pauseMs, const std::function<void(int row)> &atRow = {})
{
    book.addSheet("Langsam", {{"Nr."}}, {}, rows, [=](int row, int) {
        if (row % 100 == 0) {
            QThread::msleep(pauseMs);
            if (atRow)
                atRow(row);
        }
        return QVariant(row);
    }, {});
}

} // namespace

// The rows are told one by one, header rows included, and the packing after the last of them,
// before the file is there.
void TestXlsxWriter::tellsEveryRowThenThePacking()
{
    QTemporaryDir dir;
    XlsxWriter book;
    book.addSheet("Eins", {{"A"}, {1}, {2}});
    book.addSheet("Zwei", {{"B"}, {3}});
    QCOMPARE(book.rowCount(), 5);
    QList<qint64> rows;
    bool fileBeforePacking = true;
    const QString file = dir.filePath("zeilen.xlsx");
    QCOMPARE(book.save(file, nullptr,
                       {.rows = [&](qint64 written) { rows << written; },
                        .packing = [&] {
                            rows << -1;
                            fileBeforePacking = QFileInfo::exists(file);
                        }}),
             file);
    QCOMPARE(rows, (QList<qint64>{1, 2, 3, 4, 5, -1}));
    QVERIFY(!fileBeforePacking);
}

// An export that takes its time moves the window's bar as its rows are written, shows the
// packing as work without a measure, and leaves the bar empty when it is over.
void TestXlsxWriter::progressAdvancesOnTheWindowsBar()
{
    QTemporaryDir dir;
    QProgressBar bar;
    QList<int> values;
    bool saving = true;
    connect(&bar, &QProgressBar::valueChanged, &bar, [&](int v) {
        if (saving && bar.maximum() > 0)
            values << v;
    });
    XlsxWriter book;
    addSlowSheet(book, 2000, 10);
    {
        ExportProgress progress(&bar);
        // Half of it was done before the rows: reading what they show.
        progress.setTotal(2 * book.rowCount());
        progress.setDone(book.rowCount());
        QCOMPARE(saveWorkbook(book, dir.filePath("langsam.xlsx"), &progress), dir.filePath("langsam.xlsx"));
        saving = false;
        QCOMPARE(bar.maximum(), 0);
    }
    QVERIFY2(values.size() >= 4, qPrintable(QString::number(values.size())));
    QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
    QVERIFY(std::none_of(values.cbegin(), values.cend(), [](int v) { return v > 0 && v < 500; }));
    QVERIFY(std::count_if(values.cbegin(), values.cend(), [](int v) { return v > 500 && v < 1000; }) >= 2);
    QCOMPARE(bar.maximum(), 1000);
    QCOMPARE(bar.value(), 0);
}

// Without a bar of its window, an export that lasts longer than a moment shows one of its own
// while it works, and takes it away when it is done.
void TestXlsxWriter::longExportShowsAProgressOfItsOwn()
{
    QTemporaryDir dir;
    int seenAt = -1;
    XlsxWriter book;
    addSlowSheet(book, 3000, 25, [&](int row) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "ExportProgress" && w->isVisible() && seenAt < 0
                && w->findChild<QProgressBar *>()->value() > 0)
                seenAt = row;
    });
    QCOMPARE(saveWorkbook(book, dir.filePath("langsam.xlsx")), dir.filePath("langsam.xlsx"));
    QVERIFY(seenAt > 0);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != "ExportProgress");
}

void TestXlsxWriter::cancelledDialogWritesNothing()
{
    QTemporaryDir dir;
    ListGrid grid;
    grid.setColumns(articleColumns());
    {
        FileAnswers cancel({""});
        QCOMPARE(exportGridToExcel(nullptr, grid, "Lager", {}), QString());
    }
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    FileAnswers chosen({dir.filePath("Lagerliste")});
    QCOMPARE(exportGridToExcel(nullptr, grid, "Lager", {}), dir.filePath("Lagerliste.xlsx"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Lagerliste.xlsx"});
}

void TestXlsxWriter::failureIsReportedAndLeavesNoFile()
{
    QTemporaryDir dir;
    MessageRecorder recorder;
    ListGrid grid;
    grid.setColumns(articleColumns());
    FileAnswers missingFolder({dir.filePath("fehlt/Export")});
    QCOMPARE(exportGridToExcel(nullptr, grid, "Lager", {}), QString());
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.first().type, MsgType::Error);
    QVERIFY(recorder.messages.first().text.contains("Export.xlsx"));
    QVERIFY(!QFileInfo::exists(dir.filePath("fehlt")));
}

// A dialog with a number field of each kind: a spin box that keeps its own limits, a money
// spin box, a line edit and an editable list of numbers with ranges given, and a list with a
// number column.
struct NumberDialog : QDialog
{
    QSpinBox *kopien = new QSpinBox;
    QDoubleSpinBox *preis = new QDoubleSpinBox;
    QLineEdit *menge = new QLineEdit;
    QComboBox *jahr = new QComboBox;
    QDateEdit *datum = new QDateEdit(QDate(2026, 3, 10));
    ListGrid *liste = new ListGrid;
    QLabel *hinweis = new QLabel(QStringLiteral("Hinweis"));
    QPushButton *sichern = new QPushButton(QStringLiteral("&Sichern"));
    QPushButton *abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    int gesichert = 0;
    QList<std::optional<double>> genommen;

    NumberDialog()
    {
        kopien->setRange(1, 99);
        datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        preis->setDecimals(2);
        preis->setPrefix(QStringLiteral("€ "));
        NumberInput::attach(preis, ValueRanges::betrag(QStringLiteral("Preis")));
        NumberInput::attach(menge, ValueRanges::menge(), [this](std::optional<double> v) { genommen << v; });
        jahr->setEditable(true);
        jahr->addItems({QStringLiteral("2026"), QStringLiteral("2027")});
        NumberInput::attach(jahr, ValueRanges::jahr(QStringLiteral("Jahr")));
        liste->setColumns({{.caption = QStringLiteral("Anzahl"), .decimals = 2, .editable = true,
                            .range = [] { return ValueRanges::bestand(QStringLiteral("Anzahl")); }}});
        liste->rows().setRows({GridRow{4.0}});
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("Anzahl Kopien:"), kopien);
        form->addRow(QStringLiteral("Preis :"), preis);
        form->addRow(QStringLiteral("Menge:"), menge);
        form->addRow(QStringLiteral("Jahr:"), jahr);
        form->addRow(QStringLiteral("Datum:"), datum);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(liste);
        layout->addWidget(hinweis);
        layout->addWidget(sichern);
        layout->addWidget(abbrechen);
        sichern->setDefault(true);
        abbrechen->setAutoDefault(false);
        connect(sichern, &QPushButton::clicked, this, [this] { ++gesichert; });
        connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    }

    // Hiding ends the field's editing, which hands its value to `genommen`: that has to happen
    // while the members live, not in the base's destructor.
    ~NumberDialog() override { hide(); }
};

// Leaves the field the way a user does: "Tab", "Return", "click on a label", "click on save" or
// the save button's shortcut.
static void leaveField(NumberDialog &dialog, QWidget *field, const QString &leave)
{
    if (leave == "Tab")
        QTest::keyClick(field, Qt::Key_Tab);
    else if (leave == "Return")
        QTest::keyClick(field, Qt::Key_Return);
    else if (leave == "click on a label")
        QTest::mouseClick(dialog.hinweis, Qt::LeftButton);
    else if (leave == "click on save")
        QTest::mouseClick(dialog.sichern, Qt::LeftButton);
    else
        QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
}

class TestNumberEntry : public QObject
{
    Q_OBJECT
private slots:
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void refusedAtTheFieldHoweverLeft_data();
    void refusedAtTheFieldHoweverLeft();
    void cancelLeavesARefusedValue();
    void aDateFieldRefusesATextThatIsNoDate_data();
    void aDateFieldRefusesATextThatIsNoDate();
    void everyFieldOfTheDialogFollowsTheRule();
    void aListOfNumbersReadAsTextIsFound();
    void aSaveTakesWhatTheFieldShows_data();
    void aSaveTakesWhatTheFieldShows();
    void aSpinBoxIsNamedByItsLabel();
    void readOnlyFieldsLookReadOnly_data();
    void readOnlyFieldsLookReadOnly();
};

// Every kind of field shows whether it takes typing: read-only in the read-only colour, made
// editable again in the window colour; a field its window coloured keeps its colour.
void TestNumberEntry::readOnlyFieldsLookReadOnly_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"line", "spin", "double", "date", "text", "plain"})
        QTest::newRow(kind) << QString(kind);
}

void TestNumberEntry::readOnlyFieldsLookReadOnly()
{
    QFETCH(QString, kind);
    QDialog dialog;
    auto *layout = new QFormLayout(&dialog);
    const auto make = [&]() -> QWidget * {
        if (kind == "line")
            return new QLineEdit;
        if (kind == "spin")
            return new QSpinBox;
        if (kind == "double")
            return new QDoubleSpinBox;
        if (kind == "date")
            return new QDateEdit;
        if (kind == "text")
            return new QTextEdit;
        return new QPlainTextEdit;
    };
    const auto setReadOnly = [](QWidget *w, bool on) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(on);
        else if (auto *b = qobject_cast<QAbstractSpinBox *>(w))
            b->setReadOnly(on);
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->setReadOnly(on);
        else
            static_cast<QPlainTextEdit *>(w)->setReadOnly(on);
    };
    QWidget *field = make();
    QWidget *coloured = make();
    QPalette own = coloured->palette();
    own.setColor(QPalette::Base, Qt::yellow);
    coloured->setPalette(own);
    layout->addRow("Feld", field);
    layout->addRow("Gefärbt", coloured);
    setReadOnly(field, true);
    setReadOnly(coloured, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QColor plain = QApplication::palette(field).color(QPalette::Base);
    QCOMPARE(field->palette().color(QPalette::Base), fromWinColor(ReadOnlyFieldColour));
    QCOMPARE(coloured->palette().color(QPalette::Base), QColor(Qt::yellow));
    setReadOnly(field, false);
    QCOMPARE(field->palette().color(QPalette::Base), plain);
    setReadOnly(field, true);
    QCOMPARE(field->palette().color(QPalette::Base), fromWinColor(ReadOnlyFieldColour));
}

void TestNumberEntry::refusedAtTheFieldHoweverLeft_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("refused");
    for (const QString leave : {"Tab", "Return", "click on a label", "click on save", "shortcut of save"}) {
        const auto row = [&](const char *field, const char *typed, bool refused) {
            QTest::addRow("%s %s by %s", field, typed, qPrintable(leave)) << field << typed << leave << refused;
        };
        // A spin box kept only the digits its limits allowed: 3000000000 became 30.
        row("kopien", "3000000000", true);
        row("kopien", "-1", true);
        row("kopien", "abc", true);
        row("kopien", "12", false);
        // A money box turned 1e15 into 115,00 and cut 1000000000000000 to 13 digits.
        row("preis", "1e15", true);
        row("preis", "1000000000000000", true);
        row("preis", "1.234,5", false);
        row("preis", "2.5e3", false);
        // The box showed 2,56 and kept 2,555.
        row("preis", "2,555", true);
        row("menge", "1e15", true);
        row("menge", "0", true);
        row("menge", "3000000000", false);
        row("menge", "2,555", true);
        row("jahr", "3000000000", true);
        row("jahr", "abc", true);
        row("jahr", "2031", false);
    }
}

// A value the range refuses is refused at the field, once, with the range's message naming
// the field: the field keeps the focus and the text as typed, and the save is not pressed. A
// value of the range is taken, and the save pressed where the user meant it.
void TestNumberEntry::refusedAtTheFieldHoweverLeft()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(bool, refused);
    NumberDialog dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget *w = field == "kopien" ? static_cast<QWidget *>(dialog.kopien)
                 : field == "preis" ? static_cast<QWidget *>(dialog.preis)
                 : field == "jahr"  ? static_cast<QWidget *>(dialog.jahr)
                                    : static_cast<QWidget *>(dialog.menge);
    const double before = field == "kopien" ? dialog.kopien->value() : dialog.preis->value();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, typed);
    MessageRecorder messages;
    leaveField(dialog, w, leave);
    QCoreApplication::processEvents();

    const NumberInput *input = NumberInput::of(w);
    QVERIFY(input);
    const bool presses = leave != "Tab" && leave != "click on a label";
    if (refused) {
        const std::optional<double> value = ValueRanges::lese(typed);
        QCOMPARE(messages.texts(), QStringList{input->range().typedRefusal(value.value_or(qQNaN()))});
        QVERIFY(messages.texts().first().contains(u'<' + input->range().feld + u'>'));
        QCOMPARE(QApplication::focusWidget(), w);
        QVERIFY(FieldChecks::textOf(w)->text().endsWith(typed));
        QCOMPARE(dialog.gesichert, 0);
        if (field == "kopien" || field == "preis")
            QCOMPARE(field == "kopien" ? dialog.kopien->value() : dialog.preis->value(), before);
        QVERIFY(dialog.genommen.isEmpty());
    } else {
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(" / ")));
        // A shortcut clicks its button a moment later.
        QTRY_COMPARE(dialog.gesichert, presses ? 1 : 0);
        const double value = *ValueRanges::lese(typed);
        if (field == "kopien")
            QCOMPARE(dialog.kopien->value(), int(value));
        else if (field == "preis")
            QCOMPARE(dialog.preis->value(), value);
        else if (field == "jahr")
            QCOMPARE(dialog.jahr->currentText(), typed);
        else
            QCOMPARE(dialog.genommen.value(0), std::optional<double>(value));
    }
}

void TestNumberEntry::aDateFieldRefusesATextThatIsNoDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QDate>("taken"); // invalid: refused
    for (const QString leave : {"Tab", "Return", "click on a label", "click on save", "shortcut of save"}) {
        QTest::addRow("8.12.202 by %s", qPrintable(leave)) << "8.12.202" << leave << QDate();
        QTest::addRow("32.13. by %s", qPrintable(leave)) << "32.13." << leave << QDate();
        QTest::addRow("8.12.26 by %s", qPrintable(leave)) << "8.12.26" << leave << QDate(2026, 12, 8);
    }
}

// A date field with its own sections (a period, a day of a list) reads a typed date by the
// one date rule; a text that is no date is refused as every date field refuses it, with W-50
// at the field, which keeps the text and the focus, where it only beeped and gave the date
// shown before back. Escape then gives it back.
void TestNumberEntry::aDateFieldRefusesATextThatIsNoDate()
{
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QDate, taken);
    NumberDialog dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QDateEdit *field = dialog.datum;
    field->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(field, typed);
    MessageRecorder messages;
    leaveField(dialog, field, leave);
    QCoreApplication::processEvents();
    if (taken.isValid()) {
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(" / ")));
        QCOMPARE(field->date(), taken);
        return;
    }
    QCOMPARE(messages.texts(), QStringList{MessWatText(50, typed)});
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(FieldChecks::textOf(field)->text(), typed);
    QCOMPARE(field->date(), QDate(2026, 3, 10));
    QCOMPARE(dialog.gesichert, 0);
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->date(), QDate(2026, 3, 10));
    QCOMPARE(FieldChecks::textOf(field)->text(), QStringLiteral("10.03.2026"));
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(messages.texts().size(), 1);
}

// Escape and the cancel button still leave a dialog whose field holds a refused value.
void TestNumberEntry::cancelLeavesARefusedValue()
{
    NumberDialog dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.menge->setFocus();
    QTest::keyClicks(dialog.menge, "abc");
    MessageRecorder messages;
    QTest::mouseClick(dialog.abbrechen, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(dialog.gesichert, 0);
}

// The walk's own check on the dialog: every field and list cell found by its type.
void TestNumberEntry::everyFieldOfTheDialogFollowsTheRule()
{
    NumberDialog dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(NumberChecks::typedFields(&dialog).size(), 4);
    QCOMPARE(NumberChecks::typedCells(*dialog.liste).size(), 1);
    const QStringList faults = NumberChecks::entryFaults(&dialog, "NumberDialog") + NumberChecks::cellFaults(&dialog, "NumberDialog");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// An editable list that offers numbers and reads what is typed into it as text is found by
// the walk's check.
void TestNumberEntry::aListOfNumbersReadAsTextIsFound()
{
    QDialog dialog;
    auto *spalte = new QComboBox(&dialog);
    spalte->setObjectName(QStringLiteral("spalte"));
    spalte->setEditable(true);
    spalte->addItems({QString(), QStringLiteral("1"), QStringLiteral("2")});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(NumberChecks::typedFields(&dialog), QList<QWidget *>{spalte});
    QCOMPARE(NumberChecks::entryFaults(&dialog, "dialog"), QStringList{"dialog QComboBox spalte: a list of numbers read as text"});
}

// A save that comes while a number is still being typed (a tree's node chosen, a command)
// takes what the field shows through the reader, or refuses it there and takes nothing.
void TestNumberEntry::aSaveTakesWhatTheFieldShows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a quantity") << "12,5" << true;
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("past the range") << "1e15" << false;
    QTest::newRow("no number") << "abc" << false;
}

void TestNumberEntry::aSaveTakesWhatTheFieldShows()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    NumberDialog dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.menge->setText(QStringLiteral("4"));
    dialog.kopien->setFocus();
    QTest::keyClick(dialog.menge, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog.menge, Qt::Key_Backspace);
    QTest::keyClicks(dialog.menge, typed);
    MessageRecorder messages;
    QCOMPARE(NumberInput::commitEdited(&dialog), taken);
    if (taken) {
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(dialog.genommen, QList<std::optional<double>>{ValueRanges::lese(typed)});
    } else {
        QCOMPARE(messages.texts(), QStringList{ValueRanges::menge().refusal(ValueRanges::lese(typed).value_or(qQNaN()))});
        QVERIFY(dialog.genommen.isEmpty());
        QCOMPARE(QApplication::focusWidget(), dialog.menge);
    }
    QCOMPARE(dialog.menge->text(), typed);
    // What the program put into a field since is not taken again.
    dialog.genommen.clear();
    dialog.menge->setText(QStringLiteral("7"));
    QVERIFY(NumberInput::commitEdited(&dialog));
    QVERIFY(dialog.genommen.isEmpty());
}

// A spin box without a range of its window's is refused with its own limits, named by the
// label of its row.
void TestNumberEntry::aSpinBoxIsNamedByItsLabel()
{
    NumberDialog dialog;
    dialog.show();
    const ValueRange range = NumberInput::of(dialog.kopien)->range();
    QCOMPARE(range.feld, QStringLiteral("Anzahl Kopien"));
    QCOMPARE(range.min, 1.0);
    QCOMPARE(range.max, 99.0);
    QCOMPARE(range.stellen, 0);
}

class TestCategoryChart : public QObject
{
    Q_OBJECT

private slots:
    void pageImageHasSizeOfRectangleAtDpi_data();
    void pageImageHasSizeOfRectangleAtDpi();
    void pageImageShowsTheChartAndLeavesTheWindowAsItWas();
    void savesPngAndCopiesImage();
    void titleBreaksBetweenWordsWhereTheChartIsNarrow();
    void lineValuesInTheUsersNumberFormatAbovePoints();
    void gridLinesStopAtTheValueMarks_data();
    void gridLinesStopAtTheValueMarks();
};

void TestCategoryChart::pageImageHasSizeOfRectangleAtDpi_data()
{
    QTest::addColumn<QRect>("tenths");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("A4 width at 300 dpi") << QRect(100, 150, 1900, 1000) << 300 << QSize(2244, 1181);
    QTest::newRow("one inch at 600 dpi") << QRect(0, 0, 254, 254) << 600 << QSize(600, 600);
    QTest::newRow("screen resolution") << QRect(0, 0, 2540, 1270) << 96 << QSize(960, 480);
}

void TestCategoryChart::pageImageHasSizeOfRectangleAtDpi()
{
    QFETCH(QRect, tenths);
    QFETCH(int, dpi);
    QFETCH(QSize, pixels);
    CategoryChart chart;
    chart.setCategories({"2022", "2023", "2024"});
    chart.addBars("Anz. Wartungen", {3, 5, 4});
    const QImage image = chart.renderForPage(tenths, dpi);
    QCOMPARE(image.size(), pixels);
    QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), dpi);
}

void TestCategoryChart::pageImageShowsTheChartAndLeavesTheWindowAsItWas()
{
    CategoryChart chart;
    chart.setTitle("Durchgeführte Wartungen pro Jahr");
    chart.setCategories({"2022", "2023", "2024"}, "Jahr");
    chart.addBars("Anz. Wartungen", {3, 5, 4}, QColor(255, 128, 0));
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QRectF before = chart.chart()->geometry();
    const QImage image = chart.renderForPage(QRect(0, 0, 1800, 1200), 300);
    QCOMPARE(chart.chart()->geometry(), before);
    // The orange bars are drawn across the page picture, not in a corner of it.
    int orange = 0, right = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixelColor(x, y) == QColor(255, 128, 0)) {
                ++orange;
                right = std::max(right, x);
            }
    QVERIFY(orange > 1000);
    QVERIFY(right > image.width() / 2);
}

void TestCategoryChart::savesPngAndCopiesImage()
{
    QTemporaryDir dir;
    CategoryChart chart;
    chart.setCategories({"Jan", "Feb"});
    chart.addBars("Stunden", {1, 2});
    chart.addLine("Summe", QList<double>{1, 2}, Qt::red);
    chart.resize(320, 240);
    QVERIFY(chart.saveAsPng(dir.filePath("chart.png")));
    QCOMPARE(QImage(dir.filePath("chart.png")).size(), QSize(320, 240));
    chart.copyToClipboard();
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(320, 240));
}

void TestCategoryChart::titleBreaksBetweenWordsWhereTheChartIsNarrow()
{
    const QString title = "Dienstleistungen (Stunden) pro Jahr (Wartung <br>/ Entstörung)";
    CategoryChart chart;
    chart.setTitle(title);
    chart.resize(900, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QCOMPARE(chart.chart()->title(), title);

    chart.resize(200, 400);
    QTRY_VERIFY(chart.chart()->title().count("<br>") > 1);
    QCOMPARE(chart.title(), title);
    // Only whole words move, and every line fits the chart.
    const QStringList lines = chart.chart()->title().split("<br>");
    QCOMPARE(lines.join(' ').simplified(), QString(title).remove("<br>").simplified());
    const QFontMetricsF metrics(chart.chart()->titleFont());
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) < 200, qPrintable(line));

    // A page gets the title laid out for its own width, the window keeps its own.
    const QString shown = chart.chart()->title();
    QVERIFY(!chart.renderForPage(QRect(0, 0, 2500, 1200), 96).isNull());
    QCOMPARE(chart.chart()->title(), shown);
}

void TestCategoryChart::lineValuesInTheUsersNumberFormatAbovePoints()
{
    const QLocale previous = FmtSettings;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    CategoryChart chart;
    chart.setCategories({"Jan", "Feb", "Mär", "Apr"});
    // Costs of a month run into millions: written out, never as an exponent; a sum of
    // amounts shows their two decimals at most, without the tail of its binary digits.
    QLineSeries *line = chart.addLine("Summe", QList<double>{67.33, 1234.5, 1746200.4, 1916.7000000000003}, Qt::red);
    chart.showValuesOf(line);
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QMap<QString, QGraphicsSimpleTextItem *> labels;
    for (QGraphicsItem *item : chart.chart()->childItems())
        if (auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            labels.insert(text->text(), text);
    QCOMPARE(labels.keys(), (QStringList{"1.234,5", "1.746.200,4", "1.916,7", "67,33"}));
    const QPointF point = chart.chart()->mapToPosition(QPointF(0, 67.33), line);
    const QRectF box = labels["67,33"]->sceneBoundingRect();
    QVERIFY(box.bottom() <= point.y());
    QVERIFY(qAbs(box.center().x() - point.x()) < 1);

    chart.clearSeries();
    int left = 0;
    for (QGraphicsItem *item : chart.chart()->childItems())
        left += dynamic_cast<QGraphicsSimpleTextItem *>(item) ? 1 : 0;
    QCOMPARE(left, 0);

    FmtSettings = previous;
}

void TestCategoryChart::gridLinesStopAtTheValueMarks_data()
{
    QTest::addColumn<bool>("onPaper");
    QTest::newRow("window") << false;
    QTest::newRow("paper") << true;
}

// A grid line every unit runs behind each mark: the bars' and the line's marks stand on a
// cell of the background, so that no line strikes through their digits.
void TestCategoryChart::gridLinesStopAtTheValueMarks()
{
    QFETCH(bool, onPaper);
    CategoryChart chart;
    chart.setCategories({"Jan", "Feb", "Mär", "Apr"});
    chart.addBars("Stunden", {52.5, 15.08, 33.25, 7.5}, Qt::blue);
    chart.setBarLabelsVisible(true, 2);
    chart.showValuesOf(chart.addLine("Summe", QList<double>{60, 70, 75, 80}, Qt::darkGreen));
    chart.setValueRange(0, 100);
    chart.valueAxis()->setTickCount(101);
    chart.valueAxis()->setGridLineColor(Qt::red);
    chart.resize(700, 500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QList<ChartMark> marks;
    const QImage image = onPaper ? chart.renderForPage(QRect(0, 0, 2400, 1600), 150, &marks) : chart.toImage();
    if (!onPaper)
        marks = chart.marks();
    QVERIFY(marks.size() >= 6);
    for (const ChartMark &mark : marks) {
        // Antialiasing may blend the cell's edge with a line: its inner part counts.
        const QRect inner = mark.rect.toAlignedRect().adjusted(1, 1, -1, -1);
        int red = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY2(red == 0, qPrintable(QString("%1: %2 Punkte der Rasterlinie").arg(mark.text).arg(red)));
    }
}

class TestAxisLabels : public QObject
{
    Q_OBJECT

private slots:
    void fittingLabels_data();
    void fittingLabels();
};

void TestAxisLabels::fittingLabels_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<int>>("shown");
    // Labels 10 apart, 2 of room between two.
    QTest::newRow("all fit") << 5 << 8.0 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("every other") << 5 << 12.0 << QList<int>{0, 2, 4};
    QTest::newRow("as even as the count allows") << 6 << 12.0 << QList<int>{0, 3, 5};
    QTest::newRow("first and last") << 4 << 25.0 << QList<int>{0, 3};
    QTest::newRow("not even two") << 3 << 25.0 << QList<int>{0};
    QTest::newRow("one") << 1 << 50.0 << QList<int>{0};
    QTest::newRow("none") << 0 << 5.0 << QList<int>{};
}

// As many labels as fit side by side, evenly spaced, the first and the last among them.
void TestAxisLabels::fittingLabels()
{
    QFETCH(int, count);
    QFETCH(double, width);
    QFETCH(QList<int>, shown);
    QList<double> centres;
    for (int i = 0; i < count; ++i)
        centres << 100 + 10.0 * i;
    QCOMPARE(::fittingLabels(centres, width, 2), shown);
}

class TestProfileFiles : public QObject
{
    Q_OBJECT

private slots:
    void missingOrDamagedFileGivesNothing_data();
    void missingOrDamagedFileGivesNothing();
    void writtenLinesComeBack();
    void readsFilesOfTheOldSystem();
    void winColors_data();
    void winColors();
};

void TestProfileFiles::missingOrDamagedFileGivesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("binary garbage") << QByteArray("1\0\0\xff", 4) << true;
}

void TestProfileFiles::missingOrDamagedFileGivesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir root;
    ProfileFile file(root.path(), "4711", "WalTree.Ini");
    if (exists) {
        QDir(root.path()).mkpath("Profiles");
        QFile f(file.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QVERIFY(!file.read());
}

void TestProfileFiles::writtenLinesComeBack()
{
    QTemporaryDir root;
    const ProfileFile file(root.path(), "4711", "WalTree.Ini");
    QVERIFY(file.write({"0,35", "-1", "", "Prüfstand"}));
    QCOMPARE(file.path(), root.path() + "/Profiles/4711WalTree.Ini");
    QCOMPARE(*file.read(), (QStringList{"0,35", "-1", "", "Prüfstand"}));
}

void TestProfileFiles::readsFilesOfTheOldSystem()
{
    // Copied from Windows: folder in capitals, file name in other case, Windows code page.
    QTemporaryDir root;
    QDir(root.path()).mkpath("PROFILES");
    QFile f(root.path() + "/PROFILES/4711walmsf.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\r\nK\xfchler*\r\n");
    f.close();
    AktPerNr = "4711";
    PfadDB = root.path();
    QCOMPARE(*ProfileFile("WalMsf.Ini").read(), (QStringList{"", "Kühler*"}));
}

void TestProfileFiles::winColors_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("band colour") << qint64(16117735) << QColor(231, 239, 245);
    QTest::newRow("red") << qint64(255) << QColor(255, 0, 0);
    QTest::newRow("blue") << qint64(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("Ferien") << qint64(9498256) << QColor(0x90, 0xEE, 0x90);
    QTest::newRow("black") << qint64(0) << QColor(0, 0, 0);
}

void TestProfileFiles::winColors()
{
    QFETCH(qint64, value);
    QFETCH(QColor, color);
    QCOMPARE(fromWinColor(value), color);
    QCOMPARE(toWinColor(color), value);
    QCOMPARE(fromWinColor(qint64(qint32(0x80000005))), QGuiApplication::palette().color(QPalette::Base));
    QVERIFY(!fromWinColor(0x01000000).isValid());
}

// Files chosen by users or copied from elsewhere: a damaged one gives a message that names
// the file and the line, never a crash or the memory of its whole size.
class TestTextFiles : public QObject
{
    Q_OBJECT

private slots:
    void damagedGridFile_data();
    void damagedGridFile();
    void windowsCodePage();
    void oversizedProfileFileGivesDefaults();
};

void TestTextFiles::damagedGridFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("where");
    QTest::newRow("rows beyond any list") << QByteArray("3,2000000000\r\n0,0,a\r\n") << "Zeile 1:";
    QTest::newRow("columns beyond any list") << QByteArray("2000000000,3\r\n") << "Zeile 1:";
    QTest::newRow("too many cells") << QByteArray("1000,1000000\r\n") << "Zeile 1:";
    QTest::newRow("endless first line") << QByteArray(3 << 20, '7') << "Zeile 1:";
    QTest::newRow("endless cell") << QByteArray("2,2\r\n0,0,") + QByteArray(3 << 20, 'x') << "Zeile 2:";
    QTest::newRow("binary cell") << QByteArray("2,2\r\ncw 0,40\r\n0,0,a\0b\r\n", 23) << "Zeile 3:";
}

void TestTextFiles::damagedGridFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, where);
    QTemporaryDir dir;
    const QString file = dir.filePath("Bestellung.VRL");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QString error;
    QVERIFY(!GridTextFile::load(file, &error));
    QVERIFY2(error.contains(file) && error.contains(where), qPrintable(error));
    ListGrid grid;
    grid.setColumns({{.caption = "A"}, {.caption = "B"}});
    QVERIFY(!grid.loadFromTextFile(file));
    QCOMPARE(grid.rowCount(), 0);
}

void TestTextFiles::windowsCodePage()
{
    // Written by the old program in the Windows code page: euro sign, German quotes, dashes.
    QTemporaryDir dir;
    const QByteArray text("\x80 100 \x84gepr\xfc" "ft\x93 \x96 \x97");
    const QString expected = QString::fromUtf8("€ 100 „geprüft“ – —");
    QFile grid(dir.filePath("block.waa"));
    QVERIFY(grid.open(QIODevice::WriteOnly));
    grid.write("1,1\r\n0,0," + text + "\r\n");
    grid.close();
    QCOMPARE(GridTextFile::load(grid.fileName())->cell(0, 0), expected);

    QDir(dir.path()).mkpath("Profiles");
    const ProfileFile profile(dir.path(), "4711", "BstGruss.Ini");
    QFile f(profile.path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text + "\r\n");
    f.close();
    QCOMPARE(*profile.read(), QStringList{expected});
}

void TestTextFiles::oversizedProfileFileGivesDefaults()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Profiles");
    const ProfileFile profile(dir.path(), "4711", "WalTree.Ini");
    QFile f(profile.path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray line("0,35\r\n");
    for (int i = 0; i < (4 << 20) / line.size(); ++i)
        f.write(line);
    f.close();
    QVERIFY(!profile.read());
}


class TestListFit : public QObject
{
    Q_OBJECT

private slots:
    void contentIsReadFromTheTexts_data();
    void contentIsReadFromTheTexts();
    void namesAndValuesStayWhole_data();
    void namesAndValuesStayWhole();
    void treesScrollRatherThanCutACaption();
    void captionsStandWhole_data();
    void captionsStandWhole();
    void captionsMergedOverHeaderRowsStandWhole();
    void aListWithItsOwnRuleKeepsItsWidths();
    void theUsersWidthIsWhereTheFitStarts();
    void aWindowGivingTheRestSettlesWithTheFit();
    void aResizeKeepsTheMeasureTillTheRowsChange_data();
    void aResizeKeepsTheMeasureTillTheRowsChange();
    void oneLineFieldsShowTheirStart_data();
    void oneLineFieldsShowTheirStart();
    void typingMovesTheCaretAsInAnyField_data();
    void typingMovesTheCaretAsInAnyField();
};

void TestListFit::contentIsReadFromTheTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<ColumnContent>("content");
    QTest::newRow("dates") << QStringList{"07.01.2027", "", "28.12.26"} << ColumnContent::Values;
    QTest::newRow("dates with their time") << QStringList{"28.12.2026 20:58", "01.01.2027 08:00:00"} << ColumnContent::Values;
    QTest::newRow("amounts and quantities") << QStringList{"1.234,50 €", "-4,00", "12", "€ 9.999.999.999,99", "15 %"}
                                            << ColumnContent::Values;
    QTest::newRow("a reference with its date names")
        << QStringList{"Vexa-20261215-02 vom 15.12.2026"} << ColumnContent::Names;
    QTest::newRow("names among numbers") << QStringList{"12", "Temperaturfühler PT1000 mit Tauchhülse"}
                                         << ColumnContent::Names;
    QTest::newRow("a name as long as a name column holds") << QStringList{QString(LongestName, u'x')}
                                                           << ColumnContent::Names;
    QTest::newRow("a longer note") << QStringList{"Pumpe", QString(LongestName + 1, u'x')} << ColumnContent::Notes;
    QTest::newRow("a note on more lines") << QStringList{"Pumpe", "geprüft\nohne Mängel"} << ColumnContent::Notes;
    QTest::newRow("nothing to read") << QStringList{"", " "} << ColumnContent::Nothing;
}

void TestListFit::contentIsReadFromTheTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(ColumnContent, content);
    QCOMPARE(columnContent(texts), content);
}

// A list grid or a picker's plain table, given widths drawn for another font and less room than
// its names need: every name, date and number stands whole, the note gives way first. A list
// grid wraps its names and needs no sideways scrolling; a plain table scrolls sideways rather
// than cut a name.
void TestListFit::namesAndValuesStayWhole_data()
{
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("width");
    for (bool grid : {true, false})
        for (int width : {1200, 560, 300})
            if (!grid || width > 300)
                QTest::addRow("%s, %d px", grid ? "list grid" : "plain table", width) << grid << width;
}

void TestListFit::namesAndValuesStayWhole()
{
    QFETCH(bool, grid);
    QFETCH(int, width);
    const QStringList captions{"Nr.", "Artikel", "Lieferant", "Bemerkung", "Solldatum", "Preis"};
    const QList<QStringList> rows{
        {"4711", "Temperaturfühler PT1000 mit Tauchhülse 150 mm", "Prüfstelle Süd GmbH",
         QStringLiteral("Nur nach Rücksprache mit der Haustechnik tauschen. ").repeated(6), "07.01.2027",
         "1.234.567,89 €"},
        {"12", "Dichtung", "Elektro Maier & Söhne Gebäudetechnik KG", "geprüft", "28.12.2026", "4,00 €"}};
    const QList<int> given{40, 120, 120, 300, 40, 40};
    const std::unique_ptr<QTableView> view = listOf(grid, captions, rows, given);
    view->resize(width, 300);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    settle();
    const QStringList cut = FieldChecks::cutNamesAndValues(view.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    if (grid)
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    if (width < 1200)
        QVERIFY(view->columnWidth(3) < given[3]);
}

// A tree narrower than its captions gives its column the width of the longest caption in view
// and scrolls sideways; with room for them it fills its width again.
void TestListFit::treesScrollRatherThanCutACaption()
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    auto *bereich = new QTreeWidgetItem(&tree, {"Haus C Verwaltung, Labor und Küche"});
    auto *anlage = new QTreeWidgetItem(bereich, {"Brandschutz"});
    new QTreeWidgetItem(anlage, {"Sprinklerzentrale Untergeschoss Haus C Verwaltung, Labor und Küche"});
    tree.resize(180, 300);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    tree.expandAll();
    settle();
    QStringList cut = FieldChecks::cutNamesAndValues(&tree);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    QVERIFY(tree.horizontalScrollBar()->maximum() > 0);

    tree.resize(900, 300);
    settle();
    QVERIFY(tree.header()->stretchLastSection());
    QCOMPARE(tree.columnWidth(0), tree.viewport()->width());
    cut = FieldChecks::cutNamesAndValues(&tree);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

// Captions wider than their columns, as a window's widths give them: each stands whole, never
// cut within a word. Its column widens to its longest word where the list has room to spare;
// else the caption wraps at its spaces, hyphens and underscores in a header grown for it, its
// column no narrower than its widest piece, a value's and an empty column's too; where even
// these least widths need more than the list's width, the list scrolls sideways.
void TestListFit::captionsStandWhole_data()
{
    QTest::addColumn<bool>("grid");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("given");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<bool>("scrolls");
    const QStringList spaces{"Artikel", "Min. Bestand", "Stk. je Einheit"};
    const QStringList hyphens{"Artikel", "Min.-Bestand", "MSR_Nummer"};
    const QList<QStringList> dichtung{{"Dichtung", "2", "30"}};
    const QList<QStringList> fuehler{{"Temperaturfühler PT1000 mit Tauchhülse", "1", "12"}};
    for (bool grid : {true, false}) {
        const char *list = grid ? "list grid" : "plain table";
        QTest::addRow("%s, room to spare", list) << grid << spaces << dichtung << QList<int>{110, 36, 36} << 600 << true << false;
        QTest::addRow("%s, wrapped at spaces", list) << grid << spaces << dichtung << QList<int>{110, 36, 36} << 260 << true << false;
        QTest::addRow("%s, wrapped at a hyphen and an underscore", list)
            << grid << hyphens << dichtung << QList<int>{110, 36, 36} << 210 << true << false;
        // A list grid wraps the name to give the value its caption's word; a plain table keeps
        // the name whole and scrolls.
        QTest::addRow("%s, one word over a squeezed value", list)
            << grid << QStringList{"Artikel", "Zählwertfaktor", "Bestand"} << fuehler << QList<int>{300, 12, 49} << 330
            << false << !grid;
        QTest::addRow("%s, least widths wider than the list", list)
            << grid << QStringList{"Zählwertfaktor", "Maschinennummer", "Erfassungsart"}
            << QList<QStringList>{{"1", "4711", "12"}} << QList<int>{40, 40, 40} << 200 << false << true;
        QTest::addRow("%s, empty list", list) << grid << QStringList{"Nr.", "Bestellnummer", "Anz. Aggregate"}
                                              << QList<QStringList>{} << QList<int>{30, 40, 20} << 600 << true << false;
        QTest::addRow("%s, empty column", list) << grid << QStringList{"Artikel", "Status"}
                                                << QList<QStringList>{{"Dichtung", ""}} << QList<int>{100, 20} << 400
                                                << false << false;
    }
}

void TestListFit::captionsStandWhole()
{
    QFETCH(bool, grid);
    QFETCH(QStringList, captions);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, given);
    QFETCH(int, width);
    QFETCH(bool, wraps);
    QFETCH(bool, scrolls);
    const std::unique_ptr<QTableView> view = listOf(grid, captions, rows, given);
    view->resize(width, 200);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    settle();
    const QStringList cut = FieldChecks::cutCaptions(view.get()) + FieldChecks::cutNamesAndValues(view.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    QCOMPARE(view->horizontalScrollBar()->maximum() > 0, scrolls);
    QCOMPARE(view->horizontalHeader()->height() >= 2 * view->horizontalHeader()->fontMetrics().lineSpacing(), wraps);
}

// A caption merged down over a list's two header rows is its column's caption as much as one
// in the last row: its column is never narrower than its widest piece.
void TestListFit::captionsMergedOverHeaderRowsStandWhole()
{
    ListGrid grid;
    grid.setColumns({{.caption = {}, .width = 200}, {.caption = {}, .width = 30}, {.caption = {}, .width = 30},
                     {.caption = {}, .width = 30}});
    grid.setHeaderRows(2);
    grid.setHeaderRowHeight(0, 22);
    grid.setHeaderRowHeight(1, 22);
    for (int r : {0, 1}) {
        grid.setHeaderText(r, 0, " Artikelbezeichnung");
        grid.setHeaderText(r, 1, " Bestellnummer");
    }
    grid.mergeHeader(0, 0, 2, 1);
    grid.mergeHeader(0, 1, 2, 1);
    grid.setHeaderText(0, 2, "Herkunft");
    grid.setHeaderText(0, 3, "Herkunft");
    grid.setHeaderText(1, 2, "Lager");
    grid.setHeaderText(1, 3, "Aggr.");
    grid.mergeHeader(0, 2, 1, 2);
    grid.setRows({GridRow{"Dichtung", "B-31", "4,00", "2,00"}});
    grid.resize(420, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    settle();
    QVERIFY(captionLeastWidth(grid.horizontalHeader(), 1) > 30);
    QVERIFY(grid.columnWidth(1) >= captionLeastWidth(grid.horizontalHeader(), 1));
    const QStringList cut = FieldChecks::cutCaptions(&grid);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

// A list whose own rule shares its width, such as the dashboard's, keeps the widths it sets.
void TestListFit::aListWithItsOwnRuleKeepsItsWidths()
{
    ListGrid grid;
    keepOwnColumnWidths(&grid);
    grid.setColumns({{.caption = "Bezeichnung", .width = 60}, {.caption = "Fällig", .width = 30}});
    grid.setRows({GridRow{"Temperaturfühler PT1000 mit Tauchhülse", "07.01.2027"}});
    grid.resize(600, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    settle();
    QCOMPARE(grid.columnWidth(0), 60);
    QCOMPARE(grid.columnWidth(1), 30);
}

// A width the user drags is the one the fit starts from, whenever it fits again.
void TestListFit::theUsersWidthIsWhereTheFitStarts()
{
    ListGrid grid;
    grid.setColumns({{.caption = "Artikel", .width = 150}, {.caption = "Bemerkung", .width = 150}});
    grid.setRows({GridRow{"Dichtung", QStringLiteral("Nur nach Rücksprache tauschen. ").repeated(12)}});
    grid.resize(600, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    settle();
    QCOMPARE(grid.columnWidth(1), 150);
    grid.setColumnWidth(1, 320);
    settle();
    grid.resize(620, 200);
    settle();
    QCOMPARE(grid.columnWidth(1), 320);
}

// Many windows give their name column the rest of the list's width whenever the list is
// resized. Where a name's longest word needs more, the list scrolls sideways; the scroll bar
// that takes or gives back height must not resize the list into the window's rule and back
// again: they took turns on every turn of the event loop.
void TestListFit::aWindowGivingTheRestSettlesWithTheFit()
{
    ListGrid grid;
    grid.setColumns({{.caption = "Kostenstelle", .width = 60}, {.caption = "Material", .width = 126},
                     {.caption = "Dienst", .width = 126}});
    grid.setRows({GridRow{"Hauptverwaltungsgebäudeklimatisierung", "1.234,50 €", "17,00 €"}});
    struct GivesTheRest : QObject
    {
        ListGrid *grid;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize)
                grid->setColumnWidth(0, std::max(10, grid->viewport()->width() - 2 * 126));
            return false;
        }
    } rule;
    rule.grid = &grid;
    grid.viewport()->installEventFilter(&rule);
    grid.resize(330, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    settle();
    int resized = 0;
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, &grid, [&] { ++resized; });
    QTest::qWait(100);
    QCOMPARE(resized, 0);
    const QStringList cut = FieldChecks::cutNamesAndValues(&grid);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));

    // With room again the scroll bar goes, and the window's rule holds.
    grid.resize(900, 200);
    settle();
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    QVERIFY(!grid.horizontalScrollBar()->isVisible());
}

// A one-line field the user is not in shows the start of its text, read-only or not, whether
// the text came before the field was shown, after it or from the user's own typing.
void TestListFit::aResizeKeepsTheMeasureTillTheRowsChange_data()
{
    QTest::addColumn<bool>("tree");
    QTest::newRow("table") << false;
    QTest::newRow("tree") << true;
}

// Measuring a column lays out every row it takes in: a resize, which changes none of them,
// reads the rows in view only; a changed row is measured, and its column follows it.
void TestListFit::aResizeKeepsTheMeasureTillTheRowsChange()
{
    QFETCH(bool, tree);
    constexpr int Rows = 400;
    FarthestRowRead model(Rows);
    std::unique_ptr<QAbstractItemView> view;
    if (tree) {
        auto treeView = std::make_unique<QTreeView>();
        // Else the tree reads the heights of the last rows as its height changes.
        treeView->setUniformRowHeights(true);
        view = std::move(treeView);
    } else
        view = std::make_unique<QTableView>();
    view->setModel(&model);
    view->resize(700, 300);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    settle();
    const int inView = view->indexAt(QPoint(1, view->viewport()->height() - 1)).row() + 1;
    QVERIFY(inView > 1);
    const QHeaderView *header = tree ? static_cast<QTreeView *>(view.get())->header()
                                     : static_cast<QTableView *>(view.get())->horizontalHeader();
    const int before = header->sectionSize(0);

    model.farthest = -1;
    view->resize(760, 340);
    settle();
    QVERIFY2(model.farthest < 4 * inView, qPrintable(QStringLiteral("row %1 read, %2 in view").arg(model.farthest).arg(inView)));

    model.lengthen(Rows - 1);
    settle();
    QCOMPARE(model.farthest, Rows - 1);
    QVERIFY2(header->sectionSize(0) > before, qPrintable(QStringLiteral("%1 → %2").arg(before).arg(header->sectionSize(0))));
}

void TestListFit::oneLineFieldsShowTheirStart_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("how");
    for (bool readOnly : {true, false})
        for (const char *how : {"before shown", "after shown"})
            QTest::addRow("%s, %s", readOnly ? "read-only" : "editable", how) << readOnly << QString(how);
    QTest::newRow("typed, then left by Tab") << false << "typed";
}

void TestListFit::oneLineFieldsShowTheirStart()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, how);
    const QString name = QStringLiteral("Elektro Maier und Soehne Gebaeudetechnik KG, Niederlassung Sued");
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    field->setReadOnly(readOnly);
    field->setGeometry(0, 0, 90, 24);
    other->setGeometry(0, 30, 90, 24);
    if (how == "before shown")
        field->setText(name);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus(Qt::TabFocusReason);
    if (how == "after shown")
        field->setText(name);
    if (how == "typed") {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, name);
        QCOMPARE(field->text(), name);
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(other->hasFocus());
    }
    QCOMPARE(field->cursorPosition(), 0);
    QVERIFY(FieldChecks::fieldsNotShowingTheirStart(&window).isEmpty());
}

// Keys move the caret as in any field: in an editable combo box, whose field stands in for
// it, and where the keys come to a field the user is not in, replacing what the program
// selected there, also where the window's handling of each key turns the event loop (a list
// filtered by the field waits for its rest).
void TestListFit::typingMovesTheCaretAsInAnyField_data()
{
    QTest::addColumn<bool>("combo");
    QTest::addColumn<bool>("turning");
    QTest::newRow("editable combo box") << true << false;
    QTest::newRow("a field the user is not in") << false << false;
    QTest::newRow("a field the user is not in, its edits turning the event loop") << false << true;
}

void TestListFit::typingMovesTheCaretAsInAnyField()
{
    QFETCH(bool, combo);
    QFETCH(bool, turning);
    QWidget window;
    auto *other = new QLineEdit(&window);
    other->setGeometry(0, 30, 90, 24);
    auto *box = new QComboBox(&window);
    box->setEditable(true);
    box->setGeometry(0, 0, 90, 24);
    QLineEdit *field = turning ? new QLineEdit(&window) : box->lineEdit();
    // The window wires its field as it builds it.
    if (turning)
        connect(field, &QLineEdit::textEdited, field, [] {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *typedTo = combo ? static_cast<QWidget *>(box) : field;
    (combo ? static_cast<QWidget *>(box) : other)->setFocus(Qt::TabFocusReason);
    field->setText(QStringLiteral("Ventil"));
    field->selectAll();
    QTest::keyClicks(typedTo, QStringLiteral("Pruefstelle"));
    QTest::keyClick(typedTo, Qt::Key_Left);
    QTest::keyClick(typedTo, Qt::Key_Left);
    QTest::keyClicks(typedTo, QStringLiteral("X"));
    QCOMPARE(field->text(), QStringLiteral("PruefstelXle"));
}

class TestColumnFit : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
};

using FitColumns = QList<FitColumn>;

void TestColumnFit::fit_data()
{
    QTest::addColumn<FitColumns>("columns");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("widths");
    // preferred, content, least, identifying, longest word of a wrapping name
    QTest::newRow("fitting widths stay") << FitColumns{{100, 80, 30, true}, {100, 60, 30, false}} << 300
                                         << QList<int>{100, 100};
    QTest::newRow("a name widens to its widest cell where there is room")
        << FitColumns{{100, 150, 30, true}, {100, 60, 30, false}} << 300 << QList<int>{150, 100};
    QTest::newRow("the others give way down to their cells first")
        << FitColumns{{100, 150, 30, true}, {200, 80, 30, false}} << 250 << QList<int>{150, 100};
    QTest::newRow("a name gives way down to its cells before another is cut")
        << FitColumns{{300, 150, 30, true}, {200, 180, 30, false}} << 340 << QList<int>{160, 180};
    QTest::newRow("the others are cut before a name")
        << FitColumns{{100, 200, 30, true}, {200, 190, 30, false}} << 260 << QList<int>{200, 60};
    QTest::newRow("the others in proportion to their room")
        << FitColumns{{100, 100, 30, true}, {130, 100, 30, false}, {230, 100, 30, false}} << 330
        << QList<int>{100, 106, 124};
    QTest::newRow("a name is cut last") << FitColumns{{100, 200, 30, true}, {100, 100, 30, false}} << 100
                                        << QList<int>{70, 30};
    QTest::newRow("of the names the widest is cut first")
        << FitColumns{{80, 80, 30, true}, {100, 470, 30, true}, {200, 250, 30, true}} << 500
        << QList<int>{80, 210, 210};
    QTest::newRow("names wrap down to their longest word before any is cut")
        << FitColumns{{300, 300, 30, true, 200}, {300, 300, 30, true, 50}} << 300 << QList<int>{200, 100};
    QTest::newRow("a name longer than the room in one word is cut")
        << FitColumns{{100, 200, 30, true, 150}, {100, 100, 30, false}} << 100 << QList<int>{70, 30};
    QTest::newRow("an image keeps its size") << FitColumns{{40, 40, 40, false}, {100, 200, 30, true}} << 150
                                             << QList<int>{40, 110};
    QTest::newRow("least widths that do not fit scroll")
        << FitColumns{{50, 80, 50, true}, {50, 80, 50, false}} << 60 << QList<int>{50, 50};
}

void TestColumnFit::fit()
{
    QFETCH(FitColumns, columns);
    QFETCH(int, available);
    QFETCH(QList<int>, widths);
    QCOMPARE(fitColumnWidths(columns, available), widths);
}

class TestDayPlanner : public QObject
{
    Q_OBJECT

private slots:
    void overlappingEntriesShareTheColumn();
};

// Entries that overlap stand side by side, each in the first lane free at its start; the
// cluster keeps as many lanes as it needed at once.
void TestDayPlanner::overlappingEntriesShareTheColumn()
{
    const QDate day(2026, 12, 16);
    const auto at = [&day](int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
    DayPlanner planner;
    planner.setDay(day);
    planner.setResources({{7, "Meier"}});
    planner.setItems({{1, 7, at(8, 0), at(10, 0), "Pumpe", {}, Qt::red},
                      {2, 7, at(8, 30), at(9, 0), "Filter", {}, Qt::blue},
                      {3, 7, at(9, 0), at(9, 30), "Ventil", {}, Qt::green},
                      {4, 7, at(9, 0), at(9, 30), "Lüfter", {}, Qt::yellow}});
    planner.resize(400, 600);
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    planner.scrollToRow(16);
    const auto itemIn = [&planner](int row, int lane) {
        const QRect cell = planner.cellRect({7, row});
        const int laneWidth = (cell.width() - 8) / 3;
        const PlannerItem *item = planner.itemAt(QPoint(cell.left() + 2 + lane * laneWidth + laneWidth / 2, cell.center().y()));
        return item ? item->id : 0;
    };
    QCOMPARE(itemIn(17, 0), 1);
    QCOMPARE(itemIn(17, 1), 2);
    // Filter ends as Ventil starts: Ventil takes its lane, Lüfter the next one.
    QCOMPARE(itemIn(18, 0), 1);
    QCOMPARE(itemIn(18, 1), 3);
    QCOMPARE(itemIn(18, 2), 4);
}

class TestSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void windowBehindIsDrawnBeforeTheWork();
    void windowBehindIsDrawnWhenADialogCloses_data();
    void windowBehindIsDrawnWhenADialogCloses();
};

// A window behind a dialog, counting how often it is drawn.
class PaintCount : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// The file chosen, the dialog is gone from the screen before the caller writes the file: the
// window behind has been drawn again where the dialog stood.
void TestSaveDialog::windowBehindIsDrawnBeforeTheWork()
{
    PaintCount behind;
    behind.resize(600, 400);
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));
    QTemporaryDir folder;
    int paintsWhileOpen = -1;
    QTimer::singleShot(0, &behind, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(folder.filePath(QStringLiteral("liste.xlsx")));
        paintsWhileOpen = behind.paints;
        static_cast<QDialog *>(dialog)->accept();
    });
    const QString chosen = chooseSaveFile(
        &behind, {.title = QStringLiteral("Export der Tabelle"), .folder = folder.path(), .filter = QStringLiteral("Excel (xlsx)|*.xlsx")});
    QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("liste.xlsx"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(behind.paints > paintsWhileOpen, qPrintable(QString::number(behind.paints)));
}

void TestSaveDialog::windowBehindIsDrawnWhenADialogCloses_data()
{
    QTest::addColumn<bool>("box");
    QTest::newRow("dialog") << false;
    QTest::newRow("message box") << true;
}

// Any modal dialog that closes has the window behind draw its place before the command that
// opened it goes on.
void TestSaveDialog::windowBehindIsDrawnWhenADialogCloses()
{
    QFETCH(bool, box);
    PaintCount behind;
    behind.resize(600, 400);
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));
    std::unique_ptr<QDialog> dialog;
    if (box)
        dialog = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Weiter?"),
                                               QMessageBox::Yes | QMessageBox::No, &behind);
    else
        dialog = std::make_unique<QDialog>(&behind);
    dialog->resize(200, 100);
    int paintsWhileOpen = -1;
    QTimer::singleShot(0, &behind, [&] {
        paintsWhileOpen = behind.paints;
        dialog->accept();
    });
    dialog->exec();
    QVERIFY(paintsWhileOpen >= 0);
    QVERIFY2(behind.paints > paintsWhileOpen, qPrintable(QString::number(behind.paints)));
}

VEXA_TEST_MAIN(TestGridFilter, TestNumberEntry, TestColumnFit, TestListFit, TestListGrid, TestListPortions, TestXlsxWriter, TestCategoryChart, TestAxisLabels,
               TestProfileFiles, TestTextFiles, TestDayPlanner, TestSaveDialog)
#include "tst_platform.moc"
