/*
 * Tests the organisation data from the grid model up to the printed page: the rate and cost-centre
 * lists, the rules for staff and departments, the organisation window and its printouts. The test
 * classes share OrgFixture, which fills a private database, opens the staff module and records
 * messages instead of showing them. Edits go in through the grid model, the input fields or the
 * window's handlers, and results are read back with SQL, so a test sees what was stored and not
 * only what is displayed. Answers to message boxes have to be set before the action that raises
 * them, and the print tests read their pages from the global PrnPrevDlg after MabDrucken has run.
 */
#include "DBVexaProf.h"
#include "DmMabDb.h"
#include "GridTyping.h"
#include "ListGrid.h"
#include "LogoDialog.h"
#include "MabDatDialog.h"
#include "MabDrucken.h"
#include "MessMabText.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "ModuleWindowOpener.h"
#include "OrgGrid.h"
#include "OrgRules.h"
#include "OrgTree.h"
#include "PageRenderer.h"
#include "PrinterMabDialog.h"
#include "PrinterSystem.h"
#include "PageChecks.h"
#include "PrintForms.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "PrnStandard.h"
#include "StaffSite.h"
#include "StoredTests.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A private database with the main and the staff data module on it, every right for the
// organisation window, and a recorder in place of the message dialogs.
class OrgFixture : public StaffSite
{
public:
    // GrpDaten gets no insert here: departments 1 and 2 have to be in the database already when
    // this body runs.
    OrgFixture()
    {
        // Departments 1 "Elektro" (staff 1 Adler, 2 Berg without time capture) and 2 "Heizung"
        // (no staff); rates 1 "Techniker" 68 (Adler's) and 2 "Helfer" 41.125; cost centres.
        db().exec("insert into StsDaten (Sts_Id, Sts_Name, Sts_Ansatz) values (1, 'Techniker', 68)");
        // Three decimals, while the grid shows two: 41.125 appears as 41,13, so a rate written
        // back from its displayed text would be noticed.
        db().exec("insert into StsDaten (Sts_Id, Sts_Name, Sts_Ansatz) values (2, 'Helfer', 41.125)");
        db().exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_GrpId, Mab_StsId, Mab_StdErfass, Mab_PerNr, Mab_AZeit)"
                  " values (1, 'Adler', 1, 1, 1, '101', 100)");
        // Berg gets no Mab_StsId, which is the case of a staff member without a rate in the
        // printout.
        db().exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_GrpId, Mab_StdErfass, Mab_PerNr)"
                  " values (2, 'Berg', 1, 0, '102')");
        db().exec("insert into KstDaten (Kst_Id, Kst_Nummer, Kst_Name, Kst_Leiter) values (1, '4711', 'Haus A', 'Kurz')");
        db().exec("insert into KstDaten (Kst_Id, Kst_Nummer, Kst_Name, Kst_Leiter) values (2, '4712', 'Haus B', '')");
        // Comes after the inserts, so the staff module opens on the finished rows.
        openStaff();
    }
    // 6 is also the index of this window's rights in MenTab; a test that changes them does so
    // before calling this.
    std::unique_ptr<TMabDatDlg> openWindow() { return openModuleWindow<TMabDatDlg>(6); }
};

// What a user's typing into a grid cell does.
void type(ListGridModel &model, int row, int column, const QString &text)
{
    // The edit has to pass through setData with the edit role: the tests count on it to mark the
    // row as changed and to add an undo step.
    model.setData(model.index(row, column), text, Qt::EditRole);
}

// Looks in Col1, which holds the name in the rate list but the number in the cost-centre list, so
// a cost centre is found by "4712" and not by "Haus B". The const_cast is there because the row
// search needs the model of a const grid; nothing is changed.
int rowOf(const OrgGrid &grid, const QString &name)
{
    return const_cast<OrgGrid &>(grid).model().findRow(OrgGrid::Col1, name);
}

// Gives the texts in the current row order, so a comparison checks the sorting along with the
// values.
QStringList cells(ListGridModel &model, int column)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.value(r, column).toString();
    return texts;
}

} // namespace

// ---- the rate and cost-centre lists, without a window ---------------------------------------

class TestOrgGrid : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so parsing and formatting of rates don't
    // depend on the locale of the machine: comma for decimals, point for thousands.
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void rateIsReadInGermanFormat_data();
    void rateIsReadInGermanFormat();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void savingWritesOnlyWhatTheUserChanged();
    void anotherUsersChangeOfTheSameValueIsRefused();
    void newRowsAndClearedRows();
    void clearedRowInUseByNowIsPutBack();
    void undoStepsBackToTheLoadedList();
    void sortOrLoadClearsTheUndoList();
};

void TestOrgGrid::rateIsReadInGermanFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    // The grid pads a rate with four blanks; this text has to parse, or a displayed rate could not
    // be saved after an edit.
    QTest::newRow("as shown") << "85,00    " << true << 85.0;
    QTest::newRow("one decimal") << "2,5" << true << 2.5;
    QTest::newRow("thousands") << " 1.250,75 " << true << 1250.75;
    QTest::newRow("whole") << "70" << true << 70.0;
    QTest::newRow("letters") << "siebzig" << false << 0.0;
    QTest::newRow("two commas") << "2,5,0" << false << 0.0;
    // A well-formed number, yet refused: parseAnsatz also applies the limits of the value, here
    // the upper one and in the next row the lower one.
    QTest::newRow("past its range") << "1e15" << false << 0.0;
    QTest::newRow("below 0") << "-1" << false << 0.0;
}

void TestOrgGrid::rateIsReadInGermanFormat()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    const auto parsed = OrgGrid::parseAnsatz(text);
    QCOMPARE(bool(parsed), number);
    // A refused text leaves the result empty, so it may be dereferenced only for the rows that
    // expect a number.
    if (number)
        QCOMPARE(*parsed, value);
}

