/*
 * Qt Test suites for the export of equipment data into an xlsx template. They go from the table
 * rules, profiles and file names, through data collected from a test database and exported to a
 * workbook, to the dialog and the window button that opens it. Database rows become table rows
 * keyed by column number, then typed cells, then sheet XML that is read back with unzip. An
 * ExportTree has to be loaded and built before data is collected, and the dialog tests share the
 * global PfadDB, which must point at a fresh folder. Refusals are recognised by their L- numbers.
 */
#include "AgrExpData.h"
#include "AgrExpDialog.h"
#include "AgrExpRules.h"
#include "EquipmentSite.h"
#include "GridTyping.h"
#include "ExportSite.h"
#include "ExportTree.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "TestMain.h"
#include "VarGlobal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <QProcess>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

using Row = QMap<int, QString>;

QString cellText(const QList<XlsxTemplate::Cell> &cells, int row, int column, XlsxTemplate::Cell::Kind *kind = nullptr)
{
    for (const XlsxTemplate::Cell &c : cells)
        if (c.row == row && c.column == column) {
            if (kind)
                *kind = c.kind;
            return c.kind == XlsxTemplate::Cell::Text ? c.text
                   : c.kind == XlsxTemplate::Cell::Number
                       ? QString::number(c.number)
                       : c.text + u'=' + QString::number(c.number);
        }
    return QStringLiteral("<none>");
}

// Writes the merges as A1-style references such as C5:C6, in the order the table reports them, so
// comparisons with these lists also fix the order of the merges.
QStringList mergeRefs(const QList<XlsxTemplate::Merge> &merges)
{
    QStringList out;
    for (const auto &m : merges)
        out << XlsxTemplate::columnLetters(m.column) + QString::number(m.row) + u':'
                   + XlsxTemplate::columnLetters(m.lastColumn) + QString::number(m.lastRow);
    return out;
}

// Keys in column 1, sum values in column 3 (C).
AgrExpTable runTable()
{
    // Rows start at worksheet row 5. After the sort the A rows are 5 and 6 (3 and 5), B is row 7
    // (2) and the C rows are 8 to 10 (1,5, then a dash, then nothing). The sum tests spell out
    // these positions.
    AgrExpTable t(5);
    // The C rows cover a decimal comma, a dash that counts as no value and a missing value;
    // together they are expected to give 1.5.
    const QList<QPair<QString, QString>> rows = {{"B", "2"}, {"A", "3"}, {"C", "1,5"}, {"A", "5"}, {"C", "-"}, {"C", ""}};
    for (const auto &[key, value] : rows) {
        // A row maps column numbers to texts. An empty value gets no entry at all, so the last C
        // row has a key but no cell in column 3.
        Row r{{1, key}};
        if (!value.isEmpty())
            r.insert(3, value);
        t.addRow(r);
    }
    // A total covers a merged block of neighbouring rows, so equal keys have to be brought
    // together first. They must also keep their insertion order: the tests look for the 5 of the
    // second A row in row 6 and for the dash in row 9.
    t.sortBy(1);
    return t;
}

} // namespace

