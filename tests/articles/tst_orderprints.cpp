/*
 * Checks how purchase orders are laid out on paper, turned into mails and marked as ordered. A
 * typical test builds a Fixture, adds order lines or changes rows and parameters, runs a print
 * function or clicks through a dialog, and then reads the pages held by PrintJob, the recorded
 * mail or the order's row. Fixture and MailRecorder install themselves in program-wide globals and
 * take themselves out again on destruction, so tests hold them as locals with the fixture first.
 * Page positions are in tenths of a millimetre, an A4 page being 2100 by 2970.
 */
#include "BestellungDrucken.h"
#include "BstFDatDialog.h"
#include "BestellungVorlageDrucken.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "GridTextFile.h"
#include "MailHandOver.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "PageChecks.h"
#include "PageRenderer.h"
#include "PrintForms.h"
#include "PrintJob.h"
#include "PrinterBstDialog.h"
#include "PrinterFBstDialog.h"
#include "PrnStandard.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// The data modules, the print forms and system parameters from a table, on a fresh
// database with the supplier "Muster AG" and an order "Vexa-20261210-01" of its contact.
class Fixture
{
public:
    // The initialisers rely on the order in which the members are declared: testDb must exist
    // before dm connects to it, and art is built on the database of dm.
    Fixture() : dm(std::make_unique<TDM1>(testDb.settings())), art(std::make_unique<TDBArt>(dm->db()))
    {
        DM1 = dm.get();
        DBArt = art.get();
        // The lambda looks the value up at the moment of printing, so a test can still change
        // params after the fixture is built. An id that is not in the hash yields an empty string.
        setPrintParameterSource([this](int id) { return params.value(id); });
        params = {{10, "Werk Nord AG"}, {11, "Hauptstrasse 1"}, {12, "8000 Zürich"}, {13, "044 000 00 00"},
                  {14, "044 000 00 01"}, {15, "technik@werk.example"}};
        konId = insertRow(db(), "KonDaten", {"Kon_Firma", "Kon_Strasse", "Kon_Plz", "Kon_Ort", "Kon_Tel", "Kon_Fax"},
                          {"Muster AG", "Industrieweg 4", "9000", "St. Gallen", "071 100", "071 101"});
        // Needs konId from the insert above, because the order refers to its supplier by that key.
        // Status 0 is an open order; the window tests expect 1 once it has been sent.
        bstId = insertRow(db(), "BstDaten",
                          {"Bst_KonId", "Bst_Nummer", "Bst_Status", "Bst_Datum", "Bst_MitPreis", "Bst_Bearbeiter",
                           "Bst_Liefertermin", "Bst_Info", "Bst_FiName", "Bst_FiEMail"},
                          {konId, "Vexa-20261210-01", 0, QDateTime(QDate(2026, 12, 10), QTime(9, 0)), 1, "Hans Muster",
                           "Sofort", "Besten Dank.\nFreundliche Grüsse", "Eva Beck", "eva@muster.example"});
    }
    ~Fixture()
    {
        // The installed lambda holds a pointer to this fixture and has to go before the fixture
        // does.
        setPrintParameterSource({});
        // art works on the database owned by dm, so it is destroyed first, while DBArt still
        // points to it. dm itself goes later, with the other members.
        art.reset();
        DBArt = nullptr;
        DM1 = nullptr;
    }
    // The globals and the parameter lambda point into this one object; a copy would clear them
    // under the original when it is destroyed.
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    Db &db() { return dm->db(); }

    // Adds one order line and returns its key for later updates. The carriage return in the
    // description separates the name from the technical name, which print on lines of their own. A
    // stk above 1 makes the quantity count packing units of that many pieces.
    int line(double anzahl, double preis, int stk = 1, const QString &bezeichnung = "Keilriemen SPA 1250\rSchmalkeilriemen")
    {
        return insertRow(db(), "BatDaten",
                         {"Bat_BstId", "Bat_ArtId", "Bat_Anzahl", "Bat_ArtBezeichnung", "Bat_ArtEinheit",
                          "Bat_StkEinheit", "Bat_ArtPreis", "Bat_ArtBstNummer"},
                         {bstId, -1, anzahl, bezeichnung, "Stk", stk, preis, "SPA-1250"});
    }

    // Pages are counted from 1 and come from the job held by PrintJob, so a print function must
    // have run before this is called.
    const Page &page(int n) { return PrintJob::pages().page(n); }
    int pages() { return PrintJob::pages().TotalPages(); }
    // Gives null when the page lacks the text, which the tests also use to show that something was
    // not printed.
    const PageItem *text(int n, const QString &t) { return page(n).findText(t); }

    // Keep the order of these members: construction runs from top to bottom and destruction in
    // reverse, so the database outlives the data modules that use it.
    PrintForms forms;
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    std::unique_ptr<TDBArt> art;
    QHash<int, QString> params;
    int konId = 0;
    int bstId = 0;
};

// Takes the place of the mail client for its lifetime, keeps each mail handed to it and replies
// with a preset answer. The former client returns on destruction, so nested recorders must end in
// reverse order.
class MailRecorder : public MailClient
{
public:
    // m_previous is declared last, so mails and answer are already constructed when the recorder
    // becomes reachable as the mail client.
    MailRecorder() : m_previous(setMailClient(this)) {}
    ~MailRecorder() override { setMailClient(m_previous); }
    MailHandOverResult handOver(const MailMessage &mail) override
    {
        // The mail is kept whatever the answer is, so the count in mails is the number of attempts
        // and not of successes.
        mails << mail;
        return answer;
    }
    QList<MailMessage> mails;
    MailHandOverResult answer{MailHandOverResult::Ok, {}};

private:
    MailClient *m_previous;
};

// Formats a number as the program prints it: 20 with two decimals becomes "20,00".
QString menge(double v, int decimals)
{
    return FmtSettings.toString(v, 'f', decimals);
}

// Lines of an order: quantity and unit price.
using Lines = QList<std::pair<double, double>>;

