/*
 * Shows the fault statistics as a chart with a table panel floating over it. m_ursachen holds the
 * causes with their ticks and values and feeds table, chart, export and printout alike. Activation
 * loads the causes, then their values, then draws; the order matters because the values are
 * written into the loaded causes. A change of year, number of years, department or kind of value
 * runs LadeWerte, which also refills the table, and then ZeichneGraphik. Ticks, labels and depth
 * change just the drawing and read nothing from the database.
 */
#include "StoUbDialog.h"

#include "CategoryChart.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "PrinterStoUbDialog.h"
#include "ReadOnlyMode.h"
#include "ShellModules.h"
#include "StatisticsWindowParts.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WorkArea.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpContext = 38;
constexpr int Abstand = 20;
// The least width of the table panel; fuelleTabelle widens it for long causes.
constexpr int PanelBreite = 360;

} // namespace

TStoUbDlg::TStoUbDlg(QWidget *parent) : ModuleWindow(parent), m_daten(DM1->db())
{
    setObjectName(QStringLiteral("StoUbDlg"));
    // The window only reads: an editor opened from it follows the right of the data it writes.
    ReadOnlyMode::optOut(this);
    setWindowTitle(QStringLiteral("Störstatistik"));
    setHelpContext(HelpContext);
    // Must be set before createCommands, which fills the year box from it, so that entry 0 is this
    // year.
    m_letztesJahr = Clock::today().year();

    Chart1 = statisticsChart(this);
    setCentralWidget(Chart1);

    createCommands();
    // The panel has to exist before plotAreaChanged is connected below, since platziereTabelle
    // works on PGrid.
    PGrid = createGridPanel();
    // The chart's own margin, noted before the table widens it, so that platziereTabelle can
    // return to it when the table is closed.
    m_rechterRand = Chart1->chart()->margins().right();
    // The table follows the plot area, so that it never hides the chart's title.
    connect(Chart1->chart(), &QChart::plotAreaChanged, this, [this] { platziereTabelle(); });
    // The box was created in createCommands. The ids follow its entries, and LadeWerte looks the
    // department up by the current index.
    m_grpIds = fillDepartmentBox(CB0, DM1->db(), QStringLiteral("alle Abteilungen"));
}

