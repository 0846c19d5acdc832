/*
 * Shows the equipment list with user-defined columns, a type menu and column filters. The
 * constructor fills the type menu, then the columns, then the rows, and LadeDaten() depends on
 * both earlier steps. Rows are loaded either at once or as a sorted first portion with the rest
 * read in the background, which restArrived() joins on and checks for order. Filter input goes
 * straight to the grid, and a short timer then brings the filter button and panel title into line.
 * The hidden types are written to a profile file when the window is asked to close.
 */
#include "AgrUbsDialog.h"

#include "CheckListMenu.h"
#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "KonTabDialog.h"
#include "ListGrid.h"
#include "ProfileFile.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int OverviewHelpContext = 29;
const QString FilterFile = QStringLiteral("AgrUbsFil.Ini");
const QString Bereich = QStringLiteral("AGR");
const QString Passiv = QStringLiteral(" Filter (passiv)");
const QString Aktiv = QStringLiteral(" Filter (aktiv)");

// Turns list rows into grid rows with the icon in cell 0 and the values behind it, so layout field
// i appears in column i + 1. Icon 2 with iconStart 10 gives image 12; an icon without a number
// converts to 0 and gives the image at iconStart itself.
QList<GridRow> gridRows(const QList<EquipmentListRow> &list, int iconStart)
{
    QList<GridRow> rows;
    rows.reserve(list.size());
    for (const EquipmentListRow &r : list) {
        GridRow row;
        row.cells.reserve(r.values.size() + 1);
        row.cells << QVariant(r.icon.toInt() + iconStart);
        for (const QString &v : r.values)
            row.cells << v;
        rows << row;
    }
    return rows;
}

} // namespace

