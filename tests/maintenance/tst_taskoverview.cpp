/*
 * Tests the overview window of planned tasks: which appointments it lists, for whom, with which
 * status light, and how it reacts to choosing staff, reactivation, double clicks, export and
 * changes made elsewhere. A test that needs data builds a Site, which points the program's global
 * data modules at a private database, inserts orders through it and then opens the window. The
 * current user and the module's write right must be set between those two steps, after the Site
 * has put in its defaults and before the window opens. Expectations are checked against the grid,
 * against the list function read directly, or against the exported workbook.
 */
#include "AalEdiDialog.h"
#include "AllRights.h"
#include "AufUbsDialog.h"
#include "AufUbsListe.h"
#include "DBVexaProf.h"
#include "DmKonDb.h"
#include "DmWatDb.h"
#include "FileAnswers.h"
#include "FixedClock.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "OpenAppointmentMark.h"
#include "SaveDialog.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "WalEdiDialog.h"
#include "WalPlanung.h"
#include "WalQuittierung.h"
#include "WorkOrderCodes.h"
#include "WorkOrderDelete.h"
#include "WorkOrderEdit.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Index of the window's module, used both to open it and to set its write right in MenTab.
constexpr int Modul = 23;
// The fixed "now" of the tests. Orders from termin() are due on 1 March, eight days earlier.
const QDateTime Jetzt(QDate(2026, 3, 9), QTime(10, 0));

// Day first, then month and hour, because most tests vary only the day: am(11) is 11 March at
// midnight, am(11, 3, 8) the same day at 8:00.
QDateTime am(int tag, int monat = 3, int stunde = 0)
{
    return QDateTime(QDate(2026, monat, tag), QTime(stunde, 0));
}

// The program's data modules on a private database with every right, the item "Pumpe 3"
// and the staff members "Meier" (P1) and "Huber" (P'2) with time capture and "Zimmer" (P3)
// without.
struct Site
{
    // The order of the members matters: the data module takes its settings from the database, and
    // wat, kon and db all refer to the module. Destruction runs the other way round, so the
    // database goes last.
    TestDatabase t;
    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>(t.settings());
    TDBWat wat{dm->db()};
    TDBKon kon{dm->db()};
    MessageRecorder messages;
    Db &db = dm->db();
    int agrId = 0;
    int meier = 0;
    int huber = 0;
    int zimmer = 0;
    int dringend = 0;
    // Number of the last order created; it gives each order its own reference, 2026-0001,
    // 2026-0002 and so on.
    int orders = 0;

    // The user's personnel number is saved before the body replaces it with that of Meier. A test
    // that needs another user sets AktPerNr after building the Site. The globals are set before
    // the rows are inserted, and the new ids are kept for the tests.
    Site() : m_perNr(AktPerNr)
    {
        DM1 = dm.get();
        DBWat = &wat;
        DBKon = &kon;
        AktPerNr = QStringLiteral("P1");
        agrId = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"}, {1, "Pumpe 3", "P-3"});
        meier = insertRow(db, "MabDaten", {"Mab_Name", "Mab_PerNr", "Mab_StdErfass"}, {"Meier", "P1", 1});
        huber = insertRow(db, "MabDaten", {"Mab_Name", "Mab_PerNr", "Mab_StdErfass"}, {"Huber", "P'2", 1});
        zimmer = insertRow(db, "MabDaten", {"Mab_Name", "Mab_PerNr", "Mab_StdErfass"}, {"Zimmer", "P3", 0});
        dringend = insertRow(db, "WprDaten", {"Wpr_Bezeichnung"}, {"dringend"});
    }
    // The body runs before the members are destroyed, so the globals are cleared while their
    // objects still exist. The personnel number from before the test comes back.
    ~Site()
    {
        DBKon = nullptr;
        DBWat = nullptr;
        DM1 = nullptr;
        AktPerNr = m_perNr;
    }
    // Not copyable: the globals point into this object, and db refers to its own data module.
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    // A planned order of the item with its appointment for the staff member; returns the order.
    int termin(int mabId, const QDateTime &start, const QString &titel, int herkunft = 1, const QVariant &maxDatum = {})
    {
        // The due date is always 1 March, whatever the start of the appointment. Without maxDatum
        // the latest date is null, so the light depends on the kind of order alone.
        const int walId = insertRow(db, "WalDaten",
                                    {"Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_MabId", "Wal_WprId",
                                     "Wal_Bezeichnung", "Wal_Referenz", "Wal_SollDatum", "Wal_MaxDatum"},
                                    {agrId, 2, herkunft, mabId, dringend, titel,
                                     QString("2026-%1").arg(++orders, 4, 10, QLatin1Char('0')), am(1), maxDatum});
        // The appointment lasts one hour and carries the order's id, which links it to the row
        // above. Its text is "Text " plus the title, so the two columns can be told apart.
        insertRow(db, "AbsDaten", {"Abs_MabId", "Abs_Typ", "Abs_WalId", "Abs_Start", "Abs_Ende", "Abs_Titel", "Abs_Text"},
                  {mabId, 15, walId, start, start.addSecs(3600), titel, "Text " + titel});
        return walId;
    }

