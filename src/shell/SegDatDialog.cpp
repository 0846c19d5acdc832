/*
 * Edits users, user groups and the rights of the groups, with a tree on the left and a page for
 * the chosen node on the right. Choosing a node first settles pending changes through
 * SegSpeichern, then moves IBQSeg or IBQBen to the record and fills the page from it. Input goes
 * straight into these two datasets and stays pending until it is posted or cancelled. When
 * SegSpeichern returns false, the tree or the filter goes back to where it was; m_loading and
 * m_reverting keep the handlers from answering the window's own changes.
 */
#include "SegDatDialog.h"

#include "CachedDataset.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MainVexaProf.h"
#include "MessBenText.h"
#include "MessageCatalog.h"
#include "ReadOnlyMode.h"
#include "ThemeIcons.h"
#include "ModuleRights.h"
#include "NavigationItems.h"
#include "PasswordHash.h"
#include "PrinterSegDialog.h"
#include "SegDrucken.h"
#include "ShellModules.h"
#include "SiteLogin.h"
#include "StoredTests.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int SegNameLength = 60;
constexpr int BenNameLength = 60;
constexpr int PerNrLength = 20;
const QString TitleEnd = QStringLiteral("<P align=\"center\"></P>");
const QColor NoRightColour = fromWinColor(0x808080);

// The look of a rights row: grey while the group has no right for the module.
CellStyle rightsStyle(bool anyRight)
{
    CellStyle style;
    if (!anyRight)
        style.foreground = NoRightColour;
    return style;
}

// The pictures of the tree: 0 the root, 1 the groups folder, 2 the users folder, 3 a
// group, 4 a user or a module area.
QPixmap treeImage(int index)
{
    constexpr int S = 20;
    switch (index) {
    case 0: return moduleIcon(3).pixmap(S, S);
    case 1:
    case 2: return commandIcon(Command::Folder).pixmap(S, S);
    case 3: return commandIcon(Command::Group).pixmap(S, S);
    default: return commandIcon(Command::User).pixmap(S, S);
    }
}

// A node's picture with the mark of a group in use or of the logged-in user.
QIcon nodeIcon(int image, int overlay)
{
    QPixmap pm = treeImage(image);
    // A negative overlay means no mark, so the picture stays as it is.
    if (overlay >= 0) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(overlay == TSegDatDlg::InUse ? QColor(0x2E, 0x9E, 0x4F) : QColor(0xE0, 0x8A, 0x1E));
        p.drawEllipse(QRectF(pm.width() - 9, pm.height() - 9, 8, 8));
    }
    return QIcon(pm);
}

// Users and module areas share the last picture, as treeImage has none of its own for areas.
int imageOf(TSegDatDlg::NodeKind kind)
{
    switch (kind) {
    case TSegDatDlg::Root: return 0;
    case TSegDatDlg::GroupsFolder: return 1;
    case TSegDatDlg::UsersFolder: return 2;
    case TSegDatDlg::Group: return 3;
    default: return 4;
    }
}

// The number of a navigation group's area: "G3" gives 3; other names their position + 1.
int areaNumber(const NavGroup &group, int position)
{
    // LadeRechte builds the prefix "G3_" from this number again, so it has to agree with the digit
    // in the names of the area's items.
    return group.name.size() == 2 ? group.name.mid(1).toInt() : position + 1;
}

// The page titles are shown as rich text. Escaping makes a name with "<" or "&" appear as it was
// typed.
QString quoted(const QString &name)
{
    return "\"" + name.toHtmlEscaped() + "\"";
}

} // namespace

TSegDatDlg::TSegDatDlg(QWidget *parent)
    : ModuleWindow(parent), m_db(DM1->db()), IBQSeg(DM1->IBQSeg), IBQBen(DM1->IBQBen)
{
    FormCreate();
}

// LadeBaum has to come last: it selects the root node, and that already uses the pages, the menu
// actions and the tool buttons made before.
void TSegDatDlg::FormCreate()
{
    setWindowTitle(QStringLiteral("Benutzer / Gruppen bearbeiten"));
    setHelpContext(17);
    createMenus();
    createToolBar();

    QWidget *tree = createTreePanel();
    Splitter1 = treeSplitter(this, tree, createPages());
    setCentralWidget(Splitter1);

    Timer1 = refocusTimer(this, [this] { return m_rejected; });

    IBQSeg.close();
    IBQSeg.open();
    IBQBen.close();
    IBQBen.open();
    LadeBaum();
}