// Covers the rules that need neither a database nor a window. The tables are filled by hand, so a
// failure here points at the rule itself and not at the collected data.
class TestAgrExpRules : public QObject
{
    Q_OBJECT
private slots:
    // germanNumber() takes plain German notation: a comma for decimals and an optional minus. 0042
    // stays text, since as a number it would shrink to 42, while the zero in 0,5 is accepted. A
    // point, a leading blank and a formula are no numbers either.
    void numbersAndColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("ganz") << "400" << true << 400.0;
        QTest::newRow("komma") << "2,5" << true << 2.5;
        QTest::newRow("null komma") << "0,5" << true << 0.5;
        QTest::newRow("negativ") << "-3" << true << -3.0;
        QTest::newRow("führende Null") << "0042" << false << 0.0;
        QTest::newRow("Punkt") << "1.5" << false << 0.0;
        QTest::newRow("Text") << "abc" << false << 0.0;
        QTest::newRow("Formel") << "=A1*2" << false << 0.0;
        QTest::newRow("Blank") << " 4" << false << 0.0;
    }
    void numbersAndColumns()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const auto n = AgrExpTable::germanNumber(text);
        QCOMPARE(n.has_value(), isNumber);
        // The value is compared only where a number is expected; dereferencing an empty optional
        // would be undefined behaviour.
        if (isNumber)
            QCOMPARE(*n, value);
    }

    // An empty box parses to 0, meaning no column, whereas a typed 0 is refused; that keeps
    // "nothing chosen" apart from a wrong entry. 16384 is the last column of an xlsx sheet, so
    // 16385 is the first one out of range.
    void columnBoxes()
    {
        QCOMPARE(AgrExpColumn::parse(""), std::optional<int>(0));
        QCOMPARE(AgrExpColumn::parse("1"), std::optional<int>(1));
        QCOMPARE(AgrExpColumn::parse("16384"), std::optional<int>(16384));
        for (const char *bad : {"0", "-1", "16385", "A", "2,5"})
            QVERIFY2(!AgrExpColumn::parse(bad), bad);
    }

    // When the target is the value column itself, the total replaces the first value of the run as
    // a plain number: 3 + 5 puts 8 into C5. A formula there would refer to its own cell. The
    // single B row gets its total but no merge.
    void sumLineSameColumnWritesTotals()
    {
        AgrExpTable t = runTable();
        QString error;
        QVERIFY(t.sumUp(3, 1, 3, false, &error));
        const auto cells = t.cells();
        XlsxTemplate::Cell::Kind kind;
        QCOMPARE(cellText(cells, 5, 3, &kind), QString("8"));
        QCOMPARE(kind, XlsxTemplate::Cell::Number);
        QCOMPARE(cellText(cells, 7, 3), QString("2"));
        QCOMPARE(cellText(cells, 8, 3), QString("1.5"));
        QCOMPARE(mergeRefs(t.merges()), (QStringList{"C5:C6", "C8:C10"}));
    }

    // Target 6 is column F. The flag repeats the merges in the column to the right, so G5:G6 joins
    // F5:F6. The B run has one row and gives no merge in either case.
    void sumLineOtherColumnWritesFormulas_data()
    {
        QTest::addColumn<bool>("verbinden");
        QTest::addColumn<QStringList>("merges");
        QTest::newRow("eine Spalte") << false << QStringList{"F5:F6", "F8:F10"};
        QTest::newRow("Verbinde n. Spalte") << true << QStringList{"F5:F6", "G5:G6", "F8:F10", "G8:G10"};
    }
    void sumLineOtherColumnWritesFormulas()
    {
        QFETCH(bool, verbinden);
        QFETCH(QStringList, merges);
        AgrExpTable t = runTable();
        QString error;
        QVERIFY(t.sumUp(3, 1, 6, verbinden, &error));
        const auto cells = t.cells();
        XlsxTemplate::Cell::Kind kind;
        // The formula cell carries the computed result beside the expression, so both the range
        // C5:C6 and the total 3 + 5 = 8 are checked in one string.
        QCOMPARE(cellText(cells, 5, 6, &kind), QString("SUM(C5:C6)=8"));
        QCOMPARE(kind, XlsxTemplate::Cell::Formula);
        QCOMPARE(cellText(cells, 7, 6), QString("SUM(C7:C7)=2"));
        QCOMPARE(cellText(cells, 8, 6), QString("SUM(C8:C10)=1.5"));
        QCOMPARE(mergeRefs(t.merges()), merges);
        // The values stay as they are.
        QCOMPARE(cellText(cells, 6, 3), QString("5"));
        QCOMPARE(cellText(cells, 9, 3), QString("-"));
    }

    // Rows without a key belong to no run. Row 1 therefore gets no formula, and the A run covers
    // rows 2 and 3 with 2 + 4 = 6.
    void sumLineEmptyKeysAndErrors()
    {
        AgrExpTable t(1);
        t.addRow({{3, "1"}});
        t.addRow({{1, "A"}, {3, "2"}});
        t.addRow({{1, "A"}, {3, "4"}});
        QString error;
        QVERIFY(t.sumUp(3, 1, 5, false, &error));
        QCOMPARE(cellText(t.cells(), 1, 5), QString("<none>")); // leading empty key: no run
        QCOMPARE(cellText(t.cells(), 2, 5), QString("SUM(C2:C3)=6"));

        // Without any key there is nothing to sum: the call still succeeds, adds no merge and
        // leaves the two value cells as the only ones.
        AgrExpTable none(1);
        none.addRow({{3, "1"}});
        none.addRow({{3, "2"}});
        QVERIFY(none.sumUp(3, 1, 3, false, &error));
        QVERIFY(none.merges().isEmpty());
        QCOMPARE(none.cells().size(), 2);

        // A text that is no number makes sumUp() fail, appears in the error and stays in its cell.
        // The dash in runTable() is different: it is accepted as no value.
        AgrExpTable bad(1);
        bad.addRow({{1, "A"}, {3, "abc"}});
        QVERIFY(!bad.sumUp(3, 1, 3, false, &error));
        QVERIFY(error.contains("abc"));
        QCOMPARE(cellText(bad.cells(), 1, 3), QString("abc"));
    }

    // Sorting compares texts and ignores case: 10 comes before 9 because the character 1 precedes
    // 9, and b stands before Kreiselpumpe. filter() works in place, keeps the rows whose column
    // contains the text in any case, and leaves their order alone.
    void sortAndFilter()
    {
        AgrExpTable t(1);
        for (const char *s : {"9", "Kreiselpumpe", "10", "PUMPE", "Ventil", "b"})
            t.addRow({{4, s}, {1, "x"}});
        t.sortBy(4);
        QStringList order;
        for (const Row &r : t.rows())
            order << r.value(4);
        QCOMPARE(order, (QStringList{"10", "9", "b", "Kreiselpumpe", "PUMPE", "Ventil"}));
        t.filter(4, "pumpe");
        order.clear();
        for (const Row &r : t.rows())
            order << r.value(4);
        QCOMPARE(order, (QStringList{"Kreiselpumpe", "PUMPE"}));
    }

    void profileLines()
    {
        AgrExpProfile p;
        p.vorlage = "/daten/Listen/Inventar.xlsx";
        p.sheet = "Tabelle1";
        p.exportDatei = "/daten/Listen/Aus.xlsx";
        p.startZeile = 5;
        p.felder = {{3, -102}, {5, -104}, {7, 12}};
        p.filterSpalte = "4";
        p.filterText = "pumpe";
        p.summe1 = {"3", "1", "6", true};
        const QStringList lines = p.lines();
        QCOMPARE(lines, (QStringList{"/daten/Listen/Inventar.xlsx", "Tabelle1", "/daten/Listen/Aus.xlsx", "5", "E3_-102",
                                     "E5_-104", "E7_12", "F4_pumpe", "S13_1_6_1"}));
        // Reading the lines and writing them again must give the same list, otherwise loading and
        // saving a profile would change it.
        const AgrExpProfile back = AgrExpProfile::fromLines(lines);
        QCOMPARE(back.lines(), lines);
        // An unreadable line ends the reading there.
        const AgrExpProfile cut = AgrExpProfile::fromLines({"v", "s", "o", "2", "E3_-102", "Ex_1", "E5_-104"});
        // Ex_1 has no readable column number, so E5_-104 behind it is lost too, while the start
        // row and the first field are kept.
        QCOMPARE(cut.felder.size(), 1);
        QCOMPARE(cut.startZeile, 2);
        QCOMPARE(AgrExpProfile::fileName("Lüftung", 7), QString("Lüftung_EXP_7.Ini"));
    }

    // The name becomes part of a file name. Blank names, single or double dots, path separators
    // and characters such as * or ? are refused; a dot inside the name, quotes and apostrophes are
    // allowed.
    void profileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("normal") << "Lüftung" << true;
        QTest::newRow("Punkt im Namen") << "Stand 1.2" << true;
        QTest::newRow("Anführungszeichen") << "Kunde \"Nord\"" << true;
        QTest::newRow("Apostroph") << "O'Brien" << true;
        // The bad name doubles as the label of its data row, so a failure shows which one was
        // accepted.
        for (const char *bad : {"", "  ", ".", "..", "a/b", "a\\b", "a:b", "a*", "a?", "<a", "a>", "a|b"})
            QTest::newRow(bad) << QString(bad) << false;
    }
    void profileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(AgrExpProfile::validName(name), valid);
    }

    // The files differ in one point each: 8 and 17 must not match type 7, a file with nothing
    // before _EXP_ has no name to list, and klima_exp_7.ini must be found in spite of its lower
    // case. Empty files are enough, since just the file names are looked at.
    void profileFilesIgnoreCase()
    {
        QTemporaryDir dir;
        for (const char *f : {"Lüftung_EXP_7.Ini", "klima_exp_7.ini", "Andere_EXP_8.Ini", "_EXP_7.Ini", "Lüftung_EXP_17.Ini"}) {
            QFile file(dir.filePath(QString::fromUtf8(f)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // klima before Lüftung shows that the order ignores case; by character code the capital L
        // would come first.
        QCOMPARE(AgrExpProfile::names(dir.path(), 7), (QStringList{"klima", "Lüftung"}));
        // The file of a listed name is found whatever the case it is typed in.
        QCOMPARE(AgrExpProfile::path(dir.path(), "KLIMA", 7), dir.filePath("klima_exp_7.ini"));
        // No file of this name exists, so the path of a new one is built with the spelling that
        // fileName() uses.
        QCOMPARE(AgrExpProfile::path(dir.path(), "Neu", 7), dir.filePath("Neu_EXP_7.Ini"));
    }

    // An output name without a suffix takes the template's. A suffix that is given must agree with
    // the template's in any case and keeps its own spelling, as Aus.XLSM does.
    void outputNames()
    {
        QString error;
        QCOMPARE(AgrExpExport::outputName("/x/Aus", "/x/V.xlsm", &error), QString("/x/Aus.xlsm"));
        QCOMPARE(AgrExpExport::outputName("/x/Aus.XLSM", "/x/V.xlsm", &error), QString("/x/Aus.XLSM"));
        QVERIFY(AgrExpExport::outputName("/x/Aus.xls", "/x/V.xlsx", &error).isEmpty());
        QVERIFY(error.contains("L-164"));
        // The template as its own output is refused with L-162, since the export would overwrite
        // the file it reads from.
        QVERIFY(AgrExpExport::outputName("/x/V.xlsx", "/x/V.xlsx", &error).isEmpty());
        QVERIFY(error.contains("L-162"));
        QVERIFY(AgrExpExport::checkTemplate("/x/V.xls").contains("L-163"));
        // No template chosen yet.
        QCOMPARE(AgrExpExport::outputName("/x/Aus", "", &error), QString("/x/Aus.xlsx"));
        // Without a template there is no suffix to agree with: .xlsx is the default and .xlsm is
        // accepted, but .xls is still refused.
        QCOMPARE(AgrExpExport::outputName("/x/Aus.xlsm", "", &error), QString("/x/Aus.xlsm"));
        QVERIFY(AgrExpExport::outputName("/x/Aus.xls", "", &error).isEmpty());
        QVERIFY(AgrExpExport::checkTemplate("/x/V.xlsm").isEmpty());
    }
};

namespace {

// The fans' data into "Tabelle1" of the given template from row 2, the file beside it.
AgrExpSettings intoSheet1(const QString &vorlage, const QTemporaryDir &dir)
{
    AgrExpSettings s;
    s.atpId = ExportSite::Ventilator;
    s.vorlage = vorlage;
    s.sheet = "Tabelle1";
    // Given without a suffix on purpose of the rule in outputNames(): the export adds .xlsx from
    // the template, so the tests read Aus.xlsx.
    s.exportDatei = dir.filePath("Aus");
    s.startZeile = 2;
    return s;
}

} // namespace

// The tests change the site's rows by SQL first and load the tree afterwards, so that it is built
// from the changed parents and types. Each test has its own ExportSite, which keeps those changes
// from reaching the next one.
class TestAgrExpData : public QObject
{
    Q_OBJECT
private slots:
    // Follows single fields through collect() for an item without an article (111) and one with an
    // article (112). In the field pairs the first number is the worksheet column and the second
    // the field: negative numbers are built-in values, positive ones technical data.
    void itemRowsWithValues()
    {
        ExportSite site;
        Db &db = site.db();
        db.exec("update AgrDaten set Agr_Info = 'Dach', Agr_BstNummer = 'B-1', Agr_ArtId = 0 where Agr_Id = 111");
        db.exec("update ArtDaten set Art_TechBez = 'L3', Art_BstNummer = 'ART-9' where Art_Id = 900");
        // The amounts 100 and 50, booked with 1 and 10 as second argument, add up to 150 in column
        // 4, and the 30 booked with 11 goes to column 5. The 999 has 3 instead of 4 as third
        // argument and must show up in neither.
        site.workOrder(111, 1, 4, 100);
        site.workOrder(111, 10, 4, 50);
        site.workOrder(111, 11, 4, 30);
        site.workOrder(111, 1, 3, 999);
        ExportTree tree;
        tree.load(db);
        tree.build({100});
        AgrExpData data(db, tree);
        // Tree order: siblings by description, so "$Anlage 1" comes before "Lüftung".
        QCOMPARE(data.itemIds(ExportSite::Ventilator), (QList<int>{123, 112, 111}));
        const QList<QPair<int, int>> felder = {{1, -101}, {2, -102}, {3, -103}, {4, -114}, {5, -115}, {6, -111},
                                               {7, -108}, {8, 1},    {9, 2},    {10, -118}, {11, -119}, {12, -113}};
        const AgrExpTable table = data.collect(ExportSite::Ventilator, felder, 1);
        QCOMPARE(table.rows().size(), 3);
        // Rows follow the order of itemIds(), so index 2 is item 111, index 1 is item 112 and
        // index 0 is item 123.
        const Row zl1 = table.rows()[2];
        QCOMPARE(zl1.value(1), QString("1"));
        QCOMPARE(zl1.value(2), QString("Zuluftanlage ZL1"));
        QCOMPARE(zl1.value(3), QString()); // only a structure level and untyped items above
        QCOMPARE(zl1.value(4), QString("150"));
        QCOMPARE(zl1.value(5), QString("30"));
        QCOMPARE(zl1.value(6), QString("B-1"));   // article id 0 is no link
        QCOMPARE(zl1.value(7), QString());
        QCOMPARE(zl1.value(8), QString("=A1+1")); // its own technical data
        QCOMPARE(zl1.value(9), QString("Lüfter AG"));
        QCOMPARE(zl1.value(10), QString("4711 Haustechnik"));
        QCOMPARE(zl1.value(11), QString("15"));
        QCOMPARE(zl1.value(12), QString("04.05.2020"));
        const Row al1 = table.rows()[1];
        // value() returns an empty string for a missing key as well, so contains() is needed to
        // show that the column is absent and not filled with an empty text.
        QVERIFY(!al1.contains(4)); // no done work order: nothing
        QCOMPARE(al1.value(6), QString("ART-9"));
        QCOMPARE(al1.value(7), QString("Lüfter 3 kW"));
        QCOMPARE(al1.value(8), QString("3")); // the article's technical data
        QCOMPARE(al1.value(9), QString("Größler"));
        QCOMPARE(table.rows()[0].value(3), QString("$Anlage 2"));

        // "=A1+1" goes out as a text cell.
        XlsxTemplate::Cell::Kind kind;
        // Start row 1 and index 2 give worksheet row 3. Written as a formula, the text would be
        // calculated by the spreadsheet program instead of being shown as entered.
        QCOMPARE(cellText(table.cells(), 3, 8, &kind), QString("=A1+1"));
        QCOMPARE(kind, XlsxTemplate::Cell::Text);
    }

    // An item with a parts list gives one row per list entry instead of a single row for itself.
    // Quantity, description and technical data come from the entry and its article; the 99 and the
    // 10 set on the item itself appear in none of the rows.
    void partsListRows()
    {
        ExportSite site;
        Db &db = site.db();
        db.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung) values (901, 'Keilriemen')");
        db.exec("insert into ArdDaten (Ard_Id, Ard_ArtId, Ard_TedId, Ard_TechDat) values (3, 901, 1, '=B2')");
        db.exec("update AgrDaten set Agr_Preis = 99, Agr_LDauer = 10 where Agr_Id = 123");
        int arl = 1;
        for (const auto &[art, anzahl] : QList<QPair<int, double>>{{901, 2}, {900, 1}, {901, 4.5}})
            db.exec("insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId, Arl_Anzahl) values (?, 123, ?, ?)", {arl++, art, anzahl});
        site.workOrder(123, 1, 4, 70);
        ExportTree tree;
        tree.load(db);
        tree.build({122});
        AgrExpData data(db, tree);
        // The chosen item counts when it has the type; items of other types below it do not.
        QCOMPARE(data.itemIds(ExportSite::Pumpe), QList<int>{122});
        QCOMPARE(data.itemIds(ExportSite::Ventilator), QList<int>{123});
        const AgrExpTable table = data.collect(ExportSite::Ventilator, {{1, -101}, {2, -108}, {3, -114}, {4, -120}, {5, -116}, {6, 1}}, 5);
        QCOMPARE(table.rows().size(), 3);
        // The work order amount of 70 stands in the first row only, so a sum over column 3 stays
        // at 70 and does not become 210 for three parts. Comparing whole rows also proves that
        // columns 4 and 5 are absent.
        QCOMPARE(table.rows()[0], (Row{{1, "2"}, {2, "Keilriemen"}, {3, "70"}, {6, "=B2"}}));
        QCOMPARE(table.rows()[1], (Row{{1, "1"}, {2, "Lüfter 3 kW"}, {6, "3"}}));
        QCOMPARE(table.rows()[2], (Row{{1, "4,5"}, {2, "Keilriemen"}, {6, "=B2"}}));
        // The quantity is held in German notation as 4,5 and becomes the number 4.5 in the cell.
        // Start row 5 and index 2 give row 7.
        QCOMPARE(cellText(table.cells(), 7, 1), QString("4.5"));
        XlsxTemplate::Cell::Kind kind;
        QCOMPARE(cellText(table.cells(), 5, 6, &kind), QString("=B2"));
        QCOMPARE(kind, XlsxTemplate::Cell::Text);
    }

    void superiorPassesOverLevelsAndUntypedItems()
    {
        ExportSite site;
        Db &d = site.db();
        // Item 90 is typed and goes between item 1 and structure level 100, so it is the first
        // item above 111 that counts as a superior.
        d.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId) values (90, 1, 'Lüftungszentrale', ?)",
               {ExportSite::Pumpe});
        d.exec("update AgrDaten set Agr_ParentId = 90 where Agr_Id = 100");
        ExportTree tree;
        tree.load(d);
        tree.build({90});
        AgrExpData data(d, tree);
        // 111 lies below the untyped "Lüftung" and the structure level "Gebäude A".
        QCOMPARE(data.superior(111), QString("Lüftungszentrale"));
        QCOMPARE(data.superior(123), QString("$Anlage 2"));
        // The chosen item has just item 1 above it, which does not count as a superior, so the
        // result is empty.
        QCOMPARE(data.superior(90), QString());
        const AgrExpTable table = data.collect(ExportSite::Ventilator, {{1, -103}}, 1);
        QCOMPARE(table.rows().value(1).value(1), QString("Lüftungszentrale"));
    }

    // With 110 typed, the walk from 111 ends at its direct parent. For 300 and 1 an empty text is
    // expected; a walk that followed a loop of parents would show up as a hanging test and not as
    // a failed comparison.
    void superiorWalkStopsAtACycle()
    {
        ExportSite site;
        db(site).exec("update AgrDaten set Agr_AtpId = ? where Agr_Id = 110", {ExportSite::Pumpe});
        ExportTree tree;
        tree.load(site.db());
        tree.build({100});
        AgrExpData data(site.db(), tree);
        QCOMPARE(data.superior(111), QString("Lüftung"));
        QCOMPARE(data.superior(300), QString());
        QCOMPARE(data.superior(1), QString());
    }

    // Writes a real template, exports into it and reads the sheet's XML back with the external
    // unzip program, which has to be installed. Tabelle1 is added second, so its part in the
    // package is sheet2.xml.
    void exportIntoTemplate()
    {
        ExportSite site;
        QTemporaryDir dir;
        const QString vorlage = dir.filePath("Inventar.xlsx");
        lxw_workbook *wb = workbook_new(QFile::encodeName(vorlage).constData());
        worksheet_write_string(workbook_add_worksheet(wb, "Deckblatt"), 0, 0, "Inventar", nullptr);
        worksheet_write_string(workbook_add_worksheet(wb, "Tabelle1"), 0, 0, "Bezeichnung", nullptr);
        workbook_close(wb);
        ExportTree tree;
        tree.load(site.db());
        tree.build({100});
        AgrExpExport run(site.db(), tree);
        AgrExpSettings s = intoSheet1(vorlage, dir);
        // Boxes with 0, x or nothing name no usable column. Their fields are left out and do not
        // stop the export, so columns 1 and 2 alone are filled and stored in the profile.
        s.felder = {{"1", -102}, {"0", -104}, {"x", -105}, {"", -106}, {"2", -101}};
        QCOMPARE(run.run(s), QString());
        QProcess unzip;
        unzip.start("unzip", {"-p", dir.filePath("Aus.xlsx"), "xl/worksheets/sheet2.xml"});
        unzip.waitForFinished();
        const QByteArray xml = unzip.readAllStandardOutput();
        QVERIFY(xml.contains("<c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Motor M1</t>"));
        QVERIFY(xml.contains("<c r=\"A4\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Zuluftanlage ZL1</t>"));
        QVERIFY(xml.contains("<c r=\"A3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Abluftanlage AL1</t>"));
        QVERIFY(xml.contains("<c r=\"B4\"><v>1</v></c>"));
        // A1 holds the template's heading and the three fans fill rows 2 to 4, so the used range
        // has to grow to A1:B4.
        QVERIFY(xml.contains("<dimension ref=\"A1:B4\"/>"));
        QCOMPARE(s.profile().lines().mid(4), (QStringList{"E1_-102", "E2_-101"}));
        // Template entries other than the filled sheet and the workbook part are copied unchanged.
        for (const char *part : {"xl/worksheets/sheet1.xml", "xl/styles.xml", "\\[Content_Types\\].xml"}) {
            // unzip reads member names as patterns, which is why the square brackets of the
            // content types part are escaped in the list.
            QProcess a, b;
            a.start("unzip", {"-p", vorlage, part});
            b.start("unzip", {"-p", dir.filePath("Aus.xlsx"), part});
            QVERIFY(a.waitForFinished() && b.waitForFinished());
            // Without the exit codes, two failed extractions would both give empty output and
            // compare as equal.
            QCOMPARE(a.exitCode(), 0);
            QCOMPARE(b.exitCode(), 0);
            QCOMPARE(b.readAllStandardOutput(), a.readAllStandardOutput());
        }

        // A key column alone sorts the rows (case ignored).
        AgrExpSettings sorted = s;
        // Just the key is set, with no column to sum. Tree order is Motor, Abluft, Zuluft, so the
        // sort has to move the first two.
        sorted.summe1.schluessel = "1";
        sorted.exportDatei = dir.filePath("Sortiert.xlsx");
        QCOMPARE(run.run(sorted), QString());
        unzip.start("unzip", {"-p", sorted.exportDatei, "xl/worksheets/sheet2.xml"});
        unzip.waitForFinished();
        const QByteArray sortedXml = unzip.readAllStandardOutput();
        // The texts are stored inline in the sheet, so their order in the XML is the order of the
        // rows. indexOf() gives -1 for a missing text, and the chain that starts with abluft > 0
        // rules that out for all three.
        const qsizetype abluft = sortedXml.indexOf("Abluftanlage AL1"), motor = sortedXml.indexOf("Motor M1"),
                        zuluft = sortedXml.indexOf("Zuluftanlage ZL1");
        QVERIFY(abluft > 0 && abluft < motor && motor < zuluft);

        // What cannot run says so and writes nothing.
        const auto fails = [&](AgrExpSettings bad, const char *message) {
            // The settings come in as a copy and get an output name of their own, so the Aus.xlsx
            // of the earlier run cannot disturb the check that no file was written.
            bad.exportDatei = dir.filePath("Nie.xlsx");
            const QString text = run.run(bad);
            QVERIFY2(text.contains(message), qPrintable(text));
            QVERIFY(!QFile::exists(bad.exportDatei));
        };
        // The cases restart from the working settings, so the error of the previous case is gone
        // and the message belongs to the current one.
        AgrExpSettings bad = s;
        bad.atpId = -1;
        fails(bad, "L-168");
        bad = s;
        bad.vorlage.clear();
        fails(bad, "L-165");
        bad = s;
        bad.sheet = "Fehlt";
        fails(bad, "L-169");
        bad = s;
        bad.sheet.clear();
        fails(bad, "L-167");
        bad = s;
        bad.vorlage = dir.filePath("alt.xls");
        fails(bad, "L-163");
        bad = s;
        bad.summe1 = {"1", "1", "1", false};
        fails(bad, "L-161");
        bad = s;
        bad.filterSpalte = "0";
        bad.filterText = "x";
        fails(bad, "L-171");
        bad = s;
        // Checked without fails(), which would put an output name back in.
        bad.exportDatei.clear();
        QVERIFY(run.run(bad).contains("L-166"));
    }

    // The user's merged cells stay; values written under one of them (but for its first cell)
    // are named, since they are in the file and counted by sums without being seen.
    void valuesUnderTheUsersMergesAreNamed()
    {
        ExportSite site;
        QTemporaryDir dir;
        const QString vorlage = dir.filePath("Formular.xlsx");
        lxw_workbook *wb = workbook_new(QFile::encodeName(vorlage).constData());
        lxw_worksheet *blatt = workbook_add_worksheet(wb, "Tabelle1");
        // libxlsxwriter counts from 0 and takes first row, first column, last row, last column, so
        // 1, 0, 2, 0 is A2:A3.
        worksheet_merge_range(blatt, 1, 0, 2, 0, "Block", nullptr); // A2:A3
        worksheet_merge_range(blatt, 5, 1, 5, 3, "Notiz", nullptr); // B6:D6
        workbook_close(wb);
        ExportTree tree;
        tree.load(site.db());
        tree.build({100});
        AgrExpExport run(site.db(), tree);
        AgrExpSettings s = intoSheet1(vorlage, dir);
        s.felder = {{"1", -102}, {"2", -101}};
        QCOMPARE(run.run(s), QString());
        // The three fans fill rows 2 to 4. A2 is the first cell of its merge and stays visible, A3
        // is covered, and B6:D6 lies below the written rows.
        QCOMPARE(run.verdeckteZellen(), QStringList{"A3"});
        QVERIFY(MessArtText(173, run.verdeckteZellen().join(", ")).contains("A3"));

        // From row 10 on no merge is touched. The same object runs again, so the empty list also
        // shows that the cells named by the first run are not carried over.
        s.startZeile = 10;
        s.exportDatei = dir.filePath("Frei");
        QCOMPARE(run.run(s), QString());
        QVERIFY(run.verdeckteZellen().isEmpty());
    }

