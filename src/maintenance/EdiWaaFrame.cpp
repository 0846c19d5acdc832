/*
 * Runs an instruction list in a grid: m_rows holds the data behind Sg, and a menu command that
 * alters rows first checks ReadOnly, then changes m_rows and sets WaaModi through changed(). Init
 * fixes the kind and the flags the other methods rely on, so it has to come before LadeDaten,
 * which fills the rows through InstructionStore and clears WaaModi. Speichern writes on its own,
 * while schreiben and gespeichert split the same write around a host's transaction. Clicks, keys
 * and menu entries of the grid are routed to the same public commands.
 */
#include "EdiWaaFrame.h"

#include "CachedDataset.h"
#include "DBVexaProf.h"
#include "DocumentLinks.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ReadOnlyMode.h"
#include "SaveDialog.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WaaSavDialog.h"
#include "WinColor.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr int MaxTextLength = 250;

} // namespace

// m_rows is built from the model of Sg, and members are initialised in the order of their
// declaration, so Sg must stay declared ahead of m_rows.
TEdiWaaFrm::TEdiWaaFrm(QWidget *parent) : QWidget(parent), Sg(new ListGrid(this)), m_rows(Sg->rows())
{
    setObjectName(QStringLiteral("EdiWaaFrm1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Sg->setObjectName(QStringLiteral("Sg"));
    Sg->setSelectionBehavior(QAbstractItemView::SelectItems);
    Sg->setSelectionMode(QAbstractItemView::SingleSelection);
    // Return goes down the instructions, not along the row (eventFilter).
    Sg->setReturnMovesOn(false);
    Sg->installEventFilter(this);
    // Keys arrive at the grid itself, but resize and tooltip events arrive at its viewport, so the
    // filter has to sit on both.
    Sg->viewport()->installEventFilter(this);
    layout->addWidget(Sg);
    connect(&Sg->rows(), &ListGridModel::cellEdited, this, [this] { changed(); });
    // CBox is looked at when the signal comes, not here, because Init sets it after the
    // constructor has run.
    connect(&Sg->rows(), &ListGridModel::checkToggled, this, [this] {
        if (CBox)
            changed();
    });
    // The info column acts as a button for choosing a file, provided the rows carry buttons; with
    // done boxes DateiVerweis refuses as well.
    connect(Sg, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == InstructionGrid::ColInfo && m_rows.hasButtons())
            DateiVerweis(index.row());
    });
    connect(Sg, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() == InstructionGrid::ColLink)
            Oeffnen(index.row());
    });

    PMWaa = new QMenu(this);
    // The object name doubles as the key in m_actions, by which Init sets texts and MenueAnpassen
    // sets visibility. Actions start without a text: the two whose wording depends on the kind get
    // theirs in Init, the others below.
    const auto add = [this](const char *name, const std::function<void()> &handler) {
        QAction *action = PMWaa->addAction(QString(), this, handler);
        action->setObjectName(QString::fromLatin1(name));
        m_actions.insert(action->objectName(), action);
    };
    add("PmNeueAnweisung", [this] { NeueAnweisung(); });
    add("PmAnweisungLoeschen", [this] { AnweisungLoeschen(); });
    add("PmDateiLoeschen", [this] { DateiLoeschen(); });
    add("MnuWaaUp", [this] { Verschieben(true); });
    add("MnuWaaDown", [this] { Verschieben(false); });
    add("MnuBlockSave", [this] { BlockSpeichern(); });
    add("MnuBlockLoad", [this] { BlockLaden(); });
    add("MnuEinfuegen", [this] { Einfuegen(); });
    // These are the commands that alter the rows. Saving or loading a block is not among them, as
    // both leave the list as it is.
    for (const char *writing :
         {"PmNeueAnweisung", "PmAnweisungLoeschen", "PmDateiLoeschen", "MnuWaaUp", "MnuWaaDown", "MnuEinfuegen"})
        ReadOnlyMode::writes(m_actions[QString::fromLatin1(writing)]);
    m_actions["PmDateiLoeschen"]->setText(QStringLiteral("Linkdatei entfernen"));
    m_actions["MnuWaaUp"]->setText(QStringLiteral("Anweisung verschieben [F1]"));
    m_actions["MnuWaaDown"]->setText(QStringLiteral("Anweisung verschieben [F2]"));
    m_actions["MnuBlockSave"]->setText(QStringLiteral("Anweisungen (nur Text) als Block speichern"));
    m_actions["MnuBlockLoad"]->setText(QStringLiteral("Anweisungsblock in Ablage laden"));
    m_actions["MnuEinfuegen"]->setText(QStringLiteral("Anweisungen aus Ablage einfügen"));
    connect(PMWaa, &QMenu::aboutToShow, this, &TEdiWaaFrm::MenueAnpassen);
    Sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PMWaa->popup(Sg->viewport()->mapToGlobal(pos)); });
}

