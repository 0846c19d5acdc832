/*
 * Checks the data modules for staff and absences, for companies and contact persons, and for the
 * small definition lists. Tests put rows into a fresh TestDatabase with plain SQL, build the
 * module on it, work through its datasets and methods, and compare both the cached datasets and
 * the stored rows. The largest part follows AbsPruefen, which keeps the absence rows of holidays
 * in step with the holiday list and the staff. FmtSettings and AktBenName are globals shared by
 * the tests, so the classes that change them put them back in cleanup().
 */
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "FixedClock.h"
#include "MessageRecorder.h"
#include "StoredTests.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"

namespace {

// The id comes from MAB_NEU and not from nextId as in the helpers below. Mab_PerNr is the id plus
// 100, so two members never share one: id 3 gets 103.
int addStaff(Db &db, const QString &name, bool zeitErfassung)
{
    const int id = db.newId("MAB_NEU").value("Id").toInt();
    db.exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_PerNr, Mab_StdErfass) values (?, ?, ?, ?)",
            {id, name, QString::number(100 + id), zeitErfassung ? 1 : 0});
    return id;
}

// A jahr of 0 makes a holiday that returns every year; any other value ties it to that one year.
int addHoliday(Db &db, const QString &name, int jahr, int monat, int tag)
{
    const int id = db.nextId("FetDaten");
    db.exec("insert into FetDaten (Fet_Id, Fet_Bezeichnung, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) "
            "values (?, ?, ?, ?, ?, 0)",
            {id, name, jahr, monat, tag});
    return id;
}

// The default type 5 is the one AbsPruefen gives its own rows, so a row made here with a holiday
// id looks like one of them. A null fetId makes an ordinary absence that belongs to no holiday.
int addAbsence(Db &db, int mabId, const QVariant &fetId, const QDateTime &start, const QDateTime &ende,
               const QString &titel, int typ = 5)
{
    const int id = db.nextId("AbsDaten");
    db.exec("insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Start, Abs_Ende, Abs_Titel, Abs_FetId) "
            "values (?, ?, ?, ?, ?, ?, ?)",
            {id, mabId, typ, start, ende, titel, fetId});
    return id;
}

QDateTime at(int y, int m, int d, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hour, minute));
}

// Every absence row as one line, in a fixed order: what a run changed shows as a diff.
QStringList absences(Db &db)
{
    QStringList lines;
    for (const DbRow &r : db.rows("select Abs_Id, Abs_MabId, Abs_Typ, Abs_Start, Abs_Ende, Abs_Titel, Abs_FetId "
                                  "from AbsDaten order by Abs_MabId, Abs_Start, Abs_Id"))
        lines << QString("%1 %2 %3 %4-%5 %6 %7")
                     .arg(r.at(0).toInt())
                     .arg(r.at(1).toInt())
                     .arg(r.at(2).toInt())
                     .arg(r.at(3).toDateTime().toString("yyyy-MM-dd hh:mm"), r.at(4).toDateTime().toString("hh:mm"),
                          r.at(5).toString(), r.at(6).toString());
    return lines;
}

// Sorted by start, so the result can be compared directly with a list of days in calendar order.
QList<QDate> holidayDays(Db &db, int mabId, int fetId)
{
    QList<QDate> days;
    for (const DbRow &r : db.rows("select Abs_Start from AbsDaten where Abs_MabId = ? and Abs_FetId = ? "
                                  "order by Abs_Start",
                                  {mabId, fetId}))
        days << r.at(0).toDateTime().date();
    return days;
}

// Reads the cached rows of the dataset and not the table, which shows what a user of the module
// would see.
QStringList column(const CachedDataset &ds, const QString &name)
{
    QStringList values;
    for (int r = 0; r < ds.rowCount(); ++r)
        values << ds.value(r, name).toString();
    return values;
}

} // namespace

class TestDBMab : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row, so the locale set in
    // displayColumns does not leak into later tests.
    void cleanup() { FmtSettings = QLocale(); }

    void absencesOpenByPeriodOrWorkOrder();
    void displayColumns_data();
    void displayColumns();
    void savingStaffRefreshesTheTimeCaptureList();

    void absPruefenCreatesHolidayRows_data();
    void absPruefenCreatesHolidayRows();
    void absPruefenCleansUpAndRenames();
    void absPruefenIsOneTransaction();
};

