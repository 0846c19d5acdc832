#pragma once

#include "DefLists.h"
#include "Messages.h"
#include "ModuleWindow.h"

#include <QList>

class Db;
class ListGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TEdiWaaFrm;

// "Definitionen": the master lists every other window chooses from, in one tree by area,
// with a page for the selected node: a type, a list in the grid, or the maintenance
// templates. Writes through the definitions data module's datasets; its questions use the
// standard message dialog.
class TDefDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    // Node codes of the tree.
    enum Code {
        Root = 0, AreaAggregate = 1, AreaBestell = 2, AreaZaehler = 3, AreaLager = 4, AreaWartung = 6,
        Typen = 12, Prioritaeten = 13, Zustaende = 14, Herkuenfte = 15, Stoerursachen = 16,
        Kommisionen = 17, Lagerorte = 18, AreaTechDaten = 19, OhneGruppe = 20, Gruppe = 21,
        Zaehlereinheiten = 50, Typ = 120, Vorlagen = 140
    };
    static constexpr int CodeRole = Qt::UserRole;
    static constexpr int IdRole = Qt::UserRole + 1;
    static constexpr int OverlayRole = Qt::UserRole + 2;
    // Columns of the list grid.
    enum ListColumn { ColStatus, ColField1, ColField2, ColLinks, ColId, ColLoaded1, ColLoaded2 };
    // Columns of the template grid.
    enum TemplateColumn { ColIcon, ColTyp, ColStd, ColZeit, ColBezeichnung, ColSatId };

    explicit TDefDatDlg(QWidget *parent = nullptr);
    ~TDefDatDlg() override;

    static int codeOf(const QTreeWidgetItem *node);
    static int idOf(const QTreeWidgetItem *node);
    // The first node with the code (and, when id is not 0, the id); nullptr when none.
    QTreeWidgetItem *findNode(int code, int id = 0) const;
    int selectedCode() const;
    // Selects the node as a click does: the save point of leaving the current node runs first.
    void selectNode(QTreeWidgetItem *node);

    // The save point: writes every page's pending changes, asking X-10 first when `Fragen`
    // and automatic saving is off. False only when a changed type name is refused (D-1).
    bool DatenSichern(bool Fragen);
    bool hasPendingChanges() const;

    // Commands
    void BtnNeuClick();
    void BtnSichernClick();
    void BtnLoeschenClick();
    void BtnUndoClick();
    void BtnDruckenClick();
    void CB0Change();
    // The type page
    void PmKopierenClick();
    void TypLoeschen();
    void SymbolLoeschenClick();
    void SymbolSpeichernClick();
    void Im1DblClick();
    void Sg1DblClick();
    void CB2Click();
    // The list page
    void NeueZeile();
    void ZeileLoeschen();
    void GruppeLoeschen();
    void Verschieben(int targetGroup);
    // The templates page
    void NeueVorlage();
    void VorlageBearbeiten();
    void VorlageLoeschen();
    void IntervallClick();
    void VorlageWaehlen(int row);

    // The print dialog's preselection for the selected node: Alle, AllAggr, AllWal, Nr.
    struct PrintChoice
    {
        bool Alle = false, AllAggr = false, AllWal = false;
        int Nr = 0;
    };
    PrintChoice printChoice() const;

    bool ListeGeaendert = false;
    int AktSatId = -1;

    QTreeWidget *TV1;
    QComboBox *CB0;
    QLabel *TitelRechts;
    QStackedWidget *PC1;
    QWidget *Leer;
    QWidget *AgrTyp;
    QWidget *TabDat;
    QWidget *TabWart;
    QToolButton *BtnNeu;
    QToolButton *BtnSichern;
    QToolButton *BtnLoeschen;
    QToolButton *BtnUndo;
    QToolButton *BtnDrucken;
    QToolButton *BtnSchliessen;
    QAction *MnuNeu;
    QAction *MnuLoeschen;
    QMenu *PmTree;
    QAction *PmNeu;
    QAction *PmKopieren;
    QAction *PmLoeschen;
    // type page
    QLineEdit *DBEdit1;
    QLabel *Im1;
    QPushButton *BtnSymbolLoeschen;
    QPushButton *BtnSymbolSpeichern;
    QCheckBox *CB2;
    QFrame *P1;
    ListGrid *Sg1;
    // list page
    QWidget *GruppenZeile;
    QLineEdit *EdGruppe;
    ListGrid *SgDat;
    QMenu *PmDat;
    QAction *PmdatNeu;
    QMenu *PmVerschieben;
    QAction *PmDatLoeschen;
    // templates page
    ListGrid *SgWat;
    QMenu *PmWat;
    QTabWidget *PCWart;
    QComboBox *CBHrk;
    QComboBox *CBWpr;
    QComboBox *CBSts;
    QCheckBox *CBStd;
    QCheckBox *CBZeit;
    QLineEdit *EdIntvStd;
    QLineEdit *EdVWZStd;
    QLineEdit *EdIntvZeit;
    QLineEdit *EdVWZZeit;
    TEdiWaaFrm *EdiWaaFrm1;

protected:
    void FormCloseQuery(bool &canClose) override;
    void firstActivation() override;
    void activated() override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void createMenus();
    void createToolBar();
    QWidget *createTypePage();
    QWidget *createListPage();
    QWidget *createTemplatePage();

    void LadeBaum();
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, int code, const QString &text, int image, int id = 0);
    void setNodeImage(QTreeWidgetItem *node, int image, int overlay);
    void sortChildren(QTreeWidgetItem *parent);
    void PruefeTypenLoeschbar();
    void TV1Changed(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void showNode(QTreeWidgetItem *node);
    void showPage(QWidget *page, const QString &title);
    void setDeleteEnabled(bool on, const QString &menuCaption = {});
    void setNewCommand(bool on, const QString &caption);
    void treePopup(const QPoint &at);
    void runRequest();

    // type page
    void showType(QTreeWidgetItem *node);
    void LadeTypDaten();
    void typeColumnWidths();
    // The templates list: icon 40, type 190, the two interval marks 50 each, the name the rest.
    void templateColumnWidths();
    void showIcon();
    int typeImage(const QVariant &icon) const;
    bool typWrite();

    // list page
    const DefListe *currentList() const;
    void LadeDefListe();
    void fillList(const QList<DefZeile> &rows);
    QList<DefZeile> gridRows() const;
    void PruefeVerwendung();
    void ZeigeUndo();
    void listWrite();
    void listSelectionChanged();
    void listPopup(const QPoint &at);
    void styleListRow(int row);
    void listColumnWidths();
    bool groupDeletable() const;
    void groupRule();
    void postGroupName();
    void locateGroup();

    // templates page
    void LadeVorlagen(int SatId);
    void ZeigeVorlage(int SatId);
    void ZeigeVorlageZeile();
    void fillTemplateFields();
    void templateFieldEdited(const QString &column, const QString &text);
    bool templateWrite(bool ask);
    void showInstructions();

    bool canEdit() const { return m_rw; }
    MsgButton ask(const QString &text, MsgType type, MsgButtons buttons);

    Db &m_db;
    DefLists m_lists;
    bool m_rw = false;
    bool m_firstActivation = true;
    bool m_reverting = false;
    bool m_loading = false;
    bool m_typeNameEdited = false;
    // The instructions page holds the instructions of AktSatId.
    bool m_instructionsLoaded = false;
    int m_filter = 0;
    int m_listCode = 0;
    int m_groupId = 0;
    QSplitter *m_splitter;
    QWidget *m_treePanel;
    struct Undo
    {
        int row;
        int column;
        QVariant before;
    };
    QList<Undo> m_undo;
};
