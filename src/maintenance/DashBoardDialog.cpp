/*
 * Builds a window of two bands, each a list beside two charts, and carries database reads into
 * grid rows and drawings. Each activation starts the chart read in the background and then fills
 * both lists directly. Chart data arrive in portions through zeichnen(), which keeps them in
 * m_daten, the state that redrawing and zooming draw on. Of the watched orders a first batch is
 * read at once and the remainder joins through m_restDerWartungen. Cells travel in the order of
 * the enum Col, which zeilen() and the column lists must both follow. Resizes and chart double
 * clicks come in through eventFilter().
 */
#include "DashBoardDialog.h"

#include "CategoryChart.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "GraphZoomDialog.h"
#include "InitGrid.h"
#include "ListFit.h"
#include "ListGrid.h"
#include "ReadOnlyMode.h"
#include "ShellModules.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WalEdiDialog.h"
#include "WinColor.h"
#include "WorkArea.h"

#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int DashboardHelpContext = 12;
constexpr int HilfeThema = 48;
constexpr int ErstesJahr = 1995;
// Index into MenTab, whose MenRw decides whether the editor opened from a list may write.
constexpr int ModulWartungen = 19;
constexpr int BildStoerung = 10;
const QColor DashboardBandFarbe(231, 239, 245);
// The watched orders shown before the rest is read: as many as a maximised window shows, and
// more.
constexpr int ErsteWartungen = 100;

// Turns orders into rows whose cells stand in the order of the enum Col, the id last. Without
// `ampel` each row gets the same fault image, since OffeneStoerungen() sets no light.
QList<GridRow> zeilen(const QList<DashboardAuftrag> &auftraege, bool ampel)
{
    // An invalid date becomes an empty value, so the cell stays blank.
    auto datum = [](const QDateTime &d) { return d.isValid() ? QVariant(d.date()) : QVariant(); };
    QList<GridRow> rows;
    rows.reserve(auftraege.size());
    for (const DashboardAuftrag &a : auftraege)
        rows << GridRow{ampel ? a.ampel : BildStoerung, datum(a.soll), datum(a.zweitesDatum), a.aggregat, a.text,
                        a.mitarbeiter, a.walId};
    return rows;
}

} // namespace

