#pragma once

#include "PurchaseOrders.h"

#include <QDialog>

class ListGrid;
class QLabel;
class QPushButton;

// "Bestellung … bearbeiten": the quantities of an open order over its supplier's whole
// article list, with stock, minimum stock and what other orders still await.
class TBstAusDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column {
        ColLagBestand, ColLagMinimum, ColOffen, ColAnzahl, ColEinheit, ColStkEinheit, ColBezeichnung,
        ColBstNummer, ColLieferzeit, ColGesamt, ColArtId, ColPreis, ColBatId, ColTage, ColFrei
    };

    explicit TBstAusDlg(QWidget *parent = nullptr);

    int BstNr = 0;
    int KonId = 0;
    QString Titel;

    void laden();
    // The totals of the rows and of the order; "Speichern / Beenden" only with a quantity.
    void summieren();
    void speichern();

    QList<BstAusZeile> zeilen() const;

    ListGrid *Sg1;
    QLabel *PSumme;
    QPushButton *BtnSpeichern;
    QPushButton *BtnAbbrechen;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<BstAusZeile> m_zeilen;
    bool m_geladen = false;
    bool m_laedt = false;
};
