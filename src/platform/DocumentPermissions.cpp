#include "DocumentPermissions.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// The process's umask, read where the kernel shows it; only without /proc is it set and
// set back, which other threads creating files at that moment might notice.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

bool setDocumentPermissions(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0666 & ~currentUmask()) == 0;
}
