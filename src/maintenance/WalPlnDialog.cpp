/*
 * Shows maintenance orders in a grid, with two image columns in front of the user's own fields and
 * sums in the status bar. The saved display settings, the ticked departments and the column layout
 * together decide what is read. Loading takes one of two paths: either the first rows are read at
 * once and the remainder follows from a background read, or the whole list is read and sorted in
 * the background and then put in. Both paths deliver through the same callback, which also fills
 * the sums. Copy and export finish a pending read before they touch the grid. Columns have to be
 * built before rows, because the rows are read for the fields the columns were made from.
 */
#include "WalPlnDialog.h"

#include "Terminampel.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ProfileFile.h"
#include "ShellModules.h"
#include "StatusPanel.h"
#include "ThemeIcons.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WinColor.h"
#include "WorkArea.h"
#include "WplTabDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWidgetAction>

#include <algorithm>
#include <memory>

namespace {

constexpr int HelpContext = 47;
constexpr int BandFarbe = 16117735;
const QString Bereich = QStringLiteral("WPL");
// Holds the display settings, read when the window is built and written when it closes; the next
// file is only read here and lists the numbers of columns to hide.
const QString AnsichtDatei = QStringLiteral("WplFil.Ini");
const QString SpaltenDatei = QStringLiteral("PlnFil.Ini");
// A user without a layout sees due and execution date, reference, MSR number, item,
// description, staff member and hours.
const QList<int> StandardFelder = {1, 2, 4, 5, 6, 7, 8, 9};
// The two image columns are fixed, so field i of the layout sits in grid column i + 2.
enum { ColTyp = 0, ColStatus = 1, ErsteFeldSpalte = 2 };

// The list's images: kinds 0 to 4, states 5 to 8 ("Offen" to "Erledigt"), 11 a due point
// without order, drawn from the images of the work-order overview.
QList<QPixmap> listenBilder()
{
    if (!FmBldDlg)
        return {};
    // The position in this list is the image number that the cells carry. The two empty pixmaps
    // fill numbers 9 and 10 so that the last image lands on 11.
    const ImageList &il = FmBldDlg->IlAtpTree;
    return {il.image(10), il.image(25), il.image(11), il.image(26), il.image(8), il.image(20),
            il.image(21), il.image(22), il.image(23), QPixmap(), QPixmap(), il.image(12)};
}

// The rows' values move on into the grid's rows.
QList<GridRow> gridRows(QList<PlanningListRow> zeilen)
{
    QList<GridRow> rows;
    rows.reserve(zeilen.size());
    // The rotation below brings this many cells to the front, so the number must equal that of the
    // fixed columns; otherwise every field would stand under the wrong heading.
    static_assert(PlanningListRow::Vorspann == ErsteFeldSpalte);
    for (PlanningListRow &z : zeilen) {
        // Put behind and turned to the front: a list puts a cell in front of its first in a
        // new block.
        QVariantList cells = std::move(z.werte);
        // Type before status, matching ColTyp and ColStatus. With three values the cells go from
        // a, b, c, type, status to type, status, a, b, c.
        cells << z.typBild << z.statusBild;
        std::rotate(cells.begin(), cells.end() - PlanningListRow::Vorspann, cells.end());
        rows << GridRow(std::move(cells));
    }
    return rows;
}

// Writes the date in the short format of the locale but with a four-digit year: "dd.MM.yy" becomes
// "dd.MM.yyyy". A format that already has "yyyy" must skip the replacement, which would double
// each of its two "yy".
QString datumText(const QDate &d)
{
    QString f = FmtSettings.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return FmtSettings.toString(d, f);
}

} // namespace