    // The returned window uses the Site's data modules, so it has to go first; declaring it after
    // the Site in a test ensures that.
    std::unique_ptr<TAufUbsDlg> open() { return openModuleWindow<TAufUbsDlg>(Modul); }

private:
    AllRights m_rights;
    QString m_perNr;
};

// Titles in the order of the rows, so a comparison checks the sorting along with the selection.
QStringList titles(const TAufUbsDlg &w)
{
    QStringList out;
    for (int row = 0; row < w.Sg1->rowCount(); ++row)
        out << w.Sg1->text(row, TAufUbsDlg::ColTitel);
    return out;
}

} // namespace

// Each test with data builds its own Site, so no rows or settings carry over from one test to the
// next.
class TestTaskOverview : public QObject
{
    Q_OBJECT
private slots:
    // Without a latest date the picture follows the kind of order. With one, the kind plays no
    // part and the elapsed share of the time between due and latest date decides. From 1 to 21
    // March there are 20 days: on the 4th 3/20 gives 30, on the 9th 8/20 gives 31, on the 14th
    // 13/20 gives 32, on the 19th 18/20 gives 33.
    void lights_data()
    {
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<QDateTime>("soll");
        QTest::addColumn<QDateTime>("max");
        QTest::addColumn<QDateTime>("jetzt");
        QTest::addColumn<int>("bild");
        QTest::newRow("maintenance without latest date") << 1 << am(1) << QDateTime() << Jetzt << 7;
        QTest::newRow("manual entry without latest date") << 10 << am(1) << QDateTime() << Jetzt << 2;
        QTest::newRow("fault without latest date") << 11 << am(1) << QDateTime() << Jetzt << 10;
        QTest::newRow("information without latest date") << 12 << am(1) << QDateTime() << Jetzt << 13;
        QTest::newRow("instruction without latest date") << 13 << am(1) << QDateTime() << Jetzt << 35;
        QTest::newRow("before the due day") << 1 << am(10) << am(30) << Jetzt << 30;
        QTest::newRow("first quarter") << 11 << am(1) << am(21) << am(4) << 30;
        QTest::newRow("second quarter") << 1 << am(1) << am(21) << am(9) << 31;
        QTest::newRow("third quarter") << 1 << am(1) << am(21) << am(14) << 32;
        QTest::newRow("last quarter") << 13 << am(1) << am(21) << am(19) << 33;
        QTest::newRow("after the latest day") << 1 << am(1) << am(8) << Jetzt << 34;
        // On the due day itself the expected picture is 34, the same as after the latest day.
        QTest::newRow("fraction exactly 0") << 1 << am(9) << am(21) << am(9) << 34;
        // Due and latest date share one calendar day and differ only in the hour; 34 is expected
        // although 18:00 has not come yet.
        QTest::newRow("latest date on the due day") << 1 << am(9) << am(9, 3, 18) << Jetzt << 34;
    }
    void lights()
    {
        QFETCH(int, herkunft);
        QFETCH(QDateTime, soll);
        QFETCH(QDateTime, max);
        QFETCH(QDateTime, jetzt);
        QFETCH(int, bild);
        // An invalid date would still make a QVariant that holds a date-time, so "no latest date"
        // is passed as an empty QVariant.
        const QVariant maxDatum = max.isValid() ? QVariant(max) : QVariant();
        QCOMPARE(AufUbsBild(herkunft, soll, maxDatum, jetzt), bild);
    }