private:
    static Db &db(ExportSite &site) { return site.db(); }
};


// Drives the dialog through its widgets and slots, with profiles and workbooks as real files below
// PfadDB. Slots such as ExportClick() are called directly, so they run even when their button is
// disabled.
class TestAgrExpDialog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so each starts with an
    // empty profiles folder. PfadDB must be set before a dialog is created, because its profiles
    // are looked up there.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        PfadDB = m_folder->filePath("daten");
        QDir().mkpath(PfadDB + "/Profiles");
    }

    // Turning the type Strasse into a structure level leaves nothing to export below 200. The
    // check before opening still passes, but the type box stays empty and the export button is
    // disabled.
    void onlyStructureLevelsBelow()
    {
        ExportSite site;
        site.db().exec("update AtpDaten set Atp_Ebene = 1 where Atp_Id = ?", {ExportSite::Strasse});
        QVERIFY(TAgrExpDlg::exportMoeglich(site.db(), 200));
        TAgrExpDlg dialog(site.db(), 200);
        QCOMPARE(dialog.CBTyp->count(), 0);
        QVERIFY(!dialog.BtnExport->isEnabled());
        QCOMPARE(dialog.EdAggregat->text(), QString("Gesamtanlage\\Gebäude B"));
    }

    void profileBoxAndDelete()
    {
        ExportSite site;
        const QString ordner = TAgrExpDlg::profilOrdner();
        // Writes a profile file with CRLF line ends. The 6 in the file names used below has to
        // equal ExportSite::Ventilator, otherwise the dialog does not list them for that type.
        const auto profil = [&](const QString &file, const QStringList &lines) {
            QFile f(ordner + '/' + file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(lines.join("\r\n").toLatin1());
        };
        profil("Lüftung_EXP_6.Ini", {"/nirgends/V.xlsx", "Tabelle1", "/nirgends/A.xlsx", "4", "E7_-102"});
        TAgrExpDlg dialog(site.db(), 100);
        const int ventilator = dialog.CBTyp->findData(int(ExportSite::Ventilator));
        dialog.CBTyp->setCurrentIndex(ventilator);
        QCOMPARE(dialog.CBVorlage->count(), 1);
        // A single profile cannot be deleted; the button is enabled once a second one exists and
        // disabled again after the deletion.
        QVERIFY(!dialog.BtnLoeschen->isEnabled());
        // Row 2 of the field list stands for field -102 and its column 2 takes the worksheet
        // column, so the line E7_-102 appears here as 7.
        QCOMPARE(dialog.SgAus->text(2, 2), QString("7"));
        QCOMPARE(dialog.UpDown1->value(), 4);

        // A profile without file keeps what the dialog shows.
        dialog.CBVorlage->setEditText("Neu");
        dialog.ProfilLaden();
        QCOMPARE(dialog.EdIFilbez->text(), QString("/nirgends/V.xlsx"));
        QCOMPARE(dialog.SgAus->text(2, 2), QString("7"));

        profil("klima_exp_6.ini", {"/nirgends/K.xlsx", "Tabelle1", "/nirgends/A.xlsx", "1"});
        // The file was added while the dialog was open, so the box has to be filled again. klima
        // is then first in the list and is loaded at once.
        dialog.TypAendern();
        QCOMPARE(dialog.CBVorlage->count(), 2);
        QCOMPARE(dialog.CBVorlage->itemText(0), QString("klima"));
        QVERIFY(dialog.BtnLoeschen->isEnabled());
        QCOMPARE(dialog.EdIFilbez->text(), QString("/nirgends/K.xlsx"));
        dialog.LoeschenClick(); // deletes "klima" without asking
        QCOMPARE(QDir(ordner).entryList(QDir::Files), QStringList{"Lüftung_EXP_6.Ini"});
        QCOMPARE(dialog.CBVorlage->count(), 1);
        QVERIFY(!dialog.BtnLoeschen->isEnabled());
        // A name that is not among the files deletes nothing.
        dialog.CBVorlage->setEditText("Lüftung_EXP_6.Ini/..");
        // The call goes past the disabled button, so the slot itself has to refuse a name that is
        // not listed.
        dialog.LoeschenClick();
        QCOMPARE(QDir(ordner).entryList(QDir::Files).size(), 1);
    }

    void storedXlsTemplateIsRefused()
    {
        ExportSite site;
        QFile f(TAgrExpDlg::profilOrdner() + "/Alt_EXP_6.Ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString("%1/Alt.xls\r\nTabelle1\r\n%1/Aus.xls\r\n1\r\nE1_-102\r\n").arg(PfadDB).toLatin1());
        // Closing flushes the text to disk before the dialog reads the profile.
        f.close();
        TAgrExpDlg dialog(site.db(), 100);
        dialog.CBTyp->setCurrentIndex(dialog.CBTyp->findData(int(ExportSite::Ventilator)));
        QCOMPARE(dialog.EdIFilbez->text(), PfadDB + "/Alt.xls");
        MessageRecorder messages;
        dialog.ExportClick();
        // Loading shows the stored path unchanged; the refusal comes with the export, in the same
        // words that checkTemplate() returns. The button must be usable again afterwards so that
        // another template can be tried.
        QCOMPARE(messages.texts(), QStringList{AgrExpExport::checkTemplate(PfadDB + "/Alt.xls")});
        QVERIFY(!QFile::exists(PfadDB + "/Aus.xls"));
        QVERIFY(dialog.BtnExport->isEnabled());
    }

    // Item 400 has the structure level type and nothing below it, the one case of the three that
    // is refused.
    void startCheck()
    {
        ExportSite site;
        site.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId) values (400, 1, 'Leer', ?)",
                       {ExportSite::Gebaeude});
        QVERIFY(!TAgrExpDlg::exportMoeglich(site.db(), 400)); // structure level without children: L-66
        QVERIFY(TAgrExpDlg::exportMoeglich(site.db(), 100));  // structure level with children
        QVERIFY(TAgrExpDlg::exportMoeglich(site.db(), 111));  // a typed item
    }

    void typeBoxAndProfiles()
    {
        ExportSite site;
        // Nine more pumps bring their count to 11. The expected order 11, 2, 3 is the one the
        // counts have when compared as text, which a one-digit count would not show.
        for (int i = 0; i < 9; ++i)
            site.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId) values (?, 121, ?, ?)",
                           {500 + i, QString("P%1").arg(i), ExportSite::Pumpe});
        TAgrExpDlg dialog(site.db(), 100);
        QStringList texts;
        for (int i = 0; i < dialog.CBTyp->count(); ++i)
            texts << dialog.CBTyp->itemText(i);
        // Pumpe 11, untyped 2, Ventilator 3; structure levels are not offered.
        QCOMPARE(texts, (QStringList{"Pumpe (Heizung)   ( Anzahl: 11 )", "* ohne Typ   ( Anzahl: 2 )",
                                     "Ventilator   ( Anzahl: 3 )"}));
        QCOMPARE(dialog.CBTyp->currentIndex(), 0);
        QCOMPARE(dialog.AktAtpId, int(ExportSite::Pumpe));
        QCOMPARE(dialog.CBVorlage->currentText(), QString("Pumpe (Heizung)"));
        QVERIFY(!dialog.BtnLoeschen->isEnabled());
        // The length of the field list depends on the type: 21 rows for the pumps, 23 for the fans
        // further down.
        QCOMPARE(dialog.SgAus->rowCount(), 21);

        // "* ohne Typ" cannot be exported: a message, nothing written.
        MessageRecorder messages;
        dialog.CBTyp->setCurrentIndex(1);
        dialog.ExportClick();
        QVERIFY(messages.texts().join("|").contains("L-168"));
        QVERIFY(dialog.BtnExport->isEnabled());

        // A profile name that would leave the profiles folder is refused.
        dialog.CBTyp->setCurrentIndex(2);
        QCOMPARE(dialog.SgAus->rowCount(), 23);
        // Put into a path, this name would place the profile beside the Profiles folder, directly
        // in PfadDB, which is why that folder is then checked for files.
        dialog.CBVorlage->setEditText("../weg");
        dialog.ExportClick();
        QVERIFY(messages.texts().join("|").contains("L-160"));
        QVERIFY(QDir(PfadDB).entryList(QDir::Files).isEmpty());
    }

    void exportSavesTheProfileAndReloadsIt()
    {
        ExportSite site;
        const QString vorlage = PfadDB + "/Inventar.xlsx";
        lxw_workbook *wb = workbook_new(QFile::encodeName(vorlage).constData());
        workbook_add_worksheet(wb, "Tabelle1");
        // With two sheets the reload can show that the chosen second one was saved and not just
        // the first one selected.
        workbook_add_worksheet(wb, "Tabelle2");
        workbook_close(wb);
        TAgrExpDlg dialog(site.db(), 100);
        dialog.CBTyp->setCurrentIndex(dialog.CBTyp->findData(int(ExportSite::Ventilator)));
        MessageRecorder messages;
        QVERIFY(!dialog.VorlageSetzen(PfadDB + "/alt.xls"));
        QVERIFY(dialog.VorlageSetzen(vorlage));
        QCOMPARE(dialog.CBSheet->count(), 2);
        dialog.CBSheet->setCurrentIndex(1);
        QVERIFY(!dialog.AusgabeSetzen(vorlage));
        QVERIFY(dialog.AusgabeSetzen(PfadDB + "/Aus"));
        QCOMPARE(dialog.EdOFilBez->text(), PfadDB + "/Aus.xlsx");
        dialog.UpDown1->setValue(3);
        dialog.SgAus->setValue(2, 2, "2");
        dialog.CBVorlage->setEditText("Lüftung");
        dialog.ExportClick();
        // The two refused calls account for all messages so far, so the successful export reports
        // nothing.
        QCOMPARE(messages.texts(), QStringList{AgrExpExport::checkTemplate(PfadDB + "/alt.xls")}
                                       << MessArtText(162));
        QVERIFY(QFile::exists(PfadDB + "/Aus.xlsx"));
        QCOMPARE(AgrExpProfile::names(TAgrExpDlg::profilOrdner(), ExportSite::Ventilator), QStringList{"Lüftung"});
        // The saved profile is loaded with a delay after the export, so these comparisons poll
        // until the values arrive.
        QTRY_COMPARE(dialog.CBVorlage->currentText(), QString("Lüftung"));
        QTRY_COMPARE(dialog.SgAus->text(2, 2), QString("2"));
        QCOMPARE(dialog.CBSheet->currentText(), QString("Tabelle2"));
        QCOMPARE(dialog.UpDown1->value(), 3);

        // A profile that cannot be saved is reported, the workbook written all the same.
        QVERIFY(QDir(PfadDB).rename("Profiles", "Profiles.alt"));
        // A plain file takes the folder's name, so the profiles folder can be neither used nor
        // created again.
        QFile blocker(PfadDB + "/Profiles");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Removed first, so that the workbook found afterwards must come from this second export.
        QFile::remove(PfadDB + "/Aus.xlsx");
        dialog.CBVorlage->setEditText("Zweite");
        dialog.ExportClick();
        QVERIFY(QFile::exists(PfadDB + "/Aus.xlsx"));
        // Two refusals from the setters above and one report about the profile make three.
        QCOMPARE(messages.texts().size(), 3);
        QVERIFY2(messages.texts().last().contains("L-172"), qPrintable(messages.texts().last()));
    }

    // What was typed stays when an export is refused or fails; a quote in the profile's name
    // is no reason to refuse.
    void refusalKeepsWhatWasTyped_data()
    {
        // mitVorlage decides whether the export can succeed: without a template it ends with
        // L-165, with one it must go through although the profile name contains quotes. An empty
        // meldung means that no L- message may appear.
        QTest::addColumn<bool>("mitVorlage");
        QTest::addColumn<QString>("profil");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("keine Vorlage") << false << "Lüftung" << "L-165";
        QTest::newRow("Name mit Anführungszeichen") << true << "Kunde \"Nord\"" << QString();
    }
    void refusalKeepsWhatWasTyped()
    {
        QFETCH(bool, mitVorlage);
        QFETCH(QString, profil);
        QFETCH(QString, meldung);
        ExportSite site;
        // The dialog works on the site's database. It is declared after the site and therefore
        // destroyed before it.
        const auto shown = ventilatorDialog(site);
        TAgrExpDlg &dialog = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        MessageRecorder messages;
        if (mitVorlage) {
            QVERIFY(dialog.VorlageSetzen(vorlageAnlegen()));
            QVERIFY(dialog.AusgabeSetzen(PfadDB + "/Aus.xlsx"));
        }
        // Rows 0 to 2 get the columns 2 to 4. Typing a number must also tick the row, which the
        // check of column 0 further down confirms.
        for (int row = 0; row < 3; ++row)
            QVERIFY(typeIntoCell(*dialog.SgAus, row, 2, QString::number(row + 2)));
        dialog.CBSpFilter->setCurrentText("3");
        dialog.EdFilter->setText("Vent");
        dialog.CBSPS1->setCurrentText("2");
        dialog.CBSp1_1->setCurrentText("3");
        dialog.CBSp1_2->setCurrentText("4");
        dialog.CBS1->setChecked(true);
        dialog.CBSpS2->setCurrentText("2");
        dialog.CBSP2_1->setCurrentText("4");
        dialog.CBSp2_2->setCurrentText("5");
        dialog.CBVorlage->setEditText(profil);
        dialog.ExportClick();
        QCOMPARE(messages.texts().join("|").contains("L-"), !meldung.isEmpty());
        if (!meldung.isEmpty())
            QVERIFY2(messages.texts().join("|").contains(meldung), qPrintable(messages.texts().join("|")));
        // The workbook exists exactly when a template was given, so the refused case leaves
        // nothing behind.
        QCOMPARE(QFile::exists(PfadDB + "/Aus.xlsx"), mitVorlage);
        QTest::qWait(700); // the profile's delayed load after an export
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(dialog.SgAus->text(row, 2), QString::number(row + 2));
            QCOMPARE(dialog.SgAus->value(row, 0).toBool(), true);
        }
        QCOMPARE(dialog.CBSpFilter->currentText(), QString("3"));
        QCOMPARE(dialog.EdFilter->text(), QString("Vent"));
        QCOMPARE(QStringList({dialog.CBSPS1->currentText(), dialog.CBSp1_1->currentText(), dialog.CBSp1_2->currentText(),
                              dialog.CBSpS2->currentText(), dialog.CBSP2_1->currentText(), dialog.CBSp2_2->currentText()}),
                 QStringList({"2", "3", "4", "2", "4", "5"}));
        QVERIFY(dialog.CBS1->isChecked());
        QCOMPARE(dialog.CBVorlage->currentText(), profil);
        // The profile is saved together with a successful export and not when the export is
        // refused.
        QCOMPARE(AgrExpProfile::names(TAgrExpDlg::profilOrdner(), ExportSite::Ventilator),
                 mitVorlage ? QStringList{profil} : QStringList());
    }

    // Return in the field list takes the column number and goes on to the next one; it never
    // starts the export, wherever in the list it is pressed.
    void returnInTheFieldListMovesOn()
    {
        ExportSite site;
        const auto shown = ventilatorDialog(site);
        TAgrExpDlg &dialog = *shown;
        // Real key and mouse events follow, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        MessageRecorder messages;
        QVERIFY(typeIntoCell(*dialog.SgAus, 0, 2, "4"));
        QCOMPARE(dialog.SgAus->currentIndex(), dialog.SgAus->model()->index(1, 2));
        const QModelIndex name = dialog.SgAus->model()->index(3, 1);
        // Item views receive mouse events on their viewport, and visualRect() is given in viewport
        // coordinates.
        QTest::mouseClick(dialog.SgAus->viewport(), Qt::LeftButton, {}, dialog.SgAus->visualRect(name).center());
        QCOMPARE(dialog.SgAus->currentIndex(), name);
        // From the name column Return goes to the number column of the same row; from the number
        // column, as above, it goes one row down.
        QTest::keyClick(dialog.SgAus, Qt::Key_Return);
        QCOMPARE(dialog.SgAus->currentIndex(), dialog.SgAus->model()->index(3, 2));
        // No template is set, so an export started by the key would have left a message with
        // L-165.
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(dialog.SgAus->text(0, 2), QString("4"));
        QVERIFY(dialog.isVisible());
    }

