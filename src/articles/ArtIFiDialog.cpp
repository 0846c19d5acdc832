/*
 * Shows article types and suppliers in two tick grids and turns the unticked rows into two lists
 * of ids. The constructor fills both grids with every row ticked; each showing then unticks the
 * rows whose ids the caller put in LBTyp and LBKon. Accepting rebuilds both lists from the grids,
 * while cancelling leaves them as they were. An empty grid gets one row of null cells, which the
 * tick and id checks pass over. An event filter on the two viewports shares out the column widths
 * at each resize.
 */
#include "ArtIFiDialog.h"

#include "ArticleUsage.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "VarGlobal.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int CheckWidth = 40;
constexpr int IconWidth = 70;
constexpr int CountWidth = 70;

ListGrid *checkGrid(QWidget *parent, const QString &name, QList<GridColumn> columns)
{
    auto *grid = new ListGrid(parent);
    grid->setObjectName(name);
    grid->setColumns(columns);
    InitGrid(grid);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without this policy the grid would not emit customContextMenuRequested, the signal addPopup
    // opens its menu on.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

void addPopup(QWidget *owner, ListGrid *grid, const std::function<void(bool)> &checkAll)
{
    auto *popup = new QMenu(owner);
    // The function is captured by copy because the menu entries run long after the reference
    // passed in has ended.
    popup->addAction(QStringLiteral("alle abwählen"), owner, [checkAll] { checkAll(false); });
    popup->addAction(QStringLiteral("alle anwählen"), owner, [checkAll] { checkAll(true); });
    // An item view reports this position in viewport coordinates, so it is mapped from the
    // viewport and not from the grid, whose header would shift the menu.
    QObject::connect(grid, &QWidget::customContextMenuRequested, owner,
                     [grid, popup](const QPoint &pos) { popup->popup(grid->viewport()->mapToGlobal(pos)); });
}

// Narrows the text column one pixel at a time until the columns up to `last` fit.
void fitColumns(ListGrid *grid, int widest, int last)
{
    const auto total = [&] {
        int width = 0;
        for (int c = 0; c <= last; ++c)
            width += grid->columnWidth(c);
        return width;
    };
    // The second condition ends the loop when the other columns alone are wider than the viewport;
    // the text column then stays at 0.
    while (total() > grid->viewport()->width() && grid->columnWidth(widest) > 0)
        grid->setColumnWidth(widest, grid->columnWidth(widest) - 1);
}

} // namespace

TArtIFiDlg::TArtIFiDlg(Db &db, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ArtIFiDlg"));
    setWindowTitle(QStringLiteral("Filtereinstellung..."));
    const QColor fenster = palette().color(QPalette::Base);
    const GridColumn check{.caption = {}, .width = CheckWidth, .kind = CellKind::Check, .sort = SortStyle::None,
                           .alignment = Qt::AlignCenter, .background = fenster};
    const GridColumn count{.caption = {}, .width = CountWidth, .sort = SortStyle::Number, .alignment = Qt::AlignCenter};
    // Last column of both grids: it carries the record id of the row, unseen by the user, and is
    // read through TypId and KonId.
    const GridColumn id{.caption = {}, .width = 0, .hidden = true, .resizable = false};

    GBTyp = new QGroupBox(QStringLiteral("Artikeltypen"), this);
    SgTyp = checkGrid(GBTyp, QStringLiteral("SgTyp"),
                      {check, {.caption = {}, .width = IconWidth, .kind = CellKind::Image, .alignment = Qt::AlignCenter},
                       {.caption = {}, .width = 200}, count, id});
    SgTyp->setHeaderText(0, TypCheck, QStringLiteral("Filter Artikeltypen"));
    // The caption spans tick, icon and name, so the count column keeps a header of its own. The
    // supplier grid does the same across four columns.
    SgTyp->mergeHeader(0, TypCheck, 1, 3);
    SgTyp->setHeaderText(0, TypAnzahl, QStringLiteral("Anz. Artikel"));
    if (FmBldDlg)
        SgTyp->setImages(FmBldDlg->IlAtpTree.images);
    (new QVBoxLayout(GBTyp))->addWidget(SgTyp);

    auto *gbKon = new QGroupBox(QStringLiteral("Lieferanten (Artikelstamm)"), this);
    SgKon = checkGrid(gbKon, QStringLiteral("SgKon"),
                      {check, {.caption = {}, .width = 200}, {.caption = {}, .width = 150},
                       {.caption = {}, .width = 150}, count, id});
    SgKon->setHeaderText(0, KonCheck, QStringLiteral("Firmendaten"));
    SgKon->mergeHeader(0, KonCheck, 1, 4);
    SgKon->setHeaderText(0, KonAnzahl, QStringLiteral("Anz. Artikel"));
    (new QVBoxLayout(gbKon))->addWidget(SgKon);

    addPopup(this, SgTyp, [this](bool on) { checkAll(SgTyp, on); });
    addPopup(this, SgKon, [this](bool on) { checkAll(SgKon, on); });
    // The viewport's own resize comes after the grid has laid out its scroll bars.
    SgTyp->viewport()->installEventFilter(this);
    SgKon->viewport()->installEventFilter(this);

    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TArtIFiDlg::BtnUebernehmenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnAbbrechen);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GBTyp);
    layout->addWidget(gbKon, 1);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
    resize(640, 600);
    // Comes last because it needs both grids with their columns set.
    fill(db);
}

