/*
 * Checks the list of maintenance spare parts from the reading of its data up to its windows: the
 * ordered lines under their group headings, the period and filter rules, the filter and detail
 * dialogs, and the list window with its background reading and export. Tests that need data build
 * a SparePartsSite of their own and change its database before the object under test reads it. The
 * describe() functions flatten lines and grid rows to short strings, so one expected list shows
 * order, grouping and quantities together. Window tests wait with backgroundReadsEnded() after a
 * change of mode or period, because until then the grid may hold just the first portion. Where the
 * default period matters, a FixedClock is set up before the window opens.
 */
#include "AgrDetDialog.h"
#include "ArtInfDialog.h"
#include "ArtInfFDialog.h"
#include "FixedClock.h"
#include "ListGrid.h"
#include "ModuleWindowOpener.h"
#include "ProfileFile.h"
#include "SaveDialog.h"
#include "SparePartsOverview.h"
#include "SparePartsSite.h"
#include "TestMain.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

namespace {

// A missing quantity becomes "-" and so stays distinct from a real 0; whole numbers print without
// decimals, 4.0 as "4".
QString quantity(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble());
}

// "G:TEXT" (with " [m]" when merged) for a group, "-" for the empty line, and
// "name@equipment type first/second" for an article.
QStringList describe(const QList<SparePartLine> &lines)
{
    QStringList out;
    for (const SparePartLine &l : lines) {
        if (l.kind == SparePartLine::Group)
            out << "G:" + l.text + (l.merged ? " [m]" : "");
        else if (l.kind == SparePartLine::Blank)
            out << "-";
        else
            out << QString("%1@%2 %3/%4").arg(l.bezeichnung).arg(l.agrAtpId).arg(quantity(l.first), quantity(l.second));
    }
    return out;
}

// What the overview's grid shows, one entry a row: "G:TEXT" for a group, "-" for an empty
// row and "name first/second" for an article.
QStringList describe(const ListGrid &grid)
{
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Grid rows carry no kind, so it is read from the cells. The group mark is tested first,
        // so that a heading without an article id is not taken for an empty row.
        if (grid.text(r, TArtInfDlg::ColGroup) == "+")
            out << "G:" + grid.text(r, TArtInfDlg::ColBez);
        else if (grid.value(r, TArtInfDlg::ColArtId).isNull())
            out << "-";
        else
            out << QString("%1 %2/%3").arg(grid.text(r, TArtInfDlg::ColBez), quantity(grid.value(r, TArtInfDlg::ColFirst)),
                                           quantity(grid.value(r, TArtInfDlg::ColSecond)));
    }
    return out;
}

// The period for tests that read the data directly. A use on 01.01.2026 lies one day past End and
// stays out of their lists; the window tests move the end date to bring it in.
const QDate Start(2025, 1, 1);
const QDate End(2025, 12, 31);

} // namespace

// Qt Test runs a slot named X_data first and then calls X once for each row it added. QFETCH finds
// a column by its name, so the variable in the test must match the column's name and type.
class TestSpareParts : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void groupSuffix_data();
    void groupSuffix();
    void sameTypeNameSharesGroup();
    void typesWithPlannedParts_data();
    void typesWithPlannedParts();
    void firstArticlesOfAType_data();
    void firstArticlesOfAType();
    void initialPeriod_data();
    void initialPeriod();
    void pickStart_data();
    void pickStart();
    void filterDialogKeepsUnticks();
    void filterDialogWithoutParts();
    void detailTexts_data();
    void detailTexts();
    void detailArticle();
    void windowHeaderAndModes();
    void windowOpensBeforeItsRead();
    void windowRows();
    void windowFilterFiles();
    void windowExport_data();
    void windowExport();
    void detailWindow();
};

