#pragma once

#include "ArtDatDialog.h"

#include <memory>

// The technical-data frame as the article window's page.
std::unique_ptr<ArtTechDatenSeite> articleTechDataPage(QWidget *parent);
