/*
 * Drives the holiday calendar, the resource planner, the absence overview and their printouts with
 * Qt Test and compares what they show, write or print with fixed expectations. Tests that need
 * data create a CalendarSite, usually stop the clock with a FixedClock and then open a window or
 * dialog, so that data and day are settled before anything is displayed. Input arrives through
 * clicks, direct calls or emitted signals, and the result is read back from the database, the
 * widgets or the printed page. The planner's absences come from a background read, so a test has
 * to wait for it before looking at them. The rights in MenTab, the AutoSichern switch and the
 * preview in PrnPrevDlg are globals shared by the tests.
 */
#include "AbsEdiDialog.h"
#include "CachedDataset.h"
#include "AbsenceChart.h"
#include "AbsenceOverview.h"
#include "CalendarPrintDialogs.h"
#include "CalendarPrintouts.h"
#include "CalendarSite.h"
#include "ChartOnPage.h"
#include "ModalDialogs.h"
#include "PageRenderer.h"
#include "PaintRecorder.h"
#include "PrintForms.h"
#include "PrnPrevDialog.h"
#include "ModuleWindowOpener.h"
#include "MonthPlanner.h"
#include "ResNDatDialog.h"
#include "ResFabDialog.h"
#include "ResUbsDialog.h"
#include "ResourcePlan.h"
#include "FeierTagDialog.h"
#include "FixedClock.h"
#include "HolidayCalendar.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "TestMain.h"
#include "VarGlobal.h"

// Both types travel through test data tables: Holiday as a column of its own, DaySpan as the
// element of a QList column. QTest::addColumn and QFETCH work on types known to Qt's meta type
// system.
Q_DECLARE_METATYPE(Holiday)
Q_DECLARE_METATYPE(DaySpan)

#include <QAction>
#include <QCheckBox>
#include <QLocale>
#include <QMouseEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

// ---- the holiday calendar ---------------------------------------------------------------------

class TestHolidays : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and again for each data row. The expected texts,
    // such as "1. August", are German, so without this line the results would depend on the
    // language of the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void dayFindsEveryYearOrOwnYear_data();
    void dayFindsEveryYearOrOwnYear();
    void editingOneYearLeavesAnotherYearAlone_data();
    void editingOneYearLeavesAnotherYearAlone();
    void everyYearHolidayIsListedAndRedEveryYear();
    void typeNeedsNameThenCreatesWithGeneratorId();
    void keinFeiertagDeletesEveryYearHoliday();
    void pagingTheCalendarShowsItsYearAndDay_data();
    void pagingTheCalendarShowsItsYearAndDay();
    void clearingNameSavesEmptyNameAndDisablesTypes();
    void withoutRightNothingIsWritten();
};

// Year 0 stands for a holiday that returns every year. In the last row that one is stored after
// the holiday of 2026 and still has to be found, so the order of entry must not decide.
void TestHolidays::dayFindsEveryYearOrOwnYear_data()
{
    QTest::addColumn<QList<int>>("years"); // holidays on 1 August, one per year given
    QTest::addColumn<int>("year");        // the day's year
    QTest::addColumn<int>("expectedYear"); // -1: no holiday
    QTest::newRow("every year") << QList<int>{0} << 2031 << 0;
    QTest::newRow("own year") << QList<int>{2026} << 2026 << 2026;
    QTest::newRow("other year only") << QList<int>{2025} << 2026 << -1;
    QTest::newRow("earlier year before own") << QList<int>{2025, 2026} << 2026 << 2026;
    QTest::newRow("every year wins") << QList<int>{2026, 0} << 2026 << 0;
}

void TestHolidays::dayFindsEveryYearOrOwnYear()
{
    QFETCH(QList<int>, years);
    QFETCH(int, year);
    QFETCH(int, expectedYear);
    CalendarSite site;
    for (const int y : years)
        site.holiday("Nationalfeiertag", 1, 8, y);
    // The result may be absent, and -1 then stands in for the year. The year found tells which of
    // several holidays on 1 August was picked: years {2026, 0} asked for 2026 must give 0.
    const auto h = HolidayCalendar(site.db()).holidayOf(QDate(year, 8, 1));
    QCOMPARE(h ? h->jahr : -1, expectedYear);
}

void TestHolidays::editingOneYearLeavesAnotherYearAlone_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("rename") << "rename";
    QTest::newRow("type every year") << "typeEveryYear";
    QTest::newRow("type dated") << "typeDated";
    QTest::newRow("every year flag") << "everyYear";
    QTest::newRow("kein Feiertag") << "remove";
}

// A holiday dated 2025 on 1 August; the 2026 calendar is edited on the same day.
void TestHolidays::editingOneYearLeavesAnotherYearAlone()
{
    // The holiday of 2025 is not the one of 1 August 2026, so rename, setEveryYear and remove find
    // nothing to change and must return false. chooseType is the one action expected to succeed
    // here, and it too must leave the row of 2025 as it was.
    QFETCH(QString, action);
    CalendarSite site;
    const int other = site.holiday("Alt", 1, 8, 2025, 1);
    HolidayCalendar cal(site.db());
    const QDate day(2026, 8, 1);
    if (action == "rename")
        QVERIFY(!cal.rename(day, "Neu"));
    else if (action == "typeEveryYear")
        QVERIFY(cal.chooseType(day, "Neu", true, 2));
    else if (action == "typeDated")
        QVERIFY(cal.chooseType(day, "Neu", false, 2));
    else if (action == "everyYear")
        QVERIFY(!cal.setEveryYear(day, true));
    else
        QVERIFY(!cal.remove(day));
    // The row is fetched by the id of the 2025 holiday, so a holiday that chooseType may add for
    // 2026 cannot be mistaken for it. Name, year and type are compared because each of the actions
    // would alter at least one of them or delete the row.
    const auto row = site.db().row("select Fet_Bezeichnung, Fet_Jahr, Fet_Typ from FetDaten where Fet_Id = ?", {other});
    QVERIFY(row);
    QCOMPARE(row->at(0).toString(), QString("Alt"));
    QCOMPARE(row->at(1).toInt(), 2025);
    QCOMPARE(row->at(2).toInt(), 1);
}

void TestHolidays::everyYearHolidayIsListedAndRedEveryYear()
{
    // With the clock in March 2025 the dialog opens on 2025, so the list holds the every-year
    // "Bundesfeier" but not "Jubiläum" of 2024.
    CalendarSite site;
    FixedClock clock(QDateTime(QDate(2025, 3, 14), QTime(9, 0)));
    site.holiday("Bundesfeier", 1, 8, 0);
    site.holiday("Jubiläum", 2, 8, 2024);
    TFeierTagDlg dlg(site.db());
    QCOMPARE(dlg.SgDat->rowCount(), 1);
    QCOMPARE(dlg.SgDat->text(0, 0), QString("1. August"));
    QCOMPARE(dlg.SgDat->text(0, 1), QString("FT"));
    QCOMPARE(dlg.SgDat->text(0, 3), QString("Nationaler Feiertag"));
    QCOMPARE(dlg.SgDat->headerText(0, 0), QString("Liste der Feiertage 2025"));
    for (const int year : {2025, 2031})
        QVERIFY(dlg.PM->isRed(QDate(year, 8, 1)));
    QVERIFY(!dlg.PM->isRed(QDate(2025, 8, 2)));
    // Red goes by the year of the date asked for, not by the year listed: 2 August is red in 2024
    // and plain in 2025 while the list still stands on 2025.
    QVERIFY(dlg.PM->isRed(QDate(2024, 8, 2)));
    // Showing a day in another year moves the list to that year. For 2024 both holidays apply,
    // hence two rows instead of one.
    dlg.showDay(QDate(2024, 8, 2));
    QCOMPARE(dlg.year(), 2024);
    QCOMPARE(dlg.SgDat->rowCount(), 2);
}

void TestHolidays::typeNeedsNameThenCreatesWithGeneratorId()
{
    CalendarSite site;
    FixedClock clock(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    // An id drawn and given up: a new holiday takes the generator's next id, not the highest + 1.
    const int drawn = site.holiday("weg", 1, 1, 2026);
    // The table is emptied but the id generator keeps its position. Numbering by the highest id
    // would start again on the empty table and could give out the drawn id a second time.
    site.db().exec("delete from FetDaten");
    TFeierTagDlg dlg(site.db());
    dlg.show();
    dlg.showDay(QDate(2026, 3, 19));
    QVERIFY(!dlg.RB0->isEnabled());
    // Called directly, since the type buttons are disabled while the name is empty. The method
    // itself must refuse a day without a name, so the table stays empty.
    dlg.typeChosen(1);
    QCOMPARE(site.value("select count(*) from FetDaten").toInt(), 0);
    // Typing a name on a day without a holiday just enables the types. The row comes into being
    // with the click on a type, because a new holiday needs both.
    QTest::keyClicks(dlg.Ed1, "Josefstag");
    QCOMPARE(site.value("select count(*) from FetDaten").toInt(), 0);
    QVERIFY(dlg.RB1->isEnabled());
    dlg.RB1->click();
    const auto row = site.db().row("select Fet_Id, Fet_Bezeichnung, Fet_Tag, Fet_Monat, Fet_Jahr, Fet_Typ from FetDaten");
    QVERIFY(row);
    QVERIFY(row->at(0).toInt() > drawn);
    QCOMPARE(row->at(1).toString(), QString("Josefstag"));
    // The values behind id and name are day, month, year and type: 19, 3, 2026 and the 1 of RB1.
    // The holiday is thus bound to 2026 at first, and 19 March 2027 is not red.
    QCOMPARE(row->values().mid(2), (QVariantList{19, 3, 2026, 1}));
    QCOMPARE(dlg.SgDat->text(0, 2), QString("Josefstag"));
    QVERIFY(dlg.PM->isRed(QDate(2026, 3, 19)));
    QVERIFY(!dlg.PM->isRed(QDate(2027, 3, 19)));
    // The every-year flag keeps it for all years.
    dlg.CB0->click();
    // Setting the flag turns the same row into an every-year holiday by writing year 0, after
    // which 19 March 2027 becomes red as well.
    QCOMPARE(site.value("select Fet_Jahr from FetDaten").toInt(), 0);
    QVERIFY(dlg.PM->isRed(QDate(2027, 3, 19)));
    QVERIFY(site.messages.messages.isEmpty());
}

// Paging the calendar moves its day along: the list shows the year paged to, and the page
// beside it the day the user sees, never the holiday of the page left.
void TestHolidays::pagingTheCalendarShowsItsYearAndDay_data()
{
    // The test starts from 31 May 2026. Paging to another year keeps day and month, but February
    // 2026 has no 31st, so the day falls back to the month's last, the 28th.
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("shown");
    QTest::newRow("next year") << 2027 << 5 << QDate(2027, 5, 31);
    QTest::newRow("year before") << 2025 << 5 << QDate(2025, 5, 31);
    QTest::newRow("month without the day") << 2026 << 2 << QDate(2026, 2, 28);
}

void TestHolidays::pagingTheCalendarShowsItsYearAndDay()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, shown);
    CalendarSite site;
    FixedClock clock(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    // The holiday is bound to 2026, and none of the three pages shows its day again. Whatever page
    // is chosen, name and type must therefore be those of a day without a holiday.
    site.holiday("Tag", 31, 5, 2026, 2);
    TFeierTagDlg dlg(site.db());
    dlg.show();
    // Choosing the list row brings the holiday's name into the edit field. Without this start the
    // later check for an empty field would pass even if paging did not refresh it.
    dlg.listRowChosen(0);
    QCOMPARE(dlg.Ed1->text(), QString("Tag"));
    dlg.PM->setCurrentPage(year, month);
    QCOMPARE(dlg.PM->selectedDate(), shown);
    QCOMPARE(dlg.year(), year);
    QCOMPARE(dlg.SgDat->headerText(0, 0), QStringLiteral("Liste der Feiertage %1").arg(year));
    QCOMPARE(dlg.Ed1->text(), QString());
    // RB3 is "kein Feiertag". It must be checked for the new day, otherwise the page would still
    // show the type of the holiday left behind.
    QVERIFY(dlg.RB3->isChecked());
}