void TestSpareParts::lines_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("hiddenAgr");
    QTest::addColumn<QStringList>("expected");
    // Each article row holds the planned and the used quantity of its own equipment type;
    // the use on the last day of the period counts although it has a time of day.
    QTest::newRow("both") << 0 << QStringList{}
                          << QStringList{"G:FILTER", "Filtermatte@703 4/-", "-", "G:PUMPENTEILE", "Dichtung@701 2/1",
                                         "Dichtung@702 3/5", "Lager@701 1/-", "Ring@702 -/7"};
    // Ring drops out because no task plans it; it appears in the other modes through its use
    // alone.
    QTest::newRow("planned") << 1 << QStringList{}
                             << QStringList{"G:FILTER", "Filtermatte@703 4/-", "-", "G:PUMPENTEILE",
                                            "Dichtung@701 2/-", "Dichtung@702 3/-", "Lager@701 1/-"};
    // Filter has no use in the period, so its heading and the empty line after it vanish along
    // with its article.
    QTest::newRow("used") << 2 << QStringList{}
                          << QStringList{"G:PUMPENTEILE", "Dichtung@701 1/-", "Dichtung@702 5/-", "Ring@702 7/-"};
    // A use on a hidden equipment type is hidden with it.
    QTest::newRow("both, Umwälzpumpe hidden")
        << 0 << QStringList{"702"}
        << QStringList{"G:FILTER", "Filtermatte@703 4/-", "-", "G:PUMPENTEILE", "Dichtung@701 2/1", "Lager@701 1/-"};
}

void TestSpareParts::lines()
{
    QFETCH(int, mode);
    QFETCH(QStringList, hiddenAgr);
    QFETCH(QStringList, expected);
    SparePartsSite site;
    SparePartsOverview data(site.db());
    SparePartsFilter filter;
    // The filter holds the ids to hide, not the ids to show: {702} removes the rows of that
    // equipment type, and an empty set hides nothing.
    filter.agrTypes = idsFromLines(hiddenAgr);
    QCOMPARE(describe(data.load(SparePartsMode(mode), data.plannedArticleTypes(), filter, Start, End)), expected);
    // Read in two portions, the first type by its articles, the list is the same.
    SparePartsPortions portions(SparePartsMode(mode), data.plannedArticleTypes(), filter, Start, End);
    QList<SparePartLine> parts = portions.first(site.db());
    parts += portions.rest(site.db());
    QCOMPARE(describe(parts), expected);
}

void TestSpareParts::groupSuffix_data()
{
    QTest::addColumn<QStringList>("hiddenArt");
    QTest::addColumn<QStringList>("hiddenAgr");
    QTest::addColumn<QString>("group");
    // With Filter (602) hidden, Pumpenteile is the one visible article type, and its heading then
    // names the visible equipment types that plan its parts, here 701 and 702.
    QTest::newRow("one type visible")
        << QStringList{"602"} << QStringList{} << "G:PUMPENTEILE  (von Kreiselpumpe, Umwälzpumpe) [m]";
    QTest::newRow("hidden equipment type left out")
        << QStringList{"602"} << QStringList{"702"} << "G:PUMPENTEILE  (von Kreiselpumpe) [m]";
    // A type id that no longer plans parts does not count when the visible types are counted.
    QTest::newRow("stale id beside the hidden type")
        << QStringList{"602", "999"} << QStringList{} << "G:PUMPENTEILE  (von Kreiselpumpe, Umwälzpumpe) [m]";
    // Id 999 hides nothing, so Filter and Pumpenteile both stay visible and the heading gets no
    // suffix. The comparison is for the whole string, so a merged heading ending in " [m]" would
    // fail too.
    QTest::newRow("stale id only, two visible") << QStringList{"999"} << QStringList{} << "G:PUMPENTEILE";
}

void TestSpareParts::groupSuffix()
{
    QFETCH(QStringList, hiddenArt);
    QFETCH(QStringList, hiddenAgr);
    QFETCH(QString, group);
    SparePartsSite site;
    SparePartsOverview data(site.db());
    const SparePartsFilter filter{idsFromLines(hiddenArt), idsFromLines(hiddenAgr)};
    // The suffix must not depend on the mode. In mode 2 nothing of Filter was used, so with only
    // the stale id hidden the list has a single group, and still no suffix is expected: visible
    // types are counted, not the groups that turn up.
    for (int mode : {0, 1, 2}) {
        const QStringList lines = describe(data.load(SparePartsMode(mode), data.plannedArticleTypes(), filter, Start, End));
        QVERIFY2(lines.contains(group), qPrintable(lines.join(" | ")));
    }
}

