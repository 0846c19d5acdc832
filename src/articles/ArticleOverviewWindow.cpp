/*
 * Drives a grid window whose subclasses fill it through LadeDaten and readList. A read hands its
 * rows over in two steps: showFirst gets the first portion and listArrived the remainder, or the
 * whole list when it is too short for a first portion. The filter lists are loaded from two files
 * in the constructor, changed in the filter dialog and count only while BtnFilter is down. Copy
 * and export first wait for the read, so that they do not take a half-read list. The column widths
 * are laid out anew whenever the grid's viewport is resized.
 */
#include "ArticleOverviewWindow.h"

#include "ArtDatDialog.h"
#include "ArtIFiDialog.h"
#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ShellModules.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

ArticleOverviewWindow::ArticleOverviewWindow(const QString &typFile, const QString &konFile, int artIdColumn,
                                             QWidget *parent)
    : ModuleWindow(parent), m_typFile(typFile), m_konFile(konFile), m_artIdColumn(artIdColumn)
{
    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    Sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The viewport's own resize comes after the grid has laid out its scroll bars.
    Sg1->viewport()->installEventFilter(this);
    auto *popup = new QMenu(this);
    QAction *artikel = popup->addAction(QStringLiteral("Artikel nachschlagen"), this,
                                        &ArticleOverviewWindow::MnuArtikelClick);
    artikel->setObjectName(QStringLiteral("MnuArtikel"));
    connect(Sg1, &QWidget::customContextMenuRequested, this, [this, popup, artikel](const QPoint &pos) {
        // Decided anew at each opening: artIdOfRow gives 0 for a heading or empty row, and those
        // offer no jump. It is the current row that counts, not the one under pos.
        artikel->setVisible(artIdOfRow(Sg1->currentRow()) > 0);
        popup->popup(Sg1->viewport()->mapToGlobal(pos));
    });
    setCentralWidget(Sg1);

    m_bar = addToolBar(QStringLiteral("Werkzeuge"));
    m_bar->setMovable(false);
    BtnFilterZeigen = addToolButton(m_bar, QStringLiteral("BtnFilterZeigen"), QStringLiteral("Anzeigefilter einblenden"),
                                    Command::FilterPanel, [this] { BtnFilterZeigenClick(); });
    BtnFilter = addToolButton(m_bar, QStringLiteral("BtnFilter"), QString(), Command::Filter, [] {});
    BtnFilter->setCheckable(true);

    m_datei = new QMenu(QStringLiteral("&Datei"), this);
    m_datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    menuBar()->insertMenu(extrasMenu()->menuAction(), m_datei);

    Filter = ArticleFilter::read(m_typFile, m_konFile);
    BtnFilter->setChecked(!Filter.isEmpty());
}

void ArticleOverviewWindow::setListColumns(const QList<GridColumn> &columns, const QStringList &oben,
                                           const QStringList &unten)
{
    Sg1->setColumns(columns);
    InitGrid(Sg1);
    Sg1->setHeaderRows(2);
    Sg1->setHeaderRowHeight(0, 22);
    Sg1->setHeaderRowHeight(1, 22);
    // unten needs at least as many entries as oben, since both are read with the same index.
    for (int c = 0; c < oben.size(); ++c) {
        Sg1->setHeaderText(0, c, oben[c]);
        Sg1->setHeaderText(1, c, unten[c]);
    }
    Sg1->mergeHeader(0, 0, 2, 2);
    Sg1->setBanding(true);
    Sg1->setBandColor(fromWinColor(16117735));
    if (FmBldDlg)
        Sg1->setImages(FmBldDlg->IlAtpTree.images);
}

