#include "ProfileFile.h"

#include "GridTextFile.h"
#include "Paths.h"
#include "VarGlobal.h"

#include <QDir>
#include <QFile>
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
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A text file holds no NUL: such a file was cut off or overwritten by something else.
    if (file.error() != QFileDevice::NoError || bytes.contains('\0'))
        return std::nullopt;
    QStringList lines = GridTextFile::decode(bytes).split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool ProfileFile::write(const QStringList &lines) const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write((line + "\r\n").toUtf8());
    return file.commit();
}
