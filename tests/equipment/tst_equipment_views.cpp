/*
 * Tests the technical-data grid, the item picker and the dialog that chooses visible tabs and
 * columns. The grid tests load a frame with LadeDaten, change cells through edit and save with
 * Speichern, then compare the tables or the SQL sent. The picker tests cover the functions that
 * read and filter items as well as the dialog built on them, which keeps one choice in a profile
 * file. The last class turns lists of codes into a view and checks what the dialog writes back.
 * Fixtures and temporary folders are built per test, but the statement observer and the file
 * chooser are shared hooks, so tests put them back after use.
 */
#include "AgrAusDialog.h"
#include "AgrTabDialog.h"
#include "EdiTedFrame.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "SaveDialog.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TextFile.h"

#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Returns the SQL texts sent while work runs, without their parameters. The observer refers to a
// local list and therefore has to be removed before the return. A failed QVERIFY inside work only
// leaves the lambda, so the removal still happens.
QStringList statementsDuring(const std::function<void()> &work)
{
    QStringList statements;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) { statements << sql; });
    work();
    Db::setStatementObserver({});
    return statements;
}

// Type 5 lists a heading at position 0, "Leistung" (kW) at 1 and "Drehzahl" (1/min) at 4;
// item 10 is of type 5, item 11 of type 5 linked to article 70, which has values of its own.
class TedFixture
{
public:
    TedFixture()
    {
        Db &db = t.db();
        db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)", {5, "Pumpe"});
        // Gets no lines in AtlDaten, which makes it the type without data.
        db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)", {6, "Leer"});
        // The unit TITEL marks item 100 as a heading; the grid shows the heading without a unit.
        const QList<QVariantList> items{{100, "Antrieb", "TITEL"}, {101, "Leistung", "kW"}, {102, "Drehzahl", "1/min"}};
        for (const QVariantList &item : items)
            db.exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_Einheit) values (?, ?, ?)", item);
        // Positions 2 and 3 stay unused, so the grid has five rows, 0 to 4, two of them blank.
        const QList<QVariantList> lines{{1, 5, 100, 0}, {2, 5, 101, 1}, {3, 5, 102, 4}};
        for (const QVariantList &line : lines)
            db.exec("insert into AtlDaten (Atl_Id, Atl_AtpId, Atl_TedId, Atl_GPos) values (?, ?, ?, ?)", line);
        db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId) values (?, ?, ?, ?)",
                {10, 1, "Pumpe 1", 5});
        db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId, Agr_ArtId) "
                "values (?, ?, ?, ?, ?)",
                {11, 1, "Pumpe 2", 5, 70});
        // Only "Leistung" has a stored value. An edit in row 1 therefore leads to an update, and
        // the first edit in row 4 to an insert.
        db.exec("insert into AgtDaten (Agt_Id, Agt_AgrId, Agt_TedId, Agt_TechDat) values (?, ?, ?, ?)",
                {7, 10, 101, "5,5"});
        db.exec("insert into ArdDaten (Ard_Id, Ard_ArtId, Ard_TedId, Ard_TechDat) values (?, ?, ?, ?)",
                {3, 70, 102, "2900"});
    }
    Db &db() { return t.db(); }
    // Reads the table directly, past the frame. Null and empty text look the same in the result,
    // so a test that must tell them apart queries the value itself.
    QString stored(int agrId, int tedId)
    {
        return db().value("select Agt_TechDat from AgtDaten where Agt_AgrId = ? and Agt_TedId = ?", {agrId, tedId})
            .toString();
    }

private:
    TestDatabase t;
};

// Writes to the value column through the model. False means that the model refused the cell, which
// the tests expect for blank positions and read-only data.
bool edit(TEdiTedFrm &frame, int row, const QString &value)
{
    ListGridModel &model = frame.grid()->rows();
    return model.setData(model.index(row, 1), value, Qt::EditRole);
}

} // namespace

class TestTechData : public QObject
{
    Q_OBJECT

private slots:
    void rowsByPosition();
    void columnsDivideTheWidth();
    void linkedItemShowsArticleValuesReadOnly();
    void typeWithoutDataSavesNothing();
    void savesOnceThenUpdatesByStoredId();
    void newIdsComeFromTheGenerator();
    void valuesAreStoredAsTyped_data();
    void valuesAreStoredAsTyped();
    void saveIsOneTransaction();
    void hostTransactionRolledBackKeepsEdits();
    void typeChange_data();
    void typeChange();
    void exportToChosenFile();
    void exportFailureIsReported();
};

