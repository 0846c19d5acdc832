/*
 * Checks the equipment list: how its rows are read and computed, how the type and text filters
 * narrow them, how the column layout is stored, how the list is exported and how the window fills
 * in two steps. ListSite writes a small fixed register into the test database and sets the
 * globals, so it has to exist before a list or a window is created. The helpers turn rows into
 * strings, so that one comparison covers content and order together. Some tests call EquipmentList
 * directly, the others open TAgrUbsDlg. The window reads in the background, so a test waits for
 * that read to end, unless it is about the time in between.
 */
#include "AgrUbsDialog.h"
#include "DBVexaProf.h"
#include "EquipmentList.h"
#include "GridWidths.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "ModuleSite.h"
#include "ModuleWindowOpener.h"
#include "ProfileFile.h"
#include "SaveDialog.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "XlsxReader.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Types 801 "Pumpe", 802 "Motor", 803 "Leer" (no items); article 901 ("ART-901"); cost
// centre 1 "4711 Haustechnik". Items under root 100 "Anlage" (Motor, cost centre 1, life
// span 12, price 12000, own order number "EIGEN-100"):
//   101 "Pumpe ab" (Pumpe, article 901)  102 "Pumpe cd" (Pumpe, article 0)
//   103 "Antrieb" (Motor, article 999 that does not exist)  104 "Typlos" (no type)
class ListSite : public ModuleSite
{
public:
    // Row 100 leaves Agr_ArtId out, which makes it the item without any article link. Items 101 to
    // 103 cover the other three states of the link: an existing article, 0, and an id with no
    // article behind it.
    ListSite()
    {
        PfadEigeneDaten = folder();
        // layout() filters on this same user id, so the two have to change together.
        AktBenId = 77;
        Db &d = db();
        // The template's own root item would only be one more row to count.
        d.exec("delete from AgrDaten");
        d.exec("insert into KstDaten (Kst_Id, Kst_Nummer, Kst_Name) values (1, '4711', 'Haustechnik')");
        // Only this type gets an icon; typeChoicesAndFilter() expects the 5 on the rows of type
        // 801.
        d.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (801, 'Pumpe', 5)");
        d.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (802, 'Motor')");
        d.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (803, 'Leer')");
        d.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_BstNummer) values (901, 'Laufrad', 'ART-901')");
        d.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId, Agr_KstId, Agr_LDauer, "
               "Agr_Preis, Agr_IBSDatum, Agr_BstNummer, Agr_BenAdr) "
               "values (100, -1, 'Anlage', 802, 1, 12, 12000, '2024-05-06', 'EIGEN-100', 'A-1')");
        item(101, "Pumpe ab", 801, 901);
        item(102, "Pumpe cd", 801, 0);
        item(103, "Antrieb", 802, 999);
        item(104, "Typlos", {}, {});
    }
    // Type and article are variants so that an empty one can be passed for an item that has none.
    // The own order number is derived from the id, for example "EIGEN-102", which lets a test tell
    // it from an article's number.
    void item(int id, const QString &name, const QVariant &type, const QVariant &artId)
    {
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId, Agr_ArtId, Agr_BstNummer) "
                  "values (?, 100, ?, ?, ?, ?)",
                  {id, name, type, artId, "EIGEN-" + QString::number(id)});
    }
    // The user's layout rows as "position:number:width".
    QStringList layout()
    {
        // Sorting by position makes the result comparable as a whole list. A row at position 2 for
        // catalogue entry 2 with width 150 reads "2:2:150".
        QStringList out;
        for (const DbRow &r : db().rows("select Tab_FeldPos, Tab_TaiFeldNr, Tab_FeldBreite from TabDaten "
                                        "where Tab_BenId = 77 and Tab_Bereich = 'AGR' and Tab_Typ = 0 "
                                        "order by Tab_FeldPos"))
            out << QString("%1:%2:%3").arg(r.at(0).toInt()).arg(r.at(1).toInt()).arg(r.at(2).toInt());
        return out;
    }
};

// The value of one key for each item, by item name.
QHash<QString, QString> column(EquipmentList &list, const QString &key)
{
    // Two items of the same name would overwrite each other here, so this fits the five distinct
    // names of ListSite but not the names mixedNames() adds. Type 803 can be left out of the load
    // because no item has it.
    QHash<QString, QString> out;
    for (const EquipmentListRow &r : list.load({"AGR_BEZEICHNUNG", key}, {0, 801, 802}))
        out.insert(r.values.value(0), r.values.value(1));
    return out;
}

