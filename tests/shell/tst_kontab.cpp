/*
 * Checks the per-user column layouts twice over: directly through ColumnLayout, and through
 * TKonTabDlg driven by simulated mouse clicks. A test works on its own TestDatabase, seeds
 * TabDaten where it needs an earlier layout, acts, and then compares the rows read back as
 * position, field number and width. The helpers and the dialog have to mean the same user, which
 * is why the global AktBenId is set before each dialog test. In the dialog tests the area is
 * assigned before show, and the rows are read or clicked after it.
 */
#include "ColumnLayout.h"
#include "Db.h"
#include "KonTabDialog.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "ReadOnlyMode.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"

#include <QPushButton>

namespace {

constexpr int User = 7;

// The member order is the one the expected lists rely on: {1, 3, 140} is field 3 at position 1
// with width 140. The defaulted comparison lets QCOMPARE take whole lists.
struct StoredRow
{
    int position, feldNr, width;
    bool operator==(const StoredRow &) const = default;
};

// The sort by position makes the result comparable with a literal list; without it the database
// could return the rows in another order.
QList<StoredRow> stored(Db &db, const QString &bereich, int typ = 0)
{
    QList<StoredRow> rows;
    for (const DbRow &r : db.rows("select Tab_FeldPos, Tab_TaiFeldNr, Tab_FeldBreite from TabDaten "
                                  "where Tab_BenId = ? and Tab_Bereich = ? and Tab_Typ = ? order by Tab_FeldPos",
                                  {User, bereich, typ}))
        rows << StoredRow{r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt()};
    return rows;
}

void storeLayout(Db &db, const QString &bereich, const QList<StoredRow> &rows)
{
    for (const StoredRow &r : rows)
        db.exec("execute procedure TAB_INS(?, ?, ?, ?, ?, ?)", {User, bereich, 0, r.position, r.feldNr, r.width});
}

// Folds check state, text and row order into one list, so a single comparison covers all three.
QStringList captions(const TKonTabDlg &dlg)
{
    QStringList texts;
    for (const LayoutChoice &c : dlg.choices())
        texts << (c.checked ? "[x] " : "[ ] ") + c.text;
    return texts;
}

// Item views take mouse events in their viewport, and visualRect answers in its coordinates. The
// row is the one displayed now, so after a drag it counts in the new order.
void clickCheck(TKonTabDlg &dlg, int row)
{
    QTest::mouseClick(dlg.Sg1->viewport(), Qt::LeftButton, {},
                      dlg.Sg1->visualRect(dlg.Sg1->rows().index(row, 0)).center());
}

} // namespace

QDebug operator<<(QDebug d, const StoredRow &r)
{
    return d << "(" << r.position << r.feldNr << r.width << ")";
}
// QtTest prints this text when a comparison fails and frees it with delete[], hence the copy made
// by qstrdup.
char *toString(const StoredRow &r)
{
    return qstrdup(qPrintable(QString("(%1 %2 %3)").arg(r.position).arg(r.feldNr).arg(r.width)));
}

class TestColumnLayout : public QObject
{
    Q_OBJECT

private slots:
    void defaultLayoutTakesCatalogueWidths();
    void storedLayoutInOrderWithoutRemovedEntries();
    void widthIsStoredForItsFieldOnly();
};

void TestColumnLayout::defaultLayoutTakesCatalogueWidths()
{
    TestDatabase t;
    ColumnLayout layout(t.db(), "AGR", 0, User);
    // Number 99 is not in the catalogue: its position stays empty.
    const QList<LayoutField> fields = layout.fields({1, 99, 3});
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields[0].feldId, QString("AGR_BEZEICHNUNG"));
    QCOMPARE(fields[0].column().caption, QString(" Aggregatsbezeichnung"));
    QCOMPARE(fields[0].column().width, 200);
    QCOMPARE(fields[0].column().key, QString("AGR_BEZEICHNUNG"));
    // Positions follow the index in the requested list, counted from 1 here: field 1 gets position
    // 1, number 99 would have had 2, and field 3 keeps 3. The gap is not closed.
    QCOMPARE(stored(t.db(), "AGR"), (QList<StoredRow>{{1, 1, 200}, {3, 3, 140}}));
    layout.fields({2}); // a layout exists: no second default
    QCOMPARE(stored(t.db(), "AGR").size(), 2);
}

