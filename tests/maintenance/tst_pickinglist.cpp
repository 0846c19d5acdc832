/*
 * Tests the picking list, from collecting the parts and orders in a database through the dialog to
 * the printed page, and the forecast of maintenance due dates. The picking list tests each build a
 * Site fixture, fill it with orders, parts and withdrawals, and compare what the Rsl functions,
 * the dialog or the print grids give back. The print tests go through global forms: the hand-over
 * fills the grids of PrnLbDlg, and only then can the print routine lay out the page read from
 * PrnPrevDlg. FmtSettings is global state too, so the expected number texts depend on the locale
 * set before the hand-over. The forecast tests need no database and work on dates alone.
 */
#include "InitGrid.h"
#include "ListGrid.h"
#include "PrintForms.h"
#include "PrnStandard.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "WalDrucken.h"
#include "WalRslDialog.h"
#include "WalRslListe.h"
#include "WplPrognose.h"

#include <QPushButton>

namespace {

// Two departments, two staff members, two stock locations "Regal A" and "Regal B".
struct Site
{
    // The user's locale is saved before it is replaced, because the tests compare formatted texts
    // such as "2.00" that would otherwise change with the machine they run on.
    Site()
    {
        m_locale = FmtSettings;
        FmtSettings = QLocale(QLocale::German, QLocale::Switzerland);
        technik = insertRow(db(), "GrpDaten", {"Grp_Name"}, {"Technik"});
        bau = insertRow(db(), "GrpDaten", {"Grp_Name"}, {"Bau"});
        huber = insertRow(db(), "MabDaten", {"Mab_Name"}, {"Huber"});
        meier = insertRow(db(), "MabDaten", {"Mab_Name"}, {"Meier"});
        // The object carries the department: Pumpe belongs to Technik and Halle to Bau. The
        // department case of ordersOfTheFilter depends on this split, since the orders themselves
        // get no department.
        pumpe = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                          {1, "Pumpe", "PU-1", technik});
        halle = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                          {1, "Halle", "HA-1", bau});
        regalA = insertRow(db(), "LaoDaten", {"Lao_Bezeichnung"}, {"Regal A"});
        regalB = insertRow(db(), "LaoDaten", {"Lao_Bezeichnung"}, {"Regal B"});
    }
    // Restoring in the destructor also covers a failed QCOMPARE or QVERIFY, which returns early
    // from the test function, so a changed locale does not leak into the next test.
    ~Site() { FmtSettings = m_locale; }

    Db &db() { return t.db(); }

    // Returns the id of the new order. Without mabId a null value is stored, so the order has no
    // staff member and must not turn up under a staff filter.
    int order(int agrId, int status, int herkunft = 1, const QVariant &mabId = {})
    {
        return insertRow(db(), "WalDaten", {"Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_MabId", "Wal_Bezeichnung"},
                         {agrId, status, herkunft, mabId, QStringLiteral("Auftrag %1").arg(status)});
    }
    // The unit is fixed to "Stk"; a test that needs another unit inserts its article row itself.
    int article(const QString &name, double preis = 0)
    {
        return insertRow(db(), "ArtDaten", {"Art_Bezeichnung", "Art_Einheit", "Art_PreisEinheit"}, {name, "Stk", preis});
    }
    // A stock item of the article with a location in each rack; returns the stock item.
    int stock(int artId)
    {
        const int lagId = insertRow(db(), "LagDaten", {"Lag_ArtId"}, {artId});
        // lasA and lasB hold the locations of the latest call only. A test with several stock
        // items has to use them, or copy them, before it calls this again.
        lasA = insertRow(db(), "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, regalA, 0});
        lasB = insertRow(db(), "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, regalB, 0});
        return lagId;
    }
    // A price of 0 stands for an order row without its own price; the list then falls back to the
    // price of the article.
    void part(int walId, int artId, double anzahl, double preis = 0)
    {
        insertRow(db(), "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Preis"}, {walId, artId, anzahl, preis});
    }
    // Records a withdrawal for an order. lasId must be a location of the same stock item lagId, so
    // pass lasA or lasB from the stock() call that returned it.
    void taken(int walId, int lagId, int lasId, double anzahl)
    {
        insertRow(db(), "LLIDaten", {"LLI_WalId", "LLI_LagId", "LLI_LasId", "LLI_AnzAus"}, {walId, lagId, lasId, anzahl});
    }

    TestDatabase t;
    // The rack locations stay 0 until stock() is called; the other ids are set by the constructor.
    int technik = 0, bau = 0, huber = 0, meier = 0, pumpe = 0, halle = 0, regalA = 0, regalB = 0, lasA = 0, lasB = 0;

private:
    QLocale m_locale;
};

