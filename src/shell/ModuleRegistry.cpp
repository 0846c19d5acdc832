/*
 * Finds the factory stored for a module number and runs it with the given parent; a number without
 * one yields null.
 */
#include "ModuleRegistry.h"

#include <algorithm>

ModuleRegistry &ModuleRegistry::instance()
{
    static ModuleRegistry registry;
    return registry;
}

ModuleWindow *ModuleRegistry::createWindow(int module, QWidget *parent) const
{
    const auto it = m_windows.constFind(module);
    return it == m_windows.constEnd() ? nullptr : (*it)(parent);
}

QDialog *ModuleRegistry::createDialog(int module, QWidget *parent) const
{
    const auto it = m_dialogs.constFind(module);
    return it == m_dialogs.constEnd() ? nullptr : (*it)(parent);
}

QList<int> ModuleRegistry::modules() const
{
    // A number with both a window and a dialog occurs twice; sorting makes the two neighbours, as
    // std::unique requires.
    QList<int> all = m_windows.keys() + m_dialogs.keys();
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}
