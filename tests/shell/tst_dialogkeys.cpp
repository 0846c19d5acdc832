/*
 * Opens the program's dialogs one after another and checks how they answer the keyboard: which
 * button Return presses, how fields behave when entered, and what number, date and time fields
 * accept. One table of named factories feeds three of the tests. For each row, a test builds a
 * fresh Site, lets the factory make the dialog on it, shows the dialog without blocking and then
 * inspects its live widgets. The Site has to outlive the dialog, because many factories hand over
 * its database, data sets or profile. The remaining test needs no table and drives a single dialog
 * directly.
 */
#include "AalEdiDialog.h"
#include "AbsEdiDialog.h"
#include "AgrAusDialog.h"
#include "AgrDetDialog.h"
#include "AgrExcelDialog.h"
#include "AgrExpDialog.h"
#include "AgrFilDialog.h"
#include "AgrPrnBestDialog.h"
#include "AgrPrnSpezDialog.h"
#include "AgrRepLebDialog.h"
#include "AgrRepZaeDialog.h"
#include "AgrRevLebDialog.h"
#include "AgrTabDialog.h"
#include "ArtAgrDialog.h"
#include "ArtAusDialog.h"
#include "ArtChkDialog.h"
#include "ArtExcelDialog.h"
#include "ArtIFiDialog.h"
#include "ArtInfFDialog.h"
#include "ArtPrnDialog.h"
#include "AtpAusDialog.h"
#include "BatNeuDialog.h"
#include "BerDatDialog.h"
#include "BstAusDialog.h"
#include "BstSuchDialog.h"
#include "BstTeilDialog.h"
#include "CounterPrintDialogs.h"
#include "CalendarPrintDialogs.h"
#include "DialogDefaults.h"
#include "DokChkDialog.h"
#include "EdiKonDialog.h"
#include "EdiLagDialog.h"
#include "ErsUbDialog.h"
#include "ExcFilDialog.h"
#include "FeierTagDialog.h"
#include "FieldChecks.h"
#include "FmBldDialog.h"
#include "GenInfDialog.h"
#include "GraphZoomDialog.h"
#include "HelpDialog.h"
#include "HlpDialog.h"
#include "IcoAusDialog.h"
#include "KatFilDialog.h"
#include "KonAusDialog.h"
#include "KonTabDialog.h"
#include "KopAusDialog.h"
#include "LagBuchDialog.h"
#include "LagZuwDialog.h"
#include "LaoAusDialog.h"
#include "LaoReiDialog.h"
#include "LebenslaufreportDrucken.h"
#include "LogoDialog.h"
#include "MenLinkDialog.h"
#include "MessageRecorder.h"
#include "ModuleSite.h"
#include "NumberChecks.h"
#include "PassWortDialog.h"
#include "PrintForms.h"
#include "PrinterAgrDialog.h"
#include "PrinterAgrRevDialog.h"
#include "PrinterAgrUbDialog.h"
#include "PrinterArtDialog.h"
#include "PrinterArtLstDialog.h"
#include "PrinterBstDialog.h"
#include "PrinterDefDialog.h"
#include "PrinterFBstDialog.h"
#include "PrinterKonDialog.h"
#include "PrinterKstDialog.h"
#include "PrinterLagDialog.h"
#include "PrinterLifDialog.h"
#include "PrinterMabDialog.h"
#include "PrinterRslDialog.h"
#include "PrinterSegDialog.h"
#include "PrinterTstDialog.h"
#include "PrinterWalDialog.h"
#include "PrinterWdoDialog.h"
#include "PrnPrevDialog.h"
#include "ReadingRounds.h"
#include "ResFabDialog.h"
#include "RndDatDialog.h"
#include "SatDatDialog.h"
#include "TedCopDialog.h"
#include "TestMain.h"
#include "TreePrintDialogs.h"
#include "VexaSysDaten.h"
#include "WaaSavDialog.h"
#include "WalAnzDialog.h"
#include "WalColDialog.h"
#include "WalEdiDialog.h"
#include "WalEdsDialog.h"
#include "WalFLstDialog.h"
#include "WalGenDialog.h"
#include "WalInfDialog.h"
#include "WalMsfDialog.h"
#include "WalRslDialog.h"
#include "WalSuchDialog.h"
#include "WatDatDialog.h"
#include "WatReiDialog.h"
#include "WatUbgDialog.h"
#include "WavAusDialog.h"
#include "WplTabDialog.h"
#include "WprDatDialog.h"
#include "ZhdDatDialog.h"
#include "ZwlExpDialog.h"
#include "ZwlInfDialog.h"
#include "ZwndatDialog.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <limits>

