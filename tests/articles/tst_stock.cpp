/*
 * Checks stock bookings, storage locations and order deliveries, first as plain rule functions and
 * then through the dialogs and DeliveryReceipt working on a real database. A database test builds
 * a Fixture, which points the globals DM1 and DBArt at its own modules, fills stock through
 * LagBuchen, and is then read back with plain SQL after a dialog was driven by keys, clicks or
 * direct calls. checkTotals ties the results together: item total, location rows and journal must
 * give the same figure. Globals such as AktBenName, AutoSichern and FmtSettings are shared by all
 * the tests, so a test sets them after its Fixture exists and leaves them neutral. Helpers that
 * answer messages or modal dialogs have to be in place before the call that opens them.
 */
#include "DBVexaProf.h"
#include "BstTeilDialog.h"
#include "DeliveryReceipt.h"
#include "DmArtDb.h"
#include "LagZuwDialog.h"
#include "MessArtText.h"
#include "MessWatText.h"
#include "EdiLagDialog.h"
#include "FixedClock.h"
#include "GridTyping.h"
#include "LagBuchDialog.h"
#include "LaoAusDialog.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "Money.h"
#include "ModalDialogs.h"
#include "OtherWorkstation.h"
#include "StockLocations.h"
#include "StockRules.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>

namespace {

// The data modules of the program on a fresh database, with a stock item whose locations
// were filled through the booking operation, so that its journal accounts for its stock.
class Fixture
{
public:
    // Building art needs the open database of dm. AktBenName is emptied so that a user name set by
    // an earlier test does not reach the booking texts of this one; a test that wants a name must
    // therefore set it after creating the Fixture.
    Fixture() : dm(std::make_unique<TDM1>(testDb.settings())), art(std::make_unique<TDBArt>(dm->db()))
    {
        DM1 = dm.get();
        DBArt = art.get();
        AktBenName.clear();
    }
    // art works on the database that dm owns, so it is released first, while dm is still whole.
    // The name is emptied again for tests that run without a Fixture.
    ~Fixture()
    {
        art.reset();
        DM1 = nullptr;
        AktBenName.clear();
    }
    // DM1 and DBArt point into this one object, so it must not be copied.
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    Db &db() { return dm->db(); }

    // Inserts straight into LaoDaten, past the duplicate check of TLaoAusDlg. Tests use this to
    // plant a name as if it had been entered elsewhere. The id comes from the generator, so rows
    // added later through the program get higher ones.
    int location(const QString &name)
    {
        const int id = db().nextId("LaoDaten");
        db().exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (?, ?)", {id, name});
        return id;
    }

    // A stock item of a new article with one row per location, each booked in.
    int stockItem(const QList<std::pair<QString, double>> &locations)
    {
        // Drawn first because the LagDaten row refers to it. The tests also need artId themselves,
        // for order lines and reservations.
        artId = db().nextId("ArtDaten");
        db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_Einheit) values (?, 'Keilriemen', 'Stk')",
                  {artId});
        lagId = db().nextId("LagDaten");
        // Both totals start at 0 and the stock rises through LagBuchen below. An opening stock
        // written here directly would have no journal entry, and checkTotals would fail.
        db().exec("insert into LagDaten (Lag_Id, Lag_ArtId, Lag_Bestand, Lag_MBestand) values (?, ?, 0, 0)",
                  {lagId, artId});
        // A second call on the same fixture replaces artId, lagId and lasIds, so the ids of the
        // earlier item must be kept by the caller.
        lasIds.clear();
        for (const auto &[name, bestand] : locations) {
            const int lasId = StockLocations::addLocationRow(db(), lagId, location(name)).lasId;
            // A location given with 0 gets its row but no booking, since a quantity of 0 cannot be
            // booked. For {{"A", 5}, {"B", 0}} the journal thus starts with one entry, for A.
            if (bestand > 0)
                art->LagBuchen(bestand, lasId, -1, QStringLiteral("Anfangsbestand"));
            lasIds << lasId;
        }
        return lagId;
    }

    // Reads the stored row, so that a check sees what reached the database and not what a grid
    // happens to show.
    double bestand(int lasId) { return db().value("select Las_Bestand from LasDaten where Las_Id = ?", {lasId}).toDouble(); }

    // The item's total, the sum of its locations and the sum of its journal agree.
    void checkTotals(int lag)
    {
        // Three independent readings of one figure. With 2 booked in and 0.5 booked out, the total
        // is 1.5, the location rows add up to 1.5 and the journal gives 2 - 0.5 = 1.5. The
        // coalesce calls make an item without rows count as 0 instead of null.
        const double total = db().value("select Lag_Bestand from LagDaten where Lag_Id = ?", {lag}).toDouble();
        const double locations =
            db().value("select coalesce(sum(Las_Bestand), 0) from LasDaten where Las_LagId = ?", {lag}).toDouble();
        const double journal =
            db().value("select coalesce(sum(LLI_AnzEin - LLI_AnzAus), 0) from LLIDaten where LLI_LagId = ?", {lag})
                .toDouble();
        // A failed QCOMPARE returns from this helper alone: the test is marked as failed, but the
        // calling test function runs on.
        QCOMPARE(locations, total);
        QCOMPARE(journal, total);
    }

    // Gives one line per journal entry in the order of booking, as in/out, location and text: 3
    // booked into Regal A reads "3/0 Regal A [...]". Entries up to fromId are left out, which is
    // how tests skip the opening bookings. Numbers use a decimal point whatever the locale, so
    // half a piece reads 0.5.
    QStringList journal(int lag, int fromId = 0)
    {
        QStringList lines;
        for (const DbRow &r : db().rows("select LLI_AnzEin, LLI_AnzAus, LLI_Lagerort, LLI_Text from LLIDaten "
                                        "where LLI_LagId = ? and LLI_Id > ? order by LLI_Id",
                                        {lag, fromId}))
            lines << QString("%1/%2 %3 [%4]").arg(r.at(0).toDouble()).arg(r.at(1).toDouble()).arg(
                         r.at(2).toString(), r.at(3).toString());
        return lines;
    }

    // The mark to pass to journal() as fromId, taken before the action under test. It is the
    // highest id of the whole table, not of one item, and 0 when the journal is empty.
    int lastJournalId() { return db().value("select coalesce(max(LLI_Id), 0) from LLIDaten").toInt(); }

    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top, so testDb is ready before dm connects to it and goes after dm has closed.
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    std::unique_ptr<TDBArt> art;
    int artId = 0;
    int lagId = 0;
    // The Las_Id values in the order in which stockItem() was given the locations. A dialog may
    // sort by name, so index 0 here need not be row 0 there.
    QList<int> lasIds;
};

} // namespace

// Covers the rules that need neither database nor dialog. QtTest pairs each test with the function
// of the same name ending in _data and runs the test once per row of that table.
class TestStockRules : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row. The German format makes the comma the decimal sign and the point
    // the thousands separator, which the expected values below rely on.
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void parseQuantity_data();
    void parseQuantity();
    void canBook_data();
    void canBook();
    void bookingText_data();
    void bookingText();
    void duplicateName_data();
    void duplicateName();
};

void TestStockRules::parseQuantity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal comma") << "1,5" << true << 1.5;
    // A lone point is read as a decimal sign, so 2.25 is two and a quarter. Once a comma follows,
    // as in 1.250,50 further down, the point only groups thousands and the result is 1250.5.
    QTest::newRow("decimal point") << "2.25" << true << 2.25;
    QTest::newRow("blanks around") << " 3 " << true << 3.0;
    // Empty text is valid and means 0, so clearing a field is no input error. That nothing can be
    // booked with 0 is decided by canBook, not here.
    QTest::newRow("empty is nothing") << "" << true << 0.0;
    QTest::newRow("negative") << "-1,5" << true << -1.5;
    QTest::newRow("as the program shows it") << "1.250,50 " << true << 1250.5;
    // With two commas the text is refused as a whole; it must not be cut down to 1.2.
    QTest::newRow("two separators") << "1,2,3" << false << 0.0;
    QTest::newRow("letters") << "zwei" << false << 0.0;
}

void TestStockRules::parseQuantity()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const auto parsed = StockRules::parseQuantity(text);
    // The optional keeps unreadable text apart from a real 0. If a value was expected and none
    // came, this line ends the test before the optional is dereferenced below.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// newStock is expected for refused bookings too: 2.01 out of 2 gives -0.01 together with allowed =
// false. The result of newStock therefore says nothing about permission, and canBook has to be
// asked separately.
void TestStockRules::canBook_data()
{
    QTest::addColumn<bool>("einBuchen");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("stock");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<double>("newStock");
    QTest::newRow("in 3 onto 2") << true << 3.0 << 2.0 << true << 5.0;
    QTest::newRow("in 0") << true << 0.0 << 2.0 << false << 2.0;
    // A negative quantity is refused although the stock would stay above 0, at 2 - 1 = 1.
    // Otherwise booking in could be used to take stock out without an entry on the out side.
    QTest::newRow("in negative") << true << -1.0 << 2.0 << false << 1.0;
    // The limit is inclusive: taking out exactly what is held is allowed and leaves 0.
    QTest::newRow("out all") << false << 2.0 << 2.0 << true << 0.0;
    QTest::newRow("out part") << false << 0.5 << 2.0 << true << 1.5;
    QTest::newRow("out more than held") << false << 2.01 << 2.0 << false << -0.01;
    QTest::newRow("out 0") << false << 0.0 << 2.0 << false << 2.0;
    QTest::newRow("out of empty") << false << 1.0 << 0.0 << false << -1.0;
}

