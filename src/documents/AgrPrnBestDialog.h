#pragma once

#include "BestehendAusDrucken.h"

#include <QDialog>

class Db;
class ListGrid;
class QLineEdit;
class QPushButton;

// "Drucken von Informationen (Bestehend aus)": the item of TFmBldDlg::LB0 with its path, the
// equipment types of the items below it that have a parts list, with their counts, and the
// choice of types whose items' parts lists are printed.
class TAgrPrnBestDlg : public QDialog
{
    Q_OBJECT
public:
    TAgrPrnBestDlg(Db &db, const QStringList &LB0, QWidget *parent = nullptr);

    int AgrId = -1;
    ListGrid *SgAgr;
    ListGrid *SgAtp;
    QLineEdit *EdAnzahl;
    QPushButton *BtnExport;

    // Reads the branch below the item and fills the type grid.
    void BaumLaden();
    // The number of items of the checked types; "Drucken" only when there is one.
    void AuswahlZaehlen();
    // Hands the items of the checked types to PrnLbDlg->LB0 and opens the print dialog.
    void BtnExportClick();
    void alleTypen(bool waehlen);

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum TypSpalte { Anwahl, Name, Anzahl, Id, Ebene };
    void PfadAnzeigen();
    void typenZeigen();
    void typGeklickt(int row, int column, bool checked);

    Db &m_db;
    BestehendAusAuswahl m_auswahl;
    bool m_geladen = false;
};
