/*
 * Prints work orders as lists and checklists, reads the finished pages back from pp(), and checks
 * texts, positions, sums and page breaks on them; it also drives the dialogs that edit and try out
 * checklist templates. Most tests begin with a Site, which opens a test database and points the
 * program's global variables at it. Orders are then inserted, their ids put into the shared
 * PrnLbDlg lists and, where needed, a template file written, and after that the print function
 * runs. Because these globals and lists outlive a test, Site and the designer tests' init() and
 * cleanup() set them up and put much of it back.
 */
#include "ChecklisteVorlageDrucken.h"
#include "PageChecks.h"
#include "DBVexaProf.h"
#include "MessageRecorder.h"
#include "PrintForms.h"
#include "PrnStandard.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TextFile.h"
#include "VarGlobal.h"
#include "FixedClock.h"
#include "MessageCatalog.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "PrinterTstDialog.h"
#include "VarVexaProf.h"
#include "WalDrucken.h"
#include "WalRepDialog.h"
#include "WprDatDialog.h"
#include "WprVorlage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The references printed on a page ("W-..." and "S-..."), top to bottom.
QStringList references(const Page &page)
{
    QStringList refs;
    // Nothing is sorted here: the result follows the order in which the page hands out its texts.
    // The size check drops a bare "W-" or "S-" that has no number behind it.
    for (const PageItem *item : page.texts())
        if ((item->text.startsWith("W-") || item->text.startsWith("S-")) && item->text.size() > 2)
            refs << item->text;
    return refs;
}

// The text right of `label` on the label's line (the first text item to its right whose top
// lies within 10 units), "" when there is none.
QString besides(const Page &page, const QString &label)
{
    const PageItem *l = page.findText(label);
    if (!l)
        return "<none>";
    // Of the texts on the line, the one with the smallest left edge wins, whatever the order on
    // the page. With texts starting at 300 and 500 to the right of a label at 100, the one at 300
    // is returned.
    const PageItem *best = nullptr;
    for (const PageItem *item : page.texts())
        if (item != l && std::abs(item->rect.top() - l->rect.top()) <= 10 && item->rect.left() > l->rect.left()
            && (!best || item->rect.left() < best->rect.left()))
            best = item;
    return best ? best->text : QString();
}

// Pairs of texts of the page that lie over each other ("a / b"). The dotted base lines of
// fields are left out: a field's text stands over its dots by design.
QStringList overlappingTexts(const Page &page)
{
    QList<const PageItem *> texts;
    for (const PageItem *t : page.texts())
        if (!t->text.startsWith(QLatin1String("..")) && !t->text.trimmed().isEmpty())
            texts << t;
    // A clipped text counts only with the part that shows. One that is cut off at its column's
    // edge therefore does not overlap the next column, even if its full rectangle reaches into it.
    const auto drawn = [](const PageItem *t) { return t->clipped ? t->rect & t->clip : t->rect; };
    QStringList pairs;
    // Starting j behind i compares each pair once and never a text with itself.
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j)
            if (drawn(texts[i]).intersects(drawn(texts[j])))
                pairs << texts[i]->text + " / " + texts[j]->text;
    return pairs;
}

// A database with a small site, the print forms, German formats and a data root.
class Site
{
public:
    // The unit, the equipment and the task are inserted in this order because each later row
    // stores the id of the one before it: Agr_ZEinheit takes the unit, Wat_AgrId the equipment.
    Site() : dm(std::make_unique<TDM1>(testDb.settings()))
    {
        // DM1 only points to the module; dm owns it. It is set before the first insert and reset
        // in the destructor, so it does not outlive the object.
        DM1 = dm.get();
        // The locale must be saved before the next line replaces it. The German one gives the
        // decimal commas and day-first dates the tests compare with, such as "37,50" and
        // "10.12.2026".
        m_locale = FmtSettings;
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        // Every print parameter asked for gets the same empty answer, so the printed pages do not
        // depend on parameters set up elsewhere.
        setPrintParameterSource([](int) { return QString(); });
        PfadDB = folder.path();
        // Template files live in this subfolder of PfadDB; vorlage() writes into it directly.
        QDir(folder.path()).mkdir("Vorlagen");
        MsrAusBaum = false;
        stunden = insertRow(db(), "ZeiDaten", {"ZEi_Bezeichnung"}, {"h"});
        pumpe = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_ZEinheit"},
                          {-1, "Pumpe 3", "P-3", stunden});
        aufgabe = insertRow(db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_IntvTyp", "Wat_IntvStd"},
                            {pumpe, "Filter wechseln", 1, 500});
    }
    // This body runs before the members are destroyed, so the globals let go of the data module
    // and the folder while both still exist.
    ~Site()
    {
        setPrintParameterSource({});
        FmtSettings = m_locale;
        PfadDB.clear();
        DM1 = nullptr;
    }
    // A copy would run the destructor a second time and reset the globals while the first Site is
    // still in use.
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    Db &db() { return dm->db(); }

    // Inserts an order and returns its id. Columns and values are matched by position, so both
    // lists must have the same length. The reference and the description are added in any case, so
    // callers must not name those two columns themselves.
    int order(const QString &referenz, QStringList columns = {}, QVariantList values = {})
    {
        columns << "Wal_Referenz" << "Wal_Bezeichnung";
        values << referenz << "Auftrag " + referenz;
        // Defaults are filled in only for columns the caller did not name. Passing Wal_WatId with
        // a null QVariant therefore keeps the order without a task, whereas leaving the column out
        // links it to the site's task.
        for (const auto &[column, value] : {std::pair<QString, QVariant>{"Wal_Status", 1}, {"Wal_AgrId", pumpe},
                                            {"Wal_Herkunft", 1}, {"Wal_WatId", aufgabe}})
            if (!columns.contains(column, Qt::CaseInsensitive)) {
                columns << column;
                values << value;
            }
        return insertRow(db(), "WalDaten", columns, values);
    }
    // SgSort and LB1 as the print dialog leaves them: one row per order with its group.
    void list(const QList<int> &ids, const QStringList &gruppen = {})
    {
        // PrnLbDlg is shared by all tests, so rows of an earlier one would be printed too if they
        // were not cleared here.
        PrnLbDlg->SgSort.clear();
        PrnLbDlg->LB1.clear();
        for (int i = 0; i < ids.size(); ++i) {
            // value(i) gives an empty string past the end of the list, so the groups may be left
            // out. The id has to stand in column 1 here and at the same position in LB1.
            PrnLbDlg->SgSort.appendRow({"", QString::number(ids[i]), gruppen.value(i), gruppen.value(i), "", "", ""});
            PrnLbDlg->LB1 << QString::number(ids[i]);
        }
    }
    void vorlage(const QString &name, const QStringList &lines)
    {
        // QVERIFY leaves only this helper when it fails: the test is marked as failed, but its
        // remaining lines still run.
        QVERIFY(TextFile::writeWindows1252(QDir(folder.path()).filePath("Vorlagen/" + name), lines));
    }

    // Members are built in this order and destroyed in reverse. testDb has to come before dm,
    // which is constructed from its settings and must be gone before the database is.
    TestDatabase testDb;
    QTemporaryDir folder;
    std::unique_ptr<TDM1> dm;
    PrintForms forms;
    // Ids of the rows inserted by the constructor; pumpe and aufgabe are the defaults that order()
    // links to.
    int stunden = 0;
    int pumpe = 0;
    int aufgabe = 0;

