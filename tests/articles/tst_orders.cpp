/*
 * Tests the handling of purchase orders from the bare rules up to the order window. A test that
 * needs data builds a Fixture, which opens a new test database and points the global data modules
 * at it, then inserts suppliers, articles, stock and orders through short helpers that return the
 * new ids. The test next drives a rule, a booking operation or a dialog and reads the outcome back
 * with SQL, so what counts is what was stored and not only what a grid shows. Modal dialogs are
 * answered by a callback that has to be registered before the call that opens them. Global state
 * such as the module pointers, the clock and the profile folder is set up before a test and taken
 * down after it, so two fixtures must not be alive at once.
 */
#include "BatNeuDialog.h"
#include "BstAusDialog.h"
#include "BstFDatDialog.h"
#include "BstSuchDialog.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "DmKonDb.h"
#include "FixedClock.h"
#include "KopAusDialog.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "OtherWorkstation.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "PurchaseOrders.h"
#include "StockLocations.h"
#include "TestDatabase.h"
#include "GridTyping.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The data modules on a fresh database with a supplier "Muster AG" (telephone, fax and
// e-mail of the company) and a contact person of it.
class Fixture
{
public:
    // The initializers rely on the order in which the members are declared: the database first,
    // then dm, then the two modules that take dm's connection.
    Fixture()
        : dm(std::make_unique<TDM1>(testDb.settings())), art(std::make_unique<TDBArt>(dm->db())),
          kon(std::make_unique<TDBKon>(dm->db()))
    {
        // The windows are built without a database argument and work through these globals, so
        // they must be set before a test opens one.
        DM1 = dm.get();
        DBArt = art.get();
        DBKon = kon.get();
        AktBenName = QStringLiteral("Hans Muster");
        // The supplier has no contact person of its own yet; tests of the fallback to the
        // company's numbers rely on exactly these values.
        konId = insertRow(db(), "KonDaten", {"Kon_Firma", "Kon_Tel", "Kon_Fax", "Kon_EMail"},
                          {"Muster AG", "071 100", "071 101", "info@muster.example"});
    }
    // The two modules built on dm's connection go first, then the globals are cleared. dm and the
    // test database follow by themselves after the body, in reverse order of declaration.
    ~Fixture()
    {
        kon.reset();
        art.reset();
        DBKon = nullptr;
        DBArt = nullptr;
        DM1 = nullptr;
        AktBenName.clear();
    }
    // A copy would have a destructor that clears the globals while the first fixture is still in
    // use.
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    Db &db() { return dm->db(); }

    // Expects exactly five values in the order name, department, telephone, fax, e-mail; konId is
    // put in front, so the list lines up with the six columns. An empty string stands for a detail
    // the person lacks.
    int person(const QVariantList &nameAbteilungTelFaxMail)
    {
        return insertRow(db(), "KopDaten", {"Kop_KonId", "Kop_Name", "Kop_Abteilung", "Kop_Tel", "Kop_Fax", "Kop_EMail"},
                         QVariantList{konId} + nameAbteilungTelFaxMail);
    }

    // preis is the price of the packing unit and preisEinheit that of one piece; the defaults 10
    // and 2 differ so that a test can tell which one was taken. A negative lieferant means the
    // fixture's own supplier.
    int article(const QString &name, double preis = 10, double preisEinheit = 2, int lieferant = -1)
    {
        return insertRow(db(), "ArtDaten",
                         {"Art_Bezeichnung", "Art_TechBez", "Art_BstNummer", "Art_Einheit", "Art_StkEinheit", "Art_LZeit",
                          "Art_Preis", "Art_PreisEinheit", "Art_KonId"},
                         {name, "Typ " + name, "BN-" + name, "Stk", 1, "3", preis, preisEinheit,
                          lieferant < 0 ? konId : lieferant});
    }

    // A stock item of the article with one row per named location, empty.
    QList<int> stock(int artId, const QStringList &locations)
    {
        const int lagId = insertRow(db(), "LagDaten", {"Lag_ArtId", "Lag_Bestand", "Lag_MBestand"}, {artId, 0, 0});
        // The ids come back in the order of the names passed in, so index 0 belongs to the first
        // location. Tests address the locations by that index.
        QList<int> lasIds;
        for (const QString &name : locations) {
            const int laoId = insertRow(db(), "LaoDaten", {"Lao_Bezeichnung"}, {name});
            lasIds << StockLocations::addLocationRow(db(), lagId, laoId).lasId;
        }
        return lasIds;
    }

    // The date is fixed at 10 December 2026, which the tree texts and the date tests expect. A
    // kopId of 0 is stored as null, meaning no contact person.
    int order(int status, const QString &nummer = "Vexa-20261210-01", int kopId = 0)
    {
        return insertRow(db(), "BstDaten",
                         {"Bst_KonId", "Bst_KopId", "Bst_Nummer", "Bst_Status", "Bst_Datum", "Bst_MitPreis"},
                         {konId, kopId > 0 ? QVariant(kopId) : QVariant(), nummer, status,
                          QDateTime(QDate(2026, 12, 10), QTime(9, 0)), 1});
    }

    // The stored price of 4.5 differs from article()'s default of 10, which lets a test see
    // whether a price came from the line or from the article. An artId of -1 makes a manual line
    // that belongs to no article.
    int line(int bstId, int artId, double anzahl, double geliefert = 0, const QString &bezeichnung = "Keilriemen")
    {
        return insertRow(db(), "BatDaten",
                         {"Bat_BstId", "Bat_ArtId", "Bat_Anzahl", "Bat_Geliefert", "Bat_ArtBezeichnung", "Bat_ArtEinheit",
                          "Bat_StkEinheit", "Bat_ArtPreis"},
                         {bstId, artId, anzahl, geliefert, bezeichnung, "Stk", 1, 4.5});
    }

    double bestand(int lasId)
    {
        return db().value("select Las_Bestand from LasDaten where Las_Id = ?", {lasId}).toDouble();
    }
    int status(int bstId) { return db().value("select Bst_Status from BstDaten where Bst_Id = ?", {bstId}).toInt(); }
    double geliefert(int batId)
    {
        return db().value("select Bat_Geliefert from BatDaten where Bat_Id = ?", {batId}).toDouble();
    }
    // Gives one text per journal entry in the order of booking, for instance "7 +6 Bestelleingang
    // <Vexa-20261210-01>" for 6 pieces received at the location row 7.
    QStringList journal()
    {
        QStringList lines;
        for (const DbRow &r : db().rows("select LLI_LasId, LLI_AnzEin, LLI_Text from LLIDaten order by LLI_Id"))
            lines << QString("%1 +%2 %3").arg(r.at(0).toInt()).arg(r.at(1).toDouble()).arg(r.at(2).toString());
        return lines;
    }

    // Declared first and therefore destroyed last: the modules below hold connections to this
    // database until they are gone.
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    std::unique_ptr<TDBArt> art;
    std::unique_ptr<TDBKon> kon;
    // Set in the constructor's body, because the insert needs dm's open connection.
    int konId = 0;
};

// An open order (status 1) with 10 of "Filter", 4 delivered, held at "Regal A", and 3 of
// "Riemen", held at "Keller" and "Halle".
struct TwoLines
{
    // Leaves rests of 10 - 4 = 6 and 3 - 0 = 3. The first can go to its single location without a
    // question; the second has two locations, so somebody must say how to spread it.
    explicit TwoLines(Fixture &f)
    {
        const int einOrt = f.article("Filter");
        const int zweiOrte = f.article("Riemen");
        las1 = f.stock(einOrt, {"Regal A"});
        las2 = f.stock(zweiOrte, {"Keller", "Halle"});
        bstId = f.order(1);
        l1 = f.line(bstId, einOrt, 10, 4);
        l2 = f.line(bstId, zweiOrte, 3);
    }
    // Row ids of the stock locations, in the order they were named: las2[0] is "Keller" and
    // las2[1] is "Halle".
    QList<int> las1;
    QList<int> las2;
    int bstId = 0;
    int l1 = 0;
    int l2 = 0;
};

} // namespace

