/*
 * Edits the reading rounds in a tree beside a form, with a separate picker for the stops. Choosing
 * a tree node runs select(), which loads the round into the fields and the grid; m_name,
 * m_intervall and m_stopsModified are the state against which changes are detected. Changes to the
 * stops stay in the grid until saveChanges() writes them through m_rounds, and the row order of
 * the hidden item ids is the order that gets stored. Selecting, creating and printing pass
 * mayLeaveRecord() first, so pending edits are settled while m_rndId still names their round.
 */
#include "RndDatDialog.h"

#include "CounterPrintDialogs.h"
#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "MessageCatalog.h"
#include "NumberFormat.h"
#include "NumberInput.h"
#include "ReadOnlyMode.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QSplitter>

namespace {

// Each tree node carries its round id under this role. The root carries -1, which the rest of the
// window reads as no round chosen.
constexpr int RndIdRole = Qt::UserRole;

// The order must match the Column enum, because gridItems(), stopsWaehlen() and verschieben()
// address the cells by it. The two hidden columns carry the ids along with the visible texts.
QList<GridColumn> stopColumns()
{
    return {{.caption = QStringLiteral(" Übergeordnetes Aggregat"), .width = 250},
            {.caption = QStringLiteral(" Aggregatbezeichnung"), .width = 250},
            {.caption = QStringLiteral(" MSR-Adresse"), .width = 200},
            {.caption = QStringLiteral("Agr_Id"), .hidden = true},
            {.caption = QStringLiteral("Rid_Id"), .hidden = true}};
}

} // namespace

