#pragma once

#include <QString>
#include <QStringList>

// The start-up configuration file "USER/<CfgDatei>" below the start folder:
// line 1 database designation, line 2 data root, line 3 documents-base flag,
// line 4 "PC-Remote".
struct StartConfig
{
    QString DBBez;
    QString PfadDB;
    QString CfgZeile3;
    bool PcRemote = false;
    // Which line of the file is damaged and why; empty when it was read whole or is missing.
    QString damage;
};

// The first argument when it is not empty, otherwise "PfadDB.CFG".
QString cfgDateiAusArgumenten(const QStringList &arguments);
QString startConfigPath(const QString &startFolder, const QString &cfgDatei);
// Reads what can be read; a missing or unreadable file leaves everything empty.
StartConfig readStartConfig(const QString &startFolder, const QString &cfgDatei);
// Shown when no database designation could be read, with the damage when the file is damaged.
QString keinDatenbankpfadText(const QString &cfgDatei, const QString &damage = {});
