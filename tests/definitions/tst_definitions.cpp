/*
 * Tests the definitions data (types, master lists, technical items and task templates) at three
 * levels: the rule classes alone, the printed pages, and the dialog driven by keys and mouse. A
 * test that needs data builds a DefFixture, fills tables by plain SQL, acts through the class or
 * window under test, and mostly reads the tables back to see what was really stored. The fixture
 * points the program's global pointers at its own members, so it has to exist before a window
 * opens and must outlive it. Rows go in before the window or printout reads them, and an answer is
 * set before the action that asks.
 */
#include "AllRights.h"
#include "CachedDataset.h"
#include "DBVexaProf.h"
#include "DefDatDialog.h"
#include "DefDrucken.h"
#include "DefLists.h"
#include "DmDefDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "EdiWaaFrame.h"
#include "FieldChecks.h"
#include "GridTyping.h"
#include "ListGrid.h"
#include "LogoDialog.h"
#include "MessDefText.h"
#include "ModalDialogs.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "PageChecks.h"
#include "PrintForms.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "SaveDialog.h"
#include "StoredTests.h"
#include "TedCopDialog.h"
#include "TemplateRules.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TypeLines.h"
#include "TypeOperations.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QComboBox>
#include <climits>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// A private database with the data modules the definitions use, every right, automatic
// saving off and a recorder in place of the message box; the globals are put back afterwards.
class DefFixture
{
public:
    // Members are initialised in the order they are declared, not in the order written here:
    // testDb first, then dm from its settings, then the three modules on dm's connection. Moving a
    // declaration in the class would hand out a connection that does not exist yet. AutoSichern is
    // saved in this list, before the body changes it.
    DefFixture()
        : dm(std::make_unique<TDM1>(testDb.settings())), mab(dm->db()), def(dm->db()), wat(dm->db()), m_autoSichern(AutoSichern)
    {
        // The globals point into this object, so only one fixture may be alive at a time. A second
        // one would take them over and leave them null when it went.
        DM1 = dm.get();
        DBMab = &mab;
        DBDef = &def;
        DBWat = &wat;
        AutoSichern = false;
        // A request left from an earlier test would otherwise be carried out by the first
        // FormActivate in open() and select a node the test does not expect.
        GotoDefModus = GotoDefId = 0;
    }
    // The body runs while the members still exist, so the globals are null before anything they
    // pointed to is destroyed. After that the members go in reverse order, the data modules before
    // dm with its connection and dm before the test database. The pointers end as null;
    // AutoSichern gets back the value it had.
    ~DefFixture()
    {
        DM1 = nullptr;
        DBMab = nullptr;
        DBDef = nullptr;
        DBWat = nullptr;
        AutoSichern = m_autoSichern;
        GotoDefModus = GotoDefId = 0;
    }
    // A copy would clear the globals when it was destroyed, while the first fixture was still in
    // use.
    DefFixture(const DefFixture &) = delete;
    DefFixture &operator=(const DefFixture &) = delete;

    Db &db() { return dm->db(); }

    // Adds a type under an id from ATP_NEU and returns that id. Without an icon the empty QVariant
    // is bound, so Atp_Icon is stored as NULL.
    int type(const QString &name, const QVariant &icon = {})
    {
        const int id = db().newId("ATP_NEU").value("Id").toInt();
        db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (?, ?, ?)", {id, name, icon});
        return id;
    }
    // Adds a technical item. Ted_Grp false marks it as an item and not a group; group is the id of
    // the owning group, and 0 means it belongs to none. The unit "TITEL" makes the item a title
    // line in a type's technical data.
    int item(const QString &name, const QString &unit = {}, int group = 0)
    {
        const int id = db().newId("TED_NEU").value("Id").toInt();
        db().exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_Einheit, Ted_GrpId, Ted_Grp) "
                  "values (?, ?, ?, ?, ?)",
                  {id, name, unit, group, false});
        return id;
    }
    // Groups lie in the same table as the items and take their ids from the same procedure; only
    // Ted_Grp true tells them apart. The id returned can be handed to item() as its group.
    int group(const QString &name)
    {
        const int id = db().newId("TED_NEU").value("Id").toInt();
        db().exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_Einheit, Ted_Grp) values (?, ?, 'TITEL', ?)",
                  {id, name, true});
        return id;
    }
    // Assigns an item to a type at place pos, counted from 0. The places need not follow each
    // other: a number left out stands for a blank line, which the tests on gaps rely on.
    void line(int atpId, int tedId, int pos)
    {
        db().exec("insert into AtlDaten (Atl_Id, Atl_AtpId, Atl_TedId, Atl_GPos) values (?, ?, ?, ?)",
                  {db().call("ATL_NEU").value("ID"), atpId, tedId, pos});
    }
    // Adds a piece of equipment with one further column set, mostly to make a type or unit count
    // as in use. A column name cannot be a bound parameter, so it is joined into the SQL and must
    // be a literal column of AgrDaten. The value is bound, and an empty QVariant stores NULL.
    int equipment(const QString &column, const QVariant &value)
    {
        const int id = db().newId("AGR_NEU").value("Id").toInt();
        db().exec("insert into AgrDaten (Agr_Id, Agr_Bezeichnung, " + column + ") values (?, ?, ?)",
                  {id, "Anlage", value});
        return id;
    }
    int count(const QString &sql, const QVariantList &params = {}) { return db().value(sql, params).toInt(); }
    // Every delete of AtpDaten is refused by the database.
    void refuseTypeDeletes()
    {
        db().exec("create exception E_TEST_REFUSED 'refused'");
        // The exception has to be created before the trigger that names it. Raised before the
        // delete, it makes the statement fail with a database error, so the caller sees a DbError
        // and not a plain "not allowed".
        db().exec("create trigger ATP_TEST_BD for AtpDaten before delete as begin exception E_TEST_REFUSED; end");
    }

    // The order of these members is the order in which they are built: each one from dm to wat
    // needs the one before it or dm's connection.
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    TDBMab mab;
    TDBDef def;
    TDBWat wat;
    // Keeps each message shown, for comparison with the catalogue texts. The questions D-5 and D-9
    // come back as Yes where a test sets nothing; another answer is set with answerWith before the
    // action that asks.
    MessageRecorder messages;

private:
    AllRights m_rights;
    bool m_autoSichern;
};

} // namespace

// ---- rules ---------------------------------------------------------------------------------

class TestDefRules : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void copyName_data();
    void copyName();
    void copyTakesIconAndLinesWithIdsFromTheirProcedure();
    void namesWithQuotesAreValues();
    void typeWithOnlyItsLinesIsDeletedWithThem();
    void failedTypeDeleteKeepsItsLines();
    void typeThatCameIntoUseIsNotDeleted();
    void onlyChangedRowsAreWritten();
    void newRowTakesItsNewId();
    void counterUnitInUse();
    void deleteTestsReadOkOne();
    void rowThatCameIntoUseIsNotDeleted();
    void typeLinesKeepGaps();
    void typeLinesSaveInOneTransaction();
    void intervalBoxes_data();
    void intervalBoxes();
    void nextAfterDelete_data();
    void nextAfterDelete();
    void templateGoesWithItsInstructions();
};

// The texts are compared letter by letter, spelling included. D-6 has a place for the first insert
// only, so "nicht" leaves no trace in the result, and a number without a text gives an empty
// string.
void TestDefRules::catalogue()
{
    QCOMPARE(MessDefText(1), QString("(Meldung D-1) Ein Aggregatetyp mit dieser Bezeichnung besteht bereits!"));
    QCOMPARE(MessDefText(6, "LAGERORT X", "nicht"),
             QString("(Meldung D-6) Soll die <LAGERORT X> wirklich unwiederruflich gelöscht werden ?"));
    QCOMPARE(MessDefText(2), QString());
}

void TestDefRules::copyName_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    // The first copy carries no number and the second carries 1, so the number is always one less
    // than the count of copies.
    QTest::newRow("first copy") << "Pumpe" << QStringList{} << "Kopie von Pumpe";
    QTest::newRow("second copy") << "Pumpe" << QStringList{"Kopie von Pumpe"} << "Kopie 1 von Pumpe";
    QTest::newRow("third copy") << "Pumpe" << QStringList{"Kopie von Pumpe", "Kopie 1 von Pumpe"}
                                << "Kopie 2 von Pumpe";
    const QString long25 = "Lüftungsgerät Dachzentral"; // 25 characters
    // "Kopie von " has 10 characters, so the name would have 35; the cut to 30 drops the last five
    // and leaves "Kopie von Lüftungsgerät Dachze".
    QTest::newRow("cut to 30") << long25 << QStringList{} << ("Kopie von " + long25).left(30);
    // The name already taken is the cut one, so the search must compare after cutting. The number
    // stands near the front and survives the cut: 12 + 25 = 37 characters lose seven and become
    // "Kopie 1 von Lüftungsgerät Dach".
    QTest::newRow("cut, then numbered") << long25 << QStringList{("Kopie von " + long25).left(30)}
                                        << ("Kopie 1 von " + long25).left(30);
}

void TestDefRules::copyName()
{
    QFETCH(QString, source);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    // The lambda takes the place of the lookup in the database: copyName offers it one candidate
    // after another and returns the first it does not report as taken.
    const QString name = TypeOperations::copyName(source, [&](const QString &n) { return taken.contains(n); });
    QCOMPARE(name, expected);
    QVERIFY(name.size() <= TypeOperations::NameLength);
}

