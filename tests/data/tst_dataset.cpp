/*
 * Exercises an editable, cached dataset over database tables, and two checks stored in the
 * database itself. A test creates its own TestDatabase, describes a table with a TableSpec, then
 * drives a dataset through open, insert or locate, setValue and post, cancel or remove. The
 * outcome is read back with plain SQL, so that the stored row is judged and not the dataset's copy
 * of it. A MessageRecorder catches what the user would have been shown, and second connections or
 * an OtherWorkstation supply competing writes. No state passes from one test to the next, so their
 * order is free.
 */
#include "CachedDataset.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "OtherWorkstation.h"
#include "ProposedRows.h"
#include "StoredTests.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QDialog>
#include <QTimer>

namespace {

// New rows get their id and a proposed Atp_Bezeichnung from the procedure ATP_NEU. Rows are sorted
// by name, not by id, so the tests find a row with locate instead of assuming its position.
TableSpec atpSpec()
{
    return TableSpec::withProcedure("AtpDaten", "Atp_Id", "select * from AtpDaten order by Atp_Bezeichnung",
                                    "ATP_NEU", "Atp_Bezeichnung");
}

// The other way to get a key: a generator supplies Abs_Id, and there is no name column to fill
// with a proposal.
TableSpec absSpec()
{
    return TableSpec::withGenerator("AbsDaten", "Abs_Id", "select * from AbsDaten order by Abs_Start");
}

// The table name is pasted into the statement, since SQL cannot bind an identifier as a parameter.
// Pass only fixed names.
int count(Db &db, const QString &table)
{
    return db.value("select count(*) from " + table).toInt();
}

// The \r in the middle belongs to the text and is compared with the rest. The cause of a failure
// follows this sentence, either put together by withReason or checked separately after two more
// \r.
const QString X3 = QStringLiteral("(Meldung X-3) Die Daten konnten nicht gespeichert werden. Falls die Probleme "
                                  "\rweiter bestehen ist das Programm neu zu starten!");

// Writes the row by SQL, past the dataset under test, but draws the id from ATP_NEU so it cannot
// clash with one a later insert() takes. Callers add their rows before the dataset opens.
int addType(Db &db, const QString &name, int icon = 0)
{
    const int id = db.newId("ATP_NEU").value("Id").toInt();
    db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (?, ?, ?)", {id, name, icon});
    return id;
}

// Opens the dataset and moves it to the type `id`; false when the type is not there.
bool openAt(CachedDataset &ds, int id)
{
    ds.open();
    return ds.locate("Atp_Id", id);
}

// Asks the database instead of the dataset, so a value that is only typed and not posted does not
// show up here.
QVariant storedName(Db &db, int atpId)
{
    return db.value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {atpId});
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test of its own: it
// supplies the rows with which the slot of the same name is run, once per row.
class TestCachedDataset : public QObject
{
    Q_OBJECT

private slots:
    void newRowsTakeTheirIds();
    void postCommitsAtOnce();
    void cancelledInsertLeavesNothing();
    void cancelledCreationLeavesNoProposal_data();
    void cancelledCreationLeavesNoProposal();
    void rowsProposedForARecordFollowIt_data();
    void rowsProposedForARecordFollowIt();
    void rejectedSaveShowsX3OnceAndStaysUsable();
    void refusedPostThenCancelLeavesItUsable();
    void fieldSizesComeFromTheColumns();
    void newRowFindsItsTargetWhenWritten_data();
    void newRowFindsItsTargetWhenWritten();
    void conflictingSaveIsRefused_data();
    void conflictingSaveIsRefused();
    void updateMeetingAnotherWriteSaysWhy_data();
    void updateMeetingAnotherWriteSaysWhy();
    void otherUsersChangeOfAnotherColumnStays();
    void takenValueIsNamed();
    void leavingAModifiedRowPostsIt_data();
    void leavingAModifiedRowPostsIt();
    void failedPostKeepsTheCursor();
    void clearedDateIsSavedAsNull();
    void unchangedRowWritesNothing();
    void deleteRemovesTheRow();
    void hooksRunAroundTheSave();
    void errorsCanGoToTheCaller();
};

// Covers what insert() fills in before anything is posted: a generator key, a procedure key with
// its proposed name, and a default set by the onNewRow hook.
void TestCachedDataset::newRowsTakeTheirIds()
{
    TestDatabase t;
    CachedDataset abs(t.db(), absSpec());
    abs.open();
    QVERIFY(abs.insert());
    // The database is new, so the generator's first number is 1.
    QCOMPARE(abs.value("Abs_Id").toInt(), 1);

    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    QVERIFY(atp.insert());
    const int id = atp.value("Atp_Id").toInt();
    QVERIFY(id > 0);
    // The proposed name contains the new id, which keeps proposals for different rows apart.
    QVERIFY(atp.value("Atp_Bezeichnung").toString().contains(QString::number(id)));
    QCOMPARE(atp.state(), CachedDataset::State::Insert);

    TableSpec art = TableSpec::withProcedure("ArtDaten", "Art_Id", "select * from ArtDaten", "ART_NEU",
                                             "Art_Bezeichnung");
    // The hook has to run inside insert(), because the value is expected right after it, without a
    // post.
    art.onNewRow = [](CachedDataset &ds) { ds.setValue("Art_StkEinheit", 1); };
    CachedDataset articles(t.db(), art);
    articles.open();
    QVERIFY(articles.insert());
    QCOMPARE(articles.value("Art_StkEinheit").toInt(), 1);
}

void TestCachedDataset::postCommitsAtOnce()
{
    TestDatabase t;
    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    QVERIFY(atp.insert());
    atp.setValue("Atp_Bezeichnung", QStringLiteral("Kältemaschine"));
    QVERIFY(atp.post());
    QCOMPARE(atp.state(), CachedDataset::State::Browse);
    // A second connection sees only committed data. Reading through t.db() would also find a row
    // whose transaction was still open, and would prove nothing.
    auto other = t.connect();
    QCOMPARE(other->value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {atp.value("Atp_Id")}).toString(),
             QStringLiteral("Kältemaschine"));
}

