/*
 * Tests the maintenance planning list, which merges stored orders from WalDaten with due points
 * projected from the time-based tasks in WatDaten. Site supplies a fresh database, a fixed clock
 * and the program's globals; a test inserts its rows through it and then reads them back. The
 * first test class calls PlanningList, PlanningListPortions and PlanningListSettings directly,
 * while the second opens the real window and its dialog on the same data. Window tests must call
 * openDataModule before opening the window, and write any settings file that is to be read at
 * opening before that too. Background reads have to end before the complete rows or sums can be
 * compared.
 */
#include "AllRights.h"
#include "DBVexaProf.h"
#include "FixedClock.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "ModuleWindowOpener.h"
#include "PlanningList.h"
#include "ProfileFile.h"
#include "SaveDialog.h"
#include "StatusPanel.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WalPlnDialog.h"
#include "WplTabDialog.h"
#include "XlsxReader.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <limits>

namespace {

// Without a time the result is midnight, which matters because the list shows a midnight due date
// as a plain date and keeps any other time.
const QDateTime day(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// A site on 15 June 2027 (no 29 February): department "Technik" with the pump, a hall
// without department, orders of every kind in and around the first quarter, and time-based
// tasks of the pump.
struct Site
{
    // m_locale copies FmtSettings in the initializer list, before the body switches it to German,
    // so the destructor can put the earlier value back. German formats are needed because the
    // tests compare texts such as "1.234,50" and "01.01.2027".
    Site() : clock(day(2027, 6, 15, 9)), m_locale(FmtSettings)
    {
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        // Tests build their ProfileFile from these same globals, so the settings files they write
        // land in the temporary folder, under the person number set here.
        PfadDB = folder.path();
        AktPerNr = QStringLiteral("7");
        AktBenId = 1;
        technik = insertRow(db(), "GrpDaten", {"Grp_Name"}, {"Technik"});
        huber = insertRow(db(), "MabDaten", {"Mab_Name"}, {"Huber"});
        pumpe = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                          {1, "Pumpe", "PU-1", technik});
        // The hall gets no Agr_GrpId, so it belongs to the group that the selection addresses as
        // department 0.
        halle = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"}, {1, "Halle", "HA-1"});
    }
    ~Site()
    {
        // DM1 only borrows the object that dm owns. It is cleared first so that the global never
        // points to a destroyed data module, and dm goes while the database behind its settings
        // still exists.
        DM1 = nullptr;
        dm.reset();
        FmtSettings = m_locale;
    }
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    Db &db() { return t.db(); }

    // Inserts an order and returns its Wal_Id. An agrId of 0 stands for the pump, and a missing
    // ist is stored as null, meaning not carried out yet.
    int order(const QString &name, int herkunft, int status, const QDateTime &soll, const QVariant &ist = {},
              int agrId = 0)
    {
        return insertRow(
            db(), "WalDaten",
            {"Wal_Bezeichnung", "Wal_Herkunft", "Wal_Status", "Wal_SollDatum", "Wal_IstDatum", "Wal_AgrId"},
            {name, herkunft, status, soll, ist, agrId ? agrId : pumpe});
    }
    // Inserts a task on the pump and returns its id. naechste is the first due point; for typ 2
    // the following ones are intervall days apart, so 30 from 10 January leads to 9 February and
    // 11 March.
    int task(const QString &nummer, const QString &name, int typ, int intervall, const QDateTime &naechste)
    {
        return insertRow(
            db(), "WatDaten",
            {"Wat_Nummer", "Wat_Bezeichnung", "Wat_AgrId", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_NWartDatum"},
            {nummer, name, pumpe, typ, intervall, naechste});
    }
    // Orders and tasks around the first quarter of 2027.
    void quarter()
    {
        // Selection tests expect these rows by name and count: seven of the orders fall in the
        // quarter by due date, and task 07 adds three due points. A row added here changes the
        // expected lists and row counts of both test classes.
        order("W offen", 1, 1, day(2027, 2, 1));
        order("W geplant", 1, 2, day(2027, 2, 2));
        // Due before the quarter but carried out in it, so it appears only when selecting by
        // execution date. The next order is the reverse: due on 1 March, carried out on 2 April,
        // and listed only by due date.
        order("W erledigt spaet", 1, 4, day(2026, 12, 20), day(2027, 1, 5));
        order("H erledigt", 10, 4, day(2027, 3, 1), day(2027, 4, 2));
        // Due on the range's last day in the afternoon: still in the range.
        order("S offen", 11, 1, day(2027, 3, 31, 14));
        order("I gedruckt", 12, 3, day(2027, 1, 15));
        order("A geplant", 13, 2, day(2027, 1, 20));
        order("Halle offen", 1, 1, day(2027, 1, 10), {}, halle);
        // Due at midnight of the first day after the quarter, which checks that the upper limit is
        // exclusive.
        order("Ausserhalb", 1, 1, day(2027, 4, 1));
        task("07", "Filter", 2, 30, day(2027, 1, 10));
        // An interval of 0 must give no due points, not even the one on its own next date. Task 09
        // checks the same for typ 1, although its date lies in the quarter.
        task("08", "Ohne Intervall", 2, 0, day(2027, 1, 10));
        task("09", "Nach Stunden", 1, 30, day(2027, 1, 10));
    }
    // The window's connection to the site, as the program has it.
    void openDataModule()
    {
        // The site keeps ownership and publishes the plain pointer through DM1, so the data module
        // lives until the site's destructor runs.
        dm = std::make_unique<TDM1>(t.settings());
        DM1 = dm.get();
    }

    // Declared first and therefore destroyed last, so the database outlives the members that
    // follow it.
    TestDatabase t;
    QTemporaryDir folder;
    FixedClock clock;
    std::unique_ptr<TDM1> dm;
    MessageRecorder messages;
    int technik = 0, huber = 0, pumpe = 0, halle = 0;

private:
    QLocale m_locale;
    AllRights m_rights;
};

// Only the dates are narrowed; the other switches keep their defaults: selection by due date, the
// four kinds shown, and no restriction to finished orders. Both dates are inclusive days.
PlanningListSettings quarterSettings()
{
    PlanningListSettings s = PlanningListSettings::defaults(QDate(2027, 6, 15));
    s.StartDatum = QDate(2027, 1, 1);
    s.EndDatum = QDate(2027, 3, 31);
    return s;
}

// Each row by its description, due points with their date; sorted.
QStringList describe(const QList<PlanningListRow> &rows)
{
    // Expects the description as the first requested field and, for due points, the due date as
    // the second. Sorting makes the comparison independent of row order, which is checked
    // separately by the portions test.
    QStringList out;
    for (const PlanningListRow &r : rows)
        out << r.werte.value(0).toString()
                   + (r.prognose ? u' ' + r.werte.value(1).toDate().toString(Qt::ISODate) : QString());
    out.sort();
    return out;
}

// Gives both dates and then six digits for due date, maintenance, faults, instructions,
// information and finished only. The defaults for 2027 read "2027-01-01 2027-12-31 111110".
QString describe(const PlanningListSettings &s)
{
    return QStringLiteral("%1 %2 %3%4%5%6%7%8")
        .arg(s.StartDatum.toString(Qt::ISODate), s.EndDatum.toString(Qt::ISODate))
        .arg(s.Faelligkeit)
        .arg(s.AnzWat)
        .arg(s.AnzSto)
        .arg(s.AnzAnw)
        .arg(s.AnzInf)
        .arg(s.NErledigt);
}

// 10 January plus 30 days is 9 February, and another 30 days give 11 March because February 2027
// has 28 days. The next step, 10 April, is past the quarter.
const QStringList forecastRows{"[07] Filter 2027-01-10", "[07] Filter 2027-02-09", "[07] Filter 2027-03-11"};

} // namespace

// Checks the reading, the cell values, the sums and the settings without any window. Each test
// that needs data builds its own Site, so no rows carry over from one test row to the next.
class TestPlanningList : public QObject
{
    Q_OBJECT

private slots:
    // The department id exists only after a Site has been built, which happens later in the test
    // itself, so the rows carry -1 as a marker for it.
    void selection_data()
    {
        QTest::addColumn<PlanningListSettings>("settings");
        QTest::addColumn<QList<int>>("departments"); // -1: the site's department
        QTest::addColumn<QStringList>("expected");
        const PlanningListSettings all = quarterSettings();
        // Must stand in the order that sorting produces: a space comes before letters, so "H
        // erledigt" precedes "Halle offen", and "[" comes after capital letters, so the due points
        // follow the orders.
        const QStringList byDue = QStringList{"A geplant", "H erledigt", "Halle offen", "I gedruckt", "S offen",
                                              "W geplant", "W offen"}
                                  + forecastRows;
        QTest::newRow("by due date, every kind") << all << QList<int>{0, -1} << byDue;

        // By execution date the finished orders are chosen by Wal_IstDatum, which swaps "H
        // erledigt" for "W erledigt spaet". Open orders (status 1) stay by due date, while planned
        // and printed ones, which have no execution date here, drop out.
        PlanningListSettings execution = all;
        execution.Faelligkeit = false;
        QTest::newRow("open orders stay by due date")
            << execution << QList<int>{0, -1}
            << QStringList{"Halle offen", "S offen", "W erledigt spaet", "W offen"} + forecastRows;

        // Keeps status 4 only. The selection still goes by due date, so "W erledigt spaet", due in
        // December 2026, stays out.
        PlanningListSettings finished = all;
        finished.NErledigt = true;
        QTest::newRow("only finished: no open order, no due point")
            << finished << QList<int>{0, -1} << QStringList{"H erledigt"};

        PlanningListSettings noInfo = all;
        noInfo.AnzInf = false;
        QStringList withoutInfo = byDue;
        withoutInfo.removeOne("I gedruckt");
        QTest::newRow("without information") << noInfo << QList<int>{0, -1} << withoutInfo;

        // Maintenance covers the origins 1 and 10 as well as the due points, so "H erledigt"
        // disappears along with the W orders and "Halle offen".
        PlanningListSettings noMaintenance = all;
        noMaintenance.AnzWat = false;
        QTest::newRow("without maintenance: no due point either")
            << noMaintenance << QList<int>{0, -1} << QStringList{"A geplant", "I gedruckt", "S offen"};

        PlanningListSettings faults = all;
        faults.AnzWat = faults.AnzAnw = faults.AnzInf = false;
        QTest::newRow("faults only") << faults << QList<int>{0, -1} << QStringList{"S offen"};

        // Department 0 selects equipment without a department and has to be listed like any other.
        // An empty list therefore means no rows, not an unfiltered list.
        QStringList technikOnly = byDue;
        technikOnly.removeOne("Halle offen");
        QTest::newRow("one department") << all << QList<int>{-1} << technikOnly;
        QTest::newRow("equipment without department") << all << QList<int>{0} << QStringList{"Halle offen"};
        QTest::newRow("no department ticked") << all << QList<int>{} << QStringList{};
    }
    void selection()
    {
        QFETCH(PlanningListSettings, settings);
        QFETCH(QList<int>, departments);
        QFETCH(QStringList, expected);
        Site site;
        site.quarter();
        // Replaces the marker by the id that this site's insert returned.
        for (int &d : departments)
            if (d < 0)
                d = site.technik;
        // The field order matters here: describe() takes the name from the first value and the
        // date of a due point from the second.
        const auto rows = PlanningList(site.db()).LadeWartungsliste(settings, departments,
                                                                    {"WAL_BEZEICHNUNG", "WAL_SOLLDATUM"});
        QCOMPARE(describe(rows), expected);
    }