private:
    // The dialog shown on the fans' type, as a user finds it.
    static std::unique_ptr<TAgrExpDlg> ventilatorDialog(ExportSite &site)
    {
        auto dialog = std::make_unique<TAgrExpDlg>(site.db(), 100);
        dialog->CBTyp->setCurrentIndex(dialog->CBTyp->findData(int(ExportSite::Ventilator)));
        dialog->show();
        return dialog;
    }
    // Creates a template with one sheet in the folder of the running test and returns its path. It
    // needs PfadDB, so init() must have run.
    static QString vorlageAnlegen()
    {
        const QString vorlage = PfadDB + "/Inventar.xlsx";
        lxw_workbook *wb = workbook_new(QFile::encodeName(vorlage).constData());
        workbook_add_worksheet(wb, "Tabelle1");
        workbook_close(wb);
        return vorlage;
    }
    // Owns the folder behind PfadDB. Replacing it in init() deletes the previous test's files.
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Checks the way from the equipment window to the dialog, including the cases where a message
// takes the dialog's place. It uses Site, not the ExportSite of the other classes, so the item
// numbers differ.
class TestEquipmentWindowTemplateExport : public QObject
{
    Q_OBJECT
private slots:
    // 10 Pumpe > 11 Motor > 12 Lager; 40 Blatt, here a structure level without children.
    void buttonChecksTheItem_data()
    {
        QTest::addColumn<int>("agrId");
        QTest::addColumn<bool>("opens");
        QTest::newRow("structure level without children") << 40 << false;
        QTest::newRow("untyped item without children") << 12 << false;
        QTest::newRow("item with children") << 10 << true;
    }
    void buttonChecksTheItem()
    {
        QFETCH(int, agrId);
        QFETCH(bool, opens);
        Site site;
        // Atp_Ebene = 1 marks type 50 as a structure level; giving it to item 40 makes that a
        // level with nothing below it.
        site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (50, 'Etage', 1)");
        site.db().exec("update AgrDaten set Agr_AtpId = 50 where Agr_Id = 40");
        auto window = site.openWindow();
        window->GeheZu(agrId);
        QToolButton *button = window->BtnStammdaten;
        QVERIFY(button && button->isEnabled());
        QCOMPARE(button->toolTip(), QString("Exportieren Techdaten in Vorlagedatei"));
        // Stays empty when no dialog comes up and so tells whether one was opened. The leading ::
        // below reaches the helper function, which the local bool of the same name would otherwise
        // hide.
        QString path;
        ::opens<TAgrExpDlg>([&] { button->click(); }, [&](TAgrExpDlg &dialog) { path = dialog.EdAggregat->text(); });
        QCOMPARE(path.isEmpty(), !opens);
        if (opens)
            QCOMPARE(path, QString("Gesamtanlage\\Pumpe"));
        QCOMPARE(site.messages.texts(), opens ? QStringList() : QStringList{MessArtText(66)});
        // A closed dialog must not stay behind as a child of the window.
        QVERIFY(!window->findChild<TAgrExpDlg *>());
    }
};

// The Q_OBJECT classes are defined in this source, so the generated moc code has to be included
// after them; a new test class must also be added to this list to be run.
VEXA_TEST_MAIN(TestAgrExpRules, TestAgrExpData, TestAgrExpDialog, TestEquipmentWindowTemplateExport)
#include "tst_agrexptemplate.moc"