void TestHolidays::keinFeiertagDeletesEveryYearHoliday()
{
    CalendarSite site;
    FixedClock clock(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    site.holiday("Neujahr", 1, 1, 0);
    TFeierTagDlg dlg(site.db());
    dlg.show();
    // The day is looked up in 2028 although the holiday is stored with year 0. CB0 reports that it
    // returns every year, so whoever removes it here removes it from the other years too.
    dlg.showDay(QDate(2028, 1, 1));
    QVERIFY(dlg.RB0->isChecked());
    QVERIFY(dlg.CB0->isChecked());
    dlg.RB3->click();
    QCOMPARE(site.value("select count(*) from FetDaten").toInt(), 0);
    // Checked in 2026 although the deletion was made from 2028, because the one row stood for both
    // years.
    QVERIFY(!dlg.PM->isRed(QDate(2026, 1, 1)));
    QVERIFY(dlg.Ed1->text().isEmpty());
}

void TestHolidays::clearingNameSavesEmptyNameAndDisablesTypes()
{
    CalendarSite site;
    FixedClock clock(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    const int id = site.holiday("Tag", 5, 5, 2026, 2);
    TFeierTagDlg dlg(site.db());
    dlg.show();
    // The row chosen in the list selects its day in the calendar and fills name and type; RB2
    // matches the type 2 the holiday was created with.
    dlg.listRowChosen(0);
    QCOMPARE(dlg.PM->selectedDate(), QDate(2026, 5, 5));
    QCOMPARE(dlg.Ed1->text(), QString("Tag"));
    QVERIFY(dlg.RB2->isChecked());
    dlg.Ed1->selectAll();
    QTest::keyClick(dlg.Ed1, Qt::Key_Delete);
    // The name is saved with the key press, without a separate save step, and clearing it does not
    // stand for deleting the holiday. QString() compares equal to an empty string, so null and
    // empty both satisfy this line.
    QCOMPARE(site.value("select Fet_Bezeichnung from FetDaten where Fet_Id = ?", {id}).toString(), QString());
    // An empty name locks the types again, "kein Feiertag" in RB3 included, just as on a day that
    // never had a name.
    QVERIFY(!dlg.RB0->isEnabled());
    QVERIFY(!dlg.RB3->isEnabled());
}

void TestHolidays::withoutRightNothingIsWritten()
{
    CalendarSite site;
    FixedClock clock(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    // MenTab entry 32 carries the right to write for the holiday dialog. It is taken away after
    // the site is set up and before the dialog is built, and the dialog announces it with "(RO)"
    // in its title.
    MenTab[32].MenRw = false;
    site.holiday("Tag", 5, 5, 0);
    TFeierTagDlg dlg(site.db());
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QString("Feiertage eingeben (RO)"));
    dlg.showDay(QDate(2026, 5, 5));
    QVERIFY(dlg.Ed1->isReadOnly());
    QVERIFY(!dlg.RB3->isEnabled());
    // Disabled and read-only controls would not send these calls, so they are made directly. The
    // methods themselves must check the right; a lock on the controls alone would let both of them
    // write.
    dlg.keinFeiertagClicked();
    dlg.nameEdited("Neu");
    QCOMPARE(site.value("select Fet_Bezeichnung from FetDaten").toString(), QString("Tag"));
}


// ---- the resource planner ---------------------------------------------------------------------

namespace {

// Keeps the order of the items, unlike the overload for datasets, which sorts.
QList<int> ids(const QList<PlannerItem> &items)
{
    QList<int> list;
    for (const PlannerItem &item : items)
        list << item.id;
    return list;
}

// Sorted by id, so that a comparison does not depend on the order in which the dataset delivers
// its rows.
QList<int> ids(const CachedDataset &ds)
{
    QList<int> list;
    for (int r = 0; r < ds.rowCount(); ++r)
        list << ds.value(r, "Abs_Id").toInt();
    std::sort(list.begin(), list.end());
    return list;
}

// Hour and minute default to midnight, which matters for ends: an absence ending at(2025, 3, 16)
// does not touch the 16th any more.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Opens the planner under menu entry 14, loads the month of the clock and waits until the
// background read has ended; items looked up earlier would be missing. A read that does not end in
// time gives a warning, and the test then fails at its own checks. Callers declare the window
// after the site, so it is destroyed before the database it reads from.
std::unique_ptr<TResDatDlg> openPlanner()
{
    auto w = openModuleWindow<TResDatDlg>(14);
    w->LadeMonat();
    if (!backgroundReadsEnded())
        qWarning("the planner's month did not arrive");
    return w;
}

// What the planner draws of an item, for comparing two lists of them.
QVariantList drawn(const PlannerItem &item)
{
    // PlannerItems are turned into lists of variants, which QCOMPARE can compare as a whole. A new
    // field that affects the drawing belongs in this list, or the comparison of the two ways of
    // reading will not notice a difference in it.
    return {item.id, item.resourceId, item.start, item.end, item.caption, item.text, item.color, item.background,
            item.data};
}

QList<QVariantList> drawn(const QList<PlannerItem> &items)
{
    QList<QVariantList> list;
    for (const PlannerItem &item : items)
        list << drawn(item);
    return list;
}

// Closes the absence editor once it shows and tells which absence it was opened on.
void closeEditorWhenShown(int *shownOn)
{
    // Has to be armed before the action that opens the editor. The lambda keeps the pointer until
    // the dialog shows, so the int it points to must still be alive then; callers keep it in a
    // local variable and wait for it.
    answerDialog<TAbsEdiDlg>([shownOn](TAbsEdiDlg &dlg) {
        *shownOn = dlg.MyItem;
        // Closes the dialog by way of saving. No field has been touched, so the absence should
        // keep the values it was inserted with.
        dlg.BtnSichernClick();
    });
}

} // namespace

// Covers the planner under menu entry 14 with the staff of the site: Adler is 1, Berg 2, Cron 3
// and Dorn 4. Berg has no time capture and so no row, which makes Adler row 0, Cron row 1 and Dorn
// row 2. Cells count their days from 1, whereas a daySpan begins at 0 and its end lies one past
// the last day.
class TestResourcePlan : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void monthListRunsFrom2004ToThreeYearsAhead();
    void monthShowsAbsencesTouchingIt_data();
    void monthShowsAbsencesTouchingIt();
    void rowsAreStaffWithTimeCapture_data();
    void rowsAreStaffWithTimeCapture();
    void holidaysShadeTheirDays_data();
    void holidaysShadeTheirDays();
    void openingShowsHolidaysAtOnceTheAbsencesOnceRead();
    void itemsReadApartAreTheDatasetsItems();
    void aNewMonthOrAnEditSupersedesTheRead();
    void appointmentsHatchedAbsencesWithTitle();
    void insertOn14MarchOpensEditor();
    void moveResizeAndDeleteWriteAtOnce();
    void draggingMovesAndResizes_data();
    void draggingMovesAndResizes();
    void editorWritesWhatChanged();
    void withoutRightNothingIsWritten();
    void colourLegendListsTheTypes();
    void autoSaveFixedOnHereAbsentInTheOverview();
};

void TestResourcePlan::monthListRunsFrom2004ToThreeYearsAhead()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    // The argument is the current year: 2025 plus three gives December 2028 as the last entry,
    // while January 2004 is a fixed start.
    const QStringList months = ResourceMonths::entries(2025);
    QCOMPARE(months.first(), QString("Januar 2004"));
    QCOMPARE(months.last(), QString("Dezember 2028"));
    auto w = openPlanner();
    QCOMPARE(w->CBAnz1->currentText(), QString("März 2025"));
    w->chooseMonth(0);
    // At either end of the list the arrow leading out of it is disabled and the other one stays
    // usable, so stepping cannot leave the list.
    QVERIFY(!w->BtnLeft->isEnabled());
    QVERIFY(w->BtnRight->isEnabled());
    w->chooseMonth(w->CBAnz1->count() - 1);
    QCOMPARE(w->AktJahr(), 2028);
    QCOMPARE(w->AktMonat(), 12);
    QVERIFY(!w->BtnRight->isEnabled());
    w->BtnLeftClick();
    QCOMPARE(w->AktMonat(), 11);
}

