/*
 * Checks the printed data sheets, the dialogs that choose what to print and the life-record report
 * by running the real code against a small database and reading texts and positions back from the
 * drawn pages. Tests that need data build a Site, insert further rows, then print into the shared
 * pp() and look at its pages, or show a dialog and read its fields. pp(), the grid PrnLbDlg->SgDat
 * and the globals set by PrintSite are shared state, so tests that fill the grid clear it first
 * and one Site lives at a time. Pure functions such as pfadGekuerzt and zaehlwertStatistik are
 * tested with value tables and no database.
 */
#include "AggregatdatenDrucken.h"
#include "AgrPrnSpezDialog.h"
#include "AgrRepLebDialog.h"
#include "FixedClock.h"
#include "LebenslaufReport.h"
#include "LebenslaufreportDrucken.h"
#include "ListGrid.h"
#include "ListFit.h"
#include "MessArtText.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "PrinterAgrDialog.h"
#include "PrintSite.h"
#include "PrnLbDialog.h"
#include "RepTemplate.h"
#include "SaveDialog.h"
#include "TextFile.h"
#include "DBVexaProf.h"
#include "DatenblattRegeln.h"
#include "DmKonDb.h"
#include "PageStore.h"
#include "PageChecks.h"
#include "PrintForms.h"
#include "PrintFonts.h"
#include "PrnStandard.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The top of the text `text` on the page; -1 when it is not there.
int topOf(const Page &page, const QString &text)
{
    const PageItem *item = page.findText(text);
    return item ? item->rect.top() : -1;
}

// The texts right of `label` on its row (same top), left to right, without form-field dots.
QStringList rowOf(const Page &page, const QString &label)
{
    // The marker "<no row>" tells a missing label from a label with nothing beside it, which gives
    // an empty list. Tests that compare with QStringList() therefore also prove that the label was
    // printed.
    const PageItem *l = page.findText(label);
    if (!l)
        return {"<no row>"};
    // A text belongs to the row only when its top equals the label's exactly; one drawn a single
    // unit lower is not collected.
    QList<const PageItem *> items;
    for (const PageItem *item : page.texts())
        if (item != l && item->rect.top() == l->rect.top() && item->rect.left() > l->rect.left() && !item->clipped
            && !item->text.isEmpty())
            items << item;
    // Sorting by left edge makes the result independent of the order in which the page was drawn,
    // so first() is the value nearest to the label.
    std::sort(items.begin(), items.end(), [](auto *a, auto *b) { return a->rect.left() < b->rect.left(); });
    QStringList texts;
    for (const PageItem *item : items)
        texts << item->text;
    return texts;
}

// A small site: a plant with a hall and two items, look-up rows, a supplier, a rate.
class Site : public PrintSite
{
public:
    // The base class has already inserted the plant and the hall, so `halle` is valid here. The
    // type and the unit go in before the pump because its row stores their ids.
    Site()
    {
        typ = insertRow(db(), "AtpDaten", {"Atp_Bezeichnung", "Atp_Ebene"}, {"Kreiselpumpe", 0});
        stunden = insertRow(db(), "ZeiDaten", {"ZEi_Bezeichnung"}, {"h"});
        lieferant = insertRow(db(), "KonDaten", {"Kon_Firma", "Kon_Ort"}, {"Hydro AG", "Bern"});
        pumpe = insertRow(db(), "AgrDaten",
                          {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_MaschNr", "Agr_AtpId", "Agr_ZEinheit"},
                          {halle, "Pumpe 3", "P-3", "M-77", typ, stunden});
        // The valve has no type, number or unit, which makes it the item with empty fields; the
        // apostrophe in its name has to come through insert and printout unchanged.
        ventil = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {halle, "Ventil O'Neill"});
    }

    // Clearing first makes page numbers start at 1 for every call, so a test can print several
    // times on one Site and read page(1) each time.
    void print(const QList<int> &ids, const AgrDruckOptionen &o)
    {
        pp().setDirectPrint(false);
        pp().Clear();
        AggregatdatenDrucken(db(), ids, o);
    }
    // Adds a work order for the pump, with 1.5 internal hours. `herkunft` is the kind (1 and 10
    // count as maintenance cost, 0 and 11 as fault cost) and status 4 is a completed order; an
    // empty QVariant leaves that date unset.
    int workOrder(int herkunft, int status, const QVariant &ist, const QVariant &soll, double kosten,
                  const QString &text = "Auftrag")
    {
        // The reference is "R-", the first 8 characters of the text and, from the second order on,
        // a running number. "Filter" followed by "Leck" gives "R-Filter" and "R-Leck2", because
        // m_orders is raised before it is written out.
        return insertRow(db(), "WalDaten",
                         {"Wal_AgrId", "Wal_Herkunft", "Wal_Status", "Wal_IstDatum", "Wal_SollDatum", "Wal_FbTotKosten",
                          "Wal_Bezeichnung", "Wal_Referenz", "Wal_FbIntStd"},
                         {pumpe, herkunft, status, ist, soll, kosten, text, "R-" + text.left(8) + (m_orders++ ? QString::number(m_orders) : QString()), 1.5});
    }

    // Row ids in this Site's own database; they mean nothing in the database of another Site.
    int typ = 0, stunden = 0, lieferant = 0, pumpe = 0, ventil = 0;

private:
    int m_orders = 0;
};

// Ten in the morning rather than midnight, so that ranges given as plain dates are tested against
// values with a time of day.
QDateTime tag(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(10, 0));
}

} // namespace

// ---- the sheet and its master-data sections ----------------------------------------------

class TestDataSheets : public QObject
{
    Q_OBJECT

private slots:
    void oneSheetPerItemInOrder();
    void costsAloneAndFaultCosts();
    void technicalDataGapsAndEmpty();
    // Qt Test runs a slot once for each row that the slot of the same name with "_data" adds, so
    // the two names have to stay paired.
    void shortenedPath_data();
    void shortenedPath();
    void tasksCostPartsAsStoredAndRate();
    void counterStatistics_data();
    void counterStatistics();
    void counterSectionRanges();
    void lifeRecordForms();
};

