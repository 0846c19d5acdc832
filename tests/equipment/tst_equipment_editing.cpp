/*
 * Checks the equipment tree, its maintenance tasks and its order history from the database rules
 * up to the window's buttons. Test classes that call the rule classes directly come first, and the
 * last class drives the equipment window with clicks, keys and queued message answers. A test
 * builds its own database or site, seeds rows with plain SQL, runs one operation and reads the
 * tables back, so the outcome is judged by what was stored and not just by what a call returned.
 * The tests around a second workstation change the same data over another connection or
 * transaction. Seeding has to come before a write is refused by trigger, before the window loads
 * its rows, and before the click that opens a message or dialog.
 */
#include "ArtDatDialog.h"
#include "EquipmentSite.h"
#include "FixedClock.h"
#include "EdiWaaFrame.h"
#include "FmBldDialog.h"
#include "GridTyping.h"
#include "InstructionGrid.h"
#include "LifeRecord.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "MessWatText.h"
#include "MessageCatalog.h"
#include "OtherWorkstation.h"
#include "TaskEditing.h"
#include "TestMain.h"
#include "TreeEditing.h"
#include "LifeRecordTab.h"
#include "ListGrid.h"
#include "ModalDialogs.h"
#include "NumberInput.h"
#include "MessageRecorder.h"
#include "TaskTab.h"
#include "WalGenEngine.h"
#include "WatDatDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <limits>

namespace {

// Every write of that kind on the table is refused by the database.
void refuse(Db &db, const QString &table, const QString &event)
{
    // The exception has to exist before the trigger that raises it. Both names are fixed, so a
    // database can take one call of this helper; a second one would fail on the existing name.
    // Rows a test needs in the refused table must be written beforehand, since the trigger makes
    // no difference between seeding and the code under test.
    db.exec("create exception E_TEST_REFUSED 'refused'");
    db.exec("create trigger TEST_REFUSE for " + table + " before " + event + " as begin exception E_TEST_REFUSED; end");
}

// Table and condition become part of the SQL text and come from literals in the tests, while
// values go through params. The condition can't be left empty because "where" is always written;
// "1 = 1" counts the whole table.
int count(Db &db, const QString &table, const QString &condition, const QVariantList &params = {})
{
    return db.value("select count(*) from " + table + " where " + condition, params).toInt();
}

int task(Db &db, int agrId, const QString &name, const QVariant &uWatId = {})
{
    // Interval type 2 with 30 gives a task due by date, every 30 days. The last and next dates
    // stay unset, so a test about due dates has to add them. Without uWatId the task has no
    // superior.
    return insertRow(db, "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_Nummer", "Wat_UWatId", "Wat_IntvTyp", "Wat_IntvZeit"},
                     {agrId, name, "1", uWatId, 2, 30});
}

// The dependent rows of an item: technical data, parts list, document link, a task with an
// instruction and material, a reading, an earlier reading, a round stop, a manual order row
// and a long MSR number; returns the task.
int dependents(Db &db, int agrId)
{
    insertRow(db, "AgtDaten", {"Agt_AgrId", "Agt_TechDat", "Agt_TedId"}, {agrId, "400 V", 5});
    insertRow(db, "ArlDaten", {"Arl_AgrId", "Arl_ArtId", "Arl_Anzahl"}, {agrId, 7, 2.0});
    insertRow(db, "AdoDaten", {"Ado_AgrId", "Ado_Pos", "Ado_Bezeichnung", "Ado_LinkDatei"}, {agrId, 1, "Plan", "a.pdf"});
    // The instruction and the material hang on the task's id, not on the item's. Tests therefore
    // look for them by task or count their whole tables, where one call of this helper accounts
    // for exactly one row each.
    const int watId = task(db, agrId, "Filter");
    insertRow(db, "WaaDaten", {"Waa_WatId", "Waa_Bezeichnung", "Waa_Nummer"}, {watId, "Prüfen", 1});
    insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, 7, 1.0});
    insertRow(db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler"}, {agrId, 120.0});
    insertRow(db, "ZwaDaten", {"Zwa_AgrId", "Zwa_Zaehler"}, {agrId, 100.0});
    insertRow(db, "RidDaten", {"Rid_RndId", "Rid_AgrId", "Rid_Pos"}, {1, agrId, 1});
    insertRow(db, "IdxDaten", {"Idx_AgrId", "Idx_Pos"}, {agrId, 1});
    // This row is keyed by the item's own id, so the checks look for it by Lbn_Id where the other
    // tables of an item have a column ending in _AgrId.
    db.exec("insert into LbnDaten (Lbn_Id, Lbn_Bezeichnung) values (?, ?)", {agrId, "LANG"});
    return watId;
}

int order(Db &db, int agrId, int status, const QVariant &watId = {})
{
    // The tests use status 1 for open, 2 for planned, 3 for printed and 4 for done. Origin 1 is a
    // generated order, and without watId the order belongs to an item but to no task.
    return insertRow(db, "WalDaten", {"Wal_AgrId", "Wal_Status", "Wal_WatId", "Wal_Herkunft"}, {agrId, status, watId, 1});
}

QList<TreeItem> branchOf(Db &db, int agrId)
{
    // Reads the branch as it is now, the top item first and then its descendants in pre-order.
    // Called inside the argument list of paste, it is finished before paste inserts anything, so a
    // copy can't run into its own new rows.
    return TreeData(db).branch(agrId);
}

QDateTime day(int y, int m, int d)
{
    // A valid date with a null time becomes midnight, which is how a plain date comes back from
    // the timestamp columns. That makes the values comparable with QCOMPARE without cutting off a
    // time.
    return QDateTime(QDate(y, m, d), QTime());
}

} // namespace

// Lets the enum travel through QTest::addColumn and QFETCH, which keep their values in a QVariant.
// The macro must stand outside any namespace and before the first use of MoveResult as a column.
Q_DECLARE_METATYPE(MoveResult)

// ---- copy, move and delete of branches ---------------------------------------------------------

class TestTreeEditing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order of declaration. A slot ending in _data is no
    // test itself: it runs before the slot of the same name and fills the rows that one fetches,
    // so a pair has to be renamed together.
    void copiedMsr_data();
    void copiedMsr();
    void pasteCopiesTheDependentRowsButNoHistory();
    void copiedSubTaskFollowsItsSuperior();
    void pasteIsOneTransaction();
    void moveRefusesTheOwnBranch_data();
    void moveRefusesTheOwnBranch();
    void movesAtOnceNeverMakeALoop_data();
    void movesAtOnceNeverMakeALoop();
    void deleteRefusesABranchChangedSinceTheQuestion();
    void deleteWaitsForAnItemAddedMeanwhile();
    void deleteTakesTheDependentRowsAndKeepsDoneOrders();
    void deleteRefusedByAnOpenOrder_data();
    void deleteRefusedByAnOpenOrder();
    void deleteIsOneTransaction();
    void commissioningDateOnlyForTypedItems();
    void commissioningDateIsOneTransaction();
    void handOverToPrintouts();
};

void TestTreeEditing::copiedMsr_data()
{
    // A copied MSR number gets "?-" and the item's place in the copied branch. In the third row
    // item 10 is place 1 and becomes P-10?-1; item 11 has no number and gets none, but still uses
    // up place 2; item 12 is place 3 and becomes L-12?-3.
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("msr12"); // the MSR number of item 12
    QTest::addColumn<QStringList>("expected"); // MSR numbers of the copies in pre-order
    QTest::newRow("leaf") << 12 << "" << QStringList{""};
    QTest::newRow("leaf with MSR number") << 40 << "" << QStringList{"B-40?-1"};
    QTest::newRow("branch, MSR numbers on items 1 and 3") << 10 << "L-12" << QStringList{"P-10?-1", "", "L-12?-3"};
}

void TestTreeEditing::copiedMsr()
{
    QFETCH(int, source);
    QFETCH(QString, msr12);
    QFETCH(QStringList, expected);
    Site site;
    if (!msr12.isEmpty())
        site.db().exec("update AgrDaten set Agr_BenAdr = ? where Agr_Id = 12", {msr12});
    // With source 40 the target is the source itself: a copy may go below its own original, which
    // a move may not.
    const PasteResult result = TreeEditing(site.db()).paste(branchOf(site.db(), source), 40);
    QCOMPARE(result.copied, expected.size());
    QVERIFY(result.topId > 100); // from the generator (pushed past 100), not the highest id + 1
    QStringList msr;
    // Reading the copy back in pre-order checks its shape along with the numbers: an item hung
    // under the wrong parent would be absent from the list or stand at another place in it.
    for (const TreeItem &item : branchOf(site.db(), result.topId))
        msr << item.benAdr;
    QCOMPARE(msr, expected);
    QCOMPARE(site.value("select Agr_Bezeichnung from AgrDaten where Agr_Id = ?", {result.topId}),
             site.value("select Agr_Bezeichnung from AgrDaten where Agr_Id = ?", {source}));
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {result.topId}).toInt(), 40);
}

void TestTreeEditing::pasteCopiesTheDependentRowsButNoHistory()
{
    Site site;
    Db &db = site.db();
    db.exec("update AgrDaten set Agr_AtpId = 3, Agr_Info = 'Notiz' where Agr_Id = 12");
    // Item 12 gets one row in each dependent table and then a done order for the task, so that
    // every table checked below holds something that could have been copied.
    const int watId = dependents(db, 12);
    order(db, 12, 4, watId);
    const PasteResult result = TreeEditing(db).paste(branchOf(db, 12), 40);
    const int n = result.topId;
    QCOMPARE(site.value("select Agr_AtpId from AgrDaten where Agr_Id = ?", {n}).toInt(), 3);
    QCOMPARE(site.value("select Agr_Info from AgrDaten where Agr_Id = ?", {n}).toString(), QString("Notiz"));
    QCOMPARE(site.value("select Agt_TechDat from AgtDaten where Agt_AgrId = ?", {n}).toString(), QString("400 V"));
    QCOMPARE(site.value("select Arl_Anzahl from ArlDaten where Arl_AgrId = ?", {n}).toDouble(), 2.0);
    QCOMPARE(site.value("select Ado_LinkDatei from AdoDaten where Ado_AgrId = ?", {n}).toString(), QString("a.pdf"));
    const int copy = site.value("select Wat_Id from WatDaten where Wat_AgrId = ?", {n}).toInt();
    // Ids rise, so a greater id shows that the copy owns a task of its own. If the original task
    // had been moved over to the new item instead, the id would be the same.
    QVERIFY(copy > watId);
    QCOMPARE(site.value("select Wat_IntvZeit from WatDaten where Wat_Id = ?", {copy}).toInt(), 30);
    QCOMPARE(site.value("select Waa_Bezeichnung from WaaDaten where Waa_WatId = ?", {copy}).toString(), QString("Prüfen"));
    QCOMPARE(site.value("select Wer_ArtId from WerDaten where Wer_WatId = ?", {copy}).toInt(), 7);
    // Orders, readings, the manual order row and the round stop belong to the one real item. Each
    // entry brings its own filter column because the column prefix differs from table to table.
    for (const QString &table : {"WalDaten where Wal_AgrId = ?", "ZwnDaten where Zwn_AgrId = ?", "ZwaDaten where Zwa_AgrId = ?",
                                 "IdxDaten where Idx_AgrId = ?", "RidDaten where Rid_AgrId = ?"})
        QCOMPARE(site.value("select count(*) from " + table, {n}).toInt(), 0);
}

