// Filling a site's form: 2,000 items with three parts each (6,000 rows of twelve fields,
// sums with merged runs) into one sheet of a five-sheet template; the patch time alone.
#include "AgrExpRules.h"
#include "BenchTiming.h"
#include "XlsxTemplate.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

int main(int argc, char **argv)
{
    // QCoreApplication is enough, as nothing here draws a window.
    QCoreApplication app(argc, argv);
    // Template and output live in this folder, which is deleted with its contents when main
    // returns.
    QTemporaryDir dir;
    const QString vorlage = dir.filePath("Vorlage.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(vorlage).constData());
    lxw_format *gelb = workbook_add_format(wb);
    format_set_bg_color(gelb, LXW_COLOR_YELLOW);
    for (int s = 1; s <= 5; ++s) {
        lxw_worksheet *sheet = workbook_add_worksheet(wb, QString("Tabelle%1").arg(s).toUtf8().constData());
        // Columns 0, 3, 6 and 9 get the yellow format, since c % 3 is 0 there; the other eight are
        // written without one.
        for (int r = 0; r < 200; ++r)
            for (int c = 0; c < 12; ++c)
                worksheet_write_string(sheet, r, c, "Kopf", c % 3 ? nullptr : gelb);
    }
    // The library writes the file on closing and frees the workbook with its sheets and formats,
    // so this has to come before the patch reads the template.
    workbook_close(wb);

    AgrExpTable table(5);
    for (int item = 0; item < 2000; ++item)
        for (int part = 0; part < 3; ++part) {
            QMap<int, QString> row;
            row.insert(1, QString::number(part + 1));
            // The characters <, > and & must be escaped in a sheet's XML, so the timed patch has
            // them in 6,000 cells.
            row.insert(2, QString("Lüfter %1 <Dach> & Co").arg(item));
            row.insert(3, QString("Gebäude %1").arg(item / 50));
            row.insert(4, QString("MSR-%1").arg(item));
            row.insert(5, QString("Keilriemen %1").arg(part));
            row.insert(6, QString("%1,5").arg(item % 97));
            for (int c = 7; c <= 12; ++c)
                row.insert(c, QString("Wert %1/%2").arg(item).arg(c));
            table.addRow(row);
        }
    // With 50 items to a building, column 3 holds 40 different values, each on 150 rows.
    table.sortBy(3);
    QString error;
    table.sumUp(6, 3, 13, true, &error);
    const auto cells = table.cells();
    const auto merges = table.merges();
    const QString aus = dir.filePath("Aus.xlsx");
    // The table work is done by now, so each of the three runs times the patch alone.
    const double ms = bench::median([&] { XlsxTemplate::patch(vorlage, "Tabelle3", aus, cells, merges, &error); }, 3);
    QTextStream(stdout) << "patch of " << cells.size() << " cells, " << merges.size() << " merges: " << ms << " ms\n";
    return 0;
}