void TestResourcePlan::monthShowsAbsencesTouchingIt_data()
{
    // Being loaded and being visible are separate. An absence starting exactly at 00:00 on 1 April
    // is still in the dataset of March, since the upper limit includes that moment, but it covers
    // no day of March. One starting at 08:00 that day is not loaded at all.
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("firstDay"); // 0: not visible in March
    QTest::addColumn<int>("lastDay");
    QTest::newRow("28th to the 3rd") << at(2025, 2, 28, 8) << at(2025, 3, 3, 17) << true << 1 << 3;
    QTest::newRow("30th to the 2nd") << at(2025, 3, 30, 8) << at(2025, 4, 2, 17) << true << 30 << 31;
    QTest::newRow("whole month") << at(2025, 2, 20) << at(2025, 4, 10) << true << 1 << 31;
    QTest::newRow("00:00 on next first") << at(2025, 4, 1) << at(2025, 4, 1, 17) << true << 0 << 0;
    QTest::newRow("ends before") << at(2025, 2, 10) << at(2025, 2, 28, 17) << false << 0 << 0;
    QTest::newRow("starts after next first") << at(2025, 4, 1, 8) << at(2025, 4, 2) << false << 0 << 0;
    QTest::newRow("one day") << at(2025, 3, 14, 8) << at(2025, 3, 14, 17) << true << 14 << 14;
    // An end at 00:00 does not count its day: until 16 March 00:00 means 14 and 15 March.
    QTest::newRow("till midnight") << at(2025, 3, 14, 8) << at(2025, 3, 16) << true << 14 << 15;
}

void TestResourcePlan::monthShowsAbsencesTouchingIt()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, loaded);
    QFETCH(int, firstDay);
    QFETCH(int, lastDay);
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    const int id = site.absence(1, start, end);
    // An absence that carries a holiday id belongs to that holiday and is kept out of both dataset
    // and planner. It lies in the middle of March, so its dates alone would not exclude it.
    const int holidayRow = site.absence(1, at(2025, 3, 19, 6), at(2025, 3, 19, 18), 5, "Josef",
                                        site.holiday("Josef", 19, 3, 0));
    auto w = openPlanner();
    QCOMPARE(ids(w->absencesOfMonth()), loaded ? QList<int>{id} : QList<int>{});
    QVERIFY(!w->PL1->item(holidayRow));
    const PlannerItem *item = w->PL1->item(id);
    // Empty if the item was not loaded or if it covers no day of the month; the table writes 0 for
    // both cases. For 28 February to 3 March the span is cut at the month's start to begin 0 and
    // end 3, which gives the days 1 to 3.
    const auto span = item ? w->PL1->daySpan(*item) : std::nullopt;
    QCOMPARE(span ? span->begin + 1 : 0, firstDay);
    QCOMPARE(span ? span->end : 0, lastDay);
    if (span)
        QVERIFY(w->PL1->itemRect(id).isValid());
}

void TestResourcePlan::rowsAreStaffWithTimeCapture_data()
{
    // Names are shown with three leading spaces. Berg is missing from the full list for lack of
    // time capture, and a department without a single suitable person gets the placeholder row
    // "kein Mitarbeiter" and a disabled planner.
    QTest::addColumn<QString>("department");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all") << "* Alle Abteilungen" << QStringList{"   Adler", "   Cron", "   Dorn"} << true;
    QTest::newRow("Elektro") << "Elektro" << QStringList{"   Adler", "   Cron"} << true;
    QTest::newRow("no staff with time capture") << "Sanitär" << QStringList{"kein Mitarbeiter"} << false;
}

void TestResourcePlan::rowsAreStaffWithTimeCapture()
{
    QFETCH(QString, department);
    QFETCH(QStringList, rows);
    QFETCH(bool, enabled);
    CalendarSite site;
    site.db().exec("insert into GrpDaten (Grp_Id, Grp_Name) values (3, 'Sanitär')");
    site.staff(5, "Eich", 3, false);
    FixedClock clock(at(2025, 3, 10, 9));
    auto w = openPlanner();
    // Elektro, Heizung and the new Sanitär follow the entry for all departments. Sanitär is
    // offered although its one person, Eich, has no time capture: the choice of departments asks
    // for staff, the rows ask for time capture as well.
    QCOMPARE(w->CB0->count(), 4); // departments with staff, behind "* Alle Abteilungen"
    w->CB0->setCurrentIndex(w->CB0->findText(department));
    QStringList names;
    for (const PlannerResource &r : w->PL1->resources())
        names << r.name;
    QCOMPARE(names, rows);
    QCOMPARE(w->PL1->isEnabled(), enabled);
}

void TestResourcePlan::holidaysShadeTheirDays_data()
{
    // The colour of a holiday comes from row 5 of AbtDaten. If that row is missing the day is
    // still shaded, but in the fallback blue, so a holiday does not vanish from the planner.
    QTest::addColumn<int>("jahr");
    QTest::addColumn<bool>("typeRow");
    QTest::addColumn<bool>("shaded");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("every year") << 0 << true << true << QColor(0xDC, 0xDC, 0xDC);
    QTest::newRow("this year") << 2027 << true << true << QColor(0xDC, 0xDC, 0xDC);
    QTest::newRow("another year") << 2025 << true << false << QColor();
    QTest::newRow("type row missing") << 0 << false << true << QColor(0, 0, 0xFF);
}

void TestResourcePlan::holidaysShadeTheirDays()
{
    QFETCH(int, jahr);
    QFETCH(bool, typeRow);
    QFETCH(bool, shaded);
    QFETCH(QColor, colour);
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    site.holiday("Bundesfeier", 1, 8, jahr);
    if (!typeRow)
        site.db().exec("delete from AbtDaten where Abt_Id = 5");
    auto w = openPlanner();
    w->chooseMonth(ResourceMonths::indexOf(2027, 8));
    // 1 August is looked at in the first and the last staff row, because a holiday shades its
    // whole column. The 2nd next to it must stay plain.
    QCOMPARE(w->PL1->cellBackground(0, 1), shaded ? colour : QColor());
    QCOMPARE(w->PL1->cellBackground(2, 1), shaded ? colour : QColor());
    QCOMPARE(w->PL1->cellBackground(0, 2), QColor());
}

// The window is drawn with its staff and the month's holidays; the absences and appointments,
// which grow with the site's orders, follow from the background.
void TestResourcePlan::openingShowsHolidaysAtOnceTheAbsencesOnceRead()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    site.holiday("Josef", 19, 3, 0);
    const int id = site.absence(1, at(2025, 3, 14, 8), at(2025, 3, 14, 17));
    // Returns while the background read is still under way, unlike openPlanner, which waits. Only
    // in this state can the test see what the window shows before the absences arrive.
    auto w = openModuleWindowWhileReading<TResDatDlg>(14);
    QCOMPARE(w->PL1->resources().size(), 3);
    // Staff rows and the shading of 19 March are there at once, so neither may depend on the read
    // that is still running.
    QCOMPARE(w->PL1->cellBackground(0, 19), QColor(0xDC, 0xDC, 0xDC));
    QCOMPARE(w->PL1->cellBackground(0, 18), QColor());
    QVERIFY(w->PL1->items().isEmpty());
    QVERIFY(backgroundReadsEnded());
    QVERIFY(w->PL1->item(id));
}

// Every kind of row of a month, read for the planner apart from the absence dataset, gives the
// items the dataset gives, in its order; its first portion, the absences, those without the
// appointments.
void TestResourcePlan::itemsReadApartAreTheDatasetsItems()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    const int untyped = site.absence(3, at(2025, 3, 20, 8), at(2025, 3, 20, 17), 0, "Arzt");
    // The helper takes the type as a number, so a row without a type is made afterwards. Both ways
    // of reading have to treat null alike.
    site.db().exec("update AbsDaten set Abs_Typ = null where Abs_Id = ?", {untyped});
    site.absence(1, at(2025, 2, 20), at(2025, 4, 10), 3, "WK");
    site.absence(1, at(2025, 3, 5, 8), at(2025, 3, 5, 12), 15, "W-2025-0001");
    site.absence(4, at(2025, 3, 5, 8), at(2025, 3, 5, 12), 14, "S-2025-0002");
    site.absence(1, at(2025, 3, 5, 8), at(2025, 3, 5, 12), 13);
    site.absence(2, at(2025, 3, 31, 8), at(2025, 4, 1), 1, "Grippe");
    site.absence(1, at(2025, 4, 2, 8), at(2025, 4, 2, 17), 0, "April");
    site.absence(1, at(2025, 3, 19, 6), at(2025, 3, 19, 18), 5, "Josef", site.holiday("Josef", 19, 3, 0));
    auto w = openPlanner();
    const QHash<int, QColor> colours = ResourcePlan(site.db()).typeColours();
    const QList<PlannerItem> dataset = ResourcePlan::items(w->absencesOfMonth(), colours);
    // Six of the eight rows belong to March: three absences, namely "Arzt", "WK" and "Grippe", and
    // three appointments of the types 13, 14 and 15. "April" starts after the month, and "Josef"
    // hangs on a holiday. Berg's "Grippe" counts, since items are made for staff without a row
    // too.
    QCOMPARE(dataset.size(), 6);
    QCOMPARE(drawn(w->PL1->items()), drawn(dataset));
    QList<PlannerItem> absences;
    // copy_if keeps the order of the dataset. The following comparison therefore also checks that
    // monthAbsences sorts the same way, not just that it finds the same rows.
    std::copy_if(dataset.begin(), dataset.end(), std::back_inserter(absences),
                 [](const PlannerItem &item) { return !item.background; });
    QCOMPARE(absences.size(), 3);
    QCOMPARE(drawn(ResourcePlan::monthAbsences(site.db(), 2025, 3, colours)), drawn(absences));
}

