/*
 * Checks how order costs and purchase prices are charged to cost centres, from the rules for a
 * single order up to the printed page and the window. Test sites extend one another: KstSite puts
 * a priced pump into a centre, and KeptSite adds orders and items around day and year borders. The
 * tests change the database through a site, read lines back through KstBelastung, and compare them
 * as strings joined with '|'. For the sums kept in KskDaten, the same figures are also computed
 * directly from orders and items, so the two ways must agree after a change, a fold or a
 * concurrent write. The window tests must wait for background reads before they look at the table.
 */
#include "KeptSumTables.h"
#include "KostenRegeln.h"
#include "KstBelastung.h"
#include "KstDrucken.h"
#include "KstUbDialog.h"
#include "ListGrid.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "OtherWorkstation.h"
#include "PageRenderer.h"
#include "PrintForms.h"
#include "PrinterKstDialog.h"
#include "SaveDialog.h"
#include "StatSite.h"
#include "TestMain.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace KostenRegeln;
using Art = KstZeile::Art;

// The pump of the statistics site in cost centre 4711 "Haustechnik", commissioned within 2025.
struct KstSite : StatSite
{
    KstSite() : StatSite(am(2026, 3, 10))
    {
        // The ids returned here are what the tests use for a centre; the numbers 4711 and 4800
        // only show up in captions and line names.
        haustechnik = insertRow(db(), "KstDaten", {"Kst_Nummer", "Kst_Name"}, {"4711", "Haustechnik"});
        produktion = insertRow(db(), "KstDaten", {"Kst_Nummer", "Kst_Name"}, {"4800", "Produktion"});
        // The price of 12000 with a date in May 2025 makes the pump a new purchase of that year.
        // Expected values for 2025 therefore contain 12000 even in tests that create no purchase
        // of their own.
        db().exec("update AgrDaten set Agr_Bezeichnung = 'Pumpe P1', Agr_KstId = ?, Agr_IbsDatum = ?, Agr_Preis = 12000 "
                  "where Agr_Id = ?",
                  {haustechnik, am(2025, 5, 15), pumpe});
    }
    // The centre is a QVariant so that a test can pass null, 0 or the id of a deleted centre.
    // Without `ibs` and `preis` both columns are stored as null, and an item without a price never
    // becomes a new purchase.
    int item(const QString &name, const QString &msr, const QVariant &kstId, const QVariant &ibs = {},
             const QVariant &preis = {})
    {
        return insertRow(db(), "AgrDaten",
                         {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_KstId", "Agr_IbsDatum", "Agr_Preis"},
                         {1, name, msr, kstId, ibs, preis});
    }
    // Books an order with status 4, the status whose costs count. The amounts come in the order
    // spare parts, other, external, internal, and the stored total is their sum, so 100, 20, 300,
    // 250 stores 670. Tests that need a total contradicting its parts call order() directly.
    int done(int agr, const QDateTime &ist, double ers, double son, double ext, double intern,
             const QString &referenz = QStringLiteral("2025-0001"), const QString &text = QStringLiteral("Auftrag"),
             int herkunft = 1)
    {
        const int id = order({.agr = agr, .status = 4, .herkunft = herkunft, .ist = ist, .intKosten = intern,
                              .extKosten = ext, .sonKosten = son, .ersKosten = ers,
                              .totKosten = ers + son + ext + intern, .text = text});
        // The reference is written in a second step with the id that order() returned; the detail
        // prints it behind "WAT" or "STO".
        db().exec("update WalDaten set Wal_Referenz = ? where Wal_Id = ?", {referenz, id});
        return id;
    }
    // Builds a new KstBelastung on each call, so a test that changes the database between two
    // calls does not depend on what an earlier object has read.
    KstBelastung daten() { return KstBelastung(db()); }
    int haustechnik = 0, produktion = 0;
};

// Both ends are days that count in full. Tests that look at order costs alone copy this and switch
// `neu` off.
const KstAuswahl jahr2025{.von = QDate(2025, 1, 1), .bis = QDate(2025, 12, 31), .neu = true, .ohneIbs = true};

// "name|number|new|material|services|internal|total|mark" of each line with values.
QString beschreibe(const KstZeile &z)
{
    // A line without values yields empty fields instead of "0.00". This lets a comparison tell a
    // title or spacer line from a line whose amounts are really zero.
    const auto zahl = [&](double v) { return z.werte ? QString::number(v, 'f', 2) : QString(); };
    return QStringList{z.name, z.nummer, zahl(z.neu), zahl(z.betraege.material), zahl(z.betraege.dienstleistungen),
                       zahl(z.betraege.intern), zahl(z.total), z.marke()}
        .join('|');
}

QStringList beschreibe(const QList<KstZeile> &zeilen)
{
    QStringList s;
    for (const KstZeile &z : zeilen)
        s << beschreibe(z);
    return s;
}

// Returns the first line with exactly this name, including the leading blank that the centre lines
// of the summary carry. When no line matches, the result is a default-constructed KstZeile.
KstZeile zeileNamens(const QList<KstZeile> &zeilen, const QString &name)
{
    for (const KstZeile &z : zeilen)
        if (z.name == name)
            return z;
    return {};
}

} // namespace

class TestKostenRegeln : public QObject
{
    Q_OBJECT
private slots:
    // Ids are looked up among the existing centres 5 and 7. Null, 0 and the absent 99 must all end
    // up as the same `Unbekannt`, because the summary has just one line for them.
    void kostenstelleVon_data()
    {
        QTest::addColumn<QVariant>("agrKstId");
        QTest::addColumn<int>("expected");
        QTest::newRow("existing centre") << QVariant(5) << 5;
        QTest::newRow("null") << QVariant() << Unbekannt;
        QTest::newRow("zero") << QVariant(0) << Unbekannt;
        QTest::newRow("deleted centre") << QVariant(99) << Unbekannt;
    }
    void kostenstelleVon()
    {
        QFETCH(QVariant, agrKstId);
        QFETCH(int, expected);
        QCOMPARE(KostenstelleVon(agrKstId, {5, 7}), expected);
    }

    void betraege_data()
    {
        // In the first row material is 100 + 20 = 120, et() is 120 + 300 = 420 with the external
        // costs, dl() is the internal 250, and summe() is 670.
        QTest::addColumn<QVariantList>("spalten"); // spare parts, other, external, internal, stored total
        QTest::addColumn<double>("material");
        QTest::addColumn<double>("summe");
        QTest::addColumn<double>("et");
        QTest::addColumn<double>("dl");
        QTest::addColumn<bool>("kosten");
        QTest::newRow("all kinds") << QVariantList{100, 20, 300, 250, 670} << 120.0 << 670.0 << 420.0 << 250.0 << true;
        // The stored total is 0 although external costs exist. The sum must come from the parts,
        // giving 50, and the order still counts as having costs.
        QTest::newRow("total 0, external 50") << QVariantList{0, 0, 50, 0, 0} << 0.0 << 50.0 << 50.0 << 0.0 << true;
        QTest::newRow("total null, other 10") << QVariantList{{}, 10, {}, {}, {}} << 10.0 << 10.0 << 10.0 << 0.0 << true;
        // Null columns and zero columns must behave alike: both give zero amounts and `kosten`
        // false.
        QTest::newRow("all empty") << QVariantList{{}, {}, {}, {}, {}} << 0.0 << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("all zero") << QVariantList{0, 0, 0, 0, 0} << 0.0 << 0.0 << 0.0 << 0.0 << false;
    }
    void betraege()
    {
        QFETCH(QVariantList, spalten);
        QFETCH(double, material);
        QFETCH(double, summe);
        QFETCH(double, et);
        QFETCH(double, dl);
        QFETCH(bool, kosten);
        // The positions in `spalten` follow the parameter order: spare parts, other, external,
        // internal, stored total.
        const AuftragsBetraege b = BetraegeDesAuftrags(spalten[0], spalten[1], spalten[2], spalten[3], spalten[4]);
        QCOMPARE(b.material, material);
        QCOMPARE(b.summe(), summe);
        QCOMPARE(b.et(), et);
        QCOMPARE(b.dl(), dl);
        QCOMPARE(b.kosten, kosten);
    }

    // Execution and commissioning dates carry a time of day: the last day of a range counts
    // whatever the hour, the next day's midnight does not.
    void rangeEnds_data()
    {
        // The moments lie right at the borders of 2025: 01.01.2025 00:00 and 31.12.2025 23:30 are
        // inside, 31.12.2024 23:59 and 01.01.2026 00:00 are outside.
        QTest::addColumn<QDateTime>("ist");
        QTest::addColumn<bool>("counts");
        QTest::newRow("first day midnight") << am(2025, 1, 1, 0) << true;
        QTest::newRow("last day evening") << am(2025, 12, 31, 23, 30) << true;
        QTest::newRow("next day midnight") << am(2026, 1, 1, 0) << false;
        QTest::newRow("day before") << am(2024, 12, 31, 23, 59) << false;
    }
    // Uses the same moment as commissioning date of the pump and as execution date of its order,
    // so purchases and order costs are held to the same borders, in the summary as well as in the
    // detail.
    void rangeEnds()
    {
        QFETCH(QDateTime, ist);
        QFETCH(bool, counts);
        KstSite site;
        site.db().exec("update AgrDaten set Agr_IbsDatum = ? where Agr_Id = ?", {ist, site.pumpe});
        site.done(site.pumpe, ist, 10, 0, 0, 0);
        const QList<KstZeile> zeilen = site.daten().Uebersicht(jahr2025);
        const KstZeile ht = zeileNamens(zeilen, " 4711 / Haustechnik");
        QCOMPARE(ht.betraege.material, counts ? 10.0 : 0.0);
        QCOMPARE(ht.neu, counts ? 12000.0 : 0.0);
        const QList<KstZeile> detail = site.daten().Detail(site.haustechnik, jahr2025);
        // Inside the range the detail total is the purchase price plus the order, 12000 + 10 =
        // 12010; outside it neither part remains.
        QCOMPARE(detail.last().total, counts ? 12010.0 : 0.0);
    }
};

