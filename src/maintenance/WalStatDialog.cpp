/*
 * Shows how far maintenance tasks have run towards their due date and counter reading, as
 * percentage bars in a sortable grid. StatusLaden starts each load: when the grid sorts by date
 * status descending it may show a first part at once, and a background read then delivers the
 * remaining or all rows to zeigeZeilen. The sort order and the flag for a split load are stored
 * before the read starts, because the arriving rows are handled by them. Actions on the rows
 * finish the running read first, so that they work on the complete list.
 */
#include "WalStatDialog.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MainVexaProf.h"
#include "ReadOnlyMode.h"
#include "ShellModules.h"
#include "StatisticsWindowParts.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WinColor.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr int HelpContext = 47;
constexpr int BandFarbe = 16117735;
constexpr int StatusFarbe = 16117735;
constexpr int MindestZeilen = 2;
const QString AlleAbteilungen = QStringLiteral("Alle Abteilungen");

// The status columns show their percentage as a bar that a value above 100 fills and one
// below 0 leaves empty; the number stays the sort value.
class StatusBalken : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A cell without a value, as in the empty filler rows, is painted the normal way and gets
        // no bar that would look like 0 percent.
        const QVariant wert = index.data(Qt::DisplayRole);
        if (wert.isNull() || wert.toString().isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionProgressBar bar;
        // The bar is inset by 2 pixels at the sides and 3 above and below: a cell of 120 by 20
        // gives a bar of 116 by 14.
        bar.rect = option.rect.adjusted(2, 3, -2, -3);
        bar.minimum = 0;
        bar.maximum = 100;
        // The value is cut to the bar's range for painting only: 130 paints as 100 and -5 as 0,
        // while the model keeps the number.
        bar.progress = std::clamp(wert.toInt(), 0, 100);
        bar.state = option.state | QStyle::State_Horizontal;
        bar.palette = option.palette;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
    }
};

// Writes a date in the short format of FmtSettings but with a four-digit year: "dd.MM.yy" becomes
// "dd.MM.yyyy". A format that already has "yyyy" must be left alone, since replacing each "yy" in
// it would double the year to eight letters.
QString datumText(const QDate &d)
{
    QString f = FmtSettings.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return FmtSettings.toString(d, f);
}

// The grid's rows of the tasks, in the grid's order; an empty list still shows two empty
// rows under its header.
QList<GridRow> gridZeilen(const QList<FaelligkeitZeile> &zeilen, const QList<GridColumn> &spalten,
                          const QList<SortKey> &sortierung, const QLocale &format)
{
    QList<GridRow> rows;
    rows.reserve(std::max<qsizetype>(zeilen.size(), MindestZeilen));
    // The cells follow the order of TWalStatDlg::Col. An invalid date or a missing counter reading
    // becomes a null value, so the cell stays empty instead of showing a made-up date or 0.
    for (const FaelligkeitZeile &z : zeilen)
        rows << GridRow{z.naechsteDatum.isValid() ? QVariant(z.naechsteDatum) : QVariant(),
                        z.naechsterStand.isNull() ? QVariant() : QVariant(z.naechsterStand.toDouble()),
                        z.datumStatus, z.zaehlerStatus, z.msr, z.aggregat, z.wartung, z.abteilung, z.agrId, z.watId};
    // Sorting comes before the filling up, so the empty rows stay behind the tasks whatever the
    // sort direction.
    ListGridModel::sortRows(rows, spalten, sortierung, format);
    // With one task a single empty row is added, with two or more none. Each has as many null
    // cells as there are columns; the null ColAgrId is what marks it as empty for the other
    // methods.
    while (rows.size() < MindestZeilen)
        rows << GridRow(QVariantList(TWalStatDlg::ColWatId + 1));
    return rows;
}

} // namespace

