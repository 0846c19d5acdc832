/*
 * Checks the article usage list and the inventory, from the figures read from the database to the
 * windows, the filter dialog, the Excel export and the printout. UsageSite fills a test database
 * with six articles and sets the globals that the tested code reads, so it is the first object of
 * nearly every test that needs data. ArticleUsage loads figures per article and turns them into
 * lines of groups, articles, empty lines and sums; the windows show these lines, and print and
 * export take them over. The windows read in the background, so tests wait for the end of reading
 * before they look at a list that was changed.
 */
#include "AllRights.h"
#include "ArtIFiDialog.h"
#include "ArtInvDialog.h"
#include "ArtLstDialog.h"
#include "ArtLstDrucken.h"
#include "ArticleSite.h"
#include "ArticleUsage.h"
#include "DBVexaProf.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "PageRenderer.h"
#include "PageStore.h"
#include "PrintForms.h"
#include "PrintJob.h"
#include "PrinterArtLstDialog.h"
#include "PrnStandard.h"
#include "ProfileFile.h"
#include "SaveDialog.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Types 201 "Pumpenteile", 202 "Elektro", 203 "Leer" (no article); suppliers 501 "Riemen AG",
// 502 "Dicht GmbH". Articles, with what tasks plan (Wer), items linked (Agr), parts lists
// (Arl), stock (Lag) and unit price:
//   Dichtung    Pumpenteile  Dicht GmbH  Wer 2+1  Agr 1  Arl 1  Lag 4  12,50
//   Lager 6204  Pumpenteile  -           -        -      Arl 2  -      -
//   Keilriemen  Elektro      Riemen AG   Wer 5    -      -      -      8,00
//   Schraube    Elektro      Riemen AG   -        -      -      Lag 0  1,00
//   Motor       Elektro      Dicht GmbH  -        -      -      Lag 1  100,00
//   Typlos      -            Riemen AG   -        -      -      Lag 3  2,00
class UsageSite
{
public:
    // Sets up everything the windows expect to find in globals: DM1 as the database module, PfadDB
    // as the folder of the filter files and AktPerNr as the person they belong to. A window opened
    // before this object exists would find none of it.
    UsageSite() : dm(std::make_unique<TDM1>(testDb.settings()))
    {
        DM1 = dm.get();
        PfadDB = m_folder.path();
        AktPerNr = QStringLiteral("999");
        // Answers each question for a print parameter with an empty text, so the printouts do not
        // depend on settings of the machine the test runs on.
        setPrintParameterSource([](int) { return QString(); });
        db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (201, 'Pumpenteile', 2)");
        db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (202, 'Elektro', 3)");
        db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (203, 'Leer')");
        db().exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Strasse, Kon_PLZ, Kon_Ort) "
                  "values (501, 'Riemen AG', 'Weg 1', '8000', 'Zürich')");
        db().exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Strasse, Kon_PLZ, Kon_Ort) "
                  "values (502, 'Dicht GmbH', 'Gasse 2', '3000', 'Bern')");
        dichtung = artikel("Dichtung", 201, 502, 12.5);
        lager = artikel("Lager 6204", 201, {}, {});
        keilriemen = artikel("Keilriemen", 202, 501, 8.0);
        schraube = artikel("Schraube", 202, 501, 1.0);
        motor = artikel("Motor", 202, 502, 100.0);
        typlos = artikel("Typlos", {}, 501, 2.0);
        // Two planned rows for the same article, so the reading has to add them up to 3. In the
        // same way one linked item and one parts list entry together give 2.
        geplant(dichtung, 2);
        geplant(dichtung, 1);
        geplant(keilriemen, 5);
        insertRow(db(), "AgrDaten", {"Agr_Bezeichnung", "Agr_ArtId"}, {"Pumpe", dichtung});
        stueckliste(dichtung, 1);
        stueckliste(lager, 2);
        bestand(dichtung, 4);
        // A stock record with 0 in it is not the same as no record; the inventory has to leave out
        // both.
        bestand(schraube, 0);
        bestand(motor, 1);
        bestand(typlos, 3);
    }
    ~UsageSite()
    {
        // Runs before the members are destroyed, so DM1 no longer points to the module when dm is
        // released. Windows of a test have to be closed before this, which their declaration after
        // the site ensures.
        setPrintParameterSource({});
        DM1 = nullptr;
    }
    // A copy would reset DM1 in its own destructor while the first object is still in use.
    UsageSite(const UsageSite &) = delete;
    UsageSite &operator=(const UsageSite &) = delete;

    Db &db() { return dm->db(); }
    // Returns the id of the new row. An empty QVariant for type, supplier or price is stored as
    // null, which the code under test has to read as "none".
    int artikel(const QString &name, const QVariant &atpId, const QVariant &konId, const QVariant &preis)
    {
        return insertRow(db(), "ArtDaten",
                         {"Art_Bezeichnung", "Art_TechBez", "Art_BstNummer", "Art_AtpId", "Art_KonId", "Art_PreisEinheit"},
                         {name, "T-" + name, "B-" + name, atpId, konId, preis});
    }
    // Three more types of 60 articles each, more than the window shows first: "Typ 0" to
    // "Typ 2", their articles "Artikel 0-00" to "Artikel 2-59", added in the order of their
    // names or backwards within a type with every other one of the second supplier.
    void dreiWeitereTypen(bool rueckwaerts = false)
    {
        // Uses type ids 210 to 212. Backwards, i = 0 adds "Artikel 0-59" with supplier 501 and i =
        // 1 adds "Artikel 0-58" with 502, so neither the ids nor the supplier order match the
        // order of the names.
        for (int t = 0; t < 3; ++t) {
            const int atpId = 210 + t;
            db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)",
                      {atpId, QStringLiteral("Typ %1").arg(t)});
            for (int i = 0; i < 60; ++i)
                artikel(QStringLiteral("Artikel %1-%2").arg(t).arg(rueckwaerts ? 59 - i : i, 2, 10, QChar(u'0')),
                        atpId, rueckwaerts ? 501 + i % 2 : 501, 1.0);
        }
    }
    // Adds one planned use. Calls for the same article add rows and do not replace the earlier
    // amount; stueckliste and bestand work the same way.
    void geplant(int artId, double anzahl)
    {
        insertRow(db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {1, artId, anzahl});
    }
    void stueckliste(int artId, double anzahl)
    {
        insertRow(db(), "ArlDaten", {"Arl_AgrId", "Arl_ArtId", "Arl_Anzahl"}, {1, artId, anzahl});
    }
    void bestand(int artId, double anzahl)
    {
        insertRow(db(), "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {artId, anzahl});
    }
    // Path of a filter file as the tested code builds it, from the global folder and person
    // number.
    QString profile(const QString &name) const { return ProfileFile(PfadDB, AktPerNr, name).path(); }
    void writeProfile(const QString &name, const QStringList &lines) const
    {
        // A failed check here leaves only this helper. The test is marked as failed but goes on
        // with its next line.
        QVERIFY(ProfileFile(PfadDB, AktPerNr, name).write(lines));
    }

    PrintForms forms;
    // Members are created in this order and destroyed in reverse: testDb has to be there before dm
    // connects with its settings, and dm has to be gone before the database is dropped.
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    MessageRecorder messages;
    int dichtung = 0, lager = 0, keilriemen = 0, schraube = 0, motor = 0, typlos = 0;

private:
    // The filter files end up here, so each site starts without any and leaves none behind.
    QTemporaryDir m_folder;
    AllRights m_rights;
};

// A list line as one text: "G:name" for a group, "-" for an empty line, "S:sum" for a
// subtotal, the name (and figures when asked) for an article.
QString describe(const ArticleLine &l, bool figures)
{
    // The kinds without an article return at once; an article line leaves the switch and is
    // described below it.
    switch (l.kind) {
    case ArticleLine::Group:
        return "G:" + l.article.typName;
    case ArticleLine::Empty:
        return QStringLiteral("-");
    case ArticleLine::Subtotal:
        return "S:" + QString::number(l.wert, 'f', 2);
    case ArticleLine::Article:
        break;
    }
    if (!figures)
        return l.article.bezeichnung;
    // The figures are task amount, use in equipment and value, in this order, with no trailing
    // zeros: "Dichtung|0|2|75".
    return QStringLiteral("%1|%2|%3|%4").arg(l.article.bezeichnung).arg(l.article.wartung).arg(l.article.aggr).arg(l.wert);
}

