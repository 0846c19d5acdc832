/*
 * Lets a user plan open maintenance orders by dragging them from a list onto a staff member's
 * column in a day planner, and take them back off. A drag carries the order's id as MIME data; the
 * drop goes to WartungZuordnen, which has WalPlanung store the appointment and then brings list
 * and planner up to date. The list is filled by a background read that may arrive in two parts, so
 * m_sortierung and m_nurRest describe the read under way. Columns must be loaded before rows,
 * because row cells follow m_felder by position. Write access depends on m_rw together with the
 * window's read-only state.
 */
#include "WalZuoDialog.h"

#include "CachedDataset.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmMabDb.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "KonTabDialog.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "MessageCatalog.h"
#include "ProfileFile.h"
#include "ShellModules.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WalPlanung.h"
#include "WinColor.h"

#include <QActionGroup>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const QString TWalZuoDlg::WalMimeType = QStringLiteral("application/x-vexa-wal-id");

namespace {

// Index of this module's entry in MenTab, which supplies the write permission and takes the time
// of the last change.
constexpr int Modul = 18;
// Key under which the user's column layout is stored; the grid, its width store and the column
// dialog must use the same one.
const QString Bereich = QStringLiteral("WAL");
const QString AlleAbteilungenZeile = QStringLiteral("* Alle Abteilungen");
const QString ProfilName = QStringLiteral("WalZuo.Ini");
// A user without a layout sees due date, MSR number, item, reference and description.
const QList<int> StandardFelder = {3, 4, 5, 1, 2};
const QStringList ZentrierteFelder = {"WPR_BEZEICHNUNG", "WAL_SOLLDATUM", "WAL_REFERENZ"};
constexpr int ZuoBandFarbe = 16117735;
constexpr int PlanerBreite = 320;
constexpr int AktivFarbe = 16117735;
constexpr int InaktivFarbe = 15590618;
constexpr int TerminTitelFarbe = 12493965;
// Appointments of work orders start at this kind; the kinds below are absences.
constexpr int ErsterTerminTyp = 13;

// A date without time of day shows as a date.
QVariant zellWert(const QVariant &v)
{
    // Midnight counts as "no time given": 12.03. 00:00 becomes a plain date, 12.03. 07:30 stays a
    // date with time. The cell's type changes from QDateTime to QDate with it.
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().time() == QTime(0, 0))
        return v.toDateTime().date();
    return v;
}

// The list's rows of the orders, in the grid's order.
QList<GridRow> listenZeilen(const QList<OffeneWartung> &wartungen, const QList<GridColumn> &spalten,
                            const QList<SortKey> &sortierung, const QLocale &format, const QDateTime &jetzt)
{
    QList<GridRow> rows;
    rows.reserve(wartungen.size());
    for (const OffeneWartung &w : wartungen) {
        // The cell order must match SpaltenLaden: the picture in column 0, one cell per field from
        // column 1, the hidden Wal_Id last. With five fields the id is therefore in column 6.
        QVariantList cells{listenBild(w.herkunft, w.sollDatum, w.maxDatum, jetzt)};
        for (const QVariant &v : w.werte)
            cells << zellWert(v);
        cells << w.walId;
        rows << GridRow(cells);
    }
    // Sorting needs the column descriptions, since the sort style belongs to the column. It is
    // done here so that it can run off the window's thread.
    ListGridModel::sortRows(rows, spalten, sortierung, format);
    return rows;
}

} // namespace

