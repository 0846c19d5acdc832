/*
 * Shows the organisation as a tree of departments, staff, hourly rates and cost centres, and edits
 * the selected node on a page beside it. The department and staff fields write into cached
 * datasets, while rates and cost centres are edited in a grid run by OrgGrid. Selecting another
 * node, switching the view, creating, moving and printing first go through Speichern, and a false
 * result stops that step. BaumStatus stores in the nodes whether a record is in use, and the
 * delete commands rely on that mark. m_loading and m_reverting mute the selection signal while the
 * code itself moves the selection.
 */
#include "MabDatDialog.h"

#include "CachedDataset.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "DialogParts.h"
#include "DmMabDb.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessMabText.h"
#include "MessageCatalog.h"
#include "ReadOnlyMode.h"
#include "ThemeIcons.h"
#include "OrgGrid.h"
#include "OrgRules.h"
#include "OrgTree.h"
#include "PrinterMabDialog.h"
#include "ShellModules.h"
#include "StoredTests.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString TitleEnd = QStringLiteral("<P align=\"center\"></P>");
// The texts are also the stored values: a choice is saved through toInt and found again through
// findText, so only whole numbers belong here.
const QStringList Beschaeftigung = {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10"};

// A node's picture, with a red mark when the record is in use.
QIcon nodeIcon(TMabDatDlg::NodeKind kind, int overlay)
{
    QIcon icon;
    switch (kind) {
    case TMabDatDlg::Root: icon = moduleIcon(6); break;
    case TMabDatDlg::DepartmentsFolder: icon = commandIcon(Command::Folder); break;
    case TMabDatDlg::Department: icon = commandIcon(Command::Group); break;
    case TMabDatDlg::StaffMember: icon = commandIcon(Command::User); break;
    case TMabDatDlg::Rates: icon = commandIcon(Command::Rates); break;
    case TMabDatDlg::CostCentres: icon = commandIcon(Command::CostCentres); break;
    }
    QPixmap pm = icon.pixmap(20, 20);
    // A blue dot stands for a department in use, a red one for any other mark. A negative value
    // leaves the picture plain.
    if (overlay >= 0) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(overlay == TMabDatDlg::DepartmentInUse ? QColor(0x2E, 0x6E, 0xB8) : QColor(0xC0, 0x39, 0x2B));
        p.drawEllipse(QRectF(pm.width() - 9, pm.height() - 9, 8, 8));
    }
    return QIcon(pm);
}

QLineEdit *field(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(320);
    return edit;
}

// The e-mail field reads as a link while it holds an address.
bool isMailAddress(const QString &text)
{
    // The "@" must not be the last character: "a@" fails (1 < 1), "a@b" passes (1 < 2).
    const qsizetype at = text.indexOf(u'@');
    return at >= 0 && at < text.size() - 1;
}

} // namespace

// DM1 and DBMab must exist before this window is created, since the initialiser list already reads
// them.
TMabDatDlg::TMabDatDlg(QWidget *parent)
    : ModuleWindow(parent), m_db(DM1->db()), IBQGrp(DBMab->IBQGrp), IBQMab(DBMab->IBQMab)
{
    m_loading = true;
    setWindowTitle(QStringLiteral("Abteilungen / Mitarbeiter / Kostenstellen"));
    setHelpContext(5);
    createMenus();
    createToolBar();

    QWidget *tree = createTreePanel();
    Splitter1 = treeSplitter(this, tree, createPages());
    setCentralWidget(Splitter1);

    Timer1 = refocusTimer(this, [this] { return m_focusAfterCheck; });

    // The datasets are loaded before the tree is usable, because a node keeps only an id and its
    // page looks the record up in them.
    IBQGrp.refresh();
    IBQMab.refresh();
    DBMab->IBQSts.refresh();
    BaumLaden();
    m_loading = false;
}

TMabDatDlg::~TMabDatDlg() = default;

void TMabDatDlg::createMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    MnuNeu = datei->addAction(QStringLiteral("&Neu"), this, &TMabDatDlg::BtnNeuClick);
    QAction *sichern = datei->addAction(QStringLiteral("Daten &Sichern"), this, &TMabDatDlg::BtnSichernClick);

    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    MnuLoeschen = bearbeiten->addAction(QStringLiteral("Löschen"), QKeySequence(Qt::CTRL | Qt::Key_X), this,
                                        &TMabDatDlg::BtnLoeschenClick);

    QMenu *drucken = new QMenu(QStringLiteral("Drucken"), this);
    drucken->addAction(QStringLiteral("Daten drucken"), this, &TMabDatDlg::BtnDruckenClick);

    QAction *extras = extrasMenu()->menuAction();
    menuBar()->insertMenu(extras, datei);
    menuBar()->insertMenu(extras, bearbeiten);
    menuBar()->addMenu(drucken);

    PopupTree = new QMenu(this);
    PopNeu = PopupTree->addAction(QStringLiteral("Neues Objekt"), this, &TMabDatDlg::BtnNeuClick);
    PopLoeschen = PopupTree->addAction(QStringLiteral("Löschen"), this, &TMabDatDlg::BtnLoeschenClick);
    PopupGrid = new QMenu(this);
    PopGridNeu = PopupGrid->addAction(QStringLiteral("Neues Objekt"), this, &TMabDatDlg::BtnNeuClick);
    PopGridLoeschen = PopupGrid->addAction(QStringLiteral("Objekt löschen"), this, &TMabDatDlg::BtnLoeschenClick);
    // The actions that change data are named to ReadOnlyMode here. A new writing action in these
    // menus belongs in this list too.
    for (QAction *writing : {MnuNeu, sichern, MnuLoeschen, PopNeu, PopLoeschen, PopGridNeu, PopGridLoeschen})
        ReadOnlyMode::writes(writing);
}

