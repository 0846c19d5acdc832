/*
 * Checks the equipment data export from its tree walk up to the finished xlsx file, each part on a
 * register freshly built by ExportSite. An ExportTree is loaded from the database and built for
 * some root items; AgrExport turns it, with the ticked types and boxes, into sheets, which become
 * a workbook. On top of that come the template files that keep a selection, the export dialog, the
 * root picker and the entry in the equipment window. Expected rows and orders are written out by
 * hand from the fixture, so a change to the names, types or parents in ExportSite shifts results
 * in many tests at once. The dialog tests run without a user: file names, message answers and
 * picker actions are set up before the call that needs them.
 */
#include "AgrExcelDialog.h"
#include "AgrExport.h"
#include "EquipmentSite.h"
#include "EquipmentTree.h"
#include "ExcFilDialog.h"
#include "ExportSite.h"
#include "ExportTemplate.h"
#include "ExportTree.h"
#include "FileAnswers.h"
#include "ModalDialogs.h"
#include "TextFile.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "SaveDialog.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QTemporaryDir>

namespace {

// Flattens the tree into the ids in node order, so one comparison catches a wrong order, a lost
// item and an item listed twice.
QList<int> nodeIds(const ExportTree &tree)
{
    QList<int> ids;
    for (const ExportTree::Node &n : tree.nodes())
        ids << n.id;
    return ids;
}

// Loads first and then builds, since build picks branches out of what load has read. A test that
// changes the database afterwards has to load and build again.
ExportTree treeOf(Db &db, const QList<int> &roots)
{
    ExportTree tree;
    tree.load(db);
    tree.build(roots);
    return tree;
}

// Output kind 0 puts the ticked types together on the sheet "Alle Daten", 1 makes one sheet per
// type. Without a third argument the columns of all boxes are asked for.
ExportOptions optionsFor(int ausgabeart, const QList<ExportType> &types, ExportBoxes boxes = allExportBoxes())
{
    return {ausgabeart, types, boxes};
}

// The texts carry the leading blank that the type list shows; the export drops it from the sheet
// name, so " Ventilator" becomes the sheet "Ventilator".
const ExportType ohneTyp{-1, ExportTypeList::OhneTyp};
const ExportType ventilator{ExportSite::Ventilator, " Ventilator"};
const ExportType pumpe{ExportSite::Pumpe, " Pumpe (Heizung)"};

// The column of a header in a sheet's first row.
int columnOf(const ExportSheet &sheet, const QString &header)
{
    return int(sheet.rows.first().indexOf(header));
}

// The row of an item (by its id in column 0).
QVariantList rowOf(const ExportSheet &sheet, int agrId)
{
    // Row 0 holds the headers, so the search starts behind it.
    for (const QVariantList &row : sheet.rows.mid(1))
        if (row.value(0).toInt() == agrId)
            return row;
    // An item that was not exported gives an empty row, which makes the comparison with an
    // expected row fail instead of reading past the end.
    return {};
}

// Reads one column below the header as numbers. Column 0 is the item's id; in the second
// installation export column 1 is the id of the installation the item belongs to.
QList<int> idsOf(const ExportSheet &sheet, int column = 0)
{
    QList<int> ids;
    for (const QVariantList &row : sheet.rows.mid(1))
        ids << row.value(column).toInt();
    return ids;
}

// Gives null for an item whose node does not exist yet, because the picker creates children only
// when their parent is opened. Use the result directly only for items under an opened branch.
QTreeWidgetItem *nodeOf(TExcFilDlg &picker, int id)
{
    return picker.tree()->findNode(id);
}

} // namespace

// Covers the walk up (path) and the walk down (build) over the parent links, including links that
// lead nowhere or in a circle.
class TestExportTree : public QObject
{
    Q_OBJECT
private slots:
    void pathWalksUpToTheTop();
    void branchesInTreeOrder();
    void nestedRootsExportOnce_data();
    void nestedRootsExportOnce();
    void parentCycleEndsTheWalks();
    void manualOrder();
};

// An id that is not in the register gives an empty path, the top item just its own name.
void TestExportTree::pathWalksUpToTheTop()
{
    ExportSite site;
    ExportTree tree;
    tree.load(site.db());
    QCOMPARE(tree.path(111), QString("Gesamtanlage\\Gebäude A\\Lüftung\\Zuluftanlage ZL1"));
    QCOMPARE(tree.path(1), QString("Gesamtanlage"));
    QCOMPARE(tree.path(4711), QString());
    // A missing parent ends the path.
    site.db().exec("update AgrDaten set Agr_ParentId = 999 where Agr_Id = 100");
    // The parent was changed behind the loaded tree, so it is loaded again before the path is
    // asked for.
    tree.load(site.db());
    QCOMPARE(tree.path(110), QString("Gebäude A\\Lüftung"));
}

// Roots keep the order in which they were given, here 200 before 100, while siblings below them
// are sorted by name. Each item is followed by its whole branch before the next sibling comes.
void TestExportTree::branchesInTreeOrder()
{
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {200, 100});
    // "$Anlage 1" sorts before "Lüftung", "$Anlage 2" before "Pumpe P1".
    QCOMPARE(nodeIds(tree), (QList<int>{200, 210, 100, 120, 122, 123, 121, 110, 112, 111}));
    QCOMPARE(tree.roots(), (QList<int>{200, 100}));
    // level, levels and branchEnd work with the position in nodes(), not with the item's id, so
    // the id is looked up first.
    const int motor = int(nodeIds(tree).indexOf(123));
    // Levels count from 0 at the chosen root: 100 is 0, 120 is 1, 122 is 2 and 123 is 3. The list
    // of names therefore has one entry more than the level number.
    QCOMPARE(tree.nodes()[motor].level, 3);
    QCOMPARE(tree.levels(motor), (QStringList{"Gebäude A", "$Anlage 1", "$Anlage 2", "Motor M1"}));
    // branchEnd is the position just behind the branch. 120 stands at 3, its branch 120, 122, 123,
    // 121 fills 3 to 6, and the result is 7, where 110 stands.
    QCOMPARE(tree.branchEnd(int(nodeIds(tree).indexOf(120))), int(nodeIds(tree).indexOf(110)));
    // Ventilator occurs at level 2 (111, 112) and level 3 (123), and the deeper one counts. A type
    // without items gives 0, the same as a type found only on a root.
    QCOMPARE(tree.deepestLevel({ExportSite::Ventilator}), 3);
    QCOMPARE(tree.deepestLevel({ExportSite::Strasse}), 1);
    QCOMPARE(tree.deepestLevel({4711}), 0);
}

// Roots that lie in the branch of another root must drop out, or their items would be exported
// twice. In the second row 122 lies below 120 and goes, while 120 stays behind 200.
void TestExportTree::nestedRootsExportOnce_data()
{
    QTest::addColumn<QList<int>>("roots");
    QTest::addColumn<QList<int>>("expectedRoots");
    QTest::addColumn<QList<int>>("expectedNodes");
    QTest::newRow("inner root after the outer")
        << QList<int>{100, 120} << QList<int>{100} << QList<int>{100, 120, 122, 123, 121, 110, 112, 111};
    QTest::newRow("inner root first: the outer takes its place")
        << QList<int>{122, 200, 120} << QList<int>{200, 120} << QList<int>{200, 210, 120, 122, 123, 121};
    QTest::newRow("the same root twice") << QList<int>{210, 210} << QList<int>{210} << QList<int>{210};
    QTest::newRow("a root that is gone") << QList<int>{4711, 210} << QList<int>{210} << QList<int>{210};
}

// Compares the roots that remain as well as the nodes, because the dialog and the templates work
// with the list of roots.
void TestExportTree::nestedRootsExportOnce()
{
    QFETCH(QList<int>, roots);
    QFETCH(QList<int>, expectedRoots);
    QFETCH(QList<int>, expectedNodes);
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), roots);
    QCOMPARE(tree.roots(), expectedRoots);
    QCOMPARE(nodeIds(tree), expectedNodes);
}

