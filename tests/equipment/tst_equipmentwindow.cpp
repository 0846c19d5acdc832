/*
 * Checks the equipment window and the save that writes an item together with its frames.
 * TestEquipmentSave runs EquipmentSave without a window and puts FakePart in place of the frames;
 * TestAgrDatDlg opens the real window through Site and works it with clicks and keys. Site
 * supplies the database and records the messages, so a test can compare what was stored with what
 * the user was told. The window also takes requests and settings from globals such as GotoAgrId,
 * RemoteAgrId and MenTab. A test sets these before it opens the window, since opening is when they
 * are read.
 */
#include "AgrDatDialog.h"
#include "Clock.h"
#include "ArtLstFrame.h"
#include "CounterTab.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "DocumentLinks.h"
#include "EdiDokFrame.h"
#include "EdiTedFrame.h"
#include "EquipmentSave.h"
#include "EquipmentSite.h"
#include "EquipmentTree.h"
#include "FmBldDialog.h"
#include "LifeRecordTab.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "PrintForms.h"
#include "PrinterAgrDialog.h"
#include "Registeransicht.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TaskTab.h"
#include "TimeBarChart.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// A frame whose write does what the test asks, to see how the save treats it.
class FakePart : public SavePart
{
public:
    // The work given here runs inside the save's transaction, so a test can write rows through it,
    // make the database refuse, or fail when it is called at all.
    explicit FakePart(std::function<void(Tx &)> work) : m_work(std::move(work)) {}
    bool modified() const override { return flag; }
    // Writing does not clear the flag; only the returned function does. The save calls it once
    // everything is stored, so a part whose rows were rolled back still counts as modified.
    std::function<void()> write(Tx &tx, int) override
    {
        m_work(tx);
        // The function keeps a pointer to this part, so the part has to outlive the save.
        return [this] { flag = false; };
    }
    void discard() override { flag = false; }
    // A part starts out modified, so that a save has something to write without further
    // preparation.
    bool flag = true;

private:
    std::function<void(Tx &)> m_work;
};

} // namespace

// ---- the save-all and the rules around it, without a window --------------------------------------

class TestEquipmentSave : public QObject
{
    Q_OBJECT

private slots:
    void duplicateMsr_data();
    void duplicateMsr();
    void aFailingFrameStopsTheSaveAndKeepsEverything();
    void answeringNoDropsEveryChange();
    void msrDefaultFromTheNearestAncestor_data();
    void msrDefaultFromTheNearestAncestor();
    void rootOnlyInAnEmptyRegister();
};

void TestEquipmentSave::duplicateMsr_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("saved");
    // The first number is given to item 10, the second is entered for item 40. Only a taken number
    // with the check switched on stops the save.
    QTest::newRow("taken, check on") << "P-10" << "P-10" << true << false;
    QTest::newRow("taken, check off") << "P-10" << "P-10" << false << true;
    QTest::newRow("free") << "P-10" << "P-11" << true << true;
    // The two rows with quotes require the number to be compared as a value. Put into the query
    // text, the second would end the literal and make the condition true for other rows, and a
    // free number would be refused as taken.
    QTest::newRow("quote in the number, taken") << "A'1" << "A'1" << true << false;
    QTest::newRow("quote in the number, free") << "A'1" << "x' or '1'='1" << true << true;
}

void TestEquipmentSave::duplicateMsr()
{
    QFETCH(QString, taken);
    QFETCH(QString, entered);
    QFETCH(bool, unique);
    QFETCH(bool, saved);
    Site site;
    site.db().exec("update AgrDaten set Agr_BenAdr = ? where Agr_Id = 10", {taken});
    FakePart part([](Tx &) {});
    EquipmentSave save(site.db(), DBArt->IBQAgr, nullptr, {&part});
    QVERIFY(DBArt->openItem(40));
    DBArt->IBQAgr.setValue("Agr_BenAdr", entered);
    // The first argument false saves without asking; answeringNoDropsEveryChange() passes true and
    // gets the question.
    const auto outcome = save.Speichern(false, {.msrEindeutig = unique});
    QCOMPARE(EquipmentSave::succeeded(outcome), saved);
    // "B-40" is the number item 40 has before the test; a refused save must leave it in the table.
    QCOMPARE(site.value("select Agr_BenAdr from AgrDaten where Agr_Id = 40").toString(), saved ? entered : QString("B-40"));
    QCOMPARE(part.flag, !saved);
    if (!saved) {
        QCOMPARE(site.messages.texts(), QStringList{MessArtText(118, entered)});
        // The entry stays in the dataset after the refusal, so the user can correct it and need
        // not type it again.
        QCOMPARE(DBArt->IBQAgr.value("Agr_BenAdr").toString(), entered);
    }
}

