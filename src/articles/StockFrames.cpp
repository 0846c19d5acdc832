/*
 * Two embeddable frames, each a single grid filled from the database for one article: its
 * purchase-order lines, and its work-order parts with a reserved quantity. The constructors fix
 * the columns, Init applies the look, and LadeDaten queries through the global DM1 and hands the
 * grid a complete row list. Each row's values must stay in the order of the columns set in the
 * constructor, since they are matched by position alone.
 */
#include "StockFrames.h"

#include "BstFDatDialog.h"
#include "NumberFormat.h"
#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"

#include <QVBoxLayout>

namespace {

// Only reservations of a quantity are listed.
constexpr double KeineReservierung = 0;

// The frame becomes the Qt parent of the grid and the layout, so it deletes both and callers keep
// a plain pointer.
ListGrid *frameGrid(QWidget *frame, const QList<GridColumn> &columns)
{
    auto *grid = new ListGrid(frame);
    grid->setColumns(columns);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

void initFrame(QWidget *frame, ListGrid *grid)
{
    TFmBldDlg::InitFormFont(frame);
    InitGrid(grid);
    grid->setBandColor(QColor(0xE7, 0xEF, 0xF5));
}

// A null quantity converts to 0 and is shown as a zero, not as an empty cell.
QString number(const QVariant &v)
{
    return formatZahl(v.toDouble(), 2, false);
}

} // namespace

TBstUbsFrm::TBstUbsFrm(QWidget *parent) : QWidget(parent)
{
    const auto centred = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    Sg = frameGrid(this, {{.caption = "Status", .width = 40, .kind = CellKind::Image, .alignment = centred},
                          {.caption = " Bestellung", .width = 110, .alignment = centred},
                          {.caption = " Datum", .width = 80, .alignment = centred},
                          {.caption = " Lieferant"},
                          {.caption = " Bestellt", .width = 70, .alignment = right},
                          {.caption = " Geliefert", .width = 70, .alignment = right},
                          {.caption = " Einheit", .width = 70, .alignment = centred}});
}

void TBstUbsFrm::Init()
{
    initFrame(this, Sg);
    QList<QPixmap> states;
    // The list position is the status the rows carry: status 0 shows node icon 1, status 3 shows
    // node icon 4.
    for (int status = 0; status < 4; ++status)
        states << TBstFDatDlg::nodeIcon(1 + status).pixmap(16, 16);
    Sg->setImages(states);
}

void TBstUbsFrm::LadeDaten(int ArtId)
{
    QList<GridRow> rows;
    // The outer join keeps orders without a supplier; their company cell stays empty.
    for (const DbRow &r : DM1->db().rows(
             "select Bst_Status, Bst_Nummer, Bst_Datum, Kon_Firma, Bat_Anzahl, Bat_Geliefert, Bat_ArtEinheit "
             "from BatDaten join BstDaten on Bat_BstId = Bst_Id left outer join KonDaten on Bst_KonId = Kon_Id "
             "where Bat_ArtId = ? order by Bst_Datum desc",
             {ArtId})) {
        // Keeps the index within the four pixmaps from Init: a null status gives 0, a status of 7
        // gives 3.
        const int status = qBound(0, r.at(0).toInt(), 3);
        rows << GridRow{status, r.at(1), r.at(2).toDate(), r.at(3), number(r.at(4)), number(r.at(5)), r.at(6)};
    }
    Sg->setRows(rows);
}

TResUbsFrm::TResUbsFrm(QWidget *parent) : QWidget(parent)
{
    const auto centred = Qt::AlignCenter;
    Sg = frameGrid(this, {{.caption = "Anzahl", .width = 50, .alignment = Qt::AlignRight | Qt::AlignVCenter},
                          {.caption = "Einheit", .width = 50, .alignment = centred},
                          {.caption = "W-Datum", .width = 80, .alignment = centred},
                          {.caption = "Warungsreferenz", .width = 100, .alignment = centred},
                          {.caption = " Aggregat"},
                          {.caption = " MSR-Nummer", .width = 200}});
}

void TResUbsFrm::Init()
{
    initFrame(this, Sg);
}

void TResUbsFrm::LadeDaten(int ArtId)
{
    QList<GridRow> rows;
    // The date shown is Wal_IstDatum, or Wal_SollDatum where that is null, yet rows sort by
    // Wal_SollDatum first, so the visible dates can appear out of order. A null Ers_Reserviert
    // fails the comparison and drops out like a zero.
    for (const DbRow &r : DM1->db().rows(
             "select Ers_Reserviert, Art_Einheit, coalesce(Wal_IstDatum, Wal_SollDatum), Wal_Referenz, "
             "Agr_Bezeichnung, Agr_Benadr from ErsDaten join WalDaten on Ers_WalId = Wal_Id "
             "join AgrDaten on Wal_AgrId = Agr_Id join ArtDaten on Ers_ArtId = Art_Id "
             "where Ers_ArtId = ? and Ers_Reserviert > ? order by Wal_SollDatum, Wal_IstDatum",
             {ArtId, KeineReservierung}))
        rows << GridRow{number(r.at(0)), r.at(1), r.at(2).toDate(), r.at(3), r.at(4), r.at(5)};
    Sg->setRows(rows);
}
