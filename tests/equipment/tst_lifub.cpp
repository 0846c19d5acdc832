/*
 * Checks the list of what suppliers delivered in a date range (new equipment, spare parts,
 * services), from the database query through the window to the printed pages. A ServiceSite builds
 * a small database with known amounts and points the global DM1 at it; tests then load rows
 * directly, or open the window under a fixed clock and wait for its background reads. Print tests
 * go through the shared lines in PrnLbDlg->PrnLB, which the window fills and LifDrucken turns into
 * pages. A second test class changes the source tables and compares the loaded list with totals
 * worked out afresh from them.
 */
#include "AllRights.h"
#include "DBVexaProf.h"
#include "ErsUbDialog.h"
#include "FixedClock.h"
#include "KeptSumTables.h"
#include "LifUbDialog.h"
#include "ListGrid.h"
#include "Money.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "OtherWorkstation.h"
#include "PageStore.h"
#include "PrintForms.h"
#include "PrnFrame.h"
#include "PrintJob.h"
#include "PrinterLifDialog.h"
#include "PrnStandard.h"
#include "SupplierPrintouts.h"
#include "SupplierServices.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QScopeGuard>
#include <QTimer>

#include <array>
#include <functional>
#include <tuple>

namespace {

// Companies 11 "Muster AG" (8000 Zürich), 12 "Muster AG" (9000 St. Gallen), 13 "Beta AG"
// (only equipment), 14 "Leer AG" (nothing in 2025). Articles 201 and 202 of company 11.
class ServiceSite
{
public:
    ServiceSite() : dm(std::make_unique<TDM1>(testDb.settings()))
    {
        // DM1 is a global that borrows the object owned by dm. Two sites alive at once would
        // overwrite each other's pointer, so a test holds one at a time.
        DM1 = dm.get();
        Db &d = db();
        // Companies 11 and 12 share their name on purpose: only the postcode tells them apart in
        // the list, and it puts 8000 before 9000. Merging rows by name would add up two different
        // suppliers.
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort) values (11, 'Muster AG', '8000', 'Zürich')");
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort) values (12, 'Muster AG', '9000', 'St. Gallen')");
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort) values (13, 'Beta AG', '3000', 'Bern')");
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort) values (14, 'Leer AG', '1000', 'Genf')");
        d.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (201, 'Filter', 11)");
        d.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (202, 'Riemen', 11)");
        // Equipment commissioned on the last day of the range, late in the day.
        equipment(101, 11, 12000, QDateTime(QDate(2025, 12, 31), QTime(17, 30)));
        // Midnight of January 1st is the first moment of 2025 and must count. Equipment 103 stands
        // at the first moment after the range and must not, which shows that the upper bound
        // excludes the following midnight.
        equipment(102, 13, 800, QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
        equipment(103, 14, 500, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        // Done work orders of company 11: parts 3 x 10.00 and 2 x 12.50, services 300.00.
        workOrder(301, 4, QDateTime(QDate(2025, 12, 31), QTime(23, 59)), 11, 300);
        // This order belongs to company 12, but its part 402 is an article of company 11. The
        // 40.00 of services therefore go to company 12, while 2 x 10.00 of parts go to company 11.
        workOrder(302, 4, QDateTime(QDate(2025, 6, 1), QTime(8, 0)), 12, 40);
        // Order 303 lies in the range but has status 2 instead of 4, and order 304 is done but one
        // hour before 2025 begins. Both keep company 14 out of the 2025 list, and their parts out
        // of company 11's amount.
        workOrder(303, 2, QDateTime(QDate(2025, 6, 1), QTime(8, 0)), 14, 99);
        workOrder(304, 4, QDateTime(QDate(2024, 12, 31), QTime(23, 0)), 14, 77);
        part(401, 301, 201, 1, 10);
        part(402, 302, 201, 2, 10);
        part(403, 301, 202, 2, 12.5);
        part(404, 303, 202, 9, 12.5);
        part(405, 304, 202, 9, 12.5);
    }
    ~ServiceSite()
    {
        // The global is cleared before the members are destroyed, so it does not point to a dead
        // TDM1 once the site is gone.
        DM1 = nullptr;
    }
    ServiceSite(const ServiceSite &) = delete;
    ServiceSite &operator=(const ServiceSite &) = delete;

    Db &db() { return dm->db(); }
    // Prices and dates are bound as values, so the time of day given in ibs reaches the statement;
    // the tests at the edges of a range depend on it.
    void equipment(int id, int konId, double price, const QDateTime &ibs)
    {
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_KonId, Agr_Preis, Agr_IBSDatum) "
                  "values (?, 1, 'Neu', ?, ?, ?)",
                  {id, konId, price, ibs});
    }
    void workOrder(int id, int status, const QDateTime &ist, int konId, double ext)
    {
        db().exec("insert into WalDaten (Wal_Id, Wal_Status, Wal_IstDatum, Wal_KonId, Wal_FBExtKosten) "
                  "values (?, ?, ?, ?, ?)",
                  {id, status, ist, konId, ext});
    }
    // A part names its order and its article. The order decides whether and on which day the part
    // counts, the article decides which supplier it is credited to. A negative anzahl is a return.
    void part(int id, int walId, int artId, double anzahl, double preis)
    {
        db().exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Preis) values (?, ?, ?, ?, ?)",
                  {id, walId, artId, anzahl, preis});
    }

    // The order of these members matters: testDb is built before dm, which is opened with its
    // settings, and it is destroyed after dm. Swapping the two would read the settings of a
    // database not yet constructed.
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    MessageRecorder messages;

private:
    AllRights m_rights;
};