    // Equipment may carry a department id that no longer has a row in GrpDaten. It must still show
    // up under department 0, otherwise no choice of departments could bring its orders into the
    // list.
    void departmentThatIsGoneCountsAsNone()
    {
        Site site;
        // Adding 100 to the only department id created here gives one that has no department row.
        const int verwaist = insertRow(site.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_GrpId"},
                                       {1, "Verwaist", site.technik + 100});
        site.order("Verwaist offen", 1, 1, day(2027, 2, 1), {}, verwaist);
        PlanningList list(site.db());
        QCOMPARE(describe(list.LadeWartungsliste(quarterSettings(), {0}, {"WAL_BEZEICHNUNG"})),
                 QStringList{"Verwaist offen"});
        QCOMPARE(describe(list.LadeWartungsliste(quarterSettings(), {site.technik}, {"WAL_BEZEICHNUNG"})),
                 QStringList{});
    }

    // Orders map their status to an image four higher (1 to 5, 2 to 6, 3 to 7, 4 to 8). Their
    // origins 1, 11, 10, 12 and 13 map to the type images 0 to 4 in that order.
    void imagesByKindAndStatus()
    {
        Site site;
        site.quarter();
        const auto rows = PlanningList(site.db()).LadeWartungsliste(quarterSettings(), {0, site.technik},
                                                                    {"WAL_BEZEICHNUNG"});
        // The three due points of task 07 share one description and so collapse into a single
        // entry holding the images of the last one inserted.
        QMap<QString, QPair<int, int>> images;
        for (const PlanningListRow &r : rows)
            images.insert(r.werte.value(0).toString(), {r.typBild, r.statusBild});
        QCOMPARE(images.value("W offen"), qMakePair(0, 5));
        QCOMPARE(images.value("H erledigt"), qMakePair(2, 8));
        QCOMPARE(images.value("S offen"), qMakePair(1, 5));
        QCOMPARE(images.value("I gedruckt"), qMakePair(3, 7));
        QCOMPARE(images.value("A geplant"), qMakePair(4, 6));
        // A due point uses the maintenance type image, but a status image of its own, since no
        // order exists yet that could have a status.
        QCOMPARE(images.value("[07] Filter"), qMakePair(0, PlanningList::PrognoseStatusBild));
    }

