/*
 * Checks how counters are listed, judged due and read by hand, from plain rule functions up to
 * windows driven by mouse and keyboard. A test fills a database through Site, sets the clock to a
 * day counted from the sample readings, and then asks the rule, the tree builder, the round entry
 * or a window for its result. Expected values come from the few sample items, or from a tree built
 * in one go that serves as the measure for one delivered in portions. Data, clock, number format
 * and edit right have to be in place before a window is opened, because it reads them from then
 * on. Several of these are global, so what one test leaves behind can reach the next.
 */
#include "CounterSite.h"
#include "CounterTree.h"
#include "DBVexaProf.h"
#include "FixedClock.h"
#include "FmBldDialog.h"
#include "GridSearchFooter.h"
#include "GridTyping.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ReadingRounds.h"
#include "RndDatDialog.h"
#include "ZhdDatDialog.h"
#include "ModuleWindowOpener.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "ZwlDatDialog.h"
#include "ZwlExpDialog.h"
#include "ZwlInfDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The due dates in the tests are counted from this day, so the numbers in the row names, such as
// d+8, are whole days after the readings.
const QDate D(2026, 3, 2);
// The time of day matters: the status of a counter turns at 10:00 on the day its interval runs
// out, while the list of overdue counters turns at midnight.
const QDateTime Read(D, QTime(10, 0));

// Under the template's root (1):
//   10 Halle "H-1" > 11 Kälte (no counter) > 12 Verdichter (counter, hand-read, weekly, read on D)
//   20 Pumpe "P-20" (counter, yearly, read on D)
//   30 Lüfter (counter, no reading)
class Site : public CounterSite
{
public:
    Site()
    {
        // Arguments are id, parent id, description and MSR number. A counter has three more, of
        // which the second is 2 for hand-read and 1 for automatic, and the third is the interval
        // code, 2 for weekly and 0 for yearly.
        item(10, 1, "Halle", "H-1");
        item(11, 10, "Kälte", {});
        item(12, 11, "Verdichter", "V-12", 1, 2, 2);
        item(20, 1, "Pumpe", "P-20", 1, 1, 0);
        item(30, 1, "Lüfter", {}, 1, 1, 2);
        // Value 1000 and delta 100 are the base of the expected differences: entering 1234.5 for
        // counter 12 must give 234.5, not a sum with the old delta.
        reading(12, 1000, 100, Read);
        reading(20, 50, 5, Read);
    }
};

// Beside the site's own: 24 branches under the root, each with a group holding a hand-read
// counter and, in every third, one read automatically; a counter whose parent is missing.
void addBranches(Site &site)
{
    for (int i = 0; i < 24; ++i) {
        // Ids run 100, 110 up to 330, which leaves room for the group, the counter and the
        // automatic one at branch + 1 to branch + 3.
        const int branch = 100 + 10 * i;
        // The names run against the ids, "Zweig 23" for 100 and "Zweig 00" for 330, so a tree left
        // in id order fails the comparison. Two digits with a leading zero make the order of the
        // texts that of the numbers.
        site.item(branch, 1, QStringLiteral("Zweig %1").arg(23 - i, 2, 10, QLatin1Char('0')), {});
        site.item(branch + 1, branch, QStringLiteral("Gruppe"), {});
        site.item(branch + 2, branch + 1, QStringLiteral("Zähler"), {}, 1, 2, 2);
        // The automatic counter hangs on the branch itself, next to the group. Eight of the 24
        // branches (i = 0, 3 up to 21) therefore have two direct children when all counters are
        // listed, and the others have one.
        if (i % 3 == 0)
            site.item(branch + 3, branch, QStringLiteral("Automat"), {}, 1, 1, 0);
        // Only five different positions are given out, so i = 0, 5, 10, 15 and 20 share position
        // 0. This makes the manual order fall back on the description within a position.
        site.db().exec("insert into IdxDaten (Idx_Id, Idx_Pos, Idx_AgrId) values (?, ?, ?)", {branch, i % 5, branch});
    }
    // No item 99 exists, so the tree can reach this counter only by starting at the counter and
    // going up.
    site.item(40, 99, "Waise", {}, 1, 2, 2);
}

// The tree below an item, depth first: each line's id and its depth.
QList<std::pair<int, int>> linesOf(const ZaehlerBaum &baum, int parent, int depth = 1)
{
    // Recursion ends at an item without an entry in kinder, for which value() gives an empty list.
    // The tree below the parent must be free of cycles, or this would not return.
    QList<std::pair<int, int>> lines;
    for (const ZaehlerKnoten &k : baum.kinder.value(parent)) {
        lines.append({k.agrId, depth});
        lines += linesOf(baum, k.agrId, depth + 1);
    }
    return lines;
}

QList<int> idsOf(const ZaehlerBaum &baum, int parent)
{
    // Takes direct children only, in the order the tree holds them, so it can also be used on a
    // tree with a cycle, where linesOf would not end.
    QList<int> ids;
    for (const ZaehlerKnoten &k : baum.kinder.value(parent))
        ids << k.agrId;
    return ids;
}

} // namespace