void TestColumnLayout::storedLayoutInOrderWithoutRemovedEntries()
{
    TestDatabase t;
    storeLayout(t.db(), "AGR", {{0, 4, 55}, {1, 2, 66}, {2, 500, 77}});
    // Rows exist, so the default list {1} has no effect; field 500 is not in the catalogue and is
    // left out, which turns three stored rows into two fields.
    const QList<LayoutField> fields = ColumnLayout(t.db(), "AGR", 0, User).fields({1});
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields[0].feldNr, 4);
    QCOMPARE(fields[0].width, 55);
    QCOMPARE(fields[1].feldNr, 2);
    // Another user and another view type keep their own layouts.
    QCOMPARE(ColumnLayout(t.db(), "AGR", 1, User).fields({}).size(), 0);
    QCOMPARE(ColumnLayout(t.db(), "AGR", 0, User + 1).fields({}).size(), 0);
}

void TestColumnLayout::widthIsStoredForItsFieldOnly()
{
    TestDatabase t;
    storeLayout(t.db(), "LAG", {{0, 1, 140}, {1, 2, 200}});
    storeLayout(t.db(), "AGR", {{0, 1, 200}});
    ColumnLayout layout(t.db(), "LAG", 0, User);
    // The three calls cover a normal width, a width of 0, which is stored as 10, and an unknown
    // field name, which changes nothing.
    layout.storeWidth("ART_BEZEICHNUNG", 333);
    layout.storeWidth("LAGERORT", 0);
    layout.storeWidth("UNBEKANNT", 50);
    QCOMPARE(stored(t.db(), "LAG"), (QList<StoredRow>{{0, 1, 10}, {1, 2, 333}}));
    // Field 1 exists in both areas; the row of the other area must keep its 200.
    QCOMPARE(stored(t.db(), "AGR"), (QList<StoredRow>{{0, 1, 200}}));
    QCOMPARE(layout.catalogueWidth("ART_BEZEICHNUNG"), 200);
}

class TestKonTabDlg : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function. The dialogs get no user as an argument and take
    // it from this global.
    void init() { AktBenId = User; }
    void userWithoutLayoutCannotSaveUntilOneBoxIsChecked();
    void uncheckingEveryBoxDisablesSaving();
    void movedRowsAreSavedAtPositionsFromZeroWithTheirWidths();
    void removedCatalogueEntryIsNotShownAndDroppedOnSave();
    void failedSaveKeepsTheOldLayoutAndTheDialogOpen();
    void cancelChangesNothing();
    void userWithoutTheEditRightKeepsHisLayout();
};

void TestKonTabDlg::userWithoutLayoutCannotSaveUntilOneBoxIsChecked()
{
    TestDatabase t;
    TKonTabDlg dlg(t.db());
    dlg.AnzText = "Spalten Aggregateliste";
    dlg.AnzBereich = "AGR";
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QString(" Ansicht Spalten Aggregateliste anpassen ..."));
    const QList<LayoutChoice> choices = dlg.choices();
    QCOMPARE(choices.size(), int(t.db().value("select count(*) from TaiDaten where Tai_Bereich = 'AGR'").toInt()));
    QVERIFY(std::none_of(choices.begin(), choices.end(), [](const LayoutChoice &c) { return c.checked; }));
    QCOMPARE(choices[0].width, 200); // the catalogue's width
    QCOMPARE(choices[1].feldNr, 2);
    QVERIFY(!dlg.BtnOk->isEnabled());
    clickCheck(dlg, 2);
    QVERIFY(dlg.BtnOk->isEnabled());
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Row 2 was field 3. It had no stored width, so it is saved with the catalogue's 140, at
    // position 0 as the sole checked row.
    QCOMPARE(stored(t.db(), "AGR"), (QList<StoredRow>{{0, 3, 140}}));
}

void TestKonTabDlg::uncheckingEveryBoxDisablesSaving()
{
    TestDatabase t;
    storeLayout(t.db(), "LAG", {{0, 2, 210}, {1, 4, 90}});
    TKonTabDlg dlg(t.db());
    dlg.AnzBereich = "LAG";
    dlg.show();
    // Checked fields come first in their stored order, here 2 and 4, followed by the unchecked
    // rest.
    QCOMPARE(captions(dlg).mid(0, 3), (QStringList{"[x] Artikelbezeichnung", "[x] Bestand", "[ ] Lagerort"}));
    QVERIFY(dlg.BtnOk->isEnabled());
    clickCheck(dlg, 0);
    QVERIFY(dlg.BtnOk->isEnabled());
    // An unchecked row stays where it is, so row 1 is still the second chosen field and this click
    // removes the last check.
    clickCheck(dlg, 1);
    QVERIFY(!dlg.BtnOk->isEnabled());
    // A disabled button ignores the click, so both stored rows survive.
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    QCOMPARE(stored(t.db(), "LAG").size(), 2);
}