TWalZuoDlg::TWalZuoDlg(QWidget *parent)
    : ModuleWindow(parent), m_db(DM1->db()),
      m_lesung(this, [this](const QList<GridRow> &zeilen) { zeigeZeilen(zeilen); })
{
    setWindowTitle(QStringLiteral("Wartungen zuordnen"));
    setHelpContext(9);
    // The module's write permission is read once here; isReadOnly() is asked again at each action,
    // since that state can change while the window is open.
    m_rw = MenTab[Modul].MenRw;
    // PlanerLaden looks these colours up by the Abs_Typ of an appointment.
    for (const DbRow &r : m_db.rows("select Abt_Id, Abt_Farbe from AbtDaten"))
        m_farben.insert(r.at(0).toInt(), fromWinColor(r.at(1).toLongLong()));
    // Sunday stands first so that dayOfWeek() % 7 can serve as the index in TagZeigen.
    WochenTage = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};

    createMenus();
    createToolBar();

    SG1 = new ListGrid;
    SG1->setObjectName(QStringLiteral("SG1"));
    InitGrid(SG1);
    SG1->setBanding(true);
    SG1->setBandColor(fromWinColor(ZuoBandFarbe));
    SG1->setDefaultRowHeight(28);
    if (FmBldDlg)
        SG1->setImages(FmBldDlg->IlAtpTree.images);
    SG1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    // An item view receives its mouse events on the viewport, so the filter that starts drags has
    // to sit there and not on the grid itself.
    SG1->viewport()->installEventFilter(this);
    // The layout is built anew whenever the store asks for it, so it uses the user id of that
    // moment. The 1 is the grid column of the first field, after the picture.
    SG1->setWidthStore(
        std::make_unique<LayoutWidthStore>([this] { return ColumnLayout(m_db, Bereich, 0, AktBenId); }, 1, m_felder));

    m_splitter = new QSplitter(this);
    m_splitter->setHandleWidth(3);
    m_splitter->addWidget(createPlannerPanel());
    m_splitter->addWidget(SG1);
    setCentralWidget(m_splitter);

    // The order of these calls matters: the groups must be in the combo box before ProfilLesen can
    // select the saved one, and the planner's columns depend on that selection. ProfilLesen also
    // arranges the splitter, so both of its panes must exist by now.
    AbteilungenLaden();
    SpaltenLaden();
    ProfilLesen();
    PlanerSpaltenLaden();
    // The day's appointments are read when the window is activated.
    TagZeigen(Clock::today());
    const AktiveZeilen zeilen = aktiveZeilen(DM1->sysWert(56), DM1->sysWert(57));
    Pl1->setActiveRows(zeilen.erste, zeilen.letzte);
    Pl1->scrollToRow(10);
}

TWalZuoDlg::~TWalZuoDlg() = default;

void TWalZuoDlg::createMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    MnuOffen = bearbeiten->addAction(QStringLiteral("Wartung als OFFEN setzen"), this, &TWalZuoDlg::WalLoeschen);
    MnuOffen->setObjectName(QStringLiteral("MnuOffen"));
    QMenu *anzeige = new QMenu(QStringLiteral("Anzeige"), this);
    auto *gruppe = new QActionGroup(this);
    const QStringList layouts = {"Nebeneinander", "Kalender oben", "Wartungen oben"};
    for (int i = 0; i < layouts.size(); ++i) {
        // The menu index counts from 0, the layout number from 1: entry 0, "Nebeneinander", calls
        // LayoutSetzen(1). LayoutSetzen subtracts the 1 again to find the action to check.
        QAction *a = anzeige->addAction(layouts[i], this, [this, i] { LayoutSetzen(i + 1); });
        a->setCheckable(true);
        gruppe->addAction(a);
        MnuLayout << a;
    }
    anzeige->addSeparator();
    anzeige->addAction(QStringLiteral("Aktuelle Ansicht anpassen"), this, &TWalZuoDlg::SpaltenDialog);

    QAction *extras = extrasMenu()->menuAction();
    // Each menu is inserted directly before Extras, which gives the order Datei, Bearbeiten,
    // Anzeige, Extras.
    menuBar()->insertMenu(extras, datei);
    menuBar()->insertMenu(extras, bearbeiten);
    menuBar()->insertMenu(extras, anzeige);

    // The planner's context menu repeats the command of the Bearbeiten menu; befehleSetzen enables
    // and disables both together.
    PMItem = new QMenu(this);
    PMItem->addAction(QStringLiteral("Wartung als OFFEN setzen"), this, &TWalZuoDlg::WalLoeschen);
}