// Turns rows into text so that a failed comparison shows whole lines. Amounts are rounded to two
// decimals with a point whatever the locale, so differences far below a cent do not make two lists
// differ, whereas an extra row with 0.00 does.
QStringList describe(const QList<SupplierServiceRow> &rows)
{
    QStringList out;
    for (const SupplierServiceRow &r : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(r.firma, r.ort)
                   .arg(r.neubeschaffung, 0, 'f', 2)
                   .arg(r.ersatzteile, 0, 'f', 2)
                   .arg(r.dienstleistungen, 0, 'f', 2)
                   .arg(r.summe(), 0, 'f', 2);
    return out;
}

// The texts of a grid column.
QStringList columnOf(const ListGrid &grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out << grid.text(r, column);
    return out;
}

// A company line as the window hands it over.
QString companyLine(const QString &firma, double neu, double ersatz, double dienst)
{
    // Seven fields joined by '~': name, town, three amounts, their sum and an empty kind, which
    // holds "S+" in the sum row. The town is fixed, so a "Beta AG" built here also stands in 8000
    // Zürich.
    return QStringList{firma, "8000 Zürich", printAmount(neu), printAmount(ersatz), printAmount(dienst),
                       printAmount(neu + ersatz + dienst), ""}
        .join(u'~');
}

} // namespace

// Covers the list, its window and its printout. Qt Test calls the private slots one after the
// other, and the slots that need data build their own ServiceSite, so changes made in one test do
// not reach the next.
class TestLifUb : public QObject
{
    Q_OBJECT

private slots:
    // A slot ending in _data fills the table for the slot of the same name without that ending,
    // which then runs once per row. The two names must be changed together, or the test runs
    // without its data.
    void listsDeliveriesOfTheRange_data();
    void listsDeliveriesOfTheRange();
    void partsNetPerSupplierAndPrice_data();
    void partsNetPerSupplierAndPrice();
    void captionNamesTheRange();
    void windowShowsPreviousYearWithSumRow();
    void firstCompaniesComeWithTheirAmounts();
    void sortBeforeTheAmountsWaitsForThem();
    void printRightAfterOpening();
    void emptyRangeListsNobody();
    void supplierCommandsFollowTheRow();
    void opensUsedSparePartsAndRefreshes_data();
    void opensUsedSparePartsAndRefreshes();
    void printHandsOverTheRows();
    void printsCompaniesAndSums();
    void sumsAloneOnANewPage();
    void previewTitle();
    void columnWidths_data();
    void columnWidths();
};

void TestLifUb::listsDeliveriesOfTheRange_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");
    // Parts of company 11: 3 x 10.00 (two orders) + 2 x 12.50 = 55.00; both orders on the last
    // day count, with their time of day.
    QTest::newRow("year 2025") << QDate(2025, 1, 1) << QDate(2025, 12, 31)
                               << QStringList{"Beta AG|3000 Bern|800.00|0.00|0.00|800.00",
                                              "Muster AG|8000 Zürich|12000.00|55.00|300.00|12355.00",
                                              "Muster AG|9000 St. Gallen|0.00|0.00|40.00|40.00"};
    // Only order 301 and equipment 101 fall on this day. Parts are 1 x 10.00 + 2 x 12.50 = 35.00,
    // without the 20.00 of order 302 from June, so the sum is 12000 + 35 + 300 = 12335.00.
    QTest::newRow("last day only") << QDate(2025, 12, 31) << QDate(2025, 12, 31)
                                   << QStringList{"Muster AG|8000 Zürich|12000.00|35.00|300.00|12335.00"};
    QTest::newRow("nothing") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QStringList{};
}

void TestLifUb::listsDeliveriesOfTheRange()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    ServiceSite site;
    // The comparison covers the order of the rows as well as their contents: by name, then by
    // postcode for the two companies called "Muster AG".
    QCOMPARE(describe(SupplierServices(site.db()).load(from, to)), expected);
}

void TestLifUb::partsNetPerSupplierAndPrice_data()
{
    QTest::addColumn<double>("returned");
    QTest::addColumn<double>("ersatzteile");
    // Returned belts at the filters' price of 10.00 net against the 3 filters used: what
    // remains counts, and a price whose quantity nets to nothing or less drops out.
    QTest::newRow("partly returned") << -1.0 << 45.0;
    // At 10.00 the quantity is 3 - 5 = -2, so that price is dropped instead of being subtracted,
    // and 2 x 12.50 = 25.00 remains. In the row before it is 3 - 1 = 2, giving 20.00 + 25.00 =
    // 45.00.
    QTest::newRow("more returned than used") << -5.0 << 25.0;
}

void TestLifUb::partsNetPerSupplierAndPrice()
{
    QFETCH(double, returned);
    QFETCH(double, ersatzteile);
    ServiceSite site;
    // The returned article 202 is not the article 201 that was used at this price. The two offset
    // each other only because quantities are netted by supplier and price, not by article.
    site.part(406, 302, 202, returned, 10);
    const QList<SupplierServiceRow> rows = SupplierServices(site.db()).load(QDate(2025, 1, 1), QDate(2025, 12, 31));
    QCOMPARE(rows.size(), 3);
    // Row 0 is "Beta AG", so company 11 stands at index 1. The id is checked first because company
    // 12 has the same name.
    QCOMPARE(rows[1].konId, 11);
    QCOMPARE(rows[1].ersatzteile, ersatzteile);
}

void TestLifUb::captionNamesTheRange()
{
    QCOMPARE(SupplierServices::caption(QDate(2025, 1, 1), QDate(2025, 12, 31)),
             QString("Leistungsbezüge bei Lieferanten vom 01.01.2025 bis 31.12.2025"));
}

