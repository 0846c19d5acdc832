/*
 * Offers the article categories as a tree of check marks and prints the chosen ones.
 * KategorienLaden builds the tree once from the ids listed in PrnLbDlg->LB1, with everything
 * chosen. From then on the choice changes through Waehlen, which marks a whole branch and lets
 * knoepfeSetzen enable the print buttons only while something is chosen. For printing, auswahl
 * copies the tree into plain KapitelKnoten values, and druckeDokument forms the chapters from them
 * before it starts the printout.
 */
#include "PrinterArtDialog.h"

#include "ArtikelDrucken.h"
#include "CaptionOrderedItem.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "PrnLbDialog.h"
#include "WinColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

bool gewaehlt(const QTreeWidgetItem *node)
{
    return node->checkState(0) == Qt::Checked;
}

// Copies the node with its whole branch. Nodes that are not chosen are copied too, with their
// mark, because a chosen node may lie below one that is not.
KapitelKnoten knoten(const QTreeWidgetItem *node)
{
    KapitelKnoten k{node->text(0), node->data(0, TPrinterArtDlg::IdRole).toInt(), gewaehlt(node), {}};
    for (int i = 0; i < node->childCount(); ++i)
        k.kinder << knoten(node->child(i));
    return k;
}

// Stops at the first chosen node; the children have to be searched even when the node itself is
// not chosen.
bool irgendeinGewaehlt(const QTreeWidgetItem *node)
{
    if (gewaehlt(node))
        return true;
    for (int i = 0; i < node->childCount(); ++i)
        if (irgendeinGewaehlt(node->child(i)))
            return true;
    return false;
}

} // namespace

TPrinterArtDlg::TPrinterArtDlg(Db &db, QWidget *parent) : TPrintOptionsDlg(PrintDialogs::PrinterArt, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterArtDlg"));
    auto *choices = new QWidget(this);
    auto *layout = new QVBoxLayout(choices);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *gruppe = new QGroupBox(QStringLiteral("Anwahl der Kategorien"), choices);
    auto *gruppeLayout = new QVBoxLayout(gruppe);
    gruppeLayout->addWidget(new QLabel(QStringLiteral("  Auswahl der Artikelgruppen zum drucken (Pop-Up rechte Maustaste)"), gruppe));
    TV1 = new QTreeWidget(gruppe);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setHeaderHidden(true);
    TV1->setIndentation(27);
    TV1->setRootIsDecorated(false);
    TV1->setMinimumHeight(260);
    QPalette pal = TV1->palette();
    pal.setColor(QPalette::Base, fromWinColor(0xF5EFE7));
    TV1->setPalette(pal);
    TV1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TV1, &QTreeWidget::itemExpanded, this, [this] { TV1->sortItems(0, Qt::AscendingOrder); });
    m_popup = new QMenu(this);
    QAction *an = m_popup->addAction(QStringLiteral("Artikelgruppe anwählen"), this,
                                     [this] { Waehlen(TV1->currentItem(), true); });
    QAction *ab = m_popup->addAction(QStringLiteral("Artikelgruppe abwählen"), this,
                                     [this] { Waehlen(TV1->currentItem(), false); });
    // The menu offers only the change that is possible: a chosen node can be deselected, any other
    // one selected. Both entries act on the current node; the position serves only to place the
    // menu.
    connect(TV1, &QWidget::customContextMenuRequested, this, [this, an, ab](const QPoint &pos) {
        QTreeWidgetItem *node = TV1->currentItem();
        if (!node)
            return;
        an->setVisible(!gewaehlt(node));
        ab->setVisible(gewaehlt(node));
        m_popup->exec(TV1->viewport()->mapToGlobal(pos));
    });
    gruppeLayout->addWidget(TV1);
    layout->addWidget(gruppe, 1);
    CBTechDat = new QCheckBox(QStringLiteral("inkl. Technische Daten "), choices);
    CBDokDat = new QCheckBox(QStringLiteral("inkl. Dokumentdaten "), choices);
    CBVerwendet = new QCheckBox(QStringLiteral("Anzahl Verwendungen"), choices);
    for (QCheckBox *box : {CBTechDat, CBDokDat, CBVerwendet})
        layout->addWidget(box);
    setChoices(choices);
    TFmBldDlg::InitFormFont(this);
    KategorienLaden();
}

