/*
 * Maps key 20 to a factory that builds a TBstFDatDlg.
 */
#include "PurchaseModules.h"

#include "BstFDatDialog.h"
#include "ModuleRegistry.h"

void registerPurchaseModules()
{
    ModuleRegistry::instance().addWindow(20, [](QWidget *parent) { return new TBstFDatDlg(parent); });
}