// ---- rules -------------------------------------------------------------------------------

class TestOrderRules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills a table,
    // and the test then runs once for each row with QFETCH reading the columns by name.
    void partnerDaten_data();
    void partnerDaten();
    void partnerWithoutSupplier();
    void partnerText();
    void statusNachLieferung_data();
    void statusNachLieferung();
    void lieferantenBild_data();
    void lieferantenBild();
    void lifeCycle_data();
    void lifeCycle();
};

// The fallback works field by field: a person with only a name keeps that name, while the
// department becomes the general one and the numbers those of the company. Telephone and fax taken
// from the company are marked " (Zentrale)", the e-mail address is not.
void TestOrderRules::partnerDaten_data()
{
    QTest::addColumn<QVariantList>("person"); // empty: no contact person
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("person complete") << QVariantList{"Eva Beck", "Einkauf", "071 200", "071 201", "eva@muster.example"}
                                     << QStringList{"Eva Beck", "Einkauf", "071 200", "071 201", "eva@muster.example"};
    QTest::newRow("person without numbers and department")
        << QVariantList{"Eva Beck", "", "", "", ""}
        << QStringList{"Eva Beck", "Abteilung Verkauf", "071 100 (Zentrale)", "071 101 (Zentrale)", "info@muster.example"};
    QTest::newRow("no person") << QVariantList{}
                               << QStringList{"", "Abteilung Verkauf", "071 100 (Zentrale)", "071 101 (Zentrale)",
                                              "info@muster.example"};
}

void TestOrderRules::partnerDaten()
{
    QFETCH(QVariantList, person);
    QFETCH(QStringList, expected);
    Fixture f;
    // The id 0 asks for the company's details alone, as for an order without a contact person.
    const int kopId = person.isEmpty() ? 0 : f.person(person);
    const auto p = BstRegeln::partnerDaten(f.db(), kopId, f.konId);
    // The result can be empty, so it is checked before it is dereferenced below.
    QVERIFY(p);
    QCOMPARE((QStringList{p->name, p->abteilung, p->tel, p->fax, p->email}), expected);
}

void TestOrderRules::partnerWithoutSupplier()
{
    Fixture f;
    // One number is null and the other an empty string, since both forms must count as missing.
    f.db().exec("update KonDaten set Kon_Tel = null, Kon_Fax = ? where Kon_Id = ?", {QString(), f.konId});
    // A company without numbers gives no " (Zentrale)" behind nothing.
    const auto p = BstRegeln::partnerDaten(f.db(), f.person({"Eva", "", "", "", ""}), f.konId);
    QCOMPARE(p->tel, QString());
    QCOMPARE(p->fax, QString());
    // A contact person that is gone falls back to the company; without it there is nothing.
    QCOMPARE(BstRegeln::partnerDaten(f.db(), 9999, f.konId)->abteilung, QStringLiteral("Abteilung Verkauf"));
    // Without a person and without a supplier there is no partner at all, which is an empty result
    // and not one with empty fields.
    QVERIFY(!BstRegeln::partnerDaten(f.db(), 0, 9999));
}

void TestOrderRules::partnerText()
{
    // The values are name, department, telephone, fax and e-mail. The empty fax leaves no doubled
    // comma, and with all five empty the text is empty too.
    QCOMPARE(BstRegeln::partnerText({"Eva Beck", "Einkauf", "071 200", "", "eva@x"}),
             QStringLiteral("Eva Beck, Einkauf, Tel. 071 200, eva@x"));
    QCOMPARE(BstRegeln::partnerText({}), QString());
}

// The sums of ordered and delivered quantities decide: 5 of 5 gives 3, 2 of 5 gives 2, and 0 of 5
// leaves the status as it was. An order without lines has 0 of 0, which counts as fully delivered
// and gives 3.
void TestOrderRules::statusNachLieferung_data()
{
    QTest::addColumn<double>("bestellt");
    QTest::addColumn<double>("geliefert");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expected");
    QTest::newRow("no lines") << 0.0 << 0.0 << 1 << 3;
    QTest::newRow("all delivered") << 5.0 << 5.0 << 2 << 3;
    QTest::newRow("part delivered") << 5.0 << 2.0 << 1 << 2;
    QTest::newRow("nothing delivered keeps it") << 5.0 << 0.0 << 0 << 0;
}

void TestOrderRules::statusNachLieferung()
{
    QFETCH(double, bestellt);
    QFETCH(double, geliefert);
    QFETCH(int, status);
    QFETCH(int, expected);
    QCOMPARE(BstRegeln::statusNachLieferung(bestellt, geliefert, status), expected);
}

// Maps a supplier's evaluation to the picture number of its tree node. A missing evaluation gets
// the same 5 as a value other than 1 and 2; treeByStatusAndSupplier looks for 5 and 7 in the
// window.
void TestOrderRules::lieferantenBild_data()
{
    QTest::addColumn<QVariant>("lfbStatus");
    QTest::addColumn<int>("bild");
    QTest::newRow("1") << QVariant(1) << 7;
    QTest::newRow("2") << QVariant(2) << 6;
    QTest::newRow("other") << QVariant(3) << 5;
    QTest::newRow("no evaluation") << QVariant() << 5;
}

void TestOrderRules::lieferantenBild()
{
    QFETCH(QVariant, lfbStatus);
    QFETCH(int, bild);
    QCOMPARE(BstRegeln::lieferantenBild(lfbStatus), bild);
}

// The copy column holds the five partner fields expected in the order itself after the step.
// Setting an order to 1 freezes the partner's details there, and setting it back to 0 empties them
// again.
void TestOrderRules::lifeCycle_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("bestellt"); // true: "Status Bestellt setzen", false: "Status Offen setzen"
    QTest::addColumn<bool>("person");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("copy");
    QTest::newRow("0 to 1 with person") << 0 << true << true << 1
                                        << QStringList{"Eva Beck", "Einkauf", "071 200", "071 101 (Zentrale)", "eva@x"};
    QTest::newRow("0 to 1 without person")
        << 0 << true << false << 1
        << QStringList{"", "Abteilung Verkauf", "071 100 (Zentrale)", "071 101 (Zentrale)", "info@muster.example"};
    QTest::newRow("1 to 0 clears") << 1 << false << true << 0 << QStringList{"", "", "", "", ""};
}

void TestOrderRules::lifeCycle()
{
    QFETCH(int, from);
    QFETCH(bool, bestellt);
    QFETCH(bool, person);
    QFETCH(int, to);
    QFETCH(QStringList, copy);
    Fixture f;
    // The person has no fax, so the frozen copy mixes her own telephone with the fax of the
    // company.
    const int kopId = person ? f.person({"Eva Beck", "Einkauf", "071 200", "", "eva@x"}) : 0;
    const int bstId = f.order(from, "Vexa-20261210-01", kopId);
    // All five fields start with "alt", so a step that forgets to write or clear one of them shows
    // up. With empty fields the way back to 0 would pass without doing anything.
    f.db().exec("update BstDaten set Bst_FiName = ?, Bst_FiAbteilung = ?, Bst_FiTel = ?, Bst_FiFax = ?, Bst_FiEMail = ? "
                "where Bst_Id = ?",
                {"alt", "alt", "alt", "alt", "alt", bstId});
    // OrderStatus works on the row the data set stands on, so the order has to be located before
    // the object is used.
    QVERIFY(f.art->locateOrder(bstId));
    OrderStatus order(f.art->IBQBst);
    QVERIFY(bestellt ? order.bestelltSetzen() : order.offenSetzen());
    // Read with a query of its own, so the check sees the stored row and not the fields the data
    // set holds.
    const auto r = f.db().row("select Bst_Status, Bst_FiName, Bst_FiAbteilung, Bst_FiTel, Bst_FiFax, Bst_FiEMail "
                              "from BstDaten where Bst_Id = ?",
                              {bstId});
    QCOMPARE(r->at(0).toInt(), to);
    QCOMPARE((QStringList{r->at(1).toString(), r->at(2).toString(), r->at(3).toString(), r->at(4).toString(),
                          r->at(5).toString()}),
             copy);
}

