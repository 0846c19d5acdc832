/*
 * Tests the printouts that start from the equipment tree, by drawing them and checking texts,
 * fonts and lines of the resulting pages at exact coordinates. A test sets up a Site, fills
 * database rows, builds a scratch tree with baum() where the printout takes one, lets zeichnen()
 * run the printout and then reads the pages through pp(). The print job, the parameter source and
 * FmtSettings are global, so a Site has to exist before anything is drawn and restores the latter
 * two when it goes. Layout and price helpers, selection lists and dialogs are also tested
 * directly, without looking at pages. Expected positions are mostly written as sums, so that a
 * failing number can be traced back to title, header and row heights.
 */
#include "AggregatebaumDrucken.h"
#include "AggregatewartungenDrucken.h"
#include "AgrPrnBestDialog.h"
#include "AgrZwDrucken.h"
#include "BestehendAusDrucken.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "ListGrid.h"
#include "ModalDialogs.h"
#include "PageRenderer.h"
#include "PrintForms.h"
#include "PrintJob.h"
#include "PrnStandard.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TimeBarChart.h"
#include "TreePrintDialogs.h"
#include "TreePrintRows.h"
#include "VarGlobal.h"

#include <QDateTimeAxis>
#include <QLegend>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QValueAxis>

#include <stdexcept>

namespace {

// Matches only the top edge, in the order the items were drawn. The x position is left to the
// caller, which can thus check how many texts share a line.
QList<const PageItem *> textsAtY(const Page &page, int y)
{
    QList<const PageItem *> found;
    for (const PageItem *item : page.texts())
        if (item->rect.top() == y)
            found << item;
    return found;
}

// The text item placed at (x, y) with its alignment, nullptr when there is none.
const PageItem *textAt(const Page &page, int x, int y)
{
    // The horizontal match uses the item's own x and the vertical one its rectangle. Clipped items
    // are passed over, so a test that expects a text at a spot also proves that it was not
    // clipped.
    for (const PageItem *item : page.texts())
        if (item->x == x && item->rect.top() == y && !item->clipped)
            return item;
    return nullptr;
}

QString textAtOr(const Page &page, int x, int y, const QString &none = "<none>")
{
    const PageItem *item = textAt(page, x, y);
    return item ? item->text : none;
}

// The end points must match in drawing order: QLine compares start with start and end with end, so
// the same line drawn backwards is not found.
bool hasLine(const Page &page, int x1, int y1, int x2, int y2)
{
    for (const PageItem &item : page.items)
        if (item.kind == PageItemKind::Line && item.line == QLine(x1, y1, x2, y2))
            return true;
    return false;
}

// Vertical lines that start at y, by x.
QList<int> verticalsFrom(const Page &page, int y)
{
    // Duplicates are kept, so a line drawn twice shows up twice and makes a comparison with the
    // expected list fail. Sorting makes the result independent of the drawing order.
    QList<int> xs;
    for (const PageItem &item : page.items)
        if (item.kind == PageItemKind::Line && item.line.x1() == item.line.x2() && item.line.y1() == y)
            xs << item.line.x1();
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Counts whole texts that are equal, not parts of texts; each comparison adds 0 or 1.
int countTexts(const Page &page, const QString &text)
{
    int n = 0;
    for (const PageItem *item : page.texts())
        n += item->text == text;
    return n;
}

// Looks at one page as a picture (written for a look by eye when VEXA_PRINT_PNG names a folder).
void bildAblegen(const Page &page, const QString &name)
{
    // Without the variable this does nothing, so normal runs write no files. The result of save()
    // is not looked at: a picture that cannot be written does not fail a test.
    const QString folder = qEnvironmentVariable("VEXA_PRINT_PNG");
    if (!folder.isEmpty())
        renderPageImage(page, 100).save(folder + "/" + name + ".png");
}

// The print forms, a fresh database, German formats and the program's globals that the
// printouts read; all put back at the end.
class Site
{
public:
    Site()
    {
        // The old format settings have to be kept before the next line replaces them, as the
        // destructor puts them back.
        m_locale = FmtSettings;
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        // The lambda looks up params and failParameters at every call, so a test can change both
        // after construction. An id that is not in params yields an empty string.
        setPrintParameterSource([this](int id) {
            if (failParameters)
                throw std::runtime_error("Verbindung zur Datenbank verloren");
            return params.value(id);
        });
        params.insert(80, "Muster AG");
        MsrAusBaum = false;
    }
    ~Site()
    {
        // The installed source holds a pointer to this object and must be replaced before the
        // members it reads are destroyed.
        setPrintParameterSource({});
        FmtSettings = m_locale;
        MsrAusBaum = false;
    }
    // A copy would restore the global settings a second time, while the parameter source would
    // still point at the first object.
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    Db &db() { return t.db(); }
    // Inserts an equipment row and returns its id. The caller's columns come first and the three
    // fixed ones are appended, so columns and values must have the same length. An empty msr is
    // stored as NULL, not as an empty text.
    int item(int parent, const QString &bezeichnung, const QString &msr = {}, QStringList columns = {},
             QVariantList values = {})
    {
        columns << "Agr_ParentId" << "Agr_Bezeichnung" << "Agr_BenAdr";
        values << parent << bezeichnung << (msr.isEmpty() ? QVariant() : QVariant(msr));
        return insertRow(db(), "AgrDaten", columns, values);
    }
    // Adds a maintenance task to the item agrId and returns the id of the row. As the interval
    // tests show, typ 1 prints operating hours, 2 time, 3 both and 0 neither. Extra columns work
    // as in item().
    int task(int agrId, const QString &nummer, const QString &name, int typ, QStringList columns = {},
             QVariantList values = {})
    {
        columns << "Wat_AgrId" << "Wat_Nummer" << "Wat_Bezeichnung" << "Wat_IntvTyp";
        values << agrId << nummer << name << typ;
        return insertRow(db(), "WatDaten", columns, values);
    }

    // Forms and database are members, so they are built before the constructor's body runs and
    // still exist while the destructor's body resets the globals.
    PrintForms forms;
    TestDatabase t;
    QHash<int, QString> params;
    // Makes the next parameter lookup throw, which lets a test break a printout in the middle of
    // its drawing.
    bool failParameters = false;

private:
    QLocale m_locale;
};

// A scratch tree as the equipment window fills it: first node the chosen item.
struct Knoten
{
    int id;
    int parent; // id of the parent node, 0 for the first node
    // Number and description are joined by a tilde, as in "B-1~Bau"; a caption without a tilde is
    // description only.
    QString caption;
};

// Parents have to stand before their children in the list, because a child finds its parent's
// handle in the map filled by earlier rounds. In Anlage, Filter (5) names 4 as parent, and Ende
// (4) was added just before it. The ids must be unique, or a later node would take over the
// children of an earlier one.
ScratchTree baum(const QList<Knoten> &knoten)
{
    ScratchTree tree;
    QHash<int, int> handles;
    for (const Knoten &k : knoten) {
        ScratchTree::Node node;
        node.agrId = k.id;
        node.caption = k.caption;
        handles.insert(k.id, tree.add(k.parent == 0 ? -1 : handles.value(k.parent), node));
    }
    return tree;
}

// Anlage > Bau (> Deckel, Ende > Filter), Cirkel: the last child at level 2 (Ende) has a child.
const QList<Knoten> Anlage{{1, 0, "A-1~Anlage"}, {2, 1, "B-1~Bau"},    {3, 2, "Deckel"},
                           {4, 2, "E-1~Ende"},   {5, 4, "Filter"},     {6, 1, "Cirkel"}};

} // namespace

// ---- the equipment tree ---------------------------------------------------------------------

class TestAggregatebaum : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots as tests; a slot ending in _data supplies the rows with which
    // the slot of the same name is repeated.
    void captions_data();
    void captions();
    void rowsInPrintOrder();
    void indentedTree();
    void connectorLines();
    void pageBreakKeepsTreeWithoutTitle();
    void dialogCaptions();
};