namespace {

// The data modules on a private database, with what the dialogs read while they open.
class Site : public ModuleSite
{
public:
    // The members below are constructed before this body runs, so db() is already used for rounds
    // when openModules() is called. A member that needs the opened modules can't be set up by a
    // default initialiser here.
    Site() { openModules(); }
    PrintForms printForms;
    ScratchTree tree;
    // Destroyed before the ModuleSite base, as members are, so the base it was built on through
    // db() is still there when it goes.
    ReadingRounds rounds{db()};
    ProfileFile profile{QStringLiteral("Dialogtest.Ini")};
};

using Factory = std::function<QDialog *(Site &)>;

// Searches the whole widget tree below the dialog, but keeps a button only if the dialog is its
// own window, so buttons of a second window parented to it are left out. isHidden() is true only
// for a button hidden itself: one on a tab page that isn't in front still counts, where
// isVisible() would drop it.
QList<QPushButton *> buttonsOf(QDialog &dialog)
{
    QList<QPushButton *> own;
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->window() == &dialog && !b->isHidden())
            own << b;
    return own;
}

// A one-line field the user types into: not read-only, not part of a list box.
QLineEdit *firstField(QDialog &dialog)
{
    // isVisible() needs every ancestor to be shown, so this finds nothing until the dialog has
    // been shown. The order is that of the object tree, not the tab order. The edit inside an
    // editable combo box has the box as its parent and is passed over; the edit inside a spin box
    // is not.
    for (QLineEdit *e : dialog.findChildren<QLineEdit *>())
        if (e->window() == &dialog && e->isVisible() && e->isEnabled() && !e->isReadOnly()
            && !qobject_cast<QComboBox *>(e->parentWidget()))
            return e;
    // No such field is a valid result, and the caller ends its test early on it.
    return nullptr;
}

} // namespace

// Lets a std::function travel through the test table, which stores its values by metatype for
// addColumn and QFETCH. The macro has to stand at global scope, outside the unnamed namespace that
// holds the alias.
Q_DECLARE_METATYPE(Factory)

class TestDialogKeys : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: the slot ending in _data runs first, then the
    // test runs once for each row. Renaming one of the two without the other leaves the test
    // without rows, and QFETCH then finds no data.
    void returnSavesAndNeverCancels_data();
    void returnSavesAndNeverCancels();
    void focusedButtonTakesReturn();
    void fieldsFollowTheSharedRules_data();
    void fieldsFollowTheSharedRules();
    // Fills its rows from the shared table, so a dialog added there is also covered by this test.
    void numberFieldsRefuseWhatTheirRangeHolds_data() { returnSavesAndNeverCancels_data(); }
    void numberFieldsRefuseWhatTheirRangeHolds();
};

