/*
 * Assigns technical data items to an equipment type by dragging them from a library tree into a
 * grid. The grid is the working state: an edit reads it with lines(), changes the list and puts it
 * back with setLines, which also greys the items already carried. Edits set m_changed and wait for
 * ZuordnungSpeichern, but removing a stored line deletes it at once. The caller sets AtpId and
 * AgrTyp before showing. TTedEdiDlg edits the current record of the shared dataset DBDef->IBQTed,
 * which must be positioned first.
 */
#include "TedCopDialog.h"

#include "CachedDataset.h"
#include "Db.h"
#include "DefLists.h"
#include "DmDefDb.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "OwnColumnWidths.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "ShellModules.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// The format tells a drop where it came from and what its number means: an item carries a Ted_Id,
// a line carries a grid row. Both travel as decimal text.
const QString ItemMime = QStringLiteral("application/x-vexa-ted-item");
const QString LineMime = QStringLiteral("application/x-vexa-ted-line");
const QColor BandColour = fromWinColor(16117735);

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Builds the window and loads the library, but not the type's lines: AtpId is set only after
// construction, so showEvent loads those.
TTedCopDlg::TTedCopDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db), m_lines(db)
{
    setWindowIcon(parent ? parent->windowIcon() : QIcon());
    auto *layout = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    QMenu *datei = menu->addMenu(QStringLiteral("&Datei"));
    QAction *neu = datei->addAction(QStringLiteral("Neue technische Daten"), this, &TTedCopDlg::NeueTechnischeDaten);
    datei->addAction(QStringLiteral("Daten &Sichern"), this, &TTedCopDlg::ZuordnungSpeichern);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    QMenu *bearbeiten = menu->addMenu(QStringLiteral("Bearbeiten"));
    QAction *edit = bearbeiten->addAction(QStringLiteral("Technische Daten editieren"), this,
                                          &TTedCopDlg::TechnischeDatenEditieren);
    menu->addMenu(QStringLiteral("Hilfe"))->addAction(QStringLiteral("zum Thema"), this, [] { showHelpTopic(40); });
    layout->setMenuBar(menu);

    auto *bar = new QToolBar(this);
    const auto button = [this, bar](const QString &name, const QString &hint, Command icon,
                                    void (TTedCopDlg::*slot)()) {
        return addToolButton(bar, name, hint, icon, [this, slot] { (this->*slot)(); });
    };
    BtnNeu = button(QStringLiteral("BtnNeu"), QStringLiteral("Neue technische Daten"), Command::New,
                    &TTedCopDlg::NeueTechnischeDaten);
    BtnSichern = button(QStringLiteral("BtnSichern"), QStringLiteral("Daten sichern"), Command::Save,
                        &TTedCopDlg::ZuordnungSpeichern);
    BtnEdit = button(QStringLiteral("BtnEdit"), QStringLiteral("Text editieren"), Command::Edit,
                     &TTedCopDlg::TechnischeDatenEditieren);
    addToolButton(bar, QStringLiteral("BtnHilfe"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(40); });
    layout->addWidget(bar);

    auto *splitter = new QSplitter(this);
    TV1 = new QTreeWidget(splitter);
    TV1->setHeaderHidden(true);
    TV1->setSortingEnabled(true);
    TV1->sortByColumn(0, Qt::AscendingOrder);
    TV1->setContextMenuPolicy(Qt::ActionsContextMenu);
    TV1->setAcceptDrops(true);
    TV1->viewport()->setAcceptDrops(true);
    // Mouse and drop events reach the viewport, not the tree itself, so the filter has to sit
    // there.
    TV1->viewport()->installEventFilter(this);
    auto *treeNew = new QAction(QStringLiteral("Neue technische Daten einfügen"), TV1);
    auto *treeEdit = new QAction(QStringLiteral("techn. Daten editieren"), TV1);
    connect(treeNew, &QAction::triggered, this, &TTedCopDlg::NeueTechnischeDaten);
    connect(treeEdit, &QAction::triggered, this, &TTedCopDlg::TechnischeDatenEditieren);
    TV1->addActions({treeNew, treeEdit});
    // enableCommands decides on the two buttons; the menu and pop-up actions copy their state and
    // must therefore follow it.
    connect(TV1, &QTreeWidget::currentItemChanged, this, [this, neu, edit, treeNew, treeEdit](QTreeWidgetItem *node) {
        enableCommands(node);
        neu->setEnabled(BtnNeu->isEnabled());
        treeNew->setEnabled(BtnNeu->isEnabled());
        edit->setEnabled(BtnEdit->isEnabled());
        treeEdit->setEnabled(BtnEdit->isEnabled());
    });

    Sg1 = new ListGrid(splitter);
    // The order must match the Col constants. The two columns without width carry the ids that
    // lines() reads back.
    Sg1->setColumns({{"Aktuelle technische Daten", 300, {}, CellKind::Text, SortStyle::None},
                     {"phys. Einheit", 100, {}, CellKind::Text, SortStyle::None, Qt::AlignCenter},
                     {"TD-Gruppe", 120, {}, CellKind::Text, SortStyle::None, Qt::AlignCenter},
                     {{}, 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true},
                     {{}, 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true}});
    InitGrid(Sg1);
    // The columns keep their shares of the grid, whatever their texts.
    fitColumnsOnResize(Sg1, [this] { columnWidths(); });
    Sg1->setBanding(true);
    Sg1->setBandColor(BandColour);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    Sg1->setAcceptDrops(true);
    Sg1->viewport()->setAcceptDrops(true);
    Sg1->viewport()->installEventFilter(this);
    TV1->viewport()->setMouseTracking(false);
    PmGrid = new QMenu(this);
    PmLeerEinfuegen = PmGrid->addAction(QStringLiteral("Leerzeile einfügen"), this, &TTedCopDlg::LeerzeileEinfuegen);
    PmLeerLoeschen = PmGrid->addAction(QStringLiteral("Leerzeile löschen"), this, &TTedCopDlg::LeerzeileLoeschen);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sg1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const int row = Sg1->currentRow();
        // Offered only on a row without a Ted_Id; LeerzeileLoeschen tests again that the line is
        // blank.
        PmLeerLoeschen->setVisible(row >= 0 && Sg1->text(row, ColTedId).isEmpty());
        PmGrid->popup(Sg1->viewport()->mapToGlobal(at));
    });
    splitter->addWidget(TV1);
    splitter->addWidget(Sg1);
    layout->addWidget(splitter, 1);

    TFmBldDlg::InitFormFont(this);
    LadeBibliothek();
    // 40 pixels inside the MDI area on each side, but at least 600 by 400: an area 1000 wide gives
    // 920, one 620 wide would give 540 and is raised to 600. The splitter sizes below use the
    // resulting width, so this comes first.
    setGeometry(MdiLinks + 40, MdiOben + 40, std::max(600, MdiRechts - MdiLinks - 80),
                std::max(400, MdiUnten - MdiOben - 80));
    splitter->setSizes({int(width() * 0.4), width() - int(width() * 0.4)});
    // Group names by id, from which dropItem fills the group column. They are read once per
    // dialog.
    for (const DbRow &g : m_db.rows("select Ted_Id, Ted_Bezeichnung from TedDaten where Ted_Grp = ?", {true}))
        m_groups.insert(g.at(0).toInt(), text(g.at(1)));
}