void TestDBMab::absencesOpenByPeriodOrWorkOrder()
{
    TestDatabase t;
    // The absences below are chosen around this day: one long past, one running across it and one
    // still to come.
    FixedClock clock(at(2026, 3, 15, 10));
    const int meier = addStaff(t.db(), "Meier", true);
    addStaff(t.db(), "Keller", false);
    addAbsence(t.db(), meier, {}, at(2023, 7, 1, 8), at(2023, 7, 14, 17), "Ferien 2023", 0);
    const int current = addAbsence(t.db(), meier, {}, at(2026, 3, 14, 8), at(2026, 3, 16, 17), "Kurs", 4);
    const int coming = addAbsence(t.db(), meier, {}, at(2026, 4, 1, 8), at(2026, 4, 1, 17), "Arzt", 1);
    // Inserted by hand because addAbsence has no parameter for the work order, here 77.
    const int appointment = t.db().nextId("AbsDaten");
    t.db().exec("insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_WalId, Abs_Start, Abs_Ende) "
                "values (?, ?, 15, 77, ?, ?)",
                {appointment, meier, at(2024, 1, 8, 8), at(2024, 1, 8, 9)});

    TDBMab mab(t.db());
    // Sorted by name although Meier was stored first. The second list holds just the staff with
    // time capture, which leaves Keller out.
    QCOMPARE(column(mab.IBQMab, "Mab_Name"), QStringList({"Keller", "Meier"}));
    QCOMPARE(column(mab.IBQAMab, "Mab_Name"), QStringList({"Meier"}));
    // These six ids are there without the test adding them, so they come with a new database.
    QCOMPARE(column(mab.IBQAAbt, "Abt_Id"), QStringList({"0", "1", "2", "3", "4", "5"}));
    // Absences grow with the site: none is read at start; the planner opens its period.
    QVERIFY(mab.IBQAbs.isOpen());
    QCOMPARE(mab.IBQAbs.rowCount(), 0);
    // Without an end date the period is open. The course began the day before but ends on 16.03.,
    // so it counts, while the rows of 2023 and 2024 lie behind.
    mab.openAbsences(Clock::today());
    QCOMPARE(column(mab.IBQAbs, "Abs_Id"), QStringList({QString::number(current), QString::number(coming)}));

    // An appointment is found by its work order, however old it is.
    QVERIFY(mab.openAppointmentOf(77));
    QCOMPARE(mab.IBQAbs.value("Abs_Id").toInt(), appointment);
    // An order without an appointment is reported by the return value.
    QVERIFY(!mab.openAppointmentOf(78));

    // A period of one day finds the absence of 1 to 14 July because it overlaps the day; it need
    // not begin or end in the period.
    mab.openAbsences(QDate(2023, 7, 10), QDate(2023, 7, 10));
    QCOMPARE(column(mab.IBQAbs, "Abs_Titel"), QStringList({"Ferien 2023"}));
}

// The rate is shown in the currency and number format of the locale, so each row sets both.
void TestDBMab::displayColumns_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QVariant>("ansatz");
    QTest::addColumn<QString>("expected");

    const QLocale swiss(QLocale::German, QLocale::Switzerland);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The number is formatted by the locale itself here, as the separators of a locale may differ
    // between Qt versions; the row still fixes the currency, the two decimals and the blanks.
    QTest::newRow("Swiss francs") << swiss << QVariant(85.0)
                                  << "Elektriker     CHF " + swiss.toString(85.0, 'f', 2) + " / Std. ";
    QTest::newRow("euros, large rate, grouped")
        << german << QVariant(1234567.5) << QStringLiteral("Elektriker     € 1.234.567,50 / Std. ");
    // With a null rate the name stands alone, without padding, currency or unit.
    QTest::newRow("no rate") << german << QVariant() << QStringLiteral("Elektriker");
}

