/*
 * Shows the stock items as a grid beside a tree of locations and article types, with a supplier
 * choice and a filter panel. The tree and the supplier form a selection, which LadeLager() turns
 * into a query; it shows the first rows at once where the order allows and leaves the rest to a
 * background read. Counts and rows that arrive later come in through zaehlungAngekommen() and
 * restAngekommen(), which share m_gesamt, m_leer and m_ohneArtikel with the loader. The columns
 * must be loaded before the rows, since m_felder decides what is read. Commands that need the
 * complete list, such as export, print and delete, first wait for the background read.
 */
#include "LagFDatDialog.h"

#include "ArtAusDialog.h"
#include "ArtDatDialog.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmArtDb.h"
#include "EdiLagDialog.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "KonTabDialog.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "PrinterLagDialog.h"
#include "PrnLbDialog.h"
#include "ReadOnlyMode.h"
#include "SaveDialog.h"
#include "ShellModules.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Keys of two hidden columns at the end of the grid. Methods find the ids of a row through these
// keys, because the column positions shift with the user's layout.
const QString LagIdKey = QStringLiteral("LAG_ID#");
const QString ArtIdKey = QStringLiteral("ART_ID#");
const QString Bereich = QStringLiteral("LAG");
constexpr int BildRoot = 6;
constexpr int BildLagerort = 18;
constexpr int BildStatusKopf = 15;
// The first rows fill a screen; the rest is read in the background.
constexpr int ErstePortion = 100;

// The status pictures of column 0, at the numbers the rows carry: no minimum set, stock
// sufficient, shortage covered by open orders, shortage to be ordered.
QPixmap statusBild(const QColor &farbe)
{
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(farbe);
    p.drawEllipse(3, 3, 10, 10);
    return bild;
}

QList<QPixmap> statusBilder()
{
    // The list index is the picture number, so the list is as long as the highest number used, 91,
    // plus one. The entries in between stay null pixmaps.
    QList<QPixmap> bilder(92);
    bilder[91] = statusBild(Qt::lightGray);
    bilder[90] = statusBild(QColor(40, 170, 60));
    bilder[48] = statusBild(QColor(240, 200, 0));
    bilder[88] = statusBild(QColor(220, 40, 40));
    return bilder;
}

int startBild()
{
    // Offset of the first type icon. Without the picture dialog the count of fixed images serves
    // as the start.
    return FmBldDlg ? FmBldDlg->StartImage : TFmBldDlg::FixedImageCount;
}

} // namespace