private:
    QLocale m_locale;
};

// A template with the given fields in columns 1.., each 30 mm, 2 mm apart; `sort` marks the
// column (from 1) that orders the list.
WprVorlage layout(const QList<int> &felder, int sort = 0, int schrift = 1)
{
    // The column order in `felder` is kept, and columns beyond it stay as WprVorlage creates them.
    // `sort` counts from 1, so its default 0 matches no column; layout({FeldReferenz,
    // FeldAggregat}, 2) marks spalten[1]. `felder` must not hold more entries than the template
    // has columns.
    WprVorlage v;
    v.spaltenabstand = 2;
    v.schriftgroesse = schrift;
    for (int i = 0; i < felder.size(); ++i)
        v.spalten[i] = {felder[i], i + 1 == sort, 30};
    return v;
}

} // namespace

// ---- the one-line list, the checklist and the preparation list -------------------------------

class TestWorkOrderLists : public QObject
{
    Q_OBJECT

private slots:
    void listPrints25OrdersAPageWithRunningSums();
    void groupedListStartsAPagePerGroup();
    void referencePrefixAndMissingOrders();
    void checklistMarksDoneOrdersAndNumbersInstructions();
    void checklistBreaksLongInstructionListsUnderARepeatedHeader();
    // Qt Test calls the slot ending in _data first and then runs the test of the same name once
    // for each row it added.
    void checklistDateColumnsHoldTheirWidestDate_data();
    void checklistDateColumnsHoldTheirWidestDate();
    void preparationListMovesSparePartsToANewPage();
};

void TestWorkOrderLists::listPrints25OrdersAPageWithRunningSums()
{
    Site site;
    QList<int> ids;
    // The number is padded to four digits, giving "2026-0001" to "2026-0030", so the order of the
    // texts is also the order of the numbers.
    for (int i = 1; i <= 30; ++i)
        ids << site.order(QString("2026-%1").arg(i, 4, 10, QChar('0')), {"Wal_PlanStd", "Wal_FbIntStd"}, {1.5, 1.0});
    site.list(ids);
    WartungslisteDrucken(site.db(), "\"alle Mitarbeiter\"", "", false, false, "offen", "");
    QCOMPARE(pp().TotalPages(), 2);
    QCOMPARE(references(pp().page(1)).size(), 25);
    QCOMPARE(references(pp().page(2)).size(), 5);
    QCOMPARE(references(pp().page(1)).first(), "W-2026-0001");
    // The sum runs on across pages. Page 1 shows its 25 orders, 25 x 1.5 = 37.5 hours, and page 2
    // shows all 30, 45 hours, not just the 7.5 of its own five. The 1.0 hours in Wal_FbIntStd do
    // not enter either figure.
    QCOMPARE(besides(pp().page(1), "Zwischensumme:"), "37,50");
    QCOMPARE(besides(pp().page(2), "Summen:"), "45,00");
    QVERIFY(!pp().page(2).findText("Zwischensumme:"));
    QVERIFY(pp().page(1).findText("Wartungs.- und Störungsliste von \"alle Mitarbeiter\" :"));
    QCOMPARE(besides(pp().page(1), "Anzeige:"), "offen");
}

void TestWorkOrderLists::groupedListStartsAPagePerGroup()
{
    Site site;
    const int a = site.order("2026-0001", {"Wal_PlanStd"}, {2.0});
    const int b = site.order("2026-0002", {"Wal_PlanStd"}, {3.0});
    const int c = site.order("2026-0003", {"Wal_PlanStd"}, {4.0});
    // The groups come from this list and not from the orders, which have no staff member set here.
    site.list({a, b, c}, {"Huber", "Huber", "Meier"});
    WartungslisteDrucken(site.db(), "\"alle Mitarbeiter\"", "", true, false, "", "");
    // Three orders would fit on one page; the second page comes only from the change from Huber to
    // Meier. The heading then names the group in place of the text passed to the print function.
    QCOMPARE(pp().TotalPages(), 2);
    QVERIFY(pp().page(1).findText("Wartungs.- und Störungsliste von Huber :"));
    QVERIFY(pp().page(2).findText("Wartungs.- und Störungsliste von Meier :"));
    // Sums start again with each group: 2 + 3 = 5 for Huber, then 4 for Meier, not 9.
    QCOMPARE(besides(pp().page(1), "Summen:"), "5,00");
    QCOMPARE(besides(pp().page(2), "Summen:"), "4,00");
    // Grouped by staff member, the staff column is left out.
    QVERIFY(!pp().page(1).findText("Mitarbeiter:"));
}

void TestWorkOrderLists::referencePrefixAndMissingOrders()
{
    Site site;
    const int mitAufgabe = site.order("2026-0001");
    // The null task replaces the default of order(). That is what turns the prefix from "W-" into
    // "S-" below.
    const int ohne = site.order("2026-0002", {"Wal_WatId"}, {QVariant()});
    // No order has the id 999999. Such an entry, for instance an order deleted since the list was
    // filled, is passed over and the orders after it are still printed.
    site.list({mitAufgabe, 999999, ohne});
    WartungslisteDrucken(site.db(), "\"x\"", "Meine Liste", false, false, "", "");
    QCOMPARE(references(pp().page(1)), QStringList({"W-2026-0001", "S-2026-0002"}));
    QVERIFY(pp().page(1).findText("Meine Liste"));
    ChecklisteDrucken(site.db(), "\"x\"", "", false, false, "", "", 1);
    QCOMPARE(references(pp().page(1)), QStringList({"W-2026-0001", "S-2026-0002"}));
}

