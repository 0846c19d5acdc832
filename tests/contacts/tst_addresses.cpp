/*
 * Tests a contacts module at four levels: the KonRegeln functions without a window, the operations
 * on the database, the list window with its editor and category dialog, and the printouts. The
 * database, window and print tests build a KonFixture first, which fills a private database and
 * points the global DBKon at a data module on it. Window tests register an answer for the next
 * modal dialog or message, run the command, then compare stored rows, messages and list. Print
 * tests fill the global grid PrnLbDlg->SgDat or call a print function directly, then read the
 * pages back from PrnPrevDlg->PP1. A change by another user is either an extra row written through
 * the fixture or a statement on a second connection.
 */
#include "DBVexaProf.h"
#include "Db.h"
#include "DmKonDb.h"
#include "EdiKonDialog.h"
#include "GridSearchFooter.h"
#include "FixedClock.h"
#include "KatFilDialog.h"
#include "KonDatDialog.h"
#include "KonDrucken.h"
#include "KonRules.h"
#include "ListGrid.h"
#include "ModalDialogs.h"
#include "ModuleSite.h"
#include "SaveDialog.h"
#include "MessKonText.h"
#include "MessageCatalog.h"
#include "Clock.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "ModuleWindowOpener.h"
#include "OtherWorkstation.h"
#include "PageRenderer.h"
#include "PageChecks.h"
#include "PrintForms.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

using namespace KonRegeln;

namespace {

// A private database with the main and the contacts data module: companies 1 "Alpha AG"
// (persons 11 Meier with categories 3 and 7, 12 Huber) and 2 "Beta GmbH" (no persons, an
// article of it makes it in use); categories 3 "Service", 7 "Wartung", 8 "Einkauf".
class KonFixture : public ModuleSite
{
public:
    // The rows are written before the data module is created, so the marks it holds cover the
    // fixture's article for company 2. An article added later is missing from LBKon() until the
    // marks are read again, and several tests build on that gap.
    KonFixture()
    {
        // Set before a window opens, because the stored columns (Tab_BenId) and the category
        // filter (Kaf_BenId) are kept per user, and the tests look for the rows of user 1.
        AktBenId = 1;
        exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Ort, Kon_Plz) values (1, 'Alpha AG', 'Bern', '3000')");
        exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Ort) values (2, 'Beta GmbH', 'Chur')");
        // Meier has the lower id but Huber comes first by name. The two orders differ on purpose:
        // the tests that expect person 12 first would fail if the editor went by id.
        exec("insert into KopDaten (Kop_Id, Kop_KonId, Kop_Name) values (11, 1, 'Meier')");
        exec("insert into KopDaten (Kop_Id, Kop_KonId, Kop_Name) values (12, 1, 'Huber')");
        exec("insert into KatDaten (Kat_Id, Kat_Name) values (3, 'Service')");
        exec("insert into KatDaten (Kat_Id, Kat_Name) values (7, 'Wartung')");
        exec("insert into KatDaten (Kat_Id, Kat_Name) values (8, 'Einkauf')");
        // These ids are written by hand, without moving the generator for new ids.
        // assignmentsWrittenInOneGo therefore expects new rows above 2, although the generator
        // knows nothing of 1 and 2.
        exec("insert into KasDaten (Kas_Id, Kas_KopId, Kas_KatId) values (1, 11, 3)");
        exec("insert into KasDaten (Kas_Id, Kas_KopId, Kas_KatId) values (2, 11, 7)");
        exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (1, 'Filter', 2)");
        kon = std::make_unique<TDBKon>(db());
        // The fixture's unique_ptr keeps ownership; DBKon is a plain pointer to the same module.
        // Tests may use DBKon->IBQKon and its neighbours just as long as the fixture lives.
        DBKon = kon.get();
    }
    // Runs on the fixture's own connection. Where a test needs a change that arrives from outside,
    // past the program's connection, it uses t.connect() instead.
    void exec(const QString &sql, const QVariantList &params = {}) { db().exec(sql, params); }
    // Reads the single value of a query as a number. toInt() turns a null into 0, so use it for
    // counts and not to tell null from zero.
    int count(const QString &sql, const QVariantList &params = {}) { return db().value(sql, params).toInt(); }

    // The 7 is also the index of the MenTab entry whose MenRw flag readOnlyOpeningWritesNothing
    // clears before it calls this, so rights have to be changed before the window is opened.
    std::unique_ptr<TKonDatDlg> openWindow() { return openModuleWindow<TKonDatDlg>(7); }
    // The window on the user's second view, which lists the companies alone by firm.
    std::unique_ptr<TKonDatDlg> openCompanyView()
    {
        // The column has to be stored before the view is chosen. A view without stored columns
        // gets the default set, as newViewGetsDefaultColumns checks for view 0, and that set makes
        // a list of persons instead of companies.
        exec("insert into TabDaten (Tab_BenId, Tab_Bereich, Tab_Typ, Tab_FeldPos, Tab_TaiFeldNr, Tab_FeldBreite) "
             "values (1, 'KON', 1, 1, 1, 200)");
        auto w = openWindow();
        w->CB0->setCurrentIndex(1);
        return w;
    }
};

// Finds the list row by company and person together. With the default kopId 0 it matches a row
// without a person, so in the persons view Alpha is found with 11 or 12 and not with the company
// id alone. The result is -1 when no row matches, which the tests also use to show that a row has
// gone.
int rowOfKon(const TKonDatDlg &w, int konId, int kopId = 0)
{
    for (int r = 0; r < w.Sg1->rowCount(); ++r)
        if (w.konIdDerZeile(r) == konId && w.kopIdDerZeile(r) == kopId)
            return r;
    return -1;
}

} // namespace

// ---- rules without a window ----------------------------------------------------------------

class TestKonRules : public QObject
{
    Q_OBJECT

private slots:
    void categoryCondition_data();
    void categoryCondition();
    void mailAndWebLinks_data();
    void mailAndWebLinks();
    void images();
    void messages();
    void labelSlots_data();
    void labelSlots();
    void labelJobEndsWhenNoSlotFits();
    void profileFile();
};

// Each id is wrapped as *-id-* and the parts are joined with ^, in the order of the list: {3, 7}
// gives *-3-*^*-7-*. The hyphens keep 3 from matching inside 13 or 37. An empty list gives an
// empty condition.
void TestKonRules::categoryCondition_data()
{
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QString>("condition");
    QTest::newRow("two in list order") << QList<int>{3, 7} << "*-3-*^*-7-*";
    QTest::newRow("one") << QList<int>{8} << "*-8-*";
    QTest::newRow("none") << QList<int>{} << "";
}

// katNr supplies the cell text that such a condition is matched against. An empty value becomes
// "-0-", so a row without categories still has the hyphens on both sides and matches no condition
// for a category such as 3 or 7.
void TestKonRules::categoryCondition()
{
    QFETCH(QList<int>, checked);
    QFETCH(QString, condition);
    QCOMPARE(kategorieBedingung(checked), condition);
    QCOMPARE(katNr(""), "-0-");
    QCOMPARE(katNr("-3-7-"), "-3-7-");
}

// Mail needs text on both sides of the @: "x@y" counts, "x@" and "@" alone do not. A web link is
// recognised by its www; the http address without it is expected to be no link.
void TestKonRules::mailAndWebLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mail");
    QTest::addColumn<bool>("web");
    QTest::newRow("x@") << "x@" << false << false;
    QTest::newRow("x@y") << "x@y" << true << false;
    QTest::newRow("@ only") << "@" << false << false;
    QTest::newRow("no @") << "info.ch" << false << false;
    QTest::newRow("www lower") << "www.alpha.ch" << false << true;
    QTest::newRow("http") << "http://alpha.ch" << false << false;
}

void TestKonRules::mailAndWebLinks()
{
    QFETCH(QString, text);
    QFETCH(bool, mail);
    QFETCH(bool, web);
    QCOMPARE(istMailLink(text), mail);
    QCOMPARE(istWebLink(text), web);
}

// A null status and status 0 share picture 2, and status 3 gives 5, so a company without an
// evaluation looks like one with status 0. The picture for use is -1 for an unused company, 1 and
// 20 for the two kinds of use; the window tests read the same 1 and -1 from column 0 of the list.
void TestKonRules::images()
{
    QCOMPARE(statusBild(QVariant()), 2);
    QCOMPARE(statusBild(0), 2);
    QCOMPARE(statusBild(3), 5);
    QCOMPARE(verwendungsBild(false, false), -1);
    QCOMPARE(verwendungsBild(true, false), 1);
    QCOMPARE(verwendungsBild(true, true), 20);
    QVERIFY(!loeschbar(true, false, false, false));
    QVERIFY(loeschbar(true, true, true, false));
    QVERIFY(!loeschbar(false, false, false, true));
    // The person's name column is what turns a view into a persons view; a category column beside
    // the firm does not. companyViewHasNoCategories relies on the same distinction.
    QVERIFY(istPersonenAnsicht({"KON_FIRMA", "KOP_NAME"}));
    QVERIFY(!istPersonenAnsicht({"KON_FIRMA", "KATEGORIE"}));
    // The order matters as well as the numbers, since newViewGetsDefaultColumns expects the stored
    // columns in exactly this sequence.
    QCOMPARE(standardFeldNrs(), (QList<int>{1, 11, 3, 4, 5, 6, 7}));
}

// The wording is compared letter by letter here, double blank and spelling included. The other
// tests build their expected texts with MessKonText itself, so a changed wording shows up in this
// test and not in those.
void TestKonRules::messages()
{
    QCOMPARE(MessKonText(4, "Meier", "Alpha AG"),
             "(Meldung A-4) Soll der Sachbearbeiter <Meier>  der Firma <Alpha AG> wirklich gelöscht werden?");
    // The count is passed with its parentheses, in the form the category dialog shows it in
    // ColAnzahl; MessKonText inserts it as it comes.
    QCOMPARE(MessKonText(2, "Service", "(3)"),
             "(Meldung A-2) Soll die Kategorie <Service> mit ihren (3) Zuordnungen wirklich unwiederruflich "
             "gelöscht werden?");
    // A number without a message gives an empty text.
    QCOMPARE(MessKonText(9), QString());
}

