/*
 * Edits an ordered list of document links in a grid whose hidden columns carry each row's stored
 * link and id beside the visible type and info text. LadeDaten fills the grid and remembers the
 * loaded ids; menu, button column, function keys and drag and drop then change cells and set
 * DokModi. Speichern, or schreiben followed by gespeichert after the host's commit, hands the rows
 * and the remembered ids to DocumentLinkStore. A changed link is followed by ZeileAktualisieren,
 * which derives icon and button text from it. m_viewOnly, worked out at each load, bars the edits.
 */
#include "EdiDokFrame.h"

#include "DateText.h"
#include "CachedDataset.h"
#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "LinkColumn.h"
#include "ListFit.h"
#include "ListGrid.h"
#include "MenLinkDialog.h"
#include "ReadOnlyMode.h"
#include "SaveDialog.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WorkArea.h"

#include <QApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor BandColor(231, 239, 245);
const QString WebLinkType = QStringLiteral("Web-Link");

// The document types, each dragged as its text onto a row's type.
class TypeList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    // Carries the entry as plain text instead of Qt's item format, because dropRow and dropType
    // read the type with text().
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        auto *data = new QMimeData;
        if (!items.isEmpty())
            data->setText(items.first()->text());
        return data;
    }
};

} // namespace

TEdiDokFrm::TEdiDokFrm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EdiDokFrm1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Sg = new ListGrid(this);
    Sg->setObjectName(QStringLiteral("Sg"));
    Sg->setColumns({
        {.caption = "Link", .width = 80, .kind = CellKind::Image, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
        {.caption = " Dokumenttyp", .sort = SortStyle::None, .editable = true, .maxLength = 50},
        {.caption = " Infotext", .sort = SortStyle::None, .editable = true, .maxLength = 50},
        {.caption = "Datei-Verweis", .width = 160, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
        {.sort = SortStyle::None, .hidden = true},
        {.sort = SortStyle::None, .hidden = true},
        {.sort = SortStyle::None, .hidden = true},
    });
    Sg->setSelectionBehavior(QAbstractItemView::SelectItems);
    Sg->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rule reads m_viewOnly at each call, so a later load changes it without setting it again.
    // The link itself is changed only through the dialogs.
    Sg->rows().setEditableCells([this](int, int column) { return !m_viewOnly && (column == ColTyp || column == ColInfo); });
    // Two filters are needed: key presses arrive at the list itself, resizes and drags at its
    // viewport.
    Sg->installEventFilter(this);
    // The frame's own width rule sets the columns at every change of the list's width.
    keepOwnColumnWidths(Sg);
    Sg->viewport()->installEventFilter(this);
    Sg->viewport()->setAcceptDrops(true);
    new LinkColumn(Sg, ColIcon, [this](int row) { return linkOf(row); }, [this](int row) { return !linkOf(row).isEmpty(); });
    layout->addWidget(Sg);
    // Filling the grid must not count as an edit, hence the check of m_loading, which setRows
    // holds during a load.
    connect(&Sg->rows(), &ListGridModel::cellEdited, this, [this] {
        if (!m_loading)
            DokModi = true;
    });
    connect(Sg, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() == ColIcon)
            Oeffnen(index.row());
    });
    connect(Sg, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == ColButton && !m_viewOnly)
            DateiVerweis(index.row());
    });

    PmGrid = new QMenu(this);
    // The object name is also the key in m_actions. The loop below and MenueAnpassen look actions
    // up by it and use the pointer directly, so a renamed entry has to be renamed there too.
    const auto add = [this](const char *name, const QString &text, const std::function<void()> &handler) {
        QAction *action = PmGrid->addAction(text, this, handler);
        action->setObjectName(QString::fromLatin1(name));
        m_actions.insert(action->objectName(), action);
        PmGrid->addSeparator();
    };
    add("MnuNeuesDokument", QStringLiteral("Neues Dokument"), [this] { NeuesDokument(); });
    add("MnuNeuerWeblink", QStringLiteral("Neuer Weblink"), [this] { NeuerWeblink(); });
    add("MnuLinkAendern", QStringLiteral("Bestehender Link ändern"), [this] { LinkAendern(); });
    add("MnuLadeDokliste", QStringLiteral("Liste Dokumenttypen anzeigen (Refresh)"), [this] { MnuLadeDoklisteClick(); });
    add("MnuAenderungsdatum", QStringLiteral("Änderungsdatum eintragen"), [this] { AenderungsdatumEintragen(); });
    add("MnuLinkEntfernen", QStringLiteral("Link zum Dokument enfernen"), [this] { LinkEntfernen(); });
    add("MnuDokumentEntfernen", QStringLiteral("Dokument entfernen"), [this] { DokumentEntfernen(); });
    add("MnuNachOben", QStringLiteral("Dokument verschieben [F1]"), [this] { Verschieben(true); });
    add("MnuNachUnten", QStringLiteral("Dokument verschieben [F2]"), [this] { Verschieben(false); });
    // The command that shows the type list is left out, as it changes no document.
    for (const char *writing : {"MnuNeuesDokument", "MnuNeuerWeblink", "MnuLinkAendern", "MnuAenderungsdatum",
                                "MnuLinkEntfernen", "MnuDokumentEntfernen", "MnuNachOben", "MnuNachUnten"})
        ReadOnlyMode::writes(m_actions[QString::fromLatin1(writing)]);
    // Runs before each opening, so the items match the row that is current at that moment.
    connect(PmGrid, &QMenu::aboutToShow, this, &TEdiDokFrm::MenueAnpassen);
    Sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PmGrid->popup(Sg->viewport()->mapToGlobal(pos)); });

    // The panel belongs to no layout: it floats over the list, is placed by MnuLadeDoklisteClick
    // and is dragged by its title through movePanel.
    TextPanel = new QFrame(this);
    TextPanel->setObjectName(QStringLiteral("TextPanel"));
    TextPanel->setFrameShape(QFrame::StyledPanel);
    TextPanel->setAutoFillBackground(true);
    auto *panelLayout = new QVBoxLayout(TextPanel);
    auto *title = new QHBoxLayout;
    m_panelTitle = new QLabel(QStringLiteral("  Liste der Dokumenttypen"), TextPanel);
    m_panelTitle->setCursor(Qt::SizeAllCursor);
    m_panelTitle->installEventFilter(this);
    title->addWidget(m_panelTitle, 1);
    auto *close = new QToolButton(TextPanel);
    close->setText(QStringLiteral("×"));
    connect(close, &QToolButton::clicked, TextPanel, &QWidget::hide);
    title->addWidget(close);
    panelLayout->addLayout(title);
    LB0 = new TypeList(TextPanel);
    LB0->setObjectName(QStringLiteral("LB0"));
    LB0->setDragDropMode(QAbstractItemView::DragOnly);
    panelLayout->addWidget(LB0);
    panelLayout->addWidget(new QSizeGrip(TextPanel), 0, Qt::AlignRight | Qt::AlignBottom);
    connect(LB0, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { TypUebernehmen(item->text()); });
    TextPanel->resize(240, 260);
    TextPanel->hide();
}

