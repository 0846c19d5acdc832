#pragma once

#include "DeliveryReceipt.h"

#include <QDialog>

class ListGrid;
class QAction;
class QLabel;
class QPushButton;

// Receives the goods of a placed purchase order: the delivered quantity and date per line.
class TBstTeilDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column {
        ColBestellt, ColEinheit, ColStatus, ColGeliefert, ColLieferdatum, ColStkEinh, ColBezeichnung,
        ColBestellnummer, ColLieferzeit, ColPreis, ColBatId
    };

    explicit TBstTeilDlg(QWidget *parent = nullptr);

    int BstNr = 0;
    QString Titel;
    QString BstNummer;
    // Out: the order's status after the save.
    int Status = 0;

    void laden();
    void speichern();
    void datumEintragen();

    ListGrid *Sg1;
    QLabel *PSumme;
    QPushButton *BtnSpeichern;
    QAction *PmDatum;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateRow(int row);
    QList<DeliveryLine> enteredLines() const;
    QList<DeliveryLine> m_stored;
    bool m_loaded = false;
};
