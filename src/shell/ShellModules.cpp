/*
 * Gives the module registry the factories that build two administrator windows on demand, and
 * opens help on a chosen topic by triggering the main window's own help menu entry.
 */
#include "ShellModules.h"

#include "DBVexaProf.h"
#include "DmMabDb.h"
#include "MainVexaProf.h"
#include "ModuleRegistry.h"
#include "SegDatDialog.h"
#include "VarGlobal.h"
#include "VexaSysDaten.h"

#include <QAction>
#include <QMenuBar>

void registerShellModules()
{
    ModuleRegistry &registry = ModuleRegistry::instance();
    registry.addWindow(3, [](QWidget *parent) { return new TSegDatDlg(parent); });
    registry.addDialog(5, [](QWidget *parent) { return new TVexaSysDlg(*DM1, DBMab->IBQAbt, parent); });
}

void showHelpTopic(int context)
{
    if (!MainForm)
        return;
    for (QAction *action : MainForm->menuBar()->findChildren<QAction *>()) {
        if (action->text() == QLatin1String("Hilfe zum Thema")) {
            // The topic reaches the help action through this global, which is set just for the
            // trigger and put back after it.
            const int kept = AktHelpContext;
            AktHelpContext = context;
            action->trigger();
            AktHelpContext = kept;
            return;
        }
    }
}
