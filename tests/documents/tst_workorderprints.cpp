/*
 * Checks the paper forms of the program by printing into memory and reading the pages back. A test
 * fills a database through Site or sets up a small dialog, calls a print routine or clicks a
 * dialog button, and then looks up texts and their positions on the pages held by pp(). The print
 * routines share pp(), and some take their input from PrnLbDlg, so a test must fill those lists
 * before printing and read the pages before its next print. Three classes cover the page frame and
 * preview, the work-order forms, and the revision report with its template file and window.
 */
#include "AgrRevLebDialog.h"
#include "DBVexaProf.h"
#include "DmKonDb.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "PageChecks.h"
#include "PrintForms.h"
#include "PrintJob.h"
#include "PrintSite.h"
#include "PrnFrame.h"
#include "PrintOptionsDialog.h"
#include "PrinterWdoDialog.h"
#include "PrnStandard.h"
#include "ProfileFile.h"
#include "RevTemplate.h"
#include "RevisionList.h"
#include "RevisionsberichtDrucken.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TextFile.h"
#include "VarGlobal.h"
#include "WartungsdokumentDrucken.h"
#include "WartungsrapportDrucken.h"

#include <QRegularExpression>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

namespace {

// Text items whose text is `text`, as (x, top) pairs.
QList<QPoint> placesOf(const Page &page, const QString &text)
{
    // The whole text must match. Repeats are kept, so callers can count with size() how often a
    // heading was printed.
    QList<QPoint> places;
    for (const PageItem *item : page.texts())
        if (item->text == text)
            places << QPoint(item->x, item->rect.top());
    return places;
}

// The text at x on the row of the label `label` (empty when there is none).
QString textOnRowOf(const Page &page, const QString &label, int x)
{
    const PageItem *l = page.findText(label);
    // The marker differs from an empty string, so a test that expects an empty field, such as the
    // "no unit" row of counterUnit, still fails when the label itself is not printed.
    if (!l)
        return "<no row>";
    // The tops must be exactly equal, and so must x: a value printed one unit higher or further
    // right counts as absent.
    for (const PageItem *item : page.texts())
        if (item->x == x && item->rect.top() == l->rect.top())
            return item->text;
    return {};
}

// The print site with a pump "Pumpe 3" [P-3] in the hall and its task "Filter wechseln" every
// 500 hours for a technician at 80.
class Site : public PrintSite
{
public:
    Site()
    {
        // The order of the inserts matters because later rows store earlier ids: the pump needs
        // stunden, and the task needs both pumpe and techniker.
        stunden = insertRow(db(), "ZeiDaten", {"ZEi_Bezeichnung"}, {"h"});
        pumpe = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_MaschNr", "Agr_ZEinheit"},
                          {halle, "Pumpe 3", "P-3", "M-77", stunden});
        techniker = insertRow(db(), "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Techniker", 80.0});
        aufgabe = insertRow(db(), "WatDaten", {"Wat_AgrId", "Wat_Bezeichnung", "Wat_IntvTyp", "Wat_IntvStd", "Wat_IntStd", "Wat_StsId"},
                            {pumpe, "Filter wechseln", 1, 500, 2.0, techniker});
    }

    // Inserts a work order and returns its id. columns and values run in parallel, so they must
    // have the same length, and the three columns added here must not be passed in as well. With
    // {"Wal_Status"}, {4} the order gets status 4 and, by default, the pump as its equipment.
    int workOrder(int herkunft, const QString &referenz, QStringList columns = {}, QVariantList values = {})
    {
        columns << "Wal_Herkunft" << "Wal_Referenz" << "Wal_Bezeichnung";
        values << herkunft << referenz << "Auftrag " + referenz;
        // The defaults are added just where the caller has not named the column, since a column
        // must not appear twice in the insert. Status 1 is what the forms print as "(Offen)".
        for (const auto &[column, value] : {std::pair<QString, QVariant>{"Wal_Status", 1}, {"Wal_AgrId", pumpe}})
            if (!columns.contains(column)) {
                columns << column;
                values << value;
            }
        return insertRow(db(), "WalDaten", columns, values);
    }
    // Numbers the steps from 1 to count and marks the first one alone as done, so a form shows
    // both states from two steps on.
    void instructions(int walId, int count)
    {
        for (int k = 1; k <= count; ++k)
            insertRow(db(), "WlaDaten", {"Wla_WalId", "Wla_Nummer", "Wla_Bezeichnung", "Wla_Erledigt"},
                      {walId, k, QString("Schritt %1").arg(k), k == 1 ? 1 : 0});
    }
    // The report routine is not passed the ids; it takes them from the shared list PrnLbDlg->LB0,
    // as text. The list is cleared first, or the orders of an earlier print would be printed
    // again.
    void printRapport(const QList<int> &ids, bool zaehler = true)
    {
        PrnLbDlg->LB0.clear();
        for (int id : ids)
            PrnLbDlg->LB0 << QString::number(id);
        WartungsrapportDrucken(db(), true, true, zaehler);
    }

    // Row ids, filled by the constructor; tests use them as foreign keys and in their queries.
    int stunden = 0;
    int pumpe = 0;
    int techniker = 0;
    int aufgabe = 0;
};