void TestLifUb::windowShowsPreviousYearWithSumRow()
{
    ServiceSite site;
    // The clock has to be fixed before the window opens, since the window takes its first range
    // from the current date: March 2026 gives the whole of 2025.
    FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    auto window = openModuleWindow<TLifUbDlg>(13);
    QCOMPARE(window->windowTitle(), QString("Leistungsbezüge bei Lieferanten vom 01.01.2025 bis 31.12.2025"));
    ListGrid *sg = window->Sg1;
    // Three companies, an empty row and the sum row make five.
    QCOMPARE(sg->rowCount(), 5);
    QCOMPARE(sg->text(1, TLifUbDlg::ColFirma), QString("Muster AG"));
    QCOMPARE(sg->value(1, TLifUbDlg::ColKonId).toInt(), 11);
    QCOMPARE(sg->text(3, TLifUbDlg::ColFirma), QString());
    QCOMPARE(sg->text(4, TLifUbDlg::ColFirma), QString("Summe"));
    QCOMPARE(sg->text(4, TLifUbDlg::ColKind), QString("S+"));
    // The sum row adds the companies up: 800 + 12355 + 40 = 13195.
    QCOMPARE(sg->value(4, TLifUbDlg::ColSumme).toDouble(), 13195.0);
    // Amounts in the user's currency format.
    QCOMPARE(sg->text(4, TLifUbDlg::ColSumme), Money::of(13195).currencyText());

    window->PEnde->setDate(QDate(2025, 11, 30));
    // The title is compared before waiting for the reads, so it has to follow the date at once.
    // The amounts below are valid only after backgroundReadsEnded.
    QCOMPARE(window->windowTitle(), QString("Leistungsbezüge bei Lieferanten vom 01.01.2025 bis 30.11.2025"));
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(sg->rowCount(), 5);
    // Without December, company 11 keeps only the 2 x 10.00 used in order 302. Together with 800
    // of company 13 and 40 of company 12 that makes 860, and three companies still remain.
    QCOMPARE(sg->value(1, TLifUbDlg::ColSumme).toDouble(), 20.0);
    QCOMPARE(sg->value(4, TLifUbDlg::ColSumme).toDouble(), 860.0);
}

// A long list's rows come with their amounts: the first row shown is whole, as the whole
// list has it.
void TestLifUb::firstCompaniesComeWithTheirAmounts()
{
    ServiceSite site;
    FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    // Companies "Firma 00" to "Firma 44" among the others, each with one done order of 2025,
    // the first with a part of an article of its own too.
    constexpr int Viele = 45;
    // Order 2000 + i carries services of 10 + i for company 1000 + i. The two-digit padding makes
    // the order by name the same as the order by number.
    for (int i = 0; i < Viele; ++i) {
        site.db().exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort) values (?, ?, '1000', 'Ort')",
                       {1000 + i, QString("Firma %1").arg(i, 2, 10, QChar('0'))});
        site.workOrder(2000 + i, 4, QDateTime(QDate(2025, 3, 1), QTime(9, 0)), 1000 + i, 10 + i);
    }
    site.db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (203, 'Lager', 1000)");
    // Four pieces at 2.50 add 10.00 of parts to the 10.00 of services, so "Firma 00" totals 20.00.
    // A row shown with services alone would give 10.00 and fail the check below.
    site.part(406, 2000, 203, 4, 2.5);
    // Loaded directly before the window opens, this list is the yardstick for the rows that the
    // window reads in the background.
    const QList<SupplierServiceRow> whole = SupplierServices(site.db()).load(QDate(2025, 1, 1), QDate(2025, 12, 31));

    auto window = openModuleWindowWhileReading<TLifUbDlg>(13);
    ListGrid *sg = window->Sg1;
    // Waits just until rows appear, not until the reading is over. The next check thus looks at
    // the first rows as they arrive, and they must already have their parts and services.
    QTRY_VERIFY(sg->rowCount() > 0);
    QCOMPARE(sg->value(1, TLifUbDlg::ColSumme).toDouble(), 20.0); // "Firma 00" after "Beta AG"
    QVERIFY(backgroundReadsEnded());
    // The two extra rows are the empty one and the sum row, so the loop below compares indexes 0
    // to whole.size() - 1 directly.
    QCOMPARE(sg->rowCount(), whole.size() + 2);
    for (int r = 0; r < whole.size(); ++r) {
        QCOMPARE(sg->value(r, TLifUbDlg::ColKonId).toInt(), whole[r].konId);
        QCOMPARE(sg->value(r, TLifUbDlg::ColErsatz).toDouble(), whole[r].ersatzteile);
        QCOMPARE(sg->value(r, TLifUbDlg::ColSumme).toDouble(), whole[r].summe());
    }
    QCOMPARE(sg->text(sg->rowCount() - 1, TLifUbDlg::ColFirma), QString("Summe"));
}

// A sort by an amount asked for before the amounts are read waits for them, and so does the
// sum row's place.
void TestLifUb::sortBeforeTheAmountsWaitsForThem()
{
    ServiceSite site;
    FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    auto window = openModuleWindowWhileReading<TLifUbDlg>(13);
    ListGrid *sg = window->Sg1;
    // Makes sure that a read is still outstanding. If the amounts were already there, the sort
    // would have nothing to wait for and the test would prove nothing.
    QVERIFY(BackgroundReads::pending() > 0);
    sg->sortBy({{TLifUbDlg::ColSumme, Qt::DescendingOrder}});
    QCOMPARE(BackgroundReads::pending(), 0);
    // The sum row is sorted like the others and comes first with 13195, followed by 12355, 800 and
    // 40. The empty row goes to the end.
    QCOMPARE(columnOf(*sg, TLifUbDlg::ColFirma), (QStringList{"Summe", "Muster AG", "Beta AG", "Muster AG", ""}));
    QCOMPARE(sg->value(1, TLifUbDlg::ColSumme).toDouble(), 12355.0);
    QCOMPARE(sg->value(3, TLifUbDlg::ColSumme).toDouble(), 40.0);
}

