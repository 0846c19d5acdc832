/*
 * Shows what each supplier delivered in a date range, with a sum row, and passes the list on to
 * printing, Excel and the spare parts dialog. Activation, a changed date and the closing of that
 * dialog all lead to LadeDaten(), which empties the grid and starts a background read; zeigen()
 * receives the result and hands the finished rows to the grid. The supplier commands follow the
 * grid's current row through its hidden company id, and printing is possible only once companies
 * have arrived.
 */
#include "LifUbDialog.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "ErsUbDialog.h"
#include "ExcelExport.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "PrintJob.h"
#include "PrinterLifDialog.h"
#include "PrnLbDialog.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WorkArea.h"

#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr int HelpContext = 30;

CellStyle fett()
{
    CellStyle bold;
    bold.bold = true;
    return bold;
}

// The values stand in the order of TLifUbDlg::Col. The two empty ones are ColKind and ColFrei, and
// the last is the company id that aktKonId() reads back.
QList<GridRow> companyRows(const QList<SupplierServiceRow> &companies)
{
    QList<GridRow> rows;
    for (const SupplierServiceRow &r : companies) {
        GridRow row{r.firma, r.ort, r.neubeschaffung, r.ersatzteile, r.dienstleistungen, r.summe(), {}, {}, r.konId};
        row.styles.insert(TLifUbDlg::ColSumme, fett());
        rows << row;
    }
    return rows;
}

// An empty row and the sum row of all companies.
QList<GridRow> sumRows(const QList<SupplierServiceRow> &companies)
{
    double neu = 0, ersatz = 0, dienst = 0;
    for (const SupplierServiceRow &r : companies) {
        neu += r.neubeschaffung;
        ersatz += r.ersatzteile;
        dienst += r.dienstleistungen;
    }
    // "S+" in ColKind marks the sum row for the printout, where company rows leave the field
    // empty. Without a company id the row counts as no supplier, so aktKonId() gives 0 and the
    // supplier commands are disabled on it.
    GridRow summe{QStringLiteral("Summe"), {}, neu, ersatz, dienst, neu + ersatz + dienst, QStringLiteral("S+"), {}, {}};
    for (int c = TLifUbDlg::ColFirma; c <= TLifUbDlg::ColSumme; ++c)
        summe.styles.insert(c, fett());
    return {GridRow{{}, {}, {}, {}, {}, {}, {}, {}, {}}, summe};
}

} // namespace