void TestStockRules::canBook()
{
    QFETCH(bool, einBuchen);
    QFETCH(double, quantity);
    QFETCH(double, stock);
    QFETCH(bool, allowed);
    QFETCH(double, newStock);
    QCOMPARE(StockRules::canBook(einBuchen, quantity, stock), allowed);
    // qFuzzyCompare works relative to the size of its arguments and is useless around 0, so both
    // sides are shifted by 1. That lets 2 - 2.01 pass as -0.01 although binary fractions do not
    // hit it exactly.
    QVERIFY(qFuzzyCompare(1 + StockRules::newStock(einBuchen, quantity, stock), 1 + newStock));
}

void TestStockRules::bookingText_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("preset");
    QTest::newRow("named user") << "Anna Meier" << "Buchung durch Anna Meier";
    // Without a user name the text falls back to "Bediener", so a journal entry does not end in an
    // empty name.
    QTest::newRow("user without name") << "" << "Buchung durch Bediener";
}

void TestStockRules::bookingText()
{
    QFETCH(QString, user);
    QFETCH(QString, preset);
    QCOMPARE(StockRules::presetBookingText(user), preset);
    // The journal form adds one blank to the text. This is why the entries expected in the dialog
    // tests read "Buchung durch Anna ]" with a blank before the bracket.
    QCOMPARE(StockRules::journalText(preset), preset + " ");
}

// Names are compared without regard to case, and that has to cover umlauts as well: "KÜHLRAUM"
// equals "Kühlraum", which a comparison folding only A to Z would miss.
void TestStockRules::duplicateName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<bool>("canAdd");
    QTest::newRow("same name") << "Regal A" << true << false;
    QTest::newRow("other case") << "REGAL a" << true << false;
    QTest::newRow("umlaut in other case") << "KÜHLRAUM" << true << false;
    QTest::newRow("new name") << "Regal B" << false << true;
    // Here the two answers part: an empty name duplicates nothing, yet it cannot be added.
    // canAddLocation is thus more than the opposite of isDuplicateName.
    QTest::newRow("empty") << "" << false << false;
}

void TestStockRules::duplicateName()
{
    QFETCH(QString, name);
    QFETCH(bool, duplicate);
    QFETCH(bool, canAdd);
    const QStringList names{"Regal A", "Kühlraum"};
    QCOMPARE(StockRules::isDuplicateName(names, name), duplicate);
    QCOMPARE(StockRules::canAddLocation(names, name), canAdd);
}

// Drives the dialog that books one quantity into or out of one location. The caller fills the
// public fields (EinBuchen, AktAnzahl, LasId and the texts) first and then calls fill() or shows
// the dialog, which works from those values.
class TestLagBuchDlg : public QObject
{
    Q_OBJECT
private slots:
    // Each data row gets its own clock, set to the same moment.
    void init() { m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 10), QTime(14, 30))); }
    // QtTest calls cleanup() after a failed test too, so the fixed time does not outlast its test,
    // and the next init() does not create a second clock while the first is still in place.
    void cleanup() { m_clock.reset(); }
    void books_data();
    void books();
    void outBeyondStockStaysDisabled();
    void zeroLeftForTheTextWaitsForAQuantity_data();
    void zeroLeftForTheTextWaitsForAQuantity();
    void longNamesShowWhole();
    void failedBookingIsReported();
    void quantityOutOfRangeRefused_data();
    void quantityOutOfRangeRefused();

private:
    std::unique_ptr<FixedClock> m_clock;
};

// Each row starts from a stock of 2. shownNew is what the dialog previews while typing, stored is
// what the row holds after booking, and journal is the single entry expected: 2 + 3 shows "5,00"
// and stores 5.
void TestLagBuchDlg::books_data()
{
    QTest::addColumn<bool>("einBuchen");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("shownNew");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("journal");
    QTest::newRow("in 3 onto 2, no user name")
        << true << "3" << "" << "5,00" << 5.0 << "3/0 Regal A [Buchung durch Bediener ]";
    QTest::newRow("out all, decimal comma")
        << false << "2,0" << "Anna" << "0,00" << 0.0 << "0/2 Regal A [Buchung durch Anna ]";
    QTest::newRow("out part") << false << "0,5" << "Anna" << "1,50" << 1.5 << "0/0.5 Regal A [Buchung durch Anna ]";
}

void TestLagBuchDlg::books()
{
    QFETCH(bool, einBuchen);
    QFETCH(QString, typed);
    QFETCH(QString, user);
    QFETCH(QString, shownNew);
    QFETCH(double, stored);
    QFETCH(QString, journal);
    Fixture f;
    // Must follow the Fixture, whose constructor empties the name, and precede the dialog, which
    // puts the name into its booking text.
    AktBenName = user;
    const int lag = f.stockItem({{"Regal A", 2}});
    // Taken after stockItem(), so that the opening booking of 2 is not among the entries compared
    // below.
    const int before = f.lastJournalId();
    TLagBuchDlg dlg;
    dlg.EinBuchen = einBuchen;
    dlg.AktAnzahl = 2;
    dlg.LasId = f.lasIds[0];
    dlg.LagerOrt = QStringLiteral("Regal A");
    dlg.fill();
    // The dialog opens with a quantity of 0, and the button stays off until there is something to
    // book.
    QVERIFY(!dlg.BtnBuchen->isEnabled());
    // Keys are inserted into what the field already holds, so the proposed value has to go first.
    dlg.Ed6->clear();
    QTest::keyClicks(dlg.Ed6, typed);
    // Checked while the field still has its text under edit: the preview and the button follow
    // each key, not the leaving of the field.
    QCOMPARE(dlg.Ed7->text(), shownNew);
    QVERIFY(dlg.BtnBuchen->isEnabled());
    dlg.BtnBuchen->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(f.bestand(f.lasIds[0]), stored);
    // Comparing the whole list also proves that one click made exactly one entry.
    QCOMPARE(f.journal(lag, before), QStringList{journal});
    f.checkTotals(lag);
}

// An article's name and the booking text of a user with a long name show whole, from their
// start.
void TestLagBuchDlg::longNamesShowWhole()
{
    // There is no Fixture here, as nothing is booked; the name is set and removed by the test
    // itself.
    AktBenName = QStringLiteral("Oberholzer-Brunner Hans-Peter");
    TLagBuchDlg dlg;
    dlg.EinBuchen = true;
    dlg.ArtBez = QStringLiteral("Keilriemen SPZ 1250 Lw ummantelt, ölbeständig");
    dlg.ArtTechBez = QStringLiteral("DIN 7753 Teil 1, antistatisch");
    dlg.fill();
    dlg.show();
    // Field widths are only meaningful once the layout has been applied to a window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (QLineEdit *e : {dlg.Ed1, dlg.Ed2, dlg.Ed8}) {
        // The 8 pixels on top of the text width leave room for the field's frame and inner
        // margins. The failing text is printed, since the loop alone would not tell which field
        // was too narrow.
        QVERIFY2(e->width() >= e->fontMetrics().horizontalAdvance(e->text()) + 8, qPrintable(e->text()));
        // A cursor at 0 keeps the start of the text in view; a line edit given a long text
        // otherwise scrolls to its end. The booking text in Ed8 is left out of this check.
        if (e != dlg.Ed8)
            QCOMPARE(e->cursorPosition(), 0);
    }
    AktBenName.clear();
}

void TestLagBuchDlg::outBeyondStockStaysDisabled()
{
    Fixture f;
    f.stockItem({{"Regal A", 2}});
    TLagBuchDlg dlg;
    dlg.EinBuchen = false;
    // The dialog judges the quantity by this value handed to it, so it has to match the 2 booked
    // by the fixture.
    dlg.AktAnzahl = 2;
    dlg.LasId = f.lasIds[0];
    dlg.fill();
    dlg.Ed6->clear();
    QTest::keyClicks(dlg.Ed6, "2,5");
    QVERIFY(!dlg.BtnBuchen->isEnabled());
    // click() on a disabled button does nothing, so the stock stays at 2. The call is made to show
    // that the disabled state is what holds the booking back.
    dlg.BtnBuchen->click();
    QCOMPARE(f.bestand(f.lasIds[0]), 2.0);
}

// The quantity starts at 0, which books nothing: the user goes on to the booking text without
// a word, and the button waits for a quantity. A negative quantity stays refused.
void TestLagBuchDlg::zeroLeftForTheTextWaitsForAQuantity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // An empty text means that no key is pressed, so the row tests the 0 the dialog proposes by
    // itself.
    QTest::newRow("as proposed") << QString() << false;
    QTest::newRow("0 typed") << "0" << false;
    QTest::newRow("-1 typed") << "-1" << true;
}

