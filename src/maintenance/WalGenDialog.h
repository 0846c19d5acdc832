#pragma once

#include "WalGenEngine.h"

#include <QDialog>

class TDM1;
class ListGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// "Wartungen generieren": generates the work orders of the due tasks of the ticked
// departments up to the chosen date, shows how far it has come while it runs and can be
// cancelled between transactions; "Info..." shows the log of the runs.
class TWalGenDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWalGenDlg(TDM1 &dm, QWidget *parent = nullptr);

    QDateEdit *Pmd;
    ListGrid *SgAbt;
    QCheckBox *CB0;
    QCheckBox *CB1;
    QCheckBox *CB2;
    QLabel *LGeprueft;
    QLabel *LFaellig;
    QProgressBar *PB1;
    QLabel *LStatus;
    QLabel *Label1;
    QPushButton *BtnGen;
    QPushButton *BtnAbbrechen;
    QPushButton *BtnInfo;
    QPushButton *Button1;
    QPushButton *BtnBeenden;
    QTimer *Timer1;

    // Columns of SgAbt.
    enum { ColAnwahl, ColName, ColIstDatum, ColBisDatum, ColBearbeiter, ColId };

    // Lists the departments that have equipment, with their last run; with `vorbelegen`
    // those the current user generated last are ticked.
    void LadeAbteilungen(bool vorbelegen);
    void BtnGenClick();
    // The run of the last "Generieren".
    const WalGenErgebnis &ergebnis() const { return m_ergebnis; }

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PmdChange();
    void Timer1Timer();
    void zeigeStand(const WalGenStand &stand);
    void setzeLaufend(bool laufend);
    void sizeColumns();

    TDM1 &m_dm;
    bool m_rw = false;
    bool m_laeuft = false;
    bool m_abbrechen = false;
    WalGenErgebnis m_ergebnis;
};

