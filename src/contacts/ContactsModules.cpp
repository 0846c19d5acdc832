#include "ContactsModules.h"

#include "MabDatDialog.h"
#include "ModuleRegistry.h"

void registerContactsModules()
{
    ModuleRegistry::instance().addWindow(6, [](QWidget *parent) { return new TMabDatDlg(parent); });
}