// Copies one type twice, so that the second copy has to find a new name and new line ids while the
// first is already stored. Both must carry the icon and the same items at the same places.
void TestDefRules::copyTakesIconAndLinesWithIdsFromTheirProcedure()
{
    DefFixture f;
    const int source = f.type("Pumpe", 7);
    const int a = f.item("Förderhöhe", "m"), b = f.item("Leistung", "kW");
    f.line(source, a, 0);
    // Place 1 is left out on purpose: a copy that numbered its lines afresh would put this one at
    // 1 and not at 2.
    f.line(source, b, 2);
    // A line stored with an id of its own lies ahead of the generator: "highest id + 1" and
    // the generator give different ids.
    f.db().exec("insert into AtlDaten (Atl_Id, Atl_AtpId, Atl_TedId, Atl_GPos) values (900, -99, ?, 0)", {a});
    // With the line stored under 900, "highest id + 1" would start at 901, far below 5000. The
    // check for ids of at least 5000 therefore tells the two ways of numbering apart without
    // depending on the exact first value.
    f.db().exec("alter sequence GEN_ATL_ID restart with 5000");

    TypeOperations ops(f.db());
    const auto first = ops.copyType(source);
    const auto second = ops.copyType(source);
    QCOMPARE(first.name, QString("Kopie von Pumpe"));
    QCOMPARE(second.name, QString("Kopie 1 von Pumpe"));
    for (const auto &copy : {first, second}) {
        QCOMPARE(f.db().value("select Atp_Icon from AtpDaten where Atp_Id = ?", {copy.atpId}).toInt(), 7);
        const DbRows lines =
            f.db().rows("select Atl_Id, Atl_TedId, Atl_GPos from AtlDaten where Atl_AtpId = ? order by Atl_GPos",
                        {copy.atpId});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].at(1).toInt(), a);
        QCOMPARE(lines[0].at(2).toInt(), 0);
        QCOMPARE(lines[1].at(1).toInt(), b);
        QCOMPARE(lines[1].at(2).toInt(), 2);
        for (const DbRow &l : lines)
            QVERIFY2(l.at(0).toInt() >= 5000, "line ids come from ATL_NEU");
    }
}

// An apostrophe ends a string in SQL, so a name joined into a statement would break it. The name
// goes through each path in turn: the name check, the copy, writing a list, loading a group and
// the list of move targets.
void TestDefRules::namesWithQuotesAreValues()
{
    DefFixture f;
    const int id = f.type("O'Neil");
    TypeOperations ops(f.db());
    // The second argument is the type to leave out of the search. With another id the stored row
    // counts as a clash; with the type's own id it does not, so a type can keep its name.
    QVERIFY(ops.nameTaken("O'Neil", id + 1));
    QVERIFY(!ops.nameTaken("O'Neil", id));
    QCOMPARE(ops.copyType(id).name, QString("Kopie von O'Neil"));

    QList<DefZeile> rows{DefZeile{}};
    rows[0].f1 = "O'Neil";
    // The code picks the table: 13 is PriDaten, 15 HrkDaten, 16 SrkDaten, 18 LaoDaten and 50
    // ZeiDaten, while 21 stands for the items of the group given as second argument. The row here
    // has no id, so write inserts it.
    QVERIFY(DefLists(f.db()).write(*defListe(18), 0, rows));
    QCOMPARE(f.count("select count(*) from LaoDaten where Lao_Bezeichnung = ?", {"O'Neil"}), 1);

    const int group = f.group("Gruppe O'Neil");
    f.item("Maß 'a'", "mm", group);
    QCOMPARE(DefLists(f.db()).load(*defListe(21), group).size(), 1);
    QCOMPARE(DefLists(f.db()).moveTargets(0).last().second, QString("Gruppe O'Neil"));
}

// A type's own lines do not count as use: deletableTypes still offers the type, and deleteType
// removes the lines along with it, leaving none behind without a type.
void TestDefRules::typeWithOnlyItsLinesIsDeletedWithThem()
{
    DefFixture f;
    const int type = f.type("Ventil");
    for (int pos = 0; pos < 3; ++pos)
        f.line(type, f.item("Item " + QString::number(pos)), pos);
    TypeOperations ops(f.db());
    QVERIFY(ops.deletableTypes({type}).contains(type));
    QVERIFY(ops.deleteType(type));
    QCOMPARE(f.count("select count(*) from AtpDaten where Atp_Id = ?", {type}), 0);
    QCOMPARE(f.count("select count(*) from AtlDaten where Atl_AtpId = ?", {type}), 0);
}

void TestDefRules::failedTypeDeleteKeepsItsLines()
{
    DefFixture f;
    const int type = f.type("Ventil");
    for (int pos = 0; pos < 3; ++pos)
        f.line(type, f.item("Item " + QString::number(pos)), pos);
    f.refuseTypeDeletes();
    // A refusal by the database comes out as an exception, whereas a type in use makes deleteType
    // return false. Callers have to handle both.
    QVERIFY_THROWS_EXCEPTION(DbError, TypeOperations(f.db()).deleteType(type));
    // A later, unrelated commit does not take the lines with it.
    f.db().exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (77, 'Keller')");
    QCOMPARE(f.count("select count(*) from AtlDaten where Atl_AtpId = ?", {type}), 3);
    QCOMPARE(f.count("select count(*) from AtpDaten where Atp_Id = ?", {type}), 1);
}

// The answer of deletableTypes is only as fresh as the moment it was read. deleteType has to test
// again, and when the type has come into use it returns false and leaves the lines alone as well.
void TestDefRules::typeThatCameIntoUseIsNotDeleted()
{
    DefFixture f;
    const int type = f.type("Ventil");
    f.line(type, f.item("Item"), 0);
    TypeOperations ops(f.db());
    // Shows that the type could be deleted before the other connection used it; otherwise the
    // refusal below would prove nothing about the second test.
    QVERIFY(ops.deletableTypes({type}).contains(type));
    auto other = f.testDb.connect(); // another workstation uses the type meanwhile
    other->exec("insert into AgrDaten (Agr_Id, Agr_Bezeichnung, Agr_AtpId) values (?, 'Ventil 1', ?)",
                {other->newId("AGR_NEU").value("Id"), type});
    QVERIFY(!ops.deleteType(type));
    QCOMPARE(f.count("select count(*) from AtlDaten where Atl_AtpId = ?", {type}), 1);
}

// Rows that did not change must not be written, so that saving a list touches nothing another user
// may be working on. Three rows are loaded, one is changed and an empty one added; the record
// versions show which rows were written.
void TestDefRules::onlyChangedRowsAreWritten()
{
    DefFixture f;
    for (int id : {1, 2, 3})
        f.db().exec("insert into PriDaten (Pri_Id, Pri_KZeichen, Pri_Bezeichnung) values (?, ?, ?)",
                    {id, QString(QChar('A' + id)), "Stufe " + QString::number(id)});
    // The rows went in by plain SQL past this dataset, so it is read again before the lists are
    // used.
    f.def.IBQPri.refresh();
    // rdb$record_version is Firebird's own value for the transaction that last wrote a row. An
    // equal value before and after means the row was not touched, even where an update would have
    // stored the same text.
    const auto versions = [&] {
        QHash<int, qint64> v;
        for (const DbRow &r : f.db().rows("select Pri_Id, rdb$record_version from PriDaten"))
            v.insert(r.at(0).toInt(), r.at(1).toLongLong());
        return v;
    };
    const QHash<int, qint64> before = versions();
    DefLists lists(f.db());
    QList<DefZeile> rows = lists.load(*defListe(13), 0);
    QCOMPARE(rows.size(), 3);
    rows[1].f1 = "X";
    rows << DefZeile{}; // an empty row without id is no change
    QVERIFY(lists.write(*defListe(13), 0, rows));
    const QHash<int, qint64> after = versions();
    QCOMPARE(f.db().value("select Pri_KZeichen from PriDaten where Pri_Id = 2").toString(), QString("X"));
    QCOMPARE(after[1], before[1]);
    QCOMPARE(after[3], before[3]);
    QVERIFY(after[2] != before[2]);
    QCOMPARE(f.count("select count(*) from PriDaten"), 3);
    // After a write the loaded value follows the stored one. If it kept the old text, the next
    // save would take the row for changed and write it again.
    QCOMPARE(rows[1].loaded1, QString("X"));
}

// write fills the ids of new rows into the list it is given, so the caller can go on with the same
// rows and a second save updates them. load returns no rows for an empty table; the blank row seen
// in the window is not part of its result.
void TestDefRules::newRowTakesItsNewId()
{
    DefFixture f;
    f.db().exec("alter sequence GEN_SRK_ID restart with 400");
    DefLists lists(f.db());
    QList<DefZeile> rows = lists.load(*defListe(16), 0);
    QVERIFY(rows.isEmpty());
    DefZeile z;
    z.f1 = "Verschleiss";
    rows << z;
    QVERIFY(lists.write(*defListe(16), 0, rows));
    // The sequence was set to 400, so an id from there on shows that the value came from the
    // generator and was handed back in the row.
    QVERIFY(rows[0].id.toInt() >= 400);
    QCOMPARE(f.db().value("select Srk_Bezeichnung from SrkDaten where Srk_Id = ?", {rows[0].id}).toString(),
             QString("Verschleiss"));

    const int group = f.group("Elektrik");
    QList<DefZeile> items{DefZeile{}};
    items[0].f1 = "Spannung";
    items[0].f2 = "V";
    // For the items of a group the second argument is also stored: a new item gets it as
    // Ted_GrpId.
    QVERIFY(lists.write(*defListe(21), group, items));
    QCOMPARE(f.db().value("select Ted_GrpId from TedDaten where Ted_Id = ?", {items[0].id}).toInt(), group);
}

// The unit of a counter is referred to from the equipment. Equipment uses unit 1, so that row is
// loaded as InUse and its delete is refused, while unit 2 can go.
void TestDefRules::counterUnitInUse()
{
    DefFixture f;
    f.db().exec("insert into ZeiDaten (Zei_Id, Zei_Bezeichnung) values (1, 'kWh')");
    f.db().exec("insert into ZeiDaten (Zei_Id, Zei_Bezeichnung) values (2, 'h')");
    f.equipment("Agr_ZEinheit", 1);
    DefLists lists(f.db());
    const QList<DefZeile> rows = lists.load(*defListe(50), 0);
    QCOMPARE(rows.size(), 2);
    // The rows come sorted by name, "h" before "kWh", so index 0 holds id 2 and index 1 holds id
    // 1.
    QCOMPARE(rows[0].f1, QString("h"));
    QCOMPARE(rows[0].status, DefZeile::Free);
    QCOMPARE(rows[1].status, DefZeile::InUse);
    // deleteRow takes the id of the row, not its place in the list. It returns false for a row in
    // use and does not throw.
    QVERIFY(!lists.deleteRow(*defListe(50), 1));
    QVERIFY(lists.deleteRow(*defListe(50), 2));
    QCOMPARE(f.count("select count(*) from ZeiDaten"), 1);
}