void TSegDatDlg::createMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    MnuNeu = datei->addAction(QStringLiteral("&Neu"), this, &TSegDatDlg::BtnNeuClick);
    QAction *sichern = datei->addAction(QStringLiteral("Daten &Sichern"), this, &TSegDatDlg::BtnSichernClick);
    datei->addSeparator();
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);

    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    MnuKopieren = bearbeiten->addAction(QStringLiteral("Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                                        &TSegDatDlg::BtnKopierenClick);
    MnuLoeschen = bearbeiten->addAction(QStringLiteral("Löschen"), QKeySequence(Qt::CTRL | Qt::Key_X), this,
                                        &TSegDatDlg::BtnAusschneidenClick);

    QMenu *drucken = new QMenu(QStringLiteral("Drucken"), this);
    drucken->addAction(QStringLiteral("Daten drucken"), this, &TSegDatDlg::BtnDruckenClick);

    QAction *extras = extrasMenu()->menuAction();
    // Inserting both menus before the one from extrasMenu puts them in front of it, while the
    // print menu goes to the end.
    menuBar()->insertMenu(extras, datei);
    menuBar()->insertMenu(extras, bearbeiten);
    menuBar()->addMenu(drucken);

    PopupTree = new QMenu(this);
    PopNeu = PopupTree->addAction(QStringLiteral("Neues Objekt"), this, &TSegDatDlg::BtnNeuClick);
    PopKopieren = PopupTree->addAction(QStringLiteral("Kopieren"), this, &TSegDatDlg::BtnKopierenClick);
    PopLoeschen = PopupTree->addAction(QStringLiteral("Löschen"), this, &TSegDatDlg::BtnAusschneidenClick);
    // The actions that can change data are registered here; printing and closing are left out. A
    // new action that writes belongs in this list.
    for (QAction *writing : {MnuNeu, sichern, MnuKopieren, MnuLoeschen, PopNeu, PopKopieren, PopLoeschen})
        ReadOnlyMode::writes(writing);
}

void TSegDatDlg::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto button = [bar](const QString &name, const QString &hint, Command icon,
                              const std::function<void()> &handler) {
        return addToolButton(bar, name, hint, icon, handler);
    };
    BtnNeu = button("BtnNeu", "Neues Objekt", Command::New, [this] { BtnNeuClick(); });
    BtnSichern = button("BtnSichern", "Daten sichern", Command::Save, [this] { BtnSichernClick(); });
    BtnAusschneiden = button("BtnAusschneiden", "Objekt löschen", Command::Delete,
                             [this] { BtnAusschneidenClick(); });
    bar->addSeparator();
    BtnDrucken = button("BtnDrucken", "Daten drucken", Command::Print,
                        [this] { BtnDruckenClick(); });
    BtnHelp = button("BtnHelp", "Hilfe zum Thema", Command::Help, [] { showHelpTopic(17); });
    bar->addSeparator();
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    // The position in this list is the filter itself: 0 both, 1 groups, 2 users. LadeBaum and the
    // print dialog use the same numbers, so the order must not change.
    CB0->addItems({"Benutzer und Benutzergruppen", "Benutzergruppen", "Benutzer"});
    // Connected after the entries are added, because adding the first one changes the current
    // index and would call CB0Change before there is a tree.
    connect(CB0, &QComboBox::currentIndexChanged, this, &TSegDatDlg::CB0Change);
    bar->addWidget(CB0);
}

QWidget *TSegDatDlg::createTreePanel()
{
    TV1 = new QTreeWidget;
    PTree = treePanel(QStringLiteral("Übersicht Benutzer / Gruppen"), TV1, PopupTree);
    PTreeTitel = PTree->findChild<QLabel *>(QStringLiteral("PTreeTitel"));
    connect(TV1, &QTreeWidget::currentItemChanged, this, &TSegDatDlg::TV1Changed);
    return PTree;
}

