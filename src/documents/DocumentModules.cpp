/*
 * Registers a factory that creates a new TDokUbDlg for the given parent.
 */
#include "DocumentModules.h"

#include "DokUbDialog.h"
#include "ModuleRegistry.h"

void registerDocumentModules()
{
    ModuleRegistry::instance().addWindow(28, [](QWidget *parent) { return new TDokUbDlg(parent); });
}
