#pragma once

#include "BackgroundRead.h"
#include "VarGlobal.h"

#include <QTest>

#include <memory>

// Waits until every read a window left to the background has reached it; false after half
// a minute.
[[nodiscard]] inline bool backgroundReadsEnded()
{
    return QTest::qWaitFor([] { return BackgroundReads::pending() == 0; }, 30000);
}

// Opens a module window as the dispatcher does: the current module set first, then the
// window shown at a working size and activated. Returns before any event ran, so that what
// the window reads in the background has not yet reached it.
template <typename Window>
std::unique_ptr<Window> openModuleWindowWhileReading(int modul)
{
    AktModul = modul;
    auto window = std::make_unique<Window>();
    window->resize(1200, 800);
    window->show();
    window->FormActivate();
    return window;
}

// Opens a module window as the dispatcher does, filled by what it reads in the background.
template <typename Window>
std::unique_ptr<Window> openModuleWindow(int modul)
{
    auto window = openModuleWindowWhileReading<Window>(modul);
    if (!backgroundReadsEnded())
        qWarning("a background read of module %d did not end", modul);
    return window;
}
