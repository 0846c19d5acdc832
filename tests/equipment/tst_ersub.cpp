/*
 * Tests the list of spare parts used in a date range and the ordering of those parts, first
 * through the UsedSpareParts functions and then through the dialog TErsUbDlg. Each database test
 * builds an ErsSite, which fills a fresh database with the same small set of suppliers, articles,
 * work orders and used parts, so the row numbers and sums in the tests follow from that data. A
 * typical path is to read the rows, pre-check them against open orders, change ticks, order, and
 * read the orders back as text. The dialog tests read in the background, so they wait for the list
 * before checking it, except where the waiting itself is tested. The globals DM1, MainForm and
 * BstGeaendert are shared with the program code and are set and reset around the tests.
 */
#include "DBVexaProf.h"
#include "ErsUbDialog.h"
#include "FixedClock.h"
#include "ListGrid.h"
#include "Money.h"
#include "MainVexaProf.h"
#include "MessArtText.h"
#include "MessageRecorder.h"
#include "ModuleWindowOpener.h"
#include "ModuleWindow.h"
#include "OtherWorkstation.h"
#include "DmArtDb.h"
#include "SaveDialog.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "UsedSpareParts.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QAction>
#include <QDateEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QMdiArea>
#include <QTemporaryDir>

namespace {

// Companies 11 "Muster AG" (Technik, Hauptstr. 1, 8000 Zürich) and 12 "Muster AG" (9000
// St. Gallen); articles 201 Filter (11, now 11.00 a piece), 202 Riemen (12, 5.00),
// 203 Ohne (no supplier), 204 Geist (supplier 99, not in the register). Items 101 "Pumpe A"
// (P-1) and 102 "Pumpe B" (P-2). Work orders done in 2025: 301 on Pumpe A, 302 on Pumpe B
// late on 31.12.2025; 303 open; 304 done on 01.01.2026. Filter is used 2 x at 10.00 and
// 3 x at 12.50 in 2025.
class ErsSite
{
public:
    // The members are built in the order of their declaration, not of this list: testDb has to
    // exist before dm, which takes its settings.
    ErsSite() : dm(std::make_unique<TDM1>(testDb.settings())), clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)))
    {
        // DM1 is the program's global pointer to the data module; it must point here while a test
        // runs, and the destructor clears it before dm is destroyed.
        DM1 = dm.get();
        // A global flag that outlives a single test, so it starts from a known value here.
        BstGeaendert = false;
        Db &d = db();
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Zusatz, Kon_Strasse, Kon_PLZ, Kon_Ort) "
               "values (11, 'Muster AG', 'Technik', 'Hauptstr. 1', '8000', 'Zürich')");
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort) values (12, 'Muster AG', '9000', 'St. Gallen')");
        article(201, "Filter", 11, 11.0);
        article(202, "Riemen", 12, 5.0);
        // The empty QVariant is stored as a null supplier. Unlike Geist, whose supplier id 99
        // merely finds no entry, this article never appears in the list.
        article(203, "Ohne", {}, 1.0);
        article(204, "Geist", 99, 3.0);
        d.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (101, 1, 'Pumpe A', 'P-1')");
        d.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (102, 1, 'Pumpe B', 'P-2')");
        workOrder(301, 4, QDateTime(QDate(2025, 3, 1), QTime(9, 0)), 101);
        // 23:00 on the last day catches a range that ends at midnight of 31.12.2025 and so loses
        // that day's work. Order 304, at 00:00 on the following day, is the first moment that must
        // stay out.
        workOrder(302, 4, QDateTime(QDate(2025, 12, 31), QTime(23, 0)), 102);
        workOrder(303, 2, QDateTime(QDate(2025, 6, 1), QTime(9, 0)), 101);
        workOrder(304, 4, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 101);
        // Filter is entered at 10 and at 12.50 while the article itself costs 11. The two prices
        // split it into two article rows, yet both are valued at 11: 2 x 11 = 22.00 and 3 x 11 =
        // 33.00.
        part(401, 301, 201, 2, 10);
        part(402, 302, 201, 3, 12.5);
        part(403, 301, 202, 4, 5);
        part(404, 301, 203, 1, 1);
        // The 9 on open work order 303 and the 7 on order 304 from 2026 are large enough to show
        // up in a sum if the status or the date were ignored.
        part(405, 303, 201, 9, 10);
        part(406, 304, 201, 7, 10);
        part(407, 302, 204, 1, 3);
    }
    ~ErsSite() { DM1 = nullptr; }
    ErsSite(const ErsSite &) = delete;
    ErsSite &operator=(const ErsSite &) = delete;

    Db &db() { return dm->db(); }
    // konId is a QVariant so that a caller can pass {} for an article without a supplier. preis is
    // today's price, as opposed to the price stored with a used part.
    void article(int id, const QString &name, const QVariant &konId, double preis)
    {
        db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_TechBez, Art_BstNummer, Art_Einheit, "
                  "Art_PreisEinheit, Art_KonId, Art_StkEinheit) values (?, ?, ?, ?, 'Stk', ?, ?, 1)",
                  {id, name, name + " Typ", "B-" + QString::number(id), preis, konId});
    }
    void workOrder(int id, int status, const QDateTime &ist, int agrId)
    {
        db().exec("insert into WalDaten (Wal_Id, Wal_Status, Wal_IstDatum, Wal_AgrId) values (?, ?, ?, ?)",
                  {id, status, ist, agrId});
    }
    // preis is the price at the time of use; it decides which uses share an article row but not
    // the sum shown there.
    void part(int id, int walId, int artId, double anzahl, double preis)
    {
        db().exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Preis) values (?, ?, ?, ?, ?)",
                  {id, walId, artId, anzahl, preis});
    }
    // An open order (status 0) or another one of a supplier, with lines of quantities.
    int order(int konId, int status, const QList<std::pair<int, double>> &lines)
    {
        // The order row comes first because its new id is needed for the lines. With an empty list
        // of lines the order still exists, which supplierWithOpenOrderComesUnticked relies on.
        const int bstId = insertRow(db(), "BstDaten", {"Bst_KonId", "Bst_Status"}, {konId, status});
        for (const auto &[artId, anzahl] : lines)
            insertRow(db(), "BatDaten", {"Bat_BstId", "Bat_ArtId", "Bat_Anzahl"}, {bstId, artId, anzahl});
        return bstId;
    }
    // Open orders and their lines: "supplier:article=quantity" per line, by order and line id.
    QStringList openOrders()
    {
        QStringList out;
        // The left join keeps an order without lines in the result, where its missing article and
        // quantity read as 0. An empty list from here therefore means that not even an empty open
        // order was left behind. Orders with a status other than 0 are left out.
        for (const DbRow &r : db().rows("select b.Bst_KonId, t.Bat_ArtId, t.Bat_Anzahl from BstDaten b "
                                        "left join BatDaten t on t.Bat_BstId = b.Bst_Id where b.Bst_Status = 0 "
                                        "order by b.Bst_Id, t.Bat_Id"))
            out << QStringLiteral("%1:%2=%3").arg(r.at(0).toInt()).arg(r.at(1).toInt()).arg(r.at(2).toDouble());
        return out;
    }

    // The order of these members matters: they are destroyed in reverse, so dm goes before the
    // database it was opened on.
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    FixedClock clock;
    MessageRecorder messages;
};