// 300 and 301 are each other's parent, so a walk that only looks for a missing parent would never
// end. Each walk has to stop at the first item it meets again: from 300 up to 301, then 300 once
// more, which gives "Kreis B\Kreis A".
void TestExportTree::parentCycleEndsTheWalks()
{
    ExportSite site;
    ExportTree tree;
    tree.load(site.db());
    QCOMPARE(tree.path(300), QString("Kreis B\\Kreis A"));
    tree.build({300});
    QCOMPARE(nodeIds(tree), (QList<int>{300, 301}));
    // Two roots in one circle: every item once.
    tree.build({301, 300});
    QCOMPARE(nodeIds(tree), (QList<int>{301, 300}));
    // An item that is its own parent.
    site.db().exec("update AgrDaten set Agr_ParentId = 210 where Agr_Id = 210");
    tree.load(site.db());
    QCOMPARE(tree.path(210), QString("Straße Nord"));
    tree.build({210});
    QCOMPARE(nodeIds(tree), QList<int>{210});
}

// The value '1' in Sys_Id 105 switches siblings from name order to the positions in IdxDaten. 112
// at 1 comes before 111 at 2. 121 and 122 both lack a row and count as 0; 121 stands first
// although "$Anlage 2" would win by name, so a tie is not settled by name.
void TestExportTree::manualOrder()
{
    ExportSite site;
    site.db().exec("update or insert into SysDaten (Sys_Id, Sys_ParWert) values (105, '1') matching (Sys_Id)");
    // 110 without a row sorts as 0, before 120 at 3, though "$Anlage 1" comes first by name.
    site.db().exec("insert into IdxDaten (Idx_Id, Idx_AgrId, Idx_Pos) values (120, 120, 3)");
    site.db().exec("insert into IdxDaten (Idx_Id, Idx_AgrId, Idx_Pos) values (111, 111, 2)");
    site.db().exec("insert into IdxDaten (Idx_Id, Idx_AgrId, Idx_Pos) values (112, 112, 1)");
    const ExportTree tree = treeOf(site.db(), {100});
    QCOMPARE(nodeIds(tree), (QList<int>{100, 110, 112, 111, 120, 121, 122, 123}));
}

// Checks the content of the sheets: which columns appear, what stands in them, which items get a
// row and how the sheets are named. Most tests compare the sheets in memory; a file is written
// only where the xlsx text itself matters.
class TestAgrExport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each of its data rows, so the global format
    // settings are German whatever ran before.
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void headersInColumnOrder_data();
    void headersInColumnOrder();
    void levelColumns();
    void twoRootsEachWithItsOwnLevels();
    void masterDataValues();
    void costsByOrigin();
    void technicalData();
    void sheetNames_data();
    void sheetNames();
    void typeList();
    void readOnlyTypesHaveNegativeIds();
    void anlagenExport();
    void anlagenExportFindsNone();
    void workbookKeepsUmlauts();
};

// The first row expects four level columns because the deepest Ventilator below root 100 is 123 at
// level 3. The second row names its boxes out of order on purpose: the columns follow a fixed
// order, not the order of the request. ID stays even when no box is ticked.
void TestAgrExport::headersInColumnOrder_data()
{
    QTest::addColumn<ExportBoxes>("boxes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("every box") << allExportBoxes()
                               << QStringList{"ID", "EBENE 1", "EBENE 2", "EBENE 3", "EBENE 4", "MSR-NUMMER", "AGGREGATSBEZEICHNUNG",
                                              "LIEFERANT", "MASCHIENENNUMMER", "AGGREGATETYP", "AGGREGATEPRIORITAET",
                                              "AGGREGATEZUSTAND", "IBSDATUM", "ZEAHLERTYP", "SPS-REFERENZ", "ZAEHLERFAKTOR",
                                              "ZAEHLEREINHEIT", "ZAEHLER-ERFASSUNGSART", "ZAEHLER-INTERVALL", "KOSTENSTELLE",
                                              "ZUST.ABTEILUNG", "BESCHAFFUNGSPREIS", "LEBENSDAUER [Jahre]",
                                              "WARTUNGSKOSTEN [€]", "ENTSTOERUNGSKOSTEN [€]", "SUMME KOSTEN [€]"};
    QTest::newRow("unticked boxes leave their columns out")
        << ExportBoxes{ExportBox::Bezeichnung, ExportBox::Kostensumme, ExportBox::MsrNummer}
        << QStringList{"ID", "MSR-NUMMER", "AGGREGATSBEZEICHNUNG", "SUMME KOSTEN [€]"};
    QTest::newRow("no box") << ExportBoxes{} << QStringList{"ID"};
}

// Only the header row is compared, so this test does not depend on the values of the items.
void TestAgrExport::headersInColumnOrder()
{
    QFETCH(ExportBoxes, boxes);
    QFETCH(QStringList, expected);
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {100});
    AgrExport run(site.db(), tree, optionsFor(0, {ventilator}, boxes));
    const QList<ExportSheet> sheets = run.exportieren(false);
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets[0].name, QString("Alle Daten"));
    QStringList headers;
    for (const QVariant &h : sheets[0].rows.first())
        headers << h.toString();
    QCOMPARE(headers, expected);
}

// The number of level columns follows the deepest item of the exported types. 111 has only three
// names from the root down, so its fourth cell is an empty value and the columns behind the levels
// stay aligned.
void TestAgrExport::levelColumns()
{
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {100});
    AgrExport run(site.db(), tree, optionsFor(0, {ventilator}, {ExportBox::Strukturebenen}));
    const ExportSheet sheet = run.exportieren(false).first();
    QCOMPARE(sheet.rows.first(), (QVariantList{"ID", "EBENE 1", "EBENE 2", "EBENE 3", "EBENE 4"}));
    QCOMPARE(rowOf(sheet, 111), (QVariantList{111, "Gebäude A", "Lüftung", "Zuluftanlage ZL1", QVariant()}));
    QCOMPARE(rowOf(sheet, 123), (QVariantList{123, "Gebäude A", "$Anlage 1", "$Anlage 2", "Motor M1"}));

    // Without the deep Ventilator: three levels.
    site.db().exec("update AgrDaten set Agr_AtpId = null where Agr_Id = 123");
    // A new tree is needed because 123 has lost its type. The deepest Ventilator is then at level
    // 2, which leaves three columns, and the row of 111 no longer needs filling up.
    ExportTree again;
    again.load(site.db());
    again.build({100});
    AgrExport second(site.db(), again, optionsFor(0, {ventilator}, {ExportBox::Strukturebenen}));
    const ExportSheet three = second.exportieren(false).first();
    QCOMPARE(three.rows.first(), (QVariantList{"ID", "EBENE 1", "EBENE 2", "EBENE 3"}));
    QCOMPARE(rowOf(three, 111), (QVariantList{111, "Gebäude A", "Lüftung", "Zuluftanlage ZL1"}));
}

// Level names begin at the chosen root and not at the top of the register: "Gebäude A" is missing
// in the row of 111 because 110 is the root there. Both exported depths are 1, so two level
// columns serve both roots. The roots themselves have no ticked type and get no row.
void TestAgrExport::twoRootsEachWithItsOwnLevels()
{
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {200, 110});
    const ExportType strasse{ExportSite::Strasse, " Straße"};
    AgrExport run(site.db(), tree, optionsFor(0, {ventilator, strasse}, {ExportBox::Strukturebenen}));
    const ExportSheet sheet = run.exportieren(false).first();
    QCOMPARE(idsOf(sheet), (QList<int>{210, 112, 111}));
    QCOMPARE(rowOf(sheet, 210), (QVariantList{210, "Gebäude B", "Straße Nord"}));
    QCOMPARE(rowOf(sheet, 111), (QVariantList{111, "Lüftung", "Zuluftanlage ZL1"}));
}