void TestDBMab::displayColumns()
{
    QFETCH(QLocale, locale);
    QFETCH(QVariant, ansatz);
    QFETCH(QString, expected);
    TestDatabase t;
    // The global locale is set before the module is built, so its display texts use it from the
    // start.
    FmtSettings = locale;
    t.db().exec("insert into StsDaten (Sts_Id, Sts_Name, Sts_Ansatz) values (1, 'Elektriker', ?)", {ansatz});
    t.db().exec("insert into KstDaten (Kst_Id, Kst_Nummer, Kst_Name) values (1, '4711', 'Werkstatt')");
    t.db().exec("insert into KstDaten (Kst_Id, Kst_Nummer) values (2, '4712')");

    TDBMab mab(t.db());
    QCOMPARE(mab.IBQSts.display(0), expected);
    // The display text can be read as an ordinary column named Anzeige too, and both ways must
    // give the same.
    QCOMPARE(mab.IBQSts.data(mab.IBQSts.index(0, mab.IBQSts.column("Anzeige"))).toString(), expected);
    QCOMPARE(mab.IBQKst.display(0), QStringLiteral("4711  Werkstatt"));
    // A missing name leaves no trailing blanks behind the number.
    QCOMPARE(mab.IBQKst.display(1), QStringLiteral("4712"));

    // The display follows an edit at once and is never written.
    mab.IBQSts.setValue("Sts_Name", QStringLiteral("Monteur"));
    // Called without a row, display() gives the current one; the edit shows although nothing has
    // been posted yet.
    QVERIFY(mab.IBQSts.display().startsWith("Monteur"));
    QVERIFY(mab.IBQSts.post());
    QCOMPARE(t.db().value("select Sts_Name from StsDaten where Sts_Id = 1").toString(), QStringLiteral("Monteur"));
}

void TestDBMab::savingStaffRefreshesTheTimeCaptureList()
{
    TestDatabase t;
    TDBMab mab(t.db());
    QVERIFY(mab.IBQMab.insert());
    // The id is already assigned on insert, before post, so dependent values can use it.
    QVERIFY(mab.IBQMab.value("Mab_Id").toInt() > 0);
    mab.IBQMab.setValue("Mab_Name", QStringLiteral("Huber"));
    mab.IBQMab.setValue("Mab_StdErfass", 1);
    QVERIFY(mab.IBQMab.post());
    // IBQAMab is a dataset of its own; the test calls no refresh, so posting in IBQMab has to
    // bring it up to date.
    QCOMPARE(column(mab.IBQAMab, "Mab_Name"), QStringList({"Huber"}));

    QVERIFY(mab.IBQAbt.locate("Abt_Id", 0));
    mab.IBQAbt.setValue("Abt_Name", QStringLiteral("Urlaub"));
    QVERIFY(mab.IBQAbt.post());
    // The same holds for the second list of absence types, which follows a post in IBQAbt.
    QCOMPARE(mab.IBQAAbt.value(0, "Abt_Name").toString(), QStringLiteral("Urlaub"));
}

// The columns are the clock's time, the holiday's year, month and day, and the days for which each
// member with time capture should get a row.
void TestDBMab::absPruefenCreatesHolidayRows_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("jahr");
    QTest::addColumn<int>("monat");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QList<QDate>>("days");

    // The window is the year before, the current and the following one. On 15.03.2026 the holiday
    // of 01.08.2025 is recent enough to be kept.
    QTest::newRow("every year: last, this and next year")
        << at(2026, 3, 15, 10) << 0 << 8 << 1 << QList<QDate>{QDate(2025, 8, 1), QDate(2026, 8, 1), QDate(2027, 8, 1)};
    // 2023 and 2025 are in the window as well but have no such day, and it must not slide to 1
    // March or 28 February.
    QTest::newRow("29 February only in the leap year")
        << at(2024, 6, 1, 10) << 0 << 2 << 29 << QList<QDate>{QDate(2024, 2, 29)};
    QTest::newRow("29 February, no leap year in the window") << at(2026, 6, 1, 10) << 0 << 2 << 29 << QList<QDate>{};
    // 01.01.2025 is in the window by its year but two years back by the end of 2026, so it is not
    // created. 01.01.2026 is just under a year old and stays.
    QTest::newRow("last year's day already expired")
        << at(2026, 12, 31, 12) << 0 << 1 << 1 << QList<QDate>{QDate(2026, 1, 1), QDate(2027, 1, 1)};
    QTest::newRow("one given year") << at(2026, 3, 15, 10) << 2026 << 12 << 24 << QList<QDate>{QDate(2026, 12, 24)};
    // A holiday of one year outside the window creates nothing at all.
    QTest::newRow("a given year long past") << at(2026, 3, 15, 10) << 2020 << 5 << 1 << QList<QDate>{};
}

