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

// A text of a mail address as a mail program may read it: percent-encodings undone until
// none is left ("%2561" is "a" read twice).
QString decodedFully(QString text)
{
    for (;;) {
        const QString once = QUrl::fromPercentEncoding(text.toUtf8());
        if (once == text)
            return text;
        text = once;
    }
}

// The query of a mail address with only the fields a mail carries (to, cc, bcc, subject,
// body), each named as the mail program may read its name, its value encoded anew, so that no spelling of
// another field ("attach" for a file of the user who opens the link) is handed on. Fields
// are divided by "&" and ";", as mail programs divide them.
QString mailFields(const QString &query)
{
    static const QStringList carried{QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc"),
                                     QStringLiteral("subject"), QStringLiteral("body")};
    static const QRegularExpression divider(QStringLiteral("[&;]"));
    QStringList kept;
    for (const QString &field : query.split(divider, Qt::SkipEmptyParts)) {
        const qsizetype equals = field.indexOf(u'=');
        const QString name = decodedFully(field.left(equals)).trimmed().toLower();
        if (equals < 0 || !carried.contains(name))
            continue;
        kept << name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromPercentEncoding(field.mid(equals + 1).toUtf8())));
    }
    return kept.join(u'&');
}

// The addresses of a mail address, up to anything that would begin fields of its own.
QString mailAddresses(const QString &path)
{
    static const QRegularExpression fieldsBegin(QStringLiteral("[;?&]"));
    const QString addresses = decodedFully(path).section(fieldsBegin, 0, 0);
    return QString::fromLatin1(QUrl::toPercentEncoding(addresses, "@,!$'()*+-._~"));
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
    if (url.scheme() == QLatin1String("mailto")) {
        url.setPath(mailAddresses(url.path(QUrl::FullyEncoded)), QUrl::StrictMode);
        const QString query = url.hasQuery() ? mailFields(url.query(QUrl::FullyEncoded)) : QString();
        url.setQuery(query.isEmpty() ? QString() : query, QUrl::StrictMode);
    }
    return url;
}

} // namespace DocumentLink
