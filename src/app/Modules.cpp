#include "Modules.h"

#include "ContactsModules.h"
#include "ShellModules.h"

void registerModules()
{
    registerShellModules();
    registerContactsModules();
}
