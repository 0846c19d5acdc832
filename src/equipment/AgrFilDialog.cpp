/*
 * Turns a list of excluded equipment types into a check list and back again. The constructor ticks
 * the types that the incoming filter does not exclude, and save() collects the ticked ids, derives
 * the new exclusions from them and notes whether they differ from the old ones. Ticking goes
 * through a short timer that enables "Sichern" only while at least one row is ticked.
 */
#include "AgrFilDialog.h"

#include "ReadOnlyMode.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "VarGlobal.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The order must match both the column definitions and the cells of the rows built in the
// constructor; AtpId is the hidden column from which save() reads the type ids.
enum Column { Anwahl, Icon, Typ, Anzahl, AtpId };

} // namespace

AgrFilDialog::AgrFilDialog(Db &db, const QList<int> &filterIn, QWidget *parent)
    : QDialog(parent), m_types(filterableTypes(db)), m_filterIn(filterIn), m_grid(new ListGrid(this)),
      m_sichern(new QPushButton(QStringLiteral("Sichern"), this))
{
    // The filter it keeps is the user's own view of the tree.
    ReadOnlyMode::optOut(this);
    setWindowTitle(QStringLiteral("Aggregatefilter (Baum)"));
    InitGrid(m_grid);
    m_grid->setBanding(true);
    m_grid->setColumns({
        {.caption = QStringLiteral("Anwahl"), .width = 60, .kind = CellKind::Check, .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral("Icon"), .width = 40, .kind = CellKind::Image, .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral(" Aggregatetyp"), .width = 300},
        {.caption = QStringLiteral("Anz. Aggregate"), .width = 110, .sort = SortStyle::Number,
         .alignment = Qt::AlignCenter},
        {.hidden = true},
    });
    if (FmBldDlg)
        m_grid->setImages(FmBldDlg->IL1.images);
    QList<GridRow> rows;
    // The tick is the inverse of the filter: with filterIn {3} and the types 3 and 5, row 3 starts
    // unticked and row 5 ticked. A negative icon number gives an empty cell.
    for (const FilterableType &type : m_types)
        rows.append({!filterIn.contains(type.atpId), type.icon >= 0 ? QVariant(type.icon) : QVariant(),
                     QStringLiteral(" ") + type.bezeichnung, type.itemCount, type.atpId});
    m_grid->setRows(rows);

    // Each toggle restarts the 100 ms, so a burst of changes leads to one pass over the rows.
    m_timer.setInterval(100);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        bool any = false;
        for (int row = 0; row < m_grid->rowCount() && !any; ++row)
            any = m_grid->isChecked(row, Anwahl);
        m_sichern->setEnabled(any);
    });
    connect(&m_grid->rows(), &ListGridModel::checkToggled, this, [this] { m_timer.start(); });

    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(QStringLiteral("Alle Anwählen"), m_grid);
    auto *none = new QAction(QStringLiteral("Alle Abwählen"), m_grid);
    connect(all, &QAction::triggered, this, [this] { setAll(true); });
    connect(none, &QAction::triggered, this, [this] { setAll(false); });
    m_grid->addActions({all, none});

    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(m_sichern, &QPushButton::clicked, this, &AgrFilDialog::save);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_sichern);
    buttons->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
}

QSize AgrFilDialog::sizeHint() const
{
    // Starts from the layout's own hint and swaps the grid's share of it for the space that the
    // visible columns and all rows take.
    const QSize given = QDialog::sizeHint();
    const QSize list = m_grid->sizeHint();
    int columns = 0;
    for (int c = 0; c < m_grid->rows().columnCount(); ++c)
        if (!m_grid->isColumnHidden(c))
            columns += m_grid->columnWidth(c);
    const int frame = 2 * m_grid->frameWidth();
    const int rows = m_grid->horizontalHeader()->sizeHint().height() + m_grid->verticalHeader()->length() + frame;
    // Nine tenths of the work area, so 1000 pixels give 900; 600 when the work area has no height.
    const int workArea = MdiUnten - MdiOben > 0 ? (MdiUnten - MdiOben) * 9 / 10 : 600;
    // The upper bound is never below given.height(), because std::clamp needs its low bound not to
    // exceed its high bound.
    return {std::max(given.width(), given.width() - list.width() + columns + frame
                                       + m_grid->verticalScrollBar()->sizeHint().width()),
            std::clamp(given.height() - list.height() + rows, given.height(), std::max(given.height(), workArea))};
}

void AgrFilDialog::setAll(bool checked)
{
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setValue(row, Anwahl, checked);
    // Started here as well, so the button is rechecked whether or not setValue() reports a toggle.
    m_timer.start();
}

void AgrFilDialog::save()
{
    QList<int> shown;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (m_grid->isChecked(row, Anwahl))
            shown.append(m_grid->value(row, AtpId).toInt());
    // Both results must be set before accept(), since the caller reads them once the dialog has
    // closed.
    m_filterOut = excludedTypes(m_types, shown);
    m_mody = exclusionsChanged(m_filterIn, m_filterOut);
    accept();
}