// The rules of the counter window: which counters a mode lists and when a reading is due.
class TestCounterRules : public QObject
{
    Q_OBJECT

private slots:
    void interval_data()
    {
        // The code is a QVariant column so that a row can pass a null for a counter without
        // interval. Each value streamed into a row must have exactly the column's type, hence the
        // QVariant around plain numbers.
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("listedInMode2");
        QTest::addColumn<int>("status");
        const QVariant weekly = 2;
        // The list and the status have different limits. For a weekly counter read on D at 10:00
        // the list starts at 00:00 on d+8, but the status is still 2 at 10:00 on d+9 and becomes 3
        // a minute later.
        QTest::newRow("weekly, d+7 late") << weekly << QDateTime(D.addDays(7), QTime(23, 59)) << false << 2;
        QTest::newRow("weekly, d+8") << weekly << QDateTime(D.addDays(8), QTime(0, 0)) << true << 2;
        QTest::newRow("weekly, d+9 at the reading's time") << weekly << Read.addDays(9) << true << 2;
        QTest::newRow("weekly, after d+9 at the reading's time") << weekly << Read.addDays(9).addSecs(60) << true << 3;
        // The interval code is no number of days: a yearly counter (code 0) is not due after days.
        QTest::newRow("yearly, d+3") << QVariant(0) << Read.addDays(3) << false << 2;
        // One day past a year is enough for the list, while the status still stays at 2, the same
        // gap between the two rules as for the weekly counter.
        QTest::newRow("yearly, d+366") << QVariant(0) << Read.addDays(366) << true << 2;
        QTest::newRow("daily, d+3") << QVariant(1) << Read.addDays(3).addSecs(1) << true << 3;
        // Without an interval nothing can be overdue for the list, however old the reading is, yet
        // the status counts such an old reading as 3.
        QTest::newRow("no interval") << QVariant() << Read.addDays(400) << false << 3;
    }
    void interval()
    {
        QFETCH(QVariant, code);
        QFETCH(QDateTime, now);
        QFETCH(bool, listedInMode2);
        QFETCH(int, status);
        // The entry is built by hand and both rules take the time as an argument, so neither a
        // database nor a set clock is needed here.
        const ZaehlerEintrag e{12, 1, code, {}, Zaehlwert{1, 12, 10, 1, Read, 0}};
        QCOMPARE(ZaehlerImModus(ZaehlerModus::Verfallen, e, now), listedInMode2);
        QCOMPARE(static_cast<int>(ZaehlerStatusVon(e, now)), status);
    }

    void withoutReading()
    {
        // A weekly counter that has no reading at all. It belongs to the list of counters without
        // value and not to the overdue ones, even 100 days later, as there is no reading to count
        // the interval from.
        const ZaehlerEintrag e{30, 1, 2, {}, std::nullopt};
        QCOMPARE(ZaehlerStatusVon(e, Read), StatusOhneWert);
        QVERIFY(ZaehlerImModus(ZaehlerModus::Alle, e, Read));
        QVERIFY(ZaehlerImModus(ZaehlerModus::OhneWert, e, Read));
        QVERIFY(!ZaehlerImModus(ZaehlerModus::Verfallen, e, Read.addDays(100)));
        QVERIFY(!ZaehlerImModus(ZaehlerModus::Handablesung, e, Read));
    }

