/*
 * Checks how the numbered instruction texts of tasks, templates, work orders and feedback
 * documents are edited, stored and exchanged as block files. Four test classes go from the inside
 * outwards: the .waa file format, the row logic on a bare model, the database store, and finally
 * the frame and block dialog that join them. The store and frame tests run against a TestDatabase,
 * and most of them compare the rows it holds afterwards. The frame tests also share global paths,
 * a global data module and file chooser hooks, which init and cleanup set and put back around each
 * run.
 */
#include "DBVexaProf.h"
#include "EdiWaaFrame.h"
#include "InstructionGrid.h"
#include "InstructionStore.h"
#include "ListGrid.h"
#include "LinkCases.h"
#include "ListGridModel.h"
#include "MessageRecorder.h"
#include "SaveDialog.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WaaBlock.h"
#include "WaaSavDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>

namespace {

// A file that can't be opened gives an empty array, so in the tests it fails the comparison with
// the expected bytes rather than here.
QByteArray bytesOf(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the work with a statement observer installed and returns the SQL that begins with insert,
// update or delete, ignoring case and leading blanks. Selects are dropped, so a test can demand an
// empty list even when the work reads.
QStringList writesDuring(const std::function<void()> &work)
{
    QStringList writes;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) {
        const QString s = sql.trimmed().toLower();
        if (s.startsWith("insert") || s.startsWith("update") || s.startsWith("delete"))
            writes << sql;
    });
    work();
    // The observer holds a reference to the local list, so it has to be removed before the
    // function returns.
    Db::setStatementObserver({});
    return writes;
}

// The instructions of a task as stored: number and text, in number order.
QStringList storedWaa(Db &db, int watId)
{
    // Number and text are joined by a blank, so number 1 with the text eins reads "1 eins". An
    // owner without rows gives an empty list.
    QStringList list;
    for (const DbRow &r : db.rows("select Waa_Nummer, Waa_Bezeichnung from WaaDaten where Waa_WatId = ? "
                                  "order by Waa_Nummer", {watId}))
        list << r.at(0).toString() + " " + r.at(1).toString();
    return list;
}

// Writes the starting rows directly, without InstructionStore, so that a store test doesn't depend
// on the code it checks. Numbers follow the list position from 1: the second text gets number 2.
void storeWaa(Db &db, int watId, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        db.exec("insert into WaaDaten (Waa_Id, Waa_WatId, Waa_Nummer, Waa_Bezeichnung) values (?, ?, ?, ?)",
                {db.newId("WAA_NEU").at(0), watId, i + 1, texts[i]});
}

InstructionKind kind(const char *typ)
{
    // The result of of() is dereferenced unchecked, so the type must be one that InstructionKind
    // knows; kinds() shows that ARL is not.
    return *InstructionKind::of(QString::fromLatin1(typ));
}

} // namespace

// ---- the block file --------------------------------------------------------------------------

class TestWaaBlock : public QObject
{
    Q_OBJECT

private slots:
    void writtenFile_data();
    void writtenFile();
    void roundTrip_data();
    void roundTrip();
    void unreadableFiles_data();
    void unreadableFiles();
    void fileName_data();
    void fileName();
};

// Gives the exact bytes of a block file: UTF-8 byte order mark, a line with 7 and the number of
// texts offered, seven cw lines, then a line of 0, index and text for each ticked text. The index
// counts the ticked texts from 0. Commas in a text are neither quoted nor escaped, so a reader
// must take everything after the second comma as text.
void TestWaaBlock::writtenFile_data()
{
    // The literal is split after the byte order mark because a hex escape takes in every hex digit
    // that follows; the 7 would otherwise join \xBF. The split before "fen" below has the same
    // reason, as f is a hex digit too.
    const QByteArray head = "\xEF\xBB\xBF" "7,%1\r\n"
                            "cw 0,64\r\ncw 1,64\r\ncw 2,64\r\ncw 3,64\r\ncw 4,64\r\ncw 5,64\r\ncw 6,64\r\n";
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<int>("offered");
    QTest::addColumn<QByteArray>("expected");
    // The header says 3 because three texts were offered, while two lines follow for the two
    // ticked ones.
    QTest::newRow("3 offered, 2 ticked") << QStringList{"Filter prüfen", "Riemen, Lager"} << 3
                                         << QByteArray(head).replace("%1", "3")
                                                + "0,0,Filter pr\xC3\xBC" "fen\r\n0,1,Riemen, Lager\r\n";
    // A line break inside a text would end its line in the file, so it is written as tab and
    // backspace. CR LF, a single LF and a single CR each become one such pair, as the next rows
    // show.
    QTest::newRow("CR LF in a text") << QStringList{"Schritt 1\r\nSchritt 2"} << 1
                                     << QByteArray(head).replace("%1", "1") + "0,0,Schritt 1\t\bSchritt 2\r\n";
    QTest::newRow("line feed typed in the editor") << QStringList{"Schritt 1\nSchritt 2"} << 1
                                                   << QByteArray(head).replace("%1", "1")
                                                          + "0,0,Schritt 1\t\bSchritt 2\r\n";
    QTest::newRow("lone carriage return") << QStringList{"a\rb"} << 1
                                          << QByteArray(head).replace("%1", "1") + "0,0,a\t\bb\r\n";
}