    // Each row asks for a single field of the same finished order, so the expected value is in the
    // first cell. Types count as well: the status is the text "4", and an unknown field gives an
    // empty value instead of an error.
    void orderCells_data()
    {
        QTest::addColumn<QString>("feldId");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("due date at midnight is a date") << "WAL_SOLLDATUM" << QVariant(QDate(2027, 2, 1));
        QTest::newRow("execution keeps its time") << "WAL_ISTDATUM" << QVariant(day(2027, 2, 4, 10, 30));
        // From 1 February 00:00 to 4 February 10:30 are three days and a half-used fourth; only
        // the full days count.
        QTest::newRow("delta in whole days") << "DELTA" << QVariant(3);
        // The database holds "2027-0005" without a prefix; the S comes from origin 11 when the
        // cell is filled.
        QTest::newRow("fault reference") << "WAL_REFERENZ" << QVariant("S-2027-0005");
        QTest::newRow("planned hours") << "WAL_PLANSTD" << QVariant(2.5);
        QTest::newRow("total costs") << "WAL_FBTOTKOSTEN" << QVariant(295.5);
        QTest::newRow("null stays empty") << "WAL_FBEXTKOSTEN" << QVariant();
        QTest::newRow("staff") << "MAB_NAME" << QVariant("Huber");
        QTest::newRow("department") << "GRP_NAME" << QVariant("Technik");
        QTest::newRow("status text") << "WST_BEZEICHNUNG" << QVariant("Erledigt");
        QTest::newRow("priority") << "WPR_BEZEICHNUNG" << QVariant("Hoch");
        QTest::newRow("status number as text") << "WAL_STATUS" << QVariant("4");
        QTest::newRow("unknown field") << "XYZ_FELD" << QVariant();
    }
    void orderCells()
    {
        QFETCH(QString, feldId);
        QFETCH(QVariant, expected);
        Site site;
        const int wpr = insertRow(site.db(), "WprDaten", {"Wpr_Bezeichnung"}, {"Hoch"});
        const int walId = site.order("Störung", 11, 4, day(2027, 2, 1), day(2027, 2, 4, 10, 30));
        // Wal_FbExtKosten is deliberately not set here, because one row expects its null to come
        // through as an empty value rather than 0.
        site.db().exec("update WalDaten set Wal_Referenz = '2027-0005', Wal_PlanStd = 2.5, Wal_FbTotKosten = 295.5, "
                       "Wal_MabId = ?, Wal_WprId = ? where Wal_Id = ?",
                       {site.huber, wpr, walId});
        const auto rows = PlanningList(site.db()).LadeWartungsliste(quarterSettings(), {0, site.technik}, {feldId});
        // A failed comparison leaves the test function at once, so the access to the first row
        // below is reached only when that row exists.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].werte.value(0), expected);
    }