// Items whose names sort otherwise by code point than without regard to case: mixed case,
// umlauts and ß beside their base letters, a name sharing its key with others, punctuation,
// an empty name and none at all; `accent` adds one that the name index compares otherwise.
void mixedNames(ListSite &site, int count, bool accent)
{
    // Item i takes stem i % 11 and the number i % 7, so a full name first repeats after 77 items:
    // 0 and 77 are both "Ölpumpe 0". With 60 items no spelling occurs twice, with more than 77
    // some do.
    const QStringList stems{"Ölpumpe", "olpumpe", "Abluft", "abluft", "Zuluft", "Übergabe", "Straße",
                            "Strasse", "_Reserve", "ecke", "Pumpe"};
    site.db().transaction([&](Tx &tx) {
        const auto item = [&tx](int id, const QVariant &name, int type) {
            tx.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId) values (?, 100, ?, ?)",
                    {id, name, type});
        };
        // The ids start at 1000 and the special names at 2000, so count must not exceed 1000.
        // Every third item, beginning with the first, is a Motor: 20 of 60.
        for (int i = 0; i < count; ++i)
            item(1000 + i, stems[i % stems.size()] + ' ' + QString::number(i % 7), i % 3 ? 801 : 802);
        // An empty text and a null are different values in the database, and both must find a
        // place in the order.
        item(2000, QString(""), 801);
        item(2001, QVariant(), 801);
        if (accent)
            item(2002, QString("Éclair"), 801);
    });
}

// The rows of the list as the grid orders them first: by its first column, then its second.
QStringList inGridOrder(const QList<EquipmentListRow> &list)
{
    // The cells are a blank for the grid's type column, the two loaded values and the id. The
    // blank keeps the column numbers equal to those of the window's grid, and the id tells items
    // of the same name apart in the result.
    QList<GridRow> rows;
    for (const EquipmentListRow &r : list)
        rows << GridRow{QVariant(), r.values.value(0), r.values.value(1), r.id};
    // There is one column description for each of the four cells; a further cell needs a further
    // column here.
    QList<GridColumn> columns(4);
    for (GridColumn &c : columns)
        c.sort = SortStyle::Text;
    ListGridModel::sortRows(rows, columns, {{1, Qt::AscendingOrder}, {2, Qt::AscendingOrder}}, FmtSettings);
    QStringList out;
    for (const GridRow &r : rows)
        out << r.cells.value(1).toString() + '|' + r.cells.value(2).toString() + '|' + r.cells.value(3).toString();
    return out;
}

// What the grid shows in its first columns, row by row.
QStringList gridTexts(ListGrid &grid)
{
    // Column 0 is left out because it belongs to the type and not to the loaded texts. The format
    // "name|second value" has to stay the one that windowShowsFirstRowsThenWhole() builds for its
    // expected rows.
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out << grid.text(r, 1) + '|' + grid.text(r, 2);
    return out;
}

} // namespace

// Each test builds its own ListSite, so none depends on rows or layouts left by another. Qt Test
// pairs a slot with its table by name: computedValues_data() feeds computedValues().
class TestEquipmentList : public QObject
{
    Q_OBJECT
private slots:
    void computedValues_data();
    void computedValues();
    void unknownKeyStaysEmpty();
    void typeChoicesAndFilter();
    void filterLines();
    void alignedWidths_data();
    void alignedWidths();
    void defaultLayout();
    void captionCountsShownRows();
    void typeChecklistStaysOpenAndRefillsWithItsTicks();
    void textFilter();
    void columnWidths();
    void alignToPage();
    void typeFileWrittenOnClose();
    void exportSheet();
    void layoutWritesAreWhole();
    void firstRowsThenRest_data();
    void firstRowsThenRest();
    void windowShowsFirstRowsThenWhole();
    void exportSortAndFilterWaitForTheRest();
};

