#include "Modules.h"

#include "ContactsModules.h"
#include "DefinitionModules.h"
#include "ShellModules.h"

void registerModules()
{
    registerShellModules();
    registerContactsModules();
    registerDefinitionModules();
}
