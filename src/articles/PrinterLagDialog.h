#pragma once

#include "PrintOptionsDialog.h"

#include <QDate>

class Db;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTimer;

// "Lagerliste drucken": one of the four stock lists of the stock items the stock overview
// handed over in PrnLbDlg->SgDat, with the turnover list's date range. Long lists show a bar
// that a timer moves while the list is being made.
class TPrinterLagDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterLagDlg(Db &db, QWidget *parent = nullptr);

    int AnzArt = 0;     // the number of stock items handed over
    QString Titel;      // the window's selection, appended to the list titles
    QString Fs1;        // the window's filter description
    QString SelBaum;    // the tree title of the window

    QRadioButton *RB1;
    QRadioButton *RB2;
    QRadioButton *RB3;
    QRadioButton *RB4;
    QLineEdit *Ed10;
    QLineEdit *Ed11;
    QLabel *P10;
    QLabel *LListe;
    QProgressBar *LPB;
    QTimer *Timer1;

    QDate von() const { return m_von; }
    QDate bis() const { return m_bis; }

protected:
    void showEvent(QShowEvent *event) override;
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    void datumsfelderSetzen();
    void datumGelesen(QLineEdit *edit, QDate &datum);
    void fortschrittStarten();
    void fortschrittBeenden();

    Db &m_db;
    QDate m_von;
    QDate m_bis;
    bool m_laden = true;
};
