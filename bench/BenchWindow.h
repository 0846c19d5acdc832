#pragma once

#include "BenchSite.h"
#include "BenchTiming.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QList>
#include <QTemporaryDir>

#include <memory>

// Opening one module window as the navigation does: created for its module, shown, activated
// and drawn once.
namespace bench {

// The windows work for user 1 with every right, its profile files in `profiles`.
inline void actAsUserOne(const QTemporaryDir &profiles)
{
    PfadDB = profiles.path();
    AktPerNr = QStringLiteral("1");
    AktBenId = 1;
    grantAllModules();
}

template<typename Window>
void openModuleWindow(int modul, std::unique_ptr<Window> &window)
{
    AktModul = modul;
    window = std::make_unique<Window>();
    window->resize(1400, 900);
    window->show();
    window->FormActivate();
    QApplication::processEvents();
}

// The median time of `runs` openings after a first one that prepares the statements; the
// window of the last opening stays in `window`.
template<typename Window>
double medianOpening(int modul, std::unique_ptr<Window> &window, int runs = 3)
{
    openModuleWindow(modul, window);
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        // Closing the previous window is not part of opening the next.
        window.reset();
        times << millis([&] { openModuleWindow(modul, window); });
    }
    return medianOf(times);
}

} // namespace bench