void TMabDatDlg::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    // The position of an entry is the view mode that BaumLaden and the print dialog receive: 0
    // shows everything, 1 only departments and staff, 2 only rates and cost centres. Reordering
    // the entries would change their meaning.
    CB0->addItems({"Mitarbeiter und Kostenstellendaten", "Mitarbeiterdaten", "Kostenstellen / Stundensätze"});
    // Connected after addItems, which already moves the index from -1 to 0. Otherwise CB0Change
    // would be called while the tree does not exist yet.
    connect(CB0, &QComboBox::currentIndexChanged, this, &TMabDatDlg::CB0Change);
    bar->addWidget(CB0);
    bar->addSeparator();
    const auto button = [bar](const QString &name, const QString &hint, Command icon,
                              const std::function<void()> &handler) {
        return addToolButton(bar, name, hint, icon, handler);
    };
    BtnNeu = button("BtnNeu", "Neu", Command::New, [this] { BtnNeuClick(); });
    BtnSichern = button("BtnSichern", "Daten sichern", Command::Save, [this] { BtnSichernClick(); });
    BtnLoeschen = button("BtnLoeschen", "Daten löschen", Command::Delete, [this] { BtnLoeschenClick(); });
    BtnUndo = button("BtnUndo", "Rückgängig machen", Command::Undo, [this] { BtnUndoClick(); });
    BtnUndo->setEnabled(false);
    bar->addSeparator();
    BtnDrucken = button("BtnDrucken", "Daten drucken", Command::Print, [this] { BtnDruckenClick(); });
    BtnHelp = button("BtnHelp", "Hilfe zum Thema", Command::Help, [] { showHelpTopic(5); });
    BtnClose = button("BtnClose", "Fenster schliessen", Command::Close, [this] { close(); });
}

QWidget *TMabDatDlg::createTreePanel()
{
    TV1 = new OrgTree;
    QWidget *panel = treePanel(QStringLiteral("Organisation"), TV1, PopupTree);
    TV1->setDragDropMode(QAbstractItemView::InternalMove);
    // The first handler only answers whether a drop is possible: a staff member onto a department,
    // with the right to edit. The second does the work in MabVerschieben, which tests the same
    // conditions again.
    TV1->setDropHandlers(
        [this](QTreeWidgetItem *dragged, QTreeWidgetItem *target) {
            return canEdit() && !isReadOnly() && kindOf(dragged) == StaffMember && target
                   && kindOf(target) == Department;
        },
        [this](QTreeWidgetItem *dragged, QTreeWidgetItem *target) { MabVerschieben(dragged, target); });
    connect(TV1, &QTreeWidget::currentItemChanged, this, &TMabDatDlg::TV1Changed);
    return panel;
}

QWidget *TMabDatDlg::createStaffPage()
{
    TSMab = new QWidget;
    TSMab->setObjectName(QStringLiteral("TSMab"));
    EdMabPerNr = field(TSMab, "EdMabPerNr");
    EdMabName = field(TSMab, "EdMabName");
    CBMabSts = new QComboBox(TSMab);
    CBMabSts->setObjectName(QStringLiteral("CBMabSts"));
    CBMabAZeit = new QComboBox(TSMab);
    CBMabAZeit->setObjectName(QStringLiteral("CBMabAZeit"));
    CBMabAZeit->addItems(Beschaeftigung);
    CBMabStdErfass = new QCheckBox(QStringLiteral("(aktiv / passiv)"), TSMab);
    CBMabStdErfass->setObjectName(QStringLiteral("CBMabStdErfass"));
    EdMabTel = field(TSMab, "EdMabTel");
    EdMabNatel = field(TSMab, "EdMabNatel");
    EdMabEMail = field(TSMab, "EdMabEMail");
    // Lets eventFilter see double clicks on the field, which open a mail.
    EdMabEMail->installEventFilter(this);

    auto *azeit = new QHBoxLayout;
    azeit->addWidget(CBMabAZeit);
    azeit->addWidget(new QLabel(QStringLiteral("in %"), TSMab));
    azeit->addStretch();
    auto *form = new QFormLayout(TSMab);
    form->setContentsMargins(20, 20, 20, 20);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Personal Nr. :"), EdMabPerNr);
    form->addRow(QStringLiteral("Name :"), EdMabName);
    form->addRow(QStringLiteral("Stundensatz:"), CBMabSts);
    form->addRow(QStringLiteral("Beschäftigung:"), azeit);
    form->addRow(QStringLiteral("Status:"), CBMabStdErfass);
    form->addRow(QStringLiteral("Telefon :"), EdMabTel);
    form->addRow(QStringLiteral("Natel :"), EdMabNatel);
    form->addRow(QStringLiteral("E-Mail :"), EdMabEMail);

    // textEdited fires for typing but not for setText, so filling the page in loadStaffPage does
    // not turn the record into a changed one. The column pointer is kept by the connection, so it
    // must be a string literal or live as long as the window.
    const auto bindText = [this](QLineEdit *edit, const char *column) {
        limitToColumn(edit, IBQMab, QLatin1String(column));
        connect(edit, &QLineEdit::textEdited, this, [this, column](const QString &text) {
            IBQMab.setValue(QLatin1String(column), text);
        });
    };
    bindText(EdMabPerNr, "Mab_PerNr");
    bindText(EdMabName, "Mab_Name");
    bindText(EdMabTel, "Mab_Tel");
    bindText(EdMabNatel, "Mab_Natel");
    bindText(EdMabEMail, "Mab_EMail");
    // textChanged is used here on purpose instead of textEdited: the link look must also follow an
    // address that loadStaffPage puts in.
    connect(EdMabEMail, &QLineEdit::textChanged, this, &TMabDatDlg::updateEMailLink);
    // activated and, below, clicked report only the user's own choice, so loading a record writes
    // nothing back. The entry's data is the Sts_Id, not its position.
    connect(CBMabSts, &QComboBox::activated, this,
            [this](int index) { IBQMab.setValue("Mab_StsId", CBMabSts->itemData(index)); });
    connect(CBMabAZeit, &QComboBox::activated, this,
            [this](int index) { IBQMab.setValue("Mab_AZeit", CBMabAZeit->itemText(index).toInt()); });
    connect(CBMabStdErfass, &QCheckBox::clicked, this,
            [this](bool checked) { IBQMab.setValue("Mab_StdErfass", checked ? 1 : 0); });
    return TSMab;
}