// Runs before the table panel is built. That works because the handlers hold `this` and look up
// PGrid when they are clicked.
void TStoUbDlg::createCommands()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->addWidget(new QLabel(QStringLiteral(" Letztes Anzeigejahr:  "), this));
    // The years stand newest first, so going back one year means the next higher index. Changing
    // the index triggers jahrGeaendert, which loads and draws.
    BtnMinusJahr = addTextToolButton(bar, QStringLiteral("BtnMinusJahr"), QStringLiteral("<"),
                                     QStringLiteral("Ein Jahr zurück"), [this] {
                                         if (CBJahr->currentIndex() < CBJahr->count() - 1)
                                             CBJahr->setCurrentIndex(CBJahr->currentIndex() + 1);
                                     });
    CBJahr = new QComboBox(this);
    CBJahr->setObjectName(QStringLiteral("CBJahr"));
    CBJahr->addItems(StoStatistik::Jahre(m_letztesJahr));
    bar->addWidget(CBJahr);
    BtnPlusJahr = addTextToolButton(bar, QStringLiteral("BtnPlusJahr"), QStringLiteral(">"),
                                    QStringLiteral("Nächste Jahr"), [this] {
                                        if (CBJahr->currentIndex() > 0)
                                            CBJahr->setCurrentIndex(CBJahr->currentIndex() - 1);
                                    });
    bar->addWidget(new QLabel(QStringLiteral(" Anz. Jahre:  "), this));
    CBAnzJahre = new QComboBox(this);
    CBAnzJahre->setObjectName(QStringLiteral("CBAnzJahre"));
    // The number of years is the index plus 1, so these entries must stay in this order without
    // gaps.
    CBAnzJahre->addItems({QStringLiteral("1 Jahr"), QStringLiteral("2 Jahre"), QStringLiteral("3 Jahre")});
    bar->addWidget(CBAnzJahre);
    bar->addSeparator();
    CB0 = new QComboBox(this);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumContentsLength(20);
    bar->addWidget(CB0);
    bar->addSeparator();
    // The handler passes no state on: bild() reads the button's tick at each redraw.
    BtnLabelAusblenden =
        addTextToolButton(bar, QStringLiteral("BtnLabelAusblenden"), QStringLiteral("Labels"),
                          QStringLiteral("Labels  letztes Jahr ein- / ausblenden"), [this] { ZeichneGraphik(); });
    BtnLabelAusblenden->setCheckable(true);
    BtnLabelAusblenden->setChecked(true);
    addTextToolButton(bar, QStringLiteral("BtnGridEinblenden"), QStringLiteral("Tabelle"),
                      QStringLiteral("Tabelle einblenden"), [this] {
                          PGrid->show();
                          PGrid->raise();
                          // Has to follow show(), because the chart gives up room on its right
                          // side just while the panel is not hidden.
                          platziereTabelle();
                      });
    addTextToolButton(bar, QStringLiteral("BtnZwischenablage"), QStringLiteral("Kopieren"),
                      QStringLiteral("Kopieren in Zwischenablage"), [this] { Chart1->copyToClipboard(); });
    addToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Tabelle exportieren"), Command::Export,
                  [this] { BtnExportClick(); });
    addToolButton(bar, QStringLiteral("BtnDrucken"), QStringLiteral("Diagramm drucken"), Command::Print,
                  [this] { BtnDruckenClick(); });
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(HelpContext); });

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    QMenu *ansicht = new QMenu(QStringLiteral("&Ansicht"), this);
    MnuAnzahl = ansicht->addAction(QStringLiteral("Anzahl anzeigen"), this, [this] { setWerte(StoWerte::Anzahl); });
    MnuAufwendung = ansicht->addAction(QStringLiteral("Aufwendungen anzeigen"), this,
                                       [this] { setWerte(StoWerte::Kosten); });
    MnuAnzahl->setCheckable(true);
    MnuAufwendung->setCheckable(true);
    MnuAnzahl->setChecked(true);
    ansicht->addSeparator();
    // Ticked from the start while the chart starts flat: each choice turns the tick over and
    // gives the chart the depth the new tick says.
    Mnu3DDarstellung = ansicht->addAction(QStringLiteral("3D Darstellung"));
    Mnu3DDarstellung->setObjectName(QStringLiteral("Mnu3DDarstellung"));
    Mnu3DDarstellung->setCheckable(true);
    Mnu3DDarstellung->setChecked(true);
    connect(Mnu3DDarstellung, &QAction::triggered, this, [this](bool tick) {
        m_dreiD = tick;
        ZeichneGraphik();
    });
    QMenu *exportMenu = new QMenu(QStringLiteral("&Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TStoUbDlg::BtnExportClick);
    exportMenu->addAction(QStringLiteral("Graphik kopieren"), this, [this] { Chart1->copyToClipboard(); });
    QMenu *drucken = new QMenu(QStringLiteral("&Drucken"), this);
    drucken->addAction(QStringLiteral("Graphik drucken"), this, &TStoUbDlg::BtnDruckenClick);
    // Each menu goes directly before the Extras menu, so they end up in the order of this list.
    for (QMenu *m : {datei, ansicht, exportMenu, drucken})
        menuBar()->insertMenu(extrasMenu()->menuAction(), m);

    // Connected after the year boxes were filled, so that adding their entries starts no loading.
    // The department box is filled later with its signals blocked.
    connect(CBJahr, &QComboBox::currentIndexChanged, this, &TStoUbDlg::jahrGeaendert);
    connect(CB0, &QComboBox::currentIndexChanged, this, &TStoUbDlg::jahrGeaendert);
    connect(CBAnzJahre, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_creating)
            return;
        m_anzahlJahre = index + 1;
        LadeWerte();
        ZeichneGraphik();
        Chart1->setFocus();
    });
    // No index change has been signalled yet, so the first state of the two year buttons is set by
    // hand.
    setzeJahrKnoepfe();
}