// Each row as one text: "S:supplier", "A:article|quantity|price|sum", "E:item|MSR|quantity",
// "-" for an empty row; ticked rows start with "+".
QStringList describe(const QList<UsedPartRow> &rows, bool withTicks = false)
{
    // Sums and prices are written with two decimals, quantities in their shortest form, so 2.0
    // becomes "2" and 12.5 stays "12.5". Ids are not part of the text; tests that depend on them
    // read the rows directly.
    QStringList out;
    for (const UsedPartRow &r : rows) {
        QString text;
        switch (r.kind) {
        case UsedPartRow::Supplier:
            text = "S:" + r.lieferant;
            break;
        case UsedPartRow::Article:
            text = QStringLiteral("A:%1|%2|%3|%4").arg(r.bezeichnung).arg(r.anzahl).arg(r.preisEinheit, 0, 'f', 2).arg(
                r.summe(), 0, 'f', 2);
            break;
        case UsedPartRow::Equipment:
            text = QStringLiteral("E:%1|%2|%3").arg(r.bezeichnung, r.benAdr).arg(r.anzahl);
            break;
        case UsedPartRow::Empty:
            text = "-";
            break;
        }
        out << (withTicks && r.checked ? "+" + text : text);
    }
    return out;
}

const QDate Von(2025, 1, 1);
const QDate Bis(2025, 12, 31);

// Shows the dialog as its caller does and waits for its list.
[[nodiscard]] bool shownAndRead(TErsUbDlg &dialog)
{
    // show() only starts the reading. The result of the wait is marked nodiscard so that a test
    // cannot go on with a list that never arrived; callers wrap it in QVERIFY.
    dialog.show();
    return backgroundReadsEnded();
}

// A window that stands for the open order window.
class OrderWindowStandIn : public ModuleWindow
{
public:
    // The object name is what sets this window apart from a plain ModuleWindow.
    OrderWindowStandIn() { setObjectName(QStringLiteral("BstFDatDlg")); }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot whose name ends in
// _data supplies the rows for the slot of the same name without it. Each row runs the test
// function anew, so each gets its own ErsSite.
class TestErsUb : public QObject
{
    Q_OBJECT

private slots:
    void supplierText_data();
    void supplierText();
    void captionNamesTheRange();
    void listsPartsBySupplierWithTheirItems_data();
    void listsPartsBySupplierWithTheirItems();
    void suppliersOfTheSameNameStayApart();
    void articlesFirstThenTheirItems();
    void preCheckSumsEveryOpenOrderLine_data();
    void preCheckSumsEveryOpenOrderLine();
    void supplierWithOpenOrderComesUnticked();
    void untickingSupplierUntickesHisArticles();
    void orderingPutsTickedRowsOnOpenOrders_data();
    void orderingPutsTickedRowsOnOpenOrders();
    void failureOrdersNothing();
    void orderingMeetsAnotherWorkstation();
    void columnWidths_data();
    void columnWidths();

