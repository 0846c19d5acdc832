/*
 * Checks the maintenance overview in three layers: rule functions called with plain values, reads
 * and searches on a test database, and the window itself driven through its tree, combo boxes and
 * commands. Tests that need data build a Site first, which fills the database and publishes it
 * through globals such as DM1 and DBWat; windows are opened after it and so are destroyed before
 * it. Orders are inserted directly as rows, and the tests then compare tree captions, counts and
 * columns. Counts in the window are read in the background, so a test that changes a filter waits
 * for backgroundReadsEnded() before it compares them.
 */
#include "AllRights.h"
#include "DBVexaProf.h"
#include "DmWatDb.h"
#include "EdiWalFrame.h"
#include "FixedClock.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "ProfileFile.h"
#include "SearchText.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WalAnzDialog.h"
#include "WalDatDialog.h"
#include "WalOverviewData.h"
#include "WalOverviewRules.h"
#include "WalSuchDialog.h"
#include "WorkOrderEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "ListGrid.h"

namespace {

// The year is fixed at 2026, so at(3, 5) is midnight on 5 March 2026. Dates in another year have
// to be built by hand, as statusCountsAndLazyBranches does for 2024.
QDateTime at(int m, int d, int hour = 0)
{
    return QDateTime(QDate(2026, m, d), QTime(hour, 0));
}

// The time that Site's clock reports: 20 March 2026, 10:00. Expected values such as the done
// branch's start, 365 days earlier, are computed from it and not from the real date.
const QDateTime Now = at(3, 20, 10);

// The template's root (1) with a hall "Halle" [H-1] and under it a pump "Pumpe" [PU-12]
// and a fan "Lüfter" [LU-7], a department "Technik" that owns the pump, and two
// priorities whose ids do not follow their positions.
struct Site
{
    // The members are already built when this body runs, so the globals can point at them. Rows go
    // in from parent to child because each insert needs the id returned by an earlier one: the
    // pump takes both halle and technik. Tests create the Site before they write a ProfileFile
    // without a folder or open a window.
    Site()
    {
        DM1 = dm.get();
        DBWat = wat.get();
        PfadDB = m_folder.path();
        AktPerNr = QStringLiteral("77");
        technik = insertRow(db(), "GrpDaten", {"Grp_Name"}, {"Technik"});
        halle = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"}, {1, "Halle", "H-1"});
        pumpe = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                          {halle, "Pumpe", "PU-12", technik});
        luefter = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"}, {halle, "Lüfter", "LU-7"});
        db().exec("insert into WprDaten (Wpr_Id, Wpr_Bezeichnung) values (?, ?)", {5, "hoch"});
        db().exec("insert into WprDaten (Wpr_Id, Wpr_Bezeichnung) values (?, ?)", {9, "niedrig"});
    }
    // The body runs before the members are destroyed, so the globals are null by the time dm and
    // wat go away, and the next Site starts from cleared pointers.
    ~Site()
    {
        DBWat = nullptr;
        DM1 = nullptr;
    }
    // A copy would leave two objects answering for the same globals, and the first one destroyed
    // would clear them for the other.
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    Db &db() { return dm->db(); }

    // Inserts one order and returns its id. Dates and priority left out are stored as null, which
    // the tests for missing dates rely on. Origin defaults to 1; the tests pass 11 where they
    // expect a fault's picture and 12 for orders that the counts and the search must leave out.
    int order(int agrId, int status, const QString &referenz, const QVariant &soll = {}, const QVariant &ist = {},
              int herkunft = 1, const QString &bezeichnung = {}, const QVariant &wprId = {})
    {
        return insertRow(db(), "WalDaten",
                         {"Wal_AgrId", "Wal_Status", "Wal_Referenz", "Wal_SollDatum", "Wal_IstDatum", "Wal_Herkunft",
                          "Wal_Bezeichnung", "Wal_WprId"},
                         {agrId, status, referenz, soll, ist, herkunft, bezeichnung, wprId});
    }

    // Callers compare counts straight after this, so it suits tests that want the finished tree;
    // branchesShowBeforeTheirCounts uses openModuleWindowWhileReading to see the state before.
    std::unique_ptr<TWalDatDlg> openWindow() { return openModuleWindow<TWalDatDlg>(19); }

    // The declaration order matters from here to wat: dm is built from t.settings() and wat from
    // dm->db(). Destruction runs the other way, so wat goes before the database it works on.
    TestDatabase t;
    FixedClock clock{Now};
    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>(t.settings());
    std::unique_ptr<TDBWat> wat = std::make_unique<TDBWat>(dm->db());
    MessageRecorder messages;
    int technik = 0;
    int halle = 0;
    int pumpe = 0;
    int luefter = 0;

private:
    QTemporaryDir m_folder;
    AllRights m_rights;
};

// Reads the direct children in display order, so comparing the list checks sorting as well as
// captions. A branch whose orders are not read yet yields the single text "Dummy".
QStringList childTexts(const QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

} // namespace

// ---------------------------------------------------------------- rules without a window

class TestOverviewRules : public QObject
{
    Q_OBJECT
private slots:
    void msrPatterns_data();
    void msrPatterns();
    void captions_data();
    void captions();
    void walAnzFile_data();
    void walAnzFile();
    void sortOrder_data();
    void sortOrder();
    void walTreeFile_data();
    void walTreeFile();
};

// Stars at the ends of the text become the SQL wildcard, a text without stars must match whole,
// and letters are raised to upper case.
void TestOverviewRules::msrPatterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("contains") << "*PU*" << "%PU%";
    QTest::newRow("starts with") << "PU*" << "PU%";
    QTest::newRow("ends with") << "*12" << "%12";
    QTest::newRow("exact, upper case") << "ab" << "AB";
    QTest::newRow("none") << "" << "";
    // Traced: the first star becomes %, then 50 stays, % and _ each get a backslash, a turns into
    // A, the backslash is doubled and the last star becomes %.
    QTest::newRow("wildcards of the text stand for themselves") << "*50%_a\\*" << "%50\\%\\_A\\\\%";
    QTest::newRow("a quote is plain text") << "O'B*" << "O'B%";
}

void TestOverviewRules::msrPatterns()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    const QVariant search = msrPattern(text);
    // msrPattern may return an invalid variant, from which no SearchText can be taken. A null
    // QString stands in for it, and Qt compares that as equal to an empty one.
    QCOMPARE(search.isValid() ? search.value<SearchText>().likePattern() : QString(), pattern);
}