void TWalZuoDlg::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    addToolButton(bar, "BtnAnpassen", "Aktuelle Ansicht anpassen", Command::Columns, [this] { SpaltenDialog(); });
    addToolButton(bar, "BtnSeitenbreite", "Spalten auf Seite ausrichten", Command::FitWidth, [this] {
        // A visible scroll bar takes its width from the columns: a grid 900 wide with a 17 pixel
        // bar leaves 900 - 29 - 17 = 854 for the field columns.
        const int rand = SG1->verticalScrollBar()->isVisible() ? SG1->verticalScrollBar()->width() : 0;
        stretchLayoutColumns(*SG1, 1, m_felder, SG1->width() - 29 - rand);
    });
    addToolButton(bar, "BtnOptimal", "Spalten optimal einpassen", Command::FitContents, [this] {
        // The running read is finished first, so that rows still on their way count towards the
        // widths too.
        m_lesung.finish();
        for (int c = 1; c <= m_felder.size(); ++c)
            SG1->resizeColumnToContents(c);
    });
    addToolButton(bar, "BtnOriginalbreite", "Spalten in Originalbreite", Command::OriginalWidth, [this] {
        ColumnLayout spalten(m_db, Bereich, 0, AktBenId);
        catalogueLayoutWidths(*SG1, 1, m_felder, spalten);
    });
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("  Mitarbeitergruppe :  "), bar));
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumContentsLength(20);
    bar->addWidget(CB0);
    BtnMabGruppen = addToolButton(bar, "BtnMabGruppen", "Nur Wartungen der ausgewählten Mitarbeitergruppe anzeigem",
                                  Command::Group, [this] { ListeLaden(); });
    // While this is checked the list follows the combo box; the planner's columns follow it in
    // either case. With the first entry selected there is no group to filter by, so the list stays
    // complete.
    BtnMabGruppen->setCheckable(true);
    bar->addSeparator();
    addToolButton(bar, "BtnHelp", "Hilfe zum Thema", Command::Help, [] { showHelpTopic(AktHelpContext); });
}