void TestTreeEditing::copiedSubTaskFollowsItsSuperior()
{
    Site site;
    Db &db = site.db();
    // Three links are set up on item 12's tasks: one superior without a superior of its own, one
    // task below it, and one task whose superior sits on item 40, outside the copied branch.
    const int superior = task(db, 12, "Haupt");
    task(db, 12, "Unter", superior);
    const int elsewhere = task(db, 40, "Fremd");
    task(db, 12, "Mit fremder", elsewhere);
    const int n = TreeEditing(db).paste(branchOf(db, 12), 1).topId;
    const int copiedSuperior = site.value("select Wat_Id from WatDaten where Wat_AgrId = ? and Wat_Bezeichnung = 'Haupt'", {n}).toInt();
    // The link has to be translated to the copied superior's new id. Carried over as it stands, it
    // would tie the copy's task to the original item, and deleting or editing there would reach
    // into the copy.
    QCOMPARE(site.value("select Wat_UWatId from WatDaten where Wat_AgrId = ? and Wat_Bezeichnung = 'Unter'", {n}).toInt(),
             copiedSuperior);
    // The superior on item 40 wasn't copied, so there is no new id to translate to and the link is
    // dropped.
    QVERIFY(site.value("select Wat_UWatId from WatDaten where Wat_AgrId = ? and Wat_Bezeichnung = 'Mit fremder'", {n}).isNull());
}

void TestTreeEditing::pasteIsOneTransaction()
{
    Site site;
    Db &db = site.db();
    dependents(db, 12);
    // The refused row is the material of item 12, the last item of the copied branch. The counts
    // taken before and after then show whether items or technical data of the half-made copy
    // stayed behind.
    refuse(db, "WerDaten", "insert");
    const int items = count(db, "AgrDaten", "1 = 1");
    QVERIFY_THROWS_EXCEPTION(DbError, TreeEditing(db).paste(branchOf(db, 10), 40));
    QCOMPARE(count(db, "AgrDaten", "1 = 1"), items);
    // The one row left is the original's.
    QCOMPARE(count(db, "AgtDaten", "1 = 1"), 1);
}

void TestTreeEditing::moveRefusesTheOwnBranch_data()
{
    // Item 77 isn't in the test site, so the third row checks that a target which has gone is
    // reported as Missing and not taken for a legal parent. The first two rows cover both ends of
    // the branch: the item itself and its deepest descendant.
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("target");
    QTest::addColumn<MoveResult>("result");
    QTest::newRow("onto itself") << 10 << 10 << MoveResult::OwnBranch;
    QTest::newRow("onto a descendant") << 10 << 12 << MoveResult::OwnBranch;
    QTest::newRow("onto a missing item") << 11 << 77 << MoveResult::Missing;
    QTest::newRow("elsewhere") << 11 << 40 << MoveResult::Moved;
}

void TestTreeEditing::moveRefusesTheOwnBranch()
{
    QFETCH(int, item);
    QFETCH(int, target);
    QFETCH(MoveResult, result);
    Site site;
    // The parent is read before the move, as the refused rows must find exactly this value
    // afterwards.
    const int parent = site.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {item}).toInt();
    QCOMPARE(TreeEditing(site.db()).move(item, target), result);
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {item}).toInt(),
             result == MoveResult::Moved ? target : parent);
}

// Another workstation moves an item while this one moves another; each move alone is
// fine, both together would close a loop that no longer hangs below the root.
void TestTreeEditing::movesAtOnceNeverMakeALoop_data()
{
    // In the first row the other side puts 40 below 12, which hangs below 11 and 10; moving 10
    // below 40 would then close 10 > 11 > 12 > 40 > 10. In the second row the two moves name four
    // different items, so checking the moved item and its target alone shows nothing: the clash
    // lies in the parents between them.
    QTest::addColumn<int>("otherItem");
    QTest::addColumn<int>("otherTarget");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("target");
    // 10 > 11 > 12 and 40 below the root; 50 > 51 and 60 > 61 below the root.
    QTest::newRow("two items") << 40 << 12 << 10 << 40;
    // X = 60 below Y = 51 there, P = 50 below Q = 61 here: the loop X > Y > P > Q > X.
    QTest::newRow("four items, disjoint rows") << 60 << 51 << 50 << 61;
}

void TestTreeEditing::movesAtOnceNeverMakeALoop()
{
    QFETCH(int, otherItem);
    QFETCH(int, otherTarget);
    QFETCH(int, item);
    QFETCH(int, target);
    Site site;
    // Adds the two extra branches 50 > 51 and 60 > 61 for the second row. A parent comes before
    // its child in the list, so no item is written below one that isn't there yet.
    for (const auto &[id, parent] : {std::pair{50, 1}, std::pair{51, 50}, std::pair{60, 1}, std::pair{61, 60}})
        site.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (?, ?, 'Teil')", {id, parent});
    const int parent = site.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {item}).toInt();
    // Both start with a value that neither check below accepts, so a move that didn't run can't
    // pass as a success.
    MoveResult theirs = MoveResult::Missing;
    MoveResult ours = MoveResult::Missing;
    {
        // The static move works inside the transaction it is handed, which leaves the moment of
        // the commit to the other workstation; the move on the object beneath is this side's own
        // complete operation. The inner block ends the other workstation before its result is
        // read.
        OtherWorkstation other(site.t, [&](Tx &tx) { theirs = TreeEditing::move(tx, otherItem, otherTarget); });
        ours = TreeEditing(site.db()).move(item, target);
    }
    // The first move wins and the second is judged against the tree as the first one left it. Had
    // ours been checked against the older tree, both would report Moved.
    QCOMPARE(theirs, MoveResult::Moved);
    QCOMPARE(ours, MoveResult::OwnBranch);
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {item}).toInt(), parent);
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {otherItem}).toInt(), otherTarget);
    QVERIFY(TreeData(site.db()).ancestors(item).has_value());
    QVERIFY(TreeData(site.db()).ancestors(otherItem).has_value());
}

// The user confirmed three items; another workstation has added a fourth since.
void TestTreeEditing::deleteRefusesABranchChangedSinceTheQuestion()
{
    Site site;
    // The insert runs over a connection of its own, as another workstation's would, and is
    // finished before the delete starts.
    site.t.connect()->exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (13, 12, 'Ring')");
    const BranchDeleteResult result = TreeEditing(site.db()).deleteBranch({10, 11, 12});
    QVERIFY(!result.deleted);
    QVERIFY(result.changedBranch.has_value());
    // The refusal hands back the branch as it is now, in pre-order. The caller can show its size
    // in a new question and pass the same list in again as the confirmed one, which is what the
    // second call does.
    QCOMPARE(*result.changedBranch, (QList<int>{10, 11, 12, 13}));
    QCOMPARE(count(site.db(), "AgrDaten", "Agr_Id in (10, 11, 12, 13)"), 4);
    QVERIFY(TreeEditing(site.db()).deleteBranch(*result.changedBranch).deleted);
    QCOMPARE(count(site.db(), "AgrDaten", "Agr_Id in (10, 11, 12, 13)"), 0);
}

// The new item's transaction is still open when the delete starts: the delete waits for
// it, then finds the branch changed, and the new item keeps its parent.
void TestTreeEditing::deleteWaitsForAnItemAddedMeanwhile()
{
    Site site;
    int added = 0;
    BranchDeleteResult result;
    {
        // The new item is created within the other side's transaction through the static
        // neuesAggregat. Its id isn't known beforehand, so it is caught in added and expected as
        // the fourth id of the changed branch.
        OtherWorkstation other(site.t, [&](Tx &tx) { added = TreeEditing::neuesAggregat(tx, 12); });
        result = TreeEditing(site.db()).deleteBranch({10, 11, 12});
    }
    // Checked first: if the other side had added nothing, the remaining checks would say nothing
    // about waiting.
    QVERIFY(added > 0);
    QVERIFY(!result.deleted);
    // value_or turns a missing branch into an empty list, so a failure shows up as a plain
    // difference instead of reading an empty optional.
    QCOMPARE(result.changedBranch.value_or(QList<int>()), (QList<int>{10, 11, 12, added}));
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {added}).toInt(), 12);
    QCOMPARE(count(site.db(), "AgrDaten", "Agr_Id in (10, 11, 12)"), 3);
}

void TestTreeEditing::deleteTakesTheDependentRowsAndKeepsDoneOrders()
{
    Site site;
    Db &db = site.db();
    const int watId = dependents(db, 12);
    // Item 40 gets the same set of rows as a counterpart. A delete with too wide a condition would
    // take these too, which the checks for id 12 alone would not notice.
    dependents(db, 40);
    // The done order points at a task that is about to go. It has to outlive both the task and the
    // item.
    const int done = order(db, 12, 4, watId);
    const BranchDeleteResult result = TreeEditing(db).deleteBranch({10, 11, 12});
    QVERIFY(result.deleted);
    QCOMPARE(count(db, "AgrDaten", "Agr_Id in (10, 11, 12)"), 0);
    // Each table is paired with the column that holds the item's id, so one loop can check that
    // the rows are gone for 12 and still there for 40.
    const QList<QPair<QString, QString>> owned{{"AgtDaten", "Agt_AgrId"}, {"ArlDaten", "Arl_AgrId"}, {"AdoDaten", "Ado_AgrId"},
                                               {"WatDaten", "Wat_AgrId"}, {"ZwnDaten", "Zwn_AgrId"}, {"ZwaDaten", "Zwa_AgrId"},
                                               {"RidDaten", "Rid_AgrId"}, {"IdxDaten", "Idx_AgrId"}, {"LbnDaten", "Lbn_Id"}};
    for (const auto &[table, column] : owned) {
        QCOMPARE(count(db, table, column + " = 12"), 0);
        QCOMPARE(count(db, table, column + " = 40"), 1); // another item keeps its rows
    }
    // These two tables have no item column. Two rows were seeded in each, one per call of
    // dependents, so one left over is item 40's.
    for (const QString &table : {"WaaDaten", "WerDaten"})
        QCOMPARE(count(db, table, "1 = 1"), 1);
    QCOMPARE(count(db, "WalDaten", "Wal_Id = ?", {done}), 1);
}

void TestTreeEditing::deleteRefusedByAnOpenOrder_data()
{
    // All three states before done block the delete, not just the plainly open one.
    QTest::addColumn<int>("status");
    QTest::newRow("open") << 1;
    QTest::newRow("planned") << 2;
    QTest::newRow("printed") << 3;
}

