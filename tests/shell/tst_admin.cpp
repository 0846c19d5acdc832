/*
 * Exercises the administration windows of the shell (system settings, users and user groups, login
 * and their printouts) by clicking and typing into the real dialogs, then reading back the
 * database rows, the globals and the recorded messages. A test starts with an AdminFixture, which
 * supplies the database and points the program's globals at it; dialogs are declared after it, so
 * they are gone before the globals are reset. Globals such as AktModul, AktBenId and MenTab are
 * read by the windows, so a test sets them before it opens one. Questions of the program are
 * answered by the recorder, and expected texts come from the program's own message functions.
 * Helpers in the unnamed namespaces do the clicking, and the macro at the end names the test
 * classes to run.
 */
#include "AllRights.h"
#include "DBVexaProf.h"
#include "DmMabDb.h"
#include "LoginCheck.h"
#include "LogoDialog.h"
#include "MainVexaProf.h"
#include "MessBenText.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleRegistry.h"
#include "NavigationBar.h"
#include "NavigationItems.h"
#include "PassWortDialog.h"
#include "PasswordHash.h"
#include "PrinterSegDialog.h"
#include "PrintForms.h"
#include "PrinterSystem.h"
#include "PrintForms.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "SegDatDialog.h"
#include "SegDrucken.h"
#include "ShellModules.h"
#include "SiteLogin.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "VexaSysDaten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <limits>

namespace {

// A private database with the main and the staff data module on it, the globals the
// windows read set for an administrator with every right, and a recorder in place of the
// message box; the globals are put back afterwards.
class AdminFixture
{
public:
    // The old globals are copied in the initializer list, so they are saved before the body
    // overwrites them.
    AdminFixture()
        : dm(std::make_unique<TDM1>(testDb.settings())), mab(dm->db()), m_autoSichern(AutoSichern),
          m_msrAusBaum(MsrAusBaum), m_loginModus(LoginModus), m_dokPfad(DokPfad), m_appData(PfadAppData),
          m_pfadDB(PfadDB)
    {
        // These two globals point at members of this fixture, so a window that uses them must be
        // closed and destroyed before the fixture goes.
        DM1 = dm.get();
        DBMab = &mab;
        AutoSichern = false;
        LoginModus = true;
        // No user or group in these tests has the id -1, so nobody counts as logged in. A test
        // that needs a logged-in user sets the ids itself after building the fixture and before
        // opening the window.
        AktBenId = AktSegId = -1;
        // Settings files and database path lead into the temporary folder, so a run leaves nothing
        // in the real user's folders; the print dialog test looks for its USER/SegDrucken.cfg
        // here.
        PfadAppData = m_folder.path();
        PfadDB = m_folder.path();
    }
    ~AdminFixture()
    {
        // This body runs before the members are destroyed, so the global pointers are cleared
        // while their targets still exist.
        DM1 = nullptr;
        DBMab = nullptr;
        AutoSichern = m_autoSichern;
        // The constructor leaves MsrAusBaum and DokPfad as they are, but saving the system
        // settings changes both, so they have to be put back too.
        MsrAusBaum = m_msrAusBaum;
        LoginModus = m_loginModus;
        DokPfad = m_dokPfad;
        PfadAppData = m_appData;
        PfadDB = m_pfadDB;
        AktBenId = AktSegId = -1;
    }
    // The globals hold the addresses of this object's members, and the destructor resets them; a
    // second copy would reset them while the first is still in use.
    AdminFixture(const AdminFixture &) = delete;
    AdminFixture &operator=(const AdminFixture &) = delete;

    Db &db() { return dm->db(); }
    QString folder() const { return m_folder.path(); }

    // Groups 2 "Technik" (may edit module 11, read module 12) and 3 "Verwaltung" (reads
    // everything); users "meier" and "huber" in "Technik", "huber" with his login name as
    // password; both passwords stored as hashes.
    void addGroupsAndUsers()
    {
        // A set right may be stored as 'T' or as 'Y', and the two spellings here make the tests
        // read both. The right columns not named stay null, which rightsTicksStoreTrueAndFalse
        // relies on when it checks module 25.
        db().exec("insert into SegDaten (Seg_Id, Seg_Name, SEG_MB11, SEG_MR12) values (2, 'Technik', 'T', 'Y')");
        db().exec("insert into SegDaten (Seg_Id, Seg_Name) values (3, 'Verwaltung')");
        // A column name cannot be passed as a query parameter, so the module number is put into
        // the text: SEG_MR1, SEG_MR2 and so on up to ModuleCount.
        for (int n = 1; n <= ModuleCount; ++n)
            db().exec(QString("update SegDaten set SEG_MR%1 = 'Y' where Seg_Id = 3").arg(n));
        // Group and user ids start at 2 because the database already holds the built-in group and
        // user with id 1. Tests that add more rows use ids from 4 upwards.
        db().exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) "
                  "values (2, 'meier', ?, 2, '042')",
                  {PasswordHash::hash("Geheim")});
        db().exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) "
                  "values (3, 'huber', ?, 2, '043')",
                  {PasswordHash::hash("huber")});
    }

    QString sys(int id)
    {
        // A null value is turned into an empty text, so a comparison with an empty string does not
        // tell the two apart.
        return db().value("select coalesce(Sys_ParWert, '') from SysDaten where Sys_Id = ?", {id}).toString();
    }

    // The transaction that wrote each row's current version: unchanged rows keep theirs.
    QHash<int, qint64> versions(const QString &table, const QString &key)
    {
        // Firebird gives a row a new version even when an update stores the same values, so
        // comparing two of these maps finds needless writes that a comparison of the values would
        // miss. An added or deleted row shows as an extra or missing key.
        QHash<int, qint64> result;
        for (const DbRow &r : db().rows("select " + key + ", rdb$record_version from " + table))
            result.insert(r.at(0).toInt(), r.at(1).toLongLong());
        return result;
    }

    // The members are built in this order and destroyed in reverse: dm needs the settings of
    // testDb, and mab needs the database of dm. Reordering them would hand over objects that do
    // not exist yet.
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    TDBMab mab;
    MessageRecorder messages;

private:
    QTemporaryDir m_folder;
    AllRights m_rights;
    bool m_autoSichern, m_msrAusBaum, m_loginModus;
    QString m_dokPfad, m_appData, m_pfadDB;
};

// The old text is removed by the program and the new one arrives as key presses. With an empty
// text no key is sent at all and the field is merely cleared, which is how the "empty" row of
// days_data works.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Sends the bare focus-out event, so the field's leaving code runs although the focus itself stays
// where it was. The window therefore need not be the active one, unlike with a real Tab key.
void leave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
}

// A click on a node of the tree, as the user makes it; the tree opens the node's branch first.
void clickNode(TSegDatDlg &dlg, QTreeWidgetItem *node)
{
    // A failed check in a helper like this one returns from the helper, not from the test that
    // called it; the test is marked as failed but runs on.
    QVERIFY(node);
    // The click goes to a position, so the node must be scrolled into view before its rectangle is
    // asked for.
    dlg.TV1->scrollToItem(node);
    QTest::mouseClick(dlg.TV1->viewport(), Qt::LeftButton, {}, dlg.TV1->visualItemRect(node).center());
    QCOMPARE(dlg.TV1->currentItem(), node);
}

// Clicks into the field, selects what it holds and types over it.
void typeOver(QLineEdit *edit, const QString &text)
{
    // Unlike typeInto, the old text is replaced by the first key pressed, as for a real user. An
    // empty text would press no key and leave the old content selected but unchanged.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

std::unique_ptr<TVexaSysDlg> openSettings(AdminFixture &f)
{
    // The same module number that LadeForm(5) uses for this dialog; it is set by hand because the
    // dialog is built here without the main window.
    AktModul = 5;
    auto dlg = std::make_unique<TVexaSysDlg>(*f.dm, f.mab.IBQAbt);
    // Shown without a modal loop, so the test keeps control, clicks the buttons itself and reads
    // result() afterwards.
    dlg->show();
    return dlg;
}

// Pages are found by their visible caption. An unknown caption leaves the current page in front
// without a failure, and fields on another page stay hidden and cannot take the focus.
void showPage(TVexaSysDlg &dlg, const QString &tab)
{
    for (int i = 0; i < dlg.PC1->count(); ++i)
        if (dlg.PC1->tabText(i) == tab)
            dlg.PC1->setCurrentIndex(i);
}

} // namespace

// ---- system settings ---------------------------------------------------------------------

class TestVexaSys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensOnFirmaWithStoredValues();
    void savingWithoutChangesWritesNothing();
    void cancelWritesNothing();
    void days_data();
    void days();
    void choices_data();
    void choices();
    void composedMsrClearsItsMarker_data();
    void composedMsrClearsItsMarker();
    void colourAloneStoresTheKind();
    void foldersAndLogo();
    void opensCentredFromTheNavigation();
};

// Qt Test runs this before each test function and each data row. It also drops the choosers of the
// test before, one of which refers to a local variable of foldersAndLogo that no longer exists by
// then.
void TestVexaSys::init()
{
    // An invalid colour and a null string are what Qt's own dialogs return when the user cancels,
    // so a test that sets no chooser behaves as if the selection had been cancelled.
    TVexaSysDlg::setColourChooser([](QWidget *, const QColor &) { return QColor(); });
    TVexaSysDlg::setFolderChooser([](QWidget *, const QString &) { return QString(); });
    TVexaSysDlg::setLogoChooser([](QWidget *, const QString &) { return QString(); });
}

