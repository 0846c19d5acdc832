/*
 * Tests the report definition files, the month steps, the bar chart with its window, the printouts
 * and the workbook export of the counters. Tests that need data build a Site, which fills a
 * database with a few known readings, and then read the result back from where it lands: the
 * definition file, the chart's categories and bar sets, the pages behind the print preview, or the
 * unzipped workbook. Dates are counted from a fixed day, so the expected values can be written
 * out. Widgets are driven directly, and signals that Qt sends only for user input are emitted by
 * hand.
 */
#include "AgrRepZaeDialog.h"
#include "CategoryChart.h"
#include "CounterSite.h"
#include "CounterPrintouts.h"
#include "CounterReport.h"
#include "DBVexaProf.h"
#include "FixedClock.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "PrintForms.h"
#include "ProfileFile.h"
#include "SaveDialog.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TextFile.h"
#include "VarGlobal.h"
#include "ZwlExpDialog.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QValueAxis>

namespace {

// The day the tests take as today. A definition file stores its start as days before today, so
// START=8 means 2 March 2026, the start date that most expectations below are built on.
const QDate Heute(2026, 3, 10);
const QDateTime Jetzt(Heute, QTime(9, 30));

// Counters under the template's root (1):
//   10 Halle > 12 Verdichter "V-12" (kWh, hand-read, factor 2.5, interval code 2): current
//      reading 1234.5 / 10.26 on 8 March, history on 3 and 5 March
//   20 Pumpe "P-20": current reading on 9 March
//   30 Lüfter: a counter without reading
//   40 Tür: no counter
class Site : public CounterSite
{
public:
    Site()
    {
        // The formats are global. Setting German here makes results such as "1.234,5" and
        // "02.März" independent of the locale of the machine that runs the tests.
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        db().exec("insert into ZeiDaten (Zei_Id, Zei_Bezeichnung) values (?, ?)", {5, "kWh"});
        item(10, 1, "Halle", "H-1");
        item(12, 10, "Verdichter", "V-12", 3, 2, 2);
        // Has to follow item(12, ...), because an update that matches no row changes nothing. The
        // 5 is the id of the kWh row inserted above, which the chart test later finds in the axis
        // title.
        db().exec("update AgrDaten set Agr_ZEinheit = 5, Agr_ZFaktor = 2.5, Agr_ZSpsName = ? where Agr_Id = 12", {"SPS-7"});
        item(20, 1, "Pumpe", "P-20", 3);
        item(30, 1, "Lüfter", {}, 3);
        item(40, 1, "Tür", {});
        // The differences are stored values and do not follow from the readings: 1224.25 - 1200
        // would be 24.25, yet 7 is stored for 5 March. The chart test expects 7.0 on that day,
        // which shows that the stored difference is what gets drawn.
        reading(12, 1234.5, 10.26, QDateTime(QDate(2026, 3, 8), QTime(10, 0)), 1);
        history(12, 1200, 4, QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
        history(12, 1224.25, 7, QDateTime(QDate(2026, 3, 5), QTime(16, 45)));
        reading(20, 50, 5, QDateTime(QDate(2026, 3, 9), QTime(7, 0)), 1);
    }

    QString rpz(const QString &name = ReportStandardDatei) const { return ReportVorlageDatei(PfadDB).path(name); }
    QStringList rpzLines(const QString &name = ReportStandardDatei) const
    {
        // A file that cannot be read within the limits turns into the single line "<missing>", so
        // a comparison fails with a readable text instead of the test reading an empty optional.
        return TextFile::readLines(rpz(name), SettingsFileLimits).value_or(QStringList{"<missing>"});
    }
    void writeRpz(const QByteArray &bytes, const QString &name = ReportStandardDatei) const
    {
        // mkpath also succeeds when the folder is already there, so it does not matter whether a
        // dialog has been opened before.
        QDir().mkpath(ReportVorlageDatei(PfadDB).folder());
        QFile f(rpz(name));
        // QVERIFY leaves only this helper when it fails, not the calling test, and needs a
        // function that returns void. The file is opened without the Text flag, so the bytes,
        // including "\r\n" and zeros, arrive unchanged.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Lists the positions of the bars that are not zero, in ascending order. A position is the number
// of days after the chart's start: with a start on 2 March, 3 stands for 5 March.
QList<int> nonZero(const QBarSet *set)
{
    QList<int> days;
    for (int i = 0; i < set->count(); ++i)
        if (set->at(i) != 0)
            days << i;
    return days;
}

} // namespace

// The report definition files and the date rules, without a window.
class TestReportRules : public QObject
{
    Q_OBJECT

private slots:
    void definitionFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        // Before reading: start 20 days back, "31 Tage", title "Monat", no limit, comparison on.
        const QStringList kept{"START=20", "TAGE=3", "TITEL=Monat", "MAX=NEIN", "VJAHR=JA"};
        // Puts the NR lines where zeilen() writes them, after MAX and before VJAHR. The order
        // matters because the lists are compared line by line.
        const auto with = [&kept](const QStringList &nr) { return kept.mid(0, 4) + nr + kept.mid(4); };
        QTest::newRow("only counters") << QStringList{"NR=12", "NR=30"} << with({"NR=12", "NR=30"});
        QTest::newRow("missing values") << QStringList{"START=", "TAGE=", "NR="} << kept;
        // A value that is not a whole number leaves the earlier one in place. 99999999999 has only
        // digits but is larger than a 32-bit int can hold, so START stays at 20.
        QTest::newRow("no whole numbers") << QStringList{"START=acht", "TAGE=2,5", "NR=x1", "START=99999999999"} << kept;
        // Keys must match exactly: lower case, a leading space or a missing "=" makes the line
        // count for nothing.
        QTest::newRow("unknown keys") << QStringList{"start=3", "ENDE=4", " TAGE=1", "", "TITEL"} << kept;
        // The valid periods are the list positions 0 to 7. A number outside them is not ignored
        // like a malformed one but sets the period to 0, so the 3 from before is lost.
        QTest::newRow("period above the list") << QStringList{"TAGE=8"}
                                               << QStringList{"START=20", "TAGE=0", "TITEL=Monat", "MAX=NEIN", "VJAHR=JA"};
        QTest::newRow("period below the list") << QStringList{"TAGE=-1"}
                                               << QStringList{"START=20", "TAGE=0", "TITEL=Monat", "MAX=NEIN", "VJAHR=JA"};
        // Only the first "=" separates key and value, so the title may contain another. START=-3
        // is accepted and means three days after today. VJAHR=ja replaces the earlier yes by NEIN,
        // since a yes must be written exactly as JA.
        QTest::newRow("any order, any yes but JA is no")
            << QStringList{"VJAHR=ja", "NR=7", "MAX=JA", "TITEL=Zähler = Strom", "TAGE=7", "START=-3"}
            << QStringList{"START=-3", "TAGE=7", "TITEL=Zähler = Strom", "MAX=JA", "NR=7", "VJAHR=NEIN"};
    }
    void definitionFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        ZaehlerReportVorlage v;
        // The starting values differ from those of standard(), so a value that was kept can be
        // told apart from one that was reset to its default.
        v.start = Heute.addDays(-20);
        v.tageIndex = 3;
        v.titel = "Monat";
        v.max26 = false;
        v.vorjahr = true;
        // Not one of the expected lists contains 99: anwenden() replaces the counters instead of
        // adding to them, even when the lines name none.
        v.nr = {99};
        v.anwenden(lines, Heute);
        QCOMPARE(v.zeilen(Heute), expected);
    }