TWalPlnDlg::TWalPlnDlg(QWidget *parent)
    : ModuleWindow(parent), m_db(DM1->db()), m_layout(DM1->db(), Bereich, 0, AktBenId),
      m_lesung(this, [this](const Nachgelesen &gelesen) { zeigeNachgelesen(gelesen); })
{
    setObjectName(QStringLiteral("WalPlnDlg"));
    setHelpContext(HelpContext);
    // These defaults stay in force when no settings file can be read further down.
    Ansicht = PlanningListSettings::defaults(Clock::today());

    SgAnz = new ListGrid(this);
    SgAnz->setObjectName(QStringLiteral("SgAnz"));
    SgAnz->setImages(listenBilder());
    InitGrid(SgAnz);
    SgAnz->setBanding(true);
    SgAnz->setBandColor(fromWinColor(BandFarbe));
    SgAnz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgAnz->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tooltip events of a scrolling view go to its viewport, so the filter is installed there and
    // not on the grid itself.
    SgAnz->viewport()->installEventFilter(this);
    SgAnz->setWidthStore(std::make_unique<LayoutWidthStore>([this] { return m_layout; }, ErsteFeldSpalte, m_felder));
    setCentralWidget(SgAnz);

    for (int i = 0; i < 5; ++i) {
        auto *panel = new StatusPanel(0, statusBar());
        panel->setObjectName(QStringLiteral("SB1_%1").arg(i));
        statusBar()->addWidget(panel, 1);
        SB1 << panel;
    }
    statusBar()->setAutoFillBackground(true);
    QPalette palette = statusBar()->palette();
    palette.setColor(QPalette::Window, fromWinColor(BandFarbe));
    statusBar()->setPalette(palette);

    // The order of these steps matters: the tool bar creates CL1, which the departments then fill,
    // and the final load needs the ticks, the settings and the fields all in place.
    createMenus();
    createToolBar();
    AbteilungenLaden();
    if (const auto lines = ProfileFile(AnsichtDatei).read())
        Ansicht.read(*lines);
    SpaltenLaden();
    LadeWartungsliste();
}

void TWalPlnDlg::createMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    QMenu *exportMenu = new QMenu(QStringLiteral("&Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TWalPlnDlg::BtnExportClick);
    // Both menus are inserted in front of the Extras menu, which gives the order Datei, Export,
    // Extras.
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
    menuBar()->insertMenu(extrasMenu()->menuAction(), exportMenu);
}

void TWalPlnDlg::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);

    CL1 = new QListWidget;
    CL1->setObjectName(QStringLiteral("CL1"));
    CL1->setMinimumSize(280, 220);
    auto *menu = new QMenu(this);
    auto *liste = new QWidgetAction(menu);
    liste->setDefaultWidget(CL1);
    menu->addAction(liste);
    // The rows are read again when the user leaves the list, not at every tick.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // Compares with the departments of the last load, so opening the list and closing it
        // unchanged, or ticking something and taking it back, reads nothing.
        if (abteilungen() != m_gelesen)
            LadeWartungsliste();
    });
    BtnAbteilungen = new QToolButton(bar);
    BtnAbteilungen->setObjectName(QStringLiteral("BtnAbteilungen"));
    BtnAbteilungen->setText(QStringLiteral("Abteilungen"));
    BtnAbteilungen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnAbteilungen->setIcon(commandIcon(Command::Group));
    BtnAbteilungen->setPopupMode(QToolButton::InstantPopup);
    BtnAbteilungen->setMenu(menu);
    bar->addWidget(BtnAbteilungen);
    bar->addSeparator();

    addToolButton(bar, "BtnFilter", "Anzeige definieren", Command::Filter, [this] { BtnFilterClick(); });
    addToolButton(bar, "BtnSeitenbreite", "Spalten auf Seite ausrichten", Command::FitWidth, [this] {
        // The image columns cannot be resized, so only the width they leave over is shared among
        // the fields.
        const int verfuegbar = SgAnz->viewport()->width() - SgAnz->columnWidth(ColTyp) - SgAnz->columnWidth(ColStatus);
        // Columns wider than the list keep their widths: the command only widens.
        stretchLayoutColumns(*SgAnz, ErsteFeldSpalte, m_felder, verfuegbar, true);
    });
    addToolButton(bar, "BtnOptimal", "Spalten optimal einpassen", Command::FitContents, [this] {
        for (int c = ErsteFeldSpalte; c < ErsteFeldSpalte + m_felder.size(); ++c)
            SgAnz->resizeColumnToContents(c);
    });
    addToolButton(bar, "BtnOriginalbreite", "Spalten in Originalbreite", Command::OriginalWidth,
                  [this] { catalogueLayoutWidths(*SgAnz, ErsteFeldSpalte, m_felder, m_layout); });
    bar->addSeparator();
    addToolButton(bar, "BtnKopieren", "In Zwischenablage kopieren", Command::Copy, [this] {
        // The grid may still hold only the first portion; without this the copy could lack the
        // later rows.
        m_lesung.finish();
        SgAnz->copyToClipboard(false);
    });
    addToolButton(bar, "BtnExport", "Datenliste exportieren", Command::Export, [this] { BtnExportClick(); });
    // The button has no action of its own: eventFilter looks at its checked state whenever a
    // tooltip is due.
    BtnBallon = addToolButton(bar, "BtnBallon", "Typ- und Statusinformation anzeigen", Command::Info, [] {});
    BtnBallon->setCheckable(true);
    bar->addSeparator();
    addToolButton(bar, "BtnHelp", "Hilfe zum Thema", Command::Help, [] { showHelpTopic(HelpContext); });
}