// Lists and charts are created before the bands that lay them out. Nothing is read here: the first
// read comes with activated().
TDashBoardDlg::TDashBoardDlg(QWidget *parent) : ModuleWindow(parent)
{
    setObjectName(QStringLiteral("DashBoardDlg"));
    // The window only reads: an editor opened from it follows the right of the data it writes.
    ReadOnlyMode::optOut(this);
    setWindowTitle(QStringLiteral("Dashboard Vexa-Professional"));
    setHelpContext(DashboardHelpContext);

    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    bar->addWidget(new QLabel(QStringLiteral("  Letztes Anzeigejahr (Graphiken):  "), bar));
    CB2 = new QComboBox(bar);
    CB2->setObjectName(QStringLiteral("CB2"));
    bar->addWidget(CB2);
    bar->addSeparator();
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(HilfeThema); });
    addToolButton(bar, QStringLiteral("BtnSchliessen"), QStringLiteral("Fenster schliessen"), Command::Close,
                  [this] { close(); });

    // A date column keeps its 80 pixels unless the screen font needs more for a whole date.
    const int datum = std::max(80, fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 24);
    // Template for the centred columns; spalte() copies it and changes caption, width and kind.
    const GridColumn mitte{.width = 80, .sort = SortStyle::None, .alignment = Qt::AlignCenter};
    auto spalte = [&](const QString &caption, int width, CellKind kind = CellKind::Text) {
        GridColumn c = mitte;
        c.caption = caption;
        c.width = width;
        c.kind = kind;
        return c;
    };
    const GridColumn text{.width = 150, .sort = SortStyle::None};
    auto textSpalte = [&](const QString &caption) {
        GridColumn c = text;
        c.caption = caption;
        return c;
    };
    // Carries the order's id out of sight, so that auswaehlen() can find a row again and Oeffnen()
    // knows what to open.
    const GridColumn id{.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true, .resizable = false};
    // The captions differ between the two lists but the positions must not: spaltenBreiten(),
    // auswaehlen() and Oeffnen() address both through the same enum Col.
    SgStoe = neueListe(QStringLiteral("SgStoe"),
                       {spalte(QStringLiteral("Typ"), 40, CellKind::Image), spalte(QStringLiteral("Erfasst am:"), datum),
                        spalte(QStringLiteral("Ausführung:"), datum), textSpalte(QStringLiteral("Aggregat:")),
                        textSpalte(QStringLiteral("Störungstext:")), spalte(QStringLiteral("Mitarbeiter:"), 120), id});
    SgWal = neueListe(QStringLiteral("SgWal"),
                      {spalte(QStringLiteral("Status:"), 55, CellKind::Image), spalte(QStringLiteral("Fällig am:"), datum),
                       spalte(QStringLiteral("Max-Datum:"), datum), textSpalte(QStringLiteral("Aggregat:")),
                       textSpalte(QStringLiteral("Wartung:")), spalte(QStringLiteral("Mitarbeiter:"), 130), id});
    // The watched orders after the first ones: the columns as the whole list sizes them.
    connect(&SgWal->rows(), &QAbstractItemModel::rowsInserted, this, [this] { spaltenBreiten(SgWal); });

    for (int n = 1; n <= 4; ++n) {
        auto *chart = new CategoryChart(this);
        chart->setObjectName(QStringLiteral("Chart%1").arg(n));
        chart->setBackgroundColor(DashboardHintergrund());
        // Mouse events of a scrolling view reach its viewport, so the filter sits there and not on
        // the chart itself.
        chart->viewport()->installEventFilter(this);
        m_charts << chart;
    }
    Chart1 = m_charts[0];
    Chart2 = m_charts[1];
    Chart3 = m_charts[2];
    Chart4 = m_charts[3];

    // An action group is exclusive by default, so checking one mode unchecks the other and bild()
    // needs to ask just one of them.
    auto *gruppe = new QActionGroup(this);
    MnuAbsolut = gruppe->addAction(QStringLiteral("Anzeige Absolut"));
    MnuProzent = gruppe->addAction(QStringLiteral("Anzeige in Prozent"));
    MnuAbsolut->setCheckable(true);
    MnuProzent->setCheckable(true);
    MnuAbsolut->setChecked(true);
    connect(gruppe, &QActionGroup::triggered, this, &TDashBoardDlg::DiagrammeAufbauen);
    Chart4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Chart4, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addActions({MnuAbsolut, MnuProzent});
        menu.exec(Chart4->mapToGlobal(pos));
    });

    auto band = [&](const QString &titel, ListGrid *grid, CategoryChart *a, CategoryChart *b) {
        auto *panel = new QWidget;
        auto *spalten = new QVBoxLayout(panel);
        spalten->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(titel, panel);
        label->setFont(QFont(QStringLiteral("Arial"), 13));
        spalten->addWidget(label);
        spalten->addWidget(grid, 1);
        auto *zeile = new QHBoxLayout;
        // The list half of the band, each chart a quarter.
        zeile->addWidget(panel, 2);
        zeile->addWidget(a, 1);
        zeile->addWidget(b, 1);
        return zeile;
    };
    auto *mitteWidget = new QWidget(this);
    auto *baender = new QVBoxLayout(mitteWidget);
    baender->addLayout(band(QStringLiteral("Übersicht nicht erledigter Störungen"), SgStoe, Chart1, Chart2), 1);
    baender->addLayout(band(QStringLiteral("Übersicht überwachter Wartungen"), SgWal, Chart3, Chart4), 1);
    setCentralWidget(mitteWidget);

    const int heute = Clock::today().year();
    for (int j = ErstesJahr; j <= heute; ++j)
        CB2->addItem(QString::number(j));
    // The newest year is chosen before the signal is connected; the other way round, filling the
    // box would already start chart reads.
    CB2->setCurrentIndex(CB2->count() - 1);
    connect(CB2, &QComboBox::currentIndexChanged, this, &TDashBoardDlg::DiagrammeLesen);
}

