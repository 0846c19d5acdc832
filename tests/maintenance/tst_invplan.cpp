/*
 * Checks the investment plan on three levels: the calculations and tables of InvPlanung, the
 * window TInvPlanDlg that shows them, and the kept sums behind its per-centre view. PlanSite and
 * ForecastSite fill a database, and small helpers turn a table row into short strings. A row holds
 * the cells of its years in one flat list, year by year and within a year kind by kind. IV is the
 * investment, ET external, spare part and other costs, DL internal costs. The window reads its
 * table in the background, so its tests wait for the read or look on purpose while it is pending.
 * The last class compares the view with a plain recalculation after changes to the data.
 */
#include "InvPlanDialog.h"
#include "InvPlanung.h"
#include "KeptSumTables.h"
#include "ListGrid.h"
#include "ModuleWindowOpener.h"
#include "SaveDialog.h"
#include "StatSite.h"
#include "TestMain.h"
#include "WorkOrderRules.h"
#include "WplPrognose.h"
#include "XlsxReader.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <atomic>
#include <optional>

namespace {

using Jahre = QList<int>;

// A site in 2026 with the centre 4711 / Haustechnik holding the pump and the hall, an empty
// centre 4800 / Leer, and items without a valid centre: the root "Gesamtanlage" and one more
// with none, one with 0 and one naming a deleted centre.
struct PlanSite : StatSite
{
    // The site's day is 10 March 2026, in the year from which auswahl() starts by default. The
    // centres are inserted first, since the items refer to their ids.
    PlanSite() : StatSite(am(2026, 3, 10))
    {
        haustechnik = insertRow(db(), "KstDaten", {"Kst_Nummer", "Kst_Name"}, {"4711", "Haustechnik"});
        leer = insertRow(db(), "KstDaten", {"Kst_Nummer", "Kst_Name"}, {"4800", "Leer"});
        const int geloescht = insertRow(db(), "KstDaten", {"Kst_Nummer", "Kst_Name"}, {"4900", "Alt"});
        // Pump and hall exist already from StatSite, so they are just moved to the centre. The
        // values are bound in the order of the question marks: the centre, then the two items.
        db().exec("update AgrDaten set Agr_KstId = ? where Agr_Id in (?, ?)", {haustechnik, pumpe, halle});
        // Three ways to have no valid centre, different in the data: Ohne stores null, Null stores
        // 0, Weg stores an id whose row is gone. With the root they are the four items expected
        // later as "(4)".
        ohne = item("Ohne", {});
        null_ = item("Null", 0);
        weg = item("Weg", geloescht);
        // Deleted only after Weg has taken the id, so that the item is left pointing at a centre
        // that is not there.
        db().exec("delete from KstDaten where Kst_Id = ?", {geloescht});
    }

    // Adds an item directly below the root, whose id is 1 (see wurzel). The centre is a QVariant
    // because null and 0 are different cases here.
    int item(const QString &name, const QVariant &kst)
    {
        return insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_KstId"}, {1, name, kst});
    }

    const int wurzel = 1;
    int haustechnik = 0, leer = 0, ohne = 0, null_ = 0, weg = 0;
};

// Builds the selection for a read: kstId is -1 for all centres, 0 for the items without a valid
// one, otherwise a centre's id. The defaults cover 2026 to 2030 with three kinds, so a row has 5 *
// 3 = 15 cells.
InvAuswahl auswahl(int kstId, int start = 2026, int jahre = 5,
                   QList<InvArt> arten = {InvArt::Investition, InvArt::Ersatzteile, InvArt::Dienstleistung})
{
    return {.startJahr = start, .anzJahre = jahre, .kstId = kstId, .arten = std::move(arten), .msrAusBaum = false};
}

// Finds a row by item or centre id; in the view of centres the unknown one has id 0. The pointer
// goes into t.zeilen and holds only as long as the table, so a temporary table may be passed if
// the result is used within the same expression. Without such a row the result is nullptr, which
// geloeschteKostenstelle() tests directly.
const InvPlanZeile *zeile(const InvPlanTabelle &t, int id)
{
    for (const InvPlanZeile &z : t.zeilen)
        if (z.id == id)
            return &z;
    return nullptr;
}

// The cells of a row as "IV/ET/DL" per year, empty cells as "-".
QStringList zellen(const InvPlanZeile &z, int anzArten)
{
    // anzArten has to be the number of kinds the table was read with, since it cuts the flat list
    // into years. With 3 kinds the DL of the second year is cell 1 * 3 + 2 = 5.
    QStringList jahre;
    for (int y = 0; y < z.werte.size() / anzArten; ++y) {
        QStringList teile;
        for (int k = 0; k < anzArten; ++k) {
            // A null cell means no amount and becomes "-", so a test can tell it from a stored 0,
            // which would read "0".
            const QVariant v = z.werte[y * anzArten + k];
            teile << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()));
        }
        jahre << teile.join(QLatin1Char('/'));
    }
    return jahre;
}

double summe(const QList<double> &werte)
{
    double s = 0;
    for (double w : werte)
        s += w;
    return s;
}

// Opens the window as the dispatcher does, but returns while its table is still being read.
std::unique_ptr<TInvPlanDlg> oeffnenOhneWarten()
{
    // AktModul is set before the window is made, and FormActivate() is called by hand. When it
    // returns, the read is under way; nothing here waits for it, so a caller still finds
    // BackgroundReads::pending() at 1.
    AktModul = 40;
    auto window = std::make_unique<TInvPlanDlg>();
    window->resize(1200, 800);
    window->show();
    window->FormActivate();
    return window;
}

// The texts of the grid's rows, first column and visible rows only.
QStringList ersteSpalte(const ListGrid &grid)
{
    QStringList out;
    // rowCount() includes hidden rows, so a place in this list can differ from the grid's row:
    // with the hall hidden, the pump is the first text here but row 1 of the grid.
    for (int r = 0; r < grid.rowCount(); ++r)
        if (!grid.isRowHidden(r))
            out << grid.text(r, 0);
    return out;
}

} // namespace

// Lets InvJahr be a column type of a data table, as eintragen_data() needs. The macro has to stand
// outside the anonymous namespace.
Q_DECLARE_METATYPE(InvJahr)

class TestInvPlanung : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data before the slot of the same name, which then runs once
    // per row and takes its values with QFETCH. The slots that need a database build a PlanSite of
    // their own.
    void investitionsjahre_data();
    void investitionsjahre();
    void band_data();
    void band();
    void eintragen_data();
    void eintragen();
    void prognose();
    void erledigteAuftraege();
    void ausserhalbDesBereichs_data();
    void ausserhalbDesBereichs();
    void unbekannteKostenstelle();
    void geloeschteKostenstelle();
    void kostenstellen();
    void fenstertitel();
};

// The rows are read against 2026 to 2045, the range investitionsjahre() passes on. A purchase
// repeats from the commissioning year in steps of its life: 2012 + 8 gives 2020, before the range,
// then 2028, 2036 and 2044, while 2052 is past it. With a life below one year there is no repeat,
// so at most the first purchase is listed.
void TestInvPlanung::investitionsjahre_data()
{
    QTest::addColumn<double>("preis");
    QTest::addColumn<QDate>("ibs");
    QTest::addColumn<double>("lDauer");
    QTest::addColumn<Jahre>("erwartet");
    QTest::newRow("replaced every 8 years") << 10000.0 << QDate(2012, 6, 15) << 8.0 << Jahre{2028, 2036, 2044};
    QTest::newRow("life 0: bought once, before") << 10000.0 << QDate(2012, 6, 15) << 0.0 << Jahre{};
    QTest::newRow("life 0: bought once, shown") << 10000.0 << QDate(2030, 1, 1) << 0.0 << Jahre{2030};
    QTest::newRow("life below a year") << 500.0 << QDate(2027, 1, 1) << 0.5 << Jahre{2027};
    QTest::newRow("no price") << 0.0 << QDate(2027, 1, 1) << 5.0 << Jahre{};
    QTest::newRow("no date") << 10000.0 << QDate() << 5.0 << Jahre{};
    QTest::newRow("after the last year") << 10000.0 << QDate(2046, 1, 1) << 5.0 << Jahre{};
    // The year of the date decides: 31 December 2045 is still in the twentieth year, 2026 + 19,
    // and the next purchase in 2050 falls out.
    QTest::newRow("last shown year") << 10000.0 << QDate(2045, 12, 31) << 5.0 << Jahre{2045};
}

void TestInvPlanung::investitionsjahre()
{
    QFETCH(double, preis);
    QFETCH(QDate, ibs);
    QFETCH(double, lDauer);
    QFETCH(Jahre, erwartet);
    QCOMPARE(InvPlanung::Investitionsjahre(preis, ibs, lDauer, 2026, 20), erwartet);
}

// Expected results for the indices 0, 1, 2 and on, one letter each: c where Band() is true, w
// where it is false. Three kinds give runs of three after a first run of two; with two kinds a
// single w alternates with three c.
void TestInvPlanung::band_data()
{
    QTest::addColumn<int>("arten");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("three kinds") << 3 << "wwcccwwwcccw";
    QTest::newRow("two kinds") << 2 << "wcccwcccwc";
    QTest::newRow("one kind") << 1 << "wcwcwc";
}

