/*
 * Tests the equipment tree at three levels: the rules for captions, sort order and settings files,
 * the tree widget with its data reader, and the choice of equipment types in two dialogs. The tree
 * and type tests fill a database through Register, build the tree, reader or dialog on it, and
 * compare what is shown or returned with the known rows. Expected ids, captions and counts come
 * straight from those rows, so changing one row in Register can break tests far away from it.
 * Tests that count SQL statements install an observer on Db, which is shared state and has to be
 * cleared before the variables it writes to go away.
 */
#include "AgrFilDialog.h"
#include "AtpAusDialog.h"
#include "EquipmentTree.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TextFile.h"
#include "TreeRules.h"
#include "TypeChoice.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(AnzeigeModus)

namespace {

// Goes one level deep only, in the order shown. A node that has children but was not yet expanded
// gives the single caption "Dummy", its placeholder.
QStringList childCaptions(const QTreeWidgetItem *node)
{
    QStringList captions;
    for (int i = 0; i < node->childCount(); ++i)
        captions << node->child(i)->text(0);
    return captions;
}

// A register under the template's root (1):
//   10 Zeta (type 1) > 11 Kind > 12 Tief > 13 Ganz tief
//   20 Ärger (type 2) > 21 Unter Ärger
//   30 alpha (type 1) > 31 nur Typ 2 (type 2)
//   40 Blatt
//   50 and 51: parents of each other, cut off from the root
class Register
{
public:
    Register()
    {
        Db &db = t.db();
        db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (?, ?, ?)", {1, "Pumpe", 3});
        db.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (?, ?, ?)", {2, "Motor", 4});
        // Columns are id, parent, description, MSR number and type; an empty QVariant stores no
        // type. Siblings are deliberately not in alphabetical order (Zeta, Ärger, alpha, Blatt),
        // so a sorted result cannot come from the insertion order. Item 50 names 51 as its parent
        // before row 51 exists.
        const QList<QVariantList> items{
            {10, 1, "Zeta", "Z-1", 1},    {11, 10, "Kind", "K-1", QVariant()},
            {12, 11, "Tief", "T-1", QVariant()}, {13, 12, "Ganz tief", "T-2", QVariant()},
            {20, 1, "Ärger", "A-2", 2},   {21, 20, "Unter Ärger", "U-1", QVariant()},
            {30, 1, "alpha", "A-1", 1},   {31, 30, "nur Typ 2", "N-1", 2},
            {40, 1, "Blatt", "B-1", QVariant()}, {50, 51, "Kreis A", "C-1", QVariant()},
            {51, 50, "Kreis B", "C-2", QVariant()}};
        for (const QVariantList &item : items)
            db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr, Agr_AtpId) "
                    "values (?, ?, ?, ?, ?)",
                    item);
    }
    Db &db() { return t.db(); }
    // Overwrites parameter 105 or adds it if the row is missing, so it works whatever the template
    // holds. The test calls it before it builds the tree.
    void setManualOrder()
    {
        db().exec("update or insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?) matching (Sys_Id)", {105, "1"});
    }

private:
    // Tests declare the Register before the trees, readers and dialogs that use its Db. Locals are
    // destroyed in reverse order, so the database outlives them.
    TestDatabase t;
};

// Runs the work and returns the SQL texts sent meanwhile, in order. It installs its own observer
// and leaves none behind, so a call inside another observed stretch would end the outer
// observation.
QStringList statementsDuring(const std::function<void()> &work)
{
    QStringList statements;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) { statements << sql; });
    work();
    // The observer refers to the local list, so it must be gone before the function returns.
    Db::setStatementObserver({});
    return statements;
}

} // namespace

// Rules that need no database: text, ordering and the lines of the settings files. Only the round
// trip touches the disk, in a temporary directory.
class TestTreeRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs this once before the other slots. The test data uses decimal commas ("0,4") and
    // places umlauts beside their base letters, as German does.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void caption_data();
    void caption();
    void order_data();
    void order();
    void settings_data();
    void settings();
    void narrowTreeWrittenBackAtTheMinimum();
    void typeFilterFile();
    void settingsFileRoundTrip();
};

void TestTreeRules::caption_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("description") << 0 << "Pumpe";
    QTest::newRow("MSR number") << 1 << "P-01";
    QTest::newRow("both") << 2 << "[P-01] Pumpe";
    QTest::newRow("unknown mode counts as description") << 7 << "Pumpe";
}