void TestEquipmentList::computedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    // Number and name of the cost centre are separate fields in the table and arrive in the list
    // as one text with a space between them.
    QTest::newRow("cost centre") << "KOSTENSTELLE" << "Anlage" << "4711 Haustechnik";
    QTest::newRow("no cost centre") << "KOSTENSTELLE" << "Typlos" << "";
    QTest::newRow("parent") << "VATEROBJEKT" << "Antrieb" << "Anlage";
    QTest::newRow("root") << "VATEROBJEKT" << "Anlage" << "";
    QTest::newRow("life span") << "AGR_LDAUER" << "Anlage" << "12";
    QTest::newRow("no life span") << "AGR_LDAUER" << "Typlos" << "";
    // The blank at the end belongs to the expected text; the comparison is exact.
    QTest::newRow("price") << "AGR_PREIS" << "Anlage" << "12000,00 ";
    QTest::newRow("commissioning") << "AGR_IBSDATUM" << "Anlage" << "06.05.2024";
    QTest::newRow("type") << "ATP_BEZEICHNUNG" << "Pumpe ab" << "Pumpe";
    // These four rows fix the rule for the order number: the article's number counts only when the
    // link leads to an existing article. With no link, link 0 or a deleted article the item's own
    // number is shown.
    QTest::newRow("order number, no link") << "BESTELLNUMMER" << "Anlage" << "EIGEN-100";
    QTest::newRow("order number, linked article") << "BESTELLNUMMER" << "Pumpe ab" << "ART-901";
    QTest::newRow("order number, link 0") << "BESTELLNUMMER" << "Pumpe cd" << "EIGEN-102";
    QTest::newRow("order number, deleted article") << "BESTELLNUMMER" << "Antrieb" << "EIGEN-103";
}

void TestEquipmentList::computedValues()
{
    QFETCH(QString, key);
    QFETCH(QString, item);
    QFETCH(QString, expected);
    ListSite site;
    EquipmentList list(site.db());
    QCOMPARE(column(list, key).value(item), expected);
}

void TestEquipmentList::unknownKeyStaysEmpty()
{
    ListSite site;
    EquipmentList list(site.db());
    // A key that yields nothing must still take its place in the values, otherwise the texts
    // behind it would move into the wrong columns.
    const QList<EquipmentListRow> rows = list.load({"AGR_BEZEICHNUNG", "GIBTS_NICHT", "KON_FIRMA"}, {0, 801, 802});
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].values, (QStringList{"Anlage", "", ""}));
}

void TestEquipmentList::typeChoicesAndFilter()
{
    ListSite site;
    EquipmentList list(site.db());
    QStringList texts;
    for (const EquipmentTypeChoice &c : list.typeChoices())
        texts << QString("%1=%2").arg(c.text).arg(c.id);
    // The entry for items without a type stands first, has id 0 and carries no count. The types
    // follow by name with their number of items: Motor has 100 and 103, Pumpe has 101 and 102, and
    // Leer is offered although it has none.
    QCOMPARE(texts, (QStringList{"Aggregate ohne Aggregatetyp=0", "Leer (0)=803", "Motor (2)=802", "Pumpe (2)=801"}));
    QStringList names;
    // Id 0 selects the items whose type is null, here only 104.
    for (const EquipmentListRow &r : list.load({"AGR_BEZEICHNUNG"}, {0}))
        names << r.values.first();
    QCOMPARE(names, QStringList{"Typlos"});
    QCOMPARE(list.load({"AGR_BEZEICHNUNG"}, {801}).size(), 2);
    QCOMPARE(list.load({"AGR_BEZEICHNUNG"}, {801}).first().icon.toInt(), 5);
}

void TestEquipmentList::filterLines()
{
    QCOMPARE(EquipmentList::filterLines({0, 7}), (QStringList{"ATPID=0;", "ATPID=7;"}));
    // Lines that are not of the form "ATPID=number;" are passed over, so a damaged line costs only
    // its own entry and not the rest of the filter.
    QCOMPARE(EquipmentList::hiddenTypes({"ATPID=0;", "ATPID=7;", "müll", "ATPID=x;"}), (QSet<int>{0, 7}));
}

