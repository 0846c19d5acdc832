/*
 * Lets the user mark branches of the equipment tree and returns the ids of their top nodes in LB0.
 * The state lives in the nodes themselves: the top of a chosen branch carries RootMark, the loaded
 * nodes below it BranchMark, and setMark keeps data, font and icon in step. Because the tree loads
 * lazily, childrenLoaded passes the mark on when a node is expanded. After a change of the root
 * marks okFolgt decides whether Ok is enabled.
 */
#include "ExcFilDialog.h"

#include "EquipmentTree.h"
#include "FmBldDialog.h"
#include "ThemeIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Placed directly after MarkRole so the two cannot collide. It keeps the node's icon from before
// its first mark.
constexpr int BaseIconRole = TExcFilDlg::MarkRole + 1;

// Every node below `node` that is loaded, placeholders included.
QList<QTreeWidgetItem *> loadedBelow(QTreeWidgetItem *node)
{
    // Works with a list of pending nodes instead of recursion. The node itself is not in the
    // result, and the order is not that of the tree.
    QList<QTreeWidgetItem *> nodes;
    QList<QTreeWidgetItem *> pending{node};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *n = pending.takeLast();
        for (int i = 0; i < n->childCount(); ++i) {
            nodes.append(n->child(i));
            pending.append(n->child(i));
        }
    }
    return nodes;
}

// The position in the list is the icon index that the tree looks up. Without FmBldDlg the list is
// empty and nodes get an empty icon.
QList<QIcon> typeIcons()
{
    QList<QIcon> icons;
    if (FmBldDlg)
        for (const QPixmap &image : FmBldDlg->IL1.images)
            icons << QIcon(image);
    return icons;
}

} // namespace

TExcFilDlg::TExcFilDlg(Db &db, const QList<int> &chosen, QWidget *parent)
    : QDialog(parent), TV1(new EquipmentTree(db, this))
{
    setObjectName(QStringLiteral("ExcFilDlg"));
    setWindowTitle(QStringLiteral("Root-Aggregate zum Export wählen"));
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setIndentation(27);
    TV1->setTypeIcons(typeIcons());
    QPalette palette = TV1->palette();
    palette.setColor(QPalette::Base, QColor(231, 239, 245));
    TV1->setPalette(palette);
    // Children loaded below a marked node take the branch mark; the tree loads them first.
    connect(TV1, &QTreeWidget::itemExpanded, this, &TExcFilDlg::childrenLoaded);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MnuSelect = PopupMenu1->addAction(commandIcon(Command::Free), QStringLiteral("Aggregat anwählen"), this,
                                      &TExcFilDlg::MnuSelectClick);
    MnuSelect->setObjectName(QStringLiteral("MnuSelect"));
    PopupMenu1->addSeparator();
    MnuUnselect = PopupMenu1->addAction(commandIcon(Command::Delete), QStringLiteral("Aggregat abwählen"), this,
                                        &TExcFilDlg::MnuUnselectClick);
    MnuUnselect->setObjectName(QStringLiteral("MnuUnselect"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TExcFilDlg::PopupMenu1Popup);
    TV1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu commands act on the current item, so the node under the mouse is made current
    // first. A click beside the nodes keeps the present one, and without any no menu opens.
    connect(TV1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QTreeWidgetItem *node = TV1->itemAt(pos))
            TV1->setCurrentItem(node);
        if (TV1->currentItem())
            PopupMenu1->popup(TV1->viewport()->mapToGlobal(pos));
    });

    auto *kopf = new QLabel(QStringLiteral("  Auswahl der Aggregate  (Pop-Up rechte Maustaste)"), this);
    kopf->setFrameShape(QFrame::StyledPanel);
    kopf->setMinimumHeight(27);
    BtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    connect(BtnOk, &QPushButton::clicked, this, &TExcFilDlg::BtnOkClick);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(kopf);
    layout->addWidget(TV1, 1);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
    resize(520, 640);

    // The order counts: the root must exist before ancestors can be expanded, and the chosen nodes
    // are loaded only by that expansion.
    TV1->BaumLaden();
    oeffneVorfahren(chosen);
    auswahlZeigen(chosen);
}

// A node without data counts as NoMark, so newly loaded nodes need no initial value.
TExcFilDlg::Mark TExcFilDlg::mark(const QTreeWidgetItem *node)
{
    const QVariant m = node->data(0, MarkRole);
    return m.isValid() ? Mark(m.toInt()) : NoMark;
}