// The level columns are left out so that the positions in the expected rows depend on the master
// data alone.
void TestAgrExport::masterDataValues()
{
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {110});
    ExportBoxes boxes = allExportBoxes();
    boxes.remove(ExportBox::Strukturebenen);
    AgrExport run(site.db(), tree, optionsFor(0, {ventilator}, boxes));
    const ExportSheet sheet = run.exportieren(false).first();
    // Priority, state and cost centre join short sign or number and name into one cell, as in "A
    // Hoch". The stored numbers for meter type and reading kind come out as words, the date loses
    // its time, and the interval 7 becomes 7.0. Without work orders the three costs are 0.0 and
    // not empty.
    QCOMPARE(rowOf(sheet, 111),
             (QVariantList{111, "ZL1", "Zuluftanlage ZL1", "Lüfter AG", "M-77", "Ventilator", "A Hoch", "1 in Betrieb",
                           QDate(2020, 5, 4), "Energiezähler", "SPS.ZL1", 2.5, "kWh", "Handablesung", 7.0,
                           "4711 Haustechnik", "Technik", 1200.5, 15.0, 0.0, 0.0, 0.0}));
    // Missing joined rows give empty texts, missing numbers empty cells.
    QCOMPARE(rowOf(sheet, 112),
             (QVariantList{112, "", "Abluftanlage AL1", "", "", "Ventilator", "", "", QVariant(), "", "", QVariant(), "", "",
                           QVariant(), "", "", QVariant(), QVariant(), 0.0, 0.0, 0.0}));
}

// Origins 1 and 10 count as maintenance, 100 + 50 = 150, and origin 11 as fault clearance, 30. The
// sum is 180, so the 1000 of origin 12 is in none of the three columns. The counted orders have
// the states 4, 1 and 2, so the state does not decide.
void TestAgrExport::costsByOrigin()
{
    ExportSite site;
    site.workOrder(111, 1, 4, 100);
    site.workOrder(111, 10, 1, 50);
    site.workOrder(111, 11, 2, 30);
    site.workOrder(111, 12, 4, 1000); // information: no cost class
    site.workOrder(112, 13, 4, 1000); // work instruction: neither
    const ExportTree tree = treeOf(site.db(), {110});
    AgrExport run(site.db(), tree,
                  optionsFor(0, {ventilator}, {ExportBox::Wartungskosten, ExportBox::Entstoerungskosten, ExportBox::Kostensumme}));
    const ExportSheet sheet = run.exportieren(false).first();
    QCOMPARE(rowOf(sheet, 111), (QVariantList{111, 150.0, 30.0, 180.0}));
    QCOMPARE(rowOf(sheet, 112), (QVariantList{112, 0.0, 0.0, 0.0}));
    // QVariant compares numbers by value across numeric types, so an integer 150 would pass the
    // comparison above. The type is checked by itself to make sure the cell holds a double.
    QCOMPARE(rowOf(sheet, 111).value(1).typeId(), QMetaType::Double);
}

// With one sheet per type, the sheets follow the order of the types passed in, and each has only
// the technical data columns of its own type. Those are ordered by Atl_GPos: "Nennleistung" at 0
// stands before "Hersteller" at 1 although its row has the higher id. The unit in brackets is left
// out when it is empty.
void TestAgrExport::technicalData()
{
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {100, 300});
    AgrExport run(site.db(), tree, optionsFor(1, {ohneTyp, ventilator}, {ExportBox::Bezeichnung}));
    const QList<ExportSheet> sheets = run.exportieren(false);
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets[0].name, QString("_ohne_Typ"));
    QCOMPARE(sheets[0].rows.first(), (QVariantList{"ID", "AGGREGATSBEZEICHNUNG"}));
    // Root 300 brings its circle partner 301 along, and each of the two appears once.
    QCOMPARE(idsOf(sheets[0]), (QList<int>{120, 110, 300, 301}));
    QCOMPARE(sheets[1].name, QString("Ventilator"));
    QCOMPARE(sheets[1].rows.first(), (QVariantList{"ID", "AGGREGATSBEZEICHNUNG", "TD Nennleistung [kW]", "TD Hersteller"}));
    QCOMPARE(rowOf(sheets[1], 111), (QVariantList{111, "Zuluftanlage ZL1", "=A1+1", "Lüfter AG"}));
    // Linked to an article: the article's values, not its own.
    QCOMPARE(rowOf(sheets[1], 112), (QVariantList{112, "Abluftanlage AL1", "3", "Größler"}));
    // 123 has neither values of its own nor an article, so the cells are empty texts while the
    // columns stay.
    QCOMPARE(rowOf(sheets[1], 123), (QVariantList{123, "Motor M1", "", ""}));

    // "=A1+1" reaches the file as the text it is, not as a formula.
    QTemporaryDir dir;
    // save returns the name of the file it wrote, and an empty one means that it failed. The
    // second sheet is read below because the sheet of the items without type comes first.
    const QString file = AgrExport::workbook(sheets).save(dir.filePath("td.xlsx"));
    QVERIFY(!file.isEmpty());
    QVERIFY(!xlsxPart(file, "xl/worksheets/sheet2.xml").contains("<f>"));
    QVERIFY(xlsxPart(file, "xl/worksheets/sheet2.xml").contains("=A1+1"));

    // An item without type is exported only when " *ohne Typ" is ticked.
    AgrExport without(site.db(), tree, optionsFor(0, {ventilator}, {}));
    // 110 and 120 lie in the exported branch but have no type, so they are missing here; the rest
    // keeps the tree order.
    QCOMPARE(idsOf(without.exportieren(false).first()), (QList<int>{123, 112, 111}));
}

// Blanks, slashes, brackets, the asterisk and "ß" turn into "_", while umlauts stay: " Pumpe
// (Heizung)" gives two underscores in the middle, one for the blank and one for the bracket. Excel
// allows 31 characters in a sheet name, so the long text is cut after "Wärmerückgew". Two texts
// that become equal by this are told apart by " (2)".
void TestAgrExport::sheetNames_data()
{
    QTest::addColumn<QStringList>("typeTexts");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("cleaned") << QStringList{" Lüftung/Klima 2", " Pumpe (Heizung)", " Straße", " *ohne Typ", " "}
                             << QStringList{"Lüftung_Klima_2", "Pumpe__Heizung_", "Stra_e", "_ohne_Typ", "_"};
    QTest::newRow("too long, and twice the same")
        << QStringList{" Lüftungsanlage mit Wärmerückgewinnung", " Pumpe/Heizung", " Pumpe Heizung"}
        << QStringList{"Lüftungsanlage_mit_Wärmerückgew", "Pumpe_Heizung", "Pumpe_Heizung (2)"};
}

// The ids from 1000 up belong to no item. The export still makes a sheet for each of these types,
// so the names can be checked without any rows.
void TestAgrExport::sheetNames()
{
    QFETCH(QStringList, typeTexts);
    QFETCH(QStringList, expected);
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {100});
    QList<ExportType> types;
    for (const QString &text : typeTexts)
        types << ExportType{1000 + int(types.size()), text};
    AgrExport run(site.db(), tree, optionsFor(1, types, {}));
    QStringList names;
    for (const ExportSheet &sheet : run.exportieren(false))
        names << sheet.name;
    QCOMPARE(names, expected);
}