// A month chosen while the last one is read shows its own rows alone; an edit shows what it
// wrote, not a read started before it.
void TestResourcePlan::aNewMonthOrAnEditSupersedesTheRead()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    const int march = site.absence(1, at(2025, 3, 10, 8), at(2025, 3, 12, 17), 1, "Grippe");
    const int april = site.absence(1, at(2025, 4, 10, 8), at(2025, 4, 12, 17), 1, "Grippe");
    auto w = openModuleWindowWhileReading<TResDatDlg>(14);
    // Chosen while March is still being read. When both reads have ended, just the absence of
    // April may be there; a late result for March must be dropped and not added.
    w->BtnRightClick();
    QVERIFY(w->PL1->items().isEmpty());
    QVERIFY(backgroundReadsEnded());
    QCOMPARE(ids(w->PL1->items()), QList<int>{april});
    w->BtnLeftClick();
    // Going back to March starts a new read, and the change arrives before it has ended. The
    // signal is the one the planner view sends after a drag; here it moves the absence from Adler
    // to staff 3.
    emit w->PL1->itemChanged(march, 3, at(2025, 3, 11, 8), at(2025, 3, 14, 17));
    QCOMPARE(w->PL1->item(march)->resourceId, 3);
    QVERIFY(backgroundReadsEnded());
    // Checked once before and once after the read has ended. The read may have fetched the row
    // while it still belonged to Adler, and applying it would put the bar back although the
    // database already holds the new person.
    QCOMPARE(w->PL1->item(march)->resourceId, 3);
    QCOMPARE(ids(w->PL1->items()), QList<int>{march});
}

void TestResourcePlan::appointmentsHatchedAbsencesWithTitle()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    const int wartung = site.absence(1, at(2025, 3, 5, 8), at(2025, 3, 5, 12), 15, "W-2025-0001");
    const int militaer = site.absence(1, at(2025, 3, 10, 8), at(2025, 3, 12, 17), 3, "WK");
    const int fremd = site.absence(2, at(2025, 3, 10, 8), at(2025, 3, 12, 17), 0, "Berg");
    auto w = openPlanner();
    const PlannerItem *a = w->PL1->item(wartung);
    // An appointment lies behind the absences as a background without a caption, so that it does
    // not hide them; its colour is that of type 15. The absence of type 3 lies in front and bears
    // its title.
    QVERIFY(a && a->background);
    QVERIFY(a->caption.isEmpty());
    QCOMPARE(a->color, QColor(0x80, 0xC8, 0xFF));
    const PlannerItem *b = w->PL1->item(militaer);
    QVERIFY(b && !b->background);
    QCOMPARE(b->caption, QString("WK"));
    QVERIFY(!w->PL1->itemRect(fremd).isValid()); // Berg has no time capture: no row
}

void TestResourcePlan::insertOn14MarchOpensEditor()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    // Uses up an id and leaves the table empty, so that the new absence must get its id from the
    // generator and not from the highest one stored.
    const int drawn = site.absence(3, at(2024, 1, 1), at(2024, 1, 2));
    site.db().exec("delete from AbsDaten");
    auto w = openPlanner();
    // The cell names person and day of the insertion: row 1 is Cron with id 3, column 14 is 14
    // March. The new absence gets working hours from 8 to 17, type 0 and the text "Unbekannt".
    w->PL1->selectCell({1, 14}); // Cron
    int editorOn = 0;
    closeEditorWhenShown(&editorOn);
    w->AbsenzEinfuegen();
    const auto row = site.db().row("select Abs_Id, Abs_MabId, Abs_Start, Abs_Ende, Abs_Typ, Abs_Text, Abs_FetId from AbsDaten");
    QVERIFY(row);
    QVERIFY(row->at(0).toInt() > drawn);
    QCOMPARE(row->at(1).toInt(), 3);
    QCOMPARE(row->at(2).toDateTime(), at(2025, 3, 14, 8));
    QCOMPARE(row->at(3).toDateTime(), at(2025, 3, 14, 17));
    QCOMPARE(row->at(4).toInt(), 0);
    QCOMPARE(row->at(5).toString(), QString("Unbekannt"));
    // A holiday id would mark the row as belonging to a holiday, and the planner would leave it
    // out at the next loading.
    QVERIFY(row->at(6).isNull());
    // Retries while events are processed, since the editor may show only after AbsenzEinfuegen has
    // returned. editorOn stays 0 until the editor has been seen, so this also proves that it was
    // opened on the new absence.
    QTRY_COMPARE(editorOn, row->at(0).toInt());
    QCOMPARE(w->PL1->selectedItem(), editorOn);
}

void TestResourcePlan::moveResizeAndDeleteWriteAtOnce()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    const int id = site.absence(1, at(2025, 3, 10, 8), at(2025, 3, 12, 17), 1, "Grippe");
    auto w = openPlanner();
    // The signal carries id, person, start and end. The title is not part of it and must survive
    // the update.
    emit w->PL1->itemChanged(id, 4, at(2025, 3, 11, 8), at(2025, 3, 14, 17));
    const auto row = site.db().row("select Abs_MabId, Abs_Start, Abs_Ende, Abs_Titel from AbsDaten where Abs_Id = ?", {id});
    QCOMPARE(row->values(), (QVariantList{4, at(2025, 3, 11, 8), at(2025, 3, 14, 17), "Grippe"}));
    QCOMPARE(w->PL1->item(id)->resourceId, 4);
    w->PL1->setSelectedItem(id);
    // Deletes the selected item, row and bar together, without a save step in between.
    w->AbsenzLoeschen();
    QCOMPARE(site.value("select count(*) from AbsDaten").toInt(), 0);
    QVERIFY(!w->PL1->item(id));
}

void TestResourcePlan::draggingMovesAndResizes_data()
{
    // The bar starts out from 10 to 12 March in Adler's row. Dragging the body shifts both ends
    // and may change the person: one row down is Cron, 3. An edge shifts its own end alone and
    // leaves the person. The times of day, 8 and 17, stay in each case.
    QTest::addColumn<int>("grip"); // 0 body, 1 right edge, -1 left edge
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<int>("mabId");
    QTest::newRow("moved two days, one row down") << 0 << at(2025, 3, 12, 8) << at(2025, 3, 14, 17) << 3;
    QTest::newRow("longer by two days") << 1 << at(2025, 3, 10, 8) << at(2025, 3, 14, 17) << 1;
    QTest::newRow("starts two days later") << -1 << at(2025, 3, 12, 8) << at(2025, 3, 12, 17) << 1;
}

// A user drags the bar of an absence from 10 to 12 March in Adler's row.
void TestResourcePlan::draggingMovesAndResizes()
{
    QFETCH(int, grip);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(int, mabId);
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    const int id = site.absence(1, at(2025, 3, 10, 8), at(2025, 3, 12, 17), 1, "Grippe");
    auto w = openPlanner();
    // The mouse events go to the viewport, because the rectangles of items and cells are given in
    // its coordinates.
    QWidget *view = w->PL1->viewport();
    const QRect bar = w->PL1->itemRect(id);
    // The edges are gripped one pixel inside the bar. The centre takes hold of the body, and the
    // bar is three days wide, so the centre is well away from both edges.
    const QPoint from = grip == 0 ? bar.center() : grip > 0 ? QPoint(bar.right() - 1, bar.center().y())
                                                            : QPoint(bar.left() + 1, bar.center().y());
    // Twice the distance from the left side of day 1 to that of day 2, thus two days to the right.
    const int dx = 2 * w->PL1->cellRect({0, 2}).left() - 2 * w->PL1->cellRect({0, 1}).left();
    const QPoint to = from + QPoint(dx, grip == 0 ? w->PL1->rowHeight() : 0);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // A stop one day on, still in the old row, makes this a drag with an intermediate position.
    // What is written must follow from the place of release, not from the first move.
    QTest::mouseMove(view, from + QPoint(dx / 2, 0));
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    const auto row = site.db().row("select Abs_Start, Abs_Ende, Abs_MabId from AbsDaten where Abs_Id = ?", {id});
    QCOMPARE(row->values(), (QVariantList{start, end, mabId}));
}

void TestResourcePlan::editorWritesWhatChanged()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    const int id = site.absence(1, at(2025, 3, 10, 8), at(2025, 3, 12, 17), 1, "Grippe");
    auto w = openPlanner();
    // The editor works on the planner's own dataset and takes the types from IBQAAbt; the third
    // argument grants the right to write. MyItem is set before the dialog is shown, and the fields
    // then hold that absence.
    TAbsEdiDlg dlg(w->absencesOfMonth(), DBMab->IBQAAbt, true, w.get());
    dlg.MyItem = id;
    dlg.show();
    QCOMPARE(dlg.CBTyp->currentText(), QString("Krankheit"));
    dlg.CBTyp->setCurrentIndex(dlg.CBTyp->findText("Unfall"));
    // Only the date of the end is changed. The stored end must keep its 17:00, as the result 13
    // March 17:00 shows.
    dlg.DTEndDatum->setDate(QDate(2025, 3, 13));
    dlg.Memo1->setPlainText("Arm gebrochen");
    // Another workstation renames it meanwhile: the editor writes only its own columns.
    site.db().exec("update AbsDaten set Abs_Titel = 'Unfall' where Abs_Id = ?", {id});
    dlg.BtnSichernClick();
    const auto row = site.db().row("select Abs_Typ, Abs_Ende, Abs_Text, Abs_Titel from AbsDaten where Abs_Id = ?", {id});
    // The title "Unfall" was written directly into the database while the editor was open. Had the
    // editor written back the whole row it once read, "Grippe" would stand there again.
    QCOMPARE(row->values(), (QVariantList{2, at(2025, 3, 13, 17), "Arm gebrochen", "Unfall"}));
}