// Printed before the amounts have arrived: the print waits for them.
void TestLifUb::printRightAfterOpening()
{
    ServiceSite site;
    PrintForms forms;
    FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    auto window = openModuleWindowWhileReading<TLifUbDlg>(13);
    QCOMPARE(BackgroundReads::pending(), 1);
    // The print dialog stands in the middle of the work area's width, a third of the free
    // height above it, at the size it is shown at.
    const auto area = qScopeGuard([was = std::array{MdiLinks, MdiOben, MdiRechts, MdiUnten}] {
        // These four globals describe the work area for the whole program. The guard holds copies
        // and writes them back on leaving the test, also when a failed check returns early.
        std::tie(MdiLinks, MdiOben, MdiRechts, MdiUnten) = std::tuple(was[0], was[1], was[2], was[3]);
    });
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::tie(MdiLinks, MdiOben, MdiRechts, MdiUnten) =
        std::tuple(screen.left() + 20, screen.top() + 20, screen.right() - 20, screen.bottom() - 20);
    // Both points are filled while the dialog is open, because its position and size are read from
    // the live object. QVERIFY around opens catches a dialog that did not appear, which would
    // otherwise leave two equal null points.
    QPoint at, expected;
    QVERIFY(opens<TPrinterLifDlg>([&] { window->BtnDruckenClick(); }, [&](TPrinterLifDlg &dialog) {
        at = dialog.pos();
        expected = QPoint(MdiLinks + (MdiRechts - dialog.width() - MdiLinks) / 2,
                          MdiOben + (MdiUnten - dialog.height() - MdiOben) / 3);
    }));
    QCOMPARE(at, expected);
    // The read that was pending before the click is finished when the dialog has closed, and the
    // line of company 11 below holds its complete amounts rather than empty ones.
    QCOMPARE(BackgroundReads::pending(), 0);
    QCOMPARE(PrnLbDlg->PrnLB.size(), 5);
    QCOMPARE(PrnLbDlg->PrnLB[1], companyLine("Muster AG", 12000, 55, 300));
}

void TestLifUb::emptyRangeListsNobody()
{
    ServiceSite site;
    FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    auto window = openModuleWindow<TLifUbDlg>(13);
    window->PStart->setDate(QDate(2020, 1, 1));
    // The first date change alone gives 2020 to the end of 2025. The wait comes after both
    // changes, so the rows checked belong to the final range.
    window->PEnde->setDate(QDate(2020, 12, 31));
    QVERIFY(backgroundReadsEnded());
    // Even without companies the empty row and the sum row stay, the latter with zero.
    QCOMPARE(window->Sg1->rowCount(), 2);
    QCOMPARE(window->Sg1->text(1, TLifUbDlg::ColFirma), QString("Summe"));
    QCOMPARE(window->Sg1->value(1, TLifUbDlg::ColSumme).toDouble(), 0.0);
}

void TestLifUb::supplierCommandsFollowTheRow()
{
    ServiceSite site;
    FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    auto window = openModuleWindow<TLifUbDlg>(13);
    QCOMPARE(window->Sg1->text(0, TLifUbDlg::ColFirma), QString("Beta AG"));
    QVERIFY(window->BtnLieferant->isEnabled());
    QVERIFY(window->PopLieferant->isEnabled());
    QCOMPARE(window->PopLieferant->text(), QString("Ersatzteile von Beta AG"));
    QVERIFY(window->BtnDrucken->isEnabled() && window->MnuDrucken->isEnabled());
    // Row 4 is the sum row, which has no company: the supplier commands are disabled, the menu
    // text falls back to its general wording and aktKonId returns 0.
    window->Sg1->setCurrentRow(4);
    QVERIFY(!window->BtnLieferant->isEnabled());
    QVERIFY(!window->MnuLieferant->isEnabled());
    QVERIFY(!window->PopLieferant->isEnabled());
    QCOMPARE(window->PopLieferant->text(), QString("Ersatzteilliste eines Lieferanten"));
    QCOMPARE(window->aktKonId(), 0);

    window->PStart->setDate(QDate(2020, 1, 1));
    window->PEnde->setDate(QDate(2020, 12, 31));
    QVERIFY(backgroundReadsEnded());
    // The sum row alone is not enough to print: the list still has two rows here, yet the print
    // commands are off.
    QVERIFY(!window->BtnDrucken->isEnabled() && !window->MnuDrucken->isEnabled());
    QVERIFY(!window->PopLieferant->isEnabled());
}

void TestLifUb::opensUsedSparePartsAndRefreshes_data()
{
    QTest::addColumn<bool>("ofCompany");
    QTest::newRow("all suppliers") << false;
    QTest::newRow("company of the row") << true;
}