// Orders whose amounts end in half a cent: the lines (quantity, price), the amounts the rows
// print and the sum row, the exact total rounded once.
void halfCents()
{
    // The expected amounts must be listed in text order, because amountsAndSum sorts what it
    // finds. In the first row 3 x 12,345 = 37,035 prints as 37,04, and the exact total 47,285
    // prints as 47,29.
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<double>("sum");
    // The program writes numbers in German.
    QTest::newRow("3 x 12,345 and 10,25")
        << Lines{{3, 12.345}, {1, 10.25}} << QStringList{"10,25", "37,04"} << 47.29;
    // As a double, 2.675 lies slightly below its decimal value, so rounding the raw binary number
    // would give 2,67. The expected 2,68 asks for rounding of the decimal value.
    QTest::newRow("2,675") << Lines{{1, 2.675}} << QStringList{"2,68"} << 2.68;
    // Here the half cent arises from the multiplication: 1,5 x 0,35 = 0,525, which has to print as
    // 0,53.
    QTest::newRow("1,5 x 0,35") << Lines{{1.5, 0.35}} << QStringList{"0,53"} << 0.53;
}

// The amounts printed right-aligned in the price column above the sum row, and the sum.
std::pair<QStringList, QString> amountsAndSum(const Page &page, const QString &label)
{
    // Without the label there is no sum row to measure against; the empty result then fails the
    // caller's comparison instead of dereferencing null.
    const PageItem *sumLabel = page.findText(label);
    if (!sumLabel)
        return {};
    QStringList amounts;
    QString sum;
    for (const PageItem *item : page.texts()) {
        // 1990 is the position that right-aligned amounts are anchored to, so this picks the price
        // column whatever the width of the text.
        if (item->x != 1990)
            continue;
        // The sum is the text on the same height as its label. Whatever stands higher in the
        // column counts as a row amount, and anything lower is ignored.
        if (item->rect.top() == sumLabel->rect.top())
            sum = item->text;
        else if (item->rect.top() < sumLabel->rect.top())
            amounts << item->text;
    }
    // Sorting as text makes the result independent of the order in which the page stores its
    // items.
    amounts.sort();
    return {amounts, sum};
}

} // namespace

// ---- the order letter ---------------------------------------------------------------------

class TestOrderLetter : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row of that table.
    void recipientSide_data();
    void recipientSide();
    void referenceBlock_data();
    void referenceBlock();
    void quantities_data();
    void quantities();
    void longAddressKeepsToItsBlock_data();
    void longAddressKeepsToItsBlock();
    // A long order number keeps to the three lines of its row, a quantity with a long unit to
    // its column's rules.
    void tableCellsKeepToTheirRows();
    void unknownAmount();
    // Shares its rows with the template order, so both printouts are held to the same rounding.
    void sumRoundsOnce_data() { halfCents(); }
    void sumRoundsOnce();
    void continuationPageText();
    void missingOrderIsAnEmptyJob();
    void renderA4();
};