void TestWaaBlock::writtenFile()
{
    QFETCH(QStringList, ticked);
    QFETCH(int, offered);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString file = dir.filePath("Pumpen.waa");
    QVERIFY(WaaBlock::save(file, ticked, offered));
    QCOMPARE(bytesOf(file), expected);
}

// Line breaks come back as CR LF whatever they were before, so "eins\nzwei" loads as
// "eins\r\nzwei". Texts that already use CR LF return unchanged.
void TestWaaBlock::roundTrip_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("loaded");
    QTest::newRow("plain texts") << QStringList{"Anlage ausschalten", "Filter, Dichtung", "Größe prüfen"}
                                 << QStringList{"Anlage ausschalten", "Filter, Dichtung", "Größe prüfen"};
    QTest::newRow("line breaks") << QStringList{"Schritt 1\r\nSchritt 2", "eins\nzwei"}
                                 << QStringList{"Schritt 1\r\nSchritt 2", "eins\r\nzwei"};
}

void TestWaaBlock::roundTrip()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, loaded);
    QTemporaryDir dir;
    const QString file = dir.filePath("block.waa");
    QVERIFY(WaaBlock::save(file, texts, int(texts.size())));
    QCOMPARE(WaaBlock::load(file).value_or(QStringList{"nichts"}), loaded);
}

// Content that load must refuse: no file, no bytes, a header without rows, plain text, a NUL byte
// within a text, a line of more than 3 MiB, and a header that announces two billion with nothing
// behind it.
void TestWaaBlock::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("no rows") << QByteArray("7,0\r\n") << true;
    QTest::newRow("not a block") << QByteArray("Hallo Welt\r\n") << true;
    // The length is given explicitly because the constructor would otherwise stop at the NUL: 5
    // bytes of header line, 5 for "0,0,a", then NUL, b, CR and LF make 14.
    QTest::newRow("binary") << QByteArray("7,1\r\n0,0,a\0b\r\n", 14) << true;
    // 3 << 20 is 3,145,728 characters, and no line end follows them.
    QTest::newRow("endless line") << QByteArray("7,1\r\n0,0,") + QByteArray(3 << 20, 'x') << true;
    QTest::newRow("huge grid") << QByteArray("7,2000000000\r\n") << true;
}

void TestWaaBlock::unreadableFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString file = dir.filePath("kaputt.waa");
    // For the missing file nothing is created, so load meets a path that doesn't exist; the empty
    // content of that row is not used.
    if (exists) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString error;
    QVERIFY(!WaaBlock::load(file, &error));
    // The error text has to name the full path, so that a user can tell which file was refused.
    QVERIFY2(error.contains(file), qPrintable(error));
}

// The extension is added when it is absent and recognised regardless of case. A name ending in
// .WAA is kept as it is and doesn't become Pumpen.WAA.waa.
void TestWaaBlock::fileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("plain name") << "/daten/Listen/Pumpen" << "/daten/Listen/Pumpen.waa";
    QTest::newRow("with extension") << "/daten/Listen/Pumpen.waa" << "/daten/Listen/Pumpen.waa";
    QTest::newRow("extension in capitals") << "/daten/Listen/Pumpen.WAA" << "/daten/Listen/Pumpen.WAA";
}

void TestWaaBlock::fileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QCOMPARE(WaaBlock::fileName(chosen), saved);
}

// ---- the rows of a list, without a window ----------------------------------------------------

class TestInstructionGrid : public QObject
{
    Q_OBJECT

private slots:
    void emptyList_data();
    void emptyList();
    void movesRenumber_data();
    void movesRenumber();
    void insertAndPaste();
    void unfinished();
    void menu_data();
    void menu();

private:
    static ListGridModel *model(QObject *parent);
    static QStringList column(const ListGridModel &m, int column);
};

// Builds the six columns the row logic works on, the third holding an image. The model belongs to
// the parent; the tests declare that owner before the InstructionGrid, so the grid, which refers
// to the model, is destroyed first.
ListGridModel *TestInstructionGrid::model(QObject *parent)
{
    auto *m = new ListGridModel(parent);
    m->setColumns({{}, {}, {.kind = CellKind::Image}, {}, {}, {}});
    return m;
}

QStringList TestInstructionGrid::column(const ListGridModel &m, int column)
{
    QStringList list;
    for (int row = 0; row < m.rowCount(); ++row)
        list << m.text(row, column);
    return list;
}

// A list without rows still shows one empty row numbered "1.", so there is something to type into.
// What its info cell holds depends on the options: an unticked box, the button text Neu, or an
// empty string when read-only.
void TestInstructionGrid::emptyList_data()
{
    QTest::addColumn<bool>("checkBoxes");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QVariant>("column3");
    QTest::newRow("WLA: unticked box, no button") << true << false << QVariant(false);
    QTest::newRow("WAA: button Neu") << false << false << QVariant(QString("Neu"));
    QTest::newRow("read-only: no button") << false << true << QVariant(QString());
}