void TestDBMab::absPruefenCreatesHolidayRows()
{
    QFETCH(QDateTime, now);
    QFETCH(int, jahr);
    QFETCH(int, monat);
    QFETCH(int, tag);
    QFETCH(QList<QDate>, days);
    TestDatabase t;
    FixedClock clock(now);
    const int meier = addStaff(t.db(), "Meier", true);
    const int huber = addStaff(t.db(), "Huber", true);
    // Has no time capture and must end up without rows.
    const int keller = addStaff(t.db(), "Keller", false);
    const int fet = addHoliday(t.db(), "Feiertag X", jahr, monat, tag);

    TDBMab mab(t.db());
    const AbsPruefenResult first = mab.AbsPruefen();
    // Two members have time capture, so three days make six rows.
    QCOMPARE(first.created, 2 * days.size());
    QCOMPARE(first.deleted, 0);
    for (const int mabId : {meier, huber}) {
        QCOMPARE(holidayDays(t.db(), mabId, fet), days);
        for (const DbRow &r : t.db().rows("select * from AbsDaten where Abs_MabId = ?", {mabId})) {
            QCOMPARE(r["Abs_Typ"].toInt(), 5);
            QCOMPARE(r["Abs_Titel"].toString(), QStringLiteral("Feiertag X"));
            // A holiday row runs from 6:00 to 18:00 of one day, whatever the clock says.
            QCOMPARE(r["Abs_Start"].toDateTime().time(), QTime(6, 0));
            QCOMPARE(r["Abs_Ende"].toDateTime(), QDateTime(r["Abs_Start"].toDateTime().date(), QTime(18, 0)));
        }
    }
    QCOMPARE(holidayDays(t.db(), keller, fet), QList<QDate>{});

    // The lines contain the row ids, so the second run may not delete rows and create equal ones
    // either; it has to leave them untouched.
    const QStringList before = absences(t.db());
    const AbsPruefenResult second = mab.AbsPruefen();
    QCOMPARE(second.created, 0);
    QCOMPARE(second.deleted, 0);
    QCOMPARE(second.renamed, 0);
    QCOMPARE(absences(t.db()), before);
}

