// Opens every module window the navigation offers, on a generated site, as a click in the
// navigation bar does, and prints for each the median of three openings: until the window
// is shown, until its first rows are visible (every list and chart it shows holds
// something) and until the reads it left to the background have filled it; then the number
// of statements its first view runs, and at the end the program's peak memory. Goal: the
// first rows of every window within 300 ms; a window over it is marked, and so is one not
// even shown by then. With a module number it prints that module's first and second opening
// in the fresh program instead, what a user waits for the first time, before any window has
// warmed the program's caches, and the time of each statement its second opening ran.
//
//   bench_modules DATABASE [MODULE]   (vexa-db create DATABASE --scale 1; the windows only read)

#include "BenchProgram.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "BenchWindow.h"
#include "DBVexaProf.h"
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
    // Until the window is shown, until its first rows are visible, and until the reads it
    // left to the background have filled it (ms).
    double shown = 0;
    double firstRows = 0;
    double filled = 0;
};

bool holdsSomething(const QAbstractItemModel &model)
{
    if (model.rowCount() == 0)
        return false;
    for (int c = 0; c < model.columnCount(); ++c) {
        const QModelIndex cell = model.index(0, c);
        if (!cell.data(Qt::DisplayRole).toString().isEmpty() || !cell.data(Qt::DecorationRole).isNull())
            return true;
    }
    return false;
}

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

// Whether every list and chart the window shows holds something. A list that stays empty
// on the site counts its window as showing its rows once it is filled.
bool showsItsRows(const QWidget *window)
{
    for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        if (view->isVisibleTo(window) && view->model() && !holdsSomething(*view->model()))
            return false;
    for (const QChartView *chart : window->findChildren<QChartView *>())
        if (chart->isVisibleTo(window) && !drawsSomething(*chart->chart()))
            return false;
    return true;
}

// Clicks the module's item and times its window. The waits sleep in the event loop, as
// bench::waitForBackgroundReads does.
Opening openModule(QToolButton *item, bool modal)
{
    bench::ModalCloser closer;
    closer.clock.start();
    item->click();
    if (modal)
        return {closer.shownAfterNs / 1e6, closer.shownAfterNs / 1e6, closer.shownAfterNs / 1e6};
    QApplication::processEvents();
    Opening opening;
    opening.shown = closer.clock.nsecsElapsed() / 1e6;
    const QWidget *window = MainForm->activeModuleWindow();
    bool rows = !window || showsItsRows(window);
    if (rows)
        opening.firstRows = opening.shown;
    while (BackgroundReads::pending() > 0) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        if (!rows && showsItsRows(window)) {
            rows = true;
            opening.firstRows = closer.clock.nsecsElapsed() / 1e6;
        }
    }
    opening.filled = closer.clock.nsecsElapsed() / 1e6;
    if (!rows)
        opening.firstRows = opening.filled;
    return opening;
}

void closeAll()
{
    MainForm->navigation()->item("G1_1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: bench_modules DATENBANK [MODUL]\n");
        return 2;
    }
    registerModules();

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
        QList<bench::Statement> statements;
        for (const char *which : {"first", "second"}) {
            Opening open;
            statements = bench::statementsOf([&] { open = openModule(item, modal); }, true);
            closeAll();
            std::printf("module %d, %s opening: shown %.1f ms, first rows %.1f ms%s, filled after %.1f ms\n", modul,
                        which, open.shown, open.firstRows, open.firstRows > 300 ? "  > 300 ms" : "", open.filled);
        }
        for (const bench::Statement &s : statements)
            std::printf("  %8.1f ms  %s\n", bench::bareSql(DM1->db(), {s}), qPrintable(s.sql.simplified().left(110)));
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
        const QString name = modal ? QStringLiteral("(Dialog)") : MainForm->activeModuleWindow()
                                                                      ? MainForm->activeModuleWindow()->objectName()
                                                                      : QStringLiteral("-");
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