QWidget *TMabDatDlg::createPages()
{
    QWidget *right = pagesPanel(TitelRechts, PC1);

    TSLeer = new QWidget;
    TSLeer->setObjectName(QStringLiteral("TSLeer"));

    TSGrp = new QWidget;
    TSGrp->setObjectName(QStringLiteral("TSGrp"));
    EdGrpName = field(TSGrp, "EdGrpName");
    auto *grpForm = new QFormLayout(TSGrp);
    grpForm->setContentsMargins(20, 20, 20, 20);
    grpForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    grpForm->addRow(QStringLiteral("Abteilungsname:"), EdGrpName);
    limitToColumn(EdGrpName, IBQGrp, QStringLiteral("Grp_Name"));
    // Typing goes into the dataset at once and also sets the field's modified flag, which pruefen
    // uses to decide whether the name needs checking.
    connect(EdGrpName, &QLineEdit::textEdited, this, [this](const QString &text) { IBQGrp.setValue("Grp_Name", text); });

    TSGrid = new QWidget;
    TSGrid->setObjectName(QStringLiteral("TSGrid"));
    SgDat = new ListGrid(TSGrid);
    SgDat->setObjectName(QStringLiteral("SgDat"));
    SgDat->setSelectionBehavior(QAbstractItemView::SelectItems);
    SgDat->setSelectionMode(QAbstractItemView::SingleSelection);
    SgDat->setContextMenuPolicy(Qt::CustomContextMenu);
    // OrgGrid works directly on the rows of SgDat, so the list widget has to be created first.
    m_grid = new OrgGrid(m_db, SgDat->rows(), this);
    SgDat->setColumns(OrgGrid::columns(OrgGrid::Stundensaetze));
    InitGrid(SgDat);
    SgDat->setImages({commandIcon(Command::Free).pixmap(16, 16), commandIcon(Command::InUse).pixmap(16, 16),
                      commandIcon(Command::Info).pixmap(16, 16)});
    SgDat->viewport()->installEventFilter(this);
    // Return past the last cell starts a new rate or cost centre.
    SgDat->setRowAppender([this] { return canEdit() && !isReadOnly() ? m_grid->appendRow() : -1; });
    connect(m_grid, &OrgGrid::edited, this, [this] { BtnUndo->setEnabled(canEdit() && m_grid->canUndo()); });
    connect(SgDat->selectionModel(), &QItemSelectionModel::currentChanged, this, &TMabDatDlg::GridZelleGewaehlt);
    // After sorting, undo stays off until the next edit asks canUndo again.
    connect(&SgDat->rows(), &ListGridModel::orderChanged, this, [this] { BtnUndo->setEnabled(false); });
    connect(SgDat, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const bool rates = m_grid->liste() == OrgGrid::Stundensaetze;
        PopGridNeu->setText(rates ? QStringLiteral("Neuer Stundensatz") : QStringLiteral("Neue Kostenstelle"));
        PopGridLoeschen->setText(rates ? QStringLiteral("Stundensatz löschen")
                                       : QStringLiteral("Kostenstelle löschen"));
        PopGridNeu->setEnabled(canEdit() && !isReadOnly());
        // The entry follows the delete button, whose state GridZelleGewaehlt keeps for the current
        // row. For a rate or cost centre in use it disappears.
        PopGridLoeschen->setVisible(BtnLoeschen->isEnabled());
        PopupGrid->exec(SgDat->viewport()->mapToGlobal(pos));
    });
    auto *gridLayout = new QVBoxLayout(TSGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(SgDat);

    // createStaffPage installs the event filter on the e-mail field, and eventFilter reads SgDat
    // for each event it gets. The staff page is therefore built only here, after the grid.
    for (QWidget *page : {TSLeer, TSGrp, createStaffPage(), TSGrid})
        PC1->addWidget(page);
    return right;
}

// The range test comes first because the module number is an index into MenTab. A window without a
// valid module number has no right to edit.
bool TMabDatDlg::canEdit() const
{
    return modul() >= 1 && modul() <= ModuleCount && MenTab[modul()].MenRw;
}

int TMabDatDlg::viewMode() const
{
    return m_viewMode;
}

// No node counts as Root, so callers may pass the current item without testing it for null.
TMabDatDlg::NodeKind TMabDatDlg::kindOf(const QTreeWidgetItem *node)
{
    return node ? NodeKind(node->data(0, KindRole).toInt()) : Root;
}

// The kind is compared as well as the id, because departments and staff take their ids from
// different tables and can share a number. Null is a normal answer, for example when the present
// view leaves that branch out.
QTreeWidgetItem *TMabDatDlg::node(NodeKind kind, int id) const
{
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if (kindOf(*it) == kind && (*it)->data(0, IdRole).toInt() == id)
            return *it;
    return nullptr;
}