// Stores the recipe for each dialog, not the dialog itself. Nothing is built while the table is
// filled, and each test that runs a row gets its own instance on its own Site. A new dialog needs
// one add() line with a tag of its own, since the tag names the row in the results and in the
// number faults.
void TestDialogKeys::returnSavesAndNeverCancels_data()
{
    QTest::addColumn<Factory>("make");
    // Taking the argument as Factory converts each lambda to the exact type of the column.
    // Streaming the lambda itself into the row would be a type mismatch, as every lambda has its
    // own type.
    const auto add = [](const char *name, Factory make) { QTest::newRow(name) << make; };
    // Articles, stock and purchasing
    add("TAgrDetDlg", [](Site &s) { return new TAgrDetDlg(s.db()); });
    add("TArtAgrDlg", [](Site &) { return new TArtAgrDlg(0, {}); });
    add("TArtAusDlg", [](Site &) { return new TArtAusDlg; });
    add("TArtChkDlg", [](Site &) { return new TArtChkDlg(QString(), {}); });
    add("TArtExcelDlg", [](Site &) { return new TArtExcelDlg(0); });
    add("TArtIFiDlg", [](Site &s) { return new TArtIFiDlg(s.db()); });
    add("TArtInfFDlg", [](Site &s) { return new TArtInfFDlg(s.db()); });
    add("TArtPrnDlg", [](Site &s) { return new TArtPrnDlg(s.db()); });
    add("TBatNeuDlg", [](Site &s) {
        // The dialog receives the data set itself, so the set is opened and put into insert mode
        // before the constructor runs. The query binds 0 to Bat_BstId.
        s.art->IBQBat.open(QStringLiteral("select * from BatDaten where Bat_BstId = ?"), {0});
        s.art->IBQBat.insert();
        return new TBatNeuDlg(s.art->IBQBat, true);
    });
    add("TBstAusDlg", [](Site &) { return new TBstAusDlg; });
    add("TBstSuchDlg", [](Site &s) { return new TBstSuchDlg(s.db()); });
    add("TBstTeilDlg", [](Site &) { return new TBstTeilDlg; });
    add("TEdiLagDlg", [](Site &) { return new TEdiLagDlg; });
    add("TKopAusDlg", [](Site &s) { return new TKopAusDlg(s.db()); });
    add("TLagBuchDlg", [](Site &) { return new TLagBuchDlg; });
    add("TLagZuwDlg", [](Site &) { return new TLagZuwDlg({}); });
    add("TLaoAusDlg", [](Site &) { return new TLaoAusDlg; });
    add("TLaoReiDlg", [](Site &) { return new TLaoReiDlg(0, QString()); });
    add("TPrinterArtDlg", [](Site &s) { return new TPrinterArtDlg(s.db()); });
    add("TPrinterArtLstDlg", [](Site &) { return new TPrinterArtLstDlg; });
    add("TPrinterArtPrnDlg", [](Site &s) { return new TPrinterArtPrnDlg(s.db()); });
    add("TPrinterLagDlg", [](Site &s) { return new TPrinterLagDlg(s.db()); });
    add("TPrinterBstDlg", [](Site &s) { return new TPrinterBstDlg(s.db()); });
    add("TPrinterFBstDlg", [](Site &s) { return new TPrinterFBstDlg(s.db()); });
    // Contacts, staff and calendars
    add("TAbsEdiDlg", [](Site &s) {
        // Same order as for TBatNeuDlg: open, insert, then construct. Only IBQAbs is opened here;
        // IBQAbt is passed on as the Site holds it.
        s.mab->IBQAbs.open(QStringLiteral("select * from AbsDaten where Abs_Id = ?"), {0});
        s.mab->IBQAbs.insert();
        return new TAbsEdiDlg(s.mab->IBQAbs, s.mab->IBQAbt, true);
    });
    add("TEdiKonDlg", [](Site &s) { return new TEdiKonDlg(s.db()); });
    add("TFeierTagDlg", [](Site &s) { return new TFeierTagDlg(s.db()); });
    add("TKatFilDlg", [](Site &s) { return new TKatFilDlg(s.db()); });
    add("TKonAusDlg", [](Site &) { return new TKonAusDlg; });
    add("TPrinterKonDlg", [](Site &s) { return new TPrinterKonDlg(s.db()); });
    add("TPrinterMabDlg", [](Site &s) { return new TPrinterMabDlg(s.db()); });
    add("TPrinterFetDlg", [](Site &s) { return new TPrinterFetDlg(s.db()); });
    add("TResFabDlg", [](Site &s) { return new TResFabDlg(s.db()); });
    // Definitions
    add("TIcoAusDlg", [](Site &s) { return new TIcoAusDlg(s.db()); });
    add("TPrinterDefDlg", [](Site &s) { return new TPrinterDefDlg(s.db()); });
    add("TSatDatDlg", [](Site &s) { return new TSatDatDlg(s.db()); });
    add("TTedCopDlg", [](Site &s) { return new TTedCopDlg(s.db()); });
    add("TTedEdiDlg", [](Site &) { return new TTedEdiDlg; });
    // Maintenance and equipment documents
    add("TAgrPrnBestDlg", [](Site &s) { return new TAgrPrnBestDlg(s.db(), {}); });
    add("TAgrPrnSpezDlg", [](Site &s) { return new TAgrPrnSpezDlg(s.db(), 1); });
    add("TAgrRepLebDlg", [](Site &s) { return new TAgrRepLebDlg(s.db(), {}); });
    add("TAgrRevLebDlg", [](Site &s) { return new TAgrRevLebDlg(s.db(), {}); });
    add("TDokchkDlg", [](Site &) { return new TDokchkDlg; });
    add("TMenLinkDlg", [](Site &) { return new TMenLinkDlg; });
    add("TWprDatDlg", [](Site &) { return new TWprDatDlg; });
    add("TPrinterAgrDlg", [](Site &s) { return new TPrinterAgrDlg(s.db()); });
    add("TPrinterAgrRepDlg", [](Site &) { return new TPrinterAgrRepDlg; });
    add("TPrinterAgrRevDlg", [](Site &s) { return new TPrinterAgrRevDlg(s.db()); });
    // The tree belongs to the Site, as the profile passed to other rows does, so these dialogs too
    // must be gone before the Site is.
    add("TPrinterAgbDlg", [](Site &s) { return new TPrinterAgbDlg(s.db(), s.tree); });
    add("TPrinterAgwDlg", [](Site &s) { return new TPrinterAgwDlg(s.db(), s.tree); });
    add("TPrinterAgrBestDlg", [](Site &s) { return new TPrinterAgrBestDlg(s.db()); });
    add("TPrinterTstDlg", [](Site &s) { return new TPrinterTstDlg(s.db()); });
    add("TPrinterWdoDlg", [](Site &s) { return new TPrinterWdoDlg(s.db()); });
    // Equipment register and counters
    add("TAgrAusDlg", [](Site &s) { return new TAgrAusDlg(s.db(), -1, s.profile); });
    add("TAgrExcelDlg", [](Site &s) { return new TAgrExcelDlg(s.db(), 1); });
    add("TAgrExpDlg", [](Site &s) { return new TAgrExpDlg(s.db(), 1); });
    add("AgrFilDialog", [](Site &s) { return new AgrFilDialog(s.db(), {}); });
    add("TAgrRepZaeDlg", [](Site &s) { return new TAgrRepZaeDlg(s.db()); });
    add("TAgrTabDlg", [](Site &s) { return new TAgrTabDlg(s.profile); });
    add("AtpAusDialog", [](Site &s) { return new AtpAusDialog(s.db(), -1, s.profile); });
    add("TErsUbDlg", [](Site &s) {
        // The period is set after construction and before the test shows the dialog. Fixed dates,
        // 1 January to 31 December 2026, keep the row independent of the day it runs on.
        auto *d = new TErsUbDlg(s.db());
        d->StartDatum = QDate(2026, 1, 1);
        d->EndDatum = QDate(2026, 12, 31);
        return d;
    });
    add("TExcFilDlg", [](Site &s) { return new TExcFilDlg(s.db(), {}); });
    add("TRidAusDlg", [](Site &s) { return new TRidAusDlg(s.rounds, {}); });
    add("TZhdDatDlg", [](Site &s) { return new TZhdDatDlg(s.db()); });
    add("TZwlExpDlg", [](Site &s) { return new TZwlExpDlg(s.db(), {}, 0); });
    add("TZwlInfDlg", [](Site &s) { return new TZwlInfDlg(s.db(), {}, 0); });
    add("TZwndatDlg", [](Site &) { return new TZwndatDlg; });
    add("TPrinterZwDlg", [](Site &s) { return new TPrinterZwDlg(s.db(), {}); });
    add("TPrinterRndDlg", [](Site &s) { return new TPrinterRndDlg(s.db()); });
    add("TPrinterAgrUbDlg", [](Site &) { return new TPrinterAgrUbDlg; });
    add("TPrinterLifDlg", [](Site &) { return new TPrinterLifDlg; });
    // Maintenance tasks and work orders
    add("TAalEdiDlg", [](Site &) { return new TAalEdiDlg; });
    add("TBerDatDlg", [](Site &s) { return new TBerDatDlg(s.db()); });
    add("TGenInfDlg", [](Site &s) { return new TGenInfDlg(s.db()); });
    add("TGraphZoomDlg", [](Site &) { return new TGraphZoomDlg; });
    add("TWaaSavDlg", [](Site &) { return new TWaaSavDlg; });
    add("TWalAnzDlg", [](Site &s) { return new TWalAnzDlg(s.profile); });
    add("TWalColDlg", [](Site &s) { return new TWalColDlg(s.db()); });
    add("TWalEdiDlg", [](Site &) { return new TWalEdiDlg; });
    add("TWalEdsDlg", [](Site &) { return new TWalEdsDlg; });
    add("TWalFLstDlg", [](Site &) { return new TWalFLstDlg; });
    add("TWalGenDlg", [](Site &s) { return new TWalGenDlg(*s.dm); });
    add("TWalInfDlg", [](Site &s) { return new TWalInfDlg(s.db()); });
    add("TWalMsfDlg", [](Site &) { return new TWalMsfDlg; });
    add("TWalRslDlg", [](Site &s) { return new TWalRslDlg(s.db()); });
    add("TWalSuchDlg", [](Site &s) { return new TWalSuchDlg(s.db()); });
    add("TWatDatDlg", [](Site &) { return new TWatDatDlg; });
    add("TWatReiDlg", [](Site &s) { return new TWatReiDlg(s.db()); });
    add("TWatUbgDlg", [](Site &s) { return new TWatUbgDlg(s.db()); });
    add("TWavAusDlg", [](Site &s) { return new TWavAusDlg(s.db()); });
    add("TWplTabDlg", [](Site &s) { return new TWplTabDlg(s.db()); });
    add("TPrinterKstDlg", [](Site &) { return new TPrinterKstDlg; });
    add("TPrinterRslDlg", [](Site &) { return new TPrinterRslDlg; });
    add("TPrinterWalDlg", [](Site &s) { return new TPrinterWalDlg(s.db()); });
    // Shell and printing
    add("THelpForm question", [](Site &) {
        // Message and buttons are set first, then InitForm() is called, and the box is returned
        // ready to show. This row and the next use the same class with different button sets, so
        // they need different tags.
        auto *box = new THelpForm;
        box->Msg = QStringLiteral("Sollen die Aenderungen gespeichert werden ?");
        box->Buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel;
        box->InitForm();
        return box;
    });
    add("THelpForm notice", [](Site &) {
        auto *box = new THelpForm;
        box->Msg = QStringLiteral("Hinweis");
        box->Buttons = MsgButton::Ok | MsgButton::Cancel;
        box->InitForm();
        return box;
    });
    add("THelpDlg", [](Site &) { return new THelpDlg; });
    add("TKonTabDlg", [](Site &s) { return new TKonTabDlg(s.db()); });
    add("TPassWortDlg", [](Site &s) { return new TPassWortDlg(s.db()); });
    add("TPrinterSegDlg", [](Site &s) { return new TPrinterSegDlg(s.db()); });
    add("TVexaSysDlg", [](Site &s) { return new TVexaSysDlg(*s.dm, s.mab->IBQAbt); });
    add("TLogoDlg", [](Site &) { return new TLogoDlg; });
    add("TPrnPrevDlg", [](Site &) { return new TPrnPrevDlg; });
}

