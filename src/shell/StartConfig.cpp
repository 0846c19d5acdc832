#include "StartConfig.h"

#include <QFile>
#include <QTextStream>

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
    QFile file(startConfigPath(startFolder, cfgDatei));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return cfg;
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    // A file written on Windows keeps its carriage returns out of the values.
    for (QString &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);

    if (lines.size() >= 1)
        cfg.DBBez = lines[0];
    if (lines.size() >= 2) {
        cfg.PfadDB = lines[1].startsWith(' ') ? QString() : lines[1];
        if (lines[1].isEmpty())
            return cfg;
        cfg.CfgZeile3 = lines.size() >= 3 ? lines[2] : QString();
        if (lines.size() > 3)
            cfg.PcRemote = lines[3] == QLatin1String("PC-Remote");
    }
    return cfg;
}

QString keinDatenbankpfadText(const QString &cfgDatei)
{
    return "Keine gültiger Datenbankpfad in Datei \\USER\\" + cfgDatei + "!\rDie Programmbearbeitung wird abgebrochen!";
}