class TestKstBelastung : public QObject
{
    Q_OBJECT
private slots:
    // The choice list starts with two fixed entries, -1 for all centres and 0 for the unknown one,
    // and the real centres follow with their database ids. The window tests rely on these
    // positions when they select index 1 or 2.
    void choicesAndCaptions()
    {
        KstSite site;
        QList<KstWahl> wahl = site.daten().Kostenstellen();
        QCOMPARE(wahl.size(), 4);
        QCOMPARE(wahl[0].text, QStringLiteral("alle Kostenstellen"));
        QCOMPARE(wahl[0].id, -1);
        QCOMPARE(wahl[1].text, QStringLiteral("* unbekannte Kostenstelle"));
        QCOMPARE(wahl[1].id, 0);
        QCOMPARE(wahl[2].text, QStringLiteral("4711 / Haustechnik"));
        QCOMPARE(wahl[2].id, site.haustechnik);
        QCOMPARE(KstBelastung::TitelUebersicht(jahr2025.von, jahr2025.bis),
                 QStringLiteral("IST-Belastungen pro Kostenstelle vom 01.01.2025 bis 31.12.2025 (Alle Kostenstellen)"));
        QCOMPARE(KstBelastung::TitelDetail(jahr2025.von, jahr2025.bis, wahl[2].text),
                 QStringLiteral("IST-Belastungen vom 01.01.2025 bis 31.12.2025 Kostenstelle : 4711 / Haustechnik"));
    }

    // The line of a centre, its detail total and the grand total give the same amounts; the
    // summary's material holds spare parts and other costs, as the detail does.
    void summaryAndDetailReconcile_data()
    {
        // `linie` is the complete summary line as beschreibe() writes it, so a shift between
        // columns shows as well as a wrong amount.
        QTest::addColumn<bool>("neu");
        QTest::addColumn<QString>("linie");
        // The total includes the purchase: 12000 + 120 + 300 + 250 = 12670.
        QTest::newRow("new purchases shown") << true
                                             << " 4711 / Haustechnik||12000.00|120.00|300.00|250.00|12670.00|S+";
        // Switching purchases off takes them out of the total only, leaving 120 + 300 + 250 = 670.
        // The summary still fills the purchase column with 12000, which the window then hides.
        QTest::newRow("without new purchases") << false
                                               << " 4711 / Haustechnik||12000.00|120.00|300.00|250.00|670.00|S+";
    }
    void summaryAndDetailReconcile()
    {
        QFETCH(bool, neu);
        QFETCH(QString, linie);
        KstSite site;
        // Gives the pump a fixed MSR number, since the detail lines compared below contain it.
        site.db().exec("update AgrDaten set Agr_BenAdr = 'MSR-P1' where Agr_Id = ?", {site.pumpe});
        site.done(site.pumpe, am(2025, 8, 1), 100, 20, 300, 250, "2025-0042", "Filter wechseln");
        KstAuswahl a = jahr2025;
        a.neu = neu;
        const QList<KstZeile> uebersicht = site.daten().Uebersicht(a);
        QCOMPARE(beschreibe(uebersicht.at(0)), linie);
        // Only one centre has costs, so the grand total must repeat its amounts. section('|', 3)
        // cuts off name, number and new purchases, which leaves the fields from material on; the
        // mark differs, S++ for the grand total instead of S+.
        QCOMPARE(beschreibe(uebersicht.last()).section('|', 3), QString(linie).section('|', 3).replace("S+", "S++"));

        const QList<KstZeile> detail = site.daten().Detail(site.haustechnik, a);
        // The expected detail is built line by line: the item's title without values, its first
        // use if purchases are shown, the order, a spacer and the total.
        QStringList erwartet{"Pumpe P1|MSR-P1||||||S+"};
        if (neu)
            erwartet << "  Ersteinsatz des Aggregates |  IBS 15.05.2025|12000.00|0.00|0.00|0.00|12000.00|";
        // With purchases off, the detail drops the first-use line and its total shows 0.00 as
        // purchases, unlike the summary line, which keeps 12000 in that column. The totals of both
        // still agree.
        erwartet << "  Filter wechseln|  WAT 2025-0042|0.00|120.00|300.00|250.00|670.00|S"
                 << "|||||||"
                 << (neu ? "SUMME KOSTENSTELLE :||12000.00|120.00|300.00|250.00|12670.00|S++"
                         : "SUMME KOSTENSTELLE :||0.00|120.00|300.00|250.00|670.00|S++");
        QCOMPARE(beschreibe(detail), erwartet);
        QCOMPARE(detail.last().total, uebersicht.at(0).total);
    }

    // One rule for new purchases in the summary and the detail: an item with a purchase
    // price of 0 or below (a credit booked as a negative price) counts in neither.
    void newPurchasesByOneRule_data()
    {
        // None of these prices is above 0, so the added item must leave the 12000 of the pump
        // unchanged.
        QTest::addColumn<QVariant>("preis");
        QTest::newRow("negative") << QVariant(-500.0);
        QTest::newRow("zero") << QVariant(0.0);
        QTest::newRow("none") << QVariant();
    }
    void newPurchasesByOneRule()
    {
        QFETCH(QVariant, preis);
        KstSite site;
        // The date lies inside 2025, so the price alone can keep this item out of the purchases.
        site.item("Gutschrift", "G-1", site.haustechnik, am(2025, 6, 1), preis);
        const QList<KstZeile> uebersicht = site.daten().Uebersicht(jahr2025);
        const QList<KstZeile> detail = site.daten().Detail(site.haustechnik, jahr2025);
        QCOMPARE(uebersicht.at(0).neu, 12000.0);
        // Comparing the two readings with each other catches a rule changed in only one of them;
        // with -500 counted on one side, that side would show 11500.
        QCOMPARE(detail.last().neu, uebersicht.at(0).neu);
        QCOMPARE(detail.last().total, uebersicht.at(0).total);
        QCOMPARE(uebersicht.last().neu, 12000.0);
    }

    // Each centre gets a title line and a spacer, also when it has no costs. The unknown centre
    // comes after the real ones, so with two centres it stands at index 4, and the grand total
    // closes the list.
    void summaryLayout()
    {
        KstSite site;
        const QList<KstZeile> zeilen = site.daten().Uebersicht(jahr2025);
        QList<Art> arten;
        for (const KstZeile &z : zeilen)
            arten << z.art;
        QCOMPARE(arten, (QList<Art>{Art::Kopf, Art::Leer, Art::Kopf, Art::Leer, Art::Kopf, Art::Leer, Art::Summe}));
        QCOMPARE(zeilen.at(4).name, QStringLiteral(" Kostenstelle Unbekannt"));
        QCOMPARE(zeilen.last().name, QStringLiteral("SUMME ALLER KOSTENSTELLEN"));
    }

    // Null, 0 and a centre that no longer exists are all "unknown": in its line, in the grand
    // total and in the detail of unknown; the deleted centre's own detail stays empty.
    void unknownCentre()
    {
        KstSite site;
        // This centre is created only to obtain an id that the item below refers to; it is deleted
        // after the orders are booked, leaving the item with a reference to no centre.
        const int weg = insertRow(site.db(), "KstDaten", {"Kst_Nummer", "Kst_Name"}, {"9999", "Alt"});
        const int ohne = site.item("Ohne", "X-1", {});
        const int null = site.item("Null", "X-2", 0);
        const int alt = site.item("Alt", "X-3", weg);
        // The amounts 1, 10 and 100 make each item visible as its own digit: the expected 111
        // would read 101 if the order of the item with centre 0 were lost.
        site.done(ohne, am(2025, 3, 1), 1, 0, 0, 0, "2025-0001");
        site.done(null, am(2025, 3, 1), 0, 0, 10, 0, "2025-0002");
        site.done(alt, am(2025, 3, 1), 0, 0, 0, 100, "2025-0003");
        site.done(site.pumpe, am(2025, 3, 1), 1000, 0, 0, 0, "2025-0004");
        site.db().exec("delete from KstDaten where Kst_Id = ?", {weg});

        const QList<KstZeile> zeilen = site.daten().Uebersicht(jahr2025);
        const KstZeile unbekannt = zeileNamens(zeilen, " Kostenstelle Unbekannt");
        QCOMPARE(unbekannt.total, 111.0);
        // Purchase price of the pump, its own order, and the three orders of unknown centres:
        // 12000 + 1000 + 111 = 13111.
        QCOMPARE(zeilen.last().total, 12000.0 + 1000 + 111);

        QStringList namen;
        // Only title lines are collected, so the list shows which items appear and in which order;
        // the pump must not be among them because its centre exists.
        for (const KstZeile &z : site.daten().Detail(Unbekannt, jahr2025))
            if (z.art == Art::Kopf)
                namen << z.name;
        QCOMPARE(namen, (QStringList{"Ohne", "Null", "Alt"}));
        QCOMPARE(site.daten().Detail(Unbekannt, jahr2025).last().total, 111.0);

        // Asking for the deleted id must not fall back to the unknown items. Just two lines
        // remain, and the last is a total of 0.
        const QList<KstZeile> geloescht = site.daten().Detail(weg, jahr2025);
        QCOMPARE(geloescht.size(), 2);
        QCOMPARE(geloescht.last().total, 0.0);
    }