// Two oversized rows follow each other, so text that spills out of the first would land on the
// second and be reported as an overlap.
void TestOrderLetter::tableCellsKeepToTheirRows()
{
    Fixture f;
    for (int n = 0; n < 2; ++n) {
        const int bat = f.line(9999999, 10.0);
        // line() sets an ordinary order number and unit, so they are overwritten afterwards. The
        // order number becomes 60 wide characters without a space, which leaves no word boundary
        // to break at.
        f.db().exec("update BatDaten set Bat_ArtBstNummer = ?, Bat_ArtEinheit = ? where Bat_Id = ?",
                    {QString("WMÄÖÜ").repeated(12), "Kanister", bat});
    }
    BestellungDrucken(f.db(), f.bstId);
    // Both checks return a list of findings; joined, they let one failure message show all the
    // faults.
    const QStringList faults = textsOverEachOther(PrintJob::pages()) + rulesThroughWords(PrintJob::pages());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

// Parameter 50 set to "1" puts the recipient in the right column at 1190, while "0" and an empty
// value put it left at 195. The sender takes the other column in each case.
void TestOrderLetter::recipientSide_data()
{
    QTest::addColumn<QString>("param50");
    QTest::addColumn<int>("recipient");
    QTest::addColumn<int>("sender");
    QTest::newRow("right") << "1" << 1190 << 195;
    QTest::newRow("left") << "0" << 195 << 1190;
    QTest::newRow("none") << "" << 195 << 1190;
}

void TestOrderLetter::recipientSide()
{
    QFETCH(QString, param50);
    QFETCH(int, recipient);
    QFETCH(int, sender);
    Fixture f;
    f.params[50] = param50;
    BestellungDrucken(f.db(), f.bstId);
    QCOMPARE(f.text(1, "Muster AG")->x, recipient);
    // The side changes only the column: the company stays at 53 mm from the top and the contact's
    // name 5.5 mm below it.
    QCOMPARE(f.text(1, "Muster AG")->rect.top(), 530);
    QCOMPARE(f.text(1, "Eva Beck")->rect.top(), 585);
    QCOMPARE(f.text(1, "Werk Nord AG")->x, sender);
}

// A customer number adds one row of 50 to the block, so the telephone row moves from 680 to 730
// and the title from 1000 to 1050.
void TestOrderLetter::referenceBlock_data()
{
    QTest::addColumn<QString>("knr");
    QTest::addColumn<int>("telefon");
    QTest::addColumn<int>("titel");
    QTest::newRow("no customer number") << "" << 680 << 1000;
    QTest::newRow("customer number") << "K-17" << 730 << 1050;
}

void TestOrderLetter::referenceBlock()
{
    QFETCH(QString, knr);
    QFETCH(int, telefon);
    QFETCH(int, titel);
    Fixture f;
    f.db().exec("update BstDaten set Bst_Knr = ? where Bst_Id = ?", {knr, f.bstId});
    BestellungDrucken(f.db(), f.bstId);
    // Looks up a label's height within the reference column at 1190 only, because the same word
    // may also stand elsewhere on the page. A missing label gives -1, which matches none of the
    // expected heights.
    const auto yOf = [&](const QString &t) {
        for (const PageItem *item : f.page(1).texts())
            if (item->text == t && item->x == 1190)
                return item->rect.top();
        return -1;
    };
    QCOMPARE(yOf("Telefon"), telefon);
    QCOMPARE(yOf("Fax"), telefon + 50);
    QCOMPARE(yOf("E-Mail"), telefon + 100);
    QCOMPARE(f.text(1, "Bestellung ")->rect.top(), titel);
    // Masks out the underline bit, so other style bits of the font do not affect the comparison.
    QCOMPARE(f.text(1, "technik@werk.example")->font.style & fsUnderline, int(fsUnderline));
}

void TestOrderLetter::quantities_data()
{
    QTest::addColumn<double>("anzahl");
    QTest::addColumn<int>("stk");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("below");
    // Whole quantities print without decimals and fractions with two. With more than one piece per
    // unit the text changes to "Einh." and a note below gives the content of one unit.
    QTest::newRow("fraction") << 2.5 << 1 << menge(2.5, 2) + " Stk" << "";
    QTest::newRow("whole") << 3.0 << 1 << "3 Stk" << "";
    QTest::newRow("packing unit") << 3.0 << 5 << "3 Einh." << "(5 Stk pro Einh.)";
    QTest::newRow("thousands") << 1234.5 << 1 << "1.234,50 Stk" << "";
    // Two decimals would change these: the supplier reads what was ordered.
    QTest::newRow("thousandths") << 0.005 << 1 << "0,005 Stk" << "";
    QTest::newRow("eighths") << 1.125 << 1 << "1,125 Stk" << "";
    // Six decimals are the limit: 0.1234567 is rounded to 0,123457.
    QTest::newRow("beyond six decimals") << 0.1234567 << 1 << "0,123457 Stk" << "";
    QTest::newRow("thousandths per unit") << 2.005 << 5 << "2,005 Einh." << "(5 Stk pro Einh.)";
}

void TestOrderLetter::quantities()
{
    QFETCH(double, anzahl);
    QFETCH(int, stk);
    QFETCH(QString, text);
    QFETCH(QString, below);
    Fixture f;
    f.line(anzahl, 2, stk);
    BestellungDrucken(f.db(), f.bstId);
    const PageItem *q = f.text(1, text);
    QVERIFY(q);
    // The text is centred (align 2), so x is the middle of the quantity column and stays at 405
    // however long the quantity is.
    QCOMPARE(q->x, 405);
    QCOMPARE(q->align, 2);
    // An empty value in the table means that the row has no note to look for; the absence of a
    // note is not checked.
    if (!below.isEmpty()) {
        const PageItem *b = f.text(1, below);
        QVERIFY(b);
        QCOMPARE(b->rect.top(), q->rect.top() + 45);
        QCOMPARE(b->font.size, 7.0);
    }
    // The name and the technical name on lines of their own.
    QVERIFY(f.text(1, "Schmalkeilriemen"));
}

void TestOrderLetter::longAddressKeepsToItsBlock_data()
{
    QTest::addColumn<QString>("param50");
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("rechts"); // the sender's column, or the paper's right margin
    // The last column is the limit that the address must stay left of. Zero marks the row whose
    // limit is the page margin, which the test fills in from PrnRechts.
    QTest::newRow("left, beside the sender") << "0" << 195 << 1190;
    QTest::newRow("right, at the paper's margin") << "1" << 1190 << 0;
}

// A long supplier address wraps within its block and is cut where the block ends: never over
// the sender, off the paper or over the telephone line; the street's number and the place
// stay.
void TestOrderLetter::longAddressKeepsToItsBlock()
{
    QFETCH(QString, param50);
    QFETCH(int, links);
    QFETCH(int, rechts);
    Fixture f;
    f.params[50] = param50;
    f.line(1, 2);
    const QString firma = "Filtertechnik Krüger Lüftungs- und Reinraumtechnik Dr. Oberhollenzer-Schwarzenbach GmbH & Co. KG";
    f.db().exec("update KonDaten set Kon_Firma = ?, Kon_Zusatz = ?, Kon_Strasse = ?, Kon_Plz = '69115', "
                "Kon_Ort = 'Heidelberg' where Kon_Id = ?",
                {firma, "Geschäftsbereich Luftfilter, Filtermedien und Reinraumausrüstung",
                 "Industriepark Rhein-Neckar, Gebäude C, Eingang Nord 127a", f.konId});
    // The contact's name and department come from the order and not from the supplier's record, so
    // both tables need long values to fill the block.
    f.db().exec("update BstDaten set Bst_FiName = ?, Bst_FiAbteilung = ? where Bst_Id = ?",
                {"Sandra Oberhollenzer-Schwarzenbach", "Verkauf Innendienst, Auftragsabwicklung und Ersatzteilversand",
                 f.bstId});
    BestellungDrucken(f.db(), f.bstId);
    // The comparison below is a strict "less than", so one is added to let a text end exactly on
    // the margin.
    if (rechts == 0)
        rechts = PrnRechts + 1;
    const PageStore &pp = PrintJob::pages();
    QCOMPARE(textsOffPage(pp), QStringList());
    QCOMPARE(textsOverEachOther(pp), QStringList());
    QStringList adresse;
    // Recognises the address lines by their column, the 11 point font and a position above 900,
    // where the block ends. They are collected in the order in which the page holds them, which
    // the checks on the first and last line rely on.
    for (const PageItem *t : f.page(1).texts())
        if (t->x == links && t->rect.top() < 900 && t->font.size == 11) {
            QVERIFY2(t->rect.right() < rechts && t->rect.bottom() < 900, qPrintable(t->text));
            adresse << t->text;
        }
    // Company, addition, contact, department, street and place are six entries, so more than six
    // lines mean that long ones were wrapped.
    QVERIFY2(adresse.size() > 6, qPrintable(adresse.join('|')));
    QVERIFY(adresse.first().startsWith("Filtertechnik Krüger"));
    // The street is long enough to wrap, so its number may stand on any line; it is enough that
    // some line ends with it.
    QVERIFY(std::any_of(adresse.begin(), adresse.end(), [](const QString &z) { return z.endsWith("127a"); }));
    QCOMPARE(adresse.last(), "69115 Heidelberg");
}

// A line with price 0 has no known amount and prints "-.--". The total would be incomplete without
// it, so the sum prints the same mark, which makes two in the price column, while the known 2 x 10
// still shows as 20,00.
void TestOrderLetter::unknownAmount()
{
    Fixture f;
    f.line(2, 10);
    f.line(1, 0, 1, "Dichtung");
    BestellungDrucken(f.db(), f.bstId);
    QVERIFY(f.text(1, menge(20, 2)));
    QStringList rechts;
    for (const PageItem *item : f.page(1).texts())
        if (item->x == 1990)
            rechts << item->text;
    QCOMPARE(rechts.count("-.--"), 2);
    QVERIFY(f.text(1, "Summe der Bestellung"));
}

// Compares the row amounts and the sum separately, so a failure shows whether a row or the total
// was rounded differently.
void TestOrderLetter::sumRoundsOnce()
{
    QFETCH(Lines, lines);
    QFETCH(QStringList, amounts);
    QFETCH(double, sum);
    Fixture f;
    for (const auto &[anzahl, preis] : lines)
        f.line(anzahl, preis);
    BestellungDrucken(f.db(), f.bstId);
    const auto [printed, summe] = amountsAndSum(f.page(1), QStringLiteral("Summe der Bestellung"));
    QCOMPARE(printed, amounts);
    QCOMPARE(summe, FmtSettings.toCurrencyString(sum, printCurrency(), 2));
}

void TestOrderLetter::continuationPageText()
{
    Fixture f;
    QTemporaryDir dir;
    // The picture must be a real file on disk because parameter 90 passes its path to the
    // printout; the temporary folder removes it after the test.
    const QString logo = dir.filePath("logo.png");
    QImage(200, 100, QImage::Format_RGB32).save(logo);
    f.params[90] = logo;
    f.params[91] = "1";
    // Twenty two-line articles are more than the first page holds. The number is padded with a
    // zero, "Artikel 00" to "Artikel 19", so each name is distinct and of equal length.
    for (int i = 0; i < 20; ++i)
        f.line(i + 1, 2, 1, QString("Artikel %1\rTyp").arg(i, 2, 10, QChar('0')));
    BestellungDrucken(f.db(), f.bstId);
    QVERIFY(f.pages() >= 2);
    const PageItem *seite = f.text(2, "Bestellung Vexa-20261210-01; Seite 2");
    QVERIFY(seite);
    QCOMPARE(seite->x, 100);
    QCOMPARE(seite->align, 0);
    // The first page closes with a subtotal because the table goes on overleaf.
    QVERIFY(f.text(1, "Zwischensumme der Bestellung"));
    // No page text on the first page.
    QVERIFY(!f.page(1).findTextStarting("Bestellung Vexa-20261210-01; Seite"));
}

// The fresh database holds a single order, so key 9999 matches nothing. Either no page at all or
// one blank page is accepted.
void TestOrderLetter::missingOrderIsAnEmptyJob()
{
    Fixture f;
    BestellungDrucken(f.db(), 9999);
    QVERIFY(f.pages() <= 1);
    // The page count is tested first so that page 1 is not asked for in a job without pages.
    QVERIFY(f.pages() == 0 || f.page(1).texts().isEmpty());
}

void TestOrderLetter::renderA4()
{
    Fixture f;
    f.db().exec("update BstDaten set Bst_Knr = ?, Bst_KstNummer = ? where Bst_Id = ?", {"K-17", "4711  Werkstatt", f.bstId});
    f.line(2.5, 14.8);
    f.line(10, 3.9, 1, "Leuchtstofflampe T8 58 W/840 mit einer sehr langen Bezeichnung für den Umbruch\r1500 mm");
    f.line(2, 0, 6, "Filtermatte\rG4");
    BestellungDrucken(f.db(), f.bstId);
    // Naming a folder in this environment variable saves the page as a picture to look at. Without
    // it, the test still lays out the order and checks the paper size.
    const QString out = qEnvironmentVariable("VEXA_RENDER_DIR");
    if (!out.isEmpty())
        QVERIFY(renderPageImage(f.page(1), 100).save(out + "/bestellung.png"));
    QCOMPARE(f.page(1).paper, QSize(2100, 2970));
}

// ---- the mail -----------------------------------------------------------------------------

class TestOrderMail : public QObject
{
    Q_OBJECT
private slots:
    void bodies_data();
    void bodies();
    void outlookFailureKeepsTheDialogOpen();
    void mailBestellung_data();
    void mailBestellung();
};

void TestOrderMail::bodies_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("termin");
    // The row is padded to 82 characters with each tab counted as one, followed by two tabs and
    // four spaces before the order number.
    QTest::newRow("with tabs") << int(OrderMail::Form::MitTabs)
                               << QString("     2,50 Stk \t\t \t\t \t\tKeilriemen SPA 1250").leftJustified(82) + "\t\t    SPA-1250"
                               << QString(27, ' ') + QString(7, '\t') + "Schmalkeilriemen"
                               << "Liefertermin:       \t\t\t\tSofort";
    // Without tabs the columns depend on spaces alone: the article starts after 20 characters and
    // the order number after another 56, at 76. The technical name is indented by the same 20.
    QTest::newRow("columns") << int(OrderMail::Form::Spalten)
                             << QString("     2,50 Stk").leftJustified(20) + QString("Keilriemen SPA 1250").leftJustified(56) +
                                    "SPA-1250"
                             << QString(20, ' ') + "Schmalkeilriemen" << "Liefertermin:       Sofort";
}