void TestInvPlanung::band()
{
    QFETCH(int, arten);
    QFETCH(QString, erwartet);
    QString bands;
    for (int i = 0; i < erwartet.size(); ++i)
        bands += InvPlanung::Band(i, arten) ? QLatin1Char('c') : QLatin1Char('w');
    QCOMPARE(bands, erwartet);
}

// ET joins two amounts: in 1000/65/100 the middle is 40 external plus 25 spare parts, and the
// internal 100 is the DL. An amount of 0 gives an empty cell, so InvJahr{} ends as three dashes
// and not as zeros.
void TestInvPlanung::eintragen_data()
{
    QTest::addColumn<InvJahr>("jahr");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("all kinds") << InvJahr{.investition = 1000, .intern = 100, .extern_ = 40, .ersatzteile = 25}
                               << "1000/65/100";
    QTest::newRow("external only: ET without DL") << InvJahr{.extern_ = 500} << "-/500/-";
    QTest::newRow("spare parts only") << InvJahr{.ersatzteile = 20} << "-/20/-";
    QTest::newRow("internal only") << InvJahr{.intern = 80} << "-/-/80";
    QTest::newRow("nothing") << InvJahr{} << "-/-/-";
}

// Each row is entered twice, with three kinds and without ET. The second expectation comes from
// the first by dropping the middle part: 1000/65/100 becomes 1000/100, and the 65 must not move
// into another cell.
void TestInvPlanung::eintragen()
{
    QFETCH(InvJahr, jahr);
    QFETCH(QString, erwartet);
    const QList<InvArt> alle{InvArt::Investition, InvArt::Ersatzteile, InvArt::Dienstleistung};
    const InvPlanZeile z{.id = 1, .texte = {}, .werte = InvPlanung::Eintragen({jahr}, alle)};
    QCOMPARE(zellen(z, 3), QStringList{erwartet});
    // A kind not shown has no column; the others keep their order.
    const InvPlanZeile ohneEt{.id = 1, .texte = {},
                              .werte = InvPlanung::Eintragen({jahr}, {InvArt::Investition, InvArt::Dienstleistung})};
    const QStringList teile = erwartet.split('/');
    QCOMPARE(zellen(ohneEt, 2), QStringList{teile[0] + "/" + teile[2]});
}

// Checks the forecast of time-based tasks. The test creates no done orders, so an amount is the
// number of due dates in a year times the cost of one maintenance.
void TestInvPlanung::prognose()
{
    PlanSite s;
    const int teil = insertRow(s.db(), "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filter", 12.5});
    // With the two filters added below, one maintenance of the pump costs ET 30 + 2 * 12.50 = 55
    // and DL 2 h * 80 = 160.
    const int wat = s.task({.agr = s.pumpe, .typ = 3, .intervall = 30, .naechste = am(2026, 11, 15), .intStd = 2,
                            .stsId = s.satz80, .ext = 30});
    insertRow(s.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {wat, teil, 2});
    // Tasks that bring nothing: by operating hours, without interval, without next date.
    s.task({.agr = s.pumpe, .typ = 1, .intervall = 30, .naechste = am(2026, 11, 15), .ext = 1000});
    s.task({.agr = s.pumpe, .typ = 2, .intervall = 0, .naechste = am(2026, 11, 15), .ext = 1000});
    s.task({.agr = s.pumpe, .typ = 2, .intervall = 30, .naechste = {}, .ext = 1000});
    // Without a rate the hours cost nothing; external costs are still forecast.
    s.task({.agr = s.halle, .typ = 2, .intervall = 365, .naechste = am(2027, 2, 1), .intStd = 4, .ext = 500});

    InvPlanung plan(s.db());
    const InvPlanTabelle t = plan.LadeAggregatKosten(auswahl(s.haustechnik));
    // Steps of 30 days from 15 November 2026 give 2 dates in 2026, hence 2 * 55 = 110 and 2 * 160
    // = 320. The later years have 12 dates, except 2029: its first falls on 3 January and its
    // thirteenth on 29 December, so 13 * 55 = 715 and 13 * 160 = 2080.
    QCOMPARE(zellen(*zeile(t, s.pumpe), 3),
             (QStringList{"-/110/320", "-/660/1920", "-/660/1920", "-/715/2080", "-/660/1920"}));
    // 365 days give one date in each year from 2027 on, also across the leap year: 1 February 2027
    // and 2028, then 31 January 2029 and 2030.
    QCOMPARE(zellen(*zeile(t, s.halle), 3), (QStringList{"-/-/-", "-/500/-", "-/500/-", "-/500/-", "-/500/-"}));
    // The same in the view of all centres.
    const InvPlanTabelle k = plan.LadeKstKosten(auswahl(-1), plan.Kostenstellen());
    // A centre adds up its items: ET of 2027 is 660 from the pump plus 500 from the hall. The
    // column sums then agree with the item view, as no other centre has costs.
    QCOMPARE(zellen(*zeile(k, s.haustechnik), 3),
             (QStringList{"-/110/320", "-/1160/1920", "-/1160/1920", "-/1215/2080", "-/1160/1920"}));
    QCOMPARE(k.summen, t.summen);
    // Every item's view reads the parts of all tasks at once: the same cells.
    QCOMPARE(zellen(*zeile(plan.LadeAggregatKosten(auswahl(-1)), s.pumpe), 3), zellen(*zeile(t, s.pumpe), 3));
}

// Columns that feed the plan, given as text so that the test can put them into SQL. The first
// three letters of a table are the prefix of its columns; everyRow() builds the name of the id
// from them.
void TestInvPlanung::ausserhalbDesBereichs_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("a planned part's quantity") << "WerDaten" << "Wer_Anzahl";
    QTest::newRow("an article's unit price") << "ArtDaten" << "Art_PreisEinheit";
    QTest::newRow("the done orders' external costs") << "WalDaten" << "Wal_FbExtKosten";
    QTest::newRow("the done orders' internal costs") << "WalDaten" << "Wal_FbIntKosten";
    QTest::newRow("the done orders' spare parts") << "WalDaten" << "Wal_FbErsKosten";
    QTest::newRow("the done orders' other costs") << "WalDaten" << "Wal_FbSonKosten";
    QTest::newRow("a task's external costs") << "WatDaten" << "Wat_ExtKosten";
    QTest::newRow("a task's hours") << "WatDaten" << "Wat_IntStd";
    QTest::newRow("an hourly rate") << "StsDaten" << "Sts_Ansatz";
    QTest::newRow("a purchase price") << "AgrDaten" << "Agr_Preis";
}

// A value past its column's range in every row of the column, as an outside program stores
// it: the plan counts it as none, as a 0 there would count, in the view of a centre's items,
// of all items and of all centres alike, and the engine sums nothing it cannot hold.
void TestInvPlanung::ausserhalbDesBereichs()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    PlanSite s;
    // Gives the pump amounts from several sources: a price, a forecast task with a part, and done
    // orders. Whichever column is overwritten, cells fed by the others remain and must not change.
    s.db().exec("update AgrDaten set Agr_Preis = ?, Agr_IbsDatum = ?, Agr_LDauer = ? where Agr_Id = ?",
                {5000.0, am(2027, 3, 1), 2.0, s.pumpe});
    const int teil = insertRow(s.db(), "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filter", 12.5});
    const int wat = s.task({.agr = s.pumpe, .typ = 2, .intervall = 90, .naechste = am(2026, 5, 1), .intStd = 2,
                            .stsId = s.satz80, .ext = 30});
    insertRow(s.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {wat, teil, 2});
    for (const QVariant &ist : {am(2026, 4, 1), am(2026, 6, 1), am(2027, 2, 1)})
        s.order({.agr = s.pumpe, .ist = ist, .intKosten = 100, .extKosten = 40, .sonKosten = 10, .ersKosten = 25});

    // A fresh InvPlanung for each reading, so that nothing held by an earlier one can hide a
    // change in the database. The pump's row can be compared with its centre's because the hall
    // gets no costs here.
    const auto cells = [&] {
        InvPlanung plan(s.db());
        const InvPlanTabelle centre = plan.LadeAggregatKosten(auswahl(s.haustechnik));
        const InvPlanTabelle items = plan.LadeAggregatKosten(auswahl(-1));
        const InvPlanTabelle centres = plan.LadeKstKosten(auswahl(-1), plan.Kostenstellen());
        return QList<QStringList>{zellen(*zeile(centre, s.pumpe), 3), zellen(*zeile(items, s.pumpe), 3),
                                  zellen(*zeile(centres, s.haustechnik), 3)};
    };
    const auto everyRow = [&](double value) {
        for (const DbRow &r : s.db().rows("select " + table.left(3) + "_Id from " + table))
            writePastTheRange(s.db(), table, column, r.at(0).toInt(), value);
    };
    // The run with 0 is the yardstick: first the three views have to agree on it, then 1e308 must
    // give the same cells. A double ends at about 1.8e308, so a sum that took in just two of the
    // three orders would already overflow.
    everyRow(0);
    const QList<QStringList> none = cells();
    QCOMPARE(none[1], none[0]);
    QCOMPARE(none[2], none[0]);
    everyRow(1e308);
    QCOMPARE(cells(), none);
}