TAgrUbsDlg::TAgrUbsDlg(QWidget *parent)
    : ModuleWindow(parent), m_data(DM1->db()), m_layout(DM1->db(), Bereich, 0, AktBenId)
{
    setObjectName(QStringLiteral("AgrUbsDlg"));
    setHelpContext(OverviewHelpContext);
    setWindowTitle(QStringLiteral("Aggregateliste"));

    SgAnz = new ListGrid(this);
    // The rest joins the list a portion at a time: the count comes with the last.
    connect(&SgAnz->rows(), &ListGridModel::completed, this, &TAgrUbsDlg::showCaption);
    SgAnz->setObjectName(QStringLiteral("SgAnz"));
    InitGrid(SgAnz);
    SgAnz->setBanding(true);
    SgAnz->setBandColor(QColor::fromRgb(0xE7, 0xEF, 0xF5));
    SgAnz->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #FFFFB1; selection-color: black; }"));
    SgAnz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgAnz->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (FmBldDlg)
        SgAnz->setImages(FmBldDlg->IlAtpTree.images);
    setCentralWidget(SgAnz);
    SgAnz->installEventFilter(this);
    SgAnz->setWidthStore(std::make_unique<LayoutWidthStore>([this] { return m_layout; }, 1, m_fields));
    connect(SgAnz, &ListGrid::columnWidthChanged, this, &TAgrUbsDlg::SgAnzUpdateColumnSize);
    connect(&SgAnz->rows(), &ListGridModel::orderChanged, this, &TAgrUbsDlg::showCaption);

    PFilter = new QGroupBox(Passiv, this);
    PFilter->setObjectName(QStringLiteral("PFilter"));
    PFilter->setAutoFillBackground(true);
    auto *filterLayout = new QVBoxLayout(PFilter);
    filterLayout->addWidget(new QLabel(QStringLiteral("Spaltenfilter:"), PFilter));
    m_filterScroll = new QScrollArea(PFilter);
    // The mask places its fields at fixed positions and sets its own size; the scroll area has to
    // keep that size in order to scroll it.
    m_filterScroll->setWidgetResizable(false);
    filterLayout->addWidget(m_filterScroll);
    auto *schliessen = new QToolButton(PFilter);
    schliessen->setText(QStringLiteral("Schliessen"));
    connect(schliessen, &QToolButton::clicked, PFilter, &QWidget::hide);
    filterLayout->addWidget(schliessen, 0, Qt::AlignRight);
    PFilter->resize(360, 320);
    PFilter->hide();

    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    CL1 = new QToolButton(this);
    CL1->setObjectName(QStringLiteral("CL1"));
    CL1->setText(QStringLiteral("Aggregatetypen"));
    CL1->setPopupMode(QToolButton::InstantPopup);
    CL1Menu = new QMenu(CL1);
    CL1->setMenu(CL1Menu);
    // The menu stays open so that several types can be changed in one go; the list is reloaded
    // once, when the menu closes.
    keepOpenWhileChecking(CL1Menu);
    connect(CL1Menu, &QMenu::aboutToHide, this, &TAgrUbsDlg::CL1Exit);
    // The type counts arrive with the rest of the rows, so the read is completed before the menu
    // shows its texts.
    connect(CL1Menu, &QMenu::aboutToShow, this, [this] { m_read.finish(); });
    bar->addWidget(CL1);
    addToolButton(bar, QStringLiteral("BtnAnzeige"), QStringLiteral("Anzeige definieren"), Command::Columns,
                  [this] { BtnAnzeigeClick(); });
    addToolButton(bar, QStringLiteral("BtnFilterZeigen"), QStringLiteral("Filtermaske einblenden"),
                  Command::FilterPanel, [this] { BtnFilterZeigenClick(); });
    BtnFilter = addToolButton(bar, QStringLiteral("BtnFilter"), QStringLiteral("Filter aktivieren"), Command::Filter,
                              [this] { BtnFilterClick(); });
    BtnFilter->setCheckable(true);
    bar->addSeparator();
    addToolButton(bar, QStringLiteral("BtnSeitenbreite"), QStringLiteral("Spalten auf Seite ausrichten"),
                  Command::FitWidth, [this] { BtnSeitenbreiteClick(); });
    addToolButton(bar, QStringLiteral("BtnOptimal"), QStringLiteral("Spalten optimal einpassen"),
                  Command::FitContents, [this] { BtnOptimalClick(); });
    addToolButton(bar, QStringLiteral("BtnOriginalbreite"), QStringLiteral("Spalten in Originalbreite"),
                  Command::OriginalWidth, [this] { BtnOriginalbreiteClick(); });
    bar->addSeparator();
    addToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Datenlisten exportieren"), Command::Export,
                  [this] { BtnExportClick(); });
    addToolButton(bar, QStringLiteral("BtnZwischenablage"), QStringLiteral("In Zwischenablage kopieren"),
                  Command::Edit, [this] {
                      m_read.finish();
                      SgAnz->copyToClipboard(false);
                  });
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(OverviewHelpContext); });

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    QMenu *exportMenu = new QMenu(QStringLiteral("&Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TAgrUbsDlg::BtnExportClick);
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
    menuBar()->insertMenu(extrasMenu()->menuAction(), exportMenu);

    Timer1 = new QTimer(this);
    // Restarted with every keystroke in a filter field, so the timer fires 200 ms after the last
    // one and not in between.
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TAgrUbsDlg::Timer1Timer);

    TFmBldDlg::InitFormFont(this);
    // The order is needed: LadeDaten() reads the checked types from the menu and the field keys
    // from m_fields.
    fillTypes();
    SpaltenLaden();
    LadeDaten();
    Timer1->start();
}

// Builds the type menu and CB1 in step: action i belongs to the id CB1[i], and the other methods
// rely on this pairing. The file names the hidden types, so a type it does not mention, such as a
// newly created one, starts out checked.
void TAgrUbsDlg::fillTypes()
{
    const QSet<int> hidden = EquipmentList::hiddenTypes(ProfileFile(FilterFile).read().value_or(QStringList()));
    CL1Menu->clear();
    CB1.clear();
    // The types' counts come with the rest of the rows: counting reads the whole register.
    m_choices = m_data.types();
    // Makes the next load count the types, as the texts just set have no counts yet.
    m_counted = false;
    for (const EquipmentTypeChoice &c : std::as_const(m_choices)) {
        QAction *a = CL1Menu->addAction(c.text);
        a->setCheckable(true);
        a->setChecked(!hidden.contains(c.id));
        CB1 << c.id;
    }
}

