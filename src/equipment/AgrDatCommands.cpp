// The equipment window's tree editing, pop-ups and hand-overs to printouts and exports.
#include "AgrDatDialog.h"

#include "CachedDataset.h"
#include "AgrExcelDialog.h"
#include "AgrExpDialog.h"
#include "AgrFilDialog.h"
#include "ArtAusDialog.h"
#include "ArtDatDialog.h"
#include "AtpAusDialog.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmWatDb.h"
#include "EquipmentTree.h"
#include "LifeRecord.h"
#include "LifeRecordTab.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "ReadOnlyMode.h"
#include "Registeransicht.h"
#include "ReportedWrite.h"
#include "TaskTab.h"
#include "ThemeIcons.h"
#include "TimeBarChart.h"
#include "CounterTab.h"
#include "TreeEditing.h"
#include "TreeWindowParts.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "AalEdiDialog.h"
#include "AgrPrnSpezDialog.h"
#include "AgrRepLebDialog.h"
#include "AgrRevLebDialog.h"
#include "FmBldDialog.h"
#include "PrinterAgrDialog.h"
#include "WalEdiDialog.h"
#include "WalEdsDialog.h"
#include "WalInfDialog.h"
#include "WorkArea.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Copying, deleting and printing a branch refuse such a top-level node.
bool isRoot(QTreeWidgetItem *node)
{
    return !node->parent();
}

// A pop-up of its own on a control.
QMenu *popupOn(QWidget *control, QWidget *owner)
{
    // The custom policy replaces the control's own context menu, such as the one a line edit
    // brings. Callers that need current texts or states set them on the menu's aboutToShow, which
    // fires before it appears.
    auto *menu = new QMenu(owner);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, owner,
                     [control, menu](const QPoint &pos) { menu->popup(control->mapToGlobal(pos)); });
    return menu;
}

// The branch of an item as the printouts receive it through the scratch tree: the item
// first, then the items below it in tree order. The scratch tree is left empty.
QList<int> zweigUeberTK1(int agrId)
{
    // TK1 is shared by whoever uses FmBldDlg, so the ids are copied out before the tree is cleared
    // for the next user. The order of the result is the order in which the reports receive the
    // items.
    ScratchTree &tk1 = FmBldDlg->TK1;
    ZweigLaden(DM1->db(), agrId, tk1);
    QList<int> zweig;
    for (const int handle : tk1.preOrder())
        zweig << tk1.node(handle).agrId;
    tk1.clear();
    return zweig;
}

} // namespace

// Builds the tool buttons for copying, cutting, pasting, deleting and moving, then the tree's
// pop-up, and hooks the tree's drag and drop to the same rules as the commands.
void TAgrDatDlg::buildEditCommands(QToolBar *bar)
{
    BtnKopieren = addToolButton(bar, "BtnKopieren", "Aggregat kopieren", Command::New, [this] { AgrCopyClick(); });
    BtnZweigkopieren = addToolButton(bar, "BtnZweigkopieren", "Aggregatezweig kopieren (expandiert)", Command::Group,
                                     [this] { TreeCopyClick(); });
    BtnAusschneiden = addToolButton(bar, "BtnAusschneiden", "Aggregat ausschneiden", Command::Edit, [this] { PmAusschneidenClick(); });
    BtnEinfuegen = addToolButton(bar, "BtnEinfuegen", "Aggregate einfügen", Command::Folder, [this] { TreeInsClick(); });
    // The clipboard commands look as they do in every desktop program.
    for (const auto &[button, icon] : {std::pair{BtnKopieren, "edit-copy"}, std::pair{BtnZweigkopieren, "edit-copy"},
                                       std::pair{BtnAusschneiden, "edit-cut"}, std::pair{BtnEinfuegen, "edit-paste"}})
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon), button->icon()));
    BtnLoeschen = addToolButton(bar, "BtnLoeschen", "Aggregate löschen", Command::Delete, [this] { DelTreeClick(); });
    // The button has no action of its own. Its checked state is read by dropErlaubt and
    // KnotenVerschieben, which then let a node move only among its siblings.
    BtnNode = addToolButton(bar, "BtnNode", "Verschieben innerhalb des Baumknotens", Command::Columns, [] {});
    BtnNode->setCheckable(true);
    // All six start disabled. editButtonsFollow later enables five of them by edit mode and
    // selection, while BtnEinfuegen is switched by the copy, cut and reset methods.
    for (QToolButton *b : {BtnKopieren, BtnZweigkopieren, BtnAusschneiden, BtnEinfuegen, BtnLoeschen, BtnNode})
        b->setEnabled(false);
    buildTreeMenu();
    // The tree asks dropErlaubt whether a target is possible; KnotenVerschieben asks it again once
    // the edits are saved.
    TV1->dropAllowed = [this](QTreeWidgetItem *dragged, QTreeWidgetItem *target) { return dropErlaubt(dragged, target); };
    TV1->dropped = [this](QTreeWidgetItem *dragged, QTreeWidgetItem *target) { KnotenVerschieben(dragged, target); };
}

