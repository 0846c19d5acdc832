/*
 * Shows the columns of a configurable list as rows that can be ticked and dragged, and saves them
 * as the current user's layout. The rows are loaded at the first showing, edited in the grid alone
 * and read back by choices when the user saves; cancelling writes nothing.
 */
#include "KonTabDialog.h"

#include "Db.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "Messages.h"
#include "ReadOnlyMode.h"
#include "VarGlobal.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The order must match the setColumns call and the values of each GridRow in load. Width and
// Number are hidden and only carried along for saving.
enum Column { Chosen, Caption, Width, Number };
} // namespace

TKonTabDlg::TKonTabDlg(Db &db, QWidget *parent)
    : QDialog(parent), Sg1(new ListGrid(this)), BtnOk(new QPushButton(QStringLiteral("Speichern/Beenden"), this)),
      BtnAbbrechen(new QPushButton(QStringLiteral("&Abbrechen"), this)), m_db(db)
{
    // Every user keeps his own column layout, whatever his rights in the module.
    ReadOnlyMode::optOut(this);
    setFont(QFont(FormFontName, FormFontSize));
    resize(460, 560);
    Sg1->setColumns({
        {.caption = {}, .width = 60, .kind = CellKind::Check, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
        {.caption = {}, .width = 300, .sort = SortStyle::None},
        {.caption = {}, .hidden = true},
        {.caption = {}, .hidden = true},
    });
    Sg1->setHeaderRows(1);
    // The header row has no captions and is folded away.
    Sg1->setHeaderRowHeight(0, 0);
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    Sg1->setRowDragEnabled(true);
    Sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(BtnOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(BtnAbbrechen, QDialogButtonBox::RejectRole);
    BtnOk->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg1);
    layout->addWidget(buttons);

    connect(Sg1, &ListGrid::checkToggled, this, &TKonTabDlg::updateSaveButton);
    connect(BtnOk, &QPushButton::clicked, this, &TKonTabDlg::save);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TKonTabDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading waits for the first showing because the caller sets AnzText, AnzBereich and AnzTyp
    // after construction. A later showing keeps the rows as they stand.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    fitColumns();
}

void TKonTabDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitColumns();
}

void TKonTabDlg::fitColumns()
{
    const int width = Sg1->viewport()->width();
    Sg1->setColumnWidth(Chosen, width * 20 / 100);
    // The caption takes the remainder, so rounding leaves no gap: 403 splits into 80 and 323.
    Sg1->setColumnWidth(Caption, width - width * 20 / 100);
}

void TKonTabDlg::load()
{
    setWindowTitle(" Ansicht " + AnzText + " anpassen ...");
    QList<GridRow> rows;
    for (const LayoutChoice &c : ColumnLayout(m_db, AnzBereich, AnzTyp, AktBenId).choices())
        rows << GridRow{c.checked, c.text, c.width, c.feldNr};
    Sg1->setRows(rows);
    Sg1->setCurrentRow(0);
    updateSaveButton();
}

QList<LayoutChoice> TKonTabDlg::choices() const
{
    QList<LayoutChoice> choices;
    // Row order is the column order, so a dragged row is saved at its new place.
    for (int r = 0; r < Sg1->rowCount(); ++r)
        choices << LayoutChoice{Sg1->isChecked(r, Chosen), Sg1->text(r, Caption), Sg1->value(r, Width).toInt(),
                                Sg1->value(r, Number).toInt()};
    return choices;
}

// A layout needs at least one ticked column before it can be saved.
void TKonTabDlg::updateSaveButton()
{
    bool any = false;
    for (int r = 0; r < Sg1->rowCount() && !any; ++r)
        any = Sg1->isChecked(r, Chosen);
    BtnOk->setEnabled(any);
}

void TKonTabDlg::save()
{
    try {
        // The dialog closes only when save reports success; on false it stays open with its rows.
        if (ColumnLayout(m_db, AnzBereich, AnzTyp, AktBenId).save(choices()))
            accept();
    } catch (const DbError &e) {
        // The layout stays as it was; the user may try again or cancel.
        showMessage(e.message(), MsgType::Error);
    }
}