void TestSpareParts::sameTypeNameSharesGroup()
{
    SparePartsSite site;
    // A second article type with the name of type 601. Its article is planned by task 21, which
    // lies on equipment type 701, hence Zahnrad@701 below.
    site.type(603, "Pumpenteile", {});
    site.article(35, "Zahnrad", 603, {});
    site.planned(21, 35, 6);
    SparePartsOverview data(site.db());
    // Types come ordered by name, Filter before Pumpenteile; the two types that share a name
    // follow each other as 601, 603.
    QCOMPARE(data.plannedArticleTypes(), (QList<int>{602, 601, 603}));
    QCOMPARE(describe(data.load(SparePartsMode::Planned, data.plannedArticleTypes(), {}, Start, End)),
             (QStringList{"G:FILTER", "Filtermatte@703 4/-", "-", "G:PUMPENTEILE", "Dichtung@701 2/-",
                          "Dichtung@702 3/-", "Lager@701 1/-", "Zahnrad@701 6/-"}));

    // Read in portions: the filter's parts lie on a hidden equipment type, so the first
    // portion goes on to the first type of that name, and the second type's part joins its
    // group instead of opening one of its own.
    SparePartsFilter filter;
    filter.agrTypes = {703};
    SparePartsPortions portions(SparePartsMode::Planned, data.plannedArticleTypes(), filter, Start, End);
    QCOMPARE(describe(portions.first(site.db())),
             (QStringList{"G:PUMPENTEILE", "Dichtung@701 2/-", "Dichtung@702 3/-", "Lager@701 1/-"}));
    // The group on screen looks complete, but type 603 is still unread, so a rest must be
    // reported.
    QVERIFY(portions.hasRest());
    // The rest starts with the article itself: a repeated heading here would split the group once
    // the portions are appended to each other.
    QCOMPARE(describe(portions.rest(site.db())), QStringList{"Zahnrad@701 6/-"});
}

void TestSpareParts::typesWithPlannedParts_data()
{
    QTest::addColumn<QStringList>("articles");
    QTest::addColumn<bool>("listed");
    // The articles of a further type "Riemen" by name, "*" for one that a task plans, "-" for
    // one without a name; a type counts by any planned article, wherever it stands by name.
    QTest::newRow("first article planned") << QStringList{"*Keilriemen"} << true;
    QTest::newRow("planned after unplanned") << QStringList{"Antriebsriemen", "Flachriemen", "*Keilriemen"} << true;
    QTest::newRow("planned after one without a name") << QStringList{"-", "*Keilriemen"} << true;
    QTest::newRow("planned without a name") << QStringList{"Antriebsriemen", "*-"} << true;
    // Use alone does not bring a type into plannedArticleTypes(); at least one of its articles
    // must be planned.
    QTest::newRow("used only") << QStringList{"Antriebsriemen", "Keilriemen"} << false;
}

void TestSpareParts::typesWithPlannedParts()
{
    QFETCH(QStringList, articles);
    QFETCH(bool, listed);
    SparePartsSite site;
    site.type(604, "Riemen", {});
    // Articles that are not planned are booked as used on this order, so the test tells planned
    // from used and not merely from untouched.
    const int order = site.workOrder(11, QDateTime(QDate(2025, 6, 1), QTime(8, 0)));
    int id = 40;
    for (QString name : articles) {
        // The "*" is cut off before the name is compared with "-", so "*-" ends as a planned
        // article without a name. For {"Antriebsriemen", "*-"}, article 41 is used, and article 42
        // is planned and loses its name.
        const bool planned = name.startsWith('*');
        if (planned)
            name.remove(0, 1);
        site.article(++id, name, 604, {});
        // The name is set to null afterwards, as the article was created with the literal text
        // "-".
        if (name == "-")
            site.db().exec("update ArtDaten set Art_Bezeichnung = null where Art_Id = ?", {id});
        if (planned)
            site.planned(21, id, 1);
        else
            site.used(order, id, 1);
    }
    // Riemen sorts after Pumpenteile, so 604 can only be expected at the end.
    const QList<int> expected = listed ? QList<int>{602, 601, 604} : QList<int>{602, 601};
    QCOMPARE(SparePartsOverview(site.db()).plannedArticleTypes(), expected);
}

