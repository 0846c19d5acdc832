#pragma once

#include <QString>
#include <QStringList>

// The program compares its version with the one in the shared update folder and, when the
// user asks, hands over to the updater. Versions are read from the version text file that
// is installed beside the program, never by running a program file.
namespace ProgramUpdate {

inline const QString ProgramFile = QStringLiteral("vexa");
inline const QString VersionFile = QStringLiteral("vexa.version");
inline const QString UpdaterFile = QStringLiteral("vexa-update");

// The version in the folder's version file: four numbers joined by points; empty when the
// file is missing or holds no such version.
QString versionIn(const QString &folder);
// Whether `update` is a later version than `installed`, comparing part by part as numbers
// (1.0.10.0 is later than 1.0.9.0). Empty versions are never later.
bool isNewer(const QString &update, const QString &installed);
// The updater's arguments: the update folder, the start folder as it was at the check, the
// program file in the start folder, and the start folder.
QStringList updaterArguments(const QString &updateFolder, const QString &progFolderAtCheck, const QString &progFolder);
// Starts the updater of the start folder with those arguments as they are, without a
// shell; false when it could not be started.
bool startUpdater(const QString &progFolder, const QStringList &arguments);

} // namespace ProgramUpdate