    void dialogShowsTicksHintsAndDetails();
    void dialogIsDrawnBeforeItsListIsRead();
    void commandsGivenWhileReadingWaitForTheList_data();
    void commandsGivenWhileReadingWaitForTheList();
    void dialogOrdersAfterYes_data();
    void dialogOrdersAfterYes();
    void dialogKeepsTicksWhenShownAgain();
    void dialogMarksOrderWindowOnlyWhenOpen_data();
    void dialogMarksOrderWindowOnlyWhenOpen();
    void dialogReportsFailureWithoutL55();
    void emptyRangeGivesOneRowAndNothingToOrder();
    void exportLeavesOutTheTickBoxes();
};

// The rows pin down the separators. Without a street both slashes go and single spaces remain;
// without an addition the space after the firm stays, which gives two spaces before the slash;
// without a firm the text starts at the addition with no leading space.
void TestErsUb::supplierText_data()
{
    QTest::addColumn<QString>("firma");
    QTest::addColumn<QString>("zusatz");
    QTest::addColumn<QString>("strasse");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full") << "Muster AG" << "Technik" << "Hauptstr. 1" << "Muster AG Technik / Hauptstr. 1 / 8000 Zürich";
    QTest::newRow("no street") << "Muster AG" << "Technik" << "" << "Muster AG Technik 8000 Zürich";
    QTest::newRow("no addition") << "Muster AG" << "" << "Hauptstr. 1" << "Muster AG  / Hauptstr. 1 / 8000 Zürich";
    QTest::newRow("no firm") << "" << "Technik" << "Hauptstr. 1" << "Technik / Hauptstr. 1 / 8000 Zürich";
}

void TestErsUb::supplierText()
{
    QFETCH(QString, firma);
    QFETCH(QString, zusatz);
    QFETCH(QString, strasse);
    QFETCH(QString, expected);
    QCOMPARE(UsedSpareParts::supplierText(firma, zusatz, strasse, "8000", "Zürich"), expected);
}

void TestErsUb::captionNamesTheRange()
{
    QCOMPARE(UsedSpareParts::caption(Von, Bis), QString("Verwendete Ersatzteile vom 01.01.2025 bis 31.12.2025"));
}

// A supplier id of 0 means all suppliers. The expected texts are in the form that describe()
// writes.
void TestErsUb::listsPartsBySupplierWithTheirItems_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("konId");
    QTest::addColumn<QStringList>("expected");
    // Filter at two prices: two article rows, each with every usage of Filter, valued with
    // today's price; the order done late on the last day counts.
    const QStringList filter{"A:Filter|2|11.00|22.00", "E:Pumpe A|P-1|2", "E:Pumpe B|P-2|3",
                             "A:Filter|3|11.00|33.00", "E:Pumpe A|P-1|2", "E:Pumpe B|P-2|3"};
    // In the full list this gives the row numbers used further down: 0 is the heading of supplier
    // 11, 1 and 4 are the Filter rows, 8 is the heading of supplier 12, 9 is Riemen, 12 is
    // Unbekannt and 13 is Geist.
    const QStringList muster11 = QStringList{"S:Muster AG Technik / Hauptstr. 1 / 8000 Zürich"} + filter;
    // Supplier 12 has neither addition nor street, hence the two spaces before the postcode.
    const QStringList muster12{"S:Muster AG  9000 St. Gallen", "A:Riemen|4|5.00|20.00", "E:Pumpe A|P-1|4"};
    // Supplier 99 is not in the register, so his articles come under the heading "Unbekannt"
    // instead of dropping out.
    const QStringList unbekannt{"S:Unbekannt", "A:Geist|1|3.00|3.00", "E:Pumpe B|P-2|1"};
    // Empty rows stand between suppliers, not after the last one: 7 + 1 + 3 + 1 + 3 = 15 rows.
    QTest::newRow("all suppliers") << Von << Bis << 0
                                   << muster11 + QStringList{"-"} + muster12 + QStringList{"-"} + unbekannt;
    QTest::newRow("one supplier") << Von << Bis << 12 << muster12;
    // Pumpe A used its Filter on 1 March, so both its equipment row and the article row at the
    // price of 10 fall away.
    QTest::newRow("last day only") << Bis << Bis << 11
                                   << QStringList{"S:Muster AG Technik / Hauptstr. 1 / 8000 Zürich",
                                                  "A:Filter|3|11.00|33.00", "E:Pumpe B|P-2|3"};
    // A range without finished work still gives one empty row rather than an empty list.
    QTest::newRow("nothing done") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << 0 << QStringList{"-"};
}

void TestErsUb::listsPartsBySupplierWithTheirItems()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, konId);
    QFETCH(QStringList, expected);
    ErsSite site;
    QCOMPARE(describe(UsedSpareParts(site.db()).LadeErsatzteile(from, to, konId)), expected);
}

// The suppliers and articles come first, the same rows as in the whole list; what the user
// ticked on them meanwhile stays ticked when the whole list replaces them.
void TestErsUb::articlesFirstThenTheirItems()
{
    ErsSite site;
    // The open order holds exactly the 4 Riemen that were used, so supplier 12 and his article
    // come out of the pre-check unticked.
    site.order(12, 0, {{202, 4}});
    const UsedSpareParts data(site.db());
    QList<UsedPartRow> first = data.artikel(Von, Bis, 0);
    QStringList withoutItems = describe(data.LadeErsatzteile(Von, Bis, 0));
    // Dropping the equipment rows from the whole list must leave exactly what artikel() delivered,
    // including order and empty rows.
    withoutItems.removeIf([](const QString &row) { return row.startsWith("E:"); });
    QCOMPARE(describe(first), withoutItems);

    data.PruefeBestellungen(first);
    // The ticks set by the pre-check on the short list have to reach the matching rows of the long
    // one, although their positions differ.
    QList<UsedPartRow> whole = data.mitAggregaten(first, Von, Bis, 0);
    QCOMPARE(describe(whole), describe(data.LadeErsatzteile(Von, Bis, 0)));
    QCOMPARE(describe(whole, true).filter(QRegularExpression("^\\+")),
             QStringList({"+S:Muster AG Technik / Hauptstr. 1 / 8000 Zürich", "+A:Filter|2|11.00|22.00",
                          "+A:Filter|3|11.00|33.00", "+S:Unbekannt", "+A:Geist|1|3.00|3.00"}));

    // The second Filter row unticked, Riemen ticked while the items were read.
    UsedSpareParts::setChecked(first, 2, false);
    UsedSpareParts::setChecked(first, 5, true);
    // Rows are matched by what they stand for and not by index: row 2 of the short list is row 4
    // of the whole one, and row 5 is row 9. Ticking Riemen does not tick its supplier, so his
    // heading stays without "+" below.
    UsedSpareParts::takeTicks(whole, first);
    QCOMPARE(describe(whole, true).filter(QRegularExpression("^\\+")),
             QStringList({"+S:Muster AG Technik / Hauptstr. 1 / 8000 Zürich", "+A:Filter|2|11.00|22.00",
                          "+A:Riemen|4|5.00|20.00", "+S:Unbekannt", "+A:Geist|1|3.00|3.00"}));
    // The hint about the open quantity survives both the adding of items and the taking over of
    // ticks.
    QCOMPARE(UsedSpareParts::hint(whole[9]), QString("4 Stk in offener Bestellung"));
}