QWidget *TSegDatDlg::createPages()
{
    QWidget *right = pagesPanel(TitelRechts, PC1);

    TSLeer = new QWidget;
    TSLeer->setObjectName(QStringLiteral("TSLeer"));

    TSGrp = new QWidget;
    TSGrp->setObjectName(QStringLiteral("TSGrp"));
    EdSegName = new QLineEdit(TSGrp);
    EdSegName->setObjectName(QStringLiteral("EdSegName"));
    EdSegName->setMaxLength(SegNameLength);
    auto *grpForm = new QFormLayout(TSGrp);
    grpForm->setContentsMargins(20, 20, 20, 20);
    grpForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    EdSegName->setMinimumWidth(360);
    grpForm->addRow(QStringLiteral("Name der Benutzergruppe:"), EdSegName);
    // textEdited comes from typing and not from setText, so filling the page from a record does
    // not make a pending change.
    connect(EdSegName, &QLineEdit::textEdited, this,
            [this](const QString &text) { IBQSeg.setValue("Seg_Name", text); });

    TSMenu = new QWidget;
    TSMenu->setObjectName(QStringLiteral("TSMenu"));
    Sg1 = new ListGrid(TSMenu);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // The order has to match the Col constants used for reading and writing cells. The last column
    // is hidden and holds the module number, by which a click finds its right.
    Sg1->setColumns({
        {.caption = "Symbol/Info", .kind = CellKind::Image, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
        {.caption = "Read Only", .kind = CellKind::Check, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
        {.caption = "Read/Write", .kind = CellKind::Check, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
        {.caption = " Klartext", .sort = SortStyle::None},
        {.caption = {}, .width = 0, .hidden = true},
    });
    Sg1->setHeaderRows(1);
    InitGrid(Sg1);
    Sg1->setHeaderRowHeight(0, 26);
    Sg1->setDefaultRowHeight(70);
    Sg1->setSelectionMode(QAbstractItemView::NoSelection);
    Sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The empty picture at 0 lets the module number serve as index: module 5 shows picture 5, and
    // a row without any right shows 0, nothing.
    QList<QPixmap> images{QPixmap()};
    for (int n = 1; n <= ModuleCount; ++n)
        images << moduleIcon(n).pixmap(32, 32);
    Sg1->setImages(images);
    // Resize events of the viewport reach Sg1Resize through eventFilter, which keeps the columns
    // fitted to the width.
    Sg1->viewport()->installEventFilter(this);
    connect(Sg1, &ListGrid::checkToggled, this, &TSegDatDlg::Sg1CheckBoxClick);
    auto *menuLayout = new QVBoxLayout(TSMenu);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(Sg1);

    TSBen = new QWidget;
    TSBen->setObjectName(QStringLiteral("TSBen"));
    EdBenLogin = new QLineEdit(TSBen);
    EdBenLogin->setObjectName(QStringLiteral("EdBenLogin"));
    EdBenLogin->setMaxLength(BenNameLength);
    EdBenPasswort = new QLineEdit(TSBen);
    EdBenPasswort->setObjectName(QStringLiteral("EdBenPasswort"));
    // The field only displays. The password is changed through SB1, or set on leaving a field when
    // none is stored yet.
    EdBenPasswort->setEnabled(false);
    SB1 = new QPushButton(QStringLiteral("Passwort zurücksetzen"), TSBen);
    SB1->setObjectName(QStringLiteral("SB1"));
    CBBenSegId = new QComboBox(TSBen);
    CBBenSegId->setObjectName(QStringLiteral("CBBenSegId"));
    DBEdit1 = new QLineEdit(TSBen);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMaxLength(PerNrLength);
    auto *password = new QHBoxLayout;
    password->addWidget(EdBenPasswort);
    password->addWidget(SB1);
    auto *benForm = new QFormLayout(TSBen);
    benForm->setContentsMargins(20, 20, 20, 20);
    benForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (QWidget *field : {static_cast<QWidget *>(EdBenLogin), static_cast<QWidget *>(CBBenSegId),
                           static_cast<QWidget *>(DBEdit1)})
        field->setMinimumWidth(360);
    benForm->addRow(QStringLiteral("Loginname :"), EdBenLogin);
    benForm->addRow(QStringLiteral("Passwort:"), password);
    benForm->addRow(QStringLiteral("Benutzergrp.:"), CBBenSegId);
    benForm->addRow(QStringLiteral("Per.-Nr. :"), DBEdit1);
    // The dataset takes the name with each keystroke, and the password field follows, since it may
    // show the password only while that equals the name.
    connect(EdBenLogin, &QLineEdit::textEdited, this, [this](const QString &text) {
        IBQBen.setValue("Ben_Name", text);
        showPasswordFor(text);
    });
    connect(DBEdit1, &QLineEdit::textEdited, this, [this](const QString &text) { IBQBen.setValue("Ben_PerNr", text); });
    // The index also changes while fillGroupList rebuilds the list. m_loading keeps that from
    // being written to the user's record as a chosen group.
    connect(CBBenSegId, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0)
            IBQBen.setValue("Ben_SegId", CBBenSegId->itemData(index));
    });
    connect(SB1, &QPushButton::clicked, this, &TSegDatDlg::SB1Click);
    // Leaving one of these two fields runs EdBenLoginExit.
    EdBenLogin->installEventFilter(this);
    DBEdit1->installEventFilter(this);

    for (QWidget *page : {TSLeer, TSGrp, TSMenu, TSBen})
        PC1->addWidget(page);
    return right;
}

// The range is checked first, since modul() is the index into MenTab.
bool TSegDatDlg::canEdit() const
{
    return modul() >= 1 && modul() <= ModuleCount && MenTab[modul()].MenRw;
}

// A null node counts as Root, so callers can pass the tree's current item without testing it
// first.
TSegDatDlg::NodeKind TSegDatDlg::kindOf(const QTreeWidgetItem *node)
{
    return node ? NodeKind(node->data(0, KindRole).toInt()) : Root;
}

// Without a parent the node becomes a top-level one. The kind has to be stored before setOverlay,
// which chooses the picture by it.
QTreeWidgetItem *TSegDatDlg::addNode(QTreeWidgetItem *parent, NodeKind kind, const QString &caption, int id)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TV1);
    node->setText(0, caption);
    node->setData(0, KindRole, int(kind));
    node->setData(0, IdRole, id);
    setOverlay(node, NoOverlay);
    return node;
}

// The mark is stored in the node as well as drawn, so that choosing a group can tell from it
// whether deleting is to be offered, without a query.
void TSegDatDlg::setOverlay(QTreeWidgetItem *node, Overlay overlay)
{
    node->setData(0, OverlayRole, int(overlay));
    node->setIcon(0, nodeIcon(imageOf(kindOf(node)), overlay));
}

// Groups, users and areas have their own numbers, which may coincide, so the kind is compared
// together with the id. The result is null when the filter hides the groups.
QTreeWidgetItem *TSegDatDlg::groupNode(int segId) const
{
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if (kindOf(*it) == Group && (*it)->data(0, IdRole).toInt() == segId)
            return *it;
    return nullptr;
}

QTreeWidgetItem *TSegDatDlg::userNode(int benId) const
{
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if (kindOf(*it) == User && (*it)->data(0, IdRole).toInt() == benId)
            return *it;
    return nullptr;
}

// The areas are the direct children of a group node, so their numbers need to be unique only
// within that group. An unknown group ends the loop at once and gives null.
QTreeWidgetItem *TSegDatDlg::areaNode(int segId, int area) const
{
    QTreeWidgetItem *group = groupNode(segId);
    for (int i = 0; group && i < group->childCount(); ++i)
        if (group->child(i)->data(0, IdRole).toInt() == area)
            return group->child(i);
    return nullptr;
}