void TestTreeEditing::deleteRefusedByAnOpenOrder()
{
    QFETCH(int, status);
    Site site;
    Db &db = site.db();
    db.exec("update AgrDaten set Agr_BenAdr = 'L-12' where Agr_Id = 12");
    dependents(db, 12);
    // The done order stands next to the blocking one on purpose: the list of blocking orders must
    // come out with one entry, not two.
    order(db, 12, 4);
    order(db, 12, status);
    const BranchDeleteResult result = TreeEditing(db).deleteBranch({10, 11, 12});
    QVERIFY(!result.deleted);
    QCOMPARE(result.blocking.size(), 1);
    // The text for the user puts the MSR number, two spaces and the item's name on a line closed
    // by a carriage return. Item 12 gets its number above so that both parts can be seen.
    QCOMPARE(TreeEditing::blockingText(result.blocking), QString("L-12  Lager\r"));
    QCOMPARE(count(db, "AgrDaten", "Agr_Id in (10, 11, 12)"), 3);
    QCOMPARE(count(db, "WatDaten", "Wat_AgrId = 12"), 1);
}

void TestTreeEditing::deleteIsOneTransaction()
{
    Site site;
    Db &db = site.db();
    dependents(db, 12);
    // The refusal falls on the item rows themselves, so whatever dependent rows had been deleted
    // up to then must come back with the rollback. The task and its instruction stand for them.
    refuse(db, "AgrDaten", "delete");
    QVERIFY_THROWS_EXCEPTION(DbError, TreeEditing(db).deleteBranch({10, 11, 12}));
    QCOMPARE(count(db, "WatDaten", "Wat_AgrId = 12"), 1);
    QCOMPARE(count(db, "WaaDaten", "1 = 1"), 1);
}

void TestTreeEditing::commissioningDateOnlyForTypedItems()
{
    Site site;
    Db &db = site.db();
    // Three types are set up that differ in Atp_Ebene: 0, null and 1. Items 11 (type 1) and 14
    // (type 2) get the date, so null counts like 0. Item 12 has type 3 with the value 1 and is
    // passed over, and item 13 is passed over because it has no type. That makes two of the four.
    db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (1, 'Pumpe', 0)");
    db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (2, 'Motor')");
    db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (3, 'Ebene', 1)");
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (13, 12, 'Dichtung')");
    db.exec("update AgrDaten set Agr_AtpId = 1 where Agr_Id = 11");
    db.exec("update AgrDaten set Agr_AtpId = 3 where Agr_Id = 12");
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId) values (14, 12, 'Welle', 2)");
    const int written = TreeEditing(db).ibsDatumEintragen({11, 12, 13, 14}, QDate(2020, 3, 1));
    QCOMPARE(written, 2);
    QCOMPARE(count(db, "AgrDaten", "Agr_IBSDatum = ?", {day(2020, 3, 1)}), 2);
    QVERIFY(site.value("select Agr_IBSDatum from AgrDaten where Agr_Id = 12").isNull());
}

void TestTreeEditing::commissioningDateIsOneTransaction()
{
    Site site;
    Db &db = site.db();
    db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (2, 'Motor')");
    db.exec("update AgrDaten set Agr_AtpId = 2 where Agr_Id in (11, 12)");
    // The general helper would refuse every update, and so the very first item. This trigger lets
    // item 11 through and stops at item 12, which leaves a written date to be rolled back. It is
    // created after the types are assigned, as that update touches item 12 as well.
    db.exec("create exception E_TEST_REFUSED 'refused'");
    db.exec("create trigger TEST_REFUSE for AgrDaten before update as begin "
            "if (new.Agr_Id = 12) then exception E_TEST_REFUSED; end");
    QVERIFY_THROWS_EXCEPTION(DbError, TreeEditing(db).ibsDatumEintragen({11, 12}, QDate(2020, 3, 1)));
    QCOMPARE(count(db, "AgrDaten", "Agr_IBSDatum is not null"), 0);
}

void TestTreeEditing::handOverToPrintouts()
{
    Site site;
    ScratchTree tree;
    // The return value is the number of items loaded. The scratch tree has ids of its own kind for
    // its nodes, so the item's id is read from the node that preOrder names, and the caption joins
    // MSR number and name with "~".
    QCOMPARE(ZweigLaden(site.db(), 10, tree), 3);
    const QList<int> order = tree.preOrder();
    QCOMPARE(tree.node(order.at(0)).agrId, 10);
    QCOMPARE(tree.node(order.at(2)).parentId, 11);
    QCOMPARE(tree.node(order.at(0)).caption, QString("P-10~Pumpe"));
    QCOMPARE(startItem(10), QStringList{"10"});
    // Null and 0 both stand for "no article" and give -1; any check for a real article has to
    // treat the two alike.
    QCOMPARE(articleToLookUp(QVariant()), -1);
    QCOMPARE(articleToLookUp(0), -1);
    QCOMPARE(articleToLookUp(7), 7);
}

// ---- the maintenance-task tab's rules ----------------------------------------------------------

class TestTaskEditing : public QObject
{
    Q_OBJECT

private slots:
    void completeDueValues_data();
    void completeDueValues();
    void lastDateFromTheCommissioningDate_data();
    void lastDateFromTheCommissioningDate();
    void warningWindow_data();
    void warningWindow();
    void numbering();
    void insertFromTemplate();
    void deleteTakesInstructionsAndMaterial();
    void copyToTemplateOverwrites();
    void templateNamesAreBound();
    void oneTransactionEach_data();
    void oneTransactionEach();
};

void TestTaskEditing::completeDueValues_data()
{
    // Box value 1 is the counter box, 2 the time box, 0 neither; 3, used further down, is both. An
    // empty interval is filled with 1000 hours or 30 days. The next value is the last one plus the
    // interval: 1 March 2020 plus 30 days is 31 March, and a last reading of 0 plus 200 is 200,
    // whatever was typed as the next reading.
    QTest::addColumn<int>("typ");
    QTest::addColumn<QVariant>("intvStd");
    QTest::addColumn<QVariant>("nWartStd"); // typed in by the user
    QTest::addColumn<QVariantList>("expected"); // intvStd, lWartStd, nWartStd, intvZeit, lWartDatum, nWartDatum
    const QVariant none;
    QTest::newRow("time box, nothing set") << 2 << none << none
                                           << QVariantList{none, none, none, 30, day(2020, 3, 1), day(2020, 3, 31)};
    QTest::newRow("counter box, nothing set") << 1 << none << none << QVariantList{1000, 0, 1000, none, none, none};
    QTest::newRow("typed next reading is replaced") << 1 << QVariant(200) << QVariant(5000)
                                                    << QVariantList{200, 0, 200, none, none, none};
    // Without a ticked box the typed 5000 stays as it is: filling and replacing are tied to the
    // box, not to the fields.
    QTest::newRow("neither box changes nothing") << 0 << none << QVariant(5000) << QVariantList{none, none, 5000, none, none, none};
}

void TestTaskEditing::completeDueValues()
{
    QFETCH(int, typ);
    QFETCH(QVariant, intvStd);
    QFETCH(QVariant, nWartStd);
    QFETCH(QVariantList, expected);
    TaskDue due;
    due.intvStd = intvStd;
    due.nWartStd = nWartStd;
    due.complete(typ, QDate(2020, 3, 1));
    // The order of this list must match the one given at the expected column, as the values are
    // compared by place.
    QCOMPARE((QVariantList{due.intvStd, due.lWartStd, due.nWartStd, due.intvZeit, due.lWartDatum, due.nWartDatum}), expected);
}

void TestTaskEditing::lastDateFromTheCommissioningDate_data()
{
    QTest::addColumn<QVariant>("ibs");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("commissioned") << QVariant(day(2020, 3, 1)) << QDate(2020, 3, 1);
    QTest::newRow("no commissioning date: today") << QVariant() << QDate(2026, 5, 4);
}

void TestTaskEditing::lastDateFromTheCommissioningDate()
{
    QFETCH(QVariant, ibs);
    QFETCH(QDate, expected);
    TestDatabase t;
    t.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_IBSDatum) values (5, 1, ?)", {ibs});
    // Today's date is an argument, so the fallback can be checked without fixing the clock. It is
    // used when the commissioning date is null.
    QCOMPARE(TaskEditing(t.db()).letzteWartungVorgabe(5, QDate(2026, 5, 4)), expected);
}

void TestTaskEditing::warningWindow_data()
{
    QTest::addColumn<QVariant>("window");
    QTest::addColumn<QVariant>("interval");
    QTest::addColumn<bool>("red");
    // A warning window counts as too long from half of the interval on, the half included: 50 of
    // 100 is marked, 49 is not. Text or an empty value on either side gives no mark; without that
    // rule a window of 5 would exceed half of an empty interval read as 0.
    QTest::newRow("50 of 100") << QVariant(50) << QVariant(100) << true;
    QTest::newRow("49 of 100") << QVariant(49) << QVariant(100) << false;
    QTest::newRow("empty window") << QVariant() << QVariant(100) << false;
    QTest::newRow("no number") << QVariant("x") << QVariant(100) << false;
    QTest::newRow("empty interval") << QVariant(5) << QVariant() << false;
}

void TestTaskEditing::warningWindow()
{
    QFETCH(QVariant, window);
    QFETCH(QVariant, interval);
    QFETCH(bool, red);
    QCOMPARE(warningTooLong(window, interval), red);
}

void TestTaskEditing::numbering()
{
    TestDatabase t;
    Db &db = t.db();
    TaskEditing editing(db);
    QCOMPARE(editing.nextNummer(5), 1);
    const int first = editing.insert(5, "Erste");
    QCOMPARE(db.value("select Wat_Nummer from WatDaten where Wat_Id = ?", {first}).toString(), QString("1"));
    // Wat_Nummer holds text, and as text "9" sorts after "10". The highest number therefore has to
    // be found by value: 10 gives 11, while a comparison as text would take 9 and offer 10 a
    // second time.
    db.exec("update WatDaten set Wat_Nummer = '9' where Wat_Id = ?", {first});
    insertRow(db, "WatDaten", {"Wat_AgrId", "Wat_Nummer"}, {5, "10"});
    QCOMPARE(editing.nextNummer(5), 11); // "10" counts after "9"
    // The apostrophe would end the string early if the name were pasted into the statement.
    const int named = editing.insert(5, "O'Brien");
    QCOMPARE(db.value("select Wat_Bezeichnung from WatDaten where Wat_Id = ?", {named}).toString(), QString("O'Brien"));
}

void TestTaskEditing::insertFromTemplate()
{
    TestDatabase t;
    Db &db = t.db();
    // Type 3 ticks both boxes but the template has no intervals, so both defaults have to be
    // filled in: 1000 hours and 30 days.
    const int satId = insertRow(db, "SatDaten", {"Sat_Bezeichnung", "Sat_IntvTyp", "Sat_HrkId"}, {"Jahresprüfung", 3, 2});
    insertRow(db, "SaaDaten", {"Saa_SatId", "Saa_Bezeichnung", "Saa_Nummer"}, {satId, "Sichtprüfung", 1});
    const int watId = TaskEditing(db).insertFromTemplate(5, satId, QDate(2026, 5, 4));
    const auto row = db.row("select * from WatDaten where Wat_Id = ?", {watId});
    QVERIFY(row);
    QCOMPARE(row->value("Wat_Nummer").toString(), QString("1"));
    QCOMPARE(row->value("Wat_Bezeichnung").toString(), QString("Jahresprüfung"));
    QCOMPARE(row->value("Wat_HrkId").toInt(), 2);
    QCOMPARE(row->value("Wat_IntvStd").toInt(), 1000);
    QCOMPARE(row->value("Wat_IntvZeit").toInt(), 30);
    QCOMPARE(row->value("Wat_LWartStd").toInt(), 0);
    QCOMPARE(row->value("Wat_NWartStd").toInt(), 1000);
    QCOMPARE(row->value("Wat_LWartDatum").toDateTime(), day(2026, 5, 4));
    // Item 5 has no commissioning date here, so the last date is the day passed in, 4 May 2026.
    // Thirty days later is 3 June, as May has 31 days.
    QCOMPARE(row->value("Wat_NWartDatum").toDateTime(), day(2026, 6, 3));
    QCOMPARE(db.value("select Waa_Bezeichnung from WaaDaten where Waa_WatId = ?", {watId}).toString(), QString("Sichtprüfung"));
    // An unknown template id gives 0 and no task, so callers must check the returned id before
    // they use it.
    QCOMPARE(TaskEditing(db).insertFromTemplate(5, satId + 99, QDate(2026, 5, 4)), 0);
}

