/*
 * Checks the listing of equipment by supplier at three levels: the queries and text rules in
 * EquipmentBySupplier, the window TAgrUbDlg that shows the result, and the printed pages.
 * SupplierSite fills a test database with a small tree of items and publishes its data module
 * through the global DM1, so the window tests build it first and let it outlive the window. Query
 * tests flatten lines with describe() and compare complete lists. Printing is joined by the global
 * list PrnLbDlg->LB0: the path from the window's print button leaves tilde-separated lines there,
 * and the two page tests fill it by hand, call AgrUbDrucken and measure the pages through pp().
 */
#include "AgrUbDialog.h"
#include "AllRights.h"
#include "DBVexaProf.h"
#include "EquipmentBySupplier.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "PageStore.h"
#include "PrintForms.h"
#include "PrnFrame.h"
#include "PrinterAgrUbDialog.h"
#include "PrnStandard.h"
#include "StatementPlans.h"
#include "SupplierPrintouts.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QApplication>
#include <QComboBox>
#include <QSet>
#include <QTimer>

namespace {

// Suppliers 11 "Muster AG" (8000 Zürich), 12 "Alpha GmbH" (3000 Bern) and 13 "Leer AG"
// (no items). Types 501 "Pumpe", 502 "Gebäude" (structure level), 503 "Antrieb". Items:
//   100 Halle (Gebäude, supplier 11) under 1
//   101 Anlage A (Antrieb) under 100, with child 102
//   102 Motor (Pumpe, supplier 11, MSR "M2") under 101
//   103 Pumpe P (Pumpe, supplier 11, MSR "M1") under 100 -> its superior is hidden behind the level: none
//   104 Kessel (Antrieb, supplier 12, MSR "K1") under 101
//   105 Ohne (Pumpe, no supplier, MSR "O1") under 101
//   106 Typlos (no type, supplier 12)
class SupplierSite
{
public:
    // The data module is built from testDb.settings(), so testDb must stay declared before dm.
    // Members are destroyed in reverse, which also lets the module go before its database.
    SupplierSite() : dm(std::make_unique<TDM1>(testDb.settings()))
    {
        // DM1 is a plain global pointer and owns nothing; the unique_ptr keeps the module alive.
        DM1 = dm.get();
        Db &d = db();
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort) values (11, 'Muster AG', '8000', 'Zürich')");
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort) values (12, 'Alpha GmbH', '3000', 'Bern')");
        // Has no items on purpose: it must not be offered as a choice, yet loading its id has to
        // give an empty list.
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort) values (13, 'Leer AG', '1000', 'Genf')");
        // Atp_Ebene stays unset here and is 0 for Antrieb; both must count as ordinary types, and
        // only 1 marks a structure level.
        d.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (501, 'Pumpe', 2)");
        d.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (502, 'Gebäude', 1)");
        d.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (503, 'Antrieb', 0)");
        item(100, 1, "Halle", 502, 11, "H1");
        item(101, 100, "Anlage A", 503, {}, "A1");
        item(102, 101, "Motor", 501, 11, "M2");
        item(103, 100, "Pumpe P", 501, 11, "M1");
        item(104, 101, "Kessel", 503, 12, "K1");
        item(105, 101, "Ohne", 501, {}, "O1");
        // Counts towards Alpha GmbH's number of items but appears in no expected listing, because
        // it has no type.
        item(106, 101, "Typlos", {}, 12, "T1");
    }
    ~SupplierSite()
    {
        // The body runs before the members are destroyed, so the global is cleared while the
        // module still exists and never points at a dead one.
        DM1 = nullptr;
    }
    SupplierSite(const SupplierSite &) = delete;
    SupplierSite &operator=(const SupplierSite &) = delete;

    Db &db() { return dm->db(); }
    // An empty {} for type or supplier is an invalid QVariant and is meant to store null, which is
    // how items without a type or supplier are made. The MSR number goes into Agr_BenAdr.
    void item(int id, int parent, const QString &name, const QVariant &type, const QVariant &supplier, const QString &msr)
    {
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId, Agr_KonId, Agr_BenAdr) "
                  "values (?, ?, ?, ?, ?, ?)",
                  {id, parent, name, type, supplier, msr});
    }

    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    MessageRecorder messages;

