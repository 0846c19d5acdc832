/*
 * Turns typed search text into a SearchText with open or closed ends, and that into an escaped
 * like pattern.
 */
#include "SearchText.h"

QVariant SearchText::contains(const QString &text)
{
    return QVariant::fromValue(SearchText{text, true, true});
}

QVariant SearchText::fromStars(const QString &text)
{
    if (text.isEmpty())
        return {};
    const bool vorn = text.startsWith(u'*');
    // A lone "*" counts as the leading star only, leaving an empty kern and the pattern "%"; "*ab"
    // gives "%ab".
    const bool hinten = text.size() > 1 && text.endsWith(u'*');
    const QString kern = text.mid(vorn ? 1 : 0, text.size() - (vorn ? 1 : 0) - (hinten ? 1 : 0));
    return QVariant::fromValue(SearchText{kern, vorn, hinten});
}

QString SearchText::likePattern() const
{
    QString out;
    out.reserve(text.size() + 2);
    if (anyBefore)
        out += u'%';
    for (const QChar c : text) {
        // "5%_" comes out as "5\%\_" between its wildcards.
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    if (anyAfter)
        out += u'%';
    return out;
}