void TestEquipmentSave::aFailingFrameStopsTheSaveAndKeepsEverything()
{
    Site site;
    // The three parts stand before, at and after the failure. The first one's insert is valid, so
    // its row can only be missing afterwards if the whole transaction was rolled back.
    FakePart written([](Tx &tx) {
        tx.exec("insert into AdoDaten (Ado_Id, Ado_AgrId, Ado_Bezeichnung) values (?, ?, ?)", {900, 40, "Blatt"});
    });
    // The database refuses a link of 501 characters, which makes the write fail in the middle of
    // the save.
    FakePart refused([](Tx &tx) { tx.exec("insert into AdoDaten (Ado_Id, Ado_LinkDatei) values (?, ?)", {901, QString(501, u'x')}); });
    FakePart after([](Tx &) {});
    EquipmentSave save(site.db(), DBArt->IBQAgr, nullptr, {&written, &refused, &after});
    QVERIFY(DBArt->openItem(40));
    DBArt->IBQAgr.setValue("Agr_Bezeichnung", "Blatt neu");
    QCOMPARE(save.Speichern(false, {}), EquipmentSave::Outcome::Failed);
    QCOMPARE(site.messages.messages.size(), 1);
    // Only the start is compared, because the text goes on after the fixed part of the message.
    QVERIFY(site.messages.texts().first().startsWith(MessAlgText(3)));
    // Nothing of the save reached the database, and nothing counts as saved.
    QCOMPARE(site.value("select Agr_Bezeichnung from AgrDaten where Agr_Id = 40").toString(), QString("Blatt"));
    QCOMPARE(site.value("select count(*) from AdoDaten").toInt(), 0);
    QVERIFY(written.flag && refused.flag && after.flag);
    // The dataset is still being edited, so the new name is not lost and a second attempt can
    // store it.
    QCOMPARE(DBArt->IBQAgr.state(), CachedDataset::State::Edit);
    QVERIFY(save.hasChanges());

    // Assigning replaces the work but keeps the object's address, so the same pointer can go into
    // the second save. The part written before inserts row 900 again, and the count of 1 shows
    // that its first insert did not remain.
    refused = FakePart([](Tx &) {});
    EquipmentSave again(site.db(), DBArt->IBQAgr, nullptr, {&written, &refused, &after});
    QCOMPARE(again.Speichern(false, {}), EquipmentSave::Outcome::Saved);
    QCOMPARE(site.value("select Agr_Bezeichnung from AgrDaten where Agr_Id = 40").toString(), QString("Blatt neu"));
    QCOMPARE(site.value("select count(*) from AdoDaten").toInt(), 1);
    QVERIFY(!written.flag && !after.flag);
    QCOMPARE(DBArt->IBQAgr.state(), CachedDataset::State::Browse);
}

void TestEquipmentSave::answeringNoDropsEveryChange()
{
    Site site;
    site.messages.answerWith(MsgButton::No);
    // The work fails the test as soon as it is called: a No must end the save before any part
    // writes.
    FakePart part([](Tx &) { QFAIL("nothing may be written"); });
    EquipmentSave save(site.db(), DBArt->IBQAgr, nullptr, {&part});
    QVERIFY(DBArt->openItem(40));
    DBArt->IBQAgr.setValue("Agr_Bezeichnung", "weg");
    QCOMPARE(save.Speichern(true, {}), EquipmentSave::Outcome::Discarded);
    QCOMPARE(site.messages.texts(), QStringList{MessAlgText(10)});
    // Discarding covers both sides: the dataset returns to the stored name, and the part's
    // discard() clears its flag.
    QCOMPARE(DBArt->IBQAgr.value("Agr_Bezeichnung").toString(), QString("Blatt"));
    QVERIFY(!part.flag);
    QVERIFY(!save.hasChanges());
}

void TestEquipmentSave::msrDefaultFromTheNearestAncestor_data()
{
    QTest::addColumn<int>("levelsUp");
    QTest::addColumn<QString>("expected");
    QTest::newRow("parent") << 1 << "M-1";
    // These two rows mark the limit of the search: a number 30 levels up is still found, one level
    // further is not.
    QTest::newRow("30 levels up") << 30 << "M-1";
    QTest::newRow("31 levels up") << 31 << "";
}

void TestEquipmentSave::msrDefaultFromTheNearestAncestor()
{
    QFETCH(int, levelsUp);
    QFETCH(QString, expected);
    TestDatabase t;
    // A chain below the root: 1000 carries the number, then levelsUp - 1 items without one.
    t.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_BenAdr) values (1000, 1, 'M-1')");
    // Each item is the child of the one before it and has an empty number, which the search must
    // treat like none. With 1 level the loop does not run, and the item with the number is the
    // parent itself.
    for (int i = 1; i < levelsUp; ++i)
        t.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_BenAdr) values (?, ?, '')", {1000 + i, 999 + i});
    // The search begins at the id passed in, the parent of a new item. For 30 levels that is 1029,
    // and 1000 is the thirtieth item looked at; for 31 it is 1030, and 1000 lies one beyond the
    // limit.
    QCOMPARE(msrVoreinstellung(t.db(), 999 + levelsUp).value_or(QString()), expected);
    // An id without a record gives no value at all.
    QVERIFY(!msrVoreinstellung(t.db(), 5000));
}

void TestEquipmentSave::rootOnlyInAnEmptyRegister()
{
    Site site;
    // The result tells whether a root was added, so with items present it is false and nothing is
    // written.
    QVERIFY(!ensureRoot(DBArt->IBQAgr));
    site.db().exec("delete from AgrDaten");
    QVERIFY(ensureRoot(DBArt->IBQAgr));
    const DbRows rows = site.db().rows("select Agr_ParentId, Agr_Bezeichnung from AgrDaten");
    QCOMPARE(rows.size(), 1);
    // -1 as the parent marks the root.
    QCOMPARE(rows[0]["Agr_ParentId"].toInt(), -1);
    QCOMPARE(rows[0]["Agr_Bezeichnung"].toString(), QString("root"));
}

// ---- the window, driven as a user does -----------------------------------------------------------

class TestAgrDatDlg : public QObject
{
    Q_OBJECT

private slots:
    void tabsAndDisabledPrintouts();
    void menusInTheirOrder();
    void treeKeepsItsShareOfTheWindow();
    void splitterHandleColouredWithoutAStyleSheet();
    void jumpRequestIsServedOnce();
    void choicesStayShownWhenTheDefinitionsChanged();
    void remoteRequestWaitsForTheNextWindow();
    void newItemUnderACollapsedParent();
    void displayModeKeepsTheItemShown();
    void lifeRecordEntryStaysWhenItsEditorIsLeft_data();
    void lifeRecordEntryStaysWhenItsEditorIsLeft();
    void duplicateMsrKeepsTheSelection_data();
    void duplicateMsrKeepsTheSelection();
    void itemAndItsFramesSavedTogether();
    void counterSettingsSavedWithTheItem();
    void counterTabShowsItsReadingAndTitleWhole();
    void chosenUnitShowsAtOnce();
    void hiddenTabsFromTheUsersView();
    void leavingTheWindowSavesWithoutAsking();
    void readOnlyWindowWritesNothing();
    void purchasePriceStandsBehindTheCurrency();
    void articleLinkedItemShowsTheArticlesDocuments();
    void branchDataSheetsFromTheTree();
};

