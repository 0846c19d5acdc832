/*
 * Checks the article list frame, the article picker, the smaller grid pickers and the where-used
 * list against a real database. A test that needs rows builds a Fixture first, which creates the
 * database and sets the globals the widgets read, then inserts its rows, and only then constructs
 * the widget. Results are read back from the widget, by SQL, or both. As the globals are shared by
 * the whole program, two fixtures must not be alive at once.
 */
#include "ArtAgrDialog.h"
#include "ArtAusDialog.h"
#include "ArtChkDialog.h"
#include "ArtLstFrame.h"
#include "ArtNacFrame.h"
#include "DBVexaProf.h"
#include "FieldChecks.h"
#include "GridTyping.h"
#include "LaoReiDialog.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "SubEquipmentArticles.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "WhereUsed.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

// The program's data module on a fresh database, with a data root for the view files.
class Fixture
{
public:
    // The widgets under test reach the data module and the folder through globals, so these are
    // set before any widget can be constructed. AuswahlKonId 0 means no restriction to a supplier,
    // as supplierChoice shows.
    Fixture() : dm(std::make_unique<TDM1>(testDb.settings()))
    {
        DM1 = dm.get();
        PfadDB = testDb.folder();
        AktPerNr = QStringLiteral("4711");
        AuswahlKonId = 0;
    }
    // Runs before the members are destroyed, so DM1 does not point at a deleted module.
    // AuswahlKonId is reset because supplierChoice changes it and the value would otherwise
    // outlive the test.
    ~Fixture()
    {
        DM1 = nullptr;
        AuswahlKonId = 0;
    }
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    Db &db() { return dm->db(); }

    // The default category 1 is just a number until category() creates it. The picker tests do so,
    // since an article without a category is not listed there; the check list shows articles
    // without it. An empty konId means no supplier.
    int article(const QString &name, const QVariant &konId = {}, const QVariant &lkaId = 1, double preis = 0)
    {
        const int id = db().nextId("ArtDaten");
        db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId, Art_LkaId, Art_PreisEinheit, Art_Einheit) "
                  "values (?, ?, ?, ?, ?, 'Stk')",
                  {id, name, konId, lkaId, preis});
        return id;
    }

    void category(int id, int parent, const QString &name)
    {
        db().exec("insert into LkaDaten (Lka_Id, Lka_ParentId, Lka_Bezeichnung) values (?, ?, ?)", {id, parent, name});
    }

    // Items of the tests come after the register's own root item.
    static constexpr int Ids = 100;

    // Shifts ids by Ids to stay clear of existing items: item(2, 1, ...) is stored as 102 under
    // 101, while a parent of -1 is written as it is. The MSR text keeps the unshifted number. Code
    // that compares with stored ids has to add Ids itself. A given artId makes the item itself a
    // piece of that article.
    void item(int id, int parent, const QString &name, const QVariant &artId = {}, const QVariant &atpId = {})
    {
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr, Agr_ArtId, Agr_AtpId) "
                  "values (?, ?, ?, ?, ?, ?)",
                  {Ids + id, parent > 0 ? Ids + parent : parent, name, QString("MSR%1").arg(id), artId, atpId});
    }

    // Takes agrId as stored, without the shift. For items made by item() use itemPartsList, which
    // adds Ids; the 7 of the list tests is a bare owner number with no item row behind it.
    void partsList(int agrId, int artId, double anzahl)
    {
        db().exec("insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId, Arl_Anzahl) values (?, ?, ?, ?)",
                  {db().nextId("ArlDaten"), agrId, artId, anzahl});
    }

    // The articles "Aa" and "Bb" on the parts list of 7, one and two of them; their ids.
    std::pair<int, int> listOfTwo()
    {
        const int a = article("Aa");
        const int b = article("Bb");
        partsList(7, a, 1);
        partsList(7, b, 2);
        return {a, b};
    }

    void itemPartsList(int item, int artId, double anzahl)
    {
        partsList(Ids + item, artId, anzahl);
    }

    // Only the item is shifted: task(50, 1) is task 50 on item 101.
    void task(int watId, int agrId)
    {
        db().exec("insert into WatDaten (Wat_Id, Wat_AgrId) values (?, ?)", {watId, Ids + agrId});
    }

    // Must stay declared before dm, whose construction reads testDb.settings(). Members are
    // destroyed in reverse, so the data module goes while its database is still there.
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    MessageRecorder messages;
};

} // namespace

// Exercises the frame in the order its owners have to follow: set Typ and RW, call Init, load the
// rows of one owner with LadeDaten, change them, then Speichern. Typ selects the table: "WER"
// works on WerDaten by task, "ERS" on ErsDaten by work order, and with Typ left unset the rows
// come from ArlDaten by item.
class TestArtLstFrm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, even when a check failed half
    // way, so the German default locale does not leak into the next test. FmtSettings is not
    // covered here; the tests that change it put it back themselves.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void emptyListThenOneArticle();
    void decimalCommaAndPriceAreStoredAsNumbers();
    void typedQuantityIsStoredAsShown_data();
    void typedQuantityIsStoredAsShown();
    void pickingAListedArticleMovesToIt();
    void removingRowsDeletesOnlyThem();
    void readOnlyListOffersNothing();
    void saveInsideTheOwnersTransaction();
    void checkListReplacesTheRows();
    void reservedRowIsRedWithItsHint();
    void subEquipmentChoiceSetsQuantitiesAndRemoves();
};

