#include "ArticleSite.h"
#include "LagFDatDialog.h"
#include "ListGrid.h"
#include "StockOverview.h"
#include "TestMain.h"

#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Two storage locations on the article site, a type for the Keilriemen, and stock items:
// Keilriemen at "Halle" (3) and "Keller" (4), Lager 6204 (no type, no supplier) at
// "Halle" (2), Dichtung without a location row.
class StockSite : public ArticleSite
{
public:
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

    int item(int artId, double bestand, double mBestand, const QList<std::pair<int, double>> &rows)
    {
        const int lagId = insertRow(db(), "LagDaten", {"Lag_ArtId", "Lag_Bestand", "Lag_MBestand"}, {artId, bestand, mBestand});
        for (const auto &[laoId, menge] : rows)
            insertRow(db(), "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, laoId, menge});
        return lagId;
    }

    int halle = 0;
    int keller = 0;
    int lagRiemen = 0;
    int lagLager = 0;
    int lagDichtung = 0;
};

QList<int> lagIds(const QList<StockOverview::StockRow> &rows)
{
    QList<int> ids;
    for (const auto &r : rows)
        ids << r.lagId;
    return ids;
}

} // namespace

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
        QTest::newRow("no minimum") << 0.0 << 0.0 << 0.0 << 91;
        QTest::newRow("sufficient") << 5.0 << 5.0 << 0.0 << 90;
        QTest::newRow("covered by order") << 2.0 << 5.0 << 3.0 << 48;
        QTest::newRow("order short") << 2.0 << 5.0 << 2.0 << 88;
        QTest::newRow("nothing on order") << 2.0 << 5.0 << 0.0 << 88;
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
};

class TestStockOverviewData : public QObject
{
    Q_OBJECT
private slots:
    void standardLocationOnlyWithoutLocations()
    {
        ArticleSite site;
        QVERIFY(StockOverview::ensureStandardLocation(site.db()));
        QCOMPARE(site.value("select Lao_Bezeichnung from LaoDaten").toString(), QString("Standard"));
        QVERIFY(!StockOverview::ensureStandardLocation(site.db()));
        QCOMPARE(site.value("select count(*) from LaoDaten").toInt(), 1);
    }

    void treeHoldsTypesStockedAtEachLocation()
    {
        StockSite site;
        const auto tree = StockOverview::loadTree(site.db(), StockOverview::AlleLieferanten);
        QCOMPARE(tree.size(), 2);
        QCOMPARE(tree[0].text, QString("Halle"));
        QCOMPARE(tree[0].types.size(), 2);
        QCOMPARE(tree[0].types[0].text, QString("Riemen"));
        QCOMPARE(tree[0].types[0].atpId, 70);
        QCOMPARE(tree[0].types[0].icon, 4);
        QCOMPARE(tree[0].types[1].text, QString("unbekannter Typ"));
        QCOMPARE(tree[0].types[1].atpId, StockOverview::UnbekannterTyp);
        QCOMPARE(tree[1].text, QString("Keller"));
        QCOMPARE(tree[1].types.size(), 1);

        const auto ohne = StockOverview::loadTree(site.db(), StockOverview::OhneLieferant);
        QCOMPARE(ohne[0].types.size(), 1);
        QCOMPARE(ohne[0].types[0].atpId, StockOverview::UnbekannterTyp);
        QVERIFY(ohne[1].types.isEmpty());
    }

    void rowsFollowSelection_data()
    {
        QTest::addColumn<int>("kon");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QStringList>("articles");
        QTest::newRow("root") << 0 << 0 << "" << QStringList{"Keilriemen", "Lager 6204", "Dichtung"};
        QTest::newRow("location") << 0 << 0 << "Halle" << QStringList{"Keilriemen", "Lager 6204"};
        QTest::newRow("type at location") << 0 << 70 << "Keller" << QStringList{"Keilriemen"};
        QTest::newRow("unknown type") << 0 << -1 << "Halle" << QStringList{"Lager 6204"};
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
        const auto rows = StockOverview::loadRows(site.db(), {"Art_Bezeichnung"}, {kon, typ, laoId});
        QStringList names;
        for (const auto &r : rows)
            names << r.cells.value(0);
        QCOMPARE(names, articles);
    }

    void stockBelowTypeIsTheLocationsQuantity()
    {
        StockSite site;
        const QStringList fields{"LAG_BESTAND", "LAGERORT", "BESTELLT", "RESERVIERT"};
        const auto atType = StockOverview::loadRows(site.db(), fields, {0, 70, site.keller});
        QCOMPARE(atType.size(), 1);
        QCOMPARE(atType[0].bestand, 4.0);
        const auto atLocation = StockOverview::loadRows(site.db(), fields, {0, 0, site.keller});
        QCOMPARE(atLocation[0].bestand, 7.0);
        QCOMPARE(atLocation[0].cells[1], QString("Halle, Keller"));
        QCOMPARE(atLocation[0].cells[2], QString());
        QCOMPARE(atLocation[0].cells[3], QString());
        QCOMPARE(atLocation[0].image, 90);
    }

    void reservationsAndOrdersFillCellsAndImage()
    {
        StockSite site;
        db_spare(site, site.lager, 3);
        DBArt->ArtBestellen(502, site.dichtung, 2);
        site.db().exec("update LagDaten set Lag_MBestand = 2 where Lag_Id = ?", {site.lagDichtung});
        const QStringList fields{"RESERVIERT", "BESTELLT"};
        const auto lager = StockOverview::loadRow(site.db(), fields, site.lagLager);
        QVERIFY(lager);
        QVERIFY(!lager->cells[0].isEmpty());
        QCOMPARE(FmtSettings.toDouble(lager->cells[0]), 3.0);
        const auto dichtung = StockOverview::loadRow(site.db(), fields, site.lagDichtung);
        QCOMPARE(FmtSettings.toDouble(dichtung->cells[1]), 2.0);
        QCOMPARE(dichtung->image, 48);
        QVERIFY(!StockOverview::loadRow(site.db(), fields, 999999));
    }