// A print-options dialog whose document is three pages, or fails half-way.
class ThreePagesDlg : public TPrintOptionsDlg
{
public:
    // This document offers no choices, so an empty widget stands in their place. The dialog is its
    // parent and deletes it.
    ThreePagesDlg() : TPrintOptionsDlg(PrintDialogs::PrinterAgrRev, nullptr) { setChoices(new QWidget(this)); }
    // Read while printing, not on construction, so a test can let one print fail and the next one
    // succeed on the same dialog.
    bool failing = false;

protected:
    // Runs for both buttons of the dialog, direct print and preview. With failing set it throws
    // after start() and before finish(), which leaves a job broken off on its first page.
    void druckeDokument() override
    {
        // Each page holds a line of its own: a page with nothing of its own is not turned over.
        PrintJob job(0, "Test", [] { PrnText(PrnLinks, 600, 10, 0, QStringLiteral("Inhalt"), 0); });
        // start() already opens page 1, so the loop adds just pages 2 and 3.
        job.start();
        for (int page = 2; page <= 3; ++page) {
            if (failing)
                throw std::runtime_error("Datenbank weg");
            job.newPage();
        }
        job.finish();
    }
    QString vorschauTitel() const override { return "Drei Seiten"; }
};

// Collects the page-number texts in page order. A page without one adds nothing, so the list comes
// out shorter and a comparison with the expected list fails.
QStringList footers(const QList<Page> &pages)
{
    QStringList texts;
    for (const Page &page : pages)
        if (const PageItem *item = page.findTextStarting("Seite "))
            texts << item->text;
    return texts;
}

} // namespace

// ---- the print job frame ---------------------------------------------------------------------

class TestPrintFrame : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row of the slot with the same name plus "_data"; renaming
    // one means renaming both.
    void pageNumbers_data();
    void pageNumbers();
    void failingRoutineLeavesDialogOpenAndPreviewWorking();
    void previewClosedWithoutPrintingMarksNothingPrinted();
};

// The preview shows the total behind the page number, direct printing the number alone. The two
// blanks after "Seite" are part of the printed text.
void TestPrintFrame::pageNumbers_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("preview") << false << QStringList{"Seite  1/3", "Seite  2/3", "Seite  3/3"};
    QTest::newRow("direct print") << true << QStringList{"Seite  1", "Seite  2", "Seite  3"};
}