void TestTaskEditing::deleteTakesInstructionsAndMaterial()
{
    TestDatabase t;
    Db &db = t.db();
    const int watId = dependents(db, 5);
    // A second task below the deleted one checks the link upwards: the sub-task stays, with its
    // superior set to null instead of pointing at a row that has gone.
    const int sub = task(db, 5, "Unter", watId);
    const int walId = order(db, 5, 4, watId);
    TaskEditing(db).remove(watId);
    QCOMPARE(count(db, "WatDaten", "Wat_Id = ?", {watId}), 0);
    QCOMPARE(count(db, "WaaDaten", "1 = 1"), 0);
    QCOMPARE(count(db, "WerDaten", "1 = 1"), 0);
    // The done order for the deleted task is history and stays.
    QCOMPARE(count(db, "WalDaten", "Wal_Id = ?", {walId}), 1);
    QVERIFY(db.value("select Wat_UWatId from WatDaten where Wat_Id = ?", {sub}).isNull());
}

void TestTaskEditing::copyToTemplateOverwrites()
{
    TestDatabase t;
    Db &db = t.db();
    const int watId = dependents(db, 5);
    db.exec("update WatDaten set Wat_IntStd = 3, Wat_WprId = 2 where Wat_Id = ?", {watId});
    // The existing template has the same name as the task that dependents creates, and type 4. The
    // lookup for an overwrite goes by both, so templatesNamed must find just this one.
    const int old = insertRow(db, "SatDaten", {"Sat_Bezeichnung", "Sat_AtpId"}, {"Filter", 4});
    insertRow(db, "SaaDaten", {"Saa_SatId", "Saa_Bezeichnung"}, {old, "Alt"});
    TaskEditing editing(db);
    QCOMPARE(editing.templatesNamed("Filter", 4), QList<int>{old});
    const int satId = editing.copyToTemplate(watId, 4, old);
    // Overwriting doesn't update the old row: a new template with a new id is written and the old
    // one is removed with its instructions. Anyone who kept the old id holds one that no longer
    // exists.
    QVERIFY(satId > old);
    QCOMPARE(count(db, "SatDaten", "1 = 1"), 1);
    QCOMPARE(count(db, "SaaDaten", "Saa_SatId = ?", {old}), 0);
    QCOMPARE(db.value("select Saa_Bezeichnung from SaaDaten where Saa_SatId = ?", {satId}).toString(), QString("Prüfen"));
    QCOMPARE(db.value("select Sat_WprId from SatDaten where Sat_Id = ?", {satId}).toInt(), 2);
    QCOMPARE(db.value("select Sat_AtpId from SatDaten where Sat_Id = ?", {satId}).toInt(), 4);
    // A template that went meanwhile ends the copy without writing.
    QCOMPARE(editing.copyToTemplate(watId, 4, old), 0);
    QCOMPARE(count(db, "SatDaten", "1 = 1"), 1);
}

void TestTaskEditing::templateNamesAreBound()
{
    TestDatabase t;
    Db &db = t.db();
    const int untyped = insertRow(db, "SatDaten", {"Sat_Bezeichnung"}, {"O'Brien"});
    insertRow(db, "SatDaten", {"Sat_Bezeichnung", "Sat_AtpId"}, {"O'Brien", 4});
    TaskEditing editing(db);
    // Type -1 asks for templates without a type, which are stored with a null Sat_AtpId. The one
    // of type 4 has the same name and must not be found.
    QCOMPARE(editing.templatesNamed("O'Brien", -1), QList<int>{untyped});
    // As a bound value this is just an odd name that matches nothing. Inside the statement's text
    // it would make the condition true for every row.
    QCOMPARE(editing.templatesNamed("x' or '1'='1", -1), QList<int>{});
}

void TestTaskEditing::oneTransactionEach_data()
{
    // Each row refuses one write in the middle of an operation and names a count that this
    // operation changes elsewhere or earlier. If the steps were committed one by one, that count
    // would differ afterwards.
    QTest::addColumn<QString>("refused"); // table, event
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("unchanged"); // a count that must stay
    QTest::newRow("copy to template, overwriting") << "SaaDaten insert" << "copy" << "select count(*) from SaaDaten";
    QTest::newRow("insert from template") << "WaaDaten insert" << "insert" << "select count(*) from WatDaten";
    QTest::newRow("task delete") << "WatDaten delete" << "remove" << "select count(*) from WaaDaten";
}

void TestTaskEditing::oneTransactionEach()
{
    QFETCH(QString, refused);
    QFETCH(QString, operation);
    QFETCH(QString, unchanged);
    TestDatabase t;
    Db &db = t.db();
    const int watId = dependents(db, 5);
    const int satId = insertRow(db, "SatDaten", {"Sat_Bezeichnung"}, {"Filter"});
    insertRow(db, "SaaDaten", {"Saa_SatId", "Saa_Bezeichnung"}, {satId, "Alt"});
    // The count is taken after seeding and before the refusal is set up; the seeding itself writes
    // to the tables that are refused next.
    const int before = db.value(unchanged).toInt();
    // The text splits at its space: "SaaDaten insert" gives the table SaaDaten and the event
    // insert.
    refuse(db, refused.section(' ', 0, 0), refused.section(' ', 1));
    TaskEditing editing(db);
    if (operation == "copy")
        QVERIFY_THROWS_EXCEPTION(DbError, editing.copyToTemplate(watId, -1, satId));
    else if (operation == "insert")
        QVERIFY_THROWS_EXCEPTION(DbError, editing.insertFromTemplate(5, satId, QDate(2026, 5, 4)));
    else
        QVERIFY_THROWS_EXCEPTION(DbError, editing.remove(watId));
    QCOMPARE(db.value(unchanged).toInt(), before);
    // One template must be left in all three cases. For the overwriting copy this rules out both a
    // lost old template and a half-written new one.
    QCOMPARE(db.value("select count(*) from SatDaten").toInt(), 1);
}

// ---- the life record ---------------------------------------------------------------------------

class TestLifeRecord : public QObject
{
    Q_OBJECT

private slots:
    void deadlineLight_data();
    void deadlineLight();
    void kindsAndCosts();
    void newEntries_data();
    void newEntries();
    void deletePlannedRefused_data();
    void deletePlannedRefused();
    void deleteRollsTheTaskBack();
};

void TestLifeRecord::deadlineLight_data()
{
    QTest::addColumn<QDateTime>("ist");
    QTest::addColumn<QDateTime>("max");
    QTest::addColumn<int>("light");
    // The window runs from the due day, 1 January, to 29 January, which is 28 days. An execution
    // on 8 January lies 7 days in, a quarter of it, and gives icon 13.
    const QDateTime latest = day(2026, 1, 29);
    QTest::newRow("executed 8 Jan") << day(2026, 1, 8) << latest << 13;
    // The due day itself already gives 17, the same as a day past the latest date, while the day
    // before gives 12. A change to the comparison at this edge shows up in these rows.
    QTest::newRow("executed on the due day") << day(2026, 1, 1) << latest << 17;
    QTest::newRow("executed after the latest day") << day(2026, 1, 30) << latest << 17;
    QTest::newRow("executed before the due day") << day(2025, 12, 31) << latest << 12;
    QTest::newRow("no latest date") << day(2026, 1, 8) << QDateTime() << 12;
    // Here the window has no length, so a share of it can't be worked out by division; the result
    // has to be settled beforehand.
    QTest::newRow("latest date on the due day") << day(2026, 1, 1) << day(2026, 1, 1) << 17;
}

void TestLifeRecord::deadlineLight()
{
    QFETCH(QDateTime, ist);
    QFETCH(QDateTime, max);
    QFETCH(int, light);
    LebEntry e;
    e.watId = 3;
    e.sollDatum = day(2026, 1, 1);
    e.maxDatum = max;
    e.istDatum = ist;
    // The current day is passed in, so the result doesn't depend on when the test runs. The task
    // id makes the entry a maintenance entry, which is why its cost kind is Wartungen.
    const LebKind k = LifeRecord::kind(e, day(2026, 6, 1));
    QCOMPARE(k.icon, light);
    QCOMPARE(k.kosten, LebKosten::Wartungen);
}

void TestLifeRecord::kindsAndCosts()
{
    TestDatabase t;
    Db &db = t.db();
    const QStringList columns{"Wal_AgrId", "Wal_Herkunft", "Wal_Bezeichnung", "Wal_FbTotKosten", "Wal_SollDatum"};
    // The five rows cover one origin each, with amounts chosen so that every sum shows which rows
    // went into it.
    insertRow(db, "WalDaten", columns, {5, 10, "Hand", 10.0, day(2026, 2, 1)});
    insertRow(db, "WalDaten", columns, {5, 11, "Störung", 20.0, day(2026, 2, 1)});
    insertRow(db, "WalDaten", columns, {5, 12, "Info", 4.0, day(2026, 2, 1)});
    insertRow(db, "WalDaten", columns, {5, 13, "Anweisung", 99.0, day(2026, 2, 1)});
    insertRow(db, "WalDaten", columns, {5, 0, "Alt", 1.0, day(2026, 2, 1)});
    const QList<LebEntry> entries = LifeRecord::load(db, 5);
    QStringList lines;
    for (const LebEntry &e : entries)
        lines << LifeRecord::kind(e, day(2026, 6, 1)).line;
    // Sorted so that the order in which load returns the entries plays no part here.
    lines.sort();
    QCOMPARE(lines, (QStringList{"AA: Anweisung", "HW: Hand", "IN: Info", "ST: Störung", "ST: [01.02.2026] Alt"}));
    const LifeRecord::Summen s = LifeRecord::summen(entries, day(2026, 6, 1));
    QCOMPARE(s.wartungen, 10.0);
    // The fault's 20 and the 1 of the entry with origin 0 make 21, as that origin is treated as a
    // fault and has its due date in the line. The work instruction's 99 is in none of the sums, so
    // the total is 10 + 21 + 4 = 35.
    QCOMPARE(s.stoerungen, 21.0);
    QCOMPARE(s.diverses, 4.0);
    QCOMPARE(s.total(), 35.0);
    QCOMPARE(LifeRecord::ballonText(1, 8), QString("Störung : Status Erledigt"));
    // A first number without a text of its own leaves just the blank and the status.
    QCOMPARE(LifeRecord::ballonText(13, 5), QString(" Status Offen"));
}

