/*
 * Lets the user tick article types and writes their articles to a workbook. The constructor reads
 * the types under one supplier filter and puts them in the grid, where each row carries a hidden
 * type id beside its name and count. The export turns the ticked rows back into ExportTyp entries
 * and passes them with the same filter to ArticleExport, which fills the workbook in memory; only
 * then is it saved. One progress bar spans both stages, and its total is worked out from the
 * counts in the grid.
 */
#include "ArtExcelDialog.h"

#include "ArticleExport.h"
#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "ExportProgress.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "SaveDialog.h"
#include "VarGlobal.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TArtExcelDlg::TArtExcelDlg(int konFilter, QWidget *parent) : QDialog(parent), m_konFilter(konFilter)
{
    setObjectName(QStringLiteral("ArtExcelDlg"));
    setWindowTitle(QStringLiteral("Export von Artikelinformationen"));
    if (parent)
        setWindowIcon(parent->windowIcon());
    auto *gruppe = new QGroupBox(QStringLiteral("Ausgabeart / Auswahl Artikeltypen"), this);
    auto *gruppeLayout = new QVBoxLayout(gruppe);
    auto *art = new QHBoxLayout;
    art->addWidget(new QLabel(QStringLiteral("Ausgabeart:"), gruppe));
    CB1 = new QComboBox(gruppe);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->addItems({QStringLiteral("Ohne technische Daten"), QStringLiteral("Mit technischen Daten (Sortiert nach Aggregatetyp)")});
    art->addWidget(CB1, 1);
    gruppeLayout->addLayout(art);
    SgAtp = new ListGrid(gruppe);
    SgAtp->setObjectName(QStringLiteral("SgAtp"));
    InitGrid(SgAtp);
    SgAtp->setBanding(true);
    SgAtp->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    // The order must match the enum Column, since rows are built by position and read back through
    // ColAnwahl to ColAtpId. The last column is hidden and carries the type id.
    SgAtp->setColumns({{.caption = QStringLiteral("Anwahl"), .width = 60, .kind = CellKind::Check, .alignment = Qt::AlignCenter},
                       {.caption = QStringLiteral(" Aggregatetyp"), .width = 300},
                       {.caption = QStringLiteral("Anz. Aggregate"), .width = 110, .sort = SortStyle::Number,
                        .alignment = Qt::AlignCenter},
                       {.caption = {}, .width = 0, .hidden = true}});
    gruppeLayout->addWidget(SgAtp, 1);
    auto *knoepfe = new QHBoxLayout;
    auto *alle = new QPushButton(QStringLiteral("Alle anwählen"), gruppe);
    auto *keine = new QPushButton(QStringLiteral("Alle abwählen"), gruppe);
    connect(alle, &QPushButton::clicked, this, [this] { AlleAnwaehlen(true); });
    connect(keine, &QPushButton::clicked, this, [this] { AlleAnwaehlen(false); });
    knoepfe->addWidget(alle);
    knoepfe->addWidget(keine);
    knoepfe->addStretch();
    gruppeLayout->addLayout(knoepfe);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gruppe, 1);
    layout->addWidget(new QLabel(QStringLiteral("Arbeitsvortschritt des Exports:"), this));
    PBar1 = new QProgressBar(this);
    PBar1->setObjectName(QStringLiteral("PBar1"));
    PBar1->setValue(0);
    layout->addWidget(PBar1);
    auto *unten = new QHBoxLayout;
    unten->addStretch();
    BtnExport = new QPushButton(QStringLiteral("Export"), this);
    BtnExport->setObjectName(QStringLiteral("BtnExport"));
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnExport, &QPushButton::clicked, this, &TArtExcelDlg::BtnExportClick);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    unten->addWidget(BtnExport);
    unten->addWidget(abbrechen);
    layout->addLayout(unten);
    resize(560, 480);
    TFmBldDlg::InitFormFont(this);

    // Every type starts unticked, so an export covers just what the user picks. The counts are
    // read here once and stay as they are while the dialog lives.
    QList<GridRow> rows;
    for (const ExportTyp &t : ArticleExport(DM1->db()).typen(m_konFilter))
        rows << GridRow{false, t.text, t.anzahl, t.atpId};
    SgAtp->setRows(rows);
}

// Each showing starts again with the choice without technical data. The ticks in the grid are not
// touched, so they survive hiding and showing the same dialog.
void TArtExcelDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CB1->setCurrentIndex(0);
    BtnExport->setFocus();
}

void TArtExcelDlg::AlleAnwaehlen(bool an)
{
    for (int r = 0; r < SgAtp->rowCount(); ++r)
        SgAtp->setValue(r, ColAnwahl, an);
}

QString TArtExcelDlg::BtnExportClick()
{
    // The file is asked for before anything is read, so cancelling costs no database work and
    // returns an empty string.
    const QString datei = chooseSaveFile(this,
                                         xlsxExportRequest(QStringLiteral("Export nach Excel"),
                                                           QStringLiteral("Export"), QStringLiteral("Excel|*.xlsx")));
    if (datei.isEmpty())
        return {};
    // The entries are rebuilt from the grid cells, in the order the grid now has, with the id
    // taken from the hidden column.
    QList<ExportTyp> gewaehlt;
    for (int r = 0; r < SgAtp->rowCount(); ++r)
        if (SgAtp->isChecked(r, ColAnwahl))
            gewaehlt << ExportTyp{SgAtp->value(r, ColAtpId).toInt(), SgAtp->text(r, ColTyp), SgAtp->value(r, ColAnzahl).toInt()};
    const bool mitTechDaten = CB1->currentIndex() == 1;
    // Reading an article and writing its row weigh about alike: the bar counts each twice,
    // with the header row of every sheet.
    qint64 artikel = 0;
    // Two ticked types with 30 and 12 articles give 42 here. The total below is then 2 * 42 + 2 =
    // 86 with technical data, one header for each type's sheet, or 2 * 42 + 1 = 85 on a single
    // sheet.
    for (const ExportTyp &t : gewaehlt)
        artikel += t.anzahl;
    QString geschrieben;
    {
        ExportProgress progress(PBar1);
        progress.setTotal(2 * artikel + (mitTechDaten ? gewaehlt.size() : 1));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        XlsxWriter book;
        try {
            // The callback's number is added to what is already done, so it has to be the articles
            // read since the last call and not a running total. Reading thereby fills the first
            // half of the bar, and saveWorkbook gets the same progress object for the rest.
            ArticleExport(DM1->db()).fuellen(book, gewaehlt, mitTechDaten, m_konFilter,
                                             [&](int gelesen) { progress.setDone(progress.done() + gelesen); });
            // The wait cursor covers the reading. A DbError from fuellen skips this line, which is
            // why the catch branch restores the cursor as well, before its message appears.
            QApplication::restoreOverrideCursor();
            // A workbook without sheets is not saved, and the result stays empty. Otherwise the
            // caller gets what saveWorkbook returns, whose path can differ from the chosen one by
            // the suffix.
            if (!book.sheetNames().isEmpty())
                geschrieben = saveWorkbook(book, XlsxWriter::withXlsxSuffix(datei), &progress);
        } catch (const DbError &e) {
            QApplication::restoreOverrideCursor();
            TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
        }
    }
    return geschrieben;
}