void TestEquipmentList::alignedWidths_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("expected");
    // An empty result means that nothing is to be changed. 35 + 100 + 100 is 235 and already more
    // than 200; the next row adds up to exactly 200.
    QTest::newRow("already filled") << QList<int>{35, 100, 100} << 200 << QList<int>{};
    QTest::newRow("exactly filled") << QList<int>{35, 100, 65} << 200 << QList<int>{};
    QTest::newRow("doubled") << QList<int>{35, 100, 65} << 400 << QList<int>{70, 200, 130};
    // The widths add up to 201, so the factor is 400 / 201, about 1.99. Rounded down this gives
    // 69, 199 and 131, together 399, and the missing pixel goes to the last column, which becomes
    // 132.
    QTest::newRow("left-over pixels to the last") << QList<int>{35, 100, 66} << 400 << QList<int>{69, 199, 132};
}

void TestEquipmentList::alignedWidths()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, available);
    QFETCH(QList<int>, expected);
    QCOMPARE(EquipmentList::alignedWidths(widths, available), expected);
}

void TestEquipmentList::defaultLayout()
{
    ListSite site;
    // The entry has to go before the window opens, because opening writes the user's layout rows
    // from the catalogue.
    site.db().exec("delete from TaiDaten where Tai_Bereich = 'AGR' and Tai_FeldNr = 3");
    auto w = openModuleWindow<TAgrUbsDlg>(41);
    // The positions are the catalogue numbers, so a missing entry leaves a gap.
    QCOMPARE(site.layout(), (QStringList{"1:1:200", "2:2:110", "4:4:120"}));
    QCOMPARE(w->SgAnz->headerText(0, 0), QString("Typ"));
    QCOMPARE(w->SgAnz->headerText(0, 1), QString(" Aggregatsbezeichnung"));
    // With entry 3 gone, entry 4 moves up to grid column 3, while its stored position stays 4.
    QCOMPARE(w->SgAnz->columnKey(3), QString("AGR_MASCHNR"));
    // The type column has a fixed width and no layout row of its own, which is why the stored
    // positions begin at 1.
    QCOMPARE(w->SgAnz->columnWidth(0), TAgrUbsDlg::TypWidth);
}

void TestEquipmentList::captionCountsShownRows()
{
    ListSite site;
    auto w = openModuleWindow<TAgrUbsDlg>(41);
    QCOMPARE(w->windowTitle(), QString("Aggregateliste (5)"));
    QCOMPARE(w->SgAnz->text(0, 1), QString("Anlage"));
    // Only "Typlos" has no type, so hiding id 0 takes the count from 5 to 4. CL1Exit() starts the
    // new read, and the title is compared only after that read has ended.
    w->setTypeShown(0, false);
    w->CL1Exit();
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->windowTitle(), QString("Aggregateliste (4)"));
    // With every type hidden the list must be empty; an empty choice must not be taken as "no
    // filter".
    for (int id : w->CB1)
        w->setTypeShown(id, false);
    w->CL1Exit();
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->SgAnz->rowCount(), 0);
    QCOMPARE(w->windowTitle(), QString("Aggregateliste (0)"));
}

// Each click in the type checklist ticks or unticks one type and leaves the list open; the
// rows follow the ticks as they are when the list closes.
void TestEquipmentList::typeChecklistStaysOpenAndRefillsWithItsTicks()
{
    ListSite site;
    auto w = openModuleWindow<TAgrUbsDlg>(41);
    QCOMPARE(w->windowTitle(), QString("Aggregateliste (5)"));
    w->CL1Menu->popup(w->CL1->mapToGlobal(QPoint(0, w->CL1->height())));
    QVERIFY(QTest::qWaitForWindowExposed(w->CL1Menu));
    QAction *ohneTyp = w->CL1Menu->actions().at(0);
    QVERIFY(ohneTyp->isChecked());
    // A plain QMenu closes when an entry is clicked, so the visibility check after the click is
    // what shows the different behaviour of this list.
    QTest::mouseClick(w->CL1Menu, Qt::LeftButton, {}, w->CL1Menu->actionGeometry(ohneTyp).center());
    QVERIFY(w->CL1Menu->isVisible());
    QVERIFY(!ohneTyp->isChecked());
    // The keys act on the active entry, so it is set before Space is sent. Click, Space and Return
    // switch the tick three times in all, which leaves the entry unticked when Escape closes the
    // list.
    w->CL1Menu->setActiveAction(ohneTyp);
    QTest::keyClick(w->CL1Menu, Qt::Key_Space);
    QVERIFY(w->CL1Menu->isVisible());
    QVERIFY(ohneTyp->isChecked());
    QTest::keyClick(w->CL1Menu, Qt::Key_Return);
    QVERIFY(!ohneTyp->isChecked());
    QTest::keyClick(w->CL1Menu, Qt::Key_Escape);
    QTRY_VERIFY(!w->CL1Menu->isVisible());
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->windowTitle(), QString("Aggregateliste (4)"));
}