void TestLifeRecord::newEntries_data()
{
    QTest::addColumn<int>("herkunft");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withReading");
    // An information entry starts out as done, status 4, since there is nothing to carry out; the
    // other three start open. A work instruction takes no counter reading.
    QTest::newRow("maintenance") << 10 << 1 << true;
    QTest::newRow("fault") << 11 << 1 << true;
    QTest::newRow("information") << 12 << 4 << true;
    QTest::newRow("work instruction") << 13 << 1 << false;
}

void TestLifeRecord::newEntries()
{
    QFETCH(int, herkunft);
    QFETCH(int, status);
    QFETCH(bool, withReading);
    Site site;
    Db &db = site.db();
    // Fixed before the entry is made, because the reference is expected to begin with the year of
    // the clock and the test must hold in any year.
    const FixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
    insertRow(db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler"}, {12, 1234.5});
    const int walId = LifeRecord::neuerEintrag(db, *DBWat, 12, herkunft, Clock::now());
    const auto row = db.row("select * from WalDaten where Wal_Id = ?", {walId});
    QVERIFY(row);
    QCOMPARE(row->value("Wal_Status").toInt(), status);
    QCOMPARE(row->value("Wal_Herkunft").toInt(), herkunft);
    QVERIFY(row->value("Wal_Referenz").toString().startsWith("2026-"));
    // Both checks compare two truth values, so they cover either direction: the information entry
    // must have no due date, and the others must have one.
    QCOMPARE(row->value("Wal_SollDatum").isNull(), herkunft == 12);
    QCOMPARE(row->value("Wal_Zaehlerstand").isNull(), !withReading);
    // Each new entry comes with one row in WfbDaten; an entry without it would be incomplete.
    QCOMPARE(count(db, "WfbDaten", "Wfb_WalId = ?", {walId}), 1);
}

void TestLifeRecord::deletePlannedRefused_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("asked");
    // A planned or printed order gives the one message 141 and stays. A done order is deleted
    // after question 142. An open order with a task brings question 143 as well, whether the
    // task's dates are to be set back.
    QTest::newRow("planned") << 2 << false << QStringList{MessWatText(141)};
    QTest::newRow("printed") << 3 << false << QStringList{MessWatText(141)};
    QTest::newRow("done") << 4 << true << QStringList{MessWatText(142, "WT: x")};
    QTest::newRow("open with task") << 1 << true << QStringList{MessWatText(142, "WT: x"), MessWatText(143)};
}

void TestLifeRecord::deletePlannedRefused()
{
    QFETCH(int, status);
    QFETCH(bool, deleted);
    QFETCH(QStringList, asked);
    Site site;
    Db &db = site.db();
    const int walId = order(db, 12, status, task(db, 12, "x"));
    // The Yes is meant for the delete question and the No for the one about the task. The order is
    // deleted all the same, so No to the second question doesn't call the first one back.
    site.messages.answerWith(MsgButton::Yes);
    site.messages.answerWith(MsgButton::No);
    QCOMPARE(LifeRecord::loeschen(db, walId, "WT: x"), deleted);
    QCOMPARE(site.messages.texts(), asked);
    QCOMPARE(count(db, "WalDaten", "Wal_Id = ?", {walId}), deleted ? 0 : 1);
}

void TestLifeRecord::deleteRollsTheTaskBack()
{
    Site site;
    Db &db = site.db();
    const int watId = task(db, 12, "Filter");
    // The task stands as if the open order had just been generated: last values 1 April and 900,
    // next ones 1 May and 1400. Type 3 has both kinds of interval, 30 days from the helper and 500
    // hours set here.
    db.exec("update WatDaten set Wat_IntvTyp = 3, Wat_IntvStd = 500, Wat_LWartDatum = ?, Wat_NWartDatum = ?, "
            "Wat_LWartStd = 900, Wat_NWartStd = 1400 where Wat_Id = ?",
            {day(2026, 4, 1), day(2026, 5, 1), watId});
    const QStringList columns{"Wal_AgrId", "Wal_WatId", "Wal_Status", "Wal_SollDatum", "Wal_Zaehlerstand"};
    // Of the two done orders the later one counts. Going back to 1 March and a reading of 400
    // gives the next date 31 March, 30 days on, and the next reading 400 + 500 = 900.
    insertRow(db, "WalDaten", columns, {12, watId, 4, day(2026, 2, 1), 300.0});
    insertRow(db, "WalDaten", columns, {12, watId, 4, day(2026, 3, 1), 400.0});
    const int open = insertRow(db, "WalDaten", columns, {12, watId, 1, day(2026, 4, 1), 900.0});
    // One Yes for the delete and one for setting the task back.
    site.messages.answerWith(MsgButton::Yes);
    site.messages.answerWith(MsgButton::Yes);
    QVERIFY(LifeRecord::loeschen(db, open, "WT: Filter"));
    const auto t = db.row("select * from WatDaten where Wat_Id = ?", {watId});
    QCOMPARE(t->value("Wat_LWartDatum").toDateTime(), day(2026, 3, 1));
    QCOMPARE(t->value("Wat_NWartDatum").toDateTime(), day(2026, 3, 31));
    QCOMPARE(t->value("Wat_LWartStd").toInt(), 400);
    QCOMPARE(t->value("Wat_NWartStd").toInt(), 900); // the deleted order's due reading comes back
}

// ---- the window's commands, driven as a user does -----------------------------------------------

class TestEquipmentCommands : public QObject
{
    Q_OBJECT

private slots:
    // The answers are queued before the click that raises the question, since the click doesn't
    // return until the message is answered. Commands that change the tree need the edit mode, so
    // the tests press BtnEdit first.
    void deleteAsksWithTheBranchSize();
    void deleteAsksAgainWhenTheBranchGrew();
    void pasteAddsTheCopyBelowTheTarget();
    void pastedMsrTooLongNamesTheField();
    void cutOntoTheOwnBranchRefused();
    void cutRefusedWhenAnotherWorkstationMadeItALoop();
    void dropReparentsAndRebuildsTheLongNumbers();
    void editCommandsFollowTheEditMode();
    void treeMenuOffersANewItem();
    void lookUpTheItemsArticle();
    void timeBoxOnTheTaskTab();
    void newTaskNamedWithReturn();
    void filledIntervalSelectedOnEntry_data();
    void filledIntervalSelectedOnEntry();
    void typedIntervalsReadAsMeant_data();
    void typedIntervalsReadAsMeant();
    void generatedDatesShownOnTheNextActivation();
    void taskDeletedFromTheTab();
    void instructionsTypedIntoTheTask();
    void departmentChosenInTheMasterData();
    void lifeRecordShowsAndDeletes();
    void entryOpensInTheEditorOfItsKind_data();
    void entryOpensInTheEditorOfItsKind();
};

namespace {

void selectItem(TAgrDatDlg &dlg, int agrId)
{
    dlg.GeheZu(agrId);
    // A failed QCOMPARE leaves this helper, not the test that called it. The test is marked as
    // failed but runs on with the wrong item selected, so later failures may just follow from this
    // one.
    QCOMPARE(currentId(dlg), agrId);
}

} // namespace

void TestEquipmentCommands::deleteAsksWithTheBranchSize()
{
    Site site;
    site.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (13, 10, 'Kupplung')");
    site.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (14, 12, 'Ring')");
    auto dlg = site.openWindow();
    dlg->BtnEdit->click();
    selectItem(*dlg, 10);
    site.messages.answerWith(MsgButton::No);
    dlg->BtnLoeschen->click();
    // The question names the size of the whole branch: items 10, 11 and 12 plus the two added here
    // make 5. Item 14 lies three levels down, so counting the children alone would give 2.
    QCOMPARE(site.messages.texts(), QStringList{MessArtText(114, "Pumpe", "5")});
    QCOMPARE(site.value("select count(*) from AgrDaten where Agr_Id between 10 and 14").toInt(), 5);
    site.messages.messages.clear();
    site.messages.answerWith(MsgButton::Yes);
    dlg->BtnLoeschen->click();
    QCOMPARE(site.value("select count(*) from AgrDaten where Agr_Id between 10 and 14").toInt(), 0);
    // The node has to leave the tree as well as the table, or the next command would work on an
    // item that no longer exists.
    QVERIFY(!dlg->tree()->findNode(10));
}

void TestEquipmentCommands::deleteAsksAgainWhenTheBranchGrew()
{
    Site site;
    auto dlg = site.openWindow();
    dlg->BtnEdit->click();
    selectItem(*dlg, 10);
    // The insert happens while the first question is on the screen, after the branch was counted
    // and before it is deleted. That is the gap the confirmed list of ids covers: the delete is
    // refused and the question comes again, now with 4.
    site.messages.whileShowing([&] {
        site.t.connect()->exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (13, 12, 'Ring')");
    });
    site.messages.answerWith(MsgButton::Yes);
    site.messages.answerWith(MsgButton::No);
    dlg->BtnLoeschen->click();
    QCOMPARE(site.messages.texts(), (QStringList{MessArtText(114, "Pumpe", "3"), MessArtText(114, "Pumpe", "4")}));
    // The No to the second question also cancels the Yes to the first: nothing of the branch is
    // deleted, not even the three items confirmed before.
    QCOMPARE(site.value("select count(*) from AgrDaten where Agr_Id between 10 and 13").toInt(), 4);
    QVERIFY(dlg->tree()->findNode(10));
}

void TestEquipmentCommands::pasteAddsTheCopyBelowTheTarget()
{
    Site site;
    auto dlg = site.openWindow();
    // There is nothing to paste until something has been copied or cut in this window.
    QVERIFY(!dlg->BtnEinfuegen->isEnabled());
    dlg->BtnEdit->click();
    selectItem(*dlg, 40);
    dlg->BtnKopieren->click();
    QVERIFY(dlg->BtnEinfuegen->isEnabled());
    selectItem(*dlg, 12);
    dlg->BtnEinfuegen->click();
    // After a paste the copy is the selected node, which gives the test the new id without a
    // query.
    QTreeWidgetItem *copy = dlg->tree()->currentItem();
    QVERIFY(copy);
    QCOMPARE(EquipmentTree::idOf(copy->parent()), 12);
    QCOMPARE(site.value("select Agr_BenAdr from AgrDaten where Agr_Id = ?", {EquipmentTree::idOf(copy)}).toString(),
             QString("B-40?-1"));
    QVERIFY(dlg->msrNeuBilden());
    // The copy stays on the clipboard for a second paste.
    QVERIFY(dlg->BtnEinfuegen->isEnabled());
}