    // An order is left out of the detail only when none of its cost columns holds an amount.
    void detailKeepsOrdersWithAmounts()
    {
        KstSite site;
        // The stored total contradicts the parts on purpose: the order has to be kept because of
        // its external 50.
        site.order({.agr = site.pumpe, .status = 4, .ist = am(2025, 2, 1), .extKosten = 50, .totKosten = 0,
                    .text = QStringLiteral("Extern")});
        site.order({.agr = site.pumpe, .status = 4, .ist = am(2025, 2, 1), .extKosten = 0, .totKosten = 0,
                    .text = QStringLiteral("Leer")});
        // Has an amount but status 3 instead of 4, so it is not done and must appear in neither
        // reading.
        site.order({.agr = site.pumpe, .status = 3, .ist = am(2025, 2, 1), .extKosten = 70,
                    .text = QStringLiteral("Offen")});
        KstAuswahl a = jahr2025;
        // Without purchases the totals compared at the end consist of order costs only.
        a.neu = false;
        const QList<KstZeile> detail = site.daten().Detail(site.haustechnik, a);
        QStringList auftraege;
        for (const KstZeile &z : detail)
            if (z.art == Art::Auftrag)
                auftraege << z.name;
        QCOMPARE(auftraege, QStringList{"  Extern"});
        QCOMPARE(detail.last().total, zeileNamens(site.daten().Uebersicht(a), " 4711 / Haustechnik").total);
    }

    // Two items of the same MSR number and name each get one header over their own orders;
    // a fault reads "STO"; an item bought without orders follows all order groups.
    void detailGroups()
    {
        // The two items share name and number and differ only in their id. The orders are booked
        // alternately, first item, second item, first item, so grouping by the visible text or by
        // booking order would mix them.
        KstSite site;
        const int a1 = site.item("Lüfter", "L-1", site.haustechnik);
        const int a2 = site.item("Lüfter", "L-1", site.haustechnik);
        // A-0 would sort before L-1, but this item has a purchase and no order, so it must come
        // after the groups with orders.
        site.item("Neu", "A-0", site.haustechnik, am(2025, 4, 1), 500);
        site.done(a1, am(2025, 1, 5), 1, 0, 0, 0, "2025-0001");
        site.done(a2, am(2025, 1, 5), 2, 0, 0, 0, "2025-0002");
        // Origin 11 makes the detail print "STO" where the default origin 1 prints "WAT".
        site.done(a1, am(2025, 1, 5), 3, 0, 0, 0, "2025-0003", "Störung", 11);
        QStringList s;
        for (const KstZeile &z : site.daten().Detail(site.haustechnik, jahr2025))
            if (z.art != Art::Leer && z.art != Art::Summe)
                s << z.name + z.nummer;
        // The pump has no order here either, so it follows "Neu" among the items that have only a
        // first use, sorted by their numbers A-0 and PU-1.
        QCOMPARE(s, (QStringList{"LüfterL-1", "  Auftrag  WAT 2025-0001", "  Störung  STO 2025-0003", "LüfterL-1",
                                 "  Auftrag  WAT 2025-0002", "NeuA-0",
                                 "  Ersteinsatz des Aggregates   IBS 01.04.2025", "Pumpe P1PU-1",
                                 "  Ersteinsatz des Aggregates   IBS 15.05.2025"}));
    }

    // Items without commissioning date count as bought in every range while that is ticked,
    // in none when not; a from date after the to date holds no order costs.
    void withoutCommissioningDate_data()
    {
        // Ticked, the purchases are the pump's 12000 plus 800 for the undated item. In the
        // reversed range no date can match, so the pump drops out and only the undated 800 is
        // left, while the order costs fall to 0.
        QTest::addColumn<bool>("ohneIbs");
        QTest::addColumn<QDate>("von");
        QTest::addColumn<QDate>("bis");
        QTest::addColumn<double>("neu");
        QTest::addColumn<double>("material");
        QTest::addColumn<QString>("ersteinsatz");
        QTest::newRow("ticked") << true << QDate(2025, 1, 1) << QDate(2025, 12, 31) << 12800.0 << 5.0 << "  IBS unbekannt";
        QTest::newRow("unticked") << false << QDate(2025, 1, 1) << QDate(2025, 12, 31) << 12000.0 << 5.0 << "";
        QTest::newRow("reversed, ticked") << true << QDate(2025, 12, 31) << QDate(2025, 1, 1) << 800.0 << 0.0
                                          << "  IBS unbekannt";
        QTest::newRow("reversed, unticked") << false << QDate(2025, 12, 31) << QDate(2025, 1, 1) << 0.0 << 0.0 << "";
    }
    void withoutCommissioningDate()
    {
        QFETCH(bool, ohneIbs);
        QFETCH(QDate, von);
        QFETCH(QDate, bis);
        QFETCH(double, neu);
        QFETCH(double, material);
        QFETCH(QString, ersteinsatz);
        KstSite site;
        // Has a price but no commissioning date, so only the `ohneIbs` setting decides whether it
        // counts.
        const int alt = site.item("Alt", "Z-9", site.haustechnik, {}, 800);
        site.done(site.pumpe, am(2025, 6, 1), 5, 0, 0, 0);
        const KstAuswahl a{.von = von, .bis = bis, .neu = true, .ohneIbs = ohneIbs};
        const KstZeile ht = zeileNamens(site.daten().Uebersicht(a), " 4711 / Haustechnik");
        QCOMPARE(ht.neu, neu);
        QCOMPARE(ht.betraege.material, material);
        const QList<KstZeile> detail = site.daten().Detail(site.haustechnik, a);
        QCOMPARE(detail.last().neu, neu);
        QString gefunden;
        // The pump can have a first-use line too, so the search accepts only the line directly
        // below the title "Alt". Without such a line `gefunden` stays empty, which is what the
        // unticked rows expect.
        for (int i = 1; i < detail.size(); ++i)
            if (detail.at(i - 1).name == QStringLiteral("Alt") && detail.at(i).art == Art::Ersteinsatz)
                gefunden = detail.at(i).nummer;
        QCOMPARE(gefunden, ersteinsatz);
        Q_UNUSED(alt);
    }
};

