#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Books a quantity into or out of one location row of a stock item.
class TLagBuchDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TLagBuchDlg(QWidget *parent = nullptr);

    bool EinBuchen = true;
    QString ArtBez;
    QString ArtTechBez;
    QString ArtBstNr;
    QString ArtEinheit;
    QString LagerOrt;
    double AktAnzahl = 0;
    double AnzBuch = 0;
    int LasId = 0;

    // Fills the fields from the public ones; showEvent does it before the dialog appears.
    void fill();
    void quantityChanged();
    void buchen();

    QLineEdit *Ed1;
    QLineEdit *Ed2;
    QLineEdit *Ed3;
    QLineEdit *Ed4;
    QLineEdit *Ed5;
    QLabel *L1;
    QLineEdit *Ed6;
    QLineEdit *Ed7;
    QLineEdit *Ed8;
    QPushButton *BtnBuchen;

protected:
    void showEvent(QShowEvent *event) override;

private:
    double quantity() const;
    bool m_filled = false;
    QList<QLabel *> m_unitLabels;
};
