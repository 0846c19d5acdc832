#pragma once

#include <QString>
#include <QUrl>

// The one rule that tells a web link from a file link, for the document lists, the
// instruction lists and the program's open-file service alike.
namespace DocumentLink {

// A link that names "HTTP" or "WWW." anywhere, in any case, is a web address.
bool isWebLink(const QString &link);
// What opening a link opens: a web address as written, or with "http://" in front when it
// names no scheme ("www.firma.de"); an address of another scheme ("mailto:") as written;
// anything else is a file.
QUrl openUrl(const QString &link);

} // namespace DocumentLink