void TEdiWaaFrm::Init(const QString &Tabelle, bool RO, bool Check)
{
    Typ = Tabelle;
    ReadOnly = RO;
    // Without a kind the list stays usable as a grid, but LadeDaten reads nothing from the
    // database and mustWrite is false.
    m_kind = InstructionKind::of(Tabelle);
    // Only a work order's instructions have done marks to show.
    CBox = Check && m_kind && m_kind->doneOnInsert;
    const bool feedback = m_kind && m_kind->typ == QLatin1String("WFD");
    // The fourth column has two uses: done boxes when CBox is set, otherwise the file button or
    // text. CBox must therefore be settled before the columns are built. The widths given here are
    // provisional, since applyWidths sets the final ones below.
    Sg->setColumns({
        {.caption = "L-Nr.", .width = 30, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
        {.caption = feedback ? "Bezeichnung der Feedbackdokumente" : " Bearbeitungsschritte",
         .sort = SortStyle::None,
         .editable = !RO,
         .maxLength = MaxTextLength},
        {.caption = "Link", .width = 35, .kind = CellKind::Image, .sort = SortStyle::None,
         .alignment = Qt::AlignHCenter | Qt::AlignTop},
        {.caption = CBox ? "Erl." : "Info Datei", .width = 100, .kind = CBox ? CellKind::Check : CellKind::Text,
         .sort = SortStyle::None, .alignment = Qt::AlignHCenter | Qt::AlignTop},
        {.sort = SortStyle::None, .hidden = true},
        {.sort = SortStyle::None, .hidden = true},
    });
    m_rows.setOptions(RO, CBox);
    m_actions["PmNeueAnweisung"]->setText(feedback ? QStringLiteral("Neue Linkdatei einfügen")
                                                   : QStringLiteral("Neue Anweisung Einfügen"));
    m_actions["PmAnweisungLoeschen"]->setText(feedback ? QStringLiteral("Eintrag löschen")
                                                       : QStringLiteral("Anweisung Löschen"));
    TFmBldDlg::InitFormFont(this);
    InitGrid(Sg);
    Sg->setHeaderRowHeight(0, 26);
    Sg->setDefaultRowHeight(26);
    Sg->setBanding(true);
    Sg->setBandColor(fromWinColor(16117735));
    // Needs CBox and ReadOnly from above, and has to follow setColumns, which would otherwise
    // bring back the fixed width of the info column.
    applyWidths();
}

void TEdiWaaFrm::LadeDaten(int Id)
{
    m_ownerId = Id;
    // An id of 0 or less, as for an owner not yet stored, skips the database and hands over an
    // empty list.
    m_rows.setRows(m_kind && Id > 0 ? InstructionStore(DM1->db(), *m_kind).load(Id) : QList<InstructionRow>{});
    // The icon is not part of the loaded data but is worked out from each row's file name, so
    // every row needs this pass.
    for (int row = 0; row < m_rows.rowCount(); ++row)
        LinkAnzeigen(row);
    Sg->resizeRowsToContents();
    // Cleared last, so that nothing set while the grid was being filled counts as a change by the
    // user.
    WaaModi = false;
}

bool TEdiWaaFrm::Speichern(int Id)
{
    // Having nothing to write counts as success, so a host can call this without asking mustWrite
    // first.
    if (!mustWrite(Id)) {
        WaaModi = false;
        return true;
    }
    try {
        // gespeichert is reached after save has returned. If save throws, the ids and WaaModi are
        // untouched and a second attempt writes the same rows again.
        gespeichert(InstructionStore(DM1->db(), *m_kind).save(Id, rows()));
        return true;
    } catch (const DbError &e) {
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
        return false;
    }
}

// Leaves the ids and WaaModi alone, because the host's transaction may still be rolled back. The
// host keeps the returned ids and passes them to gespeichert after its commit.
QList<int> TEdiWaaFrm::schreiben(Tx &tx, int Id) const
{
    if (!mustWrite(Id))
        return {};
    return InstructionStore::save(tx, *m_kind, Id, rows());
}

// The ids are matched to the rows by position, so no row may be added, moved or removed between
// schreiben and this call.
void TEdiWaaFrm::gespeichert(const QList<int> &ids)
{
    m_rows.setIds(ids);
    WaaModi = false;
}

int TEdiWaaFrm::AnzahlUnerledigt() const
{
    return CBox ? m_rows.unfinished() : 0;
}

void TEdiWaaFrm::SetzeErledigt()
{
    if (!CBox)
        return;
    m_rows.tickAll();
    changed();
}

void TEdiWaaFrm::setCurrent(int row, int column)
{
    Sg->setCurrentIndex(Sg->rows().index(row, column));
}

// Falls back to the text column while no cell is current, so that Verschieben and the menu have a
// column to work with.
int TEdiWaaFrm::currentColumn() const
{
    return Sg->currentIndex().isValid() ? Sg->currentIndex().column() : InstructionGrid::ColText;
}

void TEdiWaaFrm::NeueAnweisung()
{
    if (ReadOnly)
        return;
    // The row actually used comes back from insertAbove; the link cell and the cursor must follow
    // that index, not the former current row.
    const int row = m_rows.insertAbove(Sg->currentRow());
    LinkAnzeigen(row);
    setCurrent(row, InstructionGrid::ColText);
    changed();
}

void TEdiWaaFrm::AnweisungLoeschen()
{
    const int row = Sg->currentRow();
    // A row with id 0 has not been stored yet, so there is nothing to delete in the database and
    // the command leaves it in place.
    if (ReadOnly || !m_kind || row < 0 || m_rows.id(row) == 0)
        return;
    try {
        // The database goes first: if it refuses, the row is still in the list and both stay in
        // step.
        InstructionStore(DM1->db(), *m_kind).remove(m_rows.id(row));
    } catch (const DbError &e) {
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
        return;
    }
    m_rows.remove(row);
    // The list is not left without a row, so the user has a line to type in after deleting the
    // last one.
    if (m_rows.rowCount() == 0)
        LinkAnzeigen(m_rows.append());
    // The cursor stays at the same position, or moves to the new last row: deleting row 4 of rows
    // 0 to 4 leaves four rows, and min(4, 3) gives 3.
    setCurrent(std::min(row, m_rows.rowCount() - 1), InstructionGrid::ColText);
    // The deletion is already stored, but the list still counts as changed, so the host's next
    // save writes the remaining rows.
    changed();
}

void TEdiWaaFrm::DateiLoeschen()
{
    const int row = Sg->currentRow();
    if (ReadOnly || row < 0)
        return;
    // An empty name means no link. LinkAnzeigen has to follow, or the old icon would stay in the
    // cell.
    m_rows.setFile(row, QString());
    LinkAnzeigen(row);
    changed();
}

void TEdiWaaFrm::Verschieben(bool nachOben)
{
    if (ReadOnly)
        return;
    // A negative target means the row could not move, for instance beyond an end of the list; the
    // cursor and WaaModi then stay as they are.
    const int target = m_rows.move(Sg->currentRow(), nachOben);
    if (target < 0)
        return;
    setCurrent(target, currentColumn());
    // Two texts of different length may have changed places, so the row heights are fitted again.
    Sg->resizeRowsToContents();
    changed();
}

void TEdiWaaFrm::BlockSpeichern()
{
    const QStringList texts = m_rows.texts();
    if (ReadOnly || texts.isEmpty())
        return;
    TWaaSavDlg dialog(this);
    dialog.Save = true;
    dialog.Texte = texts;
    dialog.exec();
}

void TEdiWaaFrm::BlockLaden()
{
    if (ReadOnly)
        return;
    TWaaSavDlg dialog(this);
    dialog.Save = false;
    // Cancelling keeps the texts already in the store. WaaModi is not set, because the list
    // changes only when Einfuegen pastes them.
    if (dialog.exec() == QDialog::Accepted)
        m_ablage = dialog.Texte;
}

void TEdiWaaFrm::Einfuegen()
{
    // Looks at the first text alone, the same test MenueAnpassen hands to the menu through
    // m_ablage.value(0).
    if (ReadOnly || m_ablage.isEmpty() || m_ablage.first().isEmpty())
        return;
    // With no current row the index is -1 and max turns it into 0. The returned index is that of
    // the first pasted row: with 2 and three texts, the loop refreshes rows 2, 3 and 4.
    const int first = m_rows.insertTexts(std::max(Sg->currentRow(), 0), m_ablage);
    for (int row = first; row < first + m_ablage.size(); ++row)
        LinkAnzeigen(row);
    Sg->resizeRowsToContents();
    changed();
}

void TEdiWaaFrm::DateiVerweis(int row)
{
    // With done boxes the info column holds no file button, so CBox blocks the command just as
    // ReadOnly does.
    if (ReadOnly || CBox || row < 0 || row >= m_rows.rowCount())
        return;
    const QString file = m_rows.file(row);
    OpenFileRequest request;
    // A row without a link opens the dialog in the folder of the placeholder, one with a link at
    // the file it points to.
    if (file.isEmpty()) {
        request.title = QStringLiteral("Neuer Dokumentlink");
        request.folder = DocumentLink::localPath(DocumentLink::Placeholder, DokPfad);
    } else {
        request.title = QStringLiteral("Dokumentlink ändern");
        request.fileName = DocumentLink::localPath(file, DokPfad);
    }
    const QString chosen = chooseOpenFile(this, request);
    // An empty result means the dialog was cancelled, and the existing link stays.
    if (chosen.isEmpty())
        return;
    // The row keeps the stored form, not the chosen path. Display and opening turn it back with
    // localPath, so all of them must use the same DokPfad.
    m_rows.setFile(row, DocumentLink::storedForm(chosen, DokPfad));
    LinkAnzeigen(row);
    changed();
}

void TEdiWaaFrm::Oeffnen(int row)
{
    if (row >= 0 && row < m_rows.rowCount() && !m_rows.file(row).isEmpty())
        TDM1::OpenFile(DocumentLink::localPath(m_rows.file(row), DokPfad));
}

// Must be called whenever a row is created or its file changes. The cell holds an index into the
// images of Sg, or nothing. A link whose file does not exist shows no icon, yet the row keeps it,
// and the tooltip and double click still work on it.
void TEdiWaaFrm::LinkAnzeigen(int row)
{
    const QString file = m_rows.file(row);
    if (file.isEmpty()) {
        Sg->setValue(row, InstructionGrid::ColLink, QVariant());
        return;
    }
    // The file look-up may take a while on a slow drive. Override cursors are stacked, so each one
    // set needs its restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path = DocumentLink::localPath(file, DokPfad);
    Sg->setValue(row, InstructionGrid::ColLink, QFileInfo::exists(path) ? QVariant(iconFor(path)) : QVariant());
    QApplication::restoreOverrideCursor();
}

// One icon per file type, as the desktop shows that type.
int TEdiWaaFrm::iconFor(const QString &path)
{
    const QFileInfo info(path);
    // Lower case makes "PLAN.PDF" and "plan.pdf" share one icon.
    const QString type = info.suffix().toLower();
    if (const auto known = m_iconOfType.constFind(type); known != m_iconOfType.constEnd())
        return *known;
    m_icons << QFileIconProvider().icon(info).pixmap(16, 16);
    // The grid needs the extended list before the new index is used in a cell. m_icons only grows,
    // so indices already shown stay valid: the second type makes the size 2 and gets index 1.
    Sg->setImages(m_icons);
    m_iconOfType.insert(type, int(m_icons.size()) - 1);
    return int(m_icons.size()) - 1;
}

void TEdiWaaFrm::MenueAnpassen()
{
    const int row = Sg->currentRow();
    // The decision lies in instructionMenu, which gets the state as plain values. row may be -1,
    // hence the checks before the row's file and id are read.
    const InstructionMenu menu = instructionMenu({ReadOnly, CBox, m_kind && m_kind->typ == QLatin1String("WFD"),
                                                  m_rows.rowCount(), row, currentColumn(),
                                                  row >= 0 && !m_rows.file(row).isEmpty(), m_ablage.value(0),
                                                  row >= 0 && m_rows.id(row) != 0});
    // A name that the constructor did not register would yield a null pointer here, so the names
    // must match exactly.
    const auto show = [this](const char *name, bool visible) { m_actions.value(QString::fromLatin1(name))->setVisible(visible); };
    show("PmNeueAnweisung", menu.neueAnweisung);
    show("PmAnweisungLoeschen", menu.anweisungLoeschen);
    show("PmDateiLoeschen", menu.dateiLoeschen);
    show("MnuWaaUp", menu.nachOben);
    show("MnuWaaDown", menu.nachUnten);
    show("MnuBlockSave", menu.blockSpeichern);
    show("MnuBlockLoad", menu.blockLaden);
    show("MnuEinfuegen", menu.einfuegen);
}

bool TEdiWaaFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The text takes the rest of the grid's width, whenever that changes.
    if (watched == Sg->viewport() && event->type() == QEvent::Resize)
        applyWidths();
    if (watched == Sg && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both keys are consumed even when nothing moves, so they do not reach the grid's own
        // handling.
        if (key == Qt::Key_F1 || key == Qt::Key_F2) {
            Verschieben(key == Qt::Key_F1);
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentColumn() == InstructionGrid::ColText) {
            int row = Sg->currentRow() + 1;
            // On the last row Return adds a new one: with three rows and row 2 current, row
            // becomes 3 and is appended. A read-only list just stays where it is.
            if (row >= m_rows.rowCount()) {
                if (ReadOnly)
                    return true;
                row = m_rows.append();
                LinkAnzeigen(row);
                changed();
            }
            setCurrent(row, InstructionGrid::ColText);
            return true;
        }
    }
    if (watched == Sg->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The position of the event refers to the viewport, which is what indexAt expects. Off the
        // rows the index is invalid, its column is -1, and the hint is hidden.
        const QModelIndex index = Sg->indexAt(help->pos());
        const QString file = index.isValid() ? m_rows.file(index.row()) : QString();
        // The hint's three lines, which the system parts by carriage returns.
        if (index.column() == InstructionGrid::ColLink && !file.isEmpty())
            QToolTip::showText(help->globalPos(),
                               "Öffnen der Datei\n<" + DocumentLink::expanded(file, DokPfad).toUpper() + ">\nmit Doppleklick",
                               Sg);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TEdiWaaFrm::applyWidths()
{
    // Done boxes win over read-only; a read-only list without boxes needs no file button, so the
    // column is hidden.
    const int info = CBox ? 35 : (ReadOnly ? 0 : 100);
    Sg->setColumnHidden(InstructionGrid::ColInfo, info == 0);
    Sg->setColumnWidth(InstructionGrid::ColNr, 30);
    Sg->setColumnWidth(InstructionGrid::ColLink, 35);
    Sg->setColumnWidth(InstructionGrid::ColInfo, info);
    // In a viewport 600 wide, an editable list without boxes leaves 600 - 30 - 35 - 100 = 435 for
    // the text. The lower bound of 40 keeps the column visible, and the width positive, in a very
    // narrow grid.
    Sg->setColumnWidth(InstructionGrid::ColText, std::max(40, Sg->viewport()->width() - 30 - 35 - info));
}
