#include "Modules.h"

#include "ContactsModules.h"
#include "DefinitionModules.h"
#include "EquipmentModules.h"
#include "ShellModules.h"
#include "WalGenDialog.h"

void registerModules()
{
    registerShellModules();
    registerContactsModules();
    registerDefinitionModules();
    registerEquipmentModules();
    registerWalGenDialog();
}