// Three ids give three pages in the order passed, not in the order of the rows: the valve was
// inserted after the pump but is printed first. The last id belongs to no row.
void TestDataSheets::oneSheetPerItemInOrder()
{
    Site site;
    // An assignment row with type 0 and data id 0 is in the table while items without a type are
    // printed; the page count of 3 has to hold with it there.
    insertRow(site.db(), "AtlDaten", {"Atl_AtpId", "Atl_TedId", "Atl_GPos"}, {0, 0, 1});
    AgrDruckOptionen o;
    o.Allgemein = o.TechDaten = true;
    site.print({site.ventil, site.pumpe, 999999}, o);
    QCOMPARE(pp().TotalPages(), 3);
    const Page &ventil = pp().page(1);
    QVERIFY(ventil.findText("Ventil O'Neill"));
    // Comparing the whole list proves that the structure field names the direct parent alone,
    // without the plant "Werk" above it.
    QCOMPARE(rowOf(ventil, "Struktur:"), QStringList{"Halle 2"});
    const Page &pumpe = pp().page(2);
    QCOMPARE(rowOf(pumpe, "Aggregatetyp:"), QStringList{"Kreiselpumpe"});
    QCOMPARE(rowOf(pumpe, "MSR-Nummer:"), QStringList{"P-3"});
    // contains() is used because other texts may stand on the same row as the machine number.
    QVERIFY(rowOf(pumpe, "Masch. Nr. :").contains("M-77"));
    // Without supplier, documents, counter or remarks those sections leave no trace.
    for (const char *absent : {"Lieferant:", "Techn. Dokumente:", "Zählerdefinition:", "Bemerkungen:"})
        QVERIFY2(!pumpe.findText(absent), absent);
    // An item that is gone gets its sheet with an empty header.
    QVERIFY(pp().page(3).findText("Aggregatetyp:"));
    // An empty list, not "<no row>": the label is printed for the missing item and its value is
    // blank.
    QCOMPARE(rowOf(pp().page(3), "Bezeichnung:"), QStringList());
}

// Kinds 1 and 10 add up to maintenance, 100 + 7 = 107, and kinds 11 and 0 to faults, 40 + 2 = 42.
// The total of 149 is the sum of the two; the price of 1000 and the open order of 500 are not in
// it.
void TestDataSheets::costsAloneAndFaultCosts()
{
    Site site;
    site.db().exec("update AgrDaten set Agr_Preis = 1000, Agr_LDauer = 0 where Agr_Id = ?", {site.pumpe});
    site.workOrder(1, 4, tag(2026, 1, 5), {}, 100);
    site.workOrder(11, 4, tag(2026, 2, 5), {}, 40);
    site.workOrder(0, 4, tag(2026, 3, 5), {}, 2);
    site.workOrder(10, 4, tag(2026, 3, 6), {}, 7);
    site.workOrder(1, 2, tag(2026, 3, 7), {}, 500); // not completed
    AgrDruckOptionen o;
    o.Kosten = true;
    site.print({site.pumpe}, o);
    const Page &page = pp().page(1);
    QVERIFY(page.findText("Investitions-/Laufende Kosten:"));
    // With only the cost option set, the general section must not be drawn along with it.
    QVERIFY(!page.findText("Allg. Spezifikation:"));
    QCOMPARE(rowOf(page, "Wartungskosten :").first(), QString("107,00"));
    QCOMPARE(rowOf(page, "Entstörungskosten :").first(), QString("42,00"));
    QCOMPARE(rowOf(page, "Totale Kosten :").first(), QString("149,00"));
    // A life span of 0 leaves its field empty before "Jahre".
    QCOMPARE(rowOf(page, "Lebensdauer :").first(), QString("Jahre"));
}

void TestDataSheets::technicalDataGapsAndEmpty()
{
    Site site;
    AgrDruckOptionen o;
    o.Allgemein = o.TechDaten = true;
    // The pump's type has no data assigned yet, so the section shows its note instead of a table,
    // 80 units below the heading and 120 in from the left margin.
    site.print({site.pumpe}, o);
    const PageItem *keine = pp().page(1).findText("keine Daten");
    QVERIFY(keine);
    QCOMPARE(keine->x, PrnLinks + 120);
    QCOMPARE(keine->font.size, 9.0);
    QCOMPARE(keine->rect.top(), topOf(pp().page(1), "Technische Daten:") + 80);

    QList<int> teds;
    for (const char *name : {"Leistung", "Drehzahl", "Gewicht"})
        teds << insertRow(site.db(), "TedDaten", {"Ted_Bezeichnung", "Ted_Einheit"}, {name, "kW"});
    // Positions 1 and 2 are neighbours and 5 leaves a gap, which covers both spacings: 50 units
    // for one line, and 100 where numbers are missing, however many.
    const QList<int> positions{1, 2, 5};
    for (int i = 0; i < 3; ++i)
        insertRow(site.db(), "AtlDaten", {"Atl_AtpId", "Atl_TedId", "Atl_GPos"}, {site.typ, teds[i], positions[i]});
    // Only "Drehzahl" gets a value for this pump. The other two must still print their labels,
    // since the distances below are measured from them.
    insertRow(site.db(), "AgtDaten", {"Agt_AgrId", "Agt_TedId", "Agt_TechDat"}, {site.pumpe, teds[1], "1450"});
    site.print({site.pumpe}, o);
    const Page &page = pp().page(1);
    QVERIFY(!page.findText("keine Daten"));
    QCOMPARE(topOf(page, "Drehzahl:") - topOf(page, "Leistung:"), 50);
    // Positions 3 and 4 are missing: one blank line before position 5.
    QCOMPARE(topOf(page, "Gewicht:") - topOf(page, "Drehzahl:"), 100);
    QVERIFY(rowOf(page, "Drehzahl:").contains("1450"));
}

void TestDataSheets::shortenedPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<QString>("expected");
    // Widths count characters here. "Werk/Halle/Linie" has 16, so a limit of 12 drops "Werk"; what
    // is left, "Halle/Linie", has 11 and fits. The result is 15 characters long with its ".../",
    // so the prefix does not count in full against the limit. The last name stays even when it is
    // too wide.
    QTest::newRow("fits") << "Werk/Halle" << 100 << "Werk/Halle";
    QTest::newRow("top name dropped") << "Werk/Halle/Linie" << 12 << ".../Halle/Linie";
    QTest::newRow("down to the last name") << "Werk/Halle/Linie" << 1 << ".../Linie";
    QTest::newRow("no slash never shortened") << "Werksgelaende" << 1 << "Werksgelaende";
}

void TestDataSheets::shortenedPath()
{
    QFETCH(QString, path);
    QFETCH(int, maxWidth);
    QFETCH(QString, expected);
    // Measuring one unit per character replaces the font, so the expected results can be worked
    // out by hand and do not depend on the fonts installed.
    QCOMPARE(pfadGekuerzt(path, maxWidth, [](const QString &t) { return int(t.size()); }), expected);
}