private:
    AllRights m_rights;
};

// Each line as one text: "H:heading", "-" for a separator, "name|type|msr|superior" for an item.
QStringList describe(const QList<SupplierListLine> &lines)
{
    // The name comes before the type here, while printLine() puts the type first, so expected
    // texts of the two cannot be swapped.
    QStringList out;
    for (const SupplierListLine &l : lines) {
        if (l.kind == SupplierListLine::Heading)
            out << "H:" + l.heading;
        else if (l.kind == SupplierListLine::Separator)
            out << "-";
        else
            out << l.bezeichnung + "|" + l.typ + "|" + l.msr + "|" + l.uebergeordnet;
    }
    return out;
}

// Returns null when the text is missing and logs which text it was, since a failed QVERIFY on the
// pointer would not tell. Callers have to check before they use the result.
const PageItem *textOn(const Page &page, const QString &text)
{
    const PageItem *item = page.findText(text);
    if (!item)
        qWarning() << "missing on the page:" << text;
    return item;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot ending in _data is not a test
// itself: it fills the rows for the slot of the same name, which then runs once per row. Tests
// that need database rows build their own SupplierSite, so changes one test makes to its items
// stay out of the next.
class TestAgrUb : public QObject
{
    Q_OBJECT

private slots:
    void countsEverySupplierItemWithTypeOrWithout();
    void listsByChoice_data();
    void listsByChoice();
    void sortsByType();
    void portionsMakeTheWholeList_data();
    void portionsMakeTheWholeList();
    void windowTakesTheRestBeforeItNeedsEveryLine();
    void superiorItem_data();
    void superiorItem();
    void captionOfChoice_data();
    void captionOfChoice();
    void windowFallsBackWhenChosenSupplierLosesItems();
    void emptySiteKeepsOneEmptyRow();
    void printLine_data();
    void printLine();
    void columnWidths_data();
    void columnWidths();
    void printHandsOverTheList_data();
    void printHandsOverTheList();
    void printSpacesSupplierHeadings();
    void printBreaksBeforeTheBottom();
};

void TestAgrUb::countsEverySupplierItemWithTypeOrWithout()
{
    SupplierSite site;
    QStringList texts;
    QList<int> ids;
    for (const SupplierChoice &c : EquipmentBySupplier(site.db()).choices()) {
        texts << c.text;
        ids << c.id;
    }
    // Three fixed choices come first, then suppliers by name with their item counts. Alpha GmbH
    // has 2 (104 and the typeless 106), Muster AG 3 (100, 102, 103); Leer AG has none and is left
    // out.
    QCOMPARE(texts, QStringList({"alle Aggregate", "Alle Aggr. mit Lieferant", "Alle Aggr. ohne Lieferant",
                                 "Alpha GmbH (2)", "Muster AG (3)"}));
    // The fixed choices use ids that are not supplier ids: -2 for all items, -1 for those with a
    // supplier, 0 for those without. Alpha's 12 before 11 shows that the name decides the order,
    // not the id.
    QCOMPARE(ids, QList<int>({-2, -1, 0, 12, 11}));
}

void TestAgrUb::listsByChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("expected");
    // Only one item although the choice counts two: Typlos is dropped for its missing type.
    const QStringList alpha{"H:Alpha GmbH // 3000 Bern", "Kessel|Antrieb|K1|Anlage A"};
    // Ordered by MSR number: H1, M1, M2. Halle is listed under its supplier here even though it is
    // a structure level.
    const QStringList muster{"H:Muster AG // 8000 Zürich", "Halle|Gebäude|H1|", "Pumpe P|Pumpe|M1|",
                             "Motor|Pumpe|M2|Anlage A"};
    // Anlage A has children, so its superior column is empty; Ohne, which sits below it, names it.
    const QStringList ohne{"H:kein Lieferant parametriert", "Anlage A|Antrieb|A1|", "Ohne|Pumpe|O1|Anlage A"};
    QTest::newRow("alle Aggregate") << -2 << (alpha + QStringList{"-"} + muster + QStringList{"-"} + ohne);
    QTest::newRow("mit Lieferant") << -1 << (alpha + QStringList{"-"} + muster);
    QTest::newRow("ohne Lieferant") << 0 << ohne;
    // The structure-level item "Halle" stays out of a single supplier's listing.
    QTest::newRow("Muster AG") << 11 << QStringList{"Pumpe P|Pumpe|M1|", "Motor|Pumpe|M2|Anlage A"};
    QTest::newRow("Leer AG") << 13 << QStringList{};
}