QSet<int> TAgrUbsDlg::shownTypes() const
{
    QSet<int> ids;
    const QList<QAction *> actions = CL1Menu->actions();
    for (int i = 0; i < actions.size() && i < CB1.size(); ++i)
        if (actions[i]->isChecked())
            ids.insert(CB1[i]);
    return ids;
}

// Changes the check mark alone; the rows follow with the next LadeDaten(). An id that is not in
// the menu is ignored.
void TAgrUbsDlg::setTypeShown(int id, bool shown)
{
    const int i = int(CB1.indexOf(id));
    if (i >= 0)
        CL1Menu->actions().at(i)->setChecked(shown);
}

void TAgrUbsDlg::activated()
{
    SgAnz->setFocus();
}

// Sets up the columns from the stored layout: column 0 is the fixed type icon, and the layout
// fields follow from column 1. It leaves the rows to the caller, which has to run LadeDaten()
// afterwards because the field keys may have changed.
void TAgrUbsDlg::SpaltenLaden()
{
    SgAnz->setFilterActive(false);
    m_fields = m_layout.fields({1, 2, 3, 4});
    QList<GridColumn> columns{{.caption = QStringLiteral("Typ"), .width = TypWidth, .kind = CellKind::Image,
                               .sort = SortStyle::None, .alignment = Qt::AlignCenter, .resizable = false,
                               .imageText = imageNames(m_data.typeNamesByIcon(FmBldDlg ? FmBldDlg->StartImage : 0))}};
    for (const LayoutField &f : m_fields) {
        GridColumn c = f.column();
        c.alignment = EquipmentList::alignment(f.feldId);
        c.sort = EquipmentList::sortStyle(f.feldId);
        columns << c;
    }
    SgAnz->setColumns(columns);
    SgAnz->setHeaderRowHeight(0, 24);
    // Sort keys and filters refer to column numbers, which may stand for other fields after
    // setColumns(), so both are dropped before the mask is rebuilt.
    SgAnz->rows().clearSortOrder();
    SgAnz->clearFilters();
    FilterMaskeAufbauen();
}

// Creates a label and an input for each column that has a key. k counts the lines of the mask
// while c is the grid column, so a skipped column leaves no gap: the third field sits at y = 52
// whatever its column.
void TAgrUbsDlg::FilterMaskeAufbauen()
{
    delete m_filterMask;
    m_filterMask = new QWidget;
    int k = 0;
    for (int c = 1; c < SgAnz->rows().columnCount(); ++c) {
        if (SgAnz->columnKey(c).isEmpty())
            continue;
        auto *label = new QLabel(SgAnz->column(c).caption, m_filterMask);
        label->setObjectName(QStringLiteral("LFS") + QString::number(c + 1));
        label->move(8, 4 + 26 * k);
        auto *edit = new QLineEdit(m_filterMask);
        // The name carries the column number plus one, so column 1 gets "EFS2"; filterEdit() finds
        // the field by the same rule.
        edit->setObjectName(QStringLiteral("EFS") + QString::number(c + 1));
        edit->setGeometry(148, 26 * k, 152, 22);
        const QString condition = SgAnz->filter(c);
        // A lone "*" matches everything and is shown as an empty field. setText does not emit
        // textEdited, so filling the field does not set a filter.
        edit->setText(condition == QStringLiteral("*") ? QString() : condition);
        connect(edit, &QLineEdit::textEdited, this, [this, c](const QString &text) { EDF1KeyUp(c, text); });
        ++k;
    }
    m_filterMask->resize(308, 26 * k + 4);
    m_filterScroll->setWidget(m_filterMask);
    PFilter->setTitle(Passiv);
}

QLineEdit *TAgrUbsDlg::filterEdit(int column) const
{
    return m_filterMask ? m_filterMask->findChild<QLineEdit *>(QStringLiteral("EFS") + QString::number(column + 1))
                        : nullptr;
}

