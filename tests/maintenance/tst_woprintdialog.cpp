/*
 * Tests the printing of work orders on three levels: the list that LadeWartungen fills, the dialog
 * TPrinterWalDlg, and the print command of the TWalDatDlg window. Each test builds its own Site,
 * inserts orders through it, runs the code under test and reads the result back from the grid, the
 * dialog's fields, the virtual printer or the database. Site also fills globals such as DM1 and
 * PfadDB and clears them at its end, so dialogs and windows are created after it and destroyed
 * before it. The status numbers are 1 open, 2 planned, 3 printed and 4 done.
 */
#include "AllRights.h"
#include "DBVexaProf.h"
#include "DmKonDb.h"
#include "DmWatDb.h"
#include "FixedClock.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "PrintForms.h"
#include "PrinterWalDialog.h"
#include "PrnStandard.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TextFile.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WalDatDialog.h"
#include "WalDruckListe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The time that Site's clock is fixed to. It lies after 1 March, the due date order() gives, so
// the orders are already due while a test runs.
const QDateTime Now(QDate(2026, 3, 20), QTime(10, 0));

// An invalid QTime beside a valid date makes Qt take midnight, so tag(2, 1) is 1 February 2026,
// 00:00.
QDateTime tag(int m, int d)
{
    return QDateTime(QDate(2026, m, d), QTime());
}

// The cast to a reference throws std::bad_cast if another kind of printer system is installed, so
// a wrong setup ends the test at once instead of handing on a null pointer.
VirtualPrinterSystem &drucker()
{
    return dynamic_cast<VirtualPrinterSystem &>(printerSystem());
}

// A pump of the department "Technik", a fan without department, two staff members.
struct Site
{
    Site()
    {
        // The globals only borrow these pointers; the unique_ptr members stay the owners.
        DM1 = dm.get();
        DBWat = wat.get();
        DBKon = kon.get();
        // The temporary folder is removed together with the Site. Vorlagen must exist before a
        // test can write a template into it.
        PfadDB = m_folder.path();
        QDir(PfadDB).mkdir("Vorlagen");
        AktPerNr = QStringLiteral("77");
        // The locale is shared by the whole program, so the previous one is kept here and put back
        // by the destructor.
        m_locale = FmtSettings;
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        setPrintParameterSource([](int) { return QString(); });
        technik = insertRow(db(), "GrpDaten", {"Grp_Name"}, {"Technik"});
        huber = insertRow(db(), "MabDaten", {"Mab_Name"}, {"Huber"});
        meier = insertRow(db(), "MabDaten", {"Mab_Name"}, {"Meier"});
        pumpe = equipment("Pumpe", "PU-12", technik);
        luefter = equipment("Lüfter", "LU-7");
    }
    // This body runs before the members are destroyed, so the globals are cleared while dm, wat
    // and kon still live and none of them is left pointing to a deleted object.
    ~Site()
    {
        setPrintParameterSource({});
        FmtSettings = m_locale;
        PfadDB.clear();
        DBKon = nullptr;
        DBWat = nullptr;
        DM1 = nullptr;
    }
    // A copy would clear the shared globals when it is destroyed, while the first Site still needs
    // them.
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    Db &db() { return dm->db(); }

    int equipment(const QString &name, const QString &benAdr, const QVariant &grpId = {})
    {
        return insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"}, {1, name, benAdr, grpId});
    }
    // Every order is due on 1 March 2026, so the order of the list never depends on the due date.
    // Leaving out mabId and ist writes null: an order without staff member and without execution
    // date.
    int order(int agrId, int status, const QString &referenz, int herkunft = 1, const QVariant &mabId = {},
              const QVariant &ist = {})
    {
        return insertRow(db(), "WalDaten",
                         {"Wal_AgrId", "Wal_Status", "Wal_Referenz", "Wal_Herkunft", "Wal_MabId", "Wal_SollDatum",
                          "Wal_IstDatum", "Wal_Bezeichnung"},
                         {agrId, status, referenz, herkunft, mabId, tag(3, 1), ist, "Auftrag " + referenz});
    }
    // Reads the status from the database, so a test sees what was stored and not what the dialog
    // believes.
    int status(int walId) { return db().value("select Wal_Status from WalDaten where Wal_Id = ?", {walId}).toInt(); }

