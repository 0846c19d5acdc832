#include "LinkRule.h"

#include <QFileInfo>

namespace DocumentLink {

bool isWebLink(const QString &link)
{
    return link.contains(QLatin1String("HTTP"), Qt::CaseInsensitive)
           || link.contains(QLatin1String("WWW."), Qt::CaseInsensitive);
}

QUrl openUrl(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    // A drive letter ("C:") is no scheme.
    const bool hasScheme = url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
    if (isWebLink(link))
        return hasScheme ? url : QUrl(QStringLiteral("http://") + link, QUrl::TolerantMode);
    if (hasScheme)
        return url;
    return QUrl::fromLocalFile(QFileInfo(link).absoluteFilePath());
}

} // namespace DocumentLink
