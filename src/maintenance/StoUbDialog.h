#pragma once

#include "ModuleWindow.h"
#include "StatistikDiagramme.h"
#include "StoStatistik.h"

class CategoryChart;
class ListGrid;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QToolButton;

// "Störstatistik" (module 39): the finished faults per fault cause and year, counted or with
// their costs, for one to three years up to a chosen year and all departments or one. A
// floating table lists the causes with a tick box each; only ticked causes are drawn. Every
// activation reads the causes and values anew and ticks every cause again.
class TStoUbDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Col { ColHaken, ColUrsache, ColJahr1, ColJahr2, ColJahr3, ColId };

    explicit TStoUbDlg(QWidget *parent = nullptr);

    QComboBox *CBJahr;
    QComboBox *CBAnzJahre;
    QComboBox *CB0;
    QToolButton *BtnMinusJahr;
    QToolButton *BtnPlusJahr;
    QToolButton *BtnLabelAusblenden;
    QAction *MnuAnzahl;
    QAction *MnuAufwendung;
    QAction *Mnu3DDarstellung;
    CategoryChart *Chart1;
    QFrame *PGrid;
    ListGrid *Sg2 = nullptr;

    int letztesJahr() const { return m_letztesJahr; }
    int anzahlJahre() const { return m_anzahlJahre; }
    const QList<StoUrsache> &ursachen() const { return m_ursachen; }
    // What the chart shows now.
    StoStatBild bild() const;

    void setWerte(StoWerte werte);
    void BtnExportClick();
    void BtnDruckenClick();

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createCommands();
    QFrame *createGridPanel();
    void LadeUrsachen();
    void LadeWerte();
    void ZeichneGraphik();
    void fuelleTabelle();
    void spaltenBreiten();
    void jahrGeaendert();
    void setzeJahrKnoepfe();
    void platziereTabelle();

    StoStatistik m_daten;
    QList<StoUrsache> m_ursachen;
    QList<int> m_grpIds;
    int m_letztesJahr = 0;
    int m_anzahlJahre = 1;
    StoWerte m_werte = StoWerte::Anzahl;
    bool m_creating = true;
    bool m_dreiD = false; // the chart's depth, which the menu's tick does not show at first
    QLabel *m_titel = nullptr;
    int m_rechterRand = 0; // the chart's own right margin, while the table is hidden
};