void TestAgrDatDlg::tabsAndDisabledPrintouts()
{
    Site site;
    auto dlg = site.openWindow();
    QStringList captions;
    for (int i = 0; i < dlg->pages()->count(); ++i)
        captions << dlg->pages()->tabText(i);
    // The order matters beyond the display: the tab numbers in the user's view file count from 0
    // in this order, as hiddenTabsFromTheUsersView() relies on.
    QCOMPARE(captions, (QStringList{"Grunddaten", "Tech. Daten", "Bestehend aus", "Wartungen", "Zähler", "Lebenslauf",
                                    "Dokumentation"}));
    QVERIFY(dlg->BtnDrucken->isEnabled());
    QCOMPARE(dlg->windowTitle(), QString("Aggregatedaten bearbeiten"));
}

void TestAgrDatDlg::menusInTheirOrder()
{
    Site site;
    auto dlg = site.openWindow();
    QStringList titles;
    for (QAction *a : dlg->menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"&Datei", "Bearbeiten", "&Anzeige", "&Suchen", "&Extras", "Drucken"}));
    // Separators are left out, so that only the commands and their order count.
    const auto texts = [](QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    };
    // The tests below pick the menus by position: 3 is "&Suchen", 4 "&Extras" and 5 "Drucken". The
    // list of titles above has to hold first.
    const QList<QAction *> menus = dlg->menuBar()->actions();
    QCOMPARE(texts(menus[3]->menu()), QStringList{"Aggregat suchen"});
    QVERIFY(texts(menus[4]->menu()).contains("Zweig öffnen beim Verschieben"));
    QCOMPARE(texts(menus[5]->menu()), (QStringList{"Aggregatedaten drucken", "Aggregatezweig drucken",
                                                   "Lebenslaufreport Drucken", "Revisionsbericht drucken"}));
    // "Aggregat suchen" in the menu opens the equipment picker as the tool button does.
    QString opened;
    // The first function triggers the command and the second receives the dialog it opens. The
    // class name tells which dialog came, so its header is not needed here.
    opens<QDialog>([&] { menus[3]->menu()->actions().first()->trigger(); },
                   [&](QDialog &d) { opened = QString::fromLatin1(d.metaObject()->className()); });
    QCOMPARE(opened, QString("TAgrAusDlg"));
}

void TestAgrDatDlg::treeKeepsItsShareOfTheWindow()
{
    Site site;
    auto dlg = site.openWindow();
    QWidget *treeSide = dlg->tree()->parentWidget();
    // The share is worked out anew at each call, so the same function serves before and after the
    // resize. The tolerance of 0.01 leaves room for whole pixels.
    const auto share = [&] { return double(treeSide->width()) / dlg->width(); };
    QVERIFY2(qAbs(share() - TreeFaktor) < 0.01, qPrintable(QString::number(share())));
    dlg->resize(1600, 1000);
    QVERIFY2(qAbs(share() - TreeFaktor) < 0.01, qPrintable(QString::number(share())));
}

// A style sheet on the splitter would put every widget of the window under the style-sheet
// engine, which made the first opening of the window slow.
void TestAgrDatDlg::splitterHandleColouredWithoutAStyleSheet()
{
    Site site;
    auto dlg = site.openWindow();
    auto *splitter = dlg->findChild<QSplitter *>(QStringLiteral("Splitter1"));
    QVERIFY(splitter);
    // The handle paints the colour of its palette only when it fills its own background, so both
    // are checked. Handle 0 of a QSplitter is never shown; 1 is the one between the tree and the
    // pages.
    QVERIFY(splitter->handle(1)->autoFillBackground());
    QCOMPARE(splitter->handle(1)->palette().color(QPalette::Window), QColor(0x8D, 0xA4, 0xBE));
    // A style sheet on a parent shows in its children as this style class, so the tree and the
    // pages reveal one set further up.
    for (QWidget *w : {static_cast<QWidget *>(dlg->tree()), static_cast<QWidget *>(dlg->pages())})
        QVERIFY2(!w->style()->inherits("QStyleSheetStyle"), w->metaObject()->className());
}

void TestAgrDatDlg::jumpRequestIsServedOnce()
{
    Site site;
    // Both requests are set before the window opens: the first chooses the item, the second leads
    // to the maintenance tab.
    GotoAgrId = 12;
    GotoWatId = 5;
    auto dlg = site.openWindow();
    QCOMPARE(currentId(*dlg), 12);
    QCOMPARE(dlg->aktAgrId(), QString("12"));
    QCOMPARE(dlg->pages()->currentIndex(), int(TAgrDatDlg::TabWartungen));
    // Opening sets both back to -1, which stands for "no request".
    QCOMPARE(GotoAgrId, -1);
    QCOMPARE(GotoWatId, -1);
    // Leaving and entering the window again must keep the user's own choice. A request still
    // pending would pull the selection back to 12.
    dlg->tree()->setCurrentItem(dlg->tree()->findNode(40));
    dlg->FormDeactivate();
    dlg->FormActivate();
    QCOMPARE(currentId(*dlg), 40);
}

