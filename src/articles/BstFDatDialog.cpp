/*
 * The window of the article orders: a tree of status, supplier and order on the left, the fields
 * and lines of the selected order on the right. Selecting a node runs `select`, which saves the
 * order being left, makes the new one current in `DBArt->IBQBst` and calls `showOrder`. Field
 * edits collect in that dataset and unit edits in the grid until `speichern` writes both. A change
 * of status takes the node out of the tree and inserts it again from the database. `m_showing` and
 * the signal blockers keep the window's own filling from counting as user input.
 */
#include "BstFDatDialog.h"

#include "NumberFormat.h"
#include "ArtAusDialog.h"
#include "BatNeuDialog.h"
#include "BstAusDialog.h"
#include "BstSuchDialog.h"
#include "BstTeilDialog.h"
#include "DBVexaProf.h"
#include "DateInput.h"
#include "DateText.h"
#include "Db.h"
#include "DmArtDb.h"
#include "DmKonDb.h"
#include "InitGrid.h"
#include "KopAusDialog.h"
#include "LagZuwDialog.h"
#include "OwnColumnWidths.h"
#include "ListGrid.h"
#include "MainVexaProf.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "PrinterBstDialog.h"
#include "PrinterFBstDialog.h"
#include "Messages.h"
#include "ProfileFile.h"
#include "ReadOnlyMode.h"
#include "ShellModules.h"
#include "PurchaseOrders.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WorkArea.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// The index into `MenTab`, which holds the edit right of this window and takes the time of its
// last save.
constexpr int Modul = 20;
const QString TreeFile = QStringLiteral("BstTree.Ini");
const QString GreetingFile = QStringLiteral("BstGruss.Ini");
// Serves both as the background of locked fields and as the band colour of the lines.
const QColor Gesperrt(0xE7, 0xEF, 0xF5);
const QColor Trenner(0xBE, 0xA4, 0x8D);

QString bestellZahl(const QVariant &wert)
{
    return formatZahl(wert.toDouble(), 2);
}

QString dateText(const QVariant &value)
{
    return DateText::of(value);
}

void markRequired(QWidget *w, bool locked)
{
    // Only paints the background. Whether the field takes input is set by the caller, and the two
    // can differ: see `setFieldsLocked`.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, locked ? Gesperrt : QApplication::palette().color(QPalette::Base));
    w->setPalette(pal);
}

} // namespace

QIcon TBstFDatDlg::nodeIcon(int kind)
{
    // The kind of a node is the index into this list, 0 to 8. `value()` gives a default colour for
    // a kind outside it, where an index operator would not be allowed.
    static const QList<QColor> farben{QColor(0x4A, 0x6F, 0xA5), QColor(0x9E, 0x9E, 0x9E), QColor(0x3A, 0x7B, 0xD5),
                                      QColor(0xF0, 0xA0, 0x30), QColor(0x3C, 0xA0, 0x3C), QColor(0xB0, 0xB0, 0xB0),
                                      QColor(0xE0, 0xC0, 0x30), QColor(0x3C, 0xA0, 0x3C), QColor(0xFF, 0xFF, 0xFF)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::darkGray);
    p.setBrush(farben.value(kind));
    // Orders are drawn as an upright sheet and must be tested before the range of the round
    // supplier marks. The kinds below 5 look like folders.
    if (kind == KindOrder)
        p.drawRect(3, 1, 10, 13);
    else if (kind >= 5)
        p.drawEllipse(2, 2, 12, 12);
    else
        p.drawRoundedRect(1, 3, 14, 10, 2, 2);
    return QIcon(pixmap);
}

TBstFDatDlg::TBstFDatDlg(QWidget *parent) : ModuleWindow(parent), m_db(DM1->db())
{
    setObjectName(QStringLiteral("BstFDatDlg"));
    setWindowTitle(QStringLiteral("Artikelbestellungen (Zusatzoptionen)"));
    setHelpContext(19);
    setAutoSaveCaption(QStringLiteral("automatisch sichern"));
    // Decides which print dialog `BtnDruckenClick` opens, and whether the free text or the second
    // order number is shown.
    m_vorlagenModus = DM1->sysWert(60).trimmed() == QStringLiteral("1");
    m_editRight = MenTab[Modul].MenRw;
    BstGeaendert = false;

    TV1 = new QTreeWidget;
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setRootIsDecorated(false);
    Sg1 = new ListGrid;
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // The lines keep the window's division of their width, whatever a line holds: a long
    // order number does not take the articles' names their room.
    fitColumnsOnResize(Sg1, [this] { spaltenAnpassen(); });
    const auto mitte = Qt::AlignCenter;
    const GridColumn versteckt{.width = 0, .sort = SortStyle::None, .hidden = true};
    // The order is that of the column enum and of the rows built in `LadeArtikel`. The three
    // hidden columns hold the line id, the unit as it was loaded and the article id.
    Sg1->setColumns({{.caption = "Best.", .width = 55, .sort = SortStyle::None, .alignment = mitte},
                     {.caption = "Gel.", .width = 55, .sort = SortStyle::None, .alignment = mitte},
                     {.caption = "Einh.", .width = 55, .sort = SortStyle::None, .alignment = mitte, .editable = true,
                      .maxLength = 20, .field = QStringLiteral("Bat_ArtEinheit")},
                     {.caption = "Stk./Einh.", .width = 55, .sort = SortStyle::None, .alignment = mitte},
                     {.caption = "Artikelbez./Nr./Typ", .width = 300, .sort = SortStyle::None},
                     {.caption = "Bestellnummer", .width = 200, .sort = SortStyle::None},
                     versteckt, versteckt, versteckt});
    InitGrid(Sg1);
    Sg1->setDefaultRowHeight(BstRegeln::ZweiZeilen);
    Sg1->setBanding(true);
    Sg1->setBandColor(Gesperrt);
    // Units can be typed only while the order is open, with the edit right, and on a line that has
    // an id in the database.
    Sg1->rows().setEditableCells([this](int row, int column) {
        return column == ColEinheit && !m_locked && m_editRight && Sg1->value(row, ColBatId).toInt() > 0;
    });
    // The unit is compared with its hidden loaded copy. Typing the old unit again does not clear
    // the flag, but then `EinheitenSpeichern` finds no row that differs and writes nothing.
    connect(&Sg1->rows(), &ListGridModel::cellEdited, this, [this](int row, int column, const QVariant &) {
        if (column == ColEinheit && Sg1->text(row, ColEinheit) != Sg1->text(row, ColEinheitGeladen))
            m_linesChanged = true;
    });
    // A double click on the unit types into it; elsewhere it opens the order's lines.
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!(index.flags() & Qt::ItemIsEditable))
            Sg1DblClick();
    });

    // Must come after the tree and the grid exist, since its menus connect to them, and before the
    // tree panel is built, which takes `m_treeMenu`.
    createCommands();

    auto *rechts = new QWidget;
    auto *rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    rechtsLayout->setSpacing(0);
    TitelRechts = titlePanel(QString(), rechts);
    TitelRechts->setObjectName(QStringLiteral("TitelRechts"));
    LAuswahl = new QLabel(QStringLiteral("Wählen Sie eine Bestellung aus"), rechts);
    LAuswahl->setObjectName(QStringLiteral("LAuswahl"));
    LAuswahl->setAlignment(Qt::AlignCenter);
    QFont f = LAuswahl->font();
    f.setPointSize(12);
    LAuswahl->setFont(f);
    POrder = createOrderPanel();
    PLines = createLinesPanel();
    rechtsLayout->addWidget(TitelRechts);
    rechtsLayout->addWidget(LAuswahl, 1);
    rechtsLayout->addWidget(POrder);
    rechtsLayout->addWidget(PLines, 1);
    POrder->hide();
    PLines->hide();

    m_splitter = treeSplitter(this, treePanel(QStringLiteral("Bestellübersicht"), TV1, m_treeMenu), rechts);
    setCentralWidget(m_splitter);
    connect(TV1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { select(node); });
    connect(TV1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        // A double click on a supplier or status node does nothing here. For an order the changes
        // are saved first, because `BstEditClick` itself does not save.
        if (node && node->data(0, KindRole).toInt() == KindOrder) {
            speichern(true);
            BstEditClick();
        }
    });
    // Fills the tree with its signals blocked, so no order is selected yet. The selection of the
    // last session comes back in `activated`.
    LadeBaum();
    // The free text belongs to the ordinary order, the second order number to the template order.
    // Both exist in either mode, so `showOrder` can fill them without a test.
    if (m_vorlagenModus) {
        MInfo->hide();
        LInfo->hide();
    } else {
        ELBestellnummer->hide();
        LLBestellnummer->hide();
    }
}

