#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class ListGrid;

// How a list goes into a sheet: its check boxes as TRUE and FALSE or left empty; its cells'
// colours left out, as they are, or each as the nearest colour of Excel's standard palette
// of 56 colours ("Excelfarben verwenden").
struct GridSheet
{
    enum class Colours { None, Exact, StandardPalette };
    bool checks = true;
    Colours colours = Colours::None;
};

// Builds a whole workbook, sheet by sheet, and writes it in one go. Texts stay texts (a
// value that starts with "=" is not a formula), numbers are numbers and dates are dates.
class XlsxWriter
{
public:
    // The grid as the user sees it: header rows with their merges, then the shown rows in
    // their order; hidden columns are left out, and an image is written as the words it stands
    // for (GridColumn::imageText). Numbers and dates that a number or date column holds as
    // text are written as numbers and dates. The rows are
    // read while the file is written: the grid must stay as it is until then.
    void addSheet(const QString &name, ListGrid &grid, const GridSheet &how = {});
    // Rows of values; widths in pixels per column (empty: Excel's own).
    void addSheet(const QString &name, const QList<QVariantList> &rows, const QList<int> &widths = {});
    // Header rows with cells merged over (row, column) to (lastRow, lastColumn), then
    // `rowCount` rows read from `cell` while the file is written, each cell on the colour
    // `fill` gives (none when invalid).
    struct Merge
    {
        int row, column, lastRow, lastColumn;
    };
    void addSheet(const QString &name, const QList<QVariantList> &headerRows, const QList<Merge> &headerMerges,
                  int rowCount, std::function<QVariant(int row, int column)> cell,
                  std::function<QColor(int row, int column)> fill);
    QStringList sheetNames() const;
    // The rows of every sheet together, headers included.
    qint64 rowCount() const;

    // Told while the workbook is written: the rows written so far (of rowCount()), then that
    // the rows are all written and the file is being packed.
    struct Progress
    {
        std::function<void(qint64 rows)> rows;
        std::function<void()> packing;
    };
    // Writes the workbook to fileName with ".xlsx" appended when it lacks it; an existing
    // file is replaced only when the new one was written completely. Returns the file
    // written, or an empty string with the reason in error. Written from the windows' thread,
    // the file is packed beside it while the windows are drawn, what the user does waiting.
    QString save(const QString &fileName, QString *error = nullptr, const Progress &progress = {}) const;

    // A sheet name Excel accepts: []:*?/\ become "_", at most 31 characters, no apostrophe at
    // either end, not empty, and numbered " (2)", " (3)" ... when taken (any case).
    static QString validSheetName(const QString &name, const QStringList &taken);
    // The file an export writes: the name as given when it ends in ".xlsx" or ".xls", else
    // with ".xlsx" appended.
    static QString withXlsxSuffix(const QString &fileName);
    // The colour of Excel's standard palette nearest to `colour`.
    static QColor standardPaletteColour(const QColor &colour);

private:
    struct Sheet
    {
        QString name;
        QList<QVariantList> rows; // every row, or a grid's header rows
        int rowCount = 0;
        // The rows below those held above, read from their source as they are written.
        std::function<QVariant(int row, int column)> cell;
        std::function<QColor(int row, int column)> fill;
        QList<int> widths;
        // Each column's number format, empty where its numbers go as they are.
        QList<QByteArray> numberFormats;
        int headerRows = 0;
        QList<Merge> merges;
    };
    QList<Sheet> m_sheets;
};