void TestPrintFrame::pageNumbers()
{
    QFETCH(bool, direct);
    QFETCH(QStringList, expected);
    PrintForms forms;
    // jobs() exists on the virtual printer system alone, and the cast gives null for another one,
    // so the test relies on the virtual system being in place.
    auto *system = dynamic_cast<VirtualPrinterSystem *>(&printerSystem());
    ThreePagesDlg dialog;
    if (direct) {
        dialog.BtnDruckenClick();
        QVERIFY(dialog.Gedruckt);
        QCOMPARE(footers(system->jobs().last().pages), expected);
    } else {
        // The pages are read in the callback, while the preview is open. A failing QCOMPARE in the
        // lambda records the failure but leaves just the lambda, so the checks after it still run.
        QVERIFY(opens<TPrnPrevDlg>([&] { dialog.BtnVorschauClick(); }, [](TPrnPrevDlg &) {
            QCOMPARE(footers(pp().pages()), QStringList({"Seite  1/3", "Seite  2/3", "Seite  3/3"}));
        }));
        // Opening and closing the preview must not send anything to the printer.
        QVERIFY(system->jobs().isEmpty());
    }
    // A QDialog starts with the result Rejected, so this shows that the dialog was accepted, after
    // a direct print as well as after the preview.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestPrintFrame::failingRoutineLeavesDialogOpenAndPreviewWorking()
{
    PrintForms forms;
    ThreePagesDlg dialog;
    dialog.failing = true;
    dialog.show();
    // The exception has to come through to the caller, while the dialog stays open so that the
    // user can try again.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, dialog.BtnDruckenClick());
    QVERIFY(dialog.isVisible());
    // pp() outlives the failed job. If its direct-print flag stayed on, the preview below would
    // start in the wrong mode.
    QVERIFY(!pp().DirectPrint());

    dialog.failing = false;
    int pages = 0;
    // Three pages, not four: the page begun by the failed job must not be left in front of the new
    // ones.
    QVERIFY(opens<TPrnPrevDlg>([&] { dialog.BtnVorschauClick(); }, [&](TPrnPrevDlg &) { pages = pp().TotalPages(); }));
    QCOMPARE(pages, 3);
}

void TestPrintFrame::previewClosedWithoutPrintingMarksNothingPrinted()
{
    PrintForms forms;
    ThreePagesDlg dialog;
    // No callback is given, so the preview is just opened and closed again. Closing it must not
    // count as printing, although the dialog itself ends as accepted.
    QVERIFY(opens<TPrnPrevDlg>([&] { dialog.BtnVorschauClick(); }));
    QVERIFY(!dialog.Gedruckt);
}

// ---- work-report forms and documentation -----------------------------------------------------

class TestWorkOrderForms : public QObject
{
    Q_OBJECT

private slots:
    // The external supplier's block stays whole wherever the feedback before it ends: it
    // starts on a new page rather than running into the page footer.
    void supplierBlockStaysWhole();
    void labelsByOrigin_data();
    void labelsByOrigin();
    void labelsStandClearOfTheirValues_data();
    void labelsStandClearOfTheirValues();
    void datesWithTimeStandWhole_data();
    void datesWithTimeStandWhole();
    void onlyMaintenanceAndFaultFormsEachOnItsOwnPage();
    void fullColumnMovesRightThenToANewPage();
    void counterUnit_data();
    void counterUnit();
    void numbers_data();
    void numbers();
    void quantitiesMultiplyAsStored();
    void partUnitKeepsClearOfTheArticle_data();
    void partUnitKeepsClearOfTheArticle();
    void informationDocumentation();
    void blankForm();
    void everyValueIsBound();
    void wdoDialogDefaultsAndLeavesStatus_data();
    void wdoDialogDefaultsAndLeavesStatus();
};

// herkunft 11 gives a fault form and 1 a maintenance form. The labels are compared whole, so the
// blank at the end of "Störung vom: " belongs to the expected text.
void TestWorkOrderForms::labelsByOrigin_data()
{
    QTest::addColumn<int>("herkunft");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("fault") << 11 << "Rapport Entstörung Ref-Nr: 2026-0007 (Offen)"
                           << QStringList{"Störung vom: ", "Entstörung am: ", "Ursachencode :", "2. Störung :"};
    QTest::newRow("maintenance") << 1 << "Rapport Wartung Ref-Nr: 2026-0007 (Offen)"
                                 << QStringList{"Fällig am : ", "Ausführung am :", "Herkunft :", "Intervall :", "2. Wartung :"};
}

void TestWorkOrderForms::labelsByOrigin()
{
    QFETCH(int, herkunft);
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    Site site;
    site.printRapport({site.workOrder(herkunft, "2026-0007")});
    const QStringList texts = allTexts(pp().page(1));
    QVERIFY2(texts.contains(title), qPrintable(texts.join(" | ")));
    for (const QString &label : labels)
        QVERIFY2(texts.contains(label), qPrintable(label));
    // The due date belongs to maintenance and the date of the fault to faults; a form that carried
    // both labels would have mixed up the two kinds.
    const QString other = herkunft == 11 ? "Fällig am : " : "Störung vom: ";
    QVERIFY(!texts.contains(other));
}

void TestWorkOrderForms::labelsStandClearOfTheirValues_data()
{
    // The blank form is not given a work order. Its herkunft of 11 serves to choose the wording
    // expected at the end, "Datum der letzten Störung :".
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("herkunft");
    QTest::newRow("maintenance report") << "Rapport" << 1;
    QTest::newRow("fault report") << "Rapport" << 11;
    QTest::newRow("blank report") << "leer" << 11;
    QTest::newRow("maintenance documentation") << "Dokument" << 1;
    QTest::newRow("fault documentation") << "Dokument" << 11;
}

// No value field of a form runs into the label beside it: "Uhrzeit :" and "Datum der
// letzten Wartung :" stand whole on every form, with a supplier, counters and dates filled.
void TestWorkOrderForms::labelsStandClearOfTheirValues()
{
    QFETCH(QString, form);
    QFETCH(int, herkunft);
    Site site;
    const int firma = insertRow(site.db(), "KonDaten", {"Kon_Firma"}, {"Hydro AG"});
    // A completed order (status 4) for the same task, so that the form has a previous maintenance
    // whose date and counter fill the fields beside the labels.
    site.workOrder(1, "2026-0005", {"Wal_WatId", "Wal_Status", "Wal_IstDatum", "Wal_Zaehlerstand"},
                   {site.aufgabe, 4, QDateTime(QDate(2026, 11, 2), QTime(8, 15)), 63597.3});
    const int wal = site.workOrder(herkunft, "2026-0006",
                                   {"Wal_WatId", "Wal_SollDatum", "Wal_IstDatum", "Wal_KonId", "Wal_LName",
                                    "Wal_LDatum", "Wal_LZeit", "Wal_Zaehlerstand"},
                                   {site.aufgabe, QDateTime(QDate(2026, 12, 9), QTime(14, 38)),
                                    QDateTime(QDate(2026, 12, 9), QTime(16, 45)), firma, "Meier",
                                    QDateTime(QDate(2026, 12, 8), QTime(0, 0)), "14:30", 64617.8});
    if (form == "Rapport")
        site.printRapport({wal});
    else if (form == "leer")
        LeererRapportDrucken(site.db());
    else
        WartungsdokumentDrucken(site.db(), wal, true);
    // Every label ends in its colon (a unit such as "Std." in its point): the rule that keeps
    // texts apart cuts one that a field runs into.
    QStringList labels;
    // A label is recognised by its italic type and at least one letter, which leaves out italic
    // numbers. It is trimmed before the check because some labels end in a blank. A label cut to
    // "Uhrz" fails here, while "Uhrzeit :" and "Std." pass.
    for (int n = 1; n <= pp().TotalPages(); ++n)
        for (const PageItem *text : pp().page(n).texts())
            if ((text->font.style & fsItalic) && text->text.contains(QRegularExpression("[A-Za-z]"))) {
                labels << text->text.trimmed();
                QVERIFY2(labels.last().endsWith(':') || labels.last().endsWith('.'), qPrintable(labels.last()));
            }
    // The loop above would also pass if it found no labels at all, so two known ones are asked for
    // by name.
    QVERIFY(labels.contains("Uhrzeit :"));
    // The documentation need not carry this label; the report and the blank form must.
    QVERIFY(labels.contains(herkunft == 11 ? "Datum der letzten Störung :" : "Datum der letzten Wartung :")
            || form == "Dokument");
}

// A date with its time of day is printed whole in its field, four-digit year and minutes.
void TestWorkOrderForms::datesWithTimeStandWhole_data()
{
    QTest::addColumn<int>("herkunft");
    QTest::addColumn<QStringList>("dates");
    // The third date is that of the previous maintenance. The fault order is created without a
    // task, so no such date is expected for it.
    QTest::newRow("maintenance") << 1 << QStringList{"09.12.2026 14:38", "09.12.2026 16:45", "02.11.2026 08:15"};
    QTest::newRow("fault") << 11 << QStringList{"09.12.2026 14:38", "09.12.2026 16:45"};
}

void TestWorkOrderForms::datesWithTimeStandWhole()
{
    QFETCH(int, herkunft);
    QFETCH(QStringList, dates);
    Site site;
    // The earlier order was due on 1 November at 07:00 and done on 2 November at 08:15. The form
    // must show the day it was done, "02.11.2026 08:15".
    site.workOrder(1, "2026-0005", {"Wal_WatId", "Wal_Status", "Wal_SollDatum", "Wal_IstDatum"},
                   {site.aufgabe, 4, QDateTime(QDate(2026, 11, 1), QTime(7, 0)), QDateTime(QDate(2026, 11, 2), QTime(8, 15))});
    // The null value leaves the fault order without a task, and so without a link to the earlier
    // order.
    const int wal = site.workOrder(herkunft, "2026-0006", {"Wal_WatId", "Wal_SollDatum", "Wal_IstDatum"},
                                   {herkunft == 1 ? QVariant(site.aufgabe) : QVariant(),
                                    QDateTime(QDate(2026, 12, 9), QTime(14, 38)), QDateTime(QDate(2026, 12, 9), QTime(16, 45))});
    site.printRapport({wal});
    const QStringList texts = allTexts(pp().page(1));
    // contains() on a string list compares whole entries, so a date cut to "09.12.2026 14:3" is
    // not accepted.
    for (const QString &date : dates)
        QVERIFY2(texts.contains(date), qPrintable(texts.join(" | ")));
}

void TestWorkOrderForms::onlyMaintenanceAndFaultFormsEachOnItsOwnPage()
{
    Site site;
    const int info = site.workOrder(12, "2026-0001");
    const int wartung = site.workOrder(1, "2026-0002");
    const int stoerung = site.workOrder(11, "2026-0003");
    // Four ids give two pages: the information order (herkunft 12) and the id without a work order
    // are passed over and must not leave empty pages between the forms.
    site.printRapport({info, wartung, 999999, stoerung});
    QCOMPARE(pp().TotalPages(), 2);
    QVERIFY(pp().page(1).findText("Rapport Wartung Ref-Nr: 2026-0002 (Offen)"));
    QVERIFY(pp().page(2).findText("Rapport Entstörung Ref-Nr: 2026-0003 (Offen)"));
    // Each form numbers its sections from 1.
    QVERIFY(pp().page(2).findText("1. Aggregat :"));
}

void TestWorkOrderForms::fullColumnMovesRightThenToANewPage()
{
    Site site;
    const int wal = site.workOrder(1, "2026-0009");
    // 70 steps are more than the two columns of one page hold, so the text has to change column
    // and then page.
    site.instructions(wal, 70);
    site.printRapport({wal});
    QCOMPARE(pp().TotalPages(), 2);
    const int left = PrnLinks + 20;
    // The + 1 counts both edges as part of the width. With edges at 100 and 1999, for example, the
    // middle is 100 + 1900 / 2 = 1050, and the right column's labels start at 1070.
    const int middle = PrnLinks + (PrnRechts - PrnLinks + 1) / 2;
    const int right = middle + 20;
    // The left column starts at 340, the right one 2 mm lower.
    QCOMPARE(placesOf(pp().page(1), "1. Aggregat :"), (QList<QPoint>{{left, 340}}));
    // Which step comes first in the right column depends on the row heights, so all 70 numbers are
    // tried. It is enough that one of them stands at the top of that column, 280 to the right of
    // its labels.
    bool rightColumnTop = false;
    for (int k = 1; k <= 70; ++k)
        for (const QPoint &p : placesOf(pp().page(1), QString::number(k) + "."))
            rightColumnTop |= p == QPoint(right + 280, 360);
    QVERIFY(rightColumnTop);
    // The next page has the full frame again and continues in the left column.
    const Page &second = pp().page(2);
    QVERIFY(second.findText("Rapport Wartung Ref-Nr: 2026-0009 (Offen)"));
    QVERIFY(second.findText("Bearbeiter : "));
    // value(0) gives the point (0, 0) when "70." is not on this page, so the comparison fails
    // instead of reading past the end of an empty list.
    QCOMPARE(placesOf(second, "70.").value(0).x(), left + 280);
    QVERIFY(second.findText("Unterschrift :"));
}

// The two forms differ in one case: without a unit the report leaves the field empty, while the
// documentation prints "Std.". A unit id that leads nowhere gives "Std." on both.
void TestWorkOrderForms::counterUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("rapport");
    QTest::addColumn<QString>("dokument");
    QTest::newRow("found") << "found" << "h" << "h";
    QTest::newRow("set but not found") << "missing" << "Std." << "Std.";
    QTest::newRow("no unit") << "none" << "" << "Std.";
}

