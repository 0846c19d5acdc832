/*
 * Collects sheets in memory and writes them out as one workbook through libxlsxwriter. Each
 * addSheet overload turns its source into a Sheet appended to m_sheets: header or plain rows are
 * stored as values, while data rows of a grid or callback sheet are fetched cell by cell during
 * save. Whatever those callbacks refer to, the grid above all, must therefore live and keep its
 * row numbering until save returns. Inside a Sheet, rows and columns count from 0 and header rows
 * come first, so the callbacks subtract the header count. save streams the sheets in the order
 * they were added into a temporary file, then renames it to the target.
 */
#include "VariantKind.h"
#include "XlsxWriter.h"

#include "BackgroundRead.h"
#include "DocumentPermissions.h"
#include "ListGrid.h"
#include "VarGlobal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QSet>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Excel's limit for a sheet name; it is compared with QString lengths, which count UTF-16 units.
constexpr int MaxSheetName = 31;
// Excel's limit for the text of one cell. save cuts longer text to this length, because the
// library refuses a longer string and the cell would stay empty.
constexpr int MaxCellText = 32767;

// Milliseconds go into the fractional seconds: 5 s and 250 ms become 5.25.
lxw_datetime toLxw(const QDate &d, const QTime &t = QTime(0, 0))
{
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// A column's numbers as Excel shows them: with its decimals and thousands separators, and
// amounts of money with the user's currency symbol where his format puts it ("1.234,50 €").
QByteArray numberFormatOf(const GridColumn &column)
{
    // An empty pattern means no number format; save turns it into a null format.
    if (column.decimals < 0 && !column.currency)
        return {};
    // A currency column with unset (negative) decimals gets two.
    const int decimals = column.decimals < 0 ? 2 : column.decimals;
    // Comma and point are pattern codes here, not the user's separators, which Excel puts in
    // itself on display. Two decimals give "#,##0.00", none give "#,##0".
    const QByteArray number = decimals == 0 ? "#,##0" : "#,##0." + QByteArray(decimals, '0');
    if (!column.currency)
        return number;
    const QString symbol = FmtSettings.currencySymbol();
    // The symbol becomes a quoted literal, so that its letters are not read as pattern codes. A
    // quote inside it would end the literal early and is removed.
    const QByteArray quoted = '"' + symbol.toUtf8().replace('"', "") + '"';
    // Formatting a sample amount shows on which side the user's format puts the symbol.
    return FmtSettings.toCurrencyString(1.0, symbol).startsWith(symbol) ? quoted + ' ' + number : number + ' ' + quoted;
}

} // namespace

// Applying it twice changes nothing: "list" becomes "list.xlsx", which is then kept.
QString XlsxWriter::withXlsxSuffix(const QString &fileName)
{
    // A name the user gave an Excel ending keeps it: Excel opens the workbook under either.
    const bool excel = fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
    return excel ? fileName : fileName + ".xlsx";
}