TRndDatDlg::TRndDatDlg(QWidget *parent)
    : ModuleWindow(parent), TV1(new QTreeWidget), pages(new QStackedWidget), DBEdit1(new QLineEdit),
      DBEdit2(new QLineEdit), Sg1(new ListGrid), m_db(DM1->db()), m_rounds(m_db)
{
    setObjectName(QStringLiteral("RndDatDlg"));
    setWindowTitle(QStringLiteral(" Zähler Ableserundgänge definieren"));
    setHelpContext(11);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMaxLength(120);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    NumberInput::attach(DBEdit2, *ValueRanges::ofColumn(QStringLiteral("Rnd_Intervall")));
    Sg1->setObjectName(QStringLiteral("Sg1"));
    Sg1->setColumns(stopColumns());

    auto *menu = menuBar()->addMenu(QStringLiteral("&Datei"));
    auto *bar = addToolBar(QStringLiteral("Werkzeuge"));
    addToolButton(bar, QStringLiteral("BtnNeu"), QStringLiteral("Neuer Rundgang"), Command::New, [this] { NeuerRundgang(); });
    addToolButton(bar, QStringLiteral("BtnSichern"), QStringLiteral("Daten sichern"), Command::Save, [this] { Speichern(); });
    QToolButton *deleteButton = addToolButton(bar, QStringLiteral("BtnLoeschen"), QStringLiteral("Rundgangdaten löschen"),
                                              Command::Delete, [this] { RundgangLoeschen(); });
    QToolButton *printButton = addToolButton(bar, QStringLiteral("BtnDrucken"), QStringLiteral("Ausdruck von Listen"),
                                             Command::Print, [this] { RundgangformularDrucken(); });
    QAction *newRound = menu->addAction(QStringLiteral("Neuer Rundgang"), this, &TRndDatDlg::NeuerRundgang);
    QAction *save = menu->addAction(QStringLiteral("Sichern"), this, [this] { Speichern(); });
    QAction *deleteRound = menu->addAction(QStringLiteral("Rundgang löschen"), this, &TRndDatDlg::RundgangLoeschen);
    QAction *printRound = menu->addAction(QStringLiteral("Zählerliste drucken"), this, &TRndDatDlg::RundgangformularDrucken);
    menu->addAction(QStringLiteral("Beenden"), this, &QWidget::close);

    auto *treeMenu = new QMenu(this);
    QAction *treeNewRound = treeMenu->addAction(QStringLiteral("Neuer Rundgang"), this, &TRndDatDlg::NeuerRundgang);
    auto *gridMenu = new QMenu(this);
    QAction *chooseStops =
        gridMenu->addAction(QStringLiteral("Zähler Handablesung auswählen (Checkboxliste)"), this, &TRndDatDlg::StopsAuswaehlen);
    QAction *up = gridMenu->addAction(QStringLiteral("Zählerdaten verschieben [F1]"), this, [this] { verschieben(-1); });
    up->setShortcut(Qt::Key_F1);
    QAction *down = gridMenu->addAction(QStringLiteral("Zählerdaten verschieben [F2]"), this, [this] { verschieben(1); });
    down->setShortcut(Qt::Key_F2);
    // The actions that change data are registered here; closing and printing stay out of the list.
    for (QAction *writing : {newRound, save, deleteRound, treeNewRound, chooseStops, up, down})
        ReadOnlyMode::writes(writing);
    for (QAction *a : {up, down}) {
        // With this context F1 and F2 act just while the grid or a child of it has the focus. The
        // shortcut belongs to the widget that holds the action, so the actions are added to the
        // grid as well as to its menu.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        Sg1->addAction(a);
    }
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu offers only a move that is possible; the keys stay with the grid.
    connect(Sg1, &QWidget::customContextMenuRequested, gridMenu, [this, gridMenu, up, down](const QPoint &pos) {
        // Without a current row, row is -1 and neither move is offered. With three rows, row 0
        // offers the move down, row 1 both, row 2 the move up.
        const int row = Sg1->currentRow();
        up->setVisible(!isReadOnly() && row > 0);
        down->setVisible(!isReadOnly() && row >= 0 && row < Sg1->rowCount() - 1);
        gridMenu->exec(Sg1->viewport()->mapToGlobal(pos));
        // A hidden action does not react to its shortcut, so both are shown again once the menu
        // has closed.
        up->setVisible(true);
        down->setVisible(true);
    });
    connect(Sg1, &QAbstractItemView::doubleClicked, this, &TRndDatDlg::StopsAuswaehlen);

    auto *empty = new QLabel(QStringLiteral("Bitte Ableserundgang anwählen ..."));
    empty->setAlignment(Qt::AlignCenter);
    auto *page = new QWidget;
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Bezeichnung :"), DBEdit1);
    auto *interval = new QHBoxLayout;
    interval->addWidget(DBEdit2);
    interval->addWidget(new QLabel(QStringLiteral("Tage")));
    interval->addStretch();
    form->addRow(QStringLiteral("Intervall :"), interval);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(form);
    pageLayout->addWidget(Sg1, 1);
    // The order gives the page numbers used elsewhere: 0 is the hint, 1 the form of a round.
    pages->addWidget(empty);
    pages->addWidget(page);
    setCentralWidget(treeSplitter(this, treePanel(QStringLiteral("Übersicht Ableserundgänge"), TV1, treeMenu), pages));

    // A round is deleted and printed where one is shown; the root offers neither.
    const auto offerRoundCommands = [this, deleteButton, deleteRound, printButton, printRound](int page) {
        deleteButton->setEnabled(page == 1 && !isReadOnly());
        deleteRound->setEnabled(deleteButton->isEnabled());
        printButton->setEnabled(page == 1);
        printRound->setEnabled(page == 1);
    };
    connect(pages, &QStackedWidget::currentChanged, this, offerRoundCommands);
    // currentChanged fires on a change of page only, so the state for the page already showing is
    // set by hand.
    offerRoundCommands(pages->currentIndex());
    connect(TV1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { select(node); });
    buildTree();
}

void TRndDatDlg::applyReadOnly()
{
    ModuleWindow::applyReadOnly();
    DBEdit1->setReadOnly(true);
    DBEdit2->setReadOnly(true);
}

QTreeWidgetItem *TRndDatDlg::addRoundNode(const Rundgang &r)
{
    auto *node = new QTreeWidgetItem(TV1->topLevelItem(0), {r.bezeichnung});
    node->setData(0, RndIdRole, r.id);
    node->setIcon(0, TFmBldDlg::treeIcon(TFmBldDlg::CounterImage));
    return node;
}