// Loading an owner without rows gives an empty list with total 0 that counts as unchanged. Picking
// an article must then add the row and set Modify, which tells the owner there is something to
// save.
void TestArtLstFrm::emptyListThenOneArticle()
{
    Fixture f;
    const int art = f.article("Keilriemen", {}, 1, 4);
    TArtLstFrm frame;
    frame.Typ = "arl";
    frame.Init();
    frame.LadeDaten(7);
    QCOMPARE(frame.Sg->rowCount(), 0);
    QCOMPARE(frame.GesamtPreis(), 0.0);
    QVERIFY(!frame.Modify);

    frame.ArtikelGewaehlt(art);

    QCOMPARE(frame.Sg->rowCount(), 1);
    QCOMPARE(frame.Sg->text(0, TArtLstFrm::ColBezeichnung), QString("Keilriemen"));
    QVERIFY(frame.Modify);
    // Emitting the signal by hand opens the menu without a mouse. The actions keep their enabled
    // state after the menu is hidden, so they can be read afterwards.
    emit frame.Sg->customContextMenuRequested(QPoint(5, 5));
    frame.PMartikel->hide();
    QVERIFY(frame.PmArtBaumAuswahl->isEnabled());
    QVERIFY(frame.PmArtEntfernen->isEnabled());
    QVERIFY(frame.PmArtListeBearbeiten->isEnabled());
}

void TestArtLstFrm::decimalCommaAndPriceAreStoredAsNumbers()
{
    Fixture f;
    // The default locale and FmtSettings are separate settings, so both are switched to German
    // before the frame is built.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QLocale saved = FmtSettings;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    const int art = f.article("Filter", {}, 1, 12.5);
    f.db().exec("insert into WalDaten (Wal_Id, Wal_Referenz, Wal_Status) values (10, '2026-0010', 2)");
    TArtLstFrm frame;
    frame.Typ = "ERS";
    frame.Init();
    frame.LadeDaten(10);
    frame.ArtikelGewaehlt(art);

    QVERIFY(frame.setAnzahl(0, "2,5"));
    frame.Speichern(10);
    // Put back before the stored row is checked, because a failing QCOMPARE leaves the function at
    // once.
    FmtSettings = saved;

    const auto row = f.db().row("select Ers_Anzahl, Ers_Preis, Ers_Lager, Ers_Reserviert from ErsDaten");
    QCOMPARE(row->at(0).toDouble(), 2.5);
    QCOMPARE(row->at(1).toDouble(), 12.5);
    QCOMPARE(row->at(2).toDouble(), 0.0);
    QCOMPARE(row->at(3).toDouble(), 0.0);
    // The price comes from the article's Art_PreisEinheit of 12.5 and the comma in "2,5" is read
    // as a decimal point: 2.5 x 12.5 = 31.25.
    QCOMPARE(frame.GesamtPreis(), 31.25);
    QVERIFY(!frame.Modify);
}

void TestArtLstFrm::typedQuantityIsStoredAsShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("corrected"); // typed after the refusal, none where nothing is refused
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");
    QTest::newRow("three decimals") << "1234567,891" << "1234567,89" << "1.234.567,89" << 1234567.89;
    QTest::newRow("a third decimal of a half") << "2,345" << "2,35" << "2,35" << 2.35;
    QTest::newRow("two decimals") << "7,25" << "" << "7,25" << 7.25;
    // Padding and grouping belong to the display only: "2,5" shows as "2,50" but is stored as 2.5,
    // and 1234567,89 shows with dots between the thousands.
    QTest::newRow("two and a half") << "2,5" << "" << "2,50" << 2.5;
}

// The quantity typed into the list is kept as the cell shows it, with the list's two decimals: a
// third decimal is refused aloud where it is typed, and the corrected value is stored.
void TestArtLstFrm::typedQuantityIsStoredAsShown()
{
    QFETCH(QString, typed);
    QFETCH(QString, corrected);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    Fixture f;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QLocale saved = FmtSettings;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    // The guard restores FmtSettings on every way out, including the early return of a failed
    // check.
    const auto restore = qScopeGuard([&] { FmtSettings = saved; });
    const int art = f.article("Filter", {}, 1, 12.5);
    f.db().exec("insert into WalDaten (Wal_Id, Wal_Referenz, Wal_Status) values (10, '2026-0010', 2)");
    TArtLstFrm frame;
    frame.Typ = "ERS";
    frame.RW = true;
    frame.Init();
    frame.LadeDaten(10);
    frame.ArtikelGewaehlt(art);
    frame.resize(900, 300);
    frame.show();
    // The quantity is typed through a real cell editor, so the frame has to be on screen before
    // keys are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    // A recorder started only now counts the messages of the typing alone, which is what the
    // expected size of 1 relies on.
    MessageRecorder messages;
    QVERIFY(typeIntoCell(*frame.Sg, 0, TArtLstFrm::ColAnzahl, typed));
    if (!corrected.isEmpty()) {
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.texts().first().contains(QStringLiteral("bis zu 2 Nachkommastellen")));
        QLineEdit *editor = cellEditor(*frame.Sg, 0, TArtLstFrm::ColAnzahl);
        QVERIFY(editor);
        QCOMPARE(editor->text(), typed);
        // A refused value leaves the editor open with the typed text in it. Without selecting that
        // text first, the corrected digits would be added to it rather than replace it.
        editor->selectAll();
        QTest::keyClicks(editor, corrected);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets pending events run, so that the cell is read after the editor has finished its
        // work.
        QCoreApplication::processEvents();
    }
    QCOMPARE(frame.Sg->text(0, TArtLstFrm::ColAnzahl), shown);
    frame.Speichern(10);
    QCOMPARE(f.db().value("select Ers_Anzahl from ErsDaten").toDouble(), stored);
}