void TestWorkOrderLists::checklistMarksDoneOrdersAndNumbersInstructions()
{
    Site site;
    // Status 4 is the one that gets the "X"; the second order keeps the default status 1 and gets
    // none, hence the count of one below.
    const int erledigt = site.order("2026-0001", {"Wal_Status", "Wal_SollDatum"}, {4, QDateTime(QDate(2026, 3, 2), QTime())});
    const int offen = site.order("2026-0002", {"Wal_PlanStd"}, {2.0});
    insertRow(site.db(), "WlaDaten", {"Wla_WalId", "Wla_Nummer", "Wla_Bezeichnung"}, {offen, 5, "Ventil prüfen"});
    // The text is 12 x 26 = 312 characters long, too much for one line of the instruction column.
    insertRow(site.db(), "WlaDaten", {"Wla_WalId", "Wla_Nummer", "Wla_Bezeichnung"},
              {offen, QVariant(), QString("Lager schmieren und dabei ").repeated(12)});
    site.list({erledigt, offen});
    ChecklisteDrucken(site.db(), "\"Huber\"", "", false, false, "", "", 1);
    const Page &page = pp().page(1);
    QVERIFY(page.findText("Wartungscheckliste (mit Anweisungen) von \"Huber\" :"));
    const PageItem *x = page.findText("X");
    QVERIFY(x);
    QCOMPARE(x->x, PrnRechts - 63);
    QCOMPARE(allTexts(page).count("X"), 1);
    // An instruction without a number comes first and is numbered by its place; its text
    // wraps onto several lines, numbered only on the first.
    QCOMPARE(allTexts(page).count("1. "), 1);
    // A stored number is printed as it is: this instruction comes second, yet it stays "5. ".
    QCOMPARE(allTexts(page).count("5. "), 1);
    // Lines are counted by their common left edge in the instruction column. "Ventil prüfen" needs
    // one of them, so a minimum of three leaves at least two for the long text.
    int zeilen = 0;
    for (const PageItem *item : page.texts())
        if (item->x == PrnRechts - 1112 && !item->clipped)
            ++zeilen;
    QVERIFY(zeilen >= 3);
    // Only the second order has planned hours, so an order without them adds nothing to the sum.
    QCOMPARE(besides(page, "Summe:"), "2,00");
}

void TestWorkOrderLists::checklistBreaksLongInstructionListsUnderARepeatedHeader()
{
    Site site;
    const int walId = site.order("2026-0001");
    for (int k = 1; k <= 60; ++k)
        insertRow(site.db(), "WlaDaten", {"Wla_WalId", "Wla_Nummer", "Wla_Bezeichnung"}, {walId, k, QString("Schritt %1").arg(k)});
    site.list({walId});
    // With 0 as the last argument the heading reads "Wartungs.- und Entstörungscheckliste"; the
    // test before this one passes 1 and gets "Wartungscheckliste".
    ChecklisteDrucken(site.db(), "\"x\"", "", false, false, "", "", 0);
    QVERIFY(pp().TotalPages() >= 2);
    QVERIFY(pp().page(1).findText("Zwischensumme:"));
    QVERIFY(pp().page(2).findText("Wartungs.- und Entstörungscheckliste (mit Anweisungen) von \"x\" :"));
    // Number 60 on the last page shows that the end of the list is not lost at a page break.
    QVERIFY(pp().page(pp().TotalPages()).findText("60. "));
    for (const Page &page : pp().pages())
        for (const PageItem *item : page.texts())
            if (item->text.startsWith("Schritt"))
                QVERIFY(item->rect.top() < PrnUnten - 400);
}

void TestWorkOrderLists::checklistDateColumnsHoldTheirWidestDate_data()
{
    QTest::addColumn<QTime>("zeit");
    QTest::addColumn<bool>("wieBisher");
    // An invalid QTime makes QDateTime fall back to midnight, and a date at midnight is printed
    // without its time.
    QTest::newRow("plain dates keep their places") << QTime() << true;
    QTest::newRow("dates with their time") << QTime(14, 8) << false;
}

// Each date column is as wide as its widest date: dates with their time stand clear of the
// priority, of each other and of the equipment, under their headings.
void TestWorkOrderLists::checklistDateColumnsHoldTheirWidestDate()
{
    QFETCH(QTime, zeit);
    QFETCH(bool, wieBisher);
    Site site;
    const int sofort = insertRow(site.db(), "WprDaten", {"Wpr_Bezeichnung"}, {"Sofort"});
    // The site's own equipment gets a longer name, because its text stands directly to the right
    // of the execution date and is the first thing a wide date could run into.
    site.db().exec("update AgrDaten set Agr_Bezeichnung = ? where Agr_Id = ?", {"Ventilatoren Rückkühler", site.pumpe});
    const int erste = site.order("2026-0001", {"Wal_WprId", "Wal_SollDatum", "Wal_IstDatum"},
                                 {sofort, QDateTime(QDate(2026, 12, 10), zeit), QDateTime(QDate(2026, 8, 3), zeit)});
    const int zweite = site.order("2026-0002", {"Wal_WprId"}, {sofort});
    site.list({erste, zweite});
    ChecklisteDrucken(site.db(), "\"x\"", "", false, false, "", "", 1);
    const Page &page = pp().page(1);
    // Comparing with an empty list instead of only testing for emptiness makes a failure show the
    // texts that overlap.
    QCOMPARE(overlappingTexts(page), QStringList());
    const QString soll = zeit.isValid() ? "10.12.2026 14:08" : "10.12.2026";
    const QString ist = zeit.isValid() ? "03.08.2026 14:08" : "03.08.2026";
    // The lines below use the found items without a further check, so both dates have to be
    // present first.
    QVERIFY(page.findText(soll) && page.findText(ist));
    QCOMPARE(page.findText(soll)->x, page.findText("Fällig am")->x);
    QCOMPARE(page.findText(ist)->x, page.findText("Ausführung")->x);
    const PageItem *aggregat = page.findText("Ventilatoren Rückkühler");
    QVERIFY(aggregat);
    QCOMPARE(aggregat->x, page.findText("Aggregat")->x);
    QVERIFY(page.findText(ist)->rect.right() < aggregat->rect.left());
    // With plain dates the columns must also keep their fixed places. With times only their
    // relation to the headings and neighbours is checked, as the widths then follow the text.
    if (wieBisher) {
        QCOMPARE(page.findText("Fällig am")->x, PrnLinks + 340);
        QCOMPARE(page.findText("Ausführung")->x, PrnLinks + 500);
        QCOMPARE(aggregat->x, PrnLinks + 590);
    }
}