    // Cells take their values over from the rows read: a column that two fields, or a field
    // and the images, show still fills each of them.
    void columnShownTwiceFillsEachCell()
    {
        Site site;
        const int walId = site.order("Störung", 11, 4, day(2027, 2, 1), day(2027, 2, 4, 10, 30));
        site.db().exec("update WalDaten set Wal_MabId = ?, Wal_PlanStd = ? where Wal_Id = ?", {site.huber, 2.5, walId});
        // Staff and planned hours are requested twice, and the status is needed both as a cell and
        // for its image. If filling a cell emptied the value that was read, the later use would
        // come out blank.
        const auto rows = PlanningList(site.db()).LadeWartungsliste(
            quarterSettings(), {0, site.technik}, {"MAB_NAME", "WAL_PLANSTD", "WAL_STATUS", "MAB_NAME", "WAL_PLANSTD"});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].werte, (QVariantList{"Huber", 2.5, "4", "Huber", 2.5}));
        // The images must still reflect status 4 and origin 11 after the cells have taken their
        // values.
        QCOMPARE(rows[0].statusBild, PlanningList::statusBild(4));
        QCOMPARE(rows[0].typBild, PlanningList::typBild(11));
    }

    // The list reads the order columns its fields show by name: every order field of the
    // catalogue has its value.
    void everyCatalogueOrderFieldIsRead()
    {
        Site site;
        const int walId = site.order("Störung", 11, 4, day(2027, 2, 1), day(2027, 2, 4, 10, 30));
        // Sets the columns that order() leaves null. Without a value, a column that was never read
        // could not be told apart from one that is merely empty. The figures differ from each
        // other, though the check below only asks for non-null.
        site.db().exec("update WalDaten set Wal_Referenz = ?, Wal_PlanStd = ?, Wal_FbIntStd = ?, Wal_FbIntKosten = ?, "
                       "Wal_FbErsKosten = ?, Wal_FbExtKosten = ?, Wal_FbTotKosten = ?, Wal_ZaehlerStand = ? "
                       "where Wal_Id = ?",
                       {"2027-0005", 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, walId});
        QStringList felder;
        // The field ids come from the catalogue table itself, so an order field added there is
        // covered without changing this test. They are trimmed because a padded id would not match
        // a field name.
        for (const DbRow &r : site.db().rows("select Tai_FeldId from TaiDaten where Tai_Bereich = ? "
                                             "and Tai_FeldId starting with ?",
                                             {"WPL", "WAL_"}))
            felder << r.at(0).toString().trimmed();
        // Guards against a catalogue query that finds little or nothing, in which case the loop
        // below would pass without checking much.
        QVERIFY(felder.size() >= 12);
        const auto rows = PlanningList(site.db()).LadeWartungsliste(quarterSettings(), {0, site.technik}, felder);
        QCOMPARE(rows.size(), 1);
        for (int i = 0; i < felder.size(); ++i)
            QVERIFY2(!rows[0].werte.value(i).isNull(), qPrintable(felder[i]));
    }

    // The expected values belong to one due point of a task with 2 hours, a rate of 80 and
    // external costs of 100. Fields that only a real order can have, such as reference and staff,
    // stay empty.
    void forecastCells_data()
    {
        QTest::addColumn<QString>("feldId");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("hours") << "WAL_FBINTSTD" << QVariant(2.0);
        QTest::newRow("planned hours") << "WAL_PLANSTD" << QVariant(2.0);
        // 2 hours at 80 make 160. The parts are 2 x 10 plus 2 x 2.5, which is 25, and with 100
        // external the total is 285.
        QTest::newRow("internal: hours times rate") << "WAL_FBINTKOSTEN" << QVariant(160.0);
        QTest::newRow("parts with price and quantity") << "WAL_FBERSKOSTEN" << QVariant(25.0);
        QTest::newRow("external") << "WAL_FBEXTKOSTEN" << QVariant(100.0);
        QTest::newRow("total") << "WAL_FBTOTKOSTEN" << QVariant(285.0);
        QTest::newRow("description") << "WAL_BEZEICHNUNG" << QVariant("[07] Filter");
        QTest::newRow("MSR number") << "AGR_BENADR" << QVariant("PU-1");
        QTest::newRow("no reference") << "WAL_REFERENZ" << QVariant();
        QTest::newRow("no staff") << "MAB_NAME" << QVariant();
    }
    void forecastCells()
    {
        QFETCH(QString, feldId);
        QFETCH(QVariant, expected);
        Site site;
        const int sts = insertRow(site.db(), "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Techniker", 80.0});
        // With this interval only the first date lies in the quarter, so exactly one row is
        // expected and its cells hold the costs of a single due point.
        const int watId = site.task("07", "Filter", 3, 365, day(2027, 2, 1));
        site.db().exec("update WatDaten set Wat_IntStd = 2, Wat_ExtKosten = 100, Wat_StsId = ? where Wat_Id = ?",
                       {sts, watId});
        const int filter = insertRow(site.db(), "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filter", 10.0});
        const int riemen = insertRow(site.db(), "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Riemen", 2.5});
        const int ohnePreis = insertRow(site.db(), "ArtDaten", {"Art_Bezeichnung"}, {"Ohne Preis"});
        insertRow(site.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, filter, 2.0});
        insertRow(site.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, riemen, 2.0});
        // A part without a price and, in the next line, one without a quantity must add nothing.
        // They must not turn the sum of 25 into null either.
        insertRow(site.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, ohnePreis, 5.0});
        insertRow(site.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId"}, {watId, filter});
        // The parts of a task not due in the range count for no due point.
        const int spaeter = site.task("08", "Riemen", 3, 365, day(2028, 2, 1));
        // Counted by mistake, these 7 filters at 10 would raise the parts from 25 to 95.
        insertRow(site.db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {spaeter, filter, 7.0});
        const auto rows = PlanningList(site.db()).LadeWartungsliste(quarterSettings(), {0, site.technik}, {feldId});
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].prognose);
        QCOMPARE(rows[0].werte.value(0), expected);
    }

    // The task has hours but no link to a rate. Its internal costs and total must be the number
    // 0.0, not an empty value, so that both cells compare equal to real numbers.
    void forecastWithoutRateCostsNothingInternal()
    {
        Site site;
        const int watId = site.task("07", "Filter", 2, 365, day(2027, 2, 1));
        site.db().exec("update WatDaten set Wat_IntStd = 2 where Wat_Id = ?", {watId});
        const auto rows = PlanningList(site.db()).LadeWartungsliste(quarterSettings(), {0, site.technik},
                                                                    {"WAL_FBINTKOSTEN", "WAL_FBTOTKOSTEN"});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].werte, (QVariantList{0.0, 0.0}));
    }

    // Watches the statements that two reads send, one by due date and one by execution date, and
    // checks that dates and ids travel as parameters instead of being written into the SQL text.
    void valuesAreBoundParameters()
    {
        Site site;
        site.quarter();
        QStringList statements;
        QVariantList params;
        // Set only after the site has inserted its rows, so that those statements are not
        // recorded. The lambda refers to local variables and is not tied to one Db object, hence
        // it is removed before the first check that could leave the function.
        Db::setStatementObserver([&](const QString &sql, const QVariantList &p) {
            statements << sql;
            params += p;
        });
        PlanningListSettings execution = quarterSettings();
        execution.Faelligkeit = false;
        PlanningList(site.db()).LadeWartungsliste(quarterSettings(), {0, site.technik}, {"WAL_BEZEICHNUNG"});
        PlanningList(site.db()).LadeWartungsliste(execution, {site.technik}, {"WAL_BEZEICHNUNG"});
        Db::setStatementObserver({});
        // Without a minimum number of statements the loop would also pass if the observer had
        // recorded nothing.
        QVERIFY(statements.size() >= 4);
        for (const QString &sql : statements) {
            // A quote would mean a text or date literal inside the statement, and "2027" a date
            // put in some other way.
            QVERIFY2(!sql.contains(u'\''), qPrintable(sql));
            QVERIFY2(!sql.contains(QStringLiteral("2027")), qPrintable(sql));
            // Department and origin lists are placeholders only.
            QVERIFY2(!sql.contains(QRegularExpression(QStringLiteral("in \\([^?]"))), qPrintable(sql));
        }
        QVERIFY(params.contains(QVariant(day(2027, 1, 1))));
        // The end date 31 March is bound as 1 April 00:00 and excluded by the comparison. That
        // keeps "S offen", due on 31 March at 14:00, while "Ausserhalb" stays out.
        QVERIFY(params.contains(QVariant(day(2027, 4, 1))));
        QVERIFY(params.contains(QVariant(site.technik)));
    }

    // Origins 1 and 10 share the letter W even though they have different type images, so the
    // letter cannot be used to recover the origin.
    void references_data()
    {
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<QString>("expected");
        QTest::newRow("maintenance") << 1 << "W-2027-0001";
        QTest::newRow("manual entry") << 10 << "W-2027-0001";
        QTest::newRow("fault") << 11 << "S-2027-0001";
        QTest::newRow("information") << 12 << "I-2027-0001";
        QTest::newRow("work instruction") << 13 << "A-2027-0001";
    }
    void references()
    {
        QFETCH(int, herkunft);
        QFETCH(QString, expected);
        QCOMPARE(PlanningList::referenz(herkunft, "2027-0001"), expected);
    }

    void portionsHoldEveryRowOnceInOrder_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::newRow("one order first") << 1;
        QTest::newRow("a due moment split by the first portion") << 3;
        QTest::newRow("a due moment larger than the first portion") << 2;
        QTest::newRow("first portion up to a due point's moment") << 6;
        QTest::newRow("ending with the open orders of a due point's moment") << 7;
        QTest::newRow("ending with a done order after a due point") << 8;
        QTest::newRow("whole list in the first") << 100;
    }

    // Reads the list once in two portions and once as a whole and requires the same rows, the same
    // sums and a continuous order. The critical place is the border between the portions, where a
    // row could be lost or read twice.
    void portionsHoldEveryRowOnceInOrder()
    {
        QFETCH(int, anzahl);
        Site site;
        site.quarter();
        // Four orders due at the moment of a due point, one of them done, and one later that day.
        for (const char *name : {"Gleich 1", "Gleich 2", "Gleich 3"})
            site.order(name, 1, 2, day(2027, 2, 9));
        site.order("Gleich erledigt", 1, 4, day(2027, 2, 9), day(2027, 2, 10));
        site.order("Spaeter", 1, 1, day(2027, 2, 9, 8));
        // Uses the row id as the hours, so each order contributes a different amount and a missing
        // or doubled one shows up in the sum as well.
        site.db().exec("update WalDaten set Wal_FbIntStd = Wal_Id");
        site.db().exec("update WatDaten set Wat_IntStd = 1.25");
        const QStringList feldIds{"WAL_SOLLDATUM", "WAL_ISTDATUM", "WAL_BEZEICHNUNG", "WAL_FBINTSTD"};
        const QList<int> abteilungen{0, site.technik};
        // Takes the place of the namespace function of the same name for this test and adds the
        // due moment for orders too. toDateTime() brings the plain dates of midnight rows and the
        // values with a time to one format.
        const auto describe = [](const QList<PlanningListRow> &rows) {
            QStringList out;
            for (const PlanningListRow &r : rows)
                out << r.werte.value(2).toString() + u' ' + r.werte.value(0).toDateTime().toString(Qt::ISODate);
            out.sort();
            return out;
        };
        // The object keeps the state between the two reads: first() comes before rest(), which
        // continues where the first portion ended.
        PlanningListPortions portions(quarterSettings(), abteilungen, feldIds, anzahl);
        const QList<PlanningListRow> first = portions.first(site.db());
        const PlanningListPortions::Rest rest = portions.rest(site.db());
        const QList<PlanningListRow> read = first + rest.rows;
        const QList<PlanningListRow> whole =
            PlanningList(site.db()).LadeWartungsliste(quarterSettings(), abteilungen, feldIds);
        // However many orders are due at one moment, the first portion reads no more than it holds.
        const auto orders = [](const QList<PlanningListRow> &rows) {
            return std::count_if(rows.begin(), rows.end(), [](const PlanningListRow &r) { return !r.prognose; });
        };
        // Due points do not count towards the portion's size, so only orders are compared. When
        // the limit is larger than the list, the number of orders in the whole list applies.
        QCOMPARE(orders(first), std::min<qsizetype>(anzahl, orders(whole)));
        QCOMPARE(describe(read), describe(whole));
        // The sums delivered with the rest cover the complete list, including the rows already
        // returned by first().
        QCOMPARE(rest.summen, PlanningList::summen(feldIds, {whole}));
        // Orders by due moment and then by execution. A missing execution gets the smallest
        // possible number, so open orders and due points stand before finished orders of the same
        // moment.
        const auto key = [](const PlanningListRow &r) {
            const QVariant ist = r.werte.value(1);
            return qMakePair(r.werte.value(0).toDateTime().toMSecsSinceEpoch(),
                             ist.isNull() ? std::numeric_limits<qint64>::min() : ist.toDateTime().toMSecsSinceEpoch());
        };
        // Only a step backwards fails. Rows with equal keys, like the three open orders of 9
        // February, may stand in any order among themselves.
        for (int i = 1; i < read.size(); ++i)
            QVERIFY2(!(key(read[i]) < key(read[i - 1])), qPrintable(read[i].werte.value(2).toString()));
    }

    // The result has five texts in a fixed order, one for each status panel. Orders and due points
    // are added together: 1000.5 + 234 hours give "1.234,50", and 1200 + 170.25 give a total of
    // "1.370,25".
    void sums()
    {
        // There is no Site in this test, so it sets the number format itself and puts the earlier
        // one back at the end.
        const QLocale saved = FmtSettings;
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        const QStringList ids{"WAL_FBINTSTD", "WAL_FBINTKOSTEN", "WAL_FBERSKOSTEN", "WAL_FBEXTKOSTEN",
                              "WAL_FBTOTKOSTEN"};
        PlanningListRow order;
        order.werte = {1000.5, 1200.0, 0.0, QVariant(), 1200.0};
        PlanningListRow forecast;
        forecast.prognose = true;
        forecast.werte = {234.0, 50.25, 20.0, 100.0, 170.25};
        const QStringList texts = PlanningList::summen(ids, {{order, forecast}});
        const QString euro = FmtSettings.currencySymbol();
        QCOMPARE(texts, (QStringList{"Total Stunden: 1.234,50", "Total Interne Kosten: " + euro + "  1.250,25",
                                     "Total Ersatzteilkosten: " + euro + "  20,00",
                                     "Total Externe Kosten: " + euro + "  100,00",
                                     "Total Kosten: " + euro + "  1.370,25"}));
        // The rows arrive in two separate lists here, as they do when a list is read in portions.
        // The null in the first is skipped, so the sum is 100, and the four fields that are not
        // shown leave their texts empty at their places.
        PlanningListRow empty;
        empty.werte = {QVariant()};
        PlanningListRow external;
        external.prognose = true;
        external.werte = {100.0};
        QCOMPARE(PlanningList::summen({"WAL_FBEXTKOSTEN"}, {{empty}, {external}}),
                 (QStringList{{}, {}, {}, "Total Externe Kosten: " + euro + "  100,00", {}}));
        FmtSettings = saved;
    }

    // The numbers are image indexes, not the order's origin and status: an open order has status
    // image 5, and 11 is the one for a due point that has no order yet.
    void balloonText_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("open maintenance") << 0 << 5 << "Wartung : Status Offen";
        QTest::newRow("printed fault") << 1 << 7 << "Störung : Status Gedruckt";
        QTest::newRow("due point") << 0 << 11 << "Wartung : Status Nicht generiert";
        QTest::newRow("finished instruction") << 4 << 8 << "Arbeitsanweisung : Status Erledigt";
    }
    void balloonText()
    {
        QFETCH(int, typ);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QCOMPARE(PlanningList::hinweis(typ, status), expected);
    }

    // The lines are start, end, due date switch, maintenance, faults, instructions, information
    // and finished only. Missing lines leave the defaults, which come from the year of the date
    // passed in.
    void settingsFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file") << QStringList{} << "2027-01-01 2027-12-31 111110";
        QTest::newRow("lower-case true keeps the due date")
            << QStringList{"01.02.2027", "31.03.2027", "true"} << "2027-02-01 2027-03-31 111110";
        QTest::newRow("another word means execution date")
            << QStringList{"01.02.2027", "31.03.2027", "ja"} << "2027-02-01 2027-03-31 011110";
        // One bad line does not stop the reading: the start stays at 1 January, while the end is
        // taken from the second line.
        QTest::newRow("unreadable date keeps its default")
            << QStringList{"kein Datum", "31.03.2027"} << "2027-01-01 2027-03-31 111110";
        QTest::newRow("every line")
            << QStringList{"01.02.2027", "28.02.2027", "FALSE", "FALSE", "TRUE", "FALSE", "TRUE", "TRUE"}
            << "2027-02-01 2027-02-28 001011";
    }
    void settingsFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        const QLocale saved = FmtSettings;
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        PlanningListSettings s = PlanningListSettings::defaults(QDate(2027, 6, 15));
        s.read(lines);
        QCOMPARE(describe(s), expected);
        // Writes the settings out and reads them into an object with the dates of the year 2000. A
        // date missing from lines() would then show up as a date in 2000.
        PlanningListSettings again = PlanningListSettings::defaults(QDate(2000, 1, 1));
        again.read(s.lines());
        QCOMPARE(describe(again), expected);
        FmtSettings = saved;
    }
};