// The last row shows that only the first tilde separates: "P~Ventil ~2" splits into "P" and
// "Ventil ~2", and the second tilde remains part of the description.
void TestAggregatebaum::captions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("baum");
    QTest::addColumn<QString>("msr");
    QTest::addColumn<QString>("bezeichnung");
    QTest::newRow("with MSR number") << "P-10~Pumpe" << "[P-10] Pumpe" << "P-10" << "Pumpe";
    QTest::newRow("without") << "Motor" << "Motor" << "" << "Motor";
    QTest::newRow("tilde in the description") << "P~Ventil ~2" << "[P] Ventil ~2" << "P" << "Ventil ~2";
}

void TestAggregatebaum::captions()
{
    QFETCH(QString, caption);
    QFETCH(QString, baum);
    QFETCH(QString, msr);
    QFETCH(QString, bezeichnung);
    QCOMPARE(baumText(caption), baum);
    QCOMPARE(msrTeil(caption), msr);
    QCOMPARE(bezeichnungTeil(caption), bezeichnung);
}

// Rows come depth first, a node directly before its children, with the chosen item at level 0.
// Each row also carries what the connector lines need: whether siblings follow and whether the
// ancestors go on.
void TestAggregatebaum::rowsInPrintOrder()
{
    const QList<TreePrintRow> rows = treePrintRows(baum(Anlage));
    QStringList order;
    QList<int> levels;
    for (const TreePrintRow &r : rows) {
        order << bezeichnungTeil(r.caption);
        levels << r.level;
    }
    QCOMPARE(order, QStringList({"Anlage", "Bau", "Deckel", "Ende", "Filter", "Cirkel"}));
    QCOMPARE(levels, QList<int>({0, 1, 2, 2, 3, 1}));
    const TreePrintRow &filter = rows[4];
    QVERIFY(!filter.hasLaterSibling);
    // Entry i belongs to the ancestor at level i. mid(1) drops the entry of the chosen item,
    // leaving level 1 (Bau, true) and level 2 (Ende, false).
    QCOMPARE(filter.ancestorContinues.mid(1), QList<bool>({true, false})); // Bau goes on to Cirkel; Ende is last
    QVERIFY(rows[2].hasLaterSibling);
    QVERIFY(rows[3].hasChildren);
}

void TestAggregatebaum::indentedTree()
{
    Site site;
    const ScratchTree tree = baum(Anlage);
    // The tree is captured by reference and drawn before zeichnen() returns; the pages are then
    // read from the global print job.
    zeichnen([&] { AggregatebaumDrucken(tree); });
    QCOMPARE(pp().TotalPages(), 1);
    const Page &page = pp().page(1);
    QCOMPARE(page.orientation, QPageLayout::Portrait);
    // The chosen item appears in the title only, with its number in brackets; the rows below begin
    // with its children at level 1.
    QCOMPARE(textAtOr(page, 140, 420), QString("Aggregatebaum ab [A-1] Anlage :"));
    QCOMPARE(textAt(page, 140, 420)->font.style, fsBold | fsUnderline);
    // Level L at x = L * 120 + 140, a row each 60 from y 540; a branch bold 11 pt, a leaf 10 pt.
    const struct
    {
        // Bau at level 1 is expected at x 260, Deckel at 380 and Filter at 500. The y values
        // follow the print order of the rows, not the level.
        int level, y;
        QString text;
        bool fett;
    } rows[] = {{1, 540, "[B-1] Bau", true},   {2, 600, "Deckel", false}, {2, 660, "[E-1] Ende", true},
                {3, 720, "Filter", false},      {1, 780, "Cirkel", false}};
    for (const auto &r : rows) {
        const PageItem *item = textAt(page, r.level * 120 + 140, r.y);
        QVERIFY2(item, qPrintable(r.text));
        QCOMPARE(item->text, r.text);
        QCOMPARE(item->font.size, r.fett ? 11.0 : 10.0);
        QCOMPARE(item->font.style, r.fett ? int(fsBold) : 0);
    }
    bildAblegen(page, "aggregatebaum");
}

// The vertical line of level L stands at x = L * 120 + 50, that is 170, 290 and 410. It starts 2
// above the row's y and runs to y + 60 when a sibling follows, otherwise only to y + 22, where the
// horizontal connector leaves.
void TestAggregatebaum::connectorLines()
{
    Site site;
    const ScratchTree tree = baum(Anlage);
    zeichnen([&] { AggregatebaumDrucken(tree); });
    const Page &page = pp().page(1);
    // Bau (y 540) has a later sibling: its own line runs through the whole row.
    QVERIFY(hasLine(page, 170, 538, 170, 600));
    // The connector lies at 540 + 22 and ends at 240, which leaves 20 before the text at 260.
    QVERIFY(hasLine(page, 170, 562, 240, 562));
    // Deckel (y 600) goes on to Ende; Ende (y 660), the last child, ends at its connector.
    QVERIFY(hasLine(page, 290, 598, 290, 660));
    // Starts at 660 - 2 and stops at 660 + 22 instead of running on to the next row at 720.
    QVERIFY(hasLine(page, 290, 658, 290, 682));
    // Filter (y 720): the line of level 1 goes on beside it (Bau has Cirkel below), the one
    // of level 2 does not (Ende was the last child), its own ends at its connector.
    QCOMPARE(verticalsFrom(page, 718), QList<int>({170, 410}));
    // Filter's own line: 720 - 2 to 720 + 22, at x 410 for level 3.
    QVERIFY(hasLine(page, 410, 718, 410, 742));
    // Cirkel, the last child of the first node.
    QVERIFY(hasLine(page, 170, 778, 170, 802));
}

// Sixty children of one node do not fit on a portrait page, so the list has to break once. The
// second page starts its rows at y 500, as it has no title above them, and keeps the indent of
// level 1.
void TestAggregatebaum::pageBreakKeepsTreeWithoutTitle()
{
    Site site;
    QList<Knoten> knoten{{1, 0, "Werk"}};
    // The ids start at 100 to stay clear of the first node's id 1; the numbers are padded to two
    // digits, "Teil 00" to "Teil 59".
    for (int i = 0; i < 60; ++i)
        knoten.append({100 + i, 1, QString("Teil %1").arg(i, 2, 10, QChar('0'))});
    const ScratchTree tree = baum(knoten);
    zeichnen([&] { AggregatebaumDrucken(tree); });
    QCOMPARE(pp().TotalPages(), 2);
    const Page &zweite = pp().page(2);
    QVERIFY(!zweite.findTextStarting("Aggregatebaum ab"));
    const QList<const PageItem *> erste = textsAtY(zweite, 500);
    // Exactly one text at y 500 means that the first row of the new page was not drawn over by
    // another one. Its size is checked before first() is used.
    QCOMPARE(erste.size(), 1);
    QCOMPARE(erste.first()->x, 260);
    // Every row of 60 in the room above PrnUnten - 250.
    int gedruckt = 0;
    // Counting over both pages shows that the break neither loses a row nor prints one twice.
    for (int p = 1; p <= 2; ++p)
        for (const PageItem *item : pp().page(p).texts())
            gedruckt += item->text.startsWith("Teil ");
    QCOMPARE(gedruckt, 60);
    QVERIFY(zweite.findText("Seite  2/2"));
}