// Labels fill a row from left to right, then the next row. A sheet of 8 rows and 3 columns has 24
// slots; with the first row marked 21 remain, so label 21 stands in row 8, column 3 and label 22
// opens sheet 2. The marks count for the first sheet alone: label 24 is the third on sheet 2 and
// stands in row 1.
void TestKonRules::labelSlots_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("firstRowMarked");
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("first after marked row") << 3 << true << 1 << 1 << 2 << 1;
    QTest::newRow("21st is last of sheet 1") << 3 << true << 21 << 1 << 8 << 3;
    QTest::newRow("22nd starts sheet 2") << 3 << true << 22 << 2 << 1 << 1;
    QTest::newRow("sheet 2 has no marks") << 3 << true << 24 << 2 << 1 << 3;
    QTest::newRow("one column: next row") << 1 << false << 2 << 1 << 2 << 1;
}

void TestKonRules::labelSlots()
{
    QFETCH(int, columns);
    QFETCH(bool, firstRowMarked);
    QFETCH(int, label);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(int, column);
    EtikettenBogen::Marken marken{};
    // The marks are indexed column first, then row, both from 0, while the slot handed back counts
    // page, row and column from 1. marken[c][0] therefore marks row 1.
    for (int c = 0; c < 3; ++c)
        marken[c][0] = firstRowMarked;
    EtikettenBogen bogen(8, columns, marken);
    std::optional<EtikettPlatz> platz;
    // Each call of naechster moves the sheet on by one label, so calling it as often as the
    // label's number leaves the slot of that label in platz. The callback accepts every slot
    // offered.
    for (int i = 0; i < label; ++i)
        platz = bogen.naechster([](int, int) { return true; });
    QVERIFY(platz);
    QCOMPARE(platz->seite, page);
    QCOMPARE(platz->zeile, row);
    QCOMPARE(platz->spalte, column);
}

// When the callback refuses every slot, the search has to stop with no result after one whole
// sheet, 8 x 3 = 24 tries. Without that bound a label that fits nowhere would send the job through
// empty sheets without end.
void TestKonRules::labelJobEndsWhenNoSlotFits()
{
    EtikettenBogen bogen(8, 3, {});
    int tried = 0;
    QVERIFY(!bogen.naechster([&tried](int, int) {
        ++tried;
        return false;
    }));
    QCOMPARE(tried, 24);
}

// Reading a profile that does not exist gives the filter switched off and creates the file, so the
// first read already has a side effect on disk. The fresh temporary folder makes sure the file is
// really missing at that point.
void TestKonRules::profileFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("KON1000.ini");
    QCOMPARE(profilLesen(file).filter, false);
    QVERIFY(QFile::exists(file)); // a missing file is replaced by an empty one
    // The two values are given by position: filter first, suche second. Using different values for
    // them shows that they are not swapped on the way through the file.
    profilSchreiben(file, {true, false});
    const Profil p = profilLesen(file);
    QVERIFY(p.filter);
    QVERIFY(!p.suche);
}

// ---- operations on the database ------------------------------------------------------------

class TestKonData : public QObject
{
    Q_OBJECT

private slots:
    void deleteChecksUseInItsTransaction();
    void deleteRemovesPersonsEvaluationAndAssignments();
    void evaluationRowCreatedOnce();
    void assignmentsWrittenInOneGo();
    void deletingCategoryDeletesItsRows();
    void filterValuesAreBound();
    void expiredEvaluations();
};

void TestKonData::deleteChecksUseInItsTransaction()
{
    KonFixture f;
    // In use since the marks were loaded: the delete itself refuses.
    f.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (2, 'Riemen', 1)");
    // The marks still say that Alpha is unused. That rules them out as the reason for the refusal
    // that follows, which must come from firmaLoeschen looking at the database itself.
    QVERIFY(!f.kon->LBKon().contains(1));
    QVERIFY(!firmaLoeschen(f.db(), 1));
    // A refused deletion must leave nothing half done: the company and both of its persons are
    // still there.
    QCOMPARE(f.count("select count(*) from KonDaten where Kon_Id = 1"), 1);
    QCOMPARE(f.count("select count(*) from KopDaten where Kop_KonId = 1"), 2);
}

void TestKonData::deleteRemovesPersonsEvaluationAndAssignments()
{
    KonFixture f;
    // The evaluation is created first, because the fixture has none and the later check for zero
    // rows in LfbDaten would otherwise pass without anything having been deleted.
    beurteilungSicherstellen(f.db(), 1);
    QVERIFY(firmaLoeschen(f.db(), 1));
    QCOMPARE(f.count("select count(*) from KonDaten where Kon_Id = 1"), 0);
    QCOMPARE(f.count("select count(*) from KopDaten where Kop_KonId = 1"), 0);
    QCOMPARE(f.count("select count(*) from LfbDaten where Lfb_KonId = 1"), 0);
    // Person 11 had two assignments, to categories 3 and 7. They hang on the person and not on the
    // company, so they have to go along with the persons.
    QCOMPARE(f.count("select count(*) from KasDaten where Kas_KopId = 11"), 0);
}

// The result tells whether a row was created: true for the first call, false for the second, which
// finds the row and leaves it. The new row starts with status 0 and carries the company's id as
// its own Lfb_Id too.
void TestKonData::evaluationRowCreatedOnce()
{
    KonFixture f;
    QVERIFY(beurteilungSicherstellen(f.db(), 2));
    QVERIFY(!beurteilungSicherstellen(f.db(), 2));
    QCOMPARE(f.count("select count(*) from LfbDaten where Lfb_KonId = 2 and Lfb_Id = 2 and Lfb_Status = 0"), 1);
}

void TestKonData::assignmentsWrittenInOneGo()
{
    KonFixture f;
    // The generator lags behind the rows: new ids still never collide.
    QVERIFY(zuordnungenSchreiben(f.db(), 12, {{3, 0, true}, {7, 0, true}, {8, 0, false}}));
    const DbRows rows = f.db().rows("select Kas_Id from KasDaten where Kas_KopId = 12 order by Kas_Id");
    QCOMPARE(rows.size(), 2);
    // The fixture occupies ids 1 and 2, so the first new id must be higher, and the second follows
    // directly after it.
    QVERIFY(rows.at(0).at(0).toInt() > 2);
    QCOMPARE(rows.at(1).at(0).toInt(), rows.at(0).at(0).toInt() + 1);
    // Category 3 is unticked and has assignment 1, which is deleted; category 7 is ticked and has
    // assignment 2 already, which stays under its old id instead of being written again.
    QVERIFY(zuordnungenSchreiben(f.db(), 11, {{3, 1, false}, {7, 2, true}}));
    QCOMPARE(f.count("select count(*) from KasDaten where Kas_KopId = 11"), 1);
    QCOMPARE(f.count("select count(*) from KasDaten where Kas_Id = 2"), 1);
    // The ticks agree with the rows now, so there is nothing to write and the result is false.
    // Callers can tell from it whether anything changed.
    QVERIFY(!zuordnungenSchreiben(f.db(), 11, {{7, 2, true}}));
}

void TestKonData::deletingCategoryDeletesItsRows()
{
    KonFixture f;
    // Setting a category to false stores a row for the user in KafDaten and setting it to true
    // removes it. The row is created here so that deleting the category has a filter entry to take
    // along.
    kategorieFilterSetzen(f.db(), 1, 3, false);
    QCOMPARE(f.count("select count(*) from KafDaten where Kaf_KatId = 3"), 1);
    f.messages.answerWith(MsgButton::Yes);
    TKatFilDlg dlg(f.db());
    // The dialog is opened for Huber, who has no categories. The one assignment counted in the
    // question and deleted afterwards belongs to Meier: deleting a category reaches the
    // assignments of other persons too.
    dlg.AktKopId = 12;
    dlg.show();
    dlg.Sg1->setCurrentRow(dlg.Sg1->findRow(TKatFilDlg::ColKatId, 3));
    dlg.KategorieLoeschen();
    QCOMPARE(f.messages.texts(), QStringList{MessKonText(2, "Service", "(1)")});
    QCOMPARE(f.count("select count(*) from KatDaten where Kat_Id = 3"), 0);
    QCOMPARE(f.count("select count(*) from KasDaten where Kas_KatId = 3"), 0);
    QCOMPARE(f.count("select count(*) from KafDaten where Kaf_KatId = 3"), 0);
    // KatMod tells the caller that categories or assignments changed, here through the deletion,
    // before the dialog is closed.
    QVERIFY(dlg.KatMod);
}

void TestKonData::filterValuesAreBound()
{
    KonFixture f;
    // The quotes in this postcode would change the meaning of a statement it was pasted into.
    // Passed as a parameter it is plain text and finds its own row, not the two of Basel.
    f.exec("insert into PLZDaten (Plz_Nr, Plz_Ort) values (?, 'Irgendwo')", {"3' or ''='"});
    f.exec("insert into PLZDaten (Plz_Nr, Plz_Ort) values ('4000', 'Basel')");
    f.exec("insert into PLZDaten (Plz_Nr, Plz_Ort) values ('4000', 'Basel Stadt')");
    QCOMPARE(orteZurPlz(f.db(), "3' or ''='"), QStringList{"Irgendwo"});
    // One postcode may belong to several places, so the result is a list; an unknown postcode
    // gives an empty one.
    QCOMPARE(orteZurPlz(f.db(), "4000").size(), 2);
    QCOMPARE(orteZurPlz(f.db(), "9999"), QStringList{});
    // The same category is switched off twice and must still leave a single row. Switching it on
    // again then empties the table.
    kategorieFilterSetzen(f.db(), 1, 7, false);
    kategorieFilterSetzen(f.db(), 1, 7, false);
    QCOMPARE(f.count("select count(*) from KafDaten where Kaf_BenId = 1 and Kaf_KatId = 7"), 1);
    kategorieFilterSetzen(f.db(), 1, 7, true);
    QCOMPARE(f.count("select count(*) from KafDaten"), 0);
}

void TestKonData::expiredEvaluations()
{
    KonFixture f;
    // Fixes today at 15 June 2026 for as long as this object lives, so it has to be in place when
    // Clock::today() is called below.
    FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    f.exec("insert into KonDaten (Kon_Id, Kon_Firma) values (3, 'Gamma')");
    // The three companies mark the limits: a date of yesterday has expired, a date of today has
    // not, and an evaluation without a date does not count as expired. Just company 1 is left.
    f.exec("insert into LfbDaten (Lfb_Id, Lfb_KonId, Lfb_Status, Lfb_NDatum) values (1, 1, 3, ?)", {QDate(2026, 6, 14)});
    f.exec("insert into LfbDaten (Lfb_Id, Lfb_KonId, Lfb_Status, Lfb_NDatum) values (2, 2, 3, ?)", {QDate(2026, 6, 15)});
    f.exec("insert into LfbDaten (Lfb_Id, Lfb_KonId, Lfb_Status) values (3, 3, 1)");
    const QList<DbRow> rows = verfalleneBeurteilungen(f.db(), Clock::today());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("Kon_Id").toInt(), 1);
}