TLagFDatDlg::TLagFDatDlg(QWidget *parent)
    : ModuleWindow(parent), m_db(DM1->db()),
      m_lieferanten(this, [this](const QList<StockOverview::Supplier> &lieferanten) {
          lieferantenAngekommen(lieferanten);
      }),
      m_nachlesen(
          this, [this](const Nachgelesen &rest) { restAngekommen(rest); },
          [this](const Nachgelesen &zaehlung) { zaehlungAngekommen(zaehlung); }),
      m_rest([this] {
          // finish() can deliver the count and the rest while the grid is in the middle of asking
          // for rows. The flag tells the two arrival methods so, and the rollback restores its
          // former value on leaving, even by an exception.
          const QScopedValueRollback wartet(m_restWartet, true);
          m_nachlesen.finish();
      })
{
    setObjectName(QStringLiteral("LagFDatDlg"));
    setWindowTitle(QStringLiteral("Lagerartikel"));
    setHelpContext(20);
    // Runs before the tree is loaded further down, so that LadeBaum() reads the locations after
    // this step.
    StockOverview::ensureStandardLocation(m_db);

    auto *popup = new QMenu(this);
    m_neuBefehle << popup->addAction(QStringLiteral("Neuer Lagerartikel"), this, &TLagFDatDlg::NeuerLagerartikel);
    m_loeschBefehle << popup->addAction(QStringLiteral("Lagerartikel Löschen"), this,
                                        &TLagFDatDlg::LagerartikelLoeschen);
    PmArtikel = popup->addAction(QStringLiteral("Artikel nachschlagen"), this, &TLagFDatDlg::ArtikelNachschlagen);
    PmArtikel->setObjectName(QStringLiteral("PmArtikel"));

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    m_neuBefehle << datei->addAction(QStringLiteral("&Neuer Lagerartikel"), this, &TLagFDatDlg::NeuerLagerartikel);
    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    m_loeschBefehle << bearbeiten->addAction(QStringLiteral("Löschen"), this, &TLagFDatDlg::LagerartikelLoeschen);
    QMenu *ansicht = new QMenu(QStringLiteral("Ansicht"), this);
    ansicht->addAction(QStringLiteral("Aktuelle Ansicht anpassen"), this, &TLagFDatDlg::SpaltenDialog)
        ->setObjectName(QStringLiteral("MnuAnpassen"));
    ansicht->addAction(QStringLiteral("Lieferantendaten aktualisieren"), this, &TLagFDatDlg::LadeLieferanten);
    QMenu *export_ = new QMenu(QStringLiteral("Export"), this);
    export_->addAction(QStringLiteral("Datentabelle exportieren"), this, &TLagFDatDlg::ExcelExport);
    QAction *extras = extrasMenu()->menuAction();
    menuBar()->insertMenu(extras, datei);
    menuBar()->insertMenu(extras, bearbeiten);
    menuBar()->insertMenu(extras, ansicht);
    menuBar()->insertMenu(extras, export_);

    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    m_neuBefehle << addToolButton(bar, "BtnNeuArtikel", "Neuer Lagerartikel", Command::New,
                                  [this] { NeuerLagerartikel(); });
    m_loeschBefehle << addToolButton(bar, "BtnAusschneiden", "Objekt löschen", Command::Delete,
                                     [this] { LagerartikelLoeschen(); });
    bar->addSeparator();
    addToolButton(bar, "BtnAnpassen", "Aktuelle Ansicht anpassen", Command::Columns, [this] { SpaltenDialog(); });
    addToolButton(bar, "BtnSeitenbreite", "Spalten auf Seite ausrichten", Command::FitWidth,
                  [this] { SpaltenAufSeitenbreite(); });
    addToolButton(bar, "BtnOptimal", "Spalten optimal einpassen", Command::FitContents, [this] { SpaltenOptimal(); });
    addToolButton(bar, "BtnOriginal", "Spalten in Originalbreite", Command::OriginalWidth,
                  [this] { SpaltenInOriginalbreite(); });
    bar->addSeparator();
    addToolButton(bar, "BtnFilterZeigen", "Filtermaske einblenden", Command::FilterPanel, [this] {
        PFilter->show();
        PFilter->raise();
    });
    BtnFilter = addToolButton(bar, "BtnFilter", "Filter ist deaktiviert! Knopf drücken um den Filter zu aktivieren",
                              Command::Filter, [] {});
    BtnFilter->setCheckable(true);
    bar->addSeparator();
    BtnBestellen = addToolButton(bar, "BtnBestellen", "In Bestelliste aufnehmen", Command::Rates, [this] { Bestellen(); });
    // Each command that creates or deletes was collected from popup, menu and toolbar, so that one
    // loop registers them for read-only mode. A new entry of this kind belongs in one of the two
    // lists.
    for (QObject *befehl : m_neuBefehle + m_loeschBefehle)
        ReadOnlyMode::writes(befehl);
    addToolButton(bar, "BtnExport", "Exportieren der Daten", Command::Export, [this] { ExcelExport(); });
    addToolButton(bar, "BtnDrucken", "Ausdruck von LIsten", Command::Print, [this] { Drucken(); });
    addToolButton(bar, "BtnHelp", "Hilfe zum Thema", Command::Help, [] { showHelpTopic(13); });
    bar->addSeparator();
    BtnBaum = addToolButton(bar, "BtnBaum", "Baum mit Lagerorte", Command::Folder, [] {});
    BtnBaum->setCheckable(true);
    BtnBaum->setChecked(true);
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumWidth(220);
    bar->addWidget(CB0);
    addToolButton(bar, "BtnSchliessen", "Fenster schliessen", Command::Close, [this] { close(); });

    TV1 = new QTreeWidget;
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setHeaderHidden(true);
    TV1->setRootIsDecorated(false);
    Sg1 = new ListGrid;
    Sg1->setObjectName(QStringLiteral("Sg1"));
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setBandColor(QColor(231, 239, 245));
    Sg1->setImages(statusBilder());
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    Sg1->horizontalHeader()->viewport()->installEventFilter(this);
    connect(Sg1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) { popup->popup(Sg1->viewport()->mapToGlobal(pos)); });
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // The empty row of an empty list has no stock id. Its value converts to 0 and the double
        // click does nothing.
        const int lagId = Sg1->value(index.row(), spalte(LagIdKey)).toInt();
        if (lagId > 0)
            BearbeiteLagerartikel(lagId, Sg1->value(index.row(), spalte(ArtIdKey)).toInt(), false);
    });
    Sg1->setWidthStore(std::make_unique<LayoutWidthStore>([this] { return spaltenLayout(); }, 1, m_layout));

    auto *rechts = new QWidget;
    auto *rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    rechtsLayout->setSpacing(0);
    TitelRechts = titlePanel(QString(), rechts);
    TitelRechts->setObjectName(QStringLiteral("TitelRechts"));
    TitelRechts->setAlignment(Qt::AlignCenter);
    rechtsLayout->addWidget(TitelRechts);
    rechtsLayout->addWidget(Sg1, 1);
    PDaten = new QLabel(QStringLiteral("  Datenrefresh....\nDie Daten werden aktualisiert ...."), rechts);
    PDaten->setObjectName(QStringLiteral("PDaten"));
    PDaten->setAlignment(Qt::AlignCenter);
    PDaten->setAutoFillBackground(true);
    PDaten->setFrameShape(QFrame::Panel);
    PDaten->setFrameShadow(QFrame::Raised);
    PDaten->resize(280, 70);
    PDaten->hide();

    auto *splitter = new QSplitter(this);
    splitter->addWidget(treePanel(QStringLiteral("Lager / Lagerorte"), TV1, popup));
    splitter->addWidget(rechts);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    PFilter = new QDockWidget(QStringLiteral(" Filter (passiv)"), this);
    PFilter->setObjectName(QStringLiteral("PFilter"));
    PFilter->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                         | QDockWidget::DockWidgetFloatable);
    auto *gruppe = new QGroupBox(QStringLiteral("Spaltenfilter:"));
    auto *gruppeLayout = new QVBoxLayout(gruppe);
    auto *scroll = new QScrollArea(gruppe);
    scroll->setWidgetResizable(true);
    auto *felder = new QWidget;
    felder->setObjectName(QStringLiteral("FilterFelder"));
    // The layout installs itself on the widget and is owned by it. FilterMaskeAufbauen() fetches
    // it back with a static cast to QGridLayout, so the type here and there must agree.
    new QGridLayout(felder);
    scroll->setWidget(felder);
    gruppeLayout->addWidget(scroll);
    PFilter->setWidget(gruppe);
    addDockWidget(Qt::RightDockWidgetArea, PFilter);
    PFilter->hide();

    // The order matters: LadeBaum() ends in LadeLager(), which needs the fields from LadeSpalten()
    // and the supplier filter. The signals are connected after these calls, so the first filling
    // does not load the list several times.
    LadeSpalten();
    LadeLieferanten();
    LadeBaum();
    connect(TV1, &QTreeWidget::itemExpanded, this, &TLagFDatDlg::TypenLaden);
    connect(TV1, &QTreeWidget::currentItemChanged, this, [this] { LadeLager(); });
    // activated comes from a choice by the user, not from code. Refilling the box in
    // lieferantenAngekommen() therefore does not reload the tree.
    connect(CB0, &QComboBox::activated, this, [this] {
        m_konFilter = CB0->currentData().toInt();
        LadeBaum();
    });
    // auswahl() ignores the tree while the button is off, so hiding or showing it changes the
    // selection and the list has to be read again.
    connect(BtnBaum, &QToolButton::toggled, this, [this](bool baum) {
        TV1->parentWidget()->setVisible(baum);
        LadeLager();
    });
    connect(BtnFilter, &QToolButton::toggled, this, &TLagFDatDlg::FilterUmschalten);
    connect(Sg1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { befehleSetzen(); });
    // Done after the connections, because toggled is what hides the tree and reloads the list
    // without its selection.
    if (StockOverview::startsInListMode(m_db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {58})))
        BtnBaum->setChecked(false);
}