// "quantity location [R]" per row, R for a reservation.
QStringList describe(const QList<RslTeil> &teile)
{
    QStringList out;
    // The article name comes first, so a row reads "Filter 3 Regal A". QString::number ignores
    // FmtSettings, which keeps these texts the same under every locale. A row without a location
    // still ends in the space after the quantity.
    for (const RslTeil &t : teile)
        out << QStringLiteral("%1 %2 %3%4")
                   .arg(t.artikel, QString::number(t.anzahl), t.lagerort, t.reserviert ? QStringLiteral(" R") : QString());
    return out;
}

} // namespace

class TestPickingList : public QObject
{
    Q_OBJECT
private slots:
    // One article ordered by two orders at two prices, taken 3 from rack A and 1 from
    // rack B: each location once and the 2 still missing reserved.
    void stockRowsPerArticle()
    {
        Site s;
        const int w1 = s.order(s.pumpe, 1);
        const int w2 = s.order(s.pumpe, 1);
        const int filter = s.article("Filter", 5);
        const int lag = s.stock(filter);
        // Ordered are 4 + 2 = 6 and taken 3 + 1 = 4, which leaves the reservation of 2. The
        // withdrawals are booked on different orders, so the remainder has to be worked out per
        // article and not per order.
        s.part(w1, filter, 4, 10);
        s.part(w2, filter, 2, 12);
        s.taken(w1, lag, s.lasA, 3);
        s.taken(w2, lag, s.lasB, 1);
        const QList<RslTeil> teile = RslErsatzteile(s.db(), {w1, w2});
        QCOMPARE(describe(teile), (QStringList{"Filter 3 Regal A", "Filter 1 Regal B", "Filter 2 Reserviert R"}));
        QVERIFY(teile.at(2).lager);
        // The article costs 5 and the orders carry 10 and 12, so 12 shows that the price comes
        // from an order row and which of the two is taken.
        QCOMPARE(teile.at(0).preis, 12.0);
    }

    void fullyTakenHasNoReservation()
    {
        Site s;
        const int w1 = s.order(s.pumpe, 1);
        const int filter = s.article("Filter");
        const int lag = s.stock(filter);
        s.part(w1, filter, 3);
        s.taken(w1, lag, s.lasA, 3);
        // 3 ordered less 3 taken leaves 0, and a remainder of 0 must give no row at all rather
        // than a reservation of 0.
        QCOMPARE(describe(RslErsatzteile(s.db(), {w1})), QStringList{"Filter 3 Regal A"});
    }