void TExcFilDlg::setMark(QTreeWidgetItem *node, Mark mark)
{
    if (TExcFilDlg::mark(node) == mark)
        return;
    node->setData(0, MarkRole, mark == NoMark ? QVariant() : QVariant(int(mark)));
    QFont font = node->font(0);
    font.setBold(mark == RootMark);
    node->setFont(0, font);
    // The marks are the two overlays that the shared image list registers.
    if (!node->data(0, BaseIconRole).isValid())
        node->setData(0, BaseIconRole, node->icon(0));
    // Overlays are always painted on the saved icon. A node going from BranchMark to RootMark
    // therefore shows one overlay, not two on top of each other.
    const QIcon base = node->data(0, BaseIconRole).value<QIcon>();
    // Without an image list or a registered overlay (index below 0) the plain icon stays; the mark
    // itself and the bold font are already set.
    if (mark == NoMark || !FmBldDlg || FmBldDlg->IlAtpTree.overlays[size_t(mark)] < 0) {
        node->setIcon(0, base);
        return;
    }
    const int size = TFmBldDlg::IconSize;
    // A new pixmap has undefined content, hence the transparent fill when there is no base icon.
    QPixmap marked = base.isNull() ? QPixmap(size, size) : base.pixmap(size, size);
    if (base.isNull())
        marked.fill(Qt::transparent);
    QPainter painter(&marked);
    painter.drawPixmap(0, 0, FmBldDlg->IlAtpTree.image(FmBldDlg->IlAtpTree.overlays[size_t(mark)]));
    node->setIcon(0, QIcon(marked));
}

// Overwrites whatever marks lie below: a RootMark deeper in the branch becomes BranchMark, so a
// branch is not listed a second time through one of its parts.
void TExcFilDlg::markBranch(QTreeWidgetItem *node, Mark own, Mark below)
{
    setMark(node, own);
    for (QTreeWidgetItem *n : loadedBelow(node))
        setMark(n, below);
}

// Runs at every expansion, not just the first; children that already have a mark are skipped, and
// below an unmarked node nothing happens.
void TExcFilDlg::childrenLoaded(QTreeWidgetItem *node)
{
    if (mark(node) == NoMark)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        if (mark(node->child(i)) == NoMark)
            markBranch(node->child(i), BranchMark, BranchMark);
}

void TExcFilDlg::oeffneVorfahren(const QList<int> &chosen)
{
    // Every ancestor once, from the top down; a missing item or a circle of parents
    // opens nothing.
    QList<int> vorfahren;
    // Shared ancestors are entered once: paths 1, 4 and 1, 7 give 1, 4, 7.
    for (int id : chosen)
        for (int ancestor : TV1->data().ancestors(id).value_or(QList<int>()))
            if (!vorfahren.contains(ancestor))
                vorfahren.append(ancestor);
    // Expanding a node loads its children, which is what lets findNode find the next ancestor in
    // the list.
    for (int id : vorfahren)
        if (QTreeWidgetItem *node = TV1->findNode(id))
            node->setExpanded(true);
}

void TExcFilDlg::auswahlZeigen(const QList<int> &chosen)
{
    QTreeWidgetItem *first = nullptr;
    // The result does not depend on the order of the ids. If 7 lies below 4 and comes first, it
    // gets RootMark, and markBranch for 4 then turns that into BranchMark. Ids without a node are
    // passed over.
    for (int id : chosen) {
        QTreeWidgetItem *node = TV1->findNode(id);
        if (!node)
            continue;
        if (!first)
            first = node;
        // A root inside another chosen branch is part of that branch.
        bool inChosenBranch = false;
        for (QTreeWidgetItem *p = node->parent(); p && !inChosenBranch; p = p->parent())
            inChosenBranch = mark(p) != NoMark;
        if (!inChosenBranch)
            markBranch(node, RootMark, BranchMark);
    }
    if (first) {
        TV1->setCurrentItem(first);
        TV1->scrollToItem(first);
    }
    okFolgt();
}

// Both commands are blocked below a marked parent: a branch can be changed only at its top, so it
// has no gaps.
void TExcFilDlg::PopupMenu1Popup()
{
    QTreeWidgetItem *node = TV1->currentItem();
    const bool frei = node && (!node->parent() || mark(node->parent()) == NoMark);
    MnuSelect->setEnabled(frei);
    MnuUnselect->setEnabled(frei);
}

// Chosen nodes further down are absorbed into the new branch.
void TExcFilDlg::MnuSelectClick()
{
    if (QTreeWidgetItem *node = TV1->currentItem())
        markBranch(node, RootMark, BranchMark);
    okFolgt();
}

void TExcFilDlg::MnuUnselectClick()
{
    if (QTreeWidgetItem *node = TV1->currentItem())
        markBranch(node, NoMark, NoMark);
    okFolgt();
}

// To be called after any change that can set or remove a RootMark. childrenLoaded can do without,
// as it only adds BranchMark.
void TExcFilDlg::okFolgt()
{
    bool any = false;
    for (QTreeWidgetItemIterator it(TV1); *it && !any; ++it)
        any = mark(*it) == RootMark;
    BtnOk->setEnabled(any);
}

void TExcFilDlg::BtnOkClick()
{
    // Rebuilt from the tree, so the ids come in tree order, not in the order of the list passed
    // in. Placeholders are left out because their id stands for no item.
    LB0.clear();
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if (mark(*it) == RootMark && EquipmentTree::idOf(*it) != EquipmentTree::PlaceholderId)
            LB0.append(EquipmentTree::idOf(*it));
    accept();
}