// A template that refers to origin 6 makes it InUse, and origin 5 stays free. "Benutzt" sorts
// before "Frei", so the row in use comes first although its id is higher. deleteAllowed asks the
// procedure for one id and must agree with the status in the list.
void TestDefRules::deleteTestsReadOkOne()
{
    DefFixture f;
    f.db().exec("insert into HrkDaten (Hrk_Id, Hrk_Bezeichnung) values (5, 'Frei')");
    f.db().exec("insert into HrkDaten (Hrk_Id, Hrk_Bezeichnung) values (6, 'Benutzt')");
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung, Sat_HrkId) values (1, 'Vorlage', 6)");
    const QList<DefZeile> rows = DefLists(f.db()).load(*defListe(15), 0);
    QCOMPARE(rows[0].f1, QString("Benutzt"));
    QCOMPARE(rows[0].status, DefZeile::InUse);
    QCOMPARE(rows[1].status, DefZeile::Free);
    QCOMPARE(deleteAllowed(f.db(), "HRK_DEL_TST", 5), true);
}

void TestDefRules::rowThatCameIntoUseIsNotDeleted()
{
    DefFixture f;
    f.db().exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (3, 'Halle')");
    DefLists lists(f.db());
    QCOMPARE(lists.load(*defListe(18), 0)[0].status, DefZeile::Free);
    // From here on the status loaded above is out of date. deleteRow has to ask the database again
    // and must not rely on what the list showed.
    f.db().exec("insert into LasDaten (Las_Id, Las_LaoId) values (1, 3)");
    QVERIFY(!lists.deleteRow(*defListe(18), 3));
    QCOMPARE(f.count("select count(*) from LaoDaten"), 1);

    const int group = f.group("Leer");
    QVERIFY(lists.load(*defListe(21), group).isEmpty());
    // The same for a group: it was empty when loaded and has an item now. Deleting it would leave
    // that item pointing to a group that no longer exists.
    f.item("Neu dazu", {}, group);
    QVERIFY(!lists.deleteGroup(group));
    QCOMPARE(f.count("select count(*) from TedDaten where Ted_Id = ?", {group}), 1);
}

// Lines are stored at 0, 1 and 3, and load returns four entries with a blank one at index 2, so
// the index in the list equals the stored place. Title lines are shown flush left, items with four
// spaces before them, and an item without a group shows "--".
void TestDefRules::typeLinesKeepGaps()
{
    DefFixture f;
    const int type = f.type("Kessel");
    const int grp = f.group("Wärme");
    const int t = f.item("Kenndaten", "TITEL", grp), a = f.item("Leistung", "kW", grp), b = f.item("Inhalt", "l");
    f.line(type, t, 0);
    f.line(type, a, 1);
    f.line(type, b, 3);
    const QList<TypeLine> lines = TypeLines(f.db()).load(type);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0].shownName(), QString("Kenndaten"));
    QCOMPARE(lines[1].shownName(), QString("    Leistung"));
    QCOMPARE(lines[1].groupName, QString("Wärme"));
    QVERIFY(lines[2].isBlank());
    QCOMPARE(lines[3].groupName, QString("--"));
}

void TestDefRules::typeLinesSaveInOneTransaction()
{
    DefFixture f;
    const int type = f.type("Kessel");
    const int a = f.item("A"), b = f.item("B"), c = f.item("C");
    f.line(type, a, 0);
    f.line(type, b, 1);
    TypeLines store(f.db());
    QList<TypeLine> lines = store.load(type);
    // Remembers which transaction last wrote A, to show later that moving B also wrote A's row.
    const qint64 versionA = f.db().value("select rdb$record_version from AtlDaten where Atl_TedId = ?", {a}).toLongLong();
    // B moves up, two blank lines, then a new line C.
    lines.move(1, 0);
    lines << TypeLine{} << TypeLine{};
    TypeLine added;
    added.tedId = c;
    lines << added;
    store.save(type, lines);
    // The new line gets its id back in the caller's list, so saving once more updates it and does
    // not insert it twice.
    QVERIFY(lines[4].atlId != 0);
    QCOMPARE(f.db().value("select Atl_GPos from AtlDaten where Atl_TedId = ?", {b}).toInt(), 0);
    QCOMPARE(f.db().value("select Atl_GPos from AtlDaten where Atl_TedId = ?", {a}).toInt(), 1);
    QCOMPARE(f.db().value("select Atl_GPos from AtlDaten where Atl_TedId = ?", {c}).toInt(), 4);
    QVERIFY(f.db().value("select rdb$record_version from AtlDaten where Atl_TedId = ?", {a}).toLongLong() != versionA);

    // A failure halfway writes nothing.
    QList<TypeLine> broken = store.load(type);
    // Puts A before B, so a save has places to update besides the line to insert. The trigger then
    // refuses the insert, and B still at place 0 shows that the updates were taken back with it.
    broken.move(0, 1);
    TypeLine bad;
    bad.tedId = c;
    broken << bad;
    f.db().exec("create exception E_TEST_REFUSED 'refused'");
    f.db().exec("create trigger ATL_TEST_BI for AtlDaten before insert as begin exception E_TEST_REFUSED; end");
    QVERIFY_THROWS_EXCEPTION(DbError, store.save(type, broken));
    QCOMPARE(f.db().value("select Atl_GPos from AtlDaten where Atl_TedId = ?", {b}).toInt(), 0);
}

// The kind is the sum of the two boxes, 1 for hours and 2 for time, so both give 3. Ticking a box
// fills an empty value with 1000 hours or 30 days, but keeps one that is there: 500 stays 500.
// Clearing the hours box changes the kind only; its 500 remains stored.
void TestDefRules::intervalBoxes_data()
{
    QTest::addColumn<QVariant>("kindBefore");
    QTest::addColumn<QVariant>("hoursBefore");
    QTest::addColumn<bool>("hours");
    QTest::addColumn<bool>("time");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("intvStd");
    QTest::addColumn<QVariant>("intvZeit");
    QTest::newRow("hours box") << QVariant() << QVariant() << true << false << 1 << QVariant(1000) << QVariant();
    QTest::newRow("both boxes") << QVariant(1) << QVariant(500) << true << true << 3 << QVariant(500) << QVariant(30);
    QTest::newRow("time box") << QVariant(0) << QVariant() << false << true << 2 << QVariant() << QVariant(30);
    QTest::newRow("neither") << QVariant(3) << QVariant(500) << false << false << 0 << QVariant(500) << QVariant();
}

void TestDefRules::intervalBoxes()
{
    QFETCH(QVariant, kindBefore);
    QFETCH(QVariant, hoursBefore);
    QFETCH(bool, hours);
    QFETCH(bool, time);
    QFETCH(int, kind);
    QFETCH(QVariant, intvStd);
    QFETCH(QVariant, intvZeit);
    DefFixture f;
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung, Sat_IntvTyp, Sat_IntvStd) values (1, 'V', ?, ?)",
                {kindBefore, hoursBefore});
    CachedDataset &sat = f.wat.IBQSat;
    sat.refresh();
    // applyIntervalKind works on the dataset's current row, so the row has to be found first. post
    // then writes it, and the result is read with a query of its own, past the dataset.
    QVERIFY(sat.locate("Sat_Id", 1));
    QVERIFY(TemplateRules::applyIntervalKind(sat, hours, time));
    QVERIFY(sat.post());
    const auto row = f.db().row("select Sat_IntvTyp, Sat_IntvStd, Sat_IntvZeit from SatDaten where Sat_Id = 1");
    QCOMPARE(row->at(0).toInt(), kind);
    // Whether a value is NULL is compared before the number, because toInt() turns NULL into 0 and
    // would hide the difference.
    QCOMPARE(row->at(1).isNull(), intvStd.isNull());
    QCOMPARE(row->at(2).isNull(), intvZeit.isNull());
    if (!intvStd.isNull())
        QCOMPARE(row->at(1).toInt(), intvStd.toInt());
    if (!intvZeit.isNull())
        QCOMPARE(row->at(2).toInt(), intvZeit.toInt());
}

// "deleted" is the place in the list, while "next" is an id. The entry before the deleted one is
// chosen: place 1 of 7, 8, 9 gives 7 and place 2 gives 8. Place 0 has none before it and gives the
// one after, 8. With a single entry nothing is left and the result is -1.
void TestDefRules::nextAfterDelete_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("next");
    QTest::newRow("first of three") << QList<int>{7, 8, 9} << 0 << 8;
    QTest::newRow("middle") << QList<int>{7, 8, 9} << 1 << 7;
    QTest::newRow("last") << QList<int>{7, 8, 9} << 2 << 8;
    QTest::newRow("only one") << QList<int>{7} << 0 << -1;
}

void TestDefRules::nextAfterDelete()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, deleted);
    QFETCH(int, next);
    QCOMPARE(TemplateRules::nextAfterDelete(ids, deleted), next);
}

void TestDefRules::templateGoesWithItsInstructions()
{
    DefFixture f;
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (1, 'Filter wechseln')");
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (2, 'Andere')");
    // Instructions 1 and 2 belong to template 1 and instruction 3 to template 2. One instruction
    // left at the end shows that only those of the deleted template went.
    for (int i = 1; i <= 3; ++i)
        f.db().exec("insert into SaaDaten (Saa_Id, Saa_SatId, Saa_Nummer, Saa_Bezeichnung) values (?, ?, ?, 'x')",
                    {i, i == 3 ? 2 : 1, i});
    TemplateRules::deleteTemplate(f.db(), 1);
    QCOMPARE(f.count("select count(*) from SatDaten"), 1);
    QCOMPARE(f.count("select count(*) from SaaDaten"), 1);
}

// ---- printouts -----------------------------------------------------------------------------

class TestDefDrucken : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void preselection_data();
    void preselection();
    void allListsEachFromANewPage();
    void originCountsTasksAndWorkOrders();
    void typeLinesWithAGap();
    void templates();
    void templateInstructionsKeepTheirLabelAndName();
    void writesAPdf();

private:
    std::unique_ptr<PrintForms> m_forms;
};

// Qt Test calls init and cleanup around each test and each data row, so every printout test works
// with forms of its own.
void TestDefDrucken::init()
{
    m_forms = std::make_unique<PrintForms>();
}

// Called after the test function has returned, whether it passed or failed. The test's DefFixture
// is a local and already gone by then, so the forms outlive the database they printed from.
void TestDefDrucken::cleanup()
{
    m_forms.reset();
}

// The code is that of the node selected in the tree, and "checked" holds the list numbers, from 1
// to 10, ticked for printing. The root ticks all of them, two headings tick the lists that belong
// to them, BESTELLWESEN ticks none, and a single node ticks just its own list.
void TestDefDrucken::preselection_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("checked");
    QTest::newRow("root") << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("AGGREGATE / ARTIKEL") << 1 << QList<int>{1, 2, 3};
    QTest::newRow("WARTUNG / STOERUNG") << 6 << QList<int>{4, 5, 9};
    QTest::newRow("BESTELLWESEN") << 2 << QList<int>{};
    QTest::newRow("a type") << 120 << QList<int>{1};
    QTest::newRow("a group") << 21 << QList<int>{6};
    QTest::newRow("counter units") << 50 << QList<int>{10};
    QTest::newRow("templates") << 140 << QList<int>{9};
}

