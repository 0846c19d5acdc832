#pragma once

#include "KonRules.h"

#include <QDialog>

class Db;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TPrnAuswahl;

// The label sheet of the print dialog: which slots of the first sheet are used already. A
// click toggles the slot under the mouse.
class EtikettenBild : public QWidget
{
    Q_OBJECT
public:
    explicit EtikettenBild(QWidget *parent = nullptr);
    int zeilen = 8;
    int spalten = 3;
    KonRegeln::EtikettenBogen::Marken marken{};

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The sample page of the address list: landscape for the first choice, portrait for the others.
class SeitenMuster : public QWidget
{
    Q_OBJECT
public:
    explicit SeitenMuster(QWidget *parent = nullptr);
    void setQuer(bool quer);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_quer = true;
};

// "Kontaktinformation Drucken": address list, contact list, labels and the supplier
// evaluation printouts of the rows the address register handed over.
class TPrinterKonDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPrinterKonDlg(Db &db, QWidget *parent = nullptr);

    int AnzAdr = 0;
    QString TitelText;
    QString Firma;
    int KonId = 0;

    QTabWidget *PC1;
    QRadioButton *RBQuer;
    QRadioButton *RBHoch;
    QRadioButton *RBKontakt;
    QLineEdit *EdTitel;
    QCheckBox *CBStatus;
    QLabel *LAnzahl;
    QSpinBox *SeHo;
    QSpinBox *SeVe;
    EtikettenBild *ImGrid;
    QList<QRadioButton *> RBBeurteilung;
    TPrnAuswahl *PrnAuswahl1;
    QPushButton *BtnDrucken;
    QPushButton *BtnVorschau;

    // Runs the chosen printout into the preview's pages.
    void drucken();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Db &m_db;
};