void TestWorkOrderForms::counterUnit()
{
    QFETCH(QString, unit);
    QFETCH(QString, rapport);
    QFETCH(QString, dokument);
    Site site;
    // 4711 stands for a unit id with no row in ZeiDaten, and the null value for a pump with no
    // unit at all.
    const QVariant einheit = unit == "found" ? QVariant(site.stunden) : unit == "missing" ? QVariant(4711) : QVariant();
    site.db().exec("update AgrDaten set Agr_ZEinheit = ? where Agr_Id = ?", {einheit, site.pumpe});
    const int wal = site.workOrder(1, "2026-0010", {"Wal_Zaehlerstand"}, {1200.0});

    site.printRapport({wal});
    // This must be read before the documentation is printed, because pp() then holds the new
    // pages. The field stands at a different x on each form.
    QCOMPARE(textOnRowOf(pp().page(1), "Akt. Zählerstand :", PrnLinks + 20 + 520), rapport);
    WartungsdokumentDrucken(site.db(), wal, true);
    QCOMPARE(textOnRowOf(pp().page(1), "Zählerstand diese Wartung :", 1860), dokument);
}

void TestWorkOrderForms::supplierBlockStaysWhole()
{
    Site site;
    const int firma = insertRow(site.db(), "KonDaten", {"Kon_Firma"}, {"Hydro AG"});
    const int wal = site.workOrder(1, "2026-0020", {"Wal_KonId", "Wal_LName"}, {firma, "Meier"});
    insertRow(site.db(), "WfbDaten", {"Wfb_WalId", "Wfb_Bezeichnung"}, {wal, "Zeile 1"});
    QStringList zeilen;
    // The feedback grows by one line per round, so its end moves down the page step by step and
    // the supplier block has to fit, or move on, from 30 different positions. Round 3 prints
    // "Zeile 1" to "Zeile 3". The one row is updated each time, so the number of feedback entries
    // stays the same.
    for (int n = 1; n <= 30; ++n) {
        zeilen << QString("Zeile %1").arg(n);
        site.db().exec("update WfbDaten set Wfb_Bezeichnung = ? where Wfb_WalId = ?", {zeilen.join("\n"), wal});
        WartungsdokumentDrucken(site.db(), wal, true);
        const QStringList faults = textsOffPage(pp());
        QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 Zeilen Feedback: %2").arg(n).arg(faults.join("; "))));
    }
}

