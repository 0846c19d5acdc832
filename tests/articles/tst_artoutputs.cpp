/*
 * Runs the article export and the article printouts on a small test database and reads back what
 * they produce. The export tests let ArticleExport or its dialog fill a workbook, save it in a
 * temporary folder and compare sheet names and cells read from the saved file. Tests that print
 * first put chapters or articles into the shared grid PrnLbDlg->SgSort, then start a print
 * function and look at the pages left in PrnPrevDlg->PP1. That order matters, because the print
 * functions receive the database and a few settings as arguments, but not the rows to print.
 */
#include "ArtExcelDialog.h"
#include "ArtPrnDialog.h"
#include "ArticleExport.h"
#include "ArticleSite.h"
#include "ArtikelDrucken.h"
#include "ListGrid.h"
#include "PageRenderer.h"
#include "PageStore.h"
#include "PrintForms.h"
#include "PrinterArtDialog.h"
#include "SaveDialog.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <array>
#include <tuple>

namespace {

// Returns the highest row number found in the cell references, header included: with "A1" and "R2"
// as keys the result is 2. Taking the maximum makes the unordered keys of the hash harmless, and a
// sheet without cells gives 0.
int rowsOf(const QHash<QString, QString> &sheet)
{
    int rows = 0;
    static const QRegularExpression digits("\\d+$");
    for (const QString &ref : sheet.keys())
        rows = std::max(rows, digits.match(ref).captured().toInt());
    return rows;
}

// Types "A/B" (1) and "A B" (2); type 1 lists "Spannung" [V] and "Anschluss" without unit.
void types(ArticleSite &site)
{
    // The third article, "Lager 6204", is given no type here, so the export has to form a group
    // for articles without one as well. The two names differ only in a character that a sheet name
    // turns into "_", which makes them collide.
    site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (1, 'A/B', 0)");
    site.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene) values (2, 'A B', 0)");
    site.db().exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_Einheit) values (71, 'Spannung', 'V')");
    site.db().exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_Einheit) values (72, 'Anschluss', '')");
    // Atl_GPos 1 and 2 put "Spannung" before "Anschluss"; the export test expects their columns R
    // and S in this order.
    insertRow(site.db(), "AtlDaten", {"Atl_AtpId", "Atl_TedId", "Atl_GPos"}, {1, 71, 1});
    insertRow(site.db(), "AtlDaten", {"Atl_AtpId", "Atl_TedId", "Atl_GPos"}, {1, 72, 2});
    site.db().exec("update ArtDaten set Art_AtpId = 1 where Art_Id = ?", {site.keilriemen});
    site.db().exec("update ArtDaten set Art_AtpId = 2 where Art_Id = ?", {site.dichtung});
    // The value "=x" looks like a formula on purpose: the export has to write it as plain text.
    insertRow(site.db(), "ArdDaten", {"Ard_ArtId", "Ard_TedId", "Ard_TechDat"}, {site.keilriemen, 71, "=x"});
    insertRow(site.db(), "ArdDaten", {"Ard_ArtId", "Ard_TedId", "Ard_TechDat"}, {site.keilriemen, 72, "M12"});
}

// Gives the texts in the order the page stores them, which need not be their order from top to
// bottom. Pages count from 1. The tests create a PrintForms before they print and read the result
// here.
QStringList pageTexts(int page = 1)
{
    QStringList texts;
    for (const PageItem *t : PrnPrevDlg->PP1->page(page).texts())
        texts << t->text;
    return texts;
}

QStringList allTexts()
{
    QStringList texts;
    for (int p = 1; p <= PrnPrevDlg->PP1->TotalPages(); ++p)
        texts << pageTexts(p);
    return texts;
}

