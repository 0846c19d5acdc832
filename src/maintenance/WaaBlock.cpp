/*
 * Converts between a list of texts and a grid text file that keeps them in column 0, and builds
 * the file name and folder for such blocks.
 */
#include "WaaBlock.h"

#include "GridTextFile.h"
#include "Paths.h"

#include <algorithm>

namespace WaaBlock {

bool save(const QString &fileName, const QStringList &texts, int offered)
{
    GridText grid;
    grid.columns = Columns;
    // With 3 texts out of 10 offered the grid gets 10 rows, the last 7 empty; load skips those.
    grid.rows = std::max(int(texts.size()), offered);
    for (int row = 0; row < texts.size(); ++row)
        grid.setCell(row, 0, texts[row]);
    return GridTextFile::save(fileName, grid);
}

std::optional<QStringList> load(const QString &fileName, QString *error)
{
    const std::optional<GridText> grid = GridTextFile::load(fileName, error);
    if (!grid)
        return std::nullopt;
    QStringList texts;
    for (int row = 0; row < grid->rows; ++row)
        if (const QString text = grid->cell(row, 0); !text.isEmpty())
            texts << text;
    return texts;
}

QString fileName(const QString &chosen)
{
    return chosen.contains(QLatin1String(".waa"), Qt::CaseInsensitive) ? chosen : chosen + ".waa";
}

QString folder(const QString &pfadDB)
{
    return subFolder(pfadDB, QStringLiteral("Listen"));
}

} // namespace WaaBlock