void TArtIFiDlg::fill(Db &db)
{
    const ArticleUsage usage(db);
    const int iconStart = FmBldDlg ? FmBldDlg->StartImage : 0;
    QList<GridRow> typen;
    // The stored icon number counts from StartImage within the shared image list: with a start of
    // 10, icon 3 shows image 13. A type without an icon keeps a null cell instead of showing the
    // image at the start.
    for (const ArticleUsage::TypeChoice &t : usage.typeChoices())
        typen << GridRow{true, t.icon.isNull() ? QVariant() : QVariant(t.icon.toInt() + iconStart), t.name, t.count,
                         t.atpId};
    // The null tick and null id mark this row as a filler: checkAll leaves it alone and unchecked
    // never reports it.
    if (typen.isEmpty())
        typen << GridRow{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    SgTyp->setRows(typen);
    QList<GridRow> firmen;
    for (const ArticleUsage::SupplierChoice &k : usage.supplierChoices())
        firmen << GridRow{true, k.firma, k.strasse, k.ort, k.count, k.konId};
    if (firmen.isEmpty())
        firmen << GridRow{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    SgKon->setRows(firmen);
}

void TArtIFiDlg::placeInWorkArea()
{
    // With no width, or no more than 80 pixels of height, the dialog keeps its present size and
    // place.
    if (MdiRechts - MdiLinks <= 0 || MdiUnten - MdiOben <= 80)
        return;
    // In an area 1200 wide and 800 high starting at 0, a dialog 640 wide gets the height 720 and
    // stands at 280, 40. The type group is then fixed at 720 / 2 - 70 = 290, and the supplier
    // group takes the remaining space.
    const int hoehe = MdiUnten - MdiOben - 80;
    setGeometry(MdiLinks + (MdiRechts - MdiLinks - width()) / 2, MdiOben + (MdiUnten - MdiOben - hoehe) / 2, width(),
                hoehe);
    GBTyp->setFixedHeight(hoehe / 2 - 70);
}

void TArtIFiDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// It only removes ticks: a row whose id is in neither list keeps the tick it has. Ids without a
// row in the grid are ignored.
void TArtIFiDlg::FormActivate()
{
    for (int r = 0; r < SgTyp->rowCount(); ++r) {
        const int id = SgTyp->value(r, TypId).toInt();
        if (id > 0 && LBTyp.contains(QString::number(id)))
            SgTyp->setValue(r, TypCheck, false);
    }
    for (int r = 0; r < SgKon->rowCount(); ++r) {
        const int id = SgKon->value(r, KonId).toInt();
        // The supplier grid also accepts -1, the row for articles without a supplier. A null id
        // reads as 0 and so matches nothing in either grid.
        if ((id > 0 || id == -1) && LBKon.contains(QString::number(id)))
            SgKon->setValue(r, KonCheck, false);
    }
}

// Works for both grids because the tick is column 0 in each. With 4 ticked and 7 and -1 unticked,
// the result is "7", "-1", or just "7" when withoutSupplier is false.
QStringList TArtIFiDlg::unchecked(const ListGrid *grid, int idColumn, bool withoutSupplier)
{
    QStringList ids;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QVariant id = grid->value(r, idColumn);
        if (id.isNull() || grid->isChecked(r, 0))
            continue;
        if (id.toInt() > 0 || (withoutSupplier && id.toInt() == -1))
            ids << QString::number(id.toInt());
    }
    return ids;
}

// Both lists are replaced as a whole, so an id that has no row drops out. They are set before
// accept(), so the caller finds them complete once the dialog has closed.
void TArtIFiDlg::BtnUebernehmenClick()
{
    LBTyp = unchecked(SgTyp, TypId, false);
    LBKon = unchecked(SgKon, KonId, true);
    accept();
}

void TArtIFiDlg::checkAll(ListGrid *grid, bool checked)
{
    // A null tick belongs to the filler row of an empty grid; setting it would give that row a
    // value.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->value(r, 0).isNull())
            grid->setValue(r, 0, checked);
}

bool TArtIFiDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == SgTyp->viewport()) {
            const int breite = SgTyp->viewport()->width();
            SgTyp->setColumnWidth(TypCheck, CheckWidth);
            SgTyp->setColumnWidth(TypIcon, IconWidth);
            SgTyp->setColumnWidth(TypAnzahl, CountWidth);
            // The name takes what the fixed columns leave, plus one pixel that fitColumns takes
            // back if it does not fit. At a viewport width of 500 this is 500 - 40 - 70 - 70 + 1 =
            // 321, narrowed to 320.
            SgTyp->setColumnWidth(TypName, std::max(0, breite - CheckWidth - IconWidth - CountWidth) + 1);
            fitColumns(SgTyp, TypName, TypAnzahl);
        } else if (watched == SgKon->viewport()) {
            const int breite = SgKon->viewport()->width();
            // Street and town get equal shares, and the company column below takes the rest,
            // including the remainder of the division. At 650 wide they get 166 each and the
            // company 650 - 40 - 332 - 70 + 1 = 209, narrowed to 208.
            const int drittel = std::max(0, (breite - 150) / 3);
            SgKon->setColumnWidth(KonCheck, CheckWidth);
            SgKon->setColumnWidth(KonStrasse, drittel);
            SgKon->setColumnWidth(KonOrt, drittel);
            SgKon->setColumnWidth(KonAnzahl, CountWidth);
            SgKon->setColumnWidth(KonFirma, std::max(0, breite - CheckWidth - 2 * drittel - CountWidth) + 1);
            fitColumns(SgKon, KonFirma, KonAnzahl);
        }
    }
    // The resize is only observed, never swallowed, so the viewport still handles it itself.
    return QDialog::eventFilter(watched, event);
}
