/*
 * Shows a sheet of technical data in a three-column grid and keeps the two in step. The loaded
 * sheet is the single source of data: showSheet rebuilds the whole grid from it, each accepted
 * cell edit is written straight back into it, and saving and exporting read it rather than the
 * grid. Grid row numbers index the sheet's rows directly, so both must keep the same order. After
 * a change to the sheet from code, showSheet has to run for the user to see it.
 */
#include "EdiTedFrame.h"

#include "CachedDataset.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "OwnColumnWidths.h"
#include "ListGrid.h"
#include "Messages.h"
#include "Paths.h"
#include "SaveDialog.h"
#include "TextFile.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QAction>
#include <QDir>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QEvent>

#include <cmath>

namespace {

// The values are grid column numbers, so their order must match the column list and the cell order
// in showSheet.
enum TedColumn { TedName, TedWert, TedEinheit };

const QColor ReadOnlyColor = fromWinColor(16117735);
const QColor EditColor = fromWinColor(11665407);

// Where the export is proposed: the user's "Daten" folder of the program.
QString exportFolder()
{
    const QString daten = PfadEigeneDaten.isEmpty() ? QString() : subFolder(PfadEigeneDaten, QStringLiteral("Daten"));
    // The empty test comes first because QDir takes an empty path as the working directory, which
    // would pass as existing.
    return !daten.isEmpty() && QDir(daten).exists() ? daten
                                                     : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

TEdiTedFrm::TEdiTedFrm(Db &db, QWidget *parent)
    : QWidget(parent), m_db(db), m_grid(new ListGrid(this)),
      m_export(new QAction(QStringLiteral("Technische Daten in Textdatei exportieren …"), this))
{
    setObjectName(QStringLiteral("EdiTedFrm"));
    m_grid->setObjectName(QStringLiteral("Sg"));
    InitGrid(m_grid);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Narrows the column's editable flag row by row. The sheet is looked up at each call, so the
    // rule still holds after another sheet is loaded.
    m_grid->rows().setEditableCells([this](int row, int column) {
        return column == TedWert && row < m_sheet.rows.size() && m_sheet.rows[row].isEditable();
    });
    // The value is stored before modified() goes out, so a host that asks TedModi() in its slot
    // already sees the edit.
    connect(&m_grid->rows(), &ListGridModel::cellEdited, this, [this](int row, int column) {
        if (m_loading || column != TedWert || row >= m_sheet.rows.size())
            return;
        m_sheet.rows[row].value = m_grid->text(row, TedWert);
        emit modified();
    });
    // Only the value column takes the cursor.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // Moving the cursor raises this signal again, now with the value column, and the test ends
        // it there.
        if (current.isValid() && current.column() != TedWert)
            m_grid->setCurrentIndex(current.siblingAtColumn(TedWert));
    });

    // The columns divide the width by their own rule, whatever the texts; the list fit of
    // other lists leaves them.
    fitColumnsOnResize(m_grid, [this] { layoutColumns(); });
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addAction(m_export);
    connect(m_export, &QAction::triggered, this, &TEdiTedFrm::exportieren);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 16, 0);
    layout->addWidget(m_grid);
    TFmBldDlg::InitFormFont(this);
    // Gives the grid its columns and colours before the first LadeDaten.
    showSheet();
}

void TEdiTedFrm::LadeDaten(int agrId, int artId, int atpId)
{
    // ReadOnly counts at this moment only; changing it later has no effect until the next load.
    // Replacing the sheet also drops unsaved edits.
    m_sheet = TechDataSheet::load(m_db, agrId, artId, atpId, ReadOnly);
    showSheet();
}

void TEdiTedFrm::showSheet()
{
    // While set, cell changes raised by the rebuild are neither written back nor reported as
    // edits.
    m_loading = true;
    const bool readOnly = m_sheet.isReadOnly();
    m_grid->setColumns({
        {.caption = QStringLiteral(" Technische Daten"), .sort = SortStyle::None},
        {.caption = readOnly ? QStringLiteral(" Spezifikationen (RO)") : QStringLiteral(" Spezifikationen"),
         .sort = SortStyle::None, .editable = true, .maxLength = LaengeTechDat,
         .field = QStringLiteral("Agt_TechDat")},
        {.caption = QStringLiteral("Einheit"), .sort = SortStyle::None, .alignment = Qt::AlignCenter},
    });
    QList<GridRow> rows;
    if (!m_sheet.isEmpty())
        for (const TedRow &ted : m_sheet.rows) {
            // A row without an item keeps its place with an empty name, so the row numbers still
            // fit the sheet.
            GridRow row{ted.hasItem() ? ted.shownName() : QString(), ted.value, ted.shownUnit()};
            for (int c = TedName; c <= TedEinheit; ++c)
                row.styles[c].background = c == TedWert && ted.isEditable() ? palette().color(QPalette::Base)
                                                                           : ReadOnlyColor;
            row.styles[TedName].underline = ted.hasItem() && ted.isHeading();
            rows.append(row);
        }
    m_grid->setRows(rows);
    m_grid->setToolTip(readOnly ? QStringLiteral("Nur lesbar da es sich um eine Artikelverknüpfung handelt")
                                : QString());
    QPalette look = m_grid->palette();
    look.setColor(QPalette::Highlight, readOnly ? look.color(QPalette::Base) : EditColor);
    look.setColor(QPalette::HighlightedText, Qt::black);
    m_grid->setPalette(look);
    layoutColumns();
    m_loading = false;
}

void TEdiTedFrm::verwerfen()
{
    // Goes back to the values held in memory, without reading the database.
    for (TedRow &row : m_sheet.rows)
        row.value = row.loaded;
    showSheet();
}

void TEdiTedFrm::markSaved(const TedSaved &saved)
{
    m_sheet.markSaved(saved);
}

bool TEdiTedFrm::Speichern()
{
    try {
        // A DbError leaves this block before markSaved, so values that were rolled back are not
        // taken as saved.
        const TedSaved saved = m_db.transaction([this](Tx &tx) { return Speichern(tx); });
        markSaved(saved);
        return true;
    } catch (const DbError &e) {
        showMessage(Message{failureText(e), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
        return false;
    }
}

bool TEdiTedFrm::exportieren()
{
    const QString fileName = chooseSaveFile(this, {QStringLiteral("Technische Daten exportieren"), exportFolder(),
                                                   TedExportFile, QStringLiteral("Textdatei|*.txt"),
                                                   QStringLiteral("txt")});
    // Cancelling returns false just as a failed write does, but without a message.
    if (fileName.isEmpty())
        return false;
    QString error;
    if (TextFile::writeWindows1252(fileName, m_sheet.exportLines(), &error))
        return true;
    showMessage(Message{error, MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
    return false;
}

void TEdiTedFrm::layoutColumns()
{
    // The first two widths are rounded and the unit column takes the remainder, so no gap is left:
    // 401 gives 140, 180 and 81. At a width of 7 the remainder would be 2, and the minimum of 3
    // applies.
    const int width = m_grid->viewport()->width();
    const int name = int(std::lround(width * 0.35));
    const int wert = int(std::lround(width * 0.45));
    m_grid->setColumnWidth(TedName, name);
    m_grid->setColumnWidth(TedWert, wert);
    m_grid->setColumnWidth(TedEinheit, std::max(3, width - name - wert));
}