void TestVexaSys::opensOnFirmaWithStoredValues()
{
    AdminFixture f;
    // The four statements set up one case each: a plain text, a ticked box, an empty value that
    // must show its default, and a parameter whose row is missing altogether.
    f.db().exec("update SysDaten set Sys_ParWert = 'Klinikum' where Sys_Id = 10");
    f.db().exec("update SysDaten set Sys_ParWert = '1' where Sys_Id = 102");
    f.db().exec("update SysDaten set Sys_ParWert = '' where Sys_Id = 57");
    f.db().exec("delete from SysDaten where Sys_Id = 19");
    auto dlg = openSettings(f);

    QCOMPARE(dlg->PC1->tabText(dlg->PC1->currentIndex()), QString("Firma"));
    // Asks the dialog which child would have the focus, which works even while the window is not
    // active; hasFocus() would need an active window.
    QCOMPARE(dlg->focusWidget(), dlg->edit(10));
    QCOMPARE(dlg->edit(10)->text(), QString("Klinikum"));
    QVERIFY(dlg->check(102)->isChecked());
    // Parameter 57 was emptied above and falls back to 18:00.
    QCOMPARE(dlg->choice(57)->currentText(), QString("18:00 Uhr"));
    QCOMPARE(dlg->choice(56)->currentText(), QString("06:00 Uhr"));
    // Without a row in SysDaten there is nothing to store into, so the field of parameter 19 must
    // be disabled.
    QVERIFY(!dlg->edit(19)->isEnabled());
    QCOMPARE(dlg->absenceName(14)->text(), QString("Störung"));
    QVERIFY(dlg->absenceName(5)->isReadOnly());
    QCOMPARE(dlg->LogoPreview->text(), QString("kein Logo geladen"));
}

void TestVexaSys::savingWithoutChangesWritesNothing()
{
    AdminFixture f;
    // A database that has been saved once: the check box parameters hold 1 or 0.
    f.db().exec("update SysDaten set Sys_ParWert = '0' where Sys_Id = 103");
    // Taken after the update above, because that update itself gives row 103 a new version.
    const auto sys = f.versions("SysDaten", "Sys_Id");
    const auto abt = f.versions("AbtDaten", "Abt_Id");
    auto dlg = openSettings(f);

    QTest::mouseClick(dlg->Btnuebernehmen, Qt::LeftButton);

    // The dialog must close as accepted although it had nothing to write: no changes is not an
    // error and calls for no message.
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(f.versions("SysDaten", "Sys_Id"), sys);
    QCOMPARE(f.versions("AbtDaten", "Abt_Id"), abt);
    QVERIFY(f.messages.messages.isEmpty());
}

void TestVexaSys::cancelWritesNothing()
{
    AdminFixture f;
    const auto sys = f.versions("SysDaten", "Sys_Id");
    auto dlg = openSettings(f);
    // One text field and one list are changed, so both kinds of control are shown to be dropped on
    // cancel.
    typeInto(dlg->edit(10), "Neue Firma");
    dlg->choice(40)->setCurrentIndex(1);

    QTest::mouseClick(dlg->BtnAbbrechen, Qt::LeftButton);

    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QCOMPARE(f.versions("SysDaten", "Sys_Id"), sys);
}

// An emptied field means the default; a value that is present is stored as typed, or refused
// at the field with nothing stored, however the dialog is left.
void TestVexaSys::days_data()
{
    // The column "stored" is what SysDaten must hold afterwards; for refused input it is the 14
    // that days() puts there first. The column "refusedValue" is the number handed to the range
    // check, and the accepted rows pass 1, for which that check has no objection.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("refusedValue");
    // Text that is no number has no value to report, so the refusal is asked for with NaN.
    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("zero") << "0" << "14" << 0.0;
    QTest::newRow("not a number") << "abc" << "14" << none;
    QTest::newRow("negative") << "-3" << "14" << -3.0;
    // Larger than a 32-bit integer can hold (2147483647), so the value must be refused and not
    // wrap round to some other number.
    QTest::newRow("past any day") << "3000000000" << "14" << 3e9;
    // The comma is the decimal sign: "1,5" is read as 1.5 and refused because a whole number of
    // days is wanted.
    QTest::newRow("a part of a day") << "1,5" << "14" << 1.5;
    QTest::newRow("empty") << "" << "" << 1.0;
    QTest::newRow("a week") << "7" << "7" << 1.0;
    QTest::newRow("blanks around") << " 21 " << "21" << 1.0;
    // The point groups thousands: "1.000" means one thousand and is stored as 1000, not as 1.
    QTest::newRow("grouped") << "1.000" << "1000" << 1.0;
}

void TestVexaSys::days()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(double, refusedValue);
    AdminFixture f;
    // The expected text comes from the range class itself, so rewording the message does not break
    // the test. An empty text means the value is acceptable, and the checks below branch on that.
    const QString refusal = ValueRanges::ausfuehrungsTage().refusal(refusedValue);
    // Written once, before the loop. For an accepted value the second and third pass therefore
    // start from what the first has stored, while for a refused one the 14 has to survive all
    // three passes.
    f.db().exec("update SysDaten set Sys_ParWert = '14' where Sys_Id = 48");
    for (const auto &leaveBy : {"button", "Return", "Tab"}) {
        auto dlg = openSettings(f);
        dlg->activateWindow();
        // Real key presses and the hasFocus() check below need the window to be active, so the
        // test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        showPage(*dlg, QStringLiteral("Wartungen"));
        // A fresh recorder for each pass, so the list of messages starts empty and a refusal has
        // to appear exactly once per pass.
        MessageRecorder messages;
        dlg->edit(48)->setFocus();
        typeInto(dlg->edit(48), typed);
        if (leaveBy == QLatin1String("button"))
            QTest::mouseClick(dlg->Btnuebernehmen, Qt::LeftButton);
        else
            QTest::keyClick(dlg->edit(48), leaveBy == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Return);
        // Tab merely leaves the field. A bad value is refused at that moment, but a good one is
        // not saved yet, so the button has to be pressed as well.
        if (leaveBy == QLatin1String("Tab") && refusal.isEmpty())
            QTest::mouseClick(dlg->Btnuebernehmen, Qt::LeftButton);

        QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // Rejected is also the result of a dialog that has not been closed, so in the refused case
        // this says that the dialog was not accepted.
        QCOMPARE(dlg->result(), int(refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        // The field keeps what was typed, blanks included: " 21 " stays in the field while "21"
        // goes to the database.
        QCOMPARE(dlg->edit(48)->text(), typed);
        QCOMPARE(f.sys(48), stored);
        // After a save the data module has to hand out the new value as well, not just the table;
        // after a refusal the cursor has to be back in the field to be corrected.
        if (refusal.isEmpty())
            QCOMPARE(f.dm->sysWert(48), stored);
        else
            QVERIFY(dlg->edit(48)->hasFocus());
    }
}

// Each row gives a stored value, the entry the list shows for it and what a save without any
// change by the user writes back. Values the list does not know are replaced by a valid one:
// parameter 105 with "2" shows "alphabetisch" and is saved as "0".
void TestVexaSys::choices_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("saved");
    QTest::newRow("tree order 2") << 105 << "2" << "alphabetisch" << "0";
    QTest::newRow("tree order fixed") << 105 << "1" << "fix" << "1";
    QTest::newRow("remote not a number") << 106 << "x" << "Nein" << "0";
    QTest::newRow("interval empty") << 40 << "" << "statisch" << "0";
    QTest::newRow("interval dynamic") << 40 << "1" << "dynamisch" << "1";
    // For the two hour lists, 56 and 57, the hour itself is stored and not the position in the
    // list: an empty value shows 06:00 and is saved as 6.
    QTest::newRow("day begins empty") << 56 << "" << "06:00 Uhr" << "6";
    QTest::newRow("day ends at 17") << 57 << "17" << "17:00 Uhr" << "17";
    // A position beyond the end of the list falls back to the first entry and is corrected to 0 by
    // the save.
    QTest::newRow("logo position out of range") << 91 << "5" << "Oben Links" << "0";
}

void TestVexaSys::choices()
{
    QFETCH(int, id);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, saved);
    AdminFixture f;
    f.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {stored, id});
    auto dlg = openSettings(f);

    QCOMPARE(dlg->choice(id)->currentText(), shown);
    QTest::mouseClick(dlg->Btnuebernehmen, Qt::LeftButton);

    QCOMPARE(f.sys(id), saved);
}

// The marker is the text in Sys_ParBezeichnung of parameter 103. It has to go when the box changes
// in either direction and to stay when the box is saved as it was.
void TestVexaSys::composedMsrClearsItsMarker_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("click");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("markerKept");
    QTest::newRow("switched on") << "0" << true << "1" << false;
    QTest::newRow("switched off") << "1" << true << "0" << false;
    QTest::newRow("left on") << "1" << false << "1" << true;
}

