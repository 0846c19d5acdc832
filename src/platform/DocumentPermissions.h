#pragma once

#include <QString>

// Gives a finished export the rights of any document the user creates: read and write for
// everyone, less what the user's umask takes away. Exports are written through a
// temporary file, which is made for the owner alone.
bool setDocumentPermissions(const QString &path);