void TestEquipmentList::textFilter()
{
    ListSite site;
    auto w = openModuleWindow<TAgrUbsDlg>(41);
    w->BtnFilterZeigenClick();
    QLineEdit *edit = w->filterEdit(1);
    QVERIFY(edit);
    // The field's text becomes the pattern "ab*". The one row left is "Pumpe ab", so the pattern
    // also matches away from the start of the name.
    QTest::keyClicks(edit, "ab");
    QCOMPARE(w->SgAnz->filter(1), QString("ab*"));
    QVERIFY(w->BtnFilter->isChecked());
    QCOMPARE(w->windowTitle(), QString("Aggregateliste (1)"));
    // Calling the timer's handler directly saves waiting for it before the title is compared.
    // Below, the running timer is given up to a second to release the button.
    w->Timer1Timer();
    QCOMPARE(w->PFilter->title(), QString(" Filter (aktiv)"));
    // One Backspace for each letter typed; the emptied field leaves "*", which lets every row
    // through.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(w->SgAnz->filter(1), QString("*"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->BtnFilter->isChecked(), 1000);
    QCOMPARE(w->PFilter->title(), QString(" Filter (passiv)"));
    QCOMPARE(w->windowTitle(), QString("Aggregateliste (5)"));
}

void TestEquipmentList::columnWidths()
{
    ListSite site;
    auto w = openModuleWindow<TAgrUbsDlg>(41);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Dragging the edge of the type column must have no effect.
    dragColumnEdge(w->SgAnz, 0, 45);
    QCOMPARE(w->SgAnz->columnWidth(0), TAgrUbsDlg::TypWidth);
    // The column dragged is stored alone.
    dragColumnEdge(w->SgAnz, 2, 40);
    // 110 from the default layout plus the 40 dragged gives 150. The other three stored widths
    // stay at their defaults.
    QCOMPARE(w->SgAnz->columnWidth(2), 150);
    QCOMPARE(site.layout(), (QStringList{"1:1:200", "2:2:150", "3:3:140", "4:4:120"}));
}

void TestEquipmentList::alignToPage()
{
    ListSite site;
    auto w = openModuleWindow<TAgrUbsDlg>(41);
    const QStringList before = site.layout();
    // Columns wider than the grid stay as they are.
    w->SgAnz->setColumnWidth(1, 2000);
    // Column 1 alone is wider than the grid, so there is no room to share out: the widths stay,
    // and the 2000 set by the program is not stored either.
    w->BtnSeitenbreiteClick();
    QCOMPARE(w->SgAnz->columnWidth(1), 2000);
    QCOMPARE(site.layout(), before);
    w->SgAnz->setColumnWidth(1, 100);
    w->BtnSeitenbreiteClick();
    int total = 0;
    for (int c = 0; c < 5; ++c)
        total += w->SgAnz->columnWidth(c);
    // The sum is the 505 pixels the columns had before the click. Growth is checked and not an
    // exact width, because the result depends on the size of the window.
    QVERIFY(total > 35 + 100 + 110 + 140 + 120);
    QCOMPARE(site.layout().size(), 4);
    // Grid column c is stored at position c, which is index c - 1 of the list, and the width is
    // the third part of the text.
    for (int c = 1; c < 5; ++c)
        QCOMPARE(site.layout()[c - 1].section(':', 2).toInt(), w->SgAnz->columnWidth(c));
}

void TestEquipmentList::typeFileWrittenOnClose()
{
    ListSite site;
    {
        auto w = openModuleWindow<TAgrUbsDlg>(41);
        w->setTypeShown(0, false);
        w->setTypeShown(802, false);
        w->close();
    }
    // The file names the hidden types, not the shown ones. A type added later is therefore shown
    // until the user hides it.
    QCOMPARE(ProfileFile("AgrUbsFil.Ini").read().value_or(QStringList()),
             (QStringList{"ATPID=0;", "ATPID=802;"}));
    auto w = openModuleWindow<TAgrUbsDlg>(41);
    QCOMPARE(w->shownTypes(), (QSet<int>{801, 803}));
    // 803 is shown too but has no items, so the two rows are those of type 801.
    QCOMPARE(w->windowTitle(), QString("Aggregateliste (2)"));
}