void TestKonTabDlg::movedRowsAreSavedAtPositionsFromZeroWithTheirWidths()
{
    TestDatabase t;
    storeLayout(t.db(), "KON", {{1, 1, 201}, {2, 11, 161}, {3, 3, 171}});
    TKonTabDlg dlg(t.db());
    dlg.AnzBereich = "KON";
    dlg.resize(460, 700);
    dlg.show();
    ListGrid *grid = dlg.Sg1;
    // Drag "Strasse" (row 2) onto the first row.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->rows().index(2, 1)).center());
    // The drag runs in column 1 because a click in column 0 switches the check box.
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->rows().index(0, 1)).center());
    QCOMPARE(captions(dlg).mid(0, 3), (QStringList{"[x] Strasse", "[x] Firma", "[x] Sachbearbeiter"}));
    clickCheck(dlg, 3); // "Firmenzusatz" joins at the end of the chosen ones
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    // Field 3 moves from the end to position 0 and fields 1 and 11 follow, each with its stored
    // width; field 2 is new and brings 150. The old positions began at 1, the saved ones begin at
    // 0.
    QCOMPARE(stored(t.db(), "KON"), (QList<StoredRow>{{0, 3, 171}, {1, 1, 201}, {2, 11, 161}, {3, 2, 150}}));
}

void TestKonTabDlg::removedCatalogueEntryIsNotShownAndDroppedOnSave()
{
    TestDatabase t;
    storeLayout(t.db(), "AGR", {{0, 1, 200}, {1, 2, 110}, {2, 3, 140}});
    t.db().exec("delete from TaiDaten where Tai_Bereich = 'AGR' and Tai_FeldNr = 2");
    TKonTabDlg dlg(t.db());
    dlg.AnzBereich = "AGR";
    dlg.show();
    QCOMPARE(captions(dlg).mid(0, 3), (QStringList{"[x] Aggregatsbezeichnung", "[x] Aggregatetyp",
                                                   "[ ] Maschinennummer"}));
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    // Saving renumbers without a gap: field 2 is gone and field 3 moves from position 2 to 1.
    QCOMPARE(stored(t.db(), "AGR"), (QList<StoredRow>{{0, 1, 200}, {1, 3, 140}}));
}

void TestKonTabDlg::failedSaveKeepsTheOldLayoutAndTheDialogOpen()
{
    TestDatabase t;
    storeLayout(t.db(), "AGR", {{0, 1, 200}, {1, 2, 110}});
    t.db().exec("create exception E_TEST 'Spalte abgelehnt'");
    // The trigger refuses field 3 alone. Fields 1 and 2 would be accepted, so a save that was not
    // undone as a whole would show in the final comparison.
    t.db().exec("create trigger T_TAB_REFUSE for TabDaten before insert as begin "
                "if (new.Tab_TaiFeldNr = 3) then exception E_TEST; end");
    MessageRecorder recorder;
    TKonTabDlg dlg(t.db());
    dlg.AnzBereich = "AGR";
    dlg.show();
    clickCheck(dlg, 2);
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QCOMPARE(recorder.messages.size(), 1);
    QVERIFY(recorder.messages.first().text.contains("Spalte abgelehnt"));
    QCOMPARE(stored(t.db(), "AGR"), (QList<StoredRow>{{0, 1, 200}, {1, 2, 110}}));
}

void TestKonTabDlg::cancelChangesNothing()
{
    TestDatabase t;
    storeLayout(t.db(), "WAL", {{0, 1, 80}});
    TKonTabDlg dlg(t.db());
    dlg.AnzBereich = "WAL";
    dlg.show();
    clickCheck(dlg, 1);
    QTest::mouseClick(dlg.BtnAbbrechen, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(stored(t.db(), "WAL"), (QList<StoredRow>{{0, 1, 80}}));
}

// The column layout is the user's own: opened from a window of a module he may only read,
// the dialog still saves it.
void TestKonTabDlg::userWithoutTheEditRightKeepsHisLayout()
{
    useReadOnlyMode();
    TestDatabase t;
    const ModuleTable rights = MenTab;
    MenTab[15].MenRo = true;
    MenTab[15].MenRw = false;
    QWidget window;
    // The module is attached to the parent window, not to the dialog, as when a user opens the
    // dialog from there.
    ReadOnlyMode::setModule(&window, 15);
    TKonTabDlg dlg(t.db(), &window);
    dlg.AnzBereich = "AGR";
    dlg.show();
    clickCheck(dlg, 2);
    QVERIFY(dlg.BtnOk->isEnabled());
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    MenTab = rights;
    QCOMPARE(stored(t.db(), "AGR"), (QList<StoredRow>{{0, 3, 140}}));
}

VEXA_TEST_MAIN(TestColumnLayout, TestKonTabDlg)
#include "tst_kontab.moc"
