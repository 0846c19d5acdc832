#pragma once

#include "VarGlobal.h"

#include <memory>

// Opens a module window as the dispatcher does: the current module set first, then the
// window shown at a working size and activated.
template <typename Window>
std::unique_ptr<Window> openModuleWindow(int modul)
{
    AktModul = modul;
    auto window = std::make_unique<Window>();
    window->resize(1200, 800);
    window->show();
    window->FormActivate();
    return window;
}