// Only staff can be dragged and only departments accept a drop. A new node starts without a mark
// until BaumStatus has asked the database, so a caller that adds one in use must run it
// afterwards.
QTreeWidgetItem *TMabDatDlg::addNode(QTreeWidgetItem *parent, NodeKind kind, const QString &caption, int id)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TV1);
    item->setText(0, caption);
    item->setData(0, KindRole, int(kind));
    item->setData(0, IdRole, id);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (kind == StaffMember)
        flags |= Qt::ItemIsDragEnabled;
    if (kind == Department)
        flags |= Qt::ItemIsDropEnabled;
    item->setFlags(flags);
    setOverlay(item, NoOverlay);
    return item;
}

// The mark is stored as data besides being drawn, because the delete commands read it from there.
// The picture depends on the kind, so KindRole must be set before this is called.
void TMabDatDlg::setOverlay(QTreeWidgetItem *item, Overlay overlay)
{
    item->setData(0, OverlayRole, int(overlay));
    item->setIcon(0, nodeIcon(kindOf(item), overlay));
}

void TMabDatDlg::BaumLaden()
{
    // Clearing the tree and setting its current item both send selection signals, which TV1Changed
    // ignores while this flag is set. The earlier value is put back rather than false, so a call
    // from the constructor does not end its loading phase.
    const bool wasLoading = std::exchange(m_loading, true);
    TV1->clear();
    QTreeWidgetItem *root = addNode(nullptr, Root, QStringLiteral("ORGANISATION"));
    if (m_viewMode < 2) {
        QTreeWidgetItem *folder = addNode(root, DepartmentsFolder, QStringLiteral("ABTEILUNGEN"));
        QHash<int, QTreeWidgetItem *> departments;
        for (const DbRow &r : m_db.rows("select Grp_Id, Grp_Name from GrpDaten order by Grp_Name"))
            departments.insert(r.at(0).toInt(), addNode(folder, Department, r.at(1).toString(), r.at(0).toInt()));
        // Staff whose department does not exist are not shown.
        for (const DbRow &r : m_db.rows("select Mab_Id, Mab_Name, Mab_GrpId from MabDaten order by Mab_Name"))
            if (QTreeWidgetItem *department = departments.value(r.at(2).toInt()))
                addNode(department, StaffMember, r.at(1).toString(), r.at(0).toInt());
        folder->setExpanded(true);
    }
    if (m_viewMode == 0 || m_viewMode == 2) {
        addNode(root, Rates, QStringLiteral("STUNDENSÄTZE"));
        addNode(root, CostCentres, QStringLiteral("KOSTENSTELLEN"));
    }
    root->setExpanded(true);
    TV1->setCurrentItem(root);
    m_loading = wasLoading;
    // The signal for the new selection was muted above, so the page is brought up to date by hand.
    // This runs after the flag is restored.
    TV1SelectionChanged();
    BaumStatus();
}

// Asks again which records may be deleted and marks their nodes. The answers age as soon as
// somebody else uses a record, so the delete functions still have to check for themselves.
void TMabDatDlg::BaumStatus()
{
    for (QTreeWidgetItemIterator it(TV1); *it; ++it) {
        const int id = (*it)->data(0, IdRole).toInt();
        // A department with staff below it is in use without any further question. Only an empty
        // one needs the database test.
        if (kindOf(*it) == Department)
            setOverlay(*it, (*it)->childCount() > 0 || !deleteAllowed(m_db, "GRP_DEL_TST", id) ? DepartmentInUse
                                                                                                 : NoOverlay);
        else if (kindOf(*it) == StaffMember)
            setOverlay(*it, deleteAllowed(m_db, "MAB_DEL_TST", id) ? NoOverlay : StaffInUse);
    }
    // The mark of the current node may have changed without a new selection, so the delete
    // commands are set from it again.
    QTreeWidgetItem *current = TV1->currentItem();
    if (kindOf(current) == Department || kindOf(current) == StaffMember)
        enableActions(true, current->data(0, OverlayRole).toInt() == NoOverlay);
}

void TMabDatDlg::TV1Changed(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_loading || m_reverting || !current)
        return;
    // Without a previous node there is nothing to save. After a refused save the selection goes
    // back, and m_reverting keeps that step from starting another save.
    if (previous && !Speichern(true)) {
        m_reverting = true;
        TV1->setCurrentItem(previous);
        m_reverting = false;
        return;
    }
    TV1SelectionChanged();
}

void TMabDatDlg::showPage(QWidget *page, const QString &title)
{
    PC1->setCurrentWidget(page);
    TitelRechts->setText(title + TitleEnd);
}

// The right to edit and read-only mode are applied here, so callers pass only what the node itself
// would allow. Saving depends on those two alone.
void TMabDatDlg::enableActions(bool neu, bool loeschen)
{
    const bool edit = canEdit() && !isReadOnly();
    for (QAction *a : {MnuNeu, PopNeu})
        a->setEnabled(neu && edit);
    BtnNeu->setEnabled(neu && edit);
    for (QAction *a : {MnuLoeschen, PopLoeschen})
        a->setEnabled(loeschen && edit);
    BtnLoeschen->setEnabled(loeschen && edit);
    BtnSichern->setEnabled(edit);
}