namespace {

// The pump in Haustechnik and a store in Produktion with done orders around the turn of the
// years, the hall (no centre) with one, the store with an open one; the pump bought in 2025,
// the store on the last evening of 2024, an old item of Haustechnik without commissioning date.
struct KeptSite : KstSite
{
    KeptSite()
    {
        // Bought at 23:00 on 31.12.2024: outside the year 2025, but inside a range that starts on
        // that day.
        lager = item("Lager", "LA-1", produktion, am(2024, 12, 31, 23), 500);
        alt = item("Alt", "AL-1", haustechnik, {}, 800);
        o1 = done(pumpe, am(2025, 3, 1), 100, 20, 300, 250);
        // 23:30 on 1 March and, for the next order, 00:00 on 2 March lie half an hour apart but
        // belong to different days. A day taken wrongly from the time would move one of them.
        o2 = order({.agr = pumpe, .status = 4, .ist = am(2025, 3, 1, 23, 30), .ersKosten = 5});
        o3 = order({.agr = lager, .status = 4, .ist = am(2025, 3, 2, 0), .extKosten = 40});
        // The hall has no centre, so these internal 70 belong to the unknown centre. It is the
        // only order on 30.06.2025, which foldKeepsTheSums uses.
        o4 = order({.agr = halle, .status = 4, .ist = am(2025, 6, 30), .intKosten = 70});
        // Not done, so its 999 must be absent until a test gives the order status 4.
        o5 = order({.agr = lager, .status = 2, .extKosten = 999});
        // One minute before the new year, it must count in 2024 and not in 2025.
        o6 = order({.agr = pumpe, .status = 4, .ist = am(2024, 12, 31, 23, 59), .ersKosten = 1});
    }
    // Counts stored rows, not sums: one centre and day may have several rows until a fold brings
    // them together.
    int rows() { return db().value("select count(*) from KskDaten").toInt(); }
    int lager = 0, alt = 0, o1 = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0, o6 = 0;
};

// "centre: material|services|internal" per centre with an amount, as the done orders of the
// days from `von` to `bis` give them read one by one from the orders, the way the summary read
// them before the database kept their sums.
QStringList ausDenAuftraegen(Db &db, const QDate &von, const QDate &bis)
{
    // Keyed by centre id in a QMap, so the lines come out in ascending order and can be compared
    // directly with the sorted lines of ausDenSummen().
    QMap<int, AuftragsBetraege> jeStelle;
    // The join with AgrDaten drops orders whose item does not exist, while the left join keeps
    // items without an existing centre; their null id reads as 0, the unknown centre. The end is
    // given as midnight of the following day and excluded, so the last day counts up to its last
    // moment.
    for (const DbRow &r :
         db.rows("select kst.Kst_Id, sum(coalesce(w.Wal_FbErsKosten, ?) + coalesce(w.Wal_FbSonKosten, ?)),"
                 " sum(coalesce(w.Wal_FbExtKosten, ?)), sum(coalesce(w.Wal_FbIntKosten, ?)) from WalDaten w"
                 " join AgrDaten a on a.Agr_Id = w.Wal_AgrId left join KstDaten kst on kst.Kst_Id = a.Agr_KstId"
                 " where w.Wal_Status = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ? group by kst.Kst_Id",
                 {0.0, 0.0, 0.0, 0.0, 4, QDateTime(von, QTime(0, 0)), QDateTime(bis.addDays(1), QTime(0, 0))}))
        jeStelle[r.at(0).toInt()] += BetraegeDerSumme(r, 1);
    QStringList s;
    // Centres whose orders hold no amount are left out, as ausDenSummen() leaves out sums of
    // nothing.
    for (auto it = jeStelle.cbegin(); it != jeStelle.cend(); ++it)
        if (it->kosten)
            s << QStringLiteral("%1: %2|%3|%4")
                     .arg(it.key())
                     .arg(it->material, 0, 'f', 2)
                     .arg(it->dienstleistungen, 0, 'f', 2)
                     .arg(it->intern, 0, 'f', 2);
    return s;
}

// The same from the sums the database keeps, for each period between consecutive days.
QList<QStringList> ausDenSummen(Db &db, const QList<QDate> &grenzen)
{
    // n border days give n - 1 periods, each reaching from one border up to but not including the
    // next. {01.01.2025, 01.01.2026} is thus exactly the year 2025.
    QList<QStringList> zeitraeume;
    for (const QHash<int, AuftragsBetraege> &jeStelle : BetraegeJeKostenstelle(db, grenzen)) {
        // A QHash has no defined order, so the keys are sorted before the lines are written.
        QList<int> stellen = jeStelle.keys();
        std::sort(stellen.begin(), stellen.end());
        QStringList s;
        for (int k : stellen) {
            // Amounts are compared in whole cents because adding and taking back doubles can leave
            // a tiny remainder: 0.1 + 0.2 - 0.3 is not exactly 0, but times 100 it rounds to 0.
            const AuftragsBetraege &b = jeStelle[k];
            // Rows that sum to nothing are no amount: the orders of an order reopened.
            if (qRound64(b.material * 100) != 0 || qRound64(b.dienstleistungen * 100) != 0 || qRound64(b.intern * 100) != 0)
                s << QStringLiteral("%1: %2|%3|%4")
                         .arg(k)
                         .arg(b.material, 0, 'f', 2)
                         .arg(b.dienstleistungen, 0, 'f', 2)
                         .arg(b.intern, 0, 'f', 2);
        }
        zeitraeume << s;
    }
    return zeitraeume;
}

// "line: new purchases" of each centre's line of the summary.
QStringList neuInDerUebersicht(Db &db, const KstAuswahl &a)
{
    // The title lines of the summary cover the real centres and, last, the unknown one. That is
    // the order neuAusDenAggregaten() has to reproduce.
    QStringList s;
    for (const KstZeile &z : KstBelastung(db).Uebersicht(a))
        if (z.art == Art::Kopf)
            s << z.name + ": " + QString::number(z.neu, 'f', 2);
    return s;
}

// The same read from the items themselves, the way the summary read them before the database
// kept their sums.
QStringList neuAusDenAggregaten(Db &db, const KstAuswahl &a)
{
    QHash<int, double> neu;
    // Only prices above 0 are summed. Undated items are added by an extra "or" inside the bracket,
    // so the price condition holds for them too. Items without an existing centre form a group
    // with a null id, which is stored under 0.
    for (const DbRow &r : db.rows("select kst.Kst_Id, sum(a.Agr_Preis) from AgrDaten a left join KstDaten kst"
                                  " on kst.Kst_Id = a.Agr_KstId where a.Agr_Preis > ? and ((a.Agr_IbsDatum >= ?"
                                  " and a.Agr_IbsDatum < ?)"
                                      + QString(a.ohneIbs ? " or a.Agr_IbsDatum is null" : "") + ") group by kst.Kst_Id",
                                  {0, QDateTime(a.von, QTime(0, 0)), QDateTime(a.bis.addDays(1), QTime(0, 0))}))
        neu.insert(r.at(0).toInt(), r.at(1).toDouble());
    QStringList s;
    // Goes through the centres, not through the sums found, since the summary also lists centres
    // without purchases; these get 0.00.
    for (const DbRow &r : db.rows("select Kst_Id, Kst_Nummer, Kst_Name from KstDaten order by Kst_Nummer"))
        s << " " + r.at(1).toString() + " / " + r.at(2).toString() + ": "
                + QString::number(neu.value(r.at(0).toInt()), 'f', 2);
    s << " Kostenstelle Unbekannt: " + QString::number(neu.value(Unbekannt), 'f', 2);
    return s;
}

// Every period the checks compare: a year, single days, a range from a day's middle on, years
// that follow each other (as the cost planning reads them), a reversed range.
void vergleicheZeitraeume(Db &db)
{
    // The borders match the site's data: 1 and 2 March separate the orders at 23:30 and 00:00, and
    // the range from 31.12.2024 takes in the order at 23:59 and the store bought that evening.
    const QList<std::pair<QDate, QDate>> zeitraeume{
        {QDate(2025, 1, 1), QDate(2025, 12, 31)}, {QDate(2025, 3, 1), QDate(2025, 3, 1)},
        {QDate(2025, 3, 2), QDate(2025, 3, 2)},   {QDate(2024, 12, 31), QDate(2025, 3, 1)},
        {QDate(2025, 3, 2), QDate(2026, 12, 31)}, {QDate(2025, 12, 31), QDate(2025, 1, 1)}};
    // `bis` is the last day that counts, while ausDenSummen() expects the first day that no longer
    // does, hence addDays(1). A failing QCOMPARE leaves only this function, so a caller goes on
    // after it, with the failure recorded.
    for (const auto &[von, bis] : zeitraeume) {
        QCOMPARE(ausDenSummen(db, {von, bis.addDays(1)}).value(0), ausDenAuftraegen(db, von, bis));
        for (bool ohneIbs : {true, false}) {
            const KstAuswahl a{.von = von, .bis = bis, .neu = true, .ohneIbs = ohneIbs};
            QCOMPARE(neuInDerUebersicht(db, a), neuAusDenAggregaten(db, a));
        }
    }
    // Four borders are read in one call and must give three separate years; each is then compared
    // with its own reading of the orders. Amounts that slip into a neighbouring year show here.
    const QList<QStringList> jahre =
        ausDenSummen(db, {QDate(2024, 1, 1), QDate(2025, 1, 1), QDate(2026, 1, 1), QDate(2027, 1, 1)});
    QCOMPARE(jahre.size(), 3);
    for (int j = 0; j < 3; ++j)
        QCOMPARE(jahre[j], ausDenAuftraegen(db, QDate(2024 + j, 1, 1), QDate(2024 + j, 12, 31)));
}

using Aenderung = std::function<void(KeptSite &)>;

} // namespace

// addColumn and QFETCH keep the value in a QVariant, which needs the type declared to Qt's
// meta-type system. The macro specialises a Qt template and therefore stands outside the
// namespaces.
Q_DECLARE_METATYPE(Aenderung)