// Zero and null are different values on the report, "0,00" against an empty field, while the
// documentation leaves both empty.
void TestWorkOrderForms::numbers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("rapport");
    QTest::addColumn<QString>("dokument");
    QTest::newRow("thousands") << QVariant(12345.5) << "12.345,50" << "12.345,50";
    QTest::newRow("zero") << QVariant(0.0) << "0,00" << "";
    QTest::newRow("null") << QVariant() << "" << "";
}

void TestWorkOrderForms::numbers()
{
    QFETCH(QVariant, value);
    QFETCH(QString, rapport);
    QFETCH(QString, dokument);
    Site site;
    const int wal = site.workOrder(1, "2026-0011", {"Wal_FbExtKosten"}, {value});
    site.printRapport({wal});
    QCOMPARE(textOnRowOf(pp().page(1), "Externe Kosten : ", PrnLinks + 20 + 1200), rapport);
    WartungsdokumentDrucken(site.db(), wal, true);
    QCOMPARE(textOnRowOf(pp().page(1), "Externe Kosten : ", 1850), dokument);
}

void TestWorkOrderForms::quantitiesMultiplyAsStored()
{
    Site site;
    const int wal = site.workOrder(1, "2026-0012");
    const int art = insertRow(site.db(), "ArtDaten", {"Art_Bezeichnung", "Art_TechBez", "Art_Einheit"}, {"Schlauch", "DN 20", "m"});
    // 2.5 pieces at 10.0 must come to 25,00; a quantity cut to a whole number before multiplying
    // would give 20,00.
    insertRow(site.db(), "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Preis"}, {wal, art, 2.5, 10.0});
    WartungsdokumentDrucken(site.db(), wal, true);
    const Page &page = pp().page(1);
    QVERIFY(page.findText("2,5"));
    QVERIFY(page.findText("Schlauch; DN 20"));
    QVERIFY2(page.findText("25,00"), qPrintable(allTexts(page).join(" | ")));
    // A part without a stock item is a hand-store part of the work-report form.
    site.printRapport({wal});
    // The section number follows from what the form contains: here the hand-store parts are
    // section 3, on the blank form, with supplier and stock parts before them, section 5.
    QVERIFY(pp().page(1).findText("3. Ersatzteile ab Handlager :"));
    QVERIFY(pp().page(1).findText("2,5"));
}

// wieBisher is true where the article must still start at PrnLinks + 300. The last unit ends in a
// blank, which is part of the text looked up on the page.
void TestWorkOrderForms::partUnitKeepsClearOfTheArticle_data()
{
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<bool>("wieBisher");
    QTest::newRow("short unit keeps the column") << "m" << true;
    QTest::newRow("long unit moves the article") << "Kanister" << false;
    QTest::newRow("longest unit") << "Kanister a 25 Liter " << false;
}

// The article's name starts clear of every unit of the list and its field still ends where
// it did; short units leave the sheet as it was.
void TestWorkOrderForms::partUnitKeepsClearOfTheArticle()
{
    QFETCH(QString, einheit);
    QFETCH(bool, wieBisher);
    Site site;
    const int wal = site.workOrder(1, "2026-0014");
    // The name is 108 characters long, to put the right-hand limit checked below to the test; a
    // short name would stay clear of it in any case.
    const QString name = QString("Hydraulikoel HLP 46 fuer die Hebebuehne der Werkstatt ").repeated(2);
    const int kurz = insertRow(site.db(), "ArtDaten", {"Art_Bezeichnung", "Art_TechBez", "Art_Einheit"}, {"Dichtung", "D 20", "Stk"});
    const int lang = insertRow(site.db(), "ArtDaten", {"Art_Bezeichnung", "Art_TechBez", "Art_Einheit"}, {name, "HLP", einheit});
    insertRow(site.db(), "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Preis"}, {wal, kurz, 4.0, 1.0});
    insertRow(site.db(), "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Preis"}, {wal, lang, 2.0, 30.0});
    WartungsdokumentDrucken(site.db(), wal, true);
    const Page &page = pp().page(1);
    const PageItem *unit = page.findText(einheit);
    QVERIFY(unit);
    const PageItem *dichtung = page.findTextStarting("Dichtung; D 20");
    const PageItem *oel = page.findTextStarting("Hydraulikoel");
    QVERIFY(dichtung && oel);
    // Both parts are in one list, so the long unit of the second must move the article of the
    // first as well, even though "Stk" would leave it room.
    QCOMPARE(dichtung->rect.left(), oel->rect.left());
    QVERIFY2(unit->rect.right() < oel->rect.left(), qPrintable(QString("%1 / %2").arg(unit->rect.right()).arg(oel->rect.left())));
    // However far the start moves to the right, the article must end at least 400 before the right
    // edge, clear of what is printed there.
    QVERIFY(oel->rect.right() < PrnRechts - 400);
    if (wieBisher)
        QCOMPARE(oel->rect.left(), PrnLinks + 300);
}