void TMabDatDlg::TV1SelectionChanged()
{
    QTreeWidgetItem *item = TV1->currentItem();
    if (!item)
        return;
    const int id = item->data(0, IdRole).toInt();
    const bool free = item->data(0, OverlayRole).toInt() == NoOverlay;
    // Starts with the present caption because a staff node sets none of its own, and the entry
    // then keeps its text.
    QString neu = PopNeu->text();
    switch (kindOf(item)) {
    case Root:
        neu = QStringLiteral("Neu");
        showPage(TSLeer, QStringLiteral("Rootverzeichnis ...."));
        enableActions(false, false);
        break;
    case DepartmentsFolder:
        neu = QStringLiteral("Neue Abteilung");
        showPage(TSLeer, QStringLiteral("Abteilungen ...."));
        enableActions(true, false);
        break;
    case Department:
        neu = QStringLiteral("Neuer Mitarbeiter");
        // locate also makes the record the dataset's current row, which the page then shows and
        // edits. It has to come before loading. A record not found leads to the empty page instead
        // of showing another department's data.
        if (IBQGrp.locate("Grp_Id", id)) {
            loadDepartmentPage();
            showPage(TSGrp, QString("Name der Abteilung \"%1\" bearbeiten ....").arg(item->text(0)));
            enableActions(true, free);
        } else {
            showPage(TSLeer, QStringLiteral("Abteilung ist unbekannt ..."));
            enableActions(true, false);
        }
        break;
    case StaffMember:
        if (IBQMab.locate("Mab_Id", id)) {
            loadStaffPage();
            showPage(TSMab, QString("Mitarbeiterdaten \"%1\" bearbeiten ....").arg(item->text(0)));
            enableActions(false, free);
        } else {
            showPage(TSLeer, QStringLiteral("Mitarbeiter ist unbekannt ..."));
            enableActions(false, false);
        }
        break;
    case Rates:
        neu = QStringLiteral("Neuer Stundensatz");
        showPage(TSGrid, QStringLiteral("Stundensatzdaten bearbeiten ...."));
        // GridLaden sets the commands itself, so this branch and the next do not call
        // enableActions.
        GridLaden(Rates);
        break;
    case CostCentres:
        neu = QStringLiteral("Neue Kostenstelle");
        showPage(TSGrid, QStringLiteral("Kostenstellendaten bearbeiten ...."));
        GridLaden(CostCentres);
        break;
    }
    PopNeu->setText(neu);
    // Only the plain caption gets its shortcut letter back. The longer ones are shown without.
    MnuNeu->setText(neu == QLatin1String("Neu") ? QStringLiteral("&Neu") : neu);
}

void TMabDatDlg::loadDepartmentPage()
{
    EdGrpName->setText(IBQGrp.value("Grp_Name").toString());
    // A loaded name must not look typed, or pruefen would check it.
    EdGrpName->setModified(false);
}

void TMabDatDlg::loadStaffPage()
{
    EdMabPerNr->setText(IBQMab.value("Mab_PerNr").toString());
    EdMabName->setText(IBQMab.value("Mab_Name").toString());
    EdMabTel->setText(IBQMab.value("Mab_Tel").toString());
    EdMabNatel->setText(IBQMab.value("Mab_Natel").toString());
    EdMabEMail->setText(IBQMab.value("Mab_EMail").toString());
    // The rates are filled in anew for each person, since they may have been edited in the list
    // meanwhile. IBQSts must therefore be refreshed after each change of the rates.
    CBMabSts->clear();
    const DisplayDataset &rates = DBMab->IBQSts;
    for (int r = 0; r < rates.rowCount(); ++r)
        CBMabSts->addItem(rates.display(r), rates.value(r, "Sts_Id"));
    // A rate that no longer exists gives -1 and an empty box. The stored id stays as it is until
    // the user picks another.
    CBMabSts->setCurrentIndex(CBMabSts->findData(IBQMab.value("Mab_StsId")));
    // A stored 80 becomes "80" and selects the third entry. A value outside the list, such as 85,
    // leaves the box empty without changing the record.
    CBMabAZeit->setCurrentIndex(CBMabAZeit->findText(IBQMab.value("Mab_AZeit").toString()));
    CBMabStdErfass->setChecked(IBQMab.value("Mab_StdErfass").toInt() == 1);
}

void TMabDatDlg::updateEMailLink()
{
    const bool link = isMailAddress(EdMabEMail->text());
    QFont font = EdMabEMail->font();
    font.setUnderline(link);
    EdMabEMail->setFont(font);
    QPalette pal = EdMabEMail->palette();
    pal.setColor(QPalette::Text, link ? QColor(Qt::blue) : QColor(Qt::black));
    EdMabEMail->setPalette(pal);
    EdMabEMail->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

// Callers pass a node kind or a value of OrgGrid::Liste, and the number is cast to the latter.
// Rates and CostCentres must therefore have the same numbers as the grid's two lists.
void TMabDatDlg::GridLaden(int kind)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SgDat->setColumns(OrgGrid::columns(OrgGrid::Liste(kind)));
    m_grid->load(OrgGrid::Liste(kind));
    GridSpalten();
    SgDat->setEditTriggers(canEdit() && !isReadOnly() ? QAbstractItemView::DoubleClicked
                                                          | QAbstractItemView::EditKeyPressed
                                                          | QAbstractItemView::AnyKeyPressed
                                                    : QAbstractItemView::NoEditTriggers);
    SgDat->setCurrentIndex(SgDat->model()->index(0, OrgGrid::Col1));
    BtnUndo->setEnabled(false);
    enableActions(true, false);
    // Called directly too, because setCurrentIndex sends no signal when that cell was already the
    // current one.
    GridZelleGewaehlt();
    QApplication::restoreOverrideCursor();
}

// Shares out the visible width, the last shown column taking what rounding leaves. At 1000 pixels
// the status gets 100; rates then have 700 and 200, cost centres 200, 350 and 350. The minimum of
// 10 keeps the last column from getting a negative width in a very narrow window.
void TMabDatDlg::GridSpalten()
{
    const int width = SgDat->viewport()->width();
    const int status = qRound(width * 0.10);
    SgDat->setColumnWidth(OrgGrid::ColStatus, status);
    if (m_grid->liste() == OrgGrid::Stundensaetze) {
        const int name = qRound(width * 0.70);
        SgDat->setColumnWidth(OrgGrid::Col1, name);
        SgDat->setColumnWidth(OrgGrid::Col2, std::max(10, width - status - name));
        SgDat->setColumnWidth(OrgGrid::Col3, 0);
        SgDat->setColumnHidden(OrgGrid::Col3, true);
    } else {
        const int number = qRound(width * 0.20);
        const int name = qRound(width * 0.35);
        SgDat->setColumnWidth(OrgGrid::Col1, number);
        SgDat->setColumnWidth(OrgGrid::Col2, name);
        SgDat->setColumnWidth(OrgGrid::Col3, std::max(10, width - status - number - name));
    }
}

