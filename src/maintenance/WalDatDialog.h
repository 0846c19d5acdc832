#pragma once

#include "BackgroundRead.h"
#include "ModuleWindow.h"
#include "WalOverviewData.h"
#include "WalOverviewRules.h"

#include <QIcon>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class WalSammelDialog;
class TEdiWalFrm;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Wartungsübersicht" (module 19): the work orders that are not information or instruction
// entries, in a tree by status (each branch read when it is first opened, its count from
// the server) or under their equipment items, filtered by department or staff member,
// priority and MSR address; the selected order is edited on the right, and a status
// changed there moves its node to its new branch.
class TWalDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TWalDatDlg(QWidget *parent = nullptr);
    ~TWalDatDlg() override;

    // What a tree node is.
    enum class Knoten { Wurzel, StatusWurzel, Platzhalter, Wartung, Aggregat };
    static constexpr int KindRole = Qt::UserRole;
    static constexpr int IdRole = Qt::UserRole + 1;    // Wal_Id, Agr_Id, or the status of a status root
    static constexpr int DatumRole = Qt::UserRole + 2; // the order's date (status view)
    static constexpr int BildRole = Qt::UserRole + 3;  // image of IlAtpTree

    QTreeWidget *TV1;
    QComboBox *CB0;
    QComboBox *CBP;
    QComboBox *CF;
    QLabel *TitelRechts;
    TEdiWalFrm *EdiWalFrm1;

    int modus() const { return m_modus; }
    int aktWalId() const { return m_aktWalId; }
    const WalFilter &filter() const { return m_filter; }
    QTreeWidgetItem *statusWurzel(int status) const { return m_statusRoots[status]; }
    QTreeWidgetItem *findeWartung(int walId) const;
    bool commandEnabled(const QString &name) const;
    void triggerCommand(const QString &name);

    // Views and filters.
    void MnuStatusClick();
    void MnuBaumClick();
    void setModus(int modus);
    void setBearbeiterFilter(bool on);
    void setZeitfenster(const QDate &erledigtAb);
    void filterChanged();

    // The status view.
    void LadeStatusBaum();
    void LadeStatusZweig(int status);
    void ZaehleStatus(int status);
    void AktualisiereStatusBaum();
    // The equipment view.
    void LadeAggregatBaum();
    void PruefeAggregatBaum();

    // Commands.
    void BtnUebernehmenClick();
    void BtnNeuClick();
    void BtnLoeschenClick();
    // The print dialog of the orders chosen in the tree; planned orders it printed move on.
    void BtnDruckenClick();
    // "Rüstliste erstellen": the picking list of the open or the planned orders of the filter.
    void BtnRuestlisteClick();
    // Batch acknowledgement and mass planning: the filter handed over, the tree refreshed.
    void sammelDialog(WalSammelDialog &dialog, const QString &titel);
    void enableBatchCommands();
    void BtnSuchenClick();
    void BtnAnpassenClick();
    void MnuMsfNeuClick();
    void MnuMsfLoeschenClick();
    void PmAggregatClick();

    // Chooses an equipment item for a new fault: the item, or 0 when none was chosen. The
    // program installs the equipment picker; grpId restricts it to a department (-1: none).
    using AggregatWahl = std::function<int(int grpId, QWidget *parent)>;
    static void setAggregatWahl(AggregatWahl wahl);

protected:
    void firstActivation() override;
    void activated() override;
    void FormCloseQuery(bool &canClose) override;
    // The order in the editor pane is the window's record: the window's save saves it.
    bool saveChanges() override;

private:
    void buildToolBar();
    void buildMenus();
    void fillCombos(const WalTreeSettings &settings);
    void fillPersonCombo(bool bearbeiter, bool inaktive);
    void readFilter();
    QIcon icon(int bild) const;

    QTreeWidgetItem *addStatusRoot(QTreeWidgetItem *root, int status);
    QTreeWidgetItem *addPlaceholder(QTreeWidgetItem *parent);
    QTreeWidgetItem *orderNode(const WalZeile &z, int status) const;
    QTreeWidgetItem *refreshNode(const WalZeile &z, int status) const;
    void setCountCaption(int status, int count);
    // The orders of each status (index 1 to 4) that the filters show.
    using StatusZaehlung = std::array<int, 5>;
    void zaehlungAngekommen(const StatusZaehlung &n);
    bool isLoaded(const QTreeWidgetItem *root) const;
    void unload(QTreeWidgetItem *root);
    void sortBranch(QTreeWidgetItem *parent);
    int ampel(const WalZeile &z) const;

    void onCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void onExpanded(QTreeWidgetItem *node);
    void onCollapsed(QTreeWidgetItem *node);
    void showOrder(QTreeWidgetItem *node);
    void enableCommands(QTreeWidgetItem *node);
    // Saves the order of the node and brings the node in line with the saved order. False
    // when the editor refused.
    bool speichereKnoten(QTreeWidgetItem *node, bool abfrage);
    void moveToStatus(QTreeWidgetItem *node, const WalZeile &z);
    void selectOrderInTree(int walId, int status);
    int statusOf(const QTreeWidgetItem *node) const;
    void showPopup(const QPoint &pos);

    // The editor pane: saves and loads the order shown on the right.
    bool editorSpeichern(bool abfrage);
    void editorLaden(int walId);
    void editorZeigen(bool sichtbar);

    WalOverviewData m_data;
    WalFilter m_filter;
    WalAnzSettings m_anz;
    bool m_nameOrder = true;
    int m_modus = 1;
    int m_aktWalId = -1;
    bool m_quiet = false;
    bool m_refreshOnActivate = false;
    QList<int> m_personIds;
    QList<int> m_prioIds;
    QTreeWidgetItem *m_root = nullptr;
    std::array<QTreeWidgetItem *, 5> m_statusRoots{};
    QList<QIcon> m_icons;

    QWidget *m_treePanel;
    QLabel *m_treeTitle;
    QSplitter *m_splitter;
    QStackedWidget *m_pages;
    QPushButton *Button1;
    QMenu *PMTree;
    QMenu *PmFilter;
    QHash<QString, QAction *> m_commands;
    QAction *MnuStatus;
    QAction *MnuBaum;
    QAction *MnuGruppen;
    QAction *MnuBearbeiter;
    std::array<QAction *, 3> m_zeitfenster{};
    BackgroundRead<StatusZaehlung> m_zaehlung{this, [this](const StatusZaehlung &n) { zaehlungAngekommen(n); }};
};
