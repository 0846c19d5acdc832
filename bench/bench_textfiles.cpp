// Loading a grid text file of 100,000 lines, as an exported list of a large site gives it,
// next to reading the same bytes and splitting them into lines without any checks. Loading
// should grow with the file, line for line like the bare read.

#include "BenchTiming.h"
#include "GridTextFile.h"
#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Columns = 10;
constexpr int Rows = 9999; // with the size line and the ten widths: 100,001 lines

GridText site()
{
    GridText grid;
    grid.columns = Columns;
    grid.rows = Rows;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            grid.setCell(r, c, QStringLiteral("Pumpe %1.%2 Raum %3").arg(r).arg(c).arg(r % 97));
    return grid;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.txt"));
    if (!GridTextFile::save(file, site()))
        return 1;
    qsizetype lines = 0;
    const double bare = bench::median([&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        lines = f.readAll().split('\n').size() - 1;
    });
    int rows = 0;
    const double load = bench::median([&] { rows = GridTextFile::load(file).value_or(GridText()).rows; }, 1);
    std::printf("%lld lines, %d rows\n", static_cast<long long>(lines), rows);
    std::printf("%-36s %9.1f ms\n", "grid text file, load", load);
    std::printf("%-36s %9.1f ms   (x %.1f)\n", "same bytes, read and split", bare, bare > 0 ? load / bare : 0.0);
    return 0;
}
