/*
 * Tests the platform layer of the program by doing what a user or caller does and checking what
 * comes out: workbooks saved and read back, keys typed into fields, charts rendered to pixels,
 * damaged files loaded, dialogs closed over a window. Qt Test runs the private slots of the
 * classes named in the main macro at the end, and calls a slot ending in _data first to fill the
 * table for the slot of the same name. Files go into temporary folders that vanish with the test.
 * The number format, the user number and the data path are globals of the process, and so is the
 * umask, so a test that changes one affects what runs after it.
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

// Workbooks are checked from the saved file: xlsxPart() gives the raw XML of one part, readSheet()
// the cells, formats, merges and widths by cell name. Sheet rows count from 1 and header rows come
// first, so row 0 of a grid with one header row is sheet row 2.
class TestXlsxWriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each of its data rows. The German format
    // has to be set by then, because the typed texts below use a comma for decimals and a dot for
    // thousands.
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

// Each row gives the wished name, the names already used in the workbook and the name that must
// come out.
void TestXlsxWriter::sheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    // The slash, the colon and both brackets become one underscore each, while the blank after the
    // colon stays, so the length of the name does not change.
    QTest::newRow("characters replaced") << "Kosten/Stelle: 2026 [alle]" << QStringList{}
                                         << "Kosten_Stelle_ 2026 _alle_";
    QTest::newRow("all forbidden characters") << "a[b]c:d*e?f/g\\h" << QStringList{} << "a_b_c_d_e_f_g_h";
    // Excel allows 31 characters in a sheet name, so 9 of the 40 are dropped.
    QTest::newRow("cut to 31") << QString(40, 'x') << QStringList{} << QString(31, 'x');
    // Names that differ only in case count as the same, as they do in Excel: "lager" is taken, so
    // "Lager" gets a number.
    QTest::newRow("duplicate numbered") << "Lager" << QStringList{"lager"} << "Lager (2)";
    QTest::newRow("next number") << "Lager" << QStringList{"Lager", "Lager (2)"} << "Lager (3)";
    // The number has to fit into the 31 characters too. " (2)" takes 4 of them, so the name is cut
    // to 27 before it is added.
    QTest::newRow("numbered within 31") << QString(31, 'y') << QStringList{QString(31, 'y')}
                                        << QString(27, 'y') + " (2)";
    // Excel refuses an apostrophe at either end of a sheet name, so these are removed instead of
    // becoming underscores.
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
    // The ending is compared without regard to case, and the name is returned as the user wrote
    // it.
    QTest::newRow("upper case") << "/tmp/EXPORT.XLSX" << "/tmp/EXPORT.XLSX";
    QTest::newRow("the older Excel ending") << "/tmp/Export.xls" << "/tmp/Export.xls";
    // What counts is the end of the name. An ending in the middle does not help, so this file gets
    // a second one.
    QTest::newRow("inside the name only") << "/tmp/a.xlsx.bak" << "/tmp/a.xlsx.bak.xlsx";
}

void TestXlsxWriter::suffix()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(XlsxWriter::withXlsxSuffix(name), expected);
}

// The expected mode is 0666 without the bits of the mask: 0666 and 022 give 0644, 002 gives 0664,
// 077 gives 0600. An export is thus as readable to others as a file any other program of the user
// creates.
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
    // The umask belongs to the whole process. It is put back right after the save and before the
    // first check, because a failing QCOMPARE returns from the function and would leave the mask
    // set for the tests that follow.
    const mode_t before = ::umask(mode_t(mask));
    XlsxWriter book;
    book.addSheet("Liste", {{"Text"}});
    const QString written = book.save(dir.filePath("mappe.xlsx"));
    ::umask(before);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(written).constData(), &st), 0);
    // st_mode also holds the file type, so it is masked down to the nine permission bits before
    // the comparison.
    QCOMPARE(uint(st.st_mode & 0777), mode);
}

void TestXlsxWriter::writesTypesAsTheyAre()
{
    QTemporaryDir dir;
    XlsxWriter book;
    // "=x" begins like a formula but is a text, 12.5 is a number and the date a QDate. Each must
    // reach the file as what it is, not as what Excel would make of it if it were typed.
    book.addSheet("Kosten/Stelle: 2026 [alle]", {{"Text", "Zahl", "Datum"}, {"=x", 12.5, QDate(2026, 12, 10)}});
    // The same name a second time: the workbook itself has to keep its sheet names apart, and the
    // check below expects " (2)" on this one.
    book.addSheet("Kosten/Stelle: 2026 [alle]", {{"zweite"}});
    // The name is given without an ending. save() returns the name it really wrote to, and the
    // reading below depends on that one.
    const QString written = book.save(dir.filePath("mappe"));
    QCOMPARE(written, dir.filePath("mappe.xlsx"));
    const QString workbook = xlsxPart(written, "xl/workbook.xml");
    QVERIFY2(workbook.contains("name=\"Kosten_Stelle_ 2026 _alle_\""), qPrintable(workbook));
    QVERIFY(workbook.contains("name=\"Kosten_Stelle_ 2026 _alle_ (2)\""));
    // In a worksheet's XML a formula stands in an f element, so its absence shows that "=x" was
    // stored as text.
    QVERIFY2(!xlsxPart(written, "xl/worksheets/sheet1.xml").contains("<f>"), "a text became a formula");
    const ReadSheet sheet = readSheet(written);
    QCOMPARE(sheet.values.value("A2"), QString("=x"));
    QCOMPARE(sheet.values.value("B2"), QString("12.5"));
    // A plain number from a list of values carries no number format, unlike the date beside it.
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
    // The first row holds an invalid QDate and an invalid QDateTime, the second valid ones. With
    // one header row they land in sheet rows 2 and 3.
    grid.setRows({{QDate(), QDateTime(), "W-1"}, {QDate(2026, 12, 10), QDateTime(QDate(2026, 12, 10), QTime(8, 0)), "W-2"}});
    QCOMPARE(grid.text(0, 0), QString());
    XlsxWriter book;
    book.addSheet("Wartungen", grid);
    const QString written = book.save(dir.filePath("wartungen.xlsx"));
    const QString sheet = xlsxPart(written, "xl/worksheets/sheet1.xml");
    // The cells must be absent altogether. A written cell would show a serial number or a text
    // where the grid shows nothing.
    QVERIFY2(!sheet.contains("r=\"A2\"") && !sheet.contains("r=\"B2\""), qPrintable(sheet));
    QVERIFY(sheet.contains("r=\"C2\""));
    // The style index depends on the order in which the formats were met, so any number passes.
    // The value must be the bare day number, without a fraction for a time of day.
    QVERIFY(sheet.contains(QRegularExpression("<c r=\"A3\" s=\"\\d+\"><v>46366</v></c>")));
}

void TestXlsxWriter::writesGridAsShown()
{
    QTemporaryDir dir;
    ListGrid grid;
    QList<GridColumn> columns = articleColumns();
    // Images 1 and 3 have words and image 2 has none, so the row with Ventil shows what an image
    // without a word leaves in the sheet.
    columns[0].imageText = imageNames({{1, "Pumpe"}, {3, "Dichtung"}});
    grid.setColumns(columns);
    // Two header rows move the first data row to sheet row 3. The captions of the columns stand in
    // the lower one, which is why "Typ" is expected in A2.
    grid.setHeaderRows(2);
    grid.setHeaderText(0, 1, "Artikel");
    // Row 0, column 1, one row high and two columns wide: that is B1:C1 in the sheet.
    grid.mergeHeader(0, 1, 1, 2);
    grid.setRows({{1, "Pumpe", 3.0, QDate(2026, 1, 5), 10}, {2, "Ventil", 1.0, QVariant(), 11},
                  {3, "Dichtung", 2.0, QVariant(), 12}});
    // Sorted by amount the rows read Ventil 1, Dichtung 2, Pumpe 3. Row 1 is then hidden, counted
    // in this shown order, so Dichtung drops out and Pumpe moves up to sheet row 4.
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
    // The value is the bare number. Its two decimals come from the cell's format, so Excel can
    // still calculate with it.
    QCOMPARE(sheet.values.value("C3"), QString("1"));
    QCOMPARE(sheet.values.value("C4"), QString("3"));
    QCOMPARE(sheet.formats.value("C4"), QString("#,##0.00"));
    // Column E would be the id column. Row 5 would be a third data row, which must not exist once
    // one of the three is hidden.
    for (const QString &cell : std::as_const(sheet.cells))
        QVERIFY2(!cell.startsWith(u'E') && !cell.endsWith(u'5'), qPrintable(cell));
}

void TestXlsxWriter::textOfNumberAndDateColumnsWrittenTyped_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    // Day 0 of the serial count is 30 December 1899, so that 10 December 2026 gives 46366, the
    // number the other date tests expect.
    const int serial = int(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 10)));
    // The dot groups the thousands, the comma starts the decimals and the blank at the end is
    // ignored: the cell holds 1234.5.
    QTest::newRow("amount") << int(SortStyle::Number) << "1.234,50 " << "1234.5" << "";
    // A text that cannot be read as a number stays in the cell as it is, so nothing the grid shows
    // is lost.
    QTest::newRow("no number") << int(SortStyle::Number) << "--" << "--" << "";
    QTest::newRow("date") << int(SortStyle::Date) << "10.12.2026" << QString::number(serial) << "dd.mm.yyyy";
    // The time is the fraction of the day: 18:00 is 18/24 = 0.75, so the value is 46366.75. Ten
    // significant digits are enough to print it without an exponent or a rounding tail.
    QTest::newRow("date and time") << int(SortStyle::Date) << "10.12.2026 18:00" << QString::number(serial + 0.75, 'g', 10)
                                   << "dd.mm.yyyy hh:mm";
    // The same kind of text in a text column is not converted, so an article number such as
    // "27,00" keeps its zeros.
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
    // Where the expected value equals the text, as with "--" and "27,00", the cell must be a text.
    // Where it differs, it must be a real number and not a text rewritten to look like one.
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
    // The second column's width is checked at the end: 210 pixels at 7 per character are 30
    // characters, and with 5 pixels of padding 215/7 = 30.71.
    grid.setColumns({
        {.caption = "Nr.", .width = 42},
        {.caption = "Bezeichnung", .width = 210},
        {.caption = "Soll", .width = 70, .sort = SortStyle::Number, .decimals = 2},
        {.caption = "Ist", .width = 70, .sort = SortStyle::Number, .decimals = 0},
        {.caption = "Datum", .width = 90, .sort = SortStyle::Date},
    });
    // With three header rows, data row i, counted from 1, stands in sheet row i + 3.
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
    // rows[99] is the hundredth row and so sheet row 103. Its merge starts at column 1 and spans 3
    // columns, which gives B103:D103.
    rows[99].cells[1] = "Zwischensumme";
    rows[99].merges << GridRow::Merge{1, 3};
    grid.setRows(rows);

    XlsxWriter book;
    book.addSheet("Wartungen", grid);
    const QString written = book.save(dir.filePath("wartungen.xlsx"));
    QVERIFY(!written.isEmpty());
    const ReadSheet sheet = readSheet(written);

    // Compared as sets, because the order in which the merges are listed in the file does not
    // matter.
    QCOMPARE(QSet<QString>(sheet.merges.begin(), sheet.merges.end()),
             QSet<QString>({"A1:A3", "B1:B2", "C1:D1", "B103:D103"}));
    // Bold type is what tells a header cell from a data cell here. Cells at the start of a merge
    // and single cells are both in the list.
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
    // 3000 rows and 3 header rows end at sheet row 3003. Checking that row shows that the stream
    // was written to its end and that no row was lost or doubled on the way.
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
    // The cells are asked for during save(), after this function has returned. The lambda
    // therefore copies its pause and its callback; references to these parameters would dangle by
    // then.
    book.addSheet("Langsam", {{"Nr."}}, {}, rows, [=](int row, int) {
        // One pause per hundred rows makes the duration predictable: 2000 rows at 10 ms take at
        // least 200 ms, 3000 rows at 25 ms at least 750 ms.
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
    // Three rows in the first sheet and two in the second. The header rows count, so a progress
    // total taken from here matches the rows told while saving.
    QCOMPARE(book.rowCount(), 5);
    QList<qint64> rows;
    // Starts as true so that the test also fails when the packing is never told.
    bool fileBeforePacking = true;
    const QString file = dir.filePath("zeilen.xlsx");
    QCOMPARE(book.save(file, nullptr,
                       {.rows = [&](qint64 written) { rows << written; },
                        .packing = [&] {
                            // The packing is noted in the same list as the rows, as -1, which is
                            // no row count. One comparison then proves both the numbers and the
                            // order.
                            rows << -1;
                            fileBeforePacking = QFileInfo::exists(file);
                        }}),
             file);
    // The count runs on across the sheets: 4 is the header row of the second sheet, not a new 1.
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
    // A maximum of 0 is Qt's way to show a bar that is busy without a measure. Values from that
    // phase say nothing about the rows and are left out.
    connect(&bar, &QProgressBar::valueChanged, &bar, [&](int v) {
        if (saving && bar.maximum() > 0)
            values << v;
    });
    XlsxWriter book;
    addSlowSheet(book, 2000, 10);
    {
        // The inner block ends the life of the progress object before the last checks, as its end
        // is what gives the bar back empty.
        ExportProgress progress(&bar);
        // Half of it was done before the rows: reading what they show.
        progress.setTotal(2 * book.rowCount());
        // One half of the total is told as done, so the bar, which runs to 1000, has to start the
        // rows at about 500.
        progress.setDone(book.rowCount());
        QCOMPARE(saveWorkbook(book, dir.filePath("langsam.xlsx"), &progress), dir.filePath("langsam.xlsx"));
        // Set before the progress object goes, so that its reset of the bar to 0 is not recorded.
        // That 0 at the end would break the check for rising values.
        saving = false;
        // The packing was the last thing told, so the bar is still without a measure until the
        // progress object is gone.
        QCOMPARE(bar.maximum(), 0);
    }
    QVERIFY2(values.size() >= 4, qPrintable(QString::number(values.size())));
    QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
    // A value between 0 and 500 would mean that the half already done was forgotten when the rows
    // began. The 0 itself is let through.
    QVERIFY(std::none_of(values.cbegin(), values.cend(), [](int v) { return v > 0 && v < 500; }));
    // At least two values strictly between the half and the end show that the bar moved along with
    // the rows and did not jump to full.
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
    // The window is looked for from inside the export, since it exists only while the call is
    // running. The bar must have moved as well, so an empty one does not count, and only the first
    // sighting is kept.
    addSlowSheet(book, 3000, 25, [&](int row) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "ExportProgress" && w->isVisible() && seenAt < 0
                && w->findChild<QProgressBar *>()->value() > 0)
                seenAt = row;
    });
    QCOMPARE(saveWorkbook(book, dir.filePath("langsam.xlsx")), dir.filePath("langsam.xlsx"));
    QVERIFY(seenAt > 0);
    // The window must have left the list of top-level widgets; being merely hidden would not do.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != "ExportProgress");
}

void TestXlsxWriter::cancelledDialogWritesNothing()
{
    QTemporaryDir dir;
    ListGrid grid;
    grid.setColumns(articleColumns());
    {
        // The block ends the first set of answers before the next one is made, so that the two are
        // not in force at the same time.
        FileAnswers cancel({""});
        QCOMPARE(exportGridToExcel(nullptr, grid, "Lager", {}), QString());
    }
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The answer has no ending, yet the export must return and create "Lagerliste.xlsx". The
    // folder listing below also shows that no working file is left beside it.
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
    // The folder "fehlt" does not exist, so the file cannot be created there. The export has to
    // report that, and must not create the folder on its own.
    FileAnswers missingFolder({dir.filePath("fehlt/Export")});
    QCOMPARE(exportGridToExcel(nullptr, grid, "Lager", {}), QString());
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.first().type, MsgType::Error);
    // The message names the file with the ending that was added, so the user reads the name that
    // was really tried.
    QVERIFY(recorder.messages.first().text.contains("Export.xlsx"));
    QVERIFY(!QFileInfo::exists(dir.filePath("fehlt")));
}

// A dialog with a number field of each kind: a spin box that keeps its own limits, a money
// spin box, a line edit and an editable list of numbers with ranges given, and a list with a
// number column.
struct NumberDialog : QDialog
{
    // The widgets are created without a parent. The layouts in the constructor hand them to the
    // dialog, which then deletes them, so nothing here needs a delete.
    QSpinBox *kopien = new QSpinBox;
    QDoubleSpinBox *preis = new QDoubleSpinBox;
    QLineEdit *menge = new QLineEdit;
    QComboBox *jahr = new QComboBox;
    QDateEdit *datum = new QDateEdit(QDate(2026, 3, 10));
    ListGrid *liste = new ListGrid;
    QLabel *hinweis = new QLabel(QStringLiteral("Hinweis"));
    QPushButton *sichern = new QPushButton(QStringLiteral("&Sichern"));
    QPushButton *abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    // Counts the clicks on the save button. A refused value must leave it at 0, and an accepted
    // one may raise it by one at most.
    int gesichert = 0;
    // Every value the quantity field handed over, in order. An empty optional stands for a field
    // that was left without a number.
    QList<std::optional<double>> genommen;

    NumberDialog()
    {
        // This box gets limits but no attach() call. The tests expect it to be checked all the
        // same, against 1 to 99 and under the name of its label.
        kopien->setRange(1, 99);
        datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        preis->setDecimals(2);
        preis->setPrefix(QStringLiteral("€ "));
        NumberInput::attach(preis, ValueRanges::betrag(QStringLiteral("Preis")));
        // The callback shows when a value is taken. The fields without one are checked by the
        // value or the text they hold.
        NumberInput::attach(menge, ValueRanges::menge(), [this](std::optional<double> v) { genommen << v; });
        jahr->setEditable(true);
        jahr->addItems({QStringLiteral("2026"), QStringLiteral("2027")});
        NumberInput::attach(jahr, ValueRanges::jahr(QStringLiteral("Jahr")));
        // The range is given as a function, so the list asks for it when it needs it and does not
        // store one value when the column is set up.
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
        // Return in a field presses the default button, so leaving by Return must end in a save.
        // Cancel gives up autoDefault, otherwise it would become the default button whenever it
        // had the focus.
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
    // The keys go to the field, the clicks to the other widget. A label takes no focus in Qt, so a
    // click on one does not by itself take the focus from the field. Any other text for the way of
    // leaving means Alt+S, the mnemonic of "&Sichern".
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

// A value can leave a field by a key, a click, a shortcut or a save from elsewhere, and these
// tests demand the same outcome for each: one message and the field as typed, or the value taken.
// MessageRecorder collects the messages, so that the test can compare their texts.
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
    // Each call makes a new widget of the kind under test. One stays as it is, the other gets a
    // colour of its own.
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
    // The three spin box kinds share QAbstractSpinBox, but Qt has no common base that offers
    // setReadOnly() for all of them. The last branch casts without a check, so a kind added to the
    // table needs a branch both here and in make().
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
    // The colour is set before the field becomes read-only, as a window does that colours a field
    // while it is being built.
    own.setColor(QPalette::Base, Qt::yellow);
    coloured->setPalette(own);
    layout->addRow("Feld", field);
    layout->addRow("Gefärbt", coloured);
    setReadOnly(field, true);
    setReadOnly(coloured, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Asked of the application for this class of widget. The field's own palette already carries
    // the read-only colour and could not tell what it was before.
    const QColor plain = QApplication::palette(field).color(QPalette::Base);
    QCOMPARE(field->palette().color(QPalette::Base), fromWinColor(ReadOnlyFieldColour));
    QCOMPARE(coloured->palette().color(QPalette::Base), QColor(Qt::yellow));
    // Switched while the dialog is shown. The colour has to follow at once, as no events are
    // processed before the comparison.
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
    // 16 typed values times five ways of leaving give 80 rows, each named after the field, the
    // text and the way, so a failure tells at once which combination broke.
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
        // Writing with an exponent is not refused as such: this one is taken, while 1e15 is
        // refused for its size.
        row("preis", "2.5e3", false);
        // The box showed 2,56 and kept 2,555.
        row("preis", "2,555", true);
        row("menge", "1e15", true);
        // Zero is a number but lies outside the range of a quantity. The next row is larger than a
        // 32-bit integer holds and still has to pass.
        row("menge", "0", true);
        row("menge", "3000000000", false);
        row("menge", "2,555", true);
        row("jahr", "3000000000", true);
        row("jahr", "abc", true);
        // The list offers 2026 and 2027 only. The range decides what may be typed, not the items.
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
    // Only the two spin boxes have a value that can be compared later. For the other fields this
    // number is not looked at.
    const double before = field == "kopien" ? dialog.kopien->value() : dialog.preis->value();
    w->setFocus();
    // Everything is selected first, so that the typed text replaces what the field shows and is
    // not added to it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, typed);
    // Created after the typing, so what it holds was caused by leaving the field.
    MessageRecorder messages;
    leaveField(dialog, w, leave);
    QCoreApplication::processEvents();

    const NumberInput *input = NumberInput::of(w);
    QVERIFY(input);
    // Return reaches the default button, and the click and the shortcut mean the save button
    // itself. Tab and the label only leave the field.
    const bool presses = leave != "Tab" && leave != "click on a label";
    if (refused) {
        // "abc" gives no number, and NaN is passed in its place. The expected text is built with
        // the field's own range, so the test holds whatever its limits are.
        const std::optional<double> value = ValueRanges::lese(typed);
        // Compared with a list of exactly one text: a second message, for instance from the lost
        // focus after the click, would fail here.
        QCOMPARE(messages.texts(), QStringList{input->range().typedRefusal(value.value_or(qQNaN()))});
        QVERIFY(messages.texts().first().contains(u'<' + input->range().feld + u'>'));
        QCOMPARE(QApplication::focusWidget(), w);
        // The price box puts "€ " before the number, so the end of the text is compared and not
        // the whole.
        QVERIFY(FieldChecks::textOf(w)->text().endsWith(typed));
        QCOMPARE(dialog.gesichert, 0);
        // The box must still hold its old number while it shows the refused text. For the copies
        // that is 1, the lower limit that setRange() put in place of 0.
        if (field == "kopien" || field == "preis")
            QCOMPARE(field == "kopien" ? dialog.kopien->value() : dialog.preis->value(), before);
        QVERIFY(dialog.genommen.isEmpty());
    } else {
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(" / ")));
        // A shortcut clicks its button a moment later.
        QTRY_COMPARE(dialog.gesichert, presses ? 1 : 0);
        const double value = *ValueRanges::lese(typed);
        // The year list holds a text and is compared as typed. The quantity is compared with the
        // first value handed over; value(0) gives an empty optional when there is none, so a
        // missing hand-over fails the check and does not crash.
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
        // A year of three digits and a day 32 in month 13 are both refused. A year of two digits
        // is completed, so 8.12.26 becomes 8 December 2026.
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
    // The focus arrives as if by Tab, and nothing is selected by hand. The typed text must replace
    // the whole date shown, which the comparison with the bare text further down confirms.
    field->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(field, typed);
    MessageRecorder messages;
    leaveField(dialog, field, leave);
    QCoreApplication::processEvents();
    // A date that was taken brings no message, and the rest of the test is about refusals.
    if (taken.isValid()) {
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(" / ")));
        QCOMPARE(field->date(), taken);
        return;
    }
    QCOMPARE(messages.texts(), QStringList{MessWatText(50, typed)});
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(FieldChecks::textOf(field)->text(), typed);
    // While the refused text stands in the field, its date is still 10 March 2026, the one the
    // dialog began with. Code that reads the date now gets a valid day.
    QCOMPARE(field->date(), QDate(2026, 3, 10));
    QCOMPARE(dialog.gesichert, 0);
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->date(), QDate(2026, 3, 10));
    QCOMPARE(FieldChecks::textOf(field)->text(), QStringLiteral("10.03.2026"));
    // After Escape the field holds a valid date again, so leaving it must not bring a second
    // message.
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
    // The press takes the focus from the field, which brings the refusal when another button is
    // clicked. The cancel button has to be let through without a message.
    QTest::mouseClick(dialog.abbrechen, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Rejected is 0, which is also the result of a dialog that has not been answered yet. The
    // closed window is what proves that the click got through.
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
    // The copies, the price, the quantity and the year. The date field is no number field and is
    // not counted.
    QCOMPARE(NumberChecks::typedFields(&dialog).size(), 4);
    // The list has one row and one editable column, hence one cell.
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
    // The object name is part of the fault text expected below, between the class of the widget
    // and the reason.
    spalte->setObjectName(QStringLiteral("spalte"));
    spalte->setEditable(true);
    // The empty entry lets the user choose nothing. It must not keep the list from being
    // recognised as a list of numbers.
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
    // Clearing the field is a valid answer, so the save goes on.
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
    // Text set by the program does not count as typed, so the edit under test begins with the keys
    // below.
    dialog.menge->setText(QStringLiteral("4"));
    // The focus is on another field while the keys are sent straight to the quantity.
    // commitEdited() must therefore find the edited field by itself and cannot rely on the focus.
    dialog.kopien->setFocus();
    QTest::keyClick(dialog.menge, Qt::Key_A, Qt::ControlModifier);
    // Erased with a key and not by the program, so that the row with the empty text is an edit as
    // well: it has no other key strokes.
    QTest::keyClick(dialog.menge, Qt::Key_Backspace);
    QTest::keyClicks(dialog.menge, typed);
    MessageRecorder messages;
    QCOMPARE(NumberInput::commitEdited(&dialog), taken);
    if (taken) {
        QVERIFY(messages.texts().isEmpty());
        // Exactly one value is handed over, also for the empty text.
        QCOMPARE(dialog.genommen, QList<std::optional<double>>{ValueRanges::lese(typed)});
    } else {
        QCOMPARE(messages.texts(), QStringList{ValueRanges::menge().refusal(ValueRanges::lese(typed).value_or(qQNaN()))});
        QVERIFY(dialog.genommen.isEmpty());
        // The focus was on the copies before. The refusal has to move it to the field the message
        // speaks of, so the user can correct it there.
        QCOMPARE(QApplication::focusWidget(), dialog.menge);
    }
    QCOMPARE(dialog.menge->text(), typed);
    // What the program put into a field since is not taken again.
    dialog.genommen.clear();
    // The program's text ends the edit, also one that was refused before. Otherwise a save would
    // hand over a value the user had not typed, or be held up by a text that is gone.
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
    // The range is built from the box itself: 1 and 99 from setRange(), no decimals because it
    // holds whole numbers. The name is the label "Anzahl Kopien:" without its colon.
    const ValueRange range = NumberInput::of(dialog.kopien)->range();
    QCOMPARE(range.feld, QStringLiteral("Anzahl Kopien"));
    QCOMPARE(range.min, 1.0);
    QCOMPARE(range.max, 99.0);
    QCOMPARE(range.stellen, 0);
}

// Charts are checked by what is drawn, as images or as items of the scene, and by whether
// rendering for a page leaves the chart in the window alone.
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
    // Rectangles are in tenths of a millimetre, 254 to the inch, so pixels are tenths * dpi / 254:
    // 1900 * 300 / 254 = 2244 and 1000 * 300 / 254 = 1181. The position of the rectangle on the
    // page does not change the size.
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
    // An image stores whole dots per metre: 300 dpi are 11811, and 11811 * 0.0254 gives 299.9994.
    // Without the rounding the comparison would fail.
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
    // Rendering for a page has to lay the chart out in another size. This geometry shows
    // afterwards whether the window's own layout was restored.
    const QRectF before = chart.chart()->geometry();
    const QImage image = chart.renderForPage(QRect(0, 0, 1800, 1200), 300);
    QCOMPARE(chart.chart()->geometry(), before);
    // The orange bars are drawn across the page picture, not in a corner of it.
    int orange = 0, right = 0;
    // Every fourth pixel in both directions is enough and saves time on an image of about 2126 by
    // 1417. One hit stands for 16 pixels, so 1000 hits mean some 16000 orange ones.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixelColor(x, y) == QColor(255, 128, 0)) {
                ++orange;
                right = std::max(right, x);
            }
    QVERIFY(orange > 1000);
    // A chart drawn at the window's 400 by 300 pixels would end in the left part of the image and
    // not reach the middle.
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
    // The widget is not shown before, so saving and copying must work from its size alone.
    QVERIFY(chart.saveAsPng(dir.filePath("chart.png")));
    QCOMPARE(QImage(dir.filePath("chart.png")).size(), QSize(320, 240));
    chart.copyToClipboard();
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(320, 240));
}

void TestCategoryChart::titleBreaksBetweenWordsWhereTheChartIsNarrow()
{
    // The title brings one line break of its own. Breaks added for a narrow chart come on top and
    // must not find their way into title().
    const QString title = "Dienstleistungen (Stunden) pro Jahr (Wartung <br>/ Entstörung)";
    CategoryChart chart;
    chart.setTitle(title);
    chart.resize(900, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QCOMPARE(chart.chart()->title(), title);

    chart.resize(200, 400);
    // The title is laid out again some time after the resize, so the test waits for it. More than
    // one break means that at least one was added to the title's own.
    QTRY_VERIFY(chart.chart()->title().count("<br>") > 1);
    QCOMPARE(chart.title(), title);
    // Only whole words move, and every line fits the chart.
    const QStringList lines = chart.chart()->title().split("<br>");
    // Joined with blanks and without the breaks, both texts must be equal. A word that was split
    // or lost would show up as a difference.
    QCOMPARE(lines.join(' ').simplified(), QString(title).remove("<br>").simplified());
    const QFontMetricsF metrics(chart.chart()->titleFont());
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) < 200, qPrintable(line));

    // A page gets the title laid out for its own width, the window keeps its own.
    const QString shown = chart.chart()->title();
    // 2500 tenths at 96 dpi are 945 pixels, far wider than the window's 200, so the page needs
    // other breaks than the window shows.
    QVERIFY(!chart.renderForPage(QRect(0, 0, 2500, 1200), 96).isNull());
    QCOMPARE(chart.chart()->title(), shown);
}

void TestCategoryChart::lineValuesInTheUsersNumberFormatAbovePoints()
{
    // This class has no init() that sets the format, so the test sets it here and puts the
    // previous one back at the end.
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
    // The map sorts by text, so the expected labels stand in the order of their characters and not
    // of their months: "67,33" belongs to January and comes last.
    QMap<QString, QGraphicsSimpleTextItem *> labels;
    for (QGraphicsItem *item : chart.chart()->childItems())
        if (auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            labels.insert(text->text(), text);
    QCOMPARE(labels.keys(), (QStringList{"1.234,5", "1.746.200,4", "1.916,7", "67,33"}));
    // Categories are numbered from 0, so x = 0 is January.
    const QPointF point = chart.chart()->mapToPosition(QPointF(0, 67.33), line);
    const QRectF box = labels["67,33"]->sceneBoundingRect();
    // In a scene y grows downwards, so a lower edge with a smaller or equal y lies above the
    // point. The second check allows the centre less than one pixel to either side.
    QVERIFY(box.bottom() <= point.y());
    QVERIFY(qAbs(box.center().x() - point.x()) < 1);

    // The labels are items of the chart and not part of the line, so removing the series has to
    // remove them as well, or old numbers would stay over the next chart.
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
    // Bars in blue and a line in dark green leave red to the grid lines, so a red pixel inside a
    // mark can only come from one of them.
    chart.addBars("Stunden", {52.5, 15.08, 33.25, 7.5}, Qt::blue);
    chart.setBarLabelsVisible(true, 2);
    chart.showValuesOf(chart.addLine("Summe", QList<double>{60, 70, 75, 80}, Qt::darkGreen));
    chart.setValueRange(0, 100);
    // 101 ticks from 0 to 100 put a line at each whole unit. Lines that close cannot miss a mark
    // by chance.
    chart.valueAxis()->setTickCount(101);
    chart.valueAxis()->setGridLineColor(Qt::red);
    chart.resize(700, 500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QList<ChartMark> marks;
    // For paper the marks are returned along with the image, in its pixels. For the window they
    // are asked for after the image was made.
    const QImage image = onPaper ? chart.renderForPage(QRect(0, 0, 2400, 1600), 150, &marks) : chart.toImage();
    if (!onPaper)
        marks = chart.marks();
    // Four bars and four points have a value each. The minimum keeps the loop below from passing
    // because there were no marks to look at.
    QVERIFY(marks.size() >= 6);
    for (const ChartMark &mark : marks) {
        // Antialiasing may blend the cell's edge with a line: its inner part counts.
        const QRect inner = mark.rect.toAlignedRect().adjusted(1, 1, -1, -1);
        int red = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The comparison adds 0 or 1. The limits also catch a red that was slightly
                // blended with the background.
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

// Two labels fit when their centres are at least the width plus 2 apart. A width of 8 needs 10, so
// all fit; 12 needs 14, so the next step is 20.
void TestAxisLabels::fittingLabels_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<int>>("shown");
    // Labels 10 apart, 2 of room between two.
    QTest::newRow("all fit") << 5 << 8.0 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("every other") << 5 << 12.0 << QList<int>{0, 2, 4};
    // The span is 50 and three labels fit. The middle one would stand at 2.5, which is rounded to
    // 3, so the gaps are 30 and 20. A fourth label would leave a gap of 10, where 14 is needed.
    QTest::newRow("as even as the count allows") << 6 << 12.0 << QList<int>{0, 3, 5};
    QTest::newRow("first and last") << 4 << 25.0 << QList<int>{0, 3};
    // The first and the last are 20 apart and 27 is needed, so the first stays alone.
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
    // The centres begin at 100, as a plot area does not start at the edge: only the distances may
    // count.
    for (int i = 0; i < count; ++i)
        centres << 100 + 10.0 * i;
    // The slot has the same name as the function it tests and hides it, so the global scope has to
    // be named here.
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
    // The length is given because the bytes contain zeros, at which a plain C string would end
    // after the "1".
    QTest::newRow("binary garbage") << QByteArray("1\0\0\xff", 4) << true;
}

void TestProfileFiles::missingOrDamagedFileGivesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir root;
    ProfileFile file(root.path(), "4711", "WalTree.Ini");
    if (exists) {
        // Opening a file for writing does not create its folder, so the test has to do it before
        // it writes the file by hand.
        QDir(root.path()).mkpath("Profiles");
        QFile f(file.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Both cases give an empty optional, so a caller needs one branch to fall back to its
    // defaults.
    QVERIFY(!file.read());
}

void TestProfileFiles::writtenLinesComeBack()
{
    QTemporaryDir root;
    const ProfileFile file(root.path(), "4711", "WalTree.Ini");
    // No folder was created before, so write() has to make "Profiles" itself. The empty line in
    // the middle must come back too, because the lines are told apart by their position.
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
    // 0xFC is "ü" in the Windows code page and is not valid UTF-8 here. The empty first line has
    // to be kept, while the line break at the end must not add another entry.
    f.write("\r\nK\xfchler*\r\n");
    f.close();
    // The constructor that takes just a file name gets the user number and the folder from these
    // two globals, so they must be set before it is called.
    AktPerNr = "4711";
    PfadDB = root.path();
    QCOMPARE(*ProfileFile("WalMsf.Ini").read(), (QStringList{"", "Kühler*"}));
}

void TestProfileFiles::winColors_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QColor>("color");
    // Windows keeps blue in the high byte and red in the low one: 16117735 is 0xF5EFE7, so red is
    // 0xE7 = 231, green 0xEF = 239 and blue 0xF5 = 245.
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
    // With the top bit set the value names a system colour by its index, here 5, the window
    // background. Stored as a signed 32-bit number it is negative, hence the cast before it is
    // widened.
    QCOMPARE(fromWinColor(qint64(qint32(0x80000005))), QGuiApplication::palette().color(QPalette::Base));
    // Bits above the three colour bytes, without the mark of a system colour, give an invalid
    // colour instead of one with the surplus cut off.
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
    // The first line gives the columns and then the rows. Space for two billion rows must not be
    // reserved on the word of the file, so the line is refused before anything is built.
    QTest::newRow("rows beyond any list") << QByteArray("3,2000000000\r\n0,0,a\r\n") << "Zeile 1:";
    QTest::newRow("columns beyond any list") << QByteArray("2000000000,3\r\n") << "Zeile 1:";
    // The product counts as well: 1000 times 1000000 is a billion cells.
    QTest::newRow("too many cells") << QByteArray("1000,1000000\r\n") << "Zeile 1:";
    // 3 << 20 is 3 MiB of digits without a line break. Reading has to stop at a limit and not
    // collect the line to its end.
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
    // The grid must refuse the file as a whole. No rows from the part before the damage may remain
    // in it.
    QVERIFY(!grid.loadFromTextFile(file));
    QCOMPARE(grid.rowCount(), 0);
}

void TestTextFiles::windowsCodePage()
{
    // Written by the old program in the Windows code page: euro sign, German quotes, dashes.
    QTemporaryDir dir;
    // 0x80, 0x84, 0x93, 0x96 and 0x97 are printable in Windows-1252 but control characters in
    // Latin-1, so the two are told apart here. The literal is split after \xfc because the "f"
    // that follows would be read as another hex digit.
    const QByteArray text("\x80 100 \x84gepr\xfc" "ft\x93 \x96 \x97");
    const QString expected = QString::fromUtf8("€ 100 „geprüft“ – —");
    QFile grid(dir.filePath("block.waa"));
    QVERIFY(grid.open(QIODevice::WriteOnly));
    grid.write("1,1\r\n0,0," + text + "\r\n");
    grid.close();
    QCOMPARE(GridTextFile::load(grid.fileName())->cell(0, 0), expected);

    // The same bytes go through the second reader, so that the grid files and the profile files
    // agree on the code page.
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
    // 4 MiB divided by 6 bytes per line are 699050 lines. Each of them is valid on its own, so the
    // size is the one thing that can make read() refuse the file.
    for (int i = 0; i < (4 << 20) / line.size(); ++i)
        f.write(line);
    f.close();
    QVERIFY(!profile.read());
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
    // Pumpe runs from 8 to 10 and overlaps the other three. At 9:00 Pumpe, Ventil and Lüfter run
    // at once, so the cluster needs three lanes.
    planner.setItems({{1, 7, at(8, 0), at(10, 0), "Pumpe", {}, Qt::red},
                      {2, 7, at(8, 30), at(9, 0), "Filter", {}, Qt::blue},
                      {3, 7, at(9, 0), at(9, 30), "Ventil", {}, Qt::green},
                      {4, 7, at(9, 0), at(9, 30), "Lüfter", {}, Qt::yellow}});
    planner.resize(400, 600);
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    // Rows are half hours counted from midnight, so row 16 is 8:00. It is scrolled into view
    // before the positions are asked for.
    planner.scrollToRow(16);
    // Gives the id of the entry in the middle of a lane, or 0 where there is none. A cell 308 wide
    // gives lanes of (308 - 8) / 3 = 100, and the middle of lane 1 is 2 + 100 + 50 = 152 from the
    // left.
    const auto itemIn = [&planner](int row, int lane) {
        const QRect cell = planner.cellRect({7, row});
        const int laneWidth = (cell.width() - 8) / 3;
        const PlannerItem *item = planner.itemAt(QPoint(cell.left() + 2 + lane * laneWidth + laneWidth / 2, cell.center().y()));
        return item ? item->id : 0;
    };
    // At 8:30 two entries run, yet the lanes are still a third of the cell wide, as the whole
    // cluster shares one division.
    QCOMPARE(itemIn(17, 0), 1);
    QCOMPARE(itemIn(17, 1), 2);
    // Filter ends as Ventil starts: Ventil takes its lane, Lüfter the next one.
    QCOMPARE(itemIn(18, 0), 1);
    QCOMPARE(itemIn(18, 1), 3);
    QCOMPARE(itemIn(18, 2), 4);
}

// Both tests compare how often the window behind was painted before the dialog closed and after
// the call returned. They turn no event loop in between, so the repaint must have happened inside
// the call.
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
    // chooseSaveFile() does not return before the dialog is answered. The timer is set first and
    // fires in the event loop of the dialog, where the lambda plays the user.
    QTimer::singleShot(0, &behind, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(folder.filePath(QStringLiteral("liste.xlsx")));
        paintsWhileOpen = behind.paints;
        // accept() is protected in QFileDialog but public in QDialog. Being virtual, it still runs
        // the file dialog's own version when called through the base.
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
    // The dialog has the window as its parent and a unique_ptr as its owner. It is declared after
    // the window and so destroyed first, which takes it off the parent's list and avoids a second
    // delete.
    std::unique_ptr<QDialog> dialog;
    if (box)
        dialog = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Weiter?"),
                                               QMessageBox::Yes | QMessageBox::No, &behind);
    else
        dialog = std::make_unique<QDialog>(&behind);
    dialog->resize(200, 100);
    // Stays at -1 if the timer did not fire while the dialog was open. The check after exec()
    // tells that case from a missing repaint.
    int paintsWhileOpen = -1;
    QTimer::singleShot(0, &behind, [&] {
        paintsWhileOpen = behind.paints;
        dialog->accept();
    });
    dialog->exec();
    QVERIFY(paintsWhileOpen >= 0);
    QVERIFY2(behind.paints > paintsWhileOpen, qPrintable(QString::number(behind.paints)));
}


// A class runs only if it is named here, so a new test class must be added to the list. The
// include of the .moc file is needed because classes with Q_OBJECT are defined in this source file
// and not in a header.
VEXA_TEST_MAIN(TestGridFilter, TestNumberEntry, TestColumnFit, TestListFit, TestListGrid, TestListPortions, TestXlsxWriter, TestCategoryChart, TestAxisLabels,
               TestProfileFiles, TestTextFiles, TestDayPlanner, TestSaveDialog)
#include "tst_platform.moc"
