#pragma once

#include "BackgroundRead.h"
#include "FillByTurns.h"
#include "ModuleWindow.h"
#include "WalListe.h"

class FrozenColumns;
class GridHeader;
class QListWidget;
class QMenu;
class QTableView;
class QToolButton;
class WalListeModel;

// "Wartungsliste (nach KW)" (module 38): the done, open and forecast maintenance of one year
// per calendar week, one row per task of an item, coloured by origin, for the departments the
// user ticks. The window reads the database only; the user's columns, hidden departments and
// colours live in their own files.
class TWalLstDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TWalLstDlg(QWidget *parent = nullptr);

    int AnzeigeJahr = 0;
    QTableView *SgAnz;
    QToolButton *BtnAbteilungen;
    QListWidget *CL1;

    WalListeModel &model() const { return *m_model; }

    void LadeFarben();
    void LadeFilter();
    void InitSpalten();
    // Reads the rows of the year in the background; the columns stand meanwhile.
    void LadeListe();
    // Columns and rows again, as "Ansicht aktualisieren" does.
    void Aktualisieren();
    // The department choice was closed: keeps the unticked entries and rebuilds.
    void AbteilungenUebernehmen();
    void BtnFilterClick();
    void BtnFarbenClick();
    void BtnZwischenablageClick();
    void BtnExportClick();

protected:
    void activated() override;

private:
    void createCommands();
    void ladeAbteilungen();
    QSet<int> gezeigteAbteilungen() const;
    // Widens the columns before the weeks (the item's and the task's texts) to their widest
    // cell once more rows came.
    void beschreibendeSpaltenBreiten();
    // Fits a descriptive column to its cells and caption.
    void spalteNachInhalt(int column);
    void zeigeZeilen(const QList<WalListeZeile> &zeilen);
    void sortiereNach(int column);
    // Appends the next portion of the rest, or with `alle` all of it; false once the list is whole.
    bool restAnhaengen(bool alle);
    // Waits for the rest and appends it, for what works on every row.
    void ganzeListe();

    WalListeModel *m_model;
    GridHeader *m_header;
    FrozenColumns *m_fest = nullptr;
    QMenu *m_abteilungsMenue;
    QList<int> m_spalten;
    BackgroundRead<QList<WalListeZeile>> m_lesung;
    // The read under way brings the rows after those the list shows.
    bool m_restFolgt = false;
    QList<WalListeZeile> m_rest;
    qsizetype m_angehaengt = 0; // rows of the rest the list shows
    FillByTurns m_fuellen;
};
