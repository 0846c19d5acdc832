/*
 * Exercises XlsxTemplate on workbooks that each test builds afresh in its own temporary directory.
 * makeTemplate writes a form with libxlsxwriter, addEntry and declareSize then alter or damage its
 * zip parts, and XlsxTemplate::patch fills a named sheet into a second file. The result is read
 * back through the unzip program and a plain XML reader, so a mistake in the patcher cannot hide
 * behind its own reading code. Rows and columns start at 0 in libxlsxwriter calls but at 1 in
 * XlsxTemplate cells and merges, so D5 is (4, 3) in one and (5, 4) in the other.
 */
#include "ExportProgress.h"
#include "TestMain.h"
#include "XlsxTemplate.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <xlsxwriter.h>
#include <zip.h>

#include <sys/stat.h>

namespace {

// The zip entries of a file through the system's own unzip, independent of the patcher.
QStringList entryNames(const QString &file)
{
    // The names come in the order of the archive's directory, so comparing two of these lists also
    // compares the order of the entries.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// One entry's bytes; unzip reads the name as a pattern, so its wildcard characters are
// escaped. A missing entry gives a text naming the file, so two missing entries never
// compare equal.
QByteArray entry(const QString &file, const QString &name)
{
    QString pattern;
    // "[Content_Types].xml" becomes "\[Content_Types\].xml"; unescaped, the brackets would be
    // taken as a set of single characters and the entry would not be found.
    for (const QChar ch : name)
        pattern += QStringLiteral("[]*?").contains(ch) ? QString(u'\\') + ch : QString(ch);
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, pattern});
    p.waitForFinished();
    if (p.exitCode() != 0)
        return "<no entry " + name.toUtf8() + " in " + file.toUtf8() + '>';
    return p.readAllStandardOutput();
}

// A cell as it stands in the XML, with nothing resolved: style is an index into the style table,
// and for type "s" value is an index into the shared strings, not the text itself. Attributes that
// are absent give empty strings.
struct ReadCell
{
    QString type, style, text, formula, value;
};

// Cells of a sheet's XML by reference ("D5"), read with a plain XML reader.
QMap<QString, ReadCell> readCells(const QByteArray &xml, QStringList *merges = nullptr, QString *dimension = nullptr)
{
    QMap<QString, ReadCell> cells;
    QXmlStreamReader r(xml);
    // The t, f and v elements do not name their cell, so they are credited to the last c element
    // seen, whose reference is kept here across the loop.
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QStringLiteral("c")) {
            ref = r.attributes().value(QStringLiteral("r")).toString();
            cells[ref].type = r.attributes().value(QStringLiteral("t")).toString();
            cells[ref].style = r.attributes().value(QStringLiteral("s")).toString();
        } else if (r.name() == QStringLiteral("t")) {
            // Appended rather than assigned, because rich text splits one cell's string over
            // several t elements.
            cells[ref].text += r.readElementText();
        } else if (r.name() == QStringLiteral("f")) {
            cells[ref].formula = r.readElementText();
        } else if (r.name() == QStringLiteral("v")) {
            cells[ref].value = r.readElementText();
        } else if (r.name() == QStringLiteral("mergeCell") && merges) {
            merges->append(r.attributes().value(QStringLiteral("ref")).toString());
        } else if (r.name() == QStringLiteral("dimension") && dimension) {
            *dimension = r.attributes().value(QStringLiteral("ref")).toString();
        }
    }
    // Damaged XML only warns and returns the cells read so far; a test that needs well-formed
    // output has to check for that itself.
    if (r.hasError())
        qWarning() << "XML error" << r.errorString();
    return cells;
}

// Adds a part to an existing archive or replaces the one with the same name. A failing check
// returns from this helper only, so the calling test runs on, already marked as failed.
void addEntry(const QString &file, const char *name, const QByteArray &data)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), 0, &code);
    QVERIFY(z);
    // The 0 at the end leaves the bytes in the caller's hands: libzip neither copies nor frees
    // them, and reads them only in zip_close, so data must live until then.
    zip_source_t *s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
    QVERIFY(zip_file_add(z, name, s, ZIP_FL_OVERWRITE) >= 0);
    QCOMPARE(zip_close(z), 0);
}