// The group and chapter headings of the job that stand alone: the last text of their page, or
// followed at once by a heading as large (the next group's), with none of their articles under
// them. A heading is bold text of 10 pt or more at the left margin.
QStringList headingsAlone()
{
    QStringList alone;
    // Underlined bold text does not count as a heading, nor does bold text that is indented, so a
    // line in bold within an article is not mistaken for one.
    const auto heading = [](const PageItem *t) {
        return t->font.size >= 10 && (t->font.style & PrnFontStyle::fsBold) && !(t->font.style & PrnFontStyle::fsUnderline)
               && t->x == PrnLinks;
    };
    for (int p = 1; p <= PrnPrevDlg->PP1->TotalPages(); ++p) {
        QList<const PageItem *> texts;
        // Page furniture and blank texts are left out. Otherwise a foot line below a lone heading
        // would be the last text of the page and hide the fault the search is after.
        for (const PageItem *t : PrnPrevDlg->PP1->page(p).texts())
            if (!t->furniture && !t->text.trimmed().isEmpty())
                texts << t;
        // Sorted by top edge, since the search asks what stands below a heading and the page may
        // hold its texts in another order. The stable sort keeps the stored order of texts on the
        // same line.
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem *a, const PageItem *b) { return a->rect.top() < b->rect.top(); });
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (!heading(texts[i]))
                continue;
            const bool last = i + 1 == texts.size();
            // The last test must come first, as it keeps texts[i + 1] within the list. A smaller
            // heading below a larger one is a chapter within it and is accepted: 12 pt followed by
            // 10 pt passes, 10 pt followed by 12 pt is reported.
            if (last || (heading(texts[i + 1]) && texts[i + 1]->font.size >= texts[i]->font.size))
                alone << QString("page %1: \"%2\"").arg(p).arg(texts[i]->text);
        }
    }
    return alone;
}

} // namespace

// ---- the Excel export ------------------------------------------------------------------------

class TestArticleExport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there, so both names have to change together.
    void sheetNames_data();
    void sheetNames();
    void oneSheetPerTypeWithTechnicalData();
    void allDataWithoutTypesIsTheHeaderOnly();
    void supplierChoiceLimitsTheRows();
    void dialogAppendsTheSuffix();
};

// The column "taken" holds sheet names already used in the workbook. " A B" loses its leading
// blank and becomes "A_B"; as that name is taken, it gets " (2)" at its end. Umlauts stay, while
// "ß" turns into "_".
void TestArticleExport::sheetNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("without type") << " *ohne Typ" << QStringList{} << "_ohne_Typ";
    QTest::newRow("slash") << " A/B" << QStringList{} << "A_B";
    QTest::newRow("blank after slash") << " A B" << QStringList{"A_B"} << "A_B (2)";
    QTest::newRow("sharp s") << " Fuß" << QStringList{} << "Fu_";
    QTest::newRow("letters, digits, umlauts") << " Ölfilter3Üb" << QStringList{} << "Ölfilter3Üb";
    // Excel allows 31 characters in a sheet name, so 40 are cut to 31.
    QTest::newRow("longer than 31") << " " + QString(40, u'x') << QStringList{} << QString(31, u'x');
}

void TestArticleExport::sheetNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, taken);
    QFETCH(QString, sheet);
    QCOMPARE(ArticleExport::blattName(text, taken), sheet);
}

// Takes the whole way from the type list to the saved file. Supplier choice 0 stands for all
// suppliers, which gives three entries: articles without type, "A B" and "A/B". The cells are read
// from the file and not from the writer, so the saving is covered too.
void TestArticleExport::oneSheetPerTypeWithTechnicalData()
{
    ArticleSite site;
    types(site);
    ArticleExport exporter(site.db());
    const QList<ExportTyp> typen = exporter.typen(0);
    QCOMPARE(typen.first().text, QString(" *ohne Typ"));
    QCOMPARE(typen.size(), 3);
    XlsxWriter book;
    QList<int> gelesen;
    // The callback receives the number of articles of a type after another; the list it collects
    // has to equal the counts that typen() reported, in the same order.
    exporter.fuellen(book, typen, true, 0, [&](int artikel) { gelesen << artikel; });
    QList<int> artikel;
    for (const ExportTyp &t : typen)
        artikel << t.anzahl;
    QCOMPARE(gelesen, artikel);
    QTemporaryDir dir;
    const QString file = book.save(dir.filePath("export"));
    QVERIFY(file.endsWith(".xlsx"));
    QCOMPARE(workbookSheets(file), (QStringList{"_ohne_Typ", "A_B", "A_B (2)"}));
    // "A B" sorts before "A/B" and takes the name first.
    const ReadSheet abSheet = readSheet(file, 3);
    // Together with the check of R2 below this shows that "=x" was stored as a text and not as a
    // formula.
    QVERIFY(!abSheet.formula);
    const QHash<QString, QString> &ab = abSheet.values;
    QCOMPARE(ab.value("A1"), QString("ID"));
    QCOMPARE(ab.value("N1"), QString("LIEFERANT STRASSER"));
    // Column Q stays empty as a gap between the 16 fixed columns A to P and the technical data,
    // which start at R.
    QVERIFY(!ab.contains("Q1"));
    QCOMPARE(ab.value("R1"), QString("TD Spannung [V]"));
    QCOMPARE(ab.value("S1"), QString("TD Anschluss"));
    QCOMPARE(ab.value("D2"), QString("Keilriemen"));
    QCOMPARE(ab.value("B2"), QString("Motoren"));
    QCOMPARE(ab.value("M2"), QString("Riemen AG"));
    QCOMPARE(ab.value("R2"), QString("=x"));
    QCOMPARE(ab.value("S2"), QString("M12"));
    // A type without technical-data items has the 16 columns only.
    const QHash<QString, QString> ohneTd = readSheet(file, 2).values;
    QVERIFY(ohneTd.contains("P1") && !ohneTd.contains("R1"));
}