void TestOrgGrid::checksBeforeSaving_data()
{
    QTest::addColumn<int>("liste");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Held as int to match the "liste" column; the test casts the value back to OrgGrid::Liste.
    const int rates = OrgGrid::Stundensaetze;
    const int costs = OrgGrid::Kostenstellen;
    // Row -1 and an empty message mean that no failure is expected; row and column are then not
    // compared. Names are compared with case here, so "A" and "a" may stand side by side.
    QTest::newRow("names differing in case") << rates << QList<QStringList>{{"A", "1"}, {"a", "2"}} << QString() << -1 << 0;
    // Two wholly empty rows count as a duplicate of the empty name, reported at the second of
    // them, row 2.
    QTest::newRow("two empty names") << rates << QList<QStringList>{{"A", "1"}, {"", ""}, {"", ""}}
                                     << MessMabText(33, "") << 2 << 1;
    // Of two equal names the later one is reported: "A" stands in rows 0 and 2, and the failure
    // names row 2.
    QTest::newRow("same name") << rates << QList<QStringList>{{"A", "1"}, {"B", "2"}, {"A", "3"}}
                               << MessMabText(33, "A") << 2 << 1;
    QTest::newRow("rate without name") << rates << QList<QStringList>{{"A", "1"}, {"", "2"}} << MessMabText(34) << 1
                                       << 1;
    // A text that is no number has no value to quote, so the expected refusal is built with NaN;
    // the next row can pass the real 1e15. Both point at column 2, the rate.
    QTest::newRow("rate no number") << rates << QList<QStringList>{{"A", "1"}, {"B", "zwei"}}
                                    << ValueRanges::ofColumn("Sts_Ansatz")->refusal(qQNaN()) << 1 << 2;
    QTest::newRow("rate past its range") << rates << QList<QStringList>{{"A", "1"}, {"B", "1e15"}}
                                         << ValueRanges::ofColumn("Sts_Ansatz")->refusal(1e15) << 1 << 2;
    QTest::newRow("same number") << costs << QList<QStringList>{{"10", "X", ""}, {"10", "Y", ""}}
                                 << MessMabText(35, "10") << 1 << 1;
    // An empty number is refused once another cell of the row is filled, here the leader.
    QTest::newRow("leader without number") << costs << QList<QStringList>{{"10", "X", ""}, {"", "", "Kurz"}}
                                           << MessMabText(36) << 1 << 1;
    // Name and leader are both optional as long as the number is there.
    QTest::newRow("cost centres fine") << costs << QList<QStringList>{{"10", "X", ""}, {"11", "", "Kurz"}} << QString()
                                       << -1 << 0;
}

void TestOrgGrid::checksBeforeSaving()
{
    QFETCH(int, liste);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, message);
    QFETCH(int, row);
    QFETCH(int, column);
    TestDatabase t;
    ListGridModel model;
    OrgGrid grid(t.db(), model);
    // Decides which list's rules check() applies; the rows it loads are replaced below.
    grid.load(OrgGrid::Liste(liste));
    // Without a sort order the rows stay as given, which the expected row numbers depend on.
    model.clearSortOrder();
    QList<GridRow> gridRows;
    for (const QStringList &r : rows) {
        GridRow g;
        // Cells beyond the given texts stay invalid variants, the id among them, so the rows look
        // like ones that have not been stored yet.
        g.cells = QVariantList(OrgGrid::ColumnCount);
        g.cells[OrgGrid::ColStatus] = 0;
        for (int c = 0; c < r.size(); ++c)
            g.cells[OrgGrid::Col1 + c] = r[c];
        gridRows << g;
    }
    model.setRows(gridRows);

    const auto failure = grid.check();
    // No failure and an empty message are treated as equal, which lets one comparison serve both
    // outcomes.
    QCOMPARE(failure ? failure->text : QString(), message);
    if (failure) {
        QCOMPARE(failure->row, row);
        QCOMPARE(failure->column, column);
    }
}

void TestOrgGrid::savingWritesOnlyWhatTheUserChanged()
{
    OrgFixture f;
    ListGridModel model;
    OrgGrid grid(f.db(), model);
    grid.load(OrgGrid::Stundensaetze);
    // Sorted by name, Helfer is row 0 and Techniker row 1; the shown 41,13 is the rounded 41.125.
    QCOMPARE(cells(model, OrgGrid::Col2), (QStringList{"41,13    ", "68,00    "}));
    // Meanwhile another workstation raises the technicians' rate.
    f.db().exec("update StsDaten set Sts_Ansatz = 72 where Sts_Id = 1");

    type(model, rowOf(grid, "Helfer"), OrgGrid::Col1, "Hilfskraft");
    // Read before save(), since a successful save empties this list again.
    QCOMPARE(grid.changedRows(), QList<int>{0});
    grid.save();

    // The shown rate of the helper was not written back rounded, the other row not at all.
    QCOMPARE(f.value("select Sts_Name from StsDaten where Sts_Id = 2").toString(), QString("Hilfskraft"));
    // Would read 41.13 if save() wrote the whole row from its displayed texts instead of just the
    // edited name.
    QCOMPARE(f.value("select Sts_Ansatz from StsDaten where Sts_Id = 2").toDouble(), 41.125);
    // Would be back at the loaded 68 if save() also wrote rows without an edit.
    QCOMPARE(f.value("select Sts_Ansatz from StsDaten where Sts_Id = 1").toDouble(), 72.0);
    QVERIFY(grid.changedRows().isEmpty());
}

