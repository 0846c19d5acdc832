/*
 * Shows orders with a tick each and, below them, the spare parts the ticked ones need, and passes
 * both on for printing. Showing the dialog runs Laden(), which queries the orders by the opener's
 * settings, ticks them all and then has the parts worked out; a changed tick renews the parts
 * alone. The last results stay in m_auftraege and m_teile, and printing takes its data from there,
 * using the grid only to learn which orders are ticked and in what order.
 */
#include "WalRslDialog.h"

#include "NumberFormat.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "PrinterRslDialog.h"
#include "VarGlobal.h"
#include "WinColor.h"
#include "WorkArea.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor Anzeigefarbe = fromWinColor(16117735);

// Columns of the order list; the last holds Wal_Id.
enum { RslAnwahl = 0, RslTyp = 1, RslWalId = 9 };

// The overview's images of an open order and of a fault.
int typBild(int herkunft)
{
    // Only faults, origin 11, have an image of their own here; the other origins share one.
    return herkunft == 11 ? 25 : 20;
}

} // namespace

TWalRslDlg::TWalRslDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("WalRslDlg"));
    if (parent)
        setWindowIcon(parent->windowIcon());
    resize(1100, 700);

    GB1 = new QGroupBox(this);
    Sg1 = new ListGrid(GB1);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // Laden() fills the cells in this order, and RslAnwahl, RslTyp and RslWalId name positions 0,
    // 1 and 9 of it. Moving a column means changing all of these.
    Sg1->setColumns({
        {.caption = QStringLiteral("Anwahl"), .width = 70, .kind = CellKind::Check, .sort = SortStyle::None,
         .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral("Typ"), .width = 70, .kind = CellKind::Image, .sort = SortStyle::Number,
         .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral("Priorität"), .width = 80, .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral("Ist-Datum"), .width = 80, .sort = SortStyle::Date, .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral(" Wartung/Störung"), .width = 200},
        {.caption = QStringLiteral(" Aggregat"), .width = 200},
        {.caption = QStringLiteral(" MSR-Nr."), .width = 150},
        {.caption = QStringLiteral(" Bearbeiter"), .width = 100},
        {.caption = QStringLiteral(" Refernznummer"), .width = 110, .alignment = Qt::AlignCenter},
        {.caption = QString(), .width = 0, .sort = SortStyle::Number, .hidden = true},
    });
    Sg1->setImages(FmBldDlg ? FmBldDlg->IlAtpTree.images : QList<QPixmap>{});
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setBandColor(Anzeigefarbe);
    // The column argument is dropped because the grid has just one check column.
    connect(Sg1, &ListGrid::checkToggled, this, [this](int row, int, bool checked) { tickGeaendert(row, checked); });

    auto *GB2 = new QGroupBox(QStringLiteral("Ersatzteile"), this);
    Sg = new ListGrid(GB2);
    Sg->setObjectName(QStringLiteral("Sg"));
    // ersatzteileLaden() fills these twelve columns in order. The three hidden ones take the
    // article id, the missing quantity as text and the stock item id.
    Sg->setColumns({
        {.caption = QStringLiteral("Anzahl"), .width = 80, .sort = SortStyle::Number, .alignment = Qt::AlignCenter,
         .decimals = 2},
        {.caption = QStringLiteral("Einheit"), .width = 80, .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral("Lager"), .width = 70, .kind = CellKind::Check, .sort = SortStyle::Number,
         .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral(" Lagerorte"), .width = 150},
        {.caption = QStringLiteral(" Artikelbezeichnung"), .width = 150},
        {.caption = QStringLiteral(" Artikelnummer/Typ "), .width = 150},
        {.caption = QStringLiteral(" Bestellnummer"), .width = 150},
        {.caption = QStringLiteral(" Lieferant"), .width = 150},
        {.caption = QStringLiteral("Einheitspreis"), .width = 130, .alignment = Qt::AlignRight},
        {.caption = QString(), .width = 0, .hidden = true},
        {.caption = QString(), .width = 0, .hidden = true},
        {.caption = QString(), .width = 0, .hidden = true},
    });
    InitGrid(Sg);
    Sg->setBanding(true);
    Sg->setBandColor(Anzeigefarbe);
    // The rows are worked out from the ticks above, so there is nothing to enter here.
    Sg->setEditTriggers(QAbstractItemView::NoEditTriggers);

    BtnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    BtnDrucken->setObjectName(QStringLiteral("BtnDrucken"));
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    connect(BtnDrucken, &QPushButton::clicked, this, &TWalRslDlg::BtnDruckenClick);
    // Result 3 differs from Accepted (1) and Rejected (0), so an opener using exec() can tell this
    // button from the Esc key.
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { done(3); });

    (new QVBoxLayout(GB1))->addWidget(Sg1);
    (new QVBoxLayout(GB2))->addWidget(Sg);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnDrucken);
    buttons->addWidget(BtnAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GB1, 1);
    layout->addWidget(GB2, 1);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
}

void TWalRslDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Laden();
}

void TWalRslDlg::Laden()
{
    // The titles are set here and not in the constructor, because the opener assigns Titel and
    // Offen only after construction.
    setWindowTitle(QStringLiteral("Materialliste zu Wartungen / Entstörungen (") + Titel + QStringLiteral(")"));
    GB1->setTitle(Offen ? QStringLiteral("Offene Wartungen") : QStringLiteral("Geplante Wartungen"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_auftraege = RslAuftraege(m_db, Typ, Offen, GrpAktiv);
    QList<GridRow> rows;
    rows.reserve(m_auftraege.size());
    // The first cell is the tick, so a reload discards the user's earlier selection.
    for (const RslAuftrag &a : m_auftraege)
        rows << GridRow{true, typBild(a.herkunft), a.prioritaet, a.istDatum, a.bezeichnung, a.aggregat, a.benAdr,
                        a.bearbeiter, a.referenz, a.walId};
    // The rows must be in the grid before ersatzteileLaden(), which reads the ticked ids from
    // them.
    Sg1->setRows(rows);
    Sg1->fitColumnsToContents();
    ersatzteileLaden();
    QApplication::restoreOverrideCursor();
}

// The ids come from the hidden column and not from the row's position in m_auftraege, as sorting
// the grid changes the positions.
QList<int> TWalRslDlg::angewaehlteWalIds() const
{
    QList<int> ids;
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (Sg1->isChecked(r, RslAnwahl))
            ids << Sg1->value(r, RslWalId).toInt();
    return ids;
}

// The grid already holds the new tick when this runs. With orders 5 and 8 ticked, removing 5
// leaves 8; removing 8 as well would leave none, so its tick is put back and the parts are read
// for 8 again.
void TWalRslDlg::tickGeaendert(int row, bool checked)
{
    // At least one order stays ticked.
    if (!checked && angewaehlteWalIds().isEmpty())
        Sg1->setValue(row, RslAnwahl, true);
    ersatzteileLaden();
}

void TWalRslDlg::ersatzteileLaden()
{
    // All ticked orders are evaluated together, so an article that several of them need is added
    // up instead of being listed per order.
    m_teile = RslErsatzteile(m_db, angewaehlteWalIds());
    QList<GridRow> rows;
    rows.reserve(m_teile.size());
    for (const RslTeil &t : m_teile) {
        GridRow row{t.anzahl, t.einheit, t.lager, t.lagerort, t.artikel, t.techBez, t.bstNummer, t.lieferant,
                    RslPreisText(t.preis), t.artId, t.reserviert ? formatZahl(t.anzahl, 2, false) : QString(),
                    t.lagId};
        // Columns 0 to 8 are the visible ones; the three after them are hidden and need no colour.
        if (t.reserviert)
            for (int c = 0; c < 9; ++c)
                row.styles[c].foreground = Qt::red;
        rows << row;
    }
    Sg->setRows(rows);
    // An empty list has no row 0 to select.
    if (!rows.isEmpty())
        Sg->setCurrentRow(0);
}

void TWalRslDlg::BtnDruckenClick()
{
    const QList<int> ids = angewaehlteWalIds();
    QList<RslAuftrag> angewaehlt;
    // The ids form the outer loop, so the printout follows the order of the rows on screen and not
    // that of the query.
    for (int id : ids)
        for (const RslAuftrag &a : m_auftraege)
            if (a.walId == id)
                angewaehlt << a;
    // The parts match the ticks because each tick change renews m_teile. The handover comes before
    // the print dialog opens, so that the data is in place when the user starts printing.
    RslDruckUebergabe(angewaehlt, m_teile);
    TPrinterRslDlg dialog(this);
    dialog.adjustSize();
    // Comes after adjustSize(), since centring needs the final size.
    centreInWorkArea(&dialog, 3);
    dialog.exec();
    // The result of exec() is not looked at, so the lists are read again after a cancelled print
    // dialog as well.
    Laden();
}