void TestAggregatebaum::dialogCaptions()
{
    Site site;
    const ScratchTree tree = baum(Anlage);
    TPrinterAgbDlg dialog(site.db(), tree);
    QCOMPARE(dialog.windowTitle(), QString("Aggregatebaum drucken"));
    // Set before show(), because the captions that contain it are read only after the dialog is
    // shown.
    dialog.AgrText = "A-1 Anlage";
    // Choosing the second option first makes the last check meaningful: showing the dialog has to
    // go back to the first one.
    dialog.RB2->setChecked(true);
    dialog.show();
    QCOMPARE(dialog.RB1->text(), QString("Aggregatebaum ab Element [A-1 Anlage] drucken (Klartext und MSR-Adresse)"));
    QCOMPARE(dialog.RB2->text(), QString("Aggregatebaum ab Element [A-1 Anlage] drucken (Zählerinformationen)"));
    QVERIFY(dialog.RB1->isChecked());
}

// ---- the tree with counters -----------------------------------------------------------------

class TestAggregatebaumZaehler : public QObject
{
    Q_OBJECT

private slots:
    void columns_data();
    void columns();
    void readingsAndEmptyFields();
    void chosenItemAlone();
};

// Expected indent and table start for a tree of depth tiefe and width breite, with the left edge
// at 100. Below a width of 1000 the spare room is shared among the levels and the table starts at
// 1100. From 1000 on the indent stays 60 and the table starts 120 after the width, which counts as
// 1400 at most.
void TestAggregatebaumZaehler::columns_data()
{
    QTest::addColumn<int>("tiefe");
    QTest::addColumn<int>("breite");
    QTest::addColumn<int>("einzug");
    QTest::addColumn<int>("c0");
    // Spare room 1000 - 700 = 300, divided by 3 levels gives 100 more per indent.
    QTest::newRow("narrow branch: wider indents, table at 1000") << 3 << 700 << 60 + 100 << 100 + 1000;
    // Spare room 101 over 4 levels is 25 in whole numbers; the remainder is dropped.
    QTest::newRow("room not divisible") << 4 << 899 << 60 + 25 << 1100;
    QTest::newRow("wider branch pushes the table") << 3 << 1300 << 60 << 1300 + 100 + 20;
    // The limit itself already belongs to the wide case: 1000 + 100 + 20 = 1120, not 1100.
    QTest::newRow("exactly 1000") << 2 << 1000 << 60 << 1120;
    QTest::newRow("a longer name stops the table at 1400") << 3 << 2600 << 60 << 1400 + 100 + 20;
    // Depth 0 must not lead to a division by zero; there are no levels to share the room, so the
    // indent stays as it is.
    QTest::newRow("chosen item alone keeps 60") << 0 << 400 << 60 << 1100;
}

void TestAggregatebaumZaehler::columns()
{
    QFETCH(int, tiefe);
    QFETCH(int, breite);
    QFETCH(int, einzug);
    QFETCH(int, c0);
    const ZaehlerBaumSpalten s = zaehlerBaumSpalten(tiefe, breite, 100, 2870);
    QCOMPARE(s.einzug, einzug);
    QCOMPARE(s.c0, c0);
    QCOMPARE(s.cDatum, 2870 - 270);
    QCOMPARE(s.cStand, 2870 - 590);
    // The right-hand columns hang on the right edge, and this one lies between them and the table
    // start. With c0 = 1100 and cStand = 2280: (2280 - 300 - 1100) / 2 = 440, so cSps = 2280 - 440
    // + 70 = 1910 and cTyp = 1610.
    QCOMPARE(s.cSps, s.cStand - (s.cStand - 300 - c0) / 2 + 70);
    QCOMPARE(s.cTyp, s.cSps - 300);
    QCOMPARE(s.rechts, 2850);
}

void TestAggregatebaumZaehler::readingsAndEmptyFields()
{
    Site site;
    const int typ = insertRow(site.db(), "ZTyDaten", {"Zty_Bezeichnung"}, {"Betriebsstunden"});
    const int pumpe = site.item(1, "Pumpe", "P-10", {"Agr_ZtyId", "Agr_ZSPSName"}, {typ, "DB10.DBD4"});
    const int motor = site.item(pumpe, "Motor");
    insertRow(site.db(), "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"},
              {pumpe, 1234.5, QDateTime(QDate(2026, 3, 2), QTime(0, 0))});
    const ScratchTree tree = baum({{1, 0, "Werk"}, {pumpe, 1, "P-10~Pumpe"}, {motor, pumpe, "Motor"}});
    zeichnen([&] { AggregatebaumZaehlerDrucken(site.db(), tree); });
    const Page &page = pp().page(1);
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    // A narrow tree: the table starts at PrnLinks + 1000.
    const ZaehlerBaumSpalten s = zaehlerBaumSpalten(1, 500, PrnLinks, PrnRechts);
    // The lines follow each other every 50 from y 510: Werk at 510, Pumpe at 560, Motor at 610.
    QCOMPARE(textAtOr(page, PrnLinks, 510), QString("Werk"));
    QCOMPARE(textAt(page, PrnLinks, 510)->font.style, fsBold | fsUnderline);
    // Pumpe on the second line: its MSR number, type, PLC address, reading and date.
    QCOMPARE(textAtOr(page, s.c0 + 20, 560), QString("P-10"));
    QCOMPARE(textAtOr(page, s.cTyp + 20, 560), QString("Betriebsstunden"));
    QCOMPARE(textAtOr(page, s.cSps + 20, 560), QString("DB10.DBD4"));
    const PageItem *stand = textAt(page, s.cDatum - 20, 560);
    // QVERIFY leaves the test when the pointer is null, so the lines below may use it.
    QVERIFY(stand);
    // Grouping point, decimal comma and two decimals come from the German settings that Site puts
    // in place.
    QCOMPARE(stand->text, QString("1.234,50"));
    QCOMPARE(stand->align, 1);
    QCOMPARE(textAtOr(page, s.cDatum + 20, 560), QString("02.03.2026"));
    // The tree shows descriptions only, the branch bold; the narrow tree's room is spread
    // over its two levels.
    const PageItem *pumpeText = page.findText("Pumpe");
    const PageItem *motorText = page.findText("Motor");
    QCOMPARE(pumpeText->font.style, int(fsBold));
    QCOMPARE(motorText->font.style, 0);
    // The indent is taken from the page and not from s, which was calculated with assumed values
    // for depth and width. Those do not affect the table columns as long as the tree is narrower
    // than 1000, but they do affect the indent.
    const int einzug = pumpeText->x - PrnLinks;
    QVERIFY(einzug > 60);
    QCOMPARE(motorText->x - PrnLinks, 2 * einzug);
    // Motor has no counter: empty fields, no reading.
    QCOMPARE(textAtOr(page, s.cDatum - 20, 610, {}), QString());
    QCOMPARE(textAtOr(page, s.cTyp + 20, 610, {}), QString());
    for (const char *caption : {"MSR-Nummer:", "Zählertyp:", "SPS-Adresse:", "Zählerstand:", "Datum:"})
        QVERIFY(page.findText(QString::fromUtf8(caption)));
    bildAblegen(page, "aggregatebaum-zaehler");
}