// ---- "Status Erledigt setzen" ----------------------------------------------------------

class TestOrderCompletion : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each data row, so the delivery date written
    // by a booking can be compared to the second.
    void init() { m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 12), QTime(8, 0))); }
    void cleanup() { m_clock.reset(); }
    void orderWithoutLinesIsDone();
    void booksEveryRest_data();
    void booksEveryRest();
    void restIsReadAgainInsideTheTransaction();
    void locationRemovedMeanwhileBooksNothing();

private:
    std::unique_ptr<FixedClock> m_clock;
};

void TestOrderCompletion::orderWithoutLinesIsDone()
{
    Fixture f;
    const int bstId = f.order(1);
    // An order without lines has no rest to spread, so an empty callback will do. The new status
    // is both returned and stored.
    QCOMPARE(OrderCompletion(f.db(), bstId, "Vexa-20261210-01").erledigen({}), 3);
    QCOMPARE(f.status(bstId), 3);
}

// The stock figures are what is expected after booking from empty locations: 10 ordered less 4
// delivered gives 6, and the rest of 3 is spread as 1 and 2. A cancelled spread books nothing at
// those two locations.
void TestOrderCompletion::booksEveryRest_data()
{
    QTest::addColumn<bool>("spreadAccepted");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<double>>("stock"); // single location, then the two of the spread article
    QTest::newRow("spread accepted") << true << 3 << QList<double>{6, 1, 2};
    QTest::newRow("spread cancelled leaves that line open") << false << 2 << QList<double>{6, 0, 0};
}

// The four lines cover the ways a rest is closed: one location takes it directly, two locations
// need the callback, and an article without stock or a manual line is only marked as delivered.
void TestOrderCompletion::booksEveryRest()
{
    QFETCH(bool, spreadAccepted);
    QFETCH(int, status);
    QFETCH(QList<double>, stock);
    Fixture f;
    const int einOrt = f.article("Filter");
    const int zweiOrte = f.article("Riemen");
    const int ohneLager = f.article("Dichtung");
    const QList<int> las1 = f.stock(einOrt, {"Regal A"});
    const QList<int> las2 = f.stock(zweiOrte, {"Keller", "Halle"});
    const int bstId = f.order(1);
    const int l1 = f.line(bstId, einOrt, 10, 4);
    const int l2 = f.line(bstId, zweiOrte, 3);
    const int l3 = f.line(bstId, ohneLager, 2);
    const int manuell = f.line(bstId, -1, 1);

    // Records the questions put to the callback; only the line with two locations may lead to one.
    QList<OffenerRest> asked;
    const int result = OrderCompletion(f.db(), bstId, "Vexa-20261210-01")
                           .erledigen([&](const OffenerRest &rest) -> std::optional<QList<SpreadPart>> {
                               // An empty optional is the user's cancel. It skips this one line,
                               // while the other lines are still booked.
                               asked << rest;
                               if (!spreadAccepted)
                                   return std::nullopt;
                               // The parts add up to the open rest of 3.
                               return QList<SpreadPart>{{las2[0], 1}, {las2[1], 2}};
                           });
    // When the spread is cancelled, 10 + 0 + 2 + 1 = 13 of 16 pieces are delivered, which is the
    // partly delivered status 2.
    QCOMPARE(result, status);
    QCOMPARE(f.status(bstId), status);
    // Must come before asked[0] is read: a failed QCOMPARE leaves the function, so an empty list
    // is not indexed.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].batId, l2);
    QCOMPARE(asked[0].offen, 3.0);
    QCOMPARE((QList<double>{f.bestand(las1[0]), f.bestand(las2[0]), f.bestand(las2[1])}), stock);
    // The first line goes from 4 to its full 10, not to 6: the stock gets the rest, the line the
    // total.
    QCOMPARE(f.geliefert(l1), 10.0);
    QCOMPARE(f.geliefert(l2), spreadAccepted ? 3.0 : 0.0);
    QCOMPARE(f.geliefert(l3), 2.0);
    QCOMPARE(f.geliefert(manuell), 1.0);
    // The journal notes the quantity booked, here the rest of 6, together with the number of the
    // order.
    QCOMPARE(f.journal().first(), QString("%1 +6 Bestelleingang <Vexa-20261210-01>").arg(las1[0]));
    // The line of the article without stock carries the clock's time as well, so the delivery date
    // does not depend on a stock booking.
    QCOMPARE(f.db().value("select Bat_LDatum from BatDaten where Bat_Id = ?", {l3}).toDateTime(),
             QDateTime(QDate(2026, 12, 12), QTime(8, 0)));
}

void TestOrderCompletion::restIsReadAgainInsideTheTransaction()
{
    Fixture f;
    const TwoLines o(f);
    // While the user spreads the other line, a second workstation receives 5 of the first.
    const auto other = f.testDb.connect();
    // The callback runs after the rests were first read and before they are booked, which makes it
    // the place to let another connection change the order. A rest of 6 remembered from the first
    // reading would book too much.
    OrderCompletion(f.db(), o.bstId, "B").erledigen([&](const OffenerRest &) -> std::optional<QList<SpreadPart>> {
        other->exec("update BatDaten set Bat_Geliefert = 9 where Bat_Id = ?", {o.l1});
        return QList<SpreadPart>{{o.las2[0], 3}};
    });
    // 10 ordered less the 9 now delivered leaves 1 to book.
    QCOMPARE(f.bestand(o.las1[0]), 1.0);
    QCOMPARE(f.bestand(o.las2[0]), 3.0);
}

void TestOrderCompletion::locationRemovedMeanwhileBooksNothing()
{
    Fixture f;
    const TwoLines o(f);
    QString refusal;
    try {
        // The booking is expected to throw. If it does not, refusal stays empty and the check for
        // the location's name fails, so no separate failure line is needed in the try block.
        OrderCompletion(f.db(), o.bstId, "Vexa-20261210-01").erledigen([&](const OffenerRest &) {
            // While the user spreads the rest, another workstation removes the empty
            // location "Keller".
            OtherWorkstation other(f.testDb,
                                   [&](Tx &tx) { tx.exec("delete from LasDaten where Las_Id = ?", {o.las2[0]}); });
            // The parts carry the names of their locations here because the refusal has to name
            // the one that has disappeared.
            return std::optional<QList<SpreadPart>>(QList<SpreadPart>{{o.las2[0], 1, "Keller"}, {o.las2[1], 2, "Halle"}});
        });
    } catch (const DbError &e) {
        refusal = e.message();
    }
    QVERIFY2(refusal.contains(QStringLiteral("\"Keller\"")), qPrintable(refusal));
    // Booked and marked together or not at all: the rest of the other line stays open too.
    QCOMPARE(f.bestand(o.las1[0]), 0.0);
    QCOMPARE(f.bestand(o.las2[1]), 0.0);
    QCOMPARE(f.geliefert(o.l1), 4.0);
    QCOMPARE(f.geliefert(o.l2), 0.0);
    // The status set at the start is still there, so the refused booking has not touched the order
    // itself either.
    QCOMPARE(f.status(o.bstId), 1);
}

// ---- the order editor's rows -------------------------------------------------------------

class TestOrderItems : public QObject
{
    Q_OBJECT
private slots:
    void rows();
    void saveIsOneTransaction();
    void priceRules();
    void lieferzeit_data();
    void lieferzeit();
};