    void tree_data()
    {
        // The children of the root are expected in display order, but the counters in ascending
        // id, because the test sorts those before it compares them.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("underRoot");
        QTest::addColumn<QList<int>>("counters");
        QTest::newRow("all") << 1 << QList<int>{10, 30, 20} << QList<int>{12, 20, 30};
        // On d+8 only the weekly counter 12 is past its interval: 20 is yearly and 30 has no
        // reading. Its branch 10 is listed to carry it.
        QTest::newRow("overdue on d+8") << 2 << QList<int>{10} << QList<int>{12};
        QTest::newRow("without value") << 3 << QList<int>{30} << QList<int>{30};
        QTest::newRow("hand-read") << 4 << QList<int>{10} << QList<int>{12};
    }
    void tree()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, underRoot);
        QFETCH(QList<int>, counters);
        Site site;
        // The last argument chooses the site's manual order; with false the siblings are sorted by
        // description.
        const ZaehlerBaum baum =
            CounterTree(site.db()).build(static_cast<ZaehlerModus>(mode), QDateTime(D.addDays(8), QTime(8, 0)), false);
        QVERIFY(baum.wurzel);
        QCOMPARE(baum.wurzel->agrId, 1);
        QCOMPARE(idsOf(baum, 1), underRoot); // sorted by description, "Lüfter" before "Pumpe"
        // This walks the map of children key by key, which is not the order of the tree, so the
        // ids are sorted before the comparison.
        QList<int> found;
        for (const QList<ZaehlerKnoten> &siblings : baum.kinder)
            for (const ZaehlerKnoten &k : siblings)
                if (k.zaehler)
                    found << k.agrId;
        std::sort(found.begin(), found.end());
        QCOMPARE(found, counters);
        // Where hall 10 is listed, the whole way down to counter 12 must be there. Item 11 has no
        // counter of its own and must appear as a mere branch.
        if (underRoot.contains(10)) {
            QCOMPARE(idsOf(baum, 10), QList<int>{11});
            QCOMPARE(idsOf(baum, 11), QList<int>{12});
            QVERIFY(!baum.kinder.value(10).first().zaehler);
        }
    }

    // The branches above the counters are read upwards from the counters: an item the mode
    // leaves out still carries the counters below it, a missing parent stands under the root
    // as not found, and a cycle of parents ends.
    void branchesAboveTheCounters()
    {
        Site site;
        // A hand-read counter below pump 20, which is read automatically. The mode leaves 20 out
        // as a counter, but 20 must still appear as the branch above 61.
        site.item(61, 20, "Motor", {}, 1, 2, 2);
        site.item(40, 99, "Waise", {}, 1, 2, 2);
        // 51 and 52 are each other's parent and counter 50 hangs below 51. Going up from 50 leads
        // to 51, 52 and then 51 again, where the walk must stop.
        site.item(51, 52, "Kreis A", {});
        site.item(52, 51, "Kreis B", {});
        site.item(50, 51, "Im Kreis", {}, 1, 2, 2);
        const ZaehlerBaum baum =
            CounterTree(site.db()).build(ZaehlerModus::Handablesung, QDateTime(D.addDays(8), QTime(8, 0)), false);
        // The items of the cycle are absent here: no way leads from them to the root, so they are
        // found only under each other.
        QCOMPARE(idsOf(baum, 1), (QList<int>{99, 10, 20})); // the missing parent has no name
        QCOMPARE(idsOf(baum, 20), QList<int>{61});
        // Index 2 is pump 20, present as a branch without a counter; index 0 is the missing parent
        // 99, marked as not found.
        QVERIFY(!baum.kinder.value(1).at(2).zaehler);
        QVERIFY(!baum.kinder.value(1).at(0).gefunden);
        QCOMPARE(idsOf(baum, 99), QList<int>{40});
        QCOMPARE(idsOf(baum, 51), (QList<int>{50, 52}));
        QCOMPARE(idsOf(baum, 52), QList<int>{51});
    }

    // In the site's manual order an item stands at its first index position; one without any
    // stands in front, and equal positions go by description.
    void treeInManualOrder()
    {
        Site site;
        // Item 10 has the positions 7 and 3, and the lower one counts although it was entered
        // later. With 7 it would stand behind item 30 at 5; with 3 it stands before it. Item 20
        // has none and comes first.
        site.db().exec("insert into IdxDaten (Idx_Id, Idx_Pos, Idx_AgrId) values (1, 7, 10)");
        site.db().exec("insert into IdxDaten (Idx_Id, Idx_Pos, Idx_AgrId) values (2, 3, 10)");
        site.db().exec("insert into IdxDaten (Idx_Id, Idx_Pos, Idx_AgrId) values (3, 5, 30)");
        const QDateTime now(D.addDays(8), QTime(8, 0));
        QCOMPARE(idsOf(CounterTree(site.db()).build(ZaehlerModus::Alle, now, true), 1), (QList<int>{20, 10, 30}));
        // The same index rows must have no effect when the manual order is not asked for.
        QCOMPARE(idsOf(CounterTree(site.db()).build(ZaehlerModus::Alle, now, false), 1), (QList<int>{10, 30, 20}));
    }

    // The first portion holds whole branches of the root that carry counters of the mode, as
    // the whole tree holds them and in its order, until they show the lines asked for.
    void firstBranches_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("manualOrder");
        QTest::addColumn<int>("lines");
        // Four modes, two orders and three sizes give 24 rows. One line is met by the first
        // branch, nine lines need several branches where the mode has them, and 500 are more than
        // this site has, so the portion is then the whole.
        for (int mode = 1; mode <= 4; ++mode)
            for (bool manual : {false, true})
                for (int lines : {1, 9, 500})
                    QTest::addRow("mode %d%s, %d lines", mode, manual ? ", manual order" : "", lines)
                        << mode << manual << lines;
    }
    void firstBranches()
    {
        QFETCH(int, mode);
        QFETCH(bool, manualOrder);
        QFETCH(int, lines);
        Site site;
        addBranches(site);
        const QDateTime now(D.addDays(8), QTime(8, 0));
        const ZaehlerBaum whole = CounterTree(site.db()).build(static_cast<ZaehlerModus>(mode), now, manualOrder);
        const ZaehlerBaum first = CounterTree(site.db()).firstBranches(static_cast<ZaehlerModus>(mode), now, manualOrder, lines);
        QCOMPARE(first.wurzel->agrId, 1);
        const QList<int> branches = idsOf(first, 1);
        QList<int> wholeBranches = idsOf(whole, 1);
        wholeBranches.removeAll(99); // read from the counters upwards only
        // The portion must be the beginning of the full list, with no branch skipped or moved,
        // since the window puts the rest in behind it.
        QCOMPARE(branches, wholeBranches.mid(0, branches.size()));
        int shown = 0;
        for (int branch : branches) {
            QCOMPARE(linesOf(first, branch), linesOf(whole, branch));
            // A branch counts with its direct children only, as these are the lines visible in the
            // window, which opens the tree down to the branches; deeper lines stay folded away.
            shown += 1 + int(first.kinder.value(branch).size());
        }
        // Has to come before the use of branches.last() below, which needs a list that is not
        // empty.
        QVERIFY(!branches.isEmpty());
        QVERIFY(branches.size() == wholeBranches.size() || shown >= lines);
        // Without its last branch the portion must fall short, so no branch too many was read. For
        // all counters by description and 9 lines: Halle 2, Lüfter 1, Pumpe 1, "Zweig 00" 2 and
        // "Zweig 01" 2 make 8; "Zweig 02" adds 3 and ends it at 11.
        QVERIFY(shown - 1 - first.kinder.value(branches.last()).size() < lines);
    }

    void viewFile_data()
    {
        // The optional keeps a missing file apart from a file with too few lines. Both lead to
        // mode 1 and ratio 0.3.
        QTest::addColumn<std::optional<QStringList>>("lines");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("ratio");
        QTest::newRow("missing") << std::optional<QStringList>() << 1 << 0.3;
        QTest::newRow("one line is ignored") << std::optional<QStringList>(QStringList{"3"}) << 1 << 0.3;
        QTest::newRow("mode and ratio") << std::optional<QStringList>(QStringList{"3", "0,4"}) << 3 << 0.4;
        // 7 is none of the modes 1 to 4 and "x" is no number, so each value falls back to its
        // default.
        QTest::newRow("damaged") << std::optional<QStringList>(QStringList{"7", "x"}) << 1 << 0.3;
    }
    void viewFile()
    {
        QFETCH(std::optional<QStringList>, lines);
        QFETCH(int, mode);
        QFETCH(double, ratio);
        // The ratio is written with a decimal comma, so the German format has to be set before the
        // lines are parsed.
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        const ZwlTreeSettings s = ZwlTreeSettings::parse(lines);
        QCOMPARE(static_cast<int>(s.modus), mode);
        QCOMPARE(s.treeFaktor, ratio);
        // What lines() writes must be read back to the same ratio, so writing and parsing have to
        // agree on the number format.
        QCOMPARE(ZwlTreeSettings::parse(s.lines()).treeFaktor, ratio);
    }
};