void TestDefDrucken::preselection()
{
    QFETCH(int, code);
    QFETCH(QList<int>, checked);
    // The root and the two headings with several lists are passed as separate flags; any other
    // node is turned into one list number by DefDruckNr.
    const DefListFlags flags = DefDruckVorwahl(code == 0, code == 1, code == 6, DefDruckNr(code));
    QList<int> numbers;
    // The flags are counted from 0 and the list numbers from 1: flags[8] is list 9, the templates.
    for (int i = 0; i < DefListCount; ++i)
        if (flags[size_t(i)])
            numbers << i + 1;
    QCOMPARE(numbers, checked);
}

namespace {

// Collects the first text starting with "Liste der" from each page. Pages are counted from 1, and
// a page without such a text adds nothing, so the result alone does not tell how many pages there
// are.
QStringList pageTitles(const PageStore &pages)
{
    QStringList titles;
    for (int p = 1; p <= pages.TotalPages(); ++p)
        if (const PageItem *t = pages.page(p).findTextStarting("Liste der"))
            titles << t->text;
    return titles;
}

} // namespace

void TestDefDrucken::allListsEachFromANewPage()
{
    DefFixture f;
    DefListFlags all;
    all.fill(true);
    DefinitionenDrucken(f.db(), all);
    // The lists are not printed in the order of their numbers: the counter units are number 10 but
    // come eighth, ahead of the storage locations, number 8, and the templates, number 9.
    QCOMPARE(pageTitles(*PrnPrevDlg->PP1),
             (QStringList{"Liste der Aggregate- Artikeltypen:", "Liste der Aggregateprioritäten:",
                          "Liste der Aggregatezustände:", "Liste der Wartungsherkünfte:",
                          "Liste der Störungsherkünfte:", "Liste der technische Daten:",
                          "Liste der Bestellungs-Kommisionsnummern:", "Liste der Zählereinheiten:",
                          "Liste der Lagerorte:", "Liste der Wartungsvorlagen:"}));
    QVERIFY(PrnPrevDlg->PP1->page(6).findText("Ohne Gruppe"));
    // The total of ten shows that there is no further page without a title, which pageTitles would
    // pass over.
    QVERIFY(PrnPrevDlg->PP1->page(1).findTextStarting("Seite  1/10"));
}

// The number behind an origin is the sum of its tasks and work orders: 2 + 3 = 5 for the first and
// 2 + 0 = 2 for the second. The figures are chosen so that joining both tables in one count would
// show, since it would give 2 × 3 = 6.
void TestDefDrucken::originCountsTasksAndWorkOrders()
{
    DefFixture f;
    f.db().exec("insert into HrkDaten (Hrk_Id, Hrk_Bezeichnung) values (1, 'Revision')");
    f.db().exec("insert into HrkDaten (Hrk_Id, Hrk_Bezeichnung) values (2, 'Kontrolle')");
    // Tasks and work orders need a piece of equipment to belong to. Its priority stays NULL, as it
    // plays no part here.
    const int agr = f.equipment("Agr_PriId", QVariant());
    for (int i = 1; i <= 2; ++i)
        f.db().exec("insert into WatDaten (Wat_Id, Wat_AgrId, Wat_HrkId) values (?, ?, 1)", {i, agr});
    for (int i = 1; i <= 3; ++i)
        f.db().exec("insert into WalDaten (Wal_Id, Wal_AgrId, Wal_HrkId) values (?, ?, 1)", {i, agr});
    f.db().exec("insert into WatDaten (Wat_Id, Wat_AgrId, Wat_HrkId) values (3, ?, 2)", {agr});
    f.db().exec("insert into WatDaten (Wat_Id, Wat_AgrId, Wat_HrkId) values (4, ?, 2)", {agr});
    DefListFlags flags{};
    flags[3] = true;
    DefinitionenDrucken(f.db(), flags);
    const Page &page = PrnPrevDlg->PP1->page(1);
    QVERIFY(page.findText("Revision (5)"));
    QVERIFY(page.findText("Kontrolle (2)"));
}

// The gap at place 2 has to be visible on paper too. Neighbouring lines lie 50 units apart, so the
// third item stands 100 below the second. The 0 behind the type's name is its use count, as no
// equipment has this type.
void TestDefDrucken::typeLinesWithAGap()
{
    DefFixture f;
    const int type = f.type("Pumpe");
    f.line(type, f.item("Erste", "m"), 0);
    f.line(type, f.item("Zweite", "m"), 1);
    f.line(type, f.item("Dritte", "m"), 3);
    DefListFlags flags{};
    flags[0] = true;
    DefinitionenDrucken(f.db(), flags);
    const Page &page = PrnPrevDlg->PP1->page(1);
    QVERIFY(page.findText("Pumpe (0)"));
    const int y1 = page.findText("Erste")->rect.top(), y2 = page.findText("Zweite")->rect.top(),
              y3 = page.findText("Dritte")->rect.top();
    QCOMPARE(y2 - y1, 50);
    QCOMPARE(y3 - y2, 100); // one empty line between the second and the third
}

// Template 1 has both intervals and an instruction, template 2 only the hours kind. The label for
// instructions may therefore appear once, and the one for info files not at all, since neither
// template has any.
void TestDefDrucken::templates()
{
    DefFixture f;
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung, Sat_IntvTyp, Sat_IntvStd, Sat_IntvZeit) "
                "values (1, 'Ohne Typ', 3, 1000, 30)");
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung, Sat_IntvTyp) values (2, 'Zweite', 1)");
    f.db().exec("insert into SaaDaten (Saa_Id, Saa_SatId, Saa_Nummer, Saa_Bezeichnung) values (1, 2, 1, 'Prüfen')");
    DefListFlags flags{};
    flags[8] = true;
    DefinitionenDrucken(f.db(), flags);
    const Page &page = PrnPrevDlg->PP1->page(1);
    QVERIFY(page.findText("Ohne Typ (ohne Aggregatetyp)"));
    QVERIFY(page.findText("1000 Std."));
    QVERIFY(page.findText("30 Tage"));
    int ja = 0, anweisungen = 0;
    for (const PageItem *t : page.texts()) {
        // A comparison yields 0 or 1, so adding it counts the matching texts.
        ja += t->text == QLatin1String("Ja");
        anweisungen += t->text == QLatin1String("Anweisungen:");
    }
    QCOMPARE(ja, 3); // both for interval kind 3, one for kind 1
    QCOMPARE(anweisungen, 1);
    QVERIFY(!page.findText("Infodateien:"));
}

// However the templates fall on the pages, "Anweisungen:" never stands without its first
// line, and instructions that go on over a page start it under their template's name.
void TestDefDrucken::templateInstructionsKeepTheirLabelAndName()
{
    int fortgesetzt = 0;
    // Six templates with 1 to 5 instructions each stand before the long one with 40. Each round
    // moves the start of the long one further down, so the page breaks fall at different places
    // among names, labels and steps.
    for (int davor = 1; davor <= 5; ++davor) {
        DefFixture f;
        int saa = 0;
        for (int sat = 1; sat <= 7; ++sat) {
            f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (?, ?)",
                        {sat, QString("Vorlage %1").arg(sat)});
            const int anzahl = sat == 7 ? 40 : davor;
            for (int k = 1; k <= anzahl; ++k)
                f.db().exec("insert into SaaDaten (Saa_Id, Saa_SatId, Saa_Nummer, Saa_Bezeichnung) values (?, ?, ?, ?)",
                            {++saa, sat, k, QString("Schritt %1").arg(k)});
        }
        DefListFlags flags{};
        flags[8] = true;
        DefinitionenDrucken(f.db(), flags);
        const PageStore &pages = *PrnPrevDlg->PP1;
        for (int n = 1; n <= pages.TotalPages(); ++n) {
            const QString wo = QString("davor %1, Seite %2").arg(davor).arg(n);
            // INT_MAX stands for "not on this page". If a page has steps but no template name,
            // ersterName keeps it and the comparison below fails, as it should.
            int ersteZeile = INT_MAX, ersterName = INT_MAX;
            QList<int> zeilen;
            for (const PageItem *t : pages.page(n).texts()) {
                if (t->text.startsWith("Schritt ")) {
                    zeilen << t->rect.top();
                    ersteZeile = std::min(ersteZeile, t->rect.top());
                }
                // The size sets the printed name of a template apart from other texts that begin
                // with the same word.
                if (t->text.startsWith("Vorlage ") && t->font.size == 11)
                    ersterName = std::min(ersterName, t->rect.top());
            }
            // A second pass is needed because the label can come earlier in the page's texts than
            // the step beside it; all step positions must be known first. The label belongs to a
            // step when both have the same top edge.
            for (const PageItem *t : pages.page(n).texts())
                if (t->text == QLatin1String("Anweisungen:"))
                    QVERIFY2(zeilen.contains(t->rect.top()), qPrintable(wo));
            if (ersteZeile != INT_MAX) {
                QVERIFY2(ersterName < ersteZeile, qPrintable(wo));
                // Counts the pages after the first that hold steps under a template's name.
                fortgesetzt += n > 1 && ersterName != INT_MAX;
            }
        }
    }
    // Without this check the test would also pass if everything fitted on one page and no break
    // was ever tried.
    QVERIFY(fortgesetzt > 0);
}

void TestDefDrucken::writesAPdf()
{
    DefFixture f;
    f.db().exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (1, 'Hauptlager')");
    QTemporaryDir folder;
    const QString file = folder.filePath("Definitionsdaten.pdf");
    // Replaces the file dialog, which would wait for a user, by a function that returns the path
    // at once. It refers to the local variable "file", so the previous chooser has to be put back
    // before this function ends.
    const SaveFileChooser previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return file; });
    DefListFlags flags{};
    flags[7] = true;
    // The printout is handed over as a function, and saveAsPdf decides when it runs. flags[7] is
    // list 8, the storage locations.
    QVERIFY(PrnPrevDlg->saveAsPdf("Definitionsdaten", [&] { DefinitionenDrucken(f.db(), flags); }));
    setSaveFileChooser(previous);
    // What a reader finds in the file: the list's title, its one entry with its use count and
    // the footer of its one page.
    const QString text = pdfText(file);
    // simplified() reduces runs of spaces to one, so the footer is looked for with a single space
    // although the page text has two after "Seite".
    for (const QString &expected : {"Liste der Lagerorte:", "Hauptlager (0)", "Seite 1/1"})
        QVERIFY2(text.simplified().contains(expected), qPrintable(expected + "\n" + text));
    // Each page of the extracted text brings one form feed, so one of them means one page.
    QCOMPARE(text.count(QChar('\f')), 1);
}