void TestInstructionGrid::emptyList()
{
    QFETCH(bool, checkBoxes);
    QFETCH(bool, readOnly);
    QFETCH(QVariant, column3);
    QObject owner;
    ListGridModel *m = model(&owner);
    InstructionGrid grid(*m);
    grid.setOptions(readOnly, checkBoxes);
    grid.setRows({});
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->text(0, InstructionGrid::ColNr), QString("1."));
    // Compares the variants themselves, so the bool false of a box and the empty string of a
    // read-only cell count as different.
    QCOMPARE(m->value(0, InstructionGrid::ColInfo), column3);
}

// A move returns the row's new position, or -1 when it would leave the list; in that case the
// order stays as it was. Moving row 2 up gives 1 and the order A, C, B.
void TestInstructionGrid::movesRenumber_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("last up") << 2 << true << 1 << QStringList{"A", "C", "B"};
    QTest::newRow("first down") << 0 << false << 1 << QStringList{"B", "A", "C"};
    QTest::newRow("first up: stays") << 0 << true << -1 << QStringList{"A", "B", "C"};
    QTest::newRow("last down: stays") << 2 << false << -1 << QStringList{"A", "B", "C"};
}

void TestInstructionGrid::movesRenumber()
{
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(int, target);
    QFETCH(QStringList, texts);
    QObject owner;
    ListGridModel *m = model(&owner);
    InstructionGrid grid(*m);
    grid.setOptions(false, false);
    // B alone has a file and the rows carry the ids 1 to 3, so the checks below can tell whether a
    // move took the whole row along or just its text.
    grid.setRows({{"A", {}, false, 1}, {"B", "[DOKPFAD]\\b.pdf", false, 2}, {"C", {}, false, 3}});
    QCOMPARE(grid.move(row, up), target);
    QCOMPARE(column(*m, InstructionGrid::ColText), texts);
    // Numbers belong to the position and not to the row: after any move they read 1, 2, 3 from the
    // top.
    QCOMPARE(column(*m, InstructionGrid::ColNr), (QStringList{"1.", "2.", "3."}));
    // The file and its button go with their row.
    const int b = int(texts.indexOf("B"));
    QCOMPARE(m->text(b, InstructionGrid::ColInfo), QString("Ändern"));
    QCOMPARE(grid.id(b), 2);
}

// Traces one list through its changes. A, B becomes A, empty, B with the insertion above row 1,
// then X, Y, A, empty, B after pasting at row 0, and removing row 0 leaves Y, A, empty, B. Both
// insertions return the position of the first new row.
void TestInstructionGrid::insertAndPaste()
{
    QObject owner;
    ListGridModel *m = model(&owner);
    InstructionGrid grid(*m);
    grid.setOptions(false, false);
    grid.setRows({{"A", {}, false, 1}, {"B", {}, false, 2}});
    QCOMPARE(grid.insertAbove(1), 1);
    QCOMPARE(grid.insertTexts(0, {"X", "Y"}), 0);
    QCOMPARE(column(*m, InstructionGrid::ColText), (QStringList{"X", "Y", "A", "", "B"}));
    QCOMPARE(column(*m, InstructionGrid::ColNr), (QStringList{"1.", "2.", "3.", "4.", "5."}));
    grid.remove(0);
    QCOMPARE(column(*m, InstructionGrid::ColNr), (QStringList{"1.", "2.", "3.", "4."}));
    // texts() leaves out the empty row, so three texts come from four rows.
    QCOMPARE(grid.texts(), (QStringList{"Y", "A", "B"}));
}

void TestInstructionGrid::unfinished()
{
    QObject owner;
    ListGridModel *m = model(&owner);
    InstructionGrid grid(*m);
    grid.setOptions(false, true);
    grid.setRows({{"A", {}, true, 1}, {"B", {}, false, 2}});
    grid.append(); // an empty appended row counts as not done
    // A is done, which leaves B and the appended row: 2.
    QCOMPARE(grid.unfinished(), 2);
    grid.tickAll();
    QCOMPARE(grid.unfinished(), 0);
    // tickAll marks the empty appended row as well; otherwise the count above would have stayed at
    // 1.
    QVERIFY(grid.rows().at(2).done);

    grid.setOptions(false, false);
    grid.setRows({{"A", {}, false, 1}});
    // Without done boxes nothing counts as unfinished, although the row's done mark is false.
    QCOMPARE(grid.unfinished(), 0);
}

