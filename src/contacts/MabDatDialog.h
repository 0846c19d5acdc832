#pragma once

#include "ModuleWindow.h"

class CachedDataset;
class Db;
class ListGrid;
class OrgGrid;
class OrgTree;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidgetItem;
class QWidget;

// "Abteilungen / Mitarbeiter / Kostenstellen": the departments with their staff in a tree,
// a form for a department or a staff member, and the editable lists of hourly rates and
// cost centres. Works on the staff data module's datasets.
class TMabDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    // Tree nodes by kind (the node's state index).
    enum NodeKind { Root = 0, DepartmentsFolder = 10, Department = 11, StaffMember = 12, Rates = 20, CostCentres = 30 };
    // Overlay marks: a department in use, a staff member that may not be deleted.
    enum Overlay { NoOverlay = -1, DepartmentInUse = 0, StaffInUse = 1 };

    static constexpr int IdRole = Qt::UserRole;
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int OverlayRole = Qt::UserRole + 2;

    explicit TMabDatDlg(QWidget *parent = nullptr);
    ~TMabDatDlg() override;

    static NodeKind kindOf(const QTreeWidgetItem *node);
    QTreeWidgetItem *node(NodeKind kind, int id = 0) const;
    int viewMode() const;
    OrgGrid &grid() const { return *m_grid; }

    // Checks and saves what was changed on the right side; asks X-10 first when `Fragen`
    // and automatic saving is off. False when the user chose to correct a rejected entry
    // or a save failed: the caller then stays where it is.
    using ModuleWindow::Speichern;
    bool Speichern(bool Fragen);

    void BtnNeuClick();
    void BtnSichernClick();
    void BtnLoeschenClick();
    void BtnUndoClick();
    void BtnDruckenClick();
    void CB0Change();
    // Drops a staff member on a node: only a department takes it.
    void MabVerschieben(QTreeWidgetItem *staff, QTreeWidgetItem *target);

    OrgTree *TV1;
    QSplitter *Splitter1;
    QLabel *TitelRechts;
    QStackedWidget *PC1;
    QWidget *TSLeer;
    QWidget *TSGrp;
    QWidget *TSMab;
    QWidget *TSGrid;
    QLineEdit *EdGrpName;
    QLineEdit *EdMabPerNr;
    QLineEdit *EdMabName;
    QComboBox *CBMabSts;
    QComboBox *CBMabAZeit;
    QCheckBox *CBMabStdErfass;
    QLineEdit *EdMabTel;
    QLineEdit *EdMabNatel;
    QLineEdit *EdMabEMail;
    ListGrid *SgDat;
    QComboBox *CB0;
    QToolButton *BtnNeu;
    QToolButton *BtnSichern;
    QToolButton *BtnLoeschen;
    QToolButton *BtnUndo;
    QToolButton *BtnDrucken;
    QToolButton *BtnHelp;
    QToolButton *BtnClose;
    QAction *MnuNeu;
    QAction *MnuLoeschen;
    QMenu *PopupTree;
    QAction *PopNeu;
    QAction *PopLoeschen;
    QMenu *PopupGrid;
    QAction *PopGridNeu;
    QAction *PopGridLoeschen;
    QTimer *Timer1;

protected:
    bool hasUnsavedChanges() const override;
    bool refusedBeforeAsking() override;
    bool saveChanges() override;
    void discardChanges() override;
    void activated() override;
    void applyReadOnly() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBar();
    QWidget *createTreePanel();
    QWidget *createPages();
    QWidget *createStaffPage();
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, NodeKind kind, const QString &caption, int id = 0);
    void setOverlay(QTreeWidgetItem *node, Overlay overlay);

    void BaumLaden();
    void BaumStatus();
    void TV1Changed(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void TV1SelectionChanged();
    void showPage(QWidget *page, const QString &title);
    void loadDepartmentPage();
    void loadStaffPage();
    void GridLaden(int kind);
    // The checks before any question to save: a name another record holds, or a list entry
    // that cannot be saved, is refused with its own message. False when the user stays on it
    // to correct it; `save` turns false when something was refused.
    bool pruefen(bool &save);
    void GridSpalten();
    void GridZelleGewaehlt();
    void enableActions(bool neu, bool loeschen);
    void updateEMailLink();
    // A rejected entry: the message answered; true when the user chose to correct it.
    bool rejected(const QString &message, QWidget *field);
    bool gridChanged() const;
    bool canEdit() const;
    void reportFailedSave(const QString &reason);

    Db &m_db;
    CachedDataset &IBQGrp;
    CachedDataset &IBQMab;
    OrgGrid *m_grid;
    int m_viewMode = 0;
    bool m_loading = false;
    bool m_reverting = false;
    QWidget *m_focusAfterCheck = nullptr;
};