void TestLagBuchDlg::zeroLeftForTheTextWaitsForAQuantity()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    Fixture f;
    MessageRecorder messages;
    f.stockItem({{"Regal A", 2}});
    TLagBuchDlg dlg;
    dlg.EinBuchen = true;
    dlg.AktAnzahl = 2;
    dlg.LasId = f.lasIds[0];
    // Shown instead of merely filled, because the test is about focus, and focus needs an active
    // window.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QVERIFY(dlg.Ed6->hasFocus());
    if (!typed.isEmpty())
        QTest::keyClicks(dlg.Ed6, typed);
    // Tab makes the user leave the quantity, which is the moment the field is checked. A refused
    // value must give one message and keep the focus; an accepted 0 gives none and lets the focus
    // go.
    QTest::keyClick(dlg.Ed6, Qt::Key_Tab);
    QCOMPARE(messages.texts().size(), refused ? 1 : 0);
    QCOMPARE(dlg.Ed6->hasFocus(), refused);
    QVERIFY(!dlg.BtnBuchen->isEnabled());
}

void TestLagBuchDlg::failedBookingIsReported()
{
    Fixture f;
    MessageRecorder messages;
    // The second location is the one that disappears. The first keeps its 2, so checkTotals still
    // has real stock to compare afterwards.
    const int lag = f.stockItem({{"Regal A", 2}, {"Regal B", 0}});
    TLagBuchDlg dlg;
    dlg.EinBuchen = true;
    dlg.LasId = f.lasIds[1];
    dlg.fill();
    // Another workstation removed the row while the dialog was open.
    f.db().exec("delete from LasDaten where Las_Id = ?", {f.lasIds[1]});
    // The dialog cannot know that its row is gone: the button is enabled and the failure comes
    // only from the booking itself.
    dlg.Ed6->setText("4");
    dlg.BtnBuchen->click();
    QCOMPARE(messages.messages.size(), 1);
    // Only the start is compared, as the details of the failure follow the fixed text.
    QVERIFY(messages.messages[0].text.startsWith(MessAlgText(3)));
    QVERIFY(dlg.result() != int(QDialog::Accepted));
    // The failed booking must leave no half-done work, such as a raised total or a journal entry
    // without its location row.
    f.checkTotals(lag);
}

// A quantity nobody means is refused with the range of quantities as the dialog's own
// message; the dialog stays open and nothing is booked.
void TestLagBuchDlg::quantityOutOfRangeRefused_data()
{
    // wert is the number the refusal has to name for the typed text.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("wert");
    QTest::newRow("1e300") << "1e300" << 1e300;
    QTest::newRow("1e16 in digits") << "10000000000000000" << 1e16;
}

void TestLagBuchDlg::quantityOutOfRangeRefused()
{
    QFETCH(QString, typed);
    QFETCH(double, wert);
    Fixture f;
    MessageRecorder messages;
    const int lag = f.stockItem({{"Regal A", 2}});
    TLagBuchDlg dlg;
    dlg.EinBuchen = true;
    dlg.AktAnzahl = 2;
    dlg.LasId = f.lasIds[0];
    dlg.fill();
    dlg.Ed6->clear();
    QTest::keyClicks(dlg.Ed6, typed);
    // The text is still being edited when the button is clicked, so the range has to be checked on
    // booking and not just on leaving the field.
    dlg.BtnBuchen->click();
    // Named by the label the dialog shows at the field.
    QCOMPARE(messages.texts(), QStringList{ValueRanges::menge(QStringLiteral("Einbuchen von")).refusal(wert)});
    QVERIFY(dlg.result() != int(QDialog::Accepted));
    QCOMPARE(f.bestand(f.lasIds[0]), 2.0);
    f.checkTotals(lag);
}

// Drives the list of storage locations, where a name can be added or one can be chosen. Adding
// keeps the dialog open; choosing closes it and leaves the id in AktLaoId.
class TestLaoAusDlg : public QObject
{
    Q_OBJECT
private slots:
    void nameInOtherCaseIsRefused_data();
    void nameInOtherCaseIsRefused();
    void newLocationIsListedNotChosen();
    void duplicateEnteredElsewhereIsNotInserted();
    void emptyTableTakesANewName();
    void doubleClickChooses();
};

// A name can arrive without any key press, so both ways into the field are covered.
void TestLaoAusDlg::nameInOtherCaseIsRefused_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted with the mouse") << true;
}

void TestLaoAusDlg::nameInOtherCaseIsRefused()
{
    QFETCH(bool, byMouse);
    Fixture f;
    f.location("Regal A");
    TLaoAusDlg dlg;
    if (byMouse) {
        // setText() sends no key events, much like pasting with the mouse. A check hanging on key
        // presses alone would miss this text; the mouse click that follows is what such a user
        // does next.
        dlg.EdOrt->setText("regal a");
        QTest::mouseClick(dlg.EdOrt, Qt::LeftButton);
    } else {
        QTest::keyClicks(dlg.EdOrt, "regal a");
    }
    QVERIFY(!dlg.BtnErfassen->isEnabled());
    // The red text tells the user why the button is off.
    QCOMPARE(dlg.EdOrt->palette().color(QPalette::Text), QColor(Qt::red));
    dlg.BtnErfassen->click();
    // Still the single row from the fixture: the click on the disabled button inserted nothing.
    QCOMPARE(f.db().value("select count(*) from LaoDaten").toInt(), 1);
}

void TestLaoAusDlg::newLocationIsListedNotChosen()
{
    Fixture f;
    f.location("Regal A");
    TLaoAusDlg dlg;
    QTest::keyClicks(dlg.EdOrt, "Regal B");
    QVERIFY(dlg.BtnErfassen->isEnabled());
    dlg.BtnErfassen->click();
    QCOMPARE(dlg.Sg->rowCount(), 2);
    QCOMPARE(dlg.Sg->text(1, 0), QStringLiteral("Regal B"));
    // After a successful insert the field is emptied, and with an empty name the button goes off
    // again, so a second click cannot add the same name twice.
    QVERIFY(dlg.EdOrt->text().isEmpty());
    QVERIFY(!dlg.BtnErfassen->isEnabled());
    // 0 is the result of a dialog that was not accepted: adding a name must not choose it at the
    // same time.
    QCOMPARE(dlg.result(), 0);
    // Its id came from the generator: the next one drawn follows it.
    const int laoId = f.db().value("select Lao_Id from LaoDaten where Lao_Bezeichnung = 'Regal B'").toInt();
    QVERIFY(f.db().nextId("LaoDaten") > laoId);
}

void TestLaoAusDlg::duplicateEnteredElsewhereIsNotInserted()
{
    Fixture f;
    TLaoAusDlg dlg;
    // Inserted after the dialog was built, so the dialog's list does not contain it and the button
    // is enabled below. Only a fresh look at the table while saving can find that "Keller" and
    // "KELLER" are the same name.
    f.location("KELLER");
    QTest::keyClicks(dlg.EdOrt, "Keller");
    QVERIFY(dlg.BtnErfassen->isEnabled());
    dlg.BtnErfassen->click();
    QCOMPARE(f.db().value("select count(*) from LaoDaten").toInt(), 1);
    // The list is reloaded even though nothing was inserted, so the user sees the other entry, and
    // the button goes off because the name is now known to be taken.
    QCOMPARE(dlg.Sg->rowCount(), 1);
    QVERIFY(!dlg.BtnErfassen->isEnabled());
}

void TestLaoAusDlg::emptyTableTakesANewName()
{
    Fixture f;
    TLaoAusDlg dlg;
    // An empty list must not block adding, since there is then no other way to get a first
    // location from this dialog.
    QCOMPARE(dlg.Sg->rowCount(), 0);
    QVERIFY(!dlg.BtnErfassen->isEnabled());
    QTest::keyClicks(dlg.EdOrt, "Keller");
    dlg.BtnErfassen->click();
    QCOMPARE(dlg.Sg->rowCount(), 1);
}

void TestLaoAusDlg::doubleClickChooses()
{
    Fixture f;
    f.location("Regal B");
    // Entered second but expected at row 0: the list is sorted by name, not by id. The test would
    // fail if waehlen() mixed up the row with the order of entry.
    const int a = f.location("Regal A");
    TLaoAusDlg dlg;
    dlg.waehlen(0);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.AktLaoId, a);
}


namespace {

// Hands over the ids before laden(), which loads the item from them. Other settings that loading
// depends on, such as ReadOnly, have to be set before this is called.
void openEditor(TEdiLagDlg &dlg, Fixture &f, int lag)
{
    dlg.AktLagId = lag;
    dlg.AktArtId = f.artId;
    dlg.laden();
}

} // namespace

// Drives the editor of one stock item with its locations. LagMod is its report that something was
// changed: the tests expect it after a booking, move, removal, addition or saved minimum stock,
// and expect it to stay false when the action was refused.
class TestEdiLagDlg : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 10), QTime(14, 30))); }
    void cleanup() { m_clock.reset(); }
    void bookingReloadsTheGrid();
    void move_data();
    void move();
    void removeOnlyEmptyRows_data();
    void removeOnlyEmptyRows();
    void removeReReadsTheStock();
    void addLocationRow();
    void menu_data();
    void menu();
    void gridsFillTheirWidth_data();
    void gridsFillTheirWidth();
    void minimumStockOnClose_data();
    void minimumStockOnClose();
    void readOnlyChangesNothing();

