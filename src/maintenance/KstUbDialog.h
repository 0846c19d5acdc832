#pragma once

#include "BackgroundRead.h"
#include "KstBelastung.h"
#include "ListGridModel.h"
#include "ModuleWindow.h"

#include <functional>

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
    // The lines of a year of orders and the table's rows built from them, read beside the window.
    struct Gelesen
    {
        QList<KstZeile> zeilen;
        QList<GridRow> rows;
    };
    // `zeilen` may hand lines without amounts to its Vorab before it returns the whole table.
    void lese(std::function<QList<KstZeile>(Db &, const KstBelastung::Vorab &)> zeilen);
    void zeigeZeilen(const Gelesen &gelesen);
    // The table's rows before their amounts: print and export wait for the whole table.
    void zeigeVorab(const Gelesen &vorab);
    void spaltenBreiten();

    KstBelastung m_daten;
    QList<KstWahl> m_wahl;
    QList<KstZeile> m_zeilen;
    bool m_creating = true;
    BackgroundRead<Gelesen> m_read{this, [this](const Gelesen &gelesen) { zeigeZeilen(gelesen); },
                                   [this](const Gelesen &vorab) { zeigeVorab(vorab); }};
};