void TBstFDatDlg::createCommands()
{
    auto *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help, [] { showHelpTopic(19); });
    QToolButton *neu = addToolButton(bar, QStringLiteral("BtnNeu"), QStringLiteral("Bestellung einfügen"), Command::New,
                                     [this] { BtnNeuClick(); });
    neu->setEnabled(m_editRight);
    addToolButton(bar, QStringLiteral("BtnUebernehmen"), QStringLiteral("Daten sichern"), Command::Save, [this] {
        // Moving the focus to the tree ends the input in the current field. The date field in
        // particular reports its value when it is left, so without this a date just typed would
        // miss the save.
        TV1->setFocus();
        speichern(false);
    });
    BtnLoeschen = addToolButton(bar, QStringLiteral("BtnLoeschen"), QStringLiteral("Bestellung löschen"), Command::Delete,
                                [this] { BtnLoeschenClick(); });
    // Opens or closes the current node and everything below it. The inner function refers to
    // itself and to `auf` by reference, so it must not outlive the call; the outer one holds only
    // `this` and can be copied into the handlers.
    const auto zweig = [this](bool auf) {
        std::function<void(QTreeWidgetItem *)> setzen = [&](QTreeWidgetItem *n) {
            n->setExpanded(auf);
            for (int i = 0; i < n->childCount(); ++i)
                setzen(n->child(i));
        };
        if (QTreeWidgetItem *n = TV1->currentItem())
            setzen(n);
    };
    addToolButton(bar, QStringLiteral("BtnEinblenden"), QStringLiteral("Zweig einblenden"), Command::FitContents,
                  [zweig] { zweig(true); });
    addToolButton(bar, QStringLiteral("BtnAusblenden"), QStringLiteral("Zweig ausblenden"), Command::OriginalWidth,
                  [zweig] { zweig(false); });
    addToolButton(bar, QStringLiteral("BtnSuchen"), QStringLiteral("Bestellung suchen"), Command::Search,
                  [this] { BtnSuchenClick(); });
    BtnDrucken = addToolButton(bar, QStringLiteral("BtnDrucken"), QStringLiteral("Bestellung drucken"), Command::Print,
                               [this] { BtnDruckenClick(); });
    // Stays off until `showOrder` has an order to print.
    BtnDrucken->setEnabled(false);

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    QAction *neueBestellung = datei->addAction(QStringLiteral("Neue Bestellung"), this, &TBstFDatDlg::BtnNeuClick);
    neueBestellung->setEnabled(m_editRight);
    QAction *sichern = datei->addAction(QStringLiteral("&Speichen"), this, [this] {
        TV1->setFocus();
        speichern(false);
    });
    MnuDrucken = datei->addAction(QStringLiteral("Bestellung drucken"), this, &TBstFDatDlg::BtnDruckenClick);
    MnuDrucken->setEnabled(false);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    MnuLoeschen = bearbeiten->addAction(QStringLiteral("Bestellung löschen"), this, &TBstFDatDlg::BtnLoeschenClick);
    for (QAction *writing : {neueBestellung, sichern, MnuLoeschen})
        ReadOnlyMode::writes(writing);
    bearbeiten->addAction(QStringLiteral("Bestellung suchen"), this, &TBstFDatDlg::BtnSuchenClick);
    // Inserted before the first entry and then before the second, so that the two menus stand
    // ahead of those the base window already has.
    menuBar()->insertMenu(menuBar()->actions().value(0), datei);
    menuBar()->insertMenu(menuBar()->actions().value(1), bearbeiten);

    m_treeMenu = new QMenu(this);
    PmBearbeiten = m_treeMenu->addAction(QStringLiteral("Bestellung berabeiten"), this, &TBstFDatDlg::BstEditClick);
    PmOffen = m_treeMenu->addAction(QStringLiteral("Status Offen setzen"), this, &TBstFDatDlg::BstOffenClick);
    PmBestellt = m_treeMenu->addAction(QStringLiteral("Status Bestellt setzen"), this, &TBstFDatDlg::BstGedrucktClick);
    PmErledigt = m_treeMenu->addAction(QStringLiteral("Status Erledigt setzen"), this, &TBstFDatDlg::BstErledigtClick);
    PmLoeschen = m_treeMenu->addAction(QStringLiteral("Bestellung löschen"), this, &TBstFDatDlg::BtnLoeschenClick);
    // The entries that make sense on an order only. `updateCommands` hides them together on the
    // other nodes.
    m_orderItems = {PmBearbeiten, PmOffen, PmBestellt, PmErledigt, PmLoeschen};
    for (QAction *writing : m_orderItems)
        ReadOnlyMode::writes(writing);
    m_treeMenu->addSeparator();
    m_treeMenu->addAction(QStringLiteral("Zweig einblenden"), this, [zweig] { zweig(true); });
    m_treeMenu->addAction(QStringLiteral("Zweig ausblenden"), this, [zweig] { zweig(false); });

    auto *gridMenu = new QMenu(this);
    PmArtikelliste = gridMenu->addAction(QStringLiteral("Artikelliste aufschlagen"), this, &TBstFDatDlg::Sg1DblClick);
    PmManNeu = gridMenu->addAction(QStringLiteral("Manueller Artikel einfügen"), this, &TBstFDatDlg::MnuManNeuClick);
    PmManEdit = gridMenu->addAction(QStringLiteral("Manueller Artikel bearbeiten"), this, &TBstFDatDlg::MnuManEditClick);
    PmManLoeschen =
        gridMenu->addAction(QStringLiteral("Manueller Artikel entfernen"), this, &TBstFDatDlg::MnuManLoeschenClick);
    for (QAction *writing : {PmManNeu, PmManEdit, PmManLoeschen})
        ReadOnlyMode::writes(writing);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sg1, &QWidget::customContextMenuRequested, this, [this, gridMenu](const QPoint &pos) {
        // A manual line is marked by the article id -1. Only such a line can be edited or removed
        // here, and only in an open order. The article list stays available for locked orders,
        // because `Sg1DblClick` decides by status what to open.
        const int row = Sg1->currentRow();
        const bool manuell = row >= 0 && Sg1->value(row, ColArtId).toInt() == -1 && Sg1->value(row, ColBatId).toInt() > 0;
        const bool offen = !m_locked && m_editRight;
        PmArtikelliste->setEnabled(m_editRight);
        PmManNeu->setEnabled(offen);
        PmManEdit->setEnabled(offen && manuell);
        PmManLoeschen->setEnabled(offen && manuell);
        gridMenu->exec(Sg1->viewport()->mapToGlobal(pos));
    });
    // Sets the entries anew at each opening, since the status may have changed after the node was
    // selected.
    connect(m_treeMenu, &QMenu::aboutToShow, this, [this] { updateCommands(); });
}