// The read-only setting is only stored here. It takes effect with the next LadeDaten, which
// derives m_viewOnly from it, so this has to run first.
void TEdiDokFrm::Init(bool ro)
{
    m_firstBrowse = true;
    m_readOnly = ro;
    TFmBldDlg::InitFormFont(this);
    InitGrid(Sg);
    Sg->setBanding(true);
    Sg->setBandColor(BandColor);
    LB0->setStyleSheet(QStringLiteral("background-color: rgb(231, 239, 245);"));
}

void TEdiDokFrm::LadeDaten(int agrId, int artId)
{
    // Item 5 with article 0 can be edited, while item 5 with article 7 is view-only even if the
    // frame is not read-only.
    m_viewOnly = (agrId != 0 && artId != 0) || m_readOnly;
    setRows(DocumentLinkStore(DM1->db()).load({agrId, artId}));
    // currentColumn also answers ColIcon when no cell is current; the row then falls back to 0.
    // The user so starts in a cell that takes text.
    if (Sg->rowCount() > 0 && currentColumn() == ColIcon)
        setCurrent(Sg->currentRow() < 0 ? 0 : Sg->currentRow(), ColTyp);
    applyHeaders();
    if (m_viewOnly)
        TextPanel->hide();
    // Reset after the grid is filled, so that a freshly loaded list has nothing to write.
    DokModi = false;
    applyWidths();
}