void TestVexaSys::composedMsrClearsItsMarker()
{
    QFETCH(QString, stored);
    QFETCH(bool, click);
    QFETCH(QString, saved);
    QFETCH(bool, markerKept);
    AdminFixture f;
    f.db().exec("update SysDaten set Sys_ParWert = ?, Sys_ParBezeichnung = '01.03.2024' where Sys_Id = 103", {stored});
    // The global starts out in step with the stored value, as in a running program, so the
    // comparison at the end shows whether the save has carried the change over.
    MsrAusBaum = stored == "1";
    auto dlg = openSettings(f);

    showPage(*dlg, "Artikel/Aggr.");
    if (click)
        dlg->check(103)->click();
    QTest::mouseClick(dlg->Btnuebernehmen, Qt::LeftButton);

    QCOMPARE(f.sys(103), saved);
    // A removed marker is null and not an empty text, so the check asks for null.
    QCOMPARE(f.db().value("select Sys_ParBezeichnung from SysDaten where Sys_Id = 103").isNull(), !markerKept);
    QCOMPARE(MsrAusBaum, saved == "1");
}

void TestVexaSys::colourAloneStoresTheKind()
{
    AdminFixture f;
    f.db().exec("update SysDaten set Sys_ParWert = '0' where Sys_Id = 103");
    const auto before = f.versions("AbtDaten", "Abt_Id");
    // Takes the place of the cancelling chooser from init(); the click on the colour button below
    // gets pure red without a dialog opening.
    TVexaSysDlg::setColourChooser([](QWidget *, const QColor &) { return QColor(255, 0, 0); });
    auto dlg = openSettings(f);

    showPage(*dlg, "Absenzen");
    dlg->absenceColour(14)->click();
    QTest::mouseClick(dlg->Btnuebernehmen, Qt::LeftButton);

    const auto row = f.db().row("select Abt_Name, Abt_Farbe from AbtDaten where Abt_Id = 14");
    // Changing the colour alone must store the kind together with its unchanged name, so the name
    // may not be lost or emptied.
    QCOMPARE(row->value("Abt_Name").toString(), QString("Störung"));
    // The red part sits in the lowest byte: 255 + 0 * 256 + 0 * 65536 = 255. With red in the
    // highest byte the number would be 16711680.
    QCOMPARE(row->value("Abt_Farbe").toInt(), 255); // red in the system's colour values
    auto after = f.versions("AbtDaten", "Abt_Id");
    // take() returns the version of row 14 and removes it from the map. With the same row removed
    // from the earlier map, the two must be equal, so no other kind was written.
    QVERIFY(after.take(14) != before.value(14));
    auto others = before;
    others.remove(14);
    QCOMPARE(after, others);
}

void TestVexaSys::foldersAndLogo()
{
    AdminFixture f;
    f.db().exec("update SysDaten set Sys_ParWert = '/alt/dokumente' where Sys_Id = 1");
    const QString logo = f.folder() + "/logo.png";
    // Four times as wide as it is high, so the width is what limits the scaled preview; the check
    // below compares the width of the pixmap with that of the label.
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(logo));
    // The new folder is returned just when the dialog passes the stored folder as the starting
    // point, so the test also shows that the current field content reaches the chooser.
    TVexaSysDlg::setFolderChooser([&](QWidget *, const QString &current) {
        return current == "/alt/dokumente" ? QString("/neu/dokumente") : QString();
    });
    TVexaSysDlg::setLogoChooser([&](QWidget *, const QString &) { return logo; });
    auto dlg = openSettings(f);

    QVERIFY(dlg->edit(1)->isReadOnly());
    QMenu *menu = dlg->popupMenu(2);
    QCOMPARE(menu->actions().size(), 1); // nothing to delete in an empty field
    QCOMPARE(menu->actions()[0]->text(), QString("Feld frei editieren"));
    // The folder fields are read-only by default, and this menu entry unlocks the one it was
    // opened on.
    menu->actions()[0]->trigger();
    QVERIFY(!dlg->edit(2)->isReadOnly());
    dlg->pickButton(1)->click();
    QCOMPARE(dlg->edit(1)->text(), QString("/neu/dokumente"));

    dlg->pickButton(90)->click();
    QCOMPARE(dlg->edit(90)->text(), logo);
    QVERIFY(!dlg->LogoPreview->pixmap().isNull());
    QCOMPARE(dlg->LogoPreview->pixmap().width(), dlg->LogoPreview->contentsRect().width());
    QMenu *logoMenu = dlg->popupMenu(90);
    QCOMPARE(logoMenu->actions().size(), 1);
    // The one entry offered for the logo removes it again: the path field becomes empty and the
    // preview falls back to its text.
    logoMenu->actions()[0]->trigger();
    QCOMPARE(dlg->edit(90)->text(), QString());
    QCOMPARE(dlg->LogoPreview->text(), QString("kein Logo geladen"));

    QTest::mouseClick(dlg->Btnuebernehmen, Qt::LeftButton);
    QCOMPARE(f.sys(1), QString("/neu/dokumente"));
    // The document folder is also held in a global, which has to follow the save at once, without
    // a restart.
    QCOMPARE(DokPfad, QString("/neu/dokumente"));
    QCOMPARE(f.sys(90), QString());
}

void TestVexaSys::opensCentredFromTheNavigation()
{
    AdminFixture f;
    // Makes the modules known to the shell; it has to run before the main form is asked to open
    // one by its number.
    registerShellModules();
    TMainForm form;
    // The main window on the whole office screen, as the program opens it.
    form.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    // The form is not shown, and Qt holds back the resize event of a hidden widget. The direct
    // call makes the form work out its layout for the new size.
    form.FormResize();
    QRect placed;
    QString title;
    // The first function opens the dialog, the second looks at it while it is open. Position and
    // title are copied out, because the dialog is not available to the checks afterwards.
    opens<TVexaSysDlg>([&] { form.LadeForm(5); }, [&](TVexaSysDlg &dlg) {
        placed = dlg.geometry();
        title = dlg.windowTitle();
    });

    QCOMPARE(title, QString("Systemeinstellungen"));
    // Halving whole numbers rounds, both in the middle of the rectangle and in that of the work
    // area, so two pixels of difference are allowed.
    QVERIFY(qAbs(placed.center().x() - (MdiLinks + MdiRechts) / 2) <= 2);
    QVERIFY(placed.top() >= MdiOben && placed.bottom() <= MdiUnten);
}

// ---- users and user groups ---------------------------------------------------------------

class TestSegDat : public QObject
{
    Q_OBJECT

private slots:
    void treeFollowsTheFilter_data();
    void treeFollowsTheFilter();
    void rightsTicksStoreTrueAndFalse();
    void newGroupReadsEverything();
    void copiesAreNumbered();
    void duplicateGroupName();
    void groupInUseIsNotDeleted();
    void newUserGetsLoginAsPassword();
    void duplicateLoginName();
    void movingTheLoggedInUserChangesItsGroup();
    void readOnlyWindowWritesNothing();
    void closingAsksAndSaves();
    void reachableOnlyInLoginMode();
    void builtInGroupIsNotOffered();
    void passwordInClearOnlyWhileItIsTheLoginName();

private:
    std::unique_ptr<TSegDatDlg> open(AdminFixture &f);
};

// Adds the groups and users itself, so a test must not add them a second time: their ids are
// fixed. Further rows and the ids of the logged-in user have to be set before this call, because
// the tree is built from them here.
std::unique_ptr<TSegDatDlg> TestSegDat::open(AdminFixture &f)
{
    f.addGroupsAndUsers();
    AktModul = 3;
    auto dlg = std::make_unique<TSegDatDlg>();
    dlg->resize(1200, 900);
    dlg->show();
    // Called directly, so the test does not depend on the window system activating the window.
    dlg->FormActivate();
    return dlg;
}

namespace {

// A null node gives an empty list, so a missing folder shows up as a failed comparison and not as
// a crash.
QStringList childCaptions(const QTreeWidgetItem *node)
{
    QStringList captions;
    for (int i = 0; node && i < node->childCount(); ++i)
        captions << node->child(i)->text(0);
    return captions;
}

// Finds a folder by its kind, not by its caption. Returns null when the filter has left that
// folder out, which treeFollowsTheFilter uses to skip the checks for it.
QTreeWidgetItem *folder(const TSegDatDlg &dlg, TSegDatDlg::NodeKind kind)
{
    QTreeWidgetItem *root = dlg.TV1->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        if (TSegDatDlg::kindOf(root->child(i)) == kind)
            return root->child(i);
    return nullptr;
}

int overlay(const QTreeWidgetItem *node)
{
    return node->data(0, TSegDatDlg::OverlayRole).toInt();
}

// Clicks a check box of the rights grid, in the row of module n.
void clickRight(TSegDatDlg &dlg, int n, int column)
{
    // The grid lists the modules of the area selected in the tree, so the matching area node has
    // to be chosen before this is called.
    auto *grid = dlg.findChild<QTableView *>("Sg1");
    QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        // The row is looked up by the module number in the grid, since a module's row depends on
        // the area shown.
        if (model->index(r, TSegDatDlg::ColModule).data(Qt::EditRole).toInt() == n) {
            const QModelIndex cell = model->index(r, column);
            // Lets the grid finish its pending layout first; otherwise the rectangle of the cell
            // could still be that of the old content.
            QCoreApplication::processEvents();
            grid->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            return;
        }
    }
    QFAIL("module not in the grid");
}

