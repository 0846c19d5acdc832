/*
 * Shows the linked files of the site in a grid, opens them and points them to other files.
 * ListeLaden reads the rows from the overview and builds the grid, whose hidden columns hold the
 * path, key, found flag, stored link and source table. Later steps work from those cells: opening
 * a file, showing the hint and changing a link. After a change only the affected grid rows are
 * rewritten; the whole list is read again when the window is activated once more or the path
 * display is switched.
 */
#include "DokUbDialog.h"

#include "CachedDataset.h"
#include "DBVexaProf.h"
#include "DocumentLinks.h"
#include "DokChkDialog.h"
#include "InitGrid.h"
#include "LinkColumn.h"
#include "ListGrid.h"
#include "Messages.h"
#include "SaveDialog.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WorkArea.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace {

const QColor Red(0xFF, 0, 0);

CellStyle redText()
{
    CellStyle style;
    style.foreground = Red;
    return style;
}

// Reverses sourceTable for the name kept in the grid; a name that matches neither of the two
// tables counts as AdoDaten.
LinkSource sourceOf(const QString &table)
{
    if (table == sourceTable(LinkSource::Waa))
        return LinkSource::Waa;
    if (table == sourceTable(LinkSource::Saa))
        return LinkSource::Saa;
    return LinkSource::Ado;
}

} // namespace

TDokUbDlg::TDokUbDlg(QWidget *parent) : ModuleWindow(parent), m_db(DM1->db()), m_overview(m_db), m_rw(MenTab[28].MenRw)
{
    setWindowTitle(QStringLiteral("Dokumentationsübersicht"));
    Sg = new ListGrid(this);
    Sg->setObjectName(QStringLiteral("Sg"));
    const auto hidden = [] { return GridColumn{.caption = {}, .width = 0, .hidden = true, .resizable = false}; };
    // Ten visible columns and five hidden ones, in the order of the 15 cells built in ListeLaden.
    // A column added here needs its cell there at the same place. The task name starts at width 0
    // because its menu item starts unchecked.
    Sg->setColumns({{.caption = "Link", .width = 50, .kind = CellKind::Image, .alignment = Qt::AlignCenter, .resizable = false},
                    {.caption = "Dokumentname", .width = 200},
                    {.caption = "Bearbeiten", .width = 90, .alignment = Qt::AlignCenter, .resizable = false},
                    {.caption = "Dok-Bezeichnung", .width = 150},
                    {.caption = "Dok-Referenz", .width = 150},
                    {.caption = "Zugeordnet an..", .width = 110},
                    {.caption = "Aggregate- / Artikeltyp", .width = 150},
                    {.caption = "Aggregat / Artikel", .width = 180},
                    {.caption = "Wartungsbezeichnung", .width = 0},
                    {.caption = "MSR-Adresse / Spezifikation", .width = 180},
                    hidden(), hidden(), hidden(), hidden(), hidden()});
    InitGrid(Sg);
    Sg->setBanding(true);
    Sg->setBandColor(QColor(231, 239, 245));
    Sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    setCentralWidget(Sg);
    // The icon of a found file is a link: a pointing hand over it, and its path as the hint.
    new LinkColumn(Sg, ColLink, [this](int row) { return hintAt(row, ColLink); },
                   [this](int row) { return Sg->text(row, ColFound) == "1"; });
    // A single click acts only in the edit column, and a double click only on the icon.
    connect(Sg, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == ColAendern)
            Aendern(i.row());
    });
    connect(Sg, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() == ColLink)
            openRow(i.row());
    });
    // The menus have to exist before the first load, which reads the checked state of their
    // actions.
    createMenus();
    ListeLaden();
}

void TDokUbDlg::createMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
    extrasMenu()->addSeparator();
    MnuPfad = extrasMenu()->addAction(QStringLiteral("Dateipfad einblenden "));
    MnuBez = extrasMenu()->addAction(QStringLiteral("Dok-Bezeichnung einbelden"));
    MnuRef = extrasMenu()->addAction(QStringLiteral("Dok-Refernz einblenden"));
    MnuTyp = extrasMenu()->addAction(QStringLiteral("Aggregatetyp einblenden"));
    MnuWartung = extrasMenu()->addAction(QStringLiteral("Wartungsbezeichnung"));
    for (QAction *a : {MnuPfad, MnuBez, MnuRef, MnuTyp, MnuWartung})
        a->setCheckable(true);
    // Setting the state in code does not emit triggered, so these calls start neither a load nor a
    // resize.
    for (QAction *a : {MnuBez, MnuRef, MnuTyp})
        a->setChecked(true);
    // The displayed name is built during loading, so switching between file name and full path
    // loads the list again.
    connect(MnuPfad, &QAction::triggered, this, &TDokUbDlg::ListeLaden);
    connect(MnuBez, &QAction::triggered, this, [this] { toggleColumn(MnuBez, ColBez); });
    connect(MnuRef, &QAction::triggered, this, [this] { toggleColumn(MnuRef, ColRef); });
    connect(MnuTyp, &QAction::triggered, this, [this] { toggleColumn(MnuTyp, ColTyp); });
    connect(MnuWartung, &QAction::triggered, this, [this] { toggleColumn(MnuWartung, ColWartung); });
}