// Makes a name Excel accepts and that differs from those in taken. The order of steps matters:
// characters are replaced first, the length is cut next, and the number for a duplicate comes
// last, within the same length.
QString XlsxWriter::validSheetName(const QString &name, const QStringList &taken)
{
    QString base = name;
    for (QChar &ch : base)
        if (QStringLiteral("[]:*?/\\").contains(ch) || ch.category() == QChar::Other_Control)
            ch = u'_';
    // Excel allows no apostrophe at either end of a sheet name. Leading ones go before the cut, so
    // they use up none of the length.
    while (base.startsWith(u'\''))
        base.remove(0, 1);
    base = base.left(MaxSheetName);
    // Trailing apostrophes go after the cut, since cutting can leave one at the end that stood in
    // the middle before.
    while (base.endsWith(u'\''))
        base.chop(1);
    // Excel keeps "History" for itself.
    if (base.isEmpty() || base.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        base = base.isEmpty() ? QStringLiteral("Tabelle") : base + "_";
    // Excel treats "Data" and "data" as the same sheet name, hence the comparison without case.
    const auto isTaken = [&](const QString &n) { return taken.contains(n, Qt::CaseInsensitive); };
    QString candidate = base;
    // Each try starts again from base, so suffixes do not pile up. A 31-character base loses 4
    // characters to " (2)": 27 + 4 = 31.
    for (int n = 2; isTaken(candidate); ++n) {
        const QString suffix = " (" + QString::number(n) + ")";
        candidate = base.left(MaxSheetName - suffix.size()) + suffix;
    }
    return candidate;
}

QStringList XlsxWriter::sheetNames() const
{
    QStringList names;
    for (const Sheet &s : m_sheets)
        names << s.name;
    return names;
}

// Header rows count too. The sum is the number that progress.rows reaches in save when all sheets
// are written.
qint64 XlsxWriter::rowCount() const
{
    qint64 rows = 0;
    for (const Sheet &s : m_sheets)
        rows += s.rowCount;
    return rows;
}

// All rows are stored here, so rowCount equals rows.size() and save does not need the cell
// callback, which stays unset.
void XlsxWriter::addSheet(const QString &name, const QList<QVariantList> &rows, const QList<int> &widths)
{
    Sheet s;
    s.name = validSheetName(name, sheetNames());
    s.rows = rows;
    s.rowCount = int(rows.size());
    s.widths = widths;
    m_sheets << s;
}

// Takes over the grid as shown: hidden columns, hidden rows and header rows of height 0 are left
// out, and merges are renumbered to what remains. Header texts are copied now, but the data cells
// are read through the captured grid reference during save.
void XlsxWriter::addSheet(const QString &name, ListGrid &grid, const GridSheet &how)
{
    grid.readAll();
    Sheet s;
    s.name = validSheetName(name, sheetNames());
    // Sheet column to grid column, the reverse of exported. With grid column 1 of three hidden,
    // columns is {0, 2} and exported maps 0 to 0 and 2 to 1.
    QList<int> columns;
    QHash<int, int> exported; // grid column -> sheet column
    for (int c = 0; c < grid.rows().columnCount(); ++c)
        if (!grid.isColumnHidden(c)) {
            exported.insert(c, int(columns.size()));
            columns << c;
            s.widths << grid.columnWidth(c);
            s.numberFormats << numberFormatOf(grid.column(c));
        }
    QHash<int, int> headerRow; // grid header row -> sheet row
    for (int r = 0; r < grid.headerRowCount(); ++r) {
        if (grid.header().rowHeight(r) == 0)
            continue;
        headerRow.insert(r, int(s.rows.size()));
        QVariantList cells;
        for (int c : columns)
            cells << grid.headerText(r, c);
        s.rows << cells;
    }
    s.headerRows = int(s.rows.size());
    // A header span shrinks to its exported part. A span over grid columns 0 to 2 with column 1
    // hidden becomes sheet columns 0 to 1; if no column or no row of it is left, first or top
    // stays -1 and it is dropped.
    for (const GridHeader::Span &span : grid.header().merges()) {
        int first = -1, last = -1, top = -1, bottom = -1;
        for (int c = span.column; c < span.column + span.columnSpan; ++c)
            if (exported.contains(c)) {
                if (first < 0)
                    first = exported[c];
                last = exported[c];
            }
        for (int r = span.row; r < span.row + span.rowSpan; ++r)
            if (headerRow.contains(r)) {
                if (top < 0)
                    top = headerRow[r];
                bottom = headerRow[r];
            }
        // A single remaining cell is no merge; the library rejects such a range.
        if (first >= 0 && top >= 0 && (last > first || bottom > top)) {
            // The text comes from the span's own first cell, which may itself be hidden, and goes
            // to the first exported cell.
            s.rows[top][first] = grid.headerText(span.row, span.column);
            s.merges << Merge{top, first, bottom, last};
        }
    }
    // The shown rows are read from the grid while the file is written, not copied first.
    QList<CellKind> kinds;
    for (int c : columns)
        kinds << grid.column(c).kind;
    // The grid as shown: a row the user hid (an empty row hidden, a row filtered out) is not written.
    QList<int> shown;
    // The list of shown rows is fixed here; hiding or showing rows later does not change the
    // sheet.
    for (int r = 0; r < grid.rowCount(); ++r)
        if (!grid.isRowHidden(r))
            shown << r;
    s.rowCount = s.headerRows + int(shown.size());
    // The lists are captured by value, the grid by reference. row is a sheet row: with 2 header
    // rows, sheet row 5 is shown[3]. A null QVariant leaves the cell without a value.
    s.cell = [&grid, columns, kinds, shown, withChecks = how.checks, first = s.headerRows](int row, int column) {
        const int r = shown[row - first];
        const int c = columns[column];
        switch (kinds[column]) {
        case CellKind::Check:
            return withChecks ? QVariant(grid.isChecked(r, c)) : QVariant();
        case CellKind::Image: {
            const QString text = grid.rows().imageText(r, c);
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        default:
            return grid.rows().typedValue(r, c);
        }
    };
    // Without colours, fill stays unset, and save then gives numbers their column's format instead
    // of a fill format.
    if (how.colours != GridSheet::Colours::None)
        s.fill = [&grid, columns, shown, palette = how.colours == GridSheet::Colours::StandardPalette,
                  first = s.headerRows](int row, int column) {
            // An invalid colour means no fill and is passed on as it is; the palette search would
            // take it for black.
            const QColor colour = grid.rows().gridRow(shown[row - first]).styles.value(columns[column]).background;
            return palette && colour.isValid() ? standardPaletteColour(colour) : colour;
        };
    for (int i = 0; i < shown.size(); ++i) {
        const int r = shown[i];
        const int sheetRow = s.headerRows + i;
        // These merges lie within one row. They shrink to the exported columns like the header
        // spans, and one reduced to a single column is dropped.
        for (const GridRow::Merge &m : grid.rows().gridRow(r).merges) {
            int first = -1, last = -1;
            for (int c = m.column; c < m.column + m.count; ++c)
                if (exported.contains(c)) {
                    if (first < 0)
                        first = exported[c];
                    last = exported[c];
                }
            if (first >= 0 && last > first)
                s.merges << Merge{sheetRow, first, sheetRow, last};
        }
    }
    m_sheets << s;
}

// cell and fill count data rows from 0, headerMerges count sheet rows. At least one header row is
// needed: no widths are set here, so the length of the first header row decides how many columns
// save asks cell for.
void XlsxWriter::addSheet(const QString &name, const QList<QVariantList> &headerRows, const QList<Merge> &headerMerges,
                          int rowCount, std::function<QVariant(int row, int column)> cell,
                          std::function<QColor(int row, int column)> fill)
{
    Sheet s;
    s.name = validSheetName(name, sheetNames());
    s.rows = headerRows;
    s.headerRows = int(headerRows.size());
    s.rowCount = s.headerRows + rowCount;
    s.merges = headerMerges;
    // save passes sheet rows, so the header count is taken off: with 1 header row, sheet row 1
    // asks the caller for row 0.
    s.cell = [cell = std::move(cell), first = s.headerRows](int row, int column) { return cell(row - first, column); };
    if (fill)
        s.fill = [fill = std::move(fill), first = s.headerRows](int row, int column) { return fill(row - first, column); };
    m_sheets << s;
}

// Returns the palette entry with the smallest squared RGB distance; on a tie the earlier entry
// wins. For (250, 10, 10), pure red is at 25 + 100 + 100 = 225 and is chosen. Alpha is ignored and
// the result is opaque.
QColor XlsxWriter::standardPaletteColour(const QColor &colour)
{
    static const QList<QRgb> palette{
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x00CCFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF,
        0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366,
        0x339966, 0x003300, 0x333300, 0x993300, 0x333399, 0x333333};
    const auto distance = [&](QRgb p) {
        const int r = qRed(p) - colour.red(), g = qGreen(p) - colour.green(), b = qBlue(p) - colour.blue();
        return r * r + g * g + b * b;
    };
    return QColor::fromRgb(*std::min_element(palette.begin(), palette.end(),
                                             [&](QRgb a, QRgb b) { return distance(a) < distance(b); }));
}

// Returns the path written, which may carry an added suffix, or an empty string with the reason in
// error.
QString XlsxWriter::save(const QString &fileName, QString *error, const Progress &progress) const
{
    const QString target = withXlsxSuffix(fileName);
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return QString();
    };
    // Written beside the target first, so that a failure leaves any older file as it was.
    QTemporaryFile temp(QFileInfo(target).absolutePath() + "/.vexa-XXXXXX.xlsx");
    if (!temp.open())
        return fail(temp.errorString());
    // Opening only claimed a unique name; the library opens the file itself by that name. The
    // object stays alive, so its destructor removes the file on a failure.
    temp.close();
    const QByteArray tempPath = QFile::encodeName(temp.fileName());

    // Rows go out in order, so the library keeps one row in memory at a time and streams
    // the rest through a temporary file instead of holding the whole sheet.
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpDir.constData());
    lxw_workbook *book = workbook_new_opt(tempPath.constData(), &options);
    if (!book)
        return fail(QStringLiteral("Die Arbeitsmappe kann nicht angelegt werden."));
    // Formats belong to the workbook and are freed with it in workbook_close, so the maps below
    // must not outlive this call.
    lxw_format *headerFormat = workbook_add_format(book);
    format_set_bold(headerFormat);
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "dd.mm.yyyy hh:mm");
    QHash<QByteArray, lxw_format *> numberFormats;
    // One format per pattern is shared by all sheets, however many columns use it.
    const auto numberFormat = [&](const QByteArray &pattern) -> lxw_format * {
        if (pattern.isEmpty())
            return nullptr;
        if (!numberFormats.contains(pattern)) {
            lxw_format *f = workbook_add_format(book);
            format_set_num_format(f, pattern.constData());
            numberFormats.insert(pattern, f);
        }
        return numberFormats[pattern];
    };
    // A coloured cell keeps its column's number format.
    QHash<QPair<QRgb, QByteArray>, lxw_format *> fillFormats;
    const auto fillFormat = [&](const QColor &colour, const QByteArray &pattern) -> lxw_format * {
        if (!colour.isValid())
            return nullptr;
        // The mask takes off the alpha byte, as the library expects plain RGB: 0xFFFF0000 becomes
        // 0xFF0000.
        const QPair<QRgb, QByteArray> key(colour.rgb() & 0xFFFFFF, pattern);
        if (!fillFormats.contains(key)) {
            lxw_format *f = workbook_add_format(book);
            format_set_bg_color(f, key.first);
            if (!pattern.isEmpty())
                format_set_num_format(f, pattern.constData());
            fillFormats.insert(key, f);
        }
        return fillFormats[key];
    };

    // A bad sheet is noted here instead of returning at once, because the workbook must still be
    // closed to free it.
    QString problem;
    qint64 written = 0;
    for (const Sheet &s : m_sheets) {
        const QByteArray sheetName = s.name.toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName.constData());
        if (!sheet) {
            problem = "Ungültiger Tabellenname: " + s.name;
            break;
        }
        // The library wants widths in characters, the sheet holds them in units of a seventh: 140
        // becomes 20.
        for (int c = 0; c < s.widths.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), s.widths[c] / 7.0, nullptr);
        QList<lxw_format *> columnFormats;
        for (const QByteArray &pattern : s.numberFormats)
            columnFormats << numberFormat(pattern);

        // A merge is registered with the library once its last row is reached, since a
        // row once left cannot be written again. The cells of a header merge are written
        // with its format row by row before that: its text in the first, blanks in the rest.
        QMultiHash<int, const Merge *> mergesEndingAt;
        // The cells of a header merge other than its first. A merge over rows 0 to 1 and columns 2
        // to 3 gives (0,3), (1,2) and (1,3).
        QSet<QPair<int, int>> coveredHeaderCells;
        for (const Merge &m : s.merges) {
            mergesEndingAt.insert(m.lastRow, &m);
            if (m.row < s.headerRows)
                for (int r = m.row; r <= m.lastRow; ++r)
                    for (int c = m.column; c <= m.lastColumn; ++c)
                        if (r != m.row || c != m.column)
                            coveredHeaderCells.insert({r, c});
        }

        // Writes one value by its type. own is the cell's fill format, or null; with it, a null
        // value or empty text still writes a blank cell, so that the colour shows.
        const auto write = [&](lxw_row_t row, lxw_col_t col, const QVariant &v, bool header,
                               lxw_format *own = nullptr) {
            if (v.isNull()) {
                if (own)
                    worksheet_write_blank(sheet, row, col, own);
                return;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
                worksheet_write_boolean(sheet, row, col, v.toBool(), nullptr);
                return;
            // An invalid date shows as an empty cell in the grid, and so it is in the sheet.
            case QMetaType::QDate: {
                const QDate day = v.toDate();
                if (!day.isValid())
                    return;
                lxw_datetime dt = toLxw(day);
                worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
                return;
            }
            case QMetaType::QDateTime: {
                const QDateTime at = v.toDateTime();
                if (!at.isValid())
                    return;
                lxw_datetime dt = toLxw(at.date(), at.time());
                worksheet_write_datetime(sheet, row, col, &dt, dateTimeFormat);
                return;
            }
            default:
                if (isNumber(v)) {
                    const double d = v.toDouble();
                    // NaN and infinity have no number form in a sheet, so nothing is written for
                    // them. own comes first because it already carries the column's number format.
                    if (std::isfinite(d))
                        worksheet_write_number(sheet, row, col, d, own ? own : columnFormats.value(col));
                    return;
                }
                const QString text = v.toString();
                if (text.isEmpty()) {
                    if (own)
                        worksheet_write_blank(sheet, row, col, own);
                    return;
                }
                const QByteArray utf8 = text.left(MaxCellText).toUtf8();
                worksheet_write_string(sheet, row, col, utf8.constData(), header ? headerFormat : own);
            }
        };
        // Without stored rows the widths give the column count, as for a grid whose header rows
        // are all hidden.
        const int columnCount = int(s.rows.isEmpty() ? s.widths.size() : s.rows.first().size());
        // Rows must be written in ascending order: in constant-memory mode a finished row is
        // flushed and later writes to it are lost.
        for (int r = 0; r < s.rowCount; ++r) {
            const bool header = r < s.headerRows;
            const auto row = lxw_row_t(r);
            // Stored rows come first, the header or a whole plain sheet; rows beyond them are
            // fetched through the cell callback.
            if (r < s.rows.size()) {
                const QVariantList &cells = s.rows[r];
                for (int c = 0; c < cells.size(); ++c) {
                    if (header && coveredHeaderCells.contains({r, c}))
                        worksheet_write_blank(sheet, row, lxw_col_t(c), headerFormat);
                    else
                        write(row, lxw_col_t(c), cells[c], header);
                }
            } else {
                for (int c = 0; c < columnCount; ++c)
                    write(row, lxw_col_t(c), s.cell(r, c), false,
                          s.fill ? fillFormat(s.fill(r, c), s.numberFormats.value(c)) : nullptr);
            }
            // An empty text without a format writes no cell, so a data row's merge keeps the
            // value written above as it is typed.
            for (auto it = mergesEndingAt.constFind(r); it != mergesEndingAt.constEnd() && it.key() == r; ++it) {
                // worksheet_merge_range writes the text to the first cell again. For a one-row
                // header merge that replaces the value just written, so the same text is passed;
                // for a taller one the first row has already left memory and keeps what was
                // written then.
                const Merge &m = **it;
                const bool headerMerge = m.row < s.headerRows;
                const QByteArray text = headerMerge ? s.rows.value(m.row).value(m.column).toString().toUtf8() : "";
                worksheet_merge_range(sheet, lxw_row_t(m.row), lxw_col_t(m.column), row, lxw_col_t(m.lastColumn),
                                      text.constData(), headerMerge ? headerFormat : nullptr);
            }
            if (progress.rows)
                progress.rows(++written);
        }
    }
    if (progress.packing)
        progress.packing();
    // Packing takes longer than writing the rows: the windows go on being drawn meanwhile. The
    // library's workbook is this call's own, and its rows are written.
    const lxw_error closed = BackgroundReads::besideTheWindows<lxw_error>([book] { return workbook_close(book); });
    // A noted sheet problem is reported before any error from closing, as it names the sheet.
    if (!problem.isEmpty())
        return fail(problem);
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    // Done before the rename, so the target does not appear under its name before this call has
    // run.
    setDocumentPermissions(temp.fileName());
    // Renaming works within one file system, another reason for placing the temporary file in the
    // target's folder.
    if (std::rename(tempPath.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QStringLiteral("Die Datei kann nicht geschrieben werden: ") + target);
    return target;
}