void TLagFDatDlg::firstActivation()
{
    if (datenZeilen() > 0)
        Sg1->setCurrentRow(0);
}

void TLagFDatDlg::activated()
{
    if (BtnBaum->isChecked())
        TV1->setFocus();
    else
        Sg1->setFocus();
    // The constructor has just read the rows, so the first activation skips the refresh. Later
    // ones pick up what other windows may have changed.
    if (m_ersterAufruf) {
        m_ersterAufruf = false;
        return;
    }
    PDaten->move((PDaten->parentWidget()->width() - PDaten->width()) / 2,
                 (PDaten->parentWidget()->height() - PDaten->height()) / 2);
    PDaten->show();
    PDaten->raise();
    // The refresh below runs in this thread without returning to the event loop. An ordinary
    // update would be painted after the notice is hidden again.
    PDaten->repaint();
    AktualisiereZeilen();
    PDaten->hide();
}

bool TLagFDatDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Only the status column's caption has a balloon.
    if (event->type() == QEvent::ToolTip && watched == Sg1->horizontalHeader()->viewport()) {
        const auto *hilfe = static_cast<QHelpEvent *>(event);
        if (Sg1->horizontalHeader()->logicalIndexAt(hilfe->pos()) == 0)
            QToolTip::showText(hilfe->globalPos(), QStringLiteral("Statusanzeige"), Sg1);
        else
            QToolTip::hideText();
        // The event is consumed for the other captions too, otherwise the header would go on to
        // handle the tooltip itself.
        return true;
    }
    return ModuleWindow::eventFilter(watched, event);
}

int TLagFDatDlg::spalte(const QString &key) const
{
    return Sg1->columnOfKey(key);
}

int TLagFDatDlg::datenZeilen() const
{
    // Counts rows with a positive stock id, which leaves out the empty row of an empty list. With
    // that row alone the result is 0 although rowCount() can be 1.
    int n = 0;
    for (int row = 0; row < Sg1->rowCount(); ++row)
        n += Sg1->value(row, spalte(LagIdKey)).toInt() > 0 ? 1 : 0;
    return n;
}

ColumnLayout TLagFDatDlg::spaltenLayout() const
{
    // Built anew on each call for the current user, so it does not hold on to a layout that the
    // column dialog has since changed.
    return ColumnLayout(m_db, Bereich, 0, AktBenId);
}

void TLagFDatDlg::LadeBaum()
{
    // Clearing the tree and selecting the root would each signal a new current item and load the
    // list. With the signals blocked, the single call at the end does it.
    const QSignalBlocker blocker(TV1);
    TV1->clear();
    auto *root = new QTreeWidgetItem(TV1, {QStringLiteral("Lager")});
    root->setData(0, Qt::UserRole, 0);
    // Each node carries its id in UserRole and its kind in UserRole + 1: -2 for the root, 1 for a
    // location, 0 for an article type. auswahl(), baumTitel() and TypenLaden() branch on the kind.
    root->setData(0, Qt::UserRole + 1, -2);
    root->setIcon(0, TFmBldDlg::treeIcon(BildRoot));
    for (const StockOverview::LocationNode &ort : StockOverview::loadLocations(m_db, m_konFilter)) {
        auto *ortNode = new QTreeWidgetItem(root, {ort.text});
        ortNode->setData(0, Qt::UserRole, ort.laoId);
        ortNode->setData(0, Qt::UserRole + 1, 1);
        ortNode->setIcon(0, TFmBldDlg::treeIcon(BildLagerort));
        // A location shows it can be opened; its types are read when it is.
        if (ort.hasTypes)
            new QTreeWidgetItem(ortNode, {QString()});
    }
    root->setExpanded(true);
    TV1->setCurrentItem(root);
    LadeLager();
}

void TLagFDatDlg::AktualisiereBaum(const StockOverview::TreePlace &ort)
{
    // Rebuilds the tree and then looks for the given place. LadeBaum() has already selected the
    // root and loaded the whole list, so this stays in force when the location or the type is not
    // found.
    LadeBaum();
    QTreeWidgetItem *root = TV1->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem *ortNode = root->child(i);
        if (ortNode->data(0, Qt::UserRole).toInt() != ort.laoId)
            continue;
        // Expanding signals TypenLaden(), which replaces the placeholder with the real types
        // before the call returns. Without it the loop below would find no type to select.
        ortNode->setExpanded(true);
        for (int k = 0; k < ortNode->childCount(); ++k)
            if (ortNode->child(k)->data(0, Qt::UserRole).toInt() == ort.atpId)
                TV1->setCurrentItem(ortNode->child(k));
        return;
    }
}

