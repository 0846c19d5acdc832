/*
 * Lets the user pick one equipment item from a filtered, sorted list. The items are read once at
 * construction; ListeLaden fills the grid with those the check boxes admit, then applies sort
 * order, column widths and text filters, while typing in a filter box goes through applyFilters
 * alone. Mouse and resize events of the grid's viewport arrive in eventFilter, which hands them to
 * choose and layoutColumns. choose stores the result before it calls accept, and both accept and
 * reject end in done, where the machine number setting is written back.
 */
#include "AgrAusDialog.h"

#include "DBVexaProf.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "VarGlobal.h"
#include "WinColor.h"
#include "WorkArea.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// The filter boxes are created as children of m_filterBar, so that member has to stay declared
// before them in the class. MsrAusBaum decides which of the two MSR texts the items carry.
TAgrAusDlg::TAgrAusDlg(Db &db, int grpId, const ProfileFile &memory, QWidget *parent)
    : QDialog(parent), m_memory(memory), m_items(readAgrAusItems(db, MsrAusBaum)), m_grpId(grpId),
      m_grid(new ListGrid(this)), m_cb0(new QCheckBox(QStringLiteral("Strukturebenen ausblenden"), this)),
      m_cb1(new QCheckBox(QStringLiteral("Nur Objekte der entsprechneden Abteilung laden"), this)),
      m_cb2(new QCheckBox(QStringLiteral("Maschinennummer anstelle des übergeortneten Aggregats"), this)),
      m_filterBar(new QWidget(this)), m_fs0(new QLineEdit(m_filterBar)),
      m_filters{new QLineEdit(m_filterBar), new QLineEdit(m_filterBar), new QLineEdit(m_filterBar)}
{
    setObjectName(QStringLiteral("AgrAusDlg"));
    setWindowTitle(QStringLiteral("Aggregat Auswählen"));
    InitGrid(m_grid);
    m_grid->setObjectName(QStringLiteral("Sg1"));
    m_grid->setBanding(true);
    m_grid->setBandColor(fromWinColor(16117735));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    if (FmBldDlg)
        m_grid->setImages(FmBldDlg->IL1.images);
    // Double clicks and resizes reach the viewport, not the grid widget around it, so the event
    // filter has to sit there.
    m_grid->viewport()->installEventFilter(this);

    // The boxes get their starting state before their signals are connected. Otherwise ListeLaden
    // would run on a half-built dialog, and maschNrSwitched would shift filters that nobody has
    // typed.
    m_cb0->setChecked(true);
    m_cb1->setEnabled(false);
    m_cb2->setChecked(agrAusMaschNr(memory.read()));
    if (grpId > 0) {
        m_cb1->setEnabled(true);
        const QVariant name = db.value("select Grp_Name from GrpDaten where Grp_Id = ?", {grpId});
        if (name.isValid())
            m_cb1->setText(QStringLiteral("Nur Objekte der Abteilung \"%1\" laden").arg(name.toString()));
    }
    connect(m_cb0, &QCheckBox::toggled, this, &TAgrAusDlg::ListeLaden);
    connect(m_cb1, &QCheckBox::toggled, this, &TAgrAusDlg::ListeLaden);
    connect(m_cb2, &QCheckBox::toggled, this, &TAgrAusDlg::maschNrSwitched);

    // m_fs0 covers the icon column, which has no text to filter; read-only, it just fills the gap
    // in the row of boxes.
    m_fs0->setReadOnly(true);
    for (QLineEdit *edit : m_filters)
        connect(edit, &QLineEdit::textChanged, this, &TAgrAusDlg::applyFilters);

    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Each filter box sits over its column, whatever widths the columns take and wherever
    // the list is scrolled to.
    m_filterBar->setFixedHeight(m_fs0->sizeHint().height());
    QHeaderView *header = m_grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &TAgrAusDlg::placeFilters);
    connect(header, &QHeaderView::geometriesChanged, this, &TAgrAusDlg::placeFilters);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TAgrAusDlg::placeFilters);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_cb0);
    bottom->addWidget(m_cb1);
    bottom->addWidget(m_cb2);
    bottom->addStretch();
    bottom->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    TFmBldDlg::InitFormFont(this);

    // The first fill comes last, when the columns, filter boxes and layout it works on all exist.
    // An empty list gets no current row (-1).
    ListeLaden();
    m_grid->setCurrentRow(m_grid->rowCount() > 0 ? 0 : -1);
    fillWorkArea(this, 40, QSize(900, 600));
}

AgrAusOptions TAgrAusDlg::options() const
{
    return {m_cb0->isChecked(), m_cb1->isChecked(), m_grpId, m_cb2->isChecked()};
}

