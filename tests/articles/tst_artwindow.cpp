/*
 * Exercises the article window at three levels: queries and structure operations on the database,
 * the window as a user meets it, and editing of its tree. Each test builds its own ArticleSite,
 * acts through ArticleTreeData, ArticleEditing or a TArtDatDlg, and then compares both the visible
 * nodes and the stored rows. Where a test holds the site and a window as locals, the site is
 * declared first, so the window is destroyed before the database it reads. Replies to questions
 * are queued in site.messages before the action that asks, because the question comes up inside
 * that call.
 */
#include "ArtDatDialog.h"
#include "ArtLstFrame.h"
#include "ArticleEditing.h"
#include "ArticleSite.h"
#include "ArticleTreeData.h"
#include "DmArtDb.h"
#include "EdiDokFrame.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "ProfileFile.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Lists the captions of the direct children in display order, without grandchildren, so one
// comparison checks content, sorting and duplicates of a branch together.
QStringList childTexts(const QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// The tree has its categories under the first top-level item, whose own caption is "Artikel".
// Tests compare against this node when they mean "no article or category selected".
QTreeWidgetItem *root(const TArtDatDlg &dlg)
{
    return dlg.TV1->topLevelItem(0);
}

} // namespace

// ---- what the tree reads, and the structure operations, without a window ----------------------

class TestArticleData : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once for each
    // row added there, so the two names must be changed together.
    void countsFollowTheSupplierChoice_data();
    void countsFollowTheSupplierChoice();
    void nodeTexts_data();
    void nodeTexts();
    void supplierChoiceAlwaysOffersWithoutSupplier();
    void categoryArticlesCarryTheirInUseMark_data();
    void categoryArticlesCarryTheirInUseMark();
    void copyNamesAndOwnRows_data();
    void copyNamesAndOwnRows();
    void deleteRefusedWhileInUse_data();
    void deleteRefusedWhileInUse();
    void deleteTakesTechnicalDataAndLinks();
    void categoryWithHiddenArticlesStays();
    void categoryNotIntoItsOwnBranch();
};

// The filter is a supplier id with two special values: 0 takes articles of all suppliers, -1 those
// without a supplier. Category 11 holds an article of supplier 501 and one without supplier,
// category 30 one of 502; so 502 yields {30} and -1 yields {11}.
void TestArticleData::countsFollowTheSupplierChoice_data()
{
    QTest::addColumn<int>("konFilter");
    QTest::addColumn<QList<int>>("categories");
    QTest::newRow("all") << 0 << QList<int>{11, 30};
    QTest::newRow("without supplier") << -1 << QList<int>{11};
    QTest::newRow("one supplier") << 502 << QList<int>{30};
    QTest::newRow("supplier without articles") << 999 << QList<int>{};
}

void TestArticleData::countsFollowTheSupplierChoice()
{
    QFETCH(int, konFilter);
    QFETCH(QList<int>, categories);
    ArticleSite site;
    ArticleTreeData data(site.db());
    QList<int> keys = data.kategorienMitArtikeln(konFilter).values();
    // The keys are sorted so that the comparison doesn't depend on the order in which the
    // container hands them out.
    std::sort(keys.begin(), keys.end());
    QCOMPARE(keys, categories);
    const QList<ArtKnoten> motoren = data.artikelDerKategorie(11, konFilter);
    // Reads as an implication: under filter -1 the bearing is the one article allowed in category
    // 11. For the other filters the condition is true at once, and an empty list passes without a
    // check.
    for (const ArtKnoten &a : motoren)
        QVERIFY(konFilter != -1 || a.artId == site.lager);
}

// Each row names a different table that can refer to an article. One such reference, whichever
// table it is in, has to be enough to set the mark.
void TestArticleData::categoryArticlesCarryTheirInUseMark_data()
{
    QTest::addColumn<QString>("use"); // a row that refers to the article, its id bound last
    QTest::newRow("equipment item") << "insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_ArtId) values (2, 1, ?)";
    QTest::newRow("parts list") << "insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId) values (1, 1, ?)";
    QTest::newRow("work-order spare part") << "insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId) values (1, 5, ?)";
    QTest::newRow("stock item") << "insert into LagDaten (Lag_Id, Lag_ArtId) values (1, ?)";
    QTest::newRow("planned part of a task") << "insert into WerDaten (Wer_Id, Wer_WatId, Wer_ArtId) values (1, 1, ?)";
}

void TestArticleData::categoryArticlesCarryTheirInUseMark()
{
    QFETCH(QString, use);
    ArticleSite site;
    // The bearing alone is referred to, so the belt in the same category serves as the control: a
    // query that marked the whole category would fail on it.
    site.db().exec(use, {site.lager});
    QHash<int, bool> marks;
    for (const ArtKnoten &a : ArticleTreeData(site.db()).artikelDerKategorie(11, 0))
        marks.insert(a.artId, a.verwendet);
    // Comparing the whole hash also checks that the category yields these two articles and no
    // third one.
    QCOMPARE(marks, (QHash<int, bool>{{site.keilriemen, false}, {site.lager, true}}));
}

void TestArticleData::nodeTexts_data()
{
    // The enum travels through the data table as an int and is cast back in the test, which spares
    // registering ArtAnzeige as a metatype.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name") << int(ArtAnzeige::Bezeichnung) << "Keilriemen";
    QTest::newRow("number") << int(ArtAnzeige::Nummer) << "SPA 1250";
    QTest::newRow("both") << int(ArtAnzeige::Kombiniert) << "Keilriemen [SPA 1250]";
}

void TestArticleData::nodeTexts()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(artKnotenText(ArtAnzeige(mode), "Keilriemen", "SPA 1250"), expected);
}

// The entry for articles without supplier must be offered even when no such article exists, since
// the update gives every article supplier 501. "Dicht GmbH" drops out of the list at the same
// time, because no article refers to it any more.
void TestArticleData::supplierChoiceAlwaysOffersWithoutSupplier()
{
    ArticleSite site;
    site.db().exec("update ArtDaten set Art_KonId = 501");
    const QList<LieferantEintrag> entries = ArticleTreeData(site.db()).lieferantenAuswahl();
    QStringList texts;
    for (const LieferantEintrag &e : entries)
        texts << e.text;
    QCOMPARE(texts, (QStringList{"* Alle Lieferanten", "Riemen AG", "* ohne Lieferantenangabe"}));
    // The last entry has to carry -1, the value the tree queries take as "without supplier"; the
    // text alone would not prove that choosing it filters correctly.
    QCOMPARE(entries.last().konId, -1);
}

void TestArticleData::copyNamesAndOwnRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("copy");
    QTest::newRow("short") << "Keilriemen" << "Kopie von Keilriemen";
    // A copy's name is limited to 60 characters. The prefix "Kopie von " takes 10 of them, so of a
    // 60-character name the first 50 remain.
    QTest::newRow("60 characters") << QString(60, u'x') << "Kopie von " + QString(50, u'x');
    // The quotes must come through unchanged, which holds only if the name is bound as a value and
    // not pasted into the SQL text.
    QTest::newRow("quotes stay text") << "O'Brien ' or '1'='1" << "Kopie von O'Brien ' or '1'='1";
}

