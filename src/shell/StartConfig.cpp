/*
 * Works out the configuration file's name and path, reads up to four lines of it into a
 * StartConfig and words the message for a missing designation.
 */
#include "StartConfig.h"

#include "TextFile.h"

QString cfgDateiAusArgumenten(const QStringList &arguments)
{
    if (!arguments.isEmpty() && !arguments.first().isEmpty())
        return arguments.first();
    return QStringLiteral("PfadDB.CFG");
}

QString startConfigPath(const QString &startFolder, const QString &cfgDatei)
{
    return startFolder + "/USER/" + cfgDatei;
}

StartConfig readStartConfig(const QString &startFolder, const QString &cfgDatei)
{
    StartConfig cfg;
    // Four lines of paths and switches are all the file holds; a damaged line ends the
    // reading and keeps what was read before it.
    TextFileReader reader(startConfigPath(startFolder, cfgDatei), {.maxLineLength = 4096, .maxLines = 4});
    QStringList lines;
    if (reader.open()) {
        while (const std::optional<QString> line = reader.nextLine())
            lines << *line;
        cfg.damage = reader.error();
    }

    if (lines.size() >= 1)
        cfg.DBBez = lines[0];
    if (lines.size() >= 2) {
        cfg.PfadDB = lines[1].startsWith(' ') ? QString() : lines[1];
        // A completely empty second line ends the evaluation: CfgZeile3 stays empty and PcRemote
        // false, whatever follows.
        if (lines[1].isEmpty())
            return cfg;
        cfg.CfgZeile3 = lines.size() >= 3 ? lines[2] : QString();
        // The comparison is exact, so "pc-remote" leaves PcRemote false.
        if (lines.size() > 3)
            cfg.PcRemote = lines[3] == QLatin1String("PC-Remote");
    }
    return cfg;
}

QString keinDatenbankpfadText(const QString &cfgDatei, const QString &damage)
{
    const QString text = "Keine gültiger Datenbankpfad in Datei \\USER\\" + cfgDatei + "!\rDie Programmbearbeitung wird abgebrochen!";
    return damage.isEmpty() ? text : text + "\r\r" + damage;
}
