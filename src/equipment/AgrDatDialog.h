#pragma once

#include "BackgroundRead.h"
#include "EquipmentSave.h"
#include "TreeData.h"
#include "TreeRules.h"
#include "ModuleWindow.h"

#include <QList>

#include <memory>

class EquipmentTree;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QToolBar;
class QTreeWidgetItem;
class CounterTab;
class LifeRecordTab;
class QMenu;
class TaskTab;
class TArtLstFrm;
class TEdiDokFrm;
class TEdiTedFrm;

// The equipment register's module window: the tree on the left and the selected item's
// record on seven tabs, each loaded when it is shown. Other windows ask it to show an item
// through GotoAgrId and GotoWatId; the tabs of the tasks, the counter and the life record
// are hosts into which their frames plug.
class TAgrDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Tab { TabGrunddaten, TabTechDaten, TabArtikel, TabWartungen, TabZaehler, TabLebenslauf, TabDokumentation };

    explicit TAgrDatDlg(QWidget *parent = nullptr);
    ~TAgrDatDlg() override;

    // Save-all of the item, its task and the tabs' frames, in one transaction. Asks X-10
    // first when `Fragen` and not saving automatically. False when nothing was saved and the
    // selection or the window must stay (a duplicate MSR number, a refused write).
    bool Speichern(bool Fragen);
    // Expands the path to the item and selects it.
    void GeheZu(int agrId);

    // Commands
    void BtnNeuClick();
    void BtnBenAdrClick();
    void BtnAggrLieferantClick();
    void BtnUebernehmenClick();
    void BtnAbbrechenClick();
    void BtnIBSDatumClick();
    void BtnRemoteClick();
    void BtnSuchenClick();
    void BtnAnpassenClick();

    // Tree editing (with "Freigabe Editieren Aggregatebaum" down).
    void AgrCopyClick();
    void TreeCopyClick();
    void PmAusschneidenClick();
    void TreeInsClick();
    void DelTreeClick();
    // Whether the dragged node may be dropped onto the target, and the drop itself.
    bool dropErlaubt(QTreeWidgetItem *dragged, QTreeWidgetItem *target) const;
    void KnotenVerschieben(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    // "Unterlagerten Aggregaten dieses IBS-Datum eintragen".
    void MnuIbsDatumClick();
    // The tree, task, counter-chart and parts-list printouts of the selected item.
    void AgbDruckenClick();
    void AgwDruckenClick();
    void AgrZwDruckenClick();
    void BestehendAusDruckenClick();
    void BtnPreisClick();
    void BtnArtLinkClick();
    // "Aggregatetyp aus Liste auswählen".
    void Btn12Click();
    void BtnFilterZeigenClick();
    // The equipment data sheets and the life-record report of the item or its branch.
    void AgrDatenDruckenClick();
    void AgrZweigDruckenClick();
    void AgrTypDatenDruckenClick();
    void LebenslaufreportClick();
    void RevisionsberichtClick();
    // "Exportieren von Aggregatedaten": the export dialog for the selected item.
    void AgrExportClick();
    // "Exportieren Techdaten in Vorlagedatei": the template export from the selected item.
    void AgrExpVorlageClick();

    EquipmentTree *tree() const { return TV1; }
    QTabWidget *pages() const { return PC1; }
    // The empty page of a tab whose frame another part of the program provides.
    QWidget *tabHost(Tab tab) const;
    TEdiDokFrm *dokFrame() const { return EdiDokFrm1; }
    TEdiTedFrm *tedFrame() const { return EdiTedFrm1; }
    TArtLstFrm *artLstFrame() const { return ArtLstFrm1; }
    CounterTab *counterTab() const { return ZaehlerTab; }
    TaskTab *taskTab() const { return WatTab; }
    LifeRecordTab *lebTab() const { return LebTab; }
    int ausschneidenAgrId() const { return AusschneidenAgrId; }
    QLabel *treeTitle() const { return PTreeTitel; }
    QString aktAgrId() const { return AktAgrId; }
    bool msrNeuBilden() const { return m_save->msrNeuBilden(); }

    // The master-data controls.
    QComboBox *CB10, *CB11, *CB12, *CB13, *DBLookupComboBox1;
    QLineEdit *ED1, *DBEdit1, *EdArtLink, *DBEdit5, *EdLieferant, *DBEdit2, *DBEdit4, *DBEDIT7, *DBAdvEdit2;
    QPlainTextEdit *DBMemo1;
    QToolButton *Btn12, *BtnBenAdr, *BtnArtLink, *BtnAggrLieferant, *BtnIBSDatum, *BtnPreis;
    QToolButton *BtnEdit, *BtnNeu, *BtnDrucken, *BtnUebernehmen, *BtnSuchen, *BtnAbbrechen, *BtnFilter;
    QAction *BtnRemote;
    QToolButton *BtnKopieren, *BtnZweigkopieren, *BtnAusschneiden, *BtnEinfuegen, *BtnLoeschen, *BtnNode;
    QMenu *PMTree;
    QAction *MnuArtikel;
    QToolButton *BtnExport = nullptr;
    QToolButton *BtnStammdaten = nullptr;
    QAction *MnuAgrExport = nullptr;

protected:
    bool hasUnsavedChanges() const override;
    bool refusedBeforeAsking() override;
    bool saveChanges() override { return Speichern(false); }
    void discardChanges() override;
    void activated() override;
    void deactivated() override;

public:
    void FormCloseQuery(bool &canClose) override;

private:
    class ArlPart;
    class DokPart;
    class TedPart;
    class ZaePart;
    struct Binding
    {
        QWidget *control;
        QString column;
    };

    void buildToolBar();
    void buildMenus();
    QWidget *buildGrunddaten();
    void bind(QWidget *control, const QString &column);
    // Fills the lookup boxes from their lists; they then show the item's choices again.
    void fillLookups();
    void showItemValues();
    void writeControl(const Binding &b);
    void ArtLinkAnzeigen();
    // The item's description and MSR number over the tabs.
    void TitelZeigen();
    void LieferantAnzeigen();
    void enableItemButtons();
    void auswahlGeaendert();
    void knotenWechsel(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void tabGezeigt(int index);
    void KnotenNachSpeichern();
    void setAnzeigeModus(int mode);
    void saveProfiles();
    void TechDatenLaden();
    void buildEditCommands(QToolBar *bar);
    void buildTreeMenu();
    QMenu *buildBearbeitenMenu();
    void buildRemoveMenus();
    // The counter chart's pop-up.
    void buildChartMenu();
    // Adds the parts-list printout to the tool bar and keeps the counter chart's view for
    // the chart printout.
    void buildTreePrintouts();
    void pasteReset();
    // Copies the selected item, or with `zweig` its whole branch, onto the clipboard.
    void kopieren(bool zweig);
    // Rebuilds the tree (after the type filter changed) and selects its first node.
    void BaumNeu();
    // Rebuilds the long MSR numbers now when an MSR number changed and they follow the tree.
    void LangeMsrJetzt();
    // Moves the node below the target (first child) or, with vorZiel, in front of it among
    // its siblings; only a move to another parent is written. False when refused.
    bool umhaengen(QTreeWidgetItem *node, QTreeWidgetItem *target, bool vorZiel);
    void editButtonsFollow();
    void LebenslaufLaden(bool neu);
    // Opens a life-record entry in the editor of its kind; true when one was opened.
    bool eintragOeffnen(int walId, int herkunft);
    // Shows the tabs the user's view (AggrTab.Ini) keeps.
    void AnsichtAnwenden();
    SaveSettings saveSettings() const;
    int agrValue(const QString &column) const;
    // The shown item's description as it stands, typed changes included: the page
    // "Grunddaten" shows it only once it has been opened for the item.
    QString bezeichnung() const;
    // Counting the register reads every item: the title follows from the background.
    void BaumTitelZeigen();
    void BaumTitelZeigen(int anzahl);

    EquipmentTree *TV1;
    QSplitter *m_splitter;
    QLabel *PTreeTitel;
    QLabel *TitelRechts;
    QTabWidget *PC1;
    QList<QWidget *> m_tabs;
    TArtLstFrm *ArtLstFrm1;
    TEdiDokFrm *EdiDokFrm1;
    TEdiTedFrm *EdiTedFrm1;
    CounterTab *ZaehlerTab;
    TaskTab *WatTab;
    LifeRecordTab *LebTab;
    // The Zweigkopie: the copied item or branch, in pre-order.
    QList<TreeItem> m_zweigkopie;
    QTimer *TimEdit;
    QTimer *TimLBenadr;
    QList<Binding> m_bindings;
    std::unique_ptr<ArlPart> m_arlPart;
    std::unique_ptr<DokPart> m_dokPart;
    std::unique_ptr<TedPart> m_tedPart;
    std::unique_ptr<ZaePart> m_zaePart;
    std::unique_ptr<EquipmentSave> m_save;
    BackgroundRead<int> m_anzahl{this, [this](int anzahl) { BaumTitelZeigen(anzahl); }};
    QList<int> m_typeFilter;
    AggrTreeSettings m_treeSettings;

    QString AktAgrId = QStringLiteral("-1");
    QString GrunddatenFuer = QStringLiteral("-1");
    QString TechDatenFuer = QStringLiteral("-1");
    QString ZaehlerFuer = QStringLiteral("-1");
    QString LebenslaufFuer = QStringLiteral("-1");
    bool StuecklisteGeladen = false;
    bool DokumenteGeladen = false;
    bool Schreibrecht = false;
    int EigenesModul = 0;
    bool ErsteAktivierung = true;
    int LetzterKnoten = -1;
    bool MsrEindeutig = false;
    bool LangeMsr = false;
    int AusschneidenAgrId = -1;
    int m_zaehlerAnsichtTage = 0;
    bool m_loading = false;
    // The window moves the selection itself: the tree's change event neither saves nor loads.
    bool m_quiet = false;
};