// Reads a cell without clicking. For a module that is not in the grid the result is an invalid
// value, which toInt() turns into 0, the same number as Qt::Unchecked.
QVariant rightCell(const TSegDatDlg &dlg, int n, int column, int role)
{
    auto *grid = dlg.findChild<QTableView *>("Sg1");
    QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, TSegDatDlg::ColModule).data(Qt::EditRole).toInt() == n)
            return model->index(r, column).data(role);
    return {};
}

} // namespace

void TestSegDat::treeFollowsTheFilter_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("folders");
    QTest::newRow("both") << 0 << QStringList{"BENUTZERGRUPPEN", "BENUTZER"};
    QTest::newRow("groups") << 1 << QStringList{"BENUTZERGRUPPEN"};
    QTest::newRow("users") << 2 << QStringList{"BENUTZER"};
}

void TestSegDat::treeFollowsTheFilter()
{
    QFETCH(int, filter);
    QFETCH(QStringList, folders);
    AdminFixture f;
    // Set before open(), because the mark of the logged-in user is given while the tree is built.
    // User 3 is "huber".
    AktBenId = 3;
    auto dlg = open(f);

    dlg->CB0->setCurrentIndex(filter);

    QCOMPARE(dlg->TV1->topLevelItemCount(), 1);
    QCOMPARE(dlg->TV1->topLevelItem(0)->text(0), QString("BENUTZERVERWALTUNG"));
    QCOMPARE(childCaptions(dlg->TV1->topLevelItem(0)), folders);
    if (QTreeWidgetItem *groups = folder(*dlg, TSegDatDlg::GroupsFolder)) {
        QCOMPARE(childCaptions(groups), (QStringList{"Technik", "Verwaltung"}));
        QCOMPARE(childCaptions(dlg->groupNode(2)),
                 (QStringList{"Favoriten", "Auswertungen", "Organisation / Definitionen", "Extras"}));
        // Both users are in group 2, so it is marked as in use; group 3 has none.
        QCOMPARE(overlay(dlg->groupNode(2)), int(TSegDatDlg::InUse));
        QCOMPARE(overlay(dlg->groupNode(3)), int(TSegDatDlg::NoOverlay));
    }
    if (QTreeWidgetItem *users = folder(*dlg, TSegDatDlg::UsersFolder)) {
        // Sorted by name and not by id: "huber" has id 3 and comes before "meier" with id 2.
        QCOMPARE(childCaptions(users), (QStringList{"huber", "meier"}));
        QCOMPARE(overlay(dlg->userNode(3)), int(TSegDatDlg::LoggedIn));
        QCOMPARE(overlay(dlg->userNode(2)), int(TSegDatDlg::NoOverlay));
    }
    // The built-in group and user are in the database, but the window has no node for them under
    // any filter.
    QVERIFY(!dlg->groupNode(1) && !dlg->userNode(1));
}