// The part codes pick the values handed to walKnotenText: 1 the date, 2 the address PU-12, 3 the
// name, 4 the reference. The caption follows the order of the list, so 4, 2, 1 gives reference,
// address, date.
void TestOverviewRules::captions_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("caption");
    const QDate d(2026, 3, 1);
    const QString ds = kurzDatum(d);
    QTest::newRow("date and name") << QStringList{"1", "3"} << d << ds + " ¦¦ Pumpe";
    QTest::newRow("without date first") << QStringList{"1", "3"} << QDate() << "[Datum fehlt] ¦¦ Pumpe";
    // The text for a missing date depends on its place: bracketed when it comes first, without
    // brackets and with a trailing blank when it comes later. The blank is part of the expected
    // value.
    QTest::newRow("without date later") << QStringList{"4", "1"} << QDate() << "2026-0007 ¦¦ Datum fehlt ";
    QTest::newRow("reference, MSR, date") << QStringList{"4", "2", "1"} << d << "2026-0007 ¦¦ PU-12 ¦¦ " + ds;
    QTest::newRow("nothing") << QStringList{} << d << "";
}

void TestOverviewRules::captions()
{
    QFETCH(QStringList, parts);
    QFETCH(QDate, datum);
    QFETCH(QString, caption);
    QCOMPARE(walKnotenText(parts, datum, "PU-12", "Pumpe", "2026-0007"), caption);
}

void TestOverviewRules::walAnzFile_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("datumOrder");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("D 4 2") << QStringList{"D", "4", "2"} << false << true << QStringList{"4", "2"};
    QTest::newRow("missing file") << QStringList{} << true << true << QStringList{"1", "3"};
    QTest::newRow("caption order") << QStringList{"3", "1"} << false << false << QStringList{"3", "1"};
    QTest::newRow("only D") << QStringList{"D"} << false << true << QStringList{};
    // "x" and "7" name no part and the second "2" is a repeat, so one "2" remains. With no "D"
    // among the lines, date order is off.
    QTest::newRow("other lines ignored") << QStringList{"x", "7", "2", "2"} << false << false << QStringList{"2"};
}

void TestOverviewRules::walAnzFile()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, missing);
    QFETCH(bool, datumOrder);
    QFETCH(QStringList, parts);
    QTemporaryDir dir;
    const ProfileFile file(dir.path(), "77", WalAnzFile);
    // The "missing file" row skips the write, so read() runs on a path where nothing exists and
    // the defaults have to come from that.
    if (!missing)
        QVERIFY(file.write(lines));
    const WalAnzSettings s = WalAnzSettings::parse(file.read());
    QCOMPARE(s.datumOrder, datumOrder);
    QCOMPARE(s.parts, parts);
}

// The result is 1 when the first node belongs after the second, -1 when before and 0 when neither.
// With date order on, open orders compare by date alone, planned and printed ones by date and then
// caption, and done ones with the newest first.
void TestOverviewRules::sortOrder_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("datumOrder");
    QTest::addColumn<QDate>("da");
    QTest::addColumn<QString>("ta");
    QTest::addColumn<QDate>("db");
    QTest::addColumn<QString>("tb");
    QTest::addColumn<int>("result");
    const QDate m1(2026, 3, 1), m2(2026, 3, 2);
    QTest::newRow("open by due date") << 1 << true << m2 << "a" << m1 << "b" << 1;
    QTest::newRow("open same day equal") << 1 << true << m1 << "b" << m1 << "a" << 0;
    // An undated open order sorts before dated ones; the caption "z" shows that the text has no
    // say here.
    QTest::newRow("open without date first") << 1 << true << QDate() << "z" << m1 << "a" << -1;
    QTest::newRow("planned same day by caption") << 2 << true << m1 << "b" << m1 << "a" << 1;
    // Case counts in this comparison: "a" has a higher character code than "B", so it comes after
    // it, although the alphabet would say otherwise.
    QTest::newRow("planned caption with case") << 3 << true << m1 << "a" << m1 << "B" << 1;
    QTest::newRow("done descending") << 4 << true << m1 << "a" << m2 << "b" << 1;
    // Caption order overrides the rule for done orders: by date the older m1 would come last and
    // give 1, but "apfel" before "Birne" gives -1.
    QTest::newRow("caption order without case") << 4 << false << m1 << "apfel" << m2 << "Birne" << -1;
}

void TestOverviewRules::sortOrder()
{
    QFETCH(int, status);
    QFETCH(bool, datumOrder);
    QFETCH(QDate, da);
    QFETCH(QString, ta);
    QFETCH(QDate, db);
    QFETCH(QString, tb);
    QFETCH(int, result);
    // The exact values -1, 0 and 1 are compared, not just the sign, so the comparison function has
    // to return normalised results.
    QCOMPARE(vergleicheWalKnoten(status, datumOrder, {da, ta}, {db, tb}), result);
}

// The lines stand by position: a decimal number, the id, the priority's position, the staff flag
// and the view. Without a usable line the values are -1, 0, false and 1. The decimal is written
// through QLocale because its separator depends on the machine's locale.
void TestOverviewRules::walTreeFile_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("prio");
    QTest::addColumn<bool>("bearbeiter");
    QTest::addColumn<int>("modus");
    QTest::newRow("staff filter, equipment view")
        << QStringList{QLocale().toString(0.4), "-1", "0", "1", "2"} << -1 << 0 << true << 2;
    // Reading stops at the "x". The id 7 before it is kept, but the valid "1" and "2" after it are
    // not used, so the staff flag stays false and the view stays 1.
    QTest::newRow("damaged line keeps what came before")
        << QStringList{QLocale().toString(0.4), "7", "x", "1", "2"} << 7 << 0 << false << 1;
    QTest::newRow("empty") << QStringList{} << -1 << 0 << false << 1;
}

void TestOverviewRules::walTreeFile()
{
    QFETCH(QStringList, lines);
    QFETCH(int, id);
    QFETCH(int, prio);
    QFETCH(bool, bearbeiter);
    QFETCH(int, modus);
    const WalTreeSettings s = WalTreeSettings::parse(lines, 0.3);
    QCOMPARE(s.id, id);
    QCOMPARE(s.prioPos, prio);
    QCOMPARE(s.bearbeiter, bearbeiter);
    QCOMPARE(s.modus, modus);
    // Writing the settings and parsing them again must give the same lines. For the damaged row
    // this means the rewritten file is complete and stable.
    QCOMPARE(WalTreeSettings::parse(s.lines(), 0.3).lines(), s.lines());
}

