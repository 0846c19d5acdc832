#pragma once

#include <QDialog>

class CachedDataset;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A manual order line (one without article): created or edited on the current row of the
// order lines dataset, which the caller positioned.
class TBatNeuDlg : public QDialog
{
    Q_OBJECT
public:
    TBatNeuDlg(CachedDataset &bat, bool neu, QWidget *parent = nullptr);

    bool Neu = false;

    // Takes the fields into the row and posts it when it changed; closes with OK.
    void speichern();
    // Drops the row's changes (a new row disappears) and closes.
    void done(int result) override;

    QLineEdit *EAnzahl;
    QLineEdit *EStkEinheit;
    QLineEdit *EEinheit;
    QPlainTextEdit *MBezeichnung;
    QLineEdit *EBstNummer;
    QLineEdit *ELieferzeit;
    QDoubleSpinBox *EPreis;
    QPushButton *BtnSpeichern;

private:
    CachedDataset &m_bat;
    bool m_gespeichert = false;
};
