#include "Modules.h"

#include "ContactsModules.h"
#include "AgrAusDialog.h"
#include "DefinitionModules.h"
#include "DocumentModules.h"
#include "EquipmentModules.h"
#include "MaintenanceModules.h"
#include "PurchaseModules.h"
#include "ShellModules.h"
#include "WalDatDialog.h"

void registerModules()
{
    registerShellModules();
    registerContactsModules();
    registerDefinitionModules();
    registerDocumentModules();
    registerEquipmentModules();
    registerMaintenanceModules();
    registerPurchaseModules();
    TWalDatDlg::setAggregatWahl(&chooseEquipmentItem);
}
