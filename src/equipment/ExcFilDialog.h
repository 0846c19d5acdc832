#pragma once

#include <QDialog>
#include <QList>

class Db;
class EquipmentTree;
class QAction;
class QMenu;
class QPushButton;
class QTreeWidgetItem;

// "Root-Aggregate zum Export wählen": the equipment tree, read lazily, in which the user
// marks the items below which the equipment data export collects its rows. A chosen item
// carries the root mark, every loaded item in its branch the branch mark; an item inside
// a chosen branch cannot be chosen on its own, so the roots handed back never nest.
class TExcFilDlg : public QDialog
{
    Q_OBJECT
public:
    enum Mark { NoMark = -1, RootMark = 2, BranchMark = 3 };
    static constexpr int MarkRole = Qt::UserRole + 20;

    // chosen: the roots chosen so far; their ancestors are opened and they are marked.
    TExcFilDlg(Db &db, const QList<int> &chosen, QWidget *parent = nullptr);

    // After "Ok": every item with the root mark, in tree order.
    QList<int> LB0;

    EquipmentTree *tree() const { return TV1; }
    static Mark mark(const QTreeWidgetItem *node);
    // "Aggregat anwählen" and "Aggregat abwählen" on the selected node.
    void MnuSelectClick();
    void MnuUnselectClick();
    // The entries' state for the selected node, as the pop-up sets it when it opens.
    void PopupMenu1Popup();
    void BtnOkClick();

    QMenu *PopupMenu1;
    QAction *MnuSelect;
    QAction *MnuUnselect;
    QPushButton *BtnOk;

private:
    void setMark(QTreeWidgetItem *node, Mark mark);
    // The node and every node loaded below it.
    void markBranch(QTreeWidgetItem *node, Mark own, Mark below);
    void childrenLoaded(QTreeWidgetItem *node);
    void oeffneVorfahren(const QList<int> &chosen);
    void auswahlZeigen(const QList<int> &chosen);
    void okFolgt();

    EquipmentTree *TV1;
};
