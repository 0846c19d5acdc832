#pragma once

#include <QString>

class Db;

// The checklist in the layout of a user's template (`Vorlage`, the file name in the
// templates folder): the orders of PrnLbDlg->LB1 from WALGESAMT, ordered by the group when
// `Sortiert` (department with `Abteilung`, else staff member) and by the template's sort
// column, each order's instructions below its description, landscape. The other arguments
// mean what they mean for ChecklisteDrucken; `Typ` is not used. A template that cannot be
// read is reported with its damaged line, and nothing is printed: the result is false.
bool ChecklisteVorlageDrucken(Db &db, const QString &Vorlage, const QString &Filter, bool Sortiert, bool Abteilung,
                              const QString &Status, const QString &ErledigtAb, int Typ);

// The heading of a template column of field `feld` starting at x, w wide, for the font
// size f (the heading is one point larger), as the list's page header draws it.
void wprSpaltenKopf(int feld, int x, int w, int f);