// Every dialog of the program, opened: no cancel or abort button is the default or becomes
// it when focused, and Return in a one-line field presses the save or OK button where the
// dialog has one.
void TestDialogKeys::returnSavesAndNeverCancels()
{
    QFETCH(Factory, make);
    // Declared before the dialog so that it is destroyed after it: locals go in reverse order, and
    // the dialog may still use the database or a data set while it closes.
    Site site;
    std::unique_ptr<QDialog> dialog(make(site));
    // show() returns at once, where exec() would hold the test in the dialog's own event loop.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QPushButton *save = nullptr;
    for (QPushButton *b : buttonsOf(*dialog)) {
        // The role is worked out by the shared dialogButtonRole(), so these checks follow the same
        // classification for every dialog.
        const DialogButtonRole role = dialogButtonRole(b);
        if (role == DialogButtonRole::Cancel) {
            // Both flags are needed. isDefault() tells which button Return presses now, while
            // autoDefault(), which Qt switches on for push buttons in a QDialog, lets a button
            // take over as default once it has the focus.
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->text()));
        } else if (role == DialogButtonRole::Save && !save) {
            // With several save buttons the first in the object tree is kept, and the checks below
            // apply to that one.
            save = b;
        }
    }
    // From here on the test needs both a save button and a field to type into. A dialog lacking
    // either has been checked for its cancel buttons only and passes.
    QLineEdit *field = firstField(*dialog);
    if (!save || !field)
        return;
    QVERIFY2(save->isDefault(), qPrintable(save->text()));
    // What the button does is the dialog's own test; here only that Return reaches it.
    QObject::disconnect(save, &QAbstractButton::clicked, nullptr, nullptr);
    // Some save buttons stay disabled until something is entered, so one character is typed to
    // enable them. If the button is still disabled after that, Return can't press it, and the test
    // ends with the default button checked.
    if (!save->isEnabled())
        QTest::keyClicks(field, "1");
    if (!save->isEnabled())
        return;
    // Must come after the disconnect above, which cuts every receiver of clicked and would cut the
    // spy as well.
    QSignalSpy pressed(save, &QAbstractButton::clicked);
    // With the focus on an auto-default button, that button would take Return. In the field, the
    // key is passed on by the line edit to the dialog, which clicks its default button.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    // Exactly one click is expected: 0 means something swallowed the key on its way, 2 that it
    // reached the button by two routes.
    QCOMPARE(pressed.count(), 1);
}