void TestOrgGrid::anotherUsersChangeOfTheSameValueIsRefused()
{
    OrgFixture f;
    ListGridModel model;
    OrgGrid grid(f.db(), model);
    grid.load(OrgGrid::Stundensaetze);
    // The grid has loaded 68 and now the table holds 72. An edit to 70,5 rests on a value that is
    // gone, and save() has to throw instead of overwriting it.
    f.db().exec("update StsDaten set Sts_Ansatz = 72 where Sts_Id = 1");

    type(model, rowOf(grid, "Techniker"), OrgGrid::Col2, "70,5");
    // This edit has no conflict of its own. It is there to show that the pass is all or nothing:
    // it must be rolled back or held back together with the rate.
    type(model, rowOf(grid, "Helfer"), OrgGrid::Col1, "Hilfskraft");
    QVERIFY_THROWS_EXCEPTION(DbError, grid.save());

    // Nothing of the pass was written, and the edits stay for the user to see.
    QCOMPARE(f.value("select Sts_Ansatz from StsDaten where Sts_Id = 1").toDouble(), 72.0);
    QCOMPARE(f.value("select Sts_Name from StsDaten where Sts_Id = 2").toString(), QString("Helfer"));
    // Both rows still count as changed, so the user can correct them and save again.
    QCOMPARE(grid.changedRows().size(), 2);
}

void TestOrgGrid::newRowsAndClearedRows()
{
    OrgFixture f;
    ListGridModel model;
    OrgGrid grid(f.db(), model);
    grid.load(OrgGrid::Stundensaetze);
    const int row = grid.appendRow();
    // The apostrophe would end a string literal if the name were pasted into the SQL text; it has
    // to arrive unchanged.
    type(model, row, OrgGrid::Col1, "Meister's");
    type(model, row, OrgGrid::Col2, "2,5");
    const int helfer = rowOf(grid, "Helfer");
    // Emptying the cells of a stored row is how it is deleted: the next save removes its record.
    type(model, helfer, OrgGrid::Col1, "");
    type(model, helfer, OrgGrid::Col2, "");

    grid.save();

    const int id = f.value("select Sts_Id from StsDaten where Sts_Name = ?", {"Meister's"}).toInt();
    QVERIFY(id > 0);
    QCOMPARE(f.value("select Sts_Ansatz from StsDaten where Sts_Id = ?", {id}).toDouble(), 2.5);
    // After the save the new row carries the id the database knows, and its rate is reformatted
    // from "2,5" to the padded "2,50    ".
    QCOMPARE(grid.text(row, OrgGrid::ColId), QString::number(id));
    QCOMPARE(grid.text(row, OrgGrid::Col2), QString("2,50    "));
    QCOMPARE(f.value("select count(*) from StsDaten where Sts_Name = 'Helfer'").toInt(), 0);
    // The cleared row keeps its place in the grid but has no id any more, so row numbers taken
    // before the save still hold.
    QVERIFY(!grid.hasId(helfer));
}

void TestOrgGrid::clearedRowInUseByNowIsPutBack()
{
    OrgFixture f;
    ListGridModel model;
    OrgGrid grid(f.db(), model);
    grid.load(OrgGrid::Kostenstellen);
    const int row = rowOf(grid, "4712");
    // The result at load time; it is outdated as soon as the insert below has run.
    QVERIFY(!grid.inUse(row));
    // Another workstation gives an equipment item this cost centre after the list was loaded.
    f.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_KstId) values (90, -1, 'Anlage', 2)");
    for (int c = OrgGrid::Col1; c <= OrgGrid::Col3; ++c)
        type(model, row, c, "");

    // Must look up the use again before deleting. The row is in use by now, so save() keeps the
    // record and restores the texts in the grid, without throwing.
    grid.save();

    QCOMPARE(f.value("select Kst_Name from KstDaten where Kst_Id = 2").toString(), QString("Haus B"));
    QCOMPARE(grid.text(row, OrgGrid::Col1), QString("4712"));
    // The answer has changed from false to true without another load.
    QVERIFY(grid.inUse(row));
    // The delete command runs the test again as well.
    QVERIFY(!grid.deleteRow(row));
    QCOMPARE(f.value("select count(*) from KstDaten where Kst_Id = 2").toInt(), 1);
}

void TestOrgGrid::undoStepsBackToTheLoadedList()
{
    OrgFixture f;
    ListGridModel model;
    OrgGrid grid(f.db(), model);
    grid.load(OrgGrid::Kostenstellen);
    const QStringList numbers = cells(model, OrgGrid::Col1);
    const QStringList names = cells(model, OrgGrid::Col2);
    // Two edits of the same cell are two undo steps, not one: the first undo of this cell leads to
    // 5000, the second to the loaded number.
    type(model, 0, OrgGrid::Col1, "5000");
    type(model, 0, OrgGrid::Col1, "5001");
    type(model, 1, OrgGrid::Col2, "Haus C");

    grid.undo(); // the last edit first
    QCOMPARE(cells(model, OrgGrid::Col2), names);
    // The first undo took back only "Haus C"; the two number edits are still in place.
    QCOMPARE(model.value(0, OrgGrid::Col1).toString(), QString("5001"));
    grid.undo();
    QCOMPARE(model.value(0, OrgGrid::Col1).toString(), QString("5000"));
    QVERIFY(grid.canUndo());
    grid.undo();
    QVERIFY(!grid.canUndo());
    QCOMPARE(cells(model, OrgGrid::Col1), numbers);
    // With the loaded values back in the cells the row no longer counts as changed, so a save
    // would have nothing to write.
    QVERIFY(grid.changedRows().isEmpty());
}

void TestOrgGrid::sortOrLoadClearsTheUndoList()
{
    OrgFixture f;
    ListGridModel model;
    OrgGrid grid(f.db(), model);
    grid.load(OrgGrid::Stundensaetze);
    type(model, 0, OrgGrid::Col1, "Zulage");
    QVERIFY(grid.canUndo());
    // Sorting gives the rows new positions, and the undo steps are expected to go with the old
    // ones.
    model.sortByHeader(OrgGrid::Col1);
    QVERIFY(!grid.canUndo());
    // A new edit after the sort, so that the load has an undo step and a changed row to clear.
    type(model, 0, OrgGrid::Col1, "Aushilfe");
    grid.load(OrgGrid::Stundensaetze);
    QVERIFY(!grid.canUndo());
    QVERIFY(grid.changedRows().isEmpty());
}

// ---- staff and department rules --------------------------------------------------------------

