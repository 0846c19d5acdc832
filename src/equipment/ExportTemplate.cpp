/*
 * Turns the choices for an equipment export into the lines of a template file and back. lines()
 * produces the text that write() stores; read() recognises a line by its prefix and gathers the
 * numbers in a fresh object, which is handed out only when no line was refused. Reading does not
 * depend on the order of the lines.
 */
#include "ExportTemplate.h"

#include "TextFile.h"

#include <algorithm>

namespace {

const QString Aggr = QStringLiteral("AGGR:");
const QString Tech = QStringLiteral("TECH:");
// Each prefix is exactly five characters, hence the space before the colon: read() cuts with
// left(5) and mid(5).
const QString Atp = QStringLiteral("ATP :");
const QString Chbo = QStringLiteral("CHBO:");

// A template holds a few hundred lines at most.
constexpr TextFileLimits EpvLimits{.maxLineLength = 256, .maxFileSize = 1 << 20};

} // namespace

QStringList ExportTemplate::lines() const
{
    QStringList out;
    for (int id : roots)
        out << Aggr + QString::number(id);
    // A missing output kind is written as 0, so it comes back from read() as 0 and no longer as
    // none.
    out << Tech + QString::number(ausgabeart.value_or(0));
    for (int id : types)
        out << Atp + QString::number(id);
    QList<int> codes = boxCodes;
    std::sort(codes.begin(), codes.end());
    for (int code : codes)
        out << Chbo + QString::number(code);
    return out;
}

std::optional<ExportTemplate> ExportTemplate::read(const QString &fileName, QString *error)
{
    TextFileReader reader(fileName, EpvLimits);
    const auto fail = [&]() -> std::optional<ExportTemplate> {
        if (error)
            *error = reader.error();
        return std::nullopt;
    };
    if (!reader.open())
        return fail();
    ExportTemplate t;
    while (const auto line = reader.nextLine()) {
        const QString prefix = line->left(5);
        QList<int> *target = nullptr;
        if (prefix.compare(Aggr, Qt::CaseInsensitive) == 0)
            target = &t.roots;
        else if (prefix.compare(Atp, Qt::CaseInsensitive) == 0)
            target = &t.types;
        else if (prefix.compare(Chbo, Qt::CaseInsensitive) == 0)
            target = &t.boxCodes;
        else if (prefix.compare(Tech, Qt::CaseInsensitive) != 0)
            continue; // not a line of the template
        bool ok = false;
        const int number = line->mid(5).trimmed().toInt(&ok);
        // Only a "TECH:" line gets here without a target; "TECH:2" is refused just like "TECH:x".
        const bool isTech = !target;
        if (!ok || (isTech && number != 0 && number != 1)) {
            reader.setLineError("\"" + *line + "\" ist keine gültige Angabe.");
            return fail();
        }
        if (isTech)
            t.ausgabeart = number;
        else
            target->append(number);
    }
    // The loop also ends when reading fails, so the error text decides whether the file was read
    // to its end.
    if (!reader.error().isEmpty())
        return fail();
    return t;
}

bool ExportTemplate::write(const QString &fileName, QString *error) const
{
    return TextFile::writeWindows1252(fileName, lines(), error);
}

QString ExportTemplate::withEpvSuffix(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".epv"), Qt::CaseInsensitive) ? fileName : fileName + ".epv";
}
