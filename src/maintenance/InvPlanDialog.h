#pragma once

#include "InvPlanung.h"
#include "ModuleWindow.h"

class ListGrid;
class QAction;
class QComboBox;
class QToolButton;

// "Kostenplanung" (module 40): replacement investments, spare-part and external costs and
// internal service costs per year, of all cost centres or of the items of one, actual and
// forecast. The window only reads; the table is built anew at every activation and whenever a
// choice changes.
class TInvPlanDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TInvPlanDlg(QWidget *parent = nullptr);

    QComboBox *CB0;
    QComboBox *CB1;
    QComboBox *CB2;
    ListGrid *Sg1;
    QToolButton *BtnLeerzeilen;
    QToolButton *BtnET;
    QToolButton *BtnDL;
    QToolButton *BtnIV;
    QAction *MnuLeerzeilen;
    QAction *MnuIV;
    QAction *MnuET;
    QAction *MnuDL;

    int StartJahr = 0;
    int AnzJahre = 20;
    // Kst_Id of the per-item view; 0 the unknown centre, -1 all centres.
    int AktKstId = -1;

    // Rebuilds the view the cost-centre choice asks for.
    void Aufbauen();
    void LadeAggregatKosten();
    void LadeKstKosten();
    // Switches a kind on, or off while another one stays shown.
    void SchalteArt(InvArt art);
    void SchalteLeerzeilen(bool an);
    void BtnExportClick();
    QList<InvArt> Arten() const;

protected:
    void firstActivation() override;
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createCommands();
    void ladeKostenstellen();
    void kostenstelleGewaehlt();
    void jahreGewaehlt();
    void startjahrGewaehlt();
    void zeigeTabelle(const InvPlanTabelle &tabelle, const QStringList &titel);
    void blendeLeerzeilen();
    void setzeAggregatTitel();
    void optimiereSpalten(int ersteWertspalte);
    // The first value column of the view shown.
    int ersteWertspalte() const;

    InvPlanung m_plan;
    QList<int> m_kstIds;
    bool m_aktiviert = false;
};