void TestArtLstFrm::pickingAListedArticleMovesToIt()
{
    Fixture f;
    const auto [a, b] = f.listOfTwo();
    TArtLstFrm frame;
    frame.Init();
    frame.LadeDaten(7);
    QCOMPARE(frame.Sg->currentRow(), 0);

    // b already stands in row 1, so picking it must not add a second row; the current row moves
    // there instead. Modify is set all the same.
    frame.ArtikelGewaehlt(b);

    QCOMPARE(frame.Sg->rowCount(), 2);
    QCOMPARE(frame.ArtIdAt(frame.Sg->currentRow()), b);
    QVERIFY(frame.Modify);
}

void TestArtLstFrm::removingRowsDeletesOnlyThem()
{
    Fixture f;
    const auto [a, b] = f.listOfTwo();
    TArtLstFrm frame;
    frame.Init();
    frame.LadeDaten(7);

    frame.Sg->setCurrentRow(0);
    frame.PmArtEntfernenClick();
    frame.Speichern(7);
    // value() reads one field, so this shows that b is still stored; the count after the second
    // removal shows that nothing is left over.
    QCOMPARE(f.db().value("select Arl_ArtId from ArlDaten").toInt(), b);

    // Row 0 again, but a different article: with a gone, b has moved up. Removing the last row has
    // to reach the database too, although the list to be saved is then empty.
    frame.Sg->setCurrentRow(0);
    frame.PmArtEntfernenClick();
    frame.Speichern(7);
    QCOMPARE(f.db().value("select count(*) from ArlDaten").toInt(), 0);
}

void TestArtLstFrm::readOnlyListOffersNothing()
{
    Fixture f;
    f.partsList(7, f.article("Aa"), 1);
    TArtLstFrm frame;
    // Set before Init, like Typ. A read-only list must close every way of changing it: editing a
    // cell, the menu's actions and the double click.
    frame.RW = false;
    frame.Init();
    frame.LadeDaten(7);

    QVERIFY(!(frame.Sg->model()->flags(frame.Sg->model()->index(0, 0)) & Qt::ItemIsEditable));
    emit frame.Sg->customContextMenuRequested(QPoint(5, 5));
    for (QAction *a : {frame.PmArtCheckListe, frame.PmArtBaumAuswahl, frame.PmArtEntfernen, frame.PmArtListeBearbeiten})
        QVERIFY(!a->isEnabled());
    frame.PMartikel->hide();
    emit frame.Sg->doubleClicked(frame.Sg->model()->index(0, 1)); // would open the check-box list
    QVERIFY(!frame.Modify);
}

// Speichern with a Tx writes inside the owner's transaction, so that the owner's record and its
// list are stored together or not at all.
void TestArtLstFrm::saveInsideTheOwnersTransaction()
{
    Fixture f;
    const int a = f.article("Aa");
    TArtLstFrm frame;
    frame.Typ = "WER";
    frame.Init();
    frame.LadeDaten(3);
    frame.ArtikelGewaehlt(a);
    frame.setAnzahl(0, "4");

    // The list is written first and succeeds; the 5000-character name then makes the owner's own
    // insert throw DbError. The rollback has to take the WerDaten row with it, hence the count of
    // 0. Modify must still be set, because at the time of Speichern the frame cannot know whether
    // the transaction will be committed.
    QVERIFY_THROWS_EXCEPTION(DbError, f.db().transaction([&](Tx &tx) {
        frame.Speichern(tx, 3);
        tx.exec("insert into WatDaten (Wat_Id, Wat_Bezeichnung) values (3, ?)", {QString(5000, u'x')});
    }));
    QCOMPARE(f.db().value("select count(*) from WerDaten").toInt(), 0);
    QVERIFY(frame.Modify);

    // The same frame is saved again without reloading. That works only if the failed attempt did
    // not mark its rows as stored; the quantity 4 in the table proves that they were written this
    // time.
    f.db().transaction([&](Tx &tx) { frame.Speichern(tx, 3); });
    QCOMPARE(f.db().value("select Wer_Anzahl from WerDaten where Wer_WatId = 3").toDouble(), 4.0);
}

void TestArtLstFrm::checkListReplacesTheRows()
{
    Fixture f;
    const auto [a, b] = f.listOfTwo();
    const int c = f.article("Cc");
    TArtLstFrm frame;
    frame.Init();
    frame.LadeDaten(7);

    // The ids passed are the whole new list, not an addition: a is missing and goes, b stays, c is
    // new.
    frame.ArtikelListeGewaehlt({b, c});

    QList<int> ids;
    for (const ArtListEntry &e : frame.Eintraege())
        ids << e.artId;
    QCOMPARE(ids, QList<int>({b, c}));
    QCOMPARE(frame.Eintraege()[0].anzahl, 2.0); // kept rows keep their quantity
}

void TestArtLstFrm::reservedRowIsRedWithItsHint()
{
    Fixture f;
    const int art = f.article("Keilriemen", {}, 1, 4);
    // A stock entry for the article. The work order 10 itself needs no row, since the list is
    // loaded by Ers_WalId alone.
    f.db().exec("insert into LagDaten (Lag_Id, Lag_ArtId) values (1, ?)", {art});
    f.db().exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Lager, Ers_Reserviert) "
                "values (1, 10, ?, 10, 8, 2)",
                {art});
    TArtLstFrm frame;
    frame.Typ = "ERS";
    frame.Init();
    frame.LadeDaten(10);

    // The reserved quantity of 2 turns the row red and gives the hint on the description cell,
    // while the quantity cell has none. Ers_Lager 8, being above zero, shows as a checked box.
    const QModelIndex cell = frame.Sg->model()->index(0, TArtLstFrm::ColBezeichnung);
    QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(frame.Sg->isChecked(0, TArtLstFrm::ColLager));
    QCOMPARE(frame.Hinweis(0, TArtLstFrm::ColBezeichnung), QString("Reserviert : 2"));
    QCOMPARE(frame.Hinweis(0, TArtLstFrm::ColAnzahl), QString());
}

