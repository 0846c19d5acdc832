#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// An instruction block: the texts of a list kept as a ".waa" file in the data root's
// "Listen" folder, to be pasted into any list. The file is the grid text save of a
// seven-column scratch grid that uses column 0 only, one text per row.
namespace WaaBlock {

inline constexpr int Columns = 7;

// Writes the texts, rows 0 ... in order, in a grid of as many rows as texts were offered
// for saving (line 1 tells that count). False when the file cannot be written.
bool save(const QString &fileName, const QStringList &texts, int offered);
// The non-empty texts of column 0 in row order; nullopt with the reason when the file is
// missing, unreadable, empty or damaged.
std::optional<QStringList> load(const QString &fileName, QString *error = nullptr);
// The name a block is saved under: ".waa" appended unless the chosen name already has it.
QString fileName(const QString &chosen);
// Where blocks are kept: the data root's "Listen" folder.
QString folder(const QString &pfadDB);

} // namespace WaaBlock