// The object names are more than labels: editButtonsFollow finds the entries by them, and an entry
// it does not recognise keeps the state it has.
void TAgrDatDlg::buildTreeMenu()
{
    PMTree = new QMenu(this);
    PMTree->setObjectName(QStringLiteral("PMTree"));
    PMTree->addAction(QStringLiteral("Neues Aggregat"), this, &TAgrDatDlg::BtnNeuClick)->setObjectName("PmAgrNeu");
    PMTree->addAction(QStringLiteral("Aggregat kopieren"), this, &TAgrDatDlg::AgrCopyClick)->setObjectName("PmAgrKopieren");
    PMTree->addAction(QStringLiteral("Aggregatezweig kopieren"), this, &TAgrDatDlg::TreeCopyClick)->setObjectName("PmZweigKopieren");
    PMTree->addAction(QStringLiteral("Aggregat(e) ausschneiden"), this, &TAgrDatDlg::PmAusschneidenClick)->setObjectName("PmAusschneiden");
    PMTree->addAction(QStringLiteral("Aggregat(e) einfügen"), this, &TAgrDatDlg::TreeInsClick)->setObjectName("PmAgrEinfuegen");
    PMTree->addAction(QStringLiteral("Aggregat(e) löschen"), this, &TAgrDatDlg::DelTreeClick)->setObjectName("PmAgrLoeschen");
    PMTree->addSeparator();
    // The article is read from IBQAgr at the moment of the click, so the entry follows the item
    // open at that time.
    MnuArtikel = PMTree->addAction(QStringLiteral("Artikel nachschlagen"), this, [] {
        TArtDatDlg::Nachschlagen(articleToLookUp(DBArt->IBQAgr.value("Agr_ArtId")));
    });
    MnuArtikel->setEnabled(false);
    // Looked up on each opening because the open item, and with it its article, changes between
    // two openings.
    connect(PMTree, &QMenu::aboutToShow, MnuArtikel,
            [this] { MnuArtikel->setEnabled(articleToLookUp(DBArt->IBQAgr.value("Agr_ArtId")) > 0); });
    MnuArtikel->setObjectName(QStringLiteral("MnuArtikel"));
    PMTree->addSeparator();
    PMTree->addAction(QStringLiteral("Aggregatezweig drucken"), this, &TAgrDatDlg::AgrZweigDruckenClick);
    PMTree->addAction(QStringLiteral("Aggregatebaum drucken"), this, &TAgrDatDlg::AgbDruckenClick);
    PMTree->addAction(QStringLiteral("Aggregatewartungen drucken"), this, &TAgrDatDlg::AgwDruckenClick);
    PMTree->addAction(QStringLiteral("Lebenslaufreport drucken"), this, &TAgrDatDlg::LebenslaufreportClick);
    PMTree->addAction(QStringLiteral("Revisionsbericht drucken"), this, &TAgrDatDlg::RevisionsberichtClick);
    PMTree->addAction(QStringLiteral("Aggregate(Typ)daten drucken"), this, &TAgrDatDlg::AgrTypDatenDruckenClick);
    MnuAgrExport = PMTree->addAction(QStringLiteral("Aggregatedaten exportieren"), this, &TAgrDatDlg::AgrExportClick);
    MnuAgrExport->setObjectName(QStringLiteral("MnuAgrExport"));
    connect(PMTree, &QMenu::aboutToShow, this, &TAgrDatDlg::editButtonsFollow);
}

// editButtonsFollow finds this menu by its object name and treats MnuInsert and MnuLoeschen apart;
// any other entry added here follows edit mode alone.
QMenu *TAgrDatDlg::buildBearbeitenMenu()
{
    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    bearbeiten->setObjectName(QStringLiteral("MnuBearbeiten"));
    bearbeiten->addAction(QStringLiteral("Aggregat kopieren"), this, &TAgrDatDlg::AgrCopyClick)->setObjectName("MnuKopieren");
    bearbeiten->addAction(QStringLiteral("Aggregatezweig kopieren"), this, &TAgrDatDlg::TreeCopyClick)->setObjectName("MnuZweigKopieren");
    bearbeiten->addAction(QStringLiteral("Aggregat einfügen"), this, &TAgrDatDlg::TreeInsClick)->setObjectName("MnuInsert");
    bearbeiten->addAction(QStringLiteral("Aggregate löschen"), this, &TAgrDatDlg::DelTreeClick)->setObjectName("MnuLoeschen");
    return bearbeiten;
}

// Builds the counter chart's pop-up. Axis range and value marks are properties of the chart, so
// the menu keeps no copy of them in the window.
void TAgrDatDlg::buildChartMenu()
{
    TimeBarChart *chart = ZaehlerTab->Chart1;
    QMenu *menu = popupOn(chart, this);
    menu->setObjectName(QStringLiteral("PmGraphic"));
    QAction *automatisch = menu->addAction(QStringLiteral("Y-Achse automatisch"), ZaehlerTab, &CounterTab::setYAchseAutomatisch);
    QAction *max26 = menu->addAction(QStringLiteral("Y-Achse max. 26"), ZaehlerTab, &CounterTab::setYAchseMax26);
    for (QAction *a : {automatisch, max26})
        a->setCheckable(true);
    auto *achse = new QActionGroup(menu);
    achse->addAction(automatisch);
    achse->addAction(max26);
    // The check marks are taken from the chart on each opening. The two actions work on triggered,
    // which setChecked does not emit, so showing the state does not change the axis.
    connect(menu, &QMenu::aboutToShow, this, [chart, automatisch, max26] {
        automatisch->setChecked(chart->isValueRangeAutomatic());
        max26->setChecked(!chart->isValueRangeAutomatic());
    });
    QAction *zahlen = menu->addAction(QStringLiteral("Zahlenangabe"));
    zahlen->setCheckable(true);
    connect(zahlen, &QAction::toggled, chart, &TimeBarChart::setValueMarksVisible);
    menu->addAction(QStringLiteral("Aktuelle Ansicht drucken"), this, &TAgrDatDlg::AgrZwDruckenClick);
    menu->addAction(QStringLiteral("Kopieren in Zwischenablage"), this, [this, chart] {
        // The chart carries the item's description as its title just for the picture, so that the
        // copy can be recognised elsewhere; its own title is put back right after the grab.
        const QString title = chart->title();
        chart->setTitle(bezeichnung());
        QApplication::clipboard()->setPixmap(chart->grab());
        chart->setTitle(title);
    });
    menu->addAction(QStringLiteral("Refresh Diagramm"), ZaehlerTab, &CounterTab::refreshDiagramm);
}