// A site's form: three sheets, a yellow cell D5 on "Tabelle1", a formula C2, a merge
// B1:C1, a defined name, a picture and a macro part.
QString makeTemplate(const QString &dir, bool withCalcChain = false)
{
    const QString path = dir + QStringLiteral("/Vorlage.xlsm");
    // The handles below belong to the workbook and are freed by workbook_close, so none of them
    // may be used after it.
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *first = workbook_add_worksheet(wb, "Deckblatt");
    worksheet_write_string(first, 0, 0, "Inventar", nullptr);
    lxw_worksheet *sheet = workbook_add_worksheet(wb, "Tabelle1");
    lxw_format *yellow = workbook_add_format(wb);
    format_set_bg_color(yellow, LXW_COLOR_YELLOW);
    // A blank cell is stored only because it has a format; this puts D5 into the sheet with a
    // style that a filled value must keep.
    worksheet_write_blank(sheet, 4, 3, yellow);
    worksheet_write_string(sheet, 0, 1, "Kopf", nullptr);
    // Row 0, columns 1 to 2 is B1:C1, the merge that new merges are tested against.
    worksheet_merge_range(sheet, 0, 1, 0, 2, "Kopf", nullptr);
    worksheet_write_number(sheet, 1, 0, 4, nullptr);
    // The last argument is the stored result: A2 holds 4, so C2 shows 8 without being calculated.
    worksheet_write_formula_num(sheet, 1, 2, "=A2*2", nullptr, 8);
    // A30 lies far below the other rows, so rows filled in between must be inserted before it and
    // the sheet's dimension must still reach row 30.
    worksheet_write_string(sheet, 29, 0, "Fuss", nullptr);
    workbook_add_worksheet(wb, "Anhang");
    workbook_define_name(wb, "Bereich", "=Tabelle1!$A$1:$C$3");
    // The file exists only from here on, which is why the extra parts are added afterwards.
    workbook_close(wb);
    // These two parts are in the archive without any relationship or content type, so they survive
    // patching only if entries the patcher has no use for are copied as they are.
    addEntry(path, "xl/vbaProject.bin", QByteArray("\xd0\xcf\x11\xe0macro", 9));
    addEntry(path, "xl/media/image1.png", QByteArray("\x89PNG picture bytes", 18));
    if (withCalcChain) {
        // A calculation chain takes three entries that belong together: the part itself, its
        // relationship from the workbook and its content type. Dropping the chain therefore has to
        // touch all three.
        addEntry(path, "xl/calcChain.xml",
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="C2" i="2"/></calcChain>)");
        QByteArray rels = entry(path, QStringLiteral("xl/_rels/workbook.xml.rels"));
        rels.replace("</Relationships>", R"(<Relationship Id="rId99" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/></Relationships>)");
        addEntry(path, "xl/_rels/workbook.xml.rels", rels);
        QByteArray types = entry(path, QStringLiteral("[Content_Types].xml"));
        types.replace("</Types>", R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>)");
        addEntry(path, "[Content_Types].xml", types);
    }
    return path;
}

// Makes the zip directory of file declare `size` bytes for one entry, whatever the entry
// really holds: what a damaged or hostile file does.
void declareSize(const QString &file, const QByteArray &name, quint32 size)
{
    // Only the central directory is changed; the local header, the compressed data and its length
    // stay as they were, so the entry's real content is still small.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const QByteArray central("PK\x01\x02", 4);
    bool found = false;
    // Each central directory record starts with this signature. Counted from there, the
    // uncompressed size is at byte 24, the name's length at 28 and the name itself at 46.
    for (qsizetype at = bytes.indexOf(central); at >= 0; at = bytes.indexOf(central, at + 4)) {
        const auto nameLength = quint16(uchar(bytes[at + 28]) | uchar(bytes[at + 29]) << 8);
        if (bytes.mid(at + 46, nameLength) != name)
            continue;
        // Zip numbers are stored lowest byte first: 67108865, or 0x04000001, is written as 01 00
        // 00 04.
        for (int i = 0; i < 4; ++i)
            bytes[at + 24 + i] = char((size >> (8 * i)) & 0xff);
        found = true;
    }
    // Without this a misspelt part name would leave the file intact, and the test would run on an
    // undamaged template.
    QVERIFY(found);
    f.seek(0);
    // Four bytes were replaced by four, so the new content covers the old exactly and the file
    // need not be cut.
    f.write(bytes);
}