// An empty type list is treated differently by the two layouts: the single sheet for all data
// still gets its header row, while one sheet per type means no sheet at all.
void TestArticleExport::allDataWithoutTypesIsTheHeaderOnly()
{
    ArticleSite site;
    types(site);
    XlsxWriter book;
    ArticleExport(site.db()).fuellen(book, {}, false, 0);
    QTemporaryDir dir;
    const QString file = book.save(dir.filePath("leer.xlsx"));
    QCOMPARE(workbookSheets(file), QStringList{"Alle Daten"});
    QCOMPARE(rowsOf(readSheet(file, 1).values), 1);
    XlsxWriter perType;
    ArticleExport(site.db()).fuellen(perType, {}, true, 0);
    QVERIFY(perType.sheetNames().isEmpty());
}

// Supplier choice -1 means articles without a supplier and has to go to typen() as well as to
// fuellen(). Two rows remain, the header and "Lager 6204", and the supplier cell M2 is not
// written.
void TestArticleExport::supplierChoiceLimitsTheRows()
{
    ArticleSite site;
    ArticleExport exporter(site.db());
    XlsxWriter book;
    exporter.fuellen(book, exporter.typen(-1), false, -1);
    QTemporaryDir dir;
    const QString file = book.save(dir.filePath("ohne.xlsx"));
    const QHash<QString, QString> sheet = readSheet(file, 1).values;
    QCOMPARE(rowsOf(sheet), 2);
    QCOMPARE(sheet.value("D2"), QString("Lager 6204"));
    QVERIFY(!sheet.contains("M2"));
}

// The chooser stands in for the file dialog and returns a name without suffix. The dialog is
// handed no database here, so site has to be created before it, although nothing refers to it by
// name.
void TestArticleExport::dialogAppendsTheSuffix()
{
    ArticleSite site;
    QTemporaryDir dir;
    const SaveFileChooser previous =
        setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return dir.filePath("Artikel"); });
    TArtExcelDlg dlg(0);
    QCOMPARE(dlg.SgAtp->rowCount(), 1); // every article is without type
    dlg.AlleAnwaehlen(true);
    const QString file = dlg.BtnExportClick();
    // The chooser is global and the lambda refers to the local dir, so the previous one is put
    // back before the test ends.
    setSaveFileChooser(previous);
    QCOMPARE(file, dir.filePath("Artikel.xlsx"));
    // Four rows are the header and the three articles.
    QCOMPARE(rowsOf(readSheet(file, 1).values), 4);
}

// ---- the printouts ---------------------------------------------------------------------------

class TestArticlePrints : public QObject
{
    Q_OBJECT

private slots:
    void chapterNumbers();
    void masterPrintoutFollowsTheSupplierChoice_data();
    void masterPrintoutFollowsTheSupplierChoice();
    void masterPrintoutPagesAndBlocks();
    void groupDialogChoosesCategories();
    void dataSheetSelectionAndHandOver();
    void dataSheetsGroupByCategory();
    void dataSheetHeadingsNeverStandAlone_data();
    void dataSheetHeadingsNeverStandAlone();
};