    // The declaration order matters: dm is built from the settings of t, and wat and kon from the
    // database of dm. Destruction runs the other way round, so dm outlives the two that were built
    // on it.
    TestDatabase t;
    FixedClock clock{Now};
    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>(t.settings());
    std::unique_ptr<TDBWat> wat = std::make_unique<TDBWat>(dm->db());
    std::unique_ptr<TDBKon> kon = std::make_unique<TDBKon>(dm->db());
    PrintForms forms;
    MessageRecorder messages;
    int technik = 0;
    int huber = 0;
    int meier = 0;
    int pumpe = 0;
    int luefter = 0;

private:
    QTemporaryDir m_folder;
    AllRights m_rights;
    QLocale m_locale;
};

// The equipment names of the listed orders, in list order.
QStringList listed()
{
    // Column 5 of the grid holds the equipment name. LadeWartungen must have filled PrnLbDlg
    // before this is called.
    QStringList names;
    for (int i = 0; i < PrnLbDlg->SgSort.rowCount(); ++i)
        names << PrnLbDlg->SgSort.cell(5, i);
    return names;
}

// Each test changes single fields of the returned selection. With grpId -1 and mabId 0 the list
// comes by staff member; unknownStaffAndDepartment() also uses the reverse pair, 0 and -1, to get
// it by department.
WalDruckAuswahl alleOffenen()
{
    WalDruckAuswahl a;
    a.grpId = -1;
    a.mabId = 0;
    a.offen = true;
    a.geplant = true;
    a.minDatum = QDate(2026, 1, 1);
    return a;
}

} // namespace

// ---- the list the dialog prints ----------------------------------------------------------------

class TestPrintList : public QObject
{
    Q_OBJECT
private slots:
    void msrFilter_data();
    void msrFilter();
    void informationAndInstructionsNeverListed();
    void doneOrdersFromTheDateOnly();
    void unknownStaffAndDepartment();
    void handedOverListKeepsItsOrder();
};

// The expected names are in case-sensitive order, capitals before small letters, because
// msrFilter() sorts the result that way before comparing. That is why "ab" stands last in its
// rows.
void TestPrintList::msrFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("starts with") << "AB*" << QStringList{"AB-1", "ab"};
    QTest::newRow("ends with") << "*AB" << QStringList{"X-AB", "ab"};
    QTest::newRow("contains") << "*AB*" << QStringList{"AB-1", "X-AB", "XABX", "ab"};
    QTest::newRow("exactly, any case") << "AB" << QStringList{"ab"};
    QTest::newRow("lower case") << "ab*" << QStringList{"AB-1", "ab"};
    // As a wildcard for one character, the underscore would also let AXB through. In the same way,
    // a percent sign standing for any text would find AB-1 and others in the next row.
    QTest::newRow("underscore is no wildcard") << "A_B" << QStringList{"A_B"};
    QTest::newRow("percent is no wildcard") << "%B*" << QStringList{};
    QTest::newRow("quote is text") << "X'*" << QStringList{};
}

void TestPrintList::msrFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    Site site;
    // Name and address are the same text, so the names from listed() show directly which addresses
    // matched.
    for (const QString &adr : {"AB-1", "X-AB", "XABX", "ab", "A_B", "AXB"})
        site.order(site.equipment(adr, adr), 1, "R-" + QString(adr));
    WalDruckAuswahl a = alleOffenen();
    a.fmsr = filter;
    QCOMPARE(LadeWartungen(site.db(), a, {}), int(expected.size()));
    QStringList names = listed();
    names.sort(Qt::CaseSensitive);
    QCOMPARE(names, expected);
}

// All five orders are open and the selection asks for open ones, so only Wal_Herkunft can keep an
// order out: 12 and 13 are dropped, while 1, 10 and 11 stay.
void TestPrintList::informationAndInstructionsNeverListed()
{
    Site site;
    for (const int herkunft : {1, 10, 11, 12, 13})
        site.order(site.equipment(QString("H%1").arg(herkunft), "x"), 1, QString("R%1").arg(herkunft), herkunft);
    WalDruckAuswahl a = alleOffenen();
    QCOMPARE(LadeWartungen(site.db(), a, {}), 3);
    QStringList names = listed();
    names.sort();
    QCOMPARE(names, QStringList({"H1", "H10", "H11"}));
    // LB1 has to be filtered like the grid, with one entry for each listed order.
    QCOMPARE(PrnLbDlg->LB1.size(), 3);
}