void TestTechData::rowsByPosition()
{
    TedFixture f;
    TEdiTedFrm frame(f.db());
    frame.LadeDaten(10, 0, 5);
    ListGrid *grid = frame.grid();
    // The row number is the position, not a running count: three entries, the last at position 4,
    // give five rows.
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->text(0, 0), QStringLiteral("Antrieb"));
    QCOMPARE(grid->text(0, 2), QString());
    // Entries below a heading are indented by three spaces, which belong to the cell text and
    // reappear in the export.
    QCOMPARE(grid->text(1, 0), QStringLiteral("   Leistung"));
    QCOMPARE(grid->text(1, 1), QStringLiteral("5,5"));
    QCOMPARE(grid->text(1, 2), QStringLiteral("kW"));
    QCOMPARE(grid->text(4, 0), QStringLiteral("   Drehzahl"));
    QCOMPARE(grid->headerText(0, 1), QStringLiteral(" Spezifikationen"));
    QVERIFY(!edit(frame, 2, "x")); // an empty position
    QVERIFY(!edit(frame, 3, "x"));
    // Refused edits must not count as changes; only the accepted one in row 4 does.
    QVERIFY(!frame.TedModi());
    QVERIFY(edit(frame, 4, "1450"));
    QVERIFY(frame.TedModi());
}

// Shown, the columns divide the grid's width 35 %, 45 % and the rest, whatever their texts.
void TestTechData::columnsDivideTheWidth()
{
    TedFixture f;
    TEdiTedFrm frame(f.db());
    frame.resize(700, 400);
    frame.LadeDaten(10, 0, 5);
    frame.show();
    // The widths depend on the viewport, whose size is settled only once the window is shown. The
    // short wait lets remaining layout events run.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(50);
    ListGrid *grid = frame.grid();
    const int width = grid->viewport()->width();
    QCOMPARE(grid->columnWidth(0), int(std::lround(width * 0.35)));
    QCOMPARE(grid->columnWidth(1), int(std::lround(width * 0.45)));
    // The last column takes up the rounding. At a width of 683 the first two get 239 and 307,
    // which leaves 137.
    QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), width);
}

void TestTechData::linkedItemShowsArticleValuesReadOnly()
{
    TedFixture f;
    TEdiTedFrm frame(f.db());
    // Item, article, type. With an article given, the grid shows the values of article 70 instead
    // of the item's own.
    frame.LadeDaten(11, 70, 5);
    QCOMPARE(frame.grid()->text(4, 1), QStringLiteral("2900"));
    QCOMPARE(frame.grid()->headerText(0, 1), QStringLiteral(" Spezifikationen (RO)"));
    QCOMPARE(frame.grid()->toolTip(), QStringLiteral("Nur lesbar da es sich um eine Artikelverknüpfung handelt"));
    for (int row = 0; row < frame.grid()->rowCount(); ++row)
        QVERIFY(!edit(frame, row, "x"));
    QVERIFY(!frame.TedModi());

    // The second way to become read-only: the flag is set before loading, and then even the item's
    // own value in row 1 refuses an edit.
    TEdiTedFrm noRight(f.db());
    noRight.ReadOnly = true;
    noRight.LadeDaten(10, 0, 5);
    QVERIFY(!edit(noRight, 1, "x"));
}

void TestTechData::typeWithoutDataSavesNothing()
{
    TedFixture f;
    TEdiTedFrm frame(f.db());
    frame.LadeDaten(10, 0, 6);
    QCOMPARE(frame.grid()->rowCount(), 0);
    QVERIFY(frame.sheet().isEmpty());
    frame.LadeDaten(10, 0, 0); // no type
    QVERIFY(frame.sheet().isEmpty());
    // Saving an empty sheet succeeds without touching the table, reads included, so the value that
    // item 10 has under type 5 stays as it is.
    const QStringList statements = statementsDuring([&] { QVERIFY(frame.Speichern()); });
    QVERIFY(statements.filter("AgtDaten", Qt::CaseInsensitive).isEmpty());
}

void TestTechData::savesOnceThenUpdatesByStoredId()
{
    TedFixture f;
    TEdiTedFrm frame(f.db());
    frame.LadeDaten(10, 0, 5);
    QVERIFY(edit(frame, 4, "1450"));
    QStringList statements = statementsDuring([&] { QVERIFY(frame.Speichern()); });
    // Only the edited row is written; the untouched "Leistung" causes no statement of its own.
    QCOMPARE(statements.filter("insert into AgtDaten", Qt::CaseInsensitive).size(), 1);
    QCOMPARE(f.stored(10, 102), QStringLiteral("1450"));
    QVERIFY(!frame.TedModi());

    // Nothing changed since the last save, so the table is not even read.
    statements = statementsDuring([&] { QVERIFY(frame.Speichern()); });
    QVERIFY(statements.filter("AgtDaten", Qt::CaseInsensitive).isEmpty());

    // The frame must have kept the id of the row it just inserted. Without it this edit would be
    // taken for a new value and inserted again.
    QVERIFY(edit(frame, 4, "1500"));
    statements = statementsDuring([&] { QVERIFY(frame.Speichern()); });
    QCOMPARE(statements.filter("insert", Qt::CaseInsensitive).size(), 0);
    QCOMPARE(statements.filter("update AgtDaten", Qt::CaseInsensitive).size(), 1);
    // The fixture's row 7 and the one inserted by the first save.
    QCOMPARE(f.db().value("select count(*) from AgtDaten where Agt_AgrId = ?", {10}).toInt(), 2);
    QCOMPARE(f.stored(10, 102), QStringLiteral("1500"));
}