void TLagFDatDlg::TypenLaden(QTreeWidgetItem *ortNode)
{
    // The placeholder is a lone child without a kind. A location whose types were read has
    // children with a kind, even if there is just one, so opening it again changes nothing.
    if (ortNode->data(0, Qt::UserRole + 1).toInt() != 1 || ortNode->childCount() != 1
        || ortNode->child(0)->data(0, Qt::UserRole + 1).isValid())
        return;
    // takeChild() hands the item over to the caller, which has to delete it.
    delete ortNode->takeChild(0);
    for (const StockOverview::TypeNode &typ :
         StockOverview::loadTypes(m_db, ortNode->data(0, Qt::UserRole).toInt(), m_konFilter)) {
        auto *typNode = new QTreeWidgetItem(ortNode, {typ.text});
        typNode->setData(0, Qt::UserRole, typ.atpId);
        typNode->setData(0, Qt::UserRole + 1, 0);
        // The icon number of a type counts from the start of the type pictures, so the offset is
        // added. With an offset of 30, icon 4 becomes tree icon 34.
        typNode->setIcon(0, TFmBldDlg::treeIcon(typ.icon + startBild()));
    }
}

void TLagFDatDlg::LadeLieferanten()
{
    // On the first call the box gets its entry for all suppliers at once, so it can be used while
    // the real list is still being read.
    if (CB0->count() == 0)
        lieferantenAngekommen({StockOverview::allSuppliers()});
    // The background job gets the connection settings and works on the Db it is handed, not on
    // m_db of this window.
    m_lieferanten.start(m_db.settings(), [](Db &db) { return StockOverview::loadSuppliers(db); });
}

void TLagFDatDlg::lieferantenAngekommen(const QList<StockOverview::Supplier> &lieferanten)
{
    CB0->clear();
    for (const StockOverview::Supplier &s : lieferanten)
        CB0->addItem(s.text, s.konId);
    // The chosen supplier survives a refresh if the new list still has it. Otherwise findData()
    // gives -1, the filter falls back to all suppliers and the box to its first entry.
    const int index = CB0->findData(m_konFilter);
    m_konFilter = index < 0 ? StockOverview::AlleLieferanten : m_konFilter;
    CB0->setCurrentIndex(std::max(index, 0));
    ZeigeTitel();
}

void TLagFDatDlg::LadeSpalten()
{
    // Filter and rows belong to the old columns, so both go before the columns are replaced. The
    // caller has to load the rows again afterwards, as SpaltenDialog() does.
    Sg1->setFilterActive(false);
    Sg1->clearRows();
    ColumnLayout spalten = spaltenLayout();
    m_layout = spalten.fields({1, 2, 3, 4, 5, 6});
    m_felder.clear();
    QList<GridColumn> columns;
    columns << GridColumn{.caption = {}, .width = 40, .kind = CellKind::Image, .sort = SortStyle::Number,
                          .alignment = Qt::AlignCenter, .resizable = false,
                          .imageText = imageNames(StockOverview::statusImageNames())};
    // Column 0 is the status picture, so layout field i stands in grid column i + 1. m_felder
    // keeps the same order as m_layout; the reader, the sort fields and the printout rely on this.
    for (const LayoutField &f : m_layout) {
        GridColumn c = f.column();
        if (StockOverview::isNumberField(f.feldId)) {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.sort = SortStyle::Number;
            c.currency = StockOverview::isMoneyField(f.feldId);
        }
        columns << c;
        m_felder << f.feldId.toUpper();
    }
    // These two must come last and in this order, because gridRow() appends the article id and
    // then the stock id behind the visible cells.
    columns << GridColumn{.caption = {}, .width = 0, .key = ArtIdKey, .hidden = true};
    columns << GridColumn{.caption = {}, .width = 0, .key = LagIdKey, .hidden = true};
    Sg1->setColumns(columns);
    Sg1->header().setIcon(0, 0, QIcon(statusBild(QColor(0, 90, 200))));
    Sg1->clearFilters();
    FilterMaskeAufbauen();
    // An empty sort order tells LadeLager() that the user has not sorted yet, so the next load
    // starts with the default order again.
    Sg1->rows().clearSortOrder();
}