// A priority renamed and a type's icon changed in the definitions window while the user was
// elsewhere: back in the equipment window the item shown still shows its type, priority, state,
// department and cost centre, the priority under its new text, without being chosen again.
void TestAgrDatDlg::choicesStayShownWhenTheDefinitionsChanged()
{
    Site site;
    // The ids differ from each other, so a box filled from the wrong table would show the wrong
    // number.
    site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (7, 'Kreiselpumpe')");
    site.db().exec("insert into PriDaten (Pri_Id, Pri_KZeichen, Pri_Bezeichnung) values (3, 'A', 'Dringend')");
    site.db().exec("insert into ZstDaten (Zst_Id, Zst_KZeichen, Zst_Bezeichnung) values (4, 'B', 'Betrieb')");
    site.db().exec("insert into GrpDaten (Grp_Id, Grp_Name) values (5, 'Technik')");
    site.db().exec("insert into KstDaten (Kst_Id, Kst_Nummer, Kst_Name) values (6, '4711', 'Werkstatt')");
    site.db().exec("update AgrDaten set Agr_AtpId = 7, Agr_PriId = 3, Agr_ZstId = 4, Agr_GrpId = 5, Agr_KstId = 6 "
                   "where Agr_Id = 12");
    // The rows were inserted past these datasets, so they are read again before the window fills
    // its boxes from them.
    DBDef->IBQAtp.refresh();
    DBDef->IBQPri.refresh();
    DBDef->IBQZst.refresh();
    DBMab->IBQAGrp.refresh();
    DBMab->IBQKst.refresh();
    GotoAgrId = 12;
    auto dlg = site.openWindow();
    QCOMPARE(dlg->pages()->currentIndex(), int(TAgrDatDlg::TabGrunddaten));
    const QList<QPair<QComboBox *, int>> choices{
        {dlg->CB10, 7}, {dlg->CB11, 3}, {dlg->CB12, 4}, {dlg->DBLookupComboBox1, 5}, {dlg->CB13, 6}};
    for (const auto &[box, id] : choices)
        QCOMPARE(box->currentData().toInt(), id);

    dlg->FormDeactivate();
    site.db().exec("update PriDaten set Pri_Bezeichnung = 'Sofort' where Pri_Id = 3");
    site.db().exec("update AtpDaten set Atp_Icon = 2 where Atp_Id = 7");
    DBDef->IBQAtp.refresh();
    // The stamp reports a change of the definitions. One second ahead makes it later than the
    // deactivation just above, even if both fall into the same tick of the clock.
    MenTab[27].DlgCDat = Clock::now().addSecs(1);
    dlg->FormActivate();
    QCOMPARE(currentId(*dlg), 12);
    // Filling a box again can lose its current entry, so all five are compared by id once more.
    for (const auto &[box, id] : choices)
        QVERIFY2(box->currentData().toInt() == id, qPrintable(box->objectName() + ": " + box->currentText()));
    // The new text shows that the box was filled again and did not just keep its old entries.
    QVERIFY(dlg->CB11->currentText().contains(QStringLiteral("Sofort")));
    // Shown again, not changed: leaving the item has nothing to save.
    dlg->FormDeactivate();
    // Refilling the boxes must not count as an edit; otherwise leaving the window could store an
    // empty or different priority.
    QCOMPARE(site.db().value("select Agr_PriId from AgrDaten where Agr_Id = 12").toInt(), 3);
}

void TestAgrDatDlg::remoteRequestWaitsForTheNextWindow()
{
    Site site;
    RemoteAktiv = true;
    RemoteAgrId = 12;
    auto dlg = site.openWindow();
    QCOMPARE(currentId(*dlg), 12);
    // The request is used up when the window opens, so the selection 12 in the second window has
    // to come from the profile.
    QCOMPARE(RemoteAgrId, -1);
    QVERIFY(dlg->BtnRemote->isVisible() && !dlg->BtnRemote->isEnabled());
    // A closed module window deletes itself once the events run.
    dlg->close();
    // The pointer gives up the window without deleting it; deleting it here as well would free it
    // twice.
    dlg.release();
    dlg = site.openWindow();
    QCOMPARE(currentId(*dlg), 12); // the last selection, kept in the profile
    // The flag is global and would otherwise carry over into the tests that follow.
    RemoteAktiv = false;
}

void TestAgrDatDlg::newItemUnderACollapsedParent()
{
    Site site;
    auto dlg = site.openWindow();
    QTreeWidgetItem *pumpe = dlg->tree()->findNode(10);
    QVERIFY(!pumpe->isExpanded());
    dlg->tree()->setCurrentItem(pumpe);
    // The button for a new item is used only after editing has been switched on.
    QTest::mouseClick(dlg->BtnEdit, Qt::LeftButton);
    QVERIFY(dlg->BtnNeu->isEnabled());
    QTest::mouseClick(dlg->BtnNeu, Qt::LeftButton);
    // Item 11 and the new one. The parent was never expanded, so this also shows that its existing
    // child is neither lost nor listed twice.
    QCOMPARE(pumpe->childCount(), 2);
    const int neu = currentId(*dlg);
    QVERIFY(neu > 100);
    // The row is already stored under its parent before Speichern() is called.
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {neu}).toInt(), 10);
    QCOMPARE(dlg->aktAgrId(), QString::number(neu));
    // The new item takes its MSR number from the nearest ancestor that has one.
    QVERIFY(dlg->BtnBenAdr->isEnabled());
    dlg->BtnBenAdrClick();
    // The field shows the number of item 10, the new item's parent.
    QCOMPARE(dlg->DBEdit1->text(), QString("P-10"));
    QVERIFY(dlg->Speichern(false));
    QCOMPARE(site.value("select Agr_BenAdr from AgrDaten where Agr_Id = ?", {neu}).toString(), QString("P-10"));
}

