#pragma once

#include <QHash>

#include <functional>

class QDialog;
class QWidget;
class ModuleWindow;

// Which window opens for a module number. Each area adds its windows as they are built;
// the navigation offers only modules that have one.
class ModuleRegistry
{
public:
    using WindowFactory = std::function<ModuleWindow *(QWidget *parent)>;
    using DialogFactory = std::function<QDialog *(QWidget *parent)>;

    static ModuleRegistry &instance();

    void addWindow(int module, WindowFactory factory) { m_windows.insert(module, std::move(factory)); }
    void addDialog(int module, DialogFactory factory) { m_dialogs.insert(module, std::move(factory)); }

    bool hasWindow(int module) const { return m_windows.contains(module); }
    bool hasDialog(int module) const { return m_dialogs.contains(module); }
    bool offers(int module) const { return hasWindow(module) || hasDialog(module); }
    // Every module number that opens a window or a dialog, in ascending order.
    QList<int> modules() const;

    ModuleWindow *createWindow(int module, QWidget *parent) const;
    QDialog *createDialog(int module, QWidget *parent) const;

private:
    QHash<int, WindowFactory> m_windows;
    QHash<int, DialogFactory> m_dialogs;
};