TWalStatDlg::TWalStatDlg(QWidget *parent)
    : ModuleWindow(parent), m_lesung(this, [this](const QList<GridRow> &zeilen) { zeigeZeilen(zeilen); })
{
    setObjectName(QStringLiteral("WalStatDlg"));
    // The window only reads: an editor opened from it follows the right of the data it writes.
    ReadOnlyMode::optOut(this);
    setHelpContext(HelpContext);
    setWindowTitle(QStringLiteral("Auslastungsübersicht"));
    const int jahr = Clock::today().year();
    m_von = QDate(jahr, 1, 1);
    m_bis = QDate(jahr, 12, 31);

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    QMenu *export_ = new QMenu(QStringLiteral("&Export"), this);
    export_->addAction(QStringLiteral("Datentabelle exportieren"), this, &TWalStatDlg::BtnExportClick);
    QMenu *einstellungen = export_->addMenu(QStringLiteral("Exporteinstellungen"));
    MnuExcelOeffnen = einstellungen->addAction(QStringLiteral("Beim Export Excel öffnen"));
    MnuExcelOeffnen->setCheckable(true);
    MnuExcelOeffnen->setChecked(true);
    MnuExcelFarben = einstellungen->addAction(QStringLiteral("Excelfarben verwenden"));
    MnuExcelFarben->setCheckable(true);
    MnuExcelFarben->setChecked(true);
    // Both menus go in front of the same Extras action, so the order of these two calls gives
    // Datei, Export, Extras.
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
    menuBar()->insertMenu(extrasMenu()->menuAction(), export_);

    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumWidth(230);
    bar->addWidget(CB0);
    bar->addSeparator();
    addToolButton(bar, QStringLiteral("BtnCopy"), QStringLiteral("In Zwischenablage kopieren"), Command::Copy,
                  [this] { BtnCopyClick(); });
    addToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Datenliste exportieren"), Command::Export,
                  [this] { BtnExportClick(); });
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(HelpContext); });

    auto zahl = [](const QString &caption, int width) {
        return GridColumn{.caption = caption, .width = width, .sort = SortStyle::Number, .alignment = Qt::AlignCenter};
    };
    SgAnz = new ListGrid(this);
    SgAnz->setObjectName(QStringLiteral("SgAnz"));
    // The columns must stand in the order of Col, which the rows and all cell access rely on. The
    // last two are hidden and carry the ids of the item and the task.
    SgAnz->setColumns({{.caption = QStringLiteral("Solldatum"), .width = 100, .sort = SortStyle::None,
                        .alignment = Qt::AlignCenter},
                       {.caption = QStringLiteral("Zählerstand"), .width = 100, .sort = SortStyle::None,
                        .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
                       zahl(QStringLiteral("Status Datum %"), 120),
                       zahl(QStringLiteral("Status Zähler %"), 120),
                       {.caption = QStringLiteral("MSR_Nummer"), .width = 240},
                       {.caption = QStringLiteral("Aggregatebezeichnung"), .width = 200},
                       {.caption = QStringLiteral("Wartungsbezeichnung"), .width = 200},
                       {.caption = QStringLiteral("Zust. Abteilung"), .width = 240},
                       {.caption = {}, .width = 0, .sort = SortStyle::Number, .hidden = true, .resizable = false},
                       {.caption = {}, .width = 0, .sort = SortStyle::Number, .hidden = true, .resizable = false}});
    InitGrid(SgAnz);
    SgAnz->setBanding(true);
    SgAnz->setBandColor(fromWinColor(BandFarbe));
    SgAnz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgAnz->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgAnz->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not take ownership of its delegates, so the grid is given as parent and deletes
    // them.
    SgAnz->setItemDelegateForColumn(ColStatusDatum, new StatusBalken(SgAnz));
    SgAnz->setItemDelegateForColumn(ColStatusZaehler, new StatusBalken(SgAnz));
    SgAnz->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SgAnz, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The read is finished before the position is looked up, because arriving rows can still
        // change which task lies under the mouse.
        m_lesung.finish();
        const QModelIndex index = SgAnz->indexAt(pos);
        if (!index.isValid() || SgAnz->value(index.row(), ColAgrId).isNull())
            return;
        // AggregatNachschlagen works on the current row, so the row under the mouse is made
        // current before the menu opens.
        SgAnz->setCurrentRow(index.row());
        QMenu menu(this);
        menu.addAction(QStringLiteral("Aggregat nachschlagen"), this, &TWalStatDlg::AggregatNachschlagen);
        menu.exec(SgAnz->viewport()->mapToGlobal(pos));
    });
    setCentralWidget(SgAnz);
    // The viewport is watched rather than the window, since its width is what spaltenBreiten
    // divides among the columns.
    SgAnz->viewport()->installEventFilter(this);
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { background: %1; }")
                                   .arg(fromWinColor(StatusFarbe).name()));

    // Most advanced first, until the user sorts by a header.
    SgAnz->sortBy({{ColStatusDatum, Qt::DescendingOrder},
                   {ColStatusZaehler, Qt::DescendingOrder},
                   {ColMsr, Qt::DescendingOrder}});
    // The ids stand at the same positions as the entries of the box, so the current index leads to
    // the id. The signal is connected after the filling, which therefore starts no read; the one
    // call below loads the first list, and it needs the sort order set above.
    m_grpIds = fillDepartmentBox(CB0, DM1->db(), AlleAbteilungen);
    connect(CB0, &QComboBox::currentIndexChanged, this, &TWalStatDlg::StatusLaden);
    StatusLaden();
}