// The list holds only types that occur in the chosen branches, so Klima is missing. It is sorted
// by text with the items without type in front; those are 110 and 120, which gives the count 2.
void TestAgrExport::typeList()
{
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {200, 100});
    ExportTypeList list;
    list.build(site.db(), tree);
    QStringList texts;
    QList<int> counts;
    for (const ExportTypeList::Row &r : list.rows()) {
        texts << r.text;
        counts << r.count;
        QVERIFY(!r.ticked);
    }
    QCOMPARE(texts, (QStringList{" *ohne Typ", " Gebäude", " Pumpe (Heizung)", " Straße", " Ventilator"}));
    QCOMPARE(counts, (QList<int>{2, 2, 2, 1, 3}));
    QVERIFY(list.rows()[1].ebene);

    // setTicked reports false and changes nothing for a structure level, and ticking everything
    // passes over it too. Only tickExactly, the way of the templates, can set it.
    QVERIFY(!list.setTicked(1, true)); // a structure level, by hand
    QVERIFY(!list.rows()[1].ticked);
    QVERIFY(list.setTicked(4, true));
    // anzahl adds up the items of the ticked types, not the types: 3 for Ventilator alone, and 2 +
    // 2 + 1 + 3 = 8 for everything except the 2 buildings.
    QCOMPARE(list.anzahl(), 3);
    list.alleAnwaehlen();
    QVERIFY(!list.rows()[1].ticked);
    QCOMPARE(list.anzahl(), 8);
    list.alleAbwaehlen();
    QCOMPARE(list.anzahl(), 0);
    // A template ticks a structure level.
    list.tickExactly({ExportSite::Gebaeude, -1});
    QCOMPARE(list.anzahl(), 4);
    QCOMPARE(list.ticked().size(), 2);
    // ticked() follows the order of the list and not that of the call, so -1 comes before the
    // building type although it was named second.
    QCOMPARE(list.ticked().first().atpId, -1);
    QCOMPARE(list.sheetRows().mid(0, 3), (QList<QVariantList>{{"Anwahl", " Aggregatetyp", "Anz. Aggregate"},
                                                               {"X", " *ohne Typ", 2},
                                                               {"X", " Gebäude", 2}}));
    QCOMPARE(list.sheetRows().value(3), (QVariantList{"", " Pumpe (Heizung)", 2}));
}

// A type may have a negative id of its own, while -1 is kept for "no type". Code that took any id
// below 0 as "no type" would count item 211 in the wrong row and export it on the wrong sheet.
void TestAgrExport::readOnlyTypesHaveNegativeIds()
{
    ExportSite site;
    site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (-5, 'Normtyp')");
    site.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId) values (211, 200, 'Norm', -5)");
    const ExportTree tree = treeOf(site.db(), {200});
    ExportTypeList list;
    list.build(site.db(), tree);
    QStringList texts;
    for (const ExportTypeList::Row &r : list.rows())
        texts << r.text;
    QCOMPARE(texts, (QStringList{" *ohne Typ", " Gebäude", " Normtyp", " Straße"}));
    AgrExport run(site.db(), tree, optionsFor(1, {{-5, " Normtyp"}}, {}));
    QCOMPARE(idsOf(run.exportieren(false).first()), QList<int>{211});
}

// The export of installations takes two steps in a fixed order. exportieren(true) exports the
// installations, here the items whose names begin with "$", and remembers them in anlagen();
// anlagenExport() then exports what lies below them, with the installation's id in the extra
// column ANL-ID.
void TestAgrExport::anlagenExport()
{
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {100});
    AgrExport run(site.db(), tree,
                  optionsFor(0, {ohneTyp, ventilator, pumpe}, {ExportBox::Strukturebenen, ExportBox::Bezeichnung}));
    const ExportSheet first = run.exportieren(true).first();
    QCOMPARE(idsOf(first), (QList<int>{120, 122}));
    QCOMPARE(run.anlagen(), (QList<int>{120, 122}));

    const ExportSheet second = run.anlagenExport().first();
    QCOMPARE(second.name, QString("Alle Daten"));
    QCOMPARE(second.rows.first(), (QVariantList{"ID", "ANL-ID", "EBENE 1", "EBENE 2", "EBENE 3", "EBENE 4",
                                                "AGGREGATSBEZEICHNUNG"}));
    // Below "$Anlage 2", which lies in "$Anlage 1": the first installation's id.
    QCOMPARE(idsOf(second), (QList<int>{122, 123, 121}));
    QCOMPARE(idsOf(second, 1), (QList<int>{120, 120, 120}));
    // "Motor M1" stands there twice: once as the fourth level name and once in the column for the
    // name. The levels still start at root 100 and not at the installation.
    QCOMPARE(rowOf(second, 123), (QVariantList{123, 120, "Gebäude A", "$Anlage 1", "$Anlage 2", "Motor M1", "Motor M1"}));

    // One sheet per type: each with the levels of its own type.
    AgrExport byType(site.db(), tree, optionsFor(1, {ventilator, pumpe}, {ExportBox::Strukturebenen}));
    // 120 has no type and its type is not ticked this time, so 122 is the only installation. That
    // is why 123 now gets 122 in ANL-ID, where the run above gave it 120.
    QCOMPARE(idsOf(byType.exportieren(true).last()), QList<int>{122});
    const QList<ExportSheet> sheets = byType.anlagenExport();
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets[0].rows.first(), (QVariantList{"ID", "ANL-ID", "EBENE 1", "EBENE 2", "EBENE 3", "EBENE 4",
                                                   "TD Nennleistung [kW]", "TD Hersteller"}));
    QCOMPARE(idsOf(sheets[0]), QList<int>{123});
    QCOMPARE(idsOf(sheets[0], 1), QList<int>{122});
    // The deepest Pumpe is 122 at level 2, hence three level columns beside the four of the
    // Ventilator sheet. No pump lies below 122, so the sheet has its headers and no rows.
    QCOMPARE(sheets[1].rows.first(), (QVariantList{"ID", "ANL-ID", "EBENE 1", "EBENE 2", "EBENE 3"}));
    QCOMPARE(idsOf(sheets[1]), QList<int>{});
}

// Below 110 no name begins with "$". The sheet keeps its header row, and the empty anlagen() tells
// the caller that there is nothing for a second export.
void TestAgrExport::anlagenExportFindsNone()
{
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {110});
    AgrExport run(site.db(), tree, optionsFor(0, {ohneTyp, ventilator}, {ExportBox::Bezeichnung}));
    const ExportSheet first = run.exportieren(true).first();
    QCOMPARE(first.rows, (QList<QVariantList>{{"ID", "AGGREGATSBEZEICHNUNG"}}));
    QVERIFY(run.anlagen().isEmpty());
}

// The sheet name loses its "ß" by the cleaning rule, but the file name and the cell text must keep
// it. save adds ".xlsx" to a name without a suffix and returns the completed name.
void TestAgrExport::workbookKeepsUmlauts()
{
    ExportSite site;
    const ExportTree tree = treeOf(site.db(), {200});
    AgrExport run(site.db(), tree, optionsFor(1, {{ExportSite::Strasse, " Straße"}}, {ExportBox::Bezeichnung}));
    QTemporaryDir dir;
    const QString file = AgrExport::workbook(run.exportieren(false)).save(dir.filePath("Straße"));
    QCOMPARE(file, dir.filePath("Straße.xlsx"));
    QVERIFY(xlsxPart(file, "xl/workbook.xml").contains("name=\"Stra_e\""));
    QVERIFY(xlsxPart(file, "xl/worksheets/sheet1.xml").contains("Straße Nord"));
}

// Covers the text file that stores a selection: the roots, the output kind, the types and the box
// codes, one entry per line behind a four-character key.
class TestExportTemplate : public QObject
{
    Q_OBJECT
private slots:
    void linesInFileOrder();
    void readsWhatItWrote();
    void readsTemplatesOfOtherWorkstations();
    void badLineNamesFileAndLine_data();
    void badLineNamesFileAndLine();
    void suffix_data();
    void suffix();
};

// Roots and types keep the order of their lists, while the box codes are written in ascending
// order whatever order they came in.
void TestExportTemplate::linesInFileOrder()
{
    ExportTemplate t;
    t.roots = {12, 40};
    t.ausgabeart = 1;
    t.types = {-1, 7};
    t.boxCodes = {51, 11, 36, 12, 56, 31};
    QCOMPARE(t.lines(), (QStringList{"AGGR:12", "AGGR:40", "TECH:1", "ATP :-1", "ATP :7", "CHBO:11", "CHBO:12", "CHBO:31",
                                     "CHBO:36", "CHBO:51", "CHBO:56"}));
}