QWidget *TBstFDatDlg::createOrderPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("POrder"));
    EDatum = new QLineEdit;
    EBearbeiter = new QLineEdit;
    ENummer = new QLineEdit;
    ELiefertermin = new QLineEdit;
    CBKostenstelle = new QComboBox;
    CBKostenstelle->setEditable(true);
    EKnr = new QLineEdit;
    CBKommission = new QComboBox;
    CBMitPreis = new QComboBox;
    ELBestellnummer = new QLineEdit;
    EPartner = new QLineEdit;
    EPartner->setReadOnly(true);
    markRequired(EPartner, true);
    BtnPartner = new QPushButton(QStringLiteral("Vertriebspartner auswählen"));
    ReadOnlyMode::writes(BtnPartner);
    MInfo = new QPlainTextEdit;
    MInfo->setFixedHeight(80);
    EDatum->setObjectName(QStringLiteral("EDatum"));
    EBearbeiter->setObjectName(QStringLiteral("EBearbeiter"));
    ENummer->setObjectName(QStringLiteral("ENummer"));
    ELiefertermin->setObjectName(QStringLiteral("ELiefertermin"));
    CBKostenstelle->setObjectName(QStringLiteral("CBKostenstelle"));
    EKnr->setObjectName(QStringLiteral("EKnr"));
    CBKommission->setObjectName(QStringLiteral("CBKommission"));
    CBMitPreis->setObjectName(QStringLiteral("CBMitPreis"));
    ELBestellnummer->setObjectName(QStringLiteral("ELBestellnummer"));
    EPartner->setObjectName(QStringLiteral("EPartner"));
    MInfo->setObjectName(QStringLiteral("MInfo"));
    // The id is kept as item data: `showOrder` finds the entry by it, and a choice by the user
    // stores it in the order.
    for (const DbRow &r : DM1->IBQNNJ())
        CBMitPreis->addItem(r.value("NNJ_TEXT").toString(), r.value("NNJ_ID"));

    DateInput::attach(EDatum, false, [this](std::optional<QDateTime> datum) {
        // Leaving the field unchanged changes nothing.
        if ((datum ? datum->date() : QDate()) != DBArt->IBQBst.value("Bst_Datum").toDate())
            fieldEdited("Bst_Datum", datum ? QVariant(QDateTime(datum->date(), QTime(0, 0))) : QVariant());
    });
    // `textEdited` comes from typing only, not from `setText`, so filling these fields in
    // `showOrder` does not mark the order as changed.
    connect(EBearbeiter, &QLineEdit::textEdited, this, [this](const QString &t) { fieldEdited("Bst_Bearbeiter", t); });
    connect(ENummer, &QLineEdit::textEdited, this, [this](const QString &t) { fieldEdited("Bst_Nummer", t); });
    connect(ELiefertermin, &QLineEdit::textEdited, this, [this](const QString &t) { fieldEdited("Bst_Liefertermin", t); });
    connect(EKnr, &QLineEdit::textEdited, this, [this](const QString &t) { fieldEdited("Bst_Knr", t); });
    connect(ELBestellnummer, &QLineEdit::textEdited, this,
            [this](const QString &t) { fieldEdited("Bst_LBestellnummer", t); });
    // This signal also comes when the program changes the text, so `showOrder` and
    // `loadCostCentres` block it. A centre picked from the list is stored with the whole text of
    // its entry, number and name.
    connect(CBKostenstelle, &QComboBox::currentTextChanged, this, [this](const QString &t) { fieldEdited("Bst_KstNummer", t); });
    // `activated` comes from a choice by the user only, so `setCurrentIndex` in `showOrder` needs
    // no blocker here.
    connect(CBKommission, &QComboBox::activated, this,
            [this](int i) { fieldEdited("Bst_BkoId", CBKommission->itemData(i)); });
    connect(CBMitPreis, &QComboBox::activated, this, [this](int i) { fieldEdited("Bst_MitPreis", CBMitPreis->itemData(i)); });
    connect(MInfo, &QPlainTextEdit::textChanged, this, [this] {
        // `textChanged` also comes from `setPlainText`. Without this test, showing an order would
        // mark its text as changed and bring up the question about the default greeting.
        if (m_showing)
            return;
        m_infoChanged = true;
        fieldEdited("Bst_Info", MInfo->toPlainText());
    });
    connect(BtnPartner, &QPushButton::clicked, this, &TBstFDatDlg::BtnPartnerClick);
    CBKommission->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *entfernen = new QAction(QStringLiteral("Kommisionsnummer entfernen"), CBKommission);
    ReadOnlyMode::writes(entfernen);
    connect(entfernen, &QAction::triggered, this, [this] {
        // Clearing the box in the program does not send `activated`, so the null value has to be
        // stored explicitly.
        fieldEdited("Bst_BkoId", QVariant());
        CBKommission->setCurrentIndex(-1);
    });
    CBKommission->addAction(entfernen);
    // Offered where the order has a commission number to remove.
    connect(CBKommission, &QComboBox::currentIndexChanged, entfernen, [this, entfernen] {
        entfernen->setEnabled(CBKommission->currentIndex() >= 0);
    });
    entfernen->setEnabled(CBKommission->currentIndex() >= 0);
    EPartner->setContextMenuPolicy(Qt::ActionsContextMenu);
    PmPartnerEntfernen = new QAction(QStringLiteral("Verkaufspartnerdaten entfernen "), EPartner);
    connect(PmPartnerEntfernen, &QAction::triggered, this, &TBstFDatDlg::MnuPartnerEntfernenClick);
    EPartner->addAction(PmPartnerEntfernen);

    auto *def = new QPushButton(QStringLiteral("Definitionen bearbeiten"));
    def->setObjectName(QStringLiteral("BtnDef"));
    def->setEnabled(m_editRight);
    connect(def, &QPushButton::clicked, this, &TBstFDatDlg::BtnDefClick);

    for (QLineEdit *e : {EDatum, EBearbeiter, ENummer, ELiefertermin})
        e->setMinimumWidth(130);
    // A long cost centre or commission name shows in the box's list: the box itself takes the
    // room the page leaves beside the tree, which keeps its share of the window.
    for (QComboBox *box : {CBKostenstelle, CBKommission, CBMitPreis}) {
        // With this policy the box asks for room for 8 characters, however long its entries are.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
    }
    auto *block1 = new QFormLayout;
    block1->addRow(QStringLiteral("Bestelldatum:"), EDatum);
    block1->addRow(QStringLiteral("Besteller:"), EBearbeiter);
    block1->addRow(QStringLiteral("Referenznummer:"), ENummer);
    block1->addRow(QStringLiteral("Liefertermin:"), ELiefertermin);
    auto *block1b = new QFormLayout;
    block1b->addRow(QStringLiteral("Kostenstelle:"), CBKostenstelle);
    block1b->addRow(QStringLiteral("Kundennummer:"), EKnr);
    auto *kommission = new QHBoxLayout;
    kommission->addWidget(CBKommission, 1);
    kommission->addWidget(def);
    block1b->addRow(QStringLiteral("Kommisionsnummer:"), kommission);
    block1b->addRow(QStringLiteral("Bestellung mit Preis:"), CBMitPreis);
    LLBestellnummer = new QLabel(QStringLiteral("Bestellnummer:"));
    block1b->addRow(LLBestellnummer, ELBestellnummer);
    auto *partner = new QHBoxLayout;
    partner->addWidget(EPartner, 1);
    partner->addWidget(BtnPartner);
    auto *block2 = new QFormLayout;
    block2->addRow(QStringLiteral("Verkaufspartner:"), partner);
    LInfo = new QLabel(QStringLiteral("Freier Text:"));
    block2->addRow(LInfo, MInfo);

    auto *oben = new QHBoxLayout;
    oben->addLayout(block1, 1);
    oben->addLayout(block1b, 1);
    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(oben);
    auto *linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setStyleSheet(QStringLiteral("color: #BEA48D;"));
    layout->addWidget(linie);
    layout->addLayout(block2);
    return panel;
}

QWidget *TBstFDatDlg::createLinesPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("PLines"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Trenner);
    panel->setPalette(pal);
    auto *layout = new QVBoxLayout(panel);
    // The margins let the panel's own colour show as a frame around the grid.
    layout->setContentsMargins(6, 6, 6, 20);
    layout->addWidget(Sg1);
    return panel;
}

void TBstFDatDlg::firstActivation() {}

