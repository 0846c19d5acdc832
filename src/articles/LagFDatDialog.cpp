#include "LagFDatDialog.h"

#include "ArtAusDialog.h"
#include "ArtDatDialog.h"
#include "ColumnLayout.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmArtDb.h"
#include "EdiLagDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QString LagIdKey = QStringLiteral("LAG_ID#");
const QString ArtIdKey = QStringLiteral("ART_ID#");

} // namespace

TLagFDatDlg::TLagFDatDlg(QWidget *parent) : ModuleWindow(parent), m_db(DM1->db())
{
    setWindowTitle(QStringLiteral("Lagerartikel"));
    setHelpContext(20);
    StockOverview::ensureStandardLocation(m_db);

    auto *popup = new QMenu(this);
    popup->addAction(QStringLiteral("Neuer Lagerartikel"), this, &TLagFDatDlg::NeuerLagerartikel)
        ->setEnabled(!isReadOnly());
    popup->addAction(QStringLiteral("Lagerartikel Löschen"), this, &TLagFDatDlg::LagerartikelLoeschen)
        ->setEnabled(!isReadOnly());
    popup->addAction(QStringLiteral("Artikel nachschlagen"), this, &TLagFDatDlg::ArtikelNachschlagen)
        ->setObjectName(QStringLiteral("PmArtikel"));

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Neuer Lagerartikel"), this, &TLagFDatDlg::NeuerLagerartikel)
        ->setEnabled(!isReadOnly());
    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    bearbeiten->addAction(QStringLiteral("Löschen"), this, &TLagFDatDlg::LagerartikelLoeschen)->setEnabled(!isReadOnly());
    QMenu *ansicht = new QMenu(QStringLiteral("Ansicht"), this);
    ansicht->addAction(QStringLiteral("Lieferantendaten aktualisieren"), this, &TLagFDatDlg::LadeLieferanten);
    QAction *extras = extrasMenu()->menuAction();
    menuBar()->insertMenu(extras, datei);
    menuBar()->insertMenu(extras, bearbeiten);
    menuBar()->insertMenu(extras, ansicht);

    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    addToolButton(bar, "BtnNeuArtikel", "Neuer Lagerartikel", Command::New, [this] { NeuerLagerartikel(); })
        ->setEnabled(!isReadOnly());
    addToolButton(bar, "BtnAusschneiden", "Objekt löschen", Command::Delete, [this] { LagerartikelLoeschen(); })
        ->setEnabled(!isReadOnly());
    bar->addSeparator();
    addToolButton(bar, "BtnBestellen", "In Bestelliste aufnehmen", Command::Rates, [this] { Bestellen(); });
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
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sg1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) { popup->popup(Sg1->viewport()->mapToGlobal(pos)); });
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const int lagId = Sg1->value(index.row(), spalte(LagIdKey)).toInt();
        if (lagId > 0)
            BearbeiteLagerartikel(lagId, Sg1->value(index.row(), spalte(ArtIdKey)).toInt(), false);
    });

    auto *splitter = new QSplitter(this);
    splitter->addWidget(treePanel(QStringLiteral("Lager / Lagerorte"), TV1, popup));
    splitter->addWidget(Sg1);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    LadeSpalten();
    LadeLieferanten();
    LadeBaum();
    connect(TV1, &QTreeWidget::currentItemChanged, this, [this] { LadeLager(); });
    connect(CB0, &QComboBox::activated, this, [this] {
        m_konFilter = CB0->currentData().toInt();
        LadeBaum();
    });
    connect(BtnBaum, &QToolButton::toggled, this, [this](bool baum) {
        TV1->parentWidget()->setVisible(baum);
        LadeLager();
    });
    if (StockOverview::startsInListMode(m_db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {58})))
        BtnBaum->setChecked(false);
}

void TLagFDatDlg::activated()
{
    for (int row = 0; row < Sg1->rowCount(); ++row)
        LadeZeile(row, Sg1->value(row, spalte(LagIdKey)).toInt());
}

int TLagFDatDlg::spalte(const QString &key) const
{
    return Sg1->columnOfKey(key);
}

void TLagFDatDlg::LadeBaum()
{
    const QSignalBlocker blocker(TV1);
    TV1->clear();
    auto *root = new QTreeWidgetItem(TV1, {QStringLiteral("Lager")});
    root->setData(0, Qt::UserRole, 0);
    root->setData(0, Qt::UserRole + 1, -2);
    for (const StockOverview::LocationNode &ort : StockOverview::loadTree(m_db, m_konFilter)) {
        auto *ortNode = new QTreeWidgetItem(root, {ort.text});
        ortNode->setData(0, Qt::UserRole, ort.laoId);
        ortNode->setData(0, Qt::UserRole + 1, 1);
        for (const StockOverview::TypeNode &typ : ort.types) {
            auto *typNode = new QTreeWidgetItem(ortNode, {typ.text});
            typNode->setData(0, Qt::UserRole, typ.atpId);
            typNode->setData(0, Qt::UserRole + 1, 0);
        }
    }
    root->setExpanded(true);
    TV1->setCurrentItem(root);
    LadeLager();
}

void TLagFDatDlg::LadeLieferanten()
{
    CB0->clear();
    for (const StockOverview::Supplier &s : StockOverview::loadSuppliers(m_db))
        CB0->addItem(s.text, s.konId);
    const int index = CB0->findData(m_konFilter);
    m_konFilter = index < 0 ? StockOverview::AlleLieferanten : m_konFilter;
    CB0->setCurrentIndex(std::max(index, 0));
}