// Row and column count from 1; the trailing number has no meaning for text.
XlsxTemplate::Cell text(int row, int column, const QString &t)
{
    return {row, column, XlsxTemplate::Cell::Text, t, 0};
}

// Row and column count from 1; the text field stays empty.
XlsxTemplate::Cell number(int row, int column, double n)
{
    return {row, column, XlsxTemplate::Cell::Number, {}, n};
}

} // namespace

// Qt Test runs each private slot as a test, and one ending in _data first supplies the rows for
// the slot of the same name. The slots share no members, so they can run alone or in any order.
class TestXlsxTemplate : public QObject
{
    Q_OBJECT
private slots:
    void columnLetters_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        // Column letters count in base 26 without a zero: 200 is 7 * 26 + 18, hence G and R, and
        // 703 is 676 + 26 + 1, hence AAA. The pairs sit on both sides of each change in length;
        // XFD is the last column of an xlsx sheet, and numbers outside 1 to 16384 give an empty
        // string.
        const QList<QPair<int, QString>> cases = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {200, "GR"},
                                                  {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""}, {-3, ""}, {16385, ""}};
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QString::number(c.first))) << c.first << c.second;
    }
    void columnLetters()
    {
        QFETCH(int, column);
        QFETCH(QString, letters);
        QCOMPARE(XlsxTemplate::columnLetters(column), letters);
    }

    void sheetNamesInWorkbookOrder()
    {
        QTemporaryDir dir;
        QCOMPARE(XlsxTemplate::sheetNames(makeTemplate(dir.path())),
                 (QStringList{"Deckblatt", "Tabelle1", "Anhang"}));
        // A file that is no zip archive must give an empty list and an error text, so that a
        // caller can tell it from a successful read.
        QFile bad(dir.path() + "/kaputt.xlsx");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("kein zip");
        bad.close();
        QString error;
        QVERIFY(XlsxTemplate::sheetNames(bad.fileName(), &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void patchFillsOnlyTheCellsAndKeepsTheRest()
    {
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        // Read in a lambda so that the file is closed again before patch opens it.
        const QByteArray templateBytes = [&] {
            QFile f(tpl);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const QString out = dir.path() + "/Ausgabe.xlsm";
        // The cells are deliberately out of order: F5 follows row 10, and row 3, which the
        // template does not have, comes last. The texts cover XML characters, leading spaces, a
        // control character, a leading equals sign and something that looks like an escape. In a
        // formula cell the text has no equals sign and the number is its stored result.
        const QList<XlsxTemplate::Cell> cells = {
            text(5, 4, "Kreiselpumpe"), number(5, 5, 2.5), text(6, 4, "A & B <C>"), text(7, 4, "  eingerückt"),
            text(8, 4, QString("vor") + QChar(1) + "nach"), text(9, 4, "=A1*2"), text(10, 4, "_x0041_"),
            {5, 6, XlsxTemplate::Cell::Formula, "SUM(E5:E6)", 8}, text(3, 1, "neu in Zeile 3")};
        QString error;
        // Merges are given as first row, first column, last row, last column: {5, 6, 6, 6} is
        // F5:F6, and {1, 2, 2, 2} is B1:B2, which shares B1 with the template's merge.
        QVERIFY2(XlsxTemplate::patch(tpl, "Tabelle1", out, cells, {{5, 6, 6, 6}, {1, 2, 2, 2}}, &error), qPrintable(error));

        // The template itself is untouched.
        QFile again(tpl);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), templateBytes);

        const QStringList names = entryNames(out);
        QCOMPARE(names, entryNames(tpl));
        // sheet2.xml is "Tabelle1", the second sheet; workbook.xml differs because it now asks for
        // recalculation. Any other entry that changed is named in the failure message.
        for (const QString &name : names)
            if (name != "xl/worksheets/sheet2.xml" && name != "xl/workbook.xml")
                QVERIFY2(entry(out, name) == entry(tpl, name), qPrintable(name));

        QStringList merges;
        QString dimension;
        const auto c = readCells(entry(out, "xl/worksheets/sheet2.xml"), &merges, &dimension);
        const auto before = readCells(entry(tpl, "xl/worksheets/sheet2.xml"));
        QCOMPARE(c["D5"].text, QString("Kreiselpumpe"));
        QCOMPARE(c["D5"].type, QString("inlineStr"));
        // Guards the next comparison, which two empty styles would also pass.
        QVERIFY(!before["D5"].style.isEmpty());
        QCOMPARE(c["D5"].style, before["D5"].style); // the yellow fill stays
        QCOMPARE(c["E5"].value, QString("2.5"));
        // A number is written without a t attribute, since numeric is the default type of a cell.
        QVERIFY(c["E5"].type.isEmpty());
        QCOMPARE(c["D6"].text, QString("A & B <C>"));
        QCOMPARE(c["D7"].text, QString("  eingerückt"));
        // XML 1.0 cannot hold character 1, so it is written in the spreadsheet format's _xHHHH_
        // notation.
        QCOMPARE(c["D8"].text, QString("vor_x0001_nach"));
        // Without xml:space="preserve" a reading program may drop the leading spaces, which the
        // plain XML reader used here would not show.
        QVERIFY(entry(out, "xl/worksheets/sheet2.xml").contains(R"(<t xml:space="preserve">  eingerückt</t>)"));
        // Text starting with an equals sign has to stay text and must not turn into a formula.
        QCOMPARE(c["D9"].text, QString("=A1*2"));
        QVERIFY(c["D9"].formula.isEmpty());
        // Left alone, "_x0041_" would be read back as "A"; escaping its first underscore as
        // _x005F_ keeps the text literal.
        QCOMPARE(c["D10"].text, QString("_x005F_x0041_"));
        QCOMPARE(c["F5"].formula, QString("SUM(E5:E6)"));
        QCOMPARE(c["F5"].value, QString("8"));
        QCOMPARE(c["A3"].text, QString("neu in Zeile 3"));
        // The template's cells stay, with their formula and shared strings.
        QCOMPARE(c["C2"].formula, before["C2"].formula);
        // The value is an index into the shared strings, so it stays right only because that table
        // is copied unchanged.
        QCOMPARE(c["A30"].value, before["A30"].value);
        QCOMPARE(c["A30"].type, QString("s"));
        // The new merge is appended; the one overlapping B1:C1 is left out.
        QCOMPARE(merges, (QStringList{"B1:C1", "F5:F6"}));
        // The template reaches column D and row 30; the filled F5 widens the range to column F
        // while the last row stays.
        QCOMPARE(dimension, QString("A1:F30"));

        // Rows come out in ascending order, cells in column order.
        QXmlStreamReader r(entry(out, "xl/worksheets/sheet2.xml"));
        int lastRow = 0;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QStringLiteral("row")) {
                const int row = r.attributes().value(QStringLiteral("r")).toInt();
                // The strict comparison also refuses a row number that occurs twice, as would
                // happen if a filled row were added beside an existing one instead of merged into
                // it.
                QVERIFY(row > lastRow);
                lastRow = row;
            }
        }
        QVERIFY(!r.hasError());
    }

    // Filling a template tells its cells one by one and the packing after the last, before the
    // file is there; on an export's progress they count on from what was read before them, to
    // the end.
    void fillingTellsEveryCellThenThePacking()
    {
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        const QString out = dir.path() + "/Ausgabe.xlsm";
        const QList<XlsxTemplate::Cell> cells = {text(5, 4, "Kreiselpumpe"), number(5, 5, 2.5), text(6, 4, "Ventil")};
        QProgressBar bar;
        QList<qint64> done;
        // Starts as true so that the check below also fails if the packing callback never runs.
        bool fileBeforePacking = true;
        {
            // The inner block ends the progress object before the bar is checked; by then the bar
            // has to be back at 0.
            ExportProgress progress(&bar);
            // Two items read: the first half of the export.
            progress.reading(2, 2);
            // Its callbacks turn the count of cells written into the progress of the whole export,
            // so the lambdas below pass each call on first and then note where it stands.
            const XlsxWriter::Progress counted = progress.writing(cells.size());
            QString error;
            QVERIFY2(XlsxTemplate::patch(tpl, "Tabelle1", out, cells, {}, &error,
                                         {.rows = [&](qint64 written) {
                                              counted.rows(written);
                                              done << progress.done();
                                          },
                                          .packing = [&] {
                                              counted.packing();
                                              // Stores the distance to the end instead of the
                                              // position, so 0 means that packing starts with
                                              // everything counted.
                                              done << progress.done() - progress.total();
                                              fileBeforePacking = QFileInfo::exists(out);
                                          }}),
                     qPrintable(error));
        }
        // Two items were read before, so the three cells count as 3, 4 and 5. The single 0 at the
        // end shows that packing was told once and after the last cell.
        QCOMPARE(done, (QList<qint64>{3, 4, 5, 0}));
        QVERIFY(!fileBeforePacking);
        QVERIFY(QFileInfo::exists(out));
        QCOMPARE(bar.value(), 0);
    }

    // The template's own formulas may sum the filled cells: the workbook asks to be
    // recalculated on opening, and is otherwise what the user made.
    void workbookAsksForCalculationOnOpening_data()
    {
        QTest::addColumn<QByteArray>("calcPr");
        QTest::addColumn<QByteArray>("expected");
        // The expected bytes include the closing tag before them, because the format fixes the
        // order of elements and calcPr has to follow definedNames.
        QTest::newRow("none") << QByteArray() << QByteArray(R"(</definedNames><calcPr fullCalcOnLoad="1"/></workbook>)");
        // The flag goes in front and the attributes already there are kept.
        QTest::newRow("calcId") << QByteArray(R"(<calcPr calcId="191029"/>)")
                                << QByteArray(R"(</definedNames><calcPr fullCalcOnLoad="1" calcId="191029"/></workbook>)");
        // A flag that is already there must be replaced, since the same attribute twice would make
        // the XML invalid; the separate closing tag stays too.
        QTest::newRow("off") << QByteArray(R"(<calcPr fullCalcOnLoad="0" calcId="191029"></calcPr>)")
                             << QByteArray(R"(</definedNames><calcPr fullCalcOnLoad="1" calcId="191029"></calcPr></workbook>)");
    }

    void workbookAsksForCalculationOnOpening()
    {
        QFETCH(QByteArray, calcPr);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        QByteArray workbook = entry(tpl, "xl/workbook.xml");
        // libxlsxwriter writes a calcPr of its own, which marks the place where the test's variant
        // goes in.
        const qsizetype at = workbook.indexOf("<calcPr");
        QVERIFY(at > 0);
        // Replaces everything from calcPr up to the closing tag, so the variant is the last
        // element and endsWith can check it together with its surroundings.
        workbook.replace(at, workbook.indexOf("</workbook>") - at, calcPr);
        addEntry(tpl, "xl/workbook.xml", workbook);

        const QString out = dir.path() + "/Ausgabe.xlsm";
        QVERIFY(XlsxTemplate::patch(tpl, "Tabelle1", out, {text(5, 1, "x")}, {}));
        const QByteArray filled = entry(out, "xl/workbook.xml");
        QVERIFY2(filled.endsWith(expected), filled.right(120).constData());
        // Everything before calcPr, sheets and defined names included, must come out byte for
        // byte.
        QCOMPARE(filled.left(at), workbook.left(at));
        QCOMPARE(XlsxTemplate::sheetNames(out), (QStringList{"Deckblatt", "Tabelle1", "Anhang"}));
    }

    void calcChainDroppedOnlyWhenAFormulaIsOverwritten()
    {
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path(), true);
        const QString out = dir.path() + "/Ausgabe.xlsm";
        // A5 holds no formula in the template, so the chain still matches the sheet and has to
        // stay.
        QVERIFY(XlsxTemplate::patch(tpl, "Tabelle1", out, {text(5, 1, "x")}, {}));
        QCOMPARE(entryNames(out), entryNames(tpl));
        QCOMPARE(entry(out, "[Content_Types].xml"), entry(tpl, "[Content_Types].xml"));

        // Row 2, column 3 is C2, the one cell the chain lists; a chain naming a cell without a
        // formula no longer fits the sheet. This call also writes over the output of the first.
        QVERIFY(XlsxTemplate::patch(tpl, "Tabelle1", out, {number(2, 3, 1)}, {}));
        QStringList expected = entryNames(tpl);
        expected.removeAll("xl/calcChain.xml");
        QCOMPARE(entryNames(out), expected);
        QVERIFY(!entry(out, "[Content_Types].xml").contains("calcChain"));
        QVERIFY(!entry(out, "xl/_rels/workbook.xml.rels").contains("calcChain"));
        // Only the chain's relationship may go; losing a sheet's would make the workbook
        // unreadable.
        QVERIFY(entry(out, "xl/_rels/workbook.xml.rels").contains("worksheets/sheet2.xml"));
        QCOMPARE(readCells(entry(out, "xl/worksheets/sheet2.xml"))["C2"].formula, QString());
    }

    void newCellsTakeTheirRowOrColumnFormat()
    {
        QTemporaryDir dir;
        const QString tpl = dir.path() + QStringLiteral("/Formular.xlsx");
        lxw_workbook *wb = workbook_new(QFile::encodeName(tpl).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, "Tabelle1");
        lxw_format *datum = workbook_add_format(wb);
        format_set_num_format(datum, "dd.mm.yyyy");
        lxw_format *fett = workbook_add_format(wb);
        format_set_bold(fett);
        worksheet_set_column(sheet, 2, 3, 12, datum); // C:D
        worksheet_set_row(sheet, 6, 15, fett);         // row 7
        worksheet_write_string(sheet, 0, 0, "Kopf", nullptr);
        workbook_close(wb);
        const QString out = dir.path() + "/Ausgabe.xlsx";
        // C5 and D5 lie in the formatted columns, E5 beside them, and C7 where a formatted row and
        // column cross. A1 already exists without a format and must not pick one up.
        QVERIFY(XlsxTemplate::patch(tpl, "Tabelle1", out, {text(5, 3, "x"), text(5, 4, "y"), text(5, 5, "z"), text(7, 3, "w"),
                                                          text(1, 1, "neu")}, {}));
        const QByteArray xml = entry(out, "xl/worksheets/sheet1.xml");
        QXmlStreamReader r(xml);
        QString columnStyle, rowStyle;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QStringLiteral("col"))
                columnStyle = r.attributes().value(QStringLiteral("style")).toString();
            if (r.isStartElement() && r.name() == QStringLiteral("row") && r.attributes().value(QStringLiteral("r")) == QStringLiteral("7"))
                rowStyle = r.attributes().value(QStringLiteral("s")).toString();
        }
        // The two styles have to be present and different, otherwise the check on C7 could not
        // tell which of them won.
        QVERIFY(!columnStyle.isEmpty() && !rowStyle.isEmpty() && columnStyle != rowStyle);
        const auto c = readCells(xml);
        QCOMPARE(c["C5"].style, columnStyle);
        QCOMPARE(c["D5"].style, columnStyle);
        QCOMPARE(c["E5"].style, QString());
        QCOMPARE(c["C7"].style, rowStyle); // the row's format wins, as in Excel
        QCOMPARE(c["A1"].style, QString());
    }

    // The merges are F5:F6, G5:G6, G6:G8 and F7:F8. The third shares G6 with the second and is
    // dropped, while the fourth, given after it, is still taken: a rejected merge neither blocks
    // later ones nor ends the call. The empty cell list shows that merges alone are enough.
    void newMergesNeverOverlap()
    {
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        const QString out = dir.path() + "/Ausgabe.xlsm";
        // Two sum lines whose runs meet in column G: the second one's merge is left out.
        QVERIFY(XlsxTemplate::patch(tpl, "Tabelle1", out, {}, {{5, 6, 6, 6}, {5, 7, 6, 7}, {6, 7, 8, 7}, {7, 6, 8, 6}}));
        QStringList merges;
        readCells(entry(out, "xl/worksheets/sheet2.xml"), &merges);
        QCOMPARE(merges, (QStringList{"B1:C1", "F5:F6", "G5:G6", "F7:F8"}));
    }

    // Cells E40:E42 share the formula of E40; only E40 carries its text.
    void sharedFormulaMaster_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("written");
        // Overwriting E40 alone would take away the formula text that E41 and E42 refer to, so the
        // patch has to refuse. A sharing cell can go without harm, and with the whole group
        // replaced nothing refers to the text any more.
        QTest::newRow("master alone") << QList<int>{40} << false;
        QTest::newRow("a sharing cell") << QList<int>{41} << true;
        QTest::newRow("the whole group") << QList<int>{40, 41, 42} << true;
    }
    void sharedFormulaMaster()
    {
        QFETCH(QList<int>, rows);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        QByteArray xml = entry(tpl, "xl/worksheets/sheet2.xml");
        // The rows are put in after row 30, the template's last, so the sheet stays in ascending
        // order; si="0" ties the three cells into one group.
        xml.replace("</sheetData>", R"(<row r="40"><c r="E40"><f t="shared" ref="E40:E42" si="0">A40*2</f><v>0</v></c></row>)"
                                    R"(<row r="41"><c r="E41"><f t="shared" si="0"/><v>0</v></c></row>)"
                                    R"(<row r="42"><c r="E42"><f t="shared" si="0"/><v>0</v></c></row></sheetData>)");
        addEntry(tpl, "xl/worksheets/sheet2.xml", xml);
        const QString out = dir.path() + "/Ausgabe.xlsm";
        QList<XlsxTemplate::Cell> cells;
        for (int row : rows)
            cells << number(row, 5, 1);
        QString error;
        QCOMPARE(XlsxTemplate::patch(tpl, "Tabelle1", out, cells, {}, &error), written);
        QCOMPARE(QFile::exists(out), written);
        // The message must name the cell in the way, so that the user can find it in the template.
        if (!written)
            QVERIFY2(error.contains("E40"), qPrintable(error));
    }

    void hugeDeclaredPartsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<quint32>("declared");
        // The value stays below 0xFFFFFFFF, which in a zip directory means that the real size is
        // stored in a zip64 field.
        QTest::newRow("sheet declares 4 GB") << QByteArray("xl/worksheets/sheet2.xml") << quint32(0xFFFFFF00u);
        QTest::newRow("workbook declares 1 GB") << QByteArray("xl/workbook.xml") << quint32(1u << 30);
        // The limit is 64 << 20 = 67108864 bytes, so 67108865 is the smallest size that has to be
        // refused.
        QTest::newRow("just over the limit") << QByteArray("xl/worksheets/sheet2.xml") << quint32((64u << 20) + 1);
    }

    void hugeDeclaredPartsAreRefused()
    {
        QFETCH(QByteArray, part);
        QFETCH(quint32, declared);
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        declareSize(tpl, part, declared);
        const QString out = dir.path() + "/Ausgabe.xlsm";
        QElapsedTimer clock;
        clock.start();
        QString error;
        QVERIFY(!XlsxTemplate::patch(tpl, "Tabelle1", out, {text(5, 1, "x")}, {}, &error));
        QVERIFY2(error.contains(QString::fromUtf8(part)) && error.contains("64 MB"), qPrintable(error));
        // sheetNames is checked only in this case, where the damaged part is the one that lists
        // the sheets.
        if (part == "xl/workbook.xml") {
            QVERIFY(XlsxTemplate::sheetNames(tpl, &error).isEmpty());
            QVERIFY2(error.contains("64 MB"), qPrintable(error));
        }
        QVERIFY(!QFile::exists(out));
        // The time limit would catch an attempt to reserve or fill the declared size before
        // refusing it.
        QVERIFY(clock.elapsed() < 2000);
    }

    void tooManyEntriesAreRefused()
    {
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        int code = 0;
        zip_t *z = zip_open(QFile::encodeName(tpl).constData(), 0, &code);
        QVERIFY(z);
        // The template already has entries of its own, so adding maxEntries empty ones takes the
        // archive over the limit without making it large.
        for (int i = 0; i < XlsxTemplate::maxEntries; ++i) {
            zip_source_t *s = zip_source_buffer(z, nullptr, 0, 0);
            QVERIFY(zip_file_add(z, QByteArray("leer/" + QByteArray::number(i)).constData(), s, 0) >= 0);
        }
        // libzip writes the added entries only now, so a failure to store them shows up here and
        // not in the loop.
        QCOMPARE(zip_close(z), 0);
        QString error;
        QVERIFY(XlsxTemplate::sheetNames(tpl, &error).isEmpty());
        QVERIFY2(error.contains(QString::number(XlsxTemplate::maxEntries)), qPrintable(error));
    }

    void filledTemplateFollowsTheUmask()
    {
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        const QString out = dir.path() + "/Ausgabe.xlsm";
        // The umask belongs to the whole process, so it is put back before the first check, which
        // could leave the test early.
        const mode_t before = ::umask(002);
        const bool written = XlsxTemplate::patch(tpl, "Tabelle1", out, {text(5, 1, "x")}, {});
        ::umask(before);
        QVERIFY(written);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(out).constData(), &st), 0);
        // 0666 without the bits of 002 is 0664. An output that kept the 0600 usual for temporary
        // files would fail here, as the group could not read it.
        QCOMPARE(uint(st.st_mode & 0777), 0664u);
    }

    // A sheet cut off or damaged in its list of merged cells.
    void damagedMergeListIsRefused_data()
    {
        QTest::addColumn<QByteArray>("mergeList");
        QTest::addColumn<QByteArray>("rest");
        // The first case ends inside the opening tag, without its closing bracket; the second has
        // a complete entry but goes straight to the end of the sheet without closing the list.
        QTest::newRow("tag never closed") << QByteArray(R"(<mergeCells count="1")") << QByteArray();
        QTest::newRow("list never ended") << QByteArray(R"(<mergeCells count="1"><mergeCell ref="B1:C1"/>)")
                                          << QByteArray("</worksheet>");
    }

    void damagedMergeListIsRefused()
    {
        QFETCH(QByteArray, mergeList);
        QFETCH(QByteArray, rest);
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        QByteArray sheet = entry(tpl, "xl/worksheets/sheet2.xml");
        const qsizetype merges = sheet.indexOf("<mergeCells");
        QVERIFY(merges > 0);
        // Cuts the sheet just before its merge list, so all cells are intact and the damage lies
        // in the list alone.
        sheet.truncate(merges);
        addEntry(tpl, "xl/worksheets/sheet2.xml", sheet + mergeList + rest);
        const QString out = dir.path() + "/Ausgabe.xlsm";
        QString error;
        // A3:A4 overlaps nothing in the template, so it would have to be added to the damaged
        // list.
        QVERIFY(!XlsxTemplate::patch(tpl, "Tabelle1", out, {text(5, 4, "x")}, {{3, 1, 4, 1}}, &error));
        QCOMPARE(error, QStringLiteral("Das Tabellenblatt der Vorlage kann nicht gelesen werden."));
        QVERIFY(!QFile::exists(out));
    }

    void failuresLeaveTheOutputAlone()
    {
        QTemporaryDir dir;
        const QString tpl = makeTemplate(dir.path());
        const QString out = dir.path() + "/Ausgabe.xlsm";
        // An output from an earlier run; the four failing calls below must leave its content as it
        // is.
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        QString error;
        // The failures come from different causes: an unknown sheet, a template that does not
        // exist, and a row and a column one past their limits.
        QVERIFY(!XlsxTemplate::patch(tpl, "Fehlt", out, {text(1, 1, "x")}, {}, &error));
        QVERIFY(error.contains("Fehlt"));
        QVERIFY(!XlsxTemplate::patch(dir.path() + "/keine.xlsx", "Tabelle1", out, {}, {}, &error));
        QVERIFY(!XlsxTemplate::patch(tpl, "Tabelle1", out, {text(XlsxTemplate::maxRow + 1, 1, "x")}, {}, &error));
        QVERIFY(!XlsxTemplate::patch(tpl, "Tabelle1", out, {text(1, XlsxTemplate::maxColumn + 1, "x")}, {}, &error));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt"));
        // No temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
};

VEXA_TEST_MAIN(TestXlsxTemplate)

#include "tst_xlsxtemplate.moc"