private:
    std::unique_ptr<FixedClock> m_clock;
};

void TestEdiLagDlg::bookingReloadsTheGrid()
{
    Fixture f;
    const int lag = f.stockItem({{"Regal A", 2}});
    TEdiLagDlg dlg;
    openEditor(dlg, f, lag);
    // The cell text carries the article's unit and the blanks around it, so it has to match to the
    // character.
    QCOMPARE(dlg.Sg->text(0, TEdiLagDlg::ColBestand), QStringLiteral(" 2,00 Stk  "));
    // Registered before buchen(), because that call opens the booking dialog modally and does not
    // return until it is closed. The lambda plays the user inside it.
    answerDialog<TLagBuchDlg>([](TLagBuchDlg &d) {
        QCOMPARE(d.Ed5->text(), QStringLiteral("2,00"));
        d.Ed6->setText("1,5");
        d.BtnBuchen->click();
    });
    // Books out of row 0, as false stands for einBuchen here: 2 - 1.5 leaves 0.5. The grid row and
    // the total in EdBestand are separate displays, and both have to be refreshed.
    dlg.buchen(0, false);
    QVERIFY(dlg.LagMod);
    QCOMPARE(dlg.Sg->text(0, TEdiLagDlg::ColBestand), QStringLiteral(" 0,50 Stk  "));
    QCOMPARE(dlg.EdBestand->text(), QStringLiteral("0,50"));
    f.checkTotals(lag);
}

void TestEdiLagDlg::move_data()
{
    QTest::addColumn<double>("reserved");
    QTest::addColumn<double>("atB");
    QTest::addColumn<double>("total");
    QTest::addColumn<QStringList>("journal");
    // A move is one journal entry with the same quantity in and out. It adds 5 - 5 = 0 to the
    // journal sum, so the item's total stays at 5.
    QTest::newRow("no reservation") << 0.0 << 5.0 << 5.0 << QStringList{"5/5 B [Umgebucht von \"A\"]"};
    // Stock arriving at the new location first serves an open reservation. Of the 5 moved, 2 are
    // issued at once, which leaves 3 at B and a second entry "0/2 B".
    QTest::newRow("serves order W first")
        << 2.0 << 3.0 << 3.0 << QStringList{"5/5 B [Umgebucht von \"A\"]", "0/2 B [Wartung R]"};
}

void TestEdiLagDlg::move()
{
    QFETCH(double, reserved);
    QFETCH(double, atB);
    QFETCH(double, total);
    QFETCH(QStringList, journal);
    Fixture f;
    const int lag = f.stockItem({{"A", 5}, {"B", 0}});
    const int ersId = f.db().nextId("ErsDaten");
    if (reserved > 0) {
        // The reference R comes back in the text of the journal entry for the issue, "Wartung R".
        f.db().exec("insert into WalDaten (Wal_Id, Wal_Referenz, Wal_Status) values (77, 'R', 2)");
        // Starts with nothing issued and the whole quantity reserved, the state the move is
        // expected to turn round.
        f.db().exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Lager, Ers_Reserviert) "
                    "values (?, 77, ?, ?, 0, ?)",
                    {ersId, f.artId, reserved, reserved});
    }
    const int before = f.lastJournalId();
    TEdiLagDlg dlg;
    openEditor(dlg, f, lag);
    // The row being moved is the current one in the grid; verschieben() is given only the target's
    // Las_Id.
    dlg.Sg->setCurrentRow(0);
    dlg.verschieben(f.lasIds[1]);
    QVERIFY(dlg.LagMod);
    // A move takes everything, and the emptied source row is deleted in the database as well as in
    // the grid.
    QCOMPARE(dlg.Sg->rowCount(), 1);
    QCOMPARE(f.db().value("select count(*) from LasDaten where Las_Id = ?", {f.lasIds[0]}).toInt(), 0);
    QCOMPARE(f.bestand(f.lasIds[1]), atB);
    QCOMPARE(f.journal(lag, before), journal);
    QCOMPARE(f.db().value("select Lag_Bestand from LagDaten where Lag_Id = ?", {lag}).toDouble(), total);
    if (reserved > 0) {
        const auto ers = f.db().row("select Ers_Lager, Ers_Reserviert from ErsDaten where Ers_Id = ?", {ersId});
        // The quantity passes from Ers_Reserviert to Ers_Lager: 0 and 2 become 2 and 0. If it
        // stayed reserved, the same pieces could be issued a second time.
        QCOMPARE(ers->at(0).toDouble(), reserved);
        QCOMPARE(ers->at(1).toDouble(), 0.0);
    }
    f.checkTotals(lag);
}

void TestEdiLagDlg::removeOnlyEmptyRows_data()
{
    QTest::addColumn<QList<double>>("stocks");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("removable");
    QTest::newRow("empty row of two") << QList<double>{3, 0} << 1 << true;
    QTest::newRow("row with stock") << QList<double>{3, 0} << 0 << false;
    // The last row stays even when it is empty, so that the item keeps a location to book into.
    QTest::newRow("single empty row") << QList<double>{0} << 0 << false;
}

void TestEdiLagDlg::removeOnlyEmptyRows()
{
    QFETCH(QList<double>, stocks);
    QFETCH(int, row);
    QFETCH(bool, removable);
    Fixture f;
    QList<std::pair<QString, double>> locations;
    // Names rise with the index (Regal A, Regal B), so the grid row matches the position in stocks
    // whether rows are ordered by name or by entry.
    for (int i = 0; i < stocks.size(); ++i)
        locations << std::pair{QStringLiteral("Regal %1").arg(QChar(u'A' + i)), stocks[i]};
    const int lag = f.stockItem(locations);
    TEdiLagDlg dlg;
    openEditor(dlg, f, lag);
    dlg.Sg->setCurrentRow(row);
    dlg.PC1->setCurrentIndex(TEdiLagDlg::PageLager);
    // Setting the current row does not emit clicked, so the signal is sent by hand to let the
    // dialog work out the state of its buttons for this row.
    emit dlg.Sg->clicked(dlg.Sg->model()->index(row, TEdiLagDlg::ColLagerort));
    QCOMPARE(dlg.BtnLoeschen->isEnabled(), removable);
    // Called directly even when the button is off, so the method has to refuse by itself; the
    // disabled button alone would not be enough.
    dlg.lagerortLoeschen();
    QCOMPARE(dlg.Sg->rowCount(), removable ? int(stocks.size()) - 1 : int(stocks.size()));
    QCOMPARE(dlg.LagMod, removable);
    f.checkTotals(lag);
}

void TestEdiLagDlg::removeReReadsTheStock()
{
    Fixture f;
    const int lag = f.stockItem({{"Regal A", 3}, {"Regal B", 0}});
    TEdiLagDlg dlg;
    openEditor(dlg, f, lag);
    dlg.Sg->setCurrentRow(1);
    // Another workstation books into the row the editor still shows empty.
    f.art->LagBuchen(2, f.lasIds[1], -1, QStringLiteral("Buchung durch Max "));
    // The grid still shows 0 here, so the deletion has to read the stock again first. Trusting the
    // grid would delete a row holding 2 pieces. Instead the row stays and the grid is brought up
    // to date.
    dlg.lagerortLoeschen();
    QCOMPARE(f.bestand(f.lasIds[1]), 2.0);
    QCOMPARE(dlg.Sg->rowCount(), 2);
    QCOMPARE(dlg.Sg->text(1, TEdiLagDlg::ColBestand), QStringLiteral(" 2,00 Stk  "));
    f.checkTotals(lag);
}

void TestEdiLagDlg::addLocationRow()
{
    Fixture f;
    const int lag = f.stockItem({{"Regal A", 1}});
    const int keller = f.location("Keller");
    TEdiLagDlg dlg;
    openEditor(dlg, f, lag);
    dlg.lagerortHinzufuegen(keller);
    QVERIFY(dlg.LagMod);
    QCOMPARE(dlg.Sg->rowCount(), 2);
    // Read through currentRow(), since the place of the new row depends on the sorting; what
    // matters is that it is selected.
    QCOMPARE(dlg.Sg->text(dlg.Sg->currentRow(), TEdiLagDlg::ColLagerort), QStringLiteral("Keller"));
    // The new row is empty and not the only one: it may go again at once.
    QVERIFY(dlg.BtnLoeschen->isEnabled());
    QVERIFY(dlg.PmLoeschen->isEnabled());
    const int lasId = dlg.Sg->value(dlg.Sg->currentRow(), TEdiLagDlg::ColLasId).toInt();
    // The row's id came from the generator, so the next one drawn lies above it and cannot
    // collide.
    QVERIFY(f.db().nextId("LasDaten") > lasId);

    // Cleared so that the second call can be judged alone. Adding a location the item already has
    // creates no row and reports no change, but it does select the existing row.
    dlg.LagMod = false;
    dlg.Sg->setCurrentRow(1);
    dlg.lagerortHinzufuegen(keller);
    QVERIFY(!dlg.LagMod);
    QCOMPARE(dlg.Sg->rowCount(), 2);
    QCOMPARE(dlg.Sg->text(dlg.Sg->currentRow(), TEdiLagDlg::ColLagerort), QStringLiteral("Keller"));
    f.checkTotals(lag);
}