void TLagFDatDlg::FilterMaskeAufbauen()
{
    auto *felder = PFilter->findChild<QWidget *>(QStringLiteral("FilterFelder"));
    auto *grid = static_cast<QGridLayout *>(felder->layout());
    // Deletes the old labels and edits but not the layout, which is no widget. Qt takes deleted
    // widgets out of the layout, so it can be filled again.
    qDeleteAll(felder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    m_filterEdits.clear();
    for (int i = 0; i < m_layout.size(); ++i) {
        if (m_layout[i].feldId.isEmpty())
            continue;
        // The grid column comes from the position in the layout, while the row in the panel comes
        // from the number of edits so far, so a skipped field leaves no gap. For i = 2 the column
        // is 3 and the objects are named LFS4 and EFS4.
        const int column = i + 1;
        auto *label = new QLabel(m_layout[i].text, felder);
        label->setObjectName(QStringLiteral("LFS%1").arg(column + 1));
        auto *edit = new QLineEdit(felder);
        edit->setObjectName(QStringLiteral("EFS%1").arg(column + 1));
        edit->setFixedWidth(139);
        connect(edit, &QLineEdit::textEdited, this, [this, column](const QString &text) {
            Sg1->setFilterActive(false);
            // The star is appended to what was typed: "ab" sets the filter text "ab*", and an
            // emptied field sets "*".
            Sg1->setFilter(column, text + u'*');
            Sg1->setFilterActive(true);
            // The button may be on already, and then setChecked() would signal nothing. So its
            // signal is blocked and FilterUmschalten() is called directly, which makes it run
            // exactly once per edit.
            const QSignalBlocker blocker(BtnFilter);
            BtnFilter->setChecked(true);
            FilterUmschalten(true);
        });
        grid->addWidget(label, int(m_filterEdits.size()), 0);
        grid->addWidget(edit, int(m_filterEdits.size()), 1);
        m_filterEdits << edit;
    }
    // The pairs stand at the top, one under the other, and the panel is as wide as they are,
    // so that every field is in sight when it opens.
    grid->setRowStretch(int(m_filterEdits.size()), 1);
    auto *scroll = PFilter->findChild<QScrollArea *>();
    scroll->setMinimumWidth(felder->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width()
                            + 2 * scroll->frameWidth());
    PFilter->setWindowTitle(QStringLiteral(" Filter (passiv)"));
}

void TLagFDatDlg::FilterUmschalten(bool an)
{
    // A list that holds just its hidden empty row is not filtered. Button, tooltip and caption
    // still show what the user chose, and the next load applies it.
    Sg1->setFilterActive(an && !m_leer);
    BtnFilter->setToolTip(an ? QStringLiteral("Filter ist aktiviert! Knopf drücken um den Filter zu deaktivieren")
                             : QStringLiteral("Filter ist deaktiviert! Knopf drücken um den Filter zu aktivieren"));
    PFilter->setWindowTitle(an ? QStringLiteral(" Filter (aktiv)") : QStringLiteral(" Filter (passiv)"));
    Sg1->resort();
    ZeigeTitel();
    befehleSetzen();
}

StockOverview::Selection TLagFDatDlg::auswahl() const
{
    StockOverview::Selection sel;
    sel.konFilter = m_konFilter;
    const QTreeWidgetItem *node = TV1->currentItem();
    // With the tree hidden or nothing selected, the supplier alone limits the list. The root node
    // ends the same way, since its kind matches neither branch below.
    if (!BtnBaum->isChecked() || !node)
        return sel;
    const int kind = node->data(0, Qt::UserRole + 1).toInt();
    if (kind == 1) {
        sel.ortFilter = node->data(0, Qt::UserRole).toInt();
    } else if (kind == 0) {
        sel.typFilter = node->data(0, Qt::UserRole).toInt();
        // A type node lies under a location, so it narrows by both. Type 7 below location 3 gives
        // typFilter 7 and ortFilter 3.
        sel.ortFilter = node->parent()->data(0, Qt::UserRole).toInt();
    }
    return sel;
}

namespace {

GridRow gridRow(const StockOverview::StockRow &r)
{
    // The cell order has to match the columns of LadeSpalten(): picture, layout fields, article
    // id, stock id.
    QVariantList cells{r.image};
    for (const QString &c : r.cells)
        cells << c;
    cells << r.artId << r.lagId;
    return GridRow(cells);
}

QList<GridRow> gridRows(const QList<StockOverview::StockRow> &rows)
{
    QList<GridRow> result;
    result.reserve(rows.size());
    for (const StockOverview::StockRow &r : rows)
        result << gridRow(r);
    return result;
}

QString baumTitel(const QTreeWidgetItem *node)
{
    if (!node)
        return {};
    switch (node->data(0, Qt::UserRole + 1).toInt()) {
    case 1:
        return QStringLiteral("Lagerort: ") + node->text(0) + QStringLiteral(" / Alle Artikel");
    case 0:
        return QStringLiteral("Lagerort: ") + node->parent()->text(0) + QStringLiteral(" / Artikeltyp: ")
               + node->text(0);
    default:
        return QStringLiteral("Alle Lagerorte / Alle Artikel");
    }
}

} // namespace

void TLagFDatDlg::LadeLager()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The filter stays off while rows are exchanged; each of the branches below switches it on
    // again to suit the button.
    Sg1->setFilterActive(false);
    // Until the user sorts, the list is in its first order, by its 2nd and 3rd column. When the
    // 2nd is the article name, the server reads the rows in that order, the first now and the
    // rest in the background; otherwise every row is read in the background and put in the
    // list's order there.
    const bool ersteOrdnung = Sg1->sortOrder().isEmpty();
    QStringList sortFelder;
    // The indexes are one lower than the grid columns: fields 1 and 2 stand in columns 2 and 3,
    // the ones the default order below sorts by. A layout with fewer fields gives fewer sort
    // fields.
    for (int i : {1, 2})
        if (ersteOrdnung && i < m_felder.size())
            sortFelder << m_felder[i];
    const StockOverview::Selection sel = auswahl();
    StockOverview::RowReader leser(m_db, m_felder, sel, sortFelder);
    // Count and held-back rows belong to the previous list. With no count, ZeigeTitel() goes by
    // the rows present until the new one arrives.
    m_gesamt.reset();
    m_ohneArtikel.clear();
    if (!leser.ordered() && !leser.done()) {
        // The list takes the rows as they come, while the window goes on answering.
        const QList<SortKey> ordnung = ersteOrdnung
                                           ? QList<SortKey>{{2, Qt::AscendingOrder}, {3, Qt::AscendingOrder}}
                                           : Sg1->sortOrder();
        m_leer = false;
        Sg1->setRows({});
        Sg1->sortBy(ordnung);
        m_rest.showFirst(*Sg1, {}, ordnung);
        // The job gets copies of the reader, columns, order and format, so it touches neither the
        // grid nor this window while it runs. It sorts its rows before handing them over, which
        // keeps that work out of the window's thread.
        m_nachlesen.start(m_db.settings(), [leser, spalten = Sg1->rows().columns(), ordnung,
                                            format = FmtSettings](Db &db) {
            // Captures are const inside this lambda, so the reading is done on a copy of the
            // reader.
            StockOverview::RowReader alle = leser;
            QList<GridRow> rows = gridRows(alle.rest(db));
            ListGridModel::sortRows(rows, spalten, ordnung, format);
            return Nachgelesen{int(rows.size()), rows};
        });
        Sg1->setFilterActive(BtnFilter->isChecked());
    } else {
        // Takes up to the first 100 rows. The reader is copied into the job after this, so the
        // copy continues behind them and no row is read twice.
        QList<GridRow> rows = gridRows(leser.next(ErstePortion));
        if (leser.ordered()) {
            // Counting the whole selection and reading its rest cost more than its first rows:
            // the caption gets its count when the count has come, the list its rest after that.
            m_nachlesen.startInPortions(m_db.settings(), [felder = m_felder, sel, leser](Db &db, const auto &zaehlung) {
                // The count comes back together with the items that have no article. They are
                // passed on at once with the total and are not part of the rest returned below.
                const StockOverview::SelectionCount gezaehlt = StockOverview::countRows(db, felder, sel);
                zaehlung(Nachgelesen{gezaehlt.total, gridRows(gezaehlt.ohneArtikel)});
                StockOverview::RowReader weiter = leser;
                return Nachgelesen{gezaehlt.total, gridRows(weiter.rest(db))};
            });
        } else {
            // What is still being read belongs to the list being replaced.
            m_nachlesen.drop();
        }
        // If the reader is done, the rows are the whole list; otherwise the grid is told that more
        // will follow.
        zeigeErsteZeilen(rows, leser.done());
        Sg1->resort();
    }
    TitelRechts->setText(BtnBaum->isChecked() ? baumTitel(TV1->currentItem()) : QString());
    BtnFilter->setToolTip(BtnFilter->isChecked()
                              ? QStringLiteral("Filter ist aktiviert! Knopf drücken um den Filter zu deaktivieren")
                              : QStringLiteral("Filter ist deaktiviert! Knopf drücken um den Filter zu aktivieren"));
    PFilter->setWindowTitle(BtnFilter->isChecked() ? QStringLiteral(" Filter (aktiv)")
                                                   : QStringLiteral(" Filter (passiv)"));
    ZeigeTitel();
    befehleSetzen();
    QApplication::restoreOverrideCursor();
}