void TestOrderMail::bodies()
{
    QFETCH(int, form);
    QFETCH(QString, row);
    QFETCH(QString, second);
    QFETCH(QString, termin);
    Fixture f;
    f.line(2.5, 3);
    const auto mail = OrderMail::compose(f.db(), f.bstId, OrderMail::Form(form));
    QVERIFY(mail);
    QCOMPARE(mail->adresse, QStringLiteral("eva@muster.example"));
    QCOMPARE(mail->betreff, QStringLiteral("BESTELLUNG Vexa-20261210-01 an Muster AG"));
    const QStringList lines = mail->text.split('\n');
    QVERIFY2(lines.contains(row), qPrintable(mail->text));
    // The technical name must come directly after its article. value() gives an empty string past
    // the end of the list, so a missing line fails the comparison and does not index out of range.
    QCOMPARE(lines.value(lines.indexOf(row) + 1), second);
    QVERIFY(lines.contains(termin));
    QVERIFY(lines.contains("Wir bitten Sie die Bestellnummer auf der Rechnung und dem Lieferschein zu vermerken. "));
    QCOMPARE(lines.last(), QStringLiteral("****** Diese Bestellung wurde durch den Vexa Professional erstellt **********"));
}

void TestOrderMail::outlookFailureKeepsTheDialogOpen()
{
    Fixture f;
    MailRecorder mail;
    mail.answer = {MailHandOverResult::Failed, "kaputt"};
    MessageRecorder messages;
    // Places the article module on the order before the dialog is created.
    QVERIFY(f.art->locateOrder(f.bstId));
    TPrinterBstDlg dlg(f.db());
    dlg.BstId = f.bstId;
    dlg.Status = 0;
    // Shown without its own event loop, so the test keeps control and can click, inspect and click
    // again on the same dialog.
    dlg.show();
    QVERIFY(dlg.RBMail->isEnabled());
    dlg.RBMail->setChecked(true);
    QCOMPARE(dlg.BtnDrucken->text(), QStringLiteral("E-Mail senden"));
    // Choosing mail relabels the print button as the send button and switches the preview off.
    QVERIFY(!dlg.BtnVorschau->isEnabled());
    dlg.BtnDrucken->click();
    QVERIFY(dlg.isVisible());
    QCOMPARE(messages.texts().size(), 1);
    // The second attempt uses the same open dialog, which shows that the failure left it usable;
    // this time it closes as accepted.
    mail.answer = {MailHandOverResult::Ok, {}};
    dlg.BtnDrucken->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(mail.mails.last().body.contains("Keilriemen") || mail.mails.last().body.contains("Sehr geehrte"));
}

