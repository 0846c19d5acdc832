#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

// What a text format can hold. Files are chosen by users or copied from elsewhere, so no
// size in them is trusted: a line longer than the format allows, or a file larger than it,
// is damaged and is not read into memory.
struct TextFileLimits
{
    qsizetype maxLineLength = 4096; // bytes of one line, without its line end
    qsizetype maxLines = -1;        // lines the format holds; further lines are not read (-1: all)
    qint64 maxFileSize = -1;        // bytes; a larger file is refused at once (-1: no limit)
};

// The per-user settings, view and text files: some hundred lines, none of them long.
inline constexpr TextFileLimits SettingsFileLimits{.maxLineLength = 32768, .maxFileSize = 1 << 20};

// Reads a text file line by line within its limits. Lines come without their line ends and
// decoded as the system wrote them: UTF-8, or the Windows code page of older files.
class TextFileReader
{
public:
    TextFileReader(const QString &fileName, const TextFileLimits &limits);

    // False when the file is missing, unreadable or larger than its format: error() says why.
    bool open();
    // The next line; nullopt at the end of what is read, and on a damaged line (error() set).
    std::optional<QString> nextLine();
    // The number of the line nextLine() returned last, from 1.
    int lineNumber() const { return m_lineNumber; }
    // Empty while nothing went wrong; otherwise a text naming the file and, for a damaged
    // line, its number and what is wrong with it.
    QString error() const { return m_error; }
    // Marks the line read last as damaged for a reason the caller found in its content.
    void setLineError(const QString &reason);

private:
    QFile m_file;
    TextFileLimits m_limits;
    QByteArray m_buffer;
    int m_lineNumber = 0;
    QString m_error;
};

namespace TextFile {
// All lines of a file within its limits; nullopt with the reason in error when the file is
// missing, unreadable or damaged.
std::optional<QStringList> readLines(const QString &fileName, const TextFileLimits &limits,
                                     QString *error = nullptr);
// UTF-8, or the Windows code page (Windows-1252) when the bytes are no valid UTF-8.
QString decode(QByteArrayView bytes);
// The text in the Windows code page (Windows-1252) that text files for other programs of the
// site are written in; a character the code page lacks becomes "?".
QByteArray toWindows1252(const QString &text);
// Writes the lines in Windows-1252, each ended by CR LF, replacing the file as a whole or
// leaving the old one; false with the reason in error when it cannot be written.
bool writeWindows1252(const QString &fileName, const QStringList &lines, QString *error = nullptr);
// The text as a file of the system: "Die Datei <name> ist beschädigt: ..." .
QString damagedText(const QString &fileName, const QString &reason);
} // namespace TextFile