// Inside a group the unit TITEL marks a heading: "Motor" becomes "Motor (Titel)" there, but "Motor
// [TITEL]" outside one. An ordinary unit gives "Leistung [kW]", an empty one the name alone.
QString TTedCopDlg::itemText(const QString &name, const QString &unit, bool inGroup)
{
    if (inGroup && unit == QLatin1String("TITEL"))
        return name + " (Titel)";
    return unit.isEmpty() ? name : name + " [" + unit + "]";
}

QTreeWidgetItem *TTedCopDlg::addItemNode(QTreeWidgetItem *parent, int tedId, const QString &text)
{
    auto *node = new QTreeWidgetItem(parent, {text});
    // Starts as free, which holds for a newly created item. For loaded items markLibrary sets the
    // real state once the type's lines are in the grid.
    node->setData(0, CodeRole, int(Frei));
    node->setData(0, IdRole, tedId);
    if (FmBldDlg)
        node->setIcon(0, QIcon(FmBldDlg->IlAtpTree.image(4)));
    return node;
}

// Builds the tree as root, "*Ohne Gruppe" and one node per group, with the items beneath. CodeRole
// holds the kind of node and IdRole its Ted_Id, or 0 for the root and "*Ohne Gruppe".
void TTedCopDlg::LadeBibliothek()
{
    TV1->clear();
    const auto node = [&](QTreeWidgetItem *parent, const QString &caption, int code, int image, int id) {
        auto *n = parent ? new QTreeWidgetItem(parent, {caption}) : new QTreeWidgetItem(TV1, {caption});
        n->setData(0, CodeRole, code);
        n->setData(0, IdRole, id);
        if (FmBldDlg)
            n->setIcon(0, QIcon(FmBldDlg->IlAtpTree.image(image)));
        return n;
    };
    QTreeWidgetItem *root = node(nullptr, QStringLiteral("Technische Daten"), Root, 0, 0);
    QTreeWidgetItem *ohne = node(root, QStringLiteral("*Ohne Gruppe"), OhneGruppe, 15, 0);
    // Groups are records of the same table with Ted_Grp set, so they are excluded here. A null
    // Ted_Grp counts as an item, and a null Ted_GrpId as no group, just like 0.
    for (const DbRow &r : m_db.rows("select Ted_Id, Ted_Bezeichnung, Ted_Einheit from TedDaten "
                                    "where (Ted_Grp = ? or Ted_Grp is null) and (Ted_GrpId is null or Ted_GrpId = ?) "
                                    "order by Ted_Bezeichnung",
                                    {false, TedOhneGruppe}))
        addItemNode(ohne, r.at(0).toInt(), itemText(text(r.at(1)), text(r.at(2)), false));
    for (const DbRow &g : m_db.rows("select Ted_Id, Ted_Bezeichnung from TedDaten where Ted_Grp = ? "
                                    "order by Ted_Bezeichnung",
                                    {true})) {
        QTreeWidgetItem *group = node(root, text(g.at(1)), Gruppe, 16, g.at(0).toInt());
        for (const DbRow &r : m_db.rows("select Ted_Id, Ted_Bezeichnung, Ted_Einheit from TedDaten "
                                        "where Ted_GrpId = ? order by Ted_Bezeichnung",
                                        {g.at(0)}))
            addItemNode(group, r.at(0).toInt(), itemText(text(r.at(1)), text(r.at(2)), true));
        group->setExpanded(true);
    }
    root->setExpanded(true);
    ohne->setExpanded(true);
}