void TLagFDatDlg::zeigeErsteZeilen(QList<GridRow> rows, bool alle)
{
    // An empty list keeps one empty row, hidden, so that the grid keeps its shape.
    m_leer = rows.isEmpty();
    // One empty value per column, the hidden ones included, so that lookups by key also work on
    // this row and yield 0 as id.
    if (m_leer)
        rows << GridRow(QVariantList(Sg1->rows().columns().size()));
    if (alle)
        Sg1->setRows(rows);
    else
        m_rest.showFirst(*Sg1, rows);
    // This also shows row 0 again when the list before was empty.
    Sg1->setRowHidden(0, m_leer);
    Sg1->setFilterActive(BtnFilter->isChecked() && !m_leer);
}

void TLagFDatDlg::zaehlungAngekommen(const Nachgelesen &zaehlung)
{
    m_gesamt = zaehlung.gesamt;
    // While the grid waits for rows, it must not be given a new set. The items without article are
    // kept until restAngekommen() puts them in front of the rest.
    if (!zaehlung.zeilen.isEmpty() && m_restWartet) {
        m_ohneArtikel = zaehlung.zeilen;
    } else if (!zaehlung.zeilen.isEmpty()) {
        // They stand before the rows read so far; the rest, which comes after the count, follows.
        Sg1->setFilterActive(false);
        QList<GridRow> rows = zaehlung.zeilen;
        // The empty row of an empty list is not carried over. With 2 items without article and 100
        // rows on screen, the new list starts with 102 rows.
        for (int row = 0; !m_leer && row < Sg1->rowCount(); ++row)
            rows << Sg1->rows().gridRow(row);
        // Whether the list was complete is asked before the rows are replaced, so a list that
        // still expects its rest goes on expecting it.
        zeigeErsteZeilen(rows, Sg1->rows().isComplete());
        Sg1->resort();
    }
    ZeigeTitel();
    befehleSetzen();
}

void TLagFDatDlg::restAngekommen(const Nachgelesen &rest)
{
    // Three cases follow: a complete list needs just the new total; a list that got no rows at all
    // shows its empty row; otherwise the rows are handed to the grid. The held-back items are
    // emptied as they are handed over, so they cannot be added twice.
    m_gesamt = rest.gesamt;
    if (Sg1->rows().isComplete()) {
        // A list read whole with its first rows waited for the count alone.
    } else if (Sg1->rowCount() == 0 && rest.zeilen.isEmpty() && !m_restWartet) {
        zeigeErsteZeilen({}, true);
    } else {
        // Items without article that came while the list was taking rows go with the rest.
        m_rest.arrived(std::exchange(m_ohneArtikel, {}) + rest.zeilen);
    }
    ZeigeTitel();
    befehleSetzen();
}

void TLagFDatDlg::LadeZeile(int row, int lagId)
{
    // If the item is no longer found, the row keeps what it shows.
    if (const auto r = StockOverview::loadRow(m_db, m_felder, lagId))
        Sg1->updateRow(row, gridRow(*r));
}

void TLagFDatDlg::AktualisiereZeilen()
{
    const bool filter = Sg1->isFilterActive();
    // The filter is off while rows are addressed by number, since changed values could otherwise
    // move rows in or out of view during the loop.
    Sg1->setFilterActive(false);
    QList<int> gezeigt;
    for (int row = 0; row < Sg1->rowCount(); ++row)
        if (const int lagId = Sg1->value(row, spalte(LagIdKey)).toInt(); lagId > 0)
            gezeigt << lagId;
    // The items are fetched together by their ids instead of one query per row. Rows are updated
    // in place: new items are not added here, and a row whose id is not found stays as it was.
    const QHash<int, StockOverview::StockRow> aktuell = StockOverview::loadRowsById(m_db, m_felder, gezeigt);
    for (int row = 0; row < Sg1->rowCount(); ++row) {
        const auto r = aktuell.constFind(Sg1->value(row, spalte(LagIdKey)).toInt());
        if (r != aktuell.cend())
            Sg1->updateRow(row, gridRow(*r));
    }
    Sg1->setFilterActive(filter);
    befehleSetzen();
}