// The counter window as the user sees it.
class TestCounterWindow : public QObject
{
    Q_OBJECT

private slots:
    // The window shows the tree's first branches and then the rest in their places: once the
    // whole has come, it shows the tree read at once, line for line, with the MSR captions
    // chosen while it was read; the search, print and export lists wait for the whole.
    void firstBranchesThenTheWhole()
    {
        Site site;
        addBranches(site);
        // Must stand before Clock::now() is used for the comparison tree and before the window
        // opens, so that both judge the counters at the same moment.
        FixedClock clock(QDateTime(D.addDays(9), QTime(11, 0)));
        const ZaehlerBaum whole = CounterTree(site.db()).build(ZaehlerModus::Alle, Clock::now(), false);
        // linesOf leaves out the item it starts from, so the root is put in front with depth 0.
        QList<std::pair<int, int>> expected{{1, 0}};
        expected += linesOf(whole, 1);
        QList<int> counters;
        // A std::function, because the lambda calls itself by name. It adds an item before going
        // into its children, which gives the depth-first order that zaehlerIds must return.
        const std::function<void(int)> collect = [&](int parent) {
            for (const ZaehlerKnoten &k : whole.kinder.value(parent)) {
                if (k.zaehler)
                    counters.append(k.agrId);
                collect(k.agrId);
            }
        };
        collect(1);
        auto window = openModuleWindowWhileReading<TZwlDatDlg>(10);
        // Set before the background read has ended, so the choice must hold for lines already
        // shown as well as for those still to come.
        window->setMsrCaptions(true);
        QVERIFY(backgroundReadsEnded());
        QList<std::pair<int, int>> shown;
        // The iterator visits folded items too, so the whole tree is compared and not just the
        // visible lines. The depth is the number of parents above an item.
        for (QTreeWidgetItemIterator it(window->TV1); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
                ++depth;
            shown.append({(*it)->data(0, Qt::UserRole).toInt(), depth});
            // The root and the branches below it are open, deeper items are closed, also for lines
            // that came with the second portion.
            QCOMPARE((*it)->isExpanded(), depth < 2);
        }
        QCOMPARE(shown, expected);
        QCOMPARE(window->counterLine(12)->text(0), QStringLiteral("[V-12] Verdichter"));
        // Putting in the rest must not move the selection away from the root.
        QCOMPARE(window->TV1->currentItem(), window->TV1->topLevelItem(0));
        window->setModus(ZaehlerModus::Alle);
        // The ids are asked for right after the mode was set, with no wait for background reads in
        // between, and must still be complete.
        QCOMPARE(window->zaehlerIds(), counters);
    }

    void showsReadingsAndModes()
    {
        Site site;
        // Nine days and one hour after the readings: past the limit of the weekly counter 12
        // (status 3), far from that of the yearly counter 20 (status 2).
        FixedClock clock(QDateTime(D.addDays(9), QTime(11, 0)));
        auto window = openModuleWindow<TZwlDatDlg>(10);
        QTreeWidgetItem *pumpe = window->counterLine(20);
        QVERIFY(pumpe);
        QCOMPARE(pumpe->data(TZwlDatDlg::ColStatus, TZwlDatDlg::StatusRole).toInt(), 2); // yearly counter, not due
        QVERIFY(pumpe->text(TZwlDatDlg::ColAbsolut).startsWith(QStringLiteral("50")));
        QTreeWidgetItem *verdichter = window->counterLine(12);
        QCOMPARE(verdichter->data(TZwlDatDlg::ColStatus, TZwlDatDlg::StatusRole).toInt(), 3);
        QTreeWidgetItem *luefter = window->counterLine(30);
        QCOMPARE(luefter->data(TZwlDatDlg::ColStatus, TZwlDatDlg::StatusRole).toInt(), 1);
        QCOMPARE(luefter->text(TZwlDatDlg::ColBemerkung), QStringLiteral(" Kein Wert verfügbar"));
        QVERIFY(verdichter->toolTip(TZwlDatDlg::ColStatus).isEmpty());
        window->setStatusHints(true);
        QCOMPARE(verdichter->toolTip(TZwlDatDlg::ColStatus),
                 QStringLiteral("Wert eingelesen. Intervall überschritten. Enleseroutine prüfen!"));
        QCOMPARE(luefter->toolTip(TZwlDatDlg::ColStatus), QStringLiteral("Kein Wert eingelesen. Einlesevorgang prüfen!"));
        // "Aggregat nachschlagen" asks the equipment window for the counter's item; a branch line has no item to show.
        GotoAgrId = -1;
        // The parent of the pump is the root line, which has no item to look up, so the -1 set
        // before must remain.
        window->TV1->setCurrentItem(pumpe->parent());
        window->AggregatNachschlagen();
        QCOMPARE(GotoAgrId, -1);
        window->TV1->setCurrentItem(pumpe);
        window->AggregatNachschlagen();
        QCOMPARE(GotoAgrId, 20);
        // GotoAgrId is global, so it is set back to keep the request for item 20 from reaching
        // later tests.
        GotoAgrId = -1;

        window->setModus(ZaehlerModus::Verfallen);
        // Changing the mode starts a new read; the lines are looked up by id only once it has
        // ended, and not through the pointers taken before.
        QVERIFY(backgroundReadsEnded());
        QVERIFY(window->counterLine(12));
        QVERIFY(!window->counterLine(20));
        QVERIFY(!window->counterLine(30));
        QCOMPARE(window->windowTitle(), QStringLiteral("Alle verfallenen Zähler bearbeiten"));

        window->setMsrCaptions(true);
        QCOMPARE(window->counterLine(12)->text(0), QStringLiteral("[V-12] Verdichter"));
    }