QStringList describe(const QList<ArticleLine> &lines, bool figures = false)
{
    QStringList out;
    for (const ArticleLine &l : lines)
        out << describe(l, figures);
    return out;
}

// Each shown row of a grid as its visible texts joined by "|" (image column left out).
QStringList gridRows(const ListGrid &grid, int lastColumn)
{
    // Column 0 is the image column and is skipped. The last column is included, so columns 1 to 7
    // of an empty line give six bars. The loop goes by rowCount, which means that a row the grid
    // keeps but hides is returned as well.
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= lastColumn; ++c)
            cells << grid.text(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// Builds an article in memory for tests without a database. All named types share the id "7", so
// lines that fall into different groups were told apart by the type name. An empty type name also
// leaves the type id empty.
ArticleFigures figures(const QString &name, const QString &typ, double wartung, double aggr,
                       const QString &konId = QStringLiteral("-1"))
{
    ArticleFigures a;
    a.bezeichnung = name;
    a.typName = typ;
    a.atpId = typ.isEmpty() ? QString() : QStringLiteral("7");
    a.konId = konId;
    a.wartung = wartung;
    a.aggr = aggr;
    return a;
}

// The cells of the first sheet ("B3" -> text or number) with the numeric ones marked "#".
QHash<QString, QString> sheetCells(const QString &file)
{
    const ReadSheet sheet = readSheet(file);
    QHash<QString, QString> cells = sheet.values;
    // The mark shows whether a figure arrived as a number: "#3" is a numeric cell, "3" would be a
    // text that Excel cannot add up.
    for (const QString &ref : sheet.numbers)
        cells[ref].prepend(u'#');
    return cells;
}

// The form fields (their dotted lines) that start at x in the page body.
int fieldsAt(const Page &page, int x)
{
    // The body runs from 600 down to 130 above PrnUnten, which keeps dotted lines in the head and
    // foot out of the count. An empty row still has its fields, so this counts printed rows even
    // where there is no text.
    int fields = 0;
    for (const PageItem *item : page.texts())
        if (item->clipped && item->x == x && item->text.startsWith(u'.') && item->rect.top() >= 600
            && item->rect.top() < PrnUnten - 130)
            ++fields;
    return fields;
}

} // namespace

// ---- the figures and lines of the two overviews ------------------------------------------------

class TestArticleUsage : public QObject
{
    Q_OBJECT

private slots:
    void readsFiguresOfEveryArticle();
    void usageListByMode_data();
    void usageListByMode();
    void modesOfFiguresThatCancelOut_data();
    void modesOfFiguresThatCancelOut();
    void untypedArticlesAfterATypedOne();
    void filterHidesTypesAndSuppliers_data();
    void filterHidesTypesAndSuppliers();
    void portionsGiveTheWholeList_data();
    void portionsGiveTheWholeList();
    void filterFiles();
    void inventoryValuesAndSubtotals();
    void inventoryGroupsEachClosedByItsOwnSum();
};

// Each way of loading brings its own figures. The first load is checked for planned and equipment
// use; the second replaces the entries of the same name, after which stock and price can be
// checked.
void TestArticleUsage::readsFiguresOfEveryArticle()
{
    UsageSite site;
    QHash<QString, ArticleFigures> byName;
    const QList<ArticleFigures> einsatz = ArticleUsage(site.db()).load(ArticleUsage::Einsatz);
    for (const ArticleFigures &a : einsatz)
        byName.insert(a.bezeichnung, a);
    QCOMPARE(byName.size(), 6);
    QCOMPARE(byName["Dichtung"].wartung, 3.0);
    QCOMPARE(byName["Dichtung"].aggr, 2.0); // one item linked plus one in a parts list
    // An article only in a parts list is used, with nothing planned by tasks.
    QCOMPARE(byName["Lager 6204"].wartung, 0.0);
    QCOMPARE(byName["Lager 6204"].aggr, 2.0);
    // A missing supplier is read as "-1", the id the filter uses for it, while a missing type is
    // read as an empty text.
    QCOMPARE(byName["Lager 6204"].konId, QStringLiteral("-1"));
    QCOMPARE(byName["Typlos"].atpId, QString());
    QCOMPARE(byName["Motor"].firma, QStringLiteral("Dicht GmbH"));
    QCOMPARE(byName["Motor"].atpId, QStringLiteral("202"));
    for (const ArticleFigures &a : ArticleUsage(site.db()).load(ArticleUsage::Inventar))
        byName.insert(a.bezeichnung, a);
    QCOMPARE(byName["Dichtung"].lager, 4.0);
    QCOMPARE(byName["Dichtung"].preisEinheit, 12.5);
    // A price that is null in the database counts as 0.
    QCOMPARE(byName["Lager 6204"].preisEinheit, 0.0);
}

// Within a group the order is by supplier, and no supplier comes first: "Motor" of "Dicht GmbH"
// stands before the two of "Riemen AG", and "Lager 6204" before "Dichtung". An empty line
// separates two groups, but none stands between the untyped articles and the first group.
void TestArticleUsage::usageListByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    // Untyped articles stand first without a group row; groups by type name, then supplier and name.
    QTest::newRow("alle Artikel") << 0
                                  << QStringList{"Typlos",   "G:Elektro",     "Motor",      "Keilriemen", "Schraube",
                                                 "-",        "G:Pumpenteile", "Lager 6204", "Dichtung"};
    // "Lager 6204" counts as used through its parts list alone, "Keilriemen" through its tasks
    // alone.
    QTest::newRow("verwendete") << 1 << QStringList{"G:Elektro", "Keilriemen", "-", "G:Pumpenteile", "Lager 6204", "Dichtung"};
    // Stock alone does not make an article used.
    QTest::newRow("nicht verwendete") << 2 << QStringList{"Typlos", "G:Elektro", "Motor", "Schraube"};
}

// The filter is passed as a null pointer, which means that nothing is hidden.
void TestArticleUsage::usageListByMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    UsageSite site;
    QCOMPARE(describe(ArticleUsage::usageLines(ArticleUsage(site.db()).load(ArticleUsage::Einsatz), mode, nullptr)),
             expected);
}

void TestArticleUsage::modesOfFiguresThatCancelOut_data()
{
    QTest::addColumn<double>("wartung");
    QTest::addColumn<double>("aggr");
    QTest::addColumn<bool>("used");
    QTest::addColumn<bool>("unused");
    QTest::newRow("nothing") << 0.0 << 0.0 << false << true;
    QTest::newRow("parts list only") << 0.0 << 2.0 << true << false;
    QTest::newRow("tasks only") << 1.5 << 0.0 << true << false;
    // With -1 and 1 the article belongs to neither list, so the used and the unused list do not
    // have to add up to the list of all articles.
    QTest::newRow("cancelling out") << -1.0 << 1.0 << false << false;
}

void TestArticleUsage::modesOfFiguresThatCancelOut()
{
    QFETCH(double, wartung);
    QFETCH(double, aggr);
    QFETCH(bool, used);
    QFETCH(bool, unused);
    const QList<ArticleFigures> articles{figures("A", {}, wartung, aggr)};
    QCOMPARE(ArticleUsage::usageLines(articles, ArticleUsage::Verwendete, nullptr).size(), used ? 1 : 0);
    QCOMPARE(ArticleUsage::usageLines(articles, ArticleUsage::NichtVerwendete, nullptr).size(), unused ? 1 : 0);
    QCOMPARE(ArticleUsage::usageLines(articles, ArticleUsage::AlleArtikel, nullptr).size(), 1);
}

// usageLines takes the articles in the order given and opens a group whenever the type changes. At
// the start of the list untyped articles need no group row, but after a typed one they do, or
// "Ohne 2" would seem to belong to "Pumpe". The row then has an empty name.
void TestArticleUsage::untypedArticlesAfterATypedOne()
{
    const QList<ArticleFigures> articles{figures("Ohne 1", {}, 0, 0), figures("Typ", "Pumpe", 0, 0),
                                         figures("Ohne 2", {}, 0, 0)};
    const QList<ArticleLine> lines = ArticleUsage::usageLines(articles, 0, nullptr);
    QCOMPARE(describe(lines), QStringList({"Ohne 1", "G:Pumpe", "Typ", "-", "G:", "Ohne 2"}));
    // The group of articles without type shows the first icon.
    QCOMPARE(lines[4].article.icon, QVariant(0));
}

