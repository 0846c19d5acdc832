#pragma once

#include "WalSammelDialog.h"

class QCheckBox;

// " Sammelquittierung": closes the ticked unfinished orders of the overview's filter in one
// step, as done by the chosen staff member on the chosen date, and writes the log of the
// closed orders. Closes with Accepted after the command (also when the user declined it),
// with Rejected from "Programmpunkt abbrechen".
class TWalQuitDlg : public WalSammelDialog
{
    Q_OBJECT
public:
    enum Column { ColStatus, ColQuittieren, ColReferenz, ColAggregat, ColWartung, ColMsr, ColWalId };

    explicit TWalQuitDlg(Db &db, QWidget *parent = nullptr);

    QToolButton *BtnQuittieren;
    QCheckBox *CB10;    // keep a staff member already assigned
    QCheckBox *CBDatum; // keep an execution date already entered

    // "Angewählte Wartungen quittieren": W-250, then every ticked order the filter shows.
    void Quittieren();

protected:
    GridRow zeile(const WalSammelZeile &z) const override;
};