void TestSpareParts::firstArticlesOfAType_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("articles");
    QTest::addColumn<QStringList>("first");
    // "Filter" holds by name Aktivkohle, Beutel (used, planned nowhere) and Filtermatte twice.
    // The first portion holds the articles named before the one after the first `articles`:
    // a name shared across that border stays out with every article of that name.
    QTest::newRow("both, 1") << 0 << 1 << QStringList{"G:FILTER", "Aktivkohle@703 2/-"};
    // The used part that no task plans follows every planned part of its type.
    QTest::newRow("both, 2") << 0 << 2 << QStringList{"G:FILTER", "Aktivkohle@703 2/-"};
    // The article after the first three is the second Filtermatte. The first one shares its name
    // and stays out with it, so the portion again ends at Aktivkohle.
    QTest::newRow("both, 3") << 0 << 3 << QStringList{"G:FILTER", "Aktivkohle@703 2/-"};
    // Four articles take in the whole type, with no name left beyond the border. Beutel comes
    // second by name but last in the list, because it is used and not planned.
    QTest::newRow("both, whole type")
        << 0 << 4
        << QStringList{"G:FILTER", "Aktivkohle@703 2/-", "Filtermatte@703 4/-", "Filtermatte@701 1/-", "Beutel@702 -/3"};
    // Beutel lies within the first two names but has no planned quantity, so this mode leaves it
    // out altogether.
    QTest::newRow("planned, 2") << 1 << 2 << QStringList{"G:FILTER", "Aktivkohle@703 2/-"};
    // The first article used nothing: the type is read whole.
    QTest::newRow("used, 1") << 2 << 1 << QStringList{"G:FILTER", "Beutel@702 3/-"};
    QTest::newRow("used, 2") << 2 << 2 << QStringList{"G:FILTER", "Beutel@702 3/-"};
}

void TestSpareParts::firstArticlesOfAType()
{
    QFETCH(int, mode);
    QFETCH(int, articles);
    QFETCH(QStringList, first);
    SparePartsSite site;
    site.article(36, "Aktivkohle", 602, {});
    site.article(37, "Beutel", 602, {});
    site.article(38, "Filtermatte", 602, {});
    site.planned(23, 36, 2);
    site.planned(21, 38, 1);
    // The order belongs to equipment type 702, which is why the used part shows up as Beutel@702.
    site.used(site.workOrder(12, QDateTime(QDate(2025, 6, 1), QTime(8, 0))), 37, 3);
    SparePartsOverview data(site.db());
    const QList<int> types = data.plannedArticleTypes();
    // The list read in one go is the reference: whatever the portion size, both portions together
    // must give these lines in this order.
    const QList<SparePartLine> whole = data.load(SparePartsMode(mode), types, {}, Start, End);

    SparePartsPortions portions(SparePartsMode(mode), types, {}, Start, End, articles);
    QList<SparePartLine> lines = portions.first(site.db());
    QCOMPARE(describe(lines), first);
    // Holds even when the first portion covers all of Filter, since Pumpenteile is still to be
    // read.
    QVERIFY(portions.hasRest());
    lines += portions.rest(site.db());
    QCOMPARE(describe(lines), describe(whole));
}

void TestSpareParts::initialPeriod_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // The period is the latest calendar year that is complete by the end of today. On 10.12.2026
    // the year 2026 still runs, so 2025 is taken.
    QTest::newRow("December") << QDate(2026, 12, 10) << QDate(2025, 1, 1) << QDate(2025, 12, 31);
    // On 31.12. the current year already counts as complete. In a leap year that is day 366, so a
    // test against day 365 would miss it.
    QTest::newRow("last day of a leap year") << QDate(2024, 12, 31) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("first day") << QDate(2026, 1, 1) << QDate(2025, 1, 1) << QDate(2025, 12, 31);
}

void TestSpareParts::initialPeriod()
{
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const SparePartsPeriod p = SparePartsPeriod::initial(today);
    QCOMPARE(p.start(), start);
    QCOMPARE(p.end(), end);
}

void TestSpareParts::pickStart_data()
{
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDate>("pick");
    QTest::addColumn<QDate>("newEnd");
    // The end moves on from the old end, not from the new start: 01.01. to 31.12.2023 is 364 days,
    // and 31.12.2023 plus 364 days is 29.12.2024.
    QTest::newRow("moves by the remembered length") << QDate(2023, 12, 31) << QDate(2023, 2, 1) << QDate(2024, 12, 29);
    // Here the remembered length is 0 days, so the end would stay at 01.01.2023, before the picked
    // start; it is raised to the start instead.
    QTest::newRow("start after end sets end") << QDate(2023, 1, 1) << QDate(2023, 3, 5) << QDate(2023, 3, 5);
}

