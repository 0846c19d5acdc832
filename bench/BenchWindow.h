#pragma once

#include "BackgroundRead.h"
#include "BenchSite.h"
#include "BenchTiming.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QEventLoop>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// Opening one module window as the navigation does: created for its module, shown, activated
// and drawn once.
namespace bench {

// A few milliseconds asleep in the event loop: processEvents() with a time spins, and would
// take a processor from the reads waited for.
inline void sleepInEventLoop()
{
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

// Until every read a window left to the background has reached it.
inline void waitForBackgroundReads()
{
    while (BackgroundReads::pending() > 0)
        sleepInEventLoop();
}

// The windows work for user 1 with every right, its profile files in `profiles`.
inline void actAsUserOne(const QTemporaryDir &profiles)
{
    PfadDB = profiles.path();
    AktPerNr = QStringLiteral("1");
    AktBenId = 1;
    grantAllModules();
}

// How far an opening is timed: until the window is filled, what it reads in the background
// included, or until it shows its first rows, for a benchmark that times the rest on its own.
enum class Opening { Filled, FirstRows };

// A window that left its lists to the background is open once they are filled: a time
// taken before would be that of an empty window.
template<typename Window>
void openModuleWindow(int modul, std::unique_ptr<Window> &window, Opening until = Opening::Filled)
{
    AktModul = modul;
    window = std::make_unique<Window>();
    window->resize(1400, 900);
    window->show();
    window->FormActivate();
    QApplication::processEvents();
    if (until == Opening::Filled) {
        waitForBackgroundReads();
        QApplication::processEvents();
    }
}

// The median time of `runs` openings after a first one that prepares the statements; the
// window of the last opening stays in `window`.
template<typename Window>
double medianOpening(int modul, std::unique_ptr<Window> &window, int runs = 3, Opening until = Opening::Filled)
{
    openModuleWindow(modul, window, until);
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        // Closing the previous window is not part of opening the next.
        window.reset();
        times << millis([&] { openModuleWindow(modul, window, until); });
    }
    return medianOf(times);
}

} // namespace bench
