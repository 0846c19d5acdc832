// Opens every module window the navigation offers, on a generated site, as a click in the
// navigation bar does, and prints for each the median of three openings: until the window
// is shown, until its first rows are visible whole (every cell of the first row of each list
// that is filled in the end already filled with the same text, every chart that draws in the
// end drawing) and until the reads it left to the background have filled it; then the number
// of statements its first view runs, and at the end the program's peak memory. Goal: the
// first rows of every window within 300 ms; a window over it is marked, and so is one not
// even shown by then. With a module number it prints that module's first and second opening
// in the fresh program instead, what a user waits for the first time, before any window has
// warmed the program's caches, and the time of each statement its second opening ran; with
// "first" after the number, the first opening alone, with the longest stall of the event
// loop while it filled, and the longest stall of an opening whose list the user sorts by a
// header click while its rest is read. With two databases or more it times that first
// opening for every module window, each in a program of its own started for it, on every
// site in turns, in RUNS rounds over all windows, each round starting with the next site,
// and prints the medians side by side with their ratio to the first site's, and the longest
// stalls: the first rows must not grow with the site (goal: within 1.2 times), and no window
// may stop answering for over 200 ms. Pinned to one core (taskset), the programs it starts
// stay on it.
//
//   bench_modules DATABASE [MODULE [first]]   (vexa-db create DATABASE --scale 1; the windows only read)
//   bench_modules SITE1 SITE2 [SITE...] [RUNS [MODULE,MODULE,...]]   (three rounds unless given)

#include "BenchProgram.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "BenchWindow.h"
#include "DBVexaProf.h"
#include "ListGrid.h"
#include "Db.h"
#include "MainVexaProf.h"
#include "ModuleRegistry.h"
#include "ModuleRights.h"
#include "ModuleWindow.h"
#include "Modules.h"
#include "NavigationBar.h"
#include "NavigationItems.h"
#include "VarGlobal.h"
#include "VexaProf.h"

#include <QAbstractBarSeries>
#include <QAbstractItemView>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QXYSeries>
#include <QToolBox>
#include <QToolButton>

#include <cstdio>

#include <sys/resource.h>

namespace {

QToolButton *navigationItemOf(int modul)
{
    const QList<NavGroup> &groups = navigationGroups();
    for (int g = 0; g < groups.size(); ++g)
        for (const NavItem &item : groups[g].items)
            if (item.module == modul) {
                MainForm->navigation()->groups()->setCurrentIndex(g);
                return MainForm->navigation()->item(item.name);
            }
    return nullptr;
}

struct Opening
{
    // Until the window is shown, until its first rows are visible whole, and until the reads
    // it left to the background have filled it (ms).
    double shown = 0;
    double firstRows = 0;
    double filled = 0;
    // The longest time the event loop did not turn from the click on the item until the
    // window was filled (ms).
    double longestStall = 0;
};

// A chart keeps its series while it waits for values: it shows something once one of them
// has a bar or a point.
bool drawsSomething(const QChart &chart)
{
    for (const QAbstractSeries *series : chart.series()) {
        if (const auto *bars = qobject_cast<const QAbstractBarSeries *>(series)) {
            for (const QBarSet *set : bars->barSets())
                if (set->count() > 0)
                    return true;
        } else if (const auto *points = qobject_cast<const QXYSeries *>(series)) {
            if (points->count() > 0)
                return true;
        } else {
            return true;
        }
    }
    return false;
}

// What the first row of every list the window shows reads, cell by cell, and which of its
// charts draw something.
struct FirstRows
{
    QHash<const QAbstractItemView *, QStringList> lists;
    QSet<const QChartView *> drawing;
};

FirstRows firstRowsOf(const QWidget *window)
{
    FirstRows rows;
    for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->isVisibleTo(window) || !view->model())
            continue;
        QStringList cells;
        const QAbstractItemModel &model = *view->model();
        if (model.rowCount() > 0)
            for (int c = 0; c < model.columnCount(); ++c) {
                const QModelIndex cell = model.index(0, c);
                const QString text = cell.data(Qt::DisplayRole).toString();
                cells << (text.isEmpty() && !cell.data(Qt::DecorationRole).isNull() ? QStringLiteral("(image)") : text);
            }
        rows.lists.insert(view, cells);
    }
    for (const QChartView *chart : window->findChildren<QChartView *>())
        if (chart->isVisibleTo(window) && drawsSomething(*chart->chart()))
            rows.drawing.insert(chart);
    return rows;
}