void TestCachedDataset::cancelledInsertLeavesNothing()
{
    TestDatabase t;
    // Counts are compared with a starting value, so the test does not depend on the table being
    // empty at first.
    const int before = count(t.db(), "AtpDaten");
    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    const int rows = atp.rowCount();
    QVERIFY(atp.insert());
    atp.setValue("Atp_Bezeichnung", QStringLiteral("Verworfen"));
    atp.cancel();
    QCOMPARE(atp.rowCount(), rows);
    QVERIFY(!atp.hasPendingChanges());
    QCOMPARE(count(t.db(), "AtpDaten"), before);
}

// A new company or article written at once, as a "new" command does before its editor opens.
// Only a row the command declared the program's proposal goes again when its editor is
// cancelled; it stays when the user saved or typed into it, when another workstation changed
// it, when another row refers to it (an article of the company, a stock item or a usage of
// the article), or when the editor was left with OK. A row written by a plain save is the
// user's, however quickly it was written.
void TestCachedDataset::cancelledCreationLeavesNoProposal_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("proposed");
    // Says what happens while the editor is open: nothing when empty, "saved", "typed", "changed",
    // or a Table.Column pair naming a row that is to refer to the new record.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("stays");
    // Six cases apply to both tables. The three after the loop need a referring table that fits
    // only one of them, which makes fifteen runs.
    for (const QString table : {"KonDaten", "ArtDaten"}) {
        const QByteArray t = table.toLatin1() + ": ";
        QTest::newRow(t + "cancelled") << table << true << QString() << true << false;
        QTest::newRow(t + "confirmed") << table << true << QString() << false << true;
        QTest::newRow(t + "written by a save") << table << false << QString() << true << true;
        QTest::newRow(t + "saved by the user") << table << true << "saved" << true << true;
        QTest::newRow(t + "typed into, not saved") << table << true << "typed" << true << true;
        QTest::newRow(t + "changed by another workstation") << table << true << "changed" << true << true;
    }
    QTest::newRow("KonDaten: used by an article") << "KonDaten" << true << "ArtDaten.Art_KonId" << true << true;
    QTest::newRow("ArtDaten: a stock item of it") << "ArtDaten" << true << "LagDaten.Lag_ArtId" << true << true;
    QTest::newRow("ArtDaten: a spare part of a task") << "ArtDaten" << true << "ErsDaten.Ers_ArtId" << true << true;
}

