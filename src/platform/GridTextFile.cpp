/*
 * Writes a grid of texts to a line-based text file and reads it back. The first line holds the
 * column and row counts, "cw" lines the column widths, and every other line one cell as column,
 * row and text. encode and decodeCell turn line breaks inside a cell into control characters and
 * back, so that a cell stays on one line. load checks the counts against the limits before it
 * allocates rows, and gives either a whole grid or an error.
 */
#include "GridTextFile.h"

#include "TextFile.h"

#include <QFile>
#include <QSaveFile>

// Grows the rows and the row's cells as needed, so cells may be set in any order and the gaps hold
// empty strings.
void GridText::setCell(int row, int column, const QString &text)
{
    while (cells.size() <= row)
        cells.append(QStringList());
    QStringList &r = cells[row];
    while (r.size() <= column)
        r.append(QString());
    r[column] = text;
}

namespace GridTextFile {

namespace {

// What the lists of the system hold, with room to spare: templates and instruction blocks
// have a few hundred rows, exported lists some hundred thousand.
constexpr int MaxColumns = 1000;
constexpr int MaxRows = 1000000;
// Tighter than the two limits above together: a file of 1000000 rows can have at most 4 columns.
constexpr qint64 MaxCells = 4000000;
constexpr qsizetype MaxLineLength = 1 << 20;
constexpr qint64 MaxFileSize = qint64(256) << 20;
// The width of a column the grid was given none for.
constexpr int DefaultColumnWidth = 64;

// Every line break is written as CR LF: an editor hands over bare line feeds, and a line
// feed written as it is would end the file's line in the middle of the cell.
QString encode(QString text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    // Both kinds of break become a bare line feed first; otherwise the last of these three steps
    // would double the carriage return of a CR LF. A line feed between "a" and "b" ends up as
    // characters 9 and 8 between them.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    text.replace(u'\r', QChar(9));
    text.replace(u'\n', QChar(8));
    text.replace(QChar(0), QChar(1));
    return text;
}

QString decodeCell(QString text)
{
    // Character 8 marks a text that encode changed. Without it the text is returned as it is, so a
    // tab in a cell of one line stays a tab.
    if (!text.contains(QChar(8)))
        return text;
    text.replace(QChar(9), u'\r');
    text.replace(QChar(8), u'\n');
    text.replace(QChar(1), QChar(0));
    return text;
}

} // namespace

bool save(const QString &fileName, const GridText &grid)
{
    QStringList lines;
    lines << QString::number(grid.columns) + "," + QString::number(grid.rows);
    for (int c = 0; c < grid.columns; ++c)
        lines << "cw " + QString::number(c) + "," + QString::number(grid.widths.value(c, DefaultColumnWidth));
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const QString text = grid.cell(r, c);
            // Empty cells are left out to keep the file small; load leaves them empty. The column
            // comes before the row: "abc" in row 3, column 1 becomes "1,3,abc".
            if (!text.isEmpty())
                lines << QString::number(c) + "," + QString::number(r) + "," + encode(text);
        }
    // QSaveFile writes to a temporary file and replaces the old one only in commit, which returns
    // false if a write failed, so a failed save leaves the old file whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("\xEF\xBB\xBF" + (lines.join("\r\n") + "\r\n").toUtf8());
    return file.commit();
}

std::optional<GridText> load(const QString &fileName, QString *error)
{
    const auto fail = [&](const QString &reason) -> std::optional<GridText> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    TextFileReader reader(fileName, {.maxLineLength = MaxLineLength, .maxFileSize = MaxFileSize});
    if (!reader.open())
        return fail(reader.error());
    const std::optional<QString> first = reader.nextLine();
    if (!first && !reader.error().isEmpty())
        return fail(reader.error());
    GridText grid;
    // An empty file or a count that is no number gives 0 here and is turned down below.
    const QStringList size = first.value_or(QString()).split(u',');
    grid.columns = size.value(0).trimmed().toInt();
    grid.rows = size.value(1).trimmed().toInt();
    if (grid.columns <= 0 || grid.rows <= 0)
        return fail("File contains no data or corrupt file " + fileName);
    if (grid.columns > MaxColumns || grid.rows > MaxRows || qint64(grid.columns) * grid.rows > MaxCells) {
        reader.setLineError(QStringLiteral("%1 Spalten und %2 Zeilen; das Format fasst höchstens %3 Spalten, "
                                           "%4 Zeilen und %5 Zellen.")
                                .arg(grid.columns)
                                .arg(grid.rows)
                                .arg(MaxColumns)
                                .arg(MaxRows)
                                .arg(MaxCells));
        return fail(reader.error());
    }
    grid.cells = QList<QStringList>(grid.rows);
    // One line per column width and per cell is all the format holds.
    const qint64 maxLines = 1 + grid.columns + qint64(grid.columns) * grid.rows;
    // For 3 columns and 2 rows that is 1 + 3 + 6 = 10 lines; what follows them is not read.
    while (reader.lineNumber() < maxLines) {
        const std::optional<QString> line = reader.nextLine();
        if (!line)
            break;
        if (line->startsWith(QLatin1String("cw "))) {
            const QStringList cw = line->mid(3).split(u',');
            bool okColumn = false, okWidth = false;
            const int column = cw.value(0).toInt(&okColumn);
            const int width = cw.value(1).toInt(&okWidth);
            if (okColumn && okWidth && column >= 0 && column < grid.columns)
                grid.widths.insert(column, width);
            continue;
        }
        // Only the first two commas separate, so "1,3,a,b" is the text "a,b" in column 1, row 3.
        // Lines with fewer commas, bad numbers or a place outside the grid are skipped, and a cell
        // given twice keeps the later text.
        const qsizetype firstComma = line->indexOf(u',');
        const qsizetype second = firstComma < 0 ? -1 : line->indexOf(u',', firstComma + 1);
        if (second < 0)
            continue;
        bool okColumn = false, okRow = false;
        const int column = line->left(firstComma).toInt(&okColumn);
        const int row = line->mid(firstComma + 1, second - firstComma - 1).toInt(&okRow);
        if (okColumn && okRow && column >= 0 && column < grid.columns && row >= 0 && row < grid.rows)
            grid.setCell(row, column, decodeCell(line->mid(second + 1)));
    }
    // nextLine gives nothing both at the end and on an error, so the error is asked for here, and
    // a grid read halfway is not returned.
    if (!reader.error().isEmpty())
        return fail(reader.error());
    return grid;
}

} // namespace GridTextFile