void TestEquipmentList::exportSheet()
{
    ListSite site;
    QTemporaryDir dir;
    // The name is chosen without an extension, and the export has to add ".xlsx" itself.
    const QString chosen = dir.filePath("liste");
    setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return chosen; });
    auto w = openModuleWindow<TAgrUbsDlg>(41);
    w->BtnExportClick();
    // The chooser holds a reference to a local variable of this test, so it must be taken out
    // before the test ends.
    setSaveFileChooser({});
    QVERIFY(QFile::exists(chosen + ".xlsx"));
    QVERIFY(xlsxPart(chosen + ".xlsx", "xl/workbook.xml").contains("name=\"Aggregate\""));
}

void TestEquipmentList::layoutWritesAreWhole()
{
    ListSite site;
    // The database refuses any layout row of catalogue entry 4.
    site.db().exec("create exception E_TEST_REFUSED 'refused'");
    site.db().exec("create trigger TAB_TEST_BI for TabDaten before insert as begin "
                   "if (new.Tab_TaiFeldNr = 4) then exception E_TEST_REFUSED; end");
    // Opening stores the four default rows. The refusal of one must undo the others as well,
    // otherwise the user would keep half a layout.
    QVERIFY_THROWS_EXCEPTION(DbError, openModuleWindow<TAgrUbsDlg>(41));
    QCOMPARE(site.layout(), QStringList());

    site.db().exec("drop trigger TAB_TEST_BI");
    auto w = openModuleWindow<TAgrUbsDlg>(41);
    const QStringList before = site.layout();
    // The rows exist by now and aligning updates them, so this trigger guards the update where the
    // first one guarded the insert. The widths already written before the refusal have to return
    // to their old values.
    site.db().exec("create trigger TAB_TEST_BU for TabDaten before update as begin "
                   "if (new.Tab_TaiFeldNr = 4) then exception E_TEST_REFUSED; end");
    QVERIFY_THROWS_EXCEPTION(DbError, w->BtnSeitenbreiteClick());
    QCOMPARE(site.layout(), before);
}

void TestEquipmentList::firstRowsThenRest_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QSet<int>>("shown");
    QTest::newRow("one row") << 1 << QSet<int>{0, 801, 802};
    QTest::newRow("cut inside a name") << 8 << QSet<int>{0, 801, 802};
    QTest::newRow("more than a portion") << 40 << QSet<int>{0, 801, 802};
    // The register holds 67 items here: 60 mixed names, the empty and the null one, and the 5 of
    // ListSite. 500 therefore leaves nothing for the rest.
    QTest::newRow("the whole list") << 500 << QSet<int>{0, 801, 802};
    QTest::newRow("a type hidden") << 8 << QSet<int>{0, 801};
    QTest::newRow("the rare type only") << 2 << QSet<int>{802};
}

// The first rows and the rest are the whole list, the first rows at its head in the grid's
// first order.
void TestEquipmentList::firstRowsThenRest()
{
    QFETCH(int, wanted);
    QFETCH(QSet<int>, shown);
    ListSite site;
    mixedNames(site, 60, false);
    EquipmentList list(site.db());
    const QStringList keys{"AGR_BEZEICHNUNG", "AGR_BENADR"};
    const QList<EquipmentListRow> first = list.first(keys, shown, wanted);
    const QList<EquipmentListRow> rest = list.rest(keys, shown, first);
    const QStringList whole = inGridOrder(list.load(keys, shown));
    // Without this check an empty first part would pass, since the rest alone would then be the
    // whole list.
    QVERIFY(!first.isEmpty());
    // Each part is sorted on its own before the two are joined. The result equals the whole only
    // if no row is missing or doubled and no row of the rest belongs before one of the first.
    QCOMPARE(inGridOrder(first) + inGridOrder(rest), whole);
}