void TBstFDatDlg::activated()
{
    setWindowTitle(QStringLiteral("Artikelbestellungen (Zusatzoption)") + (m_editRight ? QString() : QStringLiteral(" (RO)")));
    loadCostCentres();
    // Emptying the box loses its choice; `showOrder` at the end of this method selects the entry
    // of the current order again.
    CBKommission->clear();
    for (const DbRow &r : m_db.rows("select Bko_Id, Bko_Bezeichnung from BkoDaten order by Bko_Bezeichnung, Bko_Id"))
        CBKommission->addItem(r.at(1).toString(), r.at(0).toInt());
    // Orders were changed outside this window: only the branch of the open orders is built again,
    // not the whole tree.
    if (BstGeaendert) {
        QTreeWidgetItem *alt = TV1->currentItem();
        // Key and kind are noted as numbers because the node itself may be deleted below.
        const int key = alt ? alt->data(0, KeyRole).toInt() : -1;
        const int kind = alt ? alt->data(0, KindRole).toInt() : -1;
        QTreeWidgetItem *offen = statusKnoten(BstRegeln::Offen);
        // An open order that is current is left for the root node before its node is deleted. This
        // runs `select`, which settles its unsaved changes while the node still exists.
        if (alt && alt->parent() && alt->parent()->parent() == offen)
            TV1->setCurrentItem(TV1->topLevelItem(0));
        // The children are taken out of the branch first and then deleted, supplier nodes together
        // with their orders.
        qDeleteAll(offen->takeChildren());
        LadeOffeneBestellungen();
        // Kind and key are compared together, since the ids of orders and suppliers come from
        // different tables and can be equal.
        for (QTreeWidgetItemIterator it(TV1); *it; ++it)
            if ((*it)->data(0, KeyRole).toInt() == key && (*it)->data(0, KindRole).toInt() == kind) {
                selectNode(*it);
                break;
            }
        BstGeaendert = false;
    } else if (m_loading) {
        // Cleared before the tree file is read, because restoring the node runs `showOrder`, which
        // keeps the order hidden while loading.
        m_loading = false;
        // No usable file: the tree keeps its share of the window as it stands in `TreeFaktor`.
        if (!readTreeFile())
            keepTreeFaktor(m_splitter, width());
    }
    m_loading = false;
    showOrder();
}

void TBstFDatDlg::loadCostCentres()
{
    // Emptying and refilling the list changes the text of the box. Blocked, this does not reach
    // `fieldEdited`, and the text is put back at the end.
    const QSignalBlocker block(CBKostenstelle);
    const QString text = CBKostenstelle->currentText();
    CBKostenstelle->clear();
    // Number and name two spaces apart; a centre missing either shows as an empty entry.
    for (const DbRow &r : m_db.rows("select Kst_Nummer, Kst_Name from KstDaten order by Kst_Nummer"))
        CBKostenstelle->addItem(r.at(0).isNull() || r.at(1).isNull()
                                    ? QString()
                                    : r.at(0).toString() + QStringLiteral("  ") + r.at(1).toString());
    CBKostenstelle->setEditText(text);
}

bool TBstFDatDlg::readTreeFile()
{
    const std::optional<QStringList> lines = ProfileFile(TreeFile).read();
    // Three lines are needed: key and kind of the last node, then the tree's share of the width.
    // Anything less counts as no file.
    if (!lines || lines->size() < 3)
        return false;
    bool okKey = false, okKind = false, okFaktor = false;
    const int key = lines->at(0).trimmed().toInt(&okKey);
    const int kind = lines->at(1).trimmed().toInt(&okKind);
    if (!okKey || !okKind)
        return false;
    // The last order may be gone by now. Then nothing is selected, and the width is still
    // restored.
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if ((*it)->data(0, KeyRole).toInt() == key && (*it)->data(0, KindRole).toInt() == kind) {
            selectNode(*it);
            break;
        }
    const double faktor = FmtSettings.toDouble(lines->at(2).trimmed(), &okFaktor);
    // The share must lie between 0 and 1, both excluded: 0.3 gives the tree 30 percent of the
    // width. A bad share returns false, but the node selected above stays selected.
    if (!okFaktor || faktor <= 0 || faktor >= 1)
        return false;
    TreeFaktor = faktor;
    keepTreeFaktor(m_splitter, width());
    return true;
}

void TBstFDatDlg::writeTreeFile()
{
    QTreeWidgetItem *n = TV1->currentItem();
    // The counterpart of `readTreeFile`: the same three lines, with the share written through the
    // same `FmtSettings` that reads it.
    ProfileFile(TreeFile).write({QString::number(n ? n->data(0, KeyRole).toInt() : 0),
                                 QString::number(n ? n->data(0, KindRole).toInt() : 0),
                                 FmtSettings.toString(TreeFaktor, 'g', 15)});
}

// The four number columns keep their width; name and order number share the rest.
void TBstFDatDlg::spaltenAnpassen()
{
    const int breite = Sg1->viewport()->width();
    for (int c = ColBestellt; c <= ColStkEinheit; ++c)
        Sg1->setColumnWidth(c, 55);
    // The 220 are the four columns of 55. At a width of 620 the rest is 400: the name gets 200 and
    // the order number 199, which leaves one pixel over. In a very narrow window both stay at 50.
    const int rest = qMax(100, breite - 220);
    Sg1->setColumnWidth(ColBezeichnung, rest / 2);
    Sg1->setColumnWidth(ColBstNummer, qMax(50, rest - rest / 2 - 1));
}

// ---- tree ------------------------------------------------------------------------------

void TBstFDatDlg::LadeBaum()
{
    // Clearing and filling the tree would change the current node and so run `select`, which saves
    // and loads orders.
    const QSignalBlocker block(TV1);
    TV1->clear();
    auto *root = new QTreeWidgetItem(TV1, {QStringLiteral("Bestellungen")});
    root->setData(0, KeyRole, 0);
    root->setData(0, KindRole, KindRoot);
    root->setIcon(0, nodeIcon(KindRoot));
    // The nodes are created in rising order of status, because `statusKnoten` takes the status as
    // the index of the child. A status inserted in between must keep this rule.
    for (int s = BstRegeln::Offen; s <= BstRegeln::Erledigt; ++s) {
        auto *node = new QTreeWidgetItem(root, {BstRegeln::statusText(s)});
        node->setData(0, KeyRole, s + 1);
        node->setData(0, KindRole, s + 1);
        node->setIcon(0, nodeIcon(s + 1));
    }
    root->setExpanded(true);
    // The rows are appended as they come, so this sorting is the sorting of the tree: suppliers by
    // name, their orders by falling number. The inner join leaves out an order whose supplier does
    // not exist.
    for (const DbRow &r : m_db.rows("select Kon_Firma, Kon_Id, Bst_Status, Bst_Datum, Bst_Id, Bst_Nummer, Lfb_Status "
                                    "from BstDaten join KonDaten on Bst_KonId = Kon_Id "
                                    "left outer join LfbDaten on Kon_Id = Lfb_KonId "
                                    "order by Kon_Firma, Bst_Nummer desc")) {
        QTreeWidgetItem *status = statusKnoten(r.at(2).toInt());
        if (status)
            addOrderRow(status, r.at(1).toInt(), r.at(0).toString(), r.at(6), r.at(4).toInt(),
                        BstRegeln::knotenText(r.at(5).toString(), r.at(3)));
    }
}

void TBstFDatDlg::LadeOffeneBestellungen()
{
    // The branch must have been emptied before, since the orders are added without a look at those
    // already there.
    const QSignalBlocker block(TV1);
    QTreeWidgetItem *offen = statusKnoten(BstRegeln::Offen);
    for (const DbRow &r : m_db.rows("select Kon_Firma, Kon_Id, Bst_Status, Bst_Datum, Bst_Id, Bst_Nummer, Lfb_Status "
                                    "from BstDaten join KonDaten on Bst_KonId = Kon_Id "
                                    "left outer join LfbDaten on Kon_Id = Lfb_KonId where Bst_Status = ? "
                                    "order by Kon_Firma, Bst_Nummer desc",
                                    {BstRegeln::Offen}))
        addOrderRow(offen, r.at(1).toInt(), r.at(0).toString(), r.at(6), r.at(4).toInt(),
                    BstRegeln::knotenText(r.at(5).toString(), r.at(3)));
}

