/*
 * Shows what belongs to an old supplier in three tick lists and hands the ticked rows to
 * SupplierTransfer, which moves them to a new supplier. Choosing the old supplier sets m_altId and
 * refills the lists through LadeListen, while choosing the new one only sets m_neuId and its text
 * field. The grids themselves hold the selection: auswahl reads the ticks and the hidden ids back
 * from the cells. Each change of a supplier, a tick or the write permission ends in
 * TauschenAktualisieren, which decides whether the button is enabled. After a move, completed or
 * failed, the lists are read again.
 */
#include "LifTauFrame.h"

#include "CachedDataset.h"
#include "Db.h"
#include "DmArtDb.h"
#include "DmKonDb.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "Messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString AlterLieferantText = QStringLiteral("\"Alter Lieferant\"");

// The tick column has to stay at index 0 in each grid, because angehakt and Selektieren address it
// by that number.
GridColumn anwahl()
{
    return GridColumn{.caption = QStringLiteral("Anwahl"), .kind = CellKind::Check, .alignment = Qt::AlignCenter};
}

GridColumn spalte(const QString &caption, Qt::Alignment alignment = Qt::AlignLeft)
{
    return GridColumn{.caption = caption, .alignment = alignment};
}

// Carries the row's database id without showing it. It comes last in each grid, so the visible
// columns keep the indexes 0 to n-1 that anteile walks through.
GridColumn idSpalte()
{
    return GridColumn{.width = 0, .hidden = true};
}

// Returns the ids in row order; a grid without ticks gives an empty list.
QList<int> angehakt(const ListGrid *grid, int idSpalte)
{
    QList<int> ids;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->isChecked(r, 0))
            ids << grid->value(r, idSpalte).toInt();
    return ids;
}

// Column widths as truncated shares of the grid's width; the last visible column gives way
// until all of them fit.
void anteile(ListGrid *grid, const QList<int> &prozent)
{
    const int breite = grid->viewport()->width();
    int summe = 0;
    for (int c = 0; c < prozent.size(); ++c) {
        const int w = breite * prozent[c] / 100;
        grid->setColumnWidth(c, w);
        summe += w;
    }
    const int letzte = int(prozent.size()) - 1;
    if (summe > breite)
        grid->setColumnWidth(letzte, std::max(0, grid->columnWidth(letzte) - (summe - breite)));
}

} // namespace

TLifTauFrm::TLifTauFrm(Db &db, QWidget *parent) : QWidget(parent), m_db(db), m_transfer(db)
{
    setObjectName(QStringLiteral("LifTauFrm1"));

    auto *gb1 = new QGroupBox(QStringLiteral("Alter Lieferant"), this);
    auto *gb2 = new QGroupBox(QStringLiteral("Neuer Lieferant"), this);
    EdAlt = new QLineEdit(gb1);
    EdNeu = new QLineEdit(gb2);
    BtnAKon = new QToolButton(gb1);
    BtnNKon = new QToolButton(gb2);
    for (QLineEdit *ed : {EdAlt, EdNeu})
        ed->setReadOnly(true);
    for (QToolButton *b : {BtnAKon, BtnNKon}) {
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Lieferant auswählen"));
    }
    EdAlt->setObjectName(QStringLiteral("EdAlt"));
    EdNeu->setObjectName(QStringLiteral("EdNeu"));
    auto *alt = new QHBoxLayout(gb1);
    alt->addWidget(new QLabel(QStringLiteral("Firma :"), gb1));
    alt->addWidget(EdAlt, 1);
    alt->addWidget(BtnAKon);
    auto *neu = new QHBoxLayout(gb2);
    neu->addWidget(new QLabel(QStringLiteral("Firma:"), gb2));
    neu->addWidget(EdNeu, 1);
    neu->addWidget(BtnNKon);

    GB3 = new QGroupBox(QStringLiteral("Liste Aggregate ") + AlterLieferantText, this);
    GB4 = new QGroupBox(QStringLiteral("Liste Artikel ") + AlterLieferantText, this);
    GB5 = new QGroupBox(QStringLiteral("Liste Wartungen  ") + AlterLieferantText, this);
    SgLAgr = new ListGrid(GB3);
    SgLArt = new ListGrid(GB4);
    SgLWart = new ListGrid(GB5);
    SgLAgr->setObjectName(QStringLiteral("SgLAgr"));
    SgLArt->setObjectName(QStringLiteral("SgLArt"));
    SgLWart->setObjectName(QStringLiteral("SgLWart"));
    SgLAgr->setColumns({anwahl(), spalte(QStringLiteral(" Hirarchie")), spalte(QStringLiteral(" Aggregatenamen")),
                        idSpalte()});
    SgLArt->setColumns({anwahl(), spalte(QStringLiteral(" Artikelbezeichnung")),
                        spalte(QStringLiteral(" Artikelnummer / Typ")), spalte(QStringLiteral(" Bestellnummer")),
                        idSpalte()});
    SgLWart->setColumns({anwahl(), spalte(QStringLiteral(" Wartung")),
                         spalte(QStringLiteral(" Wart-Erl."), Qt::AlignCenter), spalte(QStringLiteral(" Aggregatenamen")),
                         idSpalte()});
    // Each grid fills its group box, so hiding the box in LadeListen hides the list together with
    // its title.
    for (auto [box, grid] : {std::pair{GB3, SgLAgr}, {GB4, SgLArt}, {GB5, SgLWart}}) {
        auto *l = new QVBoxLayout(box);
        l->addWidget(grid);
    }
    PMLAgr = auswahlMenu(SgLAgr, QStringLiteral("Alle Aggregate selektieren"));
    PMLArt = auswahlMenu(SgLArt, QStringLiteral("Alle Artikel selektieren"));
    PmLWart = auswahlMenu(SgLWart, QStringLiteral("Alle Wartungen selektieren"));

    BtnTauschen = new QPushButton(QStringLiteral("Tauschen"), this);
    BtnTauschen->setObjectName(QStringLiteral("BtnTauschen"));

    auto *layout = new QVBoxLayout(this);
    auto *lieferanten = new QHBoxLayout;
    lieferanten->addWidget(gb1, 1);
    lieferanten->addWidget(gb2, 1);
    layout->addLayout(lieferanten);
    layout->addWidget(GB3, 1);
    layout->addWidget(GB4, 1);
    layout->addWidget(GB5, 1);
    auto *unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(BtnTauschen);
    layout->addLayout(unten);

    // The picker starts from the supplier already chosen, and its answer goes through the same
    // public method that other callers can use without a dialog.
    connect(BtnAKon, &QToolButton::clicked, this, [this] { AlterLieferant(TKonAusDlg::Auswaehlen(m_altId, this)); });
    connect(BtnNKon, &QToolButton::clicked, this, [this] { NeuerLieferant(TKonAusDlg::Auswaehlen(m_neuId, this)); });
    connect(BtnTauschen, &QPushButton::clicked, this, &TLifTauFrm::BtnTauschenClick);
    // A single tick can make the selection empty or non-empty, so the button is worked out again
    // on each toggle.
    for (ListGrid *grid : {SgLAgr, SgLArt, SgLWart})
        connect(grid, &ListGrid::checkToggled, this, &TLifTauFrm::TauschenAktualisieren);
}