    // Stock rows come first; other articles are summed, unticked, and priced from the
    // article when the order row has no price. Orders not asked for count nothing.
    void otherArticlesAndOrder()
    {
        Site s;
        const int w1 = s.order(s.pumpe, 1);
        const int w2 = s.order(s.pumpe, 1);
        const int w3 = s.order(s.pumpe, 1);
        const int band = s.article("Antriebsband", 7.5);
        const int zement = s.article("Zement", 2);
        // Having a stock item is what makes Zement a stock article. Nothing was taken from it, so
        // its whole quantity of 1 appears as a reservation.
        s.stock(zement);
        s.part(w1, band, 2);
        s.part(w2, band, 1);
        // The 50 belong to w3, which is not passed on below. If they were counted, the band would
        // show 53 instead of 2 + 1 = 3.
        s.part(w3, band, 50);
        s.part(w1, zement, 1);
        const QList<RslTeil> teile = RslErsatzteile(s.db(), {w1, w2});
        // By name or by order of entry Antriebsband would come first, so this sequence proves that
        // stock rows lead. The text "Antriebsband 3 " ends in a space because the row has no
        // location.
        QCOMPARE(describe(teile), (QStringList{"Zement 1 Reserviert R", "Antriebsband 3 "}));
        QVERIFY(!teile.at(1).lager);
        QCOMPARE(teile.at(1).preis, 7.5);
        // An empty list of orders means no parts, not the parts of all orders.
        QVERIFY(RslErsatzteile(s.db(), {}).isEmpty());
    }

    void ordersOfTheFilter_data()
    {
        // The column names and types must match the QFETCH lines of the test function. grpAktiv
        // decides how the id is read: as a department when true, as a staff member when false.
        QTest::addColumn<bool>("offen");
        QTest::addColumn<bool>("grpAktiv");
        QTest::addColumn<QString>("wer"); // "technik", "huber" or "" for all
        QTest::addColumn<QStringList>("expected");
        // Of the status 1 orders those with origin 12 and 13 are left out, while origin 11 stays
        // in.
        QTest::newRow("open, all") << true << true << "" << QStringList{"open pump", "open hall", "fault"};
        QTest::newRow("open, department") << true << true << "technik" << QStringList{"open pump", "fault"};
        // With offen false the orders with status 2 and 3 are wanted; status 4 appears in no case.
        QTest::newRow("planned, all") << false << false << "" << QStringList{"planned", "printed"};
        QTest::newRow("open, staff") << true << false << "huber" << QStringList{"open hall"};
    }
    void ordersOfTheFilter()
    {
        QFETCH(bool, offen);
        QFETCH(bool, grpAktiv);
        QFETCH(QString, wer);
        QFETCH(QStringList, expected);
        Site s;
        // Maps the generated ids to readable names. An order that is not in the map would give an
        // empty name and so still fail the comparison.
        QHash<int, QString> names;
        names[s.order(s.pumpe, 1)] = "open pump";
        names[s.order(s.halle, 1, 1, s.huber)] = "open hall";
        names[s.order(s.pumpe, 1, 11)] = "fault";
        names[s.order(s.pumpe, 1, 12)] = "information";
        names[s.order(s.pumpe, 1, 13)] = "instruction";
        names[s.order(s.pumpe, 2)] = "planned";
        names[s.order(s.halle, 3)] = "printed";
        names[s.order(s.pumpe, 4)] = "done";
        // The id 0 means no restriction. The ids exist only once the fixture is built, which is
        // why the data rows carry a word instead of an id.
        const int typ = wer == "technik" ? s.technik : wer == "huber" ? s.huber : 0;
        QStringList got;
        for (const RslAuftrag &a : RslAuftraege(s.db(), typ, offen, grpAktiv))
            got << names.value(a.walId);
        // The lists are compared element by element, so the sequence of the orders is checked as
        // well as the selection.
        QCOMPARE(got, expected);
    }