// Rebuilds the tree for the current filter; ids up to SystemVerwalterId are left out. Callers must
// settle pending changes first, because the selection is lost without a question.
void TSegDatDlg::LadeBaum()
{
    // Clearing the tree changes its current item. While this is set, TV1Changed ignores that and
    // does not touch nodes about to go.
    m_loading = true;
    TV1->clear();
    QTreeWidgetItem *root = addNode(nullptr, Root, QStringLiteral("BENUTZERVERWALTUNG"));
    if (m_filter == 0 || m_filter == 1) {
        QTreeWidgetItem *folder = addNode(root, GroupsFolder, QStringLiteral("BENUTZERGRUPPEN"));
        for (const DbRow &r :
             m_db.rows("select Seg_Id, Seg_Name from SegDaten where Seg_Id > ? order by Seg_Name", {SystemVerwalterId}))
            LadeBereiche(addNode(folder, Group, r.at(1).toString(), r.at(0).toInt()));
        folder->setExpanded(true);
    }
    if (m_filter == 0 || m_filter == 2) {
        QTreeWidgetItem *folder = addNode(root, UsersFolder, QStringLiteral("BENUTZER"));
        for (const DbRow &r :
             m_db.rows("select Ben_Id, Ben_Name from BenDaten where Ben_Id > ? order by Ben_Name", {SystemVerwalterId})) {
            QTreeWidgetItem *user = addNode(folder, User, r.at(1).toString(), r.at(0).toInt());
            if (r.at(0).toInt() == AktBenId)
                setOverlay(user, LoggedIn);
        }
        folder->setExpanded(true);
    }
    root->setExpanded(true);
    m_loading = false;
    // m_loading has to be off again here, so that selecting the root runs TV1Changed and shows the
    // page and button states that belong to it.
    TV1->setCurrentItem(root);
    MarkiereGruppen();
}

void TSegDatDlg::LadeBereiche(QTreeWidgetItem *group)
{
    const QList<NavGroup> &groups = navigationGroups();
    for (int i = 0; i < groups.size(); ++i) {
        const NavGroup &g = groups[i];
        // An area gets a node only if an item's name begins with its own, as "G3_" for "G3". The
        // underscore keeps "G1" from taking the items of "G10".
        const bool hasItems = std::any_of(g.items.cbegin(), g.items.cend(),
                                          [&](const NavItem &item) { return item.name.startsWith(g.name + "_"); });
        if (hasItems)
            addNode(group, Area, g.caption, areaNumber(g, i));
    }
}

// Marks the groups that have users. One query collects the group ids of all users, and the tree is
// then walked once, instead of asking the database for each node.
void TSegDatDlg::MarkiereGruppen()
{
    QSet<int> used;
    for (const DbRow &r : m_db.rows("select count(Ben_Id), Ben_SegId from BenDaten group by Ben_SegId"))
        if (r.at(0).toInt() != 0 && !r.at(1).isNull())
            used.insert(r.at(1).toInt());
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if (kindOf(*it) == Group)
            setOverlay(*it, used.contains((*it)->data(0, IdRole).toInt()) ? InUse : NoOverlay);
    // If a group's page is open, its delete commands have to follow the new mark at once. A
    // missing current item counts as Root and fails the first test, so it is not read.
    QTreeWidgetItem *current = TV1->currentItem();
    if (kindOf(current) == Group && PC1->currentWidget() == TSGrp)
        enableActions(false, true, current->data(0, OverlayRole).toInt() != InUse);
}

// Asks the database directly, because the marks in the tree are only as recent as the last
// MarkiereGruppen.
bool TSegDatDlg::groupInUse(int segId) const
{
    return m_db.value("select count(*) from BenDaten where Ben_SegId = ?", {segId}).toInt() > 0;
}

void TSegDatDlg::TV1Changed(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_loading || m_reverting || !current)
        return;
    // Without a previous node, as after LadeBaum, there is nothing to settle. The tree has already
    // moved on when this runs, so a refusal has to set it back.
    if (previous && !SegSpeichern()) {
        // Setting the item back raises the same signal again. Without the flag the save, with its
        // messages, would start a second time.
        m_reverting = true;
        TV1->setCurrentItem(previous);
        m_reverting = false;
        return;
    }
    TV1SelectionChanged();
}

void TSegDatDlg::showPage(QWidget *page, const QString &title)
{
    PC1->setCurrentWidget(page);
    TitelRechts->setText(title + TitleEnd);
}

// The arguments say what the chosen node allows, canEdit what the user's right allows, and a
// command needs both. Saving depends on the right alone.
void TSegDatDlg::enableActions(bool neu, bool kopie, bool loeschen)
{
    const bool edit = canEdit();
    for (QAction *a : {MnuNeu, PopNeu})
        a->setEnabled(neu && edit);
    BtnNeu->setEnabled(neu && edit);
    for (QAction *a : {MnuKopieren, PopKopieren})
        a->setEnabled(kopie && edit);
    for (QAction *a : {MnuLoeschen, PopLoeschen})
        a->setEnabled(loeschen && edit);
    BtnAusschneiden->setEnabled(loeschen && edit);
    BtnSichern->setEnabled(edit);
}

