#pragma once

#include <QString>

// The list printouts of the supplier overviews. Each prints the lines its window handed to
// the print work form, fields joined by "~".

// The equipment by supplier, landscape: PrnLbDlg->LB0, one line per list row with the
// texts of columns 0 to 7 (column 0 the heading of a supplier, column 7 "S" on a heading).
void AgrUbDrucken(const QString &Titel);

// The supplier services, portrait, amounts in the user's currency: PrnLbDlg->PrnLB, one
// line per company (firm, place, the three amounts and their sum), the empty line, and the
// sum line last.
void LifDrucken(const QString &Titel);