// Gives the assignment fields pop-ups that clear their value, and adds the entries for the article
// link, the IBS date and the price. The states are worked out when a menu opens, as they depend on
// write permission and on the open item.
void TAgrDatDlg::buildRemoveMenus()
{
    struct Removal
    {
        QWidget *control;
        QString text;
        QString column;
    };
    // Each row ties a control to its menu text and to the column that the entry sets to null. A
    // further field of this kind needs just another row here.
    const QList<Removal> removals{{CB10, "Zuordnung Aggregatetyp entfernen ", "Agr_AtpId"},
                                  {EdLieferant, "Zuordnung Lieferant entfernen ", "Agr_KonId"},
                                  {CB11, "Zuordnung Aggregatepriorität entfernen ", "Agr_PriId"},
                                  {CB12, "Zuordnung Aggregatezustand entfernen ", "Agr_ZstId"},
                                  {DBLookupComboBox1, "Zuordnung zust. Abteilung entfernen ", "Agr_GrpId"},
                                  {CB13, "Zuordnung Kostenstelle entfernen ", "Agr_KstId"}};
    for (const Removal &r : removals) {
        QMenu *menu = popupOn(r.control, this);
        // The type field also offers the selection list, as its value can be chosen as well as
        // removed.
        if (r.control == CB10) {
            QAction *choose = menu->addAction(QStringLiteral("Aggregatetyp aus Liste auswählen"), this, &TAgrDatDlg::Btn12Click);
            choose->setObjectName(QStringLiteral("MnuAtpAuswahl"));
            ReadOnlyMode::writes(choose);
        }
        // An assignment is removed by setting its column to null, after which the fields are shown
        // again. Removing the type also resets TechDatenFuer to "-1", as Btn12Click and
        // BtnArtLinkClick do when they change the type.
        QAction *item = menu->addAction(r.text, this, [this, r] {
            DBArt->IBQAgr.setValue(r.column, QVariant());
            showItemValues();
            LieferantAnzeigen();
            if (r.column == QLatin1String("Agr_AtpId"))
                TechDatenFuer = QStringLiteral("-1");
        });
        item->setObjectName(r.control->objectName() + "Ent");
        ReadOnlyMode::writes(item);
        // The entry appears when the user may write, an item is open and the column holds an id
        // above 0, so an empty assignment offers nothing to remove.
        connect(menu, &QMenu::aboutToShow, this, [this, item, column = r.column] {
            item->setVisible(Schreibrecht && AktAgrId != QLatin1String("-1") && agrValue(column) > 0);
        });
    }
    QMenu *link = popupOn(EdArtLink, this);
    // The focus goes to DBEdit5 once the link is gone and its display refreshed.
    QAction *delLink = link->addAction(QStringLiteral("Artikellink entfernen"), this, [this] {
        DBArt->IBQAgr.setValue("Agr_ArtId", QVariant());
        ArtLinkAnzeigen();
        DBEdit5->setFocus();
    });
    delLink->setObjectName(QStringLiteral("DelArtLink"));
    ReadOnlyMode::writes(delLink);
    connect(link, &QMenu::aboutToShow, this, [this, delLink] { delLink->setEnabled(Schreibrecht && agrValue("Agr_ArtId") > 0); });

    QMenu *ibs = popupOn(DBEdit4, this);
    QAction *mnuIbs = ibs->addAction(QStringLiteral("Unterlagerten Aggregaten dieses IBS-Datum eintragen"), this,
                                     &TAgrDatDlg::MnuIbsDatumClick);
    mnuIbs->setObjectName(QStringLiteral("MnuIbsDatum"));
    ReadOnlyMode::writes(mnuIbs);
    // Without a date in the field there is nothing to hand down, so the entry stays hidden.
    connect(ibs, &QMenu::aboutToShow, this, [this, mnuIbs] { mnuIbs->setVisible(Schreibrecht && !DBEdit4->text().isEmpty()); });

    QMenu *preis = popupOn(DBAdvEdit2, this);
    // The entry starts without text; its caption and amount are worked out whenever the menu
    // opens.
    QAction *mnuSumme = preis->addAction(QString());
    mnuSumme->setObjectName(QStringLiteral("MnuSumme"));
    connect(preis, &QMenu::aboutToShow, this, [this, mnuSumme] {
        // A quantity or price past its range counts as none.
        QVariantList p;
        // Both calls add their bind values to p, quantity before price, and the item's id is
        // appended last. That is the order of the placeholders in the statement, so the calls must
        // not be swapped without swapping the factors.
        const QString anzahl = ValueRanges::gezaehlt(QStringLiteral("Arl_Anzahl"), p, QStringLiteral("l.Arl_Anzahl"));
        const QString preis =
            ValueRanges::gezaehlt(QStringLiteral("Art_PreisEinheit"), p, QStringLiteral("a.Art_PreisEinheit"));
        // Adds quantity times unit price over the item's article list: 2 at 10.50 and 1 at 4.00
        // give 25.00. With no rows the sum is null, which reads as 0 and hides the entry.
        const double summe = DM1->db()
                                 .value("select sum(" + anzahl + " * " + preis + ") from ArlDaten l "
                                        "join ArtDaten a on a.Art_Id = l.Arl_ArtId where l.Arl_AgrId = ?",
                                        p + QVariantList{AktAgrId.toInt()})
                                 .toDouble();
        mnuSumme->setText("Summe von " + QLocale().toCurrencyString(summe) + " eintragen");
        mnuSumme->setVisible(Schreibrecht && summe > 0);
        // The amount travels with the action, so the click enters the very figure the caption
        // showed, without rounding through the text or a second query.
        mnuSumme->setData(summe);
    });
    connect(mnuSumme, &QAction::triggered, this, [this, mnuSumme] {
        DBArt->IBQAgr.setValue("Agr_Preis", mnuSumme->data().toDouble());
        showItemValues();
    });
}