// Makes one of the two lists with the look and behaviour they share. The caller supplies the
// columns in the order of the enum Col.
ListGrid *TDashBoardDlg::neueListe(const QString &name, const QList<GridColumn> &columns)
{
    auto *grid = new ListGrid(this);
    grid->setObjectName(name);
    // The dashboard's own rule shares the width between its columns.
    keepOwnColumnWidths(grid);
    grid->setColumns(columns);
    InitGrid(grid);
    grid->setBanding(true);
    grid->setBandColor(DashboardBandFarbe);
    grid->setToolTip(QStringLiteral("Anwahl durch Doppelclick"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without the image form the list still works, just without pictures in its first column.
    if (FmBldDlg)
        grid->setImages(FmBldDlg->IlAtpTree.images);
    // Lets eventFilter() see the viewport's resizes, upon which the columns are shared out anew.
    grid->viewport()->installEventFilter(this);
    connect(grid, &QAbstractItemView::doubleClicked, this,
            [this, grid](const QModelIndex &index) { Oeffnen(grid, index.row()); });
    return grid;
}

int TDashBoardDlg::jahr() const
{
    return CB2->currentText().toInt();
}

// The chart read is started first, so it can already run while the two lists are read here. The -1
// leaves both lists without a chosen order.
void TDashBoardDlg::activated()
{
    AktHelpContext = DashboardHelpContext;
    DiagrammeLesen();
    StoerungenLaden(-1);
    WartungenLaden(-1);
}

DashboardBild TDashBoardDlg::bild(int nummer) const
{
    return {.nummer = nummer, .daten = m_daten, .prozent = MnuProzent->isChecked()};
}

void TDashBoardDlg::DiagrammeLesen()
{
    // The chosen year's first orders first, then the rest of it and the four years before it
    // as they come; the window is drawn with its lists meanwhile, since a year of orders
    // takes a while to sum up.
    const int j = jahr();
    // The year is copied into the work, which therefore never touches the combo box from the
    // background. For 2024 the portions are the year's first orders, if it has enough to split,
    // and then all of 2024; the final result adds 2020 to 2023.
    m_read.startInPortions(DM1->db().settings(),
                           [j](Db &db, const BackgroundRead<DashboardDiagramme>::Deliver &teil) {
                               return DashboardInTeilenLaden(db, j, teil);
                           });
}

void TDashBoardDlg::DiagrammeAufbauen()
{
    // The mode only changes the drawing; a read under way draws in the mode chosen when it
    // ends.
    if (m_read.running())
        return;
    // Data of another year must not be drawn under the chosen one. The new read draws its own
    // portions, so nothing is left to do here.
    if (m_daten.jahr != jahr()) {
        DiagrammeLesen();
        return;
    }
    zeichnen(m_daten);
}

void TDashBoardDlg::zeichnen(const DashboardDiagramme &daten)
{
    // Stored before drawing, because bild() takes its data from m_daten. DiagrammeAufbauen()
    // passes m_daten itself, which makes this an assignment to itself.
    m_daten = daten;
    for (int n = 1; n <= 4; ++n)
        ZeichneDashboard(*m_charts[n - 1], bild(n));
}

// Called after each filling of a list. An id of 0 or less, or one not found among the rows, leaves
// the selection alone.
void TDashBoardDlg::auswaehlen(ListGrid *grid, int walId)
{
    spaltenBreiten(grid);
    // An order further down than the first rows waits for the rest.
    const int row = walId > 0 ? grid->findRow(ColWalId, walId) : -1;
    if (row >= 0)
        grid->setCurrentRow(row);
}

void TDashBoardDlg::StoerungenLaden(int walId)
{
    SgStoe->setRows(zeilen(OffeneStoerungen(DM1->db()), false));
    auswaehlen(SgStoe, walId);
}

void TDashBoardDlg::WartungenLaden(int walId)
{
    // Taken once, so that the first rows and the later ones get their lights for the same day even
    // when midnight falls between the two reads.
    const QDate heute = Clock::today();
    const QList<DashboardAuftrag> erste = ErsteUeberwachteWartungen(DM1->db(), heute, ErsteWartungen);
    // Fewer rows than asked for means the list is complete: with 37 there is nothing left to
    // fetch. Exactly 100 may also be all, but that shows only when the further read comes back
    // empty.
    if (erste.size() < ErsteWartungen) {
        // A remainder still on its way from an earlier load belongs to the old list and must not
        // join this one.
        m_wartungen.drop();
        SgWal->setRows(zeilen(erste, true));
    } else {
        m_restDerWartungen.showFirst(*SgWal, zeilen(erste, true));
        // The last row shown marks where to go on: after order 412 with a given latest date follow
        // the higher numbers of that date, then the later dates. It is captured by value because
        // `erste` is gone once this method returns.
        m_wartungen.start(DM1->db().settings(), [heute, letzte = erste.last()](Db &db) {
            return zeilen(UeberwachteWartungen(db, heute, letzte), true);
        });
    }
    auswaehlen(SgWal, walId);
}

void TDashBoardDlg::Oeffnen(ListGrid *grid, int row)
{
    if (row < 0 || row >= grid->rowCount())
        return;
    const int walId = grid->value(row, ColWalId).toInt();
    // Another workstation may have deleted the order since the list was read.
    if (walId <= 0 || !DM1->db().row("select Wal_Id from WalDaten where Wal_Id = ?", {walId})) {
        // The stale row vanishes with a fresh read of the list it came from; there is no order
        // left to select.
        grid == SgStoe ? StoerungenLaden(-1) : WartungenLaden(-1);
        return;
    }
    TWalEdiDlg editor(this);
    editor.AktWalId = walId;
    editor.Rw = MenTab[ModulWartungen].MenRw;
    centreInWorkArea(&editor, 2);
    editor.exec();
    // Read again however the editor was closed. An order that no longer meets the list's
    // condition, such as a fault now done, is missing from it and nothing is selected.
    grid == SgStoe ? StoerungenLaden(walId) : WartungenLaden(walId);
}

void TDashBoardDlg::Zoomen(int nummer)
{
    // m_daten may hold just a first portion; the read is brought to its end so that the zoomed
    // chart gets the full data.
    m_read.finish();
    TGraphZoomDlg zoom(this);
    zoom.OldWidth = Chart1->width();
    // Starts 10 pixels inside the left and top edges and reaches to the right and bottom ones:
    // from 0 to 1280 it begins at 10 and is 1270 wide. The lower bounds keep it usable in a tiny
    // work area.
    zoom.setGeometry(MdiLinks + 10, MdiOben + 10, std::max(400, MdiRechts - MdiLinks - 10),
                     std::max(300, MdiUnten - MdiOben - 10));
    zoom.setBild(bild(nummer));
    zoom.exec();
}

// A resize is acted on and passed along, while a double click on a chart ends here. Double clicks
// on a list go through untouched, since its doubleClicked signal depends on them.
bool TDashBoardDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        for (ListGrid *grid : {SgStoe, SgWal})
            if (watched == grid->viewport())
                spaltenBreiten(grid);
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int n = 1; n <= 4; ++n)
            if (watched == m_charts[n - 1]->viewport()) {
                Zoomen(n);
                return true;
            }
    return ModuleWindow::eventFilter(watched, event);
}