// Done orders bring actual costs: external, other and spare part costs go to ET, internal costs to
// DL. For the first order that is 40 + 10 + 25 = 75 and 100.
void TestInvPlanung::erledigteAuftraege()
{
    PlanSite s;
    s.order({.agr = s.pumpe, .ist = am(2026, 4, 1), .intKosten = 100, .extKosten = 40, .sonKosten = 10,
             .ersKosten = 25});
    // Work of an outside company alone.
    s.order({.agr = s.pumpe, .ist = am(2027, 5, 1), .extKosten = 500});
    // The last moment of the last year counts; the years around count nowhere.
    s.order({.agr = s.pumpe, .ist = am(2030, 12, 31, 23, 30), .intKosten = 7});
    // Half an hour before 2026 begins, and below it the first moment after 2030: a bound of the
    // range that is off by one would show as 1000 in a cell or a sum.
    s.order({.agr = s.pumpe, .ist = am(2025, 12, 31, 23, 30), .intKosten = 1000});
    s.order({.agr = s.pumpe, .ist = am(2031, 1, 1, 0, 0), .intKosten = 1000});
    // Not done: no actual costs.
    s.order({.agr = s.pumpe, .status = 3, .ist = am(2026, 4, 1), .intKosten = 1000, .extKosten = 1000});

    InvPlanung plan(s.db());
    const InvPlanTabelle t = plan.LadeAggregatKosten(auswahl(s.haustechnik));
    QCOMPARE(zellen(*zeile(t, s.pumpe), 3), (QStringList{"-/75/100", "-/500/-", "-/-/-", "-/-/-", "-/-/7"}));
    // The sums are laid out like the cells, but hold 0 where a cell would be empty. Index 1 and 2
    // are ET and DL of 2026, index 4 is ET of 2027 and index 14 DL of 2030.
    QCOMPARE(t.summen, (QList<double>{0, 75, 100, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
    const InvPlanTabelle k = plan.LadeKstKosten(auswahl(-1), plan.Kostenstellen());
    QCOMPARE(zellen(*zeile(k, s.haustechnik), 3), zellen(*zeile(t, s.pumpe), 3));
    // Only DL shown: one column per year.
    const InvPlanTabelle dl = plan.LadeAggregatKosten(auswahl(s.haustechnik, 2026, 5, {InvArt::Dienstleistung}));
    QCOMPARE(zellen(*zeile(dl, s.pumpe), 1), (QStringList{"100", "-", "-", "-", "7"}));
}

// Gives three items without a valid centre and the pump the same costs. The view of the unknown
// centre must hold the three and the root but not the pump, and must add up to the unknown row in
// the view of centres.
void TestInvPlanung::unbekannteKostenstelle()
{
    PlanSite s;
    for (int agr : {s.ohne, s.null_, s.weg, s.pumpe}) {
        s.order({.agr = agr, .ist = am(2027, 3, 1), .intKosten = 10, .extKosten = 1});
        // Life 0 means a single purchase, so each of the four items costs 100 in 2028 and nothing
        // in the other years.
        s.db().exec("update AgrDaten set Agr_Preis = 100, Agr_IBSDatum = ?, Agr_LDauer = 0 where Agr_Id = ?",
                    {am(2028, 1, 1), agr});
    }
    // Due once in each year from 2026 to 2030, with 1 h * 80 = 80 of DL each time.
    s.task({.agr = s.weg, .intervall = 365, .naechste = am(2026, 6, 1), .intStd = 1, .stsId = s.satz80});

    InvPlanung plan(s.db());
    const InvPlanTabelle agr = plan.LadeAggregatKosten(auswahl(0));
    QList<int> ids;
    for (const InvPlanZeile &z : agr.zeilen)
        ids << z.id;
    // Sorted, because the order of the rows does not matter here. The expected ids rise, since
    // PlanSite inserts the items in that order after the root.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<int>{s.wurzel, s.ohne, s.null_, s.weg}));
    QCOMPARE(zeile(agr, s.weg)->texte.at(1), QString("*unbekannt"));

    const InvPlanTabelle kst = plan.LadeKstKosten(auswahl(-1), plan.Kostenstellen());
    QCOMPARE(kst.zeilen.first().texte, QStringList{" * unbekannt"});
    // In 2027 the three orders give ET 3 * 1 = 3 and DL 3 * 10 = 30, to which the task adds 80, so
    // 110. In 2028 three prices of 100 make 300.
    QCOMPARE(zellen(kst.zeilen.first(), 3), (QStringList{"-/-/80", "-/3/110", "300/-/80", "-/-/80", "-/-/80"}));
    // The unknown row of the centres' view is the sum of the unknown centre's items.
    for (int c = 0; c < agr.summen.size(); ++c)
        QCOMPARE(kst.zeilen.first().werte.at(c).toDouble(), agr.summen.at(c));
    // IV of the unknown items too, and every cost of the range in the grand total.
    QCOMPARE(kst.zeilen.first().werte.at(2 * 3).toDouble(), 300.0);
    const InvPlanTabelle alle = plan.LadeAggregatKosten(auswahl(-1));
    QCOMPARE(summe(kst.summen), summe(alle.summen));
    // Four items with 11 from orders and 100 from the purchase, and five dates of the task: 44 +
    // 400 + 400 = 844. The pump is included, although its centre is valid.
    QCOMPARE(summe(kst.summen), 4 * 11.0 + 4 * 100.0 + 5 * 80.0);
}

// The plan object is made while the centre still exists, so the choice goes stale under it. The
// empty view still has its 15 sums, all 0, and the pump turns up in the view with id 0.
void TestInvPlanung::geloeschteKostenstelle()
{
    PlanSite s;
    s.order({.agr = s.pumpe, .ist = am(2027, 3, 1), .intKosten = 10});
    InvPlanung plan(s.db());
    // Chosen, then deleted: its items belong to no centre now, so the view is empty.
    s.db().exec("delete from KstDaten where Kst_Id = ?", {s.haustechnik});
    const InvPlanTabelle t = plan.LadeAggregatKosten(auswahl(s.haustechnik));
    QVERIFY(t.zeilen.isEmpty());
    QCOMPARE(t.summen, QList<double>(15, 0.0));
    QVERIFY(zeile(plan.LadeAggregatKosten(auswahl(0)), s.pumpe));
}

// The list begins with two entries that are no centres: all (-1) and unknown (0). Leer is missing
// because it has no items, also in the list without counts. The count is the number of items:
// root, Ohne, Null and Weg make 4, pump and hall 2.
void TestInvPlanung::kostenstellen()
{
    PlanSite s;
    QStringList texte;
    for (const InvKostenstelle &k : InvPlanung(s.db()).Kostenstellen())
        texte << InvPlanung::Eintrag(k);
    QCOMPARE(texte, (QStringList{"Alle Kostenstellen", "*unbekannte Kostenstelle (4)", "4711 / Haustechnik (2)"}));
    texte.clear();
    for (const InvKostenstelle &k : InvPlanung(s.db()).KostenstellenOhneAnzahl())
        texte << InvPlanung::Eintrag(k);
    QCOMPARE(texte, (QStringList{"Alle Kostenstellen", "*unbekannte Kostenstelle", "4711 / Haustechnik"}));
    InvPlanung plan(s.db());
    QCOMPARE(plan.LadeKstKosten(auswahl(-1), plan.Kostenstellen()).zeilen.at(1).texte,
             QStringList{" 4711 Haustechnik"});
    // The view lists the centres it is given, whatever was read since.
    const QList<InvKostenstelle> gegeben{{.id = -1}, {.id = 0}, {.id = s.leer, .nummer = "4800", .name = "Leer"}};
    // The entry with -1 gives no row and the one with 0 the unknown row. Leer gets its row
    // although it has no items, and Haustechnik, not in the given list, gets none.
    QStringList namen;
    for (const InvPlanZeile &z : plan.LadeKstKosten(auswahl(-1), gegeben).zeilen)
        namen << z.texte;
    QCOMPARE(namen, (QStringList{" * unbekannt", " 4800 Leer"}));
}

// The title takes the text of the choice, drops its count and puts the second argument at the end:
// with "(12)" and 4 it says 4. The blank before the dropped bracket stays, hence the gap before
// the closing angle bracket.
void TestInvPlanung::fenstertitel()
{
    QCOMPARE(InvPlanung::Fenstertitel("4711 / Haustechnik (35)", 35),
             QString("Investitionsplanung / Aggregatekosten der Kostenstelle <4711 / Haustechnik >  (35)"));
    QCOMPARE(InvPlanung::Fenstertitel("*unbekannte Kostenstelle (12)", 4),
             QString("Investitionsplanung / Aggregatekosten der Kostenstelle <*unbekannte Kostenstelle >  (4)"));
}

// Drives the window through its widgets: CB0 chooses the centre, CB1 the number of years, CB2 the
// first year, and Sg1 is the grid. The cells start after one leading column in the view of centres
// and after three in the view of items, and one more column follows them. A new choice starts a
// background read, so the grid shows it only after backgroundReadsEnded(). The site is declared
// before the window in these tests, so the window is destroyed first.
class TestInvPlanWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensOnAllCentres();
    void itemsOfACentre();
    void kinds();
    void centreDeletedAfterOpening();
    void exportsTheGrid();
    void opensBeforeItsReadEnds();
    void copiesWhatTheReadBrings();
    void aNewerChoiceWins();
    void showsInvestmentsBeforeRunningCosts();
};

// Checks the window as it comes up: all centres, 20 years from the site's current one and three
// kinds, so 20 * 3 cells between the leading column and the hidden last one.
void TestInvPlanWindow::opensOnAllCentres()
{
    PlanSite s;
    s.order({.agr = s.pumpe, .ist = am(2027, 3, 1), .intKosten = 100, .extKosten = 40});
    auto w = openModuleWindow<TInvPlanDlg>(40);
    QCOMPARE(w->windowTitle(), QString("Investitionsplanung / Übersicht aller Kostenstellen"));
    QCOMPARE(w->CB0->itemText(0), QString("Alle Kostenstellen"));
    QCOMPARE(w->CB0->itemText(1), QString("*unbekannte Kostenstelle (4)"));
    QCOMPARE(w->CB0->itemText(2), QString("4711 / Haustechnik (2)"));
    QCOMPARE(w->CB2->itemText(0), QString("1995"));
    QCOMPARE(w->CB2->currentText(), QString("2026"));
    QCOMPARE(w->CB2->itemText(w->CB2->count() - 1), QString("2026"));
    QCOMPARE(w->CB1->currentText(), QString("20  Jahre"));
    QCOMPARE(w->Sg1->rows().columnCount(), 20 * 3 + 2);
    QCOMPARE(w->Sg1->headerText(0, 0), QString(" Kostenstellen:"));
    // 2027 starts at column 1 + 1 * 3 = 4, so its ET is column 5 and its DL column 6. The year
    // stands over the first of its three columns.
    QCOMPARE(w->Sg1->headerText(0, 4), QString("2027"));
    QCOMPARE(w->Sg1->headerText(1, 4), QString("IV"));
    QCOMPARE(w->Sg1->headerText(1, 5), QString("ET"));
    QCOMPARE(w->Sg1->headerText(1, 6), QString("DL"));
    QCOMPARE(ersteSpalte(*w->Sg1), (QStringList{" * unbekannt", " 4711 Haustechnik", "SUMME:"}));
    QCOMPARE(w->Sg1->text(1, 5), QString("40,00"));
    // Row 2 is the sum row, below the unknown centre in row 0 and Haustechnik in row 1. The
    // unknown centre has no costs, and its cells are blank, not 0,00.
    QCOMPARE(w->Sg1->text(2, 6), QString("100,00"));
    QVERIFY(w->Sg1->text(0, 6).isEmpty());
    QCOMPARE(w->Sg1->rowHeight(2), 40);
    QVERIFY(w->Sg1->isColumnHidden(w->Sg1->rows().columnCount() - 1));
}

void TestInvPlanWindow::itemsOfACentre()
{
    PlanSite s;
    s.order({.agr = s.pumpe, .ist = am(2027, 3, 1), .intKosten = 100});
    auto w = openModuleWindow<TInvPlanDlg>(40);
    // Entry 0 is all centres, 1 the unknown one, 2 Haustechnik. AktKstId changes at once with the
    // choice; the grid follows when the read has ended.
    w->CB0->setCurrentIndex(2);
    QCOMPARE(w->AktKstId, s.haustechnik);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->Sg1->rows().columnCount(), 20 * 3 + 4);
    QCOMPARE(w->Sg1->headerText(0, 1), QString(" Kostenstelle:"));
    // The empty hall is hidden and not counted.
    QCOMPARE(ersteSpalte(*w->Sg1), (QStringList{"Pumpe", "SUMME:"}));
    QCOMPARE(w->windowTitle(), QString("Investitionsplanung / Aggregatekosten der Kostenstelle <4711 / Haustechnik >  (1)"));
    // Until this click the empty rows are hidden. The number in the title follows the rows that
    // are visible, 1 and then 2, without the sum row.
    w->BtnLeerzeilen->click();
    QVERIFY(!w->MnuLeerzeilen->isChecked());
    QCOMPARE(ersteSpalte(*w->Sg1), (QStringList{"Halle", "Pumpe", "SUMME:"}));
    QCOMPARE(w->windowTitle(), QString("Investitionsplanung / Aggregatekosten der Kostenstelle <4711 / Haustechnik >  (2)"));
    // The setting for empty rows outlives the change of view, which is why four items without any
    // costs are listed.
    w->CB0->setCurrentIndex(1);
    QCOMPARE(w->AktKstId, 0);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(ersteSpalte(*w->Sg1), (QStringList{"Gesamtanlage", "Null", "Ohne", "Weg", "SUMME:"}));
    QCOMPARE(w->Sg1->text(0, 1), QString("*unbekannt"));
}

// Button and menu action of a kind go together: a click on BtnET unchecks MnuET, and triggering
// MnuIV unchecks BtnIV. The number of columns shows the effect: 5 * 3 + 2 = 17, then 5 * 2 + 2 =
// 12, then 5 + 2 = 7.
void TestInvPlanWindow::kinds()
{
    PlanSite s;
    auto w = openModuleWindow<TInvPlanDlg>(40);
    w->CB1->setCurrentIndex(0);
    QCOMPARE(w->AnzJahre, 5);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->Sg1->rows().columnCount(), 5 * 3 + 2);
    w->BtnET->click();
    QVERIFY(!w->MnuET->isChecked());
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->Sg1->rows().columnCount(), 5 * 2 + 2);
    QCOMPARE(w->Sg1->headerText(1, 1), QString("IV"));
    QCOMPARE(w->Sg1->headerText(1, 2), QString("DL"));
    // With two kinds per year, 2027 starts at 1 + 1 * 2 = 3.
    QCOMPARE(w->Sg1->headerText(0, 3), QString("2027"));
    w->MnuIV->trigger();
    QVERIFY(!w->BtnIV->isChecked());
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->Sg1->rows().columnCount(), 5 + 2);
    QCOMPARE(w->Sg1->headerText(1, 2), QString("DL"));
    // The last kind shown stays.
    w->BtnDL->click();
    QVERIFY(w->BtnDL->isChecked());
    w->MnuDL->trigger();
    QVERIFY(w->MnuDL->isChecked());
    QVERIFY(w->Arten() == QList<InvArt>{InvArt::Dienstleistung});
    QCOMPARE(w->Sg1->rows().columnCount(), 5 + 2);
    w->CB2->setCurrentIndex(w->CB2->findText("2020"));
    QCOMPARE(w->StartJahr, 2020);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->Sg1->headerText(0, 1), QString("2020"));
}