// Whether `now` shows the first rows whole as `filled` has them: every cell filled in the
// end already filled with the same text, in every list, and every chart that draws in the end
// drawing. A row whose names stand while its amounts are still read is not shown yet.
bool showsWhole(const FirstRows &now, const FirstRows &filled)
{
    for (auto list = filled.lists.begin(); list != filled.lists.end(); ++list) {
        const QStringList shown = now.lists.value(list.key());
        for (qsizetype c = 0; c < list->size(); ++c)
            if (!list->at(c).isEmpty() && shown.value(c) != list->at(c))
                return false;
    }
    for (const QChartView *chart : filled.drawing)
        if (!now.drawing.contains(chart))
            return false;
    return true;
}

// The longest time the event loop did not turn while it is watched: a window that stops
// answering holds every timer.
class StallWatch : public QObject
{
public:
    StallWatch()
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { turned(); });
        m_timer.start(2);
    }
    double longestMs()
    {
        turned();
        return m_longestNs / 1e6;
    }

private:
    void turned()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_lastNs);
        m_lastNs = now;
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

// A user's click on the header of the first list of the window that sorts, as soon as it
// shows rows: a sort that needs the rows still being read.
bool clickSortHeader(QWidget *window)
{
    for (QTableView *view : window->findChildren<QTableView *>()) {
        if (!view->isVisible() || !view->horizontalHeader()->isVisible() || !view->model()
            || view->model()->rowCount() == 0)
            continue;
        const auto *grid = qobject_cast<ListGrid *>(view);
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c) || view->columnWidth(c) == 0
                || (grid && grid->column(c).sort == SortStyle::None))
                continue;
            QHeaderView *header = view->horizontalHeader();
            const QPointF at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() - 4);
            const QPointF global = header->viewport()->mapToGlobal(at);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, at, global, Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
                QApplication::sendEvent(header->viewport(), &click);
            }
            return true;
        }
    }
    return false;
}

// Clicks the module's item and times its window; with `clickDuringFill`, clicks the header of
// its first list as soon as it shows rows. The waits sleep in the event loop, as
// bench::waitForBackgroundReads does.
Opening openModule(QToolButton *item, bool modal, bool clickDuringFill = false)
{
    bench::ModalCloser closer;
    StallWatch stalls;
    closer.clock.start();
    item->click();
    if (modal)
        return {closer.shownAfterNs / 1e6, closer.shownAfterNs / 1e6, closer.shownAfterNs / 1e6, stalls.longestMs()};
    QApplication::processEvents();
    Opening opening;
    opening.shown = closer.clock.nsecsElapsed() / 1e6;
    QWidget *window = MainForm->activeModuleWindow();
    if (!window)
        return {opening.shown, opening.shown, opening.shown, stalls.longestMs()};
    // The first rows as the window showed them at each turn; which of them were whole is
    // known once it is filled.
    QList<QPair<double, FirstRows>> seen{{opening.shown, firstRowsOf(window)}};
    bool clicked = !clickDuringFill;
    while (BackgroundReads::pending() > 0) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        seen.append({closer.clock.nsecsElapsed() / 1e6, firstRowsOf(window)});
        if (!clicked)
            clicked = clickSortHeader(window);
    }
    opening.filled = closer.clock.nsecsElapsed() / 1e6;
    opening.longestStall = stalls.longestMs();
    const FirstRows filled = firstRowsOf(window);
    opening.firstRows = opening.filled;
    for (const auto &[at, rows] : seen)
        if (showsWhole(rows, filled)) {
            opening.firstRows = at;
            break;
        }
    return opening;
}

