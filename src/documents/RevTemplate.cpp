/*
 * Keeps the settings of a revision report and converts them to and from template lines. load()
 * passes the file's lines to apply(), or an empty list when there is no file yet, and save()
 * writes what lines() builds. Unlike ticks and filters, the order of the sections is fixed by
 * their numbers.
 */
#include "RevTemplate.h"

#include "TextFile.h"

#include <QFileInfo>

#include <set>

const QStringList &RevTemplate::sectionNames()
{
    static const QStringList names{
        "Aggregatebezeichnung",        "MSR-Nummer", "Maschinennummer", "Wartungs- / Störungstext",
        "Wartungs- / Störungsherkunft", "Istdatum",   "Wartungstdetails", "Anweisungen / Arbeiten",
        "Bearbeiter",                  "Feedback-Bemerkungen", "Kostendetails",
    };
    return names;
}

QStringList RevTemplate::lines() const
{
    QStringList out;
    if (wartungen)
        out << QStringLiteral("CBWartungen");
    if (stoerungen)
        out << QStringLiteral("CBStoerungen");
    out << "Titel" + titel;
    // Every section is written, unticked ones too, so their filters survive saving and loading.
    for (int n = 1; n <= SectionCount; ++n)
        out << QString("Nr=%1;%2;%3;").arg(n).arg(section(n).ticked ? "TRUE" : "FALSE", section(n).filter);
    return out;
}

void RevTemplate::apply(const QStringList &lines, bool atCreation)
{
    bool anySectionLine = false;
    std::set<int> named;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("Nr=")))
            continue;
        // Set before the line is checked, so even a malformed "Nr=" line keeps the defaults below
        // from being applied.
        anySectionLine = true;
        const QStringList parts = line.mid(3).split(QLatin1Char(';'));
        if (parts.size() < 4)
            continue;
        bool isNumber = false;
        const int n = parts[0].toInt(&isNumber);
        if (!isNumber || n < 1 || n > SectionCount)
            continue;
        // Anything but "FALSE" ticks the section, and a later line for the same number replaces an
        // earlier one.
        section(n) = {parts[1] != QLatin1String("FALSE"), parts[2]};
        named.insert(n);
    }
    // Without `atCreation`, sections that no line names keep their present tick and filter.
    if (atCreation) {
        for (int n = 1; n <= SectionCount; ++n)
            if (!named.count(n))
                section(n) = {!anySectionLine, QStringLiteral("*")};
    }
    // Runs after both steps above, because either can untick a section: "Nr=4;FALSE;*;" still ends
    // up ticked.
    for (int n = 1; n <= SectionCount; ++n)
        if (alwaysTicked(n))
            section(n).ticked = true;

    if (!anySectionLine) {
        wartungen = stoerungen = true;
        titel = QStringLiteral("Lebenslaufeinträge:");
        return;
    }
    wartungen = lines.contains(QStringLiteral("CBWartungen"));
    stoerungen = lines.contains(QStringLiteral("CBStoerungen"));
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("Titel")))
            titel = line.mid(5);
}

bool RevTemplate::load(const QString &fileName, bool atCreation, QString *error)
{
    if (!QFileInfo::exists(fileName)) {
        apply({}, atCreation);
        // The settings are already in place, so load() returns true whether or not the file could
        // be written.
        save(fileName);
        return true;
    }
    const auto read = TextFile::readLines(fileName, SettingsFileLimits, error);
    if (!read)
        return false;
    apply(*read, atCreation);
    return true;
}

bool RevTemplate::save(const QString &fileName, QString *error) const
{
    return TextFile::writeWindows1252(fileName, lines(), error);
}