// The choice still offers the centre, since the window filled it before the deletion. Entry 2
// therefore stands for an id that no longer has a row.
void TestInvPlanWindow::centreDeletedAfterOpening()
{
    PlanSite s;
    s.order({.agr = s.pumpe, .ist = am(2027, 3, 1), .intKosten = 100});
    auto w = openModuleWindow<TInvPlanDlg>(40);
    s.db().exec("delete from KstDaten where Kst_Id = ?", {s.haustechnik});
    w->CB0->setCurrentIndex(2);
    QVERIFY(backgroundReadsEnded());
    // No other centre's items: only the sum row, with zero sums.
    QCOMPARE(ersteSpalte(*w->Sg1), QStringList{"SUMME:"});
    QCOMPARE(w->Sg1->value(0, 4).toDouble(), 0.0);
    QCOMPARE(w->Sg1->headerText(1, 3), QString("IV"));
    // Its items are among the unknown centre's now.
    w->CB0->setCurrentIndex(1);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(ersteSpalte(*w->Sg1), (QStringList{"Pumpe", "SUMME:"}));
}

void TestInvPlanWindow::exportsTheGrid()
{
    PlanSite s;
    QTemporaryDir dir;
    QList<SaveFileRequest> asked;
    // Takes the place of the file dialog: it records what the export asks for and returns a path
    // without a suffix, while the file is later found as plan.xlsx. The previous chooser is put
    // back right after the click, because the lambda refers to locals of this test.
    const SaveFileChooser previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &request) {
        asked << request;
        return dir.filePath("plan");
    });
    s.order({.agr = s.pumpe, .ist = am(2026, 3, 1), .intKosten = 100, .extKosten = 40});
    // Exported while the table is still read: the export writes what the read brings.
    auto w = oeffnenOhneWarten();
    QCOMPARE(BackgroundReads::pending(), 1);
    w->BtnExportClick();
    setSaveFileChooser(previous);
    QCOMPARE(BackgroundReads::pending(), 0);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().fileName, QString("Investitionen"));
    QCOMPARE(asked.first().filter, QString("Excel (xlsx)|*.xlsx"));
    QVERIFY(xlsxPart(dir.filePath("plan.xlsx"), "xl/workbook.xml").contains("name=\"Investitionen\""));
    const ReadSheet sheet = readSheet(dir.filePath("plan.xlsx"));
    // Two header rows and the unknown centre come first, so Haustechnik is row 4; B, C and D are
    // IV, ET and DL of 2026.
    QCOMPARE(sheet.values.value("A4"), QString(" 4711 Haustechnik"));
    QCOMPARE(sheet.values.value("C4").toDouble(), 40.0);
    QCOMPARE(sheet.values.value("D4").toDouble(), 100.0);
}