// The two print entries are expected to be present but disabled, so a missing entry and a disabled
// one count as different results.
void TestEdiLagDlg::menu_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("save") << "Speichern und beenden" << true;
    QTest::newRow("end") << "Beenden" << true;
    QTest::newRow("data print") << "Daten Drucken" << false;
    QTest::newRow("list print") << "Listen drucken" << false;
    QTest::newRow("help") << "zum Thema" << true;
}

void TestEdiLagDlg::menu()
{
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    Fixture f;
    // The editor is not loaded with an item: these entries have their state from the start.
    TEdiLagDlg dlg;
    QAction *found = nullptr;
    // Mnemonic marks and surplus blanks are removed before comparing, so moving an & in a caption
    // does not break the test.
    for (QAction *a : dlg.findChildren<QAction *>())
        if (a->text().remove(u'&').simplified() == caption)
            found = a;
    // Ends the test when no caption matched, before the null pointer is used in the next line.
    QVERIFY(found);
    QCOMPARE(found->isEnabled(), enabled);
}

void TestEdiLagDlg::gridsFillTheirWidth_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("location picker") << "picker";
    QTest::newRow("spreading") << "spreading";
}

// Widened, the booking dialogs' grids leave no empty room beside their columns.
void TestEdiLagDlg::gridsFillTheirWidth()
{
    QFETCH(QString, dialog);
    Fixture f;
    f.stockItem({{"Regal A", 2}});
    std::unique_ptr<QDialog> dlg;
    if (dialog == "picker")
        dlg = std::make_unique<TLaoAusDlg>();
    else
        dlg = std::make_unique<TLagZuwDlg>(QList<SpreadLocation>{{f.lasIds[0], QStringLiteral("Regal A"), 2}});
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->resize(760, dlg->height());
    auto *grid = dlg->findChild<ListGrid *>();
    // The window system may apply a new size with a delay, so the width is waited for before
    // columns are measured.
    QTRY_COMPARE(dlg->width(), 760);
    int shown = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            shown += grid->columnWidth(c);
    // Compared with the viewport, which is the room left for cells without frame and scroll bar.
    // Columns may be wider than that, but not narrower.
    QVERIFY2(shown >= grid->viewport()->width(), qPrintable(QString::number(shown)));
}

void TestEdiLagDlg::minimumStockOnClose_data()
{
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<double>("stored");
    // With automatic saving the value is stored without a question.
    QTest::newRow("auto-save") << true << false << false << 4.5;
    QTest::newRow("asked, yes") << false << true << true << 4.5;
    // Answering No leaves the 0 with which the fixture inserted Lag_MBestand.
    QTest::newRow("asked, no") << false << false << true << 0.0;
}

void TestEdiLagDlg::minimumStockOnClose()
{
    QFETCH(bool, autoSave);
    QFETCH(bool, answerYes);
    QFETCH(bool, asked);
    QFETCH(double, stored);
    Fixture f;
    MessageRecorder messages;
    // The answer must be set before reject(), which asks its question and waits for it.
    messages.answerWith(answerYes ? MsgButton::Yes : MsgButton::No);
    AutoSichern = autoSave;
    const int lag = f.stockItem({{"Regal A", 1}});
    // The item was inserted with plain SQL behind this dataset, so the dataset is read again to
    // contain it.
    f.art->IBQLag.refresh();
    TEdiLagDlg dlg;
    openEditor(dlg, f, lag);
    dlg.EdMBestand->setText("4,5");
    // Closing by reject() is the path under test: an edited minimum stock is not simply lost, but
    // saved or asked about.
    dlg.reject();
    // Put back before the first check, because a failing QCOMPARE returns at once and would leave
    // automatic saving on for the tests that follow.
    AutoSichern = false;
    QCOMPARE(messages.texts().contains(MessAlgText(10)), asked);
    QCOMPARE(f.db().value("select Lag_MBestand from LagDaten where Lag_Id = ?", {lag}).toDouble(), stored);
    // Only a value really written counts as a change, so the answer No leaves LagMod false.
    QCOMPARE(dlg.LagMod, stored > 0);
}

void TestEdiLagDlg::readOnlyChangesNothing()
{
    Fixture f;
    const int lag = f.stockItem({{"Regal A", 3}, {"Regal B", 0}});
    TEdiLagDlg dlg;
    // Set before loading, which then marks the title and disables the buttons.
    dlg.ReadOnly = true;
    openEditor(dlg, f, lag);
    QVERIFY(dlg.windowTitle().endsWith(" (RO)"));
    QVERIFY(!dlg.BtnNeu->isEnabled());
    // The calls go past the disabled buttons on purpose: booking, moving and removing each have to
    // respect ReadOnly on their own. No answer for a booking dialog is prepared, since none may
    // open.
    dlg.buchen(0, true);
    dlg.verschieben(f.lasIds[1]);
    // Row 1 is empty and one of two, so it could be removed if the editor were not read-only.
    dlg.Sg->setCurrentRow(1);
    dlg.lagerortLoeschen();
    QCOMPARE(f.bestand(f.lasIds[0]), 3.0);
    QCOMPARE(dlg.Sg->rowCount(), 2);
    QVERIFY(!dlg.LagMod);
}

// Covers the delivery rules as plain functions: the status of an order, when to ask about too
// much, and when a spread is whole.
class TestDeliveryRules : public QObject
{
    Q_OBJECT
private slots:
    void orderStatus_data();
    void orderStatus();
    void needsConfirmation_data();
    void needsConfirmation();
    void spreadComplete_data();
    void spreadComplete();
};

using Lines = QList<std::pair<double, double>>;

// Each pair holds the ordered and then the delivered quantity. The status is 1 while nothing has
// come, 2 when part has come and 3 when no line is short.
void TestDeliveryRules::orderStatus_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("status");
    // No line is short in an order without lines, so it counts as complete.
    QTest::newRow("no lines") << Lines{} << 3;
    // More than ordered also completes a line: 3 delivered of 2.
    QTest::newRow("all delivered") << Lines{{10, 10}, {2, 3}} << 3;
    QTest::newRow("one partly") << Lines{{10, 10}, {2, 1}} << 2;
    // One complete line is enough to lift the order from 1 to 2, even though the other has had no
    // delivery.
    QTest::newRow("one untouched") << Lines{{10, 0}, {2, 2}} << 2;
    QTest::newRow("nothing delivered") << Lines{{10, 0}, {2, 0}} << 1;
}

void TestDeliveryRules::orderStatus()
{
    QFETCH(Lines, lines);
    QFETCH(int, status);
    QCOMPARE(DeliveryRules::orderStatus(lines), status);
}

// The ordered quantity is 10 in each row. A question is due only if the entry exceeds both the
// order and what is already stored: 12 over a stored 4 asks, 12 over a stored 12 does not, and 13
// over it asks again.
void TestDeliveryRules::needsConfirmation_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("entered");
    QTest::addColumn<bool>("asked");
    QTest::newRow("complete") << 4.0 << 10.0 << false;
    QTest::newRow("over-delivery entered") << 4.0 << 12.0 << true;
    QTest::newRow("over-delivery stored already") << 12.0 << 12.0 << false;
    QTest::newRow("over-delivery raised") << 12.0 << 13.0 << true;
}

void TestDeliveryRules::needsConfirmation()
{
    QFETCH(double, stored);
    QFETCH(double, entered);
    QFETCH(bool, asked);
    DeliveryLine line;
    line.bestellt = 10;
    line.geliefert = stored;
    line.eingegeben = entered;
    QCOMPARE(DeliveryRules::needsConfirmation({line}), asked);
}

void TestDeliveryRules::spreadComplete_data()
{
    QTest::addColumn<QList<double>>("parts");
    QTest::addColumn<bool>("complete");
    QTest::newRow("all at the first") << QList<double>{5, 0} << true;
    QTest::newRow("three and two") << QList<double>{3, 2} << true;
    QTest::newRow("too little") << QList<double>{3, 1} << false;
    QTest::newRow("too much") << QList<double>{5, 1} << false;
    // The sum is right, 6 - 1 = 5, so adding up alone would accept it. A negative part has to be
    // refused separately, as it would take stock out of a location during a delivery.
    QTest::newRow("negative part") << QList<double>{6, -1} << false;
    QTest::newRow("decimals") << QList<double>{0.1, 4.9} << true;
}

void TestDeliveryRules::spreadComplete()
{
    QFETCH(QList<double>, parts);
    QFETCH(bool, complete);
    QCOMPARE(DeliveryRules::spreadComplete(parts, 5), complete);
}