void TestArtLstFrm::subEquipmentChoiceSetsQuantitiesAndRemoves()
{
    Fixture f;
    const int a = f.article("Aa");
    const int b = f.article("Bb");
    const int c = f.article("Cc");
    const int d = f.article("Dd");
    for (const auto &[art, n] : QList<std::pair<int, double>>{{a, 1}, {b, 1}, {c, 1}})
        f.db().exec("insert into WerDaten (Wer_Id, Wer_WatId, Wer_ArtId, Wer_Anzahl) values (?, 3, ?, ?)",
                    {f.db().nextId("WerDaten"), art, n});
    TArtLstFrm frame;
    frame.Typ = "WER";
    frame.Init();
    frame.LadeDaten(3);

    // The argument lists changes only. A positive quantity sets the row or adds it, -1 removes it,
    // and an article that is not named stays as it is: a goes from 1 to 5, b leaves, c keeps 1, d
    // arrives with 2.
    frame.UnterlagerteGewaehlt({{a, 5}, {b, -1}, {d, 2}});

    QStringList rows;
    // Ids are written relative to a, so the expected text does not depend on where nextId starts.
    // This relies on the four articles getting consecutive ids: a is 0, c is 2, d is 3.
    for (const ArtListEntry &e : frame.Eintraege())
        rows << QString("%1:%2").arg(e.artId - a).arg(e.anzahl);
    QCOMPARE(rows, QStringList({"0:5", "2:1", "3:2"})); // b unchecked goes, c untouched, d added
}

// ---------------------------------------------------------------------------------------

class TestArtAusDlg : public QObject
{
    Q_OBJECT

private slots:
    void supplierChoice_data();
    void supplierChoice();
    void cancelKeepsArtId();
    void doubleClickChooses();
    void filtersSurviveAndIgnoreCase();
    void settings_data();
    void settings();
    void rootSelectedAtClosingIsRestoredAsRoot();
    void treeDoubleClickOnCategoryDoesNothing();
};

// AuswahlKonId 0 lists articles of any supplier, a positive number those of one supplier, and -1
// those without one. In the Art_KonId column 0, -1 and null all count as no supplier.
void TestArtAusDlg::supplierChoice_data()
{
    QTest::addColumn<int>("auswahl");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("all") << 0 << QStringList{"mit Lieferant", "ohne (0)", "ohne (-1)", "ohne (null)"};
    QTest::newRow("one supplier") << 5 << QStringList{"mit Lieferant"};
    QTest::newRow("without supplier") << -1 << QStringList{"ohne (0)", "ohne (-1)", "ohne (null)"};
}

void TestArtAusDlg::supplierChoice()
{
    QFETCH(int, auswahl);
    Fixture f;
    f.category(1, -1, "Riemen");
    f.db().exec("insert into KonDaten (Kon_Id, Kon_Firma) values (5, 'Becker')");
    f.article("mit Lieferant", 5);
    f.article("ohne (0)", 0);
    f.article("ohne (-1)", -1);
    f.article("ohne (null)");
    // Has a supplier but no category and is expected in none of the three lists, not even in
    // "all".
    f.article("ohne Kategorie", 5, QVariant());
    // Must be set before the dialog is built, since its rows are read directly after construction.
    AuswahlKonId = auswahl;

    TArtAusDlg dlg;

    QStringList shown;
    for (int r = 0; r < dlg.Sg1->rowCount(); ++r)
        shown << dlg.Sg1->text(r, TArtAusDlg::ColBezeichnung);
    // Both sides are sorted, so the test checks which articles are listed and not their order.
    shown.sort();
    QFETCH(QStringList, listed);
    listed.sort();
    QCOMPARE(shown, listed);
}

