#pragma once

#include <QString>

// The folder or file `name` below `parent`, found without regard to letter case (data
// roots copied from Windows spell "ProFiles" or "Profiles"); the path as written when
// there is none yet.
QString subFolder(const QString &parent, const QString &name);
// Like subFolder, and creates the folder when it does not exist.
QString ensureSubFolder(const QString &parent, const QString &name);
