#pragma once

class Db;

// The work-report forms of the work orders listed in PrnLbDlg->LB0 (one Wal_Id a line, in
// print order), landscape, each form starting on a new page: equipment (with the machine
// number row when MaschNr, the cost centre when KstName), the maintenance or fault with its
// dates, interval, previous execution, readings (Zaehlerstaende) and instructions with tick
// boxes, the external supplier, the spare parts from stock and from the hand store, effort
// and costs, feedback lines and the signature line. Only maintenance and fault orders
// (origins 1, 10, 11) are printed; other and missing ids are skipped.
void WartungsrapportDrucken(Db &db, bool MaschNr, bool KstName, bool Zaehlerstaende);

// One blank form of the same layout, for work that has no work order yet.
void LeererRapportDrucken(Db &db);