// ---- the window, the editor and the category dialog ----------------------------------------

class TestKonWindow : public QObject
{
    Q_OBJECT

private slots:
    void newViewGetsDefaultColumns();
    void companyViewHasNoCategories();
    void categoryFilterKeepsMatchingRows();
    void companyInUseCannotBeDeleted();
    void marksOfUseAreReadWhenTheWindowOpens();
    void deleteRefusedWhenTakenIntoUse();
    void deletePersonAsksA4();
    void openingCreatesEvaluation();
    void cancelledNewRecordLeavesNothing_data();
    void cancelledNewRecordLeavesNothing();
    void newCompanyOfTheEditor_data();
    void newCompanyOfTheEditor();
    void assessmentDatesAsTyped_data();
    void assessmentDatesAsTyped();
    void readOnlyOpeningWritesNothing();
    void categoryDialogWritesOnClose_data();
    void categoryDialogWritesOnClose();
    void categoryDialogWithoutCategories();
    void printHandOverTakesShownRows();
    void searchFooterFindsRows();
    void excelExportNamesTheWorkbook_data();
    void excelExportNamesTheWorkbook();
    void otherPersonChosenByName();
    void refusedSaveKeepsTheEditorOpen();
    void deletedCompanyIsNotActedOn_data();
    void deletedCompanyIsNotActedOn();
    void newPersonNeedsAChosenCompany();
    void newPersonOfADeletedCompanyIsRefused();
    void refusedCategoryNameLeavesTheDialogUsable();
    void refusedCategoryNameKeepsItsRowInView_data();
    void refusedCategoryNameKeepsItsRowInView();
    void categoryTicksStayWhenTheirSaveIsRefused();
    void categoryColumnsShowTheirTexts();
    void filterPanelFloatsOverTheList();
    void reactivationShowsTheRefreshPanel();
    void editorFitsASmallScreen();
    void refusalNamesTheField();
};

// The fixture stores no columns for the user. The rows read here were written by opening the
// window, which fills an empty view with the standard columns.
void TestKonWindow::newViewGetsDefaultColumns()
{
    KonFixture f;
    auto w = f.openWindow();
    const DbRows rows = f.db().rows("select Tab_TaiFeldNr from TabDaten where Tab_Bereich = 'KON' and Tab_BenId = 1 "
                                    "and Tab_Typ = 0 order by Tab_FeldPos");
    QList<int> nrs;
    for (const DbRow &r : rows)
        nrs << r.at(0).toInt();
    QCOMPARE(nrs, (QList<int>{1, 11, 3, 4, 5, 6, 7}));
    QVERIFY(w->personenAnsicht());
    // Alpha with two persons, Beta alone.
    QCOMPARE(w->windowTitle(), "Adresskartei (3)");
    // Meier's cell holds the ids of both assignments in the form the filter conditions are matched
    // against; Huber has none and gets "-0-".
    QCOMPARE(w->Sg1->text(rowOfKon(*w, 1, 11), w->katNrSpalte()), "-3-7-");
    QCOMPARE(w->Sg1->text(rowOfKon(*w, 1, 12), w->katNrSpalte()), "-0-");
}

// Two columns are stored for view 1, neither of them the person's name, so each company takes one
// row: two rows instead of the three of the persons view. Every cell for categories is "-0-", even
// for Alpha, whose Meier has categories 3 and 7.
void TestKonWindow::companyViewHasNoCategories()
{
    KonFixture f;
    f.exec("insert into TabDaten (Tab_BenId, Tab_Bereich, Tab_Typ, Tab_FeldPos, Tab_TaiFeldNr, Tab_FeldBreite) "
           "values (1, 'KON', 1, 1, 1, 200)");
    f.exec("insert into TabDaten (Tab_BenId, Tab_Bereich, Tab_Typ, Tab_FeldPos, Tab_TaiFeldNr, Tab_FeldBreite) "
           "values (1, 'KON', 1, 2, 17, 100)");
    auto w = f.openWindow();
    w->CB0->setCurrentIndex(1);
    QVERIFY(!w->personenAnsicht());
    QCOMPARE(w->windowTitle(), "Adresskartei (2)");
    for (int r = 0; r < w->Sg1->rowCount(); ++r)
        QCOMPARE(w->Sg1->text(r, w->katNrSpalte()), "-0-");
}

void TestKonWindow::categoryFilterKeepsMatchingRows()
{
    KonFixture f;
    auto w = f.openWindow();
    // Unticking everything leaves an empty condition and stores one row per category that is
    // switched off. Those rows are the opposite of a list of chosen categories.
    w->AlleKategorien(false);
    QCOMPARE(w->Sg1->filter(w->katNrSpalte()), "");
    // The three categories and the database's own "Ohne Kategorie".
    QCOMPARE(f.count("select count(*) from KafDaten where Kaf_BenId = 1"), 4);
    // The tick is set on the list item by its text, as the position in the list is not fixed here.
    // The condition follows from the tick alone; the rows are counted after
    // FilterUmschalten(true).
    for (int i = 0; i < w->CLB1->count(); ++i)
        if (w->CLB1->item(i)->text() == "Wartung")
            w->CLB1->item(i)->setCheckState(Qt::Checked);
    QCOMPARE(w->Sg1->filter(w->katNrSpalte()), "*-7-*");
    w->FilterUmschalten(true);
    // Of the three cells "-3-7-", "-0-" and "-0-" one contains "-7-", which leaves Meier. The
    // number in the title follows the rows shown, not the rows stored.
    QCOMPARE(w->Sg1->rowCount(), 1);
    QCOMPARE(w->kopIdDerZeile(0), 11);
    QCOMPARE(w->windowTitle(), "Adresskartei (1)");
}

void TestKonWindow::companyInUseCannotBeDeleted()
{
    KonFixture f;
    auto w = f.openCompanyView();
    // Beta is used by the article of the fixture. Column 0 shows it with 1, an unused company with
    // -1, and the delete command follows the chosen row.
    const int row = rowOfKon(*w, 2);
    QCOMPARE(w->Sg1->value(row, 0).toInt(), 1);
    w->Sg1->setCurrentRow(row);
    QVERIFY(!w->MnuLoeschen->isEnabled());
    const int unused = rowOfKon(*w, 1);
    QCOMPARE(w->Sg1->value(unused, 0).toInt(), -1);
    w->Sg1->setCurrentRow(unused);
    QVERIFY(w->MnuLoeschen->isEnabled());
    // The answer has to be given before the command, because Loeschen() asks in the middle of its
    // run. The expected question names the firm and the number 2, matching Alpha's two persons.
    f.messages.answerWith(MsgButton::Yes);
    w->Loeschen();
    QCOMPARE(f.messages.texts(), QStringList{MessKonText(5, "Alpha AG", "2")});
    QCOMPARE(f.count("select count(*) from KonDaten where Kon_Id = 1"), 0);
    QCOMPARE(w->windowTitle(), "Adresskartei (1)");
    // After the deletion Beta is the one row left and must be the current one, so that commands
    // which act on the chosen row still have one.
    QCOMPARE(w->Sg1->currentRow(), 0);
}

// A company taken into use after the program started shows its mark as soon as the window opens.
void TestKonWindow::marksOfUseAreReadWhenTheWindowOpens()
{
    KonFixture f;
    // The data module was created with the fixture, so its marks do not know this article. The
    // mark can appear only if opening the window reads them again.
    f.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (2, 'Riemen', 1)");
    auto w = f.openCompanyView();
    QCOMPARE(w->Sg1->value(rowOfKon(*w, 1), 0).toInt(), 1);
    w->Sg1->setCurrentRow(rowOfKon(*w, 1));
    QVERIFY(!w->MnuLoeschen->isEnabled());
}

void TestKonWindow::deleteRefusedWhenTakenIntoUse()
{
    KonFixture f;
    auto w = f.openCompanyView();
    w->Sg1->setCurrentRow(rowOfKon(*w, 1));
    QVERIFY(w->MnuLoeschen->isEnabled());
    // Another workstation gives Alpha an article after the marks were read.
    f.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (2, 'Riemen', 1)");
    f.messages.answerWith(MsgButton::Yes);
    w->Loeschen();
    // The question was answered with Yes and still nothing is deleted, because use is checked at
    // the moment of deletion. Afterwards the list shows the mark and the command is disabled, so
    // the stale state does not stay on screen.
    QCOMPARE(f.count("select count(*) from KonDaten where Kon_Id = 1"), 1);
    QCOMPARE(w->Sg1->value(rowOfKon(*w, 1), 0).toInt(), 1);
    QVERIFY(!w->MnuLoeschen->isEnabled());
}

// In a row with a person the command deletes the person and not the company. The first run with No
// leaves the row chosen and the person stored, so the second run acts on the same person; the
// company must survive it.
void TestKonWindow::deletePersonAsksA4()
{
    KonFixture f;
    auto w = f.openWindow();
    w->Sg1->setCurrentRow(rowOfKon(*w, 1, 12));
    f.messages.answerWith(MsgButton::No);
    w->Loeschen();
    QCOMPARE(f.messages.texts(), QStringList{MessKonText(4, "Huber", "Alpha AG")});
    QCOMPARE(f.count("select count(*) from KopDaten where Kop_Id = 12"), 1);
    f.messages.answerWith(MsgButton::Yes);
    w->Loeschen();
    QCOMPARE(f.count("select count(*) from KopDaten where Kop_Id = 12"), 0);
    QCOMPARE(f.count("select count(*) from KonDaten where Kon_Id = 1"), 1);
}

void TestKonWindow::openingCreatesEvaluation()
{
    KonFixture f;
    auto w = f.openWindow();
    // The handler has to be registered before DatenBearbeiten, which does not return until the
    // editor is closed.
    answerDialog<TEdiKonDlg>([](TEdiKonDlg &dlg) {
        QCOMPARE(dlg.AktKopId, 12); // the first person in name order
        QCOMPARE(dlg.Kriterien.value("LFB_STATUS")->currentData().toInt(), 0);
        dlg.SpeichernSchliessen();
    });
    // Person 0 leaves the choice to the editor, which takes the first by name. Opening it also
    // creates the missing evaluation, shown with status 0 and still there after saving.
    w->DatenBearbeiten(1, 0, false);
    QCOMPARE(f.count("select count(*) from LfbDaten where Lfb_Id = 1 and Lfb_KonId = 1 and Lfb_Status = 0"), 1);
}

