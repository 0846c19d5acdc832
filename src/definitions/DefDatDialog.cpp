/*
 * Runs one window in which a tree picks a kind of definition and the right side shows the page for
 * it: a type, an editable list or the templates. Type and group names go as pending values into
 * cached datasets, while list cells stay in the grid until they are saved. DatenSichern is the
 * shared save point for changing the node, closing, printing and requests from other windows; when
 * it returns false, the caller must stay where it is. m_loading and m_reverting keep changes made
 * by the code from being taken for the user's, so they must be set around such changes.
 */
#include "DefDatDialog.h"

#include "CachedDataset.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "DefDrucken.h"
#include "DmDefDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "FmBldDialog.h"
#include "IcoAusDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "MessDefText.h"
#include "NumberInput.h"
#include "PrinterDefDialog.h"
#include "EdiWaaFrame.h"
#include "ReadOnlyMode.h"
#include "SatDatDialog.h"
#include "SaveDialog.h"
#include "ShellModules.h"
#include "TedCopDialog.h"
#include "TemplateRules.h"
#include "TreeWindowParts.h"
#include "TypeLines.h"
#include "TypeOperations.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WinColor.h"
#include "WorkArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const QColor TreeColour = fromWinColor(16117735);
const QColor PageColour = fromWinColor(15590618);
const QColor BandColour = fromWinColor(16117735);
const QString NeuesObjekt = QStringLiteral("Neues Objekt");
const QString ObjektLoeschen = QStringLiteral("Objekt löschen");
// The position of an entry is the filter number: CB0Change stores the chosen index in m_filter and
// LadeBaum compares it with the numbers 1 to 6 of its areas. Reordering this list without the
// areas would make an entry show the wrong branch. Entry 0 shows all branches.
const QStringList FilterItems = {"Alle Definitionen", "Aggregatedefinitionen", "Bestelldefinitionen",
                                 "Zählereinheiten", "Lagerdefinitionen", "Definitionen techn. Daten",
                                 "Wartungsdefinitionen"};
// The overlay on a type's node doubles as its delete lock: the delete commands read it back from
// the node and go ahead only when it is below 0, which stands for no overlay.
constexpr int TypeOverlayInUse = 1;

// Status pictures of the list grid: 0 free to delete, 1 in use, 2 the header's.
QList<QPixmap> statusImages()
{
    // The position in this list is the number that a row's status cell holds, so the order of the
    // colours must stay as it is.
    QList<QPixmap> images;
    for (const QColor &c : {QColor(0x30, 0xA0, 0x40), QColor(0xD0, 0x40, 0x30), QColor(0x70, 0x70, 0x70)}) {
        QPixmap pm(12, 12);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(1, 1, 10, 10);
        images << pm;
    }
    return images;
}

// "(" and ")" are entered as "[" and "]" in names.
class BracketFilter : public QObject
{
public:
    using QObject::QObject;
    // Returning true swallows the key press, so the round bracket itself does not reach the field.
    // QLineEdit::insert replaces selected text and keeps to the maximum length, as typing would.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString replacement = key->text() == QLatin1String("(")   ? QStringLiteral("[")
                                    : key->text() == QLatin1String(")") ? QStringLiteral("]")
                                                                         : QString();
        if (replacement.isEmpty())
            return false;
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            edit->insert(replacement);
            // insert() does not emit textEdited, yet the fields pass their text to the datasets
            // through that signal. Without this line a name ending in "]" would be stored without
            // its last character.
            emit edit->textEdited(edit->text());
            return true;
        }
        return false;
    }
};

} // namespace

TDefDatDlg::TDefDatDlg(QWidget *parent) : ModuleWindow(parent), m_db(DM1->db()), m_lists(DM1->db())
{
    FormCreate();
}

TDefDatDlg::~TDefDatDlg() = default;

// The order matters: LadeBaum at the end calls showNode, which uses the menu actions, the tool
// buttons and the pages, so all of these must exist by then. CB0 is created with the tool bar.
void TDefDatDlg::FormCreate()
{
    setWindowTitle(QStringLiteral("Definitionen"));
    setHelpContext(15);
    m_rw = MenTab[27].MenRw;
    createMenus();
    createToolBar();

    m_treePanel = new QWidget(this);
    auto *treeLayout = new QVBoxLayout(m_treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    treeLayout->addWidget(titlePanel(QStringLiteral("Übersicht Definitionen"), m_treePanel));
    TV1 = new QTreeWidget(m_treePanel);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setHeaderHidden(true);
    TV1->setIndentation(25);
    TV1->setRootIsDecorated(false);
    TV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV1->setContextMenuPolicy(Qt::CustomContextMenu);
    TV1->setIconSize(QSize(TFmBldDlg::IconSize + 4, TFmBldDlg::IconSize + 4));
    QPalette pal = TV1->palette();
    pal.setColor(QPalette::Base, TreeColour);
    TV1->setPalette(pal);
    treeLayout->addWidget(TV1);
    connect(TV1, &QTreeWidget::currentItemChanged, this, &TDefDatDlg::TV1Changed);
    connect(TV1, &QWidget::customContextMenuRequested, this, &TDefDatDlg::treePopup);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    TitelRechts = titlePanel(QString(), right);
    // showPage appends HTML to the title, so the label is set to rich text whatever the title
    // contains.
    TitelRechts->setTextFormat(Qt::RichText);
    rightLayout->addWidget(TitelRechts);
    PC1 = new QStackedWidget(right);
    // Without automatic filling the stacked widget would not paint the Window colour set in its
    // palette.
    PC1->setAutoFillBackground(true);
    QPalette pagePal = PC1->palette();
    pagePal.setColor(QPalette::Window, PageColour);
    PC1->setPalette(pagePal);
    Leer = new QWidget(PC1);
    auto *leerLayout = new QVBoxLayout(Leer);
    auto *hint = new QLabel(QStringLiteral("Bitte Objekt anwählen ..."), Leer);
    hint->setAlignment(Qt::AlignCenter);
    leerLayout->addWidget(hint);
    AgrTyp = createTypePage();
    TabDat = createListPage();
    TabWart = createTemplatePage();
    for (QWidget *page : {Leer, AgrTyp, TabDat, TabWart})
        PC1->addWidget(page);
    rightLayout->addWidget(PC1);

    m_splitter = treeSplitter(this, m_treePanel, right);
    setCentralWidget(m_splitter);

    TFmBldDlg::InitFormFont(this);
    for (const QString &item : FilterItems)
        CB0->addItem(item);
    CB0->setCurrentIndex(0);
    // Connected after the entries are in, because adding the first entry to an empty combo box
    // changes its index and would build the tree too early.
    connect(CB0, &QComboBox::currentIndexChanged, this, &TDefDatDlg::CB0Change);
    DBDef->IBQBko.refresh();
    LadeBaum();
    // Without write permission the inputs are locked once here. DBEdit1 and CB2 are set again for
    // each type in showType, which asks canEdit for that reason.
    if (!m_rw) {
        DBEdit1->setReadOnly(true);
        CB2->setEnabled(false);
        BtnSymbolLoeschen->setEnabled(false);
        EdGruppe->setReadOnly(true);
        for (QWidget *w : std::initializer_list<QWidget *>{CBHrk, CBWpr, CBSts, CBStd, CBZeit})
            w->setEnabled(false);
        for (QLineEdit *e : {EdIntvStd, EdVWZStd, EdIntvZeit, EdVWZZeit})
            e->setReadOnly(true);
    }
}

void TDefDatDlg::createMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    MnuNeu = datei->addAction(QStringLiteral("&Neu"), this, &TDefDatDlg::BtnNeuClick);
    QAction *sichern = datei->addAction(QStringLiteral("Daten &Sichern"), this, &TDefDatDlg::BtnSichernClick);
    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    MnuLoeschen = bearbeiten->addAction(ObjektLoeschen, QKeySequence(Qt::CTRL | Qt::Key_X), this,
                                        &TDefDatDlg::BtnLoeschenClick);
    QMenu *drucken = new QMenu(QStringLiteral("Drucken"), this);
    drucken->addAction(QStringLiteral("Daten drucken"), this, &TDefDatDlg::BtnDruckenClick);
    QMenuBar *bar = menuBar();
    // The extras menu already stands in the bar, so the two menus inserted before it come to its
    // left, while the print menu is appended at the end.
    QAction *extras = extrasMenu()->menuAction();
    bar->insertMenu(extras, datei);
    bar->insertMenu(extras, bearbeiten);
    bar->addMenu(drucken);

    PmTree = new QMenu(this);
    PmNeu = PmTree->addAction(QStringLiteral("Neue Aggregatebebene"), this, &TDefDatDlg::BtnNeuClick);
    PmKopieren = PmTree->addAction(QStringLiteral("Kopie von"), this, &TDefDatDlg::PmKopierenClick);
    PmLoeschen = PmTree->addAction(ObjektLoeschen, this, &TDefDatDlg::BtnLoeschenClick);
    for (QAction *writing : {MnuNeu, sichern, MnuLoeschen, PmNeu, PmKopieren, PmLoeschen})
        ReadOnlyMode::writes(writing);
}