    void suppliersCountArticles()
    {
        StockSite site;
        const auto s = StockOverview::loadSuppliers(site.db());
        QCOMPARE(s.size(), 4);
        QCOMPARE(s[0].text, QString("* alle Lieferanten"));
        QCOMPARE(s[1].text, QString("Dicht GmbH  (1)"));
        QCOMPARE(s[1].konId, 502);
        QCOMPARE(s[2].text, QString("Riemen AG  (1)"));
        QCOMPARE(s[3].text, QString("* ohne Lieferantenangabe (1)"));
        QCOMPARE(s[3].konId, StockOverview::OhneLieferant);
    }

private:
    static void db_spare(ArticleSite &site, int artId, double reserviert)
    {
        insertRow(site.db(), "ErsDaten", {"Ers_ArtId", "Ers_Lager", "Ers_Reserviert"}, {artId, 1, reserviert});
    }
};

class TestStockItemOperations : public QObject
{
    Q_OBJECT
private slots:
    void newStockItemOnlyOncePerArticle()
    {
        ArticleSite site;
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
        QVERIFY(StockOverview::deleteStockItem(site.db(), site.lagLager, site.lager));
        QCOMPARE(site.value("select count(*) from LagDaten where Lag_Id = ?", {site.lagLager}).toInt(), 0);
        QCOMPARE(site.value("select Ers_Lager + Ers_Reserviert from ErsDaten").toDouble(), 0.0);
    }

    void deletingAGoneItemLeavesSparePartsAlone()
    {
        StockSite site;
        insertRow(site.db(), "ErsDaten", {"Ers_ArtId", "Ers_Lager", "Ers_Reserviert"}, {site.lager, 1, 2});
        site.db().exec("delete from LagDaten where Lag_Id = ?", {site.lagLager});
        QVERIFY(!StockOverview::deleteStockItem(site.db(), site.lagLager, site.lager));
        QCOMPARE(site.value("select Ers_Reserviert from ErsDaten").toDouble(), 2.0);
    }

    void orderGoesToTheSuppliersOpenOrder()
    {
        StockSite site;
        const auto none = StockOverview::orderArticle(site.db(), *DBArt, site.lager);
        QCOMPARE(none.kind, StockOverview::OrderOutcome::NoSupplier);
        QCOMPARE(site.value("select count(*) from BstDaten").toInt(), 0);

        const auto first = StockOverview::orderArticle(site.db(), *DBArt, site.keilriemen);
        QCOMPARE(first.kind, StockOverview::OrderOutcome::Ordered);
        QVERIFY(first.neu);
        QCOMPARE(first.firma, QString("Riemen AG"));
        QCOMPARE(first.bezeichnung, QString("Keilriemen"));
        const auto second = StockOverview::orderArticle(site.db(), *DBArt, site.keilriemen);
        QVERIFY(!second.neu);
        QCOMPARE(site.value("select count(*) from BstDaten").toInt(), 1);
        QCOMPARE(site.value("select BESTELLT from BST_OFF where BARTID = ?", {site.keilriemen}).toDouble(), 2.0);

        QCOMPARE(StockOverview::orderArticle(site.db(), *DBArt, 999999).kind, StockOverview::OrderOutcome::NotFound);
    }
};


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
        w.TV1->setCurrentItem(halle);
        QCOMPARE(w.Sg1->rowCount(), 2);
        w.TV1->setCurrentItem(halle->child(1));
        QCOMPARE(w.Sg1->rowCount(), 1);
        QVERIFY(w.windowTitle().startsWith("1 Lagerartikel von <* alle Lieferanten> bearbeiten"));
    }

    void parameter58OpensTheList()
    {
        StockSite site;
        site.db().exec("update or insert into SysDaten (Sys_Id, Sys_ParWert) values (58, '1') matching (Sys_Id)");
        AktModul = 22;
        TLagFDatDlg w;
        w.TV1->setCurrentItem(w.TV1->topLevelItem(0)->child(0));
        QVERIFY(!w.BtnBaum->isChecked());
        QCOMPARE(w.Sg1->rowCount(), 3);
    }

    void orderFromTheWindow()
    {
        StockSite site;
        AktModul = 22;
        TLagFDatDlg w;
        const int row = w.Sg1->findRow(w.Sg1->columnOfKey("LAG_ID#"), site.lagRiemen);
        w.Sg1->setCurrentRow(row);
        w.Bestellen();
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
        site.messages.answerWith(MsgButton::No);
        w.LagerartikelLoeschen();
        QCOMPARE(w.Sg1->rowCount(), 3);
        site.messages.answerWith(MsgButton::Yes);
        w.Sg1->setCurrentRow(w.Sg1->findRow(w.Sg1->columnOfKey("LAG_ID#"), site.lagDichtung));
        w.LagerartikelLoeschen();
        QCOMPARE(w.Sg1->rowCount(), 2);
        QCOMPARE(site.value("select count(*) from LagDaten where Lag_Id = ?", {site.lagDichtung}).toInt(), 0);
    }
};

VEXA_TEST_MAIN(TestStockRules, TestStockOverviewData, TestStockItemOperations, TestLagFDatDlg)
#include "tst_stockoverview.moc"