void TestArtAusDlg::cancelKeepsArtId()
{
    Fixture f;
    f.category(1, -1, "Riemen");
    f.article("Keilriemen");
    TArtAusDlg dlg;
    dlg.show();
    dlg.reject();
    // ArtId still being 0 is how a caller can tell that nothing was chosen.
    QCOMPARE(dlg.ArtId, 0);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestArtAusDlg::doubleClickChooses()
{
    Fixture f;
    f.category(1, -1, "Riemen");
    f.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (4, 'Riemen')");
    const int art = f.article("Keilriemen");
    // article() writes no type, so it is added here; otherwise ArtAtpId would have nothing to
    // report.
    f.db().exec("update ArtDaten set Art_AtpId = 4 where Art_Id = ?", {art});
    TArtAusDlg dlg;

    // Calls the handler directly with the row. It has to close the dialog with its own result code
    // Gewaehlt and hand over the article together with its category, 1 by default, and its type.
    dlg.Sg1DblClick(0);

    QCOMPARE(dlg.result(), int(TArtAusDlg::Gewaehlt));
    QCOMPARE(dlg.ArtId, art);
    QCOMPARE(dlg.LkaId, 1);
    QCOMPARE(dlg.ArtAtpId, 4);
}

// The first dialog is closed and destroyed in its own block before the second is built, so the
// filter can reach the second only through what was saved on closing. "aBC" has to find the
// category "Abc-Teile", which leaves one of the two articles, and the list must already be
// narrowed when the second dialog opens.
void TestArtAusDlg::filtersSurviveAndIgnoreCase()
{
    Fixture f;
    f.category(1, -1, "Abc-Teile");
    f.category(2, -1, "Sonstiges");
    f.article("Erstes", {}, 1);
    f.article("Zweites", {}, 2);
    {
        TArtAusDlg dlg;
        dlg.Fs[0]->setText("aBC");
        QCOMPARE(dlg.Sg1->rowCount(), 1);
        QCOMPARE(dlg.LStatus->text(), QString("Status : 1 von 2 Datensätze sind geladen"));
        dlg.reject();
    }
    TArtAusDlg again;
    QCOMPARE(again.Fs[0]->text(), QString("aBC"));
    QCOMPARE(again.Sg1->rowCount(), 1);
}

// Each row gives the lines of a settings file and what parse makes of them: the mode, then lObj,
// then the filter texts. In tree mode the lines after the filters name nodes: "-3" is the open
// category 3, and the last line is the selection, where "-1" is the root, "-2" category 2 and "9"
// article 9.
void TestArtAusDlg::settings_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("baum");
    QTest::addColumn<int>("lObj");
    QTest::addColumn<QString>("filter1");
    QTest::addColumn<QList<int>>("offen");
    QTest::addColumn<int>("auswahl"); // ArtAusSettings::Knoten
    QTest::addColumn<int>("auswahlId");
    QTest::newRow("missing file") << QStringList() << false << 0 << "" << QList<int>() << 0 << 0;
    QTest::newRow("list mode") << QStringList{"Grid", "17", "abc", "", "", "", ""} << false << 17 << "abc"
                               << QList<int>() << 0 << 0;
    QTest::newRow("tree with root") << QStringList{"Baum", "-1", "", "", "", "", "", "-3", "-1"} << true << -1 << ""
                                    << QList<int>{3} << int(ArtAusSettings::Knoten::Root) << 0;
    QTest::newRow("tree with category") << QStringList{"Baum", "-1", "", "", "", "", "", "-3", "-2"} << true << -1
                                        << "" << QList<int>{3} << int(ArtAusSettings::Knoten::Kategorie) << 2;
    QTest::newRow("tree with article") << QStringList{"Baum", "-1", "", "", "", "", "", "-3", "9"} << true << -1 << ""
                                       << QList<int>{3} << int(ArtAusSettings::Knoten::Artikel) << 9;
    // "x" is no number, so lObj falls back to 0, but the mode read before it is kept and the rest
    // takes its defaults.
    QTest::newRow("damaged line 2") << QStringList{"Baum", "x"} << true << 0 << "" << QList<int>() << 0 << 0;
}

void TestArtAusDlg::settings()
{
    QFETCH(QStringList, lines);
    // An absent file is passed as nullopt, which is why the row without lines does not go in as an
    // empty list.
    const ArtAusSettings s = ArtAusSettings::parse(lines.isEmpty() ? std::nullopt : std::optional(lines));
    QTEST(s.baum, "baum");
    QTEST(s.lObj, "lObj");
    QTEST(s.filter[0], "filter1");
    QTEST(s.offeneKategorien, "offen");
    QTEST(int(s.auswahl), "auswahl");
    QTEST(s.auswahlId, "auswahlId");
    // Only the three tree rows, with nine lines each, are written back and compared; the shorter
    // inputs are checked for their parsed values alone.
    if (lines.size() > 7)
        QCOMPARE(s.lines(), lines);
}

// The root is no category, so it needs its own mark in the saved settings. The second dialog is
// not switched to the tree by hand: both the mode and the selected root must come from what the
// first one saved when it was rejected.
void TestArtAusDlg::rootSelectedAtClosingIsRestoredAsRoot()
{
    Fixture f;
    f.category(1, -1, "Erste");
    f.category(2, -1, "Zweite");
    f.article("Keilriemen", {}, 1);
    {
        TArtAusDlg dlg;
        dlg.Baumansicht();
        dlg.ArtAusFrm->TV1->setCurrentItem(dlg.ArtAusFrm->root());
        dlg.reject();
    }
    TArtAusDlg again;
    QVERIFY(again.baumModus());
    QCOMPARE(again.ArtAusFrm->TV1->currentItem(), again.ArtAusFrm->root());
}

void TestArtAusDlg::treeDoubleClickOnCategoryDoesNothing()
{
    Fixture f;
    f.category(1, -1, "Erste");
    f.category(2, 1, "Unter");
    const int art = f.article("Keilriemen", {}, 2);
    TArtAusDlg dlg;
    dlg.Baumansicht();
    // Article 2 levels down: GeheZu has to find it below "Unter", which lies below "Erste", and
    // make it the current item, on which the panel with its data appears.
    QVERIFY(dlg.ArtAusFrm->GeheZu(art));

    // The dialog is not shown in this test, so isVisible() would be false for every child.
    // isVisibleTo() asks whether the panel would appear if its frame were shown.
    QVERIFY(dlg.ArtAusFrm->PDaten->isVisibleTo(dlg.ArtAusFrm));
    QCOMPARE(dlg.ArtAusFrm->Felder[0]->text(), QString("Keilriemen"));
    dlg.ArtAusFrm->TV1->setCurrentItem(dlg.ArtAusFrm->kategorie(2));
    QVERIFY(!dlg.ArtAusFrm->PDaten->isVisibleTo(dlg.ArtAusFrm));
    QCOMPARE(dlg.ArtAusFrm->PFenster->title(), QString("Artikel im Baum auswählen"));

    // The same handler is called for both kinds of node. On a category ArtId must stay 0; on the
    // article it takes the article's id.
    dlg.TV1DblClick(dlg.ArtAusFrm->kategorie(2));
    QCOMPARE(dlg.ArtId, 0);
    dlg.ArtAusFrm->GeheZu(art);
    dlg.TV1DblClick(dlg.ArtAusFrm->TV1->currentItem());
    QCOMPARE(dlg.ArtId, art);
}

// ---------------------------------------------------------------------------------------