// The assessment's dates as German users type them, shown as the program writes dates and
// stored in the century around today; a text that is no date keeps the editor open with it.
void TestKonWindow::assessmentDatesAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::newRow("four-digit year") << "08.12.2027" << QDate(2027, 12, 8);
    QTest::newRow("short") << "8.12.26" << QDate(2026, 12, 8);
    QTest::newRow("this year") << "8.12." << QDate(Clock::today().year(), 12, 8);
    QTest::newRow("ISO") << "2027-08-18" << QDate(2027, 8, 18);
    QTest::newRow("no date") << "8.12.202" << QDate();
}

void TestKonWindow::assessmentDatesAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    KonFixture f;
    auto w = f.openWindow();
    bool closed = false;
    answerDialog<TEdiKonDlg>([&](TEdiKonDlg &dlg) {
        QLineEdit *datum = dlg.Felder.value("LFB_NDATUM");
        QVERIFY(datum);
        // The text is typed key by key into the focused field, so the handling that goes with user
        // input runs as well; setText() would pass it by.
        datum->setFocus();
        QTest::keyClicks(datum, typed);
        dlg.SpeichernSchliessen();
        closed = !dlg.isVisible();
        // If the save was refused, the editor is still open with the text as typed and has to be
        // closed here, or DatenBearbeiten would not return. If it was accepted, the field shows
        // the date with four digits for the year.
        if (!closed) {
            QCOMPARE(datum->text(), typed);
            dlg.reject();
        } else {
            QCOMPARE(datum->text(), stored.toString("dd.MM.yyyy"));
        }
    });
    w->DatenBearbeiten(1, 0, false);
    QCOMPARE(closed, stored.isValid());
    QCOMPARE(f.messages.texts(), stored.isValid() ? QStringList() : QStringList{MessWatText(50, typed)});
    // Without a stored date the query gives an invalid date, which equals the QDate() of the
    // refused case, so one comparison serves both outcomes.
    QCOMPARE(f.db().value("select Lfb_NDatum from LfbDaten where Lfb_Id = 1").toDate(), stored);
}

void TestKonWindow::readOnlyOpeningWritesNothing()
{
    KonFixture f;
    // The right to write is withdrawn before the window opens. The window then shows it in its
    // title, disables the command for a new person and opens the editor read-only.
    MenTab[7].MenRw = false;
    auto w = f.openWindow();
    QVERIFY(w->windowTitle().endsWith(" (RO)"));
    QVERIFY(!w->MnuNeuKop->isEnabled());
    bool shown = false;
    answerDialog<TEdiKonDlg>([&shown](TEdiKonDlg &dlg) {
        shown = true;
        QVERIFY(dlg.ReadOnly);
        QCOMPARE(dlg.Kriterien.value("LFB_STATUS")->currentData().toInt(), 0);
        // Changes the field from code, as a user could not be expected to here. Closing must
        // neither store the text nor ask about it, which the empty list of messages confirms.
        dlg.Felder.value("KON_FIRMA")->setText("Neu");
        dlg.close();
    });
    w->DatenBearbeiten(1, 0, false);
    QVERIFY(shown);
    // Unlike in openingCreatesEvaluation, the editor shows status 0 without creating the row
    // behind it.
    QCOMPARE(f.count("select count(*) from LfbDaten"), 0);
    QCOMPARE(f.db().value("select Kon_Firma from KonDaten where Kon_Id = 1").toString(), "Alpha AG");
    QCOMPARE(f.messages.texts(), QStringList{});
}

// The close box saves just as the save button does, and Abbrechen alone throws the ticks away.
// Abbrechen must therefore stay a result of its own, different from QDialog::Rejected.
void TestKonWindow::categoryDialogWritesOnClose_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("rows");
    QTest::newRow("Speichern/Beenden") << int(TKatFilDlg::SpeichernBeenden) << 2;
    QTest::newRow("close box") << int(QDialog::Rejected) << 2;
    QTest::newRow("Abbrechen") << int(TKatFilDlg::Abbrechen) << 0;
}

void TestKonWindow::categoryDialogWritesOnClose()
{
    QFETCH(int, result);
    QFETCH(int, rows);
    KonFixture f;
    TKatFilDlg dlg(f.db());
    dlg.AktKopId = 12;
    dlg.show();
    for (int r = 0; r < dlg.Sg1->rowCount(); ++r)
        QVERIFY(!dlg.Sg1->isChecked(r, TKatFilDlg::ColCheck));
    // The count is taken over all persons: Huber has no tick at category 3, yet it shows Meier's
    // assignment as "(1)".
    QCOMPARE(dlg.Sg1->text(dlg.Sg1->findRow(TKatFilDlg::ColKatId, 3), TKatFilDlg::ColAnzahl), "(1)");
    dlg.Sg1->setValue(dlg.Sg1->findRow(TKatFilDlg::ColKatId, 3), TKatFilDlg::ColCheck, true);
    dlg.Sg1->setValue(dlg.Sg1->findRow(TKatFilDlg::ColKatId, 8), TKatFilDlg::ColCheck, true);
    // Calls done() with the result to be tested in place of a click, as this is where the ticks
    // are written or dropped. KatMod must be true just when rows were written.
    dlg.done(result);
    QCOMPARE(f.count("select count(*) from KasDaten where Kas_KopId = 12"), rows);
    QCOMPARE(dlg.KatMod, rows > 0);
}

void TestKonWindow::categoryDialogWithoutCategories()
{
    KonFixture f;
    // Kat_Id > 0 spares the category that belongs to the database itself, so the table need not be
    // empty afterwards.
    f.exec("delete from KatDaten where Kat_Id > 0");
    TKatFilDlg dlg(f.db());
    dlg.AktKopId = 12;
    dlg.show();
    // An empty list still has one row, blank and with category id 0. Code that works on the list
    // must look at the id; the number of rows does not tell whether there are categories.
    QCOMPARE(dlg.Sg1->rowCount(), 1);
    QCOMPARE(dlg.Sg1->text(0, TKatFilDlg::ColName), "");
    dlg.NeueKategorie();
    // The new category takes the place of the blank row instead of standing below it.
    QCOMPARE(dlg.Sg1->rowCount(), 1);
    const int katId = dlg.Sg1->value(0, TKatFilDlg::ColKatId).toInt();
    QCOMPARE(f.count("select count(*) from KatDaten where Kat_Id = ?", {katId}), 1);
    QCOMPARE(dlg.Sg1->text(0, TKatFilDlg::ColAnzahl), "(0)");
    QVERIFY(dlg.EdKatName->isEnabled());
    // The name is chosen by the dialog, not by the test, and has to be read before the deletion
    // blanks the row.
    const QString name = dlg.Sg1->text(0, TKatFilDlg::ColName);
    f.messages.answerWith(MsgButton::Yes);
    dlg.KategorieLoeschen();
    // Without assignments the question is A-3, which names the category alone;
    // deletingCategoryDeletesItsRows expects A-2 with the count for a category in use.
    QCOMPARE(f.messages.texts(), QStringList{MessKonText(3, name)});
    QCOMPARE(dlg.Sg1->rowCount(), 1);
    QCOMPARE(dlg.Sg1->value(0, TKatFilDlg::ColKatId).toInt(), 0);
    QCOMPARE(f.count("select count(*) from KatDaten where Kat_Id = ?", {katId}), 0);
}

void TestKonWindow::printHandOverTakesShownRows()
{
    KonFixture f;
    // PrnLbDlg is reached here and in the print tests only while a PrintForms object exists, so it
    // is created before the command and lives to the end of the test.
    PrintForms forms;
    auto w = f.openWindow();
    w->FilterEdits.first()->setText("Beta");
    // Qt sends textEdited for typing but not for setText(), so the signal is sent by hand to make
    // the filter react.
    emit w->FilterEdits.first()->textEdited("Beta");
    QCOMPARE(w->Sg1->rowCount(), 1);
    QVERIFY(opens<QDialog>([&] { w->Drucken(); }));
    const StringGrid &sg = PrnLbDlg->SgDat;
    // One heading and the one row left by the filter. cell() takes the column first. Column 0
    // holds the company's id, column 2 the number of the status picture, which is 2 for Beta
    // because it has no evaluation, and column 3 the firm.
    QCOMPARE(sg.rowCount(), 2);
    QCOMPARE(sg.cell(2, 0), "Status");
    QCOMPARE(sg.cell(3, 0), "Firma");
    QCOMPARE(sg.cell(0, 1), "2");
    QCOMPARE(sg.cell(2, 1), "2");
    QCOMPARE(sg.cell(3, 1), "Beta GmbH");
}

void TestKonWindow::searchFooterFindsRows()
{
    KonFixture f;
    auto w = f.openWindow();
    QVERIFY(w->SuchFuss->isHidden());
    w->findChild<QToolButton *>("BtnSuche")->click();
    QVERIFY(w->SuchFuss->isVisible());
    // The search ignores case: "huber" finds "Huber". forward() makes the hit the current row and
    // the footer shows its position among the hits.
    w->SuchFuss->edit()->setText("huber");
    w->SuchFuss->forward();
    QCOMPARE(w->kopIdDerZeile(w->Sg1->currentRow()), 12);
    QCOMPARE(w->SuchFuss->result()->text(), "(1 of 1)");
}

// A name without an extension gets .xlsx. An extension in capitals counts as present, so the file
// must not end up as Adressen.XLSX.xlsx.
void TestKonWindow::excelExportNamesTheWorkbook_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "Adressen" << "Adressen.xlsx";
    QTest::newRow("extension in capitals") << "Adressen.XLSX" << "Adressen.XLSX";
}