void TLagFDatDlg::LadeSpalten()
{
    ColumnLayout layout(m_db, QStringLiteral("LAG"), 0, AktBenId);
    m_felder.clear();
    QList<GridColumn> columns;
    columns << GridColumn{.caption = {}, .width = 40, .sort = SortStyle::Number, .resizable = false};
    for (const LayoutField &f : layout.fields({1, 2, 3, 4, 5, 6})) {
        GridColumn c = f.column();
        if (StockOverview::isNumberField(f.feldId))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << c;
        m_felder << f.feldId.toUpper();
    }
    columns << GridColumn{.caption = {}, .width = 0, .key = ArtIdKey, .hidden = true};
    columns << GridColumn{.caption = {}, .width = 0, .key = LagIdKey, .hidden = true};
    Sg1->setColumns(columns);
}

StockOverview::Selection TLagFDatDlg::auswahl() const
{
    StockOverview::Selection sel;
    sel.konFilter = m_konFilter;
    const QTreeWidgetItem *node = TV1->currentItem();
    if (!BtnBaum->isChecked() || !node)
        return sel;
    const int kind = node->data(0, Qt::UserRole + 1).toInt();
    if (kind == 1) {
        sel.ortFilter = node->data(0, Qt::UserRole).toInt();
    } else if (kind == 0) {
        sel.typFilter = node->data(0, Qt::UserRole).toInt();
        sel.ortFilter = node->parent()->data(0, Qt::UserRole).toInt();
    }
    return sel;
}

namespace {

GridRow gridRow(const StockOverview::StockRow &r)
{
    QVariantList cells{r.image};
    for (const QString &c : r.cells)
        cells << c;
    cells << r.artId << r.lagId;
    return GridRow(cells);
}

} // namespace

void TLagFDatDlg::LadeLager()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<GridRow> rows;
    for (const StockOverview::StockRow &r : StockOverview::loadRows(m_db, m_felder, auswahl()))
        rows << gridRow(r);
    Sg1->setRows(rows);
    if (Sg1->sortOrder().isEmpty())
        Sg1->sortBy({{2, Qt::AscendingOrder}, {3, Qt::AscendingOrder}});
    else
        Sg1->resort();
    ZeigeTitel();
    QApplication::restoreOverrideCursor();
}

void TLagFDatDlg::LadeZeile(int row, int lagId)
{
    if (const auto r = StockOverview::loadRow(m_db, m_felder, lagId))
        Sg1->updateRow(row, gridRow(*r));
}

void TLagFDatDlg::ZeigeTitel()
{
    QString lieferant = CB0->currentText();
    if (const int p = lieferant.indexOf('('); p >= 0)
        lieferant = lieferant.left(p);
    setWindowTitle(QStringLiteral("%1 Lagerartikel von <%2> bearbeiten").arg(Sg1->rowCount()).arg(lieferant.trimmed())
                   + (isReadOnly() ? QStringLiteral(" (RO)") : QString()));
}

void TLagFDatDlg::NeuerLagerartikel()
{
    if (isReadOnly())
        return;
    const auto artId = TArtAusDlg::Auswaehlen(QStringLiteral("Artikel auswählen"), this);
    if (!artId || *artId <= 0)
        return;
    const StockOverview::NewItem item = StockOverview::createStockItem(m_db, *artId);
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
    if (!ok && !dlg.LagMod)
        return;
    if (neu) {
        LadeBaum();
    } else {
        for (int row = 0; row < Sg1->rowCount(); ++row) {
            if (Sg1->value(row, spalte(LagIdKey)).toInt() == lagId)
                LadeZeile(row, lagId);
        }
    }
    const int row = Sg1->findRow(spalte(LagIdKey), lagId);
    if (row >= 0)
        Sg1->setCurrentRow(row);
}

void TLagFDatDlg::LagerartikelLoeschen()
{
    const int row = Sg1->currentRow();
    if (isReadOnly() || row < 0)
        return;
    const int lagId = Sg1->value(row, spalte(LagIdKey)).toInt();
    const int artId = Sg1->value(row, spalte(ArtIdKey)).toInt();
    const QVariant name = m_db.value("select Art_Bezeichnung from ArtDaten where Art_Id = ?", {artId});
    if (lagId <= 0 || name.isNull())
        return;
    if (showMessage(Message{MessArtText(23, name.toString()), MsgType::Warning, MsgButton::Yes | MsgButton::No,
                            MsgPlacement::Standard, this})
        != MsgButton::Yes)
        return;
    if (StockOverview::hasSpareParts(m_db, artId)
        && showMessage(Message{MessArtText(24), MsgType::Warning, MsgButton::Yes | MsgButton::No,
                               MsgPlacement::Standard, this})
               != MsgButton::Yes)
        return;
    if (StockOverview::deleteStockItem(m_db, lagId, artId))
        Sg1->removeRow(row);
    ZeigeTitel();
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
        BstGeaendert = true;
        showMessage(Message{outcome.neu ? MessArtText(52, outcome.bezeichnung, outcome.firma)
                                        : MessArtText(53, outcome.firma, outcome.bezeichnung),
                            MsgType::Information, MsgButton::Ok, MsgPlacement::Standard, this});
        LadeZeile(row, Sg1->value(row, spalte(LagIdKey)).toInt());
    }
}

void TLagFDatDlg::ArtikelNachschlagen()
{
    const int row = Sg1->currentRow();
    if (row >= 0)
        TArtDatDlg::Nachschlagen(Sg1->value(row, spalte(ArtIdKey)).toInt());
}
