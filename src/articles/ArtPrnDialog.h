#pragma once

#include "PrintOptionsDialog.h"

#include <QDialog>

class Db;
class ListGrid;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Artikel auswählen die gedruckt werden sollen ...": every article with a check box,
// filters under the columns and the number checked; hands the checked ones to the data-sheet
// printout. The ids in PrnLbDlg->LB0 are checked when it opens.
class TArtPrnDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column { ColAnwahl, ColKategorie, ColBezeichnung, ColTechBez, ColBstNummer, ColLieferant, ColArtId };

    explicit TArtPrnDlg(Db &db, QWidget *parent = nullptr);

    QString Titel;

    void ArtikelLaden();
    void AnzahlZeigen();
    void Filtern();
    void AlleAnwaehlen(bool an);
    // Fills PrnLbDlg->SgSort with the checked rows that are shown; returns their number.
    int Uebergeben();
    void MarkierteDrucken();
    int anzahl() const;

    ListGrid *Sg1;
    QList<QLineEdit *> Fs;
    QLineEdit *EdAnzahl;
    QAction *BtnDrucken;
    QAction *MnuDrucken;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Db &m_db;
};

// "Artikeldaten drucken": which additional data the data sheets carry, and the printer.
class TPrinterArtPrnDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterArtPrnDlg(Db &db, QWidget *parent = nullptr);

    int Anzahl = 0;
    QCheckBox *CBTechDat;
    QCheckBox *CBDokDat;
    QCheckBox *CBVerwendet;

protected:
    void showEvent(QShowEvent *event) override;
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    Db &m_db;
};