void TWalStatDlg::activated()
{
    AktHelpContext = HelpContext;
    SgAnz->setFocus();
}

void TWalStatDlg::StatusLaden()
{
    setWindowTitle(QStringLiteral("Wartungen vom ") + datumText(m_von) + QStringLiteral(" bis ") + datumText(m_bis));
    // The order is kept for the whole load: the rows are sorted by it in the background and handed
    // to the grid together with it.
    m_sortierung = SgAnz->sortOrder();
    // An index outside the list, such as -1 when nothing is chosen, gives 0.
    const int grpId = m_grpIds.value(CB0->currentIndex());
    const QDateTime jetzt = Clock::now();
    // Most advanced by date first, the first tasks come at once and the others behind them;
    // in any other order every task is needed before the first row. The read builds and
    // sorts the rows too, so that the window's thread only hands them to the grid.
    FaelligkeitPortionen portionen(grpId, jetzt);
    QList<FaelligkeitZeile> erste;
    // Only the first sort key decides; the keys behind it do not prevent a split load.
    if (m_sortierung.value(0) == SortKey{ColStatusDatum, Qt::DescendingOrder})
        erste = portionen.erste(DM1->db());
    // This must be set before the read starts, because zeigeZeilen decides by it whether rows
    // replace the list or continue it.
    m_nurRest = portionen.geteilt();
    // The tasks that share the top status are the more the larger the site: the grid shows as
    // many of them as the first part is meant to hold, the others come first in the rest.
    QList<GridRow> uebrige;
    if (m_nurRest) {
        QList<GridRow> zeilen = gridZeilen(erste, SgAnz->rows().columns(), m_sortierung, FmtSettings);
        // The surplus is copied out before the list is shortened, or it would be lost. With five
        // rows more than ErsteAnzahl, those five move to uebrige; with fewer rows, uebrige is
        // empty and the resize changes nothing.
        uebrige = zeilen.mid(FaelligkeitPortionen::ErsteAnzahl);
        zeilen.resize(std::min<qsizetype>(zeilen.size(), FaelligkeitPortionen::ErsteAnzahl));
        m_rest.showFirst(*SgAnz, std::move(zeilen), m_sortierung);
        SgAnz->setCurrentRow(0);
    } else {
        // Without a first part the old rows are removed, so those of the previously chosen
        // department do not stand there during the read.
        SgAnz->clearRows();
    }
    // The job gets copies of all it needs and a Db of its own, and touches neither the grid nor
    // the members. A later change of the sort order or department thus cannot alter rows that are
    // being built.
    m_lesung.start(DM1->db().settings(), [portionen, uebrige, spalten = SgAnz->rows().columns(),
                                          sortierung = m_sortierung, format = FmtSettings, teil = m_nurRest](Db &db) {
        QList<GridRow> zeilen = gridZeilen(portionen.rest(db), spalten, sortierung, format);
        // Behind the first part an empty rest adds no empty rows.
        if (teil)
            zeilen.removeIf([](const GridRow &z) { return z.cells.value(ColAgrId).isNull(); });
        return uebrige + zeilen;
    });
}