void TAgrAusDlg::ListeLaden()
{
    const AgrAusOptions shown = options();
    const QStringList headers = agrAusHeaders(shown.maschNr);
    // The user's sort order outlives the refill; the first fill sorts by the first text column.
    QList<SortKey> order = m_grid->sortOrder();
    if (order.isEmpty())
        order = {SortKey{AgrAusCol1}};
    // The captions change with CB2 but the column positions do not. The hidden fifth column holds
    // the item's id, which choose reads, so agrAusCells must return its values in this same order.
    m_grid->setColumns({
        {.caption = headers[AgrAusIcon], .width = 50, .kind = CellKind::Image, .sort = SortStyle::None,
         .alignment = Qt::AlignCenter},
        {.caption = headers[AgrAusCol1]},
        {.caption = headers[AgrAusCol2]},
        {.caption = headers[AgrAusCol3]},
        {.hidden = true},
    });
    QList<GridRow> rows;
    for (const AgrAusItem &item : m_items)
        if (agrAusShows(item, shown))
            rows.append(GridRow(agrAusCells(item, shown.maschNr)));
    m_grid->setRows(rows);
    m_grid->sortBy(order);
    layoutColumns();
    applyFilters();
}

// Turns each box's text into a pattern with a star on both sides: "pump" becomes "*pump*", an
// empty box "**". The title shows the grid's row count against all items read, including those the
// check boxes leave out.
void TAgrAusDlg::applyFilters()
{
    for (int i = 0; i < 3; ++i)
        m_grid->setFilter(AgrAusCol1 + i, QLatin1Char('*') + m_filters[i]->text() + QLatin1Char('*'));
    m_grid->setFilterActive(true);
    setWindowTitle(agrAusCaption(m_grid->rowCount(), int(m_items.size())));
}

// Moves the typed filters along with their columns before the list is refilled. The signals are
// blocked because each setText would otherwise filter the old columns by a half-moved set of
// texts; ListeLaden applies all three at once.
void TAgrAusDlg::maschNrSwitched(bool on)
{
    const auto moved = agrAusFiltersAfterSwitch({m_filters[0]->text(), m_filters[1]->text(), m_filters[2]->text()}, on);
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker quiet(m_filters[i]);
        m_filters[i]->setText(moved[i]);
    }
    ListeLaden();
}

// Closes the dialog as accepted even for row -1 or a row without an item; the id is then 0 and the
// description empty. The description comes from m_items because its grid column depends on CB2.
void TAgrAusDlg::choose(int row)
{
    const bool carriesItem = row >= 0 && row < m_grid->rowCount() && m_grid->value(row, AgrAusId).toInt() != 0;
    m_agrId = carriesItem ? m_grid->value(row, AgrAusId).toInt() : 0;
    m_agrBez.clear();
    if (carriesItem)
        for (const AgrAusItem &item : m_items)
            if (item.agrId == m_agrId)
                m_agrBez = item.bezeichnung;
    accept();
}

// Runs for a cancelled dialog too, so the machine number setting is kept whichever way the dialog
// closes.
void TAgrAusDlg::done(int result)
{
    m_memory.write(agrAusFilLines(m_cb2->isChecked()));
    QDialog::done(result);
}

// The double click is consumed, so the grid does not act on it as well; a resize is passed on
// after the columns are fitted.
bool TAgrAusDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        choose(m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row());
        return true;
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        layoutColumns();
    return QDialog::eventFilter(watched, event);
}

// Gives two text columns 32 percent each and the last one the rest, so rounding leaves no gap: a
// viewport of 900 gives 50, 288, 288 and 274. In a very narrow viewport the rest would be negative
// and is held at 0.
void TAgrAusDlg::layoutColumns()
{
    const int width = m_grid->viewport()->width();
    const int share = width * 32 / 100;
    m_grid->setColumnWidth(AgrAusIcon, 50);
    m_grid->setColumnWidth(AgrAusCol1, share);
    m_grid->setColumnWidth(AgrAusCol2, share);
    m_grid->setColumnWidth(AgrAusCol3, std::max(0, width - 50 - 2 * share));
    placeFilters();
}

void TAgrAusDlg::placeFilters()
{
    const QHeaderView *header = m_grid->horizontalHeader();
    // The viewport's left edge in the coordinates of m_filterBar. The section positions added
    // below are relative to the viewport and already include the horizontal scroll.
    const int left = m_grid->viewport()->mapTo(this, QPoint(0, 0)).x() - m_filterBar->x();
    const QList<QLineEdit *> boxes{m_fs0, m_filters[0], m_filters[1], m_filters[2]};
    for (int i = 0; i < boxes.size(); ++i) {
        const int column = AgrAusIcon + i;
        boxes[i]->setGeometry(left + header->sectionViewportPosition(column), 0, header->sectionSize(column),
                              m_filterBar->height());
    }
}

int chooseEquipmentItem(int grpId, QWidget *parent)
{
    TAgrAusDlg dialog(DM1->db(), grpId, ProfileFile(AgrAusFilFile), parent);
    const int w = MdiRechts - MdiLinks;
    const int h = MdiUnten - MdiOben;
    // A dialog narrower than the work area is centred across it with a third of the spare height
    // above: in an area 1200 wide, a 900 wide dialog starts 150 from the left. A wider one stays
    // where the constructor put it.
    if (dialog.width() < w)
        dialog.move(MdiLinks + (w - dialog.width()) / 2, MdiOben + (h - dialog.height()) / 3);
    return dialog.exec() == QDialog::Accepted ? dialog.AgrId() : 0;
}