QWidget *TWalZuoDlg::createPlannerPanel()
{
    m_planerPanel = new QWidget;
    m_planerPanel->setObjectName(QStringLiteral("PLeft"));
    auto *layout = new QVBoxLayout(m_planerPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *kopf = new QHBoxLayout;
    auto *kopfBar = new QToolBar(m_planerPanel);
    addToolButton(kopfBar, "BtnLeft", "Vorheriger Tag", Command::PreviousPage,
                  [this] { TagSetzen(Pl1->day().addDays(-1)); });
    LDatum = new QLabel(m_planerPanel);
    LDatum->setObjectName(QStringLiteral("LDatum"));
    LDatum->setAlignment(Qt::AlignCenter);
    QFont fett = LDatum->font();
    fett.setBold(true);
    LDatum->setFont(fett);
    LDatum->setMinimumWidth(220);
    kopfBar->addWidget(LDatum);
    addToolButton(kopfBar, "BtnRight", "Nächster Tag", Command::NextPage, [this] { TagSetzen(Pl1->day().addDays(1)); });
    // The handler is empty because the calendar follows the button's toggled signal, connected
    // below.
    BtnKalender = addToolButton(kopfBar, "BtnKalender", "Kalender einblenden", Command::Calendar, [] {});
    BtnKalender->setCheckable(true);
    kopf->addWidget(kopfBar);
    kopf->addStretch();
    layout->addLayout(kopf);

    PC1 = new QCalendarWidget(m_planerPanel);
    PC1->setObjectName(QStringLiteral("PC1"));
    PC1->setGridVisible(true);
    PC1->setLocale(FmtSettings);
    PC1->hide();
    PC1->setMaximumHeight(220);
    connect(BtnKalender, &QToolButton::toggled, PC1, &QWidget::setVisible);
    // The clicked signal comes from the user's mouse and not from setSelectedDate, so TagZeigen
    // can set the calendar's date without calling TagSetzen again.
    connect(PC1, &QCalendarWidget::clicked, this, &TWalZuoDlg::TagSetzen);
    layout->addWidget(PC1);

    Pl1 = new DayPlanner(m_planerPanel);
    Pl1->setObjectName(QStringLiteral("Pl1"));
    Pl1->setFont(LDatum->font());
    Pl1->setColors(fromWinColor(AktivFarbe), fromWinColor(InaktivFarbe), fromWinColor(TerminTitelFarbe));
    Pl1->setDropMimeType(WalMimeType);
    // The id travels as text: order 4711 is sent as "4711" and converted back here. Text that is
    // not a number gives 0, which WartungZuordnen turns away.
    connect(Pl1, &DayPlanner::dropped, this, [this](const PlannerCell &cell, const QMimeData *data) {
        WartungZuordnen(QString::fromUtf8(data->data(WalMimeType)).toInt(), cell);
    });
    connect(Pl1, &DayPlanner::selectionChanged, this, [this] { befehleSetzen(); });
    // The command state is refreshed for the item under the menu first; where the appointment
    // cannot be reopened, no menu appears.
    connect(Pl1, &DayPlanner::itemContextMenu, this, [this](int, const QPoint &pos) {
        befehleSetzen();
        if (MnuOffen->isEnabled())
            PMItem->popup(pos);
    });
    layout->addWidget(Pl1, 1);
    return m_planerPanel;
}

void TWalZuoDlg::AbteilungenLaden()
{
    CB0->clear();
    // The first row stands for no restriction. gewaehlteAbteilung relies on it being at index 0.
    CB0->addItem(AlleAbteilungenZeile, -1);
    // Groups without a single member who has time capture are left out, as they would give a
    // planner without columns.
    for (const DbRow &r : m_db.rows("select g.Grp_Id, g.Grp_Name from GrpDaten g where exists (select 1 from "
                                    "MabDaten m where m.Mab_GrpId = g.Grp_Id and m.Mab_StdErfass = ?) "
                                    "order by g.Grp_Name",
                                    {MitZeiterfassung}))
        CB0->addItem(r.at(1).toString(), r.at(0));
    // Connected after filling, because the first addItem already changes the current index and
    // would start a load. Calling this method a second time would add a second connection and load
    // everything twice.
    connect(CB0, &QComboBox::currentIndexChanged, this, [this] {
        PlanerSpaltenLaden();
        PlanerLaden();
        if (BtnMabGruppen->isChecked())
            ListeLaden();
    });
}

int TWalZuoDlg::gewaehlteAbteilung() const
{
    // Index 0 is the row for all departments and -1 means no selection; both give -1, which the
    // queries read as "no group filter".
    return CB0->currentIndex() > 0 ? CB0->currentData().toInt() : -1;
}

void TWalZuoDlg::ProfilLesen()
{
    const auto zeilen = ProfileFile(ProfilName).read();
    int layout = 1;
    if (zeilen) {
        const int index = CB0->findText(zeilen->value(0));
        // A saved group that no longer exists gives -1, and 0 is already selected, so just a real
        // group needs setting.
        if (index > 0) {
            // Without the blocker the change would read planner and perhaps list during
            // construction; the constructor loads the columns itself right afterwards.
            const QSignalBlocker block(CB0);
            CB0->setCurrentIndex(index);
        }
        // Text that is not a number becomes 0, falls outside 1 to 3 and leaves layout 1 in place.
        const int gelesen = zeilen->value(1).trimmed().toInt();
        if (gelesen >= 1 && gelesen <= 3)
            layout = gelesen;
    }
    LayoutSetzen(layout);
}

void TWalZuoDlg::ProfilSchreiben()
{
    ProfileFile(ProfilName).write({CB0->currentText(), QString::number(m_layout)});
}

void TWalZuoDlg::LayoutSetzen(int layout)
{
    m_layout = layout;
    MnuLayout.value(layout - 1)->setChecked(true);
    const bool planerZuerst = layout != 3;
    m_splitter->setOrientation(layout == 1 ? Qt::Horizontal : Qt::Vertical);
    // Inserting a widget the splitter already holds moves it, so putting the right one at index 0
    // is enough to swap the two. Nothing is moved when the order is right already.
    if ((m_splitter->indexOf(m_planerPanel) == 0) != planerZuerst)
        m_splitter->insertWidget(0, planerZuerst ? m_planerPanel : static_cast<QWidget *>(SG1));
    // Side by side the planner keeps its 320 pixels, or the more that two whole staff columns
    // need (DayPlanner::minimumSizeHint), and the list of open orders the rest; stacked, each
    // takes half.
    const int ganz = layout == 1 ? width() : height();
    const int planer = layout == 1 ? PlanerBreite : ganz / 2;
    // The sizes follow the order of the panes. A window 1200 wide gives the planner 320 and the
    // list 880 in layout 1; one 801 high gives the list 401 and the planner 400 in layout 3.
    m_splitter->setSizes(planerZuerst ? QList<int>{planer, ganz - planer} : QList<int>{ganz - planer, planer});
    // Stretch factors belong to positions, so the index is looked up after the possible swap.
    // Factor 0 side by side means that extra width goes to the list when the window grows.
    m_splitter->setStretchFactor(m_splitter->indexOf(m_planerPanel), layout == 1 ? 0 : 1);
    m_splitter->setStretchFactor(m_splitter->indexOf(SG1), 1);
}

void TWalZuoDlg::TagZeigen(const QDate &tag)
{
    Pl1->setDay(tag);
    PC1->setSelectedDate(tag);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the others,
    // which matches WochenTage.
    LDatum->setText(WochenTage[tag.dayOfWeek() % 7] + u' ' + tag.toString(QStringLiteral("dd.MM.yyyy")));
}

void TWalZuoDlg::TagSetzen(const QDate &tag)
{
    // The day must be set before the appointments are read, because PlanerLaden takes the date
    // from the planner.
    TagZeigen(tag);
    PlanerLaden();
}

void TWalZuoDlg::PlanerSpaltenLaden()
{
    const int grpId = gewaehlteAbteilung();
    const DbRows rows =
        grpId < 0 ? m_db.rows("select Mab_Id, Mab_Name from MabDaten where Mab_StdErfass = ? order by Mab_Name",
                              {MitZeiterfassung})
                  : m_db.rows("select Mab_Id, Mab_Name from MabDaten where Mab_StdErfass = ? and Mab_GrpId = ? "
                              "order by Mab_Name",
                              {MitZeiterfassung, grpId});
    QList<PlannerResource> staff;
    for (const DbRow &r : rows)
        staff << PlannerResource{r.at(0).toInt(), r.at(1).toString()};
    Pl1->setResources(staff);
    Pl1->fitColumnsToNames();
}

void TWalZuoDlg::PlanerLaden()
{
    DBMab->openAbsences(Pl1->day(), Pl1->day());
    const CachedDataset &abs = DBMab->IBQAbs;
    QList<PlannerItem> items;
    for (int r = 0; r < abs.rowCount(); ++r) {
        PlannerItem item;
        item.id = abs.value(r, "Abs_Id").toInt();
        item.resourceId = abs.value(r, "Abs_MabId").toInt();
        item.start = abs.value(r, "Abs_Start").toDateTime();
        item.end = abs.value(r, "Abs_Ende").toDateTime();
        const int typ = abs.value(r, "Abs_Typ").toInt();
        // A kind without a colour of its own falls back to colour value 0.
        item.color = m_farben.value(typ, fromWinColor(0));
        // Kind 12 is still drawn as background, kind 13 is the first to be an ordinary item.
        item.background = typ < ErsterTerminTyp;
        item.caption = abs.value(r, "Abs_Titel").toString();
        item.text = abs.value(r, "Abs_Text").toString();
        // The kind stays with the item because befehleSetzen needs it to decide whether the order
        // can be reopened.
        item.data = abs.value(r, "Abs_Typ");
        items << item;
    }
    Pl1->setItems(items);
    // The selected appointment may be missing from the new items, so the commands are judged
    // again.
    befehleSetzen();
}

void TWalZuoDlg::SpaltenLaden()
{
    m_felder = ColumnLayout(m_db, Bereich, 0, AktBenId).fields(StandardFelder);
    QList<GridColumn> columns;
    columns << GridColumn{.caption = {}, .width = 34, .kind = CellKind::Image, .sort = SortStyle::None,
                          .alignment = Qt::AlignCenter, .resizable = false};
    for (const LayoutField &f : m_felder) {
        // Field i of m_felder becomes grid column i + 1; sorting, width handling and listenZeilen
        // rely on this offset.
        GridColumn c = f.column();
        if (f.feldId.contains(QStringLiteral("DATUM"), Qt::CaseInsensitive))
            c.sort = SortStyle::Date;
        if (ZentrierteFelder.contains(f.feldId.toUpper()))
            c.alignment = Qt::AlignCenter;
        columns << c;
    }
    // The hidden column carries the order's id and is found by its key, since its position changes
    // with the number of fields.
    columns << GridColumn{.caption = {}, .width = 0, .key = QStringLiteral("Wal_Id"), .hidden = true};
    SG1->setColumns(columns);
    widenDateTimeColumns(*SG1, 1, m_felder, {QStringLiteral("WAL_SOLLDATUM"), QStringLiteral("WAL_MAXDATUM")});
    // An old sort order could point at columns that now hold other fields. Clearing it makes
    // ListeLaden set its default.
    SG1->sortBy({});
}

void TWalZuoDlg::ListeLaden()
{
    QStringList feldIds;
    for (const LayoutField &f : m_felder)
        feldIds << f.feldId;
    // The group restricts the list just while the button is checked; -1 asks for the orders of all
    // groups.
    const int grpId = BtnMabGruppen->isChecked() ? gewaehlteAbteilung() : -1;
    // The default is the first two field columns. An order the user has chosen is not empty and
    // therefore survives the reload.
    if (SG1->sortOrder().isEmpty())
        SG1->sortBy({{1, Qt::AscendingOrder}, {2, Qt::AscendingOrder}});
    m_sortierung = SG1->sortOrder();
    // By due date first, the first orders come at once and the others behind them; in any
    // other order every order is needed before the first row. The read builds and sorts the
    // rows too, so that the window's thread only hands them to the grid.
    const auto sollDatum = std::find_if(m_felder.cbegin(), m_felder.cend(), [](const LayoutField &f) {
        return f.feldId.compare(QStringLiteral("WAL_SOLLDATUM"), Qt::CaseInsensitive) == 0;
    });
    OffenePortionen portionen(feldIds, grpId);
    QList<OffeneWartung> erste;
    // The quick first part needs ascending due date as the leading sort key. With the standard
    // fields the due date is field 0, hence column 1, and the default order {1, ascending}
    // qualifies; a descending sort or another leading column does not.
    if (sollDatum != m_felder.cend()
        && m_sortierung.value(0) == SortKey{int(sollDatum - m_felder.cbegin()) + 1, Qt::AscendingOrder})
        erste = portionen.erste(m_db);
    m_nurRest = portionen.geteilt();
    // One time for both parts, so that the pictures of the first rows and of the later ones are
    // judged against the same moment.
    const QDateTime jetzt = Clock::now();
    if (m_nurRest)
        m_rest.showFirst(*SG1, listenZeilen(erste, SG1->rows().columns(), m_sortierung, FmtSettings, jetzt),
                         m_sortierung);
    else
        SG1->clearRows();
    // The job gets copies of the columns, sort order and format and works on the Db passed to it,
    // so it touches neither the window's members nor its connection while the user goes on
    // working.
    m_lesung.start(m_db.settings(), [portionen, spalten = SG1->rows().columns(), sortierung = m_sortierung,
                                     format = FmtSettings, jetzt](Db &db) {
        return listenZeilen(portionen.rest(db), spalten, sortierung, format, jetzt);
    });
}

void TWalZuoDlg::zeigeZeilen(const QList<GridRow> &zeilen)
{
    // After a split read these rows join those already shown; otherwise they are the whole list.
    // They arrive sorted by m_sortierung, so the grid is told that order instead of sorting again.
    if (m_nurRest)
        m_rest.arrived(zeilen);
    else
        SG1->setSortedRows(zeilen, m_sortierung);
}

int TWalZuoDlg::walIdDerZeile(int row) const
{
    const int column = SG1->columnOfKey(QStringLiteral("Wal_Id"));
    return row >= 0 && row < SG1->rowCount() ? SG1->value(row, column).toInt() : 0;
}

void TWalZuoDlg::SpaltenDialog()
{
    TKonTabDlg dialog(m_db, this);
    dialog.AnzTyp = 0;
    dialog.AnzText = QStringLiteral("Liste offene Wartungen");
    dialog.AnzBereich = Bereich;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The columns come first: they fix the fields that ListeLaden asks for and the places of the
    // cells.
    SpaltenLaden();
    ListeLaden();
}

void TWalZuoDlg::WartungZuordnen(int walId, const PlannerCell &cell)
{
    // Checked here as well as at the start of a drag, since this method is public and the
    // read-only state may have changed in between.
    if (!m_rw || isReadOnly() || walId <= 0)
        return;
    WalPlanung::Einplanung e;
    try {
        // The drop cell supplies both halves of the plan: its column the staff member, its row the
        // starting time on the day shown.
        e = WalPlanung(m_db).einplanen(walId, cell.resourceId, Pl1->cellStart(cell.row));
    } catch (const DbError &error) {
        TDM1::MessageDlgPro(failureText(error), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    switch (e.ergebnis) {
    case WalPlanung::Ergebnis::Geplant:
        MenTab[Modul].DlgCDat = Clock::now();
        // The one planned row is taken out instead of reading the whole list again. The order need
        // not be in the list, in which case findRow gives a negative row and nothing is removed.
        if (const int row = SG1->findRow(SG1->columnOfKey(QStringLiteral("Wal_Id")), walId); row >= 0)
            SG1->removeRow(row);
        // The planner has to be read before the selection is set, because the new appointment is
        // not among its items until then.
        PlanerLaden();
        Pl1->setSelectedItem(e.absId);
        break;
    case WalPlanung::Ergebnis::NichtMehrOffen:
        // The order was no longer open, so what the window shows is out of date on both sides;
        // after the message list and planner are read again.
        TDM1::MessageDlgPro(MessWatText(253, e.referenz), MsgType::Information, MsgButton::Ok, this);
        ListeLaden();
        PlanerLaden();
        break;
    case WalPlanung::Ergebnis::NichtGefunden:
        // The planner gained nothing from an order that was not found, so reading the list again
        // is enough.
        ListeLaden();
        break;
    }
}

void TWalZuoDlg::WalLoeschen()
{
    // The state is worked out afresh and the menu entry then serves as the test, which keeps the
    // rule for reopening in befehleSetzen alone.
    befehleSetzen();
    if (!MnuOffen->isEnabled())
        return;
    try {
        WalPlanung(m_db).offenSetzen(Pl1->selectedItem());
    } catch (const DbError &error) {
        TDM1::MessageDlgPro(failureText(error), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    MenTab[Modul].DlgCDat = Clock::now();
    // The reopened order belongs in the list again and its appointment leaves the planner, so both
    // are read.
    ListeLaden();
    PlanerLaden();
}

void TWalZuoDlg::befehleSetzen()
{
    const auto &items = Pl1->items();
    const auto it = std::find_if(items.cbegin(), items.cend(),
                                 [this](const PlannerItem &i) { return i.id == Pl1->selectedItem(); });
    // The end check must come first: without a selected appointment there is no item whose kind
    // could be read.
    const bool offen = it != items.cend() && offenSetzenMoeglich(it->data, m_rw && !isReadOnly());
    MnuOffen->setEnabled(offen);
    for (QAction *a : PMItem->actions())
        a->setEnabled(offen);
}

void TWalZuoDlg::firstActivation()
{
    // Today is taken again, so that a window built before midnight and first activated after it
    // starts on the new day.
    TagZeigen(Clock::today());
    Pl1->scrollToRow(10);
    // The planner saves every change at once.
    if (QAction *autoSichern = extrasMenu()->actions().value(1)) {
        // The entry is found by its position, second in the Extras menu; a shorter menu gives a
        // null pointer and is skipped. It is shown checked and locked.
        autoSichern->setChecked(true);
        autoSichern->setEnabled(false);
    }
}

void TWalZuoDlg::activated()
{
    PlanerLaden();
    try {
        // A database error here is reported but does not stop the activation; the list is still
        // loaded.
        DBMab->AbsPruefen();
    } catch (const DbError &) {
        TDM1::MessageDlgPro(MessAlgText(3), MsgType::Error, MsgButton::Ok, this);
    }
    ListeLaden();
    SG1->setFocus();
}

void TWalZuoDlg::applyReadOnly()
{
    // The base class goes first, because befehleSetzen reads the state through isReadOnly().
    ModuleWindow::applyReadOnly();
    befehleSetzen();
}

void TWalZuoDlg::closeEvent(QCloseEvent *event)
{
    ProfilSchreiben();
    AktHelpContext = 1;
    ModuleWindow::closeEvent(event);
}

bool TWalZuoDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SG1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_dragStart = mouse->position().toPoint();
            // The row is remembered for a left press with write access; -1 means that no drag can
            // begin. The event itself goes on to the grid, so the click still selects.
            m_dragRow = mouse->button() == Qt::LeftButton && m_rw && !isReadOnly()
                            ? SG1->rowAt(m_dragStart.y())
                            : -1;
        } else if (event->type() == QEvent::MouseMove && m_dragRow >= 0) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A drag begins once the pointer has moved by Qt's start distance, counted as
            // horizontal plus vertical pixels: 6 across and 4 down make 10. Smaller movements
            // remain a click.
            if ((mouse->buttons() & Qt::LeftButton)
                && (mouse->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
                const int row = m_dragRow;
                // Cleared before the drag, because exec() processes events until the drop and a
                // further move must not start a second drag.
                m_dragRow = -1;
                startDrag(row);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragRow = -1;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

void TWalZuoDlg::startDrag(int row)
{
    const int walId = walIdDerZeile(row);
    if (walId <= 0)
        return;
    auto *data = new QMimeData;
    data->setData(WalMimeType, QByteArray::number(walId));
    auto *drag = new QDrag(SG1);
    drag->setMimeData(data);
    // This returns after the drop, so WartungZuordnen has already run by then for a drop on the
    // planner and may have removed the row. The row number must not be used afterwards, and the
    // result is not needed.
    drag->exec(Qt::MoveAction);
}