// Both filter lists name what is hidden, not what is shown, and an article goes if either list has
// it. With type 201 and supplier 501 only "Motor" is left: the others in its group and "Typlos"
// are of 501. A type filter does not touch articles without type, and "-1" hides those without
// supplier.
void TestArticleUsage::filterHidesTypesAndSuppliers_data()
{
    QTest::addColumn<QStringList>("typ");
    QTest::addColumn<QStringList>("kon");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a type") << QStringList{"202"} << QStringList{}
                            << QStringList{"Typlos", "G:Pumpenteile", "Lager 6204", "Dichtung"};
    QTest::newRow("without supplier") << QStringList{} << QStringList{"-1"}
                                      << QStringList{"Typlos",     "G:Elektro", "Motor", "Keilriemen", "Schraube",
                                                     "-",          "G:Pumpenteile", "Dichtung"};
    QTest::newRow("a supplier and a type") << QStringList{"201"} << QStringList{"501"} << QStringList{"G:Elektro", "Motor"};
    // Ids of types or suppliers that no longer exist hide nothing.
    QTest::newRow("stale ids") << QStringList{"999"} << QStringList{"998"}
                               << QStringList{"Typlos",   "G:Elektro",     "Motor",      "Keilriemen", "Schraube",
                                              "-",        "G:Pumpenteile", "Lager 6204", "Dichtung"};
}

// Passes the filter directly, without files, so only the selection of lines is under test.
void TestArticleUsage::filterHidesTypesAndSuppliers()
{
    QFETCH(QStringList, typ);
    QFETCH(QStringList, kon);
    QFETCH(QStringList, expected);
    UsageSite site;
    const ArticleFilter filter{typ, kon};
    QCOMPARE(describe(ArticleUsage::usageLines(ArticleUsage(site.db()).load(ArticleUsage::Einsatz), 0, &filter)), expected);
}

// The last column is the number of additional articles without a valid type, which pushes the
// first group beyond the first portion. The rows vary list kind, mode and filter, since each of
// them decides where groups open and close at the edge of a portion.
void TestArticleUsage::portionsGiveTheWholeList_data()
{
    QTest::addColumn<bool>("inventar");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("typ");
    QTest::addColumn<QStringList>("kon");
    QTest::addColumn<int>("ohneTypUndLieferant");
    QTest::newRow("alle Artikel") << false << 0 << QStringList{} << QStringList{} << 0;
    QTest::newRow("verwendete") << false << 1 << QStringList{} << QStringList{} << 0;
    QTest::newRow("nicht verwendete") << false << 2 << QStringList{} << QStringList{} << 0;
    QTest::newRow("filtered") << false << 0 << QStringList{"201"} << QStringList{"-1", "502"} << 0;
    QTest::newRow("inventory") << true << 0 << QStringList{} << QStringList{} << 0;
    QTest::newRow("inventory filtered") << true << 0 << QStringList{"201"} << QStringList{"-1"} << 0;
    QTest::newRow("inventory, middle type hidden") << true << 0 << QStringList{"205"} << QStringList{} << 0;
    // More articles without type and supplier than the first portion holds, which then ends
    // within names the server takes as equal.
    QTest::newRow("long first part") << false << 0 << QStringList{} << QStringList{} << 320;
    QTest::newRow("long first part, used") << false << 1 << QStringList{} << QStringList{} << 320;
    QTest::newRow("long first part, inventory") << true << 0 << QStringList{} << QStringList{} << 320;
    QTest::newRow("first part filtered away") << true << 0 << QStringList{} << QStringList{"-1"} << 320;
}

// ArticleUsageList reads the list in portions, ArticleUsage loads it at once. Both have to give
// the same lines, so the complete list serves as the expected result and no fixed texts are
// needed.
void TestArticleUsage::portionsGiveTheWholeList()
{
    QFETCH(bool, inventar);
    QFETCH(int, mode);
    QFETCH(QStringList, typ);
    QFETCH(QStringList, kon);
    QFETCH(int, ohneTypUndLieferant);
    UsageSite site;
    // Names in pairs, one of each pair with a trailing blank; a third of them in stock, a
    // third in equipment, of types and suppliers that do not exist.
    for (int i = 0; i < ohneTypUndLieferant; ++i) {
        // Articles 6 and 7 are "Teil 003" and "Teil 003 ". Every fifth points to type -7 and every
        // seventh to supplier 778, neither of which has a record; at i = 35 both happen at once.
        // The price grows with i, so a mix-up of two neighbours also shows in the values.
        const int artId = site.artikel(QString("Teil %1").arg(i / 2, 3, 10, QChar('0')) + (i % 2 ? " " : ""),
                                       i % 5 ? QVariant() : QVariant(-7), i % 7 ? QVariant() : QVariant(778), 1.0 + i);
        if (i % 3 == 0)
            site.bestand(artId, 1);
        if (i % 3 == 1)
            site.stueckliste(artId, 2);
    }
    // A second type of an existing name shares its group; an article whose type is gone
    // stands with those without type; one of no supplier that exists with those without one.
    site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (204, 'Elektro')");
    // Type 204 has the same name as 202 but another id, so the group has to follow the name.
    site.bestand(site.artikel("Kabel", 204, 501, 3.0), 5);
    site.bestand(site.artikel("Verwaist", 999, 501, 1.0), 2);
    site.artikel("Verwaist ganz", -5, 777, 1.0);
    // A type between two others whose only article is in equipment, so that a hidden or an
    // empty group stands between two groups that close with their sums.
    site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (205, 'Motoren')");
    site.stueckliste(site.artikel("Anker", 205, 502, 4.0), 3);
    const ArticleFilter filter{typ, kon};
    // An empty filter is passed as a null pointer, the same form the tests without a filter use.
    const ArticleFilter *active = filter.isEmpty() ? nullptr : &filter;
    ArticleUsageList list =
        inventar ? ArticleUsageList::inventory(site.db(), active) : ArticleUsageList(site.db(), mode, active);
    QList<ArticleLine> lines;
    // An empty portion ends the loop. A portion whose articles are all filtered away must
    // therefore not come back empty while more follow, or the list would stop short; the row
    // "first part filtered away" covers this.
    for (QList<ArticleLine> next = list.next(); !next.isEmpty(); next = list.next())
        lines << next;
    const ArticleUsage usage(site.db());
    const QList<ArticleLine> whole =
        inventar ? ArticleUsage::inventoryLines(usage.load(ArticleUsage::Inventar), active)
                 : ArticleUsage::usageLines(usage.load(ArticleUsage::Einsatz), mode, active);
    // Two nearly empty lists would also be equal, so the list must have some length before the
    // comparison means anything.
    QVERIFY(whole.size() > 3);
    QCOMPARE(describe(lines, true), describe(whole, true));
    // Compares the fields that describe() leaves out. The check above has already ended the test
    // if the lengths differ, so the index fits both lists.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].article.firma, whole[i].article.firma);
        QCOMPARE(lines[i].article.icon, whole[i].article.icon);
        QCOMPARE(lines[i].article.artId, whole[i].article.artId);
        QCOMPARE(lines[i].article.lager, whole[i].article.lager);
    }
}

// Reading drops empty lines and trims blanks around an id, so "", " 202 " leaves just "202". The
// file of types and the file of suppliers are independent: one may be missing while the other is
// used.
void TestArticleUsage::filterFiles()
{
    UsageSite site;
    // Missing files give an empty filter.
    QVERIFY(ArticleFilter::read("ArtLstTypFil.Ini", "ArtLstKonFil.Ini").isEmpty());
    site.writeProfile("ArtLstTypFil.Ini", {"201", "", " 202 "});
    const ArticleFilter read = ArticleFilter::read("ArtLstTypFil.Ini", "ArtLstKonFil.Ini");
    QCOMPARE(read.typ, QStringList({"201", "202"}));
    QVERIFY(read.kon.isEmpty());
    // The additional parentheses are needed because the macro would split its argument at the
    // commas within the braces.
    QVERIFY((ArticleFilter{{"5"}, {"-1", "501"}}.write("ArtInvTypFil.Ini", "ArtInvKonFil.Ini")));
    QVERIFY(QFile::exists(site.profile("ArtInvKonFil.Ini")));
    // The person number at the start of the file name gives each person a filter of their own.
    QVERIFY(QFileInfo(site.profile("ArtInvKonFil.Ini")).fileName().startsWith("999"));
    QCOMPARE(ArticleFilter::read("ArtInvTypFil.Ini", "ArtInvKonFil.Ini").kon, QStringList({"-1", "501"}));
}