void TestResourcePlan::withoutRightNothingIsWritten()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    // MenTab entry 14 holds the right of the planner. Without it the window can still be read, and
    // the choice of department stays enabled, but the insert menu is hidden and the items cannot
    // be edited.
    MenTab[14].MenRw = false;
    const int id = site.absence(1, at(2025, 3, 10, 8), at(2025, 3, 12, 17), 1, "Grippe");
    auto w = openPlanner();
    QVERIFY(w->windowTitle().endsWith(" (RO)"));
    QVERIFY(!w->PL1->isEditable());
    QVERIFY(!w->MnuEinfuegen->isVisible());
    QVERIFY(w->CB0->isEnabled());
    w->PL1->selectCell({0, 14});
    // Inserting, deleting and moving are called past the locked controls, so each of these paths
    // has to check the right itself.
    w->AbsenzEinfuegen();
    w->PL1->setSelectedItem(id);
    w->AbsenzLoeschen();
    emit w->PL1->itemChanged(id, 4, at(2025, 3, 11, 8), at(2025, 3, 14, 17));
    TAbsEdiDlg dlg(w->absencesOfMonth(), DBMab->IBQAAbt, false, w.get());
    dlg.MyItem = id;
    dlg.show();
    QVERIFY(!dlg.CBTyp->isEnabled());
    QVERIFY(dlg.Memo1->isReadOnly());
    // Read-only stops the user but not setPlainText. The text now really differs from the stored
    // one, so saving would write it if the editor did not respect the missing right.
    dlg.Memo1->setPlainText("x");
    dlg.BtnSichernClick();
    QCOMPARE(site.value("select count(*) from AbsDaten").toInt(), 1);
    const auto row = site.db().row("select Abs_MabId, Abs_Text from AbsDaten where Abs_Id = ?", {id});
    QCOMPARE(row->at(0).toInt(), 1);
    QVERIFY(row->at(1).toString().isEmpty());
}

void TestResourcePlan::colourLegendListsTheTypes()
{
    CalendarSite site;
    // Type 14 loses its row. The legend has fixed places, so place 7 stays empty and
    // "Arbeitsanweisung" remains at place 8 instead of moving up.
    site.db().exec("delete from AbtDaten where Abt_Id = 14");
    TResFabDlg dlg(site.db());
    QCOMPARE(dlg.names.size(), 9);
    QCOMPARE(dlg.names[0]->text(), QString("Ferien"));
    QCOMPARE(dlg.names[6]->text(), QString("Wartung"));
    QCOMPARE(dlg.colours[6]->palette().color(QPalette::Window), QColor(0x80, 0xC8, 0xFF));
    QVERIFY(dlg.names[7]->text().isEmpty()); // "Störung :" without its row
    QCOMPARE(dlg.names[8]->text(), QString("Arbeitsanweisung"));
}

// ---- the absence overview ---------------------------------------------------------------------

void TestResourcePlan::autoSaveFixedOnHereAbsentInTheOverview()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 10, 9));
    // Switched off on purpose: the checked action in the planner then cannot come from this
    // global, and the last checks can tell whether opening either window changed it.
    AutoSichern = false;
    auto planner = openPlanner();
    auto *fixed = planner->findChild<QAction *>(QStringLiteral("MnuAutoSichern"));
    // The planner writes at once, so its action is checked and cannot be switched. The overview
    // hides the same action.
    QVERIFY(fixed->isVisible() && fixed->isChecked() && !fixed->isEnabled());
    auto overview = openModuleWindow<TResUbsDlg>(24);
    QVERIFY(!overview->findChild<QAction *>(QStringLiteral("MnuAutoSichern"))->isVisible());
    // Neither window touches the program's one switch.
    QVERIFY(!AutoSichern);
    QVERIFY(fixed->isChecked());
}

// Covers the overview under menu entry 24. The first tests call the pure functions of AbsenceRules
// with dates and numbers; the later ones open the window, whose axis begins one day before the
// period.
class TestAbsenceOverview : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void periodStartsOnMondayNoon_data();
    void periodStartsOnMondayNoon();
    void titleNamesOneOrTwoYears_data();
    void titleNamesOneOrTwoYears();
    void rowLayoutAndScrollRange_data();
    void rowLayoutAndScrollRange();
    void weekLabels();
    void stripesOfWeekendsAndHolidays_data();
    void stripesOfWeekendsAndHolidays();
    void windowShowsAbsencesOfThePeriod();
    void departmentShowsItsStaffOnly();
    void arrowsStepByPeriod_data();
    void arrowsStepByPeriod();
    void rightDragSetsTheStart();
    void threeDimensionalChart();
    void hundredRowsScroll();
};

void TestAbsenceOverview::periodStartsOnMondayNoon_data()
{
    // The period goes back to the Monday of the current week. Sunday ends its week, so 1 June 2025
    // leads to 26 May and not to 2 June.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("monday");
    QTest::newRow("Sunday") << QDate(2025, 6, 1) << QDate(2025, 5, 26);
    QTest::newRow("Monday") << QDate(2025, 3, 10) << QDate(2025, 3, 10);
    QTest::newRow("Wednesday") << QDate(2025, 3, 12) << QDate(2025, 3, 10);
    QTest::newRow("Saturday") << QDate(2025, 3, 15) << QDate(2025, 3, 10);
}

void TestAbsenceOverview::periodStartsOnMondayNoon()
{
    QFETCH(QDate, today);
    QFETCH(QDate, monday);
    QCOMPARE(AbsenceRules::periodStart(today), QDateTime(monday, QTime(12, 0)));
}

void TestAbsenceOverview::titleNamesOneOrTwoYears_data()
{
    // The title depends on where the period ends: 105 days from 27 November 2028 reach 12 March
    // 2029, hence two years. From 10 March 2025 even 189 days end in September 2025. An empty
    // department stands for the whole staff.
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("title");
    QTest::newRow("two years") << QDate(2028, 11, 27) << 105 << ""
                               << "Abwesenheitsliste 2028-2029 / Alle Mitarbeiter (3 MA)";
    QTest::newRow("one year") << QDate(2025, 3, 10) << 105 << "" << "Absenzen 2025 / Alle Mitarbeiter (3 MA)";
    QTest::newRow("department") << QDate(2025, 3, 10) << 189 << "Elektro" << "Absenzen 2025 / Gruppe Elektro (3 MA)";
}

void TestAbsenceOverview::titleNamesOneOrTwoYears()
{
    QFETCH(QDate, start);
    QFETCH(int, length);
    QFETCH(QString, department);
    QFETCH(QString, title);
    const QDateTime s(start, QTime(12, 0));
    const QString staff = AbsenceRules::staffText(department, 3);
    QCOMPARE(AbsenceRules::chartTitle(s, length, staff), title);
    // The last argument decides between the short caption, which is the same for any period and
    // department, and one that ends with the staff text.
    QCOMPARE(AbsenceRules::caption(s, length, staff, true), QString("Abwesenheitsliste"));
    QVERIFY(AbsenceRules::caption(s, length, staff, false).endsWith(staff));
}

void TestAbsenceOverview::rowLayoutAndScrollRange_data()
{
    // Up to fourteen rows fit without scrolling. From there on the spacing stays at 160 / 14, and
    // each further row adds 11 to the scroll range, the spacing without its fraction: 20 rows give
    // 6 * 11 = 66, and 90 rows give 76 * 11 = 836.
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("scroll");
    QTest::newRow("none") << 0 << 75.0 << 40.0 << 0;
    QTest::newRow("one") << 1 << 75.0 << 40.0 << 0;
    QTest::newRow("two") << 2 << 120.0 << 80.0 << 0;
    QTest::newRow("fourteen") << 14 << 155.0 << 160.0 / 14 << 0;
    QTest::newRow("twenty") << 20 << 155.0 << 160.0 / 14 << 66;
    QTest::newRow("ninety") << 90 << 155.0 << 160.0 / 14 << 76 * 11;
    QTest::newRow("hundred keeps the spacing") << 100 << 155.0 << 160.0 / 14 << 86 * 11;
}

void TestAbsenceOverview::rowLayoutAndScrollRange()
{
    QFETCH(int, rows);
    QFETCH(double, first);
    QFETCH(double, spacing);
    QFETCH(int, scroll);
    const AbsenceRowLayout l = AbsenceRules::layout(rows);
    QCOMPARE(l.first, first);
    QCOMPARE(l.spacing, spacing);
    QCOMPARE(AbsenceRules::scrollMaximum(rows), scroll);
}

void TestAbsenceOverview::weekLabels()
{
    const QDateTime s(QDate(2025, 3, 10), QTime(12, 0));
    const QList<QDate> days = AbsenceRules::labelDays(s, 105);
    // 105 days are 15 weeks, and the Monday at either end is labelled, which makes 16.
    QCOMPARE(days.size(), 16);
    QCOMPARE(days.first(), QDate(2025, 3, 10));
    QCOMPARE(days[1], QDate(2025, 3, 17));
    // The first label of the period carries the prefix "KW", while later ones give the bare
    // number.
    QCOMPARE(AbsenceRules::weekLabel(days.first(), s.date()), QString("KW11"));
    QCOMPARE(AbsenceRules::weekLabel(days[1], s.date()), QString("12"));
}

void TestAbsenceOverview::stripesOfWeekendsAndHolidays_data()
{
    // A Holiday is written as id, name, day, month, year and type. The period from 8 December 2025
    // runs into 2026, so New Year must be looked up in the second year. A holiday on the very
    // first Monday gets no stripe. 15 March 2025 is a Saturday: the holiday replaces the weekend
    // stripe there.
    QTest::addColumn<QDate>("start");
    QTest::addColumn<Holiday>("holiday");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("stripe"); // 0 none, 1 weekend, 2 holiday
    QTest::newRow("every-year New Year into January")
        << QDate(2025, 12, 8) << Holiday{1, "Neujahr", 1, 1, 0, 0} << QDate(2026, 1, 1) << 2;
    QTest::newRow("holiday on the starting Monday")
        << QDate(2025, 3, 10) << Holiday{1, "X", 10, 3, 2025, 0} << QDate(2025, 3, 10) << 0;
    QTest::newRow("holiday of another year")
        << QDate(2025, 3, 10) << Holiday{1, "X", 12, 3, 2024, 0} << QDate(2025, 3, 12) << 0;
    QTest::newRow("weekend holiday only once")
        << QDate(2025, 3, 10) << Holiday{1, "X", 15, 3, 0, 0} << QDate(2025, 3, 15) << 2;
    QTest::newRow("plain Sunday") << QDate(2025, 3, 10) << Holiday{1, "X", 15, 3, 0, 0} << QDate(2025, 3, 16) << 1;
}