// Builds one order with a line of the supplier's article, a line of another supplier's article and
// a manual line, and leaves one more article of the supplier unordered. Loading must give these
// three lines and then the unordered article as a row to fill in.
void TestOrderItems::rows()
{
    Fixture f;
    const int andere = insertRow(f.db(), "KonDaten", {"Kon_Firma"}, {"Andere GmbH"});
    const int filter = f.article("Filter");
    const int riemen = f.article("Riemen");
    const int fremd = f.article("Fremd", 10, 2, andere);
    // Only the filter gets a stock item, so the stock columns of the other rows have to stay empty
    // instead of showing 0.
    insertRow(f.db(), "LagDaten", {"Lag_ArtId", "Lag_Bestand", "Lag_MBestand"}, {filter, 7, 2});
    const int bstId = f.order(0);
    // A carriage return separates the name from the technical name in the stored text.
    f.line(bstId, filter, 2, 0, "Filter\rTyp Filter");
    f.line(bstId, fremd, 1, 0, "Fremdartikel\rTyp alt");
    f.line(bstId, -1, 4, 0, "Handeintrag");
    // A second order at status 1 with 5 belts, 2 of them delivered, provides the open quantity of
    // 5 - 2 = 3 expected below.
    const int other = f.order(1, "Vexa-20261201-01");
    f.line(other, riemen, 5, 2);
    const QList<BstAusZeile> z = OrderItems::laden(f.db(), bstId, f.konId);
    QCOMPARE(z.size(), 4);
    // The lines by name, then the supplier's article not yet ordered.
    QCOMPARE(z[0].bezeichnung, QStringLiteral("Filter\rTyp Filter"));
    QCOMPARE(z[0].lagBestand, std::optional<double>(7));
    QCOMPARE(z[0].lagMinimum, std::optional<double>(2));
    // The supplier's own article shows the current article price of 10, although the line was
    // stored with 4.5.
    QCOMPARE(z[0].preis, 10.0);
    QCOMPARE(z[1].bezeichnung, QStringLiteral("Fremdartikel\rTyp alt"));
    // An article of another supplier keeps the text and the price stored in the line; the article
    // itself has "Typ Fremd" and 10.
    QCOMPARE(z[1].preis, 4.5);
    QCOMPARE(z[2].artId, -1);
    QVERIFY(!z[2].lagBestand);
    QCOMPARE(z[2].anzahl, 4.0);
    QCOMPARE(z[3].artId, riemen);
    // A quantity of 0 together with batId 0 marks a row that is offered but is no line of the
    // order yet.
    QCOMPARE(z[3].anzahl, 0.0);
    QCOMPARE(z[3].batId, 0);
    QCOMPARE(z[3].offen, std::optional<double>(3));
    // The 2 filters of the edited order, which is still at status 0, do not count as an open
    // quantity.
    QVERIFY(!z[0].offen);
}

// Saving compares the rows with the stored lines: a quantity of 0 deletes, a new quantity inserts.
// The refused insert must also bring back the line deleted in the same run, or the order would
// lose it.
void TestOrderItems::saveIsOneTransaction()
{
    Fixture f;
    const int filter = f.article("Filter");
    const int riemen = f.article("Riemen");
    const int bstId = f.order(0);
    const int l1 = f.line(bstId, filter, 2);
    QList<BstAusZeile> z = OrderItems::laden(f.db(), bstId, f.konId);
    z[0].anzahl = 0;                      // deletes the line
    z[1].anzahl = 3;                      // inserts one
    z[1].einheit = QString(30, u'x');     // longer than the column takes: refused
    // The inserted row is refused for its unit of 30 characters, whereas the row to be deleted has
    // nothing wrong with it.
    QVERIFY_THROWS_EXCEPTION(DbError, OrderItems::speichern(f.db(), bstId, z));
    QCOMPARE(f.db().value("select count(*) from BatDaten where Bat_BstId = ?", {bstId}).toInt(), 1);
    QCOMPARE(f.geliefert(l1), 0.0);
    z[1].einheit = QStringLiteral("Stk");
    // The same list is saved a second time after only the unit was changed, so a refused save
    // leaves the rows fit for another try.
    OrderItems::speichern(f.db(), bstId, z);
    const DbRows rows = f.db().rows("select Bat_ArtId, Bat_Anzahl from BatDaten where Bat_BstId = ?", {bstId});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].at(0).toInt(), riemen);
    QCOMPARE(rows[0].at(1).toDouble(), 3.0);
}

// The order editor prices a line with the packing unit's price, adding an article from
// the article windows with the price of one piece: both as the system does it.
void TestOrderItems::priceRules()
{
    Fixture f;
    // The packing unit costs 30 and one piece 3. Both prices are given as such, and neither is
    // calculated from the other.
    const int filter = f.article("Filter", 30, 3);
    const OrderResult r = f.art->ArtBestellen(f.konId, filter, 1);
    QCOMPARE(f.db().value("select Bat_ArtPreis from BatDaten where Bat_BstId = ?", {r.bstId}).toDouble(), 3.0);
    // Loading and saving without any change already replaces the piece price of 3 with the packing
    // unit's 30.
    OrderItems::speichern(f.db(), r.bstId, OrderItems::laden(f.db(), r.bstId, f.konId));
    QCOMPARE(f.db().value("select Bat_ArtPreis from BatDaten where Bat_BstId = ?", {r.bstId}).toDouble(), 30.0);
}

// The delivery time is kept as text, so both "0" and an empty text have to be read as not known.
void TestOrderItems::lieferzeit_data()
{
    QTest::addColumn<QString>("tage");
    QTest::addColumn<QString>("text");
    QTest::newRow("days") << "5" << "5 Tage";
    QTest::newRow("none") << "0" << "unbekannt";
    QTest::newRow("empty") << "" << "unbekannt";
}

void TestOrderItems::lieferzeit()
{
    QFETCH(QString, tage);
    QFETCH(QString, text);
    QCOMPARE(OrderItems::lieferzeitText(tage), text);
}

// ---- the item dialogs ----------------------------------------------------------------

class TestItemDialogs : public QObject
{
    Q_OBJECT
private slots:
    void editorTotals();
    void typedQuantityShownInTheColumnsFormat();
    void editorRefusesQuantities_data();
    void editorRefusesQuantities();
    void quantityKeepsToTheDecimalsItShows();
    void contactPicker();
    void manualLine_data();
    void manualLine();
    void manualLineRefusesQuantity();
};