// Switching the captions between "Text", "MSR" and "MSR / Text" re-sorts the tree; the item
// the page shows stays the highlighted node, "Neues Aggregat" then adds under it, and the
// window remembers it when it closes.
void TestAgrDatDlg::displayModeKeepsTheItemShown()
{
    Site site;
    auto dlg = site.openWindow();
    // Both ancestors are opened, so that item 12 is a visible node when it is chosen.
    dlg->tree()->findNode(10)->setExpanded(true);
    dlg->tree()->findNode(11)->setExpanded(true);
    dlg->tree()->setCurrentItem(dlg->tree()->findNode(12));
    // The first mode comes again at the end, so it is entered once from the starting mode and once
    // from another.
    for (const QString &mode : {"BtnMsrAdresse", "BtnKombiniert", "BtnKlartext", "BtnMsrAdresse"}) {
        QTest::mouseClick(dlg->findChild<QToolButton *>(mode), Qt::LeftButton);
        QCOMPARE(currentId(*dlg), 12);
        // The node is looked up again after each switch, and the selection must be exactly this
        // one node.
        QCOMPARE(dlg->tree()->selectedItems(), QList<QTreeWidgetItem *>{dlg->tree()->findNode(12)});
        QCOMPARE(dlg->aktAgrId(), QString("12"));
    }
    QTest::mouseClick(dlg->BtnEdit, Qt::LeftButton);
    QTest::mouseClick(dlg->BtnNeu, Qt::LeftButton);
    QCOMPARE(site.messages.texts(), QStringList());
    const int neu = currentId(*dlg);
    // The new item goes under the highlighted node, so a parent other than 12 would mean that the
    // highlight and the item shown had come apart.
    QCOMPARE(site.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {neu}).toInt(), 12);
    QVERIFY(dlg->Speichern(false));
    dlg->close();
    dlg.release();
    dlg = site.openWindow();
    // The new item was the last selection when the window closed, so the next window opens on it.
    QCOMPARE(currentId(*dlg), neu);
}

// Every kind of manual life-record entry is stored with its one feedback row before its editor
// opens, and stays, whole, when the editor is left without saving.
void TestAgrDatDlg::lifeRecordEntryStaysWhenItsEditorIsLeft_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("herkunft");
    QTest::newRow("maintenance") << "Wartung (manuell) einfügen" << 10;
    QTest::newRow("fault") << "Störung (manuell) einfügen" << 11;
    QTest::newRow("information") << "Information einfügen" << 12;
    QTest::newRow("work instruction") << "Arbeitsanweisung einfügen" << 13;
}

void TestAgrDatDlg::lifeRecordEntryStaysWhenItsEditorIsLeft()
{
    QFETCH(QString, command);
    QFETCH(int, herkunft);
    Site site;
    auto dlg = site.openWindow();
    dlg->tree()->setCurrentItem(dlg->tree()->findNode(40));
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabLebenslauf);
    // The command is found by its caption among the tab's actions; a changed caption shows up as a
    // null pointer in the check below.
    QAction *action = nullptr;
    for (QAction *a : dlg->lebTab()->findChildren<QAction *>())
        if (a->text() == command)
            action = a;
    QVERIFY(action && action->isEnabled());
    // Rejecting the editor leaves it without saving. The result is checked as well, so a command
    // that opens no editor fails the test.
    QVERIFY(opens<QDialog>([&] { action->trigger(); }, [](QDialog &editor) { editor.reject(); }));
    QCOMPARE(site.value("select count(*) from WalDaten where Wal_AgrId = 40 and Wal_Herkunft = ?", {herkunft}).toInt(), 1);
    // The join counts pairs of entry and feedback row: it gives 0 if the feedback row is missing
    // and 2 if it was written twice.
    QCOMPARE(site.value("select count(*) from WalDaten join WfbDaten on Wfb_WalId = Wal_Id "
                        "where Wal_AgrId = 40 and Wal_Herkunft = ?",
                        {herkunft})
                 .toInt(),
             1);
}

// Left by a choice of the program or by the user's click on the node, a taken MSR number is
// refused with L-118 before any question to save.
void TestAgrDatDlg::duplicateMsrKeepsTheSelection_data()
{
    QTest::addColumn<bool>("clicked");
    QTest::newRow("node chosen") << false;
    QTest::newRow("node clicked") << true;
}

void TestAgrDatDlg::duplicateMsrKeepsTheSelection()
{
    QFETCH(bool, clicked);
    Site site;
    site.setSys(102, "1");
    auto dlg = site.openWindow();
    dlg->GeheZu(11);
    QCOMPARE(dlg->pages()->currentIndex(), int(TAgrDatDlg::TabGrunddaten));
    // Item 11 has no number of its own, so the field is empty and the typed text is the whole
    // entry.
    QTest::keyClicks(dlg->DBEdit1, "B-40");
    QTreeWidgetItem *other = dlg->tree()->findNode(40);
    if (clicked) {
        // The node has to be scrolled into view first, otherwise its rectangle could lie outside
        // the area that takes the click.
        dlg->tree()->scrollToItem(other);
        QTest::mouseClick(dlg->tree()->viewport(), Qt::LeftButton, {}, dlg->tree()->visualItemRect(other).center());
        // Work left over from the click is done before the selection is compared, so the final
        // state is tested.
        QCoreApplication::processEvents();
        QCOMPARE(dlg->tree()->selectedItems(), QList<QTreeWidgetItem *>{dlg->tree()->findNode(11)});
    } else {
        dlg->tree()->setCurrentItem(other);
    }
    QCOMPARE(currentId(*dlg), 11);
    // The list holds the refusal alone. A question to save would be a second entry.
    QCOMPARE(site.messages.texts(), QStringList{MessArtText(118, "B-40")});
    QVERIFY(site.value("select Agr_BenAdr from AgrDaten where Agr_Id = 11").isNull());
    // Corrected, the change is asked for and saved, and the selection moves on.
    site.messages.messages.clear();
    dlg->DBEdit1->clear();
    QTest::keyClicks(dlg->DBEdit1, "M-11");
    dlg->tree()->setCurrentItem(dlg->tree()->findNode(40));
    // The number is free now, so the question to save is the only message.
    QCOMPARE(site.messages.texts(), QStringList{MessAlgText(10)});
    QCOMPARE(currentId(*dlg), 40);
    QCOMPARE(site.value("select Agr_BenAdr from AgrDaten where Agr_Id = 11").toString(), QString("M-11"));
}

