/*
 * Lists planned appointments in a grid, filtered by a staff box, and opens the order behind a row
 * in a modal editor. Reloads go through LadeDaten, which reads the first rows at once and leaves
 * the others to a background read that m_rest joins to the grid. m_mabId carries the filter from
 * one reload to the next, so the staff box has to be settled before the rows are read. The hidden
 * last column ties each row to its order.
 */
#include "AufUbsDialog.h"

#include "AalEdiDialog.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "OwnColumnWidths.h"
#include "ListGrid.h"
#include "ShellModules.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WalEdiDialog.h"
#include "WinColor.h"
#include "WorkArea.h"
#include "WorkOrderCodes.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

constexpr int HelpContext = 22;
constexpr int BandFarbe = 16117735;
constexpr int ZeilenHoehe = 26;
const QString AlleMitarbeiter = QStringLiteral("* Alle Mitarbeiter");

// Widths of the columns that keep theirs; title and text share what is left.
constexpr int BreiteTyp = 50;
constexpr int BreiteDatum = 95;
constexpr int BreitePrioritaet = 80;
constexpr int BreiteMitarbeiter = 230;
constexpr int MindestBreiteText = 60;

} // namespace

TAufUbsDlg::TAufUbsDlg(QWidget *parent) : ModuleWindow(parent)
{
    setHelpContext(HelpContext);
    // The range is tested before MenTab is indexed; a module number outside it leaves the window
    // read-only.
    m_rw = modul() >= 1 && modul() <= ModuleCount && MenTab[modul()].MenRw;

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);

    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumWidth(230);
    bar->addWidget(CB0);
    bar->addSeparator();
    BtnExport = addToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Export ins Excel"), Command::Export,
                              [this] { BtnExportClick(); });
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(HelpContext); });
    addToolButton(bar, QStringLiteral("BtnSchliessen"), QStringLiteral("Fenster schliessen"), Command::Close,
                  [this] { close(); });

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // The task and its text share the rest of the width by the list's own rule.
    fitColumnsOnResize(Sg1, [this] { spaltenBreiten(); });
    // The columns must stand in the order of enum Col, because cells are read and sized by those
    // positions. The last, hidden one holds the order's id for gewaehlteWalId, zeileWaehlen and
    // Oeffnen.
    Sg1->setColumns({{.caption = QStringLiteral("Typ"), .width = BreiteTyp, .kind = CellKind::Image,
                      .sort = SortStyle::None, .alignment = Qt::AlignCenter, .imageText = imageNames(AufUbsBildNamen())},
                     {.caption = QStringLiteral("Ausführung"), .width = BreiteDatum, .sort = SortStyle::Date,
                      .alignment = Qt::AlignCenter},
                     {.caption = QStringLiteral("Priorität"), .width = BreitePrioritaet, .alignment = Qt::AlignCenter},
                     {.caption = QStringLiteral("Aufgabe/Wartung"), .width = 200},
                     {.caption = QStringLiteral("Beschrieb"), .width = 200},
                     {.caption = QStringLiteral("Berabeiter"), .width = BreiteMitarbeiter},
                     {.caption = {}, .width = 0, .sort = SortStyle::Number, .hidden = true, .resizable = false}});
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setBandColor(fromWinColor(BandFarbe));
    Sg1->setDefaultRowHeight(ZeilenHoehe);
    Sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without FmBldDlg the list still works, but the type column gets no images.
    if (FmBldDlg)
        Sg1->setImages(FmBldDlg->IlAtpTree.images);
    setCentralWidget(Sg1);
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { Oeffnen(index.row()); });

    setWindowTitle(AufUbsTitel(AlleMitarbeiter, m_rw));
    connect(CB0, &QComboBox::currentIndexChanged, this, &TAufUbsDlg::CB0Change);
}

void TAufUbsDlg::MitarbeiterLaden()
{
    // Clearing and filling the box emits currentIndexChanged. Without this flag CB0Change would
    // reload the list in between and set m_mabId to 0, losing the choice that is looked up below.
    m_fuellen = true;
    m_mitarbeiter = AufUbsMitarbeiterListe(DM1->db());
    CB0->clear();
    CB0->addItem(AlleMitarbeiter);
    for (const AufUbsMitarbeiter &m : m_mitarbeiter)
        CB0->addItem(m.name);
    // The window opens on the user's own appointments; later a staff member who is gone, or
    // has no time capture any more, leaves all staff chosen.
    int index = 0;
    // Only the first run finds -1 here. Afterwards m_mabId is 0 or a staff id, so a deliberate
    // choice of all staff is not replaced by the user's own entry on the next activation.
    if (m_mabId < 0)
        index = AufUbsAuswahl(m_mitarbeiter, AktPerNr);
    // Box positions are one higher than list positions because entry 0 means all staff: a match at
    // i = 2 selects entry 3. For 0 or -1 the loop does not run.
    for (int i = 0; i < m_mitarbeiter.size() && m_mabId > 0; ++i)
        if (m_mitarbeiter[i].mabId == m_mabId)
            index = i + 1;
    CB0->setCurrentIndex(index);
    m_mabId = index > 0 ? m_mitarbeiter[index - 1].mabId : 0;
    m_fuellen = false;
}