// Follows one order through the editor: loading, total, emptying the order, adding an article and
// saving. The Save button is enabled only while a row has a quantity.
void TestItemDialogs::editorTotals()
{
    Fixture f;
    const int filter = f.article("Filter", 12.5);
    f.article("Riemen", 4);
    // A null delivery time has to show as "unbekannt", like an empty one.
    f.db().exec("update ArtDaten set Art_LZeit = null where Art_Id = ?", {filter});
    const int bstId = f.order(0);
    f.line(bstId, filter, 2, 0, "Filter\rTyp Filter");
    TBstAusDlg dlg;
    // Order, supplier and title are set before show(), because the rows and the window title are
    // expected to be there right after it.
    dlg.BstNr = bstId;
    dlg.KonId = f.konId;
    dlg.Titel = "Vexa-20261210-01 vom 10.12.26";
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Bestellung Vexa-20261210-01 vom 10.12.26 bearbeiten"));
    // One row is the order's line, the other the supplier's article that is not ordered yet.
    QCOMPARE(dlg.Sg1->rowCount(), 2);
    QCOMPARE(dlg.Sg1->text(0, TBstAusDlg::ColLieferzeit), QStringLiteral("unbekannt"));
    // The carriage return of the stored text becomes a line break in the cell.
    QCOMPARE(dlg.Sg1->text(0, TBstAusDlg::ColBezeichnung), QStringLiteral("Filter\nTyp Filter"));
    QCOMPARE(dlg.Sg1->text(1, TBstAusDlg::ColOffen), QStringLiteral("--"));
    QCOMPARE(dlg.Sg1->text(1, TBstAusDlg::ColGesamt), QString());
    // 2 filters at the article price of 12.50 make 25.00; the line's stored 4.5 is not used. The
    // label ends with a space, which belongs to the comparison.
    const QString summe = FmtSettings.toCurrencyString(25.0, FmtSettings.currencySymbol(), 2) + u' ';
    QCOMPARE(dlg.PSumme->text(), summe);
    QVERIFY(dlg.BtnSpeichern->isEnabled());
    // 0 takes the line out of the order: no refusal.
    MessageRecorder messages;
    QVERIFY(typeIntoCell(*dlg.Sg1, 0, TBstAusDlg::ColAnzahl, "0"));
    QCOMPARE(messages.texts(), QStringList());
    // With the only quantity set to 0 the order would have no lines left, so there is nothing to
    // save.
    QVERIFY(!dlg.BtnSpeichern->isEnabled());
    QVERIFY(dlg.Sg1->model()->setData(dlg.Sg1->model()->index(1, TBstAusDlg::ColAnzahl), "3"));
    QVERIFY(dlg.BtnSpeichern->isEnabled());
    dlg.BtnSpeichern->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const DbRows rows = f.db().rows("select Bat_Anzahl, Bat_ArtPreis from BatDaten where Bat_BstId = ?", {bstId});
    // One row remains: the filter line was deleted and the belts were added, 3 at the article's
    // packing unit price of 4.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].at(0).toDouble(), 3.0);
    QCOMPARE(rows[0].at(1).toDouble(), 4.0);
}

namespace {
// An order with one line of 2 filters at 12,50; a belt at 4,00 stands in the supplier's list.
int orderOfTwoFilters(Fixture &f)
{
    // The line is stored with a price of 4.5, while the editor calculates with the article's
    // 12.50.
    const int filter = f.article("Filter", 12.5);
    f.article("Riemen", 4);
    const int bstId = f.order(0);
    // The belt gets no line; it appears in the editor as the second row with a quantity of 0.
    f.line(bstId, filter, 2, 0, "Filter\rTyp Filter");
    return bstId;
}
} // namespace

// A quantity typed into the order-line grid shows in the column's format once it is taken,
// beside the quantities loaded with the order.
void TestItemDialogs::typedQuantityShownInTheColumnsFormat()
{
    Fixture f;
    const int bstId = orderOfTwoFilters(f);
    TBstAusDlg dlg;
    dlg.BstNr = bstId;
    dlg.KonId = f.konId;
    dlg.Titel = "Vexa-20261210-01 vom 10.12.26";
    dlg.show();
    QCOMPARE(dlg.Sg1->text(0, TBstAusDlg::ColAnzahl), QStringLiteral("2,00"));
    QCOMPARE(dlg.Sg1->text(1, TBstAusDlg::ColAnzahl), QStringLiteral("0,00"));
    QVERIFY(typeIntoCell(*dlg.Sg1, 1, TBstAusDlg::ColAnzahl, "4"));
    QCOMPARE(dlg.Sg1->text(1, TBstAusDlg::ColAnzahl), QStringLiteral("4,00"));
    // Typed with a decimal comma and without a thousands separator, the value comes back as
    // "1.250,50", so reading and display both follow the German format.
    QVERIFY(typeIntoCell(*dlg.Sg1, 0, TBstAusDlg::ColAnzahl, "1250,5"));
    QCOMPARE(dlg.Sg1->text(0, TBstAusDlg::ColAnzahl), QStringLiteral("1.250,50"));
    dlg.BtnSpeichern->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // 1250.5 filters and 4 belts add up to 1254.5, which shows that the separators added for
    // display did not change the stored values.
    QCOMPARE(f.db().value("select sum(Bat_Anzahl) from BatDaten where Bat_BstId = ?", {bstId}).toDouble(), 1254.5);
}

// A quantity nobody orders is refused with the range of an order line, at its cell when it
// is taken and again when the order is saved, and by the save operation itself; the order
// stays as it was. The refused value stays in the cell's open editor, where the user
// corrects it, and the total counts only what the cell took.
void TestItemDialogs::editorRefusesQuantities_data()
{
    QTest::addColumn<QString>("typed");
    // The number behind the typed text, needed to build the expected refusal and to try the same
    // value on the save operation directly.
    QTest::addColumn<double>("wert");
    QTest::newRow("-4") << "-4" << -4.0;
    QTest::newRow("1e15 in digits") << "1000000000000000" << 1e15;
}

void TestItemDialogs::editorRefusesQuantities()
{
    QFETCH(QString, typed);
    QFETCH(double, wert);
    Fixture f;
    MessageRecorder messages;
    const int bstId = orderOfTwoFilters(f);
    TBstAusDlg dlg;
    dlg.BstNr = bstId;
    dlg.KonId = f.konId;
    dlg.show();
    // The focus check further down only holds in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The cell names the two decimals it shows; the operation the decimals an order line keeps.
    ValueRange zelle = ValueRanges::bestellmengeOderKeine();
    zelle.stellen = 2;
    const QString meldung = zelle.refusal(wert);
    const QString summe = dlg.PSumme->text();
    // The helper's true says that the text was typed, not that the cell took it: here the value is
    // refused.
    QVERIFY(typeIntoCell(*dlg.Sg1, 0, TBstAusDlg::ColAnzahl, typed));
    QCOMPARE(messages.texts(), QStringList{meldung});
    QLineEdit *editor = cellEditor(*dlg.Sg1, 0, TBstAusDlg::ColAnzahl);
    QVERIFY(editor);
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->text(), typed);
    QCOMPARE(dlg.PSumme->text(), summe);
    // Saving while the refused text is still in the open editor must bring up the same message
    // again and must not close the dialog.
    QTest::mouseClick(dlg.BtnSpeichern, Qt::LeftButton);
    QCOMPARE(messages.texts(), (QStringList{meldung, meldung}));
    QVERIFY(dlg.isVisible());
    // Comparing the pointers shows that the editor stayed open and was not closed and replaced by
    // a new one.
    QCOMPARE(cellEditor(*dlg.Sg1, 0, TBstAusDlg::ColAnzahl), editor);
    // Selecting the old text first makes the typed 5 replace it instead of being appended.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets events queued by the Return key run before the cell is read.
    QCoreApplication::processEvents();
    QCOMPARE(dlg.Sg1->text(0, TBstAusDlg::ColAnzahl), QStringLiteral("5,00"));
    // 5 filters at 12.50 make 62.50; the total moves only now that the cell has taken a value.
    QCOMPARE(dlg.PSumme->text(), FmtSettings.toCurrencyString(62.5, FmtSettings.currencySymbol(), 2) + u' ');
    QCOMPARE(messages.texts(), (QStringList{meldung, meldung}));

    // Goes around the grid and hands the value straight to the save operation, which has to refuse
    // it by its own check.
    QList<BstAusZeile> z = OrderItems::laden(f.db(), bstId, f.konId);
    z[0].anzahl = wert;
    QString text;
    try {
        OrderItems::speichern(f.db(), bstId, z);
    } catch (const DbError &e) {
        text = e.message();
    }
    QCOMPARE(text, ValueRanges::bestellmengeOderKeine().refusal(wert));
    const DbRows rows = f.db().rows("select Bat_Anzahl from BatDaten where Bat_BstId = ?", {bstId});
    QCOMPARE(rows.size(), 1);
    // Still the 2 from the start: the 5 was typed into the dialog but never saved, and the direct
    // save was refused.
    QCOMPARE(rows[0].at(0).toDouble(), 2.0);
}