void TestKonWindow::excelExportNamesTheWorkbook()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    KonFixture f;
    QTemporaryDir dir;
    // Takes the place of the file dialog, which would wait for a user. The chooser is shared by
    // the whole program, so the former one is kept.
    const SaveFileChooser previous =
        setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return dir.filePath(chosen); });
    auto w = f.openWindow();
    w->MnuExcelOeffnen->setChecked(false);
    w->ExcelExport();
    // Put back before the checks: a failing check leaves the function at once, and the chooser
    // would then keep references to dir and chosen after both are gone.
    setSaveFileChooser(previous);
    // The size is 0 for a missing file as well, so this covers both existence and content. The
    // count of files then shows that no second one was written under another name.
    QVERIFY(QFileInfo(dir.filePath(written)).size() > 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestKonWindow::refusedSaveKeepsTheEditorOpen()
{
    KonFixture f;
    auto w = f.openWindow();
    // Ten characters more than the field takes, so the typing also shows that the field cuts the
    // text at its own limit before any save is tried.
    const QString typed(130, 'x');
    bool checked = false;
    answerDialog<TEdiKonDlg>([&](TEdiKonDlg &dlg) {
        QLineEdit *firma = dlg.Felder.value("KON_FIRMA");
        firma->selectAll();
        QTest::keyClicks(firma, typed);
        // "Firma" holds 120 characters.
        QCOMPARE(firma->text(), typed.left(120));
        // Another workstation deletes the company while the editor is open: the save is refused.
        f.t.connect()->exec("delete from KonDaten where Kon_Id = ?", {1});
        dlg.SpeichernSchliessen();
        QVERIFY(dlg.isVisible());
        QCOMPARE(firma->text(), typed.left(120));
        QCOMPARE(f.messages.texts().size(), 1);
        QVERIFY(f.messages.texts().first().startsWith(MessAlgText(3)));
        QVERIFY(f.messages.texts().first().contains("von einem anderen Benutzer gelöscht"));
        // Leaving without saving drops the refused change.
        f.messages.answerWith(MsgButton::No);
        dlg.close();
        QVERIFY(!dlg.isVisible());
        // Set as the last step. A failing check inside the handler leaves just the handler, so
        // without this flag the test could go on as if the checks had passed.
        checked = true;
    });
    w->DatenBearbeiten(1, 0, false);
    QVERIFY(checked);
    // The refused change must not stay in the data set. If it did, the next save would try to
    // write it again and bring up the same refusal for another record.
    QVERIFY(!DBKon->IBQKon.hasPendingChanges());
    QCOMPARE(f.messages.texts().size(), 2);
    QCOMPARE(f.messages.texts().last(), MessAlgText(10));

    // The next, unrelated command does not meet the refused row again.
    f.messages.messages.clear();
    answerDialog<TEdiKonDlg>([](TEdiKonDlg &dlg) { dlg.SpeichernSchliessen(); });
    w->NeueFirma();
    QCOMPARE(f.messages.texts(), QStringList{});
    // Two companies at the start, minus the deleted Alpha, plus the new one makes 2 again.
    QCOMPARE(f.count("select count(*) from KonDaten"), 2);
}

void TestKonWindow::cancelledNewRecordLeavesNothing_data()
{
    QTest::addColumn<bool>("person");
    QTest::newRow("Neue Firma") << false;
    QTest::newRow("Neuer Sachbearbeiter") << true;
}

// The evaluation the editor makes for the new record goes with it when the editor is
// cancelled, and does not keep a new company as one in use.
void TestKonWindow::cancelledNewRecordLeavesNothing()
{
    QFETCH(bool, person);
    KonFixture f;
    auto w = f.openCompanyView();
    // A new person belongs to the company of the chosen row, so Alpha is chosen first; for a new
    // company the choice makes no difference to the expected counts.
    w->Sg1->setCurrentRow(rowOfKon(*w, 1));
    const auto counts = [&] {
        return QList<int>{f.count("select count(*) from KonDaten"), f.count("select count(*) from KopDaten"),
                          f.count("select count(*) from LfbDaten")};
    };
    const QList<int> before = counts();
    bool opened = false;
    answerDialog<TEdiKonDlg>([&opened](TEdiKonDlg &dlg) {
        opened = true;
        dlg.reject();
    });
    if (person)
        w->NeuerSachbearbeiter();
    else
        w->NeueFirma();
    // Without the editor having opened the counts would be unchanged too, and the comparison would
    // prove nothing.
    QVERIFY(opened);
    QCOMPARE(counts(), before);
}

void TestKonWindow::newCompanyOfTheEditor_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("Speichern und schliessen") << false;
    QTest::newRow("Abbrechen") << true;
}

// " Speichern und neue Firma" in the editor stores a company with its proposed name, which
// "Speichern und schliessen" keeps: the list shows it, and it is still stored once the window
// has closed. Cancelled, the editor takes it and its evaluation away again.
void TestKonWindow::newCompanyOfTheEditor()
{
    QFETCH(bool, cancelled);
    KonFixture f;
    auto w = f.openCompanyView();
    int neu = 0;
    // Takes neu by reference, so the same lambda counts the evaluations of company 0, which has
    // none, before the editor runs and those of the new company afterwards.
    const auto counts = [&] {
        return QList<int>{f.count("select count(*) from KonDaten"),
                          f.count("select count(*) from LfbDaten where Lfb_KonId = ?", {neu})};
    };
    const QList<int> before = counts();
    answerDialog<TEdiKonDlg>([&](TEdiKonDlg &dlg) {
        // The editor was opened for company 1 and moves on to the new one here, so its id has to
        // be read after this call and before the editor closes.
        dlg.NeueFirma();
        neu = dlg.AktKonId;
        if (cancelled)
            dlg.reject();
        else
            dlg.SpeichernSchliessen();
    });
    w->DatenBearbeiten(1, 0, false);
    QVERIFY(neu > 1);
    // The counts start at {2, 0}. Saved, they become {3, 1}, as the new company comes with an
    // evaluation; cancelled, they are {2, 0} again.
    const QList<int> stored = cancelled ? QList<int>{before[0], 0} : QList<int>{before[0] + 1, 1};
    QCOMPARE(counts(), stored);
    QCOMPARE(rowOfKon(*w, neu) >= 0, !cancelled);
    // The window deletes itself when it is closed, so the unique_ptr has to give it up first or it
    // would be deleted twice. The QPointer becomes null once that has happened, which may take a
    // turn of the event loop, hence the waiting check.
    const QPointer<TKonDatDlg> window = w.release();
    window->close();
    QTRY_VERIFY(!window);
    // Counted a second time because closing the window must not take the stored company away
    // again.
    QCOMPARE(counts(), stored);
}

void TestKonWindow::deletedCompanyIsNotActedOn_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("double-click") << "double-click";
    QTest::newRow("Löschen") << "delete";
    QTest::newRow("Adresse in Zwischenablage") << "clipboard";
}

void TestKonWindow::deletedCompanyIsNotActedOn()
{
    QFETCH(QString, command);
    KonFixture f;
    auto w = f.openCompanyView();
    const int row = rowOfKon(*w, 1);
    w->Sg1->setCurrentRow(row);
    // The list was read before this, so it still shows Alpha. Each command has to notice by itself
    // that the company behind the row is gone.
    f.t.connect()->exec("delete from KonDaten where Kon_Id = ?", {1});
    // A known text, so that a command which copies nothing can be told from one that empties or
    // overwrites the clipboard.
    QApplication::clipboard()->setText("vorher");
    bool opened = false;
    answerDialog<TEdiKonDlg>([&opened](TEdiKonDlg &dlg) {
        opened = true;
        dlg.close();
    });
    // A Yes is ready in case a question comes up. None should: the list of messages has to stay
    // empty for the delete command too.
    f.messages.answerWith(MsgButton::Yes);
    if (command == "double-click") {
        const QPoint at = w->Sg1->visualRect(w->Sg1->model()->index(row, 2)).center();
        // A real double-click begins with a single click, so both are sent to the same spot.
        QTest::mouseClick(w->Sg1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->Sg1->viewport(), Qt::LeftButton, {}, at);
    }
    else if (command == "delete")
        w->Loeschen();
    else
        w->AdresseKopieren();
    // Lets queued events run, so an editor whose opening was merely postponed would be seen before
    // opened is checked.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QCOMPARE(f.messages.texts(), QStringList{});
    QCOMPARE(QApplication::clipboard()->text(), QString("vorher"));
    // The list has caught up with the other workstation.
    QCOMPARE(rowOfKon(*w, 1), -1);
    // The editor creates an evaluation when it opens. No row here shows that the double-click did
    // not get that far.
    QCOMPARE(f.count("select count(*) from LfbDaten"), 0);
    QCOMPARE(f.count("select count(*) from KonDaten"), 1);
}

// A new contact person is offered while a row with a company is chosen, and not while no row is.
void TestKonWindow::newPersonNeedsAChosenCompany()
{
    KonFixture f;
    auto w = f.openWindow();
    w->Sg1->setCurrentRow(rowOfKon(*w, 1, 11));
    QVERIFY(w->BtnNeuKop->isEnabled());
    // Takes the choice away while the list still has rows; the next check makes sure the commands
    // are not disabled just because the list is empty.
    w->Sg1->setCurrentIndex({});
    QVERIFY(w->Sg1->rowCount() > 0);
    // The button and the menu entries have no closer common base than QObject, so the state is
    // read as the property "enabled" by its name.
    for (const QObject *command : std::initializer_list<const QObject *>{w->BtnNeuKop, w->MnuNeuKop, w->PopNeuKop})
        QVERIFY(!command->property("enabled").toBool());
}

void TestKonWindow::newPersonOfADeletedCompanyIsRefused()
{
    KonFixture f;
    auto w = f.openWindow();
    w->Sg1->setCurrentRow(rowOfKon(*w, 1, 11));
    f.t.connect()->exec("delete from KonDaten where Kon_Id = ?", {1});
    bool opened = false;
    answerDialog<TEdiKonDlg>([&opened](TEdiKonDlg &dlg) {
        opened = true;
        dlg.close();
    });
    w->NeuerSachbearbeiter();
    QVERIFY(!opened);
    QCOMPARE(f.messages.texts(),
             QStringList{withReason(MessAlgText(3), "Die Firma wurde inzwischen von einem anderen Benutzer gelöscht.")});
    // The persons of the fixture went with their company, and the refused command must not have
    // added a new one without a company.
    QCOMPARE(f.count("select count(*) from KopDaten where Kop_KonId = 1"), 0);
    // The record begun for the new person has to be dropped along with the refusal, or a later
    // save would meet it again.
    QVERIFY(!DBKon->IBQKop.hasPendingChanges());
}