// The amounts of the done orders per centre and day that the database keeps for the summary
// and the cost planning.
class TestKeptCosts : public QObject
{
    Q_OBJECT
private slots:
    // Whatever a user or the program changes, the kept sums of any period are what the orders
    // themselves give.
    void followEveryChange_data()
    {
        // Each row carries a function instead of finished values, because the ids of orders and
        // items exist only once the test has built its own KeptSite.
        QTest::addColumn<Aenderung>("aenderung");
        // An update of one row of a table, by the table's key.
        const auto aendere = [](const QString &tabelle, const QString &set,
                                std::function<QVariantList(KeptSite &)> werte) {
            // Captures by copy, since the function runs long after this data method and its local
            // variables are gone.
            return Aenderung([=](KeptSite &s) {
                // The key column is formed from the first three letters of the table, so
                // "WalDaten" gives "Wal_Id". The id must be the last value in the list, as its
                // placeholder comes after those in `set`.
                s.db().exec("update " + tabelle + " set " + set + " where " + tabelle.left(3) + "_Id = ?", werte(s));
            });
        };
        const auto wal = [&](const QString &set, std::function<QVariantList(KeptSite &)> werte) {
            return aendere(QStringLiteral("WalDaten"), set, werte);
        };
        const auto agr = [&](const QString &set, std::function<QVariantList(KeptSite &)> werte) {
            return aendere(QStringLiteral("AgrDaten"), set, werte);
        };
        // The baseline: if this row fails, the sums already differ when rows are inserted, and the
        // other rows say little about updates.
        QTest::newRow("as made") << Aenderung([](KeptSite &) {});
        // The open order of the store becomes done, so its 999 must appear at Produktion on 1
        // March.
        QTest::newRow("order done") << wal("Wal_Status = 4, Wal_IstDatum = ?", [](KeptSite &s) {
            return QVariantList{am(2025, 3, 1, 8), s.o5};
        });
        // The date stays and only the status changes. The 670 of this order must vanish although
        // it still lies in the range.
        QTest::newRow("order reopened") << wal("Wal_Status = 2", [](KeptSite &s) { return QVariantList{s.o1}; });
        QTest::newRow("reopened, date cleared")
            << wal("Wal_Status = 1, Wal_IstDatum = null", [](KeptSite &s) { return QVariantList{s.o3}; });
        QTest::newRow("date to another day")
            << wal("Wal_IstDatum = ?", [](KeptSite &s) { return QVariantList{am(2025, 3, 2, 9), s.o1}; });
        // Midnight of 1 January 2026 moves the 40 from the year 2025 into 2026.
        QTest::newRow("date into the next year")
            << wal("Wal_IstDatum = ?", [](KeptSite &s) { return QVariantList{am(2026, 1, 1, 0), s.o3}; });
        // From 23:30 to 06:00 the day remains the same, so the sums must not change or count the 5
        // twice.
        QTest::newRow("date within its day")
            << wal("Wal_IstDatum = ?", [](KeptSite &s) { return QVariantList{am(2025, 3, 1, 6), s.o2}; });
        // Still done but without a day, the order belongs to no period at all.
        QTest::newRow("date cleared, still done")
            << wal("Wal_IstDatum = null", [](KeptSite &s) { return QVariantList{s.o1}; });
        // Three columns change at once, one of them to null. Material becomes 111 and internal
        // costs 7.5, while the external 300 are untouched.
        QTest::newRow("amounts changed") << wal("Wal_FbErsKosten = 111, Wal_FbSonKosten = null, Wal_FbIntKosten = 7.5",
                                                [](KeptSite &s) { return QVariantList{s.o1}; });
        // The order itself names no centre; its costs must move from Haustechnik to Produktion
        // because the new item belongs there.
        QTest::newRow("order to another item")
            << wal("Wal_AgrId = ?", [](KeptSite &s) { return QVariantList{s.lager, s.o1}; });
        // With no item behind it, the order belongs to no centre, not even to the unknown one, as
        // the inner join of the comparison drops it.
        QTest::newRow("order to no item")
            << wal("Wal_AgrId = ?", [](KeptSite &s) { return QVariantList{999999, s.o1}; });
        QTest::newRow("order deleted") << Aenderung([](KeptSite &s) {
            s.db().exec("delete from WalDaten where Wal_Id = ?", {s.o1});
        });
        // One change to the item must carry along the costs of its three done orders, on their
        // different days, together with its purchase price.
        QTest::newRow("item's centre changed")
            << agr("Agr_KstId = ?", [](KeptSite &s) { return QVariantList{s.produktion, s.pumpe}; });
        QTest::newRow("item's centre cleared") << agr("Agr_KstId = null", [](KeptSite &s) { return QVariantList{s.pumpe}; });
        QTest::newRow("price changed") << agr("Agr_Preis = 12500.5", [](KeptSite &s) { return QVariantList{s.pumpe}; });
        QTest::newRow("price to zero") << agr("Agr_Preis = 0", [](KeptSite &s) { return QVariantList{s.pumpe}; });
        // The undated item goes from 800 to a negative price, so its 800 have to be taken out and
        // the -50 must not be put in.
        QTest::newRow("price negative") << agr("Agr_Preis = -50", [](KeptSite &s) { return QVariantList{s.alt}; });
        QTest::newRow("price cleared") << agr("Agr_Preis = null", [](KeptSite &s) { return QVariantList{s.lager}; });
        QTest::newRow("price given") << agr("Agr_Preis = 70", [](KeptSite &s) { return QVariantList{s.halle}; });
        // The store moves by an hour from the last evening of 2024 to the first moment of 2025, so
        // its 500 become a purchase of 2025.
        QTest::newRow("commissioning to another day")
            << agr("Agr_IbsDatum = ?", [](KeptSite &s) { return QVariantList{am(2025, 1, 1, 0), s.lager}; });
        QTest::newRow("commissioning within its day")
            << agr("Agr_IbsDatum = ?", [](KeptSite &s) { return QVariantList{am(2024, 12, 31, 1), s.lager}; });
        QTest::newRow("commissioning cleared")
            << agr("Agr_IbsDatum = null", [](KeptSite &s) { return QVariantList{s.pumpe}; });
        QTest::newRow("commissioning given")
            << agr("Agr_IbsDatum = ?", [](KeptSite &s) { return QVariantList{am(2025, 3, 1), s.alt}; });
        // Covers inserting with a price, once with centre and date and once with neither.
        QTest::newRow("item with a price added") << Aenderung([](KeptSite &s) {
            s.item("Neu", "N-1", s.produktion, am(2025, 3, 2), 40);
            s.item("Neu ohne IBS", "N-2", {}, {}, 30);
        });
        // The order of the store stays behind without an item, so both the purchase and the
        // order's costs have to disappear.
        QTest::newRow("item deleted") << Aenderung([](KeptSite &s) {
            s.db().exec("delete from AgrDaten where Agr_Id = ?", {s.lager});
        });
        // First the pump's orders point to an id without an item and count nowhere. Then an item
        // with that id is inserted, and their costs must come back, now at Produktion.
        QTest::newRow("item added for its orders") << Aenderung([](KeptSite &s) {
            s.db().exec("update WalDaten set Wal_AgrId = ? where Wal_AgrId = ?", {999999, s.pumpe});
            s.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_KstId) values (?, ?, ?, ?)",
                        {999999, 1, "Ersatz", s.produktion});
        });
        // The items keep the id of the deleted centre, so their costs and prices have to pass to
        // the unknown centre without a change to the items themselves.
        QTest::newRow("centre deleted") << Aenderung([](KeptSite &s) {
            s.db().exec("delete from KstDaten where Kst_Id = ?", {s.haustechnik});
        });
        // The item changes centre between two changes of its order within one transaction. The
        // first amount has to be taken back where it was booked, and only the last, 2, may remain,
        // at the new centre.
        QTest::newRow("centre and amounts in one transaction") << Aenderung([](KeptSite &s) {
            s.db().transaction([&](Tx &tx) {
                tx.exec("update WalDaten set Wal_FbExtKosten = 1 where Wal_Id = ?", {s.o1});
                tx.exec("update AgrDaten set Agr_KstId = ? where Agr_Id = ?", {s.produktion, s.pumpe});
                tx.exec("update WalDaten set Wal_FbExtKosten = 2 where Wal_Id = ?", {s.o1});
            });
        });
        // After a fold the amounts of an order are part of a combined row, so later changes must
        // correct the sum without finding a row of their own.
        QTest::newRow("changed after a fold") << Aenderung([](KeptSite &s) {
            KeptSums::fold(s.db(), KeptSumTables::kostenJeKostenstelle());
            s.db().exec("update WalDaten set Wal_FbExtKosten = 1 where Wal_Id = ?", {s.o1});
            s.db().exec("update WalDaten set Wal_Status = 3 where Wal_Id = ?", {s.o3});
        });
    }
    void followEveryChange()
    {
        // The change is applied to a fresh site for each row, so no row depends on an earlier one.
        QFETCH(Aenderung, aenderung);
        KeptSite site;
        aenderung(site);
        vergleicheZeitraeume(site.db());
    }

    // Folded, the sums are the same from one row per centre and day (one for the items without
    // a day); the rows of an order done and reopened are gone.
    void foldKeepsTheSums()
    {
        KeptSite site;
        // Changing the same order again and again adds rows for the same centre and day, which
        // gives the fold something to combine.
        for (double betrag : {1.0, 2.0, 3.0})
            site.db().exec("update WalDaten set Wal_FbExtKosten = ? where Wal_Id = ?", {betrag, site.o1});
        // Takes back the only order on 30.06.2025, so the rows for that day add up to nothing.
        site.db().exec("update WalDaten set Wal_Status = 2 where Wal_Id = ?", {site.o4});
        // Does the same for purchases, once for an item without a date and once for one with a
        // date.
        for (double preis : {900.0, 950.0})
            site.db().exec("update AgrDaten set Agr_Preis = ? where Agr_Id in (?, ?)", {preis, site.alt, site.lager});
        // A task whose hours change twice, so that a table fed by WatDaten has rows to combine as
        // well.
        const int aufgabe = site.task({.agr = site.pumpe, .naechste = am(2026, 5, 1)});
        for (double stunden : {1.0, 3.0})
            site.db().exec("update WatDaten set Wat_IntStd = ? where Wat_Id = ?", {stunden, aufgabe});
        // Runs over every table that KeptSumTables::all() names, so a table added there is checked
        // here too, provided the changes above give it rows.
        for (const KeptSumTable &t : KeptSumTables::all()) {
            const QString zeilen = "select count(*) from " + t.table;
            const int vorher = site.db().value(zeilen).toInt();
            QVERIFY(KeptSums::fold(site.db(), t));
            // The site's items, articles and orders name no company: the supplier tables have no rows.
            if (vorher > 0)
                QVERIFY2(site.db().value(zeilen).toInt() < vorher, qPrintable(t.table));
            // After a fold there is at most one row per group, and no row still carries the fold's
            // marker; a marker left behind would mean the fold had not finished with that row.
            QCOMPARE(keptGroupsOfManyRows(site.db(), t), 0);
            QCOMPARE(site.db().value(zeilen + " where " + t.marker + " is not null").toInt(), 0);
        }
        // Checks that the rows of the reopened order were removed and not replaced by one row of
        // zeros.
        QCOMPARE(site.db().value("select count(*) from KskDaten where Ksk_Tag = ?", {QDate(2025, 6, 30)}).toInt(), 0);
        vergleicheZeitraeume(site.db());
    }

    // A row another workstation adds while a fold runs stays and counts.
    void foldLeavesRowsAddedMeanwhile()
    {
        KeptSite site;
        {
            // The inner block bounds the lifetime of the other workstation: it is there for the
            // fold and gone before the sums are read.
            const OtherWorkstation other(site.t, [&](Tx &tx) {
                tx.exec("update WalDaten set Wal_FbExtKosten = 5 where Wal_Id = ?", {site.o3});
            });
            QVERIFY(KeptSums::fold(site.db(), KeptSumTables::kostenJeKostenstelle()));
        }
        // The period from 2 to 3 March is the single day of this order. Its external costs went
        // from 40 to 5, so Produktion must show 5.00; 40.00 would mean that the fold lost the
        // added rows.
        QVERIFY(ausDenSummen(site.db(), {QDate(2025, 3, 2), QDate(2025, 3, 3)}).value(0).contains(
            QStringLiteral("%1: 0.00|5.00|0.00").arg(site.produktion)));
        vergleicheZeitraeume(site.db());
    }

    // Another workstation that folds the same rows first has them: the later fold leaves
    // them, without an error.
    void secondFoldLeavesTheRows()
    {
        KeptSite site;
        // Adds rows for a centre and day that already has some, so there is something to fold and
        // leaving it alone is a real result.
        site.db().exec("update WalDaten set Wal_FbExtKosten = 5 where Wal_Id = ?", {site.o3});
        const int zeilen = site.rows();
        {
            const OtherWorkstation other(site.t, [](Tx &tx) {
                // Sets the marker on the unmarked rows and takes it off again. The contents end up
                // as before, but the rows have been written by someone else in the meantime.
                tx.exec("update KskDaten set Ksk_Falten = ? where Ksk_Falten is null", {7});
                tx.exec("update KskDaten set Ksk_Falten = null where Ksk_Falten = ?", {7});
            });
            // A false result reports that this fold did nothing; the unchanged row count and the
            // comparison of the periods confirm that it left no half-done work.
            QVERIFY(!KeptSums::fold(site.db(), KeptSumTables::kostenJeKostenstelle()));
        }
        QCOMPARE(site.rows(), zeilen);
        vergleicheZeitraeume(site.db());
    }

    // A read that meets many more rows than centres and days folds the table afterwards, on a
    // connection of its own; one that meets about as many leaves it.
    void readFoldsWhenRowsPileUp()
    {
        KeptSite site;
        const QList<QDate> jahr{QDate(2025, 1, 1), QDate(2026, 1, 1)};
        // Taken before the first read, as that read must not cause a fold.
        const int gemacht = site.rows();
        BetraegeJeKostenstelle(site.db(), jahr);
        // Without this wait the row count could be taken before a fold that was started has
        // finished, and the check would pass too early.
        KeptSums::waitForFolds();
        QCOMPARE(site.rows(), gemacht);

        // Four changes to one order pile up rows for a single centre and day, far more than there
        // are groups.
        for (double betrag : {1.0, 2.0, 3.0, 4.0})
            site.db().exec("update WalDaten set Wal_FbExtKosten = ? where Wal_Id = ?", {betrag, site.o1});
        // The number of different pairs of centre and day is the row count expected after the
        // fold. It has to be determined before the next read, which starts that fold.
        const int tage = site.db().value("select count(*) from (select distinct Ksk_KstId, Ksk_Tag from KskDaten)").toInt();
        // This read serves two purposes: it records the sums before the fold, and it is the one
        // that meets the piled-up rows and sets the fold off.
        const QList<QStringList> vorher = ausDenSummen(site.db(), jahr);
        KeptSums::waitForFolds();
        QCOMPARE(site.rows(), tage);
        QCOMPARE(ausDenSummen(site.db(), jahr), vorher);
    }
};