// With nothing below it, the chosen item is still printed with its own reading on the first line,
// and the tree has depth 0.
void TestAggregatebaumZaehler::chosenItemAlone()
{
    Site site;
    const int pumpe = site.item(1, "Pumpe", "P-10");
    insertRow(site.db(), "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler"}, {pumpe, 17.0});
    const ScratchTree tree = baum({{pumpe, 0, "P-10~Pumpe"}});
    zeichnen([&] { AggregatebaumZaehlerDrucken(site.db(), tree); });
    QCOMPARE(pp().TotalPages(), 1);
    const Page &page = pp().page(1);
    QCOMPARE(textAtOr(page, PrnLinks, 510), QString("Pumpe"));
    // PrnRechts - 290 is the reading's place: the date column starts at PrnRechts - 270, and the
    // reading is set 20 before it.
    QCOMPARE(textAtOr(page, PrnRechts - 290, 510), QString("17,00"));
}

// ---- the maintenance tasks ------------------------------------------------------------------

class TestAggregatewartungen : public QObject
{
    Q_OBJECT

private slots:
    void intervalColumns_data();
    void intervalColumns();
    void structuredGroups();
    void listRunsOverAllItems();
    void pageBreakInsideAnItem();
    void groupTitleNeverStandsAlone_data();
    void groupTitleNeverStandsAlone();
    void dialogOptions();
};

namespace {

// The column grid from the table's right edge.
struct Raster
{
    int R = PrnRechts - 20;
    // Position k column widths of 150 to the left of the right edge. Halves give the middle of a
    // column: at(3.5) is R - 525, midway between at(4) and at(3).
    int at(double k) const { return R - int(k * 150); }
};

} // namespace

// Both lists hold last maintenance, interval, advance warning and next maintenance, once in
// operating hours and once in time. The part that the interval type does not use shows "n.Akt." in
// all four columns, although the row in the database has values for it. tage tells whether the
// unit "T" stands beside the two day counts.
void TestAggregatewartungen::intervalColumns_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QStringList>("stunden");
    QTest::addColumn<QStringList>("zeit");
    QTest::addColumn<bool>("tage");
    const QStringList na{"n.Akt.", "n.Akt.", "n.Akt.", "n.Akt."};
    const QStringList h{"1200", "500", "50", "1700"};
    const QStringList t{"01.02.2026", "90", "10", "02.05.2026"};
    QTest::newRow("1 operating hours") << 1 << h << na << false;
    QTest::newRow("2 time") << 2 << na << t << true;
    QTest::newRow("3 both") << 3 << h << t << true;
    QTest::newRow("0 none") << 0 << na << na << false;
}

void TestAggregatewartungen::intervalColumns()
{
    QFETCH(int, typ);
    QFETCH(QStringList, stunden);
    QFETCH(QStringList, zeit);
    QFETCH(bool, tage);
    Site site;
    const int pumpe = site.item(1, "Pumpe", "P-10");
    site.task(pumpe, "1", "Filter", typ,
              {"Wat_LWartStd", "Wat_IntvStd", "Wat_VwzStd", "Wat_NWartStd", "Wat_LWartDatum", "Wat_IntvZeit",
               "Wat_VwzZeit", "Wat_NWartDatum"},
              {1200, 500, 50, 1700, QDateTime(QDate(2026, 2, 1), QTime()), 90, 10, QDateTime(QDate(2026, 5, 2), QTime())});
    const ScratchTree tree = baum({{1, 0, "Werk"}, {pumpe, 1, "P-10~Pumpe"}});
    zeichnen([&] { AggregatewartungenDrucken(site.db(), tree, false); });
    const Page &page = pp().page(1);
    const Raster r;
    // The header of the single list starts at 500 and the first row lies 140 below it.
    const int y = 500 + 140;
    QCOMPARE(textAtOr(page, PrnLinks + 10, y), QString("P-10"));
    QCOMPARE(textAtOr(page, PrnLinks + 460, y), QString("Pumpe"));
    QCOMPARE(textAtOr(page, PrnLinks + 1010, y), QString("1. Filter"));
    QStringList h;
    // The four hour columns from left to right, each read 10 before its right border.
    for (int k = 7; k >= 4; --k)
        h << textAtOr(page, r.at(k) - 10, y);
    QCOMPARE(h, stunden);
    // The two dates stand in the middle of their columns, the two day counts 30 before the right
    // border, which leaves room for the "T" at 20 before it.
    const QStringList z{textAtOr(page, r.at(3.5), y), textAtOr(page, r.at(2) - 30, y), textAtOr(page, r.at(1) - 30, y),
                        textAtOr(page, r.at(0.5), y)};
    QCOMPARE(z, zeit);
    QCOMPARE(textAtOr(page, r.at(2) - 20, y) == "T", tage);
    QCOMPARE(textAtOr(page, r.at(1) - 20, y) == "T", tage);
    if (typ == 3)
        bildAblegen(page, "aggregatewartungen");
}

// In structured form each direct child of the chosen item makes a group that also takes in the
// tasks of the items below it. The chosen item's own tasks and groups without any task are left
// out.
void TestAggregatewartungen::structuredGroups()
{
    Site site;
    const int halle = site.item(1, "Halle", "H-1");
    const int pumpe = site.item(halle, "Pumpe", "P-10");
    const int leer = site.item(1, "Lager ohne Wartung");
    const int kran = site.item(1, "Kran", "K-1");
    site.task(1, "1", "Werk selbst", 2);
    site.task(pumpe, "1", "Filter", 1);
    // Entered in reverse order, so that the check below proves sorting by number and not by
    // insertion.
    site.task(kran, "2", "Seil", 2);
    site.task(kran, "1", "Bremse", 2);
    const ScratchTree tree = baum({{1, 0, "Werk"}, {halle, 1, "H-1~Halle"}, {pumpe, halle, "P-10~Pumpe"},
                                   {leer, 1, "Lager ohne Wartung"}, {kran, 1, "K-1~Kran"}});
    zeichnen([&] { AggregatewartungenDrucken(site.db(), tree, true); });
    const Page &page = pp().page(1);
    QCOMPARE(textAtOr(page, PrnLinks, 350), QString("Aggregatewartungen ab Ebene Werk :"));
    // Halle's title stands above its grandchild's tasks; the item without tasks has none.
    QCOMPARE(textAtOr(page, PrnLinks, 470), QString("Halle"));
    QCOMPARE(textAt(page, PrnLinks, 470)->font.style, fsBold | fsUnderline);
    // The title at 470, the header 80 below it at 550 and the first row another 140 lower give
    // 690.
    QCOMPARE(textAtOr(page, PrnLinks + 1010, 690), QString("1. Filter"));
    QVERIFY(!page.findText("Lager ohne Wartung"));
    QVERIFY(!page.findText("1. Werk selbst"));
    // Kran: a new group with its own title and header, tasks by number.
    QCOMPARE(textAtOr(page, PrnLinks, 790), QString("Kran"));
    QCOMPARE(countTexts(page, "Wartungsbezeichnung"), 2);
    const PageItem *kranTitel = page.findText("Kran");
    // Kran's title stands at 790, so its header is at 870, its rows at 1010 and 1060.
    const int kopf = kranTitel->rect.top() + 80;
    QCOMPARE(textAtOr(page, PrnLinks + 1010, kopf + 140), QString("1. Bremse"));
    QCOMPARE(textAtOr(page, PrnLinks + 1010, kopf + 190), QString("2. Seil"));
    // Each table ends with its closing rule.
    const Raster r;
    // The rule lies 10 above the place where the next row would start: 690 + 50 - 10 = 730.
    QVERIFY(hasLine(page, PrnLinks, 690 + 50 - 10, r.R, 690 + 50 - 10));
    QVERIFY(hasLine(page, PrnLinks, kopf + 240 - 10, r.R, kopf + 240 - 10));
}