// The spare parts list gets the window's range and the supplier; when it closes, the
// overview is built anew.
void TestLifUb::opensUsedSparePartsAndRefreshes()
{
    QFETCH(bool, ofCompany);
    ServiceSite site;
    FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    auto window = openModuleWindow<TLifUbDlg>(13);
    // Row 1 is company 11 in both cases. The call with 0 must still open the list for all
    // suppliers, so the argument counts there and not the current row.
    window->Sg1->setCurrentRow(1);
    const bool opened = opens<TErsUbDlg>(
        [&] {
            if (ofCompany)
                window->BtnLieferant->trigger();
            else
                window->ErsatzteileZeigen(0);
        },
        [&](TErsUbDlg &dialog) {
            // A failing QCOMPARE in a lambda leaves only the lambda. The update below would then
            // be skipped, and the final check for 500 would fail as well.
            QCOMPARE(dialog.KonId, ofCompany ? 11 : 0);
            QCOMPARE(dialog.windowTitle(), QString("Verwendete Ersatzteile vom 01.01.2025 bis 31.12.2025"));
            site.db().exec("update WalDaten set Wal_FBExtKosten = 500 where Wal_Id = 301");
        });
    QVERIFY(opened);
    QVERIFY(backgroundReadsEnded());
    // The services were 300 when the dialog opened and were changed behind the window's back. 500
    // can appear only if closing the dialog makes the window read again.
    QCOMPARE(window->Sg1->value(1, TLifUbDlg::ColDienst).toDouble(), 500.0);
}

void TestLifUb::printHandsOverTheRows()
{
    ServiceSite site;
    PrintForms forms;
    FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    auto window = openModuleWindow<TLifUbDlg>(13);
    const bool opened = opens<TPrinterLifDlg>([&] { window->BtnDrucken->trigger(); }, [&](TPrinterLifDlg &dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Leistungsbezüge von Lieferanten drucken"));
        QCOMPARE(dialog.PrnAuswahl1->settingsKey(), QString("PrnLifUbs"));
        QCOMPARE(dialog.Titel, QString("Leistungsbezüge bei Lieferanten vom 01.01.2025 bis 31.12.2025"));
    });
    QVERIFY(opened);
    const QStringList &lines = PrnLbDlg->PrnLB;
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[1], companyLine("Muster AG", 12000, 55, 300));
    // The empty row is handed over as seven empty fields, hence six separators. Fields keep their
    // places in this way, and the printout can tell this line from a company.
    QCOMPARE(lines[3], QString("~~~~~~"));
    // Column totals of the three companies: 12000 + 800 = 12800, 55 of parts, 300 + 40 = 340 of
    // services, together 13195.
    QCOMPARE(lines[4], QStringList({"Summe", "", printAmount(12800.0), printAmount(55.0), printAmount(340.0),
                                    printAmount(13195.0), "S+"})
                           .join(u'~'));
}

void TestLifUb::printsCompaniesAndSums()
{
    PrintForms forms;
    // The lines are set by hand, so the printout is tested without a database or window. The
    // totals must fit the two companies: 12800 + 55 + 300 = 13155.
    PrnLbDlg->PrnLB = {companyLine("Muster AG", 12000, 55, 300), companyLine("Beta AG", 800, 0, 0), "~~~~~~",
                       QStringList({"Summe", "", printAmount(12800.0), printAmount(55.0), printAmount(300.0),
                                    printAmount(13155.0), "S+"})
                           .join(u'~')};
    LifDrucken("Leistungsbezüge bei Lieferanten vom 01.01.2025 bis 31.12.2025");
    QCOMPARE(pp().title(), QString("Lieferantenliste Drucken"));
    QCOMPARE(pp().TotalPages(), 1);
    const Page &page = pp().page(1);
    QCOMPARE(page.orientation, QPageLayout::Portrait);
    QVERIFY(page.findText("Leistungsbezüge bei Lieferanten vom 01.01.2025 bis 31.12.2025 in " + printCurrency()));
    const PageItem *muster = page.findText("Muster AG // 8000 Zürich");
    QVERIFY(muster);
    const PageItem *beta = page.findText("Beta AG // 8000 Zürich");
    // Consecutive companies stand 45 units apart. The difference is compared rather than the
    // absolute position, so a change in the height of the heading does not matter here.
    QCOMPARE(beta->rect.top() - muster->rect.top(), 45);
    const PageItem *sum = page.findText(printAmount(12355.0));
    QVERIFY(sum && sum->font.style & fsBold);
    QCOMPARE(sum->x, PrnRechts - 10);
    QCOMPARE(page.findText(printAmount(300.0))->x, PrnRechts - 260);
    const PageItem *summen = page.findText("Summen :");
    QVERIFY(summen && summen->font.style & fsBold);
    QCOMPARE(summen->x, PrnLinks);
    QCOMPARE(page.findText(printAmount(13155.0))->x, PrnRechts - 10);
    bool rule = false;
    // Looks for a line drawn 230 units above the bottom margin; one such line among the page's
    // items is enough.
    for (const PageItem &item : page.items)
        rule = rule || (item.kind == PageItemKind::Line && item.line.y1() == PrnUnten - 230);
    QVERIFY(rule);
    // The empty line between the companies and the sums prints nothing.
    QCOMPARE(textsAt(page, PrnLinks),
             QStringList({"Leistungsbezüge bei Lieferanten vom 01.01.2025 bis 31.12.2025 in " + printCurrency(),
                          "Lieferant / Ort", "Muster AG // 8000 Zürich", "Beta AG // 8000 Zürich", "Summen :"}));
}