    // The window opens on the user's own appointments, or on everyone's when the user is
    // no staff member with time capture. The choice is a bound value: a quote in a
    // personnel number is just a character.
    void opensOnTheUsersAppointments_data()
    {
        // "auswahl" is the expected entry of the staff box and "rows" the titles. For all staff
        // the rows leave out Ablesen, the appointment of Zimmer, which the test itself adds.
        QTest::addColumn<QString>("perNr");
        QTest::addColumn<QString>("auswahl");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("own") << "P1" << "Meier" << QStringList{"Filter", "Lager"};
        QTest::newRow("quote in the number") << "P'2" << "Huber" << QStringList{"Riemen"};
        QTest::newRow("no time capture") << "P3" << "* Alle Mitarbeiter" << QStringList{"Filter", "Riemen", "Lager"};
        QTest::newRow("no staff member") << "" << "* Alle Mitarbeiter" << QStringList{"Filter", "Riemen", "Lager"};
    }
    void opensOnTheUsersAppointments()
    {
        QFETCH(QString, perNr);
        QFETCH(QString, auswahl);
        QFETCH(QStringList, rows);
        FixedClock clock(Jetzt);
        Site site;
        // Inserted out of order on purpose: by start time the list must read Filter, Riemen,
        // Lager, Ablesen.
        site.termin(site.meier, am(12, 3, 8), "Lager");
        site.termin(site.huber, am(11, 3, 9), "Riemen");
        site.termin(site.meier, am(11, 3, 8), "Filter");
        site.termin(site.zimmer, am(13), "Ablesen");
        // Set after the Site, which makes Meier the user, and before the window opens and picks
        // its staff member by this number.
        AktPerNr = perNr;
        auto w = site.open();
        QCOMPARE(w->CB0->currentText(), auswahl);
        QCOMPARE(w->windowTitle(), "Geplante Aufgaben " + auswahl);
        QStringList expected = rows;
        // Zimmer cannot be chosen in the box, yet his appointment still belongs to the list of all
        // staff.
        if (auswahl.startsWith('*'))
            expected.append("Ablesen");
        QCOMPARE(titles(*w), expected);
        QCOMPARE(w->CB0->count(), 3); // all, Huber, Meier: Zimmer has no time capture
        QCOMPARE(w->CB0->itemText(1), QStringLiteral("Huber"));
    }