void TBstFDatDlg::addOrderRow(QTreeWidgetItem *statusNode, int konId, const QString &firma, const QVariant &lfbStatus,
                              int bstId, const QString &text)
{
    // The supplier is looked up below this status only: one with open and with finished orders has
    // a node in both branches. Its node is made with its first order and takes its picture from
    // `lfbStatus`.
    QTreeWidgetItem *lieferant = nullptr;
    for (int i = 0; i < statusNode->childCount() && !lieferant; ++i)
        if (statusNode->child(i)->data(0, KeyRole).toInt() == konId)
            lieferant = statusNode->child(i);
    if (!lieferant) {
        lieferant = new QTreeWidgetItem(statusNode, {firma});
        lieferant->setData(0, KeyRole, konId);
        const int bild = BstRegeln::lieferantenBild(lfbStatus);
        lieferant->setData(0, KindRole, bild);
        lieferant->setIcon(0, nodeIcon(bild));
    }
    auto *node = new QTreeWidgetItem(lieferant, {text});
    node->setData(0, KeyRole, bstId);
    node->setData(0, KindRole, KindOrder);
    node->setIcon(0, nodeIcon(KindOrder));
}

QTreeWidgetItem *TBstFDatDlg::BestellungEinfuegen(int bstId)
{
    // The status is read from the database, so a change must have been saved before this call for
    // the node to reach its new branch. Null is returned when the order or its supplier is not
    // found.
    const auto r = m_db.row("select Kon_Firma, Kon_Id, Bst_Status, Bst_Datum, Bst_Nummer, Lfb_Status "
                            "from BstDaten join KonDaten on Bst_KonId = Kon_Id "
                            "left outer join LfbDaten on Lfb_KonId = Kon_Id where Bst_Id = ?",
                            {bstId});
    QTreeWidgetItem *status = r ? statusKnoten(r->at(2).toInt()) : nullptr;
    if (!status)
        return nullptr;
    // The tree changes without a selection; the caller selects the returned node.
    const QSignalBlocker block(TV1);
    addOrderRow(status, r->at(1).toInt(), r->at(0).toString(), r->at(5), bstId,
                BstRegeln::knotenText(r->at(4).toString(), r->at(3)));
    return bestellKnoten(bstId);
}

void TBstFDatDlg::BestellungEntfernen(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Deleting the current node makes another one current, which would run `select` in the middle
    // of a change. The caller therefore has to select a node afterwards, and must not use the
    // deleted one again.
    const QSignalBlocker block(TV1);
    QTreeWidgetItem *lieferant = node->parent();
    delete node;
    // A supplier without orders under this status does not stay in the tree.
    if (lieferant && lieferant->childCount() == 0)
        delete lieferant;
}

QTreeWidgetItem *TBstFDatDlg::bestellKnoten(int bstId) const
{
    // The kind is tested as well, because a supplier node can carry the same number as key.
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if ((*it)->data(0, KindRole).toInt() == KindOrder && (*it)->data(0, KeyRole).toInt() == bstId)
            return *it;
    return nullptr;
}

QTreeWidgetItem *TBstFDatDlg::statusKnoten(int status) const
{
    QTreeWidgetItem *root = TV1->topLevelItem(0);
    // A status outside the known range gives null instead of a wrong branch.
    return root && status >= 0 && status < root->childCount() ? root->child(status) : nullptr;
}

QTreeWidgetItem *TBstFDatDlg::currentOrderNode() const
{
    QTreeWidgetItem *n = TV1->currentItem();
    return n && n->data(0, KindRole).toInt() == KindOrder ? n : nullptr;
}

QString TBstFDatDlg::supplierText(QTreeWidgetItem *orderNode) const
{
    return orderNode && orderNode->parent() ? orderNode->parent()->text(0) : QString();
}

void TBstFDatDlg::selectNode(QTreeWidgetItem *node)
{
    // Setting the node that is already current sends no signal, so `select` is called directly to
    // load the order again.
    if (TV1->currentItem() == node)
        select(node);
    else
        TV1->setCurrentItem(node);
    if (node)
        TV1->scrollToItem(node);
}

void TBstFDatDlg::select(QTreeWidgetItem *node)
{
    // Must run first, while the dataset still stands on the order being left. If that save fails,
    // its changes stay pending and the refresh below is skipped.
    speichern(true);
    const bool order = node && node->data(0, KindRole).toInt() == KindOrder;
    m_bstId = order ? node->data(0, KeyRole).toInt() : 0;
    // Another workstation may have changed the order since it was loaded: it is read anew.
    if (order && !DBArt->IBQBst.hasPendingChanges())
        DBArt->IBQBst.refresh();
    // The order may have been deleted elsewhere while its node is still in the tree. With 0 as id
    // the page shows no order, and the commands stay off.
    if (order && !DBArt->locateOrder(m_bstId))
        m_bstId = 0;
    showOrder();
}

void TBstFDatDlg::showOrder()
{
    QTreeWidgetItem *node = currentOrderNode();
    // Both are needed: the node may be an order that was not found, and then `m_bstId` is 0.
    const bool order = node && m_bstId > 0;
    BtnDrucken->setEnabled(order && m_editRight);
    MnuDrucken->setEnabled(order && m_editRight);
    TitelRechts->setText(order ? QStringLiteral("Bestellung ") + supplierText(node) : QString());
    if (order) {
        // From here to the end of the filling, `fieldEdited` ignores what the fields report.
        m_showing = true;
        CachedDataset &bst = DBArt->IBQBst;
        // Every status other than open locks the order, a finished one as well as one already
        // sent.
        m_locked = bst.value("Bst_Status").toInt() != BstRegeln::Offen;
        EDatum->setText(dateText(bst.value("Bst_Datum")));
        EBearbeiter->setText(bst.value("Bst_Bearbeiter").toString());
        ENummer->setText(bst.value("Bst_Nummer").toString());
        ELiefertermin->setText(bst.value("Bst_Liefertermin").toString());
        {
            const QSignalBlocker block(CBKostenstelle);
            CBKostenstelle->setEditText(bst.value("Bst_KstNummer").toString());
        }
        EKnr->setText(bst.value("Bst_Knr").toString());
        // No commission and one that is not in the list both give -1, an empty box. The id is
        // compared as int, the type it was added with.
        CBKommission->setCurrentIndex(bst.value("Bst_BkoId").isNull() ? -1 : CBKommission->findData(bst.value("Bst_BkoId").toInt()));
        CBMitPreis->setCurrentIndex(CBMitPreis->findData(bst.value("Bst_MitPreis").toInt()));
        ELBestellnummer->setText(bst.value("Bst_LBestellnummer").toString());
        MInfo->setPlainText(bst.value("Bst_Info").toString());
        if (m_locked) {
            // A locked order shows the partner from its own record. An open one looks the partner
            // up by `Bst_KopId`, so it follows changes to the contact.
            EPartner->setText(OrderStatus(bst).PartnerText());
            BtnPartner->setEnabled(false);
        } else {
            BtnPartner->setEnabled(m_editRight);
            const int kopId = bst.value("Bst_KopId").toInt();
            EPartner->setText(kopId > 0 && DBKon ? DBKon->MitarbeiterText(kopId).text : QString());
        }
        EPartner->setCursorPosition(0);
        // A missing edit right blocks the fields just as a locked status does.
        setFieldsLocked(m_locked || !m_editRight);
        m_showing = false;
        m_infoChanged = false;
        // Also clears `m_linesChanged`, so unit changes must be saved or given up before an order
        // is shown.
        LadeArtikel(m_bstId);
    }
    // While the window is loading, the order stays hidden, and the label in its place is empty
    // instead of asking for a choice.
    const bool zeigen = order && !m_loading;
    POrder->setVisible(zeigen);
    PLines->setVisible(zeigen);
    LAuswahl->setVisible(!zeigen);
    LAuswahl->setText(order ? QString() : QStringLiteral("Wählen Sie eine Bestellung aus"));
    updateCommands();
}

void TBstFDatDlg::setFieldsLocked(bool locked)
{
    // Two conditions meet here: `locked` blocks the input, but the colour follows `m_locked`, the
    // status of the order. An open order seen without the edit right is read-only and yet keeps
    // the normal background.
    for (QLineEdit *e : {EDatum, EBearbeiter, ENummer, ELiefertermin, EKnr, ELBestellnummer}) {
        e->setReadOnly(locked);
        markRequired(e, m_locked);
    }
    for (QComboBox *c : {CBKostenstelle, CBKommission, CBMitPreis}) {
        c->setEnabled(!locked);
        markRequired(c, m_locked);
    }
    MInfo->setReadOnly(locked);
    markRequired(MInfo, m_locked);
}