// Exactly as many companies as fill the first page: the sums go alone to the bottom of a
// second page.
void TestLifUb::sumsAloneOnANewPage()
{
    PrintForms forms;
    const auto print = [](int companies) {
        QStringList lines;
        for (int i = 0; i < companies; ++i)
            lines << companyLine(QStringLiteral("Firma %1").arg(i, 3, 10, QChar('0')), 1, 0, 0);
        lines << "~~~~~~" << QStringList({"Summe", "", "1,00", "0,00", "0,00", "1,00", "S+"}).join(u'~');
        PrnLbDlg->PrnLB = lines;
        LifDrucken("Titel");
    };
    // The first run prints more companies than a page holds, to find out how many fit. Counting
    // them avoids a fixed number that would go wrong with another row height.
    print(200);
    int onFirstPage = 0;
    for (const PageItem *item : pp().page(1).texts())
        onFirstPage += item->text.startsWith("Firma ") ? 1 : 0;
    // The upper limit proves that the first page really was full. If all 200 had fitted, the count
    // would not mark a page boundary.
    QVERIFY(onFirstPage > 10 && onFirstPage < 200);

    print(onFirstPage);
    QCOMPARE(pp().TotalPages(), 2);
    QVERIFY(!pp().page(1).findText("Summen :"));
    const Page &second = pp().page(2);
    for (const PageItem *item : second.texts())
        QVERIFY(!item->text.startsWith("Firma "));
    // The sums keep their fixed place 200 units above the bottom margin even on a page without
    // companies; they do not move up to the top.
    QCOMPARE(second.findText("Summen :")->rect.top(), PrnUnten - 200);
}

void TestLifUb::previewTitle()
{
    PrintForms forms;
    PrnLbDlg->PrnLB = {companyLine("Muster AG", 1, 2, 3), "~~~~~~", "Summe~~1~2~3~6~S+"};
    TPrinterLifDlg dialog;
    dialog.Titel = "Leistungsbezüge";
    QString title;
    // The title is copied while the preview is open. If no preview opens, it stays empty and the
    // comparison fails.
    opens<TPrnPrevDlg>([&] { dialog.BtnVorschauClick(); }, [&](TPrnPrevDlg &preview) { title = preview.windowTitle(); });
    QCOMPARE(title, QString("Druckvorschau Leistungsbezüge bei Lieferanten"));
}

void TestLifUb::columnWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");
    // The fixed columns take 200 + 4 x 135 = 740, and the first column gets the rest: 1000 - 740 =
    // 260. At 600 the rest would be -140, so the first column stays at 10 and the columns together
    // are wider than the window.
    QTest::newRow("wide") << 1000 << QList<int>{260, 200, 135, 135, 135, 135, 0, 0, 0};
    QTest::newRow("narrow") << 600 << QList<int>{10, 200, 135, 135, 135, 135, 0, 0, 0};
}

void TestLifUb::columnWidths()
{
    QFETCH(int, width);
    QFETCH(QList<int>, expected);
    QCOMPARE(SupplierServices::columnWidths(width), expected);
}