void TPrinterArtDlg::KategorienLaden()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TV1->clear();
    auto *root = new CaptionOrderedItem(QStringList{QStringLiteral("Artikelgruppen")});
    // The id -1 stands for "no parent": categories whose Lka_ParentId is null are filed under the
    // same key below, which makes them children of the root.
    root->setData(0, IdRole, -1);
    root->setCheckState(0, Qt::Checked);
    // The flags leave out Qt::ItemIsUserCheckable, so a click on the box changes nothing.
    // Otherwise a single node could be switched without its branch and without updating the
    // buttons.
    root->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    TV1->addTopLevelItem(root);
    const QList<int> ids = TPrnLbDlg::ids(PrnLbDlg->LB1);
    const QSet<int> gezeigt(ids.cbegin(), ids.cend());
    QHash<int, QList<DbRow>> nachParent;
    for (const DbRow &r : m_db.rows("select Lka_Id, Lka_ParentId, Lka_Bezeichnung from LkaDaten"))
        nachParent[r.at(1).isNull() ? -1 : r.at(1).toInt()] << r;
    // A category the window does not show is left out with everything below it.
    QSet<int> gesehen;
    // The tree grows level by level from the root, each added node waiting in `offen` until its
    // own children are looked up. If 8 lies below 5 and 9 below 8, and only 5 and 9 are shown, 8
    // is skipped and 9 is never reached. `gesehen` lets each id in once, so the loop ends even if
    // the data held an id twice.
    QList<QTreeWidgetItem *> offen{root};
    while (!offen.isEmpty()) {
        QTreeWidgetItem *parent = offen.takeFirst();
        for (const DbRow &r : nachParent.value(parent->data(0, IdRole).toInt())) {
            const int id = r.at(0).toInt();
            if (!gezeigt.contains(id) || gesehen.contains(id))
                continue;
            gesehen.insert(id);
            auto *node = new CaptionOrderedItem(QStringList{u' ' + r.at(2).toString() + u' '});
            node->setData(0, IdRole, id);
            node->setCheckState(0, Qt::Checked);
            node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            parent->addChild(node);
            offen << node;
        }
    }
    TV1->sortItems(0, Qt::AscendingOrder);
    root->setExpanded(true);
    TV1->setCurrentItem(root);
    QApplication::restoreOverrideCursor();
    knoepfeSetzen();
}

// The title depends on KonId, which is set after construction, so it is made on showing.
void TPrinterArtDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    if (KonId != 0)
        setWindowTitle(QStringLiteral("Artikel  von <")
                       + m_db.value("select Kon_Firma from KonDaten where Kon_Id = ?", {KonId}).toString()
                       + QStringLiteral("> drucken"));
    else
        setWindowTitle(QStringLiteral("Artikelgruppe drucken"));
}

// Sets the node and everything below it, but never the nodes above: deselecting a group leaves its
// parent chosen, and choosing a group does not choose its parent. A null node, as when the tree
// has no current item, is ignored.
void TPrinterArtDlg::Waehlen(QTreeWidgetItem *node, bool an)
{
    if (!node)
        return;
    QList<QTreeWidgetItem *> zweig{node};
    while (!zweig.isEmpty()) {
        QTreeWidgetItem *n = zweig.takeFirst();
        n->setCheckState(0, an ? Qt::Checked : Qt::Unchecked);
        for (int i = 0; i < n->childCount(); ++i)
            zweig << n->child(i);
    }
    knoepfeSetzen();
}

void TPrinterArtDlg::knoepfeSetzen()
{
    const bool etwas = TV1->topLevelItemCount() > 0 && irgendeinGewaehlt(TV1->topLevelItem(0));
    BtnDrucken->setEnabled(etwas);
    BtnVorschau->setEnabled(etwas);
}

KapitelKnoten TPrinterArtDlg::auswahl() const
{
    return TV1->topLevelItemCount() > 0 ? knoten(TV1->topLevelItem(0)) : KapitelKnoten{};
}

void TPrinterArtDlg::druckeDokument()
{
    // The chapters are formed anew for each print, so that the printout follows the choice as it
    // stands now.
    KapitelBilden(auswahl());
    ArtikelstammDrucken(m_db, KonId, CBTechDat->isChecked(), CBDokDat->isChecked(), CBVerwendet->isChecked());
}

QString TPrinterArtDlg::vorschauTitel() const
{
    return QStringLiteral("Artikelstamm");
}