// Two suppliers of one name each get their own heading over their own articles, so that a
// supplier's tick reaches only his.
void TestErsUb::suppliersOfTheSameNameStayApart()
{
    ErsSite site;
    // With these two articles the alphabetical order Band, Filter, Riemen, Zahnrad alternates
    // between suppliers 12 and 11. Grouping by the name "Muster AG" alone would mix them under one
    // heading.
    site.article(205, "Band", 12, 2.0);
    site.article(206, "Zahnrad", 11, 4.0);
    site.part(408, 301, 205, 1, 2);
    site.part(409, 301, 206, 1, 4);
    const QList<UsedPartRow> rows = UsedSpareParts(site.db()).LadeErsatzteile(Von, Bis, 0);
    QStringList outline;
    for (const UsedPartRow &r : rows)
        if (r.kind == UsedPartRow::Supplier)
            outline << QString::number(r.konId);
        else if (r.kind == UsedPartRow::Article)
            outline << QString::number(r.konId) + ":" + r.bezeichnung;
    // Articles are in alphabetical order inside each supplier's group, and the unregistered
    // supplier 99 keeps his own id in the rows.
    QCOMPARE(outline, QStringList({"11", "11:Filter", "11:Filter", "11:Zahnrad", "12", "12:Band", "12:Riemen", "99",
                                   "99:Geist"}));
}

// An article comes up unticked once the open quantity reaches the quantity used: 2 + 3 covers 5
// but not 6. The hint appears in both cases, because it tells what is on order and not whether it
// is enough.
void TestErsUb::preCheckSumsEveryOpenOrderLine_data()
{
    QTest::addColumn<double>("used");
    QTest::addColumn<QList<double>>("openLines");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("hint");
    QTest::newRow("not on order") << 5.0 << QList<double>{} << true << "";
    QTest::newRow("sum covers it") << 5.0 << QList<double>{2, 3} << false << "5 Stk in offener Bestellung";
    QTest::newRow("sum short of it") << 6.0 << QList<double>{2, 3} << true << "5 Stk in offener Bestellung";
    // The first line alone (3) would leave it ticked.
    QTest::newRow("two orders 3 and 4") << 7.0 << QList<double>{3, 4} << false << "7 Stk in offener Bestellung";
}

void TestErsUb::preCheckSumsEveryOpenOrderLine()
{
    QFETCH(double, used);
    QFETCH(QList<double>, openLines);
    QFETCH(bool, ticked);
    QFETCH(QString, hint);
    ErsSite site;
    // With the other parts gone the list is just supplier, Riemen and one equipment row, so
    // rows[1] is the article under test.
    site.db().exec("delete from ErsDaten");
    site.part(410, 301, 202, used, 5);
    // Lines on open orders of two suppliers; a delivered order's line does not count.
    for (int i = 0; i < openLines.size(); ++i)
        site.order(i == 0 ? 11 : 12, 0, {{202, openLines[i]}});
    // Status 3 is not open. If its 50 pieces were counted, they would cover each of the used
    // quantities and change the hint. The open lines above are partly on supplier 11's order
    // although Riemen belongs to 12: the sum goes by article.
    site.order(12, 3, {{202, 50}});
    UsedSpareParts data(site.db());
    QList<UsedPartRow> rows = data.LadeErsatzteile(Von, Bis, 0);
    data.PruefeBestellungen(rows);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].checked, ticked);
    QCOMPARE(UsedSpareParts::hint(rows[1]), hint);
}

void TestErsUb::supplierWithOpenOrderComesUnticked()
{
    ErsSite site;
    // An open order unticks the supplier even without a single line on it.
    site.order(12, 0, {});
    // Status 1 does not count as open, so supplier 11 keeps his tick.
    site.order(11, 1, {{201, 1}});
    UsedSpareParts data(site.db());
    QList<UsedPartRow> rows = data.LadeErsatzteile(Von, Bis, 0);
    data.PruefeBestellungen(rows);
    QStringList ticks;
    for (const UsedPartRow &r : rows)
        if (r.kind == UsedPartRow::Supplier)
            ticks << QString::number(r.konId) + (r.checked ? "+" : "");
    QCOMPARE(ticks, QStringList({"11+", "12", "99+"}));
}

void TestErsUb::untickingSupplierUntickesHisArticles()
{
    ErsSite site;
    UsedSpareParts data(site.db());
    QList<UsedPartRow> rows = data.LadeErsatzteile(Von, Bis, 0);
    data.PruefeBestellungen(rows);
    // Row 0 is the heading of supplier 11; the change must reach his articles in rows 1 and 4 and
    // stop before supplier 12.
    UsedSpareParts::setChecked(rows, 0, false);
    QStringList ticked;
    for (const UsedPartRow &r : rows)
        if (r.kind == UsedPartRow::Article && r.checked)
            ticked << r.bezeichnung;
    QCOMPARE(ticked, QStringList({"Riemen", "Geist"}));
    UsedSpareParts::setChecked(rows, 0, true);
    // Ticking the heading again brings both Filter rows back.
    QCOMPARE(rows[1].checked && rows[4].checked, true);
}

void TestErsUb::orderingPutsTickedRowsOnOpenOrders_data()
{
    QTest::addColumn<bool>("openOrderOf11");
    QTest::addColumn<QStringList>("expected");
    // Both Filter rows (2 and 3) add up on one line.
    QTest::newRow("new orders") << false << QStringList{"11:201=5", "12:202=4"};
    // The line already there (one Riemen on supplier 11's order) keeps its place, and Filter is
    // added to the same order behind it. No second open order for 11 appears.
    QTest::newRow("existing open order")
        << true << QStringList{"11:202=1", "11:201=5", "12:202=4"};
}