// ---- window --------------------------------------------------------------------------------

class TestDefWindow : public QObject
{
    Q_OBJECT

private slots:
    void treeFollowsTheFilter();
    void requests_data();
    void requests();
    void clashingTypeNameBlocksLeavingTheNode();
    void chosenNodeAndPageShowOneType_data();
    void chosenNodeAndPageShowOneType();
    void noDropsAPendingGroupName_data();
    void noDropsAPendingGroupName();
    void typeDeleteFromTheTree();
    void listRowsAreSavedAndDeleted();
    void listCellsTakeTheirFieldsLength_data();
    void listCellsTakeTheirFieldsLength();
    void signsAreCentred_data();
    void signsAreCentred();
    void savedEntriesStayWhenTheWindowCloses_data();
    void savedEntriesStayWhenTheWindowCloses();
    void newAddsARowToEveryList();
    void returnWalksTheListAndAddsARow();
    void deletingTheFirstOfThreeTemplates();
    void intervalBoxesOnThePage();
    void templateNamesAreWhole();
    void noDropsTheTemplateChange();
    void instructionsOfTheTemplates_data();
    void instructionsOfTheTemplates();
    void technicalDataOfAType();
    void titleLinesAreUnderlined();
    void templateColumnsKeepTheirWidths();
    void assignmentColumnsKeepTheirShares();
    void readOnlyWithoutTheRight();
    void newObjectOnlyWhereItMakesOne();

private:
    std::unique_ptr<TDefDatDlg> open();
};

// Opens the window as module 27, the same index into MenTab whose write right
// readOnlyWithoutTheRight takes away. Globals, rights and rows have to be ready before the call.
// The caller should declare the result after its fixture, so that the window is destroyed first.
std::unique_ptr<TDefDatDlg> TestDefWindow::open()
{
    AktModul = 27;
    auto dlg = std::make_unique<TDefDatDlg>();
    dlg->resize(1200, 800);
    dlg->show();
    dlg->FormActivate();
    return dlg;
}

void TestDefWindow::treeFollowsTheFilter()
{
    DefFixture f;
    auto dlg = open();
    QTreeWidgetItem *root = dlg->TV1->topLevelItem(0);
    QCOMPARE(root->childCount(), 6);
    dlg->CB0->setCurrentIndex(3);
    // The root is fetched again because a changed filter can build the tree anew, and the old
    // pointer might then lead nowhere.
    root = dlg->TV1->topLevelItem(0);
    QCOMPARE(root->childCount(), 1);
    QCOMPARE(root->child(0)->text(0), QString("ZÄHLER"));
    QCOMPARE(root->child(0)->child(0)->text(0), QString("Einheiten Zähler"));
    dlg->BtnNeuClick(); // "Neu" on the root does nothing
    QCOMPARE(f.count("select count(*) from ZeiDaten"), 0);
}

// modus says what is asked for: 12 a type, 14 the states, 17 the commission numbers. A defId of -1
// stands for the type the test creates, whose id is not known here. An id that does not exist
// falls back to the node above the types.
void TestDefWindow::requests_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<int>("defId");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("selected");
    QTest::newRow("commission numbers") << 17 << 0 << 2 << int(TDefDatDlg::Kommisionen);
    QTest::newRow("unknown type") << 12 << 9999 << 1 << int(TDefDatDlg::Typen);
    QTest::newRow("a type") << 12 << -1 << 1 << int(TDefDatDlg::Typ);
    QTest::newRow("states") << 14 << 0 << 1 << int(TDefDatDlg::Zustaende);
}

// The window is opened first and the request set afterwards, so the second activation is the one
// that has to react. It clears GotoDefModus once it has dealt with the request; otherwise each
// later activation would move the user back to that node.
void TestDefWindow::requests()
{
    QFETCH(int, modus);
    QFETCH(int, defId);
    QFETCH(int, filter);
    QFETCH(int, selected);
    DefFixture f;
    const int type = f.type("Pumpe");
    auto dlg = open();
    GotoDefModus = modus;
    GotoDefId = defId < 0 ? type : defId;
    dlg->FormActivate();
    QCOMPARE(GotoDefModus, 0);
    QCOMPARE(dlg->CB0->currentIndex(), filter);
    QCOMPARE(dlg->selectedCode(), selected);
    if (modus == 12)
        QVERIFY(dlg->findNode(TDefDatDlg::Typen)->isExpanded());
    // A later activation without a request keeps the selection.
    dlg->FormActivate();
    QCOMPARE(dlg->selectedCode(), selected);
}

void TestDefWindow::clashingTypeNameBlocksLeavingTheNode()
{
    DefFixture f;
    f.type("Pumpe");
    const int ventil = f.type("Ventil");
    auto dlg = open();
    dlg->selectNode(dlg->findNode(TDefDatDlg::Typ, ventil));
    QCOMPARE(dlg->DBEdit1->text(), QString("Ventil"));
    dlg->DBEdit1->selectAll();
    QTest::keyClicks(dlg->DBEdit1, "Pumpe");
    dlg->selectNode(dlg->findNode(TDefDatDlg::Prioritaeten));
    // Exactly one message: the clash is reported at once, without first asking whether to save.
    QCOMPARE(f.messages.texts(), QStringList{MessDefText(1)});
    QCOMPARE(f.messages.messages[0].placement, MsgPlacement::Standard);
    QCOMPARE(dlg->selectedCode(), int(TDefDatDlg::Typ));
    // Saving directly is refused as well while the clashing name stands in the field, so the
    // caller learns from the result that nothing was stored.
    QVERIFY(!dlg->DatenSichern(false));

    dlg->DBEdit1->selectAll();
    QTest::keyClicks(dlg->DBEdit1, "Ventil (neu)");
    // This name is free, so leaving the node asks whether to save, and Yes stores it. Round
    // brackets become square ones on the way: "Ventil (neu)" is stored as "Ventil [neu]".
    f.messages.answerWith(MsgButton::Yes);
    dlg->selectNode(dlg->findNode(TDefDatDlg::Prioritaeten));
    QCOMPARE(dlg->selectedCode(), int(TDefDatDlg::Prioritaeten));
    QCOMPARE(f.db().value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {ventil}).toString(),
             QString("Ventil [neu]"));
}

// Leaving a type for another node by a click or an arrow key: refused with D-1, the highlight
// stays on the type the page shows; saved on leaving, the type's node shows the name stored
// and the highlight is on the node chosen.
void TestDefWindow::chosenNodeAndPageShowOneType_data()
{
    QTest::addColumn<int>("key"); // 0: a click on "Prioritäten"
    QTest::newRow("click") << 0;
    QTest::newRow("arrow up") << int(Qt::Key_Up);
    QTest::newRow("arrow down") << int(Qt::Key_Down);
}

void TestDefWindow::chosenNodeAndPageShowOneType()
{
    QFETCH(int, key);
    DefFixture f;
    f.type("Pumpe");
    const int ventil = f.type("Ventil");
    // Types on both sides of "Ventil" give the up and the down key another type to move to.
    f.type("Zylinder");
    auto dlg = open();
    QTreeWidgetItem *typ = dlg->findNode(TDefDatDlg::Typ, ventil);
    dlg->selectNode(typ);
    dlg->DBEdit1->selectAll();
    QTest::keyClicks(dlg->DBEdit1, "Pumpe");
    // Used twice, first with a clashing name and then with a free one. The node is scrolled into
    // view before the click, since its rectangle is only of use within the visible part. Events
    // are processed afterwards so that work the window put off is done before the checks.
    const auto leave = [&] {
        if (key == 0) {
            QTreeWidgetItem *node = dlg->findNode(TDefDatDlg::Prioritaeten);
            dlg->TV1->scrollToItem(node);
            QTest::mouseClick(dlg->TV1->viewport(), Qt::LeftButton, {}, dlg->TV1->visualItemRect(node).center());
        } else {
            dlg->TV1->setFocus();
            QTest::keyClick(dlg->TV1, Qt::Key(key));
        }
        QCoreApplication::processEvents();
    };
    leave();
    QCOMPARE(f.messages.texts(), QStringList{MessDefText(1)});
    // Qt keeps the current item and the selection apart, so both are checked: either could stay on
    // the new node while the page still shows the type. The text typed is kept for the user to
    // correct.
    QCOMPARE(dlg->TV1->currentItem(), typ);
    QCOMPARE(dlg->TV1->selectedItems(), QList<QTreeWidgetItem *>{typ});
    QCOMPARE(dlg->DBEdit1->text(), QString("Pumpe"));

    dlg->DBEdit1->selectAll();
    QTest::keyClicks(dlg->DBEdit1, "Schieber");
    f.messages.answerWith(MsgButton::Yes);
    leave();
    QVERIFY(dlg->TV1->currentItem() != typ);
    QCOMPARE(dlg->TV1->selectedItems(), QList<QTreeWidgetItem *>{dlg->TV1->currentItem()});
    QCOMPARE(f.db().value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {ventil}).toString(),
             QString("Schieber"));
    QCOMPARE(dlg->findNode(TDefDatDlg::Typ, ventil)->text(0), QString("Schieber"));
}

// Both actions write to TedDaten, the table that also holds the group's name. A name left in the
// dataset after No would be stored along with them.
void TestDefWindow::noDropsAPendingGroupName_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("list save") << "save";
    QTest::newRow("row move") << "move";
}