// Fills the right side for the current node. The dataset must be on the record before its page is
// loaded, as the load methods read the current row; if the record is not found, the empty page is
// shown with a title that says so.
void TSegDatDlg::TV1SelectionChanged()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node)
        return;
    const int id = node->data(0, IdRole).toInt();
    QString neu = QStringLiteral("Neu");
    QString kopie = QStringLiteral("Kopie erstellen");
    switch (kindOf(node)) {
    case Root:
        showPage(TSLeer, QStringLiteral("Rootverzeichnis ...."));
        enableActions(false, false, false);
        break;
    case GroupsFolder:
        neu = QStringLiteral("Neue Benutzergruppe");
        showPage(TSLeer, QStringLiteral("Benutzergruppen ...."));
        enableActions(true, false, false);
        break;
    case Group:
        neu = QStringLiteral("Neue Benutzergruppe");
        kopie = "Kopie von \"" + node->text(0) + "\" erstellen";
        if (IBQSeg.locate("Seg_Id", id)) {
            loadGroupPage();
            showPage(TSGrp, "Name der Benutzergruppe " + quoted(node->text(0)) + " bearbeiten ....");
            // A group that is in use cannot be deleted, but it can still be copied.
            enableActions(false, true, node->data(0, OverlayRole).toInt() != InUse);
        } else {
            showPage(TSLeer, QStringLiteral("Benutzergruppe ist unbekannt ..."));
            enableActions(false, true, false);
        }
        break;
    case Area:
        LadeRechte(node);
        showPage(TSMenu, "Menüpunkte des Bereichs " + quoted(node->text(0)) + " festlegen");
        enableActions(false, false, false);
        break;
    case UsersFolder:
        neu = QStringLiteral("Neuer Benutzer");
        showPage(TSLeer, QStringLiteral("Benutzer ...."));
        enableActions(true, false, false);
        break;
    case User:
        neu = QStringLiteral("Neuer Benutzer");
        if (IBQBen.locate("Ben_Id", id)) {
            loadUserPage();
            showPage(TSBen, QStringLiteral("Benutzerdaten bearbeiten ...."));
            // The logged-in user cannot delete his own record; BtnAusschneidenClick tests the same
            // again.
            enableActions(false, false, id != AktBenId);
        } else {
            showPage(TSLeer, QStringLiteral("Benutzergruppe ist unbekannt ..."));
            enableActions(false, false, false);
        }
        break;
    }
    PopNeu->setText(neu);
    PopKopieren->setText(kopie);
}

void TSegDatDlg::loadGroupPage()
{
    // setText also resets the field's modified flag. SegSpeichern relies on this: the flag then
    // means that the user has typed since the record was loaded.
    EdSegName->setText(IBQSeg.value("Seg_Name").toString());
}

void TSegDatDlg::loadUserPage()
{
    m_loading = true;
    EdBenLogin->setText(IBQBen.value("Ben_Name").toString());
    DBEdit1->setText(IBQBen.value("Ben_PerNr").toString());
    fillGroupList();
    // The list must be filled before the entry is chosen. A group that is not in it gives index
    // -1, and the box shows no entry.
    CBBenSegId->setCurrentIndex(CBBenSegId->findData(IBQBen.value("Ben_SegId").toInt()));
    showPassword();
    m_loading = false;
}

void TSegDatDlg::fillGroupList()
{
    // The built-in group is nobody's to give: a user stored in it shows no group here and
    // stays in it until a group is chosen for him.
    CBBenSegId->clear();
    for (int r = 0; r < IBQSeg.rowCount(); ++r)
        if (IBQSeg.value(r, "Seg_Id").toInt() > SiteLogin::AdministratorGroup)
            CBBenSegId->addItem(IBQSeg.value(r, "Seg_Name").toString(), IBQSeg.value(r, "Seg_Id").toInt());
}

void TSegDatDlg::showPassword()
{
    // Only a password that is still the login name may be seen; no other is known here.
    const QString name = IBQBen.value("Ben_Name").toString();
    const QString stored = IBQBen.value("Ben_Passwort").toString();
    // An empty stored password matches nothing, so the field then stays empty and does not show
    // the name.
    m_passwordIsLoginName = !stored.isEmpty() && PasswordHash::matches(stored, name);
    m_passwordName = name;
    showPasswordFor(name);
}

void TSegDatDlg::showPasswordFor(const QString &name)
{
    // While the login name is typed, the password is known to equal it only where it
    // equalled the name it was last compared with, as passwords compare without regard to
    // letter case; leaving the field compares it again.
    const bool inClear = m_passwordIsLoginName && name.compare(m_passwordName, Qt::CaseInsensitive) == 0;
    const bool stored = !IBQBen.value("Ben_Passwort").toString().isEmpty();
    // If the password equals the name "Meier", the field shows it in clear. Typing on to "Meiers"
    // turns it into asterisks, and going back to "meier" shows the name again. The asterisks have
    // a fixed number and tell nothing about the length.
    EdBenPasswort->setText(inClear ? name : stored ? QStringLiteral("************") : QString());
    EdBenPasswort->setEchoMode(inClear ? QLineEdit::Normal : QLineEdit::Password);
}

// Fills the grid with the menu items of one area and the rights of the group above it. It leaves
// IBQSeg on that group. The rows are cleared first, so an unknown group shows an empty grid and
// not the rights of the one before.
void TSegDatDlg::LadeRechte(QTreeWidgetItem *area)
{
    Sg1->clearRows();
    QTreeWidgetItem *group = area->parent();
    if (!group || !IBQSeg.locate("Seg_Id", group->data(0, IdRole)))
        return;
    const QString prefix = "G" + QString::number(area->data(0, IdRole).toInt()) + "_";
    QList<GridRow> rows;
    for (const NavGroup &g : navigationGroups()) {
        for (const NavItem &item : g.items) {
            // Items without a module number have no right to set and are skipped.
            if (!item.name.startsWith(prefix) || item.module <= 0)
                continue;
            const int n = item.module;
            const bool read = rightGranted(IBQSeg.value(QString("SEG_MR%1").arg(n)));
            const bool write = rightGranted(IBQSeg.value(QString("SEG_MB%1").arg(n)));
            // The module number is stored twice: in front as picture index, where 0 hides the
            // picture, and in the hidden last column, where it stays also when both rights are
            // off.
            GridRow row{read || write ? n : 0, read, write, " " + item.caption, n};
            for (int c = ColSymbol; c <= ColText; ++c)
                row.styles.insert(c, rightsStyle(read || write));
            rows << row;
        }
    }
    Sg1->setRows(rows);
    Sg1Resize();
}