// The raw bytes are compared before the file is read back, because a fault made equally in writing
// and reading would cancel out. This fixes the CRLF line ends and the blank that pads "ATP ". Both
// calls accept a null pointer in place of the error text.
void TestExportTemplate::readsWhatItWrote()
{
    QTemporaryDir dir;
    ExportTemplate t;
    t.roots = {12};
    t.ausgabeart = 0;
    t.types = {5};
    t.boxCodes = {13};
    const QString file = dir.filePath("Lüftung.epv");
    QVERIFY(t.write(file, nullptr));
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QCOMPARE(raw.readAll(), QByteArray("AGGR:12\r\nTECH:0\r\nATP :5\r\nCHBO:13\r\n"));
    const auto back = ExportTemplate::read(file, nullptr);
    QVERIFY(back);
    QCOMPARE(back->roots, QList<int>{12});
    // The output kind is optional in the template, so that a file without a "TECH:" line can be
    // told from one that asks for 0.
    QCOMPARE(back->ausgabeart, std::optional<int>(0));
    QCOMPARE(back->types, QList<int>{5});
    QCOMPARE(back->boxCodes, QList<int>{13});
}

// The content is written as raw bytes, since write() would not produce such spellings, double
// entries or blank lines.
void TestExportTemplate::readsTemplatesOfOtherWorkstations()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("alt.epv");
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::WriteOnly));
    // Any letter case, the last "TECH:" line wins, lines of no entry are passed over.
    raw.write("aggr:7\r\nTECH:1\r\n\r\natp :-1\r\nTECH:0\r\nChBo:14\r\n");
    raw.close();
    const auto t = ExportTemplate::read(file, nullptr);
    QVERIFY(t);
    QCOMPARE(t->roots, QList<int>{7});
    QCOMPARE(t->ausgabeart, std::optional<int>(0));
    QCOMPARE(t->types, QList<int>{-1});
    QCOMPARE(t->boxCodes, QList<int>{14});
}

// A number must be valid to its end, so "7a" is refused and not read as 7. A key without a number
// is an error, and so is an output kind other than 0 or 1. Lines count from 1.
void TestExportTemplate::badLineNamesFileAndLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("line");
    QTest::newRow("root") << QByteArray("AGGR:12\r\nAGGR:x\r\n") << "Zeile 2";
    QTest::newRow("type") << QByteArray("AGGR:12\r\nTECH:0\r\nATP :7a\r\n") << "Zeile 3";
    QTest::newRow("box") << QByteArray("CHBO:\r\n") << "Zeile 1";
    QTest::newRow("output kind") << QByteArray("AGGR:12\r\nTECH:2\r\n") << "Zeile 2";
}

// One bad line makes the whole read fail with an empty result. The error text names the file and
// the line, so that a user can find the spot in a file edited by hand.
void TestExportTemplate::badLineNamesFileAndLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString file = dir.filePath("kaputt.epv");
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::WriteOnly));
    raw.write(content);
    raw.close();
    QString error;
    QVERIFY(!ExportTemplate::read(file, &error));
    QVERIFY2(error.contains("kaputt.epv") && error.contains(line), qPrintable(error));
}

// An existing suffix is recognised in any letter case and left as it is, so "LÜFTUNG.EPV" does not
// become "LÜFTUNG.EPV.epv". A suffix in the middle of the name does not count.
void TestExportTemplate::suffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("appended") << "/p/Lüftung" << "/p/Lüftung.epv";
    QTest::newRow("any case") << "/p/LÜFTUNG.EPV" << "/p/LÜFTUNG.EPV";
    QTest::newRow("only at the end") << "/p/a.epv.alt" << "/p/a.epv.alt.epv";
}

void TestExportTemplate::suffix()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(ExportTemplate::withEpvSuffix(name), expected);
}

// The export dialog on the register of ExportSite, with its folders in a scratch place.
struct DialogSite : ExportSite
{
    // The scratch folder is a member and so exists before this body runs. The two paths are
    // globals and keep pointing at the folder after it is deleted, so each dialog test has to
    // create its own site before the dialog.
    DialogSite()
    {
        PfadDB = folder.filePath("daten");
        PfadEigeneDaten = folder.filePath("eigene");
        QDir().mkpath(PfadDB + "/ProFiles");
        QDir().mkpath(PfadEigeneDaten + "/Daten/Export");
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    }
    // The callback holds a pointer to this site, so the dialog must go before the site does. The
    // tests ensure that by declaring the site first.
    std::unique_ptr<TAgrExcelDlg> dialog(int agrId)
    {
        auto dlg = std::make_unique<TAgrExcelDlg>(db(), agrId);
        // Takes the place of opening the finished file: the name is only noted, and no other
        // program is started.
        dlg->openFile = [this](const QString &file) { opened << file; };
        return dlg;
    }
    QString file(const QString &name) const { return folder.filePath(name); }
    QStringList opened;
    QTemporaryDir folder;
    MessageRecorder messages;
};

// Column 1 of the type grid holds the text; column 0 is the tick box.
QStringList typeTexts(const TAgrExcelDlg &dlg)
{
    QStringList texts;
    for (int r = 0; r < dlg.SgAtp->rowCount(); ++r)
        texts << dlg.SgAtp->text(r, 1);
    return texts;
}

// Toggles the tick through the model's setData with the check state role, the way a mouse click in
// a Qt item view does. This way the grid's own refusal for structure levels is tested too. Being a
// toggle, its result depends on the state before.
void clickTick(TAgrExcelDlg &dlg, int row)
{
    const QModelIndex index = dlg.SgAtp->model()->index(row, 0);
    const bool on = dlg.SgAtp->isChecked(row, 0);
    dlg.SgAtp->model()->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// Drives the dialog through its own handlers and looks at the result from outside: the files
// written, the questions asked, the messages shown and the files opened.
class TestAgrExcelDlg : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheSelectedItem();
    void typeTicks();
    void exportWritesOneWorkbook();
    void secondExportCarriesNothingOfTheFirst();
    void anlExportAsksForASecondFile();
    void anlExportKeepsAnExistingFileOnNo();
    void anlExportWithoutInstallations();
    void typeListExport();
    void templateSavedAndLoaded();
    void templateWithBadLineChangesNothing();
    void templateWithoutRootsChangesNothing();
    void pickerChoosesRoots();
};

// The dialog starts with the selected item as its only root, one sheet for everything and each
// export box ticked. The grid of roots shows the path in column 1 and keeps the id in column 2.
void TestAgrExcelDlg::opensOnTheSelectedItem()
{
    DialogSite site;
    auto dlg = site.dialog(110);
    QCOMPARE(dlg->windowTitle(), QString("Export von Aggregateinformationen"));
    QCOMPARE(dlg->SgAgr->rowCount(), 1);
    QCOMPARE(dlg->SgAgr->text(0, 1), QString("Gesamtanlage\\Gebäude A\\Lüftung"));
    QCOMPARE(dlg->SgAgr->value(0, 2).toInt(), 110);
    QCOMPARE(dlg->AgrId, 110);
    QCOMPARE(dlg->EdAnzahl->text(), QString("2"));
    QCOMPARE(typeTexts(*dlg), (QStringList{" *ohne Typ", " Ventilator"}));
    QCOMPARE(dlg->CB1->currentIndex(), 0);
    for (const ExportBoxInfo &info : exportBoxes())
        QVERIFY(dlg->box(info.box)->isChecked());
    QVERIFY(dlg->BtnExport->isEnabled());
}