void TestTreeRules::caption()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);
    // The mode goes in as a plain number, so each row covers the conversion as well as the
    // caption. 7 is no known mode and ends up as the description.
    QCOMPARE(KnotenText(anzeigeModusFromInt(mode), "P-01", "Pumpe"), expected);
}

void TestTreeRules::order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    // Plain code point order would fail here: Ä (U+00C4) lies after B, and in the rows below a
    // lies after Z and ä after Z. The expected signs hold only for a comparison that follows the
    // language.
    QTest::newRow("umlaut with its letter") << "Ärger" << "Bank" << -1;
    QTest::newRow("case ignored") << "pumpe" << "Pumpe" << 0;
    QTest::newRow("lower case before upper later letter") << "alpha" << "Zeta" << -1;
    QTest::newRow("later letter") << "Zeta" << "ärger" << 1;
}

void TestTreeRules::order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = compareCaptions(a, b);
    // Only the sign of the comparison counts, not its size: a result of -5 becomes 0 - 1 = -1, and
    // 0 stays 0.
    QCOMPARE((result > 0) - (result < 0), sign);
}

// A file holds the last node, the display mode, the tab and the tree factor, one per line, then
// ten column widths. The values -1, 0, 0 and 0.3 are the defaults that parse() falls back to.
void TestTreeRules::settings_data()
{
    const QStringList widths{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
    QTest::addColumn<std::optional<QStringList>>("lines");
    QTest::addColumn<int>("knoten");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tab");
    QTest::addColumn<double>("faktor");
    QTest::addColumn<int>("widthsRead");
    QTest::newRow("missing") << std::optional<QStringList>() << -1 << 0 << 0 << 0.3 << 0;
    QTest::newRow("complete") << std::optional<QStringList>(QStringList{"13", "2", "3", "0,4"} + widths) << 13 << 2
                              << 3 << 0.4 << 10;
    // 5 is a number but no known mode: only the mode falls back to 0, and the rest of the file
    // still counts.
    QTest::newRow("mode out of range") << std::optional<QStringList>(QStringList{"13", "5", "1", "0,4"} + widths)
                                       << 13 << 0 << 1 << 0.4 << 10;
    // A line that is not a number discards more than itself: the node 13 read before it is lost
    // too, and no widths are taken.
    QTest::newRow("bad mode line") << std::optional<QStringList>(QStringList{"13", "x", "1", "0,4"} + widths) << -1
                                   << 0 << 0 << 0.3 << 0;
    QTest::newRow("bad factor") << std::optional<QStringList>(QStringList{"13", "1", "2", "breit"} + widths) << -1
                                << 0 << 0 << 0.3 << 0;
    // The factor 0.6 and the one width before "zz" survive, while node, mode and tab return to
    // their defaults. A failure among the widths is thus treated differently from one in the first
    // four lines.
    QTest::newRow("bad width keeps factor")
        << std::optional<QStringList>(QStringList{"13", "1", "2", "0,6", "10", "zz"}) << -1 << 0 << 0 << 0.6 << 1;
    // Reading does not raise a small factor; the minimum is applied on writing, as the next test
    // but one shows.
    QTest::newRow("tiny factor used") << std::optional<QStringList>(QStringList{"13", "1", "2", "0,01"} + widths)
                                      << 13 << 1 << 2 << 0.01 << 10;
}

void TestTreeRules::settings()
{
    QFETCH(std::optional<QStringList>, lines);
    const AggrTreeSettings s = AggrTreeSettings::parse(lines);
    // QTEST compares with the named column of the current row and needs the same type on both
    // sides, hence the int casts for the enum and the list size below.
    QTEST(s.letzterKnoten, "knoten");
    QTEST(int(s.anzeigeModus), "mode");
    QTEST(s.tab, "tab");
    QTEST(s.treeFaktor, "faktor");
    QTEST(int(s.lebColumnWidths.size()), "widthsRead");
}

void TestTreeRules::narrowTreeWrittenBackAtTheMinimum()
{
    AggrTreeSettings s;
    s.treeFaktor = 0.01;
    // Index 3 is the factor line. 0.01 is written as "0,05", so the value changes on its first
    // save and is stable after that.
    QCOMPARE(s.lines().at(3), QStringLiteral("0,05"));
    QCOMPARE(AggrTreeSettings::parse(s.lines()).treeFaktor, 0.05);
}

void TestTreeRules::typeFilterFile()
{
    QCOMPARE(parseTypeFilter(std::nullopt), QList<int>());
    // Blank and non-numeric lines are skipped, spaces around a number are ignored, and a repeated
    // type counts once: five lines give 3 and 7.
    QCOMPARE(parseTypeFilter(QStringList{"3", "", "x", " 7 ", "3"}), QList<int>({3, 7}));
    QCOMPARE(parseTypeFilter(typeFilterLines({4, 9})), QList<int>({4, 9}));
}

void TestTreeRules::settingsFileRoundTrip()
{
    QTemporaryDir root;
    const ProfileFile file(root.path(), "4711", AggrTreeFile);
    // Nothing has been saved yet, so loading from a missing file has to give the defaults.
    QCOMPARE(AggrTreeSettings::load(file).treeFaktor, AggrTreeSettings::DefaultTreeFaktor);
    AggrTreeSettings s;
    s.letzterKnoten = 13;
    s.anzeigeModus = AnzeigeModus::Kombiniert;
    s.tab = 2;
    s.treeFaktor = 0.25;
    s.lebColumnWidths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QVERIFY(s.save(file));
    QVERIFY(QFileInfo(file.path()).fileName().startsWith("4711"));
    const AggrTreeSettings read = AggrTreeSettings::load(file);
    QCOMPARE(read.letzterKnoten, 13);
    QCOMPARE(read.anzeigeModus, AnzeigeModus::Kombiniert);
    QCOMPARE(read.tab, 2);
    QCOMPARE(read.treeFaktor, 0.25);
    QCOMPARE(read.lebColumnWidths, s.lebColumnWidths);

    // A line longer than a settings file holds: the file is damaged and not read.
    QFile damaged(file.path());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The first line is valid on its own. Getting -1 instead of 13 afterwards shows that one
    // overlong line rejects the whole file.
    damaged.write("13\r\n" + QByteArray(SettingsFileLimits.maxLineLength + 1, '2') + "\r\n");
    // Closing flushes the buffered bytes; without it the load below might still see an incomplete
    // file.
    damaged.close();
    QCOMPARE(AggrTreeSettings::load(file).letzterKnoten, -1);
}

// The tree widget and its reader TreeData against the rows of Register. Nodes are loaded level by
// level, so findNode() is used here only for items whose level has already been read.
class TestEquipmentTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void opensRootWithSortedChildren();
    void expandingReadsTheChildrenAndTheirExpandSignsOnce();
    void typeFilterHidesBranches();
    void manualOrderKeptAfterSaving();
    void displayModeRecaptions();
    void goesToDeepItem();
    void goToStopsOnParentCycle();
    void goToBelowFilteredItem();
    void branchCopyStopsOnParentCycle();
    void branchIsOneReadWhateverItsDepth_data();
    void branchIsOneReadWhateverItsDepth();
    void iconsAndTitle();
};