void TEdiDokFrm::setRows(const QList<DocumentRow> &rows)
{
    // Keeps cellEdited from marking the list as changed while the rows are set.
    m_loading = true;
    m_geladen.clear();
    QList<GridRow> gridRows;
    for (const DocumentRow &r : rows) {
        // The values stand in the order of the Column enum. Icon and button text stay empty here
        // and are filled per row below, since they depend on the link and on the file's presence.
        gridRows << GridRow{QVariant(), r.bezeichnung, r.referenz, QString(), r.link, QString::number(r.id), QString()};
        m_geladen << r.id;
    }
    Sg->setRows(gridRows);
    for (int row = 0; row < Sg->rowCount(); ++row)
        ZeileAktualisieren(row);
    m_loading = false;
}

// The grid's order is the order handed to the store. A row not saved yet has an empty id cell,
// which toInt turns into 0.
QList<DocumentRow> TEdiDokFrm::rows() const
{
    QList<DocumentRow> list;
    for (int row = 0; row < Sg->rowCount(); ++row)
        list << DocumentRow{Sg->text(row, ColTyp), Sg->text(row, ColInfo), Sg->text(row, ColLink),
                            Sg->text(row, ColId).toInt()};
    return list;
}

bool TEdiDokFrm::Speichern(int agrId, int artId)
{
    // Nothing to write counts as success, so a host can go on closing or saving.
    if (!mustWrite()) {
        DokModi = false;
        return true;
    }
    try {
        // When save throws, gespeichert is not reached: m_geladen and DokModi keep their values
        // and the user can try again.
        gespeichert(DocumentLinkStore(DM1->db()).save({agrId, artId}, rows(), m_geladen));
        return true;
    } catch (const DbError &e) {
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
        return false;
    }
}

// Leaves ids and DokModi untouched, because the host's transaction may still roll back. They
// change only in gespeichert.
QList<int> TEdiDokFrm::schreiben(Tx &tx, int agrId, int artId) const
{
    if (!mustWrite())
        return {};
    return DocumentLinkStore::save(tx, {agrId, artId}, rows(), m_geladen);
}

void TEdiDokFrm::gespeichert(const QList<int> &ids)
{
    // Replaces the loaded ids as a whole, so a row removed later is measured against what was last
    // written.
    m_geladen = ids;
    // The ids are matched to rows by position, which holds only while both counts agree. Rows
    // added since the load get their id here.
    if (ids.size() == Sg->rowCount())
        for (int row = 0; row < ids.size(); ++row)
            Sg->setValue(row, ColId, QString::number(ids[row]));
    DokModi = false;
}

// An invalid row, such as -1 for no current row, gives an empty link. Callers rely on this and
// check the link alone.
QString TEdiDokFrm::linkOf(int row) const
{
    return row >= 0 && row < Sg->rowCount() ? Sg->text(row, ColLink) : QString();
}

// Loads a file's icon once and returns its position in the grid's image list. setImages replaces
// the whole list, so the images already there are read back first. With two files cached at 0 and
// 1, a third is appended and gets 2. This holds only while no other code sets images on this grid,
// as the cache size serves as the image count.
int TEdiDokFrm::iconIndex(const QString &iconFile)
{
    if (const auto found = m_iconIndex.constFind(iconFile); found != m_iconIndex.constEnd())
        return *found;
    QList<QPixmap> images;
    for (int i = 0; i < m_iconIndex.size(); ++i)
        images << Sg->rows().image(i);
    images << smallFileIcon(iconFile);
    Sg->setImages(images);
    const int index = int(images.size()) - 1;
    m_iconIndex.insert(iconFile, index);
    return index;
}

