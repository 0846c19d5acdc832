#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The condition of one column filter: a wildcard pattern matched anywhere in the cell text
// ("*" + condition + "*"), not case-sensitive; "*" stands for any run of characters, "?" for
// one; "^" separates alternatives of which one must match. An empty condition, or one of
// stars only, lets every row pass.
class GridFilter
{
public:
    GridFilter() = default;
    explicit GridFilter(const QString &condition);

    QString condition() const { return m_condition; }
    bool isEmpty() const { return m_alternatives.isEmpty(); }
    bool matches(QStringView text) const;

private:
    // One alternative: the literal pieces between the stars, each may hold "?".
    struct Alternative
    {
        QList<QString> pieces;
        bool plain = false; // a single piece without "?": a plain case-blind search
    };
    static bool matchPieces(const Alternative &alternative, QStringView text);

    QString m_condition;
    QList<Alternative> m_alternatives;
};