// ---------------------------------------------------------------- reads and search

class TestOverviewData : public QObject
{
    Q_OBJECT
private slots:
    void msrFilterCounts_data();
    void msrFilterCounts();
    void searchPlannedAndPrinted();
    void searchFindsTheTextAsTyped_data();
    void searchFindsTheTextAsTyped();
    void searchDialogWithoutHit();
    void newFaultTakesFilterAndReading();
};

// The counts refer to three open orders on PU-12, LU-7 and H-1. For example "*u-*" finds the first
// two whatever the case, while "PU" without a star would have to be a whole address and finds
// none.
void TestOverviewData::msrFilterCounts_data()
{
    QTest::addColumn<QString>("msr");
    QTest::addColumn<int>("count");
    QTest::newRow("contains") << "*u-*" << 2;
    QTest::newRow("starts with") << "PU*" << 1;
    QTest::newRow("ends with") << "*7" << 1;
    QTest::newRow("exact, any case") << "h-1" << 1;
    QTest::newRow("exact needs the whole address") << "PU" << 0;
    QTest::newRow("a percent sign is no wildcard") << "%" << 0;
    QTest::newRow("a quote is plain text") << "'*" << 0;
}

void TestOverviewData::msrFilterCounts()
{
    QFETCH(QString, msr);
    QFETCH(int, count);
    Site site;
    site.order(site.pumpe, 1, "2026-0001");
    site.order(site.luefter, 1, "2026-0002");
    site.order(site.halle, 1, "2026-0003");
    WalFilter filter;
    filter.msr = msr;
    // All three orders have status 1, the status counted here, so differences between the rows
    // come from the address filter alone.
    QCOMPARE(WalOverviewData(site.db()).count(filter, 1), count);
}

// With filter 2 the search for "pu" covers planned and printed orders. It drops 2026-0001 for
// being open and 2026-0003 for being done, although both match, and 2026-0002 because nothing in
// it holds the text.
void TestOverviewData::searchPlannedAndPrinted()
{
    Site site;
    // The hit lies in the order's title, "Spule", since neither the fan's name nor its address
    // contains "pu". The order is inserted first yet expected second, so the result has its own
    // sorting.
    site.order(site.luefter, 3, "2026-0009", {}, {}, 1, "Spule wechseln");
    site.order(site.pumpe, 2, "2026-0004");
    site.order(site.pumpe, 1, "2026-0001");
    site.order(site.luefter, 2, "2026-0002");
    site.order(site.halle, 4, "2026-0003", {}, {}, 1, "pumpe prüfen");
    // Status and reference would both match; origin 12 alone keeps this order out of the result.
    site.order(site.luefter, 2, "PU-2026", {}, {}, 12);
    QStringList refs;
    for (const WalSuchZeile &z : sucheWartungen(site.db(), "pu", 2))
        refs << z.referenz;
    QCOMPARE(refs, (QStringList{"2026-0004", "2026-0009"}));
    // With filter 0 the status no longer narrows the search. None of the texts holds a percent
    // sign, so a hit would mean that it acted as a wildcard.
    QVERIFY(sucheWartungen(site.db(), "%", 0).isEmpty());
}

// The text is found as it stands in any of the four columns, however long and whatever
// wildcards, backslashes or quotes it holds.
void TestOverviewData::searchFindsTheTextAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("a name longer than the reference") << "Brandmeldeanlage Verwaltung und Labor" << QStringList{"2026-0001"};
    QTest::newRow("in any case") << "BRANDMELDEANLAGE verw" << QStringList{"2026-0001"};
    QTest::newRow("percent") << "%" << QStringList{"2026-0002"};
    // Taken as a wildcard, the underscore would match any character before an "a" and so hit other
    // rows too; taken literally it finds just "Filter_A".
    QTest::newRow("underscore") << "_a" << QStringList{"2026-0003"};
    QTest::newRow("backslash") << "\\" << QStringList{"2026-0004"};
    QTest::newRow("quote") << "O'B" << QStringList{"2026-0005"};
    // No row can match this; the point is that a search text of this length runs and returns an
    // empty list.
    QTest::newRow("250 characters") << QString(250, u'x') << QStringList{};
}

// Each of the five orders carries one special text, and the first differs by its equipment's name
// instead of its title. The expected list therefore shows which column and character were matched.
void TestOverviewData::searchFindsTheTextAsTyped()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    Site site;
    const int anlage = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"},
                                 {site.halle, "Brandmeldeanlage Verwaltung und Labor", "BMA-1"});
    site.order(anlage, 1, "2026-0001");
    site.order(site.pumpe, 1, "2026-0002", {}, {}, 1, "Last 50% prüfen");
    site.order(site.pumpe, 1, "2026-0003", {}, {}, 1, "Filter_A wechseln");
    site.order(site.pumpe, 1, "2026-0004", {}, {}, 1, "Protokoll nach C:\\Daten");
    site.order(site.luefter, 1, "2026-0005", {}, {}, 1, "Bericht an O'Brien");
    QStringList refs;
    for (const WalSuchZeile &z : sucheWartungen(site.db(), text, 0))
        refs << z.referenz;
    QCOMPARE(refs, found);
}

// Runs searches in a row on one dialog: an unsuccessful search must empty the grid left by an
// earlier hit, and the text box remembers each text once.
void TestOverviewData::searchDialogWithoutHit()
{
    Site site;
    site.order(site.pumpe, 2, "2026-0004");
    TWalSuchDlg dialog(site.db());
    // Set before show(), because the window title checked next depends on the filter.
    dialog.Filter = 2;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("geplante Wartung suchen"));
    dialog.CB1->setEditText("xyz");
    QVERIFY(dialog.BtnStart->isEnabled());
    dialog.BtnStartClick();
    QCOMPARE(dialog.Sg1->rowCount(), 0);
    QCOMPARE(dialog.GB2->title(), QString("Suchergebnis zu \"xyz\" (Auswahl durch Doppelklick)"));
    dialog.CB1->setEditText("pu");
    dialog.BtnStartClick();
    dialog.CB1->setEditText("xyz");
    dialog.BtnStartClick();
    // Three searches have run, "xyz", "pu" and "xyz" again, and the repeat added no second entry.
    QCOMPARE(dialog.CB1->count(), 2);
    QCOMPARE(dialog.Sg1->rowCount(), 0);
    dialog.CB1->setEditText("pu");
    dialog.BtnStartClick();
    QCOMPARE(dialog.Sg1->rowCount(), 1);
    dialog.choose(0);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.WalId > 0);
}

