/*
 * Turns a list grid into an xlsx file: the user picks the name, the grid becomes one sheet of a
 * workbook, and saveWorkbook writes it. An empty result stands for a cancelled dialog as well as a
 * failed write, but only the failure shows a message.
 */
#include "ExcelExport.h"

#include "ExportProgress.h"
#include "Messages.h"
#include "Paths.h"
#include "VarGlobal.h"
#include "XlsxWriter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>

QString saveWorkbook(const XlsxWriter &book, const QString &fileName, ExportProgress *progress)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExportProgress own;
    ExportProgress &shown = progress ? *progress : own;
    QString error;
    // With 300 steps done on the caller's progress and 200 rows here, the rows count on from 300
    // to 500.
    const QString written = book.save(fileName, &error, shown.writing(book.rowCount()));
    // Restored before the message, which would otherwise wait for the user under the hourglass.
    QApplication::restoreOverrideCursor();
    if (written.isEmpty())
        showMessage("Die Excel-Datei <" + QDir::toNativeSeparators(XlsxWriter::withXlsxSuffix(fileName))
                        + "> konnte nicht geschrieben werden.\r" + error,
                    MsgType::Error);
    return written;
}

QString exportGridToExcel(QWidget *parent, ListGrid &grid, const QString &sheetName,
                          const SaveFileRequest &request, const GridSheet &how)
{
    const QString fileName = chooseSaveFile(parent, request);
    if (fileName.isEmpty())
        return {};
    XlsxWriter book;
    book.addSheet(sheetName, grid, how);
    return saveWorkbook(book, fileName);
}

SaveFileRequest xlsxExportRequest(const QString &title, const QString &fileName, const QString &filter)
{
    return {.title = title,
            .folder = subFolder(subFolder(PfadEigeneDaten, "Daten"), "Export"),
            .fileName = fileName,
            .filter = filter,
            .defaultSuffix = QStringLiteral("xlsx")};
}

QAction *addExcelColoursSetting(QMenu *exportMenu)
{
    QAction *colours = exportMenu->addMenu(QStringLiteral("Exporteinstellungen"))->addAction(QStringLiteral("Excelfarben verwenden"));
    colours->setCheckable(true);
    colours->setChecked(true);
    return colours;
}

GridSheet::Colours exportColours(const QAction *excelColours)
{
    // The action must not be null; its check mark counts as it stands at this call.
    return excelColours->isChecked() ? GridSheet::Colours::StandardPalette : GridSheet::Colours::Exact;
}