// As one list the items share a single header, and their rows follow every 50 without titles
// between them.
void TestAggregatewartungen::listRunsOverAllItems()
{
    Site site;
    const int a = site.item(1, "Anlage A", "A");
    const int b = site.item(1, "Anlage B");
    site.task(a, "1", "Sicht", 2);
    site.task(b, "1", "Öl", 1);
    const ScratchTree tree = baum({{1, 0, "Werk"}, {a, 1, "A~Anlage A"}, {b, 1, "Anlage B"}});
    zeichnen([&] { AggregatewartungenDrucken(site.db(), tree, false); });
    const Page &page = pp().page(1);
    QCOMPARE(countTexts(page, "Wartungsbezeichnung"), 1);
    QCOMPARE(textAtOr(page, PrnLinks + 1010, 640), QString("1. Sicht"));
    QCOMPARE(textAtOr(page, PrnLinks + 1010, 690), QString("1. Öl"));
    // An item without MSR number: empty MSR field, its full text as description.
    QCOMPARE(textAtOr(page, PrnLinks + 10, 690, {}), QString());
    QCOMPARE(textAtOr(page, PrnLinks + 460, 690), QString("Anlage B"));
}

void TestAggregatewartungen::groupTitleNeverStandsAlone_data()
{
    QTest::addColumn<bool>("strukturiert");
    QTest::newRow("structured") << true;
    QTest::newRow("one list") << false;
}

// Whatever the length of the group before it, a group's title and column header stand on the
// page of the group's first row, never alone at the bottom of the page before.
void TestAggregatewartungen::groupTitleNeverStandsAlone()
{
    QFETCH(bool, strukturiert);
    Site site;
    const int erste = site.item(1, "Erste Gruppe");
    const int pumpe = site.item(erste, "Pumpe", "P-10");
    const int zweite = site.item(1, "Zweite Gruppe");
    const int kran = site.item(zweite, "Kran", "K-1");
    site.task(kran, "1", "Seil", 2);
    const ScratchTree tree = baum({{1, 0, "Werk"}, {erste, 1, "Erste Gruppe"}, {pumpe, erste, "P-10~Pumpe"},
                                   {zweite, 1, "Zweite Gruppe"}, {kran, zweite, "K-1~Kran"}});
    // Each round adds one more task to the first group and prints everything again. The second
    // group thus starts one row lower every time, and its title and header meet the page end at
    // different heights.
    for (int n = 1; n <= 36; ++n) {
        // Padding to two digits gives the same order whether the numbers are compared as text or
        // as values.
        site.task(pumpe, QString("%1").arg(n, 2, 10, QChar('0')), "Aufgabe", 2);
        zeichnen([&] { AggregatewartungenDrucken(site.db(), tree, strukturiert); });
        for (int p = 1; p <= pp().TotalPages(); ++p) {
            const Page &page = pp().page(p);
            for (const PageItem *kopf : page.texts()) {
                if (kopf->text != "Wartungsbezeichnung")
                    continue;
                const auto zeilen = page.texts();
                // Any unclipped text in the task column below the header counts as a first row.
                // The search stays on this page, so a header whose rows start on the next page
                // fails.
                const bool ersteZeile = std::any_of(zeilen.begin(), zeilen.end(), [&](const PageItem *t) {
                    return t->x == PrnLinks + 1010 && !t->clipped && t->rect.top() > kopf->rect.top();
                });
                QVERIFY2(ersteZeile, qPrintable(QString("%1 tasks: a header alone on page %2").arg(n).arg(p)));
            }
            const PageItem *titel = page.findText("Zweite Gruppe");
            // Only the structured form prints group titles. The second group has a single task, so
            // its title must share the page with exactly that row.
            if (strukturiert && titel)
                QVERIFY2(page.findText("1. Seil"), qPrintable(QString("%1 tasks: the title alone on page %2").arg(n).arg(p)));
        }
    }
}

void TestAggregatewartungen::pageBreakInsideAnItem()
{
    Site site;
    const int gruppe = site.item(1, "Gruppe");
    const int pumpe = site.item(gruppe, "Pumpe", "P-10");
    for (int i = 1; i <= 40; ++i)
        site.task(pumpe, QString("%1").arg(i, 2, 10, QChar('0')), "Aufgabe", 2);
    const ScratchTree tree = baum({{1, 0, "Werk"}, {gruppe, 1, "Gruppe"}, {pumpe, gruppe, "P-10~Pumpe"}});
    zeichnen([&] { AggregatewartungenDrucken(site.db(), tree, true); });
    QVERIFY(pp().TotalPages() >= 2);
    const Raster r;
    for (int p = 1; p <= pp().TotalPages(); ++p) {
        const Page &page = pp().page(p);
        // Each page repeats the column header and the group title once, although all tasks belong
        // to the same item.
        QCOMPARE(countTexts(page, "Wartungsbezeichnung"), 1);
        QCOMPARE(countTexts(page, "Gruppe"), 1);
        int schluss = 0;
        // Counts horizontal lines over the full table width; shorter lines and the vertical column
        // borders do not match.
        for (const PageItem &item : page.items)
            schluss += item.kind == PageItemKind::Line && item.line.x1() == PrnLinks && item.line.x2() == r.R
                       && item.line.y1() == item.line.y2();
        // Top and bottom of the header, and exactly one closing rule.
        QCOMPARE(schluss, 3);
    }
    // The new page restarts at 350 + the group title's 50: title at 400.
    QCOMPARE(textAtOr(pp().page(2), PrnLinks, 400), QString("Gruppe"));
    // The title of the whole printout belongs to the first page only.
    QVERIFY(!pp().page(2).findTextStarting("Aggregatewartungen ab"));
}

void TestAggregatewartungen::dialogOptions()
{
    Site site;
    const ScratchTree tree = baum(Anlage);
    TPrinterAgwDlg dialog(site.db(), tree);
    QCOMPARE(dialog.windowTitle(), QString("Aggregatewartungen drucken"));
    QCOMPARE(dialog.RB1->text(), QString("Wartungen strukturiert drucken"));
    QCOMPARE(dialog.RB2->text(), QString("Wartungen als Liste drucken"));
    // Changed before show() to prove that opening the dialog selects the structured form again.
    dialog.RB2->setChecked(true);
    dialog.show();
    QVERIFY(dialog.RB1->isChecked());
}

// ---- the counter chart ----------------------------------------------------------------------