void TestWorkOrderLists::preparationListMovesSparePartsToANewPage()
{
    Site site;
    // This list is not fed through site.list(): RuestlisteDrucken() takes no arguments and gets
    // its orders from SgDat and its spare parts from Sg.
    StringGrid &wal = PrnLbDlg->SgDat;
    StringGrid &teile = PrnLbDlg->Sg;
    wal.clear();
    teile.clear();
    // The first row of the grid holds the headings and is not a line of data; the last check of
    // this test makes sure that its "Beschreibung" is not printed.
    wal.appendRow({"", "Prio", "Ausführung", "Beschreibung", "Aggregat", "MSR", "Mitarbeiter", "Referenz", "Id"});
    teile.appendRow({"Anzahl", "Einheit", "Lager", "Ort", "Artikel", "Nr", "Best", "Lieferant"});
    // 42 orders leave too little room under them for the spare parts, so that block has to move to
    // page 2 together with its heading.
    for (int i = 1; i <= 42; ++i)
        wal.appendRow({"WT", "1", "02.03.2026", QString("Wartung %1").arg(i), "Pumpe", "P-3", "Huber", QString("2026-%1").arg(i), "1"});
    teile.appendRow({"2", "Stk", "JA", "Regal 1", "Dichtung", "D-12", "B-7", "Muster AG"});
    RuestlisteDrucken();
    QCOMPARE(pp().TotalPages(), 2);
    QVERIFY(pp().page(1).findText("Wartungsrüstliste:"));
    QVERIFY(!pp().page(1).findText("Ersatzteile"));
    const PageItem *kopf = pp().page(2).findText("Ersatzteile");
    QVERIFY(kopf);
    QCOMPARE(kopf->rect.top(), 400);
    QVERIFY(pp().page(2).findText("Dichtung"));
    QVERIFY(pp().page(2).findText("Muster AG"));
    QVERIFY(!allTexts(pp().page(1)).contains("Beschreibung"));
}

// ---- checklist templates ---------------------------------------------------------------------

class TestChecklistTemplates : public QObject
{
    Q_OBJECT

private slots:
    void fileHas39LinesAndReadsBack();
    void damagedValueNamesItsLineAndPrintsNothing_data();
    void damagedValueNamesItsLineAndPrintsNothing();
    void fileNameMatchesWithoutRegardToCase();
    void emptyColumnsAreDroppedExceptTheFirst();
    void columnsKeepToThePaper();
    void sortOrder_data();
    void sortOrder();
    void fontSizeIndexGivesTextAndHeadingSize_data();
    void fontSizeIndexGivesTextAndHeadingSize();
    void groupedTemplateListSumsPerGroup();
    void subtotalWithoutPlannedHoursColumnIsOnlyARule();
};

void TestChecklistTemplates::fileHas39LinesAndReadsBack()
{
    Site site;
    // The empty column in the middle checks that a gap between used columns is saved and read back
    // as well.
    WprVorlage v = layout({FeldReferenz, FeldKeins, FeldZeitvorgabe}, 3, 4);
    v.spaltenabstand = 2.5;
    v.titel = "Rundgang Süd";
    QVERIFY(VorlageSpeichern("Rund.WPR", v));
    const auto lines = TextFile::readLines(vorlagenPfad("Rund.WPR"), {});
    QVERIFY(lines);
    // Three lines describe the whole template and three more each of its columns, so 39 lines make
    // 3 + 12 x 3. Column 3 starts at index 3 + 2 x 3 = 9, which is where the mid() below begins.
    QCOMPARE(lines->size(), 39);
    QCOMPARE(lines->at(0), "[SPALTENABSTAND]=2,5");
    QCOMPARE(lines->at(1), "[SCHRIFTGROESSE]=4");
    QCOMPARE(lines->at(2), "[TITEL]=Rundgang Süd");
    // Fields are stored by number: FeldZeitvorgabe is written as 9. Renumbering the fields would
    // make saved templates show different columns.
    QCOMPARE(lines->mid(9, 3), QStringList({"[ANZEIGE3]=9", "[SORTIEREN3]=JA", "[LAENGE3]=30"}));
    const auto back = VorlageLaden("Rund.WPR");
    QVERIFY(back);
    // Comparing the written lines covers whatever the file holds, without needing a comparison
    // operator on the template.
    QCOMPARE(back->zeilen(), v.zeilen());
    // sortFeld() returns the field of the sorting column, not the position of that column.
    QCOMPARE(back->sortFeld(), int(FeldZeitvorgabe));
}

void TestChecklistTemplates::damagedValueNamesItsLineAndPrintsNothing_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    QTest::newRow("spacing") << QStringList{"[SPALTENABSTAND]=zwei"} << 1;
    QTest::newRow("font size") << QStringList{"[SPALTENABSTAND]=2", "[TITEL]=x", "[SCHRIFTGROESSE]=12"} << 3;
    QTest::newRow("field") << QStringList{"[ANZEIGE1]=1", "[ANZEIGE2]=A"} << 2;
    // The width ends in the letter O, not in a zero, so it is not a number.
    QTest::newRow("width") << QStringList{"[ANZEIGE1]=1", "[SORTIEREN1]=JA", "[LAENGE1]=3O"} << 3;
}

void TestChecklistTemplates::damagedValueNamesItsLineAndPrintsNothing()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    Site site;
    site.vorlage("Kaputt.WPR", lines);
    const int id = site.order("2026-0001");
    site.list({id});
    MessageRecorder messages;
    // Pages of an earlier test would still be there and spoil the check for zero pages at the end.
    pp().Clear();
    QVERIFY(!ChecklisteVorlageDrucken(site.db(), "Kaputt.WPR", "\"x\"", false, false, "", "", 1));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.texts().first().contains(QString("Zeile %1:").arg(line)), qPrintable(messages.texts().first()));
    QVERIFY(messages.texts().first().contains("Kaputt.WPR"));
    QCOMPARE(pp().TotalPages(), 0);
}

void TestChecklistTemplates::fileNameMatchesWithoutRegardToCase()
{
    Site site;
    // The name is written in lower case and looked up in upper case. On a file system that tells
    // the two apart this works only if the folder is searched for a match.
    site.vorlage("rundgang.wpr", layout({FeldReferenz}).zeilen());
    QCOMPARE(vorlagenDateien(), QStringList{"rundgang.wpr"});
    const auto v = VorlageLaden("RUNDGANG.WPR");
    QVERIFY(v);
    QCOMPARE(v->spalten[0].feld, int(FeldReferenz));
}