void TAufUbsDlg::activated()
{
    // This settles m_mabId before LadeDaten filters by it. CB0Change stayed silent meanwhile, so
    // the title is set here too. The selected order's id is taken from the old rows before they
    // are replaced.
    MitarbeiterLaden();
    setWindowTitle(AufUbsTitel(CB0->currentText(), m_rw));
    LadeDaten(gewaehlteWalId());
}

void TAufUbsDlg::CB0Change()
{
    if (m_fuellen)
        return;
    const int index = CB0->currentIndex();
    // An index of -1, as in an empty box, counts as all staff, just like entry 0.
    m_mabId = index > 0 && index <= m_mitarbeiter.size() ? m_mitarbeiter[index - 1].mabId : 0;
    setWindowTitle(AufUbsTitel(CB0->currentText(), m_rw));
    LadeDaten(-1);
}

int TAufUbsDlg::gewaehlteWalId() const
{
    const int row = Sg1->currentRow();
    return row >= 0 ? Sg1->value(row, ColWalId).toInt() : -1;
}

namespace {

// As many as a maximised window shows, and more.
constexpr int ErsteZeilen = 100;

// Builds the cells in the order of enum Col. An invalid day becomes an empty QVariant, so the cell
// holds no date. The function touches no widget, as the background read calls it too.
QList<GridRow> gridRows(const QList<AufUbsZeile> &zeilen)
{
    QList<GridRow> rows;
    rows.reserve(zeilen.size());
    for (const AufUbsZeile &z : zeilen)
        rows << GridRow{z.bild,
                        z.ausfuehrung.isValid() ? QVariant(z.ausfuehrung) : QVariant(),
                        z.prioritaet,
                        z.titel,
                        z.text,
                        z.mitarbeiter,
                        z.walId};
    return rows;
}

} // namespace

void TAufUbsDlg::LadeDaten(int walId)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both parts of the list use this one moment, so their deadline lights are judged alike.
    const QDateTime jetzt = Clock::now();
    const QList<GridRow> erste = gridRows(AufUbsLesen(DM1->db(), m_mabId, jetzt, 0, ErsteZeilen));
    // Fewer than 100 rows means the list is complete, and an earlier background read is dropped.
    // Exactly 100 rows may be the end or not, so the rest is asked for from position 100 and may
    // turn out empty.
    if (erste.size() < ErsteZeilen) {
        m_lesung.drop();
        Sg1->setRows(erste);
    } else {
        m_rest.showFirst(*Sg1, erste);
        // The task captures the staff id and time by value and reads through the Db handed to it,
        // so a later change of the choice does not alter a running query.
        m_lesung.start(DM1->db().settings(), [mabId = m_mabId, jetzt](Db &db) {
            return gridRows(AufUbsLesen(db, mabId, jetzt, ErsteZeilen));
        });
    }
    BtnExport->setEnabled(!erste.isEmpty());
    zeileWaehlen(walId);
    QApplication::restoreOverrideCursor();
}

void TAufUbsDlg::zeileWaehlen(int walId)
{
    if (Sg1->rowCount() == 0)
        return;
    // An order further down than the first rows waits for the rest.
    const int row = walId > 0 ? Sg1->findRow(ColWalId, walId) : -1;
    // An order that is not among the rows, or an id of -1, selects the first row.
    Sg1->setCurrentRow(row >= 0 ? row : 0);
}

void TAufUbsDlg::Oeffnen(int row)
{
    if (row < 0 || row >= Sg1->rowCount())
        return;
    const int walId = Sg1->value(row, ColWalId).toInt();
    // Another workstation may have deleted the order since the list was read.
    const std::optional<DbRow> wal = DM1->db().row("select Wal_Herkunft from WalDaten where Wal_Id = ?", {walId});
    if (!wal) {
        LadeDaten(-1);
        return;
    }
    std::unique_ptr<WorkOrderDialog> editor;
    if (wal->at(0).toInt() == HerkunftArbeitsanweisung)
        editor = std::make_unique<TAalEdiDlg>(this);
    else
        editor = std::make_unique<TWalEdiDlg>(this);
    // The id and the write right are set before exec(), which returns only when the editor is
    // closed.
    editor->AktWalId = walId;
    editor->Rw = m_rw;
    centreInWorkArea(editor.get(), 2);
    editor->exec();
    // What was changed in the editor shows at once; a finished order leaves the list.
    LadeDaten(walId);
}

void TAufUbsDlg::BtnExportClick()
{
    exportGridToExcel(this, *Sg1, QStringLiteral("Geplante Aufgaben"),
                      xlsxExportRequest(QStringLiteral("Export ins Excel"), {}, QStringLiteral("Excel|*.xlsx")));
}

void TAufUbsDlg::spaltenBreiten()
{
    const int fest = BreiteTyp + BreiteDatum + BreitePrioritaet + BreiteMitarbeiter;
    // The fixed columns take 50 + 95 + 80 + 230 = 455 pixels. A viewport of 1058 leaves (1058 -
    // 455 - 3) / 2 = 300 for each text column. Below 578 the minimum of 60 applies and the columns
    // are wider than the viewport.
    const int rest = std::max(MindestBreiteText, (Sg1->viewport()->width() - fest - 3) / 2);
    Sg1->setColumnWidth(ColTitel, rest);
    Sg1->setColumnWidth(ColText, rest);
}