// Reloads the rows for the checked types and current columns while keeping the user's sort order
// where possible. A long list may be shown in part first, with the rest following through
// restArrived(). The override cursor set here must be restored on every way out, so an early
// return would leave the wait cursor standing.
void TAgrUbsDlg::LadeDaten()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A rest still being read belongs to the former types or columns and must not join the new
    // list.
    m_read.drop();
    SgAnz->setFilterActive(false);
    QStringList keys;
    for (const LayoutField &f : m_fields)
        keys << f.feldId;
    const QSet<int> shown = shownTypes();
    QList<SortKey> sort = SgAnz->sortOrder();
    const int columns = SgAnz->rows().columnCount();
    // A sort order that names a column no longer present is replaced as a whole by columns 1 and
    // 2. With two columns in the grid, 0 and 1, just column 1 remains as a key.
    if (sort.isEmpty() || std::any_of(sort.begin(), sort.end(), [&](const SortKey &k) { return k.column >= columns; })) {
        sort.clear();
        for (int c : {1, 2})
            if (c < columns)
                sort << SortKey{c, Qt::AscendingOrder};
    }
    const int iconStart = FmBldDlg ? FmBldDlg->StartImage : 0;
    // The old rows go first, so that sortBy() does not have to arrange rows that are about to be
    // replaced.
    SgAnz->clearRows();
    SgAnz->sortBy(sort);
    // Portions are used for an ascending sort on column 1 alone; under another leading key, the
    // first portion would not be the top of the list.
    if (EquipmentList::readsInPortions(keys) && sort.value(0) == SortKey{1, Qt::AscendingOrder}) {
        const QList<EquipmentListRow> first = m_data.first(keys, shown);
        QList<GridRow> rows = gridRows(first, iconStart);
        // Sorted by the grid's own rules, so that the last row kept below is the true end of this
        // portion. If the portion is empty, value(-1) yields a row without cells, which
        // restArrived() takes as nothing to compare.
        ListGridModel::sortRows(rows, SgAnz->rows().columns(), sort, FmtSettings);
        m_lastFirst = rows.value(rows.size() - 1);
        m_rest.showFirst(*SgAnz, rows, sort);
        // The worker gets copies of the columns, sort order and format, so it can sort the rest
        // without using the grid. The choices are passed empty once they are counted, and
        // restArrived() then leaves the menu as it is.
        m_read.start(DM1->db().settings(), [keys, shown, first, iconStart, columns = SgAnz->rows().columns(), sort,
                                            format = FmtSettings, choices = m_counted ? QList<EquipmentTypeChoice>()
                                                                                      : m_choices](Db &db) {
            const EquipmentList list(db);
            Rest rest{gridRows(list.rest(keys, shown, first), iconStart), choices};
            ListGridModel::sortRows(rest.rows, columns, sort, format);
            list.count(rest.choices);
            return rest;
        });
    } else {
        SgAnz->setRows(gridRows(m_data.load(keys, shown), iconStart));
        if (!m_counted) {
            QList<EquipmentTypeChoice> choices = m_choices;
            m_data.count(choices);
            showChoices(choices);
        }
    }
    // The filter was off while the rows were filled; the button decides whether it applies again.
    SgAnz->setFilterActive(BtnFilter->isChecked());
    showCaption();
    if (SgAnz->rowCount() > 1)
        SgAnz->setCurrentRow(1);
    QApplication::restoreOverrideCursor();
}

// Puts the counted texts on the menu actions by position, leaving the check marks alone. m_counted
// then spares later loads the counting until fillTypes() runs again.
void TAgrUbsDlg::showChoices(const QList<EquipmentTypeChoice> &choices)
{
    const QList<QAction *> actions = CL1Menu->actions();
    for (int i = 0; i < actions.size() && i < choices.size(); ++i)
        actions[i]->setText(choices[i].text);
    m_choices = choices;
    m_counted = true;
}