    // The list printout, the export and the search get the counters of the tree, in its order.
    void handsItsCountersOn()
    {
        Site site;
        FixedClock clock(QDateTime(D.addDays(9), QTime(11, 0)));
        auto window = openModuleWindow<TZwlDatDlg>(10);
        QCOMPARE(window->zaehlerIds(), (QList<int>{12, 30, 20}));
        window->setModus(ZaehlerModus::Handablesung);
        QString caption;
        int rows = -1;
        // The first function opens the dialog, the second looks at it while it is open. The values
        // are carried out and compared afterwards, because a failing QCOMPARE inside the lambda
        // would leave only the lambda and not the test. Starting rows at -1 shows up a dialog that
        // never came.
        opens<TZwlExpDlg>([&] { window->ZaehlerlisteExportieren(); }, [&](TZwlExpDlg &dialog) {
            caption = dialog.windowTitle();
            rows = dialog.Sg1->rowCount();
        });
        QCOMPARE(caption, QStringLiteral("Anzeige Zähler Handablesungen"));
        QCOMPARE(rows, 1);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("items");
        QTest::newRow("MSR number, other case") << "p-20" << QList<int>{20};
        QTest::newRow("name, other case") << "VERDICHTER" << QList<int>{12};
        // Counter 30 is in the database but not in the list given to the dialog, so the search
        // must not find it.
        QTest::newRow("item outside the tree") << "lüfter" << QList<int>{};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, items);
        Site site;
        TZwlInfDlg dialog(site.db(), {12, 20}, 1);
        dialog.footer->edit()->setText(text);
        QList<int> found;
        // The footer gives row numbers; the item's id is read from column 3 of the row.
        for (int row : dialog.footer->matchingRows())
            found << dialog.Sg1->value(row, 3).toInt();
        QCOMPARE(found, items);
    }
};

namespace {

// Round 1 "Kältetour" with the stops 12, 20, 30 in this order.
void insertRound(Site &site)
{
    site.db().exec("insert into RndDaten (Rnd_Id, Rnd_Bezeichnung, Rnd_Intervall) values (1, 'Kältetour', 7)");
    // Gives stop 12 the id 100 and position 1, stop 20 the id 101 and position 2, stop 30 the id
    // 102 and position 3. The increment hangs on the statement by a comma, so it belongs to the
    // loop body and runs after the insert.
    int pos = 0;
    for (int agrId : {12, 20, 30})
        site.db().exec("insert into RidDaten (Rid_Id, Rid_RndId, Rid_AgrId, Rid_Pos) values (?, 1, ?, ?)",
                       {100 + pos, agrId, pos + 1}),
            ++pos;
}

QList<QVariantList> current(Site &site, int agrId)
{
    // Returns all rows of the item instead of one, so a comparison also notices a second current
    // reading, and an empty list means there is none.
    QList<QVariantList> rows;
    for (const DbRow &r : site.db().rows("select Zwn_Zaehler, Zwn_Delta, Zwn_Status from ZwnDaten where Zwn_AgrId = ?",
                                         {agrId}))
        rows << QVariantList{r["Zwn_Zaehler"].toDouble(), r["Zwn_Delta"].toDouble(), r["Zwn_Status"].toInt()};
    return rows;
}

// The entry of round 1 a week after the readings, in German formats, with `before` done
// to the site first.
struct RoundEntrySite
{
    explicit RoundEntrySite(const std::function<void(Site &)> &before = {})
    {
        // The members are ready before this body runs, so site and clock can be used. The dialog
        // comes last because it loads the round when it is created: stops, changes by `before` and
        // number format must be there by then.
        insertRound(site);
        if (before)
            before(site);
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        dialog = std::make_unique<TZhdDatDlg>(site.db());
    }

    // The site is declared first and so destroyed last; the dialog, declared last, goes before the
    // database it works on.
    Site site;
    FixedClock clock{QDateTime(D.addDays(7), QTime(9, 0))};
    MessageRecorder messages;
    std::unique_ptr<TZhdDatDlg> dialog;
};

} // namespace

// Rounds, their stops and the entry of a round's readings.
class TestReadingRounds : public QObject
{
    Q_OBJECT

private slots:
    void newRoundIsNamedByItsId()
    {
        Site site;
        // Moves the generator on by 6, so the next id it gives is 7, and the name must carry that
        // same number.
        site.db().value("select gen_id(GEN_RND_ID, 6) from rdb$database");
        const Rundgang r = ReadingRounds(site.db()).neuerRundgang();
        QCOMPARE(r.id, 7);
        QCOMPARE(site.db().value("select Rnd_Bezeichnung from RndDaten where Rnd_Id = 7").toString(),
                 QStringLiteral("Neuer Rundgang 7"));
    }

    void deletingRoundDeletesItsStops()
    {
        Site site;
        insertRound(site);
        ReadingRounds(site.db()).rundgangLoeschen(1);
        QCOMPARE(site.db().value("select count(*) from RidDaten").toInt(), 0);
        QCOMPARE(site.db().value("select count(*) from RndDaten").toInt(), 0);
    }

    void movingStopRewritesTwoPositions()
    {
        Site site;
        insertRound(site);
        // Swapping the last two stops must keep the rows and change only their positions: row 101
        // (item 20) goes from 2 to 3 and row 102 (item 30) from 3 to 2.
        ReadingRounds(site.db()).stopsSpeichern(1, {12, 30, 20});
        QCOMPARE(site.db().value("select list(Rid_Id || ':' || Rid_Pos, ',') from "
                                 "(select Rid_Id, Rid_Pos from RidDaten order by Rid_Id)").toString(),
                 QStringLiteral("100:1,101:3,102:2"));
        // An empty list is a valid round without stops and removes the rows.
        ReadingRounds(site.db()).stopsSpeichern(1, {});
        QCOMPARE(site.db().value("select count(*) from RidDaten").toInt(), 0);
    }

    void delta_data()
    {
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<double>("neu");
        QTest::addColumn<double>("delta");
        // Current reading 1000 with delta 100, read on D at 10:00.
        QTest::newRow("later day") << D.addDays(7) << 1100.0 << 100.0;
        // The entry has a date only, the stored reading has 10:00 as well. The same day must still
        // be accepted: 1030 - 1000 = 30.
        QTest::newRow("same day as a reading with its time of day") << D << 1030.0 << 30.0;
        QTest::newRow("no difference") << D.addDays(7) << 1000.0 << 0.0;
    }
    void delta()
    {
        QFETCH(QDate, datum);
        QFETCH(double, neu);
        QFETCH(double, delta);
        Site site;
        insertRound(site);
        RoundEntry entry(site.db());
        QList<RundgangEintrag> eintraege = entry.laden(1);
        eintraege[0].neuWert = neu;
        eintraege[0].neuDatum = datum;
        QCOMPARE(*eintraege[0].delta(), delta);
        entry.speichern(eintraege);
        // Exactly one row: the new reading takes the place of the old one, with the difference as
        // its delta and the status for entry by hand.
        QCOMPARE(current(site, 12), (QList<QVariantList>{{neu, delta, int(ZwnHandeinlesung)}}));
    }