void TestSegDat::rightsTicksStoreTrueAndFalse()
{
    AdminFixture f;
    auto dlg = open(f);
    dlg->TV1->setCurrentItem(dlg->areaNode(2, 1)); // "Favoriten" of "Technik"
    QCOMPARE(dlg->PC1->currentWidget(), dlg->TSMenu);
    QCOMPARE(rightCell(*dlg, 12, TSegDatDlg::ColRead, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The symbol column holds 0 while there is no right, and the module's number once there is
    // one; the clicks below change module 7 from 0 to 7 and module 11 to 0.
    QCOMPARE(rightCell(*dlg, 7, TSegDatDlg::ColSymbol, Qt::EditRole).toInt(), 0);

    // The two ticks of a module exclude each other: setting read/write clears read only. Module 12
    // goes from 'Y' and null to 'F' and 'T'.
    clickRight(*dlg, 12, TSegDatDlg::ColWrite); // read only becomes read/write
    clickRight(*dlg, 11, TSegDatDlg::ColWrite); // the edit right taken away
    clickRight(*dlg, 7, TSegDatDlg::ColRead);   // a new read right

    QCOMPARE(rightCell(*dlg, 12, TSegDatDlg::ColRead, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(rightCell(*dlg, 7, TSegDatDlg::ColSymbol, Qt::EditRole).toInt(), 7);
    QCOMPARE(rightCell(*dlg, 11, TSegDatDlg::ColSymbol, Qt::EditRole).toInt(), 0);
    QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);

    const auto row = f.db().row("select * from SegDaten where Seg_Id = 2");
    // Each pair is the read-only flag followed by the edit flag. A touched module gets both flags
    // written, as 'T' or 'F', also where the column was null before.
    QCOMPARE(row->value("SEG_MR12").toString() + row->value("SEG_MB12").toString(), QString("FT"));
    QCOMPARE(row->value("SEG_MR11").toString() + row->value("SEG_MB11").toString(), QString("FF"));
    QCOMPARE(row->value("SEG_MR7").toString() + row->value("SEG_MB7").toString(), QString("TF"));
    QVERIFY(row->value("SEG_MR25").isNull()); // other modules untouched
    QVERIFY(f.messages.messages.isEmpty());    // the save button does not ask
}

void TestSegDat::newGroupReadsEverything()
{
    AdminFixture f;
    auto dlg = open(f);
    // What the button for a new entry makes depends on the selected node: in the folder of groups
    // it makes a group, in that of users a user.
    dlg->TV1->setCurrentItem(folder(*dlg, TSegDatDlg::GroupsFolder));
    QVERIFY(dlg->BtnNeu->isEnabled());

    QTest::mouseClick(dlg->BtnNeu, Qt::LeftButton);

    QTreeWidgetItem *node = dlg->TV1->currentItem();
    QCOMPARE(TSegDatDlg::kindOf(node), TSegDatDlg::Group);
    // A new group gets its four area nodes at once, so its rights can be edited without reloading
    // the tree.
    QCOMPARE(node->childCount(), 4);
    const auto row = f.db().row("select * from SegDaten where Seg_Id = ?", {node->data(0, TSegDatDlg::IdRole)});
    QVERIFY(row);
    QCOMPARE(row->value("Seg_Name").toString(), node->text(0));
    for (int n = 1; n <= ModuleCount; ++n) {
        QCOMPARE(row->value(QString("SEG_MR%1").arg(n)).toString(), QString("Y"));
        // The edit rights are left null and not written as 'F'; a group that nobody has set up can
        // read but not change.
        QVERIFY(row->value(QString("SEG_MB%1").arg(n)).isNull());
    }
}

void TestSegDat::copiesAreNumbered()
{
    AdminFixture f;
    auto dlg = open(f);

    for (int i = 1; i <= 2; ++i) {
        // Copying moves the selection to the new group, so the source has to be selected again;
        // otherwise the second pass would copy the copy.
        dlg->TV1->setCurrentItem(dlg->groupNode(2));
        QCOMPARE(dlg->PopKopieren->text(), QString("Kopie von \"Technik\" erstellen"));
        dlg->PopKopieren->trigger();
        QCOMPARE(dlg->TV1->currentItem()->text(0), QString("Kopie %1 von Technik").arg(i));
    }

    const DbRows copies = f.db().rows("select * from SegDaten where Seg_Name like 'Kopie%' order by Seg_Name");
    QCOMPARE(copies.size(), 2);
    const auto source = f.db().row("select * from SegDaten where Seg_Id = 2");
    for (const DbRow &copy : copies) {
        // The copies need ids of their own beyond the three groups already there.
        QVERIFY(copy.value("Seg_Id").toInt() > 3);
        // Compares the raw columns, so a null right must stay null in the copy and 'Y' must not
        // become 'T'.
        for (int n = 1; n <= ModuleCount; ++n)
            for (const QString &column : {QString("SEG_MR%1").arg(n), QString("SEG_MB%1").arg(n)})
                QCOMPARE(copy.value(column), source->value(column));
    }
}

void TestSegDat::duplicateGroupName()
{
    AdminFixture f;
    auto dlg = open(f);
    dlg->TV1->setCurrentItem(dlg->groupNode(3));
    // Differs from "Technik" in its first letter's case alone, so the check for duplicates has to
    // ignore case.
    typeInto(dlg->EdSegName, "technik");

    // Retry: the tree stays on the group, the typed name waits for correction.
    f.messages.answerWith(MsgButton::Retry);
    // Choosing another node is what triggers the check of the pending edit; with Retry the change
    // of node has to be taken back.
    dlg->TV1->setCurrentItem(dlg->groupNode(2));
    QCOMPARE(f.messages.texts(), QStringList{MessBenText(5, "technik")});
    QVERIFY(f.messages.messages[0].buttons == (MsgButton::Abort | MsgButton::Retry));
    QCOMPARE(dlg->TV1->currentItem(), dlg->groupNode(3));
    QCOMPARE(dlg->EdSegName->text(), QString("technik"));

    // Abort: the old name comes back and nothing is saved.
    f.messages.answerWith(MsgButton::Abort);
    QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
    QCOMPARE(f.messages.messages.size(), 2);
    QCOMPARE(dlg->EdSegName->text(), QString("Verwaltung"));
    QCOMPARE(dlg->groupNode(3)->text(0), QString("Verwaltung"));
    QCOMPARE(f.db().value("select Seg_Name from SegDaten where Seg_Id = 3").toString(), QString("Verwaltung"));
    dlg->TV1->setCurrentItem(dlg->groupNode(2));
    // After Abort no edit is pending any more, so leaving the node now must not ask a third time.
    QCOMPARE(f.messages.messages.size(), 2);
}

void TestSegDat::groupInUseIsNotDeleted()
{
    AdminFixture f;
    auto dlg = open(f);
    dlg->TV1->setCurrentItem(dlg->groupNode(2));
    QVERIFY(!dlg->BtnAusschneiden->isEnabled());
    // The button is disabled, so the handler is called directly: it has to refuse by itself,
    // without a question and without deleting.
    dlg->BtnAusschneidenClick();
    QVERIFY(f.messages.messages.isEmpty());
    QCOMPARE(f.db().value("select count(*) from SegDaten where Seg_Id = 2").toInt(), 1);

    for (int benId : {2, 3}) {
        dlg->TV1->setCurrentItem(dlg->userNode(benId));
        QTest::mouseClick(dlg->BtnAusschneiden, Qt::LeftButton); // B-12, answered Yes
    }
    QCOMPARE(f.db().value("select count(*) from BenDaten where Ben_Id > 1").toInt(), 0);
    // The mark has to go as soon as the last user of the group is deleted, without the window
    // being opened again.
    QCOMPARE(overlay(dlg->groupNode(2)), int(TSegDatDlg::NoOverlay));

    dlg->TV1->setCurrentItem(dlg->groupNode(2));
    QVERIFY(dlg->BtnAusschneiden->isEnabled());
    QTest::mouseClick(dlg->BtnAusschneiden, Qt::LeftButton);
    QCOMPARE(f.messages.texts().last(), MessBenText(4, "Technik"));
    QCOMPARE(f.db().value("select count(*) from SegDaten where Seg_Id = 2").toInt(), 0);
    QVERIFY(!dlg->groupNode(2));
}

void TestSegDat::newUserGetsLoginAsPassword()
{
    AdminFixture f;
    auto dlg = open(f);
    dlg->TV1->setCurrentItem(folder(*dlg, TSegDatDlg::UsersFolder));
    QTest::mouseClick(dlg->BtnNeu, Qt::LeftButton);
    QCOMPARE(dlg->PC1->currentWidget(), dlg->TSBen);
    // The id is read from the node, because the database row is looked up by it after the login
    // name has changed.
    const int id = dlg->TV1->currentItem()->data(0, TSegDatDlg::IdRole).toInt();
    QVERIFY(dlg->EdBenPasswort->text().isEmpty());

    typeInto(dlg->EdBenLogin, "schulz");
    // Leaving the field is what copies the login name into the empty password. It is shown in
    // clear, so the administrator can pass it on.
    leave(dlg->EdBenLogin);
    QCOMPARE(dlg->EdBenPasswort->text(), QString("schulz"));
    QCOMPARE(dlg->EdBenPasswort->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);

    const auto row = f.db().row("select Ben_Name, Ben_Passwort from BenDaten where Ben_Id = ?", {id});
    QCOMPARE(row->value("Ben_Name").toString(), QString("schulz"));
    const QString stored = row->value("Ben_Passwort").toString();
    QVERIFY2(PasswordHash::isHash(stored) && PasswordHash::matches(stored, "schulz"), qPrintable(stored));
    QCOMPARE(dlg->userNode(id)->text(0), QString("schulz"));

    // A user with a password of his own keeps it, unseen; the reset gives the login name again.
    dlg->TV1->setCurrentItem(dlg->userNode(2));
    QCOMPARE(dlg->EdBenPasswort->echoMode(), QLineEdit::Password);
    // Leaving the login field again must not copy the name when the user already has a password.
    leave(dlg->EdBenLogin);
    // A fixed row of twelve stars is shown whatever the password is: "Geheim" has six letters, so
    // not even its length can be read off.
    QCOMPARE(dlg->EdBenPasswort->text(), QString("************"));
    QVERIFY(PasswordHash::matches(f.db().value("select Ben_Passwort from BenDaten where Ben_Id = 2").toString(), "Geheim"));
    QTest::mouseClick(dlg->SB1, Qt::LeftButton);
    QCOMPARE(dlg->EdBenPasswort->text(), QString("meier"));
    QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
    const QString reset = f.db().value("select Ben_Passwort from BenDaten where Ben_Id = 2").toString();
    // The reset password is stored as a hash too, not as the text the field shows.
    QVERIFY(PasswordHash::isHash(reset) && PasswordHash::matches(reset, "meier"));
}

void TestSegDat::duplicateLoginName()
{
    AdminFixture f;
    auto dlg = open(f);
    dlg->TV1->setCurrentItem(dlg->userNode(2));
    typeInto(dlg->EdBenLogin, "HUBER");
    // The answer is queued before the node is changed, because the question appears during that
    // call.
    f.messages.answerWith(MsgButton::Abort);

    dlg->TV1->setCurrentItem(dlg->userNode(3));

    QCOMPARE(f.messages.texts(), QStringList{MessBenText(11, "HUBER")});
    // With Abort the new name is dropped and the tree moves on to the chosen node; with Retry, as
    // in duplicateGroupName, it would stay.
    QCOMPARE(dlg->TV1->currentItem(), dlg->userNode(3));
    QCOMPARE(f.db().value("select Ben_Name from BenDaten where Ben_Id = 2").toString(), QString("meier"));
}

void TestSegDat::movingTheLoggedInUserChangesItsGroup()
{
    AdminFixture f;
    AktBenId = 2;
    AktSegId = 2;
    auto dlg = open(f);
    dlg->TV1->setCurrentItem(dlg->userNode(2));
    QVERIFY(!dlg->BtnAusschneiden->isEnabled()); // the logged-in user is not deleted
    QCOMPARE(dlg->CBBenSegId->currentText(), QString("Technik"));

    dlg->CBBenSegId->setCurrentIndex(dlg->CBBenSegId->findText("Verwaltung"));
    // Nothing has been saved by a button here: leaving the node finds the pending change, asks,
    // and stores it on Yes.
    dlg->TV1->setCurrentItem(dlg->userNode(3)); // X-10, answered Yes

    QCOMPARE(f.messages.texts(), QStringList{MessAlgText(10)});
    QCOMPARE(f.db().value("select Ben_SegId from BenDaten where Ben_Id = 2").toInt(), 3);
    // The moved user is the one logged in, so the global group id has to go from 2 to 3 along with
    // the row.
    QCOMPARE(AktSegId, 3);
    QCOMPARE(overlay(dlg->groupNode(3)), int(TSegDatDlg::InUse));
}

void TestSegDat::readOnlyWindowWritesNothing()
{
    AdminFixture f;
    // Changed after the fixture has granted the rights and before the window opens, because the
    // window takes its mode from this entry.
    MenTab[3].MenRw = false;
    auto dlg = open(f);

    QVERIFY(dlg->windowTitle().endsWith(" (RO)"));
    dlg->TV1->setCurrentItem(dlg->areaNode(3, 1));
    QVERIFY(!dlg->findChild<QTableView *>("Sg1")->isEnabled());
    dlg->TV1->setCurrentItem(dlg->groupNode(3));
    QVERIFY(dlg->EdSegName->isReadOnly());
    QVERIFY(!dlg->PopKopieren->isEnabled() && !dlg->BtnSichern->isEnabled());
    dlg->TV1->setCurrentItem(folder(*dlg, TSegDatDlg::GroupsFolder));
    QVERIFY(!dlg->BtnNeu->isEnabled());
    // The button is disabled, so the handler is called directly; the three groups counted next are
    // the built-in one and the two of the fixture.
    dlg->BtnNeuClick();
    QCOMPARE(f.db().value("select count(*) from SegDaten").toInt(), 3);
}

void TestSegDat::closingAsksAndSaves()
{
    AdminFixture f;
    auto dlg = open(f);
    dlg->TV1->setCurrentItem(dlg->groupNode(3));
    typeInto(dlg->EdSegName, "Werkstatt");

    QVERIFY(dlg->close()); // X-10, answered Yes

    QCOMPARE(f.messages.texts(), QStringList{MessAlgText(10)});
    QCOMPARE(f.db().value("select Seg_Name from SegDaten where Seg_Id = 3").toString(), QString("Werkstatt"));
    // The datasets belong to the data module and outlive the window, so the window has to close
    // them itself.
    QVERIFY(!f.dm->IBQSeg.isOpen() && !f.dm->IBQBen.isOpen());
}

void TestSegDat::reachableOnlyInLoginMode()
{
    AdminFixture f;
    registerShellModules();
    TMainForm form;
    form.show();
    for (bool login : {false, true}) {
        LoginModus = login;
        // The mode takes effect in the navigation through this call; setting the global alone
        // would not hide or show the item.
        form.navigation()->applyVisibility(navigationVisibility(LoginModus));
        QCOMPARE(!form.navigation()->item("G4_1")->isHidden(), login);
        // Outside login mode the item is hidden but stays enabled; the mode decides on its
        // visibility and not on the right to use it.
        QVERIFY(form.navigation()->item("G4_1")->isEnabled());
    }
    form.LadeForm(3);
    QVERIFY(qobject_cast<TSegDatDlg *>(form.activeModuleWindow()));
    QCOMPARE(form.activeModuleWindow()->windowTitle(), QString("Benutzer / Gruppen bearbeiten"));
}

// The list of groups leaves the built-in group out: nobody puts a user into it here. A user
// stored in it shows no group, keeps it through a save of his other fields and logs in with it.
void TestSegDat::builtInGroupIsNotOffered()
{
    AdminFixture f;
    // Inserted before open(), so the user is in the tree when the window is built.
    f.db().exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) values (7, 'alt', ?, 1, '070')",
                {PasswordHash::hash("Alt1")});
    auto dlg = open(f);
    dlg->TV1->setCurrentItem(dlg->userNode(2));
    // Two entries, "Technik" and "Verwaltung"; the third group in the table is the built-in one.
    QCOMPARE(dlg->CBBenSegId->count(), 2);
    for (int i = 0; i < dlg->CBBenSegId->count(); ++i)
        QVERIFY2(dlg->CBBenSegId->itemData(i).toInt() > SiteLogin::AdministratorGroup,
                 qPrintable(dlg->CBBenSegId->itemText(i)));
    QCOMPARE(dlg->CBBenSegId->findText("Administratoren"), -1);

    dlg->TV1->setCurrentItem(dlg->userNode(7));
    // The user's group is not in the list, so nothing is selected. The save below must not take
    // that as "no group" and overwrite the stored id.
    QCOMPARE(dlg->CBBenSegId->currentIndex(), -1);
    typeInto(dlg->DBEdit1, "071");
    QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
    const auto row = f.db().row("select Ben_SegId, Ben_PerNr from BenDaten where Ben_Id = 7");
    QCOMPARE(row->value("Ben_PerNr").toString(), QString("071"));
    QCOMPARE(row->value("Ben_SegId").toInt(), SiteLogin::AdministratorGroup);
    // The stored password is "Alt1" and "alt1" still logs in: upper and lower case make no
    // difference.
    const std::optional<BenRecord> user = LoginCheck(f.db()).login("alt", "alt1");
    QVERIFY(user);
    QCOMPARE(user->segId, SiteLogin::AdministratorGroup);
}

// The password shows in clear only while it is the login name, also while the name is typed:
// a name refused and then changed keeps its copy as password, unseen.
void TestSegDat::passwordInClearOnlyWhileItIsTheLoginName()
{
    AdminFixture f;
    auto dlg = open(f);
    // Checks the echo mode together with the text, since the text alone could be right while the
    // field hides it.
    const auto inClear = [&](const QString &text) {
        return dlg->EdBenPasswort->echoMode() == QLineEdit::Normal && dlg->EdBenPasswort->text() == text;
    };
    dlg->TV1->setCurrentItem(folder(*dlg, TSegDatDlg::UsersFolder));
    QTest::mouseClick(dlg->BtnNeu, Qt::LeftButton);
    const int id = dlg->TV1->currentItem()->data(0, TSegDatDlg::IdRole).toInt();
    // An emptied name gives no password, which nobody could type at login.
    QTest::keyClick(dlg->EdBenLogin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dlg->EdBenLogin, Qt::Key_Backspace);
    leave(dlg->EdBenLogin);
    // Looks at the dataset and not at the field, because the dataset is what a save would write.
    QVERIFY(f.dm->IBQBen.value("Ben_Passwort").toString().isEmpty());
    typeInto(dlg->EdBenLogin, "sysadmin");
    leave(dlg->EdBenLogin);
    QVERIFY(inClear("sysadmin"));
    // Retry keeps the refused name in the field, so the edit goes on with the password already
    // copied from it.
    f.messages.answerWith(MsgButton::Retry);
    QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList{MessBenText(11, "sysadmin")});

    // The password is still "sysadmin" while the name becomes "hans", so the two differ and the
    // field has to hide its content while the typing goes on, before the field is left.
    typeInto(dlg->EdBenLogin, "hans");
    QCOMPARE(dlg->EdBenPasswort->echoMode(), QLineEdit::Password);
    QVERIFY(!dlg->EdBenPasswort->text().contains("sysadmin"));
    leave(dlg->EdBenLogin);
    QCOMPARE(dlg->EdBenPasswort->echoMode(), QLineEdit::Password);
    QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
    const auto row = f.db().row("select Ben_Name, Ben_Passwort from BenDaten where Ben_Id = ?", {id});
    QCOMPARE(row->value("Ben_Name").toString(), QString("hans"));
    QVERIFY(PasswordHash::matches(row->value("Ben_Passwort").toString(), "sysadmin"));

    // "huber" has his login name as password: in clear while the name is his, in any case.
    dlg->TV1->setCurrentItem(dlg->userNode(3));
    QVERIFY(inClear("huber"));
    // One more character makes the name differ from the password, which has to hide it at once.
    QTest::keyClicks(dlg->EdBenLogin, "2");
    QCOMPARE(dlg->EdBenPasswort->echoMode(), QLineEdit::Password);
    // The comparison ignores case, so "HUBER" matches the password "huber" again, and the field
    // shows it in the spelling of the name.
    typeInto(dlg->EdBenLogin, "HUBER");
    QVERIFY(inClear("HUBER"));
}