// Puts one row of each kind in front of AbsPruefen: two that stay, four that must go for different
// reasons, and one that is none of its business.
void TestDBMab::absPruefenCleansUpAndRenames()
{
    TestDatabase t;
    FixedClock clock(at(2026, 3, 15, 10));
    const int meier = addStaff(t.db(), "Meier", true);
    const int keller = addStaff(t.db(), "Keller", false);
    const int neujahr = addHoliday(t.db(), "Neujahr", 0, 1, 1);
    const int pastRow = addAbsence(t.db(), meier, neujahr, at(2026, 1, 1, 6), at(2026, 1, 1, 18), "Neujahr");
    const int comingRow = addAbsence(t.db(), meier, neujahr, at(2027, 1, 1, 6), at(2027, 1, 1, 18), "Neujahr");
    // More than a year before the clock's 15.03.2026, while the row of 01.01.2026 is not.
    const int expired = addAbsence(t.db(), meier, neujahr, at(2025, 1, 1, 6), at(2025, 1, 1, 18), "Neujahr");
    // The holiday falls on 1 January, so a row on the 2nd no longer matches it.
    const int moved = addAbsence(t.db(), meier, neujahr, at(2026, 1, 2, 6), at(2026, 1, 2, 18), "Neujahr");
    // No holiday 999 exists, as if it had been deleted after the row was made.
    const int ofDeletedHoliday = addAbsence(t.db(), meier, 999, at(2026, 6, 1, 6), at(2026, 6, 1, 18), "Alt");
    const int withoutCapture = addAbsence(t.db(), keller, neujahr, at(2027, 1, 1, 6), at(2027, 1, 1, 18), "Neujahr");
    // Older than the expired row but without a holiday id, so the clean-up has to leave it alone.
    const int oldHolidays = addAbsence(t.db(), meier, {}, at(2024, 7, 1, 8), at(2024, 7, 14, 17), "Ferien", 0);
    // Done with SQL and not through the module, so the rows keep the old name until AbsPruefen
    // runs.
    t.db().exec("update FetDaten set Fet_Bezeichnung = 'Neujahrstag' where Fet_Id = ?", {neujahr});

    TDBMab mab(t.db());
    const AbsPruefenResult r = mab.AbsPruefen();
    // The four are the expired row, the moved one, the one of the missing holiday and that of
    // Keller. Nothing is created, because Meier already has 2026 and 2027 and the day in 2025 has
    // expired.
    QCOMPARE(r.deleted, 4);
    QCOMPARE(r.renamed, 1);
    QCOMPARE(r.created, 0);
    const auto title = [&](int id) { return t.db().value("select Abs_Titel from AbsDaten where Abs_Id = ?", {id}); };
    // A day that has passed keeps the name it had then; just the coming row of 2027 is renamed.
    QCOMPARE(title(pastRow).toString(), QStringLiteral("Neujahr"));
    QCOMPARE(title(comingRow).toString(), QStringLiteral("Neujahrstag"));
    for (const int gone : {expired, moved, ofDeletedHoliday, withoutCapture})
        QVERIFY2(title(gone).isNull(), qPrintable(QString::number(gone)));
    QCOMPARE(title(oldHolidays).toString(), QStringLiteral("Ferien"));

    // Deleting a holiday or taking time capture away reaches the rows at once.
    const int ostern = addHoliday(t.db(), "Ostermontag", 2026, 4, 6);
    mab.AbsPruefen();
    QCOMPARE(holidayDays(t.db(), meier, ostern), QList<QDate>{QDate(2026, 4, 6)});
    // The holiday was added with SQL after the dataset had been read, so locate would not find it
    // without this.
    mab.IBQFet.refresh();
    QVERIFY(mab.IBQFet.locate("Fet_Id", ostern));
    QVERIFY(mab.IBQFet.remove());
    // No AbsPruefen runs in between, so removing the holiday has to delete its rows itself.
    QCOMPARE(holidayDays(t.db(), meier, ostern), QList<QDate>{});
    QVERIFY(mab.IBQMab.locate("Mab_Id", meier));
    mab.IBQMab.setValue("Mab_StdErfass", 0);
    QVERIFY(mab.IBQMab.post());
    // Taking time capture from Meier removes the remaining rows of Neujahr too, which leaves no
    // holiday row in the table.
    QCOMPARE(t.db().value("select count(*) from AbsDaten where Abs_FetId > 0").toInt(), 0);

    // Nobody has time capture any more, so there is nothing left to create or to clean up.
    const AbsPruefenResult again = mab.AbsPruefen();
    QCOMPARE(again.created + again.deleted + again.renamed, 0);
}

// Shows that a failure late in AbsPruefen undoes what it has written before and leaves the open
// dataset as it was.
void TestDBMab::absPruefenIsOneTransaction()
{
    TestDatabase t;
    FixedClock clock(at(2026, 3, 15, 10));
    const int meier = addStaff(t.db(), "Meier", true);
    addStaff(t.db(), "Huber", true);
    const int neujahr = addHoliday(t.db(), "Neujahr", 0, 1, 1);
    addHoliday(t.db(), "Tag der Arbeit", 0, 5, 1);
    // The three rows give the run something to do before it fails: one has expired, one has an
    // outdated name and one belongs to a missing holiday.
    addAbsence(t.db(), meier, neujahr, at(2025, 1, 1, 6), at(2025, 1, 1, 18), "Neujahr");
    addAbsence(t.db(), meier, neujahr, at(2027, 1, 1, 6), at(2027, 1, 1, 18), "Alter Name");
    addAbsence(t.db(), meier, 999, at(2026, 6, 1, 6), at(2026, 6, 1, 18), "Alt");
    // The database refuses the rows of Meier, after the deletes, the rename and the first
    // row of Huber (whose name comes first) have been written.
    t.db().exec("create exception E_REFUSED 'refused'");
    // Fires on inserts alone, so the deletes and the rename still go through. It is created after
    // the rows of Meier above, which it would refuse as well.
    t.db().exec(QString("create trigger T_REFUSE for AbsDaten before insert as begin "
                        "if (new.Abs_MabId = %1) then exception E_REFUSED; end")
                    .arg(meier));

    TDBMab mab(t.db());
    // Reads from the start of 2025 on, so all three rows are in the dataset when the run begins.
    mab.openAbsences(QDate(2025, 1, 1));
    const QStringList before = absences(t.db());
    const int abs = mab.IBQAbs.rowCount();
    // The error reaches the caller as an exception, unlike in CreateWartung, which turns a failure
    // into a message and -1.
    QVERIFY_THROWS_EXCEPTION(DbError, mab.AbsPruefen());
    QCOMPARE(absences(t.db()), before);
    QCOMPARE(mab.IBQAbs.rowCount(), abs);
}