    void datesRefused()
    {
        Site site;
        insertRound(site);
        FixedClock clock(QDateTime(D.addDays(7), QTime(9, 0)));
        QList<RundgangEintrag> eintraege = RoundEntry(site.db()).laden(1);
        // Allowed are the days from the current reading up to today, both included, so D itself
        // passes and D+8, one day after the set clock, does not.
        QCOMPARE(eintraege[0].datumPruefen(D.addDays(-1)), ZaehlwertErgebnis::VorAktuellem);
        QCOMPARE(eintraege[0].datumPruefen(D), ZaehlwertErgebnis::Neu);
        QCOMPARE(eintraege[0].datumPruefen(D.addDays(8)), ZaehlwertErgebnis::NachHeute);
        QCOMPARE(eintraege[2].datumPruefen(D.addDays(-100)), ZaehlwertErgebnis::Neu); // no reading yet
        QCOMPARE(eintraege[2].datumPruefen(QDate(2062, 1, 1)), ZaehlwertErgebnis::NachHeute);
        // The values are put in directly, past any check at the cell, so saving must refuse the
        // dates by itself, for a stop with a reading and for one without.
        eintraege[0].neuWert = 900;
        eintraege[0].neuDatum = D.addDays(-1);
        eintraege[2].neuWert = 5;
        eintraege[2].neuDatum = QDate(2062, 1, 1);
        QCOMPARE(RoundEntry(site.db()).speichern(eintraege).gesichert, 0);
        QCOMPARE(current(site, 12), (QList<QVariantList>{{1000.0, 100.0, 0}}));
        QVERIFY(current(site, 30).isEmpty());
    }

    // Typed into the date cell: the date is refused with a message that names it.
    void futureDateTypedIntoTheRound()
    {
        RoundEntrySite r;
        TZhdDatDlg &dialog = *r.dialog;
        dialog.show();
        // Without an active window there is no focus widget, and the keys below are sent to that.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QModelIndex datum = dialog.Sg->model()->index(0, TZhdDatDlg::ColNeuDatum);
        dialog.Sg->setCurrentIndex(datum);
        dialog.Sg->edit(datum);
        // The keys go to the cell's open editor, which has the focus, not to the table. Tab then
        // commits the text.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01.01.2062"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(r.messages.texts(), QStringList{ablesedatumMeldung(ZaehlwertErgebnis::NachHeute, QDate(2062, 1, 1))});
        QVERIFY(r.messages.texts().first().contains(QStringLiteral("01.01.62")));
        QVERIFY(!dialog.eintraege()[0].neuDatum.isValid());
    }

    // The counter of a stop was deleted: the stop stays the user's, the entry skips it.
    void stopWithoutCounterSkipped()
    {
        // The counter is deleted before the dialog loads the round, so the dialog meets a stop
        // whose counter is already gone.
        RoundEntrySite r([](Site &site) { CounterReadings(site.db()).ZaehlerdatenLoeschen(20); });
        TZhdDatDlg &dialog = *r.dialog;
        QCOMPARE(dialog.Sg->text(1, TZhdDatDlg::ColNeuWert), QStringLiteral("übersprungen"));
        QVERIFY(!(dialog.Sg->model()->flags(dialog.Sg->model()->index(1, TZhdDatDlg::ColNeuWert)) & Qt::ItemIsEditable));
        QList<RundgangEintrag> eintraege = dialog.eintraege();
        // The skipped stop gets a value too, so that the save itself has to pass it over and not
        // just the locked cell.
        for (RundgangEintrag &e : eintraege) {
            e.neuWert = 2000;
            e.neuDatum = D.addDays(7);
        }
        const RoundEntry::Ergebnis ergebnis = RoundEntry(r.site.db()).speichern(eintraege);
        // Two of three stops are saved and the result still counts as complete, since a stop
        // without counter is not expected to have a value.
        QCOMPARE(ergebnis.gesichert, 2);
        QVERIFY(ergebnis.vollstaendig());
        QVERIFY(current(r.site, 20).isEmpty());
        QCOMPARE(r.site.db().value("select count(*) from RidDaten where Rid_AgrId = 20").toInt(), 1);
    }

    // A value out of range is refused as the cell's entry, with its range: the stop keeps
    // no new value and the save stores nothing for it.
    void outOfRangeRefusedAtTheCell_data()
    {
        QTest::addColumn<QString>("typed");
        // The same number as `typed`, needed to build the expected message.
        QTest::addColumn<double>("wert");
        QTest::newRow("3e9") << "3000000000" << 3e9;
        QTest::newRow("1e300") << "1e300" << 1e300;
        QTest::newRow("below 0") << "-5" << -5.0;
    }
    void outOfRangeRefusedAtTheCell()
    {
        QFETCH(QString, typed);
        QFETCH(double, wert);
        RoundEntrySite r;
        TZhdDatDlg &dialog = *r.dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QList<QVariantList> vorher = current(r.site, 12);
        QVERIFY(typeIntoCell(*dialog.Sg, 0, TZhdDatDlg::ColNeuWert, typed));
        QCOMPARE(r.messages.texts(),
                 QStringList{ValueRanges::zaehlerstand(QStringLiteral("Absolut (neu)")).refusal(wert)});
        QCOMPARE(dialog.Sg->text(0, TZhdDatDlg::ColNeuWert), QString());
        // Saving after the refusal shows that the rejected number was not kept anywhere behind the
        // empty cell.
        dialog.BtnSichern->click();
        QCOMPARE(current(r.site, 12), vorher);
    }