void TestEquipmentCommands::pastedMsrTooLongNamesTheField()
{
    Site site;
    // Eighty characters still fit the column, as this update succeeds. The copy needs three more
    // for "?-1" and so goes past the limit.
    site.db().exec("update AgrDaten set Agr_BenAdr = ? where Agr_Id = 40", {QString(80, 'M')});
    auto dlg = site.openWindow();
    dlg->BtnEdit->click();
    selectItem(*dlg, 40);
    dlg->BtnKopieren->click();
    selectItem(*dlg, 12);
    const int items = site.value("select count(*) from AgrDaten").toInt();
    dlg->BtnEinfuegen->click();
    // The copy's MSR number, with its "?-1", no longer fits its column.
    QCOMPARE(site.messages.texts().size(), 1);
    const QString text = site.messages.texts().first();
    // The message has to begin with the general text and name the field in the user's words, not
    // the column or the database's own error.
    QVERIFY2(text.startsWith(MessAlgText(3)) && text.contains("MSR-Nummer: Der Text ist zu lang"), qPrintable(text));
    // The failed paste leaves no item behind.
    QCOMPARE(site.value("select count(*) from AgrDaten").toInt(), items);
}

void TestEquipmentCommands::cutOntoTheOwnBranchRefused()
{
    Site site;
    auto dlg = site.openWindow();
    dlg->BtnEdit->click();
    selectItem(*dlg, 10);
    dlg->BtnAusschneiden->click();
    // Cutting just notes the id; the item stays where it is until it is pasted, and -1 means that
    // nothing is cut.
    QCOMPARE(dlg->ausschneidenAgrId(), 10);
    selectItem(*dlg, 12);
    dlg->BtnEinfuegen->click();
    QCOMPARE(site.messages.texts(), QStringList{MessArtText(128)});
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = 10").toInt(), 1);
    // The refusal also drops the cut, so the paste button goes off and the user has to cut again.
    // The second half below does so with a legal target.
    QCOMPARE(dlg->ausschneidenAgrId(), -1);
    QVERIFY(!dlg->BtnEinfuegen->isEnabled());

    selectItem(*dlg, 11);
    dlg->BtnAusschneiden->click();
    selectItem(*dlg, 40);
    dlg->BtnEinfuegen->click();
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = 11").toInt(), 40);
    QCOMPARE(EquipmentTree::idOf(dlg->tree()->findNode(11)->parent()), 40);
}

// The tree still shows the target beside the cut item; another workstation has put it
// below the cut item's branch since.
void TestEquipmentCommands::cutRefusedWhenAnotherWorkstationMadeItALoop()
{
    Site site;
    auto dlg = site.openWindow();
    dlg->BtnEdit->click();
    selectItem(*dlg, 10);
    dlg->BtnAusschneiden->click();
    selectItem(*dlg, 40);
    site.t.connect()->exec("update AgrDaten set Agr_ParentId = 12 where Agr_Id = 40");
    dlg->BtnEinfuegen->click();
    // The window's own check finds nothing wrong here, so message 128 doesn't appear. The refusal
    // comes from the move in the database and is shown as the general text with that reason.
    QCOMPARE(site.messages.texts(), QStringList{withReason(MessAlgText(3), verschiebenAbgelehnt(MoveResult::OwnBranch))});
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = 10").toInt(), 1);
    QCOMPARE(EquipmentTree::idOf(dlg->tree()->findNode(10)->parent()), 1);
}

void TestEquipmentCommands::dropReparentsAndRebuildsTheLongNumbers()
{
    Site site;
    auto dlg = site.openWindow();
    EquipmentTree *tree = dlg->tree();
    selectItem(*dlg, 12);
    QVERIFY(!dlg->dropErlaubt(tree->findNode(40), tree->findNode(10))); // tree-edit mode off
    dlg->BtnEdit->click();
    // Onto a descendant and onto itself are both refused while dragging, before anything reaches
    // the database.
    QVERIFY(!dlg->dropErlaubt(tree->findNode(10), tree->findNode(12)));
    QVERIFY(!dlg->dropErlaubt(tree->findNode(10), tree->findNode(10)));
    QVERIFY(dlg->dropErlaubt(tree->findNode(40), tree->findNode(11)));
    // Pressed, this button limits drops to items with the same parent: 40 hangs below the root and
    // 11 below 10. The second press lifts the limit again, which the move that follows needs.
    dlg->BtnNode->click();
    QVERIFY(!dlg->dropErlaubt(tree->findNode(40), tree->findNode(11))); // another parent
    dlg->BtnNode->click();
    // Called directly in place of a mouse drag, and after dropErlaubt has agreed to the same pair
    // above.
    dlg->KnotenVerschieben(tree->findNode(40), tree->findNode(11));
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = 40").toInt(), 11);
    QCOMPARE(EquipmentTree::idOf(tree->findNode(40)->parent()), 11);
    QVERIFY(dlg->msrNeuBilden());
    // The test writes no such rows itself, so the two found here come from the rebuild. Item 12 is
    // among them although it wasn't moved.
    QCOMPARE(site.value("select count(*) from IdxDaten where Idx_AgrId in (12, 40)").toInt(), 2);
}

void TestEquipmentCommands::editCommandsFollowTheEditMode()
{
    Site site;
    auto dlg = site.openWindow();
    selectItem(*dlg, 10);
    // The same five buttons are checked before and after the edit mode is switched on, with the
    // same item selected, so the mode is the one thing that differs.
    for (QToolButton *b : {dlg->BtnKopieren, dlg->BtnZweigkopieren, dlg->BtnAusschneiden, dlg->BtnLoeschen, dlg->BtnNeu})
        QVERIFY(!b->isEnabled());
    dlg->BtnEdit->click();
    for (QToolButton *b : {dlg->BtnKopieren, dlg->BtnZweigkopieren, dlg->BtnAusschneiden, dlg->BtnLoeschen, dlg->BtnNeu})
        QVERIFY(b->isEnabled());
    selectItem(*dlg, 1);
    // The edit mode is still on here; it is the root that keeps these commands off.
    QVERIFY(!dlg->BtnAusschneiden->isEnabled());
    QVERIFY(!dlg->BtnLoeschen->isEnabled()); // the root with children
    QVERIFY(!dlg->MnuArtikel->isEnabled());
}

// The tree's context menu offers "Neues Aggregat" as the tool bar does: only in tree-edit
// mode, and it adds an item below the selected one.
void TestEquipmentCommands::treeMenuOffersANewItem()
{
    Site site;
    auto dlg = site.openWindow();
    selectItem(*dlg, 10);
    QAction *neu = nullptr;
    for (QAction *a : dlg->PMTree->actions())
        if (a->text() == "Neues Aggregat")
            neu = a;
    QVERIFY(neu);
    // The menu sets the state of its actions when it is about to show. The signal is sent by hand
    // because the test doesn't open the menu; without it the action would keep the state of the
    // last time.
    emit dlg->PMTree->aboutToShow();
    QVERIFY(!neu->isEnabled());
    dlg->BtnEdit->click();
    emit dlg->PMTree->aboutToShow();
    QVERIFY(neu->isEnabled());
    const int vorher = site.value("select count(*) from AgrDaten where Agr_ParentId = 10").toInt();
    neu->trigger();
    QCOMPARE(site.value("select count(*) from AgrDaten where Agr_ParentId = 10").toInt(), vorher + 1);
    QCOMPARE(EquipmentTree::idOf(dlg->tree()->currentItem()->parent()), 10);
}

void TestEquipmentCommands::lookUpTheItemsArticle()
{
    Site site;
    // The article is filed under a category, which must exist for the article to have a place in
    // the tree where it is looked up at the end.
    site.db().exec("insert into LkaDaten (Lka_Id, Lka_ParentId, Lka_Bezeichnung) values (5, -1, 'Pumpen')");
    const int artId = insertRow(site.db(), "ArtDaten", {"Art_Bezeichnung", "Art_LkaId"}, {"Umwälzpumpe", 5});
    site.db().exec("update AgrDaten set Agr_ArtId = ? where Agr_Id = 10", {artId});
    auto dlg = site.openWindow();
    selectItem(*dlg, 40);
    // The state is checked first for an item without an article and then for one with it, each
    // time after the signal that updates the menu.
    emit dlg->PMTree->aboutToShow();
    QVERIFY(!dlg->MnuArtikel->isEnabled());
    selectItem(*dlg, 10);
    emit dlg->PMTree->aboutToShow();
    QVERIFY(dlg->MnuArtikel->isEnabled());
    dlg->MnuArtikel->trigger();
    TArtDatDlg *artikel = nullptr;
    // The command doesn't hand back the window it opens, so the test searches the application's
    // top-level windows by type.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *a = qobject_cast<TArtDatDlg *>(w))
            artikel = a;
    QVERIFY(artikel);
    QCOMPARE(artikel->AktArtId, artId);
    QCOMPARE(TArtDatDlg::idOf(artikel->TV1->currentItem()), artId);
    // Closed here, while the equipment window and the site with its database still exist.
    delete artikel;
}

void TestEquipmentCommands::timeBoxOnTheTaskTab()
{
    Site site;
    // Today is far from the commissioning date on purpose: the 01.03.2020 expected below can't
    // have come from the clock.
    const FixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    site.db().exec("update AgrDaten set Agr_IBSDatum = ? where Agr_Id = 12", {day(2020, 3, 1)});
    const int watId = insertRow(site.db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_Nummer"}, {12, "Filter", "1"});
    auto dlg = site.openWindow();
    selectItem(*dlg, 12);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabWartungen);
    TaskTab *tab = dlg->taskTab();
    QCOMPARE(tab->aktWatId(), watId);
    QCOMPARE(tab->SgWat->rowCount(), 1);
    tab->PC2->setCurrentIndex(TaskTab::PageIntervalle);
    tab->CBZeit->click();
    // Ticking the box fills the whole row of values at once: the default of 30 days, the
    // commissioning date as the last date, and 31 March as the next one. The grid above shows it
    // before anything is saved.
    QCOMPARE(tab->EdIntvZeit->text(), QString("30"));
    QCOMPARE(tab->EdLWartDatum->text(), QString("01.03.2020"));
    QCOMPARE(tab->EdNWartDatum->text(), QString("31.03.2020"));
    QCOMPARE(tab->SgWat->text(0, 4), QString("31.03.2020"));
    tab->EdVwzZeit->setText("15");
    // setText doesn't send this signal, as it would when a user leaves the field, so it is sent by
    // hand to start the check.
    emit tab->EdVwzZeit->editingFinished();
    // 15 of 30 days is exactly half, the first value that is marked.
    QCOMPARE(tab->EdVwzZeit->palette().color(QPalette::Text), QColor(255, 0, 0));
    QVERIFY(dlg->Speichern(false));
    const auto row = site.db().row("select * from WatDaten where Wat_Id = ?", {watId});
    QCOMPARE(row->value("Wat_IntvTyp").toInt(), 2);
    QCOMPARE(row->value("Wat_NWartDatum").toDateTime(), day(2020, 3, 31));
    QCOMPARE(row->value("Wat_VwzZeit").toInt(), 15);
}