// Brings buttons, pop-up, Bearbeiten menu and drag and drop into line with edit mode and the
// selected node. It has to be called after anything that changes the selection, edit mode or the
// paste state.
void TAgrDatDlg::editButtonsFollow()
{
    const bool edit = Schreibrecht && BtnEdit->isChecked();
    QTreeWidgetItem *node = TV1->currentItem();
    // A placeholder stands in for children not yet read and is no item, so it can be neither cut
    // nor deleted.
    const bool item = node && EquipmentTree::idOf(node) != EquipmentTree::PlaceholderId;
    // The first top-level node can never be cut. It counts as deletable here just while it has no
    // children, whereas DelTreeClick refuses every top-level node with a message.
    const bool notFirst = item && TV1->topLevelItemCount() > 0 && node != TV1->topLevelItem(0);
    const bool deletable = item && (notFirst || node->childCount() == 0);
    BtnNeu->setEnabled(edit);
    BtnKopieren->setEnabled(edit);
    BtnZweigkopieren->setEnabled(edit);
    BtnNode->setEnabled(edit);
    BtnAusschneiden->setEnabled(edit && notFirst);
    BtnLoeschen->setEnabled(edit && deletable);
    // The paste button itself holds the paste state, and the menu entries copy it. Callers
    // therefore set BtnEinfuegen first and call this method afterwards.
    const bool paste = BtnEinfuegen->isEnabled();
    for (QAction *a : PMTree->actions()) {
        const QString name = a->objectName();
        if (name == QLatin1String("PmAgrNeu") || name == QLatin1String("PmAgrKopieren")
            || name == QLatin1String("PmZweigKopieren"))
            a->setEnabled(edit);
        else if (name == QLatin1String("PmAusschneiden"))
            a->setEnabled(edit && notFirst);
        else if (name == QLatin1String("PmAgrLoeschen"))
            a->setEnabled(edit && deletable);
        else if (name == QLatin1String("PmAgrEinfuegen"))
            a->setEnabled(paste);
    }
    // The search yields null as long as buildBearbeitenMenu has not run; the menu is then simply
    // skipped.
    if (auto *menu = findChild<QMenu *>(QStringLiteral("MnuBearbeiten")))
        for (QAction *a : menu->actions()) {
            const QString name = a->objectName();
            a->setEnabled(name == QLatin1String("MnuInsert") ? paste
                          : name == QLatin1String("MnuLoeschen") ? edit && deletable
                                                                  : edit);
        }
    // Outside edit mode the tree neither starts a drag nor takes a drop.
    TV1->setDragEnabled(edit);
    TV1->setAcceptDrops(edit);
    TV1->setDragDropMode(edit ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
}

// Ends a pending cut and switches pasting off. m_zweigkopie is left as it is; kopieren and
// DelTreeClick clear it themselves.
void TAgrDatDlg::pasteReset()
{
    // -1 means that nothing is cut. The cut node may also no longer be in the tree, and then there
    // is no italic font to take back.
    if (QTreeWidgetItem *cut = AusschneidenAgrId >= 0 ? TV1->findNode(AusschneidenAgrId) : nullptr) {
        QFont plain = cut->font(0);
        plain.setItalic(false);
        cut->setFont(0, plain);
    }
    AusschneidenAgrId = -1;
    BtnEinfuegen->setEnabled(false);
    editButtonsFollow();
}

void TAgrDatDlg::AgrCopyClick()
{
    kopieren(false);
}

void TAgrDatDlg::TreeCopyClick()
{
    kopieren(true);
}

// Takes a snapshot of the selected item, or of its whole branch, for TreeInsClick. A pending cut
// and an earlier copy are dropped first, so after a refusal there is nothing left to paste.
void TAgrDatDlg::kopieren(bool zweig)
{
    pasteReset();
    m_zweigkopie.clear();
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node || isRoot(node) || EquipmentTree::idOf(node) <= 0) {
        TDM1::MessageDlgPro(MessArtText(119), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_zweigkopie = TV1->data().branch(EquipmentTree::idOf(node));
    QApplication::restoreOverrideCursor();
    // The branch lists its top item first, so a single copy is its first entry.
    if (!zweig)
        m_zweigkopie = m_zweigkopie.mid(0, 1);
    // An item that yields no branch leaves pasting switched off.
    BtnEinfuegen->setEnabled(!m_zweigkopie.isEmpty());
    editButtonsFollow();
}

// Cutting moves nothing yet: it notes the id and sets the node in italics as a mark. The move
// itself happens in TreeInsClick, and pasteReset takes the mark back if the cut is given up.
void TAgrDatDlg::PmAusschneidenClick()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node)
        return;
    AusschneidenAgrId = EquipmentTree::idOf(node);
    BtnEinfuegen->setEnabled(true);
    QFont italic = node->font(0);
    italic.setItalic(true);
    node->setFont(0, italic);
    editButtonsFollow();
}

