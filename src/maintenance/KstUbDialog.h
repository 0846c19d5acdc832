#pragma once

#include "KstBelastung.h"
#include "ModuleWindow.h"

class ListGrid;
class QAction;
class QComboBox;
class QDateEdit;
class QToolButton;

// "Kosten pro Kostenstelle" (module 16): what each cost centre was charged in a date range,
// as a summary of all centres or as the detail of one. Reads the database, writes nothing.
class TKstUbDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Col { ColName, ColNummer, ColNeu, ColMaterial, ColDienst, ColIntern, ColTotal, ColMarke, ColLeer };

    explicit TKstUbDlg(QWidget *parent = nullptr);

    QComboBox *CB0;
    QDateEdit *PStart;
    QDateEdit *PEnde;
    QToolButton *BtnInvestition;
    QAction *MnuIBSDatum;
    QAction *MnuExcelOeffnen;
    QAction *MnuExcelfarben;
    ListGrid *Sg2;

    // The cost centre chosen: -1 all (summary), 0 unknown, else its id.
    int kstId() const;
    bool detailModus() const { return kstId() != -1; }
    const QList<KstZeile> &zeilen() const { return m_zeilen; }
    KstAuswahl auswahl() const;

    void BtnExportClick();
    void BtnDruckenClick();

protected:
    void firstActivation() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createCommands();
    void ladeKostenstellen();
    void LadeUebersicht();
    void LadeDetail();
    void neuLaden();
    void zeigeZeilen();
    void spaltenBreiten();

    KstBelastung m_daten;
    QList<KstWahl> m_wahl;
    QList<KstZeile> m_zeilen;
    bool m_creating = true;
};