void TLagFDatDlg::ZeigeTitel()
{
    QString lieferant = CB0->currentText();
    // The supplier's text is cut at the first bracket: "Nord (12)" appears in the title as "Nord".
    if (const int p = lieferant.indexOf('('); p >= 0)
        lieferant = lieferant.left(p);
    // Rows not read yet count as the selection counted them when it was loaded; until the count
    // has come, the rows read so far.
    const int anzahl = Sg1->rows().isComplete() || !m_gesamt ? datenZeilen() : *m_gesamt;
    setWindowTitle(QStringLiteral("%1 Lagerartikel von <%2> bearbeiten").arg(anzahl).arg(lieferant.trimmed())
                   + (isReadOnly() ? QStringLiteral(" (RO)") : QString()));
}

void TLagFDatDlg::befehleSetzen()
{
    const int row = Sg1->currentRow();
    // Ordering needs an article, so it is off for an item without one as well as for the empty
    // row.
    BtnBestellen->setEnabled(row >= 0 && Sg1->value(row, spalte(ArtIdKey)).toInt() > 0);
    PmArtikel->setEnabled(datenZeilen() > 0);
}

void TLagFDatDlg::SpaltenDialog()
{
    TKonTabDlg dlg(m_db, this);
    dlg.AnzTyp = 0;
    dlg.AnzText = QStringLiteral("Lageransicht");
    dlg.AnzBereich = Bereich;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // New columns clear the rows, filters and sort order, so the list is always loaded again after
    // them.
    LadeSpalten();
    LadeLager();
}

void TLagFDatDlg::SpaltenAufSeitenbreite()
{
    // The layout columns share what the status column leaves, less one pixel. A viewport of 840
    // with the status column at 40 gives them 799.
    stretchLayoutColumns(*Sg1, 1, m_layout, Sg1->viewport()->width() - Sg1->columnWidth(0) - 1);
}

void TLagFDatDlg::SpaltenOptimal()
{
    // Columns 1 to the number of layout fields are the visible data. The fixed status column and
    // the two hidden id columns are left out.
    for (int c = 1; c <= m_layout.size(); ++c)
        Sg1->resizeColumnToContents(c);
}

void TLagFDatDlg::SpaltenInOriginalbreite()
{
    ColumnLayout spalten = spaltenLayout();
    catalogueLayoutWidths(*Sg1, 1, m_layout, spalten);
}

void TLagFDatDlg::ExcelExport()
{
    // Waits for the background read, so that the workbook is not written from a list that is still
    // growing.
    m_nachlesen.finish();
    const QString gewaehlt =
        chooseSaveFile(this,
                       xlsxExportRequest({}, TDM1::DatumStrKurz() + QStringLiteral(" Lagerartikel"),
                                         QStringLiteral("Excel (xlsx)|*.xlsx")));
    if (gewaehlt.isEmpty())
        return;
    XlsxWriter book;
    book.addSheet(QStringLiteral("Lager"), *Sg1);
    saveWorkbook(book, StockOverview::exportFileName(gewaehlt));
}

void TLagFDatDlg::Drucken()
{
    if (!PrnLbDlg)
        return;
    m_nachlesen.finish();
    // The printout's title names the chosen supplier as the list of suppliers gives it.
    m_lieferanten.finish();
    // finish() ends the reading and readAll() makes the grid take in the rows, so the loop below
    // reaches them through rowCount().
    Sg1->readAll();
    QStringList captions;
    QList<std::pair<QString, QString>> filter;
    for (int i = 0; i < m_layout.size(); ++i) {
        captions << m_layout[i].text;
        // Filter i + 1 belongs to field i because of the status column in front.
        filter << std::pair{m_layout[i].text, Sg1->filter(i + 1)};
    }
    QList<StockOverview::PrintRow> rows;
    for (int row = 0; row < Sg1->rowCount(); ++row) {
        // Leaves out the empty row, so an empty list ends in the check below and opens no print
        // dialog.
        const int lagId = Sg1->value(row, spalte(LagIdKey)).toInt();
        if (lagId <= 0)
            continue;
        StockOverview::PrintRow r{lagId, {}};
        for (int c = 1; c <= m_layout.size(); ++c)
            r.cells << Sg1->text(row, c);
        rows << r;
    }
    if (rows.isEmpty())
        return;
    // The print data goes into the grid of the other dialog, which is why PrnLbDlg must exist. It
    // is filled before the print dialog runs.
    StockOverview::fillPrintGrid(PrnLbDlg->SgDat, captions, m_felder, rows);
    TPrinterLagDlg dlg(m_db, this);
    dlg.SelBaum = TitelRechts->text().section(u'<', 0, 0);
    dlg.AnzArt = int(rows.size());
    dlg.Fs1 = StockOverview::filterDescription(filter, Sg1->isFilterActive());
    dlg.Titel = StockOverview::printTitle(BtnBaum->isChecked(), dlg.SelBaum, CB0->currentIndex(), CB0->currentText());
    dlg.exec();
}

void TLagFDatDlg::NeuerLagerartikel()
{
    if (isReadOnly())
        return;
    const auto artId = TArtAusDlg::Auswaehlen(QStringLiteral("Artikel auswählen"), this);
    // No value and an id of 0 or less both mean that no article was chosen, and nothing is
    // created.
    if (!artId || *artId <= 0)
        return;
    const StockOverview::NewItem item = StockOverview::createStockItem(m_db, *artId);
    // The item exists in the database before the editor opens. The flag tells the editor whether
    // it was newly created, and later decides between moving the tree and updating a row.
    BearbeiteLagerartikel(item.lagId, *artId, item.neu);
}