void TestAgrExcelDlg::typeTicks()
{
    DialogSite site;
    auto dlg = site.dialog(100);
    QCOMPARE(typeTexts(*dlg), (QStringList{" *ohne Typ", " Gebäude", " Pumpe (Heizung)", " Ventilator"}));
    // The structure level is grey and keeps its state against a click.
    QCOMPARE(dlg->SgAtp->rows().gridRow(1).styles.value(1).foreground, QColor(128, 128, 128));
    // Row 1 is the structure level, so the click must have no effect. Ventilator then brings the
    // number to 3, the items without type to 3 + 2 = 5, and ticking everything to 7, because the
    // one building stays out.
    clickTick(*dlg, 1);
    QVERIFY(!dlg->SgAtp->isChecked(1, 0));
    clickTick(*dlg, 3);
    QVERIFY(dlg->SgAtp->isChecked(3, 0));
    QCOMPARE(dlg->EdAnzahl->text(), QString("3"));
    clickTick(*dlg, 0);
    QCOMPARE(dlg->EdAnzahl->text(), QString("5"));
    dlg->AlleAnwaehlenClick();
    QCOMPARE(dlg->EdAnzahl->text(), QString("7"));
    QVERIFY(!dlg->SgAtp->isChecked(1, 0));
    dlg->AlleAbwaehlenClick();
    QCOMPARE(dlg->EdAnzahl->text(), QString("0"));
}

// The name is answered without a suffix and the file appears as "Liste.xlsx". The sheets follow
// the type list, without the structure level "Gebäude". A plain export neither shows a message nor
// opens the file.
void TestAgrExcelDlg::exportWritesOneWorkbook()
{
    DialogSite site;
    auto dlg = site.dialog(100);
    dlg->AlleAnwaehlenClick();
    dlg->CB1->setCurrentIndex(1);
    FileAnswers answers({site.file("Liste")});
    dlg->ExportStarten(false);
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked[0].title, QString("Export nach Excel"));
    QCOMPARE(answers.asked[0].fileName, QString("Export"));
    QCOMPARE(answers.asked[0].folder, PfadEigeneDaten + "/Daten/Export");
    QCOMPARE(workbookSheets(site.file("Liste.xlsx")), (QStringList{"_ohne_Typ", "Pumpe__Heizung_", "Ventilator"}));
    QVERIFY(site.messages.texts().isEmpty());
    QVERIFY(site.opened.isEmpty());
}

// Both exports run in the same dialog, so sheets or rows left over from the first would show up in
// the second file.
void TestAgrExcelDlg::secondExportCarriesNothingOfTheFirst()
{
    DialogSite site;
    auto dlg = site.dialog(100);
    dlg->AlleAnwaehlenClick();
    dlg->CB1->setCurrentIndex(1);
    FileAnswers answers({site.file("eins.xlsx"), site.file("zwei.xlsx")});
    dlg->ExportStarten(false);
    // Everything is unticked first because clickTick toggles; Ventilator in row 3 is then certain
    // to end up ticked, and it alone.
    dlg->AlleAbwaehlenClick();
    clickTick(*dlg, 3);
    dlg->ExportStarten(false);
    QCOMPARE(workbookSheets(site.file("zwei.xlsx")), QStringList{"Ventilator"});
    QVERIFY(xlsxPart(site.file("zwei.xlsx"), "xl/worksheets/sheet1.xml").contains("Motor M1"));
    QVERIFY(!xlsxPart(site.file("zwei.xlsx"), "xl/worksheets/sheet1.xml").contains("Pumpe P1"));
}

// The second workbook must not overwrite the first. The suggested name is built from the first
// one, "Export" becoming "Export Anlagen.xlsx", in the same folder. Only the second file is opened
// at the end, and only that one has the column ANL-ID.
void TestAgrExcelDlg::anlExportAsksForASecondFile()
{
    DialogSite site;
    auto dlg = site.dialog(100);
    dlg->AlleAnwaehlenClick();
    // The first workbook's own name is refused, then a name of its own is taken.
    FileAnswers answers({site.file("Export.xlsx"), site.file("Export.xlsx"), site.file("Anlagen")});
    dlg->ExportStarten(true);
    QCOMPARE(answers.asked.size(), 3);
    QCOMPARE(answers.asked[1].fileName, QString("Export Anlagen.xlsx"));
    QCOMPARE(answers.asked[1].folder, site.folder.path());
    QCOMPARE(site.messages.messages.size(), 1);
    QVERIFY(site.messages.texts().first().contains("Export.xlsx"));
    QCOMPARE(site.opened, QStringList{site.file("Anlagen.xlsx")});
    QVERIFY(xlsxPart(site.file("Anlagen.xlsx"), "xl/worksheets/sheet1.xml").contains("ANL-ID"));
    QVERIFY(!xlsxPart(site.file("Export.xlsx"), "xl/worksheets/sheet1.xml").contains("ANL-ID"));
}

