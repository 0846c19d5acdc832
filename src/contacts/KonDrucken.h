#pragma once

#include "KonRules.h"

#include <QString>

class Db;

// The address printouts. The list routines print the rows of the print work grid
// (PrnLbDlg->SgDat) that the address register filled; the evaluation lists read the database.
void AdresslisteDrucken(Db &db, const QString &Titel, bool Quer, bool MitStatus);
void KontaktlisteDrucken(Db &db, const QString &Titel);
// Labels of `Zeilen` × `Spalten` per sheet, `Kopien` labels per address, skipping the
// marked slots of the first sheet (their marks are consumed).
void AdressKleberDrucken(Db &db, int Zeilen, int Spalten, int Kopien, KonRegeln::EtikettenBogen::Marken &Marken);
void BeurteilungFilterDrucken(Db &db);
void BeurteilungStatusDrucken(Db &db);
void BeurteilungVerfallenDrucken(Db &db);
void BeurteilungDetailDrucken(Db &db, int KonId);