// Takes a tick into the grid and into the group's record. The right stays pending until the next
// save.
void TSegDatDlg::Sg1CheckBoxClick(int row, int column, bool checked)
{
    if (column != ColRead && column != ColWrite)
        return;
    // Reading and writing exclude each other, so ticking one takes the other away. Taking a tick
    // off leaves the other alone, and then the group has no right for the module.
    if (checked)
        Sg1->setValue(row, column == ColRead ? ColWrite : ColRead, false);
    const int n = Sg1->value(row, ColModule).toInt();
    const bool read = Sg1->isChecked(row, ColRead);
    const bool write = Sg1->isChecked(row, ColWrite);
    Sg1->setValue(row, ColSymbol, read || write ? n : 0);
    for (int c = ColSymbol; c <= ColText; ++c)
        Sg1->setCellStyle(row, c, rightsStyle(read || write));
    // The group is looked up again before writing, so that the right goes to the group whose area
    // is selected, wherever the dataset stood.
    QTreeWidgetItem *area = TV1->currentItem();
    if (kindOf(area) != Area || !IBQSeg.locate("Seg_Id", area->parent()->data(0, IdRole)))
        return;
    // Both columns are written each time, since a tick in one may have cleared the other.
    IBQSeg.setValue(QString("SEG_MR%1").arg(n), read ? "T" : "F");
    IBQSeg.setValue(QString("SEG_MB%1").arg(n), write ? "T" : "F");
}

void TSegDatDlg::Sg1Resize()
{
    const int width = Sg1->viewport()->width();
    // The first three columns take a fifth each and the text gets the rest, which absorbs the
    // rounding. At a width of 803 that is 161 three times and 320.
    const int fifth = qRound(width / 5.0);
    for (int c = ColSymbol; c <= ColWrite; ++c)
        Sg1->setColumnWidth(c, fifth);
    Sg1->setColumnWidth(ColText, std::max(0, width - 3 * fifth));
}

// True means that the user wants to correct the name: the field is remembered and the timer brings
// him back to it. False means that he gives the input up, and the caller has to drop it.
bool TSegDatDlg::nameRejected(QLineEdit *field, const QString &message)
{
    if (showMessage(message, MsgType::Error, MsgButton::Abort | MsgButton::Retry) == MsgButton::Retry) {
        m_rejected = field;
        Timer1->start();
        return true;
    }
    return false;
}

// Tests typed names, asks if needed, and posts or cancels the pending changes of both datasets.
// True means that the caller may go on, also when nothing was saved or the user said no. False
// means that a name is to be corrected or that posting failed, and the caller has to stay where it
// is.
bool TSegDatDlg::SegSpeichern(bool ask)
{
    // Read-only: nothing can have changed, and nothing is written.
    if (isReadOnly() || !canEdit())
        return true;
    bool tested = true;
    // Only a name the user has typed is tested, and only while the dataset stands on a record.
    if (EdSegName->isModified() && IBQSeg.currentRow() >= 0) {
        const QString name = EdSegName->text();
        if (name.trimmed().isEmpty() || !nameFree(m_db, "SEG_NAM_TST", IBQSeg.value("Seg_Id").toInt(), name)) {
            if (nameRejected(EdSegName, MessBenText(5, name)))
                return false;
            // Giving up the name drops the pending changes of the groups and shows the stored name
            // again. With tested false nothing is posted in this call.
            IBQSeg.cancel();
            loadGroupPage();
            tested = false;
        }
    }
    if (EdBenLogin->isModified() && IBQBen.currentRow() >= 0) {
        const QString name = EdBenLogin->text();
        if (name.trimmed().isEmpty() || !nameFree(m_db, "BEN_NAM_TST", IBQBen.value("Ben_Id").toInt(), name)) {
            if (nameRejected(EdBenLogin, MessBenText(11, name)))
                return false;
            IBQBen.cancel();
            loadUserPage();
            tested = false;
        }
    }
    if (!tested)
        return true;

    const bool groupChanged = IBQSeg.hasPendingChanges();
    const bool userChanged = IBQBen.hasPendingChanges();
    if (!groupChanged && !userChanged)
        return true;
    const auto askX10 = [this] {
        return TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this)
               == MsgButton::Yes;
    };
    // The question comes up only if the caller wants it and AutoSichern is off. One answer counts
    // for both the group and the user.
    const bool yes = !ask || AutoSichern || askX10();
    bool saved = true;
    if (groupChanged) {
        if (yes) {
            MenTab[modul()].DlgCDat = Clock::now();
            if (IBQSeg.post()) {
                // The tree shows the saved name at once. The node keeps its place; the order by
                // name comes back with the next LadeBaum.
                if (QTreeWidgetItem *node = groupNode(IBQSeg.value("Seg_Id").toInt()))
                    node->setText(0, IBQSeg.value("Seg_Name").toString());
            } else {
                saved = false;
            }
        } else {
            IBQSeg.cancel();
        }
        // Otherwise the next call would test the same name again although it has been dealt with.
        EdSegName->setModified(false);
    }
    if (userChanged) {
        if (yes) {
            MenTab[modul()].DlgCDat = Clock::now();
            if (IBQBen.post()) {
                // If the logged-in user has moved himself to another group, the global group id
                // has to follow.
                if (IBQBen.value("Ben_Id").toInt() == AktBenId)
                    AktSegId = IBQBen.value("Ben_SegId").toInt();
                if (QTreeWidgetItem *node = userNode(IBQBen.value("Ben_Id").toInt()))
                    node->setText(0, IBQBen.value("Ben_Name").toString());
                // The user may have changed groups, so one group can now be in use and another
                // free.
                MarkiereGruppen();
            } else {
                saved = false;
            }
        } else {
            IBQBen.cancel();
        }
        EdBenLogin->setModified(false);
    }
    // After a no the page still shows the dropped input, so it is loaded again from the current
    // node.
    if (!yes)
        TV1SelectionChanged();
    return saved;
}