// Inserts what was cut or copied below the selected node.
void TAgrDatDlg::TreeInsClick()
{
    QTreeWidgetItem *target = TV1->currentItem();
    if (!target)
        return;
    const int targetId = EquipmentTree::idOf(target);
    // A pending cut goes before a copied branch, which may still be held in m_zweigkopie.
    if (AusschneidenAgrId >= 0) {
        const int cutId = AusschneidenAgrId;
        // The cut node is looked up by id after saving rather than held as a pointer across it.
        // When saving fails, nothing is moved.
        if (Speichern(false)) {
            QTreeWidgetItem *cut = TV1->findNode(cutId);
            if (cut) {
                QFont plain = cut->font(0);
                plain.setItalic(false);
                cut->setFont(0, plain);
            }
            // A node cannot be hung below itself or one of its own descendants, as the branch
            // would lose its connection to the tree.
            if (cut && EquipmentTree::inBranch(target, cut))
                TDM1::MessageDlgPro(MessArtText(128), MsgType::Error, MsgButton::Ok, this);
            else if (cut && umhaengen(cut, target, false))
                TV1->setCurrentItem(cut);
        }
        // A cut serves for one attempt: whether the move worked or was refused, the mark and the
        // paste state are cleared.
        pasteReset();
        return;
    }
    if (m_zweigkopie.isEmpty())
        return;
    // The children already there are read before the copy is written. Otherwise expanding the node
    // later would read the copy, and addChildNode would add it a second time.
    if (target->childCount() > 0)
        target->setExpanded(true);
    PasteResult result;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The paste runs inside reportedWrite, whose false result means that it did not go through;
    // result then still has its initial values.
    const bool written = reportedWrite(this, [&] { result = TreeEditing(DM1->db()).paste(m_zweigkopie, targetId); });
    QApplication::restoreOverrideCursor();
    if (!written || result.topId <= 0)
        return;
    // The copies need long MSR numbers of their own; LangeMsrJetzt acts on this flag.
    m_save->setMsrNeuBilden(true);
    // The new branch is read back under its new ids, as m_zweigkopie still describes the
    // originals.
    const QList<TreeItem> copied = TV1->data().branch(result.topId);
    QTreeWidgetItem *node = TV1->addChildNode(target, copied.value(0));
    // With more than one item copied, the new node gets a placeholder in place of its children, so
    // that it can be expanded. m_zweigkopie is kept, and the same branch can be pasted again
    // elsewhere.
    if (result.copied > 1)
        TV1->addPlaceholder(node);
    target->setExpanded(true);
    TV1->setCurrentItem(node);
    BaumTitelZeigen();
}