void TestEquipmentTree::opensRootWithSortedChildren()
{
    Register r;
    EquipmentTree tree(r.db());
    QPixmap pump(4, 4);
    pump.fill(Qt::red);
    const QIcon pumpIcon(pump);
    // The list is indexed by Atp_Icon. "Pumpe" has icon 3, so Zeta of type 1 must get the fourth
    // entry.
    tree.setTypeIcons({QIcon(), QIcon(), QIcon(), pumpIcon});
    tree.BaumLaden();
    QCOMPARE(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    QCOMPARE(EquipmentTree::idOf(root), 1);
    QCOMPARE(childCaptions(root), QStringList({"alpha", "Ärger", "Blatt", "Zeta"}));
    // "alpha" has a child that is not loaded yet; the placeholder is there so that the node can be
    // expanded.
    QCOMPARE(childCaptions(root->child(0)), QStringList({"Dummy"}));
    QCOMPARE(root->child(2)->childCount(), 0); // a leaf shows no expand sign
    // QIcon has no equality operator. Copies of one icon share the cache key, so equal keys mean
    // the same icon.
    QCOMPARE(root->child(3)->icon(0).cacheKey(), pumpIcon.cacheKey());
    QVERIFY(root->child(2)->icon(0).isNull());
}

void TestEquipmentTree::expandingReadsTheChildrenAndTheirExpandSignsOnce()
{
    Register r;
    EquipmentTree tree(r.db());
    tree.BaumLaden();
    QTreeWidgetItem *zeta = tree.findNode(10);
    const QStringList first = statementsDuring([&] { zeta->setExpanded(true); });
    // The children with whether each has children of its own, in one statement, not one per child.
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.filter("exists", Qt::CaseInsensitive).size(), 1);
    QCOMPARE(childCaptions(zeta), QStringList({"Kind"}));
    QCOMPARE(childCaptions(zeta->child(0)), QStringList({"Dummy"}));
    // Collapsing comes first because expanding an open node does nothing. Only a real second
    // expansion shows that the children are kept and not read again.
    zeta->setExpanded(false);
    QVERIFY(statementsDuring([&] { zeta->setExpanded(true); }).isEmpty());
    QCOMPARE(zeta->childCount(), 1);
}