// The outcome is carried as a plain number and turned back into the status type in the test. Only
// the first row counts as sent.
void TestOrderMail::mailBestellung_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("gesendet");
    QTest::newRow("taken") << int(MailHandOverResult::Ok) << true;
    QTest::newRow("no mail program") << int(MailHandOverResult::NoMailProgram) << false;
    QTest::newRow("failed") << int(MailHandOverResult::Failed) << false;
}

void TestOrderMail::mailBestellung()
{
    QFETCH(int, status);
    QFETCH(bool, gesendet);
    Fixture f;
    MailRecorder mail;
    mail.answer = {MailHandOverResult::Status(status), {}};
    MessageRecorder messages;
    QVERIFY(f.art->locateOrder(f.bstId));
    f.db().exec("update BstDaten set Bst_Vorlage = ? where Bst_Id = ?", {"/x/Bestellung.VRL", f.bstId});
    // The update above went straight to the database, past this dataset. It is read again to pick
    // up the template path and then placed on the order once more.
    f.art->IBQBst.refresh();
    QVERIFY(f.art->locateOrder(f.bstId));
    TPrinterFBstDlg dlg(f.db());
    dlg.BstId = f.bstId;
    dlg.show();
    dlg.RBMail->setChecked(true);
    dlg.BtnDrucken->click();
    QCOMPARE(mail.mails.size(), 1);
    QCOMPARE(mail.mails[0].to, QStringList{"eva@muster.example"});
    // A dialog that is still open reports Rejected, its starting value, so the visibility check
    // that follows is what tells it from a cancelled one.
    QCOMPARE(dlg.result(), gesendet ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // A mail that did not go out keeps the dialog open, to be sent again or faxed.
    QCOMPARE(dlg.isVisible(), !gesendet);
    QCOMPARE(messages.texts().isEmpty(), gesendet);
}

// ---- the template order ----------------------------------------------------------------

class TestTemplateOrder : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test and each data row. The two table settings are static and
    // would otherwise carry over from one template to the next.
    void init() { BestellVorlage::tabellenOben = BestellVorlage::tabellenRand = 0; }
    void layerFiles();
    void placeholders_data();
    void placeholders();
    void pages();
    void quantityKeepsItsDecimals();
    void sumRoundsOnce_data() { halfCents(); }
    void sumRoundsOnce();
    void damagedFirstLayerPrintsNoTable();
    void picture();
    void displayPath_data();
    void displayPath();

private:
    // A text layer: rows of {kind, name/text, pattern, size, alignment, y, x}; settings in
    // column 13 of rows 1 to 3.
    static void layer(const QString &file, const QList<QStringList> &rows, const QStringList &settings = {})
    {
        GridText g;
        g.columns = 14;
        // One row more than the longer of the two lists, because row 0 is the heading and the data
        // starts at row 1.
        g.rows = int(qMax(rows.size(), settings.size())) + 1;
        g.setCell(0, 0, "Art");
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList &c = rows[r];
            // value() yields an empty cell for entries that a short row leaves out.
            g.setCell(r + 1, 0, c.value(0));
            g.setCell(r + 1, 2, c.value(1));
            g.setCell(r + 1, 3, c.value(2));
            g.setCell(r + 1, 4, c.value(3));
            g.setCell(r + 1, 6, c.value(4));
            g.setCell(r + 1, 10, c.value(5));
            g.setCell(r + 1, 11, c.value(6));
            g.setCell(r + 1, 12, "0");
        }
        for (int r = 0; r < settings.size(); ++r)
            g.setCell(r + 1, 13, settings[r]);
        // On failure this leaves only the helper; the calling test goes on, already marked as
        // failed.
        QVERIFY(GridTextFile::save(file, g));
    }
};

// The number selects the layer: 1 is the first page, 2 and up the following pages and 0 the
// closing layer, which has a text file but no picture file. The extension is recognised in either
// case and written in lower case; any other extension gives an empty name.
void TestTemplateOrder::layerFiles()
{
    QCOMPARE(Vorlage::textDatei("/v/Muster.VRL", 1), QStringLiteral("/v/Muster.vrl"));
    QCOMPARE(Vorlage::textDatei("/v/Muster.VRL", 2), QStringLiteral("/v/Muster.vr3"));
    QCOMPARE(Vorlage::textDatei("/v/Muster.vrl", 0), QStringLiteral("/v/Muster.vr5"));
    QCOMPARE(Vorlage::bildDatei("/v/Muster.VRL", 1), QStringLiteral("/v/Muster.vr2"));
    QCOMPARE(Vorlage::bildDatei("/v/Muster.VRL", 3), QStringLiteral("/v/Muster.vr4"));
    QCOMPARE(Vorlage::bildDatei("/v/Muster.VRL", 0), QString());
    QCOMPARE(Vorlage::textDatei("/v/Muster.doc", 1), QString());
}

void TestTemplateOrder::placeholders_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("x");
    const QString datum = printDate(QVariant(QDate(2026, 12, 10)));
    // In a pattern, % is replaced by the value. The next row has no %, so its text is appended to
    // the value: "Muster AG" and " (Lieferant)". Positions in the file are millimetres, so 20
    // becomes 200 on the page.
    QTest::newRow("pattern") << QStringList{"3", "*Datum", "Am %", "10", "Links", "20", "20"} << "Am " + datum << 200;
    QTest::newRow("pattern without %") << QStringList{"3", "*Lieferant Firma", " (Lieferant)", "10", "Links", "20", "20"}
                                       << "Muster AG (Lieferant)" << 200;
    // A name that the program does not know is printed between > and <, so a typing error in a
    // template shows on paper.
    QTest::newRow("unknown") << QStringList{"2", "*Gibt es nicht", "", "10", "Links", "20", "20"} << ">*Gibt es nicht<"
                             << 200;
    QTest::newRow("fixed right") << QStringList{"1", "Bestellung", "", "12", "Rechts", "20", "190"} << "Bestellung" << 1900;
    QTest::newRow("company") << QStringList{"2", "*Besteller Firma", "", "10", "Mitte", "20", "105.5"} << "Werk Nord AG"
                             << 1055;
}