void closeAll()
{
    MainForm->navigation()->item("G1_1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

QString windowNameOf(bool modal)
{
    if (modal)
        return QStringLiteral("(Dialog)");
    return MainForm->activeModuleWindow() ? MainForm->activeModuleWindow()->objectName() : QStringLiteral("-");
}

// The modules a navigation item opens, in the registry's order.
QList<int> navigableModules()
{
    QList<int> modules;
    for (int modul : ModuleRegistry::instance().modules())
        for (const NavGroup &group : navigationGroups())
            for (const NavItem &item : group.items)
                if (item.module == modul && !modules.contains(modul))
                    modules << modul;
    return modules;
}

// A module's first opening, read from the report of a program started for it alone.
struct FirstOpening
{
    QString window;
    double shown = -1;
    double firstRows = -1;
    // The longest stall of the event loop while the window filled, and while it filled after
    // a header click at its first rows.
    double stall = -1;
    double clickStall = -1;
};

// The embedded engine holds a site's file for one program at a time: a program that starts
// while another one (a benchmark beside this one) has it open cannot connect, and is
// started again after a pause.
FirstOpening firstOpeningInFreshProgram(const QString &database, int modul)
{
    static const QRegularExpression line(
        R"(module \d+ \((.*)\), first opening: shown ([0-9.]+) ms, first rows ([0-9.]+) ms.*longest stall ([0-9.]+) ms)"
        R"(.*\n.*header click during the fill: longest stall ([0-9.]+) ms)");
    constexpr int Attempts = 20;
    QString errors;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {database, QString::number(modul), "first"});
        program.waitForFinished(-1);
        const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(program.readAllStandardOutput()));
        if (program.exitCode() == 0 && match.hasMatch())
            return {match.captured(1), match.captured(2).toDouble(), match.captured(3).toDouble(),
                    match.captured(4).toDouble(), match.captured(5).toDouble()};
        errors = QString::fromLocal8Bit(program.readAllStandardError());
        QThread::msleep(500);
    }
    std::fprintf(stderr, "module %d on %s: no figure after %d attempts\n%s\n", modul, qPrintable(database), Attempts,
                 qPrintable(errors));
    return {};
}

QString figure(double ms)
{
    return ms < 0 ? QStringLiteral("-") : QString::number(ms, 'f', 1);
}