void TestDataSheets::tasksCostPartsAsStoredAndRate()
{
    Site site;
    const int oel = insertRow(site.db(), "ArtDaten", {"Art_Bezeichnung", "Art_BstNummer", "Art_Einheit", "Art_PreisEinheit", "Art_KonId"},
                              {"Öl", "OE-1", "l", 10.0, site.lieferant});
    const int techniker = insertRow(site.db(), "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Techniker", 80.0});
    // The first task names no staff member, so its 2 hours are charged at the fallback rate: 2 ×
    // 125 = 250. With parts for 2.5 × 10 = 25 and external costs of 0, it totals 275.
    const int ohne = insertRow(site.db(), "WatDaten", {"Wat_AgrId", "Wat_Nummer", "Wat_Bezeichnung", "Wat_IntStd", "Wat_IntvTyp", "Wat_ExtKosten"},
                               {site.pumpe, "1", "Öl wechseln", 2.0, 1, 0.0});
    insertRow(site.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {ohne, oel, 2.5});
    // The stored file name begins with two control characters; the printout has to show the bare
    // "oel.pdf".
    insertRow(site.db(), "WaaDaten", {"Waa_WatId", "Waa_Nummer", "Waa_Bezeichnung", "Waa_InfoDatei"},
              {ohne, 1, "Ablassschraube öffnen", QString("\x01\x02") + "oel.pdf"});
    // This task points to a staff row with a rate of 80, which must replace the fallback, and the
    // staff name must appear in brackets instead of "unbekannt".
    insertRow(site.db(), "WatDaten", {"Wat_AgrId", "Wat_Nummer", "Wat_Bezeichnung", "Wat_IntStd", "Wat_StsId"},
              {site.pumpe, "2", "Prüfen", 1.0, techniker});
    AgrDruckOptionen o;
    o.Wartungen = true;
    // The valve has no tasks, so it stands for an item that must leave the page count unchanged.
    site.print({site.pumpe, site.ventil}, o);
    // The item without tasks prints nothing, not even a header: no page is turned over for it.
    QCOMPARE(pp().TotalPages(), 1);
    // Money as the locale writes it, its non-breaking space read as a blank.
    const QStringList texts = allTexts(pp().page(1)).replaceInStrings(QChar(0x00A0), " ");
    QVERIFY(texts.contains("Wartung: [1] Öl wechseln"));
    QVERIFY(texts.contains("oel.pdf"));
    QVERIFY(texts.contains("Öl OE-1 [Hydro AG]"));
    QVERIFY(texts.contains("2,5"));
    // 2.5 l at 10 each cost 25, not the 20 of a quantity cut to whole litres.
    QStringList ersatzteile;
    // Takes the texts at the height of the first "Ersatzteilkosten:" on either side of the label.
    // With no such label topOf gives -1, the list stays empty and the check below fails.
    for (const PageItem *item : pp().page(1).texts())
        if (item->rect.top() == topOf(pp().page(1), "Ersatzteilkosten:") && item->text != "Ersatzteilkosten:")
            ersatzteile << item->text;
    QVERIFY2(ersatzteile.contains("25,00"), qPrintable(ersatzteile.join("|")));
    // No rate: 125 an hour; with one, the staff member's rate.
    QVERIFY(texts.contains("a 125,00 €/Std. [unbekannt]"));
    QVERIFY(texts.contains("250,00"));
    QVERIFY(texts.contains("a 80,00 €/Std. [Techniker]"));
    QVERIFY(texts.contains("275,00")); // 250 + 25 + 0
}

// The mean is the sum divided by the days between 1 January 2026 and `bis`: 16 / 10 = 1.6, 8 / 2 =
// 4. When both dates are the same the difference is 0 days and there is no mean.
void TestDataSheets::counterStatistics_data()
{
    QTest::addColumn<QList<double>>("deltas");
    QTest::addColumn<QDate>("bis");
    QTest::addColumn<double>("sum");
    QTest::addColumn<bool>("hasMean");
    QTest::addColumn<double>("mean");
    // minRow and maxRow are indexes into `deltas`. The minimum may be negative, while the maximum
    // has to be above 0; a maxRow of -1 means that no reading qualifies.
    QTest::addColumn<int>("minRow");
    QTest::addColumn<int>("maxRow");
    QTest::newRow("ten days") << QList<double>{5, 3, 8} << QDate(2026, 1, 11) << 16.0 << true << 1.6 << 1 << 2;
    QTest::newRow("one day: no mean") << QList<double>{5, 3} << QDate(2026, 1, 1) << 8.0 << false << 0.0 << 1 << 0;
    QTest::newRow("equal minimum keeps the first") << QList<double>{2, 2, 4} << QDate(2026, 1, 3) << 8.0 << true << 4.0 << 0 << 2;
    QTest::newRow("nothing above 0") << QList<double>{0, -1} << QDate(2026, 1, 2) << -1.0 << true << -1.0 << 1 << -1;
}

void TestDataSheets::counterStatistics()
{
    QFETCH(QList<double>, deltas);
    QFETCH(QDate, bis);
    QList<ZaehlwertZeile> rows;
    // One reading a day from 1 January, so the date found in the result identifies the row it came
    // from.
    for (int i = 0; i < deltas.size(); ++i)
        rows << ZaehlwertZeile{tag(2026, 1, 1).addDays(i), deltas[i]};
    const ZaehlwertStatistik s = zaehlwertStatistik(rows, QDate(2026, 1, 1), bis);
    QTEST(s.summe, "sum");
    QTEST(s.mittelwert.has_value(), "hasMean");
    // The optional may be read only when it holds a value; in the one-day row the 0.0 in the mean
    // column is just a filler.
    if (s.mittelwert)
        QTEST(*s.mittelwert, "mean");
    QFETCH(int, minRow);
    QFETCH(int, maxRow);
    QCOMPARE(s.minimumDatum, rows[minRow].datum);
    // Without a maximum the date is a default-made, invalid QDateTime, not the date of some row.
    QCOMPARE(s.maximumDatum, maxRow < 0 ? QDateTime() : rows[maxRow].datum);
}

// Readings come from two tables, ZwnDaten and ZwaDaten, and the section adds them together: 20 +
// 10 = 30.
void TestDataSheets::counterSectionRanges()
{
    Site site;
    insertRow(site.db(), "ZwnDaten", {"Zwn_AgrId", "Zwn_Datum", "Zwn_Zaehler", "Zwn_Delta", "Zwn_Status"},
              {site.pumpe, QDateTime(QDate(2026, 3, 1), QTime(17, 30)), 120.0, 20.0, 3});
    insertRow(site.db(), "ZwaDaten", {"Zwa_AgrId", "Zwa_Datum", "Zwa_Zaehler", "Zwa_Delta", "Zwa_Status"},
              {site.pumpe, tag(2026, 3, 1), 100.0, 10.0, 1});
    AgrDruckOptionen o;
    o.Zaehlwerte = true;
    // From and to are the same day. The reading at 17:30 counts only if the range runs to the end
    // of that day; comparing with midnight would lose both readings.
    o.ZwnVon = o.ZwnBis = QDate(2026, 3, 1);
    site.print({site.pumpe}, o);
    const Page &page = pp().page(1);
    // Both readings of the one day, late in the day included; no mean over zero days.
    QVERIFY(page.findText("Zählwerte vom 01.03.2026 bis 01.03.2026"));
    QCOMPARE(rowOf(page, "Summe:"), QStringList{"30,00"});
    // The label stays and its value is blank, in line with the statistics giving no mean for a
    // span of 0 days.
    QCOMPARE(rowOf(page, "Mittelwert:"), QStringList());
    QVERIFY(page.findText("Handeinlesung"));
    QVERIFY(!page.findText("keine Zählwerte verfügbar"));

    // In a range without readings the note replaces the figures, so the sum line has to be gone as
    // well.
    o.ZwnVon = QDate(2025, 1, 1);
    o.ZwnBis = QDate(2025, 12, 31);
    site.print({site.pumpe}, o);
    QVERIFY(pp().page(1).findText("keine Zählwerte verfügbar"));
    QVERIFY(!pp().page(1).findText("Summe:"));
}