class TestOrgRules : public QObject
{
    Q_OBJECT

private slots:
    void staffDataErrors_data();
    void staffDataErrors();
    void departmentDeleteFollowsItsUse_data();
    void departmentDeleteFollowsItsUse();
    void staffDeleteReadsOkOne();
};

// The expected code names the field at fault: 0 none, 1 the name, 2 the personnel number, 3 both.
// The first column is the code the database procedure returned, which staffDataError combines with
// its own look at the two texts.
void TestOrgRules::staffDataErrors_data()
{
    QTest::addColumn<int>("procedure");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("perNr");
    QTest::addColumn<int>("error");
    QTest::newRow("accepted") << 0 << "Adler" << "101" << 0;
    // The procedure said 0, but an empty number still gives 2.
    QTest::newRow("empty number accepted by the database") << 0 << "Adler" << "" << 2;
    QTest::newRow("empty name, number") << 0 << "" << "101" << 1;
    // A number of blanks counts as empty. With both fields empty the result is 2 and not 3, so the
    // number is named first.
    QTest::newRow("both empty") << 0 << "" << " " << 2;
    // With both texts filled the procedure's own code is passed on.
    QTest::newRow("name taken") << 1 << "Adler" << "101" << 1;
    QTest::newRow("both taken") << 3 << "Adler" << "101" << 3;
}

void TestOrgRules::staffDataErrors()
{
    QFETCH(int, procedure);
    QFETCH(QString, name);
    QFETCH(QString, perNr);
    QFETCH(int, error);
    QCOMPARE(staffDataError(procedure, name, perNr), error);
}

void TestOrgRules::departmentDeleteFollowsItsUse_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("unused") << QString() << true;
    // Department 2 has no staff in the fixture, so the one inserted reference decides each row of
    // this table.
    QTest::newRow("staff member") << "insert into MabDaten (Mab_Id, Mab_Name, Mab_GrpId) values (9, 'Neu', 2)" << false;
    QTest::newRow("equipment item")
        << "insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_GrpId) values (90, -1, 'Kessel', 2)"
        << false;
    // A reference from WgaDaten does not hold the department back, unlike staff and equipment.
    QTest::newRow("old generation run") << "insert into WgaDaten (Wga_Id, Wga_GrpId) values (9, 2)" << true;
}

void TestOrgRules::departmentDeleteFollowsItsUse()
{
    QFETCH(QString, reference);
    QFETCH(bool, deleted);
    OrgFixture f;
    if (!reference.isEmpty())
        f.db().exec(reference);
    // Asked before the deletion, since a department without references is gone after the next
    // line. Both calls have to agree.
    QCOMPARE(deleteAllowed(f.db(), "GRP_DEL_TST", 2), deleted);
    QCOMPARE(deleteDepartment(f.db(), 2), deleted);
    QCOMPARE(f.value("select count(*) from GrpDaten where Grp_Id = 2").toInt(), deleted ? 0 : 1);
}

void TestOrgRules::staffDeleteReadsOkOne()
{
    OrgFixture f;
    // Ties Adler to a WalDaten record, which blocks his deletion; Berg has none and goes, leaving
    // one of the two staff rows.
    f.db().exec("insert into WalDaten (Wal_Id, Wal_MabId) values (1, 1)");
    QVERIFY(!deleteStaffMember(f.db(), 1));
    QVERIFY(deleteStaffMember(f.db(), 2));
    QCOMPARE(f.value("select count(*) from MabDaten").toInt(), 1);
}

// ---- the organisation window -----------------------------------------------------------------

class TestMabDat : public QObject
{
    Q_OBJECT

private slots:
    void treeShowsDepartmentsStaffAndLists();
    void departmentInUseOffersNoDelete();
    void droppingStaff_data();
    void droppingStaff();
    void rateThatIsNoNumberIsRefused();
    void rateGridSavesTypedRate();
    void emptyPersonnelNumberGivesM9();
    void duplicateDepartmentNameRetryKeepsSelection();
    void clickOnAnotherNodeAsksOnce_data();
    void clickOnAnotherNodeAsksOnce();
    void newStaffMemberInDepartment();
    void newRateTakesTheChosenRowsPlace();
    void readOnlyWindowWritesNothing();
};

namespace {

// Changing the current item sets off the same handling as leaving a record, so with unsaved edits
// this call can raise messages and may end on the old node. The id stays 0 for nodes that exist
// once, such as the rates.
void select(TMabDatDlg &dlg, TMabDatDlg::NodeKind kind, int id = 0)
{
    dlg.TV1->setCurrentItem(dlg.node(kind, id));
}

} // namespace

void TestMabDat::treeShowsDepartmentsStaffAndLists()
{
    OrgFixture f;
    auto dlg = f.openWindow();
    QTreeWidgetItem *root = dlg->TV1->topLevelItem(0);
    QCOMPARE(root->text(0), QString("ORGANISATION"));
    // The folder of departments comes first, then the two lists; hence the rates at index 1.
    QCOMPARE(root->childCount(), 3);
    QCOMPARE(root->child(1)->text(0), QString("STUNDENSÄTZE"));
    QTreeWidgetItem *elektro = dlg->node(TMabDatDlg::Department, 1);
    QCOMPARE(elektro->childCount(), 2);
    QCOMPARE(elektro->child(0)->text(0), QString("Adler"));

    // Entry 2 leaves the two lists alone: the departments folder disappears and with it the
    // department nodes, so node() returns null for them.
    dlg->CB0->setCurrentIndex(2);
    QCOMPARE(dlg->TV1->topLevelItem(0)->childCount(), 2);
    QVERIFY(!dlg->node(TMabDatDlg::Department, 1));
}

