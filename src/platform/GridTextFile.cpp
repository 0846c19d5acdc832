#include "GridTextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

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

QString encode(QString text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    text.replace(u'\r', QChar(9));
    text.replace(u'\n', QChar(8));
    text.replace(QChar(0), QChar(1));
    return text;
}

QString decodeCell(QString text)
{
    if (!text.contains(QChar(8)))
        return text;
    text.replace(QChar(9), u'\r');
    text.replace(QChar(8), u'\n');
    text.replace(QChar(1), QChar(0));
    return text;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool save(const QString &fileName, const GridText &grid)
{
    QStringList lines;
    lines << QString::number(grid.columns) + "," + QString::number(grid.rows);
    for (auto it = grid.widths.cbegin(); it != grid.widths.cend(); ++it)
        lines << "cw " + QString::number(it.key()) + "," + QString::number(it.value());
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const QString text = grid.cell(r, c);
            if (!text.isEmpty())
                lines << QString::number(c) + "," + QString::number(r) + "," + encode(text);
        }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join("\r\n") + "\r\n").toUtf8());
    return file.commit();
}

std::optional<GridText> load(const QString &fileName, QString *error)
{
    const QString corrupt = "File contains no data or corrupt file " + fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QStringList lines = decode(file.readAll()).split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    GridText grid;
    const QStringList size = lines.value(0).split(u',');
    grid.columns = size.value(0).trimmed().toInt();
    grid.rows = size.value(1).trimmed().toInt();
    if (grid.columns <= 0 || grid.rows <= 0) {
        if (error)
            *error = corrupt;
        return std::nullopt;
    }
    grid.cells = QList<QStringList>(grid.rows, QStringList(grid.columns));
    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1String("cw "))) {
            const QStringList cw = line.mid(3).split(u',');
            grid.widths.insert(cw.value(0).toInt(), cw.value(1).toInt());
            continue;
        }
        const qsizetype first = line.indexOf(u',');
        const qsizetype second = first < 0 ? -1 : line.indexOf(u',', first + 1);
        if (second < 0)
            continue;
        bool okColumn = false, okRow = false;
        const int column = line.left(first).toInt(&okColumn);
        const int row = line.mid(first + 1, second - first - 1).toInt(&okRow);
        if (okColumn && okRow && column >= 0 && column < grid.columns && row >= 0 && row < grid.rows)
            grid.cells[row][column] = decodeCell(line.mid(second + 1));
    }
    return grid;
}

} // namespace GridTextFile