void TestDataSheets::lifeRecordForms()
{
    // The first two orders have actual dates, 10 May and 10 June; the third has only a planned
    // date, 1 July. Whether the third shows up is what tells the forms apart.
    Site site;
    site.workOrder(1, 4, tag(2026, 5, 10), tag(2026, 5, 1), 100, "Filter");
    site.workOrder(11, 4, tag(2026, 6, 10), {}, 50, "Leck");
    site.workOrder(1, 2, {}, tag(2026, 7, 1), 0, "Geplant");
    AgrDruckOptionen o;
    o.Lebenslauf = true;
    o.LebVon = QDate(2026, 1, 1);
    o.LebBis = QDate(2026, 12, 31);

    // Short list by actual date: newest first; planned-only work orders stay out.
    site.print({site.pumpe}, o);
    QStringList texts = allTexts(pp().page(1));
    // indexOf gives -1 for a missing text, which would pass the "comes before" check on the next
    // line, so presence is proved first.
    QVERIFY(texts.indexOf("ST: Leck") >= 0);
    QVERIFY(texts.indexOf("ST: Leck") < texts.indexOf("WT: Filter"));
    QVERIFY(!texts.join("|").contains("Geplant"));
    QVERIFY(texts.contains("Total Kosten :"));
    // 100 for the maintenance order plus 50 for the fault.
    QVERIFY(texts.contains("150,00"));

    // Short list by planned or actual date: the planned one comes first (newest), in italics.
    o.LebKurzOhneZaehler = true;
    site.print({site.pumpe}, o);
    texts = allTexts(pp().page(1));
    QVERIFY(texts.contains("Lebenslauf vom 01.01.2026 bis 31.12.2026 (Wartungen, Störungen, Handeinträge)"));
    QVERIFY(texts.indexOf("Geplant") < texts.indexOf("Leck"));
    // The date text is unique to the planned order, so its font shows how that entry is marked.
    QCOMPARE(pp().page(1).findText("01.07.2026")->font.style, int(fsItalic));

    // The list with expenses.
    o.LebKurzOhneZaehler = false;
    o.LebListe = true;
    site.print({site.pumpe}, o);
    texts = allTexts(pp().page(1));
    // Two entries and not three: the list with expenses leaves out the order that has only a
    // planned date.
    QCOMPARE(texts.count("Lebenslaufeintrag Referenz"), 2);
    // "Leck" was the second order made on this Site, hence the 2 at the end of its reference.
    QVERIFY(texts.contains("ST- R-Leck2"));
    QVERIFY(texts.contains("Total Iststunden:"));

    // Detail: one documentation per entry, each on a page of its own.
    o.LebListe = false;
    o.LebDetail = true;
    site.print({site.pumpe}, o);
    // One page each for "Filter" and "Leck"; the planned order gets none.
    QCOMPARE(pp().TotalPages(), 2);

    // Nothing in the range.
    o.LebDetail = false;
    // The options object is reused throughout, so each form has to be switched off before the next
    // is tried. With all three off again, the short list of the first step is printed, now over an
    // empty range.
    o.LebVon = QDate(2020, 1, 1);
    o.LebBis = QDate(2020, 2, 1);
    site.print({site.pumpe}, o);
    texts = allTexts(pp().page(1));
    QVERIFY(texts.contains("keine Einträge vorhanden"));
    QVERIFY(!texts.contains("Total Kosten :"));
}

// ---- the print selection ------------------------------------------------------------------

class TestPrintSelection : public QObject
{
    Q_OBJECT

private slots:
    void presetsFollowTheTab_data();
    void presetsFollowTheTab();
    void datesFilledAndDefaults();
    void typeChoice();
};

// For a single item the tab decides which one box is ticked; tabs 0, 1 and 6 share the first box
// and an unknown number ticks nothing. With several items the tab does not matter: number 3 gives
// all six boxes instead of only the second.
void TestPrintSelection::presetsFollowTheTab_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("checked"); // CB0..CB5 as 0/1
    QTest::newRow("Grunddaten") << 0 << 1 << "100000";
    QTest::newRow("Tech. Daten") << 1 << 1 << "100000";
    QTest::newRow("Bestehend aus") << 2 << 1 << "000010";
    QTest::newRow("Wartungen") << 3 << 1 << "010000";
    QTest::newRow("Zähler") << 4 << 1 << "001000";
    QTest::newRow("Lebenslauf") << 5 << 1 << "000100";
    QTest::newRow("Dokumentation") << 6 << 1 << "100000";
    QTest::newRow("unknown tab") << 9 << 1 << "000000";
    QTest::newRow("branch") << 3 << 3 << "111111";
}

void TestPrintSelection::presetsFollowTheTab()
{
    QFETCH(int, nummer);
    QFETCH(int, items);
    QFETCH(QString, checked);
    Site site;
    // Nummer, AgrId and Aggregate are set before show(), and the boxes are read after it. As the
    // dialog is declared after the Site, it is destroyed first, while its database still exists.
    TPrinterAgrDlg dialog(site.db());
    dialog.Nummer = nummer;
    // A branch is passed with AgrId 0 and the full list of its items; a single item gives the same
    // id in both fields.
    dialog.AgrId = items == 1 ? site.pumpe : 0;
    dialog.Aggregate = items == 1 ? QList<int>{site.pumpe} : QList<int>{site.halle, site.pumpe, site.ventil};
    dialog.show();
    QString state;
    for (QCheckBox *cb : {dialog.CB0, dialog.CB1, dialog.CB2, dialog.CB3, dialog.CB4, dialog.CB5})
        state += cb->isChecked() ? "1" : "0";
    QCOMPARE(state, checked);
    QVERIFY(dialog.RB0->isChecked());
    QCOMPARE(dialog.windowTitle(), items == 1 ? QString("Einzelaggregatedaten drucken") : QString("Aggregatedaten eines Zweigs drucken"));
}