void TestTechData::newIdsComeFromTheGenerator()
{
    TedFixture f;
    // Another workstation drew ids it has not written yet: the highest id + 1 (8) would be
    // one of them.
    const int drawn = f.db().value("select gen_id(GEN_AGT_ID, 50) from rdb$database").toInt();
    // A row of another article raises the highest id to 40, so counting on from the table would
    // give 41 whatever the generator holds.
    f.db().exec("insert into ArdDaten (Ard_Id, Ard_ArtId, Ard_TedId, Ard_TechDat) values (?, ?, ?, ?)",
                {40, 71, 101, "x"});
    TEdiTedFrm item(f.db());
    item.LadeDaten(10, 0, 5);
    QVERIFY(edit(item, 4, "1450"));
    QVERIFY(item.Speichern());
    const int id = f.db().value("select Agt_Id from AgtDaten where Agt_TedId = ?", {102}).toInt();
    // gen_id returns the value after its step, so ids up to drawn count as handed out and a fresh
    // one must lie above them.
    QVERIFY2(id > drawn, qPrintable(QString::number(id)));

    TEdiTedFrm article(f.db());
    // Without an item the sheet belongs to the article itself and can be edited, unlike the same
    // values seen through the linked item 11.
    article.LadeDaten(0, 70, 5);
    QVERIFY(edit(article, 1, "7,5"));
    QVERIFY(article.Speichern());
    // A step of 0 reads the generator without drawing, so equality means that the stored id was
    // the last one drawn.
    QCOMPARE(f.db().value("select Ard_Id from ArdDaten where Ard_ArtId = ? and Ard_TedId = ?", {70, 101}).toInt(),
             f.db().value("select gen_id(GEN_ARD_ID, 0) from rdb$database").toInt());
}

void TestTechData::valuesAreStoredAsTyped_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("quote") << "5' 3\"";
    // Pasted into the SQL text, this would close the literal and add a delete; as a parameter it
    // is stored like other text.
    QTest::newRow("statement in a value") << "x'); delete from AgtDaten where ('1'='1";
    QTest::newRow("umlaut and euro") << "Größe 12 €";
    QTest::newRow("emptied") << "";
    QTest::newRow("as long as the column") << QString(80, u'W');
}

void TestTechData::valuesAreStoredAsTyped()
{
    QFETCH(QString, value);
    TedFixture f;
    TEdiTedFrm frame(f.db());
    frame.LadeDaten(10, 0, 5);
    QVERIFY(edit(frame, 1, value)); // updates the stored "5,5"
    // In the emptied case row 4 gets a 1, so it still produces an insert and the count of two
    // below holds for each row of the table.
    QVERIFY(edit(frame, 4, value.isEmpty() ? "1" : value));
    QStringList texts;
    // The result is checked only after the observer is removed, because a failing QVERIFY would
    // return with the observer still referring to the local list.
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) { texts << sql; });
    const bool saved = frame.Speichern();
    Db::setStatementObserver({});
    QVERIFY(saved);
    // The value may travel only as a parameter. The emptied one is left out because an empty text
    // is contained in every string.
    for (const QString &sql : texts)
        QVERIFY2(value.isEmpty() || !sql.contains(value), qPrintable(sql));
    const QVariant stored =
        f.db().value("select Agt_TechDat from AgtDaten where Agt_AgrId = ? and Agt_TedId = ?", {10, 101});
    QVERIFY(!stored.isNull()); // an emptied value is an empty text
    QCOMPARE(stored.toString(), value);
    QCOMPARE(f.db().value("select count(*) from AgtDaten").toInt(), 2);
}