// The lower limit is inclusive and applies to the execution date: with 1 February as the limit, 31
// January drops out and 1 February stays. Both orders are due on 1 March, so a comparison with the
// due date would have kept both. The open order is missing because offen is switched off.
void TestPrintList::doneOrdersFromTheDateOnly()
{
    Site site;
    site.order(site.equipment("Alt", "x"), 4, "R1", 1, {}, tag(1, 31));
    site.order(site.equipment("Neu", "x"), 4, "R2", 1, {}, tag(2, 1));
    site.order(site.equipment("Offen", "x"), 1, "R3");
    WalDruckAuswahl a = alleOffenen();
    a.minDatum = QDate(2026, 2, 1);
    a.erledigt = true;
    a.offen = false;
    a.geplant = false;
    LadeWartungen(site.db(), a, {});
    QCOMPARE(listed(), QStringList{"Neu"});
}

void TestPrintList::unknownStaffAndDepartment()
{
    Site site;
    site.order(site.luefter, 1, "R1");
    site.order(site.pumpe, 1, "R2", 1, site.huber);
    WalDruckAuswahl a = alleOffenen();
    LadeWartungen(site.db(), a, {});
    // Same due date: by staff member, the one without in quotes first.
    QCOMPARE(PrnLbDlg->SgSort.cell(3, 0), "\"unbekannt\"");
    QCOMPARE(PrnLbDlg->SgSort.cell(3, 1), "Huber");
    // Now the departments lead, so the quoted placeholder moves to column 2. The missing staff
    // member in column 3 of the same row then reads unbekannt without quotes.
    a.grpId = 0;
    a.mabId = -1;
    a.sortiert = true;
    LadeWartungen(site.db(), a, {});
    // Sorted by department: the fan without one ("unbekannt" in quotes) before "Technik".
    QCOMPARE(PrnLbDlg->SgSort.cell(2, 0), "\"unbekannt\"");
    QCOMPARE(PrnLbDlg->SgSort.cell(3, 0), "unbekannt");
    QCOMPARE(PrnLbDlg->SgSort.cell(2, 1), "Technik");
}

// With anzTyp 2 the handed-over ids decide content and order: the done order drops out of the four
// and the others stay as C, A, B. With sortiert, Huber's B moves ahead of Meier's orders, and C
// still comes before A although A has the lower id.
void TestPrintList::handedOverListKeepsItsOrder()
{
    Site site;
    const int a = site.order(site.equipment("A", "x"), 1, "R1", 1, site.meier);
    const int b = site.order(site.equipment("B", "x"), 2, "R2", 1, site.huber);
    const int c = site.order(site.equipment("C", "x"), 1, "R3", 1, site.meier);
    const int fertig = site.order(site.equipment("D", "x"), 4, "R4");
    WalDruckAuswahl w;
    w.anzTyp = 2;
    QCOMPARE(LadeWartungen(site.db(), w, {c, fertig, a, b}), 3);
    QCOMPARE(listed(), QStringList({"C", "A", "B"}));
    w.sortiert = true;
    LadeWartungen(site.db(), w, {c, fertig, a, b});
    QCOMPARE(listed(), QStringList({"B", "C", "A"}));
}

// ---- the dialog --------------------------------------------------------------------------------

class TestPrintDialog : public QObject
{
    Q_OBJECT
private slots:
    void allFormsMarkThePlannedOrdersPrinted();
    void previewMarksOnlyWhenPrinted_data();
    void previewMarksOnlyWhenPrinted();
    void failedPrinterMarksNothing_data();
    void failedPrinterMarksNothing();
    void singleFormMarksOnlyAPlannedOrder_data();
    void singleFormMarksOnlyAPlannedOrder();
    void statusGroupsNeverAllUnchecked();
    void damagedTemplateKeepsTheDialogOpen();
    void emptyListDisablesPrinting();
};

// The list of five goes out as one print job, but only the three planned orders move from 2 to 3.
// AnzChange therefore counts changed orders, not listed ones.
void TestPrintDialog::allFormsMarkThePlannedOrdersPrinted()
{
    Site site;
    QList<int> geplant;
    for (int i = 0; i < 3; ++i)
        geplant << site.order(site.pumpe, 2, QString("P%1").arg(i));
    const int o1 = site.order(site.pumpe, 1, "O1");
    const int o2 = site.order(site.pumpe, 1, "O2");
    TPrinterWalDlg dialog(site.db());
    // These fields are set before show(); the check boxes and the count are read after it. WalTyp
    // 0 ticks open and planned together. MinDatum, 20 March, is later than the due date of all
    // five orders and they are counted all the same, so it does not hold back orders that are not
    // done.
    dialog.WalTyp = 0;
    dialog.MinDatum = Now;
    dialog.show();
    QVERIFY(dialog.CB11->isChecked() && dialog.CB12->isChecked());
    QCOMPARE(dialog.AnzWal, 5);
    dialog.RB6->click();
    dialog.BtnDruckenClick();
    QCOMPARE(dialog.AnzChange, 3);
    QVERIFY(dialog.WalChange);
    for (const int id : geplant)
        QCOMPARE(site.status(id), 3);
    QCOMPARE(site.status(o1), 1);
    QCOMPARE(site.status(o2), 1);
    QCOMPARE(drucker().jobs().size(), 1);
}