void TestInvPlanWindow::opensBeforeItsReadEnds()
{
    PlanSite s;
    s.order({.agr = s.pumpe, .ist = am(2027, 3, 1), .intKosten = 100, .extKosten = 40});
    s.task({.agr = s.halle, .typ = 2, .intervall = 365, .naechste = am(2028, 2, 1), .intStd = 1, .stsId = s.satz80,
            .ext = 500});
    // Atomic, as statements of the background read may be observed on another thread. The observer
    // refers to both counters, so it is removed before they go out of scope; that also keeps the
    // statements of the second plan below out of the count.
    std::atomic<int> kostenstellenGelesen = 0;
    std::atomic<int> gezaehlt = 0;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) {
        if (sql.contains("Kst_Nummer"))
            ++kostenstellenGelesen;
        if (sql.contains("count(") && sql.contains("AgrDaten"))
            ++gezaehlt;
    });
    auto w = oeffnenOhneWarten();
    // The choice is there at once; its item counts, which read every item, come with the table.
    QCOMPARE(gezaehlt.load(), 0);
    QCOMPARE(w->CB0->itemText(1), QString("*unbekannte Kostenstelle"));
    QCOMPARE(w->CB0->itemText(2), QString("4711 / Haustechnik"));
    QCOMPARE(BackgroundReads::pending(), 1);
    // Until the first table arrives the grid has no rows at all, not even the sum row. Title and
    // cursor are then the signs that a read is running.
    QCOMPARE(w->Sg1->rowCount(), 0);
    QCOMPARE(w->windowTitle(), QString("Tabelle wird aufgebaut ....."));
    QCOMPARE(w->cursor().shape(), Qt::BusyCursor);
    QVERIFY(backgroundReadsEnded());
    Db::setStatementObserver({});
    // The centres the choice was filled with are the rows of the first view.
    QCOMPARE(kostenstellenGelesen.load(), 1);
    QCOMPARE(gezaehlt.load(), 1);
    QCOMPARE(w->CB0->itemText(1), QString("*unbekannte Kostenstelle (4)"));
    QCOMPARE(w->CB0->itemText(2), QString("4711 / Haustechnik (2)"));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(w->windowTitle(), QString("Investitionsplanung / Übersicht aller Kostenstellen"));

    // A direct calculation with the window's 20 years is the expectation for the whole grid.
    // Column 0 holds the name, so cell c is found at 1 + c, and the sums are in row 2.
    InvPlanung plan(s.db());
    const InvPlanTabelle t = plan.LadeKstKosten(auswahl(-1, 2026, 20), plan.Kostenstellen());
    QCOMPARE(ersteSpalte(*w->Sg1), (QStringList{" * unbekannt", " 4711 Haustechnik", "SUMME:"}));
    for (int r = 0; r < t.zeilen.size(); ++r)
        for (int c = 0; c < t.zeilen[r].werte.size(); ++c)
            QCOMPARE(w->Sg1->value(r, 1 + c).toDouble(), t.zeilen[r].werte[c].toDouble());
    for (int c = 0; c < t.summen.size(); ++c)
        QCOMPARE(w->Sg1->value(2, 1 + c).toDouble(), t.summen[c]);
    QCOMPARE(w->Sg1->text(1, 5), QString("40,00"));
    // 2028 starts at column 1 + 2 * 3 = 7, so column 8 is the hall's 500 of ET and column 9 its DL
    // of 1 h * 80.
    QCOMPARE(w->Sg1->text(1, 8), QString("500,00"));
    QCOMPARE(w->Sg1->text(1, 9), QString("80,00"));
}

void TestInvPlanWindow::copiesWhatTheReadBrings()
{
    PlanSite s;
    s.order({.agr = s.pumpe, .ist = am(2027, 3, 1), .intKosten = 100, .extKosten = 40});
    // A known text goes in first, so that a click that copied nothing would be noticed.
    QApplication::clipboard()->setText("vorher");
    auto w = oeffnenOhneWarten();
    QCOMPARE(BackgroundReads::pending(), 1);
    // The test does not wait itself: the click has to bring the read to its end before it copies,
    // or the clipboard would hold a grid without rows.
    w->findChild<QToolButton *>("BtnKopieren")->click();
    QCOMPARE(BackgroundReads::pending(), 0);
    const QString kopiert = QApplication::clipboard()->text();
    QCOMPARE(kopiert, w->Sg1->toTabText(false));
    QVERIFY(kopiert.contains(" 4711 Haustechnik"));
    QVERIFY(kopiert.contains("40,00"));
}

void TestInvPlanWindow::aNewerChoiceWins()
{
    PlanSite s;
    s.order({.agr = s.pumpe, .ist = am(2027, 3, 1), .intKosten = 100});
    auto w = oeffnenOhneWarten();
    // Chosen while the first view is read: the centre's items, over five years, replace it.
    w->CB1->setCurrentIndex(0);
    w->CB0->setCurrentIndex(2);
    // Two choices were made in a row, yet one read is pending: the newer choice replaces the
    // earlier read and does not queue behind it. The grid ends up with the last state of both
    // boxes, five years and the items of Haustechnik.
    QCOMPARE(BackgroundReads::pending(), 1);
    QVERIFY(backgroundReadsEnded());
    // The view of items has three leading columns, so the DL of 2027 is at 3 + 3 + 2 = 8. It is
    // read below from row 1, because a hidden row keeps its place in the grid.
    QCOMPARE(w->Sg1->rows().columnCount(), 5 * 3 + 4);
    QCOMPARE(ersteSpalte(*w->Sg1), (QStringList{"Pumpe", "SUMME:"}));
    // The read that replaced the first one brought the choice's counts.
    QCOMPARE(w->CB0->itemText(2), QString("4711 / Haustechnik (2)"));
    // The hidden hall comes first.
    QCOMPARE(w->Sg1->text(1, 3 + 3 + 2), QString("100,00"));
    // Showing empty rows works on the rows read; no read of its own.
    w->BtnLeerzeilen->click();
    QCOMPARE(BackgroundReads::pending(), 0);
    QCOMPARE(ersteSpalte(*w->Sg1), (QStringList{"Halle", "Pumpe", "SUMME:"}));
}

// The centres are visible with their investments while the orders and tasks are still read,
// then whole while the choice's items are counted; the table they fill in is the one read
// whole.
void TestInvPlanWindow::showsInvestmentsBeforeRunningCosts()
{
    PlanSite s;
    s.order({.agr = s.pumpe, .ist = am(2027, 3, 1), .intKosten = 100, .extKosten = 40});
    s.task({.agr = s.halle, .typ = 2, .intervall = 365, .naechste = am(2028, 2, 1), .intStd = 1, .stsId = s.satz80,
            .ext = 500});
    // The purchase of 300 falls in 2028, the year in which the hall's task starts too. So 2028 has
    // one amount that is there early and two that come later, and the stages of the read can be
    // told apart.
    s.db().exec("update AgrDaten set Agr_Preis = 300, Agr_IBSDatum = ?, Agr_LDauer = 0 where Agr_Id = ?",
                {am(2028, 1, 1), s.pumpe});
    struct Anblick
    {
        int lesungen;
        QString titel;
        QStringList zeilen;
        QStringList haustechnik2027, haustechnik2028;
    };
    // Haustechnik's cells IV, ET, DL of a year, 2026 in columns 1 to 3.
    const auto jahr = [](const ListGrid &g, int j) {
        // For 2027 this is 1 + 1 * 3 = 4, the IV, followed by ET and DL. Row 1 is Haustechnik,
        // below the unknown centre.
        const int c = 1 + (j - 2026) * 3;
        return QStringList{g.text(1, c), g.text(1, c + 1), g.text(1, c + 2)};
    };
    // Declared before the window, so it outlives the window and the connection that writes to it.
    QList<Anblick> vorab;
    auto w = oeffnenOhneWarten();
    // Takes a look at each reset of the model while a read is pending; resets that leave the grid
    // empty or come after the last read are not recorded. The window is the context object, so the
    // connection ends with it.
    QObject::connect(&w->Sg1->rows(), &QAbstractItemModel::modelReset, w.get(), [&] {
        if (BackgroundReads::pending() > 0 && w->Sg1->rowCount() > 0)
            vorab << Anblick{BackgroundReads::pending(), w->windowTitle(), ersteSpalte(*w->Sg1),
                             jahr(*w->Sg1, 2027), jahr(*w->Sg1, 2028)};
    });
    QVERIFY(backgroundReadsEnded());
    // Then the whole table, while the choice's items are counted.
    QCOMPARE(vorab.size(), 2);
    for (const Anblick &a : vorab) {
        QCOMPARE(a.lesungen, 1);
        QCOMPARE(a.titel, QString("Tabelle wird aufgebaut ....."));
        QCOMPARE(a.zeilen, (QStringList{" * unbekannt", " 4711 Haustechnik", "SUMME:"}));
    }
    // In the first look the order of 2027 is missing and 2028 has just the price. The second adds
    // 40 and 100 to 2027, and to 2028 the hall's 500 and 1 h * 80.
    QCOMPARE(vorab[0].haustechnik2027, (QStringList{"", "", ""}));
    QCOMPARE(vorab[0].haustechnik2028, (QStringList{"300,00", "", ""}));
    QCOMPARE(vorab[1].haustechnik2027, (QStringList{"", "40,00", "100,00"}));
    QCOMPARE(vorab[1].haustechnik2028, (QStringList{"300,00", "500,00", "80,00"}));

    QCOMPARE(w->windowTitle(), QString("Investitionsplanung / Übersicht aller Kostenstellen"));
    QCOMPARE(jahr(*w->Sg1, 2027), (QStringList{"", "40,00", "100,00"}));
    QCOMPARE(jahr(*w->Sg1, 2028), (QStringList{"300,00", "500,00", "80,00"}));
    InvPlanung plan(s.db());
    const InvPlanTabelle t = plan.LadeKstKosten(auswahl(-1, 2026, 20), plan.Kostenstellen());
    QCOMPARE(ersteSpalte(*w->Sg1), vorab[0].zeilen);
    // Compared as QVariant, not as numbers as in opensBeforeItsReadEnds(), where an empty cell and
    // a 0 read alike.
    for (int r = 0; r < t.zeilen.size(); ++r)
        for (int c = 0; c < t.zeilen[r].werte.size(); ++c)
            QCOMPARE(w->Sg1->value(r, 1 + c), t.zeilen[r].werte[c]);
    for (int c = 0; c < t.summen.size(); ++c)
        QCOMPARE(w->Sg1->value(2, 1 + c).toDouble(), t.summen[c]);
}

