#pragma once

#include <QDialog>

class Db;
class GridSearchFooter;
class ListGrid;

// The counter search: the counters of the counter window's tree in a list with a search
// footer over description, MSR and control-system address. A double-click returns the item.
class TZwlInfDlg : public QDialog
{
    Q_OBJECT
public:
    TZwlInfDlg(Db &db, const QList<int> &agrIds, int anzTyp, QWidget *parent = nullptr);

    // The caption by the counter window's display mode, which the counter export shares.
    static QString captionFor(int anzTyp);

    ListGrid *Sg1;
    GridSearchFooter *footer;
    // The chosen item, 0 when none.
    int AktAgrNummer = 0;
};