// Plays a "new" command from insert to closed editor, with the event of the data row taking place
// while the dialog is open. Whether the row survives is checked in the table and in the dataset.
void TestCachedDataset::cancelledCreationLeavesNoProposal()
{
    QFETCH(QString, table);
    QFETCH(bool, proposed);
    QFETCH(QString, meanwhile);
    QFETCH(bool, cancelled);
    QFETCH(bool, stays);
    TestDatabase t;
    // The names follow from the first three letters: KonDaten gives the key Kon_Id and the
    // procedure KON_NEU. Only the name column breaks the pattern and is chosen by hand.
    const QString prefix = table.left(3);
    const QString key = prefix + "_Id";
    const QString name = table == "KonDaten" ? "Kon_Firma" : "Art_Bezeichnung";
    CachedDataset ds(t.db(), TableSpec::withProcedure(table, key, "select * from " + table + " order by " + key,
                                                      prefix.toUpper() + "_NEU", name));
    ds.open();
    const int rows = ds.rowCount();
    QVERIFY(ds.insert());
    // The one difference between the two kinds of row: postProposal() leaves it open to being
    // taken back, post() makes it the user's.
    QVERIFY(proposed ? ds.postProposal() : ds.post());
    const QVariant id = ds.value(key);
    QDialog editor;
    // Declared outside the callback because the other workstation must outlive it and still exist
    // while the editor closes.
    std::unique_ptr<OtherWorkstation> other;
    // exec() blocks, so the steps are queued first and run once the dialog's event loop is going.
    // Capturing by reference works because the locals last until exec() returns.
    QTimer::singleShot(0, &editor, [&] {
        if (meanwhile == "saved" || meanwhile == "typed") {
            // In the "typed" case the text is thrown away by cancel(), yet the row has to stay:
            // having typed is enough, saving is not required.
            ds.setValue(name, QStringLiteral("Prüfstelle Süd"));
            if (meanwhile == "saved")
                QVERIFY(ds.post());
            else
                ds.cancel();
        } else if (meanwhile == "changed") {
            other = std::make_unique<OtherWorkstation>(t, [&](Tx &tx) {
                tx.exec("update " + table + " set " + name + " = ? where " + key + " = ?", {QStringLiteral("Prüfstelle Süd"), id});
            });
        } else if (!meanwhile.isEmpty()) {
            // "ArtDaten.Art_KonId" is split at the dot: a row goes into ArtDaten with its
            // Art_KonId set to the new id.
            insertRow(t.db(), meanwhile.section('.', 0, 0), {meanwhile.section('.', 1)}, {id});
        }
        if (cancelled)
            editor.reject();
        else
            editor.accept();
    });
    editor.exec();
    other.reset();
    QCOMPARE(t.db().value("select count(*) from " + table + " where " + key + " = ?", {id}).toInt(), stays ? 1 : 0);
    // The dataset was not reopened, so a withdrawn proposal must also have left its cached rows.
    QCOMPARE(ds.rowCount(), rows + (stays ? 1 : 0));
}

// A new company's evaluation, proposed with it before its editor opens, goes with the company
// when the editor is cancelled, and stays with it when the user typed into the company: no
// company is left without its evaluation, no evaluation without its company.
void TestCachedDataset::rowsProposedForARecordFollowIt_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("cancelled untouched") << false;
    QTest::newRow("typed into, cancelled") << true;
}

// The evaluation is a second proposed row that belongs to the first. The two counts at the end
// must agree, both 0 or both 1.
void TestCachedDataset::rowsProposedForARecordFollowIt()
{
    QFETCH(bool, typed);
    TestDatabase t;
    CachedDataset kon(t.db(), TableSpec::withProcedure("KonDaten", "Kon_Id", "select * from KonDaten order by Kon_Id",
                                                       "KON_NEU", "Kon_Firma"));
    kon.open();
    QVERIFY(kon.insert());
    QVERIFY(kon.postProposal());
    const QVariant id = kon.value("Kon_Id");
    // The evaluation uses the company's id both as its own key and as its reference. It is
    // inserted by SQL, so it has to be declared a proposal separately, which postProposal() did
    // for the company.
    t.db().exec("insert into LfbDaten (Lfb_Id, Lfb_KonId, Lfb_Status) values (?, ?, 0)", {id, id});
    ProposedRows::propose(t.db(), "LfbDaten", "Lfb_Id", id);
    QDialog editor;
    QTimer::singleShot(0, &editor, [&] {
        if (typed) {
            kon.setValue("Kon_Firma", QStringLiteral("Prüfstelle Süd"));
            // Drops the typed name again, but the company no longer counts as untouched, so the
            // evaluation must stay as well.
            kon.cancel();
        }
        editor.reject();
    });
    editor.exec();
    QCOMPARE(t.db().value("select count(*) from KonDaten where Kon_Id = ?", {id}).toInt(), typed ? 1 : 0);
    QCOMPARE(t.db().value("select count(*) from LfbDaten where Lfb_KonId = ?", {id}).toInt(), typed ? 1 : 0);
}