// Every module window's first opening on every site, in turns, each in a fresh program. A
// round opens every window once on each site: a spell in which the machine runs slower
// then falls on a run of many windows rather than on every run of one.
int compareSites(const QStringList &sites, int runs, const QList<int> &chosen)
{
    std::printf("first opening of every module window, each in a fresh program; median of %d rounds in turns\n",
                runs);
    for (qsizetype site = 0; site < sites.size(); ++site)
        std::printf("site %lld: %s\n", static_cast<long long>(site + 1), qPrintable(sites[site]));
    std::printf("\n");
    const QList<int> modules = chosen.isEmpty() ? navigableModules() : chosen;
    struct Figures
    {
        QString window;
        QList<QList<double>> rows;
        QList<double> stall;
        QList<double> clickStall;
    };
    QList<Figures> figures(modules.size());
    for (Figures &f : figures) {
        f.rows.resize(sites.size());
        f.stall.fill(-1, sites.size());
        f.clickStall.fill(-1, sites.size());
    }
    const auto n = int(sites.size());
    for (int run = 0; run < runs; ++run) {
        // The table comes only after the last round: a sitting runs for many minutes.
        std::fprintf(stderr, "round %d of %d\n", run + 1, runs);
        for (qsizetype m = 0; m < modules.size(); ++m)
            // Each round starts with the next site, so that a load that rises or falls during
            // the sitting weighs on every site alike.
            for (int turn = 0; turn < n; ++turn) {
                const int site = (run + turn) % n;
                const FirstOpening opening = firstOpeningInFreshProgram(sites[site], modules[m]);
                if (opening.firstRows >= 0) {
                    Figures &f = figures[m];
                    f.window = opening.window;
                    f.rows[site] << opening.firstRows;
                    f.stall[site] = std::max(f.stall[site], opening.stall);
                    f.clickStall[site] = std::max(f.clickStall[site], opening.clickStall);
                }
            }
    }
    std::printf("first rows (ms), median; ratio to site 1\n%-7s %-14s", "module", "window");
    for (int site = 0; site < n; ++site)
        std::printf(" %8s", qPrintable(QString("%1: rows").arg(site + 1)));
    for (int site = 1; site < n; ++site)
        std::printf(" %8s", qPrintable(QString("%1 / 1").arg(site + 1)));
    std::printf("\n");
    const auto median = [](const QList<double> &times) { return times.isEmpty() ? -1 : bench::medianOf(times); };
    int slow = 0;
    int growing = 0;
    for (qsizetype m = 0; m < modules.size(); ++m) {
        const Figures &f = figures[m];
        std::printf("%-7d %-14s", modules[m], qPrintable(f.window.left(14)));
        bool overTime = false;
        bool grows = false;
        for (int site = 0; site < n; ++site) {
            overTime = overTime || median(f.rows[site]) > 300;
            std::printf(" %8s", qPrintable(figure(median(f.rows[site]))));
        }
        const double rows1 = median(f.rows[0]);
        for (int site = 1; site < n; ++site) {
            const double rows = median(f.rows[site]);
            const double ratio = rows1 > 0 && rows >= 0 ? rows / rows1 : -1;
            grows = grows || ratio > 1.2;
            std::printf(" %8s", ratio < 0 ? "-" : qPrintable(QString::number(ratio, 'f', 2)));
        }
        slow += overTime ? 1 : 0;
        growing += grows ? 1 : 0;
        std::printf("%s%s\n", overTime ? "  > 300 ms" : "", grows ? "  > 1.2 x" : "");
    }
    std::printf("\n%d of %lld windows show their first rows in over 300 ms on a site, %d grow over 1.2 x\n", slow,
                static_cast<long long>(modules.size()), growing);

    std::printf("\nlongest stall of the event loop while the window fills / with a header click during the fill "
                "(ms), the longest of all rounds\n%-7s %-14s",
                "module", "window");
    for (int site = 0; site < n; ++site)
        std::printf(" %15s", qPrintable(QString("site %1").arg(site + 1)));
    std::printf("\n");
    int stalling = 0;
    for (qsizetype m = 0; m < modules.size(); ++m) {
        const Figures &f = figures[m];
        std::printf("%-7d %-14s", modules[m], qPrintable(f.window.left(14)));
        bool over = false;
        for (int site = 0; site < n; ++site) {
            over = over || f.stall[site] > 200 || f.clickStall[site] > 200;
            std::printf(" %15s",
                        qPrintable(QString("%1 / %2").arg(figure(f.stall[site]), figure(f.clickStall[site]))));
        }
        stalling += over ? 1 : 0;
        std::printf("%s\n", over ? "  > 200 ms" : "");
    }
    std::printf("\n%d of %lld windows stop answering for over 200 ms on a site\n", stalling,
                static_cast<long long>(modules.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: bench_modules DATENBANK [MODUL [first]]\n"
                             "       bench_modules DATENBANK1 DATENBANK2 [DATENBANK...] [LAEUFE [MODUL,MODUL,...]]\n");
        return 2;
    }
    registerModules();
    if (argc > 2 && QFileInfo::exists(QString::fromLocal8Bit(argv[2]))) {
        QStringList sites;
        int arg = 1;
        for (; arg < argc && QFileInfo::exists(QString::fromLocal8Bit(argv[arg])); ++arg)
            sites << QString::fromLocal8Bit(argv[arg]);
        const int runs = arg < argc ? std::max(1, QString::fromLocal8Bit(argv[arg]).toInt()) : 3;
        QList<int> chosen;
        if (arg + 1 < argc)
            for (const QString &modul : QString::fromLocal8Bit(argv[arg + 1]).split(',', Qt::SkipEmptyParts))
                chosen << modul.toInt();
        return compareSites(sites, runs, chosen);
    }

    QTemporaryDir site;
    if (!bench::enterSiteOf(site, QString::fromLocal8Bit(argv[1])))
        return 1;

    QElapsedTimer startTimer;
    startTimer.start();
    ProgramStart start({});
    if (!bench::startWithEveryModule(start))
        return start.exitCode();
    std::printf("program start (with 1 s for the start step): %.0f ms\n", startTimer.nsecsElapsed() / 1e6);
    std::printf("stock items (module 22): %lld\n\n", DM1->db().value("select count(*) from LagDaten").toLongLong());

    if (argc > 2) {
        const int modul = QString::fromLocal8Bit(argv[2]).toInt();
        QToolButton *item = navigationItemOf(modul);
        if (!item) {
            std::fprintf(stderr, "module %d has no navigation item\n", modul);
            return 1;
        }
        const bool modal = ModuleRegistry::instance().hasDialog(modul);
        const bool firstOnly = argc > 3 && QByteArrayView(argv[3]) == "first";
        QList<bench::Statement> statements;
        for (const char *which : {"first", "second"}) {
            Opening open;
            QString window;
            statements = bench::statementsOf(
                [&] {
                    open = openModule(item, modal);
                    window = windowNameOf(modal);
                },
                true);
            closeAll();
            std::printf("module %d (%s), %s opening: shown %.1f ms, first rows %.1f ms%s, filled after %.1f ms, "
                        "longest stall %.1f ms\n",
                        modul, qPrintable(window), which, open.shown, open.firstRows,
                        open.firstRows > 300 ? "  > 300 ms" : "", open.filled, open.longestStall);
            std::fflush(stdout);
            if (firstOnly) {
                // Once more, with the user sorting the list before its rest is there.
                const Opening clicked = openModule(item, modal, true);
                closeAll();
                std::printf("module %d, header click during the fill: longest stall %.1f ms\n", modul,
                            clicked.longestStall);
                return 0;
            }
        }
        for (const bench::Statement &s : statements) {
            const QString sql = s.sql.simplified().left(110);
            // A selectable procedure may write (an absence check, say): it cannot run again
            // in a read-only transaction, and the benchmark does not change the site.
            try {
                std::printf("  %8.1f ms  %s\n", bench::bareSql(DM1->db(), {s}), qPrintable(sql));
            } catch (const DbError &e) {
                std::printf("  %11s  %s (%s)\n", "-", qPrintable(sql), qPrintable(e.message()));
            }
        }
        return 0;
    }

    std::printf("%-8s %-14s %10s %14s %10s %10s\n", "module", "window", "shown ms", "first rows ms", "filled ms",
                "statements");
    int slow = 0;
    int lateShown = 0;
    int windows = 0;
    for (int modul : ModuleRegistry::instance().modules()) {
        QToolButton *item = navigationItemOf(modul);
        if (!item) {
            std::printf("%-8d has no navigation item\n", modul);
            continue;
        }
        const bool modal = ModuleRegistry::instance().hasDialog(modul);
        // A first opening warms the caches and tells which statements the window runs.
        const QList<bench::Statement> statements = bench::statementsOf([&] { openModule(item, modal); }, true);
        const QString name = windowNameOf(modal);
        closeAll();

        QList<double> openings;
        QList<double> firstRows;
        QList<double> fillings;
        for (int run = 0; run < 3; ++run) {
            const Opening opening = openModule(item, modal);
            openings << opening.shown;
            firstRows << opening.firstRows;
            fillings << opening.filled;
            closeAll();
        }
        const double shown = bench::medianOf(openings);
        const double rows = bench::medianOf(firstRows);
        ++windows;
        slow += rows > 300 ? 1 : 0;
        lateShown += shown > 300 ? 1 : 0;
        std::printf("%-8d %-14s %10.1f %14.1f %10.1f %10lld%s%s\n", modul, qPrintable(name), shown, rows,
                    bench::medianOf(fillings), qlonglong(statements.size()), rows > 300 ? "  > 300 ms" : "",
                    shown > 300 ? ", shown after it" : "");
        std::fflush(stdout);
    }
    std::printf("\n%d of %d windows show their first rows in over 300 ms, %d are shown in over 300 ms\n", slow,
                windows, lateShown);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak memory after every window: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
