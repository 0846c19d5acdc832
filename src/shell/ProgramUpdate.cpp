/*
 * Reads version files, compares versions and starts the updater. A version that is missing or
 * malformed becomes an empty string in versionIn, and isNewer answers false for it, so a damaged
 * file offers no update.
 */
#include "ProgramUpdate.h"

#include "TextFile.h"

#include <QProcess>
#include <QRegularExpression>

namespace ProgramUpdate {

QString versionIn(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const auto lines = TextFile::readLines(folder + "/" + VersionFile, {.maxLineLength = 64, .maxLines = 1});
    if (!lines || lines->isEmpty())
        return {};
    // At most nine digits per part keep the numbers far inside the range of the qlonglong that
    // isNewer converts them to.
    static const QRegularExpression fourNumbers(QStringLiteral("^\\d{1,9}\\.\\d{1,9}\\.\\d{1,9}\\.\\d{1,9}$"));
    const QString version = lines->first().trimmed();
    return fourNumbers.match(version).hasMatch() ? version : QString();
}

bool isNewer(const QString &update, const QString &installed)
{
    if (update.isEmpty() || installed.isEmpty())
        return false;
    const QStringList u = update.split(u'.');
    const QStringList i = installed.split(u'.');
    for (int n = 0; n < std::max(u.size(), i.size()); ++n) {
        const qlonglong a = u.value(n).toLongLong();
        const qlonglong b = i.value(n).toLongLong();
        if (a != b)
            return a > b;
    }
    return false;
}

QStringList updaterArguments(const QString &updateFolder, const QString &progFolderAtCheck, const QString &progFolder)
{
    return {updateFolder, progFolderAtCheck, progFolder + "/" + ProgramFile, progFolder};
}

bool startUpdater(const QString &progFolder, const QStringList &arguments)
{
    // The updater runs detached, so it can go on after this program has ended.
    return QProcess::startDetached(progFolder + "/" + UpdaterFile, arguments, progFolder);
}

} // namespace ProgramUpdate