void TestChecklistTemplates::emptyColumnsAreDroppedExceptTheFirst()
{
    Site site;
    // Columns 1, 3 and 5 used, 2 and 4 empty: three adjacent columns, 2 mm apart.
    WprVorlage v = layout({FeldAggregat, FeldKeins, FeldMsr, FeldKeins, FeldWartung});
    site.vorlage("Drei.WPR", v.zeilen());
    site.list({site.order("2026-0001")});
    QVERIFY(ChecklisteVorlageDrucken(site.db(), "Drei.WPR", "\"x\"", false, false, "", "", 1));
    const Page &page = pp().page(1);
    // The expected heading has to be spelled exactly as it is printed. Positions are in tenths of
    // a millimetre: a width of 30 mm is 300 units and a gap of 2 mm is 20, so the columns start at
    // 0, 320 and 640 from the left margin.
    QCOMPARE(page.findText("Aggergat")->x, PrnLinks);
    QCOMPARE(page.findText("MSR-Nummer")->x, PrnLinks + 300 + 20);
    QCOMPARE(page.findText("Wartung/Anweisung")->x, PrnLinks + 2 * (300 + 20));

    // A first column without a field keeps its width before the next one.
    WprVorlage leer = layout({FeldKeins, FeldAggregat});
    site.vorlage("Leer.WPR", leer.zeilen());
    QVERIFY(ChecklisteVorlageDrucken(site.db(), "Leer.WPR", "\"x\"", false, false, "", "", 1));
    QCOMPARE(pp().page(1).findText("Aggergat")->x, PrnLinks + 300 + 20);
}

// The designer lets a template's widths add up to more than the paper: a column that does
// not fit whole is left out with those after it, and a first column wider than the paper is
// narrowed to it.
void TestChecklistTemplates::columnsKeepToThePaper()
{
    Site site;
    site.list({site.order("2026-0001")});
    WprVorlage breit = layout({FeldAggregat, FeldMsr, FeldWartung});
    // This also widens the columns that have no field. They are still dropped, so only the three
    // used ones take up room.
    for (WprSpalte &s : breit.spalten)
        s.laenge = 120;
    site.vorlage("Breit.WPR", breit.zeilen());
    QVERIFY(ChecklisteVorlageDrucken(site.db(), "Breit.WPR", "\"x\"", false, false, "", "", 1));
    // Checks the assumption behind the numbers first: two columns of 1200 units with one gap,
    // 2420, fit between the margins, but three with two gaps, 3640, do not. If the paper size
    // changed, this line would fail rather than the ones below.
    QVERIFY(PrnLinks + 2 * 1200 + 20 <= PrnRechts && PrnLinks + 3 * 1200 + 40 > PrnRechts);
    QCOMPARE(pp().page(1).findText("Aggergat")->x, PrnLinks);
    QCOMPARE(pp().page(1).findText("MSR-Nummer")->x, PrnLinks + 1200 + 20);
    QVERIFY(!pp().page(1).findText("Wartung/Anweisung"));

    WprVorlage eine = layout({FeldAggregat});
    eine.spalten[0].laenge = 400;
    site.vorlage("Eine.WPR", eine.zeilen());
    QVERIFY(ChecklisteVorlageDrucken(site.db(), "Eine.WPR", "\"x\"", false, false, "", "", 1));
    // The dotted base line starts at the column's left edge and is drawn along it, so its visible
    // end shows how wide the column really is.
    const PageItem *linie = nullptr;
    for (const PageItem *t : pp().page(1).texts())
        if (t->text.startsWith("....") && t->rect.left() == PrnLinks)
            linie = t;
    QVERIFY(linie);
    // At 4000 units the column is wider than the paper, so the line must be cut off, and its
    // visible part has to end on the last unit inside the right margin.
    QVERIFY(linie->clipped);
    QCOMPARE((linie->rect & linie->clip).right(), PrnRechts - 1);
    QCOMPARE(textsOffPage(pp()), QStringList());
}

void TestChecklistTemplates::sortOrder_data()
{
    QTest::addColumn<int>("sortFeld");
    QTest::addColumn<bool>("sortiert");
    QTest::addColumn<QStringList>("expected");
    // Orders: 0001 firm "Zeta", counter 5, interval 30 days; 0002 "Alpha", 9, 10 days;
    // 0003 "Mitte", 1, 10 days and 100 h. Staff: 0001 and 0003 Huber, 0002 Adler.
    QTest::newRow("no sort column: reference") << 0 << false << QStringList{"W-2026-0001", "W-2026-0002", "W-2026-0003"};
    QTest::newRow("external firm") << int(FeldFirma) << false << QStringList{"W-2026-0002", "W-2026-0003", "W-2026-0001"};
    QTest::newRow("counter") << int(FeldZaehler) << false << QStringList{"W-2026-0003", "W-2026-0001", "W-2026-0002"};
    QTest::newRow("interval, grouped by staff")
        << int(FeldIntervall) << true << QStringList{"W-2026-0002", "W-2026-0003", "W-2026-0001"};
    // A check box has no value to sort by, so the order falls back to the reference.
    QTest::newRow("check box: reference") << int(FeldCheckbox) << false
                                          << QStringList{"W-2026-0001", "W-2026-0002", "W-2026-0003"};
    // When grouped, the staff name comes before the reference: Adler with 0002 first, then Huber
    // with 0001 and 0003.
    QTest::newRow("check box, grouped: staff, then reference")
        << int(FeldCheckbox) << true << QStringList{"W-2026-0002", "W-2026-0001", "W-2026-0003"};
    QTest::newRow("staff column, grouped") << int(FeldBearbeiter) << true
                                           << QStringList{"W-2026-0002", "W-2026-0001", "W-2026-0003"};
}