// Chapters are numbered by walking the tree: the root is "A", its children "A.1", "A.2" and so on.
// "Elektro" is not chosen but contains chosen groups, so it stays as a heading with id -1 in place
// of its 10. "Leer" has nothing chosen in it, drops out and uses up no number, which makes
// "Mechanik" A.2 and not A.3.
void TestArticlePrints::chapterNumbers()
{
    const auto k = [](const QString &text, int id, bool chosen, QList<KapitelKnoten> kinder = {}) {
        return KapitelKnoten{text, id, chosen, kinder};
    };
    // Siblings follow their text, whatever order they come in.
    const KapitelKnoten root =
        k("Artikelgruppen", -1, false,
          {k(" Mechanik ", 20, true), k(" Elektro ", 10, false, {k(" Motoren ", 12, true), k(" Kabel ", 11, true)}),
           k(" Leer ", 30, false)});
    QStringList got;
    for (const Kapitel &c : kapitelListe(root))
        got << c.nummer + "|" + c.text + "|" + QString::number(c.lkaId);
    QCOMPARE(got, (QStringList{"A|Artikelgruppen|-1", "A.1| Elektro |-1", "A.1.1| Kabel |11", "A.1.2| Motoren |12",
                               "A.2| Mechanik |20"}));
    // With nothing chosen even the root is left out, so an empty list means there is nothing to
    // print.
    QVERIFY(kapitelListe(k("Artikelgruppen", -1, false, {k(" X ", 1, false)})).isEmpty());
}

// Supplier choice 0 means all, -1 those without a supplier, and another value the id of one. The
// names follow the chapters: the two articles under "Motoren" come before the one under
// "Hydraulik".
void TestArticlePrints::masterPrintoutFollowsTheSupplierChoice_data()
{
    QTest::addColumn<int>("konId");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all") << 0 << QStringList{"Keilriemen", "Lager 6204", "Dichtung"};
    QTest::newRow("without supplier") << -1 << QStringList{"Lager 6204"};
    QTest::newRow("one supplier") << 502 << QStringList{"Dichtung"};
}

void TestArticlePrints::masterPrintoutFollowsTheSupplierChoice()
{
    QFETCH(int, konId);
    QFETCH(QStringList, names);
    ArticleSite site;
    PrintForms forms;
    KapitelBilden({"Artikelgruppen", -1, true,
                   {{" Elektro ", 10, true, {{" Motoren ", 11, true, {}}}}, {" Hydraulik ", 30, true, {}}}});
    // KapitelBilden has to run first, since this call is not told which chapters to print.
    ArtikelstammDrucken(site.db(), konId, false, false, false);
    QStringList printed;
    // Only texts at the x of the name column count, so a name that also appears elsewhere on the
    // page is not counted twice.
    for (const PageItem *t : PrnPrevDlg->PP1->page(1).texts())
        if (t->x == PrnLinks + 440 && (t->text == "Keilriemen" || t->text == "Lager 6204" || t->text == "Dichtung"))
            printed << t->text;
    QCOMPARE(printed, names);
    // Both headings are expected for every supplier choice, even where no article is left below
    // one: with -1 nothing remains under "Hydraulik", yet A.2 is printed.
    const QStringList texts = pageTexts();
    QVERIFY(texts.contains("A.1.1   Motoren "));
    QVERIFY(texts.contains("A.2   Hydraulik "));
}

void TestArticlePrints::masterPrintoutPagesAndBlocks()
{
    ArticleSite site;
    PrintForms forms;
    // Enough articles for a second page, one of a supplier deleted meanwhile.
    for (int i = 0; i < 30; ++i)
        site.artikel(QString("Filter %1").arg(i, 2, 10, QChar('0')), 12, i == 0 ? QVariant(999) : QVariant());
    site.db().exec("update ArtDaten set Art_Bemerkung = ? where Art_Id = ?",
                   {"Erste Zeile der Bemerkung, die lang genug ist, um umzubrechen, und noch weiter", site.keilriemen});
    KapitelBilden({"Artikelgruppen", -1, true, {{" Elektro ", 10, true, {{" Kabel ", 12, true, {}}, {" Motoren ", 11, true, {}}}}}});
    ArtikelstammDrucken(site.db(), 0, true, true, true);
    QVERIFY(PrnPrevDlg->PP1->TotalPages() >= 2);
    const QStringList texts = allTexts();
    // One of the thirty articles points to supplier 999, which has no record, and prints as
    // "Unbekannt". The others have no supplier at all and must not print that word.
    QCOMPARE(texts.count("Unbekannt"), 1);
    QVERIFY(texts.contains("A.1.1   Kabel  Fortsetzung"));
    QVERIFY(texts.contains("0 x bei Aggregaten"));
    QVERIFY(texts.contains("Zusatzinfo:"));
    QTemporaryDir dir;
    const QImage image = renderPageImage(PrnPrevDlg->PP1->page(1), 60);
    QVERIFY(!image.isNull());
    // The picture is kept for looking at; the test does not depend on whether it could be saved.
    image.save(QDir::temp().filePath("vexa-artikelstamm.png"));
}