    // The print work form gets the ticked orders and the parts in the columns the print
    // routine reads, and the routine prints them.
    void handOverAndPrint()
    {
        Site s;
        PrintForms forms;
        const int w1 = s.order(s.pumpe, 1, 11);
        const int filter = s.article("Filter", 5);
        s.stock(filter);
        s.part(w1, filter, 2);
        const QList<RslAuftrag> auftraege = RslAuftraege(s.db(), 0, true, true);
        RslDruckUebergabe(auftraege, RslErsatzteile(s.db(), {w1}));
        // cell() takes the column first and then the row. Row 0 lies above the data, so a single
        // order gives 2 rows and its values stand in row 1.
        QCOMPARE(PrnLbDlg->SgDat.rowCount(), 2);
        QCOMPARE(PrnLbDlg->SgDat.cell(0, 1), QStringLiteral("ST"));
        QCOMPARE(PrnLbDlg->SgDat.cell(4, 1), QStringLiteral("Pumpe"));
        QCOMPARE(PrnLbDlg->SgDat.cell(5, 1), QStringLiteral("PU-1"));
        QCOMPARE(PrnLbDlg->Sg.row(1).mid(0, 5),
                 (QStringList{"2.00", "Stk", "JA", "Reserviert", "Filter"}));
        QCOMPARE(PrnLbDlg->Sg.cell(10, 1), QStringLiteral("2.00"));
        // The price cell is the currency symbol, two spaces, the number and three spaces; the
        // padding is part of the expected text.
        QCOMPARE(PrnLbDlg->Sg.cell(8, 1), FmtSettings.currencySymbol() + QStringLiteral("  5.00   "));
        // The routine takes its content from the grids filled by the hand-over, so it has to run
        // after it.
        RuestlisteDrucken();
        QStringList texts;
        for (const PageItem *item : PrnPrevDlg->PP1->page(1).texts())
            texts << item->text;
        QVERIFY(texts.contains(QStringLiteral("Reserviert")));
        QVERIFY(texts.contains(QStringLiteral("PU-1")));
    }