// Drives the dialog that records deliveries for an order, down to its effect on stock, journal,
// order line and order status. The helpers below work with one fixed order, 500, and its one line,
// 600.
class TestBstTeilDlg : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 10), QTime(14, 30))); }
    void cleanup() { m_clock.reset(); }
    void completesALine();
    void partialDeliveryTypedAndTakenWithReturn();
    void overDelivery_data();
    void overDelivery();
    void overDeliveryStoredIsNotAskedAgain();
    void spreadOverTwoLocations_data();
    void spreadOverTwoLocations();
    void statusFollowsTheStoredLines_data();
    void statusFollowsTheStoredLines();
    void secondWorkstationBooksOnce();
    void spreadTrimmedToWhatIsMissing();
    void spreadingDialogAcceptsOnlyTheWhole();
    void spreadingDialogTakesTypingAndBooksOnlyByItsButton();
    void deliveryDatesRoundTrip_data();
    void deliveryDatesRoundTrip();
    void deliveryDateNoDateRefused();
    void saveRefusesASpreadThatDoesNotAddUp();
    void deliveryOutOfRangeRefused_data();
    void deliveryOutOfRangeRefused();

private:
    // An order "Vexa-20261210-01" with one line of 10 of the fixture's article, 4 delivered.
    int order(Fixture &f, double geliefert = 4, int status = 2)
    {
        // Needs stockItem() before it, because the line refers to f.artId. The ids are fixed so
        // that line(), status() and the SQL in the tests can name them, which allows one such
        // order per fixture.
        f.db().exec("insert into BstDaten (Bst_Id, Bst_Nummer, Bst_Status) values (500, 'Vexa-20261210-01', ?)",
                    {status});
        // Bat_LDatum is not set, so the line starts without a delivery date. 10 pieces at 2.5 give
        // the order sum of 25 that completesALine() expects.
        f.db().exec("insert into BatDaten (Bat_Id, Bat_BstId, Bat_ArtId, Bat_Anzahl, Bat_Geliefert, "
                    "Bat_ArtBezeichnung, Bat_ArtPreis) values (600, 500, ?, 10, ?, ?, 2.5)",
                    {f.artId, geliefert, QStringLiteral("Keilriemen\rSPA 1250")});
        return 500;
    }
    static void openDialog(TBstTeilDlg &dlg, int bstId)
    {
        // The dialog loads by these two values, so they have to be set first. The number also ends
        // up in the journal text of each booking.
        dlg.BstNr = bstId;
        dlg.BstNummer = QStringLiteral("Vexa-20261210-01");
        dlg.laden();
    }
    static void enter(TBstTeilDlg &dlg, const QString &quantity)
    {
        // A failure here returns from this helper only; the calling test goes on and fails at its
        // next check.
        QVERIFY(typeIntoCell(*dlg.Sg1, 0, TBstTeilDlg::ColGeliefert, quantity));
    }
    static QString line(Fixture &f)
    {
        const auto r = f.db().row("select Bat_Geliefert, Bat_LDatum from BatDaten where Bat_Id = 600");
        // Quantity and date with a blank between them. Without a date the second part is empty, so
        // an open line reads "4 " and the trailing blank belongs to the expected text.
        return QString("%1 %2").arg(r->at(0).toDouble()).arg(r->at(1).toDate().toString("dd.MM.yyyy"));
    }
    static int status(Fixture &f) { return f.db().value("select Bst_Status from BstDaten where Bst_Id = 500").toInt(); }

    std::unique_ptr<FixedClock> m_clock;
};

void TestBstTeilDlg::completesALine()
{
    Fixture f;
    const int lag = f.stockItem({{"Regal A", 1}});
    const int before = f.lastJournalId();
    TBstTeilDlg dlg;
    openDialog(dlg, order(f));
    // The column has a scale of its own: 1 for partly delivered and 2 for complete, where the
    // order status uses 2 and 3.
    QCOMPARE(dlg.Sg1->value(0, TBstTeilDlg::ColStatus).toInt(), 1);
    // The carriage return stored in the description has to become a line break in the grid.
    QCOMPARE(dlg.Sg1->text(0, TBstTeilDlg::ColBezeichnung), QStringLiteral("Keilriemen\nSPA 1250"));
    QCOMPARE(dlg.PSumme->text(), Money::of(25).currencyText() + u' ');
    enter(dlg, "10");
    QCOMPARE(dlg.Sg1->value(0, TBstTeilDlg::ColStatus).toInt(), 2);
    dlg.speichern();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // What is booked is the difference to the stored quantity, 10 - 4 = 6, not the 10 entered. The
    // item has a single location, so no spreading dialog comes up.
    QCOMPARE(f.journal(lag, before), QStringList{"6/0 Regal A [Bestelleingang <Vexa-20261210-01>]"});
    // Completing the line dates it with the day of the fixed clock, as no date was entered.
    QCOMPARE(line(f), QStringLiteral("10 10.12.2026"));
    QCOMPARE(status(f), 3);
    QCOMPARE(dlg.Status, 3);
    f.checkTotals(lag);
}

void TestBstTeilDlg::partialDeliveryTypedAndTakenWithReturn()
{
    Fixture f;
    const int lag = f.stockItem({{"Regal A", 1}});
    TBstTeilDlg dlg;
    dlg.BstNr = order(f);
    dlg.BstNummer = QStringLiteral("Vexa-20261210-01");
    // Showing the dialog loads the order by itself, so laden() is not called here.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.Sg1->text(0, TBstTeilDlg::ColBestellt), QStringLiteral("10,00 "));
    QCOMPARE(dlg.Sg1->text(0, TBstTeilDlg::ColGeliefert), QStringLiteral("4,00"));
    // The Return that takes the typed quantity leaves the dialog open, and so does the next
    // one: only the button books.
    enter(dlg, "7");
    QCOMPARE(dlg.Sg1->text(0, TBstTeilDlg::ColGeliefert), QStringLiteral("7,00"));
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.Sg1->value(0, TBstTeilDlg::ColStatus).toInt(), 1);
    // Return and Enter on the grid must not reach the save button as a default button would have
    // it; the database is checked below to be unchanged.
    QTest::keyClick(dlg.Sg1, Qt::Key_Return);
    QTest::keyClick(dlg.Sg1, Qt::Key_Enter);
    QVERIFY(dlg.isVisible());
    QCOMPARE(line(f), QStringLiteral("4 "));
    QCOMPARE(f.bestand(f.lasIds[0]), 1.0);
    QTest::mouseClick(dlg.BtnSpeichern, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The line is still 3 short, so it gets no delivery date.
    QCOMPARE(line(f), QStringLiteral("7 "));
    // 7 - 4 = 3 arrive on top of the 1 in stock.
    QCOMPARE(f.bestand(f.lasIds[0]), 4.0);
    f.checkTotals(lag);
}

void TestBstTeilDlg::overDelivery_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("confirmed") << true;
    QTest::newRow("refused") << false;
}

void TestBstTeilDlg::overDelivery()
{
    QFETCH(bool, yes);
    Fixture f;
    MessageRecorder messages;
    messages.answerWith(yes ? MsgButton::Yes : MsgButton::No);
    const int lag = f.stockItem({{"Regal A", 1}});
    TBstTeilDlg dlg;
    openDialog(dlg, order(f));
    enter(dlg, "12");
    // The colour is asked of the grid's row model, as the view itself does when painting; the red
    // warns before anything is saved.
    QCOMPARE(dlg.Sg1->rows().data(dlg.Sg1->model()->index(0, TBstTeilDlg::ColGeliefert), Qt::ForegroundRole)
                 .value<QColor>(),
             QColor(Qt::red));
    dlg.speichern();
    QCOMPARE(messages.texts(), QStringList{MessArtText(40)});
    QCOMPARE(dlg.result() == QDialog::Accepted, yes);
    // Confirmed, the whole difference goes into stock: 1 + (12 - 4) = 9. Refused, nothing is
    // booked and the dialog is not accepted, so the quantity can be corrected.
    QCOMPARE(f.bestand(f.lasIds[0]), yes ? 9.0 : 1.0);
    QCOMPARE(line(f).section(' ', 0, 0), yes ? QStringLiteral("12") : QStringLiteral("4"));
    QCOMPARE(status(f), yes ? 3 : 2);
    f.checkTotals(lag);
}

void TestBstTeilDlg::overDeliveryStoredIsNotAskedAgain()
{
    Fixture f;
    MessageRecorder messages;
    const int lag = f.stockItem({{"Regal A", 1}});
    TBstTeilDlg dlg;
    // 12 of 10 are already stored, so saving unchanged has a difference of 0: nothing to ask and
    // nothing to book.
    openDialog(dlg, order(f, 12, 3));
    dlg.speichern();
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(f.bestand(f.lasIds[0]), 1.0);
    f.checkTotals(lag);
}

// The entry of 5 has to be divided between two locations. The rows cover a completed spread, a
// cancelled one and one whose location vanishes between the dialog and the save.
void TestBstTeilDlg::spreadOverTwoLocations_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("removed"); // the location another workstation removes meanwhile
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QString>("line");
    QTest::newRow("three and two")
        << true << ""
        << QStringList{"3/0 A [Bestelleingang <Vexa-20261210-01>]", "2/0 B [Bestelleingang <Vexa-20261210-01>]"}
        << "5 10.12.2026";
    QTest::newRow("cancelled") << false << "" << QStringList{} << "0 ";
    // Nothing booked, nothing recorded, and the user is told which location failed.
    QTest::newRow("the empty location removed before the save") << true << "A" << QStringList{} << "0 ";
}