// Finds the node of an item, free or assigned; nullptr when there is none. The code test is needed
// because group nodes carry a Ted_Id too. It relies on Frei and Zugeordnet being numbered above
// the other node codes.
QTreeWidgetItem *TTedCopDlg::libraryNode(int tedId) const
{
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if ((*it)->data(0, CodeRole).toInt() >= Frei && (*it)->data(0, IdRole).toInt() == tedId)
            return *it;
    return nullptr;
}

// Runs at each showing and replaces the grid's content with the stored lines of AtpId.
void TTedCopDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setWindowTitle("Zuordnung technische Daten zum Aggregatetyps <" + AgrTyp + ">");
    loadList();
}

void TTedCopDlg::loadList()
{
    setLines(m_lines.load(AtpId.toInt()));
}

// Replaces the whole grid. Calling markLibrary here keeps the tree in step with every change to
// the set of lines. The rows are new afterwards, so callers that want a certain row selected set
// it again.
void TTedCopDlg::setLines(const QList<TypeLine> &lines)
{
    QList<GridRow> rows;
    for (const TypeLine &line : lines)
        rows << line.gridRow();
    Sg1->setRows(rows);
    markLibrary();
}

// Rebuilds the lines from the grid's texts. An empty id cell becomes 0, so atlId 0 stands for a
// line not stored yet, which removeLine relies on. isGroup is not read back.
QList<TypeLine> TTedCopDlg::lines() const
{
    QList<TypeLine> result;
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        TypeLine line;
        line.tedId = Sg1->text(r, ColTedId).toInt();
        line.atlId = Sg1->text(r, ColAtlId).toInt();
        line.name = Sg1->text(r, ColName).trimmed();
        line.unit = Sg1->text(r, ColEinheit);
        line.groupName = Sg1->text(r, ColGruppe);
        result << line;
    }
    return result;
}