void TestTechData::saveIsOneTransaction()
{
    TedFixture f;
    MessageRecorder messages;
    TEdiTedFrm frame(f.db());
    frame.LadeDaten(10, 0, 5);
    QVERIFY(edit(frame, 1, "6,0"));  // the stored value, written first
    QVERIFY(edit(frame, 4, "1450")); // a new one, which another user stored meanwhile
    // Stored after LadeDaten, so the frame still takes "Drehzahl" for a value without a row.
    f.db().exec("insert into AgtDaten (Agt_Id, Agt_AgrId, Agt_TedId, Agt_TechDat) values (?, ?, ?, ?)",
                {8, 10, 102, "1480"});
    QVERIFY(!frame.Speichern());
    QCOMPARE(messages.texts().size(), 1);
    // The message names the row that failed, not "Leistung", which was written before it.
    QVERIFY(messages.texts().first().contains("Drehzahl"));
    // Nothing of the save is stored, the other user's value stays, the edits stay pending.
    QCOMPARE(f.stored(10, 101), QStringLiteral("5,5"));
    QCOMPARE(f.db().value("select count(*) from AgtDaten").toInt(), 2);
    QVERIFY(frame.TedModi());

    // A stored value that another user changed meanwhile is not overwritten either.
    TEdiTedFrm again(f.db());
    again.LadeDaten(10, 0, 5);
    QVERIFY(edit(again, 1, "6,0"));
    // The row keeps its id 7 but no longer holds the loaded "5,5". Finding it by id is therefore
    // not enough: the save also has to notice the changed text.
    f.db().exec("update AgtDaten set Agt_TechDat = ? where Agt_Id = ?", {"5,7", 7});
    QVERIFY(!again.Speichern());
    QCOMPARE(f.stored(10, 101), QStringLiteral("5,7"));
}

void TestTechData::hostTransactionRolledBackKeepsEdits()
{
    TedFixture f;
    TEdiTedFrm frame(f.db());
    frame.LadeDaten(10, 0, 5);
    QVERIFY(edit(frame, 4, "1450"));
    // This overload writes within the caller's transaction and leaves the edits pending, since
    // only the caller learns whether the transaction commits.
    QVERIFY_THROWS_EXCEPTION(DbError, f.db().transaction([&](Tx &tx) {
        frame.Speichern(tx);
        throw DbError("another part of the save failed");
    }));
    QCOMPARE(f.db().value("select count(*) from AgtDaten").toInt(), 1);
    QVERIFY(frame.TedModi());

    // The order callers have to keep: markSaved comes after the transaction has returned. Called
    // inside it, a later rollback would lose track of the edits.
    const TedSaved saved = f.db().transaction([&](Tx &tx) { return frame.Speichern(tx); });
    frame.markSaved(saved);
    QVERIFY(!frame.TedModi());
    QCOMPARE(f.stored(10, 102), QStringLiteral("1450"));
}

void TestTechData::typeChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("modified");
    QTest::newRow("unchanged") << "" << false;
    // Moves "Drehzahl" from position 4 to 3; the set of entries stays the same, yet this counts as
    // a change.
    QTest::newRow("item moved to another position")
        << "update AtlDaten set Atl_GPos = 3 where Atl_Id = 3" << true;
    // Lists entry 102 a second time, at position 6, so comparing only which entries occur would
    // miss it.
    QTest::newRow("item added") << "insert into AtlDaten (Atl_Id, Atl_AtpId, Atl_TedId, Atl_GPos) values (9, 5, 102, 6)"
                                << true;
    QTest::newRow("item removed") << "delete from AtlDaten where Atl_Id = 2" << true;
}

void TestTechData::typeChange()
{
    QFETCH(QString, change);
    TedFixture f;
    TEdiTedFrm frame(f.db());
    frame.LadeDaten(10, 0, 5);
    // Made behind the loaded frame: AtpMod has to compare the type's present lines with those that
    // LadeDaten found.
    if (!change.isEmpty())
        f.db().exec(change);
    QTEST(frame.AtpMod(5), "modified");
}

void TestTechData::exportToChosenFile()
{
    TedFixture f;
    f.db().exec("update TedDaten set Ted_Bezeichnung = ? where Ted_Id = ?", {"Förderhöhe", 102});
    QTemporaryDir dir;
    TEdiTedFrm frame(f.db());
    frame.LadeDaten(10, 0, 5);
    // Not saved before the export, so the file must take what the grid shows rather than what the
    // table holds.
    QVERIFY(edit(frame, 4, "32 m €"));
    QCOMPARE(frame.exportAction()->text(), QStringLiteral("Technische Daten in Textdatei exportieren …"));
    QVERIFY(frame.grid()->actions().contains(frame.exportAction()));

    SaveFileRequest asked;
    const QString target = dir.filePath("Technik.txt");
    QString answer;
    // Returns whatever answer holds at the time of the call, so the same chooser first cancels and
    // later names the target. It refers to locals, hence the return to the previous chooser before
    // the checks.
    const auto previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &request) {
        asked = request;
        return answer;
    });
    QVERIFY(!frame.exportieren()); // cancelled: no file
    QCOMPARE(asked.fileName, QStringLiteral("Input.txt"));
    answer = target;
    frame.exportAction()->trigger();
    setSaveFileChooser(previous);

    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One line per grid row with name, colon, two spaces and value; units are left out, blank
    // positions still get a line, and a fixed line closes the file. The bytes are Windows-1252,
    // where ö is F6 and the euro sign 80.
    const QByteArray expected = QByteArray("Antrieb:  \r\n") + "   Leistung:  5,5\r\n" + ":  \r\n" + ":  \r\n"
                                + "   F\xF6rderh\xF6he:  32 m \x80\r\n" + "Homepage Corvane: www.corvane.de\r\n";
    QCOMPARE(file.readAll(), expected);
}