void TBstFDatDlg::updateCommands()
{
    QTreeWidgetItem *node = currentOrderNode();
    const bool order = node && m_bstId > 0;
    // Without an order the status is -1, but each test below also asks for an order, so nothing is
    // enabled by it.
    const int status = order ? DBArt->IBQBst.value("Bst_Status").toInt() : -1;
    BtnLoeschen->setEnabled(order && m_editRight);
    MnuLoeschen->setEnabled(order && m_editRight);
    for (QAction *a : std::as_const(m_orderItems))
        a->setVisible(order);
    PmLoeschen->setEnabled(order && m_editRight);
    // Editing and finishing are offered until the order is finished, going back to open only from
    // ordered, and ordered only from open. An ordered one can therefore be edited, reopened or
    // finished.
    PmBearbeiten->setEnabled(order && status != BstRegeln::Erledigt && m_editRight);
    PmOffen->setEnabled(order && status == BstRegeln::Bestellt && m_editRight);
    PmBestellt->setEnabled(order && status == BstRegeln::Offen && m_editRight);
    PmErledigt->setEnabled(order && status != BstRegeln::Erledigt && m_editRight);
    PmPartnerEntfernen->setEnabled(order && !m_locked && m_editRight);
}

void TBstFDatDlg::fieldEdited(const char *column, const QVariant &value)
{
    // The one gate for edits of the fields: nothing is taken while the page is being filled,
    // without an order, for a locked one or without the edit right. What passes goes into the
    // dataset only and reaches the database with `speichern`.
    if (m_showing || m_bstId <= 0 || m_locked || !m_editRight)
        return;
    DBArt->IBQBst.setValue(QString::fromLatin1(column), value);
}

// ---- lines -----------------------------------------------------------------------------

void TBstFDatDlg::LadeArtikel(int bstId)
{
    QList<GridRow> rows;
    // The printed order sorts its lines in the same way, so screen and paper agree. The unit is
    // read twice into the row: once to be edited and once as the hidden copy to compare with.
    for (const DbRow &r : m_db.rows("select Bat_Anzahl, Bat_Geliefert, Bat_ArtEinheit, Bat_StkEinheit, Bat_ArtBezeichnung, "
                                    "Bat_ArtBstNummer, Bat_Id, Bat_ArtId from BatDaten where Bat_BstId = ? "
                                    "order by Bat_ArtBezeichnung, Bat_Id",
                                    {bstId}))
        rows << GridRow{bestellZahl(r.at(0)), bestellZahl(r.at(1)), r.at(2).toString(), bestellZahl(r.at(3)),
                        BstRegeln::bezeichnungText(r.at(4).toString()),
                        r.at(5).toString(), r.at(6).toInt(), r.at(2).toString(), r.at(7).toInt()};
    Sg1->setRows(rows);
    // The rows are fresh from the database; unit changes not yet saved are gone at this point.
    m_linesChanged = false;
}

void TBstFDatDlg::EinheitenSpeichern()
{
    // The changes are collected before the transaction begins. The function given to `retrying`
    // then only writes fixed values and gives the same result if it runs more than once.
    QList<std::pair<int, QString>> geaendert;
    for (int row = 0; row < Sg1->rowCount(); ++row)
        if (Sg1->value(row, ColBatId).toInt() > 0 && Sg1->text(row, ColEinheit) != Sg1->text(row, ColEinheitGeladen))
            geaendert.append({Sg1->value(row, ColBatId).toInt(), Sg1->text(row, ColEinheit)});
    try {
        m_db.retrying([&](Tx &tx) {
            for (const auto &[batId, einheit] : geaendert)
                tx.exec("update BatDaten set Bat_ArtEinheit = ? where Bat_Id = ?", {einheit, batId});
        });
    } catch (const DbError &e) {
        // `m_linesChanged` stays set, so `speichern` returns false and the units are tried again
        // with the next save.
        showMessage(Message{MessAlgText(3) + u'\r' + e.message(), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard,
                            this});
        return;
    }
    // The loaded copies now follow the saved units; otherwise the next save would write the same
    // rows again.
    for (int row = 0; row < Sg1->rowCount(); ++row)
        Sg1->setValue(row, ColEinheitGeladen, Sg1->text(row, ColEinheit));
    m_linesChanged = false;
}

// ---- saving ----------------------------------------------------------------------------

bool TBstFDatDlg::hasUnsavedChanges() const
{
    // The fields are tracked by the dataset and the units by the flag, so either one alone means
    // unsaved work.
    return DBArt->IBQBst.hasPendingChanges() || m_linesChanged;
}

bool TBstFDatDlg::saveChanges()
{
    return speichern(false);
}

void TBstFDatDlg::discardChanges()
{
    DBArt->IBQBst.cancel();
    m_linesChanged = false;
}

bool TBstFDatDlg::speichern(bool fragen)
{
    CachedDataset &bst = DBArt->IBQBst;
    // With nothing to save there is no question and no new time stamp, so callers can run this
    // before every action.
    if (!bst.hasPendingChanges() && !m_linesChanged)
        return true;
    // With `fragen` the user is asked, unless saving is automatic. A "No" gives up the changes and
    // still returns true, since nothing is left unsaved and the caller can go on.
    if (!AutoSichern && fragen &&
        TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this) != MsgButton::Yes) {
        discardChanges();
        m_infoChanged = false;
        return true;
    }
    // Asked only when the text was typed in by the user and really differs in the dataset. The
    // text is saved with the order whatever the answer is; "Yes" also makes it the default.
    if (m_infoChanged && bst.isModified("Bst_Info") &&
        TDM1::MessageDlgPro(MessArtText(62), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this) == MsgButton::Yes) {
        // The greeting is this user's default from now on; a file that cannot be written is
        // reported, and the order is saved all the same.
        const ProfileFile datei(GreetingFile);
        if (!datei.write(MInfo->toPlainText().split(u'\n')))
            showMessage(Message{QStringLiteral("Der Grusstext konnte nicht als Voreinstellung in die Datei \"%1\" "
                                               "geschrieben werden.")
                                    .arg(datei.path()),
                                MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
    }
    // Cleared before the record is written, so a save that fails and is repeated does not ask
    // about the greeting again.
    m_infoChanged = false;
    // If the record cannot be written, the units are not tried either, and both stay pending.
    if (bst.hasPendingChanges() && !bst.post())
        return false;
    if (m_linesChanged)
        EinheitenSpeichern();
    MenTab[Modul].DlgCDat = QDateTime::currentDateTime();
    // `EinheitenSpeichern` clears the flag only on success, so this reports whether the lines were
    // written.
    return !m_linesChanged;
}

void TBstFDatDlg::FormCloseQuery(bool &canClose)
{
    canClose = true;
    // Ends the input in the current field, so that its value counts as a change below.
    TV1->setFocus();
    if (!isReadOnly() && hasUnsavedChanges()) {
        // The question is put here and not through `speichern`: it comes even when saving is
        // automatic, and the default greeting is not asked about while closing.
        if (TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this) ==
            MsgButton::Yes) {
            if (DBArt->IBQBst.hasPendingChanges())
                DBArt->IBQBst.post();
            if (m_linesChanged)
                EinheitenSpeichern();
        } else {
            discardChanges();
        }
    }
    // Written on every close, also when nothing was changed or the changes were given up.
    writeTreeFile();
}

void TBstFDatDlg::closeEvent(QCloseEvent *event)
{
    ModuleWindow::closeEvent(event);
    // The dataset belongs to `DBArt` and outlives this window, so an edit that could not be saved
    // must not stay pending in it. `DBArt` is tested because it may already be gone when the
    // program ends.
    if (DBArt && DBArt->IBQBst.hasPendingChanges())
        DBArt->IBQBst.cancel();
}

