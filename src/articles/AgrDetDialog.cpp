/*
 * Shows one article with its fields above and, in a grid below, the maintenance tasks that use it,
 * and exports both to an Excel workbook. The constructor only builds the empty window; each show
 * event runs LadeDaten, which reads the data for ArtId and LBAgr and fills fields, grid and title.
 * The export works on what the widgets then hold and does not query the database again.
 */
#include "AgrDetDialog.h"

#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int HelpContext = 56;

// In the order of the six line edits. The constructor and exportRows both find a label by its
// position, so a new field has to go into this list and both lists of edits at the same place.
const QStringList BlockLabels = {QStringLiteral("Aggregate/Artikeltyp:"), QStringLiteral("Artikelbezeichnung:"),
                                 QStringLiteral("Spezifikation:"),        QStringLiteral("Bestellnummer:"),
                                 QStringLiteral("Lieferant:"),            QStringLiteral("Lieferung:")};

} // namespace

TAgrDetDlg::TAgrDetDlg(Db &db, QWidget *parent) : QDialog(parent), m_data(db)
{
    setObjectName(QStringLiteral("AgrDetDlg"));
    auto *block = new QGroupBox(QStringLiteral("Artikeldaten"), this);
    auto *form = new QFormLayout(block);
    for (QLineEdit **e : {&EdTyp, &EdBez, &EdTechBez, &EdBstNr, &EdLieferant, &EdLieferung}) {
        *e = new QLineEdit(block);
        (*e)->setReadOnly(true);
        // rowCount() is the number of rows added so far, so it serves as the index: 0 for EdTyp, 5
        // for EdLieferung. The row of EdInfo must come after the loop, or the labels would shift.
        form->addRow(BlockLabels[form->rowCount()], *e);
    }
    EdInfo = new QPlainTextEdit(block);
    EdInfo->setReadOnly(true);
    EdInfo->setMaximumHeight(60);
    form->addRow(QStringLiteral("Zusatzinformation:"), EdInfo);

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // LadeDaten fills the cells by position, so its GridRow has to keep this order of columns.
    Sg1->setColumns({{.caption = QStringLiteral("Aggregatebezeichnung"), .width = 250},
                     {.caption = QStringLiteral("Maschinennummer"), .width = 130, .alignment = Qt::AlignCenter},
                     {.caption = QStringLiteral("Agr.-MSR-Nummer"), .width = 253},
                     {.caption = QStringLiteral("Wartungsbezeichnung"), .width = 250},
                     {.caption = QStringLiteral("Anzahl"), .width = 80, .sort = SortStyle::Number,
                      .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
                     {.caption = QStringLiteral("Einheit"), .width = 80, .alignment = Qt::AlignCenter}});
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *menus = new QMenuBar(this);
    QMenu *datei = menus->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("&Beenden"), this, &QDialog::accept);
    menus->addMenu(QStringLiteral("Export"))
        ->addAction(QStringLiteral("Datentabelle exportieren"), this, &TAgrDetDlg::BtnExportClick);
    auto *bar = new QToolBar(this);
    bar->addAction(commandIcon(Command::Export), QStringLiteral("Export der Daten"), this,
                   &TAgrDetDlg::BtnExportClick);
    bar->addAction(commandIcon(Command::Edit), QStringLiteral("In Zwischenablage kopieren"), this,
                   &TAgrDetDlg::BtnZwischenablageClick);
    bar->addAction(commandIcon(Command::Help), QStringLiteral("Hilfe zum Thema"), this,
                   [] { showHelpTopic(HelpContext); });

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(bar);
    layout->addWidget(block);
    layout->addWidget(Sg1, 1);
    TFmBldDlg::InitFormFont(this);
    for (QWidget *w : {static_cast<QWidget *>(EdTyp), static_cast<QWidget *>(EdBez),
                       static_cast<QWidget *>(EdTechBez), static_cast<QWidget *>(EdBstNr),
                       static_cast<QWidget *>(EdLieferant), static_cast<QWidget *>(EdLieferung),
                       static_cast<QWidget *>(EdInfo)})
        w->setStyleSheet(QStringLiteral("background-color: #E7EFF5"));
}

void TAgrDetDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loads at every show, so a dialog opened again reads its data anew. ArtId, LBAgr, Anzahl and
    // Filter are not set in this code; they need their values before the window is shown.
    LadeDaten();
}

void TAgrDetDlg::LadeDaten()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SparePartArticle a = m_data.article(ArtId);
    EdTyp->setText(a.typ);
    EdBez->setText(a.bezeichnung);
    EdTechBez->setText(a.techBez);
    EdBstNr->setText(a.bstNummer);
    EdLieferant->setText(a.lieferant);
    EdLieferung->setText(a.lieferung);
    EdInfo->setPlainText(a.info);
    QList<GridRow> rows;
    if (a.found)
        for (const SparePartTaskRow &t : m_data.taskRows(ArtId, LBAgr))
            rows << GridRow{t.agrBezeichnung, t.maschNr, t.benAdr, t.watBezeichnung, t.anzahl, a.einheit};
    // One blank row with a cell for each of the six columns stands for no tasks, so the grid is
    // not left without a row; the export then carries that blank row too.
    if (rows.isEmpty())
        rows << GridRow{{}, {}, {}, {}, {}, {}};
    Sg1->setRows(rows);
    setWindowTitle(SparePartDetail::caption(Anzahl, a.einheit, Filter));
    Sg1->setFocus();
    QApplication::restoreOverrideCursor();
}

// Layout of the sheet: row 1 the heading, row 2 blank, rows 3 to 8 the six fields, row 9 blank,
// row 10 the column headings, the grid's rows from row 11 on. The text of EdInfo is not part of
// it.
QList<QVariantList> TAgrDetDlg::exportRows() const
{
    QList<QVariantList> rows;
    rows << QVariantList{QStringLiteral("Wartungsersatzteile zum Artikel")} << QVariantList{};
    const QList<QLineEdit *> edits = {EdTyp, EdBez, EdTechBez, EdBstNr, EdLieferant, EdLieferung};
    for (int i = 0; i < edits.size(); ++i)
        rows << QVariantList{BlockLabels[i], edits[i]->text()};
    rows << QVariantList{};
    QVariantList header;
    for (int c = 0; c < Sg1->rows().columnCount(); ++c)
        header << Sg1->headerText(0, c);
    rows << header;
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        QVariantList cells;
        for (int c = 0; c < Sg1->rows().columnCount(); ++c)
            cells << Sg1->value(r, c);
        rows << cells;
    }
    return rows;
}

void TAgrDetDlg::BtnExportClick()
{
    QString fileName = chooseSaveFile(
        this, xlsxExportRequest(QStringLiteral("Export der Tabelle"), {}, QStringLiteral("Excel Arbeitsmappe|*.xlsx")));
    if (fileName.isEmpty())
        return;
    // Upper case for the comparison only: Liste.XLSX stays as it is, Liste becomes Liste.xlsx.
    if (!fileName.toUpper().contains(QLatin1String(".XLSX")))
        fileName += QStringLiteral(".xlsx");
    QList<int> widths;
    for (int c = 0; c < Sg1->rows().columnCount(); ++c)
        widths << Sg1->columnWidth(c);
    XlsxWriter book;
    // The sheet is named after the window title, so it carries what SparePartDetail::caption made
    // of quantity, unit and filter.
    book.addSheet(windowTitle(), exportRows(), widths);
    saveWorkbook(book, fileName);
}

void TAgrDetDlg::BtnZwischenablageClick()
{
    Sg1->copyToClipboard(false);
}
