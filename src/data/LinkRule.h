#pragma once

#include <QString>
#include <QUrl>

// The one rule that tells a web link from a file link, for the document lists, the
// instruction lists and the program's open-file service alike.
namespace DocumentLink {

// A link that names "HTTP" or "WWW." anywhere, in any case, is a web address.
bool isWebLink(const QString &link);
// Whether opening the link opens an address rather than a file: it names a scheme
// ("https:", "mailto:"; a drive letter is none) or begins with "www.".
bool isAddress(const QString &link);
// A web address as a user writes it into an address field: with "Http://" in front unless
// it names its scheme itself.
QString webAddress(const QString &text);
// What opening a link opens. An address is taken as written and encoded once: blanks,
// quotes and umlauts are encoded, an encoding already written stays, "?" and "#" begin its
// query and fragment; "www." without a scheme gets "http://". A mail address hands on
// only the fields a mail carries (to, cc, bcc, subject, body), however they are spelled or
// encoded, so that a link from stored data cannot have the mail program attach a file of
// the user who opens it. Anything else is a file, "?" and "#"
// being part of its name, a relative path taken from the working folder.
QUrl openUrl(const QString &link);

} // namespace DocumentLink