// ---- the way into a site in login mode ---------------------------------------------------

class TestWayIn : public QObject
{
    Q_OBJECT

private slots:
    void saveThatTakesTheWayInIsRefused_data();
    void saveThatTakesTheWayInIsRefused();
    void twoWorkstationsDoNotBothTakeHalf();
};

namespace {

// What the user does to the group or the user that keeps the site open, and below it which other
// way in the site has.
enum class WayInAction { UntickWrite, ReadOnlyInstead, DeleteKeeper, MoveKeeper, RenameKeeper, ClearPassword };
enum class WayInSite { SoleKeeper, AdministratorPassword, SecondKeeper, LoginOff };

// Beside the groups and users of the fixture: group 4 "Leitung", which may edit users and
// groups, with its user "krause" (password "demo"); login mode on; the administrator has
// no password.
void addKeeper(AdminFixture &f)
{
    // SEG_MB3 is the edit right of module 3, users and groups. A user in a group with this right
    // counts as a way in.
    f.db().exec("insert into SegDaten (Seg_Id, Seg_Name, SEG_MB3) values (4, 'Leitung', 'T')");
    f.db().exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) values (4, 'krause', ?, 4, '044')",
                {PasswordHash::hash("demo")});
    f.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {"1", SiteLogin::LoginParameter});
}

// Group 5 "Werkstatt" with the edit right of users and groups and its user "lang".
void addSecondKeeper(AdminFixture &f)
{
    f.db().exec("insert into SegDaten (Seg_Id, Seg_Name, SEG_MB3) values (5, 'Werkstatt', 'T')");
    f.db().exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) values (5, 'lang', ?, 5, '045')",
                {PasswordHash::hash("lang")});
}

// What decides the way in, row by row.
QStringList wayInRows(Db &db)
{
    // Each user row carries the stored password and each group row the rights of module 3, so any
    // change by one of the actions changes the list. Comparing it before and after shows whether
    // something was written.
    QStringList rows;
    for (const DbRow &r : db.rows("select Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId from BenDaten order by Ben_Id"))
        rows << r.at(0).toString() + "|" + r.at(1).toString() + "|" + r.at(2).toString() + "|" + r.at(3).toString();
    for (const DbRow &r : db.rows("select Seg_Id, SEG_MR3, SEG_MB3 from SegDaten order by Seg_Id"))
        rows << r.at(0).toString() + "|" + r.at(1).toString() + "|" + r.at(2).toString();
    return rows;
}

// Both parts must be in the same message: the general text for a failed save and the reason that
// no way in would be left. Other errors, such as a lock that was not freed, do not count.
bool refusedForTheWayIn(const MessageRecorder &messages)
{
    const QStringList texts = messages.texts();
    return std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) {
        return text.startsWith(MessAlgText(3)) && text.contains(SiteLogin::noWayIn());
    });
}

} // namespace

void TestWayIn::saveThatTakesTheWayInIsRefused_data()
{
    QTest::addColumn<WayInAction>("action");
    QTest::addColumn<WayInSite>("site");
    QTest::addColumn<bool>("refused");
    const QList<std::pair<const char *, WayInAction>> actions = {
        {"untick Read/Write", WayInAction::UntickWrite}, {"tick Read Only", WayInAction::ReadOnlyInstead},
        {"delete the keeper", WayInAction::DeleteKeeper}, {"move the keeper", WayInAction::MoveKeeper},
        {"rename the keeper", WayInAction::RenameKeeper}, {"clear the password", WayInAction::ClearPassword}};
    const QList<std::pair<const char *, WayInSite>> sites = {{"sole keeper", WayInSite::SoleKeeper},
                                                             {"administrator's password", WayInSite::AdministratorPassword},
                                                             {"second keeper", WayInSite::SecondKeeper},
                                                             {"login off", WayInSite::LoginOff}};
    // Combines four sites with six actions into 24 rows, of which five are refused: those of the
    // sole keeper except the renaming, since a keeper with another login name can still log in.
    for (const auto &[site, s] : sites)
        for (const auto &[action, a] : actions)
            QTest::addRow("%s, %s", action, site)
                << a << s << (s == WayInSite::SoleKeeper && a != WayInAction::RenameKeeper);
}

