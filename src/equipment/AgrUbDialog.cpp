/*
 * Shows equipment grouped by supplier in a grid that is filled from a background read. Each
 * activation rebuilds the supplier choice and then loads the list; changing the choice or the
 * sorting loads it again. The worker turns the lines into grid rows, and they arrive either as a
 * first portion plus the rest or as one whole. The suppliers' item counts are read separately once
 * lines are on screen. Printing, exporting and copying first wait for the read to finish, because
 * m_lines and the grid may still be partial.
 */
#include "AgrUbDialog.h"

#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "PrinterAgrUbDialog.h"
#include "PrnLbDialog.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "WorkArea.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

constexpr int HelpContext = 31;

} // namespace

TAgrUbDlg::TAgrUbDlg(QWidget *parent) : ModuleWindow(parent), m_data(DM1->db())
{
    setHelpContext(HelpContext);
    setWindowTitle(EquipmentBySupplier::caption(1, {}));
    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // The last four columns carry no visible data, but a row still needs a cell for them: part()
    // builds rows of nine cells to match these nine columns.
    const auto hidden = [] { return GridColumn{.caption = {}, .width = 0, .hidden = true, .resizable = false}; };
    Sg1->setColumns({{.caption = QStringLiteral(" Firma / Aggregate-Typ / Aggregat"), .width = 45,
                      .kind = CellKind::Image, .alignment = Qt::AlignCenter, .imageText = imageNamedIn(1)},
                     {.caption = {}, .width = 180},
                     {.caption = {}, .width = 220},
                     {.caption = QStringLiteral(" MSR-Nummer"), .width = 160},
                     {.caption = QStringLiteral(" Übergeordnetes Aggregat"), .width = 220},
                     hidden(), hidden(), hidden(), hidden()});
    InitGrid(Sg1);
    // The first caption stands for the icon, type and name columns together, which is why the two
    // columns after it have no caption.
    Sg1->mergeHeader(0, 0, 1, 3);
    Sg1->setBanding(true);
    Sg1->setBandColor(QColor(0xE7, 0xEB, 0xF5));
    Sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (FmBldDlg)
        Sg1->setImages(FmBldDlg->IlAtpTree.images);
    setCentralWidget(Sg1);
    // The widths follow the grid's visible width, whatever changed it.
    Sg1->viewport()->installEventFilter(this);

    CB0 = new QComboBox(this);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumContentsLength(30);
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->addWidget(CB0);
    BtnDrucken = bar->addAction(commandIcon(Command::Print), QStringLiteral("Ausdruck von Listen"), this,
                                &TAgrUbDlg::BtnDruckenClick);
    BtnDrucken->setObjectName(QStringLiteral("BtnDrucken"));
    bar->addAction(commandIcon(Command::Export), QStringLiteral("Datenlisten exportieren"), this,
                   &TAgrUbDlg::BtnExportClick);
    // The read is completed first, or a copy made early would hold just the first lines.
    bar->addAction(QStringLiteral("In Zwischenablage kopieren"), this, [this] {
        m_read.finish();
        Sg1->copyToClipboard(false);
    });
    bar->addAction(commandIcon(Command::Help), QStringLiteral("Hilfe zum Thema"), this,
                   [] { showHelpTopic(HelpContext); });

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    QMenu *drucken = new QMenu(QStringLiteral("Drucken"), this);
    drucken->addAction(QStringLiteral("Daten drucken"), this, &TAgrUbDlg::BtnDruckenClick);
    QMenu *exportMenu = new QMenu(QStringLiteral("Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TAgrUbDlg::BtnExportClick);
    // Inserting each menu before Extras keeps them in the order of these calls, with Extras behind
    // them.
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
    menuBar()->insertMenu(extrasMenu()->menuAction(), drucken);
    menuBar()->insertMenu(extrasMenu()->menuAction(), exportMenu);
    extrasMenu()->addSeparator();
    SortMsr = extrasMenu()->addAction(QStringLiteral("sortiert nach MSR-Nummer"));
    SortTyp = extrasMenu()->addAction(QStringLiteral("sortiert nach Aggregatetyp"));
    auto *sortGroup = new QActionGroup(this);
    for (QAction *a : {SortMsr, SortTyp}) {
        a->setCheckable(true);
        sortGroup->addAction(a);
        connect(a, &QAction::triggered, this, &TAgrUbDlg::LadeDaten);
    }
    // setChecked does not emit triggered, so nothing is loaded here; the first load comes with
    // activated().
    SortMsr->setChecked(true);
    connect(CB0, &QComboBox::currentIndexChanged, this, &TAgrUbDlg::CB0Change);
}

// Translates the combo box index into an id through m_choices, which therefore has to match the
// box entry by entry. Without a valid index it falls back to WithSupplier.
int TAgrUbDlg::choiceId() const
{
    const int index = CB0->currentIndex();
    return index >= 0 && index < m_choices.size() ? m_choices[index].id : EquipmentBySupplier::WithSupplier;
}

// Rebuilds the choice and selects the previous id again, even if its position has moved. The old
// id has to be read before m_choices is replaced, since choiceId() looks it up there.
void TAgrUbDlg::fillChoices()
{
    const int previous = m_choices.isEmpty() ? EquipmentBySupplier::WithSupplier : choiceId();
    // clear(), addItem() and setCurrentIndex() change the current index; the flag stops CB0Change
    // from starting a load for each of these steps.
    m_filling = true;
    // The suppliers' numbers of items follow the list's first lines: counting them reads
    // every item with a supplier, which on one core would delay those lines.
    m_choices = m_data.suppliers();
    // A count of the former list must not arrive later, as showCounts() would put the old choices
    // over the new ones.
    m_counts.drop();
    m_countsDue = true;
    CB0->clear();
    // Index 1 is the fallback when the previous id is no longer offered.
    int index = 1;
    for (int i = 0; i < m_choices.size(); ++i) {
        CB0->addItem(m_choices[i].text);
        if (m_choices[i].id == previous)
            index = i;
    }
    CB0->setCurrentIndex(index);
    m_filling = false;
}

// Called whenever lines arrive, but m_countsDue lets it count once per filling of the choice, so
// sorting or changing the supplier does not count again. The worker gets its own copy of the
// choices and its own Db.
void TAgrUbDlg::countSuppliersItems()
{
    if (!m_countsDue)
        return;
    m_countsDue = false;
    m_counts.start(DM1->db().settings(), [choices = m_choices](Db &db) {
        QList<SupplierChoice> counted = choices;
        EquipmentBySupplier(db).count(counted);
        return counted;
    });
}

// Replaces the texts in place: the index stays the same, so no reload follows. The window title
// contains the current text and has to be renewed as well.
void TAgrUbDlg::showCounts(const QList<SupplierChoice> &choices)
{
    for (int i = 0; i < choices.size() && i < CB0->count(); ++i)
        CB0->setItemText(i, choices[i].text);
    m_choices = choices;
    setWindowTitle(EquipmentBySupplier::caption(CB0->currentIndex(), CB0->currentText()));
}

// The order matters: LadeDaten() takes the supplier id and the heading data from the choice that
// fillChoices() has just built.
void TAgrUbDlg::activated()
{
    fillChoices();
    LadeDaten();
    Sg1->setFocus();
}

void TAgrUbDlg::CB0Change()
{
    if (m_filling)
        return;
    LadeDaten();
    Sg1->setFocus();
}

void TAgrUbDlg::LadeDaten()
{
    setWindowTitle(EquipmentBySupplier::caption(CB0->currentIndex(), CB0->currentText()));
    // Emptied before the read starts, because listArrived() appends to m_lines even when the list
    // comes in one part.
    m_lines.clear();
    m_rest.restart();
    Sg1->clearRows();
    // The whole list in the background, the first lines of a long one first: read in a fresh
    // program, even the first lines' statements held the window while it opened.
    m_read.startInPortions(
        DM1->db().settings(),
        [choice = choiceId(), choices = m_choices, iconStart = FmBldDlg ? FmBldDlg->StartImage : 0,
         sort = SortTyp->isChecked() ? EquipmentBySupplier::ByType : EquipmentBySupplier::ByMsr](
            Db &db, const auto &firstLines) {
            const EquipmentBySupplier data(db);
            const EquipmentBySupplier::FirstPortion first = data.first(choice, sort, choices);
            // For a choice not read in portions, first() already holds the whole list, which goes
            // to listArrived() alone. Otherwise its lines go ahead to firstArrived() and the rest
            // follows.
            if (!EquipmentBySupplier::inPortions(choice))
                return part(first.lines, iconStart);
            if (!first.lines.isEmpty())
                firstLines(part(first.lines, iconStart));
            return part(data.rest(choice, sort, first), iconStart);
        });
}

// Builds one grid row per line, in the same order. It is static and uses no window state, since it
// runs in the background read.
TAgrUbDlg::Part TAgrUbDlg::part(QList<SupplierListLine> lines, int iconStart)
{
    CellStyle bold;
    bold.bold = true;
    QList<GridRow> rows;
    rows.reserve(lines.size());
    for (const SupplierListLine &l : lines) {
        GridRow row;
        switch (l.kind) {
        case SupplierListLine::Heading:
            // The icon column shows images only: the heading spans the text columns.
            row = GridRow{{}, l.heading, {}, {}, {}, {}, {}, QStringLiteral("S"), {}};
            // Joins columns 1 to 4 so that the heading is not cut off at the width of the type
            // column.
            row.merges << GridRow::Merge{ColTyp, 4};
            row.styles.insert(ColTyp, bold);
            break;
        case SupplierListLine::Separator:
            row = GridRow{{}, {}, {}, {}, {}, {}, {}, {}, {}};
            row.merges << GridRow::Merge{ColIcon, 5};
            break;
        case SupplierListLine::Item:
            // A null icon leaves the cell empty; otherwise the number is shifted to the start of
            // the images, so icon 3 with iconStart 10 shows image 13.
            row = GridRow{l.icon.isNull() ? QVariant() : QVariant(l.icon.toInt() + iconStart), l.typ, l.bezeichnung, l.msr, l.uebergeordnet, {}, {}, {}, {}};
            break;
        }
        rows << row;
    }
    return {std::move(lines), std::move(rows)};
}

void TAgrUbDlg::firstArrived(const Part &first)
{
    m_lines = first.lines;
    m_rest.showFirst(*Sg1, first.rows);
    Sg1->setCurrentRow(0);
    applyWidths();
    countSuppliersItems();
}

void TAgrUbDlg::listArrived(const Part &part)
{
    m_lines += part.lines;
    // The first lines are already on screen: the rest is added behind them, and the selected row
    // and the widths are left as they are.
    if (m_rest.showsFirst()) {
        m_rest.arrived(part.rows);
        return;
    }
    // An empty list shows its one empty row.
    Sg1->setRows(part.rows.isEmpty() ? QList<GridRow>{GridRow{{}, {}, {}, {}, {}, {}, {}, {}, {}}} : part.rows);
    Sg1->setCurrentRow(0);
    applyWidths();
    countSuppliersItems();
}

// Measures the text columns by their contents and lets columnWidths() fit them to the viewport.
// fitted begins at ColTyp, while the result is indexed by column number: the type column is
// fitted[0] but widths[1], so the result needs entries up to index 4.
void TAgrUbDlg::applyWidths()
{
    QList<int> fitted;
    for (int c = ColTyp; c <= ColUeber; ++c) {
        Sg1->resizeColumnToContents(c);
        fitted << Sg1->columnWidth(c);
    }
    const QList<int> widths = EquipmentBySupplier::columnWidths(Sg1->viewport()->width(), Sg1->columnWidth(ColIcon), fitted);
    for (int c = ColTyp; c <= ColUeber; ++c)
        Sg1->setColumnWidth(c, widths[c]);
}

// Refits the columns on a viewport resize and passes the event on, so the grid still handles it.
bool TAgrUbDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg1->viewport() && event->type() == QEvent::Resize)
        applyWidths();
    return ModuleWindow::eventFilter(watched, event);
}

void TAgrUbDlg::BtnDruckenClick()
{
    Sg1->setFocus();
    m_read.finish();
    // LB0 is the list owned by PrnLbDlg, taken by reference; it is cleared first so that lines of
    // an earlier printout do not stay in it.
    QStringList &lines = PrnLbDlg->LB0;
    lines.clear();
    for (const SupplierListLine &l : m_lines)
        lines << EquipmentBySupplier::printLine(l);
    // An empty list prints its one empty row.
    if (lines.isEmpty())
        lines << EquipmentBySupplier::printLine(SupplierListLine{SupplierListLine::Separator, {}, {}, {}, {}, {}, {}});
    TPrinterAgrUbDlg dialog(this);
    dialog.Titel = windowTitle();
    centreInWorkArea(&dialog, 3);
    dialog.exec();
}

void TAgrUbDlg::BtnExportClick()
{
    m_read.finish();
    exportGridToExcel(this, *Sg1, QStringLiteral("Aggregateübersicht"),
                      xlsxExportRequest(QStringLiteral("Export der Tabelle"), {}, QStringLiteral("Excel|*.xlsx")));
}