class TestDBKon : public QObject
{
    Q_OBJECT

private slots:
    // savedCompanyIsStamped sets the global user name; clearing it keeps later tests from stamping
    // with it.
    void cleanup() { AktBenName.clear(); }

    void lieferantenText_data();
    void lieferantenText();
    void mitarbeiterText();
    void savedCompanyIsStamped();
    void companyInUse_data();
    void companyInUse();
    void contactPersonInUse();
};

void TestDBKon::lieferantenText_data()
{
    QTest::addColumn<QStringList>("company"); // Firma, Strasse, PLZ, Ort, Knr
    QTest::addColumn<int>("id");              // -1: the stored company
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("vorhanden");

    // The parts are separated by a comma, but the postal code and the town by a blank alone.
    QTest::newRow("all parts") << QStringList{"Muster AG", "Hauptstr. 1", "8000", "Zürich", "4711"} << -1
                               << "Muster AG, Hauptstr. 1, 8000 Zürich, K-Nr. 4711" << true;
    // The blank before the town stays when the postal code is missing, hence two blanks after the
    // comma.
    QTest::newRow("name and town") << QStringList{"Muster AG", "", "", "Zürich", ""} << -1 << "Muster AG,  Zürich"
                                   << true;
    QTest::newRow("street only") << QStringList{"", "Hauptstr. 1", "", "", ""} << -1 << "Hauptstr. 1" << true;
    // Id 0 means that no company is chosen. That is a valid state, so vorhanden is true, while the
    // unknown id below gives false with the same empty text.
    QTest::newRow("no company") << QStringList{} << 0 << "" << true;
    QTest::newRow("unknown company") << QStringList{} << 4242 << "" << false;
}

void TestDBKon::lieferantenText()
{
    QFETCH(QStringList, company);
    QFETCH(int, id);
    QFETCH(QString, expected);
    QFETCH(bool, vorhanden);
    TestDatabase t;
    if (id < 0) {
        // Replaces the -1 of the data row by the id of the company stored here.
        id = t.db().newId("KON_NEU").value("Id").toInt();
        QVariantList values{id};
        for (const QString &v : company)
            values << (v.isEmpty() ? QVariant() : QVariant(v));
        t.db().exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Strasse, Kon_Plz, Kon_Ort, Kon_Knr) "
                    "values (?, ?, ?, ?, ?, ?)",
                    values);
    }
    TDBKon kon(t.db());
    const LookupText text = kon.LieferantenText(id);
    QCOMPARE(text.text, expected);
    QCOMPARE(text.vorhanden, vorhanden);
}

void TestDBKon::mitarbeiterText()
{
    TestDatabase t;
    t.db().exec("insert into KopDaten (Kop_Id, Kop_KonId, Kop_Name, Kop_Abteilung, Kop_Tel, Kop_Fax, Kop_EMail) "
                "values (5, 1, 'Meier', 'Einkauf', '1', '2', 'm@x.ch')");
    t.db().exec("insert into KopDaten (Kop_Id, Kop_KonId, Kop_Name, Kop_Tel) values (6, 1, 'Huber', '3')");
    TDBKon kon(t.db());
    QCOMPARE(kon.MitarbeiterText(5).text, QStringLiteral("Meier, Einkauf, Tel. 1, Fax 2, m@x.ch"));
    // A missing part disappears together with its label and comma; there is no bare "Fax".
    QCOMPARE(kon.MitarbeiterText(6).text, QStringLiteral("Huber, Tel. 3"));
    QVERIFY(!kon.MitarbeiterText(7).vorhanden);
}