// Copies one article twice into another category and checks that each copy takes over the fields,
// the technical data and the document links, while category and key are its own.
void TestArticleData::copyNamesAndOwnRows()
{
    QFETCH(QString, name);
    QFETCH(QString, copy);
    ArticleSite site;
    site.db().exec("update ArtDaten set Art_Bezeichnung = ?, Art_Preis = 12.5, Art_BstNummer = 'B-1' where Art_Id = ?",
                   {name, site.keilriemen});
    // The values of the dependent rows contain quotes too, since copying them is a step apart from
    // copying the article's own fields.
    insertRow(site.db(), "ArdDaten", {"Ard_ArtId", "Ard_TedId", "Ard_TechDat"}, {site.keilriemen, 7, "230 V'"});
    insertRow(site.db(), "AdoDaten", {"Ado_ArtId", "Ado_Bezeichnung", "Ado_Referenz", "Ado_LinkDatei", "Ado_Pos"},
              {site.keilriemen, "Blatt", "R'1", "/doc/a'b.pdf", 1});
    ArticleEditing editing(site.db());
    const int first = editing.artikelKopieren(site.keilriemen, 30);
    const int second = editing.artikelKopieren(site.keilriemen, 30);
    // Both results have to be real ids and differ: 0 stands for "nothing copied", and a second
    // copy must not reuse the first one's key.
    QVERIFY(first > 0 && second > 0 && first != second);
    for (const int id : {first, second}) {
        const auto row = site.db().row("select Art_Bezeichnung, Art_LkaId, Art_KonId, Art_Preis, Art_BstNummer "
                                       "from ArtDaten where Art_Id = ?",
                                       {id});
        QVERIFY(row);
        QCOMPARE(row->at(0).toString(), copy);
        // The target category 30 replaces the source's category 11, whereas supplier 501 is taken
        // over from the source.
        QCOMPARE(row->at(1).toInt(), 30);
        QCOMPARE(row->at(2).toInt(), 501);
        QCOMPARE(row->at(3).toDouble(), 12.5);
        QCOMPARE(row->at(4).toString(), QString("B-1"));
        QCOMPARE(site.value("select Ard_TechDat from ArdDaten where Ard_ArtId = ?", {id}).toString(), QString("230 V'"));
        QCOMPARE(site.value("select Ado_LinkDatei from AdoDaten where Ado_ArtId = ?", {id}).toString(),
                 QString("/doc/a'b.pdf"));
    }
    // Each copy has rows of its own: the source keeps its one row of each.
    QCOMPARE(site.value("select count(*) from ArdDaten").toInt(), 3);
    // Three different keys, one for the source and one for each copy, show that the link rows were
    // inserted anew and did not take over the source's Ado_Id.
    QCOMPARE(site.value("select count(distinct Ado_Id) from AdoDaten").toInt(), 3);
    // A source that doesn't exist gives 0 instead of a new empty article.
    QCOMPARE(editing.artikelKopieren(99999, 30), 0);
}

void TestArticleData::deleteRefusedWhileInUse_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("stock item") << "LagDaten" << "Lag_ArtId";
    QTest::newRow("equipment item") << "AgrDaten" << "Agr_ArtId";
    QTest::newRow("parts list") << "ArlDaten" << "Arl_ArtId";
    QTest::newRow("work-order spare part") << "ErsDaten" << "Ers_ArtId";
    QTest::newRow("planned spare part") << "WerDaten" << "Wer_ArtId";
}

// An article that any of the listed tables refers to can't be deleted, and a refused deletion has
// to leave the article and its dependent rows as they were.
void TestArticleData::deleteRefusedWhileInUse()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    ArticleSite site;
    insertRow(site.db(), "ArdDaten", {"Ard_ArtId", "Ard_TedId", "Ard_TechDat"}, {site.keilriemen, 7, "x"});
    // Just the reference column is filled. The refusal therefore depends on the bare existence of
    // the row, not on a quantity or other content in it.
    insertRow(site.db(), table, {column}, {site.keilriemen});
    QCOMPARE(ArticleEditing(site.db()).artikelLoeschen(site.keilriemen), ArtLoeschen::Gesperrt);
    QCOMPARE(site.value("select count(*) from ArtDaten where Art_Id = ?", {site.keilriemen}).toInt(), 1);
    // The technical data must survive as well: deleting dependent rows before finding out that the
    // article is in use would fail here.
    QCOMPARE(site.value("select count(*) from ArdDaten").toInt(), 1);
}

// Technical data and document links belong to the article and go with it; they don't count as use,
// unlike the tables in the refusal test.
void TestArticleData::deleteTakesTechnicalDataAndLinks()
{
    ArticleSite site;
    insertRow(site.db(), "ArdDaten", {"Ard_ArtId", "Ard_TedId", "Ard_TechDat"}, {site.keilriemen, 7, "x"});
    insertRow(site.db(), "AdoDaten", {"Ado_ArtId", "Ado_Bezeichnung"}, {site.keilriemen, "Blatt"});
    insertRow(site.db(), "AdoDaten", {"Ado_ArtId", "Ado_Bezeichnung"}, {site.lager, "Anderes"});
    QCOMPARE(ArticleEditing(site.db()).artikelLoeschen(site.keilriemen), ArtLoeschen::Geloescht);
    QCOMPARE(site.value("select count(*) from ArtDaten where Art_Id = ?", {site.keilriemen}).toInt(), 0);
    QCOMPARE(site.value("select count(*) from ArdDaten").toInt(), 0);
    // The remaining link is the bearing's. It shows that the deletion is restricted to the
    // article's own links.
    QCOMPARE(site.value("select count(*) from AdoDaten").toInt(), 1);
    // A repeated deletion answers NichtGefunden rather than Gesperrt, so a caller can tell an
    // article that is already gone from one still in use.
    QCOMPARE(ArticleEditing(site.db()).artikelLoeschen(site.keilriemen), ArtLoeschen::NichtGefunden);
}

// Whether a category can go is decided by what the database holds, not by what the current
// supplier choice lets the tree show.
void TestArticleData::categoryWithHiddenArticlesStays()
{
    ArticleSite site;
    ArticleEditing editing(site.db());
    // Under the supplier 502 "Motoren" shows no article, yet two are in it.
    QVERIFY(!ArticleTreeData(site.db()).kategorienMitArtikeln(502).contains(11));
    QVERIFY(!editing.kategorieLoeschbar(11));
    // The deletion refuses by itself too, so it doesn't rely on the caller having asked
    // kategorieLoeschbar first.
    QVERIFY(!editing.kategorieLoeschen(11));
    QVERIFY(!editing.kategorieLoeschen(10)); // holds categories
    QCOMPARE(site.value("select count(*) from LkaDaten where Lka_Id in (10, 11)").toInt(), 2);
    // Category 12 holds neither articles nor categories and is the counter-example that may go.
    QVERIFY(editing.kategorieLoeschen(12));
    QCOMPARE(site.value("select count(*) from LkaDaten where Lka_Id = 12").toInt(), 0);
}

// Moving a category below itself or below one of its descendants would make a loop in the parent
// links and cut the branch off from the root. Both cases have to be refused without touching the
// stored parent.
void TestArticleData::categoryNotIntoItsOwnBranch()
{
    ArticleSite site;
    ArticleEditing editing(site.db());
    QVERIFY(!editing.kategorieVerschieben(20, 22));
    QVERIFY(!editing.kategorieVerschieben(20, 20));
    QCOMPARE(site.value("select Lka_ParentId from LkaDaten where Lka_Id = 20").toInt(), -1);
    // -1 is the parent id of a top-level category, so this move lifts 22 out of the branch of 20
    // and must be accepted.
    QVERIFY(editing.kategorieVerschieben(22, -1));
    QCOMPARE(site.value("select Lka_ParentId from LkaDaten where Lka_Id = 22").toInt(), -1);
}