void TestPrintSelection::datesFilledAndDefaults()
{
    Site site;
    // Today is fixed at 13.12.2026, which makes the end dates below predictable.
    FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    // Two readings a year apart, so that the start date has to be the earlier one, 02.04.2024.
    insertRow(site.db(), "ZwaDaten", {"Zwa_AgrId", "Zwa_Datum", "Zwa_Delta"}, {site.pumpe, tag(2024, 4, 2), 1.0});
    insertRow(site.db(), "ZwaDaten", {"Zwa_AgrId", "Zwa_Datum", "Zwa_Delta"}, {site.pumpe, tag(2025, 4, 2), 1.0});
    TPrinterAgrDlg dialog(site.db());
    dialog.Nummer = 4;
    dialog.AgrId = site.pumpe;
    dialog.Aggregate = {site.pumpe};
    dialog.show();
    QCOMPARE(dialog.Ed1->text(), QString("02.04.2024"));
    QCOMPARE(dialog.Ed2->text(), QString("13.12.2026"));
    // Ticking the life-record box fills its start date. The pump has no work orders here, and the
    // field shows 01.01.2000, which differs from the 01.01.1999 that optionen() uses for an empty
    // field.
    dialog.CB3->setChecked(true);
    QCOMPARE(dialog.Ed3->text(), QString("01.01.2000"));
    // Empty or unreadable dates take the defaults; an end date typed alone is used as typed.
    dialog.Ed1->setText("kein Datum");
    dialog.Ed3->clear();
    dialog.Ed4->setText("30.06.2026");
    dialog.Ed2->clear();
    const AgrDruckOptionen o = dialog.optionen();
    QCOMPARE(o.ZwnVon, QDate(1999, 1, 1));
    QCOMPARE(o.ZwnBis, QDate(2026, 12, 13));
    QCOMPARE(o.LebVon, QDate(1999, 1, 1));
    QCOMPARE(o.LebBis, QDate(2026, 6, 30));
    // Tab 4 had ticked the counter box and the test ticked the life record, so exactly these two
    // sections are expected and the general one is not.
    QVERIFY(o.Allgemein == false && o.Zaehlwerte && o.Lebenslauf && !o.LebListe);
}

void TestPrintSelection::typeChoice()
{
    Site site;
    // Sets up one type for each case: a level type on the hall, a type that is deleted while still
    // in use, and one that no item uses.
    const int ebene = insertRow(site.db(), "AtpDaten", {"Atp_Bezeichnung", "Atp_Ebene"}, {"Anlage", 1});
    const int weg = insertRow(site.db(), "AtpDaten", {"Atp_Bezeichnung", "Atp_Ebene"}, {"Alt", 0});
    const int ungenutzt = insertRow(site.db(), "AtpDaten", {"Atp_Bezeichnung", "Atp_Ebene"}, {"Ungenutzt", 0});
    Q_UNUSED(ungenutzt);
    site.db().exec("update AgrDaten set Agr_AtpId = ? where Agr_Id = ?", {ebene, site.halle});
    const int pumpe2 = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_AtpId"}, {site.halle, "Pumpe 4", site.typ});
    // The part hangs below the valve and keeps the id of a type deleted in the next line. It is
    // counted neither under " *ohne Typ", which stays at 1, nor in the selection.
    const int altes = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_AtpId"}, {site.ventil, "Altteil", weg});
    site.db().exec("delete from AtpDaten where Atp_Id = ?", {weg});

    TAgrPrnSpezDlg dialog(site.db(), site.halle);
    dialog.show();
    QCOMPARE(dialog.EdAggregat->text(), QString("Werk\\Halle 2"));
    QStringList rows;
    for (int r = 0; r < dialog.SgAtp->rowCount(); ++r)
        rows << QString("%1|%2|%3").arg(dialog.SgAtp->isChecked(r, 0)).arg(dialog.SgAtp->text(r, 1), dialog.SgAtp->text(r, 2));
    // Only types met in the branch, " *ohne Typ" always; the level type grey and unticked.
    QCOMPARE(rows, (QStringList{"1| *ohne Typ|1", "0| Anlage|1", "1| Kreiselpumpe|2"}));
    // Only ticked types count: 1 without type plus 2 pumps. The hall's level type is listed with 1
    // item but adds nothing.
    QCOMPARE(dialog.EdAnzahl->text(), QString("3"));
    // Grouped by type in the grid's order, tree order within: the untyped valve, then the pumps.
    QCOMPARE(dialog.AuswahlUebergeben(), (QList<int>{site.ventil, site.pumpe, pumpe2}));
    Q_UNUSED(altes);
    // Ticking everything must skip the level type as well, so the selection is the same as at the
    // start.
    dialog.alleAnwaehlen(true);
    QVERIFY(!dialog.SgAtp->isChecked(1, 0));
    QCOMPARE(dialog.AuswahlUebergeben(), (QList<int>{site.ventil, site.pumpe, pumpe2}));
    // Ticking the level type by hand does not take.
    dialog.SgAtp->rows().setData(dialog.SgAtp->rows().index(1, 0), Qt::Checked, Qt::CheckStateRole);
    QVERIFY(!dialog.SgAtp->isChecked(1, 0));
    dialog.alleAnwaehlen(false);
    // With all types off, ticking one through the model updates both the selection and the number
    // shown.
    dialog.SgAtp->rows().setData(dialog.SgAtp->rows().index(2, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(dialog.AuswahlUebergeben(), (QList<int>{site.pumpe, pumpe2}));
    QCOMPARE(dialog.EdAnzahl->text(), QString("2"));
}

// ---- the life-record report ---------------------------------------------------------------

class TestLifeRecordReport : public QObject
{
    Q_OBJECT

private slots:
    void templateRead_data();
    void templateRead();
    void firstUseCreatesDefault();
    void damagedTemplateNeverCrashes();
    void entriesByKindStatusAndBranch();
    void printout();
    void cellsKeepToTheirColumn_data();
    void cellsKeepToTheirColumn();
    void columnsThatDoNotFitAreLeftOut_data();
    void columnsThatDoNotFitAreLeftOut();
    void rowMoveAndSavingUnderANewName();
    void typedWidthsShownAndOptimisedToTheSheet();
};

void TestLifeRecordReport::templateRead_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("columns"); // code:width:filter, ticked ones first
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("fTitel");
    // Columns are given as code, width in mm and filter. Without "Nr=" lines six of the ten codes
    // are ticked, each 30 wide with the filter "*".
    QTest::newRow("no lines: the default columns")
        << QStringList{} << "2:30:*,3:30:*,4:30:*,5:30:*,6:30:*,9:30:*" << "Lebenslaufeinträge:" << 2;
    QTest::newRow("without any Nr= line the other lines are not read")
        << QStringList{"TitelMein Report", "FTitel=4;"} << "2:30:*,3:30:*,4:30:*,5:30:*,6:30:*,9:30:*"
        << "Lebenslaufeinträge:" << 2;
    // The title follows the word "Titel" directly, with no separator, and the order of the "Nr="
    // lines is the order of the columns, so 10 stands before 6.
    QTest::newRow("named codes in order, others unticked")
        << QStringList{"Nr=10;25;*;", "Nr=6;40;Mei;", "TitelKosten", "FTitel=4;"} << "10:25:*,6:40:Mei" << "Kosten" << 4;
    // Once a valid "Nr=" line exists the title comes from the file too; a bare "Titel" gives an
    // empty one instead of the default.
    QTest::newRow("codes outside 1 to 10 or not whole numbers skipped")
        << QStringList{"Nr=0;30;*;", "Nr=11;30;*;", "Nr=x;30;*;", "Nr=2.5;30;*;", "Nr=3;breit;*;", "Nr=7;20;*;", "Titel"}
        << "7:20:*" << "" << 2;
    // A filter counts only when a semicolon closes it: "Mei;" above is taken, but "abc" without
    // one falls back to "*", as does an empty filter.
    QTest::newRow("fewer than two semicolons skipped, filter defaults to *")
        << QStringList{"Nr=4;30", "Nr=5;30;", "Nr=8;12;abc"} << "5:30:*,8:12:*" << "" << 2;
    QTest::newRow("a size index out of range or empty is ignored")
        << QStringList{"Nr=1;30;*;", "FTitel=9;", "FGrid=;"} << "1:30:*" << "" << 2;
}

void TestLifeRecordReport::templateRead()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, columns);
    RepTemplate t;
    t.apply(lines);
    QStringList ticked;
    for (const RepTemplate::Spalte &s : t.spalten)
        if (s.angewaehlt)
            ticked << QString("%1:%2:%3").arg(s.code).arg(s.breite).arg(s.filter);
    QCOMPARE(ticked.join(","), columns);
    // Codes that the file does not name stay in the list unticked, so there are ten entries
    // whatever was read.
    QCOMPARE(t.spalten.size(), 10);
    QTEST(t.reportTitel, "title");
    QTEST(t.fTitel, "fTitel");
    // Written and read again, the layout stays.
    RepTemplate again;
    again.apply(t.lines());
    QCOMPARE(again.lines(), t.lines());
}