void TestAgrDatDlg::itemAndItsFramesSavedTogether()
{
    Site site;
    site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (5, 'Pumpe')");
    site.db().exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_Einheit) values (101, 'Leistung', 'kW')");
    // This row ties the technical value 101 to type 5. Item 40 is given that type below, which
    // provides the line the test fills in.
    site.db().exec("insert into AtlDaten (Atl_Id, Atl_AtpId, Atl_TedId, Atl_GPos) values (1, 5, 101, 0)");
    site.db().exec("update AgrDaten set Agr_AtpId = 5 where Agr_Id = 40");
    site.db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung) values (9, 'Dichtung')");
    auto dlg = site.openWindow();
    dlg->GeheZu(40);
    // The user goes to the end of the name to add to it.
    QTest::keyClick(dlg->ED1, Qt::Key_End);
    QTest::keyClicks(dlg->ED1, " Nord");
    // Each frame is changed with its own tab open, as a user would do it: the article list, the
    // technical data, then the documents.
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabArtikel);
    dlg->artLstFrame()->ArtikelGewaehlt(9);
    QVERIFY(dlg->artLstFrame()->Modify);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabTechDaten);
    ListGridModel &tech = dlg->tedFrame()->grid()->rows();
    QVERIFY(tech.setData(tech.index(0, 1), "5,5", Qt::EditRole));
    QVERIFY(dlg->tedFrame()->TedModi());
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabDokumentation);
    TEdiDokFrm *docs = dlg->dokFrame();
    docs->NeuesDokument();
    // The link is too long for the database, so the last of the changes makes the whole save fail.
    docs->grid()->setValue(0, TEdiDokFrm::ColLink, QString(501, u'x'));
    QVERIFY(!dlg->Speichern(false));
    // The name, the technical value and the article were all valid, yet none may be stored, and
    // each frame still has to report its change.
    QCOMPARE(site.value("select Agr_Bezeichnung from AgrDaten where Agr_Id = 40").toString(), QString("Blatt"));
    QCOMPARE(site.value("select count(*) from AdoDaten").toInt(), 0);
    QCOMPARE(site.value("select count(*) from AgtDaten").toInt(), 0);
    QCOMPARE(site.value("select count(*) from ArlDaten").toInt(), 0);
    QVERIFY(dlg->artLstFrame()->Modify);
    QVERIFY(docs->DokModi);
    QVERIFY(dlg->tedFrame()->TedModi());
    // The selection stays while the save fails.
    dlg->tree()->setCurrentItem(dlg->tree()->findNode(10));
    QCOMPARE(currentId(*dlg), 40);

    // Only the link is corrected. The other changes are not entered again, so finding them stored
    // below shows that they outlived the failed save.
    docs->grid()->setValue(0, TEdiDokFrm::ColLink, QString("C:\\Temp\\x.pdf"));
    site.messages.messages.clear();
    QVERIFY(dlg->Speichern(false));
    QVERIFY(site.messages.messages.isEmpty());
    QCOMPARE(site.value("select Agr_Bezeichnung from AgrDaten where Agr_Id = 40").toString(), QString("Blatt Nord"));
    QCOMPARE(site.value("select Ado_LinkDatei from AdoDaten where Ado_AgrId = 40").toString(), QString("C:\\Temp\\x.pdf"));
    QVERIFY(!docs->DokModi);
    QCOMPARE(site.value("select Agt_TechDat from AgtDaten where Agt_AgrId = 40").toString(), QString("5,5"));
    QVERIFY(!dlg->tedFrame()->TedModi());
    QCOMPARE(site.value("select Arl_ArtId from ArlDaten where Arl_AgrId = 40").toInt(), 9);
    QVERIFY(!dlg->artLstFrame()->Modify);
    // The tree shows the new name without being loaded again by the test.
    QCOMPARE(dlg->tree()->findNode(40)->text(0), QString("Blatt Nord"));
    // A successful save leaves a valid change time in the window's entry.
    QVERIFY(MenTab[11].DlgCDat.isValid());
}

void TestAgrDatDlg::counterSettingsSavedWithTheItem()
{
    Site site;
    auto dlg = site.openWindow();
    dlg->GeheZu(40);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabZaehler);
    CounterTab *counter = dlg->counterTab();
    // Showing the tab loads the selected item into it.
    QCOMPARE(counter->item(), 40);
    // The quotes have to arrive in the table unchanged.
    QTest::keyClicks(counter->DBEditZSPS, "SPS 'K4'");
    // The user goes to the end of the name to add to it.
    QTest::keyClick(dlg->ED1, Qt::Key_End);
    QTest::keyClicks(dlg->ED1, " Nord");
    QVERIFY(dlg->Speichern(false));
    QVERIFY(!counter->isModified());
    // The counter setting and the name lie in the same record, so one save must write both without
    // either undoing the other.
    QCOMPARE(site.value("select Agr_ZSpsName from AgrDaten where Agr_Id = 40").toString(), QString("SPS 'K4'"));
    QCOMPARE(site.value("select Agr_Bezeichnung from AgrDaten where Agr_Id = 40").toString(), QString("Blatt Nord"));

    // "Eingabe abbrechen" drops the edited setting with the rest.
    QTest::keyClicks(counter->DBEditZSPS, "X");
    QVERIFY(counter->isModified());
    dlg->BtnAbbrechenClick();
    QVERIFY(!counter->isModified());
    // The field returns to the last saved text, not to the empty one it had when the window
    // opened.
    QCOMPARE(counter->DBEditZSPS->text(), QString("SPS 'K4'"));
    // Another item is loaded when the tab shows it.
    dlg->tree()->setCurrentItem(dlg->tree()->findNode(10));
    QCOMPARE(counter->item(), 10);
    QVERIFY(counter->DBEditZSPS->text().isEmpty());
}