// Takes the rows of the background read in the window. After a first part they go to m_rest, which
// continues the list; otherwise they are the whole list, already sorted by m_sortierung, and the
// first row becomes current.
void TWalStatDlg::zeigeZeilen(const QList<GridRow> &zeilen)
{
    if (m_nurRest) {
        m_rest.arrived(zeilen);
        return;
    }
    SgAnz->setSortedRows(zeilen, m_sortierung);
    SgAnz->setCurrentRow(0);
}

void TWalStatDlg::BtnCopyClick()
{
    // Finishing the read first lets the copy hold the whole list and not just the first part.
    m_lesung.finish();
    SgAnz->copyToClipboard(false);
}

void TWalStatDlg::BtnExportClick()
{
    m_lesung.finish();
    const QString datei =
        exportGridToExcel(this, *SgAnz, QStringLiteral("Wartungen"),
                          xlsxExportRequest(QStringLiteral("Export der Tabelle"), {}, QStringLiteral("Excel|*.xlsx")),
                          {.colours = exportColours(MnuExcelFarben)});
    // An empty name means that there is no workbook to open.
    if (!datei.isEmpty() && MnuExcelOeffnen->isChecked())
        TDM1::OpenFile(datei);
}

void TWalStatDlg::AggregatNachschlagen()
{
    // The current row is read only after the rest has arrived, so the row number and the ids
    // belong to the same list.
    m_lesung.finish();
    const int row = SgAnz->currentRow();
    const QVariant agr = row >= 0 ? SgAnz->value(row, ColAgrId) : QVariant();
    const QVariant wat = row >= 0 ? SgAnz->value(row, ColWatId) : QVariant();
    // Without a current row, or on an empty filler row, the item becomes -1 and the task 0. Both
    // are set before LadeForm is called.
    GotoAgrId = agr.isNull() ? -1 : agr.toInt();
    GotoWatId = wat.isNull() ? 0 : wat.toInt();
    if (MainForm)
        MainForm->LadeForm(11);
}

bool TWalStatDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SgAnz->viewport() && event->type() == QEvent::Resize)
        spaltenBreiten();
    // The resize is only observed; the event still goes on to the base class and the viewport.
    return ModuleWindow::eventFilter(watched, event);
}

void TWalStatDlg::spaltenBreiten()
{
    // The status headers keep room for the sort mark beside their text.
    const QFontMetrics kopf = SgAnz->header().fontMetrics();
    // At least 120 pixels, more with a wide header font: a text of 80 gives 108 and so 120, a text
    // of 110 gives 138.
    const int status = std::max(120, kopf.horizontalAdvance(QStringLiteral("Status Zähler %")) + 28);
    // The status widths must be set before the sum below, which reads them back from the grid.
    SgAnz->setColumnWidth(ColStatusDatum, status);
    SgAnz->setColumnWidth(ColStatusZaehler, status);
    // Item and task share what the fixed columns leave, without a horizontal scroll bar, but
    // never so little that their own headers are cut.
    int fest = 0;
    for (int c : {ColSoll, ColZaehler, ColStatusDatum, ColStatusZaehler, ColMsr, ColAbteilung})
        fest += SgAnz->columnWidth(c);
    const int mindestens = kopf.horizontalAdvance(QStringLiteral("Aggregatebezeichnung")) + 16;
    // Example: fixed columns of 920 in a viewport of 1400 leave 480, so 240 each. At 1100 only 90
    // each would remain, so the header width applies and the columns together become wider than
    // the view.
    const int rest = std::max(mindestens, (SgAnz->viewport()->width() - fest) / 2);
    SgAnz->setColumnWidth(ColAggregat, rest);
    SgAnz->setColumnWidth(ColWartung, rest);
}
