#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The text save format of a grid, UTF-8 with a byte-order mark and CR LF line ends: line 1
// "columns,rows"; one line "cw column,width" for every column in order; one line
// "column,row,text" per non-empty cell. A text with line breaks is stored on one line with
// each break as CR LF, carriage return as character 9, line feed as 8 and character 0 as 1.
struct GridText
{
    int columns = 0;
    int rows = 0;
    QHash<int, int> widths;
    QList<QStringList> cells; // rows x columns

    QString cell(int row, int column) const { return cells.value(row).value(column); }
    void setCell(int row, int column, const QString &text);
};

namespace GridTextFile {
bool save(const QString &fileName, const GridText &grid);
// Missing, unreadable, empty or damaged files give nullopt and the reason in error, which
// names the file and, for a damaged one, the line and what is wrong with it.
std::optional<GridText> load(const QString &fileName, QString *error = nullptr);
} // namespace GridTextFile