void TDefDatDlg::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("AD1"));
    bar->setMovable(false);
    // Takes a member function instead of a callable, so the buttons that start a command of this
    // window need just the slot's address. Help and close call other functions and are added
    // directly.
    const auto button = [this, bar](const QString &name, const QString &hint, Command icon,
                                    void (TDefDatDlg::*slot)()) {
        return addToolButton(bar, name, hint, icon, [this, slot] { (this->*slot)(); });
    };
    addToolButton(bar, QStringLiteral("BtnHilfe"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [this] { showHelpTopic(helpContext()); });
    BtnNeu = button(QStringLiteral("BtnNeu"), NeuesObjekt, Command::New, &TDefDatDlg::BtnNeuClick);
    BtnSichern = button(QStringLiteral("BtnSichern"), QStringLiteral("Daten sichern"), Command::Save,
                        &TDefDatDlg::BtnSichernClick);
    BtnLoeschen = button(QStringLiteral("BtnLoeschen"), ObjektLoeschen, Command::Delete, &TDefDatDlg::BtnLoeschenClick);
    BtnUndo = button(QStringLiteral("BtnUndo"), QStringLiteral("Undo Last"), Command::Undo, &TDefDatDlg::BtnUndoClick);
    BtnDrucken = button(QStringLiteral("BtnDrucken"), QStringLiteral("Ausdruck von Listen"), Command::Print,
                        &TDefDatDlg::BtnDruckenClick);
    BtnSchliessen = addToolButton(bar, QStringLiteral("BtnSchliessen"), QStringLiteral("Schliessen"), Command::Close,
                                  [this] { close(); });
    bar->addSeparator();
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumContentsLength(24);
    bar->addWidget(CB0);
    // There is nothing to take back yet; ZeigeUndo enables the button with the first recorded
    // step.
    BtnUndo->setEnabled(false);
}

// The inputs of this page write straight into the current row of IBQAtp as pending values, where
// DatenSichern finds them. The grid below them is for display; its content is changed through the
// dialog that Sg1DblClick opens.
QWidget *TDefDatDlg::createTypePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    DBEdit1 = new QLineEdit(page);
    DBEdit1->setMaxLength(TypeOperations::NameLength);
    DBEdit1->installEventFilter(new BracketFilter(DBEdit1));
    // textEdited fires for the user's typing and not for setText, so showing a type does not count
    // as an edit. m_typeNameEdited makes the next save check whether the name is taken.
    connect(DBEdit1, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_loading || DBDef->IBQAtp.currentRow() < 0)
            return;
        m_typeNameEdited = true;
        DBDef->IBQAtp.setValue("Atp_Bezeichnung", text);
    });
    form->addRow(QStringLiteral("Bezeichnung :"), DBEdit1);
    auto *symbol = new QHBoxLayout;
    Im1 = new QLabel(page);
    Im1->setFixedSize(25, 25);
    Im1->setToolTip(QStringLiteral("Symbolauswahl durch Doppelklick"));
    Im1->setFrameShape(QFrame::Box);
    // A QLabel has no double-click signal, so this window watches the label's events and calls
    // Im1DblClick from eventFilter.
    Im1->installEventFilter(this);
    BtnSymbolLoeschen = new QPushButton(QStringLiteral("Symbol löschen"), page);
    BtnSymbolSpeichern = new QPushButton(QStringLiteral("Symbol speichern"), page);
    connect(BtnSymbolLoeschen, &QPushButton::clicked, this, &TDefDatDlg::SymbolLoeschenClick);
    connect(BtnSymbolSpeichern, &QPushButton::clicked, this, &TDefDatDlg::SymbolSpeichernClick);
    symbol->addWidget(Im1);
    symbol->addWidget(BtnSymbolLoeschen);
    symbol->addWidget(BtnSymbolSpeichern);
    symbol->addStretch();
    form->addRow(QStringLiteral("Symbol:"), symbol);
    CB2 = new QCheckBox(QStringLiteral("Typ als reine Strukturebene verwenden"), page);
    connect(CB2, &QCheckBox::clicked, this, &TDefDatDlg::CB2Click);
    form->addRow(QString(), CB2);
    layout->addLayout(form);
    P1 = new QFrame(page);
    P1->setFrameShape(QFrame::HLine);
    layout->addWidget(P1);
    Sg1 = new ListGrid(page);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    Sg1->setColumns({{"Technische Daten (Bezeichnung)", 300, {}, CellKind::Text, SortStyle::None},
                     {"Phys. Einheit", 100, {}, CellKind::Text, SortStyle::None, Qt::AlignCenter},
                     {"TD-Gruppe", 120, {}, CellKind::Text, SortStyle::None, Qt::AlignCenter},
                     {{}, 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true},
                     {{}, 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true}});
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setBandColor(BandColour);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy the actions added to the grid form its context menu, so no menu has to be
    // built for it.
    Sg1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *bearbeiten = new QAction(QStringLiteral("Technische Daten bearbeiten"), Sg1);
    connect(bearbeiten, &QAction::triggered, this, &TDefDatDlg::Sg1DblClick);
    Sg1->addAction(bearbeiten);
    connect(Sg1, &QAbstractItemView::doubleClicked, this, &TDefDatDlg::Sg1DblClick);
    layout->addWidget(Sg1, 1);
    return page;
}

// One page serves all the simple lists. What differs between them, such as headers, text lengths,
// the second column and the group name row, is set by LadeDefListe and locateGroup when a list is
// shown.
QWidget *TDefDatDlg::createListPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    GruppenZeile = new QWidget(page);
    auto *group = new QHBoxLayout(GruppenZeile);
    group->setContentsMargins(0, 0, 0, 0);
    group->addWidget(new QLabel(QStringLiteral("Tech. Gruppe:"), GruppenZeile));
    EdGruppe = new QLineEdit(GruppenZeile);
    EdGruppe->setMaxLength(30);
    EdGruppe->installEventFilter(new BracketFilter(EdGruppe));
    connect(EdGruppe, &QLineEdit::textEdited, this, [this](const QString &text) {
        // IBQTed also holds rows other than this group, so the group's row is located before each
        // write; otherwise the typed name could land in whichever row was current.
        if (!m_loading && DBDef->IBQTed.locate("Ted_Id", m_groupId))
            DBDef->IBQTed.setValue("Ted_Bezeichnung", text);
    });
    group->addWidget(EdGruppe, 1);
    layout->addWidget(GruppenZeile);
    auto *rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);

    SgDat = new ListGrid(page);
    SgDat->setObjectName(QStringLiteral("SgDat"));
    // Rows are built in this column order: status, the two fields, a column left empty, the id,
    // and the two fields as loaded. fillList, the row appender and NeueZeile all pass seven values
    // in this order and must change together with it.
    SgDat->setColumns({{{}, 40, {}, CellKind::Image, SortStyle::None, Qt::AlignCenter},
                       {.caption = {}, .width = 200, .editable = true},
                       {.caption = {}, .width = 200, .editable = true},
                       {"Verknüpfungen", 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true},
                       {{}, 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true},
                       {{}, 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true},
                       {{}, 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true}});
    SgDat->setImages(statusImages());
    InitGrid(SgDat);
    SgDat->setSelectionMode(QAbstractItemView::SingleSelection);
    SgDat->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Decides cell by cell whether typing is allowed: just the two field columns, and the second
    // one just in lists that have two fields. The row's own rule is asked through a DefZeile that
    // carries nothing but the id.
    SgDat->rows().setEditableCells([this](int row, int column) {
        const DefListe *list = currentList();
        if (!list || !canEdit() || column < ColField1 || column > ColField2)
            return false;
        if (column == ColField2 && !list->twoFields())
            return false;
        DefZeile z;
        // An empty id cell means the row is not stored yet, which is passed on as a null variant
        // and not as an empty text.
        z.id = SgDat->text(row, ColId).isEmpty() ? QVariant() : QVariant(SgDat->text(row, ColId));
        return z.editable(*list);
    });
    // Return past the last cell of the last row gives the list an empty row to type into.
    SgDat->setRowAppender([this] {
        // A return value of -1 refuses the new row.
        if (!currentList() || !canEdit())
            return -1;
        const int row = SgDat->addRow(GridRow{QVariant(), QString(), QString(), QString(), QString(), QString(), QString()});
        if (row >= 0)
            styleListRow(row);
        return row;
    });
    SgDat->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SgDat, &QWidget::customContextMenuRequested, this, &TDefDatDlg::listPopup);
    // The value before the edit goes on the undo stack. If a cell is changed from A to B and then
    // to C, the stack holds A and B, and undoing gives back B first and then A.
    connect(&SgDat->rows(), &ListGridModel::cellEdited, this, [this](int row, int column, const QVariant &before) {
        m_undo.append({row, column, before});
        ZeigeUndo();
    });
    // This is bound to the selection model that the grid has now. Giving the grid another model
    // would create a new selection model and the connection would have to be made again.
    connect(SgDat->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDefDatDlg::listSelectionChanged);
    // Every list takes a new row once the user works in it; the counter units keep the
    // command's caption.
    connect(SgDat, &QAbstractItemView::clicked, this, [this] {
        if (const DefListe *list = currentList())
            setNewCommand(canEdit(), list->menuNew.isEmpty() ? MnuNeu->text() : list->menuNew);
    });
    // Undo steps name their cell by row number, so after the user sorts the list they would point
    // at other rows and are dropped. The sort in fillList runs under m_loading and is passed over,
    // as fillList clears the steps itself.
    connect(&SgDat->rows(), &ListGridModel::orderChanged, this, [this] {
        if (!m_loading) {
            m_undo.clear();
            ZeigeUndo();
        }
    });
    layout->addWidget(SgDat, 1);

    PmDat = new QMenu(this);
    PmdatNeu = PmDat->addAction(NeuesObjekt, this, &TDefDatDlg::NeueZeile);
    // The submenu stays empty here; listPopup fills it each time with the groups a row can move
    // to.
    PmVerschieben = PmDat->addMenu(QStringLiteral("TD Verschieben nach"));
    PmDatLoeschen = PmDat->addAction(ObjektLoeschen, this, &TDefDatDlg::ZeileLoeschen);
    for (QAction *writing : {PmdatNeu, PmDatLoeschen})
        ReadOnlyMode::writes(writing);
    return page;
}