void TestWorkOrderForms::informationDocumentation()
{
    Site site;
    const int wal = site.workOrder(12, "2026-0013");
    WartungsdokumentDrucken(site.db(), wal, true);
    const QStringList texts = allTexts(pp().page(1));
    QVERIFY(texts.contains("Dokumentation zur Information Ref-Nr: 2026-0013"));
    QVERIFY(texts.contains("Infotext :"));
    QVERIFY(texts.contains("2. Intern :"));
    // These belong to work that was carried out. counterUnit finds the last of these labels on the
    // documentation of a maintenance order; an information order must not have it.
    QVERIFY(!texts.contains("Feedback Bem. : "));
    QVERIFY(!texts.contains("3. Logistik :"));
    QVERIFY(!texts.contains("Zählerstand diese Wartung :"));
}

void TestWorkOrderForms::blankForm()
{
    Site site;
    LeererRapportDrucken(site.db());
    const QStringList texts = allTexts(pp().page(1));
    QVERIFY(texts.contains("Rapport"));
    for (const QString label : {"Kostenstelle :", "Ursachencode :", "Letzter Zählerstand :", "3. Externer Lieferant :",
                                 "4. Ersatzteile ab Lager :", "5. Ersatzteile ab Handlager :", "Int. Aufwand geplant :",
                                 "Unterschrift :"})
        QVERIFY2(texts.contains(label), qPrintable(label));
    // These are the numbers of the empty step lines, four of them. Whole texts are compared, so a
    // heading such as "5. Ersatzteile ab Handlager :" does not count as "5.".
    for (const QString &k : {"1.", "2.", "3.", "4."})
        QVERIFY(texts.contains(k));
    QVERIFY(!texts.contains("5."));
}

void TestWorkOrderForms::everyValueIsBound()
{
    Site site;
    // A completed order for the same task, so that the statements that look up the previous work
    // have something to find.
    const int older = site.workOrder(1, "2026-0020", {"Wal_WatId", "Wal_IstDatum", "Wal_SollDatum", "Wal_Status"},
                                     {site.aufgabe, QDateTime(QDate(2026, 1, 5), QTime()), QDateTime(QDate(2026, 1, 1), QTime()), 4});
    Q_UNUSED(older);
    // The apostrophe in the name would appear in the SQL text if a value were pasted into a
    // statement instead of being bound.
    const int kon = insertRow(site.db(), "KonDaten", {"Kon_Firma"}, {"O'Brien AG"});
    const int wal = site.workOrder(11, "2026-0021", {"Wal_WatId", "Wal_SollDatum", "Wal_KonId"},
                                   {site.aufgabe, QDateTime(QDate(2026, 3, 1), QTime()), kon});
    QStringList statements;
    // Installed after the inserts, so that it collects the statements of the two print routines
    // alone. It keeps the SQL text and ignores the bound values.
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) { statements << sql; });
    site.printRapport({wal});
    WartungsdokumentDrucken(site.db(), wal, true);
    // The observer holds a reference to the local list statements, so it has to be removed before
    // this function returns.
    Db::setStatementObserver({});
    // Without a single recorded statement the loop below would pass without having checked
    // anything.
    QVERIFY(!statements.isEmpty());
    // No quote is allowed at all, so even a fixed text in a statement has to be passed as a bound
    // value.
    for (const QString &sql : statements)
        QVERIFY2(!sql.contains('\''), qPrintable(sql));
    QVERIFY(allTexts(pp().page(1)).contains("O'Brien AG"));
}

// rapport says whether RB1 is preselected, rapportMoeglich whether it can be chosen. A finished
// order (status 4) merely loses the preselection; an information order (herkunft 12) cannot have
// the report at all.
void TestWorkOrderForms::wdoDialogDefaultsAndLeavesStatus_data()
{
    QTest::addColumn<int>("herkunft");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("rapport");
    QTest::addColumn<bool>("rapportMoeglich");
    QTest::newRow("open maintenance") << 1 << 2 << true << true;
    QTest::newRow("finished maintenance") << 1 << 4 << false << true;
    QTest::newRow("open fault") << 11 << 1 << true << true;
    QTest::newRow("information") << 12 << 1 << false << false;
}

void TestWorkOrderForms::wdoDialogDefaultsAndLeavesStatus()
{
    QFETCH(int, herkunft);
    QFETCH(int, status);
    QFETCH(bool, rapport);
    QFETCH(bool, rapportMoeglich);
    Site site;
    const int wal = site.workOrder(herkunft, "2026-0030", {"Wal_Status"}, {status});
    TPrinterWdoDlg dialog(site.db());
    // The members are set before show(); the title and the state of RB1 are checked after it.
    dialog.RefNr = "2026-0030";
    dialog.WalId = wal;
    dialog.WalStatus = status;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Drucken Wartungsdokument Referenz : 2026-0030"));
    QCOMPARE(dialog.RB1->isChecked(), rapport);
    QCOMPARE(dialog.RB1->isEnabled(), rapportMoeglich);
    QCOMPARE(dialog.PrnAuswahl1->settingsKey(), QString("PrnWdoDaten"));

    dialog.BtnDruckenClick();
    QVERIFY(dialog.Gedruckt);
    // The status is read from the database again, because printing must not move the order on to
    // another status.
    QCOMPARE(site.db().value("select Wal_Status from WalDaten where Wal_Id = ?", {wal}).toInt(), status);
}

// ---- the revision report ---------------------------------------------------------------------