class TestGridPickers : public QObject
{
    Q_OBJECT

private slots:
    void subEquipmentSums_data();
    void subEquipmentSums();
    void subEquipmentWalkStopsOnACycle();
    void locationOrderKeepsTwo();
    void locationOrderStartsFromTheStockItems_data();
    void locationOrderStartsFromTheStockItems();
    void checkListFromAnEmptyGrid();
    void checkListFiltersAndChecks();
    void checkListFieldsStandUnderTheirColumns();
};

// Article 8 stands in two rows with quantities 2 and 3. Both checked give 5, the first alone 2,
// and none gives -1, the value UnterlagerteGewaehlt takes as the order to remove the article.
void TestGridPickers::subEquipmentSums_data()
{
    QTest::addColumn<QList<bool>>("checked");
    QTest::addColumn<double>("anzahl");
    QTest::newRow("both rows") << QList<bool>{true, true} << 5.0;
    QTest::newRow("first row") << QList<bool>{true, false} << 2.0;
    QTest::newRow("none") << QList<bool>{false, false} << -1.0;
}

void TestGridPickers::subEquipmentSums()
{
    QFETCH(QList<bool>, checked);
    QList<AgrArtikelZeile> rows{{checked[0], "", "Pumpe 1", 2, "Dichtung", "", 8},
                                {checked[1], "", "Pumpe 2", 3, "Dichtung", "", 8},
                                {true, "", "Pumpe 2", 0, "Filter", "", 9}};
    // The result has one entry for each article, even where no row of it counts, so that the
    // receiver learns what to remove as well as what to set.
    const QList<ArtMenge> sums = SubEquipmentArticles::summen(rows);
    QCOMPARE(sums.size(), 2);
    QCOMPARE(sums[0].artId, 8);
    QTEST(sums[0].anzahl, "anzahl");
    QCOMPARE(sums[1].anzahl, -1.0); // a checked row with quantity 0 counts as not chosen
}

void TestGridPickers::subEquipmentWalkStopsOnACycle()
{
    Fixture f;
    const int a = f.article("Dichtung");
    const int b = f.article("Filter");
    // The parents form a ring: 1 lies under 3, 2 under 1 and 3 under 2. A walk down from item 1
    // has to notice that it has come back to it, or it would not end.
    f.item(1, 3, "Anlage");
    f.item(2, 1, "Pumpe", a);
    f.item(3, 2, "Motor"); // its child 1 is its own ancestor
    f.itemPartsList(3, b, 2);
    f.task(50, 1);

    QString name;
    QList<AgrArtikelZeile> rows;
    // Task 50 belongs to item 1, whose name is returned. Two rows are found: a, because the pump
    // is that article, and b from the motor's parts list with quantity 2. The ids passed in are
    // the articles already chosen, so only b comes back checked.
    rows = SubEquipmentArticles(f.db()).lesen(50, {b}, &name);

    QCOMPARE(name, QString("Anlage"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].artId, a);
    QVERIFY(!rows[0].gewaehlt);
    QCOMPARE(rows[1].artId, b);
    QCOMPARE(rows[1].anzahl, 2.0);
    QVERIFY(rows[1].gewaehlt);
}

void TestGridPickers::locationOrderKeepsTwo()
{
    Fixture f;
    f.db().exec("insert into LagDaten (Lag_Id, Lag_ArtId) values (1, 1)");
    for (const auto &[id, name] : QList<std::pair<int, QString>>{{1, "A"}, {2, "B"}, {3, "C"}}) {
        f.db().exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (?, ?)", {id, name});
        // The stock row's id is the location's id plus 10, so A, B and C are 11, 12 and 13.
        f.db().exec("insert into LasDaten (Las_Id, Las_LagId, Las_LaoId, Las_Bestand) values (?, 1, ?, 1)", {id + 10, id});
    }
    TLaoReiDlg dlg(1, "");
    QVERIFY(!dlg.BtnSichern->isEnabled());
    // Row 2 is C. The button follows the order compared with the one at opening, not the fact that
    // something was moved.
    dlg.Sg1->setCurrentRow(2);
    dlg.verschieben(-1);
    dlg.verschieben(1);
    QVERIFY(!dlg.BtnSichern->isEnabled()); // down and up again: nothing changed
    dlg.verschieben(-1);
    dlg.verschieben(-1);
    QVERIFY(dlg.BtnSichern->isEnabled());
    dlg.sichern();
    // Two steps up give C, A, B, which is 13, 11, 12. Only the first two are kept, each followed
    // by a semicolon.
    QCOMPARE(dlg.LasIds, QString("13;11;"));
}

// The stock rows are 11 Zentral, 12 Aussen and 13 Keller. Those named in lasIds come first in the
// order given and the others follow in stock order. An id that is not among the item's rows is
// passed over, so "99;12;" works like "12;".
void TestGridPickers::locationOrderStartsFromTheStockItems_data()
{
    QTest::addColumn<QString>("lasIds");
    QTest::addColumn<QStringList>("names");
    // Locations created in the order Zentral, Aussen, Keller.
    QTest::newRow("no order of its own") << "" << QStringList{"Zentral", "Aussen", "Keller"};
    QTest::newRow("one named") << "13;" << QStringList{"Keller", "Zentral", "Aussen"};
    QTest::newRow("two named") << "12;13;" << QStringList{"Aussen", "Keller", "Zentral"};
    QTest::newRow("a location of another item") << "99;12;" << QStringList{"Aussen", "Zentral", "Keller"};
}