void TestTemplateOrder::placeholders()
{
    QFETCH(QStringList, row);
    QFETCH(QString, printed);
    QFETCH(int, x);
    Fixture f;
    QTemporaryDir dir;
    layer(dir.filePath("T.vrl"), {row}, {"", "100", "30"});
    // The order names "T.VRL" while the file on disk is "T.vrl"; the layer is found because its
    // name is derived with a lower-case extension.
    f.db().exec("update BstDaten set Bst_Vorlage = ? where Bst_Id = ?", {dir.filePath("T.VRL"), f.bstId});
    MessageRecorder messages;
    BestellungVorlageDrucken(f.db(), f.bstId, Qt::red);
    const PageItem *item = f.text(1, printed);
    QVERIFY(item);
    QCOMPARE(item->x, x);
    QCOMPARE(item->rect.top(), 200);
    const QString align = row[4];
    QCOMPARE(item->align, align == "Links" ? 0 : align == "Rechts" ? 1 : 2);
    // With right alignment x is the right edge of the text. QRect::right() names the last unit
    // inside the rectangle, hence the one added to reach 1900.
    if (align == "Rechts")
        QCOMPARE(item->rect.right() + 1, 1900);
}

void TestTemplateOrder::pages()
{
    Fixture f;
    QTemporaryDir dir;
    // Three layers with distinct texts show which one each page used: T.vrl for the first page,
    // T.vr3 for the following ones and T.vr5 at the end. The second setting is the top of the
    // table, 60 mm here and 40 mm on later pages.
    layer(dir.filePath("T.vrl"), {{"1", "Erste Seite", "", "10", "Links", "10", "20"}}, {"Arial", "60", "30"});
    layer(dir.filePath("T.vr3"), {{"3", "*Seite", "Seite %", "10", "Links", "10", "20"}}, {"", "40"});
    layer(dir.filePath("T.vr5"), {{"1", "Schluss", "", "10", "Links", "280", "20"}});
    for (int i = 0; i < 20; ++i)
        f.line(1, 2);
    f.db().exec("update BstDaten set Bst_Vorlage = ? where Bst_Id = ?", {dir.filePath("T.VRL"), f.bstId});
    MessageRecorder messages; // the picture layers are missing
    BestellungVorlageDrucken(f.db(), f.bstId, Qt::red);
    const QString out = qEnvironmentVariable("VEXA_RENDER_DIR");
    if (!out.isEmpty())
        QVERIFY(renderPageImage(f.page(1), 100).save(out + "/vorlage.png"));
    QVERIFY(f.pages() >= 2);
    QVERIFY(f.text(1, "Erste Seite"));
    QVERIFY(f.text(2, "Seite 2"));
    // The closing layer belongs to the last page, so it must be missing from page 1 once the table
    // has run over.
    QVERIFY(!f.text(1, "Schluss"));
    QVERIFY(f.text(f.pages(), "Schluss"));
    QVERIFY(f.text(1, "Zwischensumme der Bestellung ohne MwSt."));
    QVERIFY(f.text(f.pages(), "Summe der Bestellung ohne MwSt."));
    // The table starts at the template's top, in the colour chosen for its rules.
    const PageItem *kopf = f.text(1, "Pos.");
    // The heading text sits 2 mm below the top set in the template: 60 mm gives 620, and 40 mm on
    // the second page gives 420.
    QCOMPARE(kopf->rect.top(), 620);
    QCOMPARE(f.text(2, "Pos.")->rect.top(), 420);
    bool rot = false;
    for (const PageItem &item : f.page(1).items)
        rot = rot || (item.kind == PageItemKind::Line && item.pen.color == QColor(Qt::red));
    QVERIFY(rot);
}

// The template order prints its quantities as the letter does: a quantity that two decimals
// would change keeps its decimals, beside its unchanged amount.
void TestTemplateOrder::quantityKeepsItsDecimals()
{
    Fixture f;
    QTemporaryDir dir;
    layer(dir.filePath("T.vrl"), {{"1", "Erste Seite", "", "10", "Links", "10", "20"}}, {"Arial", "60", "30"});
    // 0,005 x 86 = 0,43. Cut to two decimals the quantity would read 0,01, which does not fit the
    // printed amount.
    f.line(0.005, 86);
    f.line(2.5, 2);
    f.db().exec("update BstDaten set Bst_Vorlage = ? where Bst_Id = ?", {dir.filePath("T.VRL"), f.bstId});
    MessageRecorder messages; // the other layers are missing
    BestellungVorlageDrucken(f.db(), f.bstId, Qt::black);
    QVERIFY(f.text(1, "0,005 Stk"));
    QVERIFY(f.text(1, "0,43"));
    QVERIFY(f.text(1, "2,50 Stk"));
}

void TestTemplateOrder::sumRoundsOnce()
{
    QFETCH(Lines, lines);
    QFETCH(QStringList, amounts);
    QFETCH(double, sum);
    Fixture f;
    QTemporaryDir dir;
    layer(dir.filePath("T.vrl"), {{"1", "Erste Seite", "", "10", "Links", "10", "20"}}, {"Arial", "60", "30"});
    for (const auto &[anzahl, preis] : lines)
        f.line(anzahl, preis);
    f.db().exec("update BstDaten set Bst_Vorlage = ? where Bst_Id = ?", {dir.filePath("T.VRL"), f.bstId});
    MessageRecorder messages; // the other layers are missing
    BestellungVorlageDrucken(f.db(), f.bstId, Qt::black);
    // The template order words its sum row differently from the letter, so the label that anchors
    // the search differs too.
    const auto [printed, summe] = amountsAndSum(f.page(1), QStringLiteral("Summe der Bestellung ohne MwSt."));
    QCOMPARE(printed, amounts);
    QCOMPARE(summe, FmtSettings.toCurrencyString(sum, printCurrency(), 2));
}