void TestDefWindow::noDropsAPendingGroupName()
{
    QFETCH(QString, then);
    DefFixture f;
    const int group = f.group("Elektrik");
    const int other = f.group("Mechanik");
    const int item = f.item("Spannung", "V", group);
    auto dlg = open();
    dlg->selectNode(dlg->findNode(TDefDatDlg::Gruppe, group));
    // Nothing is selected first, so the text is added to the name in the field.
    QTest::keyClicks(dlg->EdGruppe, " neu");
    f.messages.answerWith(MsgButton::No);
    dlg->selectNode(dlg->findNode(TDefDatDlg::Gruppe, other));
    QCOMPARE(f.messages.texts(), QStringList{MessAlgText(10)});
    // Answering No has to empty the dataset's cache too, not just the field, or the next write
    // would bring the dropped name back.
    QVERIFY(!f.def.IBQTed.hasPendingChanges());

    dlg->selectNode(dlg->findNode(TDefDatDlg::Gruppe, group));
    QCOMPARE(dlg->EdGruppe->text(), QString("Elektrik"));
    if (then == "save") {
        dlg->SgDat->rows().setData(dlg->SgDat->rows().index(0, TDefDatDlg::ColField2), "kV", Qt::EditRole);
        QVERIFY(dlg->ListeGeaendert);
        QVERIFY(dlg->DatenSichern(false));
        QCOMPARE(f.db().value("select Ted_Einheit from TedDaten where Ted_Id = ?", {item}).toString(), QString("kV"));
    } else {
        dlg->SgDat->setCurrentRow(0);
        dlg->Verschieben(other);
        QCOMPARE(f.db().value("select Ted_GrpId from TedDaten where Ted_Id = ?", {item}).toInt(), other);
    }
    QCOMPARE(f.db().value("select Ted_Bezeichnung from TedDaten where Ted_Id = ?", {group}).toString(),
             QString("Elektrik"));
}

void TestDefWindow::typeDeleteFromTheTree()
{
    DefFixture f;
    const int used = f.type("Benutzt");
    const int free = f.type("Frei");
    for (int pos = 0; pos < 3; ++pos)
        f.line(free, f.item("Item " + QString::number(pos)), pos);
    f.equipment("Agr_AtpId", used);
    auto dlg = open();
    QTreeWidgetItem *freeNode = dlg->findNode(TDefDatDlg::Typ, free);
    // The overlay marks a type in use: -1 means no mark and 1 means used by equipment. The three
    // lines of the free type do not count as use.
    QCOMPARE(freeNode->data(0, TDefDatDlg::OverlayRole).toInt(), -1);
    QCOMPARE(dlg->findNode(TDefDatDlg::Typ, used)->data(0, TDefDatDlg::OverlayRole).toInt(), 1);
    dlg->selectNode(freeNode);
    QVERIFY(dlg->BtnLoeschen->isEnabled());
    dlg->TypLoeschen(); // D-5 answered Yes
    QCOMPARE(f.messages.texts(), QStringList{MessDefText(5, "AGGREGATETYP Frei")});
    QVERIFY(!dlg->findNode(TDefDatDlg::Typ, free));
    QCOMPARE(f.count("select count(*) from AtlDaten where Atl_AtpId = ?", {free}), 0);

    dlg->selectNode(dlg->findNode(TDefDatDlg::Typ, used));
    QVERIFY(!dlg->BtnLoeschen->isEnabled());
}

// Every master list takes a new row from the tool bar's "new" once the user has clicked into
// it, and the name he types then stands in that row: the row he had clicked keeps its name.
void TestDefWindow::newAddsARowToEveryList()
{
    DefFixture f;
    f.db().exec("insert into ZeiDaten (Zei_Id, Zei_Bezeichnung) values (1, 'kWh')");
    f.messages.answerWith(MsgButton::No);
    auto dlg = open();
    dlg->activateWindow();
    // Keyboard focus is given only in the active window, and the keys below go to whichever widget
    // has the focus.
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    int lists = 0;
    for (QTreeWidgetItemIterator it(dlg->TV1); *it; ++it) {
        dlg->selectNode(*it);
        // Only nodes that show the list page have a master list; headings, types and templates are
        // passed over.
        if (dlg->PC1->currentWidget() != dlg->TabDat)
            continue;
        ++lists;
        const QString list = (*it)->text(0);
        ListGrid *grid = dlg->SgDat;
        const int rows = grid->rowCount();
        const QString clicked = grid->text(grid->currentRow(), TDefDatDlg::ColField1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
        QVERIFY2(dlg->BtnNeu->isEnabled(), qPrintable(list));
        QTest::mouseClick(dlg->BtnNeu, Qt::LeftButton);
        QCOMPARE(grid->rowCount(), rows + 1);
        const int added = grid->currentRow();
        // Short enough for every list: a sign takes three characters.
        for (const QChar c : QStringLiteral("m3h"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        dlg->TV1->setFocus(); // the cell editor ends
        QCOMPARE(grid->text(added, TDefDatDlg::ColField1), QStringLiteral("m3h"));
        QVERIFY2(grid->findRow(TDefDatDlg::ColField1, clicked) >= 0, qPrintable(list));
    }
    // Guards against a loop that passed over every node and so checked nothing.
    QVERIFY(lists >= 8);
}

// Entered as a user keeps a list: a sign, Return, its description, Return, and the next
// priority goes into the row Return added past the last cell; saved, both are stored, and the
// empty row the last Return added writes nothing.
void TestDefWindow::returnWalksTheListAndAddsARow()
{
    DefFixture f;
    auto dlg = open();
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    dlg->selectNode(dlg->findNode(TDefDatDlg::Prioritaeten));
    ListGrid &grid = *dlg->SgDat;
    // An empty list shows one blank row, ready for typing.
    QCOMPARE(grid.rowCount(), 1);
    QVERIFY(typeIntoCell(grid, 0, TDefDatDlg::ColField1, "A"));
    QCOMPARE(grid.currentIndex(), grid.rows().index(0, TDefDatDlg::ColField2));
    // "Dringend" completes row 0, and Return adds row 1; "B" and "Normal" fill that row, and the
    // last Return adds row 2. That gives three rows, with the first cell of the third as the
    // current one.
    for (const QString &typed : {QStringLiteral("Dringend"), QStringLiteral("B"), QStringLiteral("Normal")}) {
        // The first letter goes to the grid, which opens the editor with it; the others go to the
        // editor itself, as when a user simply starts typing.
        QTest::keyClicks(&grid, typed.left(1));
        QLineEdit *editor = cellEditor(grid, grid.currentRow(), grid.currentIndex().column());
        QVERIFY(editor);
        QTest::keyClicks(editor, typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.currentIndex(), grid.rows().index(2, TDefDatDlg::ColField1));
    // Return on a cell without typing goes on as well.
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(grid.currentIndex(), grid.rows().index(2, TDefDatDlg::ColField2));
    dlg->BtnSichernClick();
    QCoreApplication::processEvents();
    const DbRows stored = f.db().rows("select Pri_KZeichen, Pri_Bezeichnung from PriDaten order by Pri_KZeichen");
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0].at(1).toString(), QStringLiteral("Dringend"));
    QCOMPARE(stored[1].at(0).toString(), QStringLiteral("B"));
    QCOMPARE(stored[1].at(1).toString(), QStringLiteral("Normal"));
}

void TestDefWindow::listRowsAreSavedAndDeleted()
{
    DefFixture f;
    f.db().exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (1, 'Keller')");
    auto dlg = open();
    dlg->selectNode(dlg->findNode(TDefDatDlg::Lagerorte));
    QCOMPARE(dlg->TitelRechts->text().startsWith("Lagerorte bearbeiten"), true);
    dlg->NeueZeile();
    QCOMPARE(dlg->SgDat->rowCount(), 2);
    auto &model = dlg->SgDat->rows();
    model.setData(model.index(dlg->SgDat->currentRow(), TDefDatDlg::ColField1), "O'Neil Halle", Qt::EditRole);
    QVERIFY(dlg->BtnUndo->isEnabled());
    dlg->BtnSichernClick();
    QCOMPARE(f.count("select count(*) from LaoDaten where Lao_Bezeichnung = ?", {"O'Neil Halle"}), 1);

    // Going to another list and back makes the window load the rows again, so the delete works on
    // stored data and not on the rows just edited.
    dlg->selectNode(dlg->findNode(TDefDatDlg::Prioritaeten));
    dlg->selectNode(dlg->findNode(TDefDatDlg::Lagerorte));
    const int row = dlg->SgDat->findRow(TDefDatDlg::ColField1, "Keller");
    dlg->SgDat->setCurrentIndex(model.index(row, TDefDatDlg::ColField1));
    // Drops what was recorded so far, so that the comparison below sees the delete question alone.
    f.messages.messages.clear();
    dlg->ZeileLoeschen();
    QCOMPARE(f.messages.texts(), QStringList{MessDefText(5, "LAGERORT Keller")});
    QCOMPARE(f.count("select count(*) from LaoDaten where Lao_Id = 1"), 0);
    QCOMPARE(dlg->SgDat->rowCount(), 1);
}

// Every master list: a cell takes no more characters than the list allows its field (a sign
// 3, a storage location 30), typed into the cell's editor, whichever list the grid showed before.
void TestDefWindow::listCellsTakeTheirFieldsLength_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("length");
    // The expected length comes from the list's own definition, so a changed limit there needs no
    // change here. Lists with two fields get a row for each.
    for (const int code : {13, 14, 15, 16, 17, 18, 50, 20}) {
        const DefListe *list = defListe(code);
        QVERIFY(list);
        QTest::newRow(qPrintable(list->table + ": " + list->field1)) << code << int(TDefDatDlg::ColField1) << list->max1;
        if (list->twoFields())
            QTest::newRow(qPrintable(list->table + ": " + list->field2)) << code << int(TDefDatDlg::ColField2) << list->max2;
    }
}

void TestDefWindow::listCellsTakeTheirFieldsLength()
{
    QFETCH(int, code);
    QFETCH(int, column);
    QFETCH(int, length);
    DefFixture f;
    QVERIFY(length > 0);
    auto dlg = open();
    // Another list is shown first, so that a length limit left over from it would be noticed.
    dlg->selectNode(dlg->findNode(TDefDatDlg::Lagerorte));
    dlg->selectNode(dlg->findNode(code));
    dlg->NeueZeile();
    const QModelIndex cell = dlg->SgDat->rows().index(dlg->SgDat->currentRow(), column);
    dlg->SgDat->setCurrentIndex(cell);
    dlg->SgDat->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(dlg->SgDat->indexWidget(cell));
    QVERIFY(editor);
    // Five characters more than allowed are typed; for a sign of 3 that makes 8, of which the
    // editor must keep 3.
    QTest::keyClicks(editor, QString(length + 5, QChar('X')));
    QCOMPARE(editor->text().size(), length);
}

// The short signs of the priorities and states stand centred in their cells, the names of
// every list at the left, whichever list the grid showed before.
void TestDefWindow::signsAreCentred_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("alignment");
    QTest::newRow("priorities") << 13 << int(Qt::AlignHCenter);
    QTest::newRow("states") << 14 << int(Qt::AlignHCenter);
    for (const int code : {15, 16, 17, 18, 50, 20})
        QTest::addRow("list %d", code) << code << int(Qt::AlignLeft);
}