void TMabDatDlg::GridZelleGewaehlt()
{
    const int row = SgDat->currentRow();
    // The row is tested first, so an empty list (-1) never reaches inUse and simply offers nothing
    // to delete.
    const bool loeschbar = row >= 0 && !m_grid->inUse(row);
    enableActions(true, loeschbar);
}

// The grid keeps its rows while another page is shown, so its changes count only when the current
// node is one of the two lists.
bool TMabDatDlg::gridChanged() const
{
    const NodeKind kind = kindOf(TV1->currentItem());
    return (kind == Rates || kind == CostCentres) && !m_grid->changedRows().isEmpty();
}

// True means the user wants to correct the entry, false that the caller should take the change
// back. The focus is not set here: Timer1 moves it to m_focusAfterCheck when it fires, after the
// running event has been handled.
bool TMabDatDlg::rejected(const QString &message, QWidget *fieldToFocus)
{
    if (showMessage(message, MsgType::Error, MsgButton::Abort | MsgButton::Retry) == MsgButton::Retry) {
        m_focusAfterCheck = fieldToFocus;
        Timer1->start();
        return true;
    }
    return false;
}

void TMabDatDlg::reportFailedSave(const QString &reason)
{
    showMessage(MessAlgText(3) + "\r\r" + reason, MsgType::Error, MsgButton::Ok);
}

// Runs the checks only for their answer and ignores the save flag. True means the user chose to
// correct something. If the user aborts, pruefen has already taken the change back and the answer
// is false.
bool TMabDatDlg::refusedBeforeAsking()
{
    if (isReadOnly() || !canEdit())
        return false;
    bool save = true;
    return !pruefen(save);
}

// Gives two answers. `save` turns false when something must not be written, and the return value
// turns false when the user has to stay and correct it. After Abort in a form the change is
// dropped, so `save` is false but the result stays true and the caller may go on.
bool TMabDatDlg::pruefen(bool &save)
{
    bool result = true;
    const NodeKind kind = kindOf(TV1->currentItem());

    if (kind == Department && EdGrpName->isModified() && IBQGrp.currentRow() >= 0) {
        const QString name = EdGrpName->text();
        // An empty name is refused without asking the database.
        if (name.isEmpty() || !nameFree(m_db, "GRP_NAM_TST", IBQGrp.value("Grp_Id").toInt(), name)) {
            save = false;
            if (rejected(MessMabText(2, name), EdGrpName)) {
                result = false;
            } else {
                // Cancelling resets only the dataset, so the field is loaded again to show the
                // stored name.
                IBQGrp.cancel();
                loadDepartmentPage();
            }
        }
    }
    // Any pending change of the record starts this check, even one that leaves name and number
    // alone.
    if (kind == StaffMember && IBQMab.state() != CachedDataset::State::Browse) {
        const QString name = EdMabName->text();
        const int err = staffDataError(MAB_DAT_TST(m_db, IBQMab.value("Mab_Id").toInt(), name, EdMabPerNr->text()),
                                       name, EdMabPerNr->text());
        if (err != 0) {
            save = false;
            const QString message = err == 1 ? MessMabText(8, name) : err == 2 ? MessMabText(9) : MessMabText(10, name);
            // Error 2 sends the user to the personnel number, the other errors to the name.
            if (rejected(message, err == 2 ? EdMabPerNr : EdMabName)) {
                result = false;
            } else {
                IBQMab.cancel();
                loadStaffPage();
            }
        }
    }
    const bool grid = gridChanged();
    if (grid) {
        // A list error offers no Abort, unlike the two forms. The faulty cell is selected and the
        // result is false until the list passes the check.
        if (const auto failure = m_grid->check()) {
            showMessage(failure->text, MsgType::Error, MsgButton::Ok);
            save = false;
            result = false;
            SgDat->setCurrentIndex(SgDat->model()->index(failure->row, failure->column));
            m_focusAfterCheck = SgDat;
            Timer1->start();
        }
    }
    return result;
}

