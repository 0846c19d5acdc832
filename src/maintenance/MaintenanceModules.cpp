/*
 * Connects module numbers with factories that build the matching window or dialog. Each factory
 * receives the parent from its caller and returns a new object, so registering does not itself
 * construct a module. The entries go to the one shared ModuleRegistry.
 */
#include "MaintenanceModules.h"

#include "AufUbsDialog.h"
#include "AusStatDialog.h"
#include "BerDatDialog.h"
#include "DBVexaProf.h"
#include "KstUbDialog.h"
#include "DashBoardDialog.h"
#include "InvPlanDialog.h"
#include "ModuleRegistry.h"
#include "StoUbDialog.h"
#include "WalDatDialog.h"
#include "WalGenDialog.h"
#include "WalLstDialog.h"
#include "WalPlnDialog.h"
#include "WalRepDialog.h"
#include "WalStatDialog.h"
#include "WalZuoDialog.h"

// Each number is used once here, and a new entry needs a number of its own. The order of the
// entries does not follow the numbers.
void registerMaintenanceModules()
{
    ModuleRegistry::instance().addWindow(18, [](QWidget *parent) { return new TWalZuoDlg(parent); });
    ModuleRegistry::instance().addWindow(19, [](QWidget *parent) { return new TWalDatDlg(parent); });
    ModuleRegistry::instance().addWindow(23, [](QWidget *parent) { return new TAufUbsDlg(parent); });
    ModuleRegistry::instance().addWindow(34, [](QWidget *parent) { return new TWalRepDlg(parent); });
    ModuleRegistry::instance().addWindow(36, [](QWidget *parent) { return new TWalPlnDlg(parent); });
    // DM1 is dereferenced inside the factory, so it has to be set when the dialog is built, not
    // yet when this line registers it.
    ModuleRegistry::instance().addDialog(21, [](QWidget *parent) { return new TWalGenDlg(*DM1, parent); });
    ModuleRegistry::instance().addWindow(35, [](QWidget *parent) { return new TAusStatDlg(parent); });
    ModuleRegistry::instance().addWindow(16, [](QWidget *parent) { return new TKstUbDlg(parent); });
    ModuleRegistry::instance().addWindow(39, [](QWidget *parent) { return new TStoUbDlg(parent); });
    ModuleRegistry::instance().addWindow(38, [](QWidget *parent) { return new TWalLstDlg(parent); });
    ModuleRegistry::instance().addWindow(29, [](QWidget *parent) { return new TWalStatDlg(parent); });
    ModuleRegistry::instance().addWindow(25, [](QWidget *parent) { return new TDashBoardDlg(parent); });
    // Takes the database from DM1 at creation, so the same condition applies as for module 21.
    ModuleRegistry::instance().addDialog(30, [](QWidget *parent) { return new TBerDatDlg(DM1->db(), parent); });
    ModuleRegistry::instance().addWindow(40, [](QWidget *parent) { return new TInvPlanDlg(parent); });
}