    void defaults()
    {
        QCOMPARE(ZaehlerReportVorlage::standard(Heute).zeilen(Heute),
                 (QStringList{"START=8", "TAGE=0", "TITEL=Zählwertreport", "MAX=JA", "VJAHR=NEIN"}));
    }

    // The steps are not those of QDate::addMonths. From 31 July the step forward gives 30 August
    // although August has 31 days, and February ends on the 28th in the leap year 2028 too, where
    // addMonths would give the 29th. The 31st survives only between December and January.
    void monthSteps_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("forward");
        QTest::addColumn<QDate>("back");
        QTest::newRow("31 Jan") << QDate(2026, 1, 31) << QDate(2026, 2, 28) << QDate(2025, 12, 31);
        QTest::newRow("31 Jan, leap year") << QDate(2028, 1, 31) << QDate(2028, 2, 28) << QDate(2027, 12, 31);
        QTest::newRow("29 Jan") << QDate(2026, 1, 29) << QDate(2026, 2, 28) << QDate(2025, 12, 29);
        QTest::newRow("31 Jul") << QDate(2026, 7, 31) << QDate(2026, 8, 30) << QDate(2026, 6, 30);
        QTest::newRow("31 Mar") << QDate(2028, 3, 31) << QDate(2028, 4, 30) << QDate(2028, 2, 28);
        QTest::newRow("31 Dec") << QDate(2026, 12, 31) << QDate(2027, 1, 31) << QDate(2026, 11, 30);
        QTest::newRow("15 May") << QDate(2026, 5, 15) << QDate(2026, 6, 15) << QDate(2026, 4, 15);
    }
    void monthSteps()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, forward);
        QFETCH(QDate, back);
        QCOMPARE(MonatVor(from), forward);
        QCOMPARE(MonatZurueck(from), back);
    }
};

