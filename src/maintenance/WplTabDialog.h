#pragma once

#include "KonTabDialog.h"
#include "PlanningList.h"

class QCheckBox;
class QDateEdit;
class QRadioButton;

// " Ansicht Wartungsliste anpassen ...": the planning list's date range, the date that
// decides which orders belong to it, the kinds shown, and the user's columns (layout area
// "WPL"). The caller sets Ansicht before showing it and takes it back after OK.
class TWplTabDlg : public TKonTabDlg
{
    Q_OBJECT
public:
    explicit TWplTabDlg(Db &db, QWidget *parent = nullptr);

    PlanningListSettings Ansicht;

    QDateEdit *DP10;
    QDateEdit *DP20;
    QRadioButton *RB0;
    QRadioButton *RB1;
    QCheckBox *CBWat;
    QCheckBox *CBSto;
    QCheckBox *CBAnw;
    QCheckBox *CBInf;
    QCheckBox *CBErledigt;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