void TestChecklistTemplates::sortOrder()
{
    QFETCH(int, sortFeld);
    QFETCH(bool, sortiert);
    QFETCH(QStringList, expected);
    Site site;
    const int huber = insertRow(site.db(), "MabDaten", {"Mab_Name"}, {"Huber"});
    const int adler = insertRow(site.db(), "MabDaten", {"Mab_Name"}, {"Adler"});
    auto firma = [&](const QString &name) { return insertRow(site.db(), "KonDaten", {"Kon_Firma"}, {name}); };
    // Each order gets equipment of its own, so that each has a separate counter value to sort by.
    auto pumpe = [&](double zaehler) {
        const int agr = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {-1, "Pumpe"});
        insertRow(site.db(), "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler"}, {agr, zaehler});
        return agr;
    };
    auto aufgabe = [&](int agr, int tage, QVariant std) {
        return insertRow(site.db(), "WatDaten", {"Wat_AgrId", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_IntvStd"}, {agr, 3, tage, std});
    };
    const int p1 = pumpe(5), p2 = pumpe(9), p3 = pumpe(1);
    // The orders are inserted and listed as 0003, 0001, 0002. That is not the order of their
    // references, so a list printed unsorted would fail the cases that expect it by reference.
    const int o3 = site.order("2026-0003", {"Wal_KonId", "Wal_AgrId", "Wal_WatId", "Wal_MabId"},
                              {firma("Mitte"), p3, aufgabe(p3, 10, 100), huber});
    const int o1 = site.order("2026-0001", {"Wal_KonId", "Wal_AgrId", "Wal_WatId", "Wal_MabId"},
                              {firma("Zeta"), p1, aufgabe(p1, 30, QVariant()), huber});
    // The lower-case "alpha" must still come before "Mitte". A comparison by character code would
    // put it last, since capital letters have the smaller codes.
    const int o2 = site.order("2026-0002", {"Wal_KonId", "Wal_AgrId", "Wal_WatId", "Wal_MabId"},
                              {firma("alpha"), p2, aufgabe(p2, 10, 50), adler});
    site.list({o3, o1, o2});
    // Without a sort field the second column shows the equipment and nothing is marked; otherwise
    // the second column holds the field under test and is the one that sorts.
    WprVorlage v = layout({FeldReferenz, sortFeld == 0 ? FeldAggregat : sortFeld}, sortFeld == 0 ? 0 : 2);
    site.vorlage("Sort.WPR", v.zeilen());
    QVERIFY(ChecklisteVorlageDrucken(site.db(), "Sort.WPR", "\"x\"", sortiert, false, "", "", 1));
    // References are gathered from all pages, because a grouped list spreads its orders over
    // several.
    QStringList printed;
    for (const Page &page : pp().pages())
        printed << references(page);
    QCOMPARE(printed, expected);
}

void TestChecklistTemplates::fontSizeIndexGivesTextAndHeadingSize_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("heading");
    // Both rows fit the same rule: the text is index + 6 and the heading one size larger, so 0
    // gives 6 and 7 and 11 gives 17 and 18.
    QTest::newRow("0") << 0 << 6 << 7;
    QTest::newRow("11") << 11 << 17 << 18;
}

void TestChecklistTemplates::fontSizeIndexGivesTextAndHeadingSize()
{
    QFETCH(int, index);
    QFETCH(int, text);
    QFETCH(int, heading);
    Site site;
    site.vorlage("Gross.WPR", layout({FeldReferenz}, 0, index).zeilen());
    site.list({site.order("2026-0001")});
    QVERIFY(ChecklisteVorlageDrucken(site.db(), "Gross.WPR", "\"x\"", false, false, "", "", 1));
    QCOMPARE(pp().page(1).findText("Referenz")->font.size, heading);
    QCOMPARE(pp().page(1).findText("W-2026-0001")->font.size, text);
}

void TestChecklistTemplates::groupedTemplateListSumsPerGroup()
{
    Site site;
    const int huber = insertRow(site.db(), "MabDaten", {"Mab_Name"}, {"Huber"});
    const int meier = insertRow(site.db(), "MabDaten", {"Mab_Name"}, {"Meier"});
    const int a = site.order("2026-0001", {"Wal_MabId", "Wal_PlanStd"}, {meier, 4.0});
    const int b = site.order("2026-0002", {"Wal_MabId", "Wal_PlanStd"}, {huber, 1.0});
    const int c = site.order("2026-0003", {"Wal_MabId", "Wal_PlanStd"}, {huber, 2.0});
    // No groups are passed here. The template list takes them from the staff member of each order
    // and sorts them, so Huber is printed first although Meier's order is the first in the list.
    site.list({a, b, c});
    site.vorlage("Std.WPR", layout({FeldReferenz, FeldZeitvorgabe}).zeilen());
    QVERIFY(ChecklisteVorlageDrucken(site.db(), "Std.WPR", "\"alle\"", true, false, "offen", "", 1));
    QCOMPARE(pp().TotalPages(), 2);
    QVERIFY(pp().page(1).findText("Wartungs.- und Entstörungscheckliste (mit Anweisungen) von Huber :"));
    // Huber's page closes with 1 + 2 = 3 hours as a subtotal. Meier's sum starts again from zero
    // and ends at 4, not at 7.
    QCOMPARE(besides(pp().page(1), "Zwischensumme:"), "3,00 Std.");
    QVERIFY(pp().page(2).findText("Wartungs.- und Entstörungscheckliste (mit Anweisungen) von Meier :"));
    QCOMPARE(besides(pp().page(2), "Summe:"), "4,00 Std.");
}

void TestChecklistTemplates::subtotalWithoutPlannedHoursColumnIsOnlyARule()
{
    Site site;
    site.list({site.order("2026-0001", {"Wal_PlanStd"}, {3.0})});
    site.vorlage("Ohne.WPR", layout({FeldReferenz, FeldAggregat}).zeilen());
    QVERIFY(ChecklisteVorlageDrucken(site.db(), "Ohne.WPR", "\"x\"", false, false, "", "", 1));
    QVERIFY(!pp().page(1).findText("Summe:"));
    // Searching by the beginning also finds the sum when its unit follows, as in "3,00 Std.".
    QVERIFY(!pp().page(1).findTextStarting("3,00"));
}

// ---- the template designer -------------------------------------------------------------------

class TestTemplateDesigner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sortColumnRules_data();
    void sortColumnRules();
    void remainingWidthMayGoNegative();
    void templateNameRules_data();
    void templateNameRules();
    void previewRedrawsOnATimerNotWhileTyping();
    void columnWithoutWidthGets20mm();
    void leavingAChangedTemplateAsksAndSaves();
    void newTemplateStartsEmptyOrKeepsTheLayout_data();
    void newTemplateStartsEmptyOrKeepsTheLayout();
    void testDialogListsOpenAndPlannedOrdersAndChangesNone();

private:
    ModuleTable m_menTab;
};

// Qt Test runs init() before each test function and data row and cleanup() after it, even if a
// check failed. The whole table is saved, so what a test changes in it does not reach the next
// one. Entry 34 is the module under which the designer window is opened.
void TestTemplateDesigner::init()
{
    m_menTab = MenTab;
    MenTab[34].MenRo = MenTab[34].MenRw = true;
    AutoSichern = false;
}

void TestTemplateDesigner::cleanup()
{
    MenTab = m_menTab;
}

