#include "MaintenanceModules.h"

#include "ModuleRegistry.h"
#include "WalDatDialog.h"
#include "WalZuoDialog.h"

void registerMaintenanceModules()
{
    ModuleRegistry::instance().addWindow(18, [](QWidget *parent) { return new TWalZuoDlg(parent); });
    ModuleRegistry::instance().addWindow(19, [](QWidget *parent) { return new TWalDatDlg(parent); });
}