class TestAgrZwDrucken : public QObject
{
    Q_OBJECT

private slots:
    void paperLookWhileDrawing();
    void pageUnderLetterHead();
    void restoredAfterFailedDrawing();
    void restoredAfterPrinting();
};

namespace {

// A chart as the equipment window shows it: the 20 days up to today, its own title, colours
// and fonts.
struct Fenster
{
    // Sets values that differ from the paper look, so that a property which is not restored shows
    // up in pruefeBildschirm().
    Fenster() : chart("Zählwerte")
    {
        chart.resize(600, 400);
        chart.setTimeRange(bis.addDays(-20), bis);
        chart.setTitle("Zählwerterfassung der letzten 120 Tage (auto)");
        chart.chart()->setBackgroundBrush(QColor(0xF0, 0xF0, 0xF0));
        chart.chart()->setPlotAreaBackgroundBrush(QColor(0xE0, 0xE8, 0xF0));
        chart.chart()->setPlotAreaBackgroundVisible(true);
        QFont f = chart.chart()->titleFont();
        f.setPointSize(9);
        chart.chart()->setTitleFont(f);
        f.setPointSize(8);
        chart.timeAxis()->setLabelsFont(f);
        chart.valueAxis()->setLabelsFont(f);
        // One bar lies inside the 20 days on the screen; the other, 25 days back, falls only into
        // the 31 days used on paper.
        chart.setBars({{bis.addDays(-3), 5}, {bis.addDays(-25), 7}});
    }
    int tage() const { return int(chart.timeAxis()->min().daysTo(chart.timeAxis()->max())); }
    // Compares the chart with what the constructor set up, plus the short date format of the
    // screen. A failing QCOMPARE leaves only this helper, but the running test is still recorded
    // as failed.
    void pruefeBildschirm()
    {
        QCOMPARE(tage(), 20);
        QCOMPARE(chart.timeAxis()->max(), bis);
        QCOMPARE(chart.title(), QString("Zählwerterfassung der letzten 120 Tage (auto)"));
        QCOMPARE(chart.chart()->backgroundBrush().color(), QColor(0xF0, 0xF0, 0xF0));
        QCOMPARE(chart.chart()->plotAreaBackgroundBrush().color(), QColor(0xE0, 0xE8, 0xF0));
        QCOMPARE(chart.chart()->titleFont().pointSize(), 9);
        QCOMPARE(chart.timeAxis()->labelsFont().pointSize(), 8);
        QCOMPARE(chart.valueAxis()->labelsFont().pointSize(), 8);
        QCOMPARE(chart.timeAxis()->format(), QString("dd.MM.yy"));
    }

    QDateTime bis{QDate(2026, 3, 11), QTime(0, 0)};
    TimeBarChart chart;
};

} // namespace

void TestAgrZwDrucken::paperLookWhileDrawing()
{
    Fenster f;
    {
        // The paper look lasts as long as this object: its constructor changes the chart and its
        // destructor puts it back. The inner block ends its life before the check that follows it.
        const ZaehlerChartPapier papier(f.chart, 20);
        // Paper shows 31 days instead of the window's 20; the end of the range stays, only its
        // start moves back.
        QCOMPARE(f.tage(), 31);
        QCOMPARE(f.chart.timeAxis()->max(), f.bis);
        QCOMPARE(f.chart.title(), QString());
        QCOMPARE(f.chart.chart()->backgroundBrush().color(), QColor(Qt::white));
        QCOMPARE(f.chart.chart()->plotAreaBackgroundBrush().color(), QColor(Qt::white));
        QCOMPARE(f.chart.chart()->titleFont().pointSize(), 45);
        QCOMPARE(f.chart.chart()->legend()->font().pointSize(), 20);
        QCOMPARE(f.chart.timeAxis()->labelsFont().pointSize(), 20);
        QCOMPARE(f.chart.valueAxis()->labelsFont().pointSize(), 20);
        // Dates on paper carry four-digit years.
        QCOMPARE(f.chart.timeAxis()->format(), QString("dd.MM.yyyy"));
    }
    f.pruefeBildschirm();
}

void TestAgrZwDrucken::pageUnderLetterHead()
{
    Site site;
    Fenster f;
    zeichnen([&] { AgrZwDrucken(f.chart, "Pumpe 3", 20); });
    QCOMPARE(pp().TotalPages(), 1);
    const Page &page = pp().page(1);
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    QVERIFY(page.findText("Zählerstände Pumpe 3"));
    // Points into the page's item list, so it is valid only until the pages are drawn anew.
    const PageItem *bild = nullptr;
    for (const PageItem &item : page.items)
        if (item.kind == PageItemKind::Picture)
            bild = &item;
    QVERIFY(bild);
    // Below the letter head (which ends at PrnOben + 440), so that its title shows.
    QCOMPARE(bild->rect, QRect(QPoint(PrnLinks + 100, PrnOben + 440), QSize(PrnRechts - PrnLinks - 200, PrnUnten - PrnOben - 640)));
    const PageItem *titel = page.findText("Zählerstände Pumpe 3");
    // The title has to end above the picture, or the chart would cover it.
    QVERIFY(titel->rect.bottom() < bild->rect.top());
    QVERIFY(page.findText("Seite  1/1"));
    bildAblegen(page, "zaehlerchart");
    // Drawing a page must leave the window's chart as it was.
    f.pruefeBildschirm();
}

void TestAgrZwDrucken::restoredAfterFailedDrawing()
{
    Site site;
    Fenster f;
    // Set only now, so that the lookup fails during the printout.
    site.failParameters = true;
    bool failed = false;
    try {
        zeichnen([&] { AgrZwDrucken(f.chart, "Pumpe 3", 20); });
    } catch (const std::exception &) {
        failed = true;
    }
    // The exception cut the printout short, so the job is aborted here before another test draws
    // into the same global print job.
    pp().AbortDoc();
    QVERIFY(failed);
    // The chart must get its screen look back on the way out through the exception too, not only
    // after a complete printout.
    f.pruefeBildschirm();
}

void TestAgrZwDrucken::restoredAfterPrinting()
{
    Site site;
    Fenster f;
    // The user had another range on the screen: afterwards the window's own view is back.
    f.chart.setTimeRange(f.bis.addDays(-90), f.bis);
    // The range on the screen is 90 days at this moment, yet the check at the end expects 20. What
    // comes back is the number of days handed in here, not the range found before printing.
    TPrinterAgrZwDlg dialog(f.chart, 20);
    dialog.AgrBez = "Pumpe 3";
    dialog.show();
    dialog.BtnDrucken->click();
    QVERIFY(dialog.Gedruckt);
    // After the dialog has printed, the job holds no pages any more, unlike after zeichnen().
    QCOMPARE(pp().TotalPages(), 0);
    f.pruefeBildschirm();
}

// ---- the parts lists ------------------------------------------------------------------------

class TestBestehendAus : public QObject
{
    Q_OBJECT

private slots:
    void linePrice_data();
    void linePrice();
    void structureText();
    void pricedTableWithSum();
    void noSumForFreeParts();
    void longListRepeatsHeader();
    void selection();
    void selectionOfLeaf();
    void selectionDialog();
};

