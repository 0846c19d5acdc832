/*
 * Loads all equipment types into a grid, puts the cursor on a proposed one and reports the id of
 * the row the user double-clicks. Typing in the field above the grid narrows the rows by name.
 * Choosing and cancelling both end in done, which stores the id of the current row, so a cancelled
 * dialog changes the next proposal too.
 */
#include "AtpAusDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "TypeChoice.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grid column numbers; the column list and the fields of the select must keep this order.
enum Column { Icon, Bezeichnung, AtpId };

} // namespace

AtpAusDialog::AtpAusDialog(Db &db, int atpId, const ProfileFile &memory, QWidget *parent)
    : QDialog(parent), m_memory(memory), m_atpId(preselectedType(atpId, rememberedType(memory.read()))),
      m_grid(new ListGrid(this)), m_filter(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Aggregatetyp auswählen"));
    InitGrid(m_grid);
    m_grid->setBanding(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setColumns({
        {.caption = QStringLiteral("Icon"), .width = 50, .kind = CellKind::Image, .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral("Aggregatetypbezeichnung"), .width = 300},
        {.hidden = true},
    });
    if (FmBldDlg)
        m_grid->setImages(FmBldDlg->IL1.images);
    QList<GridRow> rows;
    for (const DbRow &r : db.rows("select Atp_Icon, Atp_Bezeichnung, Atp_Id from AtpDaten order by Atp_Bezeichnung"))
        rows.append({r.at(0).isNull() ? 0 : r.at(0).toInt(), r.at(1).toString(), r.at(2).toInt()});
    m_grid->setRows(rows);
    m_grid->sortBy({SortKey{Bezeichnung}});
    // Looked up after sorting, so that the row number fits the sorted grid. Without a match the
    // cursor goes to row 1, to row 0 in a list of one, and to -1 in an empty list.
    const int row = m_atpId > 0 ? m_grid->findRow(AtpId, m_atpId) : -1;
    m_grid->setCurrentRow(row >= 0 ? row : qMin(1, m_grid->rowCount() - 1));

    m_filter->setPlaceholderText(QStringLiteral("Aggregatetypbezeichnung"));
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The asterisks let the text match anywhere in the name: "pump" is filtered as "*pump*".
        m_grid->setFilter(Bezeichnung, QLatin1Char('*') + text + QLatin1Char('*'));
        m_grid->setFilterActive(true);
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &AtpAusDialog::choose);

    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(420, 480);
}

void AtpAusDialog::choose()
{
    const int row = m_grid->currentRow();
    // Without a current row the dialog is still accepted, with 0 as the type.
    m_atpId = row >= 0 ? m_grid->value(row, AtpId).toInt() : 0;
    accept();
}

void AtpAusDialog::done(int result)
{
    // Closing in any way remembers the selected row for the next item without type.
    const int row = m_grid->currentRow();
    const QVariant id = row >= 0 ? m_grid->value(row, AtpId) : QVariant();
    m_memory.write({id.isValid() ? id.toString() : QString()});
    QDialog::done(result);
}