void TestEquipmentTree::typeFilterHidesBranches()
{
    Register r;
    EquipmentTree tree(r.db());
    // The list names the types to hide, not those to show. It is set before BaumLaden(), and a
    // later change is followed by another load. Without type 2, Ärger goes and takes its child 21
    // along, although that has no type.
    tree.data().setTypeFilter({2});
    tree.BaumLaden();
    QCOMPARE(childCaptions(tree.topLevelItem(0)), QStringList({"alpha", "Blatt", "Zeta"}));
    // Every child of "alpha" is of the excluded type: no expand sign.
    QCOMPARE(tree.findNode(30)->childCount(), 0);
    // Items without a type stay.
    tree.findNode(10)->setExpanded(true);
    QCOMPARE(childCaptions(tree.findNode(10)), QStringList({"Kind"}));
}

void TestEquipmentTree::manualOrderKeptAfterSaving()
{
    Register r;
    r.setManualOrder();
    // Only Zeta (1) and Blatt (2) get a position. Ärger and alpha have none and fill the first two
    // places, which is why the check below skips two captions.
    r.db().exec("insert into IdxDaten (Idx_Id, Idx_AgrId, Idx_Pos) values (?, ?, ?)", {10, 10, 1});
    r.db().exec("insert into IdxDaten (Idx_Id, Idx_AgrId, Idx_Pos) values (?, ?, ?)", {40, 40, 2});
    EquipmentTree tree(r.db());
    QVERIFY(!tree.alphaSortierung());
    tree.BaumLaden();
    QTreeWidgetItem *root = tree.topLevelItem(0);
    // Items without a position come first, in the order read.
    QCOMPARE(childCaptions(root).mid(2), QStringList({"Zeta", "Blatt"}));

    // Drop "Blatt" to the top and store the order shown.
    QTreeWidgetItem *blatt = root->takeChild(3);
    root->insertChild(0, blatt);
    const QStringList shown = childCaptions(root);
    tree.IdxSpeichern(root);
    QCOMPARE(r.db().value("select Idx_Pos from IdxDaten where Idx_AgrId = ?", {40}).toInt(), 1);
    // One row for each of the root's four children. The two rows that existed are replaced; had
    // they been kept beside the new ones, there would be six.
    QCOMPARE(r.db().value("select count(*) from IdxDaten").toInt(), 4);

    // A second tree on the same database has only the stored positions to go by, so an equal order
    // proves that saving worked.
    EquipmentTree reloaded(r.db());
    reloaded.BaumLaden();
    QCOMPARE(childCaptions(reloaded.topLevelItem(0)), shown);
}

void TestEquipmentTree::displayModeRecaptions()
{
    Register r;
    EquipmentTree tree(r.db());
    tree.BaumLaden();
    tree.setAnzeigeModus(AnzeigeModus::BenAdr);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    QCOMPARE(childCaptions(root), QStringList({"A-1", "A-2", "B-1", "Z-1"}));
    // Zeta was never expanded. Its placeholder stands for no item, so the change of mode leaves
    // its text alone.
    QCOMPARE(childCaptions(tree.findNode(10)), QStringList({"Dummy"}));
    tree.setAnzeigeModus(AnzeigeModus::Kombiniert);
    QCOMPARE(tree.findNode(20)->text(0), QStringLiteral("[A-2] Ärger"));
}

void TestEquipmentTree::goesToDeepItem()
{
    Register r;
    EquipmentTree tree(r.db());
    tree.BaumLaden();
    // Only the root's children are loaded at this point. Reaching 13 means loading 11, 12 and 13
    // on the way down through 10, which leaves the parent 12 expanded.
    QVERIFY(tree.GeheZu(13));
    QCOMPARE(EquipmentTree::idOf(tree.currentItem()), 13);
    QVERIFY(tree.findNode(12)->isExpanded());
}