// ---- tree ----------------------------------------------------------------------------------

int TDefDatDlg::codeOf(const QTreeWidgetItem *node)
{
    // A missing node gives -1, so the callers can compare the code without testing for null first.
    return node ? node->data(0, CodeRole).toInt() : -1;
}

int TDefDatDlg::idOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, IdRole).toInt() : 0;
}

int TDefDatDlg::selectedCode() const
{
    return codeOf(TV1->currentItem());
}

// Walks the whole tree from the top, collapsed branches included, and returns the first match. An
// id of 0 means any id: findNode(Typen) finds the node by its code alone, while findNode(Typ, 7)
// needs the type with id 7.
QTreeWidgetItem *TDefDatDlg::findNode(int code, int id) const
{
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if (codeOf(*it) == code && (id == 0 || idOf(*it) == id))
            return *it;
    return nullptr;
}

void TDefDatDlg::selectNode(QTreeWidgetItem *node)
{
    TV1->setCurrentItem(node);
}

// The image number and the overlay are stored on the node as well as drawn. PruefeTypenLoeschbar
// can thus redraw a node with another overlay, and the delete commands can read the overlay back
// even when there was no FmBldDlg to supply a picture.
void TDefDatDlg::setNodeImage(QTreeWidgetItem *node, int image, int overlay)
{
    node->setData(0, OverlayRole, overlay);
    node->setData(0, Qt::UserRole + 3, image);
    if (FmBldDlg)
        node->setIcon(0, QIcon(FmBldDlg->IlAtpTree.withOverlay(image, overlay)));
}

// Without a parent the node becomes a top-level item. A new node starts with overlay -1, so a type
// looks deletable until PruefeTypenLoeschbar has run.
QTreeWidgetItem *TDefDatDlg::addNode(QTreeWidgetItem *parent, int code, const QString &text, int image, int id)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TV1);
    node->setText(0, text);
    node->setData(0, CodeRole, code);
    node->setData(0, IdRole, id);
    setNodeImage(node, image, -1);
    return node;
}

// A type without an icon gets image 4. Otherwise the stored number is shifted by StartImage: with
// a StartImage of 20, icon 2 gives image 22, and without FmBldDlg it stays 2.
int TDefDatDlg::typeImage(const QVariant &icon) const
{
    const int start = FmBldDlg ? FmBldDlg->StartImage : 0;
    return icon.isNull() ? 4 : icon.toInt() + start;
}

// Compares by the locale's rules and ignores case, so "ventil" and "Ventil" stand together in the
// order they had. Taking the children out moves the tree's current item if it is one of them, so
// callers in that position set m_loading and select the node again afterwards. The nodes
// themselves are not deleted, and pointers to them stay valid.
void TDefDatDlg::sortChildren(QTreeWidgetItem *parent)
{
    QCollator collator(FmtSettings);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<QTreeWidgetItem *> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return collator.compare(a->text(0), b->text(0)) < 0;
    });
    parent->addChildren(children);
}

// Builds the tree anew with just the branches the filter lets through. Clearing deletes all the
// nodes, so node pointers kept from before are invalid afterwards.
void TDefDatDlg::LadeBaum()
{
    m_loading = true;
    TV1->clear();
    QTreeWidgetItem *root = addNode(nullptr, Root, QStringLiteral("DEFINITIONEN"), 0);
    // Returns null when the filter leaves the branch out, and the caller then skips its children
    // too. With m_filter at 3 just the branch numbered 3 is built; with 0 they all are.
    const auto area = [&](int k, int code, const QString &text) {
        if (m_filter != 0 && m_filter != k)
            return static_cast<QTreeWidgetItem *>(nullptr);
        QTreeWidgetItem *node = addNode(root, code, text, 3);
        root->setExpanded(true);
        return node;
    };
    if (QTreeWidgetItem *a = area(1, AreaAggregate, QStringLiteral("AGGREGATE / ARTIKEL"))) {
        QTreeWidgetItem *typen = addNode(a, Typen, QStringLiteral("Typen (inkl. Artikel)"), 1);
        for (const DbRow &r : m_db.rows("select Atp_Id, Atp_Bezeichnung, Atp_Icon from AtpDaten "
                                        "order by Atp_Bezeichnung"))
            addNode(typen, Typ, r.value("Atp_Bezeichnung").toString(), typeImage(r.value("Atp_Icon")),
                    r.value("Atp_Id").toInt());
        addNode(a, Prioritaeten, QStringLiteral("Prioritäten"), 12);
        addNode(a, Zustaende, QStringLiteral("Zustände"), 13);
        a->setExpanded(true);
    }
    if (QTreeWidgetItem *a = area(2, AreaBestell, QStringLiteral("BESTELLWESEN"))) {
        addNode(a, Kommisionen, QStringLiteral("Kommisionsnummern"), 18);
        a->setExpanded(true);
    }
    if (QTreeWidgetItem *a = area(3, AreaZaehler, QStringLiteral("ZÄHLER"))) {
        addNode(a, Zaehlereinheiten, QStringLiteral("Einheiten Zähler"), 5);
        a->setExpanded(true);
    }
    if (QTreeWidgetItem *a = area(4, AreaLager, QStringLiteral("LAGER"))) {
        addNode(a, Lagerorte, QStringLiteral("Lagerorte"), 6);
        a->setExpanded(true);
    }
    if (QTreeWidgetItem *a = area(5, AreaTechDaten, QStringLiteral("TECHNISCHE DATEN"))) {
        addNode(a, OhneGruppe, QStringLiteral("*Ohne Gruppe"), 15);
        // Groups are rows of TedDaten themselves, told apart by Ted_Grp being true. Their Ted_Id
        // goes on the node and later becomes m_groupId.
        for (const DbRow &r : m_db.rows("select Ted_Id, Ted_Bezeichnung from TedDaten where Ted_Grp = ? "
                                        "order by Ted_Bezeichnung",
                                        {true}))
            addNode(a, Gruppe, r.value("Ted_Bezeichnung").toString(), 16, r.value("Ted_Id").toInt());
        a->setExpanded(true);
    }
    if (QTreeWidgetItem *a = area(6, AreaWartung, QStringLiteral("WARTUNG / STOERUNG"))) {
        addNode(a, Vorlagen, QStringLiteral("Wartungsvorlagen"), 7);
        addNode(a, Herkuenfte, QStringLiteral("Wartungsherkunft"), 11);
        addNode(a, Stoerursachen, QStringLiteral("Störursache"), 10);
        a->setExpanded(true);
    }
    PruefeTypenLoeschbar();
    m_loading = false;
    TV1->setCurrentItem(root);
    // Called directly because the selection alone may not lead to it: runRequest holds m_reverting
    // while the filter rebuilds the tree, and TV1Changed then returns at once.
    showNode(root);
}