// The file is there before the export and holds the text "alt", so any write to it would be
// noticed. After the answer No nothing is opened either.
void TestAgrExcelDlg::anlExportKeepsAnExistingFileOnNo()
{
    DialogSite site;
    QFile old(site.file("Export Anlagen.xlsx"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    auto dlg = site.dialog(100);
    dlg->AlleAnwaehlenClick();
    FileAnswers answers({site.file("Export.xlsx"), site.file("Export Anlagen.xlsx")});
    site.messages.answerWith(MsgButton::No);
    dlg->ExportStarten(true);
    QCOMPARE(site.messages.texts(), QStringList{"Datei " + site.file("Export Anlagen.xlsx") + " existiert bereits Überschreiben ?"});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("alt"));
    QVERIFY(site.opened.isEmpty());
}

// Below 110 there are no installations, so the second file name is never asked for; the spare
// answer would show up as a file "nie.xlsx". The first workbook is still written with its header
// in row 1 and no row 2.
void TestAgrExcelDlg::anlExportWithoutInstallations()
{
    DialogSite site;
    auto dlg = site.dialog(110);
    dlg->AlleAnwaehlenClick();
    FileAnswers answers({site.file("Export.xlsx"), site.file("nie.xlsx")});
    dlg->ExportStarten(true);
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY(!QFile::exists(site.file("nie.xlsx")));
    QVERIFY(xlsxPart(site.file("Export.xlsx"), "xl/worksheets/sheet1.xml").contains("r=\"1\""));
    QVERIFY(!xlsxPart(site.file("Export.xlsx"), "xl/worksheets/sheet1.xml").contains("r=\"2\""));
}

// Exports the grid of types itself, with ticks and counts, and opens the file at once. The block
// ends the first set of file answers before the second one is created.
void TestAgrExcelDlg::typeListExport()
{
    DialogSite site;
    auto dlg = site.dialog(100);
    clickTick(*dlg, 3);
    {
        FileAnswers answers({site.file("Typen")});
        dlg->AtpListeExportieren();
        QCOMPARE(answers.asked.first().fileName.right(5), QString(".xlsx"));
    }
    QCOMPARE(workbookSheets(site.file("Typen.xlsx")), QStringList{"Aggregatetypen mit Anzahl"});
    QCOMPARE(site.opened, QStringList{site.file("Typen.xlsx")});
    QVERIFY(site.messages.texts().isEmpty());
    // Asked again: the answer No keeps the file, Yes replaces it.
    FileAnswers again({site.file("Typen.xlsx"), site.file("Typen.xlsx")});
    // The answer has to be set before the call, because the question is asked inside it. After No
    // the number of opened files stays at 1, after Yes it rises to 2.
    site.messages.answerWith(MsgButton::No);
    dlg->AtpListeExportieren();
    QCOMPARE(site.opened.size(), 1);
    QCOMPARE(site.messages.messages.size(), 1);
    site.messages.answerWith(MsgButton::Yes);
    dlg->AtpListeExportieren();
    QCOMPARE(site.opened.size(), 2);
}

// Saves a selection in one dialog and loads it into a second one that starts from another item, so
// that whatever matches afterwards must come from the file.
void TestAgrExcelDlg::templateSavedAndLoaded()
{
    DialogSite site;
    QString saved;
    {
        auto dlg = site.dialog(100);
        dlg->WurzelnUebernehmen({200, 110});
        dlg->AlleAnwaehlenClick();
        dlg->CB1->setCurrentIndex(1);
        dlg->box(ExportBox::MsrNummer)->setChecked(false);
        dlg->box(ExportBox::Abteilung)->setChecked(false);
        FileAnswers answers({PfadDB + "/ProFiles/Lüftung"});
        dlg->VorlageSichernClick();
        QCOMPARE(answers.asked.first().filter, QString("Exportvorlagen|*.epv"));
        saved = PfadDB + "/ProFiles/Lüftung.epv";
        QCOMPARE(dlg->VorlageDatei, saved);
        QCOMPARE(dlg->windowTitle(), "Export ab Vorlage \"" + saved + "\"");
    }
    const auto lines = TextFile::readLines(saved, SettingsFileLimits);
    QVERIFY(lines);
    // The types are written in the order of the type list, "Straße" (8) before "Ventilator" (6).
    // "Gebäude" is missing because ticking everything leaves structure levels out.
    QCOMPARE(lines->mid(0, 6), (QStringList{"AGGR:200", "AGGR:110", "TECH:1", "ATP :-1", "ATP :8", "ATP :6"}));
    QVERIFY(!lines->contains("CHBO:13"));
    // Two roots, the output kind and three types make the 6 lines; the other 20 are the boxes.
    QCOMPARE(lines->size(), 6 + 20);

    // A structure level listed by hand in the file is ticked on load.
    QFile file(saved);
    QVERIFY(file.open(QIODevice::Append));
    file.write("ATP :5\r\n");
    file.close();
    auto other = site.dialog(121);
    // Unticked beforehand so that the check after loading proves the template ticks a box and does
    // not merely leave it alone.
    other->box(ExportBox::Bezeichnung)->setChecked(false);
    FileAnswers answers({saved});
    other->VorlageLadenClick();
    QCOMPARE(answers.asked.first().folder, PfadDB + "/ProFiles");
    QCOMPARE(other->roots(), (QList<int>{200, 110}));
    QCOMPARE(other->CB1->currentIndex(), 1);
    QCOMPARE(typeTexts(*other), (QStringList{" *ohne Typ", " Gebäude", " Straße", " Ventilator"}));
    // Row 1 is "Gebäude". No click could tick it, so its tick comes from the line added to the
    // file.
    for (int r = 0; r < 4; ++r)
        QVERIFY(other->SgAtp->isChecked(r, 0));
    QVERIFY(!other->box(ExportBox::MsrNummer)->isChecked());
    QVERIFY(other->box(ExportBox::Bezeichnung)->isChecked());
    // Not stored: it keeps the state it had.
    QVERIFY(other->box(ExportBox::Abteilung)->isChecked());
    QCOMPARE(other->VorlageDatei, saved);
    QCOMPARE(other->windowTitle(), "Export ab Vorlage \"" + saved + "\"");
    // New roots forget the template.
    other->WurzelnUebernehmen({100});
    QVERIFY(other->VorlageDatei.isEmpty());
}

void TestAgrExcelDlg::templateWithBadLineChangesNothing()
{
    DialogSite site;
    const QString file = PfadDB + "/ProFiles/kaputt.epv";
    QVERIFY(TextFile::writeWindows1252(file, {"AGGR:200", "TECH:1", "ATP :8", "CHBO:1x"}));
    auto dlg = site.dialog(110);
    FileAnswers answers({file});
    dlg->VorlageLadenClick();
    QCOMPARE(site.messages.messages.size(), 1);
    QVERIFY(site.messages.texts().first().contains("kaputt.epv"));
    QVERIFY(site.messages.texts().first().contains("Zeile 4"));
    QCOMPARE(dlg->roots(), QList<int>{110});
    QCOMPARE(dlg->CB1->currentIndex(), 0);
    QVERIFY(dlg->box(ExportBox::Bezeichnung)->isChecked());
    QVERIFY(dlg->VorlageDatei.isEmpty());
    QCOMPARE(dlg->windowTitle(), QString("Export von Aggregateinformationen"));
}

// The only root in the file does not exist in the register. The dialog then drops the rest of the
// template as well, output kind and ticks included, and shows no message.
void TestAgrExcelDlg::templateWithoutRootsChangesNothing()
{
    DialogSite site;
    const QString file = PfadDB + "/ProFiles/alt.epv";
    QVERIFY(TextFile::writeWindows1252(file, {"AGGR:4711", "TECH:1", "ATP :-1"}));
    auto dlg = site.dialog(110);
    FileAnswers answers({file});
    dlg->VorlageLadenClick();
    QVERIFY(site.messages.texts().isEmpty());
    QCOMPARE(dlg->roots(), QList<int>{110});
    QCOMPARE(dlg->CB1->currentIndex(), 0);
    QVERIFY(!dlg->SgAtp->isChecked(0, 0));
    QVERIFY(dlg->VorlageDatei.isEmpty());
}

// The name in VorlageDatei is set by hand as a marker: cancelling the picker must keep it, taking
// over new roots must clear it.
void TestAgrExcelDlg::pickerChoosesRoots()
{
    DialogSite site;
    auto dlg = site.dialog(110);
    dlg->VorlageDatei = "alt.epv";
    // "Abbrechen" leaves the roots as they were.
    QVERIFY(opens<TExcFilDlg>([&] { dlg->Button3Click(); }));
    QCOMPARE(dlg->roots(), QList<int>{110});
    QCOMPARE(dlg->VorlageDatei, QString("alt.epv"));
    // Set up before the click, because the picker runs modally and Button3Click returns only once
    // it is closed. The picker opens with 110 already chosen; 200 is added behind it.
    answerDialog<TExcFilDlg>([](TExcFilDlg &picker) {
        picker.tree()->setCurrentItem(nodeOf(picker, 200));
        picker.MnuSelectClick();
        picker.BtnOkClick();
    });
    dlg->Button3Click();
    QCOMPARE(dlg->roots(), (QList<int>{110, 200}));
    QVERIFY(dlg->VorlageDatei.isEmpty());
    QCOMPARE(dlg->SgAgr->rowCount(), 2);
    QCOMPARE(dlg->EdAnzahl->text(), QString("3"));
}

// Covers the picker for the root items. A chosen item has the root mark, items below it the branch
// mark, and OK hands back the ids with the root mark in LB0.
class TestExcFilDlg : public QObject
{
    Q_OBJECT
private slots:
    void siblingOrder_data();
    void siblingOrder();
    void opensOnADeepChosenItem();
    void ancestorTakesTheBranch();
    void childrenOfAChosenItemShowTheBranchMark();
    void popupEntries();
    void okFollowsTheRootMark();
    void nestedChosenRootsComeBackOnce();
};

// "abd" between "ABC" and "ABE" shows that case is ignored; by character codes it would come after
// both. In the manual order the first two entries have no position of their own, and only the last
// three are fixed.
void TestExcFilDlg::siblingOrder_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("alphabetical, case ignored") << false << QStringList{"ABC", "abd", "ABE", "Gebäude A", "Gebäude B"};
    QTest::newRow("manual, without a row first") << true << QStringList{"abd", "Gebäude B", "ABE", "ABC", "Gebäude A"};
}

void TestExcFilDlg::siblingOrder()
{
    QFETCH(bool, manual);
    QFETCH(QStringList, expected);
    ExportSite site;
    Db &db = site.db();
    db.exec("delete from AgrDaten where Agr_Id in (300, 301)");
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (401, 1, 'abd')");
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (402, 1, 'ABE')");
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (403, 1, 'ABC')");
    if (manual) {
        db.exec("update or insert into SysDaten (Sys_Id, Sys_ParWert) values (105, '1') matching (Sys_Id)");
        // The positions 1, 2 and 3 go to ABE, ABC and "Gebäude A", which is neither the order of
        // the names nor that of the ids.
        for (const auto &[id, pos] : {std::pair{402, 1}, std::pair{403, 2}, std::pair{100, 3}})
            db.exec("insert into IdxDaten (Idx_Id, Idx_AgrId, Idx_Pos) values (?, ?, ?)", {id, id, pos});
    }
    TExcFilDlg picker(db, {});
    QTreeWidgetItem *top = picker.tree()->topLevelItem(0);
    QStringList captions;
    for (int i = 0; i < top->childCount(); ++i)
        captions << top->child(i)->text(0);
    if (manual) {
        // Without a row: 401 and 200 in the order the database gives, both before the rest.
        QCOMPARE(captions.mid(2), expected.mid(2));
        QCOMPARE(QSet<QString>(captions.begin(), captions.begin() + 2), (QSet<QString>{"abd", "Gebäude B"}));
    } else {
        QCOMPARE(captions, expected);
    }
}