void TestPrintDialog::previewMarksOnlyWhenPrinted_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("closed without printing") << false;
    QTest::newRow("printed from the preview") << true;
}

void TestPrintDialog::previewMarksOnlyWhenPrinted()
{
    QFETCH(bool, printed);
    Site site;
    const int a = site.order(site.pumpe, 2, "P1");
    const int b = site.order(site.pumpe, 2, "P2");
    TPrinterWalDlg dialog(site.db());
    dialog.WalTyp = 2;
    dialog.MinDatum = Now;
    dialog.show();
    dialog.RB6->click();
    // The reaction is registered before BtnVorschauClick(), because the checks right after that
    // call expect the preview to be over. Merely looking at the preview must leave both orders at
    // status 2.
    answerDialog<TPrnPrevDlg>([printed](TPrnPrevDlg &preview) {
        if (printed)
            preview.SB1Click();
        else
            preview.reject();
    });
    dialog.BtnVorschauClick();
    QCOMPARE(dialog.AnzChange, printed ? 2 : 0);
    QCOMPARE(dialog.WalChange, printed);
    QCOMPARE(site.status(a), printed ? 3 : 2);
    QCOMPARE(site.status(b), printed ? 3 : 2);
}

void TestPrintDialog::failedPrinterMarksNothing_data()
{
    QTest::addColumn<bool>("installiert");
    QTest::newRow("no printer installed") << false;
    QTest::newRow("printer refuses") << true;
}

// A form that never reached the printer leaves its order planned, says why and keeps the
// dialog open with its choices.
void TestPrintDialog::failedPrinterMarksNothing()
{
    QFETCH(bool, installiert);
    Site site;
    const int a = site.order(site.pumpe, 2, "P1");
    // Two ways to fail: the installed printer refuses, or a new printer system without a printer
    // takes the place of the current one.
    if (installiert)
        drucker().printers[0].failing = true;
    else
        setPrinterSystem(std::make_unique<VirtualPrinterSystem>());
    MessageRecorder messages;
    TPrinterWalDlg dialog(site.db());
    // With WalId set, the dialog is about this one order and opens with RB1 already chosen.
    dialog.WalId = a;
    dialog.RefNr = "P1";
    dialog.show();
    QVERIFY(dialog.RB1->isChecked());
    dialog.BtnDrucken->click();
    QCOMPARE(dialog.AnzChange, 0);
    QVERIFY(!dialog.WalChange);
    QCOMPARE(site.status(a), 2);
    QVERIFY(dialog.isVisible());
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts()[0].startsWith("Der Druck ist fehlgeschlagen."));
}

void TestPrintDialog::singleFormMarksOnlyAPlannedOrder_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("after");
    QTest::newRow("open") << 1 << 1;
    QTest::newRow("planned") << 2 << 3;
    QTest::newRow("printed") << 3 << 3;
    QTest::newRow("done") << 4 << 4;
}

// Only status 2 moves on. Printing a done order again must not throw it back from 4 to 3, and
// AnzChange stays 0 wherever the status does not change.
void TestPrintDialog::singleFormMarksOnlyAPlannedOrder()
{
    QFETCH(int, status);
    QFETCH(int, after);
    Site site;
    const int id = site.order(site.pumpe, status, "X1");
    TPrinterWalDlg dialog(site.db());
    dialog.WalId = id;
    dialog.RefNr = "X1";
    dialog.show();
    QCOMPARE(dialog.RB1->text(), "Aktuellen Entstörungsrapport [RefNr.: X1] drucken");
    QVERIFY(!dialog.RB4->isEnabled());
    dialog.BtnDruckenClick();
    QCOMPARE(site.status(id), after);
    QCOMPARE(dialog.AnzChange, status == 2 ? 1 : 0);
}

void TestPrintDialog::statusGroupsNeverAllUnchecked()
{
    Site site;
    site.order(site.pumpe, 2, "P1");
    TPrinterWalDlg dialog(site.db());
    dialog.WalTyp = 2;
    dialog.MinDatum = Now;
    dialog.show();
    QVERIFY(!dialog.CB11->isChecked() && dialog.CB12->isChecked() && !dialog.CB13->isChecked());
    // This click would untick the only ticked group. The dialog has to keep it ticked, otherwise
    // the list would become empty and AnzWal would fall from 1 to 0.
    dialog.CB12->click();
    QVERIFY(dialog.CB12->isChecked());
    QCOMPARE(dialog.AnzWal, 1);
}

