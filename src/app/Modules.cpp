#include "Modules.h"

#include "ContactsModules.h"
#include "DefinitionModules.h"
#include "EquipmentModules.h"
#include "MaintenanceModules.h"
#include "ShellModules.h"

void registerModules()
{
    registerShellModules();
    registerContactsModules();
    registerDefinitionModules();
    registerEquipmentModules();
    registerMaintenanceModules();
}