void TestDefWindow::signsAreCentred()
{
    QFETCH(int, code);
    QFETCH(int, alignment);
    DefFixture f;
    auto dlg = open();
    // A list with the other alignment is shown first where possible: a list of names at the left
    // before the priorities, and the centred priorities before the lists of names.
    dlg->selectNode(dlg->findNode(code == 13 ? TDefDatDlg::Lagerorte : TDefDatDlg::Prioritaeten));
    dlg->selectNode(dlg->findNode(code));
    const QModelIndex cell = dlg->SgDat->rows().index(0, TDefDatDlg::ColField1);
    // The role also carries the vertical alignment; the mask leaves the horizontal part for the
    // comparison.
    QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, alignment);
}

// What the user typed and saved in the window is stored for good: an entry of every master
// list, typed into the empty row and saved with "Daten sichern", and a new type named and
// saved, are still there when the window has been closed, read on a new connection as the
// next start of the program reads them.
void TestDefWindow::savedEntriesStayWhenTheWindowCloses_data()
{
    QTest::addColumn<int>("code");
    for (const int code : {int(TDefDatDlg::Prioritaeten), int(TDefDatDlg::Zustaende), int(TDefDatDlg::Herkuenfte),
                           int(TDefDatDlg::Stoerursachen), int(TDefDatDlg::Kommisionen), int(TDefDatDlg::Lagerorte),
                           int(TDefDatDlg::Zaehlereinheiten), int(TDefDatDlg::OhneGruppe), int(TDefDatDlg::Typen)})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

void TestDefWindow::savedEntriesStayWhenTheWindowCloses()
{
    QFETCH(int, code);
    DefFixture f;
    auto dlg = open();
    QApplication::setActiveWindow(dlg.get());
    dlg->selectNode(dlg->findNode(code));
    const QString name = QStringLiteral("Nordhalle");
    QString table;
    QString column;
    if (code == TDefDatDlg::Typen) {
        // For types "Neu" makes the type at once and selects its node, so there is a name field to
        // type into. The lists get a blank row instead, and the same save button serves both.
        dlg->BtnNeuClick();
        QCOMPARE(dlg->selectedCode(), int(TDefDatDlg::Typ));
        dlg->DBEdit1->setFocus();
        dlg->DBEdit1->selectAll();
        QTest::keyClicks(dlg->DBEdit1, name);
        table = QStringLiteral("AtpDaten");
        column = QStringLiteral("Atp_Bezeichnung");
    } else {
        const DefListe *list = defListe(code);
        QVERIFY(list);
        dlg->NeueZeile();
        auto &model = dlg->SgDat->rows();
        // Set through the model, not typed, so the editor's limit of 3 characters for a sign does
        // not cut the name.
        model.setData(model.index(dlg->SgDat->currentRow(), TDefDatDlg::ColField1), name, Qt::EditRole);
        table = list->table;
        column = list->field1;
    }
    dlg->BtnSichernClick();
    QCoreApplication::processEvents();
    QVERIFY(dlg->close());
    dlg.reset();
    // A second connection sees only what was committed. The window's own connection would also
    // find rows in a transaction still open, and the check would prove less.
    auto restarted = f.testDb.connect();
    QCOMPARE(restarted->value("select count(*) from " + table + " where " + column + " = ?", {name}).toInt(), 1);
}

// At 1280 x 800 the templates list keeps its interval marks 50 pixels wide beside long
// names, and gives the name the rest.
void TestDefWindow::templateColumnsKeepTheirWidths()
{
    DefFixture f;
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung, Sat_IntvTyp) values (1, ?, 3)",
                {QString("Jahreswartung der Kälteanlage mit Dichtheitsprüfung und Filterwechsel")});
    auto dlg = open();
    dlg->resize(1280, 800);
    dlg->selectNode(dlg->findNode(TDefDatDlg::Vorlagen));
    // Gives the window time to lay itself out in its new size before the widths are read.
    QTest::qWait(50);
    QCOMPARE(dlg->SgWat->columnWidth(TDefDatDlg::ColStd), 50);
    QCOMPARE(dlg->SgWat->columnWidth(TDefDatDlg::ColZeit), 50);
    int belegt = 0;
    for (int c = 0; c < 5; ++c)
        belegt += dlg->SgWat->columnWidth(c);
    // The five columns together fill the visible width exactly, leaving neither a gap nor a need
    // to scroll sideways.
    QCOMPARE(belegt, dlg->SgWat->viewport()->width());
}

void TestDefWindow::deletingTheFirstOfThreeTemplates()
{
    DefFixture f;
    for (int i = 1; i <= 3; ++i)
        f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (?, ?)", {i, "Vorlage " + QString::number(i)});
    f.db().exec("insert into SaaDaten (Saa_Id, Saa_SatId, Saa_Nummer, Saa_Bezeichnung) values (1, 1, 1, 'x')");
    auto dlg = open();
    dlg->selectNode(dlg->findNode(TDefDatDlg::Vorlagen));
    QCOMPARE(dlg->SgWat->rowCount(), 3);
    // Opening the node chooses the first template. After its delete the choice moves on to
    // template 2, the rule nextAfterDelete applies to the first entry.
    QCOMPARE(dlg->AktSatId, 1);
    dlg->VorlageLoeschen(); // D-9 answered Yes
    QCOMPARE(f.messages.texts(), QStringList{MessDefText(9, "Vorlage 1")});
    QCOMPARE(dlg->SgWat->rowCount(), 2);
    QCOMPARE(dlg->AktSatId, 2);
    QCOMPARE(f.count("select count(*) from SaaDaten"), 0);
}

// At 1280 x 800 a long template name stands whole in the list; the type column gives way.
void TestDefWindow::templateNamesAreWhole()
{
    DefFixture f;
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (1, ?)",
                {QStringLiteral("Wartung Brandmeldeanlage durch Fachfirma nach DIN 14675 mit Prüfbuch")});
    auto dlg = open();
    dlg->resize(1280, 800);
    dlg->selectNode(dlg->findNode(TDefDatDlg::Vorlagen));
    QCoreApplication::processEvents();
    // Returns the texts that do not fit their place, so an empty list is a pass; otherwise they
    // are named in the failure message.
    const QStringList cut = FieldChecks::cutNamesAndValues(dlg.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

void TestDefWindow::intervalBoxesOnThePage()
{
    DefFixture f;
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (1, 'Vorlage')");
    auto dlg = open();
    dlg->selectNode(dlg->findNode(TDefDatDlg::Vorlagen));
    dlg->CBStd->setChecked(true);
    // setChecked does not count as a click in Qt, so the handler is called by hand after each
    // change of a box.
    dlg->IntervallClick();
    QCOMPARE(dlg->EdIntvStd->text(), QString("1000"));
    // The mark appears in the list at once, before anything is saved.
    QCOMPARE(dlg->SgWat->text(0, TDefDatDlg::ColStd), QString("x"));
    dlg->CBZeit->setChecked(true);
    dlg->IntervallClick();
    QCOMPARE(dlg->EdIntvZeit->text(), QString("30"));
    QVERIFY(dlg->DatenSichern(false));
    const auto row = f.db().row("select Sat_IntvTyp, Sat_IntvStd, Sat_IntvZeit from SatDaten where Sat_Id = 1");
    QCOMPARE(row->at(0).toInt(), 3);
    QCOMPARE(row->at(1).toInt(), 1000);
    QCOMPARE(row->at(2).toInt(), 30);
}

void TestDefWindow::noDropsTheTemplateChange()
{
    DefFixture f;
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (1, 'Erste')");
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (2, 'Zweite')");
    auto dlg = open();
    dlg->selectNode(dlg->findNode(TDefDatDlg::Vorlagen));
    QCOMPARE(dlg->AktSatId, 1);
    dlg->CBStd->setChecked(true);
    dlg->IntervallClick();
    f.messages.answerWith(MsgButton::No);
    // The argument is the row, counted from 0, so 1 means the second template. Leaving the first
    // one raises the question, and No goes on to the new template without writing the old one.
    dlg->VorlageWaehlen(1);
    QCOMPARE(f.messages.texts(), QStringList{MessAlgText(10)});
    QCOMPARE(dlg->AktSatId, 2);
    QVERIFY(f.db().value("select Sat_IntvTyp from SatDaten where Sat_Id = 1").isNull());
    QVERIFY(!f.wat.IBQSat.hasPendingChanges());
}

void TestDefWindow::instructionsOfTheTemplates_data()
{
    QTest::addColumn<MsgButton>("answer");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("Yes writes the instructions") << MsgButton::Yes << QStringList{"Prüfen", "Schmieren"};
    QTest::newRow("No drops them") << MsgButton::No << QStringList{"Prüfen"};
}

void TestDefWindow::instructionsOfTheTemplates()
{
    QFETCH(MsgButton, answer);
    QFETCH(QStringList, stored);
    DefFixture f;
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (1, 'Erste')");
    f.db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung) values (2, 'Zweite')");
    f.db().exec("insert into SaaDaten (Saa_Id, Saa_SatId, Saa_Nummer, Saa_Bezeichnung) values (1, 1, 1, 'Prüfen')");
    f.db().exec("insert into SaaDaten (Saa_Id, Saa_SatId, Saa_Nummer, Saa_Bezeichnung) values (2, 2, 1, 'Zweite Anweisung')");
    auto dlg = open();
    dlg->selectNode(dlg->findNode(TDefDatDlg::Vorlagen));
    QVERIFY(dlg->PCWart->isTabEnabled(1));
    dlg->PCWart->setCurrentIndex(1);
    QCOMPARE(dlg->EdiWaaFrm1->rows().first().text, QString("Prüfen"));
    dlg->EdiWaaFrm1->grid()->setCurrentRow(0);
    dlg->EdiWaaFrm1->NeueAnweisung();
    // The new instruction went in above the current one and now stands in row 0. Moving it down
    // with Verschieben(false) gives "Prüfen", "Schmieren", the order the Yes case expects to find
    // stored.
    dlg->EdiWaaFrm1->grid()->setValue(0, 1, QString("Schmieren"));
    dlg->EdiWaaFrm1->grid()->setCurrentRow(0);
    dlg->EdiWaaFrm1->Verschieben(false);
    QVERIFY(dlg->hasPendingChanges());
    f.messages.answerWith(answer);
    dlg->VorlageWaehlen(1);
    QCOMPARE(f.messages.texts(), QStringList{MessAlgText(10)});
    QStringList texts;
    // Read by number, so the result shows the stored order as well as the texts.
    for (const DbRow &r : f.db().rows("select Saa_Bezeichnung from SaaDaten where Saa_SatId = 1 order by Saa_Nummer"))
        texts << r.at(0).toString();
    QCOMPARE(texts, stored);
    // The editor must count as unchanged after either answer, or the next change of template would
    // ask again.
    QVERIFY(!dlg->EdiWaaFrm1->WaaModi);
    // Back on the general page, another template: its instructions when the page shows again.
    dlg->PCWart->setCurrentIndex(0);
    QCOMPARE(dlg->AktSatId, 2);
    dlg->PCWart->setCurrentIndex(1);
    QCOMPARE(dlg->EdiWaaFrm1->ownerId(), 2);
    QCOMPARE(dlg->EdiWaaFrm1->rows().first().text, QString("Zweite Anweisung"));
}