// Children are created on opening their parent, so the picker has to open 1, 100, 120 and 122 to
// reach 123 and mark it. Branches without a chosen item, such as 200, stay closed.
void TestExcFilDlg::opensOnADeepChosenItem()
{
    ExportSite site;
    TExcFilDlg picker(site.db(), {123});
    QCOMPARE(picker.windowTitle(), QString("Root-Aggregate zum Export wählen"));
    for (int id : {1, 100, 120, 122})
        QVERIFY(nodeOf(picker, id)->isExpanded());
    QTreeWidgetItem *chosen = nodeOf(picker, 123);
    QCOMPARE(TExcFilDlg::mark(chosen), TExcFilDlg::RootMark);
    QCOMPARE(picker.tree()->currentItem(), chosen);
    QVERIFY(!nodeOf(picker, 200)->isExpanded());
    QVERIFY(picker.BtnOk->isEnabled());
    picker.BtnOkClick();
    QCOMPARE(picker.LB0, QList<int>{123});
}

// Choosing 120 takes over 122, which was a root of its own: its mark changes to the branch mark
// and LB0 holds 120 alone. The neighbour 110 is not touched.
void TestExcFilDlg::ancestorTakesTheBranch()
{
    ExportSite site;
    TExcFilDlg picker(site.db(), {122});
    picker.tree()->setCurrentItem(nodeOf(picker, 120));
    picker.MnuSelectClick();
    QCOMPARE(TExcFilDlg::mark(nodeOf(picker, 120)), TExcFilDlg::RootMark);
    QCOMPARE(TExcFilDlg::mark(nodeOf(picker, 122)), TExcFilDlg::BranchMark);
    QCOMPARE(TExcFilDlg::mark(nodeOf(picker, 121)), TExcFilDlg::BranchMark);
    QCOMPARE(TExcFilDlg::mark(nodeOf(picker, 110)), TExcFilDlg::NoMark);
    picker.BtnOkClick();
    QCOMPARE(picker.LB0, QList<int>{120});
    QCOMPARE(picker.result(), int(QDialog::Accepted));
}

void TestExcFilDlg::childrenOfAChosenItemShowTheBranchMark()
{
    ExportSite site;
    TExcFilDlg picker(site.db(), {});
    nodeOf(picker, 100)->setExpanded(true);
    picker.tree()->setCurrentItem(nodeOf(picker, 110));
    picker.MnuSelectClick();
    // 110 has not been opened, so its children have no nodes yet. When they are created, they must
    // take the branch mark from the parent that was chosen before.
    QVERIFY(!nodeOf(picker, 111));
    nodeOf(picker, 110)->setExpanded(true);
    QCOMPARE(TExcFilDlg::mark(nodeOf(picker, 111)), TExcFilDlg::BranchMark);
    QCOMPARE(TExcFilDlg::mark(nodeOf(picker, 112)), TExcFilDlg::BranchMark);
    // Root and branch differ in the weight of the font; the test leaves open which of them is
    // bold.
    QVERIFY(nodeOf(picker, 111)->font(0).bold() != nodeOf(picker, 110)->font(0).bold());
}

// PopupMenu1Popup sets the entries for the current item and has to run after each change of it.
// Below a chosen item both are disabled, because that branch is already covered by its root. The
// chosen item itself keeps its entry for choosing.
void TestExcFilDlg::popupEntries()
{
    ExportSite site;
    TExcFilDlg picker(site.db(), {120});
    nodeOf(picker, 120)->setExpanded(true);
    picker.tree()->setCurrentItem(nodeOf(picker, 121));
    picker.PopupMenu1Popup();
    QVERIFY(!picker.MnuSelect->isEnabled());
    QVERIFY(!picker.MnuUnselect->isEnabled());
    // The top item can always be chosen, whatever the entries showed before.
    picker.tree()->setCurrentItem(picker.tree()->topLevelItem(0));
    picker.PopupMenu1Popup();
    QVERIFY(picker.MnuSelect->isEnabled());
    QVERIFY(picker.MnuUnselect->isEnabled());
    picker.tree()->setCurrentItem(nodeOf(picker, 120));
    picker.PopupMenu1Popup();
    QVERIFY(picker.MnuSelect->isEnabled());
}

// OK is enabled only while some item has the root mark. 4711 does not exist, and 300 cannot be
// reached from the top, so neither gets a node to mark.
void TestExcFilDlg::okFollowsTheRootMark()
{
    ExportSite site;
    {
        // None of the chosen items exists any more; the circle of parents hangs nothing.
        TExcFilDlg picker(site.db(), {4711, 300});
        QVERIFY(!picker.BtnOk->isEnabled());
    }
    TExcFilDlg picker(site.db(), {200});
    QVERIFY(picker.BtnOk->isEnabled());
    // Works on the current item, which is 200 because the picker opens on the chosen one.
    picker.MnuUnselectClick();
    QCOMPARE(TExcFilDlg::mark(nodeOf(picker, 200)), TExcFilDlg::NoMark);
    QVERIFY(!picker.BtnOk->isEnabled());
}

// 123 is named before its ancestor 100 and still drops to the branch mark, so the order of the ids
// passed in does not decide. The roots come back as 100 and 200.
void TestExcFilDlg::nestedChosenRootsComeBackOnce()
{
    ExportSite site;
    TExcFilDlg picker(site.db(), {123, 100, 200});
    QCOMPARE(TExcFilDlg::mark(nodeOf(picker, 123)), TExcFilDlg::BranchMark);
    picker.BtnOkClick();
    QCOMPARE(picker.LB0, (QList<int>{100, 200}));
}

// Checks the way from the equipment window into the export dialog, on the small register of Site
// and not on that of ExportSite.
class TestEquipmentWindowExport : public QObject
{
    Q_OBJECT
private slots:
    void opensTheExportOnTheSelectedItem();
};

void TestEquipmentWindowExport::opensTheExportOnTheSelectedItem()
{
    Site site;
    auto window = site.openWindow();
    window->GeheZu(11);
    QToolButton *button = window->BtnExport;
    QVERIFY(button && button->isEnabled());
    QCOMPARE(button->toolTip(), QString("Exportieren von Aggregatedaten"));
    QVERIFY(window->MnuAgrExport->isEnabled());
    QCOMPARE(window->MnuAgrExport->text(), QString("Aggregatedaten exportieren"));
    QList<int> roots;
    // The dialog is modal, so its roots are read in the callback while it is open. The selected
    // item 11 is the only root; its child 12 belongs to the branch and is not listed.
    QVERIFY(opens<TAgrExcelDlg>([&] { window->MnuAgrExport->trigger(); },
                                [&](TAgrExcelDlg &dialog) { roots = dialog.roots(); }));
    QCOMPARE(roots, QList<int>{11});
    // The dialog must be gone after closing and not stay behind as a child of the window, where
    // each further export would add another one.
    QVERIFY(!window->findChild<TAgrExcelDlg *>());
}

// Test classes have to be named here to be run. The moc file is included below because the classes
// with Q_OBJECT are declared in this source file and not in a header.
VEXA_TEST_MAIN(TestExportTree, TestAgrExport, TestExportTemplate, TestAgrExcelDlg, TestExcFilDlg, TestEquipmentWindowExport)

#include "tst_agrexport.moc"