void TestKonWindow::refusedCategoryNameLeavesTheDialogUsable()
{
    KonFixture f;
    TKatFilDlg dlg(f.db());
    dlg.AktKopId = 12;
    dlg.show();
    // The row is looked up once and used to the end, which works because the refused rename leaves
    // the list as it is.
    const int service = dlg.Sg1->findRow(TKatFilDlg::ColKatId, 3);
    QTest::mouseClick(dlg.Sg1->viewport(), Qt::LeftButton, {},
                      dlg.Sg1->visualRect(dlg.Sg1->rows().index(service, TKatFilDlg::ColName)).center());
    // Releases the name field for editing, which is why this click comes before the typing.
    QTest::mouseClick(dlg.BtnFreigabe, Qt::LeftButton);
    dlg.EdKatName->selectAll();
    QTest::keyClicks(dlg.EdKatName, QString(90, 'k'));
    // The column holds 80 characters.
    QCOMPARE(dlg.EdKatName->text(), QString(80, 'k'));

    // Another workstation deletes the category meanwhile: the rename is refused.
    f.t.connect()->exec("delete from KatDaten where Kat_Id = ?", {3});
    QVERIFY(!dlg.NameSpeichern());
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY(f.messages.texts().first().startsWith(MessAlgText(3)));
    // After the refusal the field keeps what the user typed, while the list goes on showing the
    // stored name. Nothing the user entered is lost, and nothing unsaved looks saved.
    QCOMPARE(dlg.EdKatName->text(), QString(80, 'k'));
    QCOMPARE(dlg.Sg1->text(service, TKatFilDlg::ColName), QString("Service"));
    QVERIFY(!DBKon->IBQKat.hasPendingChanges());

    // Creating a category goes through once the refused name is given up.
    dlg.done(TKatFilDlg::Abbrechen);
    QVERIFY(!dlg.isVisible());
    TKatFilDlg next(f.db());
    next.AktKopId = 12;
    next.show();
    next.NeueKategorie();
    QCOMPARE(f.messages.texts().size(), 1);
    // Three categories, minus the one deleted from outside, plus the new one. The database's own
    // category has no id above 0 and is not counted.
    QCOMPARE(f.count("select count(*) from KatDaten where Kat_Id > 0"), 3);
}

// A name another category holds is refused with A-1 when the user moves to another category,
// by a click, an arrow key or Return; with "OK" the list stays, highlighted, on the category
// whose name is being edited, the focus goes back into the name field, and the corrected name
// renames that category, not the one moved to.
void TestKonWindow::refusedCategoryNameKeepsItsRowInView_data()
{
    QTest::addColumn<int>("key"); // 0: a click on "Einkauf"
    QTest::newRow("click") << 0;
    QTest::newRow("arrow down") << int(Qt::Key_Down);
    QTest::newRow("arrow up") << int(Qt::Key_Up);
}

void TestKonWindow::refusedCategoryNameKeepsItsRowInView()
{
    QFETCH(int, key);
    KonFixture f;
    TKatFilDlg dlg(f.db());
    dlg.AktKopId = 12;
    dlg.show();
    // Focus is part of what is tested, and it can be set and read reliably only in an active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const auto clickRow = [&dlg](int katId) {
        const int row = dlg.Sg1->findRow(TKatFilDlg::ColKatId, katId);
        QTest::mouseClick(dlg.Sg1->viewport(), Qt::LeftButton, {},
                          dlg.Sg1->visualRect(dlg.Sg1->rows().index(row, TKatFilDlg::ColName)).center());
        return row;
    };
    // Leaves the category being edited by the means under test and returns the row aimed at. For a
    // click that is the clicked row, even if the dialog refuses the move; for an arrow key it is
    // the row that is current afterwards.
    const auto moveOn = [&] {
        if (key == 0)
            return clickRow(8);
        dlg.Sg1->setFocus();
        QTest::keyClick(dlg.Sg1, Qt::Key(key));
        return dlg.Sg1->currentRow();
    };
    const auto highlighted = [&dlg] {
        QList<int> rows;
        for (const QModelIndex &index : dlg.Sg1->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    };
    const int service = clickRow(3);
    QTest::mouseClick(dlg.BtnFreigabe, Qt::LeftButton);
    dlg.EdKatName->selectAll();
    QTest::keyClicks(dlg.EdKatName, QStringLiteral("Wartung"));

    // The first attempt fails, as "Wartung" belongs to category 7. The result is not used, because
    // the current row has to be back on the category being edited.
    moveOn();
    QCOMPARE(f.messages.texts(), QStringList{MessKonText(1, QStringLiteral("Wartung"))});
    QCOMPARE(dlg.Sg1->currentRow(), service);
    // The current row and the highlighted row are separate things in Qt's selection model. Both
    // are checked, as moving one back does not have to move the other.
    QCOMPARE(highlighted(), QList<int>{service});
    QCOMPARE(dlg.focusWidget(), dlg.EdKatName);
    QCOMPARE(dlg.EdKatName->text(), QStringLiteral("Wartung"));

    dlg.EdKatName->selectAll();
    QTest::keyClicks(dlg.EdKatName, QStringLiteral("Kundendienst"));
    const int reached = moveOn();
    QCOMPARE(f.messages.texts().size(), 1);
    // Asks for category 3 by its id: the corrected name must reach the category that was edited,
    // although the choice has already moved on.
    QCOMPARE(f.db().value("select Kat_Name from KatDaten where Kat_Id = 3").toString(), QStringLiteral("Kundendienst"));
    QVERIFY(reached != service);
    QCOMPARE(highlighted(), QList<int>{reached});
    const int katId = dlg.Sg1->value(reached, TKatFilDlg::ColKatId).toInt();
    // The name field has to follow to the category now chosen, or the next edit would start from
    // the wrong name.
    QCOMPARE(dlg.EdKatName->text(), f.db().value("select Kat_Name from KatDaten where Kat_Id = ?", {katId}).toString());
    QCOMPARE(f.db().value("select count(*) from KatDaten where Kat_Name = ?", {QStringLiteral("Wartung")}).toInt(), 1);
}

void TestKonWindow::categoryTicksStayWhenTheirSaveIsRefused()
{
    KonFixture f;
    TKatFilDlg dlg(f.db());
    dlg.AktKopId = 11;
    dlg.show();
    // Clicks the tick box cell of a category, so the tick changes in the same way as for a user.
    const auto click = [&dlg](int katId) {
        const int row = dlg.Sg1->findRow(TKatFilDlg::ColKatId, katId);
        QTest::mouseClick(dlg.Sg1->viewport(), Qt::LeftButton, {},
                          dlg.Sg1->visualRect(dlg.Sg1->rows().index(row, TKatFilDlg::ColCheck)).center());
        return row;
    };
    const int service = click(3); // assigned: unticked
    const int einkauf = click(8); // ticked
    QVERIFY(!dlg.Sg1->isChecked(service, TKatFilDlg::ColCheck));
    QVERIFY(dlg.Sg1->isChecked(einkauf, TKatFilDlg::ColCheck));
    {
        // Another workstation removes the same assignment while this one is being saved.
        OtherWorkstation other(f.t, [](Tx &tx) { tx.exec("delete from KasDaten where Kas_Id = ?", {1}); });
        QTest::mouseClick(dlg.BtnSpeichern, Qt::LeftButton);
    }
    QVERIFY(dlg.isVisible());
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY(f.messages.texts().first().startsWith(MessAlgText(3)));
    QVERIFY(!dlg.Sg1->isChecked(service, TKatFilDlg::ColCheck));
    QVERIFY(dlg.Sg1->isChecked(einkauf, TKatFilDlg::ColCheck));
    // The new tick for category 8 collided with nothing, but it is not stored either: the ticks of
    // a person are saved together or not at all.
    QCOMPARE(f.count("select count(*) from KasDaten where Kas_KopId = 11 and Kas_KatId = 8"), 0);
}

void TestKonWindow::categoryColumnsShowTheirTexts()
{
    KonFixture f;
    f.exec("update KatDaten set Kat_Name = ? where Kat_Id = 8", {"Hersteller Lüftungsanlagen"});
    // Twelve assignments make the count "(12)", wider than the one digit of the fixture. The ids
    // start at 100 to keep clear of the existing ones.
    for (int i = 0; i < 12; ++i)
        f.exec("insert into KasDaten (Kas_Id, Kas_KopId, Kas_KatId) values (?, 12, 8)", {100 + i});
    TKatFilDlg dlg(f.db());
    dlg.AktKopId = 12;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QFontMetrics metrics(dlg.Sg1->font());
    // Returns the first text that does not fit its column with 8 pixels to spare, and an empty
    // text when all fit. Returning the text instead of a flag puts the culprit into the failure
    // message.
    const auto cutText = [&dlg, &metrics] {
        for (int r = 0; r < dlg.Sg1->rowCount(); ++r)
            for (int c : {int(TKatFilDlg::ColName), int(TKatFilDlg::ColAnzahl)})
                if (dlg.Sg1->columnWidth(c) < metrics.horizontalAdvance(dlg.Sg1->text(r, c)) + 8)
                    return dlg.Sg1->text(r, c);
        return QString();
    };
    // The dialog widens for the longest name once it is on screen.
    QTRY_COMPARE(cutText(), QString());
    // All three columns are in view.
    int breite = 0;
    for (int c : {int(TKatFilDlg::ColCheck), int(TKatFilDlg::ColName), int(TKatFilDlg::ColAnzahl)})
        breite += dlg.Sg1->columnWidth(c);
    // Wider columns would be no gain if the last one were pushed out of view, so the three widths
    // together must not exceed the visible width.
    QVERIFY(breite <= dlg.Sg1->viewport()->width());
}

void TestKonWindow::filterPanelFloatsOverTheList()
{
    KonFixture f;
    auto w = f.openWindow();
    w->resize(1280, 800);
    QCoreApplication::processEvents();
    // The list has the window's width; the filter waits for its button.
    QVERIFY(!w->PFilter->isVisible());
    // The 4 pixels leave room for a frame around the list. The same check follows once the panel
    // is open: it must lie over the list and not take width from it.
    QVERIFY(w->Sg1->width() >= w->centralWidget()->width() - 4);
    QTest::mouseClick(w->findChild<QToolButton *>("BtnFilterPanel"), Qt::LeftButton);
    QVERIFY(w->PFilter->isVisible());
    QVERIFY(w->Sg1->width() >= w->centralWidget()->width() - 4);
    QVERIFY(w->Sg1->geometry().contains(w->PFilter->geometry()));
    QTest::mouseClick(w->PFilter->findChild<QToolButton *>("BtnFilterPanelZu"), Qt::LeftButton);
    QVERIFY(!w->PFilter->isVisible());
}