namespace {

// Time-based tasks of the centres' items: two that fall due alike on the pump (one group),
// one of the hall without a rate, one of an item whose centre was deleted due before the
// shown years, one weekly of an item without centre with hours below 0, and some that are
// not forecast (by operating hours, without interval, without next date) or after the last
// year. The parts are priced by a filter and a seal without price.
struct ForecastSite : PlanSite
{
    ForecastSite()
    {
        satz95 = insertRow(db(), "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Elektriker", 95.5});
        filter = insertRow(db(), "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filter", 12.5});
        dichtung = insertRow(db(), "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Dichtung", QVariant()});
        // t1 and t2 are due on the same day, at 10 and at 8 o'clock, and repeat every 30 days, so
        // they share their dates. One such date costs DL (2 + 1.5) * 80 = 280 and ET 30 + 2 *
        // 12.50 = 55; the seal has no price and adds nothing.
        t1 = task({.agr = pumpe, .typ = 3, .intervall = 30, .naechste = am(2026, 11, 15, 10), .intStd = 2,
                   .stsId = satz80, .ext = 30});
        t2 = task({.agr = pumpe, .intervall = 30, .naechste = am(2026, 11, 15, 8), .intStd = 1.5, .stsId = satz80});
        t3 = task({.agr = halle, .intervall = 365, .naechste = am(2027, 2, 1), .intStd = 4, .ext = 500});
        t4 = task({.agr = weg, .intervall = 90, .naechste = am(2025, 12, 1), .intStd = 1, .stsId = satz95});
        // Gets its -1 hours afterwards through writePastTheRange(). Hours below 0 count as none,
        // so a date brings no DL, just ET of 10.10 + 0.3 * 12.50 = 13.85.
        t5 = task({.agr = ohne, .intervall = 7, .naechste = am(2026, 1, 5), .stsId = satz80, .ext = 10.1});
        writePastTheRange(db(), "WatDaten", "Wat_IntStd", t5, -1);
        t6 = task({.agr = pumpe, .typ = 1, .intervall = 30, .naechste = am(2026, 11, 15), .ext = 1000});
        t7 = task({.agr = pumpe, .intervall = 0, .naechste = am(2026, 11, 15), .ext = 1000});
        t8 = task({.agr = pumpe, .intervall = 30, .naechste = {}, .ext = 1000});
        // Due one day after 2030: outside the selection from 2026, but inside the 20 years from
        // 2020, which reach to 2039.
        t9 = task({.agr = halle, .intervall = 30, .naechste = am(2031, 1, 1), .ext = 1000});
        p1 = part(t1, filter, 2);
        p2 = part(t1, dichtung, 1);
        p3 = part(t5, filter, 0.3);
        p4 = part(t3, filter, 1);
        preis(pumpe, 1200, am(2019, 5, 3), 3.5);
        // Life 0 and bought in 2000, before the years of the selections used here, so the 50000
        // must not appear in a plan.
        preis(halle, 50000, am(2000, 1, 1), 0);
        preis(weg, 80, am(2027, 7, 1, 23, 59), 2);
        preis(ohne, 10.1, am(2024, 12, 31, 23), 1);
        preis(null_, -5, am(2026, 2, 1), 1);
    }

    // Writes the three values that decide the purchases of an item together, so a test row that
    // means to change one of them has to repeat the other two as the constructor set them.
    void preis(int agr, double preis, const QDateTime &ibs, const QVariant &lDauer)
    {
        db().exec("update AgrDaten set Agr_Preis = ?, Agr_IBSDatum = ?, Agr_LDauer = ? where Agr_Id = ?",
                  {preis, ibs, lDauer, agr});
    }

    int part(int wat, int art, const QVariant &anzahl)
    {
        return insertRow(db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {wat, art, anzahl});
    }

    // Updates one row by its id. werte holds the values for the question marks in set, in their
    // order, and then the id as the last one. The id column is built from the first three letters
    // of the table: WatDaten gives Wat_Id.
    void set(const QString &tabelle, const QString &set, const QVariantList &werte)
    {
        db().exec("update " + tabelle + " set " + set + " where " + tabelle.left(3) + "_Id = ?", werte);
    }

    int satz95 = 0, filter = 0, dichtung = 0;
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0, t7 = 0, t8 = 0, t9 = 0;
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

// "row: cells" with the cells as the window shows them, two decimals, empty ones as "-".
QString gezeigt(const InvPlanZeile &z)
{
    // The id leads the text, so equal cells under another centre still differ. Two decimals hide
    // the tiny remainders that appear when doubles are added up in another order.
    QStringList zellen;
    for (const QVariant &v : z.werte)
        zellen << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'f', 2));
    return QString::number(z.id) + ": " + zellen.join(QLatin1Char('/'));
}

// "centre: cells" of every centre as the per-centre view plans them, read item by item and
// task by task with each task's item's centre, rate and parts, the way the view read them
// before the database kept the items' and tasks' groups. The cells are those the window
// shows: two decimals.
QStringList planAusDenEinzelnen(Db &db, const InvAuswahl &a)
{
    // The reference: first the investments, then the forecast, gathered per centre with one
    // InvJahr for each year. Done orders are left out, so it matches the view only on a site that
    // has none.
    const QDate start(a.startJahr, 1, 1);
    const QDate ende(a.letztesJahr(), 12, 31);
    // The key is the centre's id, with 0 for the unknown one. QMap runs through its keys in rising
    // order, the order in which planInDerAnsicht() returns its rows too.
    QMap<int, QList<InvJahr>> jeStelle;
    // The left join keeps items whose centre is missing: null, 0 and a deleted centre all give a
    // null Kst_Id, which toInt() turns into 0.
    for (const DbRow &r : db.rows("select kst.Kst_Id, a.Agr_Preis, a.Agr_IBSDatum, a.Agr_LDauer from AgrDaten a"
                                  " left join KstDaten kst on kst.Kst_Id = a.Agr_KstId")) {
        QList<InvJahr> &jahre = jeStelle[r.at(0).toInt()];
        jahre.resize(a.anzJahre);
        // The years returned lie inside the selection, so j - a.startJahr is a valid index: 2028
        // with a start in 2026 is index 2.
        for (int j : InvPlanung::Investitionsjahre(r.at(1).toDouble(), r.at(2).toDate(), r.at(3).toDouble(),
                                                   a.startJahr, a.anzJahre))
            jahre[j - a.startJahr].investition += r.at(1).toDouble();
    }
    // A part without a price multiplies to null, which sum() skips, and a task without parts gives
    // null, read as 0. The inner join drops tasks whose item is gone. The upper bound is the
    // midnight after the last day, so a date at any hour of that day counts, and a null date fails
    // the comparison. There is no lower bound, since a task due earlier can repeat into the shown
    // years.
    for (const DbRow &r : db.rows("select kst.Kst_Id, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd, s.Sts_Ansatz,"
                                  " t.Wat_ExtKosten, (select sum(r.Wer_Anzahl * p.Art_PreisEinheit) from WerDaten r"
                                  " join ArtDaten p on p.Art_Id = r.Wer_ArtId where r.Wer_WatId = t.Wat_Id)"
                                  " from WatDaten t join AgrDaten a on a.Agr_Id = t.Wat_AgrId"
                                  " left join KstDaten kst on kst.Kst_Id = a.Agr_KstId"
                                  " left join StsDaten s on s.Sts_Id = t.Wat_StsId"
                                  " where t.Wat_IntvTyp in (?, ?) and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?",
                                  {2, 3, 1, QDateTime(ende.addDays(1), QTime(0, 0))})) {
        QList<InvJahr> &jahre = jeStelle[r.at(0).toInt()];
        jahre.resize(a.anzJahre);
        const double stunden = r.at(3).toDouble();
        // Hours count only above 0 and with a rate. Without this test the -1 hours of t5 would
        // take 80 off at each date.
        const double intern = stunden > 0 && !r.at(4).isNull() ? stunden * r.at(4).toDouble() : 0.0;
        // The dates have to lie between start and ende, since their year becomes the index into
        // jahre.
        for (const QDate &d : WplFaelligkeiten(r.at(1).toDate(), r.at(2).toInt(), start, ende)) {
            InvJahr &j = jahre[d.year() - a.startJahr];
            j.intern += intern;
            j.extern_ += r.at(5).toDouble();
            j.ersatzteile += r.at(6).toDouble();
        }
    }
    QStringList s;
    // Rows without amounts are left out here and in planInDerAnsicht(), because the view also
    // lists centres that have items but no costs.
    for (auto it = jeStelle.cbegin(); it != jeStelle.cend(); ++it) {
        const InvPlanZeile z{.id = it.key(), .texte = {}, .werte = InvPlanung::Eintragen(*it, a.arten)};
        if (!z.leer())
            s << gezeigt(z);
    }
    return s;
}

