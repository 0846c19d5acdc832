#pragma once

#include "DeliveryReceipt.h"

#include <QDialog>

class ListGrid;
class QLabel;
class QPushButton;

// "Artikel den Lagerorten zuweisen": asks how a delivered quantity of an article held at
// several locations is spread over them. It books nothing itself: its caller books the
// answer together with the delivery.
class TLagZuwDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column { ColLagerort, ColBestand, ColEinbuchen, ColLasId };

    TLagZuwDlg(const QList<SpreadLocation> &locations, QWidget *parent = nullptr);

    QString BstNummer;
    int ArtId = 0;
    double Anzahl = 0;
    // Out: the parts above 0, after "Übernehmen".
    QList<SpreadPart> Verteilung;

    void fill();
    void uebernehmen();
    void done(int result) override;

    QLabel *M1;
    QLabel *M2;
    ListGrid *Sg;
    QPushButton *BtnUebernehmen;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<double> parts() const;
    QList<SpreadLocation> m_locations;
    bool m_filled = false;
};