// A new fault takes over what the filter says: with the staff switch on, the filter's id is stored
// as the person, and its priority goes along. The meter value comes from the equipment's reading,
// and the due date is the fixed current time.
void TestOverviewData::newFaultTakesFilterAndReading()
{
    Site site;
    const int mab = insertRow(site.db(), "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Meier", 1});
    site.db().exec("insert into ZwnDaten (Zwn_Id, Zwn_AgrId, Zwn_Zaehler, Zwn_Datum) values (gen_id(GEN_ZWN_ID, 1), ?, ?, ?)",
                   {site.pumpe, 1234.5, at(3, 1)});
    WalFilter filter;
    filter.bearbeiter = true;
    filter.id = mab;
    filter.wprId = 9;
    const WalZeile z = WalOverviewData(site.db()).neueStoerung(*site.wat, site.pumpe, filter);
    const auto row = site.db().row("select * from WalDaten where Wal_Id = ?", {z.walId});
    QVERIFY(row);
    QCOMPARE(row->value("Wal_Herkunft").toInt(), 11);
    QCOMPARE(row->value("Wal_Status").toInt(), 1);
    QCOMPARE(row->value("Wal_MabId").toInt(), mab);
    QCOMPARE(row->value("Wal_WprId").toInt(), 9);
    QCOMPARE(row->value("Wal_Zaehlerstand").toDouble(), 1234.5);
    QCOMPARE(row->value("Wal_SollDatum").toDateTime(), Now);
    // Creating the fault must also have created one feedback row that points to it.
    QCOMPARE(site.db().value("select count(*) from WfbDaten where Wfb_WalId = ?", {z.walId}).toInt(), 1);
    // The counterpart: the fan has no reading and the filter is at its defaults, so person, meter
    // value and priority must be null, not 0.
    const WalZeile ohne = WalOverviewData(site.db()).neueStoerung(*site.wat, site.luefter, WalFilter{});
    const auto leer = site.db().row("select Wal_MabId, Wal_Zaehlerstand, Wal_WprId from WalDaten where Wal_Id = ?",
                                    {ohne.walId});
    QVERIFY(leer->at(0).isNull() && leer->at(1).isNull() && leer->at(2).isNull());
}

// ---------------------------------------------------------------- the window

class TestOverviewWindow : public QObject
{
    Q_OBJECT
private slots:
    void statusCountsAndLazyBranches();
    void branchesShowBeforeTheirCounts();
    void captionPartsAndDateOrder();
    void displaySettingsGridFillsItsWidth();
    void statusEditMovesNode_data();
    void statusEditMovesNode();
    void filtersRebuildTheTree();
    void newFault();
    void refreshOnActivation();
    void orderInViewAfterAnotherWindowsEditor();
    void equipmentView();
    void equipmentViewCheck();
    void wholeBranchOpensAtOnce_data();
    void wholeBranchOpensAtOnce();
    void searchSelectsOrder();
    void viewFilesWrittenOnClose();
    void deadlineLights();
    void deletePlannedFromEquipmentView();
    void deleteRollsBackTask();
};

// Branches are filled on opening and emptied on closing; until then a "Dummy" child keeps them
// expandable. The caption's count comes from a separate read. A status without orders shows
// neither a count nor a child.
void TestOverviewWindow::statusCountsAndLazyBranches()
{
    Site site;
    for (int i = 1; i <= 5; ++i)
        site.order(site.pumpe, 1, QString("2026-000%1").arg(i), at(3, i));
    site.order(site.pumpe, 4, "2026-0100", {}, at(3, 1));
    // Executed in January 2024, before the default start of 20 March 2025, so it is not counted
    // until the time window is widened to 1980, when the count goes from 1 to 2.
    site.order(site.pumpe, 4, "2025-0100", {}, QDateTime(QDate(2024, 1, 1), QTime()));
    // Open, but with origin 12, so the open branch shows 5 and not 6.
    site.order(site.pumpe, 1, "I-1", {}, {}, 12);
    auto w = site.openWindow();
    QTreeWidgetItem *offen = w->statusWurzel(1);
    QCOMPARE(offen->text(0), QString("Offen (5)"));
    QCOMPARE(childTexts(offen), QStringList{"Dummy"});
    QCOMPARE(w->statusWurzel(2)->text(0), QString("Geplant"));
    QCOMPARE(w->statusWurzel(2)->childCount(), 0);
    QCOMPARE(w->statusWurzel(4)->text(0), "Erledigt ab " + kurzDatum(Now.date().addDays(-365)) + " (1)");
    offen->setExpanded(true);
    QCOMPARE(offen->childCount(), 5);
    QCOMPARE(offen->child(0)->data(0, TWalDatDlg::KindRole).toInt(), int(TWalDatDlg::Knoten::Wartung));
    offen->setExpanded(false);
    // Closing drops the five nodes and puts the placeholder back, so the next opening reads the
    // orders anew. Node pointers from before a collapse must not be used afterwards.
    QCOMPARE(childTexts(offen), QStringList{"Dummy"});
    w->setZeitfenster(QDate(1980, 1, 1));
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->statusWurzel(4)->text(0), "Erledigt ab " + kurzDatum(QDate(1980, 1, 1)) + " (2)");
}

// Looks at the window while the counts are still being read. Each status branch starts with a
// placeholder because nobody knows yet whether it has orders; the counts then add the number or
// remove the placeholder.
void TestOverviewWindow::branchesShowBeforeTheirCounts()
{
    Site site;
    for (int i = 1; i <= 5; ++i)
        site.order(site.pumpe, 1, QString("2026-000%1").arg(i), at(3, i));
    site.order(site.pumpe, 4, "2026-0100", {}, at(3, 1));
    auto w = openModuleWindowWhileReading<TWalDatDlg>(19);
    for (int s = 1; s <= 4; ++s)
        QCOMPARE(childTexts(w->statusWurzel(s)), QStringList{"Dummy"});
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen"));
    // A branch opened before the counts came keeps what it read.
    w->statusWurzel(1)->setExpanded(true);
    QCOMPARE(w->statusWurzel(1)->childCount(), 5);
    // Lets the pending counts arrive. From here on the captions carry numbers, and the empty
    // planned branch loses its placeholder.
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen (5)"));
    QCOMPARE(w->statusWurzel(1)->childCount(), 5);
    QCOMPARE(w->statusWurzel(2)->text(0), QString("Geplant"));
    QCOMPARE(w->statusWurzel(2)->childCount(), 0);
    QCOMPARE(w->statusWurzel(4)->text(0), "Erledigt ab " + kurzDatum(Now.date().addDays(-365)) + " (1)");
    QCOMPARE(childTexts(w->statusWurzel(4)), QStringList{"Dummy"});
}

