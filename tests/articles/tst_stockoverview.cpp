/*
 * Checks the stock overview at several levels: the plain rules for status, titles and cell texts,
 * the database reads behind the list, changes to stock items, the window, and its printouts.
 * Outside the plain rules, a test first builds a site, a database with a few articles, and then
 * lets the code read it. Window lists fill partly from background reads, so tests wait for these
 * before they compare the full list. Printouts take their rows from PrnLbDlg->SgDat and leave
 * their pages in PrnPrevDlg. FmtSettings, AktModul and DBArt are shared globals as well, so a
 * value set in one place reaches the code called afterwards.
 */
#include "ArtAusDialog.h"
#include "ArticleSite.h"
#include "EdiLagDialog.h"
#include "FieldChecks.h"
#include "FixedClock.h"
#include "GridWidths.h"
#include "LaoAusDialog.h"
#include "LagFDatDialog.h"
#include "LagerDrucken.h"
#include "ListGrid.h"
#include "ListGridModel.h"
#include "MessageCatalog.h"
#include "ModalDialogs.h"
#include "Money.h"
#include "PrintJob.h"
#include "PageRenderer.h"
#include "PrintForms.h"
#include "PrinterLagDialog.h"
#include "SaveDialog.h"
#include "StockOverview.h"
#include "TestMain.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <tuple>

namespace {

// Two storage locations on the article site, a type for the Keilriemen, and stock items:
// Keilriemen at "Halle" (3) and "Keller" (4), Lager 6204 (no type, no supplier) at
// "Halle" (2), Dichtung without a location row.
class StockSite : public ArticleSite
{
public:
    // The order counts: the locations must exist before the items, because their ids go into the
    // location rows, and the type is made before the article points at it. The Keilriemen's
    // location rows add up to its stock, 3 + 4 = 7, which is above its minimum of 5. Tests tell
    // the total of 7 from the 4 at "Keller", so changing one of these figures breaks expectations
    // far below.
    StockSite()
    {
        db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (?, ?, ?)", {70, "Riemen", 4});
        db().exec("update ArtDaten set Art_AtpId = ? where Art_Id = ?", {70, keilriemen});
        halle = insertRow(db(), "LaoDaten", {"Lao_Bezeichnung"}, {"Halle"});
        keller = insertRow(db(), "LaoDaten", {"Lao_Bezeichnung"}, {"Keller"});
        lagRiemen = item(keilriemen, 7, 5, {{halle, 3}, {keller, 4}});
        lagLager = item(lager, 2, 0, {{halle, 2}});
        lagDichtung = item(dichtung, 0, 0, {});
    }

    // Adds one stock item and a LasDaten row for each pair of location id and quantity, then
    // returns the new Lag_Id. It checks neither that the article exists nor that the quantities
    // add up to bestand; tests use this to make an item without an article, as in item(999999, 1,
    // 0, {}).
    int item(int artId, double bestand, double mBestand, const QList<std::pair<int, double>> &rows)
    {
        const int lagId = insertRow(db(), "LagDaten", {"Lag_ArtId", "Lag_Bestand", "Lag_MBestand"}, {artId, bestand, mBestand});
        for (const auto &[laoId, menge] : rows)
            insertRow(db(), "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, laoId, menge});
        return lagId;
    }

    // Ids as the database gave them, filled in by the constructor. Tests must take ids from here
    // and not write them as numbers. In a selection a location id of 0 means no location, so an id
    // left at 0 would silently widen the selection.
    int halle = 0;
    int keller = 0;
    int lagRiemen = 0;
    int lagLager = 0;
    int lagDichtung = 0;
};

// The number of articles the window hands its print dialog, the dialog cancelled.
int artikelImDruckdialog(TLagFDatDlg &w)
{
    // Only the callback sets the count, so -1 tells a dialog that did not open from one that
    // opened with 0 articles.
    int anzahl = -1;
    opens<TPrinterLagDlg>([&] { w.Drucken(); }, [&](TPrinterLagDlg &dlg) { anzahl = dlg.AnzArt; });
    return anzahl;
}

// Keeps the order of the rows and repeated ids, so comparing two results checks order and
// duplicates too, not just which items are present.
QList<int> lagIds(const QList<StockOverview::StockRow> &rows)
{
    QList<int> ids;
    for (const auto &r : rows)
        ids << r.lagId;
    return ids;
}

} // namespace

// These rules need no database: values go in and a value comes out. Qt Test runs a private slot
// without parameters as a test, and calls it once for each row made by the slot of the same name
// ending in _data. Renaming one of such a pair without the other separates the test from its rows.
class TestStockRules : public QObject
{
    Q_OBJECT
private slots:
    void statusImage_data()
    {
        QTest::addColumn<double>("bestand");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("bestellt");
        QTest::addColumn<int>("image");
        // Stock 0 with minimum 0 gets an image of its own, 91. Without this case it would pass as
        // sufficient, since 0 is not below 0.
        QTest::newRow("no minimum") << 0.0 << 0.0 << 0.0 << 91;
        QTest::newRow("sufficient") << 5.0 << 5.0 << 0.0 << 90;
        // What is on order counts towards the minimum: 2 + 3 = 5 reaches the minimum of 5 and
        // gives 48. In the next row 2 + 2 = 4 falls short and gives 88, the same image as with
        // nothing on order.
        QTest::newRow("covered by order") << 2.0 << 5.0 << 3.0 << 48;
        QTest::newRow("order short") << 2.0 << 5.0 << 2.0 << 88;
        QTest::newRow("nothing on order") << 2.0 << 5.0 << 0.0 << 88;
        // A stock below zero is a shortage even without a minimum, so the test for "no minimum"
        // must not come first and answer 91 here.
        QTest::newRow("negative stock, no minimum") << -1.0 << 0.0 << 0.0 << 88;
    }
    void statusImage()
    {
        QFETCH(double, bestand);
        QFETCH(double, minimum);
        QFETCH(double, bestellt);
        QFETCH(int, image);
        QCOMPARE(StockOverview::statusImage(bestand, minimum, bestellt), image);
    }