// Collects the ids of all the type nodes first and asks for the deletable ones in a single call,
// not once for each node. A tree filtered to another branch has no types, and nothing is asked.
void TDefDatDlg::PruefeTypenLoeschbar()
{
    QList<QTreeWidgetItem *> nodes;
    QList<int> ids;
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if (codeOf(*it) == Typ) {
            nodes << *it;
            ids << idOf(*it);
        }
    if (nodes.isEmpty())
        return;
    const QSet<int> deletable = TypeOperations(m_db).deletableTypes(ids);
    // The image number stored on the node is used again, so just the overlay changes: none for a
    // deletable type, the mark for one in use.
    for (QTreeWidgetItem *node : nodes)
        setNodeImage(node, node->data(0, Qt::UserRole + 3).toInt(),
                     deletable.contains(idOf(node)) ? -1 : TypeOverlayInUse);
}

void TDefDatDlg::CB0Change()
{
    m_filter = CB0->currentIndex();
    LadeBaum();
}

void TDefDatDlg::TV1Changed(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_loading || m_reverting || !current)
        return;
    // Leaving a node is a save point. When saving is refused, the selection goes back to the node
    // just left, and m_reverting keeps that step from asking again. With no previous node there is
    // nothing to leave.
    if (previous && !DatenSichern(true)) {
        m_reverting = true;
        TV1->setCurrentItem(previous);
        m_reverting = false;
        DBEdit1->setFocus();
        return;
    }
    showNode(current);
}

void TDefDatDlg::setNewCommand(bool on, const QString &caption)
{
    // Enabled only where "Neu" makes something: a type, a group, or a row of the list shown.
    const int code = selectedCode();
    // A list counts just while its page is in front. showNode calls this before it changes the
    // page and passes false for lists, so their command comes on later, with a click in the grid.
    const bool acts = code == Typen || code == AreaTechDaten || (defListe(code) && PC1->currentWidget() == TabDat);
    MnuNeu->setEnabled(on && acts);
    BtnNeu->setEnabled(on && acts);
    MnuNeu->setText(caption);
}

void TDefDatDlg::setDeleteEnabled(bool on, const QString &menuCaption)
{
    BtnLoeschen->setEnabled(on);
    MnuLoeschen->setEnabled(on);
    // An empty caption leaves the menu text as it was.
    if (!menuCaption.isEmpty())
        MnuLoeschen->setText(menuCaption);
}

void TDefDatDlg::showPage(QWidget *page, const QString &title)
{
    PC1->setCurrentWidget(page);
    TitelRechts->setText(title + "<P align=\"center\"></P>");
}

// Sets up the commands and the page for a node. It does not save anything, so whoever calls it
// directly must have dealt with pending changes before.
void TDefDatDlg::showNode(QTreeWidgetItem *node)
{
    const int code = codeOf(node);
    if (code == Typen)
        setNewCommand(canEdit(), QStringLiteral("Neuer Aggregatetyp"));
    else if (code == AreaTechDaten)
        setNewCommand(canEdit(), QStringLiteral("Neuer technische Datengruppe"));
    else
        setNewCommand(false, NeuesObjekt);

    if (defListe(code)) {
        const DefListe &list = *defListe(code);
        showPage(TabDat, list.title);
        // Both values must be set before the next calls, because locateGroup and LadeDefListe read
        // from them which list and which group to show. Lists other than a group's use group id 0.
        m_listCode = code;
        m_groupId = code == Gruppe ? idOf(node) : 0;
        locateGroup();
        MnuLoeschen->setText(list.menuDelete + " löschen");
        LadeDefListe();
        // Has to follow LadeDefListe, which sets the delete command for the first row of the list.
        // With the focus in the tree, the command is meant for the group itself and is offered if
        // the group is empty.
        if (code == Gruppe && TV1->hasFocus())
            groupRule();
    } else if (code == Typ) {
        showType(node);
    } else if (code == Vorlagen) {
        showPage(TabWart, QStringLiteral("Wartungsvorlagen bearbeiten"));
        AktSatId = -1;
        LadeVorlagen(-1);
        ZeigeVorlage(AktSatId);
        setDeleteEnabled(false);
    } else {
        showPage(Leer, QString());
        setDeleteEnabled(false);
    }
    MnuLoeschen->setEnabled(BtnLoeschen->isEnabled());
}

void TDefDatDlg::treePopup(const QPoint &at)
{
    QTreeWidgetItem *node = TV1->itemAt(at);
    // A right click first selects the node under it, which can run the save point and be refused.
    // The node is therefore read again from the tree, so the menu fits the node that really is
    // current. A click on empty space keeps the current node.
    if (node && node != TV1->currentItem())
        TV1->setCurrentItem(node);
    node = TV1->currentItem();
    const int code = codeOf(node);
    PmKopieren->setVisible(code == Typ && canEdit());
    if (code == Typ)
        PmKopieren->setText("Kopieren vom Artikeltyp <" + node->text(0) + ">");
    if (code == Typen || code == AreaTechDaten) {
        PmNeu->setEnabled(canEdit());
        PmNeu->setText(code == Typen ? QStringLiteral("Neuer Aggregatetyp")
                                     : QStringLiteral("Neuer technische Datengruppe"));
    } else {
        PmNeu->setEnabled(false);
        PmNeu->setText(NeuesObjekt);
    }
    if (code == Typ) {
        PmLoeschen->setText(QStringLiteral("Aggregatetyp löschen"));
        // An overlay below 0 means that the last check found the type unused. TypeOperations still
        // has the final word when the type is deleted.
        PmLoeschen->setEnabled(canEdit() && node->data(0, OverlayRole).toInt() < 0);
    } else if (code == Gruppe) {
        PmLoeschen->setEnabled(canEdit() && groupDeletable());
        PmLoeschen->setText(PmLoeschen->isEnabled() ? QStringLiteral("technische Datengruppe löschen") : ObjektLoeschen);
    } else {
        PmLoeschen->setEnabled(false);
        PmLoeschen->setText(ObjektLoeschen);
    }
    PmTree->popup(TV1->viewport()->mapToGlobal(at));
}

// ---- save point ----------------------------------------------------------------------------

MsgButton TDefDatDlg::ask(const QString &text, MsgType type, MsgButtons buttons)
{
    return showMessage(Message{text, type, buttons, MsgPlacement::Standard, this});
}

// Covers the same sources that DatenSichern saves: the type, the list cells and the group name
// there, the templates and their editor through templateWrite.
bool TDefDatDlg::hasPendingChanges() const
{
    return DBDef->IBQAtp.hasPendingChanges() || ListeGeaendert || DBDef->IBQTed.hasPendingChanges()
           || DBWat->IBQSat.hasPendingChanges() || EdiWaaFrm1->WaaModi;
}

// Returns whether the caller may go on. A type name already in use gives false, as can
// templateWrite; answering the question with No gives true, because the changes are then dropped.
// With Fragen false, saving runs without the question.
bool TDefDatDlg::DatenSichern(bool Fragen)
{
    CachedDataset &atp = DBDef->IBQAtp;
    CachedDataset &ted = DBDef->IBQTed;
    if (atp.hasPendingChanges() || ListeGeaendert || ted.hasPendingChanges()) {
        // The time is noted even if the save is refused below, and once more after the user has
        // agreed. Entry 27 stands in when the window has no module number of its own.
        MenTab[modul() > 0 ? modul() : 27].DlgCDat = Clock::now();
        bool result = true;
        // Checked just when the user typed in the name and the row is still being edited, so
        // untouched names cost no query. The row's own id goes along with the name.
        if (m_typeNameEdited && atp.state() != CachedDataset::State::Browse
            && TypeOperations(m_db).nameTaken(atp.value("Atp_Bezeichnung").toString(), atp.value("Atp_Id").toInt())) {
            ask(MessDefText(1), MsgType::Error, MsgButton::Ok);
            DBEdit1->setFocus();
            result = false;
        }
        if (result) {
            // The question comes last in the condition, so it is not put at all when AutoSichern
            // is on or Fragen is false.
            const bool yes = AutoSichern || !Fragen
                             || ask(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No)
                                    == MsgButton::Yes;
            if (yes) {
                MenTab[modul() > 0 ? modul() : 27].DlgCDat = Clock::now();
                // A pending type is written here; otherwise the changes belong to a list, and
                // listWrite also posts the name of the group.
                if (atp.hasPendingChanges())
                    typWrite();
                else
                    listWrite();
            } else {
                // Nothing of the answered changes stays behind to be written by a later save.
                if (atp.currentRow() >= 0)
                    atp.cancel();
                // The group's row has to be current before its edit is cancelled, since IBQTed may
                // have moved to another row in the meantime.
                if (ted.locate("Ted_Id", m_groupId))
                    ted.cancel();
                m_typeNameEdited = false;
                locateGroup();
                // The type page still shows the rejected input and is filled again from the
                // dataset.
                if (PC1->currentWidget() == AgrTyp && TV1->currentItem())
                    showType(TV1->currentItem());
            }
            // Reset after either answer, so that the same list changes are not asked about a
            // second time.
            ListeGeaendert = false;
        }
        return result;
    }
    // Reached just when neither the type nor the list has changes.
    return templateWrite(Fragen);
}