// Pairs a state of the list with the menu entries it allows. As the row names show, the inputs are
// read-only, done boxes, feedback documents, row count, current row, column, whether the row has a
// file, the block kept for pasting, and whether the row is stored. Where the last one is omitted
// it takes its default.
void TestInstructionGrid::menu_data()
{
    QTest::addColumn<InstructionMenuInput>("in");
    QTest::addColumn<QList<bool>>("shown"); // new, delete, file, up, down, save, load, paste
    // Row 1 of 3 can go both ways, so up and down are both offered. In row 0 up is missing, and in
    // row 2 of 3 down is.
    QTest::newRow("middle row, text column")
        << InstructionMenuInput{false, false, false, 3, 1, 1, false, {}, true}
        << QList<bool>{true, true, false, true, true, true, true, false};
    QTest::newRow("link column with a file")
        << InstructionMenuInput{false, false, false, 3, 0, 2, true, {}}
        << QList<bool>{false, false, true, false, true, true, true, false};
    // The cell has a file as in the case before, yet with done boxes the file can't be deleted
    // from here.
    QTest::newRow("link column, done boxes")
        << InstructionMenuInput{false, true, false, 3, 2, 2, true, {}}
        << QList<bool>{false, false, false, true, false, true, true, false};
    QTest::newRow("one row, block in store")
        << InstructionMenuInput{false, false, false, 1, 0, 1, false, "Filter", true}
        << QList<bool>{true, true, false, false, false, false, false, true};
    QTest::newRow("feedback documents: no blocks")
        << InstructionMenuInput{false, false, true, 3, 0, 1, false, {}, true}
        << QList<bool>{true, true, false, false, true, false, false, false};
    // Differs from the case before in having no block to paste and in not being stored, which also
    // takes away the delete entry.
    QTest::newRow("the new empty row, not stored")
        << InstructionMenuInput{false, false, false, 1, 0, 1, false, {}, false}
        << QList<bool>{true, false, false, false, false, false, false, false};
    // Read-only wins over everything else: the row has a file and a block waits for pasting, but
    // no entry is shown.
    QTest::newRow("read-only") << InstructionMenuInput{true, false, false, 3, 1, 1, true, "Filter"}
                               << QList<bool>{false, false, false, false, false, false, false, false};
}

void TestInstructionGrid::menu()
{
    QFETCH(InstructionMenuInput, in);
    QFETCH(QList<bool>, shown);
    const InstructionMenu m = instructionMenu(in);
    QCOMPARE((QList<bool>{m.neueAnweisung, m.anweisungLoeschen, m.dateiLoeschen, m.nachOben, m.nachUnten,
                          m.blockSpeichern, m.blockLaden, m.einfuegen}),
             shown);
}

// ---- reading and writing the rows --------------------------------------------------------------

class TestInstructionStore : public QObject
{
    Q_OBJECT

private slots:
    void deleteAndAppendNumberInOrder();
    void clearedRows_data();
    void clearedRows();
    void unchangedListWritesNothing();
    void saveIsOneTransaction();
    void rowDeletedMeanwhileRefusesTheSave();
    void doneMarks_data();
    void doneMarks();
    void kinds_data();
    void kinds();
};

// Deleting and saving differ in their effect on numbers. remove() takes out the one row and leaves
// a gap, 1 and 3; the following save() numbers the rows by their place in the list and closes it.
// A row with id 0 is inserted, and its new id is returned at the same position.
void TestInstructionStore::deleteAndAppendNumberInOrder()
{
    TestDatabase t;
    storeWaa(t.db(), 7, {"eins", "zwei", "drei"});
    InstructionStore store(t.db(), kind("WAA"));
    QList<InstructionRow> rows = store.load(7);
    store.remove(rows[1].id); // the menu's delete reaches the database at once
    QCOMPARE(storedWaa(t.db(), 7), (QStringList{"1 eins", "3 drei"}));
    rows.removeAt(1);
    rows << InstructionRow{"vier", {}, false, 0};
    const QList<int> ids = store.save(7, rows);
    QCOMPARE(storedWaa(t.db(), 7), (QStringList{"1 eins", "2 drei", "3 vier"}));
    QVERIFY(ids[2] > ids[1]);
}

// An empty text never ends up in the table. A stored row that was cleared is deleted by the save,
// and a new row without text is skipped.
void TestInstructionStore::clearedRows_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("stored row cleared: deleted") << true;
    QTest::newRow("appended row left empty: nothing") << false;
}

void TestInstructionStore::clearedRows()
{
    QFETCH(bool, stored);
    TestDatabase t;
    storeWaa(t.db(), 7, stored ? QStringList{"eins", "zwei"} : QStringList{"eins"});
    InstructionStore store(t.db(), kind("WAA"));
    QList<InstructionRow> rows = store.load(7);
    if (stored)
        rows[1].text.clear();
    else
        rows << InstructionRow{};
    // The result keeps one entry per row passed in, with 0 for a row that has no record after the
    // save.
    QCOMPARE(store.save(7, rows), (QList<int>{rows[0].id, 0}));
    QCOMPARE(storedWaa(t.db(), 7), QStringList{"1 eins"});
    // Counts the whole table and not just owner 7, so an empty row written under a different owner
    // would show up too.
    QCOMPARE(t.db().value("select count(*) from WaaDaten").toInt(), 1);
}

