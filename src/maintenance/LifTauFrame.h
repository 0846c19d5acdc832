#pragma once

#include "KonAusDialog.h"
#include "SupplierTransfer.h"

#include <QWidget>

class Db;
class ListGrid;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// "Lieferanten tauschen": moves the supplier of the ticked items, articles, tasks and work
// orders from the old supplier to the new one.
class TLifTauFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TLifTauFrm(Db &db, QWidget *parent = nullptr);

    // Both suppliers none, the lists empty.
    void Init();
    // Without the right nothing can be moved.
    void setSchreibrecht(bool rw);

    // What the pickers' answers do; the buttons open the picker and pass its answer on.
    void AlterLieferant(const TKonAusDlg::Auswahl &wahl);
    void NeuerLieferant(const TKonAusDlg::Auswahl &wahl);
    // "Tauschen": asks, moves the ticked rows and lists what is left.
    void BtnTauschenClick();
    // The pop-ups' "... selektieren" and "Selektion aufheben".
    void Selektieren(ListGrid *grid, bool an);
    TauschAuswahl auswahl() const;

    int alteKonId() const { return m_altId; }
    int neueKonId() const { return m_neuId; }

    enum AgrColumn { AgrAnwahl, AgrHierarchie, AgrName, AgrId };
    enum ArtColumn { ArtAnwahl, ArtBezeichnung, ArtTechBez, ArtBstNummer, ArtId };
    enum WartColumn { WartAnwahl, WartBezeichnung, WartErledigt, WartAggregat, WartId };

    QLineEdit *EdAlt;
    QLineEdit *EdNeu;
    QToolButton *BtnAKon;
    QToolButton *BtnNKon;
    QGroupBox *GB3;
    QGroupBox *GB4;
    QGroupBox *GB5;
    ListGrid *SgLAgr;
    ListGrid *SgLArt;
    ListGrid *SgLWart;
    QMenu *PMLAgr;
    QMenu *PMLArt;
    QMenu *PmLWart;
    QPushButton *BtnTauschen;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void LadeListen();
    void TauschenAktualisieren();
    void Spaltenbreiten();
    QMenu *auswahlMenu(ListGrid *grid, const QString &alle);

    Db &m_db;
    SupplierTransfer m_transfer;
    int m_altId = 0;
    int m_neuId = 0;
    bool m_rw = true;
};