// ---- the window ------------------------------------------------------------------------------

class TestArtDatWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test of this class and puts the default locale back to C, so that a locale
    // set while a window was open can't change number or text formatting in the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void treeShowsCategoriesAndLoadsArticlesWhenOpened();
    void supplierChoiceFiltersTheTree_data();
    void supplierChoiceFiltersTheTree();
    void pagesFollowTheSelection();
    void savingWritesPricePerUnitAndTheNode_data();
    void savingWritesPricePerUnitAndTheNode();
    void unitBoxGetsTheSitesUnitsAfterOpening();
    void displayModeRecaptionsOnlyLoadedNodes();
    void inUseMarkOfOpenedArticles();
    void geheZuOpensTheCategory();
    void stateFileRemembersTheSelection_data();
    void stateFileRemembersTheSelection();
    void callerWithMinusOneKeepsTheLastSelection();
    void readOnlyWithoutTheEditRight();
    void orderButtonAddsToTheSuppliersOrder();
    void uniquenessHintMarksTakenNames();
    void nachschlagenOpensOnTheArticle();
    void frameLooksUpItsArticle();
    void newRecordGoesOnlyWhenNothingHoldsIt_data();
    void newRecordGoesOnlyWhenNothingHoldsIt();
};

// Articles are read when their category is expanded, not when the window opens. Until then a
// category with articles holds one placeholder child, "Dummy", which gives it an expand arrow.
void TestArtDatWindow::treeShowsCategoriesAndLoadsArticlesWhenOpened()
{
    ArticleSite site;
    auto dlg = site.openWindow();
    QCOMPARE(root(*dlg)->text(0), QString("Artikel"));
    QCOMPARE(childTexts(root(*dlg)), (QStringList{" Elektro ", " Hydraulik ", " Mechanik "}));
    QTreeWidgetItem *motoren = dlg->kategorieKnoten(11);
    QVERIFY(motoren);
    QCOMPARE(childTexts(motoren), QStringList{"Dummy"});
    // An empty category gets no placeholder and so offers nothing to expand.
    QCOMPARE(dlg->kategorieKnoten(12)->childCount(), 0);
    // The placeholder must not be counted as an article: artikelKnoten() lists loaded article
    // nodes, and none is loaded yet.
    QVERIFY(dlg->artikelKnoten().isEmpty());
    // Expanding replaces the placeholder by the real articles in alphabetical order, and each node
    // then carries its article's id and kind.
    motoren->setExpanded(true);
    QCOMPARE(childTexts(motoren), (QStringList{"Keilriemen", "Lager 6204"}));
    QCOMPARE(TArtDatDlg::idOf(motoren->child(0)), site.keilriemen);
    QVERIFY(TArtDatDlg::istArtikel(motoren->child(0)));
    QCOMPARE(dlg->windowTitle(), QString("Artikelstamm von <* Alle Lieferanten> bearbeiten"));
}

void TestArtDatWindow::supplierChoiceFiltersTheTree_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("motoren");
    QTest::addColumn<bool>("hydraulikHasArticles");
    QTest::newRow("without supplier") << "* ohne Lieferantenangabe" << QStringList{"Lager 6204"} << false;
    QTest::newRow("one supplier") << "Dicht GmbH" << QStringList{} << true;
}

// Choosing a supplier rebuilds which articles the categories offer, changes the title and decides
// whether the supplier button can be used.
void TestArtDatWindow::supplierChoiceFiltersTheTree()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, motoren);
    QFETCH(bool, hydraulikHasArticles);
    ArticleSite site;
    auto dlg = site.openWindow();
    const int index = dlg->CB0->findText(entry);
    // Index 0 is the entry for all suppliers and -1 means not found; both would make the rest of
    // the test meaningless.
    QVERIFY(index > 0);
    dlg->CB0->setCurrentIndex(index);
    // The handler is called directly after the index is set, so the test doesn't depend on a combo
    // box signal that a change from code may not emit.
    dlg->lieferantGewaehlt(index);
    QCOMPARE(dlg->windowTitle(), "Artikelstamm von <" + entry + "> bearbeiten");
    // The node is looked up after the choice and not before, since a pointer fetched earlier could
    // belong to a node the filtering has removed.
    QTreeWidgetItem *node = dlg->kategorieKnoten(11);
    node->setExpanded(true);
    QCOMPARE(childTexts(node), motoren);
    QCOMPARE(dlg->kategorieKnoten(30)->childCount() > 0, hydraulikHasArticles);
    // Both special entries start with "*". With "* ohne Lieferantenangabe" the button is enabled,
    // with "Dicht GmbH" it is not.
    QCOMPARE(dlg->BtnLieferant->isEnabled(), entry.startsWith(u'*'));
}

// The right-hand side follows the kind of node selected: the root shows page 0, a category or an
// article shows the tab control with its own tab active and the other one disabled.
void TestArtDatWindow::pagesFollowTheSelection()
{
    ArticleSite site;
    // Three linked rows put the belt into stock: the stock item, a storage location, and the row
    // that joins both with a quantity. The location's name reaches the window through this chain.
    site.db().exec("insert into LagDaten (Lag_Id, Lag_ArtId, Lag_Bestand) values (1, ?, 7.5)", {site.keilriemen});
    site.db().exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (1, 'Regal A')");
    site.db().exec("insert into LasDaten (Las_Id, Las_LagId, Las_LaoId, Las_Bestand) values (1, 1, 1, 7.5)");
    auto dlg = site.openWindow();
    QCOMPARE(dlg->PRechts->currentIndex(), 0);
    dlg->TV1->setCurrentItem(dlg->kategorieKnoten(11));
    QCOMPARE(dlg->PRechts->currentWidget(), dlg->PC1);
    QCOMPARE(dlg->PC1->currentIndex(), int(TArtDatDlg::TsKategorie));
    QVERIFY(!dlg->PC1->isTabEnabled(TArtDatDlg::TsArtikel));
    QCOMPARE(dlg->EdKat->text(), QString("Motoren"));
    dlg->GeheZu(site.keilriemen);
    QCOMPARE(dlg->AktArtId, site.keilriemen);
    QCOMPARE(dlg->PC1->currentIndex(), int(TArtDatDlg::TsArtikel));
    QVERIFY(!dlg->PC1->isTabEnabled(TArtDatDlg::TsKategorie));
    QCOMPARE(dlg->Ed1->text(), QString("Keilriemen"));
    QVERIFY(dlg->CBLager->isChecked());
    QCOMPARE(dlg->EdLagerort->text(), QString("Regal A"));
    QCOMPARE(dlg->EdLieferant->text(), QString("Riemen AG"));
    QVERIFY(dlg->BtnBestellen->isEnabled());
    // The change to an article without stock and without supplier checks that the fields are
    // cleared and no value of the belt stays behind.
    dlg->GeheZu(site.lager);
    QVERIFY(!dlg->CBLager->isChecked());
    QVERIFY(dlg->EDLagerbestand->text().isEmpty());
    // Ordering needs a supplier, which the bearing lacks.
    QVERIFY(!dlg->BtnBestellen->isEnabled());
}