void TestTemplateOrder::damagedFirstLayerPrintsNoTable()
{
    Fixture f;
    QTemporaryDir dir;
    QFile kaputt(dir.filePath("T.vrl"));
    QVERIFY(kaputt.open(QIODevice::WriteOnly));
    // The file exists but declares a grid without columns or rows, so it can be opened and yet
    // yields no layer.
    kaputt.write("0,0\r\n");
    // Closing writes the buffered bytes to disk before the printout reads the file.
    kaputt.close();
    layer(dir.filePath("T.vr5"), {{"1", "Schluss", "", "10", "Links", "280", "20"}});
    f.line(1, 2);
    f.db().exec("update BstDaten set Bst_Vorlage = ? where Bst_Id = ?", {dir.filePath("T.VRL"), f.bstId});
    MessageRecorder messages;
    BestellungVorlageDrucken(f.db(), f.bstId, Qt::black);
    QCOMPARE(f.pages(), 1);
    QVERIFY(!f.text(1, "Pos."));
    QVERIFY(f.text(1, "Schluss"));
    // Compares the whole list: the damaged file is reported once, by its full name, and the absent
    // layers add no message. The closing layer has still been printed.
    QCOMPARE(messages.texts(), QStringList{"File contains no data or corrupt file " + dir.filePath("T.vrl")});
}

void TestTemplateOrder::picture()
{
    // Pixels are taken as 96 to the inch, so 96 pixels are 25.4 mm, or 254 units. At 50 percent
    // the height would be 63.5 and is cut to 63.
    QCOMPARE(Vorlage::bildGroesse(QSize(96, 48), 100), QSize(254, 127));
    QCOMPARE(Vorlage::bildGroesse(QSize(96, 48), 50), QSize(127, 63));
    Fixture f;
    QTemporaryDir dir;
    const QString bild = dir.filePath("logo.bmp");
    QImage(96, 48, QImage::Format_RGB32).save(bild);
    layer(dir.filePath("T.vrl"), {{"1", "Text", "", "10", "Links", "10", "20"}}, {"", "60", "30"});
    GridText g;
    g.columns = 4;
    g.rows = 2;
    // A picture row holds the path, the distance from the top, the distance from the left and the
    // size in percent. 12.5 and 30 mm therefore end up as y 125 and x 300.
    g.setCell(1, 0, bild);
    g.setCell(1, 1, "12.5");
    g.setCell(1, 2, "30");
    g.setCell(1, 3, "100");
    QVERIFY(GridTextFile::save(dir.filePath("T.vr2"), g));
    f.db().exec("update BstDaten set Bst_Vorlage = ? where Bst_Id = ?", {dir.filePath("T.VRL"), f.bstId});
    MessageRecorder messages; // no closing layer
    BestellungVorlageDrucken(f.db(), f.bstId, Qt::black);
    const PageItem *p = nullptr;
    for (const PageItem &item : f.page(1).items)
        if (item.kind == PageItemKind::Picture)
            p = &item;
    QVERIFY(p);
    QCOMPARE(p->rect, QRect(300, 125, 254, 127));
}

void TestTemplateOrder::displayPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("fits");
    QTest::addColumn<QString>("shown");
    // The middle column is the number of characters that fit. The full path of the next rows has
    // 32: at 30 one folder becomes "..", leaving 29, and at 25 two do, leaving 23. At 5 nothing
    // more can be shortened, so the shortest form is shown although it is too long.
    QTest::newRow("fits") << "C:\\Vorlagen\\Bestellung.vrl" << 100 << "C:\\Vorlagen\\Bestellung.vrl";
    QTest::newRow("one folder") << "C:\\Daten\\Vorlagen\\Bestellung.vrl" << 30 << "C:\\..\\Vorlagen\\Bestellung.vrl";
    QTest::newRow("two folders") << "C:\\Daten\\Vorlagen\\Bestellung.vrl" << 25 << "C:\\..\\..\\Bestellung.vrl";
    QTest::newRow("nothing left") << "C:\\Daten\\Vorlagen\\Bestellung.vrl" << 5 << "C:\\..\\..\\Bestellung.vrl";
    // A path of this workstation keeps its one separator.
    QTest::newRow("local path") << "/home/wartung/Vorlagen/Bestellung.vrl" << 30 << "/../../Vorlagen/Bestellung.vrl";
    // All three folders are replaced and 24 characters remain, more than the 20 that fit; the file
    // name itself is kept whole.
    QTest::newRow("local path, two folders") << "/home/wartung/Vorlagen/Bestellung.vrl" << 20
                                             << "/../../../Bestellung.vrl";
}

void TestTemplateOrder::displayPath()
{
    QFETCH(QString, path);
    QFETCH(int, fits);
    QFETCH(QString, shown);
    // The function asks the caller whether a text fits, so the test can count characters and needs
    // no font.
    QCOMPARE(Vorlage::anzeigePfad(path, [fits](const QString &t) { return t.size() <= fits; }), shown);
}

// ---- printing from the order window --------------------------------------------------------

class TestPrintFromWindow : public QObject
{
    Q_OBJECT
private slots:
    // Sets the flag of menu entry 20 before each row; the order window is opened below under the
    // same number.
    void init() { MenTab[20].MenRw = true; }
    void sentOrderIsOrdered_data();
    void sentOrderIsOrdered();
    void faxIsOrderedOnlyWhenPrinted_data();
    void faxIsOrderedOnlyWhenPrinted();
};

void TestPrintFromWindow::sentOrderIsOrdered_data()
{
    QTest::addColumn<bool>("vorlage");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("abteilung");
    // Status 1 is an ordered order and 0 an open one. The department is expected in the order in
    // each row, even when the mail failed.
    QTest::newRow("letter mail taken") << false << true << 1 << "Abteilung Verkauf";
    QTest::newRow("template mail taken") << true << true << 1 << "Abteilung Verkauf";
    QTest::newRow("template mail failed") << true << false << 0 << "Abteilung Verkauf";
}