// The order dialog starts from the row's own list and then the stock item's order.
void TestGridPickers::locationOrderStartsFromTheStockItems()
{
    QFETCH(QString, lasIds);
    QFETCH(QStringList, names);
    Fixture f;
    f.db().exec("insert into LagDaten (Lag_Id, Lag_ArtId) values (1, 1)");
    for (const auto &[id, name] : QList<std::pair<int, QString>>{{1, "Zentral"}, {2, "Aussen"}, {3, "Keller"}}) {
        f.db().exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (?, ?)", {id, name});
        f.db().exec("insert into LasDaten (Las_Id, Las_LagId, Las_LaoId, Las_Bestand) values (?, 1, ?, 1)", {id + 10, id});
    }
    TLaoReiDlg dlg(1, lasIds);
    QStringList shown;
    for (int r = 0; r < dlg.Sg1->rowCount(); ++r)
        shown << dlg.Sg1->text(r, TLaoReiDlg::ColBezeichnung);
    QCOMPARE(shown, names);
}

void TestGridPickers::checkListFromAnEmptyGrid()
{
    Fixture f;
    f.article("Zahnrad");
    f.article("Achse");
    f.article(""); // neither description nor type: not offered
    TArtChkDlg dlg({}, {});
    QCOMPARE(dlg.Sg1->rowCount(), 2);
    // "Zahnrad" was inserted first, so "Achse" in row 0 shows that the list is sorted by
    // description and not by id.
    QCOMPARE(dlg.Sg1->text(0, TArtChkDlg::ColBezeichnung), QString("Achse"));
    QVERIFY(!dlg.Sg1->isChecked(0, TArtChkDlg::ColCheck) && !dlg.Sg1->isChecked(1, TArtChkDlg::ColCheck));
    QCOMPARE(dlg.EdAnzahl->text(), QString("0"));
}

void TestGridPickers::checkListFiltersAndChecks()
{
    Fixture f;
    f.category(1, -1, "Antrieb");
    f.category(2, -1, "Lüftung");
    const int a = f.article("Keilriemen", {}, 1);
    f.article("Keilriemen", {}, 2);
    const int c = f.article("Zahnriemen", {}, 1);
    TArtChkDlg dlg("(Aggregat bestehend aus)", {c});
    QCOMPARE(dlg.windowTitle(), QString("Artikel auswählen (Aggregat bestehend aus)"));
    QCOMPARE(dlg.Sg1->value(0, TArtChkDlg::ColArtId).toInt(), c); // checked rows first

    // The filters apply together and ignore case. "ANTR" drops the article in "Lüftung" and "keil"
    // drops "Zahnriemen", which leaves a alone, now in row 0.
    dlg.Fs[0]->setText("ANTR");
    dlg.Fs[1]->setText("keil");
    QCOMPARE(dlg.Sg1->rowCount(), 1);
    QCOMPARE(dlg.Sg1->value(0, TArtChkDlg::ColArtId).toInt(), a);
    dlg.setChecked(0, true);

    // c is filtered out of sight but remains chosen. Checking a visible row adds to ArtIds and
    // must not rebuild it from the rows shown, so both the list and the count hold two.
    QCOMPARE(dlg.ArtIds, QList<int>({c, a}));
    QCOMPARE(dlg.EdAnzahl->text(), QString("2"));
}

// The count stands under the check boxes and each filter under its column, as the dialog
// opens, when a column is widened and when the list is scrolled sideways.
void TestGridPickers::checkListFieldsStandUnderTheirColumns()
{
    Fixture f;
    f.article("Keilriemen");
    TArtChkDlg dlg({}, {});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Returns one line of text per misplaced field, so that a failure names all the columns
    // concerned with their numbers. Positions are mapped into the dialog's coordinates first,
    // because header sections are measured from the grid's viewport and the fields are not.
    const auto faults = [&] {
        QStringList out;
        const QHeaderView *header = dlg.Sg1->horizontalHeader();
        const QWidget *viewport = dlg.Sg1->viewport();
        // The index in this list is the column number: the count belongs to column 0, and the
        // filters follow in column order.
        QList<QWidget *> fields{dlg.EdAnzahl};
        for (QLineEdit *fs : dlg.Fs)
            fields << fs;
        for (int c = 0; c < fields.size(); ++c) {
            const int left = viewport->mapTo(&dlg, QPoint(header->sectionViewportPosition(c), 0)).x();
            const QRect field(fields[c]->mapTo(&dlg, QPoint(0, 0)), fields[c]->size());
            if (field.left() != left || field.width() != header->sectionSize(c))
                out << QString("column %1 at %2, %3 px wide; its field at %4, %5 px wide")
                           .arg(c).arg(left).arg(header->sectionSize(c)).arg(field.left()).arg(field.width());
        }
        return out;
    };
    QVERIFY2(faults().isEmpty(), qPrintable(faults().join('\n')));
    // Widening one column moves all those to its right, so the fields have to follow in position
    // as well as in width.
    dlg.Sg1->setColumnWidth(TArtChkDlg::ColBezeichnung, dlg.Sg1->columnWidth(TArtChkDlg::ColBezeichnung) + 300);
    QCoreApplication::processEvents();
    QVERIFY2(faults().isEmpty(), qPrintable(faults().join('\n')));
    // Makes the dialog too narrow for its columns. Otherwise the scroll bar would have no range
    // and setValue(120) would be clamped to 0; the check for a value above 0 makes sure the list
    // really was scrolled.
    dlg.resize(360, dlg.height());
    QTest::qWait(50);
    dlg.Sg1->horizontalScrollBar()->setValue(120);
    QCoreApplication::processEvents();
    QVERIFY(dlg.Sg1->horizontalScrollBar()->value() > 0);
    QVERIFY2(faults().isEmpty(), qPrintable(faults().join('\n')));
}

// ---------------------------------------------------------------------------------------

