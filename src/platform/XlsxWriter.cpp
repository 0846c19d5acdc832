#include "VariantKind.h"
#include "XlsxWriter.h"

#include "ListGrid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int MaxSheetName = 31;
constexpr int MaxCellText = 32767;

lxw_datetime toLxw(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

} // namespace

QString XlsxWriter::withXlsxSuffix(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? fileName : fileName + ".xlsx";
}

QString XlsxWriter::validSheetName(const QString &name, const QStringList &taken)
{
    QString base = name;
    for (QChar &ch : base)
        if (QStringLiteral("[]:*?/\\").contains(ch) || ch.category() == QChar::Other_Control)
            ch = u'_';
    while (base.startsWith(u'\''))
        base.remove(0, 1);
    base = base.left(MaxSheetName);
    while (base.endsWith(u'\''))
        base.chop(1);
    // Excel keeps "History" for itself.
    if (base.isEmpty() || base.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        base = base.isEmpty() ? QStringLiteral("Tabelle") : base + "_";
    const auto isTaken = [&](const QString &n) { return taken.contains(n, Qt::CaseInsensitive); };
    QString candidate = base;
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

void XlsxWriter::addSheet(const QString &name, const QList<QVariantList> &rows, const QList<int> &widths)
{
    Sheet s;
    s.name = validSheetName(name, sheetNames());
    s.rows = rows;
    s.widths = widths;
    m_sheets << s;
}

void XlsxWriter::addSheet(const QString &name, const ListGrid &grid)
{
    Sheet s;
    s.name = validSheetName(name, sheetNames());
    QList<int> columns;
    QHash<int, int> exported; // grid column -> sheet column
    for (int c = 0; c < grid.rows().columnCount(); ++c)
        if (!grid.isColumnHidden(c) && grid.column(c).kind != CellKind::Image) {
            exported.insert(c, int(columns.size()));
            columns << c;
            s.widths << grid.columnWidth(c);
            s.decimals << grid.column(c).decimals;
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
        if (first >= 0 && top >= 0 && (last > first || bottom > top)) {
            s.rows[top][first] = grid.headerText(span.row, span.column);
            s.merges << Merge{top, first, bottom, last};
        }
    }
    for (int r = 0; r < grid.rowCount(); ++r) {
        QVariantList cells;
        for (int c : columns)
            cells << (grid.column(c).kind == CellKind::Check ? QVariant(grid.isChecked(r, c)) : grid.value(r, c));
        s.rows << cells;
        for (const GridRow::Merge &m : grid.rows().gridRow(r).merges) {
            int first = -1, last = -1;
            for (int c = m.column; c < m.column + m.count; ++c)
                if (exported.contains(c)) {
                    if (first < 0)
                        first = exported[c];
                    last = exported[c];
                }
            if (first >= 0 && last > first)
                s.merges << Merge{int(s.rows.size()) - 1, first, int(s.rows.size()) - 1, last};
        }
    }
    m_sheets << s;
}

QString XlsxWriter::save(const QString &fileName, QString *error) const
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
    temp.close();
    const QByteArray tempPath = QFile::encodeName(temp.fileName());

    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook *book = workbook_new_opt(tempPath.constData(), &options);
    if (!book)
        return fail(QStringLiteral("Die Arbeitsmappe kann nicht angelegt werden."));
    lxw_format *headerFormat = workbook_add_format(book);
    format_set_bold(headerFormat);
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "dd.mm.yyyy hh:mm");
    QHash<int, lxw_format *> numberFormats;
    const auto numberFormat = [&](int decimals) -> lxw_format * {
        if (decimals < 0)
            return nullptr;
        if (!numberFormats.contains(decimals)) {
            lxw_format *f = workbook_add_format(book);
            const QByteArray pattern = decimals == 0 ? "#,##0" : "#,##0." + QByteArray(decimals, '0');
            format_set_num_format(f, pattern.constData());
            numberFormats.insert(decimals, f);
        }
        return numberFormats[decimals];
    };

    QString problem;
    for (const Sheet &s : m_sheets) {
        const QByteArray sheetName = s.name.toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName.constData());
        if (!sheet) {
            problem = "Ungültiger Tabellenname: " + s.name;
            break;
        }
        for (int c = 0; c < s.widths.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), s.widths[c] / 7.0, nullptr);
        for (int r = 0; r < s.rows.size(); ++r) {
            const bool header = r < s.headerRows;
            const QVariantList &cells = s.rows[r];
            for (int c = 0; c < cells.size(); ++c) {
                const QVariant &v = cells[c];
                const auto row = lxw_row_t(r);
                const auto col = lxw_col_t(c);
                // An invalid date shows as an empty cell in the grid, and so it is in the sheet.
                if (v.isNull() || ((v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                                   && !v.toDateTime().isValid()))
                    continue;
                if (v.typeId() == QMetaType::Bool) {
                    worksheet_write_boolean(sheet, row, col, v.toBool(), nullptr);
                } else if (v.typeId() == QMetaType::QDate) {
                    lxw_datetime dt = toLxw(v.toDate().startOfDay());
                    worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
                } else if (v.typeId() == QMetaType::QDateTime) {
                    lxw_datetime dt = toLxw(v.toDateTime());
                    worksheet_write_datetime(sheet, row, col, &dt, dateTimeFormat);
                } else if (isNumber(v)) {
                    const double d = v.toDouble();
                    if (std::isfinite(d))
                        worksheet_write_number(sheet, row, col, d, numberFormat(s.decimals.value(c, -1)));
                } else {
                    const QString text = v.toString();
                    if (text.isEmpty())
                        continue;
                    const QByteArray utf8 = text.left(MaxCellText).toUtf8();
                    worksheet_write_string(sheet, row, col, utf8.constData(), header ? headerFormat : nullptr);
                }
            }
        }
        for (const Merge &m : s.merges) {
            const QByteArray text = s.rows.value(m.row).value(m.column).toString().toUtf8();
            worksheet_merge_range(sheet, lxw_row_t(m.row), lxw_col_t(m.column), lxw_row_t(m.lastRow),
                                  lxw_col_t(m.lastColumn), text.constData(),
                                  m.row < s.headerRows ? headerFormat : nullptr);
        }
    }
    const lxw_error closed = workbook_close(book);
    if (!problem.isEmpty())
        return fail(problem);
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    // The temporary file was made for the owner alone; an export is an ordinary document.
    QFile::setPermissions(temp.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(tempPath.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QStringLiteral("Die Datei kann nicht geschrieben werden: ") + target);
    return target;
}