TLifUbDlg::TLifUbDlg(QWidget *parent) : ModuleWindow(parent)
{
    setHelpContext(HelpContext);
    // The range starts as the whole previous calendar year: opened on any day of 2024, it runs
    // from 1 January to 31 December 2023.
    const int vorjahr = Clock::today().year() - 1;
    StartDatum = QDate(vorjahr, 1, 1);
    EndDatum = QDate(vorjahr, 12, 31);
    setWindowTitle(SupplierServices::caption(StartDatum, EndDatum));

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    const auto amount = [] {
        return GridColumn{.caption = {}, .width = 135, .sort = SortStyle::Number, .alignment = Qt::AlignRight,
                          .decimals = 2, .currency = true};
    };
    // The three hidden columns carry ColKind, ColFrei and ColKonId. Code reads them by their Col
    // number, so a new column has to go into the enum and into this list at the same place.
    const auto hidden = [] { return GridColumn{.caption = {}, .width = 0, .hidden = true, .resizable = false}; };
    Sg1->setColumns({{.caption = {}, .width = 260}, {.caption = {}, .width = 200}, amount(), amount(), amount(),
                     amount(), hidden(), hidden(), hidden()});
    InitGrid(Sg1);
    Sg1->setHeaderRows(2);
    const QStringList top{" Lieferant", " PLZ/Ort", "Lieferungen in den Bereichen", "", "", "Summe Lieferant"};
    const QStringList second{" Lieferant", " PLZ/Ort", "Neubeschaffung", "Ersatzteile", "Dienstleistungen",
                             "Summe Lieferant"};
    // Columns merged over both header rows have the same text in each. Only the three delivery
    // columns differ: a common heading above and their own names below.
    for (int c = 0; c < top.size(); ++c) {
        Sg1->setHeaderText(0, c, top[c]);
        Sg1->setHeaderText(1, c, second[c]);
    }
    Sg1->mergeHeader(0, ColFirma, 2, 1);
    Sg1->mergeHeader(0, ColOrt, 2, 1);
    Sg1->mergeHeader(0, ColNeu, 1, 3);
    Sg1->mergeHeader(0, ColSumme, 2, 1);
    Sg1->setBanding(true);
    Sg1->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    Sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    setCentralWidget(Sg1);

    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    PStart = addDateEdit(bar, QStringLiteral("PStart"), QStringLiteral("   von: "));
    PEnde = addDateEdit(bar, QStringLiteral("PEnde"), QStringLiteral("   bis:  "));
    // The dates are set before dateChanged is connected further down, so filling the fields does
    // not start a read.
    PStart->setDate(StartDatum);
    PEnde->setDate(EndDatum);
    bar->addSeparator();
    BtnDrucken = bar->addAction(commandIcon(Command::Print), QStringLiteral("Ausdrucken von Listen"), this,
                                &TLifUbDlg::BtnDruckenClick);
    BtnDrucken->setObjectName(QStringLiteral("BtnDrucken"));
    bar->addAction(commandIcon(Command::Export), QStringLiteral("Datentabelle exportieren"), this,
                   &TLifUbDlg::BtnExportClick);
    bar->addAction(QStringLiteral("In Zwischenablage kopieren"), this, [this] { Sg1->copyToClipboard(false); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Liste aller Wartungsersatzteile"), this, [this] { ErsatzteileZeigen(0); });
    BtnLieferant = bar->addAction(QStringLiteral("Ersatzteile eines Lieferanten"), this,
                                  [this] { ErsatzteileZeigen(aktKonId()); });
    BtnLieferant->setObjectName(QStringLiteral("BtnLieferant"));
    bar->addSeparator();
    bar->addAction(commandIcon(Command::Help), QStringLiteral("Hilfe zum Thema"), this,
                   [] { showHelpTopic(HelpContext); });
    connect(PStart, &QDateEdit::dateChanged, this, &TLifUbDlg::datumGeaendert);
    connect(PEnde, &QDateEdit::dateChanged, this, &TLifUbDlg::datumGeaendert);

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    QMenu *drucken = new QMenu(QStringLiteral("Drucken"), this);
    MnuDrucken = drucken->addAction(QStringLiteral("Daten drucken"), this, &TLifUbDlg::BtnDruckenClick);
    QMenu *exportMenu = new QMenu(QStringLiteral("Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TLifUbDlg::BtnExportClick);
    MnuExcelfarben = addExcelColoursSetting(exportMenu);
    // Each menu is inserted directly before "Extras", so they appear in the order of these calls.
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
    menuBar()->insertMenu(extrasMenu()->menuAction(), drucken);
    menuBar()->insertMenu(extrasMenu()->menuAction(), exportMenu);
    extrasMenu()->addSeparator();
    extrasMenu()->addAction(QStringLiteral("Ersatzteile aller Wartungen"), this, [this] { ErsatzteileZeigen(0); });
    MnuLieferant = extrasMenu()->addAction(QStringLiteral("Ersatzteile eines Lieferanten"), this,
                                           [this] { ErsatzteileZeigen(aktKonId()); });

    PopupMenu = new QMenu(this);
    PopupMenu->addAction(QStringLiteral("Liste von allen Wartungsersatzteilen"), this,
                         [this] { ErsatzteileZeigen(0); });
    PopLieferant = PopupMenu->addAction(SupplierServices::ersatzteilBefehl({}), this,
                                        [this] { ErsatzteileZeigen(aktKonId()); });
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The commands are set again just before the menu opens, and they go by the current row, not
    // by the position clicked.
    connect(Sg1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        setSupplierCommands(Sg1->currentRow());
        PopupMenu->exec(Sg1->viewport()->mapToGlobal(pos));
    });
    // Without a current row the index is invalid and its row is -1, which setSupplierCommands()
    // takes as no supplier.
    connect(Sg1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { setSupplierCommands(current.row()); });
    // A list whose first companies come with the rest starts on its first row all the same.
    connect(&Sg1->rows(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (Sg1->currentRow() < 0)
            Sg1->setCurrentRow(0);
    });
    // The widths follow the grid's visible width, whatever changed it.
    Sg1->viewport()->installEventFilter(this);
    applyWidths();
}

void TLifUbDlg::activated()
{
    m_activatedOnce = true;
    LadeDaten();
}

void TLifUbDlg::datumGeaendert()
{
    // Until the first activation there is no list to rebuild. From then on each change of either
    // date starts a new read.
    if (!m_activatedOnce)
        return;
    StartDatum = PStart->date();
    EndDatum = PEnde->date();
    LadeDaten();
    // The focus moves to the list a moment later. Sg1 is the timer's context object, so the call
    // is dropped if the grid is destroyed within the 100 ms.
    QTimer::singleShot(100, Sg1, [this] { Sg1->setFocus(); });
}

void TLifUbDlg::LadeDaten()
{
    setWindowTitle(SupplierServices::caption(StartDatum, EndDatum));
    // The old rows go and printing is disabled before the read starts, so amounts of the former
    // range never stand under the new title. zeigen() enables printing again.
    m_rest.showFirst(*Sg1, {});
    setPrintable(false);
    // The dates are captured by value: StartDatum and EndDatum may change while the read is
    // running. The lambda works on the Db it is handed and touches no member of the window.
    m_read.start(DM1->db().settings(),
                 [from = StartDatum, to = EndDatum](Db &db) { return SupplierServices(db).load(from, to); });
}

void TLifUbDlg::zeigen(const QList<SupplierServiceRow> &companies)
{
    setPrintable(!companies.isEmpty());
    // The empty row and the sum row come even without companies. The list then shows a sum of 0
    // while printing stays disabled.
    m_rest.arrived(companyRows(companies) + sumRows(companies));
}

void TLifUbDlg::setPrintable(bool printable)
{
    BtnDrucken->setEnabled(printable);
    MnuDrucken->setEnabled(printable);
}

int TLifUbDlg::aktKonId() const
{
    // The empty row and the sum row hold no id, and toInt() makes 0 of that. ErsatzteileZeigen()
    // takes 0 as every supplier, which is why the supplier actions are disabled on those rows.
    const int row = Sg1->currentRow();
    return row >= 0 ? Sg1->value(row, ColKonId).toInt() : 0;
}

void TLifUbDlg::setSupplierCommands(int row)
{
    // Called with rows from signals as well, so the row is checked against both ends before the
    // grid is read.
    const bool firma = row >= 0 && row < Sg1->rowCount() && Sg1->value(row, ColKonId).toInt() > 0;
    for (QAction *a : {BtnLieferant, MnuLieferant, PopLieferant})
        a->setEnabled(firma);
    PopLieferant->setText(SupplierServices::ersatzteilBefehl(firma ? Sg1->text(row, ColFirma) : QString()));
}

void TLifUbDlg::ErsatzteileZeigen(int konId)
{
    {
        // The inner block destroys the dialog before the list is read anew. The dialog gets the
        // range of the list, so its parts belong to the amounts shown.
        TErsUbDlg dialog(DM1->db(), this);
        dialog.StartDatum = StartDatum;
        dialog.EndDatum = EndDatum;
        dialog.KonId = konId;
        dialog.exec();
    }
    LadeDaten();
}

void TLifUbDlg::druckZeilenUebergeben() const
{
    // The list belongs to PrnLbDlg and is emptied first, or the lines of an earlier printout would
    // stay in front. Each line has seven fields, ColFirma to ColKind; the company id is not handed
    // over.
    QStringList &lines = PrnLbDlg->PrnLB;
    lines.clear();
    // The printout names the currency once, in its head: its amounts go without it.
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        QStringList fields;
        for (int c = ColFirma; c <= ColKind; ++c)
            fields << (Sg1->column(c).currency ? printAmount(Sg1->value(r, c)) : Sg1->text(r, c));
        lines << fields.join(u'~');
    }
}

void TLifUbDlg::BtnDruckenClick()
{
    // The lines are copied from the grid's rows, so the rest of the list must be in the grid
    // before druckZeilenUebergeben() runs.
    Sg1->readAll();
    Sg1->setFocus();
    druckZeilenUebergeben();
    TPrinterLifDlg dialog(this);
    dialog.Titel = windowTitle();
    centreInWorkArea(&dialog, 3);
    dialog.exec();
}

void TLifUbDlg::applyWidths()
{
    const QList<int> widths = SupplierServices::columnWidths(Sg1->viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        if (!Sg1->isColumnHidden(c))
            Sg1->setColumnWidth(c, widths[c]);
}

bool TLifUbDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event goes on to the base class, so the viewport still handles its own
    // resize.
    if (watched == Sg1->viewport() && event->type() == QEvent::Resize)
        applyWidths();
    return ModuleWindow::eventFilter(watched, event);
}

void TLifUbDlg::BtnExportClick()
{
    exportGridToExcel(
        this, *Sg1, windowTitle(),
        xlsxExportRequest(QStringLiteral("Export der Tabelle"), {}, QStringLiteral("Excel (xlsx)|*.xlsx")),
        {.colours = exportColours(MnuExcelfarben)});
}