void TestAgrUb::listsByChoice()
{
    QFETCH(int, choice);
    QFETCH(QStringList, expected);
    SupplierSite site;
    QCOMPARE(describe(EquipmentBySupplier(site.db()).load(choice, EquipmentBySupplier::ByMsr)), expected);
}

void TestAgrUb::sortsByType()
{
    SupplierSite site;
    EquipmentBySupplier data(site.db());
    // Both items are of type Pumpe, so the order within one type shows: Motor comes before Pumpe
    // P, the reverse of their MSR numbers M2 and M1.
    QCOMPARE(describe(data.load(11, EquipmentBySupplier::ByType)),
             QStringList({"Motor|Pumpe|M2|Anlage A", "Pumpe P|Pumpe|M1|"}));
    QCOMPARE(describe(data.load(11, EquipmentBySupplier::ByMsr)),
             QStringList({"Pumpe P|Pumpe|M1|", "Motor|Pumpe|M2|Anlage A"}));
}

void TestAgrUb::portionsMakeTheWholeList_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("suppliers");
    QTest::addColumn<int>("firstItems");
    // Alpha GmbH has four items (two of them MSR "K1"), Muster AG four.
    for (int choice : {-2, -1})
        for (int sort : {int(EquipmentBySupplier::ByMsr), int(EquipmentBySupplier::ByType)}) {
            const bool msr = sort == EquipmentBySupplier::ByMsr;
            const QByteArray name = QByteArray::number(choice) + (msr ? " MSR" : " Typ");
            // By type each supplier comes whole.
            QTest::newRow(name + ", one MSR number of the first supplier") << choice << sort << 1 << 1 << (msr ? 2 : 4);
            // The requested number is a guide and no exact size: asking for 3 gives 2 by MSR and 4
            // by type.
            QTest::newRow(name + ", inside the first supplier") << choice << sort << 3 << 1 << (msr ? 2 : 4);
            QTest::newRow(name + ", inside the second supplier") << choice << sort << 5 << 2 << (msr ? 5 : 8);
            // Eight is 4 + 4, the items that have a supplier. For choice -2 the group without a
            // supplier is still to come, so rest() has to add it even when more items were asked
            // for than exist.
            QTest::newRow(name + ", more than there are") << choice << sort << 100 << 2 << 8;
        }
}