void TBstFDatDlg::applyReadOnly()
{
    ModuleWindow::applyReadOnly();
    // Set again after the base class has gone over the fields: the partner is chosen in its dialog
    // and is not typed, whatever the mode.
    EPartner->setReadOnly(true);
}

// ---- commands --------------------------------------------------------------------------

void TBstFDatDlg::moveToStatus(QTreeWidgetItem *node, const std::function<bool()> &change)
{
    // The id is read before the node is deleted. Callers must not use their pointer to the node
    // after this method.
    const int bstId = node->data(0, KeyRole).toInt();
    BestellungEntfernen(node);
    // The result needs no look: the node is inserted by the status the database holds, so after a
    // failed change it returns to its old branch.
    change();
    QTreeWidgetItem *neu = BestellungEinfuegen(bstId);
    if (neu)
        selectNode(neu);
    else
        select(TV1->currentItem());
}

void TBstFDatDlg::BtnNeuClick()
{
    TV1->setFocus();
    // Settles the changes of the shown order before the dialog opens, since the new article may
    // lead to another order.
    speichern(true);
    TArtAusDlg dlg(this);
    dlg.ArtId = 0;
    if (dlg.exec() != QDialog::Accepted || dlg.ArtId <= 0)
        return;
    const auto art = m_db.row("select Art_KonId, Art_Bezeichnung from ArtDaten where Art_Id = ?", {dlg.ArtId});
    // The article may have been deleted between the choice and this query.
    if (!art)
        return;
    // An order is always made out to a supplier, so an article without one cannot be ordered; the
    // message names it.
    if (art->at(0).isNull() || art->at(0).toInt() <= 0) {
        TDM1::MessageDlgPro(MessArtText(59, art->at(1).toString()), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    OrderResult result;
    try {
        // Orders one piece of the article. `result.neu` tells whether a new order was made for
        // this or the article went to one that exists.
        result = DBArt->ArtBestellen(art->at(0).toInt(), dlg.ArtId, 1);
    } catch (const DbError &e) {
        showMessage(Message{MessAlgText(3) + u'\r' + e.message(), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard,
                            this});
        return;
    }
    // An order that exists already has its node. Only a new one is inserted, and its node then
    // appears in the branch of its status.
    QTreeWidgetItem *node = bestellKnoten(result.bstId);
    if (!node && result.neu)
        node = BestellungEinfuegen(result.bstId);
    if (!node)
        return;
    // The shown order only needs its lines read again; any other one is selected and loaded whole.
    if (node == TV1->currentItem())
        LadeArtikel(result.bstId);
    else
        selectNode(node);
}

void TBstFDatDlg::BstEditClick()
{
    QTreeWidgetItem *node = currentOrderNode();
    if (!node || !DBArt->locateOrder(m_bstId))
        return;
    const int status = DBArt->IBQBst.value("Bst_Status").toInt();
    // The dialog takes the width of the work area, but at least 600 and at most 1250: an area 1600
    // wide gives 1250, one of 900 gives 900, one of 500 gives 600.
    const int breite = MdiRechts - MdiLinks > 1250 ? 1250 : qMax(600, MdiRechts - MdiLinks);
    const int hoehe = qMax(300, MdiUnten - MdiOben - 100);
    // An open order is edited by its quantities; any other goes to the dialog for its deliveries,
    // which may change the status.
    if (status == BstRegeln::Offen) {
        TBstAusDlg dlg(this);
        dlg.KonId = DBArt->IBQBst.value("Bst_KonId").toInt();
        dlg.BstNr = m_bstId;
        dlg.Titel = node->text(0);
        dlg.resize(breite, hoehe);
        centreInWorkArea(&dlg, 2);
        // The dataset is put back on the order, because the dialog may have moved or changed the
        // data behind it.
        if (dlg.exec() == QDialog::Accepted && DBArt->locateOrder(m_bstId))
            LadeArtikel(m_bstId);
        return;
    }
    TBstTeilDlg dlg(this);
    dlg.BstNr = m_bstId;
    dlg.BstNummer = ENummer->text();
    dlg.Titel = node->text(0);
    dlg.resize(breite, hoehe);
    centreInWorkArea(&dlg, 2);
    if (dlg.exec() != QDialog::Accepted)
        return;
    DBArt->locateOrder(m_bstId);
    // The dialog has changed the status itself, so nothing is left to do between removing the node
    // and inserting it again.
    if (dlg.Status != status)
        moveToStatus(node, [] { return true; });
    else
        LadeArtikel(m_bstId);
}

void TBstFDatDlg::BstOffenClick()
{
    QTreeWidgetItem *node = currentOrderNode();
    if (!node || !DBArt->locateOrder(m_bstId))
        return;
    // `OrderStatus` works on the dataset's current record, which is why `locateOrder` must have
    // succeeded before.
    moveToStatus(node, [] { return OrderStatus(DBArt->IBQBst).offenSetzen(); });
}

void TBstFDatDlg::BstGedrucktClick()
{
    QTreeWidgetItem *node = currentOrderNode();
    if (!node || !DBArt->locateOrder(m_bstId))
        return;
    moveToStatus(node, [] { return OrderStatus(DBArt->IBQBst).bestelltSetzen(); });
}

void TBstFDatDlg::BstErledigtClick()
{
    QTreeWidgetItem *node = currentOrderNode();
    if (!node || !DBArt->locateOrder(m_bstId))
        return;
    // Fields and units are written first, because the completion works on the database and not on
    // what the window still holds.
    speichern(true);
    // Kept for the comparison at the end: the completion returns the status after its work, and
    // only a real change moves the node.
    const int status = DBArt->IBQBst.value("Bst_Status").toInt();
    const QString nummer = ENummer->text();
    OrderCompletion completion(m_db, m_bstId, nummer);
    DeliveryReceipt receipt(m_db, m_bstId, nummer);
    int neu = status;
    try {
        // Called back for a rest that is still open: the dialog offers the article's storage
        // places and returns how the amount is spread over them. Cancelling returns no list at
        // all, which differs from an empty one.
        neu = completion.erledigen([&](const OffenerRest &rest) -> std::optional<QList<SpreadPart>> {
            TLagZuwDlg dlg(receipt.locations(rest.artId), this);
            dlg.Anzahl = rest.offen;
            dlg.ArtId = rest.artId;
            dlg.BstNummer = nummer;
            if (dlg.exec() != QDialog::Accepted)
                return std::nullopt;
            return dlg.Verteilung;
        });
    } catch (const DbError &e) {
        showMessage(Message{MessAlgText(3) + u'\r' + e.message(), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard,
                            this});
        return;
    }
    // The completion was given the database connection, not these datasets, so both are read
    // again. After that the order must be located anew.
    DBArt->IBQLag.refresh();
    DBArt->IBQBst.refresh();
    DBArt->locateOrder(m_bstId);
    // With the same status as before, the node keeps its place and only the delivered amounts can
    // have changed.
    if (neu != status)
        moveToStatus(node, [] { return true; });
    else
        LadeArtikel(m_bstId);
}

void TBstFDatDlg::BtnLoeschenClick()
{
    QTreeWidgetItem *node = currentOrderNode();
    if (!node || !m_editRight || !DBArt->locateOrder(m_bstId))
        return;
    const QString firma =
        m_db.value("select Kon_Firma from KonDaten where Kon_Id = ?", {DBArt->IBQBst.value("Bst_KonId")}).toString();
    if (TDM1::MessageDlgPro(MessArtText(50, dateText(DBArt->IBQBst.value("Bst_Datum")), firma), MsgType::Confirmation,
                            MsgButton::Yes | MsgButton::No, this) != MsgButton::Yes)
        return;
    // Pending edits of the record are dropped before it is deleted, since they would have nothing
    // left to apply to.
    DBArt->IBQBst.cancel();
    // If the record cannot be deleted, the node stays in the tree and the order remains selected.
    if (!DBArt->IBQBst.remove())
        return;
    // Cleared before the next node is selected, so that nothing refers to the deleted order any
    // more.
    m_bstId = 0;
    BestellungEntfernen(node);
    select(TV1->currentItem());
}

void TBstFDatDlg::BtnDruckenClick()
{
    QTreeWidgetItem *node = currentOrderNode();
    if (!node || !m_editRight)
        return;
    TV1->setFocus();
    // The print dialogs get the database connection, so the order must be saved before they read
    // it.
    speichern(true);
    if (!DBArt->locateOrder(m_bstId))
        return;
    // Kept in local variables for the time of the dialog, after which the order is located again
    // by this id.
    const int bstId = m_bstId;
    const int status = DBArt->IBQBst.value("Bst_Status").toInt();
    // The dialog shows the contact copy of an open order as it would go out, and saves it
    // only when the order leaves.
    if (status == BstRegeln::Offen) {
        const int kopId = DBArt->IBQBst.value("Bst_KopId").toInt();
        OrderStatus(DBArt->IBQBst).PartnerDatenSetzen(kopId > 0 ? kopId : 0);
    }
    // Both dialogs share one base class, so the mode matters only for the choice here; the rest
    // treats them alike.
    std::unique_ptr<OrderPrintDialog> dlg;
    if (m_vorlagenModus)
        dlg = std::make_unique<TPrinterFBstDlg>(m_db, this);
    else
        dlg = std::make_unique<TPrinterBstDlg>(m_db, this);
    dlg->BstId = bstId;
    dlg->Status = status;
    const bool ok = dlg->exec() == QDialog::Accepted;
    // The dialog is destroyed before the tree is rebuilt and the wait cursor is set.
    dlg.reset();
    // The order moves on only if the dialog was accepted, the order still exists and it is still
    // open. Printing an ordered or finished one again leaves its status alone.
    if (!ok || !DBArt->locateOrder(bstId) || DBArt->IBQBst.value("Bst_Status").toInt() != BstRegeln::Offen)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The new status is posted inside the change, because the node is inserted afterwards by the
    // status in the database.
    moveToStatus(node, [] {
        DBArt->IBQBst.setValue("Bst_Status", BstRegeln::Bestellt);
        return DBArt->IBQBst.post();
    });
    QApplication::restoreOverrideCursor();
}

void TBstFDatDlg::BtnSuchenClick()
{
    TBstSuchDlg dlg(m_db, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // `dlg.BstNummer` is compared with the key of the nodes, so it is the id of the order and not
    // the number shown to the user. An order that is not in the tree leaves the selection as it
    // is.
    if (QTreeWidgetItem *node = bestellKnoten(dlg.BstNummer))
        selectNode(node);
}

void TBstFDatDlg::BtnPartnerClick()
{
    QTreeWidgetItem *node = currentOrderNode();
    if (!node || m_locked || !m_editRight)
        return;
    TKopAusDlg dlg(m_db, this);
    // The present partner goes in as the starting choice, and the same field carries the new one
    // back.
    dlg.KonId = DBArt->IBQBst.value("Bst_KonId").toInt();
    dlg.KopId = DBArt->IBQBst.value("Bst_KopId").toInt();
    dlg.Firma = supplierText(node);
    centreInWorkArea(&dlg, 3);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The choice goes into the dataset only and is saved with the other fields. The text is set by
    // hand, because the page is not shown again here.
    DBArt->IBQBst.setValue("Bst_KopId", dlg.KopId);
    EPartner->setText(DBKon ? DBKon->MitarbeiterText(dlg.KopId).text : QString());
}

void TBstFDatDlg::MnuPartnerEntfernenClick()
{
    if (m_bstId <= 0 || m_locked || !m_editRight)
        return;
    // Null, not 0, marks an order without a partner. This too is written only with the next save.
    DBArt->IBQBst.setValue("Bst_KopId", QVariant());
    EPartner->clear();
}

void TBstFDatDlg::Sg1DblClick()
{
    if (m_bstId <= 0)
        return;
    // A finished order has no dialog to open. The message comes before the test of the edit right,
    // so users who may only read see it as well.
    if (DBArt->IBQBst.value("Bst_Status").toInt() == BstRegeln::Erledigt) {
        TDM1::MessageDlgPro(MessArtText(42), MsgType::Information, MsgButton::Ok, this);
        return;
    }
    if (!m_editRight)
        return;
    speichern(true);
    BstEditClick();
}

void TBstFDatDlg::MnuManNeuClick()
{
    if (m_bstId <= 0 || m_locked || !m_editRight)
        return;
    // Leaves out the question about the default greeting, which would come between the user and
    // the new line. The text itself is still saved with the order.
    m_infoChanged = false;
    speichern(true);
    CachedDataset &bat = DBArt->IBQBat;
    // The line dataset is opened on this order's lines and put on a new record; the dialog then
    // fills that record.
    bat.open("select * from BatDaten where Bat_BstId = ?", {m_bstId});
    if (!bat.insert())
        return;
    bat.setValue("Bat_BstId", m_bstId);
    // The id -1 marks a line without an article from the list. The context menu and the two
    // methods below recognise manual lines by it.
    bat.setValue("Bat_ArtId", -1);
    TBatNeuDlg dlg(bat, true, this);
    ueberDenPositionen(dlg);
    if (dlg.exec() == QDialog::Accepted)
        LadeArtikel(m_bstId);
}

void TBstFDatDlg::ueberDenPositionen(QDialog &dlg) const
{
    // A manual line is written where the lines stand: centred over their grid where it fits,
    // else kept 20 pixels inside the window's right and bottom edges.
    dlg.adjustSize();
    // Both rectangles are in screen coordinates, as `move` expects them for a dialog.
    const QRect linien(Sg1->mapToGlobal(QPoint(0, 0)), Sg1->size());
    const QRect fenster(mapToGlobal(QPoint(0, 0)), size());
    // Each direction is decided on its own. A grid starting at 300 and 800 wide puts a dialog of
    // 400 at 300 + 200 = 500, while one too high for the grid is still placed by the window's
    // bottom edge.
    const int x = dlg.width() < linien.width() ? linien.left() + (linien.width() - dlg.width()) / 2
                                               : fenster.right() - 20 - dlg.width();
    const int y = dlg.height() < linien.height() ? linien.top() + (linien.height() - dlg.height()) / 2
                                                 : fenster.bottom() - 20 - dlg.height();
    dlg.move(x, y);
}

void TBstFDatDlg::MnuManEditClick()
{
    const int row = Sg1->currentRow();
    // The double test of the article id and the lock repeats what the context menu enables, since
    // the method can also be reached without it.
    if (m_bstId <= 0 || m_locked || !m_editRight || row < 0 || Sg1->value(row, ColArtId).toInt() != -1)
        return;
    m_infoChanged = false;
    speichern(true);
    CachedDataset &bat = DBArt->IBQBat;
    bat.open("select * from BatDaten where Bat_Id = ?", {Sg1->value(row, ColBatId).toInt()});
    // The line may have been removed elsewhere since the grid was filled.
    if (bat.isEmpty())
        return;
    TBatNeuDlg dlg(bat, false, this);
    ueberDenPositionen(dlg);
    if (dlg.exec() == QDialog::Accepted)
        LadeArtikel(m_bstId);
}

void TBstFDatDlg::MnuManLoeschenClick()
{
    const int row = Sg1->currentRow();
    if (m_bstId <= 0 || m_locked || !m_editRight || row < 0 || Sg1->value(row, ColArtId).toInt() != -1)
        return;
    CachedDataset &bat = DBArt->IBQBat;
    // Opened with the one line only, so that `remove` below cannot hit another.
    bat.open("select * from BatDaten where Bat_Id = ?", {Sg1->value(row, ColBatId).toInt()});
    if (bat.isEmpty())
        return;
    // The question names the line with the text from the database, not with the one shown in the
    // grid.
    if (TDM1::MessageDlgPro(MessArtText(65, bat.value("Bat_ArtBezeichnung").toString()), MsgType::Confirmation,
                            MsgButton::Yes | MsgButton::No, this) != MsgButton::Yes)
        return;
    if (bat.remove())
        LadeArtikel(m_bstId);
}

void TBstFDatDlg::BtnDefClick()
{
    // The mode is set before the other window is loaded, so that it is already there when the
    // window starts. Commissions changed there reach the box here when `activated` runs again.
    GotoDefModus = 17;
    if (MainForm)
        MainForm->LadeForm(27);
}
