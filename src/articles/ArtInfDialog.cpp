/*
 * Shows a read-only grid of spare parts for a chosen period and quantity mode, with a type filter,
 * a detail list, a jump to the article and an export around it. Once the window has been activated
 * for the first time, a new mode, date or filter leads to LadeDaten. That puts the first portion
 * of rows into the grid at once and starts a background read for the rest, which m_rest receives
 * on arrival. Handlers that work on the rows call m_read.finish() first, so they see the complete
 * list and a settled current row. The mode is read from CB0 wherever headers, widths or data
 * depend on it.
 */
#include "ArtInfDialog.h"

#include "AgrDetDialog.h"
#include "ArtDatDialog.h"
#include "ArtInfFDialog.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ProfileFile.h"
#include "ReadOnlyMode.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "XlsxWriter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QGroupBox>

#include <algorithm>

namespace {

// The help button and the help menu open topic 56, while the window itself is registered under
// context 36.
constexpr int InfoHelpContext = 56;
constexpr int ActiveHelpContext = 36;
// Both files hold the ids of hidden types. The constructor reads them and speichereFilter writes
// them after the filter dialog is accepted.
const QString ArtFilterFile = QStringLiteral("ArtInfArtFil.Ini");
const QString AgrFilterFile = QStringLiteral("ArtInfAgrFil.Ini");

// The list before and without any line: the two header rows and one empty row.
GridRow leereZeile()
{
    // Nine empty cells, one for each column from ColIcon to ColArtId. The empty article id reads
    // as 0, so such a row offers neither detail nor article jump.
    return GridRow{{}, {}, {}, {}, {}, {}, {}, {}, {}};
}

// The grid rows of the lines, built beside the window: group rows show the type's icon of
// the image list that starts at iconStart, underlined.
QList<GridRow> gridRows(const QList<SparePartLine> &lines, int iconStart)
{
    CellStyle underline;
    underline.underline = true;
    QList<GridRow> rows;
    rows.reserve(lines.size());
    for (const SparePartLine &l : lines) {
        GridRow row;
        switch (l.kind) {
        case SparePartLine::Blank:
            row = leereZeile();
            break;
        case SparePartLine::Group:
            // A type without an icon keeps an empty cell. Otherwise the stored number is an
            // offset: icon 4 with iconStart 10 shows image 14. The plus sign goes into the hidden
            // ColGroup.
            row = GridRow{l.icon.isNull() ? QVariant() : QVariant(l.icon.toInt() + iconStart), l.text, {}, {}, {}, {},
                          {}, QStringLiteral("+"), {}};
            row.styles.insert(TArtInfDlg::ColBez, underline);
            // The type's name then runs from ColBez over the visible columns up to ColSecond.
            if (l.merged)
                row.merges << GridRow::Merge{TArtInfDlg::ColBez, 6};
            break;
        case SparePartLine::Article:
            // The article id in the last, hidden column is what the menu, the double click and the
            // detail list work with later.
            row = GridRow{{}, l.bezeichnung, l.techBez, l.bstNummer, l.lieferant, l.first, l.second, {}, l.artId};
            break;
        }
        rows << row;
    }
    if (rows.isEmpty())
        rows << leereZeile();
    return rows;
}

} // namespace