// Opens the list as module 36 and works it through its own widgets and handlers. openModuleWindow
// suits tests that need complete data at once; openModuleWindowWhileReading returns while a
// background read is still pending.
class TestPlanningListWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheYearWithDefaultColumns()
    {
        Site site;
        site.quarter();
        site.openDataModule();
        auto window = openModuleWindow<TWalPlnDlg>(36);
        QCOMPARE(window->windowTitle(), QString("Wartungen vom 01.01.2027 bis 31.12.2027"));
        QStringList keys;
        // Columns 0 and 1 hold the type and status images, so the fields the user can choose start
        // at column 2.
        for (int c = 2; c < window->SgAnz->model()->columnCount(); ++c)
            keys << window->SgAnz->columnKey(c);
        QCOMPARE(keys, (QStringList{"WAL_SOLLDATUM", "WAL_ISTDATUM", "WAL_REFERENZ", "AGR_BENADR", "AGR_BEZEICHNUNG",
                                    "WAL_BEZEICHNUNG", "MAB_NAME", "WAL_FBINTSTD"}));
        QCOMPARE(window->SgAnz->headerText(0, 0), QString("Typ"));
        QCOMPARE(window->SgAnz->headerText(0, 2), QString(" Soll-Datum"));
        // Sorted by due date: the first row is the hall's order of 10 January and the due
        // point of the same day.
        QCOMPARE(window->SgAnz->value(0, 2), QVariant(QDate(2027, 1, 10)));
        // There are five panels whichever columns are shown. The hours are a default column and
        // show their sum even when it is 0, whereas the total costs are not, so the last panel is
        // blank.
        QCOMPARE(window->SB1.size(), 5);
        QCOMPARE(window->SB1[0]->text(), QString("Total Stunden: 0,00"));
        QCOMPARE(window->SB1[4]->text(), QString());
    }

    // "Spalten auf Seite ausrichten" widens columns narrower than the list in proportion; columns
    // already wider than the list keep their widths.
    void fitToPageOnlyWidens_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("widened");
        QTest::newRow("narrower than the list") << 40 << true;
        QTest::newRow("wider than the list") << 400 << false;
    }

    void fitToPageOnlyWidens()
    {
        QFETCH(int, width);
        QFETCH(bool, widened);
        Site site;
        site.quarter();
        site.openDataModule();
        auto window = openModuleWindow<TWalPlnDlg>(36);
        ListGrid *grid = window->SgAnz;
        QList<int> before;
        for (int c = 2; c < grid->model()->columnCount(); ++c) {
            // Sets the same width for each field column, so the two cases differ only in whether
            // their sum is below or above the width of the list.
            grid->setColumnWidth(c, width);
            before << width;
        }
        window->findChild<QToolButton *>("BtnSeitenbreite")->click();
        QList<int> after;
        for (int c = 2; c < grid->model()->columnCount(); ++c)
            after << grid->columnWidth(c);
        // The case that is not widened must leave the widths exactly as they were, so shrinking
        // fails the test too.
        QCOMPARE(after != before, widened);
        if (widened)
            QVERIFY(after.first() > width);
    }

    void statusPanelsSumForecastRows()
    {
        Site site;
        const int watId = site.task("07", "Filter", 2, 30, day(2027, 1, 10));
        site.db().exec("update WatDaten set Wat_IntStd = 1.5, Wat_ExtKosten = 1000 where Wat_Id = ?", {watId});
        const int walId = site.order("W erledigt", 1, 4, day(2027, 2, 1), day(2027, 2, 1));
        site.db().exec("update WalDaten set Wal_FbIntStd = 2, Wal_FbExtKosten = 500, Wal_FbTotKosten = 500 "
                       "where Wal_Id = ?",
                       {walId});
        // Due date, hours, external and total costs.
        const QList<QPair<int, int>> columns{{1, 90}, {9, 80}, {19, 100}, {20, 100}};
        // The column choice is stored before the window opens, because the window picks its
        // columns while it is being set up.
        for (int i = 0; i < columns.size(); ++i)
            site.db().exec("execute procedure TAB_INS(?, ?, ?, ?, ?, ?)",
                           {1, "WPL", 0, i, columns[i].first, columns[i].second});
        // Limits the list to the quarter. By default it covers the whole year, and the task would
        // then add more than three due points to the sums.
        ProfileFile(PfadDB, AktPerNr, "WplFil.Ini").write({"01.01.2027", "31.03.2027"});
        site.openDataModule();
        // Columns the database does not order as the grid: the whole list comes from the
        // background, and a copy while it is read waits for it.
        auto window = openModuleWindowWhileReading<TWalPlnDlg>(36);
        QCOMPARE(BackgroundReads::pending(), 1);
        QCOMPARE(window->SgAnz->rowCount(), 0);
        // Copying needs the complete list, so the click must not return before the pending read
        // has ended and the grid is filled.
        window->findChild<QToolButton *>("BtnKopieren")->click();
        QCOMPARE(BackgroundReads::pending(), 0);
        const QStringList copied = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        // One header line, the finished order and the three due points of the quarter.
        QCOMPARE(copied.size(), 5);
        QVERIFY2(copied[1].contains("10.01.2027"), qPrintable(copied[1]));
        QCOMPARE(window->SgAnz->rowCount(), 4);
        const QString euro = FmtSettings.currencySymbol();
        // 2 + 3 x 1.5 hours; 500 + 3 x 1000 external.
        QCOMPARE(window->SB1[0]->text(), QString("Total Stunden: 6,50"));
        // The column for internal costs is not shown, so its panel stays blank, while the shown
        // ones around it keep their places.
        QCOMPARE(window->SB1[1]->text(), QString());
        QCOMPARE(window->SB1[3]->text(), "Total Externe Kosten: " + euro + "  3.500,00");
        // The due points have neither a rate nor parts, so their totals equal the external costs:
        // 500 + 3 x 1000 = 3500.
        QCOMPARE(window->SB1[4]->text(), "Total Kosten: " + euro + "  3.500,00");
    }

    void settingsFileReadAtOpeningWrittenAtClosing()
    {
        Site site;
        site.quarter();
        const ProfileFile file(PfadDB, AktPerNr, "WplFil.Ini");
        // Seven lines only: the eighth, finished only, keeps its default and is written as FALSE
        // when the window closes. The lower-case word counts as true on reading.
        QVERIFY(file.write({"01.01.2027", "31.03.2027", "true", "TRUE", "TRUE", "TRUE", "FALSE"}));
        site.openDataModule();
        auto window = openModuleWindow<TWalPlnDlg>(36);
        QCOMPARE(window->windowTitle(), QString("Wartungen vom 01.01.2027 bis 31.03.2027"));
        QVERIFY(window->Ansicht.Faelligkeit);
        QVERIFY(!window->Ansicht.AnzInf);
        // The settings are changed on a copy and handed over through AnsichtUebernehmen, which
        // also brings the title up to date.
        PlanningListSettings changed = window->Ansicht;
        changed.Faelligkeit = false;
        changed.EndDatum = QDate(2027, 2, 28);
        window->AnsichtUebernehmen(changed);
        QCOMPARE(window->windowTitle(), QString("Wartungen vom 01.01.2027 bis 28.02.2027"));
        // Closing writes the file, so it holds the changed end date and switch only from here on.
        window->close();
        QCOMPARE(file.read().value_or(QStringList{}),
                 (QStringList{"01.01.2027", "28.02.2027", "FALSE", "TRUE", "TRUE", "TRUE", "FALSE", "FALSE"}));
    }

    void departmentListFiltersRows()
    {
        Site site;
        site.quarter();
        ProfileFile(PfadDB, AktPerNr, "WplFil.Ini").write({"01.01.2027", "31.03.2027"});
        site.openDataModule();
        auto window = openModuleWindow<TWalPlnDlg>(36);
        QCOMPARE(window->CL1->count(), 2);
        QCOMPARE(window->CL1->item(0)->text(), QString("Aggregate ohne Abteilungszuordnung"));
        // Seven orders and three due points, as both entries are ticked at the start.
        QCOMPARE(window->SgAnz->rowCount(), 10);
        // The rows are read again when the list is left.
        QMenu *list = window->BtnAbteilungen->menu();
        list->popup(window->mapToGlobal(QPoint(10, 10)));
        window->CL1->item(1)->setCheckState(Qt::Unchecked);
        // Unticking alone must not start a read. Only closing the menu does, so several ticks can
        // be changed for the price of one read.
        QCOMPARE(window->SgAnz->rowCount(), 10);
        list->hide();
        QVERIFY(backgroundReadsEnded());
        // Entry 0 stands for equipment without a department. With the other entry unticked just
        // the hall's order remains, and the due points go too, as they belong to the pump.
        QCOMPARE(window->abteilungen(), QList<int>{0});
        QCOMPARE(window->SgAnz->rowCount(), 1);
    }

    void balloonHintsOnlyWhenSwitchedOn()
    {
        Site site;
        site.quarter();
        site.openDataModule();
        auto window = openModuleWindow<TWalPlnDlg>(36);
        QWidget *viewport = window->SgAnz->viewport();
        const int row = window->SgAnz->findRow(window->SgAnz->columnOfKey("WAL_BEZEICHNUNG"), QString("S offen"));
        QVERIFY(row >= 0);
        // Column 1 carries the status image, and the balloon shows up for a position over it. The
        // row is looked up by name because its place depends on the sorting.
        const QPoint status = window->SgAnz->visualRect(window->SgAnz->model()->index(row, 1)).center();
        // Sent straight to the viewport, so the test does not depend on the mouse or on the delay
        // before a tooltip appears.
        QHelpEvent off(QEvent::ToolTip, status, viewport->mapToGlobal(status));
        QApplication::sendEvent(viewport, &off);
        QVERIFY(QToolTip::text().isEmpty());
        window->BtnBallon->setChecked(true);
        QHelpEvent on(QEvent::ToolTip, status, viewport->mapToGlobal(status));
        QApplication::sendEvent(viewport, &on);
        QVERIFY2(QToolTip::text().contains("Statusinformation"), qPrintable(QToolTip::text()));
        QVERIFY2(QToolTip::text().contains("Störung : Status Offen"), qPrintable(QToolTip::text()));
        // The tooltip is shared by the whole application. Left open, it could make a later check
        // for an empty text fail.
        QToolTip::hideText();
    }

    void exportAddsXlsxToANameWithoutExtension()
    {
        Site site;
        site.quarter();
        site.openDataModule();
        auto window = openModuleWindow<TWalPlnDlg>(36);
        QTemporaryDir target;
        SaveFileRequest asked;
        // Stands in for the save dialog: it records what was asked and answers with a name that
        // has no extension. It refers to local variables, so the earlier chooser is put back right
        // after the export, before any check can leave the function.
        const SaveFileChooser previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &r) {
            asked = r;
            return target.filePath("Wartungsliste");
        });
        window->BtnExportClick();
        setSaveFileChooser(previous);
        QCOMPARE(asked.title, QString("Export der Tabelle"));
        QCOMPARE(asked.defaultSuffix, QString("xlsx"));
        const QString written = target.filePath("Wartungsliste.xlsx");
        QVERIFY(QFile::exists(written));
        QVERIFY(!QFile::exists(target.filePath("Wartungsliste.xls")));
        QVERIFY(xlsxPart(written, "xl/workbook.xml").contains("name=\"Wartungen\""));
        QVERIFY(xlsxPart(written, "xl/worksheets/sheet1.xml").contains("[07] Filter"));
        // A successful export must not show any message to the user.
        QVERIFY(site.messages.texts().isEmpty());
    }

    // A long list shows its first rows before the rest and the sums have come from the
    // background; an export while they are read waits for them and writes the whole list.
    void longListShowsItsFirstRowsBeforeTheRest()
    {
        Site site;
        // Twenty orders more than the first portion holds. The fixed texts further down, W219 and
        // 220 hours, rest on a first portion of 200, so they have to change together with
        // ErsteAnzahl.
        const int total = PlanningListPortions::ErsteAnzahl + 20;
        // Each order is due one hour after the one before, so W216 falls exactly on 10 January
        // 00:00, the moment of the first due point (216 hours are nine days). The padded numbers
        // make the expected names easy to follow.
        for (int i = 0; i < total; ++i)
            site.order(QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0')), 1, 4,
                       day(2027, 1, 1).addSecs(3600 * i), day(2027, 6, 1));
        site.db().exec("update WalDaten set Wal_FbIntStd = ?", {1});
        site.task("07", "Filter", 2, 30, day(2027, 1, 10));
        site.openDataModule();
        auto window = openModuleWindowWhileReading<TWalPlnDlg>(36);
        QCOMPARE(BackgroundReads::pending(), 1);
        const int bezeichnung = window->SgAnz->columnOfKey("WAL_BEZEICHNUNG");
        // The first 200 orders end with W199, due on 9 January at 07:00, so no due point belongs
        // among them yet.
        QCOMPARE(window->SgAnz->rows().totalRowCount(), PlanningListPortions::ErsteAnzahl);
        QCOMPARE(window->SgAnz->text(0, bezeichnung), QString("W000"));
        // Sums over part of the list would mislead, so the panel stays blank until the background
        // read has delivered them.
        QCOMPARE(window->SB1[0]->text(), QString());
        QTemporaryDir target;
        const SaveFileChooser previous = setSaveFileChooser(
            [&](QWidget *, const SaveFileRequest &) { return target.filePath("Wartungsliste.xlsx"); });
        window->BtnExportClick();
        setSaveFileChooser(previous);
        QCOMPARE(BackgroundReads::pending(), 0);
        // The orders, and the due points of the year from 10 January on, in order.
        const int rows = total + 12;
        QCOMPARE(window->SgAnz->rowCount(), rows);
        // The due point of 10 January before W216, due at the same moment but done.
        QCOMPARE(window->SgAnz->text(216, bezeichnung), QString("[07] Filter"));
        QCOMPARE(window->SgAnz->text(217, bezeichnung), QString("W216"));
        // The one due point in front moves W219 from index 219 to 220, which equals total. The
        // other eleven due points follow after it.
        QCOMPARE(window->SgAnz->text(total, bezeichnung), QString("W219"));
        QCOMPARE(window->SgAnz->value(rows - 1, 2), QVariant(QDate(2027, 12, 6)));
        // Each order contributes 1 hour. The task has no hours set, so its due points leave the
        // sum at 220.
        QCOMPARE(window->SB1[0]->text(), QString("Total Stunden: 220,00"));
        const QString sheet = xlsxPart(target.filePath("Wartungsliste.xlsx"), "xl/worksheets/sheet1.xml");
        QVERIFY(sheet.contains("W219"));
        QVERIFY(sheet.contains("[07] Filter"));
    }

    void displayDialogHandsBackSettingsAndColumns()
    {
        Site site;
        site.quarter();
        site.openDataModule();
        auto window = openModuleWindow<TWalPlnDlg>(36);
        TWplTabDlg dialog(site.db(), window.get());
        // The dialog works on its own copy, which is set before it is shown and read back after
        // OK. The window does not change until that copy is handed to it.
        dialog.Ansicht = window->Ansicht;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString(" Ansicht Wartungsliste anpassen ..."));
        QVERIFY(dialog.RB0->isChecked());
        QVERIFY(dialog.BtnOk->isEnabled());
        // The chosen columns come first, ticked: untick all but due date and description.
        for (int r = 0; r < dialog.Sg1->rowCount(); ++r) {
            const QString text = dialog.Sg1->text(r, 1);
            dialog.Sg1->setValue(r, 0, text == "Soll-Datum" || text == "Wartungs- / Störungsbezeichnung");
        }
        dialog.DP10->setDate(QDate(2027, 1, 1));
        dialog.DP20->setDate(QDate(2027, 3, 31));
        dialog.RB1->setChecked(true);
        dialog.CBInf->setChecked(false);
        dialog.BtnOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The digits say: by execution date, with maintenance, faults and instructions, without
        // information, and not restricted to finished orders.
        QCOMPARE(describe(dialog.Ansicht), QString("2027-01-01 2027-03-31 011100"));

        // These are grid columns to hide: 1 is the status image and 3 the description. The
        // unreadable middle entry must be skipped without affecting the entry after it.
        ProfileFile(PfadDB, AktPerNr, "PlnFil.Ini").write({"1", "x", "3"});
        // Only the settings are passed here, yet the window also has to pick up the two columns
        // ticked in the dialog, giving four together with type and status.
        window->AnsichtUebernehmen(dialog.Ansicht);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(window->SgAnz->model()->columnCount(), 4);
        QCOMPARE(window->SgAnz->columnKey(3), QString("WAL_BEZEICHNUNG"));
        QVERIFY(window->SgAnz->isColumnHidden(1));
        QVERIFY(window->SgAnz->isColumnHidden(3));
        QVERIFY(!window->SgAnz->isColumnHidden(2));
        QCOMPARE(window->windowTitle(), QString("Wartungen vom 01.01.2027 bis 31.03.2027"));
        // By execution date, without information: open orders by due date, the late finished
        // one by its execution, and the due points.
        QCOMPARE(window->SgAnz->rowCount(), 7);
    }
};

// Both classes run from one program. As they are declared in a source file and use Q_OBJECT, the
// generated moc code has to be included below their definitions.
VEXA_TEST_MAIN(TestPlanningList, TestPlanningListWindow)

#include "tst_planlist.moc"