void TestTechData::exportFailureIsReported()
{
    TedFixture f;
    MessageRecorder messages;
    QTemporaryDir dir;
    TEdiTedFrm frame(f.db());
    frame.LadeDaten(10, 0, 5);
    // The folder "fehlt" is not created, so the file cannot be opened for writing.
    const QString target = dir.filePath("fehlt/Input.txt");
    const auto previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return target; });
    QVERIFY(!frame.exportieren());
    setSaveFileChooser(previous);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().first().contains("Input.txt"));
}

// Under the root "Gesamtanlage" (1): the building 20 (structure level 1) with the pump 21
// (department 3, long MSR number "HALLE-P1"), the floor 22 (level 2), an item without
// description 23 and the fan 24 (department 4, machine number "M-24").
class PickerFixture
{
public:
    PickerFixture()
    {
        Db &db = t.db();
        // The last column is the structure level; null makes this an ordinary type, while the two
        // types below have levels 1 and 2.
        db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon, Atp_Ebene) values (?, ?, ?, ?)",
                {1, "Pumpe", 3, QVariant()});
        db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon, Atp_Ebene) values (?, ?, ?, ?)",
                {2, "Gebäude", 5, 1});
        db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon, Atp_Ebene) values (?, ?, ?, ?)",
                {3, "Etage", 6, 2});
        db.exec("insert into GrpDaten (Grp_Id, Grp_Name) values (?, ?)", {3, "Technik"});
        // Values in the order of the insert below: id, parent, description, BenAdr, machine
        // number, type, department. Items 20 and 22 belong to no department, and 24 has no type.
        const QList<QVariantList> items{{20, 1, "Halle", "H", QVariant(), 2, QVariant()},
                                        {21, 20, "Pumpe", "P1", "M-21", 1, 3},
                                        {22, 20, "Etage 1", "E1", QVariant(), 3, QVariant()},
                                        {23, 20, "", "X", QVariant(), 1, 3},
                                        {24, 1, "Lüfter", "L1", "M-24", QVariant(), 4}};
        for (const QVariantList &item : items)
            db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr, Agr_MaschNr, "
                    "Agr_AtpId, Agr_GrpId) values (?, ?, ?, ?, ?, ?, ?)",
                    item);
        // Keyed by the item's id. Only item 21 gets a long number, so the others show what happens
        // without one.
        db.exec("insert into LbnDaten (Lbn_Id, Lbn_Bezeichnung) values (?, ?)", {21, "HALLE-P1"});
    }
    Db &db() { return t.db(); }

private:
    TestDatabase t;
};

// Keeps the rows' order from top to bottom, so comparing the result checks the sorting as well.
QStringList column(const ListGrid *grid, int c)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << grid->text(row, c);
    return texts;
}

class TestAgrAus : public QObject
{
    Q_OBJECT

private slots:
    void shows_data();
    void shows();
    void memory_data();
    void memory();
    void listAndCaption();
    void longMsrNumbers();
    void filtersStayWithTheirColumns();
    void department();
    void choosing();
};

void TestAgrAus::shows_data()
{
    QTest::addColumn<bool>("hideLevels");
    QTest::addColumn<bool>("onlyDepartment");
    QTest::addColumn<QList<int>>("expected");
    // Of the six items, 20 and 22 drop out as structure levels and 23 for lack of a description.
    QTest::newRow("default: no structure levels") << true << false << QList<int>{1, 21, 24};
    // Showing the levels does not add them to the list but replaces it: the ordinary items go, and
    // so does the floor 22 on level 2.
    QTest::newRow("levels shown: level 1 only") << false << false << QList<int>{20};
    // Item 23 is in department 3 too, but still has no description.
    QTest::newRow("department 3") << true << true << QList<int>{21};
}

void TestAgrAus::shows()
{
    QFETCH(bool, hideLevels);
    QFETCH(bool, onlyDepartment);
    QFETCH(QList<int>, expected);
    PickerFixture f;
    QList<int> shown;
    for (const AgrAusItem &item : readAgrAusItems(f.db(), false))
        if (agrAusShows(item, {hideLevels, onlyDepartment, 3, false}))
            shown << item.agrId;
    // The test is about which items pass, not about the order in which they are read.
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, expected);
}

