#include "EquipmentModules.h"

#include "AgrDatDialog.h"
#include "ModuleRegistry.h"

void registerEquipmentModules()
{
    ModuleRegistry::instance().addWindow(11, [](QWidget *parent) { return new TAgrDatDlg(parent); });
}