void TLagFDatDlg::BearbeiteLagerartikel(int lagId, int artId, bool neu)
{
    TEdiLagDlg dlg(this);
    dlg.LagNeu = neu;
    dlg.AktLagId = lagId;
    dlg.AktArtId = artId;
    dlg.ReadOnly = isReadOnly();
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Closing without OK can still leave changes behind, which LagMod reports. The list is
    // refreshed in that case too.
    if (!ok && !dlg.LagMod)
        return;
    if (neu) {
        // The tree goes to where the new item is listed: the selected type node when it is one
        // of its places, else its first place; an item without a location row stays where it is.
        const QList<StockOverview::TreePlace> orte = StockOverview::placesOf(m_db, lagId);
        const StockOverview::Selection sel = auswahl();
        const StockOverview::TreePlace gewaehlt{sel.ortFilter, sel.typFilter};
        if (orte.isEmpty())
            LadeLager();
        else
            AktualisiereBaum(sel.typFilter != 0 && orte.contains(gewaehlt) ? gewaehlt : orte.first());
    } else {
        for (int row = 0; row < Sg1->rowCount(); ++row) {
            // Goes through the loaded rows and rereads each one with this stock id.
            if (Sg1->value(row, spalte(LagIdKey)).toInt() == lagId)
                LadeZeile(row, lagId);
        }
    }
    // The row is looked up again by id, because a reload gives the items other row numbers. If the
    // item is not in the list, the selection stays.
    const int row = Sg1->findRow(spalte(LagIdKey), lagId);
    if (row >= 0)
        Sg1->setCurrentRow(row);
}

void TLagFDatDlg::LagerartikelLoeschen()
{
    // The rows and the count of a list still being read are complete first; a count that ran
    // on might or might not see the deletion.
    m_nachlesen.finish();
    // The row is read after finish(), since arriving rows can shift the list and a number taken
    // earlier could point to another item.
    const int row = Sg1->currentRow();
    if (isReadOnly() || row < 0)
        return;
    const int lagId = Sg1->value(row, spalte(LagIdKey)).toInt();
    const int artId = Sg1->value(row, spalte(ArtIdKey)).toInt();
    if (lagId <= 0)
        return;
    const QVariant name = m_db.value("select Art_Bezeichnung from ArtDaten where Art_Id = ?", {artId});
    // The question names the article, so without a name nothing is asked and nothing is deleted.
    if (name.isNull())
        return;
    if (showMessage(Message{MessArtText(23, name.toString()), MsgType::Warning, MsgButton::Yes | MsgButton::No,
                            MsgPlacement::Standard, this})
        != MsgButton::Yes)
        return;
    // The second question comes up just for an article with spare parts; the first answer alone is
    // enough for the others.
    if (StockOverview::hasSpareParts(m_db, artId)
        && showMessage(Message{MessArtText(24), MsgType::Warning, MsgButton::Yes | MsgButton::No,
                               MsgPlacement::Standard, this})
               != MsgButton::Yes)
        return;
    // The grid is touched after the database reports success. On failure the list stays as it is.
    if (!StockOverview::deleteStockItem(m_db, lagId, artId))
        return;
    // The total was counted before the deletion, so it is lowered by hand. While no count is known
    // there is nothing to correct.
    if (m_gesamt)
        --*m_gesamt;
    // Whether it was the last item depends on the rows not read yet.
    if (Sg1->rows().totalRowCount() == 1)
        Sg1->readAll();
    if (Sg1->rows().totalRowCount() > 1) {
        Sg1->removeRow(row);
    } else {
        // The last item leaves the empty, hidden row behind.
        Sg1->updateRow(row, GridRow(QVariantList(Sg1->rows().columns().size())));
        Sg1->setRowHidden(row, true);
        Sg1->setFilterActive(false);
        // The same state that zeigeErsteZeilen() sets up for an empty list, so later filter
        // changes and arrivals treat both alike.
        m_leer = true;
    }
    ZeigeTitel();
    befehleSetzen();
}

void TLagFDatDlg::Bestellen()
{
    const int row = Sg1->currentRow();
    if (row < 0)
        return;
    const auto outcome = StockOverview::orderArticle(m_db, *DBArt, Sg1->value(row, spalte(ArtIdKey)).toInt());
    switch (outcome.kind) {
    case StockOverview::OrderOutcome::NotFound:
        return;
    case StockOverview::OrderOutcome::NoSupplier:
        showMessage(Message{MessArtText(54), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
        return;
    case StockOverview::OrderOutcome::Ordered:
        // Global flag that the order list has changed; it is set for a new entry as well as for an
        // existing one.
        BstGeaendert = true;
        // The two messages take their values in opposite order: number 52 the article and then the
        // firm, number 53 the firm and then the article.
        showMessage(Message{outcome.neu ? MessArtText(52, outcome.bezeichnung, outcome.firma)
                                        : MessArtText(53, outcome.firma, outcome.bezeichnung),
                            MsgType::Information, MsgButton::Ok, MsgPlacement::Standard, this});
        // The status picture depends on open orders, so the row is read again after ordering.
        LadeZeile(row, Sg1->value(row, spalte(LagIdKey)).toInt());
    }
}

void TLagFDatDlg::ArtikelNachschlagen()
{
    const int row = Sg1->currentRow();
    // No current row and an item without an article both give 0, and then nothing is opened.
    const int artId = row >= 0 ? Sg1->value(row, spalte(ArtIdKey)).toInt() : 0;
    if (artId > 0)
        TArtDatDlg::Nachschlagen(artId);
}