void TestMabDat::departmentInUseOffersNoDelete()
{
    OrgFixture f;
    // Staff is not the only use that counts: Heizung has no staff, and the equipment item alone
    // must disable the button.
    f.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_GrpId) values (90, -1, 'Kessel', 2)");
    auto dlg = f.openWindow();
    select(*dlg, TMabDatDlg::Department, 2);
    QCOMPARE(dlg->PC1->currentWidget(), dlg->TSGrp);
    QVERIFY(!dlg->BtnLoeschen->isEnabled());

    f.db().exec("delete from AgrDaten");
    // Activating the window runs the test of use again for the selected node; deleting the
    // reference does not enable the button by itself.
    dlg->FormActivate();
    QVERIFY(dlg->BtnLoeschen->isEnabled());
    // In use again by the time the user confirms: nothing is deleted, the failure is said.
    f.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_GrpId) values (90, -1, 'Kessel', 2)");
    // The button was enabled before the insert, so this is the race between display and
    // confirmation. The question comes first, then the failure, and both record and node have to
    // survive.
    dlg->BtnLoeschenClick();
    QCOMPARE(f.messages.texts().first(), MessMabText(4, "Heizung"));
    QVERIFY(f.messages.texts().last().startsWith(MessAlgText(3)));
    QCOMPARE(f.value("select count(*) from GrpDaten where Grp_Id = 2").toInt(), 1);
    QVERIFY(dlg->node(TMabDatDlg::Department, 2));
}

// kind and id describe the node Adler is dropped on, grpId the department he must belong to
// afterwards. Only a department takes him; on other nodes he stays in department 1.
void TestMabDat::droppingStaff_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("grpId");
    QTest::newRow("other department") << int(TMabDatDlg::Department) << 2 << 2;
    QTest::newRow("own department") << int(TMabDatDlg::Department) << 1 << 1;
    QTest::newRow("root") << int(TMabDatDlg::Root) << 0 << 1;
    QTest::newRow("folder") << int(TMabDatDlg::DepartmentsFolder) << 0 << 1;
    // Id 2 is Berg here and not department 2, so the drop must look at the kind of node before
    // using its id.
    QTest::newRow("staff member") << int(TMabDatDlg::StaffMember) << 2 << 1;
    QTest::newRow("rates") << int(TMabDatDlg::Rates) << 0 << 1;
}

void TestMabDat::droppingStaff()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(int, grpId);
    OrgFixture f;
    auto dlg = f.openWindow();
    // The pointer is used again after the move, so the tree item itself has to be moved and not
    // replaced by a new one.
    QTreeWidgetItem *adler = dlg->node(TMabDatDlg::StaffMember, 1);
    dlg->MabVerschieben(adler, dlg->node(TMabDatDlg::NodeKind(kind), id));
    QCOMPARE(f.value("select Mab_GrpId from MabDaten where Mab_Id = 1").toInt(), grpId);
    QCOMPARE(adler->parent()->data(0, TMabDatDlg::IdRole).toInt(), grpId);
    // True just for the two rows that drop on a department. The item then goes to the end: on his
    // own department Adler moves from index 0 to 1, behind Berg.
    if (grpId == id)
        QCOMPARE(adler->parent()->indexOfChild(adler), adler->parent()->childCount() - 1);
    QVERIFY(f.messages.messages.isEmpty());
}

void TestMabDat::rateThatIsNoNumberIsRefused()
{
    OrgFixture f;
    auto dlg = f.openWindow();
    select(*dlg, TMabDatDlg::Rates);
    ListGridModel &model = dlg->SgDat->rows();
    const int row = rowOf(dlg->grid(), "Techniker");
    type(model, row, OrgGrid::Col2, "achtzig");

    dlg->BtnSichernClick();

    QCOMPARE(f.messages.texts(), QStringList{ValueRanges::ofColumn("Sts_Ansatz")->refusal(qQNaN())});
    QCOMPARE(f.messages.messages.first().type, MsgType::Error);
    QCOMPARE(f.messages.messages.first().buttons, MsgButtons(MsgButton::Ok));
    QCOMPARE(f.messages.messages.first().placement, MsgPlacement::Standard);
    // The refused cell becomes the current one, so the user lands on the text to correct.
    QCOMPARE(dlg->SgDat->currentIndex().row(), row);
    QCOMPARE(dlg->SgDat->currentIndex().column(), int(OrgGrid::Col2));
    QCOMPARE(f.value("select Sts_Ansatz from StsDaten where Sts_Id = 1").toDouble(), 68.0);
    // Leaving the list is refused as well: the edit is not lost.
    select(*dlg, TMabDatDlg::CostCentres);
    // The selection has to fall back to the rates, because the text still cannot be saved.
    QCOMPARE(TMabDatDlg::kindOf(dlg->TV1->currentItem()), TMabDatDlg::Rates);
}

void TestMabDat::rateGridSavesTypedRate()
{
    OrgFixture f;
    auto dlg = f.openWindow();
    select(*dlg, TMabDatDlg::Rates);
    type(dlg->SgDat->rows(), rowOf(dlg->grid(), "Techniker"), OrgGrid::Col2, "85,00    ");
    QVERIFY(dlg->BtnUndo->isEnabled());

    select(*dlg, TMabDatDlg::CostCentres); // X-10 asked, answered Yes

    QCOMPARE(f.messages.texts(), QStringList{MessAlgText(10)});
    QCOMPARE(f.value("select Sts_Ansatz from StsDaten where Sts_Id = 1").toDouble(), 85.0);
    // The open staff dataset must show the new rate too, not only the table, since other code
    // reads it from there.
    QVERIFY(DBMab->IBQSts.locate("Sts_Id", 1));
    QCOMPARE(DBMab->IBQSts.value("Sts_Ansatz").toDouble(), 85.0);
}