// save() must compare with what is stored before writing: the same rows cause no write, and one
// changed text causes exactly one statement.
void TestInstructionStore::unchangedListWritesNothing()
{
    TestDatabase t;
    storeWaa(t.db(), 7, {"eins", "zwei"});
    InstructionStore store(t.db(), kind("waa"));
    const QList<InstructionRow> rows = store.load(7);
    QCOMPARE(writesDuring([&] { store.save(7, rows); }), QStringList{});
    QList<InstructionRow> changed = rows;
    changed[1].text = "zwei!";
    QCOMPARE(writesDuring([&] { store.save(7, changed); }).size(), 1);
}

// The first row's change is valid and the last row's text is too long, so the save throws. The
// table must then still read "1 eins", which shows that the valid change was undone as well.
void TestInstructionStore::saveIsOneTransaction()
{
    TestDatabase t;
    storeWaa(t.db(), 7, {"eins", "zwei"});
    InstructionStore store(t.db(), kind("WAA"));
    QList<InstructionRow> rows = store.load(7);
    rows[0].text = "geändert";
    rows.removeAt(1);                                         // left out: stays stored
    rows << InstructionRow{QString(1001, 'x'), {}, false, 0}; // longer than the column holds
    QVERIFY_THROWS_EXCEPTION(DbError, store.save(7, rows));
    QCOMPARE(storedWaa(t.db(), 7), (QStringList{"1 eins", "2 zwei"}));
}

// A row that has an id but no record any more makes the save throw instead of being inserted
// again. The change to the other row is undone with it.
void TestInstructionStore::rowDeletedMeanwhileRefusesTheSave()
{
    TestDatabase t;
    storeWaa(t.db(), 7, {"eins", "zwei"});
    InstructionStore store(t.db(), kind("WAA"));
    QList<InstructionRow> rows = store.load(7);
    t.db().exec("delete from WaaDaten where Waa_Id = ?", {rows[1].id}); // another workstation
    rows[0].text = "geändert";
    QVERIFY_THROWS_EXCEPTION(DbError, store.save(7, rows));
    QCOMPARE(storedWaa(t.db(), 7), QStringList{"1 eins"});
}

// A done row inserted for a work order stores 1, while for feedback documents the column stays
// null. A later save with the mark off writes 0 for both.
void TestInstructionStore::doneMarks_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QVariant>("onInsert");
    QTest::addColumn<QVariant>("onUpdate");
    QTest::newRow("work-order instructions") << "WLA" << QVariant(1) << QVariant(0);
    QTest::newRow("feedback documents") << "WFD" << QVariant() << QVariant(0);
}

void TestInstructionStore::doneMarks()
{
    QFETCH(QString, typ);
    QFETCH(QVariant, onInsert);
    QFETCH(QVariant, onUpdate);
    TestDatabase t;
    const InstructionKind k = *InstructionKind::of(typ);
    InstructionStore store(t.db(), k);
    const int id = store.save(5, {{"Dokument", {}, true, 0}}).first();
    const QString sql = "select " + k.doneColumn + " from " + k.table + " where " + k.idColumn + " = ?";
    // Null is checked on its own because toInt() turns it into 0, which would look the same as a
    // stored "not done".
    QCOMPARE(t.db().value(sql, {id}).isNull(), onInsert.isNull());
    if (!onInsert.isNull())
        QCOMPARE(t.db().value(sql, {id}).toInt(), onInsert.toInt());
    store.save(5, {{"Dokument neu", {}, false, id}});
    QCOMPARE(t.db().value(sql, {id}).toInt(), onUpdate.toInt());
    QCOMPARE(store.load(5).first().text, QString("Dokument neu"));
}

// Type names are matched regardless of case. Work orders and feedback documents have a done column
// and hang on a work order id; for tasks and templates the column name is empty.
void TestInstructionStore::kinds_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("doneColumn");
    QTest::newRow("task") << "WAA" << "WaaDaten" << "Waa_WatId" << false;
    QTest::newRow("template, lower case") << "saa" << "SaaDaten" << "Saa_SatId" << false;
    QTest::newRow("work order") << "Wla" << "WlaDaten" << "Wla_WalId" << true;
    QTest::newRow("feedback documents") << "WFD" << "WfdDaten" << "Wfd_WalId" << true;
}

void TestInstructionStore::kinds()
{
    QFETCH(QString, typ);
    QFETCH(QString, table);
    QFETCH(QString, owner);
    QFETCH(bool, doneColumn);
    const auto k = InstructionKind::of(typ);
    QVERIFY(k);
    QCOMPARE(k->table, table);
    QCOMPARE(k->ownerColumn, owner);
    QCOMPARE(!k->doneColumn.isEmpty(), doneColumn);
    QVERIFY(!InstructionKind::of("ARL"));
}

// ---- the frame and the block dialog -------------------------------------------------------------

class TestEdiWaaFrm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void doneColumnOnlyForWorkOrders_data();
    void doneColumnOnlyForWorkOrders();
    void savesTheEditedList();
    void menuDeleteReachesTheDatabaseAtOnce();
    void readOnlyNeverWrites();
    void linkUsesThePlaceholder();
    void savedInTheHostTransaction();
    void blockSavedWithTheTickedTexts();
    void damagedBlockShowsAnEmptyList();
    void blockLoadedAndPasted();
    void doubleClickHandsOnTheLinkAsStored_data() { LinkCases::rows(); }
    void doubleClickHandsOnTheLinkAsStored();