class TestWhereUsed : public QObject
{
    Q_OBJECT

private slots:
    void unusedArticle();
    void quantitiesAddUp();
    void parentOfALevelTypeIsNotShown();
    void captionsStandWholeBesideLongNames();
};

void TestWhereUsed::unusedArticle()
{
    Fixture f;
    const int art = f.article("Dichtung");
    TArtNacFrm frame;
    frame.Init();
    // Starts at -1 so that 0 afterwards shows that LadeDaten wrote the total even without a single
    // row.
    double anzahl = -1;
    frame.LadeDaten(art, anzahl);
    QCOMPARE(frame.Sg->rowCount(), 0);
    QCOMPARE(anzahl, 0.0);
}

// Each kind of use has its own column for an item. The pump is the article itself, which counts 1,
// and lists 2 more: 3. The motor has 2 and 4 planned on its two tasks: 6, plus 1.5 used on a work
// order. The total is 10.5.
void TestWhereUsed::quantitiesAddUp()
{
    Fixture f;
    const int art = f.article("Dichtung");
    f.item(1, -1, "Anlage");
    f.item(2, 1, "Pumpe", art); // is the article and lists it twice
    f.itemPartsList(2, art, 2);
    f.item(3, 1, "Motor");
    f.task(50, 3);
    f.task(51, 3);
    for (const auto &[wat, n] : QList<std::pair<int, double>>{{50, 2}, {51, 4}})
        f.db().exec("insert into WerDaten (Wer_Id, Wer_WatId, Wer_ArtId, Wer_Anzahl) values (?, ?, ?, ?)",
                    {wat, wat, art, n});
    // Written by plain SQL, so the shift by Ids that item() and task() apply has to be added by
    // hand.
    f.db().exec("insert into WalDaten (Wal_Id, Wal_AgrId) values (70, ?)", {Fixture::Ids + 3});
    f.db().exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl) values (1, 70, ?, 1.5)", {art});
    TArtNacFrm frame;
    frame.Init();
    double anzahl = 0;

    frame.LadeDaten(art, anzahl);

    QCOMPARE(anzahl, 3.0 + 6.0 + 1.5);
    // Rows are looked up by the item's stored id, so the test does not depend on the order of the
    // list.
    const int pumpe = frame.Sg->findRow(TArtNacFrm::ColAgrId, Fixture::Ids + 2);
    const int motor = frame.Sg->findRow(TArtNacFrm::ColAgrId, Fixture::Ids + 3);
    QCOMPARE(frame.Sg->value(pumpe, TArtNacFrm::ColAggregat).toDouble(), 3.0);
    QCOMPARE(frame.Sg->value(motor, TArtNacFrm::ColWartNeu).toDouble(), 6.0);
    QCOMPARE(frame.Sg->value(motor, TArtNacFrm::ColWartErl).toDouble(), 1.5);
    // A kind of use the item does not have stays null rather than 0, so the cell is empty.
    QVERIFY(frame.Sg->value(motor, TArtNacFrm::ColAggregat).isNull());
    QCOMPARE(frame.Sg->text(motor, TArtNacFrm::ColEinheit), QString("Stk"));
}

// At the width the article window gives the frame at 1280 x 800, long item names leave every
// caption whole, the MSR number's too, which stands over both header rows; the item's id is no
// column a user reads.
void TestWhereUsed::captionsStandWholeBesideLongNames()
{
    Fixture f;
    const int art = f.article("Dichtung");
    f.item(1, -1, "Anlage");
    f.item(2, 1, QString("Umwälzpumpe des Heizkreises im Nordflügel des Verwaltungsgebäudes"), art);
    f.item(3, 1, QString("Kältemaschine der Lüftungsanlage über dem Lager"), art);
    TArtNacFrm frame;
    frame.Init();
    frame.resize(900, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    double anzahl = 0;
    frame.LadeDaten(art, anzahl);
    // Gives the header time to settle after the rows have arrived, before the captions are
    // measured.
    QTest::qWait(100);
    const QStringList cut = FieldChecks::cutCaptions(&frame);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    QVERIFY(frame.Sg->columnWidth(TArtNacFrm::ColMsr) >= frame.Sg->fontMetrics().horizontalAdvance("Nummer"));
    QVERIFY(frame.Sg->isColumnHidden(TArtNacFrm::ColAgrId));
}

// A row names its item with the parent in front, as in "Lüftung // Motor", only where the parent's
// type has Atp_Ebene 0. "Gebäude" has a type with Atp_Ebene 1 and "Ohne Typ" has none, so "Pumpe"
// and "Filter" stand alone. Only the direct parent is named: the building above "Lüftung" does not
// appear.
void TestWhereUsed::parentOfALevelTypeIsNotShown()
{
    Fixture f;
    const int art = f.article("Dichtung");
    f.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (1, 'Ebene', 1)");
    f.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (2, 'Anlage', 0)");
    f.item(1, -1, "Gebäude", {}, 1);
    f.item(2, 1, "Lüftung", {}, 2);
    f.item(3, 1, "Pumpe", art);
    f.item(4, 2, "Motor", art);
    f.item(5, -1, "Ohne Typ");
    f.item(6, 5, "Filter", art);

    const WhereUsedResult used = WhereUsed(f.db()).laden(art);

    QStringList names;
    for (const WhereUsedRow &r : used.rows)
        names << r.name;
    QCOMPARE(names, QStringList({"Pumpe", "Lüftung // Motor", "Filter"}));
}

// The moc include that follows is needed because the Q_OBJECT classes are defined in a source file
// and not in a header; without it their meta-objects would be missing at link time.
VEXA_TEST_MAIN(TestArtLstFrm, TestArtAusDlg, TestGridPickers, TestWhereUsed)
#include "tst_artgrid.moc"