    void exportFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // The ending is recognised whatever its case and then kept as typed. Any other ending
        // counts as part of the name and is not replaced, so "Lager.xls" becomes "Lager.xls.xlsx".
        QTest::newRow("no extension") << "/tmp/Lager" << "/tmp/Lager.xlsx";
        QTest::newRow("lower case") << "/tmp/Lager.xlsx" << "/tmp/Lager.xlsx";
        QTest::newRow("mixed case") << "/tmp/Lager.XlSx" << "/tmp/Lager.XlSx";
        QTest::newRow("other extension") << "/tmp/Lager.xls" << "/tmp/Lager.xls.xlsx";
    }
    void exportFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(StockOverview::exportFileName(name), file);
    }

    void listMode_data()
    {
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<bool>("list");
        // An empty QVariant stands for a parameter without a value and means the same as "0": the
        // window starts with the tree.
        QTest::newRow("empty") << QVariant() << false;
        QTest::newRow("0") << QVariant("0") << false;
        QTest::newRow("1") << QVariant("1") << true;
    }
    void listMode()
    {
        QFETCH(QVariant, parameter);
        QFETCH(bool, list);
        QCOMPARE(StockOverview::startsInListMode(parameter), list);
    }

    void stockValueIsUnrounded_data()
    {
        QTest::addColumn<double>("bestand");
        QTest::addColumn<double>("preis");
        QTest::addColumn<double>("wert");
        // Rounding the stock to whole units before multiplying would give 8 or 12 here instead of
        // 2.5 x 4 = 10.
        QTest::newRow("fraction of a unit") << 2.5 << 4.0 << 10.0;
        QTest::newRow("whole units") << 3.0 << 1.5 << 4.5;
        QTest::newRow("nothing in stock") << 0.0 << 4.0 << 0.0;
        // A negative stock is worth 0 and not -2 x 4 = -8, so it does not lower the total of a
        // list.
        QTest::newRow("negative stock") << -2.0 << 4.0 << 0.0;
    }
    void stockValueIsUnrounded()
    {
        QFETCH(double, bestand);
        QFETCH(double, preis);
        QFETCH(double, wert);
        QCOMPARE(LagerDruck::lagerwert(bestand, preis), wert);
    }

    // The range is half open: the start belongs to it, the end does not. The end is midnight of
    // the day after the last one, so a booking at 15:30 on 31 December still falls inside, while
    // one at 00:00 on 1 January 2027 does not. turnoverIncludesTheLastDay checks the same borders
    // on a printout.
    void turnoverRangeReachesTheDayAfter()
    {
        const auto [ab, vor] = LagerDruck::umschlagZeitraum(QDate(2026, 1, 1), QDate(2026, 12, 31));
        QCOMPARE(ab, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        QCOMPARE(vor, QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    }

    void screenListFontFollowsTheScale_data()
    {
        QTest::addColumn<double>("faktor");
        QTest::addColumn<int>("groesse");
        // The rows sit on the borders of the steps: 2.7 gives size 9 but 2.6 already 8, 1.9 still
        // gives 7 but 1.8 gives 6. The factor 0.9 shows that the size does not shrink below 6
        // there, however narrow the columns get.
        QTest::newRow("wide") << 2.7 << 9;
        QTest::newRow("2.6") << 2.6 << 8;
        QTest::newRow("2.0") << 2.0 << 7;
        QTest::newRow("1.9") << 1.9 << 7;
        QTest::newRow("1.8") << 1.8 << 6;
        QTest::newRow("many columns") << 0.9 << 6;
    }
    void screenListFontFollowsTheScale()
    {
        QFETCH(double, faktor);
        QFETCH(int, groesse);
        QCOMPARE(LagerDruck::bildschirmSchrift(faktor), groesse);
    }

    void screenListCells_data()
    {
        QTest::addColumn<QString>("zelle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rechts");
        // A "~" at the end marks a number: it is taken off and the cell is set to the right. A "~"
        // at the start is ordinary text and stays, as the next row shows, so the mark must be
        // looked for at the end alone.
        QTest::newRow("number") << "1.234,50~" << "1.234,50" << true;
        QTest::newRow("starts with ~") << "~Sonder" << "~Sonder" << false;
        QTest::newRow("text") << "Keilriemen" << "Keilriemen" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void screenListCells()
    {
        QFETCH(QString, zelle);
        QFETCH(QString, text);
        QFETCH(bool, rechts);
        const auto z = LagerDruck::bildschirmZelle(zelle);
        QCOMPARE(z.text, text);
        QCOMPARE(z.rechts, rechts);
    }

    // The limit itself still goes without a progress bar. progressBarAboveThousandItems checks the
    // same border on the dialog.
    void progressOnlyAboveThousand()
    {
        QVERIFY(!LagerDruck::zeigtFortschritt(1000));
        QVERIFY(LagerDruck::zeigtFortschritt(1001));
    }

    void filterDescription()
    {
        // Of these four fields two narrow nothing, the one with "*" and the empty one, and both
        // are left out of the text. The remaining parts each end in ", ", the last one too. With
        // the filter switched off the text is "keiner", whatever the fields hold.
        const QList<std::pair<QString, QString>> filter{
            {"Lagerort", "*"}, {"Artikelbezeichnung", "Keil*"}, {"Bestand", ""}, {"Einheit", "Stk*"}};
        QCOMPARE(StockOverview::filterDescription(filter, true), QString("Artikelbezeichnung [Keil*], Einheit [Stk*], "));
        QCOMPARE(StockOverview::filterDescription(filter, false), QString("keiner"));
    }

    void printTitle_data()
    {
        QTest::addColumn<bool>("baum");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("titel");
        QTest::newRow("tree, all suppliers") << true << 0 << "Lagerort: Halle / Alle Artikel / * alle Lieferanten";
        QTest::newRow("tree, one supplier") << true << 2 << "Lagerort: Halle / Alle Artikel / Lieferant: Riemen AG  (1)";
        QTest::newRow("list") << false << 2 << "Riemen AG  (1)";
    }
    void printTitle()
    {
        QFETCH(bool, baum);
        QFETCH(int, index);
        QFETCH(QString, titel);
        // Index 0 is the entry for all suppliers and is shown as it stands. In the tree a single
        // supplier gets "Lieferant: " in front of it, while in the list the title is the
        // supplier's text alone, without the path of the tree.
        const QString lieferant = index == 0 ? "* alle Lieferanten" : "Riemen AG  (1)";
        QCOMPARE(StockOverview::printTitle(baum, "Lagerort: Halle / Alle Artikel", index, lieferant), titel);
    }

    void printHandOverMarksNumbers()
    {
        // The numbers in the cells are read and written in the format of FmtSettings, so it has to
        // be set before the call. With the German format "1234,5" is read as 1234.5 and written as
        // "1.234,50".
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        StringGrid sg;
        // The "~" follows the field and not the look of the text: "12" as an article name stays as
        // it is, while "2,00" in a stock field becomes "2,00~". An empty number cell stays empty
        // and gets no mark. Column 0 takes the id of the stock item, which is why each row has one
        // cell more than there are captions.
        StockOverview::fillPrintGrid(sg, {"Artikelbezeichnung", "Bestand", "Reserviert"},
                                     {"ART_BEZEICHNUNG", "LAG_BESTAND", "RESERVIERT"},
                                     {{7, {"Keilriemen", "1234,5", ""}}, {9, {"12", "2,00", "1,00"}}});
        QCOMPARE(sg.rowCount(), 3);
        // mid(1) leaves out the caption of the id column, which this test does not fix.
        QCOMPARE(sg.row(0).mid(1), (QStringList{"Artikelbezeichnung", "Bestand", "Reserviert"}));
        QCOMPARE(sg.row(1), (QStringList{"7", "Keilriemen", "1.234,50~", ""}));
        QCOMPARE(sg.row(2), (QStringList{"9", "12", "2,00~", "1,00~"}));
    }
};

// The same list can be read as a whole by loadRows, as one row by loadRow and in portions by
// RowReader. Several tests here compare these ways with one another, so a change to the cells or
// the order of one has to be made in the others too.
class TestStockOverviewData : public QObject
{
    Q_OBJECT
private slots:
    void standardLocationOnlyWithoutLocations()
    {
        // The plain ArticleSite has no locations yet. The first call adds "Standard" and reports
        // true; the second finds a location, reports false and adds nothing, so the call can be
        // repeated at each start.
        ArticleSite site;
        QVERIFY(StockOverview::ensureStandardLocation(site.db()));
        QCOMPARE(site.value("select Lao_Bezeichnung from LaoDaten").toString(), QString("Standard"));
        QVERIFY(!StockOverview::ensureStandardLocation(site.db()));
        QCOMPARE(site.value("select count(*) from LaoDaten").toInt(), 1);
    }

    void treeHoldsTypesStockedAtEachLocation()
    {
        StockSite site;
        // A third location without stock. It must appear in the tree but with hasTypes false, so
        // that the tree offers nothing to open below it.
        const int leer = insertRow(site.db(), "LaoDaten", {"Lao_Bezeichnung"}, {"Werkstatt"});
        const auto orte = StockOverview::loadLocations(site.db(), StockOverview::AlleLieferanten);
        QCOMPARE(orte.size(), 3);
        QCOMPARE(orte[0].text, QString("Halle"));
        QCOMPARE(orte[1].text, QString("Keller"));
        QCOMPARE(orte[2].laoId, leer);
        QCOMPARE((QList<bool>{orte[0].hasTypes, orte[1].hasTypes, orte[2].hasTypes}), (QList<bool>{true, true, false}));
        const auto halle = StockOverview::loadTypes(site.db(), site.halle, StockOverview::AlleLieferanten);
        QCOMPARE(halle.size(), 2);
        QCOMPARE(halle[0].text, QString("Riemen"));
        QCOMPARE(halle[0].atpId, 70);
        QCOMPARE(halle[0].icon, 4);
        // The Lager 6204 has no type and is gathered under "unbekannter Typ", which stands after
        // the named types. "Keller" holds just the Keilriemen and so has a single type.
        QCOMPARE(halle[1].text, QString("unbekannter Typ"));
        QCOMPARE(halle[1].atpId, StockOverview::UnbekannterTyp);
        QCOMPARE(StockOverview::loadTypes(site.db(), site.keller, StockOverview::AlleLieferanten).size(), 1);
        QVERIFY(StockOverview::loadTypes(site.db(), leer, StockOverview::AlleLieferanten).isEmpty());

        // Of the stocked articles only the Lager 6204 has no supplier, and it lies at "Halle". The
        // supplier therefore narrows the types and also hasTypes: "Keller" is still listed but has
        // nothing left to open.
        const auto ohne = StockOverview::loadLocations(site.db(), StockOverview::OhneLieferant);
        QVERIFY(ohne[0].hasTypes);
        QVERIFY(!ohne[1].hasTypes);
        const auto ohneHalle = StockOverview::loadTypes(site.db(), site.halle, StockOverview::OhneLieferant);
        QCOMPARE(ohneHalle.size(), 1);
        QCOMPARE(ohneHalle[0].atpId, StockOverview::UnbekannterTyp);
        QVERIFY(StockOverview::loadTypes(site.db(), site.keller, StockOverview::OhneLieferant).isEmpty());
    }

    void articlesOfAMissingTypeAreOneUnknownType()
    {
        StockSite site;
        // An article whose type row is gone stands beside one without type at the same place.
        site.db().exec("update ArtDaten set Art_AtpId = ? where Art_Id = ?", {99, site.dichtung});
        // The Dichtung's own stock item has no location row and would not show up at "Halle", so
        // the article gets a second item there. With the type id 99, which has no row in AtpDaten,
        // and the Lager 6204 without type, "Halle" would have three entries if the two cases were
        // not merged.
        site.item(site.dichtung, 1, 0, {{site.halle, 1}});
        const auto typen = StockOverview::loadTypes(site.db(), site.halle, StockOverview::AlleLieferanten);
        QCOMPARE(typen.size(), 2);
        QCOMPARE(typen[1].atpId, StockOverview::UnbekannterTyp);
    }

    void rowsFollowSelection_data()
    {
        QTest::addColumn<int>("kon");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QStringList>("articles");
        // In a selection 0 means no restriction and -1 means none given: no supplier in the first
        // place, unknown type in the second. The root includes the Dichtung, which has no
        // location; as soon as a location is chosen, it drops out.
        QTest::newRow("root") << 0 << 0 << "" << QStringList{"Keilriemen", "Lager 6204", "Dichtung"};
        QTest::newRow("location") << 0 << 0 << "Halle" << QStringList{"Keilriemen", "Lager 6204"};
        QTest::newRow("type at location") << 0 << 70 << "Keller" << QStringList{"Keilriemen"};
        QTest::newRow("unknown type") << 0 << -1 << "Halle" << QStringList{"Lager 6204"};
        // A type is looked up below a location. Without one the result is empty and not the list
        // of all items of that type.
        QTest::newRow("type without location") << 0 << 70 << "" << QStringList{};
        QTest::newRow("without supplier") << -1 << 0 << "" << QStringList{"Lager 6204"};
        QTest::newRow("one supplier") << 502 << 0 << "" << QStringList{"Dichtung"};
    }
    void rowsFollowSelection()
    {
        QFETCH(int, kon);
        QFETCH(int, typ);
        QFETCH(QString, ort);
        QFETCH(QStringList, articles);
        StockSite site;
        const int laoId = ort.isEmpty() ? 0 : (ort == "Halle" ? site.halle : site.keller);
        // The names are compared in sequence, so the test also fixes the order of loadRows here:
        // as the items were made, and not by name.
        const auto rows = StockOverview::loadRows(site.db(), {"Art_Bezeichnung"}, {kon, typ, laoId});
        QStringList names;
        for (const auto &r : rows)
            names << r.cells.value(0);
        QCOMPARE(names, articles);
    }

    // Stock items whose names tie on both sort fields, differ only in case or accents, or are
    // missing, beside the three of the site.
    static void tiedItems(StockSite &site)
    {
        // Seven items, which with the three of the site make the 10 rows that later tests count
        // on. The parameter also keeps Qt Test from running this function as a test, although it
        // stands among the private slots.
        for (const auto &[name, techBez] : QList<std::pair<QString, QString>>{{"Dichtung", "A"},
                                                                               {"Dichtung", "A"},
                                                                               {"dichtung", "a"},
                                                                               {"Ölfilter", "B"},
                                                                               {"olfilter", "A"},
                                                                               {QString(), QString()},
                                                                               {"Dichtung", "A"}})
            site.item(site.artikel(name, 30, {}, techBez), 1, 0, {{site.halle, 1}});
    }

    // The portions of the sizes given, the last size repeated.
    static QList<int> readInPortions(StockOverview::RowReader &reader, const QList<int> &sizes)
    {
        // Reads until the reader returns an empty portion, so a reader that never came to an end
        // would hang the test here. The sizes must not be empty, because last() needs an element.
        QList<int> ids;
        for (int i = 0;; ++i) {
            // For {1, 100000} the first call asks for 1 row and every later one for 100000, as
            // value() falls back to the last size once the index has run past the list.
            const QList<StockOverview::StockRow> portion = reader.next(sizes.value(i, sizes.last()));
            if (portion.isEmpty())
                return ids;
            ids << lagIds(portion);
        }
    }
    static QList<int> readInPortions(StockOverview::RowReader &reader, int size)
    {
        return readInPortions(reader, QList<int>{size});
    }

    void portionsHoldEveryRowOnceInTheListsOrder_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        // Small sizes make portions end inside a group of equal names again and again, which is
        // where rows could be lost or read twice. Size 100 is more than the 10 rows there are.
        for (int size : {1, 2, 3, 100})
            QTest::addRow("portions of %d", size) << QList<int>{size};
        // A large portion brings the rest of the list at once, read as a set and sorted.
        QTest::newRow("the rest at once after one name") << QList<int>{1, 100000};
        // In sorted order the item without a name comes first and the five Dichtungen follow, so
        // the fourth row lies in the middle of a shared name.
        QTest::newRow("the rest at once after a shared name") << QList<int>{4, 100000};
        QTest::newRow("everything at once") << QList<int>{100000};
    }
    void portionsHoldEveryRowOnceInTheListsOrder()
    {
        QFETCH(QList<int>, sizes);
        StockSite site;
        tiedItems(site);
        const QStringList fields{"LAGERORT", "ART_BEZEICHNUNG", "ART_TECHBEZ"};
        StockOverview::RowReader reader(site.db(), fields, {}, {"ART_BEZEICHNUNG", "ART_TECHBEZ"});
        // The reader can go by portions here because the sort starts with the name and no location
        // is chosen. Otherwise it reports false and hands over everything at once, see
        // otherSortFieldsAndLocationsComeAtOnce.
        QVERIFY(reader.ordered());
        const QList<int> ids = readInPortions(reader, sizes);
        QList<int> every = lagIds(StockOverview::loadRows(site.db(), fields, {}));
        QList<int> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        std::sort(every.begin(), every.end());
        // With both lists sorted by id, this comparison finds a row that is missing and a row that
        // came twice. The order is checked separately at the end.
        QCOMPARE(sorted, every);
        QCOMPARE(StockOverview::countRows(site.db(), fields, {}).total, int(every.size()));

        // By name as the list sorts it, case and accents aside (a missing one first), then by
        // number and Lag_Id: "dichtung" among the Dichtungen, not after "Lager 6204".
        QList<StockOverview::StockRow> expected = StockOverview::loadRows(site.db(), fields, {});
        std::sort(expected.begin(), expected.end(), [](const auto &x, const auto &y) {
            // The key starts with a bool: false sorts before true, so an item with an empty name
            // comes first. The Lag_Id at the end decides between rows whose texts are equal, which
            // makes the expected order unambiguous even though std::sort does not keep equal
            // elements in place.
            const auto key = [](const StockOverview::StockRow &r) {
                return std::tuple(!r.cells[1].isEmpty(), ListGridModel::textSortKey(r.cells[1]),
                                  ListGridModel::textSortKey(r.cells[2]), r.lagId);
            };
            return key(x) < key(y);
        });
        QCOMPARE(ids, lagIds(expected));
    }

    // A portion is found along the key of the names in the list's order, not by sorting
    // every stock item: the statements of a portion and of the one after it use that key.
    void portionsWalkTheNamesKey()
    {
        StockSite site;
        tiedItems(site);
        const QStringList fields{"ART_BEZEICHNUNG", "ART_TECHBEZ"};
        StockOverview::RowReader reader(site.db(), fields, {}, fields);
        QStringList statements;
        // The observer sees each statement that is run. Only those with "first ?" fetch a portion;
        // the others, such as look-ups of further cells, are not of interest here.
        Db::setStatementObserver([&](const QString &sql, const QVariantList &) {
            if (sql.contains("first ?"))
                statements << sql;
        });
        reader.next(2);
        reader.next(2);
        // The observer holds a reference to the local list, so it has to be removed before the
        // method ends. It goes before the first check because a failing QCOMPARE returns at once.
        Db::setStatementObserver({});
        QCOMPARE(statements.size(), 2);
        for (const QString &sql : statements) {
            const QString plan = site.db().plan(sql);
            // contains() respects case, so the "SORT" in the name of the index is not taken for
            // the "Sort" step that must be absent from the plan.
            QVERIFY2(plan.contains("IDX_ART_BEZEICHNUNG_SORT") && !plan.contains("Sort"), qPrintable(plan));
        }
    }

    void portionsContinueAfterChangesOfOthers()
    {
        StockSite site;
        tiedItems(site);
        const QStringList fields{"ART_BEZEICHNUNG", "ART_TECHBEZ"};
        StockOverview::RowReader reader(site.db(), fields, {}, fields);
        // A portion does not stop inside a name: asked for 4 rows, the reader gives the item
        // without a name and all five Dichtungen, 6 in total. That is why it can continue after
        // the last name without remembering single items.
        const QList<int> first = lagIds(reader.next(4));
        QCOMPARE(first.size(), 6); // the fourth row's name has two more items, one in lower case
        // Another workstation removes a row already shown and adds one before the place
        // reached: neither moves the next portion onto rows already read or past rows not yet read.
        QList<int> rest = lagIds(StockOverview::loadRows(site.db(), fields, {}));
        // The ids to expect were taken before these changes: 10 in all, of which 6 are read, so 4
        // remain. "Aal" sorts before the Dichtungen, where the reader has already been, and must
        // not turn up in the rest.
        site.db().exec("delete from LagDaten where Lag_Id = ?", {first.first()});
        site.item(site.artikel("Aal", 30, {}), 1, 0, {});
        QList<int> next = readInPortions(reader, 3);
        // The removed item is among these six too, so it drops out of the expected rest without a
        // step of its own.
        for (int id : first)
            rest.removeOne(id);
        std::sort(rest.begin(), rest.end());
        std::sort(next.begin(), next.end());
        QCOMPARE(next, rest);
    }

    void otherSortFieldsAndLocationsComeAtOnce_data()
    {
        QTest::addColumn<QStringList>("sortFields");
        QTest::addColumn<bool>("atLocation");
        QTest::addColumn<int>("rows");
        // All 10 items come here. In the second row the site's own Dichtung is missing, because it
        // has no row at "Halle", which leaves 9.
        QTest::newRow("stock first") << QStringList{"LAG_BESTAND", "ART_BEZEICHNUNG"} << false << 10;
        QTest::newRow("below a location") << QStringList{"ART_BEZEICHNUNG", "ART_TECHBEZ"} << true << 9;
    }
    void otherSortFieldsAndLocationsComeAtOnce()
    {
        QFETCH(QStringList, sortFields);
        QFETCH(bool, atLocation);
        QFETCH(int, rows);
        StockSite site;
        tiedItems(site);
        StockOverview::RowReader reader(site.db(), {"LAG_BESTAND", "ART_BEZEICHNUNG"},
                                        {0, 0, atLocation ? site.halle : 0}, sortFields);
        QVERIFY(!reader.ordered());
        // The size asked for is 2, yet the whole list comes. A caller must therefore cope with a
        // portion larger than it wanted, and the next call has to return an empty one to end its
        // loop.
        QCOMPARE(reader.next(2).size(), rows);
        QVERIFY(reader.next(2).isEmpty());
    }

    // Stock items whose article is gone are found by the count, not by the portions.
    void itemsWithoutArticleComeWithTheCount()
    {
        StockSite site;
        tiedItems(site);
        // No article has the id 999999. An item like this has no name to be sorted by, so the walk
        // along the names cannot meet it.
        const int waise = site.item(999999, 1, 0, {{site.keller, 1}});
        const QStringList fields{"ART_BEZEICHNUNG", "LAGERORT"};
        StockOverview::RowReader reader(site.db(), fields, {}, {"ART_BEZEICHNUNG"});
        const QList<int> ids = readInPortions(reader, 2);
        // The portions bring the 10 items with an article, the count says 11, and the difference
        // is handed over in ohneArtikel. Whoever shows the whole list has to join both.
        QCOMPARE(ids.size(), 10);
        QVERIFY(!ids.contains(waise));
        const StockOverview::SelectionCount zaehlung = StockOverview::countRows(site.db(), fields, {});
        QCOMPARE(zaehlung.total, 11);
        QCOMPARE(lagIds(zaehlung.ohneArtikel), QList<int>{waise});
        QCOMPARE(zaehlung.ohneArtikel[0].cells, (QStringList{QString(), "Keller"}));
        // An item without an article has no supplier either, so it does not belong to the list of
        // a single supplier.
        QVERIFY(StockOverview::countRows(site.db(), fields, {501, 0, 0}).ohneArtikel.isEmpty());
        // A location counts its stock items, the one whose article is gone among them.
        const int imKeller = site.db()
                                 .value("select count(*) from LagDaten g where exists (select 1 from LasDaten s "
                                        "where s.Las_LagId = g.Lag_Id and s.Las_LaoId = ?)",
                                        {site.keller})
                                 .toInt();
        // The Keilriemen and the item without an article lie here. The number is taken with
        // "exists", which counts a stock item once even if it has several rows at the location.
        QVERIFY(imKeller >= 2);
        const StockOverview::SelectionCount keller = StockOverview::countRows(site.db(), fields, {0, 0, site.keller});
        QCOMPARE(keller.total, imKeller);
        QCOMPARE(lagIds(keller.ohneArtikel), QList<int>{waise});
    }

    void stockBelowTypeIsTheLocationsQuantity()
    {
        StockSite site;
        const QStringList fields{"LAG_BESTAND", "LAGERORT", "BESTELLT", "RESERVIERT"};
        // Below a type node the stock is what lies at that location, 4 at "Keller". The location
        // node above it shows the item's whole stock of 7 for the same row.
        const auto atType = StockOverview::loadRows(site.db(), fields, {0, 70, site.keller});
        QCOMPARE(atType.size(), 1);
        QCOMPARE(atType[0].bestand, 4.0);
        const auto atLocation = StockOverview::loadRows(site.db(), fields, {0, 0, site.keller});
        QCOMPARE(atLocation[0].bestand, 7.0);
        // The text names all places of the item, also those outside the selected location. Cells
        // for orders and reservations stay empty when there is nothing, instead of showing a zero.
        QCOMPARE(atLocation[0].cells[1], QString("Halle, Keller"));
        QCOMPARE(atLocation[0].cells[2], QString());
        QCOMPARE(atLocation[0].cells[3], QString());
        // The stock of 7 reaches the minimum of 5.
        QCOMPARE(atLocation[0].image, 90);
    }

    void reservationsAndOrdersFillCellsAndImage()
    {
        StockSite site;
        db_spare(site, site.lager, 3);
        // With 2 pieces on order, a stock of 0 and the minimum raised to 2 in the next line, the
        // Dichtung is just covered: 0 + 2 = 2. That is the case for image 48 checked below.
        DBArt->ArtBestellen(502, site.dichtung, 2);
        site.db().exec("update LagDaten set Lag_MBestand = 2 where Lag_Id = ?", {site.lagDichtung});
        const QStringList fields{"RESERVIERT", "BESTELLT"};
        const auto lager = StockOverview::loadRow(site.db(), fields, site.lagLager);
        QVERIFY(lager);
        QVERIFY(!lager->cells[0].isEmpty());
        QCOMPARE(FmtSettings.toDouble(lager->cells[0]), 3.0);
        // The whole list, and the list in portions small enough to look up their own
        // reservations, sum the article's reserved parts as the single row does.
        db_spare(site, site.lager, 1.5);
        db_spare(site, site.lager, 0);
        const QStringList listFields{"RESERVIERT", "BESTELLT", "ART_BEZEICHNUNG"};
        QList<StockOverview::StockRow> listen = StockOverview::loadRows(site.db(), listFields, {});
        // The three sizes stand for a single row at a time, a portion that is larger than the
        // list, and the rest read as a set. Each reader returns the 3 items of the site, so with
        // the 3 rows from loadRows there are 12 to compare.
        for (int size : {1, 100, 100000}) {
            StockOverview::RowReader reader(site.db(), listFields, {}, {"ART_BEZEICHNUNG"});
            for (auto portion = reader.next(size); !portion.isEmpty(); portion = reader.next(size))
                listen << portion;
        }
        QCOMPARE(listen.size(), 12);
        for (const StockOverview::StockRow &r : listen) {
            const auto einzeln = StockOverview::loadRow(site.db(), listFields, r.lagId);
            QCOMPARE(r.cells, einzeln->cells);
            // 3 + 1.5 + 0 = 4.5. The sum must come from all rows of the article; a join that takes
            // one of them, or counts some twice, shows up here.
            if (r.lagId == site.lagLager)
                QCOMPARE(FmtSettings.toDouble(r.cells[0]), 4.5);
        }
        const auto dichtung = StockOverview::loadRow(site.db(), fields, site.lagDichtung);
        QCOMPARE(FmtSettings.toDouble(dichtung->cells[1]), 2.0);
        QCOMPARE(dichtung->image, 48);
        // An unknown id gives an empty result and not a row with empty cells, so callers have to
        // test it before using it.
        QVERIFY(!StockOverview::loadRow(site.db(), fields, 999999));
    }

    void pricesInTheUsersNumberFormat()
    {
        StockSite site;
        // The expected texts and the cells both depend on this format, so it is set before the row
        // is read.
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        site.db().exec("update ArtDaten set Art_Preis = ?, Art_PreisEinheit = ? where Art_Id = ?",
                       {38.5, 1234.5, site.dichtung});
        const QStringList fields{"ART_PREIS", "ART_PREISEINHEIT"};
        const auto row = StockOverview::loadRow(site.db(), fields, site.lagDichtung);
        QVERIFY(row);
        QCOMPARE(row->cells, (QStringList{Money::of(38.5).currencyText(), Money::of(1234.5).currencyText()}));
        // Between amount and euro sign stands a no-break space, U+00A0. It looks like an ordinary
        // blank, but a comparison with one would fail.
        QCOMPARE(row->cells[1], QString("1.234,50\u00A0€"));
        // The name is given in mixed case here and in capitals in the field list above, and both
        // are recognised.
        QVERIFY(StockOverview::isNumberField("Art_Preis"));
    }

    void locationTextsAsTheViewGivesThem()
    {
        StockSite site;
        // There is no location 999. Its row still takes part in the text with an empty name, which
        // gives ", Keller" for the Dichtung. The view LAO_TXT does this, and locationTexts has to
        // match it exactly.
        insertRow(site.db(), "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {site.lagDichtung, 999, 1});
        insertRow(site.db(), "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {site.lagDichtung, site.keller, 1});
        QHash<int, QString> view;
        for (const DbRow &r : site.db().rows("select LAGID, LAGERORT from LAO_TXT"))
            view.insert(r.at(0).toInt(), r.at(1).toString());
        QCOMPARE(StockOverview::locationTexts(site.db()), view);
        QCOMPARE(view.value(site.lagDichtung), QString(", Keller"));
        QCOMPARE(StockOverview::locationTexts(site.db(), site.lagRiemen),
                 (QHash<int, QString>{{site.lagRiemen, "Halle, Keller"}}));

        // The list read in portions shows the same texts, and none for an item without location rows.
        site.item(site.dichtung, 1, 0, {});
        // The new item has no entry in the view, and value() then returns an empty text, which is
        // what its cell must hold. The hash is keyed by Lag_Id, so its size of 4 proves that every
        // item was shown for each of the sizes.
        for (int size : {1, 100, 100000}) {
            StockOverview::RowReader reader(site.db(), {"ART_BEZEICHNUNG", "LAGERORT"}, {}, {"ART_BEZEICHNUNG"});
            QHash<int, QString> shown;
            for (auto portion = reader.next(size); !portion.isEmpty(); portion = reader.next(size))
                for (const StockOverview::StockRow &r : portion)
                    shown.insert(r.lagId, r.cells[1]);
            QCOMPARE(shown.size(), 4);
            for (auto it = shown.cbegin(); it != shown.cend(); ++it)
                QCOMPARE(it.value(), view.value(it.key()));
        }
    }

    void suppliersCountArticles()
    {
        StockSite site;
        // The numbers in brackets count articles, not stock items: this article has no stock item
        // and still raises Dicht GmbH from 1 to 2.
        site.artikel("Flachdichtung", 12, 502);
        // An article whose company is gone counts for no supplier and not as without one.
        site.artikel("Altteil", 12, 999);
        const auto s = StockOverview::loadSuppliers(site.db());
        // All suppliers first, the two companies by name, and those without a supplier last. The
        // Altteil appears nowhere: it has a supplier id, so it is not without one, but the company
        // for it does not exist.
        QCOMPARE(s.size(), 4);
        QCOMPARE(s[0].text, QString("* alle Lieferanten"));
        QCOMPARE(s[1].text, QString("Dicht GmbH  (2)"));
        QCOMPARE(s[1].konId, 502);
        QCOMPARE(s[2].text, QString("Riemen AG  (1)"));
        QCOMPARE(s[3].text, QString("* ohne Lieferantenangabe (1)"));
        QCOMPARE(s[3].konId, StockOverview::OhneLieferant);
    }

private:
    // Adds one spare part row with the reserved quantity given. Calling it again for the same
    // article adds a further row instead of changing the first, which is what the sums are tested
    // with.
    static void db_spare(ArticleSite &site, int artId, double reserviert)
    {
        insertRow(site.db(), "ErsDaten", {"Ers_ArtId", "Ers_Lager", "Ers_Reserviert"}, {artId, 1, reserviert});
    }
};

// Operations that change the database. Each is checked twice: by what the call returns, and by
// reading the tables with a separate query.
class TestStockItemOperations : public QObject
{
    Q_OBJECT
private slots:
    void newStockItemOnlyOncePerArticle()
    {
        ArticleSite site;
        // The result says by neu whether an item was made. In both cases lagId is usable: the
        // second call returns the item that already exists instead of an error.
        const auto first = StockOverview::createStockItem(site.db(), site.keilriemen);
        QVERIFY(first.neu);
        const auto again = StockOverview::createStockItem(site.db(), site.keilriemen);
        QVERIFY(!again.neu);
        QCOMPARE(again.lagId, first.lagId);
        QCOMPARE(site.value("select count(*) from LagDaten where Lag_ArtId = ?", {site.keilriemen}).toInt(), 1);
    }

    void deleteClearsSparePartsInTheSameTransaction()
    {
        StockSite site;
        insertRow(site.db(), "ErsDaten", {"Ers_ArtId", "Ers_Lager", "Ers_Reserviert"}, {site.lager, 1, 2});
        QVERIFY(StockOverview::hasSpareParts(site.db(), site.lager));
        QVERIFY(!StockOverview::hasSpareParts(site.db(), site.dichtung));
        // The call takes both the stock item and its article, because the spare part rows hang on
        // the article. Stock and reserved quantity go from 1 + 2 = 3 to 0, while the row itself
        // stays.
        QVERIFY(StockOverview::deleteStockItem(site.db(), site.lagLager, site.lager));
        QCOMPARE(site.value("select count(*) from LagDaten where Lag_Id = ?", {site.lagLager}).toInt(), 0);
        QCOMPARE(site.value("select Ers_Lager + Ers_Reserviert from ErsDaten").toDouble(), 0.0);
    }

    void deletingAGoneItemLeavesSparePartsAlone()
    {
        StockSite site;
        insertRow(site.db(), "ErsDaten", {"Ers_ArtId", "Ers_Lager", "Ers_Reserviert"}, {site.lager, 1, 2});
        site.db().exec("delete from LagDaten where Lag_Id = ?", {site.lagLager});
        // The item is already gone, as after a deletion at another workstation. The spare parts
        // may be cleared only if this call has really removed the item, so the reserved 2 must
        // still be there.
        QVERIFY(!StockOverview::deleteStockItem(site.db(), site.lagLager, site.lager));
        QCOMPARE(site.value("select Ers_Reserviert from ErsDaten").toDouble(), 2.0);
    }

    void orderGoesToTheSuppliersOpenOrder()
    {
        StockSite site;
        // An article without a supplier is turned away before anything is written: no order row
        // may be left behind.
        const auto none = StockOverview::orderArticle(site.db(), *DBArt, site.lager);
        QCOMPARE(none.kind, StockOverview::OrderOutcome::NoSupplier);
        QCOMPARE(site.value("select count(*) from BstDaten").toInt(), 0);

        const auto first = StockOverview::orderArticle(site.db(), *DBArt, site.keilriemen);
        QCOMPARE(first.kind, StockOverview::OrderOutcome::Ordered);
        QVERIFY(first.neu);
        QCOMPARE(first.firma, QString("Riemen AG"));
        QCOMPARE(first.bezeichnung, QString("Keilriemen"));
        // The supplier's order is still open, so the article is added to it and no second order is
        // made. Each call orders 1 piece, which gives 1 order and 2 pieces on order.
        const auto second = StockOverview::orderArticle(site.db(), *DBArt, site.keilriemen);
        QVERIFY(!second.neu);
        QCOMPARE(site.value("select count(*) from BstDaten").toInt(), 1);
        QCOMPARE(site.value("select BESTELLT from BST_OFF where BARTID = ?", {site.keilriemen}).toDouble(), 2.0);

        // An unknown article has a result of its own, so that the caller can tell it from an
        // article without a supplier.
        QCOMPARE(StockOverview::orderArticle(site.db(), *DBArt, 999999).kind, StockOverview::OrderOutcome::NotFound);
    }

    // Quantities past their range, as an outside program stores them, count as none in what is
    // reserved and what is on order: the sums neither overflow in the engine nor count them.
    void reservedAndOrderedCountQuantitiesPastRangeAsNone()
    {
        StockSite site;
        insertRow(site.db(), "ErsDaten", {"Ers_ArtId", "Ers_Lager", "Ers_Reserviert"}, {site.lager, 0, 2});
        QVERIFY(StockOverview::orderArticle(site.db(), *DBArt, site.keilriemen).kind
                == StockOverview::OrderOutcome::Ordered);
        const int bstId = site.value("select Bst_Id from BstDaten").toInt();
        // Both values are read before the odd quantities are stored and serve as the yardstick
        // afterwards: adding them must change nothing.
        const QHash<int, double> reserviert{{site.lager, 2.0}};
        QCOMPARE(ArticleQuantities::reserviert(site.db(), 0, site.lager), reserviert);
        const QHash<int, double> bestellt = ArticleQuantities::bestellt(site.db(), 0, site.keilriemen);
        QCOMPARE(bestellt.keys(), QList<int>{site.keilriemen});
        // Two rows are needed: a single 1e308 still fits into a double, whose largest value is
        // about 1.8e308, but the sum of two does not. Each row is inserted with the harmless
        // quantity 1 and then overwritten.
        for (int i = 0; i < 2; ++i) {
            writePastTheRange(site.db(), "ErsDaten", "Ers_Reserviert",
                              insertRow(site.db(), "ErsDaten", {"Ers_ArtId", "Ers_Lager", "Ers_Reserviert"},
                                        {site.lager, 0, 1}),
                              1e308);
            writePastTheRange(site.db(), "BatDaten", "Bat_Anzahl",
                              insertRow(site.db(), "BatDaten", {"Bat_BstId", "Bat_ArtId", "Bat_Anzahl"},
                                        {bstId, site.keilriemen, 1}),
                              1e308);
        }
        QCOMPARE(ArticleQuantities::reserviert(site.db(), 0, site.lager), reserviert);
        // Without an article id the call sums over the whole table. This is a separate case, as
        // the odd rows could be left out in one and not in the other.
        QCOMPARE(ArticleQuantities::reserviert(site.db(), 0), reserviert);
        QCOMPARE(ArticleQuantities::bestellt(site.db(), 0, site.keilriemen), bestellt);
        QCOMPARE(ArticleQuantities::bestellt(site.db(), 0), bestellt);
    }
};


// Drives the real window. The site is created before the window, which reads its lists while it is
// being constructed, and is destroyed after it, because locals go in reverse order. Data that has
// to be there at the start must therefore be inserted before the line with TLagFDatDlg.
class TestLagFDatDlg : public QObject
{
    Q_OBJECT
private slots:
    void treeNodesSelectTheRows()
    {
        StockSite site;
        AktModul = 22;
        TLagFDatDlg w;
        QCOMPARE(w.Sg1->rowCount(), 3);
        QTreeWidgetItem *halle = w.TV1->topLevelItem(0)->child(0);
        QCOMPARE(halle->text(0), QString("Halle"));
        const int name = w.Sg1->columnOfKey("ART_BEZEICHNUNG");
        // Reads the names as the grid shows them, from top to bottom, so each use checks the order
        // along with the content.
        const auto namen = [&] {
            QStringList shown;
            for (int row = 0; row < w.Sg1->rowCount(); ++row)
                shown << w.Sg1->text(row, name).trimmed();
            return shown;
        };
        // Below a location every row comes from the background, in the list's first order.
        w.TV1->setCurrentItem(halle);
        // Selecting a node merely starts the read. Checking the grid without this wait would meet
        // a list that is not filled yet.
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(namen(), (QStringList{"Keilriemen", "Lager 6204"}));
        halle->setExpanded(true);
        QCOMPARE(halle->childCount(), 2);
        // The second child of "Halle" is "unbekannter Typ", and the Lager 6204 is the one item
        // below it. The caption has to follow the selection.
        w.TV1->setCurrentItem(halle->child(1));
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w.Sg1->rowCount(), 1);
        QVERIFY(w.windowTitle().startsWith("1 Lagerartikel von <* alle Lieferanten> bearbeiten"));
        // A list the user sorted comes in that order.
        w.Sg1->rows().sortByHeader(name);
        // The first call sorts upwards, the second on the same column turns the order round:
        // Lager, Keilriemen, Dichtung. The order must survive the change to another node.
        w.Sg1->rows().sortByHeader(name);
        w.TV1->setCurrentItem(w.TV1->topLevelItem(0));
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(namen(), (QStringList{"Lager 6204", "Keilriemen", "Dichtung"}));
        QVERIFY(w.windowTitle().startsWith("3 Lagerartikel von"));
        // A location without stock shows the empty row.
        w.TV1->setCurrentItem(w.TV1->topLevelItem(0)->child(1));
        // The tree was built earlier, so "Halle" can still be selected, but its rows are read anew
        // and there are none. The read for "Keller" has not been waited for, and its rows must not
        // appear under "Halle".
        site.db().exec("delete from LasDaten");
        w.TV1->setCurrentItem(halle);
        QVERIFY(backgroundReadsEnded());
        // An empty list keeps one hidden row in the grid, so datenZeilen() and not rowCount()
        // tells how many items there are.
        QCOMPARE(w.datenZeilen(), 0);
        QVERIFY(w.Sg1->isRowHidden(0));
        QVERIFY(w.windowTitle().startsWith("0 Lagerartikel von"));
        w.TV1->setCurrentItem(w.TV1->topLevelItem(0));
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w.datenZeilen(), 3);
        QVERIFY(!w.Sg1->isRowHidden(0));
    }

    void locationTypesAreReadWhenTheLocationOpens()
    {
        StockSite site;
        insertRow(site.db(), "LaoDaten", {"Lao_Bezeichnung"}, {"Werkstatt"});
        AktModul = 22;
        TLagFDatDlg w;
        QTreeWidgetItem *root = w.TV1->topLevelItem(0);
        QCOMPARE(root->childCount(), 3);
        QTreeWidgetItem *keller = root->child(1);
        // Before it is opened, the node must have some child, as a tree item without children
        // cannot be expanded. The types themselves are read when it opens.
        QVERIFY(keller->childCount() > 0); // it can be opened
        QCOMPARE(root->child(2)->text(0), QString("Werkstatt"));
        QCOMPARE(root->child(2)->childCount(), 0); // nothing stocked there: nothing to open
        // What is stocked after the window opened shows when the location is opened.
        site.item(site.lager, 1, 0, {{site.keller, 1}});
        keller->setExpanded(true);
        QCOMPARE(keller->childCount(), 2);
        QCOMPARE(keller->child(0)->text(0), QString("Riemen"));
        QCOMPARE(keller->child(1)->text(0), QString("unbekannter Typ"));
        // Closing and opening once more must replace the children and not append to them;
        // otherwise there would be 4.
        keller->setExpanded(false);
        keller->setExpanded(true);
        QCOMPARE(keller->childCount(), 2);
    }

    void longListShowsItsFirstRowsAndHandsOnEveryRow()
    {
        StockSite site;
        PrintForms forms;
        // With the three items of the site this makes 153, more than the window reads in its first
        // portion. The number is padded to three digits, as in "Schraube 007", so the order by
        // text is also the order by number.
        for (int i = 0; i < 150; ++i)
            site.item(site.artikel(QStringLiteral("Schraube %1").arg(i, 3, 10, QChar('0')), 30, {}), i, 0, {});
        AktModul = 22;
        QTemporaryDir ordner;
        const auto vorher = setSaveFileChooser([&](QWidget *, const SaveFileRequest &) {
            return ordner.filePath("lager.xlsx");
        });
        TLagFDatDlg w;
        // This is checked before any wait, while the list still holds its first portion.
        QVERIFY(w.Sg1->rowCount() < 153);
        // The caption counts the rows read until the count of every stock item has come.
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("%1 Lagerartikel von").arg(w.Sg1->rowCount())));
        // The rest joins them as it comes from the background, counted by the caption at once.
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w.Sg1->rowCount(), 153);
        QVERIFY(w.windowTitle().startsWith("153 Lagerartikel von"));
        const int anzahl = artikelImDruckdialog(w);
        QCOMPARE(anzahl, 153);
        // One more than the 153 items, because row 0 holds the captions.
        QCOMPARE(PrnLbDlg->SgDat.rowCount(), 154);
        w.ExcelExport();
        setSaveFileChooser(vorher);
        QStringList schrauben;
        for (const QString &v : readSheet(ordner.filePath("lager.xlsx")).values.values())
            if (v.startsWith("Schraube"))
                schrauben << v;
        QCOMPARE(schrauben.size(), 150);
        // The set drops repeated names, so 150 in both the list and the set means that no row was
        // written twice and none left out.
        QCOMPARE(QSet<QString>(schrauben.cbegin(), schrauben.cend()).size(), 150);
        QVERIFY(w.windowTitle().startsWith("153 Lagerartikel von"));
    }

    // The first order is the list's own sort by its second and third column, in the first rows
    // and in the whole list: umlauts go with their base letter, lower case with upper case.
    void firstOrderIsTheListsSortByNameAndNextColumn()
    {
        StockSite site;
        PrintForms forms;
        // 120 of these, five further names and the three items of the site give 128 rows, again
        // more than the first portion.
        for (int i = 0; i < 120; ++i)
            site.item(site.artikel(QStringLiteral("Zündkerze %1").arg(i, 3, 10, QChar('0')), 30, {}), 1, 0, {});
        for (const QString &name : {"Ölfilter", "ölwanne", "Äther", "olive", "Dichtung"})
            site.item(site.artikel(name, 30, {}), 1, 0, {});
        AktModul = 22;
        TLagFDatDlg w;
        const int name = w.Sg1->columnOfKey(QStringLiteral("ART_BEZEICHNUNG"));
        // The sort further down names its columns by number, so the name has to be column 2 for
        // that comparison to mean anything.
        QCOMPARE(name, 2);
        const auto namen = [&] {
            QStringList shown;
            for (int row = 0; row < w.Sg1->rowCount(); ++row)
                shown << w.Sg1->text(row, name).trimmed();
            return shown;
        };
        QVERIFY(w.Sg1->rowCount() < 128);
        // By character code "Ä" and "Ö" would come after "Z", and "olive" after all the capitals.
        // Here they count as "a" and "o", so the third letter decides among "Ölfilter", "olive"
        // and "ölwanne": f, i, w.
        QCOMPARE(namen().mid(0, 9), (QStringList{"Äther", "Dichtung", "Dichtung", "Keilriemen", "Lager 6204",
                                                 "Ölfilter", "olive", "ölwanne", "Zündkerze 000"}));
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w.Sg1->rowCount(), 128);
        // The user has not sorted anything, so the order seen so far comes from the database.
        // Sorting by columns 2 and 3 in the grid must then leave every name where it is; otherwise
        // rows would jump at the first sort.
        QVERIFY(w.Sg1->sortOrder().isEmpty());
        const QStringList erste = namen();
        w.Sg1->sortBy({{2, Qt::AscendingOrder}, {3, Qt::AscendingOrder}});
        QCOMPARE(erste, namen());
    }

    // The named rows show before the count over every stock item has come; the items whose
    // article is gone come with it, at the top, and a printout started meanwhile holds them.
    void itemsWithoutArticleArriveWithTheCount()
    {
        StockSite site;
        PrintForms forms;
        const int waise = site.item(999999, 1, 0, {});
        AktModul = 22;
        TLagFDatDlg w;
        const int lagIdSpalte = w.Sg1->columnOfKey(QStringLiteral("LAG_ID#"));
        // The count of the selection and the suppliers with their article counts are on the way;
        // until they come, the supplier choice offers all suppliers.
        QCOMPARE(BackgroundReads::pending(), 2);
        QCOMPARE(w.CB0->count(), 1);
        QCOMPARE(w.CB0->currentText(), StockOverview::allSuppliers().text);
        QCOMPARE(w.Sg1->rowCount(), 3);
        QVERIFY(w.Sg1->findRow(lagIdSpalte, waise) < 0);
        QVERIFY(w.windowTitle().startsWith("3 Lagerartikel von"));
        // Printing must not go by the rows shown so far. It first brings the pending reads to an
        // end, so the dialog counts 4 articles while the grid had 3 a moment ago, and nothing is
        // pending afterwards.
        const int anzahl = artikelImDruckdialog(w);
        QCOMPARE(anzahl, 4);
        // SgDat.cell() takes the column first and then the row, whereas value() of the grid below
        // takes the row first. Row 1 is the first item under the captions.
        QCOMPARE(PrnLbDlg->SgDat.cell(0, 1).toInt(), waise);
        QCOMPARE(BackgroundReads::pending(), 0);
        QCOMPARE(w.Sg1->rowCount(), 4);
        QCOMPARE(w.Sg1->value(0, lagIdSpalte).toInt(), waise);
        QVERIFY(w.windowTitle().startsWith("4 Lagerartikel von"));
        QStringList lieferanten;
        for (const StockOverview::Supplier &s : StockOverview::loadSuppliers(site.db()))
            lieferanten << s.text;
        QStringList angeboten;
        for (int i = 0; i < w.CB0->count(); ++i)
            angeboten << w.CB0->itemText(i);
        // By now the list of suppliers has replaced the single entry, and it must match
        // loadSuppliers in content and order.
        QCOMPARE(angeboten, lieferanten);
    }

    // A sort asked before the count has come waits for the rest of the list: the items whose
    // article is gone, which the count brings, are sorted in with every other row.
    void itemsWithoutArticleJoinASortWaitingForTheRest()
    {
        StockSite site;
        for (int i = 0; i < 150; ++i)
            site.item(site.artikel(QStringLiteral("Schraube %1").arg(i, 3, 10, QChar('0')), 30, {}), i, 0, {});
        const int waise = site.item(999999, 1, 0, {});
        AktModul = 22;
        TLagFDatDlg w;
        const int name = w.Sg1->columnOfKey(QStringLiteral("ART_BEZEICHNUNG"));
        QVERIFY(w.Sg1->rowCount() < 154);
        w.Sg1->rows().sortByHeader(name);
        // The second call turns the order round, so the list runs downwards from "Schraube 149".
        w.Sg1->rows().sortByHeader(name);
        // All 150 + 3 + 1 = 154 rows are there without a wait: sorting needs the whole list and
        // fetches what is missing. Sorting the first portion alone would put wrong rows at the
        // top.
        QCOMPARE(w.Sg1->rowCount(), 154);
        const int lagIdSpalte = w.Sg1->columnOfKey(QStringLiteral("LAG_ID#"));
        // A missing name counts as the smallest, so in the downward order it ends up in the last
        // row, 153.
        QCOMPARE(w.Sg1->value(153, lagIdSpalte).toInt(), waise);
        QCOMPARE(w.Sg1->text(0, name).trimmed(), QString("Schraube 149"));
        // Whatever still arrives after the sort must not add the item without an article a second
        // time.
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w.Sg1->rowCount(), 154);
        QVERIFY(w.windowTitle().startsWith("154 Lagerartikel von"));
    }

    void onlyOrphansReplaceTheEmptyRow()
    {
        StockSite site;
        site.db().exec("delete from LagDaten");
        const int waise = site.item(999999, 1, 0, {});
        AktModul = 22;
        TLagFDatDlg w;
        // The first portion finds no named item, so the window starts with its hidden row. When
        // the count brings the item without an article, that item must take the place of the
        // hidden row and not stand below it.
        QVERIFY(w.Sg1->isRowHidden(0));
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w.Sg1->rowCount(), 1);
        QVERIFY(!w.Sg1->isRowHidden(0));
        QCOMPARE(w.Sg1->value(0, w.Sg1->columnOfKey(QStringLiteral("LAG_ID#"))).toInt(), waise);
        QVERIFY(w.windowTitle().startsWith("1 Lagerartikel von"));
    }

    void parameter58OpensTheList()
    {
        StockSite site;
        site.db().exec("update or insert into SysDaten (Sys_Id, Sys_ParWert) values (58, '1') matching (Sys_Id)");
        AktModul = 22;
        TLagFDatDlg w;
        w.TV1->setCurrentItem(w.TV1->topLevelItem(0)->child(0));
        QVERIFY(!w.BtnBaum->isChecked());
        // "Halle" has two items, but in list mode the selected node does not narrow the list and
        // all three stay.
        QCOMPARE(w.Sg1->rowCount(), 3);
    }

    void orderFromTheWindow()
    {
        StockSite site;
        AktModul = 22;
        TLagFDatDlg w;
        // The row is looked up by Lag_Id, so the test does not depend on how the list is sorted.
        const int row = w.Sg1->findRow(w.Sg1->columnOfKey("LAG_ID#"), site.lagRiemen);
        w.Sg1->setCurrentRow(row);
        w.Bestellen();
        // The second call meets the order made by the first, still open, and adds to it. The two
        // messages differ accordingly.
        w.Bestellen();
        QCOMPARE(site.messages.texts(),
                 (QStringList{"(Meldung L-52) Es wurde eine neue Bestellung von \"1 x Keilriemen\" an die Firma <Riemen AG> erstellt (Bestellabwicklung)",
                              "(Meldung L-53) Die offene Bestellung an die Firma <Riemen AG> wurde mit \"1 x Keilriemen\" ergänzt (Bestellabwicklung)"}));
    }

    void deleteAnsweredNoKeepsTheItem()
    {
        StockSite site;
        AktModul = 22;
        TLagFDatDlg w;
        const int row = w.Sg1->findRow(w.Sg1->columnOfKey("LAG_ID#"), site.lagDichtung);
        w.Sg1->setCurrentRow(row);
        // The answer has to be set before the call that asks, since the call returns only after
        // the question has been answered.
        site.messages.answerWith(MsgButton::No);
        w.LagerartikelLoeschen();
        QCOMPARE(w.Sg1->rowCount(), 3);
        site.messages.answerWith(MsgButton::Yes);
        // The row is looked up again instead of reusing the number from above, as a row number
        // holds only as long as the list does not change.
        w.Sg1->setCurrentRow(w.Sg1->findRow(w.Sg1->columnOfKey("LAG_ID#"), site.lagDichtung));
        w.LagerartikelLoeschen();
        QCOMPARE(w.Sg1->rowCount(), 2);
        QCOMPARE(site.value("select count(*) from LagDaten where Lag_Id = ?", {site.lagDichtung}).toInt(), 0);
    }

    // "Filtermaske einblenden" at 1280 x 800: every field of the mask is in sight, whole.
    void filterPanelShowsEveryField()
    {
        StockSite site;
        AktModul = 22;
        TLagFDatDlg w;
        w.resize(1280, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QToolButton *>("BtnFilterZeigen")->click();
        QVERIFY(QTest::qWaitFor([&] { return w.PFilter->isVisible() && w.PFilter->width() > 0; }));
        // Gives the layout a moment to settle after the panel has become visible; sizes read
        // earlier could still be the old ones.
        QTest::qWait(50);
        const QList<QLineEdit *> edits = w.PFilter->findChildren<QLineEdit *>(QRegularExpression("^EFS"));
        QCOMPARE(edits.size(), 6);
        for (QLineEdit *edit : edits) {
            // The visible region leaves out whatever is covered or cut off by a parent, so it
            // equals the full rectangle only if the whole field can be seen.
            QVERIFY2(edit->visibleRegion().boundingRect() == edit->rect(), qPrintable(edit->objectName()));
            // Field and label are paired by their names: "EFS3" goes with "LFS3". A renamed field
            // loses its label here.
            auto *label = w.PFilter->findChild<QLabel *>("L" + edit->objectName().mid(1));
            QVERIFY(label->visibleRegion().boundingRect().width() >= label->sizeHint().width());
        }
        // The panel must not take its room from the list beyond this width.
        QVERIFY(w.Sg1->width() > 600);
    }

    // A new stock item is shown where the tree lists it: below the type at its location, or
    // below the type node selected when that is one of its places.
    void newStockItemSelectsItsPlace_data()
    {
        QTest::addColumn<bool>("typGewaehlt");
        QTest::newRow("root selected") << false;
        QTest::newRow("one of its places selected") << true;
    }
    void newStockItemSelectsItsPlace()
    {
        QFETCH(bool, typGewaehlt);
        StockSite site;
        // The new article gets the type 70 like the Keilriemen, so it belongs below "Riemen" at
        // each of its locations.
        const int riemen2 = site.artikel("Zahnriemen", 12, 502);
        site.db().exec("update ArtDaten set Art_AtpId = ? where Art_Id = ?", {70, riemen2});
        AktModul = 22;
        TLagFDatDlg w;
        w.resize(1280, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (typGewaehlt) {
            QTreeWidgetItem *halle = w.TV1->topLevelItem(0)->child(0);
            halle->setExpanded(true);
            w.TV1->setCurrentItem(halle->child(0));
        }
        // The replies are arranged before the command is called, because the command opens the
        // dialogs itself and comes back once they are closed.
        answerDialog<TArtAusDlg>([&](TArtAusDlg &d) {
            d.ArtId = riemen2;
            d.done(TArtAusDlg::Gewaehlt);
        });
        // The editor of the new item asks for its first location: "Keller"; then the item is
        // booked onto "Halle" as well, and the editor closed.
        answerDialog<TLaoAusDlg>([&](TLaoAusDlg &d) {
            d.waehlen(d.Sg->findRow(1, site.keller)); // by the id column
            answerDialog<TEdiLagDlg>([&](TEdiLagDlg &e) {
                insertRow(site.db(), "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {e.AktLagId, site.halle, 1});
                e.reject();
            });
        });
        w.NeuerLagerartikel();
        QTreeWidgetItem *node = w.TV1->currentItem();
        QVERIFY(node && node->parent());
        QCOMPARE(node->text(0), QString("Riemen"));
        // The item lies at both places in the end. With the root selected, its first location
        // "Keller" is opened; with "Riemen" at "Halle" selected, the selection stays, because the
        // item is listed there as well.
        QCOMPARE(node->parent()->text(0), QString(typGewaehlt ? "Halle" : "Keller"));
        const int lagId = site.value("select Lag_Id from LagDaten where Lag_ArtId = ?", {riemen2}).toInt();
        QCOMPARE(w.Sg1->value(w.Sg1->currentRow(), w.Sg1->columnOfKey("LAG_ID#")).toInt(), lagId);
        // The Keilriemen and the new item: both have the type "Riemen" at either location.
        QCOMPARE(w.Sg1->rowCount(), 2);
    }

    void filterMaskNarrowsTheListAndTheCaption()
    {
        StockSite site;
        AktModul = 22;
        TLagFDatDlg w;
        auto *edit = w.PFilter->findChild<QLineEdit *>("EFS3"); // the article's name, column 2
        QVERIFY(edit);
        QCOMPARE(w.PFilter->findChild<QLabel *>("LFS3")->text(), QString("Artikelbezeichnung"));
        // The keys arrive one by one and the list follows without Enter. Typing also switches the
        // filter on by itself. "keil" finds "Keilriemen", so case does not count.
        QTest::keyClicks(edit, "keil");
        QCOMPARE(w.Sg1->rowCount(), 1);
        QVERIFY(w.BtnFilter->isChecked());
        QCOMPARE(w.PFilter->windowTitle(), QString(" Filter (aktiv)"));
        QVERIFY(w.windowTitle().startsWith("1 Lagerartikel von"));
        // Switching the filter off brings back all three rows; panel title and tooltip have to
        // follow the button.
        w.BtnFilter->click();
        QCOMPARE(w.Sg1->rowCount(), 3);
        QCOMPARE(w.PFilter->windowTitle(), QString(" Filter (passiv)"));
        QCOMPARE(w.BtnFilter->toolTip(), QString("Filter ist deaktiviert! Knopf drücken um den Filter zu aktivieren"));
    }

    void printHandsOverTheShownRows()
    {
        StockSite site;
        PrintForms forms;
        AktModul = 22;
        TLagFDatDlg w;
        QTest::keyClicks(w.PFilter->findChild<QLineEdit *>("EFS3"), "keil");
        int anzahl = -1;
        QString filter, titel;
        // The values are copied while the dialog is open, because the checks come after it has
        // closed.
        opens<TPrinterLagDlg>([&] { w.Drucken(); }, [&](TPrinterLagDlg &dlg) {
            anzahl = dlg.AnzArt;
            filter = dlg.Fs1;
            titel = dlg.Titel;
        });
        QCOMPARE(anzahl, 1);
        // The typed "keil" is described with a "*" at its end, the form in which filterDescription
        // expects its texts.
        QCOMPARE(filter, QString("Artikelbezeichnung [keil*], "));
        QCOMPARE(titel, QString("Alle Lagerorte / Alle Artikel / * alle Lieferanten"));
        const StringGrid &sg = PrnLbDlg->SgDat;
        QCOMPARE(sg.rowCount(), 2);
        QCOMPARE(sg.row(0).mid(1), (QStringList{"Lagerort", "Artikelbezeichnung", "Artikelnummer/Typ", "Bestand",
                                                "Min.-Bestand", "Einheit"}));
        QCOMPARE(sg.cell(0, 1), QString::number(site.lagRiemen));
        // Column 4 is the stock, marked with "~" as a number for the printouts. The value is the
        // item's whole stock of 7, since the root is selected.
        QCOMPARE(sg.cell(4, 1), QString("7,00~"));
    }

    void emptyListKeepsOneHiddenRow()
    {
        ArticleSite site;
        PrintForms forms;
        AktModul = 22;
        TLagFDatDlg w;
        // totalRowCount() includes the hidden row that stands in for an empty list. It has no
        // stock item behind it.
        QCOMPARE(w.Sg1->rows().totalRowCount(), 1);
        QVERIFY(w.Sg1->isRowHidden(0));
        QCOMPARE(w.datenZeilen(), 0);
        QVERIFY(w.windowTitle().startsWith("0 Lagerartikel von"));
        // A database without locations got "Standard".
        QCOMPARE(w.TV1->topLevelItem(0)->child(0)->text(0), QString("Standard"));
        // Makes the hidden row the current one, the hardest case for the commands below: they must
        // see that there is no item and neither open a dialog nor show a message.
        w.Sg1->setCurrentRow(0);
        QVERIFY(!opens<QDialog>([&] {
            w.Drucken();
            w.LagerartikelLoeschen();
            w.Bestellen();
        }));
        QVERIFY(site.messages.texts().isEmpty());
        QVERIFY(!w.PmArtikel->isEnabled());
    }

    void deletingTheLastRowLeavesTheHiddenRow()
    {
        ArticleSite site;
        AktModul = 22;
        insertRow(site.db(), "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {site.lager, 1});
        TLagFDatDlg w;
        QCOMPARE(w.datenZeilen(), 1);
        w.Sg1->setCurrentRow(0);
        site.messages.answerWith(MsgButton::Yes);
        w.LagerartikelLoeschen();
        // Removing the last item has to bring back the hidden row, so that the grid is in the same
        // state as after opening an empty list.
        QCOMPARE(w.Sg1->rows().totalRowCount(), 1);
        QVERIFY(w.Sg1->isRowHidden(0));
        QVERIFY(w.windowTitle().startsWith("0 Lagerartikel von"));
    }

    void reactivationRefreshesTheListedRows()
    {
        StockSite site;
        AktModul = 22;
        TLagFDatDlg w;
        // The changes below have to come between two activations: the first belongs to opening the
        // window, the second is the return to it.
        w.FormActivate();
        const int spalte = w.Sg1->columnOfKey("LAG_ID#");
        site.db().exec("update LagDaten set Lag_Bestand = 1 where Lag_Id = ?", {site.lagRiemen});
        // The inner call runs first and supplies the id of the new article for the new stock item.
        insertRow(site.db(), "LagDaten", {"Lag_ArtId"}, {insertRow(site.db(), "ArtDaten", {"Art_Bezeichnung"}, {"Neu"})});
        w.FormActivate();
        QCOMPARE(w.Sg1->rowCount(), 3); // the set of rows stays until the next load
        const int row = w.Sg1->findRow(spalte, site.lagRiemen);
        // Column 4 is the stock and column 0 the status image. Both must be refreshed together, or
        // the image would still show the old state.
        QCOMPARE(w.Sg1->text(row, 4).trimmed(), QString("1,00"));
        QCOMPARE(w.Sg1->value(row, 0).toInt(), 88); // 1 below the minimum of 5
        QVERIFY(!w.PDaten->isVisible());
    }

    void columnWidthsAreStored()
    {
        StockSite site;
        AktModul = 22;
        TLagFDatDlg w;
        // Reads the stored width from the database at each call. The column's field id stands in
        // TaiDaten and its width in TabDaten; the field number joins the two.
        const auto breite = [&site] {
            return site.value("select t.Tab_FeldBreite from TabDaten t join TaiDaten i on i.Tai_FeldNr = t.Tab_TaiFeldNr "
                              "and i.Tai_Bereich = 'LAG' where t.Tab_Bereich = 'LAG' and i.Tai_FeldId = 'ART_BEZEICHNUNG'")
                .toInt();
        };
        w.resize(1280, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int spalte = w.Sg1->columnOfKey("ART_BEZEICHNUNG");
        const int vorher = w.Sg1->columnWidth(spalte);
        // Dragging the edge needs a window that is really on the screen, which is why it is shown
        // first. The new width is stored at once and not when the window closes.
        dragColumnEdge(w.Sg1, spalte, 33);
        QCOMPARE(breite(), vorher + 33);
        w.SpaltenInOriginalbreite();
        // 200 is the original width of this column. It must be written to the database and applied
        // to the grid.
        QCOMPARE(breite(), 200);
        QCOMPARE(w.Sg1->columnWidth(2), 200);
    }

    // On every screen the list shows the widths the user stored, scrolling sideways where they
    // need more than its width, and every caption whole.
    void columnsShowTheStoredWidths_data()
    {
        QTest::addColumn<QSize>("groesse");
        QTest::newRow("1600 x 1000") << QSize(1600, 1000);
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(700, 600);
    }

    void columnsShowTheStoredWidths()
    {
        QFETCH(QSize, groesse);
        StockSite site;
        AktModul = 22;
        TLagFDatDlg w;
        w.resize(groesse);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        // Sums up the widths of the field columns, to work out below whether they fit beside each
        // other.
        int belegt = 0;
        for (const DbRow &r : site.db().rows("select i.Tai_FeldId, t.Tab_FeldBreite from TabDaten t join TaiDaten i "
                                             "on i.Tai_FeldNr = t.Tab_TaiFeldNr and i.Tai_Bereich = 'LAG' "
                                             "where t.Tab_Bereich = 'LAG'")) {
            const int spalte = w.Sg1->columnOfKey(r.at(0).toString().trimmed());
            // Column 0 is the status image and has no stored field, so a field found there, or not
            // found at all, is an error.
            QVERIFY(spalte > 0);
            // No narrower than the caption's widest piece, nor a column of values than its widest
            // value in view.
            QCOMPARE(w.Sg1->columnWidth(spalte), std::max(r.at(1).toInt(), leastKeptWidth(w.Sg1, spalte)));
            belegt += w.Sg1->columnWidth(spalte);
        }
        const QStringList abgeschnitten = FieldChecks::cutCaptions(w.Sg1);
        QVERIFY2(abgeschnitten.isEmpty(), qPrintable(abgeschnitten.join(u'\n')));
        // The list scrolls sideways exactly if the columns, with the image column added, are wider
        // than the visible part. This checks both directions: a missing scroll bar as well as a
        // needless one.
        QCOMPARE(w.Sg1->horizontalScrollBar()->maximum() > 0,
                 belegt + w.Sg1->columnWidth(0) > w.Sg1->viewport()->width());
    }

    void exportWritesTheSheet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("datei");
        QTest::newRow("without extension") << "Lager" << "Lager.xlsx";
        QTest::newRow("upper case") << "Lager.XLSX" << "Lager.XLSX";
    }
    void exportWritesTheSheet()
    {
        QFETCH(QString, name);
        QFETCH(QString, datei);
        StockSite site;
        AktModul = 22;
        QTemporaryDir ordner;
        QString vorschlag;
        // Takes the place of the file dialog: it notes the proposed name and answers with the one
        // from the test row. The previous chooser is put back after the export.
        const auto vorher = setSaveFileChooser([&](QWidget *, const SaveFileRequest &r) {
            vorschlag = r.fileName;
            return ordner.filePath(name);
        });
        TLagFDatDlg w;
        w.ExcelExport();
        setSaveFileChooser(vorher);
        QVERIFY(vorschlag.endsWith(" Lagerartikel"));
        const QString geschrieben = ordner.filePath(datei);
        QVERIFY(QFileInfo::exists(geschrieben));
        // The sheet holds what the window lists: the captions and every text cell of the
        // shown text columns (number columns arrive as numbers, checked below).
        QCOMPARE(workbookSheets(geschrieben), QStringList{"Lager"});
        const ReadSheet blatt = readSheet(geschrieben);
        const QList<QString> inhalt = blatt.values.values();
        QVERIFY(w.Sg1->rowCount() > 0);
        int texte = 0;
        for (int c = 0; c < w.Sg1->rows().columnCount(); ++c) {
            // Hidden columns and images are passed over, as the sheet is compared with captions
            // and texts in view.
            if (w.Sg1->isColumnHidden(c) || w.Sg1->column(c).kind == CellKind::Image)
                continue;
            const QString titel = w.Sg1->headerText(0, c);
            QVERIFY2(titel.isEmpty() || inhalt.contains(titel), qPrintable(titel));
            // The caption has been checked by now; the cells of these columns are not compared as
            // text because they are written as values.
            if (w.Sg1->column(c).sort == SortStyle::Number || w.Sg1->column(c).sort == SortStyle::Date)
                continue;
            for (int r = 0; r < w.Sg1->rowCount(); ++r) {
                const QVariant v = w.Sg1->value(r, c);
                if (v.typeId() != QMetaType::QString || v.toString().isEmpty())
                    continue;
                QVERIFY2(inhalt.contains(v.toString()), qPrintable(v.toString()));
                ++texte;
            }
        }
        // Guards against a loop that skipped every cell and so compared nothing.
        QVERIFY(texte > 0);
        // Stock figures arrive as numbers a spreadsheet can add up, not as their text.
        QStringList bestand;
        // Looks for the Keilriemen's stock of 7 in either form and notes whether the cell is a
        // number. Exactly one hit is expected, "7 Zahl"; a text cell with "7,00" would show up
        // here as well.
        for (auto it = blatt.values.cbegin(); it != blatt.values.cend(); ++it)
            if (it.value() == "7" || it.value() == "7,00")
                bestand << it.value() + (blatt.numbers.contains(it.key()) ? " Zahl" : " Text");
        QCOMPARE(bestand, QStringList{"7 Zahl"});
    }
};

namespace {

// SgDat as the stock window hands it over: the caption row and one row per stock item.
void uebergeben(const QList<int> &lagIds)
{
    // The printouts find an item by the id in column 0 and read stock and price from the database,
    // so "x" is enough as a name. The callers create a PrintForms first and then fill the grid.
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(2);
    sg.appendRow({QString(), "Artikelbezeichnung"});
    for (int id : lagIds)
        sg.appendRow({QString::number(id), "x"});
}

const Page &seite(int n)
{
    // Pages count from 1, not from 0.
    return PrnPrevDlg->PP1->page(n);
}

// Page 1 as a picture in the temporary folder, to look at.
void bildSpeichern(const QString &name)
{
    const QImage bild = renderPageImage(seite(1), 60);
    // A failing check inside a helper leaves just the helper; the test that called it runs on,
    // though it is reported as failed.
    QVERIFY(!bild.isNull());
    bild.save(QDir::temp().filePath("vexa-" + name + ".png"));
}

QString geld(double wert)
{
    // Formats an amount with the locale and currency of the printouts, so the expected texts
    // follow the settings instead of being tied to one country.
    return FmtSettings.toCurrencyString(wert, printCurrency(), 2);
}

// Books ein pieces in and aus pieces out at the given time. It leaves Lag_Bestand alone, so
// turnover and stock can be set independently.
void buchung(ArticleSite &site, int lagId, double ein, double aus, const QDateTime &datum)
{
    insertRow(site.db(), "LLIDaten", {"LLI_LagId", "LLI_AnzEin", "LLI_AnzAus", "LLI_Datum"}, {lagId, ein, aus, datum});
}

} // namespace

// Printouts run without a printer: they are laid out as pages of the preview, and the tests look
// for texts at the horizontal position of a column. textsAt gives such a column from top to
// bottom, so a moved column shows up as missing texts.
class TestStockPrintouts : public QObject
{
    Q_OBJECT
private slots:
    void normalListValuesTheStockUnrounded()
    {
        StockSite site;
        PrintForms forms;
        site.db().exec("update LagDaten set Lag_Bestand = 2.5 where Lag_Id = ?", {site.lagRiemen});
        site.db().exec("update ArtDaten set Art_PreisEinheit = 4 where Art_Id in (?, ?)", {site.keilriemen, site.dichtung});
        uebergeben({site.lagRiemen, site.lagDichtung, 999999});
        NormlagerlisteDrucken(site.db(), "Liste Lagerartikel von: Alle", "keiner");
        QCOMPARE(PrnPrevDlg->PP1->TotalPages(), 1);
        // The item that is gone is skipped; 2.5 x 4.00 is 10.00, no stock is worth nothing.
        QCOMPARE(textsAt(seite(1), PrnRechts), (QStringList{geld(10), geld(0), geld(10)}));
        QCOMPARE(textsAt(seite(1), PrnLinks + 1940), (QStringList{"2,50", "0,00"}));
        QVERIFY(seite(1).findText("Summe Lagerwert"));
        QVERIFY(seite(1).findText("Liste Lagerartikel von: Alle"));
        bildSpeichern("normlagerliste");
    }

    void subtotalIsTheSumSoFar()
    {
        StockSite site;
        PrintForms forms;
        site.db().exec("update ArtDaten set Art_PreisEinheit = 2 where Art_Id = ?", {site.keilriemen});
        // The same item 60 times over: each row is worth 7 x 2.00 = 14.00, so a sum on a page
        // depends only on how many rows stand above it.
        uebergeben(QList<int>(60, site.lagRiemen)); // 7 in stock: 14.00 a row
        NormlagerlisteDrucken(site.db(), "Liste", "keiner");
        const int seiten = PrnPrevDlg->PP1->TotalPages();
        // Three pages at least, so that there is a page in the middle whose subtotal must include
        // the pages before it.
        QVERIFY(seiten >= 3);
        int zeilen = 0;
        for (int n = 1; n <= seiten; ++n) {
            // The lowest amount on a page is its sum and is split off; what remains is one amount
            // for each row.
            QStringList werte = textsAt(seite(n), PrnRechts);
            const QString summe = werte.takeLast();
            zeilen += int(werte.size());
            QVERIFY(seite(n).findText(n < seiten ? "Zwischensumme Lagerwert" : "Summe Lagerwert"));
            // The sum runs on over the pages and does not start again: after all 60 rows it is 60
            // x 14.00 = 840.00.
            QCOMPARE(summe, geld(14.0 * zeilen));
        }
        QCOMPARE(zeilen, 60);
    }

    void turnoverIncludesTheLastDay()
    {
        StockSite site;
        PrintForms forms;
        site.db().exec("update ArtDaten set Art_PreisEinheit = 4 where Art_Id = ?", {site.keilriemen});
        // Four bookings around the borders of the year. The 9 at 23:59 on the day before and the 7
        // at midnight after the last day are outside; the 2 at the very start and the 5 on the
        // last afternoon count.
        buchung(site, site.lagRiemen, 9, 0, QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
        buchung(site, site.lagRiemen, 0, 2, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        buchung(site, site.lagRiemen, 5, 0, QDateTime(QDate(2026, 12, 31), QTime(15, 30)));
        buchung(site, site.lagRiemen, 7, 0, QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        uebergeben({site.lagRiemen, site.lagDichtung});
        LagerumschlagDrucken(site.db(), "Lagerumschlag vom 01.01.2026 bis 31.12.2026 vonAlle", "keiner",
                             QDate(2026, 1, 1), QDate(2026, 12, 31));
        QCOMPARE(textsAt(seite(1), PrnLinks + 1940), (QStringList{"5,00", "0,00"}));
        QCOMPARE(textsAt(seite(1), PrnLinks + 2170), (QStringList{"2,00", "0,00"}));
        // In less out, times the price: (5 - 2) x 4 = 12. The Dichtung has no bookings and is
        // still listed, with zeros.
        QCOMPARE(textsAt(seite(1), PrnRechts), (QStringList{geld(12), geld(0), geld(12)}));
        QVERIFY(seite(1).findText("Summe Veränderung Lagerwert"));
        QVERIFY(seite(1).findText("Lagerumschlag vom 01.01.2026 bis 31.12.2026 vonAlle"));
        bildSpeichern("lagerumschlag");
    }

    void inventoryPrintsEveryLocationRowAtItsOwnLocation()
    {
        StockSite site;
        PrintForms forms;
        uebergeben({site.lagDichtung}); // the window's choice does not narrow the inventory
        // A location row whose stock item is gone comes first, without article; a second item of
        // the same article after the first, each item's rows in the order they were made.
        insertRow(site.db(), "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {999999, site.keller, 9});
        site.item(site.keilriemen, 6, 0, {{site.keller, 5}, {site.halle, 1}});
        InventarlisteDrucken(site.db());
        // After title and caption come the six location rows. The Dichtung is missing, although it
        // was handed over, because it has no location row.
        QCOMPARE(textsAt(seite(1), PrnLinks),
                 (QStringList{"Inventarliste", "Lagerort", "Keller", "Halle", "Keller", "Keller", "Halle", "Halle"}));
        // Reads in step with the locations above: 9 without an article, 3 and 4 for the first
        // Keilriemen item, 5 and 1 for the second, 2 for the Lager 6204.
        QCOMPARE(textsAt(seite(1), PrnLinks + 2360), (QStringList{"9,00", "3,00", "4,00", "5,00", "1,00", "2,00"}));
        QVERIFY(seite(1).findText("Keilriemen / "));
        QVERIFY(seite(1).findText("Lager 6204 / "));
        bildSpeichern("inventarliste");
    }

    void screenListRightAlignsNumbers()
    {
        ArticleSite site;
        PrintForms forms;
        StringGrid &sg = PrnLbDlg->SgDat;
        sg.clear();
        sg.setColumnCount(3);
        sg.appendRow({QString(), "Artikelbezeichnung", "Bestand"});
        sg.appendRow({"1", "Keilriemen", "1.234,50~"});
        // Column 1 starts with "~" and column 2 ends with it. Only the second is a mark; the
        // checks below find "~Sonder" unchanged and set to the left.
        sg.appendRow({"2", "~Sonder", "2,00~"});
        BildschirmlisteDrucken("Liste Lagerartikel von: Alle", "keiner");
        const PageItem *zahl = seite(1).findText("1.234,50");
        QVERIFY(zahl);
        QCOMPARE(zahl->align, 1);
        QCOMPARE(zahl->font.size, 9.0); // two narrow columns on a landscape page
        QVERIFY(!seite(1).findText("1.234,50~"));
        const PageItem *sonder = seite(1).findText("~Sonder");
        QVERIFY(sonder);
        QCOMPARE(sonder->align, 0);
        QVERIFY(seite(1).findText("Textfilter:"));
        bildSpeichern("lagerliste-bildschirm");
    }

    // With every column of the window the list prints small; a caption wider than its
    // column's content is cut to its column instead of running into the next caption.
    void screenListCaptionsKeepToTheirColumns()
    {
        ArticleSite site;
        PrintForms forms;
        const QStringList titel{"Lagerort", "Artikelbezeichnung", "Artikelnummer/Typ", "Bestand", "Min.-Bestand",
                                "Einheit", "Reserviert", "Bestellt", "Bestellnummer", "Einheitspreis",
                                "Preis/Verp.-Einheit", "Stück/Verp.-Einheit", "Lieferzeit (Tage)", "Artikeltyp",
                                "Zusatzinformation"};
        StringGrid &sg = PrnLbDlg->SgDat;
        sg.clear();
        // One column more than there are captions, for the id in front. The row below fills the
        // same number of cells.
        sg.setColumnCount(int(titel.size()) + 1);
        sg.appendRow(QStringList{QString()} + titel);
        QStringList zeile{"1", "Hauptlager Haus C, Handlager OP-Zentrum", "Schwebstofffilter H13 610x610x292",
                          "EN 1822, mit Flachdichtung, einzeln geprüft", "0,00~", "2,00~", "Stk", "", "8,00~",
                          "HS-H13-610", "389,00~", "389", "1", "3 Wochen", "Filtermedium", ""};
        sg.appendRow(zeile);
        BildschirmlisteDrucken("Liste Lagerartikel von: Alle", "keiner");
        // The captions are recognised by their common top edge, taken from the first one.
        const int kopfzeile = seite(1).findText("Lagerort")->rect.top();
        QList<const PageItem *> kopf;
        for (const PageItem *text : seite(1).texts())
            if (text->rect.top() == kopfzeile)
                kopf << text;
        // The order in which texts were drawn says nothing about their place, so they are sorted
        // from left to right before they are matched with the titles.
        std::sort(kopf.begin(), kopf.end(), [](const PageItem *a, const PageItem *b) { return a->rect.left() < b->rect.left(); });
        QCOMPARE(kopf.size(), titel.size());
        for (qsizetype i = 0; i < kopf.size(); ++i) {
            // A caption may be shortened but not emptied, and what is left must be the start of
            // its title. The gap to its right neighbour is checked next.
            QVERIFY2(!kopf[i]->text.isEmpty() && titel[i].startsWith(kopf[i]->text), qPrintable(kopf[i]->text));
            if (i + 1 < kopf.size())
                QVERIFY2(kopf[i]->rect.right() < kopf[i + 1]->rect.left(),
                         qPrintable(kopf[i]->text + " / " + kopf[i + 1]->text));
        }
        // Each caption keeps to its column: it ends where that column's cells end.
        QVERIFY(kopf.first()->rect.right() < seite(1).findTextStarting("Schwebstofffilter")->rect.left());
    }

    void dialogPassesTheTurnoverRangeIntoTheTitle()
    {
        // The dialog proposes the whole current year, so the clock has to be fixed before the
        // dialog is made. With 15 June 2026 the range is 01.01.2026 to 31.12.2026.
        FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        StockSite site;
        PrintForms forms;
        uebergeben({site.lagRiemen});
        TPrinterLagDlg dlg(site.db());
        dlg.AnzArt = 1;
        dlg.Titel = "Alle Lagerorte / Alle Artikel / * alle Lieferanten";
        dlg.show();
        QVERIFY(dlg.RB2->isChecked());
        QVERIFY(!dlg.Ed10->isEnabled());
        QCOMPARE(dlg.P10->text(), QString("1"));
        // Only the turnover list needs a range of dates, so the two date fields open up with this
        // choice.
        dlg.RB4->click();
        QVERIFY(dlg.Ed10->isEnabled() && dlg.Ed11->isEnabled());
        QList<Page> gezeigt;
        // The pages are copied while the preview is open and examined afterwards.
        QVERIFY(opens<TPrnPrevDlg>([&] { dlg.BtnVorschauClick(); },
                                   [&](TPrnPrevDlg &vorschau) { gezeigt = vorschau.PP1->pages(); }));
        QCOMPARE(gezeigt.size(), 1);
        QCOMPARE(PrnPrevDlg->Titel, QString("Lagerumschlag"));
        QVERIFY(gezeigt[0].findText(
            "Lagerumschlag vom 01.01.2026 bis 31.12.2026 vonAlle Lagerorte / Alle Artikel / * alle Lieferanten"));
    }

    void unreadableDateKeepsThePreviousOne()
    {
        FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        StockSite site;
        TPrinterLagDlg dlg(site.db());
        dlg.show();
        dlg.RB4->click();
        dlg.Ed10->setText("31.02.2026");
        // setText does not emit editingFinished, which otherwise comes with Enter or when the
        // field loses the focus, so the test sends it itself.
        emit dlg.Ed10->editingFinished();
        QCOMPARE(site.messages.texts(), QStringList{MessAlgText(97, "31.02.2026")});
        // 31 February does not exist. After the message the date in use is still the old one, so a
        // printout cannot start with an invalid range.
        QCOMPARE(dlg.von(), QDate(2026, 1, 1));
        dlg.Ed11->setText("30.06.2026");
        emit dlg.Ed11->editingFinished();
        QCOMPARE(dlg.bis(), QDate(2026, 6, 30));
    }

    void progressBarAboveThousandItems_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<bool>("sichtbar");
        QTest::newRow("1000") << 1000 << false;
        QTest::newRow("1001") << 1001 << true;
    }
    void progressBarAboveThousandItems()
    {
        QFETCH(int, anzahl);
        QFETCH(bool, sichtbar);
        StockSite site;
        PrintForms forms;
        uebergeben(QList<int>(anzahl, site.lagRiemen));
        TPrinterLagDlg dlg(site.db());
        dlg.AnzArt = anzahl;
        dlg.show();
        bool warSichtbar = false;
        int beginn = -1;
        // Runs as soon as the printout lets events through and so looks at the bar while the work
        // is going on. With dlg as its context it cannot fire once the dialog is gone.
        QTimer::singleShot(0, &dlg, [&] {
            warSichtbar = dlg.LPB->isVisible();
            beginn = dlg.LPB->value();
        });
        QVERIFY(opens<TPrnPrevDlg>([&] { dlg.BtnVorschauClick(); }));
        // isHidden() reflects the bar's own setting, whereas isVisible() would also depend on the
        // dialog being visible at this point.
        QCOMPARE(!dlg.LPB->isHidden(), sichtbar);
        QCOMPARE(!dlg.LListe->isHidden(), sichtbar);
        // The maximum is one more than the number of items and is set even if the bar stays
        // hidden.
        QCOMPARE(dlg.LPB->maximum(), anzahl + 1);
        QCOMPARE(warSichtbar, sichtbar);
        if (sichtbar) {
            QCOMPARE(beginn, 0);
            QCOMPARE(DruckFortschritt, anzahl);
        }
        // The timer must have stopped after the printout, whether the bar was shown or not.
        QVERIFY(!dlg.Timer1->isActive());
    }
};

// A test class runs only if it is listed here. The generated .moc has to be included below, after
// the class definitions, because classes with Q_OBJECT are defined in a .cpp.
VEXA_TEST_MAIN(TestStockRules, TestStockOverviewData, TestStockItemOperations, TestLagFDatDlg, TestStockPrintouts)
#include "tst_stockoverview.moc"