void TestCachedDataset::rejectedSaveShowsX3OnceAndStaysUsable()
{
    TestDatabase t;
    MessageRecorder recorder;
    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    QVERIFY(atp.insert());
    // The column holds 120 characters, so 500 are certain to be refused.
    atp.setValue("Atp_Bezeichnung", QString(500, 'x'));
    QVERIFY(!atp.post());
    QCOMPARE(recorder.messages.size(), 1);
    QVERIFY(recorder.texts().first().startsWith(X3 + "\r\r"));
    QVERIFY2(recorder.texts().first().contains("höchstens 120 Zeichen"), qPrintable(recorder.texts().first()));
    QCOMPARE(recorder.messages.first().type, MsgType::Error);
    QCOMPARE(recorder.messages.first().buttons, MsgButtons(MsgButton::Ok));
    // Still Insert, because the row is not in the table yet. The corrected save below must add it,
    // not update it.
    QCOMPARE(atp.state(), CachedDataset::State::Insert);

    // The user corrects the value and saves again; nothing of the failure is resent.
    atp.setValue("Atp_Bezeichnung", QStringLiteral("Lüftung"));
    QVERIFY(atp.post());
    // Still the one message from the first attempt, so the second save reported nothing.
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(t.db().value("select count(*) from AtpDaten where Atp_Bezeichnung = ?", {"Lüftung"}).toInt(), 1);

    // A failed change of an existing row can be dropped again.
    atp.setValue("Atp_Bezeichnung", QString(500, 'y'));
    QVERIFY(!atp.post());
    atp.cancel();
    // cancel() goes back to the last value that was saved, not to the name proposed at insert.
    QCOMPARE(atp.value("Atp_Bezeichnung").toString(), QStringLiteral("Lüftung"));
    QVERIFY(!atp.hasPendingChanges());
}

void TestCachedDataset::refusedPostThenCancelLeavesItUsable()
{
    TestDatabase t;
    const int pumpe = addType(t.db(), "Pumpe");
    const int filter = addType(t.db(), "Filter");
    MessageRecorder recorder;
    CachedDataset atp(t.db(), atpSpec());
    QVERIFY(openAt(atp, pumpe));
    // One character over the limit of 120, the smallest length that is refused.
    atp.setValue("Atp_Bezeichnung", QString(121, 'x'));
    QVERIFY(!atp.post());
    QCOMPARE(recorder.messages.size(), 1);
    atp.cancel();

    // The next, unrelated commands go through without the refused value coming back.
    QVERIFY(atp.locate("Atp_Id", filter));
    QVERIFY(atp.insert());
    QVERIFY(atp.post());
    QVERIFY(atp.locate("Atp_Id", pumpe));
    atp.setValue("Atp_Bezeichnung", QStringLiteral("Umwälzpumpe"));
    QVERIFY(atp.post());
    // The count has stayed at 1 through locate, insert and two posts, so the refused value was not
    // sent along with any of them.
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(storedName(t.db(), pumpe).toString(), QStringLiteral("Umwälzpumpe"));
    QVERIFY(!atp.hasPendingChanges());
}

void TestCachedDataset::fieldSizesComeFromTheColumns()
{
    TestDatabase t;
    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    QCOMPARE(atp.fieldSize("Atp_Bezeichnung"), 120);
    // A column without a text length and an unknown column both give 0. Callers must read 0 as "no
    // limit known", not as "no characters allowed".
    QCOMPARE(atp.fieldSize("ATP_ID"), 0);
    QCOMPARE(atp.fieldSize("Keine_Spalte"), 0);
}