// The price per unit is price divided by pieces: 25.0 / 10 = 2.5. With 0 pieces the result is
// stored as 0 instead of dividing by zero, and a price of 0 gives 0 / 4 = 0.
void TestArtDatWindow::savingWritesPricePerUnitAndTheNode_data()
{
    QTest::addColumn<QString>("stueck");
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("proEinheit");
    QTest::newRow("ten pieces") << "10" << 25.0 << 2.5;
    QTest::newRow("no pieces") << "0" << 25.0 << 0.0;
    QTest::newRow("no price") << "4" << 0.0 << 0.0;
}

// Edits an article and then leaves it by selecting another node. Leaving triggers the question
// whether to save, and Yes writes the record, including the derived price per unit.
void TestArtDatWindow::savingWritesPricePerUnitAndTheNode()
{
    QFETCH(QString, stueck);
    QFETCH(double, preis);
    QFETCH(double, proEinheit);
    ArticleSite site;
    auto dlg = site.openWindow();
    dlg->GeheZu(site.keilriemen);
    dlg->Ed1->setFocus();
    dlg->Ed1->selectAll();
    QTest::keyClicks(dlg->Ed1, "Zahnriemen");
    dlg->Ed5->selectAll();
    QTest::keyClicks(dlg->Ed5, stueck);
    dlg->Ed6->setValue(preis);
    dlg->CB1->setCurrentText("Rolle");
    // The answer has to be queued before the selection changes, because the question is asked
    // while setCurrentItem runs.
    site.messages.answerWith(MsgButton::Yes);
    dlg->TV1->setCurrentItem(dlg->kategorieKnoten(30));
    QCOMPARE(site.messages.texts(), QStringList{MessAlgText(10)});
    const auto row = site.db().row("select Art_Bezeichnung, Art_PreisEinheit, Art_Einheit from ArtDaten where Art_Id = ?",
                                   {site.keilriemen});
    QCOMPARE(row->at(0).toString(), QString("Zahnriemen"));
    QCOMPARE(row->at(1).toDouble(), proEinheit);
    QCOMPARE(row->at(2).toString(), QString("Rolle"));
    // A unit typed in for the first time joins the choices, and the article's node takes the new
    // name without the tree being read again.
    QVERIFY(dlg->CB1->findText("Rolle") >= 0);
    QCOMPARE(dlg->artikelKnoten(site.keilriemen)->text(0), QString("Zahnriemen"));
    QVERIFY(MenTab[12].DlgCDat.isValid());
}

// The unit box offers the usual units at once and the units the site's articles use once the
// window is drawn; the unit of the article shown meanwhile stays, unchanged.
void TestArtDatWindow::unitBoxGetsTheSitesUnitsAfterOpening()
{
    ArticleSite site;
    site.db().exec("update ArtDaten set Art_Einheit = ? where Art_Id = ?", {"Rolle", site.keilriemen});
    // Returns while the background reads are still running, which is the state to test: the
    // standard units are there, the site's own unit "Rolle" is not.
    auto dlg = openModuleWindowWhileReading<TArtDatDlg>(12);
    QCOMPARE(dlg->CB1->findText("Rolle"), -1);
    QVERIFY(dlg->CB1->findText("kg") >= 0);
    dlg->GeheZu(site.keilriemen);
    // The article's unit must be shown although the list doesn't contain it yet.
    QCOMPARE(dlg->CB1->currentText(), QString("Rolle"));
    // From here on the list is filled. Refilling a combo box can easily change its current text,
    // hence the repeated check of what is displayed.
    QVERIFY(backgroundReadsEnded());
    QVERIFY(dlg->CB1->findText("Rolle") >= 0);
    QVERIFY(dlg->CB1->findText("kg") >= 0);
    QCOMPARE(dlg->CB1->currentText(), QString("Rolle"));
    QCOMPARE(dlg->LEinheit->text(), QString("Rolle"));
    // Filling the list must not count as an edit; otherwise leaving the article would ask to save
    // a change nobody made.
    QVERIFY(!DBArt->IBQArt.hasPendingChanges());
}

// A new display mode changes the captions of article nodes already loaded. Categories not opened
// yet stay unread and use the mode when they are expanded.
void TestArtDatWindow::displayModeRecaptionsOnlyLoadedNodes()
{
    ArticleSite site;
    site.db().exec("update ArtDaten set Art_TechBez = 'SPA' where Art_Id = ?", {site.keilriemen});
    auto dlg = site.openWindow();
    dlg->kategorieKnoten(11)->setExpanded(true);
    dlg->MnuKombiniert->trigger();
    QVERIFY(dlg->MnuKombiniert->isChecked() && !dlg->MnuArtBez->isChecked());
    QCOMPARE(dlg->artikelKnoten(site.keilriemen)->text(0), QString("Keilriemen [SPA]"));
    // The seal's category was never expanded, so a node for it would mean that the change of mode
    // had loaded the whole tree.
    QVERIFY(!dlg->artikelKnoten(site.dichtung));
    // Choosing the checked mode again keeps it checked.
    dlg->MnuKombiniert->trigger();
    QVERIFY(dlg->MnuKombiniert->isChecked());
    dlg->kategorieKnoten(30)->setExpanded(true);
    // An article without a number still gets the brackets in the combined mode, here as "Dichtung
    // []".
    QCOMPARE(dlg->artikelKnoten(site.dichtung)->text(0), QString("Dichtung []"));
}

// The in-use mark is kept in the node under OverlayRole as 1 for used and -1 for unused.
// Activating the window reads it again for loaded articles.
void TestArtDatWindow::inUseMarkOfOpenedArticles()
{
    ArticleSite site;
    site.db().exec("insert into LagDaten (Lag_Id, Lag_ArtId) values (1, ?)", {site.keilriemen});
    auto dlg = site.openWindow();
    dlg->kategorieKnoten(11)->setExpanded(true);
    QCOMPARE(dlg->artikelKnoten(site.keilriemen)->data(0, TArtDatDlg::OverlayRole).toInt(), 1);
    QCOMPARE(dlg->artikelKnoten(site.lager)->data(0, TArtDatDlg::OverlayRole).toInt(), -1);
    // Another workstation puts the bearing into a parts list: the next activation marks it.
    site.db().exec("insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId) values (1, 1, ?)", {site.lager});
    // One reference is removed while another is added, so the refresh has to work both ways: the
    // belt loses its mark, the bearing gains one.
    site.db().exec("delete from LagDaten");
    dlg->FormActivate();
    QCOMPARE(dlg->artikelKnoten(site.keilriemen)->data(0, TArtDatDlg::OverlayRole).toInt(), -1);
    QCOMPARE(dlg->artikelKnoten(site.lager)->data(0, TArtDatDlg::OverlayRole).toInt(), 1);
}

// GeheZu takes both kinds of target in one number: a positive value is an article id, a negative
// one a negated category id. It opens the branch as needed, so the target's node needn't be loaded
// beforehand.
void TestArtDatWindow::geheZuOpensTheCategory()
{
    ArticleSite site;
    auto dlg = site.openWindow();
    dlg->GeheZu(site.dichtung);
    QCOMPARE(TArtDatDlg::idOf(dlg->TV1->currentItem()), site.dichtung);
    dlg->GeheZu(-21);
    QCOMPARE(TArtDatDlg::idOf(dlg->TV1->currentItem()), 21);
    QVERIFY(TArtDatDlg::istKategorie(dlg->TV1->currentItem()));
    // Three targets without a node follow: an article with no category, an unknown article and an
    // unknown category. Each leaves the selection on category 21.
    const int ohneKategorie = site.artikel("Lose", {}, {});
    dlg->GeheZu(ohneKategorie);
    dlg->GeheZu(99999);
    dlg->GeheZu(-999);
    QCOMPARE(TArtDatDlg::idOf(dlg->TV1->currentItem()), 21);
}