// The chart of the report and its window.
class TestReportWindow : public QObject
{
    Q_OBJECT

private slots:
    // The expected days show how a period index maps to a length: index 0 gives 7 days, while 4
    // and 6 give 61 and 181, one more than their names say. With a comparison the labels lose the
    // year, because one label then stands for the same day in two years. Index 6 drops the
    // requested comparison and keeps the year.
    void chart_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("comparison");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<int>("series");
        QTest::newRow("7 days") << 0 << false << 7 << "02.03.26" << 1;
        QTest::newRow("7 days beside last year") << 0 << true << 7 << "02.März" << 2;
        QTest::newRow("60 days") << 4 << false << 61 << "02.03.26" << 1;
        QTest::newRow("180 days offer no comparison") << 6 << true << 181 << "02.03.26" << 1;
    }
    void chart()
    {
        QFETCH(int, period);
        QFETCH(bool, comparison);
        QFETCH(int, days);
        QFETCH(QString, firstLabel);
        QFETCH(int, series);
        Site site;
        site.history(12, 1000, 3, QDateTime(QDate(2025, 3, 4), QTime(0, 0))); // a year before the 4th
        CategoryChart view;
        ZaehlerReportChart chart(site.db(), &view);
        chart.start = QDate(2026, 3, 2);
        chart.tageIndex = period;
        chart.vergleich = comparison;
        chart.LadeWerte(12);
        QCOMPARE(view.categories().size(), days);
        QCOMPARE(view.categories().first(), firstLabel);
        const QList<QBarSet *> sets = view.barSeries()->barSets();
        QCOMPARE(sets.size(), series);
        // History on the 3rd (midnight) and the 5th (afternoon), the current reading on the 8th.
        QCOMPARE(nonZero(sets[0]), (QList<int>{1, 3, 6}));
        // The bar shows the difference, 7, and not the reading of 1224.25. A history entry counts
        // for its own calendar day whatever its time: midnight on the 3rd is position 1, 16:45 on
        // the 5th is position 3.
        QCOMPARE(sets[0]->at(3), 7.0);
        QCOMPARE(view.categories().at(6), series == 2 ? QStringLiteral("08.März") : QStringLiteral("08.03.26"));
        if (series == 2) {
            // The entry of 4 March 2025 stands at position 2, beside 4 March 2026, because the
            // comparison series is aligned by the same start day one year earlier.
            QCOMPARE(nonZero(sets[1]), QList<int>{2});
            QCOMPARE(sets[1]->label(), QStringLiteral("Werte 2025"));
        }
        QCOMPARE(view.valueAxis()->titleText(), QStringLiteral("Anzeige in kWh"));
    }

    void dateLabelsStandApart_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("paper");
        QTest::addColumn<int>("days");
        QTest::newRow("7 days on screen") << 0 << false << 7;
        QTest::newRow("60 days on screen") << 4 << false << 61;
        QTest::newRow("90 days on screen") << 5 << false << 91;
        QTest::newRow("180 days on screen") << 6 << false << 181;
        QTest::newRow("365 days on screen") << 7 << false << 366;
        QTest::newRow("60 days on paper") << 4 << true << 61;
        QTest::newRow("180 days on paper") << 6 << true << 181;
        QTest::newRow("365 days on paper") << 7 << true << 366;
    }
    // Where the days are too many for a turned label each, every n-th day is written whole,
    // the labels side by side without touching, never cut to dots, the start day first.
    void dateLabelsStandApart()
    {
        QFETCH(int, period);
        QFETCH(bool, paper);
        QFETCH(int, days);
        Site site;
        CategoryChart view;
        view.resize(780, 560);
        view.show();
        ZaehlerReportChart chart(site.db(), &view);
        chart.start = QDate(2026, 3, 2);
        chart.papier = paper;
        // As the user chooses the period after the window showed the longest.
        chart.tageIndex = 7;
        // Loading the 366 days first makes the second load start from a crowded axis, so labels
        // left over from the longer period would be noticed.
        chart.LadeWerte(12);
        chart.tageIndex = period;
        chart.LadeWerte(12);
        QCOMPARE(view.categories().size(), days);
        // The labels written, read while the chart stands laid out for its surface.
        QList<QPair<QRectF, QString>> labels;
        QRectF surface;
        // Gathers the visible date labels with their place in the scene. Texts with a fully
        // transparent colour do not count as written. Zero-width spaces (U+200B) are removed so
        // that a label equals its category. Texts with an ellipsis are gathered as well, although
        // they match no category, so that the loop below can reject them instead of never seeing
        // them.
        const auto collect = [&] {
            surface = view.chart()->geometry();
            const QStringList days = view.categories();
            for (QGraphicsItem *item : view.scene()->items()) {
                auto *text = dynamic_cast<QGraphicsTextItem *>(item);
                const bool seen = text && text->isVisible() && text->defaultTextColor().alpha() > 0;
                const QString shown = seen ? text->toPlainText().remove(QChar(0x200B)) : QString();
                if (days.contains(shown) || shown.contains(QChar(0x2026)) || shown.contains(QLatin1String("...")))
                    labels.append({text->sceneBoundingRect(), shown});
            }
        };
        if (paper) {
            // On paper the labels have to be read inside the callback, while the chart is laid out
            // for the page.
            renderChartForPage(view, QRect(0, 0, 2700, 1600), 300, [&](qreal) { collect(); });
        } else {
            // Lets the event loop run, so that pending layout and paint events are handled before
            // the labels are read.
            QTest::qWait(50);
            collect();
        }
        QVERIFY(labels.size() >= 6);
        // scene()->items() returns items in stacking order. The comparison of neighbours below
        // only makes sense from left to right.
        std::sort(labels.begin(), labels.end(), [](const auto &a, const auto &b) { return a.first.x() < b.first.x(); });
        QCOMPARE(labels.first().second, view.categories().first());
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY2(!labels[i].second.contains(QChar(0x2026)) && !labels[i].second.contains(QLatin1String("...")),
                     qPrintable(labels[i].second));
            QVERIFY2(surface.contains(labels[i].first), qPrintable(labels[i].second));
            // Neighbours may overlap by at most half a scene unit, which leaves room for rounding
            // in the layout.
            if (i > 0)
                QVERIFY2(labels[i - 1].first.right() <= labels[i].first.left() + 0.5,
                         qPrintable(labels[i - 1].second + " / " + labels[i].second));
        }
    }

    void firstOpeningCreatesDefault()
    {
        Site site;
        FixedClock clock(Jetzt);
        TAgrRepZaeDlg dialog(site.db());
        dialog.show();
        // With no definition file present, opening the window writes the default one. That does
        // not count as a change by the user, so isModified() stays false. The default names no
        // counter, which is why printing is disabled.
        QCOMPARE(site.rpzLines(), (QStringList{"START=8", "TAGE=0", "TITEL=Zählwertreport", "MAX=JA", "VJAHR=NEIN"}));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zählwertreport <Default.Rpz>"));
        // Only counters with a reading are offered, the first one charted.
        QCOMPARE(dialog.Sg1->rowCount(), 2);
        QCOMPARE(dialog.chartId(), 20);
        QVERIFY(!dialog.BtnDrucken->isEnabled());
        QVERIFY(!dialog.isModified());
    }

    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("period");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("counters only") << QByteArray("NR=20\r\nNR=12\r\n") << "02.03.26" << 0 << QList<int>{12, 20};
        QTest::newRow("bad values")
            << QByteArray("START=x\r\nTAGE=12\r\nNR=abc\r\nNR=12\r\n") << "02.03.26" << 0 << QList<int>{12};
        // The length is passed because a plain C string would end at the first zero byte. The 16
        // bytes are the 15 written out and the zero that closes the literal.
        QTest::newRow("binary") << QByteArray("\0\xff\xfe=NR=\0START=\x01", 16) << "02.03.26" << 0 << QList<int>{};
        QTest::newRow("a line too long") << QByteArray(100000, 'N') << "02.03.26" << 0 << QList<int>{};
        // 2000000000 still fits into an int, so this row is about the size of the value and not
        // about parsing. The start remains at the default while the period from the next line is
        // taken over.
        QTest::newRow("start far back") << QByteArray("START=2000000000\r\nTAGE=4\r\n") << "02.03.26" << 4 << QList<int>{};
    }
    void damagedFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, start);
        QFETCH(int, period);
        QFETCH(QList<int>, checked);
        Site site;
        FixedClock clock(Jetzt);
        site.writeRpz(bytes);
        TAgrRepZaeDlg dialog(site.db());
        dialog.show();
        // 2 March is the default start, eight days before the clock's 10 March. A damaged file
        // must still open the window, with the default in place of each value that could not be
        // used.
        QCOMPARE(FmtSettings.toString(dialog.PmdStart->date(), "dd.MM.yy"), start);
        QCOMPARE(dialog.CBTage->currentIndex(), period);
        QList<int> ids = dialog.vorlage().nr;
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, checked);
        // Printing needs at least one ticked counter.
        QCOMPARE(dialog.BtnDrucken->isEnabled(), !checked.isEmpty());
        QCOMPARE(dialog.EdTitel->text(), QStringLiteral("Zählwertreport"));
    }

    void comparisonOnlyUpTo90Days()
    {
        Site site;
        FixedClock clock(Jetzt);
        site.writeRpz("VJAHR=JA\r\nTAGE=5\r\n");
        TAgrRepZaeDlg dialog(site.db());
        dialog.show();
        QVERIFY(dialog.CB30->isChecked());
        QCOMPARE(dialog.Chart1->barSeries()->count(), 2);
        dialog.CBTage->setCurrentIndex(6);
        // setCurrentIndex() does not send activated(), which Qt reserves for a choice by the user,
        // so the test sends it to reach the window's handler. Index 5, the 90 days, still shows
        // two series; from index 6 the tick is removed and the box locked.
        emit dialog.CBTage->activated(6);
        QVERIFY(!dialog.CB30->isChecked());
        QVERIFY(!dialog.CB30->isEnabled());
        QCOMPARE(dialog.Chart1->barSeries()->count(), 1);
        QVERIFY(dialog.isModified());
    }

    void monthStepRedraws()
    {
        Site site;
        FixedClock clock(Jetzt);
        TAgrRepZaeDlg dialog(site.db());
        dialog.show();
        dialog.PmdStart->setDate(QDate(2026, 1, 31));
        dialog.SpeedButton1->click();
        // The button follows the rule of MonatVor(), by which 31 January becomes 28 February, and
        // the chart is loaded again from the new start.
        QCOMPARE(dialog.PmdStart->date(), QDate(2026, 2, 28));
        QCOMPARE(dialog.Chart1->categories().first(), QStringLiteral("28.02.26"));
        QVERIFY(dialog.isModified());
    }

    void closingAsksForANewName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("cancelled") << QString() << QString();
        QTest::newRow("named") << "Strom.Rpz" << "Strom.Rpz";
    }
    void closingAsksForANewName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        Site site;
        FixedClock clock(Jetzt);
        MessageRecorder messages;
        messages.answerWith(MsgButton::Yes);
        QTemporaryDir elsewhere;
        QStringList asked;
        // The lambda refers to local variables of this test, so the previous chooser has to be put
        // back before they go out of scope.
        const SaveFileChooser previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &request) {
            asked << request.folder;
            return chosen.isEmpty() ? QString() : elsewhere.filePath(chosen);
        });
        {
            TAgrRepZaeDlg dialog(site.db());
            dialog.show();
            const QStringList before = site.rpzLines();
            dialog.EdTitel->setText("Strom");
            // setText() sends textChanged() but not textEdited(), so the edit is announced by hand
            // for the window to treat it as the user's.
            emit dialog.EdTitel->textEdited("Strom");
            dialog.reject();
            // Answering yes does not overwrite the open definition: the default file keeps its old
            // lines whether a new name is given or the choice is cancelled.
            QCOMPARE(site.rpzLines(), before);
        }
        setSaveFileChooser(previous);
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(asked, QStringList{ReportVorlageDatei(PfadDB).folder()});
        // A file chosen elsewhere is written in the profile folder under its bare name.
        QVERIFY(!QFileInfo::exists(elsewhere.filePath("Strom.Rpz")));
        // Position 2 is the TITEL line, after START and TAGE. A cancelled choice has no file to
        // look at.
        if (!written.isEmpty())
            QCOMPARE(site.rpzLines(written).at(2), QStringLiteral("TITEL=Strom"));
    }
};

