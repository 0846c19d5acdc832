#pragma once

#include "BackgroundRead.h"
#include "InvPlanung.h"
#include "ModuleWindow.h"

#include <optional>

class ListGrid;
class QAction;
class QComboBox;
class QToolButton;

// "Kostenplanung" (module 40): replacement investments, spare-part and external costs and
// internal service costs per year, of all cost centres or of the items of one, actual and
// forecast. The window only reads; the table is built anew at every activation and whenever a
// choice changes, read in the background over years of orders and all tasks.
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

    // Rebuilds the view the cost-centre choice asks for; the table follows when its read ends.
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
    // The rows with their investments are shown while the running costs are read, the
    // caption still saying that the table is being built; `fertig` the whole table.
    void zeige(const InvPlanTabelle &tabelle, bool fertig);
    void zeigeAggregatKosten(const InvPlanTabelle &tabelle, bool fertig);
    void zeigeKstKosten(const InvPlanTabelle &tabelle, bool fertig);
    void zeigeTabelle(const InvPlanTabelle &tabelle, const QStringList &titel);
    void blendeLeerzeilen();
    void setzeAggregatTitel();
    void optimiereSpalten(int ersteWertspalte);
    // The first value column of the view shown.
    int ersteWertspalte() const;

    InvAuswahl auswahl() const;

    // The choice's entries give their centres' item counts once a read brings them.
    void zeigeAnzahlen(const QHash<int, int> &anzahlen);
    // Counting the items reads the whole register: the choice is filled without the counts,
    // and a build counts them after its table until one has brought them.
    static InvPlanTabelle mitAnzahlen(InvPlanung &plan, bool zaehlen, const InvPlanung::Vorab &vorab,
                                      const std::function<InvPlanTabelle(const InvPlanung::Vorab &)> &laden);

    QList<InvKostenstelle> m_stellen; // the choice's entries
    QList<int> m_kstIds;
    // The centres read for the choice at creation, which the first build lists; later builds
    // read them anew, as another user may have given a centre its first item since.
    std::optional<QList<InvKostenstelle>> m_stellenDerErstellung;
    bool m_aktiviert = false;
    BackgroundRead<InvPlanTabelle> m_read;
    bool m_anzahlenGezeigt = false;
};