// The quantity cell shows two decimals: a third one typed is refused there, naming the two
// decimals, rather than stored as the cell shows it cut; a line that holds a third decimal
// from the order window shows it rounded and keeps it when the dialog saves it unchanged.
void TestItemDialogs::quantityKeepsToTheDecimalsItShows()
{
    Fixture f;
    MessageRecorder messages;
    const int filter = f.article("Filter", 12.5);
    const int riemen = f.article("Riemen", 4);
    const int bstId = f.order(0);
    // 1.125 has an exact binary form, so it can be compared exactly after saving, and with two
    // decimals it shows as "1,13".
    f.line(bstId, filter, 1.125, 0, "Filter\rTyp Filter");
    TBstAusDlg dlg;
    dlg.BstNr = bstId;
    dlg.KonId = f.konId;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(dlg.Sg1->text(0, TBstAusDlg::ColAnzahl), QStringLiteral("1,13"));
    QVERIFY(typeIntoCell(*dlg.Sg1, 1, TBstAusDlg::ColAnzahl, "2,555"));
    QCOMPARE(messages.texts(),
             QStringList{"Der Wert 2,555 im Feld <Anzahl> ist nicht zulässig. Erlaubt sind Werte mit bis zu 2 "
                         "Nachkommastellen von 0 bis 9.999.999.999.999,99."});
    QLineEdit *editor = cellEditor(*dlg.Sg1, 1, TBstAusDlg::ColAnzahl);
    QVERIFY(editor);
    // The refused text stays as typed and is not cut down to two decimals.
    QCOMPARE(editor->text(), QStringLiteral("2,555"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2,55"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(dlg.Sg1->text(1, TBstAusDlg::ColAnzahl), QStringLiteral("2,55"));
    dlg.BtnSpeichern->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The untouched row was saved from its loaded value. Reading it back from the cell text would
    // have stored 1.13.
    QCOMPARE(f.db().value("select Bat_Anzahl from BatDaten where Bat_BstId = ? and Bat_ArtId = ?", {bstId, filter}).toDouble(),
             1.125);
    QCOMPARE(f.db().value("select Bat_Anzahl from BatDaten where Bat_BstId = ? and Bat_ArtId = ?", {bstId, riemen}).toDouble(),
             2.55);
}

void TestItemDialogs::contactPicker()
{
    Fixture f;
    // Zora is inserted first, so Eva can stand in row 0 only if the list does not follow the order
    // of insertion.
    f.person({"Zora", "", "", "", ""});
    const int eva = f.person({"Eva", "", "", "", ""});
    TKopAusDlg dlg(f.db());
    dlg.KonId = f.konId;
    // KopId works in both directions: it goes in as the present contact person and holds the
    // chosen one after waehlen().
    dlg.KopId = eva;
    dlg.Firma = "Muster AG";
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Liste aller bekannten Kontaktpersonen der Firma <Muster AG>"));
    QCOMPARE(dlg.Sg1->rowCount(), 2);
    QCOMPARE(dlg.Sg1->currentRow(), 0);
    dlg.waehlen(1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.KopId, dlg.Sg1->value(1, TKopAusDlg::ColKopId).toInt());
    TKopAusDlg leer(f.db());
    // For a supplier without contact persons the dialog still opens, with an empty list.
    leer.KonId = 9999;
    leer.show();
    QCOMPARE(leer.Sg1->rowCount(), 0);
}

void TestItemDialogs::manualLine_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void TestItemDialogs::manualLine()
{
    QFETCH(bool, saved);
    Fixture f;
    // The flag belongs to the entry with the same number that openModuleWindow gets, and it is set
    // before the window opens.
    MenTab[20].MenRw = true;
    const int bstId = f.order(0);
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    // Has to be registered before the menu command: the dialog is modal, so the command returns
    // only after the callback has closed it.
    answerDialog<TBatNeuDlg>([saved](TBatNeuDlg &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Neuer manueller Artikel erfassen"));
        d.EAnzahl->setText("2,5");
        d.EEinheit->setText("Rolle");
        d.MBezeichnung->setPlainText("Klebeband");
        if (saved)
            d.BtnSpeichern->click();
        else
            d.reject();
    });
    w->MnuManNeuClick();
    const DbRows rows =
        f.db().rows("select Bat_ArtId, Bat_Anzahl, Bat_ArtEinheit from BatDaten where Bat_BstId = ?", {bstId});
    // The database and the window's grid are both checked, since the grid must show the new line
    // without the order being selected again.
    QCOMPARE(rows.size(), saved ? 1 : 0);
    QCOMPARE(w->Sg1->rowCount(), saved ? 1 : 0);
    if (saved) {
        // -1 in the article column marks a line entered by hand.
        QCOMPARE(rows[0].at(0).toInt(), -1);
        QCOMPARE(rows[0].at(1).toDouble(), 2.5);
        QCOMPARE(rows[0].at(2).toString(), QStringLiteral("Rolle"));
    }
}

// A manual line of -4 is refused with the range of an order line; the dialog stays open.
void TestItemDialogs::manualLineRefusesQuantity()
{
    Fixture f;
    MessageRecorder messages;
    MenTab[20].MenRw = true;
    const int bstId = f.order(0);
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    // Filled inside the callback and checked after it, because a failed QVERIFY in there would
    // leave only the lambda and not the test.
    bool offen = false;
    answerDialog<TBatNeuDlg>([&offen](TBatNeuDlg &d) {
        d.EAnzahl->setText("-4");
        d.MBezeichnung->setPlainText("Klebeband");
        d.BtnSpeichern->click();
        // Read before reject(), while it still tells whether the Save button closed the dialog.
        // The reject() that follows is needed for the menu command to return.
        offen = d.isVisible();
        d.reject();
    });
    w->MnuManNeuClick();
    QVERIFY(offen);
    // The expected range is bestellmenge() and not the bestellmengeOderKeine() of the grid, where
    // 0 is a valid way to take a line out.
    QCOMPARE(messages.texts(), QStringList{ValueRanges::bestellmenge().refusal(-4)});
    QCOMPARE(f.db().value("select count(*) from BatDaten where Bat_BstId = ?", {bstId}).toInt(), 0);
}

// ---- search ------------------------------------------------------------------------------

class TestBstSuchDlg : public QObject
{
    Q_OBJECT
private slots:
    void search_data();
    void search();
};

// A part of the number is enough. One hit closes the dialog, several hits give message 61 with
// their count, and none gives message 60 with the text searched for. The last row holds a quote
// and an "or" condition that would match orders if it became part of the SQL statement; it has to
// be searched for as plain text.
void TestBstSuchDlg::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("message");
    QTest::newRow("one") << "1210-02" << true << "";
    QTest::newRow("several") << "Vexa-2026" << false << MessArtText(61, "2", "Vexa-2026");
    QTest::newRow("none") << "XYZ" << false << MessArtText(60, "XYZ");
    QTest::newRow("quote is text") << "1210-02' or '1'='1" << false << MessArtText(60, "1210-02' or '1'='1");
}

void TestBstSuchDlg::search()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(QString, message);
    Fixture f;
    f.order(0, "Vexa-20261210-01");
    const int gesucht = f.order(1, "Vexa-20261210-02");
    MessageRecorder messages;
    TBstSuchDlg dlg(f.db());
    dlg.show();
    dlg.Edit1->setText(text);
    dlg.BtnSuchen->click();
    // Despite its name, BstNummer receives the order's id, and it stays 0 without a single hit.
    QCOMPARE(dlg.BstNummer, found ? gesucht : 0);
    // Rejected is also the result of a dialog that nobody has closed yet, which is the case after
    // a search without a single hit.
    QCOMPARE(dlg.result(), found ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

// ---- the window --------------------------------------------------------------------------

class TestBstFDatDlg : public QObject
{
    Q_OBJECT
private slots:
    // Gives each window test a fixed day, a profile folder of its own and known user settings. The
    // day matters for dates typed without a year, the folder for the greeting file.
    void init()
    {
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 12), QTime(8, 0)));
        m_root = std::make_unique<QTemporaryDir>();
        PfadDB = m_root->path();
        QDir(PfadDB).mkdir("Profiles");
        // Becomes the beginning of the greeting file's name, "4711BstGruss.Ini", which one of the
        // tests blocks on purpose.
        AktPerNr = QStringLiteral("4711");
        MenTab[20].MenRw = true;
        // With automatic saving off, leaving a changed order asks first; unitChangeIsSaved expects
        // that question.
        AutoSichern = false;
    }
    void cleanup()
    {
        PfadDB.clear();
        AktPerNr.clear();
        m_root.reset();
        m_clock.reset();
    }
    void emptyTable();
    void autoSaveItem();
    void treeByStatusAndSupplier();
    void selectingShowsTheOrder();
    void lockedOrderShowsTheCopy();
    void statusCommandsMoveTheNode();
    void doneFromTheWindow();
    void greetingFileErrorIsReportedAndSaveGoesOn();
    void longOrderNumberKeepsTheColumns();
    void unitChangeIsSaved();
    void deliveredOrderLinesAreNotEdited();
    void orderFromAnotherWindowIsMerged();
    void orderIsReadAnewWhenSelected();
    void orderDateAsTyped_data();
    void orderDateAsTyped();