void TestSpareParts::pickStart()
{
    QFETCH(QDate, end);
    QFETCH(QDate, pick);
    QFETCH(QDate, newEnd);
    SparePartsPeriod p = SparePartsPeriod::initial(QDate(2024, 6, 1)); // 01.01.2023 - 31.12.2023
    // The end is picked before the start, so that pickStart() works with the length given by this
    // row's end.
    p.pickEnd(end);
    p.pickStart(pick);
    QCOMPARE(p.start(), pick);
    QCOMPARE(p.end(), newEnd);
    QCOMPARE(p.rememberedStart(), pick);
    // The remembered end stays the one that was picked, even where end() has moved: in the first
    // row it is still 31.12.2023 while end() is 29.12.2024.
    QCOMPARE(p.rememberedEnd(), end);
}

void TestSpareParts::filterDialogKeepsUnticks()
{
    SparePartsSite site;
    TArtInfFDlg dlg(site.db());
    // LBAgr holds the ids of unticked equipment types, both going in and coming out. It is set
    // before show(), and Lüftung (703) then appears unticked.
    dlg.LBAgr = {703};
    dlg.show();
    // Article types by name: Filter, Pumpenteile; equipment types: Kreiselpumpe,
    // Lüftung (unticked), Umwälzpumpe.
    QCOMPARE(dlg.SgArtTyp->rowCount(), 2);
    QCOMPARE(dlg.SgArtTyp->text(0, TArtInfFDlg::ColName), QString("Filter"));
    // The count is of planned uses, not of different articles: Dichtung on 701, Dichtung on 702
    // and Lager on 701 make 3. Ring is planned nowhere and does not count.
    QCOMPARE(dlg.SgArtTyp->value(1, TArtInfFDlg::ColCount).toInt(), 3);
    QCOMPARE(dlg.SgAgrTyp->rowCount(), 3);
    QVERIFY(!dlg.SgAgrTyp->isChecked(1, TArtInfFDlg::ColCheck));
    QCOMPARE(dlg.SgAgrTyp->value(0, TArtInfFDlg::ColCount).toInt(), 2);
    // The user unticks Kreiselpumpe, ticks Lüftung again, then unticks "Filter".
    dlg.SgAgrTyp->setValue(0, TArtInfFDlg::ColCheck, false);
    dlg.SgAgrTyp->setValue(1, TArtInfFDlg::ColCheck, true);
    dlg.SgArtTyp->setValue(0, TArtInfFDlg::ColCheck, false);
    // On this signal the equipment types are listed anew for the article types still ticked. The
    // ticks changed above must survive that, although rows move: Umwälzpumpe goes from row 2 to
    // row 1.
    emit dlg.SgArtTyp->checkToggled(0, TArtInfFDlg::ColCheck, false);
    QCOMPARE(dlg.SgAgrTyp->rowCount(), 2); // Lüftung plans only filters
    QCOMPARE(dlg.SgAgrTyp->text(0, TArtInfFDlg::ColName), QString("Kreiselpumpe"));
    QVERIFY(!dlg.SgAgrTyp->isChecked(0, TArtInfFDlg::ColCheck));
    QVERIFY(dlg.SgAgrTyp->isChecked(1, TArtInfFDlg::ColCheck));
    dlg.BtnUebernehmenClick();
    QCOMPARE(dlg.LBArt, (QSet<int>{602}));
    // 703 was in the set on entry but was ticked again before its row disappeared, so it must not
    // come back as hidden.
    QCOMPARE(dlg.LBAgr, (QSet<int>{701}));
}

void TestSpareParts::filterDialogWithoutParts()
{
    SparePartsSite site;
    // Without these rows no task plans a part, so neither grid has a type to list.
    site.db().exec("delete from WerDaten");
    TArtInfFDlg dlg(site.db());
    dlg.show();
    for (ListGrid *grid : {dlg.SgArtTyp, dlg.SgAgrTyp}) {
        // An empty grid keeps one row with a null id. Accepting must pass over it, or the hidden
        // sets would gain an entry that belongs to no type.
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(grid->value(0, TArtInfFDlg::ColId).isNull());
    }
    dlg.BtnUebernehmenClick();
    QVERIFY(dlg.LBArt.isEmpty() && dlg.LBAgr.isEmpty());
}