void TestBstTeilDlg::spreadOverTwoLocations()
{
    QFETCH(bool, accepted);
    QFETCH(QString, removed);
    QFETCH(QStringList, journal);
    QFETCH(QString, line);
    Fixture f;
    MessageRecorder messages;
    // B comes first on purpose: lasIds[0] is B, while the spreading dialog sorts by name and shows
    // A in row 0.
    const int lag = f.stockItem({{"B", 1}, {"A", 0}});
    const int before = f.lastJournalId();
    const int bstId = order(f, 0, 1);
    // Lowers the ordered quantity to 5, so that the entry of 5 completes the line without a
    // question about too much.
    f.db().exec("update BatDaten set Bat_Anzahl = 5 where Bat_Id = 600");
    TBstTeilDlg dlg;
    openDialog(dlg, bstId);
    enter(dlg, "5");
    answerDialog<TLagZuwDlg>([&](TLagZuwDlg &z) {
        // The dialog proposes the full quantity at the first location, so it can be accepted
        // without typing.
        QCOMPARE(z.Sg->text(0, TLagZuwDlg::ColEinbuchen), QStringLiteral("5,00"));
        QVERIFY(z.BtnUebernehmen->isEnabled());
        if (!accepted) {
            z.reject();
            return;
        }
        QVERIFY(typeIntoCell(*z.Sg, 0, TLagZuwDlg::ColEinbuchen, "3"));
        // With 3 + 0 the spread is 2 short of 5, so it cannot be accepted until the second row has
        // its 2.
        QVERIFY(!z.BtnUebernehmen->isEnabled());
        QVERIFY(typeIntoCell(*z.Sg, 1, TLagZuwDlg::ColEinbuchen, "2"));
        QVERIFY(z.BtnUebernehmen->isEnabled());
        z.BtnUebernehmen->click();
        if (!removed.isEmpty()) {
            // The row is deleted after the user has accepted the spread and before speichern()
            // books it, so the booking meets a location that is gone.
            OtherWorkstation other(f.testDb, [&](Tx &tx) {
                tx.exec("delete from LasDaten where Las_Id = ?", {f.lasIds[removed == u"B" ? 0 : 1]});
            });
        }
    });
    dlg.speichern();
    QCOMPARE(f.journal(lag, before), journal);
    QCOMPARE(messages.texts().contains(MessArtText(41)), !accepted);
    // Qualified because the local variable line hides the helper function of that name.
    QCOMPARE(TestBstTeilDlg::line(f), line);
    // A cancelled spread leaves the order as the stored lines make it.
    QCOMPARE(status(f), line.startsWith(u'5') ? 3 : 1);
    // A cancelled spread still lets the dialog finish as accepted, having skipped that line with a
    // message. A failed booking keeps it open.
    QCOMPARE(dlg.result() == QDialog::Accepted, removed.isEmpty());
    if (!removed.isEmpty())
        QVERIFY2(messages.texts().value(0).contains('"' + removed + '"'), qPrintable(messages.texts().value(0)));
    f.checkTotals(lag);
}

// In both rows nothing is booked, and the order status is worked out again from the stored lines
// rather than from the entries.
void TestBstTeilDlg::statusFollowsTheStoredLines_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("storedStatus");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("status");
    // An entry of 5 below the stored 10 does not take a delivery back: the line keeps 10 and the
    // order stays complete.
    QTest::newRow("lowered quantity") << 10.0 << 3 << "5" << 3;
    // The stored status 2 does not fit a line with nothing delivered, so saving sets it to 1.
    QTest::newRow("all 0") << 0.0 << 2 << "0" << 1;
}

void TestBstTeilDlg::statusFollowsTheStoredLines()
{
    QFETCH(double, stored);
    QFETCH(int, storedStatus);
    QFETCH(QString, entered);
    QFETCH(int, status);
    Fixture f;
    const int lag = f.stockItem({{"Regal A", 1}});
    TBstTeilDlg dlg;
    openDialog(dlg, order(f, stored, storedStatus));
    enter(dlg, entered);
    dlg.speichern();
    QCOMPARE(TestBstTeilDlg::status(f), status);
    QCOMPARE(line(f).section(' ', 0, 0).toDouble(), stored);
    QCOMPARE(f.bestand(f.lasIds[0]), 1.0);
    f.checkTotals(lag);
}

void TestBstTeilDlg::secondWorkstationBooksOnce()
{
    Fixture f;
    const int lag = f.stockItem({{"Regal A", 1}});
    TBstTeilDlg dlg;
    openDialog(dlg, order(f));
    enter(dlg, "10");
    // The other workstation loaded the same delivery and saves it first.
    const auto other = f.testDb.connect();
    // Built as the dialog holds it: 4 delivered when loaded, 10 entered now.
    DeliveryLine entry;
    entry.batId = 600;
    entry.artId = f.artId;
    entry.bestellt = 10;
    entry.geliefert = 4;
    entry.eingegeben = 10;
    DeliveryReceipt(*other, 500, QStringLiteral("Vexa-20261210-01")).save({entry}, {});
    dlg.speichern();
    // The first save books 10 - 4 = 6, giving 1 + 6 = 7. The dialog still remembers 4, but the
    // save goes by the quantity now stored, finds 10 and books nothing; relying on its old value
    // would give 13.
    QCOMPARE(f.bestand(f.lasIds[0]), 7.0);
    QCOMPARE(status(f), 3);
    f.checkTotals(lag);
}

void TestBstTeilDlg::spreadTrimmedToWhatIsMissing()
{
    Fixture f;
    const int lag = f.stockItem({{"A", 0}, {"B", 0}});
    order(f, 0, 1);
    // Spread for 5 at this workstation while another one stored 1 of the delivery.
    f.db().exec("update BatDaten set Bat_Geliefert = 1 where Bat_Id = 600");
    DeliveryLine entry;
    entry.batId = 600;
    entry.artId = f.artId;
    entry.bestellt = 10;
    entry.eingegeben = 5;
    // The spread adds up to 5, but 1 is already stored, so just 5 - 1 = 4 may be booked. The
    // surplus is cut from the last location: 3 stay at the first and the second gets 1 of its 2.
    // With 5 of 10 delivered the status is 2.
    const int status = DeliveryReceipt(f.db(), 500, QStringLiteral("Vexa-20261210-01"))
                           .save({entry}, {{600, {{f.lasIds[0], 3}, {f.lasIds[1], 2}}}});
    QCOMPARE(status, 2);
    QCOMPARE(f.bestand(f.lasIds[0]), 3.0);
    QCOMPARE(f.bestand(f.lasIds[1]), 1.0);
    QCOMPARE(line(f).section(' ', 0, 0), QStringLiteral("5"));
    f.checkTotals(lag);
}

void TestBstTeilDlg::spreadingDialogAcceptsOnlyTheWhole()
{
    Fixture f;
    MessageRecorder messages;
    f.stockItem({{"A", 1}, {"B", 2}});
    // Used here only to list the article's locations, so it needs no real order.
    DeliveryReceipt receipt(f.db(), 0, QString());
    TLagZuwDlg dlg(receipt.locations(f.artId));
    dlg.Anzahl = 5;
    dlg.ArtId = f.artId;
    dlg.fill();
    QCOMPARE(dlg.Sg->rowCount(), 2);
    QCOMPARE(dlg.Sg->text(1, TLagZuwDlg::ColBestand), QStringLiteral("2,00"));
    QVERIFY(typeIntoCell(*dlg.Sg, 1, TLagZuwDlg::ColEinbuchen, "1,5"));
    // The first row still holds the proposed 5, so the sum is 6.5 and too large. Typing 3,5 there
    // brings it to exactly 5.
    QVERIFY(!dlg.BtnUebernehmen->isEnabled());
    QVERIFY(typeIntoCell(*dlg.Sg, 0, TLagZuwDlg::ColEinbuchen, "3,5"));
    QVERIFY(dlg.BtnUebernehmen->isEnabled());
    dlg.BtnUebernehmen->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The result has an entry for each row in the order of the grid, so index 1 is the 1.5 typed
    // into the second row.
    QCOMPARE(dlg.Verteilung.size(), 2);
    QCOMPARE(dlg.Verteilung[1].anzahl, 1.5);
    QVERIFY(messages.texts().isEmpty());
}