// Adds the rest of the rows behind the first portion. Both parts are sorted in themselves, so
// comparing the two rows at the seam is enough: if sorting that pair moves the first row of the
// rest to the front, the whole list has to be sorted again.
void TAgrUbsDlg::restArrived(const Rest &rest)
{
    if (!rest.choices.isEmpty())
        showChoices(rest.choices);
    const QList<GridRow> &rows = rest.rows;
    // A name the index compares otherwise than the grid (an accent other than the umlauts)
    // may come before the last of the first rows: the list is then put in order once whole.
    bool inOrder = rows.isEmpty() || m_lastFirst.cells.isEmpty();
    if (!inOrder) {
        QList<GridRow> boundary{m_lastFirst, rows.first()};
        ListGridModel::sortRows(boundary, SgAnz->rows().columns(), SgAnz->sortOrder(), FmtSettings);
        inOrder = boundary.first().cells == m_lastFirst.cells;
    }
    m_rest.arrived(rows);
    if (!inOrder) {
        // While the grid waits for the rest inside its own read, it is sorted right after.
        if (SgAnz->rows().isComplete())
            SgAnz->resort();
        else
            QTimer::singleShot(0, SgAnz, [grid = SgAnz] { grid->resort(); });
    }
    // Selects a row just when there is none, so a selection made while the rest was being read is
    // kept.
    if (SgAnz->rowCount() > 1 && SgAnz->currentRow() < 0)
        SgAnz->setCurrentRow(1);
    showCaption();
}

void TAgrUbsDlg::showCaption()
{
    // The count waits for the rest of the rows.
    setWindowTitle(SgAnz->rows().isComplete() ? EquipmentList::caption(SgAnz->rowCount())
                                              : QStringLiteral("Aggregateliste"));
}

// Runs at each closing of the menu, whether or not a check mark was changed.
void TAgrUbsDlg::CL1Exit()
{
    LadeDaten();
}

// After an accepted change, the columns are rebuilt before the rows, because LadeDaten() requests
// its values by the new field keys. Cancelling leaves the grid untouched.
void TAgrUbsDlg::BtnAnzeigeClick()
{
    TKonTabDlg dlg(DM1->db(), this);
    dlg.AnzTyp = 0;
    dlg.AnzText = QStringLiteral("Spalten Aggregateliste");
    dlg.AnzBereich = Bereich;
    if (dlg.exec() == QDialog::Accepted) {
        SpaltenLaden();
        LadeDaten();
    }
}

// The panel lies over the grid as a sibling widget, so it needs raise() to be on top. The timer
// also compares button and conditions: a filter switched off by hand while conditions are set is
// switched on again when the panel is shown.
void TAgrUbsDlg::BtnFilterZeigenClick()
{
    placeFilterPanel();
    PFilter->show();
    PFilter->raise();
    Timer1->start();
}

// Filters a column by the beginning of its text: typing "Pu" sets "Pu*". An emptied field sets
// "*", which filterSet() does not count as a condition, so if no other column has one, the timer
// switches the filter off again. The filter is taken off while the condition changes and then
// applied anew.
void TAgrUbsDlg::EDF1KeyUp(int column, const QString &text)
{
    SgAnz->setFilterActive(false);
    SgAnz->setFilter(column, text + u'*');
    SgAnz->setFilterActive(true);
    Timer1->start();
    BtnFilter->setChecked(true);
    showCaption();
}

// A condition counts when it contains any character besides "*": "Pu*" does, while "*" and an
// empty text do not.
bool TAgrUbsDlg::filterSet() const
{
    for (int c = 0; c < SgAnz->rows().columnCount(); ++c)
        if (SgAnz->filter(c).contains(QRegularExpression(QStringLiteral("[^*]"))))
            return true;
    return false;
}

// Brings the button into line with the conditions and runs its handler when they differ, so that
// the grid and tooltip follow too. When they agree, just the panel title is set.
void TAgrUbsDlg::Timer1Timer()
{
    const bool set = filterSet();
    if (set != BtnFilter->isChecked()) {
        BtnFilter->setChecked(set);
        BtnFilterClick();
    }
    PFilter->setTitle(set ? Aktiv : Passiv);
}