void TDefDatDlg::FormCloseQuery(bool &canClose)
{
    // Taking the focus away ends an open cell editor, so the text typed there reaches the grid and
    // is counted as a change before DatenSichern looks.
    TV1->setFocus();
    canClose = DatenSichern(true);
    if (canClose) {
        DBDef->IBQPri.refresh();
        DBDef->IBQZst.refresh();
    }
}

void TDefDatDlg::closeEvent(QCloseEvent *event)
{
    // The base class decides whether the window closes, so the event has to be asked after that
    // call and not before.
    ModuleWindow::closeEvent(event);
    if (event->isAccepted())
        DBDef->IBQBko.refresh();
}

bool TDefDatDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Im1 && event->type() == QEvent::MouseButtonDblClick) {
        Im1DblClick();
        return true;
    }
    return ModuleWindow::eventFilter(watched, event);
}

void TDefDatDlg::firstActivation()
{
    // Tells the next call of activated that the window has just been filled, so nothing has to be
    // saved or loaded again there.
    m_firstActivation = true;
}

void TDefDatDlg::activated()
{
    if (DBMab->IBQASts.isOpen())
        DBMab->IBQASts.refresh();
    else
        DBMab->IBQASts.open();
    // A waiting request takes precedence over the refresh below. If the save point refuses,
    // runRequest does not run and GotoDefModus keeps its value, so the request is still there at
    // the next activation.
    if (GotoDefModus != 0) {
        if (m_firstActivation || DatenSichern(true))
            runRequest();
    } else if (!m_firstActivation) {
        // On coming back from another window, what may have changed there is read again: the
        // storage places, the overlays of the types, the status of the list rows and the
        // templates.
        const int code = selectedCode();
        if (code == Lagerorte)
            LadeDefListe();
        PruefeTypenLoeschbar();
        if (PC1->currentWidget() == TabDat)
            PruefeVerwendung();
        if (code == Vorlagen) {
            LadeVorlagen(-1);
            ZeigeVorlage(AktSatId);
        }
    }
    SgWat->sortBy({{ColTyp, Qt::AscendingOrder}, {ColBezeichnung, Qt::AscendingOrder}});
    m_firstActivation = false;
    TV1->setFocus();
}

void TDefDatDlg::runRequest()
{
    const int request = GotoDefModus;
    // The request is taken over and reset before it is carried out, so it runs once even if the
    // steps below activate the window again.
    GotoDefModus = 0;
    const auto useFilter = [this](int item) {
        // Setting the same index again would emit nothing, and the tree would stay as it is; the
        // test makes plain that it is rebuilt just for another filter.
        if (CB0->currentIndex() != item)
            CB0->setCurrentIndex(item); // rebuilds the tree
    };
    m_reverting = true; // the save point has run already
    // Request 1 asks for the unfiltered tree. The other requests use the code of the node they
    // want, so the number can be passed straight to findNode.
    if (request == 1) {
        useFilter(0);
    } else if (request == Typen || request == Prioritaeten || request == Zustaende) {
        useFilter(1);
        if (QTreeWidgetItem *node = findNode(request)) {
            TV1->setCurrentItem(node);
            // While m_reverting is set, TV1Changed does nothing, so each selection here has to be
            // followed by its own showNode.
            showNode(node);
            if (request == Typen) {
                node->setExpanded(true);
                // With a GotoDefId the type itself is opened. If no node has that id, the window
                // stays on the types' node selected just before.
                if (GotoDefId > 0)
                    if (QTreeWidgetItem *type = findNode(Typ, GotoDefId)) {
                        TV1->setCurrentItem(type);
                        showNode(type);
                    }
            }
        }
    } else if (request == Kommisionen) {
        useFilter(2);
        if (QTreeWidgetItem *node = findNode(Kommisionen)) {
            TV1->setCurrentItem(node);
            showNode(node);
        }
    }
    m_reverting = false;
}

void TDefDatDlg::resizeEvent(QResizeEvent *event)
{
    ModuleWindow::resizeEvent(event);
    listColumnWidths();
    typeColumnWidths();
}

// Splits the width in about 55, 20 and 25 percent. At a width of 400 the columns get 220, 80 and
// 99, one pixel being left over; the last one keeps at least 10 in a narrow window.
void TDefDatDlg::typeColumnWidths()
{
    const int w = Sg1->viewport()->width();
    const int c0 = int(w * 0.55 + 0.5), c1 = int(w * 0.2 + 0.5);
    Sg1->setColumnWidth(0, c0);
    Sg1->setColumnWidth(1, c1);
    Sg1->setColumnWidth(2, std::max(10, w - c0 - c1 - 1));
}

// ---- commands ------------------------------------------------------------------------------

void TDefDatDlg::BtnNeuClick()
{
    if (!canEdit())
        return;
    // What is created depends on the node: a type, a group or a row of the list. Types and groups
    // are stored at once with a proposed name, which the user then overwrites in the focused
    // field.
    const int code = selectedCode();
    if (code == Typen) {
        CachedDataset &atp = DBDef->IBQAtp;
        if (!atp.insert())
            return;
        // If the proposal cannot be stored, the inserted row is taken back, so no half-made type
        // stays pending for a later save.
        if (!atp.postProposal()) {
            atp.cancel();
            return;
        }
        QTreeWidgetItem *parent = TV1->currentItem();
        QTreeWidgetItem *node = addNode(parent, Typ, atp.value("Atp_Bezeichnung").toString(), 4,
                                        atp.value("Atp_Id").toInt());
        // The current item is the parent here, not one of the sorted children, so sorting leaves
        // the selection alone. Selecting the new node afterwards opens its page through
        // TV1Changed.
        sortChildren(parent);
        parent->setExpanded(true);
        TV1->setCurrentItem(node);
        DBEdit1->setFocus();
    } else if (code == AreaTechDaten) {
        // An id of 0 means that no group was made. Otherwise IBQTed stands on the new group, from
        // which the node's text is read.
        const int id = m_lists.newGroup();
        if (id == 0)
            return;
        QTreeWidgetItem *area = TV1->currentItem();
        QTreeWidgetItem *node =
            addNode(area, Gruppe, DBDef->IBQTed.value("Ted_Bezeichnung").toString(), 16, id);
        sortChildren(area);
        TV1->setCurrentItem(node);
        EdGruppe->setFocus();
    } else if (defListe(code)) {
        NeueZeile();
    }
}

void TDefDatDlg::BtnSichernClick()
{
    BtnSichern->setFocus();
    SgDat->setCurrentIndex(SgDat->currentIndex()); // ends an open cell editor
    DatenSichern(false);
}

void TDefDatDlg::BtnLoeschenClick()
{
    if (!canEdit())
        return;
    const int code = selectedCode();
    // A group's command deletes the group from its node and from its name, where the command
    // offers that; from its list, the row chosen there.
    const bool inList = SgDat->hasFocus() || SgDat->isAncestorOf(QApplication::focusWidget());
    if (code == Gruppe && (TV1->hasFocus() || (!inList && groupDeletable())))
        GruppeLoeschen();
    else if (defListe(code))
        ZeileLoeschen();
    else if (code == Typ)
        TypLoeschen();
}

void TDefDatDlg::BtnUndoClick()
{
    if (m_undo.isEmpty())
        return;
    const Undo step = m_undo.takeLast();
    // A step whose row no longer exists is passed over. The list still counts as changed after the
    // last step is undone, because ZeigeUndo sets ListeGeaendert and does not clear it.
    if (step.row < SgDat->rowCount())
        SgDat->setValue(step.row, step.column, step.before);
    ZeigeUndo();
}