// Line prices are rounded to whole cents, halves upwards. 2.5 x 19.99 = 49.975 gives 4998. 1.5 x
// 0.35 is 0.525, but in binary falls slightly short of it, and must still give 53. The quantity
// counts with its fraction: 2.5 x 4.00 is 1000, whereas 2 x 4.00 would be 800.
void TestBestehendAus::linePrice_data()
{
    QTest::addColumn<double>("anzahl");
    QTest::addColumn<double>("preis");
    QTest::addColumn<qint64>("cent");
    QTest::newRow("whole") << 3.0 << 12.5 << qint64(3750);
    QTest::newRow("exact quantity, not truncated") << 2.5 << 4.0 << qint64(1000);
    QTest::newRow("half a cent below in binary") << 1.5 << 0.35 << qint64(53);
    QTest::newRow("49.975") << 2.5 << 19.99 << qint64(4998);
    QTest::newRow("a third") << 0.333 << 3.0 << qint64(100);
    QTest::newRow("free") << 10.0 << 0.0 << qint64(0);
}

void TestBestehendAus::linePrice()
{
    QFETCH(double, anzahl);
    QFETCH(double, preis);
    QFETCH(qint64, cent);
    QCOMPARE(zeilenpreisCent(anzahl, preis), cent);
}

void TestBestehendAus::structureText()
{
    QCOMPARE(strukturText({}, 2000), QString());
    QCOMPARE(strukturText({"Werk", "Halle"}, 2000), QString("Werk/Halle"));
    const QStringList tief{"Hauptgebäude Nord", "Technikzentrale im Untergeschoss", "Lüftungsanlage Ost",
                           "Zuluftgerät 4"};
    // A path that is too wide loses its beginning, because the end names the place nearest to the
    // item; ".../" marks the cut.
    const QString kurz = strukturText(tief, 600);
    QVERIFY(kurz.startsWith(".../"));
    QVERIFY(kurz.endsWith("Zuluftgerät 4"));
    // mid(4) skips the four characters of ".../": the limit of 600 applies to the remaining path.
    // The width depends on the font, so it is measured in Arial 9 bold.
    QVERIFY(PrintFonts::textWidth({"Arial", 9, fsBold}, kurz.mid(4)) <= 600);
}

namespace {

// Parts data for one Site: a supplier and the branch Halle > Pumpe 3, to which the tests attach
// articles. It keeps a reference, so the Site must be declared before it and live longer.
struct Teile
{
    explicit Teile(Site &site) : s(site)
    {
        lieferant = insertRow(site.db(), "KonDaten", {"Kon_Firma"}, {"Lager AG"});
        halle = site.item(1, "Halle");
        pumpe = site.item(halle, "Pumpe 3", "P-3");
    }
    int artikel(const QString &name, const QString &nummer, double preis)
    {
        return insertRow(s.db(), "ArtDaten", {"Art_Bezeichnung", "Art_BstNummer", "Art_PreisEinheit", "Art_Einheit", "Art_KonId"},
                         {name, nummer, preis, "Stk", lieferant});
    }
    // Puts a quantity of an article on an item's parts list. The article itself can be used on
    // several items.
    void stueck(int agrId, int artId, double anzahl)
    {
        insertRow(s.db(), "ArlDaten", {"Arl_AgrId", "Arl_ArtId", "Arl_Anzahl"}, {agrId, artId, anzahl});
    }
    Site &s;
    int lieferant, halle, pumpe;
};

// Takes the currency from the program, so the expected amounts do not depend on a fixed symbol.
QString geld(const QString &betrag)
{
    return betrag + " " + printCurrency();
}

} // namespace

void TestBestehendAus::pricedTableWithSum()
{
    Site site;
    Teile t(site);
    // Three lines of 1.5 x 0.35 = 0.525: each prints 0,53, the sum is theirs (1,59), not 1,58.
    t.stueck(t.pumpe, t.artikel("Dichtung", "B-200", 0.35), 1.5);
    t.stueck(t.pumpe, t.artikel("Ring", "A-100", 0.35), 1.5);
    t.stueck(t.pumpe, t.artikel("Schraube", "C-300", 0.35), 1.5);
    t.stueck(t.pumpe, t.artikel("Kabel", "D-400", 4.0), 2.5);
    zeichnen([&] { BestehendAusDrucken(site.db(), {t.pumpe}); });
    QCOMPARE(pp().TotalPages(), 1);
    const Page &page = pp().page(1);
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    QCOMPARE(textAtOr(page, 500, 440), QString("Pumpe 3"));
    QCOMPARE(textAtOr(page, 500, 500), QString("Halle"));
    QCOMPARE(textAtOr(page, 500, 560), QString("P-3"));
    // By order number.
    QCOMPARE(textsAt(page, PrnLinks + 200), QStringList({"Ring", "Dichtung", "Schraube", "Kabel"}));
    // Rows are 55 apart from y 790, so the fourth one, order number D-400, is at 955. Its quantity
    // keeps the fraction.
    QCOMPARE(textAtOr(page, PrnLinks + 80, 790 + 3 * 55), QString("2,5"));
    QCOMPARE(textAtOr(page, PrnRechts - 50, 790 + 3 * 55), geld("10,00"));
    QCOMPARE(textAtOr(page, PrnRechts - 50, 790), geld("0,53"));
    QCOMPARE(textAtOr(page, PrnRechts - 350, 790), geld("0,35"));
    QCOMPARE(textAtOr(page, PrnLinks + 1400, 790), QString("Lager AG"));
    // Four rows and a gap of 25 put the sum at 790 + 220 + 25 = 1035.
    const int summe = 790 + 4 * 55 + 25;
    // Three rounded lines of 0,53 and one of 10,00 make 11,59.
    QCOMPARE(textAtOr(page, PrnRechts - 50, summe), geld("11,59"));
    QCOMPARE(textAt(page, PrnRechts - 50, summe)->font.style, int(fsBold));
    // The sum is underlined twice, 55 and 65 below its top.
    QVERIFY(hasLine(page, PrnRechts - 300, summe + 55, PrnRechts - 50, summe + 55));
    QVERIFY(hasLine(page, PrnRechts - 300, summe + 65, PrnRechts - 50, summe + 65));
    bildAblegen(page, "bestehendaus");
}

void TestBestehendAus::noSumForFreeParts()
{
    Site site;
    Teile t(site);
    t.stueck(t.pumpe, t.artikel("Muster", "M-1", 0), 3);
    zeichnen([&] { BestehendAusDrucken(site.db(), {t.pumpe}); });
    const Page &page = pp().page(1);
    QCOMPARE(textAtOr(page, PrnRechts - 50, 790), geld("0,00"));
    // The sum would stand one row and the gap of 25 below the only line. A total of zero is not
    // printed, although the line itself shows 0,00.
    QCOMPARE(textAtOr(page, PrnRechts - 50, 790 + 55 + 25), QString("<none>"));
}

void TestBestehendAus::longListRepeatsHeader()
{
    Site site;
    Teile t(site);
    for (int i = 0; i < 25; ++i)
        t.stueck(t.pumpe, t.artikel(QString("Teil %1").arg(i), QString("N-%1").arg(i, 2, 10, QChar('0')), 1), 1);
    const int zweite = site.item(t.halle, "Motor");
    t.stueck(zweite, t.artikel("Lager", "L-1", 1), 1);
    zeichnen([&] { BestehendAusDrucken(site.db(), {t.pumpe, zweite}); });
    // Twenty-five parts need two pages, and the next item starts a page of its own even though its
    // list has a single line.
    QCOMPARE(pp().TotalPages(), 3);
    const Page &fortsetzung = pp().page(2);
    QCOMPARE(textAtOr(fortsetzung, 500, 440), QString("Pumpe 3"));
    QVERIFY(fortsetzung.findText("Aggregat bestehend aus... (Anzahl, Bezeichnung, Bestellnummer, Einheitspreis, Preis) :"));
    // The rows of a continuation page begin at the same height as on the first one, since the
    // whole head is repeated.
    QVERIFY(textAt(fortsetzung, PrnLinks + 200, 790));
    QCOMPARE(textAtOr(pp().page(3), 500, 440), QString("Motor"));
}