void TestEquipmentTree::goToStopsOnParentCycle()
{
    Register r;
    MessageRecorder messages;
    EquipmentTree tree(r.db());
    tree.BaumLaden();
    // Start away from the root, so that the move to it can be seen.
    tree.setCurrentItem(tree.findNode(40));
    // The parents of 50 run 51, 50, 51 and so on without reaching the root. GeheZu() has to notice
    // this, give up and select the root, without a message.
    QVERIFY(!tree.GeheZu(50));
    QCOMPARE(EquipmentTree::idOf(tree.currentItem()), 1);
    QVERIFY(!tree.GeheZu(999)); // gone: the selection stays
    QCOMPARE(EquipmentTree::idOf(tree.currentItem()), 1);
    QVERIFY(messages.texts().isEmpty());
}

void TestEquipmentTree::goToBelowFilteredItem()
{
    Register r;
    MessageRecorder messages;
    EquipmentTree tree(r.db());
    tree.data().setTypeFilter({2});
    tree.BaumLaden();
    // Item 21 has no type itself, but its parent 20 is of the hidden type 2, so the way down ends
    // at the root. Unlike the circle above, this case tells the user.
    QVERIFY(!tree.GeheZu(21));
    QCOMPARE(EquipmentTree::idOf(tree.currentItem()), 1);
    QCOMPARE(messages.texts(), QStringList({MessArtText(64)}));

    tree.data().setTypeFilter({});
    tree.BaumLaden();
    QVERIFY(tree.GeheZu(21));
    QCOMPARE(EquipmentTree::idOf(tree.currentItem()), 21);
}

// Uses the reader without a widget. From 50 the walk finds 51, whose child is 50 again; an item
// already taken is not taken twice, so the result is 50 and 51.
void TestEquipmentTree::branchCopyStopsOnParentCycle()
{
    Register r;
    TreeData data(r.db());
    data.setTypeFilter({2});
    QList<int> ids;
    for (const TreeItem &item : data.branch(10))
        ids << item.id;
    QCOMPARE(ids, QList<int>({10, 11, 12, 13}));
    ids.clear();
    for (const TreeItem &item : data.branch(50))
        ids << item.id;
    QCOMPARE(ids, QList<int>({50, 51}));
    QCOMPARE(data.branch(40).size(), 1);
    // 20 is itself of the excluded type 2 and is still returned, together with 21.
    QCOMPARE(data.branch(20).size(), 2); // the type filter does not apply
    // ancestors() reports a chain that never reaches the root by an empty result, not by a partial
    // list.
    QVERIFY(!data.ancestors(50));
}

// Ids are expected parent first and depth first: 13 comes before 20, although 20 lies directly
// below the root. A circle starts with the item asked for, so 51 gives 51, 50.
void TestEquipmentTree::branchIsOneReadWhateverItsDepth_data()
{
    QTest::addColumn<int>("agrId");
    QTest::addColumn<QList<int>>("ids");
    // The root's branch holds the whole register but the circle cut off from it.
    QTest::newRow("root") << 1 << QList<int>{1, 10, 11, 12, 13, 20, 21, 30, 31, 40};
    QTest::newRow("four levels") << 10 << QList<int>{10, 11, 12, 13};
    QTest::newRow("leaf") << 13 << QList<int>{13};
    QTest::newRow("circle") << 51 << QList<int>{51, 50};
}

// A branch a thousand levels deep costs what a flat one does: the item, then its branch.
void TestEquipmentTree::branchIsOneReadWhateverItsDepth()
{
    QFETCH(int, agrId);
    QFETCH(QList<int>, ids);
    Register r;
    TreeData data(r.db());
    int statements = 0;
    // Installed after Register has filled the database, so its inserts are not counted.
    Db::setStatementObserver([&statements](const QString &, const QVariantList &) { ++statements; });
    // A failing QCOMPARE returns from the function at once. The guard clears the observer on that
    // path too; otherwise it would go on writing to a counter that no longer exists.
    const auto observerOff = qScopeGuard([] { Db::setStatementObserver({}); });
    QList<int> read;
    for (const TreeItem &item : data.branch(agrId))
        read << item.id;
    QCOMPARE(read, ids);
    QCOMPARE(statements, 2);
}