// Fills the list with every department ticked, so the first load covers them all. Id 0 stands for
// equipment without a department and is added by hand, since it does not come from the table.
void TWalPlnDlg::AbteilungenLaden()
{
    CL1->clear();
    const auto add = [this](const QString &text, int id) {
        auto *item = new QListWidgetItem(text, CL1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setData(Qt::UserRole, id);
    };
    add(QStringLiteral("Aggregate ohne Abteilungszuordnung"), 0);
    for (const DbRow &r : m_db.rows("select Grp_Id, Grp_Name from GrpDaten order by Grp_Name"))
        add(r.at(1).toString(), r.at(0).toInt());
}

// Returns the ids in list order, which is what makes two results comparable with ==. With nothing
// ticked the result is empty and is passed on to the read as it is.
QList<int> TWalPlnDlg::abteilungen() const
{
    QList<int> ids;
    for (int i = 0; i < CL1->count(); ++i)
        if (CL1->item(i)->checkState() == Qt::Checked)
            ids << CL1->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

// Rebuilds the columns from the layout and refreshes m_felder, which the load and the width
// commands rely on. A load has to follow so that the rows match the new fields.
void TWalPlnDlg::SpaltenLaden()
{
    m_felder = m_layout.fields(StandardFelder);
    QHash<int, QString> bildNamen = WalListenBildNamen();
    // Due points without an order have a status image that the shared names do not cover, so its
    // name is added here.
    bildNamen.insert(PlanningList::PrognoseStatusBild, QStringLiteral("Nicht generiert"));
    QList<GridColumn> columns;
    columns << GridColumn{.caption = QStringLiteral("Typ"), .width = 65, .kind = CellKind::Image,
                          .sort = SortStyle::None, .alignment = Qt::AlignCenter, .resizable = false,
                          .imageText = imageNames(bildNamen)};
    columns << GridColumn{.caption = QStringLiteral("Status "), .width = 65, .kind = CellKind::Image,
                          .sort = SortStyle::None, .alignment = Qt::AlignCenter, .resizable = false,
                          .imageText = imageNames(bildNamen)};
    for (const LayoutField &f : m_felder) {
        GridColumn c = PlanningList::spalte(f.feldId);
        c.caption = u' ' + f.text;
        c.width = f.width;
        columns << c;
    }
    SgAnz->setColumns(columns);
    widenDateTimeColumns(*SgAnz, ErsteFeldSpalte, m_felder, {QStringLiteral("WAL_SOLLDATUM"), QStringLiteral("WAL_ISTDATUM")});
    // Dropping the sort order lets the next load take the quick path that shows the first rows at
    // once. A caller that wants to keep the user's order must fetch it beforehand.
    SgAnz->sortBy({});
}

// Reads the list anew for the current settings, ticks and fields. It returns before the list is
// complete; zeigeNachgelesen does the remainder when the background read delivers.
void TWalPlnDlg::LadeWartungsliste()
{
    // Paired with the restore at the end: a return added in between would leave the wait cursor
    // standing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("Wartungen vom ") + datumText(Ansicht.StartDatum) + QStringLiteral(" bis ")
                   + datumText(Ansicht.EndDatum));
    QStringList feldIds;
    for (const LayoutField &f : m_felder)
        feldIds << f.feldId;
    m_gelesen = abteilungen();
    // The old sums no longer fit the new list, so the panels stay empty until the new sums arrive.
    for (StatusPanel *panel : SB1)
        panel->setText(QString());
    // In the order the database reads it the list shows its first rows at once; the rest and
    // the sums, which take the whole year and every task, come from the background. An order
    // of the user's, or fields the database orders otherwise than the grid, need every row
    // before the first can be shown.
    if (SgAnz->sortOrder().isEmpty() && PlanningListPortions::passend(Ansicht, feldIds)) {
        PlanningListPortions portions(Ansicht, m_gelesen, feldIds);
        m_rest.showFirst(*SgAnz, gridRows(portions.first(m_db)));
        // The closure copies portions after first() has run; a copy taken earlier would miss
        // anything first() keeps for rest(). The read uses the connection it is handed, not m_db.
        m_lesung.start(DM1->db().settings(), [portions](Db &db) {
            PlanningListPortions::Rest rest = portions.rest(db);
            return Nachgelesen{gridRows(std::move(rest.rows)), rest.summen, false, {}};
        });
    } else {
        QList<SortKey> sortierung = SgAnz->sortOrder();
        // Without an order of the user's, the first two fields sort the list, that is grid columns
        // 2 and 3. With a single field it is column 2 alone, and with none the list stays
        // unsorted.
        if (sortierung.isEmpty() && m_felder.size() >= 2)
            sortierung = {{ErsteFeldSpalte, Qt::AscendingOrder}, {ErsteFeldSpalte + 1, Qt::AscendingOrder}};
        else if (sortierung.isEmpty() && !m_felder.isEmpty())
            sortierung = {{ErsteFeldSpalte, Qt::AscendingOrder}};
        // Takes the old rows away first, so that they neither get sorted again nor stand under the
        // new title while the read runs.
        SgAnz->clearRows();
        SgAnz->sortBy(sortierung);
        // Settings, departments, columns, sort keys and locale are captured as copies, so the
        // background work does not depend on members the window may change meanwhile.
        m_lesung.start(DM1->db().settings(),
                       [ansicht = Ansicht, abteilungen = m_gelesen, feldIds, spalten = SgAnz->rows().columns(),
                        sortierung, format = FmtSettings](Db &db) {
                           QList<PlanningListRow> zeilen =
                               PlanningList(db).LadeWartungsliste(ansicht, abteilungen, feldIds);
                           // The sums must be taken before the next statement, which moves the
                           // values out of the rows.
                           const QStringList summen = PlanningList::summen(feldIds, {zeilen});
                           Nachgelesen gelesen{gridRows(std::move(zeilen)), summen, true, sortierung};
                           ListGridModel::sortRows(gelesen.zeilen, spalten, sortierung, format);
                           return gelesen;
                       });
    }
    SgAnz->setCurrentRow(0);
    QApplication::restoreOverrideCursor();
}

// Receives the result of either path of LadeWartungsliste. A whole list replaces the grid's rows
// and selects the first one; a remainder goes to m_rest and leaves the current row alone, as the
// user may already have moved on.
void TWalPlnDlg::zeigeNachgelesen(const Nachgelesen &gelesen)
{
    // value() gives an empty text for a panel that has no sum at its position.
    for (int i = 0; i < SB1.size(); ++i)
        SB1[i]->setText(gelesen.summen.value(i));
    if (gelesen.ganz) {
        SgAnz->setSortedRows(gelesen.zeilen, gelesen.sortiertNach);
        SgAnz->setCurrentRow(0);
        return;
    }
    m_rest.arrived(gelesen.zeilen);
}

void TWalPlnDlg::BtnFilterClick()
{
    // The dialog works on its own copy of the settings, so cancelling changes nothing.
    TWplTabDlg dialog(m_db, this);
    dialog.Ansicht = Ansicht;
    centreInWorkArea(&dialog, 3);
    if (dialog.exec() == QDialog::Accepted)
        AnsichtUebernehmen(dialog.Ansicht);
}

void TWalPlnDlg::AnsichtUebernehmen(const PlanningListSettings &ansicht)
{
    // Fetched first because SpaltenLaden clears the sort order.
    const QList<SortKey> sortierung = SgAnz->sortOrder();
    SpaltenLaden();
    Ansicht = ansicht;
    LadeWartungsliste();
    PlnFilAnwenden();
    // The user's sort order stays while its columns are still there to sort by.
    const bool bleibt = !sortierung.isEmpty()
                        && std::all_of(sortierung.begin(), sortierung.end(), [this](const SortKey &k) {
                               // Rules out the image columns and any column the new layout no
                               // longer has. With eight fields there are ten columns, so keys 2 to
                               // 9 pass.
                               return k.column >= ErsteFeldSpalte && k.column < SgAnz->model()->columnCount();
                           });
    if (bleibt)
        SgAnz->sortBy(sortierung);
}

// Hides the columns whose numbers stand one per line in the file, counted over the whole grid with
// the image columns as 0 and 1. Lines that are no number are skipped, and numbers beyond the last
// column have no effect. Without a file every column is shown.
void TWalPlnDlg::PlnFilAnwenden()
{
    const auto lines = ProfileFile(SpaltenDatei).read();
    QSet<int> verborgen;
    for (const QString &line : lines.value_or(QStringList{})) {
        bool ok = false;
        const int column = line.trimmed().toInt(&ok);
        if (ok)
            verborgen.insert(column);
    }
    // Sets the state of every column, not just the listed ones, so that a column taken off the
    // list becomes visible again.
    for (int c = 0; c < SgAnz->model()->columnCount(); ++c)
        SgAnz->setColumnHidden(c, verborgen.contains(c));
}

void TWalPlnDlg::BtnExportClick()
{
    m_lesung.finish();
    exportGridToExcel(
        this, *SgAnz, QStringLiteral("Wartungen"),
        xlsxExportRequest(QStringLiteral("Export der Tabelle"), {}, QStringLiteral("Excel (xlsx)|*.xlsx")));
}

void TWalPlnDlg::firstActivation()
{
    SgAnz->setFocus();
}

void TWalPlnDlg::closeEvent(QCloseEvent *event)
{
    // The display settings are saved only here, so a change made in the dialog reaches the file
    // when the window closes. The ticked departments are not written separately.
    ProfileFile(AnsichtDatei).write(Ansicht.lines());
    ModuleWindow::closeEvent(event);
}

// Shows an explanation for the type and status images while BtnBallon is checked. Tooltip events
// of the list are consumed in either case, so the view's own tooltips do not appear; all other
// events go to the base class.
bool TWalPlnDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SgAnz->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = SgAnz->indexAt(help->pos());
        if (!BtnBallon->isChecked() || !index.isValid() || index.column() > ColStatus) {
            QToolTip::hideText();
            return true;
        }
        const int row = index.row();
        const QString titel = index.column() == ColTyp ? QStringLiteral("Typinformation")
                                                       : QStringLiteral("Statusinformation");
        // The text is set as HTML for the bold title, so the explanation is escaped; a "<" in it
        // would otherwise be taken for markup.
        QToolTip::showText(help->globalPos(),
                           "<b>" + titel + "</b><br>"
                               + PlanningList::hinweis(SgAnz->value(row, ColTyp).toInt(),
                                                       SgAnz->value(row, ColStatus).toInt()).toHtmlEscaped(),
                           SgAnz->viewport());
        return true;
    }
    return ModuleWindow::eventFilter(watched, event);
}