// Deletes the selected item with everything below it, after a confirmation that names the item or
// the number of items. Cut and copy are dropped first, since they might refer to the branch that
// is about to go.
void TAgrDatDlg::DelTreeClick()
{
    pasteReset();
    m_zweigkopie.clear();
    QTreeWidgetItem *node = TV1->currentItem();
    const int agrId = node ? EquipmentTree::idOf(node) : 0;
    if (!node || isRoot(node) || agrId <= 0) {
        TDM1::MessageDlgPro(MessArtText(111), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<TreeItem> branch = TV1->data().branch(agrId);
    QApplication::restoreOverrideCursor();
    // The description read with the branch is preferred; the text of the node serves when the
    // branch came back empty.
    const QString name = branch.isEmpty() ? node->text(0) : branch.first().bezeichnung;
    QList<int> ids;
    for (const TreeItem &item : branch)
        ids << item.id;
    BranchDeleteResult result;
    // The user confirms a number of items: when the branch grew or shrank meanwhile at
    // another workstation, the question comes again with the number it has now.
    do {
        // One item is asked for by name, several by name and number. If 5 were confirmed but
        // deleteBranch reports a branch of 6, the ids are replaced and the question returns with
        // 6.
        const QString frage = ids.size() <= 1 ? MessArtText(112, name) : MessArtText(114, name, QString::number(ids.size()));
        if (TDM1::MessageDlgPro(frage, MsgType::Warning, MsgButton::Yes | MsgButton::No, this) != MsgButton::Yes)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool written = reportedWrite(this, [&] { result = TreeEditing(DM1->db()).deleteBranch(ids); });
        QApplication::restoreOverrideCursor();
        if (!written)
            return;
        if (result.changedBranch)
            ids = *result.changedBranch;
    } while (result.changedBranch && !ids.isEmpty());
    // Something still refers to the branch, so nothing is removed and the message lists what
    // blocks it. A branch reported as empty, with nothing blocking, goes on below, and its node
    // leaves the tree as well.
    if (!result.deleted && !result.blocking.isEmpty()) {
        TDM1::MessageDlgPro(MessArtText(117, TreeEditing::blockingText(result.blocking)), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    // The deleted item's edits have nowhere to go.
    discardChanges();
    QTreeWidgetItem *parent = node->parent();
    // m_quiet is set while the selection moves to the parent and the node is deleted;
    // auswahlGeaendert is then called once by hand, when the tree is complete again. Selecting the
    // parent first means the deleted node is not the current one.
    m_quiet = true;
    TV1->setCurrentItem(parent);
    delete node;
    m_quiet = false;
    auswahlGeaendert();
    BaumTitelZeigen();
}

// The one rule for drops: edit mode and write permission, a real item as target, and no target
// inside the dragged branch.
bool TAgrDatDlg::dropErlaubt(QTreeWidgetItem *dragged, QTreeWidgetItem *target) const
{
    if (!dragged || !target || !Schreibrecht || !BtnEdit->isChecked() || EquipmentTree::inBranch(target, dragged)
        || EquipmentTree::idOf(target) == EquipmentTree::PlaceholderId)
        return false;
    // With BtnNode checked the drop just reorders siblings, so both nodes must have the same
    // parent.
    return !BtnNode->isChecked() || dragged->parent() == target->parent();
}

// Carries out a drop. The open edits are saved first, and the rule is checked again afterwards
// because saving may have changed what it depends on.
void TAgrDatDlg::KnotenVerschieben(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    if (!Speichern(false) || !dropErlaubt(dragged, target))
        return;
    // With BtnNode checked the node goes directly before the target; otherwise it becomes the
    // target's first child.
    const bool vorZiel = BtnNode->isChecked();
    if (!umhaengen(dragged, target, vorZiel))
        return;
    // The dropped item's new siblings keep the order the user made.
    TV1->IdxSpeichern(dragged->parent());
    // The order is stored under the parent the node has now, then the node texts are renewed and
    // the moved node is selected.
    TV1->KnotenTexteNeu();
    TV1->setCurrentItem(dragged);
}

// Moves a node in the tree and, when it gets a new parent, first in the database. With vorZiel the
// parent stays the same, so nothing is written here and the caller stores the new order. False
// means that the node is still in its old place.
bool TAgrDatDlg::umhaengen(QTreeWidgetItem *node, QTreeWidgetItem *target, bool vorZiel)
{
    if (!vorZiel) {
        // Reading the target's children first keeps the moved item from being read twice.
        target->setExpanded(true);
        // Missing is the starting value, so a move that never reports a result cannot pass for a
        // successful one.
        MoveResult moved = MoveResult::Missing;
        if (!reportedWrite(this, [&] { moved = TreeEditing(DM1->db()).move(EquipmentTree::idOf(node), EquipmentTree::idOf(target)); }))
            return false;
        // The tree said the move was possible: another workstation changed the register since.
        if (moved != MoveResult::Moved) {
            TDM1::MessageDlgPro(withReason(MessAlgText(3), verschiebenAbgelehnt(moved)), MsgType::Error, MsgButton::Ok, this);
            return false;
        }
        // A new place in the tree changes the long MSR numbers; reordering among siblings does not
        // set the flag.
        m_save->setMsrNeuBilden(true);
    }
    // Taking the node out and putting it back would disturb the selection, so m_quiet is set for
    // the duration.
    m_quiet = true;
    // The node has to come out before the target's index is read. With A, B, C and A dropped on C,
    // C then has index 1 and the result is B, A, C; the earlier index 2 would give B, C, A.
    node->parent()->removeChild(node);
    if (vorZiel)
        target->parent()->insertChild(target->parent()->indexOfChild(target), node);
    else
        target->insertChild(0, node);
    TV1->KnotenTexteNeu();
    m_quiet = false;
    // The moved item is opened again in DBArt, since TreeEditing changed it without going through
    // IBQAgr.
    DBArt->openItem(EquipmentTree::idOf(node));
    return true;
}

// Enters the open item's IBS date in all items below it. The item is saved first, so a date just
// typed is the one handed down.
void TAgrDatDlg::MnuIbsDatumClick()
{
    if (!Speichern(true))
        return;
    const QDate datum = DBArt->IBQAgr.value("Agr_IBSDatum").toDate();
    if (!datum.isValid() || AktAgrId.toInt() <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<int> ids;
    // The first entry of the branch is the item itself, which already has the date; mid(1) leaves
    // the items below it.
    for (const TreeItem &item : TV1->data().branch(AktAgrId.toInt()).mid(1))
        ids << item.id;
    int count = 0;
    const bool written = reportedWrite(this, [&] { count = TreeEditing(DM1->db()).ibsDatumEintragen(ids, datum); });
    // The item is opened again whether or not the write went through, and the cursor is restored
    // before any message appears.
    DBArt->openItem(AktAgrId.toInt());
    QApplication::restoreOverrideCursor();
    if (!written)
        return;
    // The number shown is the one ibsDatumEintragen returned, not the number of ids passed in.
    TDM1::MessageDlgMfx(MessArtText(2, QString::number(count), datum.toString("dd.MM.yyyy")), MsgType::Information,
                        MsgButton::Ok);
}

// Takes over the unit price of the linked article. Without an article, or with one that has no
// price, the item's own price stays.
void TAgrDatDlg::BtnPreisClick()
{
    const QVariant preis = DM1->db().value("select Art_PreisEinheit from ArtDaten where Art_Id = ?", {agrValue("Agr_ArtId")});
    if (!preis.isValid() || preis.isNull())
        return;
    DBArt->IBQAgr.setValue("Agr_Preis", preis.toDouble());
    showItemValues();
}

// Loads the life record once per item: LebenslaufFuer remembers whose record is shown, and a
// repeated call for that item does nothing unless neu forces it.
void TAgrDatDlg::LebenslaufLaden(bool neu)
{
    if (LebenslaufFuer == AktAgrId && !neu)
        return;
    LebTab->setItem(AktAgrId.toInt(), DBArt->IBQAgr.value("Agr_BenAdr").toString());
    LebTab->LebenslaufLaden();
    LebenslaufFuer = AktAgrId;
}

// Opens the dialog that fits the origin of a life record entry. False means that the origin has no
// dialog here; true says that one was shown, not that anything was changed in it.
bool TAgrDatDlg::eintragOeffnen(int walId, int herkunft)
{
    if (herkunft > HerkunftArbeitsanweisung)
        return false;
    // The width of the tree's pane. The dialogs are placed to the right of it where they fit, so
    // that the tree stays visible.
    const int t = TV1->parentWidget() ? TV1->parentWidget()->width() : TV1->width();
    if (herkunft == HerkunftInformation) {
        TWalInfDlg dialog(DM1->db(), this);
        dialog.AktWalId = walId;
        dialog.Rw = Schreibrecht;
        dialog.AktAgrId = AktAgrId.toInt();
        dialog.adjustSize();
        // Centred beside the tree when narrower than the space there, else over the whole work
        // area. With an area from 0 to 1600 and a tree of 400, a 600 wide dialog starts at 700 and
        // a 1300 wide one at 150.
        const int d = MdiRechts - MdiLinks;
        dialog.move(dialog.width() < d - t ? MdiLinks + t + (d - t - dialog.width()) / 2 : (d - dialog.width()) / 2 + MdiLinks,
                    (MdiUnten - MdiOben - dialog.height()) / 3 + MdiOben);
        dialog.exec();
        return true;
    }
    // The three editors share a base class, so item, write permission and position are set once
    // below, whichever was created.
    std::unique_ptr<WorkOrderDialog> editor;
    if (herkunft == HerkunftArbeitsanweisung) {
        editor = std::make_unique<TAalEdiDlg>(this);
    } else if (AnsichtLaden(ProfileFile(AggrTabFile)).einseitigerEditor()) {
        editor = std::make_unique<TWalEdsDlg>(this);
        // This editor takes nearly the full width, which leaves a margin of 10 on either side once
        // it is placed below.
        editor->resize(MdiRechts - MdiLinks - 20, editor->height());
    } else {
        editor = std::make_unique<TWalEdiDlg>(this);
        // On a screen less than 1000 high the editor is set to a height of 850.
        if (screen() && screen()->size().height() < 1000)
            editor->resize(editor->width(), 850);
    }
    editor->AktWalId = walId;
    editor->Rw = Schreibrecht;
    const int x = MdiLinks + t + 3;
    // Centred in the space right of the tree if it fits, else set 10 from the right edge. In an
    // area from 0 to 1600 an editor 1580 wide starts at 10 and so covers the tree.
    editor->move(editor->width() < MdiRechts - x ? x + (MdiRechts - x - editor->width()) / 2 : MdiRechts - editor->width() - 10,
                 (MdiUnten - MdiOben - editor->height()) / 2 + MdiOben);
    editor->exec();
    return true;
}

// Reloads the whole tree under the current type filter and starts again at its first node on the
// first tab. An empty list stands for no filter.
void TAgrDatDlg::BaumNeu()
{
    TV1->data().setTypeFilter(BtnFilter->isChecked() ? m_typeFilter : QList<int>());
    m_quiet = true;
    TV1->BaumLaden();
    if (TV1->topLevelItemCount() > 0)
        TV1->setCurrentItem(TV1->topLevelItem(0));
    m_quiet = false;
    PC1->setCurrentIndex(TabGrunddaten);
    // The selection was set while m_quiet was on, so the window is brought to the new item here,
    // once.
    auswahlGeaendert();
}

// Rebuilds the long MSR numbers at once instead of waiting for TimLBenadr. It does nothing unless
// those numbers are in use and a change has marked them as outdated.
void TAgrDatDlg::LangeMsrJetzt()
{
    if (!MsrAusBaum || !m_save->msrNeuBilden())
        return;
    TimLBenadr->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DBArt->RefreshLBenadr();
    // Cleared after the rebuild, so that the next call returns early until another change sets the
    // flag.
    m_save->setMsrNeuBilden(false);
    QApplication::restoreOverrideCursor();
}

// Lets the user edit the list of types to filter by. A dialog left without a change alters
// nothing.
void TAgrDatDlg::BtnFilterZeigenClick()
{
    AgrFilDialog dialog(DM1->db(), m_typeFilter, this);
    dialog.adjustSize();
    centreInWorkArea(&dialog, 2);
    if (dialog.exec() != QDialog::Accepted || !dialog.mody())
        return;
    m_typeFilter = dialog.filterOut();
    // The new list is kept in any case, but the tree is reloaded just when the filter is switched
    // on and the open edits could be saved; BaumNeu moves the selection away from them.
    if (BtnFilter->isChecked() && Speichern(true))
        BaumNeu();
}

// Assigns an equipment type from the list. The open edits are saved and pending MSR numbers
// rebuilt before the dialog opens.
void TAgrDatDlg::Btn12Click()
{
    if (!Schreibrecht || AktAgrId == QLatin1String("-1") || !Speichern(true))
        return;
    LangeMsrJetzt();
    // An item without a type passes 0, whatever value at or below 0 agrValue gives for it.
    AtpAusDialog dialog(DM1->db(), std::max(0, agrValue("Agr_AtpId")), ProfileFile(AtpAusFilFile), this);
    dialog.adjustSize();
    centreInWorkArea(&dialog, 2);
    if (dialog.exec() != QDialog::Accepted || dialog.atpId() <= 0)
        return;
    DBArt->IBQAgr.setValue("Agr_AtpId", dialog.atpId());
    TechDatenFuer = QStringLiteral("-1");
    showItemValues();
}

// Links an article to the item and takes over the article's type and price where it has them.
void TAgrDatDlg::BtnArtLinkClick()
{
    if (!Schreibrecht || AktAgrId == QLatin1String("-1"))
        return;
    const bool erste = ErsteAktivierung;
    // ErsteAktivierung is held at true while the dialog is open and gets its former value back
    // before the result is looked at, so a cancelled dialog restores it too.
    ErsteAktivierung = true;
    TArtAusDlg dialog(this);
    dialog.Titel = QStringLiteral("(Artikellink)");
    dialog.ArtId = dialog.LObj = std::max(0, agrValue("Agr_ArtId"));
    const bool ok = dialog.exec() == QDialog::Accepted && dialog.ArtId > 0;
    ErsteAktivierung = erste;
    if (!ok)
        return;
    CachedDataset &agr = DBArt->IBQAgr;
    // An article without a type leaves the item's type alone. A different type also resets
    // TechDatenFuer and DokumenteGeladen, because what they stand for was loaded under the old
    // one.
    if (dialog.ArtAtpId > 0 && dialog.ArtAtpId != agrValue("Agr_AtpId")) {
        agr.setValue("Agr_AtpId", dialog.ArtAtpId);
        TechDatenFuer = QStringLiteral("-1");
        DokumenteGeladen = false;
    }
    // Choosing the same article again keeps a price entered by hand. A new article brings its own
    // price, and one without a price leaves the old value standing.
    if (dialog.ArtId != agrValue("Agr_ArtId")) {
        agr.setValue("Agr_ArtId", dialog.ArtId);
        const QVariant preis = DM1->db().value("select Art_PreisEinheit from ArtDaten where Art_Id = ?", {dialog.ArtId});
        if (preis.isValid() && !preis.isNull())
            agr.setValue("Agr_Preis", preis.toDouble());
        TechDatenFuer = QStringLiteral("-1");
        DokumenteGeladen = false;
    }
    showItemValues();
    ArtLinkAnzeigen();
}

// Prints the open item alone; the index of the current tab is passed on as Nummer.
void TAgrDatDlg::AgrDatenDruckenClick()
{
    pasteReset();
    const int agrId = AktAgrId.toInt();
    if (agrId <= 0)
        return;
    // The sheet shows what the user has typed so far.
    if (hasUnsavedChanges() && !Speichern(false))
        return;
    TPrinterAgrDlg dialog(DM1->db(), this);
    dialog.Nummer = PC1->currentIndex();
    dialog.AgrId = agrId;
    dialog.Aggregate = {agrId};
    dialog.exec();
}

// Prints the selected node and everything below it. Unlike the single sheet it goes by the tree's
// selection, and a top-level node is refused.
void TAgrDatDlg::AgrZweigDruckenClick()
{
    pasteReset();
    QTreeWidgetItem *node = TV1->currentItem();
    const int agrId = node ? EquipmentTree::idOf(node) : 0;
    if (!node || isRoot(node) || agrId <= 0) {
        TDM1::MessageDlgPro(MessArtText(127), MsgType::Warning, MsgButton::Ok, this);
        return;
    }
    const QList<int> zweig = zweigUeberTK1(agrId);
    if (zweig.isEmpty())
        return;
    // The whole list of ids goes to the dialog, with the selected item first.
    TPrinterAgrDlg dialog(DM1->db(), this);
    dialog.Nummer = PC1->currentIndex();
    dialog.Aggregate = zweig;
    dialog.exec();
}

// Works for a top-level node too, as no check for one is made.
void TAgrDatDlg::AgrTypDatenDruckenClick()
{
    pasteReset();
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node)
        return;
    TAgrPrnSpezDlg(DM1->db(), EquipmentTree::idOf(node), this).exec();
}

// Hands the selected branch to the life record report as a list of ids, collected before the
// dialog is created.
void TAgrDatDlg::LebenslaufreportClick()
{
    pasteReset();
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node)
        return;
    TAgrRepLebDlg(DM1->db(), zweigUeberTK1(EquipmentTree::idOf(node)), this).exec();
}

// Built like the life record report, with the same branch list and a different dialog.
void TAgrDatDlg::RevisionsberichtClick()
{
    pasteReset();
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node)
        return;
    TAgrRevLebDlg(DM1->db(), zweigUeberTK1(EquipmentTree::idOf(node)), this).exec();
}

// Falls back on the open item when no node is selected. The wait cursor covers the creation of the
// dialog and is taken off before it runs, as the user has to work in it.
void TAgrDatDlg::AgrExportClick()
{
    pasteReset();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int agrId = TV1->currentItem() ? EquipmentTree::idOf(TV1->currentItem()) : AktAgrId.toInt();
    TAgrExcelDlg dialog(DM1->db(), agrId, this);
    QApplication::restoreOverrideCursor();
    dialog.exec();
}

void TAgrDatDlg::AgrExpVorlageClick()
{
    pasteReset();
    const int agrId = TV1->currentItem() ? EquipmentTree::idOf(TV1->currentItem()) : AktAgrId.toInt();
    // Asked before the dialog is created, so an item that cannot be exported gets a message
    // instead of an empty window.
    if (!TAgrExpDlg::exportMoeglich(DM1->db(), agrId)) {
        TDM1::MessageDlgPro(MessArtText(66), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TAgrExpDlg dialog(DM1->db(), agrId, this);
    // Uses the height of the work area less 10 above and below: an area 700 high gives a dialog of
    // 680. An area of 40 or less is no usable measure, and the dialog keeps its own size and
    // place.
    if (MdiUnten - MdiOben > 40) {
        dialog.resize(dialog.width(), MdiUnten - MdiOben - 20);
        dialog.move(MdiLinks + (MdiRechts - MdiLinks - dialog.width()) / 2, MdiOben + 10);
    }
    QApplication::restoreOverrideCursor();
    dialog.exec();
}