// "Wartung einfügen", a name of the full 50 characters and Return: the dialog shows the name
// whole at its own size, and Return saves the task rather than cancelling it.
void TestEquipmentCommands::newTaskNamedWithReturn()
{
    Site site;
    auto dlg = site.openWindow();
    selectItem(*dlg, 12);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabWartungen);
    // The text is longer than needed and cut to 50 characters; the check after it keeps the test
    // honest if someone edits the text to a shorter one.
    const QString name = QStringLiteral("Jahreswartung RLT-Anlage Bettenstationen Nordfluegel").left(50);
    QCOMPARE(name.size(), 50);
    QSize size;
    int room = 0, needed = 0;
    // Set up before the command is triggered, because the dialog is modal and the trigger returns
    // after it has closed. The measurements are stored outside, as the dialog can't be asked any
    // more by then.
    answerDialog<TWatDatDlg>([&](TWatDatDlg &d) {
        size = d.size();
        QTest::keyClicks(d.Edit1, name);
        room = d.Edit1->contentsRect().width() - 8;
        needed = d.Edit1->fontMetrics().horizontalAdvance(d.Edit1->text());
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        // If Return didn't close the dialog, it is closed here; otherwise the test would hang
        // instead of failing at the checks below.
        if (d.isVisible())
            d.reject();
    });
    dlg->taskTab()->WatIns->trigger();
    QVERIFY2(size.width() >= 629 && size.height() >= 150, qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
    QVERIFY2(needed <= room, qPrintable(QString("%1 > %2").arg(needed).arg(room)));
    QCOMPARE(site.value("select count(*) from WatDaten where Wat_AgrId = 12 and Wat_Bezeichnung = ?", {name}).toInt(), 1);
    // The grid puts a blank in front of the name.
    QCOMPARE(dlg->taskTab()->SgWat->text(0, 5), " " + name);
}

// The active equipment window on item 12 with its task tab showing the page.
TaskTab *showTaskPage(TAgrDatDlg &dlg, TaskTab::Page page)
{
    // Focus and keyboard steps work reliably in an active window only, so a window that doesn't
    // become active gives a null pointer. Callers have to check for it before they use the tab.
    dlg.activateWindow();
    if (!QTest::qWaitForWindowActive(&dlg))
        return nullptr;
    selectItem(dlg, 12);
    dlg.pages()->setCurrentIndex(TAgrDatDlg::TabWartungen);
    TaskTab *tab = dlg.taskTab();
    tab->PC2->setCurrentIndex(page);
    return tab;
}

void TestEquipmentCommands::filledIntervalSelectedOnEntry_data()
{
    // The flag picks the box and the field together: true for the interval in days, false for the
    // one in operating hours. The typed values differ from the proposals, so a field that kept the
    // proposal or appended to it is noticed.
    QTest::addColumn<bool>("zeit");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Absolutzeitüberwachung, days") << true << "30" << "45";
    QTest::newRow("Betriebstundenüberwachung, hours") << false << "1000" << "500";
}

// Ticking a monitoring box fills its interval; a click into that field selects the proposal,
// so that the typed interval replaces it.
void TestEquipmentCommands::filledIntervalSelectedOnEntry()
{
    QFETCH(bool, zeit);
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    Site site;
    const FixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    site.db().exec("update AgrDaten set Agr_IBSDatum = ? where Agr_Id = 12", {day(2026, 3, 1)});
    const int watId = insertRow(site.db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_Nummer"}, {12, "Filter", "1"});
    auto dlg = site.openWindow();
    TaskTab *tab = showTaskPage(*dlg, TaskTab::PageIntervalle);
    QVERIFY(tab);
    QCheckBox *box = zeit ? tab->CBZeit : tab->CBStd;
    QLineEdit *field = zeit ? tab->EdIntvZeit : tab->EdIntvStd;
    // The click goes to the left end, where the tick box itself is. The widget can be wider than
    // its box and text, and a click in its middle might then hit nothing.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(box->isChecked());
    QCOMPARE(field->text(), proposed);
    QTest::mouseClick(field, Qt::LeftButton);
    // The selection may be made after the click has been handled, so the check waits for it while
    // events run.
    QTRY_VERIFY(field->hasSelectedText());
    QTest::keyClicks(field, typed);
    // Tab leaves the field, which ends the editing and works out the next due value.
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->text(), typed);
    QVERIFY(dlg->Speichern(false));
    const auto row = site.db().row("select * from WatDaten where Wat_Id = ?", {watId});
    if (zeit) {
        QCOMPARE(row->value("Wat_IntvZeit").toInt(), typed.toInt());
        // With 45 days typed, 1 March 2026 becomes 15 April. On the hours side the last reading is
        // 0, so the next one equals the typed 500.
        QCOMPARE(row->value("Wat_NWartDatum").toDateTime(), day(2026, 3, 1).addDays(typed.toInt()));
    } else {
        QCOMPARE(row->value("Wat_IntvStd").toInt(), typed.toInt());
        QCOMPARE(row->value("Wat_NWartStd").toInt(), typed.toInt());
    }
}

void TestEquipmentCommands::typedIntervalsReadAsMeant_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<qint64>("letzte"); // Wat_LWartStd before the typing; the interval is 1000
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QVariant>("gespeichert");
    QTest::addColumn<QString>("meldung"); // empty: taken without a word
    // The expected messages below are put together here, numbers included, so the format has to be
    // set before the rows are built and not just in the test.
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    // Shortens the rows below: the permitted interval depends on the last reading, since the sum
    // of both has to fit as well.
    const auto intervall = [](qint64 letzte) { return intervallBereich(letzte); };
    QTest::newRow("hours in the user's grouping")
        << "EdIntvStd" << qint64(0) << "2.500" << "Wat_IntvStd" << QVariant(2500) << QString();
    // In German grouping "2.500" is two thousand five hundred, not two and a half. Added to the
    // last reading of 400 it gives 2900.
    QTest::newRow("next due follows the grouped interval")
        << "EdIntvStd" << qint64(400) << "2.500" << "Wat_NWartStd" << QVariant(2900) << QString();
    QTest::newRow("days in the user's grouping")
        << "EdIntvZeit" << qint64(0) << "1.095" << "Wat_IntvZeit" << QVariant(1095) << QString();
    QTest::newRow("empty interval becomes 1000")
        << "EdIntvStd" << qint64(0) << "" << "Wat_IntvStd" << QVariant(1000) << QString();
    // An INTEGER column ends at 2,147,483,647. The stored interval stays at the 1000 the task was
    // seeded with.
    QTest::newRow("hours past the INTEGER column")
        << "EdIntvStd" << qint64(0) << "3000000000" << "Wat_IntvStd" << QVariant(1000)
        << intervall(0).refusal(3e9);
    // The interval of 2,000,000,000 would fit its column by itself. With the last reading of
    // 500,000,000 the sum is 2,500,000,000 and doesn't, so the next reading stays at the seeded
    // 500,001,000.
    QTest::newRow("interval whose next due value overflows")
        << "EdIntvStd" << qint64(500000000) << "2.000.000.000" << "Wat_NWartStd" << QVariant(500001000)
        << intervall(500000000).refusal(2e9);
    // The same limit seen from the other field: 2,147,483,000 plus the interval of 1000 is 353 too
    // many.
    QTest::newRow("last value whose next due value overflows")
        << "EdLWartStd" << qint64(0) << "2.147.483.000" << "Wat_NWartStd" << QVariant(1000)
        << letzteWartungBereich(1000).refusal(2147483000.0);
    QTest::newRow("3.000.000 days")
        << "EdIntvZeit" << qint64(0) << "3.000.000" << "Wat_NWartDatum" << QVariant(day(2026, 3, 31))
        << ValueRanges::ofColumn("Wat_IntvZeit")->refusal(3e6);
    // Text that is no number is handed to the range as NaN, so it gets its message from the same
    // place as a number out of range.
    QTest::newRow("no number") << "EdIntvStd" << qint64(0) << "zwei" << "Wat_IntvStd" << QVariant(1000)
                               << intervall(0).refusal(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("negative warning window")
        << "EdVwzZeit" << qint64(0) << "-5" << "Wat_VwzZeit" << QVariant() << ValueRanges::ofColumn("Wat_VwzZeit")->refusal(-5);
    // The DBEdit fields lie on the general page and take fractions, with a comma in this format.
    // An invalid expected value in the rows around here means that the column must still be null.
    QTest::newRow("hours in the user's format")
        << "DBEdit6" << qint64(0) << "1.234,5" << "Wat_IntStd" << QVariant(1234.5) << QString();
    QTest::newRow("1e308 hours") << "DBEdit6" << qint64(0) << "1e308" << "Wat_IntStd" << QVariant()
                                 << ValueRanges::ofColumn("Wat_IntStd")->refusal(1e308);
    QTest::newRow("negative external cost") << "DBEdit8" << qint64(0) << "-5" << "Wat_ExtKosten" << QVariant()
                                            << ValueRanges::ofColumn("Wat_ExtKosten")->refusal(-5);
}

// A number typed into the task's fields is read in the user's format and stored as meant;
// one its column, or the next due value it makes, cannot hold is refused with its range
// at the field when the field is left, and nothing of it is stored: while the field holds
// it, a save names it again and writes nothing.
void TestEquipmentCommands::typedIntervalsReadAsMeant()
{
    QFETCH(QString, feld);
    QFETCH(qint64, letzte);
    QFETCH(QString, getippt);
    QFETCH(QString, spalte);
    QFETCH(QVariant, gespeichert);
    QFETCH(QString, meldung);
    Site site;
    const FixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
    // The next reading is seeded as letzte + 1000, so the task is consistent before the typing. A
    // refused entry must leave these values exactly as they are.
    const int watId = insertRow(site.db(), "WatDaten",
                                {"Wat_AgrId", "Wat_Bezeichnung", "Wat_Nummer", "Wat_IntvTyp", "Wat_IntvStd",
                                 "Wat_LWartStd", "Wat_NWartStd", "Wat_IntvZeit", "Wat_LWartDatum", "Wat_NWartDatum"},
                                {12, "Filter", "1", 3, 1000, letzte, letzte + 1000, 30, day(2026, 3, 1), day(2026, 3, 31)});
    auto dlg = site.openWindow();
    // The field has to be on the page in front, or it couldn't take the focus and the keys.
    TaskTab *tab = showTaskPage(*dlg, feld.startsWith("DBEdit") ? TaskTab::PageAllgemein : TaskTab::PageIntervalle);
    QVERIFY(tab);
    auto *field = tab->findChild<QLineEdit *>(feld);
    QVERIFY(field);
    // A recorder of its own starts empty here, so the list holds just what typing and saving bring
    // up.
    MessageRecorder messages;
    field->setFocus();
    field->selectAll();
    // The old content is deleted first; in the row with the empty text nothing is typed after it,
    // and an empty field is what gets left.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, getippt);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(messages.texts(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    if (!meldung.isEmpty()) {
        // The message names the field in angle brackets, so the user knows which entry is meant.
        QVERIFY(meldung.contains(u'<' + NumberInput::of(field)->range().feld + u'>'));
        // Tab was pressed, yet the focus is back in the field with the refused text selected,
        // ready to be typed over.
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), getippt);
    }
    // Lets events still waiting from the change of focus run before the save, so that they can't
    // add a message or alter the field in between.
    QCoreApplication::processEvents();
    QCOMPARE(dlg->Speichern(false), meldung.isEmpty());
    // The save checks the field again, so a refused entry brings the same message a second time
    // and the save returns false.
    QCOMPARE(messages.texts(), meldung.isEmpty() ? QStringList() : (QStringList{meldung, meldung}));
    const QVariant wert = site.db().value("select " + spalte + " from WatDaten where Wat_Id = ?", {watId});
    if (gespeichert.isValid())
        QCOMPARE(wert, gespeichert);
    else
        QVERIFY2(wert.isNull(), qPrintable(wert.toString()));
}