void TestDBKon::savedCompanyIsStamped()
{
    TestDatabase t;
    AktBenName = QStringLiteral("Hans Muster");
    TDBKon kon(t.db());
    // Reads the table and not the dataset, so the stamp is proven to be stored.
    const auto stamp = [&](const QVariant &id) {
        return t.db().row("select Kon_ModDat, Kon_ModName from KonDaten where Kon_Id = ?", {id});
    };
    {
        // The block ends the first clock before the second one is set further down.
        FixedClock clock(at(2026, 5, 4, 13, 14));
        QVERIFY(kon.IBQKon.insert());
        kon.IBQKon.setValue("Kon_Ort", QStringLiteral("Zürich"));
        QVERIFY(kon.IBQKon.post());
    }
    // After post the dataset still stands on the new company, which is how its id is found.
    const QVariant id = kon.IBQKon.value("Kon_Id");
    QCOMPARE(stamp(id)->value("Kon_ModDat").toDateTime(), at(2026, 5, 4, 13, 14));
    QCOMPARE(stamp(id)->value("Kon_ModName").toString(), QStringLiteral("Hans Muster"));
    // The company was saved without a name; its default contains the id, which keeps such entries
    // apart.
    QVERIFY(kon.IBQKon.value("Kon_Firma").toString().contains(id.toString()));

    AktBenName = QStringLiteral("Eva Keller");
    FixedClock later(at(2026, 6, 1, 8));
    kon.IBQKon.setValue("Kon_Strasse", QStringLiteral("Seestr. 5"));
    // Saving again replaces both time and name, so the stamp tells of the last change and not of
    // the creation.
    QVERIFY(kon.IBQKon.post());
    QCOMPARE(stamp(id)->value("Kon_ModDat").toDateTime(), at(2026, 6, 1, 8));
    QCOMPARE(stamp(id)->value("Kon_ModName").toString(), QStringLiteral("Eva Keller"));
}

// One row for each kind of record that can refer to a company, and one where the reference goes to
// another.
void TestDBKon::companyInUse_data()
{
    QTest::addColumn<QString>("reference"); // the statement that makes company 1 referenced
    QTest::addColumn<bool>("inUse");

    QTest::newRow("equipment item") << "insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_KonId) values (2, 1, 1)"
                                    << true;
    QTest::newRow("article") << "insert into ArtDaten (Art_Id, Art_KonId) values (1, 1)" << true;
    QTest::newRow("purchase order") << "insert into BstDaten (Bst_Id, Bst_KonId) values (1, 1)" << true;
    QTest::newRow("task") << "insert into WatDaten (Wat_Id, Wat_KonId) values (1, 1)" << true;
    QTest::newRow("work order") << "insert into WalDaten (Wal_Id, Wal_KonId) values (1, 1)" << true;
    // The order itself belongs to company 2, but person 10 is a contact of company 1, and that is
    // enough to keep company 1 in use.
    QTest::newRow("its contact person on an order") << "insert into BstDaten (Bst_Id, Bst_KonId, Bst_KopId) "
                                                       "values (1, 2, 10)"
                                                    << true;
    QTest::newRow("another company referenced") << "insert into WalDaten (Wal_Id, Wal_KonId) values (1, 2)" << false;
}

