/*
 * Fills the module registry area by area, then gives two dialog classes the functions they call.
 */
#include "Modules.h"

#include "ArticleModules.h"
#include "ArticleTechData.h"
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
    registerArticleModules();
    // Set on the classes, not on instances, so it has to be done before one of these dialogs needs
    // them.
    TArtDatDlg::setTechDatenSeite(&articleTechDataPage);
    TWalDatDlg::setAggregatWahl(&chooseEquipmentItem);
}
