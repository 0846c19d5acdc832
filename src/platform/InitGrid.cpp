/*
 * Applies row heights, fonts and band colour to a grid, which must not be null.
 */
#include "InitGrid.h"

#include "ListGrid.h"
#include "VarGlobal.h"

void InitGrid(ListGrid *grid)
{
    grid->setDefaultRowHeight(27);
    // Header rows of height 0 are skipped, so they stay collapsed.
    for (int r = 0; r < grid->headerRowCount(); ++r)
        if (grid->header().rowHeight(r) > 0)
            grid->setHeaderRowHeight(r, 27);
    QFont font(FormFontName, FormFontSize);
    grid->setFont(font);
    font.setBold(false);
    grid->header().setFont(font);
    grid->setBandColor(QColor(231, 239, 245));
}