// The spreading dialog starts in "Einbuchen": a quantity typed at once goes to the first
// location, and Return ends its edit without booking.
void TestBstTeilDlg::spreadingDialogTakesTypingAndBooksOnlyByItsButton()
{
    Fixture f;
    MessageRecorder messages;
    f.stockItem({{"A", 1}, {"B", 2}});
    DeliveryReceipt receipt(f.db(), 0, QString());
    TLagZuwDlg dlg(receipt.locations(f.artId));
    dlg.Anzahl = 5;
    dlg.ArtId = f.artId;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(dlg.Sg->currentIndex(), dlg.Sg->model()->index(0, TLagZuwDlg::ColEinbuchen));
    // The first key goes to the widget with focus inside the dialog, which opens the cell's
    // editor. From then on the editor has the focus, so the Return below is sent to whatever holds
    // it at that moment.
    QTest::keyClicks(dlg.focusWidget(), "3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Waited for, as the value may reach the cell only after the event loop has run.
    QTRY_COMPARE(dlg.Sg->text(0, TLagZuwDlg::ColEinbuchen), QStringLiteral("3,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.BtnUebernehmen->isEnabled());
    QVERIFY(typeIntoCell(*dlg.Sg, 1, TLagZuwDlg::ColEinbuchen, "2"));
    QVERIFY(dlg.BtnUebernehmen->isEnabled());
    // The spread is whole and the button enabled, so this is the case in which Return could book
    // by mistake. Verteilung must still be empty after it.
    QTest::keyClick(dlg.Sg, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.Verteilung.isEmpty());
    QVERIFY(messages.texts().isEmpty());
}

// The delivery dates as the grid shows them and as a user types them: a date shown and saved
// again with the rest of the order stays the date it was, the program's own "today" is today,
// and what German users type is read in the century around today.
void TestBstTeilDlg::deliveryDatesRoundTrip_data()
{
    // An empty stored date means that the line has none yet, and an empty typed text means that
    // the date cell is left alone.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shown, saved again") << "2026-12-08" << QString() << "10 08.12.2026";
    QTest::newRow("short year") << QString() << "8.12.26" << "10 08.12.2026";
    QTest::newRow("two-digit day") << QString() << "08.12.26" << "10 08.12.2026";
    QTest::newRow("four-digit year") << QString() << "08.12.2026" << "10 08.12.2026";
    // Without a year, the date falls into the year of the fixed clock, 2026.
    QTest::newRow("this year") << QString() << "8.12." << "10 08.12.2026";
    // "today" is a marker for the test and is not typed; it makes the test trigger the menu entry.
    QTest::newRow("today from the menu") << QString() << "today" << "10 10.12.2026";
}

void TestBstTeilDlg::deliveryDatesRoundTrip()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Fixture f;
    MessageRecorder messages;
    f.stockItem({{"Regal A", 1}});
    order(f);
    if (!stored.isEmpty())
        f.db().exec("update BatDaten set Bat_LDatum = ? where Bat_Id = 600", {QDateTime(QDate::fromString(stored, Qt::ISODate), QTime(0, 0))});
    TBstTeilDlg dlg;
    openDialog(dlg, 500);
    if (!stored.isEmpty())
        QCOMPARE(dlg.Sg1->text(0, TBstTeilDlg::ColLieferdatum), QStringLiteral("08.12.2026"));
    if (typed == QLatin1String("today")) {
        // The menu entry writes to the current cell, so the date cell has to be selected first.
        dlg.Sg1->setCurrentIndex(dlg.Sg1->model()->index(0, TBstTeilDlg::ColLieferdatum));
        dlg.PmDatum->trigger();
        QCOMPARE(dlg.Sg1->text(0, TBstTeilDlg::ColLieferdatum), QStringLiteral("10.12.2026"));
    } else if (!typed.isEmpty()) {
        QVERIFY(typeIntoCell(*dlg.Sg1, 0, TBstTeilDlg::ColLieferdatum, typed));
        QCOMPARE(dlg.Sg1->text(0, TBstTeilDlg::ColLieferdatum), QStringLiteral("08.12.2026"));
    }
    // Fills the line up to 10, since completing it is also what would set today's date. The
    // expected 08.12.2026 shows that a date already present or typed is not overwritten with
    // 10.12.2026.
    enter(dlg, "10");
    dlg.speichern();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(line(f), expected);
    QVERIFY(messages.texts().isEmpty());
}

// A delivery date that is no date is refused at its cell, which keeps it; nothing is booked.
void TestBstTeilDlg::deliveryDateNoDateRefused()
{
    Fixture f;
    MessageRecorder messages;
    f.stockItem({{"Regal A", 1}});
    TBstTeilDlg dlg;
    openDialog(dlg, order(f));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // A year of three digits can be neither a short nor a full one, so the text is refused instead
    // of being guessed at.
    QVERIFY(typeIntoCell(*dlg.Sg1, 0, TBstTeilDlg::ColLieferdatum, "8.12.202"));
    QCOMPARE(messages.texts(), QStringList{MessWatText(50, "8.12.202")});
    // The editor must still be open with the typed text, so that the user corrects it rather than
    // types it again.
    QLineEdit *editor = cellEditor(*dlg.Sg1, 0, TBstTeilDlg::ColLieferdatum);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("8.12.202"));
    // Saving while the cell holds a refused text must not go on with the date left out: the line
    // stays at 4 without a date.
    QTest::mouseClick(dlg.BtnSpeichern, Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QCOMPARE(line(f), QStringLiteral("4 "));
}

void TestBstTeilDlg::saveRefusesASpreadThatDoesNotAddUp()
{
    Fixture f;
    const int lag = f.stockItem({{"A", 0}, {"B", 0}});
    order(f, 0, 1);
    DeliveryLine entry;
    entry.batId = 600;
    entry.artId = f.artId;
    entry.bestellt = 10;
    entry.eingegeben = 5;
    // Only 3 of the 5 are assigned to a location. The operation checks this itself, as it can be
    // called without the spreading dialog, and throws before stock, line or status have changed.
    QVERIFY_THROWS_EXCEPTION(DbError, DeliveryReceipt(f.db(), 500, QStringLiteral("Vexa-20261210-01"))
                                          .save({entry}, {{600, {{f.lasIds[0], 3, "A"}}}}));
    QCOMPARE(f.bestand(f.lasIds[0]), 0.0);
    QCOMPARE(line(f), QStringLiteral("0 "));
    QCOMPARE(status(f), 1);
    f.checkTotals(lag);
}

// A delivered quantity below 0 or beyond what the column shows is refused with that range,
// in the dialog as in the operation: the line and the stock stay as they were, where a
// delivery of -10 used to be dropped without a word. Typed and saved at once, it is refused
// at its cell, once, and the cell keeps what was typed.
void TestBstTeilDlg::deliveryOutOfRangeRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("wert");
    QTest::newRow("-10") << "-10" << -10.0;
    QTest::newRow("1e15 in digits") << "1000000000000000" << 1e15;
}

void TestBstTeilDlg::deliveryOutOfRangeRefused()
{
    QFETCH(QString, typed);
    QFETCH(double, wert);
    Fixture f;
    MessageRecorder messages;
    const int lag = f.stockItem({{"Regal A", 1}});
    TBstTeilDlg dlg;
    openDialog(dlg, order(f));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Leaves the editor open, so the click on the save button is what ends the edit. This is the
    // case of typing and saving at once, in which leaving the cell and saving could each report
    // the same value.
    QLineEdit *editor = typeIntoOpenCell(*dlg.Sg1, 0, TBstTeilDlg::ColGeliefert, typed);
    QVERIFY(editor);
    QTest::mouseClick(dlg.BtnSpeichern, Qt::LeftButton);
    const QString meldung = ValueRanges::bestand(QStringLiteral("Geliefert")).refusal(wert);
    QCOMPARE(messages.texts(), QStringList{meldung});
    QVERIFY(dlg.isVisible());
    // The same editor object as before: the cell was kept open, not closed and opened again with
    // the stored quantity.
    QCOMPARE(cellEditor(*dlg.Sg1, 0, TBstTeilDlg::ColGeliefert), editor);
    QCOMPARE(editor->text(), typed);
    // Saved later from elsewhere (the dialog's own call), the cell refuses it all the same.
    QCoreApplication::processEvents();
    dlg.speichern();
    // The direct call adds one more message, so the refusal does not depend on the cell having
    // just been left.
    QCOMPARE(messages.texts(), (QStringList{meldung, meldung}));
    QVERIFY(dlg.result() != int(QDialog::Accepted));

    // The values stand in the order line id, article, ordered, delivered, entered and, last, no
    // delivery date.
    DeliveryLine entry{600, f.artId, 10, 4, wert, std::nullopt};
    QString text;
    // Calls the operation without the dialog. If nothing is thrown, text stays empty and the
    // comparison below fails, so a missing refusal is noticed.
    try {
        DeliveryReceipt(f.db(), 500, QStringLiteral("Vexa-20261210-01")).save({entry}, {});
    } catch (const DbError &e) {
        text = e.message();
    }
    QCOMPARE(text, meldung);
    QCOMPARE(line(f), QStringLiteral("4 "));
    QCOMPARE(status(f), 2);
    QCOMPARE(f.bestand(f.lasIds[0]), 1.0);
    f.checkTotals(lag);
}

// A new test class has to be added to this list to be run. The moc output is included at the end
// because classes with Q_OBJECT are defined in this source file and not in a header.
VEXA_TEST_MAIN(TestStockRules, TestLagBuchDlg, TestLaoAusDlg, TestEdiLagDlg, TestDeliveryRules, TestBstTeilDlg)
#include "tst_stock.moc"