// A generation run moves the item's task while the window stays open on it: the task rows
// show the new dates when the window is next activated, and a save keeps them.
void TestEquipmentCommands::generatedDatesShownOnTheNextActivation()
{
    Site site;
    const FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
    // The task was last done on 14 November and is due on 14 December, 30 days later. The run goes
    // up to and including that day, while the clock stands four days before it.
    const int watId = insertRow(site.db(), "WatDaten",
                                {"Wat_AgrId", "Wat_Bezeichnung", "Wat_Nummer", "Wat_IntvTyp", "Wat_IntvZeit",
                                 "Wat_LWartDatum", "Wat_NWartDatum"},
                                {12, "Filter", "1", 2, 30, day(2026, 11, 14), day(2026, 12, 14)});
    auto dlg = site.openWindow();
    selectItem(*dlg, 12);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabWartungen);
    TaskTab *tab = dlg->taskTab();
    QCOMPARE(tab->SgWat->text(0, 4), QStringLiteral("14.12.2026"));
    // The window's handlers for losing and regaining the focus are called directly, with the run
    // between them; the window itself gets no notice of the run.
    dlg->FormDeactivate();
    const WalGenErgebnis run = WalGenEngine(site.db()).run(
        {.bisDatum = QDate(2026, 12, 14), .abteilungen = {0}, .bearbeiter = QStringLiteral("Planer")});
    QVERIFY(run.abgeschlossen);
    QCOMPARE(run.stand.faellig, 1);
    dlg->FormActivate();
    // The run made the old due date the last date, and 30 days on is 13 January 2027. Both the
    // grid and the edit field must show it, since a save takes its values from the window.
    QCOMPARE(tab->SgWat->text(0, 3), QStringLiteral("14.12.2026"));
    QCOMPARE(tab->SgWat->text(0, 4), QStringLiteral("13.01.2027"));
    QCOMPARE(tab->EdNWartDatum->text(), QStringLiteral("13.01.2027"));
    tab->DBEdit6->setFocus();
    // Changes an unrelated field so that the save has something to write. If the window still held
    // the old dates, this save would put them back over those of the run.
    QTest::keyClicks(tab->DBEdit6, "2");
    QVERIFY(dlg->Speichern(false));
    QCOMPARE(tab->SgWat->text(0, 4), QStringLiteral("13.01.2027"));
    QCOMPARE(site.db().value("select Wat_NWartDatum from WatDaten where Wat_Id = ?", {watId}).toDateTime(),
             day(2027, 1, 13));
}

void TestEquipmentCommands::taskDeletedFromTheTab()
{
    Site site;
    const int first = dependents(site.db(), 12);
    // A second task is needed to see where the selection goes after the delete: to the task that
    // is left, not to none.
    const int second = insertRow(site.db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_Nummer"}, {12, "Zweite", "2"});
    auto dlg = site.openWindow();
    selectItem(*dlg, 12);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabWartungen);
    TaskTab *tab = dlg->taskTab();
    site.messages.answerWith(MsgButton::Yes);
    tab->WatDelClick();
    QCOMPARE(site.messages.texts(), QStringList{MessArtText(102, "Filter")});
    QCOMPARE(site.value("select count(*) from WatDaten where Wat_Id = ?", {first}).toInt(), 0);
    // The whole tables can be counted because the instruction and the material of the first task
    // were the only rows in them.
    QCOMPARE(site.value("select count(*) from WaaDaten").toInt(), 0);
    QCOMPARE(site.value("select count(*) from WerDaten").toInt(), 0);
    QCOMPARE(tab->aktWatId(), second);
    QCOMPARE(tab->SgWat->rowCount(), 1);
}

void TestEquipmentCommands::instructionsTypedIntoTheTask()
{
    Site site;
    const int watId = task(site.db(), 12, "Filter");
    auto dlg = site.openWindow();
    selectItem(*dlg, 12);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabWartungen);
    TaskTab *tab = dlg->taskTab();
    tab->PC2->setCurrentIndex(TaskTab::PageAnweisungen);
    // The tests below type through the cell editor, as a user would, so the rows follow from the
    // keys and not from calls on the grid.
    ListGrid &grid = *tab->EdiWaaFrm1->grid();
    // Return in the last row takes the text and opens the next row.
    QVERIFY(typeIntoCell(grid, 0, InstructionGrid::ColText, "Filter wechseln"));
    QCOMPARE(grid.rowCount(), 2);
    QVERIFY(typeIntoCell(grid, 1, InstructionGrid::ColText, "Dichtung pruefen"));
    // A right click on a step offers a new one above it.
    const QPoint at = grid.visualRect(grid.rows().index(1, InstructionGrid::ColText)).center();
    // The left click makes the step the current one. The context menu event then has to be built
    // and sent by hand, since a simulated right click on the widget doesn't produce it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &rightClick);
    QMenu *menu = tab->EdiWaaFrm1->popupMenu();
    QVERIFY(menu->isVisible());
    QAction *neu = menu->findChild<QAction *>(QStringLiteral("PmNeueAnweisung"));
    QVERIFY(neu && neu->isVisible());
    QCOMPARE(neu->text(), QString("Neue Anweisung Einfügen"));
    // The popup is closed before the action is triggered, so that no open menu holds the keyboard
    // while the next text is typed.
    menu->close();
    neu->trigger();
    // Two typed steps, the empty row opened by the last Return, and the new one above step 2 make
    // 4.
    QCOMPARE(grid.rowCount(), 4);
    QVERIFY(typeIntoCell(grid, 1, InstructionGrid::ColText, "Anlage abschalten"));
    QVERIFY(dlg->Speichern(false));
    QStringList stored;
    for (const DbRow &r : site.db().rows("select Waa_Bezeichnung from WaaDaten where Waa_WatId = ? order by Waa_Nummer",
                                         {watId}))
        stored << r.at(0).toString();
    // The empty last row isn't stored. Reading by Waa_Nummer shows that the steps were numbered by
    // their place in the grid and not by the order in which they were typed.
    QCOMPARE(stored, (QStringList{"Filter wechseln", "Anlage abschalten", "Dichtung pruefen"}));
}

void TestEquipmentCommands::departmentChosenInTheMasterData()
{
    Site site;
    site.db().exec("insert into GrpDaten (Grp_Id, Grp_Name) values (3, 'Elektro')");
    site.db().exec("insert into GrpDaten (Grp_Id, Grp_Name) values (4, 'Mechanik')");
    site.db().exec("update AgrDaten set Agr_GrpId = 3 where Agr_Id = 40");
    // The list of departments is loaded once and shared, so rows inserted directly have to be
    // fetched before the window is opened; the box would otherwise not offer them.
    DBMab->IBQAGrp.refresh(); // the departments existed when the program started
    auto dlg = site.openWindow();
    selectItem(*dlg, 40);
    QComboBox *box = dlg->DBLookupComboBox1;
    QCOMPARE(box->currentText(), QString("Elektro"));
    QVERIFY(box->findText("Mechanik") >= 0);
    // An item without a department gets one by keyboard, as a user chooses it.
    selectItem(*dlg, 12);
    QCOMPARE(box->currentText(), QString());
    // The first letter is enough to choose the entry, and just one of the two departments begins
    // with M.
    QTest::keyClicks(box, "M");
    QCOMPARE(box->currentText(), QString("Mechanik"));
    QVERIFY(dlg->Speichern(false));
    QCOMPARE(site.value("select Agr_GrpId from AgrDaten where Agr_Id = 12").toInt(), 4);
}

void TestEquipmentCommands::lifeRecordShowsAndDeletes()
{
    Site site;
    const QStringList columns{"Wal_AgrId", "Wal_Herkunft", "Wal_Status", "Wal_Bezeichnung", "Wal_FbTotKosten", "Wal_Referenz"};
    // Two done entries for item 12, a fault and an information entry, with different references
    // and costs so that order and total can both be checked.
    insertRow(site.db(), "WalDaten", columns, {12, 11, 4, "Störung", 20.0, "2026-0001"});
    const int info = insertRow(site.db(), "WalDaten", columns, {12, 12, 4, "Info", 5.0, "2026-0002"});
    auto dlg = site.openWindow();
    selectItem(*dlg, 12);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabLebenslauf);
    LifeRecordTab *tab = dlg->lebTab();
    QCOMPARE(tab->SgLeb->rowCount(), 2);
    QCOMPARE(tab->SgLeb->value(0, LifeRecordTab::ColWalId).toInt(), info); // newest reference first
    // 20 and 5 make 25. The expected text is built with the user's locale, so the check holds for
    // other currency formats too.
    QCOMPARE(tab->EdTotKosten->text(), QLocale().toCurrencyString(25.0, QLocale().currencySymbol(), 2));
    // One answer is enough, as the entry is done and has no task whose dates could be set back.
    site.messages.answerWith(MsgButton::Yes);
    tab->EintragLoeschen();
    QCOMPARE(site.value("select count(*) from WalDaten where Wal_Id = ?", {info}).toInt(), 0);
    QCOMPARE(tab->SgLeb->rowCount(), 1);
}

void TestEquipmentCommands::entryOpensInTheEditorOfItsKind_data()
{
    // Origins without an editor of their own are covered by the last row: an empty name means that
    // no dialog may open.
    QTest::addColumn<int>("herkunft");
    QTest::addColumn<QString>("editor");
    QTest::newRow("generated") << 1 << "TWalEdiDlg";
    QTest::newRow("fault") << 11 << "TWalEdiDlg";
    QTest::newRow("information") << 12 << "TWalInfDlg";
    QTest::newRow("work instruction") << 13 << "TAalEdiDlg";
    QTest::newRow("unknown origin") << 14 << "";
}

void TestEquipmentCommands::entryOpensInTheEditorOfItsKind()
{
    QFETCH(int, herkunft);
    QFETCH(QString, editor);
    Site site;
    insertRow(site.db(), "WalDaten", {"Wal_AgrId", "Wal_Herkunft", "Wal_Status", "Wal_Referenz"}, {12, herkunft, 4, "2026-0001"});
    auto dlg = site.openWindow();
    selectItem(*dlg, 12);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabLebenslauf);
    QString opened;
    // The action and what to do with the dialog are passed in together, because the dialog is
    // modal and has to be inspected while the action is still running. The class name is taken
    // from the dialog's meta object, so it is that of the actual editor and not QDialog. If
    // nothing opens, opened stays empty.
    opens<QDialog>([&] { dlg->lebTab()->EintragOeffnen(0); },
                   [&](QDialog &editor) { opened = editor.metaObject()->className(); });
    QCOMPARE(opened, editor);
    QCOMPARE(dlg->lebTab()->SgLeb->rowCount(), 1);
}

// A new test class has to be added to this list as well, or its tests won't run. The moc file
// comes last because these classes with Q_OBJECT are defined in a source file, and the generated
// code needs their full definitions.
VEXA_TEST_MAIN(TestTreeEditing, TestTaskEditing, TestLifeRecord, TestEquipmentCommands)

#include "tst_equipment_editing.moc"