void TestPrintDialog::damagedTemplateKeepsTheDialogOpen()
{
    Site site;
    site.order(site.pumpe, 1, "O1");
    // The template is written before the dialog is built, so that CBVorlage can offer it at index
    // 1. It has a single line, hence the position "Zeile 1:" in the message.
    QVERIFY(TextFile::writeWindows1252(QDir(PfadDB).filePath("Vorlagen/Kaputt.WPR"), {"[ANZEIGE1]=x"}));
    TPrinterWalDlg dialog(site.db());
    dialog.WalTyp = 1;
    dialog.MinDatum = Now;
    dialog.show();
    dialog.CBVorlage->setCurrentIndex(1);
    dialog.RB5->click();
    dialog.BtnDrucken->click();
    // The error is reported once and before any output, so no job reaches the printer.
    QCOMPARE(site.messages.messages.size(), 1);
    QVERIFY(site.messages.texts().first().contains("Zeile 1:"));
    QVERIFY(dialog.isVisible());
    QVERIFY(drucker().jobs().isEmpty());
}

void TestPrintDialog::emptyListDisablesPrinting()
{
    Site site;
    TPrinterWalDlg dialog(site.db());
    dialog.WalTyp = 1;
    dialog.MinDatum = Now;
    dialog.show();
    QCOMPARE(dialog.AnzWal, 0);
    QVERIFY(!dialog.BtnDrucken->isEnabled());
    QVERIFY(!dialog.BtnVorschau->isEnabled());
    // RB3 does not depend on the list: choosing it enables printing although there is no order at
    // all.
    dialog.RB3->click();
    QVERIFY(dialog.BtnDrucken->isEnabled());
}

// ---- the overview's print command --------------------------------------------------------------

class TestOverviewPrint : public QObject
{
    Q_OBJECT
private slots:
    void printingFormsOfABranchMovesItsOrders();
};

void TestOverviewPrint::printingFormsOfABranchMovesItsOrders()
{
    Site site;
    site.order(site.pumpe, 2, "P1");
    site.order(site.pumpe, 2, "P2");
    // Declared after site, the window is destroyed first, while the globals are still set.
    auto window = openModuleWindow<TWalDatDlg>(19);
    QVERIFY(window->commandEnabled("BtnDrucken"));
    QVERIFY(!window->commandEnabled("BtnRuestliste"));
    QTreeWidgetItem *geplant = window->statusWurzel(2);
    geplant->setExpanded(true);
    window->TV1->setCurrentItem(geplant->child(0));
    // From an order, its form only; the list of the branch is printed from the branch.
    QVERIFY(opens<TPrinterWalDlg>([&] { window->triggerCommand("BtnDrucken"); }, [](TPrinterWalDlg &dialog) {
        // A failing QVERIFY in here leaves only the lambda, but the failure is still recorded for
        // the test.
        QVERIFY(dialog.WalId > 0);
        QVERIFY(dialog.RB1->isChecked());
    }));

    window->TV1->setCurrentItem(geplant);
    // The values are copied out and compared after the dialog is finished, where a failing check
    // ends the test function itself. Starting at -1, they also fail the comparison if the dialog
    // never opened.
    int walTyp = -1;
    int anzWal = -1;
    opens<TPrinterWalDlg>([&] { window->triggerCommand("BtnDrucken"); }, [&](TPrinterWalDlg &dialog) {
        walTyp = dialog.WalTyp;
        anzWal = dialog.AnzWal;
        dialog.RB6->click();
        dialog.BtnDruckenClick();
    });
    QCOMPARE(walTyp, 2);
    QCOMPARE(anzWal, 2);
    QVERIFY(site.messages.texts().isEmpty());
    // The branches are fetched again instead of using geplant, so the check does not depend on the
    // old item surviving the refresh. Both orders have left branch 2 and are counted in the text
    // of branch 3.
    QCOMPARE(window->statusWurzel(2)->childCount(), 0);
    QVERIFY(window->statusWurzel(3)->text(0).endsWith("(2)"));
}

// Classes with Q_OBJECT in a .cpp file need the matching .moc included after their definitions.
VEXA_TEST_MAIN(TestPrintList, TestPrintDialog, TestOverviewPrint)

#include "tst_woprintdialog.moc"