void TestSpareParts::detailTexts_data()
{
    QTest::addColumn<QVariant>("stk");
    QTest::addColumn<QVariant>("preis");
    QTest::addColumn<QString>("lieferung");
    QTest::newRow("pack and price") << QVariant(10) << QVariant(45.5)
                                    << "10 Stk pro Verpakungseinheit (VE) zum Preis von 45,50 € pro VE";
    QTest::newRow("no price") << QVariant(10) << QVariant() << "10 Stk pro Verpakungseinheit (VE)";
    // The price is per pack, so without a pack size it has nothing to refer to and the whole text
    // stays empty.
    QTest::newRow("no pack size") << QVariant() << QVariant(45.5) << "";
}

void TestSpareParts::detailTexts()
{
    QFETCH(QVariant, stk);
    QFETCH(QVariant, preis);
    QFETCH(QString, lieferung);
    QCOMPARE(SparePartDetail::lieferungText(stk, "Stk", preis), lieferung);
}

void TestSpareParts::detailArticle()
{
    SparePartsSite site;
    SparePartDetail detail(site.db());
    const SparePartArticle a = detail.article(31);
    QVERIFY(a.found);
    QCOMPARE(a.typ, QString("Pumpenteile"));
    QVERIFY(a.lieferant.startsWith("Dicht GmbH"));
    // An unknown id is reported through found, and the caller has to check it before using the
    // other fields.
    QVERIFY(!detail.article(4711).found);
    QCOMPARE(detail.taskRows(31, {}).size(), 2);
    // The set again names hidden equipment types: of the two tasks that plan article 31, the one
    // on type 702 drops out and Pumpe A's with quantity 2 remains.
    const QList<SparePartTaskRow> rows = detail.taskRows(31, {702});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].agrBezeichnung, QString("Pumpe A"));
    QCOMPARE(rows[0].watBezeichnung, QString("Wartung A"));
    QCOMPARE(rows[0].anzahl, 2.0);
    QCOMPARE(SparePartDetail::caption(12.5, "Stk", false),
             QString("Wartungsersatzteile 12,5 Stk (Detailliste Aggregatewartungen)"));
    QCOMPARE(SparePartDetail::caption(12.5, "Stk", true),
             QString("Wartungsersatzteile 12,5 Stk (Detailliste Aggregatewartungen; FILTER-Aktiv)"));
}

void TestSpareParts::windowHeaderAndModes()
{
    SparePartsSite site;
    // The window takes its first period from the clock, so the clock must be fixed before it
    // opens; 10.12.2026 gives the year 2025.
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    auto w = openModuleWindow<TArtInfDlg>(37);
    QCOMPARE(w->windowTitle(), QString("Wartungsersatzteile"));
    QCOMPARE(w->PStart->date(), QDate(2025, 1, 1));
    QCOMPARE(w->PEnde->date(), QDate(2025, 12, 31));
    // The header has two rows: "Anzahl Artikel" stands above "Wartung" and "Erledigt". With a
    // single quantity column the title moves down to the second row and ColSecond is hidden.
    QCOMPARE(w->Sg1->headerText(0, TArtInfDlg::ColFirst), QString("Anzahl Artikel"));
    QCOMPARE(w->Sg1->headerText(1, TArtInfDlg::ColFirst), QString("Wartung"));
    QCOMPARE(w->Sg1->headerText(1, TArtInfDlg::ColSecond), QString("Erledigt"));
    QCOMPARE(w->Sg1->headerText(0, TArtInfDlg::ColBez), QString(" Artikelbezeichnung"));
    w->CB0->setCurrentIndex(1);
    // setCurrentIndex() opens no popup that could close, so the handler for the chosen mode is
    // called directly.
    w->CB0CloseUp();
    QVERIFY(backgroundReadsEnded());
    QVERIFY(!w->PStart->isEnabled() && !w->PEnde->isEnabled());
    QCOMPARE(w->Sg1->headerText(1, TArtInfDlg::ColFirst), QString("Anzahl Artikel"));
    QVERIFY(w->Sg1->isColumnHidden(TArtInfDlg::ColSecond));
    w->CB0->setCurrentIndex(2);
    w->CB0CloseUp();
    QVERIFY(backgroundReadsEnded());
    QVERIFY(w->PStart->isEnabled());
    // Row 0 is the group heading, so the articles start at row 1.
    QCOMPARE(w->Sg1->text(1, TArtInfDlg::ColBez), QString("Dichtung"));
    QCOMPARE(w->Sg1->value(1, TArtInfDlg::ColFirst).toDouble(), 1.0);
    // A later end takes in the use of 01.01.2026.
    w->PEnde->setDate(QDate(2026, 1, 1));
    QVERIFY(backgroundReadsEnded());
    // Setting the date is enough to start a new read. Lager now has a use of 9 and takes row 3,
    // between the two Dichtung rows and Ring.
    QCOMPARE(w->Sg1->text(3, TArtInfDlg::ColBez), QString("Lager"));
    QCOMPARE(w->Sg1->value(3, TArtInfDlg::ColFirst).toDouble(), 9.0);
}

