#pragma once

#include "WalSammelDialog.h"

class QCheckBox;

// Mass planning: gives the ticked open orders of the overview's filter the chosen
// execution date and staff member and, on request, plans them. Closes with Accepted after
// the command (also when the user declined it), with Rejected from
// "Programmpunkt abbrechen".
class TWalMabDlg : public WalSammelDialog
{
    Q_OBJECT
public:
    enum Column {
        ColStatus,
        ColAnwahl,
        ColReferenz,
        ColDatum,
        ColMitarbeiter,
        ColAggregat,
        ColWartung,
        ColMsr,
        ColWalId
    };

    explicit TWalMabDlg(Db &db, QWidget *parent = nullptr);

    QToolButton *BtnGenerieren;
    QCheckBox *CB11;    // assign the staff member to every order
    QCheckBox *CB10;    // only to orders without one
    QCheckBox *CBDatum; // assign the date to every order
    QCheckBox *CB12;    // only to orders without one
    QCheckBox *CB13;    // plan orders with staff member and date

    // "Aktion gemäss anwahl Ausführen / Generieren": W-252, then every ticked order the
    // filter shows.
    void Zuordnen();

protected:
    GridRow zeile(const WalSammelZeile &z) const override;
    bool aktionMoeglich() const override;
};
