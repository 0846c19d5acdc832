#pragma once

#include <QString>

// "Aggregateliste Drucken": the rows of the article usage list that the window copied into
// PrnLbDlg->SgDat (columns 0 to 7 as the list shows them), one line each under the page head
// with `Titel` and the column headings, repeated on every page.
void ArtLstDrucken(const QString &Titel);
