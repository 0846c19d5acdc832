#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An export template (".epv"), shared by every workstation in the data root's "ProFiles"
// folder: plain lines "AGGR:" root id, "TECH:" output kind, "ATP :" ticked type id (-1 for
// items without type) and "CHBO:" code of a ticked column box, in that order.
struct ExportTemplate
{
    QList<int> roots;
    std::optional<int> ausgabeart; // the last "TECH:" line; none when the file has none
    QList<int> types;
    QList<int> boxCodes;

    QStringList lines() const;
    // Reads and checks the whole file first: a line whose number cannot be read gives
    // nullopt and, in error, a text naming the file and the line.
    static std::optional<ExportTemplate> read(const QString &fileName, QString *error);
    bool write(const QString &fileName, QString *error) const;
    // The name with ".epv" appended when it does not end in it (any letter case).
    static QString withEpvSuffix(const QString &fileName);
};