// Every save of the window that would leave login mode on with nobody who keeps users is
// refused and writes nothing; the same save on a site with another way in goes through.
void TestWayIn::saveThatTakesTheWayInIsRefused()
{
    QFETCH(WayInAction, action);
    QFETCH(WayInSite, site);
    QFETCH(bool, refused);
    AdminFixture f;
    // "meier" and "huber" are in "Technik", which has no right on module 3, so they do not count
    // as a way in.
    f.addGroupsAndUsers();
    addKeeper(f);
    if (site == WayInSite::AdministratorPassword)
        QVERIFY(SiteLogin::setAdministratorPassword(f.db(), "Zentrale7"));
    if (site == WayInSite::SecondKeeper)
        addSecondKeeper(f);
    if (site == WayInSite::LoginOff)
        f.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {"0", SiteLogin::LoginParameter});
    // Somebody other than the keeper is logged in, because the window does not let the logged-in
    // user be deleted.
    AktBenId = 2;
    AktSegId = 2;
    AktModul = 3;
    // Built here and not with TestSegDat::open(), which would add the groups and users a second
    // time.
    auto dlg = std::make_unique<TSegDatDlg>();
    dlg->resize(1200, 900);
    dlg->show();
    dlg->FormActivate();
    // Taken after the site has been set up, so what differs later comes from the action alone.
    const QStringList before = wayInRows(f.db());

    switch (action) {
    case WayInAction::UntickWrite:
    case WayInAction::ReadOnlyInstead:
        clickNode(*dlg, dlg->areaNode(4, 4));
        // Either click takes the edit right away: unticking read/write directly, ticking read only
        // because the two ticks exclude each other.
        clickRight(*dlg, SiteLogin::UsersModule,
                   action == WayInAction::UntickWrite ? TSegDatDlg::ColWrite : TSegDatDlg::ColRead);
        QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
        break;
    case WayInAction::DeleteKeeper:
        clickNode(*dlg, dlg->userNode(4));
        QTest::mouseClick(dlg->BtnAusschneiden, Qt::LeftButton); // B-12, answered Yes
        break;
    case WayInAction::MoveKeeper:
        clickNode(*dlg, dlg->userNode(4));
        // The keeper stays a user but moves to a group without the edit right, which closes the
        // site just as deleting him would.
        dlg->CBBenSegId->setCurrentIndex(dlg->CBBenSegId->findText("Technik"));
        QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
        break;
    case WayInAction::RenameKeeper:
        clickNode(*dlg, dlg->userNode(4));
        typeOver(dlg->EdBenLogin, "akrause");
        QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
        break;
    case WayInAction::ClearPassword:
        // No field of the window clears a password; its dataset refuses as the window does.
        QVERIFY(f.dm->IBQBen.locate("Ben_Id", 4));
        f.dm->IBQBen.setValue("Ben_Passwort", QString());
        f.dm->IBQBen.post();
        break;
    }

    QCOMPARE(refusedForTheWayIn(f.messages), refused);
    if (refused)
        QCOMPARE(wayInRows(f.db()), before);
    else
        QVERIFY(wayInRows(f.db()) != before);
}

// Two workstations at once each take away one of two ways in: the second waits for the
// first at the gate and, once the first has committed, is refused; one way in stays.
void TestWayIn::twoWorkstationsDoNotBothTakeHalf()
{
    AdminFixture f;
    f.addGroupsAndUsers();
    addKeeper(f);
    addSecondKeeper(f);
    DbSettings other = f.testDb.settings();
    // The second workstation runs in the same thread, inside the transaction of the first. Without
    // a short limit it would wait for a commit that cannot come before its own call returns.
    other.lockTimeoutSeconds = 1;
    TDM1 second(other);
    second.IBQSeg.open();
    QVERIFY(second.IBQSeg.locate("Seg_Id", 5));
    // The change is held in the dataset for now; it reaches the database with post(), which is
    // called twice below.
    second.IBQSeg.setValue("SEG_MB3", "F");

    f.db().transaction([&](Tx &tx) {
        // Runs the change inside the gate. Group 4 may lose its right, because group 5 still
        // counts as a way in at this point.
        SiteLogin::keepWayIn(tx, [&] {
            tx.exec("update SegDaten set SEG_MB3 = ? where Seg_Id = ?", {"F", 4});
            QVERIFY(!second.IBQSeg.post()); // held at the gate
        });
    });
    QCOMPARE(f.db().value("select SEG_MB3 from SegDaten where Seg_Id = 4").toString(), QString("F"));
    // The first attempt failed on the lock and not on the rule, so the refusal must not have
    // appeared yet.
    QVERIFY(!refusedForTheWayIn(f.messages));

    // The same pending change is posted again after the commit. Group 4 has lost its right by now,
    // so group 5 is the last way in and the rule refuses it.
    QVERIFY(!second.IBQSeg.post());
    QVERIFY(refusedForTheWayIn(f.messages));
    QCOMPARE(f.db().value("select SEG_MB3 from SegDaten where Seg_Id = 5").toString(), QString("T"));
    f.db().transaction([](Tx &tx) { QVERIFY(SiteLogin::hasWayIn(tx)); });
}

// ---- the first administrator -------------------------------------------------------------

class TestFirstAdministrator : public QObject
{
    Q_OBJECT

private slots:
    void letsTheSiteInThroughTheWindows();
};

namespace {

// Answers the login dialog that the next command opens with a name and password and Enter.
void logInAs(const QString &name, const QString &passwort)
{
    // Has to be set up before the command that opens the dialog, because that command does not
    // return until the dialog is closed. Name and password are captured by value, since the
    // function below runs after logInAs has returned.
    answerDialog<TPassWortDlg>([name, passwort](TPassWortDlg &dlg) {
        typeOver(dlg.EdLogin, name);
        typeOver(dlg.EdPasswort, passwort);
        QTest::keyClick(dlg.EdPasswort, Qt::Key_Return);
    });
}

TSegDatDlg *openUsersAndGroups(TMainForm &form)
{
    QTest::mouseClick(form.navigation()->item("G4_1"), Qt::LeftButton);
    // Null when the click has opened no window or one of another kind; callers check it before
    // use.
    return qobject_cast<TSegDatDlg *>(form.activeModuleWindow());
}

// A new user through the users folder: the login name, then Tab, which gives the login name
// as password; the group chosen by typing its name into the list.
int makeUser(TSegDatDlg &dlg, const QString &login, const QString &group)
{
    clickNode(dlg, folder(dlg, TSegDatDlg::UsersFolder));
    QTest::mouseClick(dlg.BtnNeu, Qt::LeftButton);
    // Read right after the button, while the new node is still the current one.
    const int id = dlg.TV1->currentItem()->data(0, TSegDatDlg::IdRole).toInt();
    typeOver(dlg.EdBenLogin, login);
    // A real Tab key, which moves the focus and so runs the leaving code of the field; the window
    // has to be active for this.
    QTest::keyClick(dlg.EdBenLogin, Qt::Key_Tab);
    dlg.CBBenSegId->setFocus();
    QTest::keyClicks(dlg.CBBenSegId, group);
    QTest::mouseClick(dlg.BtnSichern, Qt::LeftButton);
    return id;
}

} // namespace

