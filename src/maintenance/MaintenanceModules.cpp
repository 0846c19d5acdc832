#include "MaintenanceModules.h"

#include "ModuleRegistry.h"
#include "WalZuoDialog.h"

void registerMaintenanceModules()
{
    ModuleRegistry::instance().addWindow(18, [](QWidget *parent) { return new TWalZuoDlg(parent); });
}