void TRndDatDlg::buildTree()
{
    // Clearing the tree and choosing the root would otherwise run select() while the nodes are
    // still being built. The page is therefore set directly at the end.
    const QSignalBlocker block(TV1);
    TV1->clear();
    auto *root = new QTreeWidgetItem(TV1, {QStringLiteral("Ründgänge")});
    root->setData(0, RndIdRole, -1);
    root->setIcon(0, TFmBldDlg::treeIcon(TFmBldDlg::RootImage));
    for (const Rundgang &r : m_rounds.rundgaenge())
        addRoundNode(r);
    root->setExpanded(true);
    TV1->setCurrentItem(root);
    pages->setCurrentIndex(0);
}

// Runs after the tree has already moved to the new node, while m_rndId and the fields still belong
// to the old round. The question about unsaved edits has to come before either is overwritten; on
// a refusal the tree is moved back instead.
void TRndDatDlg::select(QTreeWidgetItem *node)
{
    if (!mayLeaveRecord()) {
        // The round whose save was refused stays chosen, with what the user typed.
        for (QTreeWidgetItemIterator it(TV1); *it; ++it)
            if ((*it)->data(0, RndIdRole).toInt() == m_rndId) {
                // Without the block, moving the tree back would call select() again and repeat the
                // question.
                const QSignalBlocker block(TV1);
                TV1->setCurrentItem(*it);
            }
        return;
    }
    // The root and a missing node both end as -1, which shows the hint page and leaves nothing to
    // save.
    m_rndId = node ? node->data(0, RndIdRole).toInt() : -1;
    if (m_rndId < 0) {
        pages->setCurrentIndex(0);
        return;
    }
    const std::optional<DbRow> row =
        m_db.row("select Rnd_Bezeichnung, Rnd_Intervall from RndDaten where Rnd_Id = ?", {m_rndId});
    m_name = row ? (*row)["Rnd_Bezeichnung"].toString() : QString();
    // The formatted text is kept, not the number, because hasUnsavedChanges() compares it with the
    // field's text. A null interval becomes an empty text.
    m_intervall = row && !(*row)["Rnd_Intervall"].isNull() ? formatZahl((*row)["Rnd_Intervall"].toDouble(), 0) : QString();
    DBEdit1->setText(m_name);
    DBEdit2->setText(m_intervall);
    showStops(m_rounds.stops(m_rndId));
    m_stopsModified = false;
    pages->setCurrentIndex(1);
}

void TRndDatDlg::showStops(const QList<RundgangStop> &stops)
{
    Sg1->clearRows();
    // A ridId of 0 is shown as an empty cell; toInt() on that cell gives 0 again when
    // stopsWaehlen() reads the row back.
    for (const RundgangStop &s : stops)
        Sg1->addRow(GridRow({s.standort, s.bezeichnung, s.msr, s.agrId, s.ridId ? QVariant(s.ridId) : QVariant()}));
}

// The ids come out from top to bottom, so the position in the list is the position of the stop in
// the round.
QList<int> TRndDatDlg::gridItems() const
{
    QList<int> ids;
    for (int row = 0; row < Sg1->rowCount(); ++row)
        ids << Sg1->value(row, ColAgrId).toInt();
    return ids;
}

// Rows already in the grid keep their relative order and their stored ids; new items follow in the
// order of agrIds. With 5, 8, 3 in the grid and 3, 9, 5 chosen, the result is 5, 3, 9, provided 9
// is among the candidates. This changes the grid and sets the flag; nothing is written yet.
void TRndDatDlg::stopsWaehlen(const QList<int> &agrIds)
{
    QList<RundgangStop> stops;
    QList<int> kept;
    for (int row = 0; row < Sg1->rowCount(); ++row) {
        const int agrId = Sg1->value(row, ColAgrId).toInt();
        if (agrIds.contains(agrId)) {
            kept << agrId;
            stops.append({Sg1->value(row, ColRidId).toInt(), agrId, Sg1->text(row, ColStandort),
                          Sg1->text(row, ColName), Sg1->text(row, ColMsr)});
        }
    }
    // The candidates supply the texts of the new rows. An id that is not among them adds no row.
    const QList<RundgangStop> candidates = m_rounds.handablesungen();
    for (int agrId : agrIds) {
        if (kept.contains(agrId))
            continue;
        for (const RundgangStop &c : candidates)
            if (c.agrId == agrId)
                stops.append(c);
    }
    showStops(stops);
    m_stopsModified = true;
}