void TestEquipmentTree::iconsAndTitle()
{
    Register r;
    EquipmentTree tree(r.db());
    QList<QIcon> icons;
    for (int i = 0; i < 6; ++i) {
        QPixmap pixmap(4, 4);
        pixmap.fill(QColor::fromHsv(i * 50, 200, 200));
        icons << QIcon(pixmap);
    }
    tree.setTypeIcons(icons);
    tree.data().setTypeFilter({2});
    tree.BaumLaden();
    // Every item, the root and those the filter hides included.
    QCOMPARE(EquipmentTree::BaumTitel(tree.data().itemCount()), QStringLiteral("Aggregatebaum (12 Objekte)"));

    // The definitions gave type 1 another icon, and another user gave "Blatt" type 1.
    r.db().exec("update AtpDaten set Atp_Icon = ? where Atp_Id = ?", {5, 1});
    r.db().exec("update AgrDaten set Agr_AtpId = ? where Agr_Id = ?", {1, 40});
    // -1 refreshes the loaded nodes in one go. 10 and 30 change because type 1 now has icon 5, and
    // 40 because it has become type 1.
    const QStringList statements = statementsDuring([&] { tree.IconsLaden(-1); });
    QCOMPARE(statements.size(), 1);
    QVERIFY(statements.first().contains("in (", Qt::CaseInsensitive)); // the loaded nodes only
    for (int id : {10, 30, 40})
        QCOMPARE(tree.findNode(id)->icon(0).cacheKey(), icons[5].cacheKey());
    QCOMPARE(tree.findNode(1)->icon(0).cacheKey(), icons[0].cacheKey());

    r.db().exec("update AgrDaten set Agr_AtpId = ? where Agr_Id = ?", {2, 40});
    tree.setCurrentItem(tree.findNode(40));
    // With an id, only that item is refreshed: 40 takes icon 4 of type 2, while 10 keeps icon 5.
    // Type 2 is filtered out, but 40 stays in the tree because nothing reloads it.
    tree.IconsLaden(40);
    QCOMPARE(tree.findNode(40)->icon(0).cacheKey(), icons[4].cacheKey());
    QCOMPARE(tree.findNode(10)->icon(0).cacheKey(), icons[5].cacheKey());
}

// The choice of types: which ones can be filtered, when a choice counts as changed, and what the
// two dialogs preselect, return and remember.
class TestTypeChoice : public QObject
{
    Q_OBJECT

private slots:
    void filterListsUsedTypesOnly();
    void changed_data();
    void changed();
    void pickerPreselection_data();
    void pickerPreselection();
    void filterDialog();
    void typePicker();
};

void TestTypeChoice::filterListsUsedTypesOnly()
{
    Register r;
    // Type 3 is used by item 60 but marked with Atp_Ebene, and type 4 is used by nothing. Neither
    // may appear in the list, which leaves two types.
    r.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon, Atp_Ebene) values (?, ?, ?, ?)",
                {3, "Ebene", 1, 1});
    r.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)", {4, "Ungenutzt"});
    r.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId) values (?, ?, ?, ?)",
                {60, 1, "Halle", 3});
    const QList<FilterableType> types = filterableTypes(r.db());
    QCOMPARE(types.size(), 2);
    // Sorted by name, not by id: Motor is type 2, Pumpe type 1. Motor's two items are 20 and 31.
    QCOMPARE(types[0].bezeichnung, QStringLiteral("Motor"));
    QCOMPARE(types[0].itemCount, 2);
    QCOMPARE(types[1].bezeichnung, QStringLiteral("Pumpe"));
    QCOMPARE(types[1].icon, 3);
    // Type 4 was excluded but no item uses it: saving drops it.
    QCOMPARE(excludedTypes(types, {1}), QList<int>({2}));
}

void TestTypeChoice::changed_data()
{
    QTest::addColumn<QList<int>>("in");
    QTest::addColumn<QList<int>>("out");
    QTest::addColumn<bool>("changed");
    QTest::newRow("same") << QList<int>{2, 5} << QList<int>{2, 5} << false;
    QTest::newRow("same, other order") << QList<int>{5, 2} << QList<int>{2, 5} << false;
    QTest::newRow("one more") << QList<int>{2} << QList<int>{2, 5} << true;
    // Equal length is not enough to call two lists the same: 4 was exchanged for 5.
    QTest::newRow("one exchanged") << QList<int>{2, 4} << QList<int>{2, 5} << true;
    QTest::newRow("dropped") << QList<int>{2, 4} << QList<int>{2} << true;
}