void TestArtDatWindow::stateFileRemembersTheSelection_data()
{
    QTest::addColumn<int>("select"); // an article id, a negated category, or 0 for the root
    QTest::addColumn<QString>("line1");
    QTest::newRow("category") << -21 << "-21";
    QTest::newRow("root is no selection") << 0 << "0";
}

// Closing the window writes the selection to the first line of ArtTree.Ini, and the next window
// opens on it. A category is stored negated, as GeheZu expects it, and the root as 0.
void TestArtDatWindow::stateFileRemembersTheSelection()
{
    QFETCH(int, select);
    QFETCH(QString, line1);
    ArticleSite site;
    {
        // The inner block closes and destroys the first window before the file is read, so the
        // test sees what closing has left behind.
        auto dlg = site.openWindow();
        if (select != 0)
            dlg->GeheZu(select);
        dlg->close();
    }
    const auto lines = ProfileFile("ArtTree.Ini").read();
    QVERIFY(lines);
    QCOMPARE(lines->value(0), line1);
    auto again = site.openWindow();
    QTreeWidgetItem *current = again->TV1->currentItem();
    if (select == 0)
        QCOMPARE(current, root(*again));
    else
        QCOMPARE(TArtDatDlg::idOf(current), -select);
    // Article 1 stays an article: the root no longer writes it.
    QVERIFY(line1 != "1");
}

// A caller that presets AktArtId to -1 gets the root selected after activation, even though the
// state file names category 21.
void TestArtDatWindow::callerWithMinusOneKeepsTheLastSelection()
{
    ArticleSite site;
    ProfileFile("ArtTree.Ini").write({"-21", "0", "0,25"});
    AktModul = 12;
    // The window is constructed by hand here, because AktArtId must be set between construction
    // and the first activation.
    TArtDatDlg dlg;
    dlg.AktArtId = -1;
    dlg.show();
    dlg.FormActivate();
    QCOMPARE(dlg.TV1->currentItem(), root(dlg));
}

// Without the edit right the window still shows articles, but each way to change something is
// closed, including calls that bypass the buttons.
void TestArtDatWindow::readOnlyWithoutTheEditRight()
{
    ArticleSite site;
    // The right is withdrawn before the window opens, so the window is set up without it from the
    // start.
    MenTab[12].MenRw = false;
    auto dlg = site.openWindow();
    QVERIFY(dlg->windowTitle().endsWith(" (RO)"));
    dlg->GeheZu(site.keilriemen);
    QVERIFY(!dlg->BtnEdit->isEnabled());
    QVERIFY(!dlg->BtnBestellen->isEnabled());
    QVERIFY(!dlg->BtnLieferant->isEnabled());
    QVERIFY(dlg->Ed1->isReadOnly());
    // Asking for edit mode directly must not enable the action for new articles, and removing the
    // supplier directly must leave both the record buffer and the stored supplier 501 alone.
    dlg->setEditModus(true);
    QVERIFY(!dlg->ActNeuArtikel->isEnabled());
    dlg->LieferantEntfernen();
    QVERIFY(!DBArt->IBQArt.hasPendingChanges());
    QCOMPARE(site.value("select Art_KonId from ArtDaten where Art_Id = ?", {site.keilriemen}).toInt(), 501);
}

// The first click orders one piece, the second adds another to the same supplier's order. Message
// 52 reports the first case and 53 the second; they take article and supplier in opposite order.
void TestArtDatWindow::orderButtonAddsToTheSuppliersOrder()
{
    ArticleSite site;
    auto dlg = site.openWindow();
    dlg->GeheZu(site.keilriemen);
    dlg->BtnBestellen->trigger();
    dlg->BtnBestellen->trigger();
    QCOMPARE(site.messages.texts(),
             (QStringList{MessArtText(52, "Keilriemen", "Riemen AG"), MessArtText(53, "Riemen AG", "Keilriemen")}));
    // The sum covers all order lines of the article, so 2.0 means that each click added one piece,
    // whether in one line or in two.
    QCOMPARE(site.value("select sum(Bat_Anzahl) from BatDaten where Bat_ArtId = ?", {site.keilriemen}).toDouble(), 2.0);
}

// With the name check switched on, the name field turns bold as soon as the text equals another
// article's name. The article's own name, shown when it is selected, doesn't count as taken.
void TestArtDatWindow::uniquenessHintMarksTakenNames()
{
    ArticleSite site;
    auto dlg = site.openWindow();
    dlg->MnuArtbezTest->setChecked(true);
    dlg->GeheZu(site.keilriemen);
    QVERIFY(!dlg->Ed1->font().bold());
    dlg->Ed1->selectAll();
    QTest::keyClicks(dlg->Ed1, "Dichtung");
    QVERIFY(dlg->Ed1->font().bold());
    // One more character makes "Dichtungx", which is free again: the hint follows each keystroke
    // and doesn't wait for saving.
    QTest::keyClicks(dlg->Ed1, "x");
    QVERIFY(!dlg->Ed1->font().bold());
    dlg->Ed1->selectAll();
    // The comparison is case-sensitive, so "dichtung" is not taken by "Dichtung".
    QTest::keyClicks(dlg->Ed1, "dichtung");
    QVERIFY(!dlg->Ed1->font().bold());
}

// The look-up opens the window on a given article, or moves the window already open there. The
// article asked for takes precedence over the selection stored in the state file.
void TestArtDatWindow::nachschlagenOpensOnTheArticle()
{
    ArticleSite site;
    ProfileFile("ArtTree.Ini").write({"-21", "0", "0,25"});
    TArtDatDlg *dlg = TArtDatDlg::Nachschlagen(site.dichtung);
    QVERIFY(dlg);
    QCOMPARE(dlg->objectName(), QString("ArtDatDlg"));
    QCOMPARE(TArtDatDlg::idOf(dlg->TV1->currentItem()), site.dichtung);
    // The open window is reused.
    QCOMPARE(TArtDatDlg::Nachschlagen(site.keilriemen), dlg);
    QCOMPARE(dlg->AktArtId, site.keilriemen);
    // A supplier choice that hides the article asked for goes back to all suppliers, so the
    // look-up shows it; one that shows it stays.
    const struct
    {
        int konFilter, artikel;
        bool bleibt;
    } faelle[] = {{502, site.keilriemen, false}, {-1, site.keilriemen, false}, {501, site.lager, false},
                  {501, site.keilriemen, true}, {-1, site.lager, true}};
    // Belt and supplier 502: the belt belongs to 501 and would be hidden, so KonFilter falls back
    // to 0 and the title names all suppliers. Belt and supplier 501: the article is visible and
    // the choice stays at 501.
    for (const auto &f : faelle) {
        dlg->CB0->setCurrentIndex(dlg->CB0->findData(f.konFilter));
        dlg->lieferantGewaehlt(dlg->CB0->currentIndex());
        QCOMPARE(TArtDatDlg::Nachschlagen(f.artikel), dlg);
        QCOMPARE(TArtDatDlg::idOf(dlg->TV1->currentItem()), f.artikel);
        QCOMPARE(dlg->KonFilter, f.bleibt ? f.konFilter : 0);
        QCOMPARE(dlg->windowTitle().startsWith(QString("Artikelstamm von <* Alle Lieferanten>")), !f.bleibt);
    }
    // Nachschlagen hands out a plain pointer to a window that stays open, so the test deletes it;
    // otherwise a later look-up could find and reuse it.
    delete dlg;
}

