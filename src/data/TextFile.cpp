/*
 * Reads text files line by line within given limits and writes them in Windows-1252. A reader
 * needs open() first, then nextLine() until it gives nullopt; that stands for the end and for
 * damage alike, so error() must be asked afterwards, as readLines() does. Once m_error is set,
 * nothing more is read. Each line is decoded on its own.
 */
#include "TextFile.h"

#include <QDir>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five bytes Windows leaves
// undefined there keep their Latin-1 control characters.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(QByteArrayView bytes)
{
    // One character per byte, so the text has its final size from the start; leaving it
    // uninitialized works because the loop writes every position. Byte 0x80 becomes U+20AC, 0xE4
    // stays U+00E4.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// Reverses the table by searching it: U+20AC stands at index 0 and gives 0x80. A character beyond
// U+FFFF arrives as two surrogates and so gives two question marks.
char windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

namespace TextFile {

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text)
        *out++ = windows1252Byte(c.unicode());
    return bytes;
}

bool writeWindows1252(const QString &fileName, const QStringList &lines, QString *error)
{
    QSaveFile file(fileName);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toWindows1252(line) + "\r\n";
    // A failed open or a short write skips commit(), and QSaveFile then discards its temporary
    // file when it is destroyed, which keeps the old file intact.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Die Datei <%1> kann nicht geschrieben werden: %2")
                     .arg(QDir::toNativeSeparators(fileName), file.errorString());
    return false;
}

QString decode(QByteArrayView bytes)
{
    // hasError() tells something only after the conversion to QString has run, so text is made
    // first. A single byte 0xE4 followed by a plain letter is no valid UTF-8 and sends the whole
    // line to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

QString damagedText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Die Datei <%1> ist beschädigt: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

std::optional<QStringList> readLines(const QString &fileName, const TextFileLimits &limits, QString *error)
{
    TextFileReader reader(fileName, limits);
    QStringList lines;
    if (reader.open())
        while (const std::optional<QString> line = reader.nextLine())
            lines << *line;
    // Written on success too, which clears an old text of the caller's. Lines read before a
    // damaged one are dropped.
    if (error)
        *error = reader.error();
    if (!reader.error().isEmpty())
        return std::nullopt;
    return lines;
}

} // namespace TextFile

TextFileReader::TextFileReader(const QString &fileName, const TextFileLimits &limits)
    : m_file(fileName), m_limits(limits)
{
}

bool TextFileReader::open()
{
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Die Datei <%1> kann nicht gelesen werden: %2")
                      .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        return false;
    }
    if (m_limits.maxFileSize >= 0 && m_file.size() > m_limits.maxFileSize) {
        m_error = QStringLiteral("Die Datei <%1> ist zu gross: %2 Bytes, ihr Format fasst höchstens %3.")
                      .arg(QDir::toNativeSeparators(m_file.fileName()))
                      .arg(m_file.size())
                      .arg(m_limits.maxFileSize);
        m_file.close();
        return false;
    }
    return true;
}

std::optional<QString> TextFileReader::nextLine()
{
    if (!m_file.isOpen() || !m_error.isEmpty() || m_file.atEnd()
        || (m_limits.maxLines >= 0 && m_lineNumber >= m_limits.maxLines))
        return std::nullopt;
    // Room for the line, its CR LF and one byte more that tells a line that is too long, in a
    // buffer kept for the whole file: a fresh one per line costs more than the line itself.
    if (m_buffer.isEmpty())
        m_buffer.resize(m_limits.maxLineLength + 4);
    // readLine() keeps one byte for a closing NUL: with a limit of 4096 the buffer has 4100 bytes
    // and takes 4099, enough for 4097 and CR LF. An overlong line thus still measures more than
    // 4096 below.
    const qint64 read = m_file.readLine(m_buffer.data(), m_buffer.size());
    ++m_lineNumber;
    if (read < 0) {
        setLineError(m_file.errorString());
        return std::nullopt;
    }
    QByteArrayView bytes(m_buffer.constData(), read);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > m_limits.maxLineLength) {
        setLineError(QStringLiteral("länger als %1 Zeichen.").arg(m_limits.maxLineLength));
        return std::nullopt;
    }
    // A text file holds no NUL: such a file was cut off or overwritten by something else.
    if (bytes.contains('\0')) {
        setLineError(QStringLiteral("enthält Binärdaten."));
        return std::nullopt;
    }
    return TextFile::decode(bytes);
}

// The line is already counted when this runs, so the number fits. Closing the file makes later
// nextLine() calls end, also when the caller found the damage.
void TextFileReader::setLineError(const QString &reason)
{
    m_error = TextFile::damagedText(m_file.fileName(), QStringLiteral("Zeile %1: %2").arg(m_lineNumber).arg(reason));
    m_file.close();
}