// The value is stock plus equipment use, times the unit price: "Dichtung" has (4 + 2) x 12.50 = 75
// and "Typlos" 3 x 2 = 6. "Lager 6204" is listed with value 0, as it is in use but has no price.
// The untyped articles at the start get neither a group row nor a sum.
void TestArticleUsage::inventoryValuesAndSubtotals()
{
    UsageSite site;
    const QList<ArticleLine> lines =
        ArticleUsage::inventoryLines(ArticleUsage(site.db()).load(ArticleUsage::Inventar), nullptr);
    // Keilriemen is planned by tasks but neither in stock nor in equipment: not listed.
    // Schraube has a stock item with nothing in it: not listed either.
    QCOMPARE(describe(lines, true), QStringList({"Typlos|0|0|6", "G:Elektro", "Motor|0|0|100", "S:100.00", "-",
                                                 "G:Pumpenteile", "Lager 6204|0|2|0", "Dichtung|0|2|75", "S:75.00"}));
}

// The sum has to start again at each group: "Eins" has 1 x 10 + 2 x 1 = 12, "Zwei" has 3 x 5 = 15.
// The untyped article at the end would fall into "Zwei" if it did not get a group and a sum of its
// own, here 1 x 7.
void TestArticleUsage::inventoryGroupsEachClosedByItsOwnSum()
{
    auto a = figures("A", "Eins", 0, 1);
    a.preisEinheit = 10;
    auto b = figures("B", "Eins", 0, 2);
    b.preisEinheit = 1;
    auto c = figures("C", "Zwei", 0, 0);
    c.lager = 3;
    c.preisEinheit = 5;
    auto d = figures("D", {}, 0, 1);
    d.preisEinheit = 7;
    const QList<ArticleLine> lines = ArticleUsage::inventoryLines({a, b, c, d}, nullptr);
    QCOMPARE(describe(lines), QStringList({"G:Eins", "A", "B", "S:12.00", "-", "G:Zwei", "C", "S:15.00", "-", "G:", "D",
                                           "S:7.00"}));
}

// ---- the usage list window, its filter dialog and its printout ----------------------------------

class TestArtLstWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsTheListAsGrouped();
    void modeRefillsTheList();
    void storedFilterAppliesAtOpening();
    void filterButtonFollowsTheStoredFilter();
    void filterDialogOffersTypesAndSuppliers();
    void filterDialogTakesTheUntickedRows();
    void filterDialogWithoutArticlesWithoutSupplier();
    void confirmedFilterIsStoredAndApplied();
    void emptyListKeepsAHiddenRow();
    void exportHoldsTheListAsShown();
    void printCaptions_data();
    void printCaptions();
    void printShowsHeadAndRows();
    void printBreaksBeforeTheFoot();
    void printOfAnEmptyList();
    void longListPrintsAndExportsEveryRow();
    void sortWhileTheListIsReadTakesItWhole_data();
    void sortWhileTheListIsReadTakesItWhole();
    void looksUpTheArticleOfARow();
};

// Compares the grid with the complete list: type names appear in capitals, figures with a comma
// and two decimals, and the last column holds "+" for group rows. The empty line between groups is
// a real row, so it counts in row numbers.
void TestArtLstWindow::showsTheListAsGrouped()
{
    UsageSite site;
    auto w = openModuleWindow<TArtLstDlg>(17);
    QCOMPARE(w->windowTitle(), QStringLiteral("Artikelübersicht und Einsatz"));
    QCOMPARE(gridRows(*w->Sg1, TArtLstDlg::ColGruppe),
             QStringList({"Typlos|T-Typlos|B-Typlos|Riemen AG|0,00|0,00|", "ELEKTRO||||||+",
                          "Motor|T-Motor|B-Motor|Dicht GmbH|0,00|0,00|", "Keilriemen|T-Keilriemen|B-Keilriemen|Riemen AG|5,00|0,00|",
                          "Schraube|T-Schraube|B-Schraube|Riemen AG|0,00|0,00|", "||||||", "PUMPENTEILE||||||+",
                          "Lager 6204|T-Lager 6204|B-Lager 6204||0,00|2,00|", "Dichtung|T-Dichtung|B-Dichtung|Dicht GmbH|3,00|2,00|"}));
    QCOMPARE(w->Sg1->headerText(0, TArtLstDlg::ColWartung), QStringLiteral("Einsatz bei"));
    QCOMPARE(w->Sg1->headerText(1, TArtLstDlg::ColAggr), QStringLiteral("Aggr."));
    // Figures are numbers, ids kept in the hidden column; only article rows offer the jump.
    QCOMPARE(w->Sg1->value(3, TArtLstDlg::ColWartung).typeId(), QMetaType::Double);
    // Row 3 is an article; row 1 is a group and row 5 an empty line, for which the id is 0.
    QCOMPARE(w->artIdOfRow(3), site.keilriemen);
    QCOMPARE(w->artIdOfRow(1), 0);
    QCOMPARE(w->artIdOfRow(5), 0);
    w->resize(1000, 700);
    // The columns are fitted when the resize event arrives, so it has to be handled before the
    // widths are read.
    QCoreApplication::processEvents();
    const int breite = w->Sg1->viewport()->width();
    QCOMPARE(w->Sg1->columnWidth(TArtLstDlg::ColTechBez), int(breite * 0.23));
    QCOMPARE(w->Sg1->columnWidth(TArtLstDlg::ColWartung), int(breite * 0.07));
    int summe = 0;
    for (int c = TArtLstDlg::ColIcon; c <= TArtLstDlg::ColAggr; ++c)
        summe += w->Sg1->columnWidth(c);
    // The shares are cut to whole pixels, and without something taking up the remainder a gap
    // would stay at the right edge. The sum has to match the viewport exactly.
    QCOMPARE(summe, breite);
}

// Changing the mode starts a new read in the background. The row counts are valid only after it
// has ended; before that the grid may still show the earlier list.
void TestArtLstWindow::modeRefillsTheList()
{
    UsageSite site;
    auto w = openModuleWindow<TArtLstDlg>(17);
    w->CB0->setCurrentIndex(1);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->Sg1->rowCount(), 6);
    QCOMPARE(w->Sg1->text(1, TArtLstDlg::ColBezeichnung), QStringLiteral("Keilriemen"));
    w->CB0->setCurrentIndex(2);
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->Sg1->rowCount(), 4);
    QCOMPARE(w->Sg1->text(3, TArtLstDlg::ColBezeichnung), QStringLiteral("Schraube"));
}

// The files have to be written before the window opens, as it reads them at that moment. Type 202
// hides a whole group and "-1" hides "Lager 6204", which leaves one article below the remaining
// heading.
void TestArtLstWindow::storedFilterAppliesAtOpening()
{
    UsageSite site;
    site.writeProfile("ArtLstKonFil.Ini", {"-1"});
    site.writeProfile("ArtLstTypFil.Ini", {"202"});
    auto w = openModuleWindow<TArtLstDlg>(17);
    QVERIFY(w->BtnFilter->isChecked());
    QCOMPARE(w->windowTitle(), QStringLiteral("Artikelübersicht und Einsatz (Filter aktiv)"));
    QCOMPARE(gridRows(*w->Sg1, TArtLstDlg::ColBezeichnung), QStringList({"Typlos", "PUMPENTEILE", "Dichtung"}));
}

// A click would normally toggle the button, but here it only shows whether a filter is stored, so
// the window has to keep its state. It is tested both up and down, since the wrong state could go
// unnoticed in one of them.
void TestArtLstWindow::filterButtonFollowsTheStoredFilter()
{
    UsageSite site;
    auto w = openModuleWindow<TArtLstDlg>(17);
    QVERIFY(!w->BtnFilter->isChecked());
    w->BtnFilter->click(); // the user cannot switch it
    QVERIFY(!w->BtnFilter->isChecked());
    QCOMPARE(w->Sg1->rowCount(), 9);

    // The window already open is not affected; the second one reads the file when it is created.
    site.writeProfile("ArtLstTypFil.Ini", {"201"});
    auto gefiltert = openModuleWindow<TArtLstDlg>(17);
    QVERIFY(gefiltert->BtnFilter->isChecked());
    gefiltert->BtnFilter->click();
    QVERIFY(gefiltert->BtnFilter->isChecked());
    QCOMPARE(gefiltert->windowTitle(), QStringLiteral("Artikelübersicht und Einsatz (Filter aktiv)"));
}