void TDokUbDlg::toggleColumn(QAction *action, int column)
{
    // A column is switched off by width 0 and stays in the grid, so column indexes and cell
    // contents remain valid.
    if (action->isChecked())
        Sg->resizeColumnToContents(column);
    else
        Sg->setColumnWidth(column, 0);
}

// The list's shared fit sizes the shown columns to their contents whenever the rows change;
// after a load only a column its menu item shows or hides is opened or closed.
void TDokUbDlg::fitColumns()
{
    const QList<std::pair<QAction *, int>> optional{{MnuBez, ColBez}, {MnuRef, ColRef}, {MnuTyp, ColTyp},
                                                   {MnuWartung, ColWartung}};
    // A positive width means shown. An unchecked item with width 0 agrees and is left alone; an
    // unchecked item whose column the fit has opened is closed again.
    for (const auto &[action, column] : optional)
        if (action->isChecked() != (Sg->columnWidth(column) > 0))
            toggleColumn(action, column);
}

void TDokUbDlg::ListeLaden()
{
    try {
        m_rows = m_overview.load(DokPfad);
    } catch (const DbError &e) {
        // After a failed read the window shows an empty list and the count 0, not the rows of the
        // load before.
        m_rows.clear();
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
    }
    // The icons of the file types found, one image each.
    QList<QPixmap> images;
    // Maps a file suffix in lower case to its index in images. For a.pdf, b.PDF and c.dwg the link
    // cells get 0, 0 and 1, and the first file of a type supplies the icon for the others.
    QHash<QString, int> imageOf;
    QList<GridRow> rows;
    for (const OverviewRow &r : m_rows) {
        QVariant image;
        // A missing file leaves the image cell empty.
        if (r.found) {
            const QString file = DocumentLink::localPath(r.stored, DokPfad);
            const QString type = QFileInfo(file).suffix().toLower();
            if (!imageOf.contains(type)) {
                imageOf.insert(type, int(images.size()));
                images << smallFileIcon(file);
            }
            image = imageOf.value(type);
        }
        // The cell order must match the columns set in the constructor. The last five are hidden:
        // local path, key, found flag, stored link and table name.
        GridRow row{image, DocumentOverview::displayName(r.expanded, MnuPfad->isChecked()), QStringLiteral("Ändern"),
                    r.bezeichnung, r.referenz, r.kind, r.typ, r.owner, r.wartung, r.msr, r.expanded, r.key,
                    r.found ? "1" : "0", r.stored, sourceTable(r.source)};
        // Missing files are written in red across the visible columns. The edit cell is left out,
        // as it gets a button-coloured background of its own.
        if (!r.found)
            for (int c = 0; c <= ColMsr; ++c)
                if (c != ColAendern)
                    row.styles.insert(c, redText());
        CellStyle button;
        button.background = palette().color(QPalette::Button);
        row.styles.insert(ColAendern, button);
        rows << row;
    }
    Sg->setImages(images);
    Sg->setRows(rows);
    QString caption = "Dokumentationsübersicht (" + QString::number(m_rows.size()) + ")";
    if (!m_rw)
        caption += " (RO)";
    setWindowTitle(caption);
    if (!rows.isEmpty())
        Sg->setCurrentRow(0);
    // Must come after setRows, which lets the grid fit its columns and can so open one that is
    // switched off.
    fitColumns();
}

void TDokUbDlg::activated()
{
    Sg->setFocus();
    // The constructor has already loaded the list, so the first activation skips it; each later
    // one picks up changes made meanwhile.
    if (m_activatedBefore)
        ListeLaden();
    m_activatedBefore = true;
}

QString TDokUbDlg::hintAt(int row, int column) const
{
    if (column != ColLink || row < 0 || row >= Sg->rowCount())
        return {};
    return Sg->text(row, ColPath);
}

void TDokUbDlg::openRow(int row)
{
    // Relies on the found flag from the last load or change of the row; the disk is not checked
    // again here.
    if (row < 0 || row >= Sg->rowCount() || Sg->text(row, ColFound) != "1")
        return;
    TDM1::OpenFile(DocumentLink::localPath(Sg->text(row, ColStored), DokPfad));
}