private:
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_root;
};

// The four status nodes are there even without any orders, and a hint takes the place of the
// order's fields until one is selected.
void TestBstFDatDlg::emptyTable()
{
    Fixture f;
    auto w = openModuleWindow<TBstFDatDlg>(20);
    QTreeWidgetItem *root = w->TV1->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Bestellungen"));
    QCOMPARE(root->childCount(), 4);
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << root->child(i)->text(0);
    QCOMPARE(texts, (QStringList{"Offen", "Bestellt", "Teilerledigt", "Erledigt"}));
    QVERIFY(w->LAuswahl->isVisible());
    QCOMPARE(w->LAuswahl->text(), QStringLiteral("Wählen Sie eine Bestellung aus"));
    QVERIFY(!w->POrder->isVisible());
}

void TestBstFDatDlg::autoSaveItem()
{
    Fixture f;
    auto w = openModuleWindow<TBstFDatDlg>(20);
    auto *item = w->findChild<QAction *>(QStringLiteral("MnuAutoSichern"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("automatisch sichern"));
}

// The tree has the levels status, supplier and order. Two orders of one supplier share a supplier
// node, and the higher order number comes first.
void TestBstFDatDlg::treeByStatusAndSupplier()
{
    Fixture f;
    const int andere = insertRow(f.db(), "KonDaten", {"Kon_Firma"}, {"Andere GmbH"});
    f.db().exec("insert into LfbDaten (Lfb_Id, Lfb_KonId, Lfb_Status) values (?, ?, ?)", {1, andere, 1});
    f.order(0, "Vexa-20261210-01");
    f.order(0, "Vexa-20261210-02");
    const int b = f.order(1, "Vexa-20261209-01");
    // The helper always books an order to the fixture's supplier, so this one is moved to the
    // other supplier afterwards.
    f.db().exec("update BstDaten set Bst_KonId = ? where Bst_Id = ?", {andere, b});
    // An order whose supplier is gone is not listed.
    insertRow(f.db(), "BstDaten", {"Bst_KonId", "Bst_Nummer", "Bst_Status"}, {99999, "Waise", 0});
    auto w = openModuleWindow<TBstFDatDlg>(20);
    QTreeWidgetItem *offen = w->statusKnoten(0);
    // A single supplier node for the two orders also shows that the order without a supplier did
    // not get one.
    QCOMPARE(offen->childCount(), 1);
    QCOMPARE(offen->child(0)->text(0), QStringLiteral("Muster AG"));
    // 5 is the picture for a supplier without an evaluation; the other one has status 1 and gets 7
    // below.
    QCOMPARE(offen->child(0)->data(0, TBstFDatDlg::KindRole).toInt(), 5);
    QCOMPARE(offen->child(0)->child(0)->text(0), QStringLiteral("Vexa-20261210-02 vom 10.12.2026"));
    QCOMPARE(w->statusKnoten(1)->child(0)->data(0, TBstFDatDlg::KindRole).toInt(), 7);
}

void TestBstFDatDlg::selectingShowsTheOrder()
{
    Fixture f;
    const int kopId = f.person({"Eva Beck", "Einkauf", "071 200", "", ""});
    const int bstId = f.order(0, "Vexa-20261210-01", kopId);
    f.line(bstId, -1, 2.5, 0, "Dichtung\rNBR");
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    QVERIFY(w->POrder->isVisible());
    QCOMPARE(w->TitelRechts->text(), QStringLiteral("Bestellung Muster AG"));
    QCOMPARE(w->ENummer->text(), QStringLiteral("Vexa-20261210-01"));
    // At status 0 the partner text is read live from the contact person, in contrast to the frozen
    // copy in the next test.
    QCOMPARE(w->EPartner->text(), f.kon->MitarbeiterText(kopId).text);
    QCOMPARE(w->Sg1->rowCount(), 1);
    QCOMPARE(w->Sg1->text(0, TBstFDatDlg::ColBestellt), FmtSettings.toString(2.5, 'f', 2));
    // Name and technical name on lines of their own, as the letter prints them.
    QCOMPARE(w->Sg1->text(0, TBstFDatDlg::ColBezeichnung), QStringLiteral("Dichtung\nNBR"));
    QVERIFY(w->BtnPartner->isEnabled());
    QVERIFY(!w->ENummer->isReadOnly());
}

void TestBstFDatDlg::lockedOrderShowsTheCopy()
{
    Fixture f;
    const int bstId = f.order(1);
    // The order has no contact person, so this text can only come from the copy in the order. The
    // missing fields leave no gaps in it.
    f.db().exec("update BstDaten set Bst_FiName = ?, Bst_FiTel = ? where Bst_Id = ?", {"Eva", "071", bstId});
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    QCOMPARE(w->EPartner->text(), QStringLiteral("Eva, Tel. 071"));
    QVERIFY(!w->BtnPartner->isEnabled());
    QVERIFY(w->ENummer->isReadOnly());
}

void TestBstFDatDlg::statusCommandsMoveTheNode()
{
    Fixture f;
    const int bstId = f.order(0);
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    QVERIFY(w->PmBestellt->isEnabled());
    w->BstGedrucktClick();
    QCOMPARE(f.status(bstId), 1);
    // The first parent is the supplier's node, the second the status node.
    QCOMPARE(w->bestellKnoten(bstId)->parent()->parent(), w->statusKnoten(1));
    // The supplier's node has gone from "Offen" along with its last order.
    QCOMPARE(w->statusKnoten(0)->childCount(), 0);
    QCOMPARE(w->TV1->currentItem(), w->bestellKnoten(bstId));
    // Without a contact person the copy takes the general department, which shows that the
    // window's command fills the copy too.
    QCOMPARE(f.db().value("select Bst_FiAbteilung from BstDaten where Bst_Id = ?", {bstId}).toString(),
             QStringLiteral("Abteilung Verkauf"));
    w->BstOffenClick();
    QCOMPARE(f.status(bstId), 0);
    QCOMPARE(f.db().value("select Bst_FiAbteilung from BstDaten where Bst_Id = ?", {bstId}).toString(), QString());
}

// The article has a single location, so the rest of 4 is booked without a spread dialog, and the
// command runs through without a registered answer.
void TestBstFDatDlg::doneFromTheWindow()
{
    Fixture f;
    const int a = f.article("Filter");
    const QList<int> las = f.stock(a, {"Regal A"});
    const int bstId = f.order(1);
    f.line(bstId, a, 4);
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    w->BstErledigtClick();
    QCOMPARE(f.status(bstId), 3);
    QCOMPARE(f.bestand(las[0]), 4.0);
    QCOMPARE(w->bestellKnoten(bstId)->parent()->parent(), w->statusKnoten(3));
    // The grid must show the delivered quantity straight after the booking, without a new
    // selection.
    QCOMPARE(w->Sg1->text(0, TBstFDatDlg::ColGeliefert), FmtSettings.toString(4.0, 'f', 2));
}

void TestBstFDatDlg::greetingFileErrorIsReportedAndSaveGoesOn()
{
    Fixture f;
    const int bstId = f.order(0);
    // A folder where the file should be: it cannot be written.
    QDir(PfadDB + "/Profiles").mkdir("4711BstGruss.Ini");
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    w->MInfo->setPlainText(QStringLiteral("Mit freundlichen Grüssen"));
    MessageRecorder messages; // Yes to the greeting question
    QVERIFY(w->speichern(false));
    // First comes the question whether to keep the text as the greeting, then the error from
    // writing the file. The order is saved nevertheless.
    QCOMPARE(messages.texts().size(), 2);
    QCOMPARE(messages.texts()[0], MessArtText(62));
    QVERIFY(messages.texts()[1].contains(QStringLiteral("Grusstext konnte nicht")));
    QCOMPARE(f.db().value("select Bst_Info from BstDaten where Bst_Id = ?", {bstId}).toString(),
             QStringLiteral("Mit freundlichen Grüssen"));
}

// "Bestelldatum:" as German users type it: read whole when the window saves, stored in the
// century around today, and shown in the field and the tree as the program writes dates; a
// text that is no date is refused at the field and nothing is stored.
void TestBstFDatDlg::orderDateAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::newRow("four-digit year") << "08.12.2026" << QDate(2026, 12, 8);
    QTest::newRow("two-digit year") << "08.12.26" << QDate(2026, 12, 8);
    QTest::newRow("short") << "8.12.26" << QDate(2026, 12, 8);
    // The missing year is taken from the fixed clock, which stands in 2026.
    QTest::newRow("this year") << "8.12." << QDate(2026, 12, 8);
    // The order's original date is the expected one here, meaning that nothing was stored.
    QTest::newRow("no date") << "8.12.202" << QDate(2026, 12, 10);
}