// The parts list's context menu leads to the article window. The frame loads the list of owner 7,
// and its single row refers to the seal, so the window has to stand on the seal.
void TestArtDatWindow::frameLooksUpItsArticle()
{
    ArticleSite site;
    site.db().exec("insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId, Arl_Anzahl) values (1, 7, ?, 2)", {site.dichtung});
    TArtLstFrm frame;
    frame.Typ = "arl";
    frame.Init();
    frame.LadeDaten(7);
    // The menu is requested through the grid's signal, as a right click would do it, so that its
    // entries are enabled for the current row before one is triggered.
    emit frame.Sg->customContextMenuRequested(QPoint(5, 5));
    frame.PMartikel->hide();
    QVERIFY(frame.PmArtListeBearbeiten->isEnabled());
    frame.PmArtListeBearbeiten->trigger();
    TArtDatDlg *dlg = nullptr;
    // Triggering the entry returns no pointer, so the new window is searched for among the
    // application's top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *a = qobject_cast<TArtDatDlg *>(w))
            dlg = a;
    QVERIFY(dlg);
    QCOMPARE(TArtDatDlg::idOf(dlg->TV1->currentItem()), site.dichtung);
    delete dlg;
}

// ---- tree editing ----------------------------------------------------------------------------

class TestArtTreeEditing : public QObject
{
    Q_OBJECT

private slots:
    void editModeAndHiddenCategoriesExclude();
    void hidingRemovesNestedEmptyCategories();
    void newArticleTakesTheSupplierChoice_data();
    void newArticleTakesTheSupplierChoice();
    void newCategoryBelowTheSelection();
    void cutAndPasteMovesOnce();
    void copyPastedTwiceGivesTwoCopies();
    void copyAfterCutEndsTheCut();
    void deleteArticleAsksAndRefusesStock();
    void categoryWithHiddenArticlesCannotBeDeleted();
    void dropsThatAreRefused();
    void dropMovesACategory();
};

namespace {

// Opens the window and switches it to edit mode by clicking the button, as a user would. The
// caller owns the window, and the site passed in has to outlive it.
std::unique_ptr<TArtDatDlg> editingWindow(ArticleSite &site)
{
    auto dlg = site.openWindow();
    dlg->BtnEdit->click();
    return dlg;
}

} // namespace

// Edit mode requires empty categories to be visible, and hiding them requires edit mode to be off.
// Whichever is active blocks the other with its own message, and the refused button has to jump
// back.
void TestArtTreeEditing::editModeAndHiddenCategoriesExclude()
{
    ArticleSite site;
    auto dlg = site.openWindow();
    dlg->BtnKatAusblenden->click();
    QVERIFY(!dlg->AlleKategorien);
    // The two are one choice: the one down stays down when clicked again.
    dlg->BtnKatAusblenden->click();
    QVERIFY(dlg->BtnKatAusblenden->isChecked());
    QVERIFY(!dlg->BtnKatEinblenden->isChecked());
    QVERIFY(dlg->MnuKatAusblenden->isChecked());
    // Refused while categories are hidden: the click has already toggled the checkable button, so
    // the window must uncheck it again and report message 4.
    dlg->BtnEdit->click();
    QVERIFY(!dlg->BtnEdit->isChecked());
    QCOMPARE(site.messages.texts(), QStringList{MessArtText(4)});
    dlg->BtnKatEinblenden->click();
    dlg->BtnEdit->click();
    QVERIFY(dlg->BtnEdit->isChecked());
    // The reverse case: edit mode is on, so hiding is refused with message 3 and the pair of
    // buttons keeps showing "visible".
    dlg->BtnKatAusblenden->click();
    QVERIFY(!dlg->BtnKatAusblenden->isChecked());
    QVERIFY(dlg->BtnKatEinblenden->isChecked());
    QCOMPARE(site.messages.texts().last(), MessArtText(3));
    // The menu entry is a second way to the same choice. It has to be refused likewise and leave
    // menu, buttons and AlleKategorien in agreement.
    dlg->MnuKatAusblenden->trigger();
    QVERIFY(dlg->MnuKatEinblenden->isChecked());
    QVERIFY(!dlg->MnuKatAusblenden->isChecked());
    QVERIFY(dlg->BtnKatEinblenden->isChecked());
    QVERIFY(dlg->AlleKategorien);
}

// A category counts as empty when neither it nor anything below it holds an article. " Mechanik "
// therefore goes with its whole branch, while " Elektro " stays because of Motoren and loses just
// its empty child 12.
void TestArtTreeEditing::hidingRemovesNestedEmptyCategories()
{
    ArticleSite site;
    auto dlg = site.openWindow();
    dlg->KategorienAusblenden();
    QCOMPARE(childTexts(root(*dlg)), (QStringList{" Elektro ", " Hydraulik "}));
    QVERIFY(!dlg->kategorieKnoten(12));
    QCOMPARE(dlg->PTreeTitel->indent(), int(TArtDatDlg::TitelEinzugLeereAus));
    dlg->KategorienEinblenden();
    QCOMPARE(childTexts(root(*dlg)), (QStringList{" Elektro ", " Hydraulik ", " Mechanik "}));
    QVERIFY(dlg->kategorieKnoten(22));
    // Categories come back with their articles still to be opened.
    QCOMPARE(childTexts(dlg->kategorieKnoten(11)), QStringList{"Dummy"});
}

void TestArtTreeEditing::newArticleTakesTheSupplierChoice_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QVariant>("konId");
    QTest::newRow("all") << "* Alle Lieferanten" << QVariant();
    QTest::newRow("without supplier") << "* ohne Lieferantenangabe" << QVariant();
    QTest::newRow("a supplier") << "Riemen AG" << QVariant(501);
}

// A new article gets the selected category and, if a real supplier is chosen, that supplier. The
// two special entries leave the supplier null; neither 0 nor -1 may end up in the column.
void TestArtTreeEditing::newArticleTakesTheSupplierChoice()
{
    QFETCH(QString, entry);
    QFETCH(QVariant, konId);
    ArticleSite site;
    auto dlg = editingWindow(site);
    dlg->lieferantGewaehlt(dlg->CB0->findText(entry));
    dlg->TV1->setCurrentItem(dlg->kategorieKnoten(11));
    QVERIFY(dlg->ActNeuArtikel->isEnabled());
    dlg->ActNeuArtikel->trigger();
    const int artId = dlg->AktArtId;
    // The new key has to lie above that of the seal, which rules out both a failed creation and
    // the selection having stayed on an existing article.
    QVERIFY(artId > site.dichtung);
    QCOMPARE(site.value("select Art_LkaId from ArtDaten where Art_Id = ?", {artId}).toInt(), 11);
    QCOMPARE(site.value("select Art_KonId from ArtDaten where Art_Id = ?", {artId}).isNull(), konId.isNull());
    if (!konId.isNull())
        QCOMPARE(site.value("select Art_KonId from ArtDaten where Art_Id = ?", {artId}).toInt(), konId.toInt());
    // Shown once, under the opened category.
    int shown = 0;
    // The category hadn't been opened before. Reading its articles and adding the new node could
    // each produce an entry, so the nodes with this id are counted.
    for (QTreeWidgetItem *node : dlg->artikelKnoten())
        shown += TArtDatDlg::idOf(node) == artId ? 1 : 0;
    QCOMPARE(shown, 1);
    QCOMPARE(dlg->PC1->currentIndex(), int(TArtDatDlg::TsArtikel));
}