// The panel is a child of the chart and stands in no layout of it, so it lies over the bars and
// platziereTabelle has to position it.
QFrame *TStoUbDlg::createGridPanel()
{
    auto *panel = new QFrame(Chart1);
    panel->setObjectName(QStringLiteral("PGrid"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto *kopf = new QHBoxLayout;
    m_titel = titlePanel(QStringLiteral("Liste"), panel);
    m_titel->installEventFilter(this);
    kopf->addWidget(m_titel, 1);
    auto *schliessen = new QToolButton(panel);
    schliessen->setObjectName(QStringLiteral("PGridSchliessen"));
    schliessen->setIcon(commandIcon(Command::Close));
    schliessen->setAutoRaise(true);
    connect(schliessen, &QToolButton::clicked, this, [this] {
        PGrid->hide();
        // Gives the room back to the bars now that the panel is hidden.
        platziereTabelle();
    });
    kopf->addWidget(schliessen);
    layout->addLayout(kopf);

    Sg2 = new ListGrid(panel);
    Sg2->setObjectName(QStringLiteral("Sg2"));
    // The width of the viewport also changes when a scroll bar comes or goes; eventFilter then
    // fits the cause column again.
    Sg2->viewport()->installEventFilter(this);
    layout->addWidget(Sg2);
    InitGrid(Sg2);
    Sg2->setBanding(true);
    Sg2->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    Sg2->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The row is matched to its cause by the id in the hidden last column. The values are already
    // loaded for causes without a tick too, so redrawing is enough.
    connect(Sg2, &ListGrid::checkToggled, this, [this](int row, int, bool checked) {
        const int id = Sg2->value(row, ColId).toInt();
        for (StoUrsache &u : m_ursachen)
            if (u.id == id)
                u.angehakt = checked;
        ZeichneGraphik();
    });
    panel->resize(PanelBreite, 320);
    return panel;
}

// Reads the causes afresh, and they arrive all ticked, so ticks removed earlier do not outlast a
// new activation.
void TStoUbDlg::activated()
{
    LadeUrsachen();
    LadeWerte();
    ZeichneGraphik();
    if (m_creating) {
        // From here on the handlers of the boxes and menus load and draw; before, they would have
        // done so ahead of the first load.
        m_creating = false;
        platziereTabelle();
    }
    Sg2->setFocus();
}

// Serves the department box as well; the year is then read again unchanged and the values are
// loaded for the new department.
void TStoUbDlg::jahrGeaendert()
{
    if (!m_creating) {
        bool ok = false;
        const int jahr = CBJahr->currentText().toInt(&ok);
        // Text that is no number, such as that of an empty box, leaves the last valid year in
        // place.
        if (ok)
            m_letztesJahr = jahr;
        LadeWerte();
        ZeichneGraphik();
    }
    setzeJahrKnoepfe();
    Chart1->setFocus();
}

void TStoUbDlg::setzeJahrKnoepfe()
{
    BtnMinusJahr->setEnabled(CBJahr->currentIndex() < CBJahr->count() - 1);
    BtnPlusJahr->setEnabled(CBJahr->currentIndex() > 0);
}

void TStoUbDlg::setWerte(StoWerte werte)
{
    // Both ticks are set here because the two actions are not grouped: clicking the one already
    // ticked would otherwise leave neither ticked.
    MnuAnzahl->setChecked(werte == StoWerte::Anzahl);
    MnuAufwendung->setChecked(werte == StoWerte::Kosten);
    m_werte = werte;
    if (!m_creating) {
        m_anzahlJahre = CBAnzJahre->currentIndex() + 1;
        LadeWerte();
        ZeichneGraphik();
    }
    Chart1->setFocus();
}

void TStoUbDlg::LadeUrsachen()
{
    m_ursachen = m_daten.LadeUrsachen();
}

void TStoUbDlg::LadeWerte()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // An index without an entry gives id 0, which stands for all departments.
        m_daten.LadeWerte(m_ursachen, m_letztesJahr, m_anzahlJahre, m_werte, m_grpIds.value(CB0->currentIndex()));
    } catch (...) {
        // The override cursor is a stack, so it has to be taken off on this way out too before the
        // error goes on to the caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    fuelleTabelle();
    QApplication::restoreOverrideCursor();
}

void TStoUbDlg::fuelleTabelle()
{
    const bool kosten = m_werte == StoWerte::Kosten;
    QList<GridColumn> spalten{
        {.caption = QStringLiteral("Störherkunft"), .width = 30, .kind = CellKind::Check, .sort = SortStyle::None,
         .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral("Störherkunft"), .width = 200, .sort = SortStyle::None}};
    // Three year columns are created whatever the choice and the surplus ones hidden, so the id
    // column keeps its position. With 2025 and two years, 2025 and 2024 show and 2023 is hidden.
    for (int j = 0; j < 3; ++j)
        spalten << GridColumn{.caption = QString::number(m_letztesJahr - j),
                              .width = kosten ? 80 : 40,
                              .sort = SortStyle::None,
                              .alignment = kosten ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter),
                              .decimals = kosten ? 2 : 0,
                              .hidden = j >= m_anzahlJahre};
    // Carries the cause's id for the tick handler, which would otherwise know just the row.
    spalten << GridColumn{.caption = {}, .width = 0, .hidden = true, .resizable = false};
    Sg2->setColumns(spalten);
    Sg2->mergeHeader(0, ColHaken, 1, 2);
    QList<GridRow> rows;
    for (const StoUrsache &u : m_ursachen) {
        // For years that were not loaded value gives 0; their columns are hidden.
        GridRow row{u.angehakt, u.bezeichnung, u.werte.value(0), u.werte.value(1), u.werte.value(2), u.id};
        rows << row;
    }
    Sg2->setRows(rows);
    // The panel grows until the longest cause stands whole beside the shown years.
    int ursache = 0;
    for (const StoUrsache &u : std::as_const(m_ursachen))
        ursache = std::max(ursache, Sg2->fontMetrics().horizontalAdvance(u.bezeichnung) + 16);
    // The widths 80, 40 and, below, 30 repeat those given to the columns above and must change
    // with them. For a cause 166 pixels wide, three years of costs need 30 + 166 + 240 = 436 plus
    // the borders, so the panel grows beyond 360.
    const int jahre = m_anzahlJahre * (kosten ? 80 : 40);
    // Both frames on both sides, the layout's margins of 2 + 2, and room for a scroll bar whether
    // or not it shows.
    const int rand = 2 * (PGrid->frameWidth() + Sg2->frameWidth()) + 4 + Sg2->verticalScrollBar()->sizeHint().width();
    PGrid->resize(std::max(PanelBreite, 30 + ursache + jahre + rand), PGrid->height());
    platziereTabelle();
    // If the panel keeps its size no resize event follows, so the cause column, just set to 200,
    // is fitted here.
    spaltenBreiten();
}