void TestMabDat::emptyPersonnelNumberGivesM9()
{
    OrgFixture f;
    auto dlg = f.openWindow();
    select(*dlg, TMabDatDlg::StaffMember, 1);
    QCOMPARE(dlg->PC1->currentWidget(), dlg->TSMab);
    dlg->EdMabPerNr->clear();
    // Typing a blank and deleting it leaves the field empty after real key strokes, which raise
    // textEdited; clear() alone does not.
    QTest::keyClicks(dlg->EdMabPerNr, " ");
    QTest::keyClick(dlg->EdMabPerNr, Qt::Key_Backspace);
    f.messages.answerWith(MsgButton::Retry);

    select(*dlg, TMabDatDlg::StaffMember, 2);

    QCOMPARE(f.messages.texts(), QStringList{MessMabText(9)});
    QCOMPARE(f.messages.messages.first().buttons, MsgButton::Abort | MsgButton::Retry);
    // Retry keeps the user on Adler, and the stored number is still the old one.
    QCOMPARE(dlg->TV1->currentItem(), dlg->node(TMabDatDlg::StaffMember, 1));
    QCOMPARE(f.value("select Mab_PerNr from MabDaten where Mab_Id = 1").toString(), QString("101"));

    f.messages.answerWith(MsgButton::Abort); // discards the edit, the selection moves on
    select(*dlg, TMabDatDlg::StaffMember, 2);
    QCOMPARE(dlg->TV1->currentItem(), dlg->node(TMabDatDlg::StaffMember, 2));
    QCOMPARE(f.value("select Mab_PerNr from MabDaten where Mab_Id = 1").toString(), QString("101"));
}

void TestMabDat::duplicateDepartmentNameRetryKeepsSelection()
{
    OrgFixture f;
    auto dlg = f.openWindow();
    select(*dlg, TMabDatDlg::Department, 2);
    dlg->EdGrpName->clear();
    // Differs from "Elektro" in case alone and still counts as taken, whereas the rate list
    // accepts such names.
    QTest::keyClicks(dlg->EdGrpName, "elektro");
    f.messages.answerWith(MsgButton::Retry);

    // Elektro is where the selection wants to go, but Retry holds it on Heizung.
    select(*dlg, TMabDatDlg::Department, 1);

    QCOMPARE(f.messages.texts(), QStringList{MessMabText(2, "elektro")});
    QCOMPARE(dlg->TV1->currentItem(), dlg->node(TMabDatDlg::Department, 2));
    QCOMPARE(f.value("select Grp_Name from GrpDaten where Grp_Id = 2").toString(), QString("Heizung"));
}

// A click on another node of the tree, as the user leaves a changed record: a value that
// cannot be saved is refused with its own message before any question, and the question X-10
// is asked once, whatever its answer.
void TestMabDat::clickOnAnotherNodeAsksOnce_data()
{
    QTest::addColumn<bool>("rate");          // a rate changed; otherwise a department's name
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    // The complete list of messages, in order. A second question, or one asked before the refusal,
    // makes the comparison fail.
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("stored");
    // "Nein" discards the rate and still lets the selection move. The stored value is the plain
    // number 68, not the grid's "68,00".
    QTest::newRow("rate, Nein") << true << "85,00" << int(MsgButton::No)
                                << QStringList{MessAlgText(10)} << true << "68";
    QTest::newRow("rate, Ja") << true << "85,00" << int(MsgButton::Yes)
                              << QStringList{MessAlgText(10)} << true << "85";
    QTest::newRow("name taken, Retry") << false << "elektro" << int(MsgButton::Retry)
                                       << QStringList{MessMabText(2, "elektro")} << false << "Heizung";
    // Abort discards the typed name, so the click goes through; Retry in the row above keeps the
    // user on the record.
    QTest::newRow("name taken, Abort") << false << "elektro" << int(MsgButton::Abort)
                                       << QStringList{MessMabText(2, "elektro")} << true << "Heizung";
    QTest::newRow("free name, Ja") << false << "Sanitaer" << int(MsgButton::Yes)
                                   << QStringList{MessAlgText(10)} << true << "Sanitaer";
}

void TestMabDat::clickOnAnotherNodeAsksOnce()
{
    QFETCH(bool, rate);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QStringList, told);
    QFETCH(bool, moved);
    QFETCH(QString, stored);
    OrgFixture f;
    auto dlg = f.openWindow();
    // Kept as a pointer to compare with at the end, when a refused click must have left this node
    // current. The rates node has no id, the department is 2.
    QTreeWidgetItem *left = dlg->node(rate ? TMabDatDlg::Rates : TMabDatDlg::Department, rate ? 0 : 2);
    dlg->TV1->setCurrentItem(left);
    if (rate) {
        type(dlg->SgDat->rows(), rowOf(dlg->grid(), "Techniker"), OrgGrid::Col2, typed);
    } else {
        dlg->EdGrpName->clear();
        QTest::keyClicks(dlg->EdGrpName, typed);
    }
    f.messages.answerWith(MsgButton(answer));

    QTreeWidgetItem *target = dlg->node(TMabDatDlg::Department, 1);
    // A real click and not select(): the tree's mouse handling takes part as well, and the
    // question must not be raised a second time by it.
    QTest::mouseClick(dlg->TV1->viewport(), Qt::LeftButton, {}, dlg->TV1->visualItemRect(target).center());

    QCOMPARE(f.messages.texts(), told);
    QCOMPARE(dlg->TV1->currentItem(), moved ? target : left);
    // QString::number turns 85.0 into "85", so the rate can be compared as text like the
    // department's name.
    QCOMPARE(rate ? QString::number(f.value("select Sts_Ansatz from StsDaten where Sts_Id = 1").toDouble())
                  : f.value("select Grp_Name from GrpDaten where Grp_Id = 2").toString(),
             stored);
}

void TestMabDat::newStaffMemberInDepartment()
{
    OrgFixture f;
    auto dlg = f.openWindow();
    select(*dlg, TMabDatDlg::Department, 2);
    // The new member goes into the selected department, is stored at once and becomes the current
    // node, from which the id is read.
    dlg->BtnNeuClick();
    QTreeWidgetItem *current = dlg->TV1->currentItem();
    QCOMPARE(TMabDatDlg::kindOf(current), TMabDatDlg::StaffMember);
    const int id = current->data(0, TMabDatDlg::IdRole).toInt();
    QCOMPARE(f.value("select Mab_GrpId from MabDaten where Mab_Id = ?", {id}).toInt(), 2);
    // Compared with the stored name instead of a fixed text, as the name is given by the window.
    QCOMPARE(current->text(0), f.value("select Mab_Name from MabDaten where Mab_Id = ?", {id}).toString());
}