// The counts are those of the articles in UsageSite: three in "Elektro", one without supplier, two
// of "Dicht GmbH" and three of "Riemen AG". Without a stored filter the first look shows the type
// ticked, so ticked means shown.
void TestArtLstWindow::filterDialogOffersTypesAndSuppliers()
{
    UsageSite site;
    TArtIFiDlg dialog(site.db());
    // Types with articles only, by name; the type id beyond the visible columns.
    QCOMPARE(dialog.SgTyp->rowCount(), 2);
    QCOMPARE(dialog.SgTyp->text(0, TArtIFiDlg::TypName) + "|" + dialog.SgTyp->text(0, TArtIFiDlg::TypAnzahl) + "|"
                 + dialog.SgTyp->text(0, TArtIFiDlg::TypId),
             QStringLiteral("Elektro|3|202"));
    QCOMPARE(dialog.SgTyp->text(1, TArtIFiDlg::TypName), QStringLiteral("Pumpenteile"));
    QVERIFY(dialog.SgTyp->isChecked(1, TArtIFiDlg::TypCheck));
    QCOMPARE(gridRows(*dialog.SgKon, TArtIFiDlg::KonId),
             QStringList({"*ohne Lieferant|||1|-1", "Dicht GmbH|Gasse 2|3000 Bern|2|502",
                          "Riemen AG|Weg 1|8000 Zürich|3|501"}));
    QCOMPARE(dialog.SgTyp->headerText(0, TArtIFiDlg::TypCheck), QStringLiteral("Filter Artikeltypen"));
    QCOMPARE(dialog.SgKon->headerText(0, TArtIFiDlg::KonAnzahl), QStringLiteral("Anz. Artikel"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Filtereinstellung..."));
    // Shown, the text columns take the room the fixed ones leave.
    dialog.show();
    dialog.resize(700, 600);
    // Lets the new size reach the grids before the column widths are read.
    QCoreApplication::processEvents();
    QVERIFY(dialog.SgTyp->columnWidth(TArtIFiDlg::TypName) > 300);
    QCOMPARE(dialog.SgTyp->columnWidth(TArtIFiDlg::TypCheck), 40);
    QVERIFY(dialog.SgKon->columnWidth(TArtIFiDlg::KonFirma) > 100);
    QVERIFY(dialog.SgKon->columnWidth(TArtIFiDlg::KonOrt) > 100);
}

// The dialog exchanges its choice through LBTyp and LBKon, which hold the ids of unticked rows.
// FormActivate turns them into ticks, and BtnUebernehmenClick builds them anew from the rows. An
// id without a row, such as 999, is lost on the way.
void TestArtLstWindow::filterDialogTakesTheUntickedRows()
{
    UsageSite site;
    TArtIFiDlg dialog(site.db());
    // A stale id in the list unticks nothing and does not come back.
    dialog.LBTyp = {"201", "999"};
    dialog.LBKon = {"-1"};
    dialog.FormActivate();
    QVERIFY(dialog.SgTyp->isChecked(0, TArtIFiDlg::TypCheck));
    QVERIFY(!dialog.SgTyp->isChecked(1, TArtIFiDlg::TypCheck));
    QVERIFY(!dialog.SgKon->isChecked(0, TArtIFiDlg::KonCheck));
    // Row 2 is "Riemen AG", so its id 501 joins the "-1" that was unticked from the start.
    dialog.SgKon->setValue(2, TArtIFiDlg::KonCheck, false);
    dialog.BtnUebernehmenClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.LBTyp, QStringList{"201"});
    QCOMPARE(dialog.LBKon, QStringList({"-1", "501"}));
}

void TestArtLstWindow::filterDialogWithoutArticlesWithoutSupplier()
{
    UsageSite site;
    // Gives the only article without supplier one, so the row for these articles has no reason to
    // appear and "Dicht GmbH" moves up to row 0.
    site.db().exec("update ArtDaten set Art_KonId = 501 where Art_KonId is null");
    TArtIFiDlg dialog(site.db());
    QCOMPARE(dialog.SgKon->rowCount(), 2);
    QCOMPARE(dialog.SgKon->text(0, TArtIFiDlg::KonFirma), QStringLiteral("Dicht GmbH"));
    // A filter file that still hides "without supplier" keeps nothing of it after "Übernehmen".
    dialog.LBKon = {"-1"};
    dialog.FormActivate();
    dialog.BtnUebernehmenClick();
    QVERIFY(dialog.LBKon.isEmpty());
}

void TestArtLstWindow::confirmedFilterIsStoredAndApplied()
{
    UsageSite site;
    auto w = openModuleWindow<TArtLstDlg>(17);
    // The answer has to be prepared before the click, because the dialog is modal and the click
    // returns only after it is closed.
    answerDialog<TArtIFiDlg>([](TArtIFiDlg &d) {
        d.SgTyp->setValue(0, TArtIFiDlg::TypCheck, false); // Elektro
        d.BtnUebernehmenClick();
    });
    w->BtnFilterZeigenClick();
    QVERIFY(backgroundReadsEnded());
    QVERIFY(w->BtnFilter->isChecked());
    QCOMPARE(w->windowTitle(), QStringLiteral("Artikelübersicht und Einsatz (Filter aktiv)"));
    QCOMPARE(gridRows(*w->Sg1, TArtLstDlg::ColBezeichnung),
             QStringList({"Typlos", "PUMPENTEILE", "Lager 6204", "Dichtung"}));
    QCOMPARE(ArticleFilter::read("ArtLstTypFil.Ini", "ArtLstKonFil.Ini").typ, QStringList{"202"});
    // The inventory keeps its own files.
    QVERIFY(ArticleFilter::read("ArtInvTypFil.Ini", "ArtInvKonFil.Ini").isEmpty());

    // Ticking everything again empties the filter: the button goes up and everything shows.
    answerDialog<TArtIFiDlg>([](TArtIFiDlg &d) {
        d.SgTyp->setValue(0, TArtIFiDlg::TypCheck, true);
        d.BtnUebernehmenClick();
    });
    w->BtnFilterZeigenClick();
    QVERIFY(backgroundReadsEnded());
    QVERIFY(!w->BtnFilter->isChecked());
    QCOMPARE(w->windowTitle(), QStringLiteral("Artikelübersicht und Einsatz"));
    QCOMPARE(w->Sg1->rowCount(), 9);

    // "Abbrechen" changes nothing.
    site.writeProfile("ArtLstTypFil.Ini", {"201"});
    // The file was changed behind the open window. After "Abbrechen" the button is still up, so
    // the window has not taken over the file, and the file still has "201" and not the tick
    // removed in the dialog.
    answerDialog<TArtIFiDlg>([](TArtIFiDlg &d) {
        d.SgTyp->setValue(0, TArtIFiDlg::TypCheck, false);
        d.reject();
    });
    w->BtnFilterZeigenClick();
    QVERIFY(!w->BtnFilter->isChecked());
    QCOMPARE(ArticleFilter::read("ArtLstTypFil.Ini", "ArtLstKonFil.Ini").typ, QStringList{"201"});
}

// Types 201 and 202 hide both groups and supplier 501 hides "Typlos", so nothing is left. The grid
// then still has one row, which is hidden, and callers that go by rowCount have to expect it.
void TestArtLstWindow::emptyListKeepsAHiddenRow()
{
    UsageSite site;
    site.writeProfile("ArtLstTypFil.Ini", {"201", "202"});
    site.writeProfile("ArtLstKonFil.Ini", {"501"});
    auto w = openModuleWindow<TArtLstDlg>(17);
    QCOMPARE(w->Sg1->rowCount(), 1);
    QVERIFY(w->Sg1->isRowHidden(0));
    QCOMPARE(w->artIdOfRow(0), 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("Artikelübersicht und Einsatz (Filter aktiv)"));
    // Showing everything again shows the row.
    w->CB0->setCurrentIndex(1);
    // Ticks what the files hid: both types and "Riemen AG" in row 2 of the suppliers.
    answerDialog<TArtIFiDlg>([](TArtIFiDlg &d) {
        d.SgTyp->setValue(0, TArtIFiDlg::TypCheck, true);
        d.SgTyp->setValue(1, TArtIFiDlg::TypCheck, true);
        d.SgKon->setValue(2, TArtIFiDlg::KonCheck, true);
        d.BtnUebernehmenClick();
    });
    w->BtnFilterZeigenClick();
    QVERIFY(backgroundReadsEnded());
    QVERIFY(!w->Sg1->isRowHidden(0));
    // With the mode for used articles "Typlos" is not listed, so the first row is the group
    // "ELEKTRO".
    QCOMPARE(w->Sg1->text(0, TArtLstDlg::ColBezeichnung), QStringLiteral("ELEKTRO"));
}

// The export writes two header rows first, so row 0 of the list is row 3 of the sheet. With type
// 202 hidden the list ends in row 6, and row 7 must not exist.
void TestArtLstWindow::exportHoldsTheListAsShown()
{
    UsageSite site;
    site.writeProfile("ArtLstTypFil.Ini", {"202"});
    QTemporaryDir dir;
    const SaveFileChooser previous =
        setSaveFileChooser([&](QWidget *, const SaveFileRequest &r) {
            // A failed QCOMPARE leaves its function with a plain return, which does not compile
            // where a QString is expected. The inner lambda returns nothing and so gives the macro
            // a place to stand.
            [&] {
                QCOMPARE(r.filter, QStringLiteral("Excel (xlsx)|*.xlsx"));
                QCOMPARE(r.defaultSuffix, QStringLiteral("xlsx"));
            }();
            return dir.filePath("Liste.xlsx");
        });
    auto w = openModuleWindow<TArtLstDlg>(17);
    w->BtnExportClick();
    setSaveFileChooser(previous);
    const QString file = dir.filePath("Liste.xlsx");
    QVERIFY(QFile::exists(file));
    // The chosen name already has its suffix, and the export must not add another.
    QVERIFY(!QFile::exists(file + ".xlsx"));
    QCOMPARE(workbookSheets(file).value(0), XlsxWriter::validSheetName(w->windowTitle(), {}));
    const QHash<QString, QString> cells = sheetCells(file);
    // Header rows, then the rows as shown: the icon column holds the type each group's icon
    // stands for.
    QCOMPARE(cells.value("A1"), QStringLiteral(" Artikelbezeichnung"));
    QCOMPARE(cells.value("F1"), QStringLiteral("Einsatz bei"));
    QCOMPARE(cells.value("F2"), QStringLiteral("Wartung"));
    QCOMPARE(cells.value("B3"), QStringLiteral("Typlos"));
    QCOMPARE(cells.value("A4"), QStringLiteral("PUMPENTEILE"));
    QCOMPARE(cells.value("B4"), QStringLiteral("PUMPENTEILE"));
    QCOMPARE(cells.value("B6"), QStringLiteral("Dichtung"));
    // Only group rows carry a text in the icon column; for an article it stays empty.
    QVERIFY(cells.value("A6").isEmpty());
    QCOMPARE(cells.value("F6"), QStringLiteral("#3"));
    QCOMPARE(cells.value("G6"), QStringLiteral("#2"));
    QVERIFY(!cells.contains("B7"));
}

// The numbers 0 to 2 match the entries of the mode list in the window. The last row uses 7 to show
// that a number outside them gets the general caption.
void TestArtLstWindow::printCaptions_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("caption");
    QTest::newRow("alle") << 0 << "Lister aller Artikel";
    QTest::newRow("eingesetzte") << 1 << "Liste eingesetzter Artikel";
    QTest::newRow("nicht eingesetzte") << 2 << "Lister nicht eingesetzter Artikel";
    QTest::newRow("other") << 7 << "Artikelübersicht und deren Einsatz drucken";
}