bool TSegDatDlg::hasUnsavedChanges() const
{
    return IBQSeg.hasPendingChanges() || IBQBen.hasPendingChanges();
}

bool TSegDatDlg::saveChanges()
{
    // Passes false so that the changes are saved without the question.
    return SegSpeichern(false);
}

void TSegDatDlg::discardChanges()
{
    IBQSeg.cancel();
    IBQBen.cancel();
    // With the flags left set, the next SegSpeichern would test names that have just been given
    // up.
    EdSegName->setModified(false);
    EdBenLogin->setModified(false);
}

void TSegDatDlg::BtnSichernClick()
{
    Speichern();
}

// Adds the node at the end of the folder and selects it, which loads its page through TV1Changed.
// With the filter on users there is no folder and nothing is added.
void TSegDatDlg::insertGroupNode(int segId, const QString &name)
{
    QTreeWidgetItem *folder = nullptr;
    for (QTreeWidgetItemIterator it(TV1); *it && !folder; ++it)
        if (kindOf(*it) == GroupsFolder)
            folder = *it;
    if (!folder)
        return;
    QTreeWidgetItem *node = addNode(folder, Group, name, segId);
    LadeBereiche(node);
    TV1->setCurrentItem(node);
}

// What is created depends on the selected folder: a group or a user. On other nodes only the
// pending changes are settled.
void TSegDatDlg::BtnNeuClick()
{
    QTreeWidgetItem *node = TV1->currentItem();
    // Pending changes have to be settled first, because insert moves the dataset away from the
    // record being edited.
    if (!canEdit() || !SegSpeichern())
        return;
    if (kindOf(node) == GroupsFolder) {
        if (!IBQSeg.insert())
            return;
        for (int n = 1; n <= ModuleCount; ++n)
            IBQSeg.setValue(QString("SEG_MR%1").arg(n), "Y");
        // If the new row cannot be posted it is cancelled, so that it does not remain as a pending
        // change. The node is added only after success.
        if (!IBQSeg.postProposal()) {
            IBQSeg.cancel();
            return;
        }
        MenTab[modul()].DlgCDat = Clock::now();
        insertGroupNode(IBQSeg.value("Seg_Id").toInt(), IBQSeg.value("Seg_Name").toString());
        // The user names what he created, as in every window that adds a row in place.
        EdSegName->setFocus();
    } else if (kindOf(node) == UsersFolder) {
        if (!IBQBen.insert())
            return;
        if (!IBQBen.postProposal()) {
            IBQBen.cancel();
            return;
        }
        MenTab[modul()].DlgCDat = Clock::now();
        // Selecting the new node loads its page, so the focus can go to the name field only after
        // this.
        TV1->setCurrentItem(addNode(node, User, IBQBen.value("Ben_Name").toString(), IBQBen.value("Ben_Id").toInt()));
        EdBenLogin->setFocus();
    }
}

void TSegDatDlg::BtnKopierenClick()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!canEdit() || kindOf(node) != Group || !SegSpeichern())
        return;
    // Read from the database and kept apart from IBQSeg, because insert moves the dataset to the
    // new row and the source's values would be out of reach.
    const auto source = m_db.row("select * from SegDaten where Seg_Id = ?", {node->data(0, IdRole)});
    if (!source || !IBQSeg.insert())
        return;
    const int id = IBQSeg.value("Seg_Id").toInt();
    // Everything except the id is taken over, rights included. The id is the one the new row got
    // from insert.
    for (const QString &column : IBQSeg.columns())
        if (column.compare(QLatin1String("SEG_ID"), Qt::CaseInsensitive) != 0)
            IBQSeg.setValue(column, source->value(column));
    const QString sourceName = source->value("Seg_Name").toString();
    QString name;
    for (int i = 1;; ++i) {
        // Tries "Kopie 1 von Labor", then "Kopie 2 von Labor" and so on until a name is free. The
        // number stands in front, so cutting a long name to 60 characters does not remove it and
        // each try differs.
        name = QString("Kopie %1 von %2").arg(i).arg(sourceName).left(SegNameLength);
        if (nameFree(m_db, "SEG_NAM_TST", id, name))
            break;
    }
    IBQSeg.setValue("Seg_Name", name);
    if (!IBQSeg.post()) {
        IBQSeg.cancel();
        return;
    }
    MenTab[modul()].DlgCDat = Clock::now();
    insertGroupNode(id, name);
    // The copy's proposed name is replaced by what the user types, also where the name field
    // kept the focus.
    EdSegName->setFocus();
    EdSegName->selectAll();
}