private:
    std::unique_ptr<TestDatabase> m_t;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<MessageRecorder> m_messages;
    // Not renewed in cleanup(), so files written by one test are still there for the next.
    QTemporaryDir m_dir;
    QString m_dokPfad;
    QString m_pfadDB;
};

// Runs before every test function and every data row. The data module is built from the settings
// of the fresh database, and the old path globals are kept so that cleanup() can put them back.
void TestEdiWaaFrm::init()
{
    m_t = std::make_unique<TestDatabase>();
    m_dm = std::make_unique<TDM1>(m_t->settings());
    DM1 = m_dm.get();
    m_messages = std::make_unique<MessageRecorder>();
    m_dokPfad = DokPfad;
    m_pfadDB = PfadDB;
    PfadDB = m_dir.path();
    // The block dialog saves and loads in the folder Listen below PfadDB, so it has to exist
    // before a dialog opens.
    QDir(m_dir.path()).mkpath("Listen");
}

void TestEdiWaaFrm::cleanup()
{
    // The chooser hooks of the tests capture local variables by reference and must not outlive the
    // test.
    setOpenFileChooser({});
    setSaveFileChooser({});
    DokPfad = m_dokPfad;
    PfadDB = m_pfadDB;
    m_messages.reset();
    // Taken apart in the reverse order of init(): the global pointer is cleared before its object
    // goes, and the database outlives the data module built on its settings.
    DM1 = nullptr;
    m_dm.reset();
    m_t.reset();
}

// Every row asks for done boxes in Init, but just WLA gets them. The others keep the file button
// column, headed "Info Datei" instead of "Erl.".
void TestEdiWaaFrm::doneColumnOnlyForWorkOrders_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<bool>("boxes");
    QTest::newRow("WLA") << "WLA" << true;
    QTest::newRow("WAA asked for boxes") << "WAA" << false;
    QTest::newRow("SAA asked for boxes") << "SAA" << false;
    QTest::newRow("WFD asked for boxes") << "WFD" << false;
}

void TestEdiWaaFrm::doneColumnOnlyForWorkOrders()
{
    QFETCH(QString, typ);
    QFETCH(bool, boxes);
    TEdiWaaFrm frame;
    frame.Init(typ, false, true);
    frame.LadeDaten(0);
    QCOMPARE(frame.CBox, boxes);
    QCOMPARE(frame.grid()->column(InstructionGrid::ColInfo).kind == CellKind::Check, boxes);
    QCOMPARE(frame.grid()->headerText(0, InstructionGrid::ColInfo), boxes ? QString("Erl.") : QString("Info Datei"));
}

void TestEdiWaaFrm::savesTheEditedList()
{
    storeWaa(m_t->db(), 7, {"eins", "zwei"});
    TEdiWaaFrm frame;
    frame.Init("WAA", false, false);
    frame.LadeDaten(7);
    QVERIFY(!frame.WaaModi);
    frame.grid()->setCurrentRow(1);
    // Moves the current row, 1, up. The move sets WaaModi, and a successful Speichern clears it
    // again.
    frame.Verschieben(true);
    QVERIFY(frame.WaaModi);
    QCOMPARE(frame.grid()->text(0, InstructionGrid::ColNr), QString("1."));
    QVERIFY(frame.Speichern(7));
    QVERIFY(!frame.WaaModi);
    QCOMPARE(storedWaa(m_t->db(), 7), (QStringList{"1 zwei", "2 eins"}));
}

void TestEdiWaaFrm::menuDeleteReachesTheDatabaseAtOnce()
{
    storeWaa(m_t->db(), 7, {"eins", "zwei"});
    TEdiWaaFrm frame;
    frame.Init("WAA", false, false);
    frame.LadeDaten(7);
    frame.grid()->setCurrentRow(0);
    frame.AnweisungLoeschen();
    // The record goes at once, but the remaining one keeps its number 2 until the next save. The
    // grid already shows "1.", and WaaModi is set because the two differ.
    QCOMPARE(storedWaa(m_t->db(), 7), QStringList{"2 zwei"});
    QCOMPARE(frame.grid()->rowCount(), 1);
    QCOMPARE(frame.grid()->text(0, InstructionGrid::ColNr), QString("1."));
    QVERIFY(frame.WaaModi);
}

void TestEdiWaaFrm::readOnlyNeverWrites()
{
    storeWaa(m_t->db(), 7, {"eins"});
    TEdiWaaFrm frame;
    frame.Init("WAA", true, false);
    frame.LadeDaten(7);
    frame.grid()->setValue(0, InstructionGrid::ColText, "anders");
    // Sets the changed flag by hand, so that read-only is what keeps Speichern from writing. It
    // still returns true, as there is nothing to save.
    frame.WaaModi = true;
    QVERIFY(writesDuring([&] { QVERIFY(frame.Speichern(7)); }).isEmpty());
    QCOMPARE(storedWaa(m_t->db(), 7), QStringList{"1 eins"});
}