void TestKonWindow::reactivationShowsTheRefreshPanel()
{
    KonFixture f;
    auto w = f.openWindow();
    // The panel is hidden again by the time FormActivate returns, so its position can be taken
    // only while it is being shown. The filter notes the centre at the show event and returns
    // false, which lets the event go on to the panel.
    struct Watcher : QObject
    {
        QPoint shownAt;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show)
                shownAt = static_cast<QWidget *>(watched)->geometry().center();
            return false;
        }
    } watcher;
    w->PRefresh->installEventFilter(&watcher);
    // Another workstation gives Alpha an article meanwhile.
    f.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (2, 'Riemen', 1)");
    w->FormActivate();
    QCOMPARE(w->PRefresh->text(), QString("  Datenrefresh...."));
    // Within 2 pixels of the list's centre, to allow for rounding. If the panel was never shown,
    // shownAt is still (0, 0) and the check fails.
    QVERIFY((watcher.shownAt - w->Sg1->geometry().center()).manhattanLength() <= 2);
    QVERIFY(!w->PRefresh->isVisible());
    QCOMPARE(w->Sg1->value(rowOfKon(*w, 1, 11), 0).toInt(), 1);
}

void TestKonWindow::editorFitsASmallScreen()
{
    KonFixture f;
    TEdiKonDlg dlg(f.db());
    // 1280 x 800 less the title bar and the task bar.
    QVERIFY2(dlg.minimumSizeHint().height() <= 700, qPrintable(QString::number(dlg.minimumSizeHint().height())));
    QVERIFY(dlg.height() <= dlg.screen()->availableGeometry().height());
}

void TestKonWindow::refusalNamesTheField()
{
    KonFixture f;
    QVERIFY(DBKon->IBQKon.locate("Kon_Id", 1));
    // Written straight into the data set, past the editor, whose field would stop at 120
    // characters. This is how the check behind the field is reached.
    DBKon->IBQKon.setValue("Kon_Firma", QString(130, 'x'));
    QVERIFY(!DBKon->IBQKon.post());
    // Drops the refused value. post() alone leaves the record in editing, with the text that was
    // too long.
    DBKon->IBQKon.cancel();
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY2(f.messages.texts().first().startsWith(withReason(MessAlgText(3), "Firma: Der Text ist zu lang")),
             qPrintable(f.messages.texts().first()));
}

void TestKonWindow::otherPersonChosenByName()
{
    KonFixture f;
    auto w = f.openWindow();
    bool shown = false;
    answerDialog<TEdiKonDlg>([&shown](TEdiKonDlg &dlg) {
        shown = true;
        dlg.AndererSachbearbeiter();
        // The command opens the list of persons; it is closed again here because the choice is
        // made by a call and not by a click in it.
        dlg.CBAuswahl->hidePopup();
        QCOMPARE(dlg.CBAuswahl->count(), 2);
        QCOMPARE(dlg.CBAuswahl->itemText(0), "Huber");
        // The entries are in name order and carry the person's id as data, so entry 1 is Meier
        // with id 11. Text and id must stay together, since the choice is made by the id.
        dlg.PersonWaehlen(dlg.CBAuswahl->itemData(1).toInt());
        QCOMPARE(dlg.AktKopId, 11);
        QCOMPARE(dlg.Felder.value("KOP_NAME")->text(), "Meier");
        // The categories belong to the person and not to the company, so they have to change with
        // the choice; Huber, shown before, has none.
        QCOMPARE(dlg.EdKategorien->text(), "Service, Wartung");
        dlg.SpeichernSchliessen();
    });
    w->DatenBearbeiten(1, 0, false);
    QVERIFY(shown);
}

// ---- the printouts -------------------------------------------------------------------------

class TestKonDrucken : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void labelsSkipMarkedRow();
    void twoCopiesPerAddress();
    void wideLabelKeepsToItsSlot_data();
    void wideLabelKeepsToItsSlot();
    void detailWithoutEvaluation();
    void longListOfChoicesWrapsOnThePage();
    void longEvaluationBreaksOntoPagesWithItsHead();
    void statusListLeavesOutUnevaluated();
    void addressListToPdf();
    void longCompanyLeavesShortColumnsWhole_data();
    void longCompanyLeavesShortColumnsWhole();

private:
    void handOver(const QList<QStringList> &rows);
    std::unique_ptr<PrintForms> m_printForms;
};

// QtTest calls this before every test and every data row, and cleanup() after it. Fresh print
// forms each time keep rows and pages of one printout from showing up in the next.
void TestKonDrucken::init()
{
    m_printForms = std::make_unique<PrintForms>();
}

void TestKonDrucken::cleanup()
{
    m_printForms.reset();
}

// Fills the grid in the layout printHandOverTakesShownRows finds after the window's own command:
// company id, person id or blank, status picture, firm, place, with the captions in row 0. Old
// rows are cleared first.
void TestKonDrucken::handOver(const QList<QStringList> &rows)
{
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(5);
    sg.appendRow({"", "", "Status", "Firma", "Ort"});
    for (const QStringList &r : rows)
        sg.appendRow(r);
}

void TestKonDrucken::labelsSkipMarkedRow()
{
    KonFixture f;
    QList<QStringList> rows;
    // One label more than the 21 slots left on the first sheet, so that the job has to go on to a
    // second one.
    for (int i = 0; i < 22; ++i)
        rows << QStringList{"2", "", "2", "Beta GmbH", "Chur"};
    handOver(rows);
    EtikettenBogen::Marken marken{};
    // marken runs by column, so the first entry of each column together makes up the first row of
    // the sheet.
    for (auto &spalte : marken)
        spalte[0] = true;
    AdressKleberDrucken(f.db(), 8, 3, 1, marken);
    const PageStore &pp = *PrnPrevDlg->PP1;
    QCOMPARE(pp.TotalPages(), 2);
    const auto firms = [&pp](int page) {
        QList<const PageItem *> items;
        for (const PageItem *t : pp.page(page).texts())
            if (t->text == "Beta GmbH")
                items << t;
        return items;
    };
    // Of 24 slots three are marked, so 21 labels go on sheet 1 and the last on sheet 2.
    QCOMPARE(firms(1).size(), 21);
    QCOMPARE(firms(2).size(), 1);
    // The height of one slot in the units of the page. A top above this value means row 2 or
    // lower, one below it means row 1.
    const int rowHeight = qRound(PrnPapierHoehe / 8.0);
    QVERIFY(firms(1).first()->rect.top() > rowHeight);       // row 2
    QVERIFY(firms(2).first()->rect.top() < rowHeight);       // sheet 2 starts at row 1
    QCOMPARE(marken[0][0], false);                           // marks are consumed
}

void TestKonDrucken::twoCopiesPerAddress()
{
    KonFixture f;
    // A company deleted since the list was shown gets no label.
    handOver({{"1", "11", "2", "Alpha AG", "Bern"}, {"99", "", "2", "Weg AG", "Chur"}, {"2", "", "2", "Beta GmbH", "Chur"}});
    EtikettenBogen::Marken marken{};
    // The fourth argument is the number of copies. They stand next to each other, Alpha twice and
    // then Beta twice, and do not repeat the whole list. "Weg AG" would pass the filter below too,
    // so its absence shows that it was not printed.
    AdressKleberDrucken(f.db(), 8, 3, 2, marken);
    QStringList firms;
    for (const PageItem *t : PrnPrevDlg->PP1->page(1).texts())
        if (t->text.endsWith("AG") || t->text.endsWith("GmbH"))
            firms << t->text;
    QCOMPARE(firms, (QStringList{"Alpha AG", "Alpha AG", "Beta GmbH", "Beta GmbH"}));
}

void TestKonDrucken::wideLabelKeepsToItsSlot_data()
{
    QTest::addColumn<int>("spalten");
    QTest::addColumn<int>("zeilen");
    QTest::newRow("three columns") << 3 << 8;
    QTest::newRow("three columns, ten rows") << 3 << 10;
    QTest::newRow("two columns") << 2 << 5;
    QTest::newRow("one column") << 1 << 8;
}

// A label wider than its slot is set smaller or cut at the slot's edge: its lines never start
// left of the paper or run into the next label, and the postcode line stays whole.
void TestKonDrucken::wideLabelKeepsToItsSlot()
{
    QFETCH(int, spalten);
    QFETCH(int, zeilen);
    KonFixture f;
    f.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Zusatz, Kon_Strasse, Kon_Plz, Kon_Ort) values "
           "(5, 'Stadtwerke Tübingen Energieversorgung und Verkehrsbetriebe GmbH', "
           "'Abteilung Netzbetrieb, Instandhaltung und technische Dokumentation', "
           "'Eisenhutstrasse 6, Gebäude C, Eingang Nord', '72070', 'Tübingen')");
    QList<QStringList> rows;
    // As many labels as columns, all of the same wide company, so the first row is full and each
    // label has a neighbour to run into.
    for (int i = 0; i < spalten; ++i)
        rows << QStringList{"5", "", "2", "Stadtwerke", "Tübingen"};
    handOver(rows);
    EtikettenBogen::Marken marken{};
    AdressKleberDrucken(f.db(), zeilen, spalten, 1, marken);
    const PageStore &pp = *PrnPrevDlg->PP1;
    // Checked first because the column below is worked out by integer division, which would count
    // a text slightly left of the paper as column 0.
    QVERIFY(textsOffPage(pp).isEmpty());
    const int cw = qRound(double(PrnPapierBreite) / spalten);
    QList<const PageItem *> orte;
    for (const PageItem *t : pp.page(1).texts()) {
        const int spalte = t->rect.left() / cw;
        // The slot a text begins in decides where it has to end. With three columns a text in
        // column 1 must end by 2 * cw.
        QVERIFY2(t->rect.left() + t->rect.width() <= (spalte + 1) * cw, qPrintable(t->text));
        if (t->text == "72070 Tübingen")
            orte << t;
    }
    // The line is compared as a whole, so a shortened one would be missing here. One is expected
    // for each label.
    QCOMPARE(orte.size(), spalten);
}

void TestKonDrucken::detailWithoutEvaluation()
{
    KonFixture f;
    BeurteilungDetailDrucken(f.db(), 2);
    const Page &page = PrnPrevDlg->PP1->page(1);
    // Collects the texts by the left edge at which they stand; the values are at 700 and the title
    // at 180. Without an evaluation each of the 13 values is printed as "--" instead of being left
    // out.
    const QStringList values = textsAt(page, 700);
    QCOMPARE(values.count("--"), 13);
    QVERIFY(textsAt(page, 180).contains("Lieferantenbeurteilung von Beta GmbH"));
}

