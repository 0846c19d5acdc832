/*
 * Checks that the print commands of the equipment window open the right dialogs and hand them the
 * right data. The window tests build a Printouts, look up the command and run it inside opens,
 * whose second callback inspects the dialog. A branch to be printed travels through the scratch
 * tree TK1, and a parts-list selection through the list LB0, both in the object that the global
 * FmBldDlg points to. The last test needs no window: it calls the branch loader ZweigLaden
 * directly.
 */
#include "AgrPrnBestDialog.h"
#include "CounterTab.h"
#include "EquipmentSite.h"
#include "FmBldDialog.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "PrinterAgrDialog.h"
#include "ModalDialogs.h"
#include "PrintForms.h"
#include "TestMain.h"
#include "TimeBarChart.h"
#include "TreeEditing.h"
#include "TreePrintDialogs.h"

#include <QDateTimeAxis>
#include <QDialog>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// Compares the visible text exactly, upper and lower case included. The menu must exist under that
// object name, since its actions are read directly; only a missing entry gives nullptr.
QAction *entry(QWidget *owner, const QString &menu, const QString &text)
{
    for (QAction *a : owner->findChild<QMenu *>(menu)->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The equipment window on the small site, with the print forms and the auxiliary object
// whose scratch tree and list carry the hand-over.
struct Printouts
{
    Printouts() : fmBld(site.db())
    {
        // Set before the window opens, so that window code reaching through the global finds this
        // fixture's object.
        FmBldDlg = &fmBld;
        window = site.openWindow();
        window->GeheZu(10);
    }
    ~Printouts()
    {
        // The window goes first, while the global still points to a live object; the global is
        // cleared before fmBld itself is destroyed.
        window.reset();
        FmBldDlg = nullptr;
    }

    // Has to stay the first member: fmBld is built from its database, and members are destroyed in
    // reverse order.
    Site site;
    PrintForms forms;
    TFmBldDlg fmBld;
    std::unique_ptr<TAgrDatDlg> window;
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test runs once
// per row.
class TestEquipmentPrintouts : public QObject
{
    Q_OBJECT

private slots:
    void treePrintoutGetsTheBranch();
    void taskPrintoutGetsTheBranch();
    void chartPrintoutKeepsTheWindowsView();
    void chartPrintoutNamesTheShownItem_data();
    void chartPrintoutNamesTheShownItem();
    void partsListSelectionStartsAtTheItem();
    void everyPrintCommandOpensItsDialogAndEndsACut_data();
    void everyPrintCommandOpensItsDialogAndEndsACut();
    void branchInTheWindowsOrder_data();
    void branchInTheWindowsOrder();
    void itemDataDatesReadAsTypedOrRefused();
};

// The date ranges of "Aggregatedaten drucken" read what German users type, and a text that is
// no date is refused at its field: neither a print nor its preview starts with the default in
// its place.
void TestEquipmentPrintouts::itemDataDatesReadAsTypedOrRefused()
{
    Printouts p;
    QAction *action = entry(p.window.get(), "MnuDrucken", "Aggregatedaten drucken");
    QVERIFY(action && action->isEnabled());
    const bool opened = opens<TPrinterAgrDlg>([&] { action->trigger(); }, [&](TPrinterAgrDlg &dialog) {
        dialog.CB3->setChecked(true);
        dialog.Ed3->setFocus();
        dialog.Ed3->selectAll();
        QTest::keyClicks(dialog.Ed3, "8.12.26");
        // The text is compared only after Tab has left the field: 8.12.26 must then have leading
        // zeros and a four-digit year.
        QTest::keyClick(dialog.Ed3, Qt::Key_Tab);
        QCOMPARE(dialog.Ed3->text(), QString("08.12.2026"));
        QCOMPARE(dialog.optionen().LebVon, QDate(2026, 12, 8));
        dialog.Ed4->setFocus();
        dialog.Ed4->selectAll();
        // Has the form of a date, but February has no 31st day.
        QTest::keyClicks(dialog.Ed4, "31.02.26");
        MessageRecorder messages;
        dialog.BtnVorschau->click();
        QCOMPARE(messages.texts(), QStringList{MessWatText(50, "31.02.26")});
        // The refusal leaves the dialog open with the wrong text still in its field, so the user
        // can correct it.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Ed4->text(), QString("31.02.26"));
        dialog.reject();
    });
    // A failed check inside the callback only leaves the lambda, so whether the dialog came up at
    // all is tested out here.
    QVERIFY(opened);
}

void TestEquipmentPrintouts::treePrintoutGetsTheBranch()
{
    Printouts p;
    QAction *action = entry(p.window.get(), "PMTree", "Aggregatebaum drucken");
    QVERIFY(action->isEnabled());
    const bool opened = opens<TPrinterAgbDlg>([&] { action->trigger(); }, [&](TPrinterAgbDlg &dialog) {
        QCOMPARE(dialog.Nummer, 10);
        QCOMPARE(dialog.AgrText, p.window->tree()->currentItem()->text(0));
        // Three nodes: item 10, its child 11 and the grandchild 12.
        QCOMPARE(p.fmBld.TK1.count(), 3);
        QCOMPARE(p.fmBld.TK1.node(p.fmBld.TK1.children(-1).first()).caption, QString("P-10~Pumpe"));
    });
    QVERIFY(opened);
    // The tree is filled only for the dialog's lifetime; nodes left behind would end up in the
    // next printout.
    QVERIFY(p.fmBld.TK1.isEmpty());
}

void TestEquipmentPrintouts::taskPrintoutGetsTheBranch()
{
    Printouts p;
    QAction *action = entry(p.window.get(), "PMTree", "Aggregatewartungen drucken");
    QVERIFY(action->isEnabled());
    const bool opened = opens<TPrinterAgwDlg>([&] { action->trigger(); },
                                              [&](TPrinterAgwDlg &) { QCOMPARE(p.fmBld.TK1.count(), 3); });
    QVERIFY(opened);
    QVERIFY(p.fmBld.TK1.isEmpty());
}

// The rows differ only in the route: after the move to item 40 the user either passes through page
// Grunddaten or stays on the counter page.
void TestEquipmentPrintouts::chartPrintoutNamesTheShownItem_data()
{
    QTest::addColumn<bool>("grunddatenGezeigt");
    QTest::newRow("page Grunddaten shown for the item") << true;
    QTest::newRow("only the counter page shown") << false;
}

// The chart's printout is titled with the item whose bars it shows, whichever pages the user
// opened on the way to it.
void TestEquipmentPrintouts::chartPrintoutNamesTheShownItem()
{
    QFETCH(bool, grunddatenGezeigt);
    Printouts p;
    // The counter page is opened before the move, so Grunddaten is hidden when the item changes.
    p.window->pages()->setCurrentIndex(TAgrDatDlg::TabZaehler);
    p.window->GeheZu(40);
    if (grunddatenGezeigt) {
        p.window->pages()->setCurrentIndex(TAgrDatDlg::TabGrunddaten);
        p.window->pages()->setCurrentIndex(TAgrDatDlg::TabZaehler);
    }
    QAction *action = entry(p.window.get(), "PmGraphic", "Aktuelle Ansicht drucken");
    QString titel;
    // The title is carried out of the callback so that a failed comparison ends the test itself.
    QVERIFY(opens<TPrinterAgrZwDlg>([&] { action->trigger(); }, [&](TPrinterAgrZwDlg &dialog) { titel = dialog.AgrBez; }));
    QCOMPARE(titel, QString("Blatt"));
}

void TestEquipmentPrintouts::chartPrintoutKeepsTheWindowsView()
{
    Printouts p;
    TimeBarChart *chart = p.window->counterTab()->Chart1;
    const QDateTime von = chart->timeAxis()->min();
    const QDateTime bis = chart->timeAxis()->max();
    QAction *action = entry(p.window.get(), "PmGraphic", "Aktuelle Ansicht drucken");
    QVERIFY(action->isEnabled());
    const bool opened = opens<TPrinterAgrZwDlg>([&] { action->trigger(); }, [&](TPrinterAgrZwDlg &dialog) {
        QCOMPARE(dialog.AgrBez, p.window->ED1->text());
        dialog.BtnVorschau->setEnabled(false);
    });
    QVERIFY(opened);
    QCOMPARE(p.window->ED1->text(), QString("Pumpe"));

    // Printed: the window shows its own view again, whatever the user had scrolled to.
    chart->setTimeRange(bis.addDays(-5), bis);
    // The dialog gets the length of the window's own view, not of the five days now shown. The
    // scroll left the end at bis, so end and length together still describe the old range.
    TPrinterAgrZwDlg dialog(*chart, int(von.daysTo(bis)), p.window.get());
    dialog.BtnDrucken->click();
    QCOMPARE(chart->timeAxis()->min(), von);
    QCOMPARE(chart->timeAxis()->max(), bis);
}

void TestEquipmentPrintouts::everyPrintCommandOpensItsDialogAndEndsACut_data()
{
    QTest::addColumn<QString>("where"); // a tool button, or the menu holding the entry
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Ausdruck von Listen") << "BtnDrucken" << "" << "TPrinterAgrDlg";
    QTest::newRow("menu: item data") << "MnuDrucken" << "Aggregatedaten drucken" << "TPrinterAgrDlg";
    // Spelt with a capital D here and a small one in PMTree; entry tells them apart.
    QTest::newRow("menu: life record") << "MnuDrucken" << "Lebenslaufreport Drucken" << "TAgrRepLebDlg";
    QTest::newRow("menu: revision") << "MnuDrucken" << "Revisionsbericht drucken" << "TAgrRevLebDlg";
    QTest::newRow("tree: branch") << "PMTree" << "Aggregatezweig drucken" << "TPrinterAgrDlg";
    QTest::newRow("tree: tree") << "PMTree" << "Aggregatebaum drucken" << "TPrinterAgbDlg";
    QTest::newRow("tree: life record") << "PMTree" << "Lebenslaufreport drucken" << "TAgrRepLebDlg";
    QTest::newRow("tree: revision") << "PMTree" << "Revisionsbericht drucken" << "TAgrRevLebDlg";
    QTest::newRow("tree: type data") << "PMTree" << "Aggregate(Typ)daten drucken" << "TAgrPrnSpezDlg";
    QTest::newRow("chart") << "PmGraphic" << "Aktuelle Ansicht drucken" << "TPrinterAgrZwDlg";
}

void TestEquipmentPrintouts::everyPrintCommandOpensItsDialogAndEndsACut()
{
    QFETCH(QString, where);
    QFETCH(QString, text);
    QFETCH(QString, dialog);
    Printouts p;
    TAgrDatDlg &window = *p.window;
    window.BtnEdit->click();
    window.GeheZu(40);
    window.BtnAusschneiden->click();
    // Proves that the cut is pending; otherwise the -1 below could also mean that nothing was ever
    // cut.
    QCOMPARE(window.ausschneidenAgrId(), 40);
    window.GeheZu(10);
    QString opened;
    // Null when the row names a menu, which decides between clicking a button and triggering an
    // entry.
    QToolButton *button = window.findChild<QToolButton *>(where);
    QAction *action = button ? nullptr : entry(&window, where, text);
    QVERIFY(button ? button->isEnabled() : action && action->isEnabled());
    // Asks for a plain QDialog, so a wrong dialog is caught too and shows up by its class name.
    opens<QDialog>([&] { button ? button->click() : action->trigger(); },
                   [&](QDialog &d) { opened = QString::fromLatin1(d.metaObject()->className()); });
    QCOMPARE(opened, dialog);
    // The end of the cut must show in three places: the remembered id, the paste button and the
    // italic font in the tree.
    QCOMPARE(window.ausschneidenAgrId(), -1);
    QVERIFY(!window.BtnEinfuegen->isEnabled());
    QVERIFY(!window.tree()->findNode(40)->font(0).italic());
}

void TestEquipmentPrintouts::partsListSelectionStartsAtTheItem()
{
    Printouts p;
    auto *button = p.window->findChild<QToolButton *>("AdvToolBarMenuButton1");
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QString("Bestehend aus ... Informationen drucken"));
    const bool opened = opens<TAgrPrnBestDlg>([&] { button->click(); }, [&](TAgrPrnBestDlg &dialog) {
        QCOMPARE(dialog.AgrId, 10);
        QVERIFY(!dialog.BtnExport->isEnabled());
    });
    QVERIFY(opened);
    // Unlike the scratch tree, the list still holds the item after the dialog has closed.
    QCOMPARE(p.fmBld.LB0, QStringList{"10"});
}

// Setting 105 chooses between description and stored position. The expected orders are exact
// opposites, so neither can pass for the other.
void TestEquipmentPrintouts::branchInTheWindowsOrder_data()
{
    QTest::addColumn<QString>("manuell");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("alphabetical") << "0" << QList<int>{13, 11, 14};
    QTest::newRow("manual") << "1" << QList<int>{14, 11, 13};
}

void TestEquipmentPrintouts::branchInTheWindowsOrder()
{
    QFETCH(QString, manuell);
    QFETCH(QList<int>, order);
    Site site;
    site.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (13, 10, 'Aaa')");
    site.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (14, 10, 'Zzz')");
    // Positions are stored for both rows of the table, so the alphabetical case also shows that
    // they are ignored while the setting is 0.
    for (const auto &[id, pos] : {std::pair{14, 1}, std::pair{11, 2}, std::pair{13, 3}})
        site.db().exec("insert into IdxDaten (Idx_Id, Idx_AgrId, Idx_Pos) values (?, ?, ?)", {id, id, pos});
    site.setSys(105, manuell);
    ScratchTree tree;
    // Item 10, its children 11, 13 and 14, and 12 below 11.
    QCOMPARE(ZweigLaden(site.db(), 10, tree), 5);
    QList<int> kinder;
    // Handles are the tree's own numbers, not item ids: find turns an id into a handle, and agrId
    // leads back.
    for (int handle : tree.children(tree.children(-1).first()))
        kinder << tree.node(handle).agrId;
    QCOMPARE(kinder, order);
    // The grandchild stays below its parent.
    QCOMPARE(tree.node(tree.children(tree.find(11)).first()).agrId, 12);
}

VEXA_TEST_MAIN(TestEquipmentPrintouts)

#include "tst_equipment_printouts.moc"
