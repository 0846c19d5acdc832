/*
 * Lets the user tick the article and equipment types to show and returns the unticked ones as id
 * sets in LBArt and LBAgr. The article rows are read once in the constructor, while the equipment
 * rows depend on the hidden article types and are rebuilt by AgrTypenLaden after each change
 * there. LBAgr carries the equipment ticks across these rebuilds. The caller has to fill both sets
 * before showing the dialog, because the first showEvent applies them.
 */
#include "ArtInfFDialog.h"

#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds either grid with the five columns of Col, so that the same loops can work on both. The
// title spans check, icon and name, and the type id stays in the hidden last column.
ListGrid *typeGrid(QWidget *parent, const QString &name, const QString &title, const QString &countTitle)
{
    auto *grid = new ListGrid(parent);
    grid->setObjectName(name);
    grid->setColumns({{.caption = title, .width = 40, .kind = CellKind::Check, .sort = SortStyle::None,
                       .alignment = Qt::AlignCenter, .background = QColor(Qt::white)},
                      {.caption = {}, .width = 70, .kind = CellKind::Image, .sort = SortStyle::None,
                       .alignment = Qt::AlignCenter},
                      {.caption = {}, .width = 200, .sort = SortStyle::None},
                      {.caption = countTitle, .width = 110, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                      {.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true}});
    InitGrid(grid);
    grid->mergeHeader(0, 0, 1, 3);
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (FmBldDlg)
        grid->setImages(FmBldDlg->IlAtpTree.images);
    return grid;
}

// The icon number counts from StartImage, and a type without one keeps an empty cell.
GridRow typeRow(const SparePartsTypeCount &t, bool checked)
{
    const int iconStart = FmBldDlg ? FmBldDlg->StartImage : 0;
    return GridRow{checked, t.icon.isNull() ? QVariant() : QVariant(t.icon.toInt() + iconStart), t.name, t.count,
                   t.atpId};
}

// A grid without types keeps one empty line under its header.
void setTypeRows(ListGrid *grid, QList<GridRow> rows)
{
    // The empty id of this line reads as 0. Loops over the rows therefore test for an id above 0
    // before they use a row.
    if (rows.isEmpty())
        rows << GridRow{{}, {}, {}, {}, {}};
    grid->setRows(rows);
}

} // namespace

TArtInfFDlg::TArtInfFDlg(Db &db, QWidget *parent) : QDialog(parent), m_data(db)
{
    setObjectName(QStringLiteral("ArtInfFDlg"));
    setWindowTitle(QStringLiteral("Filtereinstellung..."));
    setWindowFlag(Qt::Tool);

    SgArtTyp = typeGrid(this, QStringLiteral("SgArtTyp"), QStringLiteral("Filter Artikel (Als Wartungsersatzteil)"),
                        QStringLiteral("Anz. Artikel"));
    SgAgrTyp = typeGrid(this, QStringLiteral("SgAgrTyp"),
                        QStringLiteral("Filter Aggregate (Mit Wartungesersatzteilen)"),
                        QStringLiteral("Anz. Aggregate"));
    GbArtTyp = new QGroupBox(QStringLiteral("Artikeltypen"), this);
    (new QVBoxLayout(GbArtTyp))->addWidget(SgArtTyp);
    auto *gbAgr = new QGroupBox(QStringLiteral("Aggregatetypen"), this);
    (new QVBoxLayout(gbAgr))->addWidget(SgAgrTyp);

    for (ListGrid *grid : {SgArtTyp, SgAgrTyp}) {
        auto *menu = new QMenu(grid);
        menu->addAction(QStringLiteral("alle abwählen"), this, [this, grid] { setAllChecked(grid, false); });
        menu->addAction(QStringLiteral("alle anwählen"), this, [this, grid] { setAllChecked(grid, true); });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, menu,
                [menu, grid](const QPoint &p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
    }
    // Only article ticks have an effect at once, as they decide which equipment types are listed.
    // Equipment ticks stay in their grid until they are collected.
    connect(SgArtTyp, &ListGrid::checkToggled, this, &TArtInfFDlg::SgArtTypCheckBoxMouseUp);

    auto *uebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    uebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(uebernehmen, &QPushButton::clicked, this, &TArtInfFDlg::BtnUebernehmenClick);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(uebernehmen);
    buttons->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GbArtTyp);
    layout->addWidget(gbAgr, 1);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
    resize(520, 600);

    // The hidden types are not known yet during construction, so each row starts ticked and
    // FormActivate corrects it.
    QList<GridRow> rows;
    for (const SparePartsTypeCount &t : m_data.articleTypeCounts())
        rows << typeRow(t, true);
    setTypeRows(SgArtTyp, rows);
}

void TArtInfFDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs for the first show only; showing the dialog again keeps the ticks as they are.
    if (!m_activated)
        FormActivate();
}

void TArtInfFDlg::FormActivate()
{
    m_activated = true;
    // A tick means shown, so it is the opposite of being contained in LBArt.
    for (int r = 0; r < SgArtTyp->rowCount(); ++r)
        if (SgArtTyp->value(r, ColId).toInt() > 0)
            SgArtTyp->setValue(r, ColCheck, !LBArt.contains(SgArtTyp->value(r, ColId).toInt()));
    AgrTypenLaden();
}

// Replaces the equipment rows by those that belong to the current LBArt. A type not in LBAgr comes
// up ticked, including one that was not listed before.
void TArtInfFDlg::AgrTypenLaden()
{
    QList<GridRow> rows;
    for (const SparePartsTypeCount &t : m_data.equipmentTypeCounts(LBArt))
        rows << typeRow(t, !LBAgr.contains(t.atpId));
    setTypeRows(SgAgrTyp, rows);
}

QSet<int> TArtInfFDlg::uncheckedIds(const ListGrid *grid)
{
    QSet<int> ids;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->isChecked(r, ColCheck) && grid->value(r, ColId).toInt() > 0)
            ids.insert(grid->value(r, ColId).toInt());
    return ids;
}

void TArtInfFDlg::SgArtTypCheckBoxMouseUp()
{
    // Must be set before the rebuild below, which queries with LBArt.
    LBArt = uncheckedIds(SgArtTyp);
    // The equipment types the user unticked or ticked again here stay so when the list
    // is rebuilt for the new article types.
    for (int r = 0; r < SgAgrTyp->rowCount(); ++r) {
        // Only listed types are updated, and an id without a row keeps its place in LBAgr. If type
        // 7 is unticked, vanishes with its article type and returns later, it is unticked again.
        const int id = SgAgrTyp->value(r, ColId).toInt();
        if (id <= 0)
            continue;
        if (SgAgrTyp->isChecked(r, ColCheck))
            LBAgr.remove(id);
        else
            LBAgr.insert(id);
    }
    AgrTypenLaden();
}

void TArtInfFDlg::setAllChecked(ListGrid *grid, bool checked)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, ColId).toInt() > 0)
            grid->setValue(r, ColCheck, checked);
    // Called once after the loop, so the equipment list is rebuilt for the final state of the
    // article ticks. The equipment grid has nothing depending on it.
    if (grid == SgArtTyp)
        SgArtTypCheckBoxMouseUp();
}

void TArtInfFDlg::BtnUebernehmenClick()
{
    // Both sets are taken from the grids as they stand, before accept() ends exec() and the caller
    // reads them.
    LBArt = uncheckedIds(SgArtTyp);
    LBAgr = uncheckedIds(SgAgrTyp);
    accept();
}
