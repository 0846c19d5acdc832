// 100,000 rows of 10 columns from a list grid to an xlsx file, as the export of a large list
// writes them, next to the same cells written by plain library calls: streamed (constant
// memory, what the export uses) and held in memory (the library's default). The ratio to the
// streamed plain calls is what the export adds. The three writers run in turns, into a folder
// of the benchmark's own, so that the disk and the machine's neighbours weigh on each alike.
//
//   bench_xlsx [FOLDER]      (the files are written into a new folder there, by default in the
//                             temp folder, which is removed at the end)

#include "BenchSite.h"
#include "BenchTiming.h"
#include "ListGrid.h"
#include "SiteWords.h"
#include "VarGlobal.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

constexpr int Rows = 100000;
constexpr int Runs = 5;

QList<GridColumn> columns()
{
    return {
        {.caption = "Nr.", .width = 50, .sort = SortStyle::Number},
        {.caption = "Bezeichnung", .width = 200},
        {.caption = "MSR-Nummer", .width = 120},
        {.caption = "Standort", .width = 120},
        {.caption = "Preis", .width = 90, .sort = SortStyle::Number, .alignment = Qt::AlignRight, .decimals = 2},
        {.caption = "Menge", .width = 60, .sort = SortStyle::Number, .alignment = Qt::AlignRight, .decimals = 0},
        {.caption = "IBS-Datum", .width = 90, .sort = SortStyle::Date},
        {.caption = "Soll-Datum", .width = 90, .sort = SortStyle::Date},
        {.caption = "Status", .width = 50, .sort = SortStyle::Number},
        {.caption = "Bemerkung", .width = 200},
    };
}

QList<GridRow> site()
{
    const QStringList &kinds = bench::EquipmentKinds;
    const QStringList &places = bench::Places;
    QRandomGenerator random(42);
    QList<GridRow> rows;
    rows.reserve(Rows);
    const QDate start(2016, 1, 1);
    for (int i = 0; i < Rows; ++i)
        rows << GridRow{i + 1,
                        kinds[random.bounded(kinds.size())] + " " + QString::number(random.bounded(1000)),
                        QString("%1.%2.%3").arg(random.bounded(100)).arg(random.bounded(1000)).arg(i),
                        places[random.bounded(places.size())],
                        random.bounded(100000) / 100.0,
                        double(random.bounded(50)),
                        start.addDays(random.bounded(3650)),
                        start.addDays(random.bounded(3650)),
                        random.bounded(1, 5),
                        i % 7 == 0 ? QVariant("Wartung nach Herstellerangabe") : QVariant()};
    return rows;
}

// The same cells with the same formats, written straight through the library; streamed
// through the same temporary folder as the export.
void plain(const QString &file, const ListGrid &grid, bool constantMemory)
{
    const QByteArray name = QFile::encodeName(file);
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = const_cast<char *>(tmpDir.constData());
    lxw_workbook *book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Liste");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format *twoDecimals = workbook_add_format(book);
    format_set_num_format(twoDecimals, "#,##0.00");
    lxw_format *noDecimals = workbook_add_format(book);
    format_set_num_format(noDecimals, "#,##0");
    const int n = grid.rows().columnCount();
    for (int c = 0; c < n; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), grid.columnWidth(c) / 7.0, nullptr);
    for (int c = 0; c < n; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), grid.headerText(0, c).toUtf8().constData(), bold);
    for (int r = 0; r < grid.rowCount(); ++r) {
        const auto row = lxw_row_t(r + 1);
        for (int c = 0; c < n; ++c) {
            const QVariant v = grid.value(r, c);
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, lxw_col_t(c), &dt, date);
            } else if (v.typeId() == QMetaType::QString) {
                worksheet_write_string(sheet, row, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            } else {
                const int decimals = grid.column(c).decimals;
                worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(),
                                       decimals == 2 ? twoDecimals : decimals == 0 ? noDecimals : nullptr);
            }
        }
    }
    workbook_close(book);
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    const QTemporaryDir folder(QDir(app.arguments().value(1, QDir::tempPath())).filePath("bench_xlsx-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "no folder for the files: %s\n", qPrintable(folder.errorString()));
        return 1;
    }
    ListGrid grid;
    grid.setColumns(columns());
    grid.setRows(site());

    const QList<double> medians = bench::mediansInTurns(
        {[&] {
             XlsxWriter book;
             book.addSheet("Liste", grid);
             book.save(folder.filePath("bench_export.xlsx"));
         },
         [&] { plain(folder.filePath("bench_plain.xlsx"), grid, true); },
         [&] { plain(folder.filePath("bench_plain_memory.xlsx"), grid, false); }},
        Runs);
    const double ours = medians[0];
    const double streamed = medians[1];
    const double inMemory = medians[2];

    std::printf("%d rows x %d columns to xlsx, median of %d runs in turns\n", Rows, int(columns().size()), Runs);
    std::printf("  %-44s %8.0f ms  %5.2f x plain streamed\n", "export (XlsxWriter, grid as shown)", ours,
                ours / streamed);
    std::printf("  %-44s %8.0f ms\n", "plain library calls, constant memory", streamed);
    std::printf("  %-44s %8.0f ms  %5.2f x plain streamed\n", "plain library calls, held in memory", inMemory,
                inMemory / streamed);
    return 0;
}