    // Quantities and unit prices reach the print with two decimals in the user's own number
    // format, as the list on screen shows them.
    void quantityAndPriceInTheUsersFormat_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("anzahl");
        QTest::addColumn<double>("preis");
        QTest::addColumn<QString>("anzahlText");
        QTest::addColumn<QString>("preisText");
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("decimal comma") << de << 2.0 << 5.0 << "2,00" << "5,00";
        QTest::newRow("thousands") << de << 1000.0 << 1234.5 << "1.000,00" << "1.234,50";
        // 0.125 is exact in binary, so "0,13" shows that a half is rounded up and not to the even
        // digit. The price 0.005 has to reach the formatting unrounded to come out as "0,01".
        QTest::newRow("fraction rounded once") << de << 0.125 << 0.005 << "0,13" << "0,01";
        QTest::newRow("decimal point") << QLocale(QLocale::German, QLocale::Switzerland) << 10.0 << 0.5 << "10.00" << "0.50";
    }

    void quantityAndPriceInTheUsersFormat()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, anzahl);
        QFETCH(double, preis);
        QFETCH(QString, anzahlText);
        QFETCH(QString, preisText);
        Site s;
        // Must come after the fixture, whose constructor sets the Swiss locale, and before the
        // hand-over, which writes the formatted texts. The fixture still restores the locale it
        // found at the start.
        FmtSettings = locale;
        PrintForms forms;
        const int w1 = s.order(s.pumpe, 1);
        // The unit "Pack" gives the printed page a text to search for. The order row has no price,
        // so the price under test is the one of the article.
        const int pack = insertRow(s.db(), "ArtDaten", {"Art_Bezeichnung", "Art_Einheit", "Art_PreisEinheit"},
                                   {"Filtermatte", "Pack", preis});
        s.part(w1, pack, anzahl);
        RslDruckUebergabe(RslAuftraege(s.db(), 0, true, true), RslErsatzteile(s.db(), {w1}));
        QCOMPARE(PrnLbDlg->Sg.cell(0, 1), anzahlText);
        QCOMPARE(PrnLbDlg->Sg.cell(8, 1), FmtSettings.currencySymbol() + "  " + preisText + "   ");
        RuestlisteDrucken();
        const Page &page = PrnPrevDlg->PP1->page(1);
        const PageItem *menge = page.findText(anzahlText);
        // Stops the test before the pointer is used further down if the quantity is not on the
        // page.
        QVERIFY(menge);
        const PageItem *einheit = page.findText(QStringLiteral("Pack"));
        QVERIFY(einheit);
        // Equal top edges show that quantity and unit stand on the same printed line.
        QCOMPARE(einheit->rect.top(), menge->rect.top());
    }

    // In the dialog the reservation is drawn in red and the withdrawals in black.
    void reservationInRed()
    {
        Site s;
        const int w1 = s.order(s.pumpe, 1);
        const int w2 = s.order(s.pumpe, 1);
        const int filter = s.article("Filter");
        const int lag = s.stock(filter);
        s.part(w1, filter, 4);
        s.part(w2, filter, 2);
        s.taken(w1, lag, s.lasA, 3);
        s.taken(w2, lag, s.lasB, 1);
        TWalRslDlg dialog(s.db());
        // The filter has to be set before Laden(), which fills both grids from it.
        dialog.Offen = true;
        dialog.Laden();
        // Unlike the print grids, this one counts data rows only: two withdrawals and one
        // reservation, starting at row 0.
        QCOMPARE(dialog.Sg->rowCount(), 3);
        QStringList farben;
        for (int row = 0; row < 3; ++row) {
            // A cell without a colour of its own gives an empty variant, which turns into a
            // default brush and is black. "black" below therefore stands for everything that is
            // not red.
            const QVariant farbe = dialog.Sg->model()->data(dialog.Sg->model()->index(row, 3), Qt::ForegroundRole);
            farben << QStringLiteral("%1 %2 %3")
                          .arg(dialog.Sg->text(row, 3), dialog.Sg->text(row, 0),
                               farbe.value<QBrush>().color() == QColor(Qt::red) ? QStringLiteral("red")
                                                                                 : QStringLiteral("black"));
        }
        QCOMPARE(farben, (QStringList{"Regal A 3.00 black", "Regal B 1.00 black", "Reserviert 2.00 red"}));
    }

    // Unticking every order leaves the last one ticked; the parts follow the ticks.
    void lastOrderStaysTicked()
    {
        Site s;
        const int w1 = s.order(s.pumpe, 1);
        const int w2 = s.order(s.pumpe, 1);
        const int band = s.article("Band");
        s.part(w1, band, 2);
        s.part(w2, band, 3);
        TWalRslDlg dialog(s.db());
        dialog.Offen = true;
        dialog.Laden();
        // Both orders are ticked after loading, so the band shows 2 + 3 = 5.
        QCOMPARE(dialog.Sg->value(0, 0).toDouble(), 5.0);
        // Changes the check state through the model, so the dialog has to react to the model and
        // no mouse click is needed.
        auto untick = [&](int row) {
            dialog.Sg1->model()->setData(dialog.Sg1->model()->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
        };
        untick(0);
        QCOMPARE(dialog.angewaehlteWalIds(), QList<int>{w2});
        QCOMPARE(dialog.Sg->value(0, 0).toDouble(), 3.0);
        // w2 is the only order still ticked, so this untick must have no effect on the selection.
        untick(1);
        QCOMPARE(dialog.angewaehlteWalIds(), QList<int>{w2});
    }
};