class TestRevisionReport : public QObject
{
    Q_OBJECT

private slots:
    void templateLines_data();
    void templateLines();
    void damagedTemplateIsRefused();
    void listHoldsCompletedOrdersOfTheRangeByTreeOrder();
    void equipmentBlocks();
    void firstOpeningCreatesDefaultAndFilters();
};

// In ticked, the first digit stands for section 1 and the last for section 11. Once a template has
// lines, sections 1, 2, 4 and 6 are ticked regardless, and the others need a line of their own.
void TestRevisionReport::templateLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("ticked");   // sections 1..11 as 1/0
    QTest::addColumn<QString>("filter3");  // filter of section 3
    QTest::addColumn<bool>("wartungen");
    QTest::addColumn<bool>("stoerungen");
    QTest::addColumn<QString>("titel");
    // No lines at all means a new file: everything is ticked. Its default title ends in a colon,
    // unlike the one used when a file has lines but no title.
    QTest::newRow("new file") << QStringList{} << "11111111111" << "*" << true << true << "Lebenslaufeinträge:";
    QTest::newRow("faults left out") << QStringList{"CBWartungen", "TitelPrüfbericht", "Nr=3;TRUE;M-7;"}
                                     << "11110100000" << "M-7" << true << false << "Prüfbericht";
    // Just FALSE unticks. The empty field of section 5 and the lower-case "true" of section 7 both
    // tick, so with the fixed 1, 2, 4 and 6 the result is 11011110000.
    QTest::newRow("anything but FALSE ticks") << QStringList{"Nr=5;;x;", "Nr=7;true;;", "Nr=8;FALSE;;"}
                                              << "11011110000" << "*" << false << false << "Lebenslaufeinträge";
    QTest::newRow("fixed sections stay ticked") << QStringList{"Nr=1;FALSE;P;", "Nr=6;FALSE;;"}
                                                << "11010100000" << "*" << false << false << "Lebenslaufeinträge";
    // Skipped are numbers that are not whole (x, 3.5), numbers outside 1 to 11 (12, 0) and a line
    // with too few fields (Nr=3;TRUE). The good line after them still counts, so section 9 is
    // ticked.
    QTest::newRow("bad section lines skipped")
        << QStringList{"Nr=x;TRUE;a;", "Nr=3.5;TRUE;b;", "Nr=12;TRUE;c;", "Nr=0;TRUE;d;", "Nr=3;TRUE", "Nr=9;TRUE;Meier;"}
        << "11010100100" << "*" << false << false << "Lebenslaufeinträge";
    QTest::newRow("last title counts") << QStringList{"TitelA", "Nr=2;TRUE;;", "TitelB"} << "11010100000" << "*"
                                       << false << false << "B";
}

void TestRevisionReport::templateLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, ticked);
    QFETCH(QString, filter3);
    QFETCH(bool, wartungen);
    QFETCH(bool, stoerungen);
    QFETCH(QString, titel);
    RevTemplate t;
    t.apply(lines, true);
    QString got;
    for (int n = 1; n <= RevTemplate::SectionCount; ++n)
        got += t.section(n).ticked ? '1' : '0';
    QCOMPARE(got, ticked);
    QCOMPARE(t.section(3).filter, filter3);
    QCOMPARE(t.wartungen, wartungen);
    QCOMPARE(t.stoerungen, stoerungen);
    QCOMPARE(t.titel, titel);

    // What is saved reads back the same.
    RevTemplate again;
    // The second object starts from its defaults, so a setting that lines() failed to write would
    // show up as a difference.
    again.apply(t.lines(), true);
    QCOMPARE(again.lines(), t.lines());
}

void TestRevisionReport::damagedTemplateIsRefused()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Kaputt.Rev");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A line of 40000 characters makes load() refuse the file, although a valid line follows it.
    f.write(QByteArray(40000, 'N') + "\r\nNr=3;TRUE;x;\r\n");
    f.close();
    RevTemplate t;
    t.titel = "Unverändert";
    QString error;
    QVERIFY(!t.load(file, false, &error));
    QVERIFY(error.contains("Kaputt.Rev"));
    // A refused file must leave the template as it was, so nothing may be applied before the file
    // has been accepted.
    QCOMPARE(t.titel, QString("Unverändert"));

    // Opening for writing alone empties the file, so nothing of the long line is left.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Short but senseless lines, with bytes that are not valid UTF-8, are no reason to refuse the
    // file. The last line, "Titel" with nothing after it, sets an empty title rather than the
    // default.
    f.write("\xff\xfe;;;Nr=;\nNr=\xff;FALSE;;\nNr=;;;;\nTitel");
    f.close();
    QVERIFY(t.load(file, false, &error));
    QCOMPARE(t.titel, QString());
}