TDefDatDlg::PrintChoice TDefDatDlg::printChoice() const
{
    const int code = selectedCode();
    // The values are given in the order in which PrintChoice declares its fields: all, all of the
    // aggregates, all of the maintenance branch, and the number of the single list.
    return {code == Root, code == AreaAggregate, code == AreaWartung, DefDruckNr(code)};
}

void TDefDatDlg::BtnDruckenClick()
{
    // Ends an open cell editor, then saves without asking, so the printout can read the current
    // state from the database.
    TV1->setFocus();
    if (!DatenSichern(false))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TPrinterDefDlg dlg(m_db, this);
    const PrintChoice choice = printChoice();
    dlg.Alle = choice.Alle;
    dlg.AllAggr = choice.AllAggr;
    dlg.AllWal = choice.AllWal;
    dlg.Nr = choice.Nr;
    dlg.adjustSize();
    centreInWorkArea(&dlg, 3);
    // Put back before exec, or the user would have to work in the dialog under the wait cursor.
    QApplication::restoreOverrideCursor();
    dlg.exec();
}

// ---- type page -----------------------------------------------------------------------------

void TDefDatDlg::showType(QTreeWidgetItem *node)
{
    CachedDataset &atp = DBDef->IBQAtp;
    // A refresh is left out while edits are pending, because it would replace them with the stored
    // values.
    if (!atp.hasPendingChanges())
        atp.refresh();
    m_loading = true;
    m_typeNameEdited = false;
    QString title = QStringLiteral("Aggregattypdaten bearbeiten");
    if (atp.locate("Atp_Id", idOf(node))) {
        // A type that is just a structural level has no technical data, so the line and the grid
        // below the form are hidden.
        const bool ebene = atp.value("Atp_Ebene").toInt() == 1;
        P1->setVisible(!ebene);
        Sg1->setVisible(!ebene);
        DBEdit1->setText(atp.value("Atp_Bezeichnung").toString());
        CB2->setChecked(ebene);
        showIcon();
    }
    // Types with a negative id can be viewed but not edited, whatever the user's permission.
    const bool readOnlyType = idOf(node) < 0;
    DBEdit1->setReadOnly(!canEdit() || readOnlyType);
    CB2->setEnabled(canEdit() && !readOnlyType);
    if (readOnlyType)
        title = QStringLiteral("Aggregattypdaten (RO)");
    showPage(AgrTyp, title);
    setDeleteEnabled(canEdit() && node->data(0, OverlayRole).toInt() < 0, QStringLiteral("Aggregatetyp löschen"));
    m_loading = false;
    // Needs the row located above, as it takes Atp_Id from the dataset's current row.
    LadeTypDaten();
    typeColumnWidths();
}

void TDefDatDlg::showIcon()
{
    const QVariant icon = DBDef->IBQAtp.value("Atp_Icon");
    // Cleared first, so a type without an icon does not keep the picture of the type shown before.
    Im1->clear();
    if (!icon.isNull() && FmBldDlg)
        Im1->setPixmap(FmBldDlg->IL1.image(icon.toInt()).scaled(Im1->size(), Qt::KeepAspectRatio));
}

void TDefDatDlg::LadeTypDaten()
{
    QList<GridRow> rows;
    for (const TypeLine &line : TypeLines(m_db).load(DBDef->IBQAtp.value("Atp_Id").toInt()))
        rows << line.gridRow();
    Sg1->setRows(rows);
}

bool TDefDatDlg::typWrite()
{
    CachedDataset &atp = DBDef->IBQAtp;
    // The id is read before posting and used afterwards to find the node, because the type being
    // saved need not be the selected one: the user may already have moved on to another node.
    const int id = atp.value("Atp_Id").toInt();
    // After a failed post m_typeNameEdited stays set, so the next save checks the name again.
    if (!atp.post())
        return false;
    m_typeNameEdited = false;
    // The type's node shows what was stored, also where the save ran as the user left it.
    if (QTreeWidgetItem *node = findNode(Typ, id)) {
        // Sorting takes the nodes out of the tree and loses the current item with them, so it is
        // remembered and selected again. m_loading hides both changes from TV1Changed, which would
        // otherwise start another save. The overlay is passed on unchanged, since a new name does
        // not alter whether the type is in use.
        QTreeWidgetItem *current = TV1->currentItem();
        node->setText(0, atp.value("Atp_Bezeichnung").toString());
        setNodeImage(node, typeImage(atp.value("Atp_Icon")), node->data(0, OverlayRole).toInt());
        m_loading = true;
        sortChildren(node->parent());
        TV1->setCurrentItem(current);
        m_loading = false;
    }
    return true;
}

void TDefDatDlg::CB2Click()
{
    if (m_loading || DBDef->IBQAtp.currentRow() < 0)
        return;
    // Like the name, this is just a pending value that the next save writes. The page changes at
    // once, without waiting for that.
    DBDef->IBQAtp.setValue("Atp_Ebene", CB2->isChecked() ? 1 : 0);
    P1->setVisible(!CB2->isChecked());
    Sg1->setVisible(!CB2->isChecked());
}

void TDefDatDlg::TypLoeschen()
{
    // The menu shortcut and the buttons come through here as well, so the node's kind and its
    // overlay are tested again.
    QTreeWidgetItem *node = TV1->currentItem();
    if (codeOf(node) != Typ || node->data(0, OverlayRole).toInt() >= 0)
        return;
    if (ask(MessDefText(5, "AGGREGATETYP " + node->text(0)), MsgType::Warning, MsgButton::Yes | MsgButton::No)
        != MsgButton::Yes)
        return;
    try {
        // A false result means that the type cannot go after all, for example because it has come
        // into use since the last check. The node then gets the mark and the command is switched
        // off; nothing else changes.
        if (!TypeOperations(m_db).deleteType(idOf(node))) {
            setNodeImage(node, node->data(0, Qt::UserRole + 3).toInt(), TypeOverlayInUse);
            setDeleteEnabled(false);
            return;
        }
    } catch (const DbError &) {
        ask(MessAlgText(3), MsgType::Error, MsgButton::Ok);
        return;
    }
    m_typeNameEdited = false;
    // Pending edits of the deleted type are dropped first, so that the next save does not try to
    // write them.
    DBDef->IBQAtp.cancel();
    DBDef->IBQAtp.refresh();
    // Deleting the current node makes the tree choose another one. m_loading keeps this from
    // running the save point with a node that is just going away.
    m_loading = true;
    QTreeWidgetItem *parent = node->parent();
    delete node;
    m_loading = false;
    TV1->setCurrentItem(parent);
    // Deleting the node may already have made the parent current, in which case selecting it emits
    // nothing; the direct call shows its page either way.
    showNode(parent);
}

void TDefDatDlg::PmKopierenClick()
{
    QTreeWidgetItem *node = TV1->currentItem();
    // Saving comes first, so the copy is made from what the user sees. It may sort the type nodes
    // again, but the node pointer stays valid because sorting does not delete nodes.
    if (codeOf(node) != Typ || !canEdit() || !DatenSichern(true))
        return;
    TypeOperations::Copy copy;
    try {
        copy = TypeOperations(m_db).copyType(idOf(node));
    } catch (const DbError &) {
        ask(MessAlgText(3), MsgType::Error, MsgButton::Ok);
        return;
    }
    // The copy was written past the dataset, so it has to be read in before its row can be located
    // and its icon taken.
    DBDef->IBQAtp.refresh();
    DBDef->IBQAtp.locate("Atp_Id", copy.atpId);
    QTreeWidgetItem *parent = node->parent();
    QTreeWidgetItem *added =
        addNode(parent, Typ, copy.name, typeImage(DBDef->IBQAtp.value("Atp_Icon")), copy.atpId);
    m_loading = true;
    sortChildren(parent);
    m_loading = false;
    // Selected after m_loading is off again, so TV1Changed opens the page of the copy.
    TV1->setCurrentItem(added);
}

void TDefDatDlg::SymbolLoeschenClick()
{
    if (!canEdit() || DBDef->IBQAtp.currentRow() < 0)
        return;
    // A null value stands for no icon. It stays pending until the next save.
    DBDef->IBQAtp.setValue("Atp_Icon", QVariant());
    Im1->clear();
}