void TestBstFDatDlg::orderDateAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    Fixture f;
    const int bstId = f.order(0, "Vexa-20261210-01");
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    QCOMPARE(w->EDatum->text(), QStringLiteral("10.12.2026"));
    MessageRecorder messages;
    w->EDatum->setFocus();
    w->EDatum->selectAll();
    // The text is typed and the field is not left, so saving itself has to read the date.
    QTest::keyClicks(w->EDatum, typed);
    const bool saved = w->Speichern();
    // A stored date other than the original marks the row as a valid one. A new row must therefore
    // not use 10.12.2026 as its valid date.
    const bool date = stored != QDate(2026, 12, 10);
    QCOMPARE(saved, date);
    QCOMPARE(messages.texts(), date ? QStringList() : QStringList{MessWatText(50, typed)});
    QCOMPARE(f.db().value("select Bst_Datum from BstDaten where Bst_Id = ?", {bstId}).toDate(), stored);
    // A valid date is rewritten with two-digit day and month and a four-digit year, while a
    // refused text stays for the user to correct.
    QCOMPARE(w->EDatum->text(), date ? QStringLiteral("08.12.2026") : typed);
}

// A line with a long order number leaves the lines their division of the width: the names
// keep half of what the number columns leave.
void TestBstFDatDlg::longOrderNumberKeepsTheColumns()
{
    Fixture f;
    const int bstId = f.order(0);
    const int batId = f.line(bstId, -1, 1);
    f.db().exec("update BatDaten set Bat_ArtBstNummer = ? where Bat_Id = ?",
                {QStringLiteral("SPZ-1250-LW-UMMANTELT-OELBESTAENDIG-ANTISTATISCH-7753"), batId});
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Gives the window time to settle its layout, since the column widths depend on the final
    // width of the grid.
    QTest::qWait(50);
    // At a width of 820 this leaves 820 - 220 = 600, so the names get 300. In a narrow grid the
    // rest does not fall below 100, which keeps 50 for the names.
    const int rest = qMax(100, w->Sg1->viewport()->width() - 220);
    QCOMPARE(w->Sg1->columnWidth(TBstFDatDlg::ColBezeichnung), rest / 2);
}

void TestBstFDatDlg::unitChangeIsSaved()
{
    Fixture f;
    const int bstId = f.order(0);
    const int batId = f.line(bstId, -1, 1);
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    QVERIFY(w->Sg1->model()->setData(w->Sg1->model()->index(0, TBstFDatDlg::ColEinheit), "Karton"));
    QVERIFY(w->linesChanged());
    MessageRecorder messages;
    // The answer must be set before the selection changes, because the question comes up during
    // that call.
    messages.answerWith(MsgButton::Yes);
    // Selecting a status node leaves the order, which is what brings up the question about unsaved
    // changes.
    w->selectNode(w->statusKnoten(0));
    QCOMPARE(messages.texts(), QStringList{MessAlgText(10)});
    QCOMPARE(f.db().value("select Bat_ArtEinheit from BatDaten where Bat_Id = ?", {batId}).toString(),
             QStringLiteral("Karton"));
}

void TestBstFDatDlg::deliveredOrderLinesAreNotEdited()
{
    Fixture f;
    const int bstId = f.order(3);
    f.line(bstId, -1, 1, 1);
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    QVERIFY(!w->PmErledigt->isEnabled());
    MessageRecorder messages;
    // An order at status 3 answers the double click with message 42 instead of opening the line
    // for editing.
    w->Sg1DblClick();
    QCOMPARE(messages.texts(), QStringList{MessArtText(42)});
}

void TestBstFDatDlg::orderFromAnotherWindowIsMerged()
{
    Fixture f;
    const int bstId = f.order(1);
    auto w = openModuleWindow<TBstFDatDlg>(20);
    w->selectNode(w->bestellKnoten(bstId));
    // The order in the window is already at status 1, so the article goes into another order,
    // which is expected under status 0.
    const OrderResult r = f.art->ArtBestellen(f.konId, f.article("Filter"), 1);
    // Stands in for what another window does after it has changed orders. FormActivate reads the
    // flag, brings the tree up to date and resets it.
    BstGeaendert = true;
    w->FormActivate();
    QVERIFY(!BstGeaendert);
    QVERIFY(w->bestellKnoten(r.bstId));
    QCOMPARE(w->bestellKnoten(r.bstId)->parent()->parent(), w->statusKnoten(0));
    // Merging the new order must not take away the user's selection.
    QCOMPARE(w->TV1->currentItem(), w->bestellKnoten(bstId));
}

void TestBstFDatDlg::orderIsReadAnewWhenSelected()
{
    Fixture f;
    const int bstId = f.order(0);
    // Loads the old row into the data set first, so the test would notice if the window showed it
    // from there.
    QVERIFY(f.art->locateOrder(bstId));
    auto w = openModuleWindow<TBstFDatDlg>(20);
    // Another workstation marks the order ordered after this one loaded it.
    f.testDb.connect()->exec("update BstDaten set Bst_Nummer = ?, Bst_Status = ? where Bst_Id = ?",
                             {"Vexa-20261210-09", 1, bstId});
    // The node still comes from the old state and is found by the order's id; selecting it has to
    // fetch the new number and status.
    w->selectNode(w->bestellKnoten(bstId));
    QCOMPARE(w->ENummer->text(), QStringLiteral("Vexa-20261210-09"));
    // The field is locked because of the status 1 set elsewhere, so the changed status takes
    // effect as well as the new number.
    QVERIFY(w->ENummer->isReadOnly());
    QVERIFY(w->PmOffen->isEnabled());
}

// A test class runs only if it is named here. The moc output is included below because classes
// with Q_OBJECT are defined in this source file itself.
VEXA_TEST_MAIN(TestOrderRules, TestOrderCompletion, TestOrderItems, TestItemDialogs, TestBstSuchDlg, TestBstFDatDlg)
#include "tst_orders.moc"