    // Choosing a staff member shows that member's appointments, also when the member has
    // no personnel number or shares one with another.
    void choosingAStaffMember()
    {
        Site site;
        // Keller has no personnel number and Lang shares P1 with Meier, so the right rows come out
        // only if the choice works by the staff member's id.
        const int keller = insertRow(site.db, "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Keller", 1});
        const int lang = insertRow(site.db, "MabDaten", {"Mab_Name", "Mab_PerNr", "Mab_StdErfass"}, {"Lang", "P1", 1});
        site.termin(site.meier, am(11, 3, 8), "Filter");
        site.termin(keller, am(11, 3, 9), "Riemen");
        site.termin(lang, am(11, 3, 10), "Lager");
        // The user is Zimmer, who has no time capture, so the window opens on all staff.
        AktPerNr = QStringLiteral("P3");
        auto w = site.open();
        QCOMPARE(titles(*w), (QStringList{"Filter", "Riemen", "Lager"}));
        w->CB0->setCurrentIndex(w->CB0->findText("Keller"));
        QCOMPARE(w->mabId(), keller);
        QCOMPARE(titles(*w), QStringList{"Riemen"});
        QCOMPARE(w->windowTitle(), QStringLiteral("Geplante Aufgaben Keller"));
        // Lang's appointment stays out although both have the number P1.
        w->CB0->setCurrentIndex(w->CB0->findText("Meier"));
        QCOMPARE(titles(*w), QStringList{"Filter"});
    }

    // A row shows the light, the appointment's day, the priority, title, text and staff
    // member, and keeps the order's id.
    void rowShowsTheAppointment()
    {
        FixedClock clock(Jetzt);
        Site site;
        const int walId = site.termin(site.meier, am(11, 3, 8), "Filter", 11);
        auto w = site.open();
        QCOMPARE(w->Sg1->rowCount(), 1);
        // The kind is 11 and there is no latest date, so the light is picture 10, as in
        // lights_data().
        QCOMPARE(w->Sg1->value(0, TAufUbsDlg::ColTyp).toInt(), 10);
        QCOMPARE(w->Sg1->value(0, TAufUbsDlg::ColAusfuehrung).toDate(), QDate(2026, 3, 11));
        QCOMPARE(w->Sg1->text(0, TAufUbsDlg::ColPrioritaet), QStringLiteral("dringend"));
        QCOMPARE(w->Sg1->text(0, TAufUbsDlg::ColText), QStringLiteral("Text Filter"));
        QCOMPARE(w->Sg1->text(0, TAufUbsDlg::ColMitarbeiter), QStringLiteral("Meier"));
        QCOMPARE(w->Sg1->value(0, TAufUbsDlg::ColWalId).toInt(), walId);
        QVERIFY(w->BtnExport->isEnabled());
    }

    void emptyListDisablesExport()
    {
        // The user is Meier and the single appointment belongs to Huber, so the window opens
        // empty. Index 0 is the entry for all staff; choosing it brings the row and the export
        // button back.
        Site site;
        site.termin(site.huber, am(11), "Riemen");
        auto w = site.open();
        QCOMPARE(w->Sg1->rowCount(), 0);
        QVERIFY(!w->BtnExport->isEnabled());
        w->CB0->setCurrentIndex(0);
        QCOMPARE(w->Sg1->rowCount(), 1);
        QVERIFY(w->BtnExport->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("Geplante Aufgaben * Alle Mitarbeiter"));
    }

    // Coming back to the window reads the appointments again and stays on the chosen order;
    // a finished order has left the list, and a staff member who lost time capture leaves
    // all staff chosen.
    void activationReadsAgain()
    {
        Site site;
        site.termin(site.meier, am(11, 3, 8), "Filter");
        const int lager = site.termin(site.meier, am(12, 3, 8), "Lager");
        const int mehr = site.termin(site.meier, am(13, 3, 8), "Mehr");
        auto w = site.open();
        w->Sg1->setCurrentRow(1);
        // Finishes Filter directly in the database, past the window. Lager then moves from row 1
        // to row 0, so staying on it shows that the window finds the row by the order's id and not
        // by its position.
        site.db.exec("update WalDaten set Wal_Status = 4 where Wal_Id <> ? and Wal_Id <> ?", {lager, mehr});
        w->FormDeactivate();
        w->FormActivate();
        QCOMPARE(titles(*w), (QStringList{"Lager", "Mehr"}));
        QCOMPARE(w->Sg1->value(w->Sg1->currentRow(), TAufUbsDlg::ColWalId).toInt(), lager);
        // The window was showing Meier, who now drops out of the staff box. The choice falls back
        // to all staff, for which mabId() returns 0.
        site.db.exec("update MabDaten set Mab_StdErfass = 0 where Mab_Id = ?", {site.meier});
        w->FormActivate();
        QCOMPARE(w->CB0->currentText(), QStringLiteral("* Alle Mitarbeiter"));
        QCOMPARE(w->mabId(), 0);
        QCOMPARE(titles(*w), (QStringList{"Lager", "Mehr"}));
    }

    // A double click opens a work instruction in its own editor and every other order in
    // the work-order editor, with the window's write right.
    void doubleClickOpensTheEditorOfItsKind_data()
    {
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<bool>("rw");
        QTest::addColumn<QString>("editor");
        QTest::newRow("maintenance") << 1 << true << "TWalEdiDlg";
        QTest::newRow("fault, read only") << 11 << false << "TWalEdiDlg";
        QTest::newRow("work instruction") << 13 << true << "TAalEdiDlg";
        QTest::newRow("work instruction, read only") << 13 << false << "TAalEdiDlg";
    }
    void doubleClickOpensTheEditorOfItsKind()
    {
        QFETCH(int, herkunft);
        QFETCH(bool, rw);
        QFETCH(QString, editor);
        Site site;
        // Comes after the Site, which grants every right, and before the window opens.
        MenTab[Modul].MenRw = rw;
        // Row 0 is always a maintenance order, so the test must hit row 1 to reach the kind under
        // test.
        site.termin(site.meier, am(11, 3, 8), "Filter");
        const int walId = site.termin(site.meier, am(12, 3, 8), "Lager", herkunft);
        auto w = site.open();
        QCOMPARE(w->windowTitle().endsWith(" (RO)"), !rw);
        QVERIFY(w->CB0->isEnabled());
        QString opened;
        int aktWalId = 0;
        // Starts as the opposite of the expected value, so the comparison fails if no editor
        // opens.
        bool editorRw = !rw;
        const QModelIndex cell = w->Sg1->model()->index(1, TAufUbsDlg::ColTitel);
        const QPoint at = w->Sg1->visualRect(cell).center();
        opens<WorkOrderDialog>(
            [&] {
                // A plain click comes before the double click, as with a real mouse.
                QTest::mouseClick(w->Sg1->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(w->Sg1->viewport(), Qt::LeftButton, {}, at);
            },
            [&](WorkOrderDialog &dialog) {
                // The meta object gives the dialog's actual class, although it is handed over as
                // its base class.
                opened = dialog.metaObject()->className();
                aktWalId = dialog.AktWalId;
                editorRw = dialog.Rw;
            });
        QCOMPARE(opened, editor);
        QCOMPARE(aktWalId, walId);
        QCOMPARE(editorRw, rw);
        QCOMPARE(w->Sg1->value(w->Sg1->currentRow(), TAufUbsDlg::ColWalId).toInt(), walId);
    }

    // An order that another workstation deleted opens nothing; the list is read again.
    void deletedOrderOpensNothing()
    {
        Site site;
        const int walId = site.termin(site.meier, am(11, 3, 8), "Filter");
        auto w = site.open();
        // The appointment, which refers to the order, is deleted first, then the order. The window
        // is not told, so its row 0 still names the deleted order.
        site.db.exec("delete from AbsDaten where Abs_WalId = ?", {walId});
        site.db.exec("delete from WalDaten where Wal_Id = ?", {walId});
        // No dialog of any kind may appear; opening the stale row must lead to a fresh read that
        // leaves the list empty.
        QVERIFY(!opens<QDialog>([&] { w->Oeffnen(0); }));
        QCOMPARE(w->Sg1->rowCount(), 0);
    }

    // A long list shows its first appointments at once and the rest after them as it comes;
    // appointments of the same moment neither repeat nor go missing where the two parts meet,
    // and a sort or an export waits for the rest.
    void restJoinsTheFirstRows()
    {
        FixedClock clock(Jetzt);
        Site site;
        AktPerNr = QStringLiteral("P3");
        // The 250 appointments fall on five days and two hours, ten moments with 25 appointments
        // each, so many rows tie at any cut. For example i = 3 gives 21 % 5 = 1, which is 11
        // March, at 9:00, for Meier.
        for (int i = 0; i < 250; ++i)
            site.termin(i % 2 ? site.meier : site.huber, am(10 + (i * 7) % 5, 3, 8 + i % 2), QString::number(i));
        QList<int> atOnce;
        QString lastTitle;
        // Read directly and in one go for all staff, this is the reference for the order and the
        // last title.
        for (const AufUbsZeile &z : AufUbsLesen(site.db, 0, Jetzt)) {
            atOnce << z.walId;
            lastTitle = z.titel;
        }
        QCOMPARE(atOnce.size(), 250);

        auto w = openModuleWindowWhileReading<TAufUbsDlg>(Modul);
        // Shows that the window really opened with part of the list; otherwise the comparison
        // below would not test the joining.
        QVERIFY(w->Sg1->rowCount() < atOnce.size());
        QVERIFY(backgroundReadsEnded());
        QList<int> shown;
        for (int row = 0; row < w->Sg1->rowCount(); ++row)
            shown << w->Sg1->value(row, TAufUbsDlg::ColWalId).toInt();
        // Comparing ids in order finds repeated, lost and misplaced rows alike.
        QCOMPARE(shown, atOnce);

        auto sorted = openModuleWindowWhileReading<TAufUbsDlg>(Modul);
        // The sort must not work on the first rows alone: right after the call all 250 are there.
        sorted->Sg1->sortBy({{TAufUbsDlg::ColTitel, Qt::AscendingOrder}});
        QCOMPARE(sorted->Sg1->rowCount(), 250);

        auto exported = openModuleWindowWhileReading<TAufUbsDlg>(Modul);
        QTemporaryDir dir;
        FileAnswers answer({dir.filePath("Aufgaben.xlsx")});
        // Confirms that the rest is still to come when the export starts.
        QVERIFY(exported->Sg1->rowCount() < atOnce.size());
        exported->BtnExportClick();
        const ReadSheet sheet = readSheet(dir.filePath("Aufgaben.xlsx"));
        // Row 1 of the sheet holds the headings, so the 250 appointments fill rows 2 to 251 and
        // the last title stands in D251. Nothing may follow in D252.
        QCOMPARE(sheet.values.value("D251"), lastTitle);
        QVERIFY(!sheet.values.contains("D252"));
    }

    // The list is found by a mark the database keeps on each appointment. What the program
    // does to orders and their appointments shows in the list and leaves every mark right:
    // planning adds the appointment, taking it off the planner removes it, completing and
    // deleting the order take it out.
    void followsTheProgramsWrites()
    {
        FixedClock clock(Jetzt);
        Site site;
        // Makes an open order with no appointment and no staff member; planning has to add both
        // the appointment and its place in the list.
        const auto offen = [&](const QString &titel) {
            return insertRow(site.db, "WalDaten",
                             {"Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_Bezeichnung", "Wal_Referenz",
                              "Wal_SollDatum", "Wal_PlanStd"},
                             {site.agrId, int(StatusOffen), 1, titel, "2026-9" + titel, am(1), 2.0});
        };
        // Reads the list afresh at each call, straight from the database and without a window.
        const auto shown = [&] {
            QStringList out;
            for (const AufUbsZeile &z : AufUbsLesen(site.db, 0, Jetzt))
                out << z.text;
            return out;
        };
        const int filter = offen("Filter");
        const int lager = offen("Lager");
        WalPlanung planung(site.db);
        // Lager is planned first but starts a day later than Filter, so the list must still put
        // Filter first.
        QCOMPARE(planung.einplanen(lager, site.huber, am(12, 3, 8)).ergebnis, WalPlanung::Ergebnis::Geplant);
        // Keeps the appointment's id, because offenSetzen() takes the appointment and not the
        // order.
        const int absFilter = planung.einplanen(filter, site.meier, am(11, 3, 8)).absId;
        QCOMPARE(shown(), (QStringList{"Filter", "Lager"}));
        QCOMPARE(appointmentsMarkedWrongly(site.db), QList<int>());

        QVERIFY(planung.offenSetzen(absFilter));
        QCOMPARE(shown(), QStringList{"Lager"});
        // Planned again so that there is an appointment for the completion below to take out.
        planung.einplanen(filter, site.meier, am(11, 3, 8));
        QCOMPARE(shown(), (QStringList{"Filter", "Lager"}));

        WalQuittierung quittierung(site.db, WorkOrderSettings::fromDb(site.db, false));
        QVERIFY(quittierung.quittiere(filter, {site.meier, Jetzt.date(), true, true}));
        QCOMPARE(shown(), QStringList{"Lager"});
        QCOMPARE(appointmentsMarkedWrongly(site.db), QList<int>());

        QCOMPARE(WorkOrderDelete(site.db).loeschen(lager, false, false, {}), WorkOrderDelete::Ergebnis::Geloescht);
        QCOMPARE(shown(), QStringList());
        QCOMPARE(appointmentsMarkedWrongly(site.db), QList<int>());
    }

    // The list goes to an xlsx workbook; a name without the extension gets it.
    void exportWritesXlsx_data()
    {
        // "gewaehlt" is the name given in the file dialog and "datei" the file expected on disk.
        // An extension is matched whatever its case and then kept as typed; a different one is not
        // replaced but gets .xlsx added.
        QTest::addColumn<QString>("gewaehlt");
        QTest::addColumn<QString>("datei");
        QTest::newRow("no extension") << "Aufgaben" << "Aufgaben.xlsx";
        QTest::newRow("upper-case extension") << "Aufgaben.XLSX" << "Aufgaben.XLSX";
        QTest::newRow("other extension") << "Aufgaben.txt" << "Aufgaben.txt.xlsx";
    }
    void exportWritesXlsx()
    {
        QFETCH(QString, gewaehlt);
        QFETCH(QString, datei);
        Site site;
        site.termin(site.meier, am(11, 3, 8), "Filter");
        auto w = site.open();
        QTemporaryDir dir;
        // Has to be in place before the export, which asks for the file name.
        FileAnswers answer({dir.filePath(gewaehlt)});
        w->BtnExportClick();
        // The folder must hold exactly this file, so a second one under the name as typed would
        // fail the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{datei});
        QFile file(dir.filePath(datei));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An xlsx workbook is a zip archive, and those begin with the letters PK.
        QCOMPARE(file.read(2), QByteArray("PK"));
        QVERIFY(site.messages.messages.isEmpty());
    }
};

VEXA_TEST_MAIN(TestTaskOverview)

#include "tst_taskoverview.moc"