// "Neu" on the rates puts the empty row in the place of the row the user stands on, not at
// the end of the list; typed and saved, it is stored beside the others.
void TestMabDat::newRateTakesTheChosenRowsPlace()
{
    OrgFixture f;
    auto dlg = f.openWindow();
    select(*dlg, TMabDatDlg::Rates);
    ListGrid &grid = *dlg->SgDat;
    QCOMPARE(grid.rowCount(), 2);
    // Remembered before the insertion, to prove that this row moved down from 1 to 2 and was not
    // overwritten.
    const QString second = grid.text(1, OrgGrid::Col1);
    // The current cell decides where the new row goes, so it has to be set before "Neu".
    grid.setCurrentIndex(grid.rows().index(1, OrgGrid::Col1));
    dlg->BtnNeuClick();
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.currentIndex(), grid.rows().index(1, OrgGrid::Col1));
    QVERIFY(grid.text(1, OrgGrid::Col1).isEmpty());
    QCOMPARE(grid.text(2, OrgGrid::Col1), second);
    // Only the name is typed; the new rate is stored without an amount having been entered.
    QVERIFY(typeIntoCell(grid, 1, OrgGrid::Col1, "Meister"));
    dlg->BtnSichernClick();
    QCOMPARE(f.value("select count(*) from StsDaten").toInt(), 3);
    QCOMPARE(f.value("select count(*) from StsDaten where Sts_Name = 'Meister'").toInt(), 1);
}

void TestMabDat::readOnlyWindowWritesNothing()
{
    OrgFixture f;
    // The fixture grants every right. This one has to be taken away before the window opens,
    // because the title and the buttons are checked right after.
    MenTab[6].MenRw = false;
    auto dlg = f.openWindow();
    QVERIFY(dlg->windowTitle().endsWith(" (RO)"));
    select(*dlg, TMabDatDlg::Rates);
    QVERIFY(!dlg->BtnNeu->isEnabled());
    QCOMPARE(dlg->SgDat->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
    // Writes past the disabled editing, and the handlers below are called past the disabled
    // buttons. The window must therefore refuse in the handlers themselves, not only in its
    // controls.
    type(dlg->SgDat->rows(), 0, OrgGrid::Col1, "Geändert");
    dlg->BtnNeuClick();
    dlg->BtnSichernClick();
    dlg->MabVerschieben(dlg->node(TMabDatDlg::StaffMember, 1), dlg->node(TMabDatDlg::Department, 2));
    QCOMPARE(f.value("select count(*) from StsDaten where Sts_Name = 'Geändert'").toInt(), 0);
    QCOMPARE(f.value("select Mab_GrpId from MabDaten where Mab_Id = 1").toInt(), 1);
    QCOMPARE(f.value("select count(*) from StsDaten").toInt(), 2);
}

// ---- printouts -------------------------------------------------------------------------------

class TestMabDrucken : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void staffByDepartment();
    void pagePerDepartment();
    void eachListOnItsOwnPages();
    void dialogOffersWhatTheWindowShowed_data();
    void dialogOffersWhatTheWindowShowed();
    void organisationToPdf();

private:
    std::unique_ptr<PrintForms> m_printForms;
};

void TestMabDrucken::init()
{
    // Made anew for each test, so that no pages or settings of an earlier printout are left in the
    // forms. It has to exist before MabDrucken is called.
    m_printForms = std::make_unique<PrintForms>();
}

void TestMabDrucken::cleanup()
{
    m_printForms.reset();
}

void TestMabDrucken::staffByDepartment()
{
    OrgFixture f;
    // The flags, as the results show: staff, then the lists of rates and cost centres, then a new
    // page per department, and last the limit to staff with time capture.
    MabDrucken(f.db(), true, false, false, false, true);
    const PageStore &pp = *PrnPrevDlg->PP1;
    QCOMPARE(pp.TotalPages(), 1);
    const Page &page = pp.page(1);
    // Berg has no time capture; Heizung has nobody to list and gets no heading.
    QCOMPARE(textsAt(page, PrnLinks), QStringList{"Mitarbeiter Abteilung: Elektro"});
    QCOMPARE(textsAt(page, PrnLinks + 20), QStringList{"Adler"});
    // One column of the printout from top to bottom: state, personnel number, rate and working
    // time. The amount goes through the same formatter as the printout, so the test does not
    // depend on the currency sign.
    QCOMPARE(textsAt(page, PrnLinks + 1000),
             (QStringList{"aktiv", "101", FmtSettings.toCurrencyString(68.0, FmtSettings.currencySymbol(), 2) + " / Std.",
                          "100 %"}));

    MabDrucken(f.db(), true, false, false, false, false);
    // Fetched again after the second run, whose pages replace the first ones in the same store.
    const Page &all = PrnPrevDlg->PP1->page(1);
    QCOMPARE(textsAt(all, PrnLinks + 20), (QStringList{"Adler", "Berg"}));
    // Without a rate the rate reads 0.
    QVERIFY(textsAt(all, PrnLinks + 1000).contains(
        FmtSettings.toCurrencyString(0.0, FmtSettings.currencySymbol(), 2) + " / Std."));
    QVERIFY(textsAt(all, PrnLinks + 1000).contains("deaktiviert"));
}

void TestMabDrucken::pagePerDepartment()
{
    OrgFixture f;
    f.db().exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_GrpId, Mab_StdErfass) values (3, 'Christ', 2, 1)");
    // A third department without staff: it must not add a page, so two pages are expected and not
    // three.
    f.db().exec("insert into GrpDaten (Grp_Id, Grp_Name) values (3, 'Leer')");
    MabDrucken(f.db(), true, false, false, true, true);
    const PageStore &pp = *PrnPrevDlg->PP1;
    QCOMPARE(pp.TotalPages(), 2);
    QCOMPARE(textsAt(pp.page(2), PrnLinks), QStringList{"Mitarbeiter Abteilung: Heizung"});
    // Two blanks stand between the word and the page number; the search is for the exact text.
    QVERIFY(pp.page(2).findText("Seite  2/2"));
}