void TDashBoardDlg::spaltenBreiten(ListGrid *grid)
{
    // Item and text share what the image, date and staff columns leave, so that no column
    // lies off the edge; the shorter of the two shows whole where the longer needs less than
    // its share. Every caption stands whole: the charts beside the list give way first.
    const QHeaderView *header = grid->horizontalHeader();
    const auto kopf = [header](int column) { return captionLeastWidth(header, column); };
    // The item's part of the shared width: faults give it 60 percent, watched orders half.
    const double anteil = grid == SgStoe ? 0.6 : 0.5;
    int fest = 0;
    for (int c : {ColBild, ColDatum1, ColDatum2, ColMitarbeiter}) {
        // The defined width is a minimum that a wider caption raises; the sum takes the width the
        // view really has.
        grid->setColumnWidth(c, std::max(grid->column(c).width, kopf(c)));
        fest += grid->columnWidth(c);
    }
    // Room for the frame on both sides and a vertical scroll bar, so that the minimum width still
    // holds every caption when the bar shows.
    const int rahmen = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    grid->setMinimumWidth(fest + kopf(ColAggregat) + kopf(ColText) + rahmen);
    const int rest = std::max(0, grid->viewport()->width() - fest);
    // Capped at what is left, so the text column's width below cannot turn negative.
    const int ersteKopf = std::min(rest, kopf(ColAggregat));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With captions of 70 and 100 in the fault list, 500 pixels split into 300 and 200;
    // with 150 both bounds are 70, giving 70 and 80.
    const int erste = std::clamp(int(rest * anteil), ersteKopf, std::max(ersteKopf, rest - kopf(ColText)));
    fitViewColumns(grid, {{ColAggregat, erste}, {ColText, rest - erste}}, {ColAggregat, ColText}, {}, true);
}