// The same as the per-centre view shows it.
QStringList planInDerAnsicht(Db &db, const InvAuswahl &a)
{
    // The rows arrive in the order of the view; the map sorts them by id, so that the list can be
    // compared with the reference.
    InvPlanung plan(db);
    QMap<int, QString> jeStelle;
    for (const InvPlanZeile &z : plan.LadeKstKosten(a, plan.Kostenstellen()).zeilen)
        if (!z.leer())
            jeStelle.insert(z.id, gezeigt(z));
    return jeStelle.values();
}

using Aenderung = std::function<void(ForecastSite &)>;

} // namespace

// Lets a std::function be test data: a row carries the change itself, to be run on the site that
// followsEveryChange() builds.
Q_DECLARE_METATYPE(Aenderung)

// The per-centre view plans the investments and forecasts the time-based tasks from the
// groups the database keeps of the items and tasks: whatever changes, it shows what the items
// and tasks themselves give.
class TestKeptForecast : public QObject
{
    Q_OBJECT

private slots:
    void followsEveryChange_data();
    void followsEveryChange();
};

void TestKeptForecast::followsEveryChange_data()
{
    QTest::addColumn<Aenderung>("aenderung");
    // The helpers make an Aenderung for one table. The ids are not known while the rows are set
    // up, so they come from a function that is called later with the site. The lambdas copy what
    // they capture, because this method has returned by the time a change runs.
    const auto wat = [](const QString &set, std::function<QVariantList(ForecastSite &)> werte) {
        return Aenderung([=](ForecastSite &s) { s.set(QStringLiteral("WatDaten"), set, werte(s)); });
    };
    const auto wer = [](const QString &set, std::function<QVariantList(ForecastSite &)> werte) {
        return Aenderung([=](ForecastSite &s) { s.set(QStringLiteral("WerDaten"), set, werte(s)); });
    };
    const auto agr = [](const QString &set, std::function<QVariantList(ForecastSite &)> werte) {
        return Aenderung([=](ForecastSite &s) { s.set(QStringLiteral("AgrDaten"), set, werte(s)); });
    };
    const auto loesche = [](const QString &tabelle, std::function<int(ForecastSite &)> id) {
        return Aenderung([=](ForecastSite &s) {
            s.db().exec("delete from " + tabelle + " where " + tabelle.left(3) + "_Id = ?", {id(s)});
        });
    };
    // No change: the groups as the fixture's own inserts and updates have built them up.
    QTest::newRow("as made") << Aenderung([](ForecastSite &) {});
    QTest::newRow("task added") << Aenderung([](ForecastSite &s) {
        s.part(s.task({.agr = s.halle, .intervall = 14, .naechste = am(2026, 2, 1), .intStd = 0.5,
                       .stsId = s.satz95, .ext = 3}),
               s.filter, 4);
    });
    QTest::newRow("task deleted") << loesche(QStringLiteral("WatDaten"), [](ForecastSite &s) { return s.t1; });
    QTest::newRow("hours changed") << wat("Wat_IntStd = 0.25", [](ForecastSite &s) { return QVariantList{s.t2}; });
    // The 2 hours of t1 must vanish from the group, while the 1.5 hours of t2 stay in it.
    QTest::newRow("hours below 0") << Aenderung([](ForecastSite &s) {
        writePastTheRange(s.db(), "WatDaten", "Wat_IntStd", s.t1, -3);
    });
    QTest::newRow("hours cleared") << wat("Wat_IntStd = null", [](ForecastSite &s) { return QVariantList{s.t3}; });
    QTest::newRow("external costs changed, cleared")
        << wat("Wat_ExtKosten = null", [](ForecastSite &s) { return QVariantList{s.t1}; });
    QTest::newRow("another rate") << wat("Wat_StsId = ?", [](ForecastSite &s) { return QVariantList{s.satz95, s.t2}; });
    QTest::newRow("rate cleared") << wat("Wat_StsId = null", [](ForecastSite &s) { return QVariantList{s.t1}; });
    // Changes the rate and no task, so the cost of the tasks using it has to follow: t1 and t2
    // together give 3.5 h * 81.25 = 284.375 per date instead of 280.
    QTest::newRow("rate's amount changed") << Aenderung([](ForecastSite &s) {
        s.set(QStringLiteral("StsDaten"), QStringLiteral("Sts_Ansatz = 81.25"), {s.satz80});
    });
    QTest::newRow("rate deleted") << loesche(QStringLiteral("StsDaten"), [](ForecastSite &s) { return s.satz80; });
    QTest::newRow("interval changed") << wat("Wat_IntvZeit = 45", [](ForecastSite &s) { return QVariantList{s.t1}; });
    QTest::newRow("interval to 0") << wat("Wat_IntvZeit = 0", [](ForecastSite &s) { return QVariantList{s.t3}; });
    QTest::newRow("interval given") << wat("Wat_IntvZeit = 60", [](ForecastSite &s) { return QVariantList{s.t7}; });
    QTest::newRow("by operating hours") << wat("Wat_IntvTyp = 1", [](ForecastSite &s) { return QVariantList{s.t2}; });
    QTest::newRow("by the calendar") << wat("Wat_IntvTyp = 3", [](ForecastSite &s) { return QVariantList{s.t6}; });
    // From 8 o'clock to the last minute of the same day: the due dates stay, and so does the group
    // shared with t1.
    QTest::newRow("next date within its day")
        << wat("Wat_NWartDatum = ?", [](ForecastSite &s) { return QVariantList{am(2026, 11, 15, 23, 59), s.t2}; });
    QTest::newRow("next date moved by generation")
        << wat("Wat_LWartDatum = Wat_NWartDatum, Wat_NWartDatum = ?",
               [](ForecastSite &s) { return QVariantList{am(2026, 12, 15), s.t1}; });
    // t9 moves to the last day of the selection from 2026. At noon it still counts, because the
    // range ends at the following midnight.
    QTest::newRow("next date into the shown years")
        << wat("Wat_NWartDatum = ?", [](ForecastSite &s) { return QVariantList{am(2030, 12, 31, 12), s.t9}; });
    QTest::newRow("next date cleared") << wat("Wat_NWartDatum = null", [](ForecastSite &s) { return QVariantList{s.t3}; });
    QTest::newRow("next date given") << wat("Wat_NWartDatum = ?", [](ForecastSite &s) {
        return QVariantList{am(2026, 3, 1), s.t8};
    });
    // Uses taskNachfuehren() in a transaction, so the sums are also tested with the update that
    // this rule makes, not just with statements written here.
    QTest::newRow("acknowledged") << Aenderung([](ForecastSite &s) {
        s.db().transaction([&](Tx &tx) {
            QVERIFY(taskNachfuehren(tx, {.watId = s.t2, .agrId = s.pumpe, .istDatum = am(2026, 4, 20, 9)}));
        });
    });
    QTest::newRow("interval and date restored") << wat("Wat_IntvZeit = 10, Wat_NWartDatum = ?", [](ForecastSite &s) {
        return QVariantList{am(2026, 6, 3), s.t4};
    });
    QTest::newRow("task to another item") << wat("Wat_AgrId = ?", [](ForecastSite &s) { return QVariantList{s.null_, s.t1}; });
    // No item has the id 999999, so t3 drops out of the plan, as the inner join in the reference
    // drops it.
    QTest::newRow("task to no item") << wat("Wat_AgrId = ?", [](ForecastSite &s) { return QVariantList{999999, s.t3}; });
    QTest::newRow("part added") << Aenderung([](ForecastSite &s) { s.part(s.t2, s.filter, 3); });
    QTest::newRow("part's quantity changed") << wer("Wer_Anzahl = 7", [](ForecastSite &s) { return QVariantList{s.p1}; });
    QTest::newRow("part's quantity cleared") << wer("Wer_Anzahl = null", [](ForecastSite &s) { return QVariantList{s.p3}; });
    QTest::newRow("part of another article")
        << wer("Wer_ArtId = ?", [](ForecastSite &s) { return QVariantList{s.dichtung, s.p1}; });
    QTest::newRow("part to another task") << wer("Wer_WatId = ?", [](ForecastSite &s) { return QVariantList{s.t4, s.p1}; });
    QTest::newRow("part removed") << loesche(QStringLiteral("WerDaten"), [](ForecastSite &s) { return s.p4; });
    QTest::newRow("article's price changed") << Aenderung([](ForecastSite &s) {
        s.set(QStringLiteral("ArtDaten"), QStringLiteral("Art_PreisEinheit = 13.37"), {s.filter});
    });
    QTest::newRow("article's price given") << Aenderung([](ForecastSite &s) {
        s.set(QStringLiteral("ArtDaten"), QStringLiteral("Art_PreisEinheit = 2.5"), {s.dichtung});
    });
    QTest::newRow("article deleted") << loesche(QStringLiteral("ArtDaten"), [](ForecastSite &s) { return s.filter; });
    QTest::newRow("item's centre changed")
        << agr("Agr_KstId = ?", [](ForecastSite &s) { return QVariantList{s.leer, s.pumpe}; });
    QTest::newRow("item's centre given") << agr("Agr_KstId = ?", [](ForecastSite &s) {
        return QVariantList{s.haustechnik, s.weg};
    });
    QTest::newRow("item's centre cleared") << agr("Agr_KstId = null", [](ForecastSite &s) { return QVariantList{s.halle}; });
    QTest::newRow("item deleted") << loesche(QStringLiteral("AgrDaten"), [](ForecastSite &s) { return s.pumpe; });
    // The pump's tasks first point to an id without an item and are out of the plan; the item
    // inserted afterwards brings them back, now under the centre Leer. The order matters: inserted
    // first, the item would have no tasks to bring in.
    QTest::newRow("item added for its tasks") << Aenderung([](ForecastSite &s) {
        s.db().exec("update WatDaten set Wat_AgrId = ? where Wat_AgrId = ?", {999999, s.pumpe});
        s.db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_KstId) values (?, ?, ?, ?)",
                    {999999, 1, "Ersatz", s.leer});
    });
    const auto preis = [](std::function<int(ForecastSite &)> agr, double preis, const QDateTime &ibs,
                          const QVariant &lDauer) {
        return Aenderung([=](ForecastSite &s) { s.preis(agr(s), preis, ibs, lDauer); });
    };
    QTest::newRow("price changed") << preis([](ForecastSite &s) { return s.pumpe; }, 1300.25, am(2019, 5, 3), 3.5);
    QTest::newRow("price to a credit") << preis([](ForecastSite &s) { return s.weg; }, -80, am(2027, 7, 1), 2);
    QTest::newRow("price given") << preis([](ForecastSite &s) { return s.null_; }, 7.5, am(2026, 2, 1), 1);
    QTest::newRow("price cleared") << agr("Agr_Preis = null", [](ForecastSite &s) { return QVariantList{s.pumpe}; });
    // Still 2019, and purchases go by the year, so the plan must not change. The row after it
    // crosses a turn of the year, from 2024 to 2025, which shows in the selection from 2020.
    QTest::newRow("commissioned within its year")
        << preis([](ForecastSite &s) { return s.pumpe; }, 1200, am(2019, 12, 31, 23, 59), 3.5);
    QTest::newRow("commissioned a year later")
        << preis([](ForecastSite &s) { return s.ohne; }, 10.1, am(2025, 1, 1), 1);
    QTest::newRow("commissioning cleared")
        << agr("Agr_IBSDatum = null", [](ForecastSite &s) { return QVariantList{s.weg}; });
    QTest::newRow("life within its whole years")
        << preis([](ForecastSite &s) { return s.pumpe; }, 1200, am(2019, 5, 3), 3.99);
    QTest::newRow("life changed") << preis([](ForecastSite &s) { return s.pumpe; }, 1200, am(2019, 5, 3), 2);
    QTest::newRow("life below a year") << preis([](ForecastSite &s) { return s.ohne; }, 10.1, am(2026, 6, 1), 0.5);
    QTest::newRow("life cleared") << agr("Agr_LDauer = null", [](ForecastSite &s) { return QVariantList{s.weg}; });
    // 1e12 years is far more than a 32-bit int holds; the view and the reference still have to
    // agree.
    QTest::newRow("life of ages") << preis([](ForecastSite &s) { return s.pumpe; }, 1200, am(2020, 5, 3), 1e12);
    QTest::newRow("item with a price added") << Aenderung([](ForecastSite &s) {
        s.preis(s.item(QStringLiteral("Neu"), s.haustechnik), 99.95, am(2021, 3, 3), 5);
    });
    // Pump and hall both keep the id of the deleted centre, so their purchases and tasks have to
    // move to the unknown row.
    QTest::newRow("centre deleted") << loesche(QStringLiteral("KstDaten"), [](ForecastSite &s) { return s.haustechnik; });
    // Amounts go up and down until nothing is left. In doubles 0.1 + 0.2 is not exactly 0.3, so a
    // sum kept by adding differences can end with a tiny remainder instead of 0; the count after
    // the fold looks for rows of that kind.
    QTest::newRow("changes that take each other back") << Aenderung([](ForecastSite &s) {
        for (const QVariant &stunden : {QVariant(0.1), QVariant(0.2), QVariant(0.7), QVariant(0)})
            s.set(QStringLiteral("WatDaten"), QStringLiteral("Wat_IntStd = ?"), {stunden, s.t1});
        for (const QVariant &anzahl : {QVariant(0.1), QVariant(0.3)})
            s.set(QStringLiteral("WerDaten"), QStringLiteral("Wer_Anzahl = ?"), {anzahl, s.p3});
        s.db().exec("delete from WerDaten where Wer_Id = ?", {s.p3});
        // The two tasks of one group move away one after the other.
        for (int t : {s.t1, s.t2})
            s.set(QStringLiteral("WatDaten"), QStringLiteral("Wat_IntStd = ?"), {t == s.t1 ? 0.1 : 0.2, t});
        for (int t : {s.t1, s.t2})
            s.set(QStringLiteral("WatDaten"), QStringLiteral("Wat_NWartDatum = ?"), {am(2026, 11, 20), t});
    });
    // Folds both sums first, so that the later changes meet rows already put together: hours for
    // the forecast, a price for the investments, and a centre that concerns both.
    QTest::newRow("changed after a fold") << Aenderung([](ForecastSite &s) {
        QVERIFY(KeptSums::fold(s.db(), KeptSumTables::prognoseJeKostenstelle()));
        QVERIFY(KeptSums::fold(s.db(), KeptSumTables::investitionenJeKostenstelle()));
        s.set(QStringLiteral("WatDaten"), QStringLiteral("Wat_IntStd = 5"), {s.t2});
        s.set(QStringLiteral("AgrDaten"), QStringLiteral("Agr_KstId = null"), {s.pumpe});
        s.preis(s.weg, 81, am(2027, 7, 1), 2);
    });
}