void TestRevisionReport::listHoldsCompletedOrdersOfTheRangeByTreeOrder()
{
    Site site;
    const int motor = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {site.halle, "Motor"});
    const int fremd = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {site.werk, "Fremd"});
    // The time of day matters for the last day of the range: C, done on 20 May at 15:30, must be
    // in a range that ends on 20 May, which a comparison with midnight would miss.
    const auto at = [](int day) { return QDateTime(QDate(2026, 5, day), QTime(15, 30)); };
    const int a = site.workOrder(1, "A", {"Wal_Status", "Wal_IstDatum"}, {4, at(10)});
    const int b = site.workOrder(11, "B", {"Wal_Status", "Wal_IstDatum", "Wal_AgrId"}, {4, at(2), motor});
    // Each of the next four orders misses one condition: status 3 instead of 4, a day after the
    // range, an information order, and equipment outside the branch.
    site.workOrder(1, "offen", {"Wal_Status", "Wal_IstDatum"}, {3, at(10)});
    site.workOrder(1, "zu spät", {"Wal_Status", "Wal_IstDatum"}, {4, at(21)});
    site.workOrder(12, "Info", {"Wal_Status", "Wal_IstDatum"}, {4, at(10)});
    site.workOrder(1, "fremd", {"Wal_Status", "Wal_IstDatum", "Wal_AgrId"}, {4, at(10), fremd});
    const int c = site.workOrder(1, "C", {"Wal_Status", "Wal_IstDatum"}, {4, at(20)});

    const QList<int> branch{site.halle, site.pumpe, motor};
    const auto ids = [](const QList<RevisionListRow> &rows) {
        QList<int> out;
        for (const auto &r : rows)
            out << r.walId;
        return out;
    };
    // The rows follow the order of branch, not the date: A and C on the pump come before B on the
    // motor, although B, of 2 May, is the oldest.
    QCOMPARE(ids(revisionListRows(site.db(), branch, QDate(2026, 5, 1), QDate(2026, 5, 20), true, true)),
             (QList<int>{a, c, b}));
    // With the last argument false, fault orders are left out, which removes B.
    QCOMPARE(ids(revisionListRows(site.db(), branch, QDate(2026, 5, 1), QDate(2026, 5, 20), true, false)),
             (QList<int>{a, c}));
}

void TestRevisionReport::equipmentBlocks()
{
    Site site;
    const int motor = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"},
                                {site.halle, "Motor", "M-1"});
    const auto done = [&](int agr, const QString &ref) {
        return site.workOrder(1, ref, {"Wal_Status", "Wal_IstDatum", "Wal_AgrId"},
                              {4, QDateTime(QDate(2026, 5, 3), QTime()), agr});
    };
    // The pump comes back after the motor, so that the test shows whether blocks follow the order
    // of the list or are gathered by equipment.
    const QList<int> order{done(site.pumpe, "1"), done(site.pumpe, "2"), done(motor, "3"), done(site.pumpe, "4")};
    PrnLbDlg->SgDat.clear();
    PrnLbDlg->SgDat.setColumnCount(13);
    // Row 0 is left without an order, so the orders start at row 1, each with its id in column 7.
    PrnLbDlg->SgDat.setRowCount(1);
    for (int id : order)
        PrnLbDlg->SgDat.appendRow({"", "", "", "", "", "", "", QString::number(id)});
    // The order ids reach the report through SgDat here, not through LB0 as in printRapport.
    PrnLbDlg->LB0 = QStringList{"1", "2", "3", "4", "6"};
    RevisionsberichtDrucken(site.db(), "Revision 2026");
    const Page &page = pp().page(1);
    QVERIFY(page.findText("Revision 2026"));
    // Neighbouring orders on the same equipment share one block. Pump, pump, motor, pump therefore
    // makes three blocks: the pump's heading twice, the motor's once, and "Masch. Nr :" three
    // times.
    QCOMPARE(placesOf(page, "Pumpe 3").size(), 2);
    QCOMPARE(placesOf(page, "Motor").size(), 1);
    QCOMPARE(placesOf(page, "Masch. Nr :").size(), 3);
    QVERIFY(page.findText("Wartung : Auftrag 4"));
    QVERIFY(!page.findText("Herkunft :"));
    QVERIFY(page.findText("Seite  1/1"));
}

void TestRevisionReport::firstOpeningCreatesDefaultAndFilters()
{
    Site site;
    MessageRecorder messages;
    const int motor = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {site.pumpe, "Motor"});
    // Taken from today's date so that both orders fall into the range the window opens with,
    // whenever the test runs.
    const QDateTime gestern = QDateTime(QDate::currentDate().addDays(-1), QTime(8, 0));
    site.workOrder(1, "A", {"Wal_Status", "Wal_IstDatum"}, {4, gestern});
    site.workOrder(11, "B", {"Wal_Status", "Wal_IstDatum", "Wal_AgrId"}, {4, gestern, motor});

    TAgrRevLebDlg window(site.db(), {site.pumpe, motor});
    window.show();
    const QString file = ProfileFile::folder(PfadDB) + "/Default.Rev";
    // The test has not written this file; opening the window must have created it.
    QVERIFY(QFile::exists(file));
    QCOMPARE(window.windowTitle(), QString("Revisionsbericht <Default.Rev>"));
    QVERIFY(window.CBWartungen->isChecked() && window.CBStoerungen->isChecked());
    QCOMPARE(window.EdAggregat->text(), QString("Werk\\Halle 2\\Pumpe 3"));
    QCOMPARE(window.SgAnz->rowCount(), 2);
    const auto saved = TextFile::readLines(file, SettingsFileLimits);
    // readLines() may come back without a result, so saved is tested first. Section 11 ticked with
    // the filter "*" is what a new template holds.
    QVERIFY(saved && saved->contains("Nr=11;TRUE;*;"));

    // "Mot" fits the motor's order B but not the pump's order A. The new filter takes effect with
    // FilterAnwenden().
    window.Sg1->setValue(0, 2, "Mot");
    window.FilterAnwenden();
    QCOMPARE(window.SgAnz->rowCount(), 1);
    QCOMPARE(window.GbListe->title(), QString("Liste enthält 1/2 Einträge"));

    // B is a fault order, so leaving out faults empties the list. click() acts like the user's
    // click and also sends the clicked signal, which setChecked() would not.
    window.CBStoerungen->click();
    QCOMPARE(window.SgAnz->rowCount(), 0);
    QVERIFY(window.modified());
}

// The test classes are declared in this .cpp with Q_OBJECT, so the moc file has to be included
// below, after their declarations, or their slots could not be found and run.
VEXA_TEST_MAIN(TestPrintFrame, TestWorkOrderForms, TestRevisionReport)

#include "tst_workorderprints.moc"