void TDefDatDlg::SymbolSpeichernClick()
{
    if (!Im1->pixmap().isNull()) {
        QString file = chooseSaveFile(this, {QStringLiteral("Symbol speichern"), PfadDB, QString(),
                                             QStringLiteral("Birmap|*.bmp"), QStringLiteral("bmp")});
        if (file.isEmpty())
            return;
        // A name typed without the extension gets it added: "ventil" becomes "ventil.bmp".
        if (!file.toUpper().contains(QLatin1String("BMP")))
            file += QStringLiteral(".bmp");
        // The label shows the icon scaled to its own size, so the picture is taken from the image
        // list where possible; the label's picture is the fallback.
        const QVariant icon = DBDef->IBQAtp.value("Atp_Icon");
        const QPixmap pm = FmBldDlg && !icon.isNull() ? FmBldDlg->IL1.image(icon.toInt()) : Im1->pixmap();
        pm.save(file, "BMP");
    }
}

void TDefDatDlg::Im1DblClick()
{
    if (!canEdit() || DBDef->IBQAtp.currentRow() < 0)
        return;
    TIcoAusDlg dlg(m_db, this);
    const QVariant icon = DBDef->IBQAtp.value("Atp_Icon");
    // Without an icon, or with a number of 0 or below, the dialog starts at picture 0.
    dlg.SelNr = !icon.isNull() && icon.toInt() > 0 ? icon.toInt() : 0;
    dlg.setGeometry(MdiLinks + m_treePanel->width() + 10, MdiOben + P1->y() + TitelRechts->height() + 25,
                    PC1->width() - 25, std::max(200, PC1->height() - P1->y() - TitelRechts->height() - 20));
    // Cancelling or a negative choice leaves the icon as it was. The picture is redrawn from the
    // dataset in both cases.
    if (dlg.exec() == QDialog::Accepted && dlg.SelNr >= 0)
        DBDef->IBQAtp.setValue("Atp_Icon", dlg.SelNr);
    showIcon();
}

void TDefDatDlg::Sg1DblClick()
{
    CachedDataset &atp = DBDef->IBQAtp;
    const int id = atp.value("Atp_Id").toInt();
    // Rules out a missing row, whose id reads as 0, and the read-only types with their negative
    // ids.
    if (!canEdit() || id <= 0)
        return;
    TTedCopDlg dlg(m_db, this);
    dlg.AgrTyp = DBEdit1->text();
    dlg.AtpId = QString::number(id);
    if (dlg.exec() == QDialog::Accepted) {
        MenTab[modul() > 0 ? modul() : 27].DlgCDat = Clock::now();
        LadeTypDaten();
    }
}

// ---- list page -----------------------------------------------------------------------------

const DefListe *TDefDatDlg::currentList() const
{
    // Follows m_listCode and not the tree's selection. While the save point runs, the tree already
    // stands on the new node, but the list to be written is still the old one.
    return defListe(m_listCode);
}

// Puts IBQTed on the shown group and fills the name field from it; it is called again after each
// operation that may have moved the dataset. It ends with m_loading off, so it must not be called
// in the middle of a section that relies on that flag.
void TDefDatDlg::locateGroup()
{
    m_loading = true;
    const bool group = m_listCode == Gruppe;
    GruppenZeile->setVisible(group);
    if (group && DBDef->IBQTed.locate("Ted_Id", m_groupId))
        EdGruppe->setText(DBDef->IBQTed.value("Ted_Bezeichnung").toString());
    m_loading = false;
}

void TDefDatDlg::LadeDefListe()
{
    const DefListe *list = currentList();
    if (!list)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CachedDataset &ds = defDataset(list->code);
    // As on the type page, a refresh would throw away pending edits, such as a typed group name.
    if (!ds.hasPendingChanges())
        ds.refresh();
    locateGroup();
    SgDat->setHeaderText(0, ColField1, list->header1);
    SgDat->setHeaderText(0, ColField2, list->header2);
    // Binds each column to its database field and its maximum length, both of which change from
    // list to list.
    SgDat->rows().setTypedField(ColField1, list->field1, list->max1);
    SgDat->rows().setTypedField(ColField2, list->field2, list->max2);
    SgDat->rows().setColumnAlignment(ColField1, list->signCentred ? Qt::AlignCenter : Qt::AlignLeft);
    SgDat->setHeaderText(0, ColId, QString::number(list->code));
    fillList(m_lists.load(*list, m_groupId));
    QApplication::restoreOverrideCursor();
}

void TDefDatDlg::fillList(const QList<DefZeile> &rows)
{
    const DefListe &list = *currentList();
    m_loading = true;
    QList<GridRow> grid;
    // An unknown status is stored as an empty value, so the row shows no picture. The loaded
    // values travel with the row in two columns of their own and go back to the lists with
    // gridRows when saving.
    for (const DefZeile &z : rows)
        grid << GridRow{z.status == DefZeile::Unknown ? QVariant() : QVariant(int(z.status)), z.f1, z.f2, QString(),
                        z.hasId() ? z.id.toString() : QString(), z.loaded1, z.loaded2};
    // An empty list still gets one blank row to type into. It has no id, by which groupDeletable
    // recognises a group without entries.
    if (grid.isEmpty())
        grid << GridRow{QVariant(), QString(), QString(), QString(), QString(), QString(), QString()};
    SgDat->setColumnHidden(ColField2, !list.twoFields());
    SgDat->setRows(grid);
    for (int r = 0; r < SgDat->rowCount(); ++r)
        styleListRow(r);
    // Sorted while m_loading is set, so the handler of orderChanged stays out of it. The undo
    // steps are cleared below because the rows they refer to are gone.
    SgDat->sortBy({{ColField1, Qt::AscendingOrder}});
    listColumnWidths();
    m_undo.clear();
    ZeigeUndo();
    ListeGeaendert = false;
    m_loading = false;
    SgDat->setCurrentIndex(SgDat->rows().index(0, ColField1));
    // The status is compared as text on purpose: an empty status converted to a number would also
    // be 0, and a row of unknown use would then pass as deletable.
    setDeleteEnabled(canEdit() && SgDat->value(0, ColStatus).toString() == QLatin1String("0"));
}

// Colours the cells that cannot be typed in. It applies the same rules as the function given to
// setEditableCells, and the two must be changed together or the colour would mislead.
void TDefDatDlg::styleListRow(int row)
{
    const DefListe &list = *currentList();
    DefZeile z;
    z.id = SgDat->text(row, ColId).isEmpty() ? QVariant() : QVariant(SgDat->text(row, ColId));
    const bool editable = z.editable(list);
    for (int c : {ColField1, ColField2}) {
        CellStyle style;
        if (!editable || (c == ColField2 && !list.twoFields()))
            style.background = BandColour;
        SgDat->setCellStyle(row, c, style);
    }
}

void TDefDatDlg::listColumnWidths()
{
    const DefListe *list = currentList();
    // Before the page is laid out the viewport may have no width, and the columns are left alone
    // until a resize.
    if (!list || SgDat->viewport()->width() <= 0)
        return;
    const int w = SgDat->viewport()->width();
    const int c0 = int(w * 0.15 + 0.5);
    SgDat->setColumnWidth(ColStatus, c0);
    if (list->twoFields()) {
        // Technical data gives half of the width to the name, other lists a quarter. At a width of
        // 400 the status takes 60; the fields then get 200 and 138 for technical data, 100 and 238
        // for other lists with two fields, and 338 for a single field.
        const int c1 = int(w * (list->isTechnicalData() ? 0.5 : 0.25) + 0.5);
        SgDat->setColumnWidth(ColField1, c1);
        SgDat->setColumnWidth(ColField2, std::max(10, w - c0 - c1 - 2));
    } else {
        SgDat->setColumnWidth(ColField1, std::max(10, w - c0 - 2));
    }
}

// Returns one entry for each grid row, blank rows included, in the order shown. PruefeVerwendung
// and listWrite put their results back by this position, so the grid must not be sorted or changed
// in between. A row without an id is a new one.
QList<DefZeile> TDefDatDlg::gridRows() const
{
    QList<DefZeile> rows;
    for (int r = 0; r < SgDat->rowCount(); ++r) {
        DefZeile z;
        z.f1 = SgDat->text(r, ColField1);
        z.f2 = SgDat->text(r, ColField2);
        z.loaded1 = SgDat->text(r, ColLoaded1);
        z.loaded2 = SgDat->text(r, ColLoaded2);
        if (!SgDat->text(r, ColId).isEmpty())
            z.id = SgDat->text(r, ColId).toInt();
        rows << z;
    }
    return rows;
}

void TDefDatDlg::PruefeVerwendung()
{
    const DefListe *list = currentList();
    if (!list)
        return;
    QList<DefZeile> rows = gridRows();
    // Fills in the status of each row; the loop then just copies it to the first column and leaves
    // typed text alone.
    m_lists.markUse(*list, rows);
    for (int r = 0; r < rows.size(); ++r)
        SgDat->setValue(r, ColStatus, rows[r].status == DefZeile::Unknown ? QVariant() : QVariant(int(rows[r].status)));
}