void TestAgrAus::memory_data()
{
    // No value stands for a missing file, an empty list for a file without lines.
    QTest::addColumn<std::optional<QStringList>>("lines");
    QTest::addColumn<bool>("maschNr");
    QTest::newRow("missing") << std::optional<QStringList>() << false;
    QTest::newRow("JA") << std::optional<QStringList>(QStringList{"JA"}) << true;
    QTest::newRow("NEIN") << std::optional<QStringList>(QStringList{"NEIN"}) << false;
    QTest::newRow("empty") << std::optional<QStringList>(QStringList{}) << false;
    // A first line that merely begins with "ja" does not count, and neither does a "JA" in the
    // second line.
    QTest::newRow("something else") << std::optional<QStringList>(QStringList{"ja bitte", "JA"}) << false;
}

void TestAgrAus::memory()
{
    QFETCH(std::optional<QStringList>, lines);
    QTEST(agrAusMaschNr(lines), "maschNr");
}

void TestAgrAus::listAndCaption()
{
    PickerFixture f;
    QTemporaryDir root;
    const ProfileFile memory(root.path(), "4711", AgrAusFilFile);
    // A damaged memory file is not read: the list starts as on a first use.
    QVERIFY(memory.write({"JA", QString(SettingsFileLimits.maxLineLength + 1, u'J')}));
    TAgrAusDlg picker(f.db(), -1, memory);
    // The first line is a valid "JA", but the second is one character over the limit, which
    // discards the file as a whole.
    QVERIFY(!picker.maschNr()->isChecked());
    ListGrid *grid = picker.grid();
    QCOMPARE(grid->headerText(0, 1), QStringLiteral(" Übergeortnetes Aggregat"));
    // The first row is the root, which has no parent and shows a fixed text in its place.
    QCOMPARE(column(grid, 1), QStringList({"*kein Aggregat", "Gesamtanlage", "Halle"}));
    QCOMPARE(column(grid, 2), QStringList({"Gesamtanlage", "Lüfter", "Pumpe"}));
    QCOMPARE(column(grid, 3), QStringList({"", "L1", "P1"}));
    QCOMPARE(grid->value(2, 0).toInt(), 3); // the type's icon
    // Shown against read, the skipped items included.
    QCOMPARE(picker.windowTitle(), QStringLiteral("Aggregat auswählen.... 3 von 6 Datensätze sind geladen"));
    // Filters count from 0, but grid column 0 holds the icon, so filter 1 belongs to column 2, the
    // description. Case is ignored.
    picker.filterEdit(1)->setText("pUM");
    QCOMPARE(picker.windowTitle(), QStringLiteral("Aggregat auswählen.... 1 von 6 Datensätze sind geladen"));

    // The filter stays in force: only "Halle" would be listed now, and "pUM" does not match it
    // until the field is cleared.
    picker.strukturAusblenden()->setChecked(false);
    QCOMPARE(column(grid, 2), QStringList());
    picker.filterEdit(1)->clear();
    QCOMPARE(column(grid, 2), QStringList({"Halle"}));
}

void TestAgrAus::longMsrNumbers()
{
    PickerFixture f;
    QMap<int, QString> msr;
    // The flag chooses the source of msr: true takes the long number from LbnDaten, false the
    // short one of the item.
    for (const AgrAusItem &item : readAgrAusItems(f.db(), true))
        msr.insert(item.agrId, item.msr);
    QCOMPARE(msr.value(21), QStringLiteral("HALLE-P1"));
    QCOMPARE(msr.value(24), QString()); // no long number built yet
    // Inserting under an existing key replaces the value, so the map now holds the short numbers.
    for (const AgrAusItem &item : readAgrAusItems(f.db(), false))
        msr.insert(item.agrId, item.msr);
    QCOMPARE(msr.value(21), QStringLiteral("P1"));
}

void TestAgrAus::filtersStayWithTheirColumns()
{
    PickerFixture f;
    QTemporaryDir root;
    const ProfileFile memory(root.path(), "4711", AgrAusFilFile);
    {
        TAgrAusDlg picker(f.db(), -1, memory);
        picker.filterEdit(0)->setText("Halle");
        picker.filterEdit(1)->setText("pum");
        picker.filterEdit(2)->setText("P");
        // The parent column goes, description and MSR number move one place to the left, and the
        // machine number takes the last place. The filter texts have to move along, from fields 1
        // and 2 to 0 and 1.
        picker.maschNr()->setChecked(true);
        QCOMPARE(picker.grid()->headerText(0, 3), QStringLiteral(" Maschinennummer"));
        QCOMPARE(picker.filterEdit(0)->text(), QStringLiteral("pum"));
        QCOMPARE(picker.filterEdit(1)->text(), QStringLiteral("P"));
        QCOMPARE(picker.filterEdit(2)->text(), QString()); // the new column starts unfiltered
        QCOMPARE(column(picker.grid(), 3), QStringList({"M-21"}));
        // The parent column returns with an empty field: its "Halle" was given up when the column
        // went.
        picker.maschNr()->setChecked(false);
        QCOMPARE(picker.filterEdit(0)->text(), QString());
        QCOMPARE(picker.filterEdit(1)->text(), QStringLiteral("pum"));
        QCOMPARE(picker.filterEdit(2)->text(), QStringLiteral("P"));
        picker.maschNr()->setChecked(true);
        // The choice is remembered even when the picker is cancelled. The block ends here so that
        // the picker is gone before the file is read.
        picker.reject();
    }
    QCOMPARE(memory.read(), std::optional<QStringList>(QStringList{"JA"}));
    // Only the machine-number choice is remembered: the filters start empty.
    TAgrAusDlg again(f.db(), -1, memory);
    QVERIFY(again.maschNr()->isChecked());
    for (int i = 0; i < 3; ++i)
        QVERIFY(again.filterEdit(i)->text().isEmpty());
    QCOMPARE(again.grid()->rowCount(), 3);
}