// Has to run after each change of a row's link. An empty link gives "Neu" and no icon, any other
// "Ändern".
void TEdiDokFrm::ZeileAktualisieren(int row)
{
    const QString link = linkOf(row);
    if (link.isEmpty()) {
        Sg->setValue(row, ColButton, QStringLiteral("Neu"));
        Sg->setValue(row, ColIcon, QVariant());
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Sg->setValue(row, ColButton, QStringLiteral("Ändern"));
    // A web link borrows the icon of a local HTML file and counts as known without a check. A file
    // link whose file does not exist keeps its row but shows no icon.
    const QString file = DocumentLink::isWebLink(link) ? PfadProg + "/Standard.htm" : DocumentLink::localPath(link, DokPfad);
    const bool known = DocumentLink::isWebLink(link) || QFileInfo::exists(file);
    Sg->setValue(row, ColIcon, known ? QVariant(iconIndex(file)) : QVariant());
    QApplication::restoreOverrideCursor();
}

void TEdiDokFrm::setCurrent(int row, int column)
{
    Sg->setCurrentIndex(Sg->rows().index(row, column));
}

// Without a current cell the answer is ColIcon, which callers treat as "not in a text column" and
// replace with ColTyp.
int TEdiDokFrm::currentColumn() const
{
    return Sg->currentIndex().isValid() ? Sg->currentIndex().column() : ColIcon;
}

// Appends a row and moves it up if needed. With five rows and row 1 current, the new row arrives
// at 5 and moves to 2; with row 4 or none current it stays at 5. The returned index is the final
// one.
int TEdiDokFrm::insertRowBelowCurrent()
{
    const GridRow empty{QVariant(), QString(), QString(), QString(), QString(), QString(), QString()};
    const int current = Sg->currentRow();
    const int last = Sg->addRow(empty);
    if (current < 0 || current + 1 >= last)
        return last;
    Sg->rows().moveRow(last, current + 1);
    return current + 1;
}

void TEdiDokFrm::NeuesDokument()
{
    if (m_viewOnly)
        return;
    // Read before the insertion, so that the user stays in the column he was working in.
    const int column = currentColumn();
    const int row = insertRowBelowCurrent();
    ZeileAktualisieren(row);
    setCurrent(row, column == ColIcon ? ColTyp : column);
    // The user goes on in the new row, wherever he chose the command.
    Sg->setFocus();
    DokModi = true;
}

// An empty result means the user cancelled, which differs from an address that is an empty text.
std::optional<QString> TEdiDokFrm::askAddress(const QString &current)
{
    if (m_askAddress)
        return m_askAddress(current);
    TMenLinkDlg dialog(this);
    dialog.Adresse = current;
    dialog.adjustSize();
    centreInWorkArea(&dialog, 3);
    if (dialog.exec() != TMenLinkDlg::Uebernommen)
        return std::nullopt;
    return dialog.Adresse;
}

// Overwrites type and info text as well as the link, so anything the user typed there is lost.
void TEdiDokFrm::setWebLink(int row, const QString &address)
{
    Sg->setValue(row, ColLink, address);
    Sg->setValue(row, ColTyp, WebLinkType);
    Sg->setValue(row, ColInfo, DocumentLink::infoTextForAddress(address));
    ZeileAktualisieren(row);
    DokModi = true;
}

void TEdiDokFrm::NeuerWeblink()
{
    if (m_viewOnly)
        return;
    // Asked before the row is inserted, so cancelling leaves no empty row behind.
    const std::optional<QString> address = askAddress(QString());
    if (!address)
        return;
    const int column = currentColumn();
    const int row = insertRowBelowCurrent();
    setWebLink(row, *address);
    setCurrent(row, column == ColIcon ? ColTyp : column);
}

void TEdiDokFrm::LinkAendern()
{
    const int row = Sg->currentRow();
    // Also covers a missing current row, for which linkOf gives an empty link.
    if (m_viewOnly || linkOf(row).isEmpty())
        return;
    DateiVerweis(row);
}

void TEdiDokFrm::DateiVerweis(int row)
{
    if (m_viewOnly || row < 0 || row >= Sg->rowCount())
        return;
    const QString link = linkOf(row);
    // A row without a link is offered a file, not an address; only an existing web link leads to
    // the address dialog.
    if (link.isEmpty() || !DocumentLink::isWebLink(link)) {
        chooseFile(row);
        return;
    }
    const std::optional<QString> address = askAddress(link);
    // An unchanged address must not reach setWebLink, which would replace the user's own type and
    // info text and mark the list as changed.
    if (address && *address != link)
        setWebLink(row, *address);
}

void TEdiDokFrm::chooseFile(int row)
{
    const QString link = linkOf(row);
    OpenFileRequest request;
    request.folder = m_startFolder;
    if (link.isEmpty()) {
        request.title = QStringLiteral("Neuer Dokumentlink");
        // The first new link starts in the document folder, later ones in the folder last chosen
        // from. The flag is used up even when the user cancels.
        if (!DokPfad.isEmpty() && m_firstBrowse) {
            request.folder = DocumentLink::localPath(DocumentLink::Placeholder, DokPfad);
            m_firstBrowse = false;
        }
    } else {
        request.title = QStringLiteral("Dokumentlink ändern");
        // Expanded as the list shows it, whichever separator follows the placeholder.
        request.fileName = DocumentLink::localPath(link, DokPfad);
    }
    const QString chosen = chooseOpenFile(this, request);
    if (chosen.isEmpty())
        return;
    // Takes whichever separator comes last: "D:\Docs\a.pdf" gives "D:\Docs".
    m_startFolder = chosen.left(std::max(chosen.lastIndexOf(u'\\'), chosen.lastIndexOf(u'/')));
    // Kept in the stored form, which localPath expands again with DokPfad whenever the file is
    // needed.
    Sg->setValue(row, ColLink, DocumentLink::storedForm(chosen, DokPfad));
    ZeileAktualisieren(row);
    DokModi = true;
}

void TEdiDokFrm::Oeffnen(int row)
{
    if (row < 0 || row >= Sg->rowCount())
        return;
    const QString link = linkOf(row);
    // A row without a link has nothing to open, so the double click offers to choose a file,
    // unless the list is view-only.
    if (link.isEmpty()) {
        if (!m_viewOnly)
            chooseFile(row);
        return;
    }
    TDM1::OpenFile(DocumentLink::localPath(link, DokPfad));
}

void TEdiDokFrm::AenderungsdatumEintragen()
{
    const int row = Sg->currentRow();
    const QString link = linkOf(row);
    // A web link has no file whose write time could be read.
    if (m_viewOnly || link.isEmpty() || DocumentLink::isWebLink(link))
        return;
    const std::optional<QDateTime> written = DocumentLink::lastWriteTime(DocumentLink::localPath(link, DokPfad));
    if (!written)
        return;
    Sg->setValue(row, ColInfo, "L. Änderung " + DateText::of(written->date()) + " "
                                   + written->time().toString(QStringLiteral("hh:mm:ss")));
    // Stepping over the type column makes this a real change of the current cell, even if the info
    // cell was current before.
    setCurrent(row, ColTyp);
    setCurrent(row, ColInfo);
    DokModi = true;
}

void TEdiDokFrm::LinkEntfernen()
{
    const int row = Sg->currentRow();
    if (m_viewOnly || row < 0)
        return;
    // Only the link goes; type, info text and id stay, and the row can be given a new file.
    Sg->setValue(row, ColLink, QString());
    ZeileAktualisieren(row);
    DokModi = true;
}

void TEdiDokFrm::DokumentEntfernen()
{
    const int row = Sg->currentRow();
    if (m_viewOnly || row < 0)
        return;
    // A row with id 0 was never stored, so its removal alone needs no write. A stored row's id
    // stays in m_geladen but is missing from rows(), which is how a save recognises the deletion.
    if (Sg->text(row, ColId).toInt() != 0)
        DokModi = true;
    Sg->removeRow(row);
}

void TEdiDokFrm::Verschieben(bool nachOben)
{
    const int row = Sg->currentRow();
    if (m_viewOnly || row < 0)
        return;
    // Row 2 moves up to 1; row 0 would go to -1 and stays where it is.
    const int target = nachOben ? row - 1 : row + 1;
    if (target < 0 || target >= Sg->rowCount())
        return;
    setCurrent(row, ColIcon);
    setCurrent(row, ColTyp);
    Sg->rows().moveRow(row, target);
    // The current cell follows the moved row, so pressing the key again moves the same document
    // further.
    setCurrent(target, ColTyp);
    DokModi = true;
}

void TEdiDokFrm::MnuLadeDoklisteClick()
{
    // Read anew at each call. Until the list has entries, dropRow refuses every drop. A panel that
    // is already open is refreshed where the user put it.
    LB0->clear();
    LB0->addItems(DocumentLinkStore(DM1->db()).documentTypes());
    // Beside the type column its entries are dragged to, at the list's right edge.
    if (TextPanel->isHidden())
        TextPanel->move(std::max(0, width() - TextPanel->width() - 8), Sg->horizontalHeader()->height() + 8);
    TextPanel->show();
    TextPanel->raise();
}

void TEdiDokFrm::TypUebernehmen(const QString &typ)
{
    // Closes the panel even if no row can take the type. Unlike a drop, this replaces a type
    // already given.
    TextPanel->hide();
    const int row = Sg->currentRow();
    if (m_viewOnly || row < 0)
        return;
    Sg->setValue(row, ColTyp, typ);
    DokModi = true;
}

void TEdiDokFrm::MenueAnpassen()
{
    // documentMenu decides from this snapshot alone; here its answer is only carried over to the
    // actions.
    const DocumentMenu menu = documentMenu(
        {m_viewOnly, Sg->rowCount(), Sg->currentRow(), currentColumn(), linkOf(Sg->currentRow())});
    const auto apply = [this](const char *name, MenuItemState state) {
        QAction *action = m_actions.value(QString::fromLatin1(name));
        action->setVisible(state.shown);
        action->setEnabled(state.enabled);
    };
    apply("MnuNeuesDokument", menu.neuesDokument);
    apply("MnuNeuerWeblink", menu.neuerWeblink);
    apply("MnuLinkAendern", menu.linkAendern);
    apply("MnuLadeDokliste", menu.typListe);
    apply("MnuAenderungsdatum", menu.aenderungsdatum);
    apply("MnuLinkEntfernen", menu.linkEntfernen);
    apply("MnuDokumentEntfernen", menu.dokumentEntfernen);
    apply("MnuNachOben", menu.nachOben);
    apply("MnuNachUnten", menu.nachUnten);
}

int TEdiDokFrm::dropRow(const QPoint &pos, const QMimeData *data) const
{
    const QModelIndex index = Sg->indexAt(pos);
    if (m_viewOnly || LB0->count() == 0 || !data || data->text().isEmpty() || !index.isValid()
        || index.column() != ColTyp || !Sg->text(index.row(), ColTyp).isEmpty())
        return -1;
    return index.row();
}

// Returns true in each case, so the viewport's own drag handling never sees these events. An
// entering drag has to be accepted, or Qt sends neither its moves nor its drop.
bool TEdiDokFrm::dropType(QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    // A type enters the list anywhere; where it may land its moves and its drop tell.
    if (event->type() == QEvent::DragEnter) {
        if (m_viewOnly || LB0->count() == 0 || !drop->mimeData()->hasText())
            drop->ignore();
        else
            drop->acceptProposedAction();
        return true;
    }
    const int row = dropRow(drop->position().toPoint(), drop->mimeData());
    if (row < 0) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    // A move only signals whether the cell would take the type; the drop alone writes it.
    if (event->type() == QEvent::Drop) {
        Sg->setValue(row, ColTyp, drop->mimeData()->text());
        DokModi = true;
    }
    return true;
}

// The type list's title moves it within the frame.
bool TEdiDokFrm::movePanel(QEvent *event)
{
    // The cast holds because eventFilter passes only button presses and mouse moves.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // The grip is the mouse position less the panel's. Mouse (500, 300) and panel (200, 100)
        // give (300, 200); a move to (520, 310) then puts the panel at (220, 110).
        m_panelGrip = mouse->globalPosition().toPoint() - TextPanel->pos();
        return true;
    }
    if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        // The inner max keeps the upper bound from falling below 0 when the frame is smaller than
        // the panel, as std::clamp needs ordered bounds.
        const QPoint to = mouse->globalPosition().toPoint() - m_panelGrip;
        TextPanel->move(std::clamp(to.x(), 0, std::max(0, width() - TextPanel->width())),
                        std::clamp(to.y(), 0, std::max(0, height() - TextPanel->height())));
        return true;
    }
    return false;
}