void TestErsUb::orderingPutsTickedRowsOnOpenOrders()
{
    QFETCH(bool, openOrderOf11);
    QFETCH(QStringList, expected);
    ErsSite site;
    if (openOrderOf11)
        site.order(11, 0, {{202, 1}});
    UsedSpareParts data(site.db());
    QList<UsedPartRow> rows = data.LadeErsatzteile(Von, Bis, 0);
    data.PruefeBestellungen(rows);
    // This replaces the ticks of the pre-check: articles on, headings off. Ordering therefore has
    // to go by the article rows alone.
    for (UsedPartRow &r : rows)
        r.checked = r.kind == UsedPartRow::Article;
    // The return value is the quantity ordered: 2 + 3 Filter and 4 Riemen. Geist is ticked as
    // well, but its supplier is not in the register, so its 1 piece is missing from the sum.
    QCOMPARE(data.Bestellen(rows), 9.0);
    QStringList orders = site.openOrders();
    // Two order rows, one each for suppliers 11 and 12, and none for 99.
    if (!openOrderOf11) // the new orders are made by supplier id
        QCOMPARE(site.db().value("select count(*) from BstDaten").toInt(), 2);
    QCOMPARE(orders, expected);
}

// A row without quantity, an article that lost its supplier and an unticked row are not
// ordered; when the database refuses one article, none of them is.
void TestErsUb::failureOrdersNothing()
{
    ErsSite site;
    UsedSpareParts data(site.db());
    QList<UsedPartRow> rows = data.LadeErsatzteile(Von, Bis, 0);
    for (UsedPartRow &r : rows)
        r.checked = r.kind == UsedPartRow::Article;
    // This row is built by hand because an article without a supplier does not come out of the
    // list; it stands for one whose supplier was removed after reading.
    UsedPartRow ohne;
    ohne.kind = UsedPartRow::Article;
    ohne.artId = 203;
    ohne.anzahl = 4;
    ohne.checked = true;
    rows << ohne;
    // Of the two Filter rows this leaves only the one with 3 pieces.
    rows[1].anzahl = 0;

    site.db().exec("create exception E_TEST 'Bestellzeile abgelehnt'");
    // The trigger refuses Riemen alone. Filter would be accepted, so a Filter line found
    // afterwards would show that the ordering was not undone as a whole.
    site.db().exec("create trigger T_TEST for BatDaten before insert as begin "
                   "if (new.Bat_ArtId = 202) then exception E_TEST; end");
    QVERIFY_THROWS_EXCEPTION(DbError, data.Bestellen(rows));
    // No lines and no empty order either, since openOrders() would show one as "11:0=0".
    QCOMPARE(site.openOrders(), QStringList());

    // Without the refused Riemen the others go through.
    rows[9].checked = false;
    // The trigger is still in place, but row 9, Riemen, is now unticked. What remains is the 3
    // Filter; the zero row, the 4 pieces of Ohne and the 1 Geist add nothing.
    QCOMPARE(data.Bestellen(rows), 3.0);
    QCOMPARE(site.openOrders(), QStringList({"11:201=3"}));
}

// Another workstation makes supplier 12's open order while this one orders: this one waits,
// runs again and adds to that order instead of making a second one.
void TestErsUb::orderingMeetsAnotherWorkstation()
{
    ErsSite site;
    UsedSpareParts data(site.db());
    QList<UsedPartRow> rows = data.LadeErsatzteile(Von, Bis, 0);
    for (UsedPartRow &r : rows)
        r.checked = r.kind == UsedPartRow::Article;
    // Declared outside the block so that the results are compared after the other workstation is
    // finished and gone.
    double summe = 0;
    {
        // The other side puts 1 Riemen on an order for supplier 12, which together with the 4
        // ordered here makes the 5 expected below.
        OtherWorkstation other(site.testDb, [](Tx &tx) { TDBArt::ArtBestellen(tx, 12, 202, 1); });
        summe = data.Bestellen(rows);
    }
    // Only this workstation's quantity, 5 + 4; neither the other one's piece nor the repeated run
    // is counted in.
    QCOMPARE(summe, 9.0);
    QCOMPARE(site.db().value("select count(*) from BstDaten where Bst_KonId = 12").toInt(), 1);
    QStringList orders = site.openOrders();
    // Which order gets the lower id depends on who came first, so the lines are sorted before
    // comparing.
    orders.sort();
    QCOMPARE(orders, QStringList({"11:201=5", "12:202=5"}));
}

void TestErsUb::columnWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");
    // These add up to 600. The fourth one, the description, is the column that takes up
    // differences.
    const QList<int> natural{20, 20, 100, 200, 60, 50, 40, 60, 50};
    QTest::newRow("natural fits exactly") << 600 << natural;
    // Twice as wide: each doubled plus one; the description then gives back the 9 pixels.
    QTest::newRow("twice as wide") << 1200 << QList<int>{41, 41, 201, 392, 121, 101, 81, 121, 101};
    QTest::newRow("narrower") << 500 << QList<int>{20, 20, 100, 100, 60, 50, 40, 60, 50};
    // The shortfall of 300 would take the description below zero; it stops at 50, and the columns
    // together remain wider than the window (450 against 300). At 500 it gives up just the missing
    // 100.
    QTest::newRow("far too narrow") << 300 << QList<int>{20, 20, 100, 50, 60, 50, 40, 60, 50};
}

void TestErsUb::columnWidths()
{
    QFETCH(int, width);
    QFETCH(QList<int>, expected);
    QCOMPARE(UsedSpareParts::columnWidths(width, {20, 20, 100, 200, 60, 50, 40, 60, 50}), expected);
}