void TDokUbDlg::showRow(int row)
{
    // Rebuilds one row from its path and stored link, so both cells must hold the new values
    // before the call.
    const QString path = Sg->text(row, ColPath);
    if (path.isEmpty())
        return;
    const QString stored = Sg->text(row, ColStored);
    const bool found = QFileInfo::exists(DocumentLink::localPath(stored, DokPfad));
    // Works on a copy of the row, which keeps the cells not touched here, such as key and source;
    // updateRow then writes it back as a whole.
    GridRow values = Sg->rows().gridRow(row);
    values.cells[ColName] = DocumentOverview::displayName(path, MnuPfad->isChecked());
    values.cells[ColFound] = found ? "1" : "0";
    // The 0 is provisional: for a found file the index of the newly added icon replaces it below.
    values.cells[ColLink] = found ? QVariant(0) : QVariant();
    for (int c = 0; c <= ColMsr; ++c)
        if (c != ColAendern) {
            if (found)
                values.styles.remove(c);
            else
                values.styles.insert(c, redText());
        }
    if (found) {
        QList<QPixmap> images;
        // Image indexes run without gaps, so the first null image marks the end. With images 0 to
        // 2 present, the new icon gets index 3 and the indexes in other rows stay valid.
        for (int i = 0;; ++i) {
            const QPixmap pm = Sg->rows().image(i);
            if (pm.isNull())
                break;
            images << pm;
        }
        values.cells[ColLink] = int(images.size());
        images << smallFileIcon(DocumentLink::localPath(stored, DokPfad));
        Sg->setImages(images);
    }
    Sg->updateRow(row, values);
}

void TDokUbDlg::Aendern(int row)
{
    // In read-only mode the click has no effect, although the cell still shows its caption.
    if (!m_rw || row < 0 || row >= Sg->rowCount())
        return;
    Sg->setCurrentRow(row);
    const QString path = Sg->text(row, ColPath);
    if (path.isEmpty())
        return;
    const QString local = DocumentLink::localPath(Sg->text(row, ColStored), DokPfad);
    // "/srv/dok/plan.pdf" opens the chooser in "/srv/dok" with "plan.pdf" preset; a path without
    // "/" is passed as file name alone.
    const qsizetype cut = local.lastIndexOf(u'/');
    OpenFileRequest request;
    request.title = QStringLiteral("Dokumentlink ändern");
    request.folder = cut < 0 ? QString() : local.left(cut);
    request.fileName = cut < 0 ? local : local.mid(cut + 1);
    const QString chosen = chooseOpenFile(this, request);
    if (chosen.isEmpty())
        return;
    const QString stored = DocumentLink::storedForm(chosen, DokPfad);

    // Built from the grid and not from m_rows, because an earlier change updates only the grid
    // cells. The index in this list equals the grid row, which the row numbers in the dialog
    // depend on.
    QList<OverviewRow> listed;
    for (int r = 0; r < Sg->rowCount(); ++r) {
        OverviewRow o;
        o.source = sourceOf(Sg->text(r, ColSource));
        o.key = Sg->value(r, ColKey).toInt();
        o.stored = Sg->text(r, ColStored);
        o.expanded = Sg->text(r, ColPath);
        o.bezeichnung = Sg->text(r, ColBez);
        o.referenz = Sg->text(r, ColRef);
        o.owner = Sg->text(r, ColOwner);
        o.msr = Sg->text(r, ColMsr);
        listed << o;
    }
    QList<int> chosenRows{row};
    // Compares the old paths, so it has to run before any cell is changed.
    const QList<int> same = DocumentOverview::sameFile(listed, row);
    if (!same.isEmpty()) {
        TDokchkDlg dlg(this);
        for (const int r : same)
            dlg.LBC << DocumentOverview::description(listed, r);
        // The clicked row is offered as well, after the others, so the user can leave it out too.
        dlg.LBC << DocumentOverview::description(listed, row);
        dlg.adjustSize();
        centreInWorkArea(&dlg, 3);
        if (dlg.exec() != 1)
            return;
        // The dialog's answer replaces the preset row: LBC now holds row numbers, and the clicked
        // row is changed only if it stayed checked.
        chosenRows.clear();
        for (const QString &n : dlg.LBC)
            chosenRows << n.toInt();
    }
    QList<OverviewRow> targets;
    for (const int r : chosenRows)
        if (r >= 0 && r < listed.size())
            targets << listed[r];
    // The database is written before the grid. If it refuses, the method ends here and the grid
    // still shows the old links, which match what is stored.
    try {
        m_overview.relink(targets, stored);
    } catch (const DbError &e) {
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
        return;
    }
    const QString expanded = DocumentLink::localPath(stored, DokPfad);
    for (const int r : chosenRows) {
        // Path and stored link are set first because showRow reads both to work out the name, the
        // found flag and the icon.
        Sg->setValue(r, ColPath, expanded);
        Sg->setValue(r, ColStored, stored);
        showRow(r);
    }
    Sg->setCurrentRow(row);
}