// Follows the choice from the tree of the dialog to the chapter grid. LB1 holds the ids of the
// categories on view, and only these may appear in the tree. Clearing the root clears everything
// below it, so both buttons go off until a single group is chosen again.
void TestArticlePrints::groupDialogChoosesCategories()
{
    ArticleSite site;
    PrintForms forms;
    // The window shows every category but "Hydraulik".
    PrnLbDlg->LB1 = QStringList{"10", "11", "12", "20", "21", "22"};
    TPrinterArtDlg dlg(site.db());
    QTreeWidgetItem *root = dlg.TV1->topLevelItem(0);
    QCOMPARE(root->childCount(), 2);
    dlg.Waehlen(root, false);
    QVERIFY(!dlg.BtnDrucken->isEnabled() && !dlg.BtnVorschau->isEnabled());
    QTreeWidgetItem *elektro = root->child(0);
    QCOMPARE(elektro->text(0), QString(" Elektro "));
    dlg.Waehlen(elektro->child(1), true);
    QVERIFY(dlg.BtnVorschau->isEnabled());
    KapitelBilden(dlg.auswahl());
    // One chosen group gives three rows: the root A, "Elektro" as A.1 and the group as A.1.1.
    // StringGrid::cell takes the column first and then the row, unlike ListGrid::text, so cell(2,
    // 1) is the id of the second row.
    QCOMPARE(PrnLbDlg->SgSort.rowCount(), 3);
    QCOMPARE(PrnLbDlg->SgSort.cell(0, 2), QString("A.1.1"));
    QCOMPARE(PrnLbDlg->SgSort.cell(2, 1), QString("-1"));
}

// LB0 holds the id of the article that is chosen when the dialog opens. The test then filters,
// chooses more and hands the choice over to the print grid.
void TestArticlePrints::dataSheetSelectionAndHandOver()
{
    ArticleSite site;
    PrintForms forms;
    PrnLbDlg->LB0 = QStringList{QString::number(site.dichtung)};
    // The selection takes the work area less 20 pixels on every side.
    const auto area = qScopeGuard([was = std::array{MdiLinks, MdiOben, MdiRechts, MdiUnten}] {
        // The Mdi values are global and other tests read them too; the guard puts them back even
        // when a failed check leaves the test early.
        std::tie(MdiLinks, MdiOben, MdiRechts, MdiUnten) = std::tuple(was[0], was[1], was[2], was[3]);
    });
    std::tie(MdiLinks, MdiOben, MdiRechts, MdiUnten) = std::tuple(0, 60, 1280, 760);
    TArtPrnDlg dlg(site.db());
    // Worked out from the area above: left 0 + 20, top 60 + 20, width 1280 - 40 and height 760 -
    // 60 - 40.
    QCOMPARE(dlg.geometry(), QRect(20, 80, 1240, 660));
    QCOMPARE(dlg.Sg1->rowCount(), 3);
    QCOMPARE(dlg.Sg1->text(0, TArtPrnDlg::ColBezeichnung), QString("Dichtung"));
    QCOMPARE(dlg.EdAnzahl->text(), QString("1"));
    QVERIFY(dlg.BtnDrucken->isEnabled());
    dlg.Fs[1]->setText("RIEMEN");
    dlg.Filtern();
    QCOMPARE(dlg.Sg1->rowCount(), 1);
    // Choosing all touches only the rows the filter leaves. "RIEMEN" finds "Keilriemen" whatever
    // the case, and the count shows 1. "Dichtung" stays chosen while hidden, so the count rises to
    // 2 once the filter is cleared.
    dlg.AlleAnwaehlen(true);
    QCOMPARE(dlg.EdAnzahl->text(), QString("1"));
    dlg.Fs[1]->clear();
    dlg.Filtern();
    QCOMPARE(dlg.EdAnzahl->text(), QString("2"));
    QCOMPARE(dlg.Uebergeben(), 2);
    // Columns 1 to 4 hold category, article, supplier and article id. The rows are ordered by
    // category, which puts "Hydraulik" before "Motoren".
    QCOMPARE(PrnLbDlg->SgSort.row(0).mid(1, 4),
             (QStringList{"Hydraulik", "Dichtung", "Dicht GmbH", QString::number(site.dichtung)}));
    QCOMPARE(PrnLbDlg->SgSort.cell(1, 1), QString("Motoren"));
    TPrinterArtPrnDlg print(site.db());
    print.Anzahl = 3;
    print.show();
    QCOMPARE(print.windowTitle(), QString("Artikeldaten drucken (3)"));
}