void TestTypeChoice::changed()
{
    QFETCH(QList<int>, in);
    QFETCH(QList<int>, out);
    QTEST(exclusionsChanged(in, out), "changed");
}

void TestTypeChoice::pickerPreselection_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<std::optional<QStringList>>("file");
    QTest::addColumn<int>("expected");
    QTest::newRow("no type, remembered") << 0 << std::optional<QStringList>(QStringList{"7"}) << 7;
    QTest::newRow("own type wins") << 3 << std::optional<QStringList>(QStringList{"7"}) << 3;
    QTest::newRow("no file") << 0 << std::optional<QStringList>() << 0;
    QTest::newRow("empty file") << 0 << std::optional<QStringList>(QStringList{""}) << 0;
}

void TestTypeChoice::pickerPreselection()
{
    QFETCH(int, itemType);
    QFETCH(std::optional<QStringList>, file);
    // Type 0 means none. The remembered type counts only if the item has no type of its own, and a
    // missing or empty file also gives 0.
    QTEST(preselectedType(itemType, rememberedType(file)), "expected");
}

void TestTypeChoice::filterDialog()
{
    Register r;
    {
        // No item has type 99, so it gets no row. A checked row means the type is shown, an
        // unchecked one that it is filtered out.
        AgrFilDialog unchanged(r.db(), {2, 99});
        QCOMPARE(unchanged.grid()->rowCount(), 2);
        QVERIFY(!unchanged.grid()->isChecked(0, 0)); // Motor, excluded
        QVERIFY(unchanged.grid()->isChecked(1, 0));
        unchanged.sichern()->click();
        QCOMPARE(unchanged.result(), int(QDialog::Accepted));
        // The type no item uses is dropped, which is a change.
        QCOMPARE(unchanged.filterOut(), QList<int>({2}));
        QVERIFY(unchanged.mody());
    }
    AgrFilDialog dialog(r.db(), {2});
    dialog.setAll(false);
    // With nothing checked the tree would lose every listed type, so saving is blocked.
    // QTRY_VERIFY keeps the event loop running while it waits, which allows for a button state
    // that is updated late.
    QTRY_VERIFY(!dialog.sichern()->isEnabled());
    ListGridModel &model = dialog.grid()->rows();
    // Row 0 is Motor, type 2. Checking it leaves only Pumpe unchecked, so the excluded list turns
    // from 2 into 1.
    model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QTRY_VERIFY(dialog.sichern()->isEnabled());
    dialog.sichern()->click();
    QCOMPARE(dialog.filterOut(), QList<int>({1}));
    QVERIFY(dialog.mody());

    // Saving without touching anything gives the same list back and must not count as a change.
    AgrFilDialog same(r.db(), {2});
    same.sichern()->click();
    QVERIFY(!same.mody());
}

void TestTypeChoice::typePicker()
{
    Register r;
    QTemporaryDir root;
    const ProfileFile memory(root.path(), "4711", AtpAusFilFile);
    // Column 2 of the picker's grid holds the type id.
    auto chosenRowId = [](const AtpAusDialog &d) { return d.grid()->value(d.grid()->currentRow(), 2).toInt(); };
    {
        AtpAusDialog picker(r.db(), 2, memory);
        QCOMPARE(chosenRowId(picker), 2);
        // The text is found inside the name and regardless of case: "UMP" matches Pumpe but not
        // Motor.
        picker.nameFilter()->setText("UMP");
        QCOMPARE(picker.grid()->rowCount(), 1);
        picker.grid()->setCurrentRow(0);
        picker.choose();
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.atpId(), 1);
    }
    // Choosing a type also writes its id to the profile file, from which the next picker takes its
    // proposal.
    QCOMPARE(memory.read(), std::optional<QStringList>(QStringList{"1"}));
    // An item without type: the type chosen last is proposed.
    AtpAusDialog again(r.db(), 0, memory);
    QCOMPARE(chosenRowId(again), 1);
    again.reject();
    // Even after cancelling, atpId() holds the proposed type. A caller has to look at result() to
    // tell a cancelled dialog from a choice.
    QCOMPARE(again.atpId(), 1);
}

VEXA_TEST_MAIN(TestTreeRules, TestEquipmentTree, TestTypeChoice)

#include "tst_equipment.moc"