void TestLifeRecordReport::firstUseCreatesDefault()
{
    Site site;
    TAgrRepLebDlg dialog(site.db(), {site.pumpe});
    dialog.show();
    const auto lines = TextFile::readLines(site.folder.path() + "/Profiles/Default.Rep", SettingsFileLimits);
    // Showing the dialog is what writes the default template. The result is checked before it is
    // dereferenced, as reading the file can fail.
    QVERIFY(lines);
    QCOMPARE(*lines, (QStringList{"CBWartungen", "CBStoerungen", "CBAnweisungen", "CBInformation", "CBOffen", "CBGeplant",
                                  "CBErledigt", "TitelLebenslaufeinträge:", "Nr=2;30;*;", "Nr=3;30;*;", "Nr=4;30;*;",
                                  "Nr=5;30;*;", "Nr=6;30;*;", "Nr=9;30;*;", "FTitel=2;", "FGrid=2;", "TTitelfett"}));
    QStringList captions;
    // The first two table columns and the last are not report columns, so the captions run from
    // index 2 to the last but one.
    for (int c = 2; c < dialog.SgAnz->rows().columnCount() - 1; ++c)
        captions << dialog.SgAnz->column(c).caption;
    QCOMPARE(captions, (QStringList{"Istdatum", "Aggregatebezeichnung", "MSR-Nummer", "Wartungs / Störungstext", "Bearbeiter",
                                    "Iststunden"}));
    // Creating the default file must not count as a change by the user, or closing the dialog
    // would ask to save it.
    QVERIFY(!dialog.modified());
}

void TestLifeRecordReport::damagedTemplateNeverCrashes()
{
    Site site;
    // Messages are recorded instead of shown; the recorder has to exist before the dialog opens,
    // because loading the template reports the damage.
    MessageRecorder messages;
    QFile file(site.folder.path() + "/Profiles/Default.Rep");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is damaged in two ways: a width far beyond the int range, whose largest value is
    // 2147483647, and a line of 40000 characters.
    file.write("Nr=3;99999999999;*;\r\n" + QByteArray(40000, 'x') + "\r\n");
    file.close();
    TAgrRepLebDlg dialog(site.db(), {site.pumpe});
    dialog.show();
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.texts().first().contains("Default.Rep"));
    // The default layout stands in, and the damaged file is left for the user to see.
    QCOMPARE(dialog.spaltenCodes(), (QList<int>{2, 3, 4, 5, 6, 9}));
    // A size still above 40000 proves that the file was not replaced by the short default
    // template.
    QVERIFY(QFileInfo(file.fileName()).size() > 40000);
}

void TestLifeRecordReport::entriesByKindStatusAndBranch()
{
    Site site;
    // The second branch hangs directly under the plant, outside the hall; its order is dated
    // within the period, so only the choice of item can keep it out.
    const int andere = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {site.werk, "Fremd"});
    site.workOrder(1, 4, tag(2026, 5, 10), {}, 10, "Erledigt");
    site.workOrder(1, 3, tag(2026, 5, 11), {}, 10, "Gedruckt");
    site.workOrder(1, 1, {}, tag(2026, 5, 12), 0, "Offen");
    site.workOrder(11, 2, tag(2026, 5, 13), {}, 0, "Geplant");
    insertRow(site.db(), "WalDaten", {"Wal_AgrId", "Wal_Herkunft", "Wal_Status", "Wal_IstDatum", "Wal_Bezeichnung"},
              {andere, 1, 4, tag(2026, 5, 10), "Anderswo"});
    std::array<bool, RepTemplate::BoxCount> alle;
    alle.fill(true);
    auto texts = [&](const std::array<bool, RepTemplate::BoxCount> &boxen) {
        QStringList t;
        // Field 5 is the text of the order, by the same codes as in the template. The range is all
        // of May, so each order in this test lies inside it by its date.
        for (const LebReportZeile &z : lebenslaufReportZeilen(site.db(), {site.pumpe}, QDate(2026, 5, 1), QDate(2026, 5, 31), boxen))
            t << z.text(5);
        return t;
    };
    // Status 3 never; another branch never; an open order by its planned date.
    QCOMPARE(texts(alle), (QStringList{"Offen", "Erledigt", "Geplant"}));
    // One box is cleared at a time. A row needs both its kind and its status ticked, so the fault
    // "Geplant" disappears with the fault box although its status box is still on.
    auto ohneOffen = alle;
    ohneOffen[RepTemplate::Offen] = false;
    QCOMPARE(texts(ohneOffen), (QStringList{"Erledigt", "Geplant"}));
    auto ohneStoerungen = alle;
    ohneStoerungen[RepTemplate::Stoerungen] = false;
    QCOMPARE(texts(ohneStoerungen), (QStringList{"Offen", "Erledigt"}));
}