namespace {

// Saves the page as a picture when VEXA_PRINT_PNG names a folder, for a look at it.
void bildAblegen(const Page &page, const QString &name)
{
    // Without the variable nothing is written, so a normal run leaves no pictures behind.
    const QString folder = qEnvironmentVariable("VEXA_PRINT_PNG");
    if (!folder.isEmpty())
        renderPageImage(page, 100).save(folder + "/" + name + ".png");
}

const PageItem *text(const Page &page, const QString &t)
{
    // The tests use the pointer as a yes or no: null means the text is not on the page.
    return page.findText(t);
}

// A summary of `n` centres, each with a line and a spacer, then the total.
QStringList uebersichtMit(int n)
{
    // A line has eight fields separated by '~': name, number, new purchases, material, services,
    // internal, total, mark. A spacer is thus seven separators with nothing between them. The
    // total line has fixed amounts that do not depend on `n`, so a test can see that the printout
    // takes them over and does not add up itself.
    QStringList z;
    for (int i = 0; i < n; ++i)
        z << QStringLiteral(" %1 / Stelle~~1,00~2,00~3,00~4,00~10,00~S+").arg(4700 + i) << "~~~~~~~";
    z << "SUMME ALLER KOSTENSTELLEN~~9,00~8,00~7,00~6,00~30,00~S++";
    return z;
}

} // namespace

class TestKstDrucken : public QObject
{
    Q_OBJECT
private slots:
    void allCentres()
    {
        StatSite s;
        PrintForms forms;
        const QString titel = KstBelastung::TitelUebersicht(QDate(2025, 1, 1), QDate(2025, 12, 31));
        zeichnen([&] { KostenstellenAlleDrucken(titel, true, uebersichtMit(2)); });
        QCOMPARE(pp().TotalPages(), 1);
        const Page &page = pp().page(1);
        QCOMPARE(page.orientation, QPageLayout::Portrait);
        QCOMPARE(pp().title(), QStringLiteral("Kostenstellenbelastung Drucken"));
        QVERIFY(text(page, titel + " in [€]"));
        QVERIFY(text(page, "Neu-"));
        // The texts at the left edge, from top to bottom. The centre names are printed without
        // their leading blank, and the total gets its own wording instead of the name in the list.
        QCOMPARE(textsAt(page, PrnLinks), (QStringList{titel + " in [€]", "Kostenstelle", "4700 / Stelle", "4701 / Stelle", "Summe aller Kostenstellen :"}));
        QCOMPARE(textsAt(page, PrnRechts - 910), (QStringList{"1,00", "1,00", "9,00"}));
        QCOMPARE(textsAt(page, PrnRechts - 10), (QStringList{"10,00", "10,00", "30,00"}));
        const PageItem *summe = text(page, "Summe aller Kostenstellen :");
        // The total stands at a fixed height above the bottom edge, not directly below the last
        // centre. `summe` cannot be null here, because the comparison of the left edge above has
        // already required this text.
        QCOMPARE(summe->rect.top(), PrnUnten - 200);
        QVERIFY(text(page, "Seite  1/1"));
        bildAblegen(page, "KostenstellenAlle");
    }

    void allCentresWithoutNewPurchases()
    {
        StatSite s;
        PrintForms forms;
        zeichnen([&] { KostenstellenAlleDrucken("T", false, uebersichtMit(1)); });
        const Page &page = pp().page(1);
        QVERIFY(!text(page, "Neu-"));
        // The purchase column must be gone entirely, with neither a heading nor the 1,00 and 9,00
        // that the lines still contain. The material column keeps its position.
        QVERIFY(textsAt(page, PrnRechts - 910).isEmpty());
        QCOMPARE(textsAt(page, PrnRechts - 690), (QStringList{"2,00", "8,00"}));
    }