// Deletes the selected group or user after a question. A group with users and the logged-in user
// are refused here too, whatever state the commands are in.
void TSegDatDlg::BtnAusschneidenClick()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!canEdit() || !node)
        return;
    const int id = node->data(0, IdRole).toInt();
    const QString name = node->text(0);
    if (kindOf(node) == Group) {
        // A user may have been put into the group since the tree was marked. Marking it again
        // shows the reason and disables the delete commands, so no message is needed.
        if (groupInUse(id)) {
            MarkiereGruppen();
            return;
        }
        if (showMessage(MessBenText(4, name), MsgType::Warning, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
            return;
        // Pending input is dropped before the row goes. Otherwise moving the selection below would
        // try to save it and test the name of a deleted group.
        IBQSeg.cancel();
        EdSegName->setModified(false);
        if (!IBQSeg.locate("Seg_Id", id) || !IBQSeg.remove())
            return;
    } else if (kindOf(node) == User && id != AktBenId) {
        if (showMessage(MessBenText(12, name), MsgType::Warning, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
            return;
        IBQBen.cancel();
        EdBenLogin->setModified(false);
        if (!IBQBen.locate("Ben_Id", id) || !IBQBen.remove())
            return;
    } else {
        return;
    }
    MenTab[modul()].DlgCDat = Clock::now();
    // The selection leaves the node while it still exists, since TV1Changed receives it as the
    // previous item. Deleting it then also removes the area nodes below it.
    TV1->setCurrentItem(node->parent());
    delete node;
    MarkiereGruppen();
}

void TSegDatDlg::CB0Change()
{
    const int index = CB0->currentIndex();
    // Setting the box back after a refused save lands here again and is ignored.
    if (index == m_filter || m_reverting)
        return;
    if (!SegSpeichern()) {
        m_reverting = true;
        CB0->setCurrentIndex(m_filter);
        m_reverting = false;
        return;
    }
    m_filter = index;
    LadeBaum();
}

void TSegDatDlg::SB1Click()
{
    // IBQBen stays on the last user shown when another kind of node is chosen, so the node has to
    // be tested too; otherwise the reset could hit a user who is not on view.
    if (IBQBen.currentRow() < 0 || kindOf(TV1->currentItem()) != User)
        return;
    setPasswordToLoginName();
}

// Runs on leaving the login name or the personnel number. A user without a password gets his login
// name as the first one; if only the name has changed, the stored password is compared with the
// new name.
void TSegDatDlg::EdBenLoginExit()
{
    if (IBQBen.currentRow() < 0 || kindOf(TV1->currentItem()) != User || isReadOnly())
        return;
    const QString name = IBQBen.value("Ben_Name").toString();
    if (IBQBen.value("Ben_Passwort").toString().isEmpty())
        setPasswordToLoginName();
    else if (name.compare(m_passwordName, Qt::CaseInsensitive) != 0)
        showPassword();
}

void TSegDatDlg::setPasswordToLoginName()
{
    // An empty name gives no password: a password nobody can type at login would still
    // count as somebody's way in.
    const QString name = IBQBen.value("Ben_Name").toString();
    if (name.isEmpty())
        return;
    // Only the hash goes into the record, pending until the next save. The two members record that
    // the password now equals this name, which lets the field show it in clear.
    IBQBen.setValue("Ben_Passwort", PasswordHash::hash(name));
    m_passwordIsLoginName = true;
    m_passwordName = name;
    showPasswordFor(name);
}

void TSegDatDlg::BtnDruckenClick()
{
    // Pending changes are settled before printing; if a name is still to be corrected, the print
    // dialog does not open.
    if (!SegSpeichern())
        return;
    TPrinterSegDlg dialog(m_db, this);
    // The filter and AnzTyp share their numbering. It has to be set before exec, because the
    // dialog reads it when it is shown.
    dialog.AnzTyp = m_filter;
    fillModuleRows();
    dialog.exec();
}

void TSegDatDlg::activated()
{
    // Users may have been given other groups while the window was in the background, so the marks
    // are renewed.
    MarkiereGruppen();
}

void TSegDatDlg::applyReadOnly()
{
    // The grid and the reset button write through their own signals and are not menu actions, so
    // they are disabled here in addition to what the base class does.
    ModuleWindow::applyReadOnly();
    Sg1->setEnabled(false);
    SB1->setEnabled(false);
}

void TSegDatDlg::closeEvent(QCloseEvent *event)
{
    // The base class decides first whether the window may close. If it refuses, the datasets have
    // to stay open, as the pages still work on them.
    ModuleWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    IBQBen.close();
    IBQSeg.close();
    // The rights or the group of the current user may have changed here, so the main window is
    // told. It may already be gone when the program ends.
    if (MainForm)
        MainForm->ZeigeAktSegDaten();
}


// The events are only observed and then passed on, so the widgets still handle them as usual.
bool TSegDatDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg1->viewport() && event->type() == QEvent::Resize)
        Sg1Resize();
    else if ((watched == EdBenLogin || watched == DBEdit1) && event->type() == QEvent::FocusOut)
        EdBenLoginExit();
    return ModuleWindow::eventFilter(watched, event);
}