void TestTemplateDesigner::sortColumnRules_data()
{
    QTest::addColumn<QList<int>>("felder");
    QTest::addColumn<int>("sortiertVorher"); // column (0-based) already sorting, -1 none
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<int>("spalte");
    QTest::addColumn<int>("sortiertNachher");
    // A 0 in the list is a column without a field. A newly chosen field takes over the sorting
    // only while no other column has it, as the next row shows.
    QTest::newRow("field chosen, no sort column yet") << QList<int>{0, 0, FeldAggregat} << -1 << "feld" << 2 << 2;
    QTest::newRow("field chosen, sort column kept") << QList<int>{FeldReferenz, 0, FeldAggregat} << 0 << "feld" << 2 << 0;
    QTest::newRow("sort box of a column with a field") << QList<int>{FeldReferenz, FeldAggregat} << 0 << "sort" << 1 << 1;
    // Clicking the box of an empty column does not leave the old choice in place: column 0 was
    // sorting before, and afterwards none is.
    QTest::newRow("sort box of a column without a field") << QList<int>{FeldReferenz, 0} << 0 << "sort" << 1 << -1;
}

void TestTemplateDesigner::sortColumnRules()
{
    QFETCH(QList<int>, felder);
    QFETCH(int, sortiertVorher);
    QFETCH(QString, aktion);
    QFETCH(int, spalte);
    QFETCH(int, sortiertNachher);
    // The test data counts columns from 0 with -1 for none, layout() from 1 with 0 for none, hence
    // the + 1.
    WprVorlage v = layout(felder, sortiertVorher + 1);
    if (aktion == "feld")
        v.feldGewaehlt(spalte);
    else
        v.sortierenGeklickt(spalte);
    int sortiert = -1;
    for (int n = 0; n < WprSpalten; ++n)
        if (v.spalten[n].sortieren) {
            // Fails at a second marked column, so the loop also proves that at most one column
            // sorts.
            QCOMPARE(sortiert, -1);
            sortiert = n;
        }
    QCOMPARE(sortiert, sortiertNachher);
}

void TestTemplateDesigner::remainingWidthMayGoNegative()
{
    WprVorlage v = layout({FeldReferenz, FeldKeins, FeldAggregat});
    // A used column takes its width plus one gap, 30 + 2 = 32, and the last one is no exception.
    // The empty column in the middle costs nothing, so 277 - 64 = 213 remains.
    QCOMPARE(v.restBreite(277.0), 277.0 - 2 * 32);
    // With all twelve columns in use 12 x 32 = 384 is needed, which leaves 277 - 384 = -107. The
    // result is not cut off at zero.
    for (WprSpalte &s : v.spalten)
        s = {FeldAggregat, false, 30};
    QVERIFY(v.restBreite(277.0) < 0);
}

void TestTemplateDesigner::templateNameRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << "" << "" << false;
    QTest::newRow("taken") << "Rund" << "Rund" << false;
    QTest::newRow("taken in other case") << "rUND" << "rUND" << false;
    QTest::newRow("free") << "Neu_1" << "Neu_1" << true;
    // The hyphen, the dot and the space are refused one by one as they are typed, while the
    // letters around them are kept.
    QTest::newRow("other characters are not taken") << "a-b.c d" << "abcd" << true;
}

void TestTemplateDesigner::templateNameRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    TWprDatDlg dialog;
    // The existing names carry their extension and the typed one does not, so the comparison has
    // to allow for that as well as for upper and lower case.
    dialog.LB0 = QStringList{"RUND.WPR"};
    QTest::keyClicks(dialog.EdName, typed);
    QCOMPARE(dialog.EdName->text(), shown);
    QCOMPARE(dialog.BtnUebernehmen->isEnabled(), enabled);
    // Calls the handler directly, because a click on a disabled button would do nothing. The
    // handler itself must refuse the name and leave Filbez empty.
    dialog.BtnUebernehmenClick();
    QCOMPARE(dialog.Filbez, enabled ? shown + ".WPR" : QString());
}

void TestTemplateDesigner::previewRedrawsOnATimerNotWhileTyping()
{
    Site site;
    // The template has to be on disk before the window opens, since the window selects it on
    // opening.
    site.vorlage("Rund.WPR", layout({FeldReferenz, FeldZeitvorgabe}).zeilen());
    auto window = openModuleWindow<TWalRepDlg>(34);
    QCOMPARE(window->AktVorlage, "Rund.WPR");
    QCOMPARE(window->CB[1]->currentIndex(), int(FeldZeitvorgabe));
    QVERIFY(window->BtnDrucken->isEnabled());
    // Draws at once instead of waiting for the timer, so that there is a page to compare with
    // before the typing starts.
    window->ZeichneVorschau();
    QVERIFY(window->vorschau().page(1).findText("Referenz"));

    QTest::keyClicks(window->LTitel, "Rundgang");
    // Typing only restarts the timer; the page still shows the title before it.
    QVERIFY(window->Timer1->isActive());
    QCOMPARE(window->Timer1->interval(), 1000);
    QVERIFY(!window->vorschau().page(1).findText("Rundgang"));
    // This waits with the event loop running, which lets the timer fire; 3000 ms leave plenty of
    // room for its 1000 ms interval.
    QTRY_VERIFY_WITH_TIMEOUT(window->vorschau().page(1).findText("Rundgang"), 3000);
    // Redrawing the preview does not save the template, so it still counts as changed.
    QVERIFY(window->VorlageGeaendert());
}

void TestTemplateDesigner::columnWithoutWidthGets20mm()
{
    Site site;
    site.vorlage("Rund.WPR", layout({FeldReferenz}).zeilen());
    auto window = openModuleWindow<TWalRepDlg>(34);
    window->CB[2]->setCurrentIndex(FeldAggregat);
    // Changing the index from code does not send the signal that a user's choice would, so the
    // handler is called by hand.
    window->feldGewaehlt(2);
    // Column 0 has a field too but was not sorting, so the newly chosen column takes the sort
    // mark.
    QVERIFY(window->B[0]->isChecked() == false && window->B[2]->isChecked());
    window->ZeichneVorschau();
    QCOMPARE(window->Bs[2]->value(), 20.0);
    const double max = FmtSettings.toDouble(window->LPBreite->text());
    // The existing column takes 30 + 2 mm and the new one 20 + 2 mm, so 54 mm are missing from the
    // paper width. Both labels are read back with the locale they were written in.
    QCOMPARE(FmtSettings.toDouble(window->LVBreite->text()), max - (30 + 2) - (20 + 2));
    QVERIFY(window->vorschau().page(1).findText("Aggergat"));

    // Without any field, the test with real data is not offered.
    for (QComboBox *box : window->CB)
        box->setCurrentIndex(0);
    window->ZeichneVorschau();
    QVERIFY(!window->BtnDrucken->isEnabled());
    QVERIFY(!window->MnuReportvorschau->isEnabled());
}