// Follows a link from choosing to storing and back. The chosen path lies below DokPfad, and that
// part is stored as [DOKPFAD], leaving "[DOKPFAD]/Pumpen/P1.pdf". When the link is changed later,
// the chooser gets the full path again.
void TestEdiWaaFrm::linkUsesThePlaceholder()
{
    DokPfad = m_dir.filePath("Doku");
    QDir(m_dir.path()).mkpath("Doku/Pumpen");
    const QString chosen = m_dir.filePath("Doku/Pumpen/P1.pdf");
    // Opening for writing creates an empty file, so the chosen path really exists.
    QFile(chosen).open(QIODevice::WriteOnly);
    OpenFileRequest asked;
    setOpenFileChooser([&](QWidget *, const OpenFileRequest &r) {
        asked = r;
        return chosen;
    });
    TEdiWaaFrm frame;
    frame.Init("WAA", false, false);
    frame.LadeDaten(7);
    frame.grid()->setValue(0, InstructionGrid::ColText, "Pumpe prüfen");
    frame.DateiVerweis(0);
    QCOMPARE(asked.title, QString("Neuer Dokumentlink"));
    QCOMPARE(frame.grid()->text(0, InstructionGrid::ColInfo), QString("Ändern"));
    QVERIFY(frame.grid()->value(0, InstructionGrid::ColLink).isValid());
    QVERIFY(frame.Speichern(7));
    QCOMPARE(m_t->db().value("select Waa_InfoDatei from WaaDaten where Waa_WatId = 7").toString(),
             QString("[DOKPFAD]/Pumpen/P1.pdf"));
    frame.LadeDaten(7);
    frame.DateiVerweis(0);
    QCOMPARE(asked.title, QString("Dokumentlink ändern"));
    QCOMPARE(asked.fileName, chosen);

    // The link's hint stands on three lines.
    frame.resize(800, 400);
    frame.show();
    // The cell's rectangle and the hint need a window that has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect icon = frame.grid()->visualRect(frame.grid()->model()->index(0, InstructionGrid::ColLink));
    // The first position is relative to the viewport and the second is the same point on the
    // screen; the event is sent straight to the viewport, so the real mouse doesn't matter.
    QHelpEvent help(QEvent::ToolTip, icon.center(), frame.grid()->viewport()->mapToGlobal(icon.center()));
    QApplication::sendEvent(frame.grid()->viewport(), &help);
    QCOMPARE(QToolTip::text().split(u'\n'),
             QStringList({"Öffnen der Datei", "<" + chosen.toUpper() + ">", "mit Doppleklick"}));
    QToolTip::hideText();
}

// A host can write the list within its own transaction. schreiben() writes and returns the ids but
// leaves WaaModi alone, since the transaction may still fail. Once it is through, gespeichert()
// hands the ids to the rows and clears the flag.
void TestEdiWaaFrm::savedInTheHostTransaction()
{
    TEdiWaaFrm frame;
    frame.Init("WLA", false, true);
    frame.LadeDaten(9);
    frame.grid()->setValue(0, InstructionGrid::ColText, "Anlage prüfen");
    frame.SetzeErledigt();
    QCOMPARE(frame.AnzahlUnerledigt(), 0);
    QVERIFY(frame.mustWrite(9));
    // The host's own write fails after the list was written: nothing of either stays.
    QVERIFY_THROWS_EXCEPTION(DbError, m_t->db().transaction([&](Tx &tx) {
        frame.schreiben(tx, 9);
        // The table doesn't exist, so this statement throws after the list was written and the
        // whole transaction is rolled back.
        tx.exec("update NoSuchTable set x = 1");
    }));
    QCOMPARE(m_t->db().value("select count(*) from WlaDaten").toInt(), 0);
    // The flag must survive the failure, or the host would take the list as saved and not write it
    // again.
    QVERIFY(frame.WaaModi);
    const QList<int> ids = m_t->db().transaction([&](Tx &tx) { return frame.schreiben(tx, 9); });
    frame.gespeichert(ids);
    QVERIFY(!frame.WaaModi);
    QCOMPARE(frame.rows().first().id, ids.first());
    QCOMPARE(m_t->db().value("select Wla_Erledigt from WlaDaten where Wla_WalId = 9").toInt(), 1);
}

void TestEdiWaaFrm::blockSavedWithTheTickedTexts()
{
    // Returns a name without extension; the file read below is Pumpen.waa, so the dialog has to
    // add it.
    setSaveFileChooser([&](QWidget *, const SaveFileRequest &r) {
        return QDir(r.folder).filePath("Pumpen");
    });
    TWaaSavDlg dialog;
    dialog.Save = true;
    dialog.Texte = QStringList{"eins", "zwei", "drei"};
    dialog.Anzeigen();
    // isVisibleTo asks whether the button would appear together with the dialog, so the answer
    // doesn't depend on the dialog being on the screen.
    QVERIFY(!dialog.BtnUebernehmen->isVisibleTo(&dialog));
    QCOMPARE(dialog.BtnSichern->text(), QString("Sichern.."));
    // Unticks zwei. The header still says 3 for the texts offered, and drei moves up to index 1.
    dialog.Sg->setValue(1, 0, false);
    dialog.SichernClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QByteArray bytes = bytesOf(QDir(m_dir.filePath("Listen")).filePath("Pumpen.waa"));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "7,3\r\n"));
    QVERIFY(bytes.endsWith("0,0,eins\r\n0,1,drei\r\n"));
}

