#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// A text a user typed to find the rows that hold it, bound after `like`. It stands for
// itself whatever "%", "_", "\" or quotes it holds, and it may be longer than the column it
// is compared with (that column then simply does not hold it): the data layer escapes it and
// gives its parameter the room of the longest text a one-line field takes (MaxLength, the
// field entry rules), so that no search refuses what a user can type.
struct SearchText
{
    QString text;
    bool anyBefore = true; // any text may stand before it
    bool anyAfter = true;  // and after it

    // Anywhere in the value.
    static QVariant contains(const QString &text);
    // A filter text: a "*" at either end stands for any text there, the rest for itself, so
    // that without stars the whole value must be the text. Invalid for an empty text (no
    // filter).
    static QVariant fromStars(const QString &text);

    // The same search for another text.
    SearchText withText(const QString &other) const { return {other, anyBefore, anyAfter}; }
    // The engine's pattern, "\" escaping the text's own wildcards.
    QString likePattern() const;

    // The most characters the data layer binds as one search pattern.
    static constexpr int Room = 8191;
    // The longest text a field takes that stands as a search whatever it holds: escaped
    // throughout and with its wildcards, its pattern keeps within the room.
    static constexpr int MaxLength = (Room - 2) / 2;
    // Whether `text` can be searched for, its pattern within the room.
    static bool fits(const QString &text) { return SearchText{text}.likePattern().size() <= Room; }
};
Q_DECLARE_METATYPE(SearchText)