class TestPlanningForecast : public QObject
{
    Q_OBJECT
private slots:
    void duePoints_data()
    {
        QTest::addColumn<QDate>("naechste");
        QTest::addColumn<int>("intervall");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("ende");
        QTest::addColumn<QList<QDate>>("expected");
        // 9 February plus 30 days is 11 March with 28 days in February and 10 March with 29, as in
        // the next case. The following point falls in April and is cut off by the end date.
        QTest::newRow("no leap year") << QDate(2027, 1, 10) << 30 << QDate(2027, 1, 1) << QDate(2027, 3, 31)
                                      << QList<QDate>{QDate(2027, 1, 10), QDate(2027, 2, 9), QDate(2027, 3, 11)};
        QTest::newRow("leap year") << QDate(2028, 1, 10) << 30 << QDate(2028, 1, 1) << QDate(2028, 3, 31)
                                   << QList<QDate>{QDate(2028, 1, 10), QDate(2028, 2, 9), QDate(2028, 3, 10)};
        // An interval of 0 would never move past the first date, so the expected result is an
        // empty list, although that date lies in the range.
        QTest::newRow("interval 0") << QDate(2027, 1, 10) << 0 << QDate(2027, 1, 1) << QDate(2027, 3, 31)
                                    << QList<QDate>{};
        // The series is stepped from the given date even when it starts earlier: 1 December, 31
        // December, 30 January. Only the last lies in the range.
        QTest::newRow("before the range") << QDate(2026, 12, 1) << 30 << QDate(2027, 1, 1) << QDate(2027, 1, 31)
                                          << QList<QDate>{QDate(2027, 1, 30)};
        // Points are never reckoned backwards from the next due date, so a start after the range
        // gives nothing.
        QTest::newRow("after the range") << QDate(2027, 4, 1) << 7 << QDate(2027, 1, 1) << QDate(2027, 3, 31)
                                         << QList<QDate>{};
        QTest::newRow("no next due date") << QDate() << 7 << QDate(2027, 1, 1) << QDate(2027, 3, 31)
                                          << QList<QDate>{};
    }
    void duePoints()
    {
        QFETCH(QDate, naechste);
        QFETCH(int, intervall);
        QFETCH(QDate, start);
        QFETCH(QDate, ende);
        QFETCH(QList<QDate>, expected);
        QCOMPARE(WplFaelligkeiten(naechste, intervall, start, ende), expected);
    }

    void duePointsPerYear_data()
    {
        QTest::addColumn<QDate>("naechste");
        QTest::addColumn<int>("intervall");
        QTest::addColumn<QList<int>>("expected");
        // The years 2026 to 2029, 2028 a leap year.
        QTest::newRow("yearly, twice in the leap year") << QDate(2026, 1, 1) << 365 << QList<int>{1, 1, 2, 1};
        // 1 January 2026 plus 364 days is 31 December 2026, so both edges of the year must count.
        // The later points fall on 30 December 2027, 28 December 2028 and 27 December 2029.
        QTest::newRow("on the first and the last day") << QDate(2026, 1, 1) << 364 << QList<int>{2, 1, 1, 1};
        QTest::newRow("long before the range") << QDate(2001, 6, 30) << 91 << QList<int>{4, 4, 4, 4};
        // Starts on the last day of 2027, giving 1 point there, then one for each of the 366 and
        // 365 days that follow.
        QTest::newRow("daily") << QDate(2027, 12, 31) << 1 << QList<int>{0, 1, 366, 365};
        QTest::newRow("after the range") << QDate(2030, 1, 1) << 7 << QList<int>{0, 0, 0, 0};
        QTest::newRow("once in the last year") << QDate(2029, 12, 31) << 730 << QList<int>{0, 0, 0, 1};
        QTest::newRow("interval 0") << QDate(2027, 1, 10) << 0 << QList<int>{0, 0, 0, 0};
        QTest::newRow("no next due date") << QDate() << 30 << QList<int>{0, 0, 0, 0};
    }
    void duePointsPerYear()
    {
        QFETCH(QDate, naechste);
        QFETCH(int, intervall);
        QFETCH(QList<int>, expected);
        // The arguments are the first year and the number of years; the result holds one count per
        // year.
        QCOMPARE(WplJahre(2026, 4).Faelligkeiten(naechste, intervall), expected);
        // The same points as listed one by one.
        QList<int> gezaehlt(4, 0);
        // The range ends on 31 December 2029, which keeps the index d.year() - 2026 between 0 and
        // 3. Counting the listed dates checks that both ways of reckoning agree.
        for (const QDate &d : WplFaelligkeiten(naechste, intervall, QDate(2026, 1, 1), QDate(2029, 12, 31)))
            ++gezaehlt[d.year() - 2026];
        QCOMPARE(gezaehlt, expected);
    }
};

// Both test classes have to be named here to be run. As they are declared with Q_OBJECT in a
// source file, the moc output is included below.
VEXA_TEST_MAIN(TestPickingList, TestPlanningForecast)

#include "tst_pickinglist.moc"