// Builds grid, menus and toolbar first, then takes over filter and period, and connects the date
// and mode signals last. No rows are read here; that waits for firstActivation.
TArtInfDlg::TArtInfDlg(QWidget *parent) : ModuleWindow(parent), m_data(DM1->db())
{
    setObjectName(QStringLiteral("ArtInfDlg"));
    // The window only reads: an editor opened from it follows the right of the data it writes.
    ReadOnlyMode::optOut(this);
    setHelpContext(ActiveHelpContext);
    setWindowTitle(QStringLiteral("Wartungsersatzteile"));

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    const GridColumn quantity{.caption = {}, .width = 60, .sort = SortStyle::None,
                              .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2};
    const GridColumn text{.caption = {}, .width = 100, .sort = SortStyle::None};
    // Used for ColGroup and ColArtId, which carry data for the code and are not shown.
    const GridColumn hidden{.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true, .resizable = false};
    Sg1->setColumns({{.caption = {}, .width = 30, .kind = CellKind::Image, .sort = SortStyle::None,
                      .alignment = Qt::AlignCenter, .imageText = imageNamedIn(ColBez)},
                     text, text, text, text, quantity, quantity, hidden, hidden});
    InitGrid(Sg1);
    Sg1->setHeaderRows(2);
    Sg1->setHeaderRowHeight(0, 22);
    Sg1->setHeaderRowHeight(1, 22);
    Sg1->setBanding(true);
    Sg1->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    Sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without FmBldDlg the grid has no images, and LadeDaten then uses 0 as the icon offset.
    if (FmBldDlg)
        Sg1->setImages(FmBldDlg->IlAtpTree.images);
    setCentralWidget(Sg1);
    // From here on a resize can reach eventFilter although CB0 does not exist yet, which is why
    // CB0 starts as null and is tested there.
    Sg1->viewport()->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    MnuArtikel = PopupMenu1->addAction(commandIcon(Command::Search), QStringLiteral("Artikel nachschlagen"), this,
                                       &TArtInfDlg::MnuArtikelClick);
    MnuDetail = PopupMenu1->addAction(QStringLiteral("Detail Aggregateliste zum Wartungsersatzteil"), this,
                                      &TArtInfDlg::MnuDetailClick);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The entries are shown or hidden for the current row before the menu opens.
    connect(Sg1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(Sg1->viewport()->mapToGlobal(p));
    });
    connect(Sg1, &QAbstractItemView::doubleClicked, this, &TArtInfDlg::Sg1DblClickCell);

    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    PStart = addDateEdit(bar, QStringLiteral("PStart"), QStringLiteral(" Erl. Wartungen von: "));
    PEnde = addDateEdit(bar, QStringLiteral("PEnde"), QStringLiteral("   bis:  "));
    CB0 = new QComboBox(this);
    CB0->setObjectName(QStringLiteral("CB0"));
    // The order of the entries is bound to the values of SparePartsMode, because mode() casts the
    // index directly.
    CB0->addItems({QStringLiteral("Wartungen / Erl. Wartungen"), QStringLiteral("Wartungen"),
                   QStringLiteral("Erl. Wartungen")});
    bar->addWidget(CB0);
    bar->addSeparator();
    addToolButton(bar, QStringLiteral("BtnFilterZeigen"), QStringLiteral("Anzeigefilter einblenden"),
                  Command::FilterPanel, [this] { BtnFilterZeigenClick(); });
    BtnFilter = addToolButton(bar, QStringLiteral("BtnFilter"), QStringLiteral("Anzeige Filter aktiv/passiv (nicht bedienbar)"),
                              Command::Filter, [this] { BtnFilterClick(); });
    // A click on a checkable button toggles it at once; BtnFilterClick then puts the check back to
    // what the filter says.
    BtnFilter->setCheckable(true);
    addToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Export der Daten"), Command::Export,
                  [this] { BtnExportClick(); });
    addToolButton(bar, QStringLiteral("BtnZwischenablage"), QStringLiteral("In Zwischenablage kopieren"), Command::Edit,
                  [this] {
                      // Waits for the remaining rows, so the copy holds the whole list and not
                      // just the first article type.
                      m_read.finish();
                      Sg1->copyToClipboard(false);
                  });
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(InfoHelpContext); });

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    QMenu *exportMenu = new QMenu(QStringLiteral("Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TArtInfDlg::BtnExportClick);
    QMenu *hilfe = new QMenu(QStringLiteral("Hilfe"), this);
    hilfe->addAction(QStringLiteral("zum Thema"), this, [] { showHelpTopic(InfoHelpContext); });
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
    menuBar()->insertMenu(extrasMenu()->menuAction(), exportMenu);
    menuBar()->addMenu(hilfe);

    // Gives the focus back to the grid 100 ms after a date was picked. Being single-shot, a new
    // start within that time just restarts the wait.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, Sg1, qOverload<>(&QWidget::setFocus));

    // Read once per window; each LadeDaten works with this list of article types.
    LBAllArt = m_data.plannedArticleTypes();
    // When a profile file gives no lines, the set stays empty and no type is hidden.
    filter.artTypes = idsFromLines(ProfileFile(ArtFilterFile).read().value_or(QStringList()));
    filter.agrTypes = idsFromLines(ProfileFile(AgrFilterFile).read().value_or(QStringList()));
    BtnFilter->setChecked(!filter.isEmpty());
    m_period = SparePartsPeriod::initial(Clock::today());
    showPeriod();
    connect(PStart, &QDateEdit::dateChanged, this, &TArtInfDlg::PStartDaySelect);
    connect(PEnde, &QDateEdit::dateChanged, this, &TArtInfDlg::PEndeDaySelect);
    // The activated signal comes only from a choice by the user, so setting index 0 below does not
    // trigger a load.
    connect(CB0, &QComboBox::activated, this, &TArtInfDlg::CB0CloseUp);
    CB0->setCurrentIndex(0);
    TFmBldDlg::InitFormFont(this);
    // Needs CB0 with its index set, as the headers and column widths depend on the mode.
    KopfSetzen();
}

SparePartsMode TArtInfDlg::mode() const
{
    // A combo box without a selection reports -1, which becomes 0 here.
    return SparePartsMode(std::clamp(CB0->currentIndex(), 0, 2));
}

void TArtInfDlg::firstActivation()
{
    // The flag is cleared only after the first load. Until then a date change alters the period
    // without reading any data.
    LadeDaten();
    m_creating = false;
}

void TArtInfDlg::activated()
{
    Sg1->setFocus();
}

void TArtInfDlg::showPeriod()
{
    // Without the blockers, setting the fields would call PStartDaySelect and PEndeDaySelect again
    // and load the list from within a date change.
    const QSignalBlocker a(PStart), b(PEnde);
    PStart->setDate(m_period.start());
    PEnde->setDate(m_period.end());
}

// Rebuilds both header rows for the current mode. Columns merged over the two rows get the same
// text in each.
void TArtInfDlg::KopfSetzen()
{
    // The merges differ between the modes, so those of the previous mode have to go before new
    // ones are set.
    Sg1->header().clearMerges();
    for (int r = 0; r < 2; ++r) {
        Sg1->setHeaderText(r, ColIcon, QStringLiteral(" Artikelbezeichnung"));
        Sg1->setHeaderText(r, ColBez, QStringLiteral(" Artikelbezeichnung"));
        Sg1->setHeaderText(r, ColTechBez, QStringLiteral(" Artikeltyp"));
        Sg1->setHeaderText(r, ColBstNr, QStringLiteral(" Bestellnummer"));
        Sg1->setHeaderText(r, ColLieferant, QStringLiteral(" Lieferant"));
    }
    Sg1->mergeHeader(0, ColIcon, 2, 2);
    for (int c : {ColTechBez, ColBstNr, ColLieferant})
        Sg1->mergeHeader(0, c, 2, 1);
    // With both quantities, one title spans the two columns in the upper row and each column has
    // its own name below. With a single quantity, ColFirst takes both header rows and ColSecond is
    // hidden.
    if (mode() == SparePartsMode::Both) {
        Sg1->setHeaderText(0, ColFirst, QStringLiteral("Anzahl Artikel"));
        Sg1->setHeaderText(0, ColSecond, QStringLiteral("Anzahl Artikel"));
        Sg1->setHeaderText(1, ColFirst, QStringLiteral("Wartung"));
        Sg1->setHeaderText(1, ColSecond, QStringLiteral("Erledigt"));
        Sg1->mergeHeader(0, ColFirst, 1, 2);
    } else {
        Sg1->setHeaderText(0, ColFirst, QStringLiteral("Anzahl Artikel"));
        Sg1->setHeaderText(1, ColFirst, QStringLiteral("Anzahl Artikel"));
        Sg1->setHeaderText(0, ColSecond, {});
        Sg1->setHeaderText(1, ColSecond, {});
        Sg1->mergeHeader(0, ColFirst, 2, 1);
    }
    Sg1->setColumnHidden(ColSecond, mode() != SparePartsMode::Both);
    spaltenBreiten();
}

// Divides the viewport by fixed shares and leaves the remainder to ColBez. With 1000 pixels and
// both quantities, the columns take 30, 230, 170, 170, 70 and 70, so ColBez gets 260; with one
// quantity it gets 330.
void TArtInfDlg::spaltenBreiten()
{
    const int breite = Sg1->viewport()->width();
    Sg1->setColumnWidth(ColIcon, 30);
    Sg1->setColumnWidth(ColTechBez, int(breite * 0.23));
    Sg1->setColumnWidth(ColBstNr, int(breite * 0.17));
    Sg1->setColumnWidth(ColLieferant, int(breite * 0.17));
    Sg1->setColumnWidth(ColFirst, int(breite * 0.07));
    const int second = mode() == SparePartsMode::Both ? int(breite * 0.07) : 0;
    if (second > 0)
        Sg1->setColumnWidth(ColSecond, second);
    // Subtracts the same truncated values that were set above, so rounding losses end up in ColBez
    // and no gap remains at the right. In a very narrow window the result would be negative and is
    // held at 0.
    const int rest = breite - 30 - int(breite * 0.23) - 2 * int(breite * 0.17) - int(breite * 0.07) - second;
    Sg1->setColumnWidth(ColBez, std::max(rest, 0));
}

bool TArtInfDlg::eventFilter(QObject *watched, QEvent *event)
{
    // spaltenBreiten asks mode(), which reads CB0, so a resize during construction must not get
    // through. The event is still passed on to the base class.
    if (CB0 && watched == Sg1->viewport() && event->type() == QEvent::Resize)
        spaltenBreiten();
    return ModuleWindow::eventFilter(watched, event);
}

// Loads the list for the current mode, period and filter. Call KopfSetzen before it when the mode
// has changed, since the headers are not touched here.
void TArtInfDlg::LadeDaten()
{
    setWindowTitle(SparePartsOverview::caption(BtnFilter->isChecked(), filter));
    const int iconStart = FmBldDlg ? FmBldDlg->StartImage : 0;
    // The first article type's parts at once, read by its articles; the other types, which
    // take years of used parts and every planned part, come from the background.
    SparePartsPortions portions(mode(), LBAllArt, filter, m_period.start(), m_period.end());
    const QList<SparePartLine> first = portions.first(DM1->db());
    if (!portions.hasRest()) {
        // A read still running from an earlier load belongs to older settings and must not add its
        // rows to this list.
        m_read.drop();
        Sg1->setRows(gridRows(first, iconStart));
        return;
    }
    // The first rows have to be in place before the background read starts, because its rows
    // continue them.
    m_rest.showFirst(*Sg1, gridRows(first, iconStart));
    // The portions and the icon offset are captured by value, and the job gets its own Db. It must
    // not touch widgets or members of the window, which may change meanwhile.
    m_read.start(DM1->db().settings(), [portions, iconStart](Db &db) {
        const QList<SparePartLine> rest = portions.rest(db);
        // gridRows turns an empty list into one blank row, which would appear below the existing
        // rows, so an empty rest is returned as no rows at all.
        return rest.isEmpty() ? QList<GridRow>() : gridRows(rest, iconStart);
    });
}

void TArtInfDlg::CB0CloseUp()
{
    KopfSetzen();
    LadeDaten();
    // The period concerns only parts used on finished work, so the date fields are locked while
    // just planned parts are listed.
    const bool pickers = mode() != SparePartsMode::Planned;
    PStart->setEnabled(pickers);
    PEnde->setEnabled(pickers);
    Sg1->setFocus();
}

void TArtInfDlg::PStartDaySelect(const QDate &date)
{
    m_period.pickStart(date);
    // Writes both fields back from m_period, so the screen shows the period that the load below
    // uses.
    showPeriod();
    if (!m_creating)
        LadeDaten();
    Timer1->start();
}

void TArtInfDlg::PEndeDaySelect(const QDate &date)
{
    m_period.pickEnd(date);
    if (!m_creating)
        LadeDaten();
    Timer1->start();
}

void TArtInfDlg::BtnFilterClick()
{
    // The button only indicates the filter: it is checked exactly when some type is hidden,
    // whatever the click did to it.
    BtnFilter->setChecked(!filter.isEmpty());
}

void TArtInfDlg::speichereFilter()
{
    ProfileFile(ArtFilterFile).write(linesFromIds(filter.artTypes));
    ProfileFile(AgrFilterFile).write(linesFromIds(filter.agrTypes));
}

void TArtInfDlg::BtnFilterZeigenClick()
{
    // Completes the list before the modal dialog opens, so no rows join the grid behind it.
    m_read.finish();
    TArtInfFDlg dlg(DM1->db(), this);
    // The dialog is 80 pixels lower than the main area but at least 300 high. An area from 100 to
    // 900 gives a height of 720 and a top edge at 140.
    const int hoehe = std::max(MdiUnten - MdiOben - 80, 300);
    dlg.resize(dlg.width(), hoehe);
    if (MdiRechts > MdiLinks)
        dlg.move(MdiLinks + (MdiRechts - MdiLinks - dlg.width()) / 2, MdiOben + (MdiUnten - MdiOben - hoehe) / 2);
    dlg.GbArtTyp->setFixedHeight(std::max((height() - 70) / 2, 120));
    dlg.LBArt = filter.artTypes;
    dlg.LBAgr = filter.agrTypes;
    // On cancel neither the filter nor its files change and nothing is reloaded.
    if (dlg.exec() != QDialog::Accepted)
        return;
    filter.artTypes = dlg.LBArt;
    filter.agrTypes = dlg.LBAgr;
    speichereFilter();
    BtnFilter->setChecked(!filter.isEmpty());
    LadeDaten();
}

bool TArtInfDlg::offersArticle(int row) const
{
    // Group and blank rows have an empty article id, which converts to 0 and is refused here. The
    // range check also covers a current row of -1.
    return row >= 0 && row < Sg1->rowCount() && Sg1->value(row, ColArtId).toInt() > 0;
}

bool TArtInfDlg::offersDetail(int row) const
{
    // Tests for null and not for zero: an article with a first quantity of 0 still offers the
    // detail list, one with an empty cell does not.
    return offersArticle(row) && !Sg1->value(row, ColFirst).isNull();
}

void TArtInfDlg::PopupMenu1Popup()
{
    // The rest is brought in before the current row is asked, so the visibility is decided on the
    // final rows.
    m_read.finish();
    const int row = Sg1->currentRow();
    MnuArtikel->setVisible(offersArticle(row));
    MnuDetail->setVisible(offersDetail(row));
}

void TArtInfDlg::Sg1DblClickCell()
{
    m_read.finish();
    if (offersDetail(Sg1->currentRow()))
        MnuDetailClick();
}

void TArtInfDlg::MnuDetailClick()
{
    m_read.finish();
    const int row = Sg1->currentRow();
    // The menu and the double click both end here, so the row is tested again after the read has
    // finished.
    if (!offersDetail(row))
        return;
    TAgrDetDlg dlg(DM1->db(), this);
    // Leaves a margin of 80 at the left, right and top and 40 at the bottom. An area of 1200 by
    // 900 gives 1040 by 780; a smaller area than the margins would give no positive size, hence
    // the fixed size instead.
    if (MdiRechts - MdiLinks > 160 && MdiUnten - MdiOben > 120)
        dlg.setGeometry(MdiLinks + 80, MdiOben + 80, MdiRechts - MdiLinks - 160, MdiUnten - MdiOben - 120);
    else
        dlg.resize(1000, 600);
    dlg.setWindowIcon(windowIcon());
    dlg.LBAgr = filter.agrTypes;
    dlg.ArtId = Sg1->value(row, ColArtId).toInt();
    dlg.Anzahl = Sg1->value(row, ColFirst).toDouble();
    dlg.Filter = BtnFilter->isChecked();
    dlg.exec();
}

void TArtInfDlg::MnuArtikelClick()
{
    m_read.finish();
    const int row = Sg1->currentRow();
    if (!offersArticle(row))
        return;
    // A failing article window must not take this list down with it.
    try {
        TArtDatDlg::Nachschlagen(Sg1->value(row, ColArtId).toInt());
    } catch (...) {
    }
}

void TArtInfDlg::BtnExportClick()
{
    m_read.finish();
    QString fileName = chooseSaveFile(
        this, xlsxExportRequest(QStringLiteral("Export der Tabelle"), {}, QStringLiteral("Excel Arbeitsmappe|*.xlsx")));
    // An empty name means that no file was chosen.
    if (fileName.isEmpty())
        return;
    // The test ignores case: "liste.xlsx" stays as it is, "liste" becomes "liste.XLSX".
    if (!fileName.toUpper().contains(QLatin1String(".XLSX")))
        fileName += QStringLiteral(".XLSX");
    XlsxWriter book;
    // The sheet is named after the window title, which LadeDaten sets from the filter state.
    book.addSheet(windowTitle(), *Sg1);
    saveWorkbook(book, fileName);
}
