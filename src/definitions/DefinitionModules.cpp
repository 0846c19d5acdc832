/*
 * Registers under number 27 a factory that creates a TDefDatDlg.
 */
#include "DefinitionModules.h"

#include "DefDatDialog.h"
#include "ModuleRegistry.h"

void registerDefinitionModules()
{
    ModuleRegistry::instance().addWindow(27, [](QWidget *parent) { return new TDefDatDlg(parent); });
}