// Returns whether the caller may go on, not whether something was written: answering No also gives
// true. In read-only mode or without the right to edit there is nothing to write, so it returns
// true at once.
bool TMabDatDlg::Speichern(bool Fragen)
{
    if (isReadOnly() || !canEdit())
        return true;
    bool save = true;
    bool result = pruefen(save);
    const bool grid = gridChanged();

    // The states are read after pruefen, because an aborted check has already cancelled the change
    // and nothing is left to post.
    const bool grpChanged = IBQGrp.state() != CachedDataset::State::Browse;
    const bool mabChanged = IBQMab.state() != CachedDataset::State::Browse;
    // The question comes only when something changed, the checks passed, the caller wants it and
    // automatic saving is off. No turns `save` off but leaves the result true, which leads to the
    // cancel branches below.
    if (save && (grpChanged || mabChanged || grid) && Fragen && !AutoSichern)
        save = showMessage(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No) == MsgButton::Yes;

    if (grpChanged) {
        if (save) {
            MenTab[modul()].DlgCDat = Clock::now();
            if (IBQGrp.post()) {
                if (QTreeWidgetItem *item = node(Department, IBQGrp.value("Grp_Id").toInt()))
                    item->setText(0, IBQGrp.value("Grp_Name").toString());
                EdGrpName->setModified(false);
            } else {
                result = false;
            }
        } else if (result) {
            IBQGrp.cancel();
            loadDepartmentPage();
        }
    }
    if (mabChanged) {
        if (save) {
            if (IBQMab.post()) {
                MenTab[modul()].DlgCDat = Clock::now();
                if (QTreeWidgetItem *item = node(StaffMember, IBQMab.value("Mab_Id").toInt()))
                    item->setText(0, IBQMab.value("Mab_Name").toString());
                BaumStatus();
            } else {
                result = false;
            }
        } else if (result) {
            IBQMab.cancel();
            loadStaffPage();
        }
    }
    // The datasets report a failed post by their return value, the grid by throwing DbError. Both
    // end as a false result, and the grid's undo stays available because the button is switched
    // off only after a successful save.
    if (grid && save) {
        try {
            m_grid->save();
            if (m_grid->liste() == OrgGrid::Stundensaetze) {
                // The staff page fills its rate box from this dataset and would otherwise offer
                // the old rates.
                DBMab->IBQSts.refresh();
                if (DBMab->IBQASts.isOpen())
                    DBMab->IBQASts.refresh();
            } else {
                DBMab->IBQKst.refresh();
            }
            BtnUndo->setEnabled(false);
            GridZelleGewaehlt();
        } catch (const DbError &e) {
            reportFailedSave(e.message());
            result = false;
        }
    }
    return result;
}

bool TMabDatDlg::hasUnsavedChanges() const
{
    return IBQGrp.state() != CachedDataset::State::Browse || IBQMab.state() != CachedDataset::State::Browse
           || gridChanged();
}

bool TMabDatDlg::saveChanges()
{
    return Speichern(false);
}

void TMabDatDlg::discardChanges()
{
    // Cancels directly, without checks or questions.
    IBQGrp.cancel();
    IBQMab.cancel();
    EdGrpName->setModified(false);
    // The list's changes go too: a declined question is not asked again.
    if (gridChanged())
        GridLaden(m_grid->liste());
}

void TMabDatDlg::BtnSichernClick()
{
    // Moving the focus closes an open cell editor, so its text is in the grid before Speichern
    // looks for changes.
    TV1->setFocus();
    Speichern(false);
}

void TMabDatDlg::BtnNeuClick()
{
    QTreeWidgetItem *item = TV1->currentItem();
    // Pending changes are settled first, because the insert below starts a new record in the same
    // dataset.
    if (!canEdit() || isReadOnly() || !item || !Speichern(true))
        return;
    switch (kindOf(item)) {
    case DepartmentsFolder:
        if (!IBQGrp.insert())
            return;
        // The record is posted before its node is added, so a refused post leaves no node behind.
        // The cancel then takes back the insert.
        if (!IBQGrp.postProposal()) {
            IBQGrp.cancel();
            return;
        }
        // Selecting the new node runs TV1Changed, which loads its page. The focus is set
        // afterwards, when the field is visible.
        TV1->setCurrentItem(
            addNode(item, Department, IBQGrp.value("Grp_Name").toString(), IBQGrp.value("Grp_Id").toInt()));
        EdGrpName->setFocus();
        break;
    case Department:
        if (!IBQMab.insert())
            return;
        // Without a department the person would not appear in the tree after the next load, so
        // this must be set before posting.
        IBQMab.setValue("Mab_GrpId", item->data(0, IdRole));
        if (!IBQMab.postProposal()) {
            IBQMab.cancel();
            return;
        }
        item->setExpanded(true);
        TV1->setCurrentItem(
            addNode(item, StaffMember, IBQMab.value("Mab_Name").toString(), IBQMab.value("Mab_Id").toInt()));
        // The department now has at least one person below it and can no longer be deleted, so its
        // mark has to be renewed.
        BaumStatus();
        EdMabName->setFocus();
        break;
    case Rates:
    case CostCentres: {
        // Taking the focus away closes an open cell editor before the rows shift beneath it.
        BtnNeu->setFocus();
        // An empty list has current row -1, which max turns into 0, the first row. The row
        // actually used comes back from insertRow.
        const int row = m_grid->insertRow(std::max(0, SgDat->currentIndex().row()));
        BtnUndo->setEnabled(false);
        SgDat->setCurrentIndex(SgDat->model()->index(row, OrgGrid::Col1));
        SgDat->setFocus();
        break;
    }
    default:
        break;
    }
}