// The first portion reads its superior items through the branches above its items alone, the
// rest through the whole tree: together they are the list read whole.
void TestAgrUb::portionsMakeTheWholeList()
{
    QFETCH(int, choice);
    QFETCH(int, sort);
    QFETCH(int, items);
    QFETCH(int, suppliers);
    QFETCH(int, firstItems);
    SupplierSite site;
    // A superior item behind two structure levels, and a cycle of levels with no superior item.
    site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (504, 'Etage', 1)");
    site.item(110, 101, "Etage 1", 504, {}, "E1");
    site.item(112, 110, "Etage 2", 504, {}, "E2");
    // Parent chain 111 -> 112 -> 110 -> 101: both Etage nodes are levels and are skipped, so the
    // superior item is Anlage A.
    site.item(111, 112, "Lüfter", 501, 12, "L1");
    site.item(120, 121, "Ring A", 504, {}, "R1");
    site.item(121, 120, "Ring B", 504, {}, "R2");
    // Parent chain 122 -> 121 -> 120 -> 121 never leaves the levels; the search has to end there
    // with no superior item instead of looping.
    site.item(122, 121, "Im Ring", 501, 12, "K1");
    // Vater sits below Anlage A but has a child itself, so its own superior stays empty, while
    // Sohn shows Vater. The first portion must find out about such children without reading the
    // whole tree.
    site.item(123, 101, "Vater", 503, 11, "V1");
    site.item(124, 123, "Sohn", 501, 12, "S1");
    EquipmentBySupplier data(site.db());
    const auto order = EquipmentBySupplier::Sort(sort);
    // Read after the inserts above, because first() works from these choices and would otherwise
    // get outdated suppliers and counts.
    const QList<SupplierChoice> choices = data.choices();
    EquipmentBySupplier::FirstPortion first;
    // The first items come through the index, without walking every item.
    QCOMPARE(statementsReadingWhole(site.db(), "AGRDATEN", [&] { first = data.first(choice, order, choices, items); }),
             QStringList());
    QCOMPARE(first.suppliers.size(), suppliers);
    QCOMPARE(first.items.size(), firstItems);
    const QStringList whole = describe(data.load(choice, order));
    QVERIFY(whole.contains("Lüfter|Pumpe|L1|Anlage A"));
    // Comparing the joined text also checks the seam: no item may be lost or doubled, and headings
    // and separators must appear just as in the list read at once.
    QCOMPARE(describe(first.lines) + describe(data.rest(choice, order, first)), whole);
}

void TestAgrUb::windowTakesTheRestBeforeItNeedsEveryLine()
{
    SupplierSite site;
    // The window is handed over while its reading is still under way, so the checks below see the
    // state before the item counts have arrived.
    auto window = openModuleWindowWhileReading<TAgrUbDlg>(15);
    // The suppliers are offered at once, their numbers of items follow.
    QCOMPARE(window->CB0->itemText(3), QString("Alpha GmbH"));
    window->CB0->setCurrentIndex(0);
    // The rows arrive through the event loop, so this keeps processing events until the first ones
    // are there or the time runs out.
    QTRY_VERIFY(window->Sg1->rowCount() > 0);
    QCOMPARE(window->Sg1->text(0, TAgrUbDlg::ColTyp), QString("Alpha GmbH // 3000 Bern"));
    // Whatever needs every line (sorting, searching, printing, the export) waits for the rest.
    window->Sg1->readAll();
    // Read separately as the yardstick: 2 lines for Alpha, 4 for Muster and 3 for the group
    // without a supplier, with 2 separators, make 11 rows. The last is Ohne, as O1 sorts after A1.
    const QList<SupplierListLine> whole = EquipmentBySupplier(site.db()).load(-2, EquipmentBySupplier::ByMsr);
    QCOMPARE(window->Sg1->rowCount(), int(whole.size()));
    QCOMPARE(window->Sg1->text(int(whole.size()) - 1, TAgrUbDlg::ColBez), QString("Ohne"));
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(window->CB0->itemText(3), QString("Alpha GmbH (2)"));
}

void TestAgrUb::superiorItem_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("parent plain") << 3 << "Zwei";
    // Item 2 has the ordinary parent 1, yet gives nothing: an item with children of its own shows
    // no superior.
    QTest::newRow("item with children") << 2 << "";
    QTest::newRow("through two levels") << 6 << "Eins";
    QTest::newRow("missing parent") << 7 << "";
    QTest::newRow("cycle of levels") << 8 << "";
    // 11 -> 12 (level) -> 0: the only ancestor is a level and the chain then ends at the root.
    QTest::newRow("only levels up to root") << 11 << "";
}