// The captions show reference and address without a date, yet the nodes follow the dates: undated
// first, then 2 March, then 5 March. The settings are written before the window opens so that it
// starts with them.
void TestOverviewWindow::captionPartsAndDateOrder()
{
    Site site;
    ProfileFile(WalAnzFile).write({"D", "4", "2"});
    site.order(site.pumpe, 1, "2026-0002", at(3, 5));
    site.order(site.luefter, 1, "2026-0001", {});
    site.order(site.pumpe, 1, "2026-0003", at(3, 2));
    // Both done orders share the due date 1 January, so the expected order, 9 March before 1
    // March, can only come from the execution date.
    site.order(site.pumpe, 4, "2026-0010", at(1, 1), at(3, 1));
    site.order(site.luefter, 4, "2026-0011", at(1, 1), at(3, 9));
    auto w = site.openWindow();
    w->statusWurzel(1)->setExpanded(true);
    QCOMPARE(childTexts(w->statusWurzel(1)),
             (QStringList{"2026-0001 ¦¦ LU-7", "2026-0003 ¦¦ PU-12", "2026-0002 ¦¦ PU-12"}));
    w->statusWurzel(4)->setExpanded(true);
    QCOMPARE(childTexts(w->statusWurzel(4)), (QStringList{"2026-0011 ¦¦ LU-7", "2026-0010 ¦¦ PU-12"}));
}

// The display settings' grid gives its tick column a fifth of its width and the part's name
// the rest, also after the dialog was resized.
void TestOverviewWindow::displaySettingsGridFillsItsWidth()
{
    Site site;
    // The braces are needed: with round brackets the line would declare a function named dlg
    // instead of building the dialog.
    TWalAnzDlg dlg{ProfileFile(WalAnzFile)};
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (const QSize size : {QSize(420, 360), QSize(700, 500)}) {
        dlg.resize(size);
        // Gives the event loop time to handle the resize and the grid to set its columns; measured
        // at once, the old widths could still be there.
        QTest::qWait(50);
        const int breite = dlg.Sg1->viewport()->width();
        // The fifth is rounded down and the second column takes the remainder, so both add up
        // exactly. A viewport of 403 pixels gives 80 and 323.
        QCOMPARE(dlg.Sg1->columnWidth(0), int(0.2 * breite));
        QCOMPARE(dlg.Sg1->columnWidth(0) + dlg.Sg1->columnWidth(1), breite);
    }
}

// The three rows are the states the target branch can be in: loaded, where the node must be
// inserted; not loaded, where just the count rises; and empty, where a placeholder must also
// appear so that the branch can be opened.
void TestOverviewWindow::statusEditMovesNode_data()
{
    QTest::addColumn<bool>("plannedLoaded");
    QTest::addColumn<bool>("plannedEmpty");
    QTest::newRow("planned branch loaded") << true << false;
    QTest::newRow("planned branch not loaded") << false << false;
    QTest::newRow("planned branch empty") << false << true;
}

// The order is set to planned in the editor; leaving its node saves it and moves the node.
void TestOverviewWindow::statusEditMovesNode()
{
    QFETCH(bool, plannedLoaded);
    QFETCH(bool, plannedEmpty);
    Site site;
    const int mab = insertRow(site.db(), "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Meier", 1});
    const int walId = site.order(site.pumpe, 1, "2026-0001", at(3, 1));
    site.order(site.pumpe, 1, "2026-0002", at(3, 2));
    if (!plannedEmpty)
        site.order(site.luefter, 2, "2026-0003", at(3, 1), at(3, 30));
    auto w = site.openWindow();
    w->statusWurzel(1)->setExpanded(true);
    if (plannedLoaded)
        w->statusWurzel(2)->setExpanded(true);
    QTreeWidgetItem *node = w->findeWartung(walId);
    w->TV1->setCurrentItem(node);
    QCOMPARE(w->aktWalId(), walId);
    WorkOrderEdit &edit = w->EdiWalFrm1->edit();
    edit.setValue("Wal_IstDatum", at(3, 25));
    edit.setValue("Wal_MabId", mab);
    edit.statusGewaehlt(StatusGeplant);
    // Selecting another node is what triggers the save, so the database and the tree are compared
    // only after this line.
    w->TV1->setCurrentItem(w->statusWurzel(1));
    QCOMPARE(site.db().value("select Wal_Status from WalDaten where Wal_Id = ?", {walId}).toInt(), 2);
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen (1)"));
    // The count includes the moved order: from 0 to 1 when the branch was empty, otherwise from 1
    // to 2.
    QCOMPARE(w->statusWurzel(2)->text(0), plannedEmpty ? QString("Geplant (1)") : QString("Geplant (2)"));
    QTreeWidgetItem *moved = w->findeWartung(walId);
    if (plannedLoaded) {
        QVERIFY(moved);
        QCOMPARE(moved->parent(), w->statusWurzel(2));
        // The caption now shows the date set in the editor, 25 March, instead of the due date of 1
        // March. It also decides the position: before the other planned order, dated 30 March.
        QCOMPARE(moved->text(0), kurzDatum(QDate(2026, 3, 25)) + " ¦¦ Pumpe");
        QCOMPARE(w->statusWurzel(2)->indexOfChild(moved), 0);
    } else {
        QVERIFY(!moved);
        QCOMPARE(childTexts(w->statusWurzel(2)), QStringList{"Dummy"});
        // Opening the branch reads it from the database, so the order turns up without having been
        // moved as a node.
        w->statusWurzel(2)->setExpanded(true);
        QVERIFY(w->findeWartung(walId));
    }
}