void TestAbsenceOverview::stripesOfWeekendsAndHolidays()
{
    QFETCH(QDate, start);
    QFETCH(Holiday, holiday);
    QFETCH(QDate, day);
    QFETCH(int, stripe);
    int found = 0;
    for (const AbsenceRules::Stripe &s : AbsenceRules::stripes(QDateTime(start, QTime(12, 0)), 105, {holiday}))
        if (s.at == QDateTime(day, QTime(12, 0))) {
            // found is still 0 at the first stripe of the day. A second stripe on the same day,
            // one for the weekend and one for the holiday, would fail here.
            QCOMPARE(found, 0);
            found = s.holiday ? 2 : 1;
        }
    QCOMPARE(found, stripe);
}

void TestAbsenceOverview::windowShowsAbsencesOfThePeriod()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 12, 9));
    // Takes the name from type 2. The type then drops out of the legend, but an absence of that
    // type is still charted.
    site.db().exec("update AbtDaten set Abt_Name = '' where Abt_Id = 2");
    site.absence(1, at(2025, 3, 11, 8), at(2025, 3, 13, 17), 2);          // shown, its type has no name
    site.absence(3, at(2025, 2, 1), at(2025, 3, 10, 17), 0);              // ends in the period's first day
    site.absence(1, at(2010, 1, 1), at(2010, 1, 5), 0);                   // long ago
    site.absence(1, at(2025, 3, 20, 8), at(2025, 3, 20, 12), 15);         // an appointment
    site.absence(1, at(2025, 3, 21, 6), at(2025, 3, 21, 18), 5, "F", 1);  // a holiday absence
    site.absence(2, at(2025, 3, 20, 8), at(2025, 3, 21, 17), 0);          // Berg: no time capture
    auto w = openModuleWindow<TResUbsDlg>(24);
    QCOMPARE(w->periodStart(), at(2025, 3, 10, 12));
    QCOMPARE(w->rowCount(), 3);
    const QList<ChartBar> bars = w->DBChart1->bars();
    // The first two absences count. The second ends on 10 March at 17:00, five hours after the
    // period has begun at noon, and so still touches it. The other four are too old, an
    // appointment, tied to a holiday, or of someone without a row.
    QCOMPARE(bars.size(), 2);
    QCOMPARE(bars[0].color.isValid(), true);
    QStringList legend;
    for (const LegendEntry &e : w->DBChart1->legend())
        legend << e.title;
    QCOMPARE(legend, (QStringList{"Ferien", "Krankheit", "Militär / Zivilschutz", "Weiterbildung", "Feiertage"}));
    QCOMPARE(w->DBChart1->title(), QString("Absenzen 2025 / Alle Mitarbeiter (3 MA)"));
    QVERIFY(!w->SB1->isVisible());
}

void TestAbsenceOverview::departmentShowsItsStaffOnly()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 12, 9));
    // Dorn and Adler are both absent on the same days. Choosing Heizung must remove Adler's bar
    // along with his row, and the title counts one person.
    site.absence(4, at(2025, 3, 11, 8), at(2025, 3, 13, 17), 1);
    site.absence(1, at(2025, 3, 11, 8), at(2025, 3, 13, 17), 1);
    auto w = openModuleWindow<TResUbsDlg>(24);
    w->CBGrp->setCurrentIndex(w->CBGrp->findText("Heizung"));
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(w->DBChart1->rowLabels().first().text, QString("Dorn  "));
    QCOMPARE(w->DBChart1->bars().size(), 1);
    QCOMPARE(w->DBChart1->title(), QString("Absenzen 2025 / Gruppe Heizung (1 MA)"));
}

void TestAbsenceOverview::arrowsStepByPeriod_data()
{
    // The longer the period, the wider the step of the arrows: one, two or three weeks. In the
    // longer periods the dates at the bottom stand upright.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("angle");
    QTest::newRow("3 1/2 months") << 105 << 7 << 0;
    QTest::newRow("5 months") << 154 << 14 << 90;
    QTest::newRow("6 months") << 189 << 21 << 90;
}

void TestAbsenceOverview::arrowsStepByPeriod()
{
    QFETCH(int, length);
    QFETCH(int, step);
    QFETCH(int, angle);
    CalendarSite site;
    FixedClock clock(at(2025, 3, 12, 9));
    auto w = openModuleWindow<TResUbsDlg>(24);
    w->choosePeriod(length);
    QVERIFY(w->Mnu105->isChecked() == (length == 105));
    QCOMPARE(w->DBChart1->bottomLabelAngle(), angle);
    w->BtnRightClick();
    QCOMPARE(w->periodStart(), at(2025, 3, 10, 12).addDays(step));
    // The axis spans one day more than the period: from the day before the start up to start plus
    // length, which is 106 days for a length of 105.
    QCOMPARE(w->DBChart1->timeFrom(), w->periodStart().addDays(-1));
    QCOMPARE(w->DBChart1->timeTo(), w->periodStart().addDays(length));
    w->BtnLeftClick();
    w->BtnLeftClick();
    // Two steps left after one step right end one step before the original start. For 105 days
    // this is 17 March, then 3 March.
    QCOMPARE(w->periodStart(), at(2025, 3, 10, 12).addDays(-step));
    // The prefix "KW" moves along with the period: its first label carries it wherever the period
    // starts.
    QCOMPARE(w->DBChart1->topLabel(w->periodStart().date()).left(2), QString("KW"));
}

// Dragging the chart with the right mouse button moves the time axis with the mouse; letting
// go makes the period start there: the day after the axis's first day, at noon, with the
// title, stripes and bars of the new period.
void TestAbsenceOverview::rightDragSetsTheStart()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 12, 9));
    site.absence(1, at(2025, 2, 3, 8), at(2025, 2, 5, 17), 0);
    auto w = openModuleWindow<TResUbsDlg>(24);
    // The size is settled before the plot area is measured, since the distance to drag is worked
    // out from its width.
    w->resize(1200, 700);
    QCoreApplication::processEvents();
    AbsenceChart *chart = w->DBChart1;
    QCOMPARE(chart->bars().size(), 0);
    const QRect plot = chart->plotRect(chart->rect(), 1.0);
    // Five weeks of 106 days to the right: the axis shows earlier days.
    const double pixelsPerDay = plot.width() / 106.0;
    const QPoint from = plot.center();
    // 35 days before 10 March is 3 February, the day on which the absence begins that was not
    // visible so far. Rounding to whole pixels may cost a fraction of a day.
    const QPoint to = from + QPoint(int(std::lround(35 * pixelsPerDay)), 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, chart->mapToGlobal(from), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(chart, &press);
    // In a move event the button that caused it is none, and the right button appears among those
    // held down. The chart can tell from this that the drag goes on.
    QMouseEvent move(QEvent::MouseMove, to, chart->mapToGlobal(to), Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(chart, &move);
    // The axis began on 9 March at noon and now begins around 2 February at noon, already before
    // the button is released. The period itself changes with the release.
    QVERIFY(chart->timeFrom() < at(2025, 2, 3));
    QCOMPARE(w->periodStart(), at(2025, 3, 10, 12)); // not before the button is let go
    QMouseEvent release(QEvent::MouseButtonRelease, to, chart->mapToGlobal(to), Qt::RightButton, Qt::NoButton, {});
    QApplication::sendEvent(chart, &release);
    QCOMPARE(w->periodStart().time(), QTime(12, 0));
    // One day of tolerance, because the pixel rounding can bring the axis to either side of a day
    // boundary.
    QVERIFY2(qAbs(w->periodStart().daysTo(at(2025, 2, 3, 12))) <= 1, qPrintable(w->periodStart().toString()));
    QCOMPARE(chart->timeFrom(), w->periodStart().addDays(-1));
    QCOMPARE(chart->bars().size(), 1);
    QVERIFY(w->DBChart1->topLabel(w->periodStart().date()).startsWith("KW"));
    // The left button drags nothing.
    const QDateTime start = w->periodStart();
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
    QCOMPARE(w->periodStart(), start);
}

// "Diagramm 3D" can be chosen and gives the bars depth on screen and on paper.
void TestAbsenceOverview::threeDimensionalChart()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 12, 9));
    site.absence(1, at(2025, 3, 11, 8), at(2025, 3, 20, 17), 0);
    auto w = openModuleWindow<TResUbsDlg>(24);
    QVERIFY(w->MnuDreiD->isEnabled());
    QVERIFY(!w->MnuDreiD->isChecked());
    // Rendered before and after the switch with the same rectangle and resolution, so that any
    // difference comes from the depth and the pixels can be counted pairwise.
    const QImage flach = w->DBChart1->renderForPage(QRect(0, 0, 2500, 1600), 100);
    w->MnuDreiD->trigger();
    QVERIFY(w->DBChart1->is3D());
    const QImage tief = w->DBChart1->renderForPage(QRect(0, 0, 2500, 1600), 100);
    QVERIFY(tief != flach);
    // The depth lies above the bar and to its right: more of the bar's colour shows there.
    const QColor farbe = w->DBChart1->bars().first().color;
    int flachFarbig = 0, tiefFarbig = 0;
    for (int y = 0; y < flach.height(); ++y)
        for (int x = 0; x < flach.width(); ++x) {
            // A comparison adds 1 or 0. The colour counted is the bar's own, darkened by 140, in
            // which the depth is drawn; it must not occur at all in the flat picture.
            flachFarbig += flach.pixelColor(x, y) != Qt::white && flach.pixelColor(x, y).rgb() == farbe.darker(140).rgb();
            tiefFarbig += tief.pixelColor(x, y).rgb() == farbe.darker(140).rgb();
        }
    QCOMPARE(flachFarbig, 0);
    QVERIFY(tiefFarbig > 0);
    w->MnuDreiD->trigger();
    QVERIFY(!w->DBChart1->is3D());
}

