/*
 * Ties the module numbers 12, 17, 22, 37 and 42 to factories, one dialog class each; nothing is
 * constructed here, as a factory builds its window only when it is called with the parent.
 */
#include "ArticleModules.h"

#include "ArtDatDialog.h"
#include "ArtInvDialog.h"
#include "ArtLstDialog.h"
#include "ArtInfDialog.h"
#include "LagFDatDialog.h"
#include "ModuleRegistry.h"

void registerArticleModules()
{
    ModuleRegistry::instance().addWindow(12, [](QWidget *parent) { return new TArtDatDlg(parent); });
    ModuleRegistry::instance().addWindow(22, [](QWidget *parent) { return new TLagFDatDlg(parent); });
    ModuleRegistry::instance().addWindow(17, [](QWidget *parent) { return new TArtLstDlg(parent); });
    ModuleRegistry::instance().addWindow(42, [](QWidget *parent) { return new TArtInvDlg(parent); });
    ModuleRegistry::instance().addWindow(37, [](QWidget *parent) { return new TArtInfDlg(parent); });
}