void TestAgrUb::superiorItem()
{
    QFETCH(int, item);
    QFETCH(QString, expected);
    using Node = EquipmentBySupplier::TreeNode;
    // 1 Eins <- 4 (level) <- 5 (level) <- 6; 1 <- 2 Zwei <- 3; 7 -> 99 missing;
    // 8 -> 9 (level) -> 10 (level) -> 9; 11 -> 12 (level) -> 0.
    const EquipmentBySupplier::Tree tree{
        {1, Node{"Eins", 0, false}},   {2, Node{"Zwei", 1, false}},  {3, Node{"Drei", 2, false}},
        {4, Node{"Ebene4", 1, true}},  {5, Node{"Ebene5", 4, true}}, {6, Node{"Sechs", 5, false}},
        {7, Node{"Sieben", 99, false}}, {8, Node{"Acht", 9, false}},  {9, Node{"Ebene9", 10, true}},
        {10, Node{"Ebene10", 9, true}}, {11, Node{"Elf", 12, false}}, {12, Node{"Ebene12", 0, true}}};
    // Holds each id that occurs as a parent, which tells superiorItem() whether an item has
    // children. The ids 0 and 99 get in as well, although no node carries them.
    QSet<int> parents;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it)
        parents.insert(it->parentId);
    QCOMPARE(EquipmentBySupplier::superiorItem(tree, parents, item), expected);
}

void TestAgrUb::captionOfChoice_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // The index is the position in the choice box, not a supplier id. Positions 0 to 2 have fixed
    // wording; from the supplier position 3 the given text is used, item count included.
    QTest::newRow("0") << 0 << "Aggregateübersicht sortiert nach Lieferanten (alle Aggregate / alle Lieferanten)";
    QTest::newRow("1") << 1
                       << "Aggregateübersicht sortiert nach Lieferanten (alle Aggregate / alle bekannten Lieferanten)";
    QTest::newRow("2") << 2
                       << "Aggregateübersicht sortiert nach Lieferanten (alle Aggregate ohne zugeordneten Lieferanten)";
    QTest::newRow("3") << 3 << "Aggregateübersicht des Lieferanten: Muster AG (12)";
}

void TestAgrUb::captionOfChoice()
{
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(EquipmentBySupplier::caption(index, "Muster AG (12)"), expected);
}

void TestAgrUb::windowFallsBackWhenChosenSupplierLosesItems()
{
    SupplierSite site;
    auto window = openModuleWindow<TAgrUbDlg>(15);
    QCOMPARE(window->CB0->currentText(), QString("Alle Aggr. mit Lieferant"));
    QCOMPARE(window->Sg1->text(0, TAgrUbDlg::ColTyp), QString("Alpha GmbH // 3000 Bern"));
    QCOMPARE(window->Sg1->text(0, TAgrUbDlg::ColKind), QString("S"));
    window->CB0->setCurrentIndex(window->CB0->findText("Alpha GmbH (2)"));
    // The title follows the choice at once, while the rows are only compared after the background
    // reads have ended.
    QCOMPARE(window->windowTitle(), QString("Aggregateübersicht des Lieferanten: Alpha GmbH (2)"));
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(window->Sg1->text(0, TAgrUbDlg::ColBez), QString("Kessel"));

    // Leaving and re-entering the window reads the choices again; with unchanged data the selected
    // supplier has to survive that.
    window->FormDeactivate();
    window->FormActivate();
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(window->CB0->currentText(), QString("Alpha GmbH (2)"));

    // Both items must lose the supplier. Typlos (106) is never listed but is counted, so changing
    // Kessel alone would leave Alpha GmbH among the choices with one item.
    site.db().exec("update AgrDaten set Agr_KonId = null where Agr_Id in (104, 106)");
    window->FormDeactivate();
    window->FormActivate();
    QCOMPARE(window->CB0->currentText(), QString("Alle Aggr. mit Lieferant"));
    // With Alpha gone the window returns to the choice it opened with, items with a supplier, and
    // Muster AG becomes the first heading.
    QCOMPARE(window->choiceId(), -1);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(window->Sg1->text(0, TAgrUbDlg::ColTyp), QString("Muster AG // 8000 Zürich"));
}

void TestAgrUb::emptySiteKeepsOneEmptyRow()
{
    SupplierSite site;
    // Removes the items the fixture added and spares id 1, the parent of Halle.
    site.db().exec("delete from AgrDaten where Agr_Id > 1");
    auto window = openModuleWindow<TAgrUbDlg>(15);
    // The empty list still leaves one row in the grid, so a row count of 1 does not prove that
    // there is an item; the text has to be looked at.
    QCOMPARE(window->Sg1->rowCount(), 1);
    QCOMPARE(window->Sg1->text(0, TAgrUbDlg::ColTyp), QString());
}