void TDefDatDlg::ZeigeUndo()
{
    BtnUndo->setEnabled(!m_undo.isEmpty());
    // Sets the change flag and does not clear it. Emptying the undo stack, as sorting or inserting
    // does, must not make unsaved cells look saved.
    if (!m_undo.isEmpty())
        ListeGeaendert = true;
}

void TDefDatDlg::postGroupName()
{
    if (m_listCode != Gruppe)
        return;
    CachedDataset &ted = DBDef->IBQTed;
    // The order of the conditions counts: the group's row has to be current before its state is
    // asked and its edit posted. The node's text follows after a successful post and shows the
    // stored name.
    if (ted.locate("Ted_Id", m_groupId) && ted.state() != CachedDataset::State::Browse && ted.post())
        if (QTreeWidgetItem *node = findNode(Gruppe, m_groupId))
            node->setText(0, ted.value("Ted_Bezeichnung").toString());
}

void TDefDatDlg::listWrite()
{
    const DefListe *list = currentList();
    if (!list)
        return;
    // The name of the group goes first, as the row operations after it work with the same dataset
    // in the lists of technical data.
    postGroupName();
    QList<DefZeile> rows = gridRows();
    m_lists.write(*list, m_groupId, rows);
    // Ids and loaded values come back from writing and are put into the grid. Without them a new
    // row would still have no id, and the next save would take it for new again.
    for (int r = 0; r < rows.size(); ++r) {
        SgDat->setValue(r, ColId, rows[r].hasId() ? rows[r].id.toString() : QString());
        SgDat->setValue(r, ColLoaded1, rows[r].loaded1);
        SgDat->setValue(r, ColLoaded2, rows[r].loaded2);
    }
    locateGroup();
}

void TDefDatDlg::listSelectionChanged()
{
    const QModelIndex current = SgDat->currentIndex();
    const DefListe *list = currentList();
    if (m_loading || !current.isValid() || !list)
        return;
    const int row = current.row();
    // A row without an id is not offered for deletion here, even if its status allowed it.
    setDeleteEnabled(canEdit() && SgDat->value(row, ColStatus).toString() == QLatin1String("0")
                         && !SgDat->text(row, ColId).isEmpty(),
                     list->menuDelete + " löschen");
}

void TDefDatDlg::NeueZeile()
{
    const DefListe *list = currentList();
    if (!list || !canEdit())
        return;
    // Moving the focus ends an open cell editor, so its text is in the grid before the rows are
    // copied below.
    BtnSichern->setFocus();
    // The new row shifts those below it, so the row numbers in the undo steps would no longer fit.
    // The edits stay marked as unsaved.
    m_undo.clear();
    ZeigeUndo();
    // The new row takes the place of the current one: with row 2 current it becomes row 2 and the
    // old one row 3. Without a current row it goes to the top.
    const int at = std::max(0, SgDat->currentRow());
    QList<GridRow> rows;
    for (int r = 0; r < SgDat->rowCount(); ++r)
        rows << SgDat->rows().gridRow(r);
    rows.insert(at, GridRow{QVariant(), QString(), QString(), QString(), QString(), QString(), QString()});
    m_loading = true;
    // With a sort order still active, the blank row could be sorted away from the place chosen for
    // it.
    SgDat->rows().clearSortOrder();
    SgDat->setRows(rows);
    for (int r = 0; r < SgDat->rowCount(); ++r)
        styleListRow(r);
    m_loading = false;
    SgDat->setCurrentIndex(SgDat->rows().index(at, ColField1));
    SgDat->setFocus();
}

void TDefDatDlg::ZeileLoeschen()
{
    const DefListe *list = currentList();
    const int row = SgDat->currentRow();
    if (!list || !canEdit() || row < 0 || SgDat->value(row, ColStatus).toString() != QLatin1String("0"))
        return;
    if (ask(list->deleteQuestion(SgDat->text(row, ColField1), SgDat->text(row, ColField2)), MsgType::Warning,
            MsgButton::Yes | MsgButton::No)
        != MsgButton::Yes)
        return;
    // A row that was not stored yet has nothing in the database and is just taken out of the grid.
    if (!SgDat->text(row, ColId).isEmpty()) {
        postGroupName();
        try {
            // A false result means the entry is not deletable after all; the row stays and shows
            // the picture for in use.
            if (!m_lists.deleteRow(*list, SgDat->text(row, ColId).toInt())) {
                SgDat->setValue(row, ColStatus, int(DefZeile::InUse));
                setDeleteEnabled(false);
                return;
            }
        } catch (const DbError &) {
            ask(MessAlgText(3), MsgType::Error, MsgButton::Ok);
            return;
        }
        locateGroup();
    }
    SgDat->removeRow(row);
    // The rows below move up, so the remaining undo steps would hit the wrong ones.
    m_undo.clear();
    ZeigeUndo();
}

bool TDefDatDlg::groupDeletable() const
{
    // Judges by the grid, so it is valid just while this group's list is shown. At most one row
    // may be there, and it must have no id; a line typed but not saved therefore does not block
    // deletion.
    return SgDat->rowCount() <= 1 && (SgDat->rowCount() == 0 || SgDat->text(0, ColId).isEmpty());
}

void TDefDatDlg::groupRule()
{
    if (canEdit() && groupDeletable())
        setDeleteEnabled(true, QStringLiteral("technische Datengruppe löschen"));
}

void TDefDatDlg::GruppeLoeschen()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (codeOf(node) != Gruppe || !canEdit() || !groupDeletable())
        return;
    if (ask(MessDefText(8, node->text(0)), MsgType::Warning, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    try {
        if (!m_lists.deleteGroup(idOf(node))) {
            // The group could not be deleted, so its list is read again to show what it holds now.
            LadeDefListe();
            return;
        }
    } catch (const DbError &) {
        ask(MessAlgText(3), MsgType::Error, MsgButton::Ok);
        return;
    }
    QTreeWidgetItem *parent = node->parent();
    // As with a type, deleting the current node would otherwise start the save point from the
    // tree's change of selection.
    m_loading = true;
    delete node;
    m_loading = false;
    // With the code reset, later calls such as postGroupName do not look for the deleted group.
    m_listCode = 0;
    TV1->setCurrentItem(parent);
    showNode(parent);
}

void TDefDatDlg::listPopup(const QPoint &at)
{
    const DefListe *list = currentList();
    if (!list)
        return;
    const int row = SgDat->currentRow();
    PmdatNeu->setEnabled(canEdit());
    PmdatNeu->setText(list->popupNew);
    const bool deletable = canEdit() && row >= 0 && SgDat->value(row, ColStatus).toString() == QLatin1String("0");
    PmDatLoeschen->setEnabled(deletable);
    PmDatLoeschen->setText(deletable ? list->popupDelete + " löschen" : ObjektLoeschen);
    // The groups can change between two calls, so the entries of the last popup are removed and
    // built again. Just stored technical data can be moved.
    PmVerschieben->clear();
    const bool movable = list->isTechnicalData() && row >= 0 && !SgDat->text(row, ColId).isEmpty() && canEdit();
    if (movable) {
        for (const auto &[id, name] : m_lists.moveTargets(m_groupId)) {
            QAction *a = PmVerschieben->addAction(name);
            ReadOnlyMode::writes(a);
            // The action fires after the loop has ended, so the id is copied into the function and
            // not referred to through the loop's element.
            const int target = id;
            connect(a, &QAction::triggered, this, [this, target] { Verschieben(target); });
        }
    }
    // Hidden as a whole when the row cannot move or there is no target, so no empty submenu
    // appears.
    PmVerschieben->menuAction()->setVisible(movable && !PmVerschieben->actions().isEmpty());
    PmDat->popup(SgDat->viewport()->mapToGlobal(at));
}

void TDefDatDlg::Verschieben(int targetGroup)
{
    const int row = SgDat->currentRow();
    if (row < 0 || SgDat->text(row, ColId).isEmpty())
        return;
    // A target of 0 needs no node and is let through; any other target must still exist as a group
    // in the tree.
    if (targetGroup != 0 && !findNode(Gruppe, targetGroup))
        return;
    // A typed group name is posted before the entry moves, because both use the same dataset.
    postGroupName();
    if (!m_lists.moveItem(SgDat->text(row, ColId).toInt(), targetGroup))
        return;
    // The entry now belongs to another list, so it leaves this one, and the undo steps go with it
    // because the row numbers have changed.
    SgDat->removeRow(row);
    m_undo.clear();
    ZeigeUndo();
    locateGroup();
}