void TestErsUb::dialogShowsTicksHintsAndDetails()
{
    ErsSite site;
    // Covers the 4 Riemen used, so the dialog starts with one unticked supplier and article.
    site.order(12, 0, {{202, 4}});
    TErsUbDlg dialog(site.db());
    dialog.StartDatum = Von;
    dialog.EndDatum = Bis;
    QVERIFY(shownAndRead(dialog));
    QCOMPARE(dialog.windowTitle(), QString("Verwendete Ersatzteile vom 01.01.2025 bis 31.12.2025"));
    QCOMPARE(dialog.PStart->date(), Von);
    ListGrid *sg = dialog.Sg1;
    // Equipment rows are left out until the details are switched on.
    QVERIFY(!dialog.BtnDetail->isChecked());
    // Without equipment rows the list is 0 supplier 11, 1 and 2 Filter, 3 empty, 4 supplier 12, 5
    // Riemen, 6 empty, 7 Unbekannt, 8 Geist.
    QCOMPARE(sg->rowCount(), 9);
    QCOMPARE(sg->text(0, TErsUbDlg::ColBezeichnung), QString("Muster AG Technik / Hauptstr. 1 / 8000 Zürich"));
    QCOMPARE(sg->value(0, TErsUbDlg::ColKonId).toInt(), 11);
    QVERIFY(sg->isChecked(0, TErsUbDlg::ColLieferantWahl));
    QCOMPARE(sg->value(1, TErsUbDlg::ColArtId).toInt(), 201);
    QCOMPARE(sg->value(1, TErsUbDlg::ColSumme).toDouble(), 22.0);
    QVERIFY(sg->isChecked(1, TErsUbDlg::ColArtikelWahl));
    QCOMPARE(sg->value(2, TErsUbDlg::ColSumme).toDouble(), 33.0);
    // Supplier 12 has an open order holding all his Riemen: both come up unticked.
    QCOMPARE(sg->text(4, TErsUbDlg::ColBezeichnung), QString("Muster AG  9000 St. Gallen"));
    QVERIFY(!sg->isChecked(4, TErsUbDlg::ColLieferantWahl));
    QVERIFY(!sg->isChecked(5, TErsUbDlg::ColArtikelWahl));
    QCOMPARE(dialog.hint(5, TErsUbDlg::ColAnzahl), QString("4 Stk in offener Bestellung"));
    // The hint belongs to the quantity column; other columns of the same row give none.
    QCOMPARE(dialog.hint(5, TErsUbDlg::ColBezeichnung), QString());
    QCOMPARE(dialog.hint(1, TErsUbDlg::ColAnzahl), QString());
    // The grid shows -1 for a supplier who is not in the register, while the row data carries his
    // id 99.
    QCOMPARE(sg->value(7, TErsUbDlg::ColKonId).toInt(), -1);
    QCOMPARE(sg->text(7, TErsUbDlg::ColBezeichnung), QString("Unbekannt"));

    // With the details every article is followed by the items it went into, the ticks kept.
    sg->model()->setData(sg->model()->index(5, TErsUbDlg::ColArtikelWahl), Qt::Checked, Qt::CheckStateRole);
    dialog.BtnDetail->trigger();
    // With the details shown Riemen moves from row 5 to row 9, and the tick set just before in the
    // short list has to move with it.
    QCOMPARE(sg->rowCount(), 15);
    QCOMPARE(sg->value(2, TErsUbDlg::ColAgrId).toInt(), 101);
    QCOMPARE(sg->value(14, TErsUbDlg::ColAgrId).toInt(), 102);
    QVERIFY(sg->isChecked(9, TErsUbDlg::ColArtikelWahl));
    QCOMPARE(dialog.hint(9, TErsUbDlg::ColAnzahl), QString("4 Stk in offener Bestellung"));

    // Unticking the first supplier in the grid unticks his two article rows, nothing else.
    sg->model()->setData(sg->model()->index(0, TErsUbDlg::ColLieferantWahl), Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(!sg->isChecked(1, TErsUbDlg::ColArtikelWahl));
    QVERIFY(!sg->isChecked(4, TErsUbDlg::ColArtikelWahl));
    // Row 13 is Geist, from another supplier.
    QVERIFY(sg->isChecked(13, TErsUbDlg::ColArtikelWahl));
}

// The dialog is drawn at once, empty under the busy pointer, and reads its list after that.
void TestErsUb::dialogIsDrawnBeforeItsListIsRead()
{
    ErsSite site;
    TErsUbDlg dialog(site.db());
    dialog.StartDatum = Von;
    dialog.EndDatum = Bis;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Verwendete Ersatzteile vom 01.01.2025 bis 31.12.2025"));
    // No events are processed between show() and these checks, so they see the state before the
    // list arrives.
    QCOMPARE(dialog.Sg1->rowCount(), 0);
    QCOMPARE(dialog.cursor().shape(), Qt::BusyCursor);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(dialog.Sg1->rowCount(), 9);
    QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);

    // A new range empties the list and reads it again.
    dialog.PStart->setDate(QDate(2025, 12, 31));
    // The old rows disappear at once, so that nobody works on a list that no longer fits the
    // dates.
    QCOMPARE(dialog.Sg1->rowCount(), 0);
    QVERIFY(backgroundReadsEnded());
    // Order 302 alone is left: supplier 11, Filter, an empty row, Unbekannt and Geist.
    QCOMPARE(dialog.Sg1->rowCount(), 5);
}

void TestErsUb::commandsGivenWhileReadingWaitForTheList_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("details") << "details";
    QTest::newRow("order") << "order";
    QTest::newRow("export") << "export";
}

