/*
 * Ties window numbers to the equipment dialogs by giving the module registry one factory for each
 * number. Registering builds no window: a dialog comes into being when its factory is called, with
 * the parent widget passed at that moment.
 */
#include "EquipmentModules.h"

#include "AgrDatDialog.h"
#include "AgrUbDialog.h"
#include "AgrUbsDialog.h"
#include "LifUbDialog.h"
#include "ModuleRegistry.h"
#include "RndDatDialog.h"
#include "ZwlDatDialog.h"

void registerEquipmentModules()
{
    ModuleRegistry::instance().addWindow(11, [](QWidget *parent) { return new TAgrDatDlg(parent); });
    ModuleRegistry::instance().addWindow(9, [](QWidget *parent) { return new TRndDatDlg(parent); });
    ModuleRegistry::instance().addWindow(10, [](QWidget *parent) { return new TZwlDatDlg(parent); });
    ModuleRegistry::instance().addWindow(13, [](QWidget *parent) { return new TLifUbDlg(parent); });
    ModuleRegistry::instance().addWindow(15, [](QWidget *parent) { return new TAgrUbDlg(parent); });
    ModuleRegistry::instance().addWindow(41, [](QWidget *parent) { return new TAgrUbsDlg(parent); });
}