QMenu *TLifTauFrm::auswahlMenu(ListGrid *grid, const QString &alle)
{
    auto *menu = new QMenu(this);
    menu->addAction(alle, this, [this, grid] { Selektieren(grid, true); });
    menu->addAction(QStringLiteral("Selektion aufheben"), this, [this, grid] { Selektieren(grid, false); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object of the connection, so the lambda cannot run once the menu is
    // gone. The position is mapped through the viewport because a scroll area reports it in
    // viewport coordinates.
    connect(grid, &QWidget::customContextMenuRequested, menu,
            [grid, menu](const QPoint &pos) { menu->exec(grid->viewport()->mapToGlobal(pos)); });
    return menu;
}

void TLifTauFrm::Init()
{
    // The ids are cleared before LadeListen runs, since it reads the lists for whatever m_altId
    // holds at that moment.
    m_altId = 0;
    m_neuId = 0;
    EdAlt->clear();
    EdNeu->clear();
    TFmBldDlg::InitFormFont(this);
    for (ListGrid *grid : {SgLAgr, SgLArt, SgLWart})
        InitGrid(grid);
    LadeListen();
}

void TLifTauFrm::setSchreibrecht(bool rw)
{
    // The right is kept as a field because later refreshes of the button, after a tick or a choice
    // of supplier, have to respect it too.
    m_rw = rw;
    TauschenAktualisieren();
}

// Rebuilds all three grids for m_altId. The new rows start unticked, so a reload discards the
// user's selection.
void TLifTauFrm::LadeListen()
{
    const TauschListen l = m_transfer.listen(m_altId);
    QList<GridRow> agr;
    // The cells must follow the order of AgrColumn, with the id last, because auswahl finds them
    // by these indexes. The same holds for the other two lists and their enums.
    for (const TauschAggregat &a : l.aggregate)
        agr << GridRow{false, a.hierarchie, a.name, a.agrId};
    QList<GridRow> art;
    for (const TauschArtikel &a : l.artikel)
        art << GridRow{false, a.bezeichnung, a.techBez, a.bstNummer, a.artId};
    QList<GridRow> wart;
    // The "X" is more than display: auswahl tests this cell for text to tell the two kinds of row
    // apart.
    for (const TauschWartung &w : l.wartungen)
        wart << GridRow{false, w.bezeichnung, w.erledigt ? QStringLiteral("X") : QString(), w.aggregat, w.id};
    SgLAgr->setRows(agr);
    SgLArt->setRows(art);
    SgLWart->setRows(wart);
    // Only the lists that hold rows are shown; with none the (empty) item list stays.
    const bool keine = agr.isEmpty() && art.isEmpty() && wart.isEmpty();
    GB3->setVisible(!agr.isEmpty() || keine);
    GB4->setVisible(!art.isEmpty());
    GB5->setVisible(!wart.isEmpty());
    Spaltenbreiten();
    TauschenAktualisieren();
}

void TLifTauFrm::Spaltenbreiten()
{
    // These shares add up to 102, so the last column gives up the excess: at a width of 1000 the
    // columns get 50, 550 and 420, and the third is cut to 400. The hidden id column is left out
    // of the list.
    anteile(SgLAgr, {5, 55, 42});
    anteile(SgLArt, {5, 33, 33, 33});
    anteile(SgLWart, {5, 51, 5, 40});
}

void TLifTauFrm::resizeEvent(QResizeEvent *event)
{
    // The widths are fixed pixel values derived from the viewport, so they have to be computed
    // again for each new size.
    QWidget::resizeEvent(event);
    Spaltenbreiten();
}

TauschAuswahl TLifTauFrm::auswahl() const
{
    TauschAuswahl a;
    a.agrIds = angehakt(SgLAgr, AgrId);
    a.artIds = angehakt(SgLArt, ArtId);
    for (int r = 0; r < SgLWart->rowCount(); ++r) {
        if (!SgLWart->isChecked(r, WartAnwahl))
            continue;
        (SgLWart->text(r, WartErledigt).isEmpty() ? a.watIds : a.walIds) << SgLWart->value(r, WartId).toInt();
    }
    return a;
}

void TLifTauFrm::TauschenAktualisieren()
{
    // An id of 0 means that no supplier is chosen. The selection is counted afresh from the grids,
    // so no separate counter can drift from the ticks.
    BtnTauschen->setEnabled(m_rw && m_altId > 0 && m_neuId > 0 && auswahl().anzahl() > 0);
}

// Ticks or clears every row of one grid and leaves the other two as they are; the button is
// updated once, after the loop.
void TLifTauFrm::Selektieren(ListGrid *grid, bool an)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setValue(r, 0, an);
    TauschenAktualisieren();
}

void TLifTauFrm::AlterLieferant(const TKonAusDlg::Auswahl &wahl)
{
    // A cancelled picker leaves the old supplier, the lists and their ticks untouched, unlike the
    // new supplier in NeuerLieferant.
    if (wahl.ModalResult == TKonAusDlg::Gewaehlt) {
        m_altId = wahl.KonId;
        EdAlt->setText(m_transfer.firmenText(m_altId));
        LadeListen();
    }
    TauschenAktualisieren();
}

void TLifTauFrm::NeuerLieferant(const TKonAusDlg::Auswahl &wahl)
{
    // A cancelled choice forgets the new supplier altogether: "Tauschen" must never move
    // rows to a company the field no longer names.
    m_neuId = wahl.ModalResult == TKonAusDlg::Gewaehlt ? wahl.KonId : 0;
    EdNeu->setText(m_neuId > 0 ? m_transfer.firmenText(m_neuId) : QString());
    // A company without text counts as not chosen, so a positive m_neuId goes with a name in the
    // field.
    if (EdNeu->text().isEmpty())
        m_neuId = 0;
    TauschenAktualisieren();
}

void TLifTauFrm::BtnTauschenClick()
{
    // This method is public and can be called without a click, so the conditions are checked again
    // here instead of relying on the button's last state.
    TauschenAktualisieren();
    if (!BtnTauschen->isEnabled())
        return;
    // Taken once before the question, so the number the user confirms belongs to exactly the rows
    // that are passed on.
    const TauschAuswahl a = auswahl();
    if (showMessage(Message{MessArtText(150, QString::number(a.anzahl()), EdNeu->text()), MsgType::Confirmation,
                            MsgButton::Yes | MsgButton::No, MsgPlacement::OnForm, window()}) != MsgButton::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_transfer.tauschen(m_altId, m_neuId, a);
    } catch (const DbError &e) {
        // The normal cursor comes back before the error message, which would otherwise wait for an
        // answer under the wait cursor.
        QApplication::restoreOverrideCursor();
        showMessage(Message{failureText(e), MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, window()});
        // Reads the lists from the database again, so that after the failure they show its state;
        // the ticks are lost with it.
        LadeListen();
        return;
    }
    // Either pointer may be null, and then there is nothing to reload. Otherwise their data is
    // read again after the move, before this frame refills its own lists.
    if (DBKon)
        DBKon->LadeDelKon();
    if (DBArt)
        DBArt->IBQArt.refresh();
    QApplication::restoreOverrideCursor();
    LadeListen();
}