void TStoUbDlg::spaltenBreiten()
{
    // The cause column takes what the tick and the shown years leave of the table's width.
    int jahre = 0;
    // The year columns follow one another from ColJahr1, so the shown ones are the first
    // m_anzahlJahre. With a viewport of 350, a tick column of 30 and two years of 40, the cause
    // gets 240; it does not shrink below 50.
    for (int c = ColJahr1; c < ColJahr1 + m_anzahlJahre; ++c)
        jahre += Sg2->columnWidth(c);
    Sg2->setColumnWidth(ColUrsache, std::max(50, Sg2->viewport()->width() - Sg2->columnWidth(ColHaken) - jahre));
}

// Collects the present state into one value, so that screen and print dialog start from the same
// picture.
StoStatBild TStoUbDlg::bild() const
{
    return {.ursachen = m_ursachen,
            .letztesJahr = m_letztesJahr,
            .anzahlJahre = m_anzahlJahre,
            .werte = m_werte,
            .abteilung = CB0->currentText(),
            .markierung = BtnLabelAusblenden->isChecked(),
            .dreiD = m_dreiD};
}

void TStoUbDlg::ZeichneGraphik()
{
    ZeichneStoerstatistik(*Chart1, bild());
}

void TStoUbDlg::platziereTabelle()
{
    // While the table shows, the bars keep clear of it: the chart leaves its width free.
    QMargins rand = Chart1->chart()->margins();
    // A panel of 360 pixels reserves 400, a gap on either side. isHidden asks whether the panel
    // itself was hidden; isVisible would also be false while the window is not on screen yet.
    const int rechts = PGrid->isHidden() ? m_rechterRand : PGrid->width() + 2 * Abstand;
    // Setting the margins moves the plot area, whose signal calls this method again; the
    // comparison ends that circle.
    if (rand.right() != rechts) {
        rand.setRight(rechts);
        Chart1->chart()->setMargins(rand);
    }
    // The plot area is in chart coordinates and has to pass through the scene to become pixels of
    // the view.
    const int oben = Chart1->mapFromScene(Chart1->chart()->mapToScene(Chart1->chart()->plotArea().topLeft())).y();
    // In a chart 1000 pixels wide a panel of 360 stands at 620. In a narrow chart it stops at the
    // left edge, and it stays at least 20 below the top.
    PGrid->move(std::max(0, Chart1->width() - PGrid->width() - Abstand), std::max(Abstand, oben));
}

// The title's filter is installed before the table is created, so Sg2 is tested first. The events
// watched here are not consumed but go on to the base class.
bool TStoUbDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (Sg2 && watched == Sg2->viewport() && event->type() == QEvent::Resize)
        spaltenBreiten();
    // A click on the panel's caption brings the window forward.
    if (watched == m_titel && event->type() == QEvent::MouseButtonPress)
        activateWindow();
    return ModuleWindow::eventFilter(watched, event);
}

void TStoUbDlg::BtnExportClick()
{
    const QString datei = chooseSaveFile(this,
                                         xlsxExportRequest(QStringLiteral("Export der Tabelle"),
                                                           TDM1::DatumStrKurz() + QStringLiteral(" Srörstatistik"),
                                                           QStringLiteral("Excel Arbeitsmappe (xlsx)|*.xlsx")));
    // An empty name means that no file was chosen, and nothing is written.
    if (datei.isEmpty())
        return;
    XlsxWriter book;
    // The sheet is built from m_ursachen and not from the grid, so hidden columns play no part and
    // the ticks go out as they stand now.
    book.addSheet(QStringLiteral("Störstatistik"), StoStatistik::Exporttabelle(m_ursachen, m_letztesJahr, m_anzahlJahre));
    saveWorkbook(book, datei);
}

void TStoUbDlg::BtnDruckenClick()
{
    Chart1->setFocus();
    TPrinterStoUbDlg dlg(bild(), this);
    // The size must be settled first, as centring depends on it.
    dlg.adjustSize();
    centreInWorkArea(&dlg, 3);
    dlg.exec();
}