void TestLifeRecordReport::printout()
{
    Site site;
    // The report takes its data from this global grid. Row 0 holds the titles, row 1 the column
    // codes, row 2 the widths in mm and the entries start at row 3; columns 0 and 1 are type and
    // status.
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(10);
    const QList<QStringList> rows{{"Typ", "Status", "Istdatum", "Bearbeiter", "Kosten", ""},
                                  {"0", "0", "2", "6", "10", ""},
                                  {"10", "10", "20", "30", "25", ""},
                                  {"0", "8", "10.05.26", "Meier", "1.200,50", ""},
                                  {"1", "8", "11.05.26", "Huber", "0,50", ""}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sg.setCell(c, r, rows[r][c]);
    pp().setDirectPrint(false);
    pp().Clear();
    LebenslaufreportDrucken("Lebenslaufeinträge:", 8, 8, true, false);
    QCOMPARE(pp().TotalPages(), 1);
    const Page &page = pp().page(1);
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    const PageItem *titel = page.findText("Lebenslaufeinträge:");
    QVERIFY(titel && titel->font.size == 11);
    // Column x: 0 → 80 (column 0), 80 → 200 (status), 200 → 420 (date), 420 → 740, 740 → 990.
    QCOMPARE(page.findText("Istdatum")->x, PrnLinks + 200 + 100);
    QCOMPARE(page.findText("Meier")->x, PrnLinks + 420);
    QCOMPARE(page.findText("1.200,50")->x, PrnLinks + 740 + 250 - 20);
    QCOMPARE(page.findText("Summen")->font.style, int(fsBold));
    // 1.200,50 + 0,50 = 1.201,00, which means the cells are read in the German format and not as
    // plain decimals.
    QCOMPARE(page.findText("1.201,00")->x, PrnLinks + 740 + 250 - 20);

    // Without a number column there is no sum row.
    sg.setCell(4, 1, "5");
    pp().Clear();
    LebenslaufreportDrucken("T", 8, 8, true, false);
    QVERIFY(!pp().page(1).findText("Summen"));
}

void TestLifeRecordReport::cellsKeepToTheirColumn_data()
{
    // The codes serve as titles too. In each case one text or number is too wide for the column
    // given, so it would run over if it were not cut.
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("breiten");
    QTest::addColumn<QStringList>("zeile");
    const QString lang = "Kompletter Austausch der Gleitringdichtung an der Umwälzpumpe des Heizkreises Nord";
    QTest::newRow("description into the staff name") << QStringList{"5", "6"} << QStringList{"30", "30"}
                                                     << QStringList{lang, "Meier"};
    QTest::newRow("item name into the MSR number") << QStringList{"3", "4"} << QStringList{"25", "20"}
                                                   << QStringList{lang, "MSR-4711-Nord"};
    QTest::newRow("a number wider than its column") << QStringList{"2", "10"} << QStringList{"20", "8"}
                                                    << QStringList{"10.05.2026", "1.234.567,89"};
}

// Each cell stays within its column (the user sets the widths in mm) and on the paper: a
// longer text is cut at the column's edge and never runs into the next column.
void TestLifeRecordReport::cellsKeepToTheirColumn()
{
    QFETCH(QStringList, codes);
    QFETCH(QStringList, breiten);
    QFETCH(QStringList, zeile);
    Site site;
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(2 + int(codes.size()) + 6);
    sg.appendRow(QStringList{"Typ", "Status"} + codes);
    sg.appendRow(QStringList{"0", "0"} + codes);
    sg.appendRow(QStringList{"10", "10"} + breiten);
    sg.appendRow(QStringList{"0", "8"} + zeile);
    zeichnen([] { LebenslaufreportDrucken("Lebenslaufeinträge:", 8, 8, true, false); });
    const Page &page = pp().page(1);
    // Repeats the column arithmetic of the printout: the first chosen column starts at 200, after
    // type and status. Widths of 20 and 8 mm give 200 to 400 and 420 to 500.
    int x = 200;
    for (int c = 0; c < codes.size(); ++c) {
        const int links = PrnLinks + x;
        // The right limit is the column's edge or the page margin, whichever comes first.
        const int rechts = std::min(links + 10 * breiten[c].toInt(), PrnRechts);
        x += 10 * breiten[c].toInt() + 20;
        // A cut cell holds just the start of its text, so it is looked up by its first four
        // characters and then checked to be a true beginning of the full text.
        const PageItem *cell = page.findTextStarting(zeile[c].left(4));
        // A column that would start at or beyond the right margin has no room on the paper and
        // must not be drawn.
        if (links >= PrnRechts) {
            QVERIFY2(!cell, qPrintable(zeile[c]));
            continue;
        }
        QVERIFY2(cell, qPrintable(zeile[c]));
        QVERIFY(zeile[c].startsWith(cell->text));
        QVERIFY2(cell->rect.left() >= links && cell->rect.left() + cell->rect.width() <= rechts,
                 qPrintable(QString("%1: %2..%3 in %4..%5").arg(cell->text).arg(cell->rect.left())
                                .arg(cell->rect.left() + cell->rect.width()).arg(links).arg(rechts)));
    }
    QVERIFY(textsOffPage(pp()).isEmpty());
}

void TestLifeRecordReport::columnsThatDoNotFitAreLeftOut_data()
{
    QTest::addColumn<int>("breite");
    QTest::addColumn<QStringList>("gedruckt");
    const QStringList alle{"Istdatum", "Aggregatebezeichnung", "MSR-Nummer", "Wartungs / Störungstext", "Bearbeiter", "Kosten"};
    // With the start at 200 and gaps of 20, six columns of 30 mm end at 2100. Of those of 60 mm
    // the fourth ends at 2660 and fits, while the fifth would end at 3280. A single one of 300 mm
    // would end at 3200 and is left out as well.
    QTest::newRow("20 mm: all fit") << 20 << alle;
    QTest::newRow("30 mm: all fit") << 30 << alle;
    QTest::newRow("60 mm: four fit") << 60 << alle.mid(0, 4);
    QTest::newRow("300 mm: none fits") << 300 << QStringList();
}

// A column that does not fit whole on the landscape page is left out with those after it,
// titles, cells and sums alike; the columns printed stand whole within the margins.
void TestLifeRecordReport::columnsThatDoNotFitAreLeftOut()
{
    QFETCH(int, breite);
    QFETCH(QStringList, gedruckt);
    Site site;
    const QStringList titel{"Istdatum", "Aggregatebezeichnung", "MSR-Nummer", "Wartungs / Störungstext", "Bearbeiter", "Kosten"};
    const QStringList codes{"2", "3", "4", "5", "6", "10"};
    const QStringList zelle{"10.05.2026 14:08", "Umwälzpumpe Heizkreis Nord", "MSR-4711", "Gleitringdichtung tauschen",
                            "Stefanie Oberhollenzer", "1.200,50"};
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(2 + int(codes.size()) + 6);
    sg.appendRow(QStringList{"Typ", "Status"} + titel);
    sg.appendRow(QStringList{"0", "0"} + codes);
    sg.appendRow(QStringList{"10", "10"} + QStringList(codes.size(), QString::number(breite)));
    sg.appendRow(QStringList{"0", "8"} + zelle);
    zeichnen([] { LebenslaufreportDrucken("Lebenslaufeinträge:", 8, 8, true, false); });
    const Page &page = pp().page(1);
    for (int c = 0; c < titel.size(); ++c) {
        const bool drin = gedruckt.contains(titel[c]);
        QCOMPARE(bool(page.findTextStarting(titel[c].left(4))), drin);
        QCOMPARE(bool(page.findTextStarting(zelle[c].left(4))), drin);
    }
    // The sum row depends on the cost column being printed; it goes when that column, the last
    // one, does not fit.
    QCOMPARE(bool(page.findText("Summen")), gedruckt.contains("Kosten"));
    for (const PageItem *t : page.texts()) {
        // For a clipped text only the part inside its clip is visible, so that part is measured.
        // Texts down to 400 belong to the top of the page and are not checked here.
        const QRect drawn = t->clipped ? t->rect & t->clip : t->rect;
        if (t->rect.top() > 400 && !drawn.isEmpty())
            QVERIFY2(drawn.right() < PrnRechts, qPrintable(t->text));
    }
}

void TestLifeRecordReport::rowMoveAndSavingUnderANewName()
{
    Site site;
    MessageRecorder messages;
    TAgrRepLebDlg dialog(site.db(), {site.pumpe});
    dialog.show();
    // F2 on "Istdatum" moves it below "Aggregatebezeichnung", in the table as in the printout.
    dialog.Sg1->setCurrentRow(1);
    QTest::keyClick(dialog.Sg1, Qt::Key_F2);
    QCOMPARE(dialog.spaltenCodes(), (QList<int>{3, 2, 4, 5, 6, 9}));
    QCOMPARE(dialog.SgAnz->column(2).caption, QString("Aggregatebezeichnung"));
    QVERIFY(dialog.modified());

    // Closing asks; the default template is never overwritten: a new name is asked for, and
    // only its name counts, whatever folder the dialog showed.
    const auto defaultBefore = TextFile::readLines(site.folder.path() + "/Profiles/Default.Rep", SettingsFileLimits);
    // The answer is queued before close(), which asks whether to save. The file chooser is
    // replaced for this one call and put back, since it is global.
    messages.answerWith(MsgButton::Yes);
    const SaveFileChooser previous = setSaveFileChooser([](QWidget *, const SaveFileRequest &) { return QString("/anderswo/Mein.Rep"); });
    dialog.close();
    setSaveFileChooser(previous);
    QCOMPARE(messages.texts(), QStringList{MessArtText(5)});
    QCOMPARE(TextFile::readLines(site.folder.path() + "/Profiles/Default.Rep", SettingsFileLimits), defaultBefore);
    // The chooser returned a path in another folder, yet the file is expected under "Profiles"
    // with just the name taken over. Its first column is code 3, so the moved order was saved.
    const auto mein = TextFile::readLines(site.folder.path() + "/Profiles/Mein.Rep", SettingsFileLimits);
    QVERIFY(mein);
    QCOMPARE(mein->filter("Nr=").first(), QString("Nr=3;30;*;"));
}

// The table shows the widths of "Sp-Breite [mm]" as the printout uses them, and "Spalten
// Optimieren" fits the columns to their texts and widens them to the 270 mm of a landscape
// sheet, the widths kept in the template once the user agrees.
void TestLifeRecordReport::typedWidthsShownAndOptimisedToTheSheet()
{
    Site site;
    // The period in the dialog is left as it opens, so the dates follow the current day instead of
    // being fixed.
    const QDateTime gestern(Clock::today().addDays(-1), QTime(9, 0));
    site.workOrder(1, 4, gestern, {}, 10, "Filter der Lüftung Nord wechseln");
    site.workOrder(11, 4, gestern, {}, 20, "Leck");
    MessageRecorder messages;
    messages.answerWith(MsgButton::Yes);
    TAgrRepLebDlg dialog(site.db(), {site.pumpe});
    dialog.resize(1000, 700);
    dialog.show();
    // Column widths in pixels are compared below, so the window has to be on screen and laid out
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ListGrid *table = dialog.SgAnz;
    // Each as wide as its millimetres, a caption's widest word at least.
    const auto pixel = [&](int mm, int c) {
        return std::max(int(std::trunc(mm * dialog.logicalDpiX() / 25.4)), captionLeastWidth(table->horizontalHeader(), c));
    };
    const int letzte = table->rows().columnCount() - 1;
    for (int c = 2; c < letzte; ++c)
        QCOMPARE(table->columnWidth(c), pixel(30, c));

    // "Istdatum", the first column shown, typed 50 mm wide.
    QCOMPARE(dialog.spaltenCodes().first(), 2);
    // The row is found by its code, not by a fixed index, because rows can be moved.
    const int istdatum = dialog.Sg1->findRow(TAgrRepLebDlg::ColCode, 2);
    dialog.Sg1->rows().setData(dialog.Sg1->rows().index(istdatum, TAgrRepLebDlg::ColBreite), "50", Qt::EditRole);
    // Lets the event loop run before the widths are read; after that only the edited column may
    // have changed.
    QTest::qWait(50);
    QCOMPARE(table->columnWidth(2), pixel(50, 2));
    QCOMPARE(table->columnWidth(3), pixel(30, 3));

    QTest::mouseClick(dialog.BtnOptimieren, Qt::LeftButton);
    // The question appears after the click has been handled, so the test waits for it for up to 5
    // seconds. The Yes queued above accepts the new widths.
    QTRY_COMPARE_WITH_TIMEOUT(messages.texts(), QStringList{MessArtText(6)}, 5000);
    QVERIFY2(dialog.Blattbreite() >= 255 && dialog.Blattbreite() <= 272, qPrintable(QString::number(dialog.Blattbreite())));
    // Starts at 20 plus the number of table columns, 9 for six report columns, so 29. The ticked
    // widths must therefore add up to between 221 and 243 mm.
    int mm = 20 + table->rows().columnCount();
    for (int row = 0; row < dialog.Sg1->rowCount(); ++row)
        if (dialog.Sg1->isChecked(row, TAgrRepLebDlg::ColAnwahl))
            mm += dialog.Sg1->text(row, TAgrRepLebDlg::ColBreite).toInt();
    QVERIFY2(mm >= 250 && mm <= 272, qPrintable(QString::number(mm)));
    for (int c = 2; c < letzte; ++c)
        QVERIFY2(table->columnWidth(c) >= columnContentWidth(table, c), qPrintable(table->column(c).caption));

    // The printout takes these widths: every title and text stands whole.
    QVERIFY(opens<TPrinterAgrRepDlg>([&] { dialog.BtnDruckenClick(); }));
    zeichnen([] { LebenslaufreportDrucken("Lebenslaufeinträge:", 8, 8, true, false); });
    const Page &page = pp().page(1);
    // findText looks for the whole text, so a title or cell cut at its column edge would fail
    // here.
    for (const QString &text : {"Istdatum", "Aggregatebezeichnung", "MSR-Nummer", "Wartungs / Störungstext", "Bearbeiter",
                                "Iststunden", "Filter der Lüftung Nord wechseln", "Pumpe 3"})
        QVERIFY2(page.findText(text), qPrintable(text));
}

// The test classes are listed here to be run. The .moc include below is needed because classes
// with Q_OBJECT are declared in this .cpp and not in a header.
VEXA_TEST_MAIN(TestDataSheets, TestPrintSelection, TestLifeRecordReport)

#include "tst_datasheets.moc"