void TestEquipmentList::windowShowsFirstRowsThenWhole()
{
    ListSite site;
    mixedNames(site, EquipmentList::FirstRows + 60, true);
    auto w = openModuleWindowWhileReading<TAgrUbsDlg>(41);
    const int firstRows = w->SgAnz->rowCount();
    // The first read may return more rows than FirstRows but not the whole list, otherwise the
    // half-filled window would not be tested at all.
    QVERIFY(firstRows >= EquipmentList::FirstRows && firstRows < EquipmentList::FirstRows + 60);
    // Until the whole list is known, neither the title nor the type entries show a count.
    QCOMPARE(w->windowTitle(), QString("Aggregateliste"));
    QCOMPARE(w->CL1Menu->actions().at(3)->text(), QString("Pumpe"));
    QVERIFY(backgroundReadsEnded());
    // The events run once more so that results already handed over reach the grid before it is
    // read.
    QApplication::processEvents();
    // The expected rows come from one undivided load, sorted with the grid's own columns, so they
    // do not depend on how the window splits its reading.
    QList<GridRow> whole;
    for (const EquipmentListRow &r : EquipmentList(site.db()).load({"AGR_BEZEICHNUNG", "AGR_BENADR", "ATP_BEZEICHNUNG",
                                                                     "AGR_MASCHNR"},
                                                                    {0, 801, 802, 803})) {
        // The blank first cell stands for the type column, so that sort columns 1 and 2 mean the
        // same cells as in the grid.
        QVariantList cells{QVariant()};
        for (const QString &v : r.values)
            cells << v;
        whole << GridRow(cells);
    }
    ListGridModel::sortRows(whole, w->SgAnz->rows().columns(), {{1, Qt::AscendingOrder}, {2, Qt::AscendingOrder}},
                            FmtSettings);
    QStringList expected;
    for (const GridRow &r : whole)
        expected << r.cells.value(1).toString() + '|' + r.cells.value(2).toString();
    QCOMPARE(gridTexts(*w->SgAnz), expected);
    QCOMPARE(w->windowTitle(), EquipmentList::caption(expected.size()));
    QCOMPARE(w->CL1Menu->actions().at(3)->text(), QString("Pumpe (178)")); // 2 + 173 of the 260 + 3
}

// What needs every row takes it at once, while the rest is still being read.
void TestEquipmentList::exportSortAndFilterWaitForTheRest()
{
    // The mixed names, the three special ones and the five items of ListSite.
    const int items = EquipmentList::FirstRows + 60 + 3 + 5;
    {
        ListSite site;
        mixedNames(site, EquipmentList::FirstRows + 60, true);
        QTemporaryDir dir;
        const QString chosen = dir.filePath("liste");
        setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return chosen; });
        auto w = openModuleWindowWhileReading<TAgrUbsDlg>(41);
        w->BtnExportClick();
        setSaveFileChooser({});
        int lastRow = 0;
        // The entries are cell references such as "A12"; dropping the one column letter leaves the
        // row number, and the largest is the last row written.
        for (const QString &cell : readSheet(chosen + ".xlsx").cells)
            lastRow = std::max(lastRow, cell.mid(1).toInt());
        QCOMPARE(lastRow, items + 1); // under the header row
    }
    {
        ListSite site;
        mixedNames(site, EquipmentList::FirstRows + 60, true);
        auto w = openModuleWindowWhileReading<TAgrUbsDlg>(41);
        w->SgAnz->rows().sortByHeader(1);
        w->SgAnz->rows().sortByHeader(1);
        QCOMPARE(w->SgAnz->rowCount(), items);
        // Items 2000 and 2001 have no name. One of them in the very last row shows that the sort
        // covered the whole list and not just the first rows.
        QCOMPARE(w->SgAnz->text(items - 1, 1), QString());
    }
    {
        ListSite site;
        mixedNames(site, EquipmentList::FirstRows + 60, true);
        auto w = openModuleWindowWhileReading<TAgrUbsDlg>(41);
        w->BtnFilterZeigenClick();
        QTest::keyClicks(w->filterEdit(1), "zu");
        // Only the stem "Zuluft" contains "zu". It falls on the items 4, 15, 26 and so on up to
        // 257, which makes 24 of the 260.
        QCOMPARE(w->windowTitle(), EquipmentList::caption(24));
    }
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
VEXA_TEST_MAIN(TestEquipmentList)
#include "tst_equipmentlist.moc"
