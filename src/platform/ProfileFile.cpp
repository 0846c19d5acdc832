/*
 * Fixes the path of a user's view file at construction, then reads or replaces its lines there.
 */
#include "ProfileFile.h"

#include "Paths.h"
#include "TextFile.h"
#include "VarGlobal.h"

#include <QDir>
#include <QSaveFile>

ProfileFile::ProfileFile(const QString &name) : ProfileFile(PfadDB, AktPerNr, name) {}

ProfileFile::ProfileFile(const QString &dataRoot, const QString &perNr, const QString &name)
    : m_path(subFolder(folder(dataRoot), perNr + name))
{
}

QString ProfileFile::folder(const QString &dataRoot)
{
    return subFolder(dataRoot, QStringLiteral("Profiles"));
}

std::optional<QStringList> ProfileFile::read() const
{
    return TextFile::readLines(m_path, SettingsFileLimits);
}

bool ProfileFile::write(const QStringList &lines) const
{
    // QSaveFile creates no folders, so without this a first save would fail at open.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write((line + "\r\n").toUtf8());
    // A write error above surfaces here: commit then returns false and the old file stays.
    return file.commit();
}
