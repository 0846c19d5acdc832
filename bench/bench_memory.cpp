// The program's peak memory on a large site: started as the user starts it, then the three
// windows users keep open all day (the equipment tree, the work-order overview, the article
// register) opened from the navigation bar, each held open while the next opens. Prints the
// peak resident memory after the start and after each window.
//
//   bench_memory DATABASE      (vexa-db create DATABASE --scale 1; the windows only read)

#include "BenchProgram.h"
#include "BenchSite.h"
#include "BenchWindow.h"
#include "MainVexaProf.h"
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

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: bench_memory DATENBANK\n");
        return 2;
    }
    registerModules();
    QTemporaryDir site;
    if (!bench::enterSiteOf(site, QString::fromLocal8Bit(argv[1])))
        return 1;
    ProgramStart start({});
    if (!bench::startWithEveryModule(start))
        return start.exitCode();
    std::printf("%-48s %8.1f MB\n", "peak memory after the start", peakMegabytes());

    const QList<QPair<const char *, const char *>> windows{
        {"G1_4", "the equipment tree"}, {"G1_11", "the work-order overview"}, {"G1_6", "the article register"}};
    for (const auto &[item, what] : windows) {
        MainForm->navigation()->groups()->setCurrentIndex(0);
        MainForm->navigation()->item(item)->click();
        // The window's memory once it is filled, what it reads in the background included.
        bench::letEventsRun(500);
        bench::waitForBackgroundReads();
        const ModuleWindow *shown = MainForm->activeModuleWindow();
        std::printf("%-48s %8.1f MB   (%s)\n", qPrintable(QStringLiteral("peak memory with %1 open").arg(what)),
                    peakMegabytes(), shown ? qPrintable(shown->objectName()) : "no window");
    }
    return 0;
}