void TestAgrAus::department()
{
    PickerFixture f;
    QTemporaryDir root;
    const ProfileFile memory(root.path(), "4711", AgrAusFilFile);
    // Department -1 means none, so there is nothing to restrict the list to and the box is
    // disabled.
    TAgrAusDlg none(f.db(), -1, memory);
    QVERIFY(!none.nurAbteilung()->isEnabled());
    TAgrAusDlg technik(f.db(), 3, memory);
    QVERIFY(technik.nurAbteilung()->isEnabled());
    QCOMPARE(technik.nurAbteilung()->text(), QStringLiteral("Nur Objekte der Abteilung \"Technik\" laden"));
    technik.nurAbteilung()->setChecked(true);
    QCOMPARE(column(technik.grid(), 2), QStringList({"Pumpe"}));
}

void TestAgrAus::choosing()
{
    PickerFixture f;
    QTemporaryDir root;
    const ProfileFile memory(root.path(), "4711", AgrAusFilFile);
    TAgrAusDlg picker(f.db(), -1, memory);
    // The rows are "Gesamtanlage", "Lüfter" and "Pumpe", so row 2 is item 21.
    picker.choose(2);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.AgrId(), 21);
    QCOMPARE(picker.AgrBez(), QStringLiteral("Pumpe"));

    TAgrAusDlg empty(f.db(), -1, memory);
    // Accepts the dialog with item 0, so choosing no item differs from cancelling by the result,
    // not by the id.
    empty.choose(-1); // the header or below the last row
    QCOMPARE(empty.result(), int(QDialog::Accepted));
    QCOMPARE(empty.AgrId(), 0);
    QVERIFY(empty.AgrBez().isEmpty());
}

// The profile file holds one code per line, mostly for things switched off: 0 to 6 are tabs, 10 to
// 17 columns, 20 to 23 display options. Code 24 works the other way round and switches the
// one-page editor on, so a file without codes gives the defaults.
class TestRegisteransicht : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void columnWidths_data();
    void columnWidths();
    void damagedFileShowsEverything();
    void dialogShowsAndSavesTheFile();
    void okNeedsATabAndAColumn_data();
    void okNeedsATabAndAColumn();
};

void TestRegisteransicht::parse_data()
{
    QTest::addColumn<std::optional<QStringList>>("file");
    QTest::addColumn<QList<bool>>("tabs");
    QTest::addColumn<QList<bool>>("display"); // word wrap, feedback, horizontal, vertical, one-page editor
    QTest::addColumn<QStringList>("saved");
    const QList<bool> allTabs(7, true);
    const QList<bool> defaults{true, true, true, true, false};
    QTest::newRow("missing") << std::optional<QStringList>() << allTabs << defaults << QStringList();
    QTest::newRow("tasks tab hidden") << std::optional<QStringList>(QStringList{"3"})
                                      << QList<bool>{true, true, true, false, true, true, true} << defaults
                                      << QStringList{"3"};
    // 20 turns word wrap off, 22 the horizontal lines, and 24 turns the one-page editor on. Saving
    // puts the codes in ascending order.
    QTest::newRow("display codes") << std::optional<QStringList>(QStringList{"24", "20", "22"}) << allTabs
                                   << QList<bool>{false, true, false, true, true} << QStringList{"20", "22", "24"};
    // 7, 9, 18 and 25 lie just outside the valid ranges and are dropped like the negative number
    // and the text; " 6 " counts once its spaces are removed.
    QTest::newRow("unknown codes ignored and dropped")
        << std::optional<QStringList>(QStringList{"7", "99", "-1", "x", "", " 6 ", "9", "18", "25", "23"})
        << QList<bool>{true, true, true, true, true, true, false} << QList<bool>{true, true, true, false, false}
        << QStringList{"6", "23"};
}