// A command given before the list is there works on the whole list once it is.
void TestErsUb::commandsGivenWhileReadingWaitForTheList()
{
    QFETCH(QString, command);
    ErsSite site;
    QTemporaryDir dir;
    const QString file = dir.filePath("ersatzteile.xlsx");
    const SaveFileChooser previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return file; });
    // A failing check leaves the function early; the guard puts the chooser back even then. It
    // also runs before file is destroyed, which the chooser refers to.
    const auto restore = qScopeGuard([&] { setSaveFileChooser(previous); });
    // Answers the question that the order command asks; the other two commands do not depend on
    // it.
    site.messages.answerWith(MsgButton::Yes);
    TErsUbDlg dialog(site.db());
    dialog.StartDatum = Von;
    dialog.EndDatum = Bis;
    dialog.show();
    if (command == "details") {
        // There is no wait between show() and the command. The full 15 rows right after it show
        // that the command itself brings the reading to its end.
        dialog.BtnDetail->trigger();
        QCOMPARE(dialog.Sg1->rowCount(), 15);
        QCOMPARE(dialog.Sg1->value(14, TErsUbDlg::ColAgrId).toInt(), 102);
    } else if (command == "order") {
        dialog.BtnBestellen->trigger();
        QCOMPARE(site.openOrders(), QStringList({"11:201=5", "12:202=4"}));
        // The list is checked again after ordering: 5 Filter are now on order, which covers this
        // row's 2.
        QVERIFY(!dialog.Sg1->isChecked(1, TErsUbDlg::ColArtikelWahl));
    } else {
        dialog.BtnExportClick();
        QVERIFY(xlsxPart(file, "xl/worksheets/sheet1.xml").contains("Riemen"));
    }
    // Lets outstanding reads finish before the dialog and the database go out of scope.
    QVERIFY(backgroundReadsEnded());
}

void TestErsUb::dialogOrdersAfterYes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("orders");
    // Message 56 is the question and 55 the confirmation, so a "Nein" leaves the question as the
    // single message.
    QTest::newRow("Ja") << int(MsgButton::Yes) << QStringList{MessArtText(56), MessArtText(55)}
                        << QStringList{"11:201=5"};
    QTest::newRow("Nein") << int(MsgButton::No) << QStringList{MessArtText(56)} << QStringList{};
}

// The Riemen row, unticked before the question, stays unordered; afterwards the ordered rows
// come up unticked.
void TestErsUb::dialogOrdersAfterYes()
{
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, orders);
    ErsSite site;
    TErsUbDlg dialog(site.db());
    dialog.StartDatum = Von;
    dialog.EndDatum = Bis;
    QVERIFY(shownAndRead(dialog));
    ListGrid *sg = dialog.Sg1;
    sg->model()->setData(sg->model()->index(5, TErsUbDlg::ColArtikelWahl), Qt::Unchecked, Qt::CheckStateRole);
    site.messages.answerWith(MsgButton(answer));
    dialog.BtnBestellen->trigger();
    QCOMPARE(site.messages.texts(), messages);
    QCOMPARE(site.openOrders(), orders);
    const bool bestellt = !orders.isEmpty();
    // Each Filter row is compared with the whole open quantity by itself: 5 covers the 2 as well
    // as the 3, so both lose their ticks, and the supplier loses his because he now has an open
    // order.
    QCOMPARE(sg->isChecked(1, TErsUbDlg::ColArtikelWahl), !bestellt);
    QCOMPARE(sg->isChecked(2, TErsUbDlg::ColArtikelWahl), !bestellt);
    QCOMPARE(sg->isChecked(0, TErsUbDlg::ColLieferantWahl), !bestellt);
    // The tick removed by hand is back after either answer, since no Riemen are on order.
    QVERIFY(sg->isChecked(5, TErsUbDlg::ColArtikelWahl));
    QCOMPARE(dialog.hint(1, TErsUbDlg::ColAnzahl), bestellt ? QString("5 Stk in offener Bestellung") : QString());
}

void TestErsUb::dialogKeepsTicksWhenShownAgain()
{
    ErsSite site;
    TErsUbDlg dialog(site.db());
    dialog.StartDatum = Von;
    dialog.EndDatum = Bis;
    QVERIFY(shownAndRead(dialog));
    ListGrid *sg = dialog.Sg1;
    sg->model()->setData(sg->model()->index(1, TErsUbDlg::ColArtikelWahl), Qt::Unchecked, Qt::CheckStateRole);
    dialog.hide();
    dialog.show();
    // Showing the dialog again with the same dates keeps the list, including the tick removed by
    // hand.
    QVERIFY(!sg->isChecked(1, TErsUbDlg::ColArtikelWahl));
    // A new range builds the list anew.
    dialog.PEnde->setDate(QDate(2025, 12, 30));
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(dialog.windowTitle(), QString("Verwendete Ersatzteile vom 01.01.2025 bis 30.12.2025"));
    // The tick is set again because a new list starts from the pre-check and not from the user's
    // earlier choice.
    QVERIFY(sg->isChecked(1, TErsUbDlg::ColArtikelWahl));
    // The Filter used on 31.12.2025 is now outside the range; the 2 pieces from March remain.
    QCOMPARE(sg->value(1, TErsUbDlg::ColAnzahl).toDouble(), 2.0);
}

void TestErsUb::dialogMarksOrderWindowOnlyWhenOpen_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("order window open") << true;
    QTest::newRow("order window closed") << false;
}

void TestErsUb::dialogMarksOrderWindowOnlyWhenOpen()
{
    QFETCH(bool, open);
    ErsSite site;
    PfadDB = site.testDb.folder();
    TMainForm form;
    // The dialog finds open windows through this global. It points to a local object and is
    // cleared before form is destroyed.
    MainForm = &form;
    if (open)
        form.workArea()->addSubWindow(new OrderWindowStandIn);
    TErsUbDlg dialog(site.db());
    dialog.StartDatum = Von;
    dialog.EndDatum = Bis;
    // Limits the list to supplier 11, so Riemen is not ordered.
    dialog.KonId = 11;
    QVERIFY(shownAndRead(dialog));
    dialog.Bestellen();
    QCOMPARE(site.openOrders(), QStringList{"11:201=5"});
    MainForm = nullptr;
    // The flag tells an open order window that orders have changed; with no such window it stays
    // false. It is reset afterwards for the tests that follow.
    QCOMPARE(BstGeaendert, open);
    BstGeaendert = false;
}