void TestPrintFromWindow::sentOrderIsOrdered()
{
    QFETCH(bool, vorlage);
    QFETCH(bool, taken);
    QFETCH(int, status);
    QFETCH(QString, abteilung);
    Fixture f;
    // The setting is needed in two places: the print functions read it from params, the data
    // module from SysDaten. reloadSys makes the module take up the changed row before the window
    // opens.
    f.params[60] = vorlage ? "1" : "0";
    f.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = 60", {f.params[60]});
    f.dm->reloadSys();
    // With the order's own mail address and department cleared, the dialog has to fall back on the
    // supplier's address and its default department.
    f.db().exec("update BstDaten set Bst_FiEMail = null, Bst_FiAbteilung = null, Bst_Vorlage = ? where Bst_Id = ?",
                {"/x/Bestellung.VRL", f.bstId});
    f.db().exec("update KonDaten set Kon_EMail = ? where Kon_Id = ?", {"info@muster.example", f.konId});
    MailRecorder mail;
    mail.answer = {taken ? MailHandOverResult::Ok : MailHandOverResult::Failed, {}};
    MessageRecorder messages;
    auto w = openModuleWindow<TBstFDatDlg>(20);
    QCOMPARE(w->templateMode(), vorlage);
    w->selectNode(w->bestellKnoten(f.bstId));
    // The template order has a logistics order number instead of the free text.
    QCOMPARE(w->MInfo->isVisible(), !vorlage);
    QCOMPARE(w->ELBestellnummer->isVisible(), vorlage);
    // The answer must be registered before the button is clicked, because the print dialog is
    // modal and the click returns only after it closes.
    answerDialog<OrderPrintDialog>([](OrderPrintDialog &d) {
        QCOMPARE(d.EFiAbteilung->text(), QStringLiteral("Abteilung Verkauf"));
        d.RBMail->setChecked(true);
        d.BtnDrucken->click();
        // A failed mail leaves the dialog open, and without this the modal call would not end.
        if (d.isVisible())
            d.reject();
    });
    w->BtnDruckenClick();
    QCOMPARE(mail.mails.size(), 1);
    QCOMPARE(mail.mails[0].to, QStringList{"info@muster.example"});
    const auto r = f.db().row("select Bst_Status, Bst_FiAbteilung from BstDaten where Bst_Id = ?", {f.bstId});
    QCOMPARE(r->at(0).toInt(), status);
    QCOMPARE(r->at(1).toString(), abteilung);
    // The order's node lies two levels below its status node in the tree, so this shows that it
    // was moved along with the status in the database.
    QCOMPARE(w->bestellKnoten(f.bstId)->parent()->parent(), w->statusKnoten(status));
}

// Bereit is a printer that works, Keiner a system without printers and Verweigert a printer that
// fails the job.
enum class Drucker { Bereit, Keiner, Verweigert };

void TestPrintFromWindow::faxIsOrderedOnlyWhenPrinted_data()
{
    QTest::addColumn<bool>("vorlage");
    QTest::addColumn<bool>("vorschau");
    QTest::addColumn<Drucker>("drucker");
    QTest::addColumn<int>("status");
    // Template or letter, preview or direct and three printer states make twelve rows; status 1 is
    // expected only where the printer works.
    for (const bool vorlage : {false, true})
        for (const bool vorschau : {false, true}) {
            const QByteArray name = QByteArray(vorlage ? "template" : "letter") + (vorschau ? " preview" : " direct");
            QTest::newRow(name + ", printed") << vorlage << vorschau << Drucker::Bereit << 1;
            QTest::newRow(name + ", no printer") << vorlage << vorschau << Drucker::Keiner << 0;
            QTest::newRow(name + ", printer refuses") << vorlage << vorschau << Drucker::Verweigert << 0;
        }
}

// The fax of an open order counts as sent only when its pages reached the printer; a failed
// job says so, leaves the dialog (or the preview) open and the order open.
void TestPrintFromWindow::faxIsOrderedOnlyWhenPrinted()
{
    QFETCH(bool, vorlage);
    QFETCH(bool, vorschau);
    QFETCH(Drucker, drucker);
    QFETCH(int, status);
    Fixture f;
    QTemporaryDir dir;
    f.params[60] = vorlage ? "1" : "0";
    f.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = 60", {f.params[60]});
    f.dm->reloadSys();
    f.line(2, 10);
    // A fax of the template order is really laid out, so the layer has to exist; one fixed text is
    // enough.
    GridText g;
    g.columns = 14;
    g.rows = 2;
    g.setCell(1, 0, "1");
    g.setCell(1, 2, "Bestellung");
    QVERIFY(GridTextFile::save(dir.filePath("B.vrl"), g));
    f.db().exec("update BstDaten set Bst_Vorlage = ? where Bst_Id = ?", {dir.filePath("B.VRL"), f.bstId});
    // Has to happen before the window is opened and the dialog looks for printers.
    if (drucker == Drucker::Keiner)
        setPrinterSystem(std::make_unique<VirtualPrinterSystem>());
    else if (drucker == Drucker::Verweigert)
        dynamic_cast<VirtualPrinterSystem &>(printerSystem()).printers[0].failing = true;
    MessageRecorder messages;
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(f.bstId));
    bool offenGeblieben = false;
    answerDialog<OrderPrintDialog>([&](OrderPrintDialog &d) {
        QVERIFY(d.RBFax->isChecked());
        if (vorschau) {
            // Registered inside the outer handler and before the preview button is clicked, since
            // the preview is a second modal dialog that opens during that click.
            answerDialog<TPrnPrevDlg>([&](TPrnPrevDlg &preview) {
                preview.SB1->click();
                // Recorded before the preview is rejected, which would hide it in any case.
                offenGeblieben = preview.isVisible();
                if (preview.isVisible())
                    preview.reject();
            });
            d.BtnVorschau->click();
        } else {
            d.BtnDrucken->click();
            offenGeblieben = d.isVisible();
        }
        if (d.isVisible())
            d.reject();
    });
    w->BtnDruckenClick();
    const bool gedruckt = status == 1;
    QCOMPARE(f.db().value("select Bst_Status from BstDaten where Bst_Id = ?", {f.bstId}).toInt(), status);
    QCOMPARE(w->bestellKnoten(f.bstId)->parent()->parent(), w->statusKnoten(status));
    // Without a printer the preview offers no printing; the dialogs say why a print failed.
    const QStringList texte = messages.texts();
    const bool gesagt = std::any_of(texte.cbegin(), texte.cend(), [](const QString &t) {
        return t.startsWith(QStringLiteral("Der Druck ist fehlgeschlagen."));
    });
    // A message is due for each failure except the preview without a printer: nothing can be
    // printed from there, so no job fails. In that case the preview still has to stay open and the
    // order has to keep status 0.
    QCOMPARE(gesagt, !gedruckt && !(vorschau && drucker == Drucker::Keiner));
    QCOMPARE(offenGeblieben, !gedruckt);
}

// Runs the four test classes in one program. The moc include after it is needed because these
// Q_OBJECT classes are defined in a source file and not in a header.
VEXA_TEST_MAIN(TestOrderLetter, TestOrderMail, TestTemplateOrder, TestPrintFromWindow)
#include "tst_orderprints.moc"