void TestAgrUb::printLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    // A print line has eight fields split by seven tildes: heading, type, name, MSR number,
    // superior item, two empty ones, and S for a heading.
    QTest::newRow("heading") << int(SupplierListLine::Heading) << "Muster AG // 8000 Zürich~~~~~~~S";
    QTest::newRow("item") << int(SupplierListLine::Item) << "~Pumpe~Motor~M2~Anlage A~~~";
    QTest::newRow("separator") << int(SupplierListLine::Separator) << "~~~~~~~";
}

void TestAgrUb::printLine()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    // Type, name and the rest are filled for every kind, so the heading and separator rows also
    // prove that printLine() ignores them there.
    const SupplierListLine line{SupplierListLine::Kind(kind), kind == SupplierListLine::Heading ? "Muster AG // 8000 Zürich" : "",
                                2, "Pumpe", "Motor", "M2", "Anlage A"};
    QCOMPARE(EquipmentBySupplier::printLine(line), expected);
}

void TestAgrUb::columnWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");
    // Fitted 100, 200, 100, 100 beside an icon column of 45.
    QTest::newRow("twice the room") << 1045 << QList<int>{45, 200, 400, 200, 200, 0, 0, 0, 0};
    QTest::newRow("truncated shares") << 545 << QList<int>{45, 100, 200, 100, 100, 0, 0, 0, 0};
    // Room is 211 - 45 = 166, a factor of 0.332: 33.2, 66.4 and 33.2 are cut to 33, 66 and 33, and
    // the last column gets the remaining 34.
    QTest::newRow("third of the room") << 211 << QList<int>{45, 33, 66, 33, 34, 0, 0, 0, 0};
    QTest::newRow("superior item at least 10") << 60 << QList<int>{45, 3, 6, 3, 8, 0, 0, 0, 0};
}

void TestAgrUb::columnWidths()
{
    QFETCH(int, width);
    QFETCH(QList<int>, expected);
    QCOMPARE(EquipmentBySupplier::columnWidths(width, 45, {100, 200, 100, 100}), expected);
}

void TestAgrUb::printHandsOverTheList_data()
{
    QTest::addColumn<bool>("whileReading");
    QTest::newRow("filled") << false;
    // Asked for before the window has any line, the printout waits for every one.
    QTest::newRow("while the list is read") << true;
}

void TestAgrUb::printHandsOverTheList()
{
    QFETCH(bool, whileReading);
    SupplierSite site;
    PrintForms forms;
    auto window = whileReading ? openModuleWindowWhileReading<TAgrUbDlg>(15) : openModuleWindow<TAgrUbDlg>(15);
    // Carried out of the nested lambdas and compared at the end: a QCOMPARE failing inside a
    // lambda leaves only that lambda, and an empty title shows that the preview never opened.
    QString previewTitle;
    QVERIFY(opens<TPrinterAgrUbDlg>([&] { window->BtnDrucken->trigger(); }, [&](TPrinterAgrUbDlg &dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Aggregateübersicht sortiert nach Liferanten drucken"));
        QCOMPARE(dialog.PrnAuswahl1->settingsKey(), QString("AgrUBDlg"));
        QCOMPARE(dialog.Titel, window->windowTitle());
        opens<TPrnPrevDlg>([&] { dialog.BtnVorschauClick(); },
                           [&](TPrnPrevDlg &preview) { previewTitle = preview.windowTitle(); });
    }));
    QCOMPARE(previewTitle, QString("Druckvorschau Aggregateliste sortiert nach Lieferanten"));
    // The window opens on items with a supplier, so the group without one is missing. The list
    // must be the same in both rows, also when printing was asked for during reading.
    QCOMPARE(PrnLbDlg->LB0, QStringList({"Alpha GmbH // 3000 Bern~~~~~~~S", "~Antrieb~Kessel~K1~Anlage A~~~",
                                         "~~~~~~~", "Muster AG // 8000 Zürich~~~~~~~S", "~Gebäude~Halle~H1~~~~",
                                         "~Pumpe~Pumpe P~M1~~~~", "~Pumpe~Motor~M2~Anlage A~~~"}));
}

