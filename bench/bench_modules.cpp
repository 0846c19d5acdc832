// Opens every module window the navigation offers, on a generated site, as a click in the
// navigation bar does, and prints for each the median of three openings and the number of
// statements its first view runs, and at the end the program's peak memory. Goal: every
// window within 300 ms; a window over it is marked. A window that leaves a long read to the
// background is shown before the read ends: the time until it is filled is printed beside.
// With a module number it prints that module's first and second opening in the fresh
// program instead, what a user waits for the first time, before any window has warmed the
// program's caches, and the time of each statement its second opening ran.
//
//   bench_modules DATABASE [MODULE]   (vexa-db create DATABASE --scale 1; the windows only read)

#include "BenchProgram.h"
#include "BenchSite.h"
#include "BackgroundRead.h"
#include "BenchStatements.h"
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

#include <QApplication>
#include <QElapsedTimer>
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
    // Until the window is shown, and until the reads it left to the background have filled it (ms).
    double shown = 0;
    double filled = 0;
};

// Clicks the module's item and times its window.
Opening openModule(QToolButton *item, bool modal)
{
    bench::ModalCloser closer;
    closer.clock.start();
    item->click();
    if (modal)
        return {closer.shownAfterNs / 1e6, closer.shownAfterNs / 1e6};
    QApplication::processEvents();
    Opening opening;
    opening.shown = closer.clock.nsecsElapsed() / 1e6;
    // Sleeps until a result arrives: with a time limit processEvents never waits, and the
    // loop would take a processor from the reads it waits for.
    while (BackgroundReads::pending() > 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    opening.filled = closer.clock.nsecsElapsed() / 1e6;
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
            std::printf("module %d, %s opening: %.1f ms%s, filled after %.1f ms\n", modul, which, open.shown,
                        open.shown > 300 ? "  > 300 ms" : "", open.filled);
        }
        for (const bench::Statement &s : statements)
            std::printf("  %8.1f ms  %s\n", bench::bareSql(DM1->db(), {s}), qPrintable(s.sql.simplified().left(110)));
        return 0;
    }

    std::printf("%-8s %-14s %12s %10s %10s\n", "module", "window", "open ms", "filled ms", "statements");
    int slow = 0;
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
        QList<double> fillings;
        for (int run = 0; run < 3; ++run) {
            const Opening opening = openModule(item, modal);
            openings << opening.shown;
            fillings << opening.filled;
            closeAll();
        }
        const double open = bench::medianOf(openings);
        ++windows;
        slow += open > 300 ? 1 : 0;
        std::printf("%-8d %-14s %12.1f %10.1f %10lld%s\n", modul, qPrintable(name), open, bench::medianOf(fillings),
                    qlonglong(statements.size()), open > 300 ? "  > 300 ms" : "");
        std::fflush(stdout);
    }
    std::printf("\n%d of %d windows open in over 300 ms\n", slow, windows);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak memory after every window: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
