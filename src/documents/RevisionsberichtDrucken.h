#pragma once

#include <QString>

class Db;

// The revision report, portrait: the work orders of PrnLbDlg->SgDat (from row 1, Wal_Id in
// column 7) in list order, each equipment item's orders under one block that starts anew
// whenever the item changes, with the report sections listed in PrnLbDlg->LB0 (numbers 1 to
// 11 of RevTemplate, one a line) under the title `Titel`.
void RevisionsberichtDrucken(Db &db, const QString &Titel);