// A double click on the grid also leads here, past the menu, so the method checks for itself that
// writing is allowed and a round is chosen. Cancelling the picker leaves the grid and the flag as
// they were.
void TRndDatDlg::StopsAuswaehlen()
{
    if (isReadOnly() || m_rndId < 0)
        return;
    TRidAusDlg dialog(m_rounds, gridItems(), this);
    if (dialog.exec() == QDialog::Accepted)
        stopsWaehlen(dialog.LB0());
}

// Swaps the current row with its neighbour, step being -1 for up and 1 for down. The bounds are
// checked here because the keys also arrive at the first and last row. The selection follows the
// moved row, so pressing the key again carries it further.
void TRndDatDlg::verschieben(int step)
{
    const int row = Sg1->currentRow();
    const int target = row + step;
    if (isReadOnly() || row < 0 || target < 0 || target >= Sg1->rowCount())
        return;
    GridRow moved;
    GridRow other;
    // The loop includes the hidden id columns. If they stayed behind, the texts would move but
    // gridItems() would still deliver the old order.
    for (int c = 0; c <= ColRidId; ++c) {
        moved.cells << Sg1->value(row, c);
        other.cells << Sg1->value(target, c);
    }
    Sg1->updateRow(row, other);
    Sg1->updateRow(target, moved);
    Sg1->setCurrentRow(target);
    m_stopsModified = true;
}

// The fields are compared by text, so typing a name back to its old form counts as unchanged. The
// stops have just a flag: a row moved down and up again still counts as a change.
bool TRndDatDlg::hasUnsavedChanges() const
{
    return m_rndId >= 0 && (m_stopsModified || DBEdit1->text() != m_name || DBEdit2->text() != m_intervall);
}

bool TRndDatDlg::saveChanges()
{
    if (m_rndId < 0)
        return true;
    // The interval is checked before the first write, so a refused number leaves both the round
    // and its stops unwritten.
    const NumberReading intervall = NumberInput::of(DBEdit2)->check();
    if (intervall.refused())
        return false;
    try {
        if (DBEdit1->text() != m_name || DBEdit2->text() != m_intervall) {
            // An interval without a value is passed as a null QVariant, otherwise its whole-number
            // part is used.
            m_rounds.rundgangSpeichern(
                {m_rndId, DBEdit1->text(), intervall.wert ? QVariant(qint64(*intervall.wert)) : QVariant()});
            // Updated as soon as the round itself is stored. If writing the stops then fails, the
            // fields already count as saved and m_stopsModified alone keeps the record open for
            // another attempt.
            m_name = DBEdit1->text();
            m_intervall = DBEdit2->text();
            if (QTreeWidgetItem *node = TV1->currentItem())
                node->setText(0, m_name);
        }
        if (m_stopsModified) {
            m_rounds.stopsSpeichern(m_rndId, gridItems());
            m_stopsModified = false;
            // Reading the stops back replaces the empty Rid_Id cells of newly inserted rows with
            // their stored ids.
            showStops(m_rounds.stops(m_rndId));
        }
    } catch (const DbError &) {
        TDM1::MessageDlgPro(MessAlgText(3), MsgType::Error, MsgButton::Ok, this);
        return false;
    }
    return true;
}

void TRndDatDlg::discardChanges()
{
    m_stopsModified = false;
    DBEdit1->setText(m_name);
    DBEdit2->setText(m_intervall);
}

