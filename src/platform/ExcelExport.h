#pragma once

#include "SaveDialog.h"
#include "XlsxWriter.h"

class ExportProgress;
class ListGrid;
class QAction;
class QMenu;
class QWidget;

// The export of a list window: asks for the file (a cancelled dialog writes nothing), writes
// the grid as one sheet under the hourglass and reports a failure. Returns the file written,
// empty when none was.
QString exportGridToExcel(QWidget *parent, ListGrid &grid, const QString &sheetName,
                          const SaveFileRequest &request, const GridSheet &how = {});
// Writes a workbook built by the caller to a chosen file, reporting a failure the same way.
// Its rows count on `progress`, after the steps it has done, where the window shows how far
// its export is; otherwise a progress of its own shows them.
QString saveWorkbook(const XlsxWriter &book, const QString &fileName, ExportProgress *progress = nullptr);
// The question for an export's xlsx file, proposed in the user's own export folder.
SaveFileRequest xlsxExportRequest(const QString &title, const QString &fileName, const QString &filter);
// The export menu's "Exporteinstellungen" › "Excelfarben verwenden", checked as a window
// opens: whether its export writes the list's colours in Excel's standard palette or as they
// are.
QAction *addExcelColoursSetting(QMenu *exportMenu);
GridSheet::Colours exportColours(const QAction *excelColours);