void TestDBKon::companyInUse()
{
    QFETCH(QString, reference);
    QFETCH(bool, inUse);
    TestDatabase t;
    t.db().exec("insert into KonDaten (Kon_Id, Kon_Firma) values (1, 'Muster AG')");
    t.db().exec("insert into KonDaten (Kon_Id, Kon_Firma) values (2, 'Beispiel GmbH')");
    t.db().exec("insert into KopDaten (Kop_Id, Kop_KonId, Kop_Name) values (10, 1, 'Meier')");
    TDBKon kon(t.db());
    // The set is empty until LadeDelKon is called, so an empty set before that does not mean that
    // no company is in use.
    QVERIFY(kon.LBKon().isEmpty());

    t.db().exec(reference);
    kon.LadeDelKon();
    QCOMPARE(kon.LBKon().contains(1), inUse);
    // The database's own test counts the company's contact person as well.
    QCOMPARE(kon.KonVerwendet(1), 0);
}

void TestDBKon::contactPersonInUse()
{
    TestDatabase t;
    t.db().exec("insert into KopDaten (Kop_Id, Kop_KonId, Kop_Name) values (10, 1, 'Meier')");
    t.db().exec("insert into KopDaten (Kop_Id, Kop_KonId, Kop_Name) values (11, 1, 'Huber')");
    t.db().exec("insert into BstDaten (Bst_Id, Bst_KonId, Bst_KopId) values (1, 1, 10)");
    TDBKon kon(t.db());
    // Collects the persons in use; of the two stored, just Meier stands on a purchase order so
    // far.
    kon.LadeDelKop();
    QCOMPARE(kon.LBKop(), QSet<int>{10});
    // The database's own check has to agree with the set: a person in it may not be deleted, one
    // outside it may.
    QVERIFY(!deleteAllowed(t.db(), "KOP_DEL_TST", 10));
    QVERIFY(deleteAllowed(t.db(), "KOP_DEL_TST", 11));

    // A category assigned to him makes him a person in use as well.
    t.db().exec("insert into KatDaten (Kat_Id, Kat_Name) values (1, 'Service')");
    t.db().exec("insert into KasDaten (Kas_Id, Kas_KopId, Kas_KatId) values (1, 11, 1)");
    // Loaded again, because the set was filled before the category was assigned.
    kon.LadeDelKop();
    // The parentheses keep the macro from taking the comma between the braces as one between its
    // arguments.
    QCOMPARE(kon.LBKop(), (QSet<int>{10, 11}));
    QVERIFY(!deleteAllowed(t.db(), "KOP_DEL_TST", 11));
}

class TestDBDef : public QObject
{
    Q_OBJECT

private slots:
    void listsAndTheirDisplay();
};

void TestDBDef::listsAndTheirDisplay()
{
    TestDatabase t;
    t.db().exec("insert into PriDaten (Pri_Id, Pri_KZeichen, Pri_Bezeichnung) values (1, 'B', 'Normal')");
    t.db().exec("insert into PriDaten (Pri_Id, Pri_KZeichen, Pri_Bezeichnung) values (2, 'A', 'Hoch')");
    t.db().exec("insert into ZstDaten (Zst_Id, Zst_KZeichen, Zst_Bezeichnung) values (1, 'I', 'In Betrieb')");
    TDBDef def(t.db());
    // Sorted by the short sign, as B was stored first. The blanks around the bar are part of the
    // expected text and differ from those of IBQZst below.
    QCOMPARE(def.IBQPri.display(0), QStringLiteral("A |  Hoch"));
    QCOMPARE(def.IBQPri.display(1), QStringLiteral("B |  Normal"));
    QCOMPARE(def.IBQZst.display(0), QStringLiteral("I  |  In Betrieb"));
    for (CachedDataset *ds : std::initializer_list<CachedDataset *>{&def.IBQAtp, &def.IBQTed, &def.IBQHrk, &def.IBQSrk,
                                                                    &def.IBQLao, &def.IBQBko})
        QVERIFY(ds->isOpen());

    // A new entry gets its id and a name made from that id on insert, so it can be posted without
    // further input.
    QVERIFY(def.IBQHrk.insert());
    const int id = def.IBQHrk.value("Hrk_Id").toInt();
    QCOMPARE(def.IBQHrk.value("Hrk_Bezeichnung").toString(), "Neue Herkunft " + QString::number(id));
    QVERIFY(def.IBQHrk.post());
}

// The moc include below belongs to the Q_OBJECT classes defined in this source file.
VEXA_TEST_MAIN(TestDBMab, TestDBKon, TestDBDef)
#include "tst_modules.moc"
