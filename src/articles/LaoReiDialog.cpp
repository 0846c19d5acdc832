/*
 * Lets the user put a stock item's storage locations in order and hands back the first two as a
 * list of ids. Auswaehlen runs the dialog and returns that list, or nothing when it was cancelled.
 * The constructor loads the locations, brings them into their starting order and keeps each row's
 * starting number in a hidden column; verschieben compares against it to find out whether there is
 * anything to save. sichern builds the list from the rows as they then stand.
 */
#include "LaoReiDialog.h"

#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "VarGlobal.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

std::optional<QString> TLaoReiDlg::Auswaehlen(int lagId, const QString &lasIds, const QPoint &at, QWidget *owner)
{
    TLaoReiDlg dialog(lagId, lasIds, owner);
    // Kept 5 pixels inside the right and bottom edges of the work area.
    QPoint pos = at;
    // With MdiRechts at 1000, a dialog 360 wide asked for at x = 800 would end at 1160, beyond
    // 995, so it moves to x = 635. When the work area has no width, x stays as given.
    if (MdiRechts > MdiLinks && pos.x() + dialog.width() > MdiRechts - 5)
        pos.setX(MdiRechts - 5 - dialog.width());
    if (MdiUnten > MdiOben && pos.y() + dialog.height() > MdiUnten - 5)
        pos.setY(MdiUnten - 5 - dialog.height());
    dialog.move(pos);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.LasIds;
}

TLaoReiDlg::TLaoReiDlg(int lagId, const QString &lasIds, QWidget *parent) : QDialog(parent), LasIds(lasIds)
{
    setObjectName(QStringLiteral("LaoReiDlg"));
    setWindowTitle(QStringLiteral("Reihenfolge Lagerorte bestimmen"));
    Sg1 = new ListGrid(this);
    Sg1->setColumns({{.caption = "Nr.", .width = 50, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                     {.caption = " Bezeichnung", .sort = SortStyle::None},
                     {.width = 0, .sort = SortStyle::None, .hidden = true},
                     {.width = 0, .sort = SortStyle::None, .hidden = true}});
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    InitGrid(Sg1);
    BtnUp = new QPushButton(QStringLiteral("▲"), this);
    BtnDown = new QPushButton(QStringLiteral("▼"), this);
    BtnSichern = new QPushButton(QStringLiteral("Speichern und schliessen"), this);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnUp, &QPushButton::clicked, this, [this] { verschieben(-1); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { verschieben(1); });
    connect(BtnSichern, &QPushButton::clicked, this, &TLaoReiDlg::sichern);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(Sg1, &QAbstractItemView::clicked, this, &TLaoReiDlg::updateButtons);
    auto *side = new QVBoxLayout;
    side->addWidget(BtnUp);
    side->addWidget(BtnDown);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(Sg1, 1);
    top->addLayout(side);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSichern);
    buttons->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
    resize(360, 300);

    LasResult las = DM1->db().reading([&](Tx &tx) { return TFmBldDlg::LadeLas(tx, lagId, lasIds); });
    // The locations the row's list names lead, in its order; the others follow in the stock
    // item's own order (as the locations were created), not by name as the grid lists them.
    QSet<int> genannt;
    // Each id ends with a semicolon, so the split yields one part more than there are ids: "12;7;"
    // gives 12, 7 and an empty part, which the loop's bound leaves out.
    const QStringList teile = lasIds.split(u';');
    for (qsizetype i = 0; i + 1 < teile.size(); ++i)
        genannt.insert(teile[i].trimmed().toInt());
    // LadeLas put the named ones first, in the list's order.
    const auto andere = std::find_if(las.rows.begin(), las.rows.end(),
                                     [&](const LasRow &r) { return !genannt.contains(r.Las_Id); });
    // Only the part behind the named locations is sorted, so the order of the named ones survives:
    // the list "12;7;" with the locations 3, 7, 9 and 12 gives 12, 7, 3, 9.
    std::sort(andere, las.rows.end(), [](const LasRow &a, const LasRow &b) { return a.Las_Id < b.Las_Id; });
    QList<GridRow> rows;
    for (const LasRow &r : las.rows)
        rows << GridRow{int(rows.size()) + 1, r.Lao_Bezeichnung, r.Las_Id, int(rows.size()) + 1};
    Sg1->setRows(rows);
    const QColor grey(0x80, 0x80, 0x80);
    for (int r = 3; r < Sg1->rowCount(); ++r)
        Sg1->setCellStyle(r, ColBezeichnung, CellStyle{{}, grey, false});
    if (Sg1->rowCount() > 0)
        Sg1->setCurrentRow(0);
    BtnSichern->setEnabled(false);
    updateButtons();
}

void TLaoReiDlg::verschieben(int step)
{
    const int row = Sg1->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= Sg1->rowCount())
        return;
    Sg1->rows().moveRow(row, to);
    bool changed = false;
    // The numbers follow the new positions while ColStart keeps the old ones. Moving a row down
    // and up again brings every number back to its start, so saving is disabled again. The colour
    // belongs to the position, not to the location, and is therefore set anew for every row.
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        Sg1->setValue(r, ColNr, r + 1);
        changed = changed || Sg1->value(r, ColStart).toInt() != r + 1;
        Sg1->setCellStyle(r, ColBezeichnung, CellStyle{{}, r < 3 ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80), false});
    }
    Sg1->setCurrentRow(to);
    BtnSichern->setEnabled(changed);
    updateButtons();
}

// Without a current row (-1) both buttons are off; the first row cannot go up and the last cannot
// go down.
void TLaoReiDlg::updateButtons()
{
    const int row = Sg1->currentRow();
    BtnUp->setEnabled(row > 0);
    BtnDown->setEnabled(row >= 0 && row < Sg1->rowCount() - 1);
}

// Rows with the ids 12, 7 and 3 give "12;7;", a single row gives "12;". The closing semicolon is
// part of the format, since the constructor ignores whatever follows the last one.
void TLaoReiDlg::sichern()
{
    LasIds.clear();
    for (int r = 0; r < std::min(2, Sg1->rowCount()); ++r)
        LasIds += Sg1->text(r, ColLasId) + u';';
    accept();
}