// A heading gets 3.5 mm more room above it, except on the list's first line.
void TestAgrUb::printSpacesSupplierHeadings()
{
    PrintForms forms;
    PrnLbDlg->LB0 = {"Alpha GmbH // 3000 Bern~~~~~~~S", "~Antrieb~Kessel~K1~Anlage A~~~", "~~~~~~~",
                     "Muster AG // 8000 Zürich~~~~~~~S", "~Pumpe~Motor~M2~~~~"};
    AgrUbDrucken("Aggregateübersicht sortiert nach Lieferanten (alle Aggregate / alle bekannten Lieferanten)");
    QCOMPARE(pp().title(), QString("Aggregateliste Drucken"));
    const Page &page = pp().page(1);
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    QVERIFY(textOn(page, "Aggregateübersicht sortiert nach Lieferanten (alle Aggregate / alle bekannten Lieferanten)"));
    const PageItem *alpha = textOn(page, "Alpha GmbH // 3000 Bern");
    const PageItem *kessel = textOn(page, "Kessel");
    const PageItem *muster = textOn(page, "Muster AG // 8000 Zürich");
    const PageItem *motor = textOn(page, "Motor");
    QVERIFY(alpha && kessel && muster && motor);
    QVERIFY(alpha->font.style & fsBold);
    QCOMPARE(alpha->x, PrnLinks);
    // Positions are in tenths of a millimetre, so the name column starts 74 mm right of the
    // margin. Headings start at the margin itself, and a column title shares its x with the values
    // below it.
    QCOMPARE(kessel->x, PrnLinks + 740);
    QCOMPARE(textOn(page, "Antrieb")->x, PrnLinks + 120);
    QCOMPARE(textOn(page, "Anlage A")->x, PrnLinks + 1980);
    QCOMPARE(textOn(page, "Übergeordnetes Aggregat")->x, PrnLinks + 1980);
    // The step from a heading to its first item is 95, wider than the 45 from one list line to the
    // next.
    QCOMPARE(kessel->rect.top() - alpha->rect.top(), 95);
    // Kessel, the separator line, then 3.5 mm and the heading.
    QCOMPARE(muster->rect.top() - kessel->rect.top(), 45 + 45 + 35);
    QCOMPARE(motor->rect.top() - muster->rect.top(), 95);
}

void TestAgrUb::printBreaksBeforeTheBottom()
{
    PrintForms forms;
    QStringList lines;
    // Numbers are padded to three digits, and the prefix "Item " separates these lines from titles
    // and column headings on the page.
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("~Pumpe~Item %1~M~~~~").arg(i, 3, 10, QChar('0'));
    PrnLbDlg->LB0 = lines;
    AgrUbDrucken("Titel");
    QVERIFY(pp().TotalPages() >= 2);
    // Looks for the lowest item on page 1 and the highest on page 2 by position, so the order in
    // which texts() returns them does not matter.
    int last = -1;
    for (const PageItem *item : pp().page(1).texts())
        if (item->text.startsWith("Item "))
            last = std::max(last, item->rect.top());
    const PageItem *next = nullptr;
    for (const PageItem *item : pp().page(2).texts())
        if (item->text.startsWith("Item ") && (!next || item->rect.top() < next->rect.top()))
            next = item;
    QVERIFY(next);
    // The last line on the first page fitted; the next one would have reached the bottom.
    QVERIFY(last + 200 <= PrnUnten);
    // Lines are 45 apart and a line needs 200 units above PrnUnten. Together with the check
    // before, this pins the break to one line: neither too late nor a line too early.
    QVERIFY(last + 45 + 200 > PrnUnten);
    QCOMPARE(next->rect.top(), 660);
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it, at the
// end.
VEXA_TEST_MAIN(TestAgrUb)

#include "tst_agrub.moc"