void TestDefWindow::technicalDataOfAType()
{
    DefFixture f;
    const int type = f.type("Kessel");
    const int a = f.item("Leistung", "kW"), b = f.item("Inhalt", "l");
    TTedCopDlg dlg(f.db());
    // The type has to be set before the dialog is shown.
    dlg.AtpId = QString::number(type);
    dlg.AgrTyp = "Kessel";
    dlg.show();
    QCOMPARE(dlg.Sg1->rowCount(), 1);
    dlg.dropItem(a, 0); // fills the blank first line of the empty list
    QCOMPARE(dlg.Sg1->rowCount(), 1);
    QCOMPARE(dlg.libraryNode(a)->data(0, TTedCopDlg::CodeRole).toInt(), int(TTedCopDlg::Zugeordnet));
    dlg.dropItem(a, -1); // carried already: not offered again
    // A row of -1 puts the item at the end of the list; a row number drops it on that line.
    dlg.dropItem(b, -1);
    QCOMPARE(dlg.Sg1->rowCount(), 2);
    dlg.ZuordnungSpeichern();
    QCOMPARE(f.count("select count(*) from AtlDaten where Atl_AtpId = ?", {type}), 2);

    dlg.removeLine(0); // a written line goes at once
    QCOMPARE(f.count("select count(*) from AtlDaten where Atl_AtpId = ?", {type}), 1);
    QCOMPARE(dlg.libraryNode(a)->data(0, TTedCopDlg::CodeRole).toInt(), int(TTedCopDlg::Frei));
    f.messages.answerWith(MsgButton::No);
    dlg.reject();
    QCOMPARE(f.messages.texts(), QStringList{MessAlgText(10)});
    QCOMPARE(dlg.result(), int(QDialog::Accepted)); // something was written while it was open
    // Answering No does not bring back the line removed above: that delete was written at once and
    // is no longer pending.
    QCOMPARE(f.count("select count(*) from AtlDaten where Atl_AtpId = ?", {type}), 1);
}

// The title lines of a type's technical data are underlined, on the type's page and in the
// assignment dialog alike; the items under them are not.
void TestDefWindow::titleLinesAreUnderlined()
{
    DefFixture f;
    const int type = f.type("Kessel");
    f.line(type, f.item("Kenndaten", "TITEL"), 0);
    f.line(type, f.item("Leistung", "kW"), 1);
    // Reads the font the model hands to the view for the first column of each row, so the same
    // check serves both grids.
    const auto underlined = [](const ListGrid *grid) {
        QList<bool> lines;
        for (int r = 0; r < grid->rowCount(); ++r)
            lines << grid->model()->index(r, 0).data(Qt::FontRole).value<QFont>().underline();
        return lines;
    };
    auto dlg = open();
    dlg->selectNode(dlg->findNode(TDefDatDlg::Typ, type));
    QCOMPARE(underlined(dlg->Sg1), (QList<bool>{true, false}));
    TTedCopDlg copy(f.db());
    copy.AtpId = QString::number(type);
    copy.AgrTyp = "Kessel";
    copy.show();
    QCOMPARE(underlined(copy.Sg1), (QList<bool>{true, false}));
}

// The assignment grid gives its columns 55 % and 20 % of its width and the group the rest,
// whatever the length of the names, as it opens from the type's page and after the dialog was
// resized; its tool bar offers the help.
void TestDefWindow::assignmentColumnsKeepTheirShares()
{
    DefFixture f;
    const int type = f.type("Kessel");
    const int lang = f.item(QStringLiteral("Nennwärmeleistung bei Vorlauftemperatur achtzig Grad Celsius"), "kW");
    auto window = open();
    window->selectNode(window->findNode(TDefDatDlg::Typ, type));
    // The widths expected for a given grid width, rounded to whole pixels, with one pixel less
    // than the rest for the last column. At 800 pixels that makes 440, 160 and 199. The viewport
    // is measured, so frame and scroll bar are left out.
    const auto sharesOf = [](const TTedCopDlg &dlg) {
        const int w = dlg.Sg1->viewport()->width();
        return QList<int>{int(w * 0.55 + 0.5), int(w * 0.2 + 0.5), w - int(w * 0.55 + 0.5) - int(w * 0.2 + 0.5) - 1};
    };
    const auto shown = [](const TTedCopDlg &dlg) {
        return QList<int>{dlg.Sg1->columnWidth(0), dlg.Sg1->columnWidth(1), dlg.Sg1->columnWidth(2)};
    };
    QStringList tools;
    // The first function opens the dialog and the second works on it while it is open; the result
    // tells whether one appeared. A failed check inside leaves only the inner function, so the
    // tool tips are gathered there and compared after it.
    const bool opened = opens<TTedCopDlg>([&] { window->Sg1DblClick(); }, [&](TTedCopDlg &dlg) {
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCoreApplication::processEvents();
        QCOMPARE(shown(dlg), sharesOf(dlg));
        dlg.dropItem(lang, 0);
        for (const QSize size : {QSize(900, 600), QSize(1200, 700)}) {
            dlg.resize(size);
            QTest::qWait(50);
            QCOMPARE(shown(dlg), sharesOf(dlg));
        }
        for (QToolButton *b : dlg.findChildren<QToolButton *>())
            tools << b->toolTip();
    });
    QVERIFY(opened);
    QVERIFY2(tools.contains(QStringLiteral("Hilfe zum Thema")), qPrintable(tools.join(", ")));
    f.messages.answerWith(MsgButton::No);
}

void TestDefWindow::readOnlyWithoutTheRight()
{
    DefFixture f;
    // Has to come after the fixture, which grants every right, and before open(), where the window
    // reads them.
    MenTab[27].MenRw = false;
    auto dlg = open();
    QVERIFY(dlg->windowTitle().endsWith(" (RO)"));
    dlg->selectNode(dlg->findNode(TDefDatDlg::Typen));
    QVERIFY(!dlg->BtnNeu->isEnabled());
    // Calls the handler past the disabled button: without the right it must still create nothing.
    dlg->BtnNeuClick();
    QCOMPARE(f.count("select count(*) from AtpDaten"), 0);
    dlg->selectNode(dlg->findNode(TDefDatDlg::Prioritaeten));
    QVERIFY(!dlg->BtnLoeschen->isEnabled());
}

// "Neu" is enabled on a node only where it makes something there: on every node, chosen as
// it opens, after a list the user worked in, and after a row of the templates was chosen, an
// enabled "Neu" adds a node or a row.
void TestDefWindow::newObjectOnlyWhereItMakesOne()
{
    DefFixture f;
    f.db().exec("insert into ZeiDaten (Zei_Id, Zei_Bezeichnung) values (1, 'kWh')");
    auto dlg = open();
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    const auto nodes = [&] {
        int n = 0;
        for (QTreeWidgetItemIterator it(dlg->TV1); *it; ++it)
            ++n;
        return n;
    };
    // The codes are collected beforehand because the loop below adds nodes to the tree, which
    // would disturb an iterator and any item pointers kept.
    QList<int> codes;
    for (QTreeWidgetItemIterator it(dlg->TV1); *it; ++it)
        codes << (*it)->data(0, TDefDatDlg::CodeRole).toInt();
    for (const int code : std::as_const(codes))
        for (const QString &before : {QStringLiteral("opened"), QStringLiteral("list"), QStringLiteral("row")}) {
            f.messages.answerWith(MsgButton::No);
            if (before == QLatin1String("list")) {
                dlg->selectNode(dlg->findNode(TDefDatDlg::Zaehlereinheiten));
                ListGrid *grid = dlg->SgDat;
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
            }
            dlg->selectNode(dlg->findNode(code));
            // This case applies only to the page with the templates and only when it has a row to
            // click; for other nodes it runs like "opened".
            if (before == QLatin1String("row") && dlg->PC1->currentWidget() == dlg->TabWart && dlg->SgWat->rowCount() > 0)
                QTest::mouseClick(dlg->SgWat->viewport(), Qt::LeftButton, {},
                                  dlg->SgWat->visualRect(dlg->SgWat->rows().index(0, 1)).center());
            if (!dlg->BtnNeu->isEnabled())
                continue;
            const int treeNodes = nodes();
            const int rows = dlg->SgDat->rowCount();
            const int templates = dlg->SgWat->rowCount();
            QTest::mouseClick(dlg->BtnNeu, Qt::LeftButton);
            // "Neu" may show its effect in three places: a node in the tree, a row in the master
            // list or a row in the templates. The master list counts only while its page is shown,
            // since a hidden grid says nothing about the chosen node.
            const bool made = nodes() > treeNodes
                              || (dlg->PC1->currentWidget() == dlg->TabDat && dlg->SgDat->rowCount() > rows)
                              || dlg->SgWat->rowCount() > templates;
            QVERIFY2(made, qPrintable(QStringLiteral("code %1 after %2").arg(code).arg(before)));
            // The row just added may raise the question on leaving it, and No drops it, so that it
            // does not carry over to the next node.
            f.messages.answerWith(MsgButton::No);
            dlg->TV1->setFocus();
        }
}

// Only the classes named here are run, so a new test class has to be added to the list. The moc
// output is included after it because the classes with Q_OBJECT are declared in a source file and
// not in a header.
VEXA_TEST_MAIN(TestDefRules, TestDefDrucken, TestDefWindow)
#include "tst_definitions.moc"