void TestCachedDataset::newRowFindsItsTargetWhenWritten_data()
{
    QTest::addColumn<bool>("whileSaving");
    QTest::newRow("deleted before the save") << false;
    QTest::newRow("deleted while the save runs") << true;
}

// A contact is typed in for a company that disappears before the contact is written. The save must
// notice at the time of writing, since the company was still there when it was chosen.
void TestCachedDataset::newRowFindsItsTargetWhenWritten()
{
    QFETCH(bool, whileSaving);
    TestDatabase t;
    t.db().exec("insert into KonDaten (Kon_Id, Kon_Firma) values (1, 'Alpha AG')");
    const QString gone = QStringLiteral("Die Firma gibt es nicht mehr.");
    TableSpec spec = TableSpec::withGenerator("KopDaten", "Kop_Id", "select * from KopDaten");
    // Kop_KonId must match a Kon_Id in KonDaten when the row is written; the last entry is the
    // reason shown if it does not.
    spec.references << TableSpec::Reference{"Kop_KonId", "KonDaten", "Kon_Id", gone};
    CachedDataset kop(t.db(), spec);
    kop.open();
    QVERIFY(kop.insert());
    kop.setValue("Kop_KonId", 1);
    kop.setValue("Kop_Name", QStringLiteral("Meier"));

    MessageRecorder recorder;
    std::unique_ptr<OtherWorkstation> other;
    const auto deleteCompany = [](Tx &tx) { tx.exec("delete from KonDaten where Kon_Id = ?", {1}); };
    // Either the delete is under way on another workstation when post() starts, or it has been
    // committed on a second connection beforehand.
    if (whileSaving)
        other = std::make_unique<OtherWorkstation>(t, deleteCompany);
    else
        t.connect()->transaction(deleteCompany);
    QVERIFY(!kop.post());
    other.reset();
    QCOMPARE(recorder.messages.size(), 1);
    // The exact wording is checked only where the delete came first. For the overlapping delete
    // the test asks just for one message and no stored contact.
    if (!whileSaving)
        QCOMPARE(recorder.texts(), QStringList{withReason(X3, gone)});
    QCOMPARE(t.db().value("select count(*) from KopDaten where Kop_KonId = ?", {1}).toInt(), 0);
}

void TestCachedDataset::conflictingSaveIsRefused_data()
{
    QTest::addColumn<bool>("otherDeletes");
    QTest::addColumn<bool>("whileSaving");
    QTest::addColumn<QString>("reason");
    const QString deleted = QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer gelöscht.");
    QTest::newRow("changed by the other user")
        << false << false << "Der Datensatz wurde inzwischen von einem anderen Benutzer geändert (ATP_BEZEICHNUNG).";
    QTest::newRow("deleted by the other user") << true << false << deleted;
    // The save waits for the other user's delete, which the engine then reports in words
    // of its own.
    QTest::newRow("deleted by the other user while the save waits") << true << true << deleted;
}

// Both datasets load the row before either writes, so a works from a stale copy once the other
// side has changed or deleted it. The later save has to be refused, not win.
void TestCachedDataset::conflictingSaveIsRefused()
{
    QFETCH(bool, otherDeletes);
    QFETCH(bool, whileSaving);
    QFETCH(QString, reason);
    TestDatabase t;
    const int id = t.db().newId("ATP_NEU").value("Id").toInt();
    t.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)", {id, "Pumpe"});

    auto otherDb = t.connect();
    CachedDataset a(t.db(), atpSpec());
    // A connection of its own makes b a separate user with separate transactions.
    CachedDataset b(*otherDb, atpSpec());
    QVERIFY(openAt(a, id));
    QVERIFY(openAt(b, id));

    std::unique_ptr<OtherWorkstation> deleting;
    if (whileSaving) {
        deleting = std::make_unique<OtherWorkstation>(
            t, [&](Tx &tx) { tx.exec("delete from AtpDaten where Atp_Id = ?", {id}); });
    } else if (otherDeletes) {
        QVERIFY(b.remove());
    } else {
        b.setValue("Atp_Bezeichnung", QStringLiteral("Pumpe B"));
        QVERIFY(b.post());
    }

    // Created only now, so the recorder holds nothing from the other user's steps.
    MessageRecorder recorder;
    a.setValue("Atp_Bezeichnung", QStringLiteral("Pumpe A"));
    QVERIFY(!a.post());
    deleting.reset();
    QCOMPARE(recorder.texts(), QStringList{withReason(X3, reason)});
    const QVariant stored = t.db().value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {id});
    // A deleted row gives an empty QVariant. Otherwise "Pumpe B" must still stand, which shows
    // that a did not overwrite it.
    QCOMPARE(stored, otherDeletes ? QVariant() : QVariant(QStringLiteral("Pumpe B")));
}