// The detailed evaluation lists every choice of a criterion; a long list wraps within the
// page, each line under the first, and keeps its closing "]".
void TestKonDrucken::longListOfChoicesWrapsOnThePage()
{
    KonFixture f;
    const QStringList wahl{"Ausschliesslich erneuerbare Rohstoffe aus zertifizierter Herkunft",
                           "Überwiegend recycelte Rohstoffe mit Nachweis", "Teilweise recycelte Rohstoffe ohne Nachweis",
                           "Konventionelle Rohstoffe", "Rohstoffe aus Konfliktregionen nicht ausgeschlossen"};
    // The list's first three rows are fixed rows of every database: they are renamed, the
    // others added.
    for (int i = 0; i < wahl.size(); ++i)
        f.exec("update or insert into LfrDaten (Lfr_Id, Lfr_Text) values (?, ?) matching (Lfr_Id)", {i + 1, wahl[i]});
    BeurteilungDetailDrucken(f.db(), 2);
    const PageStore &pp = *PrnPrevDlg->PP1;
    QCOMPARE(textsOffPage(pp), QStringList());
    QStringList liste;
    // Collecting starts at the line with the opening bracket and ends once the joined text closes
    // with "]". The texts in between that start at the same left edge are the wrapped lines.
    for (const PageItem *t : pp.page(1).texts())
        if (t->rect.left() == 1200 && (t->text.startsWith("[Ausschliesslich") || !liste.isEmpty()) &&
            !liste.join(' ').endsWith(']')) {
            QVERIFY2(t->rect.right() < PrnRechts, qPrintable(t->text));
            liste << t->text;
        }
    QVERIFY(liste.size() > 1);
    // Joined with blanks, the lines must give back the complete list, so wrapping may break
    // between words but not drop or repeat anything.
    QCOMPARE(liste.join(' '), "[" + wahl.join("; ") + "]");
    // The next heading stands below the list's last line.
    const PageItem *bemerkungen = pp.page(1).findText("Bemerkungen");
    QVERIFY(bemerkungen);
    QVERIFY(bemerkungen->rect.top() > pp.page(1).findText(liste.last())->rect.bottom());
}

// A long firm and long lists of choices make the evaluation longer than a page: it goes on
// on further pages under the same head, nothing reaches into the footer or off the paper,
// and the title wraps within the page.
void TestKonDrucken::longEvaluationBreaksOntoPagesWithItsHead()
{
    KonFixture f;
    const QString firma = "Filtertechnik Krüger Lüftungs- und Reinraumtechnik Dr. Oberhollenzer-Schwarzenbach GmbH & Co. KG";
    f.exec("update KonDaten set Kon_Firma = ? where Kon_Id = 2", {firma});
    // 24 and 10 long choices are meant to fill more than one page, which the page count confirms
    // below.
    for (int i = 1; i <= 24; ++i)
        f.exec("update or insert into LfrDaten (Lfr_Id, Lfr_Text) values (?, ?) matching (Lfr_Id)",
               {i, QString("Rohstoffe aus zertifizierter Herkunft, Stufe %1").arg(i)});
    for (int i = 1; i <= 10; ++i)
        f.exec("update or insert into LfqDaten (Lfq_Id, Lfq_Text) values (?, ?) matching (Lfq_Id)",
               {i, QString("Qualitätsstufe %1: Ausführung und Dokumentation nach Vereinbarung").arg(i)});
    BeurteilungDetailDrucken(f.db(), 2);
    const PageStore &pp = *PrnPrevDlg->PP1;
    QCOMPARE(textsOffPage(pp), QStringList());
    QCOMPARE(textsOverEachOther(pp), QStringList());
    QVERIFY(pp.TotalPages() > 1);
    // Every page starts with the whole title, line by line.
    for (int n = 1; n <= pp.TotalPages(); ++n) {
        // The title is recognised by its place and font, not by its text, so every wrapped line of
        // it is caught. Joined again they must give the whole title on each page.
        QStringList titel;
        for (const PageItem *t : pp.page(n).texts())
            if (t->rect.left() == 180 && t->font.size == 10 && t->font.style == (fsBold | fsUnderline))
                titel << t->text;
        QVERIFY2(titel.size() > 1, qPrintable(titel.join('|')));
        QCOMPARE(titel.join(' '), "Lieferantenbeurteilung von " + firma);
    }
    const Page &letzte = pp.page(pp.TotalPages());
    QVERIFY(letzte.findText("Bemerkungstext :"));
    // A heading never stands alone at the foot of a page.
    for (int n = 1; n <= pp.TotalPages(); ++n) {
        const QList<const PageItem *> texte = pp.page(n).texts();
        // Searches from the end for the last heading of the page. The title is bold as well as
        // underlined and does not equal plain fsUnderline, so it is not mistaken for one.
        const auto ueberschrift = std::find_if(texte.rbegin(), texte.rend(), [](const PageItem *t) {
            return t->font.style == fsUnderline && t->font.size == 10;
        });
        if (ueberschrift != texte.rend())
            QVERIFY2(std::any_of(texte.begin(), texte.end(),
                                 [&](const PageItem *t) {
                                     // A text counts as belonging to the heading if it lies more
                                     // than 40 units below it and above the footer. Without the
                                     // upper limit the footer itself would pass for content.
                                     return t->rect.top() > (*ueberschrift)->rect.top() + 40 && t->rect.top() < PrnFussOben();
                                 }),
                     qPrintable((*ueberschrift)->text));
    }
}

void TestKonDrucken::statusListLeavesOutUnevaluated()
{
    KonFixture f;
    f.exec("insert into KonDaten (Kon_Id, Kon_Firma) values (3, 'Gamma SA')");
    // Status 0 is what a company gets when its evaluation is merely created, so Beta has a row and
    // still counts as not evaluated. Alpha and Gamma have a status above 0 and appear.
    f.exec("insert into LfbDaten (Lfb_Id, Lfb_KonId, Lfb_Status) values (1, 1, 2)");
    f.exec("insert into LfbDaten (Lfb_Id, Lfb_KonId, Lfb_Status) values (2, 2, 0)");
    f.exec("insert into LfbDaten (Lfb_Id, Lfb_KonId, Lfb_Status) values (3, 3, 1)");
    BeurteilungStatusDrucken(f.db());
    QStringList firms;
    for (const PageItem *t : PrnPrevDlg->PP1->page(1).texts())
        if (QStringList{"Alpha AG", "Beta GmbH", "Gamma SA"}.contains(t->text))
            firms << t->text;
    QCOMPARE(firms, (QStringList{"Alpha AG", "Gamma SA"}));
}

void TestKonDrucken::addressListToPdf()
{
    KonFixture f;
    handOver({{"1", "11", "5", "Alpha AG", "Bern"}, {"2", "", "2", "Beta GmbH", "Chur"}});
    AdresslisteDrucken(f.db(), "Lieferantenliste:", true, true);
    const Page &page = PrnPrevDlg->PP1->page(1);
    // Landscape is seen from the paper, which must be wider than it is high.
    QVERIFY(page.paper.width() > page.paper.height());
    QVERIFY(textsAt(page, 100).contains("Lieferantenliste:"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("adressliste.pdf");
    QVERIFY(savePdf(*PrnPrevDlg->PP1, pdf).ok());
    // What a reader finds in the file: the title, both companies with their places, the
    // column captions, and one page.
    const QString text = pdfText(pdf);
    // simplified() reduces runs of blanks and line breaks to one blank, as the spacing in text
    // taken from a PDF depends on the layout.
    for (const QString &expected : {"Lieferantenliste:", "Firma", "Alpha AG", "Bern", "Beta GmbH", "Chur", "Seite 1/1"})
        QVERIFY2(text.simplified().contains(expected), qPrintable(expected + "\n" + text));
    // A form feed marks the end of a page in the extracted text, so one of them means one page.
    QCOMPARE(text.count(QChar('\f')), 1);
}

void TestKonDrucken::longCompanyLeavesShortColumnsWhole_data()
{
    QTest::addColumn<bool>("quer");
    QTest::newRow("landscape") << true;
    QTest::newRow("portrait") << false;
}

// One long company name would squeeze every column by the one factor: the short columns then
// keep the width of their content, the long ones are cut at their column, and no caption or
// cell runs into its neighbour.
void TestKonDrucken::longCompanyLeavesShortColumnsWhole()
{
    QFETCH(bool, quer);
    KonFixture f;
    StringGrid &sg = PrnLbDlg->SgDat;
    // Filled here and not through handOver(), which sets up five columns; this list needs nine so
    // that the long firm competes with many short columns for the width.
    sg.clear();
    sg.setColumnCount(9);
    sg.appendRow({"", "", "Status", "Firma", "Strasse", "PLZ", "Ort", "Telefon", "E-Mail"});
    sg.appendRow({"1", "", "5", "Filtertechnik Krüger Lüftungs- und Reinraumtechnik Dr. Oberhollenzer-Schwarzenbach GmbH & Co. KG",
                  "Industriepark Rhein-Neckar, Gebäude C, Eingang Nord 127a", "69115", "Heidelberg", "06221 5883099",
                  "info@filtertechnik-krueger.example"});
    sg.appendRow({"2", "", "2", "Beta GmbH", "Bahnhofstrasse 3", "7000", "Chur", "081 2502020", "info@beta.example"});
    AdresslisteDrucken(f.db(), "Kontaktadressen:", quer, true);
    const PageStore &pp = *PrnPrevDlg->PP1;
    QCOMPARE(textsOffPage(pp), QStringList());
    QCOMPARE(textsOverEachOther(pp), QStringList());
    const Page &page = pp.page(1);
    // findText looks for the complete text, so a caption or number that was cut would not be
    // found.
    for (const QString &ganz : {"Status", "PLZ", "Telefon", "69115", "06221 5883099", "7000", "081 2502020", "Chur"})
        QVERIFY2(page.findText(ganz), qPrintable(ganz));
    // The company takes what is left, cut at its column where that is too narrow.
    const PageItem *firma = page.findTextStarting("Filtertechnik Krüger");
    QVERIFY(firma);
    // What is printed of the firm must be the beginning of the name in the grid. A shortened name
    // is accepted, a changed one is not.
    QVERIFY(sg.cell(3, 1).startsWith(firma->text));
}


// Runs the four test classes from one program. The moc file is included below because the classes
// with Q_OBJECT are declared in a source file and not in a header.
VEXA_TEST_MAIN(TestKonRules, TestKonData, TestKonWindow, TestKonDrucken)


#include "tst_addresses.moc"
