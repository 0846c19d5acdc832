#include "Modules.h"

#include "ShellModules.h"

void registerModules()
{
    registerShellModules();
}
