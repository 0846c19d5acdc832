#include "LinkRule.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace DocumentLink {

namespace {

// A scheme of two characters at least: "C:" is a drive.
bool namesScheme(const QString &link)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(link).hasMatch();
}

// The query of a mail address without the fields that attach files; every other field
// stays as written.
QString withoutAttachments(const QString &query)
{
    QStringList kept;
    for (const QString &field : query.split(u'&')) {
        const QString name = QUrl::fromPercentEncoding(field.section(u'=', 0, 0).toUtf8()).trimmed();
        if (name.compare(QLatin1String("attach"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("attachment"), Qt::CaseInsensitive) != 0)
            kept << field;
    }
    return kept.join(u'&');
}

} // namespace

bool isWebLink(const QString &link)
{
    return link.contains(QLatin1String("HTTP"), Qt::CaseInsensitive)
           || link.contains(QLatin1String("WWW."), Qt::CaseInsensitive);
}

bool isAddress(const QString &link)
{
    return namesScheme(link) || link.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

QString webAddress(const QString &text)
{
    return namesScheme(text) ? text : QStringLiteral("Http://") + text;
}

QUrl openUrl(const QString &link)
{
    if (!isAddress(link))
        return QUrl::fromLocalFile(QFileInfo(link).absoluteFilePath());
    QUrl url(namesScheme(link) ? link : QStringLiteral("http://") + link, QUrl::TolerantMode);
    if (url.scheme() == QLatin1String("mailto") && url.hasQuery()) {
        const QString query = withoutAttachments(url.query(QUrl::FullyEncoded));
        url.setQuery(query.isEmpty() ? QString() : query, QUrl::StrictMode);
    }
    return url;
}

} // namespace DocumentLink