// Every field and list cell of every dialog that the user types into, found by its type:
// values past any range, a negative value and a text that is no number are refused at the
// field with the German range message naming it, once, whether it is left by Tab, a click
// elsewhere or Return, and the field keeps the focus and the text; a value of its range is
// taken as typed. A field that takes no number shows what was typed.
void TestDialogKeys::numberFieldsRefuseWhatTheirRangeHolds()
{
    QFETCH(Factory, make);
    Site site;
    std::unique_ptr<QDialog> dialog(make(site));
    dialog->show();
    dialog->activateWindow();
    // Waits for the window to be active, not just exposed as in the other tests, because focus
    // changes are only delivered to fields of the active window.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // The row's tag, such as "TBstAusDlg", labels the faults, so a message can be traced back to
    // its dialog.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Entry fields and list cells are examined separately and their faults joined, so one run
    // reports them together, one to a line, instead of stopping at the first.
    const QStringList faults = NumberChecks::entryFaults(dialog.get(), name) + NumberChecks::cellFaults(dialog.get(), name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// A user who tabbed to a button and presses Return means that button, cancel included.
void TestDialogKeys::focusedButtonTakesReturn()
{
    // Needs no Site, since this dialog is constructed without a database.
    TWatDatDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Text is entered first, so the dialog holds unsaved input when Return is pressed on the
    // cancel button.
    QTest::keyClicks(dialog.Edit1, "Filter");
    dialog.BtnAbbrechen->setFocus();
    QTest::keyClick(dialog.BtnAbbrechen, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Rejected is 0, which is also the result of a dialog that hasn't ended yet. Only together
    // with the dialog being gone from the screen does the result show that it was cancelled.
    QVERIFY(!dialog.isVisible());
}

void TestDialogKeys::fieldsFollowTheSharedRules_data()
{
    returnSavesAndNeverCancels_data();
}

// Every dialog of the program, opened: the widget that takes the keys is chosen before the
// dialog shows and keeps them; no number is shown with a full stop as decimal separator
// (the counter reading dialog's own format aside); every field that shows a value selects
// it when entered by a click, Tab or a shortcut; every date field takes a whole typed date
// wherever the cursor stands, and every time field a whole typed time.
void TestDialogKeys::fieldsFollowTheSharedRules()
{
    QFETCH(Factory, make);
    Site site;
    std::unique_ptr<QDialog> dialog(make(site));
    struct FocusAtShow : QObject
    {
        // A QPointer turns null if the widget is deleted while the dialog settles, so the later
        // comparison never works with a dangling pointer.
        QPointer<QWidget> focus;
        bool shown = false;
        // Only watches: it returns false on every path, so the dialog still receives each event.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Delivered once the dialog has handled its show event and the window system
            // was asked to show it, before any key could reach it.
            if (event->type() == QEvent::ShowToParent && !shown) {
                // Only the first showing counts; a later hide and show leaves the recorded widget
                // alone.
                shown = true;
                // The cast holds because the filter is installed on the dialog alone.
                // focusWidget() gives the widget chosen within the window even when the window
                // isn't active, so the result doesn't depend on activation.
                focus = static_cast<QWidget *>(watched)->focusWidget();
            }
            return false;
        }
    } atShow;
    // Has to be in place before show(), which sends the awaited event before it returns.
    dialog->installEventFilter(&atShow);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Leaves time for queued calls and short timers that might still move the focus. A focus set
    // that way differs from the one recorded and is caught below.
    QTest::qWait(150);
    dialog->removeEventFilter(&atShow);
    // Without this check, a missed event would look the same as a dialog that showed with no focus
    // widget.
    QVERIFY(atShow.shown);
    // A message box or other modal dialog opened on top takes over the input, so the checks below
    // would not be about this dialog. The dialog being modal itself is no reason to skip.
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != dialog.get())
        QSKIP("the dialog opened another at once");
    QWidget *settled = dialog->focusWidget();
    // Covers nothing at show but a widget afterwards. The next check covers the other changes,
    // from one widget to another or from a widget to none. A dialog with no focus widget at either
    // moment passes both.
    QVERIFY2(atShow.focus || !settled, qPrintable("chosen only after showing: " + FieldChecks::nameOf(settled)));
    QVERIFY2(atShow.focus == settled,
             qPrintable(FieldChecks::nameOf(atShow.focus) + " at show, then " + FieldChecks::nameOf(settled)));

    // This is the dialog with the reading format of its own; it skips the separator check only and
    // goes through the rest like the others.
    if (!qobject_cast<TZwndatDlg *>(dialog.get())) {
        const QStringList english = FieldChecks::englishNumbers(dialog.get());
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
    }
    // Handles events still queued, posted layout requests among them, before the next two checks
    // look at the dialog. These also come before the loops below, which enter the fields and type
    // into them.
    QCoreApplication::processEvents();
    const QStringList cut = FieldChecks::cutNamesAndValues(dialog.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    const QStringList ends = FieldChecks::fieldsNotShowingTheirStart(dialog.get());
    QVERIFY2(ends.isEmpty(), qPrintable(ends.join(u'\n')));

    // Each prefilled field is entered in each of the three ways, so 4 fields make 12 checks. The
    // message gives the way as the number of its Entry value.
    for (QWidget *field : FieldChecks::prefilledFields(dialog.get()))
        for (auto entry : {FieldChecks::Entry::Click, FieldChecks::Entry::Tab, FieldChecks::Entry::Shortcut})
            QVERIFY2(FieldChecks::selectsOnEntry(field, entry),
                     qPrintable(FieldChecks::nameOf(field) + " entered by " + QString::number(int(entry))));
    // Hidden date edits and those the two shared predicates turn down are left out. Each remaining
    // one is tried twice, with and without its text selected first, so 2 fields make 4 checks.
    for (QDateEdit *date : dialog->findChildren<QDateEdit *>())
        if (date->isVisible() && isDateField(date) && takesFieldEntryRules(date))
            for (bool selectAllFirst : {false, true})
                QVERIFY2(FieldChecks::takesTypedDate(date, selectAllFirst), qPrintable(FieldChecks::nameOf(date)));
    // Time faults are labelled with the window title, unlike the number faults, which carry the
    // row's tag.
    const QStringList times = NumberChecks::timeFaults(dialog.get(), dialog->windowTitle());
    QVERIFY2(times.isEmpty(), qPrintable(times.join(u'\n')));
}

// The test class is defined in this source file, so the moc output is included below it, where the
// full class is known.
VEXA_TEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
