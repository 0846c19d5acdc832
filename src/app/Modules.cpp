#include "Modules.h"

#include "DefinitionModules.h"
#include "ShellModules.h"

void registerModules()
{
    registerShellModules();
    registerDefinitionModules();
}