void TestRegisteransicht::parse()
{
    QFETCH(std::optional<QStringList>, file);
    QFETCH(QList<bool>, tabs);
    QFETCH(QList<bool>, display);
    const Registeransicht view = Registeransicht::parse(file);
    for (int tab = 0; tab < 7; ++tab)
        QCOMPARE(view.tabVisible(tab), tabs[tab]);
    QCOMPARE(QList<bool>({view.wordWrap(), view.feedbackText(), view.horizontalLines(), view.verticalLines(),
                          view.einseitigerEditor()}),
             display);
    QTEST(view.lines(), "saved");
}

void TestRegisteransicht::columnWidths_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QList<int>>("widths"); // columns 1 to 11
    // Code 10 hides column 1, code 11 column 2 and so on up to 17 for column 8, by setting the
    // width to 0. Columns 9 to 11 are 0 wide even without a code.
    QTest::newRow("missing") << QStringList() << QList<int>{60, 80, 80, 80, 80, 80, 360, 120, 0, 0, 0};
    QTest::newRow("status and text hidden") << QStringList{"10", "16"}
                                            << QList<int>{0, 80, 80, 80, 80, 80, 0, 120, 0, 0, 0};
    QTest::newRow("all hidden") << QStringList{"10", "11", "12", "13", "14", "15", "16", "17"} << QList<int>(11, 0);
}

void TestRegisteransicht::columnWidths()
{
    QFETCH(QStringList, file);
    QFETCH(QList<int>, widths);
    const Registeransicht view = Registeransicht::parse(file);
    for (int column = 1; column <= 11; ++column)
        QCOMPARE(view.lebColumnWidth(column), widths[column - 1]);
}

void TestRegisteransicht::damagedFileShowsEverything()
{
    QTemporaryDir root;
    const ProfileFile file(root.path(), "4711", AggrTabFile);
    QFile damaged(file.path());
    // The file is written past ProfileFile here, so its folder has to be made by hand.
    QVERIFY(QDir().mkpath(QFileInfo(file.path()).absolutePath()));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The length is given because the text contains a zero byte, at which QByteArray would
    // otherwise stop.
    damaged.write(QByteArray("3\r\n5\0\r\n", 7));
    damaged.close();
    const Registeransicht view = AnsichtLaden(file);
    // Not even the valid 3 of the first line is used: a damaged file counts as no file.
    QVERIFY(view.codes.isEmpty());
}

void TestRegisteransicht::dialogShowsAndSavesTheFile()
{
    QTemporaryDir root;
    const ProfileFile file(root.path(), "4711", AggrTabFile);
    QVERIFY(file.write({"3", "42", "16", "24"}));
    TAgrTabDlg dialog(file);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Registeransicht anpassen"));
    // A ticked box means shown, so the boxes are the reverse of the codes in the file.
    QVERIFY(!dialog.box(3)->isChecked());
    QCOMPARE(dialog.box(3)->text(), QStringLiteral("Wartungen"));
    QVERIFY(dialog.box(4)->isChecked() && dialog.box(4)->isEnabled());
    QVERIFY(!dialog.box(16)->isChecked());
    QVERIFY(dialog.onePageEditor()->isChecked());
    QVERIFY(dialog.ok()->isEnabled());

    dialog.box(3)->setChecked(true);
    dialog.box(1)->setChecked(false);
    dialog.box(22)->setChecked(false);
    dialog.tabbedEditor()->setChecked(true);
    dialog.ok()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // 3 and 24 are gone, 1 and 22 have been added, 16 is carried over from the file, and the
    // unknown 42 is dropped.
    QCOMPARE(file.read(), std::optional<QStringList>(QStringList{"1", "16", "22"}));
}

// OK needs at least one ticked box among the tabs 0 to 6 and one among the columns 10 to 17; the
// display options 20 to 23 have no say.
void TestRegisteransicht::okNeedsATabAndAColumn_data()
{
    QTest::addColumn<QList<int>>("unchecked");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all tabs off") << QList<int>{0, 1, 2, 3, 4, 5, 6} << false;
    QTest::newRow("all columns off") << QList<int>{10, 11, 12, 13, 14, 15, 16, 17} << false;
    QTest::newRow("one tab left") << QList<int>{0, 1, 2, 3, 4, 6} << true;
    QTest::newRow("display off does not matter") << QList<int>{20, 21, 22, 23} << true;
}

void TestRegisteransicht::okNeedsATabAndAColumn()
{
    QFETCH(QList<int>, unchecked);
    QTemporaryDir root;
    TAgrTabDlg dialog(ProfileFile(root.path(), "4711", AggrTabFile));
    // No file exists, so the tab and column boxes start ticked and the row's list alone decides
    // what is off.
    for (int code : unchecked)
        dialog.box(code)->setChecked(false);
    QTEST(dialog.ok()->isEnabled(), "enabled");
}

VEXA_TEST_MAIN(TestTechData, TestAgrAus, TestRegisteransicht)

#include "tst_equipment_views.moc"