void TestTemplateDesigner::leavingAChangedTemplateAsksAndSaves()
{
    Site site;
    site.vorlage("A.WPR", layout({FeldReferenz}).zeilen());
    site.vorlage("B.WPR", layout({FeldAggregat}).zeilen());
    MessageRecorder messages;
    auto window = openModuleWindow<TWalRepDlg>(34);
    QCOMPARE(window->AktVorlage, "A.WPR");
    // An unchanged template is left without a question.
    window->CBVorlage->setCurrentIndex(1);
    // As the index was set from code, the signal for a user's choice is sent by hand; the window
    // loads the other template in response.
    emit window->CBVorlage->activated(1);
    QCOMPARE(window->AktVorlage, "B.WPR");
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(window->CB[0]->currentIndex(), int(FeldAggregat));

    QTest::keyClicks(window->LTitel, "Neu");
    // The answer has to be ready before close(), because the question appears while that call is
    // running.
    messages.answerWith(MsgButton::Yes);
    window->close();
    QCOMPARE(messages.texts(), QStringList{MessAlgText(10)});
    // Reads the file again, so the test sees what was saved and not what the window still holds.
    const auto b = VorlageLaden("B.WPR");
    QVERIFY(b);
    QCOMPARE(b->titel, "Neu");
}

void TestTemplateDesigner::newTemplateStartsEmptyOrKeepsTheLayout_data()
{
    QTest::addColumn<bool>("uebernehmen");
    QTest::newRow("No: empty") << false;
    QTest::newRow("Yes: the layout shown before") << true;
}

void TestTemplateDesigner::newTemplateStartsEmptyOrKeepsTheLayout()
{
    QFETCH(bool, uebernehmen);
    Site site;
    site.vorlage("Rund.WPR", layout({FeldReferenz, FeldAggregat}).zeilen());
    MessageRecorder messages;
    // Set in advance, since the question whether to keep the layout comes up inside
    // BtnNeuerReportClick().
    messages.answerWith(uebernehmen ? MsgButton::Yes : MsgButton::No);
    auto window = openModuleWindow<TWalRepDlg>(34);
    // The name dialog opens in the middle of the work area, below the main window's menu.
    const QList<int> arbeitsflaeche{MdiLinks, MdiOben, MdiRechts, MdiUnten};
    MdiLinks = 0;
    MdiOben = 120;
    MdiRechts = 1200;
    MdiUnten = 900;
    // Has to be arranged before BtnNeuerReportClick(), which does not return until the name dialog
    // is closed; the function runs while the dialog is open. It first tries "rund", which is taken
    // by "Rund.WPR" despite the different case.
    answerDialog<TWprDatDlg>([](TWprDatDlg &dialog) {
        QVERIFY2(dialog.y() > MdiOben, qPrintable(QString::number(dialog.y())));
        QTest::keyClicks(dialog.EdName, "rund");
        QVERIFY(!dialog.BtnUebernehmen->isEnabled());
        dialog.EdName->clear();
        QTest::keyClicks(dialog.EdName, "Sued");
        dialog.BtnUebernehmen->click();
    });
    window->BtnNeuerReportClick();
    MdiLinks = arbeitsflaeche[0];
    MdiOben = arbeitsflaeche[1];
    MdiRechts = arbeitsflaeche[2];
    MdiUnten = arbeitsflaeche[3];
    QCOMPARE(messages.texts(), QStringList{MessAlgText(88)});
    QCOMPARE(window->AktVorlage, "Sued.WPR");
    QCOMPARE(window->CBVorlage->currentText(), "Sued.WPR");
    const auto neu = VorlageLaden("Sued.WPR");
    QVERIFY(neu);
    // The second column tells the two answers apart: it holds the equipment if the layout was kept
    // and no field if the template starts empty. The 2 mm gap below is expected either way.
    QCOMPARE(neu->spalten[1].feld, uebernehmen ? int(FeldAggregat) : int(FeldKeins));
    QCOMPARE(window->LAbstand->value(), 2.0);
    QCOMPARE(vorlagenDateien(), QStringList({"Rund.WPR", "Sued.WPR"}));
}

void TestTemplateDesigner::testDialogListsOpenAndPlannedOrdersAndChangesNone()
{
    Site site;
    const int huber = insertRow(site.db(), "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Huber", 1});
    insertRow(site.db(), "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Ohne", 0});
    // Of the four orders only 0001 and 0002 are to be counted: 0003 is left out for its status 4
    // and 0004 for its Wal_Herkunft of 12.
    const int a = site.order("2026-0001", {"Wal_Status", "Wal_MabId"}, {2, huber});
    site.order("2026-0002");
    site.order("2026-0003", {"Wal_Status"}, {4});
    site.order("2026-0004", {"Wal_Herkunft"}, {12});
    site.vorlage("Rund.WPR", layout({FeldReferenz, FeldBearbeiter}).zeilen());
    TPrinterTstDlg dialog(site.db());
    dialog.Vorlage = "Rund.WPR";
    // The dialog has to be shown for the visibility check below to mean something: in a hidden
    // dialog isVisible() is false for every button.
    dialog.show();
    // The employee "Ohne" has Mab_StdErfass 0 and is not offered. That leaves Huber at index 1
    // and, before him, the entry under which both orders are counted.
    QCOMPARE(dialog.CB0->count(), 2);
    QCOMPARE(dialog.CBVorlage->currentText(), "Rund.WPR");
    QCOMPARE(dialog.AnzWal, 2);
    QVERIFY(!dialog.BtnDrucken->isVisible());
    dialog.CB0->setCurrentIndex(1);
    QCOMPARE(dialog.AnzWal, 1);
    QVERIFY(!dialog.CB10->isEnabled());
    // Set up before the click, because the preview is modal and the click returns only after it
    // has been closed.
    answerDialog<TPrnPrevDlg>([](TPrnPrevDlg &preview) {
        QCOMPARE(references(pp().page(1)), QStringList{"W-2026-0001"});
        QVERIFY(pp().page(1).findText("Huber"));
        preview.SB1Click();
    });
    dialog.BtnVorschau->click();
    // The order started with status 2 and must still have it, so printing a preview from this
    // dialog leaves the order as it was.
    QCOMPARE(site.db().value("select Wal_Status from WalDaten where Wal_Id = ?", {a}).toInt(), 2);
}

VEXA_TEST_MAIN(TestWorkOrderLists, TestChecklistTemplates, TestTemplateDesigner)

#include "tst_walprints.moc"