// A new site in login mode, entered by the built-in administrator with the password the site
// set: he makes a group that keeps users and a user in it, who then logs in and keeps users.
void TestFirstAdministrator::letsTheSiteInThroughTheWindows()
{
    AdminFixture f;
    // The database starts without a password for the administrator, so the way in has to be set
    // before the login is tried.
    QVERIFY(SiteLogin::setAdministratorPassword(f.db(), "Zentrale7"));
    f.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {"1", 200});
    registerShellModules();
    TMainForm form;
    // Prepared before show(), which brings up the login dialog. Name and password are typed in
    // another case than the stored ones and still have to be accepted.
    logInAs("SYSADMIN", "zentrale7");
    form.show();
    // The login is answered from the event loop, so the test polls for up to 20 seconds and does
    // not compare at once.
    QTRY_COMPARE_WITH_TIMEOUT(AktBenId, 1, 20000);
    QCOMPARE(AktSegId, 1);
    QCOMPARE(AktPerNr, QString());
    // The global takes the name as it is stored, not as it was typed.
    QCOMPARE(AktBenName, QString("Sysadmin"));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    TSegDatDlg *dlg = openUsersAndGroups(form);
    QVERIFY(dlg);
    QVERIFY(!dlg->windowTitle().endsWith(" (RO)"));
    clickNode(*dlg, folder(*dlg, TSegDatDlg::GroupsFolder));
    QTest::mouseClick(dlg->BtnNeu, Qt::LeftButton);
    const int segId = dlg->TV1->currentItem()->data(0, TSegDatDlg::IdRole).toInt();
    QCOMPARE(dlg->PC1->currentWidget(), dlg->TSGrp);
    typeOver(dlg->EdSegName, "Verwaltung");
    QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
    clickNode(*dlg, dlg->areaNode(segId, 4)); // "Extras", which holds "Benutzer / Gruppen"
    // Without this right the new group would not count as keeping users, and the second login
    // below would get a read-only window or none.
    clickRight(*dlg, SiteLogin::UsersModule, TSegDatDlg::ColWrite);
    QTest::mouseClick(dlg->BtnSichern, Qt::LeftButton);
    const int benId = makeUser(*dlg, "lehmann", "Verwaltung");

    const auto user = f.db().row("select Ben_Name, Ben_SegId, Ben_Passwort from BenDaten where Ben_Id = ?", {benId});
    QVERIFY(user);
    QCOMPARE(user->value("Ben_Name").toString(), QString("lehmann"));
    QCOMPARE(user->value("Ben_SegId").toInt(), segId);
    QVERIFY(PasswordHash::matches(user->value("Ben_Passwort").toString(), "lehmann"));
    QCOMPARE(f.db().value("select SEG_MB3 from SegDaten where Seg_Id = ?", {segId}).toString(), QString("T"));

    // "An- und Abmelden": the windows close, the new user logs in and keeps users himself.
    QAction *relogin = nullptr;
    // The entry has no other handle here, so it is found by its text; the ampersand marks the
    // shortcut letter and is part of that text.
    for (QAction *a : form.findChildren<QAction *>())
        if (a->text() == QLatin1String("&An- und Abmelden"))
            relogin = a;
    QVERIFY(relogin);
    logInAs("lehmann", "lehmann");
    relogin->trigger();
    QCOMPARE(AktBenId, benId);
    QCOMPARE(AktSegId, segId);
    // The rights table has to be filled again for the new user: what he may do now comes from the
    // tick set above.
    QVERIFY(MenTab[SiteLogin::UsersModule].MenRw);
    // Logging in again has closed the earlier windows, so the old pointer must not be used any
    // more and the window is opened anew.
    dlg = openUsersAndGroups(form);
    QVERIFY(dlg);
    QVERIFY(!dlg->windowTitle().endsWith(" (RO)"));
    const int second = makeUser(*dlg, "schulz", "Verwaltung");
    QVERIFY(second != benId);
    QCOMPARE(f.db().value("select Ben_SegId from BenDaten where Ben_Id = ?", {second}).toInt(), segId);
    // The whole run over both logins may give this one message; a refused save or a question on
    // leaving a node would add to the list.
    QCOMPARE(f.messages.texts(), QStringList{MessBenText(16)});
}

// ---- printouts ---------------------------------------------------------------------------

class TestSegDrucken : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void twoGroupsToAPage();
    void userListAfterTheRights();
    void dialogOffersWhatTheWindowShowed_data();
    void dialogOffersWhatTheWindowShowed();

private:
    // Rebuilt by init() and released by cleanup() around each test and each data row, so the
    // printing windows start fresh.
    std::unique_ptr<PrintForms> m_printForms;
};

void TestSegDrucken::init()
{
    m_printForms = std::make_unique<PrintForms>();
}

void TestSegDrucken::cleanup()
{
    m_printForms.reset();
}

namespace {

// The modules the printouts list: those the printing user may see in the navigation.
void seeModules(const QList<int> &modules)
{
    // Overwrites the rights the fixture has granted: modules not in the list lose both flags. The
    // tests call it before fillModuleRows() and before printing.
    for (int n = 1; n <= ModuleCount; ++n)
        MenTab[n].MenRo = MenTab[n].MenRw = modules.contains(n);
}

// Contains 11 and 12, the two modules on which "Technik" has rights, so both kinds of right turn
// up in the printout.
const QList<int> SomeModules = {3, 5, 6, 7, 11, 12, 13, 25};

} // namespace

void TestSegDrucken::twoGroupsToAPage()
{
    AdminFixture f;
    f.addGroupsAndUsers();
    f.db().exec("insert into SegDaten (Seg_Id, Seg_Name) values (4, 'Zentrale')"); // no rights at all
    seeModules(SomeModules);
    fillModuleRows();

    // The first flag asks for the groups and their rights, the second for the list of users.
    SegDatenDrucken(f.db(), true, false);

    const PageStore &pp = *PrnPrevDlg->PP1;
    // Three groups at two to a page give two pages; the built-in group is not printed, or the
    // second page would be full.
    QCOMPARE(pp.TotalPages(), 2);
    // The texts of a group are found by the left edge of its column: 1100 for the first group on a
    // page, 1600 for the second, counted from the left margin.
    const int first = PrnLinks + 1100;
    const int second = PrnLinks + 1600;
    QCOMPARE(textsAt(pp.page(1), first).first(), QString("Technik"));
    QCOMPARE(textsAt(pp.page(1), second).first(), QString("Verwaltung"));
    QVERIFY(textsAt(pp.page(1), first).contains("Read/Write")); // module 11
    QVERIFY(textsAt(pp.page(1), first).contains("Read only"));  // module 12
    // "Verwaltung" may read everything, so its column needs as many "Read only" entries as there
    // are texts in the column at 100.
    QCOMPARE(textsAt(pp.page(1), second).count("Read only"), textsAt(pp.page(1), PrnLinks + 100).size());
    // The last page: one group, whose empty rights show nothing of the groups before it.
    QCOMPARE(textsAt(pp.page(2), first), QStringList{"Zentrale"});
    QVERIFY(textsAt(pp.page(2), second).isEmpty());
    QVERIFY(pp.page(2).findText("Benutzergruppen:"));
    QVERIFY(pp.page(1).findText("Aggregatebaum"));
    QVERIFY(pp.page(2).findText("Seite  2/2"));
}

void TestSegDrucken::userListAfterTheRights()
{
    AdminFixture f;
    f.addGroupsAndUsers();
    // Covers two gaps in the data: a user without a password and with a group id for which there
    // is no group.
    f.db().exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId) values (4, 'adam', null, 99)");
    seeModules(SomeModules);
    fillModuleRows();

    SegDatenDrucken(f.db(), true, true);

    const PageStore &pp = *PrnPrevDlg->PP1;
    QCOMPARE(pp.TotalPages(), 2);
    QVERIFY(!pp.page(1).findText("Benutzerliste:"));
    const Page &list = pp.page(2);
    QVERIFY(list.findText("Benutzerliste:"));
    QCOMPARE(textsAt(list, PrnLinks), (QStringList{"Benutzerliste:", "Loginname:", "adam", "huber", "meier"}));
    // In the order adam, huber, meier. Just the password that equals the login name is printed in
    // clear; a missing one gives the same stars as a secret one, so the list does not show which
    // user has none.
    QCOMPARE(textsAt(list, PrnLinks + 650), (QStringList{"Passwort:", "************", "huber", "************"}));
    // Three users but two group names: the line of "adam" stays empty in this column, because
    // group 99 does not exist.
    QCOMPARE(textsAt(list, PrnLinks + 1250), (QStringList{"Benutzergruppe:", "Technik", "Technik"}));
}

void TestSegDrucken::dialogOffersWhatTheWindowShowed_data()
{
    // The numbers are those of the filter in the users window: 0 for both, 1 for groups, 2 for
    // users.
    QTest::addColumn<int>("anzTyp");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<bool>("users");
    QTest::newRow("both") << 0 << true << true;
    QTest::newRow("groups") << 1 << true << false;
    QTest::newRow("users") << 2 << false << true;
}

void TestSegDrucken::dialogOffersWhatTheWindowShowed()
{
    QFETCH(int, anzTyp);
    QFETCH(bool, groups);
    QFETCH(bool, users);
    AdminFixture f;
    f.addGroupsAndUsers();
    fillModuleRows();
    TPrinterSegDlg dlg(f.db());
    // Set before show(), because the dialog decides from it which boxes are offered and ticked.
    dlg.AnzTyp = anzTyp;
    dlg.show();

    // The counts leave out the built-in group and user, and they are shown even for a box that is
    // not offered.
    QCOMPARE(dlg.CB0->text(), QString("   Benutzergruppen (2) drucken"));
    QCOMPARE(dlg.CB1->text(), QString("   Benutzerdaten (2) drucken"));
    QCOMPARE(dlg.CB0->isEnabled() && dlg.CB0->isChecked(), groups);
    QCOMPARE(dlg.CB1->isEnabled() && dlg.CB1->isChecked(), users);
    // The settings file is already there when the dialog has opened, before anything is printed.
    QVERIFY(QFile::exists(f.folder() + "/USER/SegDrucken.cfg"));

    QTest::mouseClick(dlg.BtnDrucken, Qt::LeftButton);

    auto *printers = static_cast<VirtualPrinterSystem *>(&printerSystem());
    QCOMPARE(printers->jobs().size(), 1);
    // The users are printed after the groups, so their list is on the last page and the groups are
    // on the first; with one box ticked the same two checks show that the other part is missing.
    const Page &last = printers->jobs()[0].pages.last();
    QCOMPARE(bool(last.findText("Benutzerliste:")), users);
    QCOMPARE(bool(printers->jobs()[0].pages.first().findText("Benutzergruppen:")), groups);
    QVERIFY(printers->jobs()[0].pages.first().findTextStarting("Seite  1"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

// Runs the classes named here; a new test class has to be added to this list or its tests do not
// run.
VEXA_TEST_MAIN(TestVexaSys, TestSegDat, TestWayIn, TestFirstAdministrator, TestSegDrucken)

#include "tst_admin.moc"