void ArticleOverviewWindow::addListButtons(int helpContext)
{
    addToolButton(m_bar, QStringLiteral("BtnExport"), QStringLiteral("Export der Daten"), Command::Export,
                  [this] { BtnExportClick(); });
    addToolButton(m_bar, QStringLiteral("BtnKopieren"), QStringLiteral("In Zwischenablage kopieren"), Command::Copy,
                  [this] {
                      waitForList();
                      Sg1->copyToClipboard(false);
                  });
    addToolButton(m_bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [helpContext] { showHelpTopic(helpContext); });
    QMenu *exportMenu = new QMenu(QStringLiteral("Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &ArticleOverviewWindow::BtnExportClick);
    menuBar()->insertMenu(extrasMenu()->menuAction(), exportMenu);
}

void ArticleOverviewWindow::activated()
{
    Sg1->setFocus();
}

bool ArticleOverviewWindow::filterActive() const
{
    // An empty filter does not count even with the button down, so the caption does not announce a
    // filter that hides nothing.
    return BtnFilter->isChecked() && !Filter.isEmpty();
}

void ArticleOverviewWindow::setCaption(const QString &caption)
{
    setWindowTitle(filterActive() ? caption + QStringLiteral(" (Filter aktiv)") : caption);
}

// Both callables are moved into the read, which can outlast this call, so whatever they capture
// has to live that long.
void ArticleOverviewWindow::readList(std::function<ArticleUsageList(Db &)> open, LineRow row)
{
    // Resets the state that listArrived asks for, so that rows of the new read are not taken as
    // the rest of the previous list.
    m_rest.restart();
    Sg1->clearRows();
    m_read.startInPortions(DM1->db().settings(), [open = std::move(open), row = std::move(row)](Db &db,
                                                                                                const auto &first) {
        // Rows enough to fill the window before the rest is read.
        constexpr int FirstRows = 100;
        ArticleUsageList list = open(db);
        // The lines of the list's next article type or types, none once it has ended.
        const auto more = [&] {
            // next passes over groups without a visible line, so an empty portion means the end of
            // the list and ends both loops below.
            const QList<ArticleLine> lines = list.next();
            QList<GridRow> portion;
            portion.reserve(lines.size());
            for (const ArticleLine &l : lines)
                portion << row(l);
            return portion;
        };
        QList<GridRow> rows;
        // Portions are taken whole: 60 and then 70 rows give a first display of 130. A list that
        // ends at 60 is returned without calling first, and listArrived then shows it through
        // showRows.
        while (rows.size() < FirstRows) {
            const QList<GridRow> portion = more();
            if (portion.isEmpty())
                return rows;
            rows << portion;
        }
        first(rows);
        QList<GridRow> rest;
        for (QList<GridRow> portion = more(); !portion.isEmpty(); portion = more())
            rest << portion;
        return rest;
    });
}

void ArticleOverviewWindow::waitForList()
{
    m_read.finish();
}

void ArticleOverviewWindow::showFirst(const QList<GridRow> &rows)
{
    m_rest.showFirst(*Sg1, rows);
    Sg1->setRowHidden(0, false);
    Sg1->setCurrentRow(0);
    firstRowsShown();
}

void ArticleOverviewWindow::listArrived(const QList<GridRow> &rows)
{
    if (m_rest.showsFirst())
        m_rest.arrived(rows);
    else
        showRows(rows);
}

void ArticleOverviewWindow::showRows(const QList<GridRow> &rows)
{
    if (rows.isEmpty()) {
        // One row of null values, as wide as the columns, stands for an empty list; artIdOfRow
        // reads 0 from it, so the article jump stays off.
        Sg1->setRows({GridRow(QVariantList(Sg1->rows().columnCount()))});
        Sg1->setRowHidden(0, true);
    } else {
        Sg1->setRows(rows);
        Sg1->setRowHidden(0, false);
    }
    Sg1->setCurrentRow(0);
    firstRowsShown();
}

int ArticleOverviewWindow::artIdOfRow(int row) const
{
    // The bounds check covers a grid without current row as well as one just emptied; a null or
    // non-numeric cell turns into 0 through toInt.
    return row >= 0 && row < Sg1->rowCount() ? Sg1->value(row, m_artIdColumn).toInt() : 0;
}

void ArticleOverviewWindow::BtnFilterZeigenClick()
{
    TArtIFiDlg dialog(DM1->db(), this);
    dialog.placeInWorkArea();
    // The dialog works on copies, so a cancel leaves Filter, the files and the list untouched.
    dialog.LBTyp = Filter.typ;
    dialog.LBKon = Filter.kon;
    if (dialog.exec() != QDialog::Accepted)
        return;
    Filter = {dialog.LBTyp, dialog.LBKon};
    Filter.write(m_typFile, m_konFile);
    // Set before the reload, because filterActive reads the button and LadeDaten has to see the
    // new state.
    BtnFilter->setChecked(!Filter.isEmpty());
    LadeDaten();
}

void ArticleOverviewWindow::BtnExportClick()
{
    waitForList();
    exportGridToExcel(
        this, *Sg1, windowTitle(),
        xlsxExportRequest(QStringLiteral("Export der Tabelle"), {}, QStringLiteral("Excel (xlsx)|*.xlsx")));
}

void ArticleOverviewWindow::MnuArtikelClick()
{
    const int artId = artIdOfRow(Sg1->currentRow());
    // The popup hides its entry for such rows, but this method is public and can be called without
    // it.
    if (artId <= 0)
        return;
    try {
        TArtDatDlg::Nachschlagen(artId);
    } catch (...) {
        // The jump is a convenience: the list stays as it is whatever went wrong there.
    }
}

bool ArticleOverviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg1->viewport() && event->type() == QEvent::Resize)
        layoutColumns();
    return ModuleWindow::eventFilter(watched, event);
}