// Typ has to be set before the dialog is shown, as the title is checked right after show().
void TestArtLstWindow::printCaptions()
{
    QFETCH(int, typ);
    QFETCH(QString, caption);
    UsageSite site;
    TPrinterArtLstDlg dialog;
    dialog.Typ = typ;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
}

// Follows a printout from the window through the print dialog and the preview to the finished
// page. Changing the mode is not followed by a wait, yet the click on print has to hand over the
// complete list of used articles.
void TestArtLstWindow::printShowsHeadAndRows()
{
    UsageSite site;
    auto w = openModuleWindow<TArtLstDlg>(17);
    w->CB0->setCurrentIndex(1);
    // The window hands its rows over; the dialog's preview runs the printout under its caption.
    // It stands in the middle of the work area, a third of the free height down.
    const QList<int> arbeitsflaeche{MdiLinks, MdiOben, MdiRechts, MdiUnten};
    const auto restore = qScopeGuard([&] {
        MdiLinks = arbeitsflaeche[0];
        MdiOben = arbeitsflaeche[1];
        MdiRechts = arbeitsflaeche[2];
        MdiUnten = arbeitsflaeche[3];
    });
    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    // The top is moved down by 40 so that the work area differs from the screen; a dialog centred
    // on the screen would then be noticed. QRect::right() and bottom() name the last pixel within,
    // hence the + 1.
    MdiLinks = schirm.left();
    MdiOben = schirm.top() + 40;
    MdiRechts = schirm.right() + 1;
    MdiUnten = schirm.bottom() + 1;
    answerDialog<TPrinterArtLstDlg>([&](TPrinterArtLstDlg &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Liste eingesetzter Artikel"));
        const QRect r = d.frameGeometry();
        // Within the few pixels of the frame the window system draws around it.
        QVERIFY2(std::abs((r.left() - MdiLinks) - (MdiRechts - r.right() - 1)) <= 4, qPrintable(QString::number(r.left())));
        // The free height is the height of the area less that of the dialog; a third of it has to
        // be above the dialog.
        QVERIFY2(std::abs(r.top() - MdiOben - (MdiUnten - MdiOben - r.height()) / 3) <= 4, qPrintable(QString::number(r.top())));
        d.reject();
    });
    w->BtnDruckenClick();
    // Six rows are two groups, three articles and the empty line between the groups.
    // StringGrid::cell takes column, then row: cell(7, 0) is the group mark of the first row.
    QCOMPARE(PrnLbDlg->SgDat.rowCount(), 6);
    QCOMPARE(PrnLbDlg->SgDat.cell(1, 1), QStringLiteral("Keilriemen"));
    QCOMPARE(PrnLbDlg->SgDat.cell(7, 0), QStringLiteral("+"));
    TPrinterArtLstDlg dialog;
    dialog.Typ = 1;
    dialog.show();
    QString previewTitle;
    int pages = 0;
    // Title and page count are copied out while the preview is open and compared after it has
    // closed.
    QVERIFY(opens<TPrnPrevDlg>([&] { dialog.BtnVorschauClick(); }, [&](TPrnPrevDlg &preview) {
        previewTitle = preview.Titel;
        pages = PrintJob::pages().TotalPages();
    }));
    QCOMPARE(previewTitle, QStringLiteral("Artikelliste und deren Einsatz"));
    QCOMPARE(pages, 1);
    // Prints once more without a dialog, to look at the page itself.
    ArtLstDrucken(TPrinterArtLstDlg::caption(1));
    const PageStore &store = PrintJob::pages();
    QCOMPARE(store.TotalPages(), 1);
    const Page &page = store.page(1);
    const PageItem *titel = page.findText("Liste eingesetzter Artikel");
    QVERIFY(titel);
    QCOMPARE(titel->font.size, 9);
    for (const char *heading : {"Artikelbezeichnung", "Artikeltyp", "Bestelnummer", "Lieferant", "Einsatz in", "Wartung", "Aggr."})
        QVERIFY2(page.findText(heading), heading);
    // Group and empty rows print as rows of fields too.
    QCOMPARE(fieldsAt(page, PrnLinks + 80), 6);
    QCOMPARE(textsAt(page, PrnLinks + 80), QStringList({"ELEKTRO", "Keilriemen", "PUMPENTEILE", "Lager 6204", "Dichtung"}));
    QCOMPARE(textsAt(page, PrnRechts - 150), QStringList({"5,00", "0,00", "3,00"}));
    QCOMPARE(textsAt(page, PrnRechts - 20), QStringList({"0,00", "2,00", "2,00"}));
    // Name and figure of an article have to stand on the same line.
    QCOMPARE(page.findText("Keilriemen")->rect.top(), page.findText("5,00")->rect.top());
    // Writes a picture of the page only when the variable names a folder; normal runs leave no
    // file.
    const QString out = qEnvironmentVariable("VEXA_TEST_PNG");
    if (!out.isEmpty())
        QVERIFY(renderPageImage(page, 100).save(out + "/artlst.png"));
}

