#include "MaintenanceModules.h"

#include "ModuleRegistry.h"
#include "WalDatDialog.h"

void registerMaintenanceModules()
{
    ModuleRegistry::instance().addWindow(19, [](QWidget *parent) { return new TWalDatDlg(parent); });
}