// Below the root, a new category gets parent -1 and becomes the current node with its name field
// ready for typing.
void TestArtTreeEditing::newCategoryBelowTheSelection()
{
    ArticleSite site;
    auto dlg = editingWindow(site);
    dlg->TV1->setCurrentItem(root(*dlg));
    dlg->ActNeuKategorie->trigger();
    const int lkaId = TArtDatDlg::idOf(dlg->TV1->currentItem());
    QCOMPARE(site.value("select Lka_ParentId from LkaDaten where Lka_Id = ?", {lkaId}).toInt(), -1);
    QCOMPARE(dlg->TV1->currentItem()->parent(), root(*dlg));
    QCOMPARE(dlg->PC1->currentIndex(), int(TArtDatDlg::TsKategorie));
    // Typed without selecting the text first: the proposed name has to be replaced by the first
    // keystroke, since the stored name must be exactly what was typed.
    QTest::keyClicks(dlg->EdKat, "Neu'e Gruppe");
    dlg->Speichern(false);
    QCOMPARE(site.value("select Lka_Bezeichnung from LkaDaten where Lka_Id = ?", {lkaId}).toString(),
             QString("Neu'e Gruppe"));
    // Category captions are padded with a blank on both sides; the stored name has none.
    QCOMPARE(dlg->kategorieKnoten(lkaId)->text(0), QString(" Neu'e Gruppe "));
}

// Cutting marks the article in italics and moves nothing yet. Pasting moves it and ends the cut,
// so the same article can't be pasted a second time.
void TestArtTreeEditing::cutAndPasteMovesOnce()
{
    ArticleSite site;
    auto dlg = editingWindow(site);
    // The seal's node has to be loaded first, because it serves as the paste target below.
    dlg->kategorieKnoten(30)->setExpanded(true);
    dlg->GeheZu(site.keilriemen);
    dlg->ActAusschneiden->trigger();
    QVERIFY(dlg->artikelKnoten(site.keilriemen)->font(0).italic());
    // Pasting onto an article pastes into its category.
    dlg->TV1->setCurrentItem(dlg->artikelKnoten(site.dichtung));
    QVERIFY(dlg->ActEinfuegen->isEnabled());
    dlg->ActEinfuegen->trigger();
    QCOMPARE(site.value("select Art_LkaId from ArtDaten where Art_Id = ?", {site.keilriemen}).toInt(), 30);
    // The count stays at 3: a cut and paste changes the category and doesn't create a copy.
    QCOMPARE(site.value("select count(*) from ArtDaten").toInt(), 3);
    QCOMPARE(childTexts(dlg->kategorieKnoten(30)), (QStringList{"Dichtung", "Keilriemen"}));
    QCOMPARE(childTexts(dlg->kategorieKnoten(11)), QStringList{"Lager 6204"});
    QCOMPARE(dlg->AusschnittArtId, -1);
    QVERIFY(!dlg->ActEinfuegen->isEnabled());
}

// Unlike a cut, a copy stays on the clipboard after pasting, so each further paste makes another
// article with technical data of its own.
void TestArtTreeEditing::copyPastedTwiceGivesTwoCopies()
{
    ArticleSite site;
    insertRow(site.db(), "ArdDaten", {"Ard_ArtId", "Ard_TedId", "Ard_TechDat"}, {site.keilriemen, 7, "x"});
    auto dlg = editingWindow(site);
    dlg->GeheZu(site.keilriemen);
    dlg->ActKopieren->trigger();
    dlg->TV1->setCurrentItem(dlg->kategorieKnoten(12));
    dlg->ActEinfuegen->trigger();
    // The category is selected again, so the second paste goes to 12 wherever the first one has
    // left the selection.
    dlg->TV1->setCurrentItem(dlg->kategorieKnoten(12));
    dlg->ActEinfuegen->trigger();
    QCOMPARE(childTexts(dlg->kategorieKnoten(12)), (QStringList{"Kopie von Keilriemen", "Kopie von Keilriemen"}));
    QCOMPARE(site.value("select count(*) from ArtDaten where Art_LkaId = 12").toInt(), 2);
    // Three articles have technical data: the source and its two copies.
    QCOMPARE(site.value("select count(distinct Ard_ArtId) from ArdDaten").toInt(), 3);
    QCOMPARE(dlg->KopieArtId, site.keilriemen);
}

// Cut and copy exclude each other. If the cut stayed pending, the paste would move the belt;
// instead a fourth article appears and the belt stays in category 11.
void TestArtTreeEditing::copyAfterCutEndsTheCut()
{
    ArticleSite site;
    auto dlg = editingWindow(site);
    dlg->GeheZu(site.keilriemen);
    dlg->ActAusschneiden->trigger();
    dlg->ActKopieren->trigger();
    QVERIFY(!dlg->artikelKnoten(site.keilriemen)->font(0).italic());
    QCOMPARE(dlg->AusschnittArtId, -1);
    dlg->TV1->setCurrentItem(dlg->kategorieKnoten(30));
    dlg->ActEinfuegen->trigger();
    QCOMPARE(site.value("select count(*) from ArtDaten").toInt(), 4);
    QCOMPARE(site.value("select Art_LkaId from ArtDaten where Art_Id = ?", {site.keilriemen}).toInt(), 11);
}

// Deleting is checked at several points: the action is disabled for an article known to be in use,
// stock is looked up again on triggering, and other uses are found when the deletion itself runs.
void TestArtTreeEditing::deleteArticleAsksAndRefusesStock()
{
    ArticleSite site;
    site.db().exec("insert into LagDaten (Lag_Id, Lag_ArtId, Lag_Bestand) values (1, ?, 0)", {site.lager});
    auto dlg = editingWindow(site);
    dlg->GeheZu(site.lager);
    QVERIFY(!dlg->ActLoeschen->isEnabled()); // a stock article is in use
    // Another workstation makes the article a stock article and lists it after the tree was read.
    dlg->GeheZu(site.dichtung);
    QVERIFY(dlg->ActLoeschen->isEnabled());
    site.db().exec("insert into LagDaten (Lag_Id, Lag_ArtId, Lag_Bestand) values (2, ?, 0)", {site.dichtung});
    dlg->ActLoeschen->trigger();
    // The stock item added meanwhile is noticed before the question is asked, so message 14 comes
    // alone and no answer needs to be queued.
    QCOMPARE(site.messages.texts(), QStringList{MessArtText(14, "Dichtung")});
    // A planned spare part is found later than stock: the question comes first, and message 14
    // follows after Yes.
    insertRow(site.db(), "WerDaten", {"Wer_ArtId"}, {site.keilriemen});
    dlg->GeheZu(site.keilriemen);
    site.messages.answerWith(MsgButton::No);
    dlg->ActLoeschen->trigger();
    QCOMPARE(site.value("select count(*) from ArtDaten").toInt(), 3);
    site.messages.answerWith(MsgButton::Yes);
    dlg->ActLoeschen->trigger();
    // The first entry belongs to the seal and is skipped. Then come the question answered No, the
    // question answered Yes and the refusal that follows the Yes.
    QCOMPARE(site.messages.texts().mid(1), (QStringList{MessArtText(13, "Keilriemen"), MessArtText(13, "Keilriemen"),
                                                        MessArtText(14, "Keilriemen")}));
    QCOMPARE(site.value("select count(*) from ArtDaten").toInt(), 3);
    site.db().exec("delete from WerDaten");
    site.messages.answerWith(MsgButton::Yes);
    dlg->ActLoeschen->trigger();
    QCOMPARE(site.value("select count(*) from ArtDaten").toInt(), 2);
    QVERIFY(!dlg->artikelKnoten(site.keilriemen));
}