namespace {

// What the list shows of each company in a range, read by plain statements from the
// equipment, the done orders and their parts: the way the list read it before the database
// kept its sums.
QStringList fromTheSources(Db &db, const QDate &from, const QDate &to)
{
    // The range runs from midnight of the first day up to, but excluding, midnight after the last
    // day. An order at 23:59 on the last day still counts that way.
    const QVariantList range{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
    // Amounts are collected by company id. A group whose company is null or deleted finds no match
    // among the companies read below and so adds no row.
    QHash<int, double> neu, ersatz, dienst;
    for (const DbRow &r : db.rows("select Agr_KonId, sum(Agr_Preis) from AgrDaten where Agr_IBSDatum >= ? "
                                  "and Agr_IBSDatum < ? group by Agr_KonId having sum(Agr_Preis) > ?",
                                  range + QVariantList{0}))
        neu.insert(r.at(0).toInt(), r.at(1).toDouble());
    for (const DbRow &r : db.rows("select Art_KonId, Ers_Preis, sum(Ers_Anzahl) from ErsDaten "
                                  "join ArtDaten on Art_Id = Ers_ArtId join WalDaten on Wal_Id = Ers_WalId "
                                  "where Wal_Status = ? and Wal_IstDatum >= ? and Wal_IstDatum < ? "
                                  "group by Art_KonId, Ers_Preis having sum(Ers_Anzahl) > ?",
                                  QVariantList{4} + range + QVariantList{0}))
        ersatz[r.at(0).toInt()] += r.at(1).toDouble() * r.at(2).toDouble();
    // Quantities come back once per supplier and price, so the loop before has to add up.
    // Equipment and services come back once per company and can simply be inserted.
    for (const DbRow &r : db.rows("select Wal_KonId, sum(Wal_FBExtKosten) from WalDaten where Wal_Status = ? "
                                  "and Wal_IstDatum >= ? and Wal_IstDatum < ? group by Wal_KonId "
                                  "having sum(Wal_FBExtKosten) > ?",
                                  QVariantList{4} + range + QVariantList{0}))
        dienst.insert(r.at(0).toInt(), r.at(1).toDouble());
    QList<SupplierServiceRow> rows;
    for (const DbRow &k : db.rows("select Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort from KonDaten "
                                  "order by Kon_Firma, Kon_PLZ, Kon_Id")) {
        const int id = k.at(0).toInt();
        // A company is listed when it has at least one of the three kinds; value() gives 0 for the
        // others. The having clauses have already removed totals of zero or less, so such a
        // company does not appear with 0.00.
        if (neu.contains(id) || ersatz.contains(id) || dienst.contains(id))
            rows << SupplierServiceRow{.konId = id, .firma = k.at(1).toString(),
                                       .ort = k.at(2).toString() + " " + k.at(3).toString(),
                                       .neubeschaffung = neu.value(id), .ersatzteile = ersatz.value(id),
                                       .dienstleistungen = dienst.value(id)};
    }
    return describe(rows);
}

// Every range the checks compare: a year, single days, ranges across the turn of the year
// and from a day within the year on, a reversed range.
void compareRanges(Db &db)
{
    // The ranges meet the fixture's edges: the second holds only December 31st, the fourth takes
    // in order 304, the fifth equipment 103. The reversed range asks for times from December 31st
    // and before January 2nd, so both sides must be empty.
    const QList<std::pair<QDate, QDate>> ranges{
        {QDate(2025, 1, 1), QDate(2025, 12, 31)}, {QDate(2025, 12, 31), QDate(2025, 12, 31)},
        {QDate(2025, 6, 1), QDate(2025, 6, 1)},   {QDate(2024, 12, 31), QDate(2025, 6, 1)},
        {QDate(2025, 6, 2), QDate(2026, 12, 31)}, {QDate(2025, 12, 31), QDate(2025, 1, 1)}};
    // A failed QCOMPARE returns from this helper only. The remaining ranges are skipped and the
    // test counts as failed, but its caller goes on.
    for (const auto &[from, to] : ranges)
        QCOMPARE(describe(SupplierServices(db).load(from, to)), fromTheSources(db, from, to));
}

// The three kept tables match the three amounts of a row. Folding and counting go through this one
// list so that they cover the same tables.
const QList<KeptSumTable> supplierSums{KeptSumTables::neubeschaffungJeLieferant(),
                                       KeptSumTables::ersatzteileJeLieferant(),
                                       KeptSumTables::dienstleistungenJeLieferant()};

int keptRows(Db &db)
{
    int rows = 0;
    for (const KeptSumTable &t : supplierSums)
        rows += db.value("select count(*) from " + t.table).toInt();
    return rows;
}

using Change = std::function<void(ServiceSite &)>;

Change sql(const QString &statement, const QVariantList &values = {})
{
    // Captured by value, because the change runs long after the data slot has returned and its
    // arguments are gone.
    return [=](ServiceSite &s) { s.db().exec(statement, values); };
}

} // namespace

// Lets Qt Test store a Change in a data column and fetch it again. The macro specializes a
// template of Qt's and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

// What each company delivered per day, as the database keeps it for the list.
class TestKeptSupplierSums : public QObject
{
    Q_OBJECT
private slots:
    // Whatever a user or the program changes, the list of any range is what the equipment,
    // orders and parts themselves give.
    void followEveryChange_data()
    {
        QTest::addColumn<Change>("change");
        const QDateTime tag(QDate(2025, 6, 1), QTime(10, 0));
        // Changes nothing, so a failure in this row alone points to the sums kept while the
        // fixture was inserted, not to a later update.
        QTest::newRow("as made") << Change([](ServiceSite &) {});
        QTest::newRow("order done") << sql("update WalDaten set Wal_Status = 4 where Wal_Id = 303");
        QTest::newRow("order reopened") << sql("update WalDaten set Wal_Status = 2 where Wal_Id = 301");
        QTest::newRow("date to another day") << sql("update WalDaten set Wal_IstDatum = ? where Wal_Id = 301", {tag});
        QTest::newRow("date into the next year")
            << sql("update WalDaten set Wal_IstDatum = ? where Wal_Id = 301", {QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
        QTest::newRow("date within its day")
            << sql("update WalDaten set Wal_IstDatum = ? where Wal_Id = 301", {QDateTime(QDate(2025, 12, 31), QTime(6, 0))});
        QTest::newRow("date cleared, still done") << sql("update WalDaten set Wal_IstDatum = null where Wal_Id = 301");
        QTest::newRow("services changed") << sql("update WalDaten set Wal_FBExtKosten = 12.5 where Wal_Id = 301");
        QTest::newRow("services cleared") << sql("update WalDaten set Wal_FBExtKosten = null where Wal_Id = 302");
        QTest::newRow("order to another company") << sql("update WalDaten set Wal_KonId = 13 where Wal_Id = 301");
        // The parts are found only through the join on the order's id. Parts still pointing to 301
        // no longer belong to a done order and must leave the list, although they were not touched
        // themselves.
        QTest::newRow("order's id changed") << sql("update WalDaten set Wal_Id = 399 where Wal_Id = 301");
        QTest::newRow("order deleted") << sql("delete from WalDaten where Wal_Id = 301");
        // Both deletions are committed together. When the order goes, its parts are already gone,
        // and their quantities must not be taken off a second time.
        QTest::newRow("order deleted after its parts") << Change([](ServiceSite &s) {
            s.db().transaction([](Tx &tx) {
                tx.exec("delete from ErsDaten where Ers_WalId = 301");
                tx.exec("delete from WalDaten where Wal_Id = 301");
            });
        });
        QTest::newRow("part added") << Change([](ServiceSite &s) { s.part(406, 302, 201, 4, 11); });
        QTest::newRow("part returned") << Change([](ServiceSite &s) { s.part(406, 301, 202, -2, 12.5); });
        QTest::newRow("part without price") << Change([](ServiceSite &s) {
            s.db().exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl) values (406, 302, 201, 1)");
        });
        QTest::newRow("quantity changed") << sql("update ErsDaten set Ers_Anzahl = 5 where Ers_Id = 401");
        QTest::newRow("price changed") << sql("update ErsDaten set Ers_Preis = 13 where Ers_Id = 403");
        QTest::newRow("part to an open order") << sql("update ErsDaten set Ers_WalId = 303 where Ers_Id = 402");
        // Nine belts at 12.50 leave the open order for a done one, so 112.50 is added to company
        // 11 on December 31st.
        QTest::newRow("part to a done order") << sql("update ErsDaten set Ers_WalId = 301 where Ers_Id = 404");
        QTest::newRow("part to another article") << Change([](ServiceSite &s) {
            s.db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (203, 'Lager', 12)");
            s.db().exec("update ErsDaten set Ers_ArtId = 203 where Ers_Id = 403");
        });
        QTest::newRow("part removed") << sql("delete from ErsDaten where Ers_Id = 401");
        // Moves past deliveries too: the 3 filters, 30.00 over two different days, pass from
        // company 11 to company 12.
        QTest::newRow("article's supplier changed") << sql("update ArtDaten set Art_KonId = 12 where Art_Id = 201");
        QTest::newRow("article's supplier cleared") << sql("update ArtDaten set Art_KonId = null where Art_Id = 202");
        QTest::newRow("article deleted") << sql("delete from ArtDaten where Art_Id = 201");
        QTest::newRow("article added for its parts") << Change([](ServiceSite &s) {
            // The part comes before its article and has no supplier at first. Inserting the
            // article must bring in 3 x 4.00 = 12.00 for company 13 afterwards.
            s.part(406, 302, 299, 3, 4);
            s.db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_KonId) values (299, 'Dichtung', 13)");
        });
        QTest::newRow("equipment's price changed") << sql("update AgrDaten set Agr_Preis = 11000 where Agr_Id = 101");
        QTest::newRow("equipment to another company") << sql("update AgrDaten set Agr_KonId = 12 where Agr_Id = 101");
        QTest::newRow("equipment's company cleared") << sql("update AgrDaten set Agr_KonId = null where Agr_Id = 102");
        QTest::newRow("commissioning moved")
            << sql("update AgrDaten set Agr_IBSDatum = ? where Agr_Id = 102", {QDateTime(QDate(2024, 12, 31), QTime(12, 0))});
        QTest::newRow("equipment deleted") << sql("delete from AgrDaten where Agr_Id = 102");
        QTest::newRow("company deleted") << sql("delete from KonDaten where Kon_Id = 11");
        // Prices with decimals added and taken off again: their sum leaves a residue that is no delivery.
        QTest::newRow("amounts that cancel out") << Change([](ServiceSite &s) {
            s.equipment(104, 14, 0.1, QDateTime(QDate(2025, 5, 5), QTime(8, 0)));
            s.equipment(105, 14, 0.2, QDateTime(QDate(2025, 5, 5), QTime(9, 0)));
            // With both rows gone, the source tables hold nothing for company 14 in May. A kept
            // sum slightly above zero would still list it with 0.00 and make the comparison fail.
            s.db().exec("delete from AgrDaten where Agr_Id in (104, 105)");
        });
        QTest::newRow("order done with a new part in one transaction") << Change([](ServiceSite &s) {
            s.db().transaction([](Tx &tx) {
                // The three statements build on each other within one commit. Done, the order
                // brings in 9 x 12.50 for company 11 and 99 for company 14; the new part raises
                // article 201 to 5 pieces, and the last statement moves these 50.00 to company 13.
                tx.exec("update WalDaten set Wal_Status = 4 where Wal_Id = 303");
                tx.exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Preis) "
                        "values (406, 303, 201, 2, 10)");
                tx.exec("update ArtDaten set Art_KonId = 13 where Art_Id = 201");
            });
        });
        QTest::newRow("changed after a fold") << Change([](ServiceSite &s) {
            // After the fold, the kept rows are already condensed. The updates below must still
            // correct the amounts exactly, one in each of the three tables.
            for (const KeptSumTable &t : supplierSums)
                KeptSums::fold(s.db(), t);
            s.db().exec("update WalDaten set Wal_FBExtKosten = 1 where Wal_Id = 301");
            s.db().exec("update ErsDaten set Ers_Anzahl = 7 where Ers_Id = 402");
            s.db().exec("update AgrDaten set Agr_Preis = 900 where Agr_Id = 102");
        });
    }
    void followEveryChange()
    {
        QFETCH(Change, change);
        // A new site for each data row, so every change starts from the same untouched fixture.
        ServiceSite site;
        change(site);
        compareRanges(site.db());
    }

    // Folded, the list is the same from one row per key and day; a row another workstation
    // adds while the fold runs stays and counts.
    void foldKeepsTheSums()
    {
        ServiceSite site;
        // Three updates of the same order leave more kept rows than its company and day need,
        // which gives the fold something to condense. Only the last value, 3.00, counts.
        for (double betrag : {1.0, 2.0, 3.0})
            site.db().exec("update WalDaten set Wal_FBExtKosten = ? where Wal_Id = 301", {betrag});
        site.db().exec("update ErsDaten set Ers_Anzahl = 4 where Ers_Id = 401");
        site.db().exec("update ArtDaten set Art_KonId = 12 where Art_Id = 202");
        site.db().exec("update AgrDaten set Agr_Preis = 700 where Agr_Id = 102");
        const int rowsBefore = keptRows(site.db());
        {
            // Lives only until the end of this block, around the folds. Its change to order 302
            // must then be found by the counting and comparing below.
            const OtherWorkstation other(site.testDb, [](Tx &tx) {
                tx.exec("update WalDaten set Wal_FBExtKosten = 55 where Wal_Id = 302");
            });
            for (const KeptSumTable &t : supplierSums)
                QVERIFY(KeptSums::fold(site.db(), t));
        }
        // Proves that the folds really removed rows; the comparison after it would also hold if
        // they had done nothing.
        QVERIFY(keptRows(site.db()) < rowsBefore);
        compareRanges(site.db());
        // Article 202 now belongs to company 12, giving 2 x 12.50 = 25.00 from order 301, as its
        // other parts lie on an open order and in 2024. The 55.00 are the other workstation's
        // value, so the total is 80.00.
        QCOMPARE(describe(SupplierServices(site.db()).load(QDate(2025, 1, 1), QDate(2025, 12, 31))).last(),
                 QString("Muster AG|9000 St. Gallen|0.00|25.00|55.00|80.00"));
    }
};

// Both classes carry Q_OBJECT and are defined in this source, not in a header. The generated moc
// code is therefore included at the end, after their definitions.
VEXA_TEST_MAIN(TestLifUb, TestKeptSupplierSums)

#include "tst_lifub.moc"