// A refused file leaves the dialog usable but empty: no rows, nothing to take over, and a single
// message that names the file.
void TestEdiWaaFrm::damagedBlockShowsAnEmptyList()
{
    const QString file = m_dir.filePath("Listen/kaputt.waa");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("7,3\r\n0,0,a\0b\r\n", 15);
    f.close();
    TWaaSavDlg dialog;
    dialog.Save = false;
    dialog.Anzeigen();
    dialog.Laden(file);
    QCOMPARE(dialog.Sg->rowCount(), 0);
    QVERIFY(!dialog.BtnUebernehmen->isEnabled());
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY(m_messages->texts().first().contains("kaputt.waa"));
}

void TestEdiWaaFrm::blockLoadedAndPasted()
{
    const QString file = m_dir.filePath("Listen/block.waa");
    // Two texts are written with an offered count of 3. The dialog later shows two rows, so the
    // rows come from the text lines and not from the header.
    QVERIFY(WaaBlock::save(file, {"Schritt 1\r\nSchritt 2", "Ende"}, 3));
    setOpenFileChooser([&](QWidget *, const OpenFileRequest &) { return file; });
    TWaaSavDlg dialog;
    dialog.Save = false;
    dialog.Anzeigen();
    QCOMPARE(dialog.windowTitle(), QString("Anweisungstexte laden ..."));
    // In load mode the same button opens the file chooser, and the title then names the loaded
    // file.
    dialog.SichernClick();
    QCOMPARE(dialog.windowTitle(), QString("Lade Datei block.waa"));
    QCOMPARE(dialog.Sg->rowCount(), 2);
    QVERIFY(dialog.BtnUebernehmen->isEnabled());
    dialog.UebernehmenClick();

    storeWaa(m_t->db(), 7, {"eins"});
    TEdiWaaFrm frame;
    frame.Init("WAA", false, false);
    frame.LadeDaten(7);
    // Texte holds the ticked texts after UebernehmenClick. They are put above the current row 0,
    // so eins moves from number 1 to 3, and the CR LF inside the first text reaches the database
    // unchanged.
    frame.setAblage(dialog.Texte);
    frame.grid()->setCurrentRow(0);
    frame.Einfuegen();
    QVERIFY(frame.Speichern(7));
    QCOMPARE(storedWaa(m_t->db(), 7), (QStringList{"1 Schritt 1\r\nSchritt 2", "2 Ende", "3 eins"}));
}

// Opening any link of a list hands the desktop the file, folder or address the row names.
void TestEdiWaaFrm::doubleClickHandsOnTheLinkAsStored()
{
    QFETCH(QString, stored);
    QFETCH(int, kind);
    QFETCH(QString, opened);
    LinkCases::layDown(m_dir.path(), kind, opened);
    DokPfad = m_dir.path();
    const QString working = QDir::currentPath();
    // Makes the temporary folder the working directory, so that a relative link would resolve
    // there. The old one is restored before the results are compared, because a failed comparison
    // leaves the function at once.
    QDir::setCurrent(m_dir.path());
    // {dir} in a test case stands for the temporary folder, whose path is not known until the test
    // runs.
    m_t->db().exec("insert into WaaDaten (Waa_Id, Waa_WatId, Waa_Nummer, Waa_Bezeichnung, Waa_InfoDatei) "
                   "values (?, ?, ?, ?, ?)",
                   {m_t->db().newId("WAA_NEU").at(0), 7, 1, "Pumpe prüfen", QString(stored).replace("{dir}", m_dir.path())});
    TEdiWaaFrm frame;
    frame.Init("WAA", false, false);
    frame.LadeDaten(7);
    frame.resize(800, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Has to exist before the clicks, since it records the addresses handed to the desktop.
    UrlRecorder desktop;
    const QRect icon = frame.grid()->visualRect(frame.grid()->model()->index(0, InstructionGrid::ColLink));
    // A single click comes before the double click, as it does with a real mouse.
    QTest::mouseClick(frame.grid()->viewport(), Qt::LeftButton, {}, icon.center());
    QTest::mouseDClick(frame.grid()->viewport(), Qt::LeftButton, {}, icon.center());
    QDir::setCurrent(working);
    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(desktop.urls.size(), 1);
    QVERIFY2(LinkCases::handsOn(desktop.urls.first(), m_dir.path(), kind, opened), desktop.urls.first().toEncoded());
}

// The moc output is included below because the Q_OBJECT classes are declared in this source file
// and not in a header.
VEXA_TEST_MAIN(TestWaaBlock, TestInstructionGrid, TestInstructionStore, TestEdiWaaFrm)

#include "tst_instructions.moc"
