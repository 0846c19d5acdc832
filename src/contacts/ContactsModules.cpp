#include "ContactsModules.h"

#include "KonDatDialog.h"
#include "MabDatDialog.h"
#include "ModuleRegistry.h"

void registerContactsModules()
{
    ModuleRegistry::instance().addWindow(6, [](QWidget *parent) { return new TMabDatDlg(parent); });
    ModuleRegistry::instance().addWindow(7, [](QWidget *parent) { return new TKonDatDlg(parent); });
}