// A counter with a reading on the counter tab of the window as it opens: the reading row
// stands whole under its header, and the chart's title is not cut.
void TestAgrDatDlg::counterTabShowsItsReadingAndTitleWhole()
{
    Site site;
    site.db().exec("update AgrDaten set Agr_ZTyId = 1, Agr_ZIntervall = 2 where Agr_Id = 40");
    // The date is counted back from today, so the reading is three days old whenever the test
    // runs.
    site.db().exec("insert into ZwnDaten (Zwn_Id, Zwn_AgrId, Zwn_Zaehler, Zwn_Delta, Zwn_Datum, Zwn_Status) "
                   "values (1, 40, 63597.3, 12.5, ?, 1)",
                   {QDateTime(Clock::today().addDays(-3), QTime(8, 15))});
    auto dlg = site.openWindow();
    dlg->GeheZu(40);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabZaehler);
    CounterTab *counter = dlg->counterTab();
    // Gives the window a moment to finish its layout before positions are measured.
    QTest::qWait(50);
    ListGrid *grid = counter->SgZaehl;
    QCOMPARE(grid->rowCount(), 1);
    const QRect room = grid->viewport()->rect();
    for (int c = 0; c <= 3; ++c) {
        const QRect cell = grid->visualRect(grid->model()->index(0, c));
        QVERIFY2(cell.top() >= 0 && cell.bottom() <= room.bottom(), qPrintable(grid->text(0, c)));
        // A cell may reach past the right edge only if a scroll bar leads there; top and bottom
        // have no such exception.
        QVERIFY2(cell.right() <= room.right() || grid->horizontalScrollBar()->isVisible(), qPrintable(grid->text(0, c)));
    }
    const QChart *chart = counter->Chart1->chart();
    const QFontMetricsF metrics(chart->titleFont());
    // The title is broken into lines with line break marks, and each line is measured in the
    // title's own font against the width of the chart less 16 pixels.
    for (const QString &line : chart->title().split("<br>"))
        QVERIFY2(metrics.horizontalAdvance(line) <= chart->size().width() - 16, qPrintable(line));
    // Without the breaks and blanks both titles must be equal, which shows that wrapping has
    // dropped no part of the text.
    QCOMPARE(chart->title().remove("<br>").remove(' '), counter->Chart1->title().remove(' '));
}

// A unit chosen on the counter tab is the life record's counter heading and the task
// page's unit at once, before it is saved; given up, the stored one shows again.
void TestAgrDatDlg::chosenUnitShowsAtOnce()
{
    Site site;
    site.db().exec("insert into ZeiDaten (Zei_Id, Zei_Bezeichnung) values (5, 'kWh')");
    site.db().exec("update AgrDaten set Agr_ZTyId = 1 where Agr_Id = 40");
    site.openModules();
    auto dlg = site.openWindow();
    dlg->GeheZu(40);
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabLebenslauf);
    ListGrid *leb = dlg->lebTab()->SgLeb;
    // The heading before anything is chosen; cancelling at the end has to bring it back.
    QCOMPARE(leb->headerText(0, LifeRecordTab::ColZaehler), QString("Betr.Std."));
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabZaehler);
    QComboBox *unit = dlg->counterTab()->LuZEinheit;
    unit->setCurrentIndex(unit->findText("kWh"));
    // Setting the index from the program does not raise this signal, only a user's choice does, so
    // the test sends it itself.
    emit unit->activated(unit->currentIndex());
    QCOMPARE(leb->headerText(0, LifeRecordTab::ColZaehler), QString("kWh"));
    for (QLabel *label : dlg->taskTab()->LbEinheit)
        QCOMPARE(label->text(), QString("kWh"));
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabLebenslauf);
    // Showing the life record again must not replace the chosen unit with the stored one while the
    // choice is still unsaved.
    QCOMPARE(leb->headerText(0, LifeRecordTab::ColZaehler), QString("kWh"));
    dlg->BtnAbbrechenClick();
    QCOMPARE(leb->headerText(0, LifeRecordTab::ColZaehler), QString("Betr.Std."));
    // The task page has a shorter text for the stored unit than the life record, so the two are
    // compared with different words.
    for (QLabel *label : dlg->taskTab()->LbEinheit)
        QCOMPARE(label->text(), QString("Std."));
}

void TestAgrDatDlg::articleLinkedItemShowsTheArticlesDocuments()
{
    Site site;
    site.db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_TechBez, Art_BstNummer) values (9, 'Lager 6204', '2RS', 'B-6204')");
    site.db().exec("update AgrDaten set Agr_ArtId = 9 where Agr_Id = 12");
    site.db().exec("insert into AdoDaten (Ado_Id, Ado_ArtId, Ado_Bezeichnung, Ado_Pos) values (5, 9, 'Datenblatt', 1)");
    auto dlg = site.openWindow();
    dlg->GeheZu(12);
    // The article's name and technical name are joined by two blanks, two slashes and a blank.
    QCOMPARE(dlg->EdArtLink->text(), QString("Lager 6204  // 2RS"));
    // With a link the field shows the article's order number. It is read-only because the number
    // belongs to the article and not to this item.
    QCOMPARE(dlg->DBEdit5->text(), QString("B-6204"));
    QVERIFY(dlg->DBEdit5->isReadOnly());
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabDokumentation);
    QVERIFY(dlg->dokFrame()->isViewOnly());
    QCOMPARE(dlg->dokFrame()->rows().size(), 1);
    QVERIFY(dlg->Speichern(false));
    // Saving must not copy the article's document to the item, so the single row stays the only
    // one.
    QCOMPARE(site.value("select count(*) from AdoDaten").toInt(), 1);
}

void TestAgrDatDlg::hiddenTabsFromTheUsersView()
{
    Site site;
    // The file has to be there before the window opens. The numbers count the tabs from 0: 2 is
    // "Bestehend aus" and 5 is "Lebenslauf", the two that are missing below.
    ProfileFile(AggrTabFile).write({"2", "5"});
    auto dlg = site.openWindow();
    QStringList shown;
    for (int i = 0; i < dlg->pages()->count(); ++i)
        if (dlg->pages()->isTabVisible(i))
            shown << dlg->pages()->tabText(i);
    QCOMPARE(shown, (QStringList{"Grunddaten", "Tech. Daten", "Wartungen", "Zähler", "Dokumentation"}));
    QVERIFY(dlg->treeTitle()->text().contains("Aggregatebaum (5 Objekte)"));
}

