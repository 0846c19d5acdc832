#include "ArticleModules.h"

#include "ArtDatDialog.h"
#include "ModuleRegistry.h"

void registerArticleModules()
{
    ModuleRegistry::instance().addWindow(12, [](QWidget *parent) { return new TArtDatDlg(parent); });
}
