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

namespace {

// The widths a user stored for a list, kept in memory.
class StoredInMemory : public ColumnWidthStore
{
public:
    explicit StoredInMemory(QMap<int, int> widths) : m_widths(std::move(widths)) {}
    int storedWidth(int column) const override { return m_widths.value(column, -1); }
    void storeWidths(const QMap<int, int> &widths) override { m_widths.insert(widths); }

private:
    QMap<int, int> m_widths;
};

} // namespace

// A list that shows its user's stored widths keeps them, but a column of dates or amounts
// stored narrower than its widest value in view shows that value whole, once its rows are read
// and after a column command gives it a narrower width; a name column keeps the stored width.
void TestListFit::keptWidthsShowValuesWhole()
{
    ListGrid grid;
    grid.setColumns({{.caption = "Bezeichnung", .width = 120}, {.caption = "Soll", .width = 30},
                     {.caption = "Kosten", .width = 30}});
    grid.setWidthStore(std::make_unique<StoredInMemory>(QMap<int, int>{{0, 120}, {1, 30}, {2, 30}}));
    grid.resize(600, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    settle();
    grid.setRows({GridRow{"Temperaturfühler PT1000 mit Tauchhülse", "15.09.2026", "1.234,56 €"}});
    settle();
    QCOMPARE(grid.columnWidth(0), 120);
    for (int c : {1, 2})
        QVERIFY2(FieldChecks::shownWhole(&grid, grid.rows().index(0, c)), qPrintable(QString::number(grid.columnWidth(c))));
    grid.setStoredWidths({{1, 20}, {2, 20}});
    for (int c : {1, 2}) {
        QVERIFY(FieldChecks::shownWhole(&grid, grid.rows().index(0, c)));
        QCOMPARE(grid.widthStore()->storedWidth(c), grid.columnWidth(c));
    }
    const QList<int> set{grid.columnWidth(0), grid.columnWidth(1), grid.columnWidth(2)};
    settle();
    QCOMPARE((QList<int>{grid.columnWidth(0), grid.columnWidth(1), grid.columnWidth(2)}), set);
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