void TestMabDrucken::eachListOnItsOwnPages()
{
    OrgFixture f;
    MabDrucken(f.db(), true, true, true, false, true);
    const PageStore &pp = *PrnPrevDlg->PP1;
    QCOMPARE(pp.TotalPages(), 3);
    QVERIFY(pp.page(2).findText("Stundensatzübersicht"));
    QCOMPARE(textsAt(pp.page(2), PrnLinks), (QStringList{"Stundensatzübersicht", "Name des Stundensatzes:", "Helfer",
                                                         "Techniker"}));
    QVERIFY(textsAt(pp.page(2), PrnLinks + 1500)
                .contains(FmtSettings.toCurrencyString(41.125, FmtSettings.currencySymbol(), 2) + " / Std."));
    // The cost centres are found at this indent by number. Haus B has no leader, so the next
    // column holds its label and a single name.
    QCOMPARE(textsAt(pp.page(3), PrnLinks + 150), (QStringList{"4711", "4712"}));
    QCOMPARE(textsAt(pp.page(3), PrnLinks + 1150), (QStringList{"Kostenstellenleiter:", "Kurz"}));

    // With no list chosen page 1 can still be read; it just must not carry over the rates of the
    // previous run.
    MabDrucken(f.db(), false, false, false, false, true);
    QVERIFY(!PrnPrevDlg->PP1->page(1).findText("Stundensatzübersicht"));
}

void TestMabDrucken::dialogOffersWhatTheWindowShowed_data()
{
    // The value the window hands over: 0 for everything, 1 for staff, 2 for the two lists. It
    // decides which boxes are offered and ticked.
    QTest::addColumn<int>("anzTyp");
    QTest::addColumn<bool>("staff");
    QTest::addColumn<bool>("lists");
    QTest::newRow("all") << 0 << true << true;
    QTest::newRow("staff") << 1 << true << false;
    QTest::newRow("rates and cost centres") << 2 << false << true;
}

void TestMabDrucken::dialogOffersWhatTheWindowShowed()
{
    QFETCH(int, anzTyp);
    QFETCH(bool, staff);
    QFETCH(bool, lists);
    OrgFixture f;
    TPrinterMabDlg dlg(f.db());
    // Set before show(), after which the boxes are expected to match it.
    dlg.AnzTyp = anzTyp;
    dlg.show();

    // The count follows the staff to be printed: with the limit to time capture only Adler counts.
    // Clicking CB4 below lifts the limit, Berg is added and the text changes to 2.
    QCOMPARE(dlg.CB0->text(), QString("   Mitarbeiterdaten (1) drucken"));
    QCOMPARE(dlg.CB0->isEnabled() && dlg.CB0->isChecked(), staff);
    QCOMPARE(dlg.CB3->isEnabled() && dlg.CB3->isChecked(), staff);
    QCOMPARE(dlg.CB1->isEnabled() && dlg.CB1->isChecked(), lists);
    QCOMPARE(dlg.CB2->text(), QString("   Kostenstellen (2) drucken"));
    dlg.CB4->click();
    QCOMPARE(dlg.CB0->text(), QString("   Mitarbeiterdaten (2) drucken"));

    QTest::mouseClick(dlg.BtnDrucken, Qt::LeftButton);
    // An unchecked cast: it holds only while the tests run with the virtual printer system
    // installed.
    auto *printers = static_cast<VirtualPrinterSystem *>(&printerSystem());
    QCOMPARE(printers->jobs().size(), 1);
    const QList<Page> &pages = printers->jobs()[0].pages;
    // The staff comes first and the cost centres last, so the first and last page are enough to
    // tell which lists were printed. With one kind chosen both checks still apply, one of them
    // expecting nothing.
    QCOMPARE(bool(pages.first().findText("Mitarbeiter Abteilung: Elektro")), staff);
    QCOMPARE(bool(pages.last().findText("Kostenstellenübersicht")), lists);
    // Printing from the dialog must not leave direct printing switched on for the next preview.
    QVERIFY(!PrnPrevDlg->PP1->DirectPrint());
}

void TestMabDrucken::organisationToPdf()
{
    OrgFixture f;
    MabDrucken(f.db(), true, true, true, false, false);
    QTemporaryDir dir;
    const QString file = dir.filePath("Organisation.pdf");
    QVERIFY(savePdf(*PrnPrevDlg->PP1, file).ok());
    // The file holds what the pages show, page for page.
    const QString text = pdfText(file);
    // The extracted text holds one form feed per page, which makes their number the page count.
    QCOMPARE(text.count(QChar('\f')), PrnPrevDlg->PP1->TotalPages());
    // Spacing in extracted text differs from the page, so runs of white space are reduced to one
    // blank on both sides; "Seite  2/2" is looked for as "Seite 2/2".
    const QString lesbar = text.simplified();
    QVERIFY2(lesbar.contains("Kostenstellenübersicht"), qPrintable(text));
    QVERIFY2(lesbar.contains(QString("Seite %1/%1").arg(PrnPrevDlg->PP1->TotalPages())), qPrintable(text));
    // Clipped items are left out because their full text need not be in the file, and texts of one
    // or two characters because they would be found almost anywhere.
    for (const PageItem *t : PrnPrevDlg->PP1->page(1).texts())
        if (!t->clipped && t->text.simplified().size() > 2)
            QVERIFY2(lesbar.contains(t->text.simplified()), qPrintable(t->text));
}

// The classes above use Q_OBJECT inside a .cpp file, which is why the moc file has to be included
// after them.
VEXA_TEST_MAIN(TestOrgGrid, TestOrgRules, TestMabDat, TestMabDrucken)

#include "tst_organisation.moc"