void TRndDatDlg::NeuerRundgang()
{
    if (isReadOnly() || !mayLeaveRecord())
        return;
    try {
        const Rundgang r = m_rounds.neuerRundgang();
        // Choosing the node runs select(), which reads the new row from the database and brings up
        // the form page; only then can the name field on it take the focus.
        TV1->setCurrentItem(addRoundNode(r));
        DBEdit1->setFocus();
        // Also where the name field kept the focus, the new round's name is replaced by what
        // the user types.
        DBEdit1->selectAll();
    } catch (const DbError &) {
        TDM1::MessageDlgPro(MessAlgText(3), MsgType::Error, MsgButton::Ok, this);
    }
}

void TRndDatDlg::RundgangLoeschen()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (isReadOnly() || !node || m_rndId < 0)
        return;
    if (TDM1::MessageDlgPro(MessWatText(65, node->text(0)), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this)
        != MsgButton::Yes)
        return;
    try {
        m_rounds.rundgangLoeschen(m_rndId);
    } catch (const DbError &) {
        TDM1::MessageDlgPro(MessAlgText(3), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    // Both are reset before the node goes. Deleting the current node can make the tree choose
    // another one and so run select(); with m_rndId at -1, hasUnsavedChanges() is false and the
    // edits of the deleted round raise no question.
    m_stopsModified = false;
    m_rndId = -1;
    // Has to be looked up while the node is still in the tree. For the first round it is the root.
    QTreeWidgetItem *previous = TV1->itemAbove(node);
    delete node;
    TV1->setCurrentItem(previous ? previous : TV1->topLevelItem(0));
}

TRidAusDlg::TRidAusDlg(ReadingRounds &rounds, const QList<int> &checked, QWidget *parent)
    : QDialog(parent), Sg1(new ListGrid(this))
{
    setWindowTitle(QStringLiteral("Aggregatezähler (Handablesung) auswählen"));
    Sg1->setObjectName(QStringLiteral("Sg1"));
    Sg1->setColumns({{.caption = QString(), .width = 50, .kind = CellKind::Check},
                     {.caption = QStringLiteral(" Übergeordnetes Aggregat"), .width = 250},
                     {.caption = QStringLiteral(" Aggregatsbezeichnung"), .width = 250},
                     {.caption = QStringLiteral(" MSR-Nummer"), .width = 200},
                     {.caption = QStringLiteral("Id"), .hidden = true}});
    QList<GridRow> rows;
    for (const RundgangStop &s : rounds.handablesungen())
        rows.append(GridRow({checked.contains(s.agrId), s.standort, s.bezeichnung, s.msr, s.agrId}));
    // Chosen stops first, in their round order; the others by location and description.
    std::stable_sort(rows.begin(), rows.end(), [&](const GridRow &a, const GridRow &b) {
        // An unchosen item has the index -1. With 7, 4 chosen and candidates 4, 9, 7, the indexes
        // are 1, -1 and 0, which sorts the rows to 7, 4, 9.
        const int ia = checked.indexOf(a.cells[4].toInt());
        const int ib = checked.indexOf(b.cells[4].toInt());
        if ((ia >= 0) != (ib >= 0))
            return ia >= 0;
        if (ia >= 0)
            return ia < ib;
        const int c = QString::localeAwareCompare(a.cells[1].toString(), b.cells[1].toString());
        return c != 0 ? c < 0 : QString::localeAwareCompare(a.cells[2].toString(), b.cells[2].toString()) < 0;
    });
    Sg1->setRows(rows);
    auto *ok = new QPushButton(QStringLiteral("Speichern / Beenden"), this);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(800, 500);
}

// Column 0 is the check box and column 4 the hidden item id. The constructor's sorting puts the
// chosen stops first in round order, so these ids start in the order the round already has.
QList<int> TRidAusDlg::LB0() const
{
    QList<int> ids;
    for (int row = 0; row < Sg1->rowCount(); ++row)
        if (Sg1->isChecked(row, 0))
            ids << Sg1->value(row, 4).toInt();
    return ids;
}

// The print dialog is handed the database and the round id, not the contents of the grid, so
// pending edits must be settled before it opens.
void TRndDatDlg::RundgangformularDrucken()
{
    if (m_rndId < 0 || !mayLeaveRecord())
        return;
    TPrinterRndDlg dialog(m_db, this);
    dialog.RndId = m_rndId;
    dialog.exec();
}
