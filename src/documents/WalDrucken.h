#pragma once

// The work-order lists of the work-order print dialog and the template test, and the
// material preparation list of the picking list. The two lists print the orders of
// PrnLbDlg->SgSort in row order (column 1 Wal_Id, 2 department, 3 staff member); orders no
// longer in the database are skipped.

#include <QString>

class Db;

// One line per order with planned and actual hours, 25 orders a page with the running sums
// below, landscape. `Filter` (already quoted) names the list when there is no `Titel`;
// `Sortiert` starts a page and sums per staff member (per department with `Abteilung`);
// `Status` and `ErledigtAb` are shown at the foot of every page when not empty.
void WartungslisteDrucken(Db &db, const QString &Filter, const QString &Titel, bool Sortiert, bool Abteilung,
                          const QString &Status, const QString &ErledigtAb);

// The checklist: each order with its instructions, a planned-hours column and a box to tick,
// landscape. `Typ` chooses the standard title (0 maintenance and fault, 1 maintenance,
// 2 fault, any other: none).
void ChecklisteDrucken(Db &db, const QString &Filter, const QString &Titel, bool Sortiert, bool Abteilung,
                       const QString &Status, const QString &ErledigtAb, int Typ);

// The material preparation list, portrait: the chosen orders of PrnLbDlg->SgDat (0 kind,
// 2 execution date, 3 description, 4 equipment, 5 MSR number, 7 reference) and the spare
// parts of PrnLbDlg->Sg (0 quantity, 1 unit, 2 from stock "JA"/"NEIN", 3 storage location,
// 4 article, 5 article number or type, 6 order number, 7 supplier); row 0 of both is their
// heading and not printed.
void RuestlisteDrucken();