    // The total goes onto a page of its own, with a page head, when the last line would
    // start below the limit; a list of only the total prints head and total on page 1.
    void totalPlacement_data()
    {
        // `grenze` is the distance from the bottom edge within which the last line may no longer
        // start; the two printouts use different values.
        QTest::addColumn<bool>("detail");
        QTest::addColumn<int>("grenze");
        QTest::newRow("all centres") << false << 260;
        QTest::newRow("one centre") << true << 230;
    }
    void totalPlacement()
    {
        QFETCH(bool, detail);
        QFETCH(int, grenze);
        StatSite s;
        PrintForms forms;
        // Draws the same list with either printout, so both go through identical checks.
        const auto drucken = [&](const QStringList &z) {
            zeichnen([&] {
                if (detail)
                    KostenstelleEinzelDrucken("T", true, z);
                else
                    KostenstellenAlleDrucken("T", true, z);
            });
        };
        const QString summe = detail ? "Summe Kostenstelle :" : "Summe aller Kostenstellen :";
        // A list without centre or item lines must still produce a complete first page, not an
        // empty one followed by the total.
        drucken({"SUMME~~1,00~2,00~3,00~4,00~10,00~S++"});
        QCOMPARE(pp().TotalPages(), 1);
        QVERIFY(text(pp().page(1), summe));
        QVERIFY(text(pp().page(1), "T in [€]"));

        // Lines of 45 from 680: the last line starts at 680 + 45 n.
        const int passt = (PrnUnten - grenze - 680) / 45;
        QStringList z;
        for (int i = 0; i < passt; ++i)
            z << "Zeile~1~~~~~~S+";
        drucken(z + QStringList{"SUMME~~1,00~2,00~3,00~4,00~10,00~S++"});
        QCOMPARE(pp().TotalPages(), 1);
        // A single line more must push the total to page 2. Together with the list before, this
        // pins the limit down to one line.
        drucken(z + QStringList{"Zeile~1~~~~~~S+", "SUMME~~1,00~2,00~3,00~4,00~10,00~S++"});
        QCOMPARE(pp().TotalPages(), 2);
        QVERIFY(!text(pp().page(1), summe));
        QVERIFY(text(pp().page(2), summe));
        QVERIFY(text(pp().page(2), "T in [€]"));
        QVERIFY(text(pp().page(2), "Seite  2/2"));
    }

    // An item's title line never stands alone at the bottom of a page: it moves to the next
    // page with its first line, wherever the list breaks.
    void itemTitleKeepsItsFirstLine()
    {
        StatSite s;
        PrintForms forms;
        // Each group has three lines, a spacer, a title and an order. Trying 10 to 40 groups moves
        // the end of the list and the page breaks, so breaks next to a title are met without
        // knowing the page height.
        for (int gruppen = 10; gruppen <= 40; ++gruppen) {
            QStringList z;
            for (int g = 1; g <= gruppen; ++g)
                z << "~~~~~~~" << QString("Aggregat %1~MSR-%1~~~~~~S+").arg(g)
                  << QString("  Filter %1~  WAT 2025-%1~0,00~1,00~2,00~3,00~6,00~S").arg(g);
            z << "SUMME~~1,00~2,00~3,00~4,00~10,00~S++";
            zeichnen([&] { KostenstelleEinzelDrucken("T", true, z); });
            for (int p = 1; p <= pp().TotalPages(); ++p) {
                const QList<const PageItem *> texte = pp().page(p).texts();
                for (const PageItem *t : texte) {
                    // Skips texts in other columns and the column heading "Aggregat / Bemerkung",
                    // which begins with the same word as the titles.
                    if (t->x != PrnLinks || !t->text.startsWith("Aggregat ") || t->text.startsWith("Aggregat /"))
                        continue;
                    // "Aggregat " has nine characters, so "Aggregat 12" yields "12". The order
                    // line is then compared as a whole, since a search for its beginning would
                    // accept "Filter 12" for item 1.
                    const QString nummer = t->text.mid(9);
                    const bool zeile = std::any_of(texte.begin(), texte.end(), [&](const PageItem *u) {
                        return u->text == "  Filter " + nummer || u->text == "Filter " + nummer;
                    });
                    QVERIFY2(zeile, qPrintable(QString("%1 groups: %2 alone on page %3").arg(gruppen).arg(t->text).arg(p)));
                }
            }
        }
    }

    // Landscape with columns of 260 beside the new purchases, 320 without them; first-use
    // lines print like order lines with their amount under "Neubeschaffung".
    void oneCentre_data()
    {
        // `w` is the column width that the positions in the test are computed from.
        QTest::addColumn<bool>("anzInv");
        QTest::addColumn<int>("w");
        QTest::newRow("new purchases shown") << true << 260;
        QTest::newRow("without") << false << 320;
    }
    void oneCentre()
    {
        QFETCH(bool, anzInv);
        QFETCH(int, w);
        KstSite site;
        PrintForms forms;
        site.db().exec("update AgrDaten set Agr_BenAdr = 'MSR-P1' where Agr_Id = ?", {site.pumpe});
        // Origin 11 turns the order into a fault, so the page must show "STO" where a maintenance
        // order would show "WAT".
        site.done(site.pumpe, am(2025, 8, 1), 100, 20, 300, 250, "2025-0042", "Filter wechseln", 11);
        const KstAuswahl a{.von = QDate(2025, 1, 1), .bis = QDate(2025, 12, 31), .neu = anzInv, .ohneIbs = true};
        // Takes the real path from the database through the detail to the print lines, unlike the
        // other print tests, which use made-up lines.
        const QStringList zeilen = KstBelastung::Druckzeilen(site.daten().Detail(site.haustechnik, a));
        zeichnen([&] { KostenstelleEinzelDrucken("Titel", anzInv, zeilen); });
        const Page &page = pp().page(1);
        QCOMPARE(page.orientation, QPageLayout::Landscape);
        QCOMPARE(bool(text(page, "Neu-")), anzInv);
        const int R = PrnRechts;
        QCOMPARE(textsAt(page, PrnLinks), (QStringList{"Titel in [€]", "Aggregat / Bemerkung", "Pumpe P1", "Summe Kostenstelle :"}));
        // Skips the first two texts at this position. What follows are the item's number, the
        // first use if purchases are shown, and the order's reference.
        QCOMPARE(textsAt(page, PrnLinks + 820).mid(2), (anzInv ? QStringList{"MSR-P1", "IBS 15.05.2025", "STO 2025-0042"}
                                                                : QStringList{"MSR-P1", "STO 2025-0042"}));
        // Columns are counted from the right: the total at R - 10, material three widths further
        // left, new purchases four. With purchases, material starts with the 0,00 of the first-use
        // line; without them that line is missing, and mid(1) drops its entry.
        QCOMPARE(textsAt(page, R - 10 - 3 * w), (QStringList{anzInv ? "0,00" : "120,00", "120,00", "120,00"}.mid(anzInv ? 0 : 1)));
        // The purchase column shows the price at the first use, 0,00 at the order and the price
        // again in the total.
        if (anzInv)
            QCOMPARE(textsAt(page, R - 10 - 4 * w), (QStringList{"12.000,00", "0,00", "12.000,00"}));
        QCOMPARE(textsAt(page, R - 10).last(), anzInv ? QStringLiteral("12.670,00") : QStringLiteral("670,00"));
        bildAblegen(page, anzInv ? "KostenstelleEinzelMitInv" : "KostenstelleEinzel");
    }
};

class TestKstUbWindow : public QObject
{
    Q_OBJECT
private slots:
    void opening()
    {
        KstSite site;
        PrintForms forms;
        // Done at 18:00 on the last day of the range: it counts when the window opens and drops
        // out below when the range ends a day earlier.
        site.done(site.pumpe, am(2025, 12, 31, 18), 100, 20, 300, 250);
        auto w = openModuleWindow<TKstUbDlg>(16);
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("IST-Belastungen pro Kostenstelle vom 01.01.2025 bis 31.12.2025 (Alle Kostenstellen)"));
        QCOMPARE(w->CB0->itemText(0), QStringLiteral("alle Kostenstellen"));
        QCOMPARE(w->CB0->itemText(1), QStringLiteral("* unbekannte Kostenstelle"));
        QCOMPARE(w->CB0->itemText(2), QStringLiteral("4711 / Haustechnik"));
        // The window opens with purchases switched off but undated items ticked, so the first
        // total is 670,00 and not 12.670,00.
        QVERIFY(!w->BtnInvestition->isChecked());
        QVERIFY(w->MnuIBSDatum->isChecked());
        QVERIFY(w->Sg2->isColumnHidden(TKstUbDlg::ColNummer));
        QVERIFY(w->Sg2->isColumnHidden(TKstUbDlg::ColNeu));
        QCOMPARE(w->Sg2->text(0, TKstUbDlg::ColName), QStringLiteral(" 4711 / Haustechnik"));
        QCOMPARE(w->Sg2->text(0, TKstUbDlg::ColTotal), QStringLiteral("670,00"));
        QCOMPARE(w->Sg2->text(0, TKstUbDlg::ColMarke), QStringLiteral("S+"));

        w->BtnInvestition->click();
        // The table is filled by a read in the background, so each change of a setting needs this
        // wait before the cells are checked.
        QVERIFY(backgroundReadsEnded());
        QVERIFY(!w->Sg2->isColumnHidden(TKstUbDlg::ColNeu));
        QCOMPARE(w->Sg2->text(0, TKstUbDlg::ColTotal), QStringLiteral("12.670,00"));