// Fills the print grid by hand in the column order that Uebergeben uses. Neighbouring rows of the
// same category share one heading, and the article without category comes first without any.
void TestArticlePrints::dataSheetsGroupByCategory()
{
    ArticleSite site;
    PrintForms forms;
    const int lose = site.artikel("Lose Schraube", {}, {});
    StringGrid &sg = PrnLbDlg->SgSort;
    sg.clear();
    sg.appendRow({"", "", "Lose Schraube", "", QString::number(lose)});
    sg.appendRow({"", "Motoren", "Keilriemen", "Riemen AG", QString::number(site.keilriemen)});
    sg.appendRow({"", "Motoren", "Lager 6204", "", QString::number(site.lager)});
    ArtikeldatenDrucken(site.db(), false, false, false);
    const QStringList texts = pageTexts();
    QVERIFY(texts.contains("Artikeldaten"));
    QCOMPARE(texts.count("Motoren"), 1);
    QVERIFY(texts.indexOf("Lose Schraube") < texts.indexOf("Motoren"));
    QVERIFY(texts.contains("Riemen AG"));
    const QImage image = renderPageImage(PrnPrevDlg->PP1->page(1), 60);
    image.save(QDir::temp().filePath("vexa-artikeldaten.png"));
}

// A group's heading always has an article of the group under it, whichever blocks are chosen
// and wherever the pages break: blocks an article has nothing for take no room.
void TestArticlePrints::dataSheetHeadingsNeverStandAlone_data()
{
    QTest::addColumn<bool>("tech");
    QTest::addColumn<bool>("dok");
    QTest::addColumn<bool>("verwendung");
    QTest::newRow("all blocks") << true << true << true;
    QTest::newRow("documents only") << false << true << false;
    QTest::newRow("technical data only") << true << false << false;
    QTest::newRow("name and supplier only") << false << false << false;
}
void TestArticlePrints::dataSheetHeadingsNeverStandAlone()
{
    QFETCH(bool, tech);
    QFETCH(bool, dok);
    QFETCH(bool, verwendung);
    ArticleSite site;
    PrintForms forms;
    StringGrid &sg = PrnLbDlg->SgSort;
    sg.clear();
    // Groups of one to four articles, so that page breaks fall at every place of an article.
    const QStringList gruppen{"Elektro", "Heizung", "Kältetechnik", "Lüftung", "Sanitär", "Steuerung"};
    int n = 0;
    // Group g of a round gets (g + round) % 4 + 1 articles, so round 0 has 1, 2, 3, 4, 1 and 2.
    // The four rounds add up to 24 groups and 60 articles. The round number in the group name
    // keeps equal names of different rounds apart, so each group needs its own heading.
    for (int round = 0; round < 4; ++round)
        for (int g = 0; g < gruppen.size(); ++g)
            for (int k = 0; k <= (g + round) % 4; ++k) {
                const QString name = QString("Teil %1").arg(++n, 3, 10, QChar('0'));
                const int id = site.artikel(name, 11, {});
                sg.appendRow({"", QString("%1 %2").arg(gruppen[g]).arg(round), name, "", QString::number(id)});
            }
    ArtikeldatenDrucken(site.db(), tech, dok, verwendung);
    // Without several pages there would be no page breaks and the check below would prove nothing.
    QVERIFY(PrnPrevDlg->PP1->TotalPages() >= 3);
    const QStringList alone = headingsAlone();
    QVERIFY2(alone.isEmpty(), qPrintable(alone.join('\n')));
}

// The test classes are declared in a .cpp, so the moc output has to be included after them, or
// their Q_OBJECT code would be missing at link time.
VEXA_TEST_MAIN(TestArticleExport, TestArticlePrints)
#include "tst_artoutputs.moc"