void TestKeptForecast::followsEveryChange()
{
    QFETCH(Aenderung, aenderung);
    ForecastSite site;
    aenderung(site);
    // Five years from 2026; twenty from 2020, which also show earlier purchases and t9 in 2031;
    // and three from 2027 without IV, where a centre with nothing but investments counts as empty.
    const QList<InvAuswahl> auswahlen{auswahl(-1), auswahl(-1, 2020, 20),
                                      auswahl(-1, 2027, 3, {InvArt::Ersatzteile, InvArt::Dienstleistung})};
    for (const InvAuswahl &a : auswahlen)
        QCOMPARE(planInDerAnsicht(site.db(), a), planAusDenEinzelnen(site.db(), a));
    // Folded, one row per group and day, none for a group and day whose items or tasks all
    // went, and the same cells.
    // A read that met many rows folds them itself meanwhile.
    KeptSums::waitForFolds();
    for (const KeptSumTable &t : {KeptSumTables::prognoseJeKostenstelle(), KeptSumTables::investitionenJeKostenstelle()}) {
        QVERIFY(KeptSums::fold(site.db(), t));
        QCOMPARE(keptGroupsOfManyRows(site.db(), t), 0);
        // One limit for each amount column. The condition below is joined to match: for two
        // columns a and b it reads abs(a) < ? and abs(b) < ?. A row is counted as a leftover only
        // if all its amounts are below 1e-6.
        QVariantList klein;
        for (int i = 0; i < t.amounts.size(); ++i)
            klein << 1e-6;
        QCOMPARE(site.db()
                     .value("select count(*) from " + t.table + " where abs(" + t.amounts.join(") < ? and abs(")
                                + ") < ?",
                            klein)
                     .toInt(),
                 0);
    }
    // The same comparison on the folded rows: a fold that lost an amount or took it twice would
    // show here.
    for (const InvAuswahl &a : auswahlen)
        QCOMPARE(planInDerAnsicht(site.db(), a), planAusDenEinzelnen(site.db(), a));
}

// Runs the three test classes. The .moc file has to be included below because classes with
// Q_OBJECT are defined in this .cpp and not in a header.
VEXA_TEST_MAIN(TestInvPlanung, TestInvPlanWindow, TestKeptForecast)

#include "tst_invplan.moc"