// Applies department, priority and address in turn and resets each before the next, so one filter
// at a time explains the count of 1.
void TestOverviewWindow::filtersRebuildTheTree()
{
    Site site;
    site.order(site.pumpe, 1, "2026-0001", at(3, 1), {}, 1, {}, 9);
    site.order(site.luefter, 1, "2026-0002", at(3, 2));
    auto w = site.openWindow();
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen (2)"));
    w->CB0->setCurrentIndex(w->CB0->findText("Technik"));
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen (1)"));
    w->CB0->setCurrentIndex(0);
    w->CBP->setCurrentIndex(w->CBP->findText("Prio. niedrig"));
    // The filter must hold the priority's id 9, not its place in the list; Site gives the
    // priorities ids that differ from their positions for this reason.
    QCOMPARE(w->filter().wprId, 9);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen (1)"));
    w->CBP->setCurrentIndex(0);
    w->CF->addItem("lu*");
    w->CF->setCurrentIndex(w->CF->count() - 1);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen (1)"));
    w->statusWurzel(1)->setExpanded(true);
    QCOMPARE(childTexts(w->statusWurzel(1)), QStringList{kurzDatum(QDate(2026, 3, 2)) + " ¦¦ Lüfter"});
    // Switching to staff refills the same combo box, whose first entry now stands for all staff.
    w->setBearbeiterFilter(true);
    QCOMPARE(w->CB0->itemText(0), QString("alle Mitarbeiter"));
}

// Replaces the equipment choice by a function that notes the department it was asked for and
// returns the fan, so no dialog opens.
void TestOverviewWindow::newFault()
{
    Site site;
    site.order(site.pumpe, 1, "2026-0001", at(3, 1));
    int askedGrp = 0;
    TWalDatDlg::setAggregatWahl([&](int grpId, QWidget *) {
        askedGrp = grpId;
        return site.luefter;
    });
    auto w = site.openWindow();
    w->CB0->setCurrentIndex(w->CB0->findText("Technik"));
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen (1)"));
    w->triggerCommand("BtnNeu");
    // The choice is set on the class, not on one window, and the function refers to local
    // variables of this test. It is taken out before they go out of scope.
    TWalDatDlg::setAggregatWahl({});
    QCOMPARE(askedGrp, site.technik);
    QTreeWidgetItem *node = w->TV1->currentItem();
    QVERIFY(node);
    // The fan does not belong to the department filtered for, but the new fault still has to
    // appear in the open branch and be selected.
    QCOMPARE(node->parent(), w->statusWurzel(1));
    QCOMPARE(node->text(0), kurzDatum(Now.date()) + " ¦¦ Lüfter");
    QCOMPARE(node->data(0, TWalDatDlg::BildRole).toInt(), 25);
    QCOMPARE(w->aktWalId(), node->data(0, TWalDatDlg::IdRole).toInt());
    QCOMPARE(site.db().value("select Wal_Herkunft from WalDaten where Wal_Id = ?", {w->aktWalId()}).toInt(), 11);
}

// Rows are changed behind the window's back, and FormActivate must bring the tree into line: the
// deleted order goes and the selection with it, the new one joins the opened branch, and the open
// count stays at 2 (one less, one more).
void TestOverviewWindow::refreshOnActivation()
{
    Site site;
    const int a = site.order(site.pumpe, 1, "2026-0001", at(3, 1));
    site.order(site.pumpe, 1, "2026-0002", at(3, 2));
    auto w = site.openWindow();
    w->statusWurzel(1)->setExpanded(true);
    w->TV1->setCurrentItem(w->findeWartung(a));
    site.db().exec("delete from WalDaten where Wal_Id = ?", {a});
    const int neu = site.order(site.luefter, 1, "2026-0003", at(3, 3), {}, 11);
    site.order(site.luefter, 2, "2026-0004", at(3, 3), at(3, 4));
    w->FormActivate();
    QVERIFY(!w->findeWartung(a));
    QCOMPARE(w->aktWalId(), -1);
    QTreeWidgetItem *added = w->findeWartung(neu);
    QVERIFY(added);
    // A node added by this refresh has its date in brackets, unlike the "date ¦¦ name" captions of
    // nodes read when a branch opens.
    QCOMPARE(added->text(0), "[" + kurzDatum(QDate(2026, 3, 3)) + "] Lüfter");
    QCOMPARE(added->data(0, TWalDatDlg::BildRole).toInt(), 25);
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen (2)"));
    // This branch had no orders before, so the refresh has to add the placeholder along with the
    // count; its order is not loaded yet.
    QCOMPARE(childTexts(w->statusWurzel(2)), QStringList{"Dummy"});
    QCOMPARE(w->statusWurzel(2)->text(0), QString("Geplant (1)"));
}

// An editor opened from another window (the equipment's life record) moves the shared
// work-order dataset; back in the overview, the order in view shows whole with its own item.
void TestOverviewWindow::orderInViewAfterAnotherWindowsEditor()
{
    Site site;
    const int a = site.order(site.pumpe, 1, "2026-0613", at(3, 1));
    const int b = site.order(site.luefter, 1, "2026-0461", at(3, 2));
    auto w = site.openWindow();
    w->statusWurzel(1)->setExpanded(true);
    w->TV1->setCurrentItem(w->findeWartung(a));
    QCOMPARE(w->EdiWalFrm1->PMSR->text(), QString("PU-12"));
    // Moves the dataset that the overview's editor also shows to order b, while the tree still has
    // a selected. The following checks cover both the order's own fields and the equipment texts,
    // which must all return to a.
    QVERIFY(DBWat->openWorkOrder(b));
    w->FormActivate();
    QCOMPARE(w->aktWalId(), a);
    QCOMPARE(w->EdiWalFrm1->edit().value("Wal_Referenz").toString(), QString("2026-0613"));
    QCOMPARE(w->EdiWalFrm1->PAggr->text(), QString("Pumpe"));
    QCOMPARE(w->EdiWalFrm1->PMSR->text(), QString("PU-12"));
    QVERIFY(w->TitelRechts->text().contains("2026-0613"));
}

