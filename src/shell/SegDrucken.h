#pragma once

class Db;

// Id 1 of the user groups (SegDaten) and of the users (BenDaten) is the system's own
// administrator; the lists and printouts show only the ids above it.
constexpr int SystemVerwalterId = 1;

// Fills the print work form's SgDat with the modules the printout lists: one row per
// navigation-bar group (column 1 its caption), each followed by one row per visible item
// with a module (column 0 and 2 the module number, column 1 the caption).
void fillModuleRows();

// Prints the module rights of the user groups, two groups to a page (Gruppen), and the
// list of users (Benutzer), on the preview's pages or, in direct print, on the printer.
// The modules come from PrnLbDlg->SgDat (fillModuleRows); columns 3 and 4 of it are used
// while printing.
void SegDatenDrucken(Db &db, bool Gruppen, bool Benutzer);