void TestErsUb::dialogReportsFailureWithoutL55()
{
    ErsSite site;
    site.db().exec("create exception E_TEST 'Bestellzeile abgelehnt'");
    site.db().exec("create trigger T_TEST for BatDaten before insert as begin "
                   "if (new.Bat_ArtId = 201) then exception E_TEST; end");
    TErsUbDlg dialog(site.db());
    dialog.StartDatum = Von;
    dialog.EndDatum = Bis;
    QVERIFY(shownAndRead(dialog));
    dialog.Bestellen();
    QCOMPARE(site.openOrders(), QStringList());
    const QStringList texts = site.messages.texts();
    // The question and the failure text, without the confirmation 55.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[0], MessArtText(56));
    QVERIFY(texts[1].startsWith("Die Bestellung wurde nicht ausgelöst: keiner der angewählten Artikel wurde bestellt."));
    QVERIFY(texts[1].contains("Bestellzeile abgelehnt"));
    // The ticks stay as they were, so the user can order again without choosing the articles anew.
    QVERIFY(dialog.Sg1->isChecked(1, TErsUbDlg::ColArtikelWahl));
}

void TestErsUb::emptyRangeGivesOneRowAndNothingToOrder()
{
    ErsSite site;
    TErsUbDlg dialog(site.db());
    dialog.StartDatum = QDate(2024, 1, 1);
    dialog.EndDatum = QDate(2024, 12, 31);
    QVERIFY(shownAndRead(dialog));
    // The one empty row that stands for a range without used parts.
    QCOMPARE(dialog.Sg1->rowCount(), 1);
    dialog.Bestellen();
    // The question is still asked, but with nothing to order no confirmation follows and no order
    // row is made.
    QCOMPARE(site.messages.texts(), QStringList{MessArtText(56)});
    QCOMPARE(site.db().value("select count(*) from BstDaten").toInt(), 0);
}

void TestErsUb::exportLeavesOutTheTickBoxes()
{
    ErsSite site;
    QTemporaryDir dir;
    const QString file = dir.filePath("ersatzteile.xlsx");
    const SaveFileChooser previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return file; });
    TErsUbDlg dialog(site.db());
    dialog.StartDatum = Von;
    dialog.EndDatum = Bis;
    QVERIFY(shownAndRead(dialog));
    // Shown with the list's decimals, amounts of money in the user's currency format.
    QCOMPARE(dialog.Sg1->text(1, TErsUbDlg::ColSumme), Money::of(22).currencyText());
    QCOMPARE(dialog.Sg1->text(1, TErsUbDlg::ColAnzahl),
             FmtSettings.toString(dialog.Sg1->value(1, TErsUbDlg::ColAnzahl).toDouble(), 'f', 2));
    // The option has no member in the dialog that is used here, so it is found by its text. It is
    // on by default.
    QAction *colours = nullptr;
    for (QAction *a : dialog.findChildren<QAction *>())
        if (a->text() == "Excelfarben verwenden")
            colours = a;
    QVERIFY(colours && colours->isChecked());
    dialog.BtnExportClick();

    // The window title is longer than the 31 characters Excel allows for a sheet name, so the
    // expected name goes through the same shortening as the export.
    const QString sheetName = XlsxWriter::validSheetName(dialog.windowTitle(), {});
    QVERIFY(xlsxPart(file, "xl/workbook.xml").contains("name=\"" + sheetName + "\""));
    const ReadSheet sheet = readSheet(file);
    // The header and the shown rows, no equipment rows, no tick boxes.
    QCOMPARE(sheet.values.value("A1"), QString("  Firma / Artikel / Aggregat"));
    // Row 1 of the sheet holds the header, so grid row 0 is sheet row 2. Columns A and B belong to
    // the tick boxes and stay in place without content, which keeps the description in C.
    QCOMPARE(sheet.values.value("C2"), QString("Muster AG Technik / Hauptstr. 1 / 8000 Zürich"));
    // t="b" marks a boolean cell in the sheet's XML, the form a tick box would take as a value.
    QVERIFY(!xlsxPart(file, "xl/worksheets/sheet1.xml").contains("t=\"b\""));
    QVERIFY(!sheet.values.contains("A3") && !sheet.values.contains("B3"));
    QVERIFY(!sheet.values.values().contains("Pumpe A"));
    // Excel shows the numbers as the list does.
    QCOMPARE(sheet.values.value("I3").toDouble(), 22.0);
    QCOMPARE(sheet.formats.value("I3"), "#,##0.00 \"" + FmtSettings.currencySymbol() + "\"");
    QCOMPARE(sheet.formats.value("F3"), QString("#,##0.00"));
    // The supplier's row in the colour of Excel's palette nearest to the list's, or in the
    // list's own.
    const QColor lieferant = dialog.Sg1->rows().gridRow(0).styles.value(TErsUbDlg::ColBezeichnung).background;
    // name() gives "#rrggbb"; the file is compared without the hash sign and in capitals.
    QCOMPARE(sheet.fills.value("C2"), XlsxWriter::standardPaletteColour(lieferant).name().mid(1).toUpper());
    colours->setChecked(false);
    // Writes to the same file name again, so the next check reads the version with the list's own
    // colour.
    dialog.BtnExportClick();
    setSaveFileChooser(previous);
    QCOMPARE(readSheet(file).fills.value("C2"), lieferant.name().mid(1).toUpper());
    // Makes sure the two colours differ. If they were equal, both fill checks would pass even if
    // the option had no effect.
    QVERIFY(lieferant != XlsxWriter::standardPaletteColour(lieferant));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file, and
// it needs the full class definition before it.
VEXA_TEST_MAIN(TestErsUb)

#include "tst_ersub.moc"