        // Index 2 is the first real centre, after the entries for all and for unknown centres.
        // Choosing it switches from the summary to the detail, which brings the number column and
        // another heading.
        w->CB0->setCurrentIndex(2);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("IST-Belastungen vom 01.01.2025 bis 31.12.2025 Kostenstelle : 4711 / Haustechnik"));
        QVERIFY(!w->Sg2->isColumnHidden(TKstUbDlg::ColNummer));
        QCOMPARE(w->Sg2->headerText(0, TKstUbDlg::ColName), QStringLiteral(" Aggregat/Wartung"));
        QCOMPARE(w->Sg2->text(w->Sg2->rowCount() - 1, TKstUbDlg::ColTotal), QStringLiteral("12.670,00"));
        if (!qEnvironmentVariableIsEmpty("VEXA_PRINT_PNG"))
            w->grab().save(qEnvironmentVariable("VEXA_PRINT_PNG") + "/KstUbDlg.png");

        // Ending on 30.12. leaves out the order of the 31st. Its 670 go, and the purchase of
        // 12.000,00 stays.
        w->PEnde->setDate(QDate(2025, 12, 30));
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w->Sg2->text(w->Sg2->rowCount() - 1, TKstUbDlg::ColTotal), QStringLiteral("12.000,00"));
    }

    // The window shows its frame before the year's orders are summed up; the table it shows
    // then is the summary it showed when it read them itself, and so is a detail chosen later.
    void opensBeforeItsRead()
    {
        KstSite site;
        site.done(site.pumpe, am(2025, 12, 31, 18), 100, 20, 300, 250);
        // Returns while the read is still running, unlike openModuleWindow(), after which the
        // opening test can check the table at once.
        auto w = openModuleWindowWhileReading<TKstUbDlg>(16);
        QCOMPARE(BackgroundReads::pending(), 1);
        QCOMPARE(w->Sg2->rowCount(), 0);
        QVERIFY(backgroundReadsEnded());
        // Repeats the settings the window opens with, the year 2025 without purchases, so that a
        // direct reading must give the same lines.
        KstAuswahl geoeffnet = jahr2025;
        geoeffnet.neu = false;
        const QStringList uebersicht = beschreibe(site.daten().Uebersicht(geoeffnet));
        QCOMPARE(beschreibe(w->zeilen()), uebersicht);
        QCOMPARE(w->Sg2->rowCount(), uebersicht.size());
        QCOMPARE(w->Sg2->text(0, TKstUbDlg::ColTotal), QStringLiteral("670,00"));

        w->CB0->setCurrentIndex(2);
        QCOMPARE(BackgroundReads::pending(), 1);
        // The old summary must be gone as soon as another centre is chosen. Otherwise its lines
        // would stand under the title of the detail until the read ends.
        QVERIFY(w->zeilen().isEmpty());
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(beschreibe(w->zeilen()), beschreibe(site.daten().Detail(site.haustechnik, geoeffnet)));
        QCOMPARE(w->Sg2->text(w->Sg2->rowCount() - 1, TKstUbDlg::ColTotal), QStringLiteral("670,00"));
    }

    // The centres are listed before the range's orders are summed up, their amounts still
    // empty; the table that follows is the summary read at once, in the same rows.
    void showsCentresBeforeTheirAmounts()
    {
        KstSite site;
        site.done(site.pumpe, am(2025, 12, 31, 18), 100, 20, 300, 250);
        struct Anblick
        {
            QStringList namen;
            QStringList summen;
        };
        QList<Anblick> vorab;
        const auto spalte = [](const ListGrid &g, int c) {
            QStringList texte;
            for (int r = 0; r < g.rowCount(); ++r)
                texte << g.text(r, c);
            return texte;
        };
        auto w = openModuleWindowWhileReading<TKstUbDlg>(16);
        // The early table exists only for a short time, so it is recorded at the moment the model
        // is reset. The condition on pending reads excludes the final table, and the one on the
        // row count excludes an emptied table. The connection has to be made before the reads are
        // waited for.
        QObject::connect(&w->Sg2->rows(), &QAbstractItemModel::modelReset, w.get(), [&] {
            if (BackgroundReads::pending() > 0 && w->Sg2->rowCount() > 0)
                vorab << Anblick{spalte(*w->Sg2, TKstUbDlg::ColName), spalte(*w->Sg2, TKstUbDlg::ColTotal)};
        });
        QVERIFY(backgroundReadsEnded());
        // Exactly one early table is expected, and its names must equal those of the final one, so
        // that rows do not jump when the amounts arrive.
        QCOMPARE(vorab.size(), 1);
        QCOMPARE(vorab[0].namen, spalte(*w->Sg2, TKstUbDlg::ColName));
        // The totals must be empty texts, not 0,00, which would look like a result.
        QCOMPARE(vorab[0].summen, QStringList(vorab[0].namen.size(), QString()));
        KstAuswahl geoeffnet = jahr2025;
        geoeffnet.neu = false;
        QCOMPARE(beschreibe(w->zeilen()), beschreibe(site.daten().Uebersicht(geoeffnet)));
        QCOMPARE(w->Sg2->text(0, TKstUbDlg::ColTotal), QStringLiteral("670,00"));
    }

    void printRightAfterOpening()
    {
        KstSite site;
        PrintForms forms;
        // Printed before the summary has arrived: the print waits for it.
        auto w = openModuleWindowWhileReading<TKstUbDlg>(16);
        // Makes sure the read is really outstanding; otherwise the test would not show that
        // printing waits.
        QCOMPARE(BackgroundReads::pending(), 1);
        bool alle = false, detailGesperrt = false;
        QString titel;
        QStringList zeilen;
        // The first function presses the button, the second looks at the dialog it opens. Values
        // are copied out and compared afterwards, because a failing QCOMPARE inside the lambda
        // would leave only the lambda and not the test.
        QVERIFY(opens<TPrinterKstDlg>([&] { w->BtnDruckenClick(); }, [&](TPrinterKstDlg &dlg) {
            titel = dlg.windowTitle();
            alle = dlg.RB1->isChecked();
            detailGesperrt = !dlg.RB2->isEnabled();
            zeilen = dlg.Zeilen;
        }));
        QCOMPARE(titel, QStringLiteral("Kosten pro Kostenstelle drucken"));
        QVERIFY(alle);
        // While all centres are shown there is no single centre to print, so the choice for the
        // detail is disabled.
        QVERIFY(detailGesperrt);
        QCOMPARE(zeilen.size(), w->zeilen().size());
        // The purchase column is filled while hidden; the totals leave it out.
        QCOMPARE(zeilen.last(), QStringLiteral("SUMME ALLER KOSTENSTELLEN~~12.000,00~0,00~0,00~0,00~0,00~S++"));
    }

    // A centre deleted after the window opened shows an empty detail, never the items of
    // unknown centres.
    void centreDeletedSinceOpening()
    {
        KstSite site;
        // An item without a centre and with costs has to exist; otherwise an empty detail would
        // not prove that unknown items were kept out.
        const int ohne = site.item("Ohne", "X-1", {});
        site.done(ohne, am(2025, 3, 1), 1, 0, 0, 0);
        auto w = openModuleWindow<TKstUbDlg>(16);
        site.db().exec("update AgrDaten set Agr_KstId = null where Agr_Id = ?", {site.pumpe});
        site.db().exec("delete from KstDaten where Kst_Id = ?", {site.haustechnik});
        // The list in the window still holds the deleted centre, so its old id is what gets read.
        // The result is the spacer and a total, two rows.
        w->CB0->setCurrentIndex(2);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w->Sg2->rowCount(), 2);
        QCOMPARE(w->Sg2->text(1, TKstUbDlg::ColName), QStringLiteral("SUMME KOSTENSTELLE :"));
        // The counter-check: the same items do appear under the entry for unknown centres. "Ohne"
        // comes first because it has an order, while the pump, now without a centre too, has none.
        w->CB0->setCurrentIndex(1);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w->Sg2->text(0, TKstUbDlg::ColName), QStringLiteral("Ohne"));
    }

    void exportOfTheTable()
    {
        KstSite site;
        QTemporaryDir dir;
        SaveFileRequest gefragt;
        // Replaces the file dialog with a function that keeps the request and answers with a name
        // without an extension. The export has to add ".xlsx" itself.
        const SaveFileChooser vorher = setSaveFileChooser([&](QWidget *, const SaveFileRequest &r) {
            gefragt = r;
            return dir.filePath("kst");
        });
        // Exported before the summary has arrived: the export waits for it.
        auto w = openModuleWindowWhileReading<TKstUbDlg>(16);
        QCOMPARE(BackgroundReads::pending(), 1);
        w->BtnExportClick();
        // Put back before the first check: the replacement refers to local variables, and a
        // failing check would leave the test with it still installed.
        setSaveFileChooser(vorher);
        // Nothing has waited for the reads since the click, so zero pending reads means the export
        // itself did.
        QCOMPARE(BackgroundReads::pending(), 0);
        QVERIFY(gefragt.fileName.endsWith(" Kosten pro Kostenstelle"));
        QVERIFY(QFile::exists(dir.filePath("kst.xlsx")));
        QVERIFY(xlsxPart(dir.filePath("kst.xlsx"), "xl/workbook.xml").contains("Kosten_Kostenstelle"));
        // The order of the cell texts does not matter here. A centre and the grand total are
        // enough to show that the full table was written and not an empty one.
        const QList<QString> texte = readSheet(dir.filePath("kst.xlsx")).values.values();
        QVERIFY(texte.contains(QStringLiteral(" 4711 / Haustechnik")));
        QVERIFY(texte.contains(QStringLiteral("SUMME ALLER KOSTENSTELLEN")));
    }
};

// A test class runs only if it is named here. The moc include below belongs to this too: classes
// with Q_OBJECT defined in a .cpp file need their generated code included in that same file.
VEXA_TEST_MAIN(TestKostenRegeln, TestKstBelastung, TestKeptCosts, TestKstDrucken, TestKstUbWindow)

#include "tst_kostenstellen.moc"