// The window shows the first article type's parts before the other types are read; the
// list it shows then is the one it showed when it read them all itself, and so is the list
// of a period picked later.
void TestSpareParts::windowOpensBeforeItsRead()
{
    SparePartsSite site;
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    // Unlike openModuleWindow(), this returns while the rest of the list is still being read, so
    // the state in between can be checked.
    auto w = openModuleWindowWhileReading<TArtInfDlg>(37);
    QCOMPARE(BackgroundReads::pending(), 1);
    QCOMPARE(describe(*w->Sg1), (QStringList{"G:FILTER", "Filtermatte 4/-"}));
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(describe(*w->Sg1), (QStringList{"G:FILTER", "Filtermatte 4/-", "-", "G:PUMPENTEILE", "Dichtung 2/1",
                                             "Dichtung 3/5", "Lager 1/-", "Ring -/7"}));
    w->PEnde->setDate(QDate(2026, 1, 1));
    // A new period starts over: the grid falls back to the first portion until the new rest
    // arrives, and no row of the old period may stay behind.
    QCOMPARE(BackgroundReads::pending(), 1);
    QCOMPARE(describe(*w->Sg1), (QStringList{"G:FILTER", "Filtermatte 4/-"}));
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(describe(*w->Sg1), (QStringList{"G:FILTER", "Filtermatte 4/-", "-", "G:PUMPENTEILE", "Dichtung 2/1",
                                             "Dichtung 3/5", "Lager 1/9", "Ring -/7"}));
}

void TestSpareParts::windowRows()
{
    SparePartsSite site;
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    auto w = openModuleWindow<TArtInfDlg>(37);
    const int ring = w->Sg1->findRow(TArtInfDlg::ColBez, "Ring");
    const int dichtung = w->Sg1->findRow(TArtInfDlg::ColBez, "Dichtung");
    // Row 0 is a heading, so an article can only stand further down; the check also rejects a
    // negative row number.
    QVERIFY(ring > 0 && dichtung > 0);
    QVERIFY(w->offersArticle(ring));
    // Ring is used but planned by no task, so a detail list of tasks would have nothing to show;
    // its article can still be opened.
    QVERIFY(!w->offersDetail(ring));
    QVERIFY(w->offersDetail(dichtung));
    const int group = w->Sg1->findRow(TArtInfDlg::ColGroup, "+");
    QVERIFY(!w->offersArticle(group));

    site.db().exec("delete from WerDaten");
    // The list joins planned and used parts, so both tables must be emptied before no line is
    // left.
    site.db().exec("delete from ErsDaten");
    auto empty = openModuleWindow<TArtInfDlg>(37);
    // An empty list still has one blank row below its two header rows, and no article may be
    // offered on it.
    QCOMPARE(empty->Sg1->rowCount(), 1);
    QCOMPARE(empty->Sg1->headerRowCount(), 2);
    QVERIFY(!empty->offersArticle(0));
}

void TestSpareParts::windowFilterFiles()
{
    SparePartsSite site;
    ProfileFile("ArtInfArtFil.Ini").write({"602"});
    // A line that is not an id must be skipped without spoiling the valid one: 702 still takes
    // effect, so the heading below names Kreiselpumpe alone.
    ProfileFile("ArtInfAgrFil.Ini").write({"702", "kaputt"});
    // The files are written before this because the window takes up its filter on opening. No
    // clock is fixed: planned parts keep Pumpenteile in row 0 whatever period today's date gives.
    auto w = openModuleWindow<TArtInfDlg>(37);
    QVERIFY(w->BtnFilter->isChecked());
    QCOMPARE(w->windowTitle(), QString("Wartungsersatzteile (Filter aktiv)"));
    QCOMPARE(w->Sg1->text(0, TArtInfDlg::ColBez), QString("PUMPENTEILE  (von Kreiselpumpe)"));
    // A click on the indicator only shows the stored state again.
    w->BtnFilter->click();
    QVERIFY(w->BtnFilter->isChecked());
}