void TestAgrDatDlg::leavingTheWindowSavesWithoutAsking()
{
    Site site;
    auto dlg = site.openWindow();
    dlg->GeheZu(40);
    // The user goes to the end of the name to add to it.
    QTest::keyClick(dlg->ED1, Qt::Key_End);
    QTest::keyClicks(dlg->ED1, " Sued");
    dlg->FormDeactivate();
    // Unlike a change of the selection, leaving the window asks nothing and stores the new name
    // directly.
    QVERIFY(site.messages.messages.isEmpty());
    QCOMPARE(site.value("select Agr_Bezeichnung from AgrDaten where Agr_Id = 40").toString(), QString("Blatt Sued"));
    // Leaving also sets the time at which the window was last left.
    QVERIFY(MenTab[11].DlgDDat.isValid());
}

void TestAgrDatDlg::readOnlyWindowWritesNothing()
{
    Site site;
    // The right to write is taken away before the window opens; the title and the buttons below
    // follow from it.
    MenTab[11].MenRw = false;
    auto dlg = site.openWindow();
    QVERIFY(dlg->windowTitle().endsWith(" (RO)"));
    dlg->GeheZu(40);
    QVERIFY(dlg->ED1->isReadOnly());
    QVERIFY(!dlg->BtnEdit->isEnabled() && !dlg->BtnNeu->isEnabled() && !dlg->BtnBenAdr->isEnabled());
    dlg->pages()->setCurrentIndex(TAgrDatDlg::TabDokumentation);
    QVERIFY(dlg->dokFrame()->isViewOnly());
    // Starts as false, so that the true below can only come from the window.
    bool canClose = false;
    dlg->FormCloseQuery(canClose);
    QVERIFY(canClose);
    QVERIFY(site.messages.messages.isEmpty());
}

// The price is shown and typed behind "€ ": what is typed with or without it is stored as
// the number, and a price shown and saved unchanged, none included, stays as it was.
void TestAgrDatDlg::purchasePriceStandsBehindTheCurrency()
{
    Site site;
    site.db().exec("update AgrDaten set Agr_Preis = ? where Agr_Id = ?", {1234.5, 40});
    auto dlg = site.openWindow();
    dlg->GeheZu(40);
    // The number appears with a point for the thousands, a comma for the decimals and no zero
    // added at the end.
    QCOMPARE(dlg->DBAdvEdit2->text(), QString("€ 1.234,5"));
    const auto preis = [&] { return site.value("select Agr_Preis from AgrDaten where Agr_Id = 40"); };
    QVERIFY(dlg->Speichern(false));
    // Reading the shown text back must drop the currency and the point and take the comma as the
    // decimal sign, otherwise an unchanged price would be altered by saving.
    QCOMPARE(preis().toDouble(), 1234.5);

    // Digits typed after the currency, and a whole new text without it.
    dlg->DBAdvEdit2->setFocus();
    // End puts the cursor behind the last digit, so "1.234,5" becomes "1.234,57".
    QTest::keyClick(dlg->DBAdvEdit2, Qt::Key_End);
    QTest::keyClicks(dlg->DBAdvEdit2, "7");
    QVERIFY(dlg->Speichern(false));
    QCOMPARE(preis().toDouble(), 1234.57);
    // Selecting everything includes the currency, so the typed text replaces it too and "99,9" is
    // read without it.
    QTest::keyClick(dlg->DBAdvEdit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg->DBAdvEdit2, "99,9");
    QVERIFY(dlg->Speichern(false));
    QCOMPARE(preis().toDouble(), 99.9);
    // Going to another item and back loads the price from the table again, which brings the
    // currency back in front of it.
    dlg->GeheZu(10);
    dlg->GeheZu(40);
    QCOMPARE(dlg->DBAdvEdit2->text(), QString("€ 99,9"));

    // Emptied, the field keeps the currency and the item has no price.
    QTest::keyClick(dlg->DBAdvEdit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dlg->DBAdvEdit2, Qt::Key_Delete);
    QVERIFY(dlg->Speichern(false));
    // No price is stored as null and not as 0, which would be a price.
    QVERIFY(preis().isNull());
    dlg->GeheZu(10);
    dlg->GeheZu(40);
    QCOMPARE(dlg->DBAdvEdit2->text(), QString("€ "));
    // The field now holds only the currency. Saving it as shown must not turn the missing price
    // into 0.
    QVERIFY(dlg->Speichern(false));
    QVERIFY(preis().isNull());
}

void TestAgrDatDlg::branchDataSheetsFromTheTree()
{
    Site site;
    PrintForms forms;
    TFmBldDlg fm(site.db());
    // The global points to an object of this test, so it is set back at the end, before that
    // object is gone.
    FmBldDlg = &fm;
    auto dlg = site.openWindow();
    // Not from the root.
    dlg->tree()->setCurrentItem(dlg->tree()->topLevelItem(0));
    dlg->AgrZweigDruckenClick();
    QCOMPARE(site.messages.texts(), QStringList{MessArtText(127)});

    dlg->tree()->setCurrentItem(dlg->tree()->findNode(10));
    QList<int> handed;
    QString caption;
    QAction *zweig = nullptr;
    // The command is taken from the tree's context menu by its caption.
    for (QAction *a : dlg->findChild<QMenu *>("PMTree")->actions())
        if (a->text() == "Aggregatezweig drucken")
            zweig = a;
    QVERIFY(zweig && zweig->isEnabled());
    opens<TPrinterAgrDlg>([&] { zweig->trigger(); }, [&](TPrinterAgrDlg &d) {
        handed = d.Aggregate;
        caption = d.windowTitle();
    });
    // The chosen item comes first, then everything below it, level after level: 10, its child 11
    // and that one's child 12.
    QCOMPARE(handed, (QList<int>{10, 11, 12}));
    QCOMPARE(caption, QString("Aggregatedaten eines Zweigs drucken"));
    QVERIFY(fm.TK1.isEmpty());
    FmBldDlg = nullptr;
}

// Both classes run in one program, so the globals they use carry over from one test to the next.
VEXA_TEST_MAIN(TestEquipmentSave, TestAgrDatDlg)
#include "tst_equipmentwindow.moc"