// A write that waits for another workstation's delete of its row gets the engine's own
// "cannot update erased record" once that delete commits: the user reads X-3 with the row
// deleted by another user under it, and a batch runs again without the row. A change
// committed meanwhile comes as the engine's "deadlock, update conflicts with concurrent
// update": the user reads that another workstation holds the rows.
void TestCachedDataset::updateMeetingAnotherWriteSaysWhy_data()
{
    QTest::addColumn<bool>("otherDeletes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("delete") << true << "Der Datensatz wurde inzwischen von einem anderen Benutzer gelöscht.";
    QTest::newRow("change") << false
                            << "Diese Datensätze werden noch von einem anderen Arbeitsplatz bearbeitet. Bitte "
                               "versuchen Sie es in einem Augenblick noch einmal.";
}

// Goes without a dataset: a bare transaction runs into the other write, and the DbError itself is
// checked for its user text and for being marked as a lost race.
void TestCachedDataset::updateMeetingAnotherWriteSaysWhy()
{
    QFETCH(bool, otherDeletes);
    QFETCH(QString, reason);
    TestDatabase t;
    const int id = addType(t.db(), "Pumpe");
    // Set up before the transaction below, because the update has to meet a write that is already
    // under way.
    OtherWorkstation other(t, [&](Tx &tx) {
        if (otherDeletes)
            tx.exec("delete from AtpDaten where Atp_Id = ?", {id});
        else
            tx.exec("update AtpDaten set Atp_Bezeichnung = ? where Atp_Id = ?", {QStringLiteral("Pumpe B"), id});
    });
    try {
        t.db().transaction([&](Tx &tx) {
            tx.exec("update AtpDaten set Atp_Bezeichnung = ? where Atp_Id = ?", {QStringLiteral("Pumpe A"), id});
        });
        // Reached only if the update went through, in which case the two writes did not overlap
        // and the test has shown nothing.
        QFAIL("the update met no other write");
    } catch (const DbError &e) {
        QCOMPARE(saveFailureText(e), withReason(X3, reason));
        QVERIFY(e.isLostRace());
    }
}

void TestCachedDataset::otherUsersChangeOfAnotherColumnStays()
{
    TestDatabase t;
    const int id = addType(t.db(), "Pumpe", 1);
    auto otherDb = t.connect();
    CachedDataset a(t.db(), atpSpec());
    CachedDataset b(*otherDb, atpSpec());
    QVERIFY(openAt(a, id));
    QVERIFY(openAt(b, id));
    // a was opened with Atp_Icon 1 and does not learn of the 5. If its save wrote the whole row
    // instead of only the changed name, the icon would fall back to 1.
    b.setValue("Atp_Icon", 5);
    QVERIFY(b.post());

    MessageRecorder recorder;
    a.setValue("Atp_Bezeichnung", QStringLiteral("Umwälzpumpe"));
    QVERIFY(a.post());
    QVERIFY(recorder.messages.isEmpty());
    const auto row = t.db().row("select Atp_Bezeichnung, Atp_Icon from AtpDaten where Atp_Id = ?", {id});
    QCOMPARE(row->at(0).toString(), QStringLiteral("Umwälzpumpe"));
    QCOMPARE(row->at(1).toInt(), 5);
}

void TestCachedDataset::takenValueIsNamed()
{
    TestDatabase t;
    // The constraint is added here for this test's own database, to give the save a duplicate to
    // run into.
    t.db().exec("alter table AtpDaten add constraint UQ_TEST_ATP_NAME unique (Atp_Bezeichnung)");
    // The apostrophe is deliberate test data: the message must show the value whole, not cut off
    // or doubled at the quote.
    addType(t.db(), "O'Neil Pumpe");
    MessageRecorder recorder;
    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    QVERIFY(atp.insert());
    atp.setValue("Atp_Bezeichnung", QStringLiteral("O'Neil Pumpe"));
    QVERIFY(!atp.post());
    QCOMPARE(recorder.texts(),
             QStringList{withReason(X3, "Der Wert \"O'Neil Pumpe\" ist bereits vergeben (ATP_BEZEICHNUNG).")});
}

void TestCachedDataset::leavingAModifiedRowPostsIt_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("another row becomes current") << "setCurrentRow";
    QTest::newRow("locate") << "locate";
    QTest::newRow("insert") << "insert";
}