// Gathers the ids in the grid first, then walks the tree once. With items 12 and 15 in the grid,
// their nodes turn grey and Zugeordnet; when 12 is taken out, its node goes back to black and
// Frei.
void TTedCopDlg::markLibrary()
{
    QSet<int> carried;
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (!Sg1->text(r, ColTedId).isEmpty())
            carried.insert(Sg1->text(r, ColTedId).toInt());
    for (QTreeWidgetItemIterator it(TV1); *it; ++it) {
        const int code = (*it)->data(0, CodeRole).toInt();
        if (code < Frei)
            continue;
        const bool in = carried.contains((*it)->data(0, IdRole).toInt());
        (*it)->setData(0, CodeRole, in ? int(Zugeordnet) : int(Frei));
        (*it)->setForeground(0, in ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
    }
}

// Editing needs an item, free or assigned; a new item needs a group or "*Ohne Gruppe" to go into.
// Without a node the code is -1 and both are off.
void TTedCopDlg::enableCommands(QTreeWidgetItem *node)
{
    const int code = node ? node->data(0, CodeRole).toInt() : -1;
    BtnEdit->setEnabled(code >= Frei);
    BtnNeu->setEnabled(code == OhneGruppe || code == Gruppe);
}

// Puts a library item into the grid at the row it was dropped on. Only a Frei node is taken, which
// keeps an item from being in the list twice.
void TTedCopDlg::dropItem(int tedId, int row)
{
    QTreeWidgetItem *node = libraryNode(tedId);
    if (!node || node->data(0, CodeRole).toInt() != Frei)
        return;
    // Read from the database because the node holds only the composed text. A record that is gone
    // meanwhile ends the drop without a change.
    const auto item = m_db.row("select Ted_Id, Ted_Bezeichnung, Ted_Einheit, Ted_GrpId, Ted_Grp from TedDaten "
                               "where Ted_Id = ?",
                               {tedId});
    if (!item)
        return;
    m_changed = true;
    TypeLine line;
    line.tedId = tedId;
    line.name = text(item->value("Ted_Bezeichnung"));
    line.unit = text(item->value("Ted_Einheit"));
    line.isGroup = item->value("Ted_Grp").toBool();
    line.groupName = TypeLines::groupText(item->value("Ted_GrpId"), m_groups);
    QList<TypeLine> current = lines();
    int at;
    // A drop outside the rows appends. Otherwise the item goes above the row hit: dropped on row 1
    // of three lines, it becomes row 1 and the former row 1 becomes row 2.
    if (row < 0 || row >= current.size()) {
        at = int(current.size());
        current.append(line);
    } else if (current.size() == 1 && row == 0 && current[0].groupName.isEmpty()) {
        // A lone line with an empty group column counts as the placeholder of an empty list and is
        // overwritten, not pushed down.
        at = 0;
        current[0] = line;
    } else {
        at = row;
        current.insert(row, line);
    }
    setLines(current);
    Sg1->setCurrentRow(at);
    Sg1->setFocus();
}

// The line ends up at index to, and those between close up: in A, B, C, D, moving 0 to 2 gives B,
// C, A, D. A drop on its own row returns early and does not count as a change.
void TTedCopDlg::moveLine(int from, int to)
{
    QList<TypeLine> current = lines();
    if (from < 0 || to < 0 || from >= current.size() || to >= current.size() || from == to)
        return;
    current.move(from, to);
    m_changed = true;
    setLines(current);
    Sg1->setCurrentRow(to);
}

// Takes a line off the type. A blank line is refused, as LeerzeileLoeschen handles those.
void TTedCopDlg::removeLine(int row)
{
    QList<TypeLine> current = lines();
    if (row < 0 || row >= current.size() || current[row].isBlank())
        return;
    m_changed = true;
    // A stored line is deleted in the database right away, not at the next save. On an error the
    // method returns before the grid is touched, so the line stays visible. m_saved makes done()
    // report the deletion even if nothing else is saved.
    if (current[row].atlId != 0) {
        try {
            m_lines.removeLine(current[row].atlId);
        } catch (const DbError &) {
            showMessage(Message{MessAlgText(3), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
            return;
        }
        m_saved = true;
    }
    // The last line is replaced by a blank one, so the grid keeps a row.
    if (current.size() == 1)
        current[0] = TypeLine{};
    else
        current.removeAt(row);
    setLines(current);
    if (current.size() == 1 && current[0].isBlank())
        TV1->setFocus();
}

void TTedCopDlg::LeerzeileEinfuegen()
{
    QList<TypeLine> current = lines();
    // Goes above the current row; with no current row, -1 is raised to 0 and the blank line comes
    // first.
    current.insert(std::max(0, Sg1->currentRow()), TypeLine{});
    m_changed = true;
    setLines(current);
}

void TTedCopDlg::LeerzeileLoeschen()
{
    const int row = Sg1->currentRow();
    QList<TypeLine> current = lines();
    if (row < 0 || row >= current.size() || !current[row].isBlank())
        return;
    m_changed = true;
    // A lone blank line stays, since the grid keeps at least one row; only the focus moves to the
    // tree.
    if (current.size() == 1) {
        current[0] = TypeLine{};
        TV1->setFocus();
    } else {
        current.removeAt(row);
    }
    setLines(current);
}

// Writes all lines for AtpId, and does nothing without a change. When the save fails, m_changed
// stays set, so saving can be tried again.
void TTedCopDlg::ZuordnungSpeichern()
{
    if (!m_changed)
        return;
    QList<TypeLine> current = lines();
    try {
        m_lines.save(AtpId.toInt(), current);
    } catch (const DbError &) {
        showMessage(Message{MessAlgText(3), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
        return;
    }
    m_saved = true;
    m_changed = false;
    // The list that went through save is shown again, so that anything save changed in it reaches
    // the grid.
    setLines(current);
}

// Accepting, rejecting and closing the window all end here. The result passed in is ignored:
// Accepted means something was written while the dialog was open. Removing a stored line and then
// answering No to the question still gives Accepted.
void TTedCopDlg::done(int)
{
    // Keeps the question from coming twice should done be entered again while closing.
    if (!m_leaving) {
        m_leaving = true;
        if (m_changed
            && showMessage(Message{MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No,
                                   MsgPlacement::Standard, this})
                   == MsgButton::Yes)
            ZuordnungSpeichern();
    }
    QDialog::done(m_saved ? QDialog::Accepted : QDialog::Rejected);
}

// Creates an item in the selected group. The new record is begun here, but TTedEdiDlg finishes it:
// its accept posts the record, its reject cancels it.
void TTedCopDlg::NeueTechnischeDaten()
{
    QTreeWidgetItem *group = TV1->currentItem();
    const int code = group ? group->data(0, CodeRole).toInt() : -1;
    if (code != OhneGruppe && code != Gruppe)
        return;
    CachedDataset &ted = DBDef->IBQTed;
    if (!ted.insert())
        return;
    // The node of "*Ohne Gruppe" carries 0, the same value as TedOhneGruppe, so both kinds of node
    // work alike.
    ted.setValue("Ted_GrpId", group->data(0, IdRole).toInt());
    TTedEdiDlg dlg(this);
    dlg.GrpName = group->text(0);
    dlg.Edit = false;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Read after the dialog has posted, with the dataset still on the new record. Selecting the
    // new node switches the commands from new to edit.
    TV1->setCurrentItem(addItemNode(group, ted.value("Ted_Id").toInt(),
                                    itemText(text(ted.value("Ted_Bezeichnung")), text(ted.value("Ted_Einheit")),
                                             code == Gruppe)));
}

void TTedCopDlg::TechnischeDatenEditieren()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node || node->data(0, CodeRole).toInt() < Frei)
        return;
    CachedDataset &ted = DBDef->IBQTed;
    const int id = node->data(0, IdRole).toInt();
    // Refreshed only while nothing is pending; otherwise locate searches the rows as they stand.
    if (!ted.hasPendingChanges())
        ted.refresh();
    if (!ted.locate("Ted_Id", id))
        return;
    TTedEdiDlg dlg(this);
    dlg.GrpName = node->parent() ? node->parent()->text(0) : QString();
    dlg.Edit = true;
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString name = text(ted.value("Ted_Bezeichnung"));
    const QString unit = text(ted.value("Ted_Einheit"));
    node->setText(0, itemText(name, unit, node->parent() && node->parent()->data(0, CodeRole).toInt() == Gruppe));
    // The item's row in the grid follows the new name and unit. The assignment itself is
    // unchanged, so m_changed is not set.
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (Sg1->text(r, ColTedId).toInt() == id) {
            TypeLine line;
            line.name = name;
            line.unit = unit;
            Sg1->setValue(r, ColName, line.shownName());
            Sg1->setValue(r, ColEinheit, unit);
        }
}

// Splits the viewport 55 to 20 to the rest, rounding the first two: 400 pixels give 220, 80 and
// 99. The total stays one pixel short of the viewport, and the last column never gets narrower
// than 10.
void TTedCopDlg::columnWidths()
{
    const int w = Sg1->viewport()->width();
    const int c0 = int(w * 0.55 + 0.5), c1 = int(w * 0.2 + 0.5);
    Sg1->setColumnWidth(ColName, c0);
    Sg1->setColumnWidth(ColEinheit, c1);
    Sg1->setColumnWidth(ColGruppe, std::max(10, w - c0 - c1 - 1));
}

// Runs dragging for both viewports: a press notes what could be dragged, a move beyond the drag
// distance starts the drag, and a drop carries it out. m_pressRow holds a row for the grid but a
// Ted_Id for the tree; -1 means nothing to drag.
bool TTedCopDlg::eventFilter(QObject *watched, QEvent *event)
{
    const bool onGrid = watched == Sg1->viewport();
    const bool onTree = watched == TV1->viewport();
    if (!onGrid && !onTree)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressAt = mouse->position().toPoint();
        m_pressRow = onGrid ? Sg1->rowAt(m_pressAt.y()) : -1;
        if (onTree) {
            QTreeWidgetItem *node = TV1->itemAt(m_pressAt);
            // The filter sees the press before the tree does, so currentItem is still the earlier
            // selection. An item must therefore be selected first and can be dragged from the next
            // press on. Assigned items do not drag.
            m_pressRow = node && node == TV1->currentItem() && node->data(0, CodeRole).toInt() == Frei
                             ? node->data(0, IdRole).toInt()
                             : -1;
        }
        // Passes the press on, so the widget still selects the row or node.
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || m_pressRow < 0
            || (mouse->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        auto *mime = new QMimeData;
        mime->setData(onGrid ? LineMime : ItemMime, QByteArray::number(m_pressRow));
        auto *drag = new QDrag(watched);
        drag->setMimeData(mime);
        // Cleared before exec, which runs its own event loop until the drop; a later move then
        // starts no second drag.
        m_pressRow = -1;
        drag->exec(Qt::MoveAction | Qt::CopyAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves both.
        auto *drag = static_cast<QDropEvent *>(event);
        // The grid takes library items and its own lines; the tree takes only lines, which means
        // removing them.
        const bool accept = onGrid ? drag->mimeData()->hasFormat(ItemMime) || drag->mimeData()->hasFormat(LineMime)
                                   : drag->mimeData()->hasFormat(LineMime);
        if (accept)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *mime = drop->mimeData();
        if (onGrid) {
            const int row = Sg1->rowAt(drop->position().toPoint().y());
            // An item may land below the last row and is then appended, while a moved line needs a
            // real row as its target.
            if (mime->hasFormat(ItemMime))
                dropItem(mime->data(ItemMime).toInt(), row);
            else if (mime->hasFormat(LineMime) && row >= 0)
                moveLine(mime->data(LineMime).toInt(), row);
        } else if (mime->hasFormat(LineMime)) {
            // Any spot in the tree will do: the line is removed whichever node lies under the
            // mouse.
            removeLine(mime->data(LineMime).toInt());
        }
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

// ---- TTedEdiDlg ----------------------------------------------------------------------------

TTedEdiDlg::TTedEdiDlg(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("Technische Daten"), this);
    auto *form = new QFormLayout(box);
    DBEdit1 = new QLineEdit(box);
    DBEdit1->setMaxLength(30);
    DBEdit2 = new QLineEdit(box);
    DBEdit2->setMaxLength(12);
    form->addRow(QStringLiteral("Bezeichnung:"), DBEdit1);
    form->addRow(QStringLiteral("Einheit:"), DBEdit2);
    layout->addWidget(box);
    auto *buttons = new QHBoxLayout;
    BtnSichern = new QPushButton(QStringLiteral("Sichern und Beenden"), this);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnSichern, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(BtnSichern);
    buttons->addWidget(abbrechen);
    layout->addLayout(buttons);
    // An item needs a name, so an empty one blocks saving; the unit may stay empty.
    connect(DBEdit1, &QLineEdit::textChanged, this, [this](const QString &t) { BtnSichern->setEnabled(!t.isEmpty()); });
    TFmBldDlg::InitFormFont(this);
}

// Fills the fields from the dataset's current record, so the caller must have called insert or
// locate before exec.
void TTedEdiDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CachedDataset &ted = DBDef->IBQTed;
    DBEdit1->setText(text(ted.value("Ted_Bezeichnung")));
    DBEdit2->setText(text(ted.value("Ted_Einheit")));
    // Set by hand because an empty name put into an empty field sends no textChanged.
    BtnSichern->setEnabled(!DBEdit1->text().isEmpty());
    setWindowTitle(Edit ? "Technische Daten der Gruppe \"" + GrpName + "\" bearbeiten"
                        : "Technische Daten in die Gruppe \"" + GrpName + "\" einfügen");
}

// Copies the fields into the record and posts it unless the dataset is in Browse. When the post
// fails, the dialog stays open with the input.
void TTedEdiDlg::accept()
{
    CachedDataset &ted = DBDef->IBQTed;
    ted.setValue("Ted_Bezeichnung", DBEdit1->text());
    ted.setValue("Ted_Einheit", DBEdit2->text());
    if (ted.state() != CachedDataset::State::Browse && !ted.post())
        return;
    QDialog::accept();
}

// Cancels the dataset first, so a record begun by NeueTechnischeDaten does not stay pending.
// Escape and the window's close button come through here too.
void TTedEdiDlg::reject()
{
    DBDef->IBQTed.cancel();
    QDialog::reject();
}