// Resizes are acted on and still passed on, so the list handles them as well. Type drags, title
// drags and F1 or F2 are consumed here.
bool TEdiDokFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg->viewport()) {
        if (event->type() == QEvent::Resize)
            applyWidths();
        else if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)
            return dropType(event);
    }
    if (watched == m_panelTitle && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove))
        return movePanel(event);
    if (watched == Sg && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F1 || key == Qt::Key_F2) {
            Verschieben(key == Qt::Key_F1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Follows m_viewOnly, so LadeDaten calls it after setting that.
void TEdiDokFrm::applyHeaders()
{
    const QString ro = m_viewOnly ? QStringLiteral(" (RO)") : QString();
    Sg->setHeaderText(0, ColTyp, " Dokumenttyp" + ro);
    Sg->setHeaderText(0, ColInfo, " Infotext" + ro);
    Sg->setSelectionMode(m_viewOnly ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
}

void TEdiDokFrm::applyWidths()
{
    const int button = m_viewOnly ? 0 : 160;
    Sg->setColumnHidden(ColButton, m_viewOnly);
    Sg->setColumnWidth(ColIcon, 80);
    Sg->setColumnWidth(ColButton, button);
    // Splits what the fixed columns leave. A viewport of 1000 gives type and info 380 each, or 460
    // each in view-only mode, where the button column is gone. Very narrow lists give 0, not a
    // negative width.
    const int rest = std::max(0, (Sg->viewport()->width() - 80 - button) / 2);
    Sg->setColumnWidth(ColTyp, rest);
    Sg->setColumnWidth(ColInfo, rest);
}