// The equipment view shows equipment that has an unfinished order on it or below it. The fan has a
// finished one, so it is missing and the root counts 3. The motor lies one level deeper to show
// that the levels above it are kept.
void TestOverviewWindow::equipmentView()
{
    Site site;
    const int tief = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {site.pumpe, "Motor"});
    site.order(tief, 1, "2026-0001", {}, {}, 1, "Lager fetten");
    site.order(site.pumpe, 2, "2026-0002", {}, {}, 11, "Dichtung");
    site.order(site.pumpe, 3, "2026-0003", {}, {}, 1, "Anstrich");
    site.order(site.luefter, 4, "2026-0004", {}, {}, 1, "erledigt");
    ProfileFile(WalTreeFile).write({QLocale().toString(0.3), "-1", "0", "0", "2"});
    auto w = site.openWindow();
    QCOMPARE(w->modus(), 2);
    QCOMPARE(w->TV1->topLevelItemCount(), 1);
    QTreeWidgetItem *root = w->TV1->topLevelItem(0);
    QCOMPARE(root->text(0), site.db().value("select Agr_Bezeichnung from AgrDaten where Agr_Id = 1").toString() + " (3)");
    QCOMPARE(childTexts(root), QStringList{"Halle"});
    QTreeWidgetItem *pumpe = root->child(0)->child(0);
    QCOMPARE(childTexts(root->child(0)), QStringList{"Pumpe"});
    QCOMPARE(childTexts(pumpe), (QStringList{"Anstrich", "Dichtung", "Motor"}));
    QCOMPARE(childTexts(pumpe->child(2)), QStringList{"Lager fetten"});
    QCOMPARE(pumpe->child(1)->data(0, TWalDatDlg::BildRole).toInt(), 25);
    QVERIFY(!w->commandEnabled("BtnNeu"));
    w->TV1->setCurrentItem(pumpe->child(0));
    QVERIFY(w->commandEnabled("BtnLoeschen"));
    const int walId = w->aktWalId();
    // Finishes the order directly in the database; the command must then notice this and drop the
    // node.
    site.db().exec("update WalDaten set Wal_Status = 4, Wal_IstDatum = ? where Wal_Id = ?", {Now, walId});
    w->triggerCommand("BtnUebernehmen");
    QVERIFY(!w->findeWartung(walId));
    // The pointer taken before the command is used again, so the update has to remove the one node
    // and leave the rest of the tree in place.
    QCOMPARE(childTexts(pumpe), (QStringList{"Dichtung", "Motor"}));
}

// "Zweig einblenden" on the root opens every node below it with one click, in either view, a
// status branch that reads its orders as it opens included; "Zweig ausblenden" closes them.
void TestOverviewWindow::wholeBranchOpensAtOnce_data()
{
    QTest::addColumn<int>("modus");
    QTest::newRow("by status") << 1;
    QTest::newRow("equipment") << 2;
}

void TestOverviewWindow::wholeBranchOpensAtOnce()
{
    QFETCH(int, modus);
    Site site;
    const int tief = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {site.pumpe, "Motor"});
    site.order(tief, 1, "2026-0001", {}, {}, 1, "Lager fetten");
    site.order(site.pumpe, 2, "2026-0002", {}, {}, 11, "Dichtung");
    site.order(site.luefter, 3, "2026-0003", {}, {}, 1, "Anstrich");
    ProfileFile(WalTreeFile).write({QLocale().toString(0.3), "-1", "0", "0", QString::number(modus)});
    auto w = site.openWindow();
    QCOMPARE(w->modus(), modus);
    QTreeWidgetItem *root = w->TV1->topLevelItem(0);
    w->TV1->setCurrentItem(root);
    // Collects the nodes that have children, the root included. It is run again after each
    // command, because opening a status branch replaces its placeholder and a list made earlier
    // would hold deleted nodes.
    const auto branch = [&] {
        QList<QTreeWidgetItem *> nodes;
        for (QTreeWidgetItemIterator it(root); *it; ++it)
            if ((*it)->childCount() > 0)
                nodes << *it;
        return nodes;
    };
    w->triggerCommand("PmEinblenden");
    for (QTreeWidgetItem *node : branch())
        QVERIFY2(node->isExpanded(), qPrintable(node->text(0)));
    // Counting the order nodes shows that the branches were really read: a status branch that kept
    // its placeholder would also count as expanded, but would add no order here.
    int orders = 0;
    for (QTreeWidgetItemIterator it(root); *it; ++it)
        orders += (*it)->data(0, TWalDatDlg::KindRole).toInt() == int(TWalDatDlg::Knoten::Wartung);
    QCOMPARE(orders, 3);
    w->triggerCommand("PmAusblenden");
    for (QTreeWidgetItem *node : branch())
        QVERIFY2(!node->isExpanded(), qPrintable(node->text(0)));
}

// Activating the window in the equipment view compares the tree with the database. Without a
// change it must stay silent, and after a new order it reports message 138 and shows the order.
void TestOverviewWindow::equipmentViewCheck()
{
    Site site;
    site.order(site.pumpe, 1, "2026-0001", {}, {}, 1, "eins");
    site.order(site.luefter, 1, "2026-0002", {}, {}, 1, "zwei");
    auto w = site.openWindow();
    w->MnuBaumClick();
    // With this filter the tree holds one of the two open orders. A comparison that ignored the
    // filter would see a difference and report a change where there is none.
    w->CF->addItem("PU*");
    w->CF->setCurrentIndex(1);
    w->FormActivate();
    QVERIFY(site.messages.texts().isEmpty());
    site.order(site.pumpe, 1, "2026-0003", {}, {}, 1, "drei");
    w->FormActivate();
    QCOMPARE(site.messages.texts(), QStringList{MessWatText(138)});
    QVERIFY(w->findeWartung(site.db().value("select Wal_Id from WalDaten where Wal_Referenz = ?", {"2026-0003"}).toInt()));
}

// The search result lies in a branch that the test never opened, so the window has to load it
// before it can select the order.
void TestOverviewWindow::searchSelectsOrder()
{
    Site site;
    const int walId = site.order(site.pumpe, 3, "2026-0005", at(3, 1), at(3, 2));
    auto w = site.openWindow();
    // Must be set up before the command, which runs the dialog modally and returns only after it
    // was closed.
    answerDialog<TWalSuchDlg>([](TWalSuchDlg &dialog) {
        QCOMPARE(dialog.Filter, 0);
        dialog.CB1->setEditText("0005");
        dialog.BtnStartClick();
        dialog.choose(0);
    });
    w->triggerCommand("BtnSuchen");
    QCOMPARE(w->aktWalId(), walId);
    QCOMPARE(w->TV1->currentItem()->parent(), w->statusWurzel(3));
}

// Closing the window saves the view. The priority is stored as its position in the list, 2, not as
// its id, and an address text is saved even if it was only added and never selected.
void TestOverviewWindow::viewFilesWrittenOnClose()
{
    Site site;
    auto w = site.openWindow();
    w->CBP->setCurrentIndex(2);
    w->MnuBaumClick();
    w->CF->addItem("*PU*");
    w->close();
    const WalTreeSettings s = WalTreeSettings::parse(ProfileFile(WalTreeFile).read(), 0.3);
    QCOMPARE(s.prioPos, 2);
    QCOMPARE(s.modus, 2);
    QCOMPARE(parseMsrTexts(ProfileFile(WalMsfFile).read()), (QStringList{QString(), "*PU*"}));
}