// Takes the button's state as already switched and applies it. The conditions themselves stay in
// the grid, so switching off and on again brings back the same filter.
void TAgrUbsDlg::BtnFilterClick()
{
    const bool on = BtnFilter->isChecked();
    SgAnz->setFilterActive(on);
    BtnFilter->setToolTip(on ? QStringLiteral("Filter ist aktiviert! Knopf drücken um den Filter zu deaktivieren")
                             : QStringLiteral("Filter ist deaktiviert! Knopf drücken um den Filter zu aktivieren"));
    PFilter->setTitle(on ? Aktiv : Passiv);
    SgAnz->resort();
    showCaption();
}

// Sets the icon column and columns without a key back to TypWidth, so the user cannot resize them.
void TAgrUbsDlg::SgAnzUpdateColumnSize(int column)
{
    if (column == 0 || SgAnz->columnKey(column).isEmpty())
        SgAnz->setColumnWidth(column, TypWidth);
}

// Fits the columns to the width of the grid. The vertical scroll bar's width is deducted even
// while it is not shown. An empty result from alignedWidths() means no change; otherwise it has to
// hold one width per column.
void TAgrUbsDlg::BtnSeitenbreiteClick()
{
    const int columns = SgAnz->rows().columnCount();
    QList<int> widths;
    for (int c = 0; c < columns; ++c)
        widths << SgAnz->columnWidth(c);
    const int available = SgAnz->width() - SgAnz->verticalScrollBar()->sizeHint().width();
    const QList<int> aligned = EquipmentList::alignedWidths(widths, available);
    if (aligned.isEmpty())
        return;
    QMap<int, int> breiten;
    for (int c = 0; c < columns; ++c)
        breiten.insert(c, aligned[c]);
    SgAnz->setStoredWidths(breiten);
}

void TAgrUbsDlg::BtnOptimalClick()
{
    // Keeps columnWidthChanged from reaching its handlers while the widths are fitted.
    const QSignalBlocker block(SgAnz);
    // Fitting covers the icon column too, so its width is remembered and put back.
    const int typ = SgAnz->columnWidth(0);
    SgAnz->fitColumnsToContents();
    SgAnz->setColumnWidth(0, typ);
}

void TAgrUbsDlg::BtnOriginalbreiteClick()
{
    catalogueLayoutWidths(*SgAnz, 1, m_fields, m_layout);
}

void TAgrUbsDlg::BtnExportClick()
{
    // Without this, an export started early would lack the rows still being read.
    m_read.finish();
    exportGridToExcel(
        this, *SgAnz, QStringLiteral("Aggregate"),
        xlsxExportRequest(QStringLiteral("Export der Tabelle"), {}, QStringLiteral("Excel Arbeitsmappe|*.xlsx")));
}

// Writes the ids of the unchecked types, which fillTypes() reads when the window is next created.
// This happens before the base class decides, so the choice is stored even if closing is then
// refused.
void TAgrUbsDlg::FormCloseQuery(bool &canClose)
{
    QList<int> hidden;
    const QList<QAction *> actions = CL1Menu->actions();
    for (int i = 0; i < actions.size() && i < CB1.size(); ++i)
        if (!actions[i]->isChecked())
            hidden << CB1[i];
    ProfileFile(FilterFile).write(EquipmentList::filterLines(hidden));
    ModuleWindow::FormCloseQuery(canClose);
}

// Puts the panel inside the grid's upper right corner, 10 pixels from the right edge: with the
// edge at 999 and a width of 360, it starts at x = 629.
void TAgrUbsDlg::placeFilterPanel()
{
    const QRect grid = SgAnz->geometry();
    PFilter->move(grid.right() - 10 - PFilter->width(), grid.top() + 28);
}

// Keeps the filter panel in its corner when the grid is resized or moved. The constructor installs
// this filter before it creates PFilter, hence the test of the pointer.
bool TAgrUbsDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SgAnz && PFilter && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeFilterPanel();
    return ModuleWindow::eventFilter(watched, event);
}
