#pragma once
#include "XlsxWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

// Fills cells of one sheet of a user's own workbook (.xlsx/.xlsm) and saves the result as a
// new file. Sites keep their forms in such workbooks: everything but the cells written
// stays exactly as the user made it. Only the chosen sheet's XML is rewritten; every other
// entry of the package is copied unchanged, but for two marks in the workbook's parts: the
// workbook asks to be recalculated on opening (the template's own formulas may sum the
// filled cells), and when a cell that held a formula is overwritten, the calculation chain
// is dropped (Excel rebuilds it on opening).
class XlsxTemplate
{
public:
    struct Cell
    {
        enum Kind { Text, Number, Formula };
        int row = 1;    // 1-based sheet row
        int column = 1; // 1-based sheet column (1 = A)
        Kind kind = Text;
        QString text;      // the text, or the formula without its leading "="
        double number = 0; // the number, or the formula's cached value
    };
    struct Merge
    {
        int row, column, lastRow, lastColumn;
    };

    // The sheet names in the workbook's order; empty with the reason in error when the file
    // cannot be read as a workbook.
    static QStringList sheetNames(const QString &workbook, QString *error = nullptr);

    // Writes template with cells and merges put into sheet to output (through a temporary
    // file in output's folder, renamed at the end). A new merge that overlaps one of the
    // sheet's merges, or an earlier new one, is left out. A new cell takes the format of its
    // row or column; an existing one keeps its own. Returns false with the reason in error
    // (also for a cell outside the sheet or the master cell of a formula that other cells
    // share); output is then left as it was. `progress` is told the cells written so far (of
    // cells), then that the file is being packed; packed from the windows' thread, the file is
    // packed beside it while the windows are drawn.
    static bool patch(const QString &templatePath, const QString &sheet, const QString &output,
                      const QList<Cell> &cells, const QList<Merge> &merges, QString *error = nullptr,
                      const XlsxWriter::Progress &progress = {});

    // The merged ranges of a sheet of the workbook; empty when it has none or cannot be read.
    static QList<Merge> sheetMerges(const QString &workbook, const QString &sheet);

    // Column letters: 1 "A", 27 "AA", 16384 "XFD"; empty outside 1 to maxColumn.
    static QString columnLetters(int column);
    static constexpr int maxColumn = 16384;
    static constexpr int maxRow = 1048576;
    // No part of a real template comes near these: a larger part or more entries make the
    // file refused before anything is read into memory.
    static constexpr qsizetype maxPartBytes = qsizetype(64) << 20;
    static constexpr qsizetype maxEntries = 10000;
};
