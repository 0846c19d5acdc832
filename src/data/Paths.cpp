/*
 * Finds an entry below a folder by its exact spelling first, then by the first one that differs
 * only in case.
 */
#include "Paths.h"

#include <QDir>

QString subFolder(const QString &parent, const QString &name)
{
    const QDir dir(parent);
    if (dir.exists(name))
        return dir.filePath(name);
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

QString ensureSubFolder(const QString &parent, const QString &name)
{
    const QString path = subFolder(parent, name);
    // mkpath() also creates missing parents and accepts an existing folder.
    QDir().mkpath(path);
    return path;
}
