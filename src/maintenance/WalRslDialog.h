#pragma once

#include "WalRslListe.h"

#include <QDialog>

class Db;
class ListGrid;
class QGroupBox;
class QPushButton;

// "Materialliste zu Wartungen / Entstörungen (…)": the orders of one staff member or
// department with a tick each, and the spare parts the ticked ones need. Both lists are
// read again on every activation, so all orders are ticked again after printing.
class TWalRslDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWalRslDlg(Db &db, QWidget *parent = nullptr);

    // Set by the opener before the dialog is shown.
    int Typ = 0;
    bool Offen = false;
    bool GrpAktiv = false;
    QString Titel;

    QGroupBox *GB1;
    ListGrid *Sg1;
    ListGrid *Sg;
    QPushButton *BtnDrucken;
    QPushButton *BtnAbbrechen;

    // The ticked orders, in list order.
    QList<int> angewaehlteWalIds() const;
    // Hands both lists to the print work form and opens the print dialog.
    void BtnDruckenClick();
    // Reads both lists again.
    void Laden();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tickGeaendert(int row, bool checked);
    void ersatzteileLaden();

    Db &m_db;
    QList<RslAuftrag> m_auftraege;
    QList<RslTeil> m_teile;
};