// Fills the print grid by hand with more rows than fit on a page. Columns 1, 5 and 6 hold the name
// and the two figures, and column 7 is empty because none of the rows is a group.
void TestArtLstWindow::printBreaksBeforeTheFoot()
{
    UsageSite site;
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(8);
    for (int r = 0; r < 200; ++r)
        sg.appendRow({{}, QStringLiteral("Zeile %1").arg(r), {}, {}, {}, "1,00", "2,00", {}});
    ArtLstDrucken(QStringLiteral("Lister aller Artikel"));
    const PageStore &store = PrintJob::pages();
    QVERIFY(store.TotalPages() > 1);
    int rows = 0;
    for (int p = 1; p <= store.TotalPages(); ++p) {
        const Page &page = store.page(p);
        // Every page repeats the head; no row reaches into the foot's reserve.
        QVERIFY(page.findText("Lister aller Artikel"));
        QVERIFY(page.findText("Bestelnummer"));
        int lastY = 0;
        for (const PageItem *item : page.texts())
            if (item->x == PrnLinks + 80 && item->text.startsWith("Zeile")) {
                ++rows;
                lastY = std::max(lastY, item->rect.top());
            }
        // A page without any row is an error too, such as a last page that holds only head and
        // foot.
        QVERIFY(lastY > 0);
        // Solved for lastY, the lowest row may begin no further down than PrnUnten - 100.
        QVERIFY2(lastY - 45 + 190 <= PrnUnten + 45, qPrintable(QString::number(lastY)));
    }
    QCOMPARE(rows, 200);
    // The first page holds as many rows as fit before Y + 190 passes the bottom.
    int firstPage = 0;
    for (const PageItem *item : store.page(1).texts())
        if (item->x == PrnLinks + 80 && item->text.startsWith("Zeile"))
            ++firstPage;
    int expected = 0;
    // Repeats the rule of the printout: rows start at 680 and are 45 apart, and another one is
    // printed while 190 below its y still lies within PrnUnten. If the row height or the start of
    // the list changes, these numbers have to follow.
    for (int y = 680; PrnUnten >= y + 190; y += 45)
        ++expected;
    QCOMPARE(firstPage, expected);
}

void TestArtLstWindow::printOfAnEmptyList()
{
    UsageSite site;
    site.writeProfile("ArtLstTypFil.Ini", {"201", "202"});
    site.writeProfile("ArtLstKonFil.Ini", {"501"});
    auto w = openModuleWindow<TArtLstDlg>(17);
    // Hands the rows over without opening the print dialog. The grid keeps one hidden row for an
    // empty list, and this row is handed over as well.
    w->druckZeilenUebergeben();
    QCOMPARE(PrnLbDlg->SgDat.rowCount(), 1);
    ArtLstDrucken(TPrinterArtLstDlg::caption(0));
    QCOMPARE(PrintJob::pages().TotalPages(), 1);
    // One row of empty fields.
    QVERIFY(textsAt(PrintJob::pages().page(1), PrnLinks + 80).isEmpty());
    QCOMPARE(fieldsAt(PrintJob::pages().page(1), PrnLinks + 80), 1);
    // Checks a second column, to show that the whole row of fields is there and not just its first
    // one.
    QCOMPARE(fieldsAt(PrintJob::pages().page(1), PrnRechts - 590), 1);
}

// The window at first shows only a part of a list this long. Print and export must not stop at
// that part, so both are compared with the full length of 195 rows.
void TestArtLstWindow::longListPrintsAndExportsEveryRow()
{
    UsageSite site;
    site.dreiWeitereTypen();
    // Typlos; Elektro: heading and 3; Pumpenteile: empty line, heading and 2; each new type:
    // empty line, heading and 60.
    const int rows = 1 + 4 + 4 + 3 * 62;
    auto w = openModuleWindow<TArtLstDlg>(17);
    answerDialog<TPrinterArtLstDlg>([](TPrinterArtLstDlg &d) { d.reject(); });
    w->BtnDruckenClick();
    QCOMPARE(PrnLbDlg->SgDat.rowCount(), rows);
    // The last row shows that the end of the list has arrived, and not merely the right number of
    // rows.
    QCOMPARE(PrnLbDlg->SgDat.cell(1, rows - 1), QStringLiteral("Artikel 2-59"));
    QTemporaryDir dir;
    const SaveFileChooser previous =
        setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return dir.filePath("Liste.xlsx"); });
    w->BtnExportClick();
    setSaveFileChooser(previous);
    const QHash<QString, QString> cells = sheetCells(dir.filePath("Liste.xlsx"));
    // Two header rows above the list, the icon column first.
    QCOMPARE(cells.value(QStringLiteral("B%1").arg(rows + 2)), QStringLiteral("Artikel 2-59"));
    QVERIFY(!cells.contains(QStringLiteral("B%1").arg(rows + 3)));
}

void TestArtLstWindow::sortWhileTheListIsReadTakesItWhole_data()
{
    QTest::addColumn<bool>("firstRowsShown");
    QTest::newRow("before its first rows") << false;
    QTest::newRow("at its first rows") << true;
}

// The list is read beside the window: a sort asked before its rows are there, or while only
// its first ones are, sorts every row of the list once, as a sort of the whole list does.
void TestArtLstWindow::sortWhileTheListIsReadTakesItWhole()
{
    QFETCH(bool, firstRowsShown);
    UsageSite site;
    site.dreiWeitereTypen(true);
    const QList<SortKey> byName{{TArtLstDlg::ColBezeichnung, Qt::DescendingOrder}};
    // Sorting a window that has finished reading gives the expected order. The list is compared up
    // to the id column, so a row that is missing or appears twice shows up.
    auto whole = openModuleWindow<TArtLstDlg>(17);
    whole->Sg1->sortBy(byName);
    const QStringList sorted = gridRows(*whole->Sg1, TArtLstDlg::ColArtId);
    QCOMPARE(sorted.size(), 1 + 4 + 4 + 3 * 62);

    auto w = openModuleWindowWhileReading<TArtLstDlg>(17);
    int rowsAtSort = -1;
    const auto sort = [&] {
        // Notes 0 when the list is still incomplete and otherwise its number of rows. The later
        // check for 0 makes sure the sort really fell into the time of reading; a test that sorted
        // too late would pass without proving anything.
        rowsAtSort = w->Sg1->rows().isComplete() ? w->Sg1->rowCount() : 0;
        w->Sg1->sortBy(byName);
    };
    if (firstRowsShown)
        // As the user would, once the first rows are drawn.
        connect(&w->Sg1->rows(), &QAbstractItemModel::modelReset, w.get(), [&] {
            if (rowsAtSort < 0 && w->Sg1->rowCount() > 0)
                QTimer::singleShot(0, w.get(), sort);
        });
    else
        sort();
    // The rest of the list arrives here and has to be sorted in with the rows already there.
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(rowsAtSort, 0);
    QCOMPARE(gridRows(*w->Sg1, TArtLstDlg::ColArtId), sorted);
}

// Uses ArticleSite and not UsageSite. The row is looked up by the hidden article id, so the test
// does not depend on the order of the list.
void TestArtLstWindow::looksUpTheArticleOfARow()
{
    ArticleSite site;
    auto w = openModuleWindow<TArtLstDlg>(17);
    const int row = w->Sg1->findRow(TArtLstDlg::ColArtId, site.dichtung);
    QVERIFY(row >= 0);
    w->Sg1->setCurrentRow(row);
    w->MnuArtikelClick();
    TArtDatDlg *artikel = nullptr;
    // The menu command returns nothing, so the article window it opened is searched among the
    // top-level windows by its type.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dlg = qobject_cast<TArtDatDlg *>(widget))
            artikel = dlg;
    QVERIFY(artikel);
    QCOMPARE(artikel->AktArtId, site.dichtung);
    // Deleted here because it would otherwise outlive the site whose database it shows.
    delete artikel;
}