// Under "Dicht GmbH" category 11 looks as empty as category 12, yet it holds articles of other
// choices. Deleting must stay disabled for 11 and be offered for 12.
void TestArtTreeEditing::categoryWithHiddenArticlesCannotBeDeleted()
{
    ArticleSite site;
    auto dlg = editingWindow(site);
    dlg->lieferantGewaehlt(dlg->CB0->findText("Dicht GmbH"));
    dlg->TV1->setCurrentItem(dlg->kategorieKnoten(11));
    QCOMPARE(dlg->kategorieKnoten(11)->childCount(), 0);
    QVERIFY(!dlg->ActLoeschen->isEnabled());
    dlg->TV1->setCurrentItem(dlg->kategorieKnoten(12));
    QVERIFY(dlg->ActLoeschen->isEnabled());
    dlg->ActLoeschen->trigger();
    QVERIFY(!dlg->kategorieKnoten(12));
    QCOMPARE(site.value("select count(*) from LkaDaten where Lka_Id = 12").toInt(), 0);
}

// An article can't be dropped on the root, a category neither into its own branch nor onto an
// article. An article dropped on another category is allowed and stores the new category.
void TestArtTreeEditing::dropsThatAreRefused()
{
    ArticleSite site;
    auto dlg = editingWindow(site);
    dlg->kategorieKnoten(11)->setExpanded(true);
    QTreeWidgetItem *article = dlg->artikelKnoten(site.keilriemen);
    QVERIFY(!dlg->dropErlaubt(article, root(*dlg)));
    QVERIFY(!dlg->dropErlaubt(dlg->kategorieKnoten(20), dlg->kategorieKnoten(22)));
    QVERIFY(!dlg->dropErlaubt(dlg->kategorieKnoten(11), article));
    QVERIFY(dlg->dropErlaubt(article, dlg->kategorieKnoten(30)));
    dlg->KnotenVerschieben(article, dlg->kategorieKnoten(30));
    QCOMPARE(site.value("select Art_LkaId from ArtDaten where Art_Id = ?", {site.keilriemen}).toInt(), 30);
    // The category's articles were not read yet: the moved one is among them, once.
    QCOMPARE(childTexts(dlg->kategorieKnoten(30)), (QStringList{"Dichtung", "Keilriemen"}));
}

// A category dropped on the root becomes a top-level category with parent -1 and takes its
// subcategories along, so the node of 22 must still be found.
void TestArtTreeEditing::dropMovesACategory()
{
    ArticleSite site;
    auto dlg = editingWindow(site);
    dlg->KnotenVerschieben(dlg->kategorieKnoten(21), root(*dlg));
    QCOMPARE(site.value("select Lka_ParentId from LkaDaten where Lka_Id = 21").toInt(), -1);
    QCOMPARE(dlg->kategorieKnoten(21)->parent(), root(*dlg));
    QVERIFY(dlg->kategorieKnoten(22));
}

// The classes with Q_OBJECT are declared in this source file, so the generated moc code has to be
// included after their declarations. Test functions defined further down still belong to the run,
// as their slots are declared above.
VEXA_TEST_MAIN(TestArticleData, TestArtDatWindow, TestArtTreeEditing)
#include "tst_artwindow.moc"

// "Neuer Artikel" and "Neue Kategorie" write the record with its proposed name at once. The
// window closed with nothing done to it, the creation is cancelled and nothing of it is left;
// named by the user, or used meanwhile by another window (a stock item of the article made in
// the stock window, an article of the category), it stays with what uses it, as the next
// start of the program reads it.
void TestArtDatWindow::newRecordGoesOnlyWhenNothingHoldsIt_data()
{
    QTest::addColumn<bool>("article");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("stays");
    // Crosses the two kinds of record with three courses of events, which gives six rows; just the
    // two untouched ones expect the record to be gone.
    for (const bool article : {true, false}) {
        const QByteArray kind = article ? "article: " : "category: ";
        QTest::newRow(kind + "untouched") << article << QString() << false;
        QTest::newRow(kind + "named") << article << "named" << true;
        QTest::newRow(kind + "used by another window") << article << "used" << true;
    }
}

// Creates a record, lets one of the three courses happen, closes the window and then reads the
// database through a new connection.
void TestArtDatWindow::newRecordGoesOnlyWhenNothingHoldsIt()
{
    QFETCH(bool, article);
    QFETCH(QString, meanwhile);
    QFETCH(bool, stays);
    ArticleSite site;
    auto dlg = site.openWindow();
    // Makes the window active, since the focus set on the name field further down takes effect
    // just in an active window.
    QApplication::setActiveWindow(dlg.get());
    dlg->BtnEdit->setChecked(true);
    dlg->KategorienEinblenden();
    dlg->TV1->setCurrentItem(dlg->kategorieKnoten(11));
    QCoreApplication::processEvents();
    const QString table = article ? "ArtDaten" : "LkaDaten";
    const QString key = article ? "Art_Id" : "Lka_Id";
    const int before = site.db().value("select count(*) from " + table).toInt();
    if (article)
        dlg->NeuerArtikel();
    else
        dlg->NeueKategorie();
    QCoreApplication::processEvents();
    // The record has to be in the database right after creation, before any saving. That is why
    // closing the window must remove it again if nothing holds it.
    QCOMPARE(site.db().value("select count(*) from " + table).toInt(), before + 1);
    const int id = TArtDatDlg::idOf(dlg->TV1->currentItem());
    QCOMPARE(site.db().value("select count(*) from " + table + " where " + key + " = ?", {id}).toInt(), 1);
    if (meanwhile == "named") {
        QLineEdit *name = article ? dlg->Ed1 : dlg->EdKat;
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Dichtring 40"));
        dlg->Speichern(false);
    } else if (meanwhile == "used") {
        // The use is written over a second connection, so the window isn't told about it and has
        // to look in the database when it closes.
        auto other = site.t.connect();
        if (article)
            other->exec("insert into LagDaten (Lag_Id, Lag_ArtId, Lag_Bestand) values (?, ?, 3)",
                        {other->value("select coalesce(max(Lag_Id), 0) + 1 from LagDaten"), id});
        else
            other->exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_LkaId) values (?, 'Lüfter', ?)",
                        {other->value("select max(Art_Id) + 1 from ArtDaten"), id});
    }
    // Closing must succeed in all cases; the cleanup may not keep the window open. Destroying it
    // afterwards ends its work before the result is read.
    QVERIFY(dlg->close());
    dlg.reset();
    auto restarted = site.t.connect();
    QCOMPARE(restarted->value("select count(*) from " + table + " where " + key + " = ?", {id}).toInt(), stays ? 1 : 0);
    // Nothing is left that refers to a record no longer there.
    QCOMPARE(restarted->value("select count(*) from LagDaten where not exists "
                              "(select 1 from ArtDaten where Art_Id = Lag_ArtId)").toInt(), 0);
    // Categories of 0 or below and null mean that the article refers to no category record, so
    // they are left out of the search for dangling references.
    QCOMPARE(restarted->value("select count(*) from ArtDaten where Art_LkaId is not null and Art_LkaId > 0 and "
                              "not exists (select 1 from LkaDaten where Lka_Id = Art_LkaId)").toInt(), 0);
}