    // Keyboard only: a value with a decimal comma, Enter to the next stop, the third left empty.
    void keyboardEntry()
    {
        RoundEntrySite r;
        Site &site = r.site;
        MessageRecorder &messages = r.messages;
        TZhdDatDlg &dialog = *r.dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Sg->edit(dialog.Sg->currentIndex());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234,5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The step to the next row may need the event loop, so the test waits for it. The next
        // keys are sent without calling edit() again, so the editor must already be open there.
        QTRY_COMPARE(dialog.Sg->currentIndex().row(), 1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("60"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(dialog.Sg->currentIndex().row(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // 1234.5 - 1000 = 234.5, shown with two decimals and two trailing blanks as part of the
        // cell's text.
        QCOMPARE(dialog.Sg->text(0, TZhdDatDlg::ColDelta), QStringLiteral("234,50  "));
        dialog.BtnSichern->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("(Meldung W-71)   <2 von 3> Einträgen wurden gesichert")});
        QCOMPARE(current(site, 12), (QList<QVariantList>{{1234.5, 234.5, int(ZwnHandeinlesung)}}));
        QCOMPARE(current(site, 20), (QList<QVariantList>{{60.0, 10.0, int(ZwnHandeinlesung)}}));
        QVERIFY(current(site, 30).isEmpty());
        // One row in ZwaDaten for each of the two saved stops, none for the one left empty.
        QCOMPARE(site.db().value("select count(*) from ZwaDaten").toInt(), 2);
    }

    void roundSavedAsAWhole()
    {
        Site site;
        insertRound(site);
        // The database refuses the second stop's reading.
        site.db().exec("create trigger ZWN_REFUSE for ZwnDaten before insert position 0 as "
                       "begin if (new.Zwn_AgrId = 20) then new.Zwn_Id = null; end");
        // The stops are saved in order, so item 12 comes before the refused item 20. Its old
        // reading and the empty ZwaDaten afterwards show that the failure undoes the whole round.
        QList<RundgangEintrag> eintraege = RoundEntry(site.db()).laden(1);
        for (int i : {0, 1}) {
            eintraege[i].neuWert = 2000;
            eintraege[i].neuDatum = D.addDays(7);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, RoundEntry(site.db()).speichern(eintraege));
        QCOMPARE(current(site, 12), (QList<QVariantList>{{1000.0, 100.0, 0}}));
        QCOMPARE(site.db().value("select count(*) from ZwaDaten").toInt(), 0);
    }

    void allStopsRead()
    {
        RoundEntry::Ergebnis e{3, 3};
        QCOMPARE(e.meldung(), MessWatText(70, "3"));
    }

    // The trees of counters and of rounds show each node's image: the root, a branch without
    // counter, an item with a counter; the root of the rounds and each round.
    void treesShowTheirImages()
    {
        Site site;
        insertRound(site);
        TFmBldDlg fm(site.db());
        // The windows take their images through this global pointer, so it must be set before they
        // open. The guard clears it before fm is destroyed, and the windows, created later, are
        // gone by then.
        FmBldDlg = &fm;
        const auto restore = qScopeGuard([] { FmBldDlg = nullptr; });
        const auto bild = [](const QTreeWidgetItem *node) { return node->icon(0).pixmap(16).toImage(); };
        const auto soll = [&fm](int index) { return fm.IlAtpTree.image(index).toImage(); };
        auto zaehler = openModuleWindow<TZwlDatDlg>(10);
        QTreeWidgetItem *root = zaehler->TV1->topLevelItem(0);
        QCOMPARE(bild(root), soll(TFmBldDlg::RootImage));
        const QList<int> zaehlerIds = zaehler->zaehlerIds();
        int mitZaehler = 0;
        // Starting at the first child leaves out the root but goes on through the rest of the
        // tree, not just through that child's subtree.
        for (QTreeWidgetItemIterator it(root->child(0)); *it; ++it) {
            const bool zaehlt = zaehlerIds.contains((*it)->data(0, Qt::UserRole).toInt());
            mitZaehler += zaehlt ? 1 : 0;
            QCOMPARE(bild(*it), soll(zaehlt ? TFmBldDlg::CounterImage : TFmBldDlg::BranchImage));
        }
        // Makes sure the loop met at least one counter; with branches alone the image of a counter
        // would go untested.
        QVERIFY(mitZaehler > 0);
        auto runden = openModuleWindow<TRndDatDlg>(9);
        QCOMPARE(bild(runden->TV1->topLevelItem(0)), soll(TFmBldDlg::RootImage));
        QCOMPARE(bild(runden->TV1->topLevelItem(0)->child(0)), soll(TFmBldDlg::CounterImage));
    }

    void roundWindowSavesChosenStops()
    {
        Site site;
        insertRound(site);
        MessageRecorder messages;
        auto window = openModuleWindow<TRndDatDlg>(9);
        window->TV1->setCurrentItem(window->TV1->topLevelItem(0)->child(0));
        QCOMPARE(window->Sg1->rowCount(), 3);
        // Item 30 is dropped, and the order in which the stops are chosen does not count: 12 stays
        // in front of 20 as in the saved round.
        window->stopsWaehlen({20, 12});
        window->DBEdit1->setText(QStringLiteral("Tour Nord"));
        QVERIFY(window->Speichern());
        QCOMPARE(site.db().value("select list(Rid_AgrId, ',') from (select Rid_AgrId from RidDaten order by Rid_Pos)").toString(),
                 QStringLiteral("12,20"));
        QCOMPARE(window->TV1->currentItem()->text(0), QStringLiteral("Tour Nord"));
    }

    // Without the edit right the window offers no command that changes a round: the tool bar,
    // the menus and the stops' context menu.
    void readOnlyWindowOffersNoChange()
    {
        Site site;
        insertRound(site);
        // Taken away before the window opens, under the same number 9 that opens it. The guard
        // gives the right back even if a check ends the test early, as MenTab is global.
        MenTab[9].MenRw = false;
        const auto restore = qScopeGuard([] { MenTab[9].MenRw = true; });
        auto window = openModuleWindow<TRndDatDlg>(9);
        window->TV1->setCurrentItem(window->TV1->topLevelItem(0)->child(0));
        // Collects the names instead of just counting, so a failure says which command is still
        // enabled.
        QStringList offered;
        for (const QAction *action : window->findChildren<QAction *>())
            for (const QString &changing : {"Neuer Rundgang", "Sichern", "Daten sichern", "Rundgangdaten löschen",
                                            "Rundgang löschen", "Zähler Handablesung auswählen (Checkboxliste)"})
                if ((action->text() == changing || action->toolTip() == changing) && action->isEnabled())
                    offered << changing;
        // Tool buttons are checked as well as actions, since a button can be enabled on its own.
        for (const QToolButton *button : window->findChildren<QToolButton *>())
            if (button->isEnabled() && (button->toolTip() == "Neuer Rundgang" || button->toolTip() == "Daten sichern"
                                        || button->toolTip() == "Rundgangdaten löschen"))
                offered << button->toolTip();
        QCOMPARE(offered, QStringList{});
    }

    void refusedSaveKeepsTheRound_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("leaving");
        // The database refuses the save the user agreed to with "Ja".
        QTest::newRow("click on another round") << QStringLiteral("14") << QStringLiteral("click");
        QTest::newRow("key in the tree") << QStringLiteral("14") << QStringLiteral("key");
        QTest::newRow("new round") << QStringLiteral("14") << QStringLiteral("new");
        // The interval refuses what was typed, at the field or at the save.
        QTest::newRow("no number, click on another round") << QStringLiteral("abc") << QStringLiteral("click");
    }

    // A round whose save is refused, however the user leaves it for another record, stays
    // chosen with what he typed, and nothing of it is written.
    void refusedSaveKeepsTheRound()
    {
        QFETCH(QString, interval);
        QFETCH(QString, leaving);
        Site site;
        insertRound(site);
        site.db().exec("insert into RndDaten (Rnd_Id, Rnd_Bezeichnung, Rnd_Intervall) values (2, 'Dachtour', 30)");
        // Refuses only an update to the name typed below, by clearing the row's id. Inserts and
        // other names pass, so a failure comes from this one save.
        site.db().exec("create trigger RND_REFUSE for RndDaten before update position 0 as "
                       "begin if (new.Rnd_Bezeichnung = 'Rundgang Dach') then new.Rnd_Id = null; end");
        MessageRecorder messages;
        messages.answerWith(MsgButton::Yes);
        auto window = openModuleWindow<TRndDatDlg>(9);
        QApplication::setActiveWindow(window.get());
        QTreeWidgetItem *first = window->TV1->findItems(QStringLiteral("Kältetour"), Qt::MatchRecursive).value(0);
        QTreeWidgetItem *second = window->TV1->findItems(QStringLiteral("Dachtour"), Qt::MatchRecursive).value(0);
        QVERIFY(first && second);
        // The click goes to the window at the place of the line, mapped from the tree's viewport,
        // and Qt delivers it to the widget there.
        const auto clickOn = [&](QTreeWidgetItem *node) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              window->TV1->viewport()->mapTo(window.get(), window->TV1->visualItemRect(node).center()));
        };
        clickOn(first);
        QCOMPARE(window->TV1->currentItem(), first);
        QTest::mouseDClick(window->DBEdit1, Qt::LeftButton);
        window->DBEdit1->selectAll();
        QTest::keyClicks(window->DBEdit1, QStringLiteral("Rundgang Dach"));
        // Moving on to the second field ends the entry in the first, as the Tab key would.
        window->DBEdit2->setFocus(Qt::TabFocusReason);
        window->DBEdit2->selectAll();
        QTest::keyClicks(window->DBEdit2, interval);
        if (leaving == QLatin1String("key")) {
            // A click on the round already chosen only brings the focus into the tree; the key Up
            // then is what leaves the record.
            clickOn(first);
            QVERIFY(window->TV1->hasFocus());
            QTest::keyClick(window->TV1, Qt::Key_Up);
        } else if (leaving == QLatin1String("new")) {
            QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("BtnNeu")), Qt::LeftButton);
        } else {
            clickOn(second);
        }
        // Lets pending events run, so that a selection put back with a delay is in place before it
        // is checked.
        QCoreApplication::processEvents();
        QVERIFY2(!messages.texts().isEmpty(), "the refusal was not shown");
        QCOMPARE(window->TV1->currentItem(), first);
        QCOMPARE(window->DBEdit1->text(), QStringLiteral("Rundgang Dach"));
        // The typed text must survive as it stands, even "abc", which is no number.
        QCOMPARE(window->DBEdit2->text(), interval);
        QCOMPARE(site.db().value("select list(Rnd_Bezeichnung, ',') from (select Rnd_Bezeichnung from RndDaten order by Rnd_Id)")
                     .toString(),
                 QStringLiteral("Kältetour,Dachtour"));
        // "Nein" to the question drops the input, and the user goes on.
        messages.answerWith(MsgButton::No);
        // Replaces a possible "abc" by a valid number, so that the field has nothing to refuse and
        // only the question about saving, now answered with "Nein", stands between the user and
        // the other round.
        window->DBEdit2->setText(QStringLiteral("14"));
        window->TV1->setFocus();
        clickOn(second);
        QCOMPARE(window->TV1->currentItem(), second);
        QCOMPARE(window->DBEdit1->text(), QStringLiteral("Dachtour"));
    }
};

// The Q_OBJECT classes named here are defined in this source file, so the code moc generates for
// them has to be included below; without it they would not link.
VEXA_TEST_MAIN(TestCounterRules, TestCounterWindow, TestReadingRounds)

#include "tst_counterwindow.moc"