// The selection collects the items below a starting item that have a parts list, and groups them
// by type. Types with Atp_Ebene set are listed but stay unselected, and their items do not count.
void TestBestehendAus::selection()
{
    Site site;
    Teile t(site);
    const int pumpenTyp = insertRow(site.db(), "AtpDaten", {"Atp_Bezeichnung", "Atp_Ebene"}, {"Pumpe", 0});
    const int ebene = insertRow(site.db(), "AtpDaten", {"Atp_Bezeichnung", "Atp_Ebene"}, {"Gebäude", 1});
    const int art = t.artikel("Ring", "R", 1);
    site.db().exec("update AgrDaten set Agr_AtpId = ? where Agr_Id = ?", {pumpenTyp, t.pumpe});
    site.db().exec("update AgrDaten set Agr_AtpId = ? where Agr_Id = ?", {ebene, t.halle});
    const int ohne = site.item(t.halle, "Schieber");
    // Lies below another item with parts, so the search has to go down more than one level.
    const int zweite = site.item(ohne, "Pumpe 4", {}, {"Agr_AtpId"}, {pumpenTyp});
    for (int id : {t.halle, t.pumpe, ohne, zweite})
        t.stueck(id, art, 1);

    BestehendAusAuswahl auswahl;
    auswahl.laden(site.db(), 1);
    // One entry for items without a type, then the two types by name.
    QCOMPARE(auswahl.typen().size(), 3);
    QCOMPARE(auswahl.typen()[0].name, QString(" *ohne Typ"));
    QCOMPARE(auswahl.typen()[1].name, QString(" Gebäude"));
    QVERIFY(auswahl.typen()[1].ebene);
    QVERIFY(!auswahl.typen()[1].gewaehlt);
    // Pumpe 3 and Pumpe 4 share this type. With the Schieber, which has no type, they make up the
    // total of 3; Halle is left out because its type is a grouping one.
    QCOMPARE(auswahl.typen()[2].anzahl, 2);
    QCOMPARE(auswahl.anzahl(), 3);
    QCOMPARE(auswahl.gewaehlteAggregate(), QList<int>({t.pumpe, ohne, zweite}));
    auswahl.alleWaehlen(false);
    QCOMPARE(auswahl.anzahl(), 0);
    // Selecting all must still pass over the grouping type, so the total returns to 3 and not to
    // 4.
    auswahl.alleWaehlen(true);
    QVERIFY(!auswahl.typen()[1].gewaehlt);
    QCOMPARE(auswahl.anzahl(), 3);

    // The chosen item's own parts list never counts.
    auswahl.laden(site.db(), t.halle);
    QCOMPARE(auswahl.gewaehlteAggregate(), QList<int>({t.pumpe, ohne, zweite}));
}

void TestBestehendAus::selectionOfLeaf()
{
    Site site;
    Teile t(site);
    t.stueck(t.pumpe, t.artikel("Ring", "R", 1), 1);
    BestehendAusAuswahl auswahl;
    auswahl.laden(site.db(), t.pumpe);
    // Pumpe 3 has a parts list of its own, but nothing lies below it, so there is no type to
    // offer.
    QVERIFY(auswahl.typen().isEmpty());
    QCOMPARE(auswahl.anzahl(), 0);
    auswahl.laden(site.db(), t.halle); // a branch whose items have no type
    QCOMPARE(auswahl.typen().size(), 1);
}

void TestBestehendAus::selectionDialog()
{
    Site site;
    Teile t(site);
    const int ebene = insertRow(site.db(), "AtpDaten", {"Atp_Bezeichnung", "Atp_Ebene"}, {"Gebäude", 1});
    const int art = t.artikel("Ring", "R", 2);
    const int raum = site.item(t.halle, "Raum", {}, {"Agr_AtpId"}, {ebene});
    t.stueck(raum, art, 1);
    t.stueck(t.pumpe, art, 1);

    // The dialog takes item ids as texts. For an item with nothing below it the type list is empty
    // and the print button is disabled.
    TAgrPrnBestDlg leaf(site.db(), {QString::number(t.pumpe)});
    leaf.show();
    QCOMPARE(leaf.SgAtp->rowCount(), 0);
    QCOMPARE(leaf.EdAnzahl->text(), QString("0"));
    QVERIFY(!leaf.BtnExport->isEnabled());

    TAgrPrnBestDlg dialog(site.db(), {QString::number(t.halle)});
    dialog.show();
    QVERIFY(dialog.SgAgr->text(0, 1).endsWith("\\Halle"));
    // Raum brings in the grouping type and Pumpe 3 the entry without a type; only the latter is
    // selected, hence the count of 1.
    QCOMPARE(dialog.SgAtp->rowCount(), 2);
    QCOMPARE(dialog.EdAnzahl->text(), QString("1"));
    // The grouping type stays unchecked when clicked.
    const int ebeneZeile = dialog.SgAtp->text(0, 1) == " Gebäude" ? 0 : 1;
    // Writes the check state through the model, as a click on the box does.
    dialog.SgAtp->rows().setData(dialog.SgAtp->rows().index(ebeneZeile, 0), Qt::Checked, Qt::CheckStateRole);
    QVERIFY(!dialog.SgAtp->isChecked(ebeneZeile, 0));
    QCOMPARE(dialog.EdAnzahl->text(), QString("1"));
    // With two rows, 1 - ebeneZeile is the other one. Unchecking it leaves nothing selected, which
    // disables the button.
    dialog.SgAtp->rows().setData(dialog.SgAtp->rows().index(1 - ebeneZeile, 0), Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(!dialog.BtnExport->isEnabled());
    // Has to bring the selection back, since the click below needs the button enabled.
    dialog.alleTypen(true);
    QCOMPARE(dialog.EdAnzahl->text(), QString("1"));

    // "Drucken" hands the items to the print work form and opens the print dialog.
    QString geoeffnet;
    // The first function triggers the dialog, the second is given the opened one. If it never
    // opens, geoeffnet stays empty and the comparison below fails.
    opens<TPrinterAgrBestDlg>([&] { dialog.BtnExport->click(); },
                              [&](TPrinterAgrBestDlg &druck) { geoeffnet = druck.windowTitle(); });
    QCOMPARE(geoeffnet, QString("Aggregate bestehend aus..  drucken"));
    // The work form receives the ids as texts, and only those of selected items: Raum is missing.
    QCOMPARE(PrnLbDlg->LB0, QStringList{QString::number(t.pumpe)});
}

// A new test class has to be added to this list to be run. The include below brings in the code
// that moc generates for the Q_OBJECT classes defined in a source file.
VEXA_TEST_MAIN(TestAggregatebaum, TestAggregatebaumZaehler, TestAggregatewartungen, TestAgrZwDrucken, TestBestehendAus)

#include "tst_treeprints.moc"