// Three ways of leaving a row that has unsaved changes. The test never calls post() for the first
// edit, so the stored name proves that the move did it.
void TestCachedDataset::leavingAModifiedRowPostsIt()
{
    QFETCH(QString, move);
    TestDatabase t;
    const int first = addType(t.db(), "Alpha");
    const int second = addType(t.db(), "Beta");
    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    QVERIFY(atp.locate("Atp_Id", first));
    atp.setValue("Atp_Bezeichnung", QStringLiteral("Alpha neu"));

    // Goes to row 1 from row 0 and to row 0 from anywhere else, so the move really changes the row
    // wherever sorting has put "Alpha".
    if (move == "setCurrentRow")
        QVERIFY(atp.setCurrentRow(atp.currentRow() == 0 ? 1 : 0));
    else if (move == "locate")
        QVERIFY(atp.locate("Atp_Id", second));
    else
        QVERIFY(atp.insert());

    QCOMPARE(storedName(t.db(), first), QVariant(QStringLiteral("Alpha neu")));
    // The cursor must have moved on as well; posting alone is not enough.
    QVERIFY(atp.value("Atp_Id").toInt() != first);
    // Editing the next row and posting it leaves nothing pending.
    atp.setValue("Atp_Bezeichnung", QStringLiteral("Zweite"));
    QVERIFY(atp.post());
    QVERIFY(!atp.hasPendingChanges());
}

// The counterpart to the test above: when the implied post is refused, the move must not happen,
// or the user would lose sight of the row that needs correcting.
void TestCachedDataset::failedPostKeepsTheCursor()
{
    TestDatabase t;
    const int first = addType(t.db(), "Alpha");
    const int second = addType(t.db(), "Beta");
    MessageRecorder recorder;
    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    QVERIFY(atp.locate("Atp_Id", first));
    const int row = atp.currentRow();
    atp.setValue("Atp_Bezeichnung", QString(200, 'x'));

    QVERIFY(!atp.locate("Atp_Id", second));
    QVERIFY(!atp.setCurrentRow(row == 0 ? 1 : 0));
    QVERIFY(!atp.insert());
    QCOMPARE(atp.currentRow(), row);
    QCOMPARE(atp.state(), CachedDataset::State::Edit);
    // One message for each of the three attempts, as each tries the post again and fails.
    QCOMPARE(recorder.messages.size(), 3);
    QCOMPARE(storedName(t.db(), first), QVariant(QStringLiteral("Alpha")));
}

void TestCachedDataset::clearedDateIsSavedAsNull()
{
    TestDatabase t;
    CachedDataset abs(t.db(), absSpec());
    abs.open();
    QVERIFY(abs.insert());
    abs.setValue("Abs_Start", QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    QVERIFY(abs.post());
    // A date edit that was cleared hands over a null date.
    abs.setValue("Abs_Start", QDateTime());
    // Going from a date to no date counts as a change, so the row enters Edit.
    QCOMPARE(abs.state(), CachedDataset::State::Edit);
    QVERIFY(abs.post());
    QVERIFY(t.db().value("select Abs_Start from AbsDaten where Abs_Id = ?", {abs.value("Abs_Id")}).isNull());
    // Abs_Ende was not given a value, so setting a null date changes nothing and the row stays in
    // Browse.
    abs.setValue("Abs_Ende", QDateTime());
    QCOMPARE(abs.state(), CachedDataset::State::Browse);
}

void TestCachedDataset::unchangedRowWritesNothing()
{
    TestDatabase t;
    const int id = t.db().newId("ATP_NEU").value("Id").toInt();
    t.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)", {id, "Filter"});
    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    QVERIFY(atp.locate("Atp_Id", id));
    atp.setValue("Atp_Bezeichnung", QStringLiteral("Filter"));

    // Another user holds the row: any write would fail on the lock.
    auto other = t.connect();
    MessageRecorder recorder;
    // The update sets the column to itself: it locks the row without altering it. The post has to
    // run inside the callback, while that transaction is still open.
    other->transaction([&](Tx &tx) {
        tx.exec("update AtpDaten set Atp_Bezeichnung = Atp_Bezeichnung where Atp_Id = ?", {id});
        QVERIFY(atp.post());
    });
    QVERIFY(recorder.messages.isEmpty());
}