// Three open orders with the same due date get different pictures: one with a latest date, one
// without and one fault.
void TestOverviewWindow::deadlineLights()
{
    Site site;
    const int light = insertRow(site.db(), "WalDaten",
                                {"Wal_AgrId", "Wal_Status", "Wal_Referenz", "Wal_SollDatum", "Wal_MaxDatum", "Wal_Herkunft"},
                                {site.pumpe, 1, "2026-0001", at(3, 1), at(3, 11), 1});
    const int none = site.order(site.pumpe, 1, "2026-0002", at(3, 1));
    const int stoerung = site.order(site.pumpe, 1, "2026-0003", at(3, 1), {}, 11);
    // Replaces Site's time for this test and has to exist before the window opens. 7 March, 10:00
    // lies between the due date, 1 March, and the latest date, 11 March.
    FixedClock clock(at(3, 7, 10));
    auto w = site.openWindow();
    w->statusWurzel(1)->setExpanded(true);
    QCOMPARE(w->findeWartung(light)->data(0, TWalDatDlg::BildRole).toInt(), 32);
    QCOMPARE(w->findeWartung(none)->data(0, TWalDatDlg::BildRole).toInt(), 29);
    QCOMPARE(w->findeWartung(stoerung)->data(0, TWalDatDlg::BildRole).toInt(), 25);
}

// A planned order leaves with its feedback and appointment, in the equipment view, where
// deleting it is offered.
void TestOverviewWindow::deletePlannedFromEquipmentView()
{
    Site site;
    const int walId = site.order(site.pumpe, 2, "2026-0001", at(3, 1), at(3, 25), 1, "Filter");
    insertRow(site.db(), "WfbDaten", {"Wfb_WalId"}, {walId});
    insertRow(site.db(), "AbsDaten", {"Abs_WalId", "Abs_Typ", "Abs_Start"}, {walId, 15, at(3, 25, 8)});
    auto w = site.openWindow();
    w->TV1->setCurrentItem(w->statusWurzel(2));
    w->statusWurzel(2)->setExpanded(true);
    w->TV1->setCurrentItem(w->findeWartung(walId));
    QVERIFY(!w->commandEnabled("BtnLoeschen"));
    w->MnuBaumClick();
    // The node is looked up again because changing the view builds another tree, and the item
    // found before belongs to the old one.
    w->TV1->setCurrentItem(w->findeWartung(walId));
    QVERIFY(w->commandEnabled("BtnLoeschen"));
    // The answer is queued before the command, since the question is asked while the command runs.
    site.messages.answerWith(MsgButton::Yes);
    w->triggerCommand("BtnLoeschen");
    QCOMPARE(site.messages.texts(), QStringList{MessWatText(102, "Pumpe Filter")});
    QVERIFY(!w->findeWartung(walId));
    QCOMPARE(site.db().value("select count(*) from WalDaten where Wal_Id = ?", {walId}).toInt(), 0);
    QCOMPARE(site.db().value("select count(*) from WfbDaten where Wfb_WalId = ?", {walId}).toInt(), 0);
    QCOMPARE(site.db().value("select count(*) from AbsDaten where Abs_WalId = ?", {walId}).toInt(), 0);
}

// Deleting an open order of a task: the task's last due falls back to its latest other
// order, with parameter 40 = 1 to the later executed one.
void TestOverviewWindow::deleteRollsBackTask()
{
    Site site;
    site.db().exec("update or insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?) matching (Sys_Id)", {40, "1"});
    // The parameter was written straight to its table, so the data module has to read its settings
    // again before the window uses them.
    site.dm->reloadSys();
    const int watId = insertRow(site.db(), "WatDaten",
                                {"Wat_Bezeichnung", "Wat_AgrId", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_LWartDatum",
                                 "Wat_NWartDatum"},
                                {"Filter", site.pumpe, 2, 30, at(3, 1), at(4, 1)});
    // A local variant of Site's helper that also fills the task's id and the meter value, the two
    // columns the rollback depends on.
    auto order = [&](int status, const QString &ref, const QVariant &soll, const QVariant &ist, const QVariant &stand) {
        return insertRow(site.db(), "WalDaten",
                         {"Wal_WatId", "Wal_AgrId", "Wal_Status", "Wal_Referenz", "Wal_SollDatum", "Wal_IstDatum",
                          "Wal_Herkunft", "Wal_Zaehlerstand"},
                         {watId, site.pumpe, status, ref, soll, ist, 1, stand});
    };
    order(4, "2026-0001", at(2, 1), at(2, 2), 100.0);
    order(4, "2026-0002", at(3, 1), at(3, 5), 150.0);
    const int walId = order(1, "2026-0003", at(4, 1), {}, {});
    auto w = site.openWindow();
    w->statusWurzel(1)->setExpanded(true);
    w->TV1->setCurrentItem(w->findeWartung(walId));
    site.messages.answerWith(MsgButton::Yes);
    // Two questions are expected, messages 102 and 143, and each uses up one answer.
    site.messages.answerWith(MsgButton::Yes);
    w->triggerCommand("BtnLoeschen");
    QCOMPARE(site.messages.texts(), (QStringList{MessWatText(102, "Pumpe "), MessWatText(143)}));
    const auto task = site.db().row("select Wat_LWartDatum, Wat_NWartDatum, Wat_LWartStd from WatDaten where Wat_Id = ?",
                                    {watId});
    // The latest remaining order was due on 1 March but executed on 5 March; with the parameter at
    // 1 the later date counts.
    QCOMPARE(task->at(0).toDateTime(), at(3, 5));
    // 30 days after 5 March is 4 April; a whole month would have given 5 April, so the interval is
    // counted in days. The meter value 150 comes from the same order.
    QCOMPARE(task->at(1).toDate(), QDate(2026, 4, 4));
    QCOMPARE(task->at(2).toInt(), 150);
    // The deleted order was the last open one, so the caption loses its number instead of showing
    // 0.
    QCOMPARE(w->statusWurzel(1)->text(0), QString("Offen"));
}

// Names the three classes to run; a new test class has to be added here. They are declared with
// Q_OBJECT in a .cpp, so the moc output is included after them, where their definitions are known.
VEXA_TEST_MAIN(TestOverviewRules, TestOverviewData, TestOverviewWindow)

#include "tst_wooverview.moc"