void TMabDatDlg::BtnLoeschenClick()
{
    QTreeWidgetItem *item = TV1->currentItem();
    if (!canEdit() || isReadOnly() || !item)
        return;
    const int id = item->data(0, IdRole).toInt();
    // This mark dates from the last BaumStatus and may be out of date. It only saves a needless
    // question; deleteDepartment and deleteStaffMember can still refuse, and the marks are then
    // renewed.
    const bool free = item->data(0, OverlayRole).toInt() == NoOverlay;
    try {
        switch (kindOf(item)) {
        case Department:
            if (!free || showMessage(MessMabText(4, item->text(0)), MsgType::Warning, MsgButton::Yes | MsgButton::No)
                             != MsgButton::Yes)
                return;
            // A pending edit is dropped first. Otherwise selecting the parent below would run
            // Speichern and ask about a record that is already gone.
            IBQGrp.cancel();
            EdGrpName->setModified(false);
            if (!deleteDepartment(m_db, id)) {
                BaumStatus();
                reportFailedSave(QStringLiteral("Die Abteilung wird verwendet."));
                return;
            }
            IBQGrp.refresh();
            if (DBMab->IBQAGrp.isOpen())
                DBMab->IBQAGrp.refresh();
            // The selection moves to the parent while the node still exists, so TV1Changed gets a
            // valid previous item and the page changes with it.
            TV1->setCurrentItem(item->parent());
            delete item;
            break;
        case StaffMember:
            if (!free || showMessage(MessMabText(11, item->text(0)), MsgType::Warning, MsgButton::Yes | MsgButton::No)
                             != MsgButton::Yes)
                return;
            IBQMab.cancel();
            if (!deleteStaffMember(m_db, id)) {
                BaumStatus();
                reportFailedSave(QStringLiteral("Der Mitarbeiter wird verwendet."));
                return;
            }
            IBQMab.refresh();
            if (DBMab->IBQAMab.isOpen())
                DBMab->IBQAMab.refresh();
            TV1->setCurrentItem(item->parent());
            delete item;
            // The department may have lost its last person and could now be free to delete.
            BaumStatus();
            break;
        case Rates:
        case CostCentres: {
            const int row = SgDat->currentRow();
            if (row < 0 || m_grid->inUse(row))
                return;
            // A new row without an id is removed without a question, since no stored record is
            // lost.
            if (m_grid->hasId(row)) {
                const QString question =
                    kindOf(item) == Rates
                        ? MessMabText(13, m_grid->text(row, OrgGrid::ColSaved1))
                        : MessMabText(37, m_grid->text(row, OrgGrid::ColSaved1), m_grid->text(row, OrgGrid::ColSaved2));
                if (showMessage(question, MsgType::Warning, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
                    return;
            }
            if (!m_grid->deleteRow(row)) {
                reportFailedSave(kindOf(item) == Rates ? QStringLiteral("Der Stundensatz wird verwendet.")
                                                       : QStringLiteral("Die Kostenstelle wird verwendet."));
            } else if (kindOf(item) == Rates) {
                DBMab->IBQSts.refresh();
            } else {
                DBMab->IBQKst.refresh();
            }
            BtnUndo->setEnabled(false);
            GridZelleGewaehlt();
            break;
        }
        default:
            break;
        }
    } catch (const DbError &e) {
        // The nodes are removed only after the database call has returned, so an error thrown by
        // it leaves the tree as it was.
        reportFailedSave(e.message());
    }
}

void TMabDatDlg::BtnUndoClick()
{
    m_grid->undo();
    BtnUndo->setEnabled(canEdit() && m_grid->canUndo());
}

void TMabDatDlg::BtnDruckenClick()
{
    // The print dialog receives the database and the view mode but not the open edits, so these
    // are settled first.
    if (!Speichern(true))
        return;
    TPrinterMabDlg dialog(m_db, this);
    dialog.AnzTyp = m_viewMode;
    dialog.exec();
}

void TMabDatDlg::CB0Change()
{
    const int index = CB0->currentIndex();
    // Setting the box back after a refused save calls this method again, and this test ends that
    // second call.
    if (index == m_viewMode || m_reverting)
        return;
    if (!Speichern(true)) {
        m_reverting = true;
        CB0->setCurrentIndex(m_viewMode);
        m_reverting = false;
        return;
    }
    // Changed only after the save has succeeded, because the revert above still needs the old
    // mode.
    m_viewMode = index;
    BaumLaden();
}

void TMabDatDlg::MabVerschieben(QTreeWidgetItem *staff, QTreeWidgetItem *target)
{
    if (!canEdit() || isReadOnly() || kindOf(staff) != StaffMember || kindOf(target) != Department)
        return;
    // The dragged person need not be the selected one, so locate makes that record current before
    // its department is changed. It comes after Speichern, which may still have to post another
    // record.
    if (!Speichern(true) || !IBQMab.locate("Mab_Id", staff->data(0, IdRole)))
        return;
    IBQMab.setValue("Mab_GrpId", target->data(0, IdRole));
    // The tree is touched only after the post has succeeded, so a refused move leaves the person
    // where he was.
    if (!IBQMab.post()) {
        IBQMab.cancel();
        return;
    }
    // Taking the node out of the tree can change the current item. The flag keeps TV1Changed from
    // saving and loading pages in the middle of the move.
    const bool wasLoading = std::exchange(m_loading, true);
    staff->parent()->removeChild(staff);
    target->addChild(staff);
    target->setExpanded(true);
    TV1->setCurrentItem(staff);
    m_loading = wasLoading;
    // Both departments may need a new mark. This runs before TV1SelectionChanged, which sets the
    // delete commands from the stored marks.
    BaumStatus();
    TV1SelectionChanged();
}

void TMabDatDlg::activated()
{
    // A grid with edits is not loaded again, so that switching windows loses nothing.
    const NodeKind kind = kindOf(TV1->currentItem());
    if (!((kind == Rates || kind == CostCentres) && gridChanged()))
        TV1SelectionChanged();
    // The marks are asked again each time the window becomes active, as records may have come into
    // use elsewhere in the meantime.
    BaumStatus();
}

void TMabDatDlg::applyReadOnly()
{
    ModuleWindow::applyReadOnly();
    // Dragging would change a person's department, so it is switched off in the tree itself. The
    // drop handlers test read-only mode as well.
    TV1->setDragDropMode(QAbstractItemView::NoDragDrop);
}

bool TMabDatDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The column widths are shares of the visible width and have to follow each resize. During
    // loading this is skipped, and GridLaden sets them when a list is shown.
    if (watched == SgDat->viewport() && event->type() == QEvent::Resize && !m_loading) {
        GridSpalten();
    } else if (watched == EdMabEMail && event->type() == QEvent::MouseButtonDblClick
               && isMailAddress(EdMabEMail->text())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TDM1::OpenFile("MailTo:" + EdMabEMail->text());
        QApplication::restoreOverrideCursor();
        // The double click ends here and does not reach the field, where it would select a word. A
        // resize, in contrast, is passed on below.
        return true;
    }
    return ModuleWindow::eventFilter(watched, event);
}
