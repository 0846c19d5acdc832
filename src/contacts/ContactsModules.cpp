/*
 * Fills the shared module registry with factories keyed by module number, so that each window is
 * built by running its factory.
 */
#include "ContactsModules.h"

#include "DBVexaProf.h"
#include "FeierTagDialog.h"
#include "KonDatDialog.h"
#include "MabDatDialog.h"
#include "ModuleRegistry.h"
#include "ResNDatDialog.h"
#include "ResUbsDialog.h"

void registerContactsModules()
{
    ModuleRegistry::instance().addWindow(6, [](QWidget *parent) { return new TMabDatDlg(parent); });
    ModuleRegistry::instance().addWindow(7, [](QWidget *parent) { return new TKonDatDlg(parent); });
    ModuleRegistry::instance().addWindow(14, [](QWidget *parent) { return new TResDatDlg(parent); });
    ModuleRegistry::instance().addWindow(24, [](QWidget *parent) { return new TResUbsDlg(parent); });
    // DM1 is read when the factory runs, not while registering.
    ModuleRegistry::instance().addDialog(32, [](QWidget *parent) { return new TFeierTagDlg(DM1->db(), parent); });
}