void TestCachedDataset::deleteRemovesTheRow()
{
    TestDatabase t;
    CachedDataset atp(t.db(), atpSpec());
    atp.open();
    QVERIFY(atp.insert());
    QVERIFY(atp.post());
    // Kept before the row is removed, since afterwards the dataset can no longer be asked for it.
    const QVariant id = atp.value("Atp_Id");
    QVERIFY(atp.remove());
    QCOMPARE(t.db().value("select count(*) from AtpDaten where Atp_Id = ?", {id}).toInt(), 0);
}

void TestCachedDataset::hooksRunAroundTheSave()
{
    TestDatabase t;
    TableSpec spec = atpSpec();
    int afterSaves = 0;
    // The hook's change must be part of what is written: "Gestempelt" is typed and "Gestempelt *"
    // is stored.
    spec.beforePost = [](CachedDataset &ds) { ds.setValue("Atp_Bezeichnung", ds.value("Atp_Bezeichnung").toString() + " *"); };
    spec.afterSave = [&](CachedDataset &) { ++afterSaves; };
    CachedDataset atp(t.db(), spec);
    atp.open();
    QVERIFY(atp.insert());
    atp.setValue("Atp_Bezeichnung", QStringLiteral("Gestempelt"));
    QVERIFY(atp.post());
    // Exactly one call for one post; insert() and setValue() do not count as saves.
    QCOMPARE(afterSaves, 1);
    QCOMPARE(t.db().value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {atp.value("Atp_Id")}).toString(),
             QStringLiteral("Gestempelt *"));
}

void TestCachedDataset::errorsCanGoToTheCaller()
{
    TestDatabase t;
    TableSpec spec = atpSpec();
    // With this set, a refused save throws DbError out of post() instead of showing a message and
    // returning false.
    spec.reportErrorsToCaller = true;
    CachedDataset atp(t.db(), spec);
    atp.open();
    MessageRecorder recorder;
    QVERIFY(atp.insert());
    atp.setValue("Atp_Bezeichnung", QString(500, 'x'));
    QVERIFY_THROWS_EXCEPTION(DbError, atp.post());
    QVERIFY(recorder.messages.isEmpty());
}

class TestStoredTests : public QObject
{
    Q_OBJECT

private slots:
    void deleteTestFollowsReferences();
    void nameTestExcludesTheRowItself();
};

// The same type may be deleted while nothing uses it and no longer once an AgrDaten row points to
// it through Agr_AtpId.
void TestStoredTests::deleteTestFollowsReferences()
{
    TestDatabase t;
    const int atp = t.db().newId("ATP_NEU").value("Id").toInt();
    t.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)", {atp, "Lift"});
    QVERIFY(deleteAllowed(t.db(), "ATP_DEL_TST", atp));
    const int agr = t.db().newId("AGR_NEU").value("Id").toInt();
    t.db().exec("insert into AgrDaten (Agr_Id, Agr_Bezeichnung, Agr_AtpId) values (?, ?, ?)", {agr, "Lift 1", atp});
    QVERIFY(!deleteAllowed(t.db(), "ATP_DEL_TST", atp));
}

void TestStoredTests::nameTestExcludesTheRowItself()
{
    TestDatabase t;
    t.db().exec("insert into SegDaten (Seg_Id, Seg_Name) values (?, ?)", {5, "Technik"});
    // Row 5 may keep its own name. The same name is taken for row 6 even in lower case, so the
    // comparison ignores case.
    QVERIFY(nameFree(t.db(), "SEG_NAM_TST", 5, "Technik"));
    QVERIFY(!nameFree(t.db(), "SEG_NAM_TST", 6, "technik"));
    QVERIFY(nameFree(t.db(), "SEG_NAM_TST", 6, "Planung"));
}

// A further test class has to be listed here to be run. The .moc include after it is needed
// because the Q_OBJECT classes are defined in a .cpp file.
VEXA_TEST_MAIN(TestCachedDataset, TestStoredTests)
#include "tst_dataset.moc"