// ---- the inventory window -----------------------------------------------------------------------

class TestArtInvWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsValuedGroups();
    void filterSwitchKeepsTheFiles();
    void exportUsesTheCaptionAsSheet();
    void longListExportsEveryRowAndSum();
};

// A sum row carries the same "+" as a group row, so the mark alone does not tell the two apart.
// Unlike in the usage list the two figures are stock and equipment use, followed by unit price and
// value.
void TestArtInvWindow::showsValuedGroups()
{
    UsageSite site;
    auto w = openModuleWindow<TArtInvDlg>(42);
    QCOMPARE(w->windowTitle(), QStringLiteral("Verwendete Artikel / Inventar"));
    QCOMPARE(gridRows(*w->Sg1, TArtInvDlg::ColGruppe),
             QStringList({"Typlos|T-Typlos|B-Typlos|Riemen AG|3,00|0,00|2,00|6,00|", "ELEKTRO||||||||+",
                          "Motor|T-Motor|B-Motor|Dicht GmbH|1,00|0,00|100,00|100,00|", "Summe|||||||100,00|+",
                          "||||||||", "PUMPENTEILE||||||||+",
                          "Lager 6204|T-Lager 6204|B-Lager 6204||0,00|2,00|0,00|0,00|",
                          "Dichtung|T-Dichtung|B-Dichtung|Dicht GmbH|4,00|2,00|12,50|75,00|", "Summe|||||||75,00|+"}));
    QCOMPARE(w->Sg1->headerText(0, TArtInvDlg::ColLager), QStringLiteral("Herkunft"));
    QCOMPARE(w->Sg1->headerText(1, TArtInvDlg::ColAggr), QStringLiteral("Aggr."));
    // Row 3 is the sum of the first group and has no article, so its id is 0.
    QCOMPARE(w->artIdOfRow(7), site.dichtung);
    QCOMPARE(w->artIdOfRow(3), 0);
}

// Here the button may be switched, unlike in the usage list: it turns the stored filter off and on
// without changing it. Each click reads the list again, so each one is followed by a wait.
void TestArtInvWindow::filterSwitchKeepsTheFiles()
{
    UsageSite site;
    site.writeProfile("ArtInvKonFil.Ini", {"-1", "501"});
    auto w = openModuleWindow<TArtInvDlg>(42);
    QVERIFY(w->BtnFilter->isChecked());
    QCOMPARE(w->windowTitle(), QStringLiteral("Verwendete Artikel / Inventar (Filter aktiv)"));
    // Suppliers "-1" and 501 hide four of the six articles. Seven rows remain, among them a sum
    // for each group, even with only one article in it.
    QCOMPARE(gridRows(*w->Sg1, TArtInvDlg::ColBezeichnung),
             QStringList({"ELEKTRO", "Motor", "Summe", "", "PUMPENTEILE", "Dichtung", "Summe"}));
    // Switched off everything shows, and the files keep their ids.
    w->BtnFilter->click();
    QVERIFY(backgroundReadsEnded());
    QVERIFY(!w->BtnFilter->isChecked());
    QCOMPARE(w->windowTitle(), QStringLiteral("Verwendete Artikel / Inventar"));
    QCOMPARE(w->Sg1->rowCount(), 9);
    QCOMPARE(ArticleFilter::read("ArtInvTypFil.Ini", "ArtInvKonFil.Ini").kon, QStringList({"-1", "501"}));
    // Switched on again it applies them.
    w->BtnFilter->click();
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(w->Sg1->rowCount(), 7);
}

// The suffix is compared without regard to case, so "Inventar.XLSX" stays as typed. The count of
// files in the folder shows that no second file with another ending was written.
void TestArtInvWindow::exportUsesTheCaptionAsSheet()
{
    UsageSite site;
    site.writeProfile("ArtInvTypFil.Ini", {"202"});
    QTemporaryDir dir;
    // A name typed with ".xlsx" keeps it once.
    const SaveFileChooser previous =
        setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return dir.filePath("Inventar.XLSX"); });
    auto w = openModuleWindow<TArtInvDlg>(42);
    QCOMPARE(w->windowTitle(), QStringLiteral("Verwendete Artikel / Inventar (Filter aktiv)"));
    w->BtnExportClick();
    setSaveFileChooser(previous);
    const QString file = dir.filePath("Inventar.XLSX");
    QVERIFY(QFile::exists(file));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    // The caption has a "/" and 44 characters: the sheet takes the writer's valid form of it.
    QCOMPARE(workbookSheets(file).value(0), QStringLiteral("Verwendete Artikel _ Inventar ("));
    const QHash<QString, QString> cells = sheetCells(file);
    QCOMPARE(cells.value("A1"), QStringLiteral(" Artikelbezeichnung"));
    QCOMPARE(cells.value("B6"), QStringLiteral("Dichtung"));
    QCOMPARE(cells.value("F6"), QStringLiteral("#4"));
    QCOMPARE(cells.value("G6"), QStringLiteral("#2"));
    // Price and value arrive as numbers with their full precision, not as the texts with two
    // decimals that the grid shows.
    QCOMPARE(cells.value("H6"), QStringLiteral("#12.5"));
    QCOMPARE(cells.value("I6"), QStringLiteral("#75"));
    QCOMPARE(cells.value("B7"), QStringLiteral("Summe"));
    QCOMPARE(cells.value("I7"), QStringLiteral("#75"));
    QVERIFY(!cells.contains("B8"));
}

// Combines a long list with sums. The sum of a type whose articles arrive in several portions has
// to cover all of them, and the export has to contain the last one.
void TestArtInvWindow::longListExportsEveryRowAndSum()
{
    UsageSite site;
    // Three more types of 60 articles in stock each: more than the window reads before it is
    // shown.
    for (int t = 0; t < 3; ++t) {
        const int atpId = 210 + t;
        site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)",
                       {atpId, QStringLiteral("Typ %1").arg(t)});
        for (int i = 0; i < 60; ++i)
            site.bestand(site.artikel(QStringLiteral("Artikel %1-%2").arg(t).arg(i, 2, 10, QChar(u'0')), atpId, 501,
                                      0.5 + i),
                         2);
    }
    // Typlos; Elektro: heading, 1 and its sum; Pumpenteile: empty line, heading, 2 and its sum;
    // each new type: empty line, heading, 60 and its sum.
    const int rows = 1 + 3 + 5 + 3 * 63;
    // Exported while the window still reads its list.
    auto w = openModuleWindowWhileReading<TArtInvDlg>(42);
    // Makes sure that the window is still reading; otherwise the export would have an easy case
    // and the test would say nothing about waiting for the remaining rows.
    QVERIFY(w->Sg1->rowCount() < rows);
    QTemporaryDir dir;
    const SaveFileChooser previous =
        setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return dir.filePath("Inventar.xlsx"); });
    w->BtnExportClick();
    setSaveFileChooser(previous);
    // After the export the grid itself holds all 198 rows, so the export has completed the list in
    // the window and not only in the file.
    QCOMPARE(w->Sg1->rowCount(), rows);
    const QHash<QString, QString> cells = sheetCells(dir.filePath("Inventar.xlsx"));
    // Two header rows above the list; the last type's sum is 2 x (0.5 + 1.5 + ... + 59.5).
    QCOMPARE(cells.value(QStringLiteral("B%1").arg(rows + 1)), QStringLiteral("Artikel 2-59"));
    QCOMPARE(cells.value(QStringLiteral("B%1").arg(rows + 2)), QStringLiteral("Summe"));
    // The sixty prices average 30 and add up to 1800; with two of each in stock the value is 3600.
    QCOMPARE(cells.value(QStringLiteral("I%1").arg(rows + 2)), QStringLiteral("#3600"));
    QVERIFY(!cells.contains(QStringLiteral("B%1").arg(rows + 3)));
}

// Runs the three classes in one program. They share the globals set by UsageSite, so a test must
// not leave a window or site behind for the next one.
VEXA_TEST_MAIN(TestArticleUsage, TestArtLstWindow, TestArtInvWindow)

#include "tst_artusage.moc"