void TestAbsenceOverview::hundredRowsScroll()
{
    CalendarSite site;
    FixedClock clock(at(2025, 3, 12, 9));
    // 97 more people with time capture join Adler, Cron and Dorn, which makes 100 rows and a
    // scroll range of 86 * 11 = 946.
    for (int i = 0; i < 97; ++i)
        site.staff(100 + i, QString("Staff %1").arg(i, 3, 10, QChar('0')), 2, true);
    auto w = openModuleWindow<TResUbsDlg>(24);
    QCOMPARE(w->rowCount(), 100);
    QVERIFY(w->SB1->isVisible());
    QCOMPARE(w->SB1->maximum(), 86 * 11);
    w->SB1->setValue(500);
    // The value axis runs downwards into the negative. Scrolling shifts the visible stretch of 160
    // as a whole, so 500 gives -500 to -340.
    QCOMPARE(w->DBChart1->valueMin(), -500.0);
    QCOMPARE(w->DBChart1->valueMax(), -340.0);
}

// ---- the calendar printouts -------------------------------------------------------------------

namespace {

// Finds bars by their exact fill colour and the absence of an outline. The order is that of
// drawing. The pointers lead into the page, which must outlive them and stay unchanged.
QList<const PageItem *> filledIn(const Page &page, const QColor &colour)
{
    QList<const PageItem *> list;
    for (const PageItem &i : page.items)
        if (i.kind == PageItemKind::Rect && i.pen.style == Qt::NoPen && i.brush.color == colour)
            list << &i;
    return list;
}

// The texts come in the order of the page, so a list compared with them also fixes their sequence.
QStringList textsStarting(const Page &page, const QString &prefix)
{
    QStringList list;
    for (const PageItem *t : page.texts())
        if (t->text.startsWith(prefix))
            list << t->text;
    return list;
}

// Saves the first page as a picture when VEXA_PRINT_PNG names a folder, for a look at it.
void keepPicture(const QString &name)
{
    // Needs a finished printout, as the picture is taken from the preview's first page. Without
    // the variable nothing is written, so the tests leave no files behind.
    const QString folder = qEnvironmentVariable("VEXA_PRINT_PNG");
    if (!folder.isEmpty())
        renderPageImage(PrnPrevDlg->PP1->page(1), 100).save(folder + "/" + name + ".png");
}

} // namespace

// Covers what is printed from the calendar windows. Tests that print create a PrintForms first and
// read the result from PrnPrevDlg->PP1, whose pages count from 1.
class TestCalendarPrintouts : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void lanesOfOverlappingBars_data();
    void lanesOfOverlappingBars();
    void planColumnsFollowTheMonth_data();
    void planColumnsFollowTheMonth();
    void tenRowsToAPage_data();
    void tenRowsToAPage();
    void overlappingAbsencesPrintInLanes();
    void holidayList();
    void holidayListYearMustBeNumber();
    void absenceChartLeavesScreenAsItWas();
    void absenceChartDatesOnPaperHaveFourDigitYears();
    void absenceChartWritesTheDatesThatFit_data();
    void absenceChartWritesTheDatesThatFit();
};

void TestCalendarPrintouts::lanesOfOverlappingBars_data()
{
    // Lane 0 means that a bar overlaps no other and has the full height; shared days give lanes
    // from 1 up. In the chain the third bar stays at 0 although the others share. The last row
    // shows that lanes follow the order of the list: the bar from 5 gets lane 1 before the one
    // from 0.
    QTest::addColumn<QList<DaySpan>>("bars");
    QTest::addColumn<QList<int>>("lanes");
    QTest::newRow("apart") << QList<DaySpan>{{0, 2}, {3, 5}} << QList<int>{0, 0};
    QTest::newRow("two") << QList<DaySpan>{{0, 3}, {1, 2}} << QList<int>{1, 2};
    QTest::newRow("three on the same days") << QList<DaySpan>{{4, 6}, {4, 6}, {4, 6}} << QList<int>{1, 2, 3};
    QTest::newRow("chain") << QList<DaySpan>{{0, 5}, {3, 8}, {10, 12}} << QList<int>{1, 2, 0};
    QTest::newRow("lanes in the planner's order") << QList<DaySpan>{{5, 9}, {0, 6}} << QList<int>{1, 2};
}

void TestCalendarPrintouts::lanesOfOverlappingBars()
{
    QFETCH(QList<DaySpan>, bars);
    QFETCH(QList<int>, lanes);
    QCOMPARE(printLanes(bars), lanes);
}

void TestCalendarPrintouts::planColumnsFollowTheMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    // Very short weeks at the edge of the month get no label: the lone Sunday 1 June 2025 and
    // Monday the 30th would be KW 22 and KW 27, and KW 9 would hold just 28 and 29 February 2028.
    QTest::addColumn<QStringList>("weeks");
    QTest::newRow("leap February") << 2028 << 2 << QStringList{"KW 5", "KW 6", "KW 7", "KW 8"};
    QTest::newRow("starts on a Sunday") << 2025 << 6 << QStringList{"KW 23", "KW 24", "KW 25", "KW 26"};
}

void TestCalendarPrintouts::planColumnsFollowTheMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QStringList, weeks);
    CalendarSite site;
    PrintForms forms;
    // The clock stands in the month to be printed, so the planner opens on the same month that
    // ResDrucken is given.
    FixedClock clock(at(year, month, 3, 9));
    auto w = openPlanner();
    ResDrucken(site.db(), *w->PL1, year, month, 3, "Abteilung Elektro");
    const Page &page = PrnPrevDlg->PP1->page(1);
    keepPicture(QString("ResDrucken-%1-%2").arg(year).arg(month));
    const int days = QDate(year, month, 1).daysInMonth();
    // Columns have a whole number of units, and what the division leaves over goes to the name
    // column on the left, which gets at least 700. The days thus end exactly at the right margin.
    const int width = (PrnRechts - PrnLinks - 700) / days;
    const int first = PrnRechts - PrnLinks - days * width;
    QVERIFY(page.findText("Resourcenplanung Abteilung Elektro"));
    QVERIFY(page.findText(QLocale().monthName(month) + " " + QString::number(year)));
    QVERIFY(page.findText(QString::number(days) + "."));
    // No column may follow the last day, for example no "30." in February 2028, which has 29 days.
    QVERIFY(!page.findText(QString::number(days + 1) + "."));
    const PageItem *last = page.findText(QString::number(days) + ".");
    QCOMPARE(last->x, first + (days - 1) * width + width / 2);
    QCOMPARE(textsStarting(page, "KW "), weeks);
    QVERIFY(page.findText("   Adler"));
    QVERIFY(page.findText("Feiertag")); // the legend of all types
}

void TestCalendarPrintouts::tenRowsToAPage_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("lastOnPage2");
    // Names run from S00, so with eleven people S10 is alone on the second page. Ten people fill
    // the first page, and a second one still follows with its heading but without a name.
    QTest::newRow("eleven") << 11 << 2 << "   S10";
    QTest::newRow("ten") << 10 << 2 << "";
}

void TestCalendarPrintouts::tenRowsToAPage()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(QString, lastOnPage2);
    CalendarSite site;
    PrintForms forms;
    FixedClock clock(at(2025, 3, 3, 9));
    // Removes the site's own staff from the planner, so that the rows printed are just those added
    // below.
    site.db().exec("update MabDaten set Mab_StdErfass = 0");
    for (int i = 0; i < rows; ++i)
        site.staff(10 + i, QString("S%1").arg(i, 2, 10, QChar('0')), 1, true);
    auto w = openPlanner();
    ResDrucken(site.db(), *w->PL1, 2025, 3, int(w->PL1->resources().size()), "* Alle Abteilungen");
    QCOMPARE(PrnPrevDlg->PP1->TotalPages(), pages);
    QCOMPARE(textsStarting(PrnPrevDlg->PP1->page(1), "   S").size(), 10);
    const QStringList second = textsStarting(PrnPrevDlg->PP1->page(2), "   S");
    QCOMPARE(second.isEmpty() ? QString() : second.last(), lastOnPage2);
    QVERIFY(PrnPrevDlg->PP1->page(2).findText("Resourcenplanung * Alle Abteilungen"));
}

void TestCalendarPrintouts::overlappingAbsencesPrintInLanes()
{
    CalendarSite site;
    PrintForms forms;
    FixedClock clock(at(2025, 3, 3, 9));
    // Adler: two overlapping absences of type 4; Cron: three on the same days of type 2.
    site.absence(1, at(2025, 3, 10, 8), at(2025, 3, 14, 17), 4, "Kurs");
    site.absence(1, at(2025, 3, 12, 8), at(2025, 3, 12, 17), 4, "Prüfung");
    for (int i = 0; i < 3; ++i)
        site.absence(3, at(2025, 3, 20, 8), at(2025, 3, 21, 17), 2, "U");
    site.absence(4, at(2025, 3, 5, 8), at(2025, 3, 5, 12), 15, "W");
    auto w = openPlanner();
    ResDrucken(site.db(), *w->PL1, 2025, 3, 3, "x");
    const Page &page = PrnPrevDlg->PP1->page(1);
    keepPicture("ResDrucken-lanes");
    // A page is divided into ten rows of equal height below its heading. The height may have a
    // fraction, so positions are cut to whole numbers only after the sum has been formed.
    const double h = (PrnUnten - 700) / 10.0;
    const QList<const PageItem *> two = filledIn(page, QColor(0xA0, 0xC8, 0xFF));
    QCOMPARE(two.size(), 2);
    // 20 units of the row are kept free, the rest is shared among the lanes, and each lane gives
    // up 5 for the gap to the next.
    const int laneTwo = int(std::trunc((h - 20) / 2)) - 5;
    QCOMPARE(two[0]->rect.top(), int(400 + 25));
    // The second lane lies one lane height plus the gap of 5 below the first. Two lanes begin 25
    // into the row, the three lanes of Cron further down begin 5 into it.
    QCOMPARE(two[1]->rect.top(), int(400 + laneTwo + 5 + 25));
    const QList<const PageItem *> three = filledIn(page, QColor(0xFF, 0xC8, 0x78));
    QCOMPARE(three.size(), 3);
    const int laneThree = int(std::trunc((h - 20) / 3)) - 5;
    for (int z = 0; z < 3; ++z)
        QCOMPARE(three[z]->rect.top(), int(400 + h + z * (laneThree + 5) + 5));
    // The appointment fills its whole cell.
    const QList<const PageItem *> wartung = filledIn(page, QColor(0x80, 0xC8, 0xFF));
    QCOMPARE(wartung.size(), 1);
    QCOMPARE(wartung[0]->rect.top(), int(400 + 2 * h));
    // The height is the difference of two truncated edges and not the truncated row height, so the
    // fill meets the next row without a gap or an overlap.
    QCOMPARE(wartung[0]->rect.height(), int(400 + 3 * h) - int(400 + 2 * h));
}

