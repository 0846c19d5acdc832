#pragma once

#include "ModuleWindow.h"

class CachedDataset;
class Db;
class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Benutzer / Gruppen bearbeiten": the user groups with their rights for each module and
// the users with login name, password, group and personnel number, in one tree. The
// built-in group and user (id 1) are never shown. Edits the users and groups through DM1's
// datasets IBQSeg and IBQBen, which it opens at creation and closes when it closes.
class TSegDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    // Tree nodes by kind (the node's state index).
    enum NodeKind { Root = 0, GroupsFolder = 10, Group = 11, Area = 12, UsersFolder = 20, User = 21 };
    // Overlay images of a node.
    enum Overlay { NoOverlay = -1, InUse = 5, LoggedIn = 6 };
    // Columns of the rights grid.
    enum RightsColumn { ColSymbol, ColRead, ColWrite, ColText, ColModule };

    static constexpr int IdRole = Qt::UserRole;         // Seg_Id, Ben_Id or the area's number
    static constexpr int KindRole = Qt::UserRole + 1;   // NodeKind
    static constexpr int OverlayRole = Qt::UserRole + 2; // Overlay

    explicit TSegDatDlg(QWidget *parent = nullptr);

    static NodeKind kindOf(const QTreeWidgetItem *node);
    QTreeWidgetItem *groupNode(int segId) const;
    QTreeWidgetItem *userNode(int benId) const;
    // The area node of a group whose area number is `area`.
    QTreeWidgetItem *areaNode(int segId, int area) const;
    int viewFilter() const { return m_filter; }

    // Saves pending changes of the group or user after testing their names; asks general
    // message X-10 first when `ask` and automatic saving is off. False when the user wants
    // to correct a rejected name, or a save failed: the caller then stays where it is.
    bool SegSpeichern(bool ask = true);

    void BtnNeuClick();
    void BtnSichernClick();
    void BtnAusschneidenClick();
    void BtnKopierenClick();
    void BtnDruckenClick();
    void CB0Change();
    void SB1Click();
    void EdBenLoginExit();

    QWidget *PTree;
    QLabel *PTreeTitel;
    QTreeWidget *TV1;
    QSplitter *Splitter1;
    QLabel *TitelRechts;
    QStackedWidget *PC1;
    QWidget *TSLeer;
    QWidget *TSGrp;
    QWidget *TSMenu;
    QWidget *TSBen;
    QLineEdit *EdSegName;
    ListGrid *Sg1;
    QLineEdit *EdBenLogin;
    QLineEdit *EdBenPasswort;
    QPushButton *SB1;
    QComboBox *CBBenSegId;
    QLineEdit *DBEdit1;
    QToolButton *BtnNeu;
    QToolButton *BtnSichern;
    QToolButton *BtnAusschneiden;
    QToolButton *BtnDrucken;
    QToolButton *BtnHelp;
    QComboBox *CB0;
    QAction *MnuNeu;
    QAction *MnuKopieren;
    QAction *MnuLoeschen;
    QMenu *PopupTree;
    QAction *PopNeu;
    QAction *PopKopieren;
    QAction *PopLoeschen;
    QTimer *Timer1;

protected:
    bool hasUnsavedChanges() const override;
    bool saveChanges() override;
    void discardChanges() override;
    void activated() override;
    void applyReadOnly() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void createMenus();
    void createToolBar();
    QWidget *createTreePanel();
    QWidget *createPages();
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, NodeKind kind, const QString &caption, int id = 0);
    void setOverlay(QTreeWidgetItem *node, Overlay overlay);

    void LadeBaum();
    void LadeBereiche(QTreeWidgetItem *group);
    void LadeRechte(QTreeWidgetItem *area);
    void MarkiereGruppen();
    void TV1Changed(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void TV1SelectionChanged();
    void showPage(QWidget *page, const QString &title);
    void loadGroupPage();
    void loadUserPage();
    void fillGroupList();
    // Compares the stored password with the login name and shows it accordingly.
    void showPassword();
    // Shows the password for the login name as typed, by what showPassword() found.
    void showPasswordFor(const QString &name);
    void setPasswordToLoginName();
    void enableActions(bool neu, bool kopie, bool loeschen);
    void Sg1CheckBoxClick(int row, int column, bool checked);
    void Sg1Resize();
    // A rejected name: B-5 or B-11 answered. True when the user chose to correct it.
    bool nameRejected(QLineEdit *field, const QString &message);
    bool groupInUse(int segId) const;
    void insertGroupNode(int segId, const QString &name);
    bool canEdit() const;

    Db &m_db;
    CachedDataset &IBQSeg;
    CachedDataset &IBQBen;
    int m_filter = 0;
    bool m_loading = false;
    bool m_reverting = false;
    QLineEdit *m_rejected = nullptr;
    // Whether the stored password equalled the login name m_passwordName when last compared.
    bool m_passwordIsLoginName = false;
    QString m_passwordName;
};