void TestSpareParts::windowExport_data()
{
    QTest::addColumn<bool>("whileReading");
    QTest::newRow("list read") << false;
    // An export chosen before the list has arrived waits for it.
    QTest::newRow("list still being read") << true;
}

void TestSpareParts::windowExport()
{
    QFETCH(bool, whileReading);
    SparePartsSite site;
    QTemporaryDir dir;
    const QString chosen = dir.filePath("teile");
    // The chooser answers in place of a file dialog. It refers to the local variable chosen, so it
    // must not stay installed beyond this test.
    setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return chosen; });
    auto w = whileReading ? openModuleWindowWhileReading<TArtInfDlg>(37) : openModuleWindow<TArtInfDlg>(37);
    QCOMPARE(BackgroundReads::pending(), whileReading ? 1 : 0);
    w->BtnExportClick();
    QCOMPARE(BackgroundReads::pending(), 0);
    setSaveFileChooser({});
    // The chosen name has no extension; the export adds ".XLSX" itself.
    QVERIFY(QFile::exists(chosen + ".XLSX"));
    QCOMPARE(workbookSheets(chosen + ".XLSX"), QStringList{"Wartungsersatzteile"});
    // The quantities are numbers in the sheet, not texts.
    const QString sheet = xlsxPart(chosen + ".XLSX", "xl/worksheets/sheet1.xml");
    // In a worksheet, text cells carry a t attribute such as t="s", while a cell without one holds
    // a number. The lookahead therefore rejects F4 if a t= appears anywhere in its tag; 4 is
    // Filtermatte's planned quantity.
    QVERIFY(sheet.contains(QRegularExpression("<c r=\"F4\"(?![^>]*t=)[^>]*><v>4</v>")));
}

void TestSpareParts::detailWindow()
{
    SparePartsSite site;
    site.db().exec("update ArtDaten set Art_StkEinheit = 10, Art_Preis = 45.5, Art_Bemerkung = 'weich' where Art_Id = 31");
    TAgrDetDlg dlg(site.db());
    // LadeDaten() works from these fields, so they have to be set before it is called. Filter
    // shows in the caption, and LBAgr leaves out the task on type 702.
    dlg.ArtId = 31;
    dlg.Anzahl = 12.5;
    dlg.Filter = true;
    dlg.LBAgr = {702};
    dlg.LadeDaten();
    QCOMPARE(dlg.windowTitle(), QString("Wartungsersatzteile 12,5 Stk (Detailliste Aggregatewartungen; FILTER-Aktiv)"));
    QCOMPARE(dlg.EdLieferung->text(), QString("10 Stk pro Verpakungseinheit (VE) zum Preis von 45,50 € pro VE"));
    QCOMPARE(dlg.Sg1->rowCount(), 1);
    QCOMPARE(dlg.Sg1->text(0, 2), QString("MSR-11"));
    const QList<QVariantList> rows = dlg.exportRows();
    // Title, empty row, six rows of article fields (2 to 7), empty row, column headings and the
    // one task row make 11.
    QCOMPARE(rows.size(), 11);
    QCOMPARE(rows[0].value(0).toString(), QString("Wartungsersatzteile zum Artikel"));
    QVERIFY(rows[1].isEmpty() && rows[8].isEmpty());
    QCOMPARE(rows[2].value(0).toString(), QString("Aggregate/Artikeltyp:"));
    QCOMPARE(rows[7].value(1).toString(), dlg.EdLieferung->text());
    QCOMPARE(rows[9].value(0).toString(), QString("Aggregatebezeichnung"));
    QCOMPARE(rows[10].value(4).toDouble(), 2.0);

    // The same dialog is loaded again with an unknown id: the texts and tasks of article 31 must
    // be cleared, leaving one blank row in the grid.
    dlg.ArtId = 4711;
    dlg.LadeDaten();
    QVERIFY(dlg.EdBez->text().isEmpty() && dlg.EdLieferung->text().isEmpty());
    QCOMPARE(dlg.Sg1->rowCount(), 1);
    QVERIFY(dlg.Sg1->text(0, 0).isEmpty());
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here as
// well; without it the meta-object code is undefined at link time.
VEXA_TEST_MAIN(TestSpareParts)
#include "tst_spareparts.moc"