void TestCalendarPrintouts::holidayList()
{
    CalendarSite site;
    PrintForms forms;
    FixedClock clock(at(2025, 3, 3, 9));
    site.holiday("Neujahr", 1, 1, 0);
    site.holiday("Josefstag", 19, 3, 2025, 1);
    site.holiday("Alt", 19, 3, 2024, 2);
    FetDrucken(site.db(), 2025);
    const Page &page = PrnPrevDlg->PP1->page(1);
    keepPicture("FetDrucken");
    QVERIFY(page.findText("Offizielle Feiertage \"2025\""));
    // The first text at this position is the column heading and is skipped. "Alt" belongs to 2024
    // and must be missing from the list of 2025, though it falls on the same day as "Josefstag".
    QCOMPARE(textsAt(page, PrnLinks + 750).mid(1), (QStringList{"Neujahr", "Josefstag"}));
    // "Ja" stands for the holiday stored with year 0, "Nein" for the one bound to 2025.
    QCOMPARE(textsAt(page, PrnLinks + 550).mid(1), (QStringList{"Ja", "Nein"}));
    QVERIFY(page.findText("1. Januar"));
    QVERIFY(page.findText("Regionaler Feiertag"));

    FetDrucken(site.db(), 2031);
    // Fetched again after the second printing, which replaces the pages of the first. Of the three
    // holidays just "Neujahr" applies to 2031, and the column line has to end accordingly.
    const Page &empty = PrnPrevDlg->PP1->page(1);
    int verticals = 0;
    for (const PageItem &i : empty.items)
        if (i.kind == PageItemKind::Line && i.line.x1() == PrnLinks + 375) {
            QCOMPARE(i.line.y1(), 880);
            QCOMPARE(i.line.y2(), 1000 + 70);
            ++verticals;
        }
    QCOMPARE(verticals, 1);
}

void TestCalendarPrintouts::holidayListYearMustBeNumber()
{
    CalendarSite site;
    PrintForms forms;
    FixedClock clock(at(2025, 3, 3, 9));
    TPrinterFetDlg dlg(site.db());
    QCOMPARE(dlg.CB0->itemText(0), QString("2016"));
    QCOMPARE(dlg.CB0->itemText(dlg.CB0->count() - 1), QString("2030"));
    QCOMPARE(dlg.CB0->currentText(), QString("2025"));
    // The field can be edited, so text that is not a year can get in. The check must report
    // message 97 with the entered text, print nothing and leave chosenYear without a value.
    dlg.CB0->setEditText("20x5");
    dlg.vorschauGeprueft();
    QCOMPARE(site.messages.texts(), QStringList{MessAlgText(97, "20x5")});
    QCOMPARE(PrnPrevDlg->PP1->TotalPages(), 0);
    QVERIFY(!dlg.chosenYear());
}

void TestCalendarPrintouts::absenceChartLeavesScreenAsItWas()
{
    CalendarSite site;
    PrintForms forms;
    FixedClock clock(at(2025, 3, 12, 9));
    site.holiday("Josefstag", 19, 3, 0);
    site.absence(1, at(2025, 3, 11, 8), at(2025, 3, 20, 17), 1);
    auto w = openModuleWindow<TResUbsDlg>(24);
    // The title is hidden before printing, because a printout that forced it on and did not put it
    // back would go unnoticed with the title visible.
    w->MnuTitel->setChecked(false);
    const QColor background = w->DBChart1->background();
    AbsDrucken(*w->DBChart1);
    keepPicture("AbsDrucken");
    const Page &page = PrnPrevDlg->PP1->page(1);
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    const auto picture = std::find_if(page.items.cbegin(), page.items.cend(),
                                      [](const PageItem &i) { return i.kind == PageItemKind::Picture; });
    QVERIFY(picture != page.items.cend());
    QCOMPARE(picture->rect.left(), PrnLinks + 100);
    // The page is made from the same chart object that is on screen. Title, background and grid
    // colour must therefore be as before once AbsDrucken has returned.
    QVERIFY(!w->DBChart1->isTitleVisible());
    QCOMPARE(w->DBChart1->background(), background);
    QCOMPARE(w->DBChart1->gridColor(), QColor(0x80, 0x80, 0x80));
}

void TestCalendarPrintouts::absenceChartDatesOnPaperHaveFourDigitYears()
{
    AbsenceChart chart;
    chart.setTimeRange(QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
    chart.setLabelDays({QDate(2026, 12, 7), QDate(2026, 12, 14)});
    PaintRecorder screen(QSize(1600, 900));
    {
        // The inner block ends the painter before the recorded texts are read.
        QPainter p(&screen);
        chart.render(p, QRect(0, 0, 1600, 900), 1.0);
    }
    QVERIFY2(screen.writtenTexts().contains("07.12.26"), qPrintable(screen.writtenTexts().join('|')));
    PaintRecorder paper(QSize(1600, 900));
    {
        QPainter p(&paper);
        chart.renderOnPaper(p, QRect(0, 0, 1600, 900), 1.0);
    }
    QVERIFY2(paper.writtenTexts().contains("07.12.2026") && paper.writtenTexts().contains("14.12.2026"),
             qPrintable(paper.writtenTexts().join('|')));
    // The long form must replace the short one on paper, not appear in addition to it.
    QVERIFY(!paper.writtenTexts().contains("07.12.26"));
}

void TestCalendarPrintouts::absenceChartWritesTheDatesThatFit_data()
{
    QTest::addColumn<int>("laenge");
    QTest::newRow("3 1/2 months") << 105;
    QTest::newRow("5 months") << 154;
    QTest::newRow("6 months") << 189;
}

// Along the bottom of the printed chart the dates stand side by side, none over another:
// as many as fit, evenly spaced through the labelled weeks, the first and the last among
// them; each week label above stands over its date.
void TestCalendarPrintouts::absenceChartWritesTheDatesThatFit()
{
    QFETCH(int, laenge);
    CalendarSite site;
    PrintForms forms;
    // 12 November 2026 puts the start on Monday the 9th, so even the shortest period of 105 days
    // runs into 2027 and the dates cross the turn of the year.
    FixedClock clock(at(2026, 11, 12, 9));
    auto w = openModuleWindow<TResUbsDlg>(24);
    QTest::mouseClick(laenge == 105 ? w->Btn105 : laenge == 154 ? w->Btn154 : w->Btn189, Qt::LeftButton);
    QCOMPARE(w->periodLength(), laenge);
    AbsDrucken(*w->DBChart1);
    const Page &page = PrnPrevDlg->PP1->page(1);
    const auto picture = std::find_if(page.items.cbegin(), page.items.cend(),
                                      [](const PageItem &i) { return i.kind == PageItemKind::Picture; });
    QVERIFY(picture != page.items.cend());
    // Drawn once more the way the page's picture was drawn.
    const QSize pixels(int(picture->rect.width() / 254.0 * ChartPrintDpi), int(picture->rect.height() / 254.0 * ChartPrintDpi));
    PaintRecorder paper(pixels);
    {
        QPainter p(&paper);
        w->DBChart1->renderOnPaper(p, QRect(QPoint(), pixels), ChartPrintDpi / 96.0);
    }
    const QList<QDate> &tage = w->DBChart1->labelDays();
    QList<int> geschrieben;
    QList<QRectF> orte;
    for (const PaintRecorder::Text &t : paper.texts) {
        // Texts that are not a date in this form, or not a labelled day, are passed over. What
        // remains is kept as its index among the labelled days, together with its place.
        const QDate d = QDate::fromString(t.text, "dd.MM.yyyy");
        if (d.isValid() && tage.contains(d)) {
            geschrieben << int(tage.indexOf(d));
            orte << t.rect;
        }
    }
    // At least two dates are required here, because the spacing below is measured from the first
    // pair.
    QVERIFY2(geschrieben.size() >= 2, qPrintable(paper.writtenTexts().join('|')));
    QCOMPARE(geschrieben.first(), 0);
    QCOMPARE(geschrieben.last(), int(tage.size()) - 1);
    for (int i = 1; i < geschrieben.size(); ++i) {
        QVERIFY2(!orte[i].intersects(orte[i - 1]), qPrintable(paper.writtenTexts().join('|')));
        const int schritt = geschrieben[i] - geschrieben[i - 1], erster = geschrieben[1] - geschrieben[0];
        // The labelled weeks rarely divide evenly, so steps may differ from the first by one.
        // Sixteen weeks with the indices 0, 4, 8, 11, 15 have the steps 4, 4, 3, 4 and pass.
        QVERIFY(std::abs(schritt - erster) <= 1);
    }
    const QStringList texte = paper.writtenTexts();
    for (int i : geschrieben)
        QVERIFY2(texte.contains(w->DBChart1->topLabel(tage[i])), qPrintable(w->DBChart1->topLabel(tage[i])));
}

// A new test class has to be added to this list to be run. The classes are defined in a source
// file and use Q_OBJECT, which is why the generated moc file is included after them.
VEXA_TEST_MAIN(TestHolidays, TestResourcePlan, TestAbsenceOverview, TestCalendarPrintouts)

#include "tst_calendar.moc"