// The counter printouts and the counter export.
class TestCounterPrintouts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so the pages
    // read through PrnPrevDlg come from new print forms every time.
    void init() { m_printForms = std::make_unique<PrintForms>(); }
    void cleanup() { m_printForms.reset(); }

    void counterList()
    {
        Site site;
        ZaehlwerteDrucken(site.db(), {30, 12, 40, 99, 20}, "Alle Zähler");
        const PageStore &pp = *PrnPrevDlg->PP1;
        QCOMPARE(pp.TotalPages(), 1);
        const Page &page = pp.page(1);
        QVERIFY(page.paper.width() > page.paper.height());
        QVERIFY(page.findText("Zählwertübersicht: Alle Zähler"));
        // In the order given; items without counter and unknown ids are left out.
        QCOMPARE(textsAt(page, PrnLinks).mid(2), (QStringList{"Lüfter", "Verdichter", "Pumpe"}));
        QCOMPARE(textsAt(page, PrnLinks + 1810), (QStringList{"--", "1.234,5", "50,0"}));
        // This list prints one decimal, so 10.26 becomes "10,3". The round form below prints two.
        QCOMPARE(textsAt(page, PrnLinks + 2040), (QStringList{"--", "10,3", "5,0"}));
        QCOMPARE(textsAt(page, PrnLinks + 2160), (QStringList{"--", "08.03.2026", "09.03.2026"}));
        QCOMPARE(textsAt(page, PrnLinks + 2280).mid(1), (QStringList{"kein Wert verfügbar", " Handeinlesung", " Handeinlesung"}));
        QVERIFY(page.findText("Seite  1/1"));
    }

    void counterListPages()
    {
        Site site;
        QList<int> ids;
        for (int i = 0; i < 40; ++i) {
            site.item(100 + i, 1, QString("Zähler %1").arg(i, 2, 10, QLatin1Char('0')), {}, 3);
            ids << 100 + i;
        }
        ZaehlwerteDrucken(site.db(), ids, "Alle Zähler");
        const PageStore &pp = *PrnPrevDlg->PP1;
        QVERIFY(pp.TotalPages() >= 2);
        int rows = 0;
        for (int n = 1; n <= pp.TotalPages(); ++n) {
            QVERIFY(pp.page(n).findText("Zählwertübersicht: Alle Zähler"));
            QVERIFY(pp.page(n).findText("Deltawert"));
            QVERIFY(pp.page(n).findText(QString("Seite  %1/%2").arg(n).arg(pp.TotalPages())));
            // None of the 40 counters has a reading, so each row puts exactly one "--" into this
            // column. The sum over the pages therefore shows that no row is lost or printed twice
            // at a page break.
            rows += textsAt(pp.page(n), PrnLinks + 1810).count("--");
        }
        QCOMPARE(rows, 40);
    }

    void roundForm()
    {
        Site site;
        site.db().exec("insert into RndDaten (Rnd_Id, Rnd_Bezeichnung) values (1, 'Tour Nord')");
        int pos = 0;
        // The stops get positions 1 to 3 in an order that differs from that of their ids, so the
        // form cannot pass by sorting by id.
        for (int agrId : {20, 30, 12})
            site.db().exec("insert into RidDaten (Rid_Id, Rid_RndId, Rid_AgrId, Rid_Pos) values (?, 1, ?, ?)",
                           {agrId, agrId, ++pos});
        RundgangformularDrucken(site.db(), 1);
        const Page &page = PrnPrevDlg->PP1->page(1);
        QVERIFY(page.findText("Ableserundgang : Tour Nord"));
        QVERIFY(page.findText("Abs. Wert [neu]"));
        QCOMPARE(textsAt(page, PrnLinks).mid(2), (QStringList{"Pumpe", "Lüfter", "Verdichter"}));
        // A counter without a reading leaves its cells empty here, unlike the "--" of the list, so
        // three stops give only two texts in this column.
        QCOMPARE(textsAt(page, PrnLinks + 1550), (QStringList{"50,00", "1.234,50"}));
        QCOMPARE(textsAt(page, PrnLinks + 1820), (QStringList{"5,00", "10,26"}));
        QCOMPARE(textsAt(page, PrnLinks + 2000).mid(1), (QStringList{"09.03.2026", "08.03.2026"}));
    }

    void roundWithoutStops()
    {
        Site site;
        // Round 7 is not in the database. The form still prints one page, with an empty name in
        // the title and only the heading in the number column.
        RundgangformularDrucken(site.db(), 7);
        const Page &page = PrnPrevDlg->PP1->page(1);
        QCOMPARE(PrnPrevDlg->PP1->TotalPages(), 1);
        QVERIFY(page.findText("Ableserundgang : "));
        QCOMPARE(textsAt(page, PrnLinks + 770), QStringList{"MSR-Nummer"});
    }

    void reportPages()
    {
        Site site;
        FixedClock clock(Jetzt);
        CategoryChart view;
        view.resize(800, 500);
        ZaehlerReportChart chart(site.db(), &view);
        chart.start = QDate(2026, 3, 2);
        view.setTitle("Verdichter");
        ZaehlwertreportDrucken(site.db(), chart, {12, 20, 77}, "Energie März");
        const PageStore &pp = *PrnPrevDlg->PP1;
        // Each id gets its own page with one chart picture, also the unknown 77, whereas the
        // counter list leaves unknown ids out.
        QCOMPARE(pp.TotalPages(), 3);
        for (int n = 1; n <= 3; ++n) {
            const Page &page = pp.page(n);
            QVERIFY(page.findText("Energie März"));
            int pictures = 0;
            for (const PageItem &item : page.items)
                if (item.kind == PageItemKind::Picture) {
                    ++pictures;
                    QCOMPARE(item.rect.left(), PrnLinks);
                    QCOMPARE(item.rect.top(), PrnOben + 160);
                }
            QCOMPARE(pictures, 1);
        }
        // The chart shows the window's counter again afterwards.
        QCOMPARE(view.chart()->title(), QStringLiteral("Verdichter"));
        // The days drawn on paper carry four-digit years; the window's own drawing does not.
        QCOMPARE(view.categories().first(), QStringLiteral("02.03.2026"));
        QVERIFY(!chart.papier);
        // The labels keep the form used for paper until the next load, which then writes two-digit
        // years again because papier is back to false.
        chart.LadeWerte(12);
        QCOMPARE(view.categories().first(), QStringLiteral("02.03.26"));
    }

    void exportWorkbook_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // A name without an extension gets ".xlsx". A name ending in ".xls" is kept as chosen, but
        // the content is still the zipped workbook format that the test unpacks.
        QTest::newRow("no extension") << "Zähler" << "Zähler.xlsx";
        QTest::newRow("old extension") << "Zähler.xls" << "Zähler.xls";
    }
    void exportWorkbook()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        Site site;
        TZwlExpDlg dialog(site.db(), {20, 12, 40, 30}, 4);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Anzeige Zähler Handablesungen"));
        // Four ids give three rows, since 40 has no counter.
        QCOMPARE(dialog.Sg1->rowCount(), 3);
        QTemporaryDir dir;
        const SaveFileChooser previous =
            setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return dir.filePath(chosen); });
        const QString file = dialog.ExcelExport();
        // Restored before the first check, so a failing comparison cannot leave behind a chooser
        // that refers to this test's variables.
        setSaveFileChooser(previous);
        QCOMPARE(file, dir.filePath(written));
        QProcess unzip;
        // An xlsx file is a zip archive, and "unzip -p" writes one of its members to standard
        // output. The test therefore needs the unzip program on the search path.
        unzip.start("unzip", {"-p", file, "xl/worksheets/sheet1.xml"});
        QVERIFY(unzip.waitForFinished());
        const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
        // One heading row and three counters.
        QCOMPARE(sheet.count("<row "), 4);
        // The factor and the interval code are numbers.
        QVERIFY(sheet.contains("<v>2.5</v>"));
        QVERIFY(sheet.contains("<v>2</v>"));
        unzip.start("unzip", {"-p", file, "xl/sharedStrings.xml"});
        QVERIFY(unzip.waitForFinished());
        // A workbook may keep its texts in the sheet or in the shared string table, so both are
        // searched together.
        const QString strings = sheet + QString::fromUtf8(unzip.readAllStandardOutput());
        for (const char *text : {"Vater-Objekt ", "Intervall", "Halle", "Verdichter", "V-12", "Energiezähler", "SPS-7", "kWh",
                                 "Handablesung"})
            QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
    }

private:
    std::unique_ptr<PrintForms> m_printForms;
};

// The test classes carry Q_OBJECT and are declared in a .cpp, so the .moc include has to stay
// after them. A further test class has to be added to this list to be run.
VEXA_TEST_MAIN(TestReportRules, TestReportWindow, TestCounterPrintouts)

#include "tst_counterreport.moc"
